#pragma once

// orlo-stub: a stand-in for the local agent engine. It shares no code with the
// application on purpose (its own HTTP and JSON libraries), so a mistake in the
// application's wire code cannot hide itself on both sides.

#include "RpcChannel.h"
#include "StubControl.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace stub {

using json = nlohmann::json;

struct Options
{
    int port = 7533;
    int controlPort = 0; // 0: any free port; -1: no control port
    std::filesystem::path dataDir;
    bool force = false;
    std::string rpcSocket;
    std::string rpcPidfile;
    // How the RPC handshake is answered: normal, late:MS, version,
    // malformed or silent (ORLO_STUB_RPC_HANDSHAKE).
    std::string rpcHandshake = "normal";
    // Supervisor tests: /health answers 503; exit this many seconds after
    // the first answered /health (0: at once, negative: never); refuse to
    // start when this argument is given.
    bool neverHealthy = false;
    double crashAfterSeconds = -1;
    std::string refusedArgument;
};

// A scripted failure (status 500 unless given); see stubcontrol::ScriptRule.
using FailureRule = stubcontrol::ScriptRule;

// Requests matching method and path wait until `count` of them have arrived,
// then all go on to their route; one that waits longer than `timeoutMs` gets
// 504. Tests use it to prove that requests really run side by side.
struct GateRule
{
    std::string method;
    std::string path;
    int count = 2;
    int timeoutMs = 10000;
    int arrived = 0;
};

// The engine's API server. The log records a request as it arrives, before
// its body is read, and would list a request that had arrived whole without
// its body until its route ended: each route's body is kept before the route
// runs.
class ApiServer : public httplib::Server
{
public:
    explicit ApiServer(stubcontrol::RequestLog &log)
        : m_log(log)
    {
    }

    ApiServer &Get(const std::string &pattern, Handler handler);
    ApiServer &Post(const std::string &pattern, Handler handler);
    ApiServer &Put(const std::string &pattern, Handler handler);
    ApiServer &Patch(const std::string &pattern, Handler handler);
    ApiServer &Delete(const std::string &pattern, Handler handler);

private:
    Handler logged(Handler handler);

    stubcontrol::RequestLog &m_log;
};

class StubEngine
{
public:
    explicit StubEngine(Options options);

    // Binds both ports; false when a port cannot be bound.
    bool bind();
    // Serves until stop(); blocks.
    void run();
    void stop();

    int port() const { return m_port; }
    int controlPort() const { return m_controlPort; }
    const Options &options() const { return m_options; }

    ApiServer &api() { return m_api; }
    httplib::Server &control() { return m_control; }

    // Shared state lock for routes.
    std::mutex &mutex() { return m_mutex; }

private:
    void installCoreRoutes();
    void installControlRoutes();

    Options m_options;
    std::atomic<bool> m_crashTimed {false};
    // Before the API server, which keeps its bodies in it.
    stubcontrol::RequestLog m_log;
    ApiServer m_api {m_log};
    httplib::Server m_control;
    int m_port = 0;
    int m_controlPort = 0;

    std::mutex m_mutex;
    std::vector<FailureRule> m_failures;
    std::vector<GateRule> m_gates;
    std::condition_variable m_gateOpened;
    // Requests held until a test lets them go (POST /control/hold, /control/release).
    stubcontrol::HeldRequests m_held {m_mutex};
    std::unique_ptr<RpcChannel> m_rpc;
};

using stubcontrol::reply;

// The engine serves its "/local/" routes only to the application that
// started it, which proves itself with the token it was given; answers 401
// and returns false otherwise.
bool checkLocalPresence(const httplib::Request &req, httplib::Response &res);

} // namespace stub

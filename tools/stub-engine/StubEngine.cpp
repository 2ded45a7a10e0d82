/*
 * Runs the stub engine's two HTTP servers: the API that clients talk to and a control server
 * through which tests steer it. The constructor sets up all routes, bind() claims the ports, and
 * run() then serves until stop() is called. Every API request first passes a pre-routing handler
 * that can refuse, delay or hold it according to rules seeded over the control server. Those rules
 * and the gates are shared between worker threads under m_mutex.
 */
#include "StubEngine.h"

#include "ActionRoutes.h"

#include "AuthRoutes.h"
#include "AvatarRoutes.h"
#include "ChromeRoutes.h"
#include "ComputerUseRoutes.h"
#include "ConfigRoutes.h"
#include "EngineRoutes.h"
#include "EventRoutes.h"
#include "GlobalEvents.h"
#include "IntegrationRoutes.h"
#include "KeptFiles.h"
#include "MigrateRoutes.h"
#include "ProjectRoutes.h"
#include "RemotePairingRoutes.h"
#include "RiskRoutes.h"
#include "RunStatusEvents.h"
#include "ScheduleRoutes.h"
#include "ShareRoutes.h"
#include "ShutdownHold.h"
#include "SkillRoutes.h"
#include "SkillStoreRoutes.h"
#include "StubRequest.h"
#include "TurnRoutes.h"
#include "UploadRoutes.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace stub {

// The request is recorded before its body is read, so the body is added here, just before the
// route's own handler runs. Routes must be registered through the methods below to get this.
httplib::Server::Handler ApiServer::logged(Handler handler)
{
    return [this, handler = std::move(handler)](const httplib::Request &req,
                                                httplib::Response &res) {
        m_log.attachBody(req.body);
        handler(req, res);
    };
}

// Hides the httplib method of the same name, as the next four do. They return ApiServer, so
// chained calls stay on the logging versions.
ApiServer &ApiServer::Get(const std::string &pattern, Handler handler)
{
    httplib::Server::Get(pattern, logged(std::move(handler)));
    return *this;
}

ApiServer &ApiServer::Post(const std::string &pattern, Handler handler)
{
    httplib::Server::Post(pattern, logged(std::move(handler)));
    return *this;
}

ApiServer &ApiServer::Put(const std::string &pattern, Handler handler)
{
    httplib::Server::Put(pattern, logged(std::move(handler)));
    return *this;
}

ApiServer &ApiServer::Patch(const std::string &pattern, Handler handler)
{
    httplib::Server::Patch(pattern, logged(std::move(handler)));
    return *this;
}

ApiServer &ApiServer::Delete(const std::string &pattern, Handler handler)
{
    httplib::Server::Delete(pattern, logged(std::move(handler)));
    return *this;
}

StubEngine::StubEngine(Options options)
    : m_options(std::move(options))
{
    // Does nothing when the folder exists and throws when it cannot be made, so no route is
    // installed without a data folder.
    std::filesystem::create_directories(m_options.dataDir);
    setDataFolder(m_options.dataDir);

    prepareServer(m_api);
    prepareServer(m_control);
    // Enough workers for many long exchanges at once (streams, gated requests).
    m_api.new_task_queue = [] { return new httplib::ThreadPool(96); };
    // Runs before httplib looks for a route. Handled ends the request with what "res" holds,
    // Unhandled lets it go on. The stages are failure rules, then holds, then gates, and the first
    // matching failure rule settles the matter without the other two.
    m_api.set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &res) {
        m_log.record(req);
        std::unique_lock lock(m_mutex);
        for (auto it = m_failures.begin(); it != m_failures.end(); ++it) {
            if (!it->matches(req))
                continue;
            // A copy, because the rule may be erased just below and because the list can change
            // while the lock is given up.
            const FailureRule rule = *it;
            // With 2 remaining, the first request leaves 1 and the second erases the rule. A rule
            // that starts at 0 or below is not counted down and stays until the failures are
            // cleared. The count is taken before any waiting, so a request arriving meanwhile sees
            // it already lowered.
            if (it->remaining > 0 && --it->remaining == 0)
                m_failures.erase(it);
            // Answered (or kept waiting) before its body is read: listed as
            // it arrived, its body kept if its route reads it later.
            m_log.listUnread();
            // Kept back until the test lets the named hold go: a refusal
            // that comes after the person's next step, however slow the
            // machine.
            if (!rule.hold.empty()
                && m_held.waitForRelease(lock, rule.hold)
                        == stubcontrol::HeldRequests::Wait::TimedOut) {
                reply(res, 504, json {{"error", "hold timeout"}});
                return httplib::Server::HandlerResponse::Handled;
            }
            if (rule.delayMs > 0) {
                // Late answers: other requests go on meanwhile.
                lock.unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(rule.delayMs));
                // A rule that only delays lets the request go on to its route, past the holds and
                // gates.
                if (!rule.status)
                    return httplib::Server::HandlerResponse::Unhandled;
            }
            rule.apply(res);
            return httplib::Server::HandlerResponse::Handled;
        }

        if (m_held.waitWhileHeld(lock, req, [this] { m_log.listUnread(); })
            == stubcontrol::HeldRequests::Wait::TimedOut) {
            reply(res, 504, json {{"error", "hold timeout"}});
            return httplib::Server::HandlerResponse::Handled;
        }

        // Makes requests wait for each other. With a count of 2 the first arrival waits, the
        // second raises arrived to 2 and wakes it, and both go on. arrived is not reset, so later
        // requests pass at once.
        for (auto &gate : m_gates) {
            if (gate.method != req.method || gate.path != req.path)
                continue;
            m_log.listUnread();
            ++gate.arrived;
            m_gateOpened.notify_all();
            // Copied because the wait gives up the lock, and a gate added meanwhile can move the
            // vector's elements and leave "gate" dangling. For the same reason the condition looks
            // the gate up again by method and path.
            const int count = gate.count;
            const bool opened = m_gateOpened.wait_for(
                    lock, std::chrono::milliseconds(gate.timeoutMs), [this, &req, count] {
                        for (const auto &g : m_gates)
                            if (g.method == req.method && g.path == req.path)
                                return g.arrived >= count;
                        return true;
                    });
            if (!opened) {
                reply(res, 504, json {{"error", "gate timeout"}});
                return httplib::Server::HandlerResponse::Handled;
            }
            break;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // A path or method without a route answers as the engine does, never
    // with a made-up success; an error a route answered keeps its body.
    m_api.set_error_handler(httplib::Server::HandlerWithResponse(
            [](const httplib::Request &, httplib::Response &res) {
                // An empty body tells a path without a route from a route that answered 404 itself
                // with an explanation.
                if (res.status == 404 && res.body.empty()) {
                    unknownRoute(res);
                    return httplib::Server::HandlerResponse::Handled;
                }
                return httplib::Server::HandlerResponse::Unhandled;
            }));
    m_api.set_post_routing_handler(
            [this](const httplib::Request &req, httplib::Response &) { m_log.finish(req.body); });
    // httplib takes the first registered pattern that matches, so the order of these calls decides
    // between overlapping routes. Specific paths have to come before general ones.
    installCoreRoutes();
    installActionRoutes(*this);
    installTurnRoutes(*this); // before the generic session routes
    installConfigRoutes(*this);
    installIntegrationRoutes(*this);
    installAuthRoutes(*this);
    installMigrateRoutes(*this);
    installShareRoutes(*this); // before the generic session routes
    installUploadRoutes(*this);
    installRemotePairingRoutes(*this);
    installSkillStoreRoutes(*this); // before the installed skills' "/skills/<name>"
    installSkillRoutes(*this);
    installScheduleRoutes(*this);
    installEngineRoutes(*this);
    installChromeRoutes(*this);
    installProjectRoutes(*this);
    installAvatarRoutes(*this);
    installEventRoutes(*this);
    installGlobalEventRoutes(*this);
    installRunStatusEventRoutes(*this);
    installRiskRoutes(*this);
    if (!m_options.rpcSocket.empty()) {
        // The channel exists only when a socket path is given; elsewhere a null m_rpc means there
        // is none. It is set up here but started in bind().
        RpcChannel::Handshake handshake;
        const std::string &mode = m_options.rpcHandshake;
        handshake.mode = mode.rfind("late", 0) == 0 ? "late" : mode;
        // "late:1500" gives the mode "late" and a delay of 1500 ms. Without a colon the
        // handshake's default delay stays, and text that is no number gives 0.
        if (const auto colon = mode.find(':'); colon != std::string::npos)
            handshake.delayMs = std::atoi(mode.c_str() + colon + 1);
        m_rpc = std::make_unique<RpcChannel>(m_options.rpcSocket, m_options.rpcPidfile, handshake);
        m_rpc->installControlRoutes(m_control);
    }
    installComputerUseRoutes(*this);
    installControlRoutes();
    installShutdownHoldRoutes(*this);
}

void StubEngine::installCoreRoutes()
{
    m_api.Get("/health", [this](const httplib::Request &, httplib::Response &res) {
        // Returns before the crash timer, so an engine that is never healthy does not crash by it
        // either.
        if (m_options.neverHealthy) {
            reply(res, 503, json {{"status", "unavailable"}});
            return;
        }
        reply(res, 200, json {{"status", "ok"}});
        // The crash is timed from the first answer, not from the start: a
        // start slowed by a loaded machine must not crash before anyone saw
        // the engine healthy, which is what a crash-restart test is about.
        if (m_options.crashAfterSeconds > 0 && !m_crashTimed.exchange(true)) {
            // exchange() hands back the earlier value, so only the first healthy answer starts the
            // timer, even when several arrive together. The thread is detached and copies the
            // seconds, so it needs nothing from the engine.
            std::thread([seconds = m_options.crashAfterSeconds] {
                std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
                std::cerr << "orlo-stub: crashing as asked\n";
                // Ends the process at once with status 70, without destructors or exit handlers,
                // as a crash would.
                std::_Exit(70);
            }).detach();
        }
    });
    m_api.Post("/shutdown", [this](const httplib::Request &, httplib::Response &res) {
        waitWhileShutdownHeld();
        reply(res, 200, json {{"ok", true}});
        // Answer first, then stop from outside the handler.
        std::thread([this] {
            // reply() only fills in the response, which the server sends after the handler has
            // returned. The pause gives it time for that before the connections are closed.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            stop();
        }).detach();
    });
}

void StubEngine::installControlRoutes()
{
    m_log.installControlRoutes(m_control);
    // {"method","path","status","body","content_type","headers":{...},"count"}
    m_control.Post("/control/fail", [this](const httplib::Request &req, httplib::Response &res) {
        const auto rule = FailureRule::parse(req.body);
        if (!rule) {
            reply(res, 400, json {{"error", "expected {method, path, status, body}"}});
            return;
        }
        std::lock_guard lock(m_mutex);
        m_failures.push_back(*rule);
        reply(res, 200, json {{"ok", true}});
    });
    // {"method","path","count","timeout_ms"}: see GateRule.
    m_control.Post("/control/gate", [this](const httplib::Request &req, httplib::Response &res) {
        // With exceptions switched off, malformed JSON comes back as a discarded value and is
        // answered with 400.
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.contains("path")) {
            reply(res, 400, json {{"error", "expected {method, path, count}"}});
            return;
        }
        GateRule gate;
        // Only the path is required: {"path": "/health"} alone makes 2 GET requests wait for each
        // other for up to 10000 ms.
        gate.method = body.value("method", "GET");
        gate.path = body.value("path", "");
        gate.count = body.value("count", 2);
        gate.timeoutMs = body.value("timeout_ms", 10000);
        std::lock_guard lock(m_mutex);
        m_gates.push_back(gate);
        reply(res, 200, json {{"ok", true}});
    });
    m_held.installControlRoutes(m_control);
    m_control.Delete("/control/fail", [this](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(m_mutex);
        // Clears failure rules and holds together; gates are left as they are.
        m_failures.clear();
        // Held requests go on: a released or forgotten hold holds nothing.
        m_held.clear();
        reply(res, 200, json {{"ok", true}});
    });
}

namespace {

// Whatever answers /health on the port the way an engine does.
bool engineAnswers(int port)
{
    // Short limits keep a start from hanging on a port where something listens but does not answer
    // HTTP.
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(1);
    client.set_read_timeout(2);
    const auto answer = client.Get("/health");
    if (!answer || answer->status != 200)
        return false;
    const json body = json::parse(answer->body, nullptr, false);
    // The object test must come first, since value() throws on other types. Comparing as json lets
    // a "status" that is no string count as a mismatch instead of throwing.
    return body.is_object() && body.value("status", json()) == json("ok");
}

} // namespace

// Must succeed before run(), which listens on the ports bound here. A port of 0 takes any free
// one, and m_port then holds the real number; -1 stands for failure.
bool StubEngine::bind()
{
    if (m_options.port == 0) {
        m_port = m_api.bind_to_any_port("127.0.0.1");
    } else {
        m_port = m_api.bind_to_port("127.0.0.1", m_options.port) ? m_options.port : -1;
        // "--force": an engine already on the port is asked to shut down and
        // this one takes its place. Anything else on the port stays; the
        // start fails as without "--force".
        if (m_port <= 0 && m_options.force && engineAnswers(m_options.port)) {
            std::cerr << "orlo-stub: replacing the engine on port " << m_options.port << "\n";
            httplib::Client client("127.0.0.1", m_options.port);
            client.set_read_timeout(5);
            // The answer is not looked at; whether the port comes free decides. The loop below
            // tries 50 times, 100 ms apart, so about 5 s at most.
            client.Post("/shutdown", "", "application/json");
            for (int attempt = 0; attempt < 50 && m_port <= 0; ++attempt) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                m_port = m_api.bind_to_port("127.0.0.1", m_options.port) ? m_options.port : -1;
            }
        }
    }
    if (m_port <= 0)
        return false;
    if (m_rpc && !m_rpc->start())
        return false;
    // A negative control port means no control server, which is no failure.
    if (m_options.controlPort >= 0) {
        if (m_options.controlPort == 0)
            m_controlPort = m_control.bind_to_any_port("127.0.0.1");
        else
            m_controlPort = m_control.bind_to_port("127.0.0.1", m_options.controlPort)
                    ? m_options.controlPort
                    : -1;
        if (m_controlPort <= 0)
            return false;
    }
    return true;
}

// Blocks until the API server is stopped. The control server needs a thread of its own, because
// listen_after_bind() does not return while serving.
void StubEngine::run()
{
    std::thread controlThread;
    if (m_controlPort > 0)
        controlThread = std::thread([this] { m_control.listen_after_bind(); });
    // Printed after binding, so the numbers are the real ones even when any port was asked for.
    // std::endl flushes, so a parent process reading a pipe sees the line at once.
    std::cout << "orlo-stub: listening port=" << m_port << " control_port=" << m_controlPort
              << " data_dir=" << m_options.dataDir.string() << std::endl;
    m_api.listen_after_bind();
    // The control server has to stop before the join, or its thread would not end. Destroying a
    // thread that was not joined would terminate the process.
    m_control.stop();
    if (controlThread.joinable())
        controlThread.join();
}

void StubEngine::stop()
{
    // Comes first, while both servers are still up. Stopping the API server below is what lets
    // run() return.
    keepRunningTurns();
    if (m_rpc)
        m_rpc->stop();
    m_api.stop();
    m_control.stop();
    stubcontrol::leaveShortly();
}

// On false the 401 is already in "res", so the caller must return without answering again.
bool checkLocalPresence(const httplib::Request &req, httplib::Response &res)
{
    const char *expected = std::getenv("VANTOR_LOCAL_PRESENCE_TOKEN");
    // With the variable unset or empty no header is asked for. The pointer is tested before it is
    // read, as getenv() returns null for an unset variable.
    if (expected && *expected && req.get_header_value("X-Vantor-Local-Presence") != expected) {
        reply(res, 401,
              json {{"error", "local presence required"}, {"code", "local_presence_required"}});
        return false;
    }
    return true;
}

} // namespace stub

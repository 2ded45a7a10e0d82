#pragma once

// The engine's side of the desktop RPC channel: orlo-stub listens on the
// unix socket given with --rpc-socket, writes its pid to --rpc-pidfile,
// answers the application's system.capabilities handshake and records its
// events, and sends the requests a test posts to its control port.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace stub {

class RpcChannel
{
public:
    // How the handshake is answered: "normal", "late" (after delayMs),
    // "version" (reports 2.0.0), "malformed" (a result that is no object)
    // or "silent" (never).
    struct Handshake
    {
        std::string mode = "normal";
        int delayMs = 0;
    };

    RpcChannel(std::string socketPath, std::string pidfilePath, Handshake handshake);
    ~RpcChannel();

    // Listens and writes the pid file; false with a message on failure.
    bool start();
    void stop();

    // POST /control/rpc/call {"method", "params", "timeout_ms", "wait_ms"}:
    // sends the request and answers with the application's result payload.
    // GET /control/rpc/state, POST /control/rpc/close, POST
    // /control/rpc/handshake {"mode", "delay_ms"}, POST /control/rpc/raw
    // {"hex"} (bytes as they are, for fault tests).
    void installControlRoutes(httplib::Server &control);

private:
    void acceptLoop();
    void readLoop(int fd);
    void handleFrame(int fd, const nlohmann::json &frame);
    bool sendFrame(int fd, const nlohmann::json &frame);
    bool writeAll(int fd, const std::string &bytes);

    std::string m_socketPath;
    std::string m_pidfilePath;
    int m_listenFd = -1;
    std::thread m_acceptThread;
    std::vector<std::thread> m_readers;

    std::mutex m_mutex;
    std::mutex m_writeMutex;
    std::condition_variable m_answered;
    Handshake m_handshake;
    int m_connection = -1;
    int m_connections = 0;
    std::vector<nlohmann::json> m_events;
    std::map<std::string, nlohmann::json> m_results;
    int m_nextID = 0;
    bool m_stopping = false;
};

} // namespace stub

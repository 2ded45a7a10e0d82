/*
 * Accepts connections on a unix socket, exchanges length-prefixed JSON frames over them, and lets
 * HTTP control routes drive the exchange. start() binds the socket and launches the accept thread;
 * each accepted connection gets a reader thread that passes parsed frames to handleFrame. Results
 * are stored there by request id under m_mutex, and the call route, waiting on m_answered, picks
 * out its own. Writes are ordered by a second mutex, taken without m_mutex held, so that a slow
 * send does not block the shared state. stop() shuts the descriptors down to wake the blocked
 * threads, then joins them.
 */
#include "RpcChannel.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace stub {

using json = nlohmann::json;

namespace {

// Largest accepted frame body, 4 MiB or 4194304 bytes. readLoop checks the announced length
// against it before it allocates the buffer.
constexpr size_t maxFrameBytes = 4 * 1024 * 1024;

// A stream socket may deliver one frame in several pieces, so reading goes on until `count` bytes
// are in. End of stream and a read error both give false, even after part of the bytes; the caller
// then ends the connection.
bool readExactly(int fd, char *into, size_t count)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd, into + done, count - done);
        if (got <= 0)
            return false;
        done += size_t(got);
    }
    return true;
}

// Puts the body's length in front as four bytes, highest first, which is the form readLoop
// decodes. A 300-byte body (0x012C) starts with 00 00 01 2C.
std::string framed(const std::string &body)
{
    std::string bytes(4, '\0');
    const uint32_t length = uint32_t(body.size());
    bytes[0] = char(length >> 24);
    bytes[1] = char(length >> 16);
    bytes[2] = char(length >> 8);
    bytes[3] = char(length);
    return bytes + body;
}

std::string nowText()
{
    // Seconds and milliseconds are taken from the same instant, so the two parts of the text
    // belong together.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count()
            % 1000;
    char text[40];
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions: year 124 and month 2
    // print as 2024-03. Milliseconds are padded to three digits, so 42 becomes ".042Z".
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, int(millis));
    return text;
}

void reply(httplib::Response &res, int status, const json &body)
{
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

} // namespace

RpcChannel::RpcChannel(std::string socketPath, std::string pidfilePath, Handshake handshake)
    : m_socketPath(std::move(socketPath))
    , m_pidfilePath(std::move(pidfilePath))
    , m_handshake(std::move(handshake))
{
}

RpcChannel::~RpcChannel()
{
    // The threads must be joined before their members go: destroying a std::thread that is still
    // joinable ends the process.
    stop();
}

bool RpcChannel::start()
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // sun_path has a fixed size and must also hold the closing NUL, so a path of exactly that size
    // is refused too.
    if (m_socketPath.size() >= sizeof address.sun_path) {
        std::cerr << "orlo-stub: rpc socket path too long\n";
        return false;
    }
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", m_socketPath.c_str());
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(m_socketPath).parent_path(), ignored);
    // bind fails when the path already exists, so a socket left there by an earlier run is removed
    // first. Anything that is not a socket stays, and bind then reports the failure.
    if (std::filesystem::is_socket(m_socketPath, ignored))
        std::filesystem::remove(m_socketPath, ignored);
    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0
        || ::bind(m_listenFd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listenFd, 4) != 0) {
        std::cerr << "orlo-stub: cannot listen on " << m_socketPath << "\n";
        return false;
    }
    ::chmod(m_socketPath.c_str(), 0600);
    // Written only once the socket listens, so whoever waits for the pid file can connect as soon
    // as it appears. The rename puts the finished text in place in one step, and the inner block
    // closes the stream before it.
    if (!m_pidfilePath.empty()) {
        const std::string temporary = m_pidfilePath + ".tmp";
        {
            std::ofstream out(temporary, std::ios::trunc);
            out << ::getpid() << "\n";
        }
        std::filesystem::rename(temporary, m_pidfilePath, ignored);
    }
    m_acceptThread = std::thread([this] { acceptLoop(); });
    return true;
}

void RpcChannel::stop()
{
    {
        // The flag makes a second call return at once, as when the destructor follows an explicit
        // stop(). It is set under the lock because acceptLoop and the waiting call route read it
        // there.
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_stopping = true;
        // Shut down, not closed: the reader blocked on this descriptor wakes with end of stream
        // and closes it itself in readLoop.
        if (m_connection >= 0)
            ::shutdown(m_connection, SHUT_RDWR);
        m_answered.notify_all();
    }
    // Wakes the accept thread out of accept4, which then returns an error and ends the loop.
    if (m_listenFd >= 0)
        ::shutdown(m_listenFd, SHUT_RDWR);
    // The accept thread goes first because it alone adds to m_readers; after the join the vector
    // no longer changes. m_mutex must be free here, since both kinds of thread take it on their
    // way out.
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    for (std::thread &reader : m_readers) {
        if (reader.joinable())
            reader.join();
    }
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        std::error_code ignored;
        std::filesystem::remove(m_socketPath, ignored);
    }
    m_listenFd = -1;
}

void RpcChannel::acceptLoop()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        // The lock is taken only after accept4 returns, so waiting for a client holds up nobody. A
        // connection accepted while stop() is under way is closed here and gets no reader.
        std::lock_guard lock(m_mutex);
        if (fd < 0 || m_stopping) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        // A new connection replaces the old one.
        if (m_connection >= 0)
            ::shutdown(m_connection, SHUT_RDWR);
        m_connection = fd;
        ++m_connections;
        // The reader now owns fd and closes it when it ends. Its thread object stays in m_readers
        // until stop() joins it.
        m_readers.emplace_back([this, fd] { readLoop(fd); });
    }
}

void RpcChannel::readLoop(int fd)
{
    for (;;) {
        unsigned char header[4];
        if (!readExactly(fd, reinterpret_cast<char *>(header), 4))
            break;
        // The header bytes are unsigned, so a byte such as 0xFF is not sign-extended when it is
        // widened.
        const uint32_t length = uint32_t(header[0]) << 24 | uint32_t(header[1]) << 16
                | uint32_t(header[2]) << 8 | uint32_t(header[3]);
        // With an unusable length the start of the next frame is unknown, so the connection ends
        // instead of being searched for one. A body that is no JSON object ends it as well.
        if (length == 0 || length > maxFrameBytes)
            break;
        std::string body(length, '\0');
        if (!readExactly(fd, body.data(), length))
            break;
        const json frame = json::parse(body, nullptr, false);
        if (frame.is_discarded() || !frame.is_object())
            break;
        handleFrame(fd, frame);
    }
    // A replaced connection's reader must not clear its successor, hence the comparison. Clearing
    // and closing share one lock, so m_connection does not go on naming a descriptor closed here.
    // The notify wakes a call still waiting for an answer on this connection.
    std::lock_guard lock(m_mutex);
    if (m_connection == fd)
        m_connection = -1;
    ::close(fd);
    m_answered.notify_all();
}

void RpcChannel::handleFrame(int fd, const json &frame)
{
    const std::string type = frame.value("type", "");
    const json payload = frame.value("payload", json::object());
    if (type == "dadeziz_event") {
        std::lock_guard lock(m_mutex);
        m_events.push_back(payload);
        return;
    }
    if (type == "dadeziz_rpc_result") {
        // Stored under its request id, because several calls may be waiting at once; every waiter
        // is woken and looks for its own id.
        std::lock_guard lock(m_mutex);
        m_results[payload.value("request_id", "")] = payload;
        m_answered.notify_all();
        return;
    }
    if (type != "dadeziz_rpc_request")
        return;
    // Copied, so that the "late" delay below sleeps without m_mutex and the control routes stay
    // responsive. A change made during the delay does not affect this answer.
    Handshake handshake;
    {
        std::lock_guard lock(m_mutex);
        handshake = m_handshake;
    }
    const std::string id = payload.value("request_id", "");
    json result {{"request_id", id}, {"ok", true}};
    if (payload.value("method", "") != "system.capabilities") {
        result["ok"] = false;
        result["error"] = {
                {"code", "not_found"}, {"message", "unknown method"}, {"retriable", false}};
    } else if (handshake.mode == "silent") {
        return;
    } else if (handshake.mode == "version") {
        result["result"] = {{"version", "2.0.0"}};
    } else if (handshake.mode == "malformed") {
        result["result"] = "1.0.0";
    } else {
        // This sleeps on the connection's reader thread: frames that arrive behind the request are
        // handled only after the delay.
        if (handshake.mode == "late")
            std::this_thread::sleep_for(std::chrono::milliseconds(handshake.delayMs));
        result["result"] = {{"version", "1.0.0"}, {"methods", json::array()}};
    }
    sendFrame(fd, {{"type", "dadeziz_rpc_result"}, {"payload", result}});
}

bool RpcChannel::writeAll(int fd, const std::string &bytes)
{
    // Held until the last byte is out: the reader's handshake answers and the control routes'
    // frames share the socket, and interleaved pieces would break the framing.
    std::lock_guard lock(m_writeMutex);
    size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE
        // would by default end the process.
        const ssize_t sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        done += size_t(sent);
    }
    return true;
}

bool RpcChannel::sendFrame(int fd, const json &frame)
{
    return writeAll(fd, framed(frame.dump()));
}

// The handlers capture `this`, so the channel must outlive the server's use of them.
void RpcChannel::installControlRoutes(httplib::Server &control)
{
    control.Post("/control/rpc/call", [this](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.contains("method")) {
            reply(res, 400, {{"error", "method required"}});
            return;
        }
        std::unique_lock lock(m_mutex);
        // Kept to notice a replacement: once m_connection differs from this value, no answer is
        // expected any more.
        const int fd = m_connection;
        if (fd < 0) {
            reply(res, 409, {{"error", "no rpc connection"}});
            return;
        }
        // Counted under m_mutex, so concurrent calls get different ids: "stub_1", "stub_2" and so
        // on.
        const std::string id = "stub_" + std::to_string(++m_nextID);
        const json request {{"request_id", id},
                            {"method", body["method"]},
                            {"params", body.value("params", json::object())},
                            {"timeout_ms", body.value("timeout_ms", 30000)},
                            {"session_id", "sess_stub"},
                            {"agent", "main"},
                            {"source", "orlo-stub"},
                            {"ts", nowText()}};
        // Released for the send, because the reader needs m_mutex to store the result.
        lock.unlock();
        if (!sendFrame(fd, {{"type", "dadeziz_rpc_request"}, {"payload", request}})) {
            reply(res, 502, {{"error", "send failed"}});
            return;
        }
        lock.lock();
        const auto waitMs = std::chrono::milliseconds(body.value("wait_ms", 30000));
        // The condition is tested before the first wait, so a result that came between the send
        // and the relock is not missed. Stopping or losing the connection also ends the wait
        // early.
        const bool answered = m_answered.wait_for(lock, waitMs, [&] {
            return m_results.count(id) > 0 || m_stopping || m_connection != fd;
        });
        const auto found = m_results.find(id);
        // `answered` is also true after a stop or a lost connection, so the lookup decides. All
        // these cases and a timeout give 504.
        if (!answered || found == m_results.end()) {
            reply(res, 504, {{"error", "no result"}});
            return;
        }
        // Copied first, since erasing the entry destroys what `found` points to.
        const json result = found->second;
        m_results.erase(found);
        reply(res, 200, result);
    });
    control.Get("/control/rpc/state", [this](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(m_mutex);
        int online = 0;
        for (const json &event : m_events) {
            if (event.value("event", "") == "dadeziz_online")
                ++online;
        }
        reply(res, 200,
              {{"connected", m_connection >= 0},
               {"connections", m_connections},
               {"online_events", online},
               {"events", m_events}});
    });
    control.Post("/control/rpc/close", [this](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(m_mutex);
        // The reader thread does the closing and clears m_connection, so the state route may
        // report the connection for a moment longer. The answer is the same when there was none.
        if (m_connection >= 0)
            ::shutdown(m_connection, SHUT_RDWR);
        reply(res, 200, {{"closed", true}});
    });
    control.Post("/control/rpc/handshake",
                 [this](const httplib::Request &req, httplib::Response &res) {
                     const json body = json::parse(req.body, nullptr, false);
                     if (body.is_discarded()) {
                         reply(res, 400, {{"error", "bad json"}});
                         return;
                     }
                     std::lock_guard lock(m_mutex);
                     // Both settings are replaced on each post: {"mode": "late"} alone sets the
                     // delay back to 0.
                     m_handshake.mode = body.value("mode", "normal");
                     m_handshake.delayMs = body.value("delay_ms", 0);
                     reply(res, 200, {{"mode", m_handshake.mode}});
                 });
    control.Post("/control/rpc/raw", [this](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        const std::string hex = body.is_discarded() ? "" : body.value("hex", "");
        std::string bytes;
        // Two digits make one byte, and an odd last digit is dropped. The bytes skip framed(), so
        // "00000002" sends a header announcing two bytes of body without sending them.
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes.push_back(char(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16)));
        int fd;
        {
            std::lock_guard lock(m_mutex);
            fd = m_connection;
        }
        if (fd < 0 || !writeAll(fd, bytes)) {
            reply(res, 409, {{"error", "no rpc connection"}});
            return;
        }
        reply(res, 200, {{"sent", bytes.size()}});
    });
}

} // namespace stub

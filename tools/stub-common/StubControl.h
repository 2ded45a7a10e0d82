#pragma once

// What the stand-ins (orlo-stub, morvane-stub) share: the log of the requests
// they received and the scripted answers that tests read back and set through
// their control port. Shared by the stand-ins only, never with the
// application.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace stubcontrol {

using json = nlohmann::json;

// Writes `body` as a JSON answer with `status`.
void reply(httplib::Response &res, int status, const json &body);

// `text` made safe to put in an HTML page's text or a quoted attribute.
std::string htmlEscaped(const std::string &text);

// Ends the process shortly (once, however often it is called). A server's
// workers wait for open keep-alive connections and streams to end; a
// stand-in told to stop must not linger for that.
void leaveShortly();

// One request as it was received.
struct RecordedRequest
{
    unsigned long long sequence = 0;
    std::string method;
    std::string path;
    std::string target; // as sent: percent-encoded path and query
    std::string query;
    std::vector<std::pair<std::string, std::string>> headers; // names as sent
    std::string body;
    long long bodyBytes = -1; // the size of a streamed body, which is not kept
    // Listed once its body is known: a request is recorded as it arrives,
    // before a body it carries has been read.
    bool whole = false;
};

// The requests a stand-in received, oldest first, the newest 2000 at most.
class RequestLog
{
public:
    // Records `req`; it is this thread's request until the next one. One
    // that carries a body is listed once the body is attached, or once the
    // stand-in answers or holds it without reading the body (`listUnread`).
    void record(const httplib::Request &req);
    // The body of this thread's request, once read.
    void attachBody(const std::string &body);
    // The size of this thread's streamed body.
    void attachStreamedBytes(long long bytes);
    // This thread's request is listed with its body unread.
    void listUnread();
    // This thread's request has been answered: it is listed, with `body`
    // unless it was listed already (its route kept its body, or it was
    // answered or held before its body was read).
    void finish(const std::string &body);

    // GET /control/requests (?path= filters by path) lists them as
    // {"method","path","target","query","headers":{...},"body"[,"body_bytes"]};
    // DELETE /control/requests forgets them.
    void installControlRoutes(httplib::Server &control);

private:
    RecordedRequest *current();

    std::mutex m_mutex;
    std::deque<RecordedRequest> m_requests;
    unsigned long long m_nextSequence = 1;
};

// A scripted answer: the next `remaining` requests matching method and path
// (-1: every one) wait `delayMs`, then get `status` with `body` and
// `headers`; without a status they go on to their route after the delay. A
// stand-in that supports gates first holds a request with a `gate` until
// `gateCount` requests of that gate have arrived, so tests can prove requests
// run side by side.
struct ScriptRule
{
    std::string method = "GET";
    std::string path;
    std::optional<int> status;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    int delayMs = 0;
    int remaining = -1;
    std::string gate;
    int gateCount = 0;
    // The name of a hold (POST /control/hold) whose release the scripted
    // answer waits for, where the stand-in supports it.
    std::string hold;
    // Query items the request must carry with exactly these values (an empty
    // value matches an item sent empty, not a missing one).
    std::vector<std::pair<std::string, std::string>> query;

    // {"method","path","status","body","content_type","headers":{...},
    // "delay_ms","count","gate","gate_count","hold","query":{...}}; nothing without a path. A body
    // that is not a string is sent as its JSON text.
    static std::optional<ScriptRule> parse(const std::string &text);
    // Method, path and the query items above.
    bool matches(const httplib::Request &req) const;
    // Writes the scripted answer into `res`.
    void apply(httplib::Response &res) const;
};

// Requests matching method and path wait, unanswered, until a test releases
// the hold by its name (or clears it); one held longer than its time limit
// gets 504. Tests use it to deliver a slow answer only once a later exchange
// has finished. Guarded by the stand-in's own mutex, which its other rules
// share, so that a held request waits before anything else is decided.
class HeldRequests
{
public:
    explicit HeldRequests(std::mutex &mutex)
        : m_mutex(mutex)
    {
    }

    // POST /control/hold {"name","method","path","timeout_ms"} and
    // POST /control/release {"name"}.
    void installControlRoutes(httplib::Server &control);
    // Forgets every hold and lets what waits go on. Called with the mutex held.
    void clear();

    enum class Wait { NotHeld, Released, TimedOut };
    // Waits while `req` is held; `lock` holds the stand-in's mutex. `onHeld`
    // runs once before the wait, when the request is held.
    Wait waitWhileHeld(std::unique_lock<std::mutex> &lock, const httplib::Request &req,
                       const std::function<void()> &onHeld = {});
    // Waits until the hold named `name` is released (or its time limit);
    // NotHeld when no such hold waits.
    Wait waitForRelease(std::unique_lock<std::mutex> &lock, const std::string &name);

private:
    struct Hold
    {
        std::string name;
        std::string method;
        std::string path;
        int timeoutMs = 30000;
        bool released = false;
    };

    std::mutex &m_mutex;
    std::vector<Hold> m_holds;
    std::condition_variable m_released;
};

} // namespace stubcontrol

#include "StubControl.h"

#include <chrono>
#include <iostream>
#include <thread>

namespace stubcontrol {

std::string htmlEscaped(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

namespace {

constexpr size_t kMaxRecordedRequests = 2000;
// The request this worker thread is handling: its body is only read after it
// was recorded.
thread_local unsigned long long t_currentRequest = 0;

} // namespace

void reply(httplib::Response &res, int status, const json &body)
{
    res.status = status;
    // Recorded bodies may be binary (a skill archive): bytes that are not
    // UTF-8 are replaced rather than failing the whole answer.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void leaveShortly()
{
    static std::once_flag exitOnce;
    std::call_once(exitOnce, [] {
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::cout.flush();
            std::_Exit(0);
        }).detach();
    });
}

void RequestLog::record(const httplib::Request &req)
{
    std::lock_guard lock(m_mutex);
    RecordedRequest recorded {m_nextSequence++, req.method, req.path, req.target, {}, {}, {}, -1};
    t_currentRequest = recorded.sequence;
    // Without a length or a chunked body, there is nothing more to read.
    const std::string length = req.get_header_value("Content-Length");
    recorded.whole = req.get_header_value("Transfer-Encoding").find("chunked") == std::string::npos
            && (length.empty() || length == "0");
    for (const auto &[name, value] : req.params)
        recorded.query += (recorded.query.empty() ? "" : "&") + name + "=" + value;
    for (const auto &[name, value] : req.headers)
        recorded.headers.emplace_back(name, value);
    m_requests.push_back(std::move(recorded));
    while (m_requests.size() > kMaxRecordedRequests)
        m_requests.pop_front();
}

RecordedRequest *RequestLog::current()
{
    for (auto it = m_requests.rbegin(); it != m_requests.rend(); ++it)
        if (it->sequence == t_currentRequest)
            return &*it;
    return nullptr;
}

void RequestLog::attachBody(const std::string &body)
{
    std::lock_guard lock(m_mutex);
    if (RecordedRequest *request = current()) {
        request->body = body;
        request->whole = true;
    }
}

void RequestLog::attachStreamedBytes(long long bytes)
{
    std::lock_guard lock(m_mutex);
    if (RecordedRequest *request = current()) {
        request->bodyBytes = bytes;
        request->whole = true;
    }
}

void RequestLog::finish(const std::string &body)
{
    std::lock_guard lock(m_mutex);
    RecordedRequest *request = current();
    if (request && !request->whole) {
        request->body = body;
        request->whole = true;
    }
}

void RequestLog::listUnread()
{
    std::lock_guard lock(m_mutex);
    if (RecordedRequest *request = current())
        request->whole = true;
}

void RequestLog::installControlRoutes(httplib::Server &control)
{
    control.Get("/control/requests", [this](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(m_mutex);
        const std::string filter = req.has_param("path") ? req.get_param_value("path") : "";
        json out = json::array();
        for (const auto &r : m_requests) {
            if (!r.whole || (!filter.empty() && r.path != filter))
                continue;
            json headers = json::object();
            for (const auto &[name, value] : r.headers)
                headers[name] = value;
            json entry {{"method", r.method}, {"path", r.path},     {"target", r.target},
                        {"query", r.query},   {"headers", headers}, {"body", r.body}};
            if (r.bodyBytes >= 0)
                entry["body_bytes"] = r.bodyBytes;
            out.push_back(std::move(entry));
        }
        reply(res, 200, out);
    });
    control.Delete("/control/requests", [this](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(m_mutex);
        m_requests.clear();
        reply(res, 200, json {{"ok", true}});
    });
}

std::optional<ScriptRule> ScriptRule::parse(const std::string &text)
{
    const json body = json::parse(text, nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("path"))
        return std::nullopt;
    ScriptRule rule;
    rule.method = body.value("method", "GET");
    rule.path = body.value("path", "");
    if (body.contains("status") && body["status"].is_number_integer())
        rule.status = body["status"].get<int>();
    if (body.contains("body"))
        rule.body =
                body["body"].is_string() ? body["body"].get<std::string>() : body["body"].dump();
    rule.contentType = body.value("content_type", "application/json");
    rule.delayMs = body.value("delay_ms", 0);
    rule.remaining = body.value("count", -1);
    rule.gate = body.value("gate", "");
    rule.gateCount = body.value("gate_count", 0);
    rule.hold = body.value("hold", "");
    if (body.contains("headers") && body["headers"].is_object())
        for (const auto &[name, value] : body["headers"].items())
            if (value.is_string())
                rule.headers.emplace_back(name, value.get<std::string>());
    if (body.contains("query") && body["query"].is_object())
        for (const auto &[name, value] : body["query"].items())
            if (value.is_string())
                rule.query.emplace_back(name, value.get<std::string>());
    return rule;
}

bool ScriptRule::matches(const httplib::Request &req) const
{
    if (method != req.method || path != req.path)
        return false;
    for (const auto &[name, value] : query) {
        if (!req.has_param(name) || req.get_param_value(name) != value)
            return false;
    }
    return true;
}

void ScriptRule::apply(httplib::Response &res) const
{
    res.status = status.value_or(500);
    res.set_content(body, contentType.c_str());
    for (const auto &[name, value] : headers)
        res.set_header(name.c_str(), value);
    // The answer is given before the request's body is read: the connection
    // cannot carry another request.
    res.set_header("Connection", "close");
}

void HeldRequests::installControlRoutes(httplib::Server &control)
{
    control.Post("/control/hold", [this](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.contains("path")
            || !body.contains("name")) {
            reply(res, 400, json {{"error", "expected {name, method, path}"}});
            return;
        }
        Hold hold;
        hold.name = body.value("name", "");
        hold.method = body.value("method", "GET");
        hold.path = body.value("path", "");
        hold.timeoutMs = body.value("timeout_ms", 30000);
        std::lock_guard lock(m_mutex);
        m_holds.push_back(hold);
        reply(res, 200, json {{"ok", true}});
    });
    control.Post("/control/release", [this](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        const std::string name =
                body.is_object() && body.contains("name") && body["name"].is_string()
                ? body["name"].get<std::string>()
                : std::string();
        std::lock_guard lock(m_mutex);
        bool found = false;
        for (Hold &hold : m_holds) {
            if (hold.name == name) {
                hold.released = true;
                found = true;
            }
        }
        m_released.notify_all();
        reply(res, found ? 200 : 404, json {{"ok", found}});
    });
}

void HeldRequests::clear()
{
    m_holds.clear();
    m_released.notify_all();
}

HeldRequests::Wait HeldRequests::waitWhileHeld(std::unique_lock<std::mutex> &lock,
                                               const httplib::Request &req,
                                               const std::function<void()> &onHeld)
{
    for (const Hold &hold : m_holds) {
        if (hold.released || hold.method != req.method || hold.path != req.path)
            continue;
        if (onHeld)
            onHeld();
        return waitForRelease(lock, hold.name);
    }
    return Wait::NotHeld;
}

HeldRequests::Wait HeldRequests::waitForRelease(std::unique_lock<std::mutex> &lock,
                                                const std::string &name)
{
    for (const Hold &hold : m_holds) {
        if (hold.released || hold.name != name)
            continue;
        const bool released =
                m_released.wait_for(lock, std::chrono::milliseconds(hold.timeoutMs), [this, &name] {
                    for (const Hold &h : m_holds)
                        if (h.name == name && !h.released)
                            return false;
                    return true;
                });
        return released ? Wait::Released : Wait::TimedOut;
    }
    return Wait::NotHeld;
}

} // namespace stubcontrol

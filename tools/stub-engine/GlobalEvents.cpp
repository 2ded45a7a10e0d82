/*
 * Turns the steps of turns, the decisions on them and scripted runs into named events for one
 * installed publisher. noteTurnStep and noteDecision announce a request and its resolution;
 * playRun acts out a whole run on its own thread and records it in the session's file as it goes.
 * They all send through publishEvent, which drops the event while no publisher is set. One mutex
 * guards both the publisher and the map of open requests, and it is released before an event is
 * published.
 */
#include "GlobalEvents.h"

#include "SessionFiles.h"
#include "StubRequest.h"

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace stub {

namespace {

// Not recursive, and publishEvent locks it, so a caller must release it before publishing. The
// inner blocks in noteTurnStep and noteDecision exist for that.
std::mutex &publisherMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void(const std::string &, const std::string &)> &publisher()
{
    static std::function<void(const std::string &, const std::string &)> instance;
    return instance;
}

// Request id -> session of the turn that asked.
std::map<std::string, std::string> &requestSessions()
{
    static std::map<std::string, std::string> sessions;
    return sessions;
}

// The fallback serves a non-object, a missing key and a value that is not a string. An empty
// string that is present comes back empty, which the routes below treat as missing.
std::string member(const json &object, const char *key, const std::string &fallback = {})
{
    if (object.is_object() && object.contains(key) && object[key].is_string())
        return object[key].get<std::string>();
    return fallback;
}

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Plays a run the desktop did not start, one event after another. The run
// is kept as the engine keeps a turn: its message as the run takes it, what
// came of it by its end; a run the engine cannot keep ends as a failed run
// with the engine's reason, and nothing more of it is told.
void playRun(const json &run)
{
    const std::string session = member(run, "session_id");
    const std::string agent = member(run, "agent");
    const std::string source = member(run, "source", "schedule");
    // Milliseconds between events. A run with a message, a title and two tools pauses eight times,
    // so with the default 20 it takes at least 160 ms.
    const int step = run.value("step_ms", 20);
    const std::string text = member(run, "text");
    const std::string replyText = member(run, "reply", "Done.");
    const auto failRun = [&](const std::string &reason) {
        publishEvent(
                "agent_error",
                {{"agent", agent}, {"error", reason}, {"source", source}, {"session_id", session}});
    };
    // Where the run's own messages begin in the session's file; -1 while
    // nothing of it is kept (a run without a message).
    long long since = -1;
    if (!text.empty()) {
        // Recorded before it is announced, so a message that cannot be kept gives a single
        // agent_error and no message_received.
        KeepFailure failure;
        if (!recordAcceptedMessage(engineHome(), agent, session, text, {}, &since, &failure)) {
            failRun(failure.reason);
            return;
        }
        publishEvent("message_received",
                     {{"agent", agent},
                      {"source", source},
                      {"session_id", session},
                      {"sender", "scheduler"},
                      {"text", text},
                      {"message_id", "msg-" + session + "-" + isoNow()}});
        pause(step);
    }
    if (run.contains("title") && run["title"].is_string()) {
        publishEvent("session_title_updated", {{"session_id", session}, {"title", run["title"]}});
        pause(step);
    }
    int toolNumber = 0;
    KeptSteps kept;
    for (const auto &tool : run.value("tools", json::array())) {
        if (!tool.is_string())
            continue;
        // Both status events carry this id, which pairs them: the second tool of session "s1" gets
        // "tu-s1-2". Entries that are not strings use up no number.
        const std::string useId = "tu-" + session + "-" + std::to_string(++toolNumber);
        kept.calls.push_back({tool.get<std::string>(), useId, json::object(), {}, false});
        publishEvent("tool_status",
                     {{"tool", tool},
                      {"status", "running"},
                      {"args", "{}"},
                      {"tool_use_id", useId},
                      {"session_id", session}});
        pause(step);
        publishEvent("tool_status",
                     {{"tool", tool},
                      {"status", "completed"},
                      {"elapsed", 0.5},
                      {"tool_use_id", useId},
                      {"session_id", session}});
        pause(step);
    }
    publishEvent("assistant_text",
                 {{"text", replyText}, {"agent", agent}, {"session_id", session}});
    pause(step);
    publishEvent("usage",
                 {{"input_tokens", 40},
                  {"output_tokens", 12},
                  {"cache_read_tokens", 0},
                  {"cache_write_tokens", 0},
                  {"cost_usd", 0.004},
                  {"llm_calls", 1},
                  {"model", "stub-model"},
                  {"session_id", session}});
    pause(step);
    const bool failed = run.contains("error") && run["error"].is_string();
    if (since >= 0) {
        // A failed run keeps what came before its failure, without a reply.
        kept.inProgress = failed;
        // Stored before the closing event, so whoever reacts to agent_reply can already find the
        // turn recorded. If storing fails, that reason replaces the run's own ending, though
        // assistant_text and usage have gone out by then.
        KeepFailure failure;
        if (!recordTurnSince(engineHome(), agent, session, since,
                             failed ? std::string() : replyText, kept, &failure)) {
            failRun(failure.reason);
            return;
        }
    }
    if (failed) {
        json failedRun {{"agent", agent},
                        {"error", run["error"]},
                        {"source", source},
                        {"session_id", session}};
        if (run.contains("failure_code"))
            failedRun["failure_code"] = run["failure_code"];
        publishEvent("agent_error", failedRun);
        return;
    }
    // "partial" and "failure_code" are copied only as a boolean and a string; with another type
    // the event goes out without them.
    json reply {{"agent", agent}, {"source", source}, {"session_id", session}, {"text", replyText}};
    if (run.contains("partial") && run["partial"].is_boolean())
        reply["partial"] = run["partial"];
    if (run.contains("failure_code") && run["failure_code"].is_string())
        reply["failure_code"] = run["failure_code"];
    publishEvent("agent_reply", reply);
}

} // namespace

void setEventPublisher(std::function<void(const std::string &, const std::string &)> p)
{
    std::lock_guard lock(publisherMutex());
    publisher() = std::move(p);
}

void publishEvent(const std::string &name, const json &data)
{
    // Copied under the lock and called outside it, so a publisher that takes its own lock, as the
    // event log's does, cannot deadlock with this one. A call under way may still reach the old
    // publisher after a replacement.
    std::function<void(const std::string &, const std::string &)> publish;
    {
        std::lock_guard lock(publisherMutex());
        publish = publisher();
    }
    if (publish)
        publish(name, data.dump());
}

// Steps other than approvals and questions, and those without a request_id, are passed over. Data
// that is not an object yields an empty id and returns early, so the assignments further down work
// on an object.
void noteTurnStep(const json &step, const std::string &sessionId)
{
    const std::string event = member(step, "event");
    if (event != "approval" && event != "question")
        return;
    const json data = step.value("data", json::object());
    const std::string requestId = member(data, "request_id");
    if (requestId.empty())
        return;
    // The data's own session_id wins over the argument: "s2" in the data of a turn in "s1" is
    // stored and announced as "s2".
    const std::string session = member(data, "session_id", sessionId);
    {
        std::lock_guard lock(publisherMutex());
        requestSessions()[requestId] = session;
    }
    json request = data;
    request["session_id"] = session;
    if (!request.contains("source"))
        request["source"] = "dadeziz";
    publishEvent(event == "approval" ? "approval_request" : "question.request", request);
}

// The request is forgotten whatever the path, but only "/approval" and "/question" are announced.
// An id that was never noted is announced too, since erasing an absent key does nothing.
void noteDecision(const std::string &path, const json &body)
{
    const std::string requestId = member(body, "request_id");
    if (requestId.empty())
        return;
    {
        std::lock_guard lock(publisherMutex());
        requestSessions().erase(requestId);
    }
    if (path == "/approval")
        publishEvent("approval_resolved",
                     {{"request_id", requestId},
                      {"decision", member(body, "decision", "allow")},
                      {"resolved_by", "dadeziz"}});
    else if (path == "/question")
        publishEvent("question.resolved",
                     {{"request_id", requestId},
                      {"action", member(body, "action", "answer")},
                      {"resolved_by", "dadeziz"}});
}

void installGlobalEventRoutes(StubEngine &engine)
{
    httplib::Server &control = engine.control();
    control.Post("/control/runs/start", [](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || member(body, "session_id").empty()) {
            reply(res, 400, json {{"error", "session_id is required"}});
            return;
        }
        // The thread owns a copy of the body because the handler returns at once. The answer means
        // only that the run was started; how it ended shows in its events.
        std::thread([body] { playRun(body); }).detach();
        reply(res, 200, json {{"ok", true}});
    });
    control.Post("/control/runs/schedule", [](const httplib::Request &req, httplib::Response &res) {
        json body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || member(body, "session_id").empty()
            || member(body, "phase").empty()) {
            reply(res, 400, json {{"error", "session_id and phase are required"}});
            return;
        }
        // Only missing members are filled in; the rest of the body goes out unchanged as the
        // event's data.
        if (!body.contains("schedule_id"))
            body["schedule_id"] = "sched-1";
        if (!body.contains("agent"))
            body["agent"] = "";
        publishEvent("schedule_run", body);
        reply(res, 200, json {{"ok", true}});
    });
    // A session renamed elsewhere: {"session_id", "title"}.
    control.Post("/control/events/session-title",
                 [](const httplib::Request &req, httplib::Response &res) {
                     const json body = json::parse(req.body, nullptr, false);
                     if (!body.is_object() || member(body, "session_id").empty()
                         || !body.contains("title") || !body["title"].is_string()) {
                         reply(res, 400, json {{"error", "session_id and title are required"}});
                         return;
                     }
                     // The handler announces the title and stores nothing itself. An empty title
                     // passes, while an empty session_id was refused above.
                     publishEvent("session_title_updated",
                                  {{"session_id", member(body, "session_id")},
                                   {"title", body["title"]}});
                     reply(res, 200, json {{"ok", true}});
                 });
}

} // namespace stub

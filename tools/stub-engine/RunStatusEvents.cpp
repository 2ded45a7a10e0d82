/*
 * Publishes made-up run and channel events on request of HTTP control routes. The status route
 * checks the body, copies its settings into a StatusRun and answers at once, while a detached
 * thread plays the script step by step. Each step adds the session id, publishes, then pauses. The
 * channel route publishes its single event before it answers. The two routes share only the
 * message counter's namespace of this file, not any run state.
 */
#include "RunStatusEvents.h"

#include "GlobalEvents.h"
#include "StubRequest.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace stub {

namespace {

// Atomic because the server may run handlers on several threads. The first id is "channel-1".
std::atomic<int> nextChannelMessage {1};

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Falls back whenever textMember yields an empty text, so a member given as "" is treated like one
// left out.
std::string member(const json &object, const char *key, const std::string &fallback)
{
    const std::string value = textMember(object, key);
    return value.empty() ? fallback : value;
}

// Holds its texts by value: the playing thread works on its own copy after the request is gone.
struct StatusRun
{
    std::string session;
    std::string agent;
    std::string source;
    int stepMs = 40;
    int holdMs = 0;
    bool finish = true;

    // `data` is a copy, so adding the session id does not touch the caller's object. The pause
    // follows the event, so the first one goes out without delay.
    void step(const char *name, json data) const
    {
        data["session_id"] = session;
        publishEvent(name, data);
        pause(stepMs);
    }
    // The fixed members are set after `extra` and win over equal names in it. The same useId must
    // be passed for a tool's running and final status, since it ties the two events together.
    void tool(const char *name, const char *status, const char *useId,
              json extra = json::object()) const
    {
        json data = std::move(extra);
        data["tool"] = name;
        data["status"] = status;
        data["tool_use_id"] = useId;
        step("tool_status", std::move(data));
    }
    void cloudAgent(const char *status, const std::string &message) const
    {
        step("cloud_agent", {{"agent_id", "researcher"}, {"status", status}, {"message", message}});
    }

    // "bash" starts first and stays running while the other tools come and go, so the hold falls
    // in a state with a tool still at work. With the defaults the nine steps before the hold take
    // about 360 ms and the four after it about 160 ms.
    void play() const
    {
        tool("bash", "running", "tu-status-bash", {{"args", "  ls -la ~/Projects/site  "}});
        tool("file_read", "running", "tu-status-read", {{"args", "notes.md"}});
        tool("file_read", "completed", "tu-status-read",
             {{"elapsed", 2.34}, {"preview", "  # Launch notes\n  Ship on Friday  "}});
        tool("web_fetch", "running", "tu-status-fetch", {{"args", "https://example.com/pricing"}});
        tool("web_fetch", "denied", "tu-status-fetch", {{"elapsed", 1.2}});
        step("cloud_progress", {{"completed", 1}, {"total", 3}});
        cloudAgent("started", "[researcher] Reading the sources");
        cloudAgent("thinking", "Retrying request (attempt 2/5): rate limited");
        step("run_status", {{"code", "llm_retry"}, {"detail", "attempt 2 of 5"}});
        // Leaves the run open on purpose of the setting: "bash" gets no final status and no reply
        // follows.
        if (!finish)
            return;
        pause(holdMs);
        tool("bash", "completed", "tu-status-bash", {{"elapsed", 0.8}, {"preview", "index.html"}});
        cloudAgent("complete", "Compared three sources");
        step("cloud_progress", {{"completed", 3}, {"total", 3}});
        step("agent_reply",
             {{"agent", agent}, {"source", source}, {"text", "The pricing summary is ready."}});
    }
};

} // namespace

void installRunStatusEventRoutes(StubEngine &engine)
{
    httplib::Server &control = engine.control();
    control.Post("/control/runs/status", [](const httplib::Request &req, httplib::Response &res) {
        const json body = jsonBody(req);
        StatusRun run;
        run.session = textMember(body, "session_id");
        if (!body.is_object() || run.session.empty()) {
            reply(res, 400, json {{"error", "session_id is required"}});
            return;
        }
        run.agent = member(body, "agent", "writer");
        run.source = member(body, "source", "schedule");
        // Limits one pause to 10 s and the hold to 60 s; negative values become 0. A step_ms of
        // 20000 plays as 10000.
        run.stepMs = std::clamp(body.value("step_ms", 40), 0, 10000);
        run.holdMs = std::clamp(body.value("hold_ms", 0), 0, 60000);
        run.finish = body.value("finish", true);
        // The lambda captures `run` by copy, because this handler's own variable is gone long
        // before the script ends.
        std::thread([run] { run.play(); }).detach();
        reply(res, 200, json {{"ok", true}});
    });
    control.Post("/control/channel/queue", [](const httplib::Request &req, httplib::Response &res) {
        const json body = jsonBody(req);
        const std::string session = textMember(body, "session_id");
        const std::string text = textMember(body, "text");
        if (!body.is_object() || session.empty() || text.empty()) {
            reply(res, 400, json {{"error", "session_id and text are required"}});
            return;
        }
        const std::string id = "channel-" + std::to_string(nextChannelMessage++);
        publishEvent("message_received",
                     {{"agent", member(body, "agent", "writer")},
                      {"source", member(body, "source", "slack")},
                      {"sender", member(body, "sender", "Ada")},
                      {"session_id", session},
                      {"message_id", id},
                      {"text", text},
                      {"queued", true}});
        reply(res, 200, json {{"message_id", id}});
    });
}

} // namespace stub

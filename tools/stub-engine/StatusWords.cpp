/*
 * Builds the steps of a turn that walks through the run-status line's states. The two helpers wrap
 * the event data, and addStatusSteps() puts the results in order into the turn's extra steps.
 */
#include "StatusWords.h"

namespace stub {

namespace {

using json = nlohmann::json;

// "extra" is taken by value and completed in place, so the three fixed members win over any of the
// same name. Steps with the same useId belong to one call, as with "tu-st-read" running and then
// completed.
json tool(const char *name, const char *status, const char *useId, json extra = json::object())
{
    extra["tool"] = name;
    extra["status"] = status;
    extra["tool_use_id"] = useId;
    return {{"event", "tool"}, {"data", std::move(extra)}};
}

json researcher(const char *status, const char *message)
{
    return {{"event", "cloud_agent"},
            {"data", {{"agent_id", "researcher"}, {"status", status}, {"message", message}}}};
}

} // namespace

void addStatusSteps(TurnShape &turn)
{
    // The line shows only these tools.
    turn.withTool = false;
    const json pause = {{"delay_ms", statusStepMs}};
    const json steps[] = {
            tool("bash", "running", "tu-st-bash", {{"args", "ls -la ~/Projects/site"}}),
            tool("file_read", "running", "tu-st-read", {{"args", "notes.md"}}),
            tool("file_read", "completed", "tu-st-read",
                 {{"elapsed", 2.34}, {"preview", "# Launch notes"}}),
            tool("web_fetch", "running", "tu-st-fetch", {{"args", "https://example.com/pricing"}}),
            tool("web_fetch", "denied", "tu-st-fetch", {{"elapsed", 1.2}}),
            researcher("started", "[researcher] Reading the sources"),
            {{"event", "cloud_progress"}, {"data", {{"completed", 1}, {"total", 3}}}},
            researcher("thinking", "Retrying request (attempt 2/5): rate limited"),
            {{"publish", "run_status"},
             {"data",
              {{"session_id", turn.session}, {"code", "llm_retry"}, {"detail", "attempt 2 of 5"}}}},
    };
    // The pause goes before each step, the first included: 9 steps at 400 ms put the last one
    // about 3.6 s in.
    for (const json &step : steps) {
        turn.extraSteps.push_back(pause);
        turn.extraSteps.push_back(step);
    }
    turn.extraSteps.push_back({{"hold_ms", statusHoldMs}});
}

} // namespace stub

/*
 * Answers the local HTTP routes for computer use: display topology, the current activity, lease
 * commands, heartbeats, preview frames, risk decisions and app policy, along with the control
 * routes through which a test changes those answers. Both sets of routes meet in one process-wide
 * state: a control request writes it, a later application request reads it. Most application
 * routes first ask whether a scripted reply is waiting and only then build their own answer. An
 * activity posted to the coordinator route also opens or closes a turn of its session, which is
 * written to the session's file and published as events around the activity's own event. The
 * state's mutex is not recursive, so helpers either take it themselves or rely on a caller that
 * holds it, never both.
 */
#include "ComputerUseRoutes.h"

#include "ConfigRoutes.h"
#include "GlobalEvents.h"
#include "RiskRoutes.h"
#include "SessionFiles.h"
#include "StubEngine.h"
#include "StubRequest.h"

#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <map>
#include <optional>
#include <thread>

namespace stub {

namespace {

// Only the presence of this header is tested; its value is never read.
constexpr char kPresenceHeader[] = "X-Vantor-Local-Presence";
// A 4 x 2 pixel PNG.
constexpr char kPreviewPng[] =
        "iVBORw0KGgoAAAANSUhEUgAAAAQAAAACCAIAAADwyuo0AAAAEElEQVR4nGMQaDgARwzIH"
        "ACDGgqB+a9wYQAAAABJRU5ErkJggg==";

// One scripted answer, used for requests whose method and path both match. The defaults describe a
// single immediate 200 JSON reply with an empty body, so a control request names just what should
// differ.
struct Script
{
    std::string method;
    // Compared with the concrete request path, not with a route pattern: an intent's route is
    // scripted as "/local/computer-use/risk-intents/abc", with the real id in it.
    std::string path;
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string contentType = "application/json";
    // Zero or more selects a generated body of that many 'x' bytes, and body is then ignored; a
    // negative value sends body itself.
    long long repeatBytes = -1;
    long long chunkBytes = 65536;
    // Waited before each chunk of a generated body, the first included, whereas delayMs is waited
    // once before the whole answer.
    int chunkDelayMs = 0;
    // Negative means the body is sent to its end. Otherwise it is looked at only between chunks,
    // so the cut falls on a chunk boundary at or after this count.
    long long closeAfterBytes = -1;
    int delayMs = 0;
    // Uses left. A script that starts at 0 or below is never counted down and answers until the
    // scripts are cleared.
    int remaining = 1;
};

// Everything the application routes and the control routes share. Handlers may run on several
// threads at once, so each access goes through the mutex, with bytesSent as the one exception.
struct State
{
    std::mutex mutex;
    // Kept in the order they were posted; the earliest match for a method and path wins until it
    // is used up.
    std::vector<Script> scripts;
    // Keyed by intent_id, as posted by a test; the target digest is not stored here but added when
    // the intent is read.
    std::map<std::string, json> intents;
    // Handed out as is with each allowed decision. It is plain text that nothing here parses, so a
    // test can set a time already past or a text that is no time.
    std::string grantExpiresAt = "2025-06-15T12:00:05Z";
    std::map<std::string, std::string> appPolicy; // bundle id -> decision
    // Moves on by one with each accepted change, a removal that finds nothing included; the first
    // change therefore answers revision 2.
    unsigned long long appPolicyRevision = 1;
    // Atomic because the body of a scripted reply is produced after the handler has returned,
    // without the mutex, while a test may be reading the count.
    std::atomic<long long> bytesSent {0};
    // The scripted activity coordinator: unset until a test scripts it.
    bool coordinatorScripted = false;
    std::string coordinatorInstanceID = "coord-1";
    // The coordinator's revision. It moves when a test posts an activity and when a command really
    // changes the lease state, and the event published for the change carries the same number.
    unsigned long long revision = 0;
    json active; // null: nothing current
    // The scripted preview frame: unset until a test scripts one.
    bool frameScripted = false;
    // The one lease the scripted frame is served to; a request naming another gets 409.
    std::string frameLease;
    std::string frameID;
    unsigned long long frameRevision = 0;
    std::string framePng;
    long long frameWidth = 0;
    long long frameHeight = 0;
    // Empty when the frame was scripted without a cursor, which is different from a cursor at 0.
    std::optional<double> cursorX;
    std::optional<double> cursorY;
    // What the application sent.
    std::vector<std::string> heartbeatLeases;
    // Whole bodies of the commands that passed validation. Commands refused or answered by a
    // script do not reach this list, unlike heartbeats, which are noted before either check.
    std::vector<json> controls;
    // The turn each session's computer use runs in, open while a lease of
    // the session is current: its prompt, where its own messages begin in
    // the session's file, its app and its tool's input.
    struct OpenTurn
    {
        std::string prompt;
        // Stays -1 when the opening message could not be recorded; the end of the turn then writes
        // nothing to the file but still publishes its events.
        long long since = -1;
        // Taken once at the opening and used for both records of the steps, so the running and the
        // finished call share one start time.
        std::chrono::system_clock::time_point began;
        std::string toolInput;
    };
    // Keyed by session id. An entry being here is what marks the turn as open, so a session has at
    // most one.
    std::map<std::string, OpenTurn> turns;
};

// Built on first use and kept for the life of the process. Engines created in the same process
// would share it, scripts and coordinator included.
State &state()
{
    static State s;
    return s;
}

// Decodes standard base64 in one go; malformed text gives an empty string, the same as empty
// input.
std::string decodeBase64(const std::string &text)
{
    // Each 4 characters give 3 bytes, and the extra 3 leave room beyond that. "TQ==" gets a 6 byte
    // buffer.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                                  reinterpret_cast<const unsigned char *>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0)
        return {};
    // EVP_DecodeBlock counts padding as decoded zero bytes, so one byte is taken off per trailing
    // '='. For "TQ==" it returns 3 and two signs bring the size to 1, the single byte "M"; without
    // this a decoded file would end in stray zeros.
    std::size_t size = static_cast<std::size_t>(n);
    for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it)
        --size;
    out.resize(size);
    return out;
}

std::string utcText(std::chrono::system_clock::time_point time)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm tm {};
    // The reentrant form, since std::gmtime fills a buffer shared by all threads and handlers can
    // run side by side.
    gmtime_r(&t, &tm);
    char buffer[32];
    // Writes whole seconds, such as "2025-06-15T12:00:05Z": 20 characters and the terminator, well
    // inside the 32 byte buffer.
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buffer;
}

// Finds the first script for this request and uses up one of its turns in the same locked step, so
// two simultaneous requests cannot both take the last one. With a count of 2, the first request
// leaves 1 and the second removes the script; a third falls through to the next match or to the
// route's own answer.
std::optional<Script> takeScript(const std::string &method, const std::string &path)
{
    std::lock_guard lock(state().mutex);
    auto &scripts = state().scripts;
    for (auto it = scripts.begin(); it != scripts.end(); ++it) {
        if (it->method != method || it->path != path)
            continue;
        // Copied before the erase below, which destroys the stored script. The copy also lets the
        // answer be served, delays and all, with the mutex released.
        Script script = *it;
        if (it->remaining > 0 && --it->remaining == 0)
            scripts.erase(it);
        return script;
    }
    return std::nullopt;
}

// Turns a script into a response, either with its fixed body or with a generated one sent in
// chunks. It must be called without the state's mutex: the sleep would otherwise hold up every
// other handler that needs the state.
void serveScript(const Script &script, httplib::Response &res)
{
    if (script.delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(script.delayMs));
    res.status = script.status;
    for (const auto &[name, value] : script.headers)
        res.set_header(name.c_str(), value);
    // Starts the count again for each scripted answer, so the count belongs to the latest one. It
    // stays 0 for a fixed body, since only generated chunks are added.
    state().bytesSent = 0;
    if (script.repeatBytes < 0) {
        res.set_content(script.body, script.contentType.c_str());
        return;
    }
    const long long total = script.repeatBytes;
    // At least one byte per call, so that a chunk size of zero or less cannot leave the transfer
    // without progress.
    const long long chunk = std::max(1LL, script.chunkBytes);
    const int delay = script.chunkDelayMs;
    const long long closeAfter = script.closeAfterBytes;
    // The values are captured by copy because httplib calls the provider while writing the
    // response, when this function and its script are gone. The full length is announced up front,
    // so a body cut short is visible to the client as incomplete.
    res.set_content_provider(
            static_cast<std::size_t>(total), script.contentType.c_str(),
            [total, chunk, delay, closeAfter](std::size_t offset, std::size_t,
                                              httplib::DataSink &sink) {
                // With chunks of 65536 and a limit of 100000, the offsets 0 and 65536 pass and
                // 131072 stops, so 131072 bytes go out. A limit of 0 ends the connection before
                // any body byte.
                if (closeAfter >= 0 && static_cast<long long>(offset) >= closeAfter)
                    return false; // drops the connection mid-body
                if (delay > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                // The last chunk is cut to what is left: a body of 100000 bytes goes out as 65536
                // and then 34464.
                const long long n = std::min(chunk, total - static_cast<long long>(offset));
                const std::string bytes(static_cast<std::size_t>(n), 'x');
                if (!sink.write(bytes.data(), bytes.size()))
                    return false;
                // Added only after the write succeeded, so a chunk the connection refused is not
                // counted.
                state().bytesSent += n;
                return true;
            });
}

// Handles a request the way a test scripted it, or refuses one without the
// presence header; true when the answer is given.
bool preflight(const httplib::Request &req, httplib::Response &res, bool presence = true)
{
    // Checked before the scripts are searched, so a request without the header gets its 403 and
    // leaves the script in place for the next one.
    if (presence && !req.has_header(kPresenceHeader)) {
        reply(res, 403, json {{"error", "local presence required"}, {"code", "presence_required"}});
        return true;
    }
    if (const auto script = takeScript(req.method, req.path)) {
        serveScript(*script, res);
        return true;
    }
    return false;
}

// The texts an engine sends in each enumerated field of an activity. The
// coordinator's activity holds only these: a person without the engine sees
// what the engine's people see, never a kind no engine sends (a test of how
// the application takes an unknown text sends it as a raw event instead).
const std::vector<std::pair<std::string, std::vector<std::string>>> &activityKinds()
{
    // One table serves both the check of posted activities and the control route that lists the
    // texts, so the two cannot disagree. It is a vector rather than a map to keep this order, in
    // which unknownKind looks for the first bad field.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> kinds {
            {"source_kind", {"dadeziz", "slack", "wechat", "mobile", "background"}},
            {"lease_state", {"requesting_approval", "active", "paused", "stopping", "terminal"}},
            {"action_phase",
             {"idle", "observing", "moving", "acting", "input_committed", "verifying",
              "waiting_for_user"}},
            {"action_result",
             {"verified", "completed_unverified", "failed", "cancelled", "user_interference"}},
            {"execution_path", {"accessibility", "synthetic_coordinate"}},
            {"execution_lane", {"foreground", "background_semantic", "background_keyboard"}},
            {"action_kind",
             {"observe_app", "focus_app", "launch_app", "click", "press", "secondary_action",
              "move", "drag", "select_text", "set_value", "type_text", "press_key", "hotkey",
              "scroll", "wait_for_condition", "capture", "zoom_or_crop"}},
    };
    return kinds;
}

// Why an activity is not one an engine would send; empty when it is. A
// field that is absent or null is left to the application's rules.
std::string unknownKind(const json &activity)
{
    for (const auto &[key, values] : activityKinds()) {
        // The activity is const, and reading a missing key of a const json object with [] is
        // undefined, so contains must come first.
        if (!activity.contains(key) || activity[key].is_null())
            continue;
        // A value that is not a string counts as unknown too. For a lease_state of "done" the
        // answer begins: an engine sends no lease_state "done" (it sends requesting_approval,
        // active, and so on through the list.
        const json &value = activity[key];
        if (value.is_string()
            && std::find(values.begin(), values.end(), value.get<std::string>()) != values.end())
            continue;
        std::string known;
        for (const std::string &each : values)
            known += (known.empty() ? "" : ", ") + each;
        return "an engine sends no " + key + " " + value.dump() + " (it sends " + known + ")";
    }
    return {};
}

json activity(const std::string &leaseState)
{
    return json {{"lease_id", "lease-1"},     {"session_id", "session-1"},
                 {"lease_state", leaseState}, {"action_phase", "acting"},
                 {"action_kind", "click"},    {"ts", "2025-06-15T12:00:00.250Z"}};
}

// One 1440 x 900 main display at the origin.
json defaultDisplay()
{
    const json frame {{"x", 0}, {"y", 0}, {"width", 1440}, {"height", 900}};
    return json {{"display_id", 1},
                 {"is_main", true},
                 {"is_builtin", true},
                 {"is_active", true},
                 {"is_online", true},
                 {"is_asleep", false},
                 {"quartz_bounds", frame},
                 {"appkit_frame", frame},
                 {"appkit_visible_frame", {{"x", 0}, {"y", 0}, {"width", 1440}, {"height", 875}}},
                 {"backing_scale_factor", 2},
                 {"pixel_width", 2880},
                 {"pixel_height", 1800},
                 {"rotation_degrees", 0}};
}

void serveJson(httplib::Response &res, int status, const json &body,
               const std::vector<std::pair<std::string, std::string>> &headers = {})
{
    reply(res, status, body);
    for (const auto &[name, value] : headers)
        res.set_header(name.c_str(), value);
}

// Reads a string field without throwing: a value that is no object, a missing key and a field of
// another type all give an empty string. json's own value() would throw for the first and the last
// of these.
std::string textOf(const json &object, const char *key)
{
    return object.is_object() && object.contains(key) && object[key].is_string()
            ? object[key].get<std::string>()
            : std::string();
}

// Who asked for the computer use, as the turn's message names its channel.
std::string turnSource(const json &activity)
{
    const std::string kind = textOf(activity, "source_kind");
    if (kind == "slack" || kind == "wechat" || kind == "mobile")
        return kind;
    return kind == "background" ? "schedule" : "dadeziz";
}

// An engine operates apps only inside a turn of the session that owns the
// lease: the first activity of a session opens one (its message, kept in
// the session's file, and the running "computer_use" tool), the end of the
// lease closes it (the tool completed and the agent's reply, kept too). Events in
// the order an engine sends them: the turn's before the activity's.
std::vector<std::pair<std::string, json>> turnEvents(const json &activity)
{
    const std::string session = textOf(activity, "session_id");
    if (session.empty())
        return {};
    const bool ends = textOf(activity, "lease_state") == "terminal";
    const std::string app = textOf(activity, "target_app_name");
    // Derived from the session alone, so the end of a turn names the same tool call as its start
    // without having stored it, for example "tu-computer-use-session-1".
    const std::string useId = "tu-computer-use-" + session;
    std::vector<std::pair<std::string, json>> events;
    State::OpenTurn turn;
    {
        std::lock_guard lock(state().mutex);
        auto &turns = state().turns;
        const auto open = turns.find(session);
        if (ends) {
            if (open == turns.end())
                return {};
            // Copied out before the entry is erased, because the prompt, start and tool input are
            // needed after the lock is released.
            turn = open->second;
            turns.erase(open);
        } else {
            // Requesting approval, then active, then paused gives one turn: the first activity
            // opens it and the others find it here.
            if (open != turns.end())
                return {};
            turn.prompt = app.empty() ? std::string("Use this computer") : "Work in " + app;
            turn.began = std::chrono::system_clock::now();
            // Added under the same lock as the search above, so two activities arriving together
            // cannot both open a turn for the session. Where the message begins is not known yet
            // and is filled in after it has been recorded.
            turns.emplace(session, turn);
        }
    }
    // The steps as the engine's log holds them: the call under way, then
    // its end with the reply.
    KeptSteps steps;
    steps.withTool = true;
    steps.toolName = "computer_use";
    steps.toolUseId = useId;
    steps.began = turn.began;
    if (!ends) {
        json args {{"action",
                    textOf(activity, "action_kind").empty() ? std::string("observe_app")
                                                            : textOf(activity, "action_kind")}};
        if (!app.empty())
            args["app"] = app;
        // Kept as the engine accepts it, so the session is listed (named by
        // the prompt) while the turn runs, and the call as it starts.
        long long since = -1;
        // Runs without the mutex, so file work does not hold up other requests. since receives the
        // position that both records of this turn start from.
        if (recordAcceptedMessage(engineHome(), "", session, turn.prompt, {}, &since)) {
            steps.toolInput = args.dump();
            steps.toolFinished = false;
            steps.inProgress = true;
            // Recorded with an empty reply and an unfinished call; the end of the turn records
            // from the same position again, with the result and the reply.
            recordTurnSince(engineHome(), "", session, since, "", steps);
            std::lock_guard lock(state().mutex);
            // Looked up again rather than kept from before: while the lock was released, a reset
            // or a terminal activity may have removed the turn, and it must not be brought back.
            auto open = state().turns.find(session);
            if (open != state().turns.end()) {
                open->second.since = since;
                open->second.toolInput = steps.toolInput;
            }
        }
        events.push_back({"message_received",
                          {{"agent", ""},
                           {"source", turnSource(activity)},
                           {"session_id", session},
                           {"sender", "person"},
                           {"text", turn.prompt},
                           {"message_id", "msg-" + session + "-" + isoNow()}}});
        events.push_back({"tool_status",
                          {{"tool", "computer_use"},
                           {"status", "running"},
                           {"args", args.dump()},
                           {"tool_use_id", useId},
                           {"session_id", session}}});
        return events;
    }
    // The app name comes from the terminal activity, not from the one that opened the turn. A
    // terminal activity without target_app_name ends with "Done." even if the prompt was "Work in
    // Notes".
    const std::string reply = app.empty() ? std::string("Done.") : "Done in " + app + ".";
    events.push_back({"tool_status",
                      {{"tool", "computer_use"},
                       {"status", "completed"},
                       {"elapsed", 1.0},
                       {"tool_use_id", useId},
                       {"session_id", session}}});
    events.push_back({"assistant_text", {{"text", reply}, {"agent", ""}, {"session_id", session}}});
    if (turn.since >= 0) {
        steps.toolInput = turn.toolInput;
        steps.toolResult = "completed";
        // The same second that the completed event reports as elapsed, so the file and the event
        // tell one duration.
        steps.toolSeconds = 1.0;
        recordTurnSince(engineHome(), "", session, turn.since, reply, steps);
    }
    events.push_back({"agent_reply",
                      {{"agent", ""},
                       {"source", turnSource(activity)},
                       {"session_id", session},
                       {"text", reply}}});
    return events;
}

// Installs the routes the application calls. Except for the redirect target, each handler goes
// through preflight and returns at once when it reports that the answer is given; going on would
// overwrite a scripted reply.
void installApiRoutes(ApiServer &api)
{
    api.Get("/local/computer-use/topology",
            [](const httplib::Request &req, httplib::Response &res) {
                // The topology is the one route here that passes false: it can be scripted like
                // the others but answers without the presence header.
                if (preflight(req, res, false))
                    return;
                serveJson(res, 200,
                          json {{"schema_version", 1},
                                {"topology_id", "topo-1"},
                                {"helper_boot_id", "boot-1"},
                                {"generation", 1},
                                {"captured_at", "2025-06-15T12:00:00Z"},
                                {"main_display_id", 1},
                                {"displays", json::array({defaultDisplay()})}});
            });
    api.Get("/local/computer-use/activity",
            [](const httplib::Request &req, httplib::Response &res) {
                if (preflight(req, res))
                    return;
                {
                    std::lock_guard lock(state().mutex);
                    // Once scripted, the coordinator's answer stays in use even with nothing
                    // active: after a terminal activity this reports null with the coordinator's
                    // own revision, not the fixed answer below.
                    if (state().coordinatorScripted) {
                        serveJson(res, 200,
                                  json {{"schema_version", 1},
                                        {"coordinator_instance_id", state().coordinatorInstanceID},
                                        {"revision", state().revision},
                                        {"active", state().active}});
                        return;
                    }
                }
                // An engine no one asked to operate an app has no lease: a
                // person running the application with the stand-in sees no
                // agent at work until one is scripted.
                serveJson(res, 200,
                          json {{"schema_version", 1},
                                {"coordinator_instance_id", "coord-1"},
                                {"revision", 7},
                                {"active", nullptr}});
            });
    api.Post("/local/computer-use/control",
             [](const httplib::Request &req, httplib::Response &res) {
                 if (preflight(req, res))
                     return;
                 const json body = json::parse(req.body, nullptr, false);
                 // A body that is valid JSON but no object fails here as well, since contains is
                 // false for it.
                 if (body.is_discarded() || !body.contains("lease_id") || !body.contains("action")
                     || !body.contains("idempotency_key")) {
                     reply(res, 400,
                           json {{"error", "invalid control request"}, {"code", "bad_request"}});
                     return;
                 }
                 // Just "resume" and "stop" are told apart; any other text is taken as a pause. A
                 // stopped lease moves to "stopping" and stays current until a test posts a
                 // terminal activity.
                 const std::string action = body.value("action", "");
                 const std::string leaseState = action == "resume" ? "active"
                         : action == "stop"                        ? "stopping"
                                                                   : "paused";
                 // The answer's revision when no coordinator is scripted; otherwise the
                 // coordinator's current or newly raised one replaces it.
                 unsigned long long revision = 8;
                 json changed;
                 {
                     std::lock_guard lock(state().mutex);
                     State &st = state();
                     st.controls.push_back(body);
                     if (st.coordinatorScripted)
                         revision = st.revision;
                     // The lease the command is for moves to its new state,
                     // and the coordinator tells it as an engine does: the
                     // next revision, published as an activity event.
                     if (st.coordinatorScripted && st.active.is_object()
                         && st.active.value("lease_id", "") == textOf(body, "lease_id")
                         && st.active.value("lease_state", "") != leaseState) {
                         // Reached only for the current lease and a real change. With revision 4
                         // and an active lease, "stop" gives "stopping", revision 5 and one event;
                         // a second "stop" answers 5 again and publishes nothing.
                         st.active["lease_state"] = leaseState;
                         revision = ++st.revision;
                         changed = st.active;
                         changed["schema_version"] = 1;
                         changed["coordinator_instance_id"] = st.coordinatorInstanceID;
                         changed["revision"] = revision;
                     }
                 }
                 // Still null unless the lease moved, so this publishes exactly the real changes,
                 // and does so after the mutex is released.
                 if (changed.is_object())
                     publishEvent("computer_use.activity", changed);
                 serveJson(res, 200,
                           json {{"accepted", true},
                                 {"quiesced", action != "resume"},
                                 {"lease_id", body["lease_id"]},
                                 {"revision", revision},
                                 {"lease_state", leaseState}});
             });
    api.Post("/local/computer-use/heartbeat",
             [](const httplib::Request &req, httplib::Response &res) {
                 {
                     // Noted before preflight, so heartbeats that are refused or answered by a
                     // script also appear in the received list. A body that is no object is noted
                     // as an empty lease.
                     const json sent = json::parse(req.body, nullptr, false);
                     std::lock_guard lock(state().mutex);
                     state().heartbeatLeases.push_back(sent.is_object() ? sent.value("lease_id", "")
                                                                        : "");
                 }
                 if (preflight(req, res))
                     return;
                 const json body = json::parse(req.body, nullptr, false);
                 if (body.is_discarded() || body.value("schema_version", 0) != 1
                     || !body.contains("lease_id")) {
                     reply(res, 400, json {{"error", "invalid heartbeat"}});
                     return;
                 }
                 // Read once, so that expires_at lies exactly 30 seconds after heartbeat_at. Apart
                 // from these times and the echoed lease id, the answer is fixed.
                 const auto now = std::chrono::system_clock::now();
                 serveJson(res, 200,
                           json {{"schema_version", 1},
                                 {"coordinator_instance_id", "coord-1"},
                                 {"revision", 9},
                                 {"lease_id", body["lease_id"]},
                                 {"lease_state", "active"},
                                 {"heartbeat_at", utcText(now)},
                                 {"expires_at", utcText(now + std::chrono::seconds(30))}});
             });
    // One handler for granting and withdrawing: POST stores the permission, DELETE takes it away,
    // and the method also picks "added" or "removed".
    const auto alwaysAllow = [](const httplib::Request &req, httplib::Response &res) {
        if (preflight(req, res))
            return;
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || body.value("tool", "") != "computer_use") {
            reply(res, 400, json {{"error", "unknown tool"}});
            return;
        }
        // Kept in the configuration, as the engine keeps it: read back by
        // GET /config and after a restart.
        if (!setToolAlwaysAllowed("computer_use", req.method == "POST")) {
            reply(res, 500, json {{"error", "cannot store the permission"}});
            return;
        }
        serveJson(res, 200, json {{"status", req.method == "POST" ? "added" : "removed"}});
    };
    api.Post("/permissions/always-allow", alwaysAllow);
    api.Delete("/permissions/always-allow", alwaysAllow);
    api.Get("/local/computer-use/preview", [](const httplib::Request &req, httplib::Response &res) {
        if (preflight(req, res))
            return;
        const std::string lease = req.get_param_value("lease_id");
        {
            // Held until the scripted answer is complete, so its image and headers come from one
            // frame even if a test replaces the frame meanwhile.
            std::lock_guard lock(state().mutex);
            const State &st = state();
            if (st.frameScripted) {
                // A scripted frame replaces the built-in one altogether: "lease-1" is then stale
                // too, unless the frame was scripted for it.
                if (lease != st.frameLease) {
                    reply(res, 409, json {{"error", "stale lease"}});
                    return;
                }
                res.status = 200;
                res.set_content(st.framePng, "image/png");
                res.set_header("Cache-Control", "private, no-store");
                res.set_header("X-Content-Type-Options", "nosniff");
                res.set_header("X-Vantor-Computer-Use-Lease-ID", lease);
                res.set_header("X-Vantor-Computer-Use-Frame-ID", st.frameID);
                res.set_header("X-Vantor-Computer-Use-Revision", std::to_string(st.frameRevision));
                res.set_header("X-Vantor-Computer-Use-Width", std::to_string(st.frameWidth));
                res.set_header("X-Vantor-Computer-Use-Height", std::to_string(st.frameHeight));
                // The cursor headers come all together or not at all; a frame scripted with just
                // one coordinate has no cursor.
                if (st.cursorX && st.cursorY) {
                    // std::to_string writes six decimals, so a scripted 0.25 is sent as
                    // "0.250000", while the built-in frame below sends "0.25".
                    res.set_header("X-Vantor-Computer-Use-Cursor-X", std::to_string(*st.cursorX));
                    res.set_header("X-Vantor-Computer-Use-Cursor-Y", std::to_string(*st.cursorY));
                    res.set_header("X-Vantor-Computer-Use-Cursor-Kind", "arrow");
                }
                return;
            }
        }
        if (lease != "lease-1") {
            reply(res, 409, json {{"error", "stale lease"}});
            return;
        }
        res.status = 200;
        res.set_content(decodeBase64(kPreviewPng), "image/png");
        res.set_header("Cache-Control", "private, no-store");
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("X-Vantor-Computer-Use-Lease-ID", lease);
        res.set_header("X-Vantor-Computer-Use-Frame-ID", "0123456789abcdef0123456789abcdef");
        res.set_header("X-Vantor-Computer-Use-Revision", "3");
        // Width and height must match kPreviewPng, which is 4 x 2 pixels; change them together.
        res.set_header("X-Vantor-Computer-Use-Width", "4");
        res.set_header("X-Vantor-Computer-Use-Height", "2");
        res.set_header("X-Vantor-Computer-Use-Cursor-X", "0.25");
        res.set_header("X-Vantor-Computer-Use-Cursor-Y", "0.5");
        res.set_header("X-Vantor-Computer-Use-Cursor-Kind", "arrow");
    });
    // Applied after each answer the two risk handlers build themselves, errors included, so
    // decisions are not cached. Answers given by preflight do not get it.
    const auto riskHeaders = [](httplib::Response &res) {
        res.set_header("Cache-Control", "no-store");
    };
    api.Get(R"(/local/computer-use/risk-intents/([^/]+))",
            [riskHeaders](const httplib::Request &req, httplib::Response &res) {
                if (preflight(req, res))
                    return;
                json intent;
                {
                    std::lock_guard lock(state().mutex);
                    const auto it = state().intents.find(req.matches[1].str());
                    if (it == state().intents.end()) {
                        reply(res, 404, json {{"error", "no such intent"}, {"code", "not_found"}});
                        riskHeaders(res);
                        return;
                    }
                    // The digest is added to a copy outside the lock, so the stored intent stays
                    // as the test posted it.
                    intent = it->second;
                }
                // Worked out on each read and replaces any digest the test posted. The right side
                // of an assignment is evaluated first since C++17, so the digest is taken before
                // the new key is put into the target.
                intent["target"]["target_digest"] = riskTargetDigest(intent["target"]);
                reply(res, 200, intent);
                riskHeaders(res);
            });
    api.Post(R"(/local/computer-use/risk-intents/([^/]+)/decision)",
             [riskHeaders](const httplib::Request &req, httplib::Response &res) {
                 if (preflight(req, res))
                     return;
                 const json body = json::parse(req.body, nullptr, false);
                 const std::string id = req.matches[1].str();
                 // The id in the body must repeat the one in the path. The stored intents are not
                 // consulted, so a decision can be answered for an id no test has posted.
                 if (body.is_discarded() || body.value("intent_id", "") != id) {
                     reply(res, 400, json {{"error", "invalid decision"}, {"code", "bad_request"}});
                     riskHeaders(res);
                     return;
                 }
                 // Only the exact text "allow" grants; anything else, a missing decision included,
                 // is denied and gets a null expiry.
                 const bool allow = body.value("decision", "") == "allow";
                 std::string grant;
                 {
                     std::lock_guard lock(state().mutex);
                     grant = state().grantExpiresAt;
                 }
                 reply(res, 200,
                       json {{"schema_version", 1},
                             {"intent_id", id},
                             {"decision", allow ? "allowed" : "denied"},
                             {"grant_expires_at", allow ? json(grant) : json(nullptr)}});
                 riskHeaders(res);
             });
    // The whole policy after every read or change; "org.example.keychain"
    // is always blocked by the engine itself.
    const auto policyReply = [](httplib::Response &res) {
        json entries = json::array();
        // A copy, so the built-in entry added next never enters the stored policy and is there
        // again after a reset. The map lists the entries in order of bundle id.
        std::map<std::string, std::string> all = state().appPolicy;
        all.emplace("org.example.keychain", "blocked");
        for (const auto &[bundle, decision] : all)
            entries.push_back({{"bundle_id", bundle},
                               {"decision", decision},
                               {"source", bundle == "org.example.keychain" ? "built_in" : "user"}});
        reply(res, 200,
              json {{"schema_version", 1},
                    {"revision", state().appPolicyRevision},
                    {"entries", entries}});
    };
    api.Get("/local/computer-use/app-policy",
            [policyReply](const httplib::Request &req, httplib::Response &res) {
                if (preflight(req, res))
                    return;
                std::lock_guard lock(state().mutex);
                policyReply(res);
            });
    const auto changePolicy = [policyReply](const httplib::Request &req, httplib::Response &res) {
        if (preflight(req, res))
            return;
        const json body = json::parse(req.body, nullptr, false);
        // "decision" is required for PUT alone; a DELETE needs just the version and the bundle id.
        if (body.is_discarded() || body.value("schema_version", 0) != 1
            || !body.contains("bundle_id") || (req.method == "PUT" && !body.contains("decision"))) {
            reply(res, 400, json {{"error", "invalid policy request"}, {"code", "bad_request"}});
            return;
        }
        std::lock_guard lock(state().mutex);
        const std::string bundle = body["bundle_id"].get<std::string>();
        if (req.method == "PUT")
            state().appPolicy[bundle] = body["decision"].get<std::string>();
        else
            state().appPolicy.erase(bundle);
        ++state().appPolicyRevision;
        policyReply(res);
    };
    api.Put("/local/computer-use/app-policy", changePolicy);
    api.Delete("/local/computer-use/app-policy", changePolicy);
    // Where the tests' redirects point: any request that arrives here is
    // in the request log.
    api.Get("/redirect-target", [](const httplib::Request &, httplib::Response &res) {
        reply(res, 200, json {{"redirected", true}});
    });
}

// Installs the routes a test uses to prepare answers and read back what arrived. They do not go
// through preflight, so they need no presence header and cannot be scripted themselves.
void installControl(httplib::Server &control)
{
    control.Post("/control/computer-use/reply",
                 [](const httplib::Request &req, httplib::Response &res) {
                     const json body = json::parse(req.body, nullptr, false);
                     if (body.is_discarded() || !body.is_object() || !body.contains("path")) {
                         reply(res, 400, json {{"error", "expected {method, path, ...}"}});
                         return;
                     }
                     Script s;
                     s.method = body.value("method", "GET");
                     s.path = body.value("path", "");
                     s.status = body.value("status", 200);
                     if (body.contains("headers") && body["headers"].is_object())
                         for (const auto &[name, value] : body["headers"].items())
                             s.headers.emplace_back(name, value.get<std::string>());
                     // "body_base64" wins over "body" and allows bytes that JSON text cannot
                     // carry. A string "body" is sent without its quotes, and any other JSON value
                     // as its serialized text, so {"a":1} goes out as written.
                     if (body.contains("body_base64"))
                         s.body = decodeBase64(body["body_base64"].get<std::string>());
                     else if (body.contains("body"))
                         s.body = body["body"].is_string() ? body["body"].get<std::string>()
                                                           : body["body"].dump();
                     s.contentType = body.value("content_type", "application/json");
                     s.repeatBytes = body.value("repeat_bytes", -1LL);
                     s.chunkBytes = body.value("chunk_bytes", 65536LL);
                     s.chunkDelayMs = body.value("chunk_delay_ms", 0);
                     s.closeAfterBytes = body.value("close_after_bytes", -1LL);
                     s.delayMs = body.value("delay_ms", 0);
                     s.remaining = body.value("count", 1);
                     std::lock_guard lock(state().mutex);
                     // Goes behind earlier scripts for the same method and path, so several posts
                     // make a sequence: a 500 followed by a 200 is answered in that order.
                     state().scripts.push_back(std::move(s));
                     reply(res, 200, json {{"ok", true}});
                 });
    control.Post("/control/computer-use/risk-intent",
                 [](const httplib::Request &req, httplib::Response &res) {
                     const json body = json::parse(req.body, nullptr, false);
                     if (body.is_discarded() || !body.contains("intent")
                         || !body["intent"].contains("intent_id")) {
                         reply(res, 400, json {{"error", "expected {intent}"}});
                         return;
                     }
                     std::lock_guard lock(state().mutex);
                     // Posting the same intent_id again replaces the earlier intent.
                     state().intents[body["intent"]["intent_id"].get<std::string>()] =
                             body["intent"];
                     reply(res, 200, json {{"ok", true}});
                 });
    control.Post("/control/computer-use/grant-expiry",
                 [](const httplib::Request &req, httplib::Response &res) {
                     const json body = json::parse(req.body, nullptr, false);
                     std::lock_guard lock(state().mutex);
                     state().grantExpiresAt = body.value("grant_expires_at", "");
                     reply(res, 200, json {{"ok", true}});
                 });
    // The activity coordinator: every call moves the revision on, sets what
    // is current (an activity whose lease state is "terminal" ends it) and
    // publishes the change as a "computer_use.activity" event.
    control.Post("/control/computer-use/coordinator",
                 [](const httplib::Request &req, httplib::Response &res) {
                     const json body = json::parse(req.body, nullptr, false);
                     if (body.is_discarded() || !body.is_object() || !body.contains("activity")
                         || !body["activity"].is_object()) {
                         reply(res, 400, json {{"error", "expected {activity, ...}"}});
                         return;
                     }
                     // Refused before anything changes: an unknown text opens no turn, moves no
                     // revision and publishes nothing.
                     if (const std::string why = unknownKind(body["activity"]); !why.empty()) {
                         reply(res, 400, json {{"error", why}});
                         return;
                     }
                     json event;
                     // With "emit" false the activity changes what the activity route reports but
                     // sends no event, and no turn is opened or closed. The application then
                     // learns of it only by asking.
                     const bool emit = body.value("emit", true);
                     // The turn opens before the activity it holds, and
                     // closes after the activity that ends it.
                     const std::vector<std::pair<std::string, json>> turn = emit
                             ? turnEvents(body["activity"])
                             : std::vector<std::pair<std::string, json>>();
                     const bool closes = textOf(body["activity"], "lease_state") == "terminal";
                     if (!closes)
                         for (const auto &[name, data] : turn)
                             publishEvent(name, data);
                     {
                         std::lock_guard lock(state().mutex);
                         State &st = state();
                         st.coordinatorScripted = true;
                         if (body.contains("coordinator_instance_id"))
                             st.coordinatorInstanceID =
                                     body["coordinator_instance_id"].get<std::string>();
                         // A test may set any revision, a repeated or lower one included; without
                         // one it rises by one, so the first call after a start or reset gives 1.
                         st.revision = body.value("revision", st.revision + 1);
                         const json &a = body["activity"];
                         st.active = a.value("lease_state", "") == "terminal" ? json(nullptr) : a;
                         // Built from the posted activity, not from st.active, which is already
                         // null for a terminal one. The event can therefore still name the lease
                         // that ended.
                         event = a;
                         event["schema_version"] = 1;
                         event["coordinator_instance_id"] = st.coordinatorInstanceID;
                         event["revision"] = st.revision;
                     }
                     // Published after the state is updated and the lock released, so an
                     // application that reads the activity route on receiving the event finds this
                     // revision or a later one.
                     if (emit)
                         publishEvent("computer_use.activity", event);
                     if (closes)
                         for (const auto &[name, data] : turn)
                             publishEvent(name, data);
                     reply(res, 200, json {{"ok", true}, {"revision", event["revision"]}});
                 });
    // The texts each enumerated field of an activity may hold.
    control.Get("/control/computer-use/kinds",
                [](const httplib::Request &, httplib::Response &res) {
                    json kinds = json::object();
                    for (const auto &[key, values] : activityKinds())
                        kinds[key] = values;
                    reply(res, 200, kinds);
                });
    // The preview frame the route serves from now on, for its lease.
    control.Post("/control/computer-use/frame",
                 [](const httplib::Request &req, httplib::Response &res) {
                     const json body = json::parse(req.body, nullptr, false);
                     if (body.is_discarded() || !body.contains("lease_id")
                         || !body.contains("frame_id") || !body.contains("png_base64")) {
                         reply(res, 400, json {{"error", "expected {lease_id, frame_id, ...}"}});
                         return;
                     }
                     std::lock_guard lock(state().mutex);
                     State &st = state();
                     st.frameScripted = true;
                     st.frameLease = body["lease_id"].get<std::string>();
                     st.frameID = body["frame_id"].get<std::string>();
                     st.frameRevision = body.value("revision", 1ULL);
                     st.framePng = decodeBase64(body["png_base64"].get<std::string>());
                     // Width and height are sent as the test gives them and are not read from the
                     // image; without them the headers say 0.
                     st.frameWidth = body.value("width", 0LL);
                     st.frameHeight = body.value("height", 0LL);
                     // Each post sets the whole frame, so leaving the cursor out removes the one
                     // from the frame before.
                     st.cursorX = body.contains("cursor_x")
                             ? std::optional(body["cursor_x"].get<double>())
                             : std::nullopt;
                     st.cursorY = body.contains("cursor_y")
                             ? std::optional(body["cursor_y"].get<double>())
                             : std::nullopt;
                     reply(res, 200, json {{"ok", true}});
                 });
    // The heartbeats and control commands received, in order.
    control.Get("/control/computer-use/received",
                [](const httplib::Request &, httplib::Response &res) {
                    // Reading does not empty the lists; they grow until the reset route clears
                    // them.
                    std::lock_guard lock(state().mutex);
                    reply(res, 200,
                          json {{"heartbeats", state().heartbeatLeases},
                                {"controls", state().controls}});
                });
    control.Get("/control/computer-use/bytes-sent",
                [](const httplib::Request &, httplib::Response &res) {
                    // Needs no lock, so it can follow a chunked body while it is still being sent,
                    // for instance to see how much went out before the client cancelled.
                    reply(res, 200, json {{"bytes", state().bytesSent.load()}});
                });
    control.Delete("/control/computer-use", [](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(state().mutex);
        state().scripts.clear();
        state().intents.clear();
        state().appPolicy.clear();
        // Clearing this flag and frameScripted is enough to bring the built-in answers back; the
        // frame's remaining fields are not read while its flag is false.
        state().coordinatorScripted = false;
        state().coordinatorInstanceID = "coord-1";
        state().revision = 0;
        state().active = nullptr;
        state().frameScripted = false;
        state().heartbeatLeases.clear();
        state().controls.clear();
        // Open turns are dropped without closing events or a record in the session's file. The
        // next activity of such a session that is not terminal opens a new turn.
        state().turns.clear();
        reply(res, 200, json {{"ok", true}});
    });
}

} // namespace

// Puts the two sets of routes on the engine's two servers; what is posted to the control server
// takes effect on the API server through the shared state.
void installComputerUseRoutes(StubEngine &engine)
{
    installApiRoutes(engine.api());
    installControl(engine.control());
}

} // namespace stub

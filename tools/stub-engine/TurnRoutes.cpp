#include "TurnRoutes.h"

#include "ActionRoutes.h"
#include "EngineRoutes.h"
#include "GlobalEvents.h"
#include "KeptFiles.h"
#include "NotesTurn.h"
#include "SessionFiles.h"
#include "StubEngine.h"
#include "TurnEventWords.h"
#include "TurnKeeping.h"
#include "TurnScripts.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace stub {

namespace {

struct TurnState
{
    stub::NotesTurns notes;
    std::mutex mutex;
    std::deque<json> scripts; // each an array of steps
    int open = 0;
    int started = 0;
    int completed = 0;
    int broken = 0;
    int clientGone = 0;
    std::atomic<int> nextQueueId {1};
    std::atomic<int> nextSessionId {1};
    // Cancels and injections of the default /message turns.
    LiveTurns &live = liveTurns();
    // The names that /control/turns/release let go and no held turn has
    // taken yet (a release that comes first is kept for the turn).
    std::set<std::string> released;
};

// A turn that only waits (a long tool, a person's answer) still sends a
// comment line now and then, as the engine does, so that the client's idle
// limit on a quiet stream (60 s) does not end a turn that is alive.
class QuietBeat
{
public:
    // False once the client is gone.
    bool keep(httplib::DataSink &sink)
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_last < std::chrono::seconds(15))
            return sink.is_writable();
        m_last = now;
        static constexpr char beat[] = ": keep-alive\n\n";
        return sink.write(beat, sizeof beat - 1);
    }

private:
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

std::string dataText(const json &value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

std::string record(const std::string &event, const std::string &data,
                   const std::optional<std::string> &id = std::nullopt)
{
    std::string out;
    if (id)
        out += "id: " + *id + "\n";
    out += "event: " + event + "\n";
    size_t start = 0;
    while (true) {
        const size_t end = data.find('\n', start);
        out += "data: " + data.substr(start, end - start) + "\n";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out + "\n";
}

std::string fromHex(const std::string &hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

json defaultTurn(const std::string &sessionId)
{
    const std::vector<std::string> pieces {"Hello", ", ", "wor", "ld"};
    json steps = json::array();
    steps.push_back({{"event", "session_started"}, {"data", {{"session_id", sessionId}}}});
    std::string reply;
    for (const auto &piece : pieces) {
        steps.push_back({{"event", "delta"}, {"data", {{"text", piece}}}});
        reply += piece;
    }
    steps.push_back({{"event", "done"},
                     {"data",
                      {{"reply", reply},
                       {"session_id", sessionId},
                       {"agent", "main"},
                       {"usage",
                        {{"input_tokens", 12},
                         {"output_tokens", 4},
                         {"total_tokens", 16},
                         {"cost_usd", 0.002}}}}}});
    return steps;
}

// A text field of a JSON object; empty when missing or not text.
std::string textField(const json &body, const char *key)
{
    if (body.is_object() && body.contains(key) && body[key].is_string())
        return body[key].get<std::string>();
    return {};
}

std::string sessionOf(const json &body)
{
    if (body.is_object() && body.contains("session_id") && body["session_id"].is_string())
        return body["session_id"].get<std::string>();
    return "stub-session-1";
}

// Keeps a turn once it is over: `played` the steps played, `stopped` when it
// was cancelled or its client went away before its end.
using TurnKeeper = std::function<void(const json &played, bool stopped)>;
// Keeps a step of a turn as it is played, before the client has it: the
// engine's reason when it cannot, and the turn then ends with it.
using StepKeeper = std::function<std::optional<std::string>(const json &step)>;

// The turns being played, each with what keeps it as far as it came.
struct RunningTurns
{
    std::mutex mutex;
    std::map<unsigned long long, std::function<void()>> keepers;
    unsigned long long next = 0;
};

RunningTurns &runningTurns()
{
    static RunningTurns turns;
    return turns;
}

// Plays one turn's steps into a chunked answer, one step per call.
// A default turn (`live` set) also ends on a cancel of its session and passes
// on the injections made for it. The events of `session` (else of the live
// session) are announced on /events.
void streamTurn(const std::shared_ptr<TurnState> &state, json steps, httplib::Response &res,
                std::optional<std::string> live = std::nullopt, TurnKeeper onComplete = {},
                std::string session = {}, StepKeeper onStep = {})
{
    const long long liveSince = state->live.begin();
    if (live)
        state->live.started(*live);
    {
        std::lock_guard lock(state->mutex);
        ++state->open;
        ++state->started;
    }
    struct Progress
    {
        std::atomic<size_t> next = 0;
        bool counted = false;
        // Kept by the turn's own thread or by the shutdown's.
        std::mutex keeping;
        bool kept = false;
    };
    auto progress = std::make_shared<Progress>();
    auto sharedSteps = std::make_shared<const json>(std::move(steps));
    // Kept once: whole, or as far as it was played.
    auto keep = [progress, sharedSteps, onComplete](bool stopped) {
        std::lock_guard kept(progress->keeping);
        if (!onComplete || progress->kept)
            return;
        progress->kept = true;
        json played = json::array();
        for (size_t i = 0; i < progress->next && i < sharedSteps->size(); ++i) {
            played.push_back((*sharedSteps)[i]);
            // A client that leaves once it has the done had the whole turn.
            if ((*sharedSteps)[i].value("event", std::string()) == "done")
                stopped = false;
        }
        onComplete(played, stopped);
    };
    auto finishWith = [state, progress](int TurnState::*counter) {
        std::lock_guard lock(state->mutex);
        if (!progress->counted) {
            progress->counted = true;
            ++(state.get()->*counter);
        }
    };
    unsigned long long running = 0;
    if (onComplete) {
        RunningTurns &turns = runningTurns();
        std::lock_guard lock(turns.mutex);
        running = ++turns.next;
        turns.keepers[running] = [keep] { keep(true); };
    }
    res.set_header("Cache-Control", "no-cache");
    res.set_chunked_content_provider(
            "text/event-stream",
            [state, sharedSteps, progress, finishWith, live, liveSince, keep, onStep,
             session = session.empty() ? live.value_or(std::string())
                                       : session](size_t, httplib::DataSink &sink) {
                const json &steps = *sharedSteps;
                if (live) {
                    std::string out;
                    // The turn takes the messages sent into it in between the
                    // things it says (never while it waits), and a turn that
                    // is being stopped takes nothing more in: a message sent
                    // meanwhile can still be taken back.
                    const bool cancelled = state->live.isCancelled(*live, liveSince);
                    const bool saysNext = progress->next < steps.size()
                            && steps[progress->next].contains("event");
                    for (const auto &injection : cancelled || !saysNext
                                 ? std::vector<LiveTurns::Injection> {}
                                 : state->live.takeInjections(*live)) {
                        const json committed {
                                {"event", "injected_committed"},
                                {"data",
                                 {{"message_id", injection.messageId}, {"text", injection.text}}}};
                        // The engine keeps a message it takes into the turn
                        // before it says so; one it cannot keep ends the turn.
                        if (const std::optional<std::string> unkept =
                                    onStep ? onStep(committed) : std::nullopt) {
                            state->live.forgetCommitted(injection.messageId);
                            {
                                std::lock_guard kept(progress->keeping);
                                progress->kept = true;
                            }
                            out += record("error", json {{"error", *unkept}}.dump());
                            if (!sink.write(out.data(), out.size())) {
                                finishWith(&TurnState::clientGone);
                                return false;
                            }
                            finishWith(&TurnState::completed);
                            sink.done();
                            return true;
                        }
                        out += record("injected_committed", committed["data"].dump());
                    }
                    if (cancelled)
                        out += record("error", json {{"error", "context canceled"}}.dump());
                    if (!out.empty() && !sink.write(out.data(), out.size())) {
                        finishWith(&TurnState::clientGone);
                        return false;
                    }
                    if (cancelled) {
                        keep(true);
                        finishWith(&TurnState::completed);
                        sink.done();
                        return true;
                    }
                }
                if (progress->next >= steps.size()) {
                    // Kept like the engine keeps a finished turn.
                    if (!progress->counted)
                        keep(false);
                    finishWith(&TurnState::completed);
                    sink.done();
                    return true;
                }
                const json &step = steps[progress->next++];
                if (step.contains("flood")) {
                    const std::string one = record(step.value("event", std::string("delta")),
                                                   dataText(step.value("data", json::object())));
                    std::string out;
                    const int count = step["flood"].get<int>();
                    out.reserve(one.size() * size_t(count));
                    for (int i = 0; i < count; ++i)
                        out += one;
                    if (!sink.write(out.data(), out.size())) {
                        finishWith(&TurnState::clientGone);
                        return false;
                    }
                } else if (step.contains("event")) {
                    // What the engine cannot keep it does not tell: the
                    // turn ends with the engine's reason instead.
                    if (const std::optional<std::string> unkept =
                                onStep ? onStep(step) : std::nullopt) {
                        {
                            std::lock_guard kept(progress->keeping);
                            progress->kept = true;
                        }
                        const std::string out = record("error", json {{"error", *unkept}}.dump());
                        if (!sink.write(out.data(), out.size())) {
                            finishWith(&TurnState::clientGone);
                            return false;
                        }
                        finishWith(&TurnState::completed);
                        sink.done();
                        return true;
                    }
                    std::optional<std::string> id;
                    if (step.contains("id") && step["id"].is_string())
                        id = step["id"].get<std::string>();
                    const std::string out =
                            record(step["event"].get<std::string>(),
                                   dataText(step.value("data", json::object())), id);
                    if (!sink.write(out.data(), out.size())) {
                        finishWith(&TurnState::clientGone);
                        return false;
                    }
                    noteTurnStep(step, session);
                } else if (step.contains("raw") || step.contains("raw_hex")) {
                    const std::string out = step.contains("raw")
                            ? step["raw"].get<std::string>()
                            : fromHex(step["raw_hex"].get<std::string>());
                    if (!sink.write(out.data(), out.size())) {
                        finishWith(&TurnState::clientGone);
                        return false;
                    }
                } else if (step.contains("delay_ms")) {
                    std::this_thread::sleep_for(
                            std::chrono::milliseconds(step["delay_ms"].get<int>()));
                } else if (step.contains("hold_ms")) {
                    const auto until = std::chrono::steady_clock::now()
                            + std::chrono::milliseconds(step["hold_ms"].get<int>());
                    // A default turn's wait ends early on its cancel, as
                    // the engine's running tools do.
                    QuietBeat beat;
                    while (std::chrono::steady_clock::now() < until
                           && !(live && state->live.isCancelled(*live, liveSince))) {
                        if (!beat.keep(sink)) {
                            finishWith(&TurnState::clientGone);
                            return false;
                        }
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    }
                } else if (step.contains("hold_for_injection_ms") && live) {
                    QuietBeat beat;
                    const auto until = std::chrono::steady_clock::now()
                            + std::chrono::milliseconds(step["hold_for_injection_ms"].get<int>());
                    while (std::chrono::steady_clock::now() < until
                           && !state->live.hasInjection(*live)
                           && !state->live.isCancelled(*live, liveSince)) {
                        if (!beat.keep(sink)) {
                            finishWith(&TurnState::clientGone);
                            return false;
                        }
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                } else if (step.contains("await_release") && step["await_release"].is_string()) {
                    const std::string name = step["await_release"].get<std::string>();
                    QuietBeat beat;
                    const auto until = std::chrono::steady_clock::now()
                            + std::chrono::milliseconds(step.value("timeout_ms", 120000));
                    while (std::chrono::steady_clock::now() < until
                           && !(live && state->live.isCancelled(*live, liveSince))) {
                        {
                            std::lock_guard lock(state->mutex);
                            if (state->released.erase(name) > 0)
                                break;
                        }
                        if (!beat.keep(sink)) {
                            finishWith(&TurnState::clientGone);
                            return false;
                        }
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                } else if (step.contains("await_answer")) {
                    QuietBeat beat;
                    awaitAnswer(step, [&] {
                        return beat.keep(sink)
                                && !(live && state->live.isCancelled(*live, liveSince));
                    });
                } else if (step.contains("publish") && step["publish"].is_string()) {
                    publishEvent(step["publish"].get<std::string>(),
                                 step.value("data", json::object()));
                } else if (step.value("close", false)) {
                    finishWith(&TurnState::broken);
                    return false;
                }
                return true;
            },
            [state, finishWith, keep, running, live](bool) {
                if (live)
                    state->live.finished(*live);
                // A provider that never reached its end lost its client; the
                // engine keeps the turn as far as it went.
                keep(true);
                if (running) {
                    RunningTurns &turns = runningTurns();
                    std::lock_guard lock(turns.mutex);
                    turns.keepers.erase(running);
                }
                finishWith(&TurnState::clientGone);
                std::lock_guard lock(state->mutex);
                --state->open;
            });
}

// The session a notes turn's steps start.
std::string notesSessionOf(const json &steps)
{
    for (const json &step : steps)
        if (step.value("event", std::string()) == "session_started")
            return step.value("data", json::object()).value("session_id", std::string());
    return {};
}

// The reply of a played done record; empty when none was played.
std::string doneReply(const json &played)
{
    for (const json &step : played)
        if (step.value("event", std::string()) == "done")
            return step.value("data", json::object()).value("reply", std::string());
    return {};
}

// A message or edit the engine cannot keep is refused, with why: a stored
// file that does not read is the conversation's state (409), one that cannot
// be written the engine's own failure (500), a session or message it does
// not hold the request's fault.
void refuseUnkept(httplib::Response &res, const KeepFailure &failure)
{
    int status = 500;
    if (failure.kind == KeepFailure::unreadable)
        status = 409;
    else if (failure.kind == KeepFailure::missing)
        status = 404;
    else if (failure.kind == KeepFailure::invalid)
        status = 400;
    reply(res, status, json {{"error", failure.reason}});
}

bool wantsStream(const httplib::Request &req)
{
    return req.get_header_value("Accept").find("text/event-stream") != std::string::npos;
}

// The turn a test queued, if any.
std::optional<json> takeQueuedScript(TurnState &state)
{
    std::lock_guard lock(state.mutex);
    if (state.scripts.empty())
        return std::nullopt;
    json steps = std::move(state.scripts.front());
    state.scripts.pop_front();
    return steps;
}

json nextScript(TurnState &state, const std::string &sessionId)
{
    if (std::optional<json> steps = takeQueuedScript(state))
        return std::move(*steps);
    return defaultTurn(sessionId);
}

// {"message_index": int, "text": string, "history": [{"role","content"}],
// optional "agent": string}.
bool validSideChat(const json &body)
{
    if (!body.is_object() || !body.contains("message_index")
        || !body["message_index"].is_number_integer() || !body.contains("text")
        || !body["text"].is_string() || !body.contains("history") || !body["history"].is_array())
        return false;
    for (const auto &turn : body["history"]) {
        if (!turn.is_object() || turn.size() != 2 || !turn.contains("role")
            || !turn["role"].is_string() || !turn.contains("content")
            || !turn["content"].is_string())
            return false;
    }
    return !body.contains("agent") || (body["agent"].is_string() && !body["agent"].empty());
}

// The recommendation routes answer only a desktop that names itself and
// announces the protocol.
bool fromDesktop(const httplib::Request &req, httplib::Response &res)
{
    if (req.get_header_value("X-Vantor-Dadeziz-Device-ID").size() != 36
        || req.get_header_value("X-Vantor-Consumer-Capabilities")
                        .find("skill_install_recommendation_v1")
                == std::string::npos) {
        reply(res, 400,
              json {{"error", "device identity missing"},
                    {"code", "skill_recommendation_device_unknown"}});
        return false;
    }
    return true;
}

} // namespace

void keepRunningTurns()
{
    RunningTurns &turns = runningTurns();
    std::map<unsigned long long, std::function<void()>> keepers;
    {
        std::lock_guard lock(turns.mutex);
        keepers = turns.keepers;
    }
    for (const auto &[id, keep] : keepers)
        keep();
}

void installTurnRoutes(StubEngine &engine)
{
    auto state = std::make_shared<TurnState>();
    // New conversations go on after those kept by earlier runs.
    int kept = 0;
    for (const json &summary : sessionFileSummaries(engineHome())) {
        const std::string id = summary.value("id", std::string());
        if (id.rfind("stub-session-", 0) == 0)
            kept = std::max<long long>(kept, idNumber(id));
    }
    state->nextSessionId = kept + 1;
    ApiServer &api = engine.api();

    api.Post("/message", [state](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("text") || !body["text"].is_string()) {
            reply(res, 400, json {{"error", "text is required"}});
            return;
        }
        if (body.value("inject_only", false)) {
            LiveTurns::Injection injection;
            injection.session = textField(body, "session_id");
            injection.messageId = textField(body, "client_message_id");
            injection.text = body["text"].get<std::string>();
            // A message is sent into a turn that runs; with none, nothing
            // takes it in (it is not kept for a later turn), and a retract
            // of it finds nothing to take back.
            if (!injection.messageId.empty() && state->live.isRunning(injection.session))
                state->live.inject(std::move(injection));
            reply(res, 200, json {{"ok", true}});
            return;
        }
        const std::string agent = body.contains("agent") && body["agent"].is_string()
                ? body["agent"].get<std::string>()
                : std::string();
        const std::string text = body["text"].get<std::string>();
        if (!wantsStream(req)) {
            const std::string session = sessionOf(body);
            KeepFailure failure;
            if (!stub::recordTurn(stub::engineHome(), agent, session, text, "Hello, world", {},
                                  &failure)) {
                refuseUnkept(res, failure);
                return;
            }
            reply(res, 200,
                  json {{"reply", "Hello, world"}, {"session_id", session}, {"agent", "main"}});
            return;
        }
        if (std::optional<json> steps = takeQueuedScript(*state)) {
            // Scripted turns exercise the stream and are not kept.
            streamTurn(state, std::move(*steps), res, std::nullopt, {}, sessionOf(body));
            return;
        }
        if (std::optional<json> steps = stub::notesTurnSteps(body, state->notes.knobs())) {
            state->notes.record(body["idempotency_key"].get<std::string>());
            // The session the hand-off names is kept as any conversation is,
            // once the notes are delivered: before the client has the turn's
            // end, which is the engine's reason instead when it cannot be
            // kept. The engine announces a turn's reply on its event stream,
            // the desktop's own under its source; the windows follow their
            // turns through their own streams, so only this turn, which no
            // window started, is announced here, once the session is kept: a
            // list read on the reply holds it.
            const std::string notesSession = notesSessionOf(*steps);
            const std::string source = textField(body, "source").empty()
                    ? std::string("dadeziz")
                    : textField(body, "source");
            auto keptReply = std::make_shared<std::string>();
            StepKeeper keepNotes =
                    [agent, notesSession, text, keptReply,
                     cwd = textField(body, "cwd")](const json &step) -> std::optional<std::string> {
                const json played = json::array({step});
                const std::string reply = doneReply(played);
                if (reply.empty())
                    return std::nullopt;
                KeptSteps kept;
                kept.cwd = cwd;
                kept.title = stub::notesTitle(text);
                const json receipt = stub::notesDeliverCall(played);
                if (receipt.is_object()) {
                    json presented = receipt;
                    presented.erase("byte_size");
                    presented["byteSize"] = receipt.value("byte_size", 0LL);
                    kept.calls.push_back(KeptCall {
                            stub::kPresentDeliverable, stub::kNotesDeliverCall,
                            json {{"path", receipt.value("path", std::string())}},
                            json {{"delivered", true}, {"deliverable", presented}}.dump()});
                }
                KeepFailure failure;
                if (!stub::recordTurn(stub::engineHome(), agent, notesSession, text, reply, kept,
                                      &failure))
                    return failure.reason;
                *keptReply = reply;
                return std::nullopt;
            };
            TurnKeeper announce = [agent, notesSession, source, keptReply](const json &, bool) {
                if (!keptReply->empty())
                    publishEvent("agent_reply",
                                 {{"agent", agent},
                                  {"source", source},
                                  {"session_id", notesSession},
                                  {"text", *keptReply}});
            };
            streamTurn(state, std::move(*steps), res, std::nullopt, std::move(announce),
                       notesSession, std::move(keepNotes));
            return;
        }
        // The default turn is what the engine would keep as the session's history.
        const bool named = !textField(body, "session_id").empty();
        const std::string newId =
                named ? std::string() : "stub-session-" + std::to_string(state->nextSessionId++);
        const TurnShape shape = defaultTurnShape(body, newId);
        // The turn is kept as it goes, as the engine writes its log (see
        // TurnKeeping.h): a turn the engine's end cuts off (a kill) leaves
        // what the person saw of it. A turn it cannot keep it refuses, and
        // keeps nothing. A turn without a done is one the engine broke off:
        // not kept.
        TurnKeeper record;
        StepKeeper onStep;
        if (shape.sendDone) {
            KeepFailure failure;
            const std::shared_ptr<TurnKeeping> keeping = TurnKeeping::begin(shape, &failure);
            if (!keeping) {
                refuseUnkept(res, failure);
                return;
            }
            // A conversation begun in a project is filed under it.
            if (!shape.projectId.empty())
                stub::fileSessionUnderProject(shape.session, shape.projectId);
            record = [keeping](const json &played, bool stopped) { keeping->end(played, stopped); };
            onStep = [keeping](const json &step) { return keeping->step(step); };
        }
        streamTurn(state, turnSteps(shape), res, shape.session, std::move(record), {},
                   std::move(onStep));
    });
    // Registered before the generic session routes so that it wins.
    api.Post(
            R"(/sessions/([^/]+)/edit)",
            [state](const httplib::Request &req, httplib::Response &res) {
                const json body = json::parse(req.body, nullptr, false);
                if (!body.is_object() || !body.contains("message_index")
                    || !body["message_index"].is_number_integer()) {
                    reply(res, 400, json {{"error", "message_index is required"}});
                    return;
                }
                const std::string session = req.matches[1].str();
                if (std::optional<json> steps = takeQueuedScript(*state)) {
                    streamTurn(state, std::move(*steps), res, std::nullopt, {}, session);
                    return;
                }
                // The default regenerates the turn and rewrites the session
                // file from the edited message on.
                json turnBody = {{"session_id", session}, {"text", textField(body, "new_content")}};
                if (const std::string agent = textField(body, "agent"); !agent.empty())
                    turnBody["agent"] = agent;
                const TurnShape shape = defaultTurnShape(turnBody, session);
                // Kept as it goes, as a message's turn is; an edit the engine
                // cannot keep it refuses.
                TurnKeeper record;
                StepKeeper onStep;
                if (shape.sendDone) {
                    KeepFailure failure;
                    const std::shared_ptr<TurnKeeping> keeping = TurnKeeping::beginEdit(
                            shape, body["message_index"].get<long long>(), &failure);
                    // An edit of a conversation the stand-in holds no file
                    // of (or not that far) is played and not kept, as tests
                    // of the stream alone rely on; one whose file it cannot
                    // read or write is refused.
                    if (!keeping
                        && (failure.kind == KeepFailure::unreadable
                            || failure.kind == KeepFailure::unwritable)) {
                        refuseUnkept(res, failure);
                        return;
                    }
                    if (keeping) {
                        record = [keeping](const json &played, bool stopped) {
                            keeping->end(played, stopped);
                        };
                        onStep = [keeping](const json &step) { return keeping->step(step); };
                    }
                }
                streamTurn(state, turnSteps(shape), res, session, std::move(record), {},
                           std::move(onStep));
            });

    // A side chat about a session streams like a turn.
    api.Post(R"(/sessions/([^/]+)/side-chat)",
             [state](const httplib::Request &req, httplib::Response &res) {
                 const json body = json::parse(req.body, nullptr, false);
                 if (!validSideChat(body)) {
                     reply(res, 400, json {{"error", "expected message_index, text and history"}});
                     return;
                 }
                 json steps = takeSideChatAnswer();
                 if (steps.is_null())
                     steps = nextScript(*state, req.matches[1].str());
                 streamTurn(state, std::move(steps), res);
             });
    // Continuing a skill recommendation streams the continued turn; a JSON
    // status instead is scripted with /control/fail.
    api.Post(R"(/skill-recommendations/([^/]+)/continue)",
             [state](const httplib::Request &req, httplib::Response &res) {
                 if (!fromDesktop(req, res))
                     return;
                 const json body = json::parse(req.body, nullptr, false);
                 if (!body.is_object() || !body.contains("session_id")
                     || !body["session_id"].is_string() || !body.contains("continuation_token")
                     || !body["continuation_token"].is_string()) {
                     reply(res, 400,
                           json {{"error", "session_id and continuation_token are required"},
                                 {"code", "skill_recommendation_invalid_request"}});
                     return;
                 }
                 const std::string session = body["session_id"].get<std::string>();
                 streamTurn(state, nextScript(*state, session), res, std::nullopt, {}, session);
             });
    api.Post(R"(/skill-recommendations/([^/]+)/dismiss)",
             [](const httplib::Request &req, httplib::Response &res) {
                 if (!fromDesktop(req, res))
                     return;
                 if (!json::parse(req.body, nullptr, false).is_object()) {
                     reply(res, 400, json {{"error", "expected a JSON object"}});
                     return;
                 }
                 reply(res, 200, json {{"status", "dismissed"}});
             });

    api.Post("/cancel", [state](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object()) {
            reply(res, 400, json {{"error", "expected a JSON object"}});
            return;
        }
        // A cancel without a session (an agent's or the desktop route's)
        // ends every default turn that runs.
        state->live.cancel(textField(body, "session_id"));
        reply(res, 200, json {{"ok", true}});
        noteDecision("/cancel", body);
    });
    for (const char *path : {"/approval", "/question"}) {
        api.Post(path, [path](const httplib::Request &req, httplib::Response &res) {
            const json body = json::parse(req.body, nullptr, false);
            if (!body.is_object()) {
                reply(res, 400, json {{"error", "expected a JSON object"}});
                return;
            }
            // A turn waiting for this request goes on.
            noteRequestAnswered(body);
            reply(res, 200, json {{"ok", true}});
            noteDecision(path, body);
        });
    }
    api.Post("/queue", [state](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("text")) {
            reply(res, 400, json {{"error", "text is required"}});
            return;
        }
        reply(res, 200,
              json {{"ok", true},
                    {"outcome", "queued"},
                    {"message_id", "q-" + std::to_string(state->nextQueueId++)}});
    });
    api.Delete(R"(/queue/.+)", [](const httplib::Request &, httplib::Response &res) {
        reply(res, 200, json {{"ok", true}});
    });

    httplib::Server &control = engine.control();
    control.Post("/control/notes", [state](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object()) {
            reply(res, 400, json {{"error", "expected an object"}});
            return;
        }
        state->notes.configure(body);
        reply(res, 200, json {{"ok", true}});
    });
    control.Get("/control/notes", [state](const httplib::Request &, httplib::Response &res) {
        reply(res, 200, json {{"received", state->notes.received()}});
    });
    control.Post(
            "/control/turns/script", [state](const httplib::Request &req, httplib::Response &res) {
                const json body = json::parse(req.body, nullptr, false);
                if (!body.is_object() || !body.contains("steps") || !body["steps"].is_array()) {
                    reply(res, 400, json {{"error", "expected {steps: [...]}"}});
                    return;
                }
                std::lock_guard lock(state->mutex);
                state->scripts.push_back(body["steps"]);
                reply(res, 200, json {{"ok", true}});
            });
    // {"name"}: the turn held by an {"await_release": name} step goes on.
    control.Post("/control/turns/release",
                 [state](const httplib::Request &req, httplib::Response &res) {
                     const json body = json::parse(req.body, nullptr, false);
                     if (!body.is_object() || !body.contains("name") || !body["name"].is_string()) {
                         reply(res, 400, json {{"error", "expected {name: string}"}});
                         return;
                     }
                     std::lock_guard lock(state->mutex);
                     state->released.insert(body["name"].get<std::string>());
                     reply(res, 200, json {{"ok", true}});
                 });
    control.Get("/control/turns/state", [state](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(state->mutex);
        reply(res, 200,
              json {{"open", state->open},
                    {"started", state->started},
                    {"completed", state->completed},
                    {"broken", state->broken},
                    {"client_gone", state->clientGone},
                    {"queued_scripts", state->scripts.size()}});
    });
}

} // namespace stub

#include "TurnScripts.h"

#include "LongTurnWord.h"
#include "SuggestionWords.h"
#include "TurnEventWords.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace stub {

using json = nlohmann::json;

namespace {

void addBenchStreamSteps(TurnShape &turn)
{
    // The window benchmark's reply: 2,000 deltas of a few words, one a
    // millisecond, with no tool call in front.
    turn.withTool = false;
    // turnSteps puts a pause in front of each piece, so the 2,000 pieces become 4,000 steps with
    // two seconds of pauses among them.
    turn.deltaDelayMs = 1;
    // The shape starts out with the pieces and text of the default reply; without clearing both,
    // "Hello, world" would lead this one.
    turn.pieces.clear();
    turn.reply.clear();
    for (int i = 0; i < 2000; ++i) {
        // Every 40th piece ends a paragraph: pieces 39, 79 and so on up to 1999, which makes 50
        // paragraphs.
        std::string piece = "word " + std::to_string(i) + (i % 40 == 39 ? ".\n\n" : " ");
        // The reply takes its copy before the piece is moved away. The deltas send the pieces and
        // the done record sends the reply, so both must hold the same text.
        turn.reply += piece;
        turn.pieces.push_back(std::move(piece));
    }
}

// The text of the window benchmark's markdown reply, cut into `count` pieces
// of a few words each: paragraphs, fenced code in several languages, a
// table and nested lists, in turn, as long replies hold them.
std::vector<std::string> benchMarkdownPieces(int count)
{
    std::vector<std::string> pieces;
    pieces.reserve(size_t(count));
    int section = 0;
    std::string pending;
    // Gathers text until it has 12 bytes or holds a line break, then cuts a piece. "word 0 " has 7
    // bytes and waits; with "word 1 " it has 14 and goes out as one piece. The clear after the
    // move puts the string back into a known state for the next text.
    const auto word = [&](const std::string &text) {
        pending += text;
        if (pending.size() >= 12 || text.find('\n') != std::string::npos) {
            pieces.push_back(std::move(pending));
            pending.clear();
        }
    };
    // The count is checked only between sections, so the last section may run past it. Each
    // section ends with a line break, which flushes the pending text, so nothing is left over when
    // the loop ends.
    while (int(pieces.size()) < count) {
        // The number is taken before the increment and the switch looks at the value after it. The
        // first round therefore writes code numbered 0, the next a table numbered 1, then a list
        // numbered 2 and a paragraph numbered 3.
        const std::string n = std::to_string(section++);
        switch (section % 4) {
        case 0:
            for (int w = 0; w < 24; ++w)
                word("word " + std::to_string(w) + (w == 23 ? " of part " + n + ".\n\n" : " "));
            break;
        case 1: {
            static const char *const languages[] = {"python", "cpp", "rust"};
            // Code sections come at 1, 5, 9 and so on, whose remainders by 3 are 1, 2, 0: the
            // fences go cpp, rust, python and round again. The body is the same for each of them.
            word(std::string("```") + languages[section % 3] + "\n");
            word("fn step_" + n + "(items) {\n");
            word("    return items.map(|i| i * 2);\n");
            word("}\n");
            word("```\n\n");
            break;
        }
        case 2:
            word("| name | size |\n");
            word("|---|---|\n");
            word("| part " + n + " | 12 |\n");
            word("| more " + n + " | 34 |\n\n");
            break;
        default:
            word("- first point\n");
            word("  - nested **bold** item\n");
            word("- a [link](https://e.example/" + n + ") here\n\n");
            break;
        }
    }
    // Cuts off what the last section wrote beyond the count. The text can therefore stop in the
    // middle of a section, even inside an open code fence.
    pieces.resize(size_t(count));
    return pieces;
}

void addBenchMarkdownStreamSteps(TurnShape &turn)
{
    // The window benchmark's markdown reply: 2,000 deltas, 5 ms apart, so
    // that a line typed at a fast typist's pace meets the stream throughout.
    turn.withTool = false;
    turn.deltaDelayMs = 5;
    turn.pieces = benchMarkdownPieces(2000);
    // Built from the pieces after they were cut to the count, so the reply in the done record is
    // exactly what the deltas add up to.
    turn.reply.clear();
    for (const std::string &piece : turn.pieces)
        turn.reply += piece;
}

void addSlowStreamSteps(TurnShape &turn)
{
    // A reply a person can watch grow: 30 pieces, 200 ms apart, after the
    // turn's tool call.
    turn.deltaDelayMs = 200;
    // Only the reply is replaced here; withTool stays as it was, so the tool call still comes
    // before the first piece.
    turn.pieces.clear();
    turn.reply.clear();
    for (int i = 1; i <= 30; ++i) {
        // Pieces 10, 20 and 30 end a paragraph and the others end in a comma. With a pause before
        // each piece, the first one included, the 30 pauses make 6 seconds.
        std::string piece = "Piece " + std::to_string(i)
                + (i % 10 == 0 ? " of the reply.\n\n" : " of the reply, ");
        turn.reply += piece;
        turn.pieces.push_back(std::move(piece));
    }
}

// Writes one of a reply's files where the turn works (else the temporary
// folder) and the event that delivers it; empty when it cannot be written.
nlohmann::json deliverableStep(const TurnShape &turn, const std::string &id,
                               const std::string &name, const std::string &mime,
                               const std::string &title, const std::string &text)
{
    // The filesystem calls report into this code instead of throwing. It isn't looked at on the
    // way: a folder that could not be made shows up when the file fails to open, and the stream
    // check below catches that.
    std::error_code error;
    std::filesystem::path folder = turn.cwd.empty() ? std::filesystem::temp_directory_path(error)
                                                    : std::filesystem::path(turn.cwd);
    // A folder for each session keeps files of the same name from different conversations apart.
    folder /= "orlo-stub-" + turn.session;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = std::filesystem::weakly_canonical(folder / name, error);
    {
        // Binary mode keeps line breaks as they are on every platform, so the size of the text is
        // also the size of the file that the event reports. The inner block closes the stream
        // before the event naming the file is built.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
            return nullptr;
    }
    // Pairs whose first item is a string become a JSON object, so this is a step with the keys
    // "publish" and "data". It only describes the event; nothing is sent until the step is played.
    return {{"publish", "deliverable"},
            {"data",
             {{"sessionId", turn.session},
              {"id", id},
              {"path", file.string()},
              {"filename", name},
              {"title", title},
              {"mime", mime},
              {"byteSize", static_cast<long long>(text.size())}}}};
}

void addSourcesSteps(TurnShape &turn)
{
    // A researched reply: three cited sources in its trailing section, and
    // two files delivered with it (a report and a table).
    turn.reply = "Here is what I found about starter plans.\n\n"
                 "## Sources\n"
                 "[1] Pricing overview (https://example.com/pricing)\n"
                 "[2] Plan comparison (https://example.org/plans) - updated monthly\n"
                 "[3] Starter FAQ (https://example.net/faq)\n";
    // The whole reply goes out as a single delta, so the sources section arrives in one go.
    turn.pieces = {turn.reply};
    // A file that could not be written gave a null step, which is left out: the turn then runs on
    // without that delivery.
    for (const nlohmann::json &step :
         {deliverableStep(turn, "deliverable-report-" + turn.session, "Starter plans.md",
                          "text/markdown", "Starter plans report",
                          "# Starter plans\n\nThree plans compared.\n"),
          deliverableStep(turn, "deliverable-table-" + turn.session, "plans.csv", "text/csv",
                          "Plan table",
                          "plan,price,seats\nStarter,12.99,1\nTeam,49,5\nBusiness,199,25\n")})
        if (!step.is_null())
            turn.extraSteps.push_back(step);
}

} // namespace

// The table is built on the first call and shared from then on. Entries apply in table order,
// whatever their order in the prompt, so a later entry wins over an earlier one: "[slow-stream]
// [slow]" still pauses 200 ms, not 100. The closing bracket keeps "[slow]" from also matching
// inside "[slow-stream]".
const std::vector<PromptWord> &promptWords()
{
    static const std::vector<PromptWord> words {
            {"[partial]", [](TurnShape &turn) { turn.partial = true; }},
            {"[hold]", [](TurnShape &turn) { turn.holdForInjection = true; }},
            // Before its reply the turn waits for /control/turns/release of
            // "held": a test decides when it ends, however slow the machine.
            {"[held]",
             [](TurnShape &turn) {
                 turn.extraSteps.push_back({{"await_release", "held"}, {"timeout_ms", 120000}});
             }},
            {"[slow]", [](TurnShape &turn) { turn.deltaDelayMs = 100; }},
            {"[no-done]", [](TurnShape &turn) { turn.sendDone = false; }},
            {"[approval]", addApprovalSteps},
            {"[question]", addQuestionSteps},
            {"[question-other]", addQuestionWithOtherSteps},
            {"[cloud]", addCloudSteps},
            {"[suggest]", addSuggestionSteps},
            {"[long]", addLongTurnSteps},
            {"[bench-stream]", addBenchStreamSteps},
            {"[bench-stream-md]", addBenchMarkdownStreamSteps},
            {"[slow-stream]", addSlowStreamSteps},
            {"[tool-held]", [](TurnShape &turn) { turn.holdTool = true; }},
            {"[sources]", addSourcesSteps},
    };
    return words;
}

// Each field is checked for presence and type before it is read, because reading a missing key of
// a const JSON value is undefined and converting a wrong type throws. A field of the wrong type
// thus counts as absent and the default stays.
TurnShape defaultTurnShape(const json &body, const std::string &newSessionId)
{
    TurnShape turn;
    // An empty "session_id" counts as none, so the turn gets the new id.
    if (body.contains("session_id") && body["session_id"].is_string()
        && !body["session_id"].get<std::string>().empty())
        turn.session = body["session_id"].get<std::string>();
    else
        turn.session = newSessionId;
    if (body.contains("agent") && body["agent"].is_string())
        turn.agent = body["agent"].get<std::string>();
    if (body.contains("text") && body["text"].is_string())
        turn.userText = body["text"].get<std::string>();
    if (body.contains("cwd") && body["cwd"].is_string())
        turn.cwd = body["cwd"].get<std::string>();
    // Only a message that begins a conversation files it under a project.
    const bool begins = turn.session == newSessionId
            || (body.contains("new_session") && body["new_session"].is_boolean()
                && body["new_session"].get<bool>());
    if (begins && body.contains("project_id") && body["project_id"].is_string())
        turn.projectId = body["project_id"].get<std::string>();
    // Only the attachments: the text travels in "text".
    if (body.contains("content") && body["content"].is_array())
        for (const json &block : body["content"])
            if (block.is_object()
                && (block.value("type", "") == "image" || block.value("type", "") == "file_ref"))
                turn.userBlocks.push_back(block);
    // The words come last because their functions read the finished shape: "[sources]", for one,
    // needs the session and the working folder to place its files.
    for (const PromptWord &word : promptWords()) {
        if (turn.userText.find(word.word) != std::string::npos)
            word.apply(turn);
    }
    return turn;
}

namespace {

// The first tool call of the default turn.
void addFirstCall(KeptSteps &kept)
{
    kept.withTool = true;
    kept.toolName = "file_read";
    kept.toolUseId = "tu-1";
    kept.toolInput = "{\"path\":\"notes.md\"}";
    kept.toolResult = "# Notes";
    kept.toolSeconds = 0.1;
}

// What came of a call that waited for the person, from their answer.
KeptCall answered(const AnsweredCall &call)
{
    KeptCall kept {call.name, call.toolUseId, call.input, {}, false};
    const json answer = answerOf(call.requestId);
    if (!answer.is_object()) {
        kept.result = "No answer came before the turn ended.";
        kept.isError = true;
    } else if (call.kind == AnsweredCall::approval) {
        const std::string decision = answer.value("decision", std::string());
        // A match at position 0 means that any decision beginning with "deny" is a refusal, as is
        // exactly "reject". Every other decision, an empty one included, counts as approval.
        if (decision.rfind("deny", 0) == 0 || decision == "reject") {
            kept.result = "The person denied this call (" + decision + ").";
            kept.isError = true;
        } else {
            kept.result = "notes.md\n";
        }
    } else if (answer.value("action", std::string()) == "decline") {
        kept.result = "The person declined to answer.";
        kept.isError = true;
    } else {
        // "<question id>: value, value" a question a line.
        std::string text;
        // An answer with the values "Red" and "Blue" to a question headed "Color" becomes "Color:
        // Red, Blue". Values that are not strings are skipped, and without a header the item's own
        // id names the line.
        for (const json &item : answer.value("answers", json::array())) {
            if (!item.is_object())
                continue;
            std::string values;
            for (const json &value : item.value("values", json::array()))
                if (value.is_string())
                    values += (values.empty() ? "" : ", ") + value.get<std::string>();
            // The stand-in asks one question: named by its header.
            const std::string asked = call.input.value("header", item.value("id", std::string()));
            text += (text.empty() ? "" : "\n") + asked + ": " + values;
        }
        kept.result = text;
    }
    return kept;
}

} // namespace

KeptSteps keptSteps(const TurnShape &turn)
{
    KeptSteps kept;
    kept.userBlocks = turn.userBlocks;
    kept.cwd = turn.cwd;
    kept.interimText = turn.interimText;
    if (turn.withTool)
        addFirstCall(kept);
    for (const AnsweredCall &call : turn.answeredCalls)
        kept.calls.push_back(answered(call));
    return kept;
}

KeptSteps keptSteps(const TurnShape &turn, const json &played, bool stopped)
{
    // A turn that ran to its end needs no look at the played steps; the shape alone says what
    // happened.
    if (!stopped)
        return keptSteps(turn);
    KeptSteps kept;
    kept.userBlocks = turn.userBlocks;
    kept.cwd = turn.cwd;
    kept.stopped = true;
    // Steps without an "event", such as pauses, read as an empty name and match nothing below.
    for (const json &step : played) {
        const std::string event = step.value("event", std::string());
        const json data = step.value("data", json::object());
        if (event == "assistant_text")
            kept.interimText = data.value("text", std::string());
        // Only the completed record keeps the call. A turn stopped between "running" and
        // "completed" leaves no trace of it, as there was no result to keep.
        if (event == "tool" && data.value("tool_use_id", std::string()) == "tu-1"
            && data.value("status", std::string()) == "completed")
            addFirstCall(kept);
        // The card's request id leads back to its call in the shape. A card that was shown but not
        // answered is kept too, with the error result that answered() gives it.
        if (event == "approval" || event == "question")
            for (const AnsweredCall &call : turn.answeredCalls)
                if (call.requestId == data.value("request_id", std::string()))
                    kept.calls.push_back(answered(call));
    }
    return kept;
}

KeptSteps keptStepsSoFar(const TurnShape &turn, const TurnProgress &progress)
{
    KeptSteps kept;
    kept.userBlocks = turn.userBlocks;
    kept.cwd = turn.cwd;
    kept.inProgress = true;
    kept.interimText = progress.interimText;
    // Unlike in a stopped turn, a call that has only started is kept here, and toolFinished tells
    // whether its result came.
    if (progress.toolStarted) {
        addFirstCall(kept);
        kept.toolFinished = progress.toolFinished;
    }
    // The outer loop runs over the requests, so calls are kept in the order their cards were
    // shown. A request that matches no call of the shape adds nothing.
    for (const std::string &request : progress.askedRequests)
        for (const AnsweredCall &call : turn.answeredCalls) {
            if (call.requestId != request)
                continue;
            // While the card still waits, the call is kept with an empty result and no error.
            // Passing it to answered() would already record that no answer came, although the turn
            // is still running.
            if (answerOf(request).is_object())
                kept.calls.push_back(answered(call));
            else
                kept.calls.push_back({call.name, call.toolUseId, call.input, {}, false, false});
        }
    return kept;
}

std::string playedReply(const json &played)
{
    std::string reply;
    // Joins the deltas alone: if a default turn stops after its first two pieces, this gives
    // "Hello, ".
    for (const json &step : played)
        if (step.value("event", std::string()) == "delta")
            reply += step.value("data", json::object()).value("text", std::string());
    return reply;
}

json turnSteps(const TurnShape &turn)
{
    json steps = json::array();
    // The session id goes first, so a client that sent none learns it before any other record.
    steps.push_back({{"event", "session_started"}, {"data", {{"session_id", turn.session}}}});
    if (!turn.interimText.empty())
        steps.push_back({{"event", "assistant_text"}, {"data", {{"text", turn.interimText}}}});
    if (turn.withTool) {
        // Borrows the fields of the first call from the kept form, so the streamed call has the
        // same name, id, input and result as the file.
        const KeptSteps call = keptSteps(turn);
        steps.push_back({{"event", "tool"},
                         {"data",
                          {{"tool", call.toolName},
                           {"status", "running"},
                           {"tool_use_id", call.toolUseId},
                           {"args", call.toolInput}}}});
        // The wait sits between "running" and "completed", which leaves the call visibly under way
        // until the release or the timeout of two minutes.
        if (turn.holdTool)
            steps.push_back({{"await_release", "tool"}, {"timeout_ms", 120000}});
        steps.push_back({{"event", "tool"},
                         {"data",
                          {{"tool", call.toolName},
                           {"status", "completed"},
                           {"tool_use_id", call.toolUseId},
                           {"elapsed", call.toolSeconds},
                           {"preview", call.toolResult}}}});
    }
    // Extra steps come after the tool call and before the wait for an injection, so a turn with
    // both plays its cards or deliveries first.
    for (const json &step : turn.extraSteps)
        steps.push_back(step);
    if (turn.holdForInjection)
        steps.push_back({{"hold_for_injection_ms", 5000}});
    for (const std::string &piece : turn.pieces) {
        if (turn.deltaDelayMs > 0)
            steps.push_back({{"delay_ms", turn.deltaDelayMs}});
        steps.push_back({{"event", "delta"}, {"data", {{"text", piece}}}});
    }
    // Leaving here drops the trailing steps along with the done record.
    if (!turn.sendDone)
        return steps;
    // The reply is sent as the shape holds it, not joined from the pieces, so a prompt word that
    // changes one has to change the other. The default pieces do add up to "Hello, world".
    json done = {{"reply", turn.reply},
                 {"session_id", turn.session},
                 {"usage",
                  {{"input_tokens", 12},
                   {"output_tokens", 4},
                   {"total_tokens", 16},
                   {"cost_usd", 0.002}}}};
    // The agent the request named; a turn of the default agent names none
    // (the engine's "main" is an agent of its own in the agent list).
    if (!turn.agent.empty())
        done["agent"] = turn.agent;
    if (turn.partial) {
        done["partial"] = true;
        done["failure_code"] = "iteration_limit";
    }
    for (const json &step : turn.trailingSteps)
        steps.push_back(step);
    steps.push_back({{"event", "done"}, {"data", done}});
    return steps;
}

// Turns and cancels draw numbers from the same counter, so their order can be read from them. The
// mutex is not recursive: a method here that called another one while holding it would deadlock.
long long LiveTurns::begin()
{
    std::lock_guard lock(m_mutex);
    return ++m_clock;
}

void LiveTurns::started(const std::string &session)
{
    std::lock_guard lock(m_mutex);
    // One entry for each turn, duplicates included: two turns of one session stand here twice.
    m_running.push_back(session);
}

void LiveTurns::finished(const std::string &session)
{
    std::lock_guard lock(m_mutex);
    // Removes a single entry, so a second turn of the same session still counts as running. A
    // session that isn't listed changes nothing.
    const auto found = std::find(m_running.begin(), m_running.end(), session);
    if (found != m_running.end())
        m_running.erase(found);
}

bool LiveTurns::isRunning(const std::string &session) const
{
    std::lock_guard lock(m_mutex);
    return session.empty()
            ? !m_running.empty()
            : std::find(m_running.cbegin(), m_running.cend(), session) != m_running.cend();
}

void LiveTurns::cancel(const std::string &session)
{
    std::lock_guard lock(m_mutex);
    // A cancel is stored even if no turn runs. It can't hit a later turn, whose begin() draws a
    // higher number.
    m_cancels.emplace_back(session, ++m_clock);
    // A bounded memory: only recent cancels matter to running turns.
    if (m_cancels.size() > 64)
        m_cancels.erase(m_cancels.begin());
}

bool LiveTurns::isCancelled(const std::string &session, long long since) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_cancels.cbegin(), m_cancels.cend(), [&](const auto &entry) {
        // A turn that began with 5 is ended by a cancel numbered 6. The next turn of the session
        // begins with 7 and is not touched by it, as 6 is not above 7. An empty session in the
        // entry matches every turn.
        return entry.second > since && (entry.first.empty() || entry.first == session);
    });
}

void LiveTurns::inject(Injection injection)
{
    std::lock_guard lock(m_mutex);
    m_injections.push_back(std::move(injection));
    // Each call adds one entry, so dropping one keeps the list at 64. The oldest goes first, and a
    // retract of it then answers unknown.
    if (m_injections.size() > 64)
        m_injections.erase(m_injections.begin());
}

std::vector<LiveTurns::Injection> LiveTurns::takeInjections(const std::string &session)
{
    std::lock_guard lock(m_mutex);
    std::vector<Injection> taken;
    // The same test picks the injections to copy and those to remove, so none is lost or handed
    // out twice. One without a session goes to whichever turn asks first.
    const auto mine = [&](const Injection &injection) {
        return injection.session.empty() || injection.session == session;
    };
    for (const Injection &injection : m_injections) {
        if (!mine(injection))
            continue;
        taken.push_back(injection);
        // Recorded under the same lock that removes the injection below, so a retract never finds
        // it in neither list. Past 256 ids the oldest is forgotten.
        m_committed.push_back(injection.messageId);
        if (m_committed.size() > 256)
            m_committed.pop_front();
    }
    m_injections.erase(std::remove_if(m_injections.begin(), m_injections.end(), mine),
                       m_injections.end());
    return taken;
}

void LiveTurns::forgetCommitted(const std::string &messageId)
{
    std::lock_guard lock(m_mutex);
    // From here on a retract of this id answers unknown instead of alreadyCommitted, unless an
    // injection with the same id is waiting.
    m_committed.erase(std::remove(m_committed.begin(), m_committed.end(), messageId),
                      m_committed.end());
}

LiveTurns::Retract LiveTurns::retract(const std::string &messageId)
{
    std::lock_guard lock(m_mutex);
    // Waiting injections are searched before the taken ones. Retracting the same id twice gives
    // retracted, then unknown, since a retracted id is not remembered.
    const auto pending = std::find_if(m_injections.begin(), m_injections.end(),
                                      [&](const Injection &i) { return i.messageId == messageId; });
    if (pending != m_injections.end()) {
        m_injections.erase(pending);
        return Retract::retracted;
    }
    if (std::find(m_committed.cbegin(), m_committed.cend(), messageId) != m_committed.cend())
        return Retract::alreadyCommitted;
    return Retract::unknown;
}

LiveTurns &liveTurns()
{
    // Created on the first call, which the language makes safe even when several threads arrive at
    // once.
    static LiveTurns turns;
    return turns;
}

bool LiveTurns::hasInjection(const std::string &session) const
{
    std::lock_guard lock(m_mutex);
    // Uses the same match as takeInjections but removes nothing. The lock is released on return,
    // so another turn may take an injection without a session before this one does; a later
    // takeInjections can come back empty.
    return std::any_of(m_injections.cbegin(), m_injections.cend(), [&](const Injection &i) {
        return i.session.empty() || i.session == session;
    });
}

} // namespace stub

#include "TurnScripts.h"

#include "LongTurnWord.h"
#include "SuggestionWords.h"
#include "TurnEventWords.h"

#include <algorithm>

namespace stub {

using json = nlohmann::json;

namespace {

void addBenchStreamSteps(TurnShape &turn)
{
    // The window benchmark's reply: 2,000 deltas of a few words, one a
    // millisecond, with no tool call in front.
    turn.withTool = false;
    turn.deltaDelayMs = 1;
    turn.pieces.clear();
    turn.reply.clear();
    for (int i = 0; i < 2000; ++i) {
        std::string piece = "word " + std::to_string(i) + (i % 40 == 39 ? ".\n\n" : " ");
        turn.reply += piece;
        turn.pieces.push_back(std::move(piece));
    }
}

void addSlowStreamSteps(TurnShape &turn)
{
    // A reply a person can watch grow: 30 pieces, 200 ms apart, after the
    // turn's tool call.
    turn.deltaDelayMs = 200;
    turn.pieces.clear();
    turn.reply.clear();
    for (int i = 1; i <= 30; ++i) {
        std::string piece = "Piece " + std::to_string(i)
                + (i % 10 == 0 ? " of the reply.\n\n" : " of the reply, ");
        turn.reply += piece;
        turn.pieces.push_back(std::move(piece));
    }
}

} // namespace

const std::vector<PromptWord> &promptWords()
{
    static const std::vector<PromptWord> words {
            {"[partial]", [](TurnShape &turn) { turn.partial = true; }},
            {"[hold]", [](TurnShape &turn) { turn.holdForInjection = true; }},
            {"[slow]", [](TurnShape &turn) { turn.deltaDelayMs = 100; }},
            {"[no-done]", [](TurnShape &turn) { turn.sendDone = false; }},
            {"[approval]", addApprovalSteps},
            {"[question]", addQuestionSteps},
            {"[question-other]", addQuestionWithOtherSteps},
            {"[cloud]", addCloudSteps},
            {"[suggest]", addSuggestionSteps},
            {"[long]", addLongTurnSteps},
            {"[bench-stream]", addBenchStreamSteps},
            {"[slow-stream]", addSlowStreamSteps},
    };
    return words;
}

TurnShape defaultTurnShape(const json &body, const std::string &newSessionId)
{
    TurnShape turn;
    if (body.contains("session_id") && body["session_id"].is_string()
        && !body["session_id"].get<std::string>().empty())
        turn.session = body["session_id"].get<std::string>();
    else
        turn.session = newSessionId;
    if (body.contains("agent") && body["agent"].is_string())
        turn.agent = body["agent"].get<std::string>();
    if (body.contains("text") && body["text"].is_string())
        turn.userText = body["text"].get<std::string>();
    for (const PromptWord &word : promptWords()) {
        if (turn.userText.find(word.word) != std::string::npos)
            word.apply(turn);
    }
    return turn;
}

KeptSteps keptSteps(const TurnShape &turn)
{
    KeptSteps kept;
    kept.interimText = turn.interimText;
    kept.withTool = turn.withTool;
    if (turn.withTool) {
        kept.toolName = "file_read";
        kept.toolUseId = "tu-1";
        kept.toolInput = "{\"path\":\"notes.md\"}";
        kept.toolResult = "# Notes";
        kept.toolSeconds = 0.1;
    }
    return kept;
}

json turnSteps(const TurnShape &turn)
{
    json steps = json::array();
    steps.push_back({{"event", "session_started"}, {"data", {{"session_id", turn.session}}}});
    if (!turn.interimText.empty())
        steps.push_back({{"event", "assistant_text"}, {"data", {{"text", turn.interimText}}}});
    if (turn.withTool) {
        const KeptSteps call = keptSteps(turn);
        steps.push_back({{"event", "tool"},
                         {"data",
                          {{"tool", call.toolName},
                           {"status", "running"},
                           {"tool_use_id", call.toolUseId},
                           {"args", call.toolInput}}}});
        steps.push_back({{"event", "tool"},
                         {"data",
                          {{"tool", call.toolName},
                           {"status", "completed"},
                           {"tool_use_id", call.toolUseId},
                           {"elapsed", call.toolSeconds},
                           {"preview", call.toolResult}}}});
    }
    for (const json &step : turn.extraSteps)
        steps.push_back(step);
    if (turn.holdForInjection)
        steps.push_back({{"hold_for_injection_ms", 5000}});
    for (const std::string &piece : turn.pieces) {
        if (turn.deltaDelayMs > 0)
            steps.push_back({{"delay_ms", turn.deltaDelayMs}});
        steps.push_back({{"event", "delta"}, {"data", {{"text", piece}}}});
    }
    if (!turn.sendDone)
        return steps;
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

long long LiveTurns::begin()
{
    std::lock_guard lock(m_mutex);
    return ++m_clock;
}

void LiveTurns::cancel(const std::string &session)
{
    std::lock_guard lock(m_mutex);
    m_cancels.emplace_back(session, ++m_clock);
    // A bounded memory: only recent cancels matter to running turns.
    if (m_cancels.size() > 64)
        m_cancels.erase(m_cancels.begin());
}

bool LiveTurns::isCancelled(const std::string &session, long long since) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_cancels.cbegin(), m_cancels.cend(), [&](const auto &entry) {
        return entry.second > since && (entry.first.empty() || entry.first == session);
    });
}

void LiveTurns::inject(Injection injection)
{
    std::lock_guard lock(m_mutex);
    m_injections.push_back(std::move(injection));
    if (m_injections.size() > 64)
        m_injections.erase(m_injections.begin());
}

std::vector<LiveTurns::Injection> LiveTurns::takeInjections(const std::string &session)
{
    std::lock_guard lock(m_mutex);
    std::vector<Injection> taken;
    const auto mine = [&](const Injection &injection) {
        return injection.session.empty() || injection.session == session;
    };
    for (const Injection &injection : m_injections) {
        if (mine(injection))
            taken.push_back(injection);
    }
    m_injections.erase(std::remove_if(m_injections.begin(), m_injections.end(), mine),
                       m_injections.end());
    return taken;
}

bool LiveTurns::hasInjection(const std::string &session) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_injections.cbegin(), m_injections.cend(), [&](const Injection &i) {
        return i.session.empty() || i.session == session;
    });
}

} // namespace stub

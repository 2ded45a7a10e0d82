/*
 * Mirrors a running turn into its session's file. begin or beginEdit stores the person's message
 * and learns where the turn starts in the file; step then gathers what the played steps say and
 * writes the state so far, and end writes the final state. All writes after the first message go
 * through keep, which skips one that would change nothing. A mutex guards the gathered state, and
 * after a failed write or the end nothing more is written.
 */
#include "TurnKeeping.h"

#include <iostream>

namespace stub {

using json = nlohmann::json;

namespace {

// Only what is known as the turn is taken; calls, interim text and the rest keep their defaults.
KeptSteps messageSteps(const TurnShape &shape, std::chrono::system_clock::time_point began)
{
    KeptSteps message;
    message.userBlocks = shape.userBlocks;
    message.cwd = shape.cwd;
    message.began = began;
    return message;
}

// What a write holds, to tell two writes apart.
std::string keptText(const KeptSteps &steps, const std::string &reply)
{
    // The start time is left out of the comparison, since keep sets the same one on every write of
    // a turn.
    json calls = json::array();
    for (const KeptCall &call : steps.calls)
        calls.push_back({call.toolUseId, call.result, call.isError, call.answered});
    json injections = json::array();
    for (const KeptSteps::Injection &injection : steps.injections)
        injections.push_back({injection.text, injection.afterGroups});
    return json {steps.interimText, steps.withTool, steps.toolFinished, calls,
                 injections,        steps.stopped,  steps.inProgress,   reply}
            .dump();
}

} // namespace

TurnKeeping::TurnKeeping(TurnShape shape, long long since)
    : m_shape(std::move(shape))
    , m_since(since)
{
}

std::shared_ptr<TurnKeeping> TurnKeeping::begin(const TurnShape &shape, KeepFailure *failure)
{
    const auto began = std::chrono::system_clock::now();
    long long since = -1;
    if (!recordAcceptedMessage(engineHome(), shape.agent, shape.session, shape.userText,
                               messageSteps(shape, began), &since, failure))
        return nullptr;
    // Plain new, because std::make_shared cannot reach the private constructor.
    return std::shared_ptr<TurnKeeping>(new TurnKeeping(shape, since));
}

std::shared_ptr<TurnKeeping> TurnKeeping::beginEdit(const TurnShape &shape, long long messageIndex,
                                                    KeepFailure *failure)
{
    const auto began = std::chrono::system_clock::now();
    long long since = -1;
    if (!recordEditedMessage(engineHome(), shape.agent, shape.session, messageIndex, shape.userText,
                             messageSteps(shape, began), &since, failure))
        return nullptr;
    return std::shared_ptr<TurnKeeping>(new TurnKeeping(shape, since));
}

std::optional<std::string> TurnKeeping::step(const json &step)
{
    std::lock_guard lock(m_mutex);
    if (m_ended || m_failed)
        return std::nullopt;
    const std::string event = step.value("event", std::string());
    // Steps that tell the client nothing, such as "await_answer" and "delay_ms", carry no "event"
    // and change nothing here.
    if (event.empty())
        return std::nullopt;
    const json data = step.value("data", json::object());
    const auto progress = [&] {
        KeptSteps steps = keptStepsSoFar(
                m_shape,
                TurnProgress {m_interimText, m_toolStarted, m_toolFinished, m_askedRequests});
        steps.injections = m_injections;
        return steps;
    };
    if (event == "delta") {
        m_reply += data.value("text", std::string());
        // The first words at once, then at most one write a gap: a reply
        // a person watches grow is kept as it grows.
        const auto now = std::chrono::steady_clock::now();
        // The zero time point means that no piece was written yet. With pieces at 0, 20 and 60 ms,
        // the first and third are written; the second is already in m_reply and goes out with the
        // third. A piece held back at the very end is covered by the write at "done" or in end.
        if (m_lastReplyWrite != std::chrono::steady_clock::time_point {}
            && now - m_lastReplyWrite < std::chrono::milliseconds(replyWriteGapMs))
            return std::nullopt;
        m_lastReplyWrite = now;
        return keep(progress(), m_reply);
    }
    if (event == "done") {
        // The whole turn, before the client has its end.
        KeptSteps whole = keptSteps(m_shape);
        whole.began = m_began;
        whole.injections = m_injections;
        return keep(whole, m_shape.reply);
    }
    if (event == "injected_committed") {
        // After the groups of calls said so far: the text said first with
        // the first call, then each call whose card was shown.
        const size_t said =
                (!m_interimText.empty() || m_toolStarted ? 1 : 0) + m_askedRequests.size();
        m_injections.push_back({data.value("text", std::string()), said});
    }
    if (event == "assistant_text")
        m_interimText = data.value("text", std::string());
    // Only the call "tu-1" sets these flags; calls such as "tu-cloud" pass without changing them.
    // A "completed" status also counts as started.
    if (event == "tool" && data.value("tool_use_id", std::string()) == "tu-1") {
        m_toolStarted = true;
        if (data.value("status", std::string()) == "completed")
            m_toolFinished = true;
    }
    if (event == "approval" || event == "question")
        m_askedRequests.push_back(data.value("request_id", std::string()));
    // Any other step may follow an answer the person gave meanwhile.
    return keep(progress(), m_reply);
}

void TurnKeeping::end(const json &played, bool stopped)
{
    std::lock_guard lock(m_mutex);
    if (m_ended || m_failed)
        return;
    // Set before the write, so a second call does nothing even if this one fails.
    m_ended = true;
    KeptSteps steps = keptSteps(m_shape, played, stopped);
    steps.began = m_began;
    steps.injections = m_injections;
    // A stopped turn keeps only the reply its played steps hold; one that ran to its end keeps the
    // scripted reply in full.
    const std::string reply = stopped ? playedReply(played) : m_shape.reply;
    if (const std::optional<std::string> failure = keep(steps, reply))
        std::cerr << "orlo-stub: the end of the turn in " << m_shape.session
                  << " is not kept: " << *failure << std::endl;
}

// Called with m_mutex held by step or end; it must not lock it again, as the mutex is not
// recursive.
std::optional<std::string> TurnKeeping::keep(const KeptSteps &steps, const std::string &reply)
{
    KeptSteps dated = steps;
    dated.began = m_began;
    const std::string text = keptText(dated, reply);
    if (text == m_keptText)
        return std::nullopt;
    KeepFailure failure;
    if (!recordTurnSince(engineHome(), m_shape.agent, m_shape.session, m_since, reply, dated,
                         &failure)) {
        // From here on step and end return early, so the file stays at the last state that could
        // be written.
        m_failed = true;
        return failure.reason;
    }
    // Remembered only after the write succeeded, so the text always stands for something that was
    // recorded.
    m_keptText = text;
    return std::nullopt;
}

} // namespace stub

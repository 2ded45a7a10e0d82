#pragma once

#include "SessionFiles.h"
#include "TurnScripts.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace stub {

// A default turn kept in its session's file as it goes, as the engine writes
// its log: the person's message as the turn is taken, then each step before
// the client is told of it (the interim text, the call as it starts and its
// result as it comes, each call that asks the person as its card is shown
// and its result once they answered, each message of the person's taken into
// the turn, the reply as far as it came), and at
// its end the whole turn, or what came of it when it was stopped. A kill at
// any point leaves what the person had seen of it.
// The reply's pieces are kept as they come, at most one write in
// replyWriteGapMs after the first: a long fast reply costs a few writes.
class TurnKeeping
{
public:
    static constexpr int replyWriteGapMs = 50;

    // Takes the turn: keeps the person's message of `shape` (the session,
    // agent, text, attachments and working folder it names). Null, with
    // `failure` filled, when it cannot be kept: the turn is then refused.
    static std::shared_ptr<TurnKeeping> begin(const TurnShape &shape, KeepFailure *failure);
    // The same for an edit: the session's messages from `messageIndex` on
    // give way to the edited message.
    static std::shared_ptr<TurnKeeping> beginEdit(const TurnShape &shape, long long messageIndex,
                                                  KeepFailure *failure);

    // A step of the turn about to be played (before the client has it). The
    // engine's reason when what came of the turn so far cannot be kept; the
    // turn then ends with it.
    std::optional<std::string> step(const nlohmann::json &step);
    // The turn is over: `played` the steps played, `stopped` when it was
    // stopped or its client went away before its end. Kept once; nothing
    // more after a step that could not be kept.
    void end(const nlohmann::json &played, bool stopped);

    const std::string &session() const { return m_shape.session; }

private:
    TurnKeeping(TurnShape shape, long long since);
    // Writes what came so far when it differs from what was last kept.
    std::optional<std::string> keep(const KeptSteps &steps, const std::string &reply);

    std::mutex m_mutex;
    const TurnShape m_shape;
    // Where the turn's own messages begin in the session's file.
    const long long m_since;
    const std::chrono::system_clock::time_point m_began = std::chrono::system_clock::now();
    // What the steps played so far hold.
    std::string m_interimText;
    bool m_toolStarted = false;
    bool m_toolFinished = false;
    std::vector<std::string> m_askedRequests;
    // The person's messages taken into the turn, where they came.
    std::vector<KeptSteps::Injection> m_injections;
    std::string m_reply;
    std::chrono::steady_clock::time_point m_lastReplyWrite {};
    // What was last written, to skip a write that would change nothing.
    std::string m_keptText;
    bool m_ended = false;
    bool m_failed = false;
};

} // namespace stub

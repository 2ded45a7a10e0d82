#pragma once

#include "SessionFiles.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace stub {

// The stand-in's default reply to POST /message (when no test queued a
// script): shaped like a real turn.
//
//   session_started  {"session_id"}      the body's "session_id" when it has
//                                        one, else a new "stub-session-<n>"
//   assistant_text   {"text"}            interim text
//   tool             running, completed  one call of "file_read" ("tu-1")
//   delta ...                            the reply in pieces
//   done             {"reply","session_id","agent","usage"}
//
// and the user's text and the reply appended to that session's file. Words
// in the prompt change the turn; each word is one entry of a table, so more
// are added in one place (promptWords() in TurnScripts.cpp):
//
//   [partial]   the done is partial: "partial" true, "failure_code"
//               "iteration_limit"
//   [hold]      before the deltas the turn waits (at most 5 s) until an
//               inject-only message for the turn arrives or the turn is
//               cancelled
//   [slow]      a 100 ms pause before each delta
//   [no-done]   the stream ends without a done record
//   [long]      a 30 s wait before the deltas, ended by a cancel
//               (LongTurnWord.h)
//   [bench-stream]  2,000 deltas, one a millisecond, and no tool call (the
//               window benchmark's streaming workload)
//   [bench-stream-md]  2,000 deltas of markdown (code, tables, lists),
//               5 ms apart, and no tool call (typing while a reply streams)
//   [slow-stream]  30 deltas, 200 ms apart (a reply to watch grow)
//   [tool-held] the first call runs until /control/turns/release names
//               "tool" (at most 2 minutes): a call a test sees under way
//   [suggest]   after the reply, a "suggestion_ready" global event for the
//               turn's session (SuggestionWords.h)
//
// While a default turn runs, an inject-only POST /message for its session
// (or without a session id) makes the turn's stream send
// "injected_committed" {"message_id": its "client_message_id", "text"} (one
// while no such turn runs is taken in by none); and
// POST /cancel for its session (or without one) ends the turn with an
// "error" record "context canceled".
// A call of the turn that waits for the person: kept with what they chose.
struct AnsweredCall
{
    enum Kind { approval, question };
    Kind kind = approval;
    std::string requestId;
    std::string name;
    std::string toolUseId;
    nlohmann::json input = nlohmann::json::object();
};

struct TurnShape
{
    std::string session;
    std::string agent;
    std::string userText;
    std::string reply = "Hello, world";
    std::vector<std::string> pieces {"Hello", ", ", "wor", "ld"};
    std::string interimText = "Let me check that.";
    bool withTool = true;
    // The first call's result waits for /control/turns/release of "tool".
    bool holdTool = false;
    bool partial = false;
    bool holdForInjection = false;
    int deltaDelayMs = 0;
    bool sendDone = true;
    // Steps played right before the deltas (a word may add its own events).
    nlohmann::json extraSteps = nlohmann::json::array();
    // Steps played after the reply, right before the done record (a client
    // may hang up as soon as it has the done).
    nlohmann::json trailingSteps = nlohmann::json::array();
    // The calls among extraSteps that wait for an answer, in order.
    std::vector<AnsweredCall> answeredCalls;
    // The attachments and working folder the message carried, and the
    // project a message that begins a conversation files it under.
    nlohmann::json userBlocks = nlohmann::json::array();
    std::string cwd;
    std::string projectId;
};

// One prompt word and what it does to the turn.
struct PromptWord
{
    const char *word;
    std::function<void(TurnShape &)> apply;
};
const std::vector<PromptWord> &promptWords();

// The shape of the default turn for a /message body, with `newSessionId`
// used when the body names no session.
TurnShape defaultTurnShape(const nlohmann::json &body, const std::string &newSessionId);
// The steps of a shape, in the step language of /control/turns/script plus
// {"hold_for_injection_ms": N} and {"await_release": name, "timeout_ms": N}
// (the turn goes on once /control/turns/release names it). {"publish": name, "data": {...}} appends
// one event to the global event stream at that point of the turn.
nlohmann::json turnSteps(const TurnShape &shape);
// What of a shape's steps the engine keeps in the session's file: of a
// whole turn everything; of a stopped one (`played` holds the steps that
// were played, `stopped` set) what was played, the reply as far as it came.
KeptSteps keptSteps(const TurnShape &shape);
KeptSteps keptSteps(const TurnShape &shape, const nlohmann::json &played, bool stopped);
// The reply text of the played steps (their deltas).
std::string playedReply(const nlohmann::json &played);

// How far a turn under way came: the interim text it said, whether its
// first call started and finished, the requests whose cards it showed.
struct TurnProgress
{
    std::string interimText;
    bool toolStarted = false;
    bool toolFinished = false;
    std::vector<std::string> askedRequests;
};
// What of a turn under way the engine keeps: the interim text, the first
// call once it started (its result once it came), and each call whose card
// was shown (with what the person answered, or, while the card waits, the
// call alone). The reply, as far as it came, is the caller's.
KeptSteps keptStepsSoFar(const TurnShape &shape, const TurnProgress &progress);

// Cancels and injections of the default turns that run now.
class LiveTurns
{
public:
    struct Injection
    {
        std::string session; // empty: any turn
        std::string messageId;
        std::string text;
    };

    // A turn of `session` begins; the returned number tells its cancels apart.
    long long begin();
    // A default turn of `session` runs from `started` to `finished`: only a
    // running turn takes messages sent into it.
    void started(const std::string &session);
    void finished(const std::string &session);
    // Whether a default turn of `session` runs (any, for an empty one).
    bool isRunning(const std::string &session) const;
    void cancel(const std::string &session);
    bool isCancelled(const std::string &session, long long since) const;
    void inject(Injection injection);
    // The injections for `session`, removed and counted as taken in (a
    // retract of one is too late from then on).
    std::vector<Injection> takeInjections(const std::string &session);
    bool hasInjection(const std::string &session) const;
    // A taken injection the turn could not keep after all.
    void forgetCommitted(const std::string &messageId);
    // POST /inject/retract: an injection no turn has taken yet is taken back
    // (no turn takes it then); one a turn took in is too late.
    enum class Retract { retracted, alreadyCommitted, unknown };
    Retract retract(const std::string &messageId);

private:
    mutable std::mutex m_mutex;
    long long m_clock = 0;
    // session ("" for all) -> the clock value of its last cancel.
    std::vector<std::pair<std::string, long long>> m_cancels;
    std::vector<Injection> m_injections;
    // The ids of the injections turns took in, the newest 256.
    std::deque<std::string> m_committed;
    // The sessions of the default turns that run, once a turn.
    std::vector<std::string> m_running;
};

// The turns of this stand-in: one for the process, which the turn routes and
// the retract route share.
LiveTurns &liveTurns();

} // namespace stub

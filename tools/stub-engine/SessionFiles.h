#pragma once

// Session files in the engine's own on-disk format, so that a conversation
// held with the stand-in can be read back the way the application reads the
// real engine's history:
//   <engine home>/sessions/<id>.json                 sessions without an agent
//   <engine home>/agents/<agent>/sessions/<id>.json  an agent's sessions
// Each file is {"id", "title", "messages", "message_meta", "created_at",
// "updated_at"}; a user message's content is a string, a reply's content an
// array of text blocks, and every message has a "timestamp" in message_meta.

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace stub {

// The engine home the stand-in writes to: $ORLO_STUB_ENGINE_HOME when set,
// else $HOME/.morvane of the stub's process (the real engine's home), so a
// test with a private HOME reads them where the application looks.
std::filesystem::path engineHome();

// One more tool call a turn made after its first: an approved or denied
// call, a question with the person's answer, or one still waiting for the
// person (the call without a result yet, as the engine writes it before it
// asks).
struct KeptCall
{
    std::string name;
    std::string toolUseId;
    nlohmann::json input = nlohmann::json::object();
    std::string result;
    bool isError = false;
    bool answered = true;
};

// What a turn did that the engine keeps in the session's file: the
// attachments sent with the user's text, the text the agent said first, one
// tool call with its result, the calls after it, and whether the turn was
// stopped (or its client went away) before it ended.
struct KeptSteps
{
    // The image and file_ref blocks the message carried, as sent.
    nlohmann::json userBlocks = nlohmann::json::array();
    std::string interimText;
    bool withTool = false;
    // The call's result came (a call under way has none yet).
    bool toolFinished = true;
    std::string toolName;
    std::string toolUseId;
    // The call's input, a JSON object's text.
    std::string toolInput;
    std::string toolResult;
    double toolSeconds = 0;
    std::vector<KeptCall> calls;
    // The person's messages the engine took into the turn while it ran, each
    // after this many of the turn's groups of calls (the first call with the
    // text said before it, then each later call): kept as user messages
    // there, before the reply.
    struct Injection
    {
        std::string text;
        size_t afterGroups = 0;
    };
    std::vector<Injection> injections;
    // A stopped turn keeps the reply as far as it came, then the engine's
    // "[cancelled before response]" as a reply of its own.
    bool stopped = false;
    // A turn still under way: the reply as far as it came (none before its
    // first words), and no end.
    bool inProgress = false;
    // When the turn was taken: its steps are dated from it (unset: now).
    std::optional<std::chrono::system_clock::time_point> began;
    // The working folder the message named.
    std::string cwd;
    // The name the engine gives a new conversation; empty: the start of the
    // user's text.
    std::string title;
};

// Why a turn could not be kept, in the engine's words.
struct KeepFailure
{
    enum Kind {
        // The session's file is there but does not read as a session; it is
        // left as it is.
        unreadable,
        // The file could not be written (a folder that cannot be written, a
        // full disk).
        unwritable,
        // The session has no file, or no longer the messages the write
        // follows on from.
        missing,
        // An id or agent that is not one plain file name, an index past the
        // session's messages.
        invalid,
    };
    Kind kind = unwritable;
    std::string reason;
};

// The reply a stopped turn ends with.
inline constexpr const char *kCancelledBeforeResponse = "[cancelled before response]";
// The mark of a message taken into a running turn, as the engine keeps it.
inline constexpr const char *kInjectedMessagePrefix = "[New message from user]\n";

// Appends one exchange (the user's text, the kept steps and the reply) to the
// session's file, creating it on first use with a title taken from the
// user's text. An empty agent means the default folder. Returns false,
// writing nothing, when the id or agent is not one plain file name, the
// file is there but does not read, or it cannot be written; `failure` says
// which and why.
bool recordTurn(const std::filesystem::path &engineHome, const std::string &agent,
                const std::string &sessionId, const std::string &userText,
                const std::string &replyText, const KeptSteps &steps = {},
                KeepFailure *failure = nullptr);

// The engine keeps a turn as it goes, as it writes its log: the user's
// message as it accepts the turn, then what followed it, step by step.
// recordAcceptedMessage appends the message (with the attachments, working
// folder and title of `steps`) and gives in `since` where the turn's own
// messages begin (right after it); recordEditedMessage does the same for an
// edit, in place of the session's messages from `messageIndex` on.
// recordTurnSince keeps what followed the message so far, in place of what
// an earlier call kept of the same turn (the messages from `since` on). All
// return false, writing nothing, as recordTurn does; recordTurnSince also
// when the session has no file or fewer messages than `since`,
// recordEditedMessage when it has no file or `messageIndex` is past its
// messages.
bool recordAcceptedMessage(const std::filesystem::path &engineHome, const std::string &agent,
                           const std::string &sessionId, const std::string &userText,
                           const KeptSteps &steps, long long *since,
                           KeepFailure *failure = nullptr);
bool recordEditedMessage(const std::filesystem::path &engineHome, const std::string &agent,
                         const std::string &sessionId, long long messageIndex,
                         const std::string &userText, const KeptSteps &steps, long long *since,
                         KeepFailure *failure = nullptr);
bool recordTurnSince(const std::filesystem::path &engineHome, const std::string &agent,
                     const std::string &sessionId, long long since, const std::string &replyText,
                     const KeptSteps &steps, KeepFailure *failure = nullptr);

// What the session list shows of each session file this stand-in wrote under
// the engine home (files others put there are not read for it): its "id",
// "title", "created_at", "updated_at", "msg_count" and, for an agent's
// session, "agent".
std::vector<nlohmann::json> sessionFileSummaries(const std::filesystem::path &engineHome);

// The summary of a session file this stand-in wrote (see above), by id;
// null when there is none.
nlohmann::json sessionFileSummary(const std::filesystem::path &engineHome,
                                  const std::string &sessionId);

// The whole session file this stand-in wrote, by id: its title and
// messages; null when there is none or it cannot be read.
nlohmann::json sessionFileContent(const std::filesystem::path &engineHome,
                                  const std::string &sessionId);

// A rename reaches the session's file too, as the engine keeps its title
// there; false when the stand-in wrote no file of that id.
bool setSessionFileTitle(const std::filesystem::path &engineHome, const std::string &sessionId,
                         const std::string &title);

// Removes a session file this stand-in wrote and its entry in the list;
// false when it had none of that id.
bool removeSessionFile(const std::filesystem::path &engineHome, const std::string &sessionId);

// "/control/sessions" with "turns": [{"user": ..., "reply": ...}] records those
// turns for the session's "id" and "agent" (and keeps its "title"). Bodies
// without "turns" are left alone.
void recordControlSession(const nlohmann::json &body);

// "/control/sessions/append" with "id", optional "agent" and "messages":
// [{"role": ..., "content": ...}] appends those stored messages to the
// session's existing file, as a run started elsewhere would. False, writing
// nothing, when the file is missing or unreadable or the body is malformed.
bool appendControlMessages(const nlohmann::json &body);

} // namespace stub

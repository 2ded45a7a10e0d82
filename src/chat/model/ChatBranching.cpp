// Branching a conversation at one of the assistant's answers: a new session
// the engine forks from the stored one, opened and listed.

#include "chat/model/ChatBranching.h"

#include "chat/model/DaemonChatViewModel.h"
#include "engine/client/DaemonClient.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "platform/Error.h"

#include <QPointer>

namespace vantor {

ChatBranching::BranchUnavailableError::BranchUnavailableError()
    //: A new conversation cannot start from the message chosen.
    : Error(qtTrId("This conversation cannot be branched at that message"))
{
}

ChatBranching::ChatBranching(DaemonChatViewModel &model)
    : m_model(model)
{
}

ChatBranching::~ChatBranching() = default;

// Reads the message's number within the session on screen out of its id. None means the message
// has no place in the stored session, and both callers then refuse to branch.
std::optional<qint64> ChatBranching::branchPosition(const QString &messageID) const
{
    return TranscriptHelpers::numberedSuffix(messageID, m_model.currentSessionID());
}

bool ChatBranching::canBranchConversation(const QString &messageID) const
{
    const auto found = std::find_if(m_model.messages().cbegin(), m_model.messages().cend(),
                                    [&](const Message &m) { return m.id == messageID; });
    if (found == m_model.messages().cend())
        return false;
    // Only the assistant's own text qualifies: a message written by the person or one carrying a
    // tool block is refused.
    if (found->author.id == u"local" || found->toolBlock)
        return false;
    if (!branchPosition(messageID))
        return false;
    // The answer must end the transcript or be followed by the user.
    const auto next = found + 1;
    // With the person, answer A, answer B, the person, A is refused because B follows it, while B
    // is accepted.
    return next == m_model.messages().cend() || next->author.id == u"local";
}

QCoro::Task<ChatBranching::AnswerOutcome>
ChatBranching::branchConversation(QString messageID, OptionalString targetAgent)
{
    // A refusal reaches the caller only through the outcome; the model's error stays as it was,
    // unlike after a failed request.
    const auto unavailable = [] {
        return AnswerOutcome {std::make_exception_ptr(BranchUnavailableError())};
    };
    if (!m_model.supportsConversationContextActions() || !m_model.currentSessionID())
        co_return unavailable();
    // Copied before the request, as the agent is below: the person may switch conversation while
    // the coroutine waits, and the fork must still concern this one.
    const QString sessionID = *m_model.currentSessionID();
    if (!canBranchConversation(messageID))
        co_return unavailable();
    const std::optional<qint64> position = branchPosition(messageID);
    if (!position)
        co_return unavailable();
    const OptionalString agent = m_model.activeAgentName();
    // This object can be destroyed during any wait, so each use of m_model after one comes behind
    // a check of this pointer.
    QPointer<ChatBranching> self(this);
    const DaemonClient client = m_model.client();
    std::optional<ForkSessionReply> reply;
    try {
        // The engine is sent the position after the chosen answer: an answer numbered 3 sends 4.
        const qint64 messageIndex = *position + 1;
        QCoro::Task<ForkSessionReply> request =
                client.forkSession(sessionID, messageIndex, agent, targetAgent);
        reply = co_await std::move(request);
    } catch (const DaemonClientError &error) {
        // A validation error is worded from its code and text; any other client error brings its
        // own description.
        if (self)
            m_model.setError(error.errorCase() == DaemonClientError::Case::validation
                                     ? TranscriptHelpers::conversationErrorMessage(error.code(),
                                                                                   error.text())
                                     : error.errorDescription());
        co_return AnswerOutcome {std::current_exception()};
    } catch (const std::exception &error) {
        if (self)
            m_model.setFailure(error);
        co_return AnswerOutcome {std::current_exception()};
    }
    // The engine made the branch: it counts as made even when the screen
    // cannot open it any more.
    if (!self)
        co_return AnswerOutcome {};
    OptionalString openAgent = targetAgent ? targetAgent : agent;
    // A given target wins over the current agent even when it is empty, and an empty name opens
    // the default scope. So an empty target with agent "x" on screen opens the branch under the
    // default agent, not "x".
    if (openAgent && openAgent->isEmpty())
        openAgent.reset();
    const SessionScope scope =
            openAgent ? SessionScope::named(*openAgent) : SessionScope::defaultScope();
    const OptionalString noSearch;
    const OptionalString title = reply->title;
    QCoro::Task<> opening =
            m_model.sessionWindows()->resumeSession(reply->sessionId, scope, noSearch, title);
    co_await std::move(opening);
    if (!self)
        co_return AnswerOutcome {};
    // Nothing of this object is used after this wait, so no further check follows.
    co_await m_model.sidebarSessions()->reloadSidebarSessions();
    co_return AnswerOutcome {};
}

} // namespace vantor

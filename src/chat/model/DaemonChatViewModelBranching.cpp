// Branching a conversation at one of the assistant's answers (searching the
// stored conversations is ChatSessionSearch).

#include "chat/model/DaemonChatViewModel.h"

#include "engine/client/DaemonClient.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "platform/Error.h"

#include <QPointer>

namespace vantor {

// Gives no value when numberedSuffix finds no number in the id for the session on screen; both
// callers then refuse the branch.
std::optional<qint64> DaemonChatViewModel::branchPosition(const QString &messageID) const
{
    return numberedSuffix(messageID, m_currentSessionID);
}

bool DaemonChatViewModel::canBranchConversation(const QString &messageID) const
{
    const auto found = std::find_if(m_messages.cbegin(), m_messages.cend(),
                                    [&](const Message &m) { return m.id == messageID; });
    if (found == m_messages.cend())
        return false;
    // Rules out the user's own messages and tool blocks before the id is looked at, so only an
    // answer of the assistant can be a branch point.
    if (found->author.id == u"local" || found->toolBlock)
        return false;
    if (!branchPosition(messageID))
        return false;
    // The answer must end the transcript or be followed by the user.
    const auto next = found + 1;
    return next == m_messages.cend() || next->author.id == u"local";
}

QCoro::Task<DaemonChatViewModel::AnswerOutcome>
DaemonChatViewModel::branchConversation(QString messageID, OptionalString targetAgent)
{
    // Refusals come back as an outcome holding the exception instead of being thrown, so callers
    // read every early exit the same way.
    const auto unavailable = [] {
        return AnswerOutcome {std::make_exception_ptr(BranchUnavailableError())};
    };
    if (!m_supportsConversationContextActions || !m_currentSessionID)
        co_return unavailable();
    const QString sessionID = *m_currentSessionID;
    if (!canBranchConversation(messageID))
        co_return unavailable();
    const std::optional<qint64> position = branchPosition(messageID);
    if (!position)
        co_return unavailable();
    const OptionalString agent = activeAgentName();
    // The view model can be destroyed while the coroutine is suspended. What the request needs is
    // therefore copied into locals first, and self is checked after a wait before members are used
    // again.
    QPointer<DaemonChatViewModel> self(this);
    const DaemonClient client = *m_client;
    std::optional<ForkSessionReply> reply;
    try {
        // The index sent is one past the answer's own number: an answer numbered 4 is sent as 5.
        const qint64 messageIndex = *position + 1;
        QCoro::Task<ForkSessionReply> request =
                client.forkSession(sessionID, messageIndex, agent, targetAgent);
        reply = co_await std::move(request);
    } catch (const DaemonClientError &error) {
        if (self)
            setError(error.errorCase() == DaemonClientError::Case::validation
                             ? conversationErrorMessage(error.code(), error.text())
                             : error.errorDescription());
        co_return AnswerOutcome {std::current_exception()};
    } catch (const std::exception &error) {
        if (self)
            setFailure(error);
        co_return AnswerOutcome {std::current_exception()};
    }
    // The engine made the branch: it counts as made even when the screen
    // cannot open it any more.
    if (!self)
        co_return AnswerOutcome {};
    // A given targetAgent wins even when it is an empty string. With targetAgent "" and active
    // agent "a", openAgent becomes "", is reset, and the branch opens in the default scope, not in
    // that of "a".
    OptionalString openAgent = targetAgent ? targetAgent : agent;
    if (openAgent && openAgent->isEmpty())
        openAgent.reset();
    const SessionScope scope =
            openAgent ? SessionScope::named(*openAgent) : SessionScope::defaultScope();
    const OptionalString noSearch;
    const OptionalString title = reply->title;
    QCoro::Task<> opening =
            m_sessionWindows->resumeSession(reply->sessionId, scope, noSearch, title);
    co_await std::move(opening);
    if (!self)
        co_return AnswerOutcome {};
    // Runs after the branch is open and self is checked again, because the wait above may have
    // outlived the view model.
    co_await m_sidebarSessions->reloadSidebarSessions();
    co_return AnswerOutcome {};
}

} // namespace vantor

// Searching the text of stored conversations under the sidebar's filters,
// and branching a conversation at one of the assistant's answers.

#include "chat/model/DaemonChatViewModel.h"

#include "engine/client/DaemonClient.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "platform/Error.h"

#include <QPointer>

namespace vantor {

namespace {

// Spaces and tabs only: a line break typed into the field is part of the query.
QString trimmedQuery(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    // For a tab, a space, "a b" and a trailing space, start stops at 2 and end at 5, which leaves
    // "a b". In blank input start reaches end, the second loop does not run and the result is
    // empty.
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

// Sends one request and publishes its hits only if no later request has started meanwhile. A
// failed request is logged and leaves results unset, which ends as an empty list with the busy
// flag cleared.
QCoro::Task<> DaemonChatViewModel::searchSessions()
{
    const QString query = trimmedQuery(m_searchQuery);
    if (query.isEmpty()) {
        setSearchResults({});
        co_return;
    }
    // If search 4 is still waiting when search 5 starts, it finds the counter at 5 on its return
    // and leaves without touching the results or the busy flag.
    const qint64 generation = ++m_searchGeneration;
    setIsSearching(true);
    const OptionalString folder = activeSidebarProjectFilterID();
    // The model can be destroyed during the co_await, so self is tested before any member is read
    // again.
    QPointer<DaemonChatViewModel> self(this);
    const DaemonClient client = *m_client;
    std::optional<QList<SearchResult>> results;
    try {
        if (sidebarAgentFilter()) {
            // A filter with an empty id means the default agent and is sent without a name; having
            // no filter at all takes the other branch, which searches without an agent.
            const OptionalString agent = sidebarAgentFilter()->id.isEmpty()
                    ? OptionalString()
                    : OptionalString(sidebarAgentFilter()->name);
            results = co_await client.searchSessionsInProject(agent, folder, query);
        } else {
            results = co_await client.searchAllSessionsInProject(folder, query);
        }
    } catch (const std::exception &error) {
        qInfo("[DaemonChatViewModel] session search failed: %s", error.what());
    }
    // A newer search owns the results and the busy flag.
    if (!self || m_searchGeneration != generation)
        co_return;
    if (!results) {
        setSearchResults({});
        setIsSearching(false);
        co_return;
    }
    StringSet inProgress;
    // The status filter is not part of the request. It is applied to the answer, as it stands at
    // this moment, and the rows in progress are gathered only when it needs them.
    if (sidebarStatusFilter() != SidebarSessionStatusFilter::all) {
        for (const DaemonSession &session : sidebarSessionPager().sessions) {
            if (session.inProgress.value_or(false))
                inProgress.insert(session.id);
        }
    }
    QList<SearchResult> kept;
    for (const SearchResult &result : SearchResult::firstOfEachSession(*results)) {
        if (searchResultPassesStatusFilter(result, inProgress))
            kept.append(result);
    }
    setSearchResults(kept);
    setIsSearching(false);
}

// Puts a session into one of three groups, with attention ranked above progress: a running session
// that awaits approval appears under needsAttention and not under inProgress, and completed is
// whatever remains.
bool DaemonChatViewModel::searchResultPassesStatusFilter(
        const SearchResult &result, const StringSet &inProgressSessionIDs) const
{
    if (sidebarStatusFilter() == SidebarSessionStatusFilter::all)
        return true;
    const QString id = result.sessionId;
    const QString real = m_sessionIdentityRegistry->resolvedID(id);
    // A set may hold the id from the hit or the one it resolves to, so both are tried.
    const auto either = [&](const auto &collection) {
        return collection.contains(id) || collection.contains(real);
    };
    const bool needsAttention = either(m_completedUnreadSessionIDs) || either(m_partialSessionIDs)
            || either(m_awaitingApprovalRowIDs);
    const bool inProgress = either(m_runningSessionIDs) || inProgressSessionIDs.contains(id);
    switch (sidebarStatusFilter()) {
    case SidebarSessionStatusFilter::needsAttention:
        return needsAttention;
    case SidebarSessionStatusFilter::inProgress:
        return inProgress && !needsAttention;
    case SidebarSessionStatusFilter::completed:
        return !inProgress && !needsAttention;
    case SidebarSessionStatusFilter::all:
        break;
    }
    return true;
}

// An empty result means that the message has no position in the current session, and
// canBranchConversation then refuses it.
std::optional<qint64> DaemonChatViewModel::branchPosition(const QString &messageID) const
{
    return numberedSuffix(messageID, m_currentSessionID);
}

// Accepts only a message found in the transcript that is neither the user's own nor a tool block
// and that has a position.
bool DaemonChatViewModel::canBranchConversation(const QString &messageID) const
{
    const auto found = std::find_if(m_messages.cbegin(), m_messages.cend(),
                                    [&](const Message &m) { return m.id == messageID; });
    if (found == m_messages.cend())
        return false;
    if (found->author.id == u"local" || found->toolBlock)
        return false;
    if (!branchPosition(messageID))
        return false;
    // The answer must end the transcript or be followed by the user.
    const auto next = found + 1;
    return next == m_messages.cend() || next->author.id == u"local";
}

// Refusals and request failures come back as an exception inside AnswerOutcome. A refusal sends
// nothing and sets no chat error, whereas a failed request also shows its error while the model
// still exists.
QCoro::Task<DaemonChatViewModel::AnswerOutcome>
DaemonChatViewModel::branchConversation(QString messageID, OptionalString targetAgent)
{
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
    QPointer<DaemonChatViewModel> self(this);
    const DaemonClient client = *m_client;
    std::optional<ForkSessionReply> reply;
    try {
        // The request takes one more than the answer's position: position 7 is sent as 8.
        const qint64 messageIndex = *position + 1;
        QCoro::Task<ForkSessionReply> request =
                client.forkSession(sessionID, messageIndex, agent, targetAgent);
        reply = co_await std::move(request);
    } catch (const DaemonClientError &error) {
        if (self)
            setError(error.errorCase() == DaemonClientError::Case::validation
                             ? conversationErrorMessage(error.code(), error.text())
                             : error.errorDescription());
        // std::current_exception() yields the error only while its handler is running, so the
        // outcome is built here, even when the model is gone.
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
    // A present but empty targetAgent still overrides the active agent and leads to the default
    // scope; only an absent one falls back to the active agent.
    OptionalString openAgent = targetAgent ? targetAgent : agent;
    if (openAgent && openAgent->isEmpty())
        openAgent.reset();
    const SessionScope scope =
            openAgent ? SessionScope::named(*openAgent) : SessionScope::defaultScope();
    const OptionalString noSearch;
    const OptionalString title = reply->title;
    QCoro::Task<> opening = resumeSession(reply->sessionId, scope, noSearch, title);
    co_await std::move(opening);
    // Opening the branch suspends again, so the model is checked once more before the sidebar
    // reload uses it.
    if (!self)
        co_return AnswerOutcome {};
    co_await reloadSidebarSessions();
    co_return AnswerOutcome {};
}

} // namespace vantor

// Searching the text of stored conversations under the sidebar's filters,
// and the matches of a search text in the conversation it opened.

#include "chat/model/ChatSessionSearch.h"

#include "chat/model/DaemonChatViewModel.h"
#include "engine/client/DaemonClient.h"
#include "engine/history/SessionIdentityRegistry.h"

#include <QPointer>

namespace vantor {

namespace {

// Spaces and tabs only: a line break typed into the field is part of the query.
QString trimmedQuery(const QString &text)
{
    // Moves both ends inward until each meets a character to keep; a text of blanks alone ends
    // with the two equal and gives an empty string.
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

ChatSessionSearch::ChatSessionSearch(DaemonChatViewModel &model)
    : m_model(model)
{
}

ChatSessionSearch::~ChatSessionSearch() = default;

void ChatSessionSearch::setSearchResults(SearchResultList results)
{
    m_searchResults = std::move(results);
    Q_EMIT searchResultsChanged();
}

// Takes the query and the filters, asks the engine, then reduces the answer to the rows the status
// filter admits. The list is replaced only at the end, so earlier results stay available while the
// request runs.
QCoro::Task<> ChatSessionSearch::searchSessions()
{
    const QString query = trimmedQuery(m_searchQuery);
    if (query.isEmpty()) {
        setSearchResults({});
        co_return;
    }
    // Each search takes the next number and compares it after the wait. If search 2 starts while
    // search 1 runs, the first finds 2 instead of its own 1 and leaves without touching the
    // results.
    const qint64 generation = ++m_searchGeneration;
    setIsSearching(true);
    const OptionalString folder = m_model.sidebarSessions()->activeSidebarProjectFilterID();
    QPointer<ChatSessionSearch> self(this);
    const DaemonClient client = m_model.client();
    // Stays without a value when the request throws, which sets a failure apart from an answer
    // with no matches.
    std::optional<QList<SearchResult>> results;
    try {
        // A filter on an agent with an empty id still searches one agent, sent without a name; no
        // filter at all searches across all agents.
        if (m_model.sidebarSessions()->sidebarAgentFilter()) {
            const OptionalString agent =
                    m_model.sidebarSessions()->sidebarAgentFilter()->id.isEmpty()
                    ? OptionalString()
                    : OptionalString(m_model.sidebarSessions()->sidebarAgentFilter()->name);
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
    // Gathered only when a status filter is set, because otherwise the check below lets each
    // result pass without reading it.
    QSet<QString> inProgress;
    if (m_model.sidebarSessions()->sidebarStatusFilter() != SidebarSessionStatusFilter::all) {
        for (const DaemonSession &session :
             m_model.sidebarSessions()->sidebarSessionPager().sessions) {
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

// Sorts a result by state gathered elsewhere in the model: unread and partial marks, waiting
// approvals and running sessions.
bool ChatSessionSearch::searchResultPassesStatusFilter(
        const SearchResult &result, const QSet<QString> &inProgressSessionIDs) const
{
    if (m_model.sidebarSessions()->sidebarStatusFilter() == SidebarSessionStatusFilter::all)
        return true;
    const QString id = result.sessionId;
    // A session may be listed under the id in the result or under the one it resolves to, so the
    // helper accepts a match on either.
    const QString real = m_model.sessionIdentityRegistry()->resolvedID(id);
    const auto either = [&](const auto &collection) {
        return collection.contains(id) || collection.contains(real);
    };
    const bool needsAttention = either(m_model.sessionResultMarks()->completedUnreadSessionIDs())
            || either(m_model.sessionResultMarks()->partialSessionIDs())
            || either(m_model.engineEvents()->awaitingApprovalRowIDs());
    const bool inProgress =
            either(m_model.runningSessionIDs()) || inProgressSessionIDs.contains(id);
    // Attention comes before progress, which keeps the three groups apart: a running session that
    // waits for an approval appears under needsAttention and not under inProgress.
    switch (m_model.sidebarSessions()->sidebarStatusFilter()) {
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

void ChatSessionSearch::stepSearchMatch(int step)
{
    const qsizetype count = m_searchMatchIDs.size();
    if (count == 0)
        return;
    // The remainder of a negative number is negative in C++, hence the added count and the second
    // remainder. With 3 matches, a step of -1 from index 0 gives -1, then 2, the last match; a
    // step of 1 from index 2 gives 0.
    const qint64 index = (((m_searchMatchIndex + step) % count) + count) % count;
    setSearchMatchIndex(index);
    m_model.requestScroll(m_searchMatchIDs.at(index));
}

// Compares in lower case on both sides, so case does not matter, while the active query keeps the
// text as typed. Matches follow the order of the messages, one for each message however often the
// text occurs in it.
void ChatSessionSearch::applyPendingSearch(const QString &text, const QList<Message> &messages)
{
    const QString needle = text.toLower();
    QStringList matches;
    for (const Message &message : messages) {
        if (message.content.toLower().contains(needle))
            matches.append(message.id);
    }
    // The index goes back to 0 along with the new list, since an old position could lie beyond its
    // end.
    setSearchMatchIDs(matches);
    setActiveSearchQuery(text);
    setSearchMatchIndex(0);
    if (!matches.isEmpty())
        m_model.requestScroll(matches.first());
}

} // namespace vantor

#pragma once

#include "chat/model/ChatModelTypes.h"
#include "chat/model/ObservedProperty.h"
#include "core/Message.h"
#include "engine/records/DaemonSession.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

namespace vantor {

class DaemonChatViewModel;

// The search of stored conversations, one per chat session model, which owns
// it: the text typed into the sidebar's search field, the results the engine
// found under the sidebar's filters (the newest search wins; one result per
// session, passed through the status filter), and, in the conversation a
// result opened, the messages that contain the text and the one shown.
//
// Who calls it: the sidebar's search and the chat screen, through the
// model's sessionSearch() (the search, its results, the match stepping);
// the views follow its properties here; the model's open of a session hands it the
// opened transcript. It reads the engine client, the sidebar's filters and
// list and the result marks from the model, and asks the model to scroll.
class ChatSessionSearch : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(QStringList searchMatchIDs READ searchMatchIDs NOTIFY searchMatchIDsChanged)
    Q_PROPERTY(qint64 searchMatchIndex READ searchMatchIndex NOTIFY searchMatchIndexChanged)

public:
    using OptionalString = std::optional<QString>;
    using SearchResultList = QList<SearchResult>;

    explicit ChatSessionSearch(DaemonChatViewModel &model);
    ~ChatSessionSearch() override;

    VD_OBSERVED(ChatSessionSearch, QString, searchQuery, SearchQuery);

public:
    // Announced on every assignment.
    const SearchResultList &searchResults() const { return m_searchResults; }
    void setSearchResults(SearchResultList results);

    VD_OBSERVED(ChatSessionSearch, bool, isSearching, IsSearching) = false;
    // The matches in the conversation on screen, the one shown, and the text
    // they are of.
    VD_OBSERVED(ChatSessionSearch, QStringList, searchMatchIDs, SearchMatchIDs);
    VD_OBSERVED(ChatSessionSearch, qint64, searchMatchIndex, SearchMatchIndex) = 0;
    VD_OBSERVED(ChatSessionSearch, OptionalString, activeSearchQuery, ActiveSearchQuery);

public:
    // Searches for the query trimmed of spaces and tabs; an empty one clears
    // the results. A failure leaves no results; only the newest search
    // stores its answer.
    QCoro::Task<> searchSessions();
    // The result passes the sidebar's status filter (the listed sessions
    // with work in progress are named by the caller).
    bool searchResultPassesStatusFilter(const SearchResult &result,
                                        const QSet<QString> &inProgressSessionIDs) const;
    // Lists the messages containing `text` (any case) and scrolls to the first.
    void applyPendingSearch(const QString &text, const QList<Message> &messages);
    // Shows the next (or previous) match, round the end.
    void stepSearchMatch(int step);

Q_SIGNALS:
    void searchQueryChanged();
    void searchResultsChanged();
    void isSearchingChanged();
    void searchMatchIDsChanged();
    void searchMatchIndexChanged();
    void activeSearchQueryChanged();

private:
    DaemonChatViewModel &m_model;
    SearchResultList m_searchResults;
    qint64 m_searchGeneration = 0;
};

} // namespace vantor

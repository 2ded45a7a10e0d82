/*
 * Loads a project's sessions page by page and keeps the list, total, loading flag and error in
 * step. load() and loadMore() set the visible state at once, then hand over to runLoad(), which
 * awaits the client and writes the answer back only if the model still exists and its generation
 * is unchanged. Changes go through setters that emit their signals, and removeSession() and
 * replaceSession() correct the list between loads.
 */
#include "app/projects/ProjectSessionListModel.h"

#include "platform/Error.h"

#include <QSet>

#include <algorithm>

namespace vantor::app {

ProjectSessionListModel::ProjectSessionListModel(std::shared_ptr<ProjectSessionListing> client,
                                                 QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
{
}

QCoro::Task<> ProjectSessionListModel::load(QString projectID)
{
    // Raised first, so an answer still on its way for an earlier load or further page fails the
    // check in runLoad().
    const qint64 generation = ++m_generation;
    // Another project clears the old rows at once; a refresh of the same project keeps them on
    // show until the answer comes.
    if (m_loadedProjectID != projectID) {
        setSessions({});
        setTotalCount(std::nullopt);
        setHasMore(false);
    }
    m_loadedProjectID = projectID;
    setLoadError(std::nullopt);
    setLoading(true);
    return runLoad(this, m_client, generation, {pageSize, 0, std::move(projectID)}, false);
}

QCoro::Task<> ProjectSessionListModel::loadMore()
{
    // Not a coroutine itself, so it returns one that ends at once when there is nothing to do.
    if (!m_hasMore || m_isLoading || !m_loadedProjectID)
        return []() -> QCoro::Task<> { co_return; }();
    setLoading(true);
    setLoadError(std::nullopt);
    // The generation stays as it is, so a later load() makes this page stale. With 98 sessions
    // listed and 2 unreadable, the next offset is 100.
    return runLoad(this, m_client, m_generation,
                   {pageSize, qint64(m_sessions.size()) + m_unreadable, *m_loadedProjectID}, true);
}

QCoro::Task<> ProjectSessionListModel::runLoad(QPointer<ProjectSessionListModel> self,
                                               std::shared_ptr<ProjectSessionListing> client,
                                               qint64 generation, ProjectSessionPageRequest request,
                                               bool appending)
{
    // The outcome is kept in locals because the model may be gone after the await and must be
    // checked before either result is applied.
    std::optional<SessionPage> page;
    std::exception_ptr failure;
    try {
        if (!client)
            throw Error(u"No session list"_qs);
        QCoro::Task<SessionPage> listing = client->listSessionsPage(std::move(request));
        page = co_await listing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || self->m_generation != generation)
        co_return;
    if (page) {
        // Received entries that are missing from the parsed list: 100 received and 98 parsed give
        // 2. A first page replaces the count, a further page adds to it.
        const qint64 unreadable =
                std::max<qint64>(0, page->receivedCount() - page->sessions.size());
        self->m_unreadable = appending ? self->m_unreadable + unreadable : unreadable;
        if (appending) {
            QSet<QString> listed;
            for (const DaemonSession &session : std::as_const(self->m_sessions))
                listed.insert(session.id);
            QList<DaemonSession> sessions = self->m_sessions;
            for (const DaemonSession &session : std::as_const(page->sessions)) {
                // A session that shifted into this page's range is listed once.
                if (!listed.contains(session.id)) {
                    listed.insert(session.id);
                    sessions.append(session);
                }
            }
            self->setSessions(std::move(sessions));
        } else {
            self->setSessions(page->sessions);
        }
        self->setTotalCount(page->total);
        self->setHasMore(page->hasMore);
    } else {
        // The sessions and the offset stay as they were, so a failed further page can be asked for
        // again.
        self->setLoadError(describeError(failure));
    }
    if (self->m_isLoading)
        self->setLoading(false);
}

void ProjectSessionListModel::removeSession(const QString &sessionID)
{
    const auto it = std::find_if(m_sessions.cbegin(), m_sessions.cend(),
                                 [&](const DaemonSession &s) { return s.id == sessionID; });
    if (it == m_sessions.cend())
        return;
    QList<DaemonSession> sessions = m_sessions;
    sessions.removeAt(it - m_sessions.cbegin());
    setSessions(std::move(sessions));
    if (m_totalCount) {
        // With a total of 250 and 100 listed, removing one leaves 249 against 99, so more remain;
        // with 100 of 100 it leaves 99 against 99, so none do. The stored total never drops below
        // 0.
        const qint64 lowered = *m_totalCount - 1;
        setTotalCount(std::max<qint64>(lowered, 0));
        setHasMore(lowered > qint64(m_sessions.size()));
    }
}

void ProjectSessionListModel::replaceSession(const DaemonSession &session)
{
    // An id that is not listed changes nothing; a match keeps its place.
    for (qsizetype i = 0; i < m_sessions.size(); ++i) {
        if (m_sessions[i].id == session.id) {
            QList<DaemonSession> sessions = m_sessions;
            sessions[i] = session;
            setSessions(std::move(sessions));
            return;
        }
    }
}

void ProjectSessionListModel::setSessions(QList<DaemonSession> value)
{
    // Sessions have no equality of their own: only "empty stays empty" is quiet.
    if (value.isEmpty() && m_sessions.isEmpty())
        return;
    m_sessions = std::move(value);
    Q_EMIT sessionsChanged();
}

void ProjectSessionListModel::setTotalCount(std::optional<qint64> value)
{
    if (value == m_totalCount)
        return;
    m_totalCount = value;
    Q_EMIT totalCountChanged();
}

void ProjectSessionListModel::setLoading(bool value)
{
    if (value == m_isLoading)
        return;
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

void ProjectSessionListModel::setHasMore(bool value)
{
    if (value == m_hasMore)
        return;
    m_hasMore = value;
    Q_EMIT hasMoreChanged();
}

void ProjectSessionListModel::setLoadError(std::optional<QString> value)
{
    if (value == m_loadError)
        return;
    m_loadError = std::move(value);
    Q_EMIT loadErrorChanged();
}

} // namespace vantor::app

#pragma once

#include "engine/client/ProjectSessionListing.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace vantor::app {

// The sessions of one project, a page of 100 at a time: the first page when a
// project is shown or refreshed, further pages on demand, and corrections when
// one session leaves the project or changes. Every load bumps a generation;
// an answer of an older one changes nothing, not even `isLoading`. The
// detail pane makes its rows and its count of the sessions and the total; the
// view reads only the load's state here. Main thread only; its loads hold it
// weakly.
class ProjectSessionListModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the project detail pane")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(QString loadError READ loadErrorText NOTIFY loadErrorChanged)

public:
    static constexpr qint64 pageSize = 100;

    explicit ProjectSessionListModel(std::shared_ptr<ProjectSessionListing> client,
                                     QObject *parent = nullptr);

    const QList<DaemonSession> &sessions() const { return m_sessions; }
    // The project's session count as last reported, none before a page.
    const std::optional<qint64> &totalCount() const { return m_totalCount; }
    bool isLoading() const { return m_isLoading; }
    bool hasMore() const { return m_hasMore; }
    const std::optional<QString> &loadError() const { return m_loadError; }
    const std::optional<QString> &loadedProjectID() const { return m_loadedProjectID; }
    qint64 generation() const { return m_generation; }

    // The first page of the project; never throws.
    QCoro::Task<> load(QString projectID);
    // The next page, or nothing unless more are known and none is loading.
    QCoro::Task<> loadMore();
    void removeSession(const QString &sessionID);
    void replaceSession(const DaemonSession &session);

    Q_INVOKABLE void startLoad(const QString &projectID) { load(projectID); }
    Q_INVOKABLE void startLoadMore() { loadMore(); }

    QString loadErrorText() const { return m_loadError.value_or(QString()); }

Q_SIGNALS:
    void sessionsChanged();
    void totalCountChanged();
    void isLoadingChanged();
    void hasMoreChanged();
    void loadErrorChanged();

private:
    static QCoro::Task<> runLoad(QPointer<ProjectSessionListModel> self,
                                 std::shared_ptr<ProjectSessionListing> client, qint64 generation,
                                 ProjectSessionPageRequest request, bool appending);

    void setSessions(QList<DaemonSession> value);
    void setTotalCount(std::optional<qint64> value);
    void setLoading(bool value);
    void setHasMore(bool value);
    void setLoadError(std::optional<QString> value);

    std::shared_ptr<ProjectSessionListing> m_client;
    QList<DaemonSession> m_sessions;
    std::optional<qint64> m_totalCount;
    bool m_isLoading = false;
    bool m_hasMore = false;
    std::optional<QString> m_loadError;
    std::optional<QString> m_loadedProjectID;
    qint64 m_generation = 0;
    // Sessions the engine sent that could not be read: the next page's
    // offset counts them with those listed.
    qint64 m_unreadable = 0;
};

} // namespace vantor::app

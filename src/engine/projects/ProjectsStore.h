#pragma once

#include "engine/client/DaemonClient.h"
#include "engine/client/ProjectCatalogListing.h"
#include "engine/records/DaemonStatus.h"
#include "engine/records/ProjectRecords.h"
#include "platform/AsyncGate.h"
#include "platform/Clock.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace vantor {

// The state of the project catalogue.
class ProjectsCatalogPhase
{
public:
    enum class Kind { failed, idle, loading, loaded };

    static ProjectsCatalogPhase idle() { return ProjectsCatalogPhase(Kind::idle); }
    static ProjectsCatalogPhase loading() { return ProjectsCatalogPhase(Kind::loading); }
    static ProjectsCatalogPhase loaded() { return ProjectsCatalogPhase(Kind::loaded); }
    // The last load failed with this (localized) message.
    static ProjectsCatalogPhase failed(QString message)
    {
        ProjectsCatalogPhase phase(Kind::failed);
        phase.m_message = std::move(message);
        return phase;
    }

    Kind kind() const { return m_kind; }
    // With failed: the error's text.
    const QString &message() const { return m_message; }
    bool operator==(const ProjectsCatalogPhase &) const = default;

private:
    explicit ProjectsCatalogPhase(Kind kind)
        : m_kind(kind)
    {
    }
    Kind m_kind = Kind::idle;
    QString m_message;
};

// The one catalogue of the engine's projects every screen shares. The engine
// supervisor hands it every status it reads (applyDaemonStatus): that alone
// decides whether projects are supported, resets the catalogue when the engine
// restarted, and is the only clock of the automatic retries after a failed
// load (5, 15 and 30 s after the first three failures in a row, none after a
// fourth). One load runs at a time; a reset bumps the generation, so a load
// that finishes later changes nothing. Lives on the main thread.
class ProjectsStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isSupported READ isSupported NOTIFY isSupportedChanged)

public:
    // The engine lists this token when it keeps projects.
    static constexpr QStringView capability = u"project_entity_v1";

    // `lister` reads the catalogue (the client when none is given); `clock`
    // tells the time of the retry schedule (the system clock when none).
    explicit ProjectsStore(DaemonClient client, std::shared_ptr<ProjectCatalogListing> lister = {},
                           platform::Clock *clock = nullptr, QObject *parent = nullptr);
    ~ProjectsStore() override;

    // The application's store: an engine client of the engine's port that
    // also lists, the system clock. Made on first use, on the main thread.
    static ProjectsStore &shared();

    bool isSupported() const { return m_isSupported; }
    const QList<ProjectEntity> &projects() const { return m_projects; }
    const ProjectsCatalogPhase &catalogPhase() const { return m_phase; }
    const std::optional<QString> &lastError() const { return m_lastError; }
    // The failure behind lastError, while it is set (a screen presents it
    // by its class); null when there is none.
    std::exception_ptr lastFailure() const { return m_lastError ? m_lastFailure : nullptr; }
    qint64 catalogGeneration() const { return m_generation; }
    qint64 consecutiveLoadFailures() const { return m_failures; }
    const std::optional<QDateTime> &nextAutomaticRetryAt() const { return m_nextRetryAt; }

    // Takes one engine status; never waits. A load it wants runs on its own.
    void applyDaemonStatus(const DaemonStatus &status);
    // Loads the catalogue, or waits for the load already running. Never throws.
    QCoro::Task<> refresh();

    // The first project with this id; works whether or not projects are supported.
    std::optional<ProjectEntity> project(const QString &id) const;
    // Nothing for an empty id or one the list does not hold.
    std::optional<QString> projectName(const QString &id) const;

    // The engine's create, update and delete routes. On success the list
    // follows and lastError clears; on failure lastError holds the error's
    // text and the list stays. Never throw.
    QCoro::Task<std::optional<ProjectEntity>>
    createProject(QString name, std::optional<QString> description = {},
                  std::optional<QString> color = {}, std::optional<QString> instructions = {});
    // An empty patch sends nothing and answers the stored project.
    QCoro::Task<std::optional<ProjectEntity>> updateProject(QString id, ProjectUpdatePatch patch);
    QCoro::Task<bool> deleteProject(QString id);

    // Inserts or replaces one project: an incoming session count of 0 keeps
    // the stored count; the record goes in front of the first project that is
    // not newer than it.
    void upsert(const ProjectEntity &project);

Q_SIGNALS:
    void isSupportedChanged();
    void projectsChanged();
    void catalogPhaseChanged();
    void lastErrorChanged();

private:
    struct RefreshRun
    {
        platform::AsyncGate finished;
        bool cancelled = false;
    };

    bool observeDaemonStatus(const DaemonStatus &status);
    void resetCatalog(bool clearProjects);
    QCoro::Task<> refreshIfNeeded();
    QCoro::Task<> loadCatalog(qint64 generation, std::shared_ptr<RefreshRun> run);
    // A create, update or delete landed while a load of the current
    // generation runs: that load may answer the list from before the change,
    // so it is dropped and the catalogue loaded again.
    void restartRunningLoad();
    static QList<ProjectEntity> uniqueProjects(const QList<ProjectEntity> &projects);

    void setSupported(bool value);
    void setProjects(QList<ProjectEntity> value);
    void setPhase(ProjectsCatalogPhase value);
    void setLastError(std::optional<QString> value);
    void setLastFailure(const std::exception_ptr &failure);

    bool m_isSupported = false;
    QList<ProjectEntity> m_projects;
    ProjectsCatalogPhase m_phase = ProjectsCatalogPhase::idle();
    std::optional<QString> m_lastError;
    std::exception_ptr m_lastFailure;

    std::shared_ptr<DaemonClient> m_client;
    std::shared_ptr<ProjectCatalogListing> m_catalog;
    platform::Clock *m_clock;
    std::shared_ptr<RefreshRun> m_refreshTask;
    qint64 m_generation = 0;
    qint64 m_failures = 0;
    std::optional<QDateTime> m_nextRetryAt;
    bool m_hasObservedDaemonStatus = false;
    std::optional<QString> m_lastDaemonVersion;
    std::optional<double> m_lastDaemonUptime;
};

} // namespace vantor

/*
 * Keeps the project list in step with the daemon: status reports turn support on or off, loads
 * replace the list, and create, update and delete patch it with the outcome of their requests.
 * Concurrent refreshes share one run and wait on its gate. Each load remembers the generation it
 * began in, and a reset or restart raises that number, so a late answer cannot overwrite newer
 * state. The store may be destroyed during an await, so coroutines that touch it afterwards hold a
 * QPointer to it and their own reference to the client or lister.
 */
#include "engine/projects/ProjectsStore.h"

#include "engine/client/EngineEndpoint.h"
#include "platform/Error.h"

#include <QPointer>
#include <QSet>

#include <cmath>
#include <exception>

namespace vantor {

namespace {

// Seconds until the automatic retry after the first, second and third failed
// load in a row; none after a fourth.
constexpr qint64 retryDelaySeconds[] = {5, 15, 30};

} // namespace

// Without a lister the client itself lists the projects. m_catalog is initialised from m_client,
// so m_client has to be declared before it in the class.
ProjectsStore::ProjectsStore(DaemonClient client, std::shared_ptr<ProjectCatalogListing> lister,
                             platform::Clock *clock, QObject *parent)
    : QObject(parent)
    , m_client(std::make_shared<DaemonClient>(std::move(client)))
    , m_catalog(lister ? std::move(lister) : m_client)
    , m_clock(clock ? clock : &platform::Clock::system())
{
}

ProjectsStore::~ProjectsStore()
{
    // Callers of refresh() may still be waiting on the gate; opening it lets them finish, and the
    // flag makes the load drop its answer.
    if (m_refreshTask) {
        m_refreshTask->cancelled = true;
        m_refreshTask->finished.open();
    }
}

ProjectsStore &ProjectsStore::shared()
{
    // Allocated and not deleted, so the destructor does not run while other statics are torn down
    // at exit.
    static ProjectsStore *store = new ProjectsStore(DaemonClient(engine::enginePort()));
    return *store;
}

void ProjectsStore::applyDaemonStatus(const DaemonStatus &status)
{
    const bool supported = status.hasCapability(capability);
    const bool restarted = observeDaemonStatus(status);
    // Has to be worked out before setSupported overwrites the old value.
    const bool changed = m_isSupported != supported;
    setSupported(supported);
    if (supported) {
        // A load begun before the change is dropped, but the known projects stay visible until the
        // new list arrives.
        if (changed || restarted)
            resetCatalog(false);
        // Queued, so the load starts after this call and the listeners of its signals have
        // returned. A due retry also depends on this call: m_nextRetryAt is a time to compare
        // with, not a running timer.
        QMetaObject::invokeMethod(
                this, [this] { refreshIfNeeded(); }, Qt::QueuedConnection);
        return;
    }
    // Once the store is empty and idle, repeated reports without support change nothing and do not
    // raise the generation.
    if (changed || restarted || !m_projects.isEmpty()
        || m_phase.kind() != ProjectsCatalogPhase::Kind::idle)
        resetCatalog(true);
}

// Tells a restarted daemon by a changed version or an uptime that went backwards, such as 120
// followed by 3. The first report just sets the baseline, and equal uptimes are no restart.
bool ProjectsStore::observeDaemonStatus(const DaemonStatus &status)
{
    bool restarted = false;
    if (!m_hasObservedDaemonStatus) {
        m_hasObservedDaemonStatus = true;
    } else if (status.version != m_lastDaemonVersion) {
        restarted = true;
    } else {
        // A NaN on either side compares false: no restart.
        const double last = m_lastDaemonUptime.value_or(status.uptime);
        restarted = last > status.uptime;
    }
    m_lastDaemonVersion = status.version;
    m_lastDaemonUptime = status.uptime;
    return restarted;
}

void ProjectsStore::resetCatalog(bool clearProjects)
{
    // Raised before the gate opens: a refresh() caller that resumes then sees a different
    // generation and leaves the slot alone.
    ++m_generation;
    if (m_refreshTask) {
        m_refreshTask->cancelled = true;
        m_refreshTask->finished.open();
        m_refreshTask.reset();
    }
    // Forgetting the failures makes the next failed load wait 5 seconds again, as the first in a
    // row.
    m_failures = 0;
    m_nextRetryAt.reset();
    if (clearProjects && !m_projects.isEmpty())
        setProjects({});
    setPhase(ProjectsCatalogPhase::idle());
}

// Starts a load when the catalog is idle or a retry is due. After a fourth failure in a row no
// retry time is set, so the catalog stays failed until refresh() is called directly or a reset
// makes it idle.
QCoro::Task<> ProjectsStore::refreshIfNeeded()
{
    if (!m_isSupported)
        co_return;
    switch (m_phase.kind()) {
    case ProjectsCatalogPhase::Kind::idle:
        co_await refresh();
        co_return;
    case ProjectsCatalogPhase::Kind::loading:
    case ProjectsCatalogPhase::Kind::loaded:
        co_return;
    case ProjectsCatalogPhase::Kind::failed:
        if (m_nextRetryAt && m_clock->now() >= *m_nextRetryAt)
            co_await refresh();
        co_return;
    }
}

QCoro::Task<> ProjectsStore::refresh()
{
    if (!m_isSupported)
        co_return;
    // The local copy keeps the run and its gate alive while waiting, even if the slot is emptied
    // or refilled meanwhile.
    if (const std::shared_ptr<RefreshRun> running = m_refreshTask) {
        co_await running->finished;
        co_return;
    }
    QPointer<ProjectsStore> self(this);
    const qint64 generation = m_generation;
    setPhase(ProjectsCatalogPhase::loading());
    const auto run = std::make_shared<RefreshRun>();
    m_refreshTask = run;
    // Runs on its own: the slot keeps it for the callers that come later.
    loadCatalog(generation, run);
    co_await run->finished;
    // The slot is cleared only for its own run: after a reset or restart it may be empty or hold a
    // newer load.
    if (self && self->m_generation == generation && self->m_refreshTask == run)
        self->m_refreshTask.reset();
}

QCoro::Task<> ProjectsStore::loadCatalog(qint64 generation, std::shared_ptr<RefreshRun> run)
{
    // The opener opens the gate on every way out, since callers of refresh() wait for it. Its
    // pointer refers to the gate but shares ownership of the whole run, which therefore lives long
    // enough.
    QPointer<ProjectsStore> self(this);
    const platform::AsyncGateOpener opener {
            std::shared_ptr<platform::AsyncGate>(run, &run->finished)};
    const std::shared_ptr<ProjectCatalogListing> lister = m_catalog;
    std::optional<QList<ProjectEntity>> listed;
    std::exception_ptr failure;
    // Nothing awaits this coroutine's task, so an exception has to be caught here to reach
    // lastError and the failed phase.
    try {
        QCoro::Task<QList<ProjectEntity>> listing = lister->listProjects();
        listed = co_await listing;
    } catch (...) {
        failure = std::current_exception();
    }
    // The store is tested first because the later conditions read from it. A dropped load changes
    // neither the list nor the failure count.
    if (!self || run->cancelled || self->m_generation != generation || !self->m_isSupported)
        co_return;
    if (listed) {
        QList<ProjectEntity> unique = uniqueProjects(*listed);
        if (unique != self->m_projects)
            self->setProjects(std::move(unique));
        self->m_failures = 0;
        self->m_nextRetryAt.reset();
        self->setLastError(std::nullopt);
        // The phase changes last, so its listeners find the new list and the cleared error in
        // place.
        self->setPhase(ProjectsCatalogPhase::loaded());
        co_return;
    }
    ++self->m_failures;
    // The count already includes this failure: the second one reads index 1, 15 seconds, and the
    // fourth exceeds the three entries and gets no retry time.
    if (self->m_failures > qint64(std::size(retryDelaySeconds)))
        self->m_nextRetryAt.reset();
    else
        self->m_nextRetryAt = self->m_clock->now().addSecs(retryDelaySeconds[self->m_failures - 1]);
    const QString message = describeError(failure);
    self->setLastFailure(failure);
    self->setPhase(ProjectsCatalogPhase::failed(message));
}

// A load already under way may have read the list before the change just made, and its answer
// would undo that change here. It is dropped and a new one started; with no load running, the
// local patch is enough.
void ProjectsStore::restartRunningLoad()
{
    if (!m_refreshTask)
        return;
    ++m_generation;
    m_refreshTask->cancelled = true;
    m_refreshTask->finished.open();
    m_refreshTask.reset();
    refresh();
}

// The first record of an id wins and the order is kept: ids a, b, a give a, b.
QList<ProjectEntity> ProjectsStore::uniqueProjects(const QList<ProjectEntity> &projects)
{
    QSet<QString> seen;
    QList<ProjectEntity> out;
    out.reserve(projects.size());
    for (const ProjectEntity &project : projects) {
        if (seen.contains(project.id))
            continue;
        seen.insert(project.id);
        out.append(project);
    }
    return out;
}

// Returns a copy, so the result stays valid when the list is replaced.
std::optional<ProjectEntity> ProjectsStore::project(const QString &id) const
{
    for (const ProjectEntity &project : m_projects) {
        if (project.id == id)
            return project;
    }
    return std::nullopt;
}

std::optional<QString> ProjectsStore::projectName(const QString &id) const
{
    if (id.isEmpty())
        return std::nullopt;
    if (const auto found = project(id))
        return found->name;
    return std::nullopt;
}

// The texts are taken by value, so the coroutine owns them while the request is running.
QCoro::Task<std::optional<ProjectEntity>>
ProjectsStore::createProject(QString name, std::optional<QString> description,
                             std::optional<QString> color, std::optional<QString> instructions)
{
    QPointer<ProjectsStore> self(this);
    const std::shared_ptr<DaemonClient> client = m_client;
    std::optional<ProjectEntity> created;
    std::exception_ptr failure;
    try {
        QCoro::Task<ProjectEntity> creating =
                client->createProject(name, description, color, instructions);
        created = co_await creating;
    } catch (...) {
        failure = std::current_exception();
    }
    // The project exists in the daemon even though the store is gone, so the caller still gets it.
    if (!self)
        co_return created;
    if (!created) {
        self->setLastFailure(failure);
        co_return std::nullopt;
    }
    self->upsert(*created);
    self->setLastError(std::nullopt);
    self->restartRunningLoad();
    co_return created;
}

QCoro::Task<std::optional<ProjectEntity>> ProjectsStore::updateProject(QString id,
                                                                       ProjectUpdatePatch patch)
{
    // Nothing to change: no request is sent, and the caller gets the record held here, or none for
    // an unknown id.
    if (patch.isEmpty())
        co_return project(id);
    QPointer<ProjectsStore> self(this);
    const std::shared_ptr<DaemonClient> client = m_client;
    std::optional<ProjectEntity> updated;
    std::exception_ptr failure;
    try {
        QCoro::Task<ProjectEntity> updating = client->updateProject(id, patch);
        updated = co_await updating;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return std::nullopt;
    if (!updated) {
        self->setLastFailure(failure);
        co_return std::nullopt;
    }
    self->upsert(*updated);
    self->setLastError(std::nullopt);
    self->restartRunningLoad();
    // Gives the stored record rather than the daemon's answer, because upsert may have kept an
    // earlier session count.
    co_return self->project(id);
}

QCoro::Task<bool> ProjectsStore::deleteProject(QString id)
{
    QPointer<ProjectsStore> self(this);
    const std::shared_ptr<DaemonClient> client = m_client;
    // The request returns no value, so this flag is what tells success from an exception.
    bool deleted = false;
    std::exception_ptr failure;
    try {
        QCoro::Task<> deleting = client->deleteProject(id);
        co_await deleting;
        deleted = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return deleted;
    if (!deleted) {
        self->setLastFailure(failure);
        co_return false;
    }
    QList<ProjectEntity> remaining = self->m_projects;
    remaining.removeIf([&](const ProjectEntity &project) { return project.id == id; });
    // The project may not be listed, for example after a load that finished during the request;
    // then there is no change to announce.
    if (remaining.size() != self->m_projects.size())
        self->setProjects(std::move(remaining));
    self->setLastError(std::nullopt);
    self->restartRunningLoad();
    co_return true;
}

// Puts a record into the list by its update time, replacing the one with the same id. The list is
// expected to run from newest to oldest.
void ProjectsStore::upsert(const ProjectEntity &incoming)
{
    ProjectEntity record = incoming;
    // A count of 0 is not taken over when a record is already stored: with 7 stored and 0
    // incoming, 7 stays.
    if (const auto stored = project(incoming.id); stored && incoming.sessionCount == 0)
        record.sessionCount = stored->sessionCount;
    QList<ProjectEntity> next = m_projects;
    next.removeIf([&](const ProjectEntity &project) { return project.id == record.id; });
    // Appends unless an entry of the same age or older is found. With times 9, 5, 2 and a record
    // of 5, the index is 1, ahead of the equal one.
    qsizetype index = next.size();
    for (qsizetype i = 0; i < next.size(); ++i) {
        if (next.at(i).updatedAt <= record.updatedAt) {
            index = i;
            break;
        }
    }
    next.insert(index, record);
    setProjects(std::move(next));
}

void ProjectsStore::setSupported(bool value)
{
    if (m_isSupported == value)
        return;
    m_isSupported = value;
    Q_EMIT isSupportedChanged();
}

void ProjectsStore::setProjects(QList<ProjectEntity> value)
{
    // Equal lists stop here, so a reload that brings nothing new does not make listeners rebuild.
    if (m_projects == value)
        return;
    m_projects = std::move(value);
    Q_EMIT projectsChanged();
}

void ProjectsStore::setPhase(ProjectsCatalogPhase value)
{
    if (m_phase == value)
        return;
    m_phase = std::move(value);
    Q_EMIT catalogPhaseChanged();
}

void ProjectsStore::setLastError(std::optional<QString> value)
{
    // Cleared before the comparison, so the old exception is released even when the text does not
    // change.
    m_lastFailure = nullptr;
    if (m_lastError == value)
        return;
    m_lastError = std::move(value);
    Q_EMIT lastErrorChanged();
}

void ProjectsStore::setLastFailure(const std::exception_ptr &failure)
{
    const QString text = describeError(failure);
    // The same text again causes no signal, but the newer exception still replaces the older one.
    if (m_lastError == text) {
        m_lastFailure = failure;
        return;
    }
    // Text and exception are both set before the signal, so listeners see a matching pair.
    m_lastError = text;
    m_lastFailure = failure;
    Q_EMIT lastErrorChanged();
}

} // namespace vantor

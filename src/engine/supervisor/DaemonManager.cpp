#include "engine/supervisor/DaemonManager.h"

#include "core/AutomatedRun.h"
#include "core/WindowProbe.h"
#include "engine/client/DaemonLocalPresence.h"
#include "engine/client/EngineEndpoint.h"
#include "engine/client/EngineListener.h"
#include "engine/client/SkillRecommendationProtocol.h"
#include "engine/projects/ProjectsStore.h"
#include "engine/supervisor/BinaryLocator.h"
#include "engine/supervisor/DaemonPaths.h"
#include "engine/supervisor/MemoryEngineRepair.h"
#include "platform/AsyncGate.h"
#include "platform/Log.h"
#include "platform/ProcessScan.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <coroutine>
#include <exception>

VANTOR_DEFINE_LOG(lcSupervisor, "engine-supervisor")

namespace vantor {

namespace {

DaemonManager *s_current = nullptr;

platform::LogLine logLine(const QString &message)
{
    return platform::LogLine(QStringLiteral("engine-supervisor"), message);
}

// Thrown into a supervisor's coroutines once it is destroyed: it unwinds
// each of them to its outermost frame, which ends without touching the
// supervisor. Not a std::exception, so that no "catch every error" on the
// way swallows it.
struct SupervisorGone
{
};

// Resumes the awaiting coroutine from the event loop of `context`'s thread.
// When the context is gone by then, the coroutine is unwound with
// SupervisorGone: code after an engine request never runs on a destroyed
// supervisor, and its frames are not left waiting for ever. The supervisor's
// destruction (its lifetime token) unwinds a coroutine still waiting for its
// turn at once: the application may end before that turn comes, and the
// frames would never be freed.
struct ResumeOn
{
    QPointer<QObject> context;
    DaemonManager::Token lifetime;

    struct Pending
    {
        std::coroutine_handle<> handle;
        bool resumed = false;
        std::weak_ptr<DaemonManager::CancelToken> lifetime;
        quint64 lifetimeId = 0;

        void resume()
        {
            if (resumed)
                return;
            resumed = true;
            if (auto l = lifetime.lock())
                l->remove(lifetimeId);
            handle.resume();
        }
    };

    bool await_ready() const noexcept { return lifetime->cancelled; }
    bool await_suspend(std::coroutine_handle<> handle) const
    {
        if (!context)
            return false;
        // Posted to the application object rather than the context, whose
        // pending calls die with it.
        QObject *loop = QCoreApplication::instance();
        if (!loop || loop->thread() != context->thread())
            loop = context.data();
        auto pending = std::make_shared<Pending>();
        pending->handle = handle;
        pending->lifetime = lifetime;
        pending->lifetimeId = lifetime->add([pending] { pending->resume(); });
        QMetaObject::invokeMethod(
                loop, [pending] { pending->resume(); }, Qt::QueuedConnection);
        return true;
    }
    void await_resume() const
    {
        if (!context || lifetime->cancelled)
            throw SupervisorGone();
    }
};

// A pause on the supervisor's clock that a cancelled token ends at once (on
// the next turn of the event loop), and the supervisor's destruction ends
// at once with SupervisorGone.
struct PauseAwaiter
{
    platform::Clock &clock;
    QObject *context;
    qint64 ms;
    DaemonManager::Token token;
    DaemonManager::Token lifetime;

    struct Pending
    {
        std::coroutine_handle<> handle;
        bool resumed = false;
        platform::ScheduledCall call;
        std::weak_ptr<DaemonManager::CancelToken> token;
        std::weak_ptr<DaemonManager::CancelToken> lifetime;
        quint64 tokenId = 0;
        quint64 lifetimeId = 0;

        void resume()
        {
            if (resumed)
                return;
            resumed = true;
            call.cancel();
            if (auto t = token.lock())
                t->remove(tokenId);
            if (auto l = lifetime.lock())
                l->remove(lifetimeId);
            handle.resume();
        }
    };

    bool await_ready() const noexcept
    {
        return lifetime->cancelled || ms <= 0 || (token && token->cancelled);
    }
    void await_suspend(std::coroutine_handle<> handle)
    {
        auto pending = std::make_shared<Pending>();
        pending->handle = handle;
        pending->call = clock.callAfter(ms, context, [pending] { pending->resume(); });
        if (token) {
            QPointer<QObject> guard(context);
            pending->token = token;
            pending->tokenId = token->add([guard, pending] {
                pending->call.cancel();
                if (guard)
                    QMetaObject::invokeMethod(
                            guard.data(), [pending] { pending->resume(); }, Qt::QueuedConnection);
            });
        }
        pending->lifetime = lifetime;
        pending->lifetimeId = lifetime->add([pending] { pending->resume(); });
    }
    void await_resume() const
    {
        if (lifetime->cancelled)
            throw SupervisorGone();
    }
};

QString stateKindName(DaemonManager::StateKind kind)
{
    switch (kind) {
    case DaemonManager::StateKind::unknown:
        return QStringLiteral("unknown");
    case DaemonManager::StateKind::notInstalled:
        return QStringLiteral("notInstalled");
    case DaemonManager::StateKind::starting:
        return QStringLiteral("starting");
    case DaemonManager::StateKind::running:
        return QStringLiteral("running");
    case DaemonManager::StateKind::failed:
        return QStringLiteral("failed");
    }
    return {};
}

} // namespace

QString DaemonManager::State::describe() const
{
    switch (kind) {
    case StateKind::running:
        return QStringLiteral("running(connected: %1)")
                .arg(connected ? QStringLiteral("true") : QStringLiteral("false"));
    case StateKind::failed:
        return QStringLiteral("failed(%1)").arg(message);
    default:
        return stateKindName(kind);
    }
}

DaemonManager::Options::Options()
    : port(engine::enginePort())
    , underTestHarness(!isOutsideUnitTests())
    , socketPath(DaemonPaths::socketPath())
    , pidfilePath(DaemonPaths::pidfilePath())
    , workingDirectory(commandWorkingDirectory())
    , findBinary([] { return DaemonManager::findBinary(); })
    , searchedPlaces([] { return BinaryLocator::standard().searchedPlaces(); })
    , environment([] { return DaemonManager::loginShellEnvironment(); })
    , rpcEnabled([] { return DaemonManager::isDadezizRPCEnabled(); })
    , cleanUp([] {
        DaemonManager::killChromeCDPProcesses();
        DaemonManager::killQztServeProcesses();
    })
{
}

DaemonManager::DaemonManager(QObject *parent)
    : DaemonManager(Options(), parent)
{
}

DaemonManager::DaemonManager(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_client(m_options.port)
    , m_lifetime(std::make_shared<CancelToken>())
{
    // Made (and taken out of the application's environment) before any
    // child process starts.
    DaemonLocalPresence::token();
    m_eventStream = new EventStreamClient(engine::engineBaseUrl(m_options.port),
                                          SkillRecommendationProtocol::deviceID(), clock(), this);
    if (m_options.procNet)
        m_eventStream->setProcNet(*m_options.procNet);
    // Any request of any part of the application may be the first to find
    // another user's program on the port.
    connect(
            &engine::EnginePortGuard::shared(), &engine::EnginePortGuard::otherUserListening, this,
            [this](int port) {
                if (port == m_options.port)
                    refusePortOfOtherUser();
            },
            Qt::QueuedConnection);
    s_current = this;
}

DaemonManager::~DaemonManager()
{
    if (s_current == this)
        s_current = nullptr;
    // No signal from here on: the coroutines unwound below must not touch
    // observers either.
    blockSignals(true);
    Token monitor = std::exchange(m_monitor, {});
    if (monitor)
        monitor->cancel();
    // Ends every pause and every answered request waiting for its turn now;
    // requests in flight end their coroutines when they answer (ResumeOn).
    m_lifetime->cancel();
}

DaemonManager *DaemonManager::current()
{
    return s_current;
}

DaemonManager *DaemonManager::createForApplication(QObject *parent)
{
    auto *manager = new DaemonManager(parent);
    // The memory-engine helper's version check and repair follow the
    // supervisor's status reads and go through the engine's configuration.
    MemoryEngineRepair::Hooks hooks;
    hooks.readConfig = [manager]() -> QCoro::Task<MemoryConfigSections> {
        const GlobalConfig config = co_await manager->client().getConfig();
        co_return MemoryConfigSections {config.memory, config.sync};
    };
    hooks.patchConfig = [manager](MemoryConfigSections sections) -> QCoro::Task<> {
        GlobalConfig patch;
        patch.memory = std::move(sections.memory);
        patch.sync = std::move(sections.sync);
        co_await manager->client().patchConfig(std::move(patch));
    };
    auto *repair = new MemoryEngineRepair(manager, std::move(hooks), manager);
    repair->setObjectName(QStringLiteral("memoryEngineRepair"));
    // Every status read decides whether projects are supported and drives the
    // projects store's reloads and retries.
    QObject::connect(manager, &DaemonManager::statusRead, &ProjectsStore::shared(),
                     &ProjectsStore::applyDaemonStatus);
    return manager;
}

DaemonManager *DaemonManager::startForApplication(QObject *parent)
{
    DaemonManager *manager = createForApplication(parent);
    [](QPointer<DaemonManager> manager) -> QCoro::Task<> {
        if (manager)
            co_await manager->start();
    }(manager); // start() never throws
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, manager, [] {
        if (DaemonManager *supervisor = DaemonManager::current())
            supervisor->stop();
    });
    return manager;
}

platform::Clock &DaemonManager::clock() const
{
    return m_options.clock ? *m_options.clock : platform::Clock::system();
}

bool DaemonManager::processIsRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

bool DaemonManager::isMonitoring() const
{
    return m_monitor && !m_monitor->cancelled;
}

// ---- Observed fields: a change notifies, an equal value does not.

void DaemonManager::setState(State state)
{
    // A failure is kept only beside the state it explains; both change
    // before either is announced.
    const bool clearFailure = state.kind != StateKind::failed
            && state.kind != StateKind::notInstalled
            && m_startFailure.kind != EngineStartFailure::Kind::none;
    if (clearFailure)
        m_startFailure = {};
    const bool changed = !(m_state == state);
    if (changed) {
        qCInfo(lcSupervisor).noquote() << logLine(QStringLiteral("state"))
                                                  .kv(u"from", m_state.describe())
                                                  .kv(u"to", state.describe());
        m_state = std::move(state);
        Q_EMIT stateChanged();
    }
    if (clearFailure)
        Q_EMIT startFailureChanged();
}

void DaemonManager::setLocalEndpoint(LocalEndpointHealth health)
{
    if (m_localEndpoint == health)
        return;
    m_localEndpoint = health;
    Q_EMIT localEndpointChanged();
}

void DaemonManager::setActiveAgent(std::optional<QString> value)
{
    if (m_activeAgent == value)
        return;
    m_activeAgent = std::move(value);
    Q_EMIT activeAgentChanged();
}

void DaemonManager::setInstalledVersion(std::optional<QString> value)
{
    if (m_installedVersion == value)
        return;
    m_installedVersion = std::move(value);
    Q_EMIT installedVersionChanged();
}

void DaemonManager::setMemoryStatus(std::optional<MemoryStatus> value)
{
    if (m_memoryStatus == value)
        return;
    m_memoryStatus = std::move(value);
    Q_EMIT memoryStatusChanged();
}

void DaemonManager::setProcess(QProcess *process)
{
    if (m_process == process)
        return;
    if (m_process)
        m_process->deleteLater();
    m_process = process;
    Q_EMIT processChanged();
}

void DaemonManager::setRestartCount(int count)
{
    if (m_restartCount == count)
        return;
    m_restartCount = count;
    Q_EMIT restartCountChanged();
}

void DaemonManager::setBootstrapping(bool value)
{
    if (m_isBootstrapping == value)
        return;
    m_isBootstrapping = value;
    Q_EMIT isBootstrappingChanged();
}

void DaemonManager::setHasClaimedOwnership(bool value)
{
    if (m_hasClaimedOwnership == value)
        return;
    m_hasClaimedOwnership = value;
    Q_EMIT hasClaimedOwnershipChanged();
}

void DaemonManager::setMonitor(Token token)
{
    if (m_monitor == token)
        return;
    m_monitor = std::move(token);
    Q_EMIT monitoringChanged();
}

void DaemonManager::setStartFailure(EngineStartFailure failure)
{
    if (m_startFailure == failure)
        return;
    m_startFailure = std::move(failure);
    Q_EMIT startFailureChanged();
}

void DaemonManager::reportFailure(EngineStartFailure failure, const QString &message)
{
    setLocalEndpoint(LocalEndpointHealth::down);
    // The failure first: observers of the state read it with the state.
    setStartFailure(std::move(failure));
    setState(State::failed(message));
    islandFailureRow();
}

void DaemonManager::setAxServerBundleOverride(std::optional<QString> path)
{
    if (m_axServerBundleOverride == path)
        return;
    m_axServerBundleOverride = std::move(path);
    Q_EMIT axServerBundleOverrideChanged();
}

// ---- Waiting.

template<typename T>
QCoro::Task<T> DaemonManager::guarded(QCoro::Task<T> inner)
{
    // Awaiters and tasks live in named variables: GCC 12 mishandles
    // temporaries with destructors inside a co_await expression.
    ResumeOn resumeHere {QPointer<QObject>(this), m_lifetime};
    T value = co_await std::move(inner);
    co_await resumeHere;
    co_return value;
}

engine::PortOwner DaemonManager::portOwner() const
{
    engine::EnginePortGuard &guard = engine::EnginePortGuard::shared();
    return m_options.procNet ? guard.owner(m_options.port, *m_options.procNet)
                             : guard.owner(m_options.port);
}

bool DaemonManager::mayContactPort()
{
    if (portOwner().kind != engine::PortOwner::Kind::otherUser)
        return true;
    // Nothing goes to another user's program, the event stream included.
    QPointer<EventStreamClient> stream(m_eventStream);
    QTimer::singleShot(0, this, [stream] {
        if (stream)
            stream->stop();
    });
    return false;
}

void DaemonManager::refusePortOfOtherUser()
{
    QPointer<EventStreamClient> stream(m_eventStream);
    QTimer::singleShot(0, this, [stream] {
        if (stream)
            stream->stop();
    });
    if (m_state.kind == StateKind::failed
        && m_startFailure.kind == EngineStartFailure::Kind::portHeldByOtherUser)
        return;
    EngineStartFailure failure;
    failure.kind = EngineStartFailure::Kind::portHeldByOtherUser;
    failure.port = m_options.port;
    reportFailure(failure, engine::EnginePortError::otherUser(m_options.port).message());
}

QCoro::Task<bool> DaemonManager::askHealth()
{
    if (!mayContactPort())
        co_return false;
    QCoro::Task<bool> request = m_client.health();
    QCoro::Task<bool> answer = guarded(std::move(request));
    co_return co_await answer;
}

QCoro::Task<std::optional<DaemonStatus>> DaemonManager::tryStatus()
{
    if (!mayContactPort())
        co_return std::nullopt;
    auto read = [](DaemonClient client) -> QCoro::Task<std::optional<DaemonStatus>> {
        try {
            co_return co_await client.status();
        } catch (const std::exception &error) {
            qCInfo(lcSupervisor).noquote()
                    << logLine(QStringLiteral("status read failed"))
                               .kv(u"error", QString::fromUtf8(error.what()));
            co_return std::nullopt;
        }
    };
    QCoro::Task<std::optional<DaemonStatus>> request = read(m_client);
    QCoro::Task<std::optional<DaemonStatus>> answer = guarded(std::move(request));
    co_return co_await answer;
}

QCoro::Task<> DaemonManager::askShutdown()
{
    // Only a listener of this user that answers as the engine is told to
    // shut down: nothing else on the port is the engine's to stop.
    if (portOwner().kind != engine::PortOwner::Kind::currentUser)
        co_return;
    auto send = [](DaemonClient client) -> QCoro::Task<bool> {
        try {
            if (!co_await client.answersLikeEngine())
                co_return false;
            co_await client.shutdown();
        } catch (const std::exception &) {
            // An engine that does not answer has nothing to shut down.
        }
        co_return true;
    };
    QCoro::Task<bool> request = send(m_client);
    QCoro::Task<bool> answer = guarded(std::move(request));
    co_await answer;
}

QCoro::Task<std::optional<QString>> DaemonManager::lookUpBinary()
{
    QCoro::Task<std::optional<QString>> lookup = m_options.findBinary();
    QCoro::Task<std::optional<QString>> found = guarded(std::move(lookup));
    co_return co_await found;
}

QCoro::Task<> DaemonManager::pause(qint64 ms, Token token)
{
    PauseAwaiter awaiter {clock(), this, ms, std::move(token), m_lifetime};
    co_await awaiter;
}

QCoro::Task<DaemonManager::PortCheck> DaemonManager::checkPortBeforeLaunch()
{
    const engine::PortOwner owner = portOwner();
    switch (owner.kind) {
    case engine::PortOwner::Kind::nobody:
        co_return PortCheck::free;
    case engine::PortOwner::Kind::otherUser: {
        // Never asked anything: not even its health.
        const engine::EnginePortError error = engine::EnginePortError::otherUser(m_options.port);
        EngineStartFailure failure;
        failure.kind = EngineStartFailure::Kind::portHeldByOtherUser;
        failure.port = m_options.port;
        reportFailure(failure, error.message());
        co_return PortCheck::blocked;
    }
    case engine::PortOwner::Kind::currentUser:
        break;
    }

    const std::optional<platform::SocketHolder> holder = engine::portHolder(owner);
    auto identify = [](DaemonClient client) -> QCoro::Task<bool> {
        co_return co_await client.answersLikeEngine();
    };
    QCoro::Task<bool> request = identify(m_client);
    QCoro::Task<bool> answer = guarded(std::move(request));
    if (co_await answer) {
        // An engine of this user is already up (a crashed run of the
        // application left it): supervised as it is, not launched beside.
        m_adoptedPid = holder ? holder->pid : 0;
        qCInfo(lcSupervisor).noquote() << logLine(QStringLiteral("adopting running engine"))
                                                  .kv(u"pid", m_adoptedPid)
                                                  .kv(u"port", m_options.port);
        setLocalEndpoint(LocalEndpointHealth::ready);
        co_return PortCheck::adopted;
    }
    const QString program = holder ? holder->name : QString();
    const engine::EnginePortError error =
            engine::EnginePortError::otherProgram(m_options.port, program);
    EngineStartFailure failure;
    failure.kind = EngineStartFailure::Kind::portHeldByProgram;
    failure.port = m_options.port;
    failure.program = program;
    reportFailure(failure, error.message());
    co_return PortCheck::blocked;
}

std::optional<EngineStartFailure> DaemonManager::portTakenByConnection(bool lingering) const
{
    const QString procNet =
            m_options.procNet ? *m_options.procNet : engine::EnginePortGuard::shared().procNet();
    QList<platform::TcpListener> sockets =
            platform::loopbackConnections(quint16(m_options.port), procNet);
    // The kernel's own (no inode, no owner to name) only when asked for.
    if (!lingering)
        sockets.removeIf([](const platform::TcpListener &socket) { return socket.inode == 0; });
    if (sockets.isEmpty())
        return std::nullopt;
    EngineStartFailure failure;
    failure.port = m_options.port;
    failure.kind = EngineStartFailure::Kind::portHeldByProgram;
    for (const platform::TcpListener &socket : std::as_const(sockets)) {
        if (socket.inode != 0 && socket.uid != platform::currentUid()) {
            failure.kind = EngineStartFailure::Kind::portHeldByOtherUser;
            return failure;
        }
    }
    for (const platform::TcpListener &socket : std::as_const(sockets)) {
        if (socket.inode == 0)
            continue;
        if (const std::optional<platform::SocketHolder> holder =
                    platform::socketHolder(socket.inode)) {
            failure.program = holder->name;
            break;
        }
    }
    return failure;
}

void DaemonManager::reportTakenPort(const EngineStartFailure &taken)
{
    const engine::EnginePortError error =
            taken.kind == EngineStartFailure::Kind::portHeldByOtherUser
            ? engine::EnginePortError::otherUser(m_options.port)
            : engine::EnginePortError::otherProgram(m_options.port, taken.program);
    reportFailure(taken, error.message());
}

bool DaemonManager::waitsForTakenPort()
{
    if (!m_portTaken)
        return false;
    const std::optional<EngineStartFailure> taken = portTakenByConnection(false);
    if (!taken)
        return false;
    reportTakenPort(*taken);
    return true;
}

void DaemonManager::stopAdoptedEngine()
{
    const qint64 pid = std::exchange(m_adoptedPid, 0);
    if (pid <= 0 || processIsRunning())
        return;
    // Only while that process still holds the engine's port: a pid may
    // have been reused since.
    const std::optional<platform::SocketHolder> holder = engine::portHolder(portOwner());
    if (!holder || holder->pid != pid)
        return;
    qCInfo(lcSupervisor).noquote()
            << logLine(QStringLiteral("stopping adopted engine")).kv(u"pid", pid);
    platform::terminateProcesses({pid},
                                 m_options.timings.stopChecks * m_options.timings.stopCheckMs);
}

void DaemonManager::startEventStream()
{
    QPointer<EventStreamClient> stream(m_eventStream);
    QTimer::singleShot(0, this, [stream] {
        if (stream)
            stream->start();
    });
}

void DaemonManager::islandFailureRow()
{
    Q_EMIT workingSessionsFailed(qtTrId("island.row.failed"));
}

// ---- Start, stop and the configuration restart.

QCoro::Task<> DaemonManager::start()
{
    if (m_options.underTestHarness)
        co_return;
    // Registered again on every start, so that quitting after a retry or a
    // restart still stops this engine.
    s_current = this;
    setRestartCount(0);
    // The launch this start makes shows "starting" again, also over a
    // failure; and a failure gives way to "starting" at once, so that a
    // Retry shows at once that it was taken (the pass that launches may
    // first have to wait out its health checks).
    m_startRequested = true;
    if (m_state.kind == StateKind::failed || m_state.kind == StateKind::notInstalled) {
        setLocalEndpoint(LocalEndpointHealth::unknown);
        setState(State::starting());
    }
    co_await unloadLegacyLaunchAgent();

    if (isMonitoring()) {
        try {
            if (m_state.kind == StateKind::running) {
                const bool healthy = co_await askHealth();
                updateLocalEndpoint(healthy);
                if (healthy) {
                    m_startRequested = false;
                    co_return;
                }
            }
            // The supervision's token: a stop that comes while this pass
            // runs ends it as it ends the loop's.
            co_await ensureEngineRunning(m_monitor);
            m_startRequested = false;
        } catch (const SupervisorGone &) {
        }
        co_return;
    }

    auto token = std::make_shared<CancelToken>();
    setMonitor(token);
    try {
        co_await monitorLoop(token);
    } catch (const SupervisorGone &) {
        co_return; // destroyed while supervising: nothing of it to touch
    }
    if (m_monitor == token)
        setMonitor({});
}

void DaemonManager::stop()
{
    if (m_options.underTestHarness)
        return;
    if (m_monitor) {
        Token token = m_monitor;
        setMonitor({});
        token->cancel();
    }
    QPointer<EventStreamClient> stream(m_eventStream);
    QTimer::singleShot(0, this, [stream] {
        if (stream)
            stream->stop();
    });

    setLocalEndpoint(LocalEndpointHealth::down);
    setState(State::starting());
    setActiveAgent(std::nullopt);
    setInstalledVersion(std::nullopt);

    if (processIsRunning())
        endProcess(m_process);
    setProcess(nullptr);
    stopAdoptedEngine();
    s_current = nullptr;
    if (m_options.cleanUp)
        m_options.cleanUp();
}

bool DaemonManager::stopped(const Token &token)
{
    return token && token->cancelled;
}

void DaemonManager::endProcess(QProcess *process)
{
    process->terminate();
    bool ended = false;
    for (int check = 0; check < m_options.timings.stopChecks && !ended; ++check)
        ended = process->waitForFinished(m_options.timings.stopCheckMs);
    if (!ended) {
        qCInfo(lcSupervisor).noquote()
                << logLine(QStringLiteral("engine ignored terminate; killing"))
                           .kv(u"pid", process->processId());
        process->kill();
        process->waitForFinished(1000);
    }
}

QCoro::Task<> DaemonManager::runMonitor(Token token)
{
    try {
        co_await monitorLoop(token);
    } catch (const SupervisorGone &) {
        co_return;
    }
    if (m_monitor == token)
        setMonitor({});
}

QCoro::Task<bool> DaemonManager::restartAfterConfigChange(int stopLimitSeconds,
                                                          int readyLimitSeconds)
{
    stop();
    const bool gone =
            co_await waitForEngineExit(stopLimitSeconds, int(m_options.timings.exitPollMs));
    if (gone) {
        s_current = this;
        setHasClaimedOwnership(false);
        setLocalEndpoint(LocalEndpointHealth::reconnecting);
        setState(State::running(false));
        auto token = std::make_shared<CancelToken>();
        setMonitor(token);
        runMonitor(token); // not waited for
        co_return co_await waitForRunning(readyLimitSeconds);
    }
    EngineStartFailure failure;
    failure.kind = EngineStartFailure::Kind::configRestart;
    reportFailure(failure, qtTrId("Engine did not stop after config update"));
    co_return false;
}

QCoro::Task<bool> DaemonManager::waitForEngineExit(int limitSeconds, int pollIntervalMs)
{
    const qint64 deadline = clock().monotonicMs() + qint64(limitSeconds) * 1000;
    while (clock().monotonicMs() < deadline) {
        const bool running = processIsRunning();
        const bool healthy = co_await askHealth();
        if (!running && !healthy) {
            setLocalEndpoint(LocalEndpointHealth::down);
            co_return true;
        }
        co_await pause(pollIntervalMs, {});
    }
    const bool running = processIsRunning();
    const bool healthy = co_await askHealth();
    if (!running && !healthy) {
        setLocalEndpoint(LocalEndpointHealth::down);
        co_return true;
    }
    co_return false;
}

QCoro::Task<bool> DaemonManager::waitForRunning(int limitSeconds)
{
    const qint64 deadline = clock().monotonicMs() + qint64(limitSeconds) * 1000;
    while (clock().monotonicMs() < deadline) {
        const bool healthy = co_await askHealth();
        setLocalEndpoint(healthy ? LocalEndpointHealth::ready : LocalEndpointHealth::reconnecting);
        if (m_state.kind == StateKind::failed || m_state.kind == StateKind::notInstalled)
            co_return false;
        if (m_state.kind == StateKind::running && healthy)
            co_return true;
        co_await pause(m_options.timings.readyPollMs, {});
    }
    const bool healthy = co_await askHealth();
    updateLocalEndpoint(healthy);
    co_return healthy &&m_state.kind == StateKind::running;
}

// ---- Launching.

QCoro::Task<> DaemonManager::launchEngine(QString executable, Token token)
{
    if (m_isBootstrapping)
        co_return;
    setBootstrapping(true);
    // A crash restart after a failed start keeps that failure, and what
    // caused it, in view while it runs: only a start of its own (the
    // window's Retry) begins again from "starting".
    using FailureKind = EngineStartFailure::Kind;
    const FailureKind failed = m_startFailure.kind;
    const bool keepFailure = m_state.kind == StateKind::failed && !m_startRequested
            && (failed == FailureKind::exitedAtStart || failed == FailureKind::notResponding
                || failed == FailureKind::failedToStart);
    m_startRequested = false;
    if (keepFailure) {
        setLocalEndpoint(LocalEndpointHealth::unknown);
    } else if (m_state.kind != StateKind::running) {
        setLocalEndpoint(LocalEndpointHealth::unknown);
        setState(State::starting());
    } else {
        setLocalEndpoint(LocalEndpointHealth::reconnecting);
        setState(State::running(false));
    }
    const int restartsBefore = m_restartCount;
    setRestartCount(m_restartCount + 1);
    m_adoptedPid = 0;
    m_lastSpawn = {};
    const bool portWasTaken = std::exchange(m_portTaken, false);

    QStringList rpcArguments;
    if (m_options.rpcEnabled()) {
        prepareSocketDirectory(m_options.socketPath);
        rpcArguments = {QStringLiteral("--rpc-socket"), m_options.socketPath,
                        QStringLiteral("--rpc-pidfile"), m_options.pidfilePath};
    }
    const QStringList force {QStringLiteral("daemon"), QStringLiteral("start"),
                             QStringLiteral("--force")};
    const QStringList plain {QStringLiteral("daemon"), QStringLiteral("start")};
    QList<QStringList> attempts {force + rpcArguments, plain + rpcArguments};
    if (!rpcArguments.isEmpty())
        attempts += {force, plain};

    int succeeded = -1;
    for (int attempt = 0; attempt < attempts.size(); ++attempt) {
        if (attempt > 0) {
            co_await askShutdown();
            co_await pause(m_options.timings.attemptPauseMs, token);
        }
        if (stopped(token))
            break;
        if (co_await spawnEngine(executable, attempts[attempt], token)) {
            succeeded = attempt;
            break;
        }
    }

    if ((succeeded == 0 || succeeded == 1) && m_options.rpcEnabled())
        QTimer::singleShot(0, this, [this] { Q_EMIT rpcServiceStartRequested(); });
    if (succeeded < 0 && !stopped(token)) {
        // A start that never answered within its health checks has failed:
        // its engine is ended too, or the next passes would take the living
        // but silent process for one that reconnects and the failure would
        // never stand. The restart limit then decides whether it is tried
        // again.
        co_await retireProcess(token);
        // The message stays the supervisor's; the failure tells the window
        // whether the system refused the executable, the engine ended at
        // once (and what it said) or it kept silent.
        EngineStartFailure failure;
        if (m_startFailure.kind == EngineStartFailure::Kind::failedToStart) {
            failure = m_startFailure;
        } else if (m_lastSpawn.exited) {
            failure = exitAtStart();
        } else {
            failure.kind = EngineStartFailure::Kind::notResponding;
        }
        // An engine that ended at once while a connection held its port
        // could not bind it: it never ran, so this is no crash and counts
        // nothing towards the restart limit, and the window names the port
        // at once. The next passes launch again once the port is free.
        // Once a connection held the port, what the system keeps of it for
        // up to a minute after its close (TIME_WAIT) counts too: a port held
        // that way cannot be bound either. Not before: an engine killed a
        // moment ago leaves such sockets of its own, which do not keep the
        // next from binding, and whose start fails for another reason.
        const std::optional<EngineStartFailure> taken =
                m_lastSpawn.exited && failure.kind == EngineStartFailure::Kind::exitedAtStart
                ? portTakenByConnection(portWasTaken)
                : std::nullopt;
        m_portTaken = taken.has_value();
        if (taken) {
            setRestartCount(restartsBefore);
            qCInfo(lcSupervisor).noquote()
                    << logLine(QStringLiteral("engine port held by a connection"))
                               .kv(u"port", m_options.port)
                               .kv(u"program", taken->program);
            reportTakenPort(*taken);
        } else {
            reportFailure(failure, qtTrId("Engine not responding"));
        }
    }
    setBootstrapping(false);
}

EngineStartFailure DaemonManager::exitAtStart() const
{
    EngineStartFailure failure;
    failure.kind = EngineStartFailure::Kind::exitedAtStart;
    failure.exited = true;
    failure.exitStatus = m_lastSpawn.exitStatus;
    failure.errorLines = m_lastSpawn.errorLines;
    return failure;
}

QCoro::Task<> DaemonManager::retireProcess(Token token)
{
    // An earlier engine that never answered is ended before the next one
    // starts, so no silent engine is left behind holding the port.
    QPointer<QProcess> process = m_process;
    if (!process || process->state() == QProcess::NotRunning)
        co_return;
    qCInfo(lcSupervisor).noquote()
            << logLine(QStringLiteral("ending unanswered engine")).kv(u"pid", process->processId());
    process->terminate();
    for (int check = 0; check < m_options.timings.stopChecks; ++check) {
        co_await pause(m_options.timings.stopCheckMs, token);
        if (!process || process->state() == QProcess::NotRunning)
            co_return;
    }
    process->kill();
    process->waitForFinished(1000);
}

struct DaemonManager::EnvironmentAhead
{
    platform::AsyncGate read;
    QMap<QString, QString> variables;
    std::exception_ptr failure;
    QElapsedTimer age;
};

void DaemonManager::readEnvironmentAhead()
{
    if (m_environmentAhead)
        return;
    auto ahead = std::make_shared<EnvironmentAhead>();
    ahead->age.start();
    // Touches nothing of the supervisor: it may go before the reading ends.
    [](std::shared_ptr<EnvironmentAhead> ahead,
       QCoro::Task<QMap<QString, QString>> reading) -> QCoro::Task<> {
        const platform::AsyncGateOpener opener {
                std::shared_ptr<platform::AsyncGate>(ahead, &ahead->read)};
        try {
            ahead->variables = co_await std::move(reading);
        } catch (...) {
            ahead->failure = std::current_exception();
        }
    }(ahead, m_options.environment());
    m_environmentAhead = std::move(ahead);
}

QCoro::Task<QMap<QString, QString>> DaemonManager::launchEnvironment()
{
    constexpr qint64 maxAgeMs = 60'000;
    const std::shared_ptr<EnvironmentAhead> ahead = std::exchange(m_environmentAhead, nullptr);
    if (!ahead || ahead->age.elapsed() > maxAgeMs) {
        QCoro::Task<QMap<QString, QString>> reading = m_options.environment();
        co_return co_await std::move(reading);
    }
    co_await ahead->read;
    if (ahead->failure)
        std::rethrow_exception(ahead->failure);
    co_return ahead->variables;
}

QCoro::Task<bool> DaemonManager::spawnEngine(QString executable, QStringList arguments, Token token)
{
    QCoro::Task<QMap<QString, QString>> capture = launchEnvironment();
    QCoro::Task<QMap<QString, QString>> captured = guarded(std::move(capture));
    QMap<QString, QString> variables = co_await captured;
    windowprobe::markOnce("engine-environment-read");
    variables.insert(QString::fromLatin1(DaemonLocalPresence::environmentVariable),
                     DaemonLocalPresence::token());
    if (m_axServerBundleOverride)
        variables.insert(QStringLiteral("VANTOR_AX_SERVER_BUNDLE_PATH"), *m_axServerBundleOverride);
    QProcessEnvironment environment;
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        environment.insert(it.key(), it.value());

    co_await retireProcess(token);
    if (stopped(token))
        co_return false;

    Q_EMIT launchAttempted(arguments);
    qCInfo(lcSupervisor).noquote() << logLine(QStringLiteral("launching engine"))
                                              .kv(u"path", executable)
                                              .kv(u"arguments", arguments.join(u' '));
    auto *process = new QProcess(this);
    process->setProgram(executable);
    process->setArguments(arguments);
    // A fresh account has no working folder yet; the engine could not start in it.
    QDir().mkpath(m_options.workingDirectory);
    process->setWorkingDirectory(m_options.workingDirectory);
    process->setStandardOutputFile(QProcess::nullDevice());
    // Standard error is read as it comes, keeping only its last lines: what
    // the window shows when the engine ends at start.
    auto errors = std::make_shared<ErrorTail>();
    connect(process, &QProcess::readyReadStandardError, process,
            [process, errors] { errors->append(process->readAllStandardError()); });
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    process->setProcessEnvironment(environment);
    process->start(QIODevice::ReadOnly);
    if (!process->waitForStarted(-1)) {
        const QString reason = process->errorString();
        process->deleteLater();
        EngineStartFailure failure;
        failure.kind = EngineStartFailure::Kind::failedToStart;
        reportFailure(failure, qtTrId("Failed to start: ") + reason);
        co_return false;
    }

    windowprobe::markOnce("engine-spawned");
    QPointer<QProcess> spawned(process);
    // How this spawn ended when it did not answer.
    auto noteExit = [this, errors](QProcess *ended) {
        errors->append(ended->readAllStandardError());
        m_lastSpawn.exited = true;
        m_lastSpawn.exitStatus =
                ended->exitStatus() == QProcess::NormalExit ? ended->exitCode() : -1;
        m_lastSpawn.errorLines = errors->lines();
    };
    m_lastSpawn = {};
    co_await pause(m_options.timings.spawnSettleMs, token);
    if (!spawned)
        co_return false;
    if (stopped(token)) {
        // The stop came while this engine settled, before the supervisor
        // held it: nothing else would end it.
        endProcess(spawned);
        spawned->deleteLater();
        co_return false;
    }
    if (spawned->state() == QProcess::NotRunning
        && (spawned->exitStatus() != QProcess::NormalExit || spawned->exitCode() != 0)) {
        qCInfo(lcSupervisor).noquote() << logLine(QStringLiteral("engine exited at once"))
                                                  .kv(u"status", spawned->exitCode());
        noteExit(spawned);
        spawned->deleteLater();
        setLocalEndpoint(LocalEndpointHealth::down);
        co_return false;
    }

    setProcess(spawned);
    setLocalEndpoint(LocalEndpointHealth::reconnecting);
    // Asked at once after the settle pause (an engine that starts quickly
    // answers then, and the window need not wait a poll for it), then after
    // each poll pause.
    for (int check = 0; check <= m_options.timings.healthPolls; ++check) {
        if (check > 0)
            co_await pause(m_options.timings.healthPollMs, token);
        // The stop ended this engine with the others.
        if (stopped(token))
            co_return false;
        // An engine that has ended in failure will never answer: what it
        // said reaches the window now, not after the remaining polls.
        if (spawned && spawned->state() == QProcess::NotRunning
            && (spawned->exitStatus() != QProcess::NormalExit || spawned->exitCode() != 0))
            break;
        if (co_await askHealth()) {
            windowprobe::markOnce("engine-healthy");
            setRestartCount(0);
            setLocalEndpoint(LocalEndpointHealth::ready);
            setState(State::running(false));
            co_return true;
        }
    }
    if (spawned && spawned->state() == QProcess::NotRunning
        && (spawned->exitStatus() != QProcess::NormalExit || spawned->exitCode() != 0))
        noteExit(spawned);
    setLocalEndpoint(processIsRunning() ? LocalEndpointHealth::reconnecting
                                        : LocalEndpointHealth::down);
    co_return false;
}

// ---- Supervision.

QCoro::Task<> DaemonManager::monitorLoop(Token token)
{
    while (!token->cancelled) {
        co_await ensureEngineRunning(token);
        m_startRequested = false;
        co_await pause(m_options.timings.monitorPauseMs, token);
    }
}

QCoro::Task<> DaemonManager::ensureEngineRunning(Token token)
{
    // Passes never overlap: the one a start (the window's Retry) runs while
    // the loop's is under way waits for that one, so that neither acts on
    // what it saw before the other changed it (a second launch ending the
    // engine the first has just started).
    std::shared_ptr<platform::AsyncGate> previous =
            std::exchange(m_passDone, std::make_shared<platform::AsyncGate>());
    platform::AsyncGateOpener done {m_passDone};
    if (previous && !previous->isOpen()) {
        QPointer<DaemonManager> self(this);
        co_await *previous;
        if (!self)
            throw SupervisorGone();
    }
    QCoro::Task<> pass = runSupervisionPass(std::move(token));
    co_await std::move(pass);
}

QCoro::Task<> DaemonManager::runSupervisionPass(Token token)
{
    if (!m_hasClaimedOwnership) {
        // A port held by anything but nobody is looked at first: another
        // user's program is left alone, this user's engine is adopted, and
        // the first pass runs again on the next turn until the port is free.
        windowprobe::markOnce("engine-pass-begin");
        const PortCheck port = co_await checkPortBeforeLaunch();
        windowprobe::markOnce("engine-port-checked");
        if (port == PortCheck::blocked || stopped(token))
            co_return;
        setHasClaimedOwnership(true);
        if (port == PortCheck::adopted) {
            co_await refreshEngineStatus();
            co_return;
        }
        if (waitsForTakenPort())
            co_return;
        const std::optional<QString> path = co_await lookUpBinary();
        if (stopped(token))
            co_return;
        if (!path) {
            reportNotFound();
            co_return;
        }
        co_await launchEngine(*path, token);
        if (!stopped(token))
            co_await refreshEngineStatus();
        co_return;
    }

    bool healthy = co_await askHealth();
    if (stopped(token))
        co_return;
    updateLocalEndpoint(healthy);
    if (healthy) {
        co_await refreshEngineStatus();
        co_return;
    }
    co_await pause(m_options.timings.recheckPauseMs, token);
    if (stopped(token))
        co_return;
    healthy = co_await askHealth();
    if (stopped(token))
        co_return;
    updateLocalEndpoint(healthy);
    if (healthy) {
        co_await refreshEngineStatus();
        co_return;
    }
    if (processIsRunning() && portOwner().kind != engine::PortOwner::Kind::otherUser) {
        // Alive but silent (it answered when it started, a start that never
        // answered has ended its engine): never restarted by the loop.
        setLocalEndpoint(LocalEndpointHealth::reconnecting);
        setState(State::running(false));
        co_return;
    }

    setActiveAgent(std::nullopt);
    m_adoptedPid = 0;
    // Whatever holds the port now is looked at before anything is launched.
    const PortCheck port = co_await checkPortBeforeLaunch();
    if (port == PortCheck::blocked || stopped(token))
        co_return;
    if (port == PortCheck::adopted) {
        co_await refreshEngineStatus();
        co_return;
    }
    const std::optional<QString> path = co_await lookUpBinary();
    if (stopped(token))
        co_return;
    if (!path) {
        reportNotFound();
        co_return;
    }
    if (waitsForTakenPort())
        co_return;
    if (m_restartCount >= maxRestarts) {
        EngineStartFailure failure;
        failure.kind = EngineStartFailure::Kind::restartLimit;
        failure.exited = m_lastSpawn.exited;
        failure.exitStatus = m_lastSpawn.exitStatus;
        failure.errorLines = m_lastSpawn.errorLines;
        reportFailure(failure,
                      qtTrId("Engine crashed %1 times, stopped restarting").arg(maxRestarts));
        co_return;
    }
    co_await launchEngine(*path, token);
    if (!stopped(token))
        co_await refreshEngineStatus();
}

void DaemonManager::reportNotFound()
{
    EngineStartFailure failure;
    failure.kind = EngineStartFailure::Kind::notFound;
    if (m_options.searchedPlaces)
        failure.searched = m_options.searchedPlaces();
    setLocalEndpoint(LocalEndpointHealth::down);
    setStartFailure(failure);
    setState(State::notInstalled());
}

void DaemonManager::updateLocalEndpoint(bool healthy)
{
    if (healthy)
        setLocalEndpoint(LocalEndpointHealth::ready);
    else
        setLocalEndpoint(processIsRunning() ? LocalEndpointHealth::reconnecting
                                            : LocalEndpointHealth::down);
}

QCoro::Task<> DaemonManager::refreshEngineStatus()
{
    const std::optional<DaemonStatus> status = co_await tryStatus();
    windowprobe::markOnce("engine-status-read");
    if (status) {
        setLocalEndpoint(LocalEndpointHealth::ready);
        setState(State::running(status->isConnected));
        setActiveAgent(status->activeAgent);
        setInstalledVersion(status->version);
        setMemoryStatus(status->memory);
        applyCapabilities(*status);
        Q_EMIT statusRead(*status);
        startEventStream();
        co_return;
    }

    const bool healthy = co_await askHealth();
    updateLocalEndpoint(healthy);
    // A launch that gave up stays visible (with its Retry) while nothing runs
    // and nothing answers; only a sign of life turns it into "running".
    const bool keepFailure = m_state.kind == StateKind::failed && !healthy
            && (!processIsRunning() || portOwner().kind == engine::PortOwner::Kind::otherUser);
    if (!keepFailure)
        setState(State::running(false));
    setActiveAgent(std::nullopt);
    setInstalledVersion(std::nullopt);
    setMemoryStatus(std::nullopt);
    startEventStream();
}

void DaemonManager::applyCapabilities(const DaemonStatus &status)
{
    QSet<QString> tokens;
    if (status.capabilities)
        tokens = QSet<QString>(status.capabilities->cbegin(), status.capabilities->cend());
    DaemonCapabilityState next {true, tokens};
    if (m_capabilityState == next)
        return;
    m_capabilityState = std::move(next);
    Q_EMIT capabilityStateChanged();
}

QCoro::Task<bool> DaemonManager::waitUntilReady(double limitSeconds)
{
    const LocalEndpointHealth atEntry = m_localEndpoint;
    const qint64 deadline = clock().monotonicMs() + qint64(limitSeconds * 1000);
    while (clock().monotonicMs() < deadline) {
        if (co_await askHealth()) {
            setLocalEndpoint(LocalEndpointHealth::ready);
            co_return true;
        }
        if (!processIsRunning() && atEntry != LocalEndpointHealth::reconnecting) {
            setLocalEndpoint(LocalEndpointHealth::down);
            co_return false;
        }
        setLocalEndpoint(LocalEndpointHealth::reconnecting);
        co_await pause(m_options.timings.readyPollMs, {});
    }
    if (co_await askHealth()) {
        setLocalEndpoint(LocalEndpointHealth::ready);
        co_return true;
    }
    setLocalEndpoint(processIsRunning() || atEntry == LocalEndpointHealth::reconnecting
                             ? LocalEndpointHealth::reconnecting
                             : LocalEndpointHealth::down);
    co_return false;
}

} // namespace vantor

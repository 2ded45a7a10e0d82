#pragma once

#include "engine/client/DaemonClient.h"
#include "engine/client/EngineListener.h"
#include "engine/records/DaemonStatus.h"
#include "engine/streams/EventStreamClient.h"
#include "engine/supervisor/EngineStartFailure.h"
#include "platform/Clock.h"

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vantor {

class CalendarProviding;
class DadezizRPCService;
namespace platform {
class AsyncGate;
}

// The capability tokens of the engine's last status, and whether any status
// has been read yet (before the first one a missing feature and an unread
// status look the same).
struct DaemonCapabilityState
{
    bool hasObservedSuccessfulStatus = false;
    QSet<QString> tokens;

    bool operator==(const DaemonCapabilityState &) const = default;
};

// The engine supervisor: finds the engine executable, launches it with the
// login shell's environment, waits for its health route, watches it every few
// seconds, relaunches it after crashes up to a limit, restarts it after
// configuration changes and stops it. Lives on the GUI thread; its state is
// observable through properties and change signals.
class DaemonManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(StateKind stateKind READ stateKind NOTIFY stateChanged)
    Q_PROPERTY(bool connected READ isConnected NOTIFY stateChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY stateChanged)
    Q_PROPERTY(LocalEndpointHealth localEndpoint READ localEndpoint NOTIFY localEndpointChanged)
    Q_PROPERTY(int restartCount READ restartCount NOTIFY restartCountChanged)
    Q_PROPERTY(bool isBootstrapping READ isBootstrapping NOTIFY isBootstrappingChanged)

public:
    enum class StateKind { unknown, notInstalled, starting, running, failed };
    Q_ENUM(StateKind)

    struct State
    {
        StateKind kind = StateKind::unknown;
        // With running: the engine's own "connected" flag.
        bool connected = false;
        // With failed: why the supervisor gave up.
        QString message;

        static State unknown() { return {}; }
        static State notInstalled() { return {StateKind::notInstalled, false, {}}; }
        static State starting() { return {StateKind::starting, false, {}}; }
        static State running(bool connected) { return {StateKind::running, connected, {}}; }
        static State failed(QString message)
        {
            return {StateKind::failed, false, std::move(message)};
        }
        bool operator==(const State &) const = default;
        // "running(connected: false)", "failed(Engine not responding)".
        QString describe() const;
    };

    enum class LocalEndpointHealth { unknown, ready, reconnecting, down };
    Q_ENUM(LocalEndpointHealth)

    // The pauses of supervision, in milliseconds. Tests shorten them.
    struct Timings
    {
        qint64 monitorPauseMs = 5000;
        qint64 recheckPauseMs = 2000;
        qint64 spawnSettleMs = 200;
        qint64 healthPollMs = 500;
        int healthPolls = 10;
        qint64 attemptPauseMs = 500;
        int stopChecks = 10;
        int stopCheckMs = 50;
        qint64 readyPollMs = 150;
        qint64 exitPollMs = 100;
    };

    struct Options
    {
        Options();

        int port;
        // Not owned; the system clock when null.
        platform::Clock *clock = nullptr;
        Timings timings;
        // Inside a test harness that hosts the whole application, start and
        // stop leave the engine alone.
        bool underTestHarness;
        QString socketPath;
        QString pidfilePath;
        QString workingDirectory;
        // Where the listening sockets are read from (tests point it at
        // fixtures of another user's listener); unset, the engine port
        // guard's tables.
        std::optional<QString> procNet;
        std::function<QCoro::Task<std::optional<QString>>()> findBinary;
        // The places findBinary looks at, as the window lists them when
        // nothing was found.
        std::function<QStringList()> searchedPlaces;
        std::function<QCoro::Task<QMap<QString, QString>>()> environment;
        std::function<bool()> rpcEnabled;
        // The clean-ups that end every stop.
        std::function<void()> cleanUp;
    };

    static constexpr int maxRestarts = 5;
    static constexpr double rpcHandshakeTimeLimit = 3.0;

    explicit DaemonManager(QObject *parent = nullptr);
    explicit DaemonManager(Options options, QObject *parent = nullptr);
    ~DaemonManager() override;

    // The supervisor the application stops at termination: the newest one,
    // registered again by every start and configuration restart.
    static DaemonManager *current();

    // Creates the application's supervisor with its memory-engine repair and
    // projects hook-up, without starting it: the main window's root view
    // starts it, and the application's termination stops it.
    static DaemonManager *createForApplication(QObject *parent);
    // Creates the application's supervisor, starts supervising (without
    // waiting) and stops the engine when the application quits.
    static DaemonManager *startForApplication(QObject *parent);

    // Begins reading the login shell's environment now, for the first launch
    // to take instead of reading it then: a login shell can take its time,
    // and the application's start has other work meanwhile. A reading older
    // than a minute by then is read again.
    void readEnvironmentAhead();

    // Brings the engine under supervision. While it runs the monitoring loop
    // it returns only after stop().
    QCoro::Task<> start();
    // Ends supervision and the engine process; blocks briefly.
    void stop();
    // Stops the engine and starts a new one that reads its changed
    // configuration; true when it runs within the ready limit.
    QCoro::Task<bool> restartAfterConfigChange(int stopLimitSeconds = 2,
                                               int readyLimitSeconds = 10);
    // True when the engine answers its health route within the limit.
    QCoro::Task<bool> waitUntilReady(double limitSeconds = 3.0);

    const State &state() const { return m_state; }
    StateKind stateKind() const { return m_state.kind; }
    bool isConnected() const { return m_state.connected; }
    QString failureMessage() const { return m_state.message; }
    LocalEndpointHealth localEndpoint() const { return m_localEndpoint; }
    const std::optional<QString> &activeAgent() const { return m_activeAgent; }
    const std::optional<QString> &installedVersion() const { return m_installedVersion; }
    const std::optional<MemoryStatus> &memoryStatus() const { return m_memoryStatus; }
    const DaemonCapabilityState &capabilityState() const { return m_capabilityState; }
    const DaemonClient &client() const { return m_client; }
    EventStreamClient &eventStream() const { return *m_eventStream; }
    QProcess *process() const { return m_process; }
    bool processIsRunning() const;
    int restartCount() const { return m_restartCount; }
    bool isBootstrapping() const { return m_isBootstrapping; }
    bool isMonitoring() const;
    bool hasClaimedOwnership() const { return m_hasClaimedOwnership; }
    // Why the engine does not run, while state is failed or notInstalled;
    // otherwise Kind::none.
    const EngineStartFailure &startFailure() const { return m_startFailure; }
    // The engine this supervisor took over instead of launching one (a
    // healthy engine of this user, left running by an earlier run): its
    // process id, or 0.
    qint64 adoptedEngine() const { return m_adoptedPid; }
    const std::optional<QString> &axServerBundleOverride() const
    {
        return m_axServerBundleOverride;
    }
    void setAxServerBundleOverride(std::optional<QString> path);
    const Options &options() const { return m_options; }

    // Builds the desktop RPC channel once: a socket client on the socket
    // path, a dispatcher over `calendar` (which must outlive the supervisor)
    // and the service, which every engine start with the RPC arguments then
    // starts. The application calls it; the calendar lives above the engine.
    void installRPCChannel(CalendarProviding &calendar, const QString &appVersion);
    // The service, once installed.
    DadezizRPCService *rpcService() const { return m_rpcService; }

    // ---- Supervision steps (the monitoring loop's parts).
    // A pause that a stop cuts short.
    struct CancelToken;
    using Token = std::shared_ptr<CancelToken>;

    QCoro::Task<> monitorLoop(Token token);
    QCoro::Task<> ensureEngineRunning(Token token = {});
    void updateLocalEndpoint(bool healthy);
    QCoro::Task<> refreshEngineStatus();
    void applyCapabilities(const DaemonStatus &status);
    QCoro::Task<> launchEngine(QString executable, Token token = {});
    QCoro::Task<bool> spawnEngine(QString executable, QStringList arguments, Token token = {});
    QCoro::Task<bool> waitForEngineExit(int limitSeconds, int pollIntervalMs);
    QCoro::Task<bool> waitForRunning(int limitSeconds);

    // ---- Lookup, environment and clean-up helpers.
    static QCoro::Task<std::optional<QString>> findBinary();
    // Runs a tool to its end with the application's environment. Throws
    // ProcessStartError when it cannot start, DaemonManagerError processFailed
    // for a non-zero exit and timedOut past `timeLimitMs` (when positive).
    // Collected output comes back trimmed; nothing when it is not UTF-8.
    static QCoro::Task<std::optional<QString>> runCommand(QString executable, QStringList arguments,
                                                          bool collectOutput, int timeLimitMs = 0);
    // The login shell: $SHELL, else the user's passwd shell, else /bin/sh.
    static QString loginShell();
    // The application's environment with the login shell's on top; the
    // application's own when the shell fails or takes longer than the limit.
    static QCoro::Task<QMap<QString, QString>> loginShellEnvironment(int timeLimitMs = 10000);
    // `base` with every "NAME=value" entry of `output` (entries separated by
    // `separator`) on top; entries without "=" or with an empty name are skipped.
    static QMap<QString, QString> mergeEnvironment(QMap<QString, QString> base,
                                                   const QString &output, QChar separator);
    static QMap<QString, QString> applicationEnvironment();
    static QCoro::Task<> unloadLegacyLaunchAgent();
    static void killChromeCDPProcesses();
    static void killQztServeProcesses();
    static bool isDadezizRPCEnabled();
    static void prepareSocketDirectory(const QString &socketPath);
    // The installed memory-engine helper and the automation browser's profile.
    static QString qztExecutablePath();
    static QString chromeCDPProfileDir();

Q_SIGNALS:
    void stateChanged();
    void localEndpointChanged();
    void activeAgentChanged();
    void installedVersionChanged();
    void memoryStatusChanged();
    void capabilityStateChanged();
    void processChanged();
    void restartCountChanged();
    void isBootstrappingChanged();
    void monitoringChanged();
    void hasClaimedOwnershipChanged();
    void axServerBundleOverrideChanged();
    void startFailureChanged();

    // A spawn is about to start the engine with these arguments.
    void launchAttempted(const QStringList &arguments);
    // Working sessions are to be shown as failed with this line (the island).
    void workingSessionsFailed(const QString &line);
    // A status was read (the projects store and the memory reconcile follow it).
    void statusRead(const vantor::DaemonStatus &status);
    // A launch with the desktop RPC arguments succeeded: start the RPC service.
    void rpcServiceStartRequested();

private:
    // What a look at the engine's port before a launch decided.
    enum class PortCheck { free, adopted, blocked };
    // How the last spawn ended, for the failure the launch reports.
    struct SpawnOutcome
    {
        bool exited = false;
        int exitStatus = 0;
        QStringList errorLines;
    };

    template<typename T>
    QCoro::Task<T> guarded(QCoro::Task<T> inner);
    // Who listens on the engine's port, through the engine port guard.
    engine::PortOwner portOwner() const;
    // False (and nothing sent) while another user's program holds the port.
    bool mayContactPort();
    // Another user's program holds the port: the event stream ends and the
    // window says so, instead of anything being sent.
    void refusePortOfOtherUser();
    QCoro::Task<PortCheck> checkPortBeforeLaunch();
    // A socket holds the engine's port without listening there (an outgoing
    // connection bound to it; with `lingering`, also one closed a moment ago
    // that the system keeps): the failure that names it, else none.
    std::optional<EngineStartFailure> portTakenByConnection(bool lingering) const;
    void reportTakenPort(const EngineStartFailure &taken);
    // After a start that failed on such a socket, true (and the failure told)
    // while a program still holds it open: nothing is launched into a port
    // that cannot be bound.
    bool waitsForTakenPort();
    void reportFailure(EngineStartFailure failure, const QString &message);
    // The last spawn ended at once: the failure that says so.
    EngineStartFailure exitAtStart() const;
    void reportNotFound();
    void setStartFailure(EngineStartFailure failure);
    void stopAdoptedEngine();
    QCoro::Task<bool> askHealth();
    QCoro::Task<std::optional<QString>> lookUpBinary();
    QCoro::Task<std::optional<DaemonStatus>> tryStatus();
    QCoro::Task<> askShutdown();
    QCoro::Task<> pause(qint64 ms, Token token);
    QCoro::Task<> retireProcess(Token token);
    // Whether a stop has ended the supervision `token` is of: a pass it
    // overtook launches, adopts and reports nothing more.
    static bool stopped(const Token &token);
    // Ends a launched engine: asked first, killed when it does not go.
    void endProcess(QProcess *process);
    void startEventStream();
    void islandFailureRow();
    QCoro::Task<> runMonitor(Token token);
    // One pass of ensureEngineRunning, once no other pass runs.
    QCoro::Task<> runSupervisionPass(Token token);

    void setState(State state);
    void setLocalEndpoint(LocalEndpointHealth health);
    void setActiveAgent(std::optional<QString> value);
    void setInstalledVersion(std::optional<QString> value);
    void setMemoryStatus(std::optional<MemoryStatus> value);
    void setProcess(QProcess *process);
    void setRestartCount(int count);
    void setBootstrapping(bool value);
    void setHasClaimedOwnership(bool value);
    void setMonitor(Token token);

    platform::Clock &clock() const;

    Options m_options;
    State m_state;
    LocalEndpointHealth m_localEndpoint = LocalEndpointHealth::unknown;
    std::optional<QString> m_activeAgent;
    std::optional<QString> m_installedVersion;
    std::optional<MemoryStatus> m_memoryStatus;
    DaemonCapabilityState m_capabilityState;
    DaemonClient m_client;
    EventStreamClient *m_eventStream = nullptr;
    DadezizRPCService *m_rpcService = nullptr;
    QPointer<QProcess> m_process;
    int m_restartCount = 0;
    bool m_isBootstrapping = false;
    Token m_monitor;
    bool m_hasClaimedOwnership = false;
    std::optional<QString> m_axServerBundleOverride;
    EngineStartFailure m_startFailure;
    SpawnOutcome m_lastSpawn;
    // The environment readEnvironmentAhead() is reading or has read.
    struct EnvironmentAhead;
    std::shared_ptr<EnvironmentAhead> m_environmentAhead;
    QCoro::Task<QMap<QString, QString>> launchEnvironment();
    // A start asked for supervision and its first launch has not begun yet.
    bool m_startRequested = false;
    qint64 m_adoptedPid = 0;
    // The last start failed because a connection held the port.
    bool m_portTaken = false;
    // Opens when the newest supervision pass has ended.
    std::shared_ptr<platform::AsyncGate> m_passDone;
    // Cancelled on destruction: every pause and every engine request still
    // waiting then ends its coroutine instead of waiting for ever.
    Token m_lifetime;
};

struct DaemonManager::CancelToken
{
    bool cancelled = false;
    // Keyed, so that a pause that ended takes its callback out again: a
    // token lives as long as supervision, which may be days.
    std::map<quint64, std::function<void()>> onCancel;
    quint64 lastId = 0;

    quint64 add(std::function<void()> callback)
    {
        onCancel.emplace(++lastId, std::move(callback));
        return lastId;
    }
    void remove(quint64 id) { onCancel.erase(id); }
    void cancel()
    {
        cancelled = true;
        auto callbacks = std::move(onCancel);
        onCancel.clear();
        for (auto &[id, callback] : callbacks)
            callback();
    }
};

} // namespace vantor

// The engine supervisor against the real stand-in engine, launched through
// ORLO_BIN exactly as the application launches the engine.
#include "engine/client/DaemonLocalPresence.h"
#include "engine/supervisor/DaemonManager.h"
#include "platform/Clock.h"
#include "platform/ProcessScan.h"
#include "platform/TcpListeners.h"
#include "support/FreePort.h"
#include "support/ProcNet.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <csignal>

#include "support/WaitTask.h"

using namespace vantor;
using vantor::test::wait;
using Kind = DaemonManager::StateKind;
using Health = DaemonManager::LocalEndpointHealth;

namespace {

// Short pauses so that a whole crash-restart cycle takes seconds.
DaemonManager::Timings fastTimings()
{
    DaemonManager::Timings t;
    t.monitorPauseMs = 300;
    t.recheckPauseMs = 200;
    t.spawnSettleMs = 150;
    // A loaded machine (a full sanitized run) can take many seconds to start
    // the stand-in, or to see it end when it refuses its arguments; a healthy
    // one answers the first poll, and one that ended stops the polls, whatever
    // the count.
    t.healthPollMs = 250;
    t.healthPolls = 240;
    t.attemptPauseMs = 50;
    t.stopChecks = 10;
    t.stopCheckMs = 50;
    t.readyPollMs = 50;
    t.exitPollMs = 50;
    return t;
}

// The kernel's start time of a process ("/proc/PID/stat", field 22), or
// nothing once it is gone.
QByteArray processStartTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return {};
    // The fields after the name begin with the state, field 3.
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    return fields.size() > 19 ? fields[19] : QByteArray();
}

// What a supervisor did, in order.
struct Recorder
{
    QStringList states;
    QList<QStringList> launches;
    QList<qint64> pids;
    // Beside each pid: a test that runs for long sees the system give a
    // pid to another process, and the start time tells the two apart.
    QList<QByteArray> startTimes;
    int failureRows = 0;
    int rpcStarts = 0;
    int cleanUps = 0;

    void attach(DaemonManager &manager)
    {
        QObject::connect(&manager, &DaemonManager::stateChanged, &manager,
                         [this, &manager] { states << manager.state().describe(); });
        QObject::connect(&manager, &DaemonManager::launchAttempted, &manager,
                         [this](const QStringList &arguments) { launches << arguments; });
        QObject::connect(&manager, &DaemonManager::processChanged, &manager, [this, &manager] {
            if (manager.process()) {
                pids << manager.process()->processId();
                startTimes << processStartTime(pids.constLast());
            }
        });
        QObject::connect(&manager, &DaemonManager::workingSessionsFailed, &manager,
                         [this](const QString &) { ++failureRows; });
        QObject::connect(&manager, &DaemonManager::rpcServiceStartRequested, &manager,
                         [this] { ++rpcStarts; });
    }

    // The `index`th launched engine still runs.
    bool launchedIsAlive(qsizetype index) const
    {
        const qint64 pid = pids.at(index);
        return platform::processIsAlive(pid) && processStartTime(pid) == startTimes.at(index);
    }
};

// A listener of this user that is not the engine: it answers every request
// with a plain page (or, `silent`, takes it and never answers) and remembers
// what it was asked.
class PlainListener : public QTcpServer
{
public:
    QList<QByteArray> requests;
    int connections = 0;

    explicit PlainListener(quint16 port = 0, bool silent = false)
    {
        listen(QHostAddress::LocalHost, port);
        connect(this, &QTcpServer::newConnection, this, [this, silent] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, silent] {
                    const QByteArray head = socket->readAll();
                    requests << head.left(head.indexOf("\r\n"));
                    if (silent)
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                                  "Content-Length: 5\r\nConnection: close\r\n\r\nhello");
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
};

// A /proc/net folder whose tcp file lists one listener of another user on
// 127.0.0.1:`port` (tcp6 lists nothing).
QString ownProgramName()
{
    QFile comm(u"/proc/self/comm"_qs);
    comm.open(QIODevice::ReadOnly);
    return QString::fromUtf8(comm.readAll()).trimmed();
}

} // namespace

class DaemonManagerTest : public QObject
{
    Q_OBJECT

private:
    int m_port = 0;
    Recorder m_record;

    DaemonManager::Options options(bool rpc = true)
    {
        DaemonManager::Options o;
        o.port = m_port;
        o.timings = fastTimings();
        o.underTestHarness = false;
        o.environment = []() -> QCoro::Task<QMap<QString, QString>> {
            co_return DaemonManager::applicationEnvironment();
        };
        o.rpcEnabled = [rpc] { return rpc; };
        o.cleanUp = [this] { ++m_record.cleanUps; };
        return o;
    }

    QStringList rpcArguments() const
    {
        DaemonManager::Options o;
        return {QStringLiteral("--rpc-socket"), o.socketPath, QStringLiteral("--rpc-pidfile"),
                o.pidfilePath};
    }

    static QStringList args(const char *text) { return QString::fromLatin1(text).split(u' '); }

private Q_SLOTS:
    void init()
    {
        m_port = vantor::test::freePort();
        m_record = {};
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_port));
        qputenv("ORLO_BIN", qgetenv("ORLO_STUB_BIN"));
        qunsetenv("ORLO_STUB_NEVER_HEALTHY");
        qunsetenv("ORLO_STUB_CRASH_AFTER");
        qunsetenv("ORLO_STUB_REFUSE_ARG");
        qunsetenv("ORLO_STUB_CONTROL_PORT");
    }

    void cleanup()
    {
        if (DaemonManager *current = DaemonManager::current())
            current->stop();
    }

    void launchesReadsStatusAndStops()
    {
        DaemonManager manager(options());
        m_record.attach(manager);
        QCOMPARE(DaemonManager::current(), &manager);
        auto running = manager.start();

        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(true), 60000);
        QCOMPARE(m_record.launches.size(), 1);
        QCOMPARE(m_record.launches.first(), args("daemon start --force") + rpcArguments());
        QCOMPARE(m_record.states,
                 QStringList({QStringLiteral("starting"),
                              QStringLiteral("running(connected: false)"),
                              QStringLiteral("running(connected: true)")}));
        QCOMPARE(manager.localEndpoint(), Health::ready);
        QCOMPARE(manager.restartCount(), 0);
        QCOMPARE(manager.activeAgent(), std::optional<QString>(QStringLiteral("main")));
        QCOMPARE(manager.installedVersion(),
                 std::optional<QString>(QString::fromLatin1(VANTOR_VERSION "-stub")));
        QVERIFY(manager.capabilityState().hasObservedSuccessfulStatus);
        QVERIFY(manager.capabilityState().tokens.contains(QStringLiteral("project_entity_v1")));
        QTRY_COMPARE_WITH_TIMEOUT(m_record.rpcStarts, 1, 60000);
        QVERIFY(manager.isMonitoring());
        QVERIFY(manager.processIsRunning());
        const qint64 pid = manager.process()->processId();

        manager.stop();
        QCOMPARE(manager.state(), DaemonManager::State::starting());
        QCOMPARE(manager.localEndpoint(), Health::down);
        QVERIFY(!manager.activeAgent());
        QVERIFY(!manager.process());
        QCOMPARE(DaemonManager::current(), nullptr);
        QCOMPARE(m_record.cleanUps, 1);
        QVERIFY(!platform::processIsAlive(pid));
        // The capabilities of the last status stay.
        QVERIFY(manager.capabilityState().hasObservedSuccessfulStatus);
        wait(std::move(running));
        QVERIFY(!manager.isMonitoring());
    }

    void launchAttempts_data()
    {
        QTest::addColumn<bool>("rpc");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QStringList>("attempts"); // "+rpc" marks the RPC arguments
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("rpcStarts");

        QTest::newRow("rpc, first attempt")
                << true << QString() << QStringList {"force+rpc"} << true << 1;
        QTest::newRow("rpc, --force refused")
                << true << QStringLiteral("--force") << QStringList {"force+rpc", "plain+rpc"}
                << true << 1;
        QTest::newRow("rpc, rpc arguments refused")
                << true << QStringLiteral("--rpc-socket")
                << QStringList {"force+rpc", "plain+rpc", "force"} << true << 0;
        QTest::newRow("rpc, everything refused")
                << true << QStringLiteral("start")
                << QStringList {"force+rpc", "plain+rpc", "force", "plain"} << false << 0;
        QTest::newRow("no rpc, --force refused") << false << QStringLiteral("--force")
                                                 << QStringList {"force", "plain"} << true << 0;
        QTest::newRow("no rpc, everything refused")
                << false << QStringLiteral("start") << QStringList {"force", "plain"} << false << 0;
    }

    void launchAttempts()
    {
        QFETCH(bool, rpc);
        QFETCH(QString, refused);
        QFETCH(QStringList, attempts);
        QFETCH(bool, running);
        QFETCH(int, rpcStarts);
        if (!refused.isEmpty())
            qputenv("ORLO_STUB_REFUSE_ARG", refused.toUtf8());

        DaemonManager manager(options(rpc));
        m_record.attach(manager);
        // The first supervision pass: find, launch, read the status.
        wait(manager.ensureEngineRunning());

        QList<QStringList> expected;
        for (const QString &attempt : attempts) {
            QStringList arguments = attempt.startsWith(u"force") ? args("daemon start --force")
                                                                 : args("daemon start");
            if (attempt.endsWith(u"+rpc"))
                arguments += rpcArguments();
            expected << arguments;
        }
        QCOMPARE(m_record.launches, expected);
        QCOMPARE(manager.restartCount(), running ? 0 : 1);
        if (running) {
            QCOMPARE(manager.state(), DaemonManager::State::running(true));
            QCOMPARE(manager.localEndpoint(), Health::ready);
        } else {
            // The failed status read that follows does not hide the failure.
            QCOMPARE(manager.state(),
                     DaemonManager::State::failed(QStringLiteral("Engine not responding")));
            QCOMPARE(manager.localEndpoint(), Health::down);
            QCOMPARE(m_record.failureRows, 1);
            // The window learns that it ended at once, and what it said.
            QCOMPARE(manager.startFailure().kind, EngineStartFailure::Kind::exitedAtStart);
            QCOMPARE(manager.startFailure().exitStatus, 64);
            QCOMPARE(manager.startFailure().errorLines,
                     QStringList {u"orlo-stub: refusing argument start"_qs});
        }
        test::runQueuedWork();
        QCOMPARE(m_record.rpcStarts, rpcStarts);
        manager.stop();
    }

    // A start that ends in failure while its health is polled is reported
    // as ended, with what it said, at once: the polls left (here far past the
    // test's bound) could never be answered.
    void endingDuringHealthPollsStopsThem()
    {
        qputenv("ORLO_STUB_REFUSE_ARG", "start");
        DaemonManager::Options o = options(false);
        o.timings.spawnSettleMs = 0;
        o.timings.healthPollMs = 1000;
        o.timings.healthPolls = 3600;
        DaemonManager manager(o);
        m_record.attach(manager);
        QCoro::Task<> pass = manager.ensureEngineRunning();
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(),
                                  DaemonManager::State::failed(u"Engine not responding"_qs), 60000);
        QCOMPARE(manager.startFailure().kind, EngineStartFailure::Kind::exitedAtStart);
        QCOMPARE(manager.startFailure().exitStatus, 64);
        QCOMPARE(manager.startFailure().errorLines,
                 QStringList {u"orlo-stub: refusing argument start"_qs});
        QCOMPARE(m_record.launches.size(), 2);
        wait(std::move(pass));
    }

    void crashRestartsStopAtTheLimit()
    {
        qputenv("ORLO_STUB_CRASH_AFTER", "0");
        DaemonManager manager(options(false));
        m_record.attach(manager);
        // What the window could read at each change: the failure and its
        // cause as soon as the first launch has failed, through every restart.
        int launchesAtFirstFailure = -1;
        QList<EngineStartFailure> failuresWhileRestarting;
        connect(&manager, &DaemonManager::stateChanged, this, [&] {
            if (manager.state().kind == Kind::failed && launchesAtFirstFailure < 0)
                launchesAtFirstFailure = int(m_record.launches.size());
        });
        connect(&manager, &DaemonManager::isBootstrappingChanged, this, [&] {
            if (manager.isBootstrapping() && manager.state().kind == Kind::failed)
                failuresWhileRestarting << manager.startFailure();
        });
        auto running = manager.start();

        const DaemonManager::State limit = DaemonManager::State::failed(
                QStringLiteral("Engine crashed 5 times, stopped restarting"));
        // Generous: ten launches take long in a sanitizer build, longer still
        // on a busy machine (over a minute seen).
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), limit, 180000);
        // Five launches of two attempts each, then no more.
        QCOMPARE(m_record.launches.size(), 10);
        QCOMPARE(manager.restartCount(), 5);
        QCOMPARE(manager.localEndpoint(), Health::down);
        // Failed once the first launch (its two attempts) had failed, and
        // never "starting" again while the restart policy went on.
        QCOMPARE(launchesAtFirstFailure, 2);
        QCOMPARE(m_record.states,
                 QStringList({u"starting"_qs, u"failed(Engine not responding)"_qs,
                              u"failed(Engine crashed 5 times, stopped restarting)"_qs}));
        QCOMPARE(failuresWhileRestarting.size(), 4);
        for (const EngineStartFailure &failure : std::as_const(failuresWhileRestarting)) {
            QCOMPARE(failure.kind, EngineStartFailure::Kind::exitedAtStart);
            QCOMPARE(failure.exitStatus, 70);
            QCOMPARE(failure.errorLines, QStringList {u"orlo-stub: crashing at once"_qs});
        }
        QTest::qWait(1500);
        QCOMPARE(manager.state(), limit);
        QCOMPARE(m_record.launches.size(), 10);
        QVERIFY(m_record.failureRows >= 6); // five launches, then the limit on every pass
        QCOMPARE(manager.startFailure().kind, EngineStartFailure::Kind::restartLimit);
        QVERIFY(manager.startFailure().exited);
        QCOMPARE(manager.startFailure().exitStatus, 70);
        QCOMPARE(manager.startFailure().errorLines,
                 QStringList {u"orlo-stub: crashing at once"_qs});

        // A start while supervised (the window's Retry) shows "starting" at
        // once and makes new launches, which fail the same way.
        auto again = manager.start();
        QCOMPARE(manager.state(), DaemonManager::State::starting());
        QCOMPARE(manager.startFailure().kind, EngineStartFailure::Kind::none);
        QTRY_VERIFY_WITH_TIMEOUT(m_record.launches.size() > 10, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(manager.startFailure().kind,
                                  EngineStartFailure::Kind::exitedAtStart, 15000);
        wait(std::move(again));

        // A retry (stop, start) grants five new launches and registers again.
        manager.stop();
        wait(std::move(running));
        qunsetenv("ORLO_STUB_CRASH_AFTER");
        auto retried = manager.start();
        QCOMPARE(DaemonManager::current(), &manager);
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(true), 60000);
        QCOMPARE(manager.restartCount(), 0);
        manager.stop();
        wait(std::move(retried));
    }

    // A start whose engine never answers its health route has failed: the
    // engine is ended, the failure stands over the status read that follows
    // and over later passes, the restart policy tries again up to its
    // limit, and a start (the window's Retry) launches anew.
    void neverAnsweringStartFailsAndEndsItsEngine()
    {
        qputenv("ORLO_STUB_NEVER_HEALTHY", "1");
        DaemonManager::Options o = options(false);
        o.timings.healthPolls = 4;
        DaemonManager manager(o);
        m_record.attach(manager);
        auto running = manager.start();

        // Two attempts whose engines start but never answer, both ended.
        const DaemonManager::State notResponding =
                DaemonManager::State::failed(QStringLiteral("Engine not responding"));
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), notResponding, 60000);
        QCOMPARE(m_record.launches.size(), 2);
        QCOMPARE(m_record.pids.size(), 2);
        QVERIFY(!m_record.launchedIsAlive(0));
        QVERIFY(!m_record.launchedIsAlive(1));
        QVERIFY(!manager.processIsRunning());
        QCOMPARE(manager.localEndpoint(), Health::down);
        QCOMPARE(manager.startFailure().kind, EngineStartFailure::Kind::notResponding);
        // Never taken for a running engine that reconnects.
        const DaemonManager::State limit = DaemonManager::State::failed(
                QStringLiteral("Engine crashed 5 times, stopped restarting"));
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), limit, 60000);
        QVERIFY(!m_record.states.contains(u"running(connected: false)"_qs));
        QCOMPARE(m_record.launches.size(), 10);
        QCOMPARE(manager.restartCount(), 5);
        for (qsizetype i = 0; i < m_record.pids.size(); ++i)
            QVERIFY2(!m_record.launchedIsAlive(i),
                     QByteArray::number(m_record.pids[i]).constData());
        // Later passes leave it there.
        const int rows = m_record.failureRows;
        QTRY_VERIFY_WITH_TIMEOUT(m_record.failureRows >= rows + 3, 60000);
        QCOMPARE(manager.state(), limit);
        QCOMPARE(m_record.launches.size(), 10);

        // A start while supervised (the window's Retry) launches again.
        qunsetenv("ORLO_STUB_NEVER_HEALTHY");
        auto retried = manager.start();
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(true), 60000);
        QCOMPARE(m_record.launches.size(), 11);
        QCOMPARE(manager.restartCount(), 0);
        manager.stop();
        wait(std::move(retried));
        wait(std::move(running));
    }

    // An engine that answered when it started and then falls silent while
    // its process lives is left alone: reconnecting, never relaunched.
    void silentEngineIsNeverRelaunched()
    {
        const int controlPort = vantor::test::freePort();
        qputenv("ORLO_STUB_CONTROL_PORT", QByteArray::number(controlPort));
        DaemonManager manager(options(false));
        m_record.attach(manager);
        auto running = manager.start();
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(true), 60000);
        QCOMPARE(m_record.launches.size(), 1);

        test::StubEngineProcess engine;
        engine.attach(m_port, controlPort);
        engine.failNext(u"GET"_qs, u"/health"_qs, 503, "{}", 100000);
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(false), 60000);
        QTest::qWait(1500);
        QCOMPARE(manager.state(), DaemonManager::State::running(false));
        QCOMPARE(manager.localEndpoint(), Health::reconnecting);
        QCOMPARE(m_record.launches.size(), 1);
        QVERIFY(manager.processIsRunning());

        manager.stop();
        QVERIFY(!platform::processIsAlive(m_record.pids[0]));
        wait(std::move(running));
        qunsetenv("ORLO_STUB_CONTROL_PORT");
    }

    void crashedEngineIsRelaunched()
    {
        qputenv("ORLO_STUB_CRASH_AFTER", "1");
        DaemonManager manager(options(false));
        m_record.attach(manager);
        auto running = manager.start();

        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(true), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(m_record.launches.size() >= 2, 60000);
        QCOMPARE(m_record.launches.at(1), args("daemon start --force"));
        QTRY_COMPARE_WITH_TIMEOUT(manager.localEndpoint(), Health::ready, 60000);
        // Healthy launches reset the count, so crashes never add up.
        QVERIFY(manager.restartCount() <= 1);
        manager.stop();
        wait(std::move(running));
    }

    // A stop (the application quitting) that comes while a pass is under
    // way ends the pass: nothing is launched after it, and an engine it had
    // just launched is ended with the rest. Before, the quit left an engine
    // running.
    void stopDuringAPassLeavesNoEngine_data()
    {
        QTest::addColumn<bool>("whileSettling");
        QTest::newRow("restart after a crash, while the dead engine is checked again") << false;
        QTest::newRow("first launch, while the new engine settles") << true;
    }
    void stopDuringAPassLeavesNoEngine()
    {
        QFETCH(bool, whileSettling);
        DaemonManager::Options o = options(false);
        // Long enough that the stop surely comes inside the pause.
        if (whileSettling)
            o.timings.spawnSettleMs = 600'000;
        else
            o.timings.recheckPauseMs = 600'000;
        DaemonManager manager(o);
        m_record.attach(manager);
        if (whileSettling) {
            QObject::connect(&manager, &DaemonManager::launchAttempted, &manager, [&manager] {
                QTimer::singleShot(0, &manager, [&manager] { manager.stop(); });
            });
        }
        auto running = manager.start();
        if (!whileSettling) {
            QTRY_COMPARE_WITH_TIMEOUT(manager.localEndpoint(), Health::ready, 60000);
            QVERIFY(manager.processIsRunning());
            ::kill(pid_t(manager.process()->processId()), SIGKILL);
            // The pass found it silent and waits to ask again.
            QTRY_VERIFY_WITH_TIMEOUT(manager.localEndpoint() != Health::ready, 60000);
            manager.stop();
        }
        wait(std::move(running));
        QVERIFY(!manager.isMonitoring());
        QCOMPARE(m_record.launches.size(), 1);
        QCOMPARE(manager.state(), DaemonManager::State::starting());
        QCOMPARE(manager.localEndpoint(), Health::down);
        QVERIFY(!manager.processIsRunning());
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        QVERIFY2(!probe.waitForConnected(5000), "an engine still listens on the port");
    }

    void monitoringCadence()
    {
        // Real pauses on a manual clock: 5 s between passes, 2 s before the
        // second health check of a pass, and no end on notInstalled.
        platform::ManualClock clock;
        DaemonManager::Options o = options();
        o.clock = &clock;
        o.timings = DaemonManager::Timings();
        int lookups = 0;
        o.findBinary = [&lookups]() -> QCoro::Task<std::optional<QString>> {
            ++lookups;
            co_return std::nullopt;
        };
        DaemonManager manager(o);
        auto running = manager.start();
        // Lets the pass run up to its next pause.
        auto settle = [&clock] { QTRY_VERIFY_WITH_TIMEOUT(clock.pendingCalls() > 0, 60000); };

        settle();
        QCOMPARE(lookups, 1);
        QCOMPARE(manager.state(), DaemonManager::State::notInstalled());
        clock.advance(4999);
        test::runQueuedWork();
        QCOMPARE(clock.pendingCalls(), 1);
        clock.advance(1); // the 5 s pause ends; the first health check fails
        settle();
        clock.advance(1999);
        test::runQueuedWork();
        QCOMPARE(lookups, 1);
        clock.advance(1); // the 2 s re-check fails too: look up again
        settle();
        QCOMPARE(lookups, 2);
        QCOMPARE(manager.state(), DaemonManager::State::notInstalled());
        QCOMPARE(manager.localEndpoint(), Health::down);

        // A stop ends the pause at once and with it the loop.
        manager.stop();
        wait(std::move(running));
        QVERIFY(!manager.isMonitoring());
    }

    void noExecutableMeansNotInstalled()
    {
        DaemonManager::Options o = options();
        o.findBinary = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
        o.searchedPlaces = [] { return QStringList {u"/a/orlo"_qs, u"/b/orlo"_qs}; };
        DaemonManager manager(o);
        m_record.attach(manager);
        wait(manager.ensureEngineRunning());
        QCOMPARE(manager.state(), DaemonManager::State::notInstalled());
        QCOMPARE(manager.localEndpoint(), Health::down);
        QVERIFY(m_record.launches.isEmpty());
        QCOMPARE(manager.startFailure().kind, EngineStartFailure::Kind::notFound);
        QCOMPARE(manager.startFailure().searched, (QStringList {u"/a/orlo"_qs, u"/b/orlo"_qs}));
    }

    // An engine of this user that answers like the engine (one a crashed
    // run left behind) is taken over, not launched a second time; stopping
    // supervision stops it.
    void adoptsRunningEngineOfThisUser()
    {
        test::StubEngineProcess left;
        QVERIFY(left.start());
        DaemonManager::Options o = options(false);
        o.port = left.port();
        DaemonManager manager(o);
        m_record.attach(manager);
        auto running = manager.start();
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(true), 60000);
        QVERIFY(m_record.launches.isEmpty());
        QCOMPARE(manager.adoptedEngine(), left.process().processId());
        QVERIFY(manager.hasClaimedOwnership());
        // Later passes leave it alone while it answers.
        QTest::qWait(800);
        QVERIFY(m_record.launches.isEmpty());
        QVERIFY(left.requests(u"/shutdown"_qs).isEmpty());

        manager.stop();
        QVERIFY(left.process().waitForFinished(5000));
        wait(std::move(running));
    }

    // The stand-in never shares its port: a second copy on a taken port fails
    // (no SO_REUSEPORT splitting the requests between them), and "--force"
    // replaces an engine there but nothing else.
    void standInNeverSharesItsPort()
    {
        QTemporaryDir data;
        const auto second = [&data](QProcess &process, int port, bool force) {
            QStringList arguments = args("daemon start --control-port 0 --port");
            arguments << QString::number(port) << u"--data-dir"_qs << data.path();
            if (force)
                arguments << u"--force"_qs;
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.start(qEnvironmentVariable("ORLO_STUB_BIN"), arguments);
        };

        test::StubEngineProcess first;
        QVERIFY(first.start());
        QProcess plain;
        second(plain, first.port(), false);
        QTRY_COMPARE_WITH_TIMEOUT(plain.state(), QProcess::NotRunning, 60000);
        QCOMPARE(plain.exitCode(), 1);
        QVERIFY(plain.readAll().contains("cannot bind"));
        QCOMPARE(first.process().state(), QProcess::Running);
        QVERIFY(first.requests(u"/shutdown"_qs).isEmpty());

        PlainListener other;
        QVERIFY(other.isListening());
        QProcess forcedOnOther;
        second(forcedOnOther, other.serverPort(), true);
        QTRY_COMPARE_WITH_TIMEOUT(forcedOnOther.state(), QProcess::NotRunning, 60000);
        QCOMPARE(forcedOnOther.exitCode(), 1);
        QCOMPARE(other.requests, QList<QByteArray> {"GET /health HTTP/1.1"});

        QProcess replacing;
        second(replacing, first.port(), true);
        QByteArray output;
        const QByteArray listening = "listening port=" + QByteArray::number(first.port()) + ' ';
        QTRY_VERIFY_WITH_TIMEOUT((output += replacing.readAll()).contains(listening), 60000);
        // The first let go of the port when asked to shut down (how soon its
        // process ends is its own matter).
        replacing.terminate();
        QVERIFY(replacing.waitForFinished(5000));
    }

    // A program of this user that holds the port but is not the engine is
    // named, never sent "/shutdown" (nor launched beside), and the
    // supervisor looks again on its usual cadence. One that takes the
    // connection and never answers is named within the health probe's limit,
    // not after the minute a request may wait.
    void portHeldByAnotherProgramOfThisUser_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("answers a plain page") << false;
        QTest::newRow("never answers") << true;
    }
    void portHeldByAnotherProgramOfThisUser()
    {
        QFETCH(bool, silent);
        auto holder = std::make_unique<PlainListener>(quint16(m_port), silent);
        QVERIFY(holder->isListening());
        DaemonManager manager(options(false));
        m_record.attach(manager);
        auto running = manager.start();
        const QString message = u"Port %1 is in use by %2"_qs.arg(m_port).arg(ownProgramName());
        // Half the minute an unanswered request would have taken.
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::failed(message),
                                  int(DaemonClient::requestTimeout.count() / 2));
        QCOMPARE(manager.startFailure().kind, EngineStartFailure::Kind::portHeldByProgram);
        QCOMPARE(manager.startFailure().port, m_port);
        QCOMPARE(manager.startFailure().program, ownProgramName());
        QTest::qWait(800); // a few passes
        QVERIFY(m_record.launches.isEmpty());
        QVERIFY(!holder->requests.isEmpty());
        for (const QByteArray &request : std::as_const(holder->requests))
            QCOMPARE(request, QByteArray("GET /health HTTP/1.1"));

        // Once the port is free, the next pass launches.
        holder.reset();
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(true), 60000);
        QCOMPARE(m_record.launches.size(), 1);
        manager.stop();
        wait(std::move(running));
    }

    // A connection of this user bound to the engine's port (nothing listens
    // there) keeps the engine from binding it: the start is told as the port
    // in use, at once and by the program's name, never as a crash; it counts
    // nothing towards the restart limit, no engine is launched while the
    // connection stays, and the engine starts by itself once it has gone.
    void portHeldByAConnectionIsNamedAndFreedByItself()
    {
        QTcpServer far;
        QVERIFY(far.listen(QHostAddress::LocalHost));
        auto connection = std::make_unique<QTcpSocket>();
        QVERIFY(connection->bind(QHostAddress::LocalHost, quint16(m_port),
                                 QAbstractSocket::DontShareAddress));
        connection->connectToHost(QHostAddress::LocalHost, far.serverPort());
        QVERIFY(connection->waitForConnected(10000));
        QVERIFY(platform::loopbackListeners(quint16(m_port)).isEmpty());

        DaemonManager manager(options(false));
        m_record.attach(manager);
        auto running = manager.start();
        const QString message = u"Port %1 is in use by %2"_qs.arg(m_port).arg(ownProgramName());
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::failed(message), 60000);
        QCOMPARE(manager.startFailure().kind, EngineStartFailure::Kind::portHeldByProgram);
        QCOMPARE(manager.startFailure().program, ownProgramName());
        // The one launch (its two attempts) that found the port taken.
        QCOMPARE(m_record.launches.size(), 2);
        QCOMPARE(manager.restartCount(), 0);
        QVERIFY(!m_record.states.contains(u"failed(Engine not responding)"_qs));
        // Passes go on without launching into the taken port.
        const int rows = m_record.failureRows;
        QTRY_VERIFY_WITH_TIMEOUT(m_record.failureRows >= rows + 3, 60000);
        QCOMPARE(manager.state(), DaemonManager::State::failed(message));
        QCOMPARE(m_record.launches.size(), 2);
        QCOMPARE(manager.restartCount(), 0);

        // Closed by the far end first, so that the system keeps nothing of
        // it on the engine's port (the closing side's socket lingers).
        QTRY_VERIFY(far.hasPendingConnections());
        far.nextPendingConnection()->close();
        QTRY_COMPARE(connection->state(), QAbstractSocket::UnconnectedState);
        connection.reset();
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(true), 60000);
        QCOMPARE(m_record.launches.size(), 3);
        QVERIFY(!m_record.states.join(u' ').contains(u"crashed"_qs));
        manager.stop();
        wait(std::move(running));
    }

    // Another user's listener is never sent anything: no health check, no
    // status, no shutdown, no launch into it; the supervisor says so and
    // looks again on its usual cadence.
    void otherUsersListenerIsNeverContacted()
    {
        auto listener = std::make_unique<PlainListener>(quint16(m_port));
        QVERIFY(listener->isListening());
        QTemporaryDir procNet;
        QVERIFY(test::writeOtherUserListener(procNet.path(), m_port));
        DaemonManager::Options o = options(false);
        o.procNet = procNet.path();
        DaemonManager manager(o);
        m_record.attach(manager);
        auto running = manager.start();
        const DaemonManager::State refused = DaemonManager::State::failed(
                u"Port %1 is in use by another user's program"_qs.arg(m_port));
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), refused, 60000);
        QCOMPARE(manager.startFailure().kind, EngineStartFailure::Kind::portHeldByOtherUser);
        QCOMPARE(manager.startFailure().port, m_port);
        QVERIFY(!wait(manager.waitUntilReady(0.3)));
        QTest::qWait(1200); // several passes
        QCOMPARE(manager.state(), refused);
        QCOMPARE(listener->connections, 0);
        QVERIFY(m_record.launches.isEmpty());

        // The port freed: the next pass launches the engine.
        listener.reset();
        QFile::remove(procNet.filePath(u"tcp"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(true), 60000);
        QCOMPARE(m_record.launches.size(), 1);
        manager.stop();
        wait(std::move(running));
    }

    // The local-presence token is in the engine's environment and nowhere
    // else: not in the application's, so no other child inherits it.
    void presenceTokenGoesOnlyToTheEngine()
    {
        DaemonManager manager(options(false));
        wait(manager.ensureEngineRunning());
        QVERIFY(manager.processIsRunning());
        const QString token = DaemonLocalPresence::token();
        QFile environ(u"/proc/%1/environ"_qs.arg(manager.process()->processId()));
        QVERIFY(environ.open(QIODevice::ReadOnly));
        const QList<QByteArray> variables = environ.readAll().split('\0');
        QVERIFY(variables.contains("VANTOR_LOCAL_PRESENCE_TOKEN=" + token.toUtf8()));
        QVERIFY(!qEnvironmentVariableIsSet(DaemonLocalPresence::environmentVariable));
        const QMap<QString, QString> shell = wait(DaemonManager::loginShellEnvironment(5000));
        QVERIFY(!shell.contains(QString::fromLatin1(DaemonLocalPresence::environmentVariable)));
        manager.stop();
    }

    // The environment read ahead, still being read when the launch comes,
    // is waited for and taken: the login shell runs once.
    void launchTakesTheEnvironmentReadAhead()
    {
        DaemonManager::Options o = options(false);
        auto reads = std::make_shared<int>(0);
        o.environment = [reads]() -> QCoro::Task<QMap<QString, QString>> {
            const int reading = ++*reads;
            QTimer slow;
            slow.setSingleShot(true);
            slow.start(150);
            co_await slow;
            QMap<QString, QString> variables = DaemonManager::applicationEnvironment();
            variables.insert(u"VANTOR_TEST_READING"_qs, QString::number(reading));
            co_return variables;
        };
        DaemonManager manager(o);
        manager.readEnvironmentAhead();
        manager.readEnvironmentAhead();
        QCOMPARE(*reads, 1);
        wait(manager.ensureEngineRunning());
        QVERIFY(manager.processIsRunning());
        QCOMPARE(*reads, 1);
        QFile environ(u"/proc/%1/environ"_qs.arg(manager.process()->processId()));
        QVERIFY(environ.open(QIODevice::ReadOnly));
        QVERIFY(environ.readAll().split('\0').contains("VANTOR_TEST_READING=1"));
        manager.stop();
    }

    // A supervisor destroyed in the middle of supervising ends the
    // coroutines it started: the task of start() completes instead of
    // waiting for ever (and leaking its frames).
    void destructionEndsSupervision()
    {
        platform::ManualClock clock;
        DaemonManager::Options o = options();
        o.clock = &clock;
        o.findBinary = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
        auto manager = std::make_unique<DaemonManager>(o);
        auto running = manager->start();
        QTRY_VERIFY_WITH_TIMEOUT(clock.pendingCalls() > 0, 60000); // in its 5 s pause
        QVERIFY(!running.isReady());
        manager.reset();
        QVERIFY(running.isReady());
        QCOMPARE(DaemonManager::current(), nullptr);
    }

    // An answer that came just before the supervisor went waits for its turn
    // on the event loop, which may never come (the application ends first):
    // the destruction ends that coroutine too, frames and all.
    void destructionEndsAnAnsweredRequest()
    {
        DaemonManager::Options o = options();
        o.findBinary = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
        auto manager = std::make_unique<DaemonManager>(o);
        auto running = manager->start();
        QVERIFY(!running.isReady()); // the lookup answered; its turn is posted
        manager.reset();
        QVERIFY(running.isReady());
    }

    void errorTailKeepsTheLastLines()
    {
        ErrorTail tail;
        QByteArray many;
        for (int i = 1; i <= 30; ++i)
            many += "line " + QByteArray::number(i) + '\n';
        // In pieces that split lines.
        for (qsizetype at = 0; at < many.size(); at += 7)
            tail.append(many.mid(at, 7));
        QStringList expected;
        for (int i = 11; i <= 30; ++i)
            expected << u"line %1"_qs.arg(i);
        QCOMPARE(tail.lines(), expected);

        ErrorTail partial;
        partial.append("first\r\n" + QByteArray(2000, 'x'));
        partial.append(QByteArray(2000, 'y'));
        QCOMPARE(partial.lines().size(), 2);
        QCOMPARE(partial.lines().at(0), u"first"_qs);
        QCOMPARE(partial.lines().at(1), QString(ErrorTail::maxLineLength, u'x'));

        // What the engine says is shown and logged with its secrets cut, an
        // unfinished last line too.
        ErrorTail secrets;
        secrets.append("fetch https://h/p?token=SECRET123 failed\nAuthorization: Bearer SEC");
        secrets.append("RET123\nORLO_API_KEY=SECRET");
        QCOMPARE(secrets.lines(),
                 (QStringList {u"fetch https://h/p?[redacted] failed"_qs,
                               u"Authorization: Bearer [redacted]"_qs,
                               u"ORLO_API_KEY=[redacted]"_qs}));
    }

    void harnessLeavesTheEngineAlone()
    {
        DaemonManager::Options o = options();
        o.underTestHarness = true;
        DaemonManager manager(o);
        m_record.attach(manager);
        wait(manager.start());
        manager.stop();
        QCOMPARE(manager.state(), DaemonManager::State::unknown());
        QVERIFY(m_record.launches.isEmpty());
        QCOMPARE(m_record.cleanUps, 0);
        QCOMPARE(DaemonManager::current(), &manager);
    }

    void stopWithoutProcessOnlyChangesFields()
    {
        DaemonManager manager(options());
        manager.stop();
        QCOMPARE(manager.state(), DaemonManager::State::starting());
        QCOMPARE(manager.localEndpoint(), Health::down);
        QCOMPARE(m_record.cleanUps, 1);
    }

    void secondStartWhileRunningOnlyChecksHealth()
    {
        DaemonManager manager(options());
        m_record.attach(manager);
        auto running = manager.start();
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(true), 60000);
        wait(manager.start());
        QCOMPARE(m_record.launches.size(), 1);
        QCOMPARE(manager.localEndpoint(), Health::ready);
        manager.stop();
        wait(std::move(running));
    }

    void waitUntilReady()
    {
        platform::ManualClock clock;
        DaemonManager::Options o = options();
        o.clock = &clock;
        DaemonManager manager(o);
        // Nothing runs and nothing was reconnecting: one health request, no waiting.
        const qint64 before = clock.monotonicMs();
        QCOMPARE(wait(manager.waitUntilReady(3.0)), false);
        QCOMPARE(clock.monotonicMs(), before);
        QCOMPARE(manager.localEndpoint(), Health::down);

        test::StubEngineProcess stub;
        QVERIFY(stub.start());
        DaemonManager::Options answered = options();
        answered.port = stub.port();
        DaemonManager other(answered);
        QCOMPARE(wait(other.waitUntilReady(3.0)), true);
        QCOMPARE(other.localEndpoint(), Health::ready);
        QCOMPARE(other.state(), DaemonManager::State::unknown());
    }

    void configurationRestartStartsANewEngine()
    {
        DaemonManager manager(options());
        m_record.attach(manager);
        auto running = manager.start();
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(true), 60000);
        const qint64 first = manager.process()->processId();

        QCOMPARE(wait(manager.restartAfterConfigChange(2, 10)), true);
        QCOMPARE(DaemonManager::current(), &manager);
        // The new engine may answer while its launch still settles.
        QTRY_VERIFY_WITH_TIMEOUT(manager.processIsRunning(), 60000);
        QVERIFY(manager.process()->processId() != first);
        QVERIFY(!platform::processIsAlive(first));
        QVERIFY(manager.isMonitoring());
        wait(std::move(running));
        manager.stop();
    }

    void configurationRestartWithForeignEngineFails()
    {
        // An engine this supervisor did not start keeps answering.
        test::StubEngineProcess foreign;
        QVERIFY(foreign.start());
        DaemonManager::Options o = options();
        o.port = foreign.port();
        DaemonManager manager(o);
        m_record.attach(manager);
        QCOMPARE(wait(manager.restartAfterConfigChange(1, 10)), false);
        QCOMPARE(manager.state(),
                 DaemonManager::State::failed(
                         QStringLiteral("Engine did not stop after config update")));
        QCOMPARE(manager.localEndpoint(), Health::down);
        QCOMPARE(m_record.failureRows, 1);
        QVERIFY(m_record.launches.isEmpty());
    }
};

QTEST_GUILESS_MAIN(DaemonManagerTest)
#include "tst_daemon_manager.moc"

// The engine supervisor against the real stand-in engine, launched through
// ORLO_BIN exactly as the application launches the engine.
#include "engine/supervisor/DaemonManager.h"
#include "platform/Clock.h"
#include "platform/ProcessScan.h"
#include "support/StubEngineProcess.h"

#include <QCoroTask>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include "support/WaitTask.h"

using namespace vantor;
using vantor::test::wait;
using Kind = DaemonManager::StateKind;
using Health = DaemonManager::LocalEndpointHealth;

namespace {

int freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// Short pauses so that a whole crash-restart cycle takes seconds.
DaemonManager::Timings fastTimings()
{
    DaemonManager::Timings t;
    t.monitorPauseMs = 300;
    t.recheckPauseMs = 200;
    t.spawnSettleMs = 150;
    t.healthPollMs = 250; // a loaded machine still starts the stand-in in time
    t.healthPolls = 10;
    t.attemptPauseMs = 50;
    t.stopChecks = 10;
    t.stopCheckMs = 50;
    t.readyPollMs = 50;
    t.exitPollMs = 50;
    return t;
}

// What a supervisor did, in order.
struct Recorder
{
    QStringList states;
    QList<QStringList> launches;
    QList<qint64> pids;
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
            if (manager.process())
                pids << manager.process()->processId();
        });
        QObject::connect(&manager, &DaemonManager::workingSessionsFailed, &manager,
                         [this](const QString &) { ++failureRows; });
        QObject::connect(&manager, &DaemonManager::rpcServiceStartRequested, &manager,
                         [this] { ++rpcStarts; });
    }
};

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
        m_port = freePort();
        m_record = {};
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_port));
        qputenv("ORLO_BIN", qgetenv("ORLO_STUB_BIN"));
        qunsetenv("ORLO_STUB_NEVER_HEALTHY");
        qunsetenv("ORLO_STUB_CRASH_AFTER");
        qunsetenv("ORLO_STUB_REFUSE_ARG");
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

        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(true), 15000);
        QCOMPARE(m_record.launches.size(), 1);
        QCOMPARE(m_record.launches.first(), args("daemon start --force") + rpcArguments());
        QCOMPARE(m_record.states,
                 QStringList({QStringLiteral("starting"),
                              QStringLiteral("running(connected: false)"),
                              QStringLiteral("running(connected: true)")}));
        QCOMPARE(manager.localEndpoint(), Health::ready);
        QCOMPARE(manager.restartCount(), 0);
        QCOMPARE(manager.activeAgent(), std::optional<QString>(QStringLiteral("main")));
        QCOMPARE(manager.installedVersion(), std::optional<QString>(QStringLiteral("0.0.0-stub")));
        QVERIFY(manager.capabilityState().hasObservedSuccessfulStatus);
        QVERIFY(manager.capabilityState().tokens.contains(QStringLiteral("project_entity_v1")));
        QTRY_COMPARE(m_record.rpcStarts, 1);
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
        }
        QTest::qWait(50);
        QCOMPARE(m_record.rpcStarts, rpcStarts);
        manager.stop();
    }

    void crashRestartsStopAtTheLimit()
    {
        qputenv("ORLO_STUB_CRASH_AFTER", "0");
        DaemonManager manager(options(false));
        m_record.attach(manager);
        auto running = manager.start();

        const DaemonManager::State limit = DaemonManager::State::failed(
                QStringLiteral("Engine crashed 5 times, stopped restarting"));
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), limit, 30000);
        // Five launches of two attempts each, then no more.
        QCOMPARE(m_record.launches.size(), 10);
        QCOMPARE(manager.restartCount(), 5);
        QCOMPARE(manager.localEndpoint(), Health::down);
        QTest::qWait(1500);
        QCOMPARE(manager.state(), limit);
        QCOMPARE(m_record.launches.size(), 10);
        QVERIFY(m_record.failureRows >= 6); // five launches, then the limit on every pass

        // A retry (stop, start) grants five new launches and registers again.
        manager.stop();
        wait(std::move(running));
        qunsetenv("ORLO_STUB_CRASH_AFTER");
        auto retried = manager.start();
        QCOMPARE(DaemonManager::current(), &manager);
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(true), 15000);
        QCOMPARE(manager.restartCount(), 0);
        manager.stop();
        wait(std::move(retried));
    }

    void silentEngineIsNeverRelaunched()
    {
        qputenv("ORLO_STUB_NEVER_HEALTHY", "1");
        DaemonManager manager(options(false));
        m_record.attach(manager);
        auto running = manager.start();

        // Two attempts whose engines start but never answer.
        QTRY_COMPARE_WITH_TIMEOUT(m_record.launches.size(), 2, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!manager.isBootstrapping(), 15000);
        QCOMPARE(m_record.pids.size(), 2);
        // The first silent engine was ended before the second started.
        QVERIFY(!platform::processIsAlive(m_record.pids[0]));
        QVERIFY(platform::processIsAlive(m_record.pids[1]));

        // Alive but silent: reconnecting, never relaunched.
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(false), 5000);
        QTest::qWait(1500);
        QCOMPARE(manager.localEndpoint(), Health::reconnecting);
        QCOMPARE(m_record.launches.size(), 2);
        QVERIFY(manager.processIsRunning());

        manager.stop();
        QVERIFY(!platform::processIsAlive(m_record.pids[1]));
        wait(std::move(running));
    }

    void crashedEngineIsRelaunched()
    {
        qputenv("ORLO_STUB_CRASH_AFTER", "1");
        DaemonManager manager(options(false));
        m_record.attach(manager);
        auto running = manager.start();

        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(true), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_record.launches.size() >= 2, 15000);
        QCOMPARE(m_record.launches.at(1), args("daemon start --force"));
        QTRY_COMPARE_WITH_TIMEOUT(manager.localEndpoint(), Health::ready, 5000);
        // Healthy launches reset the count, so crashes never add up.
        QVERIFY(manager.restartCount() <= 1);
        manager.stop();
        wait(std::move(running));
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
        auto settle = [&clock] { QTRY_VERIFY_WITH_TIMEOUT(clock.pendingCalls() > 0, 5000); };

        settle();
        QCOMPARE(lookups, 1);
        QCOMPARE(manager.state(), DaemonManager::State::notInstalled());
        clock.advance(4999);
        QTest::qWait(20);
        QCOMPARE(clock.pendingCalls(), 1);
        clock.advance(1); // the 5 s pause ends; the first health check fails
        settle();
        clock.advance(1999);
        QTest::qWait(20);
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
        DaemonManager manager(o);
        m_record.attach(manager);
        wait(manager.ensureEngineRunning());
        QCOMPARE(manager.state(), DaemonManager::State::notInstalled());
        QCOMPARE(manager.localEndpoint(), Health::down);
        QVERIFY(m_record.launches.isEmpty());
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
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(true), 15000);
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
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(true), 15000);
        const qint64 first = manager.process()->processId();

        QCOMPARE(wait(manager.restartAfterConfigChange(2, 10)), true);
        QCOMPARE(DaemonManager::current(), &manager);
        // The new engine may answer while its launch still settles.
        QTRY_VERIFY_WITH_TIMEOUT(manager.processIsRunning(), 5000);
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

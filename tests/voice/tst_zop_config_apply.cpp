// The voice configuration apply: one apply after another, a restart when the
// engine asks for one, and the one notification. With a scripted engine
// interface, against the stand-in engine, and with the supervisor
// restarting the stand-in.
#include "engine/client/DaemonClient.h"
#include "engine/supervisor/DaemonManager.h"
#include "platform/AppNotifications.h"
#include "platform/ClockSleep.h"
#include "platform/ProcessScan.h"
#include "support/FreePort.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"
#include "voice/call/ZopConfigApply.h"

#include <QJsonArray>
#include <QTcpServer>
#include <QtTest>

using namespace vantor;
using namespace vantor::voice;
using test::wait;

// Lets std::optional<bool> serve as a QTest column type, for addColumn and QFETCH in
// restartAndNotification. The macro has to stand outside every namespace.
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

// A type of its own, so that a test can tell the scripted refusal from an error raised elsewhere
// in the apply.
class FailedPatch : public vantor::Error
{
public:
    FailedPatch()
        : Error(QStringLiteral("patch refused"))
    {
    }
};

// An engine whose answers take a while and can be scripted.
class ScriptedEngine : public ZopConfigApplying
{
public:
    // Filled when a call begins, before its delay, so an overlap of two applies would show as a
    // second patch ahead of the first reload. Its size also numbers the reload answers.
    QStringList calls;
    // Patches with this "model" fail.
    QString failingModel = u"fail"_qs;
    // Empty means that the reload answer says nothing about a restart, which is a different case
    // from an explicit false.
    std::optional<bool> restartRequired;
    // Long enough for another apply to be started while this call is still suspended; without a
    // suspension the order of calls would prove nothing.
    int delayMs = 30;

    // The configuration is taken by value: the coroutine frame then holds its own copy, which is
    // still valid when the body resumes after the sleep.
    QCoro::Task<> patchConfig(GlobalConfig config) override
    {
        const QString body = QString::fromUtf8(config.toJsonBytes());
        calls << u"patch "_qs + body;
        co_await platform::ClockSleep(platform::Clock::system(), delayMs);
        // The refusal comes after the delay, so the failing patch is in the log and a following
        // apply is already waiting by then. The section is tested first because its model can't be
        // read when it is absent.
        if (config.zop && config.zop->model == failingModel)
            throw FailedPatch();
    }
    QCoro::Task<ReloadResponse> reloadConfig() override
    {
        calls << u"reload"_qs;
        co_await platform::ClockSleep(platform::Clock::system(), delayMs);
        ReloadResponse response;
        // The size is read after the delay. With strict turns the first apply has logged patch and
        // reload, giving "reloaded 2", and the second gives "reloaded 4"; a patch slipping in
        // during the first reload would turn the 2 into a 3.
        response.status = u"reloaded %1"_qs.arg(calls.size());
        response.restartRequired = restartRequired;
        co_return response;
    }
};

ZopConfig withModel(const QString &model)
{
    ZopConfig config;
    config.model = model;
    return config;
}

} // namespace

// QTest runs the slots in the order of their declaration within one process, so they share the
// notification object and the environment variables set on the way.
class TestZopConfigApply : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appliesRunOneAfterAnother()
    {
        // Shared ownership lets the test read the log while the coordinator holds the same engine.
        auto engine = std::make_shared<ScriptedEngine>();
        ZopConfigApplyCoordinator coordinator(engine);
        QStringList finished;
        // The lambda is kept in a named variable because its captures live in the closure, not in
        // the coroutine frame. A temporary closure would be gone when the coroutine resumes.
        auto a = [&]() -> QCoro::Task<> {
            const ReloadResponse r = co_await coordinator.apply(withModel(u"a"_qs));
            finished << u"a: "_qs + r.status;
        };
        auto b = [&]() -> QCoro::Task<> {
            const ReloadResponse r = co_await coordinator.apply(withModel(u"b"_qs));
            finished << u"b: "_qs + r.status;
        };
        // A QCoro task starts running when it is called, so a() has reached its first suspension
        // before b() begins. That fixes which apply comes first.
        auto first = a();
        auto second = b();
        // Waiting for the second task first shows that the first one moves on without anyone
        // waiting for it.
        wait(std::move(second));
        wait(std::move(first));
        QCOMPARE(engine->calls,
                 (QStringList {uR"(patch {"zop":{"model":"a"}})"_qs, u"reload"_qs,
                               uR"(patch {"zop":{"model":"b"}})"_qs, u"reload"_qs}));
        // Each caller gets its own reload's answer.
        QCOMPARE(finished, (QStringList {u"a: reloaded 2"_qs, u"b: reloaded 4"_qs}));
    }

    void aFailedPatchDoesNotStopTheNext()
    {
        auto engine = std::make_shared<ScriptedEngine>();
        ZopConfigApplyCoordinator coordinator(engine);
        // The notification object is shared by the whole process; a spy made here counts just what
        // is sent from now on.
        QSignalSpy changed(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdZopConfigChanged);
        std::exception_ptr failure;
        auto failing = [&]() -> QCoro::Task<> {
            try {
                co_await ZopConfigApplier::apply(withModel(u"fail"_qs), coordinator, {});
            } catch (...) {
                // Kept for later, so that both tasks have ended before the type of the error is
                // checked.
                failure = std::current_exception();
            }
        };
        auto a = failing();
        auto b = ZopConfigApplier::apply(withModel(u"b"_qs), coordinator, {});
        wait(std::move(b));
        wait(std::move(a));
        QVERIFY(failure);
        QVERIFY_THROWS_EXCEPTION(FailedPatch, std::rethrow_exception(failure));
        // Three entries, not four: the refused patch is not followed by a reload.
        QCOMPARE(engine->calls,
                 (QStringList {uR"(patch {"zop":{"model":"fail"}})"_qs,
                               uR"(patch {"zop":{"model":"b"}})"_qs, u"reload"_qs}));
        // Only the apply that reached the engine is announced.
        QCOMPARE(changed.size(), 1);
    }

    void restartAndNotification_data()
    {
        QTest::addColumn<std::optional<bool>>("restartRequired");
        QTest::addColumn<int>("restart"); // 0 none given, 1 succeeds, 2 fails
        QTest::addColumn<int>("restarts");
        QTest::addColumn<bool>("fails");
        QTest::newRow("no restart word") << std::optional<bool>() << 1 << 0 << false;
        QTest::newRow("restart not required") << std::optional(false) << 1 << 0 << false;
        // With no restart function at hand the apply still completes and is announced, although
        // the engine asked for a restart.
        QTest::newRow("required, no supervisor") << std::optional(true) << 0 << 0 << false;
        QTest::newRow("required, restarted") << std::optional(true) << 1 << 1 << false;
        // The failed attempt counts as one restart and the apply ends in an error, yet the
        // notification is still expected.
        QTest::newRow("required, restart fails") << std::optional(true) << 2 << 1 << true;
    }
    void restartAndNotification()
    {
        QFETCH(std::optional<bool>, restartRequired);
        QFETCH(int, restart);
        QFETCH(int, restarts);
        QFETCH(bool, fails);
        auto engine = std::make_shared<ScriptedEngine>();
        engine->restartRequired = restartRequired;
        ZopConfigApplyCoordinator coordinator(engine);
        QSignalSpy changed(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdZopConfigChanged);
        int restarted = 0;
        // Stays at -1 unless the restart runs to its end, so a 0 can't come from a restart that
        // never happened.
        int notifiedBeforeRestartEnded = -1;
        ZopConfigApplier::Restart restartFn;
        if (restart) {
            restartFn = [&, succeeds = restart == 1]() -> QCoro::Task<bool> {
                ++restarted;
                co_await platform::ClockSleep(platform::Clock::system(), 20);
                // Read after the sleep, so a notification sent while the restart was still under
                // way would be counted here.
                notifiedBeforeRestartEnded = int(changed.size());
                co_return succeeds;
            };
        }
        auto task = ZopConfigApplier::apply(ZopConfig {}, coordinator, restartFn);
        if (fails) {
            const auto error = test::failureOf<ZopConfigApplyError>(std::move(task));
            QCOMPARE(error.kind(), ZopConfigApplyError::Kind::daemonRestartFailed);
        } else {
            wait(std::move(task));
        }
        // An empty configuration still sends its section, then the reload.
        QCOMPARE(engine->calls, (QStringList {uR"(patch {"zop":{}})"_qs, u"reload"_qs}));
        QCOMPARE(restarted, restarts);
        QCOMPARE(changed.size(), 1);
        if (restarts)
            QCOMPARE(notifiedBeforeRestartEnded, 0); // announced after the restart
    }

    // Against the stand-in engine, through the application's own coordinator
    // (the engine endpoint of VANTOR_ENGINE_PORT).
    void againstTheStandInEngine()
    {
        test::StubEngineProcess stub;
        QVERIFY(stub.start());
        // Has to be set before the first apply without a coordinator of its own: the shared
        // coordinator's client keeps the port it was made for.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(stub.port()));
        stub.reset();
        ZopConfig a;
        a.triggerKey = u"right_option"_qs;
        a.bargeIn = false;
        const ZopConfig b = withModel(u"gpt-realtime-2.1-mini"_qs);
        auto first = ZopConfigApplier::apply(a, nullptr);
        auto second = ZopConfigApplier::apply(b, nullptr);
        wait(std::move(second));
        wait(std::move(first));
        QStringList seen;
        for (const QJsonValue r : stub.requests())
            seen << r[u"method"].toString() + u' ' + r[u"path"].toString() + u' '
                            + r[u"body"].toString();
        // JSON objects are written with sorted keys, hence barge_in before trigger_key. The reload
        // lines end in a blank because their body is empty.
        QCOMPARE(
                seen,
                (QStringList {
                        uR"(PATCH /config {"zop":{"barge_in":false,"trigger_key":"right_option"}})"_qs,
                        u"POST /config/reload "_qs,
                        uR"(PATCH /config {"zop":{"model":"gpt-realtime-2.1-mini"}})"_qs,
                        u"POST /config/reload "_qs}));
        // The engine merged both into its voice section.
        const GlobalConfig stored = wait(DaemonClient(stub.port()).getConfig());
        QVERIFY(stored.zop);
        // The model comes from the second patch, the other two values from the first: a patch
        // leaves the fields it doesn't name as they were.
        QCOMPARE(stored.zop->model, u"gpt-realtime-2.1-mini"_qs);
        QCOMPARE(stored.zop->triggerKey, u"right_option"_qs);
        QCOMPARE(stored.zop->bargeIn, false);

        // A failing patch between two applies: its caller gets the engine's
        // error, the next apply goes on.
        stub.reset();
        stub.failNext(u"PATCH"_qs, u"/config"_qs, 500, R"({"error":"disk full"})");
        auto failing = ZopConfigApplier::apply(withModel(u"x"_qs), nullptr);
        auto after = ZopConfigApplier::apply(withModel(u"y"_qs), nullptr);
        test::failureOf<vantor::Error>(std::move(failing));
        wait(std::move(after));
        QCOMPARE(stub.requests().size(), 3); // patch, patch, reload
        QCOMPARE(wait(DaemonClient(stub.port()).getConfig()).zop->model, u"y"_qs);
    }

    // The reload asks for a restart: the supervisor restarts the stand-in
    // and only then is the change announced, once.
    void supervisorRestartsTheEngine()
    {
        const int port = vantor::test::freePort();
        const int controlPort = vantor::test::freePort();
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(port));
        qputenv("ORLO_BIN", qgetenv("ORLO_STUB_BIN"));
        qputenv("ORLO_STUB_CONTROL_PORT", QByteArray::number(controlPort));
        DaemonManager::Options options;
        options.port = port;
        options.underTestHarness = false;
        options.environment = []() -> QCoro::Task<QMap<QString, QString>> {
            co_return DaemonManager::applicationEnvironment();
        };
        options.rpcEnabled = [] { return false; };
        DaemonManager manager(options);
        // Not waited for here: the test polls the state instead and collects the task after
        // stop().
        auto running = manager.start();
        QTRY_COMPARE_WITH_TIMEOUT(manager.state(), DaemonManager::State::running(true), 20000);
        const qint64 first = manager.process()->processId();

        // Attaches to the process the manager launched rather than starting another.
        test::StubEngineProcess control;
        control.attach(port, controlPort);
        // Used here to script an answer, not a failure: status 200 with a body that asks for a
        // restart.
        control.failNext(u"POST"_qs, u"/config/reload"_qs, 200,
                         R"({"status":"reloaded","restart_required":true,"restart_reason":"zop"})");
        // The shared coordinator's engine client was made for another port:
        // one of this test's own, on the engine endpoint.
        ZopConfigApplyCoordinator coordinator(
                std::make_shared<DaemonZopConfigApplier>(DaemonClient(port)));
        // At the notice: whether the restart had finished and the old engine
        // was gone.
        QList<std::pair<bool, bool>> atNotice;
        bool restartFinished = false;
        QSignalSpy changed(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdZopConfigChanged);
        const auto connection =
                connect(&platform::AppNotifications::shared(),
                        &platform::AppNotifications::vdZopConfigChanged, this, [&] {
                            // Sampled inside the signal handler, since a check made after the
                            // apply couldn't tell what was true at the moment of the notice.
                            atNotice << std::pair(restartFinished, platform::processIsAlive(first));
                        });
        ZopConfigApplier::Restart restart = [&]() -> QCoro::Task<bool> {
            const bool restarted = co_await manager.restartAfterConfigChange(2, 10);
            restartFinished = true;
            co_return restarted;
        };
        ZopConfig on;
        on.enabled = true;
        wait(ZopConfigApplier::apply(on, coordinator, restart));
        // The handler refers to local variables, so it must not outlive this function; the test
        // object it is bound to does.
        disconnect(connection);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(atNotice, (QList<std::pair<bool, bool>> {{true, false}}));
        QCOMPARE(DaemonManager::current(), &manager);
        // The new engine may still settle its launch.
        QTRY_VERIFY_WITH_TIMEOUT(manager.processIsRunning(), 20000);
        // A different process id shows that the engine was really replaced and not merely
        // reloaded.
        QVERIFY(manager.process()->processId() != first);
        manager.stop();
        wait(std::move(running));
    }
};

QTEST_GUILESS_MAIN(TestZopConfigApply)
#include "tst_zop_config_apply.moc"

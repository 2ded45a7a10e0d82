// The voice controller with the real voice process: orlo-stub as the engine
// (its voice configuration and status) and, through ORLO_BIN, as the voice
// process. The launch with its command line and token, the keep-running test
// and the relaunch, the teardown, the exit policy with both counters and the
// echo-cancellation flip, the event stream that never becomes ready, and the
// faults: a child that ignores SIGTERM during a restart with a configuration
// change, the engine down during a restart, and an agent lookup that answers
// late. After each at most one child runs.
#include "engine/client/DaemonClient.h"
#include "engine/records/EngineConfig.h"
#include "island/store/IslandStateStore.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"
#include "platform/GlobalShortcuts.h"
#include "platform/MicrophoneAccess.h"
#include "platform/NotificationRequest.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"
#include "voice/call/ZopController.h"

#include <QTemporaryDir>
#include <QtTest>

#include "ZopLogCapture.h"

#include <csignal>

using namespace vantor;
using namespace vantor::voice;
using State = ZopController::CallToggleState;

namespace {

class SilentHud : public ZopVoiceHud
{
public:
    void show(ZopVoiceState, bool, bool, double) override { m_shown = true; }
    void hide() override { m_shown = false; }
    bool isShown() const override { return m_shown; }

private:
    bool m_shown = false;
};

// Environment variables of one test, restored afterwards.
class ScopedEnv
{
public:
    void set(const char *name, const QByteArray &value)
    {
        remember(name);
        qputenv(name, value);
    }
    void unset(const char *name)
    {
        remember(name);
        qunsetenv(name);
    }
    ~ScopedEnv()
    {
        for (const auto &[name, value] : m_saved) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    }

private:
    void remember(const char *name)
    {
        for (const auto &[saved, value] : m_saved)
            if (saved == name)
                return;
        m_saved.emplace_back(QByteArray(name),
                             qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                             : std::nullopt);
    }
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};

struct Rig
{
    QTemporaryDir dir;
    ScopedEnv env;
    test::StubEngineProcess engine;
    platform::ManualClock clock;
    platform::GlobalShortcuts shortcuts;
    ZopUIState ui;
    platform::Defaults defaults {dir.filePath(u"defaults.ini"_qs)};
    island::IslandStateStore island {defaults, clock};
    platform::MicrophoneAccess microphone {
            defaults,
            {[] { return std::optional(true); },
             [](const QString &, const QStringList &) { return true; },
             [](const QString &) { return QString(); }}};
    SilentHud hud;
    ZopProcessManager manager;
    QList<platform::NotificationRequest> posted;
    // The command line of every launch, in order.
    QList<QStringList> launches;
    std::unique_ptr<ZopController> controller;

    bool start()
    {
        env.unset("ZOP_AEC");
        if (!engine.start())
            return false;
        env.set("VANTOR_ENGINE_PORT", QByteArray::number(engine.port()));
        env.set("ORLO_BIN", qgetenv("ORLO_STUB_BIN"));
        microphone.setConsent(true);
        QObject::connect(&platform::AppNotifications::shared(),
                         &platform::AppNotifications::vdZopPIDChanged, &manager,
                         [this](QObject *, const QVariantMap &info) {
                             if (info.contains(u"pid"_qs))
                                 launches << manager.lastArguments();
                         });
        ZopController::Options o;
        o.clock = &clock;
        o.lockPath = dir.filePath(u"lock/zop-owner.lock"_qs);
        o.shortcuts = &shortcuts;
        o.processManager = &manager;
        o.hud = &hud;
        o.microphone = &microphone;
        o.postNotice = [this](const platform::NotificationRequest &r) { posted << r; };
        o.withdrawNotice = [](const QString &) {};
        o.accessibilityTrusted = [] { return true; };
        o.foregroundHint = [] { return std::optional<ForegroundHint>(); };
        controller = std::make_unique<ZopController>(ui, o);
        controller->setIslandStore(&island);
        return true;
    }
    // Stores a change of the engine's voice section.
    void patch(const std::function<void(ZopConfig &)> &change)
    {
        DaemonClient client(engine.port());
        ZopConfig zop;
        change(zop);
        GlobalConfig config;
        config.zop = zop;
        test::wait(client.patchConfig(config));
    }
    // Waits until voice runs with a launched child and no restart under way.
    bool settled()
    {
        return controller->enabled() && manager.isRunning() && !controller->isRestarting()
                && controller->reconcilesInFlight() == 0;
    }
    // The voice process has come up far enough to print its ports (and to
    // have set up its signal handling).
    bool listening()
    {
        QFile log(ZopProcessManager::logFilePath());
        return log.open(QIODevice::ReadOnly)
                && log.readAll().contains(QByteArray("zop listening port="
                                                     + QByteArray::number(controller->controlPort())
                                                     + ' '));
    }
    ~Rig()
    {
        controller.reset();
        manager.stopBlocking();
    }
};

QString optionOf(const QStringList &arguments, const QString &name)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

} // namespace

class TestZopVoiceProcess : public QObject
{
    Q_OBJECT

    QStringList m_lines;
    int linesContaining(const QString &text) const
    {
        int n = 0;
        for (const QString &line : m_lines)
            n += line.contains(text) ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    void initTestCase() { test::captureZopLog(&m_lines); }
    void init() { m_lines.clear(); }

    void launchKeepRelaunchTearDown()
    {
        Rig rig;
        QVERIFY(rig.start());
        rig.controller->start();
        QTRY_VERIFY_WITH_TIMEOUT(rig.settled(), 10000);
        QCOMPARE(rig.launches.size(), 1);
        const QString port = QString::number(rig.controller->controlPort());
        QCOMPARE(rig.launches[0],
                 (QStringList {u"zop"_qs, u"--control-port"_qs, port, u"--daemon-url"_qs,
                               u"http://127.0.0.1:%1"_qs.arg(rig.engine.port()), u"--model"_qs,
                               u"gpt-realtime-2.1"_qs, u"--audio-processing"_qs, u"auto"_qs,
                               u"--aec"_qs, u"vpio"_qs, u"--barge-in=true"_qs}));
        QCOMPARE(rig.controller->controlToken().size(), 64);
        QVERIFY(rig.ui.enabled());
        QVERIFY(rig.ui.bargeIn());
        QVERIFY(rig.controller->triggerMonitor());
        QVERIFY(rig.controller->hasEventLoop());

        // The same inputs: the child stays, with its port and token.
        const auto pid = rig.manager.process()->processId();
        const QString token = rig.controller->controlToken();
        QVERIFY(test::wait(rig.controller->reconcile()));
        QCOMPARE(rig.manager.process()->processId(), pid);
        QCOMPARE(rig.controller->controlToken(), token);
        QCOMPARE(rig.launches.size(), 1);

        // Only the custom persona changed: a relaunch with the same command
        // line but the port.
        rig.patch([](ZopConfig &z) { z.customPersona = u"A calm voice"_qs; });
        QVERIFY(test::wait(rig.controller->reconcile()));
        QTRY_VERIFY_WITH_TIMEOUT(rig.settled(), 20000);
        QCOMPARE(rig.launches.size(), 2);
        QVERIFY(rig.manager.process()->processId() != pid);
        QVERIFY(rig.controller->controlToken() != token);
        QStringList first = rig.launches[0];
        QStringList second = rig.launches[1];
        first[2].clear();
        second[2].clear();
        QCOMPARE(second, first);
        QCOMPARE(rig.manager.voicePIDs().size(), 1);

        // A meeting: "gate" and no barge-in.
        test::wait(rig.controller->prepareAudioForMeetingCapture());
        QTRY_VERIFY_WITH_TIMEOUT(rig.settled(), 20000);
        QCOMPARE(optionOf(rig.launches.constLast(), u"--aec"_qs), u"gate"_qs);
        QCOMPARE(rig.launches.constLast().constLast(), u"--barge-in=false"_qs);
        QVERIFY(!rig.ui.bargeIn());
        test::wait(rig.controller->restoreAudioAfterMeetingCapture());
        QTRY_VERIFY_WITH_TIMEOUT(rig.settled(), 20000);
        QCOMPARE(optionOf(rig.launches.constLast(), u"--aec"_qs), u"vpio"_qs);

        // Voice switched off: torn down.
        rig.patch([](ZopConfig &z) { z.enabled = false; });
        QVERIFY(test::wait(rig.controller->reconcile()));
        QVERIFY(!rig.controller->enabled());
        QVERIFY(!rig.manager.process());
        QVERIFY(rig.manager.voicePIDs().isEmpty());
        QVERIFY(!rig.controller->hasEventLoop());
        QVERIFY(!rig.controller->currentAEC());
    }

    // Three audio-start timeouts while starting a call: relaunches with
    // "gate", then "vpio", each retrying the start; the third pauses.
    void audioStartTimeouts()
    {
        Rig rig;
        rig.env.set("ORLO_STUB_ZOP_START_EXIT", "124:100");
        QVERIFY(rig.start());
        rig.controller->start();
        QTRY_VERIFY_WITH_TIMEOUT(rig.settled(), 10000);
        QCOMPARE(optionOf(rig.launches.constLast(), u"--aec"_qs), u"vpio"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(rig.listening(), 10000);
        rig.controller->requestStartCall();
        for (const QString &mode : {u"gate"_qs, u"vpio"_qs}) {
            QTRY_VERIFY_WITH_TIMEOUT(rig.settled() && rig.launches.size() >= 2
                                             && optionOf(rig.launches.constLast(), u"--aec"_qs)
                                                     == mode,
                                     10000);
            QCOMPARE(rig.controller->forcedAEC(), mode);
            QCOMPARE(rig.controller->callState(), State::idle);
            // A child still coming up would refuse the start.
            QTRY_VERIFY_WITH_TIMEOUT(rig.listening(), 10000);
            // The retry waits 0.7 s.
            rig.clock.advance(699);
            QCOMPARE(rig.controller->callState(), State::idle);
            rig.clock.advance(1);
            QCOMPARE(rig.controller->callState(), State::starting);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!rig.posted.isEmpty(), 10000);
        QCOMPARE(rig.posted.constLast().identifier, u"zop.voice.paused"_qs);
        QCOMPARE(linesContaining(u"[ZopController] pausing voice: audio start timed out 3× in a "
                                 u"row; audio device appears unavailable"_qs),
                 1);
        QCOMPARE(linesContaining(
                         u"[ZopController] Retrying voice call after audio start timeout"_qs),
                 2);
        QCOMPARE(rig.launches.size(), 3);
        QVERIFY(!rig.controller->enabled());
        QTRY_VERIFY_WITH_TIMEOUT(rig.manager.voicePIDs().isEmpty(), 20000);
        QCOMPARE(rig.controller->consecutiveAudioTimeoutExits(), 0);
        QVERIFY(!rig.controller->pendingStartContext());
        QVERIFY(!rig.controller->hasEventLoop());
        // Voice comes back with the next reconcile, counting from zero.
        rig.env.unset("ORLO_STUB_ZOP_START_EXIT");
        QVERIFY(test::wait(rig.controller->reconcile()));
        QTRY_VERIFY_WITH_TIMEOUT(rig.settled(), 20000);
    }

    // Five exits within 10 s of their launches pause voice.
    void quickCrashes()
    {
        Rig rig;
        rig.env.set("ORLO_STUB_ZOP_EXIT", "signal:9:300");
        QVERIFY(rig.start());
        rig.controller->start();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.posted.isEmpty(), 20000);
        QCOMPARE(rig.posted.constLast().identifier, u"zop.voice.paused"_qs);
        QCOMPARE(rig.launches.size(), 5);
        QCOMPARE(linesContaining(u"[ZopController] pausing voice: engine exited 5× within 10s of "
                                 u"launch; the voice engine appears unable to start"_qs),
                 1);
        QVERIFY(!rig.controller->enabled());
        QTRY_VERIFY_WITH_TIMEOUT(rig.manager.voicePIDs().isEmpty(), 20000);
    }

    // An exit 10 s or more after its launch resets the count.
    void slowExitResetsTheQuickCount()
    {
        Rig rig;
        QVERIFY(rig.start());
        rig.controller->start();
        QTRY_VERIFY_WITH_TIMEOUT(rig.settled(), 10000);
        test::wait(rig.controller->applyExitPolicy(1));
        QTRY_VERIFY_WITH_TIMEOUT(rig.settled(), 20000);
        QCOMPARE(rig.controller->consecutiveQuickExits(), 1);
        rig.clock.advance(10000);
        test::wait(rig.controller->applyExitPolicy(std::nullopt));
        QTRY_VERIFY_WITH_TIMEOUT(rig.settled(), 20000);
        QCOMPARE(rig.controller->consecutiveQuickExits(), 0);
    }

    // A stream refused three times in a row (outside the first 10 s after a
    // launch) restarts the process; one that connects and ends idle never
    // counts.
    void eventStreamNeverReady()
    {
        Rig rig;
        rig.env.set("ORLO_STUB_ZOP_EVENTS", "refuse");
        QVERIFY(rig.start());
        rig.controller->start();
        QTRY_VERIFY_WITH_TIMEOUT(rig.settled(), 10000);
        // The first refusal falls within the launch window.
        QTRY_COMPARE_WITH_TIMEOUT(rig.clock.pendingCalls(), 1, 20000);
        rig.clock.advance(11000);
        for (int i = 0; i < 2; ++i) {
            QTRY_COMPARE_WITH_TIMEOUT(rig.clock.pendingCalls(), 1, 20000);
            QCOMPARE(rig.launches.size(), 1);
            rig.clock.advance(1000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(
                linesContaining(
                        u"[ZopController] Zop event stream never became ready; restarting Zop"_qs),
                1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(rig.settled() && rig.launches.size() == 2, 20000);
        QCOMPARE(linesContaining(u"[ZopController] Restarting Zop: event stream disconnected"_qs),
                 1);

        rig.env.set("ORLO_STUB_ZOP_EVENTS", "close");
        test::wait(rig.controller->restartZop(u"test"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(rig.settled() && rig.launches.size() == 3, 20000);
        // Up before the launch window ends: a process still starting (slowly,
        // on a loaded machine) refuses the stream, which would count.
        QTRY_VERIFY_WITH_TIMEOUT(rig.listening(), 20000);
        rig.clock.advance(11000);
        for (int i = 0; i < 5; ++i) {
            QTRY_COMPARE_WITH_TIMEOUT(rig.clock.pendingCalls(), 1, 20000);
            rig.clock.advance(1000);
        }
        test::runQueuedWork();
        QCOMPARE(rig.launches.size(), 3);
    }

    // A restart whose old child ignores SIGTERM, with a configuration change
    // meanwhile: the change's launch is refused while the stop waits; the
    // restart's own reconcile launches; one child runs at the end.
    void restartWithAStubbornChild()
    {
        Rig rig;
        rig.env.set("ORLO_STUB_ZOP_IGNORE_TERM", "1");
        QVERIFY(rig.start());
        rig.controller->start();
        QTRY_VERIFY_WITH_TIMEOUT(rig.settled() && rig.listening(), 10000);
        const auto old = rig.manager.process()->processId();
        rig.env.unset("ORLO_STUB_ZOP_IGNORE_TERM");
        auto restart = rig.controller->restartZop(u"test"_qs);
        QVERIFY(rig.controller->isRestarting());
        test::wait(rig.controller->restartZop(u"dropped"_qs)); // one at a time
        QTest::qWait(300);
        rig.patch([](ZopConfig &z) { z.language = u"ja"_qs; });
        Q_EMIT platform::AppNotifications::shared().vdZopConfigChanged();
        QTRY_COMPARE_WITH_TIMEOUT(
                linesContaining(
                        u"[ZopProcessManager] Refusing to start Zop while a stop is in progress"_qs),
                1, 20000);
        test::wait(std::move(restart));
        QTRY_VERIFY_WITH_TIMEOUT(rig.settled(), 10000);
        QCOMPARE(linesContaining(u"[ZopController] Restarting Zop: dropped"_qs), 0);
        QVERIFY(rig.manager.process()->processId() != old);
        QCOMPARE(optionOf(rig.launches.constLast(), u"--language"_qs), u"ja"_qs);
        QCOMPARE(rig.manager.voicePIDs().size(), 1);
        QVERIFY(::kill(pid_t(old), 0) != 0);
    }

    // The engine does not answer during a restart: the retrying reconcile
    // takes over.
    void engineDownDuringARestart()
    {
        Rig rig;
        QVERIFY(rig.start());
        rig.controller->start();
        QTRY_VERIFY_WITH_TIMEOUT(rig.settled(), 10000);
        // The restart's own reconcile fails, and so does the retrying
        // reconcile's first try, which comes at once.
        rig.engine.failNext("GET", u"/config"_qs, 503, "{}", 2);
        test::wait(rig.controller->restartZop(u"test"_qs));
        QVERIFY(!rig.controller->enabled());
        // The retrying reconcile then waits 0.5 s, and 2 s between later
        // tries. Its first wait is set once its first try has failed, which
        // a busy machine can take a while over.
        QTRY_COMPARE_WITH_TIMEOUT(linesContaining(u"[ZopController] getConfig failed: "_qs), 2,
                                  20000);
        QTRY_VERIFY_WITH_TIMEOUT(rig.clock.pendingCalls() >= 1, 20000);
        QVERIFY(!rig.controller->enabled());
        QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    rig.clock.advance(500);
                    return rig.settled();
                }(),
                10000);
        QCOMPARE(rig.manager.voicePIDs().size(), 1);
    }

    // An agent lookup that answers after the agent changed changes nothing.
    void lateAgentLookup()
    {
        Rig rig;
        QVERIFY(rig.start());
        rig.patch([](ZopConfig &z) { z.agent = u"first"_qs; });
        rig.engine.delayNext("GET", u"/agents"_qs, 800);
        rig.controller->start();
        QTRY_VERIFY_WITH_TIMEOUT(rig.settled(), 10000);
        QCOMPARE(rig.ui.boundAgent()->id, u"first"_qs);
        rig.patch([](ZopConfig &z) { z.agent = u"second"_qs; });
        QVERIFY(test::wait(rig.controller->reconcile()));
        QTRY_VERIFY_WITH_TIMEOUT(rig.settled(), 20000);
        QCOMPARE(rig.ui.boundAgent()->id, u"second"_qs);
        QTest::qWait(1200);
        QCOMPARE(rig.ui.boundAgent()->id, u"second"_qs);
        rig.patch([](ZopConfig &z) { z.agent = u"default"_qs; });
        QVERIFY(test::wait(rig.controller->reconcile()));
        QVERIFY(!rig.ui.boundAgent());
    }
};

QTEST_MAIN(TestZopVoiceProcess)

#include "tst_zop_voice_process.moc"

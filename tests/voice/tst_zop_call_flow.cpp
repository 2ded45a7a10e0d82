// The voice controller's call flow and event handling, with commands going to
// orlo-stub's voice mode and the events handed in directly: the call-state
// table, the toggle, end and interrupt with their failures, the display on the
// island or the heads-up panel, the notices, microphone access, and the
// mic-off and mic-restored hints on a manual clock.
#include "ZopStub.h"
#include "app/shell/AppSetup.h"
#include "island/store/IslandStateStore.h"
#include "platform/Defaults.h"
#include "platform/GlobalShortcuts.h"
#include "platform/MicrophoneAccess.h"
#include "platform/NotificationRequest.h"
#include "support/QueuedWork.h"
#include "support/WaitTask.h"
#include "voice/call/ZopController.h"

#include <QTemporaryDir>
#include <QtTest>

#include "ZopLogCapture.h"

using namespace vantor;
using namespace vantor::voice;
using State = ZopController::CallToggleState;

Q_DECLARE_METATYPE(vantor::voice::ZopController::CallToggleState)
Q_DECLARE_METATYPE(vantor::voice::ZopCallPhase)

namespace {

class RecordingHud : public ZopVoiceHud
{
public:
    QStringList calls;
    std::optional<ZopVoiceState> shown;
    void show(ZopVoiceState state, bool micOff, bool taskPending, double level) override
    {
        calls << u"show %1 mic-off=%2 task=%3 level=%4"_qs.arg(int(state))
                         .arg(micOff)
                         .arg(taskPending)
                         .arg(level);
        shown = state;
    }
    void hide() override
    {
        calls << u"hide"_qs;
        shown.reset();
    }
    bool isShown() const override { return shown.has_value(); }
};

class ConsentAsker : public platform::MicrophoneConsentAsker
{
public:
    int asked = 0;
    bool answer = true;
    QCoro::Task<bool> askMicrophoneConsent() override
    {
        ++asked;
        co_return answer;
    }
};

// One controller with everything it talks to.
struct Rig
{
    QTemporaryDir dir;
    platform::ManualClock clock;
    platform::GlobalShortcuts shortcuts;
    ZopUIState ui;
    platform::Defaults defaults {dir.filePath(u"defaults.ini"_qs)};
    island::IslandStateStore island {defaults, clock};
    std::optional<bool> hasMicrophone = true;
    QStringList launched;
    QList<QUrl> deepLinks;
    platform::MicrophoneAccess microphone {
            defaults,
            {[this] { return hasMicrophone; },
             [this](const QString &program, const QStringList &arguments) {
                 launched << (QStringList {program} + arguments).join(u' ');
                 return true;
             },
             [](const QString &name) {
                 return name == u"gnome-control-center" ? u"/usr/bin/gnome-control-center"_qs
                                                        : QString();
             }}};
    ConsentAsker asker;
    RecordingHud hud;
    QList<platform::NotificationRequest> posted;
    QStringList withdrawn;
    bool trusted = true;
    std::unique_ptr<ZopController> controller;
    test::ZopStub stub;

    Rig()
    {
        ZopController::Options o;
        o.clock = &clock;
        o.lockPath = dir.filePath(u"lock/zop-owner.lock"_qs);
        o.shortcuts = &shortcuts;
        o.processRunning = [] { return true; };
        o.foregroundHint = [] { return std::optional(ForegroundHint {42, u"Editor"_qs, {}}); };
        o.hud = &hud;
        o.microphone = &microphone;
        o.postNotice = [this](const platform::NotificationRequest &r) { posted << r; };
        o.withdrawNotice = [this](const QString &id) { withdrawn << id; };
        o.accessibilityTrusted = [this] { return trusted; };
        o.openDeepLink = [this](const QUrl &url) { deepLinks << url; };
        controller = std::make_unique<ZopController>(ui, o);
        controller->setIslandStore(&island);
        microphone.setAsker(&asker);
        microphone.setConsent(true);
    }
    bool connect()
    {
        if (!stub.start(u"token"_qs))
            return false;
        controller->setControl(std::make_unique<ZopControlClient>(stub.port(), u"token"_qs));
        controller->setEnabled(true);
        // The voice process runs with the echo cancellation wanted: an ended
        // call's audio check has nothing to do.
        controller->setCurrentAEC(QString());
        return true;
    }
    QStringList routes()
    {
        QStringList list;
        for (const auto &command : stub.state().value(u"commands"_qs).toArray())
            list << command.toObject().value(u"route"_qs).toString();
        return list;
    }
    void event(const ZopEvent &e) { controller->handleVoiceEvent(e); }
    void callPhase(ZopCallPhase phase) { event(ZopEvent::callState(phase)); }
    void onCall()
    {
        controller->setCallState(State::starting);
        callPhase(ZopCallPhase::onCall);
    }
};

} // namespace

class TestZopCallFlow : public QObject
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
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        test::captureZopLog(&m_lines);
    }
    void init() { m_lines.clear(); }

    // The call-state table of the voice process's call events.
    void callStateTable_data()
    {
        QTest::addColumn<State>("before");
        QTest::addColumn<ZopCallPhase>("phase");
        QTest::addColumn<State>("after");
        QTest::addColumn<bool>("showsThinking");
        const auto row = [](const char *name, State before, ZopCallPhase phase, State after,
                            bool thinking) {
            QTest::newRow(name) << before << phase << after << thinking;
        };
        row("idle connecting", State::idle, ZopCallPhase::connecting, State::starting, true);
        row("stopping connecting stays stopping, shows thinking", State::stopping,
            ZopCallPhase::connecting, State::stopping, true);
        row("starting on_call", State::starting, ZopCallPhase::onCall, State::onCall, false);
        row("stopping on_call is ignored", State::stopping, ZopCallPhase::onCall, State::stopping,
            false);
        row("idle ended is ignored", State::idle, ZopCallPhase::ended, State::idle, false);
        row("starting ended", State::starting, ZopCallPhase::ended, State::idle, false);
        row("onCall ended", State::onCall, ZopCallPhase::ended, State::idle, false);
        row("stopping ended", State::stopping, ZopCallPhase::ended, State::idle, false);
    }
    void callStateTable()
    {
        QFETCH(State, before);
        QFETCH(ZopCallPhase, phase);
        QFETCH(State, after);
        QFETCH(bool, showsThinking);
        Rig rig;
        rig.controller->setEnabled(true);
        rig.controller->setCurrentAEC(QString()); // an ended call's audio check needs nothing
        rig.controller->setCallState(before);
        rig.callPhase(phase);
        QCOMPARE(rig.controller->callState(), after);
        QVERIFY(rig.ui.phase() == ZopCallState(int(after)));
        QCOMPARE(rig.island.zopVoice() == ZopVoiceState::thinking, showsThinking);
        if (before == State::idle && phase == ZopCallPhase::ended)
            QVERIFY(rig.withdrawn.isEmpty()); // not even the silent notice
        if (after == State::idle && before != State::idle)
            QCOMPARE(rig.withdrawn, QStringList {ZopController::micSilentNoticeID});
    }

    // A whole call through the toggle and Esc, against the voice process's
    // control API.
    void callThroughTheToggle()
    {
        Rig rig;
        QVERIFY(rig.connect());
        rig.controller->handleEscape(); // no call
        QCOMPARE(linesContaining(u"[ZopController] requestEndCall ignored: callState=idle"_qs), 1);

        rig.controller->handleDoubleTap();
        QCOMPARE(rig.controller->callState(), State::starting);
        QCOMPARE(rig.island.zopVoice(), ZopVoiceState::thinking);
        QTRY_COMPARE_WITH_TIMEOUT(rig.routes(), QStringList {u"/call/start"_qs}, 20000);
        const QJsonObject body = rig.stub.state()
                                         .value(u"commands"_qs)
                                         .toArray()
                                         .at(0)
                                         .toObject()
                                         .value(u"body"_qs)
                                         .toObject();
        QCOMPARE(body.value(u"foreground_hint"_qs).toObject().value(u"pid"_qs).toInt(), 42);
        QCOMPARE(*rig.controller->pendingStartContext(),
                 (ZopStartCallContext {std::nullopt, ForegroundHint {42, u"Editor"_qs, {}}}));

        rig.callPhase(ZopCallPhase::connecting);
        rig.callPhase(ZopCallPhase::onCall);
        QCOMPARE(rig.controller->callState(), State::onCall);
        QVERIFY(!rig.controller->pendingStartContext());

        // Speaking: the toggle interrupts.
        rig.event(ZopEvent::voiceState(ZopVoicePhase::speaking, 0.6, true, false));
        QCOMPARE(rig.island.zopVoice(), ZopVoiceState::speaking);
        QCOMPARE(rig.island.zopVoiceLevel(), 0.6);
        QVERIFY(rig.ui.taskPending());
        QVERIFY(rig.island.zopTaskPendingSince());
        rig.controller->toggleCall();
        QCOMPARE(rig.island.zopVoice(), ZopVoiceState::listening);
        QTRY_COMPARE_WITH_TIMEOUT(rig.routes().constLast(), u"/call/interrupt"_qs, 20000);

        // Listening: the toggle switches the mic off; the process's report
        // moves the flags.
        rig.event(ZopEvent::voiceState(ZopVoicePhase::listening, std::nullopt, true, false));
        rig.controller->toggleCall();
        QTRY_COMPARE_WITH_TIMEOUT(rig.routes().constLast(), u"/call/mic"_qs, 20000);
        rig.event(ZopEvent::voiceState(ZopVoicePhase::listening, std::nullopt, true, true));
        QVERIFY(rig.island.zopMicOff());
        QVERIFY(rig.ui.micOff());
        // Mic off: the toggle switches it on even while the agent speaks.
        rig.event(ZopEvent::voiceState(ZopVoicePhase::speaking, 0.2, true, true));
        const int before = int(rig.routes().size());
        rig.controller->toggleCall();
        QTRY_COMPARE_WITH_TIMEOUT(rig.routes().size(), before + 1, 20000);
        QCOMPARE(rig.routes().constLast(), u"/call/mic"_qs);
        const qint64 pulse = rig.island.zopMicRestoredPulse();
        rig.event(ZopEvent::voiceState(ZopVoicePhase::listening, std::nullopt, true, false));
        QCOMPARE(rig.island.zopMicRestoredPulse(), pulse + 1);
        QCOMPARE(rig.island.zopBloomText(), u"Microphone back on"_qs);
        rig.event(ZopEvent::voiceState(ZopVoicePhase::listening, std::nullopt, true, false));
        QCOMPARE(rig.island.zopMicRestoredPulse(), pulse + 1); // on to on: no pulse

        // Esc ends the call.
        rig.controller->handleEscape();
        QCOMPARE(rig.controller->callState(), State::stopping);
        QTRY_COMPARE_WITH_TIMEOUT(rig.routes().constLast(), u"/call/end"_qs, 20000);
        rig.callPhase(ZopCallPhase::ended);
        QCOMPARE(rig.controller->callState(), State::idle);
        QVERIFY(!rig.island.zopVoice());
        QVERIFY(!rig.island.zopBloomText());
        QVERIFY(!rig.ui.taskPending());
        rig.controller->setCallState(State::stopping);
        const int count = int(rig.routes().size());
        rig.controller->toggleCall(); // stopping: nothing
        test::runQueuedWork();
        QCOMPARE(rig.routes().size(), count);
    }

    void triggerChoiceGatesTheDoubleTap()
    {
        Rig rig;
        QVERIFY(rig.connect());
        for (const QString key : {u"custom"_qs, u"off"_qs}) {
            rig.controller->applyTriggerKey(key);
            rig.controller->handleDoubleTap();
            QCOMPARE(rig.controller->callState(), State::idle);
        }
    }

    void failedCommands()
    {
        Rig rig;
        QVERIFY(rig.connect());
        // An end that fails while on call leaves the call on.
        rig.onCall();
        rig.stub.failNext("POST", u"/call/end"_qs, 500, "{}");
        rig.controller->requestEndCall();
        QTRY_COMPARE_WITH_TIMEOUT(rig.controller->callState(), State::onCall, 20000);
        QCOMPARE(linesContaining(u"[ZopController] endCall failed: "_qs), 1);
        // One that fails while starting returns to idle and clears the display.
        rig.controller->setCallState(State::starting);
        rig.controller->setVoiceState(ZopVoiceState::thinking, std::nullopt);
        rig.stub.failNext("POST", u"/call/end"_qs, 500, "{}");
        rig.controller->requestEndCall();
        QTRY_COMPARE_WITH_TIMEOUT(rig.controller->callState(), State::idle, 20000);
        QVERIFY(!rig.island.zopVoice());
    }

    // The first call asks; a Yes is kept on disk and the call starts at
    // once: the start reaches the voice process.
    void microphoneConsentGrantedIsKept()
    {
        Rig rig;
        QVERIFY(rig.connect());
        rig.defaults.remove(QString::fromLatin1(platform::MicrophoneAccess::consentKey));
        rig.asker.answer = true;
        rig.controller->requestStartCall();
        QTRY_COMPARE_WITH_TIMEOUT(rig.routes(), QStringList {u"/call/start"_qs}, 20000);
        QCOMPARE(rig.asker.asked, 1);
        platform::Defaults reread(rig.defaults.filePath());
        QCOMPARE(reread.value(QString::fromLatin1(platform::MicrophoneAccess::consentKey)),
                 QVariant(u"granted"_qs));
        QCOMPARE(rig.microphone.authorization(), platform::MicrophoneAuthorization::authorized);
        QVERIFY(rig.deepLinks.isEmpty());
    }

    // A refusal ends the start and is kept: the next call opens the
    // Permissions pane, where it is changed, and nobody is asked again. No
    // microphone at all opens the sound settings, whatever the consent.
    void microphoneAccess()
    {
        Rig rig;
        QVERIFY(rig.connect());
        rig.defaults.remove(QString::fromLatin1(platform::MicrophoneAccess::consentKey));
        rig.asker.answer = false;
        rig.controller->requestStartCall();
        QTRY_COMPARE_WITH_TIMEOUT(rig.controller->callState(), State::idle, 20000);
        QCOMPARE(rig.asker.asked, 1);
        QVERIFY(!rig.controller->pendingStartContext());
        QVERIFY(!rig.island.zopVoice());
        // Denied now: the Permissions pane opens, nobody is asked again.
        rig.controller->requestStartCall();
        QTRY_COMPARE_WITH_TIMEOUT(rig.controller->callState(), State::idle, 20000);
        QCOMPARE(rig.asker.asked, 1);
        QCOMPARE(rig.deepLinks, QList<QUrl> {QUrl(u"quillmar://settings/permissions"_qs)});
        QVERIFY(rig.launched.isEmpty());
        // No microphone at all: restricted, whatever the consent.
        rig.microphone.setConsent(true);
        rig.hasMicrophone = false;
        QCOMPARE(rig.microphone.authorization(), platform::MicrophoneAuthorization::restricted);
        rig.controller->requestStartCall();
        QTRY_COMPARE_WITH_TIMEOUT(rig.launched,
                                  QStringList {u"/usr/bin/gnome-control-center sound"_qs}, 20000);
        QCOMPARE(rig.controller->callState(), State::idle);
        QCOMPARE(rig.deepLinks.size(), 1);
        QVERIFY(rig.routes().isEmpty());
    }

    void display_data()
    {
        QTest::addColumn<bool>("islandOn");
        QTest::newRow("island") << true;
        QTest::newRow("heads-up panel") << false;
    }
    void display()
    {
        QFETCH(bool, islandOn);
        Rig rig;
        rig.island.setIslandEnabled(islandOn);
        rig.controller->setVoiceState(ZopVoiceState::speaking, 0.5);
        if (islandOn) {
            QCOMPARE(rig.island.zopVoice(), ZopVoiceState::speaking);
            QVERIFY(!rig.hud.isShown());
        } else {
            QVERIFY(!rig.island.zopVoice());
            QCOMPARE(rig.hud.calls.constLast(), u"show 2 mic-off=0 task=0 level=0.5"_qs);
        }
        rig.controller->setVoiceState(std::nullopt, std::nullopt);
        QVERIFY(!rig.island.zopVoice());
        QVERIFY(!rig.hud.isShown());
    }

    void notices()
    {
        Rig rig;
        QVERIFY(rig.connect());
        // Without X11's key monitor the double tap works only in the window:
        // said once per run.
        rig.trusted = false;
        rig.controller->requestStartCall();
        rig.callPhase(ZopCallPhase::onCall);
        rig.controller->requestEndCall();
        rig.callPhase(ZopCallPhase::ended);
        rig.controller->requestStartCall();
        QCOMPARE(rig.posted.size(), 1);
        QCOMPARE(rig.posted[0].identifier, u"zop.accessibility.warning"_qs);
        QCOMPARE(rig.posted[0].title, u"Voice shortcuts unavailable"_qs);
        QCOMPARE(rig.posted[0].userInfo, (QVariantMap {{u"scope"_qs, u"app"_qs}}));

        // Silent twice: one identifier, so one notice shows; ok withdraws it.
        rig.event(ZopEvent::micStatus(ZopMicStatus::silent));
        rig.event(ZopEvent::micStatus(ZopMicStatus::silent));
        QCOMPARE(rig.posted.size(), 3);
        QCOMPARE(rig.posted[2].identifier, u"zop.mic.silent"_qs);
        QCOMPARE(rig.posted[2].body,
                 u"Your microphone isn't sending any audio. Check that it is connected and not "
                 u"muted."_qs);
        rig.event(ZopEvent::micStatus(ZopMicStatus::ok));
        QCOMPARE(rig.withdrawn.constLast(), u"zop.mic.silent"_qs);

        // Paused twice: two notices under one identifier, counters at zero.
        test::wait(rig.controller->pauseVoice(u"first"_qs));
        test::wait(rig.controller->pauseVoice(u"second"_qs));
        QCOMPARE(rig.posted.constLast().identifier, u"zop.voice.paused"_qs);
        QCOMPARE(rig.posted.constLast().title, u"Vantor Voice paused"_qs);
        QCOMPARE(rig.posted.size(), 5);
        QCOMPARE(rig.controller->consecutiveAudioTimeoutExits(), 0);
        QCOMPARE(rig.controller->consecutiveQuickExits(), 0);
        QVERIFY(!rig.controller->enabled());
        QCOMPARE(linesContaining(u"[ZopController] pausing voice: second"_qs), 1);
    }

    // The mic-off hint on the manual clock: 3 s after a task became pending
    // with the mic on during a call, for 6 s, once per pending stretch.
    void micOffHint()
    {
        Rig rig;
        QVERIFY(rig.connect());
        rig.controller->applyTriggerKey(u"left_option"_qs);
        rig.onCall();
        const auto pending = [&](bool task, bool micOff) {
            rig.event(ZopEvent::voiceState(ZopVoicePhase::listening, std::nullopt, task, micOff));
        };
        const QString hint = u"Double-tap left Alt to turn the mic off · Esc ends"_qs;
        pending(true, false);
        rig.clock.advance(2999);
        QVERIFY(!rig.island.zopBloomText());
        rig.clock.advance(1);
        QCOMPARE(rig.island.zopBloomText(), hint);
        rig.clock.advance(5999);
        QCOMPARE(rig.island.zopBloomText(), hint);
        rig.clock.advance(1);
        QVERIFY(!rig.island.zopBloomText());
        pending(true, false); // the same stretch: not again
        rig.clock.advance(10000);
        QVERIFY(!rig.island.zopBloomText());

        // The task ends while the hint shows: it goes at once.
        pending(false, false);
        pending(true, false);
        rig.clock.advance(3000);
        QCOMPARE(rig.island.zopBloomText(), hint);
        pending(false, false);
        QVERIFY(!rig.island.zopBloomText());

        // The mic goes off within the first 3 s: no hint.
        pending(true, false);
        rig.clock.advance(1000);
        pending(true, true);
        rig.clock.advance(3000);
        QVERIFY(!rig.island.zopBloomText());
        pending(false, false);

        // The mic goes off while the hint shows: it goes at once.
        pending(true, false);
        rig.clock.advance(3000);
        QCOMPARE(rig.island.zopBloomText(), hint);
        pending(true, true);
        QVERIFY(!rig.island.zopBloomText());
        // The mic back on: "Microphone back on" for 3 s.
        pending(true, false);
        QCOMPARE(rig.island.zopBloomText(), u"Microphone back on"_qs);
        rig.clock.advance(3000);
        QVERIFY(!rig.island.zopBloomText());

        // No usable trigger: no hint.
        pending(false, false);
        rig.controller->applyTriggerKey(u"off"_qs);
        pending(true, false);
        rig.clock.advance(10000);
        QVERIFY(!rig.island.zopBloomText());

        // The call ends: the hint's timer goes with it.
        rig.callPhase(ZopCallPhase::ended);
        QVERIFY(!rig.controller->hasBloomTask());
    }

    void rejectedMicSwitchIsLogged()
    {
        Rig rig;
        QVERIFY(rig.connect());
        rig.onCall();
        rig.stub.failNext("POST", u"/call/mic"_qs, 500, "{}");
        rig.controller->setMicOff(false);
        QTRY_COMPARE_WITH_TIMEOUT(
                linesContaining(u"[ZopController] setMic(off: false) rejected: "_qs), 1, 20000);
    }

    // A failed interrupt ends the stuck call and starts a fresh one; its
    // "ended" is ignored until the new call reports connecting.
    void interruptRestart()
    {
        Rig rig;
        QVERIFY(rig.connect());
        rig.onCall();
        rig.event(ZopEvent::voiceState(ZopVoicePhase::speaking, 0.4, false, false));
        rig.stub.failNext("POST", u"/call/interrupt"_qs, 500, "{}");
        rig.controller->toggleCall();
        QTRY_COMPARE_WITH_TIMEOUT(rig.controller->callState(), State::stopping, 20000);
        QCOMPARE(rig.island.zopVoice(), ZopVoiceState::thinking);
        QTRY_VERIFY_WITH_TIMEOUT(rig.routes().contains(u"/call/end"_qs), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.clock.pendingCalls(), 1, 20000);
        rig.clock.advance(250);
        QCOMPARE(rig.controller->callState(), State::starting);
        QVERIFY(rig.controller->suppressEndedUntilRestartConnecting());
        QTRY_COMPARE_WITH_TIMEOUT(rig.routes().constLast(), u"/call/start"_qs, 20000);
        rig.callPhase(ZopCallPhase::ended); // the old call's end
        QCOMPARE(rig.controller->callState(), State::starting);
        rig.callPhase(ZopCallPhase::connecting);
        QVERIFY(!rig.controller->suppressEndedUntilRestartConnecting());
        rig.callPhase(ZopCallPhase::ended);
        QCOMPARE(rig.controller->callState(), State::idle);
    }

    // The voice process's requests of the application.
    void controlActions()
    {
        struct Actions : ZopAppActions
        {
            QStringList calls;
            void showMainWindow() override { calls << u"show"_qs; }
            void hideKeyWindow() override { calls << u"hide"_qs; }
            void newConversation() override { calls << u"new"_qs; }
            void openSettings() override { calls << u"settings"_qs; }
        } actions;
        Rig rig;
        rig.controller->handleControlAction(ZopControlAction::show); // none installed
        rig.controller->setAppActions(&actions);
        for (auto action : {ZopControlAction::show, ZopControlAction::hide,
                            ZopControlAction::newConversation, ZopControlAction::openSettings})
            rig.event(ZopEvent::controlApp(action));
        QCOMPARE(actions.calls, (QStringList {u"show"_qs, u"hide"_qs, u"new"_qs, u"settings"_qs}));
    }
};

QTEST_MAIN(TestZopCallFlow)

#include "tst_zop_call_flow.moc"

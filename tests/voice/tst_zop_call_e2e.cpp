// One voice call end to end on a private X server with a window manager:
// orlo-stub as the engine and, through ORLO_BIN, as the voice process; the
// double tap and Esc typed by xdotool; another application's window in front
// as the start's foreground hint. The call goes through connecting, on call,
// speaking with a level and a pending task (the mic-off hint on the manual
// clock), the mic switch and its "back on" hint, and ends; the island
// store's voice fields follow. With the island switched off the call shows
// in the heads-up panel: top right, never taking the focus from the window
// in front, and its end-call button ends the call.
//
// Run with "--window" the program only shows a window and waits: the other
// application.
#include "app/shell/AppSetup.h"
#include "island/store/IslandStateStore.h"
#include "platform/Defaults.h"
#include "platform/GlobalShortcuts.h"
#include "platform/MicrophoneAccess.h"
#include "platform/NotificationRequest.h"
#include "support/StubEngineProcess.h"
#include "voice/call/ZopController.h"
#include "voice/hud/ZopVoicePopupPanel.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_VoicePlugin)

using namespace vantor;
using namespace vantor::voice;
using State = ZopController::CallToggleState;

namespace {

bool xdotool(const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(u"xdotool"_qs, arguments);
    const bool ok = process.waitForFinished(10000) && process.exitCode() == 0;
    if (output)
        *output = process.readAllStandardOutput();
    return ok;
}

class SilentHud : public ZopVoiceHud
{
public:
    void show(ZopVoiceState, bool, bool, double) override { }
    void hide() override { }
    bool isShown() const override { return false; }
};

// The voice process the controller launched, reached through the line it
// printed to the voice log.
class LaunchedZop : public test::StubProcess
{
public:
    bool find(int port)
    {
        QFile file(ZopProcessManager::logFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        static const QRegularExpression line(
                QStringLiteral("zop listening port=(\\d+) control_port=(\\d+)"));
        auto matches = line.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext()) {
            const auto match = matches.next();
            if (match.captured(1).toInt() == port) {
                attach(port, match.captured(2).toInt());
                return true;
            }
        }
        return false;
    }
    QJsonObject state()
    {
        return QJsonDocument::fromJson(controlCall("GET", QStringLiteral("/control/zop/state")))
                .object();
    }
    void emitEvent(const QJsonObject &event)
    {
        controlCall("POST", QStringLiteral("/control/zop/emit"),
                    QJsonDocument(QJsonObject {{u"events"_qs, QJsonArray {event}}})
                            .toJson(QJsonDocument::Compact));
    }
};

// What a call needs around the voice controller: the stand-in engine, a
// manual clock, the island's store, a microphone that is allowed, and the
// voice process's owner; the controller is made with the panel given and
// started, and its launched voice process found.
struct CallRig
{
    QTemporaryDir dir;
    test::StubEngineProcess engine;
    platform::ManualClock clock;
    platform::GlobalShortcuts shortcuts;
    ZopUIState ui;
    std::unique_ptr<platform::Defaults> defaults;
    std::unique_ptr<island::IslandStateStore> island;
    std::unique_ptr<platform::MicrophoneAccess> microphone;
    ZopProcessManager manager;
    std::unique_ptr<ZopController> controller;
    LaunchedZop zop;

    // The engine started and the store made; the controller comes with start().
    bool prepare()
    {
        qunsetenv("ZOP_AEC");
        if (!engine.start())
            return false;
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(engine.port()));
        qputenv("ORLO_BIN", qgetenv("ORLO_STUB_BIN"));
        defaults = std::make_unique<platform::Defaults>(dir.filePath(u"defaults.ini"_qs));
        island = std::make_unique<island::IslandStateStore>(*defaults, clock);
        microphone = std::make_unique<platform::MicrophoneAccess>(
                *defaults,
                platform::MicrophoneAccess::Seams {
                        [] { return std::optional(true); },
                        [](const QString &, const QStringList &) { return true; },
                        [](const QString &) { return QString(); }});
        microphone->setConsent(true);
        return true;
    }

    void start(ZopVoiceHud &hud)
    {
        ZopController::Options o;
        o.clock = &clock;
        o.lockPath = dir.filePath(u"lock/zop-owner.lock"_qs);
        o.shortcuts = &shortcuts;
        o.processManager = &manager;
        o.hud = &hud;
        o.microphone = microphone.get();
        o.postNotice = [](const platform::NotificationRequest &) {};
        o.withdrawNotice = [](const QString &) {};
        controller = std::make_unique<ZopController>(ui, o);
        controller->setIslandStore(island.get());
        controller->start();
    }

    // The voice process's event stream, which may come only after a
    // reconnect 1 s later.
    int streams()
    {
        if (clock.pendingCalls() > 0)
            clock.advance(1000);
        return zop.state().value(u"streams"_qs).toInt();
    }
};

} // namespace

class TestZopCallE2E : public QObject
{
    Q_OBJECT

    QProcess m_window;

    // Another application's window, started once and made active; its X
    // window id, empty when it could not be shown.
    QString showOtherWindow()
    {
        if (m_window.state() == QProcess::NotRunning) {
            m_window.setProgram(QCoreApplication::applicationFilePath());
            m_window.setArguments({u"--window"_qs});
            m_window.start();
            if (!m_window.waitForStarted(5000))
                return {};
        }
        const auto retried = [](int milliseconds, const auto &attempt) {
            QDeadlineTimer deadline(milliseconds);
            while (!attempt()) {
                if (deadline.hasExpired())
                    return false;
                QTest::qWait(100);
            }
            return true;
        };
        // The window comes when the program has loaded and the X server has
        // mapped it, which a busy machine can delay by much: waited for as
        // long as the program runs, up to the test's own bound.
        QByteArray found;
        if (!retried(90000,
                     [&] {
                         return m_window.state() != QProcess::Running
                                 || xdotool({u"search"_qs, u"--pid"_qs,
                                             QString::number(m_window.processId()), u"--name"_qs,
                                             u"Other editor"_qs},
                                            &found);
                     })
            || m_window.state() != QProcess::Running) {
            if (m_window.state() != QProcess::Running)
                qWarning() << "the other window's program ended:"
                           << m_window.readAllStandardError();
            else
                qWarning() << "the other window's program showed no window";
            return {};
        }
        const QString window = QString::fromLatin1(found.split('\n').value(0));
        // A loaded machine can keep the window manager from answering in
        // time, or the window from being mapped yet: ask again.
        if (!retried(60000, [&] { return xdotool({u"windowactivate"_qs, u"--sync"_qs, window}); }))
            return {};
        return window;
    }

private Q_SLOTS:
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        if (QStandardPaths::findExecutable(u"xdotool"_qs).isEmpty())
            QFAIL("xdotool is not installed (scripts/packages.txt)");
    }
    void cleanupTestCase()
    {
        if (m_window.state() != QProcess::NotRunning) {
            m_window.kill();
            m_window.waitForFinished(5000);
        }
    }

    void aWholeCall()
    {
        CallRig rig;
        QVERIFY(rig.prepare());
        // Another application's window, in front.
        const QString window = showOtherWindow();
        QVERIFY(!window.isEmpty());
        SilentHud hud;
        rig.start(hud);
        ZopController &controller = *rig.controller;
        platform::ManualClock &clock = rig.clock;
        ZopUIState &ui = rig.ui;
        island::IslandStateStore &island = *rig.island;
        ZopProcessManager &manager = rig.manager;
        LaunchedZop &zop = rig.zop;
        QTRY_VERIFY_WITH_TIMEOUT(controller.enabled() && controller.hasEventLoop(), 10000);
        QVERIFY(controller.triggerMonitor() && controller.triggerMonitor()->isArmed());
        QTRY_VERIFY_WITH_TIMEOUT(zop.find(controller.controlPort()), 20000);
        QVERIFY(zop.state().value(u"token_set"_qs).toBool());
        // The first connection may come before the process listens: the
        // loop reconnects after 1 s.
        QTRY_COMPARE_WITH_TIMEOUT(rig.streams(), 1, 10000);

        // The double tap starts a call, with the window in front as hint.
        QVERIFY(xdotool({u"key"_qs, u"--delay"_qs, u"80"_qs, u"Alt_L"_qs, u"Alt_L"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(controller.callState(), State::onCall, 10000);
        QVERIFY(ui.phase() == ZopCallState::onCall);
        const QJsonObject start = zop.state().value(u"commands"_qs).toArray().at(0).toObject();
        QCOMPARE(start.value(u"route"_qs).toString(), u"/call/start"_qs);
        const QJsonObject hint =
                start.value(u"body"_qs).toObject().value(u"foreground_hint"_qs).toObject();
        QCOMPARE(hint.value(u"pid"_qs).toInt(), int(m_window.processId()));
        QVERIFY(!hint.value(u"bundle_id"_qs).toString().isEmpty());

        // Speaking, with a level and a pending task; the mic-off hint comes
        // 3 s later and goes 6 s after that.
        zop.emitEvent({{u"type"_qs, u"voice_state"_qs},
                       {u"state"_qs, u"speaking"_qs},
                       {u"level"_qs, 0.7},
                       {u"task_pending"_qs, true}});
        QTRY_COMPARE_WITH_TIMEOUT(island.zopVoice(), ZopVoiceState::speaking, 20000);
        QCOMPARE(island.zopVoiceLevel(), 0.7);
        QVERIFY(island.zopTaskPendingSince());
        QVERIFY(ui.taskPending());
        clock.advance(3000);
        QCOMPARE(island.zopBloomText(), u"Double-tap left Alt to turn the mic off · Esc ends"_qs);
        clock.advance(6000);
        QVERIFY(!island.zopBloomText());

        // The mic switch: off through the island's button, on again by a
        // double tap.
        controller.setMicOff(true);
        QTRY_VERIFY_WITH_TIMEOUT(island.zopMicOff(), 20000);
        QVERIFY(ui.micOff());
        QVERIFY(xdotool({u"key"_qs, u"--delay"_qs, u"80"_qs, u"Alt_L"_qs, u"Alt_L"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(!island.zopMicOff(), 20000);
        QCOMPARE(island.zopBloomText(), u"Microphone back on"_qs);
        QCOMPARE(island.zopMicRestoredPulse(), 1);

        // Esc ends it.
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(controller.callState(), State::idle, 20000);
        QVERIFY(ui.phase() == ZopCallState::idle);
        QVERIFY(!island.zopVoice());
        QVERIFY(!island.zopMicOff());
        QVERIFY(!island.zopTaskPendingSince());
        QVERIFY(!island.zopBloomText());
        QVERIFY(!controller.hasBloomTask());
        QCOMPARE(manager.voicePIDs().size(), 1);
        manager.stopBlocking();
    }

    void headsUpPanelWithTheIslandOff()
    {
        CallRig rig;
        QVERIFY(rig.prepare());
        const QString front = showOtherWindow();
        QVERIFY(!front.isEmpty());
        rig.island->setIslandEnabled(false);
        QQmlEngine qml;
        qml.addImportPath(u"qrc:/"_qs);
        ZopVoicePopupPanel *panel = nullptr;
        ZopVoicePopupController popup([&](ZopVoicePopupState &state) {
            auto made = ZopVoicePopupPanel::create(qml, state, &rig.ui, rig.controller.get());
            panel = made.get();
            return std::unique_ptr<ZopVoicePanelSurface>(std::move(made));
        });
        rig.start(popup);
        ZopController &controller = *rig.controller;
        LaunchedZop &zop = rig.zop;
        QTRY_VERIFY_WITH_TIMEOUT(controller.enabled() && controller.hasEventLoop(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(zop.find(controller.controlPort()), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.streams(), 1, 10000);

        controller.requestStartCall();
        QTRY_COMPARE_WITH_TIMEOUT(controller.callState(), State::onCall, 10000);
        zop.emitEvent({{u"type"_qs, u"voice_state"_qs},
                       {u"state"_qs, u"speaking"_qs},
                       {u"level"_qs, 0.4}});
        QTRY_VERIFY_WITH_TIMEOUT(panel && panel->isVisible(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(popup.state().voice(), ZopVoiceState::speaking, 20000);
        QQuickWindow *window = panel->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QTRY_COMPARE_WITH_TIMEOUT(window->geometry().topRight(),
                                  QPoint(area.right() - 16, area.top() + 16), 20000);
        QByteArray active;
        QVERIFY(xdotool({u"getactivewindow"_qs}, &active));
        QCOMPARE(QString::fromLatin1(active.trimmed()), front);

        // The end-call button, shown under the pointer, ends the call.
        auto *end = window->findChild<QQuickItem *>(u"voicePopupEndCall"_qs);
        QVERIFY(end);
        const QPoint centre = end->mapToGlobal(QPointF(10, 10)).toPoint();
        QVERIFY(xdotool(
                {u"mousemove"_qs, QString::number(centre.x()), QString::number(centre.y())}));
        QTRY_COMPARE_WITH_TIMEOUT(end->opacity(), 1.0, 20000);
        QVERIFY(xdotool({u"click"_qs, u"1"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(controller.callState(), State::idle, 10000);
        QStringList routes;
        for (const QJsonValue &command : zop.state().value(u"commands"_qs).toArray())
            routes << command.toObject().value(u"route"_qs).toString();
        QVERIFY2(routes.contains(u"/call/end"_qs), qPrintable(routes.join(u' ')));
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), 20000);
        QVERIFY(xdotool({u"getactivewindow"_qs}, &active));
        QCOMPARE(QString::fromLatin1(active.trimmed()), front);
        rig.manager.stopBlocking();
    }
};

int main(int argc, char **argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--window") == 0) {
        QGuiApplication app(argc, argv);
        QRasterWindow window;
        window.setTitle(u"Other editor"_qs);
        window.resize(300, 200);
        window.show();
        return app.exec();
    }
    QGuiApplication app(argc, argv);
    TestZopCallE2E test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zop_call_e2e.moc"

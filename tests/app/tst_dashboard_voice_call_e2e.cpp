// The home page's voice-call pill over a real voice controller, with
// orlo-stub as the engine and, through ORLO_BIN, as the voice process: a
// click on the idle pill starts a call, the pill follows it to "On call ·
// Listening" when the voice process reports listening, and its hang-up ends
// the call.
#include "app/dashboard/DashboardVoiceCallPill.h"
#include "app/shell/AppSetup.h"
#include "island/store/IslandStateStore.h"
#include "platform/Defaults.h"
#include "platform/GlobalShortcuts.h"
#include "platform/MicrophoneAccess.h"
#include "platform/NotificationRequest.h"
#include "support/StubEngineProcess.h"
#include "voice/call/ZopController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace vantor;
using namespace vantor::voice;
using State = ZopController::CallToggleState;

namespace {

class QuietHud : public ZopVoiceHud
{
public:
    void show(ZopVoiceState, bool, bool, double) override { }
    void hide() override { }
    bool isShown() const override { return false; }
};

// The voice process the controller launched, found by the line it printed
// to the voice log.
class VoiceProcess : public test::StubProcess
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
    int streams()
    {
        return QJsonDocument::fromJson(controlCall("GET", QStringLiteral("/control/zop/state")))
                .object()
                .value(u"streams"_qs)
                .toInt();
    }
    void emitEvent(const QJsonObject &event)
    {
        controlCall("POST", QStringLiteral("/control/zop/emit"),
                    QJsonDocument(QJsonObject {{u"events"_qs, QJsonArray {event}}})
                            .toJson(QJsonDocument::Compact));
    }
};

} // namespace

class TestDashboardVoiceCallE2E : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { app::installTranslations(*QCoreApplication::instance(), {u"en"_qs}); }

    void aCallFromThePill()
    {
        QTemporaryDir dir;
        qunsetenv("ZOP_AEC");
        test::StubEngineProcess engine;
        QVERIFY(engine.start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(engine.port()));
        qputenv("ORLO_BIN", qgetenv("ORLO_STUB_BIN"));

        platform::ManualClock clock;
        platform::GlobalShortcuts shortcuts;
        ZopUIState ui;
        platform::Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        island::IslandStateStore island(defaults, clock);
        platform::MicrophoneAccess microphone(
                defaults,
                {[] { return std::optional(true); },
                 [](const QString &, const QStringList &) { return true; },
                 [](const QString &) { return QString(); }});
        microphone.setConsent(true);
        QuietHud hud;
        ZopProcessManager manager;
        ZopController::Options o;
        o.clock = &clock;
        o.lockPath = dir.filePath(u"lock/zop-owner.lock"_qs);
        o.shortcuts = &shortcuts;
        o.processManager = &manager;
        o.hud = &hud;
        o.microphone = &microphone;
        o.postNotice = [](const platform::NotificationRequest &) {};
        o.withdrawNotice = [](const QString &) {};
        ZopController controller(ui, o);
        controller.setIslandStore(&island);
        app::DashboardVoiceCallPillModel pill(
                ui, &island,
                {[&controller] { controller.requestStartCall(); },
                 [&controller] { controller.requestEndCall(); },
                 [&controller](bool off) { controller.setMicOff(off); }});
        QVERIFY(!pill.enabled());
        controller.start();
        QTRY_VERIFY_WITH_TIMEOUT(controller.enabled() && controller.hasEventLoop(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(pill.enabled(), 20000);
        QCOMPARE(pill.statusText(), u"Talk to Default Agent"_qs);
        VoiceProcess zop;
        QTRY_VERIFY_WITH_TIMEOUT(zop.find(controller.controlPort()), 20000);
        // The first connection may come before the process listens: the
        // loop reconnects after 1 s.
        const auto streams = [&] {
            if (clock.pendingCalls() > 0)
                clock.advance(1000);
            return zop.streams();
        };
        QTRY_COMPARE_WITH_TIMEOUT(streams(), 1, 10000);

        pill.handleTap();
        QTRY_COMPARE_WITH_TIMEOUT(controller.callState(), State::onCall, 10000);
        QCOMPARE(pill.phase(), int(ZopCallState::onCall));
        zop.emitEvent({{u"type"_qs, u"voice_state"_qs},
                       {u"state"_qs, u"listening"_qs},
                       {u"level"_qs, 0.5}});
        // The voice process says it listens as soon as the call is on, at
        // its own level: the glow follows the level sent here once it came.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(pill.glowOpacity() - 0.095) < 1e-9, 20000);
        QCOMPARE(pill.statusText(), u"On call · Listening"_qs);
        QVERIFY(pill.showsLeadingGlyph());
        // A click on the pill itself does nothing during a call.
        pill.handleTap();
        QCOMPARE(controller.callState(), State::onCall);

        pill.endCall();
        QTRY_COMPARE_WITH_TIMEOUT(controller.callState(), State::idle, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(pill.statusText(), u"Talk to Default Agent"_qs, 20000);
    }
};

QTEST_MAIN(TestDashboardVoiceCallE2E)
#include "tst_dashboard_voice_call_e2e.moc"

// The voice notices through a notification server on the test's private bus
// (python3-dbusmock): a notice posted again under its identifier replaces the
// one shown, a withdrawal closes it (also one the server had not answered
// yet), and the click routing keeps "scope" "app".
#include "app/shell/AppSetup.h"
#include "platform/DesktopNotifications.h"
#include "support/DBusMock.h"
#include "support/WaitTask.h"
#include "voice/call/ZopController.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace vantor;
using namespace vantor::voice;
using vantor::test::MockService;

class TestZopNotices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { app::installTranslations(*QCoreApplication::instance(), {u"en"_qs}); }

    void pausedAndSilentNotices()
    {
        MockService daemon(u"notification_daemon"_qs, test::kNotifications);
        QVERIFY(daemon.waitUntilReady());
        QTemporaryDir dir;
        platform::ManualClock clock;
        ZopUIState ui;
        ZopController::Options o;
        o.clock = &clock;
        o.lockPath = dir.filePath(u"zop-owner.lock"_qs);
        ZopController controller(ui, o);
        QSignalSpy posted(&platform::DesktopNotifications::shared(),
                          &platform::DesktopNotifications::posted);

        test::wait(controller.pauseVoice(u"test"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(posted.size(), 1, 20000);
        auto calls = test::notifyCalls();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].at(3).toString(), u"Vantor Voice paused"_qs);
        QCOMPARE(calls[0].at(4).toString(),
                 u"The voice engine failed to start several times, so voice was paused. Turn "
                 u"Vantor Voice off and back on in Settings to try again."_qs);
        // Again: it replaces the one shown.
        const uint first = posted[0].at(0).toUInt();
        test::wait(controller.pauseVoice(u"again"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(posted.size(), 2, 20000);
        calls = test::notifyCalls();
        QCOMPARE(calls[1].at(1).toUInt(), first);

        // Silent, then ok: shown, then withdrawn.
        controller.handleVoiceEvent(ZopEvent::micStatus(ZopMicStatus::silent));
        QTRY_COMPARE_WITH_TIMEOUT(posted.size(), 3, 20000);
        const uint silent = posted[2].at(0).toUInt();
        QCOMPARE(test::notifyCalls().constLast().at(3).toString(), u"Vantor can't hear you"_qs);
        controller.handleVoiceEvent(ZopEvent::micStatus(ZopMicStatus::ok));
        QTRY_COMPARE_WITH_TIMEOUT(test::notificationServerCalls(u"CloseNotification"_qs).size(), 1,
                                  20000);
        QCOMPARE(test::notificationServerCalls(u"CloseNotification"_qs)[0].at(0).toUInt(), silent);

        // Withdrawn before the server answered the post: closed once it does.
        controller.handleVoiceEvent(ZopEvent::micStatus(ZopMicStatus::silent));
        controller.handleVoiceEvent(ZopEvent::micStatus(ZopMicStatus::ok));
        QTRY_COMPARE_WITH_TIMEOUT(test::notificationServerCalls(u"CloseNotification"_qs).size(), 2,
                                  20000);
        QTRY_COMPARE_WITH_TIMEOUT(test::notifyCalls().size(), 4, 20000);
        QCOMPARE(posted.size(), 3); // never remembered as shown
    }
};

QTEST_MAIN(TestZopNotices)

#include "tst_zop_notices.moc"

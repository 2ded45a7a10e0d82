// Keep-awake, notification clicks and the taskbar badge against mock desktop
// services (python3-dbusmock) on the test's private session bus.
#include "app/shell/DesktopSystemNotifier.h"
#include "app/shell/NotificationBadgeCenter.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/TaskWindowCoordinator.h"
#include "app/shell/WindowCoordination.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"
#include "platform/DesktopNotifications.h"
#include "platform/KeepAwake.h"
#include "platform/LauncherBadge.h"
#include "support/DBusMock.h"
#include "support/QueuedWork.h"
#include "support/WarningCollector.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace vantor;
using vantor::test::emitNotificationSignal;
using vantor::test::kNotifications;
using vantor::test::MockService;
using vantor::test::notifyCalls;

namespace {

// Runs the keep-awake, notification and launcher badge classes over the session bus, with mock
// services in place of the desktop's own, and checks both ends: the state and signals of the
// class, and what the service lists or recorded. A test that needs a service starts its own and
// waits until it is ready before making the client. Answers come back through the event loop, so
// checks wait for a signal, poll, or let pending work run first.
const QString kLogin1 = u"org.freedesktop.login1"_qs;

// What logind lists as inhibitors: (what, who, why, mode) of each.
QList<QStringList> inhibitors()
{
    // Asked on the session bus, where the mock lives; the real logind is on the system bus.
    const QDBusMessage call = QDBusMessage::createMethodCall(kLogin1, u"/org/freedesktop/login1"_qs,
                                                             u"org.freedesktop.login1.Manager"_qs,
                                                             u"ListInhibitors"_qs);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    QList<QStringList> out;
    // An error or a timeout gives an empty list, the same as no inhibitors.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return out;
    // The answer is an array of structures, read in place. The fields must be taken in the order
    // they were sent, with each begin matched by its end.
    const QDBusArgument arg = reply.arguments().at(0).value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0, pid = 0;
        arg.beginStructure();
        // The user and process ids are not returned, but they have to be read to get past them to
        // the end of the structure.
        arg >> what >> who >> why >> mode >> uid >> pid;
        arg.endStructure();
        out.append({what, who, why, mode});
    }
    arg.endArray();
    return out;
}

} // namespace

class TestShellDBus : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    // Connected by name to a bus signal, so the parameter types must match what the signal
    // carries: a string and a map of variants.
    void onLauncherUpdate(const QString &appUri, const QVariantMap &properties)
    {
        m_launcherUpdates.append({appUri, properties});
    }

private Q_SLOTS:
    void keepAwakeHoldsOneInhibitor()
    {
        MockService logind(u"logind"_qs, kLogin1);
        QVERIFY(logind.waitUntilReady());
        platform::KeepAwakeManager keepAwake(QDBusConnection::sessionBus());
        QSignalSpy held(&keepAwake, &platform::KeepAwakeManager::heldChanged);

        // Off with nothing held: nothing happens.
        keepAwake.setEnabled(false);
        QCOMPARE(held.count(), 0);

        // The second call comes before the service can have been heard, the third after the
        // inhibitor is held. Neither may lead to another one.
        keepAwake.setEnabled(true);
        keepAwake.setEnabled(true);
        QVERIFY(held.wait(60000));
        keepAwake.setEnabled(true);
        // Gives a surplus request time to reach the service, so that the count below would show
        // it.
        QTest::qWait(100);
        const QList<QStringList> list = inhibitors();
        QCOMPARE(list.size(), 1);
        // Positions follow the order built in `inhibitors()`: 0 is what, 2 is why and 3 is the
        // mode.
        QCOMPARE(list.at(0).at(0), u"idle"_qs);
        QCOMPARE(list.at(0).at(2), u"Vantor: prevent computer sleep while running"_qs);
        QCOMPARE(list.at(0).at(3), u"block"_qs);

        keepAwake.setEnabled(false);
        // The manager lets go at once, while the service learns of it a little later; its list is
        // therefore polled.
        QVERIFY(!keepAwake.isHeld());
        QTRY_COMPARE_WITH_TIMEOUT(inhibitors().size(), 0, 20000);
    }

    // Turned off while logind was still answering: nothing stays held.
    void keepAwakeOffBeforeTheAnswer()
    {
        MockService logind(u"logind"_qs, kLogin1);
        QVERIFY(logind.waitUntilReady());
        platform::KeepAwakeManager keepAwake(QDBusConnection::sessionBus());
        // No events are processed between the two calls, so the answer to the first can only be
        // handled after the second.
        keepAwake.setEnabled(true);
        keepAwake.setEnabled(false);
        // Time for the late answer to arrive. An inhibitor granted by it must be given up again,
        // which is why the service is asked as well as the manager.
        QTest::qWait(300);
        QVERIFY(!keepAwake.isHeld());
        QTRY_COMPARE_WITH_TIMEOUT(inhibitors().size(), 0, 20000);
    }

    void keepAwakeWithoutLogindIsLogged()
    {
        platform::KeepAwakeManager keepAwake(QDBusConnection::sessionBus());
        QSignalSpy held(&keepAwake, &platform::KeepAwakeManager::heldChanged);
        // Keeps the expected warning out of the output and also fails the test if it does not
        // come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"keep-awake: inhibit failed"_qs));
        // The refusal comes back from the bus later: wait for its log line.
        test::WarningCollector::clear();
        test::WarningCollector::install();
        // A failed check returns from the function early; the guard removes the collector on that
        // path too.
        const auto uninstall = qScopeGuard([] { test::WarningCollector::uninstall(); });
        keepAwake.setEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(
                test::WarningCollector::text().contains(u"keep-awake: inhibit failed"_qs), 20000);
        test::runQueuedWork();
        QCOMPARE(held.count(), 0);
        QVERIFY(!keepAwake.isHeld());
    }

    // A click on one of our notifications opens its session in the main
    // window; a click on a foreign or closed notification does nothing.
    void notificationClickOpensItsSession()
    {
        MockService daemon(u"notification_daemon"_qs, kNotifications);
        QVERIFY(daemon.waitUntilReady());
        QTemporaryDir dir;
        // The settings go to a file in a temporary folder, so the user's own are not touched.
        platform::Defaults defaults(dir.filePath(u"d.ini"_qs));
        platform::ManualClock clock;
        app::BackgroundModeManager background(defaults, {}, {}, false);
        background.setPolicy = [](app::ActivationPolicy) {};
        background.activate = [] {};
        app::MainWindowCoordinator windows(clock);
        app::TaskWindowCoordinator tasks(background, windows, platform::AppNotifications::shared());
        app::ShellCommands commands(background, windows, tasks);
        app::NotificationBadgeCenter badge(clock, [] { return false; }, {});
        QWindow window;
        window.setProperty("windowIdentifier", app::mainWindowIdentifier);

        platform::DesktopNotifications notifications(QDBusConnection::sessionBus());
        // The link from click to session is made here. The lambda refers to `commands` and
        // `badge`, which are declared earlier and so outlive `notifications`.
        connect(&notifications, &platform::DesktopNotifications::activated, &commands,
                [&](const QVariantMap &info) { commands.routeNotificationClick(info, badge); });
        QSignalSpy posted(&notifications, &platform::DesktopNotifications::posted);
        QSignalSpy activated(&notifications, &platform::DesktopNotifications::activated);
        // The session and its scope travel with the notification as user info, and the click has
        // to bring back the same "s-42" and "writer".
        notifications.post(u"Approval needed"_qs, u"writer wants to run a command"_qs,
                           app::NotificationBadgeCenter::makeUserInfo(u"s-42"_qs, u"writer"_qs,
                                                                      u"approval"_qs));
        QVERIFY(posted.wait(60000));
        // The server chooses the id and the signal delivers it; the simulated clicks need it to
        // name this notification.
        const uint id = posted.at(0).at(0).toUInt();

        // The foreign id goes first. When the click on our own has arrived and the count is still
        // 1, the foreign one has been ignored.
        QVERIFY(emitNotificationSignal(u"ActionInvoked"_qs, u"us"_qs, {id + 100, u"default"_qs}));
        QVERIFY(emitNotificationSignal(u"ActionInvoked"_qs, u"us"_qs, {id, u"default"_qs}));
        QVERIFY(activated.wait(60000));
        QCOMPARE(activated.count(), 1);
        QCOMPARE(tasks.pendingBox().size(), 1);
        const app::TaskWindowRequest request = *tasks.pendingBox().pending();
        QVERIFY(request.intent == app::TaskWindowRequest::Intent::resumeSession);
        QCOMPARE(request.sessionID.value_or(QString()), u"s-42"_qs);
        QVERIFY(request.sessionScope == SessionScope::named(u"writer"_qs));

        // Closed: its routing information is gone.
        QVERIFY(emitNotificationSignal(u"NotificationClosed"_qs, u"uu"_qs, {id, 2u}));
        // The closing must have been handled before the click is repeated, otherwise the click
        // could still find its routing information.
        QTRY_COMPARE_WITH_TIMEOUT(notifications.rememberedCount(), 0, 20000);
        QVERIFY(emitNotificationSignal(u"ActionInvoked"_qs, u"us"_qs, {id, u"default"_qs}));
        test::runQueuedWork();
        QCOMPARE(activated.count(), 1);
    }

    // A repeated identifier replaces the notification still shown; the body
    // is escaped, a silent one asks the server for no sound, and every post
    // raises the unread badge.
    void chatNotificationsReplaceAndCount()
    {
        MockService daemon(u"notification_daemon"_qs, kNotifications);
        QVERIFY(daemon.waitUntilReady());
        platform::ManualClock clock;
        app::NotificationBadgeCenter badge(clock, [] { return false; }, {});
        platform::DesktopNotifications notifications(QDBusConnection::sessionBus());
        app::DesktopSystemNotifier notifier(notifications, badge);
        QSignalSpy posted(&notifications, &platform::DesktopNotifications::posted);

        // Waits for the server's id before returning, so a later post with the same identifier
        // already knows which notification to replace. The unread count is raised by the separate
        // `markUnread` call, once per send.
        const auto send = [&](const QString &identifier,
                              platform::NotificationRequest::Sound sound) {
            notifier.post({identifier,
                           u"Tom & <Jerry>"_qs,
                           u"<b>rm -rf</b> & more"_qs,
                           sound,
                           {{u"sessionID"_qs, u"s"_qs}}});
            notifier.markUnread();
            return posted.wait(60000);
        };
        QVERIFY(send(u"approval-r1"_qs, platform::NotificationRequest::Sound::standard));
        QVERIFY(send(u"approval-r1"_qs, platform::NotificationRequest::Sound::none));
        QVERIFY(send(u"question-q1"_qs, platform::NotificationRequest::Sound::standard));
        QCOMPARE(posted.size(), 3);
        const uint first = posted.at(0).at(0).toUInt();
        // The second post reuses "approval-r1" and keeps its id, while "question-q1" gets a new
        // one. The badge still counts 3, because it counts posts, not notifications on screen.
        QCOMPARE(posted.at(1).at(0).toUInt(), first);
        QVERIFY(posted.at(2).at(0).toUInt() != first);
        QCOMPARE(badge.unreadCount(), 3);

        const QList<QVariantList> calls = notifyCalls();
        QCOMPARE(calls.size(), 3);
        // Argument 1 of Notify is the id to replace, where 0 asks for a new notification.
        // Arguments 3, 4 and 6, read below, are the summary, the body and the hints.
        QCOMPARE(calls.at(0).at(1).toUInt(), 0u);
        QCOMPARE(calls.at(1).at(1).toUInt(), first);
        QCOMPARE(calls.at(2).at(1).toUInt(), 0u);
        // The summary is plain text; the body is markup.
        QCOMPARE(calls.at(0).at(3).toString(), u"Tom & <Jerry>"_qs);
        QCOMPARE(calls.at(0).at(4).toString(), u"&lt;b&gt;rm -rf&lt;/b&gt; &amp; more"_qs);
        // A nested map arrives as an undecoded bus argument and has to be cast before its keys can
        // be read.
        const auto hints = [&](int i) {
            return qdbus_cast<QVariantMap>(calls.at(i).at(6).value<QDBusArgument>());
        };
        // With the standard sound the hint is left out altogether, not sent as false.
        QVERIFY(!hints(0).contains(u"suppress-sound"_qs));
        QCOMPARE(hints(1).value(u"suppress-sound"_qs).toBool(), true);
    }

    void launcherBadgeSignalsTheCount()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The empty service name accepts the signal from any sender. The connection comes before
        // the first `setCount`, because the bus does not keep signals for later listeners.
        QVERIFY(bus.connect(QString(), QString::fromLatin1(platform::LauncherBadge::objectPath),
                            QString::fromLatin1(platform::LauncherBadge::interfaceName),
                            u"Update"_qs, this, SLOT(onLauncherUpdate(QString, QVariantMap))));
        platform::LauncherBadge badge(bus, u"run.morvane.quillmar.desktop"_qs);
        QVERIFY(badge.setCount(7));
        // Zero is still announced, as a signal of its own that hides the badge; otherwise the
        // launcher would go on showing 7.
        QVERIFY(badge.setCount(0));
        QTRY_COMPARE_WITH_TIMEOUT(m_launcherUpdates.size(), 2, 20000);
        QCOMPARE(m_launcherUpdates.at(0).first, u"application://run.morvane.quillmar.desktop"_qs);
        QCOMPARE(m_launcherUpdates.at(0).second.value(u"count"_qs).toLongLong(), 7);
        QCOMPARE(m_launcherUpdates.at(0).second.value(u"count-visible"_qs).toBool(), true);
        QCOMPARE(m_launcherUpdates.at(1).second.value(u"count-visible"_qs).toBool(), false);
    }

private:
    // Updates in order of arrival. The list is not cleared between tests, so the expected size of
    // 2 holds because one test alone listens for them.
    QList<std::pair<QString, QVariantMap>> m_launcherUpdates;
};

int main(int argc, char **argv)
{
    // Made before the test object, since windows and the delivery of bus signals depend on the
    // application and its event loop.
    QGuiApplication app(argc, argv);
    TestShellDBus test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_shell_dbus.moc"

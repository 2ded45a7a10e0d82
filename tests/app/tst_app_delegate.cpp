// The application's launch and termination sequences, the observers' handlers
// (new sessions, notification clicks, sleep, screens, window closing), the
// bounded shutdown request and the Services entry on D-Bus.
#include "app/quickpanel/QuickPanelController.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/AskVantorService.h"
#include "app/shell/NewSessionPayload.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/TaskWindowCoordinator.h"
#include "app/shell/WindowCoordination.h"
#include "engine/client/EngineListener.h"
#include "island/panel/IslandController.h"
#include "island/store/IslandStateStore.h"
#include "meeting/control/MeetingController.h"
#include "meeting/control/MeetingLifecycle.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"
#include "platform/DesktopNotifications.h"
#include "platform/GlobalShortcuts.h"
#include "voice/call/ZopController.h"
#include "voice/call/ZopProcessManager.h"

#include "../support/ProcNet.h"
#include "support/QueuedWork.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace vantor;
using namespace vantor::app;

namespace {

// Takes everything out of the process-wide pending box, so a call both reads the requests and
// empties the box. A test that calls it twice sees in the second list only what was posted after
// the first call.
QList<TaskWindowRequest> takeRequests()
{
    return TaskWindowCoordinator::shared().pendingBox().takeAll();
}

} // namespace

// Most tests build their own AppDelegate, usually from an environment whose hooks write into local
// lists or counters, and then call an entry point or emit a signal. The request box, voice
// controller, shortcuts, meeting coordinator, background mode manager and quick panel are shared
// singletons that outlive a test, so whatever a test changes there can reach the ones after it.
class TestAppDelegate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before each test function and again before each data row. Draining the
    // box here lets the tests compare exact request counts without picking up what an earlier row
    // left behind.
    void init() { takeRequests(); }

    // Runs the full launch with underUnitTest off and compares three views of it: the names the
    // delegate lists in steps(), the order in which the injected hooks fire, and the calls
    // recorded by the updater and the island.
    void launchRunsItsStepsInOrder()
    {
        QStringList hooks;
        AppDelegateEnvironment env;
        env.underUnitTest = false;
        env.createStatusItem = [&](UpdaterViewModel &) { hooks.append(QStringLiteral("tray")); };
        env.createComputerUseStatusItem = [&] { hooks.append(QStringLiteral("computerUse")); };
        env.purgeTemporaryImages = [&](const QDateTime &) {
            hooks.append(QStringLiteral("purge"));
            return 0;
        };
        // The island keeps its settings in a temporary ini file, so the user's own are not
        // touched. The locals are destroyed in reverse order: the delegate goes before the island
        // it points to, and the directory goes last.
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"island.ini"_qs));
        island::IslandStateStore store(defaults);
        island::IslandController island(store);
        env.island = &island;
        AppDelegate delegate(env);
        delegate.applicationDidFinishLaunching();
        // The second call must do nothing. The list below is compared as a whole, so a repeated
        // launch would show up as extra step names, and as second entries in the hook list and the
        // recorded calls.
        delegate.applicationDidFinishLaunching();
        // The order is part of the contract, not just the membership. A step that is added,
        // dropped or moved in the launch sequence has to be changed here too.
        const QStringList expected {u"updater"_qs,
                                    u"purgeTemporaryImages"_qs,
                                    u"notifications"_qs,
                                    u"badge"_qs,
                                    u"keepAwake"_qs,
                                    u"island"_qs,
                                    u"quickPanelShortcuts"_qs,
                                    u"voice"_qs,
                                    u"services"_qs,
                                    u"statusItem"_qs,
                                    u"computerUseStatusItem"_qs,
                                    u"screenObserver"_qs,
                                    u"meetingAutoDetect"_qs,
                                    u"sleepObserver"_qs,
                                    u"meetingJobs"_qs,
                                    u"windowCloseObserver"_qs,
                                    u"newSessionBridge"_qs,
                                    u"composerFocus"_qs,
                                    u"composerKeyMonitor"_qs};
        QCOMPARE(delegate.steps(), expected);
        // The hooks confirm that the named steps really do their work and in the same order: purge
        // is the second step, the tray the tenth and the computer use item the eleventh.
        QCOMPARE(hooks, (QStringList {u"purge"_qs, u"tray"_qs, u"computerUse"_qs}));
        QCOMPARE(delegate.updaterViewModel().recordedCalls(), QStringList {u"startUpdater"_qs});
        QCOMPARE(island.recordedCalls(), QStringList {u"reconcile"_qs});
        // These checks look at the shared objects themselves, since a step name in the list alone
        // would not prove that voice was started or the shortcuts taken. The toggle shortcut must
        // be enabled, while for the dismiss shortcut registration is enough here.
        QVERIFY(voice::ZopController::shared().isStarted());
        QVERIFY(platform::GlobalShortcuts::shared().isEnabled(
                QuickPanelController::toggleShortcut));
        QVERIFY(platform::GlobalShortcuts::shared().isRegistered(
                QuickPanelController::dismissShortcut));
    }

    // With underUnitTest on, launch leaves out the meeting jobs, and termination has neither the
    // stopSupervisor nor the shutdownRequest step that the bounded shutdown test expects.
    void underUnitTestSkipsTheEngine()
    {
        AppDelegateEnvironment env;
        env.underUnitTest = true;
        QStringList hooks;
        env.tearDownComputerUse = [&] { hooks.append(u"tearDown"_qs); };
        env.flushDrafts = [&] { hooks.append(u"flush"_qs); };
        AppDelegate delegate(env);
        delegate.applicationDidFinishLaunching();
        QVERIFY(!delegate.steps().contains(u"meetingJobs"_qs));
        delegate.applicationWillTerminate();
        // The list of steps holds launch and termination together, so this cuts it at the first
        // termination step. If that step were missing, indexOf would give -1, mid would return the
        // whole list and the comparison would fail.
        const QStringList termination =
                delegate.steps().mid(delegate.steps().indexOf(u"removeScreenObserver"_qs));
        QCOMPARE(termination,
                 (QStringList {u"removeScreenObserver"_qs, u"tearDownComputerUse"_qs,
                               u"removeSleepObserver"_qs, u"flushDrafts"_qs, u"endKeepAwake"_qs,
                               u"stopVoice"_qs}));
        QCOMPARE(hooks, (QStringList {u"tearDown"_qs, u"flush"_qs}));
        // Launch followed by termination must leave no voice process behind in the shared manager.
        QVERIFY(!voice::ZopProcessManager::shared().process());
    }

    // Quitting stays bounded: an engine that holds back its answer, or no
    // engine at all.
    void shutdownRequestIsBounded_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::newRow("engine holds its answer back") << true;
        QTest::newRow("no engine") << false;
    }
    // Termination is called without a launch, so the steps seen here come from termination alone.
    // In the listening row the server accepts the connection but the test never writes an answer,
    // which would hold up a caller that waits for one.
    void shutdownRequestIsBounded()
    {
        QFETCH(bool, listening);
        // Listening without a port number makes the system pick a free one. In the second row the
        // server is closed again, which leaves a port that was just free and has no listener.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // The port has to be read before the close below, because a QTcpServer that is not
        // listening reports port 0.
        const int port = server.serverPort();
        if (!listening)
            server.close();
        AppDelegateEnvironment env;
        // Needed for the engine part of termination: under a unit test the stopSupervisor and
        // shutdownRequest steps are skipped.
        env.underUnitTest = false;
        env.enginePort = port;
        AppDelegate delegate(env);
        delegate.applicationWillTerminate();
        // Bounded by the one deadline (a second by default), not by the
        // engine: an unbounded wait would never return.
        QCOMPARE(env.shutdownWaitMs, 1000);
        // The request comes last, so the time spent waiting for the engine cannot delay the other
        // termination steps.
        QCOMPARE(delegate.steps().last(), u"shutdownRequest"_qs);
        QVERIFY(delegate.steps().contains(u"stopSupervisor"_qs));
        if (!listening)
            return;
        // The request reached the engine: POST /shutdown, no body.
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 20000);
        // The server owns the socket it hands out, so the test does not delete it. Both waits
        // around this line turn the event loop, which QTcpServer and QTcpSocket need to notice the
        // connection and its bytes.
        QTcpSocket *socket = server.nextPendingConnection();
        QTRY_VERIFY_WITH_TIMEOUT(socket->bytesAvailable() > 0, 20000);
        QVERIFY(socket->readAll().startsWith("POST /shutdown HTTP/1.1\r\n"));
    }

    // Another user's program on the engine's port is not told to shut down:
    // no connection, no byte.
    void shutdownRequestSkipsAnotherUsersListener()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTemporaryDir tables;
        // The listener really belongs to the user running the test. The other owner exists only in
        // these tables, which the port guard is told to read in place of the system's.
        QVERIFY(test::writeOtherUserListener(tables.path(), server.serverPort()));
        engine::EnginePortGuard &guard = engine::EnginePortGuard::shared();
        const QString system = guard.procNet();
        guard.setProcNet(tables.path());
        // The guard is shared, so its old path must come back even when a QVERIFY fails and
        // returns early. Being declared after the directory, this runs before the tables are
        // deleted.
        const auto restore = qScopeGuard([&] { guard.setProcNet(system); });
        AppDelegate::sendShutdownRequest(server.serverPort(), 300);
        // A connection attempt would be reported by the server only once the event loop has run.
        // Without this the check below could pass simply because nothing had been processed yet.
        test::runQueuedWork();
        QVERIFY(!server.hasPendingConnections());
    }

    void newSessionBridge_data()
    {
        QTest::addColumn<QVariant>("object");
        QTest::addColumn<std::optional<QString>>("prompt");
        NewSessionPayload payload;
        payload.prompt = u"Summarise this"_qs;
        payload.autoSend = true;
        QTest::newRow("payload") << QVariant::fromValue(payload)
                                 << std::optional<QString>(u"Summarise this"_qs);
        // An object that is not a payload, such as the number 42, still opens a new session. It
        // just has no prompt, the same as when no object is sent at all.
        QTest::newRow("wrong type") << QVariant(42) << std::optional<QString>();
        QTest::newRow("nothing") << QVariant() << std::optional<QString>();
    }
    void newSessionBridge()
    {
        QFETCH(QVariant, object);
        QFETCH(std::optional<QString>, prompt);
        AppDelegateEnvironment env;
        env.underUnitTest = true;
        AppDelegate delegate(env);
        delegate.applicationDidFinishLaunching();
        Q_EMIT platform::AppNotifications::shared().vdNewSession(object);
        // The requests are read right after the signal, without turning the event loop, so the
        // bridge must post its request while the signal is being emitted.
        const QList<TaskWindowRequest> requests = takeRequests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.constFirst().intent, TaskWindowRequest::Intent::newSession);
        // A new session request carries no session ID, but it must carry an input, even for the
        // rows without a usable payload. That is checked before the input is dereferenced below.
        QVERIFY(!requests.constFirst().sessionID);
        QVERIFY(requests.constFirst().newSessionInput);
        QCOMPARE(requests.constFirst().newSessionInput->payload.prompt, prompt);
        QVERIFY(requests.constFirst().newSessionInput->attachments.isEmpty());
    }

    void composerFocusFollowsTheNotification()
    {
        AppDelegateEnvironment env;
        env.underUnitTest = true;
        AppDelegate delegate(env);
        delegate.applicationDidFinishLaunching();
        QVERIFY(!delegate.isComposerFocused());
        Q_EMIT platform::AppNotifications::shared().vdComposerFocusChanged(true);
        QVERIFY(delegate.isComposerFocused());
        Q_EMIT platform::AppNotifications::shared().vdComposerFocusChanged(false);
        QVERIFY(!delegate.isComposerFocused());
    }

    void notificationClicks_data()
    {
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::addColumn<int>("requests");
        QTest::addColumn<TaskWindowRequest::Intent>("intent");
        QTest::addColumn<QString>("sessionID");
        // Rows that expect 0 requests end the test before the intent and session ID are compared,
        // so their last two columns are only fillers.
        QTest::newRow("app scope wins over a session")
                << QVariantMap {{u"scope"_qs, u"app"_qs}, {u"sessionID"_qs, u"s-1"_qs}} << 0
                << TaskWindowRequest::Intent::openTasks << QString();
        QTest::newRow("blank session id") << QVariantMap {{u"sessionID"_qs, u"   "_qs}} << 1
                                          << TaskWindowRequest::Intent::openTasks << QString();
        QTest::newRow("nothing") << QVariantMap {} << 1 << TaskWindowRequest::Intent::openTasks
                                 << QString();
        // The ID is trimmed before use: " s-2\n" resumes the session "s-2". An ID of blanks alone
        // becomes empty and opens the task list instead, as in the rows for blank values.
        QTest::newRow("session") << QVariantMap {{u"sessionID"_qs, u" s-2\n"_qs}} << 1
                                 << TaskWindowRequest::Intent::resumeSession << u"s-2"_qs;
        // The other spelling of the key, when the usual one is absent.
        QTest::newRow("app scope wins over a sessionId")
                << QVariantMap {{u"scope"_qs, u"app"_qs}, {u"sessionId"_qs, u"s-1"_qs}} << 0
                << TaskWindowRequest::Intent::openTasks << QString();
        QTest::newRow("blank sessionId") << QVariantMap {{u"sessionId"_qs, u" \t "_qs}} << 1
                                         << TaskWindowRequest::Intent::openTasks << QString();
        QTest::newRow("sessionId") << QVariantMap {{u"sessionId"_qs, u"s-3"_qs}} << 1
                                   << TaskWindowRequest::Intent::resumeSession << u"s-3"_qs;
    }
    void notificationClicks()
    {
        QFETCH(QVariantMap, userInfo);
        QFETCH(int, requests);
        QFETCH(TaskWindowRequest::Intent, intent);
        QFETCH(QString, sessionID);
        AppDelegate delegate;
        delegate.routeNotificationResponse(userInfo);
        const QList<TaskWindowRequest> taken = takeRequests();
        QCOMPARE(taken.size(), requests);
        if (!requests)
            return;
        QCOMPARE(taken.constFirst().intent, intent);
        // An absent ID and an empty one count as equal here, so the rows that open the task list
        // need not say which of the two the request holds.
        QCOMPARE(taken.constFirst().sessionID.value_or(QString()), sessionID);
        QVERIFY(delegate.applicationShouldHandleReopen());
    }

    // Launching makes the delegate the one that routes clicks on the
    // application's desktop notifications.
    void launchRoutesNotificationClicks()
    {
        // Declared before the delegate, which holds a pointer to it through the environment, so it
        // is destroyed after it. Emitting activated directly takes the place of a click on a real
        // notification.
        platform::DesktopNotifications notifications(QDBusConnection::sessionBus());
        AppDelegateEnvironment env;
        env.desktopNotifications = &notifications;
        AppDelegate delegate(env);
        Q_EMIT notifications.activated({{u"sessionID"_qs, u"s-9"_qs}});
        // Before launch the delegate is not connected, so the same signal must post nothing. After
        // launch it must post exactly one request.
        QVERIFY(takeRequests().isEmpty());
        delegate.applicationDidFinishLaunching();
        Q_EMIT notifications.activated({{u"sessionID"_qs, u"s-9"_qs}});
        const QList<TaskWindowRequest> taken = takeRequests();
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.constFirst().intent, TaskWindowRequest::Intent::resumeSession);
        QCOMPARE(taken.constFirst().sessionID.value_or(QString()), u"s-9"_qs);
    }

    void sleepStopsARecordingOrCancelsAStart()
    {
        AppDelegate delegate;
        meeting::MeetingController &meetings = meeting::MeetingController::shared();
        meeting::MeetingLifecycleCoordinator &lifecycle =
                meeting::MeetingLifecycleCoordinator::shared();
        QList<meeting::MeetingStopReason> stops;
        // Only the first of the three callbacks is filled in, the one told why a meeting should
        // stop. It writes into the local list, so the test can see both that a stop happened and
        // its reason.
        lifecycle.install(nullptr,
                          {[&](meeting::MeetingStopReason reason) { stops << reason; }, {}, {}});
        // A start in flight is cancelled and nothing else happens.
        meetings.setPendingStart(true);
        delegate.handleSystemSleep();
        QVERIFY(!meetings.hasPendingStart());
        QVERIFY(stops.isEmpty());
        // A recording stops for sleep.
        lifecycle.reducer.start(meeting::MeetingStartOrigin::manual());
        delegate.handleSystemSleep();
        // Exactly one entry, from the second call: the sleep that cancelled the pending start must
        // not have asked for a stop as well.
        QCOMPARE(stops, QList<meeting::MeetingStopReason> {meeting::MeetingStopReason::sleep});
        lifecycle.reset();
        // The shared coordinator must not keep this test's list.
        lifecycle.install(nullptr, {});
    }

    void screenChangesReachComputerUseAndTheIsland()
    {
        int computerUse = 0;
        AppDelegateEnvironment env;
        env.screenParametersChanged = [&] { ++computerUse; };
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"island.ini"_qs));
        island::IslandStateStore store(defaults);
        island::IslandController island(store);
        env.island = &island;
        AppDelegate delegate(env);
        // The handler is called without a launch, so the island's record holds this one call and
        // no reconcile from the launch sequence.
        delegate.handleScreenParametersChanged();
        QCOMPARE(computerUse, 1);
        QCOMPARE(island.recordedCalls(), QStringList {u"screenParamsChanged"_qs});
    }

    void closingTheLastWindowHidesTheTaskbarEntry_data()
    {
        QTest::addColumn<bool>("hide");
        QTest::newRow("setting on") << true;
        QTest::newRow("setting off") << false;
    }
    void closingTheLastWindowHidesTheTaskbarEntry()
    {
        QFETCH(bool, hide);
        BackgroundModeManager &background = BackgroundModeManager::shared();
        background.defaults.setValue(
                QString::fromLatin1(BackgroundModeManager::hideDockWhenWindowClosedKey), hide);
        QList<ActivationPolicy> policies;
        const auto previous = background.setPolicy;
        // The policy change is recorded instead of applied to the test process. The manager is
        // shared, so its previous function is put back at the end.
        background.setPolicy = [&](ActivationPolicy policy) { policies.append(policy); };
        AppDelegate::Environment env;
        // With a tray host present, closing the window must not lead to quitting, which leaves the
        // policy as the only thing that can change. The quit counter confirms this below.
        env.trayHostAvailable = [] { return true; };
        int quits = 0;
        env.quit = [&] { ++quits; };
        AppDelegate delegate(env);
        delegate.handleWindowWillClose();
        // With the setting on, this waits for a change that may arrive from the event loop. With
        // it off, 0 matches at once and proves little, so the queued work is run and the size
        // compared again, which also catches a second change in the other row.
        QTRY_COMPARE_WITH_TIMEOUT(policies.size(), hide ? 1 : 0, 20000);
        test::runQueuedWork();
        QCOMPARE(policies.size(), hide ? 1 : 0);
        if (hide)
            QCOMPARE(policies.constFirst(), ActivationPolicy::accessory);
        QCOMPARE(quits, 0);
        background.setPolicy = previous;
    }

    // Without a tray host nothing would bring a closed main window back:
    // closing it quits, the ordinary way. Another window closing, or the
    // main window still on the screen, or a tray host, keeps it running.
    void closingTheMainWindowWithoutATrayQuits_data()
    {
        QTest::addColumn<bool>("trayHost");
        QTest::addColumn<bool>("mainClosing");
        QTest::addColumn<bool>("mainStillShown");
        QTest::addColumn<int>("quits");
        QTest::newRow("no tray, main window closed") << false << true << false << 1;
        QTest::newRow("no tray, another window closed") << false << false << false << 0;
        QTest::newRow("no tray, close refused") << false << true << true << 0;
        QTest::newRow("tray host") << true << true << false << 0;
    }
    void closingTheMainWindowWithoutATrayQuits()
    {
        QFETCH(bool, trayHost);
        QFETCH(bool, mainClosing);
        QFETCH(bool, mainStillShown);
        QFETCH(int, quits);
        AppDelegate::Environment env;
        env.trayHostAvailable = [trayHost] { return trayHost; };
        int quitted = 0;
        env.quit = [&] { ++quitted; };
        AppDelegate delegate(env);
        QWindow main;
        // This property is what marks the window as the main one. The tool window below has no
        // such mark and plays the other window in the row that must not quit.
        main.setProperty("windowIdentifier", u"run.morvane.quillmar.main-window"_qs);
        QWindow panel;
        panel.setFlag(Qt::Tool);
        // A main window that is still visible after the handler was told of its closing stands for
        // a refused close.
        if (mainStillShown)
            main.show();
        delegate.handleWindowWillClose(mainClosing ? &main : &panel);
        // A quit may be posted rather than made at once, so the queue is run before counting.
        // Otherwise the rows that expect 0 could pass too early.
        test::runQueuedWork();
        QCOMPARE(quitted, quits);
    }

    // The Services entry: a D-Bus method of the running instance, and the
    // text a second start hands over.
    void askVantorOnTheBusAndFromASecondStart()
    {
        ForegroundHint hint;
        hint.pid = 4242;
        hint.appName = u"gedit"_qs;
        AppDelegate delegate;
        // The service asks this callback for the foreground application. A fixed answer makes the
        // later comparison independent of what is on the real desktop.
        AskVantorService service([hint] { return std::optional<ForegroundHint>(hint); });
        QVERIFY(service.registerOnSessionBus());
        // The call is addressed to the unique name of this process's own connection, so it reaches
        // the service registered just above and no other running instance.
        QDBusInterface remote(QDBusConnection::sessionBus().baseService(),
                              QString::fromLatin1(AskVantorService::dbusPath),
                              u"run.morvane.quillmar.Services"_qs);
        QVERIFY(remote.isValid());
        QuickPanelController &panel = QuickPanelController::shared();
        const QDBusMessage reply = remote.call(u"AskVantor"_qs, u"What is this?"_qs);
        // A reply only shows that the method was found and returned. The text may reach the panel
        // later, which is why the next check waits.
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(panel.viewModel().text(), u"What is this?"_qs, 20000);
        QCOMPARE(panel.viewModel().foreground(), std::optional<ForegroundHint>(hint));
        // No text: the panel opens empty.
        service.AskVantor(QString());
        QCOMPARE(panel.viewModel().text(), QString());
        panel.hide();

        // The second start's message carries the text; the running
        // instance hands it on instead of showing the window.
        const QByteArray message = ShellCommands::instanceMessage(
                {u"vantor-dadeziz"_qs, u"--ask-vantor"_qs, u"Explain"_qs});
        // The spy has to exist before the message is handled, because it records only signals
        // emitted after its creation. The count is read directly afterwards, so the signal must be
        // emitted during the call.
        QSignalSpy asked(&ShellCommands::shared(), &ShellCommands::askVantorRequested);
        ShellCommands::shared().handleInstanceMessage(message);
        QCOMPARE(asked.count(), 1);
        // The argument after --ask-vantor must come through the encoded message unchanged:
        // "Explain" goes in and "Explain" is the signal's first argument.
        QCOMPARE(asked.constFirst().constFirst().toString(), u"Explain"_qs);
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output is included below, after the full
// class definition.
QTEST_MAIN(TestAppDelegate)
#include "tst_app_delegate.moc"

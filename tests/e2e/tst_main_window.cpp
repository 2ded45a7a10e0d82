// The application's main window end to end: its own supervisor starts the
// stand-in engine (through ORLO_BIN), the window goes from "Starting
// engine…" to the chat screen of a new task, a task sent there streams its
// reply, and quitting asks the engine to shut down. A missing engine and one
// that never becomes healthy end on their status screens. The status
// screens come first: the chat screen's web view is made once per process.
#include "MainWindowUnderTest.h"
#include "WebViewTestMain.h"
#include "app/launch/ComposerKeyMonitor.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/AppSetup.h"
#include "app/tasks/TaskSurfaceStore.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/transcript/VantorImageSchemeHandler.h"
#include "engine/supervisor/DaemonManager.h"
#include "support/VisibleItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor;
using vantor::test::visibleItem;

class TestMainWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    int m_port = 0;
    int m_controlPort = 0;
    test::MainWindowUnderTest m_main;
    DaemonManager *m_supervisor = nullptr;
    QQuickWindow *m_window = nullptr;

    app::RootView &rootView() { return m_main.rootView(); }

    void openWindow(DaemonManager::Options options)
    {
        QVERIFY(m_main.open(std::move(options), this));
        m_supervisor = m_main.supervisor;
        m_window = m_main.window;
    }

    static DaemonManager::Options quickOptions() { return test::quickSupervisorOptions(); }

private Q_SLOTS:
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        app::ComposerKeyMonitor::installForApplication();
        m_port = test::freePort();
        m_controlPort = test::freePort();
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_port));
        qputenv("ORLO_STUB_CONTROL_PORT", QByteArray::number(m_controlPort));
        qputenv("ORLO_STUB_ENGINE_HOME", m_home.filePath(u"engine"_qs).toUtf8());
    }

    void cleanup()
    {
        m_main.close();
        m_window = nullptr;
        m_supervisor = nullptr;
        qunsetenv("ORLO_STUB_NEVER_HEALTHY");
        QTRY_VERIFY_WITH_TIMEOUT(!test::answers(m_port), 10000);
    }

    void missingEngineIsNotFound()
    {
        qputenv("ORLO_BIN", m_home.filePath(u"no-such-engine"_qs).toUtf8());
        openWindow(quickOptions());
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"notInstalledScreen"_qs), 20000);
        QCOMPARE(rootView().content(), app::RootView::Content::EngineStatus);
        QVERIFY(!visibleItem(m_window, u"chatScreen"_qs));
        // Where it looked, first the override, and a Retry that starts again.
        QVERIFY(visibleItem(m_window, u"statusNotes"_qs));
        QVERIFY(!rootView().statusNotes().isEmpty());
        QVERIFY(rootView().statusNotes().constFirst().contains(u"no-such-engine"));
        QQuickItem *retry = visibleItem(m_window, u"retryButton"_qs);
        QVERIFY(retry);
        QSignalSpy states(m_supervisor, &DaemonManager::stateChanged);
        QMetaObject::invokeMethod(retry, "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(states.count() >= 2, 20000); // starting, then not installed again
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"notInstalledScreen"_qs), 20000);
    }

    // Every start of a stand-in that never answers its health route fails
    // and ends its engine; the restart policy tries again up to its limit and
    // the window ends on the failure screen, which stays over the passes
    // that follow. Its Retry starts the engine again.
    void neverHealthyShowsTheFailureScreenAndRetries()
    {
        qputenv("ORLO_BIN", qgetenv("ORLO_STUB_BIN"));
        qputenv("ORLO_STUB_NEVER_HEALTHY", "1");
        // Every launch counts, from before the window's load on.
        std::unique_ptr<QSignalSpy> launchSpy;
        m_main.beforeLoad = [&] {
            launchSpy = std::make_unique<QSignalSpy>(m_main.supervisor,
                                                     &DaemonManager::launchAttempted);
        };
        openWindow(quickOptions());
        m_main.beforeLoad = nullptr;
        QVERIFY(launchSpy);
        QSignalSpy &launches = *launchSpy;
        QVERIFY(visibleItem(m_window, u"startingScreen"_qs));
        QSignalSpy failedPasses(m_supervisor, &DaemonManager::workingSessionsFailed);
        // Every screen the window went through: a failed start is never
        // taken for an engine that runs and connects.
        QList<app::RootView::EngineScreen> screens;
        bool leftTheStatusScreens = false;
        QObject watcher; // ends the connection before the locals it writes
        connect(&rootView(), &app::RootView::changed, &watcher, [&] {
            leftTheStatusScreens = leftTheStatusScreens
                    || rootView().content() != app::RootView::Content::EngineStatus;
            if (screens.isEmpty() || screens.constLast() != rootView().engineScreen())
                screens.append(rootView().engineScreen());
        });

        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"failedScreen"_qs), 30000);
        QCOMPARE(rootView().failureMessage(), u"Engine not responding"_qs);
        const QString limit = u"Engine crashed 5 times, stopped restarting"_qs;
        QTRY_COMPARE_WITH_TIMEOUT(rootView().failureMessage(), limit, 90000);
        QCOMPARE(launches.count(), 10);
        QVERIFY(!leftTheStatusScreens);
        for (const app::RootView::EngineScreen screen : std::as_const(screens))
            QVERIFY(screen == app::RootView::EngineScreen::Starting
                    || screen == app::RootView::EngineScreen::Failed);

        // It stays over several passes: nothing launched, no engine left.
        const qsizetype passes = failedPasses.count();
        QTRY_VERIFY_WITH_TIMEOUT(failedPasses.count() >= passes + 3, 20000);
        QCOMPARE(rootView().engineScreen(), app::RootView::EngineScreen::Failed);
        QVERIFY(visibleItem(m_window, u"failedScreen"_qs));
        QCOMPARE(rootView().failureMessage(), limit);
        QCOMPARE(launches.count(), 10);
        QVERIFY(!test::answers(m_port));

        // Retry: the engine is started again, and fails again.
        QQuickItem *retry = visibleItem(m_window, u"retryButton"_qs);
        QVERIFY(retry);
        QMetaObject::invokeMethod(retry, "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(launches.count() > 10, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(rootView().failureMessage(), u"Engine not responding"_qs, 30000);
        QVERIFY(visibleItem(m_window, u"failedScreen"_qs));
        QVERIFY(!leftTheStatusScreens);
    }

    // An engine that ends at once: the failed screen says so with its exit
    // status and last lines as soon as its first start has failed, and keeps
    // saying it, with what the restart policy does, until the limit.
    void engineEndingAtOnceShowsItsCause()
    {
        const QString engine = m_home.filePath(u"ends-at-once.sh"_qs);
        QFile script(engine);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho 'orlo: config.yaml line 3: unknown key' >&2\nexit 3\n");
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        qputenv("ORLO_BIN", engine.toUtf8());
        openWindow(quickOptions());
        QSignalSpy launches(m_supervisor, &DaemonManager::launchAttempted);
        QList<app::RootView::EngineScreen> screens;
        QObject watcher; // ends the connection before the locals it writes
        connect(&rootView(), &app::RootView::changed, &watcher, [&] {
            if (screens.isEmpty() || screens.constLast() != rootView().engineScreen())
                screens.append(rootView().engineScreen());
        });

        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"failedScreen"_qs), 10000);
        // The first start has failed; the next has not begun.
        QVERIFY(launches.count() <= 2);
        QCOMPARE(rootView().statusTitle(), u"The engine stopped right after it started"_qs);
        QCOMPARE(rootView().statusDetail(), u"It exited with status 3."_qs);
        QCOMPARE(rootView().statusDetails(),
                 QStringList {u"orlo: config.yaml line 3: unknown key"_qs});
        QVERIFY(visibleItem(m_window, u"statusDetails"_qs));
        QVERIFY(visibleItem(m_window, u"retryButton"_qs));

        const QString limit = u"Engine crashed 5 times, stopped restarting"_qs;
        QTRY_COMPARE_WITH_TIMEOUT(rootView().failureMessage(), limit, 60000);
        // Once failed, the screen never went back to "Starting engine…".
        const qsizetype failedAt = screens.indexOf(app::RootView::EngineScreen::Failed);
        QVERIFY(failedAt >= 0);
        QCOMPARE(screens.size(), failedAt + 1);
        QCOMPARE(rootView().statusDetail(), u"It exited with status 3. Retry starts it again."_qs);
        QCOMPARE(rootView().statusDetails(),
                 QStringList {u"orlo: config.yaml line 3: unknown key"_qs});
        QVERIFY(rootView().statusProgress().isEmpty());
    }

    // The engine's start begun ahead of the window's load returns as soon
    // as the engine is spawned, or its absence known, well within its
    // limit; the window then goes on with that start and makes no second.
    void engineStartsAheadOfTheWindow_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("stand-in") << true;
        QTest::newRow("missing") << false;
    }
    void engineStartsAheadOfTheWindow()
    {
        QFETCH(bool, present);
        qputenv("ORLO_BIN",
                present ? qgetenv("ORLO_STUB_BIN")
                        : m_home.filePath(u"no-such-engine"_qs).toUtf8());
        std::unique_ptr<QSignalSpy> launches;
        qint64 waited = -1;
        qsizetype launchedBeforeLoad = -1;
        m_main.beforeLoad = [&] {
            launches = std::make_unique<QSignalSpy>(m_main.supervisor,
                                                    &DaemonManager::launchAttempted);
            QElapsedTimer timer;
            timer.start();
            m_main.host->startBeforeWindow(20000);
            waited = timer.elapsed();
            launchedBeforeLoad = launches->count();
        };
        openWindow(quickOptions());
        m_main.beforeLoad = nullptr;
        QVERIFY2(waited >= 0 && waited < 10000, qPrintable(QString::number(waited)));
        if (present) {
            QCOMPARE(launchedBeforeLoad, 1);
            // The shell is made after the window's load: until it shows, the
            // status screen does, never an empty window.
            bool empty = false;
            QTimer watch;
            watch.setInterval(2);
            connect(&watch, &QTimer::timeout, this, [&] {
                empty = empty
                        || (!visibleItem(m_window, u"rootStatusView"_qs)
                            && !visibleItem(m_window, u"navigationShell"_qs));
            });
            watch.start();
            QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"navigationShell"_qs), 30000);
            watch.stop();
            QVERIFY(!empty);
            QCOMPARE(launches->count(), 1);
        } else {
            QCOMPARE(launchedBeforeLoad, 0);
            QCOMPARE(m_supervisor->stateKind(), DaemonManager::StateKind::notInstalled);
            QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"notInstalledScreen"_qs), 20000);
        }
    }

    void startsTheEngineHoldsAConversationAndShutsItDown()
    {
        qputenv("ORLO_BIN", qgetenv("ORLO_STUB_BIN"));
        openWindow(quickOptions());
        // The shell opens on Home; Tasks shows the chat screen.
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"navigationShell"_qs), 30000);
        QCOMPARE(rootView().content(), app::RootView::Content::Shell);
        // Home comes with the frame after the shell's first.
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"dashboardPage"_qs), 20000);
        test::MainWindowUnderTest::showTasks();
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"chatScreen"_qs), 30000);
        QVERIFY(app::TaskSurfaceStore::shared().isBound());

        DaemonChatViewModel &model = *app::TaskSurfaceStore::shared().daemonViewModel();
        QTRY_VERIFY_WITH_TIMEOUT(!model.agents().isEmpty(), 15000);

        // The detail column's toolbar carries the chat screen's groups, above the
        // screen: the title, and the inspector's toggle; no New Task and no
        // share before the task has messages.
        QQuickItem *toolbar = visibleItem(m_window, u"chatToolbar"_qs);
        QVERIFY(toolbar);
        QQuickItem *screen = visibleItem(m_window, u"chatScreen"_qs);
        QVERIFY(toolbar->mapToScene(QPointF(0, toolbar->height())).y()
                <= screen->mapToScene(QPointF(0, 0)).y());
        // Over the detail column only: the sidebar keeps its place.
        QQuickItem *sidebar = visibleItem(m_window, u"chatSidebar"_qs);
        QVERIFY(sidebar);
        QCOMPARE(toolbar->width(), screen->width());
        QVERIFY(toolbar->mapToScene(QPointF(0, 0)).x()
                >= sidebar->mapToScene(QPointF(sidebar->width(), 0)).x());
        QQuickItem *title = visibleItem(m_window, u"toolbarTitle"_qs);
        QVERIFY(title);
        QTRY_VERIFY_WITH_TIMEOUT(!title->property("text").toString().isEmpty(), 20000);
        QVERIFY(visibleItem(m_window, u"toolbarInspectorToggle"_qs));
        QVERIFY(!visibleItem(m_window, u"toolbarNewTask"_qs));
        QVERIFY(!visibleItem(m_window, u"toolbarShare"_qs));
        QQuickItem *editor = visibleItem(m_window, u"composerEditor"_qs);
        QTRY_VERIFY_WITH_TIMEOUT((editor = visibleItem(m_window, u"composerEditor"_qs)), 15000);
        editor->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(editor->hasActiveFocus(), 20000);
        QTest::qWait(400);
        editor->forceActiveFocus();
        for (const QChar c : u"Plan the week"_qs)
            QTest::keyClick(m_window, c.toLatin1());
        QTRY_COMPARE_WITH_TIMEOUT(editor->property("text").toString(), u"Plan the week"_qs, 20000);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(model.currentSessionID().has_value(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isSending(), 20000);
        bool replied = false;
        for (const Message &message : model.messages())
            replied = replied || message.content.contains(u"Hello, world");
        QVERIFY(replied);
        // With messages: New Task and share; the title is the task's.
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"toolbarNewTask"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"toolbarShare"_qs), 20000);
        if (model.currentSessionTitle())
            QTRY_COMPARE_WITH_TIMEOUT(title->property("text").toString(),
                                      *model.currentSessionTitle(), 20000);
        // Ctrl+Shift+R toggles the inspector from the window's toolbar (a
        // window shortcut: the window has the keyboard).
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QObject *view = screen->property("view").value<QObject *>();
        QVERIFY(view);
        QVERIFY(!view->property("showResourcesInspector").toBool());
        QTest::keyClick(m_window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(view->property("showResourcesInspector").toBool(), 20000);
        QTest::keyClick(m_window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!view->property("showResourcesInspector").toBool(), 20000);

        // Quitting: the supervisor's stop and the shutdown request; the
        // stand-in leaves.
        app::AppDelegateEnvironment env;
        env.underUnitTest = false;
        env.enginePort = m_port;
        app::AppDelegate delegate(env);
        delegate.applicationWillTerminate();
        QCOMPARE(delegate.steps().last(), u"shutdownRequest"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!test::answers(m_port), 10000);
    }
};

VANTOR_WEB_VIEW_TEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"

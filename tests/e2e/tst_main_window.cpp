// The application's main window end to end: its own supervisor starts the
// stand-in engine (through ORLO_BIN), the window goes from "Starting
// engine…" to the chat screen of a new task, a task sent there streams its
// reply, and quitting asks the engine to shut down. A missing engine and one
// that never becomes healthy end on their status screens. The status
// screens come first: the chat screen's web view is made once per process.
#include "WebViewTestMain.h"
#include "app/launch/ComposerKeyMonitor.h"
#include "app/root/MainWindowHost.h"
#include "app/root/RootView.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/AppSetup.h"
#include "app/tasks/TaskSurfaceStore.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/transcript/VantorImageSchemeHandler.h"
#include "engine/supervisor/DaemonManager.h"
#include "support/VisibleItem.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using vantor::test::visibleItem;

namespace {

int freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

bool answers(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    return socket.waitForConnected(200);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    int m_port = 0;
    int m_controlPort = 0;
    DaemonManager *m_supervisor = nullptr;
    std::unique_ptr<app::MainWindowHost> m_host;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;

    app::RootView &rootView() { return m_host->rootView(); }

    void openWindow(DaemonManager::Options options)
    {
        m_supervisor = new DaemonManager(std::move(options), this);
        m_host = std::make_unique<app::MainWindowHost>(m_supervisor,
                                                       app::TaskSurfaceStore::shared());
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(u"qrc:/"_qs);
        m_engine->setInitialProperties(
                {{u"host"_qs, QVariant::fromValue<QObject *>(m_host.get())}});
        m_engine->load(QUrl(u"qrc:/Vantor/App/shell/Main.qml"_qs));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    static DaemonManager::Options quickOptions()
    {
        DaemonManager::Options options;
        options.underTestHarness = false;
        options.rpcEnabled = [] { return false; };
        options.timings.monitorPauseMs = 500;
        options.timings.recheckPauseMs = 200;
        options.timings.healthPollMs = 100;
        options.timings.healthPolls = 5;
        options.timings.attemptPauseMs = 100;
        return options;
    }

private Q_SLOTS:
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        app::ComposerKeyMonitor::installForApplication();
        m_port = freePort();
        m_controlPort = freePort();
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_port));
        qputenv("ORLO_STUB_CONTROL_PORT", QByteArray::number(m_controlPort));
        qputenv("ORLO_STUB_ENGINE_HOME", m_home.filePath(u"engine"_qs).toUtf8());
    }

    void cleanup()
    {
        if (m_supervisor)
            m_supervisor->stop();
        m_window = nullptr;
        m_engine.reset();
        m_host.reset();
        delete m_supervisor;
        m_supervisor = nullptr;
        qunsetenv("ORLO_STUB_NEVER_HEALTHY");
        QTRY_VERIFY_WITH_TIMEOUT(!answers(m_port), 10000);
    }

    void missingEngineIsNotFound()
    {
        qputenv("ORLO_BIN", m_home.filePath(u"no-such-engine"_qs).toUtf8());
        openWindow(quickOptions());
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"notInstalledScreen"_qs), 20000);
        QCOMPARE(rootView().content(), app::RootView::Content::EngineStatus);
        QVERIFY(!visibleItem(m_window, u"chatScreen"_qs));
    }

    // The supervisor reports the failure, then takes the silent but living
    // engine for one that reconnects: the failure screen shows while the
    // failure stands, and its Retry goes to the engine again.
    void neverHealthyShowsTheFailureScreenAndRetries()
    {
        qputenv("ORLO_BIN", qgetenv("ORLO_STUB_BIN"));
        qputenv("ORLO_STUB_NEVER_HEALTHY", "1");
        DaemonManager::Options options = quickOptions();
        options.timings.monitorPauseMs = 120000;
        openWindow(std::move(options));
        QVERIFY(visibleItem(m_window, u"startingScreen"_qs));
        bool sawFailure = false;
        QString message;
        int launchesAfterRetry = -1;
        QSignalSpy launches(m_supervisor, &DaemonManager::launchAttempted);
        // The slot reads this function's locals: it must end with them, not
        // with the supervisor, which cleanup() stops (and which then reports
        // its state once more).
        QObject scope;
        connect(m_supervisor, &DaemonManager::stateChanged, &scope, [&] {
            if (sawFailure || m_supervisor->state().kind != DaemonManager::StateKind::failed)
                return;
            sawFailure = true;
            message = rootView().failureMessage();
            QQuickItem *retry = nullptr;
            // The screen follows the state in the same turn.
            if (rootView().content() == app::RootView::Content::EngineStatus
                && rootView().engineScreen() == app::RootView::EngineScreen::Failed)
                retry = m_window->findChild<QQuickItem *>(u"retryButton"_qs);
            if (retry) {
                launchesAfterRetry = int(launches.count());
                QMetaObject::invokeMethod(retry, "clicked");
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(sawFailure, 60000);
        QCOMPARE(message, u"Engine not responding"_qs);
        QVERIFY(launchesAfterRetry >= 0);
        // The engine is looked at again: the living silent engine is taken
        // for one that reconnects.
        QTRY_VERIFY_WITH_TIMEOUT(m_supervisor->state().kind != DaemonManager::StateKind::failed,
                                 20000);
    }

    void startsTheEngineHoldsAConversationAndShutsItDown()
    {
        qputenv("ORLO_BIN", qgetenv("ORLO_STUB_BIN"));
        openWindow(quickOptions());
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"chatScreen"_qs), 30000);
        QCOMPARE(rootView().content(), app::RootView::Content::Shell);
        QVERIFY(app::TaskSurfaceStore::shared().isBound());

        DaemonChatViewModel &model = *app::TaskSurfaceStore::shared().daemonViewModel();
        QTRY_VERIFY_WITH_TIMEOUT(!model.agents().isEmpty(), 15000);
        QQuickItem *editor = visibleItem(m_window, u"composerEditor"_qs);
        QTRY_VERIFY_WITH_TIMEOUT((editor = visibleItem(m_window, u"composerEditor"_qs)), 15000);
        editor->forceActiveFocus();
        QTRY_VERIFY(editor->hasActiveFocus());
        QTest::qWait(400);
        editor->forceActiveFocus();
        for (const QChar c : u"Plan the week"_qs)
            QTest::keyClick(m_window, c.toLatin1());
        QTRY_COMPARE(editor->property("text").toString(), u"Plan the week"_qs);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(model.currentSessionID().has_value(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isSending(), 20000);
        bool replied = false;
        for (const Message &message : model.messages())
            replied = replied || message.content.contains(u"Hello, world");
        QVERIFY(replied);

        // Quitting: the supervisor's stop and the shutdown request; the
        // stand-in leaves.
        app::AppDelegateEnvironment env;
        env.underUnitTest = false;
        env.enginePort = m_port;
        app::AppDelegate delegate(env);
        delegate.applicationWillTerminate();
        QCOMPARE(delegate.steps().last(), u"shutdownRequest"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!answers(m_port), 10000);
    }
};

VANTOR_WEB_VIEW_TEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"

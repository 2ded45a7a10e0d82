#pragma once

// What the main window's end-to-end tests share: the application's own
// supervisor (which starts whatever ORLO_BIN names), the main window's host
// over the shared task surface, and the window loaded from the
// application's own QML, as the application shows it.
#include "app/launch/EagerIncubation.h"
#include "app/launch/WindowTeardown.h"
#include "app/root/MainWindowHost.h"
#include "app/root/RootView.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/ShellCommands.h"
#include "app/tasks/TaskSurfaceStore.h"
#include "engine/supervisor/DaemonManager.h"
#include "platform/Paths.h"
#include "support/FrameDrawn.h"
#include "support/FreePort.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <functional>
#include <memory>

namespace vantor::test {

// Something listens on the loopback port.
inline bool answers(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    return socket.waitForConnected(200);
}

// Supervision with short pauses and without the desktop RPC channel.
inline DaemonManager::Options quickSupervisorOptions()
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

class MainWindowUnderTest
{
public:
    // False when the window did not come up.
    bool open(DaemonManager::Options options, QObject *parent)
    {
        // The stand-in engine the supervisor starts has its user signed in,
        // unless the test signs in itself.
        if (engineSignedIn)
            qputenv("ORLO_STUB_SIGNED_IN", "user@example.com");
        else
            qunsetenv("ORLO_STUB_SIGNED_IN");
        supervisor = new DaemonManager(std::move(options), parent);
        host = std::make_unique<app::MainWindowHost>(supervisor, app::TaskSurfaceStore::shared());
        if (beforeLoad)
            beforeLoad();
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->setIncubationController(&incubation);
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->setInitialProperties(
                {{QStringLiteral("host"), QVariant::fromValue<QObject *>(host.get())}});
        engine->load(QUrl(QStringLiteral("qrc:/Vantor/App/shell/Main.qml")));
        if (engine->rootObjects().isEmpty())
            return false;
        window = qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
        if (!window || !QTest::qWaitForWindowExposed(window))
            return false;
        // The window's first frame draws its background alone; its screens
        // show from the next one. A test starts once they are laid out and
        // drawn, as a person sees them: a click on a screen that has only
        // just shown would land where its items were before their layout.
        if (!QTest::qWaitFor([this] { return window->property("firstFrameShown").toBool(); },
                             20000))
            return false;
        return drawNextFrame(window, 20000);
    }

    // Asks `window` for a frame and waits until it is drawn: what the
    // screen shows then is what a person sees.
    static bool drawNextFrame(QQuickWindow *window, int timeoutMs)
    {
        return waitForFrameDrawn(window, timeoutMs);
    }

    // The application as it starts: its launch steps, then the window, whose
    // supervisor starts the stand-in (through ORLO_BIN) on free ports that
    // `engine` is attached to. False when the window did not come up active.
    bool launchOverStandIn(StubEngineProcess &engine, QObject *parent)
    {
        port = freePort();
        const int controlPort = freePort();
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(port));
        qputenv("ORLO_STUB_CONTROL_PORT", QByteArray::number(controlPort));
        // The stand-in keeps its sessions where the application reads them.
        qputenv("ORLO_STUB_ENGINE_HOME", platform::Paths::engineHome().toUtf8());
        qputenv("ORLO_BIN", qgetenv("ORLO_STUB_BIN"));
        engine.attach(port, controlPort);

        app::AppDelegateEnvironment launch;
        launch.enginePort = port;
        delegate = std::make_unique<app::AppDelegate>(std::move(launch));
        delegate->applicationDidFinishLaunching();
        // The engine's start runs ahead of the window's load, as the
        // application's does.
        beforeLoad = [this] { host->startBeforeWindow(100); };
        if (!open(quickSupervisorOptions(), parent))
            return false;
        window->requestActivate();
        return QTest::qWaitForWindowActive(window);
    }

    // Stops the engine and takes the window down, as the application does
    // at its end, with what its objects queued as they went: their later
    // deletions and the calls that other threads posted to them. After the
    // last test no event loop would run them, and what they hold would never
    // be freed.
    void close()
    {
        if (supervisor)
            supervisor->stop();
        window = nullptr;
        if (engine)
            app::releaseWindows(*engine);
        engine.reset();
        host.reset();
        delete supervisor;
        supervisor = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        runQueuedWork();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    app::RootView &rootView() { return host->rootView(); }

    // The shell opens on Home; the Tasks section shows the chat screen, as
    // the window menu's "Tasks" does.
    static void showTasks() { app::ShellCommands::shared().openTasks(); }

    int port = 0;
    bool engineSignedIn = true;
    // Run by open once the host is made, before the window is loaded.
    std::function<void()> beforeLoad;
    std::unique_ptr<app::AppDelegate> delegate;
    DaemonManager *supervisor = nullptr;
    std::unique_ptr<app::MainWindowHost> host;
    // As the application's: the shell is made in slices after the load.
    app::EagerIncubationController incubation;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;
};

} // namespace vantor::test

#pragma once

#include "app/updates/UpdaterViewModel.h"

#include <QDateTime>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QWindow;

namespace vantor::island {
class IslandController;
}

namespace vantor::platform {
class AppNotifications;
class Defaults;
class DesktopNotifications;
} // namespace vantor::platform

namespace vantor::app {

class AskVantorService;
class UpdaterViewModel;

// What the delegate reaches beyond the shared instances. Empty members
// take the application's own; a hook left empty is a step that does
// nothing.
struct AppDelegateEnvironment
{
    platform::Defaults *defaults = nullptr;
    platform::AppNotifications *notifications = nullptr;
    // The desktop's notification service, whose clicks the delegate routes.
    platform::DesktopNotifications *desktopNotifications = nullptr;
    // The unit-test marker: no meeting-job recovery at launch, no engine
    // stop or shutdown request at termination.
    std::optional<bool> underUnitTest;
    // Step 6: the island panel's controller, made by the application over
    // its island store; none leaves the island alone.
    island::IslandController *island = nullptr;
    // Step 10: the tray item (built by the application, which owns the
    // QML engine its panel needs).
    std::function<void(UpdaterViewModel &)> createStatusItem;
    // Step 11: the computer-use status item.
    std::function<void()> createComputerUseStatusItem;
    // Termination: computer use is torn down.
    std::function<void()> tearDownComputerUse;
    // The screen layout changed: computer use forgets its topology.
    std::function<void()> screenParametersChanged;
    // Step 2's folder (the composer's temporary images) and clock.
    std::function<QDateTime()> now;
    std::function<int(const QDateTime &)> purgeTemporaryImages;
    // Termination step 4.
    std::function<void()> flushDrafts;
    // The engine's port for the shutdown request.
    int enginePort = 0;
    // Termination step 9's wait.
    int shutdownWaitMs = 1000;
    // Whether the desktop has a tray host (a StatusNotifier watcher or an
    // X11 tray); QSystemTrayIcon's answer by default, asked at each close.
    std::function<bool()> trayHostAvailable;
    // Quits the application the ordinary way (the termination sequence
    // runs); QCoreApplication::quit by default.
    std::function<void()> quit;
};

// The application's launch and termination sequences and the observers
// that live as long as the process: screen changes, system sleep, window
// closing, new-session requests and the composer's focus. Runs on the GUI
// thread.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    using Environment = AppDelegateEnvironment;

    explicit AppDelegate(Environment environment = Environment(), QObject *parent = nullptr);
    ~AppDelegate() override;

    UpdaterViewModel &updaterViewModel() { return m_updater; }
    AskVantorService *askVantorService() const { return m_askVantor.get(); }

    // Runs once.
    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    // The launcher or tray asked for the window again: brings it forward.
    bool applicationShouldHandleReopen();
    // A click on one of the application's desktop notifications.
    void routeNotificationResponse(const QVariantMap &userInfo);

    // The observers' handlers.
    void handleScreenParametersChanged();
    void handleSystemSleep();
    // Runs on the next turn of the event loop: with no main window left on
    // the screen, the application quits on a desktop without a tray host
    // (nothing would bring the window back but the island); with one, it
    // stays in the tray and may leave the taskbar.
    void handleWindowWillClose(QWindow *closing = nullptr);
    void bridgeNewSession(const QVariant &object);
    bool isComposerFocused() const { return m_composerFocused; }

    // The steps run, in order (tests read it).
    const QStringList &steps() const { return m_steps; }

    // POST /shutdown to 127.0.0.1:`port`, waiting at most `waitMs` for the
    // answer, which is ignored; nothing when the port's listener is not this
    // user's (the engine port guard).
    static void sendShutdownRequest(int port, int waitMs);

private:
    void step(const QString &name) { m_steps.append(name); }
    void observeScreens();
    void stopObservingScreens();

    Environment m_env;
    UpdaterViewModel m_updater;
    std::unique_ptr<AskVantorService> m_askVantor;
    bool m_launched = false;
    bool m_composerFocused = false;
    QList<QMetaObject::Connection> m_screenObservers;
    QMetaObject::Connection m_sleepObserver;
    std::unique_ptr<QObject> m_windowCloseFilter;
    QMetaObject::Connection m_newSessionObserver;
    QMetaObject::Connection m_composerFocusObserver;
    QStringList m_steps;
};

} // namespace vantor::app

#include "app/shell/WindowCoordination.h"

#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace vantor::app {

namespace {

bool carriesMainIdentifier(const QWindow *window)
{
    return window->property("windowIdentifier").toString() == mainWindowIdentifier;
}

} // namespace

BackgroundModeManager &BackgroundModeManager::shared()
{
    static BackgroundModeManager *instance = new BackgroundModeManager(
            platform::Defaults::standard(),
            // X11 has no application-wide activation policy: without a window
            // there is no taskbar entry, and the tray item stays either way.
            [](ActivationPolicy) {},
            // Activating the application is raising its window, which the
            // main-window coordinator does.
            [] {}, true);
    return *instance;
}

BackgroundModeManager::BackgroundModeManager(platform::Defaults &defaults,
                                             std::function<void(ActivationPolicy)> setPolicy,
                                             std::function<void()> activate, bool defersToNextTick)
    : defaults(defaults)
    , setPolicy(std::move(setPolicy))
    , activate(std::move(activate))
    , defersToNextTick(defersToNextTick)
{
}

void BackgroundModeManager::bringToForeground(std::function<void()> action)
{
    setPolicy(ActivationPolicy::regular);
    auto rest = [activate = activate, action = std::move(action)] {
        activate();
        if (action)
            action();
    };
    if (defersToNextTick)
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(rest));
    else
        rest();
}

bool BackgroundModeManager::hideDockWhenWindowClosed() const
{
    return defaults.boolValue(QString::fromLatin1(hideDockWhenWindowClosedKey), true);
}

MainWindowCoordinator &MainWindowCoordinator::shared()
{
    static MainWindowCoordinator *instance = new MainWindowCoordinator;
    return *instance;
}

MainWindowCoordinator::MainWindowCoordinator(platform::Clock &clock)
    : m_clock(clock)
{
}

bool MainWindowCoordinator::canBecomeMain(const QWindow *window)
{
    const Qt::WindowType type = window->type();
    if (type != Qt::Window && type != Qt::Dialog)
        return false;
    return !window->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

QWindow *MainWindowCoordinator::findMainWindow()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (carriesMainIdentifier(window))
            return window;
    }
    for (QWindow *window : windows) {
        if (canBecomeMain(window))
            return window;
    }
    return nullptr;
}

bool MainWindowCoordinator::raiseMainWindow()
{
    QWindow *window = findMainWindow();
    if (!window)
        return false;
    // Already in front and focused: raising it again would change nothing
    // the user sees, and each call costs a round trip to the display server.
    if (isInFront(window))
        return true;
    if (window->windowStates().testFlag(Qt::WindowMinimized))
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    // A closed window is only hidden: showing it opens it again.
    window->show();
    window->raise();
    window->requestActivate();
    return true;
}

bool MainWindowCoordinator::isInFront(const QWindow *window)
{
    return window->isVisible() && window->isActive()
            && !window->windowStates().testFlag(Qt::WindowMinimized);
}

void MainWindowCoordinator::showMainWindow(std::function<void()> then)
{
    // The wait lets a raise or an open take effect (the window manager
    // shows, stacks and focuses the window) before what follows acts on the
    // window; a click on the window in front (its New Task button) waits
    // for nothing.
    const QWindow *window = findMainWindow();
    const bool inFront = window && isInFront(window);
    const bool raised = raiseMainWindow();
    if (!raised && openMainWindow)
        openMainWindow();
    const qint64 wait = inFront ? 0 : raised ? raisedDelayMs : openedDelayMs;
    m_clock.callAfter(wait, QCoreApplication::instance(), [this, then = std::move(then)] {
        raiseMainWindow();
        if (then)
            then();
    });
}

} // namespace vantor::app

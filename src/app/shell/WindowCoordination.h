#pragma once

#include "platform/Clock.h"

#include <QString>

#include <functional>

class QWindow;

namespace vantor::platform {
class Defaults;
}

namespace vantor::app {

// The identifier the main window carries (its "windowIdentifier" property),
// by which the rest of the application finds it.
inline const QString mainWindowIdentifier = QStringLiteral("run.morvane.quillmar.main-window");

// Whether the application shows as a regular application with windows in the
// taskbar, or keeps running from its tray item only.
enum class ActivationPolicy { regular, accessory };

// Brings the application back to the front. Closing the main window never
// quits: the application keeps running in the tray, and every road back to
// the window goes through bringToForeground.
class BackgroundModeManager
{
public:
    // Setting: keep running in the tray when the main window is closed
    // (true unless the user stored a value).
    static constexpr char hideDockWhenWindowClosedKey[] = "hideDockWhenWindowClosed";

    static BackgroundModeManager &shared();

    BackgroundModeManager(platform::Defaults &defaults,
                          std::function<void(ActivationPolicy)> setPolicy,
                          std::function<void()> activate, bool defersToNextTick);

    platform::Defaults &defaults;
    std::function<void(ActivationPolicy)> setPolicy;
    std::function<void()> activate;
    bool defersToNextTick;

    // Regular policy at once; then (on the next turn of the event loop when
    // deferring) activate and run `action`. Returns at once.
    void bringToForeground(std::function<void()> action = {});

    bool hideDockWhenWindowClosed() const;
};

// Finds the single main window among the application's windows and raises
// it, or opens it again through openMainWindow when it no longer exists.
class MainWindowCoordinator
{
public:
    static MainWindowCoordinator &shared();

    explicit MainWindowCoordinator(platform::Clock &clock = platform::Clock::system());

    // Opens the main window; stored by whoever can create it (the last one wins).
    std::function<void()> openMainWindow;

    // Raises the main window, else opens it; then, 0.02 s later when it was
    // raised or 0.12 s later when it had to be opened, raises it once more
    // and runs `then`. A window already in front with the keyboard has
    // nothing to wait for: `then` runs on the next turn of the event loop.
    // Returns at once.
    void showMainWindow(std::function<void()> then = {});

    // Raises the main window: restored when minimised, shown, raised and
    // activated. False when there is no window to raise.
    bool raiseMainWindow();

    // The window carrying mainWindowIdentifier, else the first window that can
    // become main and is not a panel; nullptr when there is none.
    static QWindow *findMainWindow();
    // A normal top-level window (not a tool window, popup or other panel).
    static bool canBecomeMain(const QWindow *window);
    // Shown, not minimised and with the keyboard: a raise changes nothing.
    static bool isInFront(const QWindow *window);

    static constexpr qint64 raisedDelayMs = 20;
    static constexpr qint64 openedDelayMs = 120;

private:
    platform::Clock &m_clock;
};

} // namespace vantor::app

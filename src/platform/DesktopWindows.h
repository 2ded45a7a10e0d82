#pragma once

#include "platform/NetWmIcon.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace vantor::platform {

// One application with a normal window on the desktop, as the window
// manager's client list names it. On X11: the clients of _NET_CLIENT_LIST
// whose _NET_WM_WINDOW_TYPE is normal (or absent), one entry per process (its
// first window). Off X11 there are none.
struct DesktopApplication
{
    qint32 pid = 0;
    // The matching desktop entry's Name, else WM_CLASS's class; none when
    // the window names neither.
    std::optional<QString> name;
    // The desktop-entry id (without ".desktop"), else WM_CLASS's instance;
    // empty when there is neither.
    QString bundleID;
    // _NET_WM_ICON's image nearest 64 pixels, else the icon theme's.
    QImage icon;
    std::uint32_t window = 0;
    // The window's title (_NET_WM_NAME, else WM_NAME); empty without one.
    QString title;
};

// The applications in the client list's order (oldest first): one entry per
// process, its first normal window.
QList<DesktopApplication> desktopApplications();
// Every normal client window in the client list's order, this process's
// among them, each with its application. A window that does not name its
// process (_NET_WM_PID) gets the one the X server records for its client;
// pid 0 when neither tells.
QList<DesktopApplication> desktopWindows();

// Where the pointer is on the desktop (top-left space) and whether a button
// is held; one round trip to the X server. None off X11.
struct PointerState
{
    int x = 0;
    int y = 0;
    bool buttonsDown = false;
};
std::optional<PointerState> queryPointer();

// The window that has the keyboard (_NET_ACTIVE_WINDOW); none without one.
std::optional<std::uint32_t> activeDesktopWindow();
// The first client window of `pid`; none when it has no window.
std::optional<std::uint32_t> windowOfProcess(qint32 pid);
// Asks the window manager to activate `window` (_NET_ACTIVE_WINDOW request,
// as from a pager). False off X11.
bool activateDesktopWindow(std::uint32_t window);
// Activates the first window of `pid`; false when it has none.
bool activateProcessWindow(qint32 pid);

// The desktop's window changes, read from the root window's PropertyNotify
// events: the active window changed, or the client list (a launch or an
// exit). Watches only between start() and stop(). GUI thread only.
class DesktopWindowWatcher : public QObject
{
    Q_OBJECT

public:
    explicit DesktopWindowWatcher(QObject *parent = nullptr);
    ~DesktopWindowWatcher() override;

    // True when events can arrive (an X11 display).
    bool start();
    void stop();
    bool isWatching() const { return m_listener != 0; }

Q_SIGNALS:
    // The process of the newly active window; none when unknown.
    void activeApplicationChanged(std::optional<qint32> pid);
    void clientListChanged();

private:
    int m_listener = 0;
    std::uint32_t m_activeAtom = 0;
    std::uint32_t m_clientListAtom = 0;
};

} // namespace vantor::platform

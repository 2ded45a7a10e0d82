#pragma once

#include <QObject>

class QKeyEvent;

namespace vantor {
class ComposerKeyState;
namespace platform {
class AppNotifications;
}
} // namespace vantor

namespace vantor::app {

// The application's key-down monitor for the composer shortcuts. While a
// composer reports the focus ("vdComposerFocusChanged"), it turns Ctrl+Return,
// Ctrl+V with files or a picture on the clipboard, Right and Up into
// application notifications and consumes those keys; every other key passes.
// It sees each key once, as its window receives it, before any item does.
class ComposerKeyMonitor : public QObject
{
    Q_OBJECT

public:
    enum class Action { none, commandReturn, pasteFiles, acceptGhost, popQueue };

    ComposerKeyMonitor(platform::AppNotifications &notifications, ComposerKeyState &keyState,
                       QObject *parent = nullptr);

    // Installs the process's monitor as an event filter of the application,
    // once; it lives as long as the application.
    static ComposerKeyMonitor &installForApplication();

    bool isComposerFocused() const { return m_composerFocused; }
    // The shortcut a key press stands for now, in the order the rules are
    // tested; none while no composer has the focus.
    Action actionFor(const QKeyEvent &event) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    platform::AppNotifications &m_notifications;
    ComposerKeyState &m_keyState;
    bool m_composerFocused = false;
};

} // namespace vantor::app

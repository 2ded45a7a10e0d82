#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QKeyEvent;
class QQuickItem;
class QWindow;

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
//
// While a new task opens ("vdNewTaskOpening" until its screen is up and its
// composer has the keyboard) the characters, Backspace and Return typed into
// that window where they would be lost (nothing there takes text, or the
// field that had the keyboard when the task was asked for, which is going
// away) are held and then given to the new composer in the order typed,
// however long it takes to come. They are dropped, never typed elsewhere,
// only when the person turns to something else meanwhile: a click in one of
// the application's windows, Escape, or the keyboard going to another of its
// windows than those the task was asked from.
class ComposerKeyMonitor : public QObject
{
    Q_OBJECT

public:
    enum class Action { none, commandReturn, pasteFiles, acceptGhost, popQueue };

    ComposerKeyMonitor(platform::AppNotifications &notifications, ComposerKeyState &keyState,
                       QObject *parent = nullptr);
    ~ComposerKeyMonitor() override;

    // At most this many keys are held; later ones are dropped.
    static constexpr int heldKeysLimit = 256;

    // Installs the process's monitor as an event filter of the application,
    // once; it lives as long as the application.
    static ComposerKeyMonitor &installForApplication();

    bool isComposerFocused() const { return m_composerFocused; }
    // The shortcut a key press stands for now, in the order the rules are
    // tested; none while no composer has the focus.
    Action actionFor(const QKeyEvent &event) const;
    // Whether keys are being held for a new task's composer, and how many.
    bool isHoldingKeys() const { return m_hold != nullptr; }
    int heldKeyCount() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Hold;

    void beginHold(QWindow *window);
    void endHold(const char *droppedBecause);
    void focusWindowChanged(QWindow *window);
    // Whether the key press is held; may queue the hand-over.
    bool holdKey(QObject *window, const QKeyEvent &event);
    bool newComposerHasTheKeyboard() const;
    void handOverLater();
    void handOver();

    platform::AppNotifications &m_notifications;
    ComposerKeyState &m_keyState;
    bool m_composerFocused = false;
    // The window of the last click or key press.
    QPointer<QWindow> m_lastInputWindow;
    std::unique_ptr<Hold> m_hold;
};

} // namespace vantor::app

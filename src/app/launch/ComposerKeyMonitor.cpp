#include "app/launch/ComposerKeyMonitor.h"

#include "chat/composer/ComposerShortcuts.h"
#include "core/WindowProbe.h"
#include "platform/AppNotifications.h"
#include "platform/WindowObject.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWindow>

namespace vantor::app {

ComposerKeyMonitor::ComposerKeyMonitor(platform::AppNotifications &notifications,
                                       ComposerKeyState &keyState, QObject *parent)
    : QObject(parent)
    , m_notifications(notifications)
    , m_keyState(keyState)
{
    connect(&m_notifications, &platform::AppNotifications::vdComposerFocusChanged, this,
            [this](bool focused) {
                m_composerFocused = focused;
                if (focused)
                    windowprobe::markOnce("composer-focus");
            });
}

ComposerKeyMonitor &ComposerKeyMonitor::installForApplication()
{
    static ComposerKeyMonitor *monitor = [] {
        auto *created =
                new ComposerKeyMonitor(platform::AppNotifications::shared(),
                                       ComposerKeyState::shared(), QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(created);
        return created;
    }();
    return *monitor;
}

namespace {

// A character typed where no text field of the window has the keyboard
// focus (nothing has it, or a screen, a button): it would be lost.
bool typedOutsideText(QObject *window, const QKeyEvent &event)
{
    const auto *quick = qobject_cast<QQuickWindow *>(window);
    if (!quick || event.text().isEmpty() || !event.text().at(0).isPrint()
        || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QQuickItem *item = quick->activeFocusItem();
    return !item || !(item->flags() & QQuickItem::ItemAcceptsInputMethod);
}

} // namespace

ComposerKeyMonitor::Action ComposerKeyMonitor::actionFor(const QKeyEvent &event) const
{
    if (!m_composerFocused)
        return Action::none;
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool markedText = ComposerTextFocus::hasMarkedText();
    if (ComposerCommandReturnShortcut::matches(key, modifiers, markedText))
        return Action::commandReturn;
    if (ComposerPasteShortcut::matches(key, event.nativeScanCode(), modifiers)
        && ComposerPasteShortcut::clipboardHasAttachments())
        return Action::pasteFiles;
    if (ComposerAcceptGhostShortcut::matches(key, modifiers) && m_keyState.canAcceptGhost()
        && !markedText)
        return Action::acceptGhost;
    if (ComposerQueuePopShortcut::matches(key, modifiers) && m_keyState.canPopQueue() && !markedText
        && ComposerQueuePopShortcut::isCaretOnFirstLine(ComposerTextFocus::focusedTextItem()))
        return Action::popQueue;
    return Action::none;
}

bool ComposerKeyMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches its window first and then the focused item; the window's
    // delivery is the one looked at.
    if (event->type() != QEvent::KeyPress || !platform::isApplicationWindow(watched))
        return false;
    if (!m_composerFocused && typedOutsideText(watched, *static_cast<QKeyEvent *>(event)))
        // A composer whose initial focus is still due takes the focus now;
        // the window then delivers this key to it.
        Q_EMIT m_notifications.vdComposerKeyBeforeFocus(static_cast<QWindow *>(watched));
    if (!m_composerFocused)
        return false;
    windowprobe::markOnce("composer-key");
    switch (actionFor(*static_cast<QKeyEvent *>(event))) {
    case Action::none:
        return false;
    case Action::commandReturn:
        Q_EMIT m_notifications.vdComposerCommandReturn();
        return true;
    case Action::pasteFiles:
        Q_EMIT m_notifications.vdComposerPasteFiles();
        return true;
    case Action::acceptGhost:
        Q_EMIT m_notifications.vdComposerAcceptGhost();
        return true;
    case Action::popQueue:
        Q_EMIT m_notifications.vdComposerPopQueue();
        return true;
    }
    return false;
}

} // namespace vantor::app

#include "app/launch/ComposerKeyMonitor.h"

#include "app/launch/WindowProbeHooks.h"
#include "chat/composer/ComposerShortcuts.h"
#include "core/WindowProbe.h"
#include "design/accessibility/AnyItem.h"
#include "platform/AppNotifications.h"
#include "platform/Log.h"
#include "platform/WindowObject.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWindow>

VANTOR_DEFINE_LOG(lcComposerKeys, "app.composer-keys")

namespace vantor::app {

// The keys held for a new task's composer, in the order typed.
struct ComposerKeyMonitor::Hold
{
    QPointer<QWindow> window;
    // What had the keyboard in the window when the task was asked for: it
    // goes away with the screen it is on, so what is typed into it is the new
    // task's. Held as an object and compared by address: it may be one of the
    // web engine's items, which have no type information to cast by.
    QPointer<QObject> focusAtRequest;
    // The window was not the active one (the task was asked for from the
    // island): what its activation gives the keyboard back to is the field
    // being left, taken when the first key comes.
    bool focusComesBackOnActivation = false;
    // The windows the task was asked from, when not the task's own: the one
    // with the keyboard then, and the one clicked or typed into last (the
    // island, which the window manager may give the keyboard only after the
    // click has asked).
    QPointer<QWindow> askedFrom;
    QPointer<QWindow> askedBy;
    bool shown = false;
    bool handOverQueued = false;
    std::vector<std::unique_ptr<QKeyEvent>> keys;
};

ComposerKeyMonitor::ComposerKeyMonitor(platform::AppNotifications &notifications,
                                       ComposerKeyState &keyState, QObject *parent)
    : QObject(parent)
    , m_notifications(notifications)
    , m_keyState(keyState)
{
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::focusWindowChanged, this,
                &ComposerKeyMonitor::focusWindowChanged);
    connect(&m_notifications, &platform::AppNotifications::vdComposerFocusChanged, this,
            [this](bool focused) {
                m_composerFocused = focused;
                if (focused)
                    windowprobe::markOnce("composer-focus");
                if (focused && m_hold && m_hold->shown)
                    handOverLater();
            });
    connect(&m_notifications, &platform::AppNotifications::vdNewTaskOpening, this,
            &ComposerKeyMonitor::beginHold);
    connect(&m_notifications, &platform::AppNotifications::vdNewTaskShown, this, [this] {
        if (!m_hold)
            return;
        m_hold->shown = true;
        handOverLater();
    });
}

ComposerKeyMonitor::~ComposerKeyMonitor() = default;

int ComposerKeyMonitor::heldKeyCount() const
{
    return m_hold ? int(m_hold->keys.size()) : 0;
}

void ComposerKeyMonitor::beginHold(QWindow *window)
{
    if (!window)
        return;
    // A second request while the first is still opening keeps what is held.
    if (!m_hold || m_hold->window != window) {
        if (m_hold)
            endHold("another window opens a task");
        m_hold = std::make_unique<Hold>();
        m_hold->window = window;
        if (const auto *quick = qobject_cast<QQuickWindow *>(window))
            m_hold->focusAtRequest = quick->activeFocusItem();
        m_hold->focusComesBackOnActivation = !window->isActive() && !m_hold->focusAtRequest;
        if (QWindow *focus = QGuiApplication::focusWindow(); focus != window)
            m_hold->askedFrom = focus;
        if (m_lastInputWindow != window)
            m_hold->askedBy = m_lastInputWindow;
    }
    m_hold->shown = false;
}

void ComposerKeyMonitor::endHold(const char *droppedBecause)
{
    if (!m_hold)
        return;
    const std::unique_ptr<Hold> hold = std::move(m_hold);
    if (!hold->keys.empty())
        qCInfo(lcComposerKeys).noquote()
                << platform::LogLine(u"composer"_qs, u"keys held for a new task dropped"_qs)
                           .kv(u"count", QString::number(hold->keys.size()))
                           .kv(u"reason", QString::fromLatin1(droppedBecause))
                           .text();
}

namespace {

// The keys a person types text with: characters, Backspace and Return,
// without a command modifier.
bool isTypingKey(const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return !event.text().isEmpty() && event.text().at(0).isPrint();
    }
}

// The window's focused item may be the web engine's own, whose class has no
// type information (its library is built without it): it is asked what it
// takes by an input method's query, as Qt asks it, and else through AnyItem.
// Whether it takes typed text (a text field; a web page with an editable
// element focused):
bool acceptsText(QQuickItem *item)
{
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(item, &query);
    return query.value(Qt::ImEnabled).toBool();
}

// Whether it is a place Tab moves to.
bool takesFocusOnTab(QQuickItem *item)
{
    return design::AnyItem(item)->activeFocusOnTab();
}

// A character typed where no text field of the window has the keyboard
// focus (nothing has it, or a screen, a button): it would be lost.
bool typedOutsideText(QObject *window, const QKeyEvent &event)
{
    const auto *quick = qobject_cast<QQuickWindow *>(window);
    if (!quick || event.text().isEmpty() || !event.text().at(0).isPrint()
        || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    QQuickItem *item = quick->activeFocusItem();
    return !item || !acceptsText(item);
}

} // namespace

void ComposerKeyMonitor::focusWindowChanged(QWindow *window)
{
    if (!m_hold)
        return;
    if (!m_hold->window) {
        endHold("the task's window went away");
        return;
    }
    // The window manager passes the keyboard between the asking windows and
    // the task's, in an order of its own on a busy machine, and through no
    // window for a moment (or to another application, from which the person
    // comes back with a click here, which ends the hold). Another of the
    // application's windows is the person moving on.
    if (!window || window == m_hold->window || window == m_hold->askedFrom
        || window == m_hold->askedBy)
        return;
    endHold("the keyboard went to another window");
}

bool ComposerKeyMonitor::newComposerHasTheKeyboard() const
{
    const auto *quick = qobject_cast<QQuickWindow *>(m_hold->window.data());
    QQuickItem *item = quick ? quick->activeFocusItem() : nullptr;
    return m_hold->shown && m_composerFocused && item && acceptsText(item);
}

bool ComposerKeyMonitor::holdKey(QObject *window, const QKeyEvent &event)
{
    if (!m_hold)
        return false;
    if (window != m_hold->window) {
        // Typed into another of the application's windows (the island the
        // task was asked from) before the task's window has the keyboard: a
        // character that no text field there takes is the new task's too.
        if (!typedOutsideText(window, event))
            return false;
        if (int(m_hold->keys.size()) < heldKeysLimit)
            m_hold->keys.emplace_back(static_cast<QKeyEvent *>(event.clone()));
        if (m_hold->shown)
            handOverLater();
        return true;
    }
    if (newComposerHasTheKeyboard()) {
        if (m_hold->keys.empty()) {
            endHold("");
            return false;
        }
        // Behind the keys held before it.
    } else {
        if (!isTypingKey(event))
            return false;
        // Only where the key would be lost: a field the person moved to, a
        // button or a sheet in front takes its keys as always.
        const auto *quick = qobject_cast<QQuickWindow *>(window);
        QQuickItem *item = quick ? quick->activeFocusItem() : nullptr;
        if (m_hold->focusComesBackOnActivation && item) {
            m_hold->focusComesBackOnActivation = false;
            m_hold->focusAtRequest = item;
        }
        const bool lost = quick
                && (!item || item == quick->contentItem() || item == m_hold->focusAtRequest
                    || !takesFocusOnTab(item));
        if (!lost)
            return false;
    }
    if (int(m_hold->keys.size()) < heldKeysLimit)
        m_hold->keys.emplace_back(static_cast<QKeyEvent *>(event.clone()));
    if (m_hold->shown)
        handOverLater();
    return true;
}

void ComposerKeyMonitor::handOverLater()
{
    // Not inside the focus change or the delivery that led here: the held
    // keys are typed from the event loop, before keys that come after them.
    if (!m_hold || m_hold->handOverQueued)
        return;
    m_hold->handOverQueued = true;
    QMetaObject::invokeMethod(this, &ComposerKeyMonitor::handOver, Qt::QueuedConnection);
}

void ComposerKeyMonitor::handOver()
{
    if (!m_hold)
        return;
    m_hold->handOverQueued = false;
    if (!m_hold->window || !newComposerHasTheKeyboard())
        return;
    const std::unique_ptr<Hold> hold = std::move(m_hold);
    for (const std::unique_ptr<QKeyEvent> &key : hold->keys) {
        if (!hold->window)
            break;
        QCoreApplication::sendEvent(hold->window, key.get());
        QKeyEvent release(QEvent::KeyRelease, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(hold->window, &release);
    }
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
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
        && platform::isApplicationWindow(watched))
        m_lastInputWindow = static_cast<QWindow *>(watched);
    if (m_hold && event->type() == QEvent::MouseButtonPress
        && platform::isApplicationWindow(watched))
        endHold("the person clicked");
    if (event->type() != QEvent::KeyPress || !platform::isApplicationWindow(watched))
        return false;
    if (m_hold && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        // Escape goes where it always goes; what was held is given up.
        endHold("the person pressed Escape");
    if (!m_composerFocused && typedOutsideText(watched, *static_cast<QKeyEvent *>(event)))
        // A composer whose initial focus is still due takes the focus now;
        // the window then delivers this key to it.
        Q_EMIT m_notifications.vdComposerKeyBeforeFocus(static_cast<QWindow *>(watched));
    if (holdKey(watched, *static_cast<QKeyEvent *>(event)))
        return true;
    if (!m_composerFocused)
        return false;
    windowprobe::markOnce("composer-key");
    switch (actionFor(*static_cast<QKeyEvent *>(event))) {
    case Action::none:
        if (isTypingKey(*static_cast<QKeyEvent *>(event)))
            noteComposerKey();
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

#include "design/accessibility/FocusKeeper.h"

#include "design/accessibility/AnyItem.h"

#include <QByteArrayView>
#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QPointerEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace vantor::design {

namespace {

// Whether the item only holds what a person works with: the window's own
// items, a loader, a plain item or focus scope that Tab does not stop at.
// The keyboard left there is on no control.
bool isHolder(AnyItem item, const QQuickWindow *window)
{
    if (item == window->contentItem())
        return true;
    if (item->activeFocusOnTab())
        return false;
    const QMetaObject *type = item->metaObject();
    // Past the types the QML documents make, to the class of Qt Quick's.
    while (type && QByteArrayView(type->className()).contains("_QML"))
        type = type->superClass();
    if (!type)
        return false;
    const QByteArrayView name(type->className());
    return name == "QQuickItem" || name == "QQuickFocusScope" || name == "QQuickLoader"
            || name == "QQuickContentItem" || name == "QQuickRootItem";
}

// Whether a person sees the item, or would once a view scrolled to it: shown,
// enabled, of some size, not clipped away by what holds it (a list or page
// that scrolls brings it into view as it takes the keyboard). With
// `faded`, an item faded out altogether counts as hidden too; an item that
// fades in (a panel opening) still counts as shown otherwise.
bool isShowing(AnyItem item, const QQuickWindow *window, bool faded = false)
{
    if (!item || item->window() != window || isHolder(item, window) || !item->isVisible()
        || !item->isEnabled())
        return false;
    QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (box.width() < 1 || box.height() < 1)
        return false;
    qreal opacity = 1;
    // Past the first view that scrolls, what clips is that view's frame.
    bool scrolls = false;
    for (AnyItem at = item; at; at = at->parentItem()) {
        opacity *= at->opacity();
        if (at != item && at->inherits("QQuickFlickable"))
            scrolls = true;
        if (at != item && at->clip() && !scrolls) {
            box = box.intersected(at->mapRectToScene(at->clipRect()));
            if (box.width() < 1 || box.height() < 1)
                return false;
        }
    }
    return !faded || opacity > 0.01;
}

// Whether the item is one of a popup's: the overlay holds it.
bool heldByOverlay(AnyItem item)
{
    for (AnyItem at = item; at; at = at->parentItem())
        if (at->inherits("QQuickOverlay"))
            return true;
    return false;
}

// The control Tab stops at that lies under `point` (in the scene), the
// topmost and innermost first: what a click landed on, or the control round
// it, when that takes no keyboard of its own from a click.
AnyItem tabStopAt(AnyItem item, const QPointF &point, const QQuickWindow *window)
{
    if (!item->isVisible() || !item->isEnabled())
        return nullptr;
    const QPointF local = item->mapFromScene(point);
    // Nothing of a clipping item's is seen outside it.
    if (item->clip() && !item->contains(local))
        return nullptr;
    const QList<AnyItem> children = item->childItems();
    for (auto child = children.crbegin(); child != children.crend(); ++child)
        if (AnyItem found = tabStopAt(*child, point, window))
            return found;
    if (item->activeFocusOnTab() && item->contains(local) && isShowing(item, window))
        return item;
    return nullptr;
}

class FocusKeeper final : public QObject
{
    Q_OBJECT

public:
    explicit FocusKeeper(QQuickWindow *window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(QStringLiteral("vantorFocusKeeper"));
        connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusKeeper::focusMoved);
        connect(window, &QWindow::activeChanged, this, &FocusKeeper::checkLater);
        window->installEventFilter(this);
    }

    bool keyed() const { return m_keyed; }

private:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The kind of event first: the window's own events go on as it is
        // destroyed, when it is no longer a Qt Quick window to compare.
        if (event->type() == QEvent::KeyPress && watched == m_window) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            m_tabbing = key == Qt::Key_Tab ? 1 : key == Qt::Key_Backtab ? -1 : 0;
            m_keyed = true;
            // A key for what no longer shows goes from where the keyboard
            // is put back.
            recover();
        } else if (event->type() == QEvent::KeyRelease && watched == m_window) {
            m_tabbing = 0;
        } else if ((event->type() == QEvent::MouseButtonPress
                    || event->type() == QEvent::TouchBegin)
                   && watched == m_window) {
            m_keyed = false;
            // What the press landed on, as it is now: once the click has
            // replaced it, whatever comes to lie under the pointer was never
            // clicked.
            auto *pointer = static_cast<QPointerEvent *>(event);
            m_pressedOn = pointer->pointCount() > 0
                    ? tabStopAt(m_window->contentItem(), pointer->point(0).scenePosition(),
                                m_window)
                    : nullptr;
        }
        return QObject::eventFilter(watched, event);
    }

    void focusMoved()
    {
        // The item with the keyboard, and the ones next to it, may be the
        // web engine's: asked through AnyItem. Not inside a popup, which
        // draws its own; a control of the window given the keyboard as a
        // popup closes over it (the editor a sheet opened) draws its ring
        // all the same.
        AnyItem item = m_window->activeFocusItem();
        if (m_keyed && item && (!popupShows(m_window) || !heldByOverlay(item)))
            showRing(item);
        if (isShowing(item, m_window, m_tabbing != 0)) {
            m_last = item;
            m_hadControl = true;
            // Only a press after this takes the keyboard to where it was.
            m_pressedOn = nullptr;
            m_after = item->nextItemInFocusChain(true);
            m_before = item->nextItemInFocusChain(false);
            // The last control's next one is the window's first: Tab came
            // round, and the one before it is the nearer.
            m_afterCameRound = m_after.get() == m_window->contentItem()->nextItemInFocusChain(true);
            // Hidden, dimmed or deleted while it has the keyboard, it keeps
            // the keyboard without a word: that is looked at then.
            for (const QMetaObject::Connection &watch : std::as_const(m_watches))
                disconnect(watch);
            m_holders.clear();
            m_watches = {connect(item.get(), &QQuickItem::visibleChanged, this,
                                 &FocusKeeper::checkLater),
                         connect(item.get(), &QQuickItem::enabledChanged, this,
                                 &FocusKeeper::checkLater),
                         connect(item.get(), &QObject::destroyed, this, &FocusKeeper::checkLater)};
            return;
        }
        // A view that went away gave the keyboard to what holds it (a
        // loader making its view anew): the first control inside one of
        // those, the earliest first, is where the person was working.
        // Not the window's own content, which holds everything: its first
        // control in the chain is no place the person was at (the window at
        // its start), and the window's first control is looked for last.
        if (item && isHolder(item, m_window) && item != m_window->contentItem()
            && !item->inherits("QQuickContentItem") && m_holders.size() < 8)
            m_holders.append(item);
        // Tab landed on something that does not show: on to the next one
        // that does, the same way.
        if (m_tabbing != 0 && item && !isHolder(item, m_window)) {
            const bool forward = m_tabbing > 0;
            AnyItem next = item;
            for (int step = 0; step < 500; ++step) {
                next = next->nextItemInFocusChain(forward);
                if (!next || next == item)
                    break;
                if (isShowing(next, m_window, true)) {
                    next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                    return;
                }
            }
        }
        checkLater();
    }

    // A control the keyboard goes to after a key press (put there by what
    // the key did, not by Tab) draws its ring all the same: a person
    // working from the keys sees where they went. A control draws its ring
    // for the focus reasons of the keys.
    static void showRing(AnyItem item)
    {
        const QVariant reason = item->property("focusReason");
        if (!reason.isValid())
            return;
        const int now = reason.toInt();
        if (now != Qt::TabFocusReason && now != Qt::BacktabFocusReason
            && now != Qt::ShortcutFocusReason)
            item->setProperty("focusReason", QVariant::fromValue(Qt::TabFocusReason));
    }

private Q_SLOTS:
    // After what is already queued has run (a view that gives the keyboard
    // to something itself does so from there), and once more after that.
    void checkLater()
    {
        if (m_checkQueued)
            return;
        m_checkQueued = true;
        QMetaObject::invokeMethod(
                this,
                [this] {
                    QMetaObject::invokeMethod(
                            this,
                            [this] {
                                m_checkQueued = false;
                                recover();
                            },
                            Qt::QueuedConnection);
                },
                Qt::QueuedConnection);
    }

private:
    void recover()
    {
        if (!m_window || !m_window->isActive() || popupShows(m_window))
            return;
        const AnyItem now = m_window->activeFocusItem();
        if (isShowing(now, m_window))
            return;
        // A person working from the keys sees where the keyboard went: the
        // control it lands on draws its ring, as when Tab takes it there.
        const Qt::FocusReason reason = m_keyed ? Qt::TabFocusReason : Qt::OtherFocusReason;
        // What had the keyboard, if it shows again; else the first control
        // inside what took the keyboard from it (a view made anew); else
        // the control after it, or before it when the one after is the
        // window's first (the Tab order came round).
        if (isShowing(m_last, m_window)) {
            m_last->forceActiveFocus(reason);
            return;
        }
        // A click took it away (a row chosen hides the pane whose control
        // had it): the control clicked, or round what was clicked, takes
        // it, where the person is working, not one far off.
        if (!m_keyed && isShowing(m_pressedOn, m_window)) {
            m_pressedOn->forceActiveFocus(reason);
            return;
        }
        for (const KeptItem &kept : std::as_const(m_holders)) {
            const AnyItem holder = kept;
            if (AnyItem inside = firstShowingWithin(holder)) {
                inside->forceActiveFocus(reason);
                return;
            }
            // A loader still making its view: looked at again once it has
            // (one made inactive makes none).
            if (holder && holder->isVisible() && holder->inherits("QQuickLoader")
                && holder->property("active").toBool()
                && !holder->property("item").value<QObject *>()) {
                connect(holder.get(), SIGNAL(loaded()), this, SLOT(checkLater()),
                        Qt::UniqueConnection);
                return;
            }
        }
        const QList<AnyItem> neighbours = m_afterCameRound
                ? QList<AnyItem> {m_before.get(), m_after.get()}
                : QList<AnyItem> {m_after.get(), m_before.get()};
        for (AnyItem candidate : neighbours) {
            if (isShowing(candidate, m_window)) {
                candidate->forceActiveFocus(reason);
                return;
            }
        }
        AnyItem first = m_window->contentItem()->nextItemInFocusChain(true);
        for (int step = 0; first && step < 500; ++step) {
            if (isShowing(first, m_window)) {
                first->forceActiveFocus(reason);
                return;
            }
            // At the window's start (no control has had the keyboard yet),
            // its first control and no other: one not laid out yet is waited
            // for, not passed for a later one laid out sooner.
            if (!m_hadControl && first != m_window->contentItem() && first->isVisible()
                && !isHolder(first, m_window))
                break;
            const AnyItem next = first->nextItemInFocusChain(true);
            if (next == first)
                break;
            first = next;
        }
        // Nothing to take it yet (the window shown on its loading screen, its
        // first page still to come): looked at again once the window draws
        // something new, so that the keyboard is not left with the window.
        if (!m_waitingForFrame) {
            m_waitingForFrame = true;
            connect(
                    m_window, &QQuickWindow::frameSwapped, this,
                    [this] {
                        m_waitingForFrame = false;
                        checkLater();
                    },
                    Qt::SingleShotConnection);
        }
    }

    // The first control Tab reaches inside `holder` that shows, if any.
    AnyItem firstShowingWithin(AnyItem holder) const
    {
        if (!holder || !holder->isVisible() || holder->window() != m_window)
            return nullptr;
        AnyItem at = holder;
        for (int step = 0; step < 200; ++step) {
            at = at->nextItemInFocusChain(true);
            if (!at || at == holder || !holder->isAncestorOf(at))
                return nullptr;
            if (isShowing(at, m_window))
                return at;
        }
        return nullptr;
    }

    QPointer<QQuickWindow> m_window;
    QList<KeptItem> m_holders;
    KeptItem m_last;
    KeptItem m_after;
    KeptItem m_before;
    QList<QMetaObject::Connection> m_watches;
    int m_tabbing = 0;
    // Whether the last press was a key's, not the pointer's.
    bool m_keyed = false;
    // The control pressed since the keyboard last came to a control that
    // shows (or the one round what was pressed).
    KeptItem m_pressedOn;
    bool m_afterCameRound = false;
    bool m_checkQueued = false;
    bool m_waitingForFrame = false;
    // Whether a control that shows has had the keyboard since the keeper
    // began.
    bool m_hadControl = false;
};

} // namespace

bool lastPressWasKey(const QQuickWindow *window)
{
    const auto *keeper = window ? window->findChild<FocusKeeper *>(
                                 QStringLiteral("vantorFocusKeeper"), Qt::FindDirectChildrenOnly)
                                : nullptr;
    return keeper && keeper->keyed();
}

void keepFocusShowing(QQuickWindow *window)
{
    if (!window
        || window->findChild<QObject *>(QStringLiteral("vantorFocusKeeper"),
                                        Qt::FindDirectChildrenOnly))
        return;
    new FocusKeeper(window);
}

bool popupShows(const QQuickWindow *window)
{
    for (const QQuickItem *child : window->contentItem()->childItems()) {
        if (!child->inherits("QQuickOverlay"))
            continue;
        for (const QQuickItem *popup : child->childItems())
            if (popup->isVisible())
                return true;
    }
    return false;
}

} // namespace vantor::design

#include "FocusKeeper.moc"

#include "design/accessibility/TabOrderByPlace.h"

#include "design/accessibility/AnyItem.h"

#include <QAccessible>
#include <QKeyEvent>

#include <algorithm>

namespace vantor::design {

TabOrderByPlace::TabOrderByPlace(QObject *parent)
    : QObject(parent)
{
}

void TabOrderByPlace::setContainer(QQuickItem *item)
{
    if (m_container == item)
        return;
    if (m_container)
        disconnect(m_container, nullptr, this, nullptr);
    m_container = item;
    if (m_container)
        connect(m_container, &QQuickItem::childrenChanged, this, &TabOrderByPlace::watchChildren);
    watchChildren();
    Q_EMIT containerChanged();
}

void TabOrderByPlace::setView(QQuickItem *item)
{
    if (m_view == item)
        return;
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = item;
    if (m_view)
        connect(m_view, &QQuickItem::windowChanged, this, &TabOrderByPlace::watchWindow);
    setContainer(m_view ? m_view->property("contentItem").value<QQuickItem *>() : nullptr);
    watchWindow();
    Q_EMIT viewChanged();
}

void TabOrderByPlace::watchWindow()
{
    QQuickWindow *window = m_view ? m_view->window() : nullptr;
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

namespace {

// A list view's ways of placing an entry (QQuickItemView::PositionMode).
constexpr int containMode = 4;

bool isRow(AnyItem item)
{
    return item->property("accessibleRole").toInt() == int(QAccessible::ListItem);
}

// What Tab stops at inside `item`, in the order Tab goes (the order of the
// items' children); with `rowsOnly`, only the rows the arrow keys go to.
void collectTakers(AnyItem item, bool rowsOnly, QList<AnyItem> &takers)
{
    if (!item->isVisible() || !item->isEnabled())
        return;
    if (item->activeFocusOnTab() && (!rowsOnly || isRow(item)))
        takers << item;
    for (AnyItem child : item->childItems())
        collectTakers(child, rowsOnly, takers);
}

// A menu, sheet or palette over the page: its keys are its own.
bool insidePopup(AnyItem item)
{
    for (AnyItem at = item; at; at = at->parentItem()) {
        if (at->inherits("QQuickOverlay") || at->inherits("QQuickPopupItem"))
            return true;
    }
    return false;
}

} // namespace

QQuickItem *TabOrderByPlace::entryOf(QQuickItem *item) const
{
    // From the item with the keyboard, which may be the web engine's.
    for (AnyItem at = item; at && m_container; at = at->parentItem()) {
        if (at->parentItem() == m_container)
            return at;
    }
    return nullptr;
}

int TabOrderByPlace::indexOfEntry(QQuickItem *entry) const
{
    // A delegate's own index, which a view keeps up to date; else where it
    // lies.
    bool known = false;
    int index = entry->property("index").toInt(&known);
    if (known)
        return index;
    index = -1;
    QMetaObject::invokeMethod(m_view, "indexAt", Q_RETURN_ARG(int, index),
                              Q_ARG(qreal, entry->x() + entry->width() / 2),
                              Q_ARG(qreal, entry->y() + entry->height() / 2));
    return index;
}

bool TabOrderByPlace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Tab:
        return moveKeyboard(!(modifiers & Qt::ShiftModifier), false);
    case Qt::Key_Backtab:
        return moveKeyboard(false, false);
    case Qt::Key_Up:
    case Qt::Key_Down:
        return modifiers == Qt::NoModifier && moveKeyboard(key->key() == Qt::Key_Down, true);
    default:
        return false;
    }
}

bool TabOrderByPlace::moveKeyboard(bool forward, bool rowsOnly)
{
    if (!m_view || !m_container || !m_window || !m_view->isVisible())
        return false;
    const AnyItem focus = m_window->activeFocusItem();
    if (!focus)
        return false;
    // The order Tab follows is to be right now, not once the view is done.
    reorder();
    QQuickItem *entry = entryOf(focus);
    const int step = forward ? 1 : -1;
    if (rowsOnly) {
        // The arrows go from a row to the next row of the list.
        if (!entry || !isRow(focus))
            return false;
        const int index = indexOfEntry(entry);
        return index >= 0 && takeEntryFrom(index + step, forward, true);
    }
    const AnyItem target = focus->nextItemInFocusChain(forward);
    QQuickItem *targetEntry = target && target != focus ? entryOf(target) : nullptr;
    if (!entry) {
        // Into the list from before it or after it: its first or last entry.
        if (!targetEntry || insidePopup(focus))
            return false;
        const int count = m_view->property("count").toInt();
        return takeEntryFrom(forward ? 0 : count - 1, forward, false);
    }
    // Within the entry (a header's own buttons), as its children go.
    if (targetEntry == entry)
        return false;
    // On to the entry beside it, made or not: the view may keep one made
    // elsewhere (its current item), which is not next.
    const int index = indexOfEntry(entry);
    if (index < 0)
        return false;
    if (takeEntryFrom(index + step, forward, false))
        return true;
    // None takes the keyboard: it leaves the list, from where it was.
    QMetaObject::invokeMethod(m_view, "positionViewAtIndex", Q_ARG(int, index),
                              Q_ARG(int, containMode));
    QMetaObject::invokeMethod(m_view, "forceLayout");
    for (AnyItem next = focus->nextItemInFocusChain(forward); next && next != focus;
         next = next->nextItemInFocusChain(forward)) {
        if (!entryOf(next)) {
            next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

bool TabOrderByPlace::takeEntryFrom(int index, bool forward, bool rowsOnly)
{
    const int count = m_view->property("count").toInt();
    for (int at = index; at >= 0 && at < count; at += forward ? 1 : -1) {
        // Made, and in view.
        QMetaObject::invokeMethod(m_view, "positionViewAtIndex", Q_ARG(int, at),
                                  Q_ARG(int, containMode));
        QMetaObject::invokeMethod(m_view, "forceLayout");
        QQuickItem *entry = nullptr;
        QMetaObject::invokeMethod(m_view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, entry),
                                  Q_ARG(int, at));
        if (!entry)
            continue;
        reorder();
        QList<AnyItem> takers;
        collectTakers(entry, rowsOnly, takers);
        if (takers.isEmpty())
            continue;
        const AnyItem taker = forward ? takers.constFirst() : takers.constLast();
        taker->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        if (!forward) {
            // An entry that shows more of its own while it has the keyboard
            // (a group header's buttons): Shift+Tab comes into it at the
            // last of them, as Tab leaves it.
            takers.clear();
            collectTakers(entry, rowsOnly, takers);
            if (!takers.isEmpty() && takers.constLast() != taker)
                takers.constLast()->forceActiveFocus(Qt::BacktabFocusReason);
        }
        return true;
    }
    return false;
}

void TabOrderByPlace::watchChildren()
{
    for (const QMetaObject::Connection &watch : std::as_const(m_watches))
        disconnect(watch);
    m_watches.clear();
    if (!m_container)
        return;
    // A child laid out anew (an entry inserted above it) may pass another.
    for (QQuickItem *child : m_container->childItems()) {
        m_watches << connect(child, &QQuickItem::yChanged, this, &TabOrderByPlace::reorderLater)
                  << connect(child, &QQuickItem::xChanged, this, &TabOrderByPlace::reorderLater);
    }
    reorderLater();
}

void TabOrderByPlace::reorderLater()
{
    // Once the view has laid out all it is making now.
    if (m_queued)
        return;
    m_queued = true;
    QMetaObject::invokeMethod(
            this,
            [this] {
                m_queued = false;
                reorder();
            },
            Qt::QueuedConnection);
}

bool TabOrderByPlace::reorder()
{
    if (!m_container)
        return false;
    const QList<QQuickItem *> children = m_container->childItems();
    QList<QQuickItem *> sorted = children;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QQuickItem *a, const QQuickItem *b) {
        return a->y() < b->y() || (a->y() == b->y() && a->x() < b->x());
    });
    if (sorted == children)
        return false;
    for (qsizetype i = 1; i < sorted.size(); ++i)
        sorted.at(i)->stackAfter(sorted.at(i - 1));
    return true;
}

} // namespace vantor::design

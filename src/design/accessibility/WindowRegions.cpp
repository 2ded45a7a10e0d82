/*
 * Moves the keyboard between regions of one window by filtering that window's key presses. Setting
 * the areas picks the window to watch; from then on each focus change there may be noted as the
 * place to return to in its area. A key press that asks for a move takes a fresh list of regions,
 * finds the one holding the keyboard and tries its neighbours in turn until one accepts.
 * Remembered places are matched to areas by position, so the area list and the list of places must
 * keep the same length and order.
 */
#include "design/accessibility/WindowRegions.h"

#include "design/accessibility/AnyItem.h"
#include "design/accessibility/FocusKeeper.h"

#include <QKeyEvent>

namespace vantor::design {

namespace {

// Whether the item shows in its window: shown, enabled, of some size and
// not wholly outside the window. Any item: the one with the keyboard, one on
// the Tab order or inside an area may be the web engine's own.
bool showsInWindow(AnyItem item)
{
    // Sizes below 1 count as not showing, so an item collapsed to nothing never takes the
    // keyboard.
    if (!item || !item->window() || !item->isVisible() || !item->isEnabled() || item->width() < 1
        || item->height() < 1)
        return false;
    // Scene coordinates start at the window's top left corner, so the two rectangles can be
    // compared directly. Overlapping in part is enough.
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRectF window(QPointF(0, 0), item->window()->size());
    return box.intersects(window);
}

// The first item by that name that shows, the item or one inside it (the
// items inside a web view among them).
AnyItem findShowingNamed(AnyItem item, const QString &name)
{
    // A hidden item ends the search of its whole branch, since nothing inside it can show.
    if (!item || !item->isVisible())
        return {};
    // A match that does not show is no end to the search: its own children are still looked
    // through, then its siblings.
    if (item->objectName() == name && showsInWindow(item))
        return item;
    const QList<AnyItem> children = item->childItems();
    for (AnyItem child : children)
        if (AnyItem found = findShowingNamed(child, name))
            return found;
    return {};
}

} // namespace

WindowRegions::WindowRegions(QObject *parent)
    : QObject(parent)
{
}

QVariantList WindowRegions::areas() const
{
    QVariantList items;
    for (const QPointer<QQuickItem> &area : m_areas)
        items << QVariant::fromValue(area.data());
    return items;
}

void WindowRegions::setAreas(const QVariantList &areas)
{
    QList<QPointer<QQuickItem>> given;
    // An entry that is no item becomes null but keeps its place, so later areas do not shift.
    for (const QVariant &area : areas)
        given << qobject_cast<QQuickItem *>(area.value<QObject *>());
    if (given == m_areas)
        return;
    m_areas = given;
    // Places remembered for the old areas would be wrong under the new positions, so all are
    // dropped.
    m_lastInArea = QList<KeptItem>(m_areas.size());
    for (const QPointer<QQuickItem> &area : std::as_const(m_areas))
        if (area)
            connect(area, &QQuickItem::windowChanged, this, &WindowRegions::watchWindow,
                    Qt::UniqueConnection);
    watchWindow();
    Q_EMIT areasChanged();
}

void WindowRegions::setParts(const QStringList &parts)
{
    if (m_parts == parts)
        return;
    m_parts = parts;
    Q_EMIT partsChanged();
}

bool WindowRegions::keysInUse() const
{
    return lastPressWasKey(m_window);
}

void WindowRegions::watchWindow()
{
    // With areas in different windows, the last one that has a window decides. With none, nothing
    // is watched.
    QQuickWindow *window = nullptr;
    for (const QPointer<QQuickItem> &area : std::as_const(m_areas))
        if (area && area->window())
            window = area->window();
    if (m_window == window)
        return;
    // The old window must lose both filter and connections, or its keys and focus changes would
    // still be handled here.
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    if (m_window) {
        m_window->installEventFilter(this);
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &WindowRegions::focusMoved);
    }
}

QQuickItem *WindowRegions::partNamed(const QString &name) const
{
    for (const QPointer<QQuickItem> &area : m_areas)
        if (AnyItem found = findShowingNamed(area.data(), name))
            return found.get();
    return nullptr;
}

QList<WindowRegions::Region> WindowRegions::regions() const
{
    // Null items stay in the list: area i must be region i for the remembered places to fit, with
    // the parts following after.
    QList<Region> found;
    for (const QPointer<QQuickItem> &area : m_areas)
        found << Region {area.data(), false};
    for (const QString &name : m_parts)
        found << Region {partNamed(name), true};
    return found;
}

int WindowRegions::regionOf(const QList<Region> &regions, QQuickItem *item) const
{
    if (!item)
        return -1;
    // A part lies inside an area: the part first.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < regions.size(); ++i) {
            QQuickItem *region = regions.at(i).item;
            if (regions.at(i).isPart == (pass == 0) && region
                && (region == item || region->isAncestorOf(item)))
                return i;
        }
    }
    return -1;
}

// Notes the focused control for its area, if it is a Tab stop that shows. Focus inside a part is
// not noted, because a part is entered as a whole.
void WindowRegions::focusMoved()
{
    const AnyItem item = m_window ? m_window->activeFocusItem() : nullptr;
    if (!item || !item->activeFocusOnTab() || !showsInWindow(item))
        return;
    const QList<Region> all = regions();
    const int index = regionOf(all, item);
    if (index >= 0 && !all.at(index).isPart && index < m_lastInArea.size())
        m_lastInArea[index] = item;
}

bool WindowRegions::enter(const QList<Region> &regions, int index)
{
    const Region &region = regions.at(index);
    if (!showsInWindow(region.item))
        return false;
    if (region.isPart) {
        // A part takes the keyboard itself (the web view gives it to its
        // page, a field to its text).
        region.item->forceActiveFocus(Qt::TabFocusReason);
        return true;
    }
    // The remembered control may since have been hidden, taken off the Tab order or moved to
    // another region, so each is checked again before it gets the keyboard.
    const AnyItem last = index < m_lastInArea.size() ? m_lastInArea.at(index).get() : nullptr;
    if (last && showsInWindow(last) && last->activeFocusOnTab()
        && regionOf(regions, last) == index) {
        last->forceActiveFocus(Qt::TabFocusReason);
        return true;
    }
    // The area's first control, in the order Tab goes, outside its parts.
    AnyItem at = region.item;
    // The focus chain runs in a circle, so coming back to the area means it holds no fitting
    // control. The step limit ends the walk should the chain never return there.
    for (int step = 0; step < 2000; ++step) {
        at = at->nextItemInFocusChain(true);
        if (!at || at == region.item)
            return false;
        // The chain can leave the area and enter it again, so items outside are skipped rather
        // than ending the walk.
        if (!region.item->isAncestorOf(at))
            continue;
        if (at->activeFocusOnTab() && showsInWindow(at) && regionOf(regions, at) == index) {
            at->forceActiveFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

bool WindowRegions::move(bool forward)
{
    if (!m_window || popupShows(m_window))
        return false;
    const QList<Region> all = regions();
    if (all.isEmpty())
        return false;
    const int count = int(all.size());
    int index = regionOf(all, m_window->activeFocusItem());
    // As many steps as regions: each is tried once, the starting one last. With four regions,
    // going back from 0 gives (0 - 1 + 4) % 4 = 3. With the keyboard in no region, the first step
    // takes 0 going forward, 3 going back.
    for (int step = 0; step < count; ++step) {
        index = index < 0 ? (forward ? 0 : count - 1)
                          : (index + (forward ? 1 : -1) + count) % count;
        if (enter(all, index))
            return true;
    }
    return false;
}

bool WindowRegions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag is dropped so that it does not count as a held modifier.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_F6 && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier))
        return move(modifiers == Qt::NoModifier);
    return false;
}

} // namespace vantor::design

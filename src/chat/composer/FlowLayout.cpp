/*
 * Computes wrapped rows in place(), which touches no items, and applies them in updatePolish().
 * Changes to children, spacing or width only call polish(), so several in one frame lead to a
 * single layout pass.
 */
#include "chat/composer/FlowLayout.h"

#include <limits>

namespace vantor {

// With width 100 and spacing 6, sizes 40x20, 50x30 and 30x10 go to (0,0), (46,0) and (0,36): the
// third would end at 132, so it wraps below the 30 high row. The total is 100x46.
FlowLayout::Placement FlowLayout::place(const QList<QSizeF> &sizes, std::optional<double> width,
                                        double spacing)
{
    const double available = width.value_or(std::numeric_limits<double>::infinity());
    Placement placement;
    double x = 0;
    double y = 0;
    double rowHeight = 0;
    bool rowHasItems = false;
    for (const QSizeF &size : sizes) {
        // An item that ends exactly at the width stays on the row. The rowHasItems test keeps a
        // too wide item from leaving an empty row above itself.
        if (x + size.width() > available && rowHasItems) {
            y += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
            rowHasItems = false;
        }
        placement.origins.append(QPointF(x, y));
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
        rowHasItems = true;
    }
    placement.size = QSizeF(width.value_or(0), y + rowHeight);
    return placement;
}

FlowLayout::FlowLayout(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void FlowLayout::setSpacing(double spacing)
{
    if (qFuzzyCompare(m_spacing, spacing))
        return;
    m_spacing = spacing;
    Q_EMIT spacingChanged();
    polish();
}

void FlowLayout::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemChildAddedChange) {
        QQuickItem *child = value.item;
        // Only implicit sizes are watched, because updatePolish() sets the actual ones itself.
        connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // A child moved to another parent must no longer trigger layouts here.
        value.item->disconnect(this);
        polish();
    }
    QQuickItem::itemChange(change, value);
}

void FlowLayout::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Rows depend on the width alone, so the height change that follows a new implicit height
    // starts no further pass.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void FlowLayout::componentComplete()
{
    QQuickItem::componentComplete();
    polish();
}

void FlowLayout::updatePolish()
{
    QList<QQuickItem *> items;
    QList<QSizeF> sizes;
    for (QQuickItem *child : childItems()) {
        // A repeater places its items beside itself and takes no room.
        if (!child->isVisible() || child->inherits("QQuickRepeater"))
            continue;
        items.append(child);
        sizes.append(QSizeF(child->implicitWidth(), child->implicitHeight()));
    }
    // Without a width of its own the layout proposes none: one row.
    const std::optional<double> proposed =
            widthValid() && width() > 0 ? std::optional(width()) : std::nullopt;
    const Placement placement = place(sizes, proposed, m_spacing);
    for (qsizetype i = 0; i < items.size(); ++i) {
        items[i]->setPosition(placement.origins[i]);
        items[i]->setSize(sizes[i]);
    }
    setImplicitHeight(placement.size.height());
    // place() reports width 0 when none is proposed, so the ideal width is taken from the
    // rightmost edge, without trailing spacing: items 40 and 50 wide with spacing 6 give 96.
    if (!proposed) {
        double right = 0;
        for (qsizetype i = 0; i < items.size(); ++i)
            right = std::max(right, placement.origins[i].x() + sizes[i].width());
        setImplicitWidth(right);
    }
}

} // namespace vantor

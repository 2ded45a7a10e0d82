/*
 * Lays out items in wrapping rows, once to learn the height and once to get the positions. Both
 * passes walk the items with the same running x and row height, and the item class only forwards
 * its two overrides to them. A change to the wrap rule in one pass must be made in the other too,
 * or the height no longer fits the placement.
 */
#include "app/skills/FlowLayoutCompat.h"

#include <algorithm>
#include <limits>

namespace vantor::app {

namespace FlowLayoutCompatLayout {

QSizeF sizeThatFits(std::span<const QSizeF> items, std::optional<qreal> proposedWidth,
                    qreal spacing)
{
    // No item can cross an infinite edge, so everything stays in one row, and the returned width
    // is infinite as well.
    const qreal available = proposedWidth.value_or(std::numeric_limits<qreal>::infinity());
    qreal x = 0;
    qreal rowHeight = 0;
    qreal totalHeight = 0;
    for (const QSizeF &item : items) {
        // With width 100, spacing 8 and three items of 40 by 20, x goes 0, 48, 96; the third would
        // end at 136 and wraps, giving a height of 20 + 8 + 20 = 48. The spacing after a row's
        // last item never causes a wrap by itself.
        if (x + item.width() > available) {
            totalHeight += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
        }
        x += item.width() + spacing;
        rowHeight = std::max(rowHeight, item.height());
    }
    // The last row is still open after the loop and takes no spacing; without items the height is
    // 0.
    return {available, totalHeight + rowHeight};
}

QList<QPointF> placements(std::span<const QSizeF> items, const QRectF &bounds, qreal spacing)
{
    QList<QPointF> out;
    out.reserve(qsizetype(items.size()));
    qreal x = bounds.left();
    qreal y = bounds.top();
    qreal rowHeight = 0;
    for (const QSizeF &item : items) {
        // The same three items in bounds at (10, 5) with width 100 have their edge at 110 and land
        // at (10, 5), (58, 5) and (10, 33). The height of the bounds is not consulted.
        if (x + item.width() > bounds.right()) {
            x = bounds.left();
            y += rowHeight + spacing;
            rowHeight = 0;
        }
        out.append({x, y});
        x += item.width() + spacing;
        rowHeight = std::max(rowHeight, item.height());
    }
    return out;
}

} // namespace FlowLayoutCompatLayout

FlowLayoutCompat::FlowLayoutCompat(QQuickItem *parent)
    : WrappingRowsItem(parent)
{
}

QSizeF FlowLayoutCompat::measure(std::span<const QSizeF> children,
                                 std::optional<qreal> proposedWidth, qreal spacing) const
{
    return FlowLayoutCompatLayout::sizeThatFits(children, proposedWidth, spacing);
}

QList<QPointF> FlowLayoutCompat::place(std::span<const QSizeF> children, const QRectF &bounds,
                                       qreal spacing) const
{
    return FlowLayoutCompatLayout::placements(children, bounds, spacing);
}

} // namespace vantor::app

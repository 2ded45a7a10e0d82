#include "app/skills/FlowLayoutCompat.h"

#include <algorithm>
#include <limits>

namespace vantor::app {

namespace FlowLayoutCompatLayout {

QSizeF sizeThatFits(std::span<const QSizeF> items, std::optional<qreal> proposedWidth,
                    qreal spacing)
{
    const qreal available = proposedWidth.value_or(std::numeric_limits<qreal>::infinity());
    qreal x = 0;
    qreal rowHeight = 0;
    qreal totalHeight = 0;
    for (const QSizeF &item : items) {
        if (x + item.width() > available) {
            totalHeight += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
        }
        x += item.width() + spacing;
        rowHeight = std::max(rowHeight, item.height());
    }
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
    : QQuickItem(parent)
{
}

void FlowLayoutCompat::setSpacing(qreal spacing)
{
    if (qFuzzyCompare(m_spacing, spacing))
        return;
    m_spacing = spacing;
    Q_EMIT spacingChanged();
    polish();
}

QList<QQuickItem *> FlowLayoutCompat::laidOutChildren() const
{
    QList<QQuickItem *> children = childItems();
    children.removeIf([](QQuickItem *child) {
        return !child->isVisible() || child->inherits("QQuickRepeater");
    });
    return children;
}

void FlowLayoutCompat::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemChildAddedChange) {
        for (auto signal : {&QQuickItem::implicitWidthChanged, &QQuickItem::implicitHeightChanged,
                            &QQuickItem::visibleChanged})
            connect(data.item, signal, this, &QQuickItem::polish, Qt::UniqueConnection);
        polish();
    } else if (change == ItemChildRemovedChange) {
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void FlowLayoutCompat::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void FlowLayoutCompat::componentComplete()
{
    QQuickItem::componentComplete();
    polish();
}

void FlowLayoutCompat::updatePolish()
{
    const QList<QQuickItem *> children = laidOutChildren();
    QList<QSizeF> sizes;
    sizes.reserve(children.size());
    for (QQuickItem *child : children)
        sizes.append({child->implicitWidth(), child->implicitHeight()});
    // Only a width given from outside wraps: the implicit width is this
    // item's own answer and would feed back into the next pass.
    const std::optional<qreal> proposal = widthValid() ? std::optional(width()) : std::nullopt;
    const QSizeF fit = FlowLayoutCompatLayout::sizeThatFits(sizes, proposal, m_spacing);
    qreal extent = 0;
    for (const QSizeF &size : sizes)
        extent += size.width() + m_spacing;
    extent = std::max<qreal>(0, extent - m_spacing);
    const qreal boundsWidth = proposal.value_or(std::numeric_limits<qreal>::infinity());
    setImplicitSize(proposal ? fit.width() : extent, fit.height());
    const QList<QPointF> points = FlowLayoutCompatLayout::placements(
            sizes, QRectF(0, 0, boundsWidth, fit.height()), m_spacing);
    for (qsizetype i = 0; i < children.size(); ++i) {
        children[i]->setPosition(points[i]);
        children[i]->setSize(sizes[i]);
    }
}

} // namespace vantor::app

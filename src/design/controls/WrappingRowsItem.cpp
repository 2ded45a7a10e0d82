#include "design/controls/WrappingRowsItem.h"

#include <algorithm>
#include <limits>

namespace vantor::design {

WrappingRowsItem::WrappingRowsItem(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void WrappingRowsItem::setSpacing(qreal spacing)
{
    if (qFuzzyCompare(m_spacing, spacing))
        return;
    m_spacing = spacing;
    Q_EMIT spacingChanged();
    polish();
}

QList<QQuickItem *> WrappingRowsItem::laidOutChildren() const
{
    QList<QQuickItem *> children = childItems();
    // A repeater is an item of its own that only makes the children.
    children.removeIf([](QQuickItem *child) {
        return !child->isVisible() || child->inherits("QQuickRepeater");
    });
    return children;
}

void WrappingRowsItem::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemChildAddedChange) {
        // A child whose text changes or that is shown or hidden moves the others.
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

void WrappingRowsItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void WrappingRowsItem::componentComplete()
{
    QQuickItem::componentComplete();
    polish();
}

void WrappingRowsItem::updatePolish()
{
    const QList<QQuickItem *> children = laidOutChildren();
    QList<QSizeF> sizes;
    sizes.reserve(children.size());
    for (QQuickItem *child : children)
        sizes.append({child->implicitWidth(), child->implicitHeight()});

    // Only a width given from outside wraps: the implicit width is this
    // item's own answer and would otherwise feed back into the next pass.
    const std::optional<qreal> proposal = widthValid() ? std::optional(width()) : std::nullopt;
    const QSizeF fit = measure(sizes, proposal, m_spacing);
    qreal extent = 0;
    for (const QSizeF &size : sizes)
        extent += size.width() + m_spacing;
    extent = std::max<qreal>(0, extent - m_spacing);
    setImplicitSize(proposal ? fit.width() : extent, fit.height());

    const qreal boundsWidth = proposal.value_or(std::numeric_limits<qreal>::infinity());
    const QList<QPointF> points = place(sizes, QRectF(0, 0, boundsWidth, fit.height()), m_spacing);
    for (qsizetype i = 0; i < children.size(); ++i) {
        children[i]->setPosition(points[i]);
        children[i]->setSize(sizes[i]);
    }
}

} // namespace vantor::design

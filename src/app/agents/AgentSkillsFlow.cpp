/*
 * Arranges visible children in wrapping rows through two pure functions and the item that drives
 * them. A change of spacing, width, children or their implicit sizes only calls polish(), so
 * several changes are gathered into one updatePolish() pass. That pass measures the children,
 * takes the implicit size from sizeThatFits() and the positions from placements(). Both functions
 * must break rows by the same rule, or the reported height would not match the rows drawn.
 */
#include "app/agents/AgentSkillsFlow.h"

#include <algorithm>
#include <limits>

namespace vantor::app {

namespace AgentSkillsFlowLayout {

QSizeF sizeThatFits(std::span<const QSizeF> children, std::optional<qreal> proposedWidth,
                    qreal spacing)
{
    if (children.empty())
        return {0, 0};
    // Without a proposal the limit is infinite, so the wrap test below never succeeds for finite
    // widths.
    const qreal maxWidth = proposedWidth.value_or(std::numeric_limits<qreal>::infinity());
    qreal x = 0;
    qreal totalHeight = 0;
    qreal rowHeight = 0;
    qreal widest = 0;
    for (const QSizeF &child : children) {
        // With width 100, spacing 6 and children 40, 40 and 30 wide, x runs 46, 92, then 92 + 30 =
        // 122 wraps. The first row measures 92 - 6 = 86; with every height 20 the result is 86 by
        // 46.
        if (x > 0 && x + child.width() > maxWidth) {
            totalHeight += rowHeight + spacing;
            widest = std::max(widest, x - spacing);
            x = 0;
            rowHeight = 0;
        }
        x += child.width() + spacing;
        rowHeight = std::max(rowHeight, child.height());
    }
    totalHeight += rowHeight;
    // x includes the spacing after the last child, which is not part of the row's width.
    return {std::max(widest, x - spacing), totalHeight};
}

QList<QPointF> placements(std::span<const QSizeF> children, const QRectF &bounds, qreal spacing)
{
    QList<QPointF> result;
    result.reserve(qsizetype(children.size()));
    qreal x = bounds.left();
    qreal y = bounds.top();
    qreal rowHeight = 0;
    for (const QSizeF &child : children) {
        if (x + child.width() > bounds.right() && x > bounds.left()) {
            x = bounds.left();
            y += rowHeight + spacing;
            rowHeight = 0;
        }
        result.append({x, y});
        x += child.width() + spacing;
        rowHeight = std::max(rowHeight, child.height());
    }
    return result;
}

} // namespace AgentSkillsFlowLayout

AgentSkillsFlow::AgentSkillsFlow(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void AgentSkillsFlow::setSpacing(qreal spacing)
{
    if (qFuzzyCompare(m_spacing, spacing))
        return;
    m_spacing = spacing;
    Q_EMIT spacingChanged();
    polish();
}

QList<QQuickItem *> AgentSkillsFlow::laidOutChildren() const
{
    QList<QQuickItem *> children = childItems();
    // A repeater is an item of its own that only makes the chips.
    children.removeIf([](QQuickItem *child) {
        // The repeater is matched by class name because its C++ class is not in Qt's public
        // headers. isVisible() is the effective state, so the list is empty while the flow itself
        // is hidden.
        return !child->isVisible() || child->inherits("QQuickRepeater");
    });
    return children;
}

void AgentSkillsFlow::watch(QQuickItem *child)
{
    // A chip whose text changes or that is shown or hidden moves the others.
    for (auto signal : {&QQuickItem::implicitWidthChanged, &QQuickItem::implicitHeightChanged,
                        &QQuickItem::visibleChanged})
        connect(child, signal, this, &QQuickItem::polish, Qt::UniqueConnection);
}

void AgentSkillsFlow::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemChildAddedChange) {
        watch(data.item);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // A removed child may live on under another parent, and its changes must no longer polish
        // this flow.
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void AgentSkillsFlow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Height plays no part in placing children, and it can change merely because updatePolish()
    // set a new implicit height.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void AgentSkillsFlow::componentComplete()
{
    QQuickItem::componentComplete();
    polish();
}

void AgentSkillsFlow::updatePolish()
{
    const QList<QQuickItem *> children = laidOutChildren();
    QList<QSizeF> sizes;
    sizes.reserve(children.size());
    for (QQuickItem *child : children)
        sizes.append({child->implicitWidth(), child->implicitHeight()});

    // Only a width given from outside wraps; the implicit width is the
    // flow's own answer and would otherwise feed back into the next pass.
    const std::optional<qreal> proposal = widthValid() ? std::optional(width()) : std::nullopt;
    const QSizeF fit = AgentSkillsFlowLayout::sizeThatFits(sizes, proposal, m_spacing);
    setImplicitSize(fit.width(), fit.height());

    const qreal boundsWidth = proposal.value_or(fit.width());
    const QList<QPointF> points = AgentSkillsFlowLayout::placements(
            sizes, QRectF(0, 0, boundsWidth, fit.height()), m_spacing);
    for (qsizetype i = 0; i < children.size(); ++i) {
        // Position and size are not among the signals watch() connects, so setting them does not
        // by itself queue another pass.
        children[i]->setPosition(points[i]);
        children[i]->setSize(sizes[i]);
    }
}

} // namespace vantor::app

/*
 * Works out how large wrapping rows of children are and where each child goes, as two stateless
 * functions that walk the children in the same way. AgentSkillsFlow forwards to them from the two
 * hooks it overrides. The wrap test and the spacing have to stay alike in both walks, or the
 * measured height no longer matches the rows that get placed.
 */
#include "app/agents/list/AgentSkillsFlow.h"

#include <algorithm>
#include <limits>

namespace vantor::app {

namespace AgentSkillsFlowLayout {

QSizeF sizeThatFits(std::span<const QSizeF> children, std::optional<qreal> proposedWidth,
                    qreal spacing)
{
    if (children.empty())
        return {0, 0};
    const qreal maxWidth = proposedWidth.value_or(std::numeric_limits<qreal>::infinity());
    qreal x = 0;
    qreal totalHeight = 0;
    qreal rowHeight = 0;
    qreal widest = 0;
    // Widths 40, 40 and 40 with spacing 8 in a width of 90: the second child ends at 88 and stays,
    // the third would end at 136 and wraps. With heights of 20 the result is 88 by 48.
    for (const QSizeF &child : children) {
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
    // x stands one spacing past the last child, hence the subtraction.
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
    : WrappingRowsItem(parent)
{
}

QSizeF AgentSkillsFlow::measure(std::span<const QSizeF> children,
                                std::optional<qreal> proposedWidth, qreal spacing) const
{
    return AgentSkillsFlowLayout::sizeThatFits(children, proposedWidth, spacing);
}

QList<QPointF> AgentSkillsFlow::place(std::span<const QSizeF> children, const QRectF &bounds,
                                      qreal spacing) const
{
    return AgentSkillsFlowLayout::placements(children, bounds, spacing);
}

} // namespace vantor::app

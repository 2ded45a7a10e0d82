#pragma once

#include "design/controls/WrappingRowsItem.h"

#include <QList>
#include <QPointF>
#include <QQmlEngine>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <span>

namespace vantor::app {

// Left-to-right rows that wrap before a child would cross the right edge:
// the skill chips of an agent. Rows are top-aligned and left-packed. Both
// comparisons are strict, so a child ending exactly at the edge stays in its
// row, and the first child of a row never moves, so one wider than the width
// takes a row alone and overflows it.
namespace AgentSkillsFlowLayout {

// The size the children need for `proposedWidth` (no proposal: one row).
QSizeF sizeThatFits(std::span<const QSizeF> children, std::optional<qreal> proposedWidth,
                    qreal spacing);
// The top-left corner of each child, in order, inside `bounds`.
QList<QPointF> placements(std::span<const QSizeF> children, const QRectF &bounds, qreal spacing);

} // namespace AgentSkillsFlowLayout

// The rule above as an item, for an agent's skill chips.
class AgentSkillsFlow : public vantor::design::WrappingRowsItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AgentSkillsFlow(QQuickItem *parent = nullptr);

protected:
    QSizeF measure(std::span<const QSizeF> children, std::optional<qreal> proposedWidth,
                   qreal spacing) const override;
    QList<QPointF> place(std::span<const QSizeF> children, const QRectF &bounds,
                         qreal spacing) const override;
};

} // namespace vantor::app

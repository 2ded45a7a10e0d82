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

// The wrapping rows of the uninstall warning's agent chips. Items go left
// to right at their ideal size and wrap when the next one would cross the
// trailing edge. The wrap test is strict and also applies to the first item
// of a row, so an item wider than the whole width closes the row before it
// (an empty first row still adds one spacing) and then stands alone. The
// reported width is the proposed width itself; measuring and placing follow
// the same rule, so the height always matches the placement.
namespace FlowLayoutCompatLayout {

// Unbounded width when no proposal is given.
QSizeF sizeThatFits(std::span<const QSizeF> items, std::optional<qreal> proposedWidth,
                    qreal spacing);
// The top-left corner of each item, in order, inside `bounds`.
QList<QPointF> placements(std::span<const QSizeF> items, const QRectF &bounds, qreal spacing);

} // namespace FlowLayoutCompatLayout

// The rule above as an item.
class FlowLayoutCompat : public vantor::design::WrappingRowsItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FlowLayoutCompat(QQuickItem *parent = nullptr);

protected:
    QSizeF measure(std::span<const QSizeF> children, std::optional<qreal> proposedWidth,
                   qreal spacing) const override;
    QList<QPointF> place(std::span<const QSizeF> children, const QRectF &bounds,
                         qreal spacing) const override;
};

} // namespace vantor::app

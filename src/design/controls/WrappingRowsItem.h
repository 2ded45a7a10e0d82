#pragma once

#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <span>

namespace vantor::design {

// An item that lays its visible children (a repeater's items, not the
// repeater) out in rows that wrap, each child at its implicit size. The
// wrapping rule itself is the subclass's: it measures and places from the
// children's sizes alone. With a width given (set or anchored) the rows wrap to
// it and the implicit height follows; without one the children stay on one
// row and the implicit width is that row's extent.
class WrappingRowsItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit WrappingRowsItem(QQuickItem *parent = nullptr);

    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);

Q_SIGNALS:
    void spacingChanged();

protected:
    // The size the children need for `proposedWidth` (none: one row).
    virtual QSizeF measure(std::span<const QSizeF> children, std::optional<qreal> proposedWidth,
                           qreal spacing) const = 0;
    // The top-left corner of each child, in order, inside `bounds`.
    virtual QList<QPointF> place(std::span<const QSizeF> children, const QRectF &bounds,
                                 qreal spacing) const = 0;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;
    void componentComplete() override;

private:
    QList<QQuickItem *> laidOutChildren() const;

    qreal m_spacing = 6;
};

} // namespace vantor::design

#pragma once

#include <QList>
#include <QPointF>
#include <QQmlEngine>
#include <QQuickItem>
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

// The layout as an item: its visible children (not a repeater) at their
// implicit sizes. With a width given it wraps to that width and its
// implicit height follows; without one everything stays on one row and the
// implicit width is that row's extent.
class FlowLayoutCompat : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit FlowLayoutCompat(QQuickItem *parent = nullptr);

    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);

Q_SIGNALS:
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;
    void componentComplete() override;

private:
    QList<QQuickItem *> laidOutChildren() const;

    qreal m_spacing = 6;
};

} // namespace vantor::app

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

// The flow as an item: its visible children (a repeater's chips, not the
// repeater), each at its implicit size. With
// a width given (set or anchored) it wraps to that width and its implicit
// height follows; without one it lays its children out in one row and its
// implicit size is that row's.
class AgentSkillsFlow : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit AgentSkillsFlow(QQuickItem *parent = nullptr);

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
    void watch(QQuickItem *child);

    qreal m_spacing = 6;
};

} // namespace vantor::app

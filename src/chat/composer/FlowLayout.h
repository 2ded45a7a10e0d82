#pragma once

#include <QList>
#include <QPointF>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSizeF>

#include <optional>

namespace vantor {

// Lays its children out in rows that wrap: each child at its ideal
// (implicit) size, left to right, a new row when the next child would pass
// the width, top-aligned within a row. A child wider than the width stays
// alone on its row at its full size.
class FlowLayout : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    struct Placement
    {
        QList<QPointF> origins; // one per item, in order
        QSizeF size;            // width: the proposed one, or 0 without one
    };
    // The rows for `sizes` in `width` (none: unbounded).
    static Placement place(const QList<QSizeF> &sizes, std::optional<double> width, double spacing);

    explicit FlowLayout(QQuickItem *parent = nullptr);

    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);

Q_SIGNALS:
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;
    void updatePolish() override;

private:
    double m_spacing = 6;
};

} // namespace vantor

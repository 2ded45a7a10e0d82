#pragma once

#include <QQmlEngine>
#include <QQuickItem>
#include <QSizeF>

#include <limits>
#include <optional>

namespace vantor {

// Holds one child at its natural width (rounded up to whole pixels), never
// wider than `maxWidth`: a short title is exactly as wide as its text, a long
// one stops at `maxWidth` (and elides, when the child is a Text with an elide
// mode). The child sits at the
// leading edge, centred vertically, also when the layout is given more room
// than it asked for.
//
// Its implicit size is what it asks for when nothing bounds it; inside a
// RowLayout give it `Layout.fillWidth: true` and
// `Layout.maximumWidth: implicitWidth` so that a narrower row shrinks it.
// Only the first child is measured and placed. Without a `maxWidth` the
// child keeps its natural width.
class MaxIntrinsicWidthLayout : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double maxWidth READ maxWidth WRITE setMaxWidth NOTIFY maxWidthChanged)

public:
    // The width and height the layout takes for a proposal. `proposedWidth`
    // absent (or infinite) leaves the width open; `childHeightAt` answers
    // the child's height when it is given a width.
    static QSizeF sizeThatFits(std::optional<double> proposedWidth, double maxWidth,
                               double idealWidth, double childHeightAt);
    // Where the child goes in `bounds` (the layout's own size) when its
    // natural size is `childSize`: leading edge, vertical middle, no wider
    // than the bounds.
    static QRectF childRect(const QSizeF &bounds, const QSizeF &childSize);

    explicit MaxIntrinsicWidthLayout(QQuickItem *parent = nullptr);

    double maxWidth() const { return m_maxWidth; }
    void setMaxWidth(double maxWidth);

Q_SIGNALS:
    void maxWidthChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;
    void updatePolish() override;

private:
    QQuickItem *child() const;

    double m_maxWidth = std::numeric_limits<double>::infinity();
};

} // namespace vantor

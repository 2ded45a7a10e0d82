#include "chat/screen/MaxIntrinsicWidthLayout.h"

#include <algorithm>
#include <cmath>

namespace vantor {

QSizeF MaxIntrinsicWidthLayout::sizeThatFits(std::optional<double> proposedWidth, double maxWidth,
                                             double idealWidth, double childHeightAt)
{
    const double offered =
            proposedWidth && std::isfinite(*proposedWidth) ? *proposedWidth : maxWidth;
    const double width = std::max(0.0, std::min({offered, maxWidth, idealWidth}));
    return QSizeF(width, std::max(0.0, childHeightAt));
}

QRectF MaxIntrinsicWidthLayout::childRect(const QSizeF &bounds, const QSizeF &childSize)
{
    const double width = std::max(0.0, std::min(bounds.width(), childSize.width()));
    const double height = childSize.height();
    return QRectF(0, (bounds.height() - height) / 2, width, height);
}

MaxIntrinsicWidthLayout::MaxIntrinsicWidthLayout(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void MaxIntrinsicWidthLayout::setMaxWidth(double maxWidth)
{
    if (m_maxWidth == maxWidth)
        return;
    m_maxWidth = maxWidth;
    Q_EMIT maxWidthChanged();
    polish();
}

QQuickItem *MaxIntrinsicWidthLayout::child() const
{
    const QList<QQuickItem *> children = childItems();
    return children.isEmpty() ? nullptr : children.first();
}

void MaxIntrinsicWidthLayout::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemChildAddedChange) {
        QQuickItem *item = value.item;
        connect(item, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
        connect(item, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        value.item->disconnect(this);
        polish();
    }
    QQuickItem::itemChange(change, value);
}

void MaxIntrinsicWidthLayout::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void MaxIntrinsicWidthLayout::componentComplete()
{
    QQuickItem::componentComplete();
    polish();
}

void MaxIntrinsicWidthLayout::updatePolish()
{
    QQuickItem *item = child();
    if (!item) {
        setImplicitSize(0, 0);
        return;
    }
    // The child's own wish: its implicit width, and its implicit height at
    // the width it is given (a wrapping text grows taller as it narrows).
    // The width is rounded up to whole pixels: layouts place items on whole
    // pixels, and a text given a fraction of a pixel less than its width
    // elides although it fits.
    const double ideal = std::ceil(item->implicitWidth());
    const QSizeF wanted = sizeThatFits(std::nullopt, m_maxWidth, ideal, item->implicitHeight());
    setImplicitSize(wanted.width(), wanted.height());

    // A layout that was not given a size of its own has just taken the
    // implicit one.
    const QRectF rect = childRect(size(), QSizeF(ideal, item->implicitHeight()));
    item->setPosition(rect.topLeft());
    item->setSize(rect.size());
}

} // namespace vantor

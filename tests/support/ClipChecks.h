#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace vantor::test {

// The sides of `drawn` (in `item`'s coordinates) that an item above it cuts
// off by clipping, or the window's edge: "left", "top", "right", "bottom",
// each with what cuts it.
inline QStringList sidesCutOff(const QQuickItem *item, const QRectF &drawn)
{
    const QRectF inScene = item->mapRectToScene(drawn);
    QStringList cut;
    const auto compare = [&](const QRectF &bounds, const QString &by) {
        // Within a quarter of a pixel counts as inside: a line centred on
        // the edge of a field is drawn a half pixel each side.
        constexpr qreal slack = 0.25;
        if (inScene.left() < bounds.left() - slack)
            cut.append(u"left by "_qs + by);
        if (inScene.top() < bounds.top() - slack)
            cut.append(u"top by "_qs + by);
        if (inScene.right() > bounds.right() + slack)
            cut.append(u"right by "_qs + by);
        if (inScene.bottom() > bounds.bottom() + slack)
            cut.append(u"bottom by "_qs + by);
    };
    for (const QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        if (above->clip())
            compare(above->mapRectToScene(QRectF(0, 0, above->width(), above->height())),
                    QString::fromLatin1(above->metaObject()->className()) + u" "_qs
                            + above->objectName());
    }
    if (item->window())
        compare(QRectF(QPointF(), item->window()->size()), u"the window"_qs);
    return cut;
}

} // namespace vantor::test

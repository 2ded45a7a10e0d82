#include "design/controls/DropdownPlacement.h"

#include <algorithm>

namespace vantor::design {

namespace {

// Centred on the trigger's span [start, start + length], then moved back
// inside [margin, limit - margin]; a menu longer than that starts at the
// margin.
double centredWithin(double start, double length, double size, double limit)
{
    const double centred = start + (length - size) / 2;
    const double high = limit - DropdownPlacement::margin - size;
    return std::max(DropdownPlacement::margin, std::min(centred, high));
}

bool isVertical(DropdownPlacement::Edge edge)
{
    return edge == DropdownPlacement::Edge::top || edge == DropdownPlacement::Edge::bottom;
}

DropdownPlacement::Edge opposite(DropdownPlacement::Edge edge)
{
    using Edge = DropdownPlacement::Edge;
    switch (edge) {
    case Edge::top:
        return Edge::bottom;
    case Edge::bottom:
        return Edge::top;
    case Edge::leading:
        return Edge::trailing;
    case Edge::trailing:
        return Edge::leading;
    }
    return Edge::bottom;
}

} // namespace

DropdownPlacement DropdownPlacement::place(const QRectF &trigger, const QSizeF &menu,
                                           const QSizeF &window, Edge preferred)
{
    const auto roomOn = [&](Edge edge) {
        switch (edge) {
        case Edge::top:
            return trigger.top() - gap - margin;
        case Edge::bottom:
            return window.height() - margin - (trigger.bottom() + gap);
        case Edge::leading:
            return trigger.left() - gap - margin;
        case Edge::trailing:
            return window.width() - margin - (trigger.right() + gap);
        }
        return 0.0;
    };
    const double needed = isVertical(preferred) ? menu.height() : menu.width();

    DropdownPlacement placement;
    placement.edge = preferred;
    if (roomOn(preferred) < needed) {
        const Edge other = opposite(preferred);
        if (roomOn(other) >= needed || roomOn(other) > roomOn(preferred))
            placement.edge = other;
    }
    placement.room = std::max(0.0, roomOn(placement.edge));

    // The menu's size on the chosen side: cut to the room there.
    const double along = std::min(needed, placement.room);
    QPointF topLeft;
    switch (placement.edge) {
    case Edge::top:
        topLeft.setY(trigger.top() - gap - along);
        break;
    case Edge::bottom:
        topLeft.setY(trigger.bottom() + gap);
        break;
    case Edge::leading:
        topLeft.setX(trigger.left() - gap - along);
        break;
    case Edge::trailing:
        topLeft.setX(trigger.right() + gap);
        break;
    }
    if (isVertical(placement.edge))
        topLeft.setX(centredWithin(trigger.left(), trigger.width(), menu.width(), window.width()));
    else
        topLeft.setY(
                centredWithin(trigger.top(), trigger.height(), menu.height(), window.height()));
    placement.position = topLeft - trigger.topLeft();
    return placement;
}

QVariantMap DropdownPlacementQml::place(const QRectF &trigger, const QSizeF &menu,
                                        const QSizeF &window, int preferredEdge) const
{
    const auto edge = static_cast<DropdownPlacement::Edge>(std::clamp(preferredEdge, 0, 3));
    const DropdownPlacement placement = DropdownPlacement::place(trigger, menu, window, edge);
    return {{QStringLiteral("x"), placement.position.x()},
            {QStringLiteral("y"), placement.position.y()},
            {QStringLiteral("edge"), int(placement.edge)},
            {QStringLiteral("room"), placement.room}};
}

} // namespace vantor::design

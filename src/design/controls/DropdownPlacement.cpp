/*
 * Decides which side of a trigger a menu opens on and where its corner lies relative to that
 * trigger. The placement compares the free room on the preferred side with that on the opposite
 * one, fixes the coordinate along the opening axis, then takes the other coordinate from the
 * cross-axis centring. No state is kept between calls, and the QML class only converts arguments
 * and results.
 */
#include "design/controls/DropdownPlacement.h"

#include <algorithm>

namespace vantor::design {

namespace {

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

double DropdownPlacement::crossOffset(double start, double length, double size, double limit)
{
    const double centred = (length - size) / 2;
    if (limit <= 0)
        return centred;
    // With start 10, length 40, size 200 and limit 800, centring alone puts the menu at -70 and
    // the highest allowed start is 592, so it moves to 8 and the returned offset is -2.
    const double high = limit - margin - size;
    // The outer max lets the near margin win when the menu is longer than the window allows and
    // `high` falls below `margin`; std::clamp would be undefined for such crossed bounds.
    return std::max(margin, std::min(start + centred, high)) - start;
}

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
    // The opposite side lies on the same axis, so this measure stays valid after a flip.
    const double needed = isVertical(preferred) ? menu.height() : menu.width();

    DropdownPlacement placement;
    placement.edge = preferred;
    if (roomOn(preferred) < needed) {
        const Edge other = opposite(preferred);
        // The comparison is strict, so equal but insufficient room keeps the preferred side.
        if (roomOn(other) >= needed || roomOn(other) > roomOn(preferred))
            placement.edge = other;
    }
    // A trigger beyond the window's edge gives negative room, reported as zero.
    placement.room = std::max(0.0, roomOn(placement.edge));

    // The menu's size on the chosen side: cut to the room there.
    const double along = std::min(needed, placement.room);
    QPointF topLeft;
    switch (placement.edge) {
    case Edge::top:
        // The cut height is subtracted, so a shortened menu still ends `gap` above the trigger:
        // trigger top 200 and menu height 300 give room 188 and y 8, exactly the margin.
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
    // Only the coordinate along the opening axis is meaningful yet; the other is overwritten
    // below.
    placement.position = topLeft - trigger.topLeft();
    if (isVertical(placement.edge))
        placement.position.setX(
                crossOffset(trigger.left(), trigger.width(), menu.width(), window.width()));
    else
        placement.position.setY(
                crossOffset(trigger.top(), trigger.height(), menu.height(), window.height()));
    return placement;
}

double DropdownPlacementQml::crossOffset(double start, double length, double size,
                                         double limit) const
{
    return DropdownPlacement::crossOffset(start, length, size, limit);
}

QVariantMap DropdownPlacementQml::place(const QRectF &trigger, const QSizeF &menu,
                                        const QSizeF &window, int preferredEdge) const
{
    // Integers outside the enum are bounded before the cast: -1 becomes top, 7 becomes trailing.
    const auto edge = static_cast<DropdownPlacement::Edge>(std::clamp(preferredEdge, 0, 3));
    const DropdownPlacement placement = DropdownPlacement::place(trigger, menu, window, edge);
    return {{QStringLiteral("x"), placement.position.x()},
            {QStringLiteral("y"), placement.position.y()},
            {QStringLiteral("edge"), int(placement.edge)},
            {QStringLiteral("room"), placement.room}};
}

} // namespace vantor::design

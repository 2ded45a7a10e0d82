#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QRectF>
#include <QSizeF>
#include <QVariantMap>

namespace vantor::design {

// Where a dropdown's menu goes so that it is never cut by the window's
// edge: on the side of its trigger the dropdown asks for when it fits
// there, else on the opposite side when that fits, else on the side with
// more room, as tall (or wide) as that room allows. Along the other axis
// the menu is centred on the trigger and pushed back inside the window.
struct DropdownPlacement
{
    // The sides, in VdDropdown.Edge order.
    enum class Edge { top, leading, bottom, trailing };

    // Gap between the trigger and the menu.
    static constexpr double gap = 4;
    // Least distance between the menu and the window's edge.
    static constexpr double margin = 8;

    // The menu's top-left corner in the trigger's coordinates.
    QPointF position;
    // The side it opens on.
    Edge edge = Edge::bottom;
    // The room the menu has on that side, as a height for the top and bottom
    // sides and a width for the other two; never below zero.
    double room = 0;

    // `trigger` in window coordinates; `menu` the menu's natural size;
    // `window` the window's size.
    static DropdownPlacement place(const QRectF &trigger, const QSizeF &menu, const QSizeF &window,
                                   Edge preferred);
    // The menu's offset from its trigger across the side it opens on: centred
    // on the trigger's span [start, start + length], then moved back inside
    // [margin, limit - margin]; a menu longer than that starts at the
    // margin. Without a window (`limit` 0) just centred.
    static double crossOffset(double start, double length, double size, double limit);
};

// The placement for QML (VdDropdown).
class DropdownPlacementQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(VdDropdownPlacement)
    QML_SINGLETON

public:
    using QObject::QObject;
    // { "x", "y" (in the trigger's coordinates), "edge" (VdDropdown.Edge),
    // "room" }.
    Q_INVOKABLE QVariantMap place(const QRectF &trigger, const QSizeF &menu, const QSizeF &window,
                                  int preferredEdge) const;
    // DropdownPlacement::crossOffset, for a menu whose size settles after
    // it opened.
    Q_INVOKABLE double crossOffset(double start, double length, double size, double limit) const;
};

} // namespace vantor::design

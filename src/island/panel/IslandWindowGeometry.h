#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <variant>

namespace vantor::island {

// The island window's size and frame for each look: under a camera notch or
// floating as a pill, collapsed or expanded. Frames are in a space whose
// origin is at the bottom left (y grows upwards); `flipped` turns one into
// the window system's top-left space and back.
namespace IslandWindowGeometry {

struct Notch
{
    double notchWidth = 0;
    // The strip at the top of the screen that holds the notch.
    double bandHeight = 0;
    friend bool operator==(const Notch &, const Notch &) = default;
};
struct Floating
{
    friend bool operator==(const Floating &, const Floating &) = default;
};
using Mode = std::variant<Notch, Floating>;

struct Expanded
{
    double contentHeight = 0;
    friend bool operator==(const Expanded &, const Expanded &) = default;
};
struct Collapsed
{
    friend bool operator==(const Collapsed &, const Collapsed &) = default;
};
using Presentation = std::variant<Expanded, Collapsed>;

struct Constants
{
    double wingWidth = 40;
    double expandedTopGap = 6;
    double floatingWidth = 320;
    double floatingCollapsedHeight = 40;
    double panelWidth = 480;
    double maxExpandedHeight = 440;
    // Margins of the window around the panel, left out of its hit area.
    double expandedBottomSlack = 18;
    double expandedHorizontalSlack = 20;
    double collapsedBottomSlack = 24;
    friend bool operator==(const Constants &, const Constants &) = default;
};

QSizeF size(const Mode &mode, const Presentation &presentation, const Constants &constants = {});
// Centred on the screen frame and touching its top edge (bottom-left space).
QRectF frame(const Mode &mode, const Presentation &presentation, const Constants &constants,
             const QRectF &screenFrame);
// A window of `width` × `height` in the top-right corner of `rect`, `margin`
// from its top and right edges (bottom-left space).
QPointF topRightOrigin(const QRectF &rect, double width, double height, double margin);
// Between the bottom-left space and the top-left one, about a space whose
// top-left-space bottom edge is `spaceBottom` (the virtual desktop's).
QRectF flipped(const QRectF &rect, double spaceBottom);

} // namespace IslandWindowGeometry

// Which display shows the island. Displays are known by their stable
// 32-bit number; 0 means none was chosen.
namespace IslandDisplayResolver {

constexpr quint32 automaticDisplayID = 0;

// The preferred display while connected; else the built-in one while
// connected; else the main one; else the first connected; else none.
std::optional<quint32> resolve(quint32 preferred, const QList<quint32> &available,
                               std::optional<quint32> builtIn, std::optional<quint32> main);

} // namespace IslandDisplayResolver

} // namespace vantor::island

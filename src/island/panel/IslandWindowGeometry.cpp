/*
 * Pure calculations that place the island's window and choose its display. size() derives the
 * window's extent from mode and presentation, frame() puts that extent at the top centre of a
 * screen in bottom-left space, and flipped() converts the result for the window system. The
 * resolver is independent of them and works on display numbers alone.
 */
#include "island/panel/IslandWindowGeometry.h"

#include <algorithm>

namespace vantor::island {

namespace IslandWindowGeometry {

QSizeF size(const Mode &mode, const Presentation &presentation, const Constants &c)
{
    const double slack = c.expandedHorizontalSlack;
    const Notch *notch = std::get_if<Notch>(&mode);
    if (const auto *expanded = std::get_if<Expanded>(&presentation)) {
        const double content = expanded->contentHeight > 0 ? expanded->contentHeight : 0;
        // The cap applies to the content alone, so the window can exceed it: content 500 under a
        // band of 32 gives 440 + 18 + 32 + 6 = 496.
        double height = std::min(c.maxExpandedHeight, content) + c.expandedBottomSlack;
        if (notch)
            height += notch->bandHeight + c.expandedTopGap;
        return {c.panelWidth + 2 * slack, height};
    }
    // With the default constants, a notch of 200 by 32 gives 200 + 80 + 40 = 320 wide and 32 + 24
    // = 56 high.
    if (notch)
        return {notch->notchWidth + 2 * c.wingWidth + 2 * slack,
                notch->bandHeight + c.collapsedBottomSlack};
    return {c.floatingWidth + 2 * slack, c.floatingCollapsedHeight + c.collapsedBottomSlack};
}

QRectF frame(const Mode &mode, const Presentation &presentation, const Constants &constants,
             const QRectF &screenFrame)
{
    const QSizeF window = size(mode, presentation, constants);
    // QRectF's bottom() is the larger y, the top edge in this space.
    const double maxY = screenFrame.y() + screenFrame.height();
    // A 360 by 64 window on a 1920 by 1080 screen at the origin lands at x = 960 - 180 = 780, y =
    // 1080 - 64 = 1016.
    return {screenFrame.center().x() - window.width() / 2, maxY - window.height(), window.width(),
            window.height()};
}

QPointF topRightOrigin(const QRectF &rect, double width, double height, double margin)
{
    return {rect.x() + rect.width() - width - margin, rect.y() + rect.height() - height - margin};
}

QRectF flipped(const QRectF &rect, double spaceBottom)
{
    // The same formula works both ways: with spaceBottom 1080 and height 64, y 1016 becomes 0, and
    // 0 becomes 1016 again.
    return {rect.x(), spaceBottom - rect.y() - rect.height(), rect.width(), rect.height()};
}

} // namespace IslandWindowGeometry

namespace IslandDisplayResolver {

std::optional<quint32> resolve(quint32 preferred, const QList<quint32> &available,
                               std::optional<quint32> builtIn, std::optional<quint32> main)
{
    if (preferred != automaticDisplayID && available.contains(preferred))
        return preferred;
    if (builtIn && available.contains(*builtIn))
        return builtIn;
    // Unlike the two choices above, the main display is taken as given, without a lookup in the
    // available list.
    if (main)
        return main;
    if (!available.isEmpty())
        return available.first();
    return std::nullopt;
}

} // namespace IslandDisplayResolver

} // namespace vantor::island

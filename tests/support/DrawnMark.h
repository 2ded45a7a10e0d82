#pragma once

#include "design/theme/ColorTheme.h"

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <algorithm>
#include <climits>

namespace vantor::test {

// A small mark (an arrow, an icon) as the window draws it now: how far its
// strongest pixel stands out from `ground`, and how tall the rows are where
// it stands out at all (1.5:1), in the window's coordinates.
struct DrawnMark
{
    double contrast = 1;
    int height = 0;
};

inline DrawnMark drawnMark(QQuickWindow &window, const QQuickItem &item, const QColor &ground)
{
    const QImage shot = window.grabWindow();
    const qreal scale = shot.width() / qreal(window.width());
    const QRect area =
            item.mapRectToScene(QRectF(0, 0, item.width(), item.height())).toAlignedRect();
    const design::SrgbColor base {ground.redF(), ground.greenF(), ground.blueF()};
    DrawnMark mark;
    int top = INT_MAX;
    int bottom = INT_MIN;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = shot.pixelColor(QPoint(int(x * scale), int(y * scale)));
            const double ratio =
                    design::contrastRatio({pixel.redF(), pixel.greenF(), pixel.blueF()}, base);
            mark.contrast = std::max(mark.contrast, ratio);
            if (ratio >= 1.5) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    mark.height = bottom >= top ? bottom - top + 1 : 0;
    return mark;
}

// Whether a small control's glyph (a back arrow) reads as drawn now: 3:1 at
// its strongest and 10 pixels tall at least. `drawn` tells what it is.
inline bool glyphReads(QQuickWindow &window, const QQuickItem &item, const QColor &ground,
                       QString &drawn)
{
    const DrawnMark mark = drawnMark(window, item, ground);
    drawn = QStringLiteral("the glyph stands out by %1:1 and is %2 pixels tall")
                    .arg(mark.contrast)
                    .arg(mark.height);
    return mark.contrast >= 3 && mark.height >= 10;
}

} // namespace vantor::test

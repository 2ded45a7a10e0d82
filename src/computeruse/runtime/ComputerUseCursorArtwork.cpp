/*
 * Draws the pointer, its outline shadow and the two-pill status badge with QPainter, and computes
 * the curved path, timing and trail of a pointer move. Shapes are laid out with y pointing up, so
 * the drawing functions flip the painter first and flip it back around anything that is already an
 * upright image. The badge takes its pointer from the image function, which in turn runs the same
 * drawing routine as a direct paint. Nothing is kept between calls except constant colours, and
 * the two main drawing functions restore the painter's state before they return.
 */
#include "computeruse/runtime/ComputerUseCursorArtwork.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

QColor srgb(double r, double g, double b, double a)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

// Replaces the alpha rather than multiplying it: a stroke with alpha 0.78 passed with 0.65 ends at
// 0.65.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Read from the palette on each call, not cached, so monochrome artwork follows a palette change
// the next time it is drawn.
QColor labelColor()
{
    return QGuiApplication::palette().color(QPalette::WindowText);
}

// Maps the y-up layout of `rect` onto a y-down painter: y -> top + bottom - y.
void flipVertically(QPainter &painter, const QRectF &rect)
{
    painter.translate(0, rect.top() + rect.bottom());
    painter.scale(1, -1);
}

// A few box-blur passes over the alpha of a premultiplied image.
void blur(QImage &image, int radius)
{
    // The pixels are accessed as quint32 below, so the image must have a 32-bit format. All four
    // bytes get the same average, which keeps every colour channel at or below its alpha, as
    // premultiplied pixels require.
    if (radius <= 0)
        return;
    const int w = image.width();
    const int h = image.height();
    // Holds an unblurred copy of the current row or column, because results are written back in
    // place and would otherwise feed into their neighbours' sums. It is sized for the longer side
    // to serve both directions.
    QList<quint32> line(std::max(w, h));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            auto *row = reinterpret_cast<quint32 *>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[x] = row[x];
            for (int x = 0; x < w; ++x) {
                int sum[4] = {0, 0, 0, 0};
                int n = 0;
                // The window is cut off at the image edge and divided by the pixels really summed.
                // With radius 1, a row of 0, 90, 0 becomes 45, 30, 45.
                for (int k = std::max(0, x - radius); k <= std::min(w - 1, x + radius); ++k, ++n)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (line[k] >> (8 * c)) & 0xFF;
                quint32 out = 0;
                for (int c = 0; c < 4; ++c)
                    out |= quint32(sum[c] / n) << (8 * c);
                row[x] = out;
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[y] = reinterpret_cast<const quint32 *>(image.constScanLine(y))[x];
            for (int y = 0; y < h; ++y) {
                int sum[4] = {0, 0, 0, 0};
                int n = 0;
                for (int k = std::max(0, y - radius); k <= std::min(h - 1, y + radius); ++k, ++n)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (line[k] >> (8 * c)) & 0xFF;
                quint32 out = 0;
                for (int c = 0; c < 4; ++c)
                    out |= quint32(sum[c] / n) << (8 * c);
                reinterpret_cast<quint32 *>(image.scanLine(y))[x] = out;
            }
        }
    }
}

// The outline's shadow: the path filled in `color`, blurred by `radius`
// points, with no offset.
void drawShadow(QPainter &painter, const QPainterPath &path, const QColor &color, double radius)
{
    if (radius <= 0 || color.alpha() == 0)
        return;
    const QTransform device = painter.deviceTransform();
    // The layer is rendered at device resolution, but never below one pixel per point. The flip
    // makes the determinant negative, hence the absolute value before the root.
    const double scale = std::max(1.0, std::sqrt(std::abs(device.determinant())));
    const int pixels = int(std::ceil(radius * scale));
    // The margin leaves room for the blur to spread. Radius 1.5 at scale 2 gives a 6-pixel margin,
    // while three passes with a box radius of 1 reach only 3 pixels.
    const QRectF bounds =
            path.boundingRect().adjusted(-radius * 2, -radius * 2, radius * 2, radius * 2);
    QImage layer((bounds.size() * scale).toSize() + QSize(1, 1),
                 QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the blur touches the layer's pixels.
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.translate(-bounds.topLeft());
        p.fillPath(path, color);
    }
    blur(layer, std::max(1, pixels / 2));
    // Makes the layer measure its size in points again, so that drawing it at the top left of the
    // bounds puts the shadow exactly under the path.
    layer.setDevicePixelRatio(scale);
    painter.drawImage(bounds.topLeft(), layer);
}

} // namespace

void drawComputerUseOutlineShadow(QPainter &painter, const QPainterPath &path, const QColor &color,
                                  double radius)
{
    drawShadow(painter, path, color, radius);
}

// Changes the painter's transform without saving it; the caller brackets it with save() and
// restore(). Applying it twice with the same rectangle cancels out.
void flipComputerUseLayout(QPainter &painter, const QRectF &rect)
{
    flipVertically(painter, rect);
}

// ---- Motion

ComputerUseCursorMotion::ComputerUseCursorMotion(QPointF from, QPointF to, bool reduceMotion)
    : start(from)
    , end(to)
{
    const QPointF mid = (from + to) / 2;
    // With the control point on the midpoint the curve is a straight line, and the 0.1 duration is
    // short enough for trailSamples() to return nothing.
    if (reduceMotion) {
        control = mid;
        duration = 0.1;
        return;
    }
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double d = std::hypot(dx, dy);
    // The sideways bend is a tenth of the distance, held at 12 for moves under 120 and at 56 for
    // moves over 560.
    const double offset = std::clamp(0.1 * d, 12.0, 56.0);
    // Avoids a division by zero when both points coincide; the perpendicular is then zero too and
    // the control point stays on the midpoint.
    const double n = std::max(d, 1.0);
    // Pushes the control point at right angles to the move. From (0,0) to (300,400) the distance
    // is 500 and the offset 50, so it lands at (150,200) + (-40,30) = (110,230), and the duration
    // is about 0.38.
    control = mid + QPointF(-dy, dx) * (offset / n);
    duration = std::clamp(0.16 + d / 2250.0, 0.16, 0.42);
}

// A quadratic Bézier curve that passes the midpoint at half the control point's offset. Values
// outside 0 to 1 give the end points.
QPointF ComputerUseCursorMotion::pointAt(double t) const
{
    t = std::clamp(t, 0.0, 1.0);
    const double u = 1 - t;
    return u * u * start + 2 * u * t * control + t * t * end;
}

QList<ComputerUseCursorMotion::TrailSample> ComputerUseCursorMotion::trailSamples(double p) const
{
    QList<TrailSample> out;
    // Written as a negation so that a NaN progress also yields no trail.
    if (!(p > 0) || duration <= 0.12)
        return out;
    p = std::min(p, 1.0);
    static constexpr std::pair<double, double> kCopies[] = {
            {0.24, 0.12}, {0.16, 0.22}, {0.08, 0.34}};
    // Copies run from the farthest and faintest to the nearest and strongest, and those that would
    // lie before the start are left out. At p = 0.2 the lag of 0.24 is skipped, leaving samples at
    // 0.04 and 0.12.
    for (const auto &[lag, opacity] : kCopies) {
        const double t = p - lag;
        if (t > 0)
            out.append({t, pointAt(t), opacity});
    }
    return out;
}

// ---- Palette

const QList<QColor> &computerUseCursorGradientColors()
{
    static const QList<QColor> colors {srgb(1.0, 0.91, 0.94, 0.88), srgb(1.0, 0.68, 0.75, 0.84),
                                       srgb(0.96, 0.34, 0.48, 0.82)};
    return colors;
}

QColor computerUseCursorFillColor()
{
    return computerUseCursorGradientColors().at(1);
}

QColor computerUseCursorDeepColor()
{
    return computerUseCursorGradientColors().at(2);
}

QColor computerUseCursorStrokeColor()
{
    static const QColor color = srgb(1.0, 0.86, 0.89, 0.78);
    return color;
}

QColor computerUseCursorShadowColor()
{
    static const QColor color = srgb(1.0, 0.32, 0.45, 0.28);
    return color;
}

QColor computerUseAccentColor()
{
    static const QColor color = srgb(0.38, 0.31, 0.95, 1.0);
    return color;
}

QColor computerUseBadgePillColor()
{
    static const QColor color = srgb(0.22, 0.22, 0.22, 0.14);
    return color;
}

// ---- Outline and drawing

QPainterPath computerUseCursorPath(const QRectF &rect)
{
    const double insetX = std::max(1.0, 0.08 * rect.width());
    const double insetY = std::max(1.0, 0.06 * rect.height());
    const QRectF r = rect.adjusted(insetX, insetY, -insetX, -insetY);
    const auto P = [&r](double fx, double fy) {
        return QPointF(r.left() + fx * r.width(), r.top() + fy * r.height());
    };
    QPainterPath path;
    path.moveTo(P(0.14, 0.91));
    path.cubicTo(P(0.08, 0.94), P(0.06, 0.84), P(0.11, 0.76));
    path.lineTo(P(0.42, 0.17));
    path.cubicTo(P(0.47, 0.08), P(0.56, 0.10), P(0.59, 0.20));
    path.lineTo(P(0.67, 0.43));
    path.lineTo(P(0.87, 0.49));
    path.cubicTo(P(0.97, 0.52), P(0.96, 0.64), P(0.86, 0.68));
    path.lineTo(P(0.14, 0.91));
    path.closeSubpath();
    path.setFillRule(Qt::WindingFill);
    return path;
}

bool drawComputerUseCursor(QPainter *painter, const QRectF &rect, const QColor &shadow,
                           const QColor &fill, const QColor &stroke, bool monochrome,
                           double shadowRadius, double imageWidth)
{
    if (!painter || !painter->isActive())
        return false;
    const QPainterPath path = computerUseCursorPath(rect);
    // Depends on the image width alone, not on the rectangle: 24 gives 1.56, and 18 would give
    // 1.17 and is raised to 1.2.
    const double lineWidth = std::max(1.2, 0.065 * imageWidth);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    flipVertically(*painter, rect);

    painter->save();
    drawShadow(*painter, path, shadow, shadowRadius);
    painter->setBrush(fill);
    painter->setPen(
            QPen(withAlpha(stroke, 0.65), lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(path);
    painter->restore();

    if (!monochrome) {
        const QList<QColor> &colors = computerUseCursorGradientColors();
        // Light at the top left, deep at the bottom right (y-up corners).
        QLinearGradient gradient(QPointF(rect.left(), rect.bottom()),
                                 QPointF(rect.right(), rect.top()));
        gradient.setColorAt(0, colors.at(0));
        gradient.setColorAt(0.62, colors.at(1));
        gradient.setColorAt(1, colors.at(2));
        gradient.setSpread(QGradient::PadSpread);
        painter->save();
        // The clip confines the gradient, filled as a whole rectangle, to the outline; the
        // surrounding save and restore remove it again before the last stroke.
        painter->setClipPath(path);
        painter->fillRect(rect, gradient);
        painter->restore();
    }

    // The gradient has covered the inner half of the first stroke, so the outline is drawn once
    // more on top at its full alpha.
    painter->save();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(stroke, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(path);
    painter->restore();

    painter->restore();
    return true;
}

QImage computerUseCursorImage(bool monochrome, double width, double height, double shadowRadius,
                              double scale)
{
    const QSize pixels(std::max(1, int(std::ceil(width * scale))),
                       std::max(1, int(std::ceil(height * scale))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // Must be set before the painter is opened, so that drawing is in points: 18 by 18 at scale 2
    // is a 36 by 36 pixel image.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRectF bounds(0, 0, width, height);
    if (monochrome) {
        drawComputerUseCursor(&painter, bounds, withAlpha(Qt::black, 0.18),
                              withAlpha(labelColor(), 0.72), withAlpha(labelColor(), 0.88), true,
                              shadowRadius, width);
    } else {
        drawComputerUseCursor(&painter, bounds, computerUseCursorShadowColor(),
                              computerUseCursorFillColor(), computerUseCursorStrokeColor(), false,
                              shadowRadius, width);
    }
    return image;
}

// qtTrId() returns the id itself when no translation is loaded, so the id doubles as the English
// text.
QString computerUseStatusBadgeAccessibleText()
{
    //% "Computer"
    return qtTrId("Computer");
}

// The pills have fixed sizes and together take 96 by 20 points, starting one point in from the
// rectangle's edge; its width is not consulted. The flip puts them at the bottom of a taller
// rectangle: at height 30 they cover y 9 to 29. Returns false, with nothing drawn, without an
// active painter.
bool drawComputerUseStatusBadge(QPainter *painter, bool dimmed, const QImage &appImage,
                                const QRectF &rect)
{
    if (!painter || !painter->isActive())
        return false;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(dimmed ? 0.55 : 1.0);
    // The rectangle is laid out in y-up points like the pointer; drawn
    // flipped onto the y-down painter.
    flipVertically(*painter, rect);

    const QRectF left(rect.left(), rect.top() + 1, 44, 20);
    QLinearGradient gradient(left.topLeft(), left.topRight());
    gradient.setColorAt(0, srgb(0.45, 0.36, 1.0, 1.0));
    gradient.setColorAt(1, computerUseAccentColor());
    painter->setBrush(gradient);
    painter->setPen(QPen(withAlpha(Qt::white, 0.18), 0.75));
    painter->drawRoundedRect(left, 10, 10);

    // The computer symbol: the theme's display icon where the desktop has one.
    const QIcon symbol = QIcon::fromTheme(QStringLiteral("video-display-symbolic"),
                                          QIcon::fromTheme(QStringLiteral("computer-symbolic")));
    // Without an icon in the theme the left pill simply stays empty.
    if (!symbol.isNull()) {
        const QRectF box(left.center().x() - 11, left.center().y() - 8, 22, 16);
        const QPixmap pixmap = symbol.pixmap(
                QSize(14, 14), painter->device() ? painter->device()->devicePixelRatioF() : 1.0);
        QImage white = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            QPainter tint(&white);
            // SourceIn keeps the icon's alpha and replaces its colour, which turns any icon into a
            // white silhouette.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(white.rect(), Qt::white);
        }
        painter->save();
        // Images are drawn upright: undo the flip inside the symbol's box.
        flipVertically(*painter, box);
        const QSizeF size(14, 14);
        painter->drawImage(QRectF(box.center() - QPointF(7, 7), size), white);
        painter->restore();
    }

    const QRectF right(rect.left() + 48, rect.top() + 1, 48, 20);
    painter->setBrush(computerUseBadgePillColor());
    painter->setPen(QPen(withAlpha(Qt::white, 0.10), 0.75));
    painter->drawRoundedRect(right, 10, 10);

    const QRectF appBox(right.left() + 4, right.top() + 1, 18, 18);
    // The image is stretched to the 18-point square whatever its proportions. A null image leaves
    // the slot empty and the pointer beside it does not move.
    if (!appImage.isNull()) {
        painter->save();
        flipVertically(*painter, appBox);
        painter->drawImage(appBox, appImage);
        painter->restore();
    }
    const QRectF cursorBox(right.left() + 26, right.top() + 1, 18, 18);
    painter->save();
    // The pointer image was already flipped upright when it was rendered, so the badge's own flip
    // has to be cancelled here.
    flipVertically(*painter, cursorBox);
    painter->drawImage(cursorBox, computerUseCursorImage(true, 18, 18, 1.5, 2.0));
    painter->restore();

    painter->restore();
    return true;
}

} // namespace vantor

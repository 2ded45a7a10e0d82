#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

class QPainter;

// The agent's pointer: how it glides from one point to the next, and how it
// is drawn. The outline is laid out in a y-up space (the tip at the top left
// of the rectangle when y grows upward); the drawing functions flip it for
// Qt's y-down painters, so the pointer looks the same either way.

namespace vantor {

// One glide along a quadratic Bezier curve from `start` to `end`.
struct ComputerUseCursorMotion
{
    struct TrailSample
    {
        double progress = 0;
        QPointF point;
        double opacity = 0;
        bool operator==(const TrailSample &) const = default;
    };

    QPointF start;
    QPointF control;
    QPointF end;
    double duration = 0; // seconds

    // A straight 0.1 s glide with reduce motion; otherwise the path bows a
    // little to the left of the travel direction (in a y-up space) and lasts
    // 0.16 to 0.42 s by its length.
    ComputerUseCursorMotion(QPointF from, QPointF to, bool reduceMotion);

    // B(t), t clamped to [0, 1].
    QPointF pointAt(double t) const;
    // Up to three fading copies behind the pointer at `progress`, oldest
    // first; none for short (reduced) glides.
    QList<TrailSample> trailSamples(double progress) const;

    bool operator==(const ComputerUseCursorMotion &) const = default;
};

// The palette, shared by every drawing of the agent's pointer.
const QList<QColor> &computerUseCursorGradientColors();
QColor computerUseCursorFillColor();
QColor computerUseCursorDeepColor();
QColor computerUseCursorStrokeColor();
QColor computerUseCursorShadowColor();
QColor computerUseAccentColor();
QColor computerUseBadgePillColor();

// The pointer's outline fitted into `rect`, in the rectangle's y-up layout.
QPainterPath computerUseCursorPath(const QRectF &rect);

// Draws the pointer into `rect` of `painter`: a blurred shadow, the fill and
// a faint stroke, the gradient (unless monochrome) and the stroke. False, and
// nothing drawn, without a painter that is active.
bool drawComputerUseCursor(QPainter *painter, const QRectF &rect, const QColor &shadow,
                           const QColor &fill, const QColor &stroke, bool monochrome,
                           double shadowRadius, double imageWidth);

// A soft shadow of `path` (its fill in `color` blurred by about `radius`
// points, no offset), drawn with `painter`'s transform.
void drawComputerUseOutlineShadow(QPainter &painter, const QPainterPath &path, const QColor &color,
                                  double radius);
// Maps a rectangle's y-up layout onto a y-down painter (y -> top + bottom - y).
void flipComputerUseLayout(QPainter &painter, const QRectF &rect);

// A `width` x `height` point image of the pointer (device pixel ratio
// `scale`), monochrome in the label colour or in the pointer's colours.
QImage computerUseCursorImage(bool monochrome, double width, double height, double shadowRadius,
                              double scale = 1.0);

// The computer-use badge (96 x 22 points for the status item): the accent
// pill with the computer symbol, and a pill with the operated application's
// icon and a small pointer; everything at 0.55 opacity when `dimmed`.
bool drawComputerUseStatusBadge(QPainter *painter, bool dimmed, const QImage &appImage,
                                const QRectF &rect);
// The symbol's accessible description: "Computer".
QString computerUseStatusBadgeAccessibleText();

} // namespace vantor

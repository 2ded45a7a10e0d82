/*
 * Scales a fixed two-part outline into an item's rectangle and paints it with a gradient, over an
 * optional glow. The outline and the colours are function-local statics, built on first use and
 * shared by all items. The glow setters bound and store their value, signal the change and request
 * a repaint, and painting reads the stored values afresh.
 */
#include "design/controls/HeartMark.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantor::design {

namespace {

QColor rgb(double r, double g, double b, double a = 1.0)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

// The outermost control points span x 58.7386 to 131.424 and y 52.7279 to 147.251, which is
// exactly the reference box in the header. Moving one of them means adjusting those constants too,
// or scaling and centring will be off.
QPainterPath buildBasePath()
{
    QPainterPath p;
    p.moveTo(67.7841, 83.611);
    p.cubicTo(58.7386, 92.6564, 58.7386, 107.322, 67.7841, 116.368);
    p.lineTo(76.9321, 125.516);
    p.cubicTo(80.9523, 129.536, 87.4702, 129.536, 91.4905, 125.516);
    p.cubicTo(95.5108, 121.495, 95.5107, 114.977, 91.4905, 110.957);
    p.lineTo(91.4415, 110.908);
    p.cubicTo(85.4113, 104.878, 85.4111, 95.1008, 91.4415, 89.0704);
    p.cubicTo(97.472, 83.04, 107.249, 83.0401, 113.279, 89.0704);
    p.lineTo(118.739, 94.5298);
    p.cubicTo(119.744, 95.5349, 121.373, 95.5349, 122.378, 94.5298);
    p.cubicTo(131.424, 85.4844, 131.424, 70.8188, 122.378, 61.7733);
    p.cubicTo(113.333, 52.7279, 98.6672, 52.7279, 89.6217, 61.7733);
    p.lineTo(67.7841, 83.611);
    p.closeSubpath();

    p.moveTo(95.0812, 92.71);
    p.cubicTo(91.0609, 96.7303, 91.061, 103.248, 95.0812, 107.268);
    p.lineTo(95.1301, 107.317);
    p.cubicTo(101.16, 113.348, 101.161, 123.125, 95.1301, 129.155);
    p.cubicTo(93.9568, 130.328, 92.6417, 131.274, 91.2398, 131.99);
    p.cubicTo(89.0254, 133.122, 87.8631, 136.447, 89.6217, 138.205);
    p.cubicTo(98.6672, 147.251, 113.333, 147.251, 122.378, 138.205);
    p.cubicTo(131.424, 129.16, 131.424, 114.494, 122.378, 105.449);
    p.lineTo(109.64, 92.71);
    p.cubicTo(105.619, 88.6898, 99.1014, 88.6898, 95.0812, 92.71);
    p.closeSubpath();
    return p;
}

} // namespace

QColor HeartMarkShape::brandGlow()
{
    static const QColor c = rgb(1.0, 0.18, 0.36);
    return c;
}

QColor HeartMarkShape::brandContainerTint()
{
    static const QColor c = rgb(1.0, 0.19, 0.36, 0.08);
    return c;
}

QGradientStops HeartMarkShape::brandGradientStops()
{
    static const QGradientStops stops = {
            {0.0, rgb(1.0, 0.42, 0.29)}, {0.5, rgb(1.0, 0.19, 0.36)}, {1.0, rgb(1.0, 0.09, 0.53)}};
    return stops;
}

const QPainterPath &HeartMarkShape::basePath()
{
    static const QPainterPath path = buildBasePath();
    return path;
}

// A 100 by 100 rectangle allows scales of about 1.376 and 1.058; the smaller one times 0.82 gives
// about 0.868, making the reference box 82 high. A rectangle with a negative side yields 0, not a
// mirrored shape.
double HeartMarkShape::fitScale(const QRectF &rect)
{
    const double s = std::min(rect.width() / referenceWidth, rect.height() / referenceHeight);
    return std::max(s, 0.0) * 0.82;
}

QPainterPath HeartMarkShape::path(const QRectF &rect)
{
    const double s = fitScale(rect);
    // The translation carries the scaled centre of the reference box to the centre of `rect`. The
    // box does not start at the origin, so its scaled offset is subtracted as well.
    const double tx = rect.center().x() - s * referenceWidth * 0.5 - s * referenceX;
    const double ty = rect.center().y() - s * referenceHeight * 0.5 - s * referenceY;
    return QTransform(s, 0, 0, s, tx, ty).map(basePath());
}

CoreHeartMark::CoreHeartMark(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CoreHeartMark::setGlowRadius(double radius)
{
    radius = std::max(0.0, radius);
    // qFuzzyCompare works relative to the operands' size and is unsuitable when one is 0, which is
    // the default here, so both are shifted by 1.
    if (qFuzzyCompare(radius + 1, m_glowRadius + 1))
        return;
    m_glowRadius = radius;
    Q_EMIT glowChanged();
    update();
}

void CoreHeartMark::setGlowOpacity(double opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (qFuzzyCompare(opacity + 1, m_glowOpacity + 1))
        return;
    m_glowOpacity = opacity;
    Q_EMIT glowChanged();
    update();
}

void CoreHeartMark::paint(QPainter *painter)
{
    const QRectF bounds(0, 0, width(), height());
    const QPainterPath shape = HeartMarkShape::path(bounds);
    painter->setRenderHint(QPainter::Antialiasing);
    // The glow: strokes of the outline, widest first, each faint, so that
    // together they fade out `glowRadius` beyond the edge.
    if (m_glowRadius > 0 && m_glowOpacity > 0) {
        constexpr int layers = 4;
        QColor glow = HeartMarkShape::brandGlow();
        // Near the edge all four strokes overlap, so each gets the alpha whose stack adds up to
        // the wanted opacity: for 0.5 that is about 0.159, since 1 - 0.841^4 is 0.5.
        glow.setAlphaF(1 - std::pow(1 - m_glowOpacity, 1.0 / layers));
        for (int i = layers; i >= 1; --i) {
            // A stroke is centred on the outline, so only half its width lies outside. Radius 8
            // gives widths 16, 12, 8 and 4, reaching 8, 6, 4 and 2 beyond the edge.
            QPen pen(glow, 2 * m_glowRadius * i / layers);
            pen.setJoinStyle(Qt::RoundJoin);
            painter->strokePath(shape, pen);
        }
    }
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomRight());
    gradient.setStops(HeartMarkShape::brandGradientStops());
    // Filling comes last so that the opaque gradient covers the inner halves of the glow strokes.
    painter->fillPath(shape, gradient);
}

} // namespace vantor::design

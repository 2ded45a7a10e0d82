/*
 * Paints the highlight's arrow and its trail streak from the outline, colours and shadow drawing
 * of the cursor artwork. The setters ignore an equal value; otherwise they store it, emit the
 * change signal for bindings and schedule a repaint.
 */
#include "computeruse/runtime/PointerHighlightItems.h"

#include "computeruse/runtime/ComputerUseCursorArtwork.h"

#include <QPainter>

namespace vantor {

namespace {

// Replaces the alpha instead of multiplying it. The colour is taken by value, so a member passed
// in keeps its own opacity.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

ComputerUseCursorMarker::ComputerUseCursorMarker(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_fill(computerUseCursorFillColor())
    // Every highlight sets its own stroke before the panel is first drawn.
    , m_stroke(computerUseCursorStrokeColor())
    , m_shadow(computerUseCursorShadowColor())
{
    setAntialiasing(true);
}

void ComputerUseCursorMarker::paint(QPainter *painter)
{
    const QRectF bounds(0, 0, width(), height());
    // An item of 60 by 50 leaves an area of 22 by 20 for the arrow.
    const QRectF area = bounds.adjusted(19, 15, -19, -15);
    const QPainterPath path = computerUseCursorPath(area);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Comes before the shadow and the outline so that it applies to both; restore() puts the
    // painter back afterwards.
    flipComputerUseLayout(*painter, bounds);
    // Scales the shadow's own opacity: a colour at 0.8 is drawn at 0.44. It is drawn first so that
    // the arrow lies on top.
    drawComputerUseOutlineShadow(*painter, path, withAlpha(m_shadow, m_shadow.alphaF() * 0.55), 8);
    painter->setBrush(m_fill);
    // The pen is centred on the outline, so half of its width falls outside the path.
    painter->setPen(QPen(m_stroke, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(path);
    painter->restore();
}

void ComputerUseCursorMarker::setFillColor(const QColor &color)
{
    if (m_fill == color)
        return;
    m_fill = color;
    Q_EMIT appearanceChanged();
    update();
}

void ComputerUseCursorMarker::setStrokeColor(const QColor &color)
{
    if (m_stroke == color)
        return;
    m_stroke = color;
    Q_EMIT appearanceChanged();
    update();
}

void ComputerUseCursorMarker::setShadowColor(const QColor &color)
{
    if (m_shadow == color)
        return;
    m_shadow = color;
    Q_EMIT appearanceChanged();
    update();
}

// Reads the artwork and not m_fill, so the answer stays the same after setFillColor().
QColor ComputerUseCursorMarker::cursorFillColor() const
{
    return computerUseCursorFillColor();
}

QColor ComputerUseCursorMarker::cursorDeepColor() const
{
    return computerUseCursorDeepColor();
}

QColor ComputerUseCursorMarker::cursorStrokeColor() const
{
    return computerUseCursorStrokeColor();
}

QColor ComputerUseCursorMarker::accentShadowColor() const
{
    return computerUseCursorShadowColor();
}

ComputerUseTrailStreak::ComputerUseTrailStreak(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ComputerUseTrailStreak::paint(QPainter *painter)
{
    // Equal ends, as in a new item where both are (0, 0), mean there is no streak, so the glow is
    // left out too.
    if (m_from == m_to)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath line(m_from);
    line.lineTo(m_to);
    const QColor accent = computerUseCursorShadowColor();
    // The glow: the streak widened and blurred at the shadow's opacity.
    QPainterPathStroker glow;
    // An open line encloses no area, so the stroker first makes a closed shape from it, as wide as
    // the pen used below.
    glow.setWidth(4);
    glow.setCapStyle(Qt::RoundCap);
    drawComputerUseOutlineShadow(*painter, glow.createStroke(line), withAlpha(accent, 0.45), 5);
    painter->setPen(QPen(withAlpha(accent, 0.32), 4, Qt::SolidLine, Qt::RoundCap));
    painter->drawPath(line);
}

// update() only schedules painting, so setting both ends in a row does not paint the state in
// between.
void ComputerUseTrailStreak::setFrom(QPointF point)
{
    if (m_from == point)
        return;
    m_from = point;
    Q_EMIT geometryOfStreakChanged();
    update();
}

void ComputerUseTrailStreak::setTo(QPointF point)
{
    if (m_to == point)
        return;
    m_to = point;
    Q_EMIT geometryOfStreakChanged();
    update();
}

} // namespace vantor

#pragma once

#include <QColor>
#include <QGradientStops>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickPaintedItem>

namespace vantor::design {

// The application's mark as a vector shape that fits itself into any
// rectangle, and the brand colours declared beside it.
class HeartMarkShape
{
public:
    HeartMarkShape() = delete;

    // The mark's reference box in its own design coordinates.
    static constexpr double referenceX = 58.7386;
    static constexpr double referenceY = 52.7279;
    static constexpr double referenceWidth = 72.6854;
    static constexpr double referenceHeight = 94.5231;

    static QColor brandGlow();
    static QColor brandContainerTint();
    static QGradientStops brandGradientStops();

    // The mark in design coordinates (built once).
    static const QPainterPath &basePath();
    // The scale at which the mark fills 82 % of the limiting side of `rect`.
    static double fitScale(const QRectF &rect);
    // The mark scaled by fitScale with its reference box centred in `rect`.
    static QPainterPath path(const QRectF &rect);
};

// The mark filled with the brand gradient, top-left to bottom-right, with an
// optional glow of the brand's glow colour around it (`glowRadius` points
// wide at `glowOpacity`; none by default).
class CoreHeartMark : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor brandGlow READ brandGlow CONSTANT)
    Q_PROPERTY(QColor brandContainerTint READ brandContainerTint CONSTANT)
    Q_PROPERTY(double glowRadius READ glowRadius WRITE setGlowRadius NOTIFY glowChanged)
    Q_PROPERTY(double glowOpacity READ glowOpacity WRITE setGlowOpacity NOTIFY glowChanged)

public:
    explicit CoreHeartMark(QQuickItem *parent = nullptr);
    QColor brandGlow() const { return HeartMarkShape::brandGlow(); }
    QColor brandContainerTint() const { return HeartMarkShape::brandContainerTint(); }
    double glowRadius() const { return m_glowRadius; }
    void setGlowRadius(double radius);
    double glowOpacity() const { return m_glowOpacity; }
    void setGlowOpacity(double opacity);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void glowChanged();

private:
    double m_glowRadius = 0;
    double m_glowOpacity = 0;
};

} // namespace vantor::design

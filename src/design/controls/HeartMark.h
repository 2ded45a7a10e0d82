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

// The mark filled with the brand gradient, top-left to bottom-right.
class CoreHeartMark : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor brandGlow READ brandGlow CONSTANT)
    Q_PROPERTY(QColor brandContainerTint READ brandContainerTint CONSTANT)

public:
    explicit CoreHeartMark(QQuickItem *parent = nullptr);
    QColor brandGlow() const { return HeartMarkShape::brandGlow(); }
    QColor brandContainerTint() const { return HeartMarkShape::brandContainerTint(); }
    void paint(QPainter *painter) override;
};

} // namespace vantor::design

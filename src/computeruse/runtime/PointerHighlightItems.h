#pragma once

#include <QColor>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// The highlight's arrow: the agent pointer's outline in the item's centre
// (19 points in from the sides, 15 from top and bottom), filled, stroked and
// with a soft shadow. The pulse scales and fades the item itself.
class ComputerUseCursorMarker : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY appearanceChanged)
    // The pointer colours of the artwork, for the view's reset.
    Q_PROPERTY(QColor cursorFillColor READ cursorFillColor CONSTANT)
    Q_PROPERTY(QColor cursorDeepColor READ cursorDeepColor CONSTANT)
    Q_PROPERTY(QColor cursorStrokeColor READ cursorStrokeColor CONSTANT)
    Q_PROPERTY(QColor accentShadowColor READ accentShadowColor CONSTANT)

public:
    explicit ComputerUseCursorMarker(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    QColor fillColor() const { return m_fill; }
    QColor strokeColor() const { return m_stroke; }
    QColor shadowColor() const { return m_shadow; }
    void setFillColor(const QColor &color);
    void setStrokeColor(const QColor &color);
    void setShadowColor(const QColor &color);
    QColor cursorFillColor() const;
    QColor cursorDeepColor() const;
    QColor cursorStrokeColor() const;
    QColor accentShadowColor() const;

Q_SIGNALS:
    void appearanceChanged();

private:
    QColor m_fill;
    QColor m_stroke;
    QColor m_shadow;
};

// The glide's trail: one straight 4-point streak with round caps in the
// accent colour, glowing softly.
class ComputerUseTrailStreak : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QPointF from READ from WRITE setFrom NOTIFY geometryOfStreakChanged)
    Q_PROPERTY(QPointF to READ to WRITE setTo NOTIFY geometryOfStreakChanged)

public:
    explicit ComputerUseTrailStreak(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    QPointF from() const { return m_from; }
    QPointF to() const { return m_to; }
    void setFrom(QPointF point);
    void setTo(QPointF point);

Q_SIGNALS:
    void geometryOfStreakChanged();

private:
    QPointF m_from;
    QPointF m_to;
};

} // namespace vantor

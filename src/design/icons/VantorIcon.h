#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <QStringList>

class QPainter;

namespace vantor::design {

// Standard icon sizes and the stroke rule of the line icons.
namespace VantorIconMetrics {
constexpr double compact = 14;
constexpr double control = 16;
constexpr double standard = 20;
constexpr double prominent = 24;
constexpr double strokeWidth = 1.8;
constexpr double minimumStrokeWidth = 1.0;
constexpr double maximumStrokeWidth = 2.4;

// The default stroke width for an icon `size` points wide: 1.8 at the icon
// set's 24-point grid, proportional elsewhere, kept within 1.0 ... 2.4.
double opticalStrokeWidth(double size);
} // namespace VantorIconMetrics

// The name table: every icon name views use, mapped to one SVG file of the
// line icon set compiled into the resources.
class IconRegistry
{
public:
    // Resource path of the icon's SVG, or an empty text for an unknown name.
    static QString resourcePath(const QString &name);
    static bool contains(const QString &name) { return !resourcePath(name).isEmpty(); }
    // Every name of the table, in table order.
    static QStringList names();
    // The icon's SVG with every stroke width set to `strokeWidth` points for an
    // icon drawn `size` points wide (the file's 24-unit grid is scaled to
    // `size`, so the width is given in grid units), and "currentColor"
    // replaced by `color`; `filled` also fills the closed shapes in `color`
    // (a solid mark from a line icon). Empty for an unknown name.
    static QByteArray styledSvg(const QString &name, double size, double strokeWidth,
                                const QColor &color, bool filled = false);
    // Draws the icon into the square at `origin` with side `size`.
    static void paint(QPainter &painter, const QString &name, const QPointF &origin, double size,
                      double strokeWidth, const QColor &color, bool filled = false);
};

// One line icon of the icon set at a size, with a stroke width that follows
// the size unless set, in `color` or, without one, the primary text colour.
class VantorIcon : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY sizeChanged)
    // The optical width for `size` until set; an explicit value is used as is.
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth RESET resetStrokeWidth
                       NOTIFY strokeWidthChanged)
    // An invalid colour (the default) draws in the theme's primary text colour.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // True when `name` is in the name table.
    Q_PROPERTY(bool valid READ isValid NOTIFY nameChanged)
    // Fills the icon's closed shapes as well as stroking them.
    Q_PROPERTY(bool filled READ isFilled WRITE setFilled NOTIFY filledChanged)

public:
    explicit VantorIcon(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    double size() const { return m_size; }
    void setSize(double size);
    double strokeWidth() const;
    void setStrokeWidth(double width);
    void resetStrokeWidth();
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool isValid() const { return IconRegistry::contains(m_name); }
    bool isFilled() const { return m_filled; }
    void setFilled(bool filled);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void nameChanged();
    void sizeChanged();
    void strokeWidthChanged();
    void colorChanged();
    void filledChanged();

private:
    QString m_name;
    double m_size = VantorIconMetrics::control;
    std::optional<double> m_strokeWidth;
    QColor m_color;
    bool m_filled = false;
};

// The icon metrics for QML.
class IconMetricsQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(VantorIconMetrics)
    QML_SINGLETON
    Q_PROPERTY(double compact READ compact CONSTANT)
    Q_PROPERTY(double control READ control CONSTANT)
    Q_PROPERTY(double standard READ standard CONSTANT)
    Q_PROPERTY(double prominent READ prominent CONSTANT)
    Q_PROPERTY(double strokeWidth READ strokeWidth CONSTANT)

public:
    using QObject::QObject;
    double compact() const { return VantorIconMetrics::compact; }
    double control() const { return VantorIconMetrics::control; }
    double standard() const { return VantorIconMetrics::standard; }
    double prominent() const { return VantorIconMetrics::prominent; }
    double strokeWidth() const { return VantorIconMetrics::strokeWidth; }
    Q_INVOKABLE double opticalStrokeWidth(double size) const
    {
        return VantorIconMetrics::opticalStrokeWidth(size);
    }
    Q_INVOKABLE bool contains(const QString &name) const { return IconRegistry::contains(name); }
    Q_INVOKABLE QStringList names() const { return IconRegistry::names(); }
};

} // namespace vantor::design

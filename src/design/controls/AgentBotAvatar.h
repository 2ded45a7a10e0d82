#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QQmlEngine>
#include <QQuickPaintedItem>

#include <optional>

namespace vantor::design {

// What an agent bot avatar is drawn from.
struct AgentBotAvatarLook
{
    double size = 42;
    // Absent: a circle; present: a rounded square with this corner radius.
    std::optional<double> cornerRadius;
    QColor iconColor;
    QColor containerColor;
    // Its first character is the badge letter.
    QString monogram;
    bool showsContainer = true;
};

// The default picture of an agent without an image of its own: the robot
// line icon on a pale container, with an optional monogram badge at the
// lower right. Drawn from shapes only, so it scales and exports to PNG.
class AgentBotAvatarPainter
{
public:
    AgentBotAvatarPainter() = delete;

    static constexpr double monogramMinSize = 24;
    static constexpr double glyphScaleWithContainer = 0.52;
    static constexpr double glyphScaleWithoutContainer = 0.78;

    static bool showsMonogram(double size, const QString &monogram);
    static double glyphSize(const AgentBotAvatarLook &look);
    static double ringLineWidth(double size);
    // Whether the badge casts its faint shadow (from size 32 on).
    static bool badgeCastsShadow(double size) { return size >= 32; }

    // The avatar at `scale` pixels per point, transparent outside its shape.
    static QImage render(const AgentBotAvatarLook &look, double scale);
    // PNG bytes of the avatar (with its container) at three pixels per point,
    // or nothing when it cannot be drawn.
    static std::optional<QByteArray> pngData(double size, std::optional<double> cornerRadius,
                                             const QColor &iconColor, const QColor &containerColor,
                                             const QString &monogram);
};

// The avatar as a view. A negative `cornerRadius` (the default) makes a circle.
class AgentBotAvatar : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY changed)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)
    Q_PROPERTY(QColor iconColor READ iconColor WRITE setIconColor NOTIFY changed)
    Q_PROPERTY(QColor containerColor READ containerColor WRITE setContainerColor NOTIFY changed)
    Q_PROPERTY(QString monogram READ monogram WRITE setMonogram NOTIFY changed)
    Q_PROPERTY(bool showsContainer READ showsContainer WRITE setShowsContainer NOTIFY changed)
    Q_PROPERTY(bool showsMonogram READ showsMonogram NOTIFY changed)

public:
    explicit AgentBotAvatar(QQuickItem *parent = nullptr);

    double size() const { return m_look.size; }
    void setSize(double size);
    double cornerRadius() const { return m_look.cornerRadius.value_or(-1); }
    void setCornerRadius(double radius);
    QColor iconColor() const { return m_look.iconColor; }
    void setIconColor(const QColor &color);
    QColor containerColor() const { return m_look.containerColor; }
    void setContainerColor(const QColor &color);
    QString monogram() const { return m_look.monogram; }
    void setMonogram(const QString &monogram);
    bool showsContainer() const { return m_look.showsContainer; }
    void setShowsContainer(bool shows);
    bool showsMonogram() const
    {
        return AgentBotAvatarPainter::showsMonogram(m_look.size, m_look.monogram);
    }

    // PNG bytes at three pixels per point; empty when it cannot be drawn.
    Q_INVOKABLE QByteArray pngData(double size, double cornerRadius, const QColor &iconColor,
                                   const QColor &containerColor, const QString &monogram) const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    void touch();
    AgentBotAvatarLook m_look;
};

} // namespace vantor::design

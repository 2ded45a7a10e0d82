/*
 * Draws a bot glyph, with an optional container behind it and a small monogram badge, into an
 * image that serves both the screen and PNG export. The painter half works from a plain look value
 * and a scale; the item half holds such a look, and its setters change one field, then refresh the
 * size, the picture and the bindings together. Drawing goes from back to front: container, glyph,
 * badge. Sizes are in logical units throughout, and the scale alone decides how many pixels they
 * become.
 */
#include "design/controls/AgentBotAvatar.h"

#include "design/controls/AgentAvatarPalette.h"
#include "design/controls/HeartMark.h"
#include "design/icons/VantorIcon.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>

namespace vantor::design {

namespace {

// No radius means a circle, which differs from a radius of 0, a square with sharp corners.
QPainterPath containerShape(double size, std::optional<double> cornerRadius)
{
    QPainterPath shape;
    const QRectF box(0, 0, size, size);
    if (cornerRadius)
        shape.addRoundedRect(box, *cornerRadius, *cornerRadius);
    else
        shape.addEllipse(box);
    return shape;
}

void paintBadge(QPainter &painter, const AgentBotAvatarLook &look)
{
    const double size = look.size;
    const double side = 0.3 * size;
    // The badge sits towards the lower right. At size 100 it is 30 across and centred on (72, 72),
    // so it spans 57 to 87 both ways.
    const QPointF centre(size / 2 + 0.22 * size, size / 2 + 0.22 * size);
    const QRectF circle(centre.x() - side / 2, centre.y() - side / 2, side, side);

    painter.setPen(Qt::NoPen);
    // The shadow goes first, so that the nearly opaque disc covers its middle and mainly the rim
    // is seen.
    if (AgentBotAvatarPainter::badgeCastsShadow(size)) {
        // Black at 12 %, blurred by 1 point, half a point down: a few widening
        // rings of falling opacity stand in for the blur.
        for (int i = 0; i < 3; ++i) {
            // The rings reach 0.35, 0.7 and 1.05 beyond the disc. Where all three overlap, their 4
            // % each add up to nearly 12 %.
            const double grow = 0.35 * (i + 1);
            painter.setBrush(QColor::fromRgbF(0, 0, 0, float(0.12 / 3)));
            painter.drawEllipse(circle.translated(0, 0.5).adjusted(-grow, -grow, grow, grow));
        }
    }
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.94f));
    painter.drawEllipse(circle);

    const double ring = AgentBotAvatarPainter::ringLineWidth(size);
    QPen ringPen(QColor::fromRgbF(1, 1, 1, 0.65f), ring, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    ringPen.setMiterLimit(10);
    painter.setPen(ringPen);
    painter.setBrush(Qt::NoBrush);
    // A pen draws centred on its outline, so the circle is drawn in by half the line width to keep
    // the ring's outer edge on the disc's edge.
    painter.drawEllipse(circle.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));

    QFont font;
    // A font's pixel size must be above zero, hence the floor of 1 for tiny avatars. Size 40 gives
    // 6.8, rounded to 7.
    font.setPixelSize(std::max(1, int(std::lround(0.17 * size))));
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(look.iconColor);
    painter.drawText(circle, Qt::AlignCenter, firstUserCharacter(look.monogram).toUpper());
}

} // namespace

bool AgentBotAvatarPainter::showsMonogram(double size, const QString &monogram)
{
    // A NaN size fails the comparison and so counts as too small.
    if (!(size >= monogramMinSize))
        return false;
    return !monogram.trimmed().isEmpty();
}

double AgentBotAvatarPainter::glyphSize(const AgentBotAvatarLook &look)
{
    return look.size * (look.showsContainer ? glyphScaleWithContainer : glyphScaleWithoutContainer);
}

double AgentBotAvatarPainter::ringLineWidth(double size)
{
    // Grows with the avatar up to 1: size 40 gives 0.6, size 100 would give 1.5 and is held at 1.
    return std::min(0.015 * size, 1.0);
}

QImage AgentBotAvatarPainter::render(const AgentBotAvatarLook &look, double scale)
{
    // Written as negations so that NaN is turned away too, as is an infinite size, which has no
    // pixel count.
    if (!(look.size > 0) || !(scale > 0) || !std::isfinite(look.size))
        return {};
    // Rounds up so that a partial pixel still has room: 33 at scale 1.25 is 41.25, so 42 pixels.
    // The tiny subtraction absorbs floating-point noise: 100 at scale 1.1 comes out just above 110
    // and would otherwise give 111.
    const int pixels = int(std::ceil(look.size * scale - 1e-9));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    // From here on everything is drawn in logical units; without this the picture would fill only
    // a corner at higher scales.
    painter.scale(scale, scale);
    const QPainterPath shape = containerShape(look.size, look.cornerRadius);

    if (look.showsContainer)
        painter.fillPath(shape, look.containerColor);

    const double glyph = glyphSize(look);
    // Equal margins on both sides centre the glyph.
    const QPointF origin((look.size - glyph) / 2, (look.size - glyph) / 2);
    IconRegistry::paint(painter, QStringLiteral("bot"), origin, glyph,
                        VantorIconMetrics::opticalStrokeWidth(glyph), look.iconColor);

    // The badge needs the container as well as a monogram and enough size, so a bare glyph never
    // carries one.
    if (look.showsContainer && showsMonogram(look.size, look.monogram))
        paintBadge(painter, look);

    // The clip: keep only what lies inside the shape, with soft edges (a
    // clip path would cut aliased), also when no container is drawn.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillPath(shape, Qt::black);
    // Painting ends before the image is handed over, so no painter is still active on it.
    painter.end();
    return image;
}

std::optional<QByteArray> AgentBotAvatarPainter::pngData(double size,
                                                         std::optional<double> cornerRadius,
                                                         const QColor &iconColor,
                                                         const QColor &containerColor,
                                                         const QString &monogram)
{
    // Text needs the font database, which only a GUI application has; a
    // process without one (a command-line tool, a headless test) gets no
    // picture rather than a fatal error.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return std::nullopt;
    const QImage image =
            render({size, cornerRadius, iconColor, containerColor, monogram, true}, 3.0);
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

AgentBotAvatar::AgentBotAvatar(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    m_look.iconColor = HeartMarkShape::brandGlow();
    m_look.containerColor = HeartMarkShape::brandContainerTint();
    setAntialiasing(true);
    setImplicitSize(m_look.size, m_look.size);
}

// The common end of the setters. One signal covers all of them, so a change to any field tells
// listeners of every property bound to it. A negative size is kept in the look but counts as 0 for
// layout.
void AgentBotAvatar::touch()
{
    setImplicitSize(std::max(m_look.size, 0.0), std::max(m_look.size, 0.0));
    update();
    Q_EMIT changed();
}

void AgentBotAvatar::setSize(double size)
{
    // Setting the same value again must stop here, or each repeat would repaint and signal for
    // nothing. The other setters do likewise.
    if (size == m_look.size)
        return;
    m_look.size = size;
    touch();
}

void AgentBotAvatar::setCornerRadius(double radius)
{
    // A plain number cannot be absent, so a negative radius stands for none and gives the circle.
    // NaN fails the comparison and ends the same way.
    const std::optional<double> value = radius >= 0 ? std::optional<double>(radius) : std::nullopt;
    if (value == m_look.cornerRadius)
        return;
    m_look.cornerRadius = value;
    touch();
}

void AgentBotAvatar::setIconColor(const QColor &color)
{
    if (color == m_look.iconColor)
        return;
    m_look.iconColor = color;
    touch();
}

void AgentBotAvatar::setContainerColor(const QColor &color)
{
    if (color == m_look.containerColor)
        return;
    m_look.containerColor = color;
    touch();
}

void AgentBotAvatar::setMonogram(const QString &monogram)
{
    if (monogram == m_look.monogram)
        return;
    m_look.monogram = monogram;
    touch();
}

void AgentBotAvatar::setShowsContainer(bool shows)
{
    if (shows == m_look.showsContainer)
        return;
    m_look.showsContainer = shows;
    touch();
}

// The form with plain values: a negative radius again means a circle, and an empty array stands
// for no picture.
QByteArray AgentBotAvatar::pngData(double size, double cornerRadius, const QColor &iconColor,
                                   const QColor &containerColor, const QString &monogram) const
{
    return AgentBotAvatarPainter::pngData(
                   size, cornerRadius >= 0 ? std::optional<double>(cornerRadius) : std::nullopt,
                   iconColor, containerColor, monogram)
            .value_or(QByteArray());
}

void AgentBotAvatar::paint(QPainter *painter)
{
    // Rendering at the window's pixel ratio keeps the picture sharp: at ratio 2, size 40 is
    // rendered 80 pixels wide and then drawn 40 units wide.
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QImage image = AgentBotAvatarPainter::render(m_look, dpr);
    if (image.isNull())
        return;
    // The item may be laid out larger or smaller than the look. The picture keeps its own size and
    // is centred: 40 in an item of 60 starts at 10, in one of 30 at -5.
    const QPointF origin((width() - m_look.size) / 2, (height() - m_look.size) / 2);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(origin, QSizeF(m_look.size, m_look.size)), image);
}

} // namespace vantor::design

/*
 * Turns a voice state, a level, a microphone flag and a time into the picture of a beating heart
 * in a glow. The fill functions turn the inputs into plain geometry held in
 * IslandVoiceSpriteLayers, and paint then draws that geometry from back to front. Size, side and
 * palette must be set on the layers before a fill function runs, because it reads them.
 * Proportions follow the shorter side m, and smallness shifts them so that a small sprite gets a
 * relatively larger heart and a tighter aura. A shadow cache and an aura buffer, both per thread,
 * outlive the frame.
 */
#include "island/sprite/IslandVoiceSprite.h"

#include "design/controls/HeartMark.h"

#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantor::island {

namespace {

constexpr double kPi = 3.14159265358979323846;

QColor white(double alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(std::clamp(alpha, 0.0, 1.0)));
}

// "Clear" at the end of a gradient: the colour before it at no opacity, so
// the fade does not pass through black.
QColor clearOf(const ZopRGB &rgb)
{
    return rgb.color(0);
}

double fraction(double x)
{
    return x - std::floor(x);
}

ZopHeartPalette paletteFor(ZopVoiceState state, bool micOff)
{
    return micOff ? ZopHeartPalette::muted() : ZopHeartPalette::forState(state);
}

// Intensity drives the opacities of the three discs, spread their radii. Intensity may exceed 1:
// speaking at full level on a beat's peak gives 0.85 + 0.35 + 0.3 = 1.5, so the glow's centre
// saturates while its middle stop still rises to 0.58 * 1.5 = 0.87.
void fillAura(IslandVoiceSpriteLayers &layers, double intensity, double spread)
{
    const double m = layers.m;
    const double k = IslandVoiceSprite::smallness(m);
    const QPointF centre(layers.size.width() / 2, layers.size.height() / 2);
    const ZopHeartPalette &p = layers.palette;
    const double i = intensity;
    layers.auraIntensity = intensity;
    layers.auraSpread = spread;

    // The cap at m / 2 keeps the disc inside the canvas, so its fade is not cut off at an edge.
    // Spread 1.38 would give 55.2 for m = 80 and is held to 40; for m = 24 the shrinking by k
    // already brings it to 10.9.
    const double r1 = std::min(spread * (m / 2) * (1 - 0.34 * k), m / 2);
    layers.outerAura = {centre,
                        r1,
                        {{0.0, p.aura.color(std::min(0.62 * i, 1.0))},
                         {0.5, p.aura.color(std::min(0.3 * i, 1.0))},
                         {1.0, clearOf(p.aura)}}};
    const double r2 = std::min(spread * 0.42 * m * (1 - 0.34 * k), m / 2);
    layers.glow = {centre,
                   r2,
                   {{0.0, p.glow.color(std::min(i, 1.0))},
                    {0.5, p.glow.color(std::min(0.58 * i, 1.0))},
                    {1.0, clearOf(p.glow)}}};
    layers.core = {centre,
                   r2 / 2,
                   {{0.0, white(std::min(0.55 * i * (1 - 0.9 * k), 1.0))},
                    {0.5, p.glow.color(std::min(0.9 * i, 1.0))},
                    {1.0, clearOf(p.glow)}}};
}

// The box is 0.5 * m wide on a large sprite and 0.67 * m on a small one: 40 points for m = 80,
// 16.08 for m = 24. It grows about the canvas centre, so a beat does not shift the heart.
void fillHeart(IslandVoiceSpriteLayers &layers, double scale)
{
    const double k = IslandVoiceSprite::smallness(layers.m);
    const double d = scale * (0.5 + 0.17 * k) * layers.m;
    layers.heartScale = scale;
    layers.heartBox =
            QRectF(layers.size.width() / 2 - d / 2, layers.size.height() / 2 - d / 2, d, d);
}

// The sparks circle at 2.3 radians per second, a turn in about 2.7 seconds, clockwise since y
// points down. The smaller one trails by 0.55 radians and comes first in the list, so the leading
// one is painted over it.
void fillSparks(IslandVoiceSpriteLayers &layers, double t, bool micOff)
{
    const double m = layers.m;
    const QPointF centre(layers.size.width() / 2, layers.size.height() / 2);
    const double a = 2.3 * t;
    const ZopRGB &glow = layers.palette.glow;
    auto spark = [&](double angle, double diameter, double whiteAlpha, double glowAlpha) {
        const QPointF at(centre.x() + 0.3 * m * std::cos(angle),
                         centre.y() + 0.3 * m * std::sin(angle));
        return IslandSpriteDisc {
                at,
                diameter / 2,
                {{0.0, white(whiteAlpha)}, {0.5, glow.color(glowAlpha)}, {1.0, clearOf(glow)}}};
    };
    if (micOff) {
        layers.sparks = {spark(a - 0.55, 0.1 * m, 0.35, 0.315), spark(a, 0.15 * m, 0.70, 0.63)};
    } else {
        layers.sparks = {spark(a - 0.55, 0.1 * m, 0.45, 0.405), spark(a, 0.15 * m, 0.95, 0.855)};
    }
}

// The second ring runs half a cycle away from the first, so one is under way while the other
// wraps: p = 0.7 gives phases 0.7 and 0.2. Rings are appended, so this must run once on fresh
// layers.
void fillRings(IslandVoiceSpriteLayers &layers, ZopVoiceState state, double p, double intensity)
{
    const double m = layers.m;
    layers.ringLineWidth = std::max(0.045 * m, 1.0);
    layers.ringWeight = state == ZopVoiceState::listening ? std::min(intensity + 0.3, 1.0) : 0;
    for (const double q : {p, fraction(p + 0.5)}) {
        IslandSpriteRing ring;
        // A speaking ring starts at its strongest, 0.44, but just 0.3 * m wide, narrower than the
        // box of the heart that is painted over it. It has faded out by the time it reaches 0.95 *
        // m.
        if (state == ZopVoiceState::speaking) {
            ring.opacity = 0.44 * std::pow(1 - q, 1.4);
            ring.diameter = (m / 2) * ZopHeartPalette::outwardRippleScale(q);
        } else {
            // Zero at both ends of the phase, so the jump from 0.275 * m back out to 0.925 * m is
            // not seen. The peak, near q = 0.375, is about 0.58 at full weight.
            ring.opacity = 1.68 * std::pow(q, 0.6) * (1 - q) * layers.ringWeight;
            ring.diameter = (m / 2) * ZopHeartPalette::inwardRippleScale(q);
        }
        if (ring.opacity > 0.01)
            layers.rings.append(ring);
    }
}

// m is held at 0 or more because a default QSizeF is -1 by -1. With m = 0 the discs have no radius
// and the heart's box is empty, and painting skips them.
IslandVoiceSpriteLayers baseLayers(const IslandVoiceSpriteInputs &inputs, QSizeF size)
{
    IslandVoiceSpriteLayers layers;
    layers.size = size;
    layers.m = std::max(0.0, std::min(size.width(), size.height()));
    layers.palette = paletteFor(inputs.state, inputs.micOff);
    return layers;
}

void paintDisc(QPainter &painter, const IslandSpriteDisc &disc)
{
    // Written as a negation so that a NaN radius returns too.
    if (!(disc.radius > 0))
        return;
    QRadialGradient gradient(disc.centre, disc.radius);
    gradient.setStops(disc.stops);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(disc.centre, disc.radius, disc.radius);
}

// The heart mark fitted into `box`, its reference box centred there.
QPainterPath heartPath(const QRectF &box)
{
    using design::HeartMarkShape;
    const double s = std::min(box.width() / HeartMarkShape::referenceWidth,
                              box.height() / HeartMarkShape::referenceHeight);
    const double tx = box.center().x()
            - s * (HeartMarkShape::referenceX + HeartMarkShape::referenceWidth / 2);
    const double ty = box.center().y()
            - s * (HeartMarkShape::referenceY + HeartMarkShape::referenceHeight / 2);
    return QTransform(s, 0, 0, s, tx, ty).map(HeartMarkShape::basePath());
}

// Three box blurs of the alpha channel, close to a Gaussian.
void blurAlpha(QImage &image, int radius)
{
    if (radius <= 0)
        return;
    const int w = image.width();
    const int h = image.height();
    // Keeps the unblurred values of the current row or column, since the pass writes its results
    // in place.
    std::vector<int> line(size_t(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            for (int i = 0; i < inner; ++i)
                line[size_t(i)] = horizontal ? image.scanLine(o)[i] : image.scanLine(i)[o];
            // A sliding window of 2 * radius + 1 values: each step drops one and adds one, so the
            // cost per pixel does not depend on the radius. Places beyond the edge count as 0 and
            // the divisor stays the same: radius 1 turns 0, 90, 0 into 30, 30, 30.
            int sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += (i >= 0 && i < inner) ? line[size_t(i)] : 0;
            for (int i = 0; i < inner; ++i) {
                const uchar value = uchar(sum / (2 * radius + 1));
                if (horizontal)
                    image.scanLine(o)[i] = value;
                else
                    image.scanLine(i)[o] = value;
                const int out = i - radius;
                const int in = i + radius + 1;
                sum -= (out >= 0) ? line[size_t(out)] : 0;
                sum += (in < inner) ? line[size_t(in)] : 0;
            }
        }
    };
    for (int n = 0; n < 3; ++n) {
        pass(true);
        pass(false);
    }
}

// The heart's drop shadow at scale 1 for a sprite of side m, drawn once per
// side and device pixel ratio: the heartbeat only scales it.
const QImage &shadowImage(double m, qreal dpr)
{
    // Per thread: each window may draw its sprites on a render thread of its
    // own.
    thread_local QHash<QPair<int, int>, QImage> cache;
    // Matched in steps of an eighth, so sides of 40 and 40.03 share the key 320 and one image.
    const QPair<int, int> key(int(std::lround(m * 8)), int(std::lround(dpr * 8)));
    if (auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    // Holds the cache to 17 images while a sprite is resized. Clearing or inserting ends the life
    // of references returned earlier, so a caller must be done with one before the next call on
    // its thread.
    if (cache.size() > 16)
        cache.clear();
    const double blur = 0.1 * m;
    const double k = IslandVoiceSprite::smallness(m);
    const double d = (0.5 + 0.17 * k) * m;
    // Two blur lengths of margin on each side. The three passes spread the shape by three radii,
    // about 1.5 blur lengths, so the soft edge fits. For m = 80 this is 40 + 32 = 72 points.
    const double extent = d + 4 * blur;
    const int pixels = std::max(1, int(std::ceil(extent * dpr)));
    QImage alpha(pixels, pixels, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(0, 0, 0, 0.4f));
        p.drawPath(heartPath(QRectF(2 * blur, 2 * blur, d, d)));
    }
    blurAlpha(alpha, int(std::lround(blur * dpr / 2)));
    // Set after drawing, because QPainter would otherwise apply the image's ratio on top of the
    // explicit scale above.
    alpha.setDevicePixelRatio(dpr);
    return *cache.insert(key, alpha);
}

// The aura's three discs. On a dense screen they are drawn at one pixel per
// point and scaled up smoothly: the soft gradients look the same, and their
// per-pixel cost, most of a frame's, falls to a quarter.
void paintAura(QPainter &painter, const IslandVoiceSpriteLayers &layers)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(int(std::ceil(layers.size.width())), int(std::ceil(layers.size.height())));
    if (dpr < 1.5 || pixels.isEmpty()) {
        paintDisc(painter, layers.outerAura);
        paintDisc(painter, layers.glow);
        paintDisc(painter, layers.core);
        return;
    }
    thread_local QImage aura;
    if (aura.size() != pixels)
        aura = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // The buffer is reused by later frames and other sprites of the thread, so the previous
    // picture has to be wiped.
    aura.fill(Qt::transparent);
    {
        QPainter low(&aura);
        low.setRenderHint(QPainter::Antialiasing);
        paintDisc(low, layers.outerAura);
        paintDisc(low, layers.glow);
        paintDisc(low, layers.core);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), aura);
    painter.restore();
}

} // namespace

double IslandVoiceSprite::smallness(double m)
{
    return std::clamp((80 - m) / 56, 0.0, 1.0);
}

IslandVoiceSpriteLayers IslandVoiceSprite::stillLayers(const IslandVoiceSpriteInputs &inputs,
                                                       QSizeF size)
{
    IslandVoiceSpriteLayers layers = baseLayers(inputs, size);
    fillAura(layers, 0.9, 1.05);
    fillHeart(layers, 1);
    return layers;
}

IslandVoiceSpriteLayers IslandVoiceSprite::frameLayers(const IslandVoiceSpriteInputs &inputs,
                                                       QSizeF size, double t)
{
    IslandVoiceSpriteLayers layers = baseLayers(inputs, size);
    // The microphone flag wins over the state, so a muted sprite shows sparks even while the agent
    // speaks. Level and beat have no effect on this branch.
    if (inputs.micOff || inputs.state == ZopVoiceState::thinking) {
        if (inputs.micOff)
            fillAura(layers, 0.8, 1.0);
        else
            fillAura(layers, 0.9, 1.05);
        fillSparks(layers, t, inputs.micOff);
        fillHeart(layers, 1 + 0.01 * std::sin(2.2 * t));
        return layers;
    }
    const double l = ZopHeartPalette::levelIntensity(inputs.level);
    // One phase feeds both the heartbeat and the rings, which keeps them in step.
    const double p = fraction(t / ZopHeartPalette::beatPeriod(inputs.state));
    const double b = ZopHeartPalette::heartbeat(p);
    if (inputs.state == ZopVoiceState::speaking)
        fillAura(layers, 0.85 + 0.35 * l + 0.3 * b, 0.98 + 0.4 * l);
    else
        fillAura(layers, 0.82 + 0.28 * l, 0.98 + 0.32 * l);
    fillRings(layers, inputs.state, p, l);
    fillHeart(layers, 1 + 0.03 * b);
    return layers;
}

void IslandVoiceSprite::drawStill(QPainter &painter, const IslandVoiceSpriteInputs &inputs,
                                  QSizeF size)
{
    paint(painter, stillLayers(inputs, size));
}

void IslandVoiceSprite::drawFrame(QPainter &painter, const IslandVoiceSpriteInputs &inputs,
                                  QSizeF size, double t)
{
    paint(painter, frameLayers(inputs, size, t));
}

void IslandVoiceSprite::drawAura(QPainter &painter, ZopVoiceState state, bool micOff, double width,
                                 double height, double intensity, double spread)
{
    IslandVoiceSpriteLayers layers = baseLayers({state, 0, micOff}, QSizeF(width, height));
    fillAura(layers, intensity, spread);
    paintDisc(painter, layers.outerAura);
    paintDisc(painter, layers.glow);
    paintDisc(painter, layers.core);
}

void IslandVoiceSprite::drawHeart(QPainter &painter, double width, double height, double scale,
                                  const ZopHeartPalette &palette)
{
    IslandVoiceSpriteLayers layers;
    layers.size = QSizeF(width, height);
    layers.m = std::max(0.0, std::min(width, height));
    layers.palette = palette;
    fillHeart(layers, scale);
    const QRectF &box = layers.heartBox;
    if (box.isEmpty())
        return;
    const double m = layers.m;

    // The shadow, scaled with the heart about the centre and moved down.
    const QImage &shadow =
            shadowImage(m, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    const double extent = shadow.width() / shadow.devicePixelRatio();
    const QPointF centre = box.center() + QPointF(0, 0.055 * m);
    const double drawn = extent * scale;
    painter.drawImage(QRectF(centre.x() - drawn / 2, centre.y() - drawn / 2, drawn, drawn), shadow);

    const QPainterPath path = heartPath(box);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setStops({{0.0, palette.heartTop.color()},
                   {0.5, palette.heartMid.color()},
                   {1.0, palette.heartBottom.color()}});
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);

    // The white rim fades from 0.55 at the top to nothing at mid-height, so the lower half of the
    // outline gets no highlight. Its width stays at half a point for m below 25.
    QLinearGradient rim(QPointF(box.center().x(), box.top()),
                        QPointF(box.center().x(), box.bottom()));
    rim.setStops({{0.0, white(0.55)}, {0.5, white(0)}, {1.0, white(0)}});
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(rim), std::max(0.02 * m, 0.5)));
    painter.drawPath(path);
}

void IslandVoiceSprite::paint(QPainter &painter, const IslandVoiceSpriteLayers &layers)
{
    // Pen, brush and hint changes, including those drawHeart leaves behind, end at the restore
    // below.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintAura(painter, layers);
    for (const IslandSpriteDisc &spark : layers.sparks)
        paintDisc(painter, spark);
    if (!layers.rings.isEmpty()) {
        const QPointF centre(layers.size.width() / 2, layers.size.height() / 2);
        // A disc painted earlier may have left its gradient as the brush, which would fill the
        // rings.
        painter.setBrush(Qt::NoBrush);
        for (const IslandSpriteRing &ring : layers.rings) {
            painter.setPen(QPen(layers.palette.ring.color(ring.opacity), layers.ringLineWidth));
            painter.drawEllipse(centre, ring.diameter / 2, ring.diameter / 2);
        }
    }
    drawHeart(painter, layers.size.width(), layers.size.height(), layers.heartScale,
              layers.palette);
    painter.restore();
}

} // namespace vantor::island

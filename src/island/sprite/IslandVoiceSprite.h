#pragma once

#include "island/sprite/ZopHeartPalette.h"

#include <QGradientStops>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace vantor::island {

// What the voice sprite shows: the agent's voice activity, the level that
// came with it and whether the user's microphone is off.
struct IslandVoiceSpriteInputs
{
    ZopVoiceState state = ZopVoiceState::listening;
    double level = 0;
    bool micOff = false;
};

// A disc filled with a radial gradient from its centre to its radius.
struct IslandSpriteDisc
{
    QPointF centre;
    double radius = 0;
    QGradientStops stops;
};

// A ring around the sprite's centre, stroked in the palette's ring colour.
struct IslandSpriteRing
{
    double diameter = 0;
    double opacity = 0;
};

// One frame of the sprite as plain geometry, in canvas points (origin top
// left, y down): aura, then sparks or rings, then the heart. Every frame is a
// pure function of the inputs, the size and the time, so two sprites with
// the same inputs draw the same picture at the same moment.
struct IslandVoiceSpriteLayers
{
    QSizeF size;
    // min(width, height).
    double m = 0;
    ZopHeartPalette palette;
    double auraIntensity = 0;
    double auraSpread = 0;
    IslandSpriteDisc outerAura;
    IslandSpriteDisc glow;
    IslandSpriteDisc core;
    // Trailing then leading (mic off and thinking).
    QList<IslandSpriteDisc> sparks;
    // The rings worth drawing (opacity above 0.01; listening and speaking).
    QList<IslandSpriteRing> rings;
    double ringLineWidth = 0;
    // Listening only: how strongly the rings show (0.3...1).
    double ringWeight = 0;
    double heartScale = 1;
    QRectF heartBox;
};

// The animated voice heart: a glowing aura behind a gradient heart, rings
// that contract while the agent listens and spread while it speaks, two
// orbiting sparks while it thinks, grey while the microphone is off.
class IslandVoiceSprite
{
public:
    IslandVoiceSprite() = delete;

    // 80 points and more give 0, 24 and less 1.
    static double smallness(double m);

    static IslandVoiceSpriteLayers stillLayers(const IslandVoiceSpriteInputs &inputs, QSizeF size);
    // t: seconds since 1 January 2001 (UTC).
    static IslandVoiceSpriteLayers frameLayers(const IslandVoiceSpriteInputs &inputs, QSizeF size,
                                               double t);

    static void drawStill(QPainter &painter, const IslandVoiceSpriteInputs &inputs, QSizeF size);
    static void drawFrame(QPainter &painter, const IslandVoiceSpriteInputs &inputs, QSizeF size,
                          double t);
    static void drawAura(QPainter &painter, ZopVoiceState state, bool micOff, double width,
                         double height, double intensity, double spread);
    static void drawHeart(QPainter &painter, double width, double height, double scale,
                          const ZopHeartPalette &palette);
    static void paint(QPainter &painter, const IslandVoiceSpriteLayers &layers);
};

} // namespace vantor::island

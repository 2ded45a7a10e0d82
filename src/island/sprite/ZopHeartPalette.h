#pragma once

#include "island/store/IslandStateStore.h"

#include <QColor>

namespace vantor::island {

// A colour with components from 0 to 1.
struct ZopRGB
{
    double r = 0;
    double g = 0;
    double b = 0;

    // From 0...255 components (255 gives exactly 1.0).
    static constexpr ZopRGB bytes(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
    QColor color(double alpha = 1.0) const;
    bool operator==(const ZopRGB &) const = default;
};

// The voice heart's colours for a voice state, the grey set shown while the
// microphone is off, and the small motion functions the voice sprite draws
// with. They live beside the sprite, below the voice calls that feed it.
struct ZopHeartPalette
{
    ZopRGB heartTop;
    ZopRGB heartMid;
    ZopRGB heartBottom;
    ZopRGB glow;
    ZopRGB aura;
    ZopRGB ring;
    ZopRGB shadow;

    bool operator==(const ZopHeartPalette &) const = default;

    static ZopHeartPalette forState(ZopVoiceState state);
    static const ZopHeartPalette &muted();

    // 6 x level clamped to 0...1; below 0 and NaN give 0.
    static double levelIntensity(double level);
    // A pulse over the phase x: rising linearly for `attack` after `offset`,
    // then decaying until `width`; wraps around 1.
    static double pulse(double x, double offset, double width, double attack);
    // The double heartbeat with its peaks at 0.045 and 0.215.
    static double heartbeat(double x);
    // Seconds per beat: listening 1.4, thinking 1.0, speaking 0.9.
    static double beatPeriod(ZopVoiceState state);
    // 1.85 at q = 0 down to 0.55 at q = 1.
    static double inwardRippleScale(double q);
    // 0.6 at q = 0 up to 1.9 at q = 1.
    static double outwardRippleScale(double q);
};

} // namespace vantor::island

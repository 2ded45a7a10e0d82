/*
 * Supplies the colours of the voice heart and the curves that move it. A state selects a palette
 * and a beat length, and the other functions map a level or a phase from 0 to 1 to an intensity, a
 * beat strength or a ring scale. Nothing here changes between calls, so equal arguments give equal
 * results.
 */
#include "island/sprite/ZopHeartPalette.h"

#include <algorithm>
#include <cmath>

namespace vantor::island {

QColor ZopRGB::color(double alpha) const
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(std::clamp(alpha, 0.0, 1.0)));
}

ZopHeartPalette ZopHeartPalette::forState(ZopVoiceState state)
{
    switch (state) {
    case ZopVoiceState::thinking:
        return {ZopRGB::bytes(180, 194, 255), ZopRGB::bytes(108, 140, 255),
                ZopRGB::bytes(63, 82, 200),   ZopRGB::bytes(150, 165, 255),
                ZopRGB::bytes(108, 140, 255), ZopRGB::bytes(166, 178, 255),
                ZopRGB::bytes(108, 140, 255)};
    case ZopVoiceState::speaking:
        return {ZopRGB::bytes(124, 196, 255), ZopRGB::bytes(30, 144, 255),
                ZopRGB::bytes(10, 91, 208),   ZopRGB::bytes(120, 190, 255),
                ZopRGB::bytes(30, 144, 255),  ZopRGB::bytes(90, 176, 255),
                ZopRGB::bytes(30, 144, 255)};
    case ZopVoiceState::listening:
        break;
    }
    return {ZopRGB::bytes(154, 216, 255), ZopRGB::bytes(42, 168, 255), ZopRGB::bytes(10, 107, 208),
            ZopRGB::bytes(120, 200, 255), ZopRGB::bytes(42, 168, 255), ZopRGB::bytes(143, 212, 255),
            ZopRGB::bytes(42, 168, 255)};
}

const ZopHeartPalette &ZopHeartPalette::muted()
{
    static const ZopHeartPalette palette {
            ZopRGB::bytes(198, 204, 216), ZopRGB::bytes(151, 162, 184),
            ZopRGB::bytes(102, 112, 137), ZopRGB::bytes(151, 162, 184),
            ZopRGB::bytes(120, 130, 150), ZopRGB::bytes(176, 184, 200),
            ZopRGB::bytes(100, 110, 130)};
    return palette;
}

double ZopHeartPalette::levelIntensity(double level)
{
    // Quiet input is amplified: 0.1 gives 0.6, and about 0.17 is already full. The negated test
    // turns NaN into 0 as well.
    const double scaled = 6 * level;
    if (!(scaled > 0))
        return 0;
    return std::min(scaled, 1.0);
}

double ZopHeartPalette::pulse(double x, double offset, double width, double attack)
{
    // Wraps a phase before the offset into the previous cycle; x and offset are expected within 0
    // to 1.
    double u = x - offset;
    if (u < 0)
        u += 1;
    if (u > width)
        return 0;
    if (u < attack)
        return u / attack;
    // Decays from 1 at the end of the attack to about 0.03 at width. Width must be larger than
    // attack.
    return std::exp(-3.4 * (u - attack) / (width - attack));
}

double ZopHeartPalette::heartbeat(double x)
{
    // Two thumps, then rest from 0.43 on. At x = 0.215 the second peaks at 0.8 over the first
    // one's remaining 0.10, giving 0.90.
    return std::min(1.0, pulse(x, 0, 0.30, 0.045) + 0.8 * pulse(x, 0.17, 0.26, 0.045));
}

double ZopHeartPalette::beatPeriod(ZopVoiceState state)
{
    switch (state) {
    case ZopVoiceState::thinking:
        return 1.0;
    case ZopVoiceState::speaking:
        return 0.9;
    case ZopVoiceState::listening:
        break;
    }
    // Seconds per beat; frameLayers divides by it, so it must not be 0.
    return 1.4;
}

double ZopHeartPalette::inwardRippleScale(double q)
{
    return 1.85 - 1.3 * q;
}

double ZopHeartPalette::outwardRippleScale(double q)
{
    return 0.6 + (1.9 - 0.6) * q;
}

} // namespace vantor::island

/*
 * Measures how far each track's sample clock drifts from its nominal rate against the shared host
 * clock, and how far apart the two tracks start. align() validates the tick rate and the track
 * roles, has driftPPM() work out each drift, then derives the start offset and whether resampling
 * is needed. Failures are thrown as ClockAlignmentError, and most of them name the track
 * concerned.
 */
#include "meeting/recording/ClockAligner.h"

#include <cmath>

namespace vantor::meeting {

namespace {

QString caseName(ClockAlignmentError::Case errorCase)
{
    using Case = ClockAlignmentError::Case;
    switch (errorCase) {
    case Case::unexpectedTrackSource:
        return QStringLiteral("unexpectedTrackSource");
    case Case::invalidSampleRate:
        return QStringLiteral("invalidSampleRate");
    case Case::nonIncreasingHostTime:
        return QStringLiteral("nonIncreasingHostTime");
    case Case::nonIncreasingSampleTime:
        return QStringLiteral("nonIncreasingSampleTime");
    case Case::arithmeticOverflow:
        return QStringLiteral("arithmeticOverflow");
    case Case::nonFiniteCalculation:
        return QStringLiteral("nonFiniteCalculation");
    case Case::invalidHostTicksPerSecond:
        return QStringLiteral("invalidHostTicksPerSecond");
    }
    Q_UNREACHABLE();
}

bool isPositiveFinite(double value)
{
    // NaN and infinity fail the first test, zero and negatives the second.
    return std::isfinite(value) && value > 0;
}

} // namespace

std::optional<qint64> nearestInt64(double value)
{
    constexpr double twoToThe63 = 9223372036854775808.0;
    const double rounded = std::round(value);
    // 2^63 is exact as a double, while the largest qint64 is not and would round up to it, hence
    // the strict upper bound. The negated form also rejects NaN, for which both comparisons are
    // false. Halves round away from zero: 2.5 gives 3, -2.5 gives -3.
    if (!(rounded >= -twoToThe63 && rounded < twoToThe63))
        return std::nullopt;
    return qint64(rounded);
}

ClockAlignmentError::ClockAlignmentError(Case errorCase, QString text)
    : Error(std::move(text))
    , m_case(errorCase)
{
}

ClockAlignmentError ClockAlignmentError::unexpectedTrackSource(TrackSource expected,
                                                               TrackSource actual)
{
    return {Case::unexpectedTrackSource,
            QStringLiteral("unexpectedTrackSource(expected: %1, actual: %2)")
                    .arg(wireString(expected), wireString(actual))};
}

ClockAlignmentError ClockAlignmentError::forTrack(Case errorCase, TrackSource track)
{
    // The two excluded cases have their own factories because their texts take another form.
    Q_ASSERT(errorCase != Case::unexpectedTrackSource
             && errorCase != Case::invalidHostTicksPerSecond);
    return {errorCase, caseName(errorCase) + QStringLiteral("(track: ") + wireString(track) + u')'};
}

ClockAlignmentError ClockAlignmentError::invalidHostTicksPerSecond()
{
    return {Case::invalidHostTicksPerSecond, caseName(Case::invalidHostTicksPerSecond)};
}

// Positive when the track delivered more frames than its nominal rate predicts. At 48000 Hz over
// 10 seconds 480000 frames are expected; a span of 480048 gives 48 / 480000 * 1000000 = 100 ppm.
// The tick rate is not validated here but in align().
double ClockAligner::driftPPM(const TrackClock &clock, double hostTicksPerSecond)
{
    using Case = ClockAlignmentError::Case;
    const auto fail = [&clock](Case errorCase) {
        return ClockAlignmentError::forTrack(errorCase, clock.source);
    };
    if (!isPositiveFinite(clock.sampleRate))
        throw fail(Case::invalidSampleRate);
    // Equal times are refused too. The strict order also keeps the unsigned subtraction below from
    // wrapping.
    if (clock.lastHostTime <= clock.firstHostTime)
        throw fail(Case::nonIncreasingHostTime);
    if (clock.firstSampleTime >= clock.lastSampleTime)
        throw fail(Case::nonIncreasingSampleTime);
    qint64 sampleSpan = 0;
    // Ordered sample times can still lie too far apart for qint64, as when one is very negative
    // and the other very large.
    if (qSubOverflow(clock.lastSampleTime, clock.firstSampleTime, &sampleSpan))
        throw fail(Case::arithmeticOverflow);
    const double elapsedSeconds =
            double(clock.lastHostTime - clock.firstHostTime) / hostTicksPerSecond;
    if (!std::isfinite(elapsedSeconds))
        throw fail(Case::nonFiniteCalculation);
    const double expectedFrames = clock.sampleRate * elapsedSeconds;
    // This is the divisor of the next step, so a product that underflowed to zero must stop here.
    if (!isPositiveFinite(expectedFrames))
        throw fail(Case::nonFiniteCalculation);
    const double ppm = (double(sampleSpan) - expectedFrames) / expectedFrames * 1000000.0;
    if (!std::isfinite(ppm))
        throw fail(Case::nonFiniteCalculation);
    return ppm;
}

ClockAlignment ClockAligner::align(const TrackClock &micClock, const TrackClock &systemClock,
                                   double hostTicksPerSecond)
{
    if (!isPositiveFinite(hostTicksPerSecond))
        throw ClockAlignmentError::invalidHostTicksPerSecond();
    if (micClock.source != TrackSource::mic)
        throw ClockAlignmentError::unexpectedTrackSource(TrackSource::mic, micClock.source);
    if (systemClock.source != TrackSource::system)
        throw ClockAlignmentError::unexpectedTrackSource(TrackSource::system, systemClock.source);
    ClockAlignment alignment;
    // The mic goes first, so if both clocks are bad the error names the mic.
    alignment.micPPM = driftPPM(micClock, hostTicksPerSecond);
    alignment.systemPPM = driftPPM(systemClock, hostTicksPerSecond);
    // Unsigned host times: subtract the smaller from the larger, then sign.
    const double offsetTicks = systemClock.firstHostTime >= micClock.firstHostTime
            ? double(systemClock.firstHostTime - micClock.firstHostTime)
            : -double(micClock.firstHostTime - systemClock.firstHostTime);
    // Positive when the system track starts later. With the mic at tick 1000, the system at 400
    // and 1000 ticks per second, the offset is -0.6 seconds.
    alignment.interTrackOffsetSeconds = offsetTicks / hostTicksPerSecond;
    if (!std::isfinite(alignment.interTrackOffsetSeconds))
        throw ClockAlignmentError::forTrack(ClockAlignmentError::Case::nonFiniteCalculation,
                                            TrackSource::system);
    // Drift in either direction counts, one track is enough, and a value exactly at the threshold
    // already requires resampling.
    alignment.resampleRequired = std::abs(alignment.micPPM) >= resampleThresholdPPM
            || std::abs(alignment.systemPPM) >= resampleThresholdPPM;
    return alignment;
}

} // namespace vantor::meeting

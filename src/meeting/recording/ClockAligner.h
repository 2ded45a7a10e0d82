#pragma once

#include "meeting/recording/RecordingRecords.h"
#include "platform/Error.h"

#include <optional>

namespace vantor::meeting {

// A host time (host clock ticks) paired with a sample time (frames in the
// source's own rate): what a capture source stamps each buffer with.
struct CaptureTimestamp
{
    quint64 hostTime = 0;
    qint64 sampleTime = 0;

    bool operator==(const CaptureTimestamp &) const = default;
};

// The integer nearest to `value`, halves away from zero; none for NaN and
// outside the signed 64-bit range. Sample positions derived from times and
// rates are rounded this way everywhere.
std::optional<qint64> nearestInt64(double value);

// Drift of each track against the host clock in parts per million, the
// system track's start minus the microphone track's in seconds, and whether
// either drift reaches the resampling threshold.
struct ClockAlignment
{
    double micPPM = 0;
    double systemPPM = 0;
    double interTrackOffsetSeconds = 0;
    bool resampleRequired = false;

    bool operator==(const ClockAlignment &) const = default;
};

// Why a drift could not be measured. message() is the default textual form:
// "unexpectedTrackSource(expected: mic, actual: system)",
// "nonIncreasingHostTime(track: system)", "invalidHostTicksPerSecond".
class ClockAlignmentError : public vantor::Error
{
public:
    enum class Case {
        unexpectedTrackSource,
        invalidSampleRate,
        nonIncreasingHostTime,
        nonIncreasingSampleTime,
        arithmeticOverflow,
        nonFiniteCalculation,
        invalidHostTicksPerSecond,
    };

    static ClockAlignmentError unexpectedTrackSource(TrackSource expected, TrackSource actual);
    // Every case but the two above names the track.
    static ClockAlignmentError forTrack(Case errorCase, TrackSource track);
    static ClockAlignmentError invalidHostTicksPerSecond();

    Case errorCase() const { return m_case; }
    bool operator==(const ClockAlignmentError &other) const
    {
        return m_case == other.m_case && message() == other.message();
    }

private:
    ClockAlignmentError(Case errorCase, QString text);
    Case m_case;
};

// Measures, from two track clocks, how far each track's sample clock drifted
// from the host clock and how far apart the tracks started. Pure arithmetic.
namespace ClockAligner {

// Drifts of at least this many PPM (either sign) are corrected by resampling.
inline constexpr double resampleThresholdPPM = 1.0;

ClockAlignment align(const TrackClock &micClock, const TrackClock &systemClock,
                     double hostTicksPerSecond);
double driftPPM(const TrackClock &clock, double hostTicksPerSecond);

} // namespace ClockAligner

} // namespace vantor::meeting

/*
 * Converts transcript sources to and from their text, and turns two kinds of reported time into
 * one capture timestamp, or none when either half is missing.
 */
#include "meeting/capture/AudioStreamSource.h"

#include <cmath>

namespace vantor::meeting {

QString rawValue(TranscriptSource source)
{
    switch (source) {
    case TranscriptSource::local:
        return QStringLiteral("local");
    case TranscriptSource::remote:
        return QStringLiteral("remote");
    }
    Q_UNREACHABLE();
}

std::optional<TranscriptSource> transcriptSourceFromRaw(QStringView text)
{
    // Compares with rawValue() so both directions share one spelling. The match is exact: "Local"
    // gives none.
    for (TranscriptSource source : {TranscriptSource::local, TranscriptSource::remote}) {
        if (text == rawValue(source))
            return source;
    }
    return std::nullopt;
}

std::optional<CaptureTimestamp> CaptureCallbackRouter::captureTimestamp(const AudioTime &time)
{
    if (!time.hostTimeValid || !time.sampleTimeValid)
        return std::nullopt;
    return CaptureTimestamp {time.hostTime, time.sampleTime};
}

std::optional<CaptureTimestamp> CaptureCallbackRouter::captureTimestamp(const AudioTimeStamp &time)
{
    // The mask is 1 | 2 = 3. Flags of 1 leave 1 and fail; flags of 7 leave 3 and pass, as other
    // bits are ignored.
    constexpr quint32 both = AudioTimeStamp::sampleTimeValid | AudioTimeStamp::hostTimeValid;
    if ((time.flags & both) != both || !std::isfinite(time.sampleTime))
        return std::nullopt;
    // A sample time of 2.5 becomes 3; one beyond the 64-bit range gives no timestamp.
    const std::optional<qint64> sampleTime = nearestInt64(time.sampleTime);
    if (!sampleTime)
        return std::nullopt;
    return CaptureTimestamp {time.hostTime, *sampleTime};
}

} // namespace vantor::meeting

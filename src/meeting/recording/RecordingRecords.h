#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

namespace vantor::meeting {

// The two tracks of a recording.
enum class TrackSource { mic, system };
inline constexpr std::array<TrackSource, 2> allTrackSources {TrackSource::mic, TrackSource::system};
// "mic", "system".
QString wireString(TrackSource source);
std::optional<TrackSource> trackSourceFromWire(QStringView text);
inline size_t qHash(TrackSource source, size_t seed = 0)
{
    return ::qHash(int(source), seed);
}

// Why frames are missing from a track's timeline.
enum class CaptureGapReason { captureLoss, routeTransition };
// "captureLoss", "routeTransition".
QString wireString(CaptureGapReason reason);
std::optional<CaptureGapReason> captureGapReasonFromWire(QStringView text);
inline size_t qHash(CaptureGapReason reason, size_t seed = 0)
{
    return ::qHash(int(reason), seed);
}

// A stretch of a track's 48 kHz timeline that holds silence instead of audio.
struct Gap
{
    TrackSource track = TrackSource::mic;
    qint64 startSample = 0;
    qint64 droppedFrames = 0;
    CaptureGapReason reason = CaptureGapReason::captureLoss;

    bool operator==(const Gap &) const = default;
};

// Timing of one track against the host clock: two (host time, sample time)
// pairs to measure drift from, the timeline's length and its lost frames.
struct TrackClock
{
    TrackSource source = TrackSource::mic;
    double sampleRate = 0;
    qint64 totalFrames = 0;
    quint64 firstHostTime = 0;
    quint64 lastHostTime = 0;
    qint64 firstSampleTime = 0;
    qint64 lastSampleTime = 0;
    qint64 droppedFrames = 0;

    bool operator==(const TrackClock &) const = default;
};

// Drift of each track against the host clock (parts per million, positive
// when a track delivered more frames than its rate predicts), the system
// track's start minus the microphone track's, and whether rendering
// resampled a track to correct drift.
struct DriftInfo
{
    double micPPM = 0;
    double systemPPM = 0;
    double interTrackOffsetSeconds = 0;
    bool resampleApplied = false;

    bool operator==(const DriftInfo &) const = default;
};

// Which track is on which channel of the combined stereo audio.
struct TrackMapping
{
    TrackSource left = TrackSource::mic;
    TrackSource right = TrackSource::system;

    // Microphone left, system audio right: the only mapping written.
    static constexpr TrackMapping standard() { return {TrackSource::mic, TrackSource::system}; }

    bool operator==(const TrackMapping &) const = default;
};

namespace TrackManifestFormat {
inline constexpr int version = 2;
}

// What manifest.json says of a sealed recording.
struct TrackManifest
{
    int formatVersion = TrackManifestFormat::version;
    // The microphone track's clock, then the system track's.
    QList<TrackClock> tracks;
    // Seconds of the rendered stereo timeline.
    double combinedDuration = 0;
    // Every microphone gap in recorded order, then every system gap.
    QList<Gap> gaps;
    TrackMapping trackMapping = TrackMapping::standard();
    DriftInfo driftCorrection;
    // SHA-256 of the compressed audio file, 64 lower-case hexadecimal digits.
    QString sha256;

    bool operator==(const TrackManifest &) const = default;
};

// A sealed recording. `usable` is false when a track lost captured audio.
struct RecordingArtifact
{
    QUrl combinedFileURL;
    TrackManifest manifest;
    bool usable = false;

    bool operator==(const RecordingArtifact &) const = default;
};

// The five files of one recording, all directly in its job's folder.
struct MeetingRecordingPaths
{
    QUrl micCAF;
    QUrl systemCAF;
    QUrl renderedStereoCAF;
    QUrl combinedM4A;
    QUrl manifestJSON;

    // "mic.caf", "system.caf", "rendered.caf", "combined.m4a" and
    // "manifest.json" in `jobFolder`.
    static MeetingRecordingPaths inFolder(const QString &jobFolder);

    bool operator==(const MeetingRecordingPaths &) const = default;
};

// What sealing hands back: the artifact, where its manifest went, and the two
// track files (microphone, then system), which stay in place.
struct MeetingSealingOutput
{
    RecordingArtifact artifact;
    QUrl manifestURL;
    QList<QUrl> rawTrackURLs;

    bool operator==(const MeetingSealingOutput &) const = default;
};

} // namespace vantor::meeting

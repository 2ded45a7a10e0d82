#pragma once

#include "meeting/recording/RecordingRecords.h"
#include "meeting/recording/TrackRecorder.h"
#include "platform/Error.h"

#include <QUrl>

#include <functional>

namespace vantor::meeting {

// Why the two tracks could not be rendered. message() is the default
// textual form: "nonMonoInput(track: system)", "cannotCreateFormat".
class StereoTimelineRendererError : public vantor::Error
{
public:
    enum class Case {
        unexpectedTrack,
        failedTrack,
        cannotCreateConverter,
        nonMonoInput,
        conversionFailed,
        invalidBlockSize,
        cannotCreateFormat,
    };

    static StereoTimelineRendererError unexpectedTrack(TrackSource expected, TrackSource actual);
    // failedTrack, cannotCreateConverter and nonMonoInput name the track.
    static StereoTimelineRendererError forTrack(Case errorCase, TrackSource track);
    static StereoTimelineRendererError conversionFailed(TrackSource track, const QString &text);
    static StereoTimelineRendererError cannotCreateFormat();

    Case errorCase() const { return m_case; }
    bool operator==(const StereoTimelineRendererError &other) const
    {
        return m_case == other.m_case && message() == other.message();
    }

private:
    StereoTimelineRendererError(Case errorCase, QString text);
    Case m_case;
};

// What rendering hands the sealer: the stereo timeline's length in 48 kHz
// frames and the drift measurement behind it.
struct StereoRenderResult
{
    qint64 frames = 0;
    double micPPM = 0;
    double systemPPM = 0;
    double interTrackOffsetSeconds = 0;
    bool resampleRequired = false;
    // At least one track went through the resampler.
    bool resampleApplied = false;

    bool operator==(const StereoRenderResult &) const = default;
};

class StereoTimelineRendering
{
public:
    virtual ~StereoTimelineRendering() = default;
    virtual StereoRenderResult render(const TrackRecording &mic, const TrackRecording &system,
                                      const QUrl &outputURL, double hostTicksPerSecond) = 0;
};

// Renders the two mono track files onto one stereo timeline: microphone
// left, system audio right. Each track first becomes a temporary mono render
// at exactly 48000 Hz (resampled from its drift-corrected rate when its clock
// drifted by 1 PPM or more), then both are placed side by side, the later
// track delayed by how much later it started, in one stereo CAF file of
// 32-bit float. Every stage works in blocks, so memory stays small whatever
// the meeting's length. The temporary renders never outlive render(); the
// output does not either when rendering fails.
class StereoTimelineRenderer final : public StereoTimelineRendering
{
public:
    static constexpr quint32 defaultBlockSize = 4096;
    static constexpr int outputSampleRate = 48000;

    // Frames per read, convert and write block.
    quint32 blockSize = defaultBlockSize;
    // Called with the frame count of each block just before it is read.
    std::function<void(quint32)> readObserver;

    // Throws StereoTimelineRendererError, ClockAlignmentError (from the
    // drift measurement) or AudioFileError.
    StereoRenderResult render(const TrackRecording &mic, const TrackRecording &system,
                              const QUrl &outputURL, double hostTicksPerSecond) override;

    // The temporary mono render of `track` beside `outputURL`:
    // "rendered.caf" gives "rendered.mic.render.caf".
    static QString temporaryRenderPath(const QUrl &outputURL, TrackSource track);

private:
    bool renderMono(const TrackRecording &recording, const QString &destination, double ppm) const;
    qint64 mix(const QString &micPath, const QString &systemPath, qint64 micOffset,
               qint64 systemOffset, const QString &outputPath) const;
    void observe(qint64 frames) const;
};

} // namespace vantor::meeting

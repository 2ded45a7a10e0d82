#pragma once

#include "meeting/recording/BoundedAudioQueue.h"
#include "meeting/recording/CAFTrackWriter.h"
#include "meeting/recording/CaptureAccounting.h"
#include "meeting/recording/ClockAligner.h"
#include "meeting/recording/HostTime.h"
#include "meeting/recording/PCMBuffer.h"
#include "meeting/recording/RecordingRecords.h"
#include "platform/Error.h"

#include <QCoroTask>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QThread;

namespace vantor::meeting {

// Why a track failed. The first failure of a track wins. message() is the
// default textual form: "writer(cannot open …)", "invalidTimestamp".
class TrackRecordingFailure : public vantor::Error
{
public:
    enum class Case {
        accounting,
        writer,
        systemExclusion,
        systemOutputRouteChanged,
        micInputRouteChanged,
        invalidTimestamp,
        noCapturedAudio,
    };

    static TrackRecordingFailure accounting(const QString &text);
    static TrackRecordingFailure writer(const QString &text);
    static TrackRecordingFailure systemExclusion(const QString &text);
    static TrackRecordingFailure systemOutputRouteChanged(const std::optional<QString> &previous,
                                                          const QString &current);
    static TrackRecordingFailure micInputRouteChanged(const std::optional<QString> &previous,
                                                      const QString &current);
    static TrackRecordingFailure invalidTimestamp();
    static TrackRecordingFailure noCapturedAudio();

    Case failureCase() const { return m_case; }
    // The text of accounting, writer and systemExclusion.
    const QString &text() const { return m_text; }
    // The route of the two route-change cases.
    const std::optional<QString> &previous() const { return m_previous; }
    const QString &current() const { return m_current; }

    bool operator==(const TrackRecordingFailure &other) const
    {
        return m_case == other.m_case && m_text == other.m_text && m_previous == other.m_previous
                && m_current == other.m_current;
    }

private:
    TrackRecordingFailure(Case failureCase, QString description);
    Case m_case;
    QString m_text;
    std::optional<QString> m_previous;
    QString m_current;
};

// A misuse of a track recorder's operations; the recorder's state is unchanged.
class TrackRecorderError : public vantor::Error
{
public:
    enum class Case { alreadyPrepared, notPrepared, alreadyStopping, invalidBufferBudget };

    explicit TrackRecorderError(Case errorCase);
    Case errorCase() const { return m_case; }

private:
    Case m_case;
};

// A recorder was configured with a host clock rate that is not a finite
// number above 0.
class InvalidHostClockError : public vantor::Error
{
public:
    explicit InvalidHostClockError(double ticksPerSecond);
};

// Where the track stood when admission ended.
struct TrackCaptureSnapshot
{
    TrackSource source = TrackSource::mic;
    double sampleRate = 0;
    quint64 firstHostTime = 0;
    quint64 lastHostTime = 0;
    qint64 firstSampleTime = 0;
    qint64 lastSampleTime = 0;
    quint64 finalSequenceExclusive = 0;
    qint64 finalSampleTime = 0;
    CaptureGapReason trailingGapReason = CaptureGapReason::captureLoss;

    bool operator==(const TrackCaptureSnapshot &) const = default;
};

// What stop(atHostTime:) hands to finish(stopToken:); no snapshot when the
// track captured nothing.
struct TrackStopToken
{
    std::optional<TrackCaptureSnapshot> snapshot;

    bool operator==(const TrackStopToken &) const = default;
};

// One finished track: its file, clock, gaps, and whether it can be sealed.
struct TrackRecording
{
    QUrl rawFileURL;
    TrackClock clock;
    QList<Gap> gaps;
    bool usable = false;
    std::optional<TrackRecordingFailure> failure;

    bool operator==(const TrackRecording &) const = default;
};

// What a capture source calls.
class RecordingSink
{
public:
    virtual ~RecordingSink() = default;
    // Opens the track for audio in `sourceFormat`.
    virtual QCoro::Task<> prepare(PCMFormat sourceFormat) = 0;
    // The route is about to be torn down at `hostTime`.
    virtual void markRouteTransition(quint64 hostTime) = 0;
    // The rebuilt route delivers `format`.
    virtual void updateFormat(const PCMFormat &format) = 0;
    // A captured buffer, from the capture thread; never blocks on the file.
    virtual void append(const PCMBuffer &buffer, std::optional<CaptureTimestamp> timestamp) = 0;
    virtual void recordFailure(const TrackRecordingFailure &failure) = 0;
};

// What the meeting recorder calls besides.
class TrackRecordingManaging : public RecordingSink
{
public:
    virtual TrackStopToken stop(std::optional<quint64> atHostTime) = 0;
    virtual QCoro::Task<TrackRecording> finish(TrackStopToken stopToken) = 0;
};

struct TrackRecorderConfiguration
{
    TrackSource source = TrackSource::mic;
    // The track's raw file (micCAF or systemCAF of the recording's paths).
    QUrl fileURL;
    qsizetype maxElementCount = 1024;
    // Seconds of source-format audio the queue may hold.
    double bufferSeconds = 3.0;
    // A byte budget of its own in place of bufferSeconds; must be above 0.
    std::optional<qint64> maxWeightOverride;
    double hostTicksPerSecond = HostTime::ticksPerSecond;
    TrackWriterFactory writerFactory = makeCAFTrackWriter;
    std::function<std::optional<PCMBuffer>(const PCMBuffer &)> copyBuffer = copyPCMBuffer;
};

// Records one track into its own CAF file. Capture threads append buffers;
// each admitted buffer is placed on a continuous 48 kHz timeline, numbered,
// copied and queued without ever waiting for the file. The track's writer
// thread ("run.morvane.quillmar.meeting-writer.mic" or ".system") drains the
// queue, accounts for every hole (dropped chunks, route changes) and fills it
// with silence, so the file is one continuous timeline, and at the end builds
// the TrackRecording.
class TrackRecorder final : public TrackRecordingManaging
{
public:
    // Throws InvalidHostClockError for a host clock rate that is not a finite
    // number above 0.
    explicit TrackRecorder(TrackRecorderConfiguration configuration);
    // Ends the writer thread if finish() never did.
    ~TrackRecorder() override;

    TrackRecorder(const TrackRecorder &) = delete;
    TrackRecorder &operator=(const TrackRecorder &) = delete;

    // Resolves once the writer is created on the track's thread and the track
    // accepts audio. Fails with TrackRecorderError (alreadyStopping once the
    // track was stopped; before anything changes)
    // or the writer factory's error (the track is then idle again with a
    // `writer` failure).
    QCoro::Task<> prepare(PCMFormat sourceFormat) override;
    void markRouteTransition(quint64 hostTime) override;
    // Throws notPrepared or alreadyStopping.
    void updateFormat(const PCMFormat &format) override;
    void append(const PCMBuffer &buffer, std::optional<CaptureTimestamp> timestamp) override;
    void recordFailure(const TrackRecordingFailure &failure) override;
    // Ends admission for good. A track that was never prepared stops as one
    // that captured nothing (a token without snapshot, noCapturedAudio); a
    // track already stopped hands back the token of its first stop.
    TrackStopToken stop(std::optional<quint64> atHostTime) override;
    // Never fails. On a recorder whose writer never ran it resolves at once
    // with the recording of a track that captured nothing; when the track
    // was stopped without being prepared, it first leaves an empty track
    // file, as a track that captured nothing has.
    QCoro::Task<TrackRecording> finish(TrackStopToken stopToken) override;

    TrackSource source() const { return m_config.source; }
    const QUrl &fileURL() const { return m_config.fileURL; }
    // The queue's byte budget for `format`; throws invalidBufferBudget.
    qint64 bufferBudget(const PCMFormat &format) const;
    // The name of a track's writer thread.
    static QString writerThreadName(TrackSource source);

private:
    using Queue = BoundedAudioQueue<CapturedAudioChunk, std::optional<TrackCaptureSnapshot>>;
    struct ProducerState;
    struct Admission;
    class Completion;

    std::optional<Admission> admit(const PCMBuffer &buffer, const CaptureTimestamp &timestamp);
    std::optional<qint64> toTimeline(qint64 sourceFrames) const;
    std::optional<qint64> hostTimeToTimeline(quint64 hostTime) const;
    void recordFailureIfNone(const TrackRecordingFailure &failure);
    void runWriter(const PCMFormat &sourceFormat, const std::shared_ptr<Queue> &queue,
                   const std::function<void(std::exception_ptr)> &prepared);
    void runWriterLoop(TrackPCMWriting &writer, Queue &queue);
    TrackRecording recordingWithoutSnapshot();
    void writeEmptyTrackFileIfStoppedUnprepared();
    void joinWriterThread();

    const TrackRecorderConfiguration m_config;
    mutable std::mutex m_stateLock;
    std::unique_ptr<ProducerState> m_state;
    std::unique_ptr<Completion> m_completion;
    std::mutex m_threadLock;
    std::unique_ptr<QThread> m_writerThread;
};

} // namespace vantor::meeting

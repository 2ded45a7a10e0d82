#pragma once

#include "meeting/recording/RecordingRecords.h"
#include "meeting/recording/TrackRecorder.h"
#include "meeting/sealing/AudioArtifactSealer.h"
#include "platform/Error.h"

#include <QCoroTask>
#include <QFuture>
#include <QUuid>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace vantor::meeting {

// Ends capture on both tracks at one host time; finish() checks it.
struct MeetingStopToken
{
    QUuid id;
    TrackStopToken mic;
    TrackStopToken system;
};

// The background sealing of one recording: its result, or its error.
struct MeetingSealingOperation
{
    QFuture<MeetingSealingOutput> task;
};

// A misuse of the meeting recorder's end protocol, or a track that failed.
class MeetingRecorderError : public vantor::Error
{
public:
    enum class Case {
        trackFailure,
        finishBeforeStopping,
        alreadyStopping,
        sealingAlreadyStarted,
        invalidStopToken,
    };

    // Either track failed: both track files, so the caller can keep or
    // remove them, and each track's failure.
    static MeetingRecorderError trackFailure(QList<QUrl> rawTrackURLs,
                                             std::optional<TrackRecordingFailure> mic,
                                             std::optional<TrackRecordingFailure> system);
    explicit MeetingRecorderError(Case errorCase);

    Case errorCase() const { return m_case; }
    const QList<QUrl> &rawTrackURLs() const { return m_rawTrackURLs; }
    const std::optional<TrackRecordingFailure> &micFailure() const { return m_mic; }
    const std::optional<TrackRecordingFailure> &systemFailure() const { return m_system; }

private:
    MeetingRecorderError(Case errorCase, QString text);
    Case m_case;
    QList<QUrl> m_rawTrackURLs;
    std::optional<TrackRecordingFailure> m_mic;
    std::optional<TrackRecordingFailure> m_system;
};

// Called when both track writers have finished, before sealing, with the
// microphone and the system recording; a failure ends the sealing with it.
// It runs on the sealing thread.
using WritersAcknowledged = std::function<QCoro::Task<>(TrackRecording mic, TrackRecording system)>;

// What the meeting controller needs of a recording: the two sinks for the
// capture sources, and the two-step end.
class MeetingRecordingCoordinating
{
public:
    virtual ~MeetingRecordingCoordinating() = default;
    virtual std::shared_ptr<RecordingSink> micSink() const = 0;
    virtual std::shared_ptr<RecordingSink> systemSink() const = 0;
    virtual MeetingStopToken stop() = 0;
    virtual MeetingSealingOperation finish(const MeetingStopToken &stopToken) = 0;
};

// Records one meeting as two tracks (mic.caf and system.caf) and seals them
// into one artifact. stop() ends capture on both tracks at one host time;
// finish() starts the sealing on a worker thread, which waits for both
// writers to drain, repairs a track that captured nothing when the other
// one did, lets the caller persist the recordings, refuses failed tracks and
// seals. A recorder records one meeting once.
class MeetingRecorder final : public MeetingRecordingCoordinating
{
public:
    // What a recorder is made of; tests replace parts.
    struct Parts
    {
        std::shared_ptr<TrackRecordingManaging> mic;
        std::shared_ptr<TrackRecordingManaging> system;
        double hostTicksPerSecond = HostTime::ticksPerSecond;
        std::function<quint64()> hostTimeProvider = HostTime::now;
        // None: the default sealer.
        std::shared_ptr<AudioArtifactSealing> sealer;
    };

    // Two track recorders writing paths.micCAF and paths.systemCAF, the host
    // clock and the default sealer.
    explicit MeetingRecorder(MeetingRecordingPaths paths,
                             WritersAcknowledged onWritersAcked = nullptr);
    MeetingRecorder(Parts parts, MeetingRecordingPaths paths,
                    WritersAcknowledged onWritersAcked = nullptr);

    std::shared_ptr<RecordingSink> micSink() const override { return m_mic; }
    std::shared_ptr<RecordingSink> systemSink() const override { return m_system; }

    // Stops both tracks at the current host time. Throws alreadyStopping or
    // sealingAlreadyStarted (nothing changes then).
    MeetingStopToken stop() override;
    // Starts the sealing and returns at once. Throws finishBeforeStopping,
    // invalidStopToken or sealingAlreadyStarted.
    MeetingSealingOperation finish(const MeetingStopToken &stopToken) override;

    // A track that captured nothing, measured against the other track that
    // did: it becomes one route-transition gap as long as the other track.
    // Unchanged otherwise.
    static TrackRecording repairedEmptyTrack(const TrackRecording &track,
                                             const TrackRecording &reference);

private:
    struct Sealing;
    static QCoro::Task<MeetingSealingOutput> seal(std::shared_ptr<Sealing> sealing);

    enum class State { capturing, stopping, sealing };

    std::shared_ptr<TrackRecordingManaging> m_mic;
    std::shared_ptr<TrackRecordingManaging> m_system;
    MeetingRecordingPaths m_paths;
    double m_hostTicksPerSecond;
    std::function<quint64()> m_hostTimeProvider;
    std::shared_ptr<AudioArtifactSealing> m_sealer;
    WritersAcknowledged m_onWritersAcked;
    std::mutex m_lock;
    State m_state = State::capturing;
    std::optional<MeetingStopToken> m_stopToken;
};

} // namespace vantor::meeting

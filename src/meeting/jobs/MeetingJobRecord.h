#pragma once

#include "meeting/recording/RecordingRecords.h"
#include "platform/Error.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace vantor::meeting {

// Where a meeting job is on its way from recording to delivered notes. The
// names are what job.json stores.
enum class MeetingJobState {
    // Stopped; the capture is letting go of the audio devices.
    releasingCapture,
    // Without a sealing deadline the recording still runs; with one the
    // tracks are being sealed into one compressed file.
    sealing,
    // Sealed, waiting for the upload.
    queued,
    // Sealing failed or a crash interrupted it; final.
    sealingFailed,
    uploading,
    // The cloud job runs and is polled.
    transcribing,
    // The engine writes the notes from the transcript.
    generatingNotes,
    // The notes run waits for the user to approve a tool.
    waitingForApproval,
    // The user cancelled; the job winds down until it is removed.
    cancelling,
    // Notes delivered; final.
    done,
    // A stage failed; the job can run again.
    retryableFailed,
};

inline constexpr std::array<MeetingJobState, 11> allMeetingJobStates {
        MeetingJobState::releasingCapture, MeetingJobState::sealing,
        MeetingJobState::queued,           MeetingJobState::sealingFailed,
        MeetingJobState::uploading,        MeetingJobState::transcribing,
        MeetingJobState::generatingNotes,  MeetingJobState::waitingForApproval,
        MeetingJobState::cancelling,       MeetingJobState::done,
        MeetingJobState::retryableFailed,
};

QString wireString(MeetingJobState state);
// Exactly one of the eleven names; any other text (another letter case
// included) gives none.
std::optional<MeetingJobState> meetingJobStateFromWire(QStringView text);
inline size_t qHash(MeetingJobState state, size_t seed = 0)
{
    return ::qHash(int(state), seed);
}

// Audio missing on one track because audio devices changed.
struct MeetingCaptureCoverageGap
{
    TrackSource source = TrackSource::mic;
    double durationSeconds = 0;

    bool operator==(const MeetingCaptureCoverageGap &) const = default;
};

// Audio a recording lost at device changes, carried into the notes prompt.
struct MeetingCaptureQualitySummary
{
    // Device-change gaps that lost frames, over both tracks.
    qint64 routeTransitionCount = 0;
    // At most one per track, microphone first.
    QList<MeetingCaptureCoverageGap> missingCoverage;

    // None when no audio was lost at a device change. Capture losses never
    // count; a track whose sample rate is not a finite number above 0 is
    // left out of the coverage but its gaps still count.
    static std::optional<MeetingCaptureQualitySummary> fromManifest(const TrackManifest &manifest);

    bool operator==(const MeetingCaptureQualitySummary &) const = default;
};

// The time limits the store puts on a job's stages, in seconds.
namespace MeetingJobConfiguration {
inline constexpr qint64 captureReleaseTimeout = 10;
inline constexpr qint64 sealingTimeout = 600;
inline constexpr qint64 uploadTimeout = 900;
inline constexpr qint64 transcriptionTimeout = 1800;
inline constexpr qint64 notesTimeout = 600;
} // namespace MeetingJobConfiguration

// One meeting job as job.json keeps it. The store alone changes and writes
// records; everyone else holds copies.
struct MeetingJobRecord
{
    // The lower-case text of a random UUID; also the job folder's name.
    QString id;
    MeetingJobState state = MeetingJobState::sealing;
    QDateTime createdAt;
    std::optional<QDateTime> sealingDeadline;
    std::optional<QString> artifactSHA256;
    std::optional<QString> cloudJobID;
    qint64 retryCount = 0;
    std::optional<QString> lastError;
    // Notes deliveries whose outcome was uncertain; the next delivery's
    // idempotency key derives from it.
    std::optional<qint64> noteDeliveryAttempt;
    std::optional<QDateTime> stageDeadline;
    std::optional<MeetingJobState> stageDeadlineState;
    std::optional<MeetingCaptureQualitySummary> captureQuality;

    // A recording still being captured: sealing without a sealing deadline.
    bool isCapturing() const { return state == MeetingJobState::sealing && !sealingDeadline; }

    bool operator==(const MeetingJobRecord &) const = default;
};

// The errors of the job store. The message is the case name with its
// payload: "invalidTransition(id: \"…\", from: sealing, to: queued)".
class MeetingTranscriptionJobStoreError : public vantor::Error
{
public:
    enum class Case {
        insufficientDisk,
        missingJob,
        invalidState,
        missingDerivedArtifact,
        missingSealingInput,
        invalidSealingInput,
        unusableArtifact,
        invalidTransition,
        unavailableDiskCapacity,
    };

    static MeetingTranscriptionJobStoreError insufficientDisk(qint64 required, qint64 available);
    static MeetingTranscriptionJobStoreError missingJob(const QString &id);
    static MeetingTranscriptionJobStoreError
    invalidState(const QString &id, MeetingJobState expected, MeetingJobState actual);
    static MeetingTranscriptionJobStoreError missingDerivedArtifact(const QString &fileName);
    static MeetingTranscriptionJobStoreError missingSealingInput(const QString &what);
    static MeetingTranscriptionJobStoreError invalidSealingInput(const QString &id);
    static MeetingTranscriptionJobStoreError unusableArtifact(const QString &id);
    static MeetingTranscriptionJobStoreError
    invalidTransition(const QString &id, MeetingJobState from, MeetingJobState to);
    static MeetingTranscriptionJobStoreError unavailableDiskCapacity();

    Case errorCase() const { return m_case; }
    // The id, file name or text of the cases that carry one.
    const QString &text() const { return m_text; }
    qint64 required() const { return m_required; }
    qint64 available() const { return m_available; }
    // invalidState: expected and actual; invalidTransition: from and to.
    std::optional<MeetingJobState> firstState() const { return m_first; }
    std::optional<MeetingJobState> secondState() const { return m_second; }

    bool operator==(const MeetingTranscriptionJobStoreError &other) const
    {
        return m_case == other.m_case && m_text == other.m_text && m_required == other.m_required
                && m_available == other.m_available && m_first == other.m_first
                && m_second == other.m_second;
    }

private:
    MeetingTranscriptionJobStoreError(Case errorCase, QString message);
    Case m_case;
    QString m_text;
    qint64 m_required = 0;
    qint64 m_available = 0;
    std::optional<MeetingJobState> m_first;
    std::optional<MeetingJobState> m_second;
};

// ---- the job files' JSON forms
//
// Keys in ascending order, no whitespace, empty optionals left out; dates as
// seconds since 2001-01-01T00:00:00Z (read back to the millisecond). Reading
// takes a missing key and null alike as empty, ignores unknown keys and
// throws json::DecodeError naming the path.

nlohmann::json dateToJson(const QDateTime &date);
QDateTime dateFromJson(const nlohmann::json &value, const QString &path);

nlohmann::json toJson(const MeetingCaptureQualitySummary &summary);
MeetingCaptureQualitySummary captureQualityFromJson(const nlohmann::json &value,
                                                    const QString &path = {});

nlohmann::json toJson(const MeetingJobRecord &record);
MeetingJobRecord jobRecordFromJson(const nlohmann::json &value);

QByteArray encodeJobRecord(const MeetingJobRecord &record);
MeetingJobRecord decodeJobRecord(const QByteArray &bytes);

} // namespace vantor::meeting

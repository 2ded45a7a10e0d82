#pragma once

#include "meeting/jobs/MeetingCaptureFinalization.h"
#include "meeting/jobs/MeetingJobFiles.h"
#include "meeting/jobs/MeetingJobRecord.h"
#include "meeting/jobs/MeetingSealingInput.h"
#include "meeting/jobs/TranscriptSegment.h"
#include "meeting/recording/HostTime.h"
#include "meeting/recording/RecordingRecords.h"
#include "meeting/sealing/AudioArtifactSealer.h"
#include "platform/Clock.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace vantor::meeting {

// What the meeting controller needs of the job store during capture and
// sealing.
class MeetingJobStoring
{
public:
    virtual ~MeetingJobStoring() = default;
    virtual QString rootDirectory() const = 0;
    virtual bool hasCaptureReleaseInProgress() const = 0;
    virtual MeetingJobRecord createJob() = 0;
    virtual MeetingRecordingPaths recordingPaths(const QString &id) const = 0;
    virtual void removeJob(const QString &id) = 0;
    virtual void markReleasingCapture(const QString &id) = 0;
    virtual void markSealing(const QString &id) = 0;
    virtual void writeSealingInput(const QString &id, const MeetingSealingInput &input) = 0;
    virtual void adoptFinalization(const QString &id,
                                   MeetingCaptureFinalizationOperation operation) = 0;
    virtual void markQueued(const QString &id, const QString &artifactSHA256,
                            const std::optional<MeetingCaptureQualitySummary> &captureQuality) = 0;
    virtual void markSealingFailed(const QString &id, const QString &message) = 0;
};

// The meeting jobs on disk: one folder per job under the meetings root
// (0700), named by the job's id, holding job.json, the recording's files,
// sealing-input.json and transcript.json. Every state change reads the
// record, checks the move (MeetingJobMoves), rewrites job.json atomically and
// only then publishes the record in `records`; a failed write changes
// neither. Lives on the main thread; every operation but the launch
// recovery is synchronous.
//
// Job ids become folder paths, so every operation accepts only the
// 36-character lower-case UUID text the store makes: any other id is
// missingJob (or nothing, for the operations that never fail) and touches
// no file.
//
// Not final: the QML registration of a default-constructible object type
// derives from it, even where QML may not create one.
class MeetingTranscriptionJobStore : public QObject, public MeetingJobStoring
{
    Q_OBJECT
    Q_PROPERTY(
            bool hasCaptureReleaseInProgress READ hasCaptureReleaseInProgress NOTIFY recordsChanged)

public:
    // Free space a new job needs: 2 GiB.
    static constexpr qint64 minimumFreeDiskBytes = 2147483648;
    // The largest job.json, sealing-input.json (a gap list of a long
    // recording) and transcript.json read.
    static constexpr qint64 jobFileLimit = 1 << 20;
    static constexpr qint64 sealingInputFileLimit = qint64(16) << 20;
    static constexpr qint64 transcriptFileLimit = qint64(64) << 20;

    // Free bytes on the volume of a path; none when the system reports none.
    // May throw.
    using CapacityProbe = std::function<std::optional<qint64>(const QString &path)>;
    // Keeps a job folder out of backups; throws when it cannot.
    using BackupExclusion = std::function<void(const QString &folder)>;
    using SealerFactory = std::function<std::shared_ptr<AudioArtifactSealing>()>;
    using JobReady = std::function<void(const QString &id)>;

    // What the store works with; empty members take the defaults: the
    // meetings root, the system clock, the volume's free space, no backup
    // exclusion (Linux has no such mark), the plain file operations and the
    // default sealer at 1e9 host ticks per second.
    struct Environment
    {
        QString rootDirectory;
        platform::Clock *clock = nullptr;
        CapacityProbe availableCapacity;
        BackupExclusion excludeFromBackup;
        std::shared_ptr<MeetingJobFileOperations> files;
        SealerFactory makeSealer;
        double hostTicksPerSecond = HostTime::ticksPerSecond;
    };

    // Touches no file.
    explicit MeetingTranscriptionJobStore(QObject *parent = nullptr);
    explicit MeetingTranscriptionJobStore(Environment environment, QObject *parent = nullptr);
    ~MeetingTranscriptionJobStore() override;

    // The application data folder plus "meetings".
    static QString defaultRootDirectory();
    // QStorageInfo's available bytes for the volume of `path`.
    static std::optional<qint64> volumeAvailableCapacity(const QString &path);
    // The 36-character lower-case text of a UUID.
    static bool isValidJobId(const QString &id);
    // The states from which the transport stage may begin.
    static const QSet<MeetingJobState> &transportStates();

    QString rootDirectory() const override { return m_rootDirectory; }
    QDateTime now() const { return m_clock->now(); }

    // Every job this process knows, by id.
    const QHash<QString, MeetingJobRecord> &records() const { return m_records; }
    const QHash<QString, QUuid> &finalizationTokens() const { return m_finalizationTokens; }
    const QHash<QString, MeetingCaptureFinalizationOperation> &adoptedFinalizations() const
    {
        return m_adoptedFinalizations;
    }
    const JobReady &onJobReady() const { return m_onJobReady; }
    // Called, on the main thread, each time a job has become queued.
    void setOnJobReady(JobReady onJobReady);

    // ---- capture and sealing

    // Creates the root (0700) when missing, checks the free space, then
    // makes the job folder (0700) and a capturing record. A failure after
    // the folder was made removes it again. Throws unavailableDiskCapacity,
    // insufficientDisk, the probe's error or a file error.
    MeetingJobRecord createJob() override;
    // The five files in the job's folder. Throws missingJob for an id that
    // is not a job id.
    MeetingRecordingPaths recordingPaths(const QString &id) const override;
    // From memory, else read from the job's job.json. Throws missingJob,
    // a file error or json::DecodeError.
    MeetingJobRecord job(const QString &id);
    // Oldest first; equal times by id.
    QList<MeetingJobRecord> jobs() const;
    // A known job is recording or releasing the recording devices. A release
    // past its deadline has hung and no longer counts.
    bool hasCaptureReleaseInProgress() const override;
    void markReleasingCapture(const QString &id) override;
    void markSealing(const QString &id) override;
    // Only while "sealing"; the record does not change.
    void writeSealingInput(const QString &id, const MeetingSealingInput &input) override;
    // Keeps the operation until it completes; a later adoption for the same
    // job replaces it. Never fails: a job that cannot be read or is neither
    // releasing nor sealing is logged and nothing is kept.
    void adoptFinalization(const QString &id,
                           MeetingCaptureFinalizationOperation operation) override;
    // "sealing" -> "queued" once combined.m4a and manifest.json exist (both
    // set to 0600); then the raw inputs go and the job-ready callback runs.
    void markQueued(const QString &id, const QString &artifactSHA256,
                    const std::optional<MeetingCaptureQualitySummary> &captureQuality) override;
    void markSealingFailed(const QString &id, const QString &message) override;
    // Forgets the job and deletes its folder; never fails.
    void removeJob(const QString &id) override;
    // combined.m4a when it exists, else the job folder when it exists.
    std::optional<QUrl> revealURL(const QString &id) const;

    // ---- processing

    void markUploading(const QString &id, const std::optional<QString> &cloudJobID);
    void markTranscribing(const QString &id, const QString &cloudJobID);
    void markGeneratingNotes(const QString &id);
    // Writes transcript.json, then moves to "generatingNotes"; a refused
    // move leaves the file written. No segments: missingDerivedArtifact.
    void saveTranscript(const QString &id, const QList<TranscriptSegment> &segments);
    // Only while "generatingNotes" or "waitingForApproval".
    QList<TranscriptSegment> loadTranscript(const QString &id);
    void markWaitingForApproval(const QString &id);
    // Moves to "done" and deletes the folder; a folder that cannot be
    // deleted is logged and the "done" record kept for the next launch.
    void markDone(const QString &id);
    void markRetryableFailed(const QString &id, const QString &message, bool countsAsNoteDelivery);
    void markCancelling(const QString &id);
    void recordCancellingCloudJobID(const QString &id, const QString &cloudJobID);
    void recordCancellationFailure(const QString &id, const QString &message);
    void prepareExplicitRetry(const QString &id);
    // Forgets the job, then deletes its folder; a deletion error is thrown.
    void deleteJob(const QString &id);
    // False when the job cannot be read or has no stage deadline.
    bool isStageDeadlineExpired(const QString &id);
    // Seconds to the stage deadline, 0 once it has passed.
    std::optional<double> remainingStageTime(const QString &id);

    // ---- launch

    // Once per launch, before the processor starts: reads every job folder
    // and fails, seals again, keeps or deletes each job. Never fails.
    QCoro::Task<> resumeAfterLaunch();
    // Seals a "sealing" job again from its sealing input off the main
    // thread; a failure ends the job in "sealingFailed". Never fails.
    QCoro::Task<> resumeSealing(QString id);
    // Deletes mic.caf, system.caf and sealing-input.json when present;
    // failures are logged.
    void removeRecoveryInputs(const QString &id);
    // Creates the root with mode 0700, or sets an existing one to 0700.
    void ensureRootDirectory();

Q_SIGNALS:
    void recordsChanged();
    void finalizationsChanged();

private:
    QString jobFolder(const QString &id) const;
    QString jobFile(const QString &id, const QString &name) const;
    void requireJobId(const QString &id) const;
    MeetingJobRecord readJobFile(const QString &id) const;
    // Writes job.json, then publishes the record.
    void commit(const MeetingJobRecord &record);
    void publish(const MeetingJobRecord &record);
    void forget(const QString &id);
    void sweep(const QString &name);
    QCoro::Task<> recoverEntry(QString name);
    QCoro::Task<> sealAgain(QString id);
    void failResumedSealing(const QString &id, const QString &description);

    QString m_rootDirectory;
    platform::Clock *m_clock;
    CapacityProbe m_availableCapacity;
    BackupExclusion m_excludeFromBackup;
    std::shared_ptr<MeetingJobFileOperations> m_files;
    SealerFactory m_makeSealer;
    double m_hostTicksPerSecond;

    QHash<QString, MeetingJobRecord> m_records;
    QHash<QString, QUuid> m_finalizationTokens;
    QHash<QString, MeetingCaptureFinalizationOperation> m_adoptedFinalizations;
    JobReady m_onJobReady;
};

} // namespace vantor::meeting

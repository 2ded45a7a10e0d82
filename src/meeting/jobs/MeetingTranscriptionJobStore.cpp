/*
 * Tracks meeting jobs through job.json files on disk and a matching in-memory map, m_records. A
 * state change takes the current record from job(), lets a MeetingJobMoves function build the next
 * one, and hands it to commit(), which writes the file before it updates the map and signals. A
 * recording starts in createJob, is released and sealed, and reaches the job-ready callback
 * through markQueued; the processing marks then carry it to markDone, which deletes the folder.
 * After a restart, resumeAfterLaunch walks the folders found on disk and drives each job on with
 * these same operations.
 */
#include "meeting/jobs/MeetingTranscriptionJobStore.h"

#include "meeting/jobs/MeetingJobMoves.h"
#include "meeting/jobs/MeetingJobPolicy.h"
#include "meeting/recording/ErrorText.h"
#include "platform/Log.h"
#include "platform/Paths.h"

#include <QCoroFuture>
#include <QFutureWatcher>
#include <QPointer>
#include <QStorageInfo>
#include <QtConcurrent>

#include <algorithm>

VANTOR_DEFINE_LOG(lcMeetingJobs, "meeting-jobs")

namespace vantor::meeting {

namespace {

using State = MeetingJobState;
using StoreError = MeetingTranscriptionJobStoreError;

// These names are relative to the job folder. The two CAF names are also compared with the paths
// stored in sealing-input.json, so changing one makes sealing inputs already on disk fail the
// check in sealAgain.
const QString jobFileName = QStringLiteral("job.json");
const QString sealingInputFileName = QStringLiteral("sealing-input.json");
const QString transcriptFileName = QStringLiteral("transcript.json");
const QString micFileName = QStringLiteral("mic.caf");
const QString systemFileName = QStringLiteral("system.caf");
const QString combinedFileName = QStringLiteral("combined.m4a");
const QString manifestFileName = QStringLiteral("manifest.json");

void logError(const QString &line)
{
    qCCritical(lcMeetingJobs).noquote() << line;
}

// Compares against ASCII ranges on purpose: QChar::isDigit would also accept digits of other
// scripts, and upper-case hex must fail because ids are compared and used as folder names exactly
// as written.
bool isLowerHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
}

} // namespace

MeetingTranscriptionJobStore::MeetingTranscriptionJobStore(QObject *parent)
    : MeetingTranscriptionJobStore(Environment {}, parent)
{
}

// Each unset member is replaced here, so the other methods can call the probe, the exclusion, the
// files and the factory without testing them for empty. The clock is held as a plain pointer and
// not owned, so a clock passed in must outlive the store.
MeetingTranscriptionJobStore::MeetingTranscriptionJobStore(Environment environment, QObject *parent)
    : QObject(parent)
    , m_rootDirectory(environment.rootDirectory.isEmpty() ? defaultRootDirectory()
                                                          : environment.rootDirectory)
    , m_clock(environment.clock ? environment.clock : &platform::Clock::system())
    , m_availableCapacity(environment.availableCapacity ? std::move(environment.availableCapacity)
                                                        : volumeAvailableCapacity)
    , m_excludeFromBackup(environment.excludeFromBackup ? std::move(environment.excludeFromBackup)
                                                        : [](const QString &) {})
    , m_files(environment.files ? std::move(environment.files)
                                : std::make_shared<MeetingJobFileOperations>())
    , m_makeSealer(environment.makeSealer ? std::move(environment.makeSealer)
                                          : []() -> std::shared_ptr<AudioArtifactSealing> {
        // Makes a new sealer for each call, so two sealing runs share no sealer object by default.
        return std::make_shared<AudioArtifactSealer>();
    })
    , m_hostTicksPerSecond(environment.hostTicksPerSecond)
{
}

MeetingTranscriptionJobStore::~MeetingTranscriptionJobStore() = default;

QString MeetingTranscriptionJobStore::defaultRootDirectory()
{
    return platform::Paths::appDataDir() + QStringLiteral("/meetings");
}

// Keeps "unknown" apart from "full": a volume that is not valid or ready, or a negative count,
// gives no value, while a full disk gives 0. createJob reports the two as different errors.
std::optional<qint64> MeetingTranscriptionJobStore::volumeAvailableCapacity(const QString &path)
{
    const QStorageInfo volume(path);
    if (!volume.isValid() || !volume.isReady())
        return std::nullopt;
    const qint64 available = volume.bytesAvailable();
    if (available < 0)
        return std::nullopt;
    return available;
}

// Checks the 8-4-4-4-12 layout, with hyphens at indexes 8, 13, 18 and 23. Since no slash or dot
// can pass, a valid id appended to the root names a direct child of it and never a parent folder.
// The UUID's version and variant digits are not examined.
bool MeetingTranscriptionJobStore::isValidJobId(const QString &id)
{
    if (id.size() != 36)
        return false;
    for (qsizetype i = 0; i < id.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? id[i] != u'-' : !isLowerHex(id[i]))
            return false;
    }
    return true;
}

const QSet<MeetingJobState> &MeetingTranscriptionJobStore::transportStates()
{
    // Built on the first call and shared afterwards; initialization of a function-local static is
    // thread-safe in C++.
    static const QSet<MeetingJobState> states {
            State::queued,          State::uploading,          State::transcribing,
            State::generatingNotes, State::waitingForApproval, State::retryableFailed};
    return states;
}

void MeetingTranscriptionJobStore::setOnJobReady(JobReady onJobReady)
{
    // Replaces the previous callback. An empty function turns the notice off, since markQueued
    // tests it before the call.
    m_onJobReady = std::move(onJobReady);
}

// ---- paths and records

QString MeetingTranscriptionJobStore::jobFolder(const QString &id) const
{
    // Joins text without checking the id, so a caller must have validated it first, through
    // requireJobId, isValidJobId or job().
    return m_rootDirectory + u'/' + id;
}

QString MeetingTranscriptionJobStore::jobFile(const QString &id, const QString &name) const
{
    return jobFolder(id) + u'/' + name;
}

void MeetingTranscriptionJobStore::requireJobId(const QString &id) const
{
    if (!isValidJobId(id))
        throw StoreError::missingJob(id);
}

MeetingJobRecord MeetingTranscriptionJobStore::readJobFile(const QString &id) const
{
    // Does not compare the id inside the record with the folder's name; job() and recoverEntry
    // each do that before they publish what was read.
    return decodeJobRecord(m_files->read(jobFile(id, jobFileName), jobFileLimit));
}

void MeetingTranscriptionJobStore::publish(const MeetingJobRecord &record)
{
    // The map changes before the signal goes out, so a directly connected slot that reads
    // records() already sees the new record. An entry with the same id is replaced.
    m_records.insert(record.id, record);
    Q_EMIT recordsChanged();
}

void MeetingTranscriptionJobStore::forget(const QString &id)
{
    // Signals only when an entry was really removed, so forgetting an unknown id causes no
    // needless updates. No file is touched.
    if (m_records.remove(id) > 0)
        Q_EMIT recordsChanged();
}

void MeetingTranscriptionJobStore::commit(const MeetingJobRecord &record)
{
    // Encoding fails before any file is touched; a failed write leaves the
    // old job.json and `records` as they were.
    const QByteArray bytes = encodeJobRecord(record);
    // The write must come before publish: if it throws, the map still agrees with the file that a
    // later launch would read.
    m_files->writeAtomically(jobFile(record.id, jobFileName), bytes);
    publish(record);
}

MeetingRecordingPaths MeetingTranscriptionJobStore::recordingPaths(const QString &id) const
{
    // Checks only the form of the id. Paths are returned even when no such job exists.
    requireJobId(id);
    return MeetingRecordingPaths::inFolder(jobFolder(id));
}

// Memory wins over disk: once a record is in the map, job.json is not read again for it. The
// result is a copy, so a caller's changes count only after commit().
MeetingJobRecord MeetingTranscriptionJobStore::job(const QString &id)
{
    requireJobId(id);
    const auto known = m_records.constFind(id);
    if (known != m_records.constEnd())
        return *known;
    // Tells a job that does not exist from one whose file cannot be read or decoded, which
    // surfaces as the error thrown by readJobFile.
    if (!m_files->exists(jobFile(id, jobFileName)))
        throw StoreError::missingJob(id);
    const MeetingJobRecord record = readJobFile(id);
    // Every later write goes to the folder the record names: a record that
    // names another folder is not this job.
    if (record.id != id)
        throw StoreError::missingJob(id);
    publish(record);
    return record;
}

QList<MeetingJobRecord> MeetingTranscriptionJobStore::jobs() const
{
    QList<MeetingJobRecord> list = m_records.values();
    // QHash has no stable iteration order, so the list is sorted. The id breaks ties between equal
    // creation times, which keeps the order the same from call to call.
    std::sort(list.begin(), list.end(), [](const MeetingJobRecord &a, const MeetingJobRecord &b) {
        if (a.createdAt != b.createdAt)
            return a.createdAt < b.createdAt;
        return a.id < b.id;
    });
    return list;
}

bool MeetingTranscriptionJobStore::hasCaptureReleaseInProgress() const
{
    // Read once, so all records are judged against the same instant. With a release deadline of
    // 12:00:30, the job still counts at 12:00:29 and no longer at 12:00:30; a release without a
    // deadline counts until its state changes.
    const QDateTime current = now();
    for (const MeetingJobRecord &record : m_records) {
        if (record.isCapturing())
            return true;
        // A release that ran past its deadline has hung; holding the capture
        // for it would refuse every recording until the next launch.
        if (record.state == State::releasingCapture
            && (!record.stageDeadline || current < *record.stageDeadline))
            return true;
    }
    return false;
}

// ---- capture and sealing

void MeetingTranscriptionJobStore::ensureRootDirectory()
{
    m_files->makePrivateDirectoryPath(m_rootDirectory);
}

MeetingJobRecord MeetingTranscriptionJobStore::createJob()
{
    // The root has to exist before the probe runs, because QStorageInfo finds no valid volume for
    // a path that does not exist.
    ensureRootDirectory();
    const std::optional<qint64> available = m_availableCapacity(m_rootDirectory);
    if (!available)
        throw StoreError::unavailableDiskCapacity();
    // Exactly 2147483648 free bytes are enough; 2147483647 are refused. Both disk checks come
    // before the job folder is made, so a refusal leaves nothing to clean up.
    if (*available < minimumFreeDiskBytes)
        throw StoreError::insufficientDisk(minimumFreeDiskBytes, *available);

    // The text has to satisfy isValidJobId, hence no braces and lower case; otherwise the store
    // would reject its own job on the next call.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    const QString folder = jobFolder(id);
    // Stands outside the try block below, so a failure to make the folder does not trigger the
    // removal of whatever is at that path.
    m_files->makePrivateDirectory(folder);
    // Swallows its own error so that the exception that made creation fail is the one the caller
    // receives.
    const auto removeFolder = [&] {
        try {
            m_files->removeTree(folder);
        } catch (const std::exception &) {
        }
    };
    try {
        m_excludeFromBackup(folder);
        // Encoding, writing and publishing happen in the order commit() uses, but inside the try,
        // so an error in any of them also removes the new folder.
        const MeetingJobRecord record = MeetingJobMoves::created(id, now());
        m_files->writeAtomically(jobFile(id, jobFileName), encodeJobRecord(record));
        publish(record);
        return record;
    } catch (...) {
        removeFolder();
        throw;
    }
}

void MeetingTranscriptionJobStore::markReleasingCapture(const QString &id)
{
    commit(MeetingJobMoves::releasingCapture(job(id), now()));
}

void MeetingTranscriptionJobStore::markSealing(const QString &id)
{
    commit(MeetingJobMoves::sealing(job(id), now()));
}

void MeetingTranscriptionJobStore::writeSealingInput(const QString &id,
                                                     const MeetingSealingInput &input)
{
    // The state is checked before the write, so a job that has left "sealing" cannot get a new
    // recovery input after markQueued has removed the old one.
    const MeetingJobRecord record = job(id);
    if (record.state != State::sealing)
        throw StoreError::invalidState(id, State::sealing, record.state);
    m_files->writeAtomically(jobFile(id, sealingInputFileName), encodeSealingInput(input));
}

void MeetingTranscriptionJobStore::adoptFinalization(const QString &id,
                                                     MeetingCaptureFinalizationOperation operation)
{
    // Stays false when job() throws, so an unreadable job and one in the wrong state take the same
    // rejection path.
    bool holdsCapture = false;
    try {
        const MeetingJobRecord record = job(id);
        holdsCapture = record.state == State::releasingCapture || record.state == State::sealing;
    } catch (const std::exception &) {
    }
    if (!holdsCapture) {
        logError(QStringLiteral("finalization adopt rejected id=%1: invalid state").arg(id));
        return;
    }

    // Marks this particular adoption. If A is adopted and then B for the same job, the token is
    // B's; when A finishes, its handler sees another token and leaves the entries, and B's handler
    // removes them later.
    const QUuid token = QUuid::createUuid();
    m_finalizationTokens.insert(id, token);
    m_adoptedFinalizations.insert(id, operation);
    Q_EMIT finalizationsChanged();

    // The watcher belongs to the store: when the store goes first, so does
    // the watcher, and nothing runs.
    auto *watcher = new QFutureWatcher<MeetingCaptureFinalizationOutcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, id, token] {
        // Comes before the early return so that a replaced watcher is freed too. Deletion is
        // deferred because the watcher is still emitting the signal that runs this code.
        watcher->deleteLater();
        // A later adoption replaced this one: its entries stay.
        if (m_finalizationTokens.value(id) != token)
            return;
        m_finalizationTokens.remove(id);
        m_adoptedFinalizations.remove(id);
        Q_EMIT finalizationsChanged();
    });
    // Set only after the connection exists: a future that finishes quickly, or has already
    // finished, could otherwise report its end before anyone listens.
    watcher->setFuture(operation.task);
}

void MeetingTranscriptionJobStore::markQueued(
        const QString &id, const QString &artifactSHA256,
        const std::optional<MeetingCaptureQualitySummary> &captureQuality)
{
    const MeetingJobRecord record = job(id);
    if (record.state != State::sealing)
        throw StoreError::invalidState(id, State::sealing, record.state);
    // Both files are checked before the commit, so when one is missing the job stays in "sealing"
    // with its raw inputs untouched.
    for (const QString &name : {combinedFileName, manifestFileName}) {
        const QString path = jobFile(id, name);
        if (!m_files->exists(path))
            throw StoreError::missingDerivedArtifact(name);
        m_files->restrictToOwner(path);
    }
    // The queued record must be on disk before the raw inputs go. If the process ends between the
    // two steps, the next launch finds a queued job and deletes the leftovers; in the reverse
    // order it could find a sealing job with nothing left to seal from.
    commit(MeetingJobMoves::queued(record, artifactSHA256, captureQuality));
    removeRecoveryInputs(id);
    // Runs last and inside this call, so the callback sees the job queued and its raw inputs
    // already handled.
    if (m_onJobReady)
        m_onJobReady(id);
}

void MeetingTranscriptionJobStore::markSealingFailed(const QString &id, const QString &message)
{
    commit(MeetingJobMoves::sealingFailed(job(id), message));
}

void MeetingTranscriptionJobStore::removeJob(const QString &id)
{
    // Done before the id check, which is harmless because it only looks in the map. Below, an
    // invalid id ends the call before any path is built from it.
    forget(id);
    if (!isValidJobId(id))
        return;
    try {
        m_files->removeTree(jobFolder(id));
    } catch (const std::exception &) {
    }
}

std::optional<QUrl> MeetingTranscriptionJobStore::revealURL(const QString &id) const
{
    if (!isValidJobId(id))
        return std::nullopt;
    const QString combined = jobFile(id, combinedFileName);
    if (m_files->exists(combined))
        return QUrl::fromLocalFile(combined);
    if (m_files->isDirectory(jobFolder(id)))
        return QUrl::fromLocalFile(jobFolder(id));
    return std::nullopt;
}

// ---- processing

void MeetingTranscriptionJobStore::markUploading(const QString &id,
                                                 const std::optional<QString> &cloudJobID)
{
    // The limit is counted in seconds from the moment of this move, so time spent queued does not
    // use up the upload stage.
    const QDateTime deadline = now().addSecs(MeetingJobConfiguration::uploadTimeout);
    commit(MeetingJobMoves::uploading(job(id), cloudJobID, deadline));
}

void MeetingTranscriptionJobStore::markTranscribing(const QString &id, const QString &cloudJobID)
{
    const QDateTime deadline = now().addSecs(MeetingJobConfiguration::transcriptionTimeout);
    commit(MeetingJobMoves::transcribing(job(id), cloudJobID, deadline));
}

void MeetingTranscriptionJobStore::markGeneratingNotes(const QString &id)
{
    const QDateTime deadline = now().addSecs(MeetingJobConfiguration::notesTimeout);
    commit(MeetingJobMoves::generatingNotes(job(id), deadline));
}

void MeetingTranscriptionJobStore::saveTranscript(const QString &id,
                                                  const QList<TranscriptSegment> &segments)
{
    if (segments.isEmpty())
        throw StoreError::missingDerivedArtifact(transcriptFileName);
    // Only a known job gets a file: writing first would make the folder of
    // an unknown id.
    job(id);
    // Written before the state changes, so a job that enters "generatingNotes" through here
    // already has the transcript that loadTranscript will read.
    m_files->writeAtomically(jobFile(id, transcriptFileName), encodeTranscript(segments));
    markGeneratingNotes(id);
}

QList<TranscriptSegment> MeetingTranscriptionJobStore::loadTranscript(const QString &id)
{
    const MeetingJobRecord record = job(id);
    // Checked before the file is opened, so a transcript left on disk is not handed out in another
    // state. The error names "generatingNotes" as the wanted state even though
    // "waitingForApproval" is accepted as well.
    if (record.state != State::generatingNotes && record.state != State::waitingForApproval)
        throw StoreError::invalidTransition(id, record.state, State::generatingNotes);
    return decodeTranscript(m_files->read(jobFile(id, transcriptFileName), transcriptFileLimit));
}

void MeetingTranscriptionJobStore::markWaitingForApproval(const QString &id)
{
    commit(MeetingJobMoves::waitingForApproval(job(id)));
}

void MeetingTranscriptionJobStore::markDone(const QString &id)
{
    // "done" is stored before the deletion starts, so an interrupted cleanup leaves a finished job
    // behind and not one that looks ready for more work.
    commit(MeetingJobMoves::done(job(id)));
    try {
        m_files->removeTree(jobFolder(id));
    } catch (const std::exception &) {
        // The done record stays listed; the next launch sweeps it.
        logError(QStringLiteral("completed job cleanup deferred id=%1 err=%2")
                         .arg(id, errorText(std::current_exception())));
        return;
    }
    // Reached only after the folder is gone; forgetting earlier would drop the record from the
    // list even when the deletion failed.
    forget(id);
}

void MeetingTranscriptionJobStore::markRetryableFailed(const QString &id, const QString &message,
                                                       bool countsAsNoteDelivery)
{
    commit(MeetingJobMoves::retryableFailed(job(id), message, countsAsNoteDelivery));
}

void MeetingTranscriptionJobStore::markCancelling(const QString &id)
{
    commit(MeetingJobMoves::cancelling(job(id)));
}

void MeetingTranscriptionJobStore::recordCancellingCloudJobID(const QString &id,
                                                              const QString &cloudJobID)
{
    commit(MeetingJobMoves::cancellingCloudJob(job(id), cloudJobID));
}

void MeetingTranscriptionJobStore::recordCancellationFailure(const QString &id,
                                                             const QString &message)
{
    commit(MeetingJobMoves::cancellingFailure(job(id), message));
}

void MeetingTranscriptionJobStore::prepareExplicitRetry(const QString &id)
{
    // Needed here although job() checks too, because the existence test on the next line builds a
    // path from the id before job() is called.
    requireJobId(id);
    const bool transcriptExists = m_files->exists(jobFile(id, transcriptFileName));
    commit(MeetingJobMoves::explicitRetry(job(id), transcriptExists, now()));
}

void MeetingTranscriptionJobStore::deleteJob(const QString &id)
{
    // The record leaves memory before the id check and the deletion. If the deletion then throws
    // and job.json survives, job() can load the job from disk again. A folder that is already gone
    // counts as success.
    forget(id);
    requireJobId(id);
    const QString folder = jobFolder(id);
    if (m_files->exists(folder))
        m_files->removeTree(folder);
}

bool MeetingTranscriptionJobStore::isStageDeadlineExpired(const QString &id)
{
    try {
        const MeetingJobRecord record = job(id);
        // The deadline itself counts as expired, the same boundary that
        // hasCaptureReleaseInProgress uses.
        return record.stageDeadline && now() >= *record.stageDeadline;
    } catch (const std::exception &) {
        return false;
    }
}

// No value means there is no deadline or no readable job, which differs from 0.0, a deadline that
// has passed. With 1500 ms left the result is 1.5; 200 ms past the deadline msecsTo gives -200 and
// the result is 0.0.
std::optional<double> MeetingTranscriptionJobStore::remainingStageTime(const QString &id)
{
    try {
        const MeetingJobRecord record = job(id);
        if (!record.stageDeadline)
            return std::nullopt;
        const qint64 ms = now().msecsTo(*record.stageDeadline);
        return ms > 0 ? double(ms) / 1000.0 : 0.0;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// ---- launch

void MeetingTranscriptionJobStore::sweep(const QString &name)
{
    // Logged before the attempt, so the line appears even when the removal fails. In that case the
    // error is dropped and the entry is still there for the next launch to find.
    logError(QStringLiteral("sweeping orphan meeting job dir=%1").arg(name));
    try {
        m_files->removeTree(m_rootDirectory + u'/' + name);
    } catch (const std::exception &) {
    }
}

// An unusable root or a failed listing is logged and ends recovery without an exception. Entries
// are awaited one after another, so at most one recording is sealed again at a time by this scan,
// and control can return to the event loop meanwhile.
QCoro::Task<> MeetingTranscriptionJobStore::resumeAfterLaunch()
{
    try {
        ensureRootDirectory();
    } catch (const std::exception &) {
        logError(QStringLiteral("resume root failed: %1").arg(errorText(std::current_exception())));
        co_return;
    }
    QStringList names;
    try {
        names = m_files->listDirectory(m_rootDirectory);
    } catch (const std::exception &) {
        logError(QStringLiteral("resume enumerate failed: %1")
                         .arg(errorText(std::current_exception())));
        co_return;
    }
    for (const QString &name : std::as_const(names))
        co_await recoverEntry(name);
}

// Takes the name by value: a coroutine keeps its parameters across suspension, while a reference
// could outlive the string it points to.
QCoro::Task<> MeetingTranscriptionJobStore::recoverEntry(QString name)
{
    if (!m_files->isDirectory(m_rootDirectory + u'/' + name))
        co_return;
    // Only folders the store made are jobs; any other name never becomes a
    // path of the job operations.
    if (!isValidJobId(name)) {
        sweep(name);
        co_return;
    }
    // A recording started in this run, before the listing reached it.
    if (m_records.contains(name))
        co_return;
    const QString file = jobFile(name, jobFileName);
    // createJob makes the folder before it writes job.json, so a process that ended between those
    // steps leaves a folder like this, with no job to recover.
    if (!m_files->exists(file)) {
        sweep(name);
        co_return;
    }
    MeetingJobRecord record;
    try {
        record = readJobFile(name);
    } catch (const std::exception &) {
        // Perhaps a newer version's record: its recording stays until the
        // job would have aged out anyway.
        const std::optional<QDateTime> written = m_files->modificationTime(file);
        if (written && now() >= written->addSecs(MeetingJobPolicy::maximumJobAge)) {
            sweep(name);
        } else {
            logError(QStringLiteral("keeping unreadable meeting job dir=%1 err=%2")
                             .arg(name, errorText(std::current_exception())));
        }
        co_return;
    }
    if (record.id != name) {
        sweep(name);
        co_return;
    }
    // Published before the action runs, so kept jobs show up in the list and the moves below find
    // the record in memory.
    publish(record);

    const QString id = record.id;
    const auto action = MeetingJobPolicy::launchAction(record, now());
    using Action = MeetingJobPolicy::LaunchAction;
    // Handled outside the switch because it suspends and deals with its own failures; the case
    // label below remains so that the switch names the action.
    if (action == Action::resumeSealing) {
        co_await resumeSealing(id);
        co_return;
    }
    try {
        switch (action) {
        case Action::markCrashedWhileRecording:
            markSealingFailed(id, QStringLiteral("crashed while recording"));
            break;
        case Action::markCrashedWhileReleasingCapture:
            markSealingFailed(id, QStringLiteral("crashed while releasing recording device"));
            break;
        case Action::escalateSealingFailed:
            markSealingFailed(id, QStringLiteral("sealing deadline exceeded"));
            break;
        case Action::keepQueued:
            // Finishes the cleanup that markQueued may not have reached before the process ended.
            // The job-ready callback is not called on this path.
            removeRecoveryInputs(id);
            break;
        case Action::sweepDelete:
            deleteJob(id);
            break;
        case Action::resumeSealing:
        case Action::keep:
            break;
        }
    } catch (const std::exception &) {
        // The job stays as it is; the scan goes on.
    }
}

// Turns any standard exception from sealAgain into a failed job, so the launch scan can await it
// and go on to the next entry.
QCoro::Task<> MeetingTranscriptionJobStore::resumeSealing(QString id)
{
    try {
        co_await sealAgain(id);
    } catch (const std::exception &) {
        failResumedSealing(id, errorText(std::current_exception()));
    }
}

QCoro::Task<> MeetingTranscriptionJobStore::sealAgain(QString id)
{
    const MeetingRecordingPaths paths = recordingPaths(id);
    // Both tracks and the sealing input are required and tested before any work starts. A missing
    // one ends, through resumeSealing, as a sealing failure that names what was absent.
    if (!m_files->exists(paths.micCAF.toLocalFile())
        || !m_files->exists(paths.systemCAF.toLocalFile()))
        throw StoreError::missingSealingInput(QStringLiteral("raw CAF missing"));
    const QString inputFile = jobFile(id, sealingInputFileName);
    if (!m_files->exists(inputFile))
        throw StoreError::missingSealingInput(sealingInputFileName);
    const MeetingSealingInput input =
            decodeSealingInput(m_files->read(inputFile, sealingInputFileLimit));
    // The stored paths must be exactly the two plain file names, so an absolute path, a path with
    // "../" or swapped tracks is refused before the sealer opens a file. The clock sources must
    // match their tracks too.
    if (input.mic.rawFilePath != micFileName || input.system.rawFilePath != systemFileName
        || input.mic.clock.source != TrackSource::mic
        || input.system.clock.source != TrackSource::system)
        throw StoreError::invalidSealingInput(id);

    const QString folder = jobFolder(id);
    const TrackRecording mic = input.mic.resolved(folder);
    const TrackRecording system = input.system.resolved(folder);
    const std::shared_ptr<AudioArtifactSealing> sealer = m_makeSealer();
    const double ticksPerSecond = m_hostTicksPerSecond;
    // Stored before it is awaited: awaiting the temporary corrupts the heap
    // with GCC 12.
    QFuture<MeetingSealingOutput> sealing =
            QtConcurrent::run([sealer, mic, system, paths, ticksPerSecond] {
                return sealer->seal(mic, system, paths, ticksPerSecond);
            });
    // An exception thrown by the worker is rethrown here. Other code may run on the main thread
    // during the wait, so the job can have moved or been deleted by the time execution continues.
    const MeetingSealingOutput output = co_await sealing;
    // Refused before markQueued, which would delete the raw inputs.
    if (!output.artifact.usable)
        throw StoreError::unusableArtifact(id);
    // Reads the record afresh, so a job that left "sealing" during the wait is rejected instead of
    // being put back in the queue.
    markQueued(id, output.artifact.manifest.sha256,
               MeetingCaptureQualitySummary::fromManifest(output.artifact.manifest));
}

void MeetingTranscriptionJobStore::failResumedSealing(const QString &id, const QString &description)
{
    try {
        // Only a job still in "sealing" is failed. One that was deleted or moved on during the
        // wait is left alone, as is one that markQueued had already committed as queued before an
        // error followed.
        if (job(id).state == State::sealing)
            markSealingFailed(id, description);
    } catch (const std::exception &) {
    }
}

void MeetingTranscriptionJobStore::removeRecoveryInputs(const QString &id)
{
    if (!isValidJobId(id))
        return;
    for (const QString &name : {micFileName, systemFileName, sealingInputFileName}) {
        const QString path = jobFile(id, name);
        if (!m_files->exists(path))
            continue;
        // Each file has its own try, so one that cannot be deleted does not keep the others from
        // going. Errors stop here, and the queued state stands whether or not the cleanup worked.
        try {
            m_files->removeFile(path);
        } catch (const std::exception &) {
            logError(QStringLiteral("recovery input cleanup failed id=%1 file=%2 err=%3")
                             .arg(id, name, errorText(std::current_exception())));
        }
    }
}

} // namespace vantor::meeting

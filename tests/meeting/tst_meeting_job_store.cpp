// The meeting job store on a private folder: job creation with its free-space
// floor and clean-up, the capture-phase and processing moves as they reach
// job.json and `records`, the files each operation touches, write failures,
// adopted finalizations, and a job.json rewrite killed mid-way.

#include "MeetingJobLog.h"
#include "meeting/jobs/MeetingJobMoves.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "support/QueuedWork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPromise>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace vantor::meeting;
using namespace vantor::meeting::test;
using State = MeetingJobState;
using StoreError = MeetingTranscriptionJobStoreError;

namespace {

// File operations that fail on request.
class FaultyFiles final : public MeetingJobFileOperations
{
public:
    // A write to a path ending in this name fails.
    QString failWritesTo;
    // With these flags at their defaults every call goes through to the real file operations, so a
    // test turns on just the failure it wants.
    bool failRemoveTree = false;
    // Matched against the end of the path, so the named file fails in every job's folder.
    QString failRemoveFile;

    // Throws before the real write begins, so the file on disk keeps its old content and a test
    // can tell whether the store kept its old record too.
    void writeAtomically(const QString &path, const QByteArray &bytes) override
    {
        if (!failWritesTo.isEmpty() && path.endsWith(failWritesTo))
            throw vantor::platform::FileWriteError(path, u"disk full"_qs);
        MeetingJobFileOperations::writeAtomically(path, bytes);
    }
    void removeTree(const QString &path) override
    {
        if (failRemoveTree)
            throw MeetingFileError(u"remove"_qs, path, u"busy"_qs);
        MeetingJobFileOperations::removeTree(path);
    }
    void removeFile(const QString &path) override
    {
        if (!failRemoveFile.isEmpty() && path.endsWith(failRemoveFile))
            throw MeetingFileError(u"remove"_qs, path, u"busy"_qs);
        MeetingJobFileOperations::removeFile(path);
    }
};

// A fixed UTC time lets expected deadlines be written as plain offsets, such as startTime() plus
// 900 seconds, and gives the child process the same creation time as the parent.
QDateTime startTime()
{
    return QDateTime::fromSecsSinceEpoch(1780000000, Qt::UTC);
}

// A file that cannot be opened gives the same empty result as an empty file; callers that must
// tell the two apart check for existence themselves.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void touch(const QString &path, const QByteArray &bytes = "x")
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Gives the file read access for group and others whatever the umask is, so a later owner-only
    // check passes only if the store narrowed the mode itself.
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                | QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

// Qt reports the current user's rights as separate User bits beside the Owner bits, so those are
// masked out first. The rest must match exactly: a file that others can read keeps its ReadOther
// bit and fails.
bool hasMode(const QString &path, QFileDevice::Permissions owner)
{
    return (QFile::permissions(path)
            & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser))
            == owner;
}

constexpr QFileDevice::Permissions fileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A folder also needs the execute bit, without which its owner could not reach the files inside.
constexpr QFileDevice::Permissions folderMode =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// The child side of the kill loop: rewrites job.json with two records in
// turn until it is killed.
int rewriteForever(const QString &folder)
{
    // The plain base class is used, so what gets interrupted is the real atomic write.
    MeetingJobFileOperations files;
    // The folder is named after the job, so both records carry the id the parent expects to read
    // back.
    const QString id = QFileInfo(folder).fileName();
    MeetingJobRecord a = MeetingJobMoves::created(id, startTime());
    MeetingJobRecord b = a;
    b.state = State::retryableFailed;
    // The 4000 characters make the two records very different in length, so a file cut short or
    // mixed from both would not decode to either.
    b.lastError = QString(4000, u'e');
    b.cloudJobID = u"cloud"_qs;
    std::fputs("ready\n", stdout);
    // The parent waits for this line before it starts timing the kill. Output to a pipe is
    // buffered, so without the flush it would stay in this process.
    std::fflush(stdout);
    // The first write, with i at 0, stores b; the two then alternate. The loop has no exit, so the
    // function ends only with the process.
    for (quint64 i = 0;; ++i)
        files.writeAtomically(folder + u"/job.json"_qs, encodeJobRecord(i % 2 ? a : b));
}

} // namespace

// Each test works on its own folder with a store built by init(). Tests steer the store through
// the members below, which its callbacks read when called, and then compare what it holds in
// memory with what job.json says.
class TestMeetingJobStore : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    // The store keeps a pointer to this clock, so moving it takes effect in stores that already
    // exist. It is declared before m_store and so outlives it.
    vantor::platform::ManualClock m_clock {startTime()};
    // No value stands for a system that reports no capacity, which is a different error from too
    // little space.
    std::optional<qint64> m_available;
    std::shared_ptr<FaultyFiles> m_files;
    // While this is empty, excluding a folder from backup does nothing; a test sets a function
    // that throws to make that step fail.
    std::function<void(const QString &)> m_backup;
    std::unique_ptr<MeetingTranscriptionJobStore> m_store;
    // Collects announcements from each store that makeStore() builds, in the order they arrive.
    QStringList m_ready;

    MeetingTranscriptionJobStore &store() { return *m_store; }

    // The capacity and backup callbacks look at the members on each call, so a test can change
    // them after the store is built. The root and the file operations are handed over here, so
    // those must be set beforehand.
    std::unique_ptr<MeetingTranscriptionJobStore> makeStore()
    {
        MeetingTranscriptionJobStore::Environment environment;
        environment.rootDirectory = m_root;
        environment.clock = &m_clock;
        environment.availableCapacity = [this](const QString &) { return m_available; };
        environment.excludeFromBackup = [this](const QString &folder) {
            if (m_backup)
                m_backup(folder);
        };
        // The store shares this object with the test, so flags set on m_files later reach the
        // store's next file operation.
        environment.files = m_files;
        auto made = std::make_unique<MeetingTranscriptionJobStore>(std::move(environment));
        made->setOnJobReady([this](const QString &id) { m_ready.append(id); });
        return made;
    }

    QString folderOf(const QString &id) const { return m_root + u'/' + id; }
    QString fileOf(const QString &id, const QString &name) const
    {
        return folderOf(id) + u'/' + name;
    }
    // Goes round the store's memory, so comparing it with job() shows whether a change was both
    // written and published.
    MeetingJobRecord onDisk(const QString &id) const
    {
        return decodeJobRecord(readAll(fileOf(id, u"job.json"_qs)));
    }

    // A job taken through sealing to "queued".
    QString queuedJob()
    {
        // Takes the real moves instead of writing a record by hand, so the job has the deadlines
        // and files that the later moves rely on.
        const QString id = store().createJob().id;
        store().markSealing(id);
        // Both files must be there before markQueued, which refuses a job without its sealed audio
        // and manifest.
        touch(fileOf(id, u"combined.m4a"_qs));
        touch(fileOf(id, u"manifest.json"_qs));
        store().markQueued(id, u"digest"_qs, std::nullopt);
        return id;
    }

    template<typename Call>
    void expectError(Call call, const StoreError &expected)
    {
        // An error of the right type is compared in full, including its id and states. Other
        // exception types pass through and fail the test. QFAIL and QVERIFY2 only leave this
        // helper, so the calling test runs on after a recorded failure.
        try {
            call();
            QFAIL(qPrintable(u"no error, expected "_qs + expected.message()));
        } catch (const StoreError &error) {
            QVERIFY2(error == expected, qPrintable(error.message()));
        }
    }

private slots:
    void initTestCase() { installJobLog(); }

    // Resets all that a test may have changed, so no test depends on the ones before it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Neither level exists yet, so the store has to create the parent as well as the root
        // itself.
        m_root = m_dir->filePath(u"data/meetings"_qs);
        m_clock.setWallTime(startTime());
        m_available = qint64(1) << 40;
        m_files = std::make_shared<FaultyFiles>();
        m_backup = {};
        m_ready.clear();
        jobLog().clear();
        // Comes last because the store takes the root and the file operations as they are at this
        // moment.
        m_store = makeStore();
    }

    void createdJob()
    {
        // The spy is connected before the job is made; otherwise the single announcement would
        // already be over.
        QSignalSpy changed(&store(), &MeetingTranscriptionJobStore::recordsChanged);
        const MeetingJobRecord record = store().createJob();
        QVERIFY(MeetingTranscriptionJobStore::isValidJobId(record.id));
        QCOMPARE(record, MeetingJobMoves::created(record.id, startTime()));
        // A new job counts as capturing although its state is already sealing; it has no sealing
        // deadline yet.
        QVERIFY(record.isCapturing());
        QCOMPARE(store().records().value(record.id), record);
        QCOMPARE(changed.count(), 1);
        QVERIFY(hasMode(m_root, folderMode));
        QVERIFY(hasMode(folderOf(record.id), folderMode));
        QVERIFY(hasMode(fileOf(record.id, u"job.json"_qs), fileMode));
        // Hidden files are included, so a temporary file left behind by the atomic write would be
        // seen.
        QCOMPARE(QDir(folderOf(record.id)).entryList(QDir::Files | QDir::Hidden),
                 QStringList {u"job.json"_qs});
        QCOMPARE(onDisk(record.id), record);
        QVERIFY(store().hasCaptureReleaseInProgress());

        const MeetingRecordingPaths paths = store().recordingPaths(record.id);
        QCOMPARE(paths, MeetingRecordingPaths::inFolder(folderOf(record.id)));
        QCOMPARE(paths.combinedM4A.toLocalFile(), fileOf(record.id, u"combined.m4a"_qs));
    }

    void freeSpaceFloor_data()
    {
        QTest::addColumn<std::optional<qint64>>("available");
        QTest::addColumn<int>("error"); // -1: created
        // The floor is inclusive: 2 x 1024^3 = 2147483648 bytes is enough, and 2147483647 is
        // refused.
        QTest::newRow("exactly 2 GiB") << std::optional<qint64>(2147483648) << -1;
        QTest::newRow("one byte less")
                << std::optional<qint64>(2147483647) << int(StoreError::Case::insufficientDisk);
        QTest::newRow("nothing reported")
                << std::optional<qint64>() << int(StoreError::Case::unavailableDiskCapacity);
    }

    void freeSpaceFloor()
    {
        QFETCH(std::optional<qint64>, available);
        QFETCH(int, error);
        // The store already exists, but its capacity callback reads this member when createJob
        // asks for the free space.
        m_available = available;
        try {
            store().createJob();
            // Reached only when the job was created, so a row that expects a refusal fails here
            // instead of passing unnoticed.
            QCOMPARE(error, -1);
        } catch (const StoreError &e) {
            QCOMPARE(int(e.errorCase()), error);
            if (e.errorCase() == StoreError::Case::insufficientDisk)
                QVERIFY(e == StoreError::insufficientDisk(2147483648, 2147483647));
            // The refusal must leave no job folder behind, in addition to leaving no record.
            QVERIFY(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
            QVERIFY(store().records().isEmpty());
        }
    }

    void createJobCleansUp()
    {
        // The two failures hit different steps: first the exclusion from backup, then the write of
        // job.json. In both the error reaches the caller, and the check at the end covers what
        // either one may have left.
        m_backup = [](const QString &) { throw MeetingFileError(u"exclude"_qs, {}, u"no"_qs); };
        QVERIFY_THROWS_EXCEPTION(MeetingFileError, store().createJob());
        // Has to be reset, or the second call would fail at the same step again and never get to
        // the write.
        m_backup = {};
        m_files->failWritesTo = u"job.json"_qs;
        QVERIFY_THROWS_EXCEPTION(vantor::platform::FileWriteError, store().createJob());
        QVERIFY(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        QVERIFY(store().records().isEmpty());
    }

    // Ids become paths of deletes: only the store's own form is a job.
    void foreignIdsTouchNothing()
    {
        const QString id = store().createJob().id;
        // This folder lies beside the root, where an id of "../victim" would lead if it were
        // simply joined to the root path.
        QDir(m_root).mkpath(u"../victim"_qs);
        // An id followed by "/.." would resolve to the root and with it all jobs. The last entry
        // has the right length, 36 characters, but ends in a slash, so a check on length alone
        // would let it through.
        const QStringList foreign {QString(),      u".."_qs,
                                   u"."_qs,        u"../victim"_qs,
                                   id.toUpper(),   u"{"_qs + id + u"}"_qs,
                                   id + u"/.."_qs, id.left(35) + u"/"_qs};
        for (const QString &bad : foreign) {
            expectError([&] { store().job(bad); }, StoreError::missingJob(bad));
            expectError([&] { store().deleteJob(bad); }, StoreError::missingJob(bad));
            expectError([&] { store().recordingPaths(bad); }, StoreError::missingJob(bad));
            // removeJob and revealURL do not throw for a foreign id; the first does nothing and
            // the second gives no URL.
            store().removeJob(bad);
            QVERIFY(!store().revealURL(bad));
        }
        QVERIFY(QFileInfo::exists(m_root + u"/../victim"_qs));
        QVERIFY(QFileInfo::exists(fileOf(id, u"job.json"_qs)));
    }

    void jobFromDisk()
    {
        // Well-formed but without a folder, so the error comes from the lookup and not from the
        // shape of the id.
        const QString unknown = u"00000000-0000-4000-8000-000000000000"_qs;
        expectError([&] { store().job(unknown); }, StoreError::missingJob(unknown));

        const MeetingJobRecord record = store().createJob();
        // The second store starts with no records, so its first answer has to come from job.json;
        // that lookup also adds the job to its records.
        auto second = makeStore();
        QCOMPARE(second->job(record.id), record);
        QCOMPARE(second->records().size(), 1);
        // With the file gone the same answer shows that a job once loaded is served from memory.
        QVERIFY(QFile::remove(fileOf(record.id, u"job.json"_qs)));
        QCOMPARE(second->job(record.id), record);

        // A job.json naming another folder is not this job.
        QVERIFY(QDir(m_root).mkdir(unknown));
        vantor::platform::writeFileAtomically(fileOf(unknown, u"job.json"_qs),
                                              encodeJobRecord(record));
        expectError([&] { second->job(unknown); }, StoreError::missingJob(unknown));
    }

    void capturePhase()
    {
        const QString id = store().createJob().id;
        // The id is checked before the state: "x" is no job at all, while the capturing job
        // further down is reported with its wrong state.
        expectError([&] { store().writeSealingInput(u"x"_qs, {}); },
                    StoreError::missingJob(u"x"_qs));
        store().markReleasingCapture(id);
        // Releasing the capture has a stage deadline of ten seconds.
        QCOMPARE(onDisk(id).stageDeadline, startTime().addSecs(10));
        QVERIFY(store().hasCaptureReleaseInProgress());
        expectError([&] { store().writeSealingInput(id, {}); },
                    StoreError::invalidState(id, State::sealing, State::releasingCapture));
        QVERIFY(!QFileInfo::exists(fileOf(id, u"sealing-input.json"_qs)));

        // A release that hangs past its deadline no longer holds the capture.
        m_clock.advance(10'000);
        QVERIFY(!store().hasCaptureReleaseInProgress());

        store().markSealing(id);
        const MeetingJobRecord sealing = store().job(id);
        // The 600 seconds run from the move into sealing, not from the job's creation, which is
        // why the expected value uses the advanced clock.
        QCOMPARE(sealing.sealingDeadline, m_clock.now().addSecs(600));
        // The release deadline must not linger, or the sealing stage would seem to have expired
        // already.
        QVERIFY(!sealing.stageDeadline);
        QCOMPARE(onDisk(id), sealing);
        QVERIFY(!store().hasCaptureReleaseInProgress());
        // Moves go forward only here: once sealing has begun, the job cannot return to releasing
        // the capture.
        expectError([&] { store().markReleasingCapture(id); },
                    StoreError::invalidTransition(id, State::sealing, State::releasingCapture));

        MeetingSealingInput input;
        input.mic.rawFilePath = u"mic.caf"_qs;
        input.system.rawFilePath = u"system.caf"_qs;
        input.system.clock.source = TrackSource::system;
        store().writeSealingInput(id, input);
        QCOMPARE(decodeSealingInput(readAll(fileOf(id, u"sealing-input.json"_qs))), input);
        QVERIFY(hasMode(fileOf(id, u"sealing-input.json"_qs), fileMode));
        // Writing the sealing input adds a file beside job.json but leaves the record as it was.
        QCOMPARE(store().job(id), sealing);

        // Straight from capturing to sealing, and a capturing job can fail.
        const QString other = store().createJob().id;
        store().markSealing(other);
        const QString third = store().createJob().id;
        // A job may fail while it is still capturing, without passing through the release or a
        // started sealing.
        store().markSealingFailed(third, u"no device"_qs);
        QCOMPARE(onDisk(third).lastError, u"no device"_qs);
        QVERIFY(!store().hasCaptureReleaseInProgress());
    }

    void markQueued()
    {
        const QString id = store().createJob().id;
        store().markSealing(id);
        for (const char *name : {"mic.caf", "system.caf", "sealing-input.json", "rendered.caf"})
            touch(fileOf(id, QString::fromLatin1(name)));
        // Only one of the two sealed files exists at first, so the refusal names the other.
        touch(fileOf(id, u"combined.m4a"_qs));
        expectError([&] { store().markQueued(id, u"digest"_qs, std::nullopt); },
                    StoreError::missingDerivedArtifact(u"manifest.json"_qs));
        QCOMPARE(store().job(id).state, State::sealing);
        QCOMPARE(onDisk(id).state, State::sealing);
        // The refused move leaves the state unchanged in memory and on disk, and the job is not
        // announced.
        QVERIFY(m_ready.isEmpty());
        // touch() gave this file wider access, so the refused call had already narrowed it before
        // it noticed that the manifest was absent.
        QVERIFY(hasMode(fileOf(id, u"combined.m4a"_qs), fileMode));

        touch(fileOf(id, u"manifest.json"_qs));
        const MeetingCaptureQualitySummary quality {1, {{TrackSource::system, 0.5}}};
        store().markQueued(id, u"digest"_qs, quality);
        const MeetingJobRecord queued = onDisk(id);
        QCOMPARE(queued.state, State::queued);
        QCOMPARE(queued.artifactSHA256, u"digest"_qs);
        QCOMPARE(queued.captureQuality, quality);
        QCOMPARE(store().job(id), queued);
        QCOMPARE(m_ready, QStringList {id});
        QVERIFY(hasMode(fileOf(id, u"manifest.json"_qs), fileMode));
        // The raw tracks and the sealing input are deleted once the job is queued; rendered.caf is
        // not one of them and remains.
        QStringList left = QDir(folderOf(id)).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QCOMPARE(left,
                 (QStringList {u"combined.m4a"_qs, u"job.json"_qs, u"manifest.json"_qs,
                               u"rendered.caf"_qs}));
        // A second call is refused because the job is no longer sealing, and it must not announce
        // the job again.
        expectError([&] { store().markQueued(id, u"digest"_qs, std::nullopt); },
                    StoreError::invalidState(id, State::sealing, State::queued));
        QCOMPARE(m_ready.size(), 1);
    }

    void recoveryInputCleanupFailureIsLogged()
    {
        const QString id = store().createJob().id;
        store().markSealing(id);
        for (const char *name : {"mic.caf", "combined.m4a", "manifest.json"})
            touch(fileOf(id, QString::fromLatin1(name)));
        // Only the deletion of the raw track fails. The move is already made by then, so the job
        // stays queued and the failure is merely logged. system.caf and sealing-input.json were
        // never created, and the single log line shows that absent inputs are no failure.
        m_files->failRemoveFile = u"mic.caf"_qs;
        store().markQueued(id, u"digest"_qs, std::nullopt);
        QCOMPARE(store().job(id).state, State::queued);
        QCOMPARE(jobLog().size(), 1);
        QVERIFY2(jobLog().first().startsWith(u"recovery input cleanup failed id="_qs + id
                                             + u" file=mic.caf err="_qs),
                 qPrintable(jobLog().first()));
    }

    void failedWriteChangesNothing()
    {
        const QString id = queuedJob();
        const MeetingJobRecord before = store().job(id);
        // The bytes are kept as well as the record, so a rewrite with equal meaning would be
        // noticed too.
        const QByteArray file = readAll(fileOf(id, u"job.json"_qs));
        QSignalSpy changed(&store(), &MeetingTranscriptionJobStore::recordsChanged);
        m_files->failWritesTo = u"job.json"_qs;
        QVERIFY_THROWS_EXCEPTION(vantor::platform::FileWriteError,
                                 store().markUploading(id, u"c"_qs));
        QVERIFY_THROWS_EXCEPTION(vantor::platform::FileWriteError, store().markCancelling(id));
        // A record is published only once its write has succeeded; otherwise memory would show a
        // state that the next launch could not find on disk.
        QCOMPARE(store().job(id), before);
        QCOMPARE(readAll(fileOf(id, u"job.json"_qs)), file);
        // Nothing changed, so nothing may be announced either.
        QCOMPARE(changed.count(), 0);
    }

    void processingMoves()
    {
        const QString id = queuedJob();
        store().markUploading(id, u"c1"_qs);
        // Uploading has 900 seconds, counted here from the start time because the clock has not
        // moved yet.
        QCOMPARE(onDisk(id).stageDeadline, startTime().addSecs(900));
        m_clock.advance(100'000);
        // Passing no cloud id keeps the one already stored, as the check for "c1" below confirms.
        store().markUploading(id, std::nullopt);
        store().markRetryableFailed(id, u"timeout"_qs, true);
        MeetingJobRecord failed = onDisk(id);
        QCOMPARE(failed.retryCount, 1);
        QCOMPARE(failed.cloudJobID, u"c1"_qs);
        // The flag on the failure marks an uncertain delivery, but from uploading it does not
        // count as a note delivery; it does when the job fails after the transcript exists.
        QVERIFY(!failed.noteDeliveryAttempt);
        // The failed record remembers which stage its deadline belongs to, and the next move uses
        // that to decide between keeping the deadline and setting a new one.
        QCOMPARE(failed.stageDeadlineState, State::uploading);

        // The same stage again keeps its first deadline; another stage's
        // deadline gives a fresh one.
        store().markUploading(id, std::nullopt);
        // The clock is 100 seconds on, yet the deadline is still start plus 900, so 800 seconds
        // remain. Repeated failures therefore cannot stretch a stage without end.
        QCOMPARE(onDisk(id).stageDeadline, startTime().addSecs(900));
        store().markTranscribing(id, u"c2"_qs);
        store().markRetryableFailed(id, u"poll failed"_qs, false);
        store().markUploading(id, std::nullopt);
        // Transcribing came in between, so the remembered deadline is for another stage, and
        // uploading gets 900 seconds from the current clock.
        QCOMPARE(onDisk(id).stageDeadline, m_clock.now().addSecs(900));
        QCOMPARE(onDisk(id).cloudJobID, u"c2"_qs);

        // Deadline queries.
        QCOMPARE(store().remainingStageTime(id), std::optional(900.0));
        QVERIFY(!store().isStageDeadlineExpired(id));
        // Exactly at the deadline the stage already counts as expired.
        m_clock.advance(900'000);
        QVERIFY(store().isStageDeadlineExpired(id));
        m_clock.advance(5'000);
        // Five seconds past the deadline the remaining time is 0, not -5, so callers can use it as
        // a wait without checking the sign.
        QCOMPARE(store().remainingStageTime(id), std::optional(0.0));
        // The deadline queries do not throw for a job that does not exist: there is no remaining
        // time, and nothing has expired.
        QVERIFY(!store().remainingStageTime(u"00000000-0000-4000-8000-000000000000"_qs));
        QVERIFY(!store().isStageDeadlineExpired(u"00000000-0000-4000-8000-000000000000"_qs));

        // The transcript.
        expectError([&] { store().saveTranscript(id, {}); },
                    StoreError::missingDerivedArtifact(u"transcript.json"_qs));
        // An empty transcript is refused before anything is written, so a later retry cannot
        // mistake the file for a finished transcript.
        QVERIFY(!QFileInfo::exists(fileOf(id, u"transcript.json"_qs)));
        store().markTranscribing(id, u"c2"_qs);
        // The transcript can be loaded only from the notes stage on; before that the error names
        // the move that has yet to happen.
        expectError([&] { store().loadTranscript(id); },
                    StoreError::invalidTransition(id, State::transcribing, State::generatingNotes));
        const QList<TranscriptSegment> segments {{TranscriptSource::remote, u"Hi"_qs, 0, 1.5}};
        // Saving writes the file and also moves the job to generatingNotes, so no separate move is
        // needed.
        store().saveTranscript(id, segments);
        QCOMPARE(onDisk(id).state, State::generatingNotes);
        QVERIFY(hasMode(fileOf(id, u"transcript.json"_qs), fileMode));
        QCOMPARE(store().loadTranscript(id), segments);
        QCOMPARE(store().remainingStageTime(id), std::optional(600.0));

        // Uncertain deliveries count while notes are made.
        store().markWaitingForApproval(id);
        // Waiting for approval has no time limit, so the deadline of the notes stage is dropped.
        QVERIFY(!onDisk(id).stageDeadline);
        QCOMPARE(store().loadTranscript(id), segments);
        store().markRetryableFailed(id, u"engine gone"_qs, true);
        QCOMPARE(onDisk(id).noteDeliveryAttempt, 1);

        // The explicit retry goes back to the notes when the transcript is
        // there, with a fresh deadline.
        m_clock.advance(1'000);
        store().prepareExplicitRetry(id);
        const MeetingJobRecord retried = onDisk(id);
        // The retry picks its stage by whether transcript.json exists, so the finished
        // transcription is not done again.
        QCOMPARE(retried.state, State::generatingNotes);
        QCOMPARE(retried.stageDeadline, m_clock.now().addSecs(600));
        // An explicit retry starts counting anew, while the automatic moves above keep adding to
        // the count.
        QCOMPARE(retried.retryCount, 0);
        QVERIFY(!retried.lastError);
        // Only a failed job can be retried; this one is already back at its notes, so the refused
        // move has the same state at both ends.
        expectError(
                [&] { store().prepareExplicitRetry(id); },
                StoreError::invalidTransition(id, State::generatingNotes, State::generatingNotes));

        // Without a transcript it goes to queued.
        const QString other = queuedJob();
        store().markRetryableFailed(other, u"x"_qs, false);
        store().prepareExplicitRetry(other);
        QCOMPARE(onDisk(other).state, State::queued);
        QVERIFY(!onDisk(other).stageDeadline);

        // Cancelling.
        store().markCancelling(other);
        // The cloud id can still be recorded while cancelling, for a cloud job whose id becomes
        // known only after the cancel was asked for.
        store().recordCancellingCloudJobID(other, u"c9"_qs);
        store().recordCancellationFailure(other, u"cloud down"_qs);
        QCOMPARE(onDisk(other).cloudJobID, u"c9"_qs);
        QCOMPARE(onDisk(other).retryCount, 1);
        // The failed cancellation raised the retry count but left the job cancelling, and from
        // there it cannot go back to uploading.
        expectError([&] { store().markUploading(other, std::nullopt); },
                    StoreError::invalidTransition(other, State::cancelling, State::uploading));

        // The states whose retries the transport counts: from the queue to
        // the notes, and a failure that may be retried; none of the
        // sealing, final or cancelling ones.
        QCOMPARE(MeetingTranscriptionJobStore::transportStates(),
                 (QSet<State> {State::queued, State::uploading, State::transcribing,
                               State::generatingNotes, State::waitingForApproval,
                               State::retryableFailed}));
        QVERIFY(!MeetingTranscriptionJobStore::transportStates().contains(State::cancelling));
    }

    void sealingFailedRetryAimsAtTranscript()
    {
        const QString id = store().createJob().id;
        // A failed sealing cannot be retried this way, but the error names the stage the retry
        // would have aimed at: queued without a transcript, generatingNotes with one.
        store().markSealingFailed(id, u"x"_qs);
        expectError([&] { store().prepareExplicitRetry(id); },
                    StoreError::invalidTransition(id, State::sealingFailed, State::queued));
        // The file holds no valid transcript; its existence alone changes the target.
        touch(fileOf(id, u"transcript.json"_qs));
        expectError(
                [&] { store().prepareExplicitRetry(id); },
                StoreError::invalidTransition(id, State::sealingFailed, State::generatingNotes));
    }

    void doneAndDeleted()
    {
        const QString id = queuedJob();
        store().markUploading(id, std::nullopt);
        // The transcript may arrive straight from uploading; passing through transcribing first is
        // not required.
        store().saveTranscript(id, {{TranscriptSource::local, u"a"_qs, 0, 1}});
        store().markDone(id);
        // Marking a job done deletes its folder and drops its record, without a log line when that
        // succeeds.
        QVERIFY(!QFileInfo::exists(folderOf(id)));
        QVERIFY(!store().records().contains(id));
        QVERIFY(jobLog().isEmpty());

        // A folder that cannot be deleted: logged, the done record stays.
        const QString stuck = queuedJob();
        store().markUploading(stuck, u"c"_qs);
        store().markTranscribing(stuck, u"c"_qs);
        store().markGeneratingNotes(stuck);
        // Only the deletion of the folder fails from here on; the done state is still written, so
        // the next launch can remove the job.
        m_files->failRemoveTree = true;
        store().markDone(stuck);
        QCOMPARE(store().jobs().size(), 1);
        QCOMPARE(store().jobs().first().state, State::done);
        QCOMPARE(onDisk(stuck).state, State::done);
        QCOMPARE(jobLog(),
                 QStringList {u"completed job cleanup deferred id="_qs + stuck
                              + u" err=Cannot remove "_qs + folderOf(stuck) + u": busy"_qs});

        // A transcript saved for a done job stays written; the move is
        // refused.
        expectError(
                [&] {
                    // The file is written before the move is checked, so a refused move does not
                    // take the transcript away again.
                    store().saveTranscript(stuck, {{TranscriptSource::local, u"a"_qs, 0, 1}});
                },
                StoreError::invalidTransition(stuck, State::done, State::generatingNotes));
        QVERIFY(QFileInfo::exists(fileOf(stuck, u"transcript.json"_qs)));

        QVERIFY_THROWS_EXCEPTION(MeetingFileError, store().deleteJob(stuck));
        // The error reaches the caller, but the record has left memory all the same, although the
        // folder is still on disk.
        QVERIFY(!store().records().contains(stuck));
        m_files->failRemoveTree = false;

        // deleteJob and removeJob of a job whose folder is gone.
        const QString gone = queuedJob();
        const QString alsoGone = queuedJob();
        // The folders are removed behind the store's back. Deleting such a job must succeed
        // quietly, since the wanted end is already reached.
        QVERIFY(QDir(folderOf(gone)).removeRecursively());
        QVERIFY(QDir(folderOf(alsoGone)).removeRecursively());
        store().deleteJob(gone);
        store().removeJob(alsoGone);
        QVERIFY(!store().records().contains(gone));
        QVERIFY(!store().records().contains(alsoGone));
    }

    void revealURL()
    {
        const QString queued = queuedJob();
        QCOMPARE(store().revealURL(queued),
                 QUrl::fromLocalFile(fileOf(queued, u"combined.m4a"_qs)));
        // While there is no sealed audio to show, the job's folder is given instead of a file.
        const QString capturing = store().createJob().id;
        QCOMPARE(store().revealURL(capturing), QUrl::fromLocalFile(folderOf(capturing)));
        store().removeJob(capturing);
        QVERIFY(!QFileInfo::exists(folderOf(capturing)));
        QVERIFY(!store().revealURL(capturing));
    }

    void jobOrder()
    {
        // These four jobs share one creation time, so only their ids can decide the order among
        // them, which is why the expected list is sorted.
        QStringList ids;
        for (int i = 0; i < 4; ++i)
            ids.append(store().createJob().id);
        m_clock.setWallTime(startTime().addSecs(1));
        const QString later = store().createJob().id;
        // Setting the clock back makes the job created last the oldest, so the list has to follow
        // the stored times and not the order of the calls.
        m_clock.setWallTime(startTime().addSecs(-60));
        const QString earliest = store().createJob().id;
        ids.sort();
        QStringList listed;
        for (const MeetingJobRecord &record : store().jobs())
            listed.append(record.id);
        QCOMPARE(listed, QStringList {earliest} + ids + QStringList {later});
    }

    // Every change of the records is announced once, in time for what reads
    // the jobs then; a QML binding on hasCaptureReleaseInProgress follows.
    void changesAreAnnounced()
    {
        QQmlEngine engine;
        engine.rootContext()->setContextProperty(u"store"_qs, &store());
        QQmlExpression holdsCapture(engine.rootContext(), nullptr,
                                    u"store.hasCaptureReleaseInProgress"_qs);
        // Notification is turned on before the first evaluation, because evaluating is what
        // records the properties the expression depends on.
        holdsCapture.setNotifyOnValueChanged(true);
        QVERIFY(!holdsCapture.evaluate().toBool());
        QSignalSpy holdsChanged(&holdsCapture, &QQmlExpression::valueChanged);
        QList<QList<State>> announced;
        // Gives the connection a lifetime: declared after the list, it is destroyed first, so the
        // lambda cannot run once the list is gone.
        QObject listener;
        connect(&store(), &MeetingTranscriptionJobStore::recordsChanged, &listener, [&] {
            // Reading the jobs inside the signal shows that the records are already up to date
            // when the change is announced.
            QList<State> states;
            for (const MeetingJobRecord &record : store().jobs())
                states.append(record.state);
            announced.append(states);
        });
        const QString id = store().createJob().id;
        QCOMPARE(announced, (QList<QList<State>> {{State::sealing}}));
        // Evaluated again after the change, so that the expression's value is current before the
        // next change is compared with it.
        QVERIFY(holdsCapture.evaluate().toBool());
        QCOMPARE(holdsChanged.count(), 1);
        store().markSealingFailed(id, u"x"_qs);
        QCOMPARE(announced.size(), 2);
        QCOMPARE(announced.last(), QList<State> {State::sealingFailed});
        QVERIFY(!holdsCapture.evaluate().toBool());
        QCOMPARE(holdsChanged.count(), 2);
        store().removeJob(id);
        QCOMPARE(announced.size(), 3);
        QVERIFY(announced.last().isEmpty());
        QVERIFY(!holdsCapture.hasError());
    }

    void adoptedFinalizations()
    {
        const QString id = store().createJob().id;
        store().markReleasingCapture(id);
        // Two separate promises let the test end the first finalization after the second has
        // already replaced it.
        QPromise<MeetingCaptureFinalizationOutcome> first;
        QPromise<MeetingCaptureFinalizationOutcome> second;
        first.start();
        second.start();
        store().adoptFinalization(id, {first.future()});
        const QUuid firstToken = store().finalizationTokens().value(id);
        store().adoptFinalization(id, {second.future()});
        // Each adoption gets its own token, which tells a late end of the replaced finalization
        // from the end of the current one.
        QVERIFY(store().finalizationTokens().value(id) != firstToken);

        first.addResult(MeetingCaptureFinalizationOutcome::queued());
        first.finish();
        // Runs the work that the finished future queued; without it the next checks could pass
        // simply because nothing had happened yet.
        vantor::test::runQueuedWork();
        // The first finalization ended with a token that is no longer current, so the entry for
        // the second must remain.
        QVERIFY(store().finalizationTokens().contains(id));
        QVERIFY(store().adoptedFinalizations().contains(id));

        second.addResult(MeetingCaptureFinalizationOutcome::failed(u"x"_qs));
        second.finish();
        QTRY_VERIFY_WITH_TIMEOUT(!store().finalizationTokens().contains(id), 20000);
        QVERIFY(!store().adoptedFinalizations().contains(id));
        // The store only stops tracking the finalization; a failed outcome does not by itself move
        // the job to another state.
        QCOMPARE(store().job(id).state, State::releasingCapture);

        const QString unknown = u"00000000-0000-4000-8000-000000000000"_qs;
        QPromise<MeetingCaptureFinalizationOutcome> third;
        // Neither an unknown job nor one already queued can take a finalization, so both are
        // logged and get no token. The unfinished third promise does not matter, as its future is
        // refused at once.
        store().adoptFinalization(unknown, {third.future()});
        const QString queued = queuedJob();
        store().adoptFinalization(queued, {third.future()});
        QVERIFY(store().finalizationTokens().isEmpty());
        QCOMPARE(jobLog(),
                 (QStringList {
                         u"finalization adopt rejected id="_qs + unknown + u": invalid state"_qs,
                         u"finalization adopt rejected id="_qs + queued + u": invalid state"_qs}));
    }

    // A process killed while it rewrites job.json leaves the old record or
    // the new one, never a partial file or a left-over temporary file that
    // a later write would trip over.
    void killedDuringRewrite()
    {
        const QString id = store().createJob().id;
        const QString path = fileOf(id, u"job.json"_qs);
        // Many rounds are needed because a kill seldom lands inside a write. They share one
        // folder, so each child also has to cope with whatever the one before it left.
        for (int round = 0; round < 200; ++round) {
            QProcess child;
            // The test program starts itself; main() sees the extra argument and runs the rewrite
            // loop instead of the tests.
            child.start(QCoreApplication::applicationFilePath(),
                        {u"--rewrite-job"_qs, folderOf(id)});
            QVERIFY(child.waitForStarted());
            // A sanitized child on a loaded machine takes seconds to start.
            QVERIFY(child.waitForReadyRead(60000));
            // A random wait below 3 ms spreads the kills over different points of the write.
            QThread::usleep(QRandomGenerator::global()->bounded(3000));
            // A kill gives the child no chance to finish its write or tidy up, unlike a polite
            // request to end.
            child.kill();
            QVERIFY(child.waitForFinished());
            try {
                const MeetingJobRecord record = decodeJobRecord(readAll(path));
                // Before the child's first write the file still holds the parent's sealing record,
                // which matches one of the child's two, so a very early kill is also accepted.
                QVERIFY(record.state == State::sealing || record.state == State::retryableFailed);
                QCOMPARE(record.id, id);
            } catch (const std::exception &e) {
                QFAIL(qPrintable(u"round %1: %2"_qs.arg(round).arg(QString::fromUtf8(e.what()))));
            }
            // The replaced file must be owner-only as well, whichever write produced it.
            QVERIFY(hasMode(path, fileMode));
        }
        // The store still rewrites it.
        auto fresh = makeStore();
        // The last kill may have left either record, so the move is chosen to be one that its
        // state allows. The new store reads the file, whereas the one from init() would answer
        // with its own record in memory.
        if (fresh->job(id).state == State::sealing)
            fresh->markSealingFailed(id, u"x"_qs);
        else
            fresh->markCancelling(id);
        QCOMPARE(onDisk(id), fresh->job(id));
    }
};

int main(int argc, char **argv)
{
    // Checked before any application object exists, because the child only writes files. The
    // rewrite loop does not return, so this process never reaches the tests.
    if (argc == 3 && qstrcmp(argv[1], "--rewrite-job") == 0)
        return rewriteForever(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestMeetingJobStore test;
    // The arguments are passed on, so the usual Qt Test options, such as the name of a single
    // test, still work.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_meeting_job_store.moc"

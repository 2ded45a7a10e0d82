// Launch recovery on a private meetings folder seeded as a previous run left
// it: one job per launch action, folders that are no jobs, and a sealing cut
// short whose real track files (written by the track recorders) are sealed
// again by the artifact sealer.

#include "MeetingJobLog.h"
#include "MeetingTestSupport.h"
#include "meeting/jobs/MeetingJobMoves.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "meeting/recording/HostTime.h"
#include "meeting/recording/RecordingJson.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "support/WaitTask.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <chrono>
#include <thread>

using namespace vantor::meeting;
using namespace vantor::meeting::test;
using vantor::test::wait;
using State = MeetingJobState;
using StoreError = MeetingTranscriptionJobStoreError;

namespace {

// Lower case without braces is the form the store takes for a job id, so a folder named this way
// can only be rejected for what it holds.
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

// Appends `count` buffers of 10 ms at real-time pace.
void produce(RecordingSink &sink, const PCMFormat &format, int count, const Signal &signal)
{
    // The division is exact for both formats used here: 48000 Hz gives 480 frames and 44100 Hz
    // gives 441 frames per 10 ms buffer.
    const auto frames = quint32(format.sampleRate / 100);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        // Each wake-up is reckoned from the common start, so a late one does not push back the
        // buffers after it, as a chain of relative sleeps would.
        std::this_thread::sleep_until(start + i * std::chrono::milliseconds(10));
        // Sample time starts at 0 in each call, so the second microphone run after the device
        // change counts from 0 again while host time goes on.
        const qint64 sampleTime = qint64(i) * frames;
        sink.append(signalBuffer(format, frames, sampleTime, signal),
                    CaptureTimestamp {HostTime::now(), sampleTime});
    }
}

float voice(double t)
{
    return float(0.3 * std::sin(2 * std::numbers::pi * 180 * t));
}

// Two tones of at most 0.2 each keep the sum within 0.4, so it does not clip.
float music(double t)
{
    return float(0.2
                 * (std::sin(2 * std::numbers::pi * 440 * t)
                    + std::sin(2 * std::numbers::pi * 659.25 * t)));
}

} // namespace

// The tracks are recorded once in initTestCase and copied into the job folders that need them,
// because recording runs in real time. Each test seeds folders under root(), starts a store on
// them and compares its records, the files and the log with what the launch should leave.
class TestMeetingJobRecovery : public QObject
{
    Q_OBJECT

private:
    // Holds the recorded tracks beside the meetings root, so that cleanup can delete the root and
    // keep the tracks for the next test.
    QTemporaryDir m_dir;
    // The two track recordings of a real recording, in m_dir/recorded.
    TrackRecording m_mic;
    TrackRecording m_system;
    // Starts at the real time because the age of an unreadable record comes from its file time,
    // which the system sets. After that it stands still, so deadlines seeded relative to it do not
    // run out while the sealer works.
    vantor::platform::ManualClock m_clock {QDateTime::currentDateTimeUtc()};

    QString root() const { return m_dir.filePath(u"meetings"_qs); }
    QString folderOf(const QString &id) const { return root() + u'/' + id; }
    QString fileOf(const QString &id, const QString &name) const
    {
        return folderOf(id) + u'/' + name;
    }

    // The root is a parameter so that a test can hand in a path that cannot be created. The
    // reported capacity, 2^40 bytes, is far above the 2 GiB that creating a job needs.
    std::unique_ptr<MeetingTranscriptionJobStore> makeStore(const QString &rootDirectory)
    {
        MeetingTranscriptionJobStore::Environment environment;
        environment.rootDirectory = rootDirectory;
        environment.clock = &m_clock;
        environment.availableCapacity = [](const QString &) { return qint64(1) << 40; };
        return std::make_unique<MeetingTranscriptionJobStore>(std::move(environment));
    }

    // A job folder as the previous run left it.
    QString seed(MeetingJobRecord record, const QString &id = newId())
    {
        // An empty id takes the folder's name. An id already set stays, which is how a record that
        // belongs to a different folder is seeded.
        if (record.id.isEmpty())
            record.id = id;
        // QVERIFY returns without a value on failure, which a function returning a QString cannot
        // do, so it runs in a void lambda. A failure is recorded, but seeding goes on.
        [&] { QVERIFY(QDir().mkpath(folderOf(id))); }();
        vantor::platform::writeFileAtomically(fileOf(id, u"job.json"_qs), encodeJobRecord(record));
        return id;
    }

    // Sets the state directly instead of going through the moves, so deadlines, digest and cloud
    // id stay unset unless the caller fills them in. The id is left empty for seed() to complete.
    MeetingJobRecord recordIn(State state, qint64 ageSeconds = 600)
    {
        MeetingJobRecord record =
                MeetingJobMoves::created(QString(), m_clock.now().addSecs(-ageSeconds));
        record.state = state;
        return record;
    }

    // A "sealing" job cut short with its deadline ahead, holding copies of
    // the recorded tracks and the sealing input made from them.
    QString seedInterruptedSealing(bool withSystemTrack, bool swapInputNames = false)
    {
        MeetingJobRecord record = recordIn(State::sealing);
        // With 300 seconds left the launch still has time to seal again; a deadline already past
        // would fail the job instead.
        record.sealingDeadline = m_clock.now().addSecs(300);
        // Seeding comes first because it creates the folder that the track copies go into.
        const QString id = seed(record);
        const QString folder = folderOf(id);
        QFile::copy(m_mic.rawFileURL.toLocalFile(), folder + u"/mic.caf"_qs);
        // Without the copy the sealing input still names system.caf, which gives the case of a raw
        // file that is gone.
        if (withSystemTrack)
            QFile::copy(m_system.rawFileURL.toLocalFile(), folder + u"/system.caf"_qs);
        // Copies, so that pointing them at the job folder leaves the shared recordings aimed at
        // m_dir/recorded for the next job.
        TrackRecording mic = m_mic;
        TrackRecording system = m_system;
        mic.rawFileURL = QUrl::fromLocalFile(folder + u"/mic.caf"_qs);
        system.rawFileURL = QUrl::fromLocalFile(folder + u"/system.caf"_qs);
        MeetingSealingInput input = *MeetingSealingInput::make(mic, system, folder);
        // After the swap both named files exist but each stands under the wrong track, so the
        // input itself has to be refused, not a missing file.
        if (swapInputNames)
            std::swap(input.mic.rawFilePath, input.system.rawFilePath);
        vantor::platform::writeFileAtomically(folder + u"/sealing-input.json"_qs,
                                              encodeSealingInput(input));
        return id;
    }

    // Hidden files are listed too, so a left-over temporary file would break the exact
    // comparisons. Sorting makes the result independent of directory order.
    QStringList filesOf(const QString &id) const
    {
        QStringList names = QDir(folderOf(id)).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installJobLog();

        // A short meeting: a voice on the microphone with one device change,
        // music on the system track.
        const QString recorded = m_dir.filePath(u"recorded"_qs);
        QVERIFY(QDir().mkpath(recorded));
        const auto paths = MeetingRecordingPaths::inFolder(recorded);
        TrackRecorderConfiguration micConfig;
        micConfig.source = TrackSource::mic;
        micConfig.fileURL = paths.micCAF;
        TrackRecorderConfiguration systemConfig;
        systemConfig.source = TrackSource::system;
        systemConfig.fileURL = paths.systemCAF;
        TrackRecorder mic(micConfig);
        TrackRecorder system(systemConfig);
        wait(mic.prepare(mono48k()));
        wait(system.prepare(stereo44k()));
        // Both producers cover about 900 ms: the microphone 400 ms, a 100 ms pause and another 400
        // ms, the system track 90 buffers of 10 ms.
        std::thread micProducer([&] {
            produce(mic, mono48k(), 40, voice);
            // The pause between this mark and updateFormat is the single routeTransition gap
            // checked below. The format stays the same, so only the device change is exercised.
            mic.markRouteTransition(HostTime::now());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            mic.updateFormat(mono48k());
            produce(mic, mono48k(), 40, voice);
        });
        std::thread systemProducer([&] { produce(system, stereo44k(), 90, music); });
        // Both producers must have ended before the stop, so that no buffer is appended to a
        // recorder that is already stopping.
        micProducer.join();
        systemProducer.join();
        // One stop time serves both recorders, so the two tracks end at the same host time.
        const quint64 stopAt = HostTime::now();
        const TrackStopToken micToken = mic.stop(stopAt);
        const TrackStopToken systemToken = system.stop(stopAt);
        m_mic = wait(mic.finish(micToken));
        m_system = wait(system.finish(systemToken));
        QVERIFY(!m_mic.failure && !m_system.failure);
        QCOMPARE(m_mic.gaps.size(), 1);
        QCOMPARE(m_mic.gaps.first().reason, CaptureGapReason::routeTransition);
    }

    void init() { jobLog().clear(); }

    void cleanup() { QDir(root()).removeRecursively(); }

    // All cases share one root and one launch, so a case that disturbs its neighbours shows up.
    // Eight jobs must survive; the rest are removed or left out of the records.
    void recoversEveryKindOfEntry()
    {
        // A sealing record with no sealing deadline is one that was still recording, which is why
        // the expected error speaks of a crash while recording.
        const QString crashedRecording = seed(recordIn(State::sealing));
        QFile::copy(m_mic.rawFileURL.toLocalFile(), fileOf(crashedRecording, u"mic.caf"_qs));
        const QString crashedRelease = seed(recordIn(State::releasingCapture));
        MeetingJobRecord late = recordIn(State::sealing);
        // One second past the deadline is enough to fail the job without another sealing attempt.
        late.sealingDeadline = m_clock.now().addSecs(-1);
        const QString lateSealing = seed(late);
        const QString resealed = seedInterruptedSealing(true);
        const QString rawMissing = seedInterruptedSealing(false);
        const QString wrongInput = seedInterruptedSealing(true, true);
        MeetingJobRecord queued = recordIn(State::queued);
        queued.artifactSHA256 = u"digest"_qs;
        const QString leftover = seed(queued);
        touch(fileOf(leftover, u"mic.caf"_qs));
        MeetingJobRecord uploading = recordIn(State::uploading);
        uploading.cloudJobID = u"cloud-1"_qs;
        uploading.stageDeadline = m_clock.now().addSecs(100);
        uploading.stageDeadlineState = State::uploading;
        const QString kept = seed(uploading);
        const QString done = seed(recordIn(State::done));
        // Four days is beyond the age limit, so even a failed job, whose files are otherwise kept,
        // is removed.
        const QString old = seed(recordIn(State::sealingFailed, 4 * 86400));

        // The name is a well-formed id, so only the lack of a job.json makes this folder an
        // orphan.
        const QString orphan = newId();
        QVERIFY(QDir().mkpath(folderOf(orphan)));
        touch(fileOf(orphan, u"mic.caf"_qs));
        // The id is set before seeding, so the record names one job while its folder is named
        // after another.
        MeetingJobRecord foreign = recordIn(State::queued);
        foreign.id = newId();
        const QString mismatched = seed(foreign);
        const QString notAJob = u"not-a-job"_qs;
        QVERIFY(QDir().mkpath(folderOf(notAJob)));
        touch(root() + u"/notes.txt"_qs);
        QVERIFY(QDir().mkpath(folderOf(u".hidden"_qs)));
        touch(fileOf(u".hidden"_qs, u"job.json"_qs));
        // A record this version cannot read: kept while young, swept once
        // older than the job age limit.
        const QString unreadable = newId();
        QVERIFY(QDir().mkpath(folderOf(unreadable)));
        touch(fileOf(unreadable, u"job.json"_qs), R"({"id":"x","state":"archived"})");
        const QString unreadableOld = newId();
        QVERIFY(QDir().mkpath(folderOf(unreadableOld)));
        touch(fileOf(unreadableOld, u"job.json"_qs), "{");
        {
            // The time is set after the content is written, since writing would renew it. The
            // shift of 259201 seconds is three days and one second.
            QFile file(fileOf(unreadableOld, u"job.json"_qs));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(m_clock.now().addSecs(-259201),
                                     QFileDevice::FileModificationTime));
        }

        auto store = makeStore(root());
        QStringList ready;
        // Set before the launch work starts; a job announced earlier than this would be missed.
        store->setOnJobReady([&](const QString &id) {
            // Announced the moment it is queued, with its record published.
            QCOMPARE(store->records().value(id).state, State::queued);
            ready.append(id);
        });
        wait(store->resumeAfterLaunch());

        // Marked failed; the raw files stay.
        const auto lastError = [&](const QString &id) {
            // Checks that the record in memory and the one in job.json agree before giving back
            // the error text, so each use below covers both.
            const MeetingJobRecord record = store->records().value(id);
            [&] {
                QCOMPARE(record.state, State::sealingFailed);
                QCOMPARE(decodeJobRecord(contentsOf(fileOf(id, u"job.json"_qs))), record);
            }();
            return record.lastError.value_or(QString());
        };
        QCOMPARE(lastError(crashedRecording), u"crashed while recording"_qs);
        QVERIFY(QFile::exists(fileOf(crashedRecording, u"mic.caf"_qs)));
        QCOMPARE(lastError(crashedRelease), u"crashed while releasing recording device"_qs);
        QCOMPARE(lastError(lateSealing), u"sealing deadline exceeded"_qs);
        QCOMPARE(lastError(rawMissing),
                 StoreError::missingSealingInput(u"raw CAF missing"_qs).message());
        QCOMPARE(filesOf(rawMissing),
                 (QStringList {u"job.json"_qs, u"mic.caf"_qs, u"sealing-input.json"_qs}));
        QCOMPARE(lastError(wrongInput), StoreError::invalidSealingInput(wrongInput).message());
        QVERIFY(filesOf(wrongInput).contains(u"system.caf"_qs));

        // Sealed again: queued with the digest and capture quality of what
        // the sealer wrote, its raw inputs gone, announced once.
        const MeetingJobRecord sealed = store->records().value(resealed);
        QCOMPARE(sealed.state, State::queued);
        const TrackManifest manifest =
                decodeManifest(contentsOf(fileOf(resealed, u"manifest.json"_qs)));
        // The digest must agree in three places: the record, the manifest and the bytes of
        // combined.m4a hashed here.
        QCOMPARE(sealed.artifactSHA256, sha256Of(fileOf(resealed, u"combined.m4a"_qs)));
        QCOMPARE(sealed.artifactSHA256, manifest.sha256);
        QVERIFY(sealed.captureQuality);
        QCOMPARE(sealed.captureQuality, MeetingCaptureQualitySummary::fromManifest(manifest));
        // The one transition comes from the device change recorded in initTestCase, so quality
        // data has travelled from the recorder through the input and the manifest into the record.
        QCOMPARE(sealed.captureQuality->routeTransitionCount, 1);
        QCOMPARE(sealed.captureQuality->missingCoverage.first().source, TrackSource::mic);
        QCOMPARE(decodeJobRecord(contentsOf(fileOf(resealed, u"job.json"_qs))), sealed);
        QCOMPARE(filesOf(resealed),
                 (QStringList {u"combined.m4a"_qs, u"job.json"_qs, u"manifest.json"_qs}));
        QVERIFY(isOwnerOnly(fileOf(resealed, u"combined.m4a"_qs)));
        // Comparing the whole list also shows that the job already queued before the launch is not
        // announced.
        QCOMPARE(ready, QStringList {resealed});

        // Queued: only the leftover raw input goes; not announced.
        QCOMPARE(store->records().value(leftover), [&] {
            // seed() filled in the id on its own copy of the record, so the local one still has an
            // empty id.
            MeetingJobRecord expected = queued;
            expected.id = leftover;
            return expected;
        }());
        QCOMPARE(filesOf(leftover), QStringList {u"job.json"_qs});
        MeetingJobRecord expectedKept = uploading;
        expectedKept.id = kept;
        QCOMPARE(store->records().value(kept), expectedKept);

        // Gone: done, aged out, and folders that are no job.
        for (const QString &id : {done, old, orphan, mismatched, notAJob, unreadableOld}) {
            QVERIFY2(!QFileInfo::exists(folderOf(id)), qPrintable(id));
            QVERIFY(!store->records().contains(id));
        }
        // The mismatched record must not appear under the id it carries either, not just under its
        // folder's name.
        QVERIFY(!store->records().contains(foreign.id));
        // Untouched: a plain file, a hidden folder, and the unreadable
        // record that is still young.
        QVERIFY(QFile::exists(root() + u"/notes.txt"_qs));
        QVERIFY(QFile::exists(fileOf(u".hidden"_qs, u"job.json"_qs)));
        QVERIFY(QFile::exists(fileOf(unreadable, u"job.json"_qs)));
        QVERIFY(!store->records().contains(unreadable));
        // The three crashed or late jobs, the three interrupted sealings, the queued one and the
        // uploading one.
        QCOMPARE(store->records().size(), 8);

        QStringList log = jobLog();
        log.sort();
        QStringList expected;
        for (const QString &name : {orphan, mismatched, notAJob, unreadableOld})
            expected.append(u"sweeping orphan meeting job dir="_qs + name);
        expected.sort();
        // Four swept folders plus the one kept unreadable; removing the done and the aged-out job
        // writes no line.
        QCOMPARE(log.size(), expected.size() + 1);
        const qsizetype keptLine = log.indexOf(QRegularExpression(
                u"^keeping unreadable meeting job dir="_qs + unreadable + u" err=.*archived"_qs));
        QVERIFY2(keptLine >= 0, qPrintable(log.join(u'\n')));
        log.removeAt(keptLine);
        QCOMPARE(log, expected);

        // A second launch finds nothing left to do.
        jobLog().clear();
        auto again = makeStore(root());
        QStringList readyAgain;
        again->setOnJobReady([&](const QString &id) { readyAgain.append(id); });
        wait(again->resumeAfterLaunch());
        // The second store starts from disk alone, so equal records show that the first launch
        // wrote all its results to job.json.
        QCOMPARE(again->records(), store->records());
        QVERIFY(readyAgain.isEmpty());
        // The unreadable record is still there and still young, so it is reported again at this
        // launch.
        QCOMPARE(jobLog().size(), 1);
    }

    // A recording started in this run is not the previous run's crash.
    void jobOfThisRunIsLeftAlone()
    {
        // The new job looks just like a crashed recording, sealing with no deadline; what differs
        // is that this same store created it.
        auto store = makeStore(root());
        const MeetingJobRecord recording = store->createJob();
        wait(store->resumeAfterLaunch());
        QCOMPARE(store->job(recording.id), recording);
        QVERIFY(store->hasCaptureReleaseInProgress());
        QVERIFY(jobLog().isEmpty());
    }

    void rootThatCannotBeMade()
    {
        // A plain file where a parent folder is needed makes creating the root fail. The launch
        // then ends with a log line and no records instead of an exception.
        touch(m_dir.filePath(u"blocked"_qs));
        auto store = makeStore(m_dir.filePath(u"blocked/meetings"_qs));
        wait(store->resumeAfterLaunch());
        QVERIFY(store->records().isEmpty());
        QCOMPARE(jobLog().size(), 1);
        QVERIFY2(jobLog().first().startsWith(u"resume root failed: Cannot create folder"_qs),
                 qPrintable(jobLog().first()));
    }

    void removeRecoveryInputsKeepsTheSealedPair()
    {
        MeetingJobRecord record = recordIn(State::queued);
        const QString id = seed(record);
        // rendered.caf is included to show that it is not among the recovery inputs: it stays,
        // while the two raw tracks and the sealing input go.
        for (const char *name : {"mic.caf", "system.caf", "sealing-input.json", "rendered.caf",
                                 "combined.m4a", "manifest.json"})
            touch(fileOf(id, QString::fromLatin1(name)));
        auto store = makeStore(root());
        store->removeRecoveryInputs(id);
        QCOMPARE(filesOf(id),
                 (QStringList {u"combined.m4a"_qs, u"job.json"_qs, u"manifest.json"_qs,
                               u"rendered.caf"_qs}));
        // The inputs are already gone the second time, and that must not count as a failure worth
        // logging.
        store->removeRecoveryInputs(id);
        QVERIFY(jobLog().isEmpty());
    }

private:
    // By default only the file's existence matters. Opening for writing empties an existing file,
    // and the bytes reach the disk when the QFile closes at the end of the function.
    static void touch(const QString &path, const QByteArray &bytes = "x")
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// Runs under a QCoreApplication, so no display is needed while the waits still have an application
// object to work with.
QTEST_GUILESS_MAIN(TestMeetingJobRecovery)
#include "tst_meeting_job_recovery.moc"

// Meeting jobs end to end against morvane-stub (HTTPS, the test authority)
// and orlo-stub's notes turn, the waits on a manual clock: a queued job is
// created in the cloud, uploaded to the storage route, confirmed, polled,
// saved as transcript.json, handed to the engine and ends done; a relaunch
// while transcribing polls the stored cloud job without a new upload; a
// cancel while transcribing deletes the cloud job, then the folder.

#include "MeetingStandIns.h"
#include "MeetingTestSupport.h"
#include "cloud/credentials/CloudCredentials.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonClientError.h"
#include "meeting/jobs/MeetingHandoff.h"
#include "meeting/jobs/MeetingSealingInput.h"
#include "meeting/jobs/MeetingTranscriptionCloud.h"
#include "meeting/jobs/MeetingTranscriptionJobProcessor.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "meeting/recording/HostTime.h"
#include "meeting/recording/TrackRecorder.h"
#include "platform/Clock.h"
#include "support/StubCloudProcess.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTcpServer>

#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

using namespace vantor;
using namespace vantor::meeting;
using namespace vantor::test;
using State = MeetingJobState;

namespace {

using FixedCredentials = vantor::meeting::test::FixedCloudCredentials;

// Appends `count` buffers of 10 ms of a tone at real-time pace.
void produce(RecordingSink &sink, const PCMFormat &format, int count, double hz)
{
    // Ten milliseconds of audio is a hundredth of the sample rate: 48000 Hz gives 480 frames,
    // 44100 Hz gives 441.
    const auto frames = quint32(format.sampleRate / 100);
    // Deadlines are counted from one start point, so a late wake-up shortens the next sleep
    // instead of adding up: buffer 30 is due 300 ms after the start however late buffer 29 was.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        std::this_thread::sleep_until(start + i * std::chrono::milliseconds(10));
        // Buffers follow one another without a gap in sample time. With 480 frames, buffer 3
        // starts at sample 1440.
        const qint64 sampleTime = qint64(i) * frames;
        sink.append(meeting::test::sineBuffer(format, frames, sampleTime, hz, 0.3f),
                    CaptureTimestamp {HostTime::now(), sampleTime});
    }
}

} // namespace

// Each test gets its own folder, clock, store and processor from init(), while the two stub
// processes live for the whole run. The tests put a job in the store, whose job-ready callback
// hands it to the processor, and then call runUntil() to let network answers in and move the
// clock. Results are read back from the store's record, from m_updates and from what the stubs
// recorded.
class TestMeetingJobsEndToEnd : public QObject
{
    Q_OBJECT

private:
    StubCloudProcess m_cloud;
    StubEngineProcess m_engine;
    // Filled once in initTestCase() with the cloud stub's address and a real account key of that
    // stub. Tests that need other values change a copy, so later tests still find working ones.
    FixedCredentials m_credentials;
    // Root of the meetings folder and of the notes folder. Replacing it in init() drops the
    // previous test's directory, which cleanup() has by then freed of its store and processor.
    std::unique_ptr<QTemporaryDir> m_dir;
    // One clock per processor: a dropped processor's waits never resume.
    std::list<platform::ManualClock> m_clocks;
    // The processor keeps a raw pointer to this store, so the processor has to be destroyed first
    // wherever both go.
    std::unique_ptr<MeetingTranscriptionJobStore> m_store;
    std::unique_ptr<MeetingTranscriptionJobProcessor> m_processor;
    // Progress reports in order of arrival, from every processor the current test has made. A
    // job's folder vanishes both on success and on cancel, so these kinds tell the two endings
    // apart.
    QList<std::pair<QString, MeetingBackgroundUpdate::Kind>> m_updates;

    // The newest clock, which is the one runUntil() moves. The list never relocates its elements,
    // so the pointers and references handed out for earlier clocks stay valid when another is
    // added.
    platform::ManualClock &clock() { return m_clocks.back(); }

    // Needs m_dir and the current clock to exist already. It installs no job-ready callback;
    // makeProcessor() does that, so a store on its own does not start jobs here.
    void makeStore()
    {
        MeetingTranscriptionJobStore::Environment environment;
        environment.rootDirectory = m_dir->filePath(u"meetings"_qs);
        environment.clock = &clock();
        // Reports 2^40 bytes free, so the outcome does not hang on the space left on the test
        // machine's disk.
        environment.availableCapacity = [](const QString &) { return qint64(1) << 40; };
        m_store = std::make_unique<MeetingTranscriptionJobStore>(std::move(environment));
    }
    // Zero means the engine stub's own port. It is read when makeProcessor() builds the handoff,
    // so a change takes effect with the next processor.
    int m_enginePort = 0;

    // Builds a processor on the current store and clock, so makeStore() must have run. Calling it
    // again replaces the processor but keeps the store and its jobs.
    void makeProcessor()
    {
        MeetingTranscriptionJobProcessor::Configuration configuration;
        configuration.store = m_store.get();
        configuration.handoff = std::make_shared<MeetingHandoff>(
                std::make_shared<DaemonClient>(m_enginePort ? m_enginePort : m_engine.port()),
                std::nullopt, m_dir->filePath(u"Dadeziz"_qs));
        configuration.makeCloud = [this] { return makeMeetingTranscriptionCloud(m_credentials); };
        // Two terms, which queuedJobEndsDone() expects to find as two entries in the create
        // request.
        configuration.keyterms = [] { return QStringList {u"Vantor"_qs, u"Dadeziz"_qs}; };
        // Waits between steps run on the manual clock, so polling and retry delays pass only as
        // fast as runUntil() advances it.
        configuration.sleep = MeetingTranscriptionJobProcessor::clockSleep(clock());
        configuration.onProgress = [this](const QString &id, const MeetingBackgroundUpdate &u) {
            m_updates.append({id, u.kind});
        };
        m_processor = std::make_unique<MeetingTranscriptionJobProcessor>(std::move(configuration));
        // The callback looks up m_processor when it runs, not when it is set, so it reaches
        // whichever processor is current at that moment.
        m_store->setOnJobReady([this](const QString &id) { m_processor->schedule(id); });
    }
    QString folderOf(const QString &id) const { return m_store->rootDirectory() + u'/' + id; }

    // A job sealed to "queued" whose combined.m4a holds `bytes` bytes.
    QString queuedJob(qint64 bytes)
    {
        // The store's own transitions are used in order, created, sealing, queued, with the files
        // written in between, so the audio and manifest are on disk before the job becomes ready.
        const QString id = m_store->createJob().id;
        m_store->markSealing(id);
        // Left uninitialised because the loop overwrites each byte. Random content gives separate
        // jobs different checksums, so a stored object can be matched to its job.
        QByteArray audio(bytes, Qt::Uninitialized);
        for (qint64 i = 0; i < bytes; ++i)
            audio[i] = char(QRandomGenerator::global()->bounded(256));
        QFile file(folderOf(id) + u"/combined.m4a"_qs);
        file.open(QIODevice::WriteOnly);
        file.write(audio);
        file.close();
        QFile manifest(folderOf(id) + u"/manifest.json"_qs);
        manifest.open(QIODevice::WriteOnly);
        manifest.write("{}");
        manifest.close();
        m_sha = QString::fromLatin1(
                QCryptographicHash::hash(audio, QCryptographicHash::Sha256).toHex());
        // This goes last: it makes the job ready, and the processor may take it up from here on.
        // The checksum must be that of the bytes just written.
        m_store->markQueued(id, m_sha, std::nullopt);
        return id;
    }
    // Hex SHA-256 of the audio written by the latest queuedJob() call, kept for comparison with
    // what the storage route received.
    QString m_sha;

    // Lets the network answer and moves time a second at a time until
    // `done` holds (at most `seconds` of clock time).
    template<typename Done>
    bool runUntil(Done done, int seconds = 120)
    {
        // Five turns of 20 ms make one clock second, so the default 120 seconds is 600 turns, or
        // about 12 seconds of real time before giving up. The condition is tested before each
        // wait, so a state that is reached is seen before the clock can move much past it.
        for (int i = 0; i < seconds * 5; ++i) {
            if (done())
                return true;
            // Spins the event loop, without which no network reply or coroutine continuation would
            // be delivered.
            QTest::qWait(20);
            if (i % 5 == 4)
                clock().advance(1000);
        }
        // One last look, because the final turn waits and advances the clock after its own test of
        // the condition.
        return done();
    }
    // Sets how the cloud stub answers transcription calls, such as the list of states that polling
    // sees. It has to come before the job is queued, since the job may start at once.
    void options(const QJsonObject &body)
    {
        m_cloud.controlCall("POST", u"/control/transcription-options"_qs,
                            QJsonDocument(body).toJson());
    }
    // Tests compare this with a count taken beforehand rather than with a fixed number, so objects
    // stored earlier do not matter.
    qsizetype storedCount()
    {
        return QJsonDocument::fromJson(m_cloud.controlCall("GET", u"/control/storage"_qs))
                .array()
                .size();
    }
    QJsonArray cloudJobs()
    {
        return QJsonDocument::fromJson(m_cloud.controlCall("GET", u"/control/transcriptions"_qs))
                .array();
    }
    // Counts by method as well as path, because creating and listing, or polling and deleting, can
    // share one path.
    int requestsOf(const QString &method, const QString &path)
    {
        int count = 0;
        for (const QJsonValue &request : m_cloud.requests(path))
            if (request.toObject().value(u"method"_qs).toString() == method)
                ++count;
        return count;
    }
    bool reported(const QString &id, MeetingBackgroundUpdate::Kind kind) const
    {
        return m_updates.contains({id, kind});
    }

private slots:
    void initTestCase()
    {
        // The certificate file, address and account key below are taken from the stub after it has
        // started.
        QVERIFY(m_cloud.start());
        // Must be set before the first HTTPS call to the stub, whose certificate is signed by this
        // test authority.
        qputenv("VANTOR_CLOUD_TEST_CA", m_cloud.caFile().toUtf8());
        QVERIFY(m_engine.start());
        m_engine.controlCall("POST", u"/control/capabilities"_qs,
                             R"({"message_idempotency_receipt_v2": true})");
        m_credentials.endpoint = m_cloud.baseUrl().toString();
        m_credentials.key = m_cloud.addAccount(u"meet@example.test"_qs, u"pw"_qs);
    }
    void init()
    {
        m_cloud.reset();
        m_engine.reset();
        options({});
        m_engine.controlCall("POST", u"/control/notes"_qs, R"({"reset": true})");
        m_enginePort = 0;
        m_dir = std::make_unique<QTemporaryDir>();
        // The clock comes before makeStore() and makeProcessor(), which both take the newest one.
        m_clocks.emplace_back();
        m_updates.clear();
        makeStore();
        makeProcessor();
    }

    void queuedJobEndsDone()
    {
        // Taken before the job is queued, so its own upload cannot slip into the count.
        const qsizetype storedBefore = storedCount();
        const QString id = queuedJob(200000);
        // The job folder is removed at the very end, which makes its absence the sign that the job
        // has finished. The next check proves that it ended with notes and not by removal.
        QVERIFY(runUntil([&] { return !QFileInfo::exists(folderOf(id)); }));
        QVERIFY(reported(id, MeetingBackgroundUpdate::Kind::notesReady));
        // The audio reached the storage route whole, with its checksum.
        const QJsonArray stored =
                QJsonDocument::fromJson(m_cloud.controlCall("GET", u"/control/storage"_qs)).array();
        QCOMPARE(stored.size(), storedBefore + 1);
        QCOMPARE(stored.last().toObject().value(u"bytes"_qs).toInteger(), 200000);
        // The storage route gets the checksum in base64 while the store keeps hex, so the value is
        // decoded to its 32 raw bytes and written as 64 hex digits before comparing.
        QCOMPARE(QByteArray::fromBase64(
                         stored.last().toObject().value(u"checksum"_qs).toString().toLatin1())
                         .toHex(),
                 m_sha.toLatin1());
        const QJsonObject created =
                QJsonDocument::fromJson(m_cloud.lastRequest(u"/api/v1/meeting/transcriptions"_qs)
                                                .value(u"body"_qs)
                                                .toString()
                                                .toUtf8())
                        .object();
        QCOMPARE(created.value(u"client_job_id"_qs).toString(), id);
        QCOMPARE(created.value(u"filename"_qs).toString(), u"combined.m4a"_qs);
        QCOMPARE(created.value(u"content_type"_qs).toString(), u"audio/mp4"_qs);
        QCOMPARE(created.value(u"expected_bytes"_qs).toInteger(), 200000);
        QCOMPARE(created.value(u"keyterms"_qs).toArray().size(), 2);
        // The engine wrote the notes under the job's key.
        const QJsonObject notes =
                QJsonDocument::fromJson(m_engine.controlCall("GET", u"/control/notes"_qs)).object();
        // Comparing the whole array also proves that the engine took the message once: a second
        // delivery would add an entry.
        QCOMPARE(notes.value(u"received"_qs).toArray(),
                 QJsonArray {QJsonValue(u"meeting-notes:"_qs + id)});
        QVERIFY(QFile::exists(
                m_dir->filePath(u"Dadeziz/Vantor Meeting Notes "_qs + id + u".md"_qs)));
    }

    // A recording's two generated tracks are sealed by the store into
    // combined.m4a, and that job goes the whole way.
    void jobSealedFromGeneratedTracksEndsDone()
    {
        // This job goes through real recorders and the store's sealing instead of the ready-made
        // file of queuedJob(), so the audio size is not known in advance.
        const QString id = m_store->createJob().id;
        const MeetingRecordingPaths paths = m_store->recordingPaths(id);
        TrackRecorderConfiguration micConfig;
        micConfig.source = TrackSource::mic;
        micConfig.fileURL = paths.micCAF;
        TrackRecorderConfiguration systemConfig;
        systemConfig.source = TrackSource::system;
        systemConfig.fileURL = paths.systemCAF;
        TrackRecorder mic(micConfig);
        TrackRecorder system(systemConfig);
        // Each recorder is prepared with its format before its producer thread starts appending.
        // The two formats differ in rate and channels, so sealing has to bring them together.
        wait(mic.prepare(meeting::test::mono48k()));
        wait(system.prepare(meeting::test::stereo44k()));
        // Sixty buffers of 10 ms are 600 ms per track. The producers run side by side, as the two
        // sources of a recording would.
        std::thread micProducer([&] { produce(mic, meeting::test::mono48k(), 60, 180); });
        std::thread systemProducer([&] { produce(system, meeting::test::stereo44k(), 60, 440); });
        // Both producers are joined before the stop, so no buffer is appended to a recorder that
        // is finishing.
        micProducer.join();
        systemProducer.join();
        // One host time for both stops, so the two tracks end at the same instant instead of a few
        // calls apart.
        const quint64 stopAt = HostTime::now();
        const TrackStopToken micToken = mic.stop(stopAt);
        const TrackStopToken systemToken = system.stop(stopAt);
        const TrackRecording micTrack = wait(mic.finish(micToken));
        const TrackRecording systemTrack = wait(system.finish(systemToken));
        QVERIFY(!micTrack.failure && !systemTrack.failure);

        // The states are passed in order and the sealing input is written before resumeSealing(),
        // which takes up the job from what the store holds.
        m_store->markReleasingCapture(id);
        m_store->markSealing(id);
        m_store->writeSealingInput(id,
                                   *MeetingSealingInput::make(micTrack, systemTrack, folderOf(id)));
        // Counted before the job can be taken up: on a busy machine its upload
        // can be over before the sealing task is seen to end.
        const qsizetype storedBefore = storedCount();
        QCoro::Task<> sealing = m_store->resumeSealing(id);
        QTRY_VERIFY_WITH_TIMEOUT(sealing.isReady(), 30000);
        // Queued, and taken up by the job-ready callback at once.
        const State sealed = m_store->job(id).state;
        QVERIFY2(sealed == State::queued || sealed == State::uploading
                         || sealed == State::transcribing,
                 qPrintable(wireString(sealed)));
        // Read straight after the check above without returning to the event loop, because the
        // folder disappears once the job is done.
        const qint64 bytes = QFileInfo(folderOf(id) + u"/combined.m4a"_qs).size();
        QVERIFY(bytes > 0);
        QVERIFY(runUntil([&] { return !QFileInfo::exists(folderOf(id)); }));
        QVERIFY(reported(id, MeetingBackgroundUpdate::Kind::notesReady));
        const QJsonArray stored =
                QJsonDocument::fromJson(m_cloud.controlCall("GET", u"/control/storage"_qs)).array();
        QCOMPARE(stored.size(), storedBefore + 1);
        QCOMPARE(stored.last().toObject().value(u"bytes"_qs).toInteger(), bytes);
    }

    void relaunchWhileTranscribingPollsTheStoredJob()
    {
        // Several "processing" answers before "completed" keep the job in transcription long
        // enough to be interrupted after its first poll.
        options({{u"states"_qs,
                  QJsonArray {u"processing"_qs, u"processing"_qs, u"processing"_qs,
                              u"completed"_qs}}});
        const qsizetype storedBefore = storedCount();
        const QString id = queuedJob(4096);
        // Waits for a poll on the stored cloud id, not just for the state, so the first processor
        // is known to have got as far as polling.
        QVERIFY(runUntil([&] {
            return requestsOf(u"GET"_qs,
                              u"/api/v1/meeting/transcriptions/"_qs
                                      + m_store->job(id).cloudJobID.value_or(QString()))
                    >= 1;
        }));
        QCOMPARE(m_store->job(id).state, State::transcribing);
        // The next launch: new store, new processor, new clock.
        m_processor.reset();
        m_store.reset();
        m_clocks.emplace_back();
        makeStore();
        // Recovery is finished before a processor exists. No job-ready callback is installed yet,
        // so it is start() below that picks the job up.
        QCoro::Task<> recovering = m_store->resumeAfterLaunch();
        QTRY_VERIFY_WITH_TIMEOUT(recovering.isReady(), 20000);
        makeProcessor();
        m_processor->start();
        QVERIFY(runUntil([&] { return !QFileInfo::exists(folderOf(id)); }));
        // One create request and one new stored object across both launches prove that the second
        // launch went on with the existing cloud job.
        QCOMPARE(requestsOf(u"POST"_qs, u"/api/v1/meeting/transcriptions"_qs), 1);
        QCOMPARE(storedCount(), storedBefore + 1);
        QVERIFY(reported(id, MeetingBackgroundUpdate::Kind::notesReady));
    }

    void cancelWhileTranscribingDeletesTheCloudJob()
    {
        // No "completed" is in the list, so the job does not finish on its own before the cancel.
        options({{u"states"_qs, QJsonArray {u"processing"_qs}}});
        const QString id = queuedJob(4096);
        QVERIFY(runUntil([&] { return m_store->job(id).state == State::transcribing; }));
        // Copied out now, because the job's folder and record are gone by the time the DELETE
        // request is checked.
        const QString cloudID = *m_store->job(id).cloudJobID;
        // Shows that the listing does contain jobs beforehand; otherwise the loop at the end could
        // pass on a list that was always empty.
        QVERIFY(!cloudJobs().isEmpty());
        m_processor->requestCancel(id);
        QVERIFY(runUntil([&] { return !QFileInfo::exists(folderOf(id)); }));
        QVERIFY(reported(id, MeetingBackgroundUpdate::Kind::removed));
        QCOMPARE(requestsOf(u"DELETE"_qs, u"/api/v1/meeting/transcriptions/"_qs + cloudID), 1);
        for (const QJsonValue &job : cloudJobs())
            QVERIFY(job.toObject().value(u"id"_qs).toString() != cloudID);
    }

    void cloudFailureRetries()
    {
        options({{u"states"_qs, QJsonArray {u"retryable_failed"_qs}},
                 {u"error"_qs, u"audio unreadable"_qs}});
        const QString id = queuedJob(4096);
        QVERIFY(runUntil([&] { return m_store->job(id).state == State::retryableFailed; }));
        // The cloud's own error text is kept word for word in the job record.
        QCOMPARE(*m_store->job(id).lastError, u"audio unreadable"_qs);
        // The whole list is compared: this job waits for a retry and no other does.
        QCOMPARE(m_processor->pendingRetryJobIDs(), QStringList {id});
    }

    // Each row is one fault with the error text expected at the start of lastError, the delivery
    // attempt number left in the record, and whether a retry timer is pending. Only the "in
    // progress" row expects attempt 1 and no timer.
    void faults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<qint64>("noteAttempt");
        QTest::addColumn<bool>("timer");
        QTest::newRow("storage 403") << u"storage"_qs << u"HTTP 403"_qs << qint64(0) << true;
        QTest::newRow("engine down") << u"engineDown"_qs << QString() << qint64(0) << true;
        // The expected text comes from the error type itself, so the row follows the message if
        // its wording changes.
        QTest::newRow("in progress")
                << u"inProgress"_qs << DaemonClientError::idempotentRequestInProgress().message()
                << qint64(1) << false;
        QTest::newRow("stream cut")
                << u"noDone"_qs << u"meeting.handoff.error.incomplete"_qs << qint64(0) << true;
    }
    void faults()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(qint64, noteAttempt);
        QFETCH(bool, timer);
        if (fault == u"storage")
            options({{u"storage_status"_qs, 403}});
        if (fault == u"engineDown") {
            // Listening and closing again yields a port number on which nothing answers, so
            // connections to it are refused.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            m_enginePort = closed.serverPort();
            closed.close();
            // The processor from init() already holds a handoff to the stub's port, so a new one
            // is needed for m_enginePort to count. It must be in place before the job is queued.
            makeProcessor();
        }
        if (fault == u"inProgress")
            m_engine.controlCall("POST", u"/control/notes"_qs, R"({"failure": "in_progress"})");
        if (fault == u"noDone")
            m_engine.controlCall("POST", u"/control/notes"_qs, R"({"no_done": true})");
        const QString id = queuedJob(4096);
        // runUntil() returns on the first sight of the failure, before the clock has run on to a
        // retry, which is why exactly one retry is counted below.
        QVERIFY(runUntil([&] { return m_store->job(id).state == State::retryableFailed; }));
        const MeetingJobRecord record = m_store->job(id);
        QVERIFY2(record.lastError->startsWith(message), qPrintable(*record.lastError));
        QCOMPARE(record.retryCount, 1);
        // A record without an attempt number reads as 0, the value used by the rows in which none
        // is kept.
        QCOMPARE(record.noteDeliveryAttempt.value_or(0), noteAttempt);
        QCOMPARE(m_processor->pendingRetryJobIDs().contains(id), timer);
    }

    // An empty column keeps the fixture's working value, so each refused row spoils one thing: the
    // key or the address.
    void cloudFactory_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("usable");
        QTest::newRow("stand-in") << QString() << QString() << true;
        QTest::newRow("masked key") << QString() << u"***"_qs << false;
        QTest::newRow("masked key with blanks") << QString() << u" *** "_qs << false;
        QTest::newRow("blank key") << QString() << u"  "_qs << false;
        // The key never goes out unencrypted to another host.
        QTest::newRow("plain http elsewhere")
                << u"http://cloud.example.test"_qs << QString() << false;
        QTest::newRow("no address") << u"not a url"_qs << QString() << false;
        QTest::newRow("plain http loopback") << u"http://127.0.0.1:9"_qs << QString() << true;
    }
    void cloudFactory()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, key);
        QFETCH(bool, usable);
        FixedCredentials credentials = m_credentials;
        if (!endpoint.isEmpty())
            credentials.endpoint = endpoint;
        if (!key.isEmpty())
            credentials.key = key;
        std::shared_ptr<MeetingTranscriptionCloud> made;
        QString failure;
        // Making the cloud can fail by throwing. The text is caught here so that refused rows can
        // check what the user would be told.
        try {
            made = vantor::test::wait(makeMeetingTranscriptionCloud(credentials));
        } catch (const std::exception &error) {
            failure = describeError(error);
        }
        // Either a cloud or a reason: a null result with no message fails here, before the
        // comparison with the row.
        QVERIFY(made || !failure.isEmpty());
        QCOMPARE(bool(made), usable);
        if (!usable)
            QCOMPARE(failure,
                     u"Meeting transcription is waiting for a valid Morvane Cloud sign-in."_qs);
    }

    // Walks one cloud job through the adapter by hand, without store or processor: create, upload,
    // a refused second upload, confirm, delete. It shows that the upload contract lives in the
    // adapter from createJob() until the upload uses it up.
    void uploadContracts()
    {
        const std::shared_ptr<MeetingTranscriptionCloud> made =
                vantor::test::wait(makeMeetingTranscriptionCloud(m_credentials));
        QVERIFY(made);
        // The concrete adapter type is needed to look at its uploadContracts().
        auto *cloud = dynamic_cast<MorvaneMeetingTranscriptionCloud *>(made.get());
        QVERIFY(cloud);
        const QString audio = m_dir->filePath(u"a.m4a"_qs);
        QFile file(audio);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1000, 'z'));
        file.close();
        const QString sha = QString::fromLatin1(
                QCryptographicHash::hash(QByteArray(1000, 'z'), QCryptographicHash::Sha256)
                        .toHex());
        // The call's failure, or none.
        const auto run = [](auto task) -> std::optional<QString> {
            try {
                vantor::test::wait(std::move(task));
            } catch (const std::exception &error) {
                return describeError(error);
            }
            return std::nullopt;
        };
        // The size of 1000 and the checksum describe the file written above, as the cloud is told
        // of the audio before it receives it.
        const MeetingCloudUpload upload = vantor::test::wait(cloud->createJob(
                u"client-1"_qs, u"combined.m4a"_qs, u"audio/mp4"_qs, 1000, sha, {}));
        QVERIFY(!upload.id.isNull());
        QCOMPARE(upload.state, MeetingCloudState::uploadPending);
        QVERIFY(upload.uploadRequired);
        QVERIFY(cloud->uploadContracts().contains(upload.id));
        QCOMPARE(run(cloud->uploadAudio(audio, upload)), std::nullopt);
        QVERIFY(cloud->uploadContracts().isEmpty());
        // A second upload on the same adapter has no contract left.
        QCOMPARE(run(cloud->uploadAudio(audio, upload)),
                 u"Missing direct-upload contract for meeting job "_qs
                         + upload.id.toString(QUuid::WithoutBraces) + u'.');
        // Confirming moves the job from uploadPending to processing. No transcript is there yet,
        // hence the check for missing utterances.
        const MeetingCloudJob confirmed = vantor::test::wait(cloud->confirmUpload(upload));
        QCOMPARE(confirmed.state, MeetingCloudState::processing);
        QCOMPARE(confirmed.id, upload.id);
        QVERIFY(!confirmed.utterances);
        QCOMPARE(run(cloud->deleteJob(upload.id)), std::nullopt);
        for (const QJsonValue &job : cloudJobs())
            QVERIFY(job.toObject().value(u"client_job_id"_qs).toString() != u"client-1"_qs);
    }

    void cleanup()
    {
        // The processor goes first, since it points into the store. Both go before init() replaces
        // the directory they work in.
        m_processor.reset();
        m_store.reset();
    }
};

QTEST_GUILESS_MAIN(TestMeetingJobsEndToEnd)
#include "tst_meeting_jobs_end_to_end.moc"

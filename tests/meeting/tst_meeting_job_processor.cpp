// The job processor with a scripted cloud and hand-off on a manual clock:
// the road of a job to "done", the polling waits, the retry schedule, the
// classification of notes failures, cancellation at each stage, relaunch,
// stage deadlines, utterance conversion, the first-result race and the
// log-safe error texts.

#include "MeetingProcessorFakes.h"
#include "cloud/records/MorvaneClientError.h"
#include "engine/records/DaemonClientError.h"
#include "meeting/jobs/MeetingErrorText.h"
#include "meeting/jobs/MeetingTranscriptionJobProcessor.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "platform/AppNotifications.h"
#include "platform/Clock.h"
#include "platform/LogRedaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace vantor::meeting;
using namespace vantor::meeting::test;
using State = MeetingJobState;
using ProcessingError = MeetingTranscriptionProcessingError;

namespace {

// The log lives in a function-local static because the message handler is a plain function with no
// access to the test object. It outlasts each test, so init() clears it; otherwise lines from one
// test would count in the next.
QStringList &processorLog()
{
    static QStringList lines;
    return lines;
}

// Qt message handler, installed once by initTestCase(). Lines of the processor's category are kept
// and all others are dropped, not passed on, so a check for an empty log speaks for that one
// category, and warnings from elsewhere do not appear in the test output.
void collect(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    const QByteArrayView category(context.category ? context.category : "");
    if (category == "run.morvane.quillmar.meeting-transcription")
        processorLog().append(message);
}

// One id serves every scripted cloud job, so two jobs in the same test share it. The fake's call
// lines contain it in lower case without braces, which is why the checks format it with
// WithoutBraces.
const QUuid cloudID = QUuid::fromString(u"6f1c2a4e-93b1-4d7a-8e55-2b9f0c3d4e5f"_qs);
// 64 characters is the length of a SHA-256 in hex. The "sha of 63" row passes one character less
// and is turned down before any result is stored.
const QString digest = QString(64, u'a');

// Times are in milliseconds: 1500 to 3250 here becomes 1.5 to 3.25 seconds in a TranscriptSegment.
// The speaker comes last so that calls without one can leave it out.
MeetingCloudUtterance utterance(std::optional<QString> channel, qint64 start, qint64 end,
                                QString text, std::optional<QString> speaker = std::nullopt)
{
    // The fields are filled by position, and the order differs from the parameters: speaker sits
    // second here but last above. Both are optional strings, so swapping channel and speaker would
    // still compile.
    return {std::move(channel), std::move(speaker), start, end, std::move(text), 0.9};
}

MeetingCloudJob cloudJob(MeetingCloudState state, QList<MeetingCloudUtterance> utterances = {},
                         std::optional<QString> error = std::nullopt)
{
    MeetingCloudJob job;
    job.id = cloudID;
    job.state = state;
    // Utterances reach the job only in the completed state. A test that passes them with another
    // state gets a job without them, just as if none had been given.
    if (state == MeetingCloudState::completed)
        job.utterances = utterances;
    job.error = std::move(error);
    return job;
}

QString describe(const std::exception_ptr &error)
{
    return describeError(error);
}

} // namespace

// Each test gets a new folder, store, set of fakes and processor from init(). Nothing moves by
// itself: settle() runs the event loop at a fixed time and advance() moves the manual clock. A
// typical test scripts m_cloud and m_handoff, queues a job, advances, then reads the record, the
// fake's calls, the updates and the log.
class TestMeetingJobProcessor : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The clock is shared by store and processor and is not reset between tests, so its reading at
    // the start of a test is arbitrary. Tests must measure from a start value, as
    // pollingWaitsAndLimit() does.
    platform::ManualClock m_clock;
    // The processor holds a plain pointer to this store, so the store has to outlive it. Declaring
    // it before m_processor gives that order on destruction, and cleanup() and the relaunch test
    // keep it by hand.
    std::unique_ptr<MeetingTranscriptionJobStore> m_store;
    std::shared_ptr<FakeCloud> m_cloud;
    std::shared_ptr<FakeHandoff> m_handoff;
    std::unique_ptr<MeetingTranscriptionJobProcessor> m_processor;
    QList<std::pair<QString, MeetingBackgroundUpdate>> m_updates;
    QStringList m_sessions;
    int m_cloudsMade = 0;
    // While this is set, every request for a cloud throws it. A test clears it to let the next
    // attempt through.
    std::exception_ptr m_makeCloudFailure;

    MeetingTranscriptionJobStore &store() { return *m_store; }
    MeetingTranscriptionJobProcessor &processor() { return *m_processor; }

    // The root path depends on m_dir alone, so a second call in the same test opens the folder
    // that the first store wrote. The relaunch test relies on this.
    std::unique_ptr<MeetingTranscriptionJobStore> makeStore()
    {
        MeetingTranscriptionJobStore::Environment environment;
        environment.rootDirectory = m_dir->filePath(u"meetings"_qs);
        environment.clock = &m_clock;
        // A fixed answer of 2^40 bytes keeps the tests independent of the free space on the
        // machine that runs them.
        environment.availableCapacity = [](const QString &) { return qint64(1) << 40; };
        return std::make_unique<MeetingTranscriptionJobStore>(std::move(environment));
    }

    // Call this after m_store and m_handoff are set, because their current values are copied into
    // the configuration. The cloud is different: m_cloud is read anew at each request.
    void makeProcessor()
    {
        MeetingTranscriptionJobProcessor::Configuration configuration;
        configuration.store = m_store.get();
        configuration.handoff = m_handoff;
        configuration.makeCloud =
                [this]() -> QCoro::Task<std::shared_ptr<MeetingTranscriptionCloud>> {
            // Counted before the throw, so failed requests count too. That is what lets
            // retrySchedule() prove with a count of 0 that no cloud was even asked for.
            ++m_cloudsMade;
            if (m_makeCloudFailure)
                std::rethrow_exception(m_makeCloudFailure);
            // Converted first: QCoro moves from an lvalue of another type.
            co_return std::shared_ptr<MeetingTranscriptionCloud>(m_cloud);
        };
        configuration.keyterms = [] { return QStringList {u"Vantor"_qs}; };
        // All waits of the processor run on the manual clock, so a pause of minutes takes no real
        // time and ends only when a test advances.
        configuration.sleep = MeetingTranscriptionJobProcessor::clockSleep(m_clock);
        configuration.onProgress = [this](const QString &id, const MeetingBackgroundUpdate &u) {
            m_updates.append({id, u});
        };
        configuration.onSessionBound = [this](const QString &id, const QString &session) {
            m_sessions.append(id + u' ' + session);
        };
        m_processor = std::make_unique<MeetingTranscriptionJobProcessor>(std::move(configuration));
        // Sealing a job to "queued" calls this hook at once, which puts the job in a processor
        // queue before the event loop runs. The lambda looks up m_processor at the time of the
        // call, so it follows a replaced processor, but no job may be queued through it while
        // m_processor is null.
        m_store->setOnJobReady([this](const QString &id) { m_processor->schedule(id); });
    }

    QString folderOf(const QString &id) const { return m_store->rootDirectory() + u'/' + id; }

    // A job sealed to "queued" with `bytes` bytes of audio (none: no file).
    QString queuedJob(qint64 bytes = 4096, const QString &sha = digest)
    {
        // The store takes the job through its states in order: created, sealing, queued. The files
        // are written in between, while the job is sealing and nothing has been scheduled yet.
        const QString id = store().createJob().id;
        store().markSealing(id);
        {
            // The inner scope matters: both QFile objects close and flush at its end, so the files
            // are complete on disk when markQueued() hands the job over.
            QFile audio(folderOf(id) + u"/combined.m4a"_qs);
            audio.open(QIODevice::WriteOnly);
            // Zero bytes leave an empty combined.m4a in place. A test that needs the file to be
            // absent removes it afterwards, as retrySchedule() does before it runs the event loop.
            audio.write(QByteArray(bytes, 'x'));
            QFile manifest(folderOf(id) + u"/manifest.json"_qs);
            manifest.open(QIODevice::WriteOnly);
            manifest.write("{}");
        }
        // This must stay the last step, since it fires the job-ready hook and the processor may
        // then start on the files.
        store().markQueued(id, sha, std::nullopt);
        return id;
    }

    void settle()
    {
        // One pass is not enough, because a resumed coroutine may post the event that its next
        // step needs. The clock stands still meanwhile. Where 30 passes may not do, tests use the
        // QTRY macros, which keep running the loop in real time.
        for (int i = 0; i < 30; ++i)
            QCoreApplication::processEvents();
    }
    // Moves time in steps of at most 1 s, letting the event loop run after each.
    void advance(double seconds)
    {
        // Pending steps run first so that they can start their sleeps at the present time. Without
        // this a sleep would begin only after the clock had moved, and would end late.
        settle();
        qint64 left = qint64(seconds * 1000);
        while (left > 0) {
            // Small steps let a wait that follows another one start close to the right moment. 2.9
            // s becomes 2900 ms and moves as 1000, 1000 and 900; a single jump over several
            // polling waits would complete just the first of them.
            const qint64 step = std::min<qint64>(left, 1000);
            m_clock.advance(step);
            left -= step;
            settle();
        }
    }
    MeetingJobRecord record(const QString &id) { return store().job(id); }
    // The end of a job cannot be read from its state, because a finished job's folder is removed.
    // No worker on either stage is used as the sign instead.
    bool idle() const
    {
        return !m_processor->hasTransportWorker() && !m_processor->hasNotesWorker();
    }
    // Searches the whole history, so the update may have been followed by others. A test that
    // cares about the order looks at m_updates itself.
    bool reported(const QString &id, MeetingBackgroundUpdate::Kind kind) const
    {
        for (const auto &[job, update] : m_updates)
            if (job == id && update.kind == kind)
                return true;
        return false;
    }

    // The script of the smooth path: create asks for an upload, confirm says processing, and the
    // first fetch is already completed. Failure tests start from this and change one answer.
    void completedTranscript()
    {
        m_cloud->created = {cloudID, MeetingCloudState::uploadPending, true};
        m_cloud->confirmed = cloudJob(MeetingCloudState::processing);
        // The later utterance comes first on purpose, so the delivered segments are in the right
        // order only if the processor sorts them. The list may be shorter than the number of
        // fetches: pollingWaitsAndLimit() gives one answer for 120 of them.
        m_cloud->fetched = {cloudJob(MeetingCloudState::completed,
                                     {utterance(u"2"_qs, 2000, 3500, u"Thanks."_qs, u"B"_qs),
                                      utterance(u"1"_qs, 0, 1800, u"Welcome."_qs, u"A"_qs)})};
    }

    // A job whose upload stage waits on the cloud's first call, held by `gate`.
    QString jobHeldAtUpload(const std::shared_ptr<Gate> &gate)
    {
        completedTranscript();
        // The gate has to be in place before the job is queued, or the create call could answer
        // during settle() and leave nothing to hold.
        m_cloud->createGate = gate;
        const QString id = queuedJob();
        settle();
        // QCOMPARE leaves its function with a plain return, which a function returning QString
        // does not allow. The lambda gives it a void function; a failure is still recorded, but
        // this helper goes on and returns the id.
        [&] { QCOMPARE(gate->waiting(), 1); }();
        return id;
    }

private slots:
    void initTestCase() { qInstallMessageHandler(collect); }

    // The order counts: the store needs the folder, and the processor needs the store and the
    // hand-off. QTest runs this before each row of a data-driven test too, so no row sees what
    // another left behind.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_store = makeStore();
        m_cloud = std::make_shared<FakeCloud>();
        m_handoff = std::make_shared<FakeHandoff>();
        m_updates.clear();
        m_sessions.clear();
        m_cloudsMade = 0;
        m_makeCloudFailure = nullptr;
        processorLog().clear();
        makeProcessor();
    }

    void cleanup()
    {
        // Workers still waiting on the clock are let go before the objects.
        m_processor.reset();
        // The store goes second because the processor points to it. The settle() after it lets
        // cancelled stages unwind while the fakes they may still refer to are alive.
        m_store.reset();
        settle();
    }

    // Follows one job through both workers: create, upload and confirm at time 0, a fetch at 3 s,
    // then the notes hand-off, after which the job's folder is gone.
    void queuedJobReachesDone()
    {
        completedTranscript();
        const QString id = queuedJob();
        // Checked before the event loop runs, which shows that queueing the job was enough to
        // schedule it.
        QCOMPARE(processor().transportQueue(), QStringList {id});
        settle();
        QCOMPARE(record(id).state, State::transcribing);
        // Three calls and no fetch yet. The first line also shows what create is given: job id,
        // file name, MIME type, the 4096 bytes written by queuedJob() and the start of the digest.
        QCOMPARE(m_cloud->calls,
                 (QStringList {u"create "_qs + id + u" combined.m4a audio/mp4 4096 aaaaaaaa"_qs,
                               u"upload combined.m4a "_qs + cloudID.toString(QUuid::WithoutBraces),
                               u"confirm "_qs + cloudID.toString(QUuid::WithoutBraces)}));
        QCOMPARE(m_cloud->lastKeyterms, QStringList {u"Vantor"_qs});
        QCOMPARE(record(id).cloudJobID, cloudID.toString(QUuid::WithoutBraces));
        // The first fetch waits 3 s after the confirmation.
        advance(2.9);
        QCOMPARE(m_cloud->calls.size(), 3);
        advance(0.1);
        QCOMPARE(m_cloud->calls.size(), 4);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);
        QCOMPARE(m_handoff->deliveryIDs, QStringList {id});
        // Channel 1 becomes the local source and channel 2 the remote one, and the order is by
        // start time, not the order of the cloud's answer. Milliseconds turn into seconds: 1800
        // gives 1.8 and 3500 gives 3.5.
        QCOMPARE(m_handoff->segments.front(),
                 (QList<TranscriptSegment> {
                         {TranscriptSource::local, u"Speaker A: Welcome."_qs, 0, 1.8},
                         {TranscriptSource::remote, u"Speaker B: Thanks."_qs, 2, 3.5}}));
        QVERIFY(!QFileInfo::exists(folderOf(id)));
        QVERIFY(reported(id, MeetingBackgroundUpdate::Kind::notesReady));
        QCOMPARE(m_updates.back().second, MeetingBackgroundUpdate::notesReady());
        // The same cloud object served creation, upload, confirmation and fetching; a second one
        // would raise the count.
        QCOMPARE(m_cloudsMade, 1);
    }

    // The job stays in processing for good, so the limit on fetches has to end the stage. The
    // waits are 3 to 9 s, which add up to 42 s, then 113 waits of 10 s: 1172 s for 120 fetches,
    // inside the loop's 1300.
    void pollingWaitsAndLimit()
    {
        m_cloud->created = {cloudID, MeetingCloudState::uploadPending, true};
        m_cloud->confirmed = cloudJob(MeetingCloudState::processing);
        m_cloud->fetched = {cloudJob(MeetingCloudState::processing)};
        const QString id = queuedJob();
        settle();
        QList<qint64> fetchTimes;
        const qint64 start = m_clock.monotonicMs();
        // Starts at the three calls made before polling (create, upload, confirm), so every change
        // from here on is a fetch.
        qsizetype seen = m_cloud->calls.size();
        for (int second = 0; second < 1300 && record(id).state == State::transcribing; ++second) {
            // One second per round is finer than the shortest wait of 3 s, so a round sees one
            // fetch at most and its time is exact to the second.
            advance(1);
            if (m_cloud->calls.size() != seen) {
                seen = m_cloud->calls.size();
                fetchTimes.append((m_clock.monotonicMs() - start) / 1000);
            }
        }
        QCOMPARE(fetchTimes.size(), 120);
        QList<qint64> waits;
        // Turns fetch times into the gaps between them; the first gap is counted from the
        // confirmation at `start`. Times 3, 7 and 12, for example, give 3, 4 and 5.
        for (qsizetype i = 0; i < fetchTimes.size(); ++i)
            waits.append(fetchTimes[i] - (i ? fetchTimes[i - 1] : 0));
        QCOMPARE(waits.mid(0, 10), (QList<qint64> {3, 4, 5, 6, 7, 8, 9, 10, 10, 10}));
        QCOMPARE(waits.back(), 10);
        QCOMPARE(record(id).state, State::retryableFailed);
        QCOMPARE(*record(id).lastError,
                 u"Meeting transcription is still processing and will retry later."_qs);
        QCOMPARE(record(id).retryCount, 1);
    }

    // The audio stays missing, so every attempt fails the same way and only the retry timing
    // changes from one to the next.
    void retrySchedule()
    {
        const QString id = queuedJob(0);
        QFile::remove(folderOf(id) + u"/combined.m4a"_qs);
        settle();
        const QString message = u"Meeting audio is incomplete: combined.m4a"_qs;
        QCOMPARE(record(id).state, State::retryableFailed);
        QCOMPARE(*record(id).lastError, message);
        QCOMPARE(m_cloudsMade, 0); // the check comes before any cloud
        QCOMPARE(processorLog(), QStringList {u"job failed id="_qs + id + u" err="_qs + message});
        // retryCount 1, 2, 3 wait 5, 10 and 20 s; the fourth failure starts no timer.
        for (const auto &[count, delay] : {std::pair {1, 5}, {2, 10}, {3, 20}}) {
            QCOMPARE(record(id).retryCount, count);
            QCOMPARE(processor().pendingRetryJobIDs(), QStringList {id});
            // One second short of the delay must change nothing, and the last second must bring
            // the next failure. Together they fix the delay from both sides.
            advance(delay - 1);
            QCOMPARE(record(id).retryCount, count);
            advance(1);
            QCOMPARE(record(id).retryCount, count + 1);
        }
        QVERIFY(processor().pendingRetryJobIDs().isEmpty());
        // One line for the first failure and one for each of the three automatic retries.
        QCOMPARE(processorLog().size(), 4);
        // The two ends of the schedule. Count 0 gets the shortest delay, the same as count 1.
        // Doubling from 5 s would reach 2560 s at count 10, so the 300 checked below is a ceiling.
        QCOMPARE(MeetingTranscriptionJobProcessor::automaticRetryDelay(0), 5.0);
        QCOMPARE(MeetingTranscriptionJobProcessor::automaticRetryDelay(10), 300.0);
    }

    // `kind` picks the case in the switch of transportFailures(), so a new row needs a matching
    // case there. `message` is the text expected in the stored record.
    void transportFailures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("cloud 500") << 0 << u"HTTP 500: boom"_qs;
        QTest::newRow("blank cloud error")
                << 1 << u"Meeting transcription failed and will retry."_qs;
        QTest::newRow("cloud error text") << 2 << u"quota gone"_qs;
        QTest::newRow("upload pending without contract")
                << 3
                << u"Missing direct-upload contract for meeting job 6f1c2a4e-93b1-4d7a-8e55-2b9f0c3d4e5f."_qs;
        QTest::newRow("bad channel")
                << 4 << u"Transcription returned an unknown audio channel: 3"_qs;
        // The channel of this utterance is unknown as well, but its blank text makes it skipped
        // before the channel is looked at. The result is an empty transcript rather than a bad
        // channel.
        QTest::newRow("empty transcript")
                << 5 << u"Transcription completed without any usable utterances."_qs;
        // The two id formats differ: this message shows the expected id in upper case, while the
        // missing-contract message above shows it in lower case.
        QTest::newRow("mismatch")
                << 6
                << u"Meeting job mismatch: expected 6F1C2A4E-93B1-4D7A-8E55-2B9F0C3D4E5F, got 00000000-0000-0000-0000-000000000001."_qs;
        QTest::newRow("missing credentials")
                << 7 << u"Meeting transcription is waiting for a valid Morvane Cloud sign-in."_qs;
        QTest::newRow("sha of 63") << 8 << u"Meeting audio is incomplete: SHA-256"_qs;
        QTest::newRow("empty audio") << 9 << u"Meeting audio is incomplete: empty combined.m4a"_qs;
        QTest::newRow("created cancelling")
                << 10 << u"Unexpected meeting transcription state: cancelling"_qs;
        // A link no strict parser takes keeps neither its query in the
        // stored error nor in the log.
        QTest::newRow("cloud error quoting a signed link")
                << 11 << u"PUT https://u.example/x?[redacted] refused"_qs;
        // The credential refused: the window is told the session expired.
        QTest::newRow("session expired") << 12 << u"HTTP 401: Session expired"_qs;
    }
    void transportFailures()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        // Everything would succeed with this script; each case below breaks a single part, so the
        // stored error can come from that part alone.
        completedTranscript();
        qint64 bytes = 10;
        QString sha = digest;
        switch (kind) {
        case 0:
            m_cloud->fetchFailure =
                    std::make_exception_ptr(MorvaneClientError::httpError(500, u"boom"_qs));
            break;
        case 1:
            m_cloud->fetched = {cloudJob(MeetingCloudState::retryableFailed, {}, u"  \n "_qs)};
            break;
        case 2:
            m_cloud->fetched = {
                    cloudJob(MeetingCloudState::retryableFailed, {}, u" quota gone "_qs)};
            break;
        case 3:
            // The state stays uploadPending while no upload is offered, and the processor treats
            // that contradiction as an error instead of going on to confirm.
            m_cloud->created.uploadRequired = false;
            break;
        case 4:
            // The first utterance is good and the second has channel 3. One bad channel fails the
            // whole transcript; the good part is not kept.
            m_cloud->fetched = {cloudJob(
                    MeetingCloudState::completed,
                    {utterance(u"1"_qs, 0, 10, u"a"_qs), utterance(u"3"_qs, 20, 30, u"b"_qs)})};
            break;
        case 5:
            m_cloud->fetched = {
                    cloudJob(MeetingCloudState::completed, {utterance(u"9"_qs, 0, 10, u"  "_qs)})};
            break;
        case 6: {
            MeetingCloudJob other = cloudJob(MeetingCloudState::processing);
            other.id = QUuid::fromString(u"00000000-0000-0000-0000-000000000001"_qs);
            m_cloud->fetched = {other};
            break;
        }
        case 7:
            m_makeCloudFailure =
                    std::make_exception_ptr(ProcessingError::missingCloudCredentials());
            break;
        case 8:
            sha = QString(63, u'a');
            break;
        case 9:
            bytes = 0;
            break;
        case 10:
            m_cloud->created.state = MeetingCloudState::cancelling;
            break;
        case 11:
            m_cloud->fetched = {
                    cloudJob(MeetingCloudState::retryableFailed, {},
                             u"PUT https://u.example/x?token=SECRET123&q=a|b refused"_qs)};
            break;
        case 12:
            // The body is JSON, yet the stored error shows just its message field after the status
            // code.
            m_cloud->createFailure = std::make_exception_ptr(MorvaneClientError::httpError(
                    401, u"{\"error\":\"unauthorized\",\"message\":\"Session expired\"}"_qs));
            break;
        }
        // The notification object is shared by the whole process, so the spy is connected before
        // the job is queued. Nothing emitted earlier is counted.
        QSignalSpy expired(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdSessionExpired);
        const QString id = queuedJob(bytes, sha);
        // Three seconds reach the first fetch but stay below the first retry delay of 5 s. A job
        // that fails at once, before any fetch, is therefore still on its first attempt when it is
        // checked.
        advance(3);
        QTRY_COMPARE_WITH_TIMEOUT(record(id).state, State::retryableFailed, 20000);
        QCOMPARE(*record(id).lastError, message);
        QCOMPARE(expired.count(), kind == 12 ? 1 : 0);
        QCOMPARE(processor().pendingRetryJobIDs(), QStringList {id});
        // A transcript file would send the retry to the notes stage, so none may be left by a
        // failed transport stage.
        QVERIFY(!QFileInfo::exists(folderOf(id) + u"/transcript.json"_qs));
        QVERIFY(!processorLog().join(u'\n').contains(u"SECRET123"));
    }

    void transcriptSegments()
    {
        using P = MeetingTranscriptionJobProcessor;
        // Channel and text are trimmed before use: " 1 " still counts as channel 1.
        QCOMPARE(P::makeTranscriptSegment(utterance(u" 1 "_qs, 1500, 3250, u" hi "_qs))->source,
                 TranscriptSource::local);
        const TranscriptSegment segment =
                *P::makeTranscriptSegment(utterance(u"2"_qs, 1500, 3250, u"hi"_qs, u" A "_qs));
        QCOMPARE(segment,
                 (TranscriptSegment {TranscriptSource::remote, u"Speaker A: hi"_qs, 1.5, 3.25}));
        // A speaker made of blanks counts as no speaker, so the text gets no "Speaker" prefix.
        QCOMPARE(P::makeTranscriptSegment(utterance(u"1"_qs, 0, 1, u"x"_qs, u"  "_qs))->text,
                 u"x"_qs);
        // Skipped even with a bad channel: no text, negative start, end before start.
        for (const MeetingCloudUtterance &skipped :
             {utterance(u"3"_qs, 0, 1, u" "_qs), utterance(u"3"_qs, -1, 1, u"x"_qs),
              utterance(u"3"_qs, 5, 4, u"x"_qs)})
            QVERIFY(!P::makeTranscriptSegment(skipped));
        try {
            P::makeTranscriptSegment(utterance(std::nullopt, 0, 1, u"x"_qs));
            QFAIL("no error");
        } catch (const ProcessingError &error) {
            QCOMPARE(error.message(),
                     u"Transcription returned an unknown audio channel: missing"_qs);
        }
        // Sorted by start, then by end. The three that start at 100 come before 500, and of those
        // the two ending at 300 come before the one ending at 800. "a" and "a2" tie on both times
        // and come out in input order.
        const QList<TranscriptSegment> sorted = P::makeTranscriptSegments(
                {utterance(u"1"_qs, 500, 900, u"c"_qs), utterance(u"1"_qs, 100, 800, u"b"_qs),
                 utterance(u"2"_qs, 100, 300, u"a"_qs), utterance(u"2"_qs, 100, 300, u"a2"_qs)});
        QStringList texts;
        for (const TranscriptSegment &s : sorted)
            texts.append(s.text);
        QCOMPARE(texts, (QStringList {u"a"_qs, u"a2"_qs, u"b"_qs, u"c"_qs}));
    }

    // The first flag asks for a new delivery attempt, the second for an automatic retry.
    // notesFailures() shows the effect of both: {true, false} raises the attempt to 1 without a
    // timer, {false, true} keeps the attempt and starts one.
    void notesFailureClassification()
    {
        using P = MeetingTranscriptionJobProcessor;
        // Taken by value with its own type, since make_exception_ptr stores the static type it is
        // given. Passing a base class reference would lose the type that the classification looks
        // for.
        const auto classify = [](auto error) {
            return P::classifyNotesFailure(std::make_exception_ptr(error));
        };
        QCOMPARE(classify(DaemonClientError::idempotentRequestInProgress()),
                 (MeetingNotesFailureClass {true, false}));
        QCOMPARE(classify(DaemonClientError::idempotentRequestFailed()),
                 (MeetingNotesFailureClass {true, true}));
        QCOMPARE(classify(MeetingHandoffError(MeetingHandoffError::Case::missingDeliveryReceipt)),
                 (MeetingNotesFailureClass {true, true}));
        QCOMPARE(classify(MeetingHandoffError(MeetingHandoffError::Case::invalidDeliveryReceipt)),
                 (MeetingNotesFailureClass {true, true}));
        QCOMPARE(classify(MeetingHandoffError(
                         MeetingHandoffError::Case::streamEndedWithoutTerminal)),
                 (MeetingNotesFailureClass {false, true}));
        QCOMPARE(classify(DaemonClientError::serverError(500, u"x"_qs)),
                 (MeetingNotesFailureClass {false, true}));
        // An exception of a type unknown to the processor is treated like a server error: same
        // delivery id, automatic retry.
        QCOMPARE(classify(std::runtime_error("other")), (MeetingNotesFailureClass {false, true}));
    }

    // The three rows cover the three flag pairs seen in notesFailureClassification(), this time
    // through a whole job.
    void notesFailures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("attempt");
        QTest::addColumn<bool>("timer");
        QTest::newRow("in progress") << 0 << qint64(1) << false;
        QTest::newRow("request failed") << 1 << qint64(1) << true;
        QTest::newRow("server error") << 2 << qint64(0) << true;
    }
    void notesFailures()
    {
        QFETCH(int, kind);
        QFETCH(qint64, attempt);
        QFETCH(bool, timer);
        completedTranscript();
        const std::exception_ptr failure = kind == 0
                ? std::make_exception_ptr(DaemonClientError::idempotentRequestInProgress())
                : kind == 1 ? std::make_exception_ptr(DaemonClientError::idempotentRequestFailed())
                            : std::make_exception_ptr(DaemonClientError::serverError(500, u"x"_qs));
        // A single failure is scripted, so the second delivery, where there is one, goes through.
        m_handoff->failures = {failure};
        const QString id = queuedJob();
        advance(3);
        QTRY_COMPARE_WITH_TIMEOUT(record(id).state, State::retryableFailed, 20000);
        QCOMPARE(record(id).noteDeliveryAttempt.value_or(0), attempt);
        QCOMPARE(processor().pendingRetryJobIDs().contains(id), timer);
        if (!timer)
            return;
        // The retry goes to the notes stage (the transcript is saved), under
        // the delivery id of the new attempt.
        advance(5);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folderOf(id)), 20000);
        // A raised attempt adds ":1" to the job id, which makes it a new request to the receiver.
        // After the server error the id is repeated unchanged, so both deliveries count as the
        // same one.
        QCOMPARE(m_handoff->deliveryIDs, (QStringList {id, attempt ? id + u":1"_qs : id}));
        // One creation in total shows that the retry did not go back through the cloud stages.
        QCOMPARE(m_cloud->calls.filter(u"create"_qs).size(), 1);
    }

    void approvalWaitAndSessions()
    {
        completedTranscript();
        QString seenID;
        m_handoff->gate = std::make_shared<Gate>();
        // Runs within the hand-off and reports a session, then a wait for approval. The gate keeps
        // the hand-off from returning, so the job stays in that state until the test moves it.
        m_handoff->during = [this](const MeetingHandingOff::SessionStarted &started,
                                   const MeetingHandingOff::ApprovalWaitChanged &approval) {
            started(u"meeting-session"_qs);
            approval(true);
        };
        const QString id = queuedJob();
        advance(3);
        QTRY_COMPARE_WITH_TIMEOUT(record(id).state, State::waitingForApproval, 20000);
        // Waiting for a person has no time limit, so the deadline of the notes stage is taken off
        // the record. It comes back below when the approval wait ends.
        QVERIFY(!record(id).stageDeadline);
        QCOMPARE(m_sessions, QStringList {id + u" meeting-session"_qs});
        // Twenty minutes of waiting do not time out.
        advance(1200);
        QCOMPARE(record(id).state, State::waitingForApproval);
        processor().applyApprovalState(id, false);
        QCOMPARE(record(id).state, State::generatingNotes);
        QVERIFY(record(id).stageDeadline);
        // Then the notes deadline runs and the hand-off is cancelled.
        advance(601);
        QTRY_COMPARE_WITH_TIMEOUT(record(id).state, State::retryableFailed, 20000);
        QCOMPARE(*record(id).lastError,
                 u"Meeting stage exceeded its product deadline: generatingNotes."_qs);
        // The hand-off is let go only after its stage has already failed. Its late return must not
        // turn the failed job into a finished one.
        m_handoff->gate->open();
        settle();
        QCOMPARE(record(id).state, State::retryableFailed);
    }

    // The fetch call itself never answers here, so the polling limit cannot end the stage. The
    // deadline has to interrupt a call in flight.
    void stageDeadlinePassesMidCall()
    {
        completedTranscript();
        m_cloud->fetchGate = std::make_shared<Gate>();
        const QString id = queuedJob();
        advance(3);
        // Confirms that the fetch is really held at the gate; otherwise the deadline would be
        // tested against a stage between two calls.
        QCOMPARE(m_cloud->fetchGate->waiting(), 1);
        advance(1800);
        QTRY_COMPARE_WITH_TIMEOUT(record(id).state, State::retryableFailed, 20000);
        QCOMPARE(*record(id).lastError,
                 u"Meeting stage exceeded its product deadline: transcribing."_qs);
        // The late answer is dropped.
        m_cloud->fetchGate->open();
        settle();
        QCOMPARE(record(id).state, State::retryableFailed);
        QVERIFY(!QFileInfo::exists(folderOf(id) + u"/transcript.json"_qs));
    }

    // The upload stage's first call against its deadline and the cancel:
    // whichever comes first decides, and what comes later changes nothing.
    void uploadStageRace_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("the call answers") << u"answer"_qs;
        QTest::newRow("the deadline passes") << u"deadline"_qs;
        QTest::newRow("the job is cancelled") << u"cancel"_qs;
    }
    void uploadStageRace()
    {
        QFETCH(QString, first);
        auto gate = std::make_shared<Gate>();
        const QString id = jobHeldAtUpload(gate);
        QCOMPARE(record(id).state, State::uploading);
        // The upload is the step right after the held create call. Its presence in the call list
        // tells whether the stage went on after the race was decided.
        const QString upload = u"upload combined.m4a "_qs + cloudID.toString(QUuid::WithoutBraces);
        if (first == u"answer") {
            gate->open();
            settle();
            QVERIFY(m_cloud->calls.contains(upload));
            QCOMPARE(record(id).state, State::transcribing);
        } else if (first == u"deadline") {
            advance(MeetingJobConfiguration::uploadTimeout);
            QTRY_COMPARE_WITH_TIMEOUT(record(id).state, State::retryableFailed, 20000);
            QCOMPARE(*record(id).lastError,
                     u"Meeting stage exceeded its product deadline: uploading."_qs);
            // The late answer is dropped.
            gate->open();
            settle();
            QCOMPARE(record(id).state, State::retryableFailed);
            QVERIFY(!m_cloud->calls.contains(upload));
        } else {
            processor().requestCancel(id);
            // The state changes within requestCancel() itself, before the event loop runs. The
            // cleanup that follows is done by the worker.
            QCOMPARE(record(id).state, State::cancelling);
            settle();
            // The cancellation asks the cloud for the job it holds, then
            // deletes it; the first answer, arriving with it, is dropped.
            gate->open();
            settle();
            QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folderOf(id)), 20000);
            QVERIFY(m_cloud->calls.contains(u"delete "_qs
                                            + cloudID.toString(QUuid::WithoutBraces)));
            QVERIFY(!m_cloud->calls.contains(upload));
            // A cancelled stage ends with an error internally, but that is the expected way out
            // and must not be logged as a failed job.
            QVERIFY2(processorLog().isEmpty(), qPrintable(processorLog().join(u'\n')));
        }
    }

    // The processor goes (as it does with the application) while the upload
    // stage waits on the cloud: whatever ends that wait later, the stage
    // never reaches the processor or the store again.
    void processorGoesWhileAStageWaits_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("the call answers at once") << u"answer now"_qs;
        QTest::newRow("the call answers later") << u"answer"_qs;
        QTest::newRow("the call fails") << u"fail"_qs;
        QTest::newRow("the deadline passes") << u"deadline"_qs;
    }
    void processorGoesWhileAStageWaits()
    {
        QFETCH(QString, then);
        auto gate = std::make_shared<Gate>();
        const QString id = jobHeldAtUpload(gate);
        // Snapshots taken while the stage is held. They are compared at the end, so any later call
        // to the cloud or progress update shows up as a difference.
        const QStringList calls = m_cloud->calls;
        const qsizetype updates = m_updates.size();
        // Destroys the processor while its stage is suspended in the create call. The store and
        // the fakes stay alive, so the coroutine could still reach them if it went on.
        m_processor.reset();
        // Before the event loop runs the cancellation's handlers: the answer
        // resumes the stage from inside the gate.
        if (then == u"answer now")
            gate->open();
        settle();
        if (then == u"answer")
            gate->open();
        if (then == u"fail")
            gate->open(std::make_exception_ptr(std::runtime_error("late")));
        if (then == u"deadline") {
            advance(MeetingJobConfiguration::uploadTimeout);
            gate->open();
        }
        settle();
        // The record must stay as it was at the moment the processor went. Neither a failure nor a
        // cancellation may be written.
        QCOMPARE(record(id).state, State::uploading);
        QCOMPARE(m_cloud->calls, calls);
        QCOMPARE(m_updates.size(), updates);
    }

    // The transport worker runs one job at a time, so the second job waits while the first is held
    // in its fetch. Cancelling the first must clean it up and then let the second run to its end.
    void cancelWhileTranscribing()
    {
        completedTranscript();
        m_cloud->fetchGate = std::make_shared<Gate>();
        const QString other = queuedJob();
        const QString id = queuedJob();
        advance(3);
        QCOMPARE(processor().activeTransportJobID(), other);
        processor().requestCancel(other);
        QCOMPARE(record(other).state, State::cancelling);
        // The cancelled job is put ahead of the waiting one, so its cleanup does not have to wait
        // for a full transcription.
        QCOMPARE(processor().transportQueue(), (QStringList {other, id}));
        settle();
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folderOf(other)), 20000);
        QVERIFY(m_cloud->calls.contains(u"delete "_qs + cloudID.toString(QUuid::WithoutBraces)));
        QVERIFY(reported(other, MeetingBackgroundUpdate::Kind::removed));
        // The cancelled job was not run twice: no spurious failure line.
        QVERIFY2(processorLog().isEmpty(), qPrintable(processorLog().join(u'\n')));
        m_cloud->fetchGate->open();
        // Removing the gate lets the second job's fetch answer directly. The advance(3) below
        // covers that job's own first polling wait.
        m_cloud->fetchGate.reset();
        advance(3);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folderOf(id)), 20000);
    }

    // The cancelled job is in the notes stage, but its cloud job still has to be deleted. It
    // therefore moves to the transport queue, although the notes worker was the one running it.
    void cancelDuringNotesGoesToTheTransportWorker()
    {
        completedTranscript();
        m_handoff->gate = std::make_shared<Gate>();
        const QString id = queuedJob();
        advance(3);
        QTRY_COMPARE_WITH_TIMEOUT(processor().activeNotesJobID(), id, 20000);
        processor().requestCancel(id);
        QCOMPARE(processor().transportQueue(), QStringList {id});
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folderOf(id)), 20000);
        QVERIFY(m_cloud->calls.back().startsWith(u"delete "_qs));
        // Either outcome is accepted: the hand-off has noticed the cancellation, or it is still
        // waiting at the gate. The job's folder is already gone by then, so the cleanup did not
        // depend on it.
        QTRY_VERIFY_WITH_TIMEOUT(m_handoff->sawCancel || m_handoff->gate->waiting() == 1, 20000);
        m_handoff->gate->open();
        settle();
        QVERIFY(processorLog().isEmpty());
    }

    void cancelWithoutCloudIdentity()
    {
        // A job that never got its sealed audio has no cloud job: it is removed.
        m_makeCloudFailure = std::make_exception_ptr(ProcessingError::missingCloudCredentials());
        const QString id = queuedJob();
        QFile::remove(folderOf(id) + u"/combined.m4a"_qs);
        settle();
        QCOMPARE(record(id).state, State::retryableFailed);
        processor().requestCancel(id);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folderOf(id)), 20000);
        QVERIFY(reported(id, MeetingBackgroundUpdate::Kind::removed));
        QVERIFY(m_cloud->calls.isEmpty());
        // The failed attempt had started a retry timer. Cancelling has to drop it, or it would
        // later fire for a job that no longer exists.
        QVERIFY(processor().pendingRetryJobIDs().isEmpty());
    }

    void cancelLearnsTheCloudJobAndRetriesAFailedDelete()
    {
        m_cloud->created = {cloudID, MeetingCloudState::processing, false};
        m_cloud->deleteFailure =
                std::make_exception_ptr(MorvaneClientError::httpError(500, u"down"_qs));
        // The first run fails before any cloud call, which leaves a job with complete audio but no
        // cloud id. That is the case in which cancelling must first find out the id.
        m_makeCloudFailure = std::make_exception_ptr(ProcessingError::missingCloudCredentials());
        const QString id = queuedJob();
        settle();
        m_makeCloudFailure = nullptr;
        processor().requestCancel(id);
        settle();
        // Create, to learn the cloud id, followed by the delete that fails.
        QCOMPARE(m_cloud->calls.size(), 2);
        QVERIFY(m_cloud->calls.front().startsWith(u"create "_qs));
        QCOMPARE(record(id).state, State::cancelling);
        // The count stands at 1 even though both the first run and the delete have failed, so the
        // next try follows after 5 s, as advanced below.
        QCOMPARE(record(id).retryCount, 1);
        // The id is saved although the delete failed, so the next try can go straight to deleting.
        QCOMPARE(record(id).cloudJobID, cloudID.toString(QUuid::WithoutBraces));
        QVERIFY(processorLog().back().startsWith(u"cancellation cleanup failed id="_qs + id));
        m_cloud->deleteFailure = nullptr;
        advance(5);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folderOf(id)), 20000);
        // The stored id is used: no second creation.
        QCOMPARE(m_cloud->calls.filter(u"create"_qs).size(), 1);
    }

    void relaunchWhileTranscribingPollsWithoutUpload()
    {
        completedTranscript();
        // Without the hook the first processor never sees the job, and the test can set its states
        // by hand as an interrupted launch would have left them.
        m_store->setOnJobReady({});
        const QString id = queuedJob();
        store().markUploading(id, cloudID.toString(QUuid::WithoutBraces));
        store().markTranscribing(id, cloudID.toString(QUuid::WithoutBraces));
        // The next launch: a new store reads the folder, a new processor starts.
        m_processor.reset();
        m_store = makeStore();
        // The task is kept in a named variable because its isReady() is polled below. Recovery has
        // to be complete before the new processor starts and reads the jobs.
        QCoro::Task<> recovering = m_store->resumeAfterLaunch();
        QTRY_VERIFY_WITH_TIMEOUT(recovering.isReady(), 20000);
        // Must come after the store was replaced, since the configuration takes the pointer that
        // m_store holds now.
        makeProcessor();
        processor().start();
        settle();
        // The clock has not moved since start(), so the first fetch after a relaunch does not wait
        // the 3 s that follow a confirmation.
        QCOMPARE(m_cloud->calls,
                 QStringList {u"fetch "_qs + cloudID.toString(QUuid::WithoutBraces)});
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folderOf(id)), 20000);
        QVERIFY(m_cloud->calls.filter(u"create"_qs).isEmpty());
    }

    void startSchedulesResumableJobsOnly()
    {
        m_store->setOnJobReady({});
        const QString queued = queuedJob();
        // A job still being sealed has no finished audio, so start() must leave it out of both
        // queues.
        const QString sealing = store().createJob().id;
        store().markSealing(sealing);
        const QString failed = queuedJob();
        store().markUploading(failed, std::nullopt);
        store().markRetryableFailed(failed, u"x"_qs, false);
        // The saved transcript decides the queue: with this file in the folder the failed job
        // resumes at the notes stage, and without it the job would have to go through transport.
        QFile transcript(folderOf(failed) + u"/transcript.json"_qs);
        transcript.open(QIODevice::WriteOnly);
        transcript.write("[]");
        // Closed by hand because the QFile object lives on to the end of the test, and the content
        // should be on disk before start() looks at the folder.
        transcript.close();
        processor().start();
        // The event loop has not run since start(), so the queues are seen exactly as start()
        // filled them. Scheduling the same job again below must not add a second entry.
        QCOMPARE(processor().transportQueue(), QStringList {queued});
        QCOMPARE(processor().notesQueue(), QStringList {failed});
        processor().schedule(queued);
        QCOMPARE(processor().transportQueue(), QStringList {queued});
        // An explicit retry of a queued job is rejected and logged.
        processor().retry(queued);
        QVERIFY(processorLog().back().startsWith(u"explicit retry rejected id="_qs + queued));
        // The request has no effect on a job that is still being sealed; its state stays as it
        // was.
        processor().requestCancel(sealing);
        QCOMPARE(record(sealing).state, State::sealing);
    }

    void raceFirstResult_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("both at once") << 0;
        QTest::newRow("b first") << 1;
        QTest::newRow("both fail") << 2;
        QTest::newRow("cancelled before") << 3;
        QTest::newRow("cancelled before, a failed") << 4;
    }
    void raceFirstResult()
    {
        QFETCH(int, kind);
        auto gate = std::make_shared<Gate>();
        int aRuns = 0;
        // Receives the token that the race gives to the held operation, so the test can see
        // whether the loser was told to stop. In kind 3 both sides write it, and it keeps the one
        // that started last.
        MeetingCancelToken aToken;
        const MeetingRaceOperation<int> immediate = [](MeetingCancelToken) -> QCoro::Task<int> {
            co_return 1;
        };
        const MeetingRaceOperation<int> held =
                [gate, &aToken](MeetingCancelToken token) -> QCoro::Task<int> {
            aToken = token;
            co_await *gate;
            co_return 7;
        };
        const MeetingRaceOperation<int> failing = [](MeetingCancelToken) -> QCoro::Task<int> {
            // The co_return after the throw is never reached, but it makes the lambda a coroutine.
            // Without it the exception would leave the call directly instead of being stored in
            // the task.
            throw std::runtime_error("first");
            co_return 0;
        };
        const MeetingRaceOperation<int> failingLater =
                [gate](MeetingCancelToken) -> QCoro::Task<int> {
            co_await *gate;
            throw std::runtime_error("second");
        };
        MeetingCancelToken caller = MeetingCancellation::make();
        // Kind 0 keeps these two: both sides are finished as soon as they start. The awaiting
        // coroutine must still be resumed just once.
        MeetingRaceOperation<int> a = immediate, b = immediate;
        if (kind == 1) {
            a = held;
            b = [](MeetingCancelToken) -> QCoro::Task<int> { co_return 2; };
        } else if (kind == 2) {
            a = failing;
            b = failingLater;
        } else if (kind == 3) {
            a = held;
            b = held;
            // Cancelled before the race begins. In kind 3 neither side has a result, so the
            // outcome is the cancellation error; in kind 4 side a has already failed, and its own
            // error is the one reported.
            caller->cancel();
        } else if (kind == 4) {
            a = failing;
            b = held;
            caller->cancel();
        }
        // Counts how often the awaiting coroutine gets past the race. The second side finishes
        // after the gate opens, and a second resumption would make this 2.
        int resumed = 0;
        std::optional<int> value;
        QString failure;
        // Named: its captures are read when the race resumes it.
        const auto awaiting = [&]() -> QCoro::Task<> {
            try {
                QCoro::Task<int> racing = meeting::raceFirstResult<int>(a, b, caller);
                value = co_await std::move(racing);
            } catch (const std::exception &error) {
                failure = QString::fromUtf8(error.what());
            }
            ++resumed;
        };
        // A QCoro task starts at once and goes on when its handle is dropped. It writes to locals
        // of this function by reference, so it has to finish before the function returns; opening
        // the gate and settling sees to that.
        awaiting();
        settle();
        gate->open();
        settle();
        QCOMPARE(resumed, 1);
        Q_UNUSED(aRuns);
        switch (kind) {
        case 0:
            QCOMPARE(value, 1);
            break;
        case 1:
            QCOMPARE(value, 2);
            // The winner's result cancels the token of the side still running.
            QVERIFY(aToken && aToken->isCancelled());
            break;
        case 2:
            QCOMPARE(failure, u"first"_qs);
            break;
        case 3:
            QCOMPARE(failure, MeetingCancellationError().message());
            QVERIFY(aToken && aToken->isCancelled());
            break;
        case 4:
            QCOMPARE(failure, u"first"_qs);
            break;
        }
    }

    void errorTexts()
    {
        const auto safe = [](const QString &text) { return safeErrorDescription(Error(text)); };
        QCOMPARE(safe(u"PUT https://h/p?sig=x failed"_qs), u"PUT https://h/p?[redacted] failed"_qs);
        // User name and password are removed as well, and a fragment is treated like a query. The
        // full stop belongs to the sentence, not to the link, and stays.
        QCOMPARE(safe(u"see https://u:pw@host/a#frag."_qs), u"see https://host/a?[redacted]."_qs);
        QCOMPARE(safe(u"plain https://host/path/x ok"_qs), u"plain https://host/path/x ok"_qs);
        // The text is cut at 1000 characters, with no ellipsis added.
        QCOMPARE(safe(QString(5000, u'e')), QString(1000, u'e'));
        // Redacting twice changes nothing, trailing punctuation included.
        for (const QString &text : {u"(https://h/p?q=1)"_qs, u"https://u:p@h/x#f]"_qs,
                                    u"a https://h/p?[redacted] b"_qs}) {
            // An error text may be redacted once when stored and again when logged, so a second
            // pass must leave the first result as it is.
            const QString once = platform::redactURLs(text);
            QCOMPARE(platform::redactURLs(once), once);
        }
        QCOMPARE(platform::redactURLs(u"(https://h/p?q=1)"_qs), u"(https://h/p?[redacted])"_qs);
        // The marker inside a link does not spare the rest of its query.
        QCOMPARE(platform::redactURLs(u"https://h/p?[redacted]&sig=x"_qs),
                 u"https://h/p?[redacted]"_qs);
        // User-perceived characters: a letter with its combining mark counts once.
        QString combined;
        for (int i = 0; i < 1200; ++i)
            combined += u"e\u0301"_qs;
        // 1000 characters of two code units each are kept, hence 2000. Cutting by code units would
        // have left 1000 and could have split a letter from its accent.
        QCOMPARE(safe(combined).size(), 2000);
        QCOMPARE(ProcessingError::stageTimedOut(State::uploading).message(),
                 u"Meeting stage exceeded its product deadline: uploading."_qs);
        QCOMPARE(ProcessingError::unexpectedCloudState(MeetingCloudState::completed).message(),
                 u"Unexpected meeting transcription state: completed"_qs);
        // An empty cloud error stays empty at this level. The general text expected by the "blank
        // cloud error" row is chosen elsewhere.
        QCOMPARE(ProcessingError::remoteFailure(QString()).message(), QString());
        QCOMPARE(ProcessingError::invalidCloudJobID(u"nope"_qs).message(),
                 u"Invalid meeting transcription job ID: nope"_qs);
        QCOMPARE(describe(std::make_exception_ptr(ProcessingError::emptyTranscript())),
                 u"Transcription completed without any usable utterances."_qs);
        // Equality looks at the detail too: the same kind of error with another name is a
        // different error.
        QCOMPARE(ProcessingError::missingArtifact(u"x"_qs),
                 ProcessingError::missingArtifact(u"x"_qs));
        QVERIFY(!(ProcessingError::missingArtifact(u"x"_qs)
                  == ProcessingError::missingArtifact(u"y"_qs)));
    }
};

QTEST_GUILESS_MAIN(TestMeetingJobProcessor)
#include "tst_meeting_job_processor.moc"

// The meeting controller over a scripted job store, recorder, routes and
// audio hooks on a manual clock: the start with each of its steps and what a
// failed or cancelled start leaves, the default start check, the microphone
// and route monitoring, the stop with its capture finalization, the stop
// wait and the store's adoption, and a controller released mid-way.

#include "MeetingIslandFakes.h"
#include "MeetingKeyTranslator.h"
#include "core/Capabilities.h"
#include "meeting/control/MeetingController.h"
#include "meeting/control/MeetingLifecycle.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/MicrophoneAccess.h"
#include "support/WaitTask.h"

#include <QCoroTimer>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace vantor::meeting;
using vantor::test::wait;
using Update = MeetingIslandUpdate;
using Store = MeetingTranscriptionJobStoreError;

namespace {

// A type of its own lets a test tell a scripted failure from the errors the controller raises
// itself. failedStarts relies on this to check that such a failure reaches the caller unwrapped.
class ScriptFailure : public vantor::Error
{
public:
    explicit ScriptFailure(const QString &text)
        : Error(text)
    {
    }
};

// Turns an update into one line of text, so island updates and the calls on the store, recorder
// and routes can be compared as a single ordered list.
QString describe(const Update &update)
{
    using Kind = Update::Kind;
    switch (update.kind) {
    case Kind::recording:
        return u"island recording"_qs;
    case Kind::audioRouteActivity: {
        // Indexed by the enum's value, so the names must stay in the order of the activity kinds.
        // A route update must carry its activity, since the pointer is read without a test.
        static const char *names[] = {"switching", "continued", "degraded"};
        return u"island route "_qs + QLatin1String(names[int(update.routeActivity->kind)]);
    }
    case Kind::microphoneSilenceDetected:
        // A missing device name shows as "-", which keeps it apart from an empty name.
        return u"island silence "_qs + update.deviceName.value_or(u"-"_qs);
    case Kind::microphoneLowSignalDetected:
        return u"island lowSignal "_qs + update.deviceName.value_or(u"-"_qs);
    case Kind::error:
        // The job suffix tells two failures apart: a failed start gives "island error disk
        // broken", a failed finalization ends in " @job-1".
        return u"island error "_qs + update.message
                + (update.jobID.isEmpty() ? u""_qs : u" @"_qs + update.jobID);
    case Kind::microphoneSignalDetected:
        return u"island signal"_qs;
    case Kind::releasingCapture:
        return u"island releasingCapture @"_qs + update.jobID;
    case Kind::sealing:
        return u"island sealing @"_qs + update.jobID;
    case Kind::waitingToUpload:
        return u"island waitingToUpload @"_qs + update.jobID;
    }
    // The switch has no default, so a compiler can warn when a new kind is not handled. This
    // return serves values outside the enum.
    return {};
}

// Keeps job ids in memory and writes no files. It logs into the caller's list by reference, so
// that list must outlive the store.
class FakeJobStore final : public MeetingJobStoring
{
public:
    FakeJobStore(QStringList &log, QString root)
        : m_log(log)
        , m_root(std::move(root))
    {
    }

    QString rootDirectory() const override { return m_root; }
    bool hasCaptureReleaseInProgress() const override { return releaseInProgress; }
    MeetingJobRecord createJob() override
    {
        // Logged before the throw, as in the other failing calls, so a refused attempt is seen
        // too: the "no disk" row expects just this line.
        m_log.append(u"createJob"_qs);
        if (createError)
            std::rethrow_exception(createError);
        MeetingJobRecord record;
        // The throw above comes before the increment, so a refused job uses up no number and the
        // next good one is still job-1.
        record.id = QStringLiteral("job-%1").arg(++created);
        jobs.insert(record.id);
        return record;
    }
    MeetingRecordingPaths recordingPaths(const QString &id) const override
    {
        return MeetingRecordingPaths::inFolder(m_root + u'/' + id);
    }
    void removeJob(const QString &id) override
    {
        m_log.append(u"removeJob "_qs + id);
        jobs.remove(id);
    }
    void markReleasingCapture(const QString &id) override
    {
        m_log.append(u"markReleasingCapture "_qs + id);
        // The job's state isn't kept here; a test sees the refusal only by what the controller
        // does next.
        if (failReleasing)
            throw ScriptFailure(u"release refused"_qs);
    }
    void markSealing(const QString &id) override
    {
        m_log.append(u"markSealing "_qs + id);
        if (failSealing)
            throw ScriptFailure(u"sealing refused"_qs);
    }
    void writeSealingInput(const QString &id, const MeetingSealingInput &) override
    {
        // Records the thread of the call, which writersAcknowledgedWritesOnTheMainThread checks
        // after calling from another thread.
        writerThreadIsMain = QThread::currentThread() == QCoreApplication::instance()->thread();
        m_log.append(u"writeSealingInput "_qs + id);
    }
    void adoptFinalization(const QString &id,
                           MeetingCaptureFinalizationOperation operation) override
    {
        m_log.append(u"adoptFinalization "_qs + id);
        // Kept so a test can follow the finalization's task after the stop that started it has
        // returned.
        adopted = operation;
    }
    void markQueued(const QString &id, const QString &sha,
                    const std::optional<MeetingCaptureQualitySummary> &) override
    {
        // The hash is logged with the id, so "markQueued job-1 abc" also proves that the sealed
        // artifact's hash was passed on.
        m_log.append(u"markQueued "_qs + id + u' ' + sha);
    }
    void markSealingFailed(const QString &id, const QString &message) override
    {
        m_log.append(u"markSealingFailed "_qs + id + u" | "_qs + message);
    }

    bool releaseInProgress = false;
    // An exception pointer can hold any type, so one field serves both the store's own disk error
    // and a ScriptFailure.
    std::exception_ptr createError;
    bool failReleasing = false;
    bool failSealing = false;
    int created = 0;
    // Ids enter in createJob and leave in removeJob; an empty set after a failed start means that
    // no job was left behind.
    QSet<QString> jobs;
    std::optional<MeetingCaptureFinalizationOperation> adopted;
    bool writerThreadIsMain = false;

private:
    QStringList &m_log;
    QString m_root;
};

// Stands in for the two steps of ending a recording: stop gives a token, finish gives a future.
// The test decides when and how that future ends.
class FakeRecorder final : public MeetingRecordingCoordinating
{
public:
    explicit FakeRecorder(QStringList &log)
        : m_log(log)
    {
    }
    // No sinks are needed, since the fake routes deliver no audio.
    std::shared_ptr<RecordingSink> micSink() const override { return {}; }
    std::shared_ptr<RecordingSink> systemSink() const override { return {}; }
    MeetingStopToken stop() override
    {
        m_log.append(u"recorder.stop"_qs);
        // The refusal comes after the log line, so refusedStop can still see that the recorder was
        // asked first.
        if (refuseStop)
            throw MeetingRecorderError(MeetingRecorderError::Case::alreadyStopping);
        return MeetingStopToken {QUuid::createUuid(), {}, {}};
    }
    MeetingSealingOperation finish(const MeetingStopToken &) override
    {
        m_log.append(u"recorder.finish"_qs);
        // Made only here, so a non-null pointer tells a test that finish was reached. Completing
        // or failing the sealing before that would use a null pointer.
        sealing = std::make_shared<QPromise<MeetingSealingOutput>>();
        sealing->start();
        MeetingSealingOperation operation {sealing->future()};
        // The future is taken above before the promise ends, and it keeps its result, so
        // completing before the return loses nothing.
        if (autoComplete)
            completeSealing(true);
        return operation;
    }
    void completeSealing(bool usable)
    {
        // An unusable artifact still ends the future normally. It is the controller's finalization
        // that has to turn it into a failure.
        MeetingSealingOutput output;
        output.artifact.usable = usable;
        output.artifact.manifest.sha256 = u"abc"_qs;
        sealing->addResult(output);
        sealing->finish();
    }
    void failSealing(const QString &text)
    {
        // The exception is stored before the promise finishes, so whoever awaits the future gets
        // the ScriptFailure with this text.
        sealing->setException(std::make_exception_ptr(ScriptFailure(text)));
        sealing->finish();
    }

    bool refuseStop = false;
    // Sealing completes at once, usable; otherwise the test completes it.
    bool autoComplete = true;
    std::shared_ptr<QPromise<MeetingSealingOutput>> sealing;

private:
    QStringList &m_log;
};

// A capture route that logs and can fail or hold its start.
class FakeRoute final : public AudioStreamSource
{
public:
    FakeRoute(QString name, QStringList &log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }
    TranscriptSource source() const override
    {
        // Any name other than "mic" counts as the remote side, which is how the route named
        // "system" gets its source.
        return m_name == u"mic" ? TranscriptSource::local : TranscriptSource::remote;
    }
    AudioCaptureRoute currentRoute() const override { return {u"uid"_qs, u"Test Mic"_qs}; }
    // The line is logged before the hold and the failure comes after it, so a test can wait for
    // "mic.start" and then act while the start is still pending.
    QCoro::Task<> start() override
    {
        m_log.append(m_name + u".start"_qs);
        if (holdStartMs > 0) {
            // A real timer, not the rig's manual clock: the hold passes while the event loop runs,
            // without any advance().
            QTimer timer;
            timer.start(holdStartMs);
            co_await timer;
        }
        if (failStart)
            throw ScriptFailure(u"engine failed"_qs);
    }
    // Logs on every call, even for a route that never started. The failed engine start expects
    // both "mic.stop" and "system.stop" for that reason.
    void stop() override { m_log.append(m_name + u".stop"_qs); }
    QCoro::Task<> restart() override { co_return; }
    void setRouteChangeHandler(std::function<void()>) override { }
    void refresh() override { }

    bool failStart = false;
    int holdStartMs = 0;

private:
    QString m_name;
    QStringList &m_log;
};

// A controller with every hook scripted; `log` holds everything in order.
struct Rig
{
    // The order of the members matters. The store refers to the log and reads the folder's path
    // while it is built, and the bridge refers to the rows, so each must come after what it uses.
    QStringList log;
    QTemporaryDir folder;
    vantor::platform::ManualClock clock;
    FakeJobStore store {log, folder.path()};
    vantor::test::RecordingIslandRows rows;
    int rowNumber = 0;
    // Rows are numbered apart from jobs: the first start gives job-1 the row meeting-1, and the
    // next row becomes meeting-2.
    MeetingIslandBridge bridge {rows,
                                [this] { return QStringLiteral("meeting-%1").arg(++rowNumber); }};
    MeetingLifecycleCoordinator lifecycle;
    // Null until a start makes its pipeline, and replaced by each later start. A test that needs
    // an earlier recorder must keep its own pointer.
    std::shared_ptr<FakeRecorder> recorder;
    std::shared_ptr<FakeRoute> mic;
    std::shared_ptr<MicrophoneSignalStream> signalStream;
    std::optional<MeetingRecordingPaths> paths;
    // Taken from the pipeline hook, so a test can report finished tracks itself, from a thread of
    // its choice.
    WritersAcknowledged writersAcknowledged;
    std::exception_ptr prepareError;
    int prepareHoldMs = 0;
    int preflightHoldMs = 0;
    bool micStartFails = false;
    int micHoldMs = 0;
    bool withSignalStream = true;
    MeetingController::StartGate gate = MeetingController::StartGate::ok();
    // Cancelled while the await named by `cancelDuring` runs.
    MeetingCancelToken cancel = MeetingCancellation::make();
    QString cancelDuring;
    // Declared last so that it is destroyed first, while the store, clock, bridge and log that its
    // hooks reach are still alive.
    std::unique_ptr<MeetingController> controller;

    Rig() { controller = std::make_unique<MeetingController>(lifecycle, hooks()); }

    // Builds a fresh set on each call, so releasedWhileTasksRun can give a second controller the
    // same store, log and clock.
    MeetingController::Hooks hooks()
    {
        MeetingController::Hooks hooks;
        hooks.jobStore = &store;
        hooks.makeRecordingPipeline = [this](const MeetingRecordingPaths &given,
                                             WritersAcknowledged acked) {
            log.append(u"makePipeline"_qs);
            paths = given;
            writersAcknowledged = std::move(acked);
            recorder = std::make_shared<FakeRecorder>(log);
            mic = std::make_shared<FakeRoute>(u"mic"_qs, log);
            // The script's fields are read when the pipeline is made, so a test must set them
            // before it calls start.
            mic->failStart = micStartFails;
            mic->holdStartMs = micHoldMs;
            // Fires after 1 ms while the microphone's start is held for 20 ms, so the cancellation
            // lands inside the engine's start and not before it.
            if (cancelDuring == u"engine")
                QTimer::singleShot(1, [this] { cancel->cancel(); });
            auto system = std::make_shared<FakeRoute>(u"system"_qs, log);
            auto engine = std::make_shared<MeetingCaptureEngine>(mic, system, [] { return true; });
            signalStream = withSignalStream ? std::make_shared<MicrophoneSignalStream>() : nullptr;
            return MeetingRecordingPipeline {engine, recorder, signalStream};
        };
        hooks.prepareRecordingAudioEnvironment = [this]() -> QCoro::Task<> {
            // The coroutine is a static function that takes the rig as a parameter, which its
            // frame keeps. A lambda that is itself a coroutine would read its captures from the
            // lambda object, which may be gone when it resumes.
            return prepare(this);
        };
        hooks.restoreRecordingAudioEnvironment = [this]() -> QCoro::Task<> {
            return restore(this);
        };
        hooks.onRecordingJobStarted = [this](const QString &id) {
            // Besides the log line, the bridge learns which job its current row belongs to. Later
            // updates that carry this job's id can then find the row.
            log.append(u"jobStarted "_qs + id);
            bridge.recordingJobStarted(id);
        };
        hooks.microphoneInputName = [] { return std::optional<QString>(u"Test Mic"_qs); };
        // Each update goes to the log and to a real bridge, so a test can check both what the
        // controller sent and which row it reached.
        hooks.islandFeed = [this](const Update &update) {
            log.append(describe(update));
            bridge.update(update);
        };
        hooks.preflight = [this]() { return preflight(this); };
        // The limits of 3.0 s and 10.0 s are measured on this clock, so they pass only when a test
        // advances it.
        hooks.clock = &clock;
        return hooks;
    }

    static QCoro::Task<> prepare(Rig *rig)
    {
        rig->log.append(u"prepare"_qs);
        // Cancels before the hold, so the token is already cancelled when the controller's await
        // resumes. The preparation itself still runs to its end.
        if (rig->cancelDuring == u"prepare")
            rig->cancel->cancel();
        if (rig->prepareHoldMs > 0) {
            QTimer timer;
            timer.start(rig->prepareHoldMs);
            co_await timer;
        }
        // Thrown after the hold, so a test can also have a preparation that fails late.
        if (rig->prepareError)
            std::rethrow_exception(rig->prepareError);
    }
    static QCoro::Task<> restore(Rig *rig)
    {
        rig->log.append(u"restore"_qs);
        // Makes this a coroutine that ends at once; without it the function would return no task.
        co_return;
    }
    static QCoro::Task<MeetingController::StartGate> preflight(Rig *rig)
    {
        rig->log.append(u"preflight"_qs);
        if (rig->cancelDuring == u"preflight")
            rig->cancel->cancel();
        if (rig->preflightHoldMs > 0) {
            QTimer timer;
            timer.start(rig->preflightHoldMs);
            co_await timer;
        }
        // The gate is returned even when the token was cancelled above. The controller must notice
        // the cancellation itself, although the answer it gets is ok.
        co_return rig->gate;
    }

    // Waits for the whole start, and lets its exception through to the test.
    void start() { wait(controller->start(cancel)); }
    // Empties the list in place, because the store, recorder and routes hold references to this
    // very object. The next comparison then sees only what came later.
    QStringList takeLog() { return std::exchange(log, {}); }
    void events()
    {
        // One pass may post further events, such as a resumed coroutine's next step; the second
        // pass handles those.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

// Gives back the error itself and not only the fact of failure, so the caller can check its case
// or reason.
template<typename E>
E startFailure(Rig &rig)
{
    return vantor::test::failureOf<E>(rig.controller->start(rig.cancel));
}

// Only describes a recording: the path isn't opened here and the file need not exist.
TrackRecording trackOf(TrackSource source, const QString &file)
{
    TrackRecording track;
    track.rawFileURL = QUrl::fromLocalFile(file);
    track.clock.source = source;
    track.clock.sampleRate = 48000;
    track.usable = true;
    return track;
}

} // namespace

// Each test builds its own controller and fakes, so job and row numbers start again at 1. The
// expected texts are translation keys such as meeting.start.blocked.capture_unmet, not the wording
// of one language.
class TestMeetingController : public QObject
{
    Q_OBJECT

    vantor::test::MeetingKeyTranslator m_keys;

private Q_SLOTS:
    void startRunsEveryStepInOrder()
    {
        Rig rig;
        rig.start();
        // The job exists before the check and the audio preparation, so each later failure has a
        // job to remove. No "system.start" is expected, although the engine was given that route
        // too.
        QCOMPARE(rig.takeLog(),
                 (QStringList {u"createJob"_qs, u"preflight"_qs, u"prepare"_qs, u"makePipeline"_qs,
                               u"mic.start"_qs, u"island recording"_qs, u"jobStarted job-1"_qs}));
        QCOMPARE(rig.controller->phase(), MeetingController::Phase::recording);
        QCOMPARE(rig.controller->recordingJobID(), u"job-1"_qs);
        QVERIFY(rig.controller->engine());
        // The two tasks listen for microphone signals and for route changes. failedStarts checks
        // that neither is left after a failed start.
        QVERIFY(rig.controller->hasMicrophoneSignalTask());
        QVERIFY(rig.controller->hasAudioRouteTask());
        // Each job records in a folder named after its id, below the store's root.
        QCOMPARE(rig.paths->micCAF, QUrl::fromLocalFile(rig.folder.path() + u"/job-1/mic.caf"_qs));
        QCOMPARE(rig.paths->manifestJSON,
                 QUrl::fromLocalFile(rig.folder.path() + u"/job-1/manifest.json"_qs));
        // This link lets a late report find its row after a newer recording has taken over the
        // island.
        QCOMPARE(rig.bridge.jobRowIDs().value(u"job-1"_qs), u"meeting-1"_qs);
        QCOMPARE(
                rig.rows.calls.first(),
                u"activity meeting-1 | meeting.island.line.recording | meeting.island.recording.notice"_qs);

        // A second start while recording does not pretend to start.
        const auto again = startFailure<MeetingStartError>(rig);
        QCOMPARE(again.errorCase(), MeetingStartError::Case::alreadyActive);
        // An empty log shows that the refusal comes before createJob, so the running recording is
        // not touched.
        QVERIFY(rig.log.isEmpty());
        wait(rig.controller->stop());
    }

    // What each failed start leaves: the job, the audio, the island.
    void failedStarts_data()
    {
        // The script picks what goes wrong. A reason is given only for starts that end as blocked;
        // an empty one means that the error arrives as another type.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("expected");
        const QString blockedText = u"meeting.start.blocked.capture_unmet"_qs;
        // Nothing is logged at all: a capture still being released blocks the start before a job
        // is made.
        QTest::newRow("capture releasing")
                << u"releasing"_qs << u"capture.release.in_progress"_qs << QStringList {};
        // Lack of space becomes a blocked start with its own reason and no island line, while the
        // other store failure below keeps its type and is shown.
        QTest::newRow("no disk") << u"disk"_qs << u"disk.insufficient"_qs
                                 << QStringList {u"createJob"_qs};
        QTest::newRow("store broken")
                << u"createFails"_qs << QString()
                << QStringList {u"createJob"_qs, u"island error disk broken"_qs};
        // The audio was not prepared yet, so only the job is undone and "restore" must not appear.
        QTest::newRow("consent refused")
                << u"denied"_qs << u"mic.denied"_qs
                << QStringList {u"createJob"_qs, u"preflight"_qs, u"removeJob job-1"_qs};
        // The preparation itself failed, so no "restore" follows. The job is removed before the
        // island shows the error.
        QTest::newRow("voice call in progress")
                << u"prepareFails"_qs << QString()
                << QStringList {u"createJob"_qs, u"preflight"_qs, u"prepare"_qs,
                                u"removeJob job-1"_qs, u"island error voice call active"_qs};
        // The steps are undone in reverse: routes, audio environment, job. The error is shown only
        // after that.
        QTest::newRow("engine start fails")
                << u"engineFails"_qs << QString()
                << QStringList {u"createJob"_qs,       u"preflight"_qs,
                                u"prepare"_qs,         u"makePipeline"_qs,
                                u"mic.start"_qs,       u"mic.stop"_qs,
                                u"system.stop"_qs,     u"restore"_qs,
                                u"removeJob job-1"_qs, u"island error engine failed"_qs};
        // A cancelled start shows no error on the island. Here it ends before "prepare", so there
        // is nothing to restore.
        QTest::newRow("cancelled during the check")
                << u"cancel:preflight"_qs << QString()
                << QStringList {u"createJob"_qs, u"preflight"_qs, u"removeJob job-1"_qs};
        // The preparation completes although it was cancelled meanwhile, so unlike the failing
        // preparation above it must be restored.
        QTest::newRow("cancelled during the audio preparation")
                << u"cancel:prepare"_qs << QString()
                << QStringList {u"createJob"_qs, u"preflight"_qs, u"prepare"_qs, u"restore"_qs,
                                u"removeJob job-1"_qs};
        // Cancelled while the microphone starts, it cleans up like the failed engine start but
        // leaves out the island's error line.
        QTest::newRow("cancelled during the engine start")
                << u"cancel:engine"_qs << QString()
                << QStringList {u"createJob"_qs,    u"preflight"_qs, u"prepare"_qs,
                                u"makePipeline"_qs, u"mic.start"_qs, u"mic.stop"_qs,
                                u"system.stop"_qs,  u"restore"_qs,   u"removeJob job-1"_qs};
        Q_UNUSED(blockedText)
    }
    void failedStarts()
    {
        QFETCH(QString, script);
        QFETCH(QString, reason);
        QFETCH(QStringList, expected);
        Rig rig;
        // An earlier recording's leftovers are cleared by every start.
        rig.controller->setPhase(MeetingController::Phase::done);
        if (script == u"releasing")
            rig.store.releaseInProgress = true;
        if (script == u"disk")
            rig.store.createError = std::make_exception_ptr(Store::insufficientDisk(10, 1));
        if (script == u"createFails")
            rig.store.createError = std::make_exception_ptr(ScriptFailure(u"disk broken"_qs));
        if (script == u"denied")
            rig.gate = MeetingController::StartGate::blocked(u"mic.denied"_qs);
        if (script == u"prepareFails")
            rig.prepareError = std::make_exception_ptr(ScriptFailure(u"voice call active"_qs));
        if (script == u"engineFails")
            rig.micStartFails = true;
        if (script.startsWith(u"cancel:")) {
            // Drops the seven characters of "cancel:", so "cancel:engine" names the step "engine".
            rig.cancelDuring = script.mid(7);
            // All three steps are held for 20 ms, so whichever one is named is still pending when
            // the cancellation arrives.
            rig.preflightHoldMs = rig.prepareHoldMs = rig.micHoldMs = 20;
        }

        try {
            rig.start();
            QFAIL("the start succeeded");
        } catch (const MeetingStartError &error) {
            // The exact cause is in reason(), while the message is the same key for every blocked
            // start.
            QCOMPARE(error.errorCase(), MeetingStartError::Case::blocked);
            QCOMPARE(error.reason(), reason);
            QCOMPARE(error.message(), u"meeting.start.blocked.capture_unmet"_qs);
        } catch (const MeetingCancellationError &) {
            // A cancellation may come only from the rows that ask for one, so an ordinary failure
            // reported as a cancellation fails here.
            QVERIFY(script.startsWith(u"cancel:"));
        } catch (const ScriptFailure &) {
            // A script whose row gives a reason must end as MeetingStartError; arriving here with
            // one means it wasn't translated.
            QVERIFY(reason.isEmpty());
        } catch (const Store &) {
            QVERIFY(reason.isEmpty());
        }
        // Runs whatever is still posted before comparing, so a late extra update would show up in
        // the log.
        rig.events();
        QCOMPARE(rig.log, expected);
        // The phase was set to done above, so idle proves that even a start that failed early
        // cleared it.
        QCOMPARE(rig.controller->phase(), MeetingController::Phase::idle);
        // From here on the checks find anything a failed start could leave: job, engine, recorder,
        // id and listening tasks.
        QVERIFY(rig.store.jobs.isEmpty());
        QVERIFY(!rig.controller->engine());
        QVERIFY(!rig.controller->recordingCoordinator());
        QVERIFY(rig.controller->recordingJobID().isEmpty());
        QVERIFY(!rig.controller->hasMicrophoneSignalTask());
        QVERIFY(!rig.controller->hasAudioRouteTask());
        // A start's error fails a row of its own.
        for (const QString &line : rig.log)
            if (line.startsWith(u"island error"))
                QVERIFY(rig.rows.calls.last().startsWith(u"failed meeting-"));
        // And a later start still works.
        rig.store.releaseInProgress = false;
        // Every scripted failure is lifted before the second start. The 20 ms holds stay, and only
        // slow it down.
        rig.store.createError = {};
        rig.gate = MeetingController::StartGate::ok();
        rig.prepareError = {};
        rig.micStartFails = false;
        rig.cancelDuring.clear();
        // The cancel rows have used up the old token, which would end this start as well.
        rig.cancel = MeetingCancellation::make();
        rig.start();
        QCOMPARE(rig.controller->phase(), MeetingController::Phase::recording);
        wait(rig.controller->stop());
    }

    void missingPipelineIsBlocked()
    {
        QStringList log;
        MeetingLifecycleCoordinator lifecycle;
        MeetingController::Hooks hooks;
        // Only this hook is set, so the controller has neither a store nor a pipeline to work
        // with.
        hooks.islandFeed = [&log](const Update &update) { log.append(describe(update)); };
        MeetingController controller(lifecycle, hooks);
        const auto error = vantor::test::failureOf<MeetingStartError>(controller.start());
        QCOMPARE(error.reason(), u"record-to-file pipeline unavailable"_qs);
        // Unlike the blocked starts above, this one is shown on the island, with the general text
        // and not the reason.
        QCOMPARE(log, QStringList {u"island error meeting.start.blocked.capture_unmet"_qs});
    }

    void cancelledBeforeStartChangesNothing()
    {
        Rig rig;
        rig.controller->setPhase(MeetingController::Phase::done);
        rig.cancel->cancel();
        // The token is looked at before the leftovers are cleared, so the phase stays done. A
        // failed start that got further would have made it idle.
        vantor::test::failureOf<MeetingCancellationError>(rig.controller->start(rig.cancel));
        QVERIFY(rig.log.isEmpty());
        QCOMPARE(rig.controller->phase(), MeetingController::Phase::done);
    }

    // Runs the real MicrophoneAccess on temporary settings. Answers saved by one step are the
    // starting point of the next, so the steps can't be reordered, and asker.asked counts over the
    // whole test.
    void defaultPreflight()
    {
        struct Probe final : vantor::CapabilityProbe
        {
            bool reachable = true;
            bool audioServerReachable() const override { return reachable; }
            QString processorArchitecture() const override { return u"x86_64"_qs; }
        } probe;
        struct Asker final : vantor::platform::MicrophoneConsentAsker
        {
            bool answer = false;
            int asked = 0;
            QCoro::Task<bool> askMicrophoneConsent() override
            {
                ++asked;
                co_return answer;
            }
        } asker;
        QTemporaryDir folder;
        vantor::platform::Defaults defaults(folder.filePath(u"defaults.ini"_qs));
        // Captured by reference in the seam below, so changing it later takes the input source
        // away from the same access object.
        std::optional<bool> hasInput = true;
        vantor::platform::MicrophoneAccess::Seams seams;
        seams.hasInputSource = [&hasInput] { return hasInput; };
        vantor::platform::MicrophoneAccess access(defaults, seams);
        access.setAsker(&asker);

        MeetingLifecycleCoordinator lifecycle;
        MeetingController::Hooks hooks;
        hooks.captureProbe = &probe;
        hooks.microphoneAccess = &access;
        MeetingController controller(lifecycle, hooks);
        using Gate = MeetingController::StartGate;

        probe.reachable = false;
        // The sound server is checked before anyone is asked: the count is still 1 after the next
        // call, so this one didn't ask.
        QCOMPARE(wait(controller.defaultPreflight()),
                 Gate::blocked(u"No sound server (PulseAudio or PipeWire) is running."_qs));
        probe.reachable = true;
        // Not determined: asked in the window; a refusal is kept.
        QCOMPARE(wait(controller.defaultPreflight()), Gate::blocked(u"mic.denied"_qs));
        QCOMPARE(asker.asked, 1);
        // The saved refusal answers this call, so the count stays at 1.
        QCOMPARE(wait(controller.defaultPreflight()), Gate::blocked(u"mic.denied"_qs));
        QCOMPARE(asker.asked, 1);
        // The microphone allowed for calls: the first recording still asks,
        // since it also records this computer's sound; a no keeps the
        // call's answer and is asked again, a yes is kept.
        access.setConsent(true);
        QCOMPARE(wait(controller.defaultPreflight()), Gate::blocked(u"recording.declined"_qs));
        QCOMPARE(asker.asked, 2);
        QCOMPARE(access.authorization(), vantor::platform::MicrophoneAuthorization::authorized);
        asker.answer = true;
        QCOMPARE(wait(controller.defaultPreflight()), Gate::ok());
        QCOMPARE(asker.asked, 3);
        // The yes was saved by the previous call, so this one passes without asking and the count
        // stays at 3.
        QCOMPARE(wait(controller.defaultPreflight()), Gate::ok());
        QCOMPARE(asker.asked, 3);
        // A yes on a fresh home allows the microphone too.
        defaults.remove(QString::fromLatin1(vantor::platform::MicrophoneAccess::consentKey));
        // The consent for calls and the one for recordings are stored under separate keys. Both
        // must go to get back to a home where nothing was answered.
        defaults.remove(QString::fromLatin1(vantor::platform::MicrophoneAccess::meetingConsentKey));
        QCOMPARE(wait(controller.defaultPreflight()), Gate::ok());
        QCOMPARE(asker.asked, 4);
        QCOMPARE(access.authorization(), vantor::platform::MicrophoneAuthorization::authorized);
        // No input source: restricted.
        hasInput = false;
        // Both consents are still saved as yes, so the missing input alone blocks the start, under
        // the same reason as a refusal.
        QCOMPARE(wait(controller.defaultPreflight()), Gate::blocked(u"mic.denied"_qs));
    }

    void microphoneWarnings()
    {
        Rig rig;
        rig.start();
        rig.takeLog();
        // The same signal is sent twice and the log below holds one line for it, so a warning that
        // already stands isn't announced again.
        rig.signalStream->yield(MicrophoneSignalActivity::silenceDetected);
        rig.signalStream->yield(MicrophoneSignalActivity::silenceDetected);
        // The stream is read by a task of the controller, so the event loop must run before the
        // warning can be seen.
        rig.events();
        QCOMPARE(rig.controller->microphoneWarning(),
                 (std::optional(MeetingMicrophoneWarning {
                         u"Test Mic"_qs, MeetingMicrophoneWarning::Kind::noSignal})));
        // A different kind replaces the standing warning and is announced, although the microphone
        // had no good signal in between.
        rig.signalStream->yield(MicrophoneSignalActivity::lowSignalDetected);
        rig.events();
        rig.signalStream->yield(MicrophoneSignalActivity::signalDetected);
        rig.events();
        QVERIFY(!rig.controller->microphoneWarning());
        // A degraded route shown: its text comes back instead of the notice.
        rig.controller->engine()->routeActivities()->yield(
                MeetingAudioRouteActivity::degraded({}, {TrackSource::system}));
        rig.events();
        rig.signalStream->yield(MicrophoneSignalActivity::silenceDetected);
        rig.events();
        rig.signalStream->yield(MicrophoneSignalActivity::signalDetected);
        rig.events();
        // Seven events give six lines. The repeated silence is dropped, and the last
        // signalDetected shows "route degraded" again where the first one gave "island signal".
        QCOMPARE(rig.takeLog(),
                 (QStringList {u"island silence Test Mic"_qs, u"island lowSignal Test Mic"_qs,
                               u"island signal"_qs, u"island route degraded"_qs,
                               u"island silence Test Mic"_qs, u"island route degraded"_qs}));
        wait(rig.controller->stop());
    }

    void routeEvents()
    {
        Rig rig;
        rig.start();
        rig.takeLog();
        MeetingRouteActivityStream *routes = rig.controller->engine()->routeActivities();
        // Names the microphone as the track concerned, which is why the switching below affects
        // the microphone's warning.
        const MeetingAudioRouteTransition micChange {
                {u"b"_qs, u"Other"_qs}, {}, {TrackSource::mic}};
        const auto continued = MeetingAudioRouteActivity::continued(micChange);

        // A switching of the microphone drops its warning.
        rig.signalStream->yield(MicrophoneSignalActivity::lowSignalDetected);
        // Signals and routes arrive on two separate streams. Running the events after each yield
        // fixes the order in which the controller sees them.
        rig.events();
        routes->yield(MeetingAudioRouteActivity::switching(micChange));
        rig.events();
        QVERIFY(!rig.controller->microphoneWarning());

        // Continued: shown 3.0 s, then cleared with the notice.
        routes->yield(continued);
        rig.events();
        QCOMPARE(rig.controller->audioRouteActivity(), std::optional(continued));
        // Tests the limit from both sides: still shown at 2999 ms, cleared at 3000 ms.
        rig.clock.advance(2999);
        QVERIFY(rig.controller->audioRouteActivity());
        rig.clock.advance(1);
        QVERIFY(!rig.controller->audioRouteActivity());

        // Continued with a warning: the warning is announced, twice.
        rig.signalStream->yield(MicrophoneSignalActivity::lowSignalDetected);
        rig.events();
        routes->yield(continued);
        rig.events();
        // Lets the clearing run while the warning stands; it repeats the warning and doesn't go
        // back to the recording notice.
        rig.clock.advance(3000);

        // A later event within 3.0 s cancels the clearing.
        routes->yield(continued);
        rig.events();
        const auto degraded = MeetingAudioRouteActivity::degraded(micChange, {TrackSource::mic});
        routes->yield(degraded);
        rig.events();
        // Well past the 3000 ms at which the cancelled clearing would have run, and the degraded
        // route is still there.
        rig.clock.advance(10000);
        QCOMPARE(rig.controller->audioRouteActivity(), std::optional(degraded));
        // The four lowSignal lines in a row come from the signal, the continued after it, its
        // clearing at 3000 ms and the next continued. A clearing that was not cancelled would add
        // another line after "route degraded".
        QCOMPARE(rig.takeLog(),
                 (QStringList {u"island lowSignal Test Mic"_qs, u"island route switching"_qs,
                               u"island route continued"_qs, u"island signal"_qs,
                               u"island lowSignal Test Mic"_qs, u"island lowSignal Test Mic"_qs,
                               u"island lowSignal Test Mic"_qs, u"island lowSignal Test Mic"_qs,
                               u"island route degraded"_qs}));

        // A burst: the newest 8 remain.
        for (int i = 0; i < 100; ++i)
            routes->yield(MeetingAudioRouteActivity::switching(micChange));
        rig.events();
        QCOMPARE(rig.takeLog().size(), 8);
        wait(rig.controller->stop());
    }

    void stopSealsAndQueues()
    {
        Rig rig;
        rig.start();
        rig.takeLog();
        // Must be set before the stop, because finish reads it when it is called.
        rig.recorder->autoComplete = false;
        QCoro::Task<> stopping = rig.controller->stop();
        // Polling runs the event loop, which carries the stop on to finish; only then is there a
        // promise to complete.
        QTRY_VERIFY_WITH_TIMEOUT(rig.recorder->sealing, 20000);
        rig.recorder->completeSealing(true);
        wait(std::move(stopping));
        // The recorder stops before the routes, and the audio is restored before sealing begins.
        // The island hears of the release before the store is marked, but of sealing only after.
        QCOMPARE(rig.takeLog(),
                 (QStringList {u"recorder.stop"_qs, u"island releasingCapture @job-1"_qs,
                               u"markReleasingCapture job-1"_qs, u"mic.stop"_qs, u"system.stop"_qs,
                               u"restore"_qs, u"markSealing job-1"_qs, u"island sealing @job-1"_qs,
                               u"recorder.finish"_qs, u"markQueued job-1 abc"_qs,
                               u"island waitingToUpload @job-1"_qs}));
        QCOMPARE(rig.controller->phase(), MeetingController::Phase::idle);
        QVERIFY(!rig.controller->engine());
        QVERIFY(rig.controller->recordingJobID().isEmpty());
        // The sealing ended within the stop's wait, so the store had nothing to take over.
        QVERIFY(!rig.store.adopted);
        // Polled, since the count may drop only in a later turn of the event loop than the one
        // that ended the stop.
        QTRY_COMPARE_WITH_TIMEOUT(rig.controller->runningFinalizations(), 0, 20000);
        QCOMPARE(rig.rows.calls.last(),
                 u"activity meeting-1 | Settings.Meetings.Jobs.State.Queued | -"_qs);
        // A stop without a recording does nothing.
        wait(rig.controller->stop());
        QVERIFY(rig.log.isEmpty());
    }

    void failedFinalizations_data()
    {
        // "stored" is the raw message kept with the job, "shown" the translated key on the island.
        // Only the silent recording has a text of its own.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("unusable artifact")
                << u"unusable"_qs << Store::unusableArtifact(u"job-1"_qs).message()
                << u"Settings.Meetings.Jobs.Error.Generic"_qs;
        QTest::newRow("sealing fails silent") << u"silent"_qs << u"NoCapturedSignal"_qs
                                              << u"Settings.Meetings.Jobs.Error.SilentRecording"_qs;
        QTest::newRow("release refused") << u"release"_qs << u"release refused"_qs
                                         << u"Settings.Meetings.Jobs.Error.Generic"_qs;
        QTest::newRow("sealing refused") << u"markSealing"_qs << u"sealing refused"_qs
                                         << u"Settings.Meetings.Jobs.Error.Generic"_qs;
    }
    void failedFinalizations()
    {
        QFETCH(QString, script);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        Rig rig;
        rig.start();
        rig.takeLog();
        // These two refusals hit the store's bookkeeping and not the recorder. The test still
        // waits for sealing below, so the finalization must go on to finish after a refusal.
        rig.store.failReleasing = script == u"release";
        rig.store.failSealing = script == u"markSealing";
        rig.recorder->autoComplete = false;
        QCoro::Task<> stopping = rig.controller->stop();
        QTRY_VERIFY_WITH_TIMEOUT(rig.recorder->sealing, 20000);
        // For "release" and "markSealing" the artifact is completed as usable, and the job must
        // fail all the same because of the earlier refusal.
        if (script == u"silent")
            rig.recorder->failSealing(u"NoCapturedSignal"_qs);
        else
            rig.recorder->completeSealing(script != u"unusable");
        wait(std::move(stopping));
        const QStringList log = rig.takeLog();
        QVERIFY2(log.contains(u"markSealingFailed job-1 | "_qs + stored),
                 qPrintable(log.join(u'\n')));
        // The failure carries the job's id and must be the last line, so nothing replaces it on
        // the island.
        QCOMPARE(log.last(), u"island error "_qs + shown + u" @job-1"_qs);
        // A job must not end up both failed and queued for upload.
        QVERIFY(!log.contains(u"island waitingToUpload @job-1"_qs));
        QVERIFY(!log.contains(u"markQueued job-1 abc"_qs));
        QCOMPARE(rig.rows.calls.last(), u"failed meeting-1 | "_qs + shown);
        QCOMPARE(rig.controller->phase(), MeetingController::Phase::idle);
    }

    void refusedStop()
    {
        Rig rig;
        rig.start();
        rig.takeLog();
        rig.recorder->refuseStop = true;
        // There is no sealing for the test to complete here, so the stop can be awaited directly.
        wait(rig.controller->stop());
        const QString refusal =
                MeetingRecorderError(MeetingRecorderError::Case::alreadyStopping).message();
        // The refusal doesn't keep the capture alive: both routes stop and the audio is restored
        // before the failure is recorded. "markSealing" and "recorder.finish" must not appear.
        QCOMPARE(rig.takeLog(),
                 (QStringList {u"recorder.stop"_qs, u"island releasingCapture @job-1"_qs,
                               u"markReleasingCapture job-1"_qs, u"mic.stop"_qs, u"system.stop"_qs,
                               u"restore"_qs, u"markSealingFailed job-1 | "_qs + refusal,
                               u"island error Settings.Meetings.Jobs.Error.Generic @job-1"_qs}));
        QVERIFY(!rig.recorder->sealing);
        QCOMPARE(rig.controller->phase(), MeetingController::Phase::idle);
    }

    // The stop waits 10.0 s at most; the store adopts the rest, whose late
    // report reaches its own job's row though a newer recording runs.
    void finalizationHeldPastTheStopWait()
    {
        Rig rig;
        rig.start();
        rig.recorder->autoComplete = false;
        QCoro::Task<> stopping = rig.controller->stop();
        QTRY_VERIFY_WITH_TIMEOUT(rig.recorder->sealing, 20000);
        // One millisecond short of the limit; running the events then gives a stop that ends too
        // early the chance to show itself.
        rig.clock.advance(9999);
        rig.events();
        QVERIFY(!stopping.isReady());
        rig.clock.advance(1);
        // The timeout is due now, but the waiting stop may need further turns of the event loop to
        // end.
        QTRY_VERIFY_WITH_TIMEOUT(stopping.isReady(), 20000);
        wait(std::move(stopping));
        QVERIFY(rig.log.contains(u"adoptFinalization job-1"_qs));
        QCOMPARE(rig.controller->phase(), MeetingController::Phase::idle);
        QVERIFY(!rig.controller->recordingCoordinator());
        // The controller has let go of the recorder, yet the finalization is still counted as
        // running until its sealing ends.
        QCOMPARE(rig.controller->runningFinalizations(), 1);
        // The next start replaces rig.recorder, and the held sealing could then no longer be
        // completed.
        const std::shared_ptr<FakeRecorder> first = rig.recorder;

        rig.start();
        // The island's current row is now the second recording's, so a late report sent to the
        // current row would land on the wrong one.
        QCOMPARE(rig.bridge.rowID(), u"meeting-2"_qs);
        rig.takeLog();
        first->completeSealing(true);
        // The stop has already returned, so the operation given to the store is the way left to
        // follow the first job.
        QTRY_VERIFY_WITH_TIMEOUT(rig.store.adopted->task.isFinished(), 20000);
        QCOMPARE(rig.store.adopted->task.result(), MeetingCaptureFinalizationOutcome::queued());
        // Both lines must name job-1, although job-2 is the one being recorded.
        QCOMPARE(rig.takeLog(),
                 (QStringList {u"markQueued job-1 abc"_qs, u"island waitingToUpload @job-1"_qs}));
        QCOMPARE(rig.rows.calls.last(),
                 u"activity meeting-1 | Settings.Meetings.Jobs.State.Queued | -"_qs);
        // The second recorder completes its sealing by itself, since autoComplete is true on each
        // new one.
        wait(rig.controller->stop());
    }

    void waitTimesOutOnTheClock()
    {
        vantor::platform::ManualClock clock;
        QPromise<MeetingCaptureFinalizationOutcome> never;
        // Started but never finished, so only the clock can end this wait.
        never.start();
        QCoro::Task<MeetingController::FinalizationWaitOutcome> waiting =
                MeetingController::waitForFinalization({never.future()}, -1, clock);
        // Time doesn't move, but a timer that is already due gets to run; a limit below zero thus
        // counts as passed at once.
        clock.advance(0);
        QVERIFY(wait(std::move(waiting)).timedOut());

        QPromise<MeetingCaptureFinalizationOutcome> done;
        done.start();
        done.addResult(MeetingCaptureFinalizationOutcome::failed(u"x"_qs));
        done.finish();
        // The limit is already up here too, but a finished result is taken ahead of the timeout.
        const auto outcome =
                wait(MeetingController::waitForFinalization({done.future()}, 0, clock));
        QCOMPARE(outcome.completed,
                 std::optional(MeetingCaptureFinalizationOutcome::failed(u"x"_qs)));
    }

    // The recorder reports its tracks off the main thread; the input is
    // written on the main thread.
    void writersAcknowledgedWritesOnTheMainThread()
    {
        Rig rig;
        rig.start();
        const QString folder = rig.folder.path() + u"/job-1"_qs;
        const TrackRecording mic = trackOf(TrackSource::mic, folder + u"/mic.caf"_qs);
        const TrackRecording system = trackOf(TrackSource::system, folder + u"/system.caf"_qs);
        // Atomic because the main thread reads it while the other one writes. The error is set
        // before it and read only after the join.
        std::atomic<bool> finished = false;
        std::exception_ptr error;
        std::thread sealingThread([&] {
            try {
                // Waits on the calling thread, so the acknowledgement has to work without that
                // thread being the main one.
                vantor::test::wait(rig.writersAcknowledged(mic, system));
            } catch (...) {
                // An exception that leaves a std::thread's function ends the program, so it is
                // carried over and checked below.
                error = std::current_exception();
            }
            finished = true;
        });
        // The main loop must keep running here. The write is done on this thread, so joining at
        // once would block both threads for good.
        QTRY_VERIFY_WITH_TIMEOUT(finished.load(), 20000);
        sealingThread.join();
        QVERIFY(!error);
        QVERIFY(rig.log.contains(u"writeSealingInput job-1"_qs));
        QVERIFY(rig.store.writerThreadIsMain);
        wait(rig.controller->stop());
    }

    // Released while its start and its finalization run: the start ends as
    // cancelled and cleans up; the finalization still completes.
    void releasedWhileTasksRun()
    {
        Rig rig;
        // Holds the start for 30 ms, so the controller can be destroyed between "mic.start" and
        // the end of the start.
        rig.micHoldMs = 30;
        QCoro::Task<> starting = rig.controller->start(rig.cancel);
        QTRY_VERIFY_WITH_TIMEOUT(rig.log.contains(u"mic.start"_qs), 20000);
        rig.controller.reset();
        try {
            // The task outlives its controller and must still end, here by a cancellation nobody
            // asked for through the token.
            wait(std::move(starting));
            QFAIL("the start succeeded");
        } catch (const MeetingCancellationError &) {
        }
        // The cleanup is done without the controller: the job is gone and the audio environment is
        // restored.
        QVERIFY(rig.store.jobs.isEmpty());
        QVERIFY(rig.log.contains(u"restore"_qs));

        // The same store, log and lifecycle serve the second controller, so its recording is
        // job-2.
        rig.controller = std::make_unique<MeetingController>(rig.lifecycle, rig.hooks());
        rig.micHoldMs = 0;
        rig.start();
        rig.recorder->autoComplete = false;
        QCoro::Task<> stopping = rig.controller->stop();
        QTRY_VERIFY_WITH_TIMEOUT(rig.recorder->sealing, 20000);
        // Destroyed while the finalization waits for its sealing; the result arrives only after
        // that.
        rig.controller.reset();
        rig.recorder->completeSealing(true);
        wait(std::move(stopping));
        // Polled apart from the stop, since the stop's end alone doesn't show that the
        // finalization has reached the store.
        QTRY_VERIFY_WITH_TIMEOUT(rig.log.contains(u"markQueued job-2 abc"_qs), 20000);
    }
};

// Supplies a core application without a GUI, whose event loop the timers, coroutines and polling
// checks above depend on.
QTEST_GUILESS_MAIN(TestMeetingController)
#include "tst_meeting_controller.moc"

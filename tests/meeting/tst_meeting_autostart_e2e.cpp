// Automatic meeting start through the real recording: a private sound server,
// orlo-stub as the engine of the notes hand-off, morvane-stub as the cloud,
// the real job store in a private folder, the meeting controller with the
// production capture pipeline and the meeting service over them, its
// countdown on the manual clock. A recorder that calls itself the Zoom client
// arms the service and puts the offer on the island; Allow starts a detected
// recording; the recorder ending starts the countdown on the recording row;
// Keep recording makes it manual. A second run lets the countdown run out:
// the recording stops and its job is queued. Then the call ends while the
// offer is shown, and a start the disk floor refuses shows the blocked row.

#include "MeetingLifecycleFakes.h"
#include "MeetingStandIns.h"
#include "engine/client/DaemonClient.h"
#include "meeting/control/MeetingController.h"
#include "meeting/control/MeetingIslandBridge.h"
#include "meeting/control/MeetingRecordingPipeline.h"
#include "meeting/control/MeetingService.h"
#include "meeting/jobs/MeetingHandoff.h"
#include "meeting/jobs/MeetingTranscriptionCloud.h"
#include "meeting/jobs/MeetingTranscriptionJobProcessor.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "platform/AudioDevices.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/MicrophoneAccess.h"
#include "support/QueuedWork.h"
#include "support/SoundServer.h"
#include "support/StubCloudProcess.h"
#include "support/StubEngineProcess.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace vantor::meeting;
using vantor::meeting::test::RecordingMeetingRows;
using Phase = MeetingController::Phase;

// The servers, the audio service and the microphone permission last for the whole class.
// Everything from the settings up to the service is built anew by init and taken down by cleanup,
// because these objects hold plain pointers and references to one another.
class TestMeetingAutostartE2E : public QObject
{
    Q_OBJECT

    vantor::test::SoundServer m_server;
    vantor::test::StubEngineProcess m_engine;
    vantor::test::StubCloudProcess m_cloud;
    vantor::meeting::test::FixedCloudCredentials m_credentials;
    QTemporaryDir m_dir;
    // Drives the service's countdown and moves only when a test advances it.
    platform::ManualClock m_clock;
    // Separate from the countdown clock, so advancing the countdown does not move time for the job
    // store or the processor's waits. No test advances it.
    platform::ManualClock m_jobClock;
    // The free space reported to the job store, 1 TiB at first. It is read on each query, so a
    // test can lower it while the service runs.
    std::optional<qint64> m_freeBytes = qint64(1) << 40;
    std::unique_ptr<platform::AudioDeviceService> m_audio;
    std::unique_ptr<platform::Defaults> m_microphoneDefaults;
    std::unique_ptr<platform::MicrophoneAccess> m_microphone;
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<CallActivityMonitor> m_monitor;
    std::unique_ptr<MeetingTranscriptionJobStore> m_store;
    std::unique_ptr<MeetingTranscriptionJobProcessor> m_processor;
    std::unique_ptr<MeetingLifecycleCoordinator> m_lifecycle;
    // Records what reaches the island as text lines and approval requests. It outlives the single
    // tests, so init has to empty it.
    RecordingMeetingRows m_rows;
    std::unique_ptr<MeetingIslandBridge> m_bridge;
    std::unique_ptr<MeetingController> m_controller;
    std::unique_ptr<MeetingService> m_service;

    // A recorder on the default input that the sound server lists as the
    // Zoom client.
    void startZoomCall(QProcess &recorder)
    {
        // The rest of the environment is kept, so that the recorder program is still found.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"PULSE_SERVER"_qs, m_server.server());
        // This property makes the recorder look like Zoom to whoever lists the sound server's
        // clients.
        environment.insert(u"PULSE_PROP"_qs, u"application.id=us.zoom.xos"_qs);
        recorder.setProcessEnvironment(environment);
        recorder.start(u"parecord"_qs, {u"--raw"_qs, u"/dev/null"_qs});
        // A failed check returns from this helper only, so callers that go on have to ask whether
        // the test has failed.
        QVERIFY(recorder.waitForStarted(5000));
    }
    static void endCall(QProcess &recorder)
    {
        // Waiting for the exit matters: the input stream ends with the process, and the tests then
        // watch for the service to notice.
        recorder.kill();
        recorder.waitForFinished(5000);
    }
    // The recording row got a new line after `from` (the countdown's).
    bool rowUpdatedAfter(qsizetype from) const
    {
        // The space after the id keeps a longer id with the same beginning from matching.
        const QString prefix = u"activity "_qs + m_bridge->rowID() + u' ';
        for (qsizetype i = from; i < m_rows.calls.size(); ++i) {
            if (m_rows.calls[i].startsWith(prefix))
                return true;
        }
        return false;
    }
    // True once the recording is over and its job has got past sealing. The phase and the stop
    // task come first, since the job can still change while the stop is running.
    bool stoppedAndQueued(const QString &jobID) const
    {
        if (m_controller->phase() != Phase::idle || m_service->hasStopTask())
            return false;
        const MeetingJobState state = m_store->job(jobID).state;
        // A failed sealing also counts as not queued, so it shows up as a timeout with the text
        // from describeStop.
        return state != MeetingJobState::releasingCapture && state != MeetingJobState::sealing
                && state != MeetingJobState::sealingFailed;
    }
    // Gives the phase and state as enum numbers, next to the job's last error, to explain a wait
    // that ran out.
    QString describeStop(const QString &jobID) const
    {
        const MeetingJobRecord job = m_store->job(jobID);
        return u"phase=%1 stopping=%2 state=%3 error=%4"_qs.arg(int(m_controller->phase()))
                .arg(m_service->hasStopTask())
                .arg(int(job.state))
                .arg(job.lastError.value_or(QString()));
    }

    // Through the offer to a detected, really capturing recording whose
    // call then ends. Returns the recording's job id.
    QString offerAllowAndHangUp()
    {
        // The recorder lives in this function; it has to keep running until the recording is under
        // way, because its end is what starts the countdown.
        QProcess recorder;
        startZoomCall(recorder);
        if (QTest::currentTestFailed())
            return {};
        // The test macros leave with a plain return, which a function that returns a QString
        // cannot use. The lambda takes that return, and the check after it stops the sequence.
        [&] {
            QTRY_COMPARE_WITH_TIMEOUT(m_rows.approvals.size(), 1, 15000);
            QCOMPARE(m_rows.approvals[0].sessionID, u"meeting-autostart"_qs);
            QCOMPARE(m_rows.approvals[0].flags, QStringList {u"always_allow_disabled"_qs});
            QVERIFY(m_rows.approvals[0].requestID.startsWith(u"meeting-autostart:"));
            QCOMPARE(m_service->pendingDetectedMeeting()->family, MeetingApplicationFamily::zoom);
        }();
        if (QTest::currentTestFailed())
            return {};
        // Stands for the user pressing Allow on the offer.
        m_service->startApprovedMeetingAutoStart();
        QString jobID;
        [&] {
            QTRY_COMPARE_WITH_TIMEOUT(m_controller->phase(), Phase::recording, 15000);
            // The origin must not be manual yet, or the later change to manual would prove
            // nothing.
            QVERIFY(!m_lifecycle->reducer.phase().origin.isManual());
            QVERIFY(!m_bridge->rowID().isEmpty());
            jobID = m_controller->recordingJobID();
            // The real capture writes the default input into mic.caf.
            const QString mic = m_store->recordingPaths(jobID).micCAF.toLocalFile();
            // A size well above that of a bare file header shows that audio is arriving, not
            // merely that the file was created.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(mic).size() > 20000, 15000);
            // A recording of silence alone fails: the default input records the
            // default sink's tone.
            QVERIFY(vantor::meeting::test::playTestTone(m_server.server(), u"vsinkA"_qs));
            // Taken just before the call ends, so that only rows written after the hang-up count
            // as the countdown's.
            const qsizetype before = m_rows.calls.size();
            endCall(recorder);
            // First the state machine enters the grace period, then its task must exist, and only
            // then is the visible row awaited.
            QTRY_VERIFY_WITH_TIMEOUT(m_lifecycle->reducer.isEndingGrace(), 15000);
            QVERIFY(m_lifecycle->hasGraceTask());
            QTRY_VERIFY_WITH_TIMEOUT(rowUpdatedAfter(before), 20000);
        }();
        // Also reached when a check in the lambda failed, so callers test for a failure before
        // they use the id.
        return jobID;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Without a private sound server nothing here can run, so the whole class is skipped
        // rather than failed.
        if (!m_server.start())
            QSKIP(qPrintable(m_server.error()));
        // The capability gate looks for the sound server there.
        qputenv("PULSE_SERVER", m_server.server().toUtf8());
        m_audio = std::make_unique<platform::AudioDeviceService>(m_server.server());
        // The device service learns about the server's devices asynchronously, and the recording
        // needs a default input.
        QTRY_VERIFY_WITH_TIMEOUT(m_audio->defaultInputFormat().has_value(), 10000);
        QVERIFY(m_cloud.start());
        // Lets the cloud client accept the certificate of the local stub.
        qputenv("VANTOR_CLOUD_TEST_CA", m_cloud.caFile().toUtf8());
        QVERIFY(m_engine.start());
        // Must be filled in before a job can be processed, since the processor's cloud is made
        // from these credentials.
        m_credentials.endpoint = m_cloud.baseUrl().toString();
        m_credentials.key = m_cloud.addAccount(u"auto@example.test"_qs, u"pw"_qs);
        m_microphoneDefaults =
                std::make_unique<platform::Defaults>(m_dir.filePath(u"microphone.ini"_qs));
        // Fixed answers replace the system's permission queries, so the result does not depend on
        // the machine that runs the test.
        m_microphone = std::make_unique<platform::MicrophoneAccess>(
                *m_microphoneDefaults,
                platform::MicrophoneAccess::Seams {
                        [] { return std::optional(true); },
                        [](const QString &, const QStringList &) { return true; },
                        [](const QString &) { return QString(); }});
        m_microphone->allowMeetingRecording();
    }

    void init()
    {
        // Counts the tests to give each its own settings file and meetings folder. Jobs left by
        // one test are then not found by the next, although they share the temporary directory.
        static int run = 0;
        ++run;
        // The disk floor test lowers this value, so it is restored for whichever test comes next.
        m_freeBytes = qint64(1) << 40;
        m_defaults = std::make_unique<platform::Defaults>(
                m_dir.filePath(u"defaults-%1.ini"_qs.arg(run)));
        // Has to be set before applyMeetingAutoDetectSetting reads the settings below.
        m_defaults->setValue(u"meetingAutoDetectEnabled"_qs, true);
        m_monitor = std::make_unique<CallActivityMonitor>(makeSoundServerInputActivityBackend());
        MeetingTranscriptionJobStore::Environment storeEnvironment;
        storeEnvironment.rootDirectory = m_dir.filePath(u"meetings-%1"_qs.arg(run));
        storeEnvironment.clock = &m_jobClock;
        storeEnvironment.availableCapacity = [this](const QString &) { return m_freeBytes; };
        m_store = std::make_unique<MeetingTranscriptionJobStore>(storeEnvironment);
        m_rows.calls.clear();
        // The tests wait for exactly one approval, so one left over from an earlier test would
        // satisfy them too soon.
        m_rows.approvals.clear();
        m_bridge = std::make_unique<MeetingIslandBridge>(m_rows);

        MeetingTranscriptionJobProcessor::Configuration configuration;
        configuration.store = m_store.get();
        // The hand-off talks to the engine stub's port, and its output stays in the temporary
        // directory.
        configuration.handoff =
                std::make_shared<MeetingHandoff>(std::make_shared<DaemonClient>(m_engine.port()),
                                                 std::nullopt, m_dir.filePath(u"Dadeziz"_qs));
        configuration.makeCloud = [this] { return makeMeetingTranscriptionCloud(m_credentials); };
        configuration.keyterms = [] { return QStringList(); };
        // Waits of the processor follow the job clock, not real time.
        configuration.sleep = MeetingTranscriptionJobProcessor::clockSleep(m_jobClock);
        m_processor = std::make_unique<MeetingTranscriptionJobProcessor>(std::move(configuration));

        // The recording's system route and the coordinator share the
        // service's observer.
        auto observer = std::make_shared<AudioProcessObserver>();
        MeetingController::Hooks hooks;
        hooks.jobStore = m_store.get();
        // The lambda holds its own share of the observer, which therefore lives as long as the
        // hooks do.
        hooks.makeRecordingPipeline = [this, observer](const MeetingRecordingPaths &paths,
                                                       WritersAcknowledged acked) {
            return makeProductionRecordingPipeline(paths, std::move(acked), *m_audio, {}, observer);
        };
        hooks.onRecordingJobStarted = [this](const QString &id) {
            m_bridge->recordingJobStarted(id);
        };
        hooks.microphoneInputName = [this]() -> std::optional<QString> {
            if (auto device = m_audio->defaultInputDevice())
                return device->name;
            return std::nullopt;
        };
        hooks.islandFeed = [this](const MeetingIslandUpdate &update) { m_bridge->update(update); };
        hooks.microphoneAccess = m_microphone.get();
        m_lifecycle = std::make_unique<MeetingLifecycleCoordinator>();
        // The coordinator comes first because the controller is given a reference to it.
        m_controller = std::make_unique<MeetingController>(*m_lifecycle, hooks);

        MeetingService::Environment environment;
        environment.controller = m_controller.get();
        environment.lifecycle = m_lifecycle.get();
        environment.observer = observer;
        environment.callMonitor = m_monitor.get();
        environment.jobStore = m_store.get();
        // The processor, island and bridge are handed over as functions that look up the object
        // when called.
        environment.processor = [this] { return m_processor.get(); };
        environment.island = [this] { return &m_rows; };
        environment.bridge = [this] { return m_bridge.get(); };
        // No voice call ever stands in the way of an automatic start in these tests.
        environment.voiceCallIdle = [] { return true; };
        environment.defaults = m_defaults.get();
        environment.clock = &m_clock;
        m_service = std::make_unique<MeetingService>(environment);
        // Done before detection is switched on, so that the service already handles the
        // controller's requests when the first call is noticed.
        m_service->takeOverControllerRequests();
        m_service->applyMeetingAutoDetectSetting();
        // Detection must already be watching the server's default input, or the recorder started
        // by a test would go unnoticed.
        QCOMPARE(m_monitor->device(), std::optional(u"vmicA"_qs));
    }

    void cleanup()
    {
        // A test that failed halfway can leave a recording running. It is stopped in the regular
        // way before the objects it uses are destroyed.
        if (m_controller && m_controller->phase() == Phase::recording) {
            m_service->requestStop();
            QTRY_COMPARE_WITH_TIMEOUT(m_controller->phase(), Phase::idle, 20000);
        }
        // The service goes first, since its environment points to nearly everything else.
        m_service.reset();
        m_monitor.reset();
        // Gives work that is already queued a chance to run while the objects below still exist.
        QTest::qWait(50);
        // From here on users go before what they use: the processor and controller before the
        // store, and the controller before the coordinator and the bridge that its hooks call.
        m_processor.reset();
        m_controller.reset();
        m_lifecycle.reset();
        m_bridge.reset();
        m_store.reset();
    }

    void keepRecordingMakesItManual()
    {
        const QString jobID = offerAllowAndHangUp();
        if (QTest::currentTestFailed())
            return;
        // Acts during the countdown, which offerAllowAndHangUp has left running.
        m_service->keepRecording();
        QCOMPARE(m_lifecycle->reducer.phase(),
                 MeetingLifecyclePhase::recording(MeetingStartOrigin::manual()));
        // One jump past the 31 steps of 1000 within which the other test expects the stop. If the
        // countdown were still alive, it would end the recording here.
        m_clock.advance(40000);
        // Any work that the jump released has to run first, or the checks below would pass too
        // early.
        vantor::test::runQueuedWork();
        QCOMPARE(m_controller->phase(), Phase::recording);
        QVERIFY(!m_service->hasStopTask());
        // The explicit stop then ends it as any manual recording.
        m_service->requestStop();
        QTRY_VERIFY2_WITH_TIMEOUT(stoppedAndQueued(jobID), qPrintable(describeStop(jobID)), 20000);
    }

    void countdownRunsOut()
    {
        const QString jobID = offerAllowAndHangUp();
        if (QTest::currentTestFailed())
            return;
        // Moves in steps of 1000 so that the countdown can handle each tick, and stops advancing
        // as soon as the stop has begun or the recording is over. The bound of 31 keeps a
        // countdown that never ends from looping forever.
        for (int i = 0;
             i < 31 && !m_service->hasStopTask() && m_controller->phase() == Phase::recording;
             ++i) {
            m_clock.advance(1000);
            // Real time for the event loop to deliver the tick before the clock moves again.
            QTest::qWait(20);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(stoppedAndQueued(jobID), qPrintable(describeStop(jobID)), 20000);
        // The detected meeting must be cleared as well, not just the controller's recording.
        QCOMPARE(m_lifecycle->reducer.phaseKind(), MeetingLifecyclePhase::Kind::idle);
    }

    void hangingUpWithdrawsTheOffer()
    {
        QProcess recorder;
        startZoomCall(recorder);
        QTRY_COMPARE_WITH_TIMEOUT(m_rows.approvals.size(), 1, 15000);
        // Kept now, because the withdrawal is recognised by the id of this very request.
        const QString request = m_rows.approvals[0].requestID;
        endCall(recorder);
        QTRY_VERIFY_WITH_TIMEOUT(m_rows.calls.contains(u"resolve "_qs + request), 15000);
        QVERIFY(m_rows.calls.contains(u"done meeting-autostart"_qs));
        // A late Allow, pressed after the offer is gone, must start nothing.
        m_service->startApprovedMeetingAutoStart();
        // A start would be queued rather than immediate, so the queue is run before the phase is
        // checked.
        vantor::test::runQueuedWork();
        QCOMPARE(m_controller->phase(), Phase::idle);
        QVERIFY(!m_service->hasStartTask());
    }

    void diskFloorShowsTheBlockedRow()
    {
        QProcess recorder;
        startZoomCall(recorder);
        QTRY_COMPARE_WITH_TIMEOUT(m_rows.approvals.size(), 1, 15000);
        // Lowered to 1 GiB only after the offer appeared, so the refusal comes at the start itself
        // and not at detection.
        m_freeBytes = qint64(1) << 30;
        // Counted before the attempt: a refused start must not leave a job behind.
        const qsizetype jobs = m_store->records().size();
        m_service->startApprovedMeetingAutoStart();
        const QString text = qtTrId("meeting.start.blocked.insufficient_disk");
        // The same text has to arrive twice, as an activity and as a failure of the blocked row.
        QTRY_VERIFY_WITH_TIMEOUT(m_rows.calls.contains(u"failed meeting-start-blocked "_qs + text),
                                 15000);
        QVERIFY(m_rows.calls.contains(u"activity meeting-start-blocked "_qs + text));
        QVERIFY(!m_service->hasStartTask());
        QCOMPARE(m_controller->phase(), Phase::idle);
        QCOMPARE(m_store->records().size(), jobs);
        // The call goes on until here, so the hang-up cannot be what kept the recording from
        // starting.
        endCall(recorder);
    }
};

// The island is a recording fake, so the whole flow runs without a display.
QTEST_GUILESS_MAIN(TestMeetingAutostartE2E)
#include "tst_meeting_autostart_e2e.moc"

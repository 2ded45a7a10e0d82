// The meeting service with a scripted recording, a manual clock, a fake
// audio-process observer and default input: one start and one stop at a
// time, the start's failure kinds, stops during a start and during a stop,
// the automatic-start offer and its withdrawal, refused starts on the
// island and the row predicates.

#include "MeetingLifecycleFakes.h"
#include "MeetingProcessorFakes.h"
#include "meeting/control/MeetingIslandBridge.h"
#include "meeting/control/MeetingService.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace vantor::meeting;
using vantor::meeting::test::FakeInputActivity;
using vantor::meeting::test::FakeProcessObserver;
using vantor::meeting::test::Gate;
using vantor::meeting::test::RecordingMeetingRows;
using vantor::meeting::test::zoomSnapshot;
using Phase = MeetingController::Phase;
using Event = CallActivityReducer::Event;

namespace {

// A start that waits at two gates, checking for cancellation after each, and
// then ends as the test scripted.
struct ScriptedRecording
{
    // Both counters go up as the coroutine begins, before any gate. A test can thus see that a
    // start or stop is under way while it is still held.
    int starts = 0;
    int stops = 0;
    // Stands for the controller's phase, which the service reads through its environment. The
    // scripted start and stop set it when they succeed, and tests set it directly to put the
    // service in front of states such as sealing.
    Phase phase = Phase::idle;
    Gate first;
    Gate second;
    Gate stopGate;
    bool gated = false;
    bool stopGated = false;
    // Thrown after the gates when set; null lets the start succeed. The phase is left as it was,
    // so an "already active" failure finds the earlier recording still in place.
    std::exception_ptr failure;
};

// Script and token are taken by value, so the suspended coroutine's frame keeps both alive.
// References could dangle once the caller's lambda has returned.
QCoro::Task<> scriptedStart(std::shared_ptr<ScriptedRecording> script, MeetingCancelToken cancel)
{
    ++script->starts;
    if (script->gated) {
        // Cancellation is seen only after a gate opens, since the token is not looked at while the
        // coroutine waits. A start cancelled at the first gate ends there and does not reach the
        // second.
        co_await script->first;
        throwIfCancelled(cancel);
        co_await script->second;
        throwIfCancelled(cancel);
    }
    if (script->failure)
        std::rethrow_exception(script->failure);
    script->phase = Phase::recording;
}

QCoro::Task<> scriptedStop(std::shared_ptr<ScriptedRecording> script)
{
    ++script->stops;
    // While this gate is closed the phase stays at recording, so further stop requests meet a stop
    // that has begun but not finished.
    if (script->stopGated)
        co_await script->stopGate;
    script->phase = Phase::idle;
}

} // namespace

class TestMeetingService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Shared by the whole run and not reset in init, so its time carries on from one test to the
    // next. Tests advance it by amounts and should not count on an absolute time.
    platform::ManualClock m_clock;
    std::unique_ptr<platform::Defaults> m_defaults;
    std::shared_ptr<FakeProcessObserver> m_observer;
    // Not owned: the monitor holds the fake, and init takes a new pointer with each new monitor.
    // It lets a test change the input's state and call its listener by hand.
    FakeInputActivity *m_input = nullptr;
    std::unique_ptr<CallActivityMonitor> m_monitor;
    std::unique_ptr<MeetingTranscriptionJobStore> m_store;
    std::unique_ptr<MeetingLifecycleCoordinator> m_lifecycle;
    RecordingMeetingRows m_rows;
    std::unique_ptr<MeetingIslandBridge> m_bridge;
    std::shared_ptr<ScriptedRecording> m_script;
    std::unique_ptr<MeetingService> m_service;
    QList<QUrl> m_deepLinks;
    bool m_voiceIdle = true;

    // Resuming one coroutine can queue the event that resumes the next, so a single pass over the
    // event queue may stop halfway. Ten passes run such chains to their end. No real time is
    // waited for, so what depends on m_clock stays where it is.
    void settle()
    {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
    bool selfRecording() const { return m_monitor->reducer().selfRecording; }
    MeetingLifecyclePhase::Kind lifecyclePhase() const { return m_lifecycle->reducer.phaseKind(); }

private Q_SLOTS:
    void init()
    {
        // Counts the calls of init, which runs before each test function and each data row. All
        // runs share one temporary folder, so the number keeps them apart: the third uses
        // defaults-3.ini and meetings-3 and sees no settings or jobs of the second.
        static int run = 0;
        ++run;
        m_defaults = std::make_unique<platform::Defaults>(
                m_dir.filePath(u"defaults-%1.ini"_qs.arg(run)));
        m_observer = std::make_shared<FakeProcessObserver>();
        auto input = std::make_unique<FakeInputActivity>();
        m_input = input.get();
        m_monitor = std::make_unique<CallActivityMonitor>(std::move(input));
        MeetingTranscriptionJobStore::Environment storeEnvironment;
        storeEnvironment.rootDirectory = m_dir.filePath(u"meetings-%1"_qs.arg(run));
        storeEnvironment.clock = &m_clock;
        m_store = std::make_unique<MeetingTranscriptionJobStore>(storeEnvironment);
        m_lifecycle = std::make_unique<MeetingLifecycleCoordinator>();
        m_rows.calls.clear();
        m_rows.approvals.clear();
        // The fixed id replaces a generated one, so the bridge's row can be named in advance.
        m_bridge =
                std::make_unique<MeetingIslandBridge>(m_rows, [] { return u"meeting-row-1"_qs; });
        m_script = std::make_shared<ScriptedRecording>();
        m_deepLinks.clear();
        m_voiceIdle = true;

        MeetingService::Environment environment;
        auto script = m_script;
        // The lambdas hold the script itself and do not go through m_script, which the next init
        // replaces. With no controller given here, start, stop and phase come from these three
        // hooks; the disk floor test does the opposite and passes a real controller.
        environment.startRecording = [script](MeetingCancelToken cancel) {
            return scriptedStart(script, std::move(cancel));
        };
        environment.stopRecording = [script] { return scriptedStop(script); };
        environment.phase = [script] { return script->phase; };
        environment.lifecycle = m_lifecycle.get();
        environment.observer = m_observer;
        environment.callMonitor = m_monitor.get();
        environment.jobStore = m_store.get();
        environment.processor = [] { return nullptr; };
        environment.island = [this] { return &m_rows; };
        environment.bridge = [this] { return m_bridge.get(); };
        // Read at each call, so a test can begin or end a voice call by changing the member.
        environment.voiceCallIdle = [this] { return m_voiceIdle; };
        environment.defaults = m_defaults.get();
        environment.clock = &m_clock;
        environment.openDeepLink = [this](const QUrl &url) { m_deepLinks << url; };
        // A fixed id makes the request predictable: the offer's full id is meeting-autostart:
        // followed by this text, as offerAndWithdrawal expects.
        environment.makeRequestID = [] { return u"5D3F0C0E-1111-4222-8333-944455556666"_qs; };
        m_service = std::make_unique<MeetingService>(environment);
    }

    void cleanup()
    {
        // The service goes first because its environment points to the lifecycle, monitor and
        // store. Settling before those are destroyed lets work that its end has cancelled run out
        // while they still exist.
        m_service.reset();
        settle();
        m_lifecycle.reset();
        m_bridge.reset();
        m_monitor.reset();
        m_store.reset();
    }

    // Two quick starts make one start; success hands the origin on and
    // connects the job pipeline once.
    void oneStartAtATime()
    {
        // Held at the first gate, the start is still running when the second request comes.
        // Ungated, it could finish before that, and the test would not show that requests are
        // merged.
        m_script->gated = true;
        m_service->startManualMeetingRecording();
        m_service->startManualMeetingRecording();
        QCOMPARE(m_script->starts, 1);
        QVERIFY(m_service->hasStartTask());
        // Self-recording is on while the start is still waiting, before the phase says recording,
        // so the microphone use of the start itself is not taken for somebody's call.
        QVERIFY(selfRecording());
        QVERIFY(m_service->isJobPipelineConnected());
        QVERIFY(m_store->onJobReady());
        m_script->first.open();
        m_script->second.open();
        settle();
        QVERIFY(!m_service->hasStartTask());
        QCOMPARE(m_lifecycle->reducer.phase(),
                 MeetingLifecyclePhase::recording(MeetingStartOrigin::manual()));
        QVERIFY(selfRecording());
        // The observer was started once for the recording, although the start was requested twice.
        QCOMPARE(m_observer->starts, 1);
    }

    // A stop at either await of a start cancels it: self-recording ends, the
    // coordinator is reset and no stop work runs.
    void stopDuringStart_data()
    {
        QTest::addColumn<int>("gate");
        QTest::newRow("first await") << 0;
        QTest::newRow("second await") << 1;
    }
    void stopDuringStart()
    {
        QFETCH(int, gate);
        m_script->gated = true;
        m_service->startManualMeetingRecording();
        // For the second row the first gate is opened and passed before the stop request, so the
        // start is waiting at the second one when it is cancelled.
        if (gate == 1) {
            m_script->first.open();
            settle();
        }
        m_service->requestStop();
        // The request marks the start as cancelled but cannot end it while it waits at a gate. The
        // task is gone only after the gate opens and the token is checked.
        QVERIFY(m_service->hasStartTask());
        if (gate == 0)
            m_script->first.open();
        m_script->second.open();
        settle();
        QVERIFY(!m_service->hasStartTask());
        QVERIFY(!selfRecording());
        QCOMPARE(lifecyclePhase(), MeetingLifecyclePhase::Kind::idle);
        // The phase never reached recording, so there was nothing for the controller to stop; the
        // cancelled start does its own clearing up.
        QCOMPARE(m_script->stops, 0);
        QVERIFY(!m_service->hasStopTask());
    }

    void startFailures_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("deepLink");
        QTest::newRow("mic") << u"mic.denied"_qs << u"meeting.start.blocked.mic_denied"_qs << true;
        QTest::newRow("disk") << u"disk.insufficient"_qs
                              << u"meeting.start.blocked.insufficient_disk"_qs << false;
        QTest::newRow("release") << u"capture.release.in_progress"_qs
                                 << u"meeting.start.blocked.capture_release"_qs << false;
        QTest::newRow("pipeline") << u"record-to-file pipeline unavailable"_qs
                                  << u"meeting.start.blocked.capture_unmet"_qs << false;
    }
    // A refused start makes the blocked row and fails it with the reason's
    // text; only a denied microphone opens the permissions. The next start
    // that records takes the row away: the island no longer says the
    // meeting was not recorded.
    void startFailures()
    {
        QFETCH(QString, reason);
        QFETCH(QString, key);
        QFETCH(bool, deepLink);
        // Checks the mapping from reason to text key by itself first, so that a wrong key is told
        // apart from a wrong call on the island below.
        QCOMPARE(QString::fromLatin1(MeetingService::startBlockedKey(reason)), key);
        m_script->failure = std::make_exception_ptr(MeetingStartError::blocked(reason));
        m_service->startManualMeetingRecording();
        settle();
        // No translator is installed in this test, so qtTrId returns the id. The rows are
        // therefore compared with the key, whatever the wording of the real text.
        const QString text = qtTrId(key.toLatin1().constData());
        QCOMPARE(m_rows.calls,
                 (QStringList {u"activity meeting-start-blocked "_qs + text,
                               u"failed meeting-start-blocked "_qs + text}));
        QCOMPARE(m_deepLinks.size(), deepLink ? 1 : 0);
        if (deepLink)
            QCOMPARE(m_deepLinks[0], QUrl(u"quillmar://settings/permissions"_qs));
        QVERIFY(!selfRecording());
        QVERIFY(!m_service->hasStartTask());
        QCOMPARE(lifecyclePhase(), MeetingLifecyclePhase::Kind::idle);
        QVERIFY(m_service->isMeetingIslandRow(u"meeting-start-blocked"_qs));

        // Clearing the failure lets the second start record, and clearing the calls leaves only
        // what that start does to the island. Two starts are counted below because the refused one
        // had begun as well.
        m_script->failure = nullptr;
        m_rows.calls.clear();
        m_service->startManualMeetingRecording();
        settle();
        QCOMPARE(m_script->starts, 2);
        QCOMPARE(m_rows.calls, QStringList {u"remove meeting-start-blocked"_qs});
        QVERIFY(selfRecording());
    }

    // "already active" keeps the running recording as it is; another error
    // only ends self-recording.
    void alreadyActiveAndOtherErrors()
    {
        m_service->startDetectedMeetingRecording(
                {MeetingApplicationFamily::zoom, u"us.zoom.xos"_qs, 42});
        settle();
        // A copy of the whole reducer, so the comparison after the refused start notices a change
        // in origin or any other compared part, not just in the phase.
        const MeetingLifecycleReducer running = m_lifecycle->reducer;
        m_script->failure = std::make_exception_ptr(MeetingStartError::alreadyActive());
        m_service->startManualMeetingRecording();
        settle();
        QVERIFY(m_lifecycle->reducer == running);
        QVERIFY(selfRecording());
        QVERIFY(m_rows.calls.isEmpty());

        m_script->failure = std::make_exception_ptr(std::runtime_error("device gone"));
        // Puts the recording out of the way, so the general error meets an idle controller. In
        // contrast to a blocked start it leaves no row: the island calls stay empty.
        m_script->phase = Phase::idle;
        m_service->startManualMeetingRecording();
        settle();
        QVERIFY(!selfRecording());
        QVERIFY(!m_service->hasStartTask());
        QVERIFY(m_rows.calls.isEmpty());
    }

    // The stop work: the controller stops only while recording; a second
    // stop while one runs does nothing; the end resets the coordinator.
    void stopWork()
    {
        m_service->startManualMeetingRecording();
        settle();
        // Set after the start, so the stop is held with the phase still at recording. The two
        // requests that follow use both entry points, and the count of one shows that neither
        // began a second stop.
        m_script->stopGated = true;
        m_service->requestStop();
        QVERIFY(m_service->hasStopTask());
        m_service->stopMeetingRecording(MeetingStopReason::sleep);
        m_service->requestStop(MeetingStopReason::sleep);
        QCOMPARE(m_script->stops, 1);
        m_script->stopGate.open();
        settle();
        QVERIFY(!m_service->hasStopTask());
        QVERIFY(!selfRecording());
        QCOMPARE(lifecyclePhase(), MeetingLifecyclePhase::Kind::idle);
        // Not recording (sealing): no controller stop, the rest as before.
        m_script->phase = Phase::sealing;
        // In the sealing phase the service still runs its stop work to the end, but leaves out the
        // controller's stop, so the count stays at one from the earlier stop.
        m_service->stopMeetingRecording(MeetingStopReason::explicitStop);
        settle();
        QCOMPARE(m_script->stops, 1);
        QVERIFY(!m_service->hasStopTask());
    }

    // With the setting on: a call arms the service, the meeting application
    // found in a snapshot is offered once, Always Allow disabled; the call's
    // end withdraws it and a late allow finds nothing.
    void offerAndWithdrawal()
    {
        m_defaults->setValue(u"meetingAutoDetectEnabled"_qs, true);
        m_service->applyMeetingAutoDetectSetting();
        QVERIFY(m_input->listening);
        QVERIFY(m_monitor->onEvent);
        // The empty snapshot separates arming from offering: the call is noticed, but no meeting
        // application is there to be offered yet.
        m_observer->current = AudioProcessSnapshot();
        // The fake does not report changes on its own. The state is set first and the listener
        // called after it, in the order in which a real input would change and then notify.
        m_input->running = true;
        m_input->handler();
        settle();
        QVERIFY(m_service->isAutoStartArmed());
        QVERIFY(m_rows.approvals.isEmpty());
        // Two applications at once: nothing yet.
        m_observer->set(AudioProcessSnapshot({{1, 10, u"com.microsoft.teams"_qs, true, false},
                                              {2, 42, u"us.zoom.xos"_qs, true, false}}));
        settle();
        QVERIFY(m_rows.approvals.isEmpty());
        m_observer->set(zoomSnapshot(true));
        settle();
        const QString request = u"meeting-autostart:5D3F0C0E-1111-4222-8333-944455556666"_qs;
        QCOMPARE(m_rows.calls,
                 QStringList {u"approval meeting-autostart "_qs + request
                              + u" always_allow_disabled"_qs});
        QCOMPARE(m_rows.approvals[0].tool, u"meeting-autostart"_qs);
        QCOMPARE(m_rows.approvals[0].kind, std::optional<QString>(u"interactive"_qs));
        // The offer uses up the arming. That is why the next snapshot, with process 43 in place of
        // 42, brings no second approval.
        QVERIFY(!m_service->isAutoStartArmed());
        // One offer per arming.
        m_observer->set(zoomSnapshot(true, false, 43));
        settle();
        QCOMPARE(m_rows.approvals.size(), 1);
        m_rows.calls.clear();
        m_input->running = false;
        m_input->handler();
        settle();
        // The order counts: the open request is resolved first, and then its row is marked done.
        QCOMPARE(m_rows.calls,
                 (QStringList {u"resolve "_qs + request, u"done meeting-autostart"_qs}));
        QVERIFY(!m_service->pendingDetectedMeeting());
        // The user's answer may arrive after the call has ended. With the pending meeting gone,
        // the approval must not start a recording.
        m_service->startApprovedMeetingAutoStart();
        settle();
        QCOMPARE(m_script->starts, 0);
        // Off: the monitor stops and has no listener.
        m_defaults->setValue(u"meetingAutoDetectEnabled"_qs, false);
        m_service->applyMeetingAutoDetectSetting();
        QVERIFY(!m_monitor->onEvent);
    }

    // Allow Once starts a detected recording; its application going quiet
    // starts the countdown, which the service shows on the recording row.
    void allowStartsADetectedRecording()
    {
        // The snapshot is in place before the event, so arming finds the application at once and
        // the offer needs no further change. The event is handed straight to the service,
        // bypassing the monitor.
        m_observer->current = zoomSnapshot(true);
        m_service->handleMeetingCallActivity(Event::callStarted);
        QVERIFY(m_service->pendingDetectedMeeting());
        m_service->startApprovedMeetingAutoStart();
        settle();
        QCOMPARE(m_script->starts, 1);
        // The origin must carry the identity of the process that was offered, since the lifecycle
        // later watches this application to decide whether the meeting is ending.
        const MeetingApplicationIdentity zoom {MeetingApplicationFamily::zoom, u"us.zoom.xos"_qs,
                                               42};
        QCOMPARE(m_lifecycle->reducer.phase(),
                 MeetingLifecyclePhase::recording(MeetingStartOrigin::detectedBy(zoom)));
        // From here the coordinator follows the observer's snapshots, so the quiet one set next
        // starts the countdown.
        m_lifecycle->start();
        m_observer->set(zoomSnapshot(false));
        settle();
        QVERIFY(m_lifecycle->reducer.isEndingGrace());
        QVERIFY(m_lifecycle->hasGraceTask());
        // Keep recording makes it manual.
        m_service->keepRecording();
        // A manual origin has no application to follow, so the running countdown is dropped with
        // the change.
        QCOMPARE(m_lifecycle->reducer.phase(),
                 MeetingLifecyclePhase::recording(MeetingStartOrigin::manual()));
        QVERIFY(!m_lifecycle->hasGraceTask());
    }

    // The grace period runs out: the stop request reaches the stop work.
    void countdownExpiryStops()
    {
        // This snapshot does not start the countdown; the one set later without the second flag
        // does. The two checks around it show that the change, not the start, opens the grace
        // period.
        m_observer->current = zoomSnapshot(false, true);
        m_service->startDetectedMeetingRecording(
                {MeetingApplicationFamily::zoom, u"us.zoom.xos"_qs, 42});
        settle();
        QVERIFY(!m_lifecycle->reducer.isEndingGrace());
        m_observer->set(zoomSnapshot(false));
        m_lifecycle->start();
        settle();
        QVERIFY(m_lifecycle->reducer.isEndingGrace());
        // Adds 31 seconds in steps of one. Settling after each step lets a waiting countdown
        // resume and wait again before the clock moves on, as it would in real use; a single jump
        // would not exercise the seconds in between.
        for (int i = 0; i < 31; ++i) {
            m_clock.advance(1000);
            settle();
        }
        QCOMPARE(m_script->stops, 1);
        QCOMPARE(lifecyclePhase(), MeetingLifecyclePhase::Kind::idle);
        QVERIFY(!selfRecording());
    }

    // An offer answered while another recording runs is not started by the
    // shell; it stays, and no other offer comes until the call ends.
    void offerKeptWhileRecording()
    {
        m_observer->current = zoomSnapshot(true);
        m_service->handleMeetingCallActivity(Event::callStarted);
        QCOMPARE(m_rows.approvals.size(), 1);
        m_service->startManualMeetingRecording();
        settle();
        QCOMPARE(m_script->phase, Phase::recording);
        m_lifecycle->start();
        // A different process number makes this a new sighting, which would be worth an offer if
        // the pending one and the recording did not stand in the way.
        m_observer->set(zoomSnapshot(true, false, 77));
        settle();
        m_service->handleMeetingCallActivity(Event::callStarted);
        QCOMPARE(m_rows.approvals.size(), 1);
        QVERIFY(m_service->pendingDetectedMeeting());
        m_service->handleMeetingCallActivity(Event::callEnded);
        // The call's end clears the meeting and its request id together, so a late answer cannot
        // match one without the other. The single start counted below is the manual one.
        QVERIFY(!m_service->pendingDetectedMeeting());
        QVERIFY(!m_service->pendingAutoStartRequestID());
        QCOMPARE(m_script->starts, 1);
    }

    // A call during a voice call, or while a recording runs, is not armed.
    void callsThatDoNotArm()
    {
        m_voiceIdle = false;
        // The expected message has to be announced before the call that logs it. Qt Test also
        // fails the function if the message does not come, so this checks the reason for the
        // refusal too.
        QTest::ignoreMessage(QtInfoMsg,
                             "meeting: meeting auto-detect ignored: Zop voice is active");
        m_service->handleMeetingCallActivity(Event::callStarted);
        QVERIFY(!m_service->isAutoStartArmed());
        m_voiceIdle = true;
        // Voice is idle again here, so the phase alone keeps the service from arming. Sealing
        // counts as busy although nothing is being recorded any more.
        m_script->phase = Phase::sealing;
        m_service->handleMeetingCallActivity(Event::callStarted);
        QVERIFY(!m_service->isAutoStartArmed());
    }

    void rowPredicates()
    {
        // Job rows are known by their prefix and the offer by its fixed id; the live recording's
        // row has a free id and is recognised through the bridge. That is why the bridge gets an
        // update before the last case.
        QVERIFY(m_service->isMeetingIslandRow(u"meeting-job-x"_qs));
        QVERIFY(m_service->isMeetingIslandRow(u"meeting-autostart"_qs));
        QVERIFY(!m_service->isMeetingIslandRow(u"abc"_qs));
        m_bridge->update(MeetingIslandUpdate::recording(1));
        const QString row = m_bridge->rowID();
        QVERIFY(!row.isEmpty());
        QVERIFY(m_service->isMeetingIslandRow(row));
        m_rows.calls.clear();
        m_script->phase = Phase::sealing;
        // Active covers both sealing and recording, while the recording predicate needs the
        // recording phase. In the idle phase the same row is not active, although the bridge still
        // knows its id.
        QVERIFY(m_service->isActiveMeetingIslandRow(row));
        QVERIFY(!m_service->isRecordingMeetingIslandRow(row));
        m_script->phase = Phase::recording;
        QVERIFY(m_service->isRecordingMeetingIslandRow(row));
        QVERIFY(!m_service->isRecordingMeetingIslandRow(u"other"_qs));
        m_script->phase = Phase::idle;
        QVERIFY(!m_service->isActiveMeetingIslandRow(row));
    }

    // The real controller over a volume below the free-space floor: the
    // refused start shows the blocked row, and no job is left behind.
    void diskFloorShowsTheBlockedRow()
    {
        MeetingTranscriptionJobStore::Environment storeEnvironment;
        storeEnvironment.rootDirectory = m_dir.filePath(u"full-disk"_qs);
        storeEnvironment.clock = &m_clock;
        storeEnvironment.availableCapacity = [](const QString &) {
            // Reports 1024 free bytes whatever the path, so the refusal does not depend on the
            // disk of the machine running the test.
            return std::optional<qint64>(1024);
        };
        // The store, the controller and the service are locals in this order, so they are
        // destroyed in reverse and the service goes before the objects it points to.
        MeetingTranscriptionJobStore fullStore(storeEnvironment);
        MeetingController::Hooks hooks;
        hooks.jobStore = &fullStore;
        // The hook is filled in with an empty pipeline, as the start is refused on free space
        // before a recording could use it.
        hooks.makeRecordingPipeline = [](const MeetingRecordingPaths &, WritersAcknowledged) {
            return MeetingRecordingPipeline {};
        };
        hooks.clock = &m_clock;
        MeetingController controller(*m_lifecycle, hooks);
        MeetingService::Environment environment;
        environment.controller = &controller;
        environment.lifecycle = m_lifecycle.get();
        environment.observer = m_observer;
        environment.callMonitor = m_monitor.get();
        environment.jobStore = &fullStore;
        environment.processor = [] { return nullptr; };
        environment.island = [this] { return &m_rows; };
        environment.bridge = [this] { return m_bridge.get(); };
        environment.defaults = m_defaults.get();
        environment.clock = &m_clock;
        environment.openDeepLink = [this](const QUrl &url) { m_deepLinks << url; };
        MeetingService service(environment);
        // Has to come before the start below: it makes the service the receiver of requests that
        // the shell addresses to the controller.
        service.takeOverControllerRequests();
        // The shell's start goes through the controller to the service.
        controller.startManualMeetingRecording();
        QCOMPARE(controller.recordedCalls().value(0), u"startManualMeetingRecording"_qs);
        // The real controller is at work here instead of the script, so the test polls for the end
        // of the start task and does not rely on a fixed number of event passes.
        QTRY_VERIFY_WITH_TIMEOUT(!service.hasStartTask(), 20000);
        QVERIFY(!controller.hasPendingStart());
        const QString text = qtTrId("meeting.start.blocked.insufficient_disk");
        QCOMPARE(m_rows.calls,
                 (QStringList {u"activity meeting-start-blocked "_qs + text,
                               u"failed meeting-start-blocked "_qs + text}));
        QVERIFY(m_deepLinks.isEmpty());
        // An empty store shows that the refusal left no job that could later be taken for a
        // capture still releasing and block the next start.
        QVERIFY(fullStore.records().isEmpty());
        QCOMPARE(controller.phase(), Phase::idle);
    }

    void systemCaptureSwitch()
    {
        // Off when the setting is missing. The second check uses the same service, so the value is
        // read when asked for and a change needs no new service.
        QVERIFY(!m_service->meetingSystemCaptureDisabled());
        m_defaults->setValue(u"VantorMeetingDisableSystap"_qs, true);
        QVERIFY(m_service->meetingSystemCaptureDisabled());
    }
};

// Rows, input and observer are fakes, so the core application object is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestMeetingService)
#include "tst_meeting_service.moc"

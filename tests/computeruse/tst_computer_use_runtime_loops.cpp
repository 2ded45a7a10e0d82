// The runtime's lease-bound work: activity events, the heartbeat, the
// preview loop, risk confirmations and control commands, against a scripted
// engine client on a manual clock.
#include "RuntimeFakes.h"

#include "computeruse/runtime/ComputerUseControlRuntime.h"
#include "engine/computeruse/ComputerUseRiskConfirmationViewModel.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using namespace vantor::cutest;
using P = ComputerUseActivityPresentation;
using Action = ComputerUseControlAction;
using Status = ComputerUseRiskConfirmationStatus;

namespace {

const QString kControl = ComputerUseControlRuntime::controlCapability.toString();
const QString kRisk = ComputerUseControlRuntime::riskConfirmationCapability.toString();
const QString kPreview = ComputerUseControlRuntime::previewCapability.toString();
// Shared by the marker and by the engine's answer in denyRiskPostsAndClears(), which has to name
// the same intent.
const QString kIntent = u"cri_WlpaWlpaWlpaWlpaWlpaWg"_qs;
const QString kFrameA = u"0123456789abcdef0123456789abcdef"_qs;

// The lane and the state go in as raw wire text and are parsed as an engine value would be. The
// default lane, background_semantic, is one whose preview is fetched; foreground is not. A null
// lane leaves the field unset.
ComputerUseActivity activity(const char *lane = "background_semantic", const char *state = "active",
                             const char *lease = "lease-1")
{
    ComputerUseActivity a;
    a.leaseId = QString::fromLatin1(lease);
    a.sessionId = u"s1"_qs;
    a.leaseState = ComputerUseLeaseState::fromRawValue(QString::fromLatin1(state));
    if (lane)
        a.executionLane = ComputerUseExecutionLane::fromRawValue(QString::fromLatin1(lane));
    a.targetBundleId = u"org.example.files"_qs;
    a.targetAppName = u"Files"_qs;
    a.timestamp = u"2025-06-15T12:00:00Z"_qs;
    return a;
}

// Takes the activity by value, so the caller's copy stays unmarked. The default expiry is 240 s
// after the activity's timestamp, which unansweredMarkerEndsTheSnapshotAtItsExpiry() relies on.
ComputerUseActivity withMarker(ComputerUseActivity a,
                               const QString &expires = u"2025-06-15T12:04:00Z"_qs)
{
    ConsequentialRiskMarkerV1 m;
    m.intentID = kIntent;
    m.expiresAt = expires;
    a.consequentialRisk = m;
    return a;
}

// Builds the event directly, without the decoder, so a test can choose the revision. Tests raise
// it from event to event under the same coordinator.
DaemonEvent engineEvent(quint64 revision, ComputerUseActivity a)
{
    return DaemonEvent {DaemonEvent::ComputerUseActivity {
            ComputerUseActivityEvent {1, u"coord-1"_qs, revision, std::move(a)}}};
}

// The bytes are a real PNG, and the width and height passed along agree with the image. The
// revision is the frame's own and is unrelated to the revision of the activity event that triggers
// the fetch.
ComputerUsePreviewFrame frame(quint64 revision, const QString &frameID = kFrameA,
                              const char *lease = "lease-1")
{
    QImage image(16, 10, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return ComputerUsePreviewFrame::make(QString::fromLatin1(lease), frameID, revision,
                                         u"image/png"_qs, 16, 10, png,
                                         ComputerUsePreviewCursor::make(0.5, 0.5, u"arrow"_qs));
}

// Filled by position: accepted comes first and quiesced second. Both are bool, so swapping them
// would still compile.
ComputerUseControlResponse controlAnswer(bool accepted, bool quiesced, quint64 revision,
                                         const char *state = "paused")
{
    return {accepted, quiesced, u"lease-1"_qs, revision,
            ComputerUseLeaseState::fromRawValue(QString::fromLatin1(state))};
}

// Lets queued resumptions and the fake's zero-delay answers run.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QTest::qWait(2);
}

// Starts each test with the binding finished: the runtime has been bound and probed, and the loops
// started by the first snapshot have made their first requests. The client and the hooks come
// before the runtime because it is built from them.
struct Fixture
{
    std::shared_ptr<FakeRuntimeClient> client = std::make_shared<FakeRuntimeClient>();
    RecordingHooks hooks;
    ComputerUseControlRuntime runtime {client, hooks.hooks()};

    // Passing nullopt gives an engine with no activity, and an empty capability list gives one
    // that is known to lack control.
    explicit Fixture(const std::optional<ComputerUseActivity> &active = activity(),
                     QStringList capabilities = {kControl, kRisk, kPreview})
    {
        // The answers must be in place before the probe below, which reads them at once.
        client->defaultStatus = FakeRuntimeClient::status(capabilities);
        client->defaultSnapshot.active = active;
        run(runtime.refreshCapabilities(runtime.rebind()));
        settle();
    }
    int calls(const char *what) const { return client->calls.value(QString::fromLatin1(what)); }
    // Moves the manual clock and then runs the event loop, so that whatever became due has been
    // handled before the test looks. The amount is simulated time, not waiting time.
    void advance(qint64 ms)
    {
        hooks.advance(ms);
        settle();
    }
    // Handling the event may start loops that go on after it returns. Settling lets them send
    // their first requests, so the call counts are stable afterwards.
    void handle(quint64 revision, const ComputerUseActivity &a)
    {
        run(runtime.handleEngineEvent(engineEvent(revision, a)));
        settle();
    }
};

} // namespace

class TestComputerUseRuntimeLoops : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the runtime still had waiting when the test's fixture went ends
    // from the event loop: it runs once more, as the application's would.
    void cleanup() { settle(); }

    // ---- Heartbeat

    void heartbeatAtOnceThenEveryFiveSeconds()
    {
        Fixture f;
        QVERIFY(f.runtime.hasCurrentConnectionSnapshot());
        // The first beat was sent while the fixture was being bound.
        QCOMPARE(f.calls("heartbeat"), 1);
        // The same lease, coordinator and epoch: no second immediate beat.
        f.handle(2, activity());
        f.handle(3, activity());
        QCOMPARE(f.calls("heartbeat"), 1);
        // The events in between did not restart the interval either: nothing at 4999 ms after the
        // first beat, the second one at 5000.
        f.advance(4999);
        QCOMPARE(f.calls("heartbeat"), 1);
        f.advance(1);
        QCOMPARE(f.calls("heartbeat"), 2);
        f.advance(5000);
        QCOMPARE(f.calls("heartbeat"), 3);
        QCOMPARE(f.runtime.runningHeartbeatLoops(), 1);
        // Another lease restarts it with an immediate beat.
        f.handle(4, activity("background_semantic", "active", "lease-2"));
        QCOMPARE(f.calls("heartbeat"), 4);
        QCOMPARE(f.runtime.runningHeartbeatLoops(), 1);
    }

    void leaseStatesWithoutWork_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("requesting approval") << u"requesting_approval"_qs;
        QTest::newRow("stopping") << u"stopping"_qs;
        QTest::newRow("terminal") << u"terminal"_qs;
    }
    // In these states the lease is kept in the events but nothing is done for it: the frame goes,
    // and the heartbeat loop ends with no farewell beat.
    void leaseStatesWithoutWork()
    {
        QFETCH(QString, state);
        Fixture f;
        // Queued before the event, because the preview loop asks for a frame as soon as the event
        // starts it.
        f.client->previews.push_back(value(frame(1)));
        f.handle(2, activity());
        QVERIFY(f.runtime.previewFrame());
        const int beats = f.calls("heartbeat");
        // The byte array is a temporary, but it lives until the end of the whole statement, and
        // activity() has copied the text into its own strings by then.
        f.handle(3, activity("background_semantic", state.toLatin1().constData()));
        QVERIFY(!f.runtime.previewFrame());
        // Two full heartbeat intervals, so a loop that was still running would show up in the
        // count.
        f.advance(10000);
        QCOMPARE(f.calls("heartbeat"), beats);
        QCOMPARE(f.runtime.runningHeartbeatLoops(), 0);
    }

    // A failing heartbeat drops the snapshot; the next event fetches one.
    void heartbeatFailureDropsTheSnapshot()
    {
        // The marker gives the runtime a confirmation to show, so the test can see that it is
        // withdrawn together with the frame.
        Fixture f(withMarker(activity()));
        f.client->previews.push_back(value(frame(1)));
        f.handle(2, withMarker(activity()));
        QVERIFY(f.runtime.previewFrame());
        QVERIFY(f.runtime.riskConfirmationViewModel());
        // The immediate beat is already over, so the failure goes to the next one, due at 5000 ms.
        f.client->heartbeats.push_back(failure<ComputerUseHeartbeatResponse>(
                ComputerUseControlServiceError::noResponse()));
        f.advance(5000);
        QVERIFY(!f.runtime.hasCurrentConnectionSnapshot());
        QCOMPARE(f.runtime.activityStore().presentation().kind, P::Case::degraded);
        QVERIFY(!f.runtime.previewFrame());
        QVERIFY(!f.runtime.riskConfirmationViewModel());
        QCOMPARE(f.runtime.runningHeartbeatLoops(), 0);

        // The heartbeat does not fetch a replacement snapshot by itself. The next event does, with
        // exactly one request, and that restores the connection.
        const int snapshots = f.calls("activity");
        f.handle(3, activity());
        QCOMPARE(f.calls("activity"), snapshots + 1);
        QVERIFY(f.runtime.hasCurrentConnectionSnapshot());
    }

    // ---- Preview

    void previewRetriesOnItsSchedule()
    {
        Fixture f;
        // The binding's own sync fetched once and is retrying: start afresh.
        f.advance(10000);
        const int before = f.calls("preview");
        f.handle(2, activity());
        QCOMPARE(f.calls("preview"), before + 1);
        // Waits between requests in milliseconds, 4050 in total. With the request made at once on
        // the event this gives eight requests, after which the loop gives up.
        const QList<int> delays {100, 150, 250, 400, 650, 1000, 1500};
        for (int i = 0; i < delays.size(); ++i) {
            // Stops one millisecond short of each wait. For the first one, 99 ms still shows one
            // request and 100 ms shows two.
            f.advance(delays[i] - 1);
            QCOMPARE(f.calls("preview"), before + 1 + i);
            f.advance(1);
            QCOMPARE(f.calls("preview"), before + 2 + i);
        }
        // Far longer than any wait in the schedule, so a ninth request would have been made by
        // now.
        f.advance(10000);
        QCOMPARE(f.calls("preview"), before + 8);
        QCOMPARE(f.runtime.runningPreviewLoops(), 0);
    }

    // The first activity of a background agent, under a coordinator not seen
    // before and with nothing presented yet, fetches its frame at once.
    void firstBackgroundActivityFetchesAFrame_data()
    {
        QTest::addColumn<bool>("presentedBefore");
        QTest::newRow("nothing before") << false;
        QTest::newRow("another coordinator's activity before") << true;
    }
    void firstBackgroundActivityFetchesAFrame()
    {
        QFETCH(bool, presentedBefore);
        // The earlier activity is in the foreground lane, so it has no preview loop that could
        // blur the count below.
        Fixture f(presentedBefore ? std::optional(activity("foreground")) : std::nullopt);
        const int before = f.calls("preview");
        ComputerUseActivity a = activity("background_semantic", "active", "lease-9");
        // The snapshot moves to the new coordinator together with the event. A sync caused by the
        // event then finds lease-9 and does not bring back the fixture's activity.
        f.client->defaultSnapshot.coordinatorInstanceId = u"coord-new"_qs;
        f.client->defaultSnapshot.revision = 1;
        f.client->defaultSnapshot.active = a;
        f.client->previews.push_back(value(frame(1, kFrameA, "lease-9")));
        run(f.runtime.handleEngineEvent(DaemonEvent {DaemonEvent::ComputerUseActivity {
                ComputerUseActivityEvent {1, u"coord-new"_qs, 1, a}}}));
        settle();
        // At least one and not an exact number, because the row with an earlier activity may have
        // sent beats for that lease already.
        QVERIFY(f.calls("heartbeat") >= 1);
        // Exactly one request: the frame is taken at the first attempt and no retry follows.
        QCOMPARE(f.calls("preview"), before + 1);
        QVERIFY(f.runtime.visiblePreviewFrame());
    }

    void previewFrames()
    {
        Fixture f;
        // Lets the preview loop started by the binding run out of retries, so that it cannot take
        // a frame queued below.
        f.advance(10000);
        f.client->previews.push_back(value(frame(5)));
        f.handle(2, activity());
        QCOMPARE(f.runtime.previewFrame()->revision(), quint64(5));
        QCOMPARE(f.runtime.visiblePreviewFrame(), f.runtime.previewFrame());

        // An equal revision is retried, not stored.
        QSignalSpy changed(&f.runtime, &ComputerUseControlRuntime::previewChanged);
        // The first request gets revision 5 again, which is not newer than the stored frame, so no
        // change is signalled. The retry 100 ms later gets 6 and stores it.
        f.client->previews.push_back(value(frame(5)));
        f.client->previews.push_back(value(frame(6)));
        const int before = f.calls("preview");
        f.handle(3, activity());
        QCOMPARE(f.calls("preview"), before + 1);
        QCOMPARE(changed.count(), 0);
        f.advance(100);
        QCOMPARE(f.calls("preview"), before + 2);
        QCOMPARE(f.runtime.previewFrame()->revision(), quint64(6));
        QCOMPARE(changed.count(), 1);

        // Hidden: newer frames of the lease stay hidden until restored.
        f.runtime.setPreviewDismissedLeaseID(u"lease-1"_qs);
        QVERIFY(!f.runtime.visiblePreviewFrame());
        f.client->previews.push_back(value(frame(7)));
        f.handle(4, activity());
        QCOMPARE(f.runtime.previewFrame()->revision(), quint64(7));
        QVERIFY(!f.runtime.visiblePreviewFrame());
        f.runtime.restorePreview();
        QCOMPARE(f.runtime.visiblePreviewFrame()->revision(), quint64(7));

        // A stale lease clears the frame and the dismissal.
        f.runtime.setPreviewDismissedLeaseID(u"lease-1"_qs);
        // The engine no longer knows the lease, even though the event still reports it as active.
        // Neither the old frame nor the choice to hide it applies any longer.
        f.client->previews.push_back(failure<ComputerUsePreviewFrame>(
                ComputerUsePreviewWireError(ComputerUsePreviewWireError::Kind::StaleLease)));
        f.handle(5, activity());
        QVERIFY(!f.runtime.previewFrame());
        QVERIFY(!f.runtime.previewDismissedLeaseID());
    }

    void foregroundLanes_data()
    {
        QTest::addColumn<bool>("fallback");
        QTest::newRow("with fallback") << true;
        QTest::newRow("without fallback") << false;
    }
    // A switch to the foreground ends the fetching in both cases. With foregroundFallback set the
    // last frame stays on view; without it the frame is removed.
    void foregroundLanes()
    {
        QFETCH(bool, fallback);
        Fixture f;
        f.advance(10000);
        f.client->previews.push_back(value(frame(2)));
        f.handle(2, activity());
        QVERIFY(f.runtime.previewFrame());
        const int before = f.calls("preview");
        ComputerUseActivity foreground = activity("foreground");
        foreground.foregroundFallback = fallback;
        f.handle(3, foreground);
        // Longer than the 4050 ms of the whole retry schedule, so a preview loop left running
        // would have asked again.
        f.advance(5000);
        QCOMPARE(f.calls("preview"), before);
        QCOMPARE(f.runtime.previewFrame().has_value(), fallback);
        QCOMPARE(f.runtime.visiblePreviewFrame().has_value(), fallback);
    }

    // A burst of events keeps one loop of each kind.
    void burst()
    {
        Fixture f;
        // 200 events, revisions 2 to 201, with no settling in between, so each arrives while the
        // work of the one before may still be pending. The heartbeat bound has to hold after each
        // of them, the preview bound once things have settled.
        for (quint64 r = 2; r < 202; ++r) {
            run(f.runtime.handleEngineEvent(engineEvent(r, activity())));
            QVERIFY(f.runtime.runningHeartbeatLoops() <= 1);
        }
        // The superseded preview loops have all ended.
        settle();
        QCOMPARE(f.runtime.runningHeartbeatLoops(), 1);
        QVERIFY(f.runtime.runningPreviewLoops() <= 1);
        // Still the one beat from the binding: none of the 200 events for the same lease caused
        // another.
        QCOMPARE(f.calls("heartbeat"), 1);
    }

    // Answers of a binding that has ended change nothing.
    void lateAnswers_data()
    {
        QTest::addColumn<bool>("tearsDown");
        QTest::newRow("rebind") << false;
        QTest::newRow("tear down") << true;
    }
    void lateAnswers()
    {
        QFETCH(bool, tearsDown);
        Fixture f;
        f.advance(10000);
        // One gate holds the frame, the failing heartbeat and the control answer, so all three
        // arrive together once the binding has ended.
        auto gate = std::make_shared<platform::AsyncGate>();
        f.client->previews.push_back(held(frame(9), gate));
        f.client->heartbeats.push_back(failure<ComputerUseHeartbeatResponse>(
                ComputerUseControlServiceError::noResponse()));
        // Set on the queued entry itself. The queue holds just this failure, so front() is the
        // right one.
        f.client->heartbeats.front().gate = gate;
        f.client->controls.push_back(held(controlAnswer(true, true, 50), gate));
        f.handle(2, activity());
        f.advance(5000); // the loop's heartbeat is now held
        std::optional<bool> result;
        auto sending = [&]() -> QCoro::Task<> {
            // The lambda refers to the runtime and to the result, so it has a name and stays in
            // scope until the task has finished.
            result = co_await f.runtime.control(Action::Pause);
        };
        // The task runs up to its first suspension as soon as it is called, which is why the
        // command counts as in flight on the next line.
        QCoro::Task<> pending = sending();
        QVERIFY(f.runtime.isControlInFlight());

        if (tearsDown)
            f.runtime.tearDown();
        else
            f.runtime.rebind();
        // Read after the binding ended, so the change made by rebind() or tearDown() itself is not
        // taken for an effect of the late answers.
        const P presented = f.runtime.activityStore().presentation();
        const int snapshots = f.calls("activity");
        gate->open();
        settle();
        QCoro::waitFor(std::move(pending));
        // An empty optional would not equal false, so this also shows that the caller got its
        // answer and was not left waiting.
        QCOMPARE(result, false);
        QVERIFY(!f.runtime.previewFrame());
        QVERIFY(!f.runtime.isControlInFlight());
        QCOMPARE(f.runtime.activityStore().presentation(), presented);
        // The late heartbeat failure belongs to the old binding, so it does not cause a new
        // snapshot to be fetched.
        QCOMPARE(f.calls("activity"), snapshots);
        QCOMPARE(f.runtime.runningHeartbeatLoops(), 0);
        QCOMPARE(f.runtime.runningPreviewLoops(), 0);
    }

    // ---- Risk confirmation

    void riskConfirmations()
    {
        Fixture f(withMarker(activity()));
        ComputerUseRiskConfirmationViewModel *first = f.runtime.riskConfirmationViewModel();
        QVERIFY(first);
        QCOMPARE(first->expectedTargetAppName(), u"Files"_qs);
        // The same marker again keeps the model.
        f.handle(2, withMarker(activity()));
        QCOMPARE(f.runtime.riskConfirmationViewModel(), first);
        // Another expiry text: a new model; the old one is withdrawn.
        QSignalSpy firstStatus(first, &ComputerUseRiskConfirmationViewModel::statusChanged);
        // The intent is the same and only the expiry moved by 30 s, but that makes it a different
        // marker. A decision made on the old model must not count for the new one.
        f.handle(3, withMarker(activity(), u"2025-06-15T12:04:30Z"_qs));
        QVERIFY(f.runtime.riskConfirmationViewModel());
        QVERIFY(f.runtime.riskConfirmationViewModel() != first);
        QCOMPARE(firstStatus.count(), 1);

        // Allowed by the engine: posted once and cleared.
        ComputerUseRiskConfirmationViewModel *model = f.runtime.riskConfirmationViewModel();
        // The details of the intent cannot be loaded, so deny() ends as failed. The model is kept,
        // because the question has not been answered.
        f.client->intents.push_back(failure<ConsequentialRiskDetailV1>(std::runtime_error("x")));
        run(model->deny());
        QCOMPARE(model->status(), Status::failed);
        QCOMPARE(f.runtime.riskConfirmationViewModel(), model);
        run(f.runtime.allowRisk());
        QCOMPARE(f.runtime.riskConfirmationViewModel(), model); // failed: stays visible
    }

    void denyRiskPostsAndClears()
    {
        Fixture f(withMarker(activity()));
        // The answer has to name the marker's intent and the decision that was posted.
        ConsequentialRiskDecisionResponseV1 denied;
        denied.intentID = kIntent;
        denied.decision = ConsequentialRiskDecisionResponseV1::Decision::Denied;
        f.client->decisions.push_back(value(denied));
        run(f.runtime.denyRisk());
        QCOMPARE(f.client->postedDecisions,
                 QList {ConsequentialRiskDecisionRequestV1::Decision::Deny});
        QVERIFY(!f.runtime.riskConfirmationViewModel());
        // An answered confirmation ends only the question; the lease goes on with its snapshot.
        // Compare the expiry of an unanswered one, which drops the snapshot.
        QVERIFY(f.runtime.hasCurrentConnectionSnapshot());
    }

    // A run that is stopping or over asks nothing: a marker its activity
    // still carries shows no confirmation, and the one shown is withdrawn.
    // Stopped from the panel, the confirmation goes before the stop is sent
    // and the lease's stopping events do not bring it back.
    void noConfirmationOfAnEndingLease_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("stoppedHere");
        QTest::newRow("stopping") << u"stopping"_qs << false;
        QTest::newRow("terminal") << u"terminal"_qs << false;
        QTest::newRow("stopped from the panel") << u"stopping"_qs << true;
    }
    void noConfirmationOfAnEndingLease()
    {
        QFETCH(QString, state);
        QFETCH(bool, stoppedHere);
        Fixture f(withMarker(activity()));
        ComputerUseRiskConfirmationViewModel *shown = f.runtime.riskConfirmationViewModel();
        QVERIFY(shown);
        QSignalSpy withdrawn(shown, &ComputerUseRiskConfirmationViewModel::statusChanged);
        if (stoppedHere) {
            // The stop is answered with revision 3, and the events that follow carry 2 and 3.
            // Neither may show the confirmation again.
            f.client->controls.push_back(value(controlAnswer(true, true, 3, "stopping")));
            QCOMPARE(QCoro::waitFor(f.runtime.control(Action::Stop)), true);
            QVERIFY(!f.runtime.riskConfirmationViewModel());
        }
        // Named because its characters are used by two separate statements.
        const QByteArray raw = state.toLatin1();
        f.handle(2, withMarker(activity("background_semantic", raw.constData())));
        QVERIFY(!f.runtime.riskConfirmationViewModel());
        // One withdrawal in every row. When the panel's stop has withdrawn the model already, the
        // stopping event does not do it again.
        QCOMPARE(withdrawn.count(), 1);
        f.handle(3, withMarker(activity("background_semantic", raw.constData())));
        QVERIFY(!f.runtime.riskConfirmationViewModel());
    }

    void refusedMarkers_data()
    {
        QTest::addColumn<ComputerUseActivity>("active");
        ComputerUseActivity noApp = withMarker(activity());
        noApp.targetAppName.reset();
        QTest::newRow("no app name") << noApp;
        // The fixture's clock stands near the activity's timestamp of 12:00:00, so this one is a
        // second in the past. The next is 301 s ahead and refused, while riskConfirmations() has
        // 270 s accepted.
        QTest::newRow("already expired") << withMarker(activity(), u"2025-06-15T11:59:59Z"_qs);
        QTest::newRow("301 s ahead") << withMarker(activity(), u"2025-06-15T12:05:01Z"_qs);
    }
    void refusedMarkers()
    {
        QFETCH(ComputerUseActivity, active);
        Fixture f(active);
        QVERIFY(!f.runtime.riskConfirmationViewModel());
        // A marker that cannot be shown properly is not just left out. The whole snapshot is
        // refused and the activity is presented as degraded.
        QVERIFY(!f.runtime.hasCurrentConnectionSnapshot());
        QCOMPARE(f.runtime.activityStore().presentation().kind, P::Case::degraded);
    }

    void unansweredMarkerEndsTheSnapshotAtItsExpiry()
    {
        Fixture f(withMarker(activity()));
        QVERIFY(f.runtime.riskConfirmationViewModel());
        // The marker expires 240 s after the start: 239 s leave everything in place and one second
        // more ends it.
        f.advance(239'000);
        QVERIFY(f.runtime.hasCurrentConnectionSnapshot());
        f.advance(1'000);
        QVERIFY(!f.runtime.hasCurrentConnectionSnapshot());
        QVERIFY(!f.runtime.riskConfirmationViewModel());
    }

    // The marker is valid here, but the engine does not offer confirmations. That is no fault: no
    // question is shown and the snapshot stays.
    void withoutTheRiskCapability()
    {
        Fixture f(withMarker(activity()), {kControl, kPreview});
        QVERIFY(!f.runtime.riskConfirmationViewModel());
        QVERIFY(f.runtime.hasCurrentConnectionSnapshot());
    }

    // ---- Control

    void controlOutcomes_data()
    {
        // The action travels as an int and is cast back to the enum in the test.
        QTest::addColumn<int>("action");
        QTest::addColumn<ComputerUseControlResponse>("answer");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QString>("message");
        QTest::newRow("pause accepted")
                << int(Action::Pause) << controlAnswer(true, true, 2) << true << QString();
        QTest::newRow("pause refused") << int(Action::Pause) << controlAnswer(false, false, 2)
                                       << false << u"Computer Use control was not accepted"_qs;
        // A take over needs more than acceptance. The lease must have left the active state, the
        // engine must be quiesced and the answer must not be older than what the runtime knows.
        // This row and the next two each break one of these conditions.
        QTest::newRow("take over, lease still active")
                << int(Action::TakeOver) << controlAnswer(true, true, 2, "active") << false
                << u"Computer Use ownership transfer is not yet safe"_qs;
        QTest::newRow("take over, not quiesced")
                << int(Action::TakeOver) << controlAnswer(true, false, 2) << false
                << u"Computer Use ownership transfer is not yet safe"_qs;
        QTest::newRow("take over, older revision")
                << int(Action::TakeOver) << controlAnswer(true, true, 0) << false
                << u"Computer Use ownership changed before transfer completed"_qs;
        QTest::newRow("take over confirmed")
                << int(Action::TakeOver) << controlAnswer(true, true, 2) << true << QString();
    }
    void controlOutcomes()
    {
        QFETCH(int, action);
        QFETCH(ComputerUseControlResponse, answer);
        QFETCH(bool, expected);
        QFETCH(QString, message);
        Fixture f(withMarker(activity()));
        f.client->controls.push_back(value(answer));
        // The runtime may delete the model while the command runs. The QPointer then becomes null,
        // which the check at the end accepts as withdrawn.
        const QPointer<ComputerUseRiskConfirmationViewModel> shown =
                f.runtime.riskConfirmationViewModel();
        QVERIFY(shown);
        const int snapshots = f.calls("activity");
        const bool confirmed = QCoro::waitFor(f.runtime.control(Action(action)));
        QCOMPARE(confirmed, expected);
        QCOMPARE(f.runtime.controlErrorMessageText(), message);
        QVERIFY(!f.runtime.isControlInFlight());
        // Refusals resynchronise; a confirmation does not.
        QCOMPARE(f.calls("activity"), snapshots + (expected ? 0 : 1));
        // The target application is brought to the front only after a confirmed take over. An
        // accepted pause leaves it where it is.
        QCOMPARE(f.hooks.activated,
                 expected && Action(action) == Action::TakeOver ? QList {u"org.example.files"_qs}
                                                                : QList<QString> {});
        // Take over withdraws the confirmation before it is sent (a refusal's
        // fresh snapshot may show the marker again, with a new model).
        if (Action(action) == Action::TakeOver)
            QVERIFY(!shown || shown->status() == Status::invalidated);
        else
            QCOMPARE(f.runtime.riskConfirmationViewModel(), shown.data());
    }

    void pauseTwiceAndStopThrough()
    {
        Fixture f;
        auto never = std::make_shared<platform::AsyncGate>();
        auto stopAnswer = std::make_shared<platform::AsyncGate>();
        // Answers are handed out in the order they were queued: the pause gets the first gate and
        // the stop the second.
        f.client->controls.push_back(held(controlAnswer(true, true, 2), never));
        f.client->controls.push_back(held(controlAnswer(true, true, 2, "stopping"), stopAnswer));
        std::optional<bool> paused;
        auto pausing = [&]() -> QCoro::Task<> {
            paused = co_await f.runtime.control(Action::Pause);
        };
        QCoro::Task<> pending = pausing();
        QVERIFY(f.runtime.isControlInFlight());
        // Refused by the runtime itself while the first pause is pending, as the request count
        // below shows.
        QCOMPARE(QCoro::waitFor(f.runtime.control(Action::Pause)), false);
        QCOMPARE(f.client->controlRequests.size(), 1);

        std::optional<bool> stopped;
        auto stopping = [&]() -> QCoro::Task<> {
            stopped = co_await f.runtime.control(Action::Stop);
        };
        // A stop does not wait for a pending pause, it overtakes it.
        QCoro::Task<> stop = stopping();
        QVERIFY(f.runtime.isStopInFlight());
        // A second stop while the first is in flight is refused.
        QCOMPARE(QCoro::waitFor(f.runtime.control(Action::Stop)), false);
        // The pause ends, cancelled without a message, and leaves the stop
        // in flight.
        settle();
        QCOMPARE(paused, false);
        QVERIFY(f.runtime.isControlInFlight() && f.runtime.isStopInFlight());
        QCOMPARE(f.runtime.controlErrorMessageText(), QString());
        // Its answer, arriving at last, changes nothing either.
        never->open();
        settle();
        QVERIFY(f.runtime.isStopInFlight());
        QVERIFY(!stopped);

        stopAnswer->open();
        // Both tasks refer to locals of this function, so they have to finish before it returns.
        QCoro::waitFor(std::move(pending));
        QCoro::waitFor(std::move(stop));
        QCOMPARE(stopped, true);
        QCOMPARE(f.runtime.controlErrorMessageText(), QString());
        QVERIFY(!f.runtime.isControlInFlight());
        // Four commands were given but two requests were sent; the repeated pause and the repeated
        // stop did not reach the client. The keys differ, so the engine cannot take the stop for a
        // repeat of the pause.
        QCOMPARE(f.client->controlRequests.size(), 2);
        QVERIFY(f.client->controlRequests[0].idempotencyKeyValue
                != f.client->controlRequests[1].idempotencyKeyValue);
    }

    void interruptedByARebind()
    {
        Fixture f;
        auto never = std::make_shared<platform::AsyncGate>();
        f.client->controls.push_back(held(controlAnswer(true, true, 2), never));
        std::optional<bool> paused;
        auto pausing = [&]() -> QCoro::Task<> {
            paused = co_await f.runtime.control(Action::Pause);
        };
        QCoro::Task<> pending = pausing();
        f.runtime.rebind();
        // Returns although the gate is still closed: the rebind alone ends the wait. Unlike a
        // pause overtaken by a stop, this leaves a message, since the user did not cause it.
        QCoro::waitFor(std::move(pending));
        QCOMPARE(paused, false);
        QCOMPARE(f.runtime.controlErrorMessageText(),
                 u"Computer Use command was interrupted. Try again."_qs);
        // The answer that comes after all changes nothing (and lets the
        // fake's call end).
        never->open();
        settle();
        QCOMPARE(f.runtime.controlErrorMessageText(),
                 u"Computer Use command was interrupted. Try again."_qs);
        QVERIFY(!f.runtime.isControlInFlight());
    }

    void refusedBeforeSending()
    {
        // Degraded: only a stop goes, with the last known activity.
        Fixture f;
        // Dropped under the current generation, so the runtime keeps the activity merely as the
        // last known one.
        f.runtime.dropConnectionSnapshot(f.runtime.bindingGeneration());
        QCOMPARE(QCoro::waitFor(f.runtime.control(Action::Pause)), false);
        QCOMPARE(f.runtime.controlErrorMessageText(), u"Computer Use control is unavailable"_qs);
        f.client->controls.push_back(value(controlAnswer(true, true, 2, "stopping")));
        QCOMPARE(QCoro::waitFor(f.runtime.control(Action::Stop)), true);
        // The lease id comes from the last known activity, which is enough to stop a run whose
        // connection is in doubt.
        QCOMPARE(f.client->controlRequests.last().leaseId, u"lease-1"_qs);

        // Nothing to command.
        Fixture idle(std::nullopt);
        QCOMPARE(QCoro::waitFor(idle.runtime.control(Action::Stop)), false);
        QCOMPARE(idle.runtime.controlErrorMessageText(), u"No active Computer Use task"_qs);

        // No control capability: a stop still goes out unless the engine
        // is known to lack it.
        Fixture legacy(activity(), {});
        QVERIFY(legacy.runtime.allowsLegacyRawToolStatus());
        QCOMPARE(QCoro::waitFor(legacy.runtime.control(Action::Stop)), false);
        QCOMPARE(legacy.runtime.controlErrorMessageText(),
                 u"Computer Use control is unavailable"_qs);
        QCOMPARE(legacy.calls("control"), 0);
    }

    // A stop answered after the lease vanished from the store succeeds.
    void stopAfterTheLeaseVanished()
    {
        Fixture f;
        auto gate = std::make_shared<platform::AsyncGate>();
        f.client->controls.push_back(held(controlAnswer(true, true, 3, "stopping"), gate));
        std::optional<bool> stopped;
        auto stopping = [&]() -> QCoro::Task<> {
            stopped = co_await f.runtime.control(Action::Stop);
        };
        QCoro::Task<> pending = stopping();
        // The terminal event clears the store while the stop is still waiting, so its answer finds
        // no activity to compare with. The lease being gone is what the stop was for.
        f.handle(2, activity("background_semantic", "terminal"));
        QCOMPARE(f.runtime.activityStore().presentation(), P::idle());
        gate->open();
        QCoro::waitFor(std::move(pending));
        QCOMPARE(stopped, true);
    }
};

// The tests need an event loop but no window system; QImage and its PNG writer work without a GUI
// application.
QTEST_GUILESS_MAIN(TestComputerUseRuntimeLoops)
#include "tst_computer_use_runtime_loops.moc"

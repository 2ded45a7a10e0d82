/*
 * Checks how ComputerUseControlRuntime binds to an engine, probes its capabilities and reacts to
 * topology and activity changes. A test scripts the fake client's answers first, then passes the
 * generation returned by rebind() to refreshCapabilities(), which asks for the status and,
 * depending on the capabilities in it, for the activity snapshot and the display topology. Results
 * are read from three places: the runtime's own state, the fake's call counts and the number of
 * highlight resets in the hooks. Answers queued on the fake are used before its defaults.
 * Time-dependent tests move the clock in the hooks, so they need no real waiting.
 */
#include "RuntimeFakes.h"

#include "computeruse/runtime/ComputerUseControlRuntime.h"
#include "engine/computeruse/ComputerUseControl.h"

#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using namespace vantor::cutest;
using Call = ComputerUseControlRuntime::Call;
using P = ComputerUseActivityPresentation;

namespace {

const QString kControl = ComputerUseControlRuntime::controlCapability.toString();
const QString kTopology = ComputerUseControlRuntime::topologyCapability.toString();
const QString kRisk = ComputerUseControlRuntime::riskConfirmationCapability.toString();
const QString kPreview = ComputerUseControlRuntime::previewCapability.toString();

// Sets just the lease, session and timestamp and leaves everything else at its default. Calls with
// the same argument give equal values, so a test can compare a presentation with
// P::active(activity()) without keeping the original.
ComputerUseActivity activity(const char *lease = "lease-1")
{
    ComputerUseActivity a;
    a.leaseId = QString::fromLatin1(lease);
    a.sessionId = u"s1"_qs;
    a.timestamp = u"2025-06-15T12:00:00Z"_qs;
    return a;
}

// One main display whose pixel size equals its bounds, 1600 by 1000. The two parameters let a test
// produce a capture that differs from the previous one only in generation or capture time.
ComputerUseDisplayTopology topology(quint64 generation = 1,
                                    const char *captured = "2025-06-15T12:00:00Z")
{
    ComputerUseDisplayTopology t;
    t.topologyId = u"topo-1"_qs;
    t.helperBootId = u"boot-1"_qs;
    t.generation = generation;
    t.capturedAt = QString::fromLatin1(captured);
    t.mainDisplayId = 1;
    ComputerUseDisplay d;
    d.displayId = 1;
    d.isMain = d.isActive = d.isOnline = true;
    d.quartzBounds = {0, 0, 1600, 1000};
    d.appkitFrame = d.appkitVisibleFrame = {0, 0, 1600, 1000};
    d.pixelWidth = 1600;
    d.pixelHeight = 1000;
    t.displays = {d};
    return t;
}

// Goes through the real decoder, so the runtime receives what an engine message would give it. A
// wrong decode ends in qFatal because QVERIFY returns without a value and cannot be used in a
// function that returns one.
DaemonEvent activityEvent()
{
    const auto event = decodeDaemonEvent(
            u"computer_use.activity"_qs,
            QByteArray("{\"schema_version\":1,\"coordinator_instance_id\":\"coord-1\","
                       "\"revision\":2,\"lease_id\":\"lease-1\",\"session_id\":\"s1\","
                       "\"lease_state\":\"active\",\"action_phase\":\"acting\","
                       "\"ts\":\"2025-06-15T12:00:00Z\"}"),
            QDateTime::currentDateTimeUtc());
    if (!event || event->kind() != DaemonEvent::Kind::ComputerUseActivity)
        qFatal("the activity event did not decode");
    return *event;
}

// The member order matters: the runtime is built from the client and the hooks, so both must be
// declared before it. They are then also destroyed after it.
struct Fixture
{
    std::shared_ptr<FakeRuntimeClient> client = std::make_shared<FakeRuntimeClient>();
    RecordingHooks hooks;
    ComputerUseControlRuntime runtime {client, hooks.hooks()};
};

} // namespace

class TestComputerUseRuntime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the runtime still had waiting when the test's fixture went ends
    // from the event loop: it runs once more, as the application's would.
    void cleanup()
    {
        // Several short passes instead of one, since a continuation that resumes in one pass can
        // queue another for the next.
        for (int i = 0; i < 5; ++i)
            QTest::qWait(2);
    }

    void construction()
    {
        // Built without hooks, unlike the fixture's runtime, so that the closures checked at the
        // end are the runtime's own defaults.
        ComputerUseControlRuntime runtime(std::make_shared<FakeRuntimeClient>());
        QCOMPARE(runtime.bindingGeneration(), quint64(0));
        QCOMPARE(runtime.activityStore().presentation(), P::idle());
        QCOMPARE(runtime.topologyState(), ComputerUseTopologyState());
        // Before any probe both answers are false. Legacy status is not simply the opposite of
        // having control: it needs a probe that succeeded and did not list the capability.
        QVERIFY(!runtime.allowsLegacyRawToolStatus());
        QVERIFY(!runtime.hasControlCapability());
        // The default closures are all there.
        QVERIFY(runtime.hooks().activateTargetBundle && runtime.hooks().highlightAuthoritative
                && runtime.hooks().resetHighlights && runtime.hooks().now);
    }

    void generations()
    {
        Fixture f;
        QCOMPARE(f.runtime.rebind(), quint64(1));
        QCOMPARE(f.runtime.rebind(), quint64(2));
        // tearDown() uses up a number as well. The sequence is 1, 2, then 3 for the teardown and 4
        // for the next rebind, so a generation handed out before a teardown is not current after
        // it.
        f.runtime.tearDown();
        QCOMPARE(f.runtime.bindingGeneration(), quint64(3));
        QCOMPARE(f.runtime.rebind(), quint64(4));
    }

    void rebindResetsTheBinding()
    {
        Fixture f;
        f.client->defaultStatus = FakeRuntimeClient::status({kControl, kTopology, kRisk, kPreview});
        f.client->defaultSnapshot.active = activity();
        f.client->defaultTopology = topology();
        run(f.runtime.refreshCapabilities(f.runtime.rebind()));
        QVERIFY(f.runtime.hasCurrentConnectionSnapshot());
        QVERIFY(f.runtime.topologyState().currentTopology());
        QCOMPARE(f.runtime.activityStore().presentation(), P::active(activity()));
        // The baseline is taken after the first binding, so the check at the end counts just the
        // reset made by the second rebind.
        const int resets = f.hooks.resets;

        f.runtime.rebind();
        QVERIFY(!f.runtime.hasCurrentConnectionSnapshot());
        QVERIFY(!f.runtime.hasControlCapability() && !f.runtime.hasTopologyCapability()
                && !f.runtime.hasRiskConfirmationCapability() && !f.runtime.hasPreviewCapability());
        QCOMPARE(f.runtime.topologyState(), ComputerUseTopologyState());
        // The second rebind moves the store to epoch 2. The activity is not forgotten: it stays as
        // the last known one and is presented as degraded until a new snapshot arrives.
        QCOMPARE(f.runtime.activityStore().daemonEpoch(), quint64(2));
        QCOMPARE(f.runtime.activityStore().presentation(), P::degraded(activity()));
        QCOMPARE(f.hooks.resets, resets + 1);
    }

    void withAllCapabilities()
    {
        Fixture f;
        f.client->defaultStatus = FakeRuntimeClient::status({kControl, kTopology, kRisk, kPreview});
        f.client->defaultSnapshot.active = activity();
        f.client->defaultTopology = topology();
        run(f.runtime.refreshCapabilities(f.runtime.rebind()));
        QVERIFY(f.runtime.hasControlCapability() && f.runtime.hasTopologyCapability()
                && f.runtime.hasRiskConfirmationCapability() && f.runtime.hasPreviewCapability());
        QVERIFY(!f.runtime.allowsLegacyRawToolStatus());
        // A single refresh makes exactly one request of each kind, with no extra fetch once both
        // capabilities are known.
        QCOMPARE(f.client->calls.value(u"activity"_qs), 1);
        QCOMPARE(f.client->calls.value(u"topology"_qs), 1);
        QCOMPARE(*f.runtime.topologyState().currentTopology(), topology());
        QVERIFY(!f.runtime.topologyState().isInvalidated());
    }

    void withoutControl_data()
    {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<bool>("fetchesTopology");
        QTest::newRow("topology only") << QStringList {kTopology} << true;
        QTest::newRow("nothing") << QStringList {} << false;
        // Capability names have to match exactly. A name without the version suffix and one in
        // upper case both count as missing, so neither the activity nor the topology is requested.
        QTest::newRow("similar names")
                << QStringList {u"computer_use_control"_qs, u"COMPUTER_USE_CONTROL_V1"_qs} << false;
    }
    void withoutControl()
    {
        QFETCH(QStringList, capabilities);
        QFETCH(bool, fetchesTopology);
        Fixture f;
        f.client->defaultStatus = FakeRuntimeClient::status(capabilities);
        f.client->defaultTopology = topology();
        run(f.runtime.refreshCapabilities(f.runtime.rebind()));
        QVERIFY(f.runtime.allowsLegacyRawToolStatus());
        QCOMPARE(f.client->calls.value(u"activity"_qs), 0);
        QCOMPARE(f.client->calls.value(u"topology"_qs), fetchesTopology ? 1 : 0);
        // The topology depends on its own capability alone and is followed even when control is
        // missing. Without it the state stays equal to a default one, not an invalidated one.
        if (fetchesTopology)
            QVERIFY(f.runtime.topologyState().currentTopology());
        else
            QCOMPARE(f.runtime.topologyState(), ComputerUseTopologyState());
    }

    void failingProbe()
    {
        Fixture f;
        // A failed probe says nothing about what the engine supports. Legacy status therefore
        // stays off, the snapshot is dropped once, and the topology is not requested although the
        // fake has one ready.
        f.client->statuses.push_back(failure<DaemonStatus>(std::runtime_error("refused")));
        f.client->defaultTopology = topology();
        run(f.runtime.refreshCapabilities(f.runtime.rebind()));
        QVERIFY(!f.runtime.allowsLegacyRawToolStatus());
        QVERIFY(!f.runtime.hasControlCapability());
        QCOMPARE(f.runtime.count(Call::dropConnectionSnapshot), 1);
        QVERIFY(f.runtime.activityStore().transportDegraded());
        QCOMPARE(f.client->calls.value(u"topology"_qs), 0);
    }

    void snapshotFailures()
    {
        // A transport failure: degraded, and no topology.
        Fixture f;
        f.client->defaultStatus = FakeRuntimeClient::status({kControl, kTopology});
        f.client->defaultTopology = topology();
        f.client->snapshots.push_back(
                failure<ComputerUseActivitySnapshot>(std::runtime_error("reset by peer")));
        run(f.runtime.refreshCapabilities(f.runtime.rebind()));
        QCOMPARE(f.runtime.count(Call::dropConnectionSnapshot), 1);
        QCOMPARE(f.runtime.activityStore().presentationKind(), u"degraded"_qs);
        QVERIFY(!f.runtime.hasCurrentConnectionSnapshot());
        QCOMPARE(f.client->calls.value(u"topology"_qs), 0);

        // A degraded snapshot (an expired risk marker) the same way.
        Fixture g;
        g.client->defaultStatus = FakeRuntimeClient::status({kControl});
        ComputerUseActivity marked = activity();
        ConsequentialRiskMarkerV1 marker;
        // The request itself succeeds here; the content is what makes the snapshot unusable. The
        // marker expired long before the activity's own timestamp, and that counts even though
        // this engine does not offer the risk capability.
        marker.intentID = u"cri_WlpaWlpaWlpaWlpaWlpaWg"_qs;
        marker.expiresAt = u"2000-01-01T00:00:00Z"_qs;
        marked.consequentialRisk = marker;
        g.client->defaultSnapshot.active = marked;
        run(g.runtime.refreshCapabilities(g.runtime.rebind()));
        QCOMPARE(g.runtime.count(Call::dropConnectionSnapshot), 1);
        QVERIFY(!g.runtime.hasCurrentConnectionSnapshot());
    }

    // The lease ended or is unknown: not a fault. The store clears and the
    // topology is still followed.
    void endedLeaseClears()
    {
        Fixture f;
        f.client->defaultStatus = FakeRuntimeClient::status({kControl, kTopology});
        f.client->defaultTopology = topology();
        // The wire error is told apart from the plain runtime_error in snapshotFailures(), which
        // degrades the store. This one is an ordinary answer meaning that there is no lease to
        // show.
        f.client->snapshots.push_back(failure<ComputerUseActivitySnapshot>(
                ComputerUseControlWireError::invalidSnapshotState()));
        const int resets = f.hooks.resets;
        run(f.runtime.refreshCapabilities(f.runtime.rebind()));
        QCOMPARE(f.runtime.count(Call::dropConnectionSnapshot), 0);
        const ComputerUseActivityStore &store = f.runtime.activityStore();
        QCOMPARE(store.presentation(), P::idle());
        QVERIFY(!store.transportDegraded());
        QVERIFY(!store.retainedLastKnown());
        // Equal to a default state, so no trace of an earlier activity is left that could be
        // presented as last known.
        QCOMPARE(store.state(), ComputerUseActivityState());
        // The baseline was read before rebind(), whose own reset falls into the count as well, so
        // the check asks for an increase and not for an exact number.
        QVERIFY(f.hooks.resets > resets + 0);
        QVERIFY(f.runtime.topologyState().currentTopology());
    }

    // Fault: answers that arrive after rebind() or tearDown() change nothing.
    void lateAnswers_data()
    {
        QTest::addColumn<QString>("late");
        QTest::addColumn<bool>("tearDown");
        // Three requests times two ways of ending the binding give six rows.
        for (const char *late : {"status", "activity", "topology"}) {
            QTest::newRow(qPrintable(u"%1 after rebind"_qs.arg(QString::fromLatin1(late))))
                    << QString::fromLatin1(late) << false;
            QTest::newRow(qPrintable(u"%1 after tearDown"_qs.arg(QString::fromLatin1(late))))
                    << QString::fromLatin1(late) << true;
        }
    }
    void lateAnswers()
    {
        QFETCH(QString, late);
        QFETCH(bool, tearDown);
        Fixture f;
        const DaemonStatus all = FakeRuntimeClient::status({kControl, kTopology});
        // A further probe would get this empty default, so control can be seen only if the queued
        // answer was applied.
        f.client->defaultStatus = FakeRuntimeClient::status({});
        // Just the answer under test is delayed. In the activity rows, for example, the status
        // comes with delay 0, the snapshot with 300 and the topology with 0.
        f.client->statuses.push_back(value(all, late == u"status" ? 300 : 0));
        ComputerUseActivitySnapshot snapshot = f.client->defaultSnapshot;
        snapshot.active = activity();
        f.client->snapshots.push_back(value(snapshot, late == u"activity" ? 300 : 0));
        f.client->topologies.push_back(value(topology(), late == u"topology" ? 300 : 0));

        const quint64 generation = f.runtime.rebind();
        bool done = false;
        // Named, so that the coroutine's captures outlive its last step.
        auto probing = [&]() -> QCoro::Task<> {
            co_await f.runtime.refreshCapabilities(generation);
            done = true;
        };
        QCoro::Task<> probe = probing();
        // Waits until the request has been made, not until it is answered. The binding then ends
        // while that answer is still on its way.
        QTRY_COMPARE_WITH_TIMEOUT(f.client->calls.value(late), 1, 20000);
        if (tearDown)
            f.runtime.tearDown();
        else
            f.runtime.rebind();
        // Recorded after the binding ended, because rebind() and tearDown() change these values
        // themselves. A later difference can then come only from the late answer.
        const ComputerUseTopologyState topologyBefore = f.runtime.topologyState();
        const P presentationBefore = f.runtime.activityStore().presentation();
        const bool capabilitiesBefore = f.runtime.hasControlCapability();
        const int drops = f.runtime.count(Call::dropConnectionSnapshot);
        // Run to its end before the frame it refers to goes.
        run(std::move(probe));
        QVERIFY(done);
        QCOMPARE(f.runtime.topologyState(), topologyBefore);
        QCOMPARE(f.runtime.activityStore().presentation(), presentationBefore);
        QCOMPARE(f.runtime.hasControlCapability(), capabilitiesBefore);
        QVERIFY(!f.runtime.hasCurrentConnectionSnapshot());
        QCOMPARE(f.runtime.count(Call::dropConnectionSnapshot), drops);
        QVERIFY(!f.runtime.allowsLegacyRawToolStatus());
    }

    void tearDownOrder()
    {
        Fixture f;
        f.client->defaultStatus = FakeRuntimeClient::status({kControl, kTopology});
        f.client->defaultSnapshot.active = activity();
        f.client->defaultTopology = topology();
        run(f.runtime.refreshCapabilities(f.runtime.rebind()));
        run(f.runtime.handleEngineEvent(activityEvent()));
        QVERIFY(f.runtime.hasSeenAuthoritativeActivityEvent());
        const int resets = f.hooks.resets;
        f.runtime.tearDown();
        QVERIFY(!f.runtime.hasControlCapability() && !f.runtime.hasTopologyCapability());
        QVERIFY(!f.runtime.hasCurrentConnectionSnapshot());
        // tearDown() keeps the last topology and marks it invalidated, whereas rebind() replaces
        // the state with a default one.
        QVERIFY(f.runtime.topologyState().isInvalidated());
        QVERIFY(f.runtime.topologyState().currentTopology());
        // The event was applied: its activity is the last known one.
        const P presented = f.runtime.activityStore().presentation();
        QCOMPARE(presented.kind, P::Case::degraded);
        // The acting phase appears only in the event, not in the snapshot, so it shows which of
        // the two was applied last.
        QCOMPARE(presented.activity->actionPhase, ComputerUseActionPhase::Case::Acting);
        QCOMPARE(f.hooks.resets, resets + 1);
        // Left for the next rebind.
        QVERIFY(f.runtime.hasSeenAuthoritativeActivityEvent());
    }

    void screenChangesAndTopologyRefresh()
    {
        Fixture f;
        f.client->defaultStatus = FakeRuntimeClient::status({kTopology});
        f.client->defaultTopology = topology();
        run(f.runtime.refreshCapabilities(f.runtime.rebind()));
        QSignalSpy changed(&f.runtime, &ComputerUseControlRuntime::topologyStateChanged);
        int resets = f.hooks.resets;
        f.runtime.screenParametersDidChange();
        QVERIFY(f.runtime.topologyState().isInvalidated());
        // The increment keeps the expected total running, so the next check of the resets
        // continues from here.
        QCOMPARE(f.hooks.resets, ++resets);
        QCOMPARE(changed.count(), 1);
        // The same capture does not recover; a later one does.
        run(f.runtime.refreshTopology(f.runtime.bindingGeneration()));
        QVERIFY(f.runtime.topologyState().isInvalidated());
        f.client->defaultTopology = topology(1, "2025-06-15T12:00:01Z");
        run(f.runtime.refreshTopology(f.runtime.bindingGeneration()));
        QVERIFY(!f.runtime.topologyState().isInvalidated());
        // A failing fetch invalidates and clears the highlights.
        f.client->topologies.push_back(
                failure<ComputerUseDisplayTopology>(std::runtime_error("gone")));
        run(f.runtime.refreshTopology(f.runtime.bindingGeneration()));
        QVERIFY(f.runtime.topologyState().isInvalidated());
        QCOMPARE(f.hooks.resets, ++resets);

        // Without the capability: invalidated at once, no request.
        Fixture g;
        g.client->defaultTopology = topology();
        run(g.runtime.refreshCapabilities(g.runtime.rebind()));
        const int before = g.hooks.resets;
        run(g.runtime.refreshTopology(g.runtime.bindingGeneration()));
        QCOMPARE(g.client->calls.value(u"topology"_qs), 0);
        QVERIFY(g.runtime.topologyState().isInvalidated());
        QCOMPARE(g.hooks.resets, before + 1);
    }

    // Six activity events more than two seconds apart on an engine without
    // the control capability: exactly five re-probes.
    void boundedReprobe()
    {
        Fixture f;
        f.client->defaultStatus = FakeRuntimeClient::status({});
        run(f.runtime.refreshCapabilities(f.runtime.rebind()));
        QCOMPARE(f.client->calls.value(u"status"_qs), 1);
        for (int i = 0; i < 6; ++i) {
            // One of the re-probes fails, which shows that a failed attempt uses up one of the
            // five as well.
            if (i == 2)
                f.client->statuses.push_back(failure<DaemonStatus>(std::runtime_error("x")));
            run(f.runtime.handleEngineEvent(activityEvent()));
            // The sixth event comes 5 times 2100 ms, or 10.5 s, after the first. It is far enough
            // from the last probe, so the limit on attempts is what stops it.
            f.hooks.now = f.hooks.now.addMSecs(2100);
        }
        QCOMPARE(f.client->calls.value(u"status"_qs), 1 + 5);
        QCOMPARE(f.runtime.capabilityProbeAttempts(), 5);
        // Still off although the last re-probes succeeded without listing control, which in
        // withoutControl() is enough to turn it on.
        QVERIFY(!f.runtime.allowsLegacyRawToolStatus());

        // Two events a second apart: one re-probe at most.
        Fixture g;
        g.client->defaultStatus = FakeRuntimeClient::status({});
        run(g.runtime.refreshCapabilities(g.runtime.rebind()));
        run(g.runtime.handleEngineEvent(activityEvent()));
        g.hooks.now = g.hooks.now.addSecs(1);
        run(g.runtime.handleEngineEvent(activityEvent()));
        QCOMPARE(g.client->calls.value(u"status"_qs), 2);

        // A re-probe that finds the capability starts the count again.
        g.client->defaultStatus = FakeRuntimeClient::status({kControl});
        // Now 4 s after the last re-probe, so the spacing no longer holds this one back. Finding
        // control clears both the attempt count and the time of the last probe.
        g.hooks.now = g.hooks.now.addSecs(3);
        run(g.runtime.handleEngineEvent(activityEvent()));
        QVERIFY(g.runtime.hasControlCapability());
        QCOMPARE(g.runtime.capabilityProbeAttempts(), 0);
        QVERIFY(!g.runtime.lastCapabilityProbeAt());
    }

    void invalidActivityDropsTheSnapshot()
    {
        Fixture f;
        f.client->defaultStatus = FakeRuntimeClient::status({kControl});
        f.client->defaultSnapshot.active = activity();
        run(f.runtime.refreshCapabilities(f.runtime.rebind()));
        QVERIFY(f.runtime.hasCurrentConnectionSnapshot());
        // An empty object still decodes, to an event of the invalid kind. The runtime thus learns
        // that the engine sent something unusable: it counts as an activity event seen, but the
        // snapshot is no longer relied on and the last activity becomes degraded.
        const auto invalid = decodeDaemonEvent(u"computer_use.activity"_qs, QByteArray("{}"),
                                               QDateTime::currentDateTimeUtc());
        QVERIFY(invalid && invalid->kind() == DaemonEvent::Kind::ComputerUseActivityInvalid);
        run(f.runtime.handleEngineEvent(*invalid));
        QVERIFY(f.runtime.hasSeenAuthoritativeActivityEvent());
        QVERIFY(!f.runtime.hasCurrentConnectionSnapshot());
        QCOMPARE(f.runtime.activityStore().presentation(), P::degraded(activity()));
    }
};

// Creates a QCoreApplication, which supplies the event loop that the coroutines and timers need,
// without a GUI.
QTEST_GUILESS_MAIN(TestComputerUseRuntime)
#include "tst_computer_use_runtime.moc"

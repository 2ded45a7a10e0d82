/*
 * Checks how the activity store turns coordinator snapshots and events into an idle, active or
 * degraded presentation. A snapshot sets the baseline of instance and revision, and an event is
 * then expected to carry the next revision from the same instance. The update returned by each
 * apply call is compared along with the presentation, the retained last activity and the degraded
 * flag. Time comes from a function passed to the store, fixed at kNow, and matters only for risk
 * markers. Every test builds its own store, so the tests do not depend on their order.
 */
#include "computeruse/runtime/ComputerUseActivityStore.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace vantor;
using P = ComputerUseActivityPresentation;
using U = ComputerUseActivityStoreUpdate;

namespace {

const QDateTime kNow = QDateTime::fromString(u"2025-06-15T12:00:00Z"_qs, Qt::ISODate);

// Equal arguments give equal activities, timestamp included, so the tests rebuild the expected
// value instead of keeping the one they sent.
ComputerUseActivity activity(const char *lease = "l1", const char *state = "active")
{
    ComputerUseActivity a;
    a.leaseId = QString::fromLatin1(lease);
    a.sessionId = u"s1"_qs;
    a.leaseState = ComputerUseLeaseState::fromRawValue(QString::fromLatin1(state));
    a.timestamp = u"2025-06-15T12:00:00Z"_qs;
    return a;
}

ComputerUseActivity withMarker(ComputerUseActivity a, const char *expiresAt)
{
    ConsequentialRiskMarkerV1 marker;
    marker.intentID = u"cri_WlpaWlpaWlpaWlpaWlpaWg"_qs;
    marker.expiresAt = QString::fromLatin1(expiresAt);
    a.consequentialRisk = marker;
    return a;
}

ComputerUseActivityEvent activityEvent(quint64 revision, ComputerUseActivity a = activity(),
                                       const char *instance = "c1")
{
    return {1, QString::fromLatin1(instance), revision, std::move(a)};
}

ComputerUseActivitySnapshot snapshot(quint64 revision, std::optional<ComputerUseActivity> a,
                                     const char *instance = "c1")
{
    return {1, QString::fromLatin1(instance), revision, std::move(a)};
}

} // namespace

class TestComputerUseActivityStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newStore()
    {
        ComputerUseActivityStore store([] { return kNow; });
        QCOMPARE(store.presentation(), P::idle());
        QCOMPARE(store.presentationKind(), u"idle"_qs);
        QCOMPARE(store.daemonEpoch(), quint64(0));
        // Nothing was ever received, so the degraded presentation has no last known activity to
        // show.
        store.markTransportDegraded();
        QCOMPARE(store.presentation(), P::degraded(std::nullopt));
    }

    void resultMapping()
    {
        ComputerUseActivityStore store([] { return kNow; });
        QSignalSpy changed(&store, &ComputerUseActivityStore::stateChanged);
        QCOMPARE(store.applySnapshot(snapshot(1, activity())), U::present(activity()));
        QCOMPARE(store.presentation(), P::active(activity()));
        QCOMPARE(store.retainedLastKnown(), std::optional(activity()));
        // Duplicates and retired instances change nothing, but were applied.
        QCOMPARE(store.applyEvent(activityEvent(1)), U::ignored());
        // A snapshot from another instance is taken whatever its revision, and from then on "c1"
        // is retired: its revision 9 is ignored although it is higher than 5.
        QCOMPARE(store.applySnapshot(snapshot(5, std::nullopt, "c2")), U::clear());
        QCOMPARE(store.applyEvent(activityEvent(9, activity(), "c1")), U::ignored());
        // Four apply calls, two of them ignored, give four signals.
        QCOMPARE(changed.count(), 4);
        QCOMPARE(store.presentation(), P::idle());
        QVERIFY(!store.retainedLastKnown());
    }

    void terminalEventClearsEvenWhenDegraded()
    {
        ComputerUseActivityStore store([] { return kNow; });
        store.applySnapshot(snapshot(1, activity()));
        store.markTransportDegraded();
        QCOMPARE(store.presentation(), P::degraded(activity()));
        // The terminal event follows on from revision 1, so it is accepted, and accepting it also
        // ends the transport degradation.
        QCOMPARE(store.applyEvent(activityEvent(2, activity("l1", "terminal"))), U::clear());
        QCOMPARE(store.presentation(), P::idle());
        QVERIFY(!store.retainedLastKnown());
        QVERIFY(!store.transportDegraded());
    }

    void revisionGapAsksForASnapshot()
    {
        ComputerUseActivityStore store([] { return kNow; });
        store.applySnapshot(snapshot(1, activity()));
        QSignalSpy degraded(&store, &ComputerUseActivityStore::transportDegradedChanged);
        // Revision 2 is missing between 1 and 3. The presentation degrades because of the gap
        // alone, while the transport flag stays false, so the two causes can be told apart. The
        // activity for "l2" is not taken over; "l1" stays retained.
        QCOMPARE(store.applyEvent(activityEvent(3, activity("l2"))), U::degraded());
        QVERIFY(!store.transportDegraded());
        QCOMPARE(degraded.count(), 0);
        QCOMPARE(store.retainedLastKnown(), std::optional(activity()));
        QCOMPARE(store.presentation(), P::degraded(activity()));
        QCOMPARE(store.presentationKind(), u"degraded"_qs);
        // Only a snapshot gets it going again.
        QCOMPARE(store.applyEvent(activityEvent(4, activity("l2"))), U::degraded());
        QCOMPARE(store.applySnapshot(snapshot(4, activity("l2"))), U::present(activity("l2")));
        QCOMPARE(store.presentation(), P::active(activity("l2")));
    }

    void riskMarkerGate()
    {
        int clockReads = 0;
        ComputerUseActivityStore store([&] {
            ++clockReads;
            return kNow;
        });
        store.applySnapshot(snapshot(1, activity()));
        // An activity without a marker does not read the clock.
        QCOMPARE(clockReads, 0);
        // Expired: counts as not received.
        QCOMPARE(store.applyEvent(
                         activityEvent(2, withMarker(activity("l2"), "2025-06-15T11:59:59Z"))),
                 U::degraded());
        QCOMPARE(clockReads, 1);
        // The refused event leaves the revision at 1, which is why revision 2 can still be
        // accepted further down.
        QCOMPARE(store.state().revision(), std::optional<quint64>(1));
        QVERIFY(store.transportDegraded());
        QCOMPARE(store.retainedLastKnown(), std::optional(activity()));
        // An expiry too far ahead is refused as well: one hour fails here, while four minutes
        // passes below.
        QCOMPARE(store.applySnapshot(snapshot(2, withMarker(activity(), "2025-06-15T13:00:00Z"))),
                 U::degraded());
        // A valid marker passes.
        const ComputerUseActivity marked = withMarker(activity(), "2025-06-15T12:04:00Z");
        QCOMPARE(store.applyEvent(activityEvent(2, marked)), U::present(marked));
        QVERIFY(!store.transportDegraded());
        // A snapshot without an activity never reaches the gate.
        clockReads = 0;
        // Snapshots may skip revisions, here from 2 to 7, where an event would open a gap.
        QCOMPARE(store.applySnapshot(snapshot(7, std::nullopt)), U::clear());
        QCOMPARE(clockReads, 0);
    }

    void resetForNewDaemon()
    {
        ComputerUseActivityStore store([] { return kNow; });
        store.applySnapshot(snapshot(1, activity()));
        QSignalSpy presentation(&store, &ComputerUseActivityStore::presentationChanged);
        store.resetForNewDaemon();
        QCOMPARE(store.daemonEpoch(), quint64(1));
        // The state goes back to empty, and what was active survives only as the last known
        // activity inside the degraded presentation.
        QCOMPARE(store.state(), ComputerUseActivityState());
        QCOMPARE(store.presentation(), P::degraded(activity()));
        QCOMPARE(presentation.count(), 1);
        // Again, with nothing active: the last known stays.
        store.resetForNewDaemon();
        QCOMPARE(store.daemonEpoch(), quint64(2));
        QCOMPARE(store.presentation(), P::degraded(activity()));
    }

    void epochWraps()
    {
        // Starts at the largest value, so one more step wraps the unsigned counter to 0. The time
        // source is left empty because no marker is applied here.
        ComputerUseActivityStore store({}, std::numeric_limits<quint64>::max());
        store.resetForNewDaemon();
        QCOMPARE(store.daemonEpoch(), quint64(0));
    }

    // The engine says the lease ended: not degraded, nothing retained.
    void resetClears()
    {
        ComputerUseActivityStore store([] { return kNow; });
        store.applySnapshot(snapshot(1, activity()));
        store.resetForNewDaemon();
        // Unlike resetForNewDaemon(), this leaves the epoch alone: it stays at the 1 reached by
        // the call before.
        store.reset();
        QCOMPARE(store.presentation(), P::idle());
        QVERIFY(!store.retainedLastKnown());
        QVERIFY(!store.transportDegraded());
        QCOMPARE(store.daemonEpoch(), quint64(1));
    }
};

QTEST_GUILESS_MAIN(TestComputerUseActivityStore)
#include "tst_computer_use_activity_store.moc"

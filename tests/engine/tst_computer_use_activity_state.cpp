/*
 * Plays events and snapshots into the mirror of a coordinator's activity and checks both the
 * answer to each apply and the state it leaves behind. Small builders make the input, and ev() and
 * snap() join one input to its expected outcome as a Step. sequences() runs a row's steps in order
 * on a single mirror, so what a step expects depends on the steps before it. The remaining tests
 * call the mirror directly, for the start state, for leases that end and for equality.
 */
#include "engine/computeruse/ComputerUseActivityState.h"

#include <QTest>

#include <limits>
#include <optional>
#include <vector>

using namespace vantor;
using R = ComputerUseActivityApplyResult;

namespace {

// Everything except the lease state is fixed, so two activities built with the same state are
// equal and can be compared with what active() returns.
ComputerUseActivity activity(const char *leaseState = "active")
{
    ComputerUseActivity a;
    a.leaseId = u"l1"_qs;
    a.sessionId = u"s1"_qs;
    a.leaseState = ComputerUseLeaseState::fromRawValue(QString::fromLatin1(leaseState));
    a.timestamp = u"2025-06-15T12:00:00Z"_qs;
    return a;
}

// Schema 1 is the one the mirror accepts; the rows pass 2 to have an otherwise good event refused.
ComputerUseActivityEvent eventOf(const char *instance, quint64 revision, qint64 schema = 1,
                                 const char *leaseState = "active")
{
    return {schema, QString::fromLatin1(instance), revision, activity(leaseState)};
}

// Passing nullopt as the lease state gives a snapshot without an activity, which is not the same
// as one whose activity is terminal.
ComputerUseActivitySnapshot snapshotOf(const char *instance, quint64 revision, qint64 schema = 1,
                                       std::optional<const char *> leaseState = "active")
{
    ComputerUseActivitySnapshot s {schema, QString::fromLatin1(instance), revision, {}};
    if (leaseState)
        s.active = activity(*leaseState);
    return s;
}

// One apply and what the mirror must look like after it.
struct Step
{
    // Exactly one of event and snapshot must be set. sequences() takes the event if there is one
    // and otherwise dereferences the snapshot without checking it.
    std::optional<ComputerUseActivityEvent> event;
    std::optional<ComputerUseActivitySnapshot> snapshot;
    R result;
    // Expected values after the step, where nullopt means that the mirror has taken on no
    // instance, or no revision, yet.
    std::optional<QString> instance;
    std::optional<quint64> revision;
    bool needsSnapshot;
};

Step ev(ComputerUseActivityEvent e, R r, std::optional<const char *> instance,
        std::optional<quint64> revision, bool needs)
{
    // The values are matched to the members of Step by position, so a change in the order of its
    // members has to be made here and in snap() too.
    return {std::move(e),
            std::nullopt,
            r,
            instance ? std::optional(QString::fromLatin1(*instance)) : std::nullopt,
            revision,
            needs};
}

Step snap(ComputerUseActivitySnapshot s, R r, std::optional<const char *> instance,
          std::optional<quint64> revision, bool needs)
{
    return {std::nullopt,
            std::move(s),
            r,
            instance ? std::optional(QString::fromLatin1(*instance)) : std::nullopt,
            revision,
            needs};
}

using Steps = std::vector<Step>;

} // namespace

// Lets a whole list of steps be a table column. It has to stand at global scope and before
// addColumn<Steps>() is used.
Q_DECLARE_METATYPE(Steps)

class TestComputerUseActivityState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fresh()
    {
        const ComputerUseActivityState state;
        QVERIFY(!state.coordinatorInstanceID());
        QVERIFY(!state.revision());
        QVERIFY(!state.active());
        // A new mirror does not ask for a snapshot, because the first event may set its revision,
        // whatever the number is.
        QVERIFY(!state.needsSnapshot());
        QVERIFY(state.retiredCoordinatorInstanceIDs().isEmpty());
    }

    void sequences_data()
    {
        QTest::addColumn<Steps>("steps");
        constexpr auto none = std::nullopt;
        // Revision 10 after 8 is a gap, so the mirror stays at 8 and raises the flag. While it is
        // up, even 9, the next in line, is not applied. A snapshot at 7 is too old to help, but
        // one at 8 is applied and clears the flag; the same snapshot again is a duplicate. With
        // the flag down a snapshot may still jump ahead, from 8 to 12.
        QTest::newRow("in step, gap, resync")
                << Steps {ev(eventOf("A", 7), R::Applied, "A", 7, false),
                          ev(eventOf("A", 7), R::IgnoredDuplicateOrOlder, "A", 7, false),
                          ev(eventOf("A", 6), R::IgnoredDuplicateOrOlder, "A", 7, false),
                          ev(eventOf("A", 8), R::Applied, "A", 8, false),
                          ev(eventOf("A", 10), R::NeedsSnapshot, "A", 8, true),
                          ev(eventOf("A", 9), R::NeedsSnapshot, "A", 8, true),
                          ev(eventOf("A", 8), R::IgnoredDuplicateOrOlder, "A", 8, true),
                          snap(snapshotOf("A", 7), R::IgnoredDuplicateOrOlder, "A", 8, true),
                          snap(snapshotOf("A", 8), R::Applied, "A", 8, false),
                          snap(snapshotOf("A", 8), R::IgnoredDuplicateOrOlder, "A", 8, false),
                          snap(snapshotOf("A", 12), R::Applied, "A", 12, false),
                          ev(eventOf("A", 13), R::Applied, "A", 13, false)};
        // An event from another instance only raises the flag; it takes a snapshot to switch.
        // After the switch A is retired, and its messages are ignored however high their revision,
        // even a snapshot at 40.
        QTest::newRow("another instance") << Steps {
                ev(eventOf("A", 3), R::Applied, "A", 3, false),
                ev(eventOf("B", 9), R::NeedsSnapshot, "A", 3, true),
                snap(snapshotOf("B", 1), R::Applied, "B", 1, false),
                ev(eventOf("A", 4), R::IgnoredRetiredCoordinatorInstance, "B", 1, false),
                snap(snapshotOf("A", 40), R::IgnoredRetiredCoordinatorInstance, "B", 1, false),
                ev(eventOf("B", 2), R::Applied, "B", 2, false)};
        // The retired check comes without side effects: an ignored event neither clears a raised
        // flag nor changes the revision.
        QTest::newRow("retired instance keeps the flag as it is")
                << Steps {snap(snapshotOf("A", 1), R::Applied, "A", 1, false),
                          snap(snapshotOf("B", 1), R::Applied, "B", 1, false),
                          ev(eventOf("B", 5), R::NeedsSnapshot, "B", 1, true),
                          ev(eventOf("A", 2), R::IgnoredRetiredCoordinatorInstance, "B", 1, true)};
        // None of these leaves a trace except the flag, so a refused message does not give the
        // mirror an instance or a revision.
        QTest::newRow("empty instance and schema 2 on a fresh mirror")
                << Steps {ev(eventOf("", 1), R::NeedsSnapshot, none, none, true),
                          ev(eventOf("A", 1, 2), R::NeedsSnapshot, none, none, true),
                          snap(snapshotOf("", 1), R::NeedsSnapshot, none, none, true),
                          snap(snapshotOf("A", 1, 2), R::NeedsSnapshot, none, none, true)};
        // Once the flag is up, A's event is not applied, yet A becomes the instance while the
        // revision stays unset. A's next event cannot apply either, and a snapshot from B still
        // takes over.
        QTest::newRow("an event adopts its instance even when it cannot apply")
                << Steps {ev(eventOf("", 1), R::NeedsSnapshot, none, none, true),
                          ev(eventOf("A", 1), R::NeedsSnapshot, "A", none, true),
                          ev(eventOf("A", 2), R::NeedsSnapshot, "A", none, true),
                          snap(snapshotOf("B", 5), R::Applied, "B", 5, false)};
        // Revision 0 counts as a real revision and not as "none yet". Otherwise the event at 2
        // would be taken as a first one instead of as a gap after 0.
        QTest::newRow("revision 0 first")
                << Steps {ev(eventOf("A", 0), R::Applied, "A", 0, false),
                          ev(eventOf("A", 2), R::NeedsSnapshot, "A", 0, true)};
        QTest::newRow("revision 0 then 1")
                << Steps {ev(eventOf("A", 0), R::Applied, "A", 0, false),
                          ev(eventOf("A", 1), R::Applied, "A", 1, false)};
        // The revision is the expected next one, so the refusal is due to the schema alone. A
        // snapshot at the unchanged revision 1 is enough to recover.
        QTest::newRow("schema 2 while in step")
                << Steps {ev(eventOf("A", 1), R::Applied, "A", 1, false),
                          ev(eventOf("A", 2, 2), R::NeedsSnapshot, "A", 1, true),
                          snap(snapshotOf("A", 1), R::Applied, "A", 1, false)};
        QTest::newRow("snapshot after a fresh flagged mirror")
                << Steps {snap(snapshotOf("", 1), R::NeedsSnapshot, none, none, true),
                          snap(snapshotOf("A", 4), R::Applied, "A", 4, false)};
        // Revisions are compared within one instance only, so going from 90 to 2 is right when the
        // coordinator changes.
        QTest::newRow("snapshot from another instance may go back in revision")
                << Steps {ev(eventOf("A", 90), R::Applied, "A", 90, false),
                          snap(snapshotOf("B", 2), R::Applied, "B", 2, false)};
        // Adding one to the largest value wraps to 0. The last step makes sure that revision 0 is
        // then seen as older and not as the next in line.
        constexpr quint64 max = std::numeric_limits<quint64>::max();
        QTest::newRow("largest revision")
                << Steps {ev(eventOf("A", max), R::Applied, "A", max, false),
                          ev(eventOf("A", max), R::IgnoredDuplicateOrOlder, "A", max, false),
                          ev(eventOf("A", 0), R::IgnoredDuplicateOrOlder, "A", max, false)};
    }

    void sequences()
    {
        QFETCH(Steps, steps);
        ComputerUseActivityState state;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step &step = steps[i];
            // These are copies taken before the apply, as the accessors show the new state
            // afterwards.
            const auto beforeRevision = state.revision();
            const auto beforeActive = state.active();
            const R result = step.event ? state.applyEvent(*step.event)
                                        : state.applySnapshot(*step.snapshot);
            // Names the failing step, counted from 0, since all steps of a row share the same
            // checks.
            const QByteArray where = "step " + QByteArray::number(qulonglong(i));
            QVERIFY2(result == step.result, where.constData());
            QVERIFY2(state.coordinatorInstanceID() == step.instance, where.constData());
            QVERIFY2(state.revision() == step.revision, where.constData());
            QVERIFY2(state.needsSnapshot() == step.needsSnapshot, where.constData());
            // An answer other than Applied must leave the revision and the activity alone. The
            // instance is not part of this, because an event can set it while still asking for a
            // snapshot.
            if (result != R::Applied) {
                QVERIFY2(state.revision() == beforeRevision, where.constData());
                QVERIFY2(state.active() == beforeActive, where.constData());
            }
        }
    }

    // A terminal or missing activity is never current, yet the revision moves.
    void activeFollowsTheLease()
    {
        ComputerUseActivityState state;
        QCOMPARE(state.applyEvent(eventOf("A", 1)), R::Applied);
        QCOMPARE(state.active(), std::optional(activity()));
        // The terminal event empties the current activity but is still applied. Had the revision
        // stayed at 1, the event at 3 would look like a gap.
        QCOMPARE(state.applyEvent(eventOf("A", 2, 1, "terminal")), R::Applied);
        QVERIFY(!state.active());
        QCOMPARE(state.revision(), std::optional<quint64>(2));
        QCOMPARE(state.applyEvent(eventOf("A", 3, 1, "paused")), R::Applied);
        QCOMPARE(state.active()->leaseState.rawValue(), u"paused"_qs);
        QCOMPARE(state.applySnapshot(snapshotOf("A", 4, 1, std::nullopt)), R::Applied);
        QVERIFY(!state.active());
        // Stopping is not yet terminal, so that activity remains the current one.
        QCOMPARE(state.applySnapshot(snapshotOf("A", 5, 1, "stopping")), R::Applied);
        QVERIFY(state.active());
        QCOMPARE(state.applySnapshot(snapshotOf("A", 6, 1, "terminal")), R::Applied);
        QVERIFY(!state.active());
        QCOMPARE(state.revision(), std::optional<quint64>(6));
    }

    void equality()
    {
        ComputerUseActivityState a;
        ComputerUseActivityState b;
        QVERIFY(a == b);
        // Both mirrors end at instance Y, revision 1, with equal activities, but one has retired X
        // and the other Z. They must differ, since they would treat a later message from X
        // differently.
        a.applySnapshot(snapshotOf("X", 1));
        a.applySnapshot(snapshotOf("Y", 1));
        b.applySnapshot(snapshotOf("Z", 1));
        b.applySnapshot(snapshotOf("Y", 1));
        QVERIFY(a.coordinatorInstanceID() == b.coordinatorInstanceID());
        QVERIFY(a.revision() == b.revision() && a.active() == b.active());
        QVERIFY(!(a == b));
        ComputerUseActivityState c = a;
        QVERIFY(c == a);
        // Revision 5 after 1 is a gap, so the event is not applied and only raises the flag in the
        // copy.
        c.applyEvent(eventOf("Y", 5));
        QVERIFY(!(c == a)); // only the flag differs
    }
};

// The mirror is plain data without an event loop, so no application object is created.
QTEST_APPLESS_MAIN(TestComputerUseActivityState)
#include "tst_computer_use_activity_state.moc"

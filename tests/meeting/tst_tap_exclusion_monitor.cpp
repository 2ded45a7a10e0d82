// The tap exclusion rule and monitor: resolution, the first apply, the
// follow-up tasks, the unresolved block and the snapshot check, unordered
// set comparison, force, failures outside the lock, and stop.
#include "meeting/capture/TapExclusionMonitor.h"
#include "support/WaitTask.h"

#include <QtTest>

using namespace vantor;
using namespace vantor::meeting;

namespace {

// Keeps weak pointers to the streams it hands out, so the fake never prolongs a subscription: once
// the monitor lets go, expired() turns true, and the tests for a failed start and for stop rest on
// that.
struct FakeExclusionSource final : AudioProcessExclusionSource
{
    QList<qint32> current;
    std::vector<std::weak_ptr<PIDListStream>> streams;
    int reads = 0;

    QCoro::Task<QList<qint32>> currentPIDs() override
    {
        ++reads;
        // A copy: a member named in co_return would be moved from.
        QList<qint32> answer = current;
        co_return answer;
    }
    std::shared_ptr<PIDListStream> pidUpdates() override
    {
        auto stream = std::make_shared<PIDListStream>(1);
        streams.push_back(stream);
        return stream;
    }
    // Sets current before yielding, so a read set off by the update already finds the new list. A
    // stream that has been dropped fails lock() and is passed over.
    void publish(QList<qint32> pids)
    {
        current = pids;
        for (const auto &weak : streams) {
            if (auto stream = weak.lock())
                stream->yield(pids);
        }
    }
};

// Signals go out through publish alone; starting and stopping observation do nothing. Assigning
// current directly changes what snapshot() answers without waking anyone, which the unresolved
// test uses to let a reconcile meet a snapshot that lacks a pid.
struct FakeObserver final : AudioProcessObserving
{
    AudioProcessSnapshot current;
    std::vector<std::weak_ptr<AudioProcessSnapshotStream>> streams;

    AudioProcessSnapshot snapshot() const override { return current; }
    std::shared_ptr<AudioProcessSnapshotStream> snapshots() override
    {
        auto stream = std::make_shared<AudioProcessSnapshotStream>(1);
        streams.push_back(stream);
        return stream;
    }
    void startObserving() override { }
    void stopObserving() override { }
    void publish(QList<qint32> pids)
    {
        QList<AudioProcessState> states;
        // The object ID in the first field is just the pid here and need not match the rig's
        // table: pid 400 is published as object 400 while the table says 12, and 12 is what gets
        // applied.
        for (const qint32 pid : pids)
            states.append({quint32(pid), pid, {}, false, true});
        current = AudioProcessSnapshot(states);
        for (const auto &weak : streams) {
            if (auto stream = weak.lock())
                stream->yield(current);
        }
    }
};

struct FakeApplier final : TapExclusionApplying
{
    QList<QList<quint32>> applied;
    bool failing = false;
    void apply(const QList<quint32> &objects) override
    {
        // Throws before recording, so applied lists just the sets that were accepted and a refused
        // one leaves no trace.
        if (failing)
            throw std::runtime_error("tap refused");
        applied.append(objects);
    }
};

// Own pid 100; 100->7, 200->9, 300->9, everything else none unless added.
struct Rig
{
    std::shared_ptr<FakeExclusionSource> source = std::make_shared<FakeExclusionSource>();
    std::shared_ptr<FakeObserver> observer = std::make_shared<FakeObserver>();
    std::shared_ptr<FakeApplier> applier = std::make_shared<FakeApplier>();
    // Shared with the lookup the monitor holds, so a pid inserted during a test resolves from the
    // next lookup on. A missing pid yields the default value 0, which counts as unresolved.
    std::shared_ptr<QHash<qint32, quint32>> table = std::make_shared<QHash<qint32, quint32>>(
            QHash<qint32, quint32> {{100, 7}, {200, 9}, {300, 9}});
    QStringList failures;
    // Declared last and so released first, while failures, which its handler writes through this,
    // still exists. The captured this also means a Rig must not be copied or moved once built.
    std::shared_ptr<TapExclusionMonitor> monitor;

    explicit Rig(bool withObserver = true)
    {
        auto table = this->table;
        monitor = std::make_shared<TapExclusionMonitor>(
                100, source, withObserver ? observer : nullptr,
                [table](qint32 pid) { return table->value(pid); }, applier,
                [this](const std::exception &e) { failures << QString::fromUtf8(e.what()); });
    }
};

void settle()
{
    // One round can resume a coroutine whose next step is queued for a later round, hence several.
    // There is no timed wait, so a check that nothing was applied covers just what these five
    // rounds deliver.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TestTapExclusionMonitor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolve_data()
    {
        QTest::addColumn<QList<qint32>>("pids");
        QTest::addColumn<QList<quint32>>("objects");
        QTest::addColumn<QList<qint32>>("unresolved");
        QTest::addColumn<bool>("ownUnresolved");
        // The own pid gives 7; 200 gives 9, its repeat adds nothing, and 300 maps to the same
        // object 9, so the result is {7, 9}.
        QTest::newRow("repeats and one object")
                << QList<qint32> {200, 200, 300} << QList<quint32> {7, 9} << QList<qint32> {}
                << false;
        QTest::newRow("one unresolved") << QList<qint32> {200, 400, 400} << QList<quint32> {7, 9}
                                        << QList<qint32> {400} << false;
        QTest::newRow("own pid listed again")
                << QList<qint32> {100, 300} << QList<quint32> {7, 9} << QList<qint32> {} << false;
    }
    void resolve()
    {
        QFETCH(QList<qint32>, pids);
        QFETCH(QList<quint32>, objects);
        QFETCH(QList<qint32>, unresolved);
        QFETCH(bool, ownUnresolved);
        const QHash<qint32, quint32> table {{100, 7}, {200, 9}, {300, 9}, {400, 0}};
        const TapExclusionResolution r =
                TapExclusion::resolve(100, pids, [&](qint32 pid) { return table.value(pid); });
        QCOMPARE(r.objectIDs, objects);
        QCOMPARE(r.unresolvedPIDs, unresolved);
        QCOMPARE(r.ownProcessUnresolved, ownUnresolved);

        // Here the own pid 100 gives 0. That shows in the flag alone: unresolvedPIDs stays empty,
        // since it covers the listed pids.
        const TapExclusionResolution own =
                TapExclusion::resolve(100, {200}, [](qint32 pid) { return pid == 200 ? 9u : 0u; });
        QVERIFY(own.ownProcessUnresolved);
        QCOMPARE(own.unresolvedPIDs, QList<qint32> {});
        QCOMPARE(TapExclusion::bracketList(QList<qint32> {812, 1204}), u"[812, 1204]"_qs);
        QCOMPARE(TapExclusion::bracketList(QList<quint32> {}), u"[]"_qs);
    }

    void startAppliesAndFollows()
    {
        Rig rig;
        rig.source->current = {200};
        rig.monitor->start({7, 9}, {});
        QVERIFY(rig.monitor->isActive());
        QCOMPARE(rig.applier->applied, (QList<QList<quint32>> {{7, 9}}));
        settle(); // the initial refresh: same set, nothing applied
        QCOMPARE(rig.source->reads, 1);
        QCOMPARE(rig.applier->applied.size(), 1);

        // Same objects in another order: nothing; forced: applied again.
        rig.monitor->reconcile({300}, false);
        QCOMPARE(rig.applier->applied.size(), 1);
        rig.monitor->reconcile({300}, true);
        QCOMPARE(rig.applier->applied.size(), 2);

        // A pid update from the source with a new process.
        rig.table->insert(500, 11);
        rig.source->publish({200, 500});
        settle();
        QCOMPARE(rig.applier->applied.last(), (QList<quint32> {7, 9, 11}));
        // A snapshot signal re-reads the source's current list.
        rig.source->current = {200};
        // current was assigned without publish, so no pid update goes out and this snapshot is the
        // sole signal. The list read again lacks 500, and object 11 drops out of the set.
        rig.observer->publish({100, 200});
        settle();
        QCOMPARE(rig.applier->applied.last(), (QList<quint32> {7, 9}));
        QCOMPARE(rig.monitor->lastObjectIDs(), (QList<quint32> {7, 9}));
    }

    void unresolvedBlocksUntilTheSnapshotListsIt()
    {
        Rig rig;
        rig.source->current = {200, 400};
        rig.monitor->start({7, 9}, {400});
        settle();
        QCOMPARE(rig.applier->applied.size(), 1);
        QCOMPARE(rig.monitor->unresolvedPIDs(), QSet<qint32> {400});

        // 400 unresolved blocks even a real change and a forced one.
        rig.table->insert(500, 11);
        rig.monitor->reconcile({200, 400, 500}, true);
        QCOMPARE(rig.applier->applied.size(), 1);

        // 400 resolves but the snapshot lacks it: nothing changes.
        rig.table->insert(400, 12);
        rig.observer->current = AudioProcessSnapshot({{9, 200, {}, false, true}});
        rig.monitor->reconcile({200, 400}, false);
        QCOMPARE(rig.applier->applied.size(), 1);
        QCOMPARE(rig.monitor->unresolvedPIDs(), QSet<qint32> {400});

        // The next snapshot with pid 400 applies.
        rig.observer->publish({200, 400});
        settle();
        // 500 is in the table but not in the source's list {200, 400}, so 11 is absent: the forced
        // reconcile that was blocked left nothing behind to be applied later.
        QCOMPARE(rig.applier->applied.last(), (QList<quint32> {7, 9, 12}));
        QVERIFY(rig.monitor->unresolvedPIDs().isEmpty());
    }

    void unresolvedPidLeavingTheListUnblocks()
    {
        Rig rig(false);
        rig.monitor->start({7}, {400});
        rig.monitor->reconcile({400}, false);
        QCOMPARE(rig.applier->applied.size(), 1);
        rig.table->insert(500, 11);
        // The block hangs on the listed pids, not on the table: 400 still resolves to nothing, but
        // once the list no longer names it the set {7, 11} goes through.
        rig.monitor->reconcile({500}, false);
        QCOMPARE(rig.applier->applied.last(), (QList<quint32> {7, 11}));
        // Without an observer the snapshot check is skipped.
        rig.table->insert(400, 12);
        rig.monitor->reconcile({500, 400}, false);
        QCOMPARE(rig.applier->applied.last(), (QList<quint32> {7, 11, 12}));
    }

    void failures()
    {
        {
            Rig rig;
            rig.applier->failing = true;
            // A failure of the first apply goes to the caller of start as an exception; the
            // failure handler stays unused, as the empty list below shows.
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, rig.monitor->start({7}, {}));
            QVERIFY(!rig.monitor->isActive());
            // The subscription went with the failed start.
            QVERIFY(rig.source->streams.at(0).expired());
            // The monitor is inactive, so even a forced reconcile does not reach the applier,
            // which would still throw and add to failures.
            rig.monitor->reconcile({200}, true);
            QVERIFY(rig.failures.isEmpty());
        }
        Rig rig;
        rig.monitor->start({7}, {});
        rig.applier->failing = true;
        // The failure handler may call into the monitor: it runs unlocked.
        rig.failures.clear();
        rig.monitor->reconcile({200}, false);
        QCOMPARE(rig.failures, QStringList {u"tap refused"_qs});
        // The refused set {7, 9} is not remembered. Otherwise the same unforced reconcile below
        // would see no change and would not retry it.
        QCOMPARE(rig.monitor->lastObjectIDs(), QList<quint32> {7});
        rig.applier->failing = false;
        rig.monitor->reconcile({200}, false);
        QCOMPARE(rig.applier->applied.last(), (QList<quint32> {7, 9}));
    }

    // The voice source's stream ends early: no crash, the monitor stays
    // active and the process snapshots still bring the source's list in.
    void exclusionStreamEnding()
    {
        Rig rig;
        rig.monitor->start({7}, {});
        settle();
        rig.source->streams.at(0).lock()->finish();
        settle();
        QVERIFY(rig.monitor->isActive());
        rig.source->current = {200};
        rig.observer->publish({200});
        // isEmpty is tested first because last() must not be called on an empty list. The macro
        // keeps processing events until the condition holds or 20 seconds pass.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.applier->applied.isEmpty()
                                         && rig.applier->applied.last() == (QList<quint32> {7, 9}),
                                 20000);
        QVERIFY(rig.failures.isEmpty());
    }

    void stopEndsEverything()
    {
        Rig rig;
        rig.monitor->start({7}, {});
        settle();
        const qsizetype applies = rig.applier->applied.size();
        rig.table->insert(500, 11);
        // Published before stop and not yet processed, so an update is waiting when stop runs; it
        // must not lead to an apply afterwards.
        rig.source->publish({500});
        rig.monitor->stop();
        settle();
        rig.monitor->reconcile({500}, true);
        rig.observer->publish({500});
        settle();
        QCOMPARE(rig.applier->applied.size(), applies);
        QVERIFY(rig.source->streams.at(0).expired());
        QVERIFY(rig.observer->streams.at(0).expired());
    }
};

QTEST_GUILESS_MAIN(TestTapExclusionMonitor)
#include "tst_tap_exclusion_monitor.moc"

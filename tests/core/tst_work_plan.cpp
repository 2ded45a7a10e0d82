/*
 * Checks how a plan's lifecycle text and step statuses turn into what a plan view shows: a
 * Lifecycle, completed and total counts, a progress fraction and a default expanded state. Most
 * tests come in pairs, where Qt Test runs the _data slot first and then calls the slot of the same
 * name for each row. Rows carry the expected result beside the input, and the slot fetches both by
 * column name and type. The tests share no fixture state, so their order does not matter. The last
 * one covers the set of session keys in flight, which is separate from plans.
 */
#include "core/WorkPlanPresentation.h"

#include <QTest>

using namespace vantor;
using Lifecycle = WorkPlanPresentation::Lifecycle;
using StepMark = WorkPlanPresentation::StepMark;

class TestWorkPlan : public QObject
{
    Q_OBJECT

private slots:
    void fromPlan_data()
    {
        QTest::addColumn<QString>("lifecycle");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<Lifecycle>("expectedLifecycle");
        QTest::addColumn<qint64>("completed");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<bool>("expanded");
        // One exact "completed" among three steps, so the rows using this list expect counts of 1
        // and 3 and a fraction of 1/3, whatever the lifecycle text says.
        const QStringList mixed {u"completed"_qs, u"in_progress"_qs, u"pending"_qs};
        QTest::newRow("completed plan") << u"completed"_qs << mixed << Lifecycle::completed
                                        << qint64(1) << qint64(3) << 1.0 / 3 << false;
        // A stopped plan stays expanded. In these rows only Lifecycle::completed starts collapsed.
        QTest::newRow("stopped") << u"stopped"_qs << mixed << Lifecycle::stopped << qint64(1)
                                 << qint64(3) << 1.0 / 3 << true;
        // Lifecycle text is matched exactly. A different case, a missing letter or an empty string
        // falls back to active, and so leaves the plan expanded.
        QTest::newRow("capitalised") << u"Completed"_qs << mixed << Lifecycle::active << qint64(1)
                                     << qint64(3) << 1.0 / 3 << true;
        QTest::newRow("missing letter") << u"complete"_qs << mixed << Lifecycle::active << qint64(1)
                                        << qint64(3) << 1.0 / 3 << true;
        QTest::newRow("empty lifecycle") << QString() << mixed << Lifecycle::active << qint64(1)
                                         << qint64(3) << 1.0 / 3 << true;
        // With a total of 0 the fraction is defined as 0.0, so an empty plan must not reach the
        // division 0/0, which would give NaN.
        QTest::newRow("no steps") << u"active"_qs << QStringList() << Lifecycle::active << qint64(0)
                                  << qint64(0) << 0.0 << true;
        // Statuses follow the same exact rule: "COMPLETED" and "done" still add to the total but
        // not to the completed count.
        QTest::newRow("only exact completed counts")
                << u"active"_qs << QStringList {u"COMPLETED"_qs, u"completed"_qs, u"done"_qs}
                << Lifecycle::active << qint64(1) << qint64(3) << 1.0 / 3 << true;
        QTest::newRow("all done") << u"completed"_qs
                                  << QStringList {u"completed"_qs, u"completed"_qs}
                                  << Lifecycle::completed << qint64(2) << qint64(2) << 1.0 << false;
    }
    void fromPlan()
    {
        QFETCH(QString, lifecycle);
        QFETCH(QStringList, statuses);
        QFETCH(Lifecycle, expectedLifecycle);
        QFETCH(qint64, completed);
        QFETCH(qint64, total);
        QFETCH(double, fraction);
        QFETCH(bool, expanded);
        const WorkPlanPresentation p(lifecycle, statuses);
        // The expected object comes from the constructor that takes ready-made counts, so this
        // compares parsing from text with plain values.
        QCOMPARE(p, WorkPlanPresentation(expectedLifecycle, completed, total));
        // QCOMPARE allows doubles a small relative error, which 1.0 / 3 may need. Around 0.0 that
        // margin shrinks to nothing, so those rows demand exactly zero.
        QCOMPARE(p.progressFraction(), fraction);
        QCOMPARE(p.isExpandedByDefault(), expanded);
    }

    void stepMarks_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<StepMark>("mark");
        QTest::newRow("completed") << u"completed"_qs << StepMark::completed;
        QTest::newRow("in progress") << u"in_progress"_qs << StepMark::inProgress;
        // Unknown or differently cased statuses become pending, so a status added later shows as
        // not started until stepMarkFor learns it.
        QTest::newRow("capitalised") << u"In_Progress"_qs << StepMark::pending;
        QTest::newRow("other") << u"blocked"_qs << StepMark::pending;
        QTest::newRow("empty") << QString() << StepMark::pending;
    }
    void stepMarks()
    {
        QFETCH(QString, status);
        QFETCH(StepMark, mark);
        QCOMPARE(WorkPlanPresentation::stepMarkFor(status), mark);
    }

    void fractionIsClamped_data()
    {
        QTest::addColumn<qint64>("completed");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("fraction");
        // 5 of 3 would be 1.67 and -1 of 3 would be below zero; both are held to the range 0 to 1.
        // A negative total gives 0.0, like an empty plan.
        QTest::newRow("over") << qint64(5) << qint64(3) << 1.0;
        QTest::newRow("negative") << qint64(-1) << qint64(3) << 0.0;
        QTest::newRow("negative total") << qint64(1) << qint64(-3) << 0.0;
        QTest::newRow("half") << qint64(1) << qint64(2) << 0.5;
    }
    void fractionIsClamped()
    {
        QFETCH(qint64, completed);
        QFETCH(qint64, total);
        QFETCH(double, fraction);
        QCOMPARE(WorkPlanPresentation(Lifecycle::active, completed, total).progressFraction(),
                 fraction);
    }

    void acceptsRevision_data()
    {
        QTest::addColumn<quint64>("incoming");
        QTest::addColumn<QString>("incomingID");
        QTest::addColumn<std::optional<quint64>>("current");
        QTest::addColumn<std::optional<QString>>("currentID");
        QTest::addColumn<bool>("accepted");
        const std::optional<quint64> four = 4;
        const std::optional<QString> plan = u"p1"_qs;
        // Within one plan only a strictly greater revision is accepted: 4 after 4 is refused, 5
        // after 4 passes.
        QTest::newRow("same revision") << quint64(4) << u"p1"_qs << four << plan << false;
        QTest::newRow("older") << quint64(3) << u"p1"_qs << four << plan << false;
        QTest::newRow("newer") << quint64(5) << u"p1"_qs << four << plan << true;
        // Revisions compare only within the same plan ID, so revision 1 of p2 replaces revision 4
        // of p1.
        QTest::newRow("other plan") << quint64(1) << u"p2"_qs << four << plan << true;
        QTest::newRow("nothing on show") << quint64(0) << u"p1"_qs << std::optional<quint64>()
                                         << std::optional<QString>() << true;
        // A current revision without an ID cannot be tied to the incoming plan, so 1 is accepted
        // over 4.
        QTest::newRow("no current id")
                << quint64(1) << u"p1"_qs << four << std::optional<QString>() << true;
        // The two values differ by one at the top of the 64-bit range. As doubles both would round
        // to 2^64 and the newer one would be refused.
        QTest::newRow("huge revisions")
                << quint64(0xFFFFFFFFFFFFFFFFull) << u"p1"_qs
                << std::optional<quint64>(0xFFFFFFFFFFFFFFFEull) << plan << true;
    }
    void acceptsRevision()
    {
        QFETCH(quint64, incoming);
        QFETCH(QString, incomingID);
        QFETCH(std::optional<quint64>, current);
        QFETCH(std::optional<QString>, currentID);
        QFETCH(bool, accepted);
        QCOMPARE(WorkPlanPresentation::acceptsRevision(incoming, incomingID, current, currentID),
                 accepted);
    }

    void inFlightKeys()
    {
        InFlightSessionKeySet set(u"session:pending"_qs);
        set.insert(u"session:real"_qs);
        // The repeated insert must leave one entry, as the set comparison below confirms.
        set.insert(u"session:real"_qs);
        QCOMPARE(set.keys(), (QSet<QString> {u"session:pending"_qs, u"session:real"_qs}));
        // "session:real" is already held, so the union adds only "a" and the size goes from 2 to
        // 3.
        set.formUnion({u"a"_qs, u"session:real"_qs});
        QCOMPARE(set.keys().size(), 3);

        const QSet<QString> given {u"x"_qs};
        // Without a key, adding() returns the given keys unchanged; with one, it returns them plus
        // that key.
        QCOMPARE(InFlightSessionKeySet::adding(std::nullopt, given), given);
        QCOMPARE(InFlightSessionKeySet::adding(u"y"_qs, given), (QSet<QString> {u"x"_qs, u"y"_qs}));
    }
};

QTEST_GUILESS_MAIN(TestWorkPlan)
#include "tst_work_plan.moc"

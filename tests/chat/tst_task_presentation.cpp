/*
 * Checks how a set of task signals becomes one presentation state, and what each state then says
 * about itself. One table feeds signal combinations to the planner; a second pins each state's
 * bucket, sort rank and three flags. The rest covers the order the ranks give and the raw text of
 * states and buckets, read back into values and listed in order. The tests share no data, so each
 * can run alone.
 */
#include "chat/planners/TaskPresentationPlanner.h"

#include <QSet>
#include <QTest>

#include <algorithm>

using namespace vantor;

// Qt Test pairs a slot with the one of the same name ending in _data, and runs it once for each
// row that slot adds.
class TestTaskPresentation : public QObject
{
    Q_OBJECT

private slots:
    void precedence_data();
    void precedence();
    void properties_data();
    void properties();
    void sortRankOrder();
    void rawValues_data();
    void rawValues();
    void allCasesInDeclarationOrder();
};

void TestTaskPresentation::precedence_data()
{
    // The rows fill the signals by position: approval, input, failure, running, queued,
    // unreviewed, scheduled. Reordering the struct's fields would change what each row means, and
    // as all are bools it would still compile.
    QTest::addColumn<TaskPresentationSignals>("input");
    QTest::addColumn<int>("expected");

    using S = TaskPresentationState;
    // With no signal set the planner falls back to completed.
    QTest::newRow("nothing") << TaskPresentationSignals {} << int(S::completed);
    QTest::newRow("approval and input")
            << TaskPresentationSignals {true, true, false, false, false, false, false}
            << int(S::needsApproval);
    // Every signal but approval is set, so input has to win over all five that follow it.
    QTest::newRow("input") << TaskPresentationSignals {false, true, true, true, true, true, true}
                           << int(S::needsInput);
    QTest::newRow("failure outranks running")
            << TaskPresentationSignals {false, false, true, true, false, false, false}
            << int(S::failed);
    QTest::newRow("running outranks unreviewed")
            << TaskPresentationSignals {false, false, false, true, false, true, false}
            << int(S::running);
    QTest::newRow("queued outranks scheduled")
            << TaskPresentationSignals {false, false, false, false, true, false, true}
            << int(S::queued);
    // Scheduled is set as well, so this row also shows that unreviewed outranks it.
    QTest::newRow("unreviewed") << TaskPresentationSignals {false, false, false, false,
                                                            false, true,  true}
                                << int(S::readyForReview);
    QTest::newRow("scheduled") << TaskPresentationSignals {false, false, false, false,
                                                           false, false, true}
                               << int(S::scheduled);
}

void TestTaskPresentation::precedence()
{
    QFETCH(TaskPresentationSignals, input);
    QFETCH(int, expected);
    QCOMPARE(int(TaskPresentationPlanner::state(input)), expected);
}

void TestTaskPresentation::properties_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("bucket");
    QTest::addColumn<int>("rank");
    QTest::addColumn<bool>("awaitsUser");
    QTest::addColumn<bool>("wantsAttention");
    QTest::addColumn<bool>("isFinished");

    using S = TaskPresentationState;
    using B = TaskPresentationBucket;
    QTest::newRow("needsApproval")
            << int(S::needsApproval) << int(B::attention) << 0 << true << true << false;
    QTest::newRow("needsInput") << int(S::needsInput) << int(B::attention) << 1 << true << true
                                << false;
    // The one state that is finished and still wants attention, though it does not wait for the
    // user.
    QTest::newRow("failed") << int(S::failed) << int(B::attention) << 2 << false << true << true;
    QTest::newRow("running") << int(S::running) << int(B::active) << 4 << false << false << false;
    QTest::newRow("queued") << int(S::queued) << int(B::active) << 5 << false << false << false;
    // Rank 3 sorts this before running (4), while in the planner running wins over unreviewed.
    // Sort rank and signal precedence are two separate orders.
    QTest::newRow("readyForReview")
            << int(S::readyForReview) << int(B::results) << 3 << false << true << false;
    QTest::newRow("scheduled") << int(S::scheduled) << int(B::upcoming) << 6 << false << false
                               << false;
    QTest::newRow("completed") << int(S::completed) << int(B::history) << 7 << false << false
                               << true;
}

void TestTaskPresentation::properties()
{
    QFETCH(int, state);
    QFETCH(int, bucket);
    QFETCH(int, rank);
    QFETCH(bool, awaitsUser);
    QFETCH(bool, wantsAttention);
    QFETCH(bool, isFinished);

    // The table carries states as ints, so the number is cast back to the enum before the state is
    // built.
    const TaskPresentationState s(static_cast<TaskPresentationState::Value>(state));
    QCOMPARE(int(s.bucket()), bucket);
    QCOMPARE(s.sortRank(), rank);
    QCOMPARE(s.awaitsUser(), awaitsUser);
    QCOMPARE(s.wantsAttention(), wantsAttention);
    QCOMPARE(s.isFinished(), isFinished);
}

void TestTaskPresentation::sortRankOrder()
{
    QList<TaskPresentationState> states = TaskPresentationState::allCases();
    // std::sort does not keep equal elements in order, so the list below is only certain while no
    // two states share a rank.
    std::sort(states.begin(), states.end(),
              [](auto a, auto b) { return a.sortRank() < b.sortRank(); });
    QStringList names;
    for (const auto s : states)
        names.append(s.rawValue());
    QCOMPARE(names,
             QStringList({"needsApproval", "needsInput", "failed", "readyForReview", "running",
                          "queued", "scheduled", "completed"}));
}

void TestTaskPresentation::rawValues_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<int>("state");  // -1: none
    QTest::addColumn<int>("bucket"); // -1: none

    using S = TaskPresentationState;
    using B = TaskPresentationBucket;
    // Each text is tried as a state and as a bucket, so a name of one must be refused by the
    // other.
    QTest::newRow("readyForReview") << "readyForReview" << int(S::readyForReview) << -1;
    QTest::newRow("capital R") << "Running" << -1 << -1;
    QTest::newRow("empty") << "" << -1 << -1;
    // Matching is exact: neither case nor surrounding blanks are forgiven.
    QTest::newRow("trailing blank") << "failed " << -1 << -1;
    QTest::newRow("bucket results") << "results" << -1 << int(B::results);
    QTest::newRow("bucket upper") << "History" << -1 << -1;
}

void TestTaskPresentation::rawValues()
{
    QFETCH(QString, raw);
    QFETCH(int, state);
    QFETCH(int, bucket);

    const auto s = TaskPresentationState::fromRawValue(raw);
    // An empty optional becomes -1, to compare with the column.
    QCOMPARE(s ? int(*s) : -1, state);
    const auto b = TaskPresentationBucket::fromRawValue(raw);
    QCOMPARE(b ? int(*b) : -1, bucket);
}

void TestTaskPresentation::allCasesInDeclarationOrder()
{
    // Reading back a state's own raw text must give that same state; an empty result fails too.
    for (const auto s : TaskPresentationState::allCases())
        QCOMPARE(TaskPresentationState::fromRawValue(s.rawValue()), std::optional(s));
    QCOMPARE(TaskPresentationState::allCases().first().rawValue(), QStringLiteral("needsApproval"));
    // Each state once.
    QSet<QString> raw;
    for (const auto s : TaskPresentationState::allCases())
        raw.insert(s.rawValue());
    // The set drops repeats, so a state listed twice, or two sharing a raw text, would make it
    // smaller than the list.
    QCOMPARE(raw.size(), TaskPresentationState::allCases().size());
    QStringList buckets;
    for (const auto b : TaskPresentationBucket::allCases())
        buckets.append(b.rawValue());
    QCOMPARE(buckets, QStringList({"attention", "active", "results", "upcoming", "history"}));
}

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestTaskPresentation)
#include "tst_task_presentation.moc"

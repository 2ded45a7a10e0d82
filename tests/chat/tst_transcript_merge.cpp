#include "chat/planners/TranscriptMergePlanner.h"

#include <QTest>

using namespace vantor;
using namespace vantor::TranscriptMergePlanner;

namespace {

// "m0,1 s1 d2": matched(0,1), takeState(1), takeDisk(2).
QString describe(const QList<MergeOp> &ops)
{
    QStringList parts;
    for (const MergeOp &op : ops) {
        switch (op.kind) {
        case MergeOp::Kind::matched:
            parts.append(QStringLiteral("m%1,%2").arg(op.stateIndex).arg(op.diskIndex));
            break;
        case MergeOp::Kind::takeState:
            parts.append(QStringLiteral("s%1").arg(op.stateIndex));
            break;
        case MergeOp::Kind::takeDisk:
            parts.append(QStringLiteral("d%1").arg(op.diskIndex));
            break;
        }
    }
    return parts.join(u' ');
}

QStringList keys(const QString &spaced)
{
    return spaced.split(u' ', Qt::SkipEmptyParts);
}

QStringList numbered(const QString &prefix, int from, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(prefix + QString::number(from + i));
    return out;
}

// Every state and every disk index appears exactly once, in increasing order
// (true of the table method, not of the fallback).
void verifyCoverage(const QList<MergeOp> &ops, qsizetype s, qsizetype d)
{
    qsizetype nextState = 0;
    qsizetype nextDisk = 0;
    for (const MergeOp &op : ops) {
        if (op.kind != MergeOp::Kind::takeDisk) {
            QCOMPARE(op.stateIndex, nextState);
            nextState = op.stateIndex + 1;
        }
        if (op.kind != MergeOp::Kind::takeState) {
            QCOMPARE(op.diskIndex, nextDisk);
            nextDisk = op.diskIndex + 1;
        }
    }
    QCOMPARE(nextState, s);
    QCOMPARE(nextDisk, d);
}

} // namespace

class TestTranscriptMerge : public QObject
{
    Q_OBJECT

private slots:
    void plan_data();
    void plan();
    void exactMiddleCoversEveryIndex();
    void largeMiddleUsesFallback();
    void budgetBoundary();
};

void TestTranscriptMerge::plan_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("disk");
    QTest::addColumn<QString>("expected");

    QTest::newRow("both empty") << ""
                                << ""
                                << "";
    QTest::newRow("equal") << "a b c"
                           << "a b c"
                           << "m0,0 m1,1 m2,2";
    QTest::newRow("only disk") << ""
                               << "a"
                               << "d0";
    QTest::newRow("only state") << "a b"
                                << ""
                                << "s0 s1";
    QTest::newRow("one changed") << "a x c"
                                 << "a y c"
                                 << "m0,0 s1 d1 m2,2";
    QTest::newRow("edit script") << "a x y c"
                                 << "a y z c"
                                 << "m0,0 s1 m2,1 d2 m3,3";
    QTest::newRow("disk extends state") << "a b"
                                        << "a b c d"
                                        << "m0,0 m1,1 d2 d3";
    QTest::newRow("state extends disk") << "a b c"
                                        << "a b"
                                        << "m0,0 m1,1 s2";
    QTest::newRow("disk has older history") << "c d"
                                            << "a b c d"
                                            << "d0 d1 m0,2 m1,3";
    // The suffix stops where the prefix ends, so a repeated key is not matched twice.
    QTest::newRow("prefix and suffix overlap") << "a a"
                                               << "a"
                                               << "m0,0 s1";
    QTest::newRow("nothing common") << "x y"
                                    << "p q"
                                    << "s0 s1 d0 d1";
    QTest::newRow("ties keep state first") << "a x c"
                                           << "a c x"
                                           << "m0,0 s1 m2,1 d2";
    QTest::newRow("swap in middle") << "a b c d"
                                    << "a c b d"
                                    << "m0,0 s1 m2,1 d2 m3,3";
}

void TestTranscriptMerge::plan()
{
    QFETCH(QString, state);
    QFETCH(QString, disk);
    QFETCH(QString, expected);
    QCOMPARE(describe(TranscriptMergePlanner::plan(keys(state), keys(disk))), expected);
}

void TestTranscriptMerge::exactMiddleCoversEveryIndex()
{
    // 5,000 messages each, differing in a 900 x 900 middle: within the budget.
    QStringList state = numbered("p", 0, 2000) + numbered("s", 0, 900) + numbered("q", 0, 2100);
    QStringList disk = numbered("p", 0, 2000) + numbered("d", 0, 900) + numbered("q", 0, 2100);
    // A few messages shared inside the middle must be matched, not duplicated.
    disk[2300] = state[2100];
    disk[2500] = state[2700];
    const auto ops = TranscriptMergePlanner::plan(state, disk);
    verifyCoverage(ops, state.size(), disk.size());
    qsizetype matched = 0;
    for (const auto &op : ops)
        matched += op.kind == MergeOp::Kind::matched;
    QCOMPARE(matched, 2000 + 2100 + 2);
    QCOMPARE(ops.size(), 5000 + 900 - 2);
}

void TestTranscriptMerge::largeMiddleUsesFallback()
{
    // 1,500 x 1,500 exceeds one million cells: every disk message is taken,
    // state messages that the disk does not hold are kept after them.
    const QStringList state = QStringList {"x"} + numbered("m", 1, 1498) + QStringList {"y"};
    const QStringList disk = QStringList {"w"} + numbered("m", 1, 1498) + QStringList {"v"};
    const auto ops = TranscriptMergePlanner::plan(state, disk);
    QCOMPARE(ops.size(), 1500 + 2);
    for (qsizetype j = 0; j < 1500; ++j)
        QCOMPARE(ops.at(j), MergeOp::takeDisk(j));
    QCOMPARE(ops.at(1500), MergeOp::takeState(0));
    QCOMPARE(ops.at(1501), MergeOp::takeState(1499));
}

void TestTranscriptMerge::budgetBoundary()
{
    // 1000 x 1000 middle sits exactly at the budget and uses the table, which
    // matches the shared key in place rather than emitting all disk keys first.
    QStringList state = numbered("s", 0, 1000);
    QStringList disk = numbered("d", 0, 1000);
    state[500] = "shared";
    disk[10] = "shared";
    const auto exact = TranscriptMergePlanner::plan(state, disk);
    QVERIFY(exact.contains(MergeOp::matched(500, 10)));
    verifyCoverage(exact, 1000, 1000);

    // One more state message passes the budget: the fallback takes disk first.
    state.append("s-extra");
    const auto fallback = TranscriptMergePlanner::plan(state, disk);
    QCOMPARE(fallback.first(), MergeOp::takeDisk(0));
    QVERIFY(!fallback.contains(MergeOp::matched(500, 10)));
    QCOMPARE(fallback.size(), 1000 + 1000);
}

QTEST_GUILESS_MAIN(TestTranscriptMerge)
#include "tst_transcript_merge.moc"

#include "engine/streams/EventRing.h"

#include <QTest>

using vantor::EventRing;

namespace {

// Plays `script` on a ring of `limit`: a number adds that many events
// (counting up from 1), a negative number takes that many. Returns the order
// in which events came out: taken ones as they are, evicted ones negated.
QList<int> play(qsizetype limit, const QList<int> &script)
{
    EventRing<std::unique_ptr<int>> ring(limit);
    QList<int> out;
    int next = 1;
    for (const int step : script) {
        for (int i = 0; i < step; ++i) {
            if (auto evicted = ring.pushEvicting(std::make_unique<int>(next++)))
                out << -**evicted;
        }
        for (int i = 0; i < -step; ++i) {
            if (auto taken = ring.takeFirst())
                out << **taken;
        }
    }
    while (auto taken = ring.takeFirst())
        out << **taken;
    return out;
}

QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

} // namespace

class TestEventRing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsTheNewestInOrder_data()
    {
        QTest::addColumn<qsizetype>("limit");
        QTest::addColumn<QList<int>>("script");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("under the limit") << qsizetype(100) << QList<int> {40} << range(1, 40);
        // Growing while the oldest event sits in the middle of the ring.
        QTest::newRow("grows after wrapping")
                << qsizetype(100) << QList<int> {10, -5, 30} << range(1, 5) + range(6, 40);
        // Full: each new event pushes out the oldest, through several
        // rounds of the ring.
        QList<int> evictedThenKept;
        for (int i = 1; i <= 15; ++i)
            evictedThenKept << -i;
        evictedThenKept << range(16, 40);
        QTest::newRow("full") << qsizetype(25) << QList<int> {40} << evictedThenKept;
        QList<int> mixed = range(1, 3);
        for (int i = 4; i <= 8; ++i)
            mixed << -i;
        mixed << range(9, 28);
        QTest::newRow("full after taking") << qsizetype(20) << QList<int> {10, -3, 18} << mixed;
        QTest::newRow("limit 0 hands every event back")
                << qsizetype(0) << QList<int> {3} << QList<int> {-1, -2, -3};
    }
    void keepsTheNewestInOrder()
    {
        QFETCH(qsizetype, limit);
        QFETCH(QList<int>, script);
        QFETCH(QList<int>, expected);
        QCOMPARE(play(limit, script), expected);
    }

    // Overwriting the oldest in place keeps the order of a ring that evicts;
    // an oldest that may not go leaves the ring and the value as they were.
    void pushDroppingOverwritesOnlyWhatMayGo()
    {
        EventRing<QString> ring(3);
        const auto mayDrop = [](const QString &oldest) { return !oldest.startsWith(u'!'); };
        for (const QString &s : {u"a"_qs, u"!b"_qs, u"c"_qs}) {
            QString value = s;
            QVERIFY(ring.pushDropping(value, mayDrop));
        }
        QString d = u"d"_qs;
        QVERIFY(ring.pushDropping(d, mayDrop)); // "a" goes
        QString e = u"e"_qs;
        QVERIFY(!ring.pushDropping(e, mayDrop)); // "!b" is the oldest now
        QCOMPARE(e, u"e"_qs);
        QCOMPARE(ring.size(), 3);
        QCOMPARE(ring.takeFirst(), u"!b"_qs);
        QVERIFY(ring.pushDropping(e, mayDrop)); // room again
        QCOMPARE(ring.takeAll(), (QList<QString> {u"c"_qs, u"d"_qs, u"e"_qs}));

        EventRing<QString> none(0);
        QString f = u"f"_qs;
        QVERIFY(!none.pushDropping(f, mayDrop));
        QCOMPARE(f, u"f"_qs);
    }

    void takeAllAndClear()
    {
        EventRing<QString> ring(4);
        for (const QString &s : {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs})
            ring.pushEvicting(QString(s));
        QCOMPARE(ring.size(), 4);
        QCOMPARE(ring.takeAll(), (QList<QString> {u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs}));
        QVERIFY(ring.isEmpty());
        ring.pushEvicting(u"f"_qs);
        ring.clear();
        QVERIFY(!ring.takeFirst());
        ring.pushEvicting(u"g"_qs);
        QCOMPARE(ring.takeFirst(), u"g"_qs);
    }
};

QTEST_GUILESS_MAIN(TestEventRing)
#include "tst_event_ring.moc"

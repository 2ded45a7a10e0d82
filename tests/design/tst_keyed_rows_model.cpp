/*
 * Checks the exact order of changes that KeyedRowsModel reports, both when rows are matched by key
 * (setRows) and when they are matched by place (replaceRowsByPosition). A test fills a model, then
 * runs the second update inside changesOf, which writes the signals down as a short text to
 * compare with the "changes" column. The positional cases run a second time on PlacedRows, which
 * gets the same effect from replaceRows with the row numbers as keys, so both forms answer to one
 * expectation. The last test covers indexes that rowAt must refuse.
 */
#include "design/models/KeyedListModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <functional>

using namespace vantor::design;

namespace {

struct Row
{
    QString key;
    int value = 0;
    bool operator==(const Row &) const = default;
};

class Rows final : public KeyedRowsModel<Row>
{
public:
    QVariant data(const QModelIndex &index, int role) const override
    {
        // rowAt gives null for an index it does not accept, so this check has to come before the
        // row is read.
        const Row *row = rowAt(index);
        if (!row || role != Qt::DisplayRole)
            return {};
        return QString(row->key + QString::number(row->value));
    }
    void setByPosition(QList<Row> rows) { replaceRowsByPosition(std::move(rows)); }

private:
    // This is the key that setRows matches rows by; the positional form has to ignore it, as the
    // "swapped" case shows.
    QString keyOf(const Row &row) const override { return row.key; }
};

// The rows keyed by their places through replaceRows itself: what the
// positional form has to match.
class PlacedRows final : public KeyedListModel
{
public:
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    // The comparison with PlacedRows is about signals alone, so no text is needed from it.
    QVariant data(const QModelIndex &, int) const override { return {}; }
    void set(const QList<Row> &rows)
    {
        QList<Placed> next;
        // The key is the place in the new list, so keys are unique even when rows are equal: "a1
        // a1" becomes "0" with a1 and "1" with a1.
        for (qsizetype at = 0; at < rows.size(); ++at)
            next.append({QString::number(at), rows.at(at)});
        replaceRows(m_rows, std::move(next), [](const Placed &placed) { return placed.place; });
    }

private:
    struct Placed
    {
        QString place;
        Row row;
        // Rows at one place always have the same key, so it is the row inside that decides whether
        // the place is reported as changed.
        bool operator==(const Placed &) const = default;
    };
    QList<Placed> m_rows;
};

// "a1 b2": rows a with 1 and b with 2.
QList<Row> rowsOf(const QString &text)
{
    QList<Row> rows;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
        rows.append({word.left(1), word.mid(1).toInt()});
    return rows;
}

// What a view is told while `change` runs, in order: "+1" a row inserted at
// 1, "-1" removed from 1, "m2>0" moved from 2 to before 0, "c1" changed.
QString changesOf(QAbstractItemModel &model, const std::function<void()> &change)
{
    QStringList log;
    // The connections end with this object. It is declared after the log, so it is destroyed first
    // and no handler can write to a log that is gone.
    QObject context;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &context,
                     [&](const QModelIndex &, int first, int last) {
                         // An insertion of several rows is written as one entry for each row, so
                         // "+0 +1" does not tell one signal from two.
                         for (int row = first; row <= last; ++row)
                             log.append(u"+%1"_qs.arg(row));
                     });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &context,
                     [&](const QModelIndex &, int first, int last) {
                         // A removal of several rows keeps its range, as in "-0..1". An expected
                         // "-1 -0" therefore demands two signals, the last row first.
                         log.append(first == last ? u"-%1"_qs.arg(first)
                                                  : u"-%1..%2"_qs.arg(first).arg(last));
                     });
    QObject::connect(&model, &QAbstractItemModel::rowsMoved, &context,
                     [&](const QModelIndex &, int first, int, const QModelIndex &, int to) {
                         // The target is the number the signal carries: the row before which the
                         // moved one is put, counted before the move.
                         log.append(u"m%1>%2"_qs.arg(first).arg(to));
                     });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &context,
                     [&](const QModelIndex &from, const QModelIndex &to) {
                         // Each change must cover a single cell. A failed comparison returns from
                         // this handler only, before the entry is logged, and is still recorded as
                         // a test failure.
                         QCOMPARE(from, to);
                         log.append(u"c%1"_qs.arg(from.row()));
                     });
    QObject::connect(&model, &QAbstractItemModel::modelReset, &context,
                     [&] { log.append(u"reset"_qs); });
    change();
    return log.join(u' ');
}

QString shown(const QAbstractItemModel &model)
{
    // Reads the rows as a view does, through index() and data(), so that what the model shows is
    // tested apart from what rows() returns.
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, 0).data().toString());
    return texts.join(u' ');
}

} // namespace

class TestKeyedRowsModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // setRows reaches the new list by its keys through removals, moves,
    // insertions and in-place changes, in that order, never a reset; what
    // the view reads after is the new list.
    void setRowsByKey_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("changes");
        QTest::newRow("same") << "a1 b2"
                              << "a1 b2"
                              << "";
        QTest::newRow("from empty") << ""
                                    << "a1 b2"
                                    << "+0 +1";
        // Rows are removed from the back, so a removal never shifts the rows still to be looked
        // at.
        QTest::newRow("to empty") << "a1 b2"
                                  << ""
                                  << "-1 -0";
        QTest::newRow("one changed") << "a1 b2 c3"
                                     << "a1 b5 c3"
                                     << "c1";
        QTest::newRow("inserted between") << "a1 c3"
                                          << "a1 b2 c3"
                                          << "+1";
        QTest::newRow("removed between") << "a1 b2 c3"
                                         << "a1 c3"
                                         << "-1";
        // After "m2>0" the list is c a b; "m2>1" then lifts b over a, and a needs no signal of its
        // own.
        QTest::newRow("reversed") << "a1 b2 c3"
                                  << "c3 b2 a1"
                                  << "m2>0 m2>1";
        QTest::newRow("moved and changed") << "a1 b2"
                                           << "b7 a1"
                                           << "m1>0 c0";
        // Removing c and a leaves b2 d4, moving d gives d4 b2, inserting e at 1 gives d4 e5 b2,
        // and the change at 2 makes b2 into b9. The number in each entry is valid only at its own
        // step.
        QTest::newRow("mixed") << "a1 b2 c3 d4"
                               << "d4 e5 b9"
                               << "-2 -0 m1>0 +1 c2";
        QTest::newRow("key given twice") << "a1"
                                         << "a1 a2"
                                         << "+1";
        // The removal step keeps a2, because key a is still wanted. b then moves up to 1, and a2,
        // left over past the end of the new list, is removed at 2.
        QTest::newRow("key held twice") << "a1 a2 b3"
                                        << "a1 b3"
                                        << "m2>1 -2";
    }
    void setRowsByKey()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        Rows model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rowsOf(before));
        // The first setRows runs outside changesOf, so the log holds the second update alone.
        QTEST(changesOf(model, [&] { model.setRows(rowsOf(after)); }), "changes");
        QCOMPARE(model.rows(), rowsOf(after));
        QCOMPARE(model.rowCount(), int(rowsOf(after).size()));
        QCOMPARE(shown(model), after);
    }

    // The positional form changes a row where it is whatever it holds and
    // grows or shrinks the tail, exactly as replaceRows keyed by the places.
    void setRowsByPosition_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("changes");
        QTest::newRow("same") << "a1 b2"
                              << "a1 b2"
                              << "";
        QTest::newRow("from empty") << ""
                                    << "a1 b2"
                                    << "+0 +1";
        QTest::newRow("to empty") << "a1 b2 c3"
                                  << ""
                                  << "-2 -1 -0";
        QTest::newRow("one changed") << "a1 b2 c3"
                                     << "a1 b5 c3"
                                     << "c1";
        // By key this would be one move. By place nothing moves, and both rows are reported as
        // changed.
        QTest::newRow("swapped") << "a1 b2"
                                 << "b2 a1"
                                 << "c0 c1";
        QTest::newRow("grown and changed") << "a1"
                                           << "a5 b2 c3"
                                           << "c0 +1 +2";
        // The tail goes before anything is changed: place 2 is removed, then place 1 turns from b2
        // into x9.
        QTest::newRow("shrunk and changed") << "a1 b2 c3"
                                            << "a1 x9"
                                            << "-2 c1";
        QTest::newRow("same value twice") << "a1"
                                          << "a1 a1"
                                          << "+1";
    }
    void setRowsByPosition()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        Rows model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setByPosition(rowsOf(before));
        QTEST(changesOf(model, [&] { model.setByPosition(rowsOf(after)); }), "changes");
        QCOMPARE(model.rows(), rowsOf(after));
        QCOMPARE(shown(model), after);

        PlacedRows placed;
        placed.set(rowsOf(before));
        // The same column is used again: if the two forms drift apart, one of the two comparisons
        // fails.
        QTEST(changesOf(placed, [&] { placed.set(rowsOf(after)); }), "changes");
    }

    // rowAt gives a row only for an index of this list: data() reads
    // nothing through another model's index or an index of no row.
    void rowAtTakesOnlyItsOwnRows()
    {
        Rows model;
        model.setRows(rowsOf(u"a1 b2"_qs));
        Rows other;
        other.setRows(rowsOf(u"x1 y2 z3"_qs));
        QCOMPARE(model.index(1, 0).data().toString(), u"b2"_qs);
        // The warning is required, not just tolerated: QTest fails the test if an announced
        // message does not arrive.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"is not valid"_qs));
        QVERIFY(!model.data({}, Qt::DisplayRole).isValid());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"is for model"_qs));
        // Row 2 exists in the other model but not in this one, which has two rows, so going by the
        // row number alone would read past the end.
        QVERIFY(!model.data(other.index(2, 0), Qt::DisplayRole).isValid());
        // A row has no children; a flat list that returned its size here would look like an
        // endless tree to a view.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    }
};

QTEST_GUILESS_MAIN(TestKeyedRowsModel)
#include "tst_keyed_rows_model.moc"

/*
 * Checks how KeyedListModel::replaceRows turns one row list into another, through a small model
 * whose rows carry a key and a value. Rows are written as words such as "a1 b2", parsed by
 * keyedRows and given to set() twice: once to fill the model, once to change it. The table-driven
 * test attaches its signal spies between the two calls, so they count the second call alone, while
 * an item model tester follows both. The rows held at the end are compared with the new list.
 */
#include "design/models/KeyedListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace vantor::design;

namespace {

struct KeyedRow
{
    QString key;
    int value = 0;
    // Equality takes in the value as well as the key, so b2 and b5 are the same row by key and yet
    // unequal, which is what counts as changed.
    bool operator==(const KeyedRow &) const = default;
};

class KeyedRows final : public KeyedListModel
{
public:
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
            return {};
        return QString(m_rows.at(index.row()).key + QString::number(m_rows.at(index.row()).value));
    }
    void set(QList<KeyedRow> rows)
    {
        // replaceRows works on m_rows itself and learns the key through the lambda; rowCount() and
        // data() read that same list while the signals go out.
        replaceRows(m_rows, std::move(rows), [](const KeyedRow &row) { return row.key; });
    }
    const QList<KeyedRow> &rows() const { return m_rows; }

private:
    QList<KeyedRow> m_rows;
};

// "a1 b2": rows a with 1 and b with 2.
QList<KeyedRow> keyedRows(const QString &text)
{
    QList<KeyedRow> rows;
    // Skipping empty parts makes an empty text an empty list. The key is one character and the
    // rest is the number, so "b12" is key b with 12.
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
        rows.append({word.left(1), word.mid(1).toInt()});
    return rows;
}

} // namespace

class TestKeyedListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new list is reached through the changes a view follows, never a
    // reset, and a row that only moved or only changed keeps its place in
    // the view's eyes (moved, or changed in place).
    void replacesRowsInPlace_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("moved");
        QTest::addColumn<int>("changed");
        QTest::newRow("same") << "a1 b2 c3"
                              << "a1 b2 c3" << 0 << 0 << 0 << 0;
        QTest::newRow("from empty") << ""
                                    << "a1 b2" << 2 << 0 << 0 << 0;
        QTest::newRow("to empty") << "a1 b2"
                                  << "" << 0 << 2 << 0 << 0;
        QTest::newRow("one changed") << "a1 b2 c3"
                                     << "a1 b5 c3" << 0 << 0 << 0 << 1;
        QTest::newRow("inserted between") << "a1 c3"
                                          << "a1 b2 c3" << 1 << 0 << 0 << 0;
        QTest::newRow("removed between") << "a1 b2 c3"
                                         << "a1 c3" << 0 << 1 << 0 << 0;
        QTest::newRow("last to first") << "a1 b2 c3"
                                       << "c3 a1 b2" << 0 << 0 << 1 << 0;
        // Two moves are enough: c goes to the front, giving c a b, then b goes before a, and a is
        // already last.
        QTest::newRow("reversed") << "a1 b2 c3"
                                  << "c3 b2 a1" << 0 << 0 << 2 << 0;
        QTest::newRow("moved and changed") << "a1 b2"
                                           << "b7 a1" << 0 << 0 << 1 << 1;
        QTest::newRow("all replaced") << "a1 b2"
                                      << "c3 d4" << 2 << 2 << 0 << 0;
        // a and c go (2 removed), d moves before b (1 moved), e is new (1 inserted), and b stays
        // but turns from 2 to 9 (1 changed).
        QTest::newRow("mixed") << "a1 b2 c3 d4"
                               << "d4 e5 b9" << 1 << 2 << 1 << 1;
        QTest::newRow("key given twice") << "a1"
                                         << "a1 a2" << 1 << 0 << 0 << 0;
    }
    void replacesRowsInPlace()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        KeyedRows model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.set(keyedRows(before));
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.set(keyedRows(after));
        QCOMPARE(model.rows(), keyedRows(after));
        QCOMPARE(model.rowCount(), int(keyedRows(after).size()));
        // These count signals, not rows: "from empty" expects 2 because its two rows arrive in two
        // signals.
        QTEST(int(inserted.size()), "inserted");
        QTEST(int(removed.size()), "removed");
        QTEST(int(moved.size()), "moved");
        QTEST(int(changed.size()), "changed");
        QCOMPARE(reset.size(), 0);
    }

    // KeyedRows the list held twice under one key: the extra one goes.
    void dropsARowHeldTwice()
    {
        KeyedRows model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The first call must accept a repeated key too, since it is what puts both a rows into
        // the model.
        model.set(keyedRows(u"a1 a2 b3"_qs));
        model.set(keyedRows(u"a1 b3"_qs));
        QCOMPARE(model.rows(), keyedRows(u"a1 b3"_qs));
    }
};

QTEST_GUILESS_MAIN(TestKeyedListModel)
#include "tst_keyed_list_model.moc"

/*
 * Feeds a model two separately set lists, values and titles, and reads the rows back through the
 * generic item model interface. One test covers how the lists are paired, the other which signals
 * a second set of titles sends.
 */
#include "design/models/FixedOptionListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace vantor::design;

namespace {

// Has one entry per row, so comparing the result checks the row count as well as the contents.
QStringList column(const QAbstractItemModel &model, int role)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.index(row, 0).data(role).toString());
    return out;
}

} // namespace

class TestFixedOptionListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows pair titles with values in order; an entry of the longer
    // list without its partner is left out.
    void pairsTitlesWithValues_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("rowValues");
        QTest::addColumn<QStringList>("rowTitles");
        QTest::newRow("paired") << QStringList {u"a"_qs, u"b"_qs} << QStringList {u"A"_qs, u"B"_qs}
                                << QStringList {u"a"_qs, u"b"_qs} << QStringList {u"A"_qs, u"B"_qs};
        QTest::newRow("a value without its title")
                << QStringList {u"a"_qs, u"b"_qs} << QStringList {u"A"_qs} << QStringList {u"a"_qs}
                << QStringList {u"A"_qs};
        // One title against zero values gives zero rows.
        QTest::newRow("titles before values")
                << QStringList {} << QStringList {u"A"_qs} << QStringList {} << QStringList {};
        // An empty value still counts as a value: both rows stay, the first titled "Inherit".
        QTest::newRow("an empty value")
                << QStringList {QString(), u"b"_qs} << QStringList {u"Inherit"_qs, u"B"_qs}
                << QStringList {QString(), u"b"_qs} << QStringList {u"Inherit"_qs, u"B"_qs};
    }
    void pairsTitlesWithValues()
    {
        FixedOptionListModel model;
        // Attached while the model is empty, so it checks the signals of both setters, including
        // the state between them when only the values are set.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QFETCH(QStringList, values);
        QFETCH(QStringList, titles);
        model.setValues(values);
        model.setTitles(titles);
        QTEST(column(model, OptionListModel::ValueRole), "rowValues");
        QTEST(column(model, OptionListModel::TitleRole), "rowTitles");
        QCOMPARE(model.roleNames().value(OptionListModel::TitleRole), QByteArray("title"));
        QCOMPARE(model.roleNames().value(OptionListModel::ValueRole), QByteArray("value"));
    }

    // Translated titles that change (a language switch) change the rows in
    // place: the picker keeps its segments.
    void newTitlesChangeRowsInPlace()
    {
        FixedOptionListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setValues({u"a"_qs, u"b"_qs});
        model.setTitles({u"A"_qs, u"B"_qs});
        // The spies start after the first fill, so they count only what the later calls send.
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy titlesChanged(&model, &FixedOptionListModel::titlesChanged);
        model.setTitles({u"Ä"_qs, u"B"_qs});
        QCOMPARE(column(model, Qt::DisplayRole), (QStringList {u"Ä"_qs, u"B"_qs}));
        // Sizes cannot be negative, so a zero sum means neither signal came.
        QCOMPARE(removed.size() + inserted.size(), 0);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(titlesChanged.size(), 1);
        // Setting an equal list again is no change: the count stays at 1.
        model.setTitles({u"Ä"_qs, u"B"_qs});
        QCOMPARE(titlesChanged.size(), 1);
    }
};

// A core application without a GUI is enough here. The moc include must follow because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestFixedOptionListModel)
#include "tst_fixed_option_list_model.moc"

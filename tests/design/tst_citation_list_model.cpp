#include "design/markdown/CitationListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;

namespace {

QStringList column(const QAbstractItemModel &model, int role)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.index(row, 0).data(role).toString());
    return out;
}

ParsedCitation citation(qint64 id, const QString &title, const QString &url)
{
    return {id, title, QUrl(url)};
}

} // namespace

class TestCitationListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The roles the delegates take by name read each citation as the list
    // shows it: the number exactly, however large, and the link encoded.
    void rolesReadTheCitations()
    {
        CitationListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows({citation(1, u"Alpha"_qs, u"https://a.example/x y"_qs),
                       citation(9007199254740993, u"Beta"_qs, u"https://b.example/ü"_qs)});
        QCOMPARE(model.roleNames(),
                 (QHash<int, QByteArray> {{CitationListModel::CitationIDRole, "citationID"},
                                          {CitationListModel::TitleRole, "title"},
                                          {CitationListModel::URLRole, "url"}}));
        QCOMPARE(column(model, CitationListModel::CitationIDRole),
                 (QStringList {u"1"_qs, u"9007199254740993"_qs}));
        QCOMPARE(column(model, CitationListModel::TitleRole),
                 (QStringList {u"Alpha"_qs, u"Beta"_qs}));
        QCOMPARE(column(model, CitationListModel::URLRole),
                 (QStringList {u"https://a.example/x%20y"_qs, u"https://b.example/%C3%BC"_qs}));
        QVERIFY(!model.index(5, 0).data(CitationListModel::TitleRole).isValid());
    }

    // A reply whose sources grow or change keeps the rows of the citations
    // it still has (no reset), and `count` follows every change of size.
    void changesKeepTheRowsByNumber()
    {
        CitationListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The count at each countChanged.
        QList<int> counts;
        connect(&model, &CitationListModel::countChanged, &model,
                [&] { counts.append(model.count()); });
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setRows({citation(1, u"Alpha"_qs, u"https://a.example/"_qs)});
        QCOMPARE(counts, QList<int> {1});
        model.setRows({citation(1, u"Alpha, renamed"_qs, u"https://a.example/"_qs),
                       citation(2, u"Beta"_qs, u"https://b.example/"_qs)});
        QCOMPARE(counts, (QList<int> {1, 2}));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 0);
        // The same list again changes nothing.
        model.setRows(model.rows());
        QCOMPARE(counts.size(), 2);
        QCOMPARE(changed.size(), 1);
        // Each row removed is a change of the count.
        model.setRows({});
        QCOMPARE(counts, (QList<int> {1, 2, 1, 0}));
        QCOMPARE(resets.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCitationListModel)
#include "tst_citation_list_model.moc"

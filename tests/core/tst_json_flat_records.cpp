/*
 * Checks the walk over a JSON array that hands on flat records, objects whose members are all
 * strings. The table test sends each array through flatRecords, which renders what the callback
 * received as one string, so order, rejected elements and early stopping show up in a single
 * comparison. The last test keeps the raw string views instead and reads them once the array is
 * destroyed but the reader still lives.
 */
#include "core/Json.h"

#include <QTest>

#include <string>

using namespace vantor;

namespace {

// Each element as the walk passes it: "-" for an element that is not a flat
// record, else its members as key=text, with "|" between elements.
QString flatRecords(const QByteArray &array, int stopAfter = -1)
{
    QStringList out;
    json::parseArray(array).forEachFlatRecord(
            [&](qsizetype index, const json::Array::FlatMember *members, int count) {
                QString element = QString::number(index) + u':';
                // A negative count is a rejected element, while 0 is a valid record without
                // members: {} at index 1 gives "1:", not "1:-".
                if (count < 0) {
                    element += u'-';
                } else {
                    for (int i = 0; i < count; ++i)
                        element += (i > 0 ? u"," : u"")
                                + QString::fromUtf8(members[i].key.data(),
                                                    qsizetype(members[i].key.size()))
                                + u'='
                                + QString::fromUtf8(members[i].text.data(),
                                                    qsizetype(members[i].text.size()));
                }
                out.append(element);
                // Returning false ends the walk. The element is appended first, so the one that
                // stops it is still in the result; the default -1 equals no index.
                return index != stopAfter;
            });
    return out.join(u'|');
}

} // namespace

class TestJsonFlatRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void walk_data()
    {
        QTest::addColumn<QByteArray>("array");
        QTest::addColumn<int>("stopAfter");
        QTest::addColumn<QString>("records");
        QTest::newRow("empty") << QByteArray("[]") << -1 << QString();
        QTest::newRow("records in order, members as written")
                << QByteArray(R"([{"b":"1","a":"2"},{},{"a":"x"}])") << -1
                << u"0:b=1,a=2|1:|2:a=x"_qs;
        QTest::newRow("escapes resolved")
                << QByteArray(R"([{"\u0061":"\u00e9\n"}])") << -1 << u"0:a=\u00e9\n"_qs;
        QTest::newRow("a repeated name is passed as it is")
                << QByteArray(R"([{"a":"1","a":"2"}])") << -1 << u"0:a=1,a=2"_qs;
        // One member that is not a string rejects the whole element: {"a":"x","b":null} gives "-",
        // not a=x.
        QTest::newRow("not records")
                << QByteArray(R"(["a",1,null,[],{"a":1},{"a":"x","b":null},{"a":{}}])") << -1
                << u"0:-|1:-|2:-|3:-|4:-|5:-|6:-"_qs;
        // Eight members is the limit; a ninth rejects the record rather than being cut off.
        QTest::newRow("eight members and nine") << QByteArray(
                R"([{"a":"","b":"","c":"","d":"","e":"","f":"","g":"","h":""},)"
                R"({"a":"","b":"","c":"","d":"","e":"","f":"","g":"","h":"","i":""}])")
                                                << -1 << u"0:a=,b=,c=,d=,e=,f=,g=,h=|1:-"_qs;
        QTest::newRow("stopped") << QByteArray(R"([{"a":"1"},{"a":"2"},{"a":"3"}])") << 1
                                 << u"0:a=1|1:a=2"_qs;
    }
    void walk()
    {
        QFETCH(QByteArray, array);
        QFETCH(int, stopAfter);
        QFETCH(QString, records);
        QCOMPARE(flatRecords(array, stopAfter), records);
    }

    // The texts stay readable for as long as the document lives, after the
    // array they came from is gone.
    void textsOutliveTheArray()
    {
        json::Reader reader = json::parseObject(R"({"list":[{"id":"one"},{"id":"two"}]})");
        std::vector<std::string_view> ids;
        {
            const json::Array list = reader.array(u"list");
            list.forEachFlatRecord([&](qsizetype, const json::Array::FlatMember *members, int) {
                // Reading members[0] without looking at the count relies on both elements holding
                // one string member.
                ids.push_back(members[0].text);
                return true;
            });
        }
        // A failed QCOMPARE leaves the function, so this also guards the two index accesses below.
        QCOMPARE(ids.size(), size_t(2));
        QCOMPARE(QString::fromUtf8(ids[0].data(), qsizetype(ids[0].size())), u"one"_qs);
        QCOMPARE(QString::fromUtf8(ids[1].data(), qsizetype(ids[1].size())), u"two"_qs);
    }
};

QTEST_GUILESS_MAIN(TestJsonFlatRecords)
#include "tst_json_flat_records.moc"

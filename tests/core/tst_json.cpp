#include "core/Json.h"

#include <QTest>

using namespace vantor::json;

class TestJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void engineDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("msecsSinceEpoch");
        QTest::newRow("fraction Z")
                << u"2025-01-02T03:04:05.678Z"_qs << true << qint64(1735787045678);
        QTest::newRow("no fraction") << u"2025-01-02T03:04:05Z"_qs << true << qint64(1735787045000);
        QTest::newRow("offset") << u"2025-01-02T12:04:05+09:00"_qs << true << qint64(1735787045000);
        QTest::newRow("negative offset")
                << u"2025-01-01T22:04:05.5-05:00"_qs << true << qint64(1735787045500);
        QTest::newRow("microseconds")
                << u"2025-01-02T03:04:05.678901Z"_qs << true << qint64(1735787045678);
        QTest::newRow("blank for T, no zone") << u"2025-01-02 03:04:05"_qs << false << qint64(0);
        QTest::newRow("no zone") << u"2025-01-02T03:04:05"_qs << false << qint64(0);
        QTest::newRow("offset without colon")
                << u"2025-01-02T03:04:05+0900"_qs << false << qint64(0);
        QTest::newRow("date only") << u"2025-01-02"_qs << false << qint64(0);
        QTest::newRow("month 13") << u"2025-13-02T03:04:05Z"_qs << false << qint64(0);
        QTest::newRow("Feb 30") << u"2025-02-30T03:04:05Z"_qs << false << qint64(0);
        QTest::newRow("hour 24") << u"2025-01-02T24:00:00Z"_qs << false << qint64(0);
        QTest::newRow("empty fraction") << u"2025-01-02T03:04:05.Z"_qs << false << qint64(0);
        QTest::newRow("trailing text") << u"2025-01-02T03:04:05Zjunk"_qs << false << qint64(0);
        QTest::newRow("empty") << QString() << false << qint64(0);
    }

    void engineDates()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, msecsSinceEpoch);
        if (valid) {
            const QDateTime parsed = parseEngineDate(text);
            QCOMPARE(parsed.toMSecsSinceEpoch(), msecsSinceEpoch);
            QCOMPARE(parsed.timeSpec(), Qt::UTC);
        } else {
            try {
                parseEngineDate(text, u"updated_at"_qs);
                QFAIL("accepted an invalid date");
            } catch (const DecodeError &e) {
                QCOMPARE(e.kind(), DecodeError::Kind::DataCorrupted);
                QCOMPARE(e.detail(), u"Cannot parse date: "_qs + text);
                QCOMPARE(e.path(), u"updated_at"_qs);
            }
        }
    }

    void internetDateRejectsFraction()
    {
        QVERIFY(tryParseInternetDate(u"2025-01-02T03:04:05Z"_qs));
        QVERIFY(!tryParseInternetDate(u"2025-01-02T03:04:05.1Z"_qs));
        const QDateTime t = QDateTime::fromMSecsSinceEpoch(1735787045678, Qt::UTC);
        QCOMPARE(formatInternetDate(t), u"2025-01-02T03:04:05.678Z"_qs);
        QCOMPARE(formatInternetDate(t, false), u"2025-01-02T03:04:05Z"_qs);
        QCOMPARE(parseEngineDate(formatInternetDate(t)), t);
    }

    void snakeCase_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");
        QTest::newRow("simple") << u"sessionId"_qs << u"session_id"_qs;
        QTest::newRow("acronym end") << u"sessionID"_qs << u"session_id"_qs;
        // A leading run of capitals splits after its first letter; wire keys of
        // fields named that way have always been written like this.
        QTest::newRow("acronym start") << u"URLString"_qs << u"u_rl_string"_qs;
        QTest::newRow("acronym inside") << u"myURLProperty"_qs << u"my_url_property"_qs;
        QTest::newRow("acronym middle") << u"myURLValue"_qs << u"my_url_value"_qs;
        QTest::newRow("no capitals") << u"status"_qs << u"status"_qs;
        QTest::newRow("leading capital") << u"Status"_qs << u"status"_qs;
        QTest::newRow("digits") << u"auth2Token"_qs << u"auth2_token"_qs;
        QTest::newRow("empty") << QString() << QString();
    }

    void snakeCase()
    {
        QFETCH(QString, field);
        QFETCH(QString, key);
        QCOMPARE(toSnakeCase(field), key);
    }

    void fromSnake_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("field");
        QTest::newRow("simple") << u"msg_count"_qs << u"msgCount"_qs;
        QTest::newRow("three words") << u"auto_resolution_ms"_qs << u"autoResolutionMs"_qs;
        QTest::newRow("no underscore kept") << u"alreadyCamel"_qs << u"alreadyCamel"_qs;
        QTest::newRow("upper words lowered") << u"SESSION_ID"_qs << u"sessionId"_qs;
        QTest::newRow("leading and trailing") << u"_private_key_"_qs << u"_privateKey_"_qs;
        QTest::newRow("double underscore") << u"a__b"_qs << u"aB"_qs;
        QTest::newRow("only underscores") << u"__"_qs << u"__"_qs;
    }

    void fromSnake()
    {
        QFETCH(QString, key);
        QFETCH(QString, field);
        QCOMPARE(fromSnakeCase(key), field);
    }

    void uuidTextIsUpperCase()
    {
        const QUuid uuid(u"e621e1f8-c36c-495a-93fc-0c247a3e6e5f"_qs);
        QCOMPARE(uuidString(uuid), u"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"_qs);
        const QString fresh = newUuidString();
        QCOMPARE(fresh.size(), 36);
        QCOMPARE(fresh, fresh.toUpper());
        QVERIFY(!QUuid(fresh).isNull());
    }

    void readerDistinguishesMissingNullAndWrongType()
    {
        const Reader r(parseObject(R"({"name":"a","gone":null,"count":"3","nested":{"n":1}})"),
                       u"agent"_qs);
        QCOMPARE(r.string(u"name"), u"a"_qs);
        QCOMPARE(r.optString(u"missing"), std::nullopt);
        QCOMPARE(r.optString(u"gone"), std::nullopt);
        QVERIFY(!r.has(u"gone"));
        QVERIFY(r.contains(u"gone"));

        const auto expectKind = [](auto &&fn, DecodeError::Kind kind, const QString &path) {
            try {
                fn();
            } catch (const DecodeError &e) {
                QCOMPARE(e.kind(), kind);
                QCOMPARE(e.path(), path);
                return;
            }
            QFAIL("no error");
        };
        expectKind([&] { r.string(u"missing"); }, DecodeError::Kind::KeyNotFound,
                   u"agent.missing"_qs);
        expectKind([&] { r.string(u"gone"); }, DecodeError::Kind::ValueNotFound, u"agent.gone"_qs);
        // A wrong type is an error even for an optional field.
        expectKind([&] { r.optInt64(u"count"); }, DecodeError::Kind::TypeMismatch,
                   u"agent.count"_qs);
        expectKind([&] { r.object(u"nested").string(u"n"); }, DecodeError::Kind::TypeMismatch,
                   u"agent.nested.n"_qs);
    }

    void integersAreExact()
    {
        const Reader r(parseObject(
                R"({"big":9007199254740993,"max":9223372036854775807,"min":-9223372036854775808,)"
                R"("fraction":1.5,"float":3.0,"huge":1e30,"neg":-1})"));
        QCOMPARE(r.int64(u"big"), Q_INT64_C(9007199254740993));
        QCOMPARE(r.int64(u"max"), std::numeric_limits<qint64>::max());
        QCOMPARE(r.int64(u"min"), std::numeric_limits<qint64>::min());
        QCOMPARE(r.int64(u"float"), 3);
        QVERIFY_THROWS_EXCEPTION(DecodeError, r.int64(u"fraction"));
        QVERIFY_THROWS_EXCEPTION(DecodeError, r.int64(u"huge"));
        QVERIFY_THROWS_EXCEPTION(DecodeError, r.uint64(u"neg"));
        QVERIFY_THROWS_EXCEPTION(DecodeError, r.integer(u"big"));
    }

    void listsFailWhole()
    {
        const Reader r(
                parseObject(R"({"ok":[{"id":"a"},{"id":"b"}],"bad":[{"id":"a"},{"id":2}]})"));
        const std::function<QString(const Reader &)> id = [](const Reader &e) {
            return e.string(u"id");
        };
        QCOMPARE(r.objectList<QString>(u"ok", id), (QList<QString> {u"a"_qs, u"b"_qs}));
        try {
            r.objectList<QString>(u"bad", id);
            QFAIL("accepted a bad element");
        } catch (const DecodeError &e) {
            QCOMPARE(e.path(), u"bad[1].id"_qs);
        }
        QCOMPARE(r.optObjectList<QString>(u"none", id), std::nullopt);
    }

    void malformedDocuments()
    {
        QVERIFY_THROWS_EXCEPTION(DecodeError, parseObject("{"));
        QVERIFY_THROWS_EXCEPTION(DecodeError, parseObject("[1]"));
        QVERIFY_THROWS_EXCEPTION(DecodeError, parseArray("{}"));
        QVERIFY_THROWS_EXCEPTION(DecodeError, parseObject(""));
        QCOMPARE(parseArray("[]").size(), 0);
    }

    void optionalsAreLeftOutWhenAbsent()
    {
        QJsonObject o;
        insertIfPresent(o, u"a", std::optional<QString>());
        insertIfPresent(o, u"b", std::optional<QString>(u"x"_qs));
        insertIfPresent(o, u"c", std::optional<qint64>(Q_INT64_C(9007199254740993)));
        QCOMPARE(o.keys(), (QStringList {u"b"_qs, u"c"_qs}));
        QCOMPARE(Reader(o).int64(u"c"), Q_INT64_C(9007199254740993));
    }
};

QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"

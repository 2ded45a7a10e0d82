/*
 * Checks JSON reading and writing, from raw text up to typed fields. parseObject turns bytes into
 * a Reader, which hands out strings, numbers, nested readers, arrays and values; these keep the
 * path they were reached by, and a DecodeError carries it with a kind and a detail. Fields and
 * borrowed arrays are further ways to the same members and are held to what the Reader answers.
 * Helpers for dates, names, UUIDs and string escapes are checked on their own. Later tests make
 * sure that reused documents do not disturb a reader still in use.
 */
#include "core/Json.h"
#include "core/JsonInPlace.h"

#include <QTest>

#include <atomic>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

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
        // 1735787045 seconds is 2025-01-02T03:04:05 UTC. The offset rows name that time from other
        // zones: 12:04:05 less nine hours, and 22:04:05.5 of the day before plus five hours.
        QTest::newRow("fraction Z")
                << u"2025-01-02T03:04:05.678Z"_qs << true << qint64(1735787045678);
        QTest::newRow("no fraction") << u"2025-01-02T03:04:05Z"_qs << true << qint64(1735787045000);
        QTest::newRow("offset") << u"2025-01-02T12:04:05+09:00"_qs << true << qint64(1735787045000);
        QTest::newRow("negative offset")
                << u"2025-01-01T22:04:05.5-05:00"_qs << true << qint64(1735787045500);
        // Digits past the milliseconds are cut, not rounded: .678901 gives 678, where rounding
        // would give 679.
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
        QTest::newRow("line feed after the zone")
                << u"2025-01-02T03:04:05Z\n"_qs << false << qint64(0);
        QTest::newRow("lower-case t and z")
                << u"2025-01-02t03:04:05.678z"_qs << true << qint64(1735787045678);
        // QDateTime has no second 60, so a leap second becomes the last millisecond before the
        // next minute: 1483228799999 is 23:59:59.999, one short of midnight. It thus sorts after
        // 23:59:59 and does not slip into the new year.
        QTest::newRow("leap second") << u"2016-12-31T23:59:60Z"_qs << true << qint64(1483228799999);
        QTest::newRow("second 61") << u"2016-12-31T23:59:61Z"_qs << false << qint64(0);
        QTest::newRow("non-ASCII digits") << u"２０２５-01-02T03:04:05Z"_qs << false << qint64(0);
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
                // By default QFAIL records the failure and returns from the function; it throws
                // nothing that the catch below could take for the expected error.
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
        // Passing false leaves the fraction out: 05.678 is written as 05, without rounding up to
        // 06.
        QCOMPARE(formatInternetDate(t, false), u"2025-01-02T03:04:05Z"_qs);
        QCOMPARE(parseEngineDate(formatInternetDate(t)), t);
        // A leap second read to the second is the whole second before it,
        // which writes back as a date that reads the same.
        const std::optional<QDateTime> leap = tryParseInternetDate(u"2016-12-31T23:59:60Z"_qs);
        QVERIFY(leap);
        // parseEngineDate gives 1483228799999 for the same text, the end of that second. Here the
        // value is its start, because the format without a fraction could not hold .999 and the
        // round trip below would change it.
        QCOMPARE(leap->toMSecsSinceEpoch(), qint64(1483228799000));
        QCOMPARE(tryParseInternetDate(formatInternetDate(*leap, false)), leap);
    }

    // Dates of every form the writer meets, against Qt's own formatting of
    // them: other time specs, padded years, the ends of the day and of the
    // range it writes by hand, and beyond that range.
    void internetDatesAsQtFormatsThem()
    {
        // The first date and the fifth are in local time, so their UTC form depends on the zone of
        // the machine. The test holds in any zone, as the expected text is worked out from the
        // same date.
        const QList<QDateTime> times {
                QDateTime(QDate(1, 1, 1), QTime(0, 0)),
                QDateTime(QDate(999, 2, 3), QTime(4, 5, 6, 7), Qt::UTC),
                QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
                QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::OffsetFromUTC, -5 * 3600),
                QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::LocalTime),
                QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
                QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC),
                QDateTime(QDate(-44, 3, 15), QTime(12, 0), Qt::UTC),
                QDateTime(),
        };
        for (const QDateTime &t : times) {
            const QDateTime utc = t.toUTC();
            // Years outside 0 to 9999 and the invalid QDateTime have no plain four-digit form, so
            // the writer must give exactly what QDateTime::toString gives, which is an empty
            // string for the invalid one.
            QCOMPARE(formatInternetDate(t), utc.toString(u"yyyy-MM-ddTHH:mm:ss.zzzZ"_qs));
            QCOMPARE(formatInternetDate(t, false), utc.toString(u"yyyy-MM-ddTHH:mm:ssZ"_qs));
        }
        QCOMPARE(formatInternetDate(times[3], false), u"2025-06-01T17:00:00Z"_qs);
    }

    void jsonStringEscapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("empty") << QString() << u"\"\""_qs;
        QTest::newRow("plain") << u"plain text"_qs << u"\"plain text\""_qs;
        // The slash is escaped although JSON allows it bare; reading the output still gives back
        // the plain slash.
        QTest::newRow("every short escape")
                << u"\"\\/\b\f\n\r\t"_qs << u"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\""_qs;
        QTest::newRow("escapes at both ends") << u"/a b/"_qs << u"\"\\/a b\\/\""_qs;
        QTest::newRow("control characters") << u"a\x01\x1fz"_qs << u"\"a\\u0001\\u001fz\""_qs;
        QTest::newRow("nul") << QString(QChar(0)) << u"\"\\u0000\""_qs;
        // JSON asks for escapes below U+0020, for the quote and for the backslash. DEL and
        // characters past ASCII therefore stay as they are, the emoji as its surrogate pair.
        QTest::newRow("beyond ASCII kept")
                << u"é \U0001F600 \x7f"_qs << u"\"é \U0001F600 \x7f\""_qs;
    }
    void jsonStringEscapes()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QString out = u"x"_qs;
        appendJsonString(out, text);
        QCOMPARE(out, u"x"_qs + written);
        // What is written reads back as the text.
        QCOMPARE(parseValue((u"["_qs + written + u"]"_qs).toUtf8()).toArray().at(0).toString(),
                 text);
    }

    void snakeCase_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");
        QTest::newRow("simple") << u"sessionId"_qs << u"session_id"_qs;
        // Going back is not exact: sessionID gives session_id, which fromSnakeCase turns into
        // sessionId.
        QTest::newRow("acronym end") << u"sessionID"_qs << u"session_id"_qs;
        // A leading run of capitals splits after its first letter; wire keys of
        // fields named that way have always been written like this.
        QTest::newRow("acronym start") << u"URLString"_qs << u"u_rl_string"_qs;
        // A run of capitals is one word, except that its last letter opens the next word when a
        // small letter follows: URLP in myURLProperty gives url and the p of property. At the very
        // start the first letter stands alone, so URLString becomes u, rl, string.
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
        // Without an underscore the key comes back untouched; with one, the words are lowered and
        // those after the first get a capital. So alreadyCamel keeps its C, while SESSION_ID
        // becomes sessionId.
        QTest::newRow("no underscore kept") << u"alreadyCamel"_qs << u"alreadyCamel"_qs;
        QTest::newRow("upper words lowered") << u"SESSION_ID"_qs << u"sessionId"_qs;
        // Underscores at the ends are kept, those between words vanish however many there are:
        // a__b gives aB. A key of nothing but underscores has no words and stays whole.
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
        // QUuid::toString writes small letters and, by default, braces; this form has neither, and
        // its 36 characters are 32 digits and four hyphens.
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
        // For a null, has says no and contains says yes: has asks for a usable value, contains for
        // the key alone.
        QVERIFY(!r.has(u"gone"));
        QVERIFY(r.contains(u"gone"));

        // The return inside the catch ends the lambda on the expected path, so QFAIL is reached
        // only when fn threw no DecodeError. A failed comparison also leaves just the lambda; the
        // test goes on but counts as failed.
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
        // A required field tells an absent key from a null: KeyNotFound for the one, ValueNotFound
        // for the other. The optional reads above give nullopt for both.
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
        // 2^53 + 1 has no exact double; read through one it would come out as 9007199254740992.
        QCOMPARE(r.int64(u"big"), Q_INT64_C(9007199254740993));
        QCOMPARE(r.int64(u"max"), std::numeric_limits<qint64>::max());
        QCOMPARE(r.int64(u"min"), std::numeric_limits<qint64>::min());
        // A fraction of zero still makes a whole number, so 3.0 reads as 3, while 1.5 has no
        // integer to give.
        QCOMPARE(r.int64(u"float"), 3);
        QVERIFY_THROWS_EXCEPTION(DecodeError, r.int64(u"fraction"));
        QVERIFY_THROWS_EXCEPTION(DecodeError, r.int64(u"huge"));
        QVERIFY_THROWS_EXCEPTION(DecodeError, r.uint64(u"neg"));
        // The same member that int64 reads above is an error here, because 2^53 + 1 does not fit
        // an int.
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
            // One bad element fails the whole list, so the good element before it is not handed
            // out either. The index in the path tells which one it was.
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

    // JSONTestSuite-style: one row per case, what RFC 8259 accepts and refuses.
    void strictDocuments_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        const auto row = [](const char *name, const QByteArray &text, bool accepted) {
            QTest::newRow(name) << text << accepted;
        };
        // Must accept.
        row("y empty object", "{}", true);
        row("y nested arrays", R"({"a":[[],[[]],{}]})", true);
        row("y escapes", "{\"a\":\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u0041\\u00e9\"}", true);
        row("y escaped control character", R"({"a":"\u0001"})", true);
        row("y surrogate pair", R"({"a":"\ud83d\ude00"})", true);
        row("y numbers", R"({"a":[0,-0,1.5,-2e10,3E+2,4e-2,1.0]})", true);
        row("y white space around", " \t\r\n{\"a\" : 1 }\n ", true);
        row("y UTF-8 text", "{\"a\":\"caf\xc3\xa9 \xe2\x9c\x93\"}", true);
        row("y literals", R"({"a":[true,false,null]})", true);
        // Must refuse.
        row("n raw control character", "{\"a\":\"x\x01y\"}", false);
        row("n raw line feed in string", "{\"a\":\"x\ny\"}", false);
        row("n escape a", R"({"a":"\a"})", false);
        row("n escape x", R"({"a":"\x41"})", false);
        row("n short unicode escape", R"({"a":"\u41"})", false);
        row("n number with dot at end", R"({"a":1.})", false);
        row("n number starting with dot", R"({"a":.5})", false);
        row("n dot before exponent", R"({"a":2.e3})", false);
        row("n leading zero", R"({"a":01})", false);
        row("n plus sign", R"({"a":+1})", false);
        row("n hexadecimal", R"({"a":0x10})", false);
        row("n infinity", R"({"a":Infinity})", false);
        row("n NaN", R"({"a":NaN})", false);
        row("n trailing garbage", R"({"a":1}x)", false);
        row("n second document", R"({"a":1}{})", false);
        row("n trailing comma in object", R"({"a":1,})", false);
        row("n trailing comma in array", R"({"a":[1,]})", false);
        row("n single quotes", "{'a':1}", false);
        row("n unquoted key", "{a:1}", false);
        row("n comment", "{\"a\":1 /* c */}", false);
        row("n invalid UTF-8", "{\"a\":\"\xff\"}", false);
        // C0 AF spells the slash in two bytes where one is enough; UTF-8 forbids such longer
        // forms.
        row("n overlong UTF-8", "{\"a\":\"\xc0\xaf\"}", false);
        row("n truncated", R"({"a":)", false);
        row("n empty", "", false);
        row("n capital literal", R"({"a":True})", false);
    }

    void strictDocuments()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        try {
            parseObject(text);
            QVERIFY2(accepted, "a malformed document was accepted");
        } catch (const DecodeError &e) {
            QVERIFY2(!accepted, qPrintable(e.message()));
            QCOMPARE(e.kind(), DecodeError::Kind::DataCorrupted);
        }
    }

    void nestingIsBounded()
    {
        // The outer object counts as one level, so depth - 1 arrays are added: nested(3) is
        // {"a":[[]]}.
        const auto nested = [](int depth) -> QByteArray {
            return "{\"a\":" + QByteArray("[").repeated(depth - 1)
                    + QByteArray("]").repeated(depth - 1) + "}";
        };
        // 1024 levels are the most that is read; one more is an error. The text with 100000 levels
        // has to end in an error too, and not in a stack used up by recursion.
        QCOMPARE(parseObject(nested(1024)).array(u"a").size(), 1);
        QVERIFY_THROWS_EXCEPTION(DecodeError, parseObject(nested(1025)));
        QVERIFY_THROWS_EXCEPTION(DecodeError, parseObject(nested(100000)));
    }

    void unsignedRevisionsAreExact()
    {
        QCOMPARE(parseObject(R"({"revision":18446744073709551615})").uint64(u"revision"),
                 std::numeric_limits<quint64>::max());
        for (const char *text :
             {R"({"revision":-1})", R"({"revision":1.5})", R"({"revision":"1"})"}) {
            try {
                parseObject(text).uint64(u"revision");
                QFAIL(text);
            } catch (const DecodeError &e) {
                QCOMPARE(e.path(), u"revision"_qs);
            }
        }
        // Past uint64 the number reads only as a double, never as a count.
        QVERIFY_THROWS_EXCEPTION(
                DecodeError,
                parseObject(R"({"revision":18446744073709551616})").uint64(u"revision"));
        // 2^64 is a power of two and so exact as a double, which makes a plain comparison valid
        // here.
        QCOMPARE(parseObject(R"({"revision":18446744073709551616})").number(u"revision"),
                 18446744073709551616.0);
        // Past int64 in a signed field is an error too, never clamped.
        QVERIFY_THROWS_EXCEPTION(DecodeError,
                                 parseObject(R"({"n":9223372036854775808})").int64(u"n"));
    }

    // A number read as an integer is the integer written or an error: never
    // a neighbour the double rounded it to, never clamped to the type.
    void integerReadsAreExactOrErrors_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<QString>("as");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("expected");
        // As a double, -2^63 - 1 rounds to -2^63, which fits qint64; accepting it would yield the
        // minimum for a number that was never written.
        QTest::newRow("below int64")
                << QByteArray("-9223372036854775809") << u"int64"_qs << false << qint64(0);
        QTest::newRow("far below int64")
                << QByteArray("-92233720368547758090") << u"int64"_qs << false << qint64(0);
        QTest::newRow("int64 minimum, written with a fraction")
                << QByteArray("-9223372036854775808.0") << u"int64"_qs << false << qint64(0);
        QTest::newRow("2^53 + 1 with a fraction")
                << QByteArray("9007199254740993.0") << u"int64"_qs << false << qint64(0);
        // Refused though 2^53 itself is exact: 2^53 + 1 rounds to the same double, so the double
        // cannot tell which of them was written. Hence numbers with a fraction or an exponent are
        // read up to 2^53 - 1 in size, and the rows on both sides mark that limit.
        QTest::newRow("2^53 with a fraction")
                << QByteArray("9007199254740992.0") << u"int64"_qs << false << qint64(0);
        QTest::newRow("2^53 + 1 with an exponent")
                << QByteArray("9.007199254740993e15") << u"int64"_qs << false << qint64(0);
        QTest::newRow("-(2^53 + 1) with a fraction")
                << QByteArray("-9007199254740993.0") << u"int64"_qs << false << qint64(0);
        QTest::newRow("2^53 - 1 with a fraction") << QByteArray("9007199254740991.0") << u"int64"_qs
                                                  << true << qint64(9007199254740991);
        QTest::newRow("-(2^53 - 1) with an exponent")
                << QByteArray("-9.007199254740991e15") << u"int64"_qs << true
                << qint64(-9007199254740991);
        QTest::newRow("exponent") << QByteArray("1e3") << u"int64"_qs << true << qint64(1000);
        QTest::newRow("negative zero") << QByteArray("-0.0") << u"int64"_qs << true << qint64(0);
        QTest::newRow("2^53 + 1 as written") << QByteArray("9007199254740993") << u"int64"_qs
                                             << true << qint64(9007199254740993);
        QTest::newRow("unsigned, 2^53 + 1 with a fraction")
                << QByteArray("9007199254740993.0") << u"uint64"_qs << false << qint64(0);
        // Rounds to 2^64 as a double, one past the largest quint64.
        QTest::newRow("unsigned, 2^64 - 1 with a fraction")
                << QByteArray("18446744073709551615.0") << u"uint64"_qs << false << qint64(0);
        QTest::newRow("unsigned, past 2^64")
                << QByteArray("18446744073709551617") << u"uint64"_qs << false << qint64(0);
        // The exponent makes the number whole: 4.5 times 100 is 450, so a decimal point alone does
        // not refuse it.
        QTest::newRow("unsigned, exponent")
                << QByteArray("4.5e2") << u"uint64"_qs << true << qint64(450);
        QTest::newRow("int, 2^53 + 1 with a fraction")
                << QByteArray("9007199254740993.0") << u"int"_qs << false << qint64(0);
        QTest::newRow("int, below int64")
                << QByteArray("-9223372036854775809") << u"int"_qs << false << qint64(0);
    }
    void integerReadsAreExactOrErrors()
    {
        QFETCH(QByteArray, number);
        QFETCH(QString, as);
        QFETCH(bool, valid);
        QFETCH(qint64, expected);
        const Reader r = parseObject(QByteArray("{\"v\":" + number + "}"));
        const Value v = r.value(u"v");
        // Takes two ways to read the same member and holds both to the row. QVERIFY2 and QCOMPARE
        // leave only this lambda when they fail, so the second try is not reached after a failure
        // in the first.
        const auto read = [&](const auto &fromReader, const auto &fromValue) {
            // The reader's field and the value itself agree.
            try {
                // The cast brings quint64 and int to one type; the valid unsigned row is 450, so
                // nothing is lost.
                const qint64 viaReader = qint64(fromReader());
                QVERIFY2(valid, qPrintable(u"read as "_qs + QString::number(viaReader)));
                QCOMPARE(viaReader, expected);
            } catch (const DecodeError &e) {
                QVERIFY2(!valid, qPrintable(e.message()));
                QCOMPARE(e.kind(), DecodeError::Kind::DataCorrupted);
                QCOMPARE(e.path(), u"v"_qs);
            }
            try {
                // Invalid rows expect 0, so a read that wrongly returned 0 would pass this
                // comparison; the check of valid after it catches that.
                QCOMPARE(qint64(fromValue()), expected);
                QVERIFY(valid);
            } catch (const DecodeError &) {
                QVERIFY(!valid);
            }
        };
        if (as == u"int64")
            read([&] { return r.int64(u"v"); }, [&] { return v.toInt64(); });
        else if (as == u"uint64")
            read([&] { return r.uint64(u"v"); }, [&] { return v.toUInt64(); });
        else
            read([&] { return r.integer(u"v"); }, [&] { return v.toInt(); });
    }

    void pathsOfArraysAndEngineKeys()
    {
        const Reader r = parseObject(R"({"events":[{"session_id":"a"},{"sessionId":"b"},)"
                                     R"({"SESSION_ID":"c"},{"sessionID":"d"}]})");
        const Array events = r.array(u"events");
        QCOMPARE(events.size(), 4);
        try {
            // Under the exact rule sessionID is no match for session_id, and the error names the
            // element by its index from zero.
            events.object(3).string(u"session_id");
            QFAIL("found a key that is not there");
        } catch (const DecodeError &e) {
            QCOMPARE(e.kind(), DecodeError::Kind::KeyNotFound);
            QCOMPARE(e.path(), u"events[3].session_id"_qs);
        }
        // Field names: snake_case and the field's own name answer; "sessionID" does not.
        const Reader engine = r.withKeyRule(KeyRule::FieldNames);
        const Array keyed = engine.array(u"events");
        // Under FieldNames a key with underscores counts as its field form: session_id and
        // SESSION_ID both answer to sessionId. The fourth key, sessionID, has no underscore, stays
        // as it is and differs in its last letter.
        QCOMPARE(keyed.object(0).string(u"sessionId"), u"a"_qs);
        QCOMPARE(keyed.object(1).string(u"session_id"), u"b"_qs);
        QCOMPARE(keyed.object(2).string(u"sessionId"), u"c"_qs);
        QVERIFY(!keyed.object(3).has(u"sessionId"));
        // A snake_case key wins over the field name, and errors name the asked key.
        const Reader both = parseObject(R"({"msgCount":1,"msg_count":2,"nested":{"updated_at":3}})")
                                    .withKeyRule(KeyRule::FieldNames);
        // msgCount stands first and matches letter for letter, yet the answer is 2 from msg_count;
        // neither order nor exactness decides.
        QCOMPARE(both.int64(u"msgCount"), 2);
        try {
            // The rule passes on to nested readers, so updatedAt finds updated_at here.
            both.object(u"nested").string(u"updatedAt");
            QFAIL("a number read as text");
        } catch (const DecodeError &e) {
            QCOMPARE(e.path(), u"nested.updatedAt"_qs);
        }
    }

    // A borrowed view reads what its owner reads, with the owner's key rule,
    // and its errors name the same paths.
    void aBorrowedArrayReadsAsItsOwner()
    {
        const Reader r = parseObject(R"({"events":[{"session_id":"a"},{"sessionId":"b"},7]})")
                                 .withKeyRule(KeyRule::FieldNames);
        const Array owner = r.array(u"events");
        QCOMPARE(owner.object(1).string(u"sessionId"), u"b"_qs); // the owner's position moved
        // The view starts at the first element although owner has already been read up to the
        // second, and owner stays in scope for as long as the view is read.
        const Array view = owner.borrowed();
        QCOMPARE(view.size(), 3);
        QCOMPARE(view.object(0).string(u"sessionId"), u"a"_qs);
        QCOMPARE(view.object(1).string(u"sessionId"), u"b"_qs);
        QCOMPARE(view.at(2).toInt(), 7);
        QCOMPARE(view.path(), owner.path());
        try {
            view.object(2);
            QFAIL("a number read as an object");
        } catch (const DecodeError &e) {
            QCOMPARE(e.path(), u"events[2]"_qs);
        }
    }

    // Paths deeper than the steps a path holds inline: an error at the
    // bottom names every step, and branches taken below the inline steps
    // keep their own paths.
    void pathsOfDeepValues()
    {
        QByteArray json;
        QStringList keys;
        for (int i = 0; i < 14; ++i) {
            keys << u"level_"_qs + QString::number(i);
            json += "{\"level_" + QByteArray::number(i) + "\":";
        }
        json += "[{\"x\":1},{\"y\":\"s\"}]" + QByteArray(14, '}');
        Reader reader = parseObject(json).withKeyRule(KeyRule::FieldNames);
        // Asked by field name ("level0") down to the array, asked by its
        // own key: the path names each step as it was asked.
        QStringList named;
        // Stops one key short, because level_13 holds the array and is read after the loop. Each
        // turn replaces the reader by its child, so the child has to keep the document and the
        // path above it by itself.
        for (qsizetype i = 0; i + 1 < keys.size(); ++i) {
            named << fromSnakeCase(keys[i]);
            reader = reader.object(named.last());
        }
        const Array leaves = reader.array(keys.last());
        const QString above = named.join(u'.') + u'.' + keys.last();
        // Both branches grow from leaves, below the point where the path leaves its inline steps.
        // Taking second before first is read shows that neither branch writes over the steps of
        // the other.
        const Reader first = leaves.object(0);
        const Reader second = leaves.object(1);
        QCOMPARE(second.string(u"y"), u"s"_qs);
        try {
            first.string(u"x");
            QFAIL("a number read as text");
        } catch (const DecodeError &e) {
            QCOMPARE(e.path(), above + u"[0].x"_qs);
        }
        try {
            second.int64(u"y");
            QFAIL("text read as a number");
        } catch (const DecodeError &e) {
            QCOMPARE(e.path(), above + u"[1].y"_qs);
        }
    }

    // Keys are matched as whole texts: a key past ASCII matches its own UTF-8
    // only, never the bytes of it read one character each; the first of two
    // equal keys answers.
    void keysBeyondAsciiAndRepeatedKeys()
    {
        const Reader r = parseObject("{\"caf\xc3\xa9\":1,\"cafe\":2,\"a\":3,\"a\":4}");
        QCOMPARE(r.int64(u"caf\u00e9"), 1);
        QCOMPARE(r.int64(u"cafe"), 2);
        QVERIFY(!r.has(u"caf\u00c3\u00a9"));
        QCOMPARE(r.int64(u"a"), 3);
        const Reader engine = r.withKeyRule(KeyRule::FieldNames);
        QCOMPARE(engine.int64(u"caf\u00e9"), 1);
        // A key without underscores is compared with its case, so Cafe does not find cafe under
        // this rule either.
        QVERIFY(!engine.has(u"Cafe"));
    }

    // Several keys read through one pass over an object answer exactly as
    // the reader's own lookups do: the same member under either key rule
    // (repeated keys, snake_case against field names, keys beyond ASCII),
    // the same values, and the same errors with the same paths.
    void fieldsReadAsTheReaderDoes()
    {
        const QByteArray objects[] = {
                R"({"tool_use_id":"a","toolUseId":"b","type":"t"})",
                R"({"toolUseId":"b","tool_use_id":"a","TOOL_USE_ID":"c"})",
                R"({"ToolUseId":"c","toolUseID":"d","a":3,"a":4,"text":5})",
                R"({"type":null,"text":[1],"a":{"b":1},"_a":1,"A":2})",
                "{\"caf\xc3\xa9\":\"x\",\"cafe\":\"y\",\"missing_\":\"z\"}",
                R"({})",
                // Keys a byte away from the asked ones, at their start, middle and end.
                R"({"tool_use_ie":"x","tool_usf_id":"y","uool_use_id":"z","tool_use_id":"a"})",
                R"({"typ":"b","typf":"c","texu":"d","cafe_":"e","missinf":"f","tool_use_idd":"g"})",
        };
        static const Keys ascii {u"toolUseId", u"tool_use_id", u"type",      u"text",
                                 u"a",         u"missing",     u"ToolUseId", u"cafe"};
        static const Keys beyondAscii {u"toolUseId", u"caf\u00e9", u"a", u"type", u"missing"};
        // Holds a set of keys and, in the same order, their names: Fields is asked by position and
        // Reader by name, so a name out of step would compare two different members.
        struct Asked
        {
            const Keys &keys;
            QList<QStringView> names;
        };
        const Asked asked[] = {
                {ascii,
                 {u"toolUseId", u"tool_use_id", u"type", u"text", u"a", u"missing", u"ToolUseId",
                  u"cafe"}},
                {beyondAscii, {u"toolUseId", u"caf\u00e9", u"a", u"type", u"missing"}},
        };
        // What one read gives: its value as JSON, or its error.
        const auto outcome = [](const auto &read) -> QString {
            try {
                return read();
            } catch (const DecodeError &e) {
                // An error becomes text with its kind, path and detail, so one comparison covers
                // values and failures alike. The arg with two strings fills both places in one
                // pass; a percent sign in the path is not taken for a placeholder.
                return u"error %1 at %2: %3"_qs.arg(int(e.kind())).arg(e.path(), e.detail());
            }
        };
        for (const QByteArray &json : objects) {
            // Putting the object in an array gives its members a path such as items[0].type, so
            // the comparison of paths has more than a bare key to check.
            const Reader root = parseObject(QByteArray(R"({"items":[)" + json + "]}"));
            for (const KeyRule rule : {KeyRule::Exact, KeyRule::FieldNames}) {
                const Reader reader = root.withKeyRule(rule).array(u"items").object(0);
                for (const Asked &set : asked) {
                    const Fields fields(reader, set.keys);
                    for (int k = 0; k < set.names.size(); ++k) {
                        const QStringView key = set.names[k];
                        const QString where = QString::fromUtf8(json) + u" rule "
                                + QString::number(int(rule)) + u" key " + key;
                        const auto value = [](const std::optional<Value> &v) {
                            return v ? QString::fromUtf8(v->rawJson()) + u" at " + v->path()
                                     : u"absent"_qs;
                        };
                        QCOMPARE(outcome([&] { return value(fields.optValue(k)); }),
                                 outcome([&] { return value(reader.optValue(key)); }));
                        QVERIFY2(outcome([&] { return fields.string(k); })
                                         == outcome([&] { return reader.string(key); }),
                                 qPrintable(where));
                        // The dash stands for an absent or null member. None of the objects holds
                        // that text, so it cannot be mistaken for a value.
                        QVERIFY2(outcome([&] { return fields.optString(k).value_or(u"-"_qs); })
                                         == outcome([&] {
                                                return reader.optString(key).value_or(u"-"_qs);
                                            }),
                                 qPrintable(where));
                        QVERIFY2(outcome([&] { return fields.sharedString(k); })
                                         == outcome([&] { return reader.string(key); }),
                                 qPrintable(where));
                        QVERIFY2(outcome([&] {
                                     return fields.optSharedString(k).value_or(u"-"_qs);
                                 }) == outcome([&] {
                                     return reader.optString(key).value_or(u"-"_qs);
                                 }),
                                 qPrintable(where));
                        QVERIFY2(outcome([&] { return value(fields.value(k)); })
                                         == outcome([&] { return value(reader.value(key)); }),
                                 qPrintable(where));
                        QVERIFY2(outcome([&] {
                                     const auto o = fields.optObject(k);
                                     return o ? o->path() + QString::number(o->size()) : u"-"_qs;
                                 }) == outcome([&] {
                                     const auto o = reader.optObject(key);
                                     return o ? o->path() + QString::number(o->size()) : u"-"_qs;
                                 }),
                                 qPrintable(where));
                        QVERIFY2(outcome([&] {
                                     // The -1 marks an absent or null member here and occurs in
                                     // none of the objects.
                                     return QString::number(fields.optInt64(k).value_or(-1));
                                 }) == outcome([&] {
                                     return QString::number(reader.optInt64(key).value_or(-1));
                                 }),
                                 qPrintable(where));
                    }
                }
            }
        }
    }

    // Values read as shared strings are the values, whatever was read
    // before them: repeats, texts of one length differing in a byte, texts
    // past ASCII, texts too long to be kept, and more texts than are kept.
    void sharedStringsAreTheirValues()
    {
        static const Keys keys {u"v"};
        // main, mainx and maim differ in length or in one byte, and é and è in the last byte of
        // their UTF-8, so a lookup that compared too little would hand out the wrong one.
        QList<QByteArray> values {"main", "mainx", "maim",        "s-1",  "s-2",
                                  "",     "a",     "caf\xc3\xa9", "cafe", "caf\xc3\xa8"};
        values << QByteArray(40, 'q') << QByteArray(41, 'q') << QByteArray(39, 'q') + 'r';
        // Each of 300 texts comes twice per round. Three rounds bring every text back after many
        // others have been read, so a text may be found again or have given way in between.
        for (int i = 0; i < 600; ++i)
            values << "agent-" + QByteArray::number(i % 300);
        for (int round = 0; round < 3; ++round) {
            for (const QByteArray &value : values) {
                const Reader r = parseObject(QByteArray(R"({"v":")" + value + R"("})"));
                const Fields f(r, keys);
                QCOMPARE(f.sharedString(0), QString::fromUtf8(value));
                QCOMPARE(f.optSharedString(0), std::optional(QString::fromUtf8(value)));
            }
        }
        // A value handed out and changed by its holder changes no later read.
        const Reader r = parseObject(R"({"v":"main"})");
        // The Fields object is gone at the end of this statement, held is not. Writing to held
        // detaches it, as a QString shares its characters until one side writes, so the kept main
        // stays intact.
        QString held = Fields(r, keys).sharedString(0);
        held[0] = u'X';
        QCOMPARE(Fields(r, keys).sharedString(0), u"main"_qs);
    }

    // Large texts share one kept parser and document; each value must still
    // read its own text, while another is alive, after it was freed, and
    // with several threads parsing at once.
    // A text parsed where it is must have the parser's padding after its
    // end; spare room before it (left by removing a prefix) is no padding.
    void inPlaceParsingNeedsRoomAfterTheText()
    {
        const QByteArray object = R"({"text":"hello","n":1})";
        // Removing from the front may just move the start of the data, as QByteArray can, so spare
        // capacity ends up before the text and not behind it.
        QByteArray shifted = QByteArray(200, ' ') + object;
        shifted.remove(0, 200);
        QCOMPARE(shifted, object);
        QCOMPARE(parseObjectInPlace(shifted).string(u"text"), u"hello"_qs);

        // Allocated with kParsePadding bytes more than the text and then resized down; shrinking
        // keeps the allocation, so the padding lies behind the end, unset.
        QByteArray padded(object.size() + kParsePadding, Qt::Uninitialized);
        std::memcpy(padded.data(), object.constData(), size_t(object.size()));
        padded.resize(object.size());
        QCOMPARE(parseObjectInPlace(padded).integer(u"n"), 1);
        // A text that is invalid inside its own bytes stays invalid, whatever
        // the padding holds.
        QByteArray cut = padded.left(object.size() - 1);
        // cut lacks the closing brace. The reserve gives it room behind the end, and even a brace
        // left there in memory must not complete the text.
        cut.reserve(cut.size() + kParsePadding);
        QVERIFY_THROWS_EXCEPTION(DecodeError, parseObjectInPlace(cut));
    }

    // Documents are reused once nothing reads them: a reader kept from an
    // earlier text keeps its values while later texts are parsed.
    void keptReadersOutliveLaterParses()
    {
        const Reader first = parseObject(R"({"id":"first","n":1})");
        // The Reader that parseObject returns ends with this statement, so the Value alone has to
        // keep its document from being used again.
        const Value inner = parseObject(R"({"o":{"id":"inner"}})").value(u"o");
        // later ends with each turn, which frees its document for the next one. Were the documents
        // of first or inner taken for free as well, their values would change under them.
        for (int i = 0; i < 8; ++i) {
            const Reader later = parseObject(R"({"id":"later","n":2})");
            QCOMPARE(later.string(u"id"), u"later"_qs);
        }
        QCOMPARE(first.string(u"id"), u"first"_qs);
        QCOMPARE(first.integer(u"n"), 1);
        QCOMPARE(inner.toObject().string(u"id"), u"inner"_qs);
    }

    void largeTextsKeepTheirOwnValues()
    {
        const auto text = [](const QString &name, int items) -> QByteArray {
            // No closing quote yet, as the items add their number before it: for beta with two
            // items they are beta0 and beta1.
            const QByteArray quotedName = '"' + name.toUtf8();
            QByteArray bytes = "{\"name\":" + quotedName + "\",\"items\":[";
            for (int i = 0; i < items; ++i) {
                if (i)
                    bytes += ',';
                bytes += quotedName + QByteArray::number(i) + '"';
            }
            return bytes + "]}";
        };
        // The name and a few items, so that a mix-up of two documents shows.
        const auto check = [](const Reader &reader, const QString &name, int items) {
            if (reader.string(u"name") != name)
                return false;
            const Array array = reader.array(u"items");
            if (array.size() != items)
                return false;
            // First, middle and last item: for 150000 items these are 0, 75000 and 149999. A
            // document of another name or length shows here or at the size check before.
            for (const int i : {0, items / 2, items - 1})
                if (array.at(i).toString() != name + QString::number(i))
                    return false;
            return true;
        };
        const QByteArray a = text(u"alpha"_qs, 150000);
        QVERIFY(a.size() > (1 << 20));
        const QByteArray b = text(u"beta"_qs, 200000);
        const QByteArray c = text(u"gamma"_qs, 120000);
        // Held in an optional so that reset can end it before the scope does; second stays alive
        // meanwhile.
        std::optional<Reader> first = parseObject(a);
        const Reader second = parseObject(b);
        QVERIFY(check(*first, u"alpha"_qs, 150000));
        QVERIFY(check(second, u"beta"_qs, 200000));
        first.reset(); // its document is kept for the next large text
        const Reader third = parseObject(c);
        QVERIFY(check(third, u"gamma"_qs, 120000));
        QVERIFY(check(second, u"beta"_qs, 200000));

        // A test macro that fails in a thread would leave only the lambda, so the threads count
        // failures and the main thread compares the sum.
        std::atomic<int> wrong {0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // t is captured by value because the loop changes it while the thread runs. The other
            // captures are references to locals, which last until the joins below.
            threads.emplace_back([&, t] {
                const QString name = u"thread"_qs + QString::number(t);
                const int items = 110000 + 10000 * t;
                const QByteArray own = text(name, items);
                for (int round = 0; round < 8; ++round)
                    if (!check(parseObject(own), name, items))
                        ++wrong;
            });
        }
        // Joining comes before the count is read, as later increments would be missed; a
        // std::thread destroyed while still joinable ends the program.
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(wrong.load(), 0);
    }

    void optionalsAreLeftOutWhenAbsent()
    {
        QJsonObject o;
        // An empty optional leaves the key out altogether; it is not written as null, which a
        // reader tells apart from an absent key.
        insertIfPresent(o, u"a", std::optional<QString>());
        insertIfPresent(o, u"b", std::optional<QString>(u"x"_qs));
        // 2^53 + 1 again: the number must pass through QJsonObject as an integer, since a double
        // would lose the last unit.
        insertIfPresent(o, u"c", std::optional<qint64>(Q_INT64_C(9007199254740993)));
        QCOMPARE(o.keys(), (QStringList {u"b"_qs, u"c"_qs}));
        QCOMPARE(Reader(o).int64(u"c"), Q_INT64_C(9007199254740993));
    }
};

QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"

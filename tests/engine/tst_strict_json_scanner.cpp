/*
 * Runs a strict JSON scanner over small hand-written texts and checks whether each passes and, if
 * not, which error text it gives. Most checks go through one helper that turns the scanner's
 * exception into an optional string, so that passing and failing can be compared as plain values.
 * Tables feed the row-driven tests, while loops build the texts for string bytes and nesting
 * depth. The collecting and grammar tests call the scanner directly, because they look at returned
 * values rather than errors. No state is shared between the tests.
 */
#include "engine/computeruse/RiskConfirmationErrors.h"
#include "engine/computeruse/StrictJSONScanner.h"

#include <QTest>

using namespace vantor;

Q_DECLARE_METATYPE(QSet<QString>)

namespace {

// JSON written with single quotes, to keep the tables readable.
QByteArray js(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

// The failure text of a scan, or nothing when it passes.
std::optional<QString> scanError(const QByteArray &bytes, bool integersOnly,
                                 const QSet<QString> &fractional = {})
{
    // Only the wire error type is caught; another exception would leave the helper and fail the
    // running test. An error of another kind comes back as "wrong case", which matches none of the
    // expected texts and so fails the comparison.
    try {
        StrictJSONScanner::scanDocument(bytes, integersOnly, fractional);
        return std::nullopt;
    } catch (const ComputerUseRiskConfirmationWireError &error) {
        if (error.kind() != ComputerUseRiskConfirmationWireError::Kind::InvalidJSON)
            return u"wrong case"_qs;
        return error.text();
    }
}

} // namespace

// Qt Test pairs a slot with its table by name: scan() runs once for each row of scan_data(), and
// likewise for fractionalPaths and grammars. Slots without a _data partner run once.
class TestStrictJSONScanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each of the twelve failure texts, exactly, and the near cases that pass.
    void scan_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("integersOnly");
        QTest::addColumn<QString>("error"); // empty: passes

        // The values must be streamed in the order the columns were added, with the same types. An
        // error given as {} is an empty string, which scan() reads as "must pass".
        const auto row = [](const char *name, const QByteArray &bytes, bool integers,
                            const QString &error) {
            QTest::newRow(name) << bytes << integers << error;
        };
        // Eleven texts are fixed and named here. The twelfth, for a duplicate member, ends with
        // the member's name and is written out in its rows.
        const QString missing = u"missing JSON value"_qs;
        const QString trailing = u"trailing JSON data"_qs;
        const QString memberString = u"object member must be a string"_qs;
        const QString colon = u"object member missing ':'"_qs;
        const QString objectSeparator = u"invalid object separator"_qs;
        const QString arraySeparator = u"invalid array separator"_qs;
        const QString unterminated = u"unterminated string"_qs;
        const QString control = u"unescaped control byte"_qs;
        const QString invalidString = u"invalid string"_qs;
        const QString primitive = u"invalid primitive"_qs;
        const QString nonInteger = u"invalid or non-integer primitive"_qs;

        row("empty text", "", false, missing);
        row("only white space", "  \n \n", false, missing);
        row("empty object", "{}", true, {});
        row("empty array", "[]", true, {});
        row("empty containers with white space", " { } ", true, {});
        row("array with white space inside", "\t[ \r\n ]\n", true, {});
        row("form feed after the value", "{}\x0c", false, trailing);
        row("two objects", "{}{}", false, trailing);
        row("trailing byte", js("{'a':1}x"), false, trailing);
        row("duplicate member", js("{'a':1,'a':2}"), false, u"duplicate object member: a"_qs);
        // The escape stands for the letter a, so names have to be compared after decoding, and the
        // error shows the decoded name.
        row("duplicate through an escape", js("{'a':1,'\\u0061':2}"), false,
            u"duplicate object member: a"_qs);
        // This text has two faults. The expected error fixes the order of the checks: the repeated
        // name is reported before the colon is looked for.
        row("duplicate before a missing colon", js("{'a':1,'a' 2}"), false,
            u"duplicate object member: a"_qs);
        // Names must be unique within one object only; the three uses of a belong to three
        // different objects.
        row("same name in nested objects", js("{'a':{'a':1},'b':{'a':2}}"), false, {});
        row("member without colon", js("{'a' 1}"), false, colon);
        // A closing brace where a value should start is an invalid primitive. "missing JSON value"
        // is kept for text that ends there, as in the row that stops after the colon.
        row("member value missing", js("{'a':}"), false, primitive);
        row("comma before closing brace", js("{'a':1,}"), false, memberString);
        row("object holding a comma", "{,}", false, memberString);
        row("lone opening brace", "{", false, memberString);
        row("number as member name", "{1:2}", false, memberString);
        row("members without comma", js("{'a':1 'b':2}"), false, objectSeparator);
        row("text ends after a member value", js("{'a':1"), false, objectSeparator);
        row("text ends after a colon", js("{'a':"), false, missing);
        row("comma before closing bracket", "[1,]", false, primitive);
        row("elements without comma", "[1 2]", false, arraySeparator);
        row("text ends after an element", "[1", false, arraySeparator);
        row("lone opening bracket", "[", false, missing);
        row("text ends after a comma", "[1,", false, missing);
        row("raw tab in a string", "[\"a\tb\"]", false, control);
        row("raw line feed in a string", "[\"a\nb\"]", false, control);
        row("escaped tab and line feed", "[\"a\\tb\\n\"]", false, {});
        // DEL is 0x7f, above the control range that must be escaped (below 0x20), so it may stand
        // raw in a string.
        row("raw DEL byte", "[\"a\x7f\"]", false, {});
        row("UTF-8 text", "[\"\xc3\xa9\xe2\x80\xa8\xf0\x9f\x98\x80\"]", false, {});
        row("escape the JSON does not define", "[\"a\\x41\"]", false, invalidString);
        row("invalid UTF-8", "[\"a\xff\"]", false, invalidString);
        row("overlong UTF-8", "[\"\xc0\xaf\"]", false, invalidString);
        row("truncated UTF-8", "[\"\xe2\x80\"]", false, invalidString);
        row("unpaired surrogate escape", "[\"\\udc00\"]", false, invalidString);
        row("surrogate pair escape", "[\"\\ud83d\\ude00\"]", false, {});
        row("escaped quote inside", "[\"a\\\"b\"]", false, {});
        row("ends after a backslash", "[\"a\\", false, unterminated);
        row("ends inside a string", "[\"abc", false, unterminated);
        row("literals", "[true,false,null]", true, {});
        // Something that reads like a word or number but fits no literal or number gets the
        // "non-integer" text even when integersOnly is false. The shorter "invalid primitive" is
        // expected where a bracket or brace stands in place of the value.
        row("misspelled literal", "[nul]", false, nonInteger);
        row("capitalised literal", "[True]", false, nonInteger);
        row("upper-case null", "[NULL]", false, nonInteger);
        row("nan", "[nan]", false, nonInteger);
        row("integers only: 1.0", "[1.0]", true, nonInteger);
        // The spelling decides, not the value: 1e2 equals 100 but is refused because it has an
        // exponent.
        row("integers only: 1e2", "[1e2]", true, nonInteger);
        row("integers only: 1E+2", "[1E+2]", true, nonInteger);
        row("integers only: -1.5", "[-1.5]", true, nonInteger);
        row("integers only: 0 and -0", "[0,-0]", true, {});
        row("integers only: 01", "[01]", true, nonInteger);
        // Thirty digits do not fit in 64 bits, so an integer must be accepted by its form without
        // being converted to a fixed-width type.
        row("huge integer", "[123456789012345678901234567890]", true, {});
        row("any number: .5", "[.5]", false, nonInteger);
        row("any number: 1.", "[1.]", false, nonInteger);
        row("any number: +1", "[+1]", false, nonInteger);
        row("any number: 1e-7 and 1E+2", "[1e-7,1E+2,-0.25]", false, {});
    }
    void scan()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, integersOnly);
        QFETCH(QString, error);
        // Comparing optionals keeps a pass apart from a failure whose text happens to be empty.
        QCOMPARE(scanError(bytes, integersOnly),
                 error.isEmpty() ? std::nullopt : std::optional<QString>(error));
    }

    // Value paths: member names and "[]" joined by "."; only an exact path
    // admits a fraction.
    void fractionalPaths_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("passes");
        QTest::newRow("at the path: 1.5") << js("{'t':{'q':{'x':1.5}}}") << true;
        QTest::newRow("at the path: -0.25") << js("{'t':{'q':{'x':-0.25}}}") << true;
        QTest::newRow("at the path: 1e-7") << js("{'t':{'q':{'x':1e-7}}}") << true;
        QTest::newRow("beside the path") << js("{'t':{'q':{'y':1.5}}}") << false;
        // The array itself sits at t.q.x, but its element is at t.q.x.[], which is not in the set,
        // so 1.5 is refused.
        QTest::newRow("array element at the path") << js("{'t':{'q':{'x':[1.5]}}}") << false;
        // The element 2.5 has the path items.[] and may be a fraction. The member k lies deeper,
        // at items.[].k, and passes because 1 is an integer.
        QTest::newRow("array step path") << js("{'items':[2.5,{'k':1}]}") << true;
        QTest::newRow("integer elsewhere") << js("{'t':{'q':{'x':1}},'n':[3]}") << true;
    }
    void fractionalPaths()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, passes);
        const QSet<QString> paths {u"t.q.x"_qs, u"items.[]"_qs};
        // Scanned with integersOnly on, so a fraction can pass only through the path set. The
        // comparison covers pass or fail, not the error text.
        QCOMPARE(!scanError(bytes, true, paths).has_value(), passes);
    }

    // Collected values are the exact texts, in the order the values end:
    // a nested one before the value that holds it.
    void collectsMemberValues()
    {
        // The fourth argument names the member whose values are collected, at whatever depth it
        // occurs.
        const auto collect = [](const QByteArray &bytes) {
            return StrictJSONScanner::scanDocument(bytes, false, {}, u"k"_qs);
        };
        QCOMPARE(collect(js("{'k':1,'o':{'k':[2]}}")), (QList<QByteArray> {"1", "[2]"}));
        // The inner true ends first and is listed first. The outer value follows as written, with
        // the spaces around 'x' and the colon intact.
        QCOMPARE(collect(js("{'k':{'k':true, 'x' : 2}}")),
                 (QList<QByteArray> {"true", js("{'k':true, 'x' : 2}")}));
        // White space around the value is dropped, but its quotes and escapes stay undecoded.
        QCOMPARE(collect(js("{'k' :  'a\\u0041\\n'  }")), QList<QByteArray> {js("'a\\u0041\\n'")});
        QCOMPARE(collect(js("[{'k':null},{'kk':1}]")), QList<QByteArray> {"null"});
        QVERIFY(collect(js("{'a':1}")).isEmpty());
        QVERIFY(StrictJSONScanner::scanDocument(js("{'k':1}"), false).isEmpty());
    }

    // Nesting is bounded, so a deep text fails instead of exhausting the stack.
    // Plain string bytes are skipped eight at a time: each kind of byte that
    // ends or breaks a run, at every position of strings around that width,
    // as a value and as a member name, is found as a byte-by-byte walk
    // finds it.
    void stringBytesAtEveryPosition()
    {
        struct Case
        {
            QByteArray bytes;
            QString error; // empty: passes
        };
        const QList<Case> cases {
                {"\x01", u"unescaped control byte"_qs},
                {"\x1f", u"unescaped control byte"_qs},
                {"\t", u"unescaped control byte"_qs},
                {"\x7f", {}},
                {" ", {}},
                {"!", {}},
                {"#", {}},
                {"[", {}},
                {"]", {}},
                {"\xc3\xa9", {}},
                {"\xe2\x84\xaa", {}},
                {"\xff", u"invalid string"_qs},
                {"\xc3", u"invalid string"_qs},
                {"\\n", {}},
                {"\\\"", {}},
                {"\\u00e9", {}},
                {"\\q", u"invalid string"_qs},
                {"\"", u"invalid array separator"_qs},
        };
        // Lengths up to 24 span three groups of eight, so each case falls at every offset within a
        // group and on both sides of its borders. That makes 300 length and position pairs for
        // each case.
        for (int length = 1; length <= 24; ++length) {
            for (int at = 0; at < length; ++at) {
                for (const Case &c : cases) {
                    // With length 3 and at 1 the text is a, the case's bytes, then b. Cases of
                    // several bytes make the string longer than length.
                    const QByteArray text =
                            QByteArray(at, 'a') + c.bytes + QByteArray(length - at - 1, 'b');
                    const QByteArray asValue = "[\"" + text + "\"]";
                    // A pass becomes an empty string here, to match the empty error in the table.
                    QCOMPARE(scanError(asValue, false).value_or(QString()), c.error);
                    // As a name the stray quote ends the name early instead.
                    const QByteArray asName = "{\"" + text + "\":1}";
                    const QString nameError =
                            c.bytes == "\"" ? u"object member missing ':'"_qs : c.error;
                    QCOMPARE(scanError(asName, false).value_or(QString()), nameError);
                }
            }
        }
        // A string that ends within the last eight bytes of the text.
        for (int length = 0; length < 12; ++length)
            QCOMPARE(scanError("[\"" + QByteArray(length, 'a'), false).value_or(QString()),
                     u"unterminated string"_qs);
    }

    void deepNestingFails()
    {
        // The depth error's wording is not pinned, only that there is one and that it is not
        // empty.
        const auto error = scanError(QByteArray(100000, '['), false);
        QVERIFY(error);
        QVERIFY(!error->isEmpty());
        QCOMPARE(scanError(QByteArray(100000, '{'), false).has_value(), true);
        // The limit is inclusive: exactly kMaxDepth nested arrays pass, and one more pair of
        // brackets around them fails.
        const QByteArray fine = QByteArray(StrictJSONScanner::kMaxDepth, '[')
                + QByteArray(StrictJSONScanner::kMaxDepth, ']');
        QCOMPARE(scanError(fine, true), std::nullopt);
        QVERIFY(scanError("[" + fine + "]", true));
    }

    void grammars_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<bool>("integer");
        QTest::addColumn<bool>("number");
        // A token that is an integer is also a number in these rows; 1.0, 1e3 and -1.5E-3 are
        // numbers only. The whole token has to match, so 0x10 fails although it starts with a
        // valid 0.
        QTest::newRow("0") << QByteArray("0") << true << true;
        QTest::newRow("-0") << QByteArray("-0") << true << true;
        QTest::newRow("1234567890123456789012")
                << QByteArray("1234567890123456789012") << true << true;
        QTest::newRow("empty") << QByteArray() << false << false;
        QTest::newRow("-") << QByteArray("-") << false << false;
        QTest::newRow("01") << QByteArray("01") << false << false;
        QTest::newRow("+1") << QByteArray("+1") << false << false;
        QTest::newRow("1.0") << QByteArray("1.0") << false << true;
        QTest::newRow("1e3") << QByteArray("1e3") << false << true;
        QTest::newRow("-1.5E-3") << QByteArray("-1.5E-3") << false << true;
        QTest::newRow(".5") << QByteArray(".5") << false << false;
        QTest::newRow("1.") << QByteArray("1.") << false << false;
        QTest::newRow("1e") << QByteArray("1e") << false << false;
        QTest::newRow("1e+") << QByteArray("1e+") << false << false;
        QTest::newRow("0x10") << QByteArray("0x10") << false << false;
    }
    void grammars()
    {
        QFETCH(QByteArray, token);
        QFETCH(bool, integer);
        QFETCH(bool, number);
        QCOMPARE(StrictJSONScanner::isJSONInteger(token), integer);
        QCOMPARE(StrictJSONScanner::isJSONNumber(token), number);
    }
};

// Supplies main() with a core application and no GUI. The .moc include after it is needed because
// the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestStrictJSONScanner)
#include "tst_strict_json_scanner.moc"

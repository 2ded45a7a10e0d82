/*
 * Table-driven checks of the functions that read, write, remove and normalise a top-level key in
 * config text, run on strings in memory. Qt Test calls each slot ending in _data first, then runs
 * the slot of the same name once per row, which fetches the columns by name. Results are compared
 * as whole strings, so line endings and final line feeds count. The upsert check also passes its
 * result to the reader, which ties the escaping done on writing to the unescaping done on reading.
 */
#include "cloud/credentials/CloudCredentialError.h"
#include "cloud/credentials/ConfigYaml.h"

#include <QTest>

using namespace vantor;
using namespace vantor::ConfigYaml;

class TestConfigYaml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("value");
        const auto none = std::optional<QString>();
        // Wraps the expected text in a filled optional. fromUtf16 without a length stops at the
        // first null, so an expected value cannot hold one.
        const auto some = [](const char16_t *text) {
            return std::optional(QString::fromUtf16(text));
        };
        QTest::newRow("plain") << u"api_key: abc\n"_qs << some(u"abc");
        QTest::newRow("no space after colon") << u"api_key:abc"_qs << some(u"abc");
        QTest::newRow("comment") << u"api_key: abc # c"_qs << some(u"abc");
        QTest::newRow("hash without space is kept") << u"api_key: a#b"_qs << some(u"a#b");
        // Trimming comes before the comment cut: "a  # c" loses " # c", and the first of the two
        // spaces stays, giving "a ".
        QTest::newRow("comment cut is not trimmed again") << u"api_key: a  # c"_qs << some(u"a ");
        QTest::newRow("single quotes keep backslashes") << u"api_key: 'a\\b'"_qs << some(u"a\\b");
        QTest::newRow("escaped double quote") << u"api_key: \"a\\\"b\""_qs << some(u"a\"b");
        QTest::newRow("escaped backslash") << u"api_key: \"a\\\\b\""_qs << some(u"a\\b");
        QTest::newRow("ends at first unescaped quote") << u"api_key: \"a\"b\""_qs << some(u"a");
        QTest::newRow("comment inside quotes stays") << u"api_key: \"a # b\""_qs << some(u"a # b");
        // U+3000 and U+00A0 are trimmed like spaces and tabs, but the next row shows that a
        // carriage return is not.
        QTest::newRow("tabs and wide spaces trimmed")
                << u"api_key:\t\u3000abc\u00a0\t"_qs << some(u"abc");
        QTest::newRow("carriage return stays") << u"api_key: abc\r\n"_qs << some(u"abc\r");
        // The last character is the carriage return, not a quote, so the text does not count as
        // quoted and keeps both quote marks.
        QTest::newRow("quote then carriage return is unquoted")
                << u"api_key: \"abc\"\r"_qs << some(u"\"abc\"\r");
        QTest::newRow("lone quote") << u"api_key: \""_qs << none;
        QTest::newRow("empty quotes") << u"api_key: \"\""_qs << none;
        // The search stops at the first matching line even when it holds no value, so "later" is
        // never returned.
        QTest::newRow("empty first line wins") << u"api_key:\napi_key: later\n"_qs << none;
        QTest::newRow("first of two") << u"api_key: one\napi_key: two"_qs << some(u"one");
        QTest::newRow("indented line ignored")
                << u"  api_key: nested\napi_key: top"_qs << some(u"top");
        QTest::newRow("only indented") << u"cloud:\n  api_key: nested"_qs << none;
        QTest::newRow("space before colon") << u"api_key : abc"_qs << none;
        QTest::newRow("comment line") << u"# api_key: abc"_qs << none;
        QTest::newRow("longer key") << u"api_key_old: abc"_qs << none;
        QTest::newRow("missing") << u"endpoint: x"_qs << none;
        QTest::newRow("empty text") << QString() << none;
    }

    void read()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, value);
        QCOMPARE(configYAMLValue(u"api_key"_qs, text), value);
    }

    void upsert_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty text")
                << QString() << u"https://x"_qs << u"endpoint: \"https://x\"\n"_qs;
        // The text also gains the final line feed that the input lacks.
        QTest::newRow("two lines: first keeps its place, second goes")
                << u"endpoint: a\nmodel: m\nendpoint: b\nlast: z"_qs << u"https://x"_qs
                << u"endpoint: \"https://x\"\nmodel: m\nlast: z\n"_qs;
        // The run of line feeds is cut to one before the key is added, so no gap is left between
        // the two lines.
        QTest::newRow("appended after trailing empty lines")
                << u"model: m\n\n\n\n"_qs << u"e"_qs << u"model: m\nendpoint: \"e\"\n"_qs;
        QTest::newRow("a line of spaces is kept")
                << u"model: m\n  \n"_qs << u"e"_qs << u"model: m\n  \nendpoint: \"e\"\n"_qs;
        // The indented key is no match, so a new line is appended, and it ends in a plain line
        // feed even among lines with carriage returns.
        QTest::newRow("others untouched, carriage returns too")
                << u"a: 1\r\n  endpoint: nested\r\n"_qs << u"e"_qs
                << u"a: 1\r\n  endpoint: nested\r\nendpoint: \"e\"\n"_qs;
        QTest::newRow("escapes") << QString() << u"a\\b\"c"_qs << u"endpoint: \"a\\\\b\\\"c\"\n"_qs;
    }

    // Rows need a non-empty value, because empty quotes read back as no value and the last
    // comparison would fail.
    void upsert()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        const QString result = upsertConfigYAMLValue(text, u"endpoint"_qs, value);
        QCOMPARE(result, expected);
        // What is written reads back as it was given.
        QCOMPARE(configYAMLValue(u"endpoint"_qs, result), std::optional(value));
    }

    void controlCharactersAreRefused_data()
    {
        QTest::addColumn<QString>("value");
        // Written as it stands, this value would end its line and start a second top-level key,
        // "model".
        QTest::newRow("line feed") << u"key\nmodel: evil"_qs;
        QTest::newRow("carriage return") << u"key\r"_qs;
        QTest::newRow("nul") << QString(QChar(0)) + u"k"_qs;
        QTest::newRow("tab") << u"a\tb"_qs;
        QTest::newRow("unit separator") << QString(QChar(0x1f));
        QTest::newRow("delete") << QString(QChar(0x7f));
    }

    void controlCharactersAreRefused()
    {
        QFETCH(QString, value);
        QVERIFY(!isWritableValue(value));
        try {
            upsertConfigYAMLValue(u"model: m\n"_qs, u"api_key"_qs, value);
            // QFAIL records the failure and returns from the slot, so the catch below handles just
            // what the upsert throws.
            QFAIL("a control character was written");
        } catch (const CloudCredentialError &error) {
            QCOMPARE(error.reason(), CloudCredentialError::Reason::invalidValue);
        }
        // U+0080 is accepted, so the refusal of the delete character at 0x7f does not extend to
        // the code point after it.
        QVERIFY(isWritableValue(u"ok ü \u0080 ✓"_qs));
    }

    void remove_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // QCOMPARE treats a null and an empty QString as equal, so this row checks the length
        // alone.
        QTest::newRow("only line gives zero length") << u"api_key: \"k\"\n"_qs << QString();
        QTest::newRow("every top-level line goes")
                << u"api_key: a\nendpoint: e\napi_key: b\n  api_key: nested\n"_qs
                << u"endpoint: e\n  api_key: nested\n"_qs;
        QTest::newRow("trailing line feeds collapse")
                << u"endpoint: e\n\n\n"_qs << u"endpoint: e\n"_qs;
        // The text is normalised even when the key does not occur in it.
        QTest::newRow("no final line feed gains one") << u"endpoint: e"_qs << u"endpoint: e\n"_qs;
        QTest::newRow("empty") << QString() << QString();
    }

    void remove()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(removingConfigYAMLKey(text, u"api_key"_qs), expected);
    }

    void normalForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("line feeds only") << u"\n\n"_qs << QString();
        QTest::newRow("one added") << u"a"_qs << u"a\n"_qs;
        QTest::newRow("run collapsed") << u"a\n\n"_qs << u"a\n"_qs;
        // The second line holds a carriage return and so is not empty, which leaves no run of line
        // feeds to collapse.
        QTest::newRow("carriage return kept") << u"a\r\n\r\n"_qs << u"a\r\n\r\n"_qs;
    }

    void normalForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(normalizedConfigYAMLText(text), expected);
    }
};

QTEST_APPLESS_MAIN(TestConfigYaml)
#include "tst_config_yaml.moc"

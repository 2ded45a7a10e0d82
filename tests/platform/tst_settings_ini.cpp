/*
 * Checks serializeSettingsIni and parseSettingsIni with QSettings' own INI reader and writer as
 * the reference. Helpers pass values through real files in a temporary folder, so text from either
 * side can be read by the other. The crossing tests compare what the two readers make of both
 * writers' text. Where QSettings is no reference, for values it would lose and for damaged files,
 * the expected result is spelled out by hand.
 */
#include "platform/SettingsIni.h"

#include <QDateTime>
#include <QFile>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace vantor::platform;

namespace {

// QSettings shares what it parsed between objects on one path for the
// whole process, so every file here gets a name of its own.
QString freshPath(const QTemporaryDir &dir)
{
    // Static, so the count goes on across tests and folders: the first call gives settings-1.ini,
    // the next settings-2.ini, and no name comes back within a run.
    static int counter = 0;
    return dir.filePath(QStringLiteral("settings-%1.ini").arg(++counter));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    // QVERIFY and QCOMPARE return from this helper only. The test is marked as failed, but the
    // caller goes on with whatever the file then holds.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// What QSettings' own INI writer puts in a file for these values.
QByteArray writtenByQSettings(const QTemporaryDir &dir, const QMap<QString, QVariant> &values)
{
    const QString path = freshPath(dir);
    {
        // The inner block matters: QSettings writes its changes out when it is destroyed, so the
        // object must be gone before the file is read back.
        QSettings settings(path, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            settings.setValue(it.key(), it.value());
    }
    return readAll(path);
}

// What QSettings' own INI reader makes of a file.
QMap<QString, QVariant> readByQSettings(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = freshPath(dir);
    writeAll(path, bytes);
    QSettings settings(path, QSettings::IniFormat);
    QMap<QString, QVariant> values;
    // allKeys gives full names with their section, such as "window/state", the same form of key
    // that parseSettingsIni returns.
    for (const QString &key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

QString withNul()
{
    // The literal is split so that the compiler does not read "\01" as one octal escape. The
    // length is given because the text would otherwise end at the NUL; the four characters are a,
    // NUL, 1 and b.
    return QString::fromLatin1("a\0"
                               "1b",
                               4);
}

} // namespace

// Each function ending in _data fills the table for the test of the same name, which Qt Test then
// runs once per row.
class TestSettingsIni : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every kind of value a setting may hold, in both directions: a file we
    // write reads back through QSettings as QSettings' own file does, and we
    // read QSettings' file as QSettings does.
    void valuesCrossBothWays_data()
    {
        QTest::addColumn<QVariant>("value");
        // The parameter type turns each argument into a QVariant. Streaming a plain bool or int
        // into the row would not match the column's type.
        const auto row = [](const char *name, const QVariant &value) {
            QTest::newRow(name) << value;
        };
        row("text", u"hello"_qs);
        row("empty text", QString(u""_qs));
        row("outer blanks", u"  a b  "_qs);
        row("comma", u"a,b"_qs);
        row("semicolon", u"a;b"_qs);
        row("equals", u"a=b"_qs);
        row("quotes", u"say \"hi\""_qs);
        // Holds "\x", which would start a hex escape if written raw, and ends in a backslash,
        // which would escape whatever follows it.
        row("backslashes", u"C:\\path\\x\\"_qs);
        row("line breaks and tabs", u"line1\nline2\r\n\tend"_qs);
        // A hex escape takes in all hex digits after it. Written plainly, U+0001 and "abc" would
        // give \x1abc and read back as the single character U+1ABC, so the digits that follow need
        // escaping too.
        row("control characters then hex digits",
            QString(QString(QChar(1)) + u"abc" + QChar(0x1f) + u"9"));
        row("NUL", withNul());
        // A leading @ marks typed values such as @Rect(...), so text that starts with one has to
        // be written with the sign doubled.
        row("at sign", u"@home"_qs);
        row("two at signs", u"@@x"_qs);
        row("unicode", u"日本語 ✓ 😀 é"_qs);
        row("bool", true);
        row("int", 42);
        row("negative int", -7);
        // This is 2^53 + 1, the first whole number a double cannot hold: a detour through double
        // would end in 2 instead of 3.
        row("64-bit", qint64(9007199254740993));
        row("unsigned", 4000000000u);
        row("double", 0.1);
        row("text list", QStringList {u"a"_qs, u"b c"_qs, u" d "_qs});
        // INI text does not tell a list of one from plain text, so this comes back as a string
        // from QSettings as well.
        row("one-item list", QStringList {u"only"_qs});
        row("empty list", QStringList());
        row("list of odd items", QStringList {u"a,b"_qs, u"@c"_qs, QString(), u"\"q\""_qs});
        row("mixed list", QVariantList {1, u"x"_qs, true});
        row("list with an invalid item", QVariantList {QVariant(), u"y"_qs});
        // Split after \x80 because "abc" would otherwise count as more hex digits of that escape.
        // The length, 3 + 3 + 1 = 7, keeps the leading NUL from ending the array.
        row("bytes",
            QByteArray("\x00\xff\x80"
                       "abc\n",
                       7));
        row("date-time", QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15, 16), QTimeZone::utc()));
        row("rectangle", QRect(1, -2, 30, 40));
        row("size", QSize(640, 480));
        row("point", QPoint(-5, 6));
        row("map", QVariantMap {{u"a"_qs, 1}, {u"b"_qs, u"x"_qs}});
        row("invalid", QVariant());
    }

    void valuesCrossBothWays()
    {
        QFETCH(QVariant, value);
        QTemporaryDir dir;
        const QMap<QString, QVariant> values {{u"key"_qs, value}};
        const QByteArray theirs = writtenByQSettings(dir, values);
        // The reference is what QSettings reads back, not the value put in, because INI text drops
        // some types: 42 returns as the text "42".
        const QMap<QString, QVariant> expected = readByQSettings(dir, theirs);

        const QByteArray ours = serializeSettingsIni(values);
        QCOMPARE(readByQSettings(dir, ours), expected);
        const ParsedSettings parsed = parseSettingsIni(theirs);
        QCOMPARE(parsed.values, expected);
        QCOMPARE(parsed.skippedLines, 0);
        // Closes the circle: our text read by our own reader must agree too, even where it differs
        // from what QSettings writes.
        QCOMPARE(parseSettingsIni(ours).values, expected);
    }

    // For ordinary keys and values the text is QSettings' own, byte for byte.
    void writesTheSameTextAsQSettings()
    {
        QTemporaryDir dir;
        // Covers keys without a section, two keys sharing the section "window", and a key that
        // already holds a percent sign, which must itself be escaped to survive.
        const QMap<QString, QVariant> values {
                {u"projects.iconByID"_qs, u"folder"_qs},
                {u"lastUser%2Fsomeone@example.com"_qs, u"yes"_qs},
                {u"日本語.キー"_qs, u"値"_qs},
                {u"with space"_qs, 3},
                {u"window/geometry"_qs, QRect(0, 0, 800, 600)},
                {u"window/state"_qs, QByteArray("\x01\x02", 2)},
                {u"recent"_qs, QStringList {u"a"_qs, u"b"_qs}},
        };
        QCOMPARE(serializeSettingsIni(values), writtenByQSettings(dir, values));
    }

    // Keys come back exactly, whatever characters they hold.
    void keysCrossBothWays()
    {
        QTemporaryDir dir;
        QMap<QString, QVariant> values;
        // Most of these characters mean something in INI text, such as the equals sign that ends a
        // key. "General" is also the name of the section that holds keys without one.
        const QStringList keys {u"a=b"_qs,     u"semi;colon"_qs, u"[bracket]"_qs, u"%25 percent"_qs,
                                u"ü and 😀"_qs, u"General"_qs,    u"tab\there"_qs, u"\"quoted\""_qs};
        // The values are text because text keeps its type, so the results can be compared with the
        // input map itself.
        for (const QString &key : keys)
            values.insert(key, QString(key + u"-value"));
        QCOMPARE(readByQSettings(dir, serializeSettingsIni(values)), values);
        QCOMPARE(parseSettingsIni(writtenByQSettings(dir, values)).values, values);
        QCOMPARE(parseSettingsIni(serializeSettingsIni(values)).values, values);
    }

    // Our own writer keeps what QSettings' would garble: a lone half of a
    // surrogate pair, and a section named "general" in any letter case.
    void keepsWhatQSettingsWouldLose()
    {
        const QMap<QString, QVariant> values {
                {u"lone"_qs, QString(QString(QChar(0xD800)) + u"x")},
                {u"general/inner"_qs, 1},
                {u"GENERAL/other"_qs, 2},
        };
        const QMap<QString, QVariant> read = parseSettingsIni(serializeSettingsIni(values)).values;
        QCOMPARE(read.value(u"lone"_qs), values.value(u"lone"_qs));
        QCOMPARE(read.value(u"general/inner"_qs), QVariant(u"1"_qs));
        QCOMPARE(read.value(u"GENERAL/other"_qs), QVariant(u"2"_qs));
    }

    // Hand-edited or damaged files: what can be read is read, the rest is
    // counted and skipped, and nothing hangs or crashes.
    void readsDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QVariantMap>("expected");
        QTest::addColumn<qsizetype>("skipped");
        // The typed parameters let rows pass {} and plain 0 or 1, yet stream exactly the
        // QVariantMap and qsizetype the columns were declared with.
        const auto row = [](const char *name, const QByteArray &text, const QVariantMap &expected,
                            qsizetype skipped) {
            QTest::newRow(name) << text << expected << skipped;
        };
        row("empty", "", {}, 0);
        row("byte order mark", "\xef\xbb\xbf[General]\na=1\n", {{u"a"_qs, u"1"_qs}}, 0);
        row("comments", "; first\n[General]\na=1 ; trailing\n;b=2\n", {{u"a"_qs, u"1"_qs}}, 0);
        row("windows line ends", "[General]\r\na=1\r\nb=2\r\n",
            {{u"a"_qs, u"1"_qs}, {u"b"_qs, u"2"_qs}}, 0);
        row("no section", "a=1\n", {{u"a"_qs, u"1"_qs}}, 0);
        row("line without equals", "[General]\ngarbage\na=1\n", {{u"a"_qs, u"1"_qs}}, 1);
        row("unclosed section", "[General\na=1\n", {{u"a"_qs, u"1"_qs}}, 1);
        // A backslash at the end of a line joins the next one to it, and that line's leading blank
        // stays: "one" and " two" give "one two".
        row("continued line", "[General]\na=one\\\n two\n", {{u"a"_qs, u"one two"_qs}}, 0);
        // The open quote runs to the end of the text and takes b=2 with it, so there is no key b
        // and nothing counts as skipped.
        row("unterminated quote", "[General]\na=\"open\nb=2\n", {{u"a"_qs, u"open\nb=2\n"_qs}}, 0);
        row("dangling escapes", "[General]\na=x\\\n", {{u"a"_qs, u"x"_qs}}, 0);
        // The unknown \q vanishes, and \x without a hex digit adds nothing, which leaves only the
        // z.
        row("unknown escape and empty hex", "[General]\na=\\q\\xz\n", {{u"a"_qs, u"z"_qs}}, 0);
        row("bad percent escapes", "[General]\n%zz%U12=1\n", {{u"%zz%U12"_qs, u"1"_qs}}, 0);
        // The key is kept with an invalid value, and the line does not count as skipped.
        row("truncated variant", "[General]\na=@Variant(\\0\\0)\n", {{u"a"_qs, QVariant()}}, 0);
        row("malformed rectangle", "[General]\na=@Rect(1 2)\n", {{u"a"_qs, u"@Rect(1 2)"_qs}}, 0);
        // The length of 6 is needed because the text starts with a NUL. The expected strings go
        // through fromUtf8 so that they hold the same replacement characters for the invalid
        // bytes.
        row("binary noise", QByteArray("\x00\x01\xff=\xfe\n", 6),
            {{QString::fromUtf8(QByteArray("\x00\x01\xff", 3)),
              QString::fromUtf8(QByteArray("\xfe", 1))}},
            0);
    }

    void readsDamagedFiles()
    {
        QFETCH(QByteArray, text);
        QFETCH(QVariantMap, expected);
        QFETCH(qsizetype, skipped);
        const ParsedSettings parsed = parseSettingsIni(text);
        QCOMPARE(parsed.values, expected);
        QCOMPARE(parsed.skippedLines, skipped);
    }
};

QTEST_GUILESS_MAIN(TestSettingsIni)

#include "tst_settings_ini.moc"

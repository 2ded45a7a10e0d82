// What names and one-line fields keep of typed or pasted text, and what a
// multi-line field keeps: the control characters, C0, DEL and C1, go, an
// escape sequence with its ESC; line breaks and tabs stay in a multi-line
// text and become one space in a one-line text; everything else stays.
#include "core/Text.h"

#include <QTest>

using namespace vantor;

// Runs the text-cleaning and format-filling helpers against tables of input and expected output.
// Qt Test calls each slot ending in _data first, then runs the slot of the same name once per row,
// where QFETCH reads the columns back by name and type. A row must therefore stream its values in
// the order and with the types of the addColumn calls. The slots without a table build their input
// themselves, and no state passes from one slot to another.
class TestText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("oneLine");
        QTest::addColumn<QString>("multiLine");
        QTest::newRow("plain") << u"Writer"_qs << u"Writer"_qs << u"Writer"_qs;
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("bell and escape")
                << u"Ctrl\u0007Bell\u001bEsc"_qs << u"CtrlBellEsc"_qs << u"CtrlBellEsc"_qs;
        QTest::newRow("pasted tab") << u"Bell\tTab"_qs << u"Bell Tab"_qs << u"Bell\tTab"_qs;
        // CR LF counts as one break, so the one-line text gets a single space there, while the
        // multi-line text keeps both characters unconverted.
        QTest::newRow("line breaks")
                << u"one\ntwo\r\nthree"_qs << u"one two three"_qs << u"one\ntwo\r\nthree"_qs;
        // A run of breaks gives one space, and a break at the end still gives one: nothing is
        // trimmed.
        QTest::newRow("pasted lines") << u"Red\n\nSecond line\n"_qs << u"Red Second line "_qs
                                      << u"Red\n\nSecond line\n"_qs;
        // The BEL between CR and LF does not split the run, so one space results, not two. In the
        // multi-line text the tab stays, but U+000B and U+000C go.
        QTest::newRow("breaks around a dropped control")
                << u"a\r\u0007\nb\t\u000b\u000cc"_qs << u"a b c"_qs << u"a\r\nb\tc"_qs;
        QTest::newRow("nul first and last")
                << QString(QChar(0)) + u"a"_qs + QChar(0x1f) << u"a"_qs << u"a"_qs;
        QTest::newRow("delete") << u"a\u007fb"_qs << u"ab"_qs << u"ab"_qs;
        // U+0085 is a line break only for the one-line text, which puts a space there; the
        // multi-line text drops it.
        QTest::newRow("c1 next line and csi")
                << u"a\u0085b\u009b1m\u0080"_qs << u"a b1m"_qs << u"ab1m"_qs;
        QTest::newRow("only controls") << u"\u0007\u001b\t"_qs << u" "_qs << u"\t"_qs;
        // An escape sequence goes whole.
        QTest::newRow("colour") << u"\u001b[31mRed\u001b[0m"_qs << u"Red"_qs << u"Red"_qs;
        // The space before q belongs to the sequence, which runs on to its final letter; stopping
        // at the space would leave "qBold".
        QTest::newRow("colour with parameters and intermediates")
                << u"\u001b[1;38;5;196 qBold"_qs << u"Bold"_qs << u"Bold"_qs;
        QTest::newRow("cut short at the end") << u"Name\u001b[3"_qs << u"Name"_qs << u"Name"_qs;
        // U+00E9 cannot end a sequence, so the removal stops in front of it and the name keeps its
        // first letter.
        QTest::newRow("cut short before a letter outside ASCII")
                << u"\u001b[31\u00e9t\u00e9"_qs << u"\u00e9t\u00e9"_qs << u"\u00e9t\u00e9"_qs;
        QTest::newRow("character set") << u"\u001b(BPlain"_qs << u"Plain"_qs << u"Plain"_qs;
        // The text between the opening and the BEL goes too, since it belongs to the sequence.
        QTest::newRow("title string ended by BEL")
                << u"\u001b]0;terminal title\u0007Writer"_qs << u"Writer"_qs << u"Writer"_qs;
        QTest::newRow("hyperlink ended by ST")
                << u"\u001b]8;;https://x.example\u001b\\Link\u001b]8;;\u001b\\"_qs << u"Link"_qs
                << u"Link"_qs;
        // Without a terminator only ESC and the bracket go; dropping the rest as string content
        // would lose everything typed after them.
        QTest::newRow("string never ended keeps its text")
                << u"\u001b]0;Writer"_qs << u"0;Writer"_qs << u"0;Writer"_qs;
        QTest::newRow("C1 controls go alone")
                << u"\u009b31mRed\u009d"_qs << u"31mRed"_qs << u"31mRed"_qs;
        // ESC before a letter or a digit goes alone: the letter is the name's.
        QTest::newRow("escape before a letter") << u"\u001bEsc"_qs << u"Esc"_qs << u"Esc"_qs;
        // Not control characters: kept.
        QTest::newRow("latin-1 after c1")
                << u"caf\u00e9 \u00a0\u00a9"_qs << u"caf\u00e9 \u00a0\u00a9"_qs
                << u"caf\u00e9 \u00a0\u00a9"_qs;
        QTest::newRow("line separator and joiner")
                << u"a\u2028b\u200dc"_qs << u"a\u2028b\u200dc"_qs << u"a\u2028b\u200dc"_qs;
        QTest::newRow("emoji with modifier")
                << u"\U0001F469\U0001F3FD\u0007"_qs << u"\U0001F469\U0001F3FD"_qs
                << u"\U0001F469\U0001F3FD"_qs;
        // Only runs of breaks and tabs shrink to one space; typed spaces keep their number, also
        // at both ends.
        QTest::newRow("blanks kept") << u"  a  b "_qs << u"  a  b "_qs << u"  a  b "_qs;
    }
    void controlCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, oneLine);
        QFETCH(QString, multiLine);
        // QCOMPARE leaves the slot on failure, so a wrong one-line result hides the checks below
        // for that row.
        QCOMPARE(text::oneLineText(typed), oneLine);
        QCOMPARE(text::multiLineText(typed), multiLine);
        // Applying it again changes nothing.
        QCOMPARE(text::oneLineText(oneLine), oneLine);
        QCOMPARE(text::multiLineText(multiLine), multiLine);
    }

    // The fields' filter's cursor stays where it was among what is kept,
    // after what took the place of a run it was inside.
    void cursorFollowsTheText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("moved");
        QTest::newRow("clean text stays") << u"Writer"_qs << 3 << u"Writer"_qs << 3;
        QTest::newRow("after a pasted tab") << u"Bell\tTab"_qs << 8 << u"Bell Tab"_qs << 8;
        QTest::newRow("after CR LF") << u"a\r\nb"_qs << 3 << u"a b"_qs << 2;
        QTest::newRow("inside CR LF") << u"a\r\nb"_qs << 2 << u"a b"_qs << 2;
        // The colour sequence fills positions 1 to 5, so a cursor at 6, just before y, moves back
        // by five to 1.
        QTest::newRow("after a colour") << u"x\u001b[31my"_qs << 6 << u"xy"_qs << 1;
        QTest::newRow("inside a colour") << u"x\u001b[31my"_qs << 3 << u"xy"_qs << 1;
        QTest::newRow("before a colour") << u"x\u001b[31my"_qs << 1 << u"xy"_qs << 1;
        QTest::newRow("at the end") << u"x\u0007"_qs << 2 << u"x"_qs << 1;
    }
    void cursorFollowsTheText()
    {
        QFETCH(QString, input);
        QFETCH(int, cursor);
        QFETCH(QString, kept);
        QFETCH(int, moved);
        // The cursor goes in as a position in the input and is overwritten with the position in
        // the returned text.
        qsizetype place = cursor;
        QCOMPARE(text::oneLineText(input, &place), kept);
        QCOMPARE(place, qsizetype(moved));
    }

    void everyControlCharacterAndNoOther()
    {
        for (char16_t u = 0; u < 0x100; ++u) {
            const bool control = u < 0x20 || (u >= 0x7f && u < 0xa0);
            QCOMPARE(text::isControlCharacter(QChar(u)), control);
            // These are all control characters as well, U+000B and U+000C included, so the
            // expected value below must test this case first; otherwise a tab would be expected to
            // vanish.
            const bool lineBreakOrTab = u == u'\t' || (u >= 0x0a && u <= 0x0d) || u == 0x85;
            QCOMPARE(text::oneLineText(QString(QChar(u))),
                     lineBreakOrTab    ? u" "_qs
                             : control ? QString()
                                       : QString(QChar(u)));
        }
    }

    void cleanTextIsNotCopied()
    {
        const QString name = QString::fromUtf8("Research helper");
        // Equal data pointers show that the result shares the input's buffer; comparing the
        // strings themselves would also pass for a copy.
        QCOMPARE(text::oneLineText(name).constData(), name.constData());
        QCOMPARE(text::multiLineText(name).constData(), name.constData());
    }

    // A value put into a format keeps the format's space only where a
    // Chinese or Japanese text does not meet another across it.
    void argJoined_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const QString &format, const QString &value,
                            const QString &expected) {
            QTest::newRow(name) << format << value << expected;
        };
        // Only the space from the format is dropped, where the value's last character meets the
        // Japanese text; the spaces inside the value stay.
        row("japanese label before japanese", u"%1 で通話を開始"_qs, u"左 Alt をダブルタップ"_qs,
            u"左 Alt をダブルタップで通話を開始"_qs);
        row("chinese label before chinese", u"%1 开始通话"_qs, u"双击左 Alt 键"_qs,
            u"双击左 Alt 键开始通话"_qs);
        row("shortcut before japanese", u"%1 で通話を開始"_qs, u"Ctrl+Shift+K"_qs,
            u"Ctrl+Shift+K で通話を開始"_qs);
        row("chinese after chinese", u"按 %1 恢复"_qs, u"双击左 Alt 键"_qs,
            u"按双击左 Alt 键恢复"_qs);
        row("chinese around a shortcut", u"按 %1 恢复"_qs, u"Ctrl+K"_qs, u"按 Ctrl+K 恢复"_qs);
        row("english", u"%1 to start a call"_qs, u"Double-tap left Alt"_qs,
            u"Double-tap left Alt to start a call"_qs);
        // Each side is decided alone: the middle dot is not Chinese or Japanese text, so the space
        // after it stays, while the one after the value goes.
        row("japanese middle dot", u"マイクオフ · %1 で再開"_qs, u"左 Alt をダブルタップ"_qs,
            u"マイクオフ · 左 Alt をダブルタップで再開"_qs);
        // With nothing put in, no two texts meet across the space, so it stays at the start.
        row("empty value", u"%1 で通話を開始"_qs, QString(), u" で通話を開始"_qs);
        // %10 must not be read as %1 followed by a zero. The expected text comes from
        // QString::arg, which takes %10 as one placeholder and keeps the space, even between two
        // such characters.
        row("a later placeholder number", u"%10 で"_qs, u"左"_qs, u"%10 で"_qs.arg(u"左"_qs));
    }
    void argJoined()
    {
        QFETCH(QString, format);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(text::argJoined(format, value), expected);
    }
};

// The tests need no window system, so this main creates only a QCoreApplication. The moc include
// after it is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"

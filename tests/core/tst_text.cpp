// What names and one-line fields keep of typed or pasted text, and what a
// multi-line field keeps: the control characters, C0, DEL and C1, go; line
// breaks and tabs stay only in a multi-line text; everything else stays.
#include "core/Text.h"

#include <QTest>

using namespace vantor;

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
        QTest::newRow("pasted tab") << u"Esc\tTab"_qs << u"EscTab"_qs << u"Esc\tTab"_qs;
        QTest::newRow("line breaks")
                << u"one\ntwo\r\nthree"_qs << u"onetwothree"_qs << u"one\ntwo\r\nthree"_qs;
        QTest::newRow("nul first and last")
                << QString(QChar(0)) + u"a"_qs + QChar(0x1f) << u"a"_qs << u"a"_qs;
        QTest::newRow("delete") << u"a\u007fb"_qs << u"ab"_qs << u"ab"_qs;
        QTest::newRow("c1 next line and csi")
                << u"a\u0085b\u009b1m\u0080"_qs << u"ab1m"_qs << u"ab1m"_qs;
        QTest::newRow("only controls") << u"\u0007\u001b\t"_qs << QString() << u"\t"_qs;
        // Not control characters: kept.
        QTest::newRow("latin-1 after c1")
                << u"caf\u00e9 \u00a0\u00a9"_qs << u"caf\u00e9 \u00a0\u00a9"_qs
                << u"caf\u00e9 \u00a0\u00a9"_qs;
        QTest::newRow("line separator and joiner")
                << u"a\u2028b\u200dc"_qs << u"a\u2028b\u200dc"_qs << u"a\u2028b\u200dc"_qs;
        QTest::newRow("emoji with modifier")
                << u"\U0001F469\U0001F3FD\u0007"_qs << u"\U0001F469\U0001F3FD"_qs
                << u"\U0001F469\U0001F3FD"_qs;
        QTest::newRow("blanks kept") << u"  a  b "_qs << u"  a  b "_qs << u"  a  b "_qs;
    }
    void controlCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, oneLine);
        QFETCH(QString, multiLine);
        QCOMPARE(text::oneLineText(typed), oneLine);
        QCOMPARE(text::multiLineText(typed), multiLine);
        // Applying it again changes nothing.
        QCOMPARE(text::oneLineText(oneLine), oneLine);
        QCOMPARE(text::multiLineText(multiLine), multiLine);
    }

    void everyControlCharacterAndNoOther()
    {
        for (char16_t u = 0; u < 0x100; ++u) {
            const bool control = u < 0x20 || (u >= 0x7f && u < 0xa0);
            QCOMPARE(text::isControlCharacter(QChar(u)), control);
            QCOMPARE(text::oneLineText(QString(QChar(u))).isEmpty(), control);
        }
    }

    void cleanTextIsNotCopied()
    {
        const QString name = QString::fromUtf8("Research helper");
        QCOMPARE(text::oneLineText(name).constData(), name.constData());
        QCOMPARE(text::multiLineText(name).constData(), name.constData());
    }
};

QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"

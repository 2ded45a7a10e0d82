// Markdown reduced to the island's one plain line, and the live timer's text.

#include "island/text/IslandPlainText.h"

#include <QTest>

using namespace vantor::island;

// Each slot whose name ends in _data fills the table for the slot without that ending, which Qt
// Test then runs once per row.
class TestIslandPlainText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        // Doubled marks go and the words between them stay; the next row pins that single marks
        // are ordinary text.
        QTest::newRow("double marks") << u"**bold** and __x__ ~~gone~~"_qs << u"bold and x gone"_qs;
        QTest::newRow("single marks stay") << u"snake_case *a* ~b~"_qs << u"snake_case *a* ~b~"_qs;
        // A doubled underscore counts as a mark even when it belongs to a name, so __init__ loses
        // all four.
        QTest::newRow("dunder name") << u"__init__ runs"_qs << u"init runs"_qs;
        QTest::newRow("inline code") << u"run `ls -la` now"_qs << u"run ls -la now"_qs;
        // Backticks do not shield their content: they go, and the bold and the link inside are
        // reduced as well.
        QTest::newRow("markup inside code") << u"`**x** [a](b)`"_qs << u"x a"_qs;
        QTest::newRow("link") << u"see [the docs](https://x.test/a) here"_qs
                              << u"see the docs here"_qs;
        // A link is reduced only when it has both a text and a target; with either empty, the
        // source stays as typed.
        QTest::newRow("empty link text") << u"[](https://x.test)"_qs << u"[](https://x.test)"_qs;
        QTest::newRow("empty link target") << u"[a]()"_qs << u"[a]()"_qs;
        // The image leaves nothing behind, and the spaces on both sides of it become one.
        QTest::newRow("image") << u"a ![logo](x.png) b"_qs << u"a b"_qs;
        QTest::newRow("image in a link") << u"[![i](x.png) site](https://x.test)"_qs << u"site"_qs;
        QTest::newRow("fence across lines")
                << u"before\n```\ncode\nmore\n```\nafter"_qs << u"before after"_qs;
        // Without a closing fence two of the three backticks go and one stays.
        QTest::newRow("open fence") << u"```code"_qs << u"`code"_qs;
        QTest::newRow("heading") << u"## Title\nbody"_qs << u"Title body"_qs;
        QTest::newRow("hash tag") << u"#tag"_qs << u"tag"_qs;
        // Four leading spaces keep the hash from being read as a heading; only the spaces are
        // trimmed.
        QTest::newRow("indented four") << u"    # kept"_qs << u"# kept"_qs;
        QTest::newRow("quote") << u"> quoted\n>more"_qs << u"quoted more"_qs;
        QTest::newRow("bullets") << u"- one\n* two\n+ three"_qs << u"one two three"_qs;
        QTest::newRow("numbered") << u"1. first"_qs << u"1. first"_qs;
        QTest::newRow("rule") << u"---"_qs << u"---"_qs;
        // U+2003 is an em space, so Unicode spaces fold like tabs and line ends.
        QTest::newRow("white space") << u"  a\t\tb \r\n c\u2003d  "_qs << u"a b c d"_qs;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("only marks") << u"** __ ~~\n> \n# "_qs << QString();
    }
    void plainText()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QCOMPARE(islandPlainText(text, 140), plain);
    }

    // The cut counts user-perceived characters: an emoji family or an
    // accented letter made of two code points is one.
    void cut()
    {
        const QString exact(140, u'a');
        QCOMPARE(islandPlainText(exact, 140), exact);
        QCOMPARE(islandPlainText(exact + u'b', 140), exact + QChar(0x2026));
        // The family is five code points in eight UTF-16 units and the accented letter two units,
        // so 70 rounds give 140 characters in 700 units.
        const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs;
        const QString accented = u"e\u0301"_qs;
        QString graphemes;
        for (int i = 0; i < 70; ++i)
            graphemes += family + accented;
        QCOMPARE(islandPlainText(graphemes, 140), graphemes);
        QCOMPARE(islandPlainText(graphemes + u'x', 140), graphemes + QChar(0x2026));
        QCOMPARE(islandPlainText(u"abc"_qs, 2), u"ab\u2026"_qs);
        // The trailing space is trimmed before the length is measured, so no ellipsis appears.
        QCOMPARE(islandPlainText(u"abc "_qs, 3), u"abc"_qs);
    }

    void elapsed_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("future") << qint64(-30) << u"00:00"_qs;
        QTest::newRow("zero") << qint64(0) << u"00:00"_qs;
        QTest::newRow("minute") << qint64(61) << u"01:01"_qs;
        QTest::newRow("before the hour") << qint64(3599) << u"59:59"_qs;
        QTest::newRow("hour") << qint64(3600) << u"1:00:00"_qs;
        // Hours are not carried into days: 90000 / 3600 = 25.
        QTest::newRow("day and hour") << qint64(90000) << u"25:00:00"_qs;
    }
    void elapsed()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        const QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        QCOMPARE(islandElapsedText(start, start.addSecs(seconds)), text);
        // Part seconds are cut, not rounded.
        QCOMPARE(islandElapsedText(start, start.addMSecs(seconds * 1000 + 999)),
                 seconds < 0 ? u"00:00"_qs : text);
    }
};

QTEST_GUILESS_MAIN(TestIslandPlainText)
#include "tst_island_plain_text.moc"

// A program's output written to a log as it comes: whole lines with their
// secrets cut, a line split across reads, a line past its bound cut
// without writing a link it cut in two, and what is left at the end.
#include "platform/RedactedLines.h"

#include <QTest>

using namespace vantor::platform;

class TestRedactedLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the reads in the order they come, the longest line allowed in bytes, and
    // everything take() and finish() return, joined.
    void lines_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<qsizetype>("bound");
        QTest::addColumn<QByteArray>("written");
        // The default bound, for the rows in which no line is meant to be cut.
        const qsizetype wide = RedactedLines::defaultMaxLineBytes;
        QTest::newRow("a plain line")
                << QList<QByteArray> {"ready port=5\n"} << wide << QByteArray("ready port=5\n");
        QTest::newRow("a signed link")
                << QList<QByteArray> {"GET https://h/x?token=SECRET123 failed\n"} << wide
                << QByteArray("GET https://h/x?[redacted] failed\n");
        // The reads break inside the password and inside the fragment, so nothing of the link may
        // be written until its line is complete. "next" has no line end of its own and gets one
        // from finish().
        QTest::newRow("a link split across reads")
                << QList<QByteArray> {"ws wss://u:SEC", "RET123@h/a#frag", "ment end\nnext"} << wide
                << QByteArray("ws wss://h/a?[redacted] end\nnext\n");
        // The bar is not allowed in a link, yet everything after the question mark must still go.
        // The carriage return is dropped.
        QTest::newRow("a link no parser takes, with a carriage return")
                << QList<QByteArray> {"x https://u.example/x?token=SECRET123&q=a|b\r\n"} << wide
                << QByteArray("x https://u.example/x?[redacted]\n");
        // The empty line is kept, so the output has as many lines as the program wrote.
        QTest::newRow("several lines in one read")
                << QList<QByteArray> {"a\nb https://h/?k=SECRET123\n\nc"} << wide
                << QByteArray("a\nb https://h/?[redacted]\n\nc\n");
        // Cut at 24 bytes, in the link's user information: the link goes
        // whole, the rest of the line too.
        QTest::newRow("a long line cut in a link")
                << QList<QByteArray> {"word https://me:SECRET123@h/x?y=1 tail\nafter\n"}
                << qsizetype(24)
                << QByteArray("word " + QByteArray(RedactedLines::logCutMarker) + "\nafter\n");
        // The line has 32 bytes in four reads. The first read and six bytes of the second fill the
        // bound of 16; the marker is written once and the rest skipped up to the line end, after
        // which "ok" is written as usual.
        QTest::newRow("a long line over many reads")
                << QList<QByteArray> {"0123456789", "0123456789", "0123456789", "01\nok\n"}
                << qsizetype(16)
                << QByteArray("0123456789012345" + QByteArray(RedactedLines::logCutMarker)
                              + "\nok\n");
        // The token is split between the reads. The names of the header and the variable stay, and
        // only their values are cut.
        QTest::newRow("a header and a variable")
                << QList<QByteArray> {"> Authorization: Bearer SEC",
                                      "RET123\nZOP_CONTROL_TOKEN=SECRET123\n"}
                << wide
                << QByteArray("> Authorization: Bearer [redacted]\nZOP_CONTROL_TOKEN=[redacted]\n");
        // A value cut at the bound is cut from its start.
        QTest::newRow("a long line cut in a value")
                << QList<QByteArray> {"api_key=SECRET123 and more\n"} << qsizetype(12)
                << QByteArray("api_key=[redacted]" + QByteArray(RedactedLines::logCutMarker)
                              + "\n");
        // Each of the two bad bytes turns into the replacement character U+FFFD, which is the
        // three bytes ef bf bd.
        QTest::newRow("bytes that are no UTF-8")
                << QList<QByteArray> {"bad \xff\xfe byte\n"} << wide
                << QByteArray("bad \xef\xbf\xbd\xef\xbf\xbd byte\n");
    }

    void lines()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(qsizetype, bound);
        QFETCH(QByteArray, written);
        RedactedLines lines(bound);
        QByteArray out;
        // take() returns what can be written so far, and finish() the unfinished last line, so
        // only the joined output is compared.
        for (const QByteArray &piece : pieces)
            out += lines.take(piece);
        out += lines.finish();
        QCOMPARE(out, written);
        // This finds the whole secret only. A part of it, such as the SECRET12 that fits within
        // the bound of 24 above, is caught by the exact comparison before.
        QVERIFY(!out.contains("SECRET123"));
        // Nothing is left once finished.
        QCOMPARE(lines.finish(), QByteArray());
    }

    // Here the end of the text is itself a cut. A link that reaches it may be incomplete and is
    // dropped whole, while a link with text after it is complete and loses only its query.
    void cutText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no link") << u"a b c"_qs << u"a b c"_qs;
        QTest::newRow("a link cut in its user information")
                << u"at https://me:SECR"_qs << u"at "_qs;
        // Both rules in one text: the credential is replaced where it stands, and the link at the
        // end disappears.
        QTest::newRow("a credential before the cut")
                << u"sent Bearer SECRET123 to https://h/x?sig=SECR"_qs
                << u"sent Bearer [redacted] to "_qs;
        QTest::newRow("a whole link before the cut")
                << u"at https://h/x?token=SECRET123 and more"_qs
                << u"at https://h/x?[redacted] and more"_qs;
    }

    void cutText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(redactSecretsOfCutText(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestRedactedLines)

#include "tst_redacted_lines.moc"

// Links in logged and stored outside text: what is cut, what stays, and the
// process-wide log handler.
#include "platform/LogRedaction.h"

#include <QLoggingCategory>
#include <QTest>

using namespace vantor::platform;

namespace {

QStringList &captured()
{
    static QStringList lines;
    return lines;
}

void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    captured().append(message);
}

Q_LOGGING_CATEGORY(lcRedactionTest, "run.morvane.quillmar.redaction-test", QtInfoMsg)

} // namespace

class TestLogRedaction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void redactURLs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("signed query")
                << u"PUT https://h/p?sig=x failed"_qs << u"PUT https://h/p?[redacted] failed"_qs;
        QTest::newRow("user, password and fragment before a full stop")
                << u"see https://u:pw@host/a#frag."_qs << u"see https://host/a?[redacted]."_qs;
        QTest::newRow("plain link")
                << u"plain https://host/path/x ok"_qs << u"plain https://host/path/x ok"_qs;
        QTest::newRow("in brackets") << u"(https://h/p?q=1)"_qs << u"(https://h/p?[redacted])"_qs;
        // Links that a strict URL parser refuses are cut all the same.
        QTest::newRow("vertical bar in the query")
                << u"https://u.example/x?token=SECRET123&q=a|b"_qs
                << u"https://u.example/x?[redacted]"_qs;
        QTest::newRow("braces in the query") << u"https://u.example/x?token=SECRET123&q={x}"_qs
                                             << u"https://u.example/x?[redacted]}"_qs;
        QTest::newRow("lone percent sign")
                << u"https://u.example/x?sig=SECRET123%"_qs << u"https://u.example/x?[redacted]"_qs;
        QTest::newRow("caret in the query") << u"https://u.example/x?token=SECRET123^2"_qs
                                            << u"https://u.example/x?[redacted]"_qs;
        QTest::newRow("user information a parser refuses")
                << u"at https://me:SECRET123|x@u.example/x now"_qs
                << u"at https://u.example/x?[redacted] now"_qs;
        QTest::newRow("query right after the host")
                << u"GET https://h?key=SECRET123"_qs << u"GET https://h?[redacted]"_qs;
        QTest::newRow("two links")
                << u"a https://h/1?SECRET123 b wss://h/2#SECRET123 c http://h/3"_qs
                << u"a https://h/1?[redacted] b wss://h/2?[redacted] c http://h/3"_qs;
        QTest::newRow("quoted") << uR"(url "https://h/p?t=SECRET123" refused)"_qs
                                << uR"(url "https://h/p?[redacted]" refused)"_qs;
        QTest::newRow("marker inside a query")
                << u"https://h/p?[redacted]&sig=SECRET123"_qs << u"https://h/p?[redacted]"_qs;
        QTest::newRow("user information before a marker")
                << u"https://u:SECRET123@h/p?[redacted]"_qs << u"https://h/p?[redacted]"_qs;
        QTest::newRow("at sign in the path") << u"https://h/a@b/c"_qs << u"https://h/a@b/c"_qs;
        QTest::newRow("words outside ASCII") << u"失敗 https://例え.jp/パス?鍵=SECRET123。"_qs
                                             << u"失敗 https://例え.jp/パス?[redacted]"_qs;
        QTest::newRow("no link") << u"token=SECRET123?x#y"_qs << u"token=SECRET123?x#y"_qs;
        // Quotes and angle brackets end a link in running text, but links hold
        // them too: one that does not close what opened before the link is
        // part of it.
        QTest::newRow("quote in the query")
                << u"GET https://h/p?name=O'Brien&token=SECRET123 failed"_qs
                << u"GET https://h/p?[redacted] failed"_qs;
        QTest::newRow("double quotes in the query")
                << uR"(https://h/p?q="x"&token=SECRET123)"_qs << u"https://h/p?[redacted]"_qs;
        QTest::newRow("angle brackets in the query")
                << u"https://h/p?a=<b>&token=SECRET123."_qs << u"https://h/p?[redacted]."_qs;
        QTest::newRow("backtick in the fragment")
                << u"https://h/p#`SECRET123"_qs << u"https://h/p?[redacted]"_qs;
        QTest::newRow("quote in the user information")
                << u"at https://me:pa'SECRET123@h/x now"_qs << u"at https://h/x?[redacted] now"_qs;
        QTest::newRow("in single quotes") << u"'https://h/p?t=SECRET123' refused"_qs
                                          << u"'https://h/p?[redacted]' refused"_qs;
        QTest::newRow("in angle brackets")
                << u"<https://h/p?t=SECRET123>"_qs << u"<https://h/p?[redacted]>"_qs;
        QTest::newRow("quote in a quoted query")
                << uR"(url "https://h/p?n=O'Brien&t=SECRET123" refused)"_qs
                << uR"(url "https://h/p?[redacted]" refused)"_qs;
        QTest::newRow("in a JSON text") << uR"({"url":"https://h/p?t=SECRET123","n":"x'y"})"_qs
                                        << uR"({"url":"https://h/p?[redacted]","n":"x'y"})"_qs;
        QTest::newRow("quote in a path") << u"https://h/it's/x ok"_qs << u"https://h/it's/x ok"_qs;
        QTest::newRow("a link after a quote in a link")
                << u"https://h/a'https://u:SECRET123@h2/b"_qs
                << u"https://h/a'https://h2/b?[redacted]"_qs;
        QTest::newRow("control character")
                << u"https://u:SECRET123@h/a\u0001b?x"_qs << u"https://h/a?[redacted]\u0001b?x"_qs;
        QTest::newRow("a link in a query after a quote")
                << u"https://h/p?next='https://x'&token=SECRET123"_qs
                << u"https://h/p?[redacted]"_qs;
        QTest::newRow("user information before a quote and a link")
                << u"https://u:SECRET123@h/a'https://x/y?t=SECRET123"_qs
                << u"https://h/a?[redacted]'https://x/y?[redacted]"_qs;
    }
    void redactURLs()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString redacted = vantor::platform::redactURLs(text);
        QCOMPARE(redacted, expected);
        QCOMPARE(vantor::platform::redactURLs(redacted), redacted);
        if (text.contains(u"://"))
            QVERIFY(!redacted.contains(u"SECRET123"));
    }

    // Once installed (twice does no harm), what the process logs reaches the
    // handler before it with its links cut, whatever the category.
    void loggedLinksAreCut()
    {
        const QtMessageHandler before = qInstallMessageHandler(capture);
        redactLinksInLog();
        redactLinksInLog();
        captured().clear();
        qWarning().noquote() << "upload failed: https://u.example/x?token=SECRET123&q=a|b";
        qCInfo(lcRedactionTest) << "plain"
                                << "https://host/path";
        qInstallMessageHandler(before);
        QCOMPARE(captured(),
                 (QStringList {u"upload failed: https://u.example/x?[redacted]"_qs,
                               u"plain https://host/path"_qs}));
    }
};

QTEST_GUILESS_MAIN(TestLogRedaction)
#include "tst_log_redaction.moc"

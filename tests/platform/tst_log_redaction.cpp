// Links and credentials in logged and stored outside text: what is cut, what
// stays, and the process-wide log handler.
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
        // What stands before "://" plays no part in how the link is cut.
        QTest::newRow("scheme outside ASCII")
                << u"htt\uFFFD\uFFFD://u.example/x?token=SECRET123&q={x}"_qs
                << u"htt\uFFFD\uFFFD://u.example/x?[redacted]}"_qs;
        QTest::newRow("no scheme")
                << u"see ://h/p?t=SECRET123 now"_qs << u"see ://h/p?[redacted] now"_qs;
        QTest::newRow("a link in a link's path")
                << u"https://h/x=https://u:SECRET123@h2/y?t=SECRET123"_qs
                << u"https://h/x=https://h2/y?[redacted]"_qs;
        QTest::newRow("a link right after a link's scheme")
                << u"https://://u:SECRET123@h/y"_qs << u"https://://h/y?[redacted]"_qs;
        QTest::newRow("a word joined to the scheme")
                << u"url=https://me:SECRET123@h/p"_qs << u"url=https://h/p?[redacted]"_qs;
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

    // What a saved address or a text from outside shows on screen: the
    // place it leads to, never its secrets.
    void maskSecrets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const QString &text, const QString &expected) {
            QTest::newRow(name) << text << expected;
        };
        row("password and query token", u"https://user:SECRET123@host/x?token=SECRET123"_qs,
            u"https://user:••••@host/x?token=••••"_qs);
        row("user information alone, which may be a token",
            u"https://SECRET123@github.com/o/r.git"_qs, u"https://••••@github.com/o/r.git"_qs);
        row("empty password", u"https://user:@h/x"_qs, u"https://user:@h/x"_qs);
        row("plain address", u"https://mcp.example.com/sse"_qs, u"https://mcp.example.com/sse"_qs);
        row("port, path and every query value", u"http://127.0.0.1:8080/mcp?key=SECRET123&v=2"_qs,
            u"http://127.0.0.1:8080/mcp?key=••••&v=••••"_qs);
        row("a query part without a name", u"https://h/p?SECRET123"_qs, u"https://h/p?••••"_qs);
        row("empty query values", u"https://h/p?a=&&b"_qs, u"https://h/p?a=&&••••"_qs);
        row("fragment", u"https://h/cb#access_token=SECRET123&state=x"_qs,
            u"https://h/cb#access_token=••••&state=••••"_qs);
        // Links that a strict URL parser refuses are masked all the same.
        row("vertical bar in the query", u"https://u.example/x?token=SECRET123&q=a|b"_qs,
            u"https://u.example/x?token=••••&q=••••"_qs);
        row("braces in the query", u"https://u.example/x?token=SECRET123&q={x}"_qs,
            u"https://u.example/x?token=••••&q=••••}"_qs);
        row("user information a parser refuses", u"https://me:SECRET123|x@u.example/x"_qs,
            u"https://me:••••@u.example/x"_qs);
        row("scheme outside ASCII", u"htt\uFFFD\uFFFD://u.example/x?token=SECRET123"_qs,
            u"htt\uFFFD\uFFFD://u.example/x?token=••••"_qs);
        row("quote in the query", u"https://h/p?name=O'Brien&token=SECRET123"_qs,
            u"https://h/p?name=••••&token=••••"_qs);
        row("words outside ASCII", u"https://例え.jp/パス?鍵=SECRET123"_qs,
            u"https://例え.jp/パス?鍵=••••"_qs);
        // The arguments of a command.
        row("a command with a link and a header",
            u"npx mcp-remote https://h/sse?key=SECRET123 --header Authorization:Bearer SECRET123"_qs,
            u"npx mcp-remote https://h/sse?key=•••• --header Authorization:Bearer ••••"_qs);
        row("a key in an argument", u"--api-key=SECRET123"_qs, u"--api-key=••••"_qs);
        row("an environment variable", u"API_KEY=SECRET123"_qs, u"API_KEY=••••"_qs);
        row("no link and no secret", u"-y @scope/package-name"_qs, u"-y @scope/package-name"_qs);
    }
    void maskSecrets()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString shown = vantor::platform::maskSecrets(text);
        QCOMPARE(shown, expected);
        QCOMPARE(vantor::platform::maskSecrets(shown), shown);
        QVERIFY(!shown.contains(u"SECRET123"));
    }

    // Credentials spelled out in a text, beside its links.
    void redactSecrets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("authorization header") << u"> Authorization: Bearer SECRET123.x-y_z"_qs
                                              << u"> Authorization: Bearer [redacted]"_qs;
        QTest::newRow("basic credentials in lower case")
                << u"authorization=basic SECRET123=="_qs << u"authorization=basic [redacted]"_qs;
        QTest::newRow("an authorization without a scheme")
                << u"Authorization: SECRET123"_qs << u"Authorization: [redacted]"_qs;
        QTest::newRow("environment variable") << u"env ZOP_CONTROL_TOKEN=SECRET123 started"_qs
                                              << u"env ZOP_CONTROL_TOKEN=[redacted] started"_qs;
        QTest::newRow("JSON pairs")
                << uR"({"access_token": "SECRET123", "n": 2, "refresh_token":"SECRET123"})"_qs
                << uR"({"access_token": "[redacted]", "n": 2, "refresh_token":"[redacted]"})"_qs;
        QTest::newRow("header of an API key")
                << u"X-Api-Key: SECRET123"_qs << u"X-Api-Key: [redacted]"_qs;
        QTest::newRow("password and secret in a form")
                << u"user=me&password=SECRET123&client_secret=SECRET123;x=1"_qs
                << u"user=me&password=[redacted]&client_secret=[redacted];x=1"_qs;
        QTest::newRow("a key of a command line")
                << u"--api-key=SECRET123 --private.key: 'SECRET123'"_qs
                << u"--api-key=[redacted] --private.key: '[redacted]'"_qs;
        QTest::newRow("a cookie") << u"Set-Cookie: sid=SECRET123"_qs
                                  << u"Set-Cookie: [redacted]"_qs;
        QTest::newRow("a link and a header")
                << u"GET https://me:SECRET123@h/p?sig=SECRET123 Bearer SECRET123"_qs
                << u"GET https://h/p?[redacted] Bearer [redacted]"_qs;
        // Names that only begin with a credential's word, or hold it inside
        // another word, are no credential.
        QTest::newRow("counts and words")
                << u"max_tokens=5 tokenizer: a passwords_seen=3 the bearer of news"_qs
                << u"max_tokens=5 tokenizer: a passwords_seen=3 the bearer of news"_qs;
        // A log line's area before its words.
        QTest::newRow("an area named like a credential")
                << u"credentials: read failed account=api_key reason=none"_qs
                << u"credentials: read failed account=api_key reason=none"_qs;
        QTest::newRow("a name without a value")
                << u"token expired; password: "_qs << u"token expired; password: "_qs;
    }
    void redactSecrets()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString redacted = vantor::platform::redactSecrets(text);
        QCOMPARE(redacted, expected);
        QCOMPARE(vantor::platform::redactSecrets(redacted), redacted);
    }

    // Once installed (twice does no harm), what the process logs reaches the
    // handler before it with its secrets cut, whatever the category.
    void loggedSecretsAreCut()
    {
        const QtMessageHandler before = qInstallMessageHandler(capture);
        redactSecretsInLog();
        redactSecretsInLog();
        captured().clear();
        qWarning().noquote() << "upload failed: https://u.example/x?token=SECRET123&q=a|b";
        qCInfo(lcRedactionTest) << "plain"
                                << "https://host/path";
        qCWarning(lcRedactionTest).noquote() << "sent Authorization: Bearer SECRET123";
        qInstallMessageHandler(before);
        QCOMPARE(captured(),
                 (QStringList {u"upload failed: https://u.example/x?[redacted]"_qs,
                               u"plain https://host/path"_qs,
                               u"sent Authorization: Bearer [redacted]"_qs}));
    }
};

QTEST_GUILESS_MAIN(TestLogRedaction)
#include "tst_log_redaction.moc"

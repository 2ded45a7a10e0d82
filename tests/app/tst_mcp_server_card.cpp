// The MCP server card's rules: the status colour, the title and detail
// lines, the missing-credentials warning, the one progress hint, the
// switch and the setup-guide link.
#include "app/connectors/mcp/MCPServerCardRules.h"

#include <QTest>

using namespace vantor::app;
using Rules = MCPServerCardRules;

Q_DECLARE_METATYPE(MCPServerCardRules::Tone)
Q_DECLARE_METATYPE(MCPServerCardRules::Hint)
Q_DECLARE_METATYPE(std::optional<bool>)

class TestMCPServerCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tone_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<Rules::Tone>("tone");
        QTest::newRow("connected") << u"connected"_qs << true << Rules::Tone::success;
        QTest::newRow("enabled") << u"enabled"_qs << false << Rules::Tone::success;
        QTest::newRow("disabled word") << u"disabled"_qs << false << Rules::Tone::secondary;
        QTest::newRow("error") << u"error"_qs << false << Rules::Tone::destructive;
        QTest::newRow("case differs, on") << u"Connected"_qs << false << Rules::Tone::faintWarning;
        QTest::newRow("case differs, off") << u"Connected"_qs << true << Rules::Tone::secondary;
        QTest::newRow("no status, on") << QString() << false << Rules::Tone::faintWarning;
        QTest::newRow("no status, off") << QString() << true << Rules::Tone::secondary;
    }
    void tone()
    {
        QFETCH(QString, status);
        QFETCH(bool, disabled);
        QFETCH(Rules::Tone, tone);
        QCOMPARE(Rules::statusTone(status, disabled), tone);
    }

    void lines_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("detail"); // "-" for no line
        QTest::newRow("http") << u"http"_qs << u"https://m.test"_qs << u"x"_qs
                              << u"https://m.test"_qs;
        QTest::newRow("http, no url")
                << u"http"_qs << QString() << QString() << u"No URL configured"_qs;
        QTest::newRow("HTTP is stdio")
                << u"HTTP"_qs << u"https://m.test"_qs << u"-y a b"_qs << u"b"_qs;
        QTest::newRow("placeholder args")
                << u"stdio"_qs << QString() << u"-y @scope/package-name"_qs
                << u"@scope/package-name"_qs;
        QTest::newRow("blank args") << u"stdio"_qs << QString() << u"   "_qs << u"-"_qs;
        // What is shown masks the secrets of what was typed.
        QTest::newRow("http with a password and a token")
                << u"http"_qs << u"https://user:s3cret@host/x?token=abc&q=1"_qs << QString()
                << u"https://user:••••@host/x?token=••••&q=••••"_qs;
        QTest::newRow("a link as the last argument")
                << u"stdio"_qs << QString() << u"-y mcp-remote https://h/sse?key=abc"_qs
                << u"https://h/sse?key=••••"_qs;
        QTest::newRow("a key as the last argument")
                << u"stdio"_qs << QString() << u"server --api-key=abc"_qs << u"--api-key=••••"_qs;
        QTest::newRow("no args") << u"stdio"_qs << QString() << QString() << u"-"_qs;
    }
    void lines()
    {
        QFETCH(QString, type);
        QFETCH(QString, url);
        QFETCH(QString, args);
        QFETCH(QString, detail);
        MCPServerItem server;
        server.type = type;
        server.url = url;
        server.args = args;
        QCOMPARE(Rules::detailLine(server).value_or(u"-"_qs), detail);
        QCOMPARE(Rules::title(server), u"unnamed"_qs);
        server.name = u"gh"_qs;
        QCOMPARE(Rules::title(server), u"gh"_qs);
    }

    void missingCredentials()
    {
        MCPServerItem server;
        server.env = {{QUuid::createUuid(), QString(), QString()}};
        QVERIFY(!Rules::hasMissingCredentials(server));
        server.env.append({QUuid::createUuid(), u"K"_qs, u"v"_qs});
        QVERIFY(!Rules::hasMissingCredentials(server));
        server.env.append({QUuid::createUuid(), u"K2"_qs, QString()});
        QVERIFY(Rules::hasMissingCredentials(server));
    }

    void hints_data()
    {
        QTest::addColumn<int>(
                "flags"); // applying 1, enabling 2, authorized 4, failed 8, timed out 16
        QTest::addColumn<Rules::Hint>("hint");
        QTest::newRow("none") << 0 << Rules::Hint::none;
        QTest::newRow("applying beats timed out") << (1 | 16) << Rules::Hint::applying;
        QTest::newRow("applying beats enabling") << (1 | 2) << Rules::Hint::applying;
        QTest::newRow("enabling, authorized") << (2 | 4) << Rules::Hint::enablingAuthorized;
        QTest::newRow("enabling") << 2 << Rules::Hint::enabling;
        QTest::newRow("enabling beats failed") << (2 | 8) << Rules::Hint::enabling;
        QTest::newRow("failed beats timed out") << (8 | 16) << Rules::Hint::applyFailed;
        QTest::newRow("timed out") << 16 << Rules::Hint::timedOut;
        QTest::newRow("authorized alone") << 4 << Rules::Hint::none;
    }
    void hints()
    {
        QFETCH(int, flags);
        QFETCH(Rules::Hint, hint);
        QCOMPARE(Rules::hint(flags & 1, flags & 2, flags & 4, flags & 8, flags & 16), hint);
    }

    void switchRule_data()
    {
        QTest::addColumn<bool>("enabling");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("value");
        QTest::addColumn<bool>("shownOn");
        QTest::addColumn<std::optional<bool>>("intent");
        QTest::newRow("enabling, off asked")
                << true << true << false << true << std::optional(false);
        QTest::newRow("enabling, on asked")
                << true << true << true << true << std::optional<bool>();
        QTest::newRow("off to on") << false << true << true << false << std::optional(true);
        QTest::newRow("on to off") << false << false << false << true << std::optional(false);
        QTest::newRow("on, on again") << false << false << true << true << std::optional<bool>();
        QTest::newRow("off, off again") << false << true << false << false << std::optional<bool>();
    }
    void switchRule()
    {
        QFETCH(bool, enabling);
        QFETCH(bool, disabled);
        QFETCH(bool, value);
        QFETCH(bool, shownOn);
        QFETCH(std::optional<bool>, intent);
        QCOMPARE(Rules::switchShowsOn(enabling, disabled), shownOn);
        QCOMPARE(Rules::toggleIntent(enabling, disabled, value), intent);
    }

    void guides()
    {
        QCOMPARE(Rules::setupGuideSlug(u"intercom"_qs), u"intercom"_qs);
        QCOMPARE(Rules::setupGuideSlug(u"Intercom"_qs), std::nullopt);
        QCOMPARE(Rules::setupGuideSlug(u"github"_qs), std::nullopt);
    }
};

QTEST_APPLESS_MAIN(TestMCPServerCard)
#include "tst_mcp_server_card.moc"

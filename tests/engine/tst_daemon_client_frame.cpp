/*
 * Qt Test suite that pins how the engine client builds its URLs, query strings and headers, and
 * how it turns an HTTP status and body into a DaemonClientError. Table tests come in pairs: the
 * slot ending in _data fills rows, and the slot of the same name runs once per row and fetches the
 * columns by name. Failure bodies go through three mappings with different rules, validate,
 * streamError and captureErrorForStatus, so the same body can be expected to give different
 * errors. The presence token tests work on the process environment, and token() keeps its value
 * for the whole process, so they set or clear the variable themselves before calling it.
 */
#include "engine/client/DaemonClient.h"
#include "engine/client/DaemonLocalPresence.h"
#include "engine/client/SkillRecommendationProtocol.h"
#include "platform/Defaults.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using Case = DaemonClientError::Case;

// QFETCH and addColumn store values through QMetaType, so these types have to be declared, at
// global scope and ahead of their first use in a table. The Case alias names the same enum and is
// covered by the first declaration.
Q_DECLARE_METATYPE(vantor::DaemonClientError::Case)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

// The second member is set to true here, so this helper only suits tests of real HTTP answers.
// validatePassesBelow400 default-constructs EngineResponse for the non-HTTP case instead.
EngineResponse httpResponse(int status)
{
    return EngineResponse {QUrl(u"http://127.0.0.1:7533/x"_qs), true, status, {}};
}

// Turns the throwing interface of validate into a value: nullopt means the answer was accepted,
// otherwise the caught error is returned for inspection. An exception of another type is not
// caught here and fails the calling test.
std::optional<DaemonClientError> validated(int status, const QByteArray &body)
{
    try {
        DaemonClient::validate(body, httpResponse(status));
    } catch (const DaemonClientError &error) {
        // Returned by value, because the caught exception object ends with the handler.
        return error;
    }
    return std::nullopt;
}

} // namespace

class TestDaemonClientFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The leading slash is optional for plain text paths: "sessions" must give the same form of
    // URL as "/status" does, with one slash after the port.
    void baseUrlAndPaths()
    {
        const DaemonClient client(7533);
        QCOMPARE(client.baseURL().toString(), u"http://127.0.0.1:7533"_qs);
        QCOMPARE(client.makeURL(u"/status").toString(), u"http://127.0.0.1:7533/status"_qs);
        QCOMPARE(client.makeURL(u"sessions").toString(), u"http://127.0.0.1:7533/sessions"_qs);
    }

    // An identifier appended with the / operator must stay a single path segment, whatever
    // characters it holds. Anything that would otherwise end the segment, or start a query or a
    // fragment, is expected as a percent escape.
    void identifierStaysOneSegment_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("encodedPath");
        QTest::newRow("blank") << u"a b"_qs << u"/sessions/a%20b"_qs;
        QTest::newRow("slash") << u"a/b"_qs << u"/sessions/a%2Fb"_qs;
        QTest::newRow("query") << u"a?agent=x"_qs << u"/sessions/a%3Fagent%3Dx"_qs;
        QTest::newRow("fragment") << u"a#b"_qs << u"/sessions/a%23b"_qs;
        // A bare percent sign would read as the start of an escape, so it has to become %25 for
        // the id to survive decoding.
        QTest::newRow("percent") << u"100%"_qs << u"/sessions/100%25"_qs;
        // Non-ASCII text is escaped byte by byte from its UTF-8 form, so this one character gives
        // two escapes, C3 and A9.
        QTest::newRow("unicode") << u"é"_qs << u"/sessions/%C3%A9"_qs;
    }
    void identifierStaysOneSegment()
    {
        QFETCH(QString, id);
        QFETCH(QString, encodedPath);
        const DaemonClient client(7533);
        const QUrl url = client.makeURL(EnginePath(u"/sessions") / id);
        // The encoded form is compared because it keeps %2F distinct from a real separator; a
        // decoded path would look the same for "a/b" as one segment or as two.
        QCOMPARE(url.path(QUrl::FullyEncoded), encodedPath);
        QVERIFY(!url.hasQuery());
        QVERIFY(!url.hasFragment());
        // The round trip matters as well: decoding must give back the id exactly, which would
        // catch double escaping such as %2520 for a blank.
        QCOMPARE(url.path(QUrl::FullyDecoded), u"/sessions/"_qs + id);
    }

    // URL resolution removes dot segments, so "/sessions/.." would address the root and
    // "/sessions/." or an empty id the collection. makeURL must throw for these ids instead of
    // returning a URL that points at another resource.
    void dotSegmentsAreNeverSent_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("parent") << u".."_qs;
        QTest::newRow("current") << u"."_qs;
        QTest::newRow("empty") << QString();
    }
    void dotSegmentsAreNeverSent()
    {
        QFETCH(QString, id);
        const DaemonClient client(7533);
        try {
            client.makeURL(EnginePath(u"/sessions") / id);
            // QFAIL records the failure and leaves the test function, so the "..." check below is
            // reached only after the expected exception.
            QFAIL("built a URL");
        } catch (const DaemonClientError &error) {
            QCOMPARE(error.errorCase(), DaemonClientError::Case::serverError);
            // Status 0 marks a serverError with no HTTP answer behind it, as the URL was refused
            // before any request.
            QCOMPARE(error.status(), 0);
        }
        // "..." is an ordinary name.
        QCOMPARE(client.makeURL(EnginePath(u"/sessions") / u"..."_qs).path(), u"/sessions/..."_qs);
    }

    void queryBuilding_data()
    {
        QTest::addColumn<QueryItems>("items");
        QTest::addColumn<QString>("query");
        QTest::newRow("paging") << QueryItems {{u"scope"_qs, u"all"_qs},
                                               {u"limit"_qs, u"50"_qs},
                                               {u"offset"_qs, u"100"_qs}}
                                << u"scope=all&limit=50&offset=100"_qs;
        // Many servers decode a bare plus in a query as a blank, so the plus must go out as %2B
        // and the real blank as %20. "a+b c" therefore becomes a%2Bb%20c.
        QTest::newRow("plus and blank") << QueryItems {{u"q"_qs, u"a+b c"_qs}} << u"q=a%2Bb%20c"_qs;
        // Without escaping, this value would smuggle in a second parameter named agent and cut the
        // query off at the hash sign.
        QTest::newRow("separators")
                << QueryItems {{u"q"_qs, u"x&agent=y#z"_qs}} << u"q=x%26agent%3Dy%23z"_qs;
        // A null value keeps its key and equals sign; the item is not dropped.
        QTest::newRow("empty value") << QueryItems {{u"agent"_qs, QString()}} << u"agent="_qs;
    }
    void queryBuilding()
    {
        QFETCH(QueryItems, items);
        QFETCH(QString, query);
        const DaemonClient client(7533);
        const QUrl url = client.makeURL(u"/sessions", items);
        // Comparing the whole encoded string also fixes the order of the items, which must be the
        // order they were given in.
        QCOMPARE(url.query(QUrl::FullyEncoded), query);
        QCOMPARE(url.path(), u"/sessions"_qs);
    }

    // The full string is compared because an empty but present query would show up as a trailing
    // question mark.
    void noItemsAddNoQuestionMark()
    {
        const DaemonClient client(7533);
        QCOMPARE(client.makeURL(u"/sessions").toString(QUrl::FullyEncoded),
                 u"http://127.0.0.1:7533/sessions"_qs);
    }

    // The agent prefix appears only for a non-empty agent. The session id "s 1" contains a blank
    // so that each row also checks its escaping.
    void suggestionPaths_data()
    {
        QTest::addColumn<std::optional<QString>>("agent");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("path");
        QTest::newRow("agent") << std::optional<QString>(u"main"_qs) << false
                               << u"/agents/main/sessions/s%201/suggestion"_qs;
        QTest::newRow("agent accept") << std::optional<QString>(u"main"_qs) << true
                                      << u"/agents/main/sessions/s%201/suggestion/accept"_qs;
        // An agent that is present but empty is treated like no agent. Otherwise the path would
        // contain an empty segment, "/agents//sessions/...".
        QTest::newRow("empty agent")
                << std::optional<QString>(QString()) << false << u"/sessions/s%201/suggestion"_qs;
        QTest::newRow("no agent accept")
                << std::optional<QString>() << true << u"/sessions/s%201/suggestion/accept"_qs;
        QTest::newRow("agent with slash") << std::optional<QString>(u"a/b"_qs) << false
                                          << u"/agents/a%2Fb/sessions/s%201/suggestion"_qs;
    }
    void suggestionPaths()
    {
        QFETCH(std::optional<QString>, agent);
        QFETCH(bool, accept);
        QFETCH(QString, path);
        QCOMPARE(DaemonClient::suggestionPath(u"s 1"_qs, agent, accept).encoded(), path);
    }

    // A variable that is unset, empty or only whitespace leads to a generated token. Any other
    // text in the table is expected back unchanged, including its surrounding blanks and line
    // break.
    void localPresenceToken_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("environment");
        QTest::addColumn<bool>("generated");
        QTest::newRow("unset") << std::optional<QByteArray>() << true;
        QTest::newRow("empty") << std::optional<QByteArray>("") << true;
        QTest::newRow("blanks and line breaks") << std::optional<QByteArray>(" \t\n ") << true;
        QTest::newRow("kept untrimmed") << std::optional<QByteArray>("  tok en \n") << false;
    }
    void localPresenceToken()
    {
        QFETCH(std::optional<QByteArray>, environment);
        QFETCH(bool, generated);
        // Each row puts the variable into its own starting state, so the result does not depend on
        // the row that ran before.
        if (environment)
            qputenv(DaemonLocalPresence::environmentVariable, *environment);
        else
            qunsetenv(DaemonLocalPresence::environmentVariable);

        const QString token = DaemonLocalPresence::makeToken();
        if (generated) {
            static const QRegularExpression shape(
                    uR"(^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$)"_qs);
            // Two UUIDs of 36 characters joined by a hyphen: 36 + 1 + 36 = 73. The pattern below
            // also demands upper case digits and no braces.
            QCOMPARE(token.size(), 73);
            QVERIFY2(shape.match(token).hasMatch(), qPrintable(token));
        } else {
            // Whitespace only decides whether the value counts as blank; it must not be trimmed
            // from the token itself.
            QCOMPARE(token.toUtf8(), *environment);
        }
        // Never left in the application's own environment, where every
        // child would inherit it.
        QVERIFY(!qEnvironmentVariableIsSet(DaemonLocalPresence::environmentVariable));
        qunsetenv(DaemonLocalPresence::environmentVariable);
    }

    // Unlike makeToken, token() returns the value it first obtained, so a later change of the
    // environment must have no effect.
    void localPresenceTokenIsMadeOnce()
    {
        // Cleared before the first token() call in this test, so that a token is generated; a
        // value present at that moment would be used instead and the length check would not hold.
        qunsetenv(DaemonLocalPresence::environmentVariable);
        const QString first = DaemonLocalPresence::token();
        qputenv(DaemonLocalPresence::environmentVariable, "something else");
        QCOMPARE(DaemonLocalPresence::token(), first);
        QCOMPARE(first.size(), 73);
    }

    // A stored id is reused only in the plain hyphenated form and comes back in lower case. Any
    // other row expects a fresh id that is saved.
    void deviceIdentifier_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected"); // empty: a new one
        QTest::newRow("stored upper case") << QVariant(u"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"_qs)
                                           << u"e621e1f8-c36c-495a-93fc-0c247a3e6e5f"_qs;
        QTest::newRow("not a uuid") << QVariant(u"device-1"_qs) << QString();
        // QUuid::fromString accepts braces, so this row shows that parsing alone is not the test:
        // the stored text must also have the bare form.
        QTest::newRow("braced") << QVariant(u"{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}"_qs)
                                << QString();
        QTest::newRow("absent") << QVariant() << QString();
    }
    void deviceIdentifier()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        // A fresh directory per row means nothing carries over between rows, and the settings of
        // the user running the test stay untouched.
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        const QString key = QString::fromLatin1(SkillRecommendationProtocol::deviceIDDefaultsKey);
        // An invalid QVariant stands for a key that was never written.
        if (stored.isValid())
            defaults.setValue(key, stored);
        const QString id = SkillRecommendationProtocol::deviceIDFrom(defaults);
        if (!expected.isEmpty()) {
            QCOMPARE(id, expected);
            // Rows with a reusable id end here; the checks below apply only to a newly made one.
            return;
        }
        QVERIFY(!QUuid::fromString(id).isNull());
        QCOMPARE(id, id.toLower());
        // 32 hex digits and 4 hyphens, so the braces that QUuid::toString adds by default must be
        // absent.
        QCOMPARE(id.size(), 36);
        // The new id has to be written back under the same key, otherwise the next call would make
        // another one and the device would seem to change.
        QCOMPARE(defaults.string(key), std::optional<QString>(id));
        QCOMPARE(SkillRecommendationProtocol::deviceIDFrom(defaults), id);
    }

    void streamingHeaders()
    {
        QNetworkRequest request;
        DaemonClient::addStreamingHeaders(request);
        QCOMPARE(request.rawHeader("Accept"), QByteArray("text/event-stream"));
        QCOMPARE(request.rawHeader("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.rawHeader("X-Vantor-Consumer-Capabilities"),
                 QByteArray("skill_install_recommendation_v1"));
        // The expected value comes from a second deviceID() call, so this also relies on that id
        // staying the same between calls.
        QCOMPARE(request.rawHeader("X-Vantor-Dadeziz-Device-ID"),
                 SkillRecommendationProtocol::deviceID().toUtf8());
    }

    // Only a strict JSON object whose "status" is the text "ok" is a healthy engine.
    void healthAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("healthy");
        // Extra keys next to "status" are allowed.
        QTest::newRow("ok") << 200 << QByteArray("{\"status\":\"ok\",\"version\":\"1\"}") << true;
        QTest::newRow("other status text")
                << 200 << QByteArray("{\"status\":\"starting\"}") << false;
        QTest::newRow("status not text") << 200 << QByteArray("{\"status\":1}") << false;
        QTest::newRow("no status") << 200 << QByteArray("{}") << false;
        QTest::newRow("not JSON") << 200 << QByteArray("ok") << false;
        // The object itself is fine here; the leftover byte after it is enough to reject the
        // answer.
        QTest::newRow("trailing garbage") << 200 << QByteArray("{\"status\":\"ok\"}x") << false;
        QTest::newRow("array") << 200 << QByteArray("[\"ok\"]") << false;
        // The body alone is not sufficient: a 503 is unhealthy even when it says "ok".
        QTest::newRow("HTTP error") << 503 << QByteArray("{\"status\":\"ok\"}") << false;
    }

    void healthAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, healthy);
        QCOMPARE(DaemonClient::isEngineHealthAnswer(status, body), healthy);
    }

    void sessionTimeouts()
    {
        using namespace std::chrono_literals;
        // 86400 seconds is 24 hours. Idle and total limits are equal, so a long transfer that
        // stays silent is not cut off earlier than a busy one.
        QCOMPARE(TransferSession::longConfig().idleTimeout, 86400s);
        QCOMPARE(TransferSession::longConfig().totalTimeout, 86400s);
        // Capacity is the number of managers times the connections each may open, and at least 64
        // long transfers must fit at once. At six per manager, for example, ten managers give 60
        // and fail, while eleven give 66 and pass.
        QVERIFY(TransferSession::longSession().managerCount()
                        * TransferSession::kConnectionsPerManager
                >= 64);
        QCOMPARE(TransferSession::controlConfig().totalTimeout, 5s);
        QCOMPARE(TransferSession::captureConfig().totalTimeout, 25s);
        QCOMPARE(TransferSession::configConfig().totalTimeout, 20s);
        QCOMPARE(TransferSession::controlSession().managerCount(), 1);
    }

    // validate relies on the body decoding as a whole, with "error" present as text. If that
    // fails, the code is ignored too and the text becomes "Unknown error"; if it succeeds, status
    // and code together choose the case.
    void validateMapsFailureBodies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Case>("errorCase");
        QTest::addColumn<QString>("description");

        QTest::newRow("404 error text")
                << 404 << QByteArray(R"({"error":"session not found"})") << Case::serverError
                << u"Daemon error (404): session not found"_qs;
        QTest::newRow("500 plain text")
                << 500 << QByteArray("Internal Server Error") << Case::serverError
                << u"Daemon error (500): Unknown error"_qs;
        QTest::newRow("empty body") << 503 << QByteArray() << Case::serverError
                                    << u"Daemon error (503): Unknown error"_qs;
        QTest::newRow("no error key")
                << 400 << QByteArray(R"({"code":"agent_not_found"})") << Case::serverError
                << u"Daemon error (400): Unknown error"_qs;
        // One optional field of the wrong type spoils the whole body, so even the readable error
        // "x" is lost.
        QTest::newRow("mistyped optional")
                << 400 << QByteArray(R"({"error":"x","code":7})") << Case::serverError
                << u"Daemon error (400): Unknown error"_qs;
        QTest::newRow("credits") << 402
                                 << QByteArray(R"({"error":"no money","code":"credits_exhausted"})")
                                 << Case::creditsExhausted
                                 << u"Credit balance exhausted. Purchase credits to continue."_qs;
        // The code is right, but the missing "error" makes the body undecodable, so it stays a
        // plain serverError. streamError treats the same body differently.
        QTest::newRow("credits without error")
                << 402 << QByteArray(R"({"code":"credits_exhausted"})") << Case::serverError
                << u"Daemon error (402): Unknown error"_qs;
        // For quota errors the "message" field is what the user sees; the "error" text is not
        // shown. The next row gives the default used when there is no message.
        QTest::newRow("daily limit")
                << 429
                << QByteArray(
                           R"({"error":"e","code":"daily_limit_reached","message":"Daily limit"})")
                << Case::quotaExceeded << u"Daily limit"_qs;
        QTest::newRow("quota default message")
                << 429 << QByteArray(R"({"error":"e","code":"quota_exceeded"})")
                << Case::quotaExceeded << u"Quota limit reached"_qs;
        QTest::newRow("429 other code") << 429 << QByteArray(R"({"error":"busy","code":"x"})")
                                        << Case::serverError << u"Daemon error (429): busy"_qs;
        // Validation errors work the other way round from quota errors: the text comes from
        // "error", and "message" is passed over.
        QTest::newRow("display name")
                << 400
                << QByteArray(R"({"error":"Name taken","code":"display_name_taken","message":"m"})")
                << Case::validation << u"Name taken"_qs;
        QTest::newRow("agent not found")
                << 404 << QByteArray(R"({"error":"No agent","code":"agent_not_found"})")
                << Case::validation << u"No agent"_qs;
        QTest::newRow("conversation reply")
                << 400
                << QByteArray(R"({"error":"Too many","code":"conversation_replies_too_many"})")
                << Case::validation << u"Too many"_qs;
        // An unrecognised code does not hide the error text; it is shown with the status in front.
        QTest::newRow("unknown code") << 409 << QByteArray(R"({"error":"Clash","code":"whatever"})")
                                      << Case::serverError << u"Daemon error (409): Clash"_qs;
    }
    void validateMapsFailureBodies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(Case, errorCase);
        QFETCH(QString, description);
        const auto error = validated(status, body);
        // Must come before the dereferences below; an empty optional means validate accepted the
        // failure status.
        QVERIFY(error);
        QCOMPARE(error->errorCase(), errorCase);
        QCOMPARE(error->errorDescription(), description);
        // The status is checked only for serverError rows.
        if (errorCase == Case::serverError)
            QCOMPARE(error->status(), status);
    }

    // The status decides, not the body: 399 with an error object still passes, and so does
    // unparsable text with 200. The last call has no check of its own because a throw would leave
    // the test and fail it.
    void validatePassesBelow400()
    {
        QVERIFY(!validated(399, R"({"error":"x"})"));
        QVERIFY(!validated(200, "garbage"));
        DaemonClient::validate("anything", EngineResponse {}); // not HTTP
    }

    // Optional values of the right JSON type but with unusable content, such as an unknown plan
    // name or a bad date, are left empty. They must not spoil the rest of the body, in contrast to
    // a code of the wrong type.
    void quotaPayload()
    {
        const auto error = validated(
                429,
                R"({"error":"e","code":"quota_exceeded","message":"m","current_plan":"nope","reset_at":"garbage"})");
        // Tests both the error and its payload before anything is read through them.
        QVERIFY(error && error->quotaError());
        QCOMPARE(error->quotaError()->code, u"quota_exceeded"_qs);
        QVERIFY(!error->quotaError()->currentPlan);
        QVERIFY(!error->quotaError()->resetAt);

        const auto credits = validated(
                402,
                R"({"error":"e","code":"credits_exhausted","auto_refill_started":true,"retry_after_seconds":30})");
        QVERIFY(credits && credits->creditsError());
        QCOMPARE(credits->creditsError()->autoRefillStarted, true);
        QCOMPARE(credits->creditsError()->retryAfterSeconds, 30);
    }

    // streamError returns the error instead of throwing and takes a fallback text from the caller.
    // It can act on the code when "error" is missing, and it recognises a different set of codes
    // than validate.
    void streamErrorMapsFailureBodies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Case>("errorCase");
        QTest::addColumn<QString>("description");

        QTest::newRow("plain text") << 500 << QByteArray("oops") << Case::serverError
                                    << u"Daemon error (500): Edit request failed"_qs;
        QTest::newRow("error text") << 500 << QByteArray(R"({"error":"boom"})") << Case::serverError
                                    << u"Daemon error (500): boom"_qs;
        // validate gives a serverError for this very body, because it insists on "error".
        QTest::newRow("credits without error")
                << 402 << QByteArray(R"({"code":"credits_exhausted"})") << Case::creditsExhausted
                << u"Credit balance exhausted. Purchase credits to continue."_qs;
        QTest::newRow("429 daily limit") << 429 << QByteArray(R"({"code":"daily_limit_reached"})")
                                         << Case::quotaExceeded << u"Quota limit reached"_qs;
        // A 429 without a quota code means the agent is busy. The fixed text replaces the server's
        // own, even when "error" is present.
        QTest::newRow("429 other code")
                << 429 << QByteArray(R"({"error":"x","code":"y"})") << Case::queueFull
                << u"Agent is busy, try again in a moment"_qs;
        QTest::newRow("429 no body") << 429 << QByteArray() << Case::queueFull
                                     << u"Agent is busy, try again in a moment"_qs;
        // validate maps this code to validation; here it is unknown, so only the error text
        // survives.
        QTest::newRow("display name is no stream code")
                << 400 << QByteArray(R"({"error":"Name taken","code":"display_name_taken"})")
                << Case::serverError << u"Daemon error (400): Name taken"_qs;
        // The code selects validation on its own, and the caller's fallback then stands alone,
        // without the "Daemon error" prefix.
        QTest::newRow("agent not found without error")
                << 404 << QByteArray(R"({"code":"agent_not_found"})") << Case::validation
                << u"Edit request failed"_qs;
        QTest::newRow("skill recommendation")
                << 410 << QByteArray(R"({"error":"Expired","code":"skill_recommendation_expired"})")
                << Case::validation << u"Expired"_qs;
    }
    void streamErrorMapsFailureBodies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(Case, errorCase);
        QFETCH(QString, description);
        const DaemonClientError error =
                DaemonClient::streamError(status, body, u"Edit request failed"_qs);
        QCOMPARE(error.errorCase(), errorCase);
        QCOMPARE(error.errorDescription(), description);
    }

    // For captures the status picks the case, and the body mostly supplies the text. Codes that
    // matter elsewhere, such as quota_exceeded or credits_exhausted, do not change the result in
    // these rows.
    void captureFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Case>("errorCase");
        QTest::addColumn<QString>("description");
        QTest::newRow("403 any body")
                << 403 << QByteArray(R"({"error":"x","code":"quota_exceeded"})")
                << Case::screenRecordingDenied << u"Screen Recording permission is required"_qs;
        // A 404 can mean two things. With a JSON code the engine knows the request but not the
        // window; the HTML body in the next row is taken as an engine without the screenshot
        // endpoint.
        QTest::newRow("404 with code")
                << 404 << QByteArray(R"({"code":"window_not_found"})") << Case::windowNotFound
                << u"Window not found (window_not_found)"_qs;
        QTest::newRow("404 html") << 404 << QByteArray("<html>Not Found</html>")
                                  << Case::screenshotEndpointUnavailable
                                  << u"Screenshot not supported by the current engine version"_qs;
        // With no readable body, "capture_failed" fills the place of the reason; the next row
        // shows the error text taking over when there is one.
        QTest::newRow("502 no body") << 502 << QByteArray() << Case::captureFailed
                                     << u"Capture failed: capture_failed"_qs;
        QTest::newRow("502 error") << 502 << QByteArray(R"({"error":"no display"})")
                                   << Case::captureFailed << u"Capture failed: no display"_qs;
        QTest::newRow("500 error") << 500 << QByteArray(R"({"error":"bad"})") << Case::serverError
                                   << u"Daemon error (500): bad"_qs;
        // The fallback text is built into the capture mapping, whereas streamError gets its own
        // from the caller.
        QTest::newRow("500 no body") << 500 << QByteArray() << Case::serverError
                                     << u"Daemon error (500): captureWindow failed"_qs;
        QTest::newRow("credits code ignored")
                << 402 << QByteArray(R"({"error":"pay","code":"credits_exhausted"})")
                << Case::serverError << u"Daemon error (402): pay"_qs;
    }
    void captureFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(Case, errorCase);
        QFETCH(QString, description);
        const DaemonClientError error = DaemonClient::captureErrorForStatus(status, body);
        QCOMPARE(error.errorCase(), errorCase);
        QCOMPARE(error.errorDescription(), description);
    }

    // These texts are user visible and compared word for word. Status 0 is still printed in the
    // serverError text, so errors raised without an HTTP answer read "Daemon error (0)".
    void fixedErrorTexts()
    {
        QCOMPARE(DaemonClientError::idempotentRequestFailed().errorDescription(),
                 u"The previous delivery attempt failed"_qs);
        QCOMPARE(DaemonClientError::idempotentRequestInProgress().errorDescription(),
                 u"The previous delivery attempt is still unresolved"_qs);
        QCOMPARE(DaemonClientError::serverError(0, u"x"_qs).errorDescription(),
                 u"Daemon error (0): x"_qs);
    }
};

// Runs the tests under QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDaemonClientFrame)
#include "tst_daemon_client_frame.moc"

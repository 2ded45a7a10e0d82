// The cloud client's pure pieces: routes, credentials, errors, the failure
// mapping, addresses and the wire records.

#include "cloud/auth/AuthManager.h"
#include "cloud/client/MorvaneClient.h"
#include "cloud/records/CloudJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using namespace vantor;
using ErrorCase = MorvaneClientError::Case;

// The row tables pass their values from a _data method to its test through Qt's meta-type system,
// so the enum and optional types used as columns are declared here. The macro has to stand at
// global scope, which is why the names are written out with their namespace.
Q_DECLARE_METATYPE(vantor::Endpoint::Case)
Q_DECLARE_METATYPE(vantor::MorvaneClientError::Case)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<vantor::PlanTier>)

namespace {

// Fills the aggregate by position, so a new member in cloud::Response would have to be matched
// here. The second member is set to true; a Response left at its defaults passes validate()
// whatever its body says, as validatePassesWhatIsNoHttpFailure checks.
cloud::Response httpResponse(int status)
{
    return cloud::Response {QUrl(u"https://cloud.test/x"_qs), true, status, {}};
}

// Turns the throwing check into a value the tests can compare: empty means the answer passed.
// Another type of exception is not caught and fails the running test. The argument order is the
// reverse of validate(), which takes the body first.
std::optional<MorvaneClientError> validated(const cloud::Response &response, const QByteArray &body)
{
    try {
        MorvaneClient::validate(body, response);
    } catch (const MorvaneClientError &error) {
        return error;
    }
    return std::nullopt;
}

// The decoding failure's text, or the empty text when it decodes.
template<typename F>
QString decodeFailure(F decode)
{
    try {
        decode();
    } catch (const json::DecodeError &error) {
        // An error without a detail becomes "failed", since an empty result already means that
        // decoding worked.
        return error.detail().isEmpty() ? QStringLiteral("failed") : error.detail();
    }
    return QString();
}

// parseObject throws a DecodeError when the text is not a JSON object. Tests that expect a failure
// therefore call this inside the lambda given to decodeFailure.
json::Reader reader(const QByteArray &text)
{
    return json::Reader(json::parseObject(text));
}

// Gives each client its own new AuthManager, so no sign-in state passes from one test to another.
// The tests use these clients only to form addresses.
MorvaneClient clientAt(const QString &base)
{
    return MorvaneClient(QUrl(base), std::make_shared<AuthManager>());
}

} // namespace

// QTest calls each private slot in turn. A slot whose name ends in _data fills a table, and the
// slot with the same name without that ending runs once per row, reading the row with QFETCH under
// the exact column name and type. The class has no fields, so no test depends on another having
// run. A failed QCOMPARE or QVERIFY returns from the slot and the remaining checks of that row are
// skipped.
class TestCloudRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Holds the endpoints that take no identifier; those that do are built by static functions and
    // checked in endpointsWithIdentifiers.
    void endpointTable_data()
    {
        QTest::addColumn<Endpoint::Case>("endpointCase");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("method");
        using C = Endpoint::Case;
        QTest::newRow("channels") << C::channels << u"/api/v1/channels"_qs << QByteArray("GET");
        QTest::newRow("agents") << C::agents << u"/api/v1/agents"_qs << QByteArray("GET");
        // The model list sits under /v1, without the /api in front that the other rows have.
        QTest::newRow("models") << C::models << u"/v1/llm-models"_qs << QByteArray("GET");
        QTest::newRow("checkout") << C::billingCheckout << u"/api/v1/billing/checkout"_qs
                                  << QByteArray("POST");
        QTest::newRow("portal") << C::billingPortal << u"/api/v1/billing/portal"_qs
                                << QByteArray("POST");
        QTest::newRow("plans") << C::billingPlans << u"/api/v1/billing/plans"_qs
                               << QByteArray("GET");
        QTest::newRow("credits") << C::creditsCheckout << u"/api/v1/billing/credits/checkout"_qs
                                 << QByteArray("POST");
        QTest::newRow("refill") << C::creditsAutoRefill << u"/api/v1/billing/credits/auto-refill"_qs
                                << QByteArray("PATCH");
        QTest::newRow("me") << C::authMe << u"/api/v1/auth/me"_qs << QByteArray("GET");
        // Shares its path with "me" above: reading the account is a GET, and changing the
        // onboarding answers is a PATCH on the same address. Only the method tells the two apart.
        QTest::newRow("onboarding")
                << C::updateOnboarding << u"/api/v1/auth/me"_qs << QByteArray("PATCH");
        QTest::newRow("upload") << C::uploadImage << u"/api/v1/uploads"_qs << QByteArray("POST");
    }
    void endpointTable()
    {
        QFETCH(Endpoint::Case, endpointCase);
        QFETCH(QString, path);
        QFETCH(QByteArray, method);
        const Endpoint endpoint(endpointCase);
        QCOMPARE(endpoint.path(), path);
        // path() is the readable text and urlPath().encoded() is what goes into the request. They
        // agree for these rows because no segment holds a character that needs escaping.
        QCOMPARE(endpoint.urlPath().encoded(), path);
        QCOMPARE(endpoint.method(), method);
    }

    // An identifier comes from outside the client, so it must not be able to change the shape of
    // the address. Listing and sending messages share one path and differ in method.
    void endpointsWithIdentifiers()
    {
        QCOMPARE(Endpoint::messages(u"c1"_qs).path(), u"/api/v1/channels/c1/messages"_qs);
        QCOMPARE(Endpoint::sendMessage(u"c1"_qs).path(), u"/api/v1/channels/c1/messages"_qs);
        QCOMPARE(Endpoint::messages(u"c1"_qs).method(), QByteArray("GET"));
        QCOMPARE(Endpoint::sendMessage(u"c1"_qs).method(), QByteArray("POST"));
        QCOMPARE(Endpoint::agent(u"a1"_qs).method(), QByteArray("GET"));
        // The text keeps the identifier as it is; the request sends it as one segment.
        QCOMPARE(Endpoint::agent(QString()).path(), u"/api/v1/agents/"_qs);
        QCOMPARE(Endpoint::agent(u"a/b?c"_qs).path(), u"/api/v1/agents/a/b?c"_qs);
        // The slash and the question mark are escaped, so "a/b?c" stays one segment, "a%2Fb%3Fc".
        // Unescaped, the slash would start a new segment and the question mark would start the
        // query.
        QCOMPARE(Endpoint::agent(u"a/b?c"_qs).urlPath().encoded(), u"/api/v1/agents/a%2Fb%3Fc"_qs);
        // An empty segment would leave the address of the whole agent list, and ".." would climb
        // to the parent path, so neither may be sent. path() still gives their text, which error
        // messages use.
        QVERIFY(!Endpoint::agent(QString()).urlPath().isSendable());
        QVERIFY(!Endpoint::agent(u".."_qs).urlPath().isSendable());
    }

    // Sets the two ways of joining an address side by side. appendedURL adds the path after the
    // base's own path, while resolvedURL starts again at the origin and drops the base's path.
    void addresses_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("appendedAgents");
        QTest::addColumn<QString>("resolvedLogin");
        QTest::newRow("bare origin") << u"https://h"_qs << u"https://h/api/v1/agents"_qs
                                     << u"https://h/api/v1/auth/login"_qs;
        QTest::newRow("path prefix") << u"https://h/p"_qs << u"https://h/p/api/v1/agents"_qs
                                     << u"https://h/api/v1/auth/login"_qs;
        QTest::newRow("prefix with slash") << u"https://h/p/"_qs << u"https://h/p/api/v1/agents"_qs
                                           << u"https://h/api/v1/auth/login"_qs;
        // The port survives both ways. The base's query x=1 moves behind the appended path, but is
        // dropped when the path is resolved from the origin.
        QTest::newRow("port and query")
                << u"https://h:8443/p?x=1"_qs << u"https://h:8443/p/api/v1/agents?x=1"_qs
                << u"https://h:8443/api/v1/auth/login"_qs;
    }
    void addresses()
    {
        QFETCH(QString, base);
        QFETCH(QString, appendedAgents);
        QFETCH(QString, resolvedLogin);
        const MorvaneClient client = clientAt(base);
        QCOMPARE(client.appendedURL(Endpoint(Endpoint::Case::agents).urlPath()).toString(),
                 appendedAgents);
        // The last argument is the text for the error thrown when no address can be formed;
        // addressesThatCannotBeFormed checks where it ends up.
        QCOMPARE(client.resolvedURL(u"/api/v1/auth/login", {}, u"Invalid login URL"_qs).toString(),
                 resolvedLogin);
    }

    void addressesThatCannotBeFormed()
    {
        const MorvaneClient client = clientAt(u"https://h/p"_qs);
        QCOMPARE(client.resolvedURL(u"/api/v1/meeting/transcriptions", {}, {}).toString(),
                 u"https://h/api/v1/meeting/transcriptions"_qs);
        // Query pairs keep the order they are given in. The plus sign must leave as %2B, because
        // many servers read a bare plus in a query as a space, so "a+b" would arrive as "a b". The
        // comparison uses the fully encoded form to make that visible.
        QCOMPARE(client.resolvedURL(UrlPath(u"/api/v1/channels/slack/installs") / u"X"_qs
                                            / u"channels"_qs,
                                    {{u"refresh"_qs, u"true"_qs}, {u"q"_qs, u"a+b"_qs}}, {})
                         .toString(QUrl::FullyEncoded),
                 u"https://h/api/v1/channels/slack/installs/X/channels?refresh=true&q=a%2Bb"_qs);
        // appendedURL reports a path that cannot be sent by throwing. QFAIL records the failure
        // and leaves the slot, so reaching it means that nothing was thrown.
        try {
            client.appendedURL(Endpoint::agent(u".."_qs).urlPath());
            QFAIL("a parent-folder segment was accepted");
        } catch (const MorvaneClientError &error) {
            // Status 0 marks a failure made in the client, before any server answered. The text
            // names the path in its readable form.
            QCOMPARE(error.status(), 0);
            QCOMPARE(error.text(), u"Invalid URL: /api/v1/agents/.."_qs);
        }
        // "not a base" still parses as a relative URL, so the missing host is only noticed when an
        // address is resolved against it. The caller's text then becomes the body of an HTTP 0
        // error.
        const MorvaneClient relative = clientAt(u"not a base"_qs);
        try {
            relative.resolvedURL(u"/api/v1/auth/login", {}, u"Invalid login URL"_qs);
            QFAIL("a base without a host was accepted");
        } catch (const MorvaneClientError &error) {
            QCOMPARE(error.errorCase(), ErrorCase::httpError);
            QCOMPARE(error.errorDescription(), u"HTTP 0: Invalid login URL"_qs);
        }
    }

    void credentialHeaders()
    {
        // The token is put behind "Bearer " unchanged. An empty token leaves the trailing space,
        // and " t " gives two spaces after the word, since nothing is trimmed.
        QCOMPARE(AuthCredential::bearer(QString()).headers(),
                 (QMap<QString, QString> {{u"Authorization"_qs, u"Bearer "_qs}}));
        QCOMPARE(AuthCredential::bearer(u" t "_qs).headers(),
                 (QMap<QString, QString> {{u"Authorization"_qs, u"Bearer  t "_qs}}));
        QCOMPARE(AuthCredential::apiKey(u"k"_qs).headers(),
                 (QMap<QString, QString> {{u"X-API-Key"_qs, u"k"_qs}}));
        // Equality includes the kind of credential: the same text as an API key and as a bearer
        // token makes two different credentials.
        QVERIFY(AuthCredential::apiKey(u"k"_qs) != AuthCredential::bearer(u"k"_qs));
    }

    // A stored credential is one text with its kind as a prefix, "bearer:" or "api_key:". Only the
    // first prefix is taken off, and a text without a known prefix is a bearer token as a whole.
    void storedCredential_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("isApiKey");
        QTest::addColumn<QString>("value");
        QTest::newRow("bearer") << u"bearer:t"_qs << false << u"t"_qs;
        QTest::newRow("api key") << u"api_key:k"_qs << true << u"k"_qs;
        // An empty key is still an API key, so the prefix alone decides the kind.
        QTest::newRow("empty api key") << u"api_key:"_qs << true << QString();
        QTest::newRow("no prefix") << u"plain"_qs << false << u"plain"_qs;
        // Only the leading prefix counts: "bearer:api_key:x" is the bearer token "api_key:x", and
        // does not become an API key on a second pass.
        QTest::newRow("bearer holding api_key")
                << u"bearer:api_key:x"_qs << false << u"api_key:x"_qs;
        QTest::newRow("api key holding bearer") << u"api_key:bearer:x"_qs << true << u"bearer:x"_qs;
        // The prefix is matched by exact case. "Bearer:x" has no known prefix, so all of it,
        // including "Bearer:", becomes the token.
        QTest::newRow("prefix in upper case") << u"Bearer:x"_qs << false << u"Bearer:x"_qs;
    }
    void storedCredential()
    {
        QFETCH(QString, stored);
        QFETCH(bool, isApiKey);
        QFETCH(QString, value);
        const AuthCredential credential = AuthManager::credentialFromStored(stored);
        QCOMPARE(credential,
                 isApiKey ? AuthCredential::apiKey(value) : AuthCredential::bearer(value));
        // The way back is checked only for prefixed texts. "plain" is read as a bearer token, and
        // bearer tokens are written with their prefix, so it would not return as it was.
        if (stored.startsWith(u"api_key:") || stored.startsWith(u"bearer:"))
            QCOMPARE(AuthManager::storedValue(credential), stored);
    }

    // After "HTTP" and the status comes the first of these that applies: the body's "message" if
    // it is a string, its "error", or else the body exactly as received.
    void errorDescriptions_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("description");
        QTest::newRow("message wins")
                << 400 << u"{\"message\":\"m\",\"error\":\"e\"}"_qs << u"HTTP 400: m"_qs;
        // A "message" of another type is passed over and does not spoil the rest: with the number
        // 1 there, the text "x" from "error" is shown.
        QTest::newRow("message not a string")
                << 400 << u"{\"message\":1,\"error\":\"x\"}"_qs << u"HTTP 400: x"_qs;
        QTest::newRow("array") << 400 << u"[\"a\"]"_qs << u"HTTP 400: [\"a\"]"_qs;
        // An object with neither member is shown as its raw text, so "{}" appears in the
        // description.
        QTest::newRow("empty object") << 409 << u"{}"_qs << u"HTTP 409: {}"_qs;
        QTest::newRow("empty body") << 400 << QString() << u"HTTP 400: "_qs;
        QTest::newRow("html") << 500 << u"<h1>down</h1>"_qs << u"HTTP 500: <h1>down</h1>"_qs;
    }
    void errorDescriptions()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(QString, description);
        const auto error = MorvaneClientError::httpError(status, text);
        QCOMPARE(error.errorDescription(), description);
        // text() keeps the whole body even when the description shows only one member of it, so
        // callers can still read the other members.
        QCOMPARE(error.text(), text);
        QCOMPARE(error.status(), status);
    }

    // The cases that are not plain HTTP errors word themselves differently: OAuth adds a prefix,
    // quota shows the server's message alone, and exhausted credits have a fixed sentence.
    void otherDescriptions()
    {
        QCOMPARE(MorvaneClientError::oauthFailed(u"No HTTP response"_qs).errorDescription(),
                 u"OAuth failed: No HTTP response"_qs);
        const QuotaError quota {u"quota_exceeded"_qs, u"Monthly quota used"_qs, {}, {}};
        QCOMPARE(MorvaneClientError::quotaExceeded(quota).errorDescription(),
                 u"Monthly quota used"_qs);
        QCOMPARE(MorvaneClientError::creditsExhausted({u"credits_exhausted"_qs, false, 0})
                         .errorDescription(),
                 u"Credit balance exhausted. Purchase credits to continue."_qs);
    }

    // What "detail" holds depends on the expected case: the raw body for an HTTP error, the
    // message for a quota error, and the refill flag and the wait in seconds for exhausted
    // credits. The case travels as an int so that -1 can stand for an answer that passes.
    void validateMapping_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("errorCase"); // -1: passes
        QTest::addColumn<QString>("detail");
        QTest::addColumn<std::optional<PlanTier>>("plan");
        const int pass = -1;
        const int http = int(ErrorCase::httpError);
        const int quota = int(ErrorCase::quotaExceeded);
        const int credits = int(ErrorCase::creditsExhausted);
        const std::optional<PlanTier> none;
        // The status is looked at before the body: 399 is below the error range, so even a quota
        // code in the body raises nothing.
        QTest::newRow("399 passes")
                << 399 << QByteArray("{\"code\":\"quota_exceeded\"}") << pass << QString() << none;
        // Members that are missing take defaults, no refill started and a wait of 0, giving "false
        // 0".
        QTest::newRow("credits, defaults") << 402 << QByteArray("{\"code\":\"credits_exhausted\"}")
                                           << credits << u"false 0"_qs << none;
        QTest::newRow("credits, given")
                << 402
                << QByteArray("{\"code\":\"credits_exhausted\",\"auto_refill_started\":true,"
                              "\"retry_after_seconds\":30}")
                << credits << u"true 30"_qs << none;
        // The members are also accepted under their camel-case names. The status is 400 here, not
        // 402, so it is the code in the body that selects the case.
        QTest::newRow("credits, field names")
                << 400
                << QByteArray("{\"code\":\"credits_exhausted\",\"autoRefillStarted\":true,"
                              "\"retryAfterSeconds\":5}")
                << credits << u"true 5"_qs << none;
        // The daily limit is reported as a quota error too. Its message is taken from "message",
        // then from "error", and finally from a fixed sentence, as the next two rows show.
        QTest::newRow("daily, error text")
                << 429 << QByteArray("{\"code\":\"daily_limit_reached\",\"error\":\"Daily limit\"}")
                << quota << u"Daily limit"_qs << none;
        QTest::newRow("daily, no text") << 429 << QByteArray("{\"code\":\"daily_limit_reached\"}")
                                        << quota << u"Quota limit reached"_qs << none;
        QTest::newRow("message wins")
                << 429
                << QByteArray("{\"code\":\"quota_exceeded\",\"error\":\"e\",\"message\":\"m\"}")
                << quota << u"m"_qs << none;
        QTest::newRow("plan") << 429
                              << QByteArray(
                                         "{\"code\":\"quota_exceeded\",\"current_plan\":\"pro\"}")
                              << quota << u"Quota limit reached"_qs << std::optional(PlanTier::pro);
        QTest::newRow("plan by field name")
                << 429 << QByteArray("{\"code\":\"quota_exceeded\",\"currentPlan\":\"max\"}")
                << quota << u"Quota limit reached"_qs << std::optional(PlanTier::max);
        // Plan names are matched by exact case. "Pro" gives no plan, but the answer is still a
        // quota error, so an unknown plan name does not hide the limit from the user.
        QTest::newRow("plan in another case")
                << 429 << QByteArray("{\"code\":\"quota_exceeded\",\"current_plan\":\"Pro\"}")
                << quota << u"Quota limit reached"_qs << none;
        // A code outside the known set leaves an ordinary HTTP error that keeps the whole body, so
        // nothing the server said is lost.
        QTest::newRow("other code")
                << 401 << QByteArray("{\"code\":\"unauthorized\",\"message\":\"no\"}") << http
                << u"{\"code\":\"unauthorized\",\"message\":\"no\"}"_qs << none;
        QTest::newRow("code of another type")
                << 429 << QByteArray("{\"code\":7}") << http << u"{\"code\":7}"_qs << none;
        // A known code is not enough when another member has the wrong type: the body then counts
        // as unreadable and the result falls back to the HTTP error. This is stricter than the
        // description of an HTTP error, which merely skips such a message.
        QTest::newRow("member of another type")
                << 429 << QByteArray("{\"code\":\"quota_exceeded\",\"message\":1}") << http
                << u"{\"code\":\"quota_exceeded\",\"message\":1}"_qs << none;
        QTest::newRow("html page") << 500 << QByteArray("<html>oops</html>") << http
                                   << u"<html>oops</html>"_qs << none;
        // A body that is not valid UTF-8 gives an empty text, not a string of replacement
        // characters.
        QTest::newRow("not utf-8")
                << 500 << QByteArray("\xff\xfe\xfd") << http << QString() << none;
    }
    void validateMapping()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, errorCase);
        QFETCH(QString, detail);
        QFETCH(std::optional<PlanTier>, plan);
        const auto error = validated(httpResponse(status), body);
        // Rows that pass end here, because the checks below dereference the error.
        if (errorCase < 0) {
            QVERIFY(!error);
            return;
        }
        QVERIFY(error);
        QCOMPARE(int(error->errorCase()), errorCase);
        // The accessor for a case's record is used only once the case is known. The switch has no
        // default, so compilers that warn about unhandled enum values can point here when a case
        // is added.
        switch (error->errorCase()) {
        case ErrorCase::httpError:
            QCOMPARE(error->status(), status);
            QCOMPARE(error->text(), detail);
            break;
        case ErrorCase::quotaExceeded:
            QCOMPARE(error->quotaError()->message, detail);
            QCOMPARE(error->quotaError()->currentPlan, plan);
            break;
        case ErrorCase::creditsExhausted:
            // Joins both members into one text to fit the shared "detail" column: a started refill
            // and a wait of 30 seconds read "true 30".
            QCOMPARE(QStringLiteral("%1 %2")
                             .arg(error->creditsError()->autoRefillStarted ? u"true"_qs
                                                                           : u"false"_qs)
                             .arg(error->creditsError()->retryAfterSeconds),
                     detail);
            break;
        // validate() looks at HTTP answers only; OAuth failures must not come out of it.
        case ErrorCase::oauthFailed:
            QFAIL("unexpected case");
        }
    }

    void validatePassesWhatIsNoHttpFailure()
    {
        // A default Response did not come from an HTTP exchange with an error status, so even a
        // body with a quota code passes.
        QVERIFY(!validated(cloud::Response {}, QByteArray("{\"code\":\"quota_exceeded\"}")));
        // The reverse also holds: an error status is enough by itself, with no body to explain it.
        QVERIFY(validated(httpResponse(400), QByteArray()));
    }

    // The reset time is optional and read leniently: a time that cannot be read leaves the field
    // empty and does not change the error's case.
    void quotaResetTime()
    {
        const auto whole = validated(httpResponse(429),
                                     QByteArray("{\"code\":\"quota_exceeded\",\"reset_at\":\"2025-"
                                                "03-01T10:00:00+01:00\"}"));
        // Two QDateTime values are equal when they mean the same instant, so 10:00 at an offset of
        // +01:00 matches 09:00 UTC.
        QCOMPARE(whole->quotaError()->resetAt,
                 std::optional(QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC)));
        const auto fractional = validated(
                httpResponse(429),
                QByteArray(
                        "{\"code\":\"quota_exceeded\",\"reset_at\":\"2025-03-01T10:00:00.5Z\"}"));
        // Fractional seconds are not read in this field, unlike in the meeting and channel dates
        // below. The quota error stays, without a reset time.
        QCOMPARE(fractional->errorCase(), ErrorCase::quotaExceeded);
        QVERIFY(!fractional->quotaError()->resetAt);
    }

    void loginAnswer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decodes");
        // The three required members without their braces, so that a row can add more members
        // before closing the object.
        const QByteArray base = "\"user_id\":\"u\",\"tenant_id\":\"t\",\"access_token\":\"a\"";
        QTest::newRow("required only") << ("{" + base + "}") << true;
        QTest::newRow("field names")
                << QByteArray("{\"userId\":\"u\",\"tenantId\":\"t\",\"accessToken\":\"a\"}")
                << true;
        QTest::newRow("no tenant")
                << QByteArray("{\"user_id\":\"u\",\"access_token\":\"a\"}") << false;
        // Numbers are not converted from text: "3600" in quotes fails the whole answer, although
        // the member itself is optional.
        QTest::newRow("expires_in as text") << ("{" + base + ",\"expires_in\":\"3600\"}") << false;
        // An optional member that is null counts as absent.
        QTest::newRow("null optionals")
                << ("{" + base + ",\"api_key\":null,\"user\":null,\"is_new_user\":null}") << true;
        // The user object may be missing, but once it is there it must be complete. One without a
        // username fails the whole login answer.
        QTest::newRow("user without username")
                << ("{" + base + ",\"user\":{\"email\":\"e\"}}") << false;
    }
    void loginAnswer()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, decodes);
        const QString failure = decodeFailure([&] { AuthLoginResponse::fromJson(reader(body)); });
        QCOMPARE(failure.isEmpty(), decodes);
        if (decodes) {
            const auto answer = AuthLoginResponse::fromJson(reader(body));
            QCOMPARE(answer.userId, u"u"_qs);
            QCOMPARE(answer.accessToken, u"a"_qs);
            // None of the rows that decode carries a user object, so the field has to be empty in
            // each of them.
            QVERIFY(!answer.user);
        }
    }

    void loginAnswerInFull()
    {
        // Members that the record does not know, such as "extra", are ignored, so the server can
        // add new ones without breaking sign-in.
        const auto answer = AuthLoginResponse::fromJson(reader(
                "{\"user_id\":\"u\",\"tenant_id\":\"t\",\"access_token\":\"a\","
                "\"refresh_token\":\"r\",\"expires_in\":3600,\"api_key\":\"k\",\"tier\":\"pro\","
                "\"is_new_user\":true,\"user\":{\"email\":\"e@x\",\"username\":\"e\","
                "\"picture\":\"p\"},\"extra\":1}"));
        // The members are listed by position. The empty one inside the user is a field for which
        // this answer has no member.
        AuthLoginResponse expected {
                u"u"_qs,   u"t"_qs, u"a"_qs,
                u"r"_qs,   3600,    u"k"_qs,
                u"pro"_qs, true,    AuthLoginUser {u"e@x"_qs, u"e"_qs, {}, u"p"_qs}};
        QCOMPARE(answer, expected);
    }

    void requestBodies()
    {
        // The record holds only the code and the redirect address; toJson adds the provider
        // itself.
        QCOMPARE(AuthGoogleRegisterRequest({u"c"_qs, u"https://x/cb"_qs}).toJson(),
                 (QJsonObject {{u"provider"_qs, u"google"_qs},
                               {u"code"_qs, u"c"_qs},
                               {u"redirect_uri"_qs, u"https://x/cb"_qs}}));
        const QJsonObject create =
                CreateMeetingTranscriptionRequest {u"job"_qs, u"m.m4a"_qs,       u"audio/mp4"_qs,
                                                   12,        QString(64, u'a'), {}}
                        .toJson();
        // QJsonObject returns its keys in sorted order, so the list is alphabetical and does not
        // follow the order of the fields.
        QCOMPARE(create.keys(),
                 (QStringList {u"client_job_id"_qs, u"content_type"_qs, u"expected_bytes"_qs,
                               u"filename"_qs, u"keyterms"_qs, u"sha256"_qs}));
        // With no key terms the member is still sent, as an empty array and not as null.
        QVERIFY(create.value(u"keyterms").isArray());
        QVERIFY(create.value(u"keyterms").toArray().isEmpty());
        // Answers not given are sent as empty texts and an empty list, not left out, and toJson
        // adds onboarding_completed as true. An update of this kind therefore always completes
        // onboarding.
        const QJsonObject onboarding = OnboardingUpdate {u"engineer"_qs, {}, {}, {}}.toJson();
        QCOMPARE(onboarding,
                 (QJsonObject {{u"role"_qs, u"engineer"_qs},
                               {u"role_custom"_qs, QString()},
                               {u"use_cases"_qs, QJsonArray()},
                               {u"use_cases_custom"_qs, QString()},
                               {u"onboarding_completed"_qs, true}}));
    }

    void models()
    {
        QCOMPARE(ModelsResponse::fromJson(reader("{\"models\":[]}")).models.size(), 0);
        const auto list =
                ModelsResponse::fromJson(
                        reader("{\"models\":[{\"id\":\"b\",\"provider\":\"p\",\"tier\":\"pro\","
                               "\"priority\":2},{\"id\":\"a\",\"provider\":\"p\",\"tier\":\"free\","
                               "\"priority\":1}]}"))
                        .models;
        QCOMPARE(list.size(), 2);
        // The list keeps the server's order: "b" stays first although "a" has the lower priority
        // number. Sorting is left to whoever uses the list.
        QCOMPARE(list.first().id, u"b"_qs);
        QVERIFY(!decodeFailure([] { json::parseObject("[]"); }).isEmpty());
        // A model that cannot be read is left out of the list.
        QVERIFY(ModelsResponse::fromJson(reader("{\"models\":[{\"id\":\"a\"}]}")).models.isEmpty());
    }

    // An empty "failure" means the date is readable. Both whole and fractional seconds are
    // accepted, but a time and a zone are required, since without them the text does not name one
    // instant.
    void meetingDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("failure");
        QTest::newRow("fractional") << u"2025-01-02T03:04:05.678Z"_qs << QString();
        QTest::newRow("whole seconds") << u"2025-01-02T03:04:05Z"_qs << QString();
        QTest::newRow("offset") << u"2025-01-02T03:04:05+09:00"_qs << QString();
        QTest::newRow("date only") << u"2025-01-01"_qs << u"Invalid ISO-8601 date: 2025-01-01"_qs;
        QTest::newRow("no zone") << u"2025-01-02T03:04:05"_qs
                                 << u"Invalid ISO-8601 date: 2025-01-02T03:04:05"_qs;
    }
    void meetingDates()
    {
        QFETCH(QString, text);
        QFETCH(QString, failure);
        // Only expires_at changes between the rows and the rest of the record is valid, so a
        // failure can come only from the date.
        const QByteArray body = "{\"id\":\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\",\"state\":"
                                "\"upload_pending\",\"expires_at\":\""
                + text.toUtf8() + "\"}";
        QCOMPARE(decodeFailure([&] { MeetingTranscriptionUpload::fromJson(reader(body)); }),
                 failure);
    }

    void uploadRecord()
    {
        const auto upload = MeetingTranscriptionUpload::fromJson(reader(
                "{\"id\":\"e621e1f8-c36c-495a-93fc-0c247a3e6e5f\",\"state\":\"upload_pending\","
                "\"upload_url\":\"https://store.test/o?sig=1\","
                "\"upload_headers\":{\"x-amz-checksum-sha256\":\"abc=\",\"Content-Type\":\"audio/"
                "mp4\"},"
                "\"upload_expires_at\":\"2025-01-02T03:04:05Z\",\"expires_at\":\"2025-01-03T03:04:"
                "05.1Z\"}"));
        // A QUuid compares by value, so the lower-case text equals the upper-case one.
        // lowerUuidString gives the lower-case form without the braces that QUuid::toString adds
        // by default.
        QCOMPARE(upload.id, QUuid(u"{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}"_qs));
        QCOMPARE(cloud::lowerUuidString(upload.id), u"e621e1f8-c36c-495a-93fc-0c247a3e6e5f"_qs);
        // The query must survive decoding, because a presigned address carries its signature
        // there.
        QCOMPARE(upload.uploadUrl->toString(), u"https://store.test/o?sig=1"_qs);
        QCOMPARE(upload.uploadHeaders->value(u"Content-Type"_qs), u"audio/mp4"_qs);
        QCOMPARE(upload.uploadHeaders->value(u"x-amz-checksum-sha256"_qs), u"abc="_qs);
        // Outside the upload phase the record has nothing to upload to. A null upload_url and the
        // two absent members all read as empty.
        const auto bare = MeetingTranscriptionUpload::fromJson(
                reader("{\"id\":\"e621e1f8-c36c-495a-93fc-0c247a3e6e5f\",\"state\":\"submitting\","
                       "\"upload_url\":null,\"expires_at\":\"2025-01-03T03:04:05Z\"}"));
        QVERIFY(!bare.uploadUrl && !bare.uploadHeaders && !bare.uploadExpiresAt);
        QCOMPARE(bare.state, CloudMeetingTranscriptionState::submitting);
        // QUuid turns unreadable text into a null id without complaint, so the decoder has to
        // refuse it itself; otherwise later requests would ask for a job that does not exist.
        QVERIFY(!decodeFailure([] {
                     MeetingTranscriptionUpload::fromJson(
                             reader("{\"id\":\"not-a-uuid\",\"state\":\"submitting\","
                                    "\"expires_at\":\"2025-01-03T03:04:05Z\"}"));
                 }).isEmpty());
    }

    // Each row's "members" text is spliced into a complete record just before the closing brace,
    // and so begins with a comma unless it is empty.
    void jobRecord_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("required only") << QByteArray() << true;
        QTest::newRow("utterance without labels or words")
                << QByteArray(",\"utterances\":[{\"start\":0,\"end\":5,\"text\":\"hi\","
                              "\"confidence\":0.5}]")
                << true;
        // One incomplete word fails the whole job. The transcript is not shortened silently,
        // whereas the model list drops the entries it cannot read.
        QTest::newRow("word without confidence")
                << QByteArray(",\"utterances\":[{\"start\":0,\"end\":5,\"text\":\"hi\","
                              "\"confidence\":0.5,\"words\":[{\"text\":\"hi\",\"start\":0,"
                              "\"end\":5}]}]")
                << false;
        QTest::newRow("utterance without text")
                << QByteArray(",\"utterances\":[{\"start\":0,\"end\":5,\"confidence\":0.5}]")
                << false;
        QTest::newRow("optional texts null")
                << QByteArray(",\"error\":null,\"speech_model\":null,\"language_code\":null,"
                              "\"language_confidence\":null")
                << true;
    }
    void jobRecord()
    {
        QFETCH(QByteArray, members);
        QFETCH(bool, decodes);
        const QByteArray body = "{\"id\":\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\","
                                "\"state\":\"completed\",\"created_at\":\"2025-01-01T00:00:00Z\","
                                "\"updated_at\":\"2025-01-01T00:00:01Z\","
                                "\"expires_at\":\"2025-01-02T00:00:00Z\""
                + members + "}";
        QCOMPARE(decodeFailure([&] {
                     CloudMeetingTranscriptionJob::fromJson(reader(body));
                 }).isEmpty(),
                 decodes);
    }

    // These rows change required members, which could not be done by adding to a finished record,
    // so each gives its body in full.
    void jobRecordFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no created_at")
                << QByteArray("{\"id\":\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\",\"state\":"
                              "\"processing\",\"updated_at\":\"2025-01-01T00:00:01Z\","
                              "\"expires_at\":\"2025-01-02T00:00:00Z\"}");
        // State names are matched by exact case, so "Completed" is an unknown state, and an
        // unknown state is a failure, not a default.
        QTest::newRow("state in another case")
                << QByteArray("{\"id\":\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\",\"state\":"
                              "\"Completed\",\"created_at\":\"2025-01-01T00:00:00Z\","
                              "\"updated_at\":\"2025-01-01T00:00:01Z\","
                              "\"expires_at\":\"2025-01-02T00:00:00Z\"}");
    }
    void jobRecordFailures()
    {
        QFETCH(QByteArray, body);
        QVERIFY(!decodeFailure([&] {
                     CloudMeetingTranscriptionJob::fromJson(reader(body));
                 }).isEmpty());
    }

    // The server may report the flag nested in "onboarding" or flat beside it. An empty
    // "completed" means that it said nothing, which is not the same as false.
    void onboardingAnswer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<bool>>("completed");
        QTest::addColumn<bool>("decodes");
        // The two places contradict each other here on purpose: the nested false has to win over
        // the flat true.
        QTest::newRow("nested wins") << QByteArray(
                "{\"onboarding\":{\"completed\":false},\"onboarding_completed\":true}")
                                     << std::optional(false) << true;
        QTest::newRow("flat only")
                << QByteArray("{\"onboarding_completed\":true}") << std::optional(true) << true;
        QTest::newRow("flat by field name")
                << QByteArray("{\"onboardingCompleted\":true}") << std::optional(true) << true;
        QTest::newRow("neither") << QByteArray("{\"tier\":\"free\",\"quotas\":{}}")
                                 << std::optional<bool>() << true;
        // A null object counts as absent, so the flat member is used.
        QTest::newRow("nested null")
                << QByteArray("{\"onboarding\":null,\"onboarding_completed\":false}")
                << std::optional(false) << true;
        // An object that is present but lacks its flag is an error. It does not fall back to the
        // flat member, as null does.
        QTest::newRow("nested empty")
                << QByteArray("{\"onboarding\":{}}") << std::optional<bool>() << false;
        QTest::newRow("flat not a boolean") << QByteArray("{\"onboarding_completed\":\"yes\"}")
                                            << std::optional<bool>() << false;
    }
    void onboardingAnswer()
    {
        QFETCH(QByteArray, body);
        QFETCH(std::optional<bool>, completed);
        QFETCH(bool, decodes);
        QCOMPARE(decodeFailure([&] { OnboardingMeResponse::fromJson(reader(body)); }).isEmpty(),
                 decodes);
        // Decoding again is done only for rows that succeed, because a DecodeError thrown here
        // would leave the slot uncaught.
        if (decodes)
            QCOMPARE(OnboardingMeResponse::fromJson(reader(body)).completed(), completed);
    }

    void avatarPresets()
    {
        const auto &all = AvatarPreset::all();
        QCOMPARE(all.size(), 20);
        QCOMPARE(all.first().id, u"a-01"_qs);
        QCOMPARE(all.first().name, u"Avatar 1"_qs);
        QCOMPARE(all.last().id, u"a-20"_qs);
        QCOMPARE(all.last().name, u"Avatar 20"_qs);
        // Anchored at both ends, so nothing may stand before or after the expected path. Group 1
        // is the token, group 2 the preset's id, which must agree with the id in the record.
        static const QRegularExpression form(u"^/public/([A-Za-z0-9_-]{43})/(a-\\d\\d)\\.png$"_qs);
        QSet<QString> tokens;
        for (const AvatarPreset &preset : all) {
            QCOMPARE(preset.url.scheme(), u"https"_qs);
            const auto match = form.match(preset.url.path());
            QVERIFY2(match.hasMatch(), qPrintable(preset.url.toString()));
            QCOMPARE(match.captured(2), preset.id);
            tokens.insert(match.captured(1));
        }
        // A set drops duplicates, so 20 entries for 20 presets prove that no two share a token, as
        // a copied line in the table would cause.
        QCOMPARE(tokens.size(), 20);
        QVERIFY(AvatarPreset::presetIDs().contains(u"a-07"_qs));
        // Near misses: one digit, an upper-case letter, and the numbers just outside 01 to 20.
        for (const auto &other : {u"a-7"_qs, u"A-07"_qs, u"a-21"_qs, u"a-00"_qs})
            QVERIFY2(!AvatarPreset::presetIDs().contains(other), qPrintable(other));
    }

    void avatarBody()
    {
        // The image holds line breaks and dashes of its own, to show that its bytes are copied as
        // they are. The length is passed explicitly.
        const QByteArray image("\x89PNG\r\n\x1a\n-\r\n--B", 13);
        const QByteArray body = MorvaneClient::avatarUploadBody(u"B"_qs, image, u"image/png"_qs);
        // Written out byte by byte because multipart parsers depend on the exact line breaks: each
        // part has a blank line between headers and content, and the last boundary ends in two
        // more dashes. The content type appears twice, as the file's header and as a field.
        const QByteArray expected = "--B\r\n"
                                    "Content-Disposition: form-data; name=\"file\"; "
                                    "filename=\"avatar\"\r\n"
                                    "Content-Type: image/png\r\n"
                                    "\r\n"
                + image
                + "\r\n"
                  "--B\r\n"
                  "Content-Disposition: form-data; name=\"kind\"\r\n"
                  "\r\n"
                  "agent_avatar\r\n"
                  "--B\r\n"
                  "Content-Disposition: form-data; name=\"content_type\"\r\n"
                  "\r\n"
                  "image/png\r\n"
                  "--B--\r\n";
        QCOMPARE(body, expected);
        // An empty image with no type keeps all the parts. Their values are blank, but each blank
        // line and boundary stays in place, so the body can still be parsed.
        const QByteArray untyped = MorvaneClient::avatarUploadBody(u"B"_qs, {}, QString());
        QVERIFY(untyped.contains("Content-Type: \r\n\r\n\r\n--B\r\n"));
        QVERIFY(untyped.contains("name=\"content_type\"\r\n\r\n\r\n--B--\r\n"));
    }

    // The storage address may already carry the checksum in its query. The header with the same
    // name is then left out, so that the value is not sent twice; the other headers stay.
    void uploadRequest_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("headerNames");
        const QStringList all {u"Content-Type"_qs, u"X-Amz-Checksum-SHA256"_qs, u"x-extra"_qs};
        const QStringList withoutChecksum {u"Content-Type"_qs, u"x-extra"_qs};
        QTest::newRow("checksum in header") << u"https://s.test/o?X-Amz-Signature=1"_qs << all;
        QTest::newRow("checksum in query")
                << u"https://s.test/o?X-Amz-Checksum-Sha256=abc%3D&X-Amz-Signature=1"_qs
                << withoutChecksum;
        // The query item is recognised whatever its case, just as header names are.
        QTest::newRow("query item in lower case")
                << u"https://s.test/o?x-amz-checksum-sha256=a"_qs << withoutChecksum;
        // The whole name must match. An item that merely resembles the checksum's name leaves the
        // header in place.
        QTest::newRow("similar item") << u"https://s.test/o?X-Amz-Checksum-Sha2560=a"_qs << all;
    }
    void uploadRequest()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, headerNames);
        MeetingTranscriptionUpload upload;
        upload.uploadUrl = QUrl(url);
        upload.uploadHeaders = QMap<QString, QString> {{u"Content-Type"_qs, u"audio/mp4"_qs},
                                                       {u"X-Amz-Checksum-SHA256"_qs, u"abc="_qs},
                                                       {u"x-extra"_qs, u"1"_qs}};
        const auto request = MorvaneClient::makeMeetingUploadRequest(upload);
        QVERIFY(request);
        QCOMPARE(request->verb, QByteArray("PUT"));
        // The address is passed on unchanged, since altering a signed address would invalidate its
        // signature.
        QCOMPARE(request->url, QUrl(url));
        QStringList names;
        // The headers come from a QMap, which sorts its keys by character code, and upper case
        // precedes lower case. "X-Amz-Checksum-SHA256" therefore comes before "x-extra", the order
        // used in the table.
        for (const auto &header : request->headers)
            names.append(QString::fromUtf8(header.first));
        QCOMPARE(names, headerNames);
    }

    void uploadRequestWithoutAddressOrHeaders()
    {
        MeetingTranscriptionUpload upload;
        // Without an address there is nothing to send and the result is empty. Missing headers are
        // no obstacle: the request is made with an empty list.
        QVERIFY(!MorvaneClient::makeMeetingUploadRequest(upload));
        upload.uploadUrl = QUrl(u"https://s.test/o"_qs);
        QVERIFY(MorvaneClient::makeMeetingUploadRequest(upload)->headers.isEmpty());
    }

    void channelDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        QTest::newRow("fractional") << u"2025-01-02T03:04:05.123Z"_qs << true;
        QTest::newRow("whole") << u"2025-01-02T03:04:05Z"_qs << true;
        QTest::newRow("no zone") << u"2025-01-02T03:04:05"_qs << false;
        QTest::newRow("no time") << u"2025-01-02"_qs << false;
    }
    void channelDates()
    {
        QFETCH(QString, text);
        QFETCH(bool, parses);
        const QString failure = decodeFailure([&] { cloud::decodeChannelDate(text); });
        // The failure repeats the text that could not be read. Its wording differs from that of
        // the meeting dates, so the two decoders can be told apart in a log.
        QCOMPARE(failure, parses ? QString() : u"Cannot parse date: "_qs + text);
    }

    // What each failure is, for the words a person reads.
    void errorClasses()
    {
        using K = ErrorClass::Kind;
        // A real status is kept in the class, so that the wording can depend on it; 401 stays 401.
        QCOMPARE(MorvaneClientError::httpError(401, u"{}"_qs).errorClass(),
                 (ErrorClass {K::cloudStatus, 401}));
        // Status 0 means that no server answered, so there is no status to explain and the class
        // stays at its default, as it does for an OAuth failure.
        QCOMPARE(MorvaneClientError::httpError(0, QString()).errorClass(), ErrorClass {});
        QCOMPARE(MorvaneClientError::oauthFailed(u"no"_qs).errorClass(), ErrorClass {});
        // A transport failure carries Qt's network error in place of an HTTP status, which remains
        // 0.
        QCOMPARE(CloudTransportError(QNetworkReply::HostNotFoundError, u"host"_qs, false)
                         .errorClass(),
                 (ErrorClass {K::network, 0, QNetworkReply::HostNotFoundError, false}));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCloudRecords)
#include "tst_cloud_records.moc"

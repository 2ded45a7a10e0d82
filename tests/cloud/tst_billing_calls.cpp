// The billing calls of MorvaneClient end to end against morvane-stub:
// methods and paths, string-map bodies with their keys as written, record
// bodies without absent members, the account answer as billing information,
// the checkout, credit checkout and portal answers, and the automatic refill
// that reads no answer.

#include "cloud/client/MorvaneClient.h"

#include "support/RequestBodies.h"
#include "support/StubCloudProcess.h"
#include "support/WaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace vantor;
using test::failureOf;
using test::StubCloudProcess;
using test::wait;

// The macro specialises a Qt template, so it must stand at global scope, ahead of the code that
// uses the type as a test column. The type is spelled out because the alias Call is declared
// further down, inside the unnamed namespace.
Q_DECLARE_METATYPE(std::function<void(MorvaneClient &)>)

namespace {

using Call = std::function<void(MorvaneClient &)>;

// The account is registered once under this address, and its key signs the requests of the whole
// run.
const QString kEmail = u"billing@example.test"_qs;

// The stub hands a recorded body back as text, so it is parsed again here. An empty body or one
// that is no JSON object gives an empty object, which then fails the comparison with the expected
// body.
QJsonObject bodyOf(const QJsonObject &request)
{
    return QJsonDocument::fromJson(request.value(u"body").toString().toUtf8()).object();
}

// Builds the bare member "quotas":{...} with no braces around it, to be pasted into an answer
// between other members. The caller supplies the commas and the outer braces. Its monthly_tokens
// of 1000 is the monthly limit the rows of account_data expect.
QByteArray quotas(const char *extra = "")
{
    return QByteArray(R"("quotas":{"monthly_tokens":1000,"monthly_usage":10,"daily_tokens":50,)"
                      R"("daily_usage":5,"overage_tokens":2,"grace_tokens_used":1)")
            + extra + "}";
}

} // namespace

// One stub process and one account serve the whole class. A test scripts an answer when it needs a
// special one, makes the call through a fresh client, and then checks either the decoded result or
// the request the stub recorded.
class TestBillingCalls : public QObject
{
    Q_OBJECT

    StubCloudProcess m_stub;
    // Filled by initTestCase and read by client(), so no client may be built before the account
    // exists.
    QString m_key;

    // Builds a client with an AuthManager of its own, so no login state passes from one test to
    // the next. The token is waited for before the client is made; otherwise the first request
    // could leave without its authorization.
    MorvaneClient client()
    {
        auto auth = std::make_shared<AuthManager>();
        wait(auth->setBearerToken(m_key));
        return MorvaneClient(m_stub.baseUrl(), auth);
    }
    // Takes the last request recorded under the path. With none recorded it returns an empty
    // object, because last() on an empty array is not allowed; the caller's comparison of the
    // method then fails with a readable message.
    QJsonObject last(const QString &path)
    {
        const QJsonArray all = m_stub.requests(path);
        return all.isEmpty() ? QJsonObject() : all.last().toObject();
    }

private Q_SLOTS:
    // Runs once before the tests, and its order matters: the stub must be up before it can name
    // its certificate file or add an account, and the variable must be set before the first client
    // connects. If a check fails here, Qt Test does not run the test functions.
    void initTestCase()
    {
        QVERIFY(m_stub.start());
        qputenv("VANTOR_CLOUD_TEST_CA", m_stub.caFile().toUtf8());
        m_key = m_stub.addAccount(kEmail, u"pw"_qs);
        QVERIFY(!m_key.isEmpty());
    }

    // Qt Test calls this before each data row as well as before each plain test, so a row starts
    // from a reset stub. The account has to outlast the reset, since its key is fetched just once.
    void init() { m_stub.reset(); }

    // Each call's method, path and body (keys as the cloud reads them, no
    // member sent as null, none sent absent).
    void requests_data()
    {
        // The call is stored as a function and run later by requests(), so one test body can serve
        // methods with different arguments and result types. Each function waits for its own task
        // and drops the result.
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        // An empty body in a row means that the request must carry none, and then no content type
        // either.
        QTest::addColumn<QByteArray>("body");
        const QUrl success(u"quillmar://billing/success"_qs);
        const QUrl cancel(u"quillmar://billing/cancelled"_qs);
        QTest::newRow("plan change: plan only")
                << Call([](MorvaneClient &c) { wait(c.changePlan(PlanTier::enterprise)); })
                << u"POST"_qs << u"/api/v1/billing/checkout"_qs
                << QByteArray(R"({"plan":"enterprise"})");
        // The expected text lists its keys alphabetically, cancel_url before plan before
        // success_url, because QJsonObject keeps its keys sorted and the received body is written
        // out again before it is compared.
        QTest::newRow("plan checkout: plan and both links")
                << Call([=](MorvaneClient &c) {
                       wait(c.createCheckout(PlanTier::pro, success, cancel));
                   })
                << u"POST"_qs << u"/api/v1/billing/checkout"_qs
                << QByteArray("{\"cancel_url\":\"quillmar://billing/cancelled\",\"plan\":\"pro\","
                              "\"success_url\":\"quillmar://billing/success\"}");
        QTest::newRow("portal: the return link")
                << Call([](MorvaneClient &c) {
                       wait(c.createPortalSession(QUrl(u"quillmar://billing/portal-return"_qs)));
                   })
                << u"POST"_qs << u"/api/v1/billing/portal"_qs
                << QByteArray("{\"return_url\":\"quillmar://billing/portal-return\"}");
        // The amount goes out as a JSON number, and the two links that were not given leave no
        // member behind.
        QTest::newRow("credit checkout without links")
                << Call([](MorvaneClient &c) { wait(c.createCreditsCheckout(2500)); }) << u"POST"_qs
                << u"/api/v1/billing/credits/checkout"_qs << QByteArray(R"({"pack_cents":2500})");
        // The success link has a query of its own. It must arrive inside the JSON string as
        // written, with its question mark and equals sign not escaped.
        QTest::newRow("credit checkout with links")
                << Call([=](MorvaneClient &c) {
                       wait(c.createCreditsCheckout(
                               1000, QUrl(u"quillmar://billing/success?flow=credits"_qs), cancel));
                   })
                << u"POST"_qs << u"/api/v1/billing/credits/checkout"_qs
                << QByteArray(
                           "{\"cancel_url\":\"quillmar://billing/cancelled\",\"pack_cents\":1000,"
                           "\"success_url\":\"quillmar://billing/success?flow=credits\"}");
        // An absent pack must leave pack_cents out altogether. A null member would show up in the
        // compared text as "pack_cents":null and fail the row.
        QTest::newRow("refill off without pack")
                << Call([](MorvaneClient &c) { wait(c.updateAutoRefill(false, std::nullopt)); })
                << u"PATCH"_qs << u"/api/v1/billing/credits/auto-refill"_qs
                << QByteArray(R"({"enabled":false})");
        QTest::newRow("refill on with pack")
                << Call([](MorvaneClient &c) { wait(c.updateAutoRefill(true, 5000)); })
                << u"PATCH"_qs << u"/api/v1/billing/credits/auto-refill"_qs
                << QByteArray(R"({"enabled":true,"pack_cents":5000})");
        QTest::newRow("plans: no body") << Call([](MorvaneClient &c) { wait(c.fetchPlans()); })
                                        << u"GET"_qs << u"/api/v1/billing/plans"_qs << QByteArray();
        QTest::newRow("account: no body") << Call([](MorvaneClient &c) { wait(c.fetchMe()); })
                                          << u"GET"_qs << u"/api/v1/auth/me"_qs << QByteArray();
    }
    // Runs the row's call, then looks at what the stub recorded for the expected path. The answer
    // itself is not checked here; it only has to decode, since the row's function waits for it.
    void requests()
    {
        QFETCH(Call, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        MorvaneClient cloud = client();
        // Returns after the call has finished, so the request is already recorded when the next
        // line asks for it.
        call(cloud);
        // Looking the request up by path also tests the path: a call sent elsewhere finds an empty
        // object here, and the method comparison fails.
        const QJsonObject request = last(path);
        QCOMPARE(request.value(u"method").toString(), method);
        const QJsonObject headers = test::requestHeaders(request);
        // A request without a body must not announce a content type, so the header's absence is
        // checked along with the empty text.
        if (body.isEmpty()) {
            QCOMPARE(request.value(u"body").toString(), QString());
            QVERIFY(!headers.contains(u"content-type"_qs));
        } else {
            // Parsing and writing the body again removes differences in spacing and key order, so
            // the row compares members and values, not the client's formatting.
            QCOMPARE(QJsonDocument(bodyOf(request)).toJson(QJsonDocument::Compact), body);
            QCOMPARE(headers.value(u"content-type"_qs).toString(), u"application/json"_qs);
        }
        // Compares the end of the header, so the key must come last, whatever scheme word stands
        // before it.
        QVERIFY(headers.value(u"authorization"_qs).toString().endsWith(m_key));
    }

    // The account answer: billing state, credits, limits and what fails.
    void account_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // False means that the whole answer must be refused with a DecodeError. The remaining
        // columns of such a row are fillers that account() never fetches.
        QTest::addColumn<bool>("reads");
        QTest::addColumn<std::optional<BillingState>>("state");
        QTest::addColumn<bool>("credits");
        QTest::addColumn<std::optional<qint64>>("monthlyLimit");
        // The full case: a known state, a credits object and a numeric limit. The balance of 2500
        // is the one account() compares whenever a row expects credits.
        QTest::newRow("past due, credits")
                << (R"({"tier":"pro","billing_state":"past_due",)" + quotas()
                    + R"(,"credits":{"balance_cents":2500,"auto_refill_enabled":true}})")
                << true << std::optional(BillingState::pastDue) << true
                << std::optional<qint64>(1000);
        QTest::newRow("incomplete")
                << (R"({"tier":"max","billing_state":"incomplete",)" + quotas() + "}") << true
                << std::optional(BillingState::incomplete) << false << std::optional<qint64>(1000);
        // State words are matched with their case. An unrecognised one does not fail the answer;
        // it reads as no state, so the plan and quotas remain usable.
        QTest::newRow("upper-case state: none")
                << (R"({"tier":"free","billing_state":"PAST_DUE",)" + quotas() + "}") << true
                << std::optional<BillingState>() << false << std::optional<qint64>(1000);
        QTest::newRow("credits null")
                << (R"({"tier":"free","credits":null,)" + quotas() + "}") << true
                << std::optional<BillingState>() << false << std::optional<qint64>(1000);
        // A null monthly limit reads as no limit. The answer also lacks daily_tokens and still
        // decodes, while the usage numbers are present.
        QTest::newRow("monthly limit null")
                << QByteArray(R"({"tier":"free","quotas":{"monthly_tokens":null,"monthly_usage":1,)"
                              R"("daily_usage":0,"overage_tokens":0,"grace_tokens_used":0}})")
                << true << std::optional<BillingState>() << false << std::optional<qint64>();
        // Unlike an unrecognised billing state, an unrecognised tier refuses the whole answer.
        QTest::newRow("unknown tier")
                << (R"({"tier":"gold",)" + quotas() + "}") << false << std::optional<BillingState>()
                << false << std::optional<qint64>();
        // The monthly usage has no default. A limit may be missing, as the null row above shows,
        // but without this count the account does not read.
        QTest::newRow("no monthly usage")
                << QByteArray(R"({"tier":"free","quotas":{"daily_usage":0,"overage_tokens":0,)"
                              R"("grace_tokens_used":0}})")
                << false << std::optional<BillingState>() << false << std::optional<qint64>();
        // The status is 200 here, so the failure has to come from decoding and not from the HTTP
        // status.
        QTest::newRow("not JSON") << QByteArray("<html>") << false << std::optional<BillingState>()
                                  << false << std::optional<qint64>();
    }
    // Scripts the row's answer for the account path and fetches it once. Rows that must not read
    // end at the expected exception; the others compare state, credits and limit.
    void account()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, reads);
        m_stub.script(u"GET"_qs, u"/api/v1/auth/me"_qs, 200, answer);
        MorvaneClient cloud = client();
        if (!reads) {
            failureOf<json::DecodeError>(cloud.fetchMe());
            return;
        }
        QFETCH(std::optional<BillingState>, state);
        QFETCH(bool, credits);
        QFETCH(std::optional<qint64>, monthlyLimit);
        const BillingInfo info = wait(cloud.fetchMe());
        QCOMPARE(info.billingState, state);
        // Compares presence first, so the balance below is read from an optional that is known to
        // hold a value.
        QCOMPARE(info.credits.has_value(), credits);
        QCOMPARE(info.quotas.monthlyLimit, monthlyLimit);
        if (credits)
            QCOMPARE(info.credits->balanceCents, 2500);
    }

    // The stand-in's own account: its plan and quotas read as sent.
    void accountOfTheStandIn()
    {
        // Changes the account inside the stub instead of scripting an answer, so the text decoded
        // here is the stub's own account format.
        m_stub.controlCall("POST", u"/control/billing"_qs, R"({"tier":"max","balance_cents":700})");
        MorvaneClient cloud = client();
        const BillingInfo info = wait(cloud.fetchMe());
        QCOMPARE(info.plan, PlanTier::max);
        QCOMPARE(info.credits->balanceCents, 700);
        // For this plan the stub reports no daily limit, which must read as an empty optional and
        // not as zero.
        QVERIFY(!info.quotas.dailyLimit);
        // Puts the account back on the free tier without a balance, because the account is shared
        // with the tests that run afterwards.
        m_stub.controlCall("POST", u"/control/billing"_qs,
                           R"({"tier":"free","balance_cents":null})");
    }

    // Answers: an empty checkout has nothing; the credit checkout and the
    // portal need their members; the refill reads nothing at all.
    void answers()
    {
        MorvaneClient cloud = client();
        // An object with no members is a valid checkout answer and equals a default-built
        // CheckoutResponse.
        m_stub.script(u"POST"_qs, u"/api/v1/billing/checkout"_qs, 200, "{}");
        QCOMPARE(wait(cloud.changePlan(PlanTier::pro)), CheckoutResponse());
        m_stub.script(u"POST"_qs, u"/api/v1/billing/checkout"_qs, 200,
                      "{\"status\":\"checkout\",\"checkoutUrl\":\"https://pay/x\",\"plan\":null}");
        // The checkout answer also accepts the camel-case key checkoutUrl, and its null plan reads
        // as absent instead of failing.
        const CheckoutResponse camel = wait(cloud.changePlan(PlanTier::pro));
        QCOMPARE(camel.status, std::optional(u"checkout"_qs));
        QCOMPARE(camel.checkoutUrl, std::optional(u"https://pay/x"_qs));
        QCOMPARE(camel.plan, std::nullopt);

        m_stub.script(u"POST"_qs, u"/api/v1/billing/credits/checkout"_qs, 200,
                      "{\"checkout_url\":\"https://pay/y\"}");
        // The scripted answer has a checkout address but no session id, and this record needs
        // both.
        failureOf<json::DecodeError>(cloud.createCreditsCheckout(1000));
        // The same call succeeds now because a scripted answer serves one request. The stub's own
        // handler answers this one, with an address below its base address.
        const CreditsCheckoutResponse credits = wait(cloud.createCreditsCheckout(1000));
        QVERIFY(credits.checkoutUrl.startsWith(m_stub.baseUrl().toString()));
        QVERIFY(!credits.sessionId.isEmpty());

        m_stub.script(u"POST"_qs, u"/api/v1/billing/portal"_qs, 200, R"({"url":null})");
        // A null portal address is refused like an absent one would be: there is nothing to open
        // without it.
        failureOf<json::DecodeError>(cloud.createPortalSession(QUrl(u"quillmar://billing/x"_qs)));

        m_stub.script(u"PATCH"_qs, u"/api/v1/billing/credits/auto-refill"_qs, 200, "not json");
        // The text is not JSON and the call must still succeed, which shows that a 200 is enough
        // and the body is not parsed. The 204 below covers the answer with no body.
        wait(cloud.updateAutoRefill(true, 1000));
        m_stub.script(u"PATCH"_qs, u"/api/v1/billing/credits/auto-refill"_qs, 204, "");
        wait(cloud.updateAutoRefill(false, std::nullopt));
    }

    // A refusal carries its status and the body text unchanged; a limit
    // code is its own error.
    void refusals()
    {
        MorvaneClient cloud = client();
        const QByteArray refused = R"({"message":"REDIRECT_URL_NOT_ALLOWED"})";
        m_stub.script(u"POST"_qs, u"/api/v1/billing/checkout"_qs, 400, refused);
        // The refusal is expected as an exception of the client's own error type, which keeps
        // status and body apart so that a caller can examine either.
        const auto error = failureOf<MorvaneClientError>(cloud.createCheckout(
                PlanTier::pro, QUrl(u"quillmar://a/b"_qs), QUrl(u"quillmar://a/c"_qs)));
        QCOMPARE(error.errorCase(), MorvaneClientError::Case::httpError);
        QCOMPARE(error.status(), 400);
        // The body is kept as raw text. It is not unpacked to the inner message, so the braces and
        // the key are part of the expected string.
        QCOMPARE(error.text(), QString::fromUtf8(refused));
    }

    // Catalogue dates are to the second: a fraction fails the catalogue.
    void catalogueDates()
    {
        MorvaneClient cloud = client();
        // Unscripted, so this is the stub's own catalogue: three plans and a default credit pack
        // of 2500 cents.
        const PlanCatalog builtIn = wait(cloud.fetchPlans());
        QCOMPARE(builtIn.plans.size(), 3);
        QCOMPARE(builtIn.credits->defaultPackCents, 2500);
        const QByteArray plans = R"({"plans":[],"pending_downgrade":{"plan":"pro",)"
                                 R"("effective_at":"2025-01-31T12:00:00.5Z"}})";
        // A downgrade whose date cannot be read is left out; the plans still read.
        m_stub.script(u"GET"_qs, u"/api/v1/billing/plans"_qs, 200, plans);
        // The wait has to succeed even though the date has a fraction. Only the pending downgrade
        // is dropped: 12:00:00.5Z is refused, and the empty list of plans is still accepted.
        QVERIFY(!wait(cloud.fetchPlans()).pendingDowngrade);
        // Works on a copy, since replace() changes the array in place and plans is const. The date
        // becomes 2025-01-31T12:00:00Z, and nothing else in the answer differs, so the fraction
        // alone decides the two results.
        m_stub.script(u"GET"_qs, u"/api/v1/billing/plans"_qs, 200,
                      QByteArray(plans).replace(".5Z", "Z"));
        QCOMPARE(wait(cloud.fetchPlans()).pendingDowngrade->plan, PlanTier::pro);
    }
};

// Runs the tests under a QCoreApplication, with no display needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestBillingCalls)
#include "tst_billing_calls.moc"

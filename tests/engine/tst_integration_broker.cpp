// The engine client's integrations broker routes against orlo-stub: the six
// operations with their paths, bodies and content types, the records they
// read, the typed refusal of a connect with parameters, the 5 s bound of the
// control session, and the connect-parameter capability.

#include "engine/client/DaemonClient.h"
#include "engine/client/DaemonLocalPresence.h"
#include "engine/records/EngineCapabilities.h"

#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace vantor;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

namespace {

// A JSON document holds only an array or an object, so a value of another kind comes out as {}.
QByteArray compact(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// The exception a call ended with; none when it succeeded.
std::exception_ptr failureOf(const std::function<QCoro::Task<>()> &call)
{
    try {
        // A lambda passed in may be a coroutine that captures by reference. Its captures live in
        // the callable, which outlives the task because the wait ends before this function
        // returns.
        wait(call());
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Rethrows the failure to ask for its type, so a class derived from E matches too and is copied as
// an E. No value means either that the call succeeded or that it failed with something else; a
// test that must tell these apart checks the pointer itself first.
template<typename E>
std::optional<E> as(const std::exception_ptr &failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const E &error) {
        return error;
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

// The stub process and its client are started once and shared by the tests, so whatever a test
// leaves in the stub has to be cleared by init() before the next one.
class TestIntegrationBroker : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Declared after the stub, so it is destroyed first, while the stub object still exists.
    std::unique_ptr<DaemonClient> m_client;

    QJsonObject lastHeaders(const QString &path)
    {
        return m_stub.lastRequest(path).value(u"headers").toObject();
    }
    // Header names are case-insensitive in HTTP but not as JSON keys, hence the scan in place of a
    // lookup. A false answer means something only once the call under test has reached the path.
    bool hasContentType(const QString &path)
    {
        const QJsonObject headers = lastHeaders(path);
        for (auto it = headers.begin(); it != headers.end(); ++it)
            if (it.key().compare(u"content-type", Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    void seed(const QJsonArray &connections)
    {
        m_stub.controlCall("POST", u"/control/integrations/connections"_qs,
                           compact(QJsonObject {{u"connections"_qs, connections}}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A child process inherits the environment as it stands at launch, so the variable is set
        // before the stub starts and the client is built. The port is read only after a successful
        // start.
        qputenv(DaemonLocalPresence::environmentVariable, "test-token");
        QVERIFY(m_stub.start());
        m_client = std::make_unique<DaemonClient>(m_stub.port());
    }

    // Qt Test calls this before each test function and before each row of a data-driven one.
    // routesRoundTrip() relies on it: it compares the whole list with a single connection, so a
    // leftover would fail it.
    void init()
    {
        m_stub.reset();
        m_stub.controlCall("DELETE", u"/control/integrations"_qs);
    }

    // Connect, read, list, refresh and delete one connection; only the
    // connect with parameters carries a content type.
    void routesRoundTrip()
    {
        const IntegrationConnectResponse started = wait(m_client->connectIntegration(u"notion"_qs));
        QVERIFY(started.connectionId);
        QCOMPARE(started.status, u"pending"_qs);
        QVERIFY(started.oauthUrl && started.oauthUrl->contains(u"/oauth/notion"));
        // Without a path, lastRequest() is about the newest request of all, so it is checked
        // before the next call goes out.
        QCOMPARE(m_stub.lastRequest().value(u"path").toString(),
                 u"/integrations/notion/connect"_qs);
        QVERIFY(!hasContentType(u"/integrations/notion/connect"_qs));

        const IntegrationConnection read = wait(m_client->getIntegration(*started.connectionId));
        QCOMPARE(read.id, *started.connectionId);
        QCOMPARE(read.provider, u"notion"_qs);
        QCOMPARE(read.status, u"pending"_qs);
        QVERIFY(!read.displayName);
        QCOMPARE(read.createdAt, u"2026-01-02T03:00:00Z"_qs);

        QCOMPARE(wait(m_client->listIntegrations()), QList<IntegrationConnection> {read});
        wait(m_client->refreshIntegrations());
        QVERIFY(!hasContentType(u"/integrations/refresh"_qs));
        wait(m_client->disconnectIntegration(read.id));
        QCOMPARE(m_stub.lastRequest().value(u"method").toString(), u"DELETE"_qs);
        QVERIFY(wait(m_client->listIntegrations()).isEmpty());

        const auto gone = as<DaemonClientError>(
                failureOf([&]() -> QCoro::Task<> { co_await m_client->getIntegration(read.id); }));
        QVERIFY(gone);
        QCOMPARE(gone->status(), 404);

        const IntegrationConnectResponse shop = wait(m_client->connectIntegrationWithParams(
                u"shopify"_qs, {{u"subdomain"_qs, u"acme"_qs}}));
        QVERIFY(shop.connectionId);
        const QJsonObject sent = m_stub.lastRequest(u"/integrations/shopify/connect"_qs);
        // The bytes are compared exactly: the parameters sit in an object under "params", written
        // without spaces.
        QCOMPARE(sent.value(u"body").toString().toUtf8(), R"({"params":{"subdomain":"acme"}})");
        QVERIFY(hasContentType(u"/integrations/shopify/connect"_qs));
        QCOMPARE(lastHeaders(u"/integrations/shopify/connect"_qs).value(u"Content-Type").toString(),
                 u"application/json"_qs);
    }

    // An id or provider is one path segment however it is spelt.
    void segmentsAreEncoded()
    {
        // The answer matters only in being a failure; the test looks at the raw target that
        // arrived. In a/b?c the slash becomes %2F and the question mark %3F, otherwise b would be
        // a further segment and c a query.
        QVERIFY(failureOf(
                [&]() -> QCoro::Task<> { co_await m_client->getIntegration(u"a/b?c"_qs); }));
        QCOMPARE(m_stub.lastRequest().value(u"target").toString(), u"/integrations/a%2Fb%3Fc"_qs);
        // The dots stay as they are, but with the slash encoded ..%2Fx is one segment and cannot
        // climb out of /integrations/.
        QVERIFY(failureOf(
                [&]() -> QCoro::Task<> { co_await m_client->connectIntegration(u"../x"_qs); }));
        QCOMPARE(m_stub.lastRequest().value(u"target").toString(),
                 u"/integrations/..%2Fx/connect"_qs);
    }

    void records()
    {
        const QByteArray withoutName =
                R"([{"id":"c1","provider":"x","status":"active","provider_account":"@me"}])";
        const QList<IntegrationConnection> list = decodeIntegrationConnections(withoutName);
        QCOMPARE(list.size(), 1);
        QVERIFY(!list.first().displayName);
        QCOMPARE(list.first().providerAccount, u"@me"_qs);
        // A connection without its status is left out; the others list.
        const QList<IntegrationConnection> damaged = decodeIntegrationConnections(
                R"([{"id":"c1","provider":"x"},{"id":"c2","provider":"y","status":"active"}])");
        QCOMPARE(damaged.size(), 1);
        QCOMPARE(damaged.first().id, u"c2"_qs);
        // A damaged entry costs only itself, but a document that is not an array at all throws.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, decodeIntegrationConnections(R"({})"));

        // A 200 with an empty object is no failure: the result equals a default-built response, so
        // a caller has to check connectionId before using it.
        m_stub.failNext(u"POST"_qs, u"/integrations/figma/connect"_qs, 200, "{}");
        const IntegrationConnectResponse empty = wait(m_client->connectIntegration(u"figma"_qs));
        QCOMPARE(empty, IntegrationConnectResponse {});
    }

    // Refusals of a connect with parameters are IntegrationConnectError,
    // whatever the body; the other routes keep the ordinary mapping.
    void refusals_data()
    {
        // An empty code or detail in a row stands for a value the error does not have. The
        // expected description follows an order: the detail if there is one, else the code, else a
        // sentence built from the status.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("description");
        QTest::newRow("code only") << 409 << QByteArray(R"({"error":"conflict"})") << u"conflict"_qs
                                   << QString() << u"conflict"_qs;
        QTest::newRow("not json") << 502 << QByteArray("<html>bad gateway</html>") << QString()
                                  << QString() << u"Connect failed with status 502"_qs;
        QTest::newRow("quota body")
                << 402 << QByteArray(R"({"error":"quota_exceeded","message":"Out"})")
                << u"quota_exceeded"_qs << u"Out"_qs << u"Out"_qs;
        // A number in "error" discards the readable message as well: m is not used, and the
        // description falls back to the status.
        QTest::newRow("wrong types")
                << 400 << QByteArray(R"({"error":5,"message":"m"})") << QString() << QString()
                << u"Connect failed with status 400"_qs;
    }
    void refusals()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        QFETCH(QString, detail);
        QFETCH(QString, description);
        m_stub.failNext(u"POST"_qs, u"/integrations/jira/connect"_qs, status, body);
        const QMap<QString, QString> params {{u"subdomain"_qs, u"acme"_qs}};
        const auto refused = as<IntegrationConnectError>(failureOf([&]() -> QCoro::Task<> {
            co_await m_client->connectIntegrationWithParams(u"jira"_qs, params);
        }));
        QVERIFY(refused);
        QCOMPARE(refused->status(), status);
        QCOMPARE(refused->code().value_or(QString()), code);
        // value_or() above turns a missing code into an empty one; this line insists that it is
        // truly missing.
        QCOMPARE(refused->code().has_value(), !code.isEmpty());
        QCOMPARE(refused->detail().value_or(QString()), detail);
        QCOMPARE(refused->errorDescription(), description);
    }

    // A refusal always describes itself: blank texts count as none given,
    // so a person never sees an empty error.
    void refusalDescriptions_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("description");
        QTest::newRow("empty code") << 400 << QByteArray(R"({"error":"","msegesa":777777})")
                                    << u"Connect failed with status 400"_qs;
        // The raw string passes \n and \t on as JSON escapes, so the decoded message is a newline
        // and a tab: not empty, yet blank.
        QTest::newRow("blank code and message")
                << 409 << QByteArray(R"({"error":" ","message":"\n\t"})")
                << u"Connect failed with status 409"_qs;
        QTest::newRow("empty message, code")
                << 422 << QByteArray(R"({"error":"bad","message":""})") << u"bad"_qs;
        // Spaces count only when deciding whether a text is blank; a text that is kept is not
        // trimmed.
        QTest::newRow("message kept as sent")
                << 400 << QByteArray(R"({"error":"x","message":" Try again "})")
                << u" Try again "_qs;
        QTest::newRow("empty body") << 500 << QByteArray() << u"Connect failed with status 500"_qs;
    }
    void refusalDescriptions()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, description);
        const IntegrationConnectError error = IntegrationConnectError::fromAnswer(status, body);
        QCOMPARE(error.status(), status);
        QCOMPARE(error.errorDescription(), description);
    }

    void stubChecksAddresses()
    {
        const QMap<QString, QString> params {{u"subdomain"_qs, u"bad_name"_qs}};
        const auto refused = as<IntegrationConnectError>(failureOf([&]() -> QCoro::Task<> {
            co_await m_client->connectIntegrationWithParams(u"shopify"_qs, params);
        }));
        QVERIFY(refused);
        QCOMPARE(refused->status(), 400);
        QCOMPARE(refused->code(), u"invalid_shop_domain"_qs);

        // The plain connect of a refused route keeps the engine client's
        // ordinary errors.
        const auto plain = as<DaemonClientError>(failureOf(
                [&]() -> QCoro::Task<> { co_await m_client->connectIntegration(u"shopify"_qs); }));
        QVERIFY(plain);
        // The serverError case is not limited to 5xx answers: a 400 lands in it too, and status()
        // tells which it was.
        QCOMPARE(plain->errorCase(), DaemonClientError::Case::serverError);
        QCOMPARE(plain->status(), 400);
    }

    // Every broker exchange ends after 5 s, whatever the route: the answer
    // that comes after 6 s is never read, the call times out first.
    void slowAnswersTimeOut()
    {
        m_stub.controlCall("POST", u"/control/fail"_qs,
                           R"({"method":"GET","path":"/integrations","delay_ms":6000,"count":1})");
        const auto failure = as<DaemonTransportError>(
                failureOf([&]() -> QCoro::Task<> { co_await m_client->listIntegrations(); }));
        QVERIFY(failure);
        QVERIFY(failure->isTimeout());
    }

    void unreachableEngine()
    {
        DaemonClient nowhere(1);
        const auto failure =
                failureOf([&]() -> QCoro::Task<> { co_await nowhere.refreshIntegrations(); });
        // as() also gives no value for a call that succeeded, so the check that something failed
        // has to come first.
        QVERIFY(failure);
        QVERIFY(!as<IntegrationConnectError>(failure));
    }

    void capability()
    {
        QVERIFY(!IntegrationConnectBodyCapability::isSupported(std::nullopt));
        DaemonStatus status;
        QVERIFY(!IntegrationConnectBodyCapability::isSupported(status));
        status.capabilities = QStringList {u"integration_connect_body_v2"_qs};
        // The name has to match in full: v2 alone does not stand in for v1, while v1 next to v2 in
        // the list is enough.
        QVERIFY(!IntegrationConnectBodyCapability::isSupported(status));
        status.capabilities->append(u"integration_connect_body_v1"_qs);
        QVERIFY(IntegrationConnectBodyCapability::isSupported(status));
    }
};

// The .moc include that follows is required because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestIntegrationBroker)
#include "tst_integration_broker.moc"

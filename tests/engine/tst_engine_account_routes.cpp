/*
 * Drives DaemonClient over HTTP against a stub engine and checks both sides of the exchange: what
 * the client returns or throws, and what the stub recorded as method, target, headers and body.
 * One stub and one client serve the whole test class, and the stub is reset before each test.
 * Tests prepare the stub with failNext() or controlCall(), make the call, then read its request
 * log. Calls expected to fail go through run(), which turns the exception into an Outcome that can
 * be compared. The routes fall into configuration, session attributes and local sign-in, and the
 * last group reports failures with an error type of its own.
 */
#include "engine/client/ConfigClients.h"
#include "engine/client/DaemonClient.h"
#include "engine/client/DaemonLocalPresence.h"
#include "support/FreePort.h"
#include "support/StubEngineProcess.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTest>

#include <functional>

#include "support/WaitTask.h"

using namespace vantor;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

namespace {

// How a call ended.
struct Outcome
{
    // Success is the starting value and stays when nothing is thrown. The kinds ClientError,
    // AuthError and Transport come with the matching optional below, while Decode and Other leave
    // just the text in what.
    enum class Kind {
        Success,
        ClientError,
        AuthError,
        Transport,
        Decode,
        Other
    } kind = Kind::Success;
    std::optional<DaemonClientError> clientError;
    std::optional<DaemonAuthError> authError;
    std::optional<DaemonTransportError> transport;
    QString what;
};

// Runs the call to its end and sorts whatever it throws. The call is invoked inside the try block,
// so an exception thrown before a task exists is caught as well. The caller's function object
// lives until wait() returns, which keeps the captures of a coroutine lambda valid.
Outcome run(const std::function<QCoro::Task<>()> &call)
{
    Outcome outcome;
    try {
        wait(call());
    } catch (const DaemonClientError &e) {
        outcome.kind = Outcome::Kind::ClientError;
        outcome.clientError = e;
        outcome.what = e.message();
    } catch (const DaemonAuthError &e) {
        outcome.kind = Outcome::Kind::AuthError;
        outcome.authError = e;
        outcome.what = e.message();
    } catch (const DaemonTransportError &e) {
        outcome.kind = Outcome::Kind::Transport;
        outcome.transport = e;
        outcome.what = e.message();
    } catch (const json::DecodeError &e) {
        outcome.kind = Outcome::Kind::Decode;
        outcome.what = e.message();
    } catch (const std::exception &e) {
        // This handler has to come last: handlers are tried in order, and the ones above name more
        // specific errors.
        outcome.kind = Outcome::Kind::Other;
        outcome.what = QString::fromUtf8(e.what());
    }
    return outcome;
}

// Text that is not a JSON object gives an empty object, so a comparison with the expected one
// fails instead of crashing. Comparing objects also leaves the order of keys out of account,
// unlike the tests that compare the body as raw text.
QJsonObject object(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// A patch that touches a single flag of a single server, with the other fields left unset.
GlobalConfig disabling(const QString &server)
{
    MCPServerEntry entry;
    entry.disabled = true;
    GlobalConfig config;
    config.mcpServers = MCPServerMap {{server, entry}};
    return config;
}

using Call = std::function<QCoro::Task<>(const DaemonClient &)>;

} // namespace

class TestEngineAccountRoutes : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Made in initTestCase(), because the port is not known until the stub has started.
    std::unique_ptr<DaemonClient> m_client;

    // The stub logs a body as text inside its own JSON, so it has to be parsed a second time here.
    QJsonObject lastBody(const QString &path)
    {
        return object(m_stub.lastRequest(path).value(u"body").toString().toUtf8());
    }
    QJsonObject lastHeaders(const QString &path)
    {
        return m_stub.lastRequest(path).value(u"headers").toObject();
    }
    // Puts a session into the stub through its control route, so that a test does not depend on
    // the client to create one. The agent matters: the session routes can name it in their query.
    void seedSession(const QString &id, const QString &agent)
    {
        const QJsonObject session {{u"id"_qs, id},
                                   {u"title"_qs, u"Old"_qs},
                                   {u"cwd"_qs, u"/w"_qs},
                                   {u"created_at"_qs, u"2025-01-01T00:00:00Z"_qs},
                                   {u"updated_at"_qs, u"2025-01-01T00:00:00Z"_qs},
                                   {u"msg_count"_qs, 2},
                                   {u"agent"_qs, agent}};
        m_stub.controlCall("POST", u"/control/sessions"_qs,
                           QJsonDocument(session).toJson(QJsonDocument::Compact));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the stub is started and the client is made. The sign-in tests expect exactly
        // this value in the X-Vantor-Local-Presence header.
        qputenv(DaemonLocalPresence::environmentVariable, "test-token");
        QVERIFY(m_stub.start());
        m_client = std::make_unique<DaemonClient>(m_stub.port());
    }

    // Clears stored configuration, sessions and the request log, so that tests do not depend on
    // their order. The port stays the same, which lets m_client live on.
    void init() { m_stub.reset(); }

    // ---- Configuration.

    // What is patched is stored as a merge patch and read back: MCP server
    // names unchanged, a null removes a server, the voice section keeps its
    // integers and doubles apart.
    void configurationPatchAndRead()
    {
        // Nothing is stored yet, but the effective configuration already has a model tier: the two
        // reads must not return the same section of the answer.
        QCOMPARE(wait(m_client->getConfig()), GlobalConfig());
        QCOMPARE(wait(m_client->getEffectiveConfig()).modelTier, u"medium"_qs);

        wait(m_client->patchConfig(disabling(u"playwright"_qs)));
        // Compared as raw text to show that unset fields are left out. Sent as null, they would
        // remove stored values.
        QCOMPARE(m_stub.lastRequest(u"/config"_qs).value(u"body").toString(),
                 uR"({"mcp_servers":{"playwright":{"disabled":true}}})"_qs);
        const QJsonObject headers = lastHeaders(u"/config"_qs);
        QCOMPARE(headers.value(u"Content-Type").toString(), u"application/json"_qs);
        // The presence header belongs to the sign-in routes and must not leak into others.
        QVERIFY(!headers.contains(u"X-Vantor-Local-Presence"));

        // A configuration without values becomes an empty merge patch, which changes nothing:
        // playwright is still stored when it is looked up further down.
        wait(m_client->patchConfig(GlobalConfig()));
        QCOMPARE(m_stub.lastRequest(u"/config"_qs).value(u"body").toString(), u"{}"_qs);

        GlobalConfig servers;
        MCPServerEntry entry;
        entry.command = u"npx"_qs;
        entry.env = TextMap {{u"API_TOKEN"_qs, u"t"_qs}};
        // The capitals and the underscore are there to show a name that gets converted like a
        // field key. Server names and environment variables are data and must come back as they
        // were sent.
        servers.mcpServers = MCPServerMap {{u"My_Server"_qs, entry}};
        ZopConfig voiceSection;
        voiceSection.enabled = true;
        voiceSection.qwenModel = u"qwen3.5-omni-plus-realtime"_qs;
        // An explicit false differs from an unset field and has to survive the round trip.
        voiceSection.bargeIn = false;
        servers.zop = voiceSection;
        wait(m_client->patchConfig(servers));
        const GlobalConfig stored = wait(m_client->getConfig());
        QCOMPARE(stored.mcpServers->value(u"My_Server"_qs), MergeField<MCPServerEntry>(entry));
        // This patch did not mention playwright, so the entry from the first patch must still be
        // there. Storing the map as a replacement would lose it.
        QVERIFY(stored.mcpServers->contains(u"playwright"_qs));
        QCOMPARE(*stored.zop, *servers.zop);

        GlobalConfig removal;
        // In a merge patch null deletes a key, while a missing key leaves it alone. MergeField
        // keeps the two apart, which a plain entry could not.
        removal.mcpServers = MCPServerMap {{u"playwright"_qs, MergeField<MCPServerEntry>::null()}};
        wait(m_client->patchConfig(removal));
        QCOMPARE(m_stub.lastRequest(u"/config"_qs).value(u"body").toString(),
                 uR"({"mcp_servers":{"playwright":null}})"_qs);
        QVERIFY(!wait(m_client->getConfig()).mcpServers->contains(u"playwright"_qs));
    }

    void configurationStatusReloadAndLists()
    {
        wait(m_client->addDefaultDisabledMCPServer(u"My_Server"_qs));
        QCOMPARE(m_stub.lastRequest(u"/mcp/default-disabled"_qs).value(u"method").toString(),
                 u"POST"_qs);
        QCOMPARE(lastBody(u"/mcp/default-disabled"_qs), object(R"({"server":"My_Server"})"));
        ConfigStatusResponse status = wait(m_client->getConfigStatus());
        // The name added above must show up in the status under its exact spelling.
        QCOMPARE(*status.mcpDefaultAgentDisabled, QStringList {u"My_Server"_qs});
        QCOMPARE(status.mcpServers->value(u"My_Server"_qs), u"connected"_qs);
        QCOMPARE(status.mcpServerInfo->value(u"My_Server"_qs).displayName, u"My_Server"_qs);
        wait(m_client->removeDefaultDisabledMCPServer(u"My_Server"_qs));
        QCOMPARE(m_stub.lastRequest(u"/mcp/default-disabled"_qs).value(u"method").toString(),
                 u"DELETE"_qs);
        // This DELETE names the server in its body, not in the path.
        QCOMPARE(lastBody(u"/mcp/default-disabled"_qs), object(R"({"server":"My_Server"})"));
        // The list must be present and empty after the removal, since it is dereferenced without a
        // check.
        QVERIFY(wait(m_client->getConfigStatus()).mcpDefaultAgentDisabled->isEmpty());

        GlobalConfig setup;
        setup.endpoint = u"https://cloud.example"_qs;
        setup.apiKey = u"k-1"_qs;
        // A changed endpoint and key make the following reload ask for a restart. The second
        // reload finds nothing new and must report false.
        wait(m_client->patchConfig(setup));
        const ReloadResponse reload = wait(m_client->reloadConfig());
        QCOMPARE(reload.status, u"reloaded"_qs);
        QCOMPARE(reload.restartRequired, true);
        QVERIFY(reload.restartReason);
        const QJsonObject request = m_stub.lastRequest(u"/config/reload"_qs);
        QCOMPARE(request.value(u"method").toString(), u"POST"_qs);
        // The POST has no body at all, not even "{}", yet it still declares a JSON content type.
        QCOMPARE(request.value(u"body").toString(), QString());
        QCOMPARE(request.value(u"headers").toObject().value(u"Content-Type").toString(),
                 u"application/json"_qs);
        QCOMPARE(wait(m_client->reloadConfig()).restartRequired, false);

        // Through the voice configuration's interface, in order.
        m_stub.reset();
        // The applier is handed the client by reference and goes through the same two routes. The
        // reset just before leaves the log with these two requests alone, so their order can be
        // compared as a whole.
        DaemonZopConfigApplier applier(*m_client);
        GlobalConfig voice;
        ZopConfig enabled;
        enabled.enabled = true;
        voice.zop = enabled;
        wait(applier.patchConfig(voice));
        wait(applier.reloadConfig());
        QStringList order;
        for (const QJsonValue r : m_stub.requests())
            order << r[u"method"].toString() + u' ' + r[u"path"].toString();
        QCOMPARE(order, (QStringList {u"PATCH /config"_qs, u"POST /config/reload"_qs}));
    }

    void instructions()
    {
        QCOMPARE(wait(m_client->getInstructions()), std::nullopt);
        wait(m_client->setInstructions(u"Be brief."_qs));
        QCOMPARE(m_stub.lastRequest(u"/instructions"_qs).value(u"method").toString(), u"PUT"_qs);
        QCOMPARE(lastBody(u"/instructions"_qs), object(R"({"content":"Be brief."})"));
        QCOMPARE(wait(m_client->getInstructions()), u"Be brief."_qs);
        // Without a value the body is "{}", and here that clears the text, since the PUT replaces
        // what is stored. The same body sent as a PATCH to /config changes nothing.
        wait(m_client->setInstructions(std::nullopt));
        QCOMPARE(m_stub.lastRequest(u"/instructions"_qs).value(u"body").toString(), u"{}"_qs);
        QCOMPARE(wait(m_client->getInstructions()), std::nullopt);
    }

    // Each row gives the route, the answer the stub is to return there, the name of the client
    // call and the expected failure. Decode rows leave the message empty, because it is not
    // compared for them.
    void configurationFailures_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        const int client = int(Outcome::Kind::ClientError);
        const int decode = int(Outcome::Kind::Decode);
        // HTTP 200 is not enough for a patch: the status text must be "updated" in exactly this
        // case. Otherwise the client reports the text it got.
        QTest::newRow("patch answered in another case")
                << "PATCH"
                << "/config" << 200 << QByteArray(R"({"status":"Updated"})") << "patch" << client
                << "unexpected status: Updated";
        QTest::newRow("patch answered ok") << "PATCH"
                                           << "/config" << 200 << QByteArray(R"({"status":"ok"})")
                                           << "patch" << client << "unexpected status: ok";
        // 204 is a success status, but the patch needs a body to read, so the failure comes from
        // decoding.
        QTest::newRow("patch without a body")
                << "PATCH"
                << "/config" << 204 << QByteArray() << "patch" << decode << "";
        QTest::newRow("patch refused") << "PATCH"
                                       << "/config" << 400 << QByteArray(R"({"error":"bad key"})")
                                       << "patch" << client << "bad key";
        // The stored configuration is the "global" section. Its absence is an error and not an
        // empty configuration, and the next row shows that the effective read needs it too.
        QTest::newRow("stored read without global")
                << "GET"
                << "/config" << 200 << QByteArray(R"({"effective":{}})") << "get" << decode << "";
        QTest::newRow("effective read without global")
                << "GET"
                << "/config" << 200 << QByteArray(R"({"effective":{}})") << "effective" << decode
                << "";
        // The body cannot give an error text, so the client falls back to a fixed one and keeps
        // the status of 500.
        QTest::newRow("status refused") << "GET"
                                        << "/config/status" << 500 << QByteArray("not json")
                                        << "status" << client << "Unknown error";
        QTest::newRow("reload without status")
                << "POST"
                << "/config/reload" << 200 << QByteArray(R"({"restart_required":true})") << "reload"
                << decode << "";
        QTest::newRow("instructions of the wrong type")
                << "GET"
                << "/instructions" << 200 << QByteArray(R"({"content":5})") << "instructions"
                << decode << "";
        QTest::newRow("server list refused")
                << "POST"
                << "/mcp/default-disabled" << 404 << QByteArray(R"({"error":"no route"})")
                << "disable" << client << "no route";
    }

    void configurationFailures()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, call);
        QFETCH(int, kind);
        QFETCH(QString, message);
        // Keys are the names used in the "call" column. A name missing here yields an empty
        // function, whose call throws, so the row ends as Other and fails.
        const QMap<QString, Call> calls {
                {u"patch"_qs,
                 [](const DaemonClient &c) -> QCoro::Task<> { co_await c.patchConfig({}); }},
                {u"get"_qs, [](const DaemonClient &c) -> QCoro::Task<> { co_await c.getConfig(); }},
                {u"effective"_qs,
                 [](const DaemonClient &c) -> QCoro::Task<> { co_await c.getEffectiveConfig(); }},
                {u"status"_qs,
                 [](const DaemonClient &c) -> QCoro::Task<> { co_await c.getConfigStatus(); }},
                {u"reload"_qs,
                 [](const DaemonClient &c) -> QCoro::Task<> { co_await c.reloadConfig(); }},
                {u"instructions"_qs,
                 [](const DaemonClient &c) -> QCoro::Task<> { co_await c.getInstructions(); }},
                {u"disable"_qs,
                 [](const DaemonClient &c) -> QCoro::Task<> {
                     co_await c.addDefaultDisabledMCPServer(u"x"_qs);
                 }},
        };
        // Has to be armed before the call, and for the same method and path. Otherwise the stub
        // gives its normal answer and the call succeeds.
        m_stub.failNext(method, path, status, body);
        // value() returns a temporary function that is gone once the task is returned. That works
        // because these lambdas capture nothing and use just the client passed in.
        const Outcome outcome = run([&]() { return calls.value(call)(*m_client); });
        QCOMPARE(int(outcome.kind), kind);
        // Skipped for decode failures, which carry no client error.
        if (outcome.clientError) {
            QCOMPARE(outcome.clientError->errorCase(), DaemonClientError::Case::serverError);
            QCOMPARE(outcome.clientError->text(), message);
            // The error keeps the HTTP status even where that was 200 and the body was what the
            // client refused.
            QCOMPARE(outcome.clientError->status(), status == 200 ? 200 : status);
        }
    }

    // Reads an answer without an effective section, one where both sections agree, and one where
    // they differ. The first gives the stored "large", and the last gives "small", so the
    // effective section wins when it is there.
    void effectiveFallsBackToStored()
    {
        m_stub.failNext(u"GET"_qs, u"/config"_qs, 200, R"({"global":{"model_tier":"large"}})");
        QCOMPARE(wait(m_client->getEffectiveConfig()).modelTier, u"large"_qs);
        m_stub.failNext(u"GET"_qs, u"/config"_qs, 200,
                        R"({"global":{"model_tier":"large"},"effective":{"model_tier":"large"}})");
        QCOMPARE(wait(m_client->getEffectiveConfig()).modelTier, u"large"_qs);
        m_stub.failNext(u"GET"_qs, u"/config"_qs, 200,
                        R"({"global":{},"effective":{"model_tier":"small"}})");
        QCOMPARE(wait(m_client->getEffectiveConfig()).modelTier, u"small"_qs);
    }

    // The configuration session bounds the whole exchange: 20 s. The
    // answer comes at 25 s, so a timeout is the session's own limit (and
    // it is not reached before 20 s).
    void patchAnsweredTooLateFails()
    {
        // Written as a control rule because the answer has to be delayed. It is a valid success,
        // so without the client's limit the call would return normally after 25 s.
        const QJsonObject rule {
                {u"method"_qs, u"PATCH"_qs}, {u"path"_qs, u"/config"_qs},
                {u"status"_qs, 200},         {u"body"_qs, uR"({"status":"updated"})"_qs},
                {u"delay_ms"_qs, 25000},     {u"count"_qs, 1}};
        m_stub.controlCall("POST", u"/control/fail"_qs, QJsonDocument(rule).toJson());
        QElapsedTimer timer;
        timer.start();
        const Outcome outcome =
                run([&]() -> QCoro::Task<> { co_await m_client->patchConfig(GlobalConfig()); });
        QCOMPARE(outcome.kind, Outcome::Kind::Transport);
        // A refused or broken connection is a transport error too, so the kind alone would not
        // prove that the limit was reached.
        QVERIFY(outcome.transport->isTimeout());
        // The bound lies half a second under the limit of 20 s, which leaves room for a timer that
        // fires a little early. The test really waits this long.
        QVERIFY2(timer.elapsed() >= 19500, qPrintable(QString::number(timer.elapsed())));
    }

    // ---- Session attributes.

    void sessionAttributes()
    {
        // Space, slash and question mark each break a path when left as they are. Encoded, the
        // slash as %2F stays within one path segment and %3F does not start the query.
        const QString id = u"a b/c?d"_qs;
        seedSession(id, u"coder"_qs);
        wait(m_client->renameSession(id, u"New title"_qs, u"coder"_qs));
        QJsonObject request = m_stub.requests().last().toObject();
        QCOMPARE(request.value(u"method").toString(), u"PATCH"_qs);
        QCOMPARE(request.value(u"target").toString(), u"/sessions/a%20b%2Fc%3Fd?agent=coder"_qs);
        QCOMPARE(object(request.value(u"body").toString().toUtf8()),
                 object(R"({"title":"New title"})"));

        m_stub.reset();
        wait(m_client->setSessionFlags(id, std::nullopt, std::nullopt, u"coder"_qs));
        // With neither flag given there is nothing to change, so no request goes out at all. The
        // reset above makes this visible in the log.
        QVERIFY(m_stub.requests().isEmpty());
        wait(m_client->setSessionFlags(id, true, false, u""_qs));
        request = m_stub.requests().last().toObject();
        // An empty agent drops the query here, whereas deleteSession() below sends "?agent=" for
        // the same argument. The two must not be unified without care.
        QCOMPARE(request.value(u"target").toString(), u"/sessions/a%20b%2Fc%3Fd"_qs);
        QCOMPARE(object(request.value(u"body").toString().toUtf8()),
                 object(R"({"pinned":true,"favorite":false})"));
        // A null string is sent as an empty title and not left out.
        wait(m_client->renameSession(id, QString()));
        QCOMPARE(m_stub.requests().last()[u"body"].toString(), uR"({"title":""})"_qs);

        wait(m_client->resetSession(id, u"coder"_qs));
        request = m_stub.requests().last().toObject();
        QCOMPARE(request.value(u"method").toString(), u"POST"_qs);
        QCOMPARE(request.value(u"target").toString(),
                 u"/sessions/a%20b%2Fc%3Fd/reset?agent=coder"_qs);

        wait(m_client->deleteSession(id, u""_qs));
        request = m_stub.requests().last().toObject();
        QCOMPARE(request.value(u"method").toString(), u"DELETE"_qs);
        // An empty agent is still passed on here. Leaving the argument out, as at the end of this
        // test, gives a target without a query.
        QCOMPARE(request.value(u"target").toString(), u"/sessions/a%20b%2Fc%3Fd?agent="_qs);

        // Gone now: the engine's refusal comes back as its error.
        const Outcome outcome =
                run([&]() -> QCoro::Task<> { co_await m_client->renameSession(id, u"x"_qs); });
        QCOMPARE(outcome.kind, Outcome::Kind::ClientError);
        QCOMPARE(outcome.clientError->status(), 404);

        seedSession(u"plain"_qs, u"main"_qs);
        // The agent is not given, so the target ends with the id.
        wait(m_client->deleteSession(u"plain"_qs));
        QCOMPARE(m_stub.requests().last()[u"target"].toString(), u"/sessions/plain"_qs);
    }

    // ---- Local sign-in.

    void signUpAndSignIn()
    {
        AuthSnapshot snapshot = wait(m_client->getAuthState());
        QCOMPARE(snapshot.state, AuthState::SignedOut);
        QJsonObject request = m_stub.lastRequest(u"/local/auth/state"_qs);
        QCOMPARE(request.value(u"method").toString(), u"GET"_qs);
        QCOMPARE(request.value(u"body").toString(), QString());
        QCOMPARE(request[u"headers"][u"X-Vantor-Local-Presence"].toString(), u"test-token"_qs);
        // A GET without a body declares no content type, while the presence header is sent all the
        // same.
        QVERIFY(!request[u"headers"].toObject().contains(u"Content-Type"));

        // The address is trimmed and lower-cased before it is sent, and the password is left as
        // typed. The empty name does not appear in the body below, just like the language that was
        // not given.
        snapshot = wait(m_client->registerAccount(u"  Ann@Example.COM \n"_qs, u"correct horse"_qs,
                                                  QString(), std::nullopt));
        QCOMPARE(snapshot.state, AuthState::PendingVerification);
        QCOMPARE(snapshot.pendingEmail, u"ann@example.com"_qs);
        QVERIFY(!snapshot.user);
        QCOMPARE(lastBody(u"/local/auth/register"_qs),
                 object(R"({"email":"ann@example.com","password":"correct horse"})"));
        request = m_stub.lastRequest(u"/local/auth/register"_qs);
        QCOMPARE(request[u"headers"][u"Content-Type"].toString(), u"application/json"_qs);
        QCOMPARE(request[u"headers"][u"X-Vantor-Local-Presence"].toString(), u"test-token"_qs);

        wait(m_client->resendVerification());
        // With no arguments the body is an empty object and not an empty string.
        QCOMPARE(m_stub.lastRequest(u"/local/auth/resend-verification"_qs)[u"body"].toString(),
                 u"{}"_qs);
        wait(m_client->resendVerification(std::nullopt, u"ja-JP"_qs));
        QCOMPARE(lastBody(u"/local/auth/resend-verification"_qs),
                 object(R"({"language":"ja-JP"})"));

        // The person leaves the waiting sign-up ("I've confirmed, sign in")
        // and signs in before confirming.
        snapshot = wait(m_client->signOut());
        QCOMPARE(snapshot.state, AuthState::SignedOut);
        Outcome outcome = run([&]() -> QCoro::Task<> {
            co_await m_client->login(u"ann@example.com"_qs, u"correct horse"_qs);
        });
        QCOMPARE(outcome.kind, Outcome::Kind::AuthError);
        QCOMPARE(outcome.authError->code(), u"email_not_verified"_qs);
        QCOMPARE(outcome.authError->httpStatus(), 403);
        // The refusal is told as the sign-up waiting for its confirmation.
        snapshot = wait(m_client->getAuthState());
        // The refused sign-in has changed the state: it was SignedOut just before, and now the
        // address is remembered as pending.
        QCOMPARE(snapshot.state, AuthState::PendingVerification);
        QCOMPARE(snapshot.pendingEmail, u"ann@example.com"_qs);

        // Confirms the address directly in the stub, in place of the step a person takes outside
        // the client.
        m_stub.controlCall("POST", u"/control/auth/verify"_qs, R"({"email":"ann@example.com"})");
        snapshot = wait(m_client->login(u"ANN@example.com"_qs, u"correct horse"_qs));
        QCOMPARE(snapshot.state, AuthState::SignedIn);
        QCOMPARE(snapshot.user->email, u"ann@example.com"_qs);
        QVERIFY(snapshot.user->emailVerified);

        // A refused password is neither in the error nor anywhere else but the body.
        outcome = run([&]() -> QCoro::Task<> {
            co_await m_client->login(u"ann@example.com"_qs, u"hunter2-secret"_qs);
        });
        QCOMPARE(outcome.authError->code(), u"invalid_credentials"_qs);
        // Checks for the front part of the password, so that a shortened copy in the message would
        // be found as well.
        QVERIFY(!outcome.what.contains(u"hunter2"));

        wait(m_client->forgotPassword(u" Ann@Example.com"_qs, u"en"_qs));
        QCOMPARE(lastBody(u"/local/auth/forgot-password"_qs),
                 object(R"({"email":"ann@example.com","language":"en"})"));

        QCOMPARE(wait(m_client->signOut()).state, AuthState::SignedOut);
        QCOMPARE(m_stub.lastRequest(u"/local/auth/sign-out"_qs)[u"body"].toString(), u"{}"_qs);
        // Unlike an e-mail address, a key is not trimmed. The spaces at both ends must reach the
        // engine.
        snapshot = wait(m_client->adoptKey(u" key with spaces "_qs));
        QCOMPARE(snapshot.state, AuthState::SignedIn);
        QCOMPARE(lastBody(u"/local/auth/adopt-key"_qs),
                 object(R"({"api_key":" key with spaces "})"));
        QCOMPARE(wait(m_client->signOutFull()).state, AuthState::SignedOut);
        QCOMPARE(m_stub.lastRequest(u"/local/auth/sign-out-full"_qs)[u"body"].toString(), u"{}"_qs);

        // The counterpart to the first registration: with name and language given, both appear.
        // The language key is "preferred_language" here but "language" on the resend and
        // forgot-password routes.
        wait(m_client->registerAccount(u"bo@example.com"_qs, u"long enough"_qs, u"Bo"_qs,
                                       u"zh-CN"_qs));
        QCOMPARE(
                lastBody(u"/local/auth/register"_qs),
                object(R"({"email":"bo@example.com","password":"long enough","name":"Bo","preferred_language":"zh-CN"})"));
    }

    // Rows pair a raw answer with the error it must become. The platform case needs both status
    // 503 and the code "platform_unsupported"; rows with just one of the two stay ordinary daemon
    // errors.
    void signInFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("errorCase");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        const int daemon = int(DaemonAuthError::Case::daemon);
        QTest::newRow("platform unsupported")
                << 503 << QByteArray(R"({"error":"platform_unsupported"})")
                << int(DaemonAuthError::Case::platformUnsupported) << "platform_unsupported"
                << "Email login is not available on this system.";
        // Without a readable code the client puts in "server_error", and without a message it
        // builds one from the HTTP status.
        QTest::newRow("503 not JSON")
                << 503 << QByteArray("Service Unavailable") << daemon << "server_error"
                << "Authentication request failed (HTTP 503)";
        QTest::newRow("unsupported code on 400")
                << 400 << QByteArray(R"({"error":"platform_unsupported","message":"m"})") << daemon
                << "platform_unsupported"
                << "m";
        QTest::newRow("503 server error")
                << 503 << QByteArray(R"({"error":"server_error"})") << daemon << "server_error"
                << "Authentication request failed (HTTP 503)";
        QTest::newRow("bad credentials")
                << 401 << QByteArray(R"({"error":"invalid_credentials","message":"Wrong."})")
                << daemon << "invalid_credentials"
                << "Wrong.";
        // A code that is present but empty is kept as it is. "server_error" stands in for a
        // missing code alone.
        QTest::newRow("empty code") << 500 << QByteArray(R"({"error":""})") << daemon << ""
                                    << "Authentication request failed (HTTP 500)";
        QTest::newRow("plain 404")
                << 404 << QByteArray("404 page not found") << daemon << "server_error"
                << "Authentication request failed (HTTP 404)";
        // The body would decode as a valid state, but a status of 400 must be judged before the
        // body is read as a snapshot.
        QTest::newRow("400 is a failure")
                << 400 << QByteArray(R"({"state":"signed_out"})") << daemon << "server_error"
                << "Authentication request failed (HTTP 400)";
        // A successful answer with an unknown state counts as a network failure, not as a daemon
        // error. The empty message means that the text is not compared.
        QTest::newRow("success body that does not decode")
                << 200 << QByteArray(R"({"state":"weird"})") << int(DaemonAuthError::Case::network)
                << "network"
                << "";
    }

    void signInFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, errorCase);
        QFETCH(QString, code);
        QFETCH(QString, message);
        m_stub.failNext(u"GET"_qs, u"/local/auth/state"_qs, status, body);
        const Outcome outcome = run([&]() -> QCoro::Task<> { co_await m_client->getAuthState(); });
        QCOMPARE(outcome.kind, Outcome::Kind::AuthError);
        QCOMPARE(int(outcome.authError->errorCase()), errorCase);
        QCOMPARE(outcome.authError->code(), code);
        if (!message.isEmpty())
            QCOMPARE(outcome.authError->errorMessage(), message);
        // The HTTP status is compared for daemon errors alone, as the network row was answered
        // with 200 and is not a refusal.
        if (outcome.authError->errorCase() == DaemonAuthError::Case::daemon)
            QCOMPARE(outcome.authError->httpStatus(), status);
    }

    void signInSuccessStatuses()
    {
        // 399 still counts as success, and the failure table has 400 as an error, so the line runs
        // exactly between them.
        m_stub.failNext(u"GET"_qs, u"/local/auth/state"_qs, 399, R"({"state":"signed_in"})");
        QCOMPARE(wait(m_client->getAuthState()).state, AuthState::SignedIn);
        // This call returns no snapshot, so a body that is not JSON must not make it fail. The 204
        // without a body below checks the same for the resend route.
        m_stub.failNext(u"POST"_qs, u"/local/auth/forgot-password"_qs, 200, "not json");
        wait(m_client->forgotPassword(u"x@example.com"_qs));
        m_stub.failNext(u"POST"_qs, u"/local/auth/resend-verification"_qs, 204, {});
        wait(m_client->resendVerification(u"x@example.com"_qs));
    }

    // A stopped engine: the transport error on every route, and `network`
    // (with the transport's text) on the sign-in routes.
    void stoppedEngine()
    {
        // A separate client for a port where nothing listens, so the shared stub keeps running for
        // the other tests.
        const DaemonClient nobody(vantor::test::closedPort());
        const QList<Call> engineCalls {
                [](const DaemonClient &c) -> QCoro::Task<> { co_await c.getConfig(); },
                [](const DaemonClient &c) -> QCoro::Task<> { co_await c.getEffectiveConfig(); },
                [](const DaemonClient &c) -> QCoro::Task<> { co_await c.patchConfig({}); },
                [](const DaemonClient &c) -> QCoro::Task<> { co_await c.getConfigStatus(); },
                [](const DaemonClient &c) -> QCoro::Task<> { co_await c.reloadConfig(); },
                [](const DaemonClient &c) -> QCoro::Task<> { co_await c.getInstructions(); },
                [](const DaemonClient &c) -> QCoro::Task<> { co_await c.setInstructions({}); },
                [](const DaemonClient &c) -> QCoro::Task<> {
                    co_await c.addDefaultDisabledMCPServer(u"x"_qs);
                },
                [](const DaemonClient &c) -> QCoro::Task<> {
                    co_await c.removeDefaultDisabledMCPServer(u"x"_qs);
                },
                [](const DaemonClient &c) -> QCoro::Task<> {
                    co_await c.renameSession(u"s"_qs, u"t"_qs);
                },
                [](const DaemonClient &c) -> QCoro::Task<> {
                    // One flag has to be set. With both unset the call sends nothing, and it would
                    // succeed even without an engine.
                    co_await c.setSessionFlags(u"s"_qs, true, std::nullopt);
                },
                [](const DaemonClient &c) -> QCoro::Task<> { co_await c.deleteSession(u"s"_qs); },
                [](const DaemonClient &c) -> QCoro::Task<> {
                    co_await c.resetSession(u"s"_qs, u"a"_qs);
                },
        };
        for (qsizetype i = 0; i < engineCalls.size(); ++i) {
            const Outcome outcome = run([&]() { return engineCalls[i](nobody); });
            // The lambdas have no names, so a failure prints the position in the list, counted
            // from 0.
            QVERIFY2(outcome.kind == Outcome::Kind::Transport, qPrintable(QString::number(i)));
        }
        // These calls meet the same refused connection but must report it as DaemonAuthError, so
        // that sign-in code has one error type to handle.
        const QList<Call> authCalls {
                [](const DaemonClient &c) -> QCoro::Task<> { co_await c.getAuthState(); },
                [](const DaemonClient &c) -> QCoro::Task<> {
                    co_await c.registerAccount(u"a@b.c"_qs, u"secret-pass"_qs);
                },
                [](const DaemonClient &c) -> QCoro::Task<> {
                    co_await c.login(u"a@b.c"_qs, u"secret-pass"_qs);
                },
                [](const DaemonClient &c) -> QCoro::Task<> { co_await c.resendVerification(); },
                [](const DaemonClient &c) -> QCoro::Task<> {
                    co_await c.forgotPassword(u"a@b.c"_qs);
                },
                [](const DaemonClient &c) -> QCoro::Task<> { co_await c.signOut(); },
                [](const DaemonClient &c) -> QCoro::Task<> { co_await c.signOutFull(); },
                [](const DaemonClient &c) -> QCoro::Task<> { co_await c.adoptKey(u"k"_qs); },
        };
        for (qsizetype i = 0; i < authCalls.size(); ++i) {
            const Outcome outcome = run([&]() { return authCalls[i](nobody); });
            QVERIFY2(outcome.kind == Outcome::Kind::AuthError, qPrintable(QString::number(i)));
            QCOMPARE(outcome.authError->errorCase(), DaemonAuthError::Case::network);
            QVERIFY(!outcome.authError->errorMessage().isEmpty());
            // The error text may describe the connection but must not repeat the password given to
            // registerAccount() or login().
            QVERIFY(!outcome.what.contains(u"secret-pass"));
        }
    }
};

// Creates a QCoreApplication without a GUI, whose event loop the network calls need. The moc file
// is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestEngineAccountRoutes)
#include "tst_engine_account_routes.moc"

/*
 * Drives a DaemonClient over real local HTTP against a stub engine process and checks, route by
 * route, both the request that left and the value or typed error that came back. One stub and one
 * client serve the whole run: initTestCase() starts and seeds them, and init() resets the stub
 * before each test function and data row. Tests prepare an answer with failNext(), hold() or a
 * control route, make the call, then read the stub's request log. Calls expected to fail mostly go
 * through run(), which turns the thrown exception into an Outcome that can be compared. Where the
 * peer must misbehave at the socket level, a test sets up its own QTcpServer instead.
 */
#include "engine/client/DaemonClient.h"
#include "engine/client/DaemonLocalPresence.h"
#include "engine/client/EngineListener.h"
#include "support/FreePort.h"
#include "support/StubEngineProcess.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <functional>

#include "support/WaitTask.h"

using namespace vantor;
using vantor::test::StubEngineProcess;
using vantor::test::wait;
using Case = DaemonClientError::Case;

// Lets Case travel in a QVariant, which the errorCase column and its QFETCH in typedFailures()
// need. The macro specialises a Qt template, so it has to stand at global scope with the fully
// qualified name, ahead of the unnamed namespace.
Q_DECLARE_METATYPE(vantor::DaemonClientError::Case)

namespace {

// How a call ended.
struct Outcome
{
    // Decides which optional is filled: ClientError sets clientError, Transport sets transport.
    // Success, Decode and Other leave both empty.
    enum class Kind { Success, ClientError, Transport, Decode, Other } kind = Kind::Success;
    std::optional<DaemonClientError> clientError;
    std::optional<DaemonTransportError> transport;
    // The message of the caught exception, empty after a success.
    QString what;
};

// Takes a callable rather than a finished task for two reasons. An exception thrown while the task
// is being created is caught too, and the closure stays alive until the wait is over: a coroutine
// lambda reads its captures out of the closure object, so a closure destroyed earlier would leave
// the suspended coroutine with dangling references.
Outcome run(const std::function<QCoro::Task<>()> &call)
{
    Outcome outcome;
    try {
        wait(call());
    } catch (const DaemonClientError &e) {
        outcome = {Outcome::Kind::ClientError, e, std::nullopt, e.message()};
    } catch (const DaemonTransportError &e) {
        outcome = {Outcome::Kind::Transport, std::nullopt, e, e.message()};
    } catch (const json::DecodeError &e) {
        outcome = {Outcome::Kind::Decode, std::nullopt, std::nullopt, e.message()};
    } catch (const std::exception &e) {
        // Handlers are tried from top to bottom, so this general one has to stay last; placed
        // earlier it would take every typed error that derives from std::exception. Something
        // thrown that is no std::exception leaves run() and fails the test.
        outcome = {Outcome::Kind::Other, std::nullopt, std::nullopt, QString::fromUtf8(e.what())};
    }
    return outcome;
}

// Builds a session record as the stub's control route takes it. Creation time and message count
// are fixed, so records differ only by id, agent, directory and update time; the update time is
// what the newest-first order in sessionLists() rests on.
QJsonObject session(const QString &id, const QString &agent, const QString &cwd,
                    const QString &updated)
{
    // The title is wrapped in QString(...) so that the pair holds a finished string even where +
    // yields a string builder expression.
    return QJsonObject {{u"id"_qs, id},
                        {u"title"_qs, QString(u"Title "_qs + id)},
                        {u"cwd"_qs, cwd},
                        {u"created_at"_qs, u"2025-01-01T00:00:00Z"_qs},
                        {u"updated_at"_qs, updated},
                        {u"msg_count"_qs, 2},
                        {u"agent"_qs, agent}};
}

QByteArray toJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The one route each failure row is sent to.
using RouteCall = std::function<QCoro::Task<>(const DaemonClient &)>;

// Maps the names used in the "route" column of typedFailures_data() to calls. Each lambda awaits
// its route and drops the result, which gives routes with different return types one common
// signature. The client is taken by reference and must outlive the returned task.
QMap<QString, RouteCall> routeCalls()
{
    return {
            {u"status"_qs, [](const DaemonClient &c) -> QCoro::Task<> { co_await c.status(); }},
            {u"permissions"_qs,
             [](const DaemonClient &c) -> QCoro::Task<> { co_await c.permissions(); }},
            {u"requestPermission"_qs,
             [](const DaemonClient &c) -> QCoro::Task<> {
                 // The argument values in this table hardly matter: typedFailures() prepares the
                 // answer by method and path before the call is made. Only ids that become part of
                 // the path, such as "s1", must agree with the paths listed there.
                 co_await c.requestPermission(u"accessibility"_qs);
             }},
            {u"chromeStatus"_qs,
             [](const DaemonClient &c) -> QCoro::Task<> { co_await c.chromeStatus(); }},
            {u"chromeProfile"_qs,
             [](const DaemonClient &c) -> QCoro::Task<> { co_await c.chromeProfile(); }},
            {u"setChromeProfile"_qs,
             [](const DaemonClient &c) -> QCoro::Task<> {
                 co_await c.setChromeProfile(u"auto"_qs, std::nullopt);
             }},
            {u"refreshChromeProfile"_qs,
             [](const DaemonClient &c) -> QCoro::Task<> { co_await c.refreshChromeProfile(); }},
            {u"showChrome"_qs,
             [](const DaemonClient &c) -> QCoro::Task<> { co_await c.showChrome(); }},
            {u"hideChrome"_qs,
             [](const DaemonClient &c) -> QCoro::Task<> { co_await c.hideChrome(); }},
            {u"listAgents"_qs,
             [](const DaemonClient &c) -> QCoro::Task<> { co_await c.listAgents(); }},
            {u"listSessionsPage"_qs,
             [](const DaemonClient &c) -> QCoro::Task<> { co_await c.listSessionsPage(10, 0); }},
            {u"sessionDetail"_qs,
             [](const DaemonClient &c) -> QCoro::Task<> { co_await c.sessionDetail(u"s1"_qs); }},
            {u"searchAllSessions"_qs,
             [](const DaemonClient &c) -> QCoro::Task<> { co_await c.searchAllSessions(u"x"_qs); }},
            {u"fetchSuggestion"_qs,
             [](const DaemonClient &c) -> QCoro::Task<> { co_await c.fetchSuggestion(u"s1"_qs); }},
            {u"acceptSuggestion"_qs,
             [](const DaemonClient &c) -> QCoro::Task<> { co_await c.acceptSuggestion(u"s1"_qs); }},
            {u"captureWindow"_qs,
             [](const DaemonClient &c) -> QCoro::Task<> {
                 // With nothing selected the request body is an empty JSON object, as
                 // captureWindow() below checks.
                 co_await c.captureWindow(std::nullopt, std::nullopt, std::nullopt);
             }},
    };
}

} // namespace

// QTest runs each private slot as a test, in order of declaration, and takes a slot named x_data()
// as the table for x(). The stub process is shared, so a test that would end it or depends on a
// different peer has to bring its own.
class TestDaemonClientRoutes : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Created late because the port is known only once the stub has started. Declared after
    // m_stub, so it is destroyed before the process it talks to.
    std::unique_ptr<DaemonClient> m_client;

    // Adds one record to the stub through a control route, outside the client under test.
    void seed(const QString &route, const QJsonObject &record)
    {
        m_stub.controlCall("POST", route, toJson(record));
    }

private Q_SLOTS:
    // Runs once before all tests. The records added here have to survive m_stub.reset(), since
    // tests far down the list still expect them.
    void initTestCase()
    {
        // Set before the stub and the client exist, so whichever of them reads the variable at its
        // start finds it. captureWindow() later expects this same value in the presence header.
        qputenv(DaemonLocalPresence::environmentVariable, "test-token");
        // A failure here makes QTest skip the test functions, so none of them gets to use m_client
        // while it is still null.
        QVERIFY(m_stub.start());
        m_client = std::make_unique<DaemonClient>(m_stub.port());
        // The only agent added by hand; agents() also expects "main", which the stub lists by
        // itself.
        seed(u"/control/agents"_qs, QJsonObject {{u"name"_qs, u"coder"_qs}});
        // Has the latest update time of the three sessions, so it must come first in lists. It
        // shares agent and directory with "50%+x" below, which is why filters on "main" or
        // "/work/a" yield two sessions.
        QJsonObject s1 = session(u"s1"_qs, u"main"_qs, u"/work/a"_qs, u"2025-03-01T00:00:00Z"_qs);
        // The only session with message text, so each search can hit at most this one. The plus
        // sign in the text is there to be searched for.
        s1.insert(u"messages"_qs, QJsonArray {QJsonObject {{u"text"_qs, u"hello a+b world"_qs}}});
        // Read and then used up by suggestions().
        s1.insert(u"suggestion"_qs,
                  QJsonObject {{u"text"_qs, u"Run the tests"_qs},
                               {u"suggested_at_unix"_qs, 1700000000}});
        seed(u"/control/sessions"_qs, s1);
        // The id is made of characters that would end or split a URL path if sent raw. The update
        // time has a fraction of a second while the others have none, so a full listing has to
        // read both forms.
        seed(u"/control/sessions"_qs,
             session(u"a b/c?d#e"_qs, u"coder"_qs, u"/work/b"_qs, u"2025-02-01T00:00:00.250Z"_qs));
        // The percent sign would be taken for the start of an escape if the id were sent
        // unencoded.
        seed(u"/control/sessions"_qs,
             session(u"50%+x"_qs, u"main"_qs, u"/work/a"_qs, u"2025-01-15T00:00:00Z"_qs));
    }

    // Runs before each test function and each data row. Tests that count requests, or expect none
    // on a path, rely on the log being empty at this point.
    void init() { m_stub.reset(); }

    // health() reports a plain bool: a wrong status, a refused connection and silence all have to
    // come back as false, not as an exception.
    void health()
    {
        QVERIFY(wait(m_client->health()));
        // 204 is a success code in HTTP, yet it must not count as a healthy engine. The prepared
        // answer serves one request only, otherwise the calls further down would meet it again.
        m_stub.failNext(u"GET"_qs, u"/health"_qs, 204, {});
        QVERIFY(!wait(m_client->health()));
        m_stub.failNext(u"GET"_qs, u"/health"_qs, 503, R"({"error":"starting"})");
        QVERIFY(!wait(m_client->health()));
        // Nothing listens on this port, so the connection is refused at once.
        const DaemonClient nobody(vantor::test::closedPort());
        QVERIFY(!wait(nobody.health()));
        // An engine that takes the request and says nothing (stopped, hung)
        // is not answering: false at the probe's own limit, not the
        // transfer's minute.
        m_stub.hold(u"silent"_qs, u"GET"_qs, u"/health"_qs);
        // Started after the hold is in place, so that it measures just the unanswered probe.
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!wait(m_client->health()));
        // elapsed() gives milliseconds, so the comparison needs requestTimeout to count
        // milliseconds as well. Half of it leaves room for a slow machine and still tells the
        // probe's short limit from the general one.
        QVERIFY2(waited.elapsed() < DaemonClient::requestTimeout.count() / 2,
                 qPrintable(QString::number(waited.elapsed())));
        // Once the hold is lifted the same client must succeed again: a probe that timed out may
        // not leave it stuck.
        m_stub.release(u"silent"_qs);
        QVERIFY(wait(m_client->health()));
    }

    // With no engine there is no HTTP status to report, so the failure has to be a
    // DaemonTransportError that keeps the network error, not a DaemonClientError.
    void unreachableEngineIsATransportError()
    {
        const DaemonClient nobody(vantor::test::closedPort());
        const Outcome outcome = run([&]() -> QCoro::Task<> { co_await nobody.status(); });
        QCOMPARE(outcome.kind, Outcome::Kind::Transport);
        QCOMPARE(outcome.transport->networkError(), QNetworkReply::ConnectionRefusedError);
        QVERIFY(outcome.transport->isEngineUnreachable());
    }

    void statusAndPermissions()
    {
        const DaemonStatus status = wait(m_client->status());
        QVERIFY(status.isConnected);
        QVERIFY(status.hasCapability(u"project_entity_v1"_qs));
        QCOMPARE(status.memory->provider, u"builtin"_qs);
        // The stub's record of a request is a JSON object with method, target, headers and body,
        // the body being kept as a string.
        const QJsonObject statusRequest = m_stub.lastRequest(u"/status"_qs);
        QCOMPARE(statusRequest.value(u"method").toString(), u"GET"_qs);
        // Plain requests: no local presence, device or capability header.
        const QJsonObject headers = statusRequest.value(u"headers").toObject();
        // Key lookup in a QJsonObject is case-sensitive. captureWindow() finds the presence header
        // under this same spelling, so its absence here is not a matter of upper and lower case.
        QVERIFY(!headers.contains(u"X-Vantor-Local-Presence"));
        QVERIFY(!headers.contains(u"X-Vantor-Dadeziz-Device-ID"));
        // A GET without a body names no content type; the POST further down does.
        QVERIFY(!headers.contains(u"Content-Type"));

        QCOMPARE(wait(m_client->permissions()).screenRecording, u"granted"_qs);
        const PermissionResult result = wait(m_client->requestPermission(u"screen_recording"_qs));
        QCOMPARE(result.permission, u"screen_recording"_qs);
        QCOMPARE(result.status, u"requires_settings"_qs);
        const QJsonObject request = m_stub.lastRequest(u"/permissions/request"_qs);
        // Both sides are compared as parsed objects, so key order and spacing do not matter. The
        // parentheses around the expected object keep the commas inside its braces from splitting
        // the macro's arguments.
        QCOMPARE(QJsonDocument::fromJson(request.value(u"body").toString().toUtf8()).object(),
                 (QJsonObject {{u"permission"_qs, u"screen_recording"_qs}}));
        QCOMPARE(request.value(u"headers").toObject().value(u"Content-Type").toString(),
                 u"application/json"_qs);
    }

    // The memory-on patch carries exactly its two sections; what was stored
    // reads back; an answer other than "updated" is a failure.
    void configurationReadAndPatch()
    {
        // Needs a stub whose configuration is still unset; the comparison after the patch builds
        // on that as well, since a leftover value would show up next to the patched ones.
        QCOMPARE(wait(m_client->getConfig()), GlobalConfig());
        GlobalConfig patch;
        patch.memory = MemoryProviderConfig {u"cloud"_qs, u"/h/qzt/qzt"_qs};
        patch.sync = SyncConfig {true};
        // No result to check: an answer that is not accepted would throw out of wait().
        wait(m_client->patchConfig(patch));
        const QJsonObject request = m_stub.lastRequest(u"/config"_qs);
        QCOMPARE(request.value(u"method").toString(), u"PATCH"_qs);
        QCOMPARE(
                QJsonDocument::fromJson(request.value(u"body").toString().toUtf8()).object(),
                QJsonDocument::fromJson(
                        R"({"memory":{"provider":"cloud","qzt_path":"/h/qzt/qzt"},"sync":{"enabled":true}})")
                        .object());
        // Equal to the patch itself because nothing else was configured before it.
        QCOMPARE(wait(m_client->getConfig()), patch);

        // HTTP success is not enough for a patch: the 200 answer must also say "updated", or the
        // call ends in a client error.
        m_stub.failNext(u"PATCH"_qs, u"/config"_qs, 200, R"({"status":"unchanged"})");
        Outcome outcome = run([&]() -> QCoro::Task<> { co_await m_client->patchConfig(patch); });
        QCOMPARE(outcome.kind, Outcome::Kind::ClientError);
        // "global" is required, so an answer that holds only "effective" does not decode.
        m_stub.failNext(u"GET"_qs, u"/config"_qs, 200, R"({"effective":{}})");
        outcome = run([&]() -> QCoro::Task<> { co_await m_client->getConfig(); });
        QCOMPARE(outcome.kind, Outcome::Kind::Decode);
    }

    // Checks the configuration types through decodeBody() alone, without a request.
    void configurationRecords()
    {
        const auto decode = [](const QByteArray &body) {
            return engine::decodeBody<ConfigResponse>(body);
        };
        // Only a DecodeError counts as "does not decode". Any other exception goes through and
        // fails the test.
        const auto decodes = [&](const QByteArray &body) {
            try {
                decode(body);
                return true;
            } catch (const json::DecodeError &) {
                return false;
            }
        };
        // An empty "global" reads as the default configuration, and a missing "effective" as an
        // empty optional, not as an error.
        const ConfigResponse empty = decode(R"({"global":{}})");
        QCOMPARE(empty.global, GlobalConfig());
        QVERIFY(!empty.effective);
        const ConfigResponse full = decode(
                R"({"global":{"endpoint":"e.example","api_key":"k","memory":{"provider":"disabled"},"model_tier":"large"},"effective":{"sync":{"enabled":false}}})");
        QCOMPARE(full.global.apiKey, u"k"_qs);
        QCOMPARE(full.global.memory->provider, u"disabled"_qs);
        // An absent key stays an empty optional, so "not set" can be told from an empty path.
        QVERIFY(!full.global.memory->qztPath);
        // The nested false has to arrive as a present value; a section left out would make the
        // optional empty instead.
        QCOMPARE(full.effective->sync->enabled, false);
        // Wrong types are refused, not converted: a string in place of the memory object here, the
        // string "yes" in place of a bool in the next check.
        QVERIFY(!decodes(R"({"global":{"memory":"cloud"}})"));
        QVERIFY(!decodes(R"({"global":{"sync":{"enabled":"yes"}}})"));
        // Unset fields are left out of the JSON and not written as null. That is what keeps a
        // patch down to the sections it sets.
        QCOMPARE(GlobalConfig().toJson(), QJsonObject());
    }

    // Walks the browser routes in a fixed order, because the stub remembers what it was told:
    // hidden at first, visible after showChrome(), hidden again at the end.
    void automationBrowser()
    {
        QCOMPARE(wait(m_client->chromeStatus()).visible, false);
        QCOMPARE(wait(m_client->chromeProfile()).mode, u"auto"_qs);

        const ChromeProfileState explicitState =
                wait(m_client->setChromeProfile(u"explicit"_qs, u"Default"_qs));
        QCOMPARE(explicitState.configuredProfile, std::optional<QString>(u"Default"_qs));
        const ChromeProfileState autoState =
                wait(m_client->setChromeProfile(u"auto"_qs, std::nullopt));
        QCOMPARE(autoState.mode, u"auto"_qs);
        // A profile of nullopt must leave its key out altogether; "profile": null would appear as
        // a second key. The last request on this path is the "auto" call just made, so this has to
        // be read before the path is used again.
        QCOMPARE(QJsonDocument::fromJson(m_stub.lastRequest(u"/chrome/profile"_qs)
                                                 .value(u"body")
                                                 .toString()
                                                 .toUtf8())
                         .object()
                         .keys(),
                 QStringList {u"mode"_qs});

        QCOMPARE(wait(m_client->refreshChromeProfile()).cloneStatus,
                 std::optional<QString>(u"ready"_qs));
        wait(m_client->showChrome());
        // The show call returns nothing, so its effect is read back through the status route.
        QCOMPARE(wait(m_client->chromeStatus()).visible, true);
        // 200 with an empty body.
        wait(m_client->hideChrome());
        QCOMPARE(wait(m_client->chromeStatus()).visible, false);

        // Body-less POSTs still say JSON and carry an explicit empty body.
        const QJsonObject hide =
                m_stub.lastRequest(u"/chrome/hide"_qs).value(u"headers").toObject();
        // Checked on hideChrome(), which sends no body of its own. The length has to be present as
        // "0", not missing.
        QCOMPARE(hide.value(u"Content-Type").toString(), u"application/json"_qs);
        QCOMPARE(hide.value(u"Content-Length").toString(), u"0"_qs);
    }

    // Uses a stub of its own, since the shared one has to stay alive for the tests that follow.
    void shutdownStopsTheEngine()
    {
        StubEngineProcess stub;
        QVERIFY(stub.start());
        const DaemonClient client(stub.port());
        wait(client.shutdown());
        // Waits up to five seconds for the process to exit. Only after that does the health check
        // say anything, as a process still on its way out could answer it.
        QVERIFY(stub.process().waitForFinished(5000));
        QVERIFY(!wait(client.health()));
    }

    // The list holds the seeded agent, which is not built in, followed by the built-in "main"
    // without an override.
    void agents()
    {
        const QList<DaemonAgent> agents = wait(m_client->listAgents());
        QCOMPARE(agents.size(), 2);
        QCOMPARE(agents.at(0).name, u"coder"_qs);
        QCOMPARE(agents.at(0).builtin, false);
        QCOMPARE(agents.at(1).name, u"main"_qs);
        QVERIFY(agents.at(1).isBuiltinWithoutOverride());
    }

    void sessionLists()
    {
        // "s1" and "50%+x" belong to "main"; the third session belongs to "coder" and must be
        // missing.
        const QList<DaemonSession> mine = wait(m_client->listSessions(u"main"_qs));
        QCOMPARE(mine.size(), 2);
        QCOMPARE(mine.at(0).id, u"s1"_qs); // newest first
        // "target" is the path with its query exactly as sent, so it shows parameter order and
        // encoding too.
        QCOMPARE(m_stub.lastRequest(u"/sessions"_qs).value(u"target").toString(),
                 u"/sessions?agent=main"_qs);

        // Both "main" sessions lie in /work/a. The page is therefore full at its limit of 2, the
        // total is 2, and the single project counts 2 sessions.
        const SessionPage page = wait(m_client->listSessionsPage(2, 0, u"/work/a"_qs));
        QCOMPARE(page.sessions.size(), 2);
        QCOMPARE(page.total, 2);
        QCOMPARE(page.projects.size(), 1);
        QCOMPARE(page.projects.at(0).sessionCount, 2);

        // The offset lies far past the three sessions; only the query matters here. Without a
        // project no parameter for it is sent.
        wait(m_client->listSessionsPage(50, 100));
        QCOMPARE(m_stub.lastRequest(u"/sessions"_qs).value(u"target").toString(),
                 u"/sessions?scope=all&limit=50&offset=100"_qs);

        // With all four filters unset the target has no query at all, not even a question mark,
        // and the three seeded sessions come back.
        const SessionPage everything = wait(m_client->listSessionsFiltered(
                std::nullopt, std::nullopt, std::nullopt, std::nullopt));
        QCOMPARE(everything.sessions.size(), 3);
        QCOMPARE(m_stub.lastRequest(u"/sessions"_qs).value(u"target").toString(), u"/sessions"_qs);

        // The empty agent is still sent, as "agent=", whereas the unset filters above leave their
        // parameters out.
        wait(m_client->listScheduleSessions(u"daily"_qs, QString()));
        QCOMPARE(m_stub.lastRequest(u"/sessions"_qs).value(u"target").toString(),
                 u"/sessions?agent=&schedule_id=daily"_qs);
    }

    // Answers that lack some of the page fields. A missing total becomes the number of sessions
    // received, a missing has_more becomes false, and missing projects become an empty list.
    void sessionPageFallbacks_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("hasMore");
        // A session with only these four fields, without directory, agent or update time, still
        // has to decode.
        const QByteArray one =
                R"({"id":"x","title":"t","created_at":"2025-01-02T03:04:05Z","msg_count":1})";
        // Three sessions and no total give 3. All three share the id "x", so the count also shows
        // that repeated ids are not merged.
        QTest::newRow("only sessions")
                << QByteArray(R"({"sessions":[)" + one + "," + one + "," + one + "]}") << qint64(3)
                << false;
        // One session with a stated total of 120: the engine's number wins over the count of 1.
        QTest::newRow("total kept")
                << QByteArray(R"({"sessions":[)" + one + R"(],"total":120,"has_more":true})")
                << qint64(120) << true;
    }
    void sessionPageFallbacks()
    {
        QFETCH(QByteArray, body);
        QFETCH(qint64, total);
        QFETCH(bool, hasMore);
        m_stub.failNext(u"GET"_qs, u"/sessions"_qs, 200, body);
        const SessionPage page = wait(m_client->listSessionsPage(50, 0));
        QVERIFY(page.projects.isEmpty());
        QCOMPARE(page.total, total);
        QCOMPARE(page.hasMore, hasMore);
    }

    // Each reserved character becomes a percent escape, so the id stays a single path segment:
    // blank to %20, slash to %2F, question mark to %3F, hash to %23. In the second row % turns
    // into %25 and + into %2B, so "50%+x" is sent as "50%25%2Bx".
    void sessionDetailKeepsIdentifierWhole_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("target");
        QTest::newRow("blank slash query fragment")
                << u"a b/c?d#e"_qs << u"/sessions/a%20b%2Fc%3Fd%23e"_qs;
        QTest::newRow("percent and plus") << u"50%+x"_qs << u"/sessions/50%25%2Bx"_qs;
    }
    void sessionDetailKeepsIdentifierWhole()
    {
        QFETCH(QString, id);
        QFETCH(QString, target);
        const DaemonSessionDetail detail = wait(m_client->sessionDetail(id));
        // The returned id shows that the stub decoded the path back to the very session that was
        // seeded.
        QCOMPARE(detail.id, id);
        const QJsonArray requests = m_stub.requests();
        // The whole log is counted, so a second request on any path would fail here too.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).toObject().value(u"target").toString(), target);
    }

    void search()
    {
        // The plus has to leave as %2B. A raw one is commonly read as a blank in a query, and the
        // search would then look for "a b", which the message text does not contain.
        const QList<SearchResult> hits = wait(m_client->searchAllSessions(u"a+b"_qs));
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.at(0).sessionId, u"s1"_qs);
        QCOMPARE(hits.at(0).id(), u"s1-0"_qs);
        QCOMPARE(m_stub.lastRequest(u"/sessions/search"_qs).value(u"target").toString(),
                 u"/sessions/search?q=a%2Bb&scope=all"_qs);

        // "hello" occurs only in "s1", a session of "main", so a search limited to "coder" is
        // empty. An empty result is a plain list, not an error.
        QCOMPARE(wait(m_client->searchSessions(u"coder"_qs, u"hello"_qs)).size(), 0);
        QCOMPARE(m_stub.lastRequest(u"/sessions/search"_qs).value(u"target").toString(),
                 u"/sessions/search?q=hello&agent=coder"_qs);
        // The capital letters must still find "hello": the search ignores case, and agent and
        // project both match "s1".
        QCOMPARE(QCoro::waitFor(
                         m_client->searchSessionsInProject(u"main"_qs, u"/work/a"_qs, u"HELLO"_qs))
                         .size(),
                 1);
    }

    void captureWindow()
    {
        // A pid of 0 is a value and has to be sent; only an empty optional leaves its key out. The
        // body check below contains "pid": 0 for this reason.
        const QByteArray image = wait(m_client->captureWindow(0, u"Editor"_qs, std::nullopt));
        // The eight bytes of the PNG signature. None of them is zero, so building the array from a
        // literal, which stops at the first zero byte, keeps them all.
        QCOMPARE(image, QByteArray("\x89PNG\r\n\x1a\n"));
        const QJsonObject request = m_stub.lastRequest(u"/local/screenshot/window"_qs);
        QCOMPARE(QJsonDocument::fromJson(request.value(u"body").toString().toUtf8()).object(),
                 (QJsonObject {{u"pid"_qs, 0}, {u"app_name"_qs, u"Editor"_qs}}));
        // The counterpart to statusAndPermissions(): this route does carry the presence token.
        QCOMPARE(request.value(u"headers").toObject().value(u"X-Vantor-Local-Presence").toString(),
                 u"test-token"_qs);

        wait(m_client->captureWindow(std::nullopt, std::nullopt, std::nullopt));
        // With nothing selected the body is an empty object, not an empty string.
        QCOMPARE(m_stub.lastRequest(u"/local/screenshot/window"_qs).value(u"body").toString(),
                 u"{}"_qs);

        const Outcome missing = run([&]() -> QCoro::Task<> {
            co_await m_client->captureWindow(std::nullopt, std::nullopt, u"missing"_qs);
        });
        // The engine's error code picks the case here. The html 404 in typedFailures_data() has no
        // such code and ends in a different one.
        QCOMPARE(missing.clientError->errorCase(), Case::windowNotFound);
        QCOMPARE(missing.clientError->code(), u"window_not_found"_qs);
    }

    void captureRedirectIsNotFollowed()
    {
        // Points at a route the stub really serves, so a followed redirect would succeed and leave
        // a trace in the log.
        const QString elsewhere = m_stub.baseUrl().toString() + u"/status"_qs;
        // Calls the control route directly because this answer needs a Location header. A count of
        // 1 limits it to the next matching request.
        m_stub.controlCall(
                "POST", u"/control/fail"_qs,
                toJson(QJsonObject {{u"method"_qs, u"POST"_qs},
                                    {u"path"_qs, u"/local/screenshot/window"_qs},
                                    {u"status"_qs, 307},
                                    {u"body"_qs, u""_qs},
                                    {u"headers"_qs, QJsonObject {{u"Location"_qs, elsewhere}}},
                                    {u"count"_qs, 1}}));
        const Outcome outcome = run([&]() -> QCoro::Task<> {
            co_await m_client->captureWindow(std::nullopt, std::nullopt, std::nullopt);
        });
        // The kind of failure is left open; what counts is that a 307 is not taken for success and
        // that nothing arrived at its target.
        QVERIFY(outcome.kind != Outcome::Kind::Success);
        QCOMPARE(m_stub.requests(u"/status"_qs).size(), 0);
    }

    // A program of this user on the engine's port that does not answer
    // /health as the engine does never sees the presence token.
    void presenceTokenOnlyForTheEngine()
    {
        // Accepts connections on a free loopback port and replies to anything, which makes it
        // reachable without behaving like the engine.
        QTcpServer plain;
        QVERIFY(plain.listen(QHostAddress::LocalHost, 0));
        // Collects the first line of each request, in order of arrival.
        QList<QByteArray> heads;
        connect(&plain, &QTcpServer::newConnection, &plain, [&] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *socket = plain.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [&heads, socket] {
                    const QByteArray head = socket->readAll();
                    heads << head.left(head.indexOf("\r\n"));
                    // A 200 with the body "ok" is chosen on purpose: a successful status alone
                    // must not be enough to pass for the engine.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n"
                                  "Connection: close\r\n\r\nok");
                    socket->disconnectFromHost();
                });
            }
        });
        DaemonClient client(plain.serverPort());
        try {
            wait(client.captureWindow(std::nullopt, std::nullopt, std::nullopt));
            // Reached only if the capture went through. QFAIL returns from the function, it does
            // not throw, so the handler below cannot swallow it.
            QFAIL("the token went out");
        } catch (const engine::EnginePortError &error) {
            QCOMPARE(error.kind(), engine::EnginePortError::Case::otherProgram);
            QCOMPARE(error.port(), int(plain.serverPort()));
        }
        // Exactly one request, the health probe. A capture request, and the token with it, would
        // add a second line.
        QCOMPARE(heads, QList<QByteArray> {"GET /health HTTP/1.1"});
        // The stand-in engine answers as the engine: its token requests go out.
        const Outcome ok = run([&]() -> QCoro::Task<> {
            co_await m_client->captureWindow(std::nullopt, std::nullopt, std::nullopt);
        });
        // Either end will do, since the point is only that the request was sent; the count on the
        // next line proves it.
        QVERIFY(ok.kind == Outcome::Kind::Success || ok.kind == Outcome::Kind::ClientError);
        QCOMPARE(m_stub.requests(u"/local/screenshot/window"_qs).size(), 1);
    }

    // A whole-body read ends at the client's bound with a typed error,
    // whether the answer declares a length past it (nothing of the body is
    // waited for) or just keeps sending.
    void wholeBodiesAreBounded_data()
    {
        QTest::addColumn<bool>("declared");
        QTest::newRow("declared length") << true;
        QTest::newRow("no length, body past the bound") << false;
    }

    void wholeBodiesAreBounded()
    {
        QFETCH(bool, declared);
        // 1 MiB. It serves both as the size of a write and as the limit for data waiting in the
        // socket.
        constexpr qint64 piece = 1 << 20;
        // Past the bound, so that a reader without one would end normally.
        constexpr qint64 total = DaemonClient::maxBodyBytes + 16 * piece;
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        // Counts the body bytes handed to the socket, which may be ahead of what the client has
        // read.
        qint64 sent = 0;
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                // Sends the next piece of the body. It runs once after the headers and again on
                // each bytesWritten, so the body flows at the pace at which the client reads.
                const auto more = [&sent, socket] {
                    // Stops when the client has hung up, and waits while more than one piece is
                    // still queued. Without the second condition the server would pile up the body
                    // in memory, and "sent" would say nothing about the exchange.
                    if (socket->state() != QAbstractSocket::ConnectedState
                        || socket->bytesToWrite() > piece)
                        return;
                    // In the row without a length, closing the connection is what marks the end of
                    // the body. disconnectFromHost() first sends what is still queued.
                    if (sent >= total) {
                        socket->disconnectFromHost();
                        return;
                    }
                    socket->write(QByteArray(piece, ' '));
                    sent += piece;
                };
                // "more" is copied into the handler because the local lambda is gone when the
                // signal fires; the byte counter it refers to belongs to the test function and
                // lives on.
                connect(socket, &QTcpSocket::readyRead, socket, [socket, declared, more] {
                    socket->readAll();
                    socket->write(declared ? "HTTP/1.1 200 OK\r\nContent-Type: "
                                             "application/json\r\nContent-Length: "
                                                  + QByteArray::number(total) + "\r\n\r\n"
                                           : QByteArray("HTTP/1.1 200 OK\r\nContent-Type: "
                                                        "application/json\r\n"
                                                        "Connection: close\r\n\r\n"));
                    more();
                });
                connect(socket, &QTcpSocket::bytesWritten, socket, more);
            }
        });
        DaemonClient client(server.serverPort());
        // Only EngineBodyTooLargeError passes. A normal return ends in QFAIL, and any other
        // exception leaves the function and fails the test.
        try {
            wait(client.status());
            QFAIL("the body was read past the bound");
        } catch (const EngineBodyTooLargeError &) {
        }
        // A declared length past the bound ends the exchange before the body.
        if (declared)
            QVERIFY(sent < DaemonClient::maxBodyBytes);
    }

    // The order of the steps matters, because accepting removes the suggestion that the first part
    // reads.
    void suggestions()
    {
        // Naming an agent moves the request under /agents/main/; without one the route starts at
        // /sessions/, as the accept call shows.
        const auto suggestion = wait(m_client->fetchSuggestion(u"s1"_qs, u"main"_qs));
        QVERIFY(suggestion);
        QCOMPARE(suggestion->text, u"Run the tests"_qs);
        QCOMPARE(suggestion->suggestedAtUnix, 1700000000);
        QCOMPARE(m_stub.lastRequest(QString()).value(u"target").toString(),
                 u"/agents/main/sessions/s1/suggestion"_qs);

        // An unknown agent is a typed error with its own code, unlike the plain 404 below, which
        // only means that there is nothing to suggest.
        const Outcome unknownAgent = run([&]() -> QCoro::Task<> {
            co_await m_client->fetchSuggestion(u"s1"_qs, u"ghost"_qs);
        });
        QCOMPARE(unknownAgent.clientError->errorCase(), Case::validation);
        QCOMPARE(unknownAgent.clientError->code(), u"agent_not_found"_qs);

        // The answer repeats the accepted text, and the stub drops the suggestion from the
        // session.
        const auto accepted = wait(m_client->acceptSuggestion(u"s1"_qs, QString()));
        QVERIFY(accepted);
        QCOMPARE(accepted->suggestion, u"Run the tests"_qs);
        QCOMPARE(m_stub.lastRequest(QString()).value(u"target").toString(),
                 u"/sessions/s1/suggestion/accept"_qs);
        // Taken: a plain 404 now, which is "no suggestion".
        QVERIFY(!wait(m_client->fetchSuggestion(u"s1"_qs)));
        // Accepting twice is no error either; the second call just returns nothing.
        QVERIFY(!wait(m_client->acceptSuggestion(u"s1"_qs)));

        // A 200 whose body is the JSON value null means the same as a 404: no suggestion. A 200
        // with an object that does not fit is a decoding error instead, see the "undecodable"
        // rows.
        m_stub.failNext(u"GET"_qs, u"/sessions/s1/suggestion"_qs, 200, "null");
        QVERIFY(!wait(m_client->fetchSuggestion(u"s1"_qs)));
        m_stub.failNext(u"POST"_qs, u"/sessions/s1/suggestion/accept"_qs, 200, "null");
        QVERIFY(!wait(m_client->acceptSuggestion(u"s1"_qs)));
        m_stub.failNext(u"GET"_qs, u"/sessions/s1/suggestion"_qs, 404, {});
        QVERIFY(!wait(m_client->fetchSuggestion(u"s1"_qs)));
    }

    // Every route turns the engine's failure answers into its typed errors,
    // and an answer that does not read into a decoding error.
    void typedFailures_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Carried as an int, so that Outcome::Kind needs no metatype declaration of its own.
        QTest::addColumn<int>("kind"); // Outcome::Kind
        QTest::addColumn<Case>("errorCase");
        QTest::addColumn<QString>("text");

        const int client = int(Outcome::Kind::ClientError);
        const int decode = int(Outcome::Kind::Decode);
        // Has both "error" and "message"; the expected text shows that "message" is the one a
        // person gets to see.
        const QByteArray quota =
                R"({"error":"e","code":"daily_limit_reached","message":"Daily allowance used"})";
        // Has no "message", so the client puts in its own sentence and the bare "e" does not
        // appear.
        const QByteArray credits = R"({"error":"e","code":"credits_exhausted"})";
        const QByteArray notFoundAgent = R"({"error":"No such agent","code":"agent_not_found"})";
        // Not JSON, so there is no error text to take over and the description falls back to
        // "Unknown error".
        const QByteArray garbage = "<html>oops</html>";

        struct Row
        {
            const char *route;
            const char *method;
            const char *path;
        };
        // The route must be a key of routeCalls(), and method and path must be what that call
        // really sends, without the query. With a wrong path the prepared failure would not be
        // used and the stub's ordinary answer would come back.
        const Row rows[] = {
                {"status", "GET", "/status"},
                {"permissions", "GET", "/permissions"},
                {"requestPermission", "POST", "/permissions/request"},
                {"chromeStatus", "GET", "/chrome/status"},
                {"chromeProfile", "GET", "/chrome/profile"},
                {"setChromeProfile", "POST", "/chrome/profile"},
                {"refreshChromeProfile", "POST", "/chrome/profile/refresh"},
                {"showChrome", "POST", "/chrome/show"},
                {"hideChrome", "POST", "/chrome/hide"},
                {"listAgents", "GET", "/agents"},
                {"listSessionsPage", "GET", "/sessions"},
                {"sessionDetail", "GET", "/sessions/s1"},
                {"searchAllSessions", "GET", "/sessions/search"},
                {"fetchSuggestion", "GET", "/sessions/s1/suggestion"},
                {"acceptSuggestion", "POST", "/sessions/s1/suggestion/accept"},
        };
        // Five failures for each of the 15 routes make 75 rows, the undecodable answer adds 13 and
        // captureWindow 6, which gives 94.
        for (const Row &row : rows) {
            // Adds one row named after route and case, for example "status 503". It refers to the
            // current row and is used only within this pass of the loop.
            auto add = [&](const char *name, int status, const QByteArray &body, int kind, Case c,
                           const QString &text) {
                QTest::addRow("%s %s", row.route, name)
                        << QString::fromLatin1(row.route) << QString::fromLatin1(row.method)
                        << QString::fromLatin1(row.path) << status << body << kind << c << text;
            };
            add("503", 503, R"({"error":"engine busy"})", client, Case::serverError,
                u"Daemon error (503): engine busy"_qs);
            add("500 text", 500, garbage, client, Case::serverError,
                u"Daemon error (500): Unknown error"_qs);
            add("quota", 429, quota, client, Case::quotaExceeded, u"Daily allowance used"_qs);
            // Both quota and credits rows are told apart from a general serverError, and both
            // carry a code in the body.
            add("credits", 402, credits, client, Case::creditsExhausted,
                u"Credit balance exhausted. Purchase credits to continue."_qs);
            // A 404 whose body has the code agent_not_found counts as a validation error and shows
            // the engine's own "error" text.
            add("validation", 404, notFoundAgent, client, Case::validation, u"No such agent"_qs);
            // Routes without a result never read a successful body.
            const QString route = QString::fromLatin1(row.route);
            // For a decoding error typedFailures() compares neither errorCase nor text, so the
            // last two arguments only fill their columns.
            if (route != u"showChrome" && route != u"hideChrome")
                add("undecodable", 200, R"({"unexpected":true})", decode, Case::serverError, {});
        }
        // The body says credits_exhausted, yet on this route the 403 status decides and the case
        // is the missing screen recording permission.
        QTest::addRow("captureWindow 403")
                << u"captureWindow"_qs << u"POST"_qs << u"/local/screenshot/window"_qs << 403
                << QByteArray(credits) << client << Case::screenRecordingDenied
                << u"Screen Recording permission is required"_qs;
        QTest::addRow("captureWindow 404 html")
                << u"captureWindow"_qs << u"POST"_qs << u"/local/screenshot/window"_qs << 404
                << garbage << client << Case::screenshotEndpointUnavailable
                << u"Screenshot not supported by the current engine version"_qs;
        // With an empty body the text falls back to "capture_failed".
        QTest::addRow("captureWindow 502")
                << u"captureWindow"_qs << u"POST"_qs << u"/local/screenshot/window"_qs << 502
                << QByteArray() << client << Case::captureFailed
                << u"Capture failed: capture_failed"_qs;
        // A status without a meaning of its own for captures ends in the same general error as on
        // the other routes.
        QTest::addRow("captureWindow 500")
                << u"captureWindow"_qs << u"POST"_qs << u"/local/screenshot/window"_qs << 500
                << QByteArray(R"({"error":"bad"})") << client << Case::serverError
                << u"Daemon error (500): bad"_qs;
        // The JSON escape \n puts a line break into the middle of the base64 text. It must be
        // refused, not skipped as a lenient decoder would do. The 0 in the text says that the
        // failure is the client's own and not an HTTP status.
        QTest::addRow("captureWindow bad base64")
                << u"captureWindow"_qs << u"POST"_qs << u"/local/screenshot/window"_qs << 200
                << QByteArray(R"({"image_base64":"iVBO\nRw0KGgo=","width":1,"height":1})") << client
                << Case::serverError
                << u"Daemon error (0): captureWindow: invalid base64 in response"_qs;
        // The image is valid base64 here, but width and height are missing, so decoding the record
        // fails before the image matters.
        QTest::addRow("captureWindow undecodable")
                << u"captureWindow"_qs << u"POST"_qs << u"/local/screenshot/window"_qs << 200
                << QByteArray(R"({"image_base64":"iVBORw0KGgo="})") << decode << Case::serverError
                << QString();
    }
    // Runs one row: prepare the failure, make the call, compare how it ended.
    void typedFailures()
    {
        QFETCH(QString, route);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        QFETCH(Case, errorCase);
        QFETCH(QString, text);

        m_stub.failNext(method, path, status, body);
        const RouteCall call = routeCalls().value(route);
        // QMap::value() returns an empty function for a name that is not in the table; this stops
        // the row before such a function is called.
        QVERIFY(call);
        const Outcome outcome = run([&] { return call(*m_client); });
        QCOMPARE(int(outcome.kind), kind);
        // The optional is filled only for this kind, so the two comparisons must not run for
        // decoding errors.
        if (outcome.kind == Outcome::Kind::ClientError) {
            QCOMPARE(outcome.clientError->errorCase(), errorCase);
            QCOMPARE(outcome.clientError->errorDescription(), text);
        }
        // Exactly one request means that a failed call is not repeated, not even after a 503. The
        // path is given, so requests on other paths do not count.
        QCOMPARE(m_stub.requests(path).size(), 1);
    }

    // Qt queues a seventh HTTP/1 exchange to one host on one manager; the long
    // session must hold many at once. The stub lets the requests through only
    // when all of them have arrived together.
    void longSessionHoldsManyExchangesAtOnce()
    {
        // Twice the six connections that one manager opens to a host, so a single manager could
        // not bring them all to the gate.
        constexpr int parallel = 12;
        // The gate opens at the twelfth request. If some stay queued in the client, the stub gives
        // up on the waiting ones after 8 seconds and the test fails.
        m_stub.controlCall("POST", u"/control/gate"_qs,
                           toJson(QJsonObject {{u"method"_qs, u"POST"_qs},
                                               {u"path"_qs, u"/chrome/profile/refresh"_qs},
                                               {u"count"_qs, parallel},
                                               {u"timeout_ms"_qs, 8000}}));
        auto all = [&]() -> QCoro::Task<int> {
            // A QCoro task starts running as soon as it is created, so filling this vector already
            // sends the requests. Awaiting each one inside the first loop would send them one
            // after another, and the gate would never fill.
            std::vector<QCoro::Task<ChromeProfileState>> tasks;
            for (int i = 0; i < parallel; ++i)
                tasks.push_back(m_client->postDecodingWithSession<ChromeProfileState>(
                        u"/chrome/profile/refresh", m_client->longSession()));
            int done = 0;
            // Waiting in order does not slow the others down, as they are all under way. The first
            // exception ends the count and fails the test.
            for (auto &task : tasks) {
                co_await task;
                ++done;
            }
            co_return done;
        };
        QCOMPARE(wait(all()), parallel);
    }

    // The fault the pooling mends: one manager alone never gets the seventh
    // request out while six are held.
    void singleManagerQueuesTheSeventh()
    {
        // Asks for seven at once, one more than a single manager can have open, so the gate cannot
        // fill and its 1.5 seconds run out.
        m_stub.controlCall("POST", u"/control/gate"_qs,
                           toJson(QJsonObject {{u"method"_qs, u"POST"_qs},
                                               {u"path"_qs, u"/chrome/show"_qs},
                                               {u"count"_qs, 7},
                                               {u"timeout_ms"_qs, 1500}}));
        // One session bound to a single manager's number of connections. It is declared before the
        // tasks that use it and outlives them.
        TransferSession single({u"single"_qs, std::chrono::seconds(30), std::chrono::seconds(30),
                                TransferSession::kConnectionsPerManager, true});
        auto all = [&]() -> QCoro::Task<int> {
            std::vector<QCoro::Task<ChromeProfileState>> tasks;
            for (int i = 0; i < 7; ++i)
                tasks.push_back(m_client->postDecodingWithSession<ChromeProfileState>(
                        u"/chrome/show", single));
            // Counts the 504 answers the stub gives when the gate times out. The exact number is
            // open, because a request that is turned away frees its connection for the seventh.
            int refused = 0;
            for (auto &task : tasks) {
                // Each task has its own try block, so one refused request does not keep the rest
                // from being awaited. Answers that do not decode as ChromeProfileState are of no
                // interest here and are ignored.
                try {
                    co_await task;
                } catch (const DaemonClientError &error) {
                    refused += error.status() == 504;
                } catch (const json::DecodeError &) {
                }
            }
            co_return refused;
        };
        // At least one held request ran into the stub's 1.5 s gate timeout.
        QVERIFY(wait(all()) >= 1);
    }

    // The gate waits for two requests but only one is sent, so the answer is held back for 3
    // seconds and the client's own limit of 300 ms has to end the exchange first.
    void totalTimeoutEndsTheExchange()
    {
        m_stub.controlCall("POST", u"/control/gate"_qs,
                           toJson(QJsonObject {{u"method"_qs, u"GET"_qs},
                                               {u"path"_qs, u"/permissions"_qs},
                                               {u"count"_qs, 2},
                                               {u"timeout_ms"_qs, 3000}}));
        // Of the two durations only the second is shorter than the gate's 3 seconds; the 30
        // seconds cannot be what ends the request.
        TransferSession brief(
                {u"brief"_qs, std::chrono::seconds(30), std::chrono::milliseconds(300), 6, true});
        DaemonClient::EngineRequest request;
        request.verb = "GET";
        request.url = m_client->makeURL(u"/permissions");
        // A plain pointer to the local session, which therefore has to outlive the exchange; run()
        // returns only when that is over.
        request.session = &brief;
        const Outcome outcome =
                run([&]() -> QCoro::Task<> { co_await DaemonClient::exchange(request); });
        QCOMPARE(outcome.kind, Outcome::Kind::Transport);
        QVERIFY(outcome.transport->isTimeout());
        // A request the time limit ended is a failure to report, not a
        // request the caller called off.
        QVERIFY(!outcome.transport->isCancelled());
        QVERIFY(!isCancelledRequest(std::make_exception_ptr(*outcome.transport)));
        // The counterpart: the same kind of error built without the timeout mark does count as
        // called off by the caller.
        QVERIFY(isCancelledRequest(std::make_exception_ptr(
                DaemonTransportError(QNetworkReply::OperationCanceledError, u"called off"_qs))));
        // An empty exception pointer, meaning no failure at all, is not a cancellation and must
        // not be rethrown.
        QVERIFY(!isCancelledRequest({}));
    }

    // What each failure is, for the words a person reads.
    void errorClasses()
    {
        using K = ErrorClass::Kind;
        // An error with an HTTP status keeps that number in its class; with status 0, as in the
        // next check, the class stays at its default.
        QCOMPARE(DaemonClientError::serverError(503, u"down"_qs).errorClass(),
                 (ErrorClass {K::engineStatus, 503}));
        // The client's own failure (no status) has only its text.
        QCOMPARE(DaemonClientError::serverError(0, u"no answer"_qs).errorClass(), ErrorClass {});
        QCOMPARE(DaemonClientError::queueFull().errorClass(), ErrorClass {K::engineBusy});
        QCOMPARE(DaemonClientError::validation(u"bad"_qs, u"x"_qs).errorClass(), ErrorClass {});
        // A refused connection has a class of its own, "engine not running", while other network
        // errors such as the closed connection below keep their Qt error code.
        QCOMPARE(DaemonTransportError(QNetworkReply::ConnectionRefusedError, u"refused"_qs)
                         .errorClass(),
                 ErrorClass {K::engineNotRunning});
        QCOMPARE(DaemonTransportError(QNetworkReply::RemoteHostClosedError, u"closed"_qs)
                         .errorClass(),
                 (ErrorClass {K::network, 0, QNetworkReply::RemoteHostClosedError, false}));
        // The third constructor argument marks a request ended by its time limit and comes through
        // as the last field. Without it, this could not be told from a request the caller
        // cancelled, as both carry OperationCanceledError.
        QCOMPARE(DaemonTransportError(QNetworkReply::OperationCanceledError, u"ended"_qs, true)
                         .errorClass(),
                 (ErrorClass {K::network, 0, QNetworkReply::OperationCanceledError, true}));
    }
};

// Supplies main() with a QCoreApplication, which gives the network code its event loop without
// needing a display. The .moc include after it is required because the Q_OBJECT class is defined
// in a source file and not in a header.
QTEST_GUILESS_MAIN(TestDaemonClientRoutes)
#include "tst_daemon_client_routes.moc"

// The connectors model's app integrations and MCP rows: the catalogue and
// its address rules, the status lines, flow states and evidence filter, the
// row conversions, the connect parameters and refusal texts; the list
// refresh and the connect flow under a scripted broker (overlaps, late
// answers, the single "x" request, 409 recovery, polls on a manual clock);
// and the whole connect against orlo-stub, with the MCP load and refresh.

#include "app/connectors/IntegrationsViewModel.h"
#include "app/connectors/mcp/MCPServersPageState.h"

#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonClientError.h"
#include "engine/records/EngineCapabilities.h"
#include "platform/AsyncGate.h"
#include "platform/Clock.h"
#include "platform/Error.h"

#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using namespace vantor::app;
using namespace std::chrono_literals;
using test::StubEngineProcess;
using test::wait;
using State = IntegrationFlowState;
using Reason = IntegrationReconnectReason;
using Context = IntegrationToolRefreshContext;

namespace {

// Takes the place of the browser: it keeps every address in the order it was asked to open, so a
// test can also prove that none was opened.
class RecordingOpener final : public IntegrationURLOpening
{
public:
    void open(const QUrl &url) override { opened.append(url); }
    QList<QUrl> opened;
};

// A broker whose every call waits until the test answers it (or answers at
// once through `responder`).
class ScriptedBroker final : public IntegrationBrokerClient
{
public:
    // One request as the broker saw it, with room for its answer. A test fills `list`,
    // `connection` or `response` first and then calls succeed(), because the waiting coroutine
    // reads these fields as soon as the gate opens.
    struct Call
    {
        QString op;
        QString argument;
        QMap<QString, QString> params;
        // Closed while the call waits, open once it was answered in either way; open() of the
        // broker tells the two apart by this alone.
        platform::AsyncGate answered;
        std::exception_ptr failure;
        QList<IntegrationConnection> list;
        IntegrationConnection connection;
        IntegrationConnectResponse response;

        void succeed() { answered.open(); }
        // Stores the error before opening the gate, so the coroutine finds it whether it resumes
        // inside open() or later.
        void fail(std::exception_ptr error)
        {
            failure = std::move(error);
            answered.open();
        }
    };

    // The pattern of every request here: log the call, wait at its gate, then throw the failure or
    // return the answer.
    QCoro::Task<QList<IntegrationConnection>> listIntegrations() const override
    {
        // The shared pointer lives in the coroutine's frame, so the call stays valid across the
        // wait even if nothing else holds it.
        const auto call = add(u"list"_qs, {}, {});
        co_await call->answered;
        if (call->failure)
            std::rethrow_exception(call->failure);
        co_return call->list;
    }
    QCoro::Task<IntegrationConnection> getIntegration(QString id) const override
    {
        const auto call = add(u"get"_qs, id, {});
        co_await call->answered;
        if (call->failure)
            std::rethrow_exception(call->failure);
        co_return call->connection;
    }
    // An answer that was not filled in leaves the fields of the response at their defaults; some
    // tests use this to send an answer without a connection id.
    QCoro::Task<IntegrationConnectResponse> connectIntegration(QString provider) const override
    {
        const auto call = add(u"connect"_qs, provider, {});
        co_await call->answered;
        if (call->failure)
            std::rethrow_exception(call->failure);
        co_return call->response;
    }
    // Logged under a name of its own, so a test can tell a connect with parameters from a plain
    // one. The parameters stay in the call and do not appear in ops().
    QCoro::Task<IntegrationConnectResponse>
    connectIntegrationWithParams(QString provider, QMap<QString, QString> params) const override
    {
        const auto call = add(u"connectWithParams"_qs, provider, params);
        co_await call->answered;
        if (call->failure)
            std::rethrow_exception(call->failure);
        co_return call->response;
    }
    // Appears in the log as "delete" with the connection id, the word the tests wait for.
    QCoro::Task<> disconnectIntegration(QString id) const override
    {
        const auto call = add(u"delete"_qs, id, {});
        co_await call->answered;
        if (call->failure)
            std::rethrow_exception(call->failure);
    }
    // Asks the engine to refresh its tools, without an argument and without a result; it is not
    // the reading of the connection list, which is logged as "list".
    QCoro::Task<> refreshIntegrations() const override
    {
        const auto call = add(u"refresh"_qs, {}, {});
        co_await call->answered;
        if (call->failure)
            std::rethrow_exception(call->failure);
    }

    // Calls not yet answered, oldest first.
    QList<std::shared_ptr<Call>> open() const
    {
        // Builds a new list on each call, so a test may answer the calls in it while the broker
        // receives more.
        QList<std::shared_ptr<Call>> waiting;
        for (const auto &call : calls)
            if (!call->answered.isOpen())
                waiting.append(call);
        return waiting;
    }
    QStringList ops() const
    {
        // The whole history, answered calls included, as "connect notion" or plain "refresh".
        // Comparing it as one list checks the number of requests and their order together.
        QStringList names;
        for (const auto &call : calls)
            names.append(call->op + (call->argument.isEmpty() ? QString() : u' ' + call->argument));
        return names;
    }

    // Mutable because the client interface is const while each request has to be logged. Calls are
    // never removed, so the log is complete for one test.
    mutable QList<std::shared_ptr<Call>> calls;
    // Runs inside add(), before the caller reaches its wait. A call answered here finds the gate
    // already open and does not wait for the test.
    std::function<void(Call &)> responder;

private:
    // Logs the call before the responder sees it, so the responder can look at the history with
    // its own call in it.
    std::shared_ptr<Call> add(QString op, QString argument, QMap<QString, QString> params) const
    {
        auto call = std::make_shared<Call>();
        call->op = std::move(op);
        call->argument = std::move(argument);
        call->params = std::move(params);
        calls.append(call);
        if (responder)
            responder(*call);
        return call;
    }
};

// Sets only the three fields the model's rules depend on. The rest keep their defaults, so two
// connections made with the same values compare equal.
IntegrationConnection connection(const QString &id, const QString &provider, const QString &status)
{
    IntegrationConnection made;
    made.id = id;
    made.provider = provider;
    made.status = status;
    return made;
}

// Wrapped as an exception pointer, which Call::fail can store now and rethrow later inside the
// coroutine.
std::exception_ptr serverError(int status)
{
    return std::make_exception_ptr(DaemonClientError::serverError(status, u"engine says no"_qs));
}

// The refusal of a connect, with the engine's code and message beside the status; serverError()
// carries only a status and a fixed text.
std::exception_ptr refused(int status, std::optional<QString> code, std::optional<QString> message)
{
    return std::make_exception_ptr(IntegrationConnectError(status, code, message));
}

// One resumed coroutine may post the event that resumes the next, so a single pass is not enough.
// The count is fixed and nothing sleeps, which suits scripted answers; the tests against the stub
// process wait with QTRY macros instead.
void settle()
{
    for (int round = 0; round < 20; ++round)
        QCoreApplication::processEvents();
}

// Sorts the keys, as the order of the container should not decide a comparison. Only the kind is
// written, as its number, so two states that differ just in their reason look the same here.
QStringList states(const IntegrationsViewModel &model)
{
    QStringList out;
    const auto &all = model.integrationFlowStates();
    QStringList keys = all.keys();
    keys.sort();
    for (const QString &key : keys)
        out.append(key + u'=' + QString::number(int(all.value(key).kind)));
    return out;
}

} // namespace

// Most tests talk to a scripted broker and move time by hand, so every answer and every pause
// comes when the test says so. Clock, opener, broker and model are new for each test; only the
// stub process is shared, and init() resets it.
class TestIntegrationsApps : public QObject
{
    Q_OBJECT

    StubEngineProcess m_engine;
    // Time moves only through advance(). The model's sleeper is built on this object, so the model
    // has to be gone before the clock is replaced or destroyed.
    std::unique_ptr<platform::ManualClock> m_clock;
    std::shared_ptr<RecordingOpener> m_opener;
    std::shared_ptr<ScriptedBroker> m_broker;
    std::unique_ptr<IntegrationsViewModel> m_model;

    IntegrationsViewModel &model() { return *m_model; }
    // The model gives up after `attempts` polls with 3000 ms before each, so by default an attempt
    // lasts three polls, or 9 s on the manual clock.
    void useBroker(int attempts = 3)
    {
        m_broker = std::make_shared<ScriptedBroker>();
        m_model = std::make_unique<IntegrationsViewModel>(
                m_broker, m_opener, std::make_shared<ContinuousIntegrationSleeper>(*m_clock),
                attempts, 3000ms);
    }
    // Uses the real client over HTTP, but still the manual clock for the pauses. With 200 attempts
    // the limit on polls cannot end a test early.
    void useEngine()
    {
        m_model = std::make_unique<IntegrationsViewModel>(
                std::make_shared<DaemonClient>(m_engine.port()), m_opener,
                std::make_shared<ContinuousIntegrationSleeper>(*m_clock), 200, 3000ms);
    }
    // The one open call, checked by name.
    std::shared_ptr<ScriptedBroker::Call> next(const QString &op, const QString &argument = {})
    {
        // Lets pending work reach the broker, then takes the oldest unanswered call. A different
        // operation gives null, and the log tells what was found instead. A different argument is
        // only logged, so checks that depend on it compare the argument or ops() as well.
        settle();
        const auto waiting = m_broker->open();
        if (waiting.isEmpty()) {
            qWarning() << "no open call; calls so far:" << m_broker->ops();
            return {};
        }
        const auto call = waiting.first();
        if (call->op != op || (!argument.isEmpty() && call->argument != argument))
            qWarning() << "open call" << call->op << call->argument << "not" << op << argument;
        return call->op == op ? call : nullptr;
    }
    // One poll pause on the manual clock.
    void sleepOnce()
    {
        // Waits until the model really sleeps on the clock; advancing earlier would move the time
        // before the sleep begins, and the poll would not come. The 3000 matches the interval
        // given to the model.
        QTRY_VERIFY_WITH_TIMEOUT(m_clock->pendingCalls() > 0, 20000);
        m_clock->advance(3000);
        settle();
    }
    // Every state the notion provider passes through from now on.
    void recordNotionStates(QVector<std::optional<State>> &seen)
    {
        // Adds an entry on each change signal, even when another provider's state changed, so
        // repeats are normal. An empty entry means that notion had no state at that moment.
        QObject::connect(m_model.get(), &IntegrationsViewModel::integrationFlowStatesChanged,
                         m_model.get(), [this, &seen] { seen.append(state(u"notion"_qs)); });
    }
    // The stored state only. The model's own integrationFlowState() also derives one from the
    // connection's status when none is stored, so the two can differ.
    std::optional<State> state(const QString &provider)
    {
        return model().integrationFlowStates().contains(provider)
                ? std::optional(model().integrationFlowStates().value(provider))
                : std::nullopt;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_engine.start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_engine.port()));
    }

    void init()
    {
        // Clears what an earlier test scripted in the stub; the integrations are deleted by a call
        // of their own.
        m_engine.reset();
        m_engine.controlCall("DELETE", u"/control/integrations"_qs);
        m_clock = std::make_unique<platform::ManualClock>();
        m_opener = std::make_shared<RecordingOpener>();
        // Comes last, since the model is built from the clock and the opener made just above.
        // Tests against the stub replace this model through useEngine().
        useBroker();
    }

    void cleanup()
    {
        // What the test left unanswered fails now, while the model is there:
        // its waits end instead of keeping their frames for ever. A failure
        // may start another call (a fetch after a failed list): bounded.
        for (int round = 0; m_broker && round < 10; ++round) {
            const auto waiting = m_broker->open();
            if (waiting.isEmpty())
                break;
            // This list is a copy, so a call that starts while these fail is not in it and is
            // taken by the next round.
            for (const auto &call : waiting)
                call->fail(serverError(500));
            settle();
        }
        // The model goes only after its coroutines were answered, and the events it leaves behind
        // run before the next test begins.
        m_model.reset();
        settle();
    }

    // ---- The catalogue and the address rules.

    void catalogue()
    {
        // The comparison covers the order as well as the ids, so a new provider has to be added
        // here at the place it has in the catalogue.
        const QList<IntegrationProvider> &providers = IntegrationsViewModel::integrationProviders();
        QStringList ids;
        for (const IntegrationProvider &provider : providers)
            ids.append(provider.id);
        QCOMPARE(ids,
                 QStringList({u"x"_qs,
                              u"figma"_qs,
                              u"google_calendar"_qs,
                              u"gmail"_qs,
                              u"googledrive"_qs,
                              u"google_analytics"_qs,
                              u"googleads"_qs,
                              u"slack"_qs,
                              u"notion"_qs,
                              u"outlook_mail"_qs,
                              u"outlook_calendar"_qs,
                              u"microsoft_teams"_qs,
                              u"gitlab"_qs,
                              u"github"_qs,
                              u"salesforce"_qs,
                              u"linear"_qs,
                              u"asana"_qs,
                              u"clickup"_qs,
                              u"monday"_qs,
                              u"jira"_qs,
                              u"confluence"_qs,
                              u"shopify"_qs}));
        // A pointer to the static lookup, which keeps the checks below short. An unknown id gives
        // an empty optional.
        const auto lookup = &IntegrationsViewModel::integrationProvider;
        QCOMPARE(lookup(u"shopify"_qs)->subdomain, IntegrationSubdomainSpec::shopify());
        // Both products live under one site address, so they share one rule.
        QCOMPARE(lookup(u"jira"_qs)->subdomain, lookup(u"confluence"_qs)->subdomain);
        QCOMPARE(lookup(u"jira"_qs)->subdomain, IntegrationSubdomainSpec::atlassian());
        // A provider without an address rule connects directly, without the sheet that asks for a
        // name.
        QVERIFY(!lookup(u"x"_qs)->subdomain);
        QCOMPARE(lookup(u"monday"_qs)->displayName, u"Monday.com"_qs);
        QCOMPARE(lookup(u"outlook_calendar"_qs)->iconName, lookup(u"outlook_mail"_qs)->iconName);
        QVERIFY(!lookup(u"nope"_qs));
        QCOMPARE(IntegrationSubdomainSpec::shopify().hint,
                 u"Paste your Shopify admin URL — admin.shopify.com/store/… or "
                 u"yourstore.myshopify.com both work"_qs);
        QCOMPARE(IntegrationSubdomainSpec::salesforce().placeholder, u"acme.my.salesforce.com"_qs);
    }

    // Each row is an address as a user might paste it, what normalising makes of it, and the
    // verdict on that result. The two are separate steps, so a row can be normalised without
    // complaint and still be refused.
    void addresses_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("normalised");
        QTest::addColumn<QString>("error"); // "" accepted, "R" required, "F" format

        const QString s = u"shopify"_qs, f = u"salesforce"_qs, a = u"atlassian"_qs;
        // The console form names the store in the path: the part after "store" is taken and put in
        // lower case, and the rest of the path and the query are dropped.
        QTest::newRow("console") << s << u"https://admin.shopify.com/store/Acme/products?x=1"_qs
                                 << u"acme"_qs << QString();
        // White space around the text goes, the scheme is recognised in capitals, and the path and
        // the suffix are cut.
        QTest::newRow("store") << s << u"  \nHTTPS://ACME.myshopify.com/admin\t"_qs << u"acme"_qs
                               << QString();
        // Schemes are stripped as often as they occur, so an address pasted behind an existing
        // scheme still works.
        QTest::newRow("two schemes")
                << s << u"https://http://acme.myshopify.com"_qs << u"acme"_qs << QString();
        // With nothing after "store" there is no name to take. The host is left as it is, and its
        // dots fail the format.
        QTest::newRow("store last")
                << s << u"admin.shopify.com/store"_qs << u"admin.shopify.com"_qs << u"F"_qs;
        // Cutting the suffix leaves an empty name, which reads as a missing entry and not as a
        // malformed one.
        QTest::newRow("only suffix") << s << u".myshopify.com"_qs << QString() << u"R"_qs;
        // This row and the next fix the limit for a store name: 60 characters pass, 61 do not.
        QTest::newRow("61 characters") << s << QString(61, u'a') << QString(61, u'a') << u"F"_qs;
        QTest::newRow("60 characters") << s << QString(60, u'a') << QString(60, u'a') << QString();
        // The port stands behind the suffix, so the suffix is no longer at the end and is not cut.
        // The whole host stays and is refused.
        QTest::newRow("port") << s << u"acme.myshopify.com:443/x"_qs << u"acme.myshopify.com:443"_qs
                              << u"F"_qs;
        QTest::newRow("dot kept") << s << u"a.b"_qs << u"a.b"_qs << u"F"_qs;
        // The fragment is cut before the suffix is looked for, which leaves the bare name.
        QTest::newRow("fragment") << s << u"acme#.myshopify.com"_qs << u"acme"_qs << QString();
        // The query is cut before the store path is searched. In the other order the result would
        // be "other" instead of "acme".
        QTest::newRow("query first")
                << s << u"acme.myshopify.com?/store/other"_qs << u"acme"_qs << QString();
        // The page host used inside the application and the login host lead to the same name; the
        // three rows from here on all end in "acme.my".
        QTest::newRow("lightning") << f << u"https://acme.lightning.force.com/lightning/page"_qs
                                   << u"acme.my"_qs << QString();
        QTest::newRow("my domain")
                << f << u"acme.my.salesforce.com"_qs << u"acme.my"_qs << QString();
        // The ".my" part is added when it is absent and, as the next row shows, not doubled when
        // it is there.
        QTest::newRow("org alone") << f << u"acme"_qs << u"acme.my"_qs << QString();
        QTest::newRow("org with my") << f << u"acme.my"_qs << u"acme.my"_qs << QString();
        // A host of a foreign domain is kept as typed and refused; no ".my" is added that could
        // make it look valid.
        QTest::newRow("custom domain")
                << f << u"login.acme.com"_qs << u"login.acme.com"_qs << u"F"_qs;
        // Unlike a store name, an organisation name may contain dots, so a sandbox name passes and
        // gets its ".my" like any other.
        QTest::newRow("dots allowed")
                << f << u"acme.sandbox"_qs << u"acme.sandbox.my"_qs << QString();
        // A host may end in a dot. The dot is removed together with the suffix, and the path after
        // it is gone as well.
        QTest::newRow("site") << a << u"acme.atlassian.net./jira/x"_qs << u"acme"_qs << QString();
        // The limit for a site name is 128, so this row passes and the next, one character longer,
        // does not.
        QTest::newRow("site 128") << a << QString(128, u'b') << QString(128, u'b') << QString();
        QTest::newRow("site 129") << a << QString(129, u'b') << QString(129, u'b') << u"F"_qs;
        QTest::newRow("empty") << a << u"   "_qs << QString() << u"R"_qs;
    }
    void addresses()
    {
        QFETCH(QString, rule);
        QFETCH(QString, pasted);
        QFETCH(QString, normalised);
        QFETCH(QString, error);
        // The rule is named by text in the table because the specs themselves are references to
        // shared objects; a name that is neither of the first two means the Atlassian rule.
        const IntegrationSubdomainSpec &spec = rule == u"shopify"
                ? IntegrationSubdomainSpec::shopify()
                : rule == u"salesforce" ? IntegrationSubdomainSpec::salesforce()
                                        : IntegrationSubdomainSpec::atlassian();
        const QString value = IntegrationsViewModel::normalizedSubdomain(pasted, spec);
        QCOMPARE(value, normalised);
        // The check gets the normalised value, not the pasted text. Given the raw address it would
        // refuse nearly everything that the table accepts.
        const std::optional<QString> fieldError =
                IntegrationsViewModel::subdomainFieldError(value, spec);
        if (error.isEmpty())
            QCOMPARE(fieldError, std::nullopt);
        else
            QCOMPARE(*fieldError, error == u"R" ? u"Required"_qs : spec.formatError);
    }

    // ---- Status lines, flow states and evidence.

    void statusText_data()
    {
        // The rows fix which fact wins when several are true at once. The `state` column is an
        // index into `kStates` in the test below, so the order there must not change; a new state
        // goes to the end.
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("status"); // "" for no connection
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("state"); // -1 none, else a row of `kStates`
        QTest::addColumn<bool>("disconnecting");
        QTest::addColumn<bool>("update");
        QTest::addColumn<QString>("text");
        // A running disconnect wins over everything else, here over a stored state and a needed
        // engine update.
        QTest::newRow("disconnecting") << u"x"_qs << u"active"_qs << QString() << 0 << true << true
                                       << u"Disconnecting…"_qs;
        // Without a connection the engine update comes before a stored failure, since trying again
        // could not help until the engine is newer.
        QTest::newRow("update") << u"notion"_qs << QString() << QString() << 6 << false << true
                                << u"Update the engine to connect"_qs;
        // The same flag with a pending connection: the connection's own status wins over the
        // update.
        QTest::newRow("update pending") << u"notion"_qs << u"pending"_qs << QString() << -1 << false
                                        << true << u"Authorization pending…"_qs;
        QTest::newRow("syncing") << u"a"_qs << QString() << QString() << 0 << false << false
                                 << u"Connected, syncing tools…"_qs;
        QTest::newRow("syncing off") << u"a"_qs << QString() << QString() << 1 << false << false
                                     << u"Disconnected, syncing tools…"_qs;
        QTest::newRow("retry") << u"a"_qs << QString() << QString() << 2 << false << false
                               << u"Connected, tools not ready"_qs;
        QTest::newRow("retry off") << u"a"_qs << QString() << QString() << 3 << false << false
                                   << u"Disconnected, tools refresh pending"_qs;
        QTest::newRow("revoked") << u"a"_qs << QString() << QString() << 4 << false << false
                                 << u"Access revoked — reconnect"_qs;
        QTest::newRow("timed out") << u"a"_qs << QString() << QString() << 5 << false << false
                                   << u"Authorization timed out — reconnect"_qs;
        QTest::newRow("failed") << u"a"_qs << QString() << QString() << 6 << false << false
                                << u"Connection failed — reconnect"_qs;
        QTest::newRow("interrupted") << u"a"_qs << QString() << QString() << 9 << false << false
                                     << u"Authorization incomplete — reconnect"_qs;
        QTest::newRow("waiting") << u"a"_qs << QString() << QString() << 7 << false << false
                                 << u"Waiting for authorization…"_qs;
        // For "x" the account is trimmed and its leading signs become a single one: " @@bob "
        // reads "@bob".
        QTest::newRow("x account") << u"x"_qs << u"active"_qs << u" @@bob "_qs << 8 << false
                                   << false << u"@bob · Ready"_qs;
        // Other providers get the trimming only, so the doubled sign stays.
        QTest::newRow("other account") << u"slack"_qs << u"active"_qs << u" @@bob "_qs << 8 << false
                                       << false << u"@@bob · Ready"_qs;
        // An account of nothing but white space counts as absent, so no separator is shown either.
        QTest::newRow("blank account")
                << u"x"_qs << u"active"_qs << u" \n "_qs << 8 << false << false << u"Ready"_qs;
        QTest::newRow("none") << u"a"_qs << QString() << QString() << -1 << false << false
                              << u"Not connected"_qs;
        // With no stored state the text comes from the connection's status word. An active one
        // reads as syncing, because its tools have not been confirmed yet.
        QTest::newRow("active") << u"a"_qs << u"active"_qs << QString() << -1 << false << false
                                << u"Connected, syncing tools…"_qs;
        QTest::newRow("revoked word") << u"a"_qs << u"revoked"_qs << QString() << -1 << false
                                      << false << u"Access revoked — reconnect"_qs;
        // A status word without a text of its own here falls through to "Not connected".
        QTest::newRow("error word") << u"a"_qs << u"error"_qs << QString() << -1 << false << false
                                    << u"Not connected"_qs;
    }
    void statusText()
    {
        // Addressed by position from the table. The interrupted state stands last, after the ready
        // one, which is why its row says 9.
        static const QList<State> kStates {
                State::syncingTools(Context::connected),
                State::syncingTools(Context::disconnected),
                State::needsToolRetry(Context::connected),
                State::needsToolRetry(Context::disconnected),
                State::reconnectable(Reason::revoked),
                State::reconnectable(Reason::timedOut),
                State::reconnectable(Reason::failed),
                State::waitingForAuthorization(),
                State::ready(),
                State::reconnectable(Reason::interrupted),
        };
        QFETCH(QString, provider);
        QFETCH(QString, status);
        QFETCH(QString, account);
        QFETCH(int, state);
        QFETCH(bool, disconnecting);
        QFETCH(bool, update);
        QFETCH(QString, text);
        // An empty status means no connection at all, which is different from a connection whose
        // status says nothing.
        std::optional<IntegrationConnection> linked;
        if (!status.isEmpty()) {
            linked = connection(u"c"_qs, provider, status);
            if (!account.isEmpty())
                linked->providerAccount = account;
        }
        // -1 stands for no stored state, so the text has to come from the connection.
        const std::optional<State> flow = state < 0 ? std::nullopt : std::optional(kStates[state]);
        QCOMPARE(IntegrationsViewModel::integrationStatusText(provider, linked, flow, disconnecting,
                                                              update),
                 text);
    }

    void flowStatesAndEvidence()
    {
        QSignalSpy changed(&model(), &IntegrationsViewModel::integrationFlowStatesChanged);
        model().setIntegrationFlowState(State::reconnectable(Reason::declined), u"a"_qs);
        model().setIntegrationFlowState(State::reconnectable(Reason::declined), u"a"_qs);
        // Setting an equal state a second time sends no signal, so views are not redrawn for
        // nothing.
        QCOMPARE(changed.count(), 1);
        model().setIntegrationFlowState(State::reconnectable(Reason::revoked), u"a"_qs);
        // The reason is part of the comparison: the same kind with another reason is a change.
        QCOMPARE(changed.count(), 2);
        model().setIntegrationFlowState(std::nullopt, u"a"_qs);
        model().setIntegrationFlowState(std::nullopt, u"a"_qs);
        // Removing counts once; removing what is already absent is silent.
        QCOMPARE(changed.count(), 3);

        // The display rule without a stored state.
        model().upsertIntegration(connection(u"c1"_qs, u"p"_qs, u"pending"_qs));
        // A pending connection without a stored state belongs to an attempt nobody is waiting for
        // any more, so it shows as interrupted.
        QCOMPARE(model().integrationFlowState(u"p"_qs), State::reconnectable(Reason::interrupted));
        model().upsertIntegration(connection(u"c1"_qs, u"p"_qs, u"weird"_qs));
        // An unknown status word is shown as a failed connection that can be reconnected.
        QCOMPARE(model().integrationFlowState(u"p"_qs), State::reconnectable(Reason::failed));
        QCOMPARE(model().integrationFlowState(u"q"_qs), std::nullopt);

        // Evidence: p was bumped twice (two upserts) since the empty table.
        QHash<QString, quint64> snapshot {{u"p"_qs, 1}, {u"gone"_qs, 0}};
        // A provider counts as changed when its counter differs from the snapshot. For p the
        // counter is 2 and the snapshot says 1. "never" is in neither table, and "gone" has 0 in
        // the snapshot and no counter, so an absent entry counts as 0.
        QCOMPARE(model().providersWithChangedEvidence({u"p"_qs, u"never"_qs, u"gone"_qs}, snapshot),
                 QSet<QString> {u"p"_qs});
        snapshot.insert(u"p"_qs, 2);
        QVERIFY(model().providersWithChangedEvidence({u"p"_qs}, snapshot).isEmpty());

        // An upsert of the provider with a new id replaces its entry, first.
        model().upsertIntegration(connection(u"c9"_qs, u"other"_qs, u"active"_qs));
        // The list holds one connection per provider, so c2 takes the place of c1. It also moves
        // to the front, ahead of c9, which was added before it.
        model().upsertIntegration(connection(u"c2"_qs, u"p"_qs, u"active"_qs));
        QCOMPARE(model().integrations(),
                 (QList<IntegrationConnection> {connection(u"c2"_qs, u"p"_qs, u"active"_qs),
                                                connection(u"c9"_qs, u"other"_qs, u"active"_qs)}));
    }

    // ---- MCP rows.

    void mcpRows()
    {
        // An entry with no fields and no status information still gives a complete row: type
        // "stdio", empty texts and all flags off.
        const MCPServerItem empty = MCPServerItem::fromEntry(u"e"_qs, {}, std::nullopt);
        QCOMPARE(empty.type, u"stdio"_qs);
        QVERIFY(empty.command.isEmpty() && empty.args.isEmpty() && empty.env.isEmpty());
        QVERIFY(!empty.disabled && !empty.keepAlive && !empty.isBuiltin && !empty.requiresAuth);

        MCPServerEntry entry;
        entry.args = QStringList {u"-y"_qs, u"my pkg"_qs};
        entry.env = TextMap {{u"B"_qs, u"2"_qs}, {u"A"_qs, u"1"_qs}};
        MCPServerInfo info;
        info.builtin = true;
        MCPServerItem row = MCPServerItem::fromEntry(u"s"_qs, entry, info);
        // The row holds the arguments as one line for editing, and joining them loses the border
        // between "-y" and "my pkg".
        QCOMPARE(row.args, u"-y my pkg"_qs);
        QCOMPARE(row.env.first().key, u"A"_qs);
        QVERIFY(row.isBuiltin);
        // Unedited, the argument with a space stays one argument.
        QCOMPARE(row.configEntry().args, entry.args);
        // Once edited, the line is split at white space and runs of blanks leave no empty
        // arguments.
        row.args = u"  -y   x "_qs;
        QCOMPARE(row.configEntry().args, QStringList({u"-y"_qs, u"x"_qs}));
        row.args = u"   "_qs;
        // A blank line means that the field is left out of the configuration, not that an empty
        // list is written.
        QCOMPARE(row.configEntry().args, std::nullopt);

        MCPServerItem edited;
        // Rows the user may leave behind: a name used twice and a row without a name. The later
        // value of K wins and the nameless row is dropped.
        edited.env = {{QUuid::createUuid(), u"K"_qs, u"1"_qs},
                      {QUuid::createUuid(), QString(), u"x"_qs},
                      {QUuid::createUuid(), u"K"_qs, u"2"_qs}};
        edited.type = u"HTTP"_qs;
        edited.url = u"https://mcp.example.test"_qs;
        edited.command = u"run"_qs;
        MCPServerEntry written = edited.configEntry();
        QCOMPARE(written.env, (TextMap {{u"K"_qs, u"2"_qs}}));
        // The type is compared with its case, so "HTTP" does not count as the http type and
        // neither type nor address is written.
        QCOMPARE(written.type, std::nullopt);
        QCOMPARE(written.url, std::nullopt);
        // `disabled` is written even when false, while an unset `keepAlive` is left out.
        QCOMPARE(written.disabled, false);
        QCOMPARE(written.keepAlive, std::nullopt);
        edited.type = u"http"_qs;
        written = edited.configEntry();
        QCOMPARE(written.type, u"http"_qs);
        QCOMPARE(written.url, u"https://mcp.example.test"_qs);
        // Changing the type to http keeps the command, so switching back does not lose it.
        QCOMPARE(written.command, u"run"_qs);

        // Names sort by code point of their composed form, ties kept.
        GlobalConfig config;
        // Capitals come first because plain code points are compared: Z is 5A, b is 62 and é is E9
        // in hexadecimal. The decomposed é counts as the composed one and is the shorter name, so
        // it stands before "éa".
        config.mcpServers = MCPServerMap {{u"b"_qs, MCPServerEntry {}},
                                          {u"e\u0301"_qs, MCPServerEntry {}},
                                          {u"Z"_qs, MCPServerEntry {}},
                                          {u"\u00e9a"_qs, MCPServerEntry {}}};
        QStringList names;
        for (const MCPServerItem &item : buildMCPServerItems(config, {}))
            names.append(item.name);
        QCOMPARE(names, QStringList({u"Z"_qs, u"b"_qs, u"e\u0301"_qs, u"\u00e9a"_qs}));
    }

    // ---- Connect parameters and refusals.

    void connectParams()
    {
        const IntegrationProvider shopify =
                *IntegrationsViewModel::integrationProvider(u"shopify"_qs);
        const IntegrationProvider notion =
                *IntegrationsViewModel::integrationProvider(u"notion"_qs);
        QVERIFY(!model().connectParamsUnsupported(shopify)); // unknown counts as supported
        // The first argument says whether the engine's status is known, the second lists its
        // capabilities. Support has three values: yes, no and unknown.
        model().updateConnectParamsSupport(true, {u"integration_connect_body_v1"_qs});
        QCOMPARE(model().supportsConnectParams(), true);
        model().updateConnectParamsSupport(true, {});
        QCOMPARE(model().supportsConnectParams(), false);
        QVERIFY(model().connectParamsUnsupported(shopify));
        QVERIFY(model().needsEngineUpdateToConnect(shopify));
        // Notion has no address to ask for, so an older engine can still connect it.
        QVERIFY(!model().connectParamsUnsupported(notion));
        QVERIFY(!model().needsEngineUpdateToConnect(notion));
        // The sheet does not open when the engine is known to lack support, as its answer could
        // not be sent.
        model().presentConnectParams(shopify, false);
        QCOMPARE(model().connectParamProvider(), std::nullopt);
        // Without a known status the list is ignored, even if it names the capability, and support
        // goes back to unknown.
        model().updateConnectParamsSupport(false, {u"integration_connect_body_v1"_qs});
        QCOMPARE(model().supportsConnectParams(), std::nullopt);

        // While the provider is being disconnected the sheet does not open either; the same call
        // works once the set is empty.
        model().setDisconnectingProviders({u"shopify"_qs});
        model().presentConnectParams(shopify, true);
        QCOMPARE(model().connectParamProvider(), std::nullopt);
        model().setDisconnectingProviders({});

        // An error left from an earlier sheet must not greet the user in a new one, so opening
        // clears it.
        model().setConnectParamFormError(u"old"_qs);
        model().presentConnectParams(shopify, true);
        QCOMPARE(model().connectParamProvider()->id, u"shopify"_qs);
        QVERIFY(model().connectParamIsReconnect());
        QCOMPARE(model().connectParamFormError(), std::nullopt);
        model().setConnectParamValue(u"acme"_qs);
        // The dismissal names another provider than the open sheet's, so nothing happens. A late
        // dismissal cannot close a sheet opened since.
        model().dismissConnectParams(u"jira"_qs);
        QCOMPARE(model().connectParamValue(), u"acme"_qs);

        // Failures while the sheet is open go into it, cut to their limits.
        model().reportIntegrationConnectFailure(u"shopify"_qs, QString(201, u'm'),
                                                QString(501, u'd'));
        QCOMPARE(*model().connectParamFormError(), QString(200, u'm') + u'…');
        QCOMPARE(*model().connectParamFormErrorDetail(), QString(500, u'd') + u'…');
        // Exactly 200 characters stay uncut. The call has no detail, and the old one is removed
        // with it, so message and detail always belong together.
        model().reportIntegrationConnectFailure(u"shopify"_qs, QString(200, u'm'), std::nullopt);
        QCOMPARE(*model().connectParamFormError(), QString(200, u'm'));
        QCOMPARE(model().connectParamFormErrorDetail(), std::nullopt);
        QCOMPARE(model().error(), std::nullopt);
        // Notion has no open sheet, so its failure goes to the page's error line, which has no
        // room for a detail.
        model().reportIntegrationConnectFailure(u"notion"_qs, u"elsewhere"_qs, u"dropped"_qs);
        QCOMPARE(model().error(), u"elsewhere"_qs);

        // The refusal names the address as the cause, so it is shown at the field, with the rule's
        // own text instead of the engine's.
        wait(model().handleIntegrationConnectError(
                IntegrationConnectError(400, u"invalid_shop_domain"_qs, u"bad"_qs), u"shopify"_qs));
        QCOMPARE(model().connectParamFieldError(), IntegrationSubdomainSpec::shopify().formatError);

        model().dismissConnectParams(u"shopify"_qs);
        QCOMPARE(model().connectParamProvider(), std::nullopt);
        QCOMPARE(model().connectParamValue(), QString());
        // The same kind of refusal with no sheet open has no field to point at and falls back to
        // the general text for the status 400.
        wait(model().handleIntegrationConnectError(
                IntegrationConnectError(400, u"invalid_org_domain"_qs, std::nullopt),
                u"salesforce"_qs));
        QCOMPARE(model().error(), u"Request error — please update the app and try again"_qs);
        // A status that has no text of its own gets the general advice to try later.
        wait(model().handleIntegrationConnectError(
                IntegrationConnectError(503, std::nullopt, std::nullopt), u"salesforce"_qs));
        QCOMPARE(model().error(), u"Connection failed — please try again later"_qs);

        const QList<std::pair<int, QString>> messages {
                {429, u"Too many requests, retry in a moment"_qs},
                {500, u"Internal server error — please try again later"_qs},
                {502, u"Connection service error — please try again later"_qs}};
        for (const auto &[status, text] : messages)
            QCOMPARE(IntegrationsViewModel::integrationConnectStatusMessage(status), text);
    }

    // A 409 refreshes the list first, then shows its text with the engine's
    // message as detail on the sheet that is open by then.
    void conflictRefreshesFirst()
    {
        model().presentConnectParams(*IntegrationsViewModel::integrationProvider(u"jira"_qs), true);
        // The task runs up to its first wait right away and is kept, not awaited, so that the test
        // can answer the requests it makes.
        auto handling = model().handleIntegrationConnectError(
                IntegrationConnectError(409, u"conflict"_qs, u"jira is connected"_qs), u"jira"_qs);
        const auto list = next(u"list"_qs);
        QVERIFY(list);
        // No text yet: until the list has been read, the sheet must not claim that the provider is
        // connected.
        QCOMPARE(model().connectParamFormError(), std::nullopt);
        list->list = {connection(u"j1"_qs, u"jira"_qs, u"active"_qs)};
        list->succeed();
        const auto refresh = next(u"refresh"_qs); // the listed active connection's tools
        QVERIFY(refresh);
        refresh->succeed();
        // A QCoro task can only be moved, so it is handed over to wait().
        wait(std::move(handling));
        QCOMPARE(*model().connectParamFormError(),
                 u"Already connected — disconnect first, then reconnect"_qs);
        QCOMPARE(*model().connectParamFormErrorDetail(), u"jira is connected"_qs);
        // The refresh that came before the message did its full work, the tools included.
        QCOMPARE(state(u"jira"_qs), State::ready());
    }

    // ---- The list refresh.

    void overlappingRefreshes()
    {
        // Both tasks are started without waiting, so two list requests are open at once. The calls
        // are then answered in the reverse order.
        auto first = model().refreshIntegrations();
        auto second = model().refreshIntegrations();
        settle();
        const auto calls = m_broker->open();
        QCOMPARE(calls.size(), 2);
        calls[1]->list = {connection(u"n1"_qs, u"notion"_qs, u"revoked"_qs)};
        calls[1]->succeed();
        QVERIFY(wait(std::move(second)));
        // The first answer arrives last and is dropped.
        calls[0]->list = {connection(u"s1"_qs, u"slack"_qs, u"active"_qs)};
        calls[0]->succeed();
        // The overtaken refresh still reports success: a newer answer is in place, so its caller
        // has nothing to repair.
        QVERIFY(wait(std::move(first)));
        QCOMPARE(model().integrations(),
                 QList<IntegrationConnection> {connection(u"n1"_qs, u"notion"_qs, u"revoked"_qs)});
        // The 2 is the number of the reconnectable kind, which comes from the revoked status.
        QCOMPARE(states(model()), QStringList {u"notion=2"_qs});
        // Slack was active in the dropped answer. A tools refresh here would show that the late
        // answer had been used after all.
        QCOMPARE(m_broker->ops().count(u"refresh"_qs), 0);
    }

    // A list answer describes the engine at the time of the request. Changes made locally since
    // then are newer, and for those providers the local side is kept.
    void localChangesWinOverTheAnswer()
    {
        model().upsertIntegration(connection(u"g1"_qs, u"github"_qs, u"active"_qs));
        model().upsertIntegration(connection(u"l1"_qs, u"linear"_qs, u"active"_qs));
        auto refreshing = model().refreshIntegrations();
        const auto call = next(u"list"_qs);
        QVERIFY(call);
        // Both changes fall between the request and its answer, so the evidence for notion and
        // github differs from what the refresh noted at its start.
        model().upsertIntegration(connection(u"n1"_qs, u"notion"_qs, u"active"_qs));
        model().removeIntegration(u"g1"_qs, u"github"_qs);
        // The answer contradicts each local change: notion is still pending in it and github still
        // there. Linear was not touched in between, so the answer decides it.
        call->list = {connection(u"n1"_qs, u"notion"_qs, u"pending"_qs),
                      connection(u"g1"_qs, u"github"_qs, u"active"_qs),
                      connection(u"l1"_qs, u"linear"_qs, u"revoked"_qs)};
        call->succeed();
        settle();
        // The local notion entry first, github stays removed, linear as told.
        QCOMPARE(
                model().integrations(),
                (QList<IntegrationConnection> {connection(u"n1"_qs, u"notion"_qs, u"active"_qs),
                                               connection(u"l1"_qs, u"linear"_qs, u"revoked"_qs)}));
        QCOMPARE(state(u"linear"_qs), State::reconnectable(Reason::revoked));
        // notion is active without a state: one tool refresh, then ready.
        QCOMPARE(state(u"notion"_qs), State::syncingTools(Context::connected));
        next(u"refresh"_qs)->succeed();
        QVERIFY(wait(std::move(refreshing)));
        QCOMPARE(state(u"notion"_qs), State::ready());

        // The same list again starts no refresh.
        auto again = model().refreshIntegrations();
        const auto repeat = next(u"list"_qs);
        // The answer repeats what the model has and notion is already ready, so neither a new
        // connection nor a missing state asks for the tools.
        repeat->list = model().integrations();
        repeat->succeed();
        QVERIFY(wait(std::move(again)));
        QCOMPARE(m_broker->ops().count(u"refresh"_qs), 1);
    }

    // Goes through the ways a list request can fail, in one model, so each step also shows what
    // the earlier ones left in place.
    void listFailures()
    {
        // A 404 with a local change meanwhile says nothing about the broker.
        auto first = model().refreshIntegrations();
        model().upsertIntegration(connection(u"n1"_qs, u"notion"_qs, u"active"_qs));
        next(u"list"_qs)->fail(serverError(404));
        // The refresh counts as done although the request failed, because the local change is
        // newer than what the engine was asked about.
        QVERIFY(wait(std::move(first)));
        QVERIFY(!model().integrationsUnsupported());

        auto second = model().refreshIntegrations();
        next(u"list"_qs)->fail(serverError(404));
        // The same status without a local change means that the engine has no integrations at all.
        QVERIFY(!wait(std::move(second)));
        QVERIFY(model().integrationsUnsupported());

        auto third = model().refreshIntegrations();
        next(u"list"_qs)->fail(serverError(500));
        QVERIFY(!wait(std::move(third)));
        // A failed read says nothing about the connections, so the list stays.
        QCOMPARE(model().integrations().size(), 1);

        // Unlisted providers lose their state, unless just disconnected.
        model().setIntegrationFlowState(State::needsToolRetry(Context::disconnected), u"gone"_qs);
        model().setIntegrationFlowState(State::needsToolRetry(Context::connected), u"stale"_qs);
        model().setIntegrationFlowState(State::reconnectable(Reason::timedOut), u"notion"_qs);
        auto fourth = model().refreshIntegrations();
        const auto list = next(u"list"_qs);
        list->list = {connection(u"n1"_qs, u"notion"_qs, u"active"_qs)};
        list->succeed();
        settle();
        // One successful answer takes the unsupported mark off again.
        QVERIFY(!model().integrationsUnsupported());
        QCOMPARE(state(u"stale"_qs), std::nullopt);
        QCOMPARE(state(u"gone"_qs), State::needsToolRetry(Context::disconnected));
        QCOMPARE(state(u"notion"_qs), State::syncingTools(Context::connected));
        next(u"refresh"_qs)->fail(serverError(500));
        // The list itself was read, so the refresh succeeds; the failed tools show only in the
        // provider's state, which offers a retry.
        QVERIFY(wait(std::move(fourth)));
        QCOMPARE(state(u"notion"_qs), State::needsToolRetry(Context::connected));
    }

    // Two tool refreshes for one provider overlap. Only the newer may write state and message, in
    // whatever order the answers arrive.
    void toolRefreshOvertaken()
    {
        auto stale = model().syncIntegrationTools(u"gmail"_qs, Context::disconnected);
        const auto first = next(u"refresh"_qs);
        auto fresh = model().syncIntegrationTools(u"gmail"_qs, Context::disconnected);
        // The first is still unanswered, so the newer request is the last of the open ones.
        const auto second = m_broker->open().last();
        second->fail(serverError(500));
        wait(std::move(fresh));
        QCOMPARE(model().saveMessage(), u"Disconnected, tools refresh pending"_qs);
        // The older request now succeeds. Were it allowed to write, the retry would vanish
        // although the latest attempt failed.
        first->succeed();
        wait(std::move(stale));
        QCOMPARE(state(u"gmail"_qs), State::needsToolRetry(Context::disconnected));
        QCOMPARE(model().saveMessage(), u"Disconnected, tools refresh pending"_qs);
    }

    // ---- The connect flow under a scripted broker.

    void connectPollsUntilActive()
    {
        model().startIntegrationConnect(u"notion"_qs, {}, false);
        // State and provider are set within the call, before any request is answered, so the card
        // reacts to the click at once.
        QCOMPARE(state(u"notion"_qs), State::waitingForAuthorization());
        QCOMPARE(model().connectingIntegrationProvider(), u"notion"_qs);
        // Another provider's start is ignored meanwhile.
        model().startIntegrationConnect(u"slack"_qs, {}, false);
        QCOMPARE(model().connectingIntegrationProvider(), u"notion"_qs);

        const auto connect = next(u"connect"_qs, u"notion"_qs);
        // The fields are the connection's id, the address to open and the status, in this order.
        connect->response = {u"c1"_qs, u"https://auth.example.test/notion"_qs, u"pending"_qs};
        connect->succeed();
        settle();
        QCOMPARE(m_opener->opened, QList<QUrl> {QUrl(u"https://auth.example.test/notion"_qs)});
        // The id is remembered as long as the attempt is open, so that a cancel knows which
        // connection to remove.
        QCOMPARE(model().integrationPendingConnectionIDs().value(u"notion"_qs), u"c1"_qs);

        // Each round is one pause and one poll. The first answer, still pending, leads to another
        // round; the second ends the attempt within the limit of three.
        sleepOnce();
        auto poll = next(u"get"_qs, u"c1"_qs);
        poll->connection = connection(u"c1"_qs, u"notion"_qs, u"pending"_qs);
        poll->succeed();
        sleepOnce();
        poll = next(u"get"_qs, u"c1"_qs);
        poll->connection = connection(u"c1"_qs, u"notion"_qs, u"active"_qs);
        poll->succeed();
        // An active connection is not ready yet: its tools are refreshed once before the state
        // changes.
        next(u"refresh"_qs)->succeed();
        settle();
        QCOMPARE(state(u"notion"_qs), State::ready());
        QCOMPARE(model().connectingIntegrationProvider(), std::nullopt);
        // Everything kept for the attempt is gone, the task and the pending id too, so the next
        // start finds nothing in its way.
        QVERIFY(!model().integrationConnectTask());
        QVERIFY(!model().integrationPendingConnectionIDs().contains(u"notion"_qs));
        QCOMPARE(m_broker->ops(),
                 QStringList({u"connect notion"_qs, u"get c1"_qs, u"get c1"_qs, u"refresh"_qs}));
    }

    // A failed poll does not end the attempt, as the next may work. It does use up one of the
    // three tries, and when none is left the result is a timeout, not a failure.
    void pollThatAlwaysFailsTimesOut()
    {
        model().startIntegrationConnect(u"figma"_qs, {}, false);
        const auto connect = next(u"connect"_qs);
        connect->response = {u"f1"_qs, u"https://auth.example.test/f"_qs, std::nullopt};
        connect->succeed();
        for (int attempt = 0; attempt < 3; ++attempt) {
            sleepOnce();
            next(u"get"_qs)->fail(serverError(500));
        }
        settle();
        QCOMPARE(state(u"figma"_qs), State::reconnectable(Reason::timedOut));
        QCOMPARE(model().connectingIntegrationProvider(), std::nullopt);
        // No further pause was started, so the loop has ended and is not merely between two polls.
        QCOMPARE(m_clock->pendingCalls(), 0);
    }

    // A status that ends the attempt at the first poll, and the reason that the card then shows.
    void pollOutcomes_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("reason");
        QTest::newRow("revoked") << u"revoked"_qs << int(Reason::revoked);
        QTest::newRow("declined") << u"declined"_qs << int(Reason::declined);
        QTest::newRow("error") << u"error"_qs << int(Reason::failed);
    }
    void pollOutcomes()
    {
        QFETCH(QString, word);
        QFETCH(int, reason);
        model().startIntegrationConnect(u"asana"_qs, {}, false);
        // Filling the response does not answer the call, so the first open call in the next line
        // is still this one.
        next(u"connect"_qs)->response = {u"a1"_qs, u"http://127.0.0.1:9/a"_qs, std::nullopt};
        m_broker->open().first()->succeed();
        sleepOnce();
        const auto poll = next(u"get"_qs);
        poll->connection = connection(u"a1"_qs, u"asana"_qs, word);
        poll->succeed();
        settle();
        QCOMPARE(state(u"asana"_qs), State::reconnectable(Reason(reason)));
        // The connection is listed with the final status even though the attempt failed, so a
        // later reconnect knows it.
        QCOMPARE(model().integrations().first().status, word);
        // The page had been opened before the poll: plain http is accepted for the loopback
        // address.
        QCOMPARE(m_opener->opened.size(), 1);
    }

    // Each of these answers must end the attempt before anything is opened or polled. The page
    // address comes from outside and would be handed to the system, so only web addresses may
    // pass.
    void unsafeOrIncompleteAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("connectionID");
        // The address is fine here, but without an id there would be nothing to poll for.
        QTest::newRow("no connection id") << u"https://auth.example.test/x"_qs << QString();
        QTest::newRow("file scheme") << u"file:///etc/passwd"_qs << u"c1"_qs;
        QTest::newRow("custom scheme") << u"quillmar://grant"_qs << u"c1"_qs;
        // Plain http to another host is refused; only the loopback address may do without
        // encryption.
        QTest::newRow("http elsewhere") << u"http://auth.example.test/x"_qs << u"c1"_qs;
        // The bracket of the IPv6 host is never closed, so no valid address can be parsed.
        QTest::newRow("not an address") << u"http://[::1"_qs << u"c1"_qs;
    }
    void unsafeOrIncompleteAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, connectionID);
        model().startIntegrationConnect(u"linear"_qs, {}, false);
        const auto connect = next(u"connect"_qs);
        // Left unset for an empty column, which is the missing id and not an empty one.
        if (!connectionID.isEmpty())
            connect->response.connectionId = connectionID;
        connect->response.oauthUrl = address;
        connect->succeed();
        settle();
        QVERIFY(m_opener->opened.isEmpty());
        QCOMPARE(state(u"linear"_qs), State::reconnectable(Reason::failed));
        QCOMPARE(model().connectingIntegrationProvider(), std::nullopt);
        QCOMPARE(m_clock->pendingCalls(), 0);
    }

    void cancelWhileSleeping()
    {
        model().startIntegrationConnect(u"gitlab"_qs, {}, false);
        next(u"connect"_qs)->response = {u"g1"_qs, u"https://auth.example.test/g"_qs, std::nullopt};
        m_broker->open().first()->succeed();
        // The attempt has to be in its pause, since this test is about a cancel that meets a
        // sleeping poll loop.
        QTRY_VERIFY_WITH_TIMEOUT(m_clock->pendingCalls() > 0, 20000);
        model().cancelIntegrationConnect(u"gitlab"_qs);
        QCOMPARE(state(u"gitlab"_qs), State::reconnectable(Reason::cancelled));
        QCOMPARE(model().connectingIntegrationProvider(), std::nullopt);
        // The attempt's connection, never authorized, goes at the engine.
        const auto remove = next(u"delete"_qs, u"g1"_qs);
        QVERIFY(remove);
        remove->succeed();
        // The time of the dropped pause passes now. An attempt that did not notice the cancel
        // would send its poll here.
        m_clock->advance(3000);
        settle();
        QVERIFY(m_broker->open().isEmpty()); // no poll after the cancel
        // Checked once more after the delete was answered and the time had passed: neither of them
        // may overwrite the cancelled state.
        QCOMPARE(state(u"gitlab"_qs), State::reconnectable(Reason::cancelled));
    }

    // Cancel puts the switch back: the attempt's pending connection, listed
    // by a poll, leaves the list (and the engine), so the card reads off.
    void cancelAfterAPollTurnsTheSwitchOff()
    {
        model().startIntegrationConnect(u"clickup"_qs, {}, false);
        next(u"connect"_qs)->response = {u"k1"_qs, u"https://auth.example.test/k"_qs, std::nullopt};
        m_broker->open().first()->succeed();
        QTRY_VERIFY_WITH_TIMEOUT(m_clock->pendingCalls() > 0, 20000);
        m_clock->advance(3000);
        const auto poll = next(u"get"_qs, u"k1"_qs);
        QVERIFY(poll);
        poll->connection = connection(u"k1"_qs, u"clickup"_qs, u"pending"_qs);
        poll->succeed();
        // The poll's answer puts the pending connection into the list, the state this test starts
        // from; before it the cancel would have nothing to take out.
        QTRY_VERIFY_WITH_TIMEOUT(model().integrationConnection(u"clickup"_qs).has_value(), 20000);
        model().cancelIntegrationConnect(u"clickup"_qs);
        QVERIFY(!model().integrationConnection(u"clickup"_qs).has_value());
        // The switch is worked out from the connection and the flow state together, so both the
        // removed entry and the cancelled state have to read as off.
        QVERIFY(!MCPServersOverview::isBrokerEnabled(model().integrationConnection(u"clickup"_qs),
                                                     model().integrationFlowState(u"clickup"_qs)));
        QVERIFY(next(u"delete"_qs, u"k1"_qs));
    }

    // A start for the provider that is already connecting replaces its attempt, while one for
    // another provider would be ignored. Each attempt has its own id, and an answer counts only if
    // its attempt is still the current one.
    void restartDropsTheOldAttempt()
    {
        model().startIntegrationConnect(u"clickup"_qs, {}, false);
        const auto old = next(u"connect"_qs);
        const QUuid before = model().integrationConnectID();
        model().startIntegrationConnect(u"clickup"_qs, {}, false);
        QVERIFY(model().integrationConnectID() != before);
        // The old request was never answered and is still open, so the new one is the last in the
        // list.
        const auto fresh = m_broker->open().last();
        // An error status would end an attempt at once. It belongs to the old one, so the new
        // attempt has to go on waiting.
        old->response = {std::nullopt, std::nullopt, u"error"_qs};
        old->succeed();
        settle();
        QCOMPARE(state(u"clickup"_qs), State::waitingForAuthorization());
        QCOMPARE(model().connectingIntegrationProvider(), u"clickup"_qs);
        fresh->fail(serverError(500));
        settle();
        // The failure of the current attempt is applied, which shows that the test above dropped
        // an answer and not all answers.
        QCOMPARE(state(u"clickup"_qs), State::reconnectable(Reason::failed));
    }

    // A second "x" attempt sends its request only once the first has ended.
    void xRequestIsSingleFlight()
    {
        model().startIntegrationConnect(u"x"_qs, {}, false);
        const auto first = next(u"connect"_qs, u"x"_qs);
        // Exists from the moment the request is sent until it has ended, whatever becomes of the
        // attempt; the next attempt waits on it.
        QVERIFY(model().xConnectPOSTSettlement());
        model().cancelIntegrationConnect(u"x"_qs);
        model().connectIntegration(u"x"_qs); // "x" never reconciles
        settle();
        // Cancelled and started anew, but still a single request: the second attempt is held back
        // behind the first.
        QCOMPARE(m_broker->ops(), QStringList {u"connect x"_qs});
        first->response = {u"x1"_qs, u"https://auth.example.test/x"_qs, u"pending"_qs};
        first->succeed();
        // The end of the first request lets the second attempt send its own, without any further
        // call from here.
        const auto second = next(u"connect"_qs, u"x"_qs);
        QVERIFY(second);
        QVERIFY(m_opener->opened.isEmpty()); // the first attempt was cancelled
        second->response = {u"x2"_qs, u"https://auth.example.test/x2"_qs, u"pending"_qs};
        second->succeed();
        settle();
        // Nothing is left to wait for, so the next attempt would start directly.
        QVERIFY(!model().xConnectPOSTSettlement());
        QCOMPARE(m_opener->opened, QList<QUrl> {QUrl(u"https://auth.example.test/x2"_qs)});
    }

    // A reconnect that meets a 409 reconciles once more and asks again.
    void conflictOnReconnect()
    {
        // connectIntegration reads the list first, to see whether a connection exists before it
        // asks for a new one.
        model().connectIntegration(u"notion"_qs);
        auto list = next(u"list"_qs);
        list->list = {};
        list->succeed();
        // The list was empty, yet the engine reports a conflict, so the model has to look again.
        next(u"connect"_qs, u"notion"_qs)->fail(serverError(409));
        list = next(u"list"_qs);
        // The pending entry is what blocks the connect. It is deleted, while slack, which is
        // listed beside it, must be left alone.
        list->list = {connection(u"n0"_qs, u"notion"_qs, u"pending"_qs),
                      connection(u"s0"_qs, u"slack"_qs, u"active"_qs)};
        list->succeed();
        next(u"delete"_qs, u"n0"_qs)->fail(serverError(410)); // gone counts as done
        next(u"connect"_qs, u"notion"_qs)->fail(serverError(409));
        // The second 409 looks for an active connection in the list.
        list = next(u"list"_qs);
        list->list = {connection(u"n5"_qs, u"notion"_qs, u"active"_qs)};
        list->succeed();
        // An active connection turns the conflict into a success: the tools are refreshed and no
        // third connect is sent.
        next(u"refresh"_qs)->succeed();
        settle();
        QCOMPARE(state(u"notion"_qs), State::ready());
        QCOMPARE(model().connectingIntegrationProvider(), std::nullopt);
        // The full order shows that the recovery ends: two connects at most, with one list after
        // each conflict.
        QCOMPARE(m_broker->ops(),
                 QStringList({u"list"_qs, u"connect notion"_qs, u"list"_qs, u"delete n0"_qs,
                              u"connect notion"_qs, u"list"_qs, u"refresh"_qs}));
    }

    // The local entry is outdated in status and id. The list shows an active connection under g8,
    // so it is taken over and no page is opened.
    void reconnectFindsItActive()
    {
        model().upsertIntegration(connection(u"g7"_qs, u"gmail"_qs, u"revoked"_qs));
        model().connectIntegration(u"gmail"_qs);
        const auto list = next(u"list"_qs);
        list->list = {connection(u"g8"_qs, u"gmail"_qs, u"active"_qs)};
        list->succeed();
        next(u"refresh"_qs)->succeed();
        settle();
        QCOMPARE(state(u"gmail"_qs), State::ready());
        QCOMPARE(m_broker->ops(), QStringList({u"list"_qs, u"refresh"_qs}));

        // A failed list with a known id fetches it: gone means a new connect.
        model().connectIntegration(u"gmail"_qs);
        // The list cannot be read, but g8 is known from the first half. Asking for it directly
        // gives 404, which settles that a new connect is needed.
        next(u"list"_qs)->fail(serverError(500));
        next(u"get"_qs, u"g8"_qs)->fail(serverError(404));
        next(u"connect"_qs, u"gmail"_qs)->fail(serverError(500));
        settle();
        QCOMPARE(state(u"gmail"_qs), State::reconnectable(Reason::failed));
    }

    // A reconciliation that fails after a newer attempt began leaves that
    // attempt's state alone.
    void staleReconcileWritesNothing()
    {
        model().connectIntegration(u"notion"_qs);
        const auto stale = next(u"list"_qs);
        // The last argument marks a reconnect, which reads the list before it connects. So the
        // newest open call is a second "list" and not a "connect".
        model().startIntegrationConnect(u"notion"_qs, {}, true);
        const auto fresh = m_broker->open().last();
        QVERIFY(fresh != stale);
        // The older reading fails after the newer attempt took over, and its failure must not turn
        // the waiting state into a failed one.
        stale->fail(serverError(500));
        settle();
        QCOMPARE(state(u"notion"_qs), State::waitingForAuthorization());
        QCOMPARE(model().connectingIntegrationProvider(), u"notion"_qs);
        // Answered with the default, an empty list, so the newer attempt goes on to its connect
        // request.
        fresh->succeed();
        QVERIFY(next(u"connect"_qs, u"notion"_qs));
    }

    // Refused with parameters: the sheet stays with its error, the attempt
    // ends; a parameter-less provider starts through connectIntegration.
    void refusedWithParameters()
    {
        const IntegrationProvider shopify =
                *IntegrationsViewModel::integrationProvider(u"shopify"_qs);
        // For a provider with an address rule this only opens the sheet. The request comes from
        // startIntegrationConnect, once the name is there.
        model().connectIntegration(u"shopify"_qs);
        QCOMPARE(model().connectParamProvider(), shopify);
        QVERIFY(m_broker->calls.isEmpty());
        model().startIntegrationConnect(u"shopify"_qs, {{u"subdomain"_qs, u"acme"_qs}}, false);
        const auto connect = next(u"connectWithParams"_qs, u"shopify"_qs);
        QCOMPARE(connect->params, (QMap<QString, QString> {{u"subdomain"_qs, u"acme"_qs}}));
        connect->fail(refused(400, u"invalid_shop_domain"_qs, std::nullopt));
        settle();
        // The attempt is over, but the sheet stays open with the error at its field, so the user
        // can correct the name and send it again.
        QCOMPARE(model().connectParamFieldError(), IntegrationSubdomainSpec::shopify().formatError);
        QCOMPARE(model().connectParamProvider(), shopify);
        QCOMPARE(state(u"shopify"_qs), State::reconnectable(Reason::failed));
        QCOMPARE(model().connectingIntegrationProvider(), std::nullopt);
    }

    // ---- Disconnecting.

    void disconnectIgnoresUnlistedAndRepeated()
    {
        wait(model().disconnectIntegration(u"nope"_qs));
        QVERIFY(m_broker->calls.isEmpty());

        model().setIntegrations({connection(u"n1"_qs, u"notion"_qs, u"active"_qs)});
        // A QCoro task starts at once and runs on when its handle is dropped, so the request is
        // sent although nobody waits for the result.
        model().disconnectIntegration(u"n1"_qs);
        const auto remove = next(u"delete"_qs, u"n1"_qs);
        QVERIFY(remove);
        QCOMPARE(model().disconnectingProviders(), QSet<QString> {u"notion"_qs});
        QVERIFY(model().integrations().isEmpty()); // gone at once
        // A second disconnect of the provider, by the id the list had.
        model().upsertIntegration(connection(u"n1"_qs, u"notion"_qs, u"active"_qs));
        model().disconnectIntegration(u"n1"_qs);
        settle();
        QCOMPARE(m_broker->ops(), QStringList {u"delete n1"_qs});
        // The provider stays marked until the delete and the tools refresh behind it are both
        // answered.
        remove->succeed();
        next(u"refresh"_qs)->succeed();
        settle();
        QCOMPARE(model().disconnectingProviders(), QSet<QString>());
    }

    // The delete and the tools refresh can each go wrong. A status of 404 or 410 means that the
    // connection is already gone, which is what the user wanted.
    void disconnectOutcomes_data()
    {
        QTest::addColumn<int>("deleteStatus"); // 0: success
        QTest::addColumn<bool>("refreshFails");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("toolRetry");
        QTest::newRow("deleted") << 0 << false << u"Integration disconnected"_qs << false;
        QTest::newRow("404 is gone") << 404 << false << u"Integration disconnected"_qs << false;
        QTest::newRow("410 is gone") << 410 << false << u"Integration disconnected"_qs << false;
        QTest::newRow("tools refresh fails")
                << 404 << true << u"Disconnected, tools refresh pending"_qs << true;
    }

    void disconnectOutcomes()
    {
        QFETCH(int, deleteStatus);
        QFETCH(bool, refreshFails);
        QFETCH(QString, message);
        QFETCH(bool, toolRetry);
        model().setIntegrations({connection(u"n1"_qs, u"notion"_qs, u"active"_qs),
                                 connection(u"s1"_qs, u"slack"_qs, u"active"_qs)});
        model().disconnectIntegration(u"n1"_qs);
        const auto remove = next(u"delete"_qs, u"n1"_qs);
        if (deleteStatus)
            remove->fail(serverError(deleteStatus));
        else
            remove->succeed();
        settle();
        // The connection is gone, but the engine's tools may still know it; the state shows this
        // time between the two requests.
        QCOMPARE(state(u"notion"_qs), State::syncingTools(Context::disconnected));
        const auto refresh = next(u"refresh"_qs);
        if (refreshFails)
            refresh->fail(serverError(503));
        else
            refresh->succeed();
        settle();
        QCOMPARE(model().saveMessage(), message);
        // After a clean end the provider has no state at all. If the tools refresh failed, the
        // state stays and offers the retry.
        QCOMPARE(state(u"notion"_qs),
                 toolRetry ? std::optional(State::needsToolRetry(Context::disconnected))
                           : std::nullopt);
        // The second connection was there from the start and proves that only the chosen one was
        // removed.
        QCOMPARE(model().integrations().size(), 1);
        QCOMPARE(model().integrations().first().id, u"s1"_qs);
        QCOMPARE(model().disconnectingProviders(), QSet<QString>());
        // A failed tools refresh is no error of the disconnect, so it appears as a message and in
        // the state only.
        QCOMPARE(model().error(), std::nullopt);
    }

    // A refused delete puts the connection back first and shows why; the
    // provider can then be disconnected again.
    void disconnectRefusedRestores()
    {
        model().setIntegrations({connection(u"s1"_qs, u"slack"_qs, u"active"_qs),
                                 connection(u"n1"_qs, u"notion"_qs, u"active"_qs)});
        // Set before the disconnect, so that the check after the refusal can tell a kept state
        // from a missing one.
        model().setIntegrationFlowState(State::ready(), u"notion"_qs);
        model().disconnectIntegration(u"n1"_qs);
        next(u"delete"_qs, u"n1"_qs)->fail(serverError(500));
        settle();
        // It was second in the list and comes back first, since a restored connection is inserted
        // at the front.
        QCOMPARE(model().integrations().first().id, u"n1"_qs);
        QCOMPARE(model().integrations().size(), 2);
        QCOMPARE(model().error(), std::optional(describeError(serverError(500))));
        QCOMPARE(state(u"notion"_qs), State::ready());
        QCOMPARE(model().disconnectingProviders(), QSet<QString>());
        // No tools refresh follows a refused delete, as nothing has changed at the engine.
        QCOMPARE(m_broker->ops(), QStringList {u"delete n1"_qs});

        // The refusal also took the mark for a running disconnect away; with the mark still set
        // this second call would be ignored.
        model().disconnectIntegration(u"n1"_qs);
        next(u"delete"_qs, u"n1"_qs)->succeed();
        next(u"refresh"_qs)->succeed();
        settle();
        QCOMPARE(model().saveMessage(), u"Integration disconnected"_qs);
        QCOMPARE(model().integrations().size(), 1);
    }

    // The attempt waiting for authorization stops without the cancelled
    // state; its late answers write nothing.
    void disconnectDropsTheConnectAttempt()
    {
        // The provider has an old, revoked connection and a new attempt at the same time.
        // Disconnecting the old one has to end both.
        model().setIntegrations({connection(u"n1"_qs, u"notion"_qs, u"revoked"_qs)});
        model().startIntegrationConnect(u"notion"_qs, {}, false);
        const auto connect = next(u"connect"_qs, u"notion"_qs);
        QVector<std::optional<State>> seen;
        // Recording starts after the attempt set its waiting state, so the list holds only what
        // the disconnect and the late answer cause.
        recordNotionStates(seen);
        model().disconnectIntegration(u"n1"_qs);
        QCOMPARE(model().connectingIntegrationProvider(), std::nullopt);
        QVERIFY(!model().integrationConnectTask());
        // In a live attempt this answer would open the page and store n2 as pending. The checks at
        // the end look for both.
        connect->response = {u"n2"_qs, u"https://auth.example.test/n"_qs, u"pending"_qs};
        connect->succeed();
        next(u"delete"_qs, u"n1"_qs)->succeed();
        next(u"refresh"_qs)->succeed();
        settle();
        QVERIFY(m_opener->opened.isEmpty());
        QCOMPARE(state(u"notion"_qs), std::nullopt);
        // The final state could not show a cancelled state that was replaced a moment later, which
        // is why the whole sequence is searched.
        QVERIFY(!seen.contains(std::optional(State::reconnectable(Reason::cancelled))));
        QVERIFY(seen.contains(std::optional(State::syncingTools(Context::disconnected))));
        QVERIFY(!model().integrationPendingConnectionIDs().contains(u"notion"_qs));
    }

    // "x" listed as c1 while its request makes c2: both are deleted, the
    // new one first; a request without an id deletes the listed one only.
    void disconnectWaitsForTheXRequest_data()
    {
        QTest::addColumn<bool>("requestFails");
        QTest::addColumn<QStringList>("deletes");
        QTest::newRow("request made c2") << false << QStringList {u"delete c2"_qs, u"delete c1"_qs};
        QTest::newRow("request failed") << true << QStringList {u"delete c1"_qs};
    }

    void disconnectWaitsForTheXRequest()
    {
        QFETCH(bool, requestFails);
        QFETCH(QStringList, deletes);
        model().setIntegrations({connection(u"c1"_qs, u"x"_qs, u"active"_qs)});
        model().startIntegrationConnect(u"x"_qs, {}, false);
        const auto request = next(u"connect"_qs, u"x"_qs);
        model().disconnectIntegration(u"c1"_qs);
        settle();
        // The request may still create a connection. Deleting c1 now would leave that one behind,
        // so the disconnect waits for the answer.
        QCOMPARE(m_broker->ops(), QStringList {u"connect x"_qs}); // waits
        if (requestFails) {
            request->fail(serverError(502));
        } else {
            // The answer names c2, which was never in the list. Only the request knows its id, and
            // the disconnect takes it from there.
            request->response = {u"c2"_qs, u"https://auth.example.test/x"_qs, u"pending"_qs};
            request->succeed();
        }
        settle();
        // The deletes come one after the other, so each is answered before the next can be
        // expected.
        for (int answered = 0; answered < deletes.size(); ++answered) {
            const auto remove = next(u"delete"_qs);
            QVERIFY2(remove, qPrintable(m_broker->ops().join(u", "_qs)));
            // The one made by the request was never listed: 404 is gone.
            if (answered == 0 && deletes.size() == 2)
                remove->fail(serverError(404));
            else
                remove->succeed();
            settle();
        }
        next(u"refresh"_qs)->succeed();
        settle();
        QStringList sent = m_broker->ops();
        // The other requests were already checked on their own; what is left is the list of
        // deletes in the order they were sent.
        sent.removeAll(u"connect x"_qs);
        sent.removeAll(u"refresh"_qs);
        QCOMPARE(sent, deletes);
        QVERIFY(model().integrations().isEmpty());
        QVERIFY(!model().xConnectPOSTSettlement());
        QVERIFY(m_opener->opened.isEmpty());
        QCOMPARE(model().saveMessage(), u"Integration disconnected"_qs);
    }

    // ---- Against orlo-stub.

    void connectAgainstTheStub()
    {
        useEngine();
        // The stub answers successive polls with these statuses in turn, and names the account
        // that the status line shows at the end.
        m_engine.controlCall("POST", u"/control/integrations/script"_qs,
                             R"({"provider":"notion","statuses":["pending","active"],)"
                             R"("account":"ann@example.test"})");
        model().startIntegrationConnect(u"notion"_qs, {}, false);
        QTRY_COMPARE_WITH_TIMEOUT(m_opener->opened.size(), 1, 20000);
        QVERIFY(m_opener->opened.first().path().endsWith(u"/oauth/notion"));
        QCOMPARE(m_engine.requests(u"/integrations/refresh"_qs).size(), 0);
        // Two pauses for the two scripted statuses. Each has to be awaited, because the answers
        // now come over a real connection and take real time.
        for (int poll = 0; poll < 2; ++poll) {
            QTRY_VERIFY_WITH_TIMEOUT(m_clock->pendingCalls() > 0, 20000);
            m_clock->advance(3000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(state(u"notion"_qs), State::ready(), 20000);
        // One tools refresh for the whole connect, sent only after the connection became active.
        QCOMPARE(m_engine.requests(u"/integrations/refresh"_qs).size(), 1);
        QCOMPARE(model().integrations().first().providerAccount, u"ann@example.test"_qs);
        QCOMPARE(IntegrationsViewModel::integrationStatusText(
                         u"notion"_qs, model().integrationConnection(u"notion"_qs),
                         state(u"notion"_qs), false, false),
                 u"ann@example.test · Ready"_qs);
    }

    void shopifyAgainstTheStub()
    {
        useEngine();
        const IntegrationSubdomainSpec &rule = IntegrationSubdomainSpec::shopify();
        // The name goes through the same normalising as the text in the sheet, so the request
        // below carries what a user's paste would give.
        const QString name = IntegrationsViewModel::normalizedSubdomain(
                u"https://admin.shopify.com/store/ACME/orders"_qs, rule);
        QCOMPARE(name, u"acme"_qs);
        model().connectIntegration(u"shopify"_qs);
        QVERIFY(model().connectParamProvider());
        model().startIntegrationConnect(u"shopify"_qs, {{u"subdomain"_qs, name}}, true);
        QTRY_COMPARE_WITH_TIMEOUT(m_opener->opened.size(), 1, 20000);
        // The exact bytes are compared, so the name must sit under "params" and nothing else may
        // be sent along.
        QCOMPARE(m_engine.lastRequest(u"/integrations/shopify/connect"_qs)
                         .value(u"body")
                         .toString()
                         .toUtf8(),
                 R"({"params":{"subdomain":"acme"}})");
        QCOMPARE(model().connectParamProvider(), std::nullopt); // closed once the page opened
        // Ends the attempt that waits for its page, so that the second part starts with no connect
        // running.
        model().cancelIntegrationConnect(u"shopify"_qs);

        // The stand-in refuses a name its rule does not take.
        model().presentConnectParams(*IntegrationsViewModel::integrationProvider(u"shopify"_qs),
                                     false);
        // The start sends the name as it is given, without the check from the sheet, so the
        // refusal tested here comes from the engine's side.
        model().startIntegrationConnect(u"shopify"_qs, {{u"subdomain"_qs, u"bad_name"_qs}}, false);
        QTRY_COMPARE_WITH_TIMEOUT(model().connectParamFieldError(), rule.formatError, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(state(u"shopify"_qs), State::reconnectable(Reason::failed),
                                  20000);

        // An engine whose status lacks the capability opens no address
        // sheet; one that lists it does.
        model().dismissConnectParams(u"shopify"_qs);
        // A second client reads the status, as the model is only told the capabilities and does
        // not fetch them here.
        DaemonClient engine(m_engine.port());
        for (const bool listed : {false, true}) {
            // The other case lists an unrelated capability and not an empty list, so the decision
            // must rest on the one token that counts.
            const QJsonArray tokens = listed ? QJsonArray {u"integration_connect_body_v1"_qs}
                                             : QJsonArray {u"session_projects_v1"_qs};
            m_engine.controlCall("POST", u"/control/status"_qs,
                                 QJsonDocument(QJsonObject {{u"capabilities"_qs, tokens}})
                                         .toJson(QJsonDocument::Compact));
            const DaemonStatus status = wait(engine.status());
            QCOMPARE(IntegrationConnectBodyCapability::isSupported(status), listed);
            // A status without a capability list counts as one that lists none.
            const QStringList capabilities = status.capabilities.value_or(QStringList());
            model().updateConnectParamsSupport(
                    true, QSet<QString>(capabilities.cbegin(), capabilities.cend()));
            model().connectIntegration(u"shopify"_qs);
            QCOMPARE(model().connectParamProvider().has_value(), listed);
            model().dismissConnectParams(u"shopify"_qs);
        }
        // The changed status would otherwise stay in force for whatever asks the stub next.
        m_engine.controlCall("POST", u"/control/status"_qs, R"({"reset":true})");
    }

    void brokerMissingAgainstTheStub()
    {
        useEngine();
        // Fails one request only, so the second refresh gets a proper answer and takes the
        // unsupported mark off.
        m_engine.failNext(u"GET"_qs, u"/integrations"_qs, 404, R"({"error":"not found"})");
        QVERIFY(!wait(model().refreshIntegrations()));
        QVERIFY(model().integrationsUnsupported());
        QVERIFY(wait(model().refreshIntegrations()));
        QVERIFY(!model().integrationsUnsupported());

        // An engine that answers after 6 s: the list times out and stays.
        model().upsertIntegration(connection(u"n1"_qs, u"notion"_qs, u"active"_qs));
        // The answer is held back for 6000 ms, once. The request's time limit runs in real time
        // and not on the manual clock, so this test really waits for it.
        m_engine.controlCall(
                "POST", u"/control/fail"_qs,
                R"({"method":"GET","path":"/integrations","delay_ms":6000,"count":1})");
        QVERIFY(!wait(model().refreshIntegrations()));
        QCOMPARE(model().integrations().size(), 1);
        // A timeout is no sign of an engine without integrations; only the 404 above is read that
        // way.
        QVERIFY(!model().integrationsUnsupported());
    }

    void mcpLoadAndRefreshAgainstTheStub()
    {
        useEngine();
        MCPServerEntry playwright;
        playwright.command = u"npx"_qs;
        playwright.args = QStringList {u"-y"_qs, u"@pw/mcp"_qs};
        MCPServerEntry zeta;
        zeta.type = u"http"_qs;
        zeta.url = u"https://z.example.test"_qs;
        zeta.disabled = true;
        GlobalConfig config;
        // Zeta is given first and is expected last, since the rows are sorted by name.
        config.mcpServers = MCPServerMap {{u"zeta"_qs, zeta}, {u"playwright"_qs, playwright}};
        DaemonClient engine(m_engine.port());
        wait(engine.patchConfig(config));
        // The stub hands out one word per reading: the load below sees "connected", and the
        // refresh after it "needs_setup".
        m_engine.controlCall("POST", u"/control/config/mcp-status"_qs,
                             R"({"server":"playwright","words":["connected","needs_setup"]})");

        wait(model().loadMCPConfig());
        QCOMPARE(model().isLoading(), false);
        QCOMPARE(model().mcpServers().size(), 2);
        QCOMPARE(model().mcpServers().first().name, u"playwright"_qs);
        QCOMPARE(model().mcpServers().first().args, u"-y @pw/mcp"_qs);
        QCOMPARE(model().mcpServers().last().type, u"http"_qs);
        QCOMPARE(model().mcpStatus().value(u"playwright"_qs), u"connected"_qs);
        // The server is switched off in its configuration, and that shows as a status of its own.
        QCOMPARE(model().mcpStatus().value(u"zeta"_qs), u"disabled"_qs);

        // Forgets the requests of the load, so the counts below belong to the refresh alone.
        m_engine.clearRequests();
        wait(model().refreshMCPStatus());
        QCOMPARE(model().mcpStatus().value(u"playwright"_qs), u"needs_setup"_qs);
        // This state is derived from the playwright server's status word, which has just changed
        // to "needs_setup".
        QCOMPARE(model().browserSetupState().kind, BrowserSetupState::Kind::needsSetup);
        // The reload's answer already carries the statuses, so no separate status request is sent.
        QCOMPARE(m_engine.requests(u"/config/status"_qs).size(), 0);
        QCOMPARE(m_engine.requests(u"/config/reload"_qs).size(), 1);

        // A failed reload keeps the statuses and says why.
        m_engine.failNext(u"POST"_qs, u"/config/reload"_qs, 500, R"({"error":"boom"})");
        wait(model().refreshMCPStatus());
        QCOMPARE(model().mcpStatus().value(u"playwright"_qs), u"needs_setup"_qs);
        // Only the beginning is compared, as the rest is the text of the underlying error.
        QVERIFY(model().error()->startsWith(u"Failed to refresh MCP status: "));

        // A failed status read still gives rows, and the old statuses stay.
        m_engine.failNext(u"GET"_qs, u"/config/status"_qs, 500, R"({"error":"boom"})");
        // The configuration and the statuses are read by separate requests, so the rows can be
        // built even when the second one fails.
        wait(model().loadMCPConfig());
        QCOMPARE(model().mcpServers().size(), 2);
        QCOMPARE(model().mcpStatus().value(u"playwright"_qs), u"needs_setup"_qs);
    }
};

// Supplies main() and runs the slots in the order they are declared, each between init() and
// cleanup(). The moc file included below belongs to the Q_OBJECT class in this source file.
QTEST_MAIN(TestIntegrationsApps)
#include "tst_integrations_apps.moc"

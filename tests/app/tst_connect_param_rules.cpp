// The address sheet's rules as the integrations model carries them: the
// address normalisation for the three services on pasted text of every
// shape (and its speed on a huge paste), the submit's refusals and its one
// request, the cancel of a running connect, the MCP rows' package name and
// missing credentials; and what the Connectors page's sheets start from and
// leave behind when they close.

#include "app/connectors/IntegrationsViewModel.h"
#include "app/connectors/mcp/MCPServerCardRules.h"
#include "app/connectors/registration/CodeLinkSheetState.h"
#include "platform/AsyncGate.h"
#include "platform/Clock.h"

#include "support/TimeBudget.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using namespace vantor::app;
using namespace std::chrono_literals;

namespace {

// A broker that records each connect and keeps it waiting until released;
// released calls fail, which ends the flow.
class HoldingBroker final : public IntegrationBrokerClient
{
public:
    // One recorded connect call. An absent params means the plain call was used, while a map, even
    // an empty one, means the call with parameters, so a test can tell the two apart.
    struct Connect
    {
        QString provider;
        std::optional<QMap<QString, QString>> params;
    };
    // Mutable because the broker's methods are const overrides, yet the connect calls have to
    // leave a record here.
    mutable QList<Connect> connects;
    // Shared rather than plain, because a waiting call holds its own reference to the gate.
    // Opening it once releases every call that waits on it.
    std::shared_ptr<platform::AsyncGate> release = std::make_shared<platform::AsyncGate>();

    QCoro::Task<QList<IntegrationConnection>> listIntegrations() const override { co_return {}; }
    QCoro::Task<IntegrationConnection> getIntegration(QString) const override
    {
        QCoro::Task<> waiting = held();
        co_await waiting;
        // Reached after the gate opens. The exception is how a released call ends, so no test has
        // to make up a successful answer.
        throw std::runtime_error("released");
    }
    QCoro::Task<IntegrationConnectResponse> connectIntegration(QString provider) const override
    {
        // Recorded before the wait, so a test can count the call while it is still unanswered. An
        // append after the gate would leave the list empty until cleanup.
        connects.append({provider, std::nullopt});
        QCoro::Task<> waiting = held();
        co_await waiting;
        throw std::runtime_error("released");
    }
    QCoro::Task<IntegrationConnectResponse>
    connectIntegrationWithParams(QString provider, QMap<QString, QString> params) const override
    {
        // Keeps the map exactly as the model sent it, which is what the submit's test compares.
        // The rest runs as in the plain connect.
        connects.append({provider, params});
        QCoro::Task<> waiting = held();
        co_await waiting;
        throw std::runtime_error("released");
    }
    QCoro::Task<> disconnectIntegration(QString) const override { co_return; }
    QCoro::Task<> refreshIntegrations() const override { co_return; }

private:
    // Waits on the gate that is current when the wait begins. The local shared pointer lives in
    // the coroutine's frame, so the gate outlives a broker that goes away during the wait.
    QCoro::Task<> held() const
    {
        const std::shared_ptr<platform::AsyncGate> gate = release;
        co_await *gate;
    }
};

// Swallows the address, so no test run opens a browser.
class NullOpener final : public IntegrationURLOpening
{
public:
    void open(const QUrl &) override { }
};

// Runs the event loop a fixed twenty times, because a handled event may post another one that a
// single pass would miss. It does not wait for time to pass, so it suits queued work and not real
// timers.
void settle()
{
    for (int round = 0; round < 20; ++round)
        QCoreApplication::processEvents();
}

// Turns the letter in a data row into its rule. S and F are matched, and whatever else is passed
// gets the Atlassian rule, so a mistyped letter shows up as wrong results and not as an unknown
// rule.
const IntegrationSubdomainSpec &ruleNamed(const QString &name)
{
    if (name == u"S")
        return IntegrationSubdomainSpec::shopify();
    if (name == u"F")
        return IntegrationSubdomainSpec::salesforce();
    return IntegrationSubdomainSpec::atlassian();
}

} // namespace

// Each test function, and each data row of one, gets a new broker and model from init() and gives
// them up in cleanup(), so an error or a running connect cannot leak into the next case. The tests
// drive the model through its public setters and read the requests back from the broker.
class TestConnectParamRules : public QObject
{
    Q_OBJECT

    platform::ManualClock m_clock;
    // Held here as well as by the model, so that the tests can read the recorded connects and
    // cleanup() can open the gate.
    std::shared_ptr<HoldingBroker> m_broker;
    std::unique_ptr<IntegrationsViewModel> m_model;

    IntegrationsViewModel &model() { return *m_model; }
    void openSheet(const QString &provider, bool reconnect = false)
    {
        // The lookup's result is dereferenced without a check, so the provider must be one the
        // model knows. The QVERIFY below leaves this helper alone when it fails: the failure is
        // recorded, but the calling test goes on.
        model().presentConnectParams(*IntegrationsViewModel::integrationProvider(provider),
                                     reconnect);
        QVERIFY(model().connectParamProvider());
    }

private Q_SLOTS:
    void init()
    {
        qputenv("VANTOR_ENGINE_PORT", "1");
        m_broker = std::make_shared<HoldingBroker>();
        m_model = std::make_unique<IntegrationsViewModel>(
                m_broker, std::make_shared<NullOpener>(),
                std::make_shared<ContinuousIntegrationSleeper>(m_clock), 3, 3000ms);
    }
    void cleanup()
    {
        // The order matters. Opening the gate and settling lets a held connect fail while the
        // model still exists to receive it. Then the model goes, and the second settle runs
        // whatever its destruction has queued.
        m_broker->release->open();
        settle();
        m_model.reset();
        settle();
    }

    // ---- The address rules.

    void addresses_data()
    {
        // The column "name" is what normalising leaves, also for a refused address: the refusal is
        // decided afterwards, on that remainder. An empty refusal means the address is accepted.
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal"); // "", "Required" or "format"
        QTest::newRow("S bare, spaced") << u"S"_qs << u"  ACME  "_qs << u"acme"_qs << QString();
        QTest::newRow("S full address") << u"S"_qs << u"https://acme.myshopify.com/admin?x=1#y"_qs
                                        << u"acme"_qs << QString();
        // On the console's host the name stands in the path, as the piece after "store", so here
        // the path is read before it is dropped.
        QTest::newRow("S console") << u"S"_qs << u"https://admin.shopify.com/store/acme/products"_qs
                                   << u"acme"_qs << QString();
        // With no piece after "store" there is no name to take. The host is left as it is and then
        // refused by the format.
        QTest::newRow("S console, no name") << u"S"_qs << u"admin.shopify.com/store"_qs
                                            << u"admin.shopify.com"_qs << u"format"_qs;
        QTest::newRow("S console, no store") << u"S"_qs << u"admin.shopify.com/orders/acme"_qs
                                             << u"admin.shopify.com"_qs << u"format"_qs;
        // Empty pieces between slashes are skipped and the dot ending the host is ignored, so
        // "store" and "acme" still count as neighbours.
        QTest::newRow("S console, empty pieces")
                << u"S"_qs << u"admin.shopify.com.//store//acme/x"_qs << u"acme"_qs << QString();
        // Pieces are compared whole: neither "mystore" nor "stores" is the prefix, and the last
        // piece, which is, has nothing after it.
        QTest::newRow("S console, prefix inside a piece")
                << u"S"_qs << u"admin.shopify.com/mystore/stores/store"_qs
                << u"admin.shopify.com"_qs << u"format"_qs;
        // The piece after the first "store" is the name, even when that piece is "store" again.
        // The search does not go on to acme.
        QTest::newRow("S console, first prefix wins")
                << u"S"_qs << u"admin.shopify.com/store/store/acme"_qs << u"store"_qs << QString();
        QTest::newRow("S qualified host")
                << u"S"_qs << u"acme.myshopify.com."_qs << u"acme"_qs << QString();
        QTest::newRow("S secure then plain")
                << u"S"_qs << u"https://http://acme"_qs << u"acme"_qs << QString();
        QTest::newRow("S plain then secure")
                << u"S"_qs << u"http://https://acme"_qs << u"https:"_qs << u"format"_qs;
        QTest::newRow("S fragment before query")
                << u"S"_qs << u"acme#x?y/z"_qs << u"acme"_qs << QString();
        QTest::newRow("S line breaks") << u"S"_qs << u"\n\tacme\r\n"_qs << u"acme"_qs << QString();
        // The suffix is removed where something stands before it. The bare suffix has no name in
        // front, so it stays whole and is refused.
        QTest::newRow("S suffix only")
                << u"S"_qs << u"myshopify.com"_qs << u"myshopify.com"_qs << u"format"_qs;
        // Salesforce names end in ".my", and the tail is added to a bare name. The rows below show
        // that a name which already has it does not get it twice.
        QTest::newRow("F bare") << u"F"_qs << u"Acme"_qs << u"acme.my"_qs << QString();
        QTest::newRow("F lightning")
                << u"F"_qs << u"acme.lightning.force.com"_qs << u"acme.my"_qs << QString();
        QTest::newRow("F my domain")
                << u"F"_qs << u"acme.my.salesforce.com"_qs << u"acme.my"_qs << QString();
        QTest::newRow("F two labels")
                << u"F"_qs << u"eu.acme.my.salesforce.com"_qs << u"eu.acme.my"_qs << QString();
        QTest::newRow("F has tail") << u"F"_qs << u"acme.my"_qs << u"acme.my"_qs << QString();
        QTest::newRow("F unrelated")
                << u"F"_qs << u"example.com"_qs << u"example.com"_qs << u"format"_qs;
        // Two labels alone are not enough for Salesforce. acme.io gets no ".my" tail and is
        // refused, while eu.acme.my above is accepted.
        QTest::newRow("F top-level ending, matches the pattern")
                << u"F"_qs << u"acme.io"_qs << u"acme.io"_qs << u"format"_qs;
        // One suffix is taken off, not one after another: the remainder still ends in
        // .salesforce.com and is refused.
        QTest::newRow("F only the first suffix")
                << u"F"_qs << u"acme.my.salesforce.com.salesforce.com"_qs
                << u"acme.my.salesforce.com"_qs << u"format"_qs;
        // Nothing in, nothing out: the ".my" tail is not added to an empty name, or the answer
        // would be a format error or an accepted ".my" instead of "Required".
        QTest::newRow("F empty") << u"F"_qs << QString() << QString() << u"Required"_qs;
        QTest::newRow("F blank") << u"F"_qs << u" \n "_qs << QString() << u"Required"_qs;
        QTest::newRow("A wiki") << u"A"_qs << u"https://acme.atlassian.net/wiki"_qs << u"acme"_qs
                                << QString();
        QTest::newRow("A other host")
                << u"A"_qs << u"acme.example"_qs << u"acme.example"_qs << u"format"_qs;
    }
    void addresses()
    {
        QFETCH(QString, rule);
        QFETCH(QString, pasted);
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        const IntegrationSubdomainSpec &spec = ruleNamed(rule);
        const QString normalised = IntegrationsViewModel::normalizedSubdomain(pasted, spec);
        QCOMPARE(normalised, name);
        // The check gets the normalised text, as the pasted one would fail for its scheme or path
        // alone.
        const std::optional<QString> error =
                IntegrationsViewModel::subdomainFieldError(normalised, spec);
        // "format" in a row stands for the text of the rule in use, which belongs to the service.
        // "Required" is compared as written.
        if (refusal.isEmpty())
            QCOMPARE(error, std::nullopt);
        else
            QCOMPARE(error, refusal == u"format" ? spec.formatError : refusal);
    }

    void aHugePasteIsNormalisedQuickly()
    {
        // 8 + 50,000 + 15 characters of address and 59,999 of path make 110,022, so the cut to
        // 100,000 falls inside the path and leaves the long name whole.
        QString store = u"https://"_qs + QString(50000, u'a') + u".myshopify.com/"_qs
                + QStringList(30000, u"x"_qs).join(u'/');
        store.truncate(100000);
        // The console's host, then 100,000 characters of path ending in the
        // store's name.
        QString path = QStringList(49000, u"x"_qs).join(u'/') + u"/store/acme"_qs;
        // The path has 97,999 + 11 = 98,010 characters, so right() returns it whole. Because it
        // keeps the end, the store's name would also survive in a longer path.
        const QString console = u"admin.shopify.com/"_qs + path.right(100000);
        // The two shapes strain different steps: a long name before a long tail, and a name that
        // is found after walking the whole path.
        const QList<std::pair<QString, QString>> pastes {{store, QString(50000, u'a')},
                                                         {console, u"acme"_qs}};
        for (const auto &[paste, name] : pastes) {
            QElapsedTimer timer;
            timer.start();
            const QString normalised = IntegrationsViewModel::normalizedSubdomain(
                    paste, IntegrationSubdomainSpec::shopify());
            // Read before the comparison, so that comparing 50,000 characters is not part of the
            // measured time.
            const qint64 elapsed = timer.nsecsElapsed();
            QCOMPARE(normalised, name);
            // Linear work takes a few milliseconds; a pass per character
            // over 100,000 characters would take seconds. The bound leaves
            // room for a loaded machine taking the processor away.
            QVERIFY2(elapsed < 200'000'000LL * test::timeBudgetFactor,
                     qPrintable(QString::number(elapsed)));
        }
    }

    // ---- The submit.

    void blankCannotBeSubmitted()
    {
        openSheet(u"shopify"_qs);
        for (const QString &typed : {QString(), u"   "_qs, u"\n\t"_qs}) {
            model().setConnectParamValue(typed);
            QVERIFY(!model().canSubmitConnectParam());
        }
        // One character between spaces is enough, since the button's rule looks for blank text.
        // Whether the address fits the service is decided on submit.
        model().setConnectParamValue(u" a "_qs);
        QVERIFY(model().canSubmitConnectParam());
        QVERIFY(!model().isConnectingConnectParamProvider());
    }

    void refusalsGoToTheSheet_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("support");        // -1 unknown, 0 false, 1 true
        QTest::addColumn<QString>("fieldError"); // "format" for the rule's own
        QTest::addColumn<QString>("formError");
        const QString update = u"Update the engine to connect this integration"_qs;
        // The address itself is fine, so the missing support is the one reason to refuse. It
        // concerns the engine and not the typed text, and therefore goes to the form's error.
        QTest::newRow("no support") << u"shopify"_qs << u"acme"_qs << 0 << QString() << update;
        QTest::newRow("io ending")
                << u"salesforce"_qs << u"acme.io"_qs << 1 << u"format"_qs << QString();
        // The typed text is not blank, so it passes the button's rule, yet nothing is left once
        // the scheme is gone. With the support unknown the address is still judged, and no update
        // is asked for.
        QTest::newRow("blank after normalising")
                << u"jira"_qs << u"https://"_qs << -1 << u"Required"_qs << QString();
        QTest::newRow("pattern") << u"shopify"_qs << u"ac_me"_qs << 1 << u"format"_qs << QString();
    }
    void refusalsGoToTheSheet()
    {
        QFETCH(QString, provider);
        QFETCH(QString, typed);
        QFETCH(int, support);
        QFETCH(QString, fieldError);
        QFETCH(QString, formError);
        // The engine's answer may change while the sheet is open.
        openSheet(provider);
        // Set after the sheet is open. For -1 the call is left out, which keeps the model in the
        // state where no answer has arrived.
        if (support >= 0)
            model().updateConnectParamsSupport(
                    true,
                    support ? QSet<QString> {u"integration_connect_body_v1"_qs} : QSet<QString> {});
        // Leftovers of an earlier attempt, planted so that the checks below show the submit
        // clearing whichever error it does not set, and the detail as well.
        model().setConnectParamFieldError(u"old"_qs);
        model().setConnectParamFormErrorDetail(u"old detail"_qs);
        model().setConnectParamValue(typed);
        model().submitConnectParam();
        const IntegrationSubdomainSpec &spec = *model().connectParamProvider()->subdomain;
        QCOMPARE(model().connectParamFieldError().value_or(QString()),
                 fieldError == u"format" ? spec.formatError : fieldError);
        QCOMPARE(model().connectParamFormError().value_or(QString()), formError);
        QCOMPARE(model().connectParamFormErrorDetail(), std::nullopt);
        // A refused address stays as the user typed it, to be corrected. An accepted one is
        // replaced by its normalised form, as the next test shows.
        QCOMPARE(model().connectParamValue(), typed);
        QVERIFY(m_broker->connects.isEmpty());
        QCOMPARE(model().error(), std::nullopt);
    }

    void anAcceptedAddressIsSentOnce()
    {
        openSheet(u"shopify"_qs, true);
        model().setConnectParamValue(u" https://ACME.myshopify.com/admin "_qs);
        model().submitConnectParam();
        settle();
        QCOMPARE(m_broker->connects.size(), 1);
        QCOMPARE(m_broker->connects[0].provider, u"shopify"_qs);
        // Compared with a map and not just its content: had the plain connect been called, params
        // would be absent and the comparison would fail.
        QCOMPARE(m_broker->connects[0].params,
                 (QMap<QString, QString> {{u"subdomain"_qs, u"acme"_qs}}));
        QCOMPARE(model().connectParamValue(), u"acme"_qs);
        // The broker still holds the request, so the running state can be looked at for as long as
        // the test needs.
        QCOMPARE(model().connectingIntegrationProvider(), u"shopify"_qs);
        QVERIFY(model().connectParamIsReconnect());
        QVERIFY(model().isConnectingConnectParamProvider());
        QVERIFY(!model().canSubmitConnectParam());
        // A second press while it runs sends nothing more.
        model().submitConnectParam();
        settle();
        QCOMPARE(m_broker->connects.size(), 1);
    }

    // Another provider's connect runs: the sheet's submit touches nothing
    // and a cancel for a third provider does nothing; the running one's
    // cancel ends it as cancelled.
    void anotherConnectLeavesTheSheetAlone()
    {
        // This connect needs no address and hangs at the broker, which keeps the model busy with a
        // provider other than the sheet's.
        model().startIntegrationConnect(u"notion"_qs, {}, false);
        settle();
        QCOMPARE(model().connectingIntegrationProvider(), u"notion"_qs);
        openSheet(u"shopify"_qs);
        // A blank value would be refused as "Required" if the submit got as far as checking it.
        // The kept errors therefore show that it returned before that.
        model().setConnectParamValue(u"   "_qs);
        model().setConnectParamFieldError(u"kept"_qs);
        model().setConnectParamFormError(u"kept form"_qs);
        QSignalSpy fieldChanges(&model(), &IntegrationsViewModel::connectParamFieldErrorChanged);
        model().submitConnectParam();
        QCOMPARE(model().connectParamFieldError(), u"kept"_qs);
        QCOMPARE(model().connectParamFormError(), u"kept form"_qs);
        // Counts emissions too, because clearing the error and setting it again would end with the
        // same text.
        QCOMPARE(fieldChanges.count(), 0);
        // Asks about the provider in the sheet, so another provider's running connect does not
        // make it true.
        QVERIFY(!model().isConnectingConnectParamProvider());

        // Copies taken before the cancel, to show that cancelling a provider that is not
        // connecting changes neither the counters nor the flow states.
        const auto generations = model().integrationToolSyncGenerations();
        const auto flows = model().integrationFlowStates();
        model().cancelIntegrationConnect(u"shopify"_qs);
        QCOMPARE(model().connectingIntegrationProvider(), u"notion"_qs);
        QCOMPARE(model().integrationToolSyncGenerations(), generations);
        QCOMPARE(model().integrationFlowStates(), flows);

        model().cancelIntegrationConnect(u"notion"_qs);
        QCOMPARE(model().connectingIntegrationProvider(), std::nullopt);
        // The real cancel moves the provider's counter on by exactly one. value() gives 0 for a
        // provider without an entry, so the sum also holds for a first cancel.
        QCOMPARE(model().integrationToolSyncGenerations().value(u"notion"_qs),
                 generations.value(u"notion"_qs) + 1);
        QCOMPARE(model().integrationFlowStates().value(u"notion"_qs),
                 IntegrationFlowState::reconnectable(IntegrationReconnectReason::cancelled));
        QCOMPARE(model().integrationConnectTask(), std::nullopt);
    }

    // ---- MCP rows.

    void packageNameAndMissingCredentials()
    {
        // The name is the last piece between spaces: "a  b " gives b, in spite of the double and
        // the trailing space. Empty or blank arguments have no last piece and give no name.
        const QList<std::pair<QString, std::optional<QString>>> names {
                {u"-y @scope/package-name"_qs, u"@scope/package-name"_qs},
                {QString(), std::nullopt},
                {u"   "_qs, std::nullopt},
                {u"a  b "_qs, u"b"_qs}};
        for (const auto &[args, name] : names)
            QCOMPARE(MCPServerCardRules::lastArgument(args), name);
        const auto withEnv = [](QString key, QString value) {
            MCPServerItem server;
            server.env = {{QUuid::createUuid(), std::move(key), std::move(value)}};
            return server;
        };
        // A credential is missing when a named variable has an empty value. A row with neither
        // name nor value is not counted.
        QVERIFY(MCPServerCardRules::hasMissingCredentials(withEnv(u"K"_qs, QString())));
        QVERIFY(!MCPServerCardRules::hasMissingCredentials(withEnv(QString(), QString())));
        QVERIFY(!MCPServerCardRules::hasMissingCredentials(withEnv(u"K"_qs, u"v"_qs)));
        // One row per entry, each with an id of its own.
        MCPServerEntry entry;
        // A has a value and B has none, so one empty entry among filled ones is enough for the
        // last check.
        entry.env = TextMap {{u"A"_qs, u"1"_qs}, {u"B"_qs, QString()}};
        const MCPServerItem row = MCPServerItem::fromEntry(u"s"_qs, entry, std::nullopt);
        QCOMPARE(row.env.size(), 2);
        QVERIFY(row.env[0].id != row.env[1].id);
        QVERIFY(MCPServerCardRules::hasMissingCredentials(row));
    }

    // ---- The page's sheets.

    void codeSheetsStartFresh()
    {
        CodeLinkSheetState sheet;
        QCOMPARE(sheet.remaining(), 0);
        QVERIFY(!sheet.expired());
        QVERIFY(!sheet.didCopyCode());
    }

    void feishuFormKeptWhileItsChannelIsSet()
    {
        model().setFeishuAppRegistrationChannel(u"feishu"_qs);
        model().setFeishuAppId(u"cli_1"_qs);
        model().setFeishuAppSecret(u"s"_qs);
        model().setFeishuAppDisplayName(u"Bot"_qs);
        model().setFeishuAppAgentName(u"writer"_qs);
        model().setFeishuAppIdError(u"bad"_qs);
        model().setFeishuAppRegistrationStep(2);
        // While a channel is set, the reset leaves the form alone, so the entries, the error and
        // the step survive.
        model().resetFeishuAppForm();
        QCOMPARE(model().feishuAppDisplayName(), u"Bot"_qs);
        QCOMPARE(model().feishuAppIdError(), u"bad"_qs);
        QCOMPARE(model().feishuAppRegistrationStep(), 2);
        // Closing clears what held the form, and the same reset now empties it. The step goes back
        // to 1, not 0.
        model().closeFeishuAppRegistration();
        model().resetFeishuAppForm();
        QVERIFY(model().feishuAppId().isEmpty() && model().feishuAppSecret().isEmpty());
        QVERIFY(model().feishuAppDisplayName().isEmpty() && model().feishuAppAgentName().isEmpty());
        QCOMPARE(model().feishuAppIdError(), std::nullopt);
        QCOMPARE(model().feishuAppRegistrationStep(), 1);
        QCOMPARE(model().feishuAppViewingInstall(), std::nullopt);
    }

    // Cancel after a failed attempt: an empty form, no error left.
    void weComCancelEmptiesTheForm()
    {
        model().setIsShowingWeComRegistration(true);
        model().setWeComBotId(u"bot"_qs);
        model().setWeComBotSecret(u"s"_qs);
        model().setWeComDisplayName(u"Bot"_qs);
        model().setWeComAgentName(u"writer"_qs);
        model().setWeComBotIdError(u"taken"_qs);
        model().setWeComBotSecretError(u"bad"_qs);
        model().setWeComAgentNameError(u"Choose an agent"_qs);
        model().setWeComFormError(u"failed"_qs);
        model().dismissWeComRegistration();
        QVERIFY(model().weComBotId().isEmpty() && model().weComBotSecret().isEmpty());
        QVERIFY(model().weComDisplayName().isEmpty() && model().weComAgentName().isEmpty());
        QCOMPARE(model().weComBotIdError(), std::nullopt);
        QCOMPARE(model().weComBotSecretError(), std::nullopt);
        QCOMPARE(model().weComAgentNameError(), std::nullopt);
        QCOMPARE(model().weComFormError(), std::nullopt);
        QVERIFY(!model().isShowingWeComRegistration());
        // Nothing left to announce the second time.
        QSignalSpy errors(&model(), &IntegrationsViewModel::weComBotIdErrorChanged);
        model().dismissWeComRegistration();
        QCOMPARE(errors.count(), 0);
    }

    void weChatDoneLeavesNothingBehind()
    {
        model().setIsShowingWeChatConnect(true);
        // A link still in progress elsewhere is not the sheet's to end.
        model().setIsConnectingWeChat(true);
        model().setWeChatQR(WeChatQRStartResponse {u"k"_qs, u"q"_qs, u"img"_qs});
        model().setWeChatScanned(true);
        model().setWeChatConnected(true);
        model().setWeChatConnectError(u"x"_qs);
        // Clears the code, the error and the flags of the sheet. The connecting flag is left
        // standing, which the last check confirms.
        model().dismissWeChatConnect();
        QCOMPARE(model().weChatQR(), std::nullopt);
        QCOMPARE(model().weChatConnectError(), std::nullopt);
        QVERIFY(!model().weChatScanned() && !model().weChatConnected()
                && !model().weChatConnectExpired());
        QVERIFY(!model().isShowingWeChatConnect());
        QVERIFY(model().isConnectingWeChat());
    }
};

// The tests show no window, so a QCoreApplication is enough, and settle() relies on it to process
// events.
QTEST_GUILESS_MAIN(TestConnectParamRules)
#include "tst_connect_param_rules.moc"

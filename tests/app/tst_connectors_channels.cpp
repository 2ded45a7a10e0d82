// The connectors page's model side against orlo-stub and morvane-stub: the
// providers with their status lines and setup guides; Slack channels,
// Feishu/Lark chats and their mappings; the eight removals with their
// already-gone statuses and failure texts; the MCP rows, signatures and the
// enable watcher (moved by a manual clock); the preferred-browser opener
// over fake desktop entries; and the page state's selection, toasts,
// confirmations, sheets, polls and refreshes.

#include "app/connectors/ConnectorProvider.h"
#include "app/connectors/IntegrationsPageState.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "engine/client/DaemonClient.h"

#include "cloud/client/MorvaneClient.h"
#include "core/Json.h"
#include "design/feedback/ToastManager.h"
#include "engine/records/EngineControlRecords.h"
#include "platform/AppNotifications.h"
#include "platform/Clock.h"
#include "platform/DesktopEntries.h"

#include "support/QueuedWork.h"
#include "support/StubCloudProcess.h"
#include "support/StubEngineProcess.h"
#include "support/ToastTexts.h"
#include "support/WaitTask.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace vantor;
using vantor::test::toastTexts;
using namespace vantor::app;
using namespace std::chrono_literals;
using test::StubCloudProcess;
using test::StubEngineProcess;
using test::wait;

namespace {

// The one cloud account of the whole run. initTestCase adds it and keeps its key for client(),
// while addItem and setState name it in their control calls, so what a test puts on the stub is
// what the signed-in model reads back.
const QString kEmail = u"connectors-page@example.test"_qs;

// Keeps the addresses the model wants opened instead of starting a browser. The test object and
// the model share one instance, so preferredBrowser can read from m_opener what the model passed
// on.
class NullOpener final : public IntegrationURLOpening
{
public:
    void open(const QUrl &url) override { opened.append(url); }
    QList<QUrl> opened;
};

// Records a direct browser start and a hand-over to the default handler in two separate lists. A
// test can so tell which way the opener took, and can see that neither list grew for an address
// that was turned down.
class RecordingLauncher final : public BrowserLaunching
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        started.append({program, arguments});
        return startSucceeds;
    }
    void openWithDefault(const QUrl &url) override { defaults.append(url); }
    QList<std::pair<QString, QStringList>> started;
    QList<QUrl> defaults;
    // Set to false to drive the opener's fallback. startDetached records the attempt before it
    // answers, so a failed start still appears in the list of started programs.
    bool startSucceeds = true;
};

// A missing or malformed "id" gives the null id, as QUuid::fromString does, and no failure at this
// point. A later comparison or request path would then carry the null id.
QUuid idOf(const QJsonObject &item)
{
    return QUuid::fromString(item.value(u"id").toString());
}

// Use this for paths with an id rather than QUuid::toString. json::uuidString writes capitals,
// which slackChannelsAndMappings checks, whereas toString writes lower case and puts braces around
// the id by default.
QString pathWithID(const QString &route, const QUuid &id)
{
    return route + u'/' + json::uuidString(id);
}

} // namespace

// Runs the connectors model and its page state against two stub processes that live for the whole
// run, with a fresh clock, opener and model for each test. A test seeds the cloud stub through
// addItem and setState, gives the model a client, awaits an operation with wait and then compares
// the model's lists and texts with the requests the stub recorded. Failures are scripted before
// the call that should meet them. Timed work moves when a test advances the manual clock, after
// the sleep it should wake is pending; work begun through the page returns no task, so its results
// are awaited with the QTRY macros.
class TestConnectorsChannels : public QObject
{
    Q_OBJECT

private:
    StubEngineProcess m_engine;
    StubCloudProcess m_cloud;
    QString m_key;
    // Drives the sleeps of the models made by makeModel, so it has to outlive them. cleanup()
    // drops the model first, and init() puts in a new clock after that.
    std::unique_ptr<platform::ManualClock> m_clock;
    std::shared_ptr<NullOpener> m_opener;
    std::unique_ptr<IntegrationsViewModel> m_model;

    // Waits for the token to be stored before the client is built, so the first request already
    // carries the credential. Each call has its own AuthManager, so no sign-in state passes from
    // one test to the next. It needs the key from initTestCase.
    std::shared_ptr<MorvaneClient> client()
    {
        auto auth = std::make_shared<AuthManager>();
        wait(auth->setBearerToken(m_key));
        return std::make_shared<MorvaneClient>(m_cloud.baseUrl(), auth);
    }
    IntegrationsViewModel &model() { return *m_model; }
    // Each model has its own engine client and sleeper but shares the opener and the clock, so
    // advancing m_clock moves them all. VANTOR_ENGINE_PORT must hold the wanted port during this
    // call: enableWatchTimesOut changes it around makeModel and puts it back straight after. The
    // result has no cloud client; a test that needs the cloud sets one itself.
    std::unique_ptr<IntegrationsViewModel> makeModel()
    {
        return std::make_unique<IntegrationsViewModel>(
                std::make_shared<DaemonClient>(), m_opener,
                std::make_shared<ContinuousIntegrationSleeper>(*m_clock), 200, 3000ms);
    }

    // Adds an install or mapping, with the members its record requires
    // filled in when the test leaves them out.
    QJsonObject addItem(const char *list, QJsonObject item)
    {
        // Lists not named here, such as wechat_installs, have nothing filled in, because
        // QHash::value answers an empty list for an unknown name. Their items go to the stub as
        // the test wrote them.
        static const QHash<QString, QStringList> required {
                {u"slack_installs"_qs, {u"team_id"_qs, u"team_name"_qs}},
                {u"feishu_installs"_qs, {u"app_id"_qs, u"app_name"_qs, u"tenant_key"_qs}},
                {u"feishu_app_installs"_qs,
                 {u"channel_type"_qs, u"app_id"_qs, u"agent_name"_qs, u"display_name"_qs}},
                {u"wecom_installs"_qs, {u"bot_id"_qs, u"agent_name"_qs, u"display_name"_qs}},
                {u"teams_installs"_qs, {u"app_id"_qs, u"app_tenant_id"_qs, u"display_name"_qs}},
                {u"mappings"_qs, {u"type"_qs, u"name"_qs}}};
        // Members given by the test stay as they are and the others become empty strings. A Slack
        // install given as {"team_name": "Kept"} goes out with "team_id": "" added.
        for (const QString &key : required.value(QString::fromLatin1(list)))
            if (!item.contains(key))
                item.insert(key, QString());
        const QByteArray answer = m_cloud.controlCall(
                "POST", u"/control/channels/items"_qs,
                QJsonDocument(QJsonObject {{u"email"_qs, kEmail},
                                           {u"list"_qs, QString::fromLatin1(list)},
                                           {u"item"_qs, item}})
                        .toJson());
        // The stub's answer holds the id under which it stored the item. Callers take it from here
        // with idOf, or as raw text when they need it as a key.
        return QJsonDocument::fromJson(answer).object();
    }
    // Replaces the whole value under a key, unlike addItem, which adds one entry to a list. The
    // value's shape has to fit the key: an array for an install list, an object keyed by install
    // id for channels and chats, an object or null for the LINE link.
    void setState(const char *key, const QJsonValue &value)
    {
        m_cloud.controlCall("POST", u"/control/channels/set"_qs,
                            QJsonDocument(QJsonObject {{u"email"_qs, kEmail},
                                                       {u"key"_qs, QString::fromLatin1(key)},
                                                       {u"value"_qs, value}})
                                    .toJson());
    }
    void clearChannels()
    {
        for (const char *list :
             {"slack_installs", "mappings", "feishu_installs", "feishu_app_installs",
              "wecom_installs", "wechat_installs", "teams_installs"})
            setState(list, QJsonArray());
        // Channels and chats are held as objects keyed by install id, so their empty form is an
        // empty object rather than the empty array used for the lists above.
        setState("slack_channels", QJsonObject());
        setState("feishu_chats", QJsonObject());
        setState("line_link", QJsonValue::Null);
    }
    // Filters by method because one path serves several: on /api/v1/channels a GET reads the
    // mappings and a POST creates one. Tests take a count before an operation and compare with
    // that plus the expected number, so earlier requests do no harm.
    int count(const QString &method, const QString &path)
    {
        int n = 0;
        for (const QJsonValue &request : m_cloud.requests(path))
            if (request.toObject().value(u"method").toString() == method)
                ++n;
        return n;
    }
    // The stub records a body as text, so it has to be parsed again. Text that is no JSON object,
    // an empty body included, gives an empty object, and comparisons of its members then fail.
    QJsonObject bodyOf(const QJsonObject &request)
    {
        return QJsonDocument::fromJson(request.value(u"body").toString().toUtf8()).object();
    }
    // Scripts the status words the engine answers for one MCP server. Three words serve three
    // polls in enableWatchConnects, while the single "enabled" in enableWatchTimesOut lasts for
    // all its polls. Tests that script a server send an empty list for it when they end.
    void scriptWords(const QString &server, const QStringList &words)
    {
        m_engine.controlCall(
                "POST", u"/control/config/mcp-status"_qs,
                QJsonDocument(QJsonObject {{u"server"_qs, server},
                                           {u"words"_qs, QJsonArray::fromStringList(words)}})
                        .toJson());
    }
    // Moves the manual clock one pause further once a sleep is pending.
    void tick(qint64 ms)
    {
        // A sleep that begins after the clock has moved counts from the new time and is not woken
        // by that move. Waiting for a pending sleep first makes the advance reach the pause it is
        // meant for.
        QTRY_VERIFY_WITH_TIMEOUT(m_clock->pendingCalls() > 0, 20000);
        m_clock->advance(ms);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Both stubs have to be running before the variables are set, since the port and the
        // certificate file are asked of the started process. The models and clients are made later
        // and so meet the finished environment.
        QVERIFY(m_engine.start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_engine.port()));
        QVERIFY(m_cloud.start());
        qputenv("VANTOR_CLOUD_TEST_CA", m_cloud.caFile().toUtf8());
        m_key = m_cloud.addAccount(kEmail, u"pw"_qs);
        QVERIFY(!m_key.isEmpty());
        m_engine.controlCall("POST", u"/control/agents"_qs,
                             R"({"name":"writer","display_name":"Writer"})");
    }

    void init()
    {
        m_engine.reset();
        m_cloud.reset();
        clearChannels();
        // The clock and the opener come before the model because makeModel dereferences the one
        // and hands over the other. The stubs are emptied before that, so the new model cannot
        // read what an earlier test left behind.
        m_clock = std::make_unique<platform::ManualClock>();
        m_opener = std::make_shared<NullOpener>();
        m_model = makeModel();
    }

    // Qt Test runs this after each test and each data row, failed ones too, so the model is gone
    // before init() replaces the clock its sleeps depend on.
    void cleanup() { m_model.reset(); }

    // ---- Providers, status lines, setup guides.

    void providerCatalogue()
    {
        const QList<ConnectorProvider> all = allConnectorProviders();
        QCOMPARE(all.size(), 7);
        QStringList raws;
        for (ConnectorProvider provider : all) {
            raws.append(rawValue(provider));
            // The raw name has to lead back to the same provider, since selectConnector and the
            // list model's raw role work with these names.
            QCOMPARE(connectorProviderFromRaw(rawValue(provider)), provider);
        }
        // The order is fixed along with the names: pageStateDefaultsAndSelection expects Slack in
        // row 0 and LINE in row 1 of the connector list.
        QCOMPARE(raws,
                 (QStringList {u"slack"_qs, u"line"_qs, u"lark"_qs, u"feishu"_qs, u"wecom"_qs,
                               u"wechat"_qs, u"teams"_qs}));
        // Names match exactly. A capital, a trailing space, an empty text or a near name gives no
        // provider rather than a nearest guess.
        for (const char *bad : {"Slack", "", "msteams", "line "})
            QCOMPARE(connectorProviderFromRaw(QString::fromLatin1(bad)), std::nullopt);
        QCOMPARE(connectorDisplayName(ConnectorProvider::teams), u"Microsoft Teams"_qs);
        QCOMPARE(connectorTagline(ConnectorProvider::wechat),
                 u"Scan to link your personal WeChat"_qs);
        QCOMPARE(connectorIconAsset(ConnectorProvider::line), u"LINEIcon"_qs);
        // Lark and Feishu share one tint; Slack's opacities are its own.
        QCOMPARE(connectorPanelTint(ConnectorProvider::lark),
                 connectorPanelTint(ConnectorProvider::feishu));
        // QColor keeps alpha as an integer, so alphaF() returns a value close to the one set.
        // Hence the tolerance instead of an exact comparison.
        QVERIFY(qAbs(connectorPanelTint(ConnectorProvider::slack)[2].alphaF() - 0.56) < 0.01);
    }

    void statusLines()
    {
        IntegrationsViewModel &m = model();
        // Holds the model by reference and works out the status anew at each call, so every
        // comparison below sees the setters that ran just before it.
        const auto status = [&m](ConnectorProvider provider) {
            return connectorStatus(provider, m);
        };
        // A fresh model.
        for (ConnectorProvider provider : allConnectorProviders()) {
            // LINE alone starts as pending, because its link is unknown until a check has ended.
            // The other providers read their empty lists as not connected.
            const ConnectorStatus fresh = status(provider);
            if (provider == ConnectorProvider::line) {
                QCOMPARE(fresh,
                         (ConnectorStatus {u"Checking status…"_qs, u"Idle"_qs,
                                           ConnectorStatusTone::pending}));
            } else {
                QCOMPARE(fresh,
                         (ConnectorStatus {u"Not connected"_qs, u"Idle"_qs,
                                           ConnectorStatusTone::inactive}));
            }
        }
        // LINE with no cloud to ask: the check ends at once, and the row
        // says not connected instead of checking for ever.
        {
            std::unique_ptr<IntegrationsViewModel> offline = makeModel();
            wait(offline->refreshLineLink(false));
            QCOMPARE(connectorStatus(ConnectorProvider::line, *offline),
                     (ConnectorStatus {u"Not connected"_qs, u"Idle"_qs,
                                       ConnectorStatusTone::inactive}));
        }
        // Slack: the wait wins over loaded workspaces; counts.
        SlackWorkspace workspace;
        workspace.id = QUuid::createUuid();
        m.setWorkspaces({workspace});
        QCOMPARE(status(ConnectorProvider::slack),
                 (ConnectorStatus {u"1 workspace"_qs, u"Connected"_qs,
                                   ConnectorStatusTone::success}));
        m.setIsConnecting(true);
        QCOMPARE(status(ConnectorProvider::slack),
                 (ConnectorStatus {u"Waiting for OAuth…"_qs, u"Connecting"_qs,
                                   ConnectorStatusTone::pending}));
        m.setIsConnecting(false);
        SlackWorkspace second = workspace;
        second.id = QUuid::createUuid();
        m.setWorkspaces({workspace, second});
        // Loading over known workspaces keeps the count in the summary and changes the word and
        // the tone. With the list empty, a few lines on, the summary itself turns to "Loading…".
        m.setIsLoading(true);
        QCOMPARE(status(ConnectorProvider::slack),
                 (ConnectorStatus {u"2 workspaces"_qs, u"Loading"_qs,
                                   ConnectorStatusTone::pending}));
        m.setWorkspaces({});
        QCOMPARE(status(ConnectorProvider::slack).summary, u"Loading…"_qs);
        m.setIsLoading(false);

        // LINE.
        m.setLineLink(LineLinkStatus {true, {}, {}, {}, {}});
        QCOMPARE(status(ConnectorProvider::line).tone, ConnectorStatusTone::success);
        // A default link status is a known answer, "not linked", and so differs from having no
        // status at all, which shows as "Checking status…" on a fresh model.
        m.setLineLink(LineLinkStatus {});
        QCOMPARE(
                status(ConnectorProvider::line),
                (ConnectorStatus {u"Not connected"_qs, u"Idle"_qs, ConnectorStatusTone::inactive}));
        // The unavailable flag wins over the link status, which is still set to "not linked" here.
        m.setLineUnavailable(true);
        QCOMPARE(status(ConnectorProvider::line),
                 (ConnectorStatus {u"Unavailable"_qs, u"Unavailable"_qs,
                                   ConnectorStatusTone::failed}));

        // Lark and Feishu: self-built bots by channel type, OAuth installs by
        // service; a bot of another type counts for neither.
        FeishuAppInstall larkBot;
        larkBot.channelType = u"lark"_qs;
        FeishuAppInstall otherBot;
        otherBot.channelType = u"wecom"_qs;
        FeishuInstall international;
        international.locale = u"en_us"_qs;
        FeishuInstall domestic;
        m.setFeishuAppInstalls({larkBot, otherBot});
        m.setFeishuInstalls({international, domestic, domestic});
        // Lark gets 1 from the bot of type "lark" and 1 from the install with locale "en_us",
        // which makes 2. Feishu has no bot of its own type and 2 from the installs without a
        // locale, also 2. The "wecom" bot adds to neither sum.
        QCOMPARE(larkFeishuConnectionCount(m, u"lark"_qs), 2);
        QCOMPARE(larkFeishuConnectionCount(m, u"feishu"_qs), 2);
        QCOMPARE(status(ConnectorProvider::feishu),
                 (ConnectorStatus {u"2 connections"_qs, u"Connected"_qs,
                                   ConnectorStatusTone::success}));
        // This flag belongs to the self-built bots, yet it turns the Lark row to loading while
        // connections are known. Once both lists are empty the summary becomes "Loading…" too.
        m.setIsLoadingFeishuApp(true);
        QCOMPARE(status(ConnectorProvider::lark).word, u"Loading"_qs);
        m.setFeishuAppInstalls({});
        m.setFeishuInstalls({});
        QCOMPARE(status(ConnectorProvider::lark).summary, u"Loading…"_qs);
        m.setIsLoadingFeishuApp(false);

        // WeCom loading over installs keeps its count, turns pending.
        WeComInstall bot;
        m.setWeComInstalls({bot});
        m.setIsLoadingWeCom(true);
        QCOMPARE(status(ConnectorProvider::wecom),
                 (ConnectorStatus {u"1 bot"_qs, u"Loading"_qs, ConnectorStatusTone::pending}));
        m.setIsLoadingWeCom(false);
        WeChatInstall account;
        m.setWeChatInstalls({account, account, account});
        QCOMPARE(status(ConnectorProvider::wechat).summary, u"3 accounts"_qs);

        // Teams counts linked conversations, not bots.
        TeamsInstall teamsBot;
        m.setTeamsInstalls({teamsBot, teamsBot});
        QCOMPARE(
                status(ConnectorProvider::teams),
                (ConnectorStatus {u"Not connected"_qs, u"Idle"_qs, ConnectorStatusTone::inactive}));
        // Teams keeps "Not connected" as its summary while loading with nothing linked, where
        // Slack and Lark show "Loading…". The word and the tone are what tell of the loading.
        m.setIsLoadingTeams(true);
        QCOMPARE(status(ConnectorProvider::teams),
                 (ConnectorStatus {u"Not connected"_qs, u"Loading"_qs,
                                   ConnectorStatusTone::pending}));
        m.setIsLoadingTeams(false);
        ChannelMapping conversation;
        conversation.type = u"teams"_qs;
        conversation.enabled = true;
        // The two bots from above are still set, and the summary says "1 conversation": the count
        // comes from the mapping of type "teams".
        m.setChannelMappings({conversation});
        QCOMPARE(status(ConnectorProvider::teams),
                 (ConnectorStatus {u"1 conversation"_qs, u"Connected"_qs,
                                   ConnectorStatusTone::success}));
    }

    void setupGuides_data()
    {
        // The first language decides alone, by the part before its first hyphen and without regard
        // to case. "zh-Hant-TW" gives "zh" and "JA" gives "ja". With "pt-BR" before "ja" the guide
        // is the English one, so the second language is not tried. An empty list gives English as
        // well.
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("path");
        QTest::newRow("ja-JP") << QStringList {u"ja-JP"_qs} << u"wecom"_qs << u"/ja/help/wecom/"_qs;
        QTest::newRow("JA") << QStringList {u"JA"_qs, u"zh"_qs} << u"wecom"_qs
                            << u"/ja/help/wecom/"_qs;
        QTest::newRow("zh-Hant-TW")
                << QStringList {u"zh-Hant-TW"_qs} << u"lark"_qs << u"/zh/help/lark/"_qs;
        QTest::newRow("pt-BR") << QStringList {u"pt-BR"_qs, u"ja"_qs} << u"teams"_qs
                               << u"/en/help/teams/"_qs;
        QTest::newRow("none") << QStringList {} << u"calendar"_qs << u"/en/help/calendar/"_qs;
    }
    void setupGuides()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, slug);
        QFETCH(QString, path);
        const QUrl base(u"https://docs.example.test/"_qs);
        // The base ends in a slash and each expected path begins with one, so the base is written
        // without it on the expected side. The result must hold a single slash at the join.
        QCOMPARE(setupGuideURL(slug, languages, base),
                 QUrl(u"https://docs.example.test"_qs + path));
        // A base without its closing slash still joins with one.
        QCOMPARE(setupGuideURL(slug, languages, QUrl(u"https://docs.example.test/site"_qs)),
                 QUrl(u"https://docs.example.test/site"_qs + path));
        QVERIFY(connectorDocsBaseURL().path().endsWith(u'/'));
        // Called with its default languages and base, so validity is checked and no fixed address.
        QVERIFY(setupGuideURL(slug).isValid());
    }

    // ---- Slack channels, Feishu/Lark chats, their mappings.

    void slackChannelsAndMappings()
    {
        model().setMorvaneClient(client());
        const QJsonObject installed = addItem(
                "slack_installs", {{u"team_id"_qs, u"T1"_qs}, {u"team_name"_qs, u"Acme"_qs}});
        const QUuid workspace = idOf(installed);
        // The key is the id text just as the stub returned it, not one written again from the
        // QUuid, so the stub finds the channels whatever spelling it uses for ids.
        setState("slack_channels",
                 QJsonObject {{installed.value(u"id").toString(),
                               QJsonArray {QJsonObject {{u"id"_qs, u"C1"_qs},
                                                        {u"name"_qs, u"general"_qs},
                                                        {u"is_member"_qs, true}},
                                           QJsonObject {{u"id"_qs, u"C2"_qs},
                                                        {u"name"_qs, u"random"_qs},
                                                        {u"is_member"_qs, false}}}}});
        // Fills the model's workspaces first. The last part of this test needs the workspace in
        // that list to show that a 410 takes it out.
        QVERIFY(wait(model().refreshSlack()));
        QCOMPARE(model().workspaces().size(), 1);
        wait(model().loadSlackChannels(workspace, false));
        QCOMPARE(model().channelsByWorkspace().value(workspace).size(), 2);
        QVERIFY(!model().channelsByWorkspace().value(workspace).at(1).isMember);
        // No value means that no mapping names the channel. An empty name, seen after the first
        // save, means a mapping exists without a particular agent. The two must not be merged.
        QCOMPARE(model().agentNameForSlackChannel(u"C1"_qs), std::nullopt);

        // The first save creates; its body is exactly this.
        wait(model().saveSlackChannelMapping(workspace, u"C1"_qs, u"general"_qs, QString()));
        const QJsonObject created = m_cloud.lastRequest(u"/api/v1/channels"_qs);
        QCOMPARE(created.value(u"method").toString(), u"POST"_qs);
        QCOMPARE(bodyOf(created),
                 (QJsonObject {{u"type"_qs, u"slack"_qs},
                               {u"name"_qs, u"#general"_qs},
                               {u"config"_qs,
                                QJsonObject {{u"agent_name"_qs, u""_qs},
                                             {u"slack_channel"_qs, u"C1"_qs}}},
                               {u"credentials"_qs,
                                QJsonObject {{u"install_id"_qs, json::uuidString(workspace)}}},
                               {u"enabled"_qs, true}}));
        // The expected body above was built with the same helper and would match in either case,
        // so the capitals are checked here on their own.
        QVERIFY(json::uuidString(workspace) == json::uuidString(workspace).toUpper());
        QCOMPARE(model().channelMappings().size(), 1);
        QCOMPARE(model().agentNameForSlackChannel(u"C1"_qs), u""_qs);

        // The second updates the same mapping: its name and type, no
        // credentials.
        const QUuid mappingID = model().channelMappings().constFirst().id;
        // The call passes "renamed", yet the body keeps "#general": an update carries the stored
        // mapping's name, and the new agent is what changes.
        wait(model().saveSlackChannelMapping(workspace, u"C1"_qs, u"renamed"_qs, u"writer"_qs));
        const QJsonObject updated =
                m_cloud.lastRequest(pathWithID(u"/api/v1/channels"_qs, mappingID));
        QCOMPARE(updated.value(u"method").toString(), u"PUT"_qs);
        const QJsonObject update = bodyOf(updated);
        QVERIFY(!update.contains(u"credentials"));
        QCOMPARE(update.value(u"name").toString(), u"#general"_qs);
        QCOMPARE(update.value(u"enabled").toBool(), true);
        QCOMPARE(model().channelMappings().size(), 1);
        QCOMPARE(model().agentNameForSlackChannel(u"C1"_qs), u"writer"_qs);

        // Look-ups: the first mapping naming the channel, of any type.
        ChannelMapping other;
        other.type = u"teams"_qs;
        // The first two members are the agent name and the Slack channel. The mapping is of type
        // "teams" on purpose, since the look-up goes by channel and not by type.
        other.config = ChannelConfig {u"plain"_qs, u"C9"_qs, {}, {}, {}, {}, {}, {}, {}};
        ChannelMapping later = other;
        later.config->agentName = u"later"_qs;
        // Both mappings name C9, so the answer "plain" shows that list order decides. Channel ids
        // compare with case: "c9" finds nothing.
        model().setChannelMappings({other, later});
        QCOMPARE(model().agentNameForSlackChannel(u"C9"_qs), u"plain"_qs);
        QCOMPARE(model().agentNameForSlackChannel(u"c9"_qs), std::nullopt);

        // A failed save reports and leaves the list.
        m_cloud.failNext(u"POST"_qs, u"/api/v1/channels"_qs, 500, R"({"message":"down"})");
        wait(model().saveSlackChannelMapping(workspace, u"C2"_qs, u"random"_qs, QString()));
        QVERIFY(model().error().has_value());
        // The two are the mappings set by hand above; the failed save neither added one nor
        // emptied the list.
        QCOMPARE(model().channelMappings().size(), 2);

        // A 410 on the channel list drops the workspace silently.
        model().setError(std::nullopt);
        m_cloud.failNext(u"GET"_qs,
                         pathWithID(u"/api/v1/channels/slack/installs"_qs, workspace)
                                 + u"/channels"_qs,
                         410, "{}");
        wait(model().loadSlackChannels(workspace, false));
        QVERIFY(model().workspaces().isEmpty());
        QVERIFY(!model().channelsByWorkspace().contains(workspace));
        QCOMPARE(model().error(), std::nullopt);
    }

    void refreshSlackReloadsCachedLists()
    {
        model().setMorvaneClient(client());
        const QJsonObject kept = addItem("slack_installs", {{u"team_name"_qs, u"Kept"_qs}});
        const QUuid gone = QUuid::createUuid();
        QHash<QUuid, QList<SlackChannelInfo>> cached;
        // An entry marks a workspace whose channels were loaded before, even when its list is
        // empty, and such workspaces are the ones to be reloaded. The second entry belongs to an
        // install the cloud does not list, so the refresh has to drop it.
        cached.insert(idOf(kept), {});
        cached.insert(gone, {SlackChannelInfo {u"C0"_qs, u"old"_qs, true}});
        model().setChannelsByWorkspace(cached);
        setState("slack_channels",
                 QJsonObject {{kept.value(u"id").toString(),
                               QJsonArray {QJsonObject {{u"id"_qs, u"C1"_qs},
                                                        {u"name"_qs, u"general"_qs},
                                                        {u"is_member"_qs, true}}}}});
        QVERIFY(wait(model().refreshSlack()));
        QVERIFY(!model().isLoading());
        QVERIFY(!model().channelsByWorkspace().contains(gone));
        QCOMPARE(model().channelsByWorkspace().value(idOf(kept)).size(), 1);
        // The reload carries refresh=true in its query.
        const QJsonObject listed = m_cloud.lastRequest(
                pathWithID(u"/api/v1/channels/slack/installs"_qs, idOf(kept)) + u"/channels"_qs);
        QCOMPARE(QUrlQuery(listed.value(u"query").toString()).queryItemValue(u"refresh"_qs),
                 u"true"_qs);

        // The install list failing: false, lists still refreshed, no error.
        m_cloud.failNext(u"GET"_qs, u"/api/v1/channels/slack/installs"_qs, 500, "{}");
        // Taken after the first refresh. The failed one must add exactly one channel request,
        // which shows that the cached lists are reloaded although the install list could not be
        // read.
        const int before = count(u"GET"_qs,
                                 pathWithID(u"/api/v1/channels/slack/installs"_qs, idOf(kept))
                                         + u"/channels"_qs);
        QVERIFY(!wait(model().refreshSlack()));
        // A failed read of the installs keeps the workspaces already known. Emptying them would
        // show the user as disconnected after a passing fault.
        QCOMPARE(model().workspaces().size(), 1);
        QCOMPARE(count(u"GET"_qs,
                       pathWithID(u"/api/v1/channels/slack/installs"_qs, idOf(kept))
                               + u"/channels"_qs),
                 before + 1);
        QCOMPARE(model().error(), std::nullopt);

        // No cloud client: false at once.
        auto bare = makeModel();
        QVERIFY(!wait(bare->refreshSlack()));
    }

    void feishuChatMappings()
    {
        model().setMorvaneClient(client());
        // A made-up id is enough here: the save sends it along for the new mapping and does not
        // need the install in the model's list.
        const QUuid install = QUuid::createUuid();
        // The mode answered for a chat that has no mapping yet.
        QCOMPARE(model().replyModeForFeishuChat(u"oc_1"_qs), u"mention_only"_qs);
        // Without a bot id, "mention_only" goes out as "all".
        wait(model().saveFeishuChatMapping(install, u"oc_1"_qs, u"Team chat"_qs, u"writer"_qs,
                                           u"mention_only"_qs));
        QJsonObject sent = bodyOf(m_cloud.lastRequest(u"/api/v1/channels"_qs));
        QCOMPARE(sent.value(u"type").toString(), u"feishu"_qs);
        QCOMPARE(sent.value(u"name").toString(), u"Team chat"_qs);
        // The whole config is compared, so a "bot_open_id" sent without a known bot would fail
        // here too.
        QCOMPARE(sent.value(u"config").toObject(),
                 (QJsonObject {{u"agent_name"_qs, u"writer"_qs},
                               {u"feishu_chat_id"_qs, u"oc_1"_qs},
                               {u"trigger_mode"_qs, u"all"_qs}}));
        QCOMPARE(model().replyModeForFeishuChat(u"oc_1"_qs), u"all"_qs);
        QCOMPARE(model().agentNameForFeishuChat(u"oc_1"_qs), u"writer"_qs);

        // A stored bot id is kept and the mode passes as given.
        QList<ChannelMapping> mappings = model().channelMappings();
        // Puts the bot id into the model's own copy of the mapping, as if the cloud had filled it
        // in. With it known, the same "mention_only" that went out as "all" before now passes
        // unchanged.
        mappings[0].config->botOpenId = u"ou_bot"_qs;
        model().setChannelMappings(mappings);
        wait(model().saveFeishuChatMapping(install, u"oc_1"_qs, u"Team chat"_qs, u"writer"_qs,
                                           u"mention_only"_qs));
        // The chat is mapped now, so the save goes to the mapping's own path, not to the
        // collection path used for the first one.
        sent = bodyOf(m_cloud.lastRequest(pathWithID(u"/api/v1/channels"_qs, mappings[0].id)));
        QCOMPARE(sent.value(u"config").toObject().value(u"trigger_mode").toString(),
                 u"mention_only"_qs);
        QCOMPARE(sent.value(u"config").toObject().value(u"bot_open_id").toString(), u"ou_bot"_qs);
        QVERIFY(!sent.contains(u"credentials"));

        // Chats load; a 404 drops the install silently.
        const QJsonObject oauth = addItem("feishu_installs",
                                          {{u"app_id"_qs, u"cli"_qs},
                                           {u"app_name"_qs, u"Acme"_qs},
                                           {u"tenant_key"_qs, u"t"_qs}});
        setState("feishu_chats",
                 QJsonObject {{oauth.value(u"id").toString(),
                               QJsonArray {QJsonObject {{u"chat_id"_qs, u"oc_9"_qs},
                                                        {u"name"_qs, u"Room"_qs},
                                                        {u"chat_type"_qs, u"group"_qs}}}}});
        FeishuInstall listed;
        listed.id = idOf(oauth);
        // The list is set by hand with nothing but the id, which is what the removal at a 404 has
        // to match.
        model().setFeishuInstalls({listed});
        wait(model().loadFeishuChats(idOf(oauth)));
        QCOMPARE(model().feishuChatsByInstall().value(idOf(oauth)).size(), 1);
        m_cloud.failNext(u"GET"_qs,
                         pathWithID(u"/api/v1/channels/feishu/installs"_qs, idOf(oauth))
                                 + u"/chats"_qs,
                         404, "{}");
        wait(model().loadFeishuChats(idOf(oauth)));
        QVERIFY(model().feishuInstalls().isEmpty());
        QVERIFY(!model().feishuChatsByInstall().contains(idOf(oauth)));
        QCOMPARE(model().error(), std::nullopt);
    }

    // A list of the mappings read before a save and answered after it (a
    // slow answer) does not take the saved mapping off the page: the list is
    // asked for again. Likewise after a removal.
    void aListReadBeforeAChangeKeepsIt()
    {
        model().setMorvaneClient(client());
        wait(model().refreshChannelMappings());
        QVERIFY(model().channelMappings().isEmpty());
        // The number of list reads so far. The final check allows two more: the slow one and the
        // one asked again after it.
        const int lists = count(u"GET"_qs, u"/api/v1/channels"_qs);
        // The list as it was, answered late.
        m_cloud.script(u"GET"_qs, u"/api/v1/channels"_qs, 200, "[]", 3000);
        // A QCoro task starts running when it is called, not when it is awaited. The list is
        // therefore asked for before the save below begins, which is the overlap this test needs.
        QCoro::Task<bool> refresh = model().refreshChannelMappings();
        wait(model().saveFeishuChatMapping(QUuid::createUuid(), u"oc_1"_qs, u"Team chat"_qs,
                                           u"writer"_qs, u"all"_qs));
        // The save has finished while the slow list is still outstanding, and its mapping already
        // shows. The same check after the refresh proves that the old empty answer did not replace
        // it.
        QCOMPARE(model().agentNameForFeishuChat(u"oc_1"_qs), u"writer"_qs);
        QVERIFY(wait(std::move(refresh)));
        QCOMPARE(model().agentNameForFeishuChat(u"oc_1"_qs), u"writer"_qs);
        QCOMPARE(count(u"GET"_qs, u"/api/v1/channels"_qs), lists + 2);

        const QJsonObject teams =
                addItem("mappings", {{u"type"_qs, u"teams"_qs}, {u"name"_qs, u"Chat"_qs}});
        wait(model().refreshChannelMappings());
        QCOMPARE(model().channelMappings().size(), 2);
        // Writes out the mappings as they stand before the removal, the Teams conversation among
        // them. Served late, this list would bring the removed conversation back if the model took
        // it as it came.
        QJsonArray held;
        for (const ChannelMapping &mapping : model().channelMappings())
            held.append(mapping.toJson());
        m_cloud.script(u"GET"_qs, u"/api/v1/channels"_qs, 200, QJsonDocument(held).toJson(), 3000);
        refresh = model().refreshChannelMappings();
        wait(model().disconnectTeamsConversation(idOf(teams)));
        // One mapping is left before the slow answer arrives. The count repeated after the refresh
        // must be the same, for the late list still holds two.
        QCOMPARE(model().channelMappings().size(), 1);
        QVERIFY(wait(std::move(refresh)));
        QCOMPARE(model().channelMappings().size(), 1);
        QCOMPARE(model().agentNameForFeishuChat(u"oc_1"_qs), u"writer"_qs);
    }

    // ---- Removals.

    void removalsSucceed()
    {
        model().setMorvaneClient(client());
        // WeCom: removed, refreshed, noticed.
        const QJsonObject wecom = addItem("wecom_installs", {{u"bot_id"_qs, u"b1"_qs}});
        wait(model().refreshWeComBots(false, false));
        QCOMPARE(model().weComInstalls().size(), 1);
        // Counted before the removal so that the check below can ask for exactly one follow-up
        // read of the list.
        const int wecomLists = count(u"GET"_qs, u"/api/v1/channels/wecom/installs"_qs);
        wait(model().deleteWeComBot(idOf(wecom)));
        // The list is empty both because the bot was taken out and because the stub no longer
        // lists it. The request count below tells that the refresh did run.
        QVERIFY(model().weComInstalls().isEmpty());
        QCOMPARE(count(u"GET"_qs, u"/api/v1/channels/wecom/installs"_qs), wecomLists + 1);
        QCOMPARE(model().saveMessage(), u"WeCom bot deleted"_qs);

        // WeChat.
        const QJsonObject wechat = addItem("wechat_installs", {{u"ilink_bot_id"_qs, u"w"_qs}});
        wait(model().refreshWeChatAccounts(false, false));
        wait(model().disconnectWeChatAccount(idOf(wechat)));
        QVERIFY(model().weChatInstalls().isEmpty());
        QCOMPARE(model().saveMessage(), u"WeChat account disconnected"_qs);

        // Self-built Feishu/Lark bot: no follow-up.
        const QJsonObject app =
                addItem("feishu_app_installs",
                        {{u"channel_type"_qs, u"lark"_qs}, {u"app_id"_qs, u"cli_1"_qs}});
        wait(model().refreshFeishuBots(false, false));
        wait(model().deleteFeishuAppInstall(idOf(app)));
        QVERIFY(model().feishuAppInstalls().isEmpty());
        QCOMPARE(model().saveMessage(), u"Bot deleted"_qs);

        // Teams bot: the refresh takes it off, then the mappings reload.
        const QJsonObject teams = addItem("teams_installs", {{u"app_id"_qs, u"a"_qs}});
        wait(model().refreshTeamsBots(false, false));
        // The mapping list is counted, not the bot list, since a bot's removal can also take away
        // the conversations that hung on it.
        const int mappingLists = count(u"GET"_qs, u"/api/v1/channels"_qs);
        wait(model().deleteTeamsBot(idOf(teams)));
        QVERIFY(model().teamsInstalls().isEmpty());
        QCOMPARE(count(u"GET"_qs, u"/api/v1/channels"_qs), mappingLists + 1);
        QCOMPARE(model().saveMessage(), u"Teams bot deleted"_qs);

        // A Teams conversation.
        const QJsonObject mapping =
                addItem("mappings", {{u"type"_qs, u"teams"_qs}, {u"name"_qs, u"Chat"_qs}});
        wait(model().refreshChannelMappings());
        wait(model().disconnectTeamsConversation(idOf(mapping)));
        QVERIFY(model().channelMappings().isEmpty());
        QCOMPARE(model().saveMessage(), u"Teams conversation disconnected"_qs);

        // LINE: re-read, noticed.
        setState("line_link", QJsonObject {{u"linked"_qs, true}});
        wait(model().refreshLineLink(false));
        QVERIFY(model().lineLink()->linked);
        wait(model().disconnectLine());
        QVERIFY(!model().lineLink()->linked);
        QCOMPARE(model().saveMessage(), u"LINE disconnected"_qs);

        // Slack and Feishu/Lark authorizations: no notice, lists and caches
        // dropped, mappings reloaded.
        model().setSaveMessage(std::nullopt);
        const QJsonObject slack = addItem("slack_installs", {{u"team_name"_qs, u"Acme"_qs}});
        const QJsonObject feishu = addItem("feishu_installs", {{u"app_id"_qs, u"c"_qs}});
        // Reads the workspaces and the Feishu installs into the model, so the removals below have
        // rows to take out.
        wait(model().load());
        QHash<QUuid, QList<SlackChannelInfo>> channels;
        // An entry with an empty list is enough to see whether the cache is dropped, because the
        // check asks for an empty hash and not for missing channels.
        channels.insert(idOf(slack), {});
        model().setChannelsByWorkspace(channels);
        QHash<QUuid, QList<FeishuChat>> chats;
        chats.insert(idOf(feishu), {});
        model().setFeishuChatsByInstall(chats);
        const int before = count(u"GET"_qs, u"/api/v1/channels"_qs);
        wait(model().disconnectSlackWorkspace(idOf(slack)));
        wait(model().disconnectFeishuInstall(idOf(feishu)));
        QVERIFY(model().workspaces().isEmpty());
        QVERIFY(model().channelsByWorkspace().isEmpty());
        QVERIFY(model().feishuInstalls().isEmpty());
        QVERIFY(model().feishuChatsByInstall().isEmpty());
        // One reload of the mappings for each of the two removals.
        QCOMPARE(count(u"GET"_qs, u"/api/v1/channels"_qs), before + 2);
        QCOMPARE(model().saveMessage(), std::nullopt);
        QCOMPARE(model().error(), std::nullopt);
    }

    void removalsAlreadyGone_data()
    {
        // "operation" picks the branch in the test, "removed" says whether the row must leave the
        // model's list, and "error" is the exact text expected. An empty error stands for none;
        // "<description>" stands for a text that need only contain the status number.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("error");
        // These four operations take both 404 and 410 as already gone and end without error or
        // notice.
        for (int status : {404, 410}) {
            const QByteArray s = QByteArray::number(status);
            QTest::addRow("wecom %d", status) << u"wecom"_qs << status << true << QString();
            QTest::addRow("wechat %d", status) << u"wechat"_qs << status << true << QString();
            QTest::addRow("teams %d", status) << u"teams"_qs << status << true << QString();
            QTest::addRow("conversation %d", status)
                    << u"conversation"_qs << status << true << QString();
        }
        // A self-built Feishu/Lark bot counts as gone at 404 only. A 410 is an ordinary failure
        // there, and the row stays.
        QTest::newRow("feishu app 404") << u"feishuApp"_qs << 404 << true << QString();
        QTest::newRow("feishu app 410")
                << u"feishuApp"_qs << 410 << false << u"Failed to delete bot"_qs;
        // For a Slack authorization it is the other way round: 410 means gone, while 404 is
        // reported as an error and keeps the workspace.
        QTest::newRow("slack 410") << u"slack"_qs << 410 << true << QString();
        QTest::newRow("slack 404") << u"slack"_qs << 404 << false << u"<description>"_qs;
        QTest::newRow("feishu 410") << u"feishu"_qs << 410 << true << QString();
        // This 401 is shown as an error text and, by the check at the end of the test, does not
        // sign out. The WeCom removal answers a rejected credential differently, as
        // removalFailureTexts shows.
        QTest::newRow("feishu 401") << u"feishu"_qs << 401 << false << u"<description>"_qs;
        QTest::newRow("wecom 400")
                << u"wecom"_qs << 400 << false << u"Failed to delete WeCom bot"_qs;
        // A server error adds "please try again" to the text, where the 400 above it does not. The
        // 429 below has a wording of its own.
        QTest::newRow("wechat 500") << u"wechat"_qs << 500 << false
                                    << u"Failed to disconnect WeChat account — please try again"_qs;
        QTest::newRow("teams 429")
                << u"teams"_qs << 429 << false << u"Too many requests, retry in a moment"_qs;
        QTest::newRow("conversation 503")
                << u"conversation"_qs << 503 << false
                << u"Failed to disconnect Teams conversation — please try again"_qs;
    }
    void removalsAlreadyGone()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(bool, removed);
        QFETCH(QString, error);
        model().setMorvaneClient(client());
        // The stub has no item with this id and needs none, since the scripted failure answers the
        // DELETE. The model's list is filled by hand with the same id.
        const QUuid id = QUuid::createUuid();
        QString route;
        // Set by the branch and called further down, so that the checks can be written once for
        // all the operations. Both capture the local id and the test object by reference, which is
        // sound as they do not leave this function.
        std::function<QCoro::Task<>()> run;
        std::function<int()> size;
        if (operation == u"wecom") {
            WeComInstall item;
            item.id = id;
            model().setWeComInstalls({item});
            route = u"/api/v1/channels/wecom/installs"_qs;
            run = [&] { return model().deleteWeComBot(id); };
            size = [&] { return int(model().weComInstalls().size()); };
        } else if (operation == u"wechat") {
            WeChatInstall item;
            item.id = id;
            model().setWeChatInstalls({item});
            route = u"/api/v1/channels/wechat/installs"_qs;
            run = [&] { return model().disconnectWeChatAccount(id); };
            size = [&] { return int(model().weChatInstalls().size()); };
        } else if (operation == u"teams") {
            TeamsInstall item;
            item.id = id;
            model().setTeamsInstalls({item});
            route = u"/api/v1/channels/teams/installs"_qs;
            run = [&] { return model().deleteTeamsBot(id); };
            size = [&] { return int(model().teamsInstalls().size()); };
        } else if (operation == u"conversation") {
            ChannelMapping item;
            item.id = id;
            model().setChannelMappings({item});
            route = u"/api/v1/channels"_qs;
            run = [&] { return model().disconnectTeamsConversation(id); };
            size = [&] { return int(model().channelMappings().size()); };
        } else if (operation == u"feishuApp") {
            FeishuAppInstall item;
            item.id = id;
            model().setFeishuAppInstalls({item});
            route = u"/api/v1/channels/feishu/app-installs"_qs;
            run = [&] { return model().deleteFeishuAppInstall(id); };
            size = [&] { return int(model().feishuAppInstalls().size()); };
        } else if (operation == u"slack") {
            SlackWorkspace item;
            item.id = id;
            model().setWorkspaces({item});
            route = u"/api/v1/channels/slack/installs"_qs;
            run = [&] { return model().disconnectSlackWorkspace(id); };
            size = [&] { return int(model().workspaces().size()); };
        } else {
            FeishuInstall item;
            item.id = id;
            model().setFeishuInstalls({item});
            route = u"/api/v1/channels/feishu/installs"_qs;
            run = [&] { return model().disconnectFeishuInstall(id); };
            size = [&] { return int(model().feishuInstalls().size()); };
        }
        QSignalSpy signOut(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdSessionExpired);
        m_cloud.failNext(u"DELETE"_qs, pathWithID(route, id), status,
                         R"({"error":"x","message":"scripted"})");
        // Empties the record after the failure is scripted, so what is counted at the end is what
        // the removal itself sent.
        m_cloud.clearRequests();
        wait(run());
        QCOMPARE(size(), removed ? 0 : 1);
        QCOMPARE(model().saveMessage(), std::nullopt);
        if (error == u"<description>")
            QVERIFY(model().error() && model().error()->contains(QString::number(status)));
        else if (error.isEmpty())
            QCOMPARE(model().error(), std::nullopt);
        else
            QCOMPARE(model().error(), error);
        // None of the rows may end the session, the 401 for Feishu included.
        QCOMPARE(signOut.size(), 0);
        // An already-gone WeCom, WeChat or Teams install is not refreshed.
        if (removed && operation != u"slack" && operation != u"feishu")
            QCOMPARE(m_cloud.requests().size(), 1);
    }

    void removalFailureTexts()
    {
        model().setMorvaneClient(client());
        const QString line = u"/api/v1/channels/line/link"_qs;
        // A 502 gives the text with "please try again" and a 400 the plain one, as for the other
        // providers.
        for (const auto &[status, text] : QList<std::pair<int, QString>> {
                     {502, u"Failed to disconnect LINE — please try again"_qs},
                     {400, u"Failed to disconnect LINE"_qs}}) {
            // Clears the text of the turn before, so each turn has to set its own.
            model().setError(std::nullopt);
            m_cloud.failNext(u"DELETE"_qs, line, status, "{}");
            wait(model().disconnectLine());
            QCOMPARE(model().error(), text);
            QCOMPARE(model().saveMessage(), std::nullopt);
        }
        // 404: re-read without a notice.
        model().setError(std::nullopt);
        // A link that is already gone is read once more, so the page shows what the cloud now
        // says. Compare the installs in removalsAlreadyGone, which are taken out without a further
        // request.
        const int reads = count(u"GET"_qs, line);
        m_cloud.failNext(u"DELETE"_qs, line, 404, "{}");
        wait(model().disconnectLine());
        QCOMPARE(count(u"GET"_qs, line), reads + 1);
        QCOMPARE(model().saveMessage(), std::nullopt);

        // A rejected credential signs out, with no text, lists kept.
        WeComInstall bot;
        bot.id = QUuid::createUuid();
        model().setWeComInstalls({bot});
        IntegrationTaskHandle poll;
        // The handle kept here and the one given to the model share their state, so isCancelled()
        // on the local one tells that the model stopped its poll at the sign-out.
        model().setWeComPollingTask(poll);
        QSignalSpy signOut(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdSessionExpired);
        m_cloud.failNext(u"DELETE"_qs, pathWithID(u"/api/v1/channels/wecom/installs"_qs, bot.id),
                         403, "{}");
        wait(model().deleteWeComBot(bot.id));
        QCOMPARE(signOut.size(), 1);
        QVERIFY(poll.isCancelled());
        QCOMPARE(model().weComInstalls().size(), 1);
        QCOMPARE(model().error(), std::nullopt);

        // A follow-up refresh failing: its error and the deletion's notice.
        const QJsonObject real = addItem("wecom_installs", {{u"bot_id"_qs, u"b2"_qs}});
        // The DELETE succeeds and the list read after it fails. The model holds both texts at
        // once: the refresh error must not hide that the bot was deleted.
        m_cloud.failNext(u"GET"_qs, u"/api/v1/channels/wecom/installs"_qs, 500, "{}");
        wait(model().deleteWeComBot(idOf(real)));
        QCOMPARE(model().error(), u"Failed to refresh WeCom bots — please try again"_qs);
        QCOMPARE(model().saveMessage(), u"WeCom bot deleted"_qs);

        // No cloud client: nothing at all.
        auto bare = makeModel();
        // A row is put in so that "nothing" can be seen: a model without a client must keep it
        // rather than treat the bot as removed.
        bare->setWeComInstalls({bot});
        m_cloud.clearRequests();
        wait(bare->deleteWeComBot(bot.id));
        wait(bare->disconnectLine());
        QCOMPARE(bare->weComInstalls().size(), 1);
        QVERIFY(m_cloud.requests().isEmpty());
        QCOMPARE(bare->error(), std::nullopt);
    }

    // ---- MCP rows and the enable watcher.

    void mcpSignaturesAndWatchList()
    {
        using VM = IntegrationsViewModel;
        MCPServerEntry a;
        a.command = u"npx"_qs;
        // The same two variables in another order must give the same signature, else a mere
        // reordering would count as a changed server and make a save wait for it.
        a.env = TextMap {{u"B"_qs, u"2"_qs}, {u"A"_qs, u"1"_qs}};
        MCPServerEntry reordered = a;
        reordered.env = TextMap {{u"A"_qs, u"1"_qs}, {u"B"_qs, u"2"_qs}};
        QCOMPARE(VM::mcpEntrySignature(a), VM::mcpEntrySignature(reordered));
        MCPServerEntry noKeep = a;
        // An absent keep-alive and false mean the same for the signature, as do an absent and an
        // empty command below.
        MCPServerEntry keepFalse = a;
        keepFalse.keepAlive = false;
        QCOMPARE(VM::mcpEntrySignature(noKeep), VM::mcpEntrySignature(keepFalse));
        MCPServerEntry noCommand;
        MCPServerEntry emptyCommand;
        emptyCommand.command = QString();
        QCOMPARE(VM::mcpEntrySignature(noCommand), VM::mcpEntrySignature(emptyCommand));
        // One argument with a space in it and two arguments would look alike if they were simply
        // joined by spaces. The signature has to keep the borders between them.
        MCPServerEntry oneArg;
        oneArg.args = QStringList {u"a b"_qs};
        MCPServerEntry twoArgs;
        twoArgs.args = QStringList {u"a"_qs, u"b"_qs};
        QVERIFY(VM::mcpEntrySignature(oneArg) != VM::mcpEntrySignature(twoArgs));
        // A missing server has a marker of its own, which even an entry with nothing set must not
        // produce. Otherwise adding an empty entry would pass for no change.
        QCOMPARE(VM::mcpEntrySignature(std::nullopt), u"<absent>"_qs);
        QVERIFY(VM::mcpEntrySignature(noCommand) != u"<absent>"_qs);

        // Changed names: removed servers are left out; no change, none.
        const QMap<QString, MCPServerEntry> before {{u"a"_qs, a}, {u"gone"_qs, a}};
        const QMap<QString, MCPServerEntry> after {{u"a"_qs, reordered}, {u"new"_qs, a}};
        // "a" differs in the order of its variables alone and is left out, "gone" no longer exists
        // afterwards, and "new" has no entry before. From an empty map, as in the last check, both
        // names count as changed.
        QCOMPARE(VM::changedMCPServerNames(before, after), QSet<QString> {u"new"_qs});
        QVERIFY(VM::changedMCPServerNames(after, after).isEmpty());
        QCOMPARE(VM::changedMCPServerNames({}, after), (QSet<QString> {u"a"_qs, u"new"_qs}));

        // Who a save waits for.
        const auto row = [](const QString &name) {
            MCPServerItem item;
            item.name = name;
            return item;
        };
        MCPServerItem disabled = row(u"off"_qs);
        disabled.disabled = true;
        MCPServerItem builtin = row(u"builtin"_qs);
        builtin.isBuiltin = true;
        // Each row but "z" and "a" has one reason to be passed over: "off" is disabled, "builtin"
        // is built in, one row has no name, "same" is not among the changed names and "up" is
        // already connected.
        const QList<MCPServerItem> rows {row(u"z"_qs),   disabled,        builtin,
                                         row(QString()), row(u"same"_qs), row(u"up"_qs),
                                         row(u"a"_qs)};
        const QSet<QString> changed {u"z"_qs,   u"off"_qs, u"builtin"_qs,
                                     QString(), u"up"_qs,  u"a"_qs};
        const QMap<QString, QString> status {{u"up"_qs, u"connected"_qs}, {u"a"_qs, u"enabled"_qs}};
        // "z" has no status word and "a" has "enabled"; both still wait, because "connected" alone
        // ends the wait. The answer keeps the order of the rows, so "z" stands before "a".
        QCOMPARE(VM::pendingApplyServerNames(rows, status, changed),
                 (QStringList {u"z"_qs, u"a"_qs}));
        QCOMPARE(VM::stillConnectingServers({u"up"_qs, u"a"_qs, u"z"_qs}, status),
                 (QSet<QString> {u"a"_qs, u"z"_qs}));

        // Writing rows back.
        MCPServerItem written = row(u"w"_qs);
        written.command = u"node"_qs;
        // The text is split at runs of spaces, with those at both ends ignored, and gives the
        // arguments "x" and "y".
        written.args = u"  x   y "_qs;
        // Two rows share the key "K" and the later one wins with "2". The row with an empty key is
        // dropped.
        written.env = {{QUuid::createUuid(), u"K"_qs, u"1"_qs},
                       {QUuid::createUuid(), u"K"_qs, u"2"_qs},
                       {QUuid::createUuid(), QString(), u"dropped"_qs}};
        // The row is not of type "http", so its address is not written although it is filled in.
        // The http row below in turn gets no command.
        written.url = u"http://ignored"_qs;
        MCPServerItem http = row(u"h"_qs);
        http.type = u"http"_qs;
        http.url = u"https://mcp.example.test"_qs;
        http.keepAlive = true;
        // The built-in row and the nameless one are left out of the result. The keys come back
        // sorted, as QMap keeps them, not in row order.
        const QMap<QString, MCPServerEntry> entries =
                VM::mcpServerEntries({written, http, builtin, row(QString())});
        QCOMPARE(entries.keys(), (QStringList {u"h"_qs, u"w"_qs}));
        QCOMPARE(entries[u"w"_qs].args, (QStringList {u"x"_qs, u"y"_qs}));
        QCOMPARE(entries[u"w"_qs].env, (TextMap {{u"K"_qs, u"2"_qs}}));
        QCOMPARE(entries[u"w"_qs].type, std::nullopt);
        QCOMPARE(entries[u"w"_qs].url, std::nullopt);
        // A keep-alive that is off is left out of the entry, while the http row's true is written.
        // "disabled" is written even when false.
        QCOMPARE(entries[u"w"_qs].keepAlive, std::nullopt);
        QCOMPARE(entries[u"w"_qs].disabled, false);
        QCOMPARE(entries[u"h"_qs].type, u"http"_qs);
        QCOMPARE(entries[u"h"_qs].keepAlive, true);
        QCOMPARE(entries[u"h"_qs].command, std::nullopt);
    }

    void enableWatchConnects()
    {
        scriptWords(u"notes"_qs, {u"starting"_qs, u"starting"_qs, u"connected"_qs});
        // The server is marked as timed out from an earlier try, so the check further down can
        // show that the mark is gone once it has connected.
        model().setEnablingTimedOutServers({u"notes"_qs});
        model().startEnableWatch(u"notes"_qs);
        QVERIFY(model().enablingServers().contains(u"notes"_qs));
        // The watch sleeps before each question, so a poll begins with a tick. Waiting for the
        // request count to reach the number of the poll keeps the ticks and the questions in step.
        for (int poll = 1; poll <= 3; ++poll) {
            tick(3000);
            QTRY_COMPARE_WITH_TIMEOUT(int(m_engine.requests(u"/config/status"_qs).size()), poll,
                                      20000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!model().enablingServers().contains(u"notes"_qs), 20000);
        QVERIFY(model().enablingTimedOutServers().isEmpty());
        QCOMPARE(model().mcpStatus().value(u"notes"_qs), u"connected"_qs);
        QVERIFY(!model().hasEnableWatch(u"notes"_qs));
        // A server that connects needs no reload of the engine's settings; that belongs to the
        // timed-out path.
        QVERIFY(m_engine.requests(u"/config/reload"_qs).isEmpty());
        scriptWords(u"notes"_qs, {});
    }

    void enableWatchTimesOut_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("never connected") << true;
        QTest::newRow("engine unreachable") << false;
    }
    void enableWatchTimesOut()
    {
        QFETCH(bool, reachable);
        if (!reachable) {
            // A model whose engine client points at a closed port.
            const QByteArray port = qgetenv("VANTOR_ENGINE_PORT");
            // The engine client takes its port from the environment, so the variable is changed
            // just while the new model is made and then put back. Models made later reach the stub
            // again.
            qputenv("VANTOR_ENGINE_PORT", "1");
            m_model = makeModel();
            qputenv("VANTOR_ENGINE_PORT", port);
        }
        scriptWords(u"slow"_qs, {u"enabled"_qs});
        MCPServerItem row;
        row.name = u"slow"_qs;
        MCPServerItem other;
        other.name = u"other"_qs;
        // The watched server stands second, so the checks below show that the row is found by its
        // name and that its neighbour is left alone.
        model().setMcpServers({other, row});
        model().startEnableWatch(u"slow"_qs);
        // Uses up every attempt of the watch. With the engine unreachable the stub sees no request
        // to count, and tick() alone keeps the pace by waiting for the next sleep.
        for (int poll = 1; poll <= IntegrationsViewModel::enableWatchAttempts; ++poll) {
            tick(3000);
            if (reachable)
                QTRY_COMPARE_WITH_TIMEOUT(int(m_engine.requests(u"/config/status"_qs).size()), poll,
                                          20000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(model().enablingTimedOutServers().contains(u"slow"_qs), 20000);
        QVERIFY(!model().enablingServers().contains(u"slow"_qs));
        // A server that did not connect in time is switched off in the model's rows, in step with
        // the PATCH checked below.
        QVERIFY(model().mcpServers().at(1).disabled);
        QVERIFY(!model().mcpServers().at(0).disabled);
        QVERIFY(!model().hasEnableWatch(u"slow"_qs));
        if (reachable) {
            QTRY_COMPARE_WITH_TIMEOUT(int(m_engine.requests(u"/config/reload"_qs).size()), 1,
                                      20000);
            // Still as many questions as attempts after the reload, so the watch asked no more
            // once it gave up.
            QCOMPARE(int(m_engine.requests(u"/config/status"_qs).size()),
                     IntegrationsViewModel::enableWatchAttempts);
            // Gathers the writes and passes over the status reads. The setting has to be stored
            // before the reload, else the engine would read the old one again.
            QStringList order;
            for (const QJsonValue &request : m_engine.requests())
                if (request.toObject().value(u"path").toString().startsWith(u"/config")
                    && request.toObject().value(u"method").toString() != u"GET")
                    order.append(request.toObject().value(u"method").toString());
            QCOMPARE(order, (QStringList {u"PATCH"_qs, u"POST"_qs}));
            const QJsonObject patch =
                    QJsonDocument::fromJson(
                            m_engine.lastRequest(u"/config"_qs).value(u"body").toString().toUtf8())
                            .object();
            // The body holds a single flag for a single server. Sending whole entries could
            // overwrite settings that changed elsewhere in the meantime.
            QCOMPARE(patch,
                     (QJsonObject {
                             {u"mcp_servers"_qs,
                              QJsonObject {{u"slow"_qs, QJsonObject {{u"disabled"_qs, true}}}}}}));
        } else {
            QVERIFY(m_engine.requests(u"/config/status"_qs).isEmpty());
            QVERIFY(model().mcpStatus().isEmpty());
        }
        scriptWords(u"slow"_qs, {});
    }

    void enableWatchCancelled()
    {
        scriptWords(u"c"_qs, {u"enabled"_qs});
        model().startEnableWatch(u"c"_qs);
        tick(3000);
        QTRY_COMPARE_WITH_TIMEOUT(int(m_engine.requests(u"/config/status"_qs).size()), 1, 20000);
        // The watch sleeps again once the first answer is applied; the
        // status is read then, not when the engine merely got the request.
        QTRY_VERIFY_WITH_TIMEOUT(m_clock->pendingCalls() > 0, 20000);
        // Kept to show later that the cancel leaves the words already received untouched.
        const QMap<QString, QString> status = model().mcpStatus();
        QVERIFY(!status.isEmpty());
        model().cancelEnableWatch(u"c"_qs);
        // Moves past 41 pauses at once. A watch that had survived the cancel would wake and ask
        // again, and the queued work run after this gives it the chance to show.
        m_clock->advance(3000 * 41);
        test::runQueuedWork();
        QCOMPARE(int(m_engine.requests(u"/config/status"_qs).size()), 1);
        // A cancel settles nothing: the name stays among the servers being enabled and is not
        // marked as timed out. Whoever cancels has to decide what becomes of it.
        QVERIFY(model().enablingServers().contains(u"c"_qs));
        QVERIFY(model().enablingTimedOutServers().isEmpty());
        QCOMPARE(model().mcpStatus(), status);
        scriptWords(u"c"_qs, {});
    }

    // ---- Opening pages, clone status.

    void preferredBrowser()
    {
        QTemporaryDir data;
        QTemporaryDir bin;
        QVERIFY(data.isValid() && bin.isValid());
        const QByteArray oldPath = qgetenv("PATH");
        const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
        const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
        // PATH holds just the empty test folder and the data folders lie in another, so a browser
        // installed on the machine cannot be found and change the outcome.
        qputenv("PATH", bin.path().toUtf8());
        qputenv("XDG_DATA_HOME", (data.path() + u"/home"_qs).toUtf8());
        qputenv("XDG_DATA_DIRS", (data.path() + u"/system"_qs).toUtf8());
        // A guard rather than lines at the end, since a failing check returns from the function
        // early and the changed environment would reach the tests after it.
        const auto restore = qScopeGuard([&] {
            qputenv("PATH", oldPath);
            qputenv("XDG_DATA_HOME", oldHome);
            qputenv("XDG_DATA_DIRS", oldDirs);
        });
        const auto write = [](const QString &path, const QByteArray &text, bool executable) {
            // Creates the folders on the way, as the "applications" folders do not exist until an
            // entry is written into them.
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
            file.close();
            if (executable)
                file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        };
        auto launcher = std::make_shared<RecordingLauncher>();
        PreferredBrowserIntegrationURLOpener opener(launcher);
        // The query holds a space on purpose. The browser must be given the fully encoded form,
        // with "%20" in its place, as checked below.
        const QUrl page(u"https://auth.example.test/start?state=a b&x=1"_qs);

        // Nothing installed: the default handler.
        opener.open(page);
        QCOMPARE(launcher->defaults, QList<QUrl> {page});
        QVERIFY(launcher->started.isEmpty());

        // Anything but an absolute web address goes nowhere.
        for (const char *bad : {"file:///etc/passwd", "javascript:alert(1)", "/relative",
                                "mailto:a@b.c", "https:///nohost"})
            opener.open(QUrl(QString::fromLatin1(bad)));
        QCOMPARE(launcher->defaults.size(), 1);
        QVERIFY(launcher->started.isEmpty());

        // A Chromium entry whose program is on PATH: started with the
        // address as its one argument.
        const QString chromium = bin.path() + u"/chromium"_qs;
        write(chromium, "#!/bin/sh\n", true);
        write(data.path() + u"/system/applications/chromium.desktop"_qs,
              "[Desktop Entry]\nType=Application\nName=Chromium\nExec=chromium %U\n", false);
        // Finds the entry through XDG_DATA_DIRS, which proves that the fake file can be read
        // before the opener relies on it.
        const auto entry = platform::findDesktopEntry(u"chromium.desktop"_qs);
        QVERIFY(entry);
        QCOMPARE(entry->name, u"Chromium"_qs);
        opener.open(page);
        QCOMPARE(launcher->started.size(), 1);
        QCOMPARE(launcher->started[0].first, chromium);
        QCOMPARE(launcher->started[0].second, QStringList {page.toString(QUrl::FullyEncoded)});

        // Chrome comes first, by its entry's absolute quoted program; a
        // hidden entry in the home folder shadows the system's.
        const QString chrome = bin.path() + u"/google chrome"_qs;
        write(chrome, "#!/bin/sh\n", true);
        write(data.path() + u"/system/applications/google-chrome.desktop"_qs,
              "[Desktop Entry]\nType=Application\nName=Google Chrome\nExec=\"" + chrome.toUtf8()
                      + "\" %U\n",
              false);
        opener.open(page);
        QCOMPARE(launcher->started.last().first, chrome);
        // Entries in the home folder come before those of the system, and Hidden=true makes the
        // entry count as deleted. Chrome is so out of the choice although its program and its
        // system entry remain, and Chromium is next.
        write(data.path() + u"/home/applications/google-chrome.desktop"_qs,
              "[Desktop Entry]\nType=Application\nHidden=true\n", false);
        opener.open(page);
        QCOMPARE(launcher->started.last().first, chromium);

        // A start that fails falls back to the default handler.
        launcher->startSucceeds = false;
        opener.open(page);
        // One came from the first call with nothing installed and the second from the failed
        // start; the successful starts in between added none.
        QCOMPARE(launcher->defaults.size(), 2);

        // The model opens through its opener.
        model().openInPreferredBrowser(page);
        // The model uses the opener it was made with, so the address appears in m_opener and not
        // in the launcher of this test.
        QCOMPARE(m_opener->opened, QList<QUrl> {page});
    }

    void cloneStatus_data()
    {
        QTest::addColumn<QString>("cloneStatus");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("refresh");
        QTest::addColumn<QString>("expected");
        // A word from the engine stands as it is, whatever the other columns say. Without one, a
        // known source gives "stale" if a refresh is required and "current" if not. With neither,
        // the result is "missing" even when a refresh is required.
        QTest::newRow("engine word wins") << u"stale"_qs << QString() << false << u"stale"_qs;
        QTest::newRow("other word") << u"copying"_qs << u"Default"_qs << true << u"copying"_qs;
        QTest::newRow("source, refresh") << u""_qs << u"Default"_qs << true << u"stale"_qs;
        QTest::newRow("source") << QString() << u"Default"_qs << false << u"current"_qs;
        QTest::newRow("nothing") << u""_qs << u""_qs << true << u"missing"_qs;
    }
    void cloneStatus()
    {
        QFETCH(QString, cloneStatus);
        QFETCH(QString, source);
        QFETCH(bool, refresh);
        QFETCH(QString, expected);
        ChromeProfileState state;
        // A null text leaves the member unset, while an empty text sets it to an empty one. The
        // rows use both forms, so an empty word has to be treated like an absent one.
        if (!cloneStatus.isNull())
            state.cloneStatus = cloneStatus;
        if (!source.isNull())
            state.lastCloneSource = source;
        state.refreshRequired = refresh;
        QCOMPARE(state.resolvedCloneStatus(), expected);
    }

    void listOrders()
    {
        model().setMorvaneClient(client());
        const QString early = u"2026-01-01T10:00:00.000Z"_qs;
        const QString late = u"2026-03-01T10:00:00.000Z"_qs;
        // "first" and "second" share their creation time and "newest" is later but added last. The
        // result puts the latest at the top and leaves the equal ones in the order the cloud gave
        // them.
        addItem("wecom_installs", {{u"bot_id"_qs, u"first"_qs}, {u"created_at"_qs, early}});
        addItem("wecom_installs", {{u"bot_id"_qs, u"second"_qs}, {u"created_at"_qs, early}});
        addItem("wecom_installs", {{u"bot_id"_qs, u"newest"_qs}, {u"created_at"_qs, late}});
        wait(model().refreshWeComBots(false, false));
        QStringList order;
        for (const WeComInstall &install : model().weComInstalls())
            order.append(install.botId);
        QCOMPARE(order, (QStringList {u"newest"_qs, u"first"_qs, u"second"_qs}));

        GlobalConfig config;
        // Names that differ in case alone are separate servers and must both keep a row, "Alpha"
        // before "alpha".
        config.mcpServers = MCPServerMap {{u"beta"_qs, MCPServerEntry()},
                                          {u"Alpha"_qs, MCPServerEntry()},
                                          {u"alpha"_qs, MCPServerEntry()}};
        QStringList names;
        for (const MCPServerItem &item : buildMCPServerItems(config, {}))
            names.append(item.name);
        QCOMPARE(names, (QStringList {u"Alpha"_qs, u"alpha"_qs, u"beta"_qs}));
    }

    // ---- The page state.

    void pageStateDefaultsAndSelection()
    {
        for (const char *pane : {"connectors", "browser", "mcp"}) {
            IntegrationsPageState page;
            page.setPane(QString::fromLatin1(pane));
            page.setViewModel(&model());
            QCOMPARE(page.selectedProvider(), ConnectorProvider::slack);
            // Runs through the confirmations by number, one for each of the eight removals. When a
            // confirmation is added, this bound has to grow with it.
            for (int kind = 0; kind < 8; ++kind)
                QVERIFY(!page.isConfirmationOpen(IntegrationsPageState::Confirmation(kind)));
            QVERIFY(!page.property("teamsAdvancedExpanded").toBool());
            QVERIFY(!page.property("showChromeInfo").toBool());
        }
        IntegrationsPageState page;
        ConnectorListModel *list = page.connectorRowsModel();
        // Checks the model's signals and indexes during all the changes below and reports a breach
        // as a test failure.
        const QAbstractItemModelTester tester(
                list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.setViewModel(&model());
        QCOMPARE(list->rowCount(), 7);
        QCOMPARE(list->rows(), page.connectorRowList());
        const auto role = [list](int row, ConnectorListModel::Role role) {
            return list->data(list->index(row), role);
        };
        QCOMPARE(role(0, ConnectorListModel::RawRole).toString(), u"slack"_qs);
        QCOMPARE(role(0, ConnectorListModel::IsSelectedRole).toBool(), true);
        QCOMPARE(role(1, ConnectorListModel::SummaryRole).toString(), u"Checking status…"_qs);
        QCOMPARE(role(1, ConnectorListModel::ToneRole).toString(), u"pending"_qs);
        // A new selection changes the two rows in place: no row is removed or
        // inserted, so the list keeps its delegates.
        QSignalSpy removed(list, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(list, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(list, &QAbstractItemModel::dataChanged);
        page.selectConnector(u"teams"_qs);
        // An unknown name must leave the selection on Teams and must not touch the list.
        page.selectConnector(u"nonsense"_qs);
        QCOMPARE(page.selectedProvider(), ConnectorProvider::teams);
        QCOMPARE(removed.size() + inserted.size(), 0);
        // One change for the row that lost the selection and one for the row that gained it. The
        // unknown name above added none.
        QCOMPARE(changed.size(), 2);
        int teams = -1;
        for (int row = 0; row < list->rowCount(); ++row) {
            if (role(row, ConnectorListModel::RawRole).toString() == u"teams")
                teams = row;
        }
        // Says both that the row was found, as -1 would fail, and that it is not row 0, whose
        // selection is checked separately.
        QVERIFY(teams > 0);
        QVERIFY(role(teams, ConnectorListModel::IsSelectedRole).toBool());
        QVERIFY(!role(0, ConnectorListModel::IsSelectedRole).toBool());
        QCOMPARE(page.header().name, u"Microsoft Teams"_qs);
        QCOMPARE(page.header().word, u"Idle"_qs);
        // The card's wash is the selected provider's.
        const std::array<QColor, 3> teamsTint = connectorPanelTint(ConnectorProvider::teams);
        QCOMPARE(page.panelTint(), (ConnectorPanelTint {teamsTint[0], teamsTint[1], teamsTint[2]}));

        // Lark shows the international installs, Feishu the others.
        FeishuInstall international;
        international.id = QUuid::createUuid();
        international.appName = u"Intl"_qs;
        // This install has no locale set and is told to be international by its base address. In
        // statusLines the locale does the same.
        international.baseUrl = u"https://open.larksuite.com"_qs;
        FeishuInstall domestic;
        domestic.id = QUuid::createUuid();
        domestic.appName = u"Home"_qs;
        model().setFeishuInstalls({international, domestic});
        page.selectConnector(u"lark"_qs);
        QCOMPARE(page.installRows().size(), 1);
        QCOMPARE(page.installRows().at(0).label, u"Intl"_qs);
        // The page gives ids in lower case without braces, unlike the capitals used in request
        // paths, so the two texts cannot be compared directly.
        QCOMPARE(page.installRows().at(0).id, international.id.toString(QUuid::WithoutBraces));
        page.selectConnector(u"feishu"_qs);
        QCOMPARE(page.installRows().at(0).label, u"Home"_qs);
    }

    void pageToasts()
    {
        // Set before the page is attached. The page must not show a text that was there before it.
        model().setSaveMessage(u"already there"_qs);
        // Declared before the page, so it is destroyed after it: the page has its address until
        // then.
        design::ToastManager toasts(*m_clock);
        // The same text is shown twice below. With no time window for duplicates, both appear as
        // rows of their own.
        toasts.setDedupeWindow(0);
        IntegrationsPageState page;
        page.setToast(&toasts);
        page.setViewModel(&model());
        QCOMPARE(toasts.rowCount(), 0); // only changes count
        model().setSaveMessage(std::nullopt);
        model().setSaveMessage(u"Bot deleted"_qs);
        QCOMPARE(toastTexts(toasts), QStringList {u"Bot deleted"_qs});
        // The text is still there right after the toast and goes once the event loop has run.
        // Emptying it lets the same text count as a change the next time.
        QCOMPARE(model().saveMessage(), u"Bot deleted"_qs); // emptied a moment later
        QTRY_COMPARE_WITH_TIMEOUT(model().saveMessage(), std::nullopt, 20000);
        model().setSaveMessage(u"Bot deleted"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(model().saveMessage(), std::nullopt, 20000);
        QCOMPARE(toasts.rowCount(), 2);
        model().setError(u"Failed to delete bot"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(model().error(), std::nullopt, 20000);
        QCOMPARE(toasts.rowCount(), 3);
        QVERIFY(toasts.index(2).data(design::ToastManager::IsErrorRole).toBool());

        // Without a toast manager the texts still empty.
        IntegrationsPageState bare;
        // Detaches the first page, which has the toast manager, so the second one is alone in
        // emptying the error. The row count staying at 3 confirms it.
        page.setViewModel(nullptr);
        bare.setViewModel(&model());
        model().setError(u"again"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(model().error(), std::nullopt, 20000);
        QCOMPARE(toasts.rowCount(), 3);
    }

    // None of the connections' lists from the cloud: the page says so, in
    // the cloud's words when it gave any, in place of the connectors; one
    // list read is no whole failure; Retry once the cloud answers takes the
    // message away.
    void connectionListsThatCannotBeRead()
    {
        model().setMorvaneClient(client());
        IntegrationsPageState page;
        page.setViewModel(&model());
        QSignalSpy changes(&page, &IntegrationsPageState::connectorsChanged);
        // Fails the three lists whose joint failure makes the page show a message in place of the
        // connectors.
        const auto failAll = [this](int count) {
            for (const QString &path :
                 {u"/api/v1/channels/slack/installs"_qs, u"/api/v1/channels"_qs,
                  u"/api/v1/channels/feishu/installs"_qs})
                m_cloud.failNext(u"GET"_qs, path, 500, R"({"message":"disk on fire"})", count);
        };
        failAll(1);
        wait(model().channels()->loadChannelLists());
        // A fixed opening followed by the "message" member of the scripted body.
        QCOMPARE(page.connectorsLoadFailure(), u"Failed to load connectors: disk on fire"_qs);
        QVERIFY(!changes.isEmpty());

        m_cloud.clearFailures();
        // Starts the loading and returns nothing to wait for, so the next line watches the message
        // until it goes.
        page.retryConnectors();
        QTRY_COMPARE_WITH_TIMEOUT(page.connectorsLoadFailure(), QString(), 20000);

        // Only the Slack installs failing: the page shows the connectors.
        m_cloud.failNext(u"GET"_qs, u"/api/v1/channels/slack/installs"_qs, 500, "{}");
        wait(model().channels()->loadChannelLists());
        QCOMPARE(page.connectorsLoadFailure(), QString());
        // A body without words: the words of the failure's kind.
        for (const QString &path : {u"/api/v1/channels/slack/installs"_qs, u"/api/v1/channels"_qs,
                                    u"/api/v1/channels/feishu/installs"_qs})
            m_cloud.failNext(u"GET"_qs, path, 500, "{}");
        wait(model().channels()->loadChannelLists());
        QVERIFY(page.connectorsLoadFailure().startsWith(u"Failed to load connectors: "_qs));
        // The raw body must not reach the user when it has no words of its own.
        QVERIFY(!page.connectorsLoadFailure().contains(u"{}"_qs));
        m_cloud.clearFailures();
    }

    void pageConfirmations()
    {
        model().setMorvaneClient(client());
        const QJsonObject bot = addItem("wecom_installs", {{u"bot_id"_qs, u"b"_qs}});
        wait(model().refreshWeComBots(false, false));
        IntegrationsPageState page;
        page.setViewModel(&model());

        // Cancelled: target empty, nothing runs.
        page.setDeleteWeComTarget(bot.value(u"id").toString());
        QVERIFY(page.isConfirmationOpen(IntegrationsPageState::Confirmation::deleteWeCom));
        m_cloud.clearRequests();
        page.dismissConfirmation(u"deleteWeCom"_qs);
        QVERIFY(!page.isConfirmationOpen(IntegrationsPageState::Confirmation::deleteWeCom));
        // Runs what may have been queued, so a deletion started by mistake would show in the
        // request record.
        test::runQueuedWork();
        QVERIFY(m_cloud.requests().isEmpty());
        QCOMPARE(model().weComInstalls().size(), 1);

        // Confirmed twice before the row leaves: two deletions, the second
        // finds it gone and says nothing more.
        const QString path = pathWithID(u"/api/v1/channels/wecom/installs"_qs, idOf(bot));
        // The page empties each notice once shown: record them as they come.
        QStringList notices;
        connect(&model(), &IntegrationsViewModel::saveMessageChanged, this, [&] {
            if (model().saveMessage())
                notices.append(*model().saveMessage());
        });
        page.setDeleteWeComTarget(bot.value(u"id").toString());
        // The target is taken over and cleared at once while the removal goes on. The same target
        // can therefore be set and confirmed again before the first one ends.
        page.confirm(u"deleteWeCom"_qs);
        QVERIFY(page.deleteWeComTarget().isEmpty()); // closed while the removal runs
        page.setDeleteWeComTarget(bot.value(u"id").toString());
        page.confirm(u"deleteWeCom"_qs);
        // Both requests go out. The second is answered as already gone, which gives no notice, so
        // the list below holds the text once.
        QTRY_COMPARE_WITH_TIMEOUT(count(u"DELETE"_qs, path), 2, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(model().weComInstalls().isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(notices, QStringList {u"WeCom bot deleted"_qs}, 20000);

        // A refresh failing after a deletion: both its error and the
        // deletion's notice reach the toasts.
        design::ToastManager toasts(*m_clock);
        toasts.setDedupeWindow(0);
        page.setToast(&toasts);
        const QJsonObject second = addItem("wecom_installs", {{u"bot_id"_qs, u"b2"_qs}});
        wait(model().refreshWeComBots(false, false));
        m_cloud.failNext(u"GET"_qs, u"/api/v1/channels/wecom/installs"_qs, 500, "{}");
        page.setDeleteWeComTarget(second.value(u"id").toString());
        page.confirm(u"deleteWeCom"_qs);
        // The error comes first and the notice second, because the notice is set after the
        // follow-up refresh has ended.
        QTRY_COMPARE_WITH_TIMEOUT(
                toastTexts(toasts),
                (QStringList {u"Failed to refresh WeCom bots — please try again"_qs,
                              u"WeCom bot deleted"_qs}),
                20000);
        // This manager was declared after the page and is destroyed before it, so the page has to
        // let go of it. The LINE notice below is read from the recorded notices instead.
        page.setToast(nullptr);

        // LINE confirms on its flag, whatever the link holds.
        page.setIsShowingLineDisconnect(true);
        page.confirm(u"disconnectLine"_qs);
        QVERIFY(!page.isShowingLineDisconnect());
        QTRY_COMPARE_WITH_TIMEOUT(count(u"DELETE"_qs, u"/api/v1/channels/line/link"_qs), 1, 20000);
        // Its re-read has answered once the notice is set.
        QTRY_VERIFY_WITH_TIMEOUT(notices.contains(u"LINE disconnected"_qs), 20000);

        // An empty target confirms nothing.
        m_cloud.clearRequests();
        page.confirm(u"deleteTeamsInstall"_qs);
        // A text that is no id is stored as an empty target, so it can neither open the
        // confirmation nor be confirmed.
        page.setUnbindTeamsTarget(u"not an id"_qs);
        QVERIFY(page.unbindTeamsTarget().isEmpty());
        test::runQueuedWork();
        QVERIFY(m_cloud.requests().isEmpty());
    }

    void pageSheets()
    {
        IntegrationsPageState page;
        page.setViewModel(&model());
        // The model is given a handle that shares its state with this one. After the sheet closes,
        // the local handle shows whether the poll behind it was stopped; a poll left running would
        // go on for a sheet nobody sees.
        IntegrationTaskHandle qr;
        model().setWeChatConnectPollTask(qr);
        model().setIsShowingWeChatConnect(true);
        page.closeSheet(u"wechatConnect"_qs);
        QVERIFY(!model().isShowingWeChatConnect());
        QVERIFY(qr.isCancelled());
        IntegrationTaskHandle line;
        model().setLineLinkPollTask(line);
        model().setIsShowingLineConnect(true);
        page.closeSheet(u"lineConnect"_qs);
        QVERIFY(line.isCancelled());
        IntegrationTaskHandle teams;
        model().setTeamsBindPollTask(teams);
        model().setIsShowingTeamsConnect(true);
        page.closeSheet(u"teamsConnect"_qs);
        QVERIFY(teams.isCancelled() && !model().isShowingTeamsConnect());
        // This sheet has no flag of its own among the checks: the chosen channel stands for it,
        // and closing has to empty it.
        model().setFeishuAppRegistrationChannel(u"lark"_qs);
        page.closeSheet(u"feishuAppRegistration"_qs);
        QCOMPARE(model().feishuAppRegistrationChannel(), std::nullopt);
        model().setIsShowingWeComRegistration(true);
        // A bot id already typed in has to survive the closing, so that opening the sheet again
        // does not lose it.
        model().setWeComBotId(u"kept"_qs);
        page.closeSheet(u"wecomRegistration"_qs);
        QVERIFY(!model().isShowingWeComRegistration());
        QCOMPARE(model().weComBotId(), u"kept"_qs); // only the flag
        model().setIsShowingTeamsRegistration(true);
        page.closeSheet(u"teamsRegistration"_qs);
        QVERIFY(!model().isShowingTeamsRegistration());
    }

    void pagePollsAndRefreshes()
    {
        const QString wecom = u"/api/v1/channels/wecom/installs"_qs;
        const QString wechat = u"/api/v1/channels/wechat/installs"_qs;
        // Without a cloud client: no polls, the refreshes do nothing.
        {
            IntegrationsPageState page;
            page.setViewModel(&model());
            page.connectorsPaneAppeared();
            // Without a client no poll handle is set at all, so a later appearance with a client
            // can start them afresh.
            QVERIFY(!model().weComPollingTask() && !model().weChatPollingTask());
            test::runQueuedWork();
            QVERIFY(m_cloud.requests().isEmpty());
        }
        model().setMorvaneClient(client());
        // The browser and MCP panes start nothing.
        for (const char *pane : {"browser", "mcp"}) {
            IntegrationsPageState page;
            page.setPane(QString::fromLatin1(pane));
            page.setViewModel(&model());
            page.connectorsPaneAppeared();
            // Activation is tried on these panes as well, since it refreshes the connector lists
            // when the connectors pane is shown.
            page.scenePhaseChanged(Qt::ApplicationActive);
            QVERIFY(!model().weComPollingTask());
        }
        test::runQueuedWork();
        QVERIFY(m_cloud.requests().isEmpty());

        IntegrationsPageState page;
        page.setViewModel(&model());
        page.connectorsPaneAppeared();
        QVERIFY(model().weComPollingTask() && model().weChatPollingTask());
        // Six lists are read when the pane appears. For WeCom and WeChat the read is the first
        // turn of their polls, hence one request each and not two.
        for (const char *path :
             {"/api/v1/channels/wecom/installs", "/api/v1/channels/wechat/installs",
              "/api/v1/channels/feishu/app-installs", "/api/v1/channels/line/link",
              "/api/v1/channels/teams/installs", "/api/v1/channels"})
            QTRY_COMPARE_WITH_TIMEOUT(count(u"GET"_qs, QString::fromLatin1(path)), 1, 20000);
        // The first pair is asleep once its answers are in (the server
        // counting a request does not mean the reply has come back): only
        // then is leaving a cancel of sleeping polls, the case checked below.
        QTRY_COMPARE_WITH_TIMEOUT(m_clock->pendingCalls(), 2, 20000);

        // Leaving and coming back ten times: one live poll of each kind.
        QList<IntegrationTaskHandle> seen;
        for (int i = 0; i < 10; ++i) {
            page.connectorsPaneDisappeared();
            QVERIFY(!model().weComPollingTask() && !model().weChatPollingTask());
            page.connectorsPaneAppeared();
            // Keeps a copy of each handle, because the model lets go of its own when the pane
            // disappears and could not be asked later.
            seen.append(*model().weComPollingTask());
        }
        for (int i = 0; i < seen.size() - 1; ++i)
            QVERIFY(seen[i].isCancelled());
        QVERIFY(!seen.last().isCancelled());
        // One read from the first appearance and one from each of the ten that followed.
        QTRY_COMPARE_WITH_TIMEOUT(count(u"GET"_qs, wecom), 11, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(count(u"GET"_qs, wechat), 11, 20000);
        // The live pair sleeps beside the first pair, which was asleep when
        // cancelled and wakes only to end; the nine pairs cancelled in flight
        // end at their answers without sleeping. The clock is moved once the
        // live pair waits too, else it would miss the move.
        QTRY_COMPARE_WITH_TIMEOUT(m_clock->pendingCalls(), 4, 20000);
        m_clock->advance(12000);
        QTRY_COMPARE_WITH_TIMEOUT(count(u"GET"_qs, wecom), 12, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(count(u"GET"_qs, wechat), 12, 20000);
        test::runQueuedWork();
        // The first pair woke with this move as well but was cancelled and asked nothing. Without
        // that end the count would be 13.
        QCOMPARE(count(u"GET"_qs, wecom), 12);

        // Activation: six refreshes; other phases nothing.
        m_cloud.clearRequests();
        page.scenePhaseChanged(Qt::ApplicationInactive);
        page.scenePhaseChanged(Qt::ApplicationHidden);
        test::runQueuedWork();
        QVERIFY(m_cloud.requests().isEmpty());
        // The clock has not moved since the record was emptied and the polls are asleep, so each
        // single request below comes from the activation.
        page.scenePhaseChanged(Qt::ApplicationActive);
        for (const char *path :
             {"/api/v1/channels/wecom/installs", "/api/v1/channels/wechat/installs",
              "/api/v1/channels/feishu/app-installs", "/api/v1/channels/line/link",
              "/api/v1/channels/teams/installs", "/api/v1/channels"})
            QTRY_COMPARE_WITH_TIMEOUT(count(u"GET"_qs, QString::fromLatin1(path)), 1, 20000);

        // A 401 during a poll signs out and ends the WeCom poll.
        QSignalSpy signOut(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdSessionExpired);
        m_cloud.failNext(u"GET"_qs, wecom, 401, "{}");
        // Both live polls asleep again, the WeCom one included: moving the
        // clock before it sleeps would leave it waiting past the move.
        QTRY_COMPARE_WITH_TIMEOUT(m_clock->pendingCalls(), 2, 20000);
        m_clock->advance(12000);
        QTRY_COMPARE_WITH_TIMEOUT(signOut.size(), 1, 20000);
        // The WeCom poll ends itself at the refusal, while the WeChat one goes on, as its own
        // request was not refused. No error text is set, for the sign-out speaks for itself.
        QVERIFY(!model().weComPollingTask());
        QVERIFY(model().weChatPollingTask());
        QCOMPARE(model().error(), std::nullopt);

        // Leaving the section stops both.
        model().stopChannelPolling();
        QVERIFY(!model().weComPollingTask() && !model().weChatPollingTask());
    }

    void pageSlackRows()
    {
        model().setMorvaneClient(client());
        IntegrationsPageState page;
        page.setViewModel(&model());
        SlackWorkspace workspace;
        workspace.id = QUuid::createUuid();
        workspace.teamName = u"Acme"_qs;
        model().setWorkspaces({workspace});
        // A workspace without an entry in the channel cache is not loaded. That differs from an
        // entry with an empty list, which means there are no channels.
        QCOMPARE(page.slackWorkspaceList().at(0).loaded, false);
        QHash<QUuid, QList<SlackChannelInfo>> channels;
        channels.insert(workspace.id,
                        {SlackChannelInfo {u"C1"_qs, u"general"_qs, true},
                         SlackChannelInfo {u"C2"_qs, u"random"_qs, false},
                         SlackChannelInfo {u"C3"_qs, u"ops"_qs, true}});
        model().setChannelsByWorkspace(channels);
        IntegrationsViewModel::AgentItem writer;
        writer.name = u"writer"_qs;
        writer.displayName = u"Writer"_qs;
        // Two agents are on offer, the default one and Writer. The option counts below build on
        // this.
        model().setAvailableAgents({IntegrationsViewModel::AgentItem::defaultAgent(), writer});
        const auto mapping = [](const QString &channel, const QString &agent) {
            ChannelMapping m;
            m.id = QUuid::createUuid();
            m.type = u"slack"_qs;
            m.config = ChannelConfig {agent, channel, {}, {}, {}, {}, {}, {}, {}};
            return m;
        };
        // C1 gets no mapping, C2 one with an agent that is not on offer, and C3 two, of which the
        // first must win.
        model().setChannelMappings({mapping(u"C2"_qs, u"ghost"_qs), mapping(u"C3"_qs, u"writer"_qs),
                                    mapping(u"C3"_qs, u"ignored"_qs)});
        const QList<SlackChannelRow> rows = page.slackWorkspaceList().at(0).channels;
        QCOMPARE(rows.size(), 3);
        // A channel without a mapping offers no agents to choose from.
        QCOMPARE(rows.at(0).hasAgent, false);
        QVERIFY(rows.at(0).options.isEmpty());
        // An unknown agent leads the options, selected.
        const SlackChannelRow &ghost = rows.at(1);
        QCOMPARE(ghost.isMember, false);
        // The unknown "ghost" plus the two agents on offer. Leaving it out would show another
        // agent as chosen than the one the mapping holds.
        QCOMPARE(ghost.options.size(), 3);
        QCOMPARE(ghost.options.at(0).label, u"ghost"_qs);
        QVERIFY(ghost.options.at(0).current && !ghost.options.at(1).current);
        QCOMPARE(ghost.agentLabel, u"ghost"_qs);
        // The first mapping decides; known agents show display names.
        const SlackChannelRow &ops = rows.at(2);
        // "writer" is on offer already, so nothing is added in front, and the option at index 1 is
        // the current one.
        QCOMPARE(ops.options.size(), 2);
        QVERIFY(!ops.options.at(0).current && ops.options.at(1).current);
        QCOMPARE(ops.options.at(1).label, u"Writer"_qs);
        QCOMPARE(ops.agentLabel, u"Writer"_qs);
        // The section's model holds the same rows.
        QCOMPARE(page.slackWorkspacesModel()->rows(), page.slackWorkspaceList());

        // "Refresh" toasts its outcome.
        design::ToastManager toasts(*m_clock);
        page.setToast(&toasts);
        page.refreshSlack();
        QTRY_COMPARE_WITH_TIMEOUT(toastTexts(toasts), QStringList {u"Channels refreshed"_qs},
                                  20000);
        m_cloud.failNext(u"GET"_qs, u"/api/v1/channels/slack/installs"_qs, 500, "{}");
        page.refreshSlack();
        QTRY_COMPARE_WITH_TIMEOUT(toasts.rowCount(), 2, 20000);
        QCOMPARE(toastTexts(toasts).last(), u"Failed to refresh channels"_qs);
        // A list refused for the credential, or for the account's right to it:
        // the session's end, told once and at once (the root view signs out,
        // saying so), and no failure of the refresh beside it.
        for (const int status : {401, 403}) {
            // A new spy for each turn, so that each status has to bring exactly one signal of its
            // own.
            QSignalSpy expired(&platform::AppNotifications::shared(),
                               &platform::AppNotifications::vdSessionExpired);
            // Taken before the refresh. The same number at the end shows that the refusal brought
            // no toast.
            const qsizetype toasted = toasts.rowCount();
            m_cloud.failNext(u"GET"_qs, u"/api/v1/channels/slack/installs"_qs, status, "{}");
            page.refreshSlack();
            QTRY_COMPARE_WITH_TIMEOUT(expired.count(), 1, 20000);
            // The signal comes before the refresh has ended. Its end has to be awaited, or a toast
            // set at that point would be missed by the count below.
            QTRY_VERIFY_WITH_TIMEOUT(!model().isLoading(), 20000);
            // What the refusal set off runs now: nothing more may come of it.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QCOMPARE(expired.count(), 1);
            QCOMPARE(toasts.rowCount(), toasted);
        }
        // QUuid::toString writes braces by default, unlike the ids in the page's rows, and the
        // page accepts this form as well.
        page.requestSlackDisconnect(workspace.id.toString());
        QVERIFY(page.isConfirmationOpen(IntegrationsPageState::Confirmation::disconnectSlack));
    }
};

// Creates the application object whose event loop the waits and queued work need. The moc include
// after it is required because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestConnectorsChannels)
#include "tst_connectors_channels.moc"

// The connectors model against orlo-stub and morvane-stub: its state and
// derived values, the page load in its order, the refreshes with their
// flags and failure texts, the sign-out on a rejected credential, and the
// Slack and Feishu/Lark authorizations with their waits (moved by a manual
// clock) and return links.

#include "app/connectors/IntegrationsViewModel.h"

#include "cloud/client/CloudTransport.h"
#include "cloud/client/MorvaneClient.h"
#include "engine/client/DaemonClient.h"
#include "platform/AppNotifications.h"
#include "platform/Clock.h"

#include "support/QueuedWork.h"
#include "support/StubCloudProcess.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QChildEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace vantor;
using namespace vantor::app;
using namespace std::chrono_literals;
using test::StubCloudProcess;
using test::StubEngineProcess;
using test::wait;

namespace {

// The one cloud account of the whole run. initTestCase() creates it, and addItem() and setState()
// name it in their control calls, so the lists they write belong to the account whose key client()
// hands to the model.
const QString kEmail = u"connectors@example.test"_qs;

// Records each address it is handed and fetches it as a browser would.
class RecordingOpener final : public IntegrationURLOpening
{
public:
    void open(const QUrl &url) override
    {
        // Recorded before the fetch begins, so a test can count the opened addresses as soon as
        // the start call has returned, while the status arrives later through the event loop. The
        // task fetch() returns is dropped here; the coroutine runs on without it.
        opened.append(url);
        fetch(url, m_fetched);
    }
    // A copy of the list as it stands now. It is empty until a fetch has ended, which is why the
    // tests read it inside a QTRY check.
    QList<int> fetchedStatuses() const { return *m_fetched; }
    QList<QUrl> opened;

private:
    // A fetch a test did not wait for ends after the test, its opener gone:
    // it writes to the list it was started with, which it keeps alive.
    static QCoro::Task<> fetch(QUrl url, std::shared_ptr<QList<int>> statuses)
    {
        // Both parameters are taken by value, so the coroutine holds its own copies across the
        // suspension below. It is static for the same reason: after the await the opener may be
        // gone, and no member may be touched.
        cloud::Request request;
        request.verb = "GET";
        request.url = url;
        try {
            const cloud::Answer answer =
                    co_await cloud::exchange(*MorvaneClient::sharedSession(), request);
            statuses->append(answer.response.statusCode);
        } catch (...) {
            // No HTTP status is -1, so a failed fetch still adds an entry. A test that waits for
            // one entry goes on, while a test that expects exactly 200 fails. The exception has to
            // stop here because nobody awaits this task.
            statuses->append(-1);
        }
    }
    std::shared_ptr<QList<int>> m_fetched = std::make_shared<QList<int>>();
};

// The network replies made while it listens: each is a child of its access
// manager, which is told of every new child.
class ReplyWatcher final : public QObject
{
public:
    // A filter on the application object sees the events of all objects in its thread, so replies
    // are noticed without access to the network manager inside the model's clients. Qt removes the
    // filter when the watcher is destroyed, which ends the listening with the test's scope.
    ReplyWatcher() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The event is sent while the child's QObject base is being constructed, so at this moment
        // the child cannot yet be cast to QNetworkReply. It is stored as a plain QObject, and
        // running() does the cast later, when the object is complete.
        if (event->type() == QEvent::ChildAdded && qobject_cast<QNetworkAccessManager *>(watched))
            m_children.append(static_cast<QChildEvent *>(event)->child());
        // Returning false passes the event on to its receiver; the watcher only looks on.
        return false;
    }
    // The unfinished reply to a request of `path`.
    QNetworkReply *running(const QString &path) const
    {
        // A reply deleted since then leaves a null QPointer, and the cast of null gives null, so
        // stale entries are skipped without being removed. The first match in order of creation
        // wins, and the host is not compared, so the path has to be one that a single server is
        // asked for at the time.
        for (const QPointer<QObject> &child : m_children) {
            auto *reply = qobject_cast<QNetworkReply *>(child.data());
            if (reply && reply->isRunning() && reply->url().path() == path)
                return reply;
        }
        return nullptr;
    }

private:
    QList<QPointer<QObject>> m_children;
};

} // namespace

class TestIntegrationsViewModel : public QObject
{
    Q_OBJECT

private:
    // Both stub processes serve the whole run, since starting them for each test would be slow.
    // init() resets their state instead, and the environment variables set in initTestCase() stay
    // valid because the ports do not change.
    StubEngineProcess m_engine;
    StubCloudProcess m_cloud;
    // The account's credential from addAccount(). init() resets the cloud without adding the
    // account again, so every client() call after the first test relies on the account outliving a
    // reset.
    QString m_key;
    // One per test: the sleeps of an ended test never come due in another.
    std::unique_ptr<platform::ManualClock> m_clock;
    // Shared with the model, so a test can read what was opened while the model holds the same
    // opener. It is made anew in init(), which gives each test an empty list of addresses.
    std::shared_ptr<RecordingOpener> m_opener;
    // Declared after the clock, and so destroyed before it: the model's sleeper works on that
    // clock and must not outlive it.
    std::unique_ptr<IntegrationsViewModel> m_model;

    // Builds a client with its own AuthManager. An empty base means the cloud stub; another
    // address is passed to get a cloud that does not answer. init() gives the model no client, so
    // a test that needs the cloud has to call setMorvaneClient() itself, and one that does not
    // call it runs the model without a cloud.
    std::shared_ptr<MorvaneClient> client(const QUrl &base = {})
    {
        auto auth = std::make_shared<AuthManager>();
        // The token has to be set before the client is used, otherwise the first request could go
        // out without the credential.
        wait(auth->setBearerToken(m_key));
        return std::make_shared<MorvaneClient>(base.isEmpty() ? m_cloud.baseUrl() : base, auth);
    }
    IntegrationsViewModel &model() { return *m_model; }

    // Adds one entry to a list of the account and returns the stub's answer as an object. Tests
    // that later change an entry edit this object and write it back with setState(), so the id
    // stays the same and only the edited field differs. An answer that is not JSON gives an empty
    // object.
    QJsonObject addItem(const char *list, const QJsonObject &item, bool raw = false)
    {
        const QByteArray answer = m_cloud.controlCall(
                "POST", u"/control/channels/items"_qs,
                QJsonDocument(QJsonObject {{u"email"_qs, kEmail},
                                           {u"list"_qs, QString::fromLatin1(list)},
                                           {u"item"_qs, item},
                                           {u"raw"_qs, raw}})
                        .toJson());
        return QJsonDocument::fromJson(answer).object();
    }
    // Replaces the whole value under a key, where addItem() appends to it. Any JSON value is
    // accepted, which lets lineUnavailableAndBadLists() put an object where the model expects an
    // array.
    void setState(const char *key, const QJsonValue &value)
    {
        m_cloud.controlCall("POST", u"/control/channels/set"_qs,
                            QJsonDocument(QJsonObject {{u"email"_qs, kEmail},
                                                       {u"key"_qs, QString::fromLatin1(key)},
                                                       {u"value"_qs, value}})
                                    .toJson());
    }
    // Run by init() after the cloud's reset, so each test starts with empty lists whatever the one
    // before it wrote. A new kind of install that tests add to needs its key here too.
    void clearChannels()
    {
        for (const char *list :
             {"slack_installs", "mappings", "feishu_installs", "feishu_app_installs",
              "wecom_installs", "wechat_installs", "teams_installs"})
            setState(list, QJsonArray());
        // The LINE link is a single value and not a list, so its empty state is null.
        setState("line_link", QJsonValue::Null);
    }
    // The cloud's channel requests in the order they arrived.
    QStringList cloudPaths()
    {
        // Each entry is the verb, a space and the path, as in "GET /api/v1/channels", so one
        // comparison of string lists checks number, verb and order together.
        QStringList paths;
        for (const QJsonValue &request : m_cloud.requests())
            paths.append(request.toObject().value(u"method").toString() + u' '
                         + request.toObject().value(u"path").toString());
        return paths;
    }
    // Counts what the stub has logged for the path, whoever asked: a page load reads the same
    // install lists as the polls do. Tests that load first therefore take a count beforehand and
    // compare with the difference.
    int polls(const QString &path) { return int(m_cloud.requests(path).size()); }
    // Moves the clock past one poll pause and lets the poll's answer land.
    void pollOnce(const QString &path)
    {
        // The wait sleeps again once the previous answer was handled.
        QTRY_VERIFY_WITH_TIMEOUT(m_clock->pendingCalls() > 0, 20000);
        // Counted once the sleep is pending, when the previous poll has been logged and handled,
        // so the difference below belongs to this step alone.
        const int before = polls(path);
        // This has to match the 3000ms interval given to the model in init(). A smaller step would
        // leave the sleep pending, and the check below would run into its timeout.
        m_clock->advance(3000);
        // The count must rise by exactly one, so a second wait polling on the same clock is
        // noticed too. What has arrived at this point is the request in the stub's log; the model
        // may still be handling the answer. Tests that look at the outcome of the last poll
        // therefore wait once more with a QTRY check.
        QTRY_COMPARE_WITH_TIMEOUT(polls(path), before + 1, 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_engine.start());
        // The port goes through the environment because the tests build DaemonClient without
        // arguments. It has to be set before the first client is made, and the cloud's certificate
        // file below is passed on in the same way.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_engine.port()));
        QVERIFY(m_cloud.start());
        qputenv("VANTOR_CLOUD_TEST_CA", m_cloud.caFile().toUtf8());
        m_key = m_cloud.addAccount(kEmail, u"pw"_qs);
        QVERIFY(!m_key.isEmpty());
        // One agent with a display name and one without, so that agentsForThePickers() can see
        // both the given label and the fallback to the name. Together with the model's own Default
        // entry they explain the checks for at least three agents.
        m_engine.controlCall("POST", u"/control/agents"_qs,
                             R"({"name":"writer","display_name":"Writer"})");
        m_engine.controlCall("POST", u"/control/agents"_qs, R"({"name":"plain"})");
    }

    void init()
    {
        // The order matters: the stubs are emptied first, then clock and opener are made, and the
        // model comes last because it is built on both. The old model is already gone through
        // cleanup(), so nothing still uses the clock that is replaced here.
        m_engine.reset();
        m_cloud.reset();
        clearChannels();
        m_clock = std::make_unique<platform::ManualClock>();
        m_opener = std::make_shared<RecordingOpener>();
        // The 3000ms interval is the step pollOnce() moves the clock by. The 200 attempts do not
        // end the authorization waits tested below: waitsTimeOut() sees them give up after 40
        // polls.
        m_model = std::make_unique<IntegrationsViewModel>(
                std::make_shared<DaemonClient>(), m_opener,
                std::make_shared<ContinuousIntegrationSleeper>(*m_clock), 200, 3000ms);
    }

    // The model goes before init() replaces the clock and before the stubs are reset, so none of
    // its waits runs into the next test.
    void cleanup() { m_model.reset(); }

    void constructionAndDerivedValues()
    {
        // Pairs of the attempts given and the attempts kept. Zero is raised to 1, so a wait has at
        // least one poll; 1, 2 and 200 pass through unchanged.
        for (const auto &[given, kept] :
             QList<std::pair<int, int>> {{0, 1}, {1, 1}, {2, 2}, {200, 200}}) {
            IntegrationsViewModel made(std::make_shared<DaemonClient>(), m_opener,
                                       std::make_shared<ContinuousIntegrationSleeper>(*m_clock),
                                       given, 5s);
            QCOMPARE(made.integrationPollAttempts(), kept);
            QCOMPARE(made.integrationPollInterval(), 5000ms);
        }
        IntegrationsViewModel defaults;
        QCOMPARE(defaults.integrationPollAttempts(), 200);
        QCOMPARE(defaults.feishuAppRegistrationStep(), 1);
        QCOMPARE(defaults.applyPollTicks(), 40);
        // The two accessors must give different objects. The cast brings the daemon client's
        // address to the type of the other one; without it the pointers could not be compared as
        // addresses of the same base.
        QVERIFY(static_cast<IntegrationBrokerClient *>(&defaults.daemonClient())
                != &defaults.integrationClient());

        // Only enabled mappings of the exact type "teams".
        ChannelMapping teams;
        // Each of the four mappings differs from the good one in a single point: one is disabled,
        // one is spelled "Teams", one is of type "slack". The filter has to drop all three and
        // keep the second entry of the list.
        teams.type = u"teams"_qs;
        teams.enabled = true;
        ChannelMapping off = teams;
        off.enabled = false;
        ChannelMapping capital = teams;
        capital.type = u"Teams"_qs;
        ChannelMapping slack = teams;
        slack.type = u"slack"_qs;
        QSignalSpy mappingsChanged(&model(), &IntegrationsViewModel::channelMappingsChanged);
        // The same list is set twice on purpose. The second call changes nothing in the data and
        // still has to announce, which gives the count of 2.
        model().setChannelMappings({off, teams, capital, slack});
        model().setChannelMappings({off, teams, capital, slack});
        QCOMPARE(mappingsChanged.size(), 2); // list replacements always announce
        QCOMPARE(model().enabledTeamsMappings(), QList<ChannelMapping> {teams});

        QSignalSpy errorChanged(&model(), &IntegrationsViewModel::errorChanged);
        model().setError(u"x"_qs);
        model().setError(u"x"_qs);
        QCOMPARE(errorChanged.size(), 1); // texts announce real changes only

        // Both id and secret are needed, and surrounding spaces do not count: two spaces are as
        // good as no id, while " cli " is enough. A registration already under way blocks another,
        // even with both fields filled.
        model().setFeishuAppId(u"  "_qs);
        model().setFeishuAppSecret(u"s"_qs);
        QVERIFY(!model().canRegisterFeishuApp());
        model().setFeishuAppId(u" cli "_qs);
        QVERIFY(model().canRegisterFeishuApp());
        model().setIsRegisteringFeishuApp(true);
        QVERIFY(!model().canRegisterFeishuApp());
    }

    // The parts the model owns are constant properties of it, and a change
    // made in a part reaches the model's observers as the model's own:
    // announced on the model's signal by the same rule, read back through the
    // model's property.
    void partsAnnounceThroughTheModel()
    {
        // Read by name through the meta-object, as QML would do it, and compared with the typed
        // getter. A part missing from the properties would give a null pointer here and fail.
        QCOMPARE(model().property("browser").value<QObject *>(), model().browser());
        QCOMPARE(model().property("mcp").value<QObject *>(), model().mcp());
        QCOMPARE(model().property("apps").value<QObject *>(), model().apps());
        QCOMPARE(model().property("channels").value<QObject *>(), model().channels());
        QCOMPARE(model().property("registration").value<QObject *>(), model().registration());
        QVERIFY(model().browser() && model().mcp() && model().apps() && model().channels()
                && model().registration());
        // The model is the QObject parent of its parts, so they are deleted together with it and a
        // part must not be kept beyond the model's life.
        QCOMPARE(model().browser()->parent(), &model());
        QCOMPARE(model().mcp()->parent(), &model());
        QCOMPARE(model().apps()->parent(), &model());
        QCOMPARE(model().channels()->parent(), &model());
        QCOMPARE(model().registration()->parent(), &model());

        // The samples below must differ from the values a fresh model starts with. A setter that
        // compares first would stay silent on a write of its default, and its case would count no
        // signal.
        MCPServerItem row;
        row.name = u"github"_qs;
        // One row of the table. The name is looked up on the model and on the part alike, so both
        // must declare the property under the same name; `write` acts on the part alone, and the
        // checks look at what the model makes of it.
        struct Case
        {
            const char *property;
            QObject *part;
            std::function<void()> write;
            // It is 1 where the setter compares with the held value and ignores the second write,
            // and 2 where every write announces. The kind of value does not decide this:
            // enablingServers gives 2 and applyingServers gives 1, though both are written as a
            // set of names.
            int announcementsOfTwoEqualWrites;
        };
        IntegrationsBrowser &browser = *model().browser();
        IntegrationsMCP &mcp = *model().mcp();
        IntegrationsApps &apps = *model().apps();
        IntegrationsChannels &channels = *model().channels();
        IntegrationsRegistration &registration = *model().registration();
        SlackWorkspace workspace;
        workspace.teamName = u"Acme"_qs;
        ChannelMapping mapping;
        mapping.type = u"teams"_qs;
        mapping.enabled = true;
        IntegrationConnection connection;
        connection.id = u"c1"_qs;
        connection.provider = u"github"_qs;
        // The lambdas hold references to the samples and parts above, which is enough because they
        // run inside this function. All cases share one model and nothing is undone between them,
        // so the later checks build on what was written here.
        const QList<Case> cases {
                {"browserSetupState", &browser,
                 [&] {
                     browser.setBrowserSetupState({BrowserSetupState::Kind::checking, {}});
                 },
                 1},
                {"browserSetupStepLabel", &browser,
                 [&] { browser.setBrowserSetupStepLabel(u"Checking"_qs); }, 1},
                {"isUpdatingChromeProfile", &browser,
                 [&] { browser.setIsUpdatingChromeProfile(true); }, 1},
                {"isBrowserVisible", &browser, [&] { browser.setIsBrowserVisible(true); }, 1},
                {"isChromeRunning", &browser, [&] { browser.setIsChromeRunning(true); }, 1},
                {"mcpServers", &mcp, [&] { mcp.setMcpServers({row}); }, 2},
                {"mcpStatus", &mcp,
                 [&] {
                     mcp.setMcpStatus({{u"github"_qs, u"connected"_qs}});
                 },
                 1},
                {"isSavingMCP", &mcp, [&] { mcp.setIsSavingMCP(true); }, 1},
                {"pendingAuthConfirmServerName", &mcp,
                 [&] { mcp.setPendingAuthConfirmServerName(u"github"_qs); }, 1},
                {"enablingServers", &mcp, [&] { mcp.setEnablingServers({u"github"_qs}); }, 2},
                {"enablingTimedOutServers", &mcp,
                 [&] { mcp.setEnablingTimedOutServers({u"github"_qs}); }, 2},
                {"applyingServers", &mcp, [&] { mcp.setApplyingServers({u"github"_qs}); }, 1},
                {"applyFailedServers", &mcp, [&] { mcp.setApplyFailedServers({u"github"_qs}); }, 1},
                {"integrations", &apps, [&] { apps.setIntegrations({connection}); }, 2},
                {"connectingIntegrationProvider", &apps,
                 [&] { apps.setConnectingIntegrationProvider(u"github"_qs); }, 1},
                {"integrationsUnsupported", &apps, [&] { apps.setIntegrationsUnsupported(true); },
                 1},
                {"connectParamValue", &apps, [&] { apps.setConnectParamValue(u"acme"_qs); }, 1},
                {"connectParamFieldError", &apps,
                 [&] { apps.setConnectParamFieldError(u"Required"_qs); }, 1},
                {"supportsConnectParams", &apps, [&] { apps.setSupportsConnectParams(true); }, 1},
                {"disconnectingProviders", &apps,
                 [&] { apps.setDisconnectingProviders({u"github"_qs}); }, 2},
                {"workspaces", &channels, [&] { channels.setWorkspaces({workspace}); }, 2},
                {"channelMappings", &channels, [&] { channels.setChannelMappings({mapping}); }, 2},
                {"isConnecting", &channels, [&] { channels.setIsConnecting(true); }, 1},
                {"connectingFeishuPlatform", &channels,
                 [&] { channels.setConnectingFeishuPlatform(u"lark"_qs); }, 1},
                {"isLoadingWeCom", &channels, [&] { channels.setIsLoadingWeCom(true); }, 1},
                {"lineUnavailable", &channels, [&] { channels.setLineUnavailable(true); }, 1},
                {"weComBotId", &registration, [&] { registration.setWeComBotId(u"bot"_qs); }, 1},
                {"feishuAppRegistrationStep", &registration,
                 [&] { registration.setFeishuAppRegistrationStep(2); }, 1},
                {"weChatQR", &registration,
                 [&] {
                     registration.setWeChatQR(WeChatQRStartResponse {u"k"_qs, u"q"_qs, u"i"_qs});
                 },
                 2},
                {"isShowingTeamsConnect", &registration,
                 [&] { registration.setIsShowingTeamsConnect(true); }, 1},
                {"lineAgentName", &registration,
                 [&] { registration.setLineAgentName(u"writer"_qs); }, 1},
        };
        for (const Case &c : cases) {
            const QMetaObject *meta = model().metaObject();
            // An unknown name gives index -1 and an invalid property, which the next check reports
            // by its name before the notify signal is used.
            const QMetaProperty property = meta->property(meta->indexOfProperty(c.property));
            QVERIFY2(property.isValid() && property.hasNotifySignal(), c.property);
            // The spy listens on the model and not on the part, and has to exist before the first
            // write. A part whose signal is not forwarded gives 0 here.
            QSignalSpy announced(&model(), property.notifySignal());
            c.write();
            c.write();
            QVERIFY2(announced.size() == c.announcementsOfTwoEqualWrites, c.property);
            // The signal alone would not prove the forwarding. The model must also return the
            // part's value, so a copy kept in the model that is not brought up to date fails here.
            QVERIFY2(model().property(c.property) == c.part->property(c.property), c.property);
        }
        // The table has left one enabled "teams" mapping in the channels part, so the derived list
        // has one entry, on the model as on the part.
        QCOMPARE(model().enabledTeamsMappings(), channels.enabledTeamsMappings());
        QCOMPARE(model().enabledTeamsMappings().size(), 1);
        // The table has left "github" as the sole server. Replacing it with one named "playwright"
        // turns the answer, so the name in the list decides and no command or status is needed.
        QVERIFY(model().isPlaywrightConfigured() == false);
        mcp.setMcpServers({[] {
            MCPServerItem playwright;
            playwright.name = u"playwright"_qs;
            return playwright;
        }()});
        QVERIFY(model().isPlaywrightConfigured());
    }

    void dismissingSheets()
    {
        // The handle given to the model and this local one share their state. The test can
        // therefore still ask whether the wait was called off after the model has let go of its
        // own copy.
        IntegrationTaskHandle linePoll;
        model().setLineLinkPollTask(linePoll);
        model().setIsShowingLineConnect(true);
        model().setLinePairing(LinePairResponse {u"C"_qs, 60, {}, {}});
        const qint64 deadline = 123'456;
        model().setLinePairDeadline(deadline);
        model().dismissLineConnect();
        QVERIFY(linePoll.isCancelled());
        QCOMPARE(model().linePairing(), std::nullopt);
        QVERIFY(!model().isShowingLineConnect());
        // Dismissing clears the pairing and the sheet's flag but leaves the deadline as it was.
        // Code that reads the deadline must look at the pairing first, because an old value can
        // stay behind.
        QCOMPARE(model().linePairDeadline(), deadline);

        IntegrationTaskHandle teamsPoll;
        model().setTeamsBindPollTask(teamsPoll);
        model().setIsShowingTeamsConnect(true);
        model().setTeamsConnectError(u"e"_qs);
        model().dismissTeamsConnect();
        QVERIFY(teamsPoll.isCancelled());
        QCOMPARE(model().teamsConnectError(), std::nullopt);
        QVERIFY(!model().isShowingTeamsConnect());

        IntegrationTaskHandle qrPoll;
        model().setWeChatConnectPollTask(qrPoll);
        model().setIsShowingWeChatConnect(true);
        model().setIsConnectingWeChat(true);
        model().setWeChatScanned(true);
        model().setWeChatQR(WeChatQRStartResponse {u"k"_qs, u"q"_qs, u"img"_qs});
        // The sheet's flag drops last, once its state is clear.
        bool clearedFirst = false;
        // The slot runs directly inside the setter that drops the flag, so it sees the model as it
        // is at that moment. Had the flag dropped first, QR and scan mark would still be set and
        // clearedFirst would stay false, as it would if the signal did not come at all.
        connect(&model(), &IntegrationsViewModel::isShowingWeChatConnectChanged, this,
                [&] { clearedFirst = !model().weChatQR() && !model().weChatScanned(); });
        model().dismissWeChatConnect();
        QVERIFY(qrPoll.isCancelled());
        QVERIFY(clearedFirst);
        QVERIFY(model().isConnectingWeChat()); // left to its own flow

        model().setIsShowingWeComRegistration(true);
        // Closing the form empties the typed secret together with the error text, so it does not
        // stay in the model or reappear when the form opens again.
        model().setWeComBotSecret(u"secret"_qs);
        model().setWeComFormError(u"bad"_qs);
        model().dismissWeComRegistration();
        QVERIFY(model().weComBotSecret().isEmpty());
        QCOMPARE(model().weComFormError(), std::nullopt);
        QVERIFY(!model().isShowingWeComRegistration());

        model().setFeishuAppRegistrationChannel(u"lark"_qs);
        model().closeFeishuAppRegistration();
        QCOMPARE(model().feishuAppRegistrationChannel(), std::nullopt);
    }

    void agentsForThePickers()
    {
        wait(model().loadAgents());
        const auto &agents = model().availableAgents();
        QVERIFY(agents.size() >= 3);
        QCOMPARE(agents[0].displayName, u"Default"_qs);
        QVERIFY(agents[0].name.isEmpty());
        // The name has to be in the list, since the search result is used without a check. The
        // lambda looks at the list through a reference, so it is called before the second load
        // replaces the content.
        const auto named = [&](const QString &name) {
            return *std::find_if(agents.begin(), agents.end(),
                                 [&](const auto &a) { return a.name == name; });
        };
        QCOMPARE(named(u"writer"_qs).displayName, u"Writer"_qs);
        QCOMPARE(named(u"plain"_qs).displayName, u"plain"_qs);
        QCOMPARE(named(u"plain"_qs).id, u"plain"_qs);

        // A failed read falls back to the Default entry alone. The agents of the first load are
        // not kept and no text is set, so the pickers still offer a choice.
        m_engine.failNext(u"GET"_qs, u"/agents"_qs, 500, "{}");
        wait(model().loadAgents());
        QCOMPARE(model().availableAgents().size(), 1);
        QCOMPARE(model().availableAgents()[0].displayName, u"Default"_qs);
        QCOMPARE(model().error(), std::nullopt);
    }

    // Every list fills, the requests in their fixed order.
    void loadFillsEveryListInOrder()
    {
        addItem("slack_installs", {{u"team_id"_qs, u"T1"_qs}, {u"team_name"_qs, u"Acme"_qs}});
        // The item leaves out any `enabled` field, and the check further down still counts the
        // mapping as an enabled one.
        addItem("mappings", {{u"type"_qs, u"teams"_qs}, {u"name"_qs, u"Chat"_qs}});
        addItem("feishu_installs",
                {{u"app_id"_qs, u"a"_qs},
                 {u"app_name"_qs, u"Org"_qs},
                 {u"tenant_key"_qs, u"t"_qs}});
        // The older install goes in first, so newest first can be told from order of arrival:
        // "new" has to end up ahead of "old". Its date also carries a fraction of a second, which
        // the reader has to accept for the entry to appear.
        addItem("wecom_installs",
                {{u"bot_id"_qs, u"old"_qs},
                 {u"agent_name"_qs, u""_qs},
                 {u"display_name"_qs, u""_qs},
                 {u"created_at"_qs, u"2025-01-01T00:00:00Z"_qs}});
        addItem("wecom_installs",
                {{u"bot_id"_qs, u"new"_qs},
                 {u"agent_name"_qs, u""_qs},
                 {u"display_name"_qs, u""_qs},
                 {u"created_at"_qs, u"2025-06-01T00:00:00.5Z"_qs}});
        // Again the older entry goes in first, but this list is not sorted. "second" from January
        // stays ahead of "first" from June, which a sort by date would turn round.
        addItem("feishu_app_installs",
                {{u"channel_type"_qs, u"feishu"_qs},
                 {u"app_id"_qs, u"second"_qs},
                 {u"agent_name"_qs, u""_qs},
                 {u"display_name"_qs, u""_qs},
                 {u"created_at"_qs, u"2025-01-01T00:00:00Z"_qs}});
        addItem("feishu_app_installs",
                {{u"channel_type"_qs, u"lark"_qs},
                 {u"app_id"_qs, u"first"_qs},
                 {u"agent_name"_qs, u""_qs},
                 {u"display_name"_qs, u""_qs},
                 {u"created_at"_qs, u"2025-06-01T00:00:00Z"_qs}});
        addItem("teams_installs",
                {{u"app_id"_qs, u"bot"_qs},
                 {u"app_tenant_id"_qs, u""_qs},
                 {u"display_name"_qs, u"Bot"_qs}});
        model().setMorvaneClient(client());
        // Two changes are expected over the whole load, up and down once. A step that lowered the
        // flag early and raised it again would give four.
        QSignalSpy loading(&model(), &IntegrationsViewModel::isLoadingChanged);
        wait(model().load());

        QCOMPARE(loading.size(), 2);
        QVERIFY(!model().isLoading());
        QCOMPARE(model().error(), std::nullopt);
        // The whole log is compared, so an additional request fails the test just as a missing one
        // does. That covers the WeChat and LINE reads, which the load leaves to others.
        QCOMPARE(
                cloudPaths(),
                (QStringList {u"GET /api/v1/channels/slack/installs"_qs, u"GET /api/v1/channels"_qs,
                              u"GET /api/v1/channels/feishu/installs"_qs,
                              u"GET /api/v1/channels/wecom/installs"_qs,
                              u"GET /api/v1/channels/feishu/app-installs"_qs,
                              u"GET /api/v1/channels/teams/installs"_qs}));
        QStringList engine;
        for (const QJsonValue &request : m_engine.requests())
            engine.append(request.toObject().value(u"path").toString());
        // Only the first four engine requests have their order fixed here; what the load asks for
        // after them is left open.
        QCOMPARE(engine.mid(0, 4),
                 (QStringList {u"/config"_qs, u"/config/status"_qs, u"/agents"_qs,
                               u"/chrome/status"_qs}));
        // value(0) gives a default entry for an empty list, so a missing install shows as a failed
        // comparison and not as a crash.
        QCOMPARE(model().workspaces().value(0).teamName, u"Acme"_qs);
        QCOMPARE(model().channelMappings().size(), 1);
        QCOMPARE(model().enabledTeamsMappings().size(), 1);
        QCOMPARE(model().feishuInstalls().size(), 1);
        QCOMPARE(model().weComInstalls().value(0).botId, u"new"_qs); // newest first
        QCOMPARE(model().weComInstalls().value(1).botId, u"old"_qs);
        QCOMPARE(model().feishuAppInstalls().value(0).appId, u"second"_qs); // as received
        QCOMPARE(model().teamsInstalls().value(0).displayLabel(), u"Bot"_qs);
        QVERIFY(model().availableAgents().size() >= 3);
        // Not part of the load.
        QVERIFY(model().weChatInstalls().isEmpty());
        QCOMPARE(model().lineLink(), std::nullopt);
    }

    // A configured browser server that the engine does not report active
    // needs setting up; a failed status read keeps the status maps.
    void loadReadsTheMCPConfiguration()
    {
        // A client of the test's own, speaking to the same engine as the model. The servers are
        // written into the engine's configuration and reach the model through its load.
        DaemonClient engine;
        GlobalConfig patch;
        MCPServerMap servers;
        MCPServerEntry playwright;
        // The values show how a row is made: the arguments are joined with spaces into one text,
        // the environment given as Z, A comes out with A first, and the missing type becomes
        // "stdio".
        playwright.command = u"npx"_qs;
        playwright.args = QStringList {u"@playwright/mcp"_qs, u"--port"_qs};
        playwright.env = TextMap {{u"Z"_qs, u"1"_qs}, {u"A"_qs, u"2"_qs}};
        servers.insert(u"playwright"_qs, playwright);
        MCPServerEntry other;
        other.type = u"http"_qs;
        other.url = u"http://127.0.0.1:9/mcp"_qs;
        servers.insert(u"Alpha"_qs, other);
        patch.mcpServers = servers;
        wait(engine.patchConfig(patch));

        wait(model().load());
        QCOMPARE(model().mcpServers().size(), 2);
        QCOMPARE(model().mcpServers()[0].name, u"Alpha"_qs); // upper case sorts first
        QCOMPARE(model().mcpServers()[0].type, u"http"_qs);
        const MCPServerItem &row = model().mcpServers()[1];
        QCOMPARE(row.args, u"@playwright/mcp --port"_qs);
        QCOMPARE(row.env.value(0).key, u"A"_qs);
        QCOMPARE(row.type, u"stdio"_qs);
        QVERIFY(model().isPlaywrightConfigured());
        QVERIFY(model().isPlaywrightActive());
        QCOMPARE(model().browserSetupState().kind, BrowserSetupState::Kind::idle);
        QCOMPARE(model().mcpStatus().value(u"playwright"_qs), u"connected"_qs);

        m_engine.failNext(u"GET"_qs, u"/config/status"_qs, 500, "{}");
        // The first load left "connected" in the map, and a failed status read keeps what is
        // there. Without this clearing the server would still count as active, and needsSetup
        // would not be reached.
        model().setMcpStatus({});
        wait(model().load());
        QCOMPARE(model().mcpServers().size(), 2);
        QVERIFY(!model().isPlaywrightActive());
        QCOMPARE(model().browserSetupState().kind, BrowserSetupState::Kind::needsSetup);
        QCOMPARE(model().error(), std::nullopt);

        // A configuration that does not load shows its failure, once; the
        // rest of the page still loads.
        m_engine.failNext(u"GET"_qs, u"/config"_qs, 500, R"({"error":"broken"})");
        // The cloud client is set only now, so the workspace below can come from this load alone.
        // It proves that the steps after the failed configuration were still run, while the two
        // servers are the ones kept from before.
        model().setMorvaneClient(client());
        addItem("slack_installs", {{u"team_id"_qs, u"T"_qs}, {u"team_name"_qs, u"W"_qs}});
        wait(model().load());
        QVERIFY(model().error().value_or(QString()).startsWith(u"Failed to load MCP config: "_qs));
        QCOMPARE(model().workspaces().size(), 1);
        QCOMPARE(model().mcpServers().size(), 2);

        // A null entry removes the server, as in a JSON merge patch; leaving the name out would
        // keep it. The configuration lives in the engine process, which later tests share.
        patch.mcpServers = MCPServerMap {{u"playwright"_qs, MergeField<MCPServerEntry>::null()},
                                         {u"Alpha"_qs, MergeField<MCPServerEntry>::null()}};
        wait(engine.patchConfig(patch));
    }

    // A configuration read called off while it is out ends the load there,
    // quietly: no agents, browser or cloud step, no text, not loading.
    void cancelledConfigurationReadEndsTheLoad()
    {
        model().setMorvaneClient(client());
        // While it is held, the reply cannot finish by itself, so the abort below is sure to meet
        // an unfinished read. The name "config" is what release() later uses to let it go.
        m_engine.hold(u"config"_qs, u"GET"_qs, u"/config"_qs);
        ReplyWatcher replies;
        QSignalSpy loading(&model(), &IntegrationsViewModel::isLoadingChanged);
        // Counted before the start, so the wait below ends with the arrival of this load's read
        // and is not met by an earlier one.
        const qsizetype reads = m_engine.requests(u"/config"_qs).size();
        QCoro::Task<> load = model().load();
        // The read has reached the engine, which holds it.
        QTRY_COMPARE_WITH_TIMEOUT(m_engine.requests(u"/config"_qs).size(), reads + 1, 20000);
        // Taken once the read is in the log, so the entries from this index on are what the load
        // asks for after the cancellation. There must be none.
        const qsizetype engineBefore = m_engine.requests().size();
        QNetworkReply *read = replies.running(u"/config"_qs);
        QVERIFY(read);
        // Aborting ends the reply with Qt's cancelled error, which the model has to tell from a
        // real failure: the test before this one shows that a 500 on the same path sets a text and
        // lets the page load on.
        read->abort();
        wait(std::move(load));
        // Let go only after the load has ended, so the engine's late answer cannot take part in
        // the result.
        m_engine.release(u"config"_qs);

        QVERIFY(!model().isLoading());
        QCOMPARE(loading.size(), 2);
        QCOMPARE(model().error(), std::nullopt);
        QStringList asked;
        const QJsonArray requests = m_engine.requests();
        for (qsizetype i = engineBefore; i < requests.size(); ++i)
            asked.append(requests.at(i).toObject().value(u"path").toString());
        QCOMPARE(asked, QStringList {});
        QCOMPARE(cloudPaths(), QStringList {});
    }

    // The cloud down: the engine's part loads, the lists stay, nothing shows.
    void loadWithTheCloudDown()
    {
        // A fresh id makes this entry differ from a default one, so the comparison below shows
        // that the very same list is still there.
        SlackWorkspace kept;
        kept.id = QUuid::createUuid();
        model().setWorkspaces({kept});
        // Nothing is expected to listen on port 1 of this machine, so the connection is refused
        // and the test does not have to sit out a network timeout.
        model().setMorvaneClient(client(QUrl(u"https://127.0.0.1:1"_qs)));
        wait(model().load());
        QVERIFY(!model().isLoading());
        QCOMPARE(model().workspaces(), QList<SlackWorkspace> {kept});
        QCOMPARE(model().error(), std::nullopt);
        QVERIFY(model().availableAgents().size() >= 3);
        // Without a cloud client the channel part is left out altogether.
        model().setMorvaneClient(nullptr);
        wait(model().load());
        QVERIFY(!model().isLoading());
        // Asked directly and with error reports on, the refresh returns false without a client,
        // leaves its loading flag down and sets no text. A missing cloud is not treated as a
        // failure.
        QVERIFY(!wait(model().refreshTeamsBots(true, true)));
        QVERIFY(!model().isLoadingTeams());
        QCOMPARE(model().error(), std::nullopt);
    }

    // Every refresh answered 401 or 403 stops the WeCom poll and signs out,
    // whatever `reportErrors` says, and sets no text; mappings stay silent.
    void rejectedCredentialSignsOut_data()
    {
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        const QList<std::pair<const char *, const char *>> refreshes {
                {"wecom", "/api/v1/channels/wecom/installs"},
                {"wechat", "/api/v1/channels/wechat/installs"},
                {"teams", "/api/v1/channels/teams/installs"},
                {"feishu", "/api/v1/channels/feishu/app-installs"},
                {"line", "/api/v1/channels/line/link"}};
        // Five refreshes with two statuses each give ten rows, named like "wecom 401".
        for (const auto &[refresh, path] : refreshes)
            for (int status : {401, 403})
                QTest::addRow("%s %d", refresh, status)
                        << QString::fromLatin1(refresh) << QString::fromLatin1(path) << status;
    }
    void rejectedCredentialSignsOut()
    {
        QFETCH(QString, refresh);
        QFETCH(QString, path);
        QFETCH(int, status);
        model().setMorvaneClient(client());
        for (bool report : {false, true}) {
            // A new handle for each turn, because the refresh of the turn before has cancelled and
            // dropped its own. The new spy likewise starts from zero, although the notification
            // object is shared by the whole program.
            IntegrationTaskHandle poll;
            model().setWeComPollingTask(poll);
            QSignalSpy signOut(&platform::AppNotifications::shared(),
                               &platform::AppNotifications::vdSessionExpired);
            m_cloud.failNext(u"GET"_qs, path, status, R"({"error":"unauthorized"})");
            bool stored = true;
            // The last branch takes whatever is left, which today is "line". A new row in the data
            // function needs its own branch here, or it would run the LINE refresh against the
            // wrong path.
            if (refresh == u"wecom")
                stored = wait(model().refreshWeComBots(true, report));
            else if (refresh == u"wechat")
                stored = wait(model().refreshWeChatAccounts(true, report));
            else if (refresh == u"teams")
                stored = wait(model().refreshTeamsBots(true, report));
            else if (refresh == u"feishu")
                stored = wait(model().refreshFeishuBots(true, report));
            else
                stored = wait(model().refreshLineLink(report));
            QVERIFY(!stored);
            QCOMPARE(signOut.size(), 1);
            QVERIFY(poll.isCancelled());
            QVERIFY(!model().weComPollingTask());
            QCOMPARE(model().error(), std::nullopt);
        }
        // The mappings refresh reports nothing, a rejection included.
        QSignalSpy signOut(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdSessionExpired);
        // The same status that signed out above is met here by a refresh that has no report flag.
        // It returns false and leaves the session alone.
        m_cloud.failNext(u"GET"_qs, u"/api/v1/channels"_qs, status, "{}");
        QVERIFY(!wait(model().refreshChannelMappings()));
        QCOMPARE(signOut.size(), 0);
    }

    void refreshFailureTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("report");
        QTest::addColumn<QString>("text");
        // Three groups of texts: 429 has its own, the 5xx statuses ask to try again, and the other
        // 4xx statuses name the failure without that hint. The quiet rows expect an empty string,
        // which stands for no text set.
        QTest::newRow("429") << 429 << true << u"Too many requests, retry in a moment"_qs;
        QTest::newRow("429 quiet") << 429 << false << QString();
        QTest::newRow("503") << 503 << true
                             << u"Failed to refresh Teams bots — please try again"_qs;
        QTest::newRow("503 quiet") << 503 << false << QString();
        QTest::newRow("500") << 500 << true
                             << u"Failed to refresh Teams bots — please try again"_qs;
        QTest::newRow("404") << 404 << true << u"Failed to refresh Teams bots"_qs;
        QTest::newRow("400") << 400 << true << u"Failed to refresh Teams bots"_qs;
    }
    void refreshFailureTexts()
    {
        QFETCH(int, status);
        QFETCH(bool, report);
        QFETCH(QString, text);
        model().setMorvaneClient(client());
        TeamsInstall kept;
        // The id marks the list that has to survive the failure. The success at the end replaces
        // it with the cloud's empty list, so keeping and replacing can be told apart.
        kept.id = QUuid::createUuid();
        model().setTeamsInstalls({kept});
        m_cloud.failNext(u"GET"_qs, u"/api/v1/channels/teams/installs"_qs, status, "{}");
        // The first argument of the refresh is true here, and the flag goes up and down once. It
        // has to come down after a failed answer as well, or the page would go on showing the list
        // as loading.
        QSignalSpy loading(&model(), &IntegrationsViewModel::isLoadingTeamsChanged);
        QVERIFY(!wait(model().refreshTeamsBots(true, report)));
        QCOMPARE(loading.size(), 2);
        QVERIFY(!model().isLoadingTeams());
        QCOMPARE(model().error().value_or(QString()), text);
        QCOMPARE(model().teamsInstalls(), QList<TeamsInstall> {kept});
        // A later success stores the list and leaves the text in place.
        QVERIFY(wait(model().refreshTeamsBots(false, true)));
        QVERIFY(model().teamsInstalls().isEmpty());
        QCOMPARE(model().error().value_or(QString()), text);
    }

    void lineUnavailableAndBadLists()
    {
        model().setMorvaneClient(client());
        // A good read comes first, so there is a status for the 404 to leave untouched.
        QVERIFY(wait(model().refreshLineLink(true)));
        const std::optional<LineLinkStatus> earlier = model().lineLink();
        QVERIFY(earlier);
        // For LINE a 404 means that the cloud does not offer it. The model raises a flag and sets
        // no text even with reports on, and the next good answer takes the flag down again.
        m_cloud.failNext(u"GET"_qs, u"/api/v1/channels/line/link"_qs, 404, "{}");
        QVERIFY(!wait(model().refreshLineLink(true)));
        QVERIFY(model().lineUnavailable());
        QCOMPARE(model().lineLink(), earlier);
        QCOMPARE(model().error(), std::nullopt);
        QVERIFY(wait(model().refreshLineLink(false)));
        QVERIFY(!model().lineUnavailable());

        // A date without its zone leaves that install out; the others list.
        addItem("wecom_installs",
                {{u"bot_id"_qs, u"good"_qs},
                 {u"agent_name"_qs, u""_qs},
                 {u"display_name"_qs, u""_qs}});
        addItem("wecom_installs",
                {{u"bot_id"_qs, u"b"_qs},
                 {u"agent_name"_qs, u""_qs},
                 {u"display_name"_qs, u""_qs},
                 {u"created_at"_qs, u"2025-03-04T05:06:07"_qs}});
        QVERIFY(wait(model().refreshWeComBots(false, true)));
        QCOMPARE(model().weComInstalls().size(), 1);
        QCOMPARE(model().weComInstalls().first().botId, u"good"_qs);

        // An answer that is no list at all fails: the old one stays and the
        // reader's text shows.
        WeComInstall kept;
        kept.id = QUuid::createUuid();
        model().setWeComInstalls({kept});
        // The answer is valid JSON with status 200 but has an object where the list belongs. One
        // bad entry is left out of a list, as above; a wrong outer shape fails the refresh as a
        // whole.
        setState("wecom_installs", QJsonObject {{u"installs"_qs, QJsonArray()}});
        QVERIFY(!wait(model().refreshWeComBots(false, true)));
        QCOMPARE(model().weComInstalls(), QList<WeComInstall> {kept});
        QVERIFY(model().error().value_or(QString()).contains(u"array"_qs));
        setState("wecom_installs", QJsonArray());
    }

    // ---- Authorization.

    void startsWithoutACloud()
    {
        // init() sets no cloud client, so the start ends before it sends a request: the text is
        // set, no flag goes up, no wait is stored and no address reaches the opener.
        wait(model().startSlackOAuth());
        QCOMPARE(model().error(), u"Morvane Cloud not configured — check Settings"_qs);
        QVERIFY(!model().isConnecting());
        QVERIFY(!model().slackPollingTask());
        wait(model().startFeishuOAuth(u"lark"_qs));
        QCOMPARE(model().connectingFeishuPlatform(), std::nullopt);
        QVERIFY(m_opener->opened.isEmpty());
    }

    // The stand-in's consent address reaches the opener; a workspace added
    // after a few polls ends the wait and appears.
    void slackAuthorizationEndToEnd()
    {
        const QString installs = u"/api/v1/channels/slack/installs"_qs;
        // A workspace that is there beforehand. It shows that the wait looks for a change and does
        // not end just because the list has an entry.
        const QJsonObject existing = addItem(
                "slack_installs", {{u"team_id"_qs, u"T0"_qs}, {u"team_name"_qs, u"Old"_qs}});
        model().setMorvaneClient(client());
        wait(model().load());
        QCOMPARE(model().workspaces().size(), 1);

        wait(model().startSlackOAuth());
        QVERIFY(model().isConnecting());
        QCOMPARE(m_opener->opened.size(), 1);
        const QUrl consent = m_opener->opened[0];
        QCOMPARE(consent.scheme(), u"https"_qs);
        QCOMPARE(consent.port(), m_cloud.port());
        QCOMPARE(consent.path(), u"/oauth/consent/slack"_qs);
        // The status is awaited because the opener's fetch runs beside the model. A 200 shows that
        // the address handed out leads to a page that really exists on the stub.
        QTRY_COMPARE_WITH_TIMEOUT(m_opener->fetchedStatuses(), QList<int> {200}, 20000);

        const int before = polls(installs);
        // Two polls return the list the model already holds. The wait must take them as unchanged
        // and go on.
        pollOnce(installs);
        pollOnce(installs);
        QVERIFY(model().isConnecting());
        QCOMPARE(model().workspaces().size(), 1);
        addItem("slack_installs", {{u"team_id"_qs, u"T1"_qs}, {u"team_name"_qs, u"New"_qs}});
        // Counted before the poll that finds the new workspace, since finding it also refreshes
        // the channel mappings once. That request goes out on its own, hence the separate wait for
        // it below.
        const int mappingsBefore = int(m_cloud.requests(u"/api/v1/channels"_qs).size());
        pollOnce(installs);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isConnecting(), 20000);
        QCOMPARE(polls(installs), before + 3);
        QCOMPARE(model().workspaces().size(), 2);
        QCOMPARE(model().workspaces()[1].teamName, u"New"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(int(m_cloud.requests(u"/api/v1/channels"_qs).size()),
                                  mappingsBefore + 1, 20000);
        QVERIFY(!model().slackPollingTask());
        QCOMPARE(model().error(), std::nullopt);
        // The wait is over: the clock moves on without polls.
        m_clock->advance(30000);
        test::runQueuedWork();
        QCOMPARE(polls(installs), before + 3);
        Q_UNUSED(existing);
    }

    // Re-authorizing a known workspace (same id, newer date) also ends it.
    void reauthorizedWorkspaceEndsTheWait()
    {
        const QString installs = u"/api/v1/channels/slack/installs"_qs;
        QJsonObject workspace = addItem("slack_installs",
                                        {{u"team_id"_qs, u"T0"_qs},
                                         {u"team_name"_qs, u"Old"_qs},
                                         {u"updated_at"_qs, u"2025-01-01T00:00:00Z"_qs}});
        model().setMorvaneClient(client());
        wait(model().load());
        wait(model().startSlackOAuth());
        pollOnce(installs);
        QVERIFY(model().isConnecting());
        // The id and both team fields stay and the date moves on by a month. The poll before this
        // one returned the old date and did not end the wait, so the date is what makes the
        // difference.
        workspace.insert(u"updated_at"_qs, u"2025-02-01T00:00:00Z"_qs);
        setState("slack_installs", QJsonArray {workspace});
        pollOnce(installs);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isConnecting(), 20000);
        QCOMPARE(model().workspaces().value(0).updatedAt,
                 QDateTime(QDate(2025, 2, 1), QTime(0, 0), Qt::UTC));
    }

    // Forty polls without a change (or failing) end with the provider's text.
    void waitsTimeOut_data()
    {
        QTest::addColumn<bool>("slack");
        QTest::addColumn<bool>("failing");
        QTest::newRow("slack unchanged") << true << false;
        QTest::newRow("slack failing") << true << true;
        QTest::newRow("feishu unchanged") << false << false;
        QTest::newRow("feishu failing") << false << true;
    }
    void waitsTimeOut()
    {
        QFETCH(bool, slack);
        QFETCH(bool, failing);
        const QString installs = slack ? u"/api/v1/channels/slack/installs"_qs
                                       : u"/api/v1/channels/feishu/installs"_qs;
        model().setMorvaneClient(client());
        if (slack)
            wait(model().startSlackOAuth());
        else
            wait(model().startFeishuOAuth());
        if (!slack) {
            // No platform given: "feishu" is recorded, none is sent.
            QCOMPARE(model().connectingFeishuPlatform(), u"feishu"_qs);
            // The whole request target is compared and has to end with the path, so no query was
            // sent. The model records "feishu" for its own display, while the cloud is left to
            // pick its default.
            QCOMPARE(m_cloud.lastRequest(u"/api/v1/channels/feishu/oauth/start"_qs)
                             .value(u"target")
                             .toString(),
                     u"/api/v1/channels/feishu/oauth/start"_qs);
        }
        // The count of 40 makes every poll of the wait fail. A failed poll uses up an attempt like
        // an unchanged one: it neither ends the wait early nor shows a text of its own.
        if (failing)
            m_cloud.failNext(u"GET"_qs, installs, 503, "{}", 40);
        // The limit is checked from both sides. After 39 polls the wait is still on and silent;
        // the 40th, at 40 times 3 seconds or two minutes on the manual clock, ends it with the
        // text.
        for (int poll = 0; poll < 39; ++poll)
            pollOnce(installs);
        QCOMPARE(model().error(), std::nullopt);
        QVERIFY(slack ? model().isConnecting() : model().connectingFeishuPlatform().has_value());
        pollOnce(installs);
        QTRY_COMPARE_WITH_TIMEOUT(
                model().error().value_or(QString()),
                slack ? u"OAuth timed out — if the workspace is already connected, it should "
                        u"appear above"_qs
                      : u"OAuth timed out — try again"_qs,
                20000);
        QVERIFY(!model().isConnecting());
        QCOMPARE(model().connectingFeishuPlatform(), std::nullopt);
        // Exactly 40 requests since init() also means that the start itself does not read the
        // install list, and that running out of attempts does not trigger a reload.
        QCOMPARE(polls(installs), 40);
        m_clock->advance(30000);
        test::runQueuedWork();
        QCOMPARE(polls(installs), 40);
    }

    // A second start ends the first wait: it neither polls on nor times out
    // during the new attempt.
    void newStartEndsTheEarlierWait()
    {
        const QString installs = u"/api/v1/channels/slack/installs"_qs;
        model().setMorvaneClient(client());
        wait(model().startSlackOAuth());
        // A copy of the handle, because the second start replaces the one in the model. Without it
        // the first wait could not be asked about afterwards.
        const IntegrationTaskHandle first = *model().slackPollingTask();
        for (int poll = 0; poll < 20; ++poll)
            pollOnce(installs);
        wait(model().startSlackOAuth());
        QVERIFY(first.isCancelled());
        QVERIFY(!model().slackPollingTask()->isCancelled());
        // Had the first wait lived on, each step would bring two polls and pollOnce() would fail
        // on its exact count. It would also reach its 40th poll after 20 more steps and time out
        // in the middle of this loop. The new wait has its own count, so 39 polls do not end it,
        // and 20 + 39 gives the 59 below.
        for (int poll = 0; poll < 39; ++poll)
            pollOnce(installs);
        test::runQueuedWork();
        QCOMPARE(model().error(), std::nullopt);
        QVERIFY(model().isConnecting());
        QCOMPARE(polls(installs), 59);
    }

    // A consent page that comes once the person has left Connectors (and is
    // not back) opens no browser and waits on nothing; one notice says so.
    // Back on the page before it came, it opens as ever.
    void consentAnsweredAfterThePersonLeft_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("back");
        QTest::addColumn<QString>("notice");
        // The notice names the provider as a person reads it. "lark" is shown as Lark, although it
        // goes through the same start function as Feishu.
        QTest::newRow("slack, left")
                << u"slack"_qs << false
                << u"The Slack sign-in page was not opened because you had left Connectors."_qs;
        QTest::newRow("lark, left")
                << u"lark"_qs << false
                << u"The Lark sign-in page was not opened because you had left Connectors."_qs;
        QTest::newRow("slack, back") << u"slack"_qs << true << QString();
    }
    void consentAnsweredAfterThePersonLeft()
    {
        QFETCH(QString, provider);
        QFETCH(bool, back);
        QFETCH(QString, notice);
        model().setMorvaneClient(client());
        QSignalSpy said(&model(), &IntegrationsViewModel::noticeWhileAway);
        model().setPageShown(true);
        // The start runs until it first has to wait, and then returns here. No event loop runs
        // before wait() below, so the page is left, and possibly shown again, before the cloud's
        // answer can be handled. The order does not depend on timing.
        QCoro::Task<> starting = provider == u"slack" ? model().startSlackOAuth()
                                                      : model().startFeishuOAuth(provider);
        model().setPageShown(false);
        if (back)
            model().setPageShown(true);
        wait(std::move(starting));
        QCOMPARE(m_opener->opened.size(), back ? 1 : 0);
        QCOMPARE(model().isConnecting(), back);
        // Empty in every row: the Lark start is given up because the page was left, and the row
        // that comes back is a Slack one. The same holds for the Feishu wait below.
        QCOMPARE(model().connectingFeishuPlatform(), std::nullopt);
        QCOMPARE(model().slackPollingTask().has_value(), back);
        QCOMPARE(model().feishuPollingTask().has_value(), false);
        QCOMPARE(model().error(), std::nullopt);
        QCOMPARE(said.size(), back ? 0 : 1);
        if (!back)
            QCOMPARE(said.first().first().toString(), notice);
    }

    // Only an absolute https address (or http to this machine) is opened.
    void unsafeConsentAddressIsRefused_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("opened");
        // The opener does try to fetch the addresses of the two accepted rows. Whatever becomes of
        // that is not looked at; the test counts only what was handed over.
        QTest::newRow("https") << u"https://slack.example.test/oauth?x=1"_qs << true;
        QTest::newRow("http loopback") << u"http://127.0.0.1:9/consent"_qs << true;
        QTest::newRow("http elsewhere") << u"http://slack.example.test/oauth"_qs << false;
        QTest::newRow("file") << u"file:///etc/passwd"_qs << false;
        QTest::newRow("script") << u"javascript:alert(1)"_qs << false;
        // A path alone is refused and not completed with the cloud's own address.
        QTest::newRow("relative") << u"/oauth/consent"_qs << false;
    }
    void unsafeConsentAddressIsRefused()
    {
        QFETCH(QString, location);
        QFETCH(bool, opened);
        model().setMorvaneClient(client());
        // The start request is answered with a redirect, and its Location header is the consent
        // address. Scripting the header puts any address in front of the model's check.
        m_cloud.script(u"GET"_qs, u"/api/v1/channels/slack/oauth/start"_qs, 302, "", 0,
                       QJsonObject {{u"Location"_qs, location}});
        wait(model().startSlackOAuth());
        QCOMPARE(m_opener->opened.size(), opened ? 1 : 0);
        QCOMPARE(model().isConnecting(), opened);
        QCOMPARE(model().slackPollingTask().has_value(), opened);
        QCOMPARE(model().error(),
                 opened ? std::nullopt : std::optional(u"OAuth failed: Invalid URL"_qs));
    }

    void refusedStartReportsItsDescription()
    {
        model().setMorvaneClient(client());
        // Here a 401 is an answer to the start and not to a refresh. It shows as a text built from
        // the status and the `message` field, and unlike in rejectedCredentialSignsOut() it does
        // not end the session.
        m_cloud.failNext(u"GET"_qs, u"/api/v1/channels/feishu/oauth/start"_qs, 401,
                         R"({"message":"Token expired"})");
        QSignalSpy signOut(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdSessionExpired);
        wait(model().startFeishuOAuth(u"lark"_qs));
        QCOMPARE(model().error(), u"HTTP 401: Token expired"_qs);
        QCOMPARE(model().connectingFeishuPlatform(), std::nullopt);
        QCOMPARE(signOut.size(), 0);
    }

    // A return link while Slack's authorization is pending: status "error"
    // with a showable code stops the wait and shows the code's text; any
    // other link stops it and reloads.
    void slackReturnLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("text");
        QTest::newRow("error code") << u"quillmar://slack/done?status=error&error=weird_code"_qs
                                    << u"Slack authorization failed: weird_code"_qs;
        // A parameter given twice counts with its first value: "one" and not "two", and the later
        // status=ok does not undo the error.
        QTest::newRow("first items count")
                << u"quillmar://slack/done?status=error&error=one&error=two&status=ok"_qs
                << u"Slack authorization failed: one"_qs;
        QTest::newRow("success") << u"quillmar://slack/done?status=success"_qs << QString();
        QTest::newRow("error without code")
                << u"quillmar://slack/done?status=error"_qs << QString();
        QTest::newRow("no query") << u"quillmar://slack"_qs << QString();
        // A code that may not be shown, here one of 65 characters, makes the link count as one
        // without an error: no text, and the page reloads to see what really happened. The line
        // break in the next row is treated in the same way.
        QTest::newRow("code too long")
                << u"quillmar://slack/done?status=error&error="_qs + QString(65, u'x') << QString();
        QTest::newRow("code that does not print")
                << u"quillmar://slack/done?status=error&error=a%0Ab"_qs << QString();
    }
    void slackReturnLinks()
    {
        QFETCH(QString, link);
        QFETCH(QString, text);
        const QString installs = u"/api/v1/channels/slack/installs"_qs;
        model().setMorvaneClient(client());
        wait(model().startSlackOAuth());
        // One poll makes sure that the wait is really running when the link arrives, so the checks
        // below show it being stopped.
        pollOnce(installs);
        // The counter tells a reload from none. An empty expected text means the link has to start
        // exactly one load, a text means it starts none.
        const quint64 loads = model().loadsStarted();
        wait(model().handleSlackOAuthCallback(QUrl(link)));
        QVERIFY(!model().isConnecting());
        QVERIFY(!model().slackPollingTask());
        QCOMPARE(model().error().value_or(QString()), text);
        QCOMPARE(model().loadsStarted(), text.isEmpty() ? loads + 1 : loads);
        // The wait has stopped.
        const int after = polls(installs);
        // Twenty poll pauses. The count to compare with was taken after the callback, because a
        // reload reads the same list once itself.
        m_clock->advance(60000);
        test::runQueuedWork();
        QCOMPARE(polls(installs), after);
    }

    // A return link after the wait has ended, or with none started (the
    // Connectors page was left, which stops it): an error still shows its
    // text and reloads nothing; any other link clears the flag and reloads.
    void returnLinkAfterTheWait_data()
    {
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("text");
        // "access_denied" has a sentence of its own that calls the authorization cancelled. A code
        // without one, like weird_code, is put into the general text as it is.
        const QString cancelled = u"quillmar://slack/done?status=error&error=access_denied"_qs;
        const QString success = u"quillmar://slack/done?status=success"_qs;
        QTest::newRow("no wait, cancelled")
                << false << cancelled << u"Slack authorization was cancelled"_qs;
        QTest::newRow("page left, cancelled")
                << true << cancelled << u"Slack authorization was cancelled"_qs;
        QTest::newRow("page left, failed")
                << true << u"quillmar://slack/done?status=error&error=weird_code"_qs
                << u"Slack authorization failed: weird_code"_qs;
        QTest::newRow("no wait, success") << false << success << QString();
        QTest::newRow("page left, success") << true << success << QString();
    }
    void returnLinkAfterTheWait()
    {
        QFETCH(bool, started);
        QFETCH(QString, link);
        QFETCH(QString, text);
        model().setMorvaneClient(client());
        if (started) {
            wait(model().startSlackOAuth());
            QVERIFY(model().isConnecting());
            // The browser has had the address (the opener outlives its fetch).
            QTRY_COMPARE_WITH_TIMEOUT(m_opener->fetchedStatuses().size(), 1, 20000);
            // This is what leaving the page amounts to for the wait: the flag and the handle are
            // both cleared, so the link that follows finds nothing pending.
            model().stopChannelPolling();
            QVERIFY(!model().isConnecting());
            QVERIFY(!model().slackPollingTask());
        }
        const quint64 loads = model().loadsStarted();
        wait(model().handleSlackOAuthCallback(QUrl(link)));
        QCOMPARE(model().error().value_or(QString()), text);
        QCOMPARE(model().loadsStarted(), text.isEmpty() ? loads + 1 : loads);
        QVERIFY(!model().isConnecting());
    }

    // The Feishu/Lark return link stops the wait and reloads.
    void feishuReturnLink()
    {
        model().setMorvaneClient(client());
        // Counted before the start, so the single load expected at the end also shows that
        // starting the authorization does not load the page.
        const quint64 loads = model().loadsStarted();
        wait(model().startFeishuOAuth(u"lark"_qs));
        // A platform that is given is recorded as it is; waitsTimeOut() covers the default. The
        // record doubles as the flag for a pending authorization, so the return link has to clear
        // it.
        QCOMPARE(model().connectingFeishuPlatform(), u"lark"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(m_opener->fetchedStatuses().size(), 1, 20000);
        wait(model().handleFeishuOAuthCallback(QUrl(u"quillmar://feishu/done"_qs)));
        QCOMPARE(model().connectingFeishuPlatform(), std::nullopt);
        QVERIFY(!model().feishuPollingTask());
        QCOMPARE(model().loadsStarted(), loads + 1);
    }

    // A list that repeats an id neither stops the program nor reads as a
    // change by itself.
    void repeatedInstallIds()
    {
        const QString installs = u"/api/v1/channels/slack/installs"_qs;
        const QJsonObject one = addItem("slack_installs",
                                        {{u"team_id"_qs, u"T"_qs},
                                         {u"team_name"_qs, u"A"_qs},
                                         {u"updated_at"_qs, u"2025-01-01T00:00:00Z"_qs}});
        QJsonObject again = one;
        again.insert(u"updated_at"_qs, u"2025-01-02T00:00:00Z"_qs);
        // Two entries with one id and dates a day apart. Both are kept in the model, so a lookup
        // by id has to cope with a repeated key.
        setState("slack_installs", QJsonArray {one, again});
        model().setMorvaneClient(client());
        wait(model().load());
        QCOMPARE(model().workspaces().size(), 2);
        wait(model().startSlackOAuth());
        // Each poll returns the same pair. If one entry were measured against the other, January 2
        // would look newer than January 1 and the wait would end; still connecting after two polls
        // shows that this does not happen.
        pollOnce(installs);
        pollOnce(installs);
        QVERIFY(model().isConnecting());
        QCOMPARE(model().error(), std::nullopt);
    }
};

// Makes a main() with a QCoreApplication and no GUI, which is the object ReplyWatcher installs its
// filter on. The moc output is included below because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestIntegrationsViewModel)
#include "tst_integrations_view_model.moc"

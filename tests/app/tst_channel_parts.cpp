// The channels and registrations parts of the integrations model on their
// own, each over a recording host in place of the model, against
// morvane-stub on a manual clock: what a part keeps to itself and what it
// asks of its host (the cloud client, the page's messages, the agents, the
// page load and the lists of the other part).

#include "app/connectors/channels/model/IntegrationsChannels.h"
#include "app/connectors/registration/model/IntegrationsRegistration.h"

#include "cloud/client/MorvaneClient.h"
#include "cloud/records/MorvaneClientError.h"
#include "platform/AppNotifications.h"
#include "platform/Clock.h"
#include "platform/Error.h"

#include "support/StubCloudProcess.h"
#include "support/WaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace vantor;
using namespace vantor::app;
using namespace std::chrono_literals;
using test::StubCloudProcess;
using test::wait;

namespace {

// The account whose channel data the control calls edit. It has to be the one whose key the client
// carries, or items added by a test would not show up in the lists the parts load.
const QString kEmail = u"channel-parts@example.test"_qs;

// Stands where the model stands: keeps the mappings and WeChat accounts the
// registrations part reads and writes through it, and notes every other
// request.
class RecordingHost final : public IntegrationsChannels::Host, public IntegrationsRegistration::Host
{
public:
    // Null until a test sets it, which is the state "no cloud configured". Tests may replace it
    // midway, for example to go on with a key the cloud rejects.
    std::shared_ptr<MorvaneClient> cloud;
    QStringList errors;
    QStringList failures;
    QStringList saveMessages;
    // Each value is kept in order, so a load that raises and then drops the flag reads as {true,
    // false}, and a load that leaves the page's flag alone adds nothing.
    QList<bool> loadingFlags;
    QStringList refreshes;
    QList<QUrl> opened;
    QList<ChannelMapping> mappings;
    QList<WeChatInstall> weChat;
    std::optional<LineLinkStatus> line;
    bool lineUnavailable = false;
    int agentLoads = 0;
    int pageLoads = 0;
    int signOuts = 0;

    // Returns a reference to the member itself, so a client assigned to `cloud` during a test is
    // what the next call sees, without rebuilding either part.
    const std::shared_ptr<MorvaneClient> &morvaneClient() const override { return cloud; }
    void setIsLoading(bool value) override { loadingFlags.append(value); }
    // Only texts are noted. A call that clears the error passes no value and leaves no trace, so
    // `errors` lists the messages raised and says nothing of when they were taken down.
    void setError(std::optional<QString> value) override
    {
        if (value)
            errors.append(*value);
    }
    // Keeps the text and drops the exception, so the tests can tell a general failure from a cloud
    // error in `errors`, but can't check the exception's type.
    void setFailure(const QString &text, const std::exception_ptr &) override
    {
        failures.append(text);
    }
    void setSaveMessage(std::optional<QString> value) override
    {
        if (value)
            saveMessages.append(*value);
    }
    // The body has no suspension point, so the count has gone up by the time the call returns,
    // even if the caller does not wait for the task.
    QCoro::Task<> loadAgents() override
    {
        ++agentLoads;
        co_return;
    }
    QCoro::Task<> load() override
    {
        ++pageLoads;
        co_return;
    }
    void openInPreferredBrowser(const QUrl &url) override { opened.append(url); }
    void handleCloudAuthFailure() override { ++signOuts; }
    // The four refresh methods ignore both flags and note just the name of the list asked for. A
    // test can therefore show which channel was refreshed, but not with which options.
    QCoro::Task<bool> refreshWeComBots(bool, bool) override { return refreshed(u"wecom"_qs); }
    QCoro::Task<bool> refreshWeChatAccounts(bool, bool) override { return refreshed(u"wechat"_qs); }
    QCoro::Task<bool> refreshTeamsBots(bool, bool) override { return refreshed(u"teams"_qs); }
    QCoro::Task<bool> refreshFeishuBots(bool, bool) override { return refreshed(u"feishu"_qs); }
    const QList<WeChatInstall> &weChatInstalls() const override { return weChat; }
    void setWeChatInstalls(QList<WeChatInstall> value) override { weChat = std::move(value); }
    void setLineLink(std::optional<LineLinkStatus> value) override { line = std::move(value); }
    void setLineUnavailable(bool value) override { lineUnavailable = value; }
    void setChannelMappings(QList<ChannelMapping> value) override { mappings = std::move(value); }
    // Filtered afresh from `mappings` at each call. A test that clears or replaces the mappings
    // therefore changes the answer at once, and disabled Teams mappings and other channel types
    // are left out.
    QList<ChannelMapping> enabledTeamsMappings() const override
    {
        QList<ChannelMapping> enabled;
        for (const ChannelMapping &mapping : mappings)
            if (mapping.type == u"teams" && mapping.enabled)
                enabled.append(mapping);
        return enabled;
    }

private:
    // The name is taken by value, so the coroutine owns its copy. The result is true in each case,
    // which tells the registrations part that the refresh succeeded.
    QCoro::Task<bool> refreshed(QString list)
    {
        refreshes.append(list);
        co_return true;
    }
};

} // namespace

// One stub cloud process serves the whole class, while clock, host and both parts are made anew
// for each test. The parts are built with a reference to the host, so the host has to exist before
// them and outlive them.
class TestChannelParts : public QObject
{
    Q_OBJECT

private:
    StubCloudProcess m_cloud;
    QString m_key;
    std::unique_ptr<platform::ManualClock> m_clock;
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<IntegrationsChannels> m_channels;
    std::unique_ptr<IntegrationsRegistration> m_registration;

    // The three accessors dereference their pointers unchecked. They may be used between init()
    // and cleanup(), and not after a test has reset the part in question itself.
    RecordingHost &host() { return *m_host; }
    IntegrationsChannels &channels() { return *m_channels; }
    IntegrationsRegistration &registration() { return *m_registration; }
    // Builds a real client against the stub. The token is waited for first, so the client does not
    // start without its credential. Taking the key as a parameter lets a test pass one the cloud
    // rejects.
    std::shared_ptr<MorvaneClient> client(const QString &key)
    {
        auto auth = std::make_shared<AuthManager>();
        wait(auth->setBearerToken(key));
        return std::make_shared<MorvaneClient>(m_cloud.baseUrl(), auth);
    }
    void setState(const char *key, const QJsonValue &value)
    {
        m_cloud.controlCall("POST", u"/control/channels/set"_qs,
                            QJsonDocument(QJsonObject {{u"email"_qs, kEmail},
                                                       {u"key"_qs, QString::fromLatin1(key)},
                                                       {u"value"_qs, value}})
                                    .toJson());
    }
    // Adds one item to a list of the account and returns the stub's answer as an object. Callers
    // that need the id the cloud gave the item read it from there, as the Teams binding test does.
    QJsonObject addItem(const char *list, const QJsonObject &item)
    {
        const QByteArray answer = m_cloud.controlCall(
                "POST", u"/control/channels/items"_qs,
                QJsonDocument(QJsonObject {{u"email"_qs, kEmail},
                                           {u"list"_qs, QString::fromLatin1(list)},
                                           {u"item"_qs, item}})
                        .toJson());
        return QJsonDocument::fromJson(answer).object();
    }
    QJsonObject addTeamsMapping()
    {
        return addItem("mappings",
                       QJsonObject {{u"type"_qs, u"teams"_qs},
                                    {u"name"_qs, u"Chat"_qs},
                                    {u"enabled"_qs, true}});
    }
    // Counts the reads of the mapping list alone. Other methods on the same path are left out, so
    // the number equals the checks made by the binding poll and can be compared after each tick.
    int mappingReads()
    {
        int n = 0;
        for (const QJsonValue &request : m_cloud.requests(u"/api/v1/channels"_qs))
            if (request.toObject().value(u"method").toString() == u"GET")
                ++n;
        return n;
    }
    // Waits until some sleep is registered before moving the clock. An advance made earlier would
    // be spent before the poll began to wait, and the poll would then sit out its full interval
    // again. If no sleep appears in time, the macro leaves this function without advancing.
    void tick(qint64 ms)
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_clock->pendingCalls() > 0, 20000);
        m_clock->advance(ms);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_cloud.start());
        // Must be set before the first client is made, since the clients talk to the stub under
        // its own certificate authority.
        qputenv("VANTOR_CLOUD_TEST_CA", m_cloud.caFile().toUtf8());
        m_key = m_cloud.addAccount(kEmail, u"pw"_qs);
        QVERIFY(!m_key.isEmpty());
    }

    void init()
    {
        // The lists are emptied one by one after the reset, so that the sizes checked in a test,
        // such as exactly one workspace, count just the items that test added.
        m_cloud.reset();
        for (const char *list :
             {"slack_installs", "mappings", "feishu_installs", "feishu_app_installs",
              "wecom_installs", "wechat_installs", "teams_installs"})
            setState(list, QJsonArray());
        setState("line_link", QJsonValue::Null);
        m_clock = std::make_unique<platform::ManualClock>();
        m_host = std::make_unique<RecordingHost>();
        // Both parts sleep through the same sleeper on the same clock. One advance therefore moves
        // the waits of both, and pendingCalls() counts them together.
        auto sleeper = std::make_shared<ContinuousIntegrationSleeper>(*m_clock);
        m_channels = std::make_unique<IntegrationsChannels>(*m_host, sleeper);
        m_registration = std::make_unique<IntegrationsRegistration>(*m_host, sleeper);
    }

    void cleanup()
    {
        // The reverse of init(): the parts hold a reference to the host and go first. The clock
        // stays until the next init() replaces it, so it outlives every wait that ends with the
        // parts.
        m_registration.reset();
        m_channels.reset();
        m_host.reset();
    }

    // The standard failure mapping reaches the page through the host; a
    // rejected credential signs out and stops the WeCom poll, whatever
    // `reportErrors` says.
    void channelFailuresGoToTheHost_data()
    {
        // The rows pair a status with what must reach the page. 404 takes the short text and 503
        // the long one, while 429 has words of its own. The 403 row signs out although reporting
        // is off, and the unreported 404 leaves nothing.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("reportErrors");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<int>("signOuts");
        const QStringList none;
        QTest::newRow("401") << 401 << true << none << 1;
        QTest::newRow("403 unreported") << 403 << false << none << 1;
        QTest::newRow("429") << 429 << true
                             << QStringList {u"Too many requests, retry in a moment"_qs} << 0;
        QTest::newRow("404") << 404 << true << QStringList {u"short"_qs} << 0;
        QTest::newRow("503") << 503 << true << QStringList {u"long"_qs} << 0;
        QTest::newRow("404 unreported") << 404 << false << none << 0;
    }

    void channelFailuresGoToTheHost()
    {
        QFETCH(int, status);
        QFETCH(bool, reportErrors);
        QFETCH(QStringList, errors);
        QFETCH(int, signOuts);
        const IntegrationTaskHandle poll;
        // The part gets a copy of this handle. Copies share their state, so the test can see
        // through its own copy whether the part cancelled the poll.
        channels().setWeComPollingTask(poll);
        // This path announces the rejected credential through the application-wide notification,
        // so a spy on it is used here and not the host's signOuts counter.
        QSignalSpy signedOut(&platform::AppNotifications::shared(),
                             &platform::AppNotifications::vdSessionExpired);
        channels().reportChannelFailure(
                std::make_exception_ptr(MorvaneClientError::httpError(status, u"body"_qs)),
                u"short"_qs, u"long"_qs, reportErrors);
        QCOMPARE(host().errors, errors);
        QCOMPARE(int(signedOut.size()), signOuts);
        // The expected number of sign-outs decides both checks. With 401 it is 1, so the poll is
        // cancelled and its handle dropped. With 404 it is 0, so the poll goes on and the part
        // still holds it.
        QCOMPARE(poll.isCancelled(), signOuts == 1);
        QCOMPARE(channels().weComPollingTask().has_value(), signOuts == 0);
        QVERIFY(host().failures.isEmpty());
    }

    // What is not the cloud's own failure keeps its class for the toast.
    void otherFailuresKeepTheirClass()
    {
        channels().reportChannelFailure(std::make_exception_ptr(std::runtime_error("disk")),
                                        u"short"_qs, u"long"_qs, true);
        // The exception's own text, "disk", is passed on, and neither the short nor the long text
        // is used. The second call below has reporting off, so the list stays at this one entry.
        QCOMPARE(host().failures, QStringList {u"disk"_qs});
        channels().reportChannelFailure(std::make_exception_ptr(std::runtime_error("quiet")),
                                        u"short"_qs, u"long"_qs, false);
        QCOMPARE(host().failures, QStringList {u"disk"_qs});
        QVERIFY(host().errors.isEmpty());
    }

    // Without a cloud client the channels part moves nothing; with one, the
    // page's loading flag, the agents, the page load and the browser are
    // the host's, the lists the part's.
    void channelsAskTheHostForWhatIsNotTheirs()
    {
        // With no client the refreshes return false before they touch anything. The empty flag
        // list and the agent count of 0 show that no loading state was raised that would need to
        // be dropped again.
        QVERIFY(!wait(channels().refreshSlack()));
        QVERIFY(!wait(channels().refreshWeComBots(true, true)));
        channels().startChannelPolling();
        QVERIFY(!channels().weComPollingTask() && !channels().weChatPollingTask());
        QVERIFY(host().loadingFlags.isEmpty() && host().agentLoads == 0);

        // The same part object goes on with the new client, as it asks the host for it and needs
        // no rebuilding.
        host().cloud = client(m_key);
        const QJsonObject workspace =
                addItem("slack_installs",
                        QJsonObject {{u"team_id"_qs, u"T1"_qs}, {u"team_name"_qs, u"Acme"_qs}});
        QSignalSpy workspacesChanged(&channels(), &IntegrationsChannels::workspacesChanged);
        QVERIFY(wait(channels().refreshSlack()));
        QCOMPARE(host().loadingFlags, (QList<bool> {true, false}));
        QCOMPARE(host().agentLoads, 1);
        QCOMPARE(channels().workspaces().size(), 1);
        QCOMPARE(workspacesChanged.size(), 1);

        QSignalSpy loadingWeCom(&channels(), &IntegrationsChannels::isLoadingWeComChanged);
        addItem("wecom_installs",
                QJsonObject {{u"bot_id"_qs, u"bot-1"_qs},
                             {u"display_name"_qs, u"Support"_qs},
                             {u"agent_name"_qs, u"writer"_qs},
                             {u"subscriber_status"_qs, u"connected"_qs}});
        QVERIFY(wait(channels().refreshWeComBots(true, true)));
        QCOMPARE(channels().weComInstalls().size(), 1);
        QCOMPARE(loadingWeCom.size(), 2); // the channel's own flag, up and down
        // Still the two values left by the Slack refresh. The WeCom refresh raised and dropped its
        // own flag and did not touch the page's.
        QCOMPARE(host().loadingFlags.size(), 2);

        // Starting the authorization opens one address, notes the platform and starts a poll. The
        // callback undoes the last two and asks the host for one page load. If the poll outlived
        // the callback, it would go on waiting for an answer already received.
        wait(channels().startFeishuOAuth(u"lark"_qs));
        QCOMPARE(host().opened.size(), 1);
        QCOMPARE(channels().connectingFeishuPlatform(), u"lark"_qs);
        QVERIFY(channels().feishuPollingTask());
        wait(channels().handleFeishuOAuthCallback());
        QCOMPARE(host().pageLoads, 1);
        QCOMPARE(channels().connectingFeishuPlatform(), std::nullopt);
        QVERIFY(!channels().feishuPollingTask());

        wait(channels().deleteWeComBot(channels().weComInstalls().first().id));
        QVERIFY(channels().weComInstalls().isEmpty());
        QCOMPARE(host().saveMessages, QStringList {u"WeCom bot deleted"_qs});
        QVERIFY(host().errors.isEmpty() && host().failures.isEmpty());
        Q_UNUSED(workspace);
    }

    // Without a cloud client each form says so where its sheet shows it:
    // the WeCom and Teams forms on the page's banner (the host's), the
    // Feishu/Lark form and the code sheets on their own texts.
    void registrationWithoutCloud()
    {
        // The forms are filled with valid values first. Otherwise validation would stop the
        // registration before the missing cloud client was noticed, and other texts would appear.
        registration().setWeComBotId(u"bot-1"_qs);
        registration().setWeComBotSecret(u"s3cret"_qs);
        wait(registration().registerWeComBot());
        registration().setTeamsAppId(u"app-1"_qs);
        registration().setTeamsAppPassword(u"pa55"_qs);
        wait(registration().registerTeamsBot());
        const QString notConfigured = u"Morvane Cloud not configured — check Settings"_qs;
        QCOMPARE(host().errors, (QStringList {notConfigured, notConfigured}));
        // Nothing was sent, so the secrets stay in the forms.
        QCOMPARE(registration().weComBotSecret(), u"s3cret"_qs);

        // Presenting the sheet sets the channel. The Feishu/Lark registration does nothing at all
        // without one, so the error text checked below would stay unset.
        registration().presentFeishuAppRegistration(u"feishu"_qs);
        registration().setFeishuAppId(u"cli_1"_qs);
        registration().setFeishuAppSecret(u"s3cret"_qs);
        wait(registration().registerFeishuApp());
        QCOMPARE(registration().feishuAppFormError(), notConfigured);
        wait(registration().startLinePairing());
        QCOMPARE(registration().lineConnectError(), notConfigured);
        wait(registration().generateTeamsBindingCode());
        QCOMPARE(registration().teamsConnectError(), notConfigured);
        // Still the two banner messages of WeCom and Teams. The three calls since then put their
        // message on their own sheets and left the host alone.
        QCOMPARE(host().errors.size(), 2);
        QVERIFY(host().refreshes.isEmpty() && host().saveMessages.isEmpty());
    }

    // A registration refreshes its channel's list through the host and
    // reports there; a rejected credential is the host's to handle.
    void registrationsGoThroughTheHost()
    {
        host().cloud = client(m_key);
        registration().presentWeComRegistration();
        // Opening the sheet asks the host for the agents once, since the form needs an agent name
        // to choose.
        QCOMPARE(host().agentLoads, 1);
        QVERIFY(registration().isShowingWeComRegistration());
        registration().setWeComBotId(u"bot-7"_qs);
        registration().setWeComBotSecret(u"s3cret"_qs);
        registration().setWeComAgentName(u"writer"_qs);
        wait(registration().registerWeComBot());
        QCOMPARE(host().refreshes, QStringList {u"wecom"_qs});
        QCOMPARE(host().saveMessages, QStringList {u"WeCom bot registered"_qs});
        QVERIFY(!registration().isShowingWeComRegistration());
        // On success the secret is wiped along with the closing of the sheet. In the case without
        // a cloud above it was kept, because nothing had been sent.
        QVERIFY(registration().weComBotSecret().isEmpty());

        host().cloud = client(u"not-a-key"_qs);
        registration().setTeamsAppId(u"app-1"_qs);
        registration().setTeamsAppPassword(u"pa55"_qs);
        wait(registration().registerTeamsBot());
        // The registrations part tells the host directly of the rejected credential. Neither the
        // form nor the banner gets a text, so the user is not shown a second message beside the
        // sign-out.
        QCOMPARE(host().signOuts, 1);
        QCOMPARE(registration().teamsFormError(), std::nullopt);
        QVERIFY(host().errors.isEmpty());
    }

    // The Teams binding watches the host's mappings: the ids noted when the
    // code came, then each check writes the cloud's list through the host
    // and ends when an enabled Teams mapping not noted shows up.
    void teamsBindingWatchesTheHostsMappings()
    {
        host().cloud = client(m_key);
        const QJsonObject before = addTeamsMapping();
        // The host's copy of the mapping is built by hand with the id the cloud gave it. That id
        // is what gets noted when the code is minted: the noted set is {this id} and the count 1.
        ChannelMapping noted;
        noted.id = QUuid::fromString(before.value(u"id").toString());
        noted.type = u"teams"_qs;
        noted.enabled = true;
        host().mappings = {noted};

        wait(registration().presentTeamsConnect());
        QVERIFY(registration().teamsBindingCode());
        QCOMPARE(registration().teamsMappingIDsAtMint(), QSet<QUuid> {noted.id});
        QCOMPARE(registration().teamsConversationCountAtMint(), 1);
        QVERIFY(registration().teamsBindPollTask());

        // Emptied so that the next check has something to prove: the mapping found in the host
        // afterwards can only have been written by the poll. Its id was noted at the mint, so the
        // sheet stays open.
        host().mappings.clear();
        tick(3000);
        QTRY_COMPARE_WITH_TIMEOUT(mappingReads(), 1, 20000);
        // One pending sleep means that the check has been worked through and the poll waits again.
        // The second mapping is added only after that, so it belongs to the next check.
        QTRY_COMPARE_WITH_TIMEOUT(m_clock->pendingCalls(), 1, 20000);
        QCOMPARE(host().mappings.size(), 1);
        QCOMPARE(host().mappings.first().id, noted.id);
        QVERIFY(registration().isShowingTeamsConnect());

        // The stub gives this mapping a new id that is not in the noted set. The next check
        // therefore finds two mappings, one of them new, and closes the sheet, drops the code and
        // ends the poll.
        addTeamsMapping();
        tick(3000);
        QTRY_VERIFY_WITH_TIMEOUT(!registration().isShowingTeamsConnect(), 20000);
        QCOMPARE(host().mappings.size(), 2);
        QCOMPARE(host().saveMessages, QStringList {u"Teams conversation connected"_qs});
        QCOMPARE(registration().teamsBindingCode(), std::nullopt);
        QVERIFY(!registration().teamsBindPollTask());
    }

    // The page load's channel lists are the part's: a later call takes over
    // from one still waiting for its first answer, whose answers then write
    // nothing, and a part gone mid-load ends it quietly. The page's loading
    // flag stays the host's to drop.
    void channelListLoadsKeepTheLatest()
    {
        QVERIFY(!wait(channels().loadChannelLists()));
        host().cloud = client(m_key);
        addItem("slack_installs",
                QJsonObject {{u"team_id"_qs, u"T1"_qs}, {u"team_name"_qs, u"Acme"_qs}});
        addItem("feishu_installs",
                QJsonObject {{u"app_id"_qs, u"cli"_qs},
                             {u"app_name"_qs, u"Ops"_qs},
                             {u"tenant_key"_qs, u"t"_qs}});
        addItem("wecom_installs",
                QJsonObject {{u"bot_id"_qs, u"bot-1"_qs},
                             {u"display_name"_qs, u"Support"_qs},
                             {u"agent_name"_qs, u"writer"_qs}});
        addTeamsMapping();
        QSignalSpy workspaces(&channels(), &IntegrationsChannels::workspacesChanged);
        QSignalSpy mappings(&channels(), &IntegrationsChannels::channelMappingsChanged);
        QSignalSpy feishu(&channels(), &IntegrationsChannels::feishuInstallsChanged);
        QSignalSpy weCom(&channels(), &IntegrationsChannels::weComInstallsChanged);

        // Both loads are under way before either is waited for. The later one returns true and the
        // earlier one false, and each list's signal fires once. Two signals would mean that the
        // overtaken load had written as well.
        QCoro::Task<bool> earlier = channels().loadChannelLists();
        QCoro::Task<bool> later = channels().loadChannelLists();
        QVERIFY(wait(std::move(later)));
        QVERIFY(!wait(std::move(earlier)));
        QCOMPARE(workspaces.size(), 1);
        QCOMPARE(mappings.size(), 1);
        QCOMPARE(feishu.size(), 1);
        QCOMPARE(weCom.size(), 1);
        QCOMPARE(channels().workspaces().size(), 1);
        QCOMPARE(channels().channelMappings().size(), 1);
        QCOMPARE(channels().feishuInstalls().size(), 1);
        QCOMPARE(channels().weComInstalls().size(), 1);
        // A caller that raised the page's flag has to lower it itself, since these loads leave it
        // untouched even when they succeed.
        QVERIFY(host().loadingFlags.isEmpty());
        QVERIFY(host().errors.isEmpty() && host().failures.isEmpty());

        // The part is destroyed while its coroutine is still waiting for an answer. The coroutine
        // has to notice this on resuming and return false without touching members that no longer
        // exist.
        QCoro::Task<bool> orphaned = channels().loadChannelLists();
        m_channels.reset();
        QVERIFY(!wait(std::move(orphaned)));
    }

    // Each part stops only its own waits; a part gone ends its waits.
    void partsStopTheirOwnWaits()
    {
        host().cloud = client(m_key);
        channels().startChannelPolling();
        wait(registration().presentLineConnect());
        QVERIFY(channels().weComPollingTask() && channels().weChatPollingTask());
        QVERIFY(registration().lineLinkPollTask());
        // Handles are copied out before anything is stopped. The part drops its own handle when it
        // stops a poll, so the copy is the one way left to see that the poll was really cancelled.
        const IntegrationTaskHandle wecom = *channels().weComPollingTask();
        const IntegrationTaskHandle line = *registration().lineLinkPollTask();

        // Stops the LINE wait of the registrations part and leaves the channels part's WeCom poll
        // running. That poll ends with stopChannelPolling() further down.
        registration().stopPolls();
        QVERIFY(line.isCancelled() && !registration().lineLinkPollTask());
        QVERIFY(!wecom.isCancelled() && channels().weComPollingTask());
        QVERIFY(registration().linePairing()); // the sheet keeps its code

        wait(registration().presentTeamsConnect());
        const IntegrationTaskHandle teams = *registration().teamsBindPollTask();
        // No stop is called for the Teams poll. Destroying the part has to cancel it, or the poll
        // would wake up later with its owner gone.
        m_registration.reset();
        QVERIFY(teams.isCancelled());
        channels().stopChannelPolling();
        QVERIFY(wecom.isCancelled());
        QVERIFY(!channels().weComPollingTask() && !channels().weChatPollingTask());
    }
};

QTEST_MAIN(TestChannelParts)
#include "tst_channel_parts.moc"

// The LINE, WeCom, WeChat, Teams and Lark/Feishu sections of the connectors
// page: the badges, labels and short ids by table, then the page state's
// rows and actions against morvane-stub (seeded installs, refresh toasts,
// the LINE link, chats loading, mapping saves and their failures).

#include "app/connectors/IntegrationsPageState.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/connectors/channels/ChannelSectionRules.h"
#include "engine/client/DaemonClient.h"

#include "cloud/client/MorvaneClient.h"
#include "core/Json.h"
#include "design/feedback/ToastManager.h"
#include "platform/Clock.h"

#include "support/QueuedWork.h"
#include "support/StubCloudProcess.h"
#include "support/WaitTask.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace vantor;
using namespace vantor::app;
using namespace std::chrono_literals;
using Rules = ChannelSectionRules;

namespace {

const QString kSectionsEmail = u"channel-sections@example.test"_qs;

class SectionsOpener final : public IntegrationURLOpening
{
public:
    void open(const QUrl &) override { }
};

QStringList sectionToasts(const design::ToastManager &toasts)
{
    QStringList texts;
    for (int row = 0; row < toasts.rowCount(); ++row)
        texts.append(toasts.index(row).data(design::ToastManager::MessageRole).toString());
    return texts;
}

IntegrationsViewModel::AgentItem sectionAgent(const QString &name, const QString &display)
{
    IntegrationsViewModel::AgentItem agent;
    agent.name = name;
    agent.displayName = display;
    return agent;
}

ChannelMapping teamsMapping(const QString &name, std::optional<QString> conversationID,
                            std::optional<QString> type, std::optional<QString> agent)
{
    ChannelMapping mapping;
    mapping.id = QUuid::createUuid();
    mapping.type = u"teams"_qs;
    mapping.name = name;
    mapping.enabled = true;
    ChannelConfig config;
    config.conversationId = conversationID;
    config.conversationType = type;
    config.agentName = agent;
    mapping.config = config;
    return mapping;
}

} // namespace

Q_DECLARE_METATYPE(WeComSubscriberStatus)
Q_DECLARE_METATYPE(WeChatSubscriberStatus)

class TestChannelSections : public QObject
{
    Q_OBJECT

private:
    vantor::test::StubCloudProcess m_cloud;
    QString m_key;
    std::unique_ptr<platform::ManualClock> m_clock;
    std::unique_ptr<IntegrationsViewModel> m_model;
    std::shared_ptr<MorvaneClient> m_client;

    QJsonObject addItem(const char *list, const QJsonObject &item)
    {
        const QByteArray answer = m_cloud.controlCall(
                "POST", u"/control/channels/items"_qs,
                QJsonDocument(QJsonObject {{u"email"_qs, kSectionsEmail},
                                           {u"list"_qs, QString::fromLatin1(list)},
                                           {u"item"_qs, item}})
                        .toJson());
        return QJsonDocument::fromJson(answer).object();
    }
    void setState(const char *key, const QJsonValue &value)
    {
        m_cloud.controlCall("POST", u"/control/channels/set"_qs,
                            QJsonDocument(QJsonObject {{u"email"_qs, kSectionsEmail},
                                                       {u"key"_qs, QString::fromLatin1(key)},
                                                       {u"value"_qs, value}})
                                    .toJson());
    }
    int requestCount(const QString &path) { return int(m_cloud.requests(path).size()); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_cloud.start());
        qputenv("VANTOR_CLOUD_TEST_CA", m_cloud.caFile().toUtf8());
        m_key = m_cloud.addAccount(kSectionsEmail, u"pw"_qs);
        QVERIFY(!m_key.isEmpty());
    }

    void init()
    {
        m_cloud.reset();
        for (const char *list : {"mappings", "feishu_installs", "feishu_app_installs",
                                 "wecom_installs", "wechat_installs", "teams_installs"})
            setState(list, QJsonArray());
        setState("feishu_chats", QJsonObject());
        setState("line_link", QJsonValue::Null);
        m_clock = std::make_unique<platform::ManualClock>();
        m_model = std::make_unique<IntegrationsViewModel>(
                std::make_shared<DaemonClient>(), std::make_shared<SectionsOpener>(),
                std::make_shared<ContinuousIntegrationSleeper>(*m_clock), 200, 3000ms);
        auto auth = std::make_shared<AuthManager>();
        vantor::test::wait(auth->setBearerToken(m_key));
        m_client = std::make_shared<MorvaneClient>(m_cloud.baseUrl(), auth);
        m_model->setMorvaneClient(m_client);
    }

    void cleanup() { m_model.reset(); }

    // ---- Rules.

    void badges()
    {
        const auto badge = [](const char *text, const char *tone) {
            return Rules::Badge {QString::fromLatin1(text), QString::fromLatin1(tone)};
        };
        QCOMPARE(Rules::weComStatusBadge(WeComSubscriberStatus::connected),
                 badge("Connected", "success"));
        QCOMPARE(Rules::weComStatusBadge(WeComSubscriberStatus::disconnected),
                 badge("Disconnected", "warning"));
        QCOMPARE(Rules::weComStatusBadge(WeComSubscriberStatus::failed),
                 badge("Failed", "destructive"));
        QCOMPARE(Rules::weComStatusBadge(WeComSubscriberStatus::unknown),
                 badge("Unknown", "secondary"));
        QCOMPARE(Rules::weChatStatusBadge(WeChatSubscriberStatus::authFailed),
                 badge("Reconnect needed", "destructive"));
        QCOMPARE(Rules::weChatStatusBadge(WeChatSubscriberStatus::failed),
                 badge("Failed", "destructive"));
        QCOMPARE(Rules::weChatStatusBadge(WeChatSubscriberStatus::unknown),
                 badge("Unknown", "secondary"));
        QCOMPARE(Rules::daemonBadge(true), badge("Engine online", "success"));
        QCOMPARE(Rules::daemonBadge(false), badge("Engine offline", "warning"));
        // A word the cloud sends that the application does not know.
        QCOMPARE(
                weComSubscriberStatusFromRaw(u"rebooting").value_or(WeComSubscriberStatus::unknown),
                WeComSubscriberStatus::unknown);
    }

    void agentLabels()
    {
        const Rules::Agents agents {sectionAgent(u"bot"_qs, u"Bot One"_qs),
                                    sectionAgent(u"bot"_qs, u"Second"_qs)};
        QCOMPARE(Rules::lineAgentLabel(std::nullopt, agents), u"Default agent"_qs);
        QCOMPARE(Rules::lineAgentLabel(u""_qs, agents), u"Default agent"_qs);
        QCOMPARE(Rules::lineAgentLabel(u"ghost"_qs, agents), u"ghost"_qs);
        QCOMPARE(Rules::lineAgentLabel(u"bot"_qs, agents), u"Bot One"_qs);
        QCOMPARE(Rules::installAgentLabel(QString(), agents), u"Default"_qs);
        QCOMPARE(Rules::installAgentLabel(u"Bot"_qs, agents), u"Bot"_qs);
        QCOMPARE(Rules::installAgentLabel(u"bot"_qs, agents), u"Bot One"_qs);
    }

    void teamsShortID_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shortID");
        QTest::newRow("thread") << u"19:abcdefghijkl@thread"_qs << u"#GHIJKL"_qs;
        QTest::newRow("plain") << u"1a2b3c4d5e6f"_qs << u"#4D5E6F"_qs;
        QTest::newRow("only separators") << u"a:__--"_qs << u"#A:__--"_qs;
        QTest::newRow("empty") << QString() << u"#"_qs;
        QTest::newRow("at before colon") << u"x@y:z"_qs << u"#Z"_qs;
        QTest::newRow("trimmed ends") << u"a:--ab_c--@t"_qs << u"#AB_C"_qs;
        // Six user-perceived characters: the flag and the accented letter
        // stay whole.
        QTest::newRow("graphemes") << u"a:xy\U0001F1EF\U0001F1F5e\u0301fghi"_qs
                                   << u"#\U0001F1EF\U0001F1F5E\u0301FGHI"_qs;
    }
    void teamsShortID()
    {
        QFETCH(QString, raw);
        QFETCH(QString, shortID);
        QCOMPARE(Rules::teamsConversationShortID(teamsMapping(u"n"_qs, raw, {}, {})), shortID);
    }

    void teamsKinds_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("kind");
        QTest::newRow("personal") << u"personal"_qs << true << u"person"_qs << u"Direct message"_qs;
        QTest::newRow("group") << u"groupChat"_qs << true << u"person.2"_qs << u"Group chat"_qs;
        QTest::newRow("channel") << u"channel"_qs << true << u"number"_qs << u"Channel"_qs;
        QTest::newRow("case differs") << u"Personal"_qs << true
                                      << u"bubble.left.and.bubble.right"_qs << u"Conversation"_qs;
        QTest::newRow("missing") << QString() << false << u"bubble.left.and.bubble.right"_qs
                                 << u"Conversation"_qs;
    }
    void teamsKinds()
    {
        QFETCH(QString, type);
        QFETCH(bool, present);
        QFETCH(QString, icon);
        QFETCH(QString, kind);
        const ChannelMapping mapping =
                teamsMapping(u"n"_qs, u"c"_qs, present ? std::optional(type) : std::nullopt, {});
        QCOMPARE(Rules::teamsConversationIcon(mapping), icon);
        QCOMPARE(Rules::teamsConversationKindLabel(mapping), kind);
    }

    void teamsMappingWithoutConfiguration()
    {
        ChannelMapping mapping;
        mapping.name = u"19:room-one@thread"_qs;
        QCOMPARE(Rules::teamsConversationShortID(mapping), u"#OM-ONE"_qs);
        QCOMPARE(Rules::teamsConversationRawID(mapping), mapping.name);
        QCOMPARE(Rules::teamsConversationAgentLabel(mapping, {}), u"Default"_qs);
        QCOMPARE(Rules::teamsConversationIcon(mapping), u"bubble.left.and.bubble.right"_qs);
        const ChannelMapping named = teamsMapping(u"n"_qs, {}, {}, u"writer"_qs);
        QCOMPARE(Rules::teamsConversationAgentLabel(named, {sectionAgent(u"writer"_qs, u"W"_qs)}),
                 u"W"_qs);
    }

    void feishuMenus()
    {
        QCOMPARE(Rules::mentionsOptionLabel(false), u"Mentions only (needs Bot ID)"_qs);
        QCOMPARE(Rules::replyModeMenuWidth(false), 200);
        QCOMPARE(Rules::mentionsOptionLabel(true), u"Mentions only"_qs);
        QCOMPARE(Rules::replyModeMenuWidth(true), 140);
        const Rules::Agents agents {sectionAgent(u"writer"_qs, u"Writer"_qs)};
        int selected = 7;
        QVariantList options = Rules::agentMenuOptions(u"ghost"_qs, agents, &selected);
        QCOMPARE(options.size(), 2);
        QCOMPARE(options.at(0).toMap().value(u"label"_qs).toString(), u"ghost"_qs);
        QCOMPARE(selected, 0);
        options = Rules::agentMenuOptions(QString(), agents, &selected);
        QCOMPARE(options.size(), 1);
        QCOMPARE(selected, -1);
        options = Rules::agentMenuOptions(u"writer"_qs, agents, &selected);
        QCOMPARE(selected, 0);
        QCOMPARE(Rules::feishuRefreshTooltip(u"lark"_qs), u"Refresh Lark bots"_qs);
        QCOMPARE(Rules::feishuRefreshTooltip(u"Lark"_qs), u"Refresh Feishu bots"_qs);
        QCOMPARE(Rules::feishuRefreshedToast(u"lark"_qs), u"Lark bots refreshed"_qs);
        QCOMPARE(Rules::feishuRefreshedToast(u"feishu"_qs), u"Feishu bots refreshed"_qs);
    }

    // ---- The page state against the stand-in cloud.

    void weComAndWeChatRows()
    {
        addItem("wecom_installs",
                {{u"bot_id"_qs, u"aibot-1"_qs},
                 {u"display_name"_qs, u" \n"_qs},
                 {u"agent_name"_qs, QString()},
                 {u"subscriber_status"_qs, u"connected"_qs}});
        addItem("wecom_installs",
                {{u"bot_id"_qs, u"aibot-2"_qs},
                 {u"display_name"_qs, u"Support"_qs},
                 {u"agent_name"_qs, u"writer"_qs},
                 {u"subscriber_status"_qs, u"failed"_qs}});
        addItem("wechat_installs",
                {{u"ilink_bot_id"_qs, QString()},
                 {u"display_name"_qs, u"  "_qs},
                 {u"agent_name"_qs, QString()},
                 {u"subscriber_status"_qs, u"auth_failed"_qs}});
        IntegrationsPageState page;
        const QAbstractItemModelTester weComTester(
                page.weComRowsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModelTester weChatTester(
                page.weChatRowsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.setViewModel(m_model.get());
        design::ToastManager toasts(*m_clock);
        page.setToast(&toasts);

        page.refreshWeCom();
        QTRY_COMPARE_WITH_TIMEOUT(sectionToasts(toasts), QStringList {u"WeCom bots refreshed"_qs},
                                  20000);
        const QList<ChannelInstallRow> rows = page.weComRowList();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(page.weComRowsModel()->rows(), rows);
        QStringList titles;
        for (const ChannelInstallRow &row : rows)
            titles.append(row.title);
        QVERIFY(titles.contains(u"aibot-1"_qs));
        QVERIFY(titles.contains(u"Support"_qs));
        for (const ChannelInstallRow &row : rows) {
            const bool first = row.botId == u"aibot-1"_qs;
            QCOMPARE(row.agentLabel, first ? u"Default"_qs : u"writer"_qs);
            QCOMPARE(row.statusTone, first ? u"success"_qs : u"destructive"_qs);
        }
        QCOMPARE(page.daemonBadge().value(u"text"_qs).toString(), u"Engine offline"_qs);

        page.refreshWeChat();
        QTRY_COMPARE_WITH_TIMEOUT(toasts.rowCount(), 2, 20000);
        QCOMPARE(sectionToasts(toasts).last(), u"WeChat accounts refreshed"_qs);
        QCOMPARE(page.weChatRowsModel()->rowCount(), 1);
        const ChannelInstallRow account = page.weChatRowsModel()->rows().value(0);
        QCOMPARE(account.title, QString());
        QCOMPARE(account.botId, QString());
        QCOMPARE(account.authFailed, true);
        QCOMPARE(account.statusText, u"Reconnect needed"_qs);

        // A failing refresh: only the model's error toast, the list kept.
        m_cloud.failNext(u"GET"_qs, u"/api/v1/channels/wecom/installs"_qs, 500, "{}");
        page.refreshWeCom();
        QTRY_COMPARE_WITH_TIMEOUT(toasts.rowCount(), 3, 20000);
        QCOMPARE(sectionToasts(toasts).last(),
                 u"Failed to refresh WeCom bots — please try again"_qs);
        QCOMPARE(page.weComRowsModel()->rowCount(), 2);
        QCOMPARE(m_model->isLoadingWeCom(), false);

        // A confirmed removal leaves the list.
        const QString doomed = rows.at(0).installId;
        page.setDeleteWeComTarget(doomed);
        page.confirm(u"deleteWeCom"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(page.weComRowsModel()->rowCount(), 1, 20000);
        QVERIFY(page.weComRowsModel()->rows().at(0).installId != doomed);
    }

    void lineLink()
    {
        IntegrationsPageState page;
        page.setViewModel(m_model.get());
        QVERIFY(vantor::test::wait(m_model->refreshLineLink(false)));
        QCOMPARE(page.lineSection().value(u"body"_qs).toString(), u"notLinked"_qs);
        m_cloud.controlCall("POST", u"/control/channels/line-link"_qs,
                            QJsonDocument(QJsonObject {{u"email"_qs, kSectionsEmail},
                                                       {u"agent_name"_qs, u"ghost"_qs}})
                                    .toJson());
        QVERIFY(vantor::test::wait(m_model->refreshLineLink(false)));
        QVariantMap line = page.lineSection();
        QCOMPARE(line.value(u"body"_qs).toString(), u"linked"_qs);
        QCOMPARE(line.value(u"agentLabel"_qs).toString(), u"ghost"_qs);
        QVERIFY(!line.value(u"linkedAt"_qs).toString().isEmpty());
        // Unavailable wins over a linked status.
        m_model->setLineUnavailable(true);
        line = page.lineSection();
        QCOMPARE(line.value(u"body"_qs).toString(), u"unavailable"_qs);
        QVERIFY(!line.contains(u"agentLabel"_qs));
    }

    void teamsRows()
    {
        m_model->setAvailableAgents({sectionAgent(u"writer"_qs, u"Writer"_qs)});
        ChannelMapping disabled = teamsMapping(u"off"_qs, u"x"_qs, u"channel"_qs, {});
        disabled.enabled = false;
        ChannelMapping bare;
        bare.id = QUuid::createUuid();
        bare.type = u"teams"_qs;
        bare.name = u"General"_qs;
        bare.enabled = true;
        const ChannelMapping group =
                teamsMapping(u"a"_qs, u"19:abcdefghijkl@thread"_qs, u"groupChat"_qs, u"writer"_qs);
        m_model->setChannelMappings({group, disabled, bare});
        IntegrationsPageState page;
        const QAbstractItemModelTester tester(
                page.teamsConversationsModel(),
                QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.setViewModel(m_model.get());
        const QList<TeamsConversationRow> rows = page.teamsConversationsModel()->rows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).kind, u"Group chat"_qs);
        QCOMPARE(rows.at(0).shortId, u"#GHIJKL"_qs);
        QCOMPARE(rows.at(0).tooltip, u"19:abcdefghijkl@thread"_qs);
        QCOMPARE(rows.at(0).agentLabel, u"Writer"_qs);
        QCOMPARE(rows.at(1).tooltip, u"General"_qs);
        QCOMPARE(rows.at(1).agentLabel, u"Default"_qs);
        // Unbinding one takes its row away and leaves the other where it is.
        m_model->setChannelMappings({group, disabled});
        QCOMPARE(page.teamsConversationsModel()->rowCount(), 1);
        QCOMPARE(page.teamsConversationsModel()->rows().at(0).conversationId,
                 rows.at(0).conversationId);
    }

    void feishuSplitChatsAndSaves()
    {
        const QJsonObject lark = addItem("feishu_installs",
                                         {{u"app_id"_qs, u"cli_l"_qs},
                                          {u"app_name"_qs, u"Intl"_qs},
                                          {u"tenant_key"_qs, u"t1"_qs},
                                          {u"locale"_qs, u"en_us"_qs}});
        const QJsonObject feishu = addItem("feishu_installs",
                                           {{u"app_id"_qs, u"cli_f"_qs},
                                            {u"app_name"_qs, u"Mainland"_qs},
                                            {u"tenant_key"_qs, u"t2"_qs},
                                            {u"locale"_qs, u"EN_US"_qs},
                                            {u"base_url"_qs, u"https://open.feishu.cn"_qs}});
        for (const char *type : {"lark", "feishu", "Lark"})
            addItem("feishu_app_installs",
                    {{u"channel_type"_qs, QString::fromLatin1(type)},
                     {u"app_id"_qs, QString(u"cli_"_qs + QString::fromLatin1(type))},
                     {u"agent_name"_qs, QString()},
                     {u"display_name"_qs, u"  "_qs}});
        const QString larkID = lark.value(u"id"_qs).toString();
        setState("feishu_chats",
                 QJsonObject {{larkID,
                               QJsonArray {QJsonObject {{u"chat_id"_qs, u"oc_1"_qs},
                                                        {u"name"_qs, u"Room"_qs},
                                                        {u"chat_type"_qs, u"group"_qs}}}}});
        IntegrationsPageState page;
        page.setViewModel(m_model.get());
        design::ToastManager toasts(*m_clock);
        page.setToast(&toasts);
        page.refreshFeishu(u"lark"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(sectionToasts(toasts), QStringList {u"Lark bots refreshed"_qs},
                                  20000);
        QVERIFY(vantor::test::wait(m_model->refreshChannelMappings()));
        m_model->setFeishuInstalls(vantor::test::wait(m_client->listFeishuInstalls()));

        const auto section = [&page](const char *platform) {
            return page.feishuSections().value(QString::fromLatin1(platform)).toMap();
        };
        QCOMPARE(section("lark").value(u"workspaces"_qs).toList().size(), 1);
        QCOMPARE(section("feishu")
                         .value(u"workspaces"_qs)
                         .toList()
                         .value(0)
                         .toMap()
                         .value(u"appName"_qs),
                 u"Mainland"_qs);
        const QVariantList larkBots = section("lark").value(u"bots"_qs).toList();
        QCOMPARE(larkBots.size(), 1);
        QCOMPARE(larkBots.at(0).toMap().value(u"title"_qs).toString(), u"cli_lark"_qs);
        QCOMPARE(section("feishu").value(u"bots"_qs).toList().size(), 1);

        // Opening the group loads its chats, once.
        QVariantMap group = section("lark").value(u"workspaces"_qs).toList().at(0).toMap();
        QCOMPARE(group.value(u"loaded"_qs).toBool(), false);
        const QString chatsPath = u"/api/v1/channels/feishu/installs/"_qs + larkID + u"/chats"_qs;
        const int before = requestCount(chatsPath);
        page.loadFeishuChats(larkID);
        QTRY_VERIFY_WITH_TIMEOUT(section("lark")
                                         .value(u"workspaces"_qs)
                                         .toList()
                                         .at(0)
                                         .toMap()
                                         .value(u"loaded"_qs)
                                         .toBool(),
                                 20000);
        QCOMPARE(requestCount(chatsPath), before + 1);
        QVariantMap chat = section("lark")
                                   .value(u"workspaces"_qs)
                                   .toList()
                                   .at(0)
                                   .toMap()
                                   .value(u"chats"_qs)
                                   .toList()
                                   .at(0)
                                   .toMap();
        QCOMPARE(chat.value(u"hasAgent"_qs).toBool(), false);
        QCOMPARE(chat.value(u"replyMenuWidth"_qs).toInt(), 200);

        const auto chatRow = [&section] {
            return section("lark")
                    .value(u"workspaces"_qs)
                    .toList()
                    .at(0)
                    .toMap()
                    .value(u"chats"_qs)
                    .toList()
                    .at(0)
                    .toMap();
        };
        // "Set agent": the default agent, every message.
        page.setFeishuChatDefaultAgent(larkID, u"oc_1"_qs, u"Room"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(chatRow().value(u"hasAgent"_qs).toBool(), 20000);
        QJsonObject sent = QJsonDocument::fromJson(m_cloud.lastRequest(u"/api/v1/channels"_qs)
                                                           .value(u"body"_qs)
                                                           .toString()
                                                           .toUtf8())
                                   .object();
        QCOMPARE(sent.value(u"config"_qs).toObject().value(u"agent_name"_qs).toString(), QString());
        QCOMPARE(sent.value(u"config"_qs).toObject().value(u"trigger_mode"_qs).toString(),
                 u"all"_qs);
        QCOMPARE(chatRow().value(u"replyMode"_qs).toString(), u"all"_qs);
        QCOMPARE(chatRow().value(u"agentIndex"_qs).toInt(), -1);

        // Two quick choices of one chat: both are sent, the last answer shows.
        page.chooseFeishuReplyMode(larkID, u"oc_1"_qs, u"Room"_qs, u"silent"_qs);
        page.chooseFeishuChatAgent(larkID, u"oc_1"_qs, u"Room"_qs, u"ghost"_qs);
        const QString mappingPath =
                u"/api/v1/channels/"_qs + json::uuidString(m_model->channelMappings().at(0).id);
        QTRY_COMPARE_WITH_TIMEOUT(m_cloud.requests(mappingPath).size(), 2, 20000);
        // The two saves travel on their own connections, so the stand-in may
        // record them in either order.
        QStringList triggerModes;
        for (const QJsonValue &saved : m_cloud.requests(mappingPath)) {
            const QJsonObject body =
                    QJsonDocument::fromJson(saved.toObject().value(u"body"_qs).toString().toUtf8())
                            .object();
            triggerModes
                    << body.value(u"config"_qs).toObject().value(u"trigger_mode"_qs).toString();
        }
        QVERIFY2(triggerModes.contains(u"silent"_qs), qPrintable(triggerModes.join(u", "_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(chatRow().value(u"agentName"_qs).toString(), u"ghost"_qs, 20000);
        QCOMPARE(chatRow().value(u"agentIndex"_qs).toInt(), 0);

        // A 500: still loading, error toast; a 410: the group goes.
        const int toastsBefore = toasts.rowCount();
        m_model->setFeishuChatsByInstall({});
        m_cloud.failNext(u"GET"_qs, chatsPath, 500, "{}");
        page.loadFeishuChats(larkID);
        QTRY_COMPARE_WITH_TIMEOUT(toasts.rowCount(), toastsBefore + 1, 20000);
        QCOMPARE(section("lark").value(u"workspaces"_qs).toList().at(0).toMap().value(u"loaded"_qs),
                 false);
        m_cloud.failNext(u"GET"_qs, chatsPath, 410, "{}");
        page.loadFeishuChats(larkID);
        QTRY_VERIFY_WITH_TIMEOUT(section("lark").value(u"workspaces"_qs).toList().isEmpty(), 20000);
        QCOMPARE(section("feishu").value(u"workspaces"_qs).toList().size(), 1);
        Q_UNUSED(feishu);
    }

    void refreshWithoutCloudShowsNothing()
    {
        m_model->setMorvaneClient(nullptr);
        IntegrationsPageState page;
        page.setViewModel(m_model.get());
        design::ToastManager toasts(*m_clock);
        page.setToast(&toasts);
        page.refreshWeCom();
        page.refreshWeChat();
        page.refreshFeishu(u"lark"_qs);
        test::runQueuedWork();
        QCOMPARE(toasts.rowCount(), 0);
        QCOMPARE(m_model->isLoadingWeCom(), false);
    }

    void manyRowsNeedNoRequest()
    {
        QList<WeComInstall> bots;
        for (int i = 0; i < 200; ++i) {
            WeComInstall bot;
            bot.id = QUuid::createUuid();
            bot.botId = u"bot-"_qs + QString::number(i);
            bots.append(bot);
        }
        m_model->setWeComInstalls(bots);
        IntegrationsPageState page;
        page.setViewModel(m_model.get());
        const qsizetype before = m_cloud.requests(QString()).size();
        QCOMPARE(page.weComRowsModel()->rowCount(), 200);
        QCOMPARE(m_cloud.requests(QString()).size(), before);
    }
};

QTEST_MAIN(TestChannelSections)
#include "tst_channel_sections.moc"

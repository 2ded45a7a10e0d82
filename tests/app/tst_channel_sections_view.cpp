// The LINE, WeCom, WeChat, Teams and Lark sections by clicks on the real
// connectors page against morvane-stub: seeded rows with their lines and
// badges, a Lark workspace group loading its chats when opened, "Set agent"
// and a reply-mode choice saving, "Create bot" folding out. With
// VANTOR_SECTIONS_SHOTS set to a folder, pictures of each section, light
// and dark, go there.

#include "app/connectors/IntegrationsPageState.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/shell/AppSetup.h"
#include "engine/client/DaemonClient.h"

#include "cloud/client/MorvaneClient.h"
#include "design/feedback/ToastManager.h"
#include "design/theme/Theme.h"
#include "platform/Clock.h"

#include "support/ClipChecks.h"
#include "support/IntegrationsPage.h"
#include "support/Placement.h"
#include "support/QueuedWork.h"
#include "support/StubCloudProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Seeds an account in a stub cloud process through its control calls, has a view model fetch those
// rows, shows the model in a QML window, and then compares the page, the model and the stub's
// request log. The stub, its account key and the clock are shared by both tests, while each test
// builds its own model, engine and window. Seeding has to come before the model's refreshes,
// because the refreshes are what carry the rows over. Nothing here removes a seeded row, so rows
// from one test are still in the account when the next one runs.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using namespace std::chrono_literals;

namespace {

// The account is made under this address and the control calls name it too, so seeded rows land in
// the account whose key the models sign in with.
const QString kSectionsViewEmail = u"channel-sections-view@example.test"_qs;

// Takes the place of the real URL opener: a link the model asks for is appended to a list, and no
// browser starts during a run.
class SectionsViewOpener final : public IntegrationURLOpening
{
public:
    void open(const QUrl &url) override { opened.append(url); }
    QList<QUrl> opened;
};

} // namespace

class TestChannelSectionsView : public QObject
{
    Q_OBJECT

    vantor::test::StubCloudProcess m_cloud;
    // Bearer token of the seeded account, filled once in initTestCase; each test hands it to an
    // AuthManager before its client makes a request.
    QString m_key;
    // Handed to the sleepers and the toast managers. Nothing in this class advances it, whereas
    // the QTest waits below run on real time.
    platform::ManualClock m_clock;

    // Posts one row to the named list of the account and returns the stub's answer as an object.
    // Callers that need the new row's identity read "id" from it, since the id is not part of what
    // they send.
    QJsonObject addItem(const char *list, const QJsonObject &item)
    {
        const QByteArray answer = m_cloud.controlCall(
                "POST", u"/control/channels/items"_qs,
                QJsonDocument(QJsonObject {{u"email"_qs, kSectionsViewEmail},
                                           {u"list"_qs, QString::fromLatin1(list)},
                                           {u"item"_qs, item}})
                        .toJson());
        // An answer that is no JSON object parses to an empty one, so a failed seed shows up later
        // as an empty id and not here.
        return QJsonDocument::fromJson(answer).object();
    }
    // Sets a whole value under one key of the account's channel state, where addItem adds a single
    // row to a list.
    void setState(const char *key, const QJsonValue &value)
    {
        m_cloud.controlCall("POST", u"/control/channels/set"_qs,
                            QJsonDocument(QJsonObject {{u"email"_qs, kSectionsViewEmail},
                                                       {u"key"_qs, QString::fromLatin1(key)},
                                                       {u"value"_qs, value}})
                                    .toJson());
    }
    static void click(QQuickWindow &window, QQuickItem *item)
    {
        // QVERIFY leaves only this function. A null item is recorded as a failure, but the calling
        // test goes on with its next line.
        QVERIFY(item);
        // A row that just appeared may not be placed yet; drawing the window
        // once lays out every item before the click at its centre.
        (void)window.grabWindow();
        QTest::mouseClick(&window, Qt::LeftButton, {}, vantor::test::centreOf(item));
    }
    // Saves a light and a dark picture of the section now on show: "wecom" gives wecom.png and
    // wecom-dark.png. The folder has to exist already, as saving an image creates none.
    static void shoot(QQuickWindow &window, const QString &name)
    {
        const QString dir = qEnvironmentVariable("VANTOR_SECTIONS_SHOTS");
        // An ordinary run returns here and so spends none of the 700 ms of waiting below.
        if (dir.isEmpty())
            return;
        QTest::qWait(300);
        window.grabWindow().save(dir + u'/' + name + u".png");
        design::Theme::shared().setAppearanceOverride(1);
        QTest::qWait(300);
        window.grabWindow().save(dir + u'/' + name + u"-dark.png");
        // The override belongs to the shared theme, so it is set back before the test goes on;
        // otherwise the remaining sections would be drawn dark as well.
        design::Theme::shared().setAppearanceOverride(-1);
        QTest::qWait(100);
    }

private Q_SLOTS:
    // Runs once before the tests, and a failure here keeps them from running. The stub must be up
    // before it can name its CA file or add an account, and the CA path is in the environment
    // before a test builds a client.
    void initTestCase()
    {
        // English is installed because the test below compares texts as a person reads them, such
        // as "All messages".
        vantor::app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_cloud.start());
        qputenv("VANTOR_CLOUD_TEST_CA", m_cloud.caFile().toUtf8());
        m_key = m_cloud.addAccount(kSectionsViewEmail, u"pw"_qs);
        QVERIFY(!m_key.isEmpty());
    }

    // One long walk whose steps build on each other: the chat loads are counted from a single
    // starting number, and the agent set for a chat early on is needed by the menu checks later.
    void sectionsByClicks()
    {
        // Two bots with different subscriber states, so the section has both kinds of badge to lay
        // out. The empty agent name stands for the default agent.
        addItem("wecom_installs",
                {{u"bot_id"_qs, u"aibot-7f3k2"_qs},
                 {u"display_name"_qs, u"Support desk"_qs},
                 {u"agent_name"_qs, QString()},
                 {u"subscriber_status"_qs, u"connected"_qs}});
        addItem("wecom_installs",
                {{u"bot_id"_qs, u"aibot-9q1m4"_qs},
                 {u"display_name"_qs, u"Night shift"_qs},
                 {u"agent_name"_qs, u"writer"_qs},
                 {u"subscriber_status"_qs, u"failed"_qs}});
        addItem("mappings",
                {{u"type"_qs, u"teams"_qs},
                 {u"name"_qs, u"Design review"_qs},
                 {u"enabled"_qs, true},
                 {u"config"_qs,
                  QJsonObject {{u"conversation_id"_qs, u"19:abcdefghijkl@thread.v2"_qs},
                               {u"conversation_type"_qs, u"channel"_qs},
                               {u"agent_name"_qs, u"writer"_qs}}}});
        // Unlike the channel above, this personal conversation has no agent_name key at all; its
        // row has to appear just the same.
        addItem("mappings",
                {{u"type"_qs, u"teams"_qs},
                 {u"name"_qs, u"Ana"_qs},
                 {u"enabled"_qs, true},
                 {u"config"_qs,
                  QJsonObject {{u"conversation_id"_qs, u"a:1a2b3c4d5e6f"_qs},
                               {u"conversation_type"_qs, u"personal"_qs}}}});
        // The install is seeded before its chats because the stub's answer supplies the id under
        // which the chats are filed.
        const QJsonObject lark = addItem("feishu_installs",
                                         {{u"app_id"_qs, u"cli_l"_qs},
                                          {u"app_name"_qs, u"Acme Global"_qs},
                                          {u"tenant_key"_qs, u"t1"_qs},
                                          {u"locale"_qs, u"en_us"_qs}});
        const QString larkID = lark.value(u"id"_qs).toString();
        setState("feishu_chats",
                 QJsonObject {{larkID,
                               QJsonArray {QJsonObject {{u"chat_id"_qs, u"oc_1"_qs},
                                                        {u"name"_qs, u"Launch room"_qs},
                                                        {u"chat_type"_qs, u"group"_qs}},
                                           QJsonObject {{u"chat_id"_qs, u"oc_2"_qs},
                                                        {u"name"_qs, u"Ops"_qs},
                                                        {u"chat_type"_qs, u"group"_qs}}}}});
        // Only oc_2 gets a mapping, so oc_1 is left to offer "Set agent". Its agent "ghost" is not
        // among the agents given to the model, and its mode "silent" makes the later choice of
        // "all" a real change.
        addItem("mappings",
                {{u"type"_qs, u"feishu"_qs},
                 {u"name"_qs, u"Ops"_qs},
                 {u"enabled"_qs, true},
                 {u"config"_qs,
                  QJsonObject {{u"feishu_chat_id"_qs, u"oc_2"_qs},
                               {u"agent_name"_qs, u"ghost"_qs},
                               {u"trigger_mode"_qs, u"silent"_qs}}}});
        m_cloud.controlCall("POST", u"/control/channels/line-link"_qs,
                            QJsonDocument(QJsonObject {{u"email"_qs, kSectionsViewEmail},
                                                       {u"agent_name"_qs, QString()}})
                                    .toJson());

        auto opener = std::make_shared<SectionsViewOpener>();
        auto model = std::make_unique<IntegrationsViewModel>(
                std::make_shared<DaemonClient>(), opener,
                std::make_shared<ContinuousIntegrationSleeper>(m_clock), 200, 3000ms);
        auto auth = std::make_shared<AuthManager>();
        // The token is set and waited for before the client is used, so the refreshes below
        // already go out signed in.
        vantor::test::wait(auth->setBearerToken(m_key));
        auto client = std::make_shared<MorvaneClient>(m_cloud.baseUrl(), auth);
        model->setMorvaneClient(client);
        vantor::test::wait(model->refreshWeComBots(false, false));
        vantor::test::wait(model->refreshChannelMappings());
        vantor::test::wait(model->refreshLineLink(false));
        // Only the installs are fetched here, not their chats. The chat requests counted further
        // down therefore come from opening the group on the page.
        model->setFeishuInstalls(vantor::test::wait(client->listFeishuInstalls()));
        IntegrationsViewModel::AgentItem writer;
        writer.name = u"writer"_qs;
        writer.displayName = u"Writer"_qs;
        model->setAvailableAgents({writer});
        design::ToastManager toasts(m_clock);

        // The view is declared after the engine, the window, the toasts and the model, so it is
        // destroyed first, while what it was built with still exists.
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> view;
        const QString made = test::showIntegrationsView(engine, window, view, model.get(),
                                                        QSizeF(1100, 720), &toasts);
        // The helper returns an empty string on success and otherwise the reason, which then
        // becomes the failure text.
        QVERIFY2(made.isEmpty(), qPrintable(made));
        auto *page = view->property("page").value<IntegrationsPageState *>();
        QVERIFY(page);
        // No engine is started in this test, so the page is told directly that it has one.
        page->setProperty("isDaemonConnected", true);

        // WeCom: both bots with their badges.
        page->selectConnector(u"wecom"_qs);
        // Rows appear some time after the section is chosen, so the first one is waited for; what
        // should stand beside it is then checked at once.
        QTRY_VERIFY_WITH_TIMEOUT(vantor::test::visibleItem(&window, u"weComDelete_Night shift"_qs),
                                 20000);
        QVERIFY(vantor::test::visibleItem(&window, u"weComDelete_Support desk"_qs));
        QVERIFY(!vantor::test::visibleItem(&window, u"weComNotConnected"_qs));
        shoot(window, u"wecom"_qs);
        // In the window's narrowest size the bots' badges wrap: the section
        // keeps to its pane and its buttons stay whole.
        window.resize(600, 470);
        view->setSize(QSizeF(600, 470));
        for (const QString &name :
             {u"weComAddBot"_qs, u"weComRefresh"_qs, u"weComDelete_Night shift"_qs,
              u"weComDelete_Support desk"_qs}) {
            // Looked up anew after the resize instead of keeping a pointer from before it.
            QQuickItem *button = vantor::test::visibleItem(&window, name);
            QVERIFY2(button, qPrintable(name));
            // The result lists the sides on which the button's own rectangle is cut off, so an
            // empty list means it is whole. The check repeats because the new size takes a while
            // to reach the layout.
            QTRY_COMPARE_WITH_TIMEOUT(
                    vantor::test::sidesCutOff(button,
                                              QRectF(0, 0, button->width(), button->height())),
                    QStringList(), 20000);
        }
        // Back to the full size, so the sections that follow are clicked and pictured as they were
        // first shown.
        window.resize(1100, 720);
        view->setSize(QSizeF(1100, 720));

        // LINE, linked to the default agent.
        page->selectConnector(u"line"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(vantor::test::visibleItem(&window, u"lineDisconnect"_qs), 20000);
        QVERIFY(!vantor::test::visibleItem(&window, u"lineNotLinked"_qs));
        shoot(window, u"line"_qs);

        // Teams: two conversations, the disclosure opened by its label.
        page->selectConnector(u"teams"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(
                vantor::test::visibleItem(&window, u"teamsUnbind_Design review"_qs), 20000);
        QVERIFY(vantor::test::visibleItem(&window, u"teamsUnbind_Ana"_qs));
        QVERIFY(!vantor::test::visibleItem(&window, u"teamsNoBots"_qs));
        // A disclosure to a screen reader, collapsed and then expanded; no
        // check box.
        const auto disclosureState = [&window] {
            QQuickItem *row = vantor::test::visibleItem(&window, u"teamsCreateBot"_qs);
            // The accessibility properties sit on a child of the named row, not on the row itself.
            // Children without accessibleExpandable are passed over, and if none has it the result
            // is an empty string.
            for (QQuickItem *keys : row->childItems()) {
                if (!keys->property("accessibleExpandable").isValid())
                    continue;
                // Joins the three flags into one comparable text: true, false, false gives
                // "expandable", and true, true, false gives "expandable expanded". A control that
                // had turned into a check box would add " checkable" and fail both comparisons.
                return u"%1%2%3"_qs.arg(
                        keys->property("accessibleExpandable").toBool() ? u"expandable"_qs : u""_qs,
                        keys->property("accessibleExpanded").toBool() ? u" expanded"_qs : u""_qs,
                        keys->property("checkable").toBool() ? u" checkable"_qs : u""_qs);
            }
            return QString();
        };
        QCOMPARE(disclosureState(), u"expandable"_qs);
        click(window, vantor::test::visibleItem(&window, u"teamsCreateBot"_qs));
        // Checked in the order the click takes effect: first the page's state, then what a screen
        // reader is told, then the content that folds out.
        QTRY_VERIFY_WITH_TIMEOUT(page->property("teamsAdvancedExpanded").toBool(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(disclosureState(), u"expandable expanded"_qs, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(vantor::test::visibleItem(&window, u"teamsNoBots"_qs), 20000);
        shoot(window, u"teams"_qs);

        // Lark: the group loads its chats when opened.
        page->selectConnector(u"lark"_qs);
        const QString chatsPath = u"/api/v1/channels/feishu/installs/"_qs + larkID + u"/chats"_qs;
        // Taken before the group is opened, so the later checks count added loads whatever was
        // requested earlier.
        const qsizetype loadsBefore = m_cloud.requests(chatsPath).size();
        QTRY_VERIFY_WITH_TIMEOUT(
                vantor::test::visibleItem(&window, u"feishuWorkspaceToggle_Acme Global"_qs), 20000);
        click(window, vantor::test::visibleItem(&window, u"feishuWorkspaceToggle_Acme Global"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(vantor::test::visibleItem(&window, u"feishuSetAgent_oc_1"_qs),
                                 20000);
        // No waiting is needed: the chat row just seen comes from the answer, so its request is
        // already in the log. Exactly one more also rules out a double load.
        QCOMPARE(m_cloud.requests(chatsPath).size(), loadsBefore + 1);
        // The mapped chat shows its two menus where the unmapped one shows "Set agent".
        QVERIFY(vantor::test::visibleItem(&window, u"feishuReplyMode_oc_2"_qs));
        QVERIFY(vantor::test::visibleItem(&window, u"feishuAgent_oc_2"_qs));
        // A click a busy window did not take is repeated while the chat has
        // no agent choice yet.
        for (int attempt = 0; attempt < 4 && !model->agentNameForFeishuChat(u"oc_1"_qs);
             ++attempt) {
            click(window, vantor::test::visibleItem(&window, u"feishuSetAgent_oc_1"_qs));
            // has_value tells "no choice yet" apart from a saved choice of the default agent,
            // whose name is empty. With 4 attempts of up to 5 seconds each, the loop ends after
            // about 20 seconds at the latest.
            QTest::qWaitFor([&] { return model->agentNameForFeishuChat(u"oc_1"_qs).has_value(); },
                            5000);
        }
        // An optional without a value does not equal an empty string, so this passes only once the
        // choice of the default agent is really there.
        QTRY_COMPARE_WITH_TIMEOUT(model->agentNameForFeishuChat(u"oc_1"_qs), QString(), 20000);
        QCOMPARE(model->replyModeForFeishuChat(u"oc_1"_qs), u"all"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(vantor::test::visibleItem(&window, u"feishuReplyMode_oc_1"_qs),
                                 20000);
        shoot(window, u"lark"_qs);

        // A reply-mode choice saves.
        click(window, vantor::test::visibleItem(&window, u"feishuReplyMode_oc_2"_qs));
        // The options carry the menu's name and their index: _0 is the first one, which sets the
        // mode to "all".
        QTRY_VERIFY_WITH_TIMEOUT(vantor::test::visibleItem(&window, u"feishuReplyMode_oc_2_0"_qs),
                                 20000);
        click(window, vantor::test::visibleItem(&window, u"feishuReplyMode_oc_2_0"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(model->replyModeForFeishuChat(u"oc_2"_qs), u"all"_qs, 20000);
        // Saving a new reply mode must leave the chat's agent as it was.
        QCOMPARE(model->agentNameForFeishuChat(u"oc_2"_qs), u"ghost"_qs);
        // The menus show the row's choices.
        QTRY_COMPARE_WITH_TIMEOUT(vantor::test::visibleItem(&window, u"feishuReplyMode_oc_2"_qs)
                                          ->property("currentLabel")
                                          .toString(),
                                  u"All messages"_qs, 20000);
        // The menu has to show the stored name even though "ghost" is not one of the agents the
        // model offers.
        QCOMPARE(vantor::test::visibleItem(&window, u"feishuAgent_oc_2"_qs)
                         ->property("currentLabel")
                         .toString(),
                 u"ghost"_qs);

        // Closing and opening again loads once more.
        click(window, vantor::test::visibleItem(&window, u"feishuWorkspaceToggle_Acme Global"_qs));
        // The rows must be gone before the next click, so that this click opens the group again
        // and the count goes from one added load to two.
        QTRY_VERIFY_WITH_TIMEOUT(!vantor::test::visibleItem(&window, u"feishuSetAgent_oc_1"_qs),
                                 20000);
        click(window, vantor::test::visibleItem(&window, u"feishuWorkspaceToggle_Acme Global"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(m_cloud.requests(chatsPath).size(), loadsBefore + 2, 20000);

        // Without a bot id the mentions option is shown but cannot be chosen.
        QTRY_VERIFY_WITH_TIMEOUT(vantor::test::visibleItem(&window, u"feishuReplyMode_oc_1"_qs),
                                 20000);
        click(window, vantor::test::visibleItem(&window, u"feishuReplyMode_oc_1"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(vantor::test::visibleItem(&window, u"feishuReplyMode_oc_1_1"_qs),
                                 20000);
        QQuickItem *mentions = vantor::test::visibleItem(&window, u"feishuReplyMode_oc_1_1"_qs);
        QCOMPARE(mentions->property("text").toString(), u"Mentions only (needs Bot ID)"_qs);
        QVERIFY(!mentions->isEnabled());
        // Counted right before the click, so that an added request could only come from it.
        const qsizetype savesBefore = m_cloud.requests(u"/api/v1/channels"_qs).size();
        click(window, mentions);
        // A save that the click had merely queued gets its turn before the count is compared.
        test::runQueuedWork();
        QCOMPARE(m_cloud.requests(u"/api/v1/channels"_qs).size(), savesBefore);
        QCOMPARE(model->replyModeForFeishuChat(u"oc_1"_qs), u"all"_qs);
        // The disabled option leaves the menu open, and it has to go before the group's toggle is
        // clicked again.
        QTest::keyClick(&window, Qt::Key_Escape);

        // A group closed while its chats load: the answer lands in the
        // model only, the gone content is not touched.
        click(window, vantor::test::visibleItem(&window, u"feishuWorkspaceToggle_Acme Global"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(
                !vantor::test::visibleItem(&window, u"feishuSetAgent_oc_1"_qs)
                        && !vantor::test::visibleItem(&window, u"feishuReplyMode_oc_1"_qs),
                20000);
        // Holds back the next chat answer, so that the second of the two clicks below closes the
        // group while its load is still under way.
        m_cloud.delayNext(u"GET"_qs, chatsPath, 400);
        click(window, vantor::test::visibleItem(&window, u"feishuWorkspaceToggle_Acme Global"_qs));
        click(window, vantor::test::visibleItem(&window, u"feishuWorkspaceToggle_Acme Global"_qs));
        // The opening click adds the third load and the closing click adds none.
        QTRY_COMPARE_WITH_TIMEOUT(m_cloud.requests(chatsPath).size(), loadsBefore + 3, 20000);
        // Outlasts the 400 of the delay, so the answer has arrived when the next two checks look
        // for its effects.
        QTest::qWait(600);
        QVERIFY(!vantor::test::visibleItem(&window, u"feishuReplyMode_oc_1"_qs));
        // Both chats, oc_1 and oc_2, are in the model although the group on the page is closed.
        QCOMPARE(model->feishuChatsByInstall().value(QUuid::fromString(larkID)).size(), 2);
    }

    // A bot's name too long for its row is cut with "…": pointing at it
    // shows the whole name, which is also what a screen reader reads; a
    // name that fits shows no tooltip.
    void cutBotNamesShowWhole_data()
    {
        QTest::addColumn<QString>("connector");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QJsonObject>("install");
        // The row is found by this prefix followed by the install's id, and titleName then finds
        // the text inside that row, so rows of other bots cannot be mistaken for it.
        QTest::addColumn<QString>("rowPrefix");
        QTest::addColumn<QString>("titleName");
        // Long enough to be cut in the 610 wide view and short enough to fit once the view is 2600
        // wide; the test needs both.
        const QString name = u"Customer support desk for the whole northern region, "_qs
                             u"weekdays and weekends"_qs;
        QTest::newRow("WeCom") << u"wecom"_qs << u"wecom_installs"_qs
                               << QJsonObject {{u"bot_id"_qs, u"aibot-long"_qs},
                                               {u"agent_name"_qs, QString()},
                                               {u"display_name"_qs, name},
                                               {u"subscriber_status"_qs, u"connected"_qs}}
                               << u"weComBot_"_qs << u"weComBotTitle"_qs;
        QTest::newRow("WeChat") << u"wechat"_qs << u"wechat_installs"_qs
                                << QJsonObject {{u"ilink_bot_id"_qs, u"bot_long"_qs},
                                                {u"display_name"_qs, name},
                                                {u"subscriber_status"_qs, u"connected"_qs}}
                                << u"weChatAccount_"_qs << u"weChatAccountTitle"_qs;
        QTest::newRow("Teams") << u"teams"_qs << u"teams_installs"_qs
                               << QJsonObject {{u"app_id"_qs, u"app-long"_qs},
                                               {u"app_tenant_id"_qs, QString()},
                                               {u"display_name"_qs, name}}
                               << u"teamsBot_"_qs << u"teamsBotTitle"_qs;
        // Lark bots come from feishu_app_installs with the channel type "lark", a different list
        // from the workspace installs that the other test seeds.
        QTest::newRow("Lark") << u"lark"_qs << u"feishu_app_installs"_qs
                              << QJsonObject {{u"app_id"_qs, u"cli_long"_qs},
                                              {u"channel_type"_qs, u"lark"_qs},
                                              {u"agent_name"_qs, QString()},
                                              {u"display_name"_qs, name}}
                              << u"feishuBot_"_qs << u"feishuBotTitle"_qs;
    }
    void cutBotNamesShowWhole()
    {
        QFETCH(QString, connector);
        QFETCH(QString, list);
        QFETCH(QJsonObject, install);
        QFETCH(QString, rowPrefix);
        QFETCH(QString, titleName);
        QAccessible::setActive(true);
        // Switches accessibility off again on every way out, including the early returns of
        // failing checks.
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        const QString name = install.value(u"display_name"_qs).toString();
        const QUuid installID =
                QUuid::fromString(addItem(qPrintable(list), install).value(u"id"_qs).toString());
        // A seed that failed gives a null id and stops the test here, before it would wait for a
        // row that cannot appear.
        QVERIFY(!installID.isNull());
        // Row names end in the bare id, while QUuid::toString puts braces round it by default.
        const QString id = installID.toString(QUuid::WithoutBraces);

        auto model = std::make_unique<IntegrationsViewModel>(
                std::make_shared<DaemonClient>(), std::make_shared<SectionsViewOpener>(),
                std::make_shared<ContinuousIntegrationSleeper>(m_clock), 200, 3000ms);
        auto auth = std::make_shared<AuthManager>();
        vantor::test::wait(auth->setBearerToken(m_key));
        model->setMorvaneClient(std::make_shared<MorvaneClient>(m_cloud.baseUrl(), auth));
        vantor::test::wait(model->refreshWeComBots(false, false));
        vantor::test::wait(model->refreshWeChatAccounts(false, false));
        vantor::test::wait(model->refreshTeamsBots(false, false));
        vantor::test::wait(model->refreshFeishuBots(false, false));
        design::ToastManager toasts(m_clock);

        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        // As narrow as the window's minimum size leaves the page beside the
        // sidebar, and tall enough for every row.
        const QSizeF size(900 - 290, 1000);
        std::unique_ptr<QQuickItem> view;
        const QString made =
                test::showIntegrationsView(engine, window, view, model.get(), size, &toasts);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        auto *page = view->property("page").value<IntegrationsPageState *>();
        QVERIFY(page);
        // The Teams bots sit inside the folded part of that section. It is opened for each data
        // row, as the other connectors do not depend on it.
        QVERIFY(page->setProperty("teamsAdvancedExpanded", true));
        page->selectConnector(connector);

        QQuickItem *row = nullptr;
        // The assignment runs again on each try, so row ends up holding the item that was finally
        // found.
        QTRY_VERIFY_WITH_TIMEOUT((row = vantor::test::visibleItem(&window, rowPrefix + id)), 20000);
        QQuickItem *title = vantor::test::itemNamed(row, titleName);
        QVERIFY(title);
        QVERIFY(vantor::test::waitSettled(title));
        // Cutting changes only what is drawn: the text property keeps the whole name, and
        // truncated reports the cut.
        QCOMPARE(title->property("text").toString(), name);
        QVERIFY(title->property("truncated").toBool());
        // ToolTip is an attached property, so its name is resolved through the imports of the
        // title's own QML context; without that context the read would find nothing.
        const auto toolTip = [title](const char *field) {
            return QQmlProperty(title, u"ToolTip."_qs + QLatin1String(field), qmlContext(title))
                    .read();
        };
        QCOMPARE(toolTip("visible").toBool(), false);
        // From outside the row onto the name.
        QTest::mouseMove(&window, QPoint(1, 1));
        QTest::mouseMove(&window, vantor::test::centreOf(title));
        QTRY_VERIFY_WITH_TIMEOUT(toolTip("visible").toBool(), 20000);
        QCOMPARE(toolTip("text").toString(), name);
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(title);
        QVERIFY(read);
        QCOMPARE(read->text(QAccessible::Name), name);

        // Once the whole name fits, pointing at it shows nothing more.
        window.resize(QSize(2600, 1000));
        view->setSize(QSizeF(2600, 1000));
        QTRY_VERIFY_WITH_TIMEOUT(!title->property("truncated").toBool(), 20000);
        QVERIFY(vantor::test::waitSettled(title));
        // The wider layout has moved the title's centre, so the pointer is sent there again. The
        // check then waits, because the tooltip from before may still be on show.
        QTest::mouseMove(&window, vantor::test::centreOf(title));
        QTRY_VERIFY_WITH_TIMEOUT(!toolTip("visible").toBool(), 20000);
    }
};

// Supplies main with an application object. The moc file is included below because the Q_OBJECT
// class lives in this source file.
QTEST_MAIN(TestChannelSectionsView)
#include "tst_channel_sections_view.moc"

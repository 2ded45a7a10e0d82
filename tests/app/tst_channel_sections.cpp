// The LINE, WeCom, WeChat, Teams and Lark/Feishu sections of the connectors
// page: the badges, labels and short ids by table, then the page state's
// rows and actions against morvane-stub (seeded installs, refresh toasts,
// the LINE link, chats loading, mapping saves and their failures).

#include "app/connectors/IntegrationsPageState.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/connectors/channels/ChannelSectionRules.h"
#include "app/connectors/core/AgentLabel.h"
#include "app/connectors/registration/CodeLinkSheetState.h"
#include "engine/client/DaemonClient.h"

#include "cloud/client/MorvaneClient.h"
#include "core/Json.h"
#include "design/feedback/ToastManager.h"
#include "platform/Clock.h"

#include "support/LanguageScope.h"
#include "support/QueuedWork.h"
#include "support/StubCloudProcess.h"
#include "support/WaitTask.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using namespace vantor::app;
using namespace std::chrono_literals;
using Rules = ChannelSectionRules;

namespace {

// The value of the menu's current choice, none without one.
std::optional<QString> currentValue(const QList<ChannelOptionRow> &options)
{
    // The first row marked current wins. An empty value still counts as a choice, because the
    // default agent's entry carries an empty string.
    for (const ChannelOptionRow &option : options)
        if (option.current)
            return option.value;
    // No current row gives nullopt, which a plain QString could not tell from the default agent's
    // empty value.
    return std::nullopt;
}

// Every control call names the account by this address, so it has to be the one initTestCase()
// registers. Otherwise the seeded items would belong to an account the client is not signed in to.
const QString kSectionsEmail = u"channel-sections@example.test"_qs;

// The view model wants something to open links with. This one drops them, so no test starts a
// browser.
class SectionsOpener final : public IntegrationURLOpening
{
public:
    void open(const QUrl &) override { }
};

// The rows with their ages ("3 seconds ago") left out: the list and the
// model each read the wall clock when they were made.
QList<ChannelInstallRow> withoutAges(QList<ChannelInstallRow> rows)
{
    // The list came in by value, so clearing the ages changes the copy alone and the caller's rows
    // keep theirs.
    for (ChannelInstallRow &row : rows)
        row.age.clear();
    return rows;
}

// The texts come in the manager's row order. Tests read last() as the newest toast, so they depend
// on new toasts being added at the end.
QStringList sectionToasts(const design::ToastManager &toasts)
{
    QStringList texts;
    for (int row = 0; row < toasts.rowCount(); ++row)
        texts.append(toasts.index(row).data(design::ToastManager::MessageRole).toString());
    return texts;
}

// Only the two names are filled in. Whatever else an agent item holds stays at its defaults.
IntegrationsViewModel::AgentItem sectionAgent(const QString &name, const QString &display)
{
    IntegrationsViewModel::AgentItem agent;
    agent.name = name;
    agent.displayName = display;
    return agent;
}

// Builds an enabled mapping that has a configuration even when all three optionals are none. The
// case of no configuration at all is a different one and is built by hand in
// teamsMappingWithoutConfiguration() and teamsRows().
ChannelMapping teamsMapping(const QString &name, std::optional<QString> conversationID,
                            std::optional<QString> type, std::optional<QString> agent)
{
    ChannelMapping mapping;
    // A fresh id for each call, so that two mappings with the same name are still different by id.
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

// These specialise a Qt template, so they have to stand at global scope, outside the unnamed
// namespace above. The enum names resolve through the using directives.
Q_DECLARE_METATYPE(WeComSubscriberStatus)
Q_DECLARE_METATYPE(WeChatSubscriberStatus)

class TestChannelSections : public QObject
{
    Q_OBJECT

private:
    // One stub process serves the whole class: initTestCase() starts it and init() clears it
    // between tests.
    vantor::test::StubCloudProcess m_cloud;
    // The bearer key of the account, fetched once and given to a new AuthManager before each test.
    QString m_key;
    // Declared before the model, so it is destroyed after it. The model's sleeper is built on this
    // clock.
    std::unique_ptr<platform::ManualClock> m_clock;
    std::unique_ptr<IntegrationsViewModel> m_model;
    // The same client the model was given, kept here so that a test can also ask the cloud
    // directly, as the Lark/Feishu test does for its installs.
    std::shared_ptr<MorvaneClient> m_client;

    // Appends one item to a named list of the account and returns the stub's answer. The answer
    // carries the id the stub assigned, which the chats test needs as a key. An answer that is not
    // a JSON object comes back as an empty object, so a missing id shows up as an empty string.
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
    // Sets one whole value of the account's channel state, unlike addItem(), which adds to a list.
    // init() clears the lists with it by sending empty arrays.
    void setState(const char *key, const QJsonValue &value)
    {
        m_cloud.controlCall("POST", u"/control/channels/set"_qs,
                            QJsonDocument(QJsonObject {{u"email"_qs, kSectionsEmail},
                                                       {u"key"_qs, QString::fromLatin1(key)},
                                                       {u"value"_qs, value}})
                                    .toJson());
    }
    // The number of requests recorded for a path so far. Compare it with a count taken earlier in
    // the test, because an earlier step may have asked for the same path.
    int requestCount(const QString &path) { return int(m_cloud.requests(path).size()); }

private Q_SLOTS:
    void initTestCase()
    {
        // If a check fails here, Qt Test runs none of the test functions, so they can take a
        // running stub and a valid key for granted.
        QVERIFY(m_cloud.start());
        // The certificate path goes into the environment before init() builds the first client,
        // and is only known once the process has started.
        qputenv("VANTOR_CLOUD_TEST_CA", m_cloud.caFile().toUtf8());
        // init() uses this key again after each m_cloud.reset(), so the account has to survive
        // that reset.
        m_key = m_cloud.addAccount(kSectionsEmail, u"pw"_qs);
        QVERIFY(!m_key.isEmpty());
    }

    // Qt Test calls this before each test function and before each row of the data-driven ones.
    // The order matters: the stub is emptied first, then the clock is made, then the model on that
    // clock, and the client comes last.
    void init()
    {
        m_cloud.reset();
        // The lists belong to the account, which lives through all the tests. Emptying them keeps
        // one test's installs and mappings out of the next.
        for (const char *list : {"mappings", "feishu_installs", "feishu_app_installs",
                                 "wecom_installs", "wechat_installs", "teams_installs"})
            setState(list, QJsonArray());
        // The chats are an object keyed by install id, not a list, so their empty state is an
        // empty object.
        setState("feishu_chats", QJsonObject());
        // A null link is the state that lineLink() expects to see as "notLinked".
        setState("line_link", QJsonValue::Null);
        // No test moves this clock forward. The toast counts below build on that: a test that
        // expects two toasts and then three needs the earlier ones to be there still.
        m_clock = std::make_unique<platform::ManualClock>();
        m_model = std::make_unique<IntegrationsViewModel>(
                std::make_shared<DaemonClient>(), std::make_shared<SectionsOpener>(),
                std::make_shared<ContinuousIntegrationSleeper>(*m_clock), 200, 3000ms);
        auto auth = std::make_shared<AuthManager>();
        // The token is in place before the client exists, so even its first request carries the
        // key.
        vantor::test::wait(auth->setBearerToken(m_key));
        m_client = std::make_shared<MorvaneClient>(m_cloud.baseUrl(), auth);
        m_model->setMorvaneClient(m_client);
    }

    // The model goes before init() replaces the clock it was built on. The page states are locals
    // of the test functions, so they are already gone when this runs and none is left holding a
    // pointer to the model.
    void cleanup() { m_model.reset(); }

    // ---- Rules.

    void badges()
    {
        // Takes plain literals so that each expectation reads as text and tone on one line.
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
        // A lost sign-in and a plain failure share the "destructive" tone; only the text tells the
        // user that reconnecting helps.
        QCOMPARE(Rules::weChatStatusBadge(WeChatSubscriberStatus::authFailed),
                 badge("Reconnect needed", "destructive"));
        QCOMPARE(Rules::weChatStatusBadge(WeChatSubscriberStatus::failed),
                 badge("Failed", "destructive"));
        QCOMPARE(Rules::weChatStatusBadge(WeChatSubscriberStatus::unknown),
                 badge("Unknown", "secondary"));
        QCOMPARE(Rules::daemonBadge(true), badge("Engine online", "success"));
        // An engine that is off is a warning, not an error, the same tone as a disconnected WeCom
        // bot.
        QCOMPARE(Rules::daemonBadge(false), badge("Engine offline", "warning"));
        // A word the cloud sends that the application does not know.
        QCOMPARE(
                weComSubscriberStatusFromRaw(u"rebooting").value_or(WeComSubscriberStatus::unknown),
                WeComSubscriberStatus::unknown);
    }

    void agentLabels()
    {
        // Both agents are named "bot" on purpose: the lookup has to stop at the first, so "Bot
        // One" is expected below and never "Second".
        const Rules::Agents agents {sectionAgent(u"bot"_qs, u"Bot One"_qs),
                                    sectionAgent(u"bot"_qs, u"Second"_qs)};
        // For LINE, no agent and an empty agent name mean the same thing. The wording is "Default
        // agent" here, while an install's pill says just "Default".
        QCOMPARE(Rules::lineAgentLabel(std::nullopt, agents), u"Default agent"_qs);
        QCOMPARE(Rules::lineAgentLabel(u""_qs, agents), u"Default agent"_qs);
        // A name that is not in the list, such as that of a deleted agent, is shown as it is, so
        // the user still sees what the link points to.
        QCOMPARE(Rules::lineAgentLabel(u"ghost"_qs, agents), u"ghost"_qs);
        QCOMPARE(Rules::lineAgentLabel(u"bot"_qs, agents), u"Bot One"_qs);
        QCOMPARE(Rules::installAgentLabel(QString(), agents), u"Default"_qs);
        // Names are matched with their case: "Bot" is not "bot", so it counts as unknown and is
        // shown unchanged instead of as "Bot One".
        QCOMPARE(Rules::installAgentLabel(u"Bot"_qs, agents), u"Bot"_qs);
        QCOMPARE(Rules::installAgentLabel(u"bot"_qs, agents), u"Bot One"_qs);
    }

    // The fixed default agent is one word wherever the connectors name it,
    // in the user's language: a bot's pill, the pickers' entries and the
    // label of a picker that has it chosen.
    void defaultAgentIsOneWord()
    {
        // Declared first, so it is destroyed last: the labels of every object below are made and
        // read in Japanese.
        const vantor::test::LanguageScope japanese(u"ja"_qs);
        const QString word = qtTrId("Default");
        // qtTrId() returns the id itself when no translation is loaded. Without this check a
        // missing translation would make word "Default", and untranslated labels would pass the
        // comparisons below.
        QVERIFY(word != u"Default");
        // The default agent has to be first in the list, because firstLabel reads row 0 of each
        // picker.
        const Rules::Agents agents {IntegrationsViewModel::AgentItem::defaultAgent(),
                                    sectionAgent(u"writer"_qs, u"Writer"_qs)};
        // The agents are set before the page and the sheet are attached, so their pickers have
        // entries to show as soon as they get the model.
        m_model->setAvailableAgents(agents);
        IntegrationsPageState page;
        page.setViewModel(m_model.get());
        CodeLinkSheetState teamsSheet;
        teamsSheet.setViewModel(m_model.get());
        teamsSheet.setChannel(u"teams"_qs);
        // With an empty picker index(0) is invalid and the label comes out empty, so that case
        // fails the comparison instead of crashing.
        const auto firstLabel = [](ChannelOptionListModel *options) {
            return options->index(0).data(ChannelOptionListModel::LabelRole).toString();
        };
        // Each entry reaches the word by its own route: the rules, the page's pickers and labels,
        // or the code sheet. The first half of a pair is only there to name the place in a
        // failure. No WeChat account is set up here, and its agent is still expected to read as
        // the default.
        const QList<std::pair<const char *, QString>> shown {
                {"bot pill", Rules::installAgentLabel(QString(), agents)},
                {"chat menu", Rules::agentMenuOptions(QString(), agents).first().label},
                {"picker entry", firstLabel(page.agentOptionsModel())},
                {"WeChat picker entry", firstLabel(page.weChatAgentOptionsModel())},
                {"chosen in a picker", page.agentLabel(QString())},
                {"listed agent", page.listedAgentLabel(QString())},
                {"WeChat account's agent", page.weChatConnectedAgentLabel()},
                {"code sheet picker entry", firstLabel(teamsSheet.agentOptionsModel())},
                {"code sheet's chosen", teamsSheet.agentLabel()},
        };
        // QVERIFY2 is used for its message: a plain comparison in a loop would not say which of
        // the places has the wrong word.
        for (const auto &[where, label] : shown)
            QVERIFY2(label == word, qPrintable(u"%1: %2"_qs.arg(QLatin1String(where), label)));
        // A named agent, and a default agent given a name, keep their names.
        QCOMPARE(Rules::installAgentLabel(u"writer"_qs, agents), u"Writer"_qs);
        QCOMPARE(page.agentLabel(u"writer"_qs), u"Writer"_qs);
        // A display name of its own beats the translated word, even on the item that
        // defaultAgent() returns.
        IntegrationsViewModel::AgentItem renamed = IntegrationsViewModel::AgentItem::defaultAgent();
        renamed.displayName = u"Everyone"_qs;
        QCOMPARE(connectorAgentLabel(renamed), u"Everyone"_qs);
    }

    void teamsShortID_data()
    {
        // The expected rule: take what follows the colon, cut it at the next "@", trim separators
        // from both ends, keep the last six characters, then put them in capitals after a "#".
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shortID");
        // "19:abcdefghijkl@thread" is cut to "abcdefghijkl"; its last six letters are "ghijkl",
        // shown as "#GHIJKL".
        QTest::newRow("thread") << u"19:abcdefghijkl@thread"_qs << u"#GHIJKL"_qs;
        // With neither a colon nor an "@", the whole id is used: the last six of "1a2b3c4d5e6f"
        // are "4d5e6f".
        QTest::newRow("plain") << u"1a2b3c4d5e6f"_qs << u"#4D5E6F"_qs;
        // After the colon only separators remain and trimming leaves nothing, so the whole raw id
        // is used instead. "a:__--" is exactly six characters long and stays complete.
        QTest::newRow("only separators") << u"a:__--"_qs << u"#A:__--"_qs;
        // An id that is present but empty gives the bare "#". The mapping in this test is named
        // "n", so the row also shows that an empty id does not fall back to the name; only a
        // missing one does.
        QTest::newRow("empty") << QString() << u"#"_qs;
        // The "@" before the colon must not end the text. The part after the colon is taken first,
        // which leaves "z".
        QTest::newRow("at before colon") << u"x@y:z"_qs << u"#Z"_qs;
        // The text between the colon and the "@" is "--ab_c--". The outer dashes go and the
        // underscore inside stays, so the result is shorter than six characters and is not padded.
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
        // The raw id goes in as a present optional in every row, even when it is empty.
        QCOMPARE(Rules::teamsConversationShortID(teamsMapping(u"n"_qs, raw, {}, {})), shortID);
    }

    void teamsKinds_data()
    {
        QTest::addColumn<QString>("type");
        // An empty string in the type column could mean an empty type or none at all, so this flag
        // tells the test when to pass nullopt.
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("kind");
        QTest::newRow("personal") << u"personal"_qs << true << u"person"_qs << u"Direct message"_qs;
        QTest::newRow("group") << u"groupChat"_qs << true << u"person.2"_qs << u"Group chat"_qs;
        QTest::newRow("channel") << u"channel"_qs << true << u"number"_qs << u"Channel"_qs;
        // The type is compared with its case, so "Personal" is not a direct message and gets the
        // general icon and label, the same as a missing type.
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
        // No configuration is set here, so each rule has to fall back to the mapping's name or to
        // a default without reading one.
        ChannelMapping mapping;
        mapping.name = u"19:room-one@thread"_qs;
        // The name goes through the same shortening as an id: "room-one" lies between the colon
        // and the "@", and its last six characters are "om-one".
        QCOMPARE(Rules::teamsConversationShortID(mapping), u"#OM-ONE"_qs);
        // The raw id is not shortened, because the rows use it as their tooltip.
        QCOMPARE(Rules::teamsConversationRawID(mapping), mapping.name);
        QCOMPARE(Rules::teamsConversationAgentLabel(mapping, {}), u"Default"_qs);
        QCOMPARE(Rules::teamsConversationIcon(mapping), u"bubble.left.and.bubble.right"_qs);
        // A configuration with an agent but no conversation id: the agent's label does not depend
        // on the id being there.
        const ChannelMapping named = teamsMapping(u"n"_qs, {}, {}, u"writer"_qs);
        QCOMPARE(Rules::teamsConversationAgentLabel(named, {sectionAgent(u"writer"_qs, u"W"_qs)}),
                 u"W"_qs);
    }

    // The group models of the Slack and Lark/Feishu sections change in
    // place: a row whose fields change is reported changed where it is, its
    // children's models stay the same objects and report their own changes,
    // and the children of a row that went are deleted.
    void channelGroupModelsChangeInPlace()
    {
        using Tester = QAbstractItemModelTester;
        const auto options = [](const QString &current) {
            // Two entries, of which the one whose value equals current is marked. An empty current
            // marks the default entry, so moving the choice to the writer changes both rows.
            QList<ChannelOptionRow> rows {{.value = QString(), .label = u"Default"_qs},
                                          {.value = u"writer"_qs, .label = u"Writer"_qs}};
            for (ChannelOptionRow &row : rows)
                row.current = row.value == current;
            return rows;
        };
        const auto channel = [&options](const QString &id, const QString &agent) {
            // The agent decides both the label and the marked option, so giving a channel another
            // agent changes its own row and its menu together.
            return SlackChannelRow {.channelId = id,
                                    .name = id.toLower(),
                                    .hasAgent = true,
                                    .agentLabel = agent.isEmpty() ? u"Default"_qs : u"Writer"_qs,
                                    .options = options(agent)};
        };
        SlackWorkspaceListModel slack;
        // The tester listens to the model's signals and fails the running test when rows and
        // signals disagree, so each setRows() below is also checked for a consistent order of
        // notifications.
        const Tester slackTester(&slack, Tester::FailureReportingMode::QtTest);
        slack.setRows({{.workspaceId = u"w1"_qs, .teamName = u"Acme"_qs},
                       {.workspaceId = u"w2"_qs,
                        .teamName = u"Beta"_qs,
                        .loaded = true,
                        .channels = {channel(u"C1"_qs, QString()), channel(u"C2"_qs, QString())}}});
        QCOMPARE(slack.rowCount(), 2);
        // The address is kept to check later that the update left this same object in place. A
        // view bound to it would lose its scroll position and open menus if it were replaced.
        SlackChannelListModel *channels = slack.channelsOf(u"w2"_qs);
        QVERIFY(channels);
        QCOMPARE(slack.data(slack.index(1), SlackWorkspaceListModel::ChannelsRole)
                         .value<SlackChannelListModel *>(),
                 channels);
        QCOMPARE(slack.data(slack.index(1), SlackWorkspaceListModel::ChannelCountRole).toInt(), 2);
        const Tester channelTester(channels, Tester::FailureReportingMode::QtTest);
        ChannelOptionListModel *c2Options = channels->optionsOf(u"C2"_qs);
        QVERIFY(c2Options);
        const Tester optionTester(c2Options, Tester::FailureReportingMode::QtTest);
        // w1 has no channels and still has a channels model. The QPointer turns null when that
        // object is deleted, which a raw pointer could not show.
        QPointer<SlackChannelListModel> goneChannels = slack.channelsOf(u"w1"_qs);
        QVERIFY(goneChannels);

        // The spies start after the first fill, so they count only what the second setRows()
        // reports.
        QSignalSpy slackChanged(&slack, &QAbstractItemModel::dataChanged);
        QSignalSpy slackReset(&slack, &QAbstractItemModel::modelReset);
        QSignalSpy channelsChanged(channels, &QAbstractItemModel::dataChanged);
        QSignalSpy channelsInserted(channels, &QAbstractItemModel::rowsInserted);
        QSignalSpy channelsRemoved(channels, &QAbstractItemModel::rowsRemoved);
        QSignalSpy optionsChanged(c2Options, &QAbstractItemModel::dataChanged);
        QSignalSpy optionsRemoved(c2Options, &QAbstractItemModel::rowsRemoved);
        // C2 takes the writer: its row and two of its options change where
        // they are; the first workspace goes.
        slack.setRows(
                {{.workspaceId = u"w2"_qs,
                  .teamName = u"Beta"_qs,
                  .loaded = true,
                  .channels = {channel(u"C1"_qs, QString()), channel(u"C2"_qs, u"writer"_qs)}}});
        QCOMPARE(slack.rowCount(), 1);
        // Both levels below the workspace are the same objects as before, although w2 moved from
        // row 1 to row 0 and C2 has new contents.
        QCOMPARE(slack.channelsOf(u"w2"_qs), channels);
        QCOMPARE(channels->optionsOf(u"C2"_qs), c2Options);
        QCOMPARE(slackReset.size(), 0);
        QCOMPARE(slackChanged.size(), 1);
        // A row of 0 shows that w1 was taken out before w2 reported its change; the other way
        // round the index would have been 1.
        QCOMPARE(slackChanged.at(0).at(0).toModelIndex().row(), 0);
        // C1 is equal before and after and must not be reported. The single change is at row 1,
        // which is C2.
        QCOMPARE(channelsChanged.size(), 1);
        QCOMPARE(channelsChanged.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(channels->data(channels->index(1), SlackChannelListModel::AgentLabelRole),
                 u"Writer"_qs);
        // Adding both counts checks with one comparison that no channel was taken out and put
        // back.
        QCOMPARE(channelsInserted.size() + channelsRemoved.size(), 0);
        // One signal for each row that changed: the default entry lost its mark and the writer
        // gained it.
        QCOMPARE(optionsChanged.size(), 2);
        QCOMPARE(optionsRemoved.size(), 0);
        QCOMPARE(c2Options->data(c2Options->index(1), ChannelOptionListModel::CurrentRole), true);
        QCOMPARE(c2Options->data(c2Options->index(0), ChannelOptionListModel::CurrentRole), false);
        // Objects given to deleteLater() go when the event loop delivers the deferred delete. No
        // loop runs at this point, so the events are delivered by hand before the pointer is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!goneChannels);

        // Lark/Feishu: the chats and their two menus alike; a chat that
        // moves keeps its menus.
        const auto chat = [](const QString &id, const QString &mode) {
            // replyModeOptions() gives three entries with the one for mode marked. The agent menu
            // stays the same throughout, so only the reply menu can report changes.
            return FeishuChatRow {.chatId = id,
                                  .name = id,
                                  .hasAgent = true,
                                  .replyMenuWidth = 200,
                                  .replyOptions = Rules::replyModeOptions(false, mode),
                                  .agentOptions = {{.value = QString(), .label = u"Default"_qs}}};
        };
        FeishuWorkspaceListModel feishu;
        const Tester feishuTester(&feishu, Tester::FailureReportingMode::QtTest);
        feishu.setRows({{.workspaceId = u"i1"_qs,
                         .appName = u"Ops"_qs,
                         .loaded = true,
                         .chats = {chat(u"oc_1"_qs, u"all"_qs), chat(u"oc_2"_qs, u"all"_qs)}}});
        FeishuChatListModel *chats = feishu.chatsOf(u"i1"_qs);
        QVERIFY(chats);
        const Tester chatTester(chats, Tester::FailureReportingMode::QtTest);
        ChannelOptionListModel *replies = chats->replyOptionsOf(u"oc_2"_qs);
        // The pointer for the reply menu is used further on; for the agent menu it is enough that
        // there is one.
        QVERIFY(replies && chats->agentOptionsOf(u"oc_2"_qs));
        const Tester replyTester(replies, Tester::FailureReportingMode::QtTest);
        QCOMPARE(chats->data(chats->index(1), FeishuChatListModel::ReplyOptionsRole)
                         .value<ChannelOptionListModel *>(),
                 replies);
        QSignalSpy chatsMoved(chats, &QAbstractItemModel::rowsMoved);
        QSignalSpy repliesChanged(replies, &QAbstractItemModel::dataChanged);
        // Two changes in one update: the chats swap places and oc_2 goes from "all" to "silent".
        // The reply menu has to follow its chat to the new row and still report the new choice.
        feishu.setRows({{.workspaceId = u"i1"_qs,
                         .appName = u"Ops"_qs,
                         .loaded = true,
                         .chats = {chat(u"oc_2"_qs, u"silent"_qs), chat(u"oc_1"_qs, u"all"_qs)}}});
        QCOMPARE(feishu.chatsOf(u"i1"_qs), chats);
        QCOMPARE(chats->replyOptionsOf(u"oc_2"_qs), replies);
        // Swapping two rows takes a single move, not a removal and an insertion, which would have
        // cost oc_2 its menu models.
        QCOMPARE(chatsMoved.size(), 1);
        QCOMPARE(chats->data(chats->index(0), FeishuChatListModel::ChatIdRole), u"oc_2"_qs);
        QCOMPARE(repliesChanged.size(), 2); // "all" off, "silent" on
        QCOMPARE(feishu.data(feishu.index(0), FeishuWorkspaceListModel::ChatCountRole).toInt(), 2);
        // With the last workspace its child models go too, so chats and replies must not be used
        // after this line.
        feishu.setRows({});
        QCOMPARE(feishu.rowCount(), 0);
        // An id that is not in the list gives a null pointer, so callers have to check before they
        // use the result.
        QCOMPARE(feishu.chatsOf(u"i1"_qs), nullptr);
    }

    void feishuMenus()
    {
        // Without the bot's id the label is longer, and the menu is 200 wide instead of 140 to
        // hold it.
        QCOMPARE(Rules::mentionsOptionLabel(false), u"Mentions only (needs Bot ID)"_qs);
        QCOMPARE(Rules::replyModeMenuWidth(false), 200);
        QCOMPARE(Rules::mentionsOptionLabel(true), u"Mentions only"_qs);
        QCOMPARE(Rules::replyModeMenuWidth(true), 140);
        const Rules::Agents agents {sectionAgent(u"writer"_qs, u"Writer"_qs)};
        // "ghost" is not among the agents, so the menu puts an entry for it in front of the writer
        // and marks it. Otherwise the menu would show no choice for a chat that has one.
        QList<ChannelOptionRow> options = Rules::agentMenuOptions(u"ghost"_qs, agents);
        QCOMPARE(options.size(), 2);
        QCOMPARE(options.at(0).label, u"ghost"_qs);
        QCOMPARE(currentValue(options), u"ghost"_qs);
        QCOMPARE(Rules::currentLabel(options), u"ghost"_qs);
        // An empty name adds no entry of its own. This list has no default agent to match it, so
        // nothing is marked and the current label is empty.
        options = Rules::agentMenuOptions(QString(), agents);
        QCOMPARE(options.size(), 1);
        QCOMPARE(currentValue(options), std::nullopt);
        QCOMPARE(Rules::currentLabel(options), QString());
        // A listed agent is marked in its own entry and not added a second time, so the size stays
        // at one.
        options = Rules::agentMenuOptions(u"writer"_qs, agents);
        QCOMPARE(options.size(), 1);
        QCOMPARE(currentValue(options), u"writer"_qs);
        QCOMPARE(Rules::currentLabel(options), u"Writer"_qs);
        // The mentions choice needs the bot's id; the mode decides the
        // current one, none for a mode the menu does not have.
        const QList<ChannelOptionRow> withoutID = Rules::replyModeOptions(false, u"silent"_qs);
        QCOMPARE(withoutID.size(), 3);
        QCOMPARE(withoutID.at(1).value, u"mention_only"_qs);
        QCOMPARE(withoutID.at(1).label, u"Mentions only (needs Bot ID)"_qs);
        QVERIFY(!withoutID.at(1).choosable && withoutID.at(0).choosable);
        QCOMPARE(currentValue(withoutID), u"silent"_qs);
        const QList<ChannelOptionRow> withID = Rules::replyModeOptions(true, u"mention_only"_qs);
        QVERIFY(withID.at(1).choosable);
        QCOMPARE(Rules::currentLabel(withID), u"Mentions only"_qs);
        // "loud" is not a mode of the menu. Unlike an unknown agent it gets no added entry, so no
        // choice is shown.
        QCOMPARE(currentValue(Rules::replyModeOptions(true, u"loud"_qs)), std::nullopt);
        QCOMPARE(Rules::feishuRefreshTooltip(u"lark"_qs), u"Refresh Lark bots"_qs);
        // Only the exact word "lark" means Lark. "Lark" with a capital takes the Feishu wording,
        // like any other word would here.
        QCOMPARE(Rules::feishuRefreshTooltip(u"Lark"_qs), u"Refresh Feishu bots"_qs);
        QCOMPARE(Rules::feishuRefreshedToast(u"lark"_qs), u"Lark bots refreshed"_qs);
        QCOMPARE(Rules::feishuRefreshedToast(u"feishu"_qs), u"Feishu bots refreshed"_qs);
    }

    // ---- The page state against the stand-in cloud.

    void weComAndWeChatRows()
    {
        // A name made only of white space counts as no name, so this bot is expected to show its
        // id as the title.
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
        // Here both the name and the bot id are blank, so there is nothing to fall back to. The
        // row has to appear anyway, with an empty title.
        addItem("wechat_installs",
                {{u"ilink_bot_id"_qs, QString()},
                 {u"display_name"_qs, u"  "_qs},
                 {u"agent_name"_qs, QString()},
                 {u"subscriber_status"_qs, u"auth_failed"_qs}});
        IntegrationsPageState page;
        // Attached before the page gets its model, so the first fill of the rows is checked as
        // well.
        const QAbstractItemModelTester weComTester(
                page.weComRowsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModelTester weChatTester(
                page.weChatRowsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.setViewModel(m_model.get());
        design::ToastManager toasts(*m_clock);
        page.setToast(&toasts);

        // The refresh runs in the background and its toast marks the end, so the test waits for
        // that before it reads rows. The wait also keeps the event loop turning, and without it no
        // answer would arrive.
        page.refreshWeCom();
        QTRY_COMPARE_WITH_TIMEOUT(sectionToasts(toasts), QStringList {u"WeCom bots refreshed"_qs},
                                  20000);
        const QList<ChannelInstallRow> rows = page.weComRowList();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(withoutAges(page.weComRowsModel()->rows()), withoutAges(rows));
        // The titles are collected and searched, so the check does not depend on the order in
        // which the cloud lists the bots.
        QStringList titles;
        for (const ChannelInstallRow &row : rows)
            titles.append(row.title);
        QVERIFY(titles.contains(u"aibot-1"_qs));
        QVERIFY(titles.contains(u"Support"_qs));
        for (const ChannelInstallRow &row : rows) {
            // Each row is recognised by its bot id rather than its position. The model has no
            // agents here, so "writer" is shown by its plain name.
            const bool first = row.botId == u"aibot-1"_qs;
            QCOMPARE(row.agentLabel, first ? u"Default"_qs : u"writer"_qs);
            QCOMPARE(row.statusTone, first ? u"success"_qs : u"destructive"_qs);
        }
        // The DaemonClient was made in init() and never connected, so the page has to report the
        // engine as offline.
        QCOMPARE(page.daemonBadgeText(), u"Engine offline"_qs);
        QCOMPARE(page.daemonBadgeTone(), Rules::daemonBadge(false).tone);

        page.refreshWeChat();
        // The WeCom toast is still in the list, so the second toast is the sign that this refresh
        // ended.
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
        // failNext() was set for a single request, and this is the one that uses it up. The
        // removal further down therefore meets a working cloud.
        page.refreshWeCom();
        QTRY_COMPARE_WITH_TIMEOUT(toasts.rowCount(), 3, 20000);
        QCOMPARE(sectionToasts(toasts).last(),
                 u"Failed to refresh WeCom bots — please try again"_qs);
        // A failed refresh must not empty the list: both bots from the first one are still shown.
        QCOMPARE(page.weComRowsModel()->rowCount(), 2);
        // The loading flag has to drop after a failure too, or the section would look busy for
        // good.
        QCOMPARE(m_model->isLoadingWeCom(), false);

        // A confirmed removal leaves the list.
        const QString doomed = rows.at(0).installId;
        // The target is set before the confirmation, because confirm() is only told the kind of
        // action and not which bot it is for.
        page.setDeleteWeComTarget(doomed);
        page.confirm(u"deleteWeCom"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(page.weComRowsModel()->rowCount(), 1, 20000);
        // The count alone could be right with the wrong bot gone, so the row that is left is
        // checked by its id.
        QVERIFY(page.weComRowsModel()->rows().at(0).installId != doomed);
    }

    void lineLink()
    {
        IntegrationsPageState page;
        page.setViewModel(m_model.get());
        // wait() runs the task to its end, so the page can be read straight afterwards without
        // polling.
        QVERIFY(vantor::test::wait(m_model->refreshLineLink(false)));
        QCOMPARE(page.lineSection().body, u"notLinked"_qs);
        // The link is made behind the application's back, on the stub, and becomes visible only
        // with the next refresh. "ghost" is not a known agent, so its plain name is expected.
        m_cloud.controlCall("POST", u"/control/channels/line-link"_qs,
                            QJsonDocument(QJsonObject {{u"email"_qs, kSectionsEmail},
                                                       {u"agent_name"_qs, u"ghost"_qs}})
                                    .toJson());
        QVERIFY(vantor::test::wait(m_model->refreshLineLink(false)));
        // lineSection() returns a snapshot by value. It does not follow the model, which is why it
        // is taken again after the next change.
        LineSectionState line = page.lineSection();
        QCOMPARE(line.body, u"linked"_qs);
        QCOMPARE(line.agentLabel, u"ghost"_qs);
        // The text depends on the time and place of the run, so only its presence is checked.
        QVERIFY(!line.linkedAt.isEmpty());
        // Unavailable wins over a linked status.
        m_model->setLineUnavailable(true);
        line = page.lineSection();
        QCOMPARE(line.body, u"unavailable"_qs);
        // The agent and the date of the link are blank too, so the section cannot show leftovers
        // of the link beside the notice.
        QVERIFY(line.agentLabel.isEmpty() && line.linkedAt.isEmpty());
    }

    void teamsRows()
    {
        m_model->setAvailableAgents({sectionAgent(u"writer"_qs, u"Writer"_qs)});
        // Complete apart from being switched off, so if it is missing from the rows, that can only
        // be because of the enabled flag.
        ChannelMapping disabled = teamsMapping(u"off"_qs, u"x"_qs, u"channel"_qs, {});
        disabled.enabled = false;
        // Enabled but without a configuration. Such a conversation is still listed, with its name
        // as the tooltip and the default agent.
        ChannelMapping bare;
        bare.id = QUuid::createUuid();
        bare.type = u"teams"_qs;
        bare.name = u"General"_qs;
        bare.enabled = true;
        const ChannelMapping group =
                teamsMapping(u"a"_qs, u"19:abcdefghijkl@thread"_qs, u"groupChat"_qs, u"writer"_qs);
        // The disabled mapping stands in the middle, so leaving it out has to close the gap: bare
        // is expected at row 1, not 2.
        m_model->setChannelMappings({group, disabled, bare});
        IntegrationsPageState page;
        const QAbstractItemModelTester tester(
                page.teamsConversationsModel(),
                QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.setViewModel(m_model.get());
        // A copy of the rows, so that row 0 from before can still be compared after the mappings
        // change.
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
        // This install belongs to the Feishu group although its locale reads like the other one's.
        // It differs from the first in the locale's letter case and in having a base address.
        const QJsonObject feishu = addItem("feishu_installs",
                                           {{u"app_id"_qs, u"cli_f"_qs},
                                            {u"app_name"_qs, u"Mainland"_qs},
                                            {u"tenant_key"_qs, u"t2"_qs},
                                            {u"locale"_qs, u"EN_US"_qs},
                                            {u"base_url"_qs, u"https://open.feishu.cn"_qs}});
        // Three bots for two lists: the one typed "Lark" with a capital belongs to neither, so
        // each list is expected to hold one. Their names are blank, so the app id becomes the
        // title.
        for (const char *type : {"lark", "feishu", "Lark"})
            addItem("feishu_app_installs",
                    {{u"channel_type"_qs, QString::fromLatin1(type)},
                     {u"app_id"_qs, QString(u"cli_"_qs + QString::fromLatin1(type))},
                     {u"agent_name"_qs, QString()},
                     {u"display_name"_qs, u"  "_qs}});
        // The stub assigned this id when the item was added. It keys the chats and is part of the
        // path they are loaded from.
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
        // The mappings and installs are fetched to the end here, because the refresh toast alone
        // does not prove that both are in the model.
        QVERIFY(vantor::test::wait(m_model->refreshChannelMappings()));
        m_model->setFeishuInstalls(vantor::test::wait(m_client->listFeishuInstalls()));

        // The section's models hold what the row lists say.
        const auto workspaces = [&page](const char *platform) {
            // The rows are read from the model at each call, so a QTRY check that uses this lambda
            // sees every update.
            const QString key = QString::fromLatin1(platform);
            return key == u"lark" ? page.larkWorkspacesModel()->rows()
                                  : page.feishuWorkspacesModel()->rows();
        };
        const auto bots = [&page](const char *platform) {
            const QString key = QString::fromLatin1(platform);
            return key == u"lark" ? page.larkBotsModel()->rows() : page.feishuBotsModel()->rows();
        };
        QCOMPARE(workspaces("lark").size(), 1);
        QCOMPARE(workspaces("feishu").value(0).appName, u"Mainland"_qs);
        const QList<ChannelInstallRow> larkBots = bots("lark");
        QCOMPARE(larkBots.size(), 1);
        QCOMPARE(larkBots.at(0).title, u"cli_lark"_qs);
        QCOMPARE(larkBots.at(0).botId, u"cli_lark"_qs);
        QCOMPARE(bots("feishu").size(), 1);
        QCOMPARE(IntegrationsPageState::feishuBotList(*m_model, u"lark"_qs,
                                                      QDateTime::currentDateTimeUtc()),
                 larkBots);

        // Opening the group loads its chats, once.
        QCOMPARE(workspaces("lark").at(0).loaded, false);
        const QString chatsPath = u"/api/v1/channels/feishu/installs/"_qs + larkID + u"/chats"_qs;
        const int before = requestCount(chatsPath);
        page.loadFeishuChats(larkID);
        QTRY_VERIFY_WITH_TIMEOUT(workspaces("lark").at(0).loaded, 20000);
        // One more than before, not simply one, so that requests made earlier in the test do not
        // matter.
        QCOMPARE(requestCount(chatsPath), before + 1);
        QCOMPARE(workspaces("lark"),
                 IntegrationsPageState::feishuWorkspaceList(*m_model, u"lark"_qs));
        // Gives a copy of the newest row. at(0) requires the workspace and its chat to be there,
        // so call it only after the chats have loaded and before the group goes.
        const auto chatRow = [&workspaces] { return workspaces("lark").at(0).chats.at(0); };
        QCOMPARE(chatRow().hasAgent, false);
        // 200 is the width for a bot without a known id, whose mentions label is the longer one.
        QCOMPARE(chatRow().replyMenuWidth, 200);
        // The chats' and their menus' models are the rows' own.
        const FeishuChatListModel *chats =
                page.larkWorkspacesModel()->chatsOf(workspaces("lark").at(0).workspaceId);
        QVERIFY(chats);
        QCOMPARE(chats->rows(), workspaces("lark").at(0).chats);
        QCOMPARE(chats->replyOptionsOf(u"oc_1"_qs)->rows(), chatRow().replyOptions);
        // "Set agent": the default agent, every message.
        page.setFeishuChatDefaultAgent(larkID, u"oc_1"_qs, u"Room"_qs);
        // It is the saved mapping that gives a chat an agent, not the name in it: the name sent is
        // empty and hasAgent still turns true.
        QTRY_VERIFY_WITH_TIMEOUT(chatRow().hasAgent, 20000);
        // The stub records the body as text inside its own JSON, so the text has to be parsed once
        // more to reach the mapping.
        QJsonObject sent = QJsonDocument::fromJson(m_cloud.lastRequest(u"/api/v1/channels"_qs)
                                                           .value(u"body"_qs)
                                                           .toString()
                                                           .toUtf8())
                                   .object();
        QCOMPARE(sent.value(u"config"_qs).toObject().value(u"agent_name"_qs).toString(), QString());
        QCOMPARE(sent.value(u"config"_qs).toObject().value(u"trigger_mode"_qs).toString(),
                 u"all"_qs);
        QCOMPARE(currentValue(chatRow().replyOptions), u"all"_qs);
        QCOMPARE(chatRow().replyLabel, u"All messages"_qs);
        // The default agent is chosen, but the model has no agents in this test, so the menu has
        // no entry with an empty value that could be marked.
        QCOMPARE(currentValue(chatRow().agentOptions), std::nullopt);

        // Two quick choices of one chat: both are sent, the last answer shows.
        page.chooseFeishuReplyMode(larkID, u"oc_1"_qs, u"Room"_qs, u"silent"_qs);
        // No event loop runs between the two calls, so the second choice is made before the answer
        // to the first can have arrived.
        page.chooseFeishuChatAgent(larkID, u"oc_1"_qs, u"Room"_qs, u"ghost"_qs);
        // init() emptied the mappings and "Set agent" made one, so the first is the chat's own.
        // Changes to it go to a path that ends in its id.
        const QString mappingPath =
                u"/api/v1/channels/"_qs + json::uuidString(m_model->channelMappings().at(0).id);
        // Both requests have to arrive. Joining them, or dropping the first because a second
        // followed, would leave the count at one.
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
        // The stub records a request before the application has handled its answer, so the row
        // needs a wait of its own.
        QTRY_COMPARE_WITH_TIMEOUT(currentValue(chatRow().agentOptions), u"ghost"_qs, 20000);
        // An agent that is not listed goes to the front of the menu. The whole row is compared, so
        // its label and mark count as well as its place.
        QCOMPARE(chatRow().agentOptions.indexOf(ChannelOptionRow {
                         .value = u"ghost"_qs, .label = u"ghost"_qs, .current = true}),
                 0);
        QCOMPARE(chatRow().agentLabel, u"ghost"_qs);
        // The chats model found before the saves is still the one in use, and its menu followed
        // the change.
        QCOMPARE(chats->agentOptionsOf(u"oc_1"_qs)->rows(), chatRow().agentOptions);

        // A 500: still loading, error toast; a 410: the group goes.
        const int toastsBefore = toasts.rowCount();
        // Chats that are loaded are not loaded again. Forgetting them makes the next call send a
        // request, which then meets the failure.
        m_model->setFeishuChatsByInstall({});
        m_cloud.failNext(u"GET"_qs, chatsPath, 500, "{}");
        page.loadFeishuChats(larkID);
        QTRY_COMPARE_WITH_TIMEOUT(toasts.rowCount(), toastsBefore + 1, 20000);
        // A passing error keeps the workspace in the list without chats, so the next call can try
        // again.
        QCOMPARE(workspaces("lark").at(0).loaded, false);
        m_cloud.failNext(u"GET"_qs, chatsPath, 410, "{}");
        page.loadFeishuChats(larkID);
        // 410 means the install no longer exists, so the workspace itself is removed. Only that
        // one: the Feishu group is checked to be untouched.
        QTRY_VERIFY_WITH_TIMEOUT(workspaces("lark").isEmpty(), 20000);
        QCOMPARE(workspaces("feishu").size(), 1);
        Q_UNUSED(feishu);
    }

    void refreshWithoutCloudShowsNothing()
    {
        // Takes away the client that init() set, so the refreshes have no cloud to ask. They have
        // to end quietly, without an error toast and without staying in the loading state.
        m_model->setMorvaneClient(nullptr);
        IntegrationsPageState page;
        page.setViewModel(m_model.get());
        design::ToastManager toasts(*m_clock);
        page.setToast(&toasts);
        page.refreshWeCom();
        page.refreshWeChat();
        page.refreshFeishu(u"lark"_qs);
        // Lets the queued work run before the toasts are counted. Without it the count would be
        // zero merely because nothing had happened yet.
        test::runQueuedWork();
        QCOMPARE(toasts.rowCount(), 0);
        QCOMPARE(m_model->isLoadingWeCom(), false);
    }

    void manyRowsNeedNoRequest()
    {
        // The bots go straight into the model, so the rows can be filled without the cloud holding
        // any of them.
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
        // Counted after the page got its model, so the comparison covers the reading of the 200
        // rows alone and not the setting up of the page.
        const qsizetype before = m_cloud.requests(QString()).size();
        QCOMPARE(page.weComRowsModel()->rowCount(), 200);
        QCOMPARE(m_cloud.requests(QString()).size(), before);
    }
};

// Builds main() with an application object, whose event loop the waits above need. The class with
// Q_OBJECT is defined in this source file, so its generated code has to be included below it.
QTEST_MAIN(TestChannelSections)
#include "tst_channel_sections.moc"

// The page state's side of the LINE, WeCom, WeChat, Teams and Lark/Feishu
// sections: their rows from the shared model and their actions.
#include "app/connectors/ConnectorProvider.h"
#include "app/connectors/IntegrationsPageState.h"
#include "app/connectors/channels/ChannelSectionRules.h"

#include "core/RelativeDate.h"
#include "design/feedback/ToastManager.h"

#include <QDateTime>
#include <QPointer>

namespace vantor::app {

namespace {

using SectionRules = ChannelSectionRules;

// Row ids leave the page state as the 36-character text without braces. The actions below read the
// same text back through sectionUuid, so a change of format here must remain parseable there.
QString channelRowID(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

// The caller passes `now` in, so all rows of one list are measured against the same instant. An
// invalid date, such as a record without a creation time, gives an empty text instead of being
// handed to the formatter.
QString sectionAge(const QDateTime &date, const QDateTime &now)
{
    return date.isValid() ? RelativeDate::format(date, now) : QString();
}

// QUuid::fromString answers text it cannot parse with the null id, so unreadable text and the
// all-zero id both come out as nullopt. The actions below treat that as nothing to act on.
std::optional<QUuid> sectionUuid(const QString &text)
{
    const QUuid id = QUuid::fromString(text);
    if (id.isNull())
        return std::nullopt;
    return id;
}

} // namespace

// Three situations leave `body` at its initial value: no model, a link status that has not
// arrived, and an account that is not linked. The unavailable case is tested before the link, so
// it wins even when an older link status is still held.
LineSectionState IntegrationsPageState::lineSection() const
{
    LineSectionState section;
    if (!m_viewModel)
        return section;
    const IntegrationsViewModel &model = *m_viewModel;
    if (model.lineUnavailable()) {
        section.body = QStringLiteral("unavailable");
        return section;
    }
    const std::optional<LineLinkStatus> &link = model.lineLink();
    if (!link || !link->linked)
        return section;
    section.body = QStringLiteral("linked");
    section.agentLabel = SectionRules::lineAgentLabel(link->agentName, model.availableAgents());
    // The link can exist without a time. The age is then empty while the section still reads as
    // linked.
    section.linkedAt = link->linkedAt ? sectionAge(*link->linkedAt, QDateTime::currentDateTimeUtc())
                                      : QString();
    return section;
}

// Builds the rows afresh from the model on each call and keeps the model's order. Nothing is
// cached here, so a caller sees a changed list or a renamed agent only by asking again.
QList<ChannelInstallRow> IntegrationsPageState::weComRowList() const
{
    QList<ChannelInstallRow> rows;
    if (!m_viewModel)
        return rows;
    const IntegrationsViewModel &model = *m_viewModel;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const WeComInstall &bot : model.weComInstalls()) {
        const SectionRules::Badge status = SectionRules::weComStatusBadge(bot.subscriberStatus);
        rows.append({
                .installId = channelRowID(bot.id),
                .title = bot.displayLabel(),
                .botId = bot.botId,
                .agentLabel =
                        SectionRules::installAgentLabel(bot.agentName, model.availableAgents()),
                .statusText = status.text,
                .statusTone = status.tone,
                .age = sectionAge(bot.createdAt, now),
        });
    }
    return rows;
}

// Follows weComRowList, with the iLink bot id as the row's bot id. A failed sign-in is also
// carried as its own flag beside the badge, so the drawing side need not infer it from the badge's
// text or tone.
QList<ChannelInstallRow> IntegrationsPageState::weChatRowList() const
{
    QList<ChannelInstallRow> rows;
    if (!m_viewModel)
        return rows;
    const IntegrationsViewModel &model = *m_viewModel;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const WeChatInstall &account : model.weChatInstalls()) {
        const SectionRules::Badge status =
                SectionRules::weChatStatusBadge(account.subscriberStatus);
        rows.append({
                .installId = channelRowID(account.id),
                .title = account.displayLabel(),
                .botId = account.ilinkBotID,
                .agentLabel =
                        SectionRules::installAgentLabel(account.agentName, model.availableAgents()),
                .statusText = status.text,
                .statusTone = status.tone,
                .authFailed = account.subscriberStatus == WeChatSubscriberStatus::authFailed,
                .age = sectionAge(account.createdAt, now),
        });
    }
    return rows;
}

// Teams conversations are channel mappings, not installs: `conversationId` is the mapping's id,
// and that is what disconnecting one has to pass on. The short id is the visible one, and the raw
// id goes into the tooltip.
QList<TeamsConversationRow> IntegrationsPageState::teamsConversationList() const
{
    QList<TeamsConversationRow> rows;
    if (!m_viewModel)
        return rows;
    const IntegrationsViewModel &model = *m_viewModel;
    for (const ChannelMapping &mapping : model.enabledTeamsMappings())
        rows.append({
                .conversationId = channelRowID(mapping.id),
                .name = mapping.name,
                .icon = SectionRules::teamsConversationIcon(mapping),
                .kind = SectionRules::teamsConversationKindLabel(mapping),
                .shortId = SectionRules::teamsConversationShortID(mapping),
                .tooltip = SectionRules::teamsConversationRawID(mapping),
                .agentLabel =
                        SectionRules::teamsConversationAgentLabel(mapping, model.availableAgents()),
        });
    return rows;
}

// These rows fill neither an agent nor a status, so those fields keep their defaults. On Teams the
// agent belongs to the conversation and is shown by teamsConversationList.
QList<ChannelInstallRow> IntegrationsPageState::teamsBotList() const
{
    QList<ChannelInstallRow> rows;
    if (!m_viewModel)
        return rows;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const TeamsInstall &bot : m_viewModel->teamsInstalls())
        rows.append({
                .installId = channelRowID(bot.id),
                .title = bot.displayLabel(),
                .botId = bot.appId,
                .age = sectionAge(bot.createdAt, now),
        });
    return rows;
}

// Text and tone are each taken from a freshly built badge for the same flag, so the two properties
// agree as long as both are read again when the connection changes.
QString IntegrationsPageState::daemonBadgeText() const
{
    return SectionRules::daemonBadge(m_isDaemonConnected).text;
}

QString IntegrationsPageState::daemonBadgeTone() const
{
    return SectionRules::daemonBadge(m_isDaemonConnected).tone;
}

QList<FeishuWorkspaceRow>
IntegrationsPageState::feishuWorkspaceList(const IntegrationsViewModel &model,
                                           const QString &platform)
{
    // The platform splits the installs in two: exactly "lark" takes those marked as Lark
    // international, and a different key takes the rest. An install therefore appears in one of
    // the two sections and not in both.
    const bool lark = platform == u"lark";
    QList<FeishuWorkspaceRow> workspaces;
    for (const FeishuInstall &install : model.feishuInstalls()) {
        if (install.isLarkInternational() != lark)
            continue;
        FeishuWorkspaceRow group {.workspaceId = channelRowID(install.id),
                                  .appName = install.appName};
        // A missing entry means the chats were never loaded, while an entry with an empty list
        // means they were loaded and there are none. `loaded` keeps these two cases apart for the
        // section.
        const auto loaded = model.feishuChatsByInstall().constFind(install.id);
        group.loaded = loaded != model.feishuChatsByInstall().cend();
        if (group.loaded) {
            for (const FeishuChat &chat : *loaded) {
                // Agent, bot id and reply mode are looked up by the chat id alone, not by the
                // install. `hasAgent` stays true for a mapping whose agent name is empty, which
                // value_or alone would hide.
                const std::optional<QString> agent = model.agentNameForFeishuChat(chat.chatId);
                const bool hasBotID =
                        SectionRules::feishuChatHasBotID(model.channelMappings(), chat.chatId);
                FeishuChatRow row {
                        .chatId = chat.chatId,
                        .name = chat.name,
                        .hasAgent = agent.has_value(),
                        .replyMenuWidth = SectionRules::replyModeMenuWidth(hasBotID),
                        .replyOptions = SectionRules::replyModeOptions(
                                hasBotID, model.replyModeForFeishuChat(chat.chatId)),
                        .agentOptions = SectionRules::agentMenuOptions(agent.value_or(QString()),
                                                                       model.availableAgents()),
                };
                // The labels are read from the finished option lists, so the closed menu shows the
                // same choice that is marked inside it. This has to follow the construction of
                // `row`.
                row.replyLabel = SectionRules::currentLabel(row.replyOptions);
                row.agentLabel = SectionRules::currentLabel(row.agentOptions);
                group.chats.append(std::move(row));
            }
        }
        workspaces.append(std::move(group));
    }
    return workspaces;
}

// Here the channel type must equal the platform key exactly. Unlike feishuWorkspaceList, an
// unknown key gives an empty list instead of reading as Feishu.
QList<ChannelInstallRow> IntegrationsPageState::feishuBotList(const IntegrationsViewModel &model,
                                                              const QString &platform,
                                                              const QDateTime &now)
{
    QList<ChannelInstallRow> bots;
    for (const FeishuAppInstall &bot : model.feishuAppInstalls()) {
        if (bot.channelType != platform)
            continue;
        bots.append({
                .installId = channelRowID(bot.id),
                .title = bot.displayLabel(),
                .botId = bot.appId,
                .agentLabel =
                        SectionRules::installAgentLabel(bot.agentName, model.availableAgents()),
                .age = sectionAge(bot.createdAt, now),
        });
    }
    return bots;
}

QString IntegrationsPageState::feishuRefreshTooltip(const QString &platform) const
{
    return SectionRules::feishuRefreshTooltip(platform);
}

// The returned task is dropped on purpose: a QCoro coroutine starts at once and keeps running
// without its Task object, so the caller does not wait.
void IntegrationsPageState::refreshWeCom()
{
    refreshChannelWithToast(QStringLiteral("wecom"));
}

void IntegrationsPageState::refreshWeChat()
{
    refreshChannelWithToast(QStringLiteral("wechat"));
}

// Reduces the key to one of two values before the refresh, so an unknown platform is announced as
// Feishu.
void IntegrationsPageState::refreshFeishu(const QString &platform)
{
    refreshChannelWithToast(platform == u"lark" ? QStringLiteral("lark")
                                                : QStringLiteral("feishu"));
}

// `channel` is taken by value because the coroutine outlives the caller's string. Model and page
// state are held through QPointer, since either can be destroyed while the cloud is answering. The
// two `true` arguments ask for the loading flag and for error reports, as a person started this
// refresh.
QCoro::Task<> IntegrationsPageState::refreshChannelWithToast(QString channel)
{
    QPointer<IntegrationsViewModel> model = m_viewModel;
    if (!model)
        co_return;
    QPointer<IntegrationsPageState> self(this);
    bool refreshed = false;
    QString done;
    if (channel == u"wecom") {
        refreshed = co_await model->refreshWeComBots(true, true);
        done = qtTrId("WeCom bots refreshed");
    } else if (channel == u"wechat") {
        refreshed = co_await model->refreshWeChatAccounts(true, true);
        done = qtTrId("WeChat accounts refreshed");
    } else {
        // Lark and Feishu bots come in one list, so both keys run the same refresh and differ only
        // in the toast.
        refreshed = co_await model->refreshFeishuBots(true, true);
        done = SectionRules::feishuRefreshedToast(channel);
    }
    // A failure already went to the model's error, which the page toasts.
    if (!self || !refreshed || !m_toast)
        co_return;
    m_toast->show(done);
}

void IntegrationsPageState::loadFeishuChats(const QString &installID)
{
    const std::optional<QUuid> id = sectionUuid(installID);
    if (m_viewModel && id)
        m_viewModel->loadFeishuChats(*id);
}

// An empty agent name stands for the default agent. The chat is saved with the reply mode "all",
// whatever mode it had before.
void IntegrationsPageState::setFeishuChatDefaultAgent(const QString &installID,
                                                      const QString &chatID,
                                                      const QString &chatName)
{
    const std::optional<QUuid> id = sectionUuid(installID);
    if (m_viewModel && id)
        m_viewModel->saveFeishuChatMapping(*id, chatID, chatName, QString(), QStringLiteral("all"));
}

// A save writes agent and reply mode together, so the current agent is read first and sent along.
// Without it, changing the mode would put the chat back on the default agent.
void IntegrationsPageState::chooseFeishuReplyMode(const QString &installID, const QString &chatID,
                                                  const QString &chatName, const QString &mode)
{
    const std::optional<QUuid> id = sectionUuid(installID);
    if (!m_viewModel || !id)
        return;
    const QString agent = m_viewModel->agentNameForFeishuChat(chatID).value_or(QString());
    m_viewModel->saveFeishuChatMapping(*id, chatID, chatName, agent, mode);
}

// The counterpart of chooseFeishuReplyMode: the agent changes and the reply mode in force is sent
// along unchanged.
void IntegrationsPageState::chooseFeishuChatAgent(const QString &installID, const QString &chatID,
                                                  const QString &chatName, const QString &agentName)
{
    const std::optional<QUuid> id = sectionUuid(installID);
    if (!m_viewModel || !id)
        return;
    m_viewModel->saveFeishuChatMapping(*id, chatID, chatName, agentName,
                                       m_viewModel->replyModeForFeishuChat(chatID));
}

// The bot is looked up again in the current list. If it was removed after its row was drawn,
// nothing matches and no details open.
void IntegrationsPageState::showFeishuAppDetails(const QString &botID)
{
    const std::optional<QUuid> id = sectionUuid(botID);
    if (!m_viewModel || !id)
        return;
    for (const FeishuAppInstall &bot : m_viewModel->feishuAppInstalls())
        if (bot.id == *id) {
            m_viewModel->presentFeishuAppInstall(bot);
            return;
        }
}

void IntegrationsPageState::openChannelSetupGuide(const QString &topic)
{
    if (m_viewModel)
        m_viewModel->integrationURLOpener().open(setupGuideURL(topic));
}

} // namespace vantor::app

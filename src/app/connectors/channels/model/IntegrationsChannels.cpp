// The connectors model's channel lists and mappings, its removals of
// channel installations and the background polls of the connectors pane.

#include "app/connectors/IntegrationsViewModel.h"

#include "cloud/client/MorvaneClient.h"
#include "core/Json.h"
#include "platform/Error.h"

#include <QPointer>

#include <algorithm>

using namespace std::chrono_literals;

namespace vantor::app {

namespace {

// How a cloud call ended: its failure, none on success.
struct CallOutcome
{
    std::exception_ptr failure;
};

QCoro::Task<CallOutcome> outcomeOf(QCoro::Task<> call)
{
    CallOutcome outcome;
    try {
        co_await std::move(call);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// The HTTP status of a cloud answer 400 or above; 0 for anything else.
int httpStatusOf(const std::exception_ptr &failure)
{
    if (!failure)
        return 0;
    try {
        std::rethrow_exception(failure);
    } catch (const MorvaneClientError &error) {
        if (error.errorCase() == MorvaneClientError::Case::httpError)
            return error.status();
    } catch (...) {
    }
    return 0;
}

template<typename Record>
QList<Record> withoutID(QList<Record> list, const QUuid &id)
{
    list.removeIf([&id](const Record &record) { return record.id == id; });
    return list;
}

template<typename Predicate>
const ChannelMapping *firstMapping(const QList<ChannelMapping> &mappings, Predicate matches)
{
    for (const ChannelMapping &mapping : mappings)
        if (mapping.config && matches(*mapping.config))
            return &mapping;
    return nullptr;
}

} // namespace

// ---- Background polls of the connectors pane.

void IntegrationsViewModel::startChannelPolling()
{
    if (!m_morvaneClient)
        return;
    if (!m_weComPollingTask) {
        const IntegrationTaskHandle task;
        m_weComPollingTask = task;
        pollChannelInstalls(task, true);
    }
    if (!m_weChatPollingTask) {
        const IntegrationTaskHandle task;
        m_weChatPollingTask = task;
        pollChannelInstalls(task, false);
    }
}

QCoro::Task<> IntegrationsViewModel::pollChannelInstalls(IntegrationTaskHandle task, bool weCom)
{
    QPointer<IntegrationsViewModel> self(this);
    const std::shared_ptr<IntegrationSleeping> sleeper = m_integrationSleeper;
    for (;;) {
        if (!self || task.isCancelled())
            co_return;
        if (weCom)
            co_await refreshWeComBots(false, false);
        else
            co_await refreshWeChatAccounts(false, false);
        if (!self || task.isCancelled())
            co_return;
        co_await sleeper->sleep(channelPollInterval, this);
    }
}

void IntegrationsViewModel::openInPreferredBrowser(const QUrl &url)
{
    m_integrationURLOpener->open(url);
}

// ---- Slack channels and Feishu/Lark chats.

QCoro::Task<bool> IntegrationsViewModel::refreshSlack()
{
    const std::shared_ptr<MorvaneClient> cloud = m_morvaneClient;
    if (!cloud)
        co_return false;
    QPointer<IntegrationsViewModel> self(this);
    setIsLoading(true);
    bool success = true;
    try {
        QList<SlackWorkspace> workspaces = co_await cloud->listSlackInstalls();
        if (!self)
            co_return false;
        setWorkspaces(std::move(workspaces));
    } catch (...) {
        success = false;
    }
    if (!self)
        co_return false;
    try {
        QList<ChannelMapping> mappings = co_await cloud->listChannelMappings();
        if (!self)
            co_return false;
        setChannelMappings(std::move(mappings));
    } catch (...) {
        success = false;
    }
    if (!self)
        co_return false;
    // Only the lists loaded before are refreshed.
    const QList<QUuid> cached = m_channelsByWorkspace.keys();
    for (const QUuid &id : cached) {
        const bool listed =
                std::any_of(m_workspaces.cbegin(), m_workspaces.cend(),
                            [&id](const SlackWorkspace &workspace) { return workspace.id == id; });
        if (!listed) {
            auto channels = m_channelsByWorkspace;
            channels.remove(id);
            setChannelsByWorkspace(std::move(channels));
            continue;
        }
        try {
            QList<SlackChannelInfo> channels = co_await cloud->listSlackChannels(id, true);
            if (!self)
                co_return false;
            auto byWorkspace = m_channelsByWorkspace;
            byWorkspace.insert(id, std::move(channels));
            setChannelsByWorkspace(std::move(byWorkspace));
        } catch (...) {
            success = false;
        }
        if (!self)
            co_return false;
    }
    co_await loadAgents();
    if (!self)
        co_return false;
    setIsLoading(false);
    co_return success;
}

QCoro::Task<> IntegrationsViewModel::loadSlackChannels(QUuid workspaceID, bool refresh)
{
    const std::shared_ptr<MorvaneClient> cloud = m_morvaneClient;
    if (!cloud)
        co_return;
    QPointer<IntegrationsViewModel> self(this);
    std::optional<QList<SlackChannelInfo>> channels;
    std::exception_ptr failure;
    try {
        channels = co_await cloud->listSlackChannels(workspaceID, refresh);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (channels) {
        auto byWorkspace = m_channelsByWorkspace;
        byWorkspace.insert(workspaceID, std::move(*channels));
        setChannelsByWorkspace(std::move(byWorkspace));
        co_return;
    }
    const int status = httpStatusOf(failure);
    if (status == 404 || status == 410) {
        setWorkspaces(withoutID(m_workspaces, workspaceID));
        auto byWorkspace = m_channelsByWorkspace;
        byWorkspace.remove(workspaceID);
        setChannelsByWorkspace(std::move(byWorkspace));
        co_return;
    }
    setFailure(describeError(failure), failure);
}

QCoro::Task<> IntegrationsViewModel::loadFeishuChats(QUuid installID)
{
    const std::shared_ptr<MorvaneClient> cloud = m_morvaneClient;
    if (!cloud)
        co_return;
    QPointer<IntegrationsViewModel> self(this);
    std::optional<QList<FeishuChat>> chats;
    std::exception_ptr failure;
    try {
        chats = co_await cloud->listFeishuChats(installID);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (chats) {
        auto byInstall = m_feishuChatsByInstall;
        byInstall.insert(installID, std::move(*chats));
        setFeishuChatsByInstall(std::move(byInstall));
        co_return;
    }
    const int status = httpStatusOf(failure);
    if (status == 404 || status == 410) {
        setFeishuInstalls(withoutID(m_feishuInstalls, installID));
        auto byInstall = m_feishuChatsByInstall;
        byInstall.remove(installID);
        setFeishuChatsByInstall(std::move(byInstall));
        co_return;
    }
    setFailure(describeError(failure), failure);
}

std::optional<QString>
IntegrationsViewModel::agentNameForSlackChannel(const QString &channelID) const
{
    const ChannelMapping *mapping =
            firstMapping(m_channelMappings, [&channelID](const ChannelConfig &config) {
                return config.slackChannel == channelID;
            });
    return mapping ? mapping->config->agentName : std::nullopt;
}

std::optional<QString> IntegrationsViewModel::agentNameForFeishuChat(const QString &chatID) const
{
    const ChannelMapping *mapping =
            firstMapping(m_channelMappings, [&chatID](const ChannelConfig &config) {
                return config.feishuChatId == chatID;
            });
    return mapping ? mapping->config->agentName : std::nullopt;
}

QString IntegrationsViewModel::replyModeForFeishuChat(const QString &chatID) const
{
    const ChannelMapping *mapping =
            firstMapping(m_channelMappings, [&chatID](const ChannelConfig &config) {
                return config.feishuChatId == chatID;
            });
    if (mapping && mapping->config->triggerMode)
        return *mapping->config->triggerMode;
    return QStringLiteral("mention_only");
}

namespace {

// Sends the create or update and puts the answer into the list: in place of
// the mapping it updated, or appended.
QCoro::Task<> sendMapping(QPointer<IntegrationsViewModel> self,
                          std::shared_ptr<MorvaneClient> cloud,
                          std::optional<ChannelMapping> existing, ChannelMappingRequest request)
{
    const quint64 save = existing ? self->beginMappingSave(existing->id) : 0;
    std::optional<ChannelMapping> answer;
    std::exception_ptr failure;
    try {
        if (existing)
            answer = co_await cloud->updateChannelMapping(existing->id, std::move(request));
        else
            answer = co_await cloud->createChannelMapping(std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!answer) {
        self->setFailure(describeError(failure), failure);
        co_return;
    }
    // A later save of this mapping has been sent: its answer is the one to show.
    if (existing && !self->isLatestMappingSave(existing->id, save))
        co_return;
    QList<ChannelMapping> mappings = self->channelMappings();
    if (existing) {
        const auto it = std::find_if(
                mappings.begin(), mappings.end(),
                [&existing](const ChannelMapping &mapping) { return mapping.id == existing->id; });
        if (it == mappings.end())
            co_return;
        *it = std::move(*answer);
    } else {
        mappings.append(std::move(*answer));
    }
    self->setChannelMappings(std::move(mappings));
}

} // namespace

QCoro::Task<> IntegrationsViewModel::saveSlackChannelMapping(QUuid workspaceID, QString channelID,
                                                             QString channelName, QString agentName)
{
    const std::shared_ptr<MorvaneClient> cloud = m_morvaneClient;
    if (!cloud)
        co_return;
    const ChannelMapping *found =
            firstMapping(m_channelMappings, [&channelID](const ChannelConfig &config) {
                return config.slackChannel == channelID;
            });
    std::optional<ChannelMapping> existing;
    if (found)
        existing = *found;
    ChannelConfig config;
    config.agentName = agentName;
    config.slackChannel = channelID;
    ChannelMappingRequest request;
    request.config = config;
    request.enabled = true;
    if (existing) {
        request.type = existing->type;
        request.name = existing->name;
    } else {
        request.type = QStringLiteral("slack");
        request.name = u'#' + channelName;
        request.credentials = ChannelCredentials {json::uuidString(workspaceID)};
    }
    co_await sendMapping(QPointer<IntegrationsViewModel>(this), cloud, std::move(existing),
                         std::move(request));
}

QCoro::Task<> IntegrationsViewModel::saveFeishuChatMapping(QUuid installID, QString chatID,
                                                           QString chatName, QString agentName,
                                                           QString replyMode)
{
    const std::shared_ptr<MorvaneClient> cloud = m_morvaneClient;
    if (!cloud)
        co_return;
    const ChannelMapping *found =
            firstMapping(m_channelMappings, [&chatID](const ChannelConfig &config) {
                return config.feishuChatId == chatID;
            });
    std::optional<ChannelMapping> existing;
    if (found)
        existing = *found;
    ChannelConfig config;
    config.agentName = agentName;
    config.feishuChatId = chatID;
    const std::optional<QString> storedBot =
            existing && existing->config ? existing->config->botOpenId : std::nullopt;
    if (storedBot && !storedBot->isEmpty()) {
        config.botOpenId = storedBot;
        config.triggerMode = replyMode;
    } else {
        // Mentions cannot be told apart without the bot's open id.
        config.triggerMode = replyMode == u"mention_only" ? QStringLiteral("all") : replyMode;
    }
    ChannelMappingRequest request;
    request.config = config;
    request.enabled = true;
    if (existing) {
        request.type = existing->type;
        request.name = existing->name;
    } else {
        request.type = QStringLiteral("feishu");
        request.name = chatName;
        request.credentials = ChannelCredentials {json::uuidString(installID)};
    }
    co_await sendMapping(QPointer<IntegrationsViewModel>(this), cloud, std::move(existing),
                         std::move(request));
}

// ---- Removals.

QCoro::Task<> IntegrationsViewModel::deleteFeishuAppInstall(QUuid id)
{
    const std::shared_ptr<MorvaneClient> cloud = m_morvaneClient;
    if (!cloud)
        co_return;
    QPointer<IntegrationsViewModel> self(this);
    const std::exception_ptr failure =
            (co_await outcomeOf(cloud->deleteFeishuAppInstall(id))).failure;
    if (!self)
        co_return;
    // Only 404 means the bot is gone already.
    if (!failure || httpStatusOf(failure) == 404) {
        setFeishuAppInstalls(withoutID(m_feishuAppInstalls, id));
        if (!failure)
            setSaveMessage(qtTrId("Bot deleted"));
        co_return;
    }
    reportChannelFailure(failure, qtTrId("Failed to delete bot"),
                         qtTrId("Failed to delete bot — please try again"), true);
}

QCoro::Task<> IntegrationsViewModel::disconnectSlackWorkspace(QUuid id)
{
    const std::shared_ptr<MorvaneClient> cloud = m_morvaneClient;
    if (!cloud)
        co_return;
    QPointer<IntegrationsViewModel> self(this);
    const std::exception_ptr failure = (co_await outcomeOf(cloud->deleteSlackInstall(id))).failure;
    if (!self)
        co_return;
    if (failure && httpStatusOf(failure) != 410) {
        setFailure(describeError(failure), failure);
        co_return;
    }
    setWorkspaces(withoutID(m_workspaces, id));
    auto channels = m_channelsByWorkspace;
    channels.remove(id);
    setChannelsByWorkspace(std::move(channels));
    if (!co_await refreshChannelMappings() && self)
        setChannelMappings(m_channelMappings);
}

QCoro::Task<> IntegrationsViewModel::disconnectFeishuInstall(QUuid id)
{
    const std::shared_ptr<MorvaneClient> cloud = m_morvaneClient;
    if (!cloud)
        co_return;
    QPointer<IntegrationsViewModel> self(this);
    const std::exception_ptr failure = (co_await outcomeOf(cloud->deleteFeishuInstall(id))).failure;
    if (!self)
        co_return;
    if (failure && httpStatusOf(failure) != 410) {
        setFailure(describeError(failure), failure);
        co_return;
    }
    setFeishuInstalls(withoutID(m_feishuInstalls, id));
    auto chats = m_feishuChatsByInstall;
    chats.remove(id);
    setFeishuChatsByInstall(std::move(chats));
    if (!co_await refreshChannelMappings() && self)
        setChannelMappings(m_channelMappings);
}

QCoro::Task<> IntegrationsViewModel::deleteWeComBot(QUuid id)
{
    const std::shared_ptr<MorvaneClient> cloud = m_morvaneClient;
    if (!cloud)
        co_return;
    QPointer<IntegrationsViewModel> self(this);
    const std::exception_ptr failure = (co_await outcomeOf(cloud->deleteWeComInstall(id))).failure;
    if (!self)
        co_return;
    const int status = httpStatusOf(failure);
    if (failure && status != 404 && status != 410) {
        reportChannelFailure(failure, qtTrId("Failed to delete WeCom bot"),
                             qtTrId("Failed to delete WeCom bot — please try again"), true);
        co_return;
    }
    setWeComInstalls(withoutID(m_weComInstalls, id));
    if (failure)
        co_return;
    co_await refreshWeComBots(false, true);
    if (self)
        setSaveMessage(qtTrId("WeCom bot deleted"));
}

QCoro::Task<> IntegrationsViewModel::disconnectWeChatAccount(QUuid id)
{
    const std::shared_ptr<MorvaneClient> cloud = m_morvaneClient;
    if (!cloud)
        co_return;
    QPointer<IntegrationsViewModel> self(this);
    const std::exception_ptr failure = (co_await outcomeOf(cloud->deleteWeChatInstall(id))).failure;
    if (!self)
        co_return;
    const int status = httpStatusOf(failure);
    if (failure && status != 404 && status != 410) {
        reportChannelFailure(failure, qtTrId("Failed to disconnect WeChat account"),
                             qtTrId("Failed to disconnect WeChat account — please try again"),
                             true);
        co_return;
    }
    setWeChatInstalls(withoutID(m_weChatInstalls, id));
    if (failure)
        co_return;
    co_await refreshWeChatAccounts(false, true);
    if (self)
        setSaveMessage(qtTrId("WeChat account disconnected"));
}

QCoro::Task<> IntegrationsViewModel::deleteTeamsBot(QUuid id)
{
    const std::shared_ptr<MorvaneClient> cloud = m_morvaneClient;
    if (!cloud)
        co_return;
    QPointer<IntegrationsViewModel> self(this);
    const std::exception_ptr failure = (co_await outcomeOf(cloud->deleteTeamsInstall(id))).failure;
    if (!self)
        co_return;
    const int status = httpStatusOf(failure);
    if (failure && status != 404 && status != 410) {
        reportChannelFailure(failure, qtTrId("Failed to delete Teams bot"),
                             qtTrId("Failed to delete Teams bot — please try again"), true);
        co_return;
    }
    if (failure) {
        setTeamsInstalls(withoutID(m_teamsInstalls, id));
        co_return;
    }
    // The refresh, not a local removal, takes the bot off the list.
    co_await refreshTeamsBots(false, true);
    if (!self)
        co_return;
    co_await refreshChannelMappings();
    if (self)
        setSaveMessage(qtTrId("Teams bot deleted"));
}

QCoro::Task<> IntegrationsViewModel::disconnectTeamsConversation(QUuid id)
{
    const std::shared_ptr<MorvaneClient> cloud = m_morvaneClient;
    if (!cloud)
        co_return;
    QPointer<IntegrationsViewModel> self(this);
    const std::exception_ptr failure =
            (co_await outcomeOf(cloud->deleteChannelMapping(id))).failure;
    if (!self)
        co_return;
    const int status = httpStatusOf(failure);
    if (failure && status != 404 && status != 410) {
        reportChannelFailure(failure, qtTrId("Failed to disconnect Teams conversation"),
                             qtTrId("Failed to disconnect Teams conversation — please try again"),
                             true);
        co_return;
    }
    setChannelMappings(withoutID(m_channelMappings, id));
    if (!failure)
        setSaveMessage(qtTrId("Teams conversation disconnected"));
}

QCoro::Task<> IntegrationsViewModel::disconnectLine()
{
    const std::shared_ptr<MorvaneClient> cloud = m_morvaneClient;
    if (!cloud)
        co_return;
    QPointer<IntegrationsViewModel> self(this);
    const std::exception_ptr failure = (co_await outcomeOf(cloud->unlinkLine())).failure;
    if (!self)
        co_return;
    const int status = httpStatusOf(failure);
    if (failure && status != 404 && status != 410) {
        reportChannelFailure(failure, qtTrId("Failed to disconnect LINE"),
                             qtTrId("Failed to disconnect LINE — please try again"), true);
        co_return;
    }
    co_await refreshLineLink(true);
    if (self && !failure)
        setSaveMessage(qtTrId("LINE disconnected"));
}

} // namespace vantor::app

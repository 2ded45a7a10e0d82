#include "app/connectors/IntegrationsViewModel.h"

#include "cloud/client/MorvaneClient.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonClientError.h"
#include "platform/AppNotifications.h"
#include "platform/Error.h"
#include "platform/Log.h"

#include <QHostAddress>
#include <QPointer>
#include <QStandardPaths>
#include <QUrlQuery>

#include <algorithm>

using namespace std::chrono_literals;

namespace vantor::app {

namespace {

// The longest error code of a return link that is shown.
constexpr qsizetype kMaxReturnErrorCode = 64;

bool isShowableReturnCode(const QString &code)
{
    if (code.isEmpty() || code.size() > kMaxReturnErrorCode)
        return false;
    return std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c.isPrint(); });
}

// The first value of `name` in the link's query, when it has one.
std::optional<QString> firstQueryValue(const QUrlQuery &query, const QString &name)
{
    if (!query.hasQueryItem(name))
        return std::nullopt;
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

bool isGoogleChromeInstalled()
{
    for (const char *name : {"google-chrome", "google-chrome-stable"})
        if (!QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty())
            return true;
    return false;
}

} // namespace

IntegrationsViewModel::IntegrationsViewModel(QObject *parent)
    : IntegrationsViewModel(std::make_shared<EngineIntegrationBroker>(),
                            std::make_shared<PreferredBrowserIntegrationURLOpener>(),
                            std::make_shared<ContinuousIntegrationSleeper>(), 200, 3000ms, parent)
{
}

IntegrationsViewModel::IntegrationsViewModel(std::shared_ptr<IntegrationBrokerClient> broker,
                                             std::shared_ptr<IntegrationURLOpening> opener,
                                             std::shared_ptr<IntegrationSleeping> sleeper,
                                             int pollAttempts,
                                             std::chrono::milliseconds pollInterval,
                                             QObject *parent)
    : QObject(parent)
    , m_daemonClient(std::make_shared<DaemonClient>())
    , m_integrationClient(std::move(broker))
    , m_integrationURLOpener(std::move(opener))
    , m_integrationSleeper(std::move(sleeper))
    , m_integrationPollAttempts(pollAttempts < 2 ? 1 : pollAttempts)
    , m_integrationPollInterval(pollInterval)
{
}

IntegrationsViewModel::~IntegrationsViewModel()
{
    // Waits still sleeping notice at their next step and end quietly.
    for (auto *task :
         {&m_slackPollingTask, &m_feishuPollingTask, &m_weComPollingTask, &m_weChatPollingTask,
          &m_weChatConnectPollTask, &m_teamsBindPollTask, &m_lineLinkPollTask})
        if (*task)
            (*task)->cancel();
}

void IntegrationsViewModel::setMorvaneClient(std::shared_ptr<MorvaneClient> client)
{
    m_morvaneClient = std::move(client);
}

// ---- Setters.

void IntegrationsViewModel::setWorkspaces(QList<SlackWorkspace> value)
{
    m_workspaces = std::move(value);
    Q_EMIT workspacesChanged();
}

void IntegrationsViewModel::setChannelsByWorkspace(QHash<QUuid, QList<SlackChannelInfo>> value)
{
    m_channelsByWorkspace = std::move(value);
    Q_EMIT channelsByWorkspaceChanged();
}

void IntegrationsViewModel::setChannelMappings(QList<ChannelMapping> value)
{
    m_channelMappings = std::move(value);
    Q_EMIT channelMappingsChanged();
}

void IntegrationsViewModel::setAvailableAgents(QList<AgentItem> value)
{
    if (m_availableAgents == value)
        return;
    m_availableAgents = std::move(value);
    Q_EMIT availableAgentsChanged();
}

void IntegrationsViewModel::setIsConnecting(bool value)
{
    if (m_isConnecting == value)
        return;
    m_isConnecting = std::move(value);
    Q_EMIT isConnectingChanged();
}

void IntegrationsViewModel::setFeishuInstalls(QList<FeishuInstall> value)
{
    m_feishuInstalls = std::move(value);
    Q_EMIT feishuInstallsChanged();
}

void IntegrationsViewModel::setFeishuChatsByInstall(QHash<QUuid, QList<FeishuChat>> value)
{
    m_feishuChatsByInstall = std::move(value);
    Q_EMIT feishuChatsByInstallChanged();
}

void IntegrationsViewModel::setFeishuAppRegistrationStep(int value)
{
    if (m_feishuAppRegistrationStep == value)
        return;
    m_feishuAppRegistrationStep = std::move(value);
    Q_EMIT feishuAppRegistrationStepChanged();
}

void IntegrationsViewModel::setConnectingFeishuPlatform(std::optional<QString> value)
{
    if (m_connectingFeishuPlatform == value)
        return;
    m_connectingFeishuPlatform = std::move(value);
    Q_EMIT connectingFeishuPlatformChanged();
}

void IntegrationsViewModel::setFeishuAppInstalls(QList<FeishuAppInstall> value)
{
    m_feishuAppInstalls = std::move(value);
    Q_EMIT feishuAppInstallsChanged();
}

void IntegrationsViewModel::setIsLoadingFeishuApp(bool value)
{
    if (m_isLoadingFeishuApp == value)
        return;
    m_isLoadingFeishuApp = std::move(value);
    Q_EMIT isLoadingFeishuAppChanged();
}

void IntegrationsViewModel::setIsRegisteringFeishuApp(bool value)
{
    if (m_isRegisteringFeishuApp == value)
        return;
    m_isRegisteringFeishuApp = std::move(value);
    Q_EMIT isRegisteringFeishuAppChanged();
}

void IntegrationsViewModel::setFeishuAppRegistrationChannel(std::optional<QString> value)
{
    if (m_feishuAppRegistrationChannel == value)
        return;
    m_feishuAppRegistrationChannel = std::move(value);
    Q_EMIT feishuAppRegistrationChannelChanged();
}

void IntegrationsViewModel::setFeishuAppId(QString value)
{
    if (m_feishuAppId == value)
        return;
    m_feishuAppId = std::move(value);
    Q_EMIT feishuAppIdChanged();
}

void IntegrationsViewModel::setFeishuAppSecret(QString value)
{
    if (m_feishuAppSecret == value)
        return;
    m_feishuAppSecret = std::move(value);
    Q_EMIT feishuAppSecretChanged();
}

void IntegrationsViewModel::setFeishuAppDisplayName(QString value)
{
    if (m_feishuAppDisplayName == value)
        return;
    m_feishuAppDisplayName = std::move(value);
    Q_EMIT feishuAppDisplayNameChanged();
}

void IntegrationsViewModel::setFeishuAppAgentName(QString value)
{
    if (m_feishuAppAgentName == value)
        return;
    m_feishuAppAgentName = std::move(value);
    Q_EMIT feishuAppAgentNameChanged();
}

void IntegrationsViewModel::setFeishuAppIdError(std::optional<QString> value)
{
    if (m_feishuAppIdError == value)
        return;
    m_feishuAppIdError = std::move(value);
    Q_EMIT feishuAppIdErrorChanged();
}

void IntegrationsViewModel::setFeishuAppSecretError(std::optional<QString> value)
{
    if (m_feishuAppSecretError == value)
        return;
    m_feishuAppSecretError = std::move(value);
    Q_EMIT feishuAppSecretErrorChanged();
}

void IntegrationsViewModel::setFeishuAppFormError(std::optional<QString> value)
{
    if (m_feishuAppFormError == value)
        return;
    m_feishuAppFormError = std::move(value);
    Q_EMIT feishuAppFormErrorChanged();
}

void IntegrationsViewModel::setWeComInstalls(QList<WeComInstall> value)
{
    m_weComInstalls = std::move(value);
    Q_EMIT weComInstallsChanged();
}

void IntegrationsViewModel::setIsLoadingWeCom(bool value)
{
    if (m_isLoadingWeCom == value)
        return;
    m_isLoadingWeCom = std::move(value);
    Q_EMIT isLoadingWeComChanged();
}

void IntegrationsViewModel::setIsRegisteringWeCom(bool value)
{
    if (m_isRegisteringWeCom == value)
        return;
    m_isRegisteringWeCom = std::move(value);
    Q_EMIT isRegisteringWeComChanged();
}

void IntegrationsViewModel::setIsShowingWeComRegistration(bool value)
{
    if (m_isShowingWeComRegistration == value)
        return;
    m_isShowingWeComRegistration = std::move(value);
    Q_EMIT isShowingWeComRegistrationChanged();
}

void IntegrationsViewModel::setWeComBotId(QString value)
{
    if (m_weComBotId == value)
        return;
    m_weComBotId = std::move(value);
    Q_EMIT weComBotIdChanged();
}

void IntegrationsViewModel::setWeComBotSecret(QString value)
{
    if (m_weComBotSecret == value)
        return;
    m_weComBotSecret = std::move(value);
    Q_EMIT weComBotSecretChanged();
}

void IntegrationsViewModel::setWeComDisplayName(QString value)
{
    if (m_weComDisplayName == value)
        return;
    m_weComDisplayName = std::move(value);
    Q_EMIT weComDisplayNameChanged();
}

void IntegrationsViewModel::setWeComAgentName(QString value)
{
    if (m_weComAgentName == value)
        return;
    m_weComAgentName = std::move(value);
    Q_EMIT weComAgentNameChanged();
}

void IntegrationsViewModel::setWeComBotIdError(std::optional<QString> value)
{
    if (m_weComBotIdError == value)
        return;
    m_weComBotIdError = std::move(value);
    Q_EMIT weComBotIdErrorChanged();
}

void IntegrationsViewModel::setWeComBotSecretError(std::optional<QString> value)
{
    if (m_weComBotSecretError == value)
        return;
    m_weComBotSecretError = std::move(value);
    Q_EMIT weComBotSecretErrorChanged();
}

void IntegrationsViewModel::setWeComAgentNameError(std::optional<QString> value)
{
    if (m_weComAgentNameError == value)
        return;
    m_weComAgentNameError = std::move(value);
    Q_EMIT weComAgentNameErrorChanged();
}

void IntegrationsViewModel::setWeComFormError(std::optional<QString> value)
{
    if (m_weComFormError == value)
        return;
    m_weComFormError = std::move(value);
    Q_EMIT weComFormErrorChanged();
}

void IntegrationsViewModel::setWeChatInstalls(QList<WeChatInstall> value)
{
    m_weChatInstalls = std::move(value);
    Q_EMIT weChatInstallsChanged();
}

void IntegrationsViewModel::setIsLoadingWeChat(bool value)
{
    if (m_isLoadingWeChat == value)
        return;
    m_isLoadingWeChat = std::move(value);
    Q_EMIT isLoadingWeChatChanged();
}

void IntegrationsViewModel::setIsShowingWeChatConnect(bool value)
{
    if (m_isShowingWeChatConnect == value)
        return;
    m_isShowingWeChatConnect = std::move(value);
    Q_EMIT isShowingWeChatConnectChanged();
}

void IntegrationsViewModel::setWeChatQR(std::optional<WeChatQRStartResponse> value)
{
    m_weChatQR = std::move(value);
    Q_EMIT weChatQRChanged();
}

void IntegrationsViewModel::setIsConnectingWeChat(bool value)
{
    if (m_isConnectingWeChat == value)
        return;
    m_isConnectingWeChat = std::move(value);
    Q_EMIT isConnectingWeChatChanged();
}

void IntegrationsViewModel::setWeChatScanned(bool value)
{
    if (m_weChatScanned == value)
        return;
    m_weChatScanned = std::move(value);
    Q_EMIT weChatScannedChanged();
}

void IntegrationsViewModel::setWeChatConnected(bool value)
{
    if (m_weChatConnected == value)
        return;
    m_weChatConnected = std::move(value);
    Q_EMIT weChatConnectedChanged();
}

void IntegrationsViewModel::setWeChatConnectExpired(bool value)
{
    if (m_weChatConnectExpired == value)
        return;
    m_weChatConnectExpired = std::move(value);
    Q_EMIT weChatConnectExpiredChanged();
}

void IntegrationsViewModel::setWeChatConnectError(std::optional<QString> value)
{
    if (m_weChatConnectError == value)
        return;
    m_weChatConnectError = std::move(value);
    Q_EMIT weChatConnectErrorChanged();
}

void IntegrationsViewModel::setWeChatAgentName(QString value)
{
    if (m_weChatAgentName == value)
        return;
    m_weChatAgentName = std::move(value);
    Q_EMIT weChatAgentNameChanged();
}

void IntegrationsViewModel::setWeChatConnectedAgentName(QString value)
{
    if (m_weChatConnectedAgentName == value)
        return;
    m_weChatConnectedAgentName = std::move(value);
    Q_EMIT weChatConnectedAgentNameChanged();
}

void IntegrationsViewModel::setIntegrations(QList<IntegrationConnection> value)
{
    m_integrations = std::move(value);
    Q_EMIT integrationsChanged();
}

void IntegrationsViewModel::setIntegrationFlowStates(QHash<QString, IntegrationFlowState> value)
{
    m_integrationFlowStates = std::move(value);
    Q_EMIT integrationFlowStatesChanged();
}

void IntegrationsViewModel::setConnectingIntegrationProvider(std::optional<QString> value)
{
    if (m_connectingIntegrationProvider == value)
        return;
    m_connectingIntegrationProvider = std::move(value);
    Q_EMIT connectingIntegrationProviderChanged();
}

void IntegrationsViewModel::setIntegrationsUnsupported(bool value)
{
    if (m_integrationsUnsupported == value)
        return;
    m_integrationsUnsupported = std::move(value);
    Q_EMIT integrationsUnsupportedChanged();
}

void IntegrationsViewModel::setConnectParamProvider(std::optional<IntegrationProvider> value)
{
    if (m_connectParamProvider == value)
        return;
    m_connectParamProvider = std::move(value);
    Q_EMIT connectParamProviderChanged();
}

void IntegrationsViewModel::setConnectParamValue(QString value)
{
    if (m_connectParamValue == value)
        return;
    m_connectParamValue = std::move(value);
    Q_EMIT connectParamValueChanged();
}

void IntegrationsViewModel::setConnectParamFieldError(std::optional<QString> value)
{
    if (m_connectParamFieldError == value)
        return;
    m_connectParamFieldError = std::move(value);
    Q_EMIT connectParamFieldErrorChanged();
}

void IntegrationsViewModel::setConnectParamFormError(std::optional<QString> value)
{
    if (m_connectParamFormError == value)
        return;
    m_connectParamFormError = std::move(value);
    Q_EMIT connectParamFormErrorChanged();
}

void IntegrationsViewModel::setConnectParamFormErrorDetail(std::optional<QString> value)
{
    if (m_connectParamFormErrorDetail == value)
        return;
    m_connectParamFormErrorDetail = std::move(value);
    Q_EMIT connectParamFormErrorDetailChanged();
}

void IntegrationsViewModel::setSupportsConnectParams(std::optional<bool> value)
{
    if (m_supportsConnectParams == value)
        return;
    m_supportsConnectParams = std::move(value);
    Q_EMIT supportsConnectParamsChanged();
}

void IntegrationsViewModel::setDisconnectingProviders(QSet<QString> value)
{
    m_disconnectingProviders = std::move(value);
    Q_EMIT disconnectingProvidersChanged();
}

void IntegrationsViewModel::setTeamsInstalls(QList<TeamsInstall> value)
{
    m_teamsInstalls = std::move(value);
    Q_EMIT teamsInstallsChanged();
}

void IntegrationsViewModel::setIsLoadingTeams(bool value)
{
    if (m_isLoadingTeams == value)
        return;
    m_isLoadingTeams = std::move(value);
    Q_EMIT isLoadingTeamsChanged();
}

void IntegrationsViewModel::setIsShowingTeamsConnect(bool value)
{
    if (m_isShowingTeamsConnect == value)
        return;
    m_isShowingTeamsConnect = std::move(value);
    Q_EMIT isShowingTeamsConnectChanged();
}

void IntegrationsViewModel::setTeamsBindingCode(std::optional<TeamsBindingCode> value)
{
    if (m_teamsBindingCode == value)
        return;
    m_teamsBindingCode = std::move(value);
    Q_EMIT teamsBindingCodeChanged();
}

void IntegrationsViewModel::setIsGeneratingTeamsCode(bool value)
{
    if (m_isGeneratingTeamsCode == value)
        return;
    m_isGeneratingTeamsCode = std::move(value);
    Q_EMIT isGeneratingTeamsCodeChanged();
}

void IntegrationsViewModel::setTeamsConnectError(std::optional<QString> value)
{
    if (m_teamsConnectError == value)
        return;
    m_teamsConnectError = std::move(value);
    Q_EMIT teamsConnectErrorChanged();
}

void IntegrationsViewModel::setTeamsBindAgentName(QString value)
{
    if (m_teamsBindAgentName == value)
        return;
    m_teamsBindAgentName = std::move(value);
    Q_EMIT teamsBindAgentNameChanged();
}

void IntegrationsViewModel::setIsShowingTeamsRegistration(bool value)
{
    if (m_isShowingTeamsRegistration == value)
        return;
    m_isShowingTeamsRegistration = std::move(value);
    Q_EMIT isShowingTeamsRegistrationChanged();
}

void IntegrationsViewModel::setIsRegisteringTeams(bool value)
{
    if (m_isRegisteringTeams == value)
        return;
    m_isRegisteringTeams = std::move(value);
    Q_EMIT isRegisteringTeamsChanged();
}

void IntegrationsViewModel::setTeamsAppId(QString value)
{
    if (m_teamsAppId == value)
        return;
    m_teamsAppId = std::move(value);
    Q_EMIT teamsAppIdChanged();
}

void IntegrationsViewModel::setTeamsAppPassword(QString value)
{
    if (m_teamsAppPassword == value)
        return;
    m_teamsAppPassword = std::move(value);
    Q_EMIT teamsAppPasswordChanged();
}

void IntegrationsViewModel::setTeamsDisplayName(QString value)
{
    if (m_teamsDisplayName == value)
        return;
    m_teamsDisplayName = std::move(value);
    Q_EMIT teamsDisplayNameChanged();
}

void IntegrationsViewModel::setTeamsAppIdError(std::optional<QString> value)
{
    if (m_teamsAppIdError == value)
        return;
    m_teamsAppIdError = std::move(value);
    Q_EMIT teamsAppIdErrorChanged();
}

void IntegrationsViewModel::setTeamsAppPasswordError(std::optional<QString> value)
{
    if (m_teamsAppPasswordError == value)
        return;
    m_teamsAppPasswordError = std::move(value);
    Q_EMIT teamsAppPasswordErrorChanged();
}

void IntegrationsViewModel::setTeamsFormError(std::optional<QString> value)
{
    if (m_teamsFormError == value)
        return;
    m_teamsFormError = std::move(value);
    Q_EMIT teamsFormErrorChanged();
}

void IntegrationsViewModel::setLineLink(std::optional<LineLinkStatus> value)
{
    if (m_lineLink == value)
        return;
    m_lineLink = std::move(value);
    Q_EMIT lineLinkChanged();
}

void IntegrationsViewModel::setLinePairing(std::optional<LinePairResponse> value)
{
    if (m_linePairing == value)
        return;
    m_linePairing = std::move(value);
    Q_EMIT linePairingChanged();
}

void IntegrationsViewModel::setIsShowingLineConnect(bool value)
{
    if (m_isShowingLineConnect == value)
        return;
    m_isShowingLineConnect = std::move(value);
    Q_EMIT isShowingLineConnectChanged();
}

void IntegrationsViewModel::setIsPairingLine(bool value)
{
    if (m_isPairingLine == value)
        return;
    m_isPairingLine = std::move(value);
    Q_EMIT isPairingLineChanged();
}

void IntegrationsViewModel::setLineUnavailable(bool value)
{
    if (m_lineUnavailable == value)
        return;
    m_lineUnavailable = std::move(value);
    Q_EMIT lineUnavailableChanged();
}

void IntegrationsViewModel::setLineConnectError(std::optional<QString> value)
{
    if (m_lineConnectError == value)
        return;
    m_lineConnectError = std::move(value);
    Q_EMIT lineConnectErrorChanged();
}

void IntegrationsViewModel::setLineAgentName(QString value)
{
    if (m_lineAgentName == value)
        return;
    m_lineAgentName = std::move(value);
    Q_EMIT lineAgentNameChanged();
}

void IntegrationsViewModel::setMcpServers(QList<MCPServerItem> value)
{
    m_mcpServers = std::move(value);
    Q_EMIT mcpServersChanged();
}

void IntegrationsViewModel::setMcpStatus(QMap<QString, QString> value)
{
    m_mcpStatus = std::move(value);
    Q_EMIT mcpStatusChanged();
}

void IntegrationsViewModel::setIsSavingMCP(bool value)
{
    if (m_isSavingMCP == value)
        return;
    m_isSavingMCP = std::move(value);
    Q_EMIT isSavingMCPChanged();
}

void IntegrationsViewModel::setMcpServerInfoMap(QMap<QString, MCPServerInfo> value)
{
    m_mcpServerInfoMap = std::move(value);
    Q_EMIT mcpServerInfoMapChanged();
}

void IntegrationsViewModel::setPendingAuthConfirmServerName(std::optional<QString> value)
{
    if (m_pendingAuthConfirmServerName == value)
        return;
    m_pendingAuthConfirmServerName = std::move(value);
    Q_EMIT pendingAuthConfirmServerNameChanged();
}

void IntegrationsViewModel::setEnablingServers(QSet<QString> value)
{
    m_enablingServers = std::move(value);
    Q_EMIT enablingServersChanged();
}

void IntegrationsViewModel::setEnablingTimedOutServers(QSet<QString> value)
{
    m_enablingTimedOutServers = std::move(value);
    Q_EMIT enablingTimedOutServersChanged();
}

void IntegrationsViewModel::setBrowserSetupState(BrowserSetupState value)
{
    if (m_browserSetupState == value)
        return;
    m_browserSetupState = std::move(value);
    Q_EMIT browserSetupStateChanged();
}

void IntegrationsViewModel::setBrowserSetupStepLabel(QString value)
{
    if (m_browserSetupStepLabel == value)
        return;
    m_browserSetupStepLabel = std::move(value);
    Q_EMIT browserSetupStepLabelChanged();
}

void IntegrationsViewModel::setChromeProfileState(std::optional<ChromeProfileState> value)
{
    if (m_chromeProfileState == value)
        return;
    m_chromeProfileState = std::move(value);
    Q_EMIT chromeProfileStateChanged();
}

void IntegrationsViewModel::setIsUpdatingChromeProfile(bool value)
{
    if (m_isUpdatingChromeProfile == value)
        return;
    m_isUpdatingChromeProfile = std::move(value);
    Q_EMIT isUpdatingChromeProfileChanged();
}

void IntegrationsViewModel::setIsLoading(bool value)
{
    if (m_isLoading == value)
        return;
    m_isLoading = std::move(value);
    Q_EMIT isLoadingChanged();
}

void IntegrationsViewModel::setError(std::optional<QString> value)
{
    if (m_error == value)
        return;
    m_error = std::move(value);
    Q_EMIT errorChanged();
}

void IntegrationsViewModel::setSaveMessage(std::optional<QString> value)
{
    if (m_saveMessage == value)
        return;
    m_saveMessage = std::move(value);
    Q_EMIT saveMessageChanged();
}

void IntegrationsViewModel::setApplyingServers(QSet<QString> value)
{
    m_applyingServers = std::move(value);
    Q_EMIT applyingServersChanged();
}

void IntegrationsViewModel::setApplyFailedServers(QSet<QString> value)
{
    m_applyFailedServers = std::move(value);
    Q_EMIT applyFailedServersChanged();
}

void IntegrationsViewModel::setIsBrowserVisible(bool value)
{
    if (m_isBrowserVisible == value)
        return;
    m_isBrowserVisible = std::move(value);
    Q_EMIT isBrowserVisibleChanged();
}

void IntegrationsViewModel::setIsChromeRunning(bool value)
{
    if (m_isChromeRunning == value)
        return;
    m_isChromeRunning = std::move(value);
    Q_EMIT isChromeRunningChanged();
}

void IntegrationsViewModel::setFeishuAppViewingInstall(std::optional<FeishuAppInstall> value)
{
    if (m_feishuAppViewingInstall == value)
        return;
    m_feishuAppViewingInstall = std::move(value);
    Q_EMIT feishuAppViewingInstallChanged();
}

// ---- Derived values.

QList<ChannelMapping> IntegrationsViewModel::enabledTeamsMappings() const
{
    QList<ChannelMapping> linked;
    for (const ChannelMapping &mapping : m_channelMappings)
        if (mapping.type == u"teams" && mapping.enabled)
            linked.append(mapping);
    return linked;
}

bool IntegrationsViewModel::canRegisterFeishuApp() const
{
    return !trimmedChannelText(m_feishuAppId).isEmpty()
            && !trimmedChannelText(m_feishuAppSecret).isEmpty() && !m_isRegisteringFeishuApp;
}

bool IntegrationsViewModel::isPlaywrightConfigured() const
{
    return std::any_of(m_mcpServers.cbegin(), m_mcpServers.cend(), [](const MCPServerItem &item) {
        return item.name == u"playwright" && !item.disabled;
    });
}

bool IntegrationsViewModel::isPlaywrightActive() const
{
    const QString status = m_mcpStatus.value(QStringLiteral("playwright"));
    return status == u"connected" || status == u"enabled";
}

// ---- Agents.

QCoro::Task<> IntegrationsViewModel::loadAgents()
{
    QPointer<IntegrationsViewModel> self(this);
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;
    QList<AgentItem> items {AgentItem::defaultAgent()};
    try {
        const QList<DaemonAgent> agents = co_await engine->listAgents();
        for (const DaemonAgent &agent : agents) {
            AgentItem item;
            item.id = agent.name;
            item.name = agent.name;
            item.displayName = agent.displayName.value_or(agent.name);
            item.avatar = agent.avatar;
            item.hasMemory = agent.hasMemory;
            item.isBuiltin = agent.builtin;
            item.isOverride = agent.isOverride;
            item.commandCount = agent.commandCount;
            item.skillCount = agent.skillCount;
            items.append(std::move(item));
        }
    } catch (...) {
        items = {AgentItem::defaultAgent()};
    }
    if (!self)
        co_return;
    setAvailableAgents(std::move(items));
}

// ---- Sheets.

void IntegrationsViewModel::dismissLineConnect()
{
    if (m_lineLinkPollTask)
        m_lineLinkPollTask->cancel();
    m_lineLinkPollTask.reset();
    setLinePairing(std::nullopt);
    setLineConnectError(std::nullopt);
    setIsShowingLineConnect(false);
}

void IntegrationsViewModel::dismissTeamsConnect()
{
    if (m_teamsBindPollTask)
        m_teamsBindPollTask->cancel();
    m_teamsBindPollTask.reset();
    setTeamsBindingCode(std::nullopt);
    setTeamsConnectError(std::nullopt);
    setIsShowingTeamsConnect(false);
}

void IntegrationsViewModel::dismissWeChatConnect()
{
    if (m_weChatConnectPollTask)
        m_weChatConnectPollTask->cancel();
    m_weChatConnectPollTask.reset();
    setWeChatQR(std::nullopt);
    setWeChatConnectError(std::nullopt);
    setWeChatScanned(false);
    setWeChatConnectExpired(false);
    setWeChatConnected(false);
    setIsShowingWeChatConnect(false);
}

void IntegrationsViewModel::dismissWeComRegistration()
{
    setWeComBotId(QString());
    setWeComBotSecret(QString());
    setWeComDisplayName(QString());
    setWeComAgentName(QString());
    setWeComBotIdError(std::nullopt);
    setWeComBotSecretError(std::nullopt);
    setWeComAgentNameError(std::nullopt);
    setWeComFormError(std::nullopt);
    setIsShowingWeComRegistration(false);
}

void IntegrationsViewModel::closeFeishuAppRegistration()
{
    setFeishuAppRegistrationChannel(std::nullopt);
}

// ---- Reporting.

void IntegrationsViewModel::handleCloudAuthFailure()
{
    if (m_weComPollingTask)
        m_weComPollingTask->cancel();
    m_weComPollingTask.reset();
    Q_EMIT platform::AppNotifications::shared().vdSignOut();
}

void IntegrationsViewModel::reportChannelFailure(const std::exception_ptr &failure,
                                                 const QString &shortText, const QString &longText,
                                                 bool reportErrors)
{
    try {
        std::rethrow_exception(failure);
    } catch (const MorvaneClientError &error) {
        if (error.errorCase() == MorvaneClientError::Case::httpError) {
            const int status = error.status();
            if (status == 401 || status == 403) {
                handleCloudAuthFailure();
                return;
            }
            if (!reportErrors)
                return;
            if (status == 429)
                setError(qtTrId("Too many requests, retry in a moment"));
            else if (status < 500)
                setError(shortText);
            else
                setError(longText);
            return;
        }
        if (reportErrors)
            setError(error.errorDescription());
    } catch (const std::exception &error) {
        if (reportErrors)
            setError(describeError(error));
    } catch (...) {
        if (reportErrors)
            setError(describeError(failure));
    }
}

// ---- Refreshes.

template<typename Install>
QCoro::Task<bool>
IntegrationsViewModel::refreshInstalls(QCoro::Task<QList<Install>> (MorvaneClient::*call)(),
                                       void (IntegrationsViewModel::*store)(QList<Install>),
                                       void (IntegrationsViewModel::*setLoading)(bool),
                                       bool newestFirst, QString shortText, QString longText,
                                       bool showLoading, bool reportErrors)
{
    const std::shared_ptr<MorvaneClient> cloud = m_morvaneClient;
    if (!cloud)
        co_return false;
    QPointer<IntegrationsViewModel> self(this);
    if (showLoading)
        (this->*setLoading)(true);
    std::optional<QList<Install>> installs;
    std::exception_ptr failure;
    try {
        installs = co_await ((*cloud).*call)();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    if (installs) {
        if (newestFirst)
            std::stable_sort(
                    installs->begin(), installs->end(),
                    [](const Install &a, const Install &b) { return a.createdAt > b.createdAt; });
        (this->*store)(std::move(*installs));
    } else {
        reportChannelFailure(failure, shortText, longText, reportErrors);
        // A sign-out may have taken the page, and this model, with it.
        if (!self)
            co_return false;
    }
    if (showLoading)
        (this->*setLoading)(false);
    co_return bool(installs);
}

QCoro::Task<bool> IntegrationsViewModel::refreshWeComBots(bool showLoading, bool reportErrors)
{
    return refreshInstalls<WeComInstall>(
            &MorvaneClient::listWeComInstalls, &IntegrationsViewModel::setWeComInstalls,
            &IntegrationsViewModel::setIsLoadingWeCom, true, qtTrId("Failed to refresh WeCom bots"),
            qtTrId("Failed to refresh WeCom bots — please try again"), showLoading, reportErrors);
}

QCoro::Task<bool> IntegrationsViewModel::refreshWeChatAccounts(bool showLoading, bool reportErrors)
{
    return refreshInstalls<WeChatInstall>(
            &MorvaneClient::listWeChatInstalls, &IntegrationsViewModel::setWeChatInstalls,
            &IntegrationsViewModel::setIsLoadingWeChat, true,
            qtTrId("Failed to refresh WeChat accounts"),
            qtTrId("Failed to refresh WeChat accounts — please try again"), showLoading,
            reportErrors);
}

QCoro::Task<bool> IntegrationsViewModel::refreshTeamsBots(bool showLoading, bool reportErrors)
{
    return refreshInstalls<TeamsInstall>(
            &MorvaneClient::listTeamsInstalls, &IntegrationsViewModel::setTeamsInstalls,
            &IntegrationsViewModel::setIsLoadingTeams, true, qtTrId("Failed to refresh Teams bots"),
            qtTrId("Failed to refresh Teams bots — please try again"), showLoading, reportErrors);
}

QCoro::Task<bool> IntegrationsViewModel::refreshFeishuBots(bool showLoading, bool reportErrors)
{
    return refreshInstalls<FeishuAppInstall>(
            &MorvaneClient::listFeishuAppInstalls, &IntegrationsViewModel::setFeishuAppInstalls,
            &IntegrationsViewModel::setIsLoadingFeishuApp, false,
            qtTrId("Failed to refresh Feishu bots"),
            qtTrId("Failed to refresh Feishu bots — please try again"), showLoading, reportErrors);
}

QCoro::Task<bool> IntegrationsViewModel::refreshLineLink(bool reportErrors)
{
    const std::shared_ptr<MorvaneClient> cloud = m_morvaneClient;
    if (!cloud)
        co_return false;
    QPointer<IntegrationsViewModel> self(this);
    std::optional<LineLinkStatus> link;
    std::exception_ptr failure;
    try {
        link = co_await cloud->getLineLinkStatus();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    if (link) {
        setLineLink(std::move(link));
        setLineUnavailable(false);
        co_return true;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const MorvaneClientError &error) {
        if (error.errorCase() == MorvaneClientError::Case::httpError && error.status() == 404) {
            // A cloud without LINE.
            setLineUnavailable(true);
            co_return false;
        }
    } catch (...) {
    }
    reportChannelFailure(failure, qtTrId("Failed to refresh LINE status"),
                         qtTrId("Failed to refresh LINE status — please try again"), reportErrors);
    co_return false;
}

QCoro::Task<bool> IntegrationsViewModel::refreshChannelMappings()
{
    const std::shared_ptr<MorvaneClient> cloud = m_morvaneClient;
    if (!cloud)
        co_return false;
    QPointer<IntegrationsViewModel> self(this);
    std::optional<QList<ChannelMapping>> mappings;
    try {
        mappings = co_await cloud->listChannelMappings();
    } catch (...) {
    }
    if (!self || !mappings)
        co_return false;
    setChannelMappings(std::move(*mappings));
    co_return true;
}

// ---- The page load.

QCoro::Task<> IntegrationsViewModel::load()
{
    QPointer<IntegrationsViewModel> self(this);
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;
    ++m_loadsStarted;
    setIsLoading(true);

    std::optional<GlobalConfig> config;
    std::exception_ptr failure;
    try {
        config = co_await engine->getEffectiveConfig();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        if (isCancelledRequest(failure)) {
            setIsLoading(false);
            co_return;
        }
        setError(QStringLiteral("Failed to load MCP config: ") + describeError(failure));
    } else {
        std::optional<ConfigStatusResponse> status;
        try {
            status = co_await engine->getConfigStatus();
        } catch (...) {
        }
        if (!self)
            co_return;
        if (status && status->mcpServerInfo)
            setMcpServerInfoMap(*status->mcpServerInfo);
        else
            setMcpServerInfoMap(m_mcpServerInfoMap);
        setMcpServers(buildMCPServerItems(*config, m_mcpServerInfoMap));
        if (status)
            setMcpStatus(status->mcpServers.value_or(QMap<QString, QString>()));
        if (isPlaywrightConfigured() && !isPlaywrightActive())
            setBrowserSetupState({BrowserSetupState::Kind::needsSetup, {}});
    }

    co_await loadAgents();
    if (!self)
        co_return;
    co_await refreshChromeStatus();
    if (!self)
        co_return;
    co_await loadChromeProfile();
    if (!self)
        co_return;

    const std::shared_ptr<MorvaneClient> cloud = m_morvaneClient;
    if (!cloud) {
        setIsLoading(false);
        co_return;
    }
    // The channel lists: a failure keeps the list and says nothing.
    try {
        QList<SlackWorkspace> workspaces = co_await cloud->listSlackInstalls();
        if (self)
            setWorkspaces(std::move(workspaces));
    } catch (...) {
    }
    if (!self)
        co_return;
    try {
        QList<ChannelMapping> mappings = co_await cloud->listChannelMappings();
        if (self)
            setChannelMappings(std::move(mappings));
    } catch (...) {
    }
    if (!self)
        co_return;
    try {
        QList<FeishuInstall> installs = co_await cloud->listFeishuInstalls();
        if (self)
            setFeishuInstalls(std::move(installs));
    } catch (...) {
    }
    if (!self)
        co_return;
    co_await refreshWeComBots(false, false);
    if (!self)
        co_return;
    co_await refreshFeishuBots(false, false);
    if (!self)
        co_return;
    co_await refreshTeamsBots(false, false);
    if (!self)
        co_return;
    setIsLoading(false);
}

// ---- The engine's automation browser.

QCoro::Task<> IntegrationsViewModel::refreshChromeStatus()
{
    QPointer<IntegrationsViewModel> self(this);
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;
    std::optional<ChromeStatus> status;
    try {
        status = co_await engine->chromeStatus();
    } catch (...) {
    }
    if (!self)
        co_return;
    setIsChromeRunning(status && status->running);
    setIsBrowserVisible(status && status->visible);
}

QCoro::Task<> IntegrationsViewModel::loadChromeProfile()
{
    QPointer<IntegrationsViewModel> self(this);
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;
    std::optional<ChromeProfileState> state;
    if (isGoogleChromeInstalled()) {
        try {
            state = co_await engine->chromeProfile();
        } catch (...) {
        }
    }
    if (!self)
        co_return;
    setChromeProfileState(std::move(state));
}

// ---- Slack and Feishu/Lark authorization.

template<typename Install>
IntegrationsViewModel::InstallSnapshot
IntegrationsViewModel::snapshotOf(const QList<Install> &installs)
{
    InstallSnapshot snapshot;
    for (const Install &install : installs) {
        snapshot.knownInstallIDs.insert(install.id);
        snapshot.updatedAtBefore[install.id].append(install.updatedAt);
    }
    return snapshot;
}

template<typename Install>
bool IntegrationsViewModel::hasChangedInstall(const QList<Install> &installs,
                                              const InstallSnapshot &snapshot)
{
    return std::any_of(installs.cbegin(), installs.cend(), [&snapshot](const Install &install) {
        return !snapshot.knownInstallIDs.contains(install.id)
                || !snapshot.updatedAtBefore.value(install.id).contains(install.updatedAt);
    });
}

bool IntegrationsViewModel::isOpenableOAuthURL(const QUrl &url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    if (url.scheme() != u"http")
        return false;
    // Plain HTTP only to this machine (the stand-in cloud).
    if (url.host() == u"localhost")
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

QCoro::Task<> IntegrationsViewModel::startSlackOAuth(std::optional<QString> team)
{
    return startOAuth(OAuthProvider::slack, std::move(team));
}

QCoro::Task<> IntegrationsViewModel::startFeishuOAuth(std::optional<QString> platform)
{
    return startOAuth(OAuthProvider::feishu, std::move(platform));
}

QCoro::Task<> IntegrationsViewModel::startOAuth(OAuthProvider provider,
                                                std::optional<QString> argument)
{
    const bool slack = provider == OAuthProvider::slack;
    const std::shared_ptr<MorvaneClient> cloud = m_morvaneClient;
    if (!cloud) {
        setError(QString::fromUtf16(cloudNotConfiguredText));
        co_return;
    }
    // An earlier wait of this provider ends now, so it cannot clear the flag
    // or time out during this attempt.
    std::optional<IntegrationTaskHandle> &stored = slack ? m_slackPollingTask : m_feishuPollingTask;
    if (stored)
        stored->cancel();
    stored.reset();
    if (slack)
        setIsConnecting(true);
    else
        setConnectingFeishuPlatform(argument.value_or(QStringLiteral("feishu")));

    QPointer<IntegrationsViewModel> self(this);
    QUrl address;
    std::exception_ptr failure;
    try {
        // Two statements: GCC 12 mis-compiles a co_await in each arm of ?:.
        if (slack)
            address = co_await cloud->startSlackOAuth(argument);
        else
            address = co_await cloud->startFeishuOAuth(argument);
        if (!isOpenableOAuthURL(address))
            throw MorvaneClientError::oauthFailed(QStringLiteral("Invalid URL"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        if (slack)
            setIsConnecting(false);
        else
            setConnectingFeishuPlatform(std::nullopt);
        setError(describeError(failure));
        co_return;
    }
    m_integrationURLOpener->open(address);
    const IntegrationTaskHandle task;
    // Another start may have run while the address was asked for: the
    // newest start's wait is the one kept.
    std::optional<IntegrationTaskHandle> &current =
            slack ? m_slackPollingTask : m_feishuPollingTask;
    if (current)
        current->cancel();
    current = task;
    if (slack)
        waitForSlackOAuth(cloud, task, snapshotOf(m_workspaces));
    else
        waitForFeishuOAuth(cloud, task, snapshotOf(m_feishuInstalls));
}

QCoro::Task<> IntegrationsViewModel::waitForSlackOAuth(std::shared_ptr<MorvaneClient> client,
                                                       IntegrationTaskHandle task,
                                                       InstallSnapshot snapshot)
{
    QPointer<IntegrationsViewModel> self(this);
    const std::shared_ptr<IntegrationSleeping> sleeper = m_integrationSleeper;
    for (int attempt = 0;; ++attempt) {
        co_await sleeper->sleep(oauthPollInterval, this);
        if (!self || task.isCancelled())
            co_return;
        std::optional<QList<SlackWorkspace>> workspaces;
        try {
            workspaces = co_await client->listSlackInstalls();
        } catch (...) {
            // An unsuccessful poll, like one that found nothing new.
        }
        if (!self || task.isCancelled())
            co_return;
        if (workspaces && hasChangedInstall(*workspaces, snapshot)) {
            setWorkspaces(std::move(*workspaces));
            setIsConnecting(false);
            if (m_slackPollingTask == task)
                m_slackPollingTask.reset();
            try {
                QList<ChannelMapping> mappings = co_await client->listChannelMappings();
                if (self)
                    setChannelMappings(std::move(mappings));
            } catch (...) {
            }
            if (self)
                co_await loadAgents();
            co_return;
        }
        if (attempt + 1 == oauthPollAttempts) {
            setIsConnecting(false);
            if (m_slackPollingTask == task)
                m_slackPollingTask.reset();
            setError(QStringLiteral("OAuth timed out — if the workspace is already connected, it "
                                    "should appear above"));
            co_return;
        }
    }
}

QCoro::Task<> IntegrationsViewModel::waitForFeishuOAuth(std::shared_ptr<MorvaneClient> client,
                                                        IntegrationTaskHandle task,
                                                        InstallSnapshot snapshot)
{
    QPointer<IntegrationsViewModel> self(this);
    const std::shared_ptr<IntegrationSleeping> sleeper = m_integrationSleeper;
    for (int attempt = 0;; ++attempt) {
        co_await sleeper->sleep(oauthPollInterval, this);
        if (!self || task.isCancelled())
            co_return;
        std::optional<QList<FeishuInstall>> installs;
        try {
            installs = co_await client->listFeishuInstalls();
        } catch (...) {
        }
        if (!self || task.isCancelled())
            co_return;
        if (installs && hasChangedInstall(*installs, snapshot)) {
            setFeishuInstalls(std::move(*installs));
            setConnectingFeishuPlatform(std::nullopt);
            if (m_feishuPollingTask == task)
                m_feishuPollingTask.reset();
            co_return;
        }
        if (attempt + 1 == oauthPollAttempts) {
            setConnectingFeishuPlatform(std::nullopt);
            if (m_feishuPollingTask == task)
                m_feishuPollingTask.reset();
            setError(QStringLiteral("OAuth timed out — try again"));
            co_return;
        }
    }
}

QCoro::Task<> IntegrationsViewModel::handleSlackOAuthCallback(QUrl url)
{
    const bool pending = m_isConnecting || m_slackPollingTask.has_value();
    if (m_slackPollingTask)
        m_slackPollingTask->cancel();
    m_slackPollingTask.reset();
    setIsConnecting(false);
    if (pending) {
        const QUrlQuery query(url);
        const std::optional<QString> status = firstQueryValue(query, QStringLiteral("status"));
        const std::optional<QString> code = firstQueryValue(query, QStringLiteral("error"));
        if (status == u"error" && code && isShowableReturnCode(*code)) {
            setError(slackOAuthErrorMessage(*code,
                                            firstQueryValue(query, QStringLiteral("team_name"))));
            co_return;
        }
    }
    co_await load();
}

QCoro::Task<> IntegrationsViewModel::handleFeishuOAuthCallback(QUrl)
{
    if (m_feishuPollingTask)
        m_feishuPollingTask->cancel();
    m_feishuPollingTask.reset();
    setConnectingFeishuPlatform(std::nullopt);
    co_await load();
}

void IntegrationsViewModel::stopPolling()
{
    for (auto *task : {&m_weComPollingTask, &m_weChatPollingTask}) {
        if (*task)
            (*task)->cancel();
        task->reset();
    }
}

} // namespace vantor::app

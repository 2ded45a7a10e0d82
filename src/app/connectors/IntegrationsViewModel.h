#pragma once

#include "app/connectors/apps/model/IntegrationsApps.h"
#include "app/connectors/browser/model/IntegrationsBrowser.h"
#include "app/connectors/core/IntegrationTaskHandle.h"
#include "app/connectors/core/IntegrationsTypes.h"
#include "app/connectors/mcp/model/IntegrationsMCP.h"
#include "chat/model/ChatModelTypes.h"
#include "cloud/records/ChannelRecords.h"
#include "design/feedback/KeptFailure.h"
#include "engine/records/AgentModelConfig.h"
#include "engine/records/EngineConfig.h"
#include "engine/records/EngineControlRecords.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QProcessEnvironment>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace vantor {
class DaemonClient;
class MorvaneClient;
} // namespace vantor

namespace vantor::app {

// The state behind the connectors page, its connect and registration sheets,
// the MCP servers page and the browser-automation pane. It lives on the GUI
// thread; its operations never fail to their caller: outcomes go to
// `saveMessage`, `error` or a sheet's own texts, and a cloud answer 401 or
// 403 where the standard failure mapping applies signs the user out
// (`handleCloudAuthFailure`). Texts, flags, numbers, `availableAgents`,
// `browserSetupState` and `chromeProfileState` announce only real changes;
// list and map replacements and `weChatQR` always announce.
//
// Its parts own the state of one feature each and are exposed as constant
// properties: the automation browser (`browser`, `IntegrationsBrowser` in
// connectors/browser/model/), the MCP servers (`mcp`, `IntegrationsMCP` in
// connectors/mcp/model/) and the app integrations (`apps`,
// `IntegrationsApps` in connectors/apps/model/). The model keeps every operation and property of
// its own, forwarding to the parts, and re-announces the parts' signals, so
// views and callers see one object; a part reaches what another part or the
// page holds through the model (its `Host`), never the other part itself.
class IntegrationsViewModel : public QObject,
                              private IntegrationsBrowser::Host,
                              private IntegrationsMCP::Host,
                              private IntegrationsApps::Host
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The navigation shell makes the connectors' model")

public:
    using AgentItem = DaemonChatViewModelTypes::AgentItem;

    // Polls of the authorization waits: one every 3 seconds, 40 at most.
    static constexpr std::chrono::milliseconds oauthPollInterval {3000};
    static constexpr int oauthPollAttempts = 40;
    static constexpr char16_t cloudNotConfiguredText[] =
            u"Morvane Cloud not configured — check Settings";

    // The defaults every caller uses: a second engine client as broker, the
    // browser opener, the continuous-clock sleeper, 200 attempts, 3 seconds.
    explicit IntegrationsViewModel(QObject *parent = nullptr);
    // `pollAttempts` below 2 becomes 1. The model's own engine client is
    // always a new one for the engine's port, apart from the broker.
    IntegrationsViewModel(std::shared_ptr<IntegrationBrokerClient> broker,
                          std::shared_ptr<IntegrationURLOpening> opener,
                          std::shared_ptr<IntegrationSleeping> sleeper, int pollAttempts,
                          std::chrono::milliseconds pollInterval, QObject *parent = nullptr);
    ~IntegrationsViewModel() override;

    // ---- Observable state.
    const QList<SlackWorkspace> &workspaces() const { return m_workspaces; }
    void setWorkspaces(QList<SlackWorkspace> value);
    const QHash<QUuid, QList<SlackChannelInfo>> &channelsByWorkspace() const
    {
        return m_channelsByWorkspace;
    }
    void setChannelsByWorkspace(QHash<QUuid, QList<SlackChannelInfo>> value);
    const QList<ChannelMapping> &channelMappings() const { return m_channelMappings; }
    void setChannelMappings(QList<ChannelMapping> value);
    // Saves of one mapping answer in any order: each save takes a number,
    // and only the latest one's answer is written back.
    quint64 beginMappingSave(const QUuid &mappingID)
    {
        return m_mappingSaves[mappingID] = ++m_mappingSaveCounter;
    }
    bool isLatestMappingSave(const QUuid &mappingID, quint64 save) const
    {
        return m_mappingSaves.value(mappingID) == save;
    }
    const QList<AgentItem> &availableAgents() const { return m_availableAgents; }
    void setAvailableAgents(QList<AgentItem> value);
    const bool &isConnecting() const { return m_isConnecting; }
    void setIsConnecting(bool value);
    const QList<FeishuInstall> &feishuInstalls() const { return m_feishuInstalls; }
    void setFeishuInstalls(QList<FeishuInstall> value);
    const QHash<QUuid, QList<FeishuChat>> &feishuChatsByInstall() const
    {
        return m_feishuChatsByInstall;
    }
    void setFeishuChatsByInstall(QHash<QUuid, QList<FeishuChat>> value);
    const int &feishuAppRegistrationStep() const { return m_feishuAppRegistrationStep; }
    void setFeishuAppRegistrationStep(int value);
    const std::optional<QString> &connectingFeishuPlatform() const
    {
        return m_connectingFeishuPlatform;
    }
    void setConnectingFeishuPlatform(std::optional<QString> value);
    const QList<FeishuAppInstall> &feishuAppInstalls() const { return m_feishuAppInstalls; }
    void setFeishuAppInstalls(QList<FeishuAppInstall> value);
    const bool &isLoadingFeishuApp() const { return m_isLoadingFeishuApp; }
    void setIsLoadingFeishuApp(bool value);
    const bool &isRegisteringFeishuApp() const { return m_isRegisteringFeishuApp; }
    void setIsRegisteringFeishuApp(bool value);
    const std::optional<QString> &feishuAppRegistrationChannel() const
    {
        return m_feishuAppRegistrationChannel;
    }
    void setFeishuAppRegistrationChannel(std::optional<QString> value);
    const QString &feishuAppId() const { return m_feishuAppId; }
    void setFeishuAppId(QString value);
    const QString &feishuAppSecret() const { return m_feishuAppSecret; }
    void setFeishuAppSecret(QString value);
    const QString &feishuAppDisplayName() const { return m_feishuAppDisplayName; }
    void setFeishuAppDisplayName(QString value);
    const QString &feishuAppAgentName() const { return m_feishuAppAgentName; }
    void setFeishuAppAgentName(QString value);
    const std::optional<QString> &feishuAppIdError() const { return m_feishuAppIdError; }
    void setFeishuAppIdError(std::optional<QString> value);
    const std::optional<QString> &feishuAppSecretError() const { return m_feishuAppSecretError; }
    void setFeishuAppSecretError(std::optional<QString> value);
    const std::optional<QString> &feishuAppFormError() const { return m_feishuAppFormError; }
    void setFeishuAppFormError(std::optional<QString> value);
    const QList<WeComInstall> &weComInstalls() const { return m_weComInstalls; }
    void setWeComInstalls(QList<WeComInstall> value);
    const bool &isLoadingWeCom() const { return m_isLoadingWeCom; }
    void setIsLoadingWeCom(bool value);
    const bool &isRegisteringWeCom() const { return m_isRegisteringWeCom; }
    void setIsRegisteringWeCom(bool value);
    const bool &isShowingWeComRegistration() const { return m_isShowingWeComRegistration; }
    void setIsShowingWeComRegistration(bool value);
    const QString &weComBotId() const { return m_weComBotId; }
    void setWeComBotId(QString value);
    const QString &weComBotSecret() const { return m_weComBotSecret; }
    void setWeComBotSecret(QString value);
    const QString &weComDisplayName() const { return m_weComDisplayName; }
    void setWeComDisplayName(QString value);
    const QString &weComAgentName() const { return m_weComAgentName; }
    void setWeComAgentName(QString value);
    const std::optional<QString> &weComBotIdError() const { return m_weComBotIdError; }
    void setWeComBotIdError(std::optional<QString> value);
    const std::optional<QString> &weComBotSecretError() const { return m_weComBotSecretError; }
    void setWeComBotSecretError(std::optional<QString> value);
    const std::optional<QString> &weComAgentNameError() const { return m_weComAgentNameError; }
    void setWeComAgentNameError(std::optional<QString> value);
    const std::optional<QString> &weComFormError() const { return m_weComFormError; }
    void setWeComFormError(std::optional<QString> value);
    const QList<WeChatInstall> &weChatInstalls() const { return m_weChatInstalls; }
    void setWeChatInstalls(QList<WeChatInstall> value);
    const bool &isLoadingWeChat() const { return m_isLoadingWeChat; }
    void setIsLoadingWeChat(bool value);
    const bool &isShowingWeChatConnect() const { return m_isShowingWeChatConnect; }
    void setIsShowingWeChatConnect(bool value);
    const std::optional<WeChatQRStartResponse> &weChatQR() const { return m_weChatQR; }
    void setWeChatQR(std::optional<WeChatQRStartResponse> value);
    const bool &isConnectingWeChat() const { return m_isConnectingWeChat; }
    void setIsConnectingWeChat(bool value);
    const bool &weChatScanned() const { return m_weChatScanned; }
    void setWeChatScanned(bool value);
    const bool &weChatConnected() const { return m_weChatConnected; }
    void setWeChatConnected(bool value);
    const bool &weChatConnectExpired() const { return m_weChatConnectExpired; }
    void setWeChatConnectExpired(bool value);
    const std::optional<QString> &weChatConnectError() const { return m_weChatConnectError; }
    void setWeChatConnectError(std::optional<QString> value);
    const QString &weChatAgentName() const { return m_weChatAgentName; }
    void setWeChatAgentName(QString value);
    const QString &weChatConnectedAgentName() const { return m_weChatConnectedAgentName; }
    void setWeChatConnectedAgentName(QString value);
    // The app integrations' state is its part's (`apps()`).
    const QList<IntegrationConnection> &integrations() const { return m_apps->integrations(); }
    void setIntegrations(QList<IntegrationConnection> value)
    {
        m_apps->setIntegrations(std::move(value));
    }
    const QHash<QString, IntegrationFlowState> &integrationFlowStates() const
    {
        return m_apps->integrationFlowStates();
    }
    void setIntegrationFlowStates(QHash<QString, IntegrationFlowState> value)
    {
        m_apps->setIntegrationFlowStates(std::move(value));
    }
    const std::optional<QString> &connectingIntegrationProvider() const
    {
        return m_apps->connectingIntegrationProvider();
    }
    void setConnectingIntegrationProvider(std::optional<QString> value)
    {
        m_apps->setConnectingIntegrationProvider(std::move(value));
    }
    const bool &integrationsUnsupported() const { return m_apps->integrationsUnsupported(); }
    void setIntegrationsUnsupported(bool value) { m_apps->setIntegrationsUnsupported(value); }
    const std::optional<IntegrationProvider> &connectParamProvider() const
    {
        return m_apps->connectParamProvider();
    }
    void setConnectParamProvider(std::optional<IntegrationProvider> value)
    {
        m_apps->setConnectParamProvider(std::move(value));
    }
    const QString &connectParamValue() const { return m_apps->connectParamValue(); }
    void setConnectParamValue(QString value) { m_apps->setConnectParamValue(std::move(value)); }
    const std::optional<QString> &connectParamFieldError() const
    {
        return m_apps->connectParamFieldError();
    }
    void setConnectParamFieldError(std::optional<QString> value)
    {
        m_apps->setConnectParamFieldError(std::move(value));
    }
    const std::optional<QString> &connectParamFormError() const
    {
        return m_apps->connectParamFormError();
    }
    void setConnectParamFormError(std::optional<QString> value)
    {
        m_apps->setConnectParamFormError(std::move(value));
    }
    const std::optional<QString> &connectParamFormErrorDetail() const
    {
        return m_apps->connectParamFormErrorDetail();
    }
    void setConnectParamFormErrorDetail(std::optional<QString> value)
    {
        m_apps->setConnectParamFormErrorDetail(std::move(value));
    }
    const std::optional<bool> &supportsConnectParams() const
    {
        return m_apps->supportsConnectParams();
    }
    void setSupportsConnectParams(std::optional<bool> value)
    {
        m_apps->setSupportsConnectParams(value);
    }
    const QSet<QString> &disconnectingProviders() const { return m_apps->disconnectingProviders(); }
    void setDisconnectingProviders(QSet<QString> value)
    {
        m_apps->setDisconnectingProviders(std::move(value));
    }
    const QList<TeamsInstall> &teamsInstalls() const { return m_teamsInstalls; }
    void setTeamsInstalls(QList<TeamsInstall> value);
    const bool &isLoadingTeams() const { return m_isLoadingTeams; }
    void setIsLoadingTeams(bool value);
    const bool &isShowingTeamsConnect() const { return m_isShowingTeamsConnect; }
    void setIsShowingTeamsConnect(bool value);
    const std::optional<TeamsBindingCode> &teamsBindingCode() const { return m_teamsBindingCode; }
    void setTeamsBindingCode(std::optional<TeamsBindingCode> value);
    const bool &isGeneratingTeamsCode() const { return m_isGeneratingTeamsCode; }
    void setIsGeneratingTeamsCode(bool value);
    const std::optional<QString> &teamsConnectError() const { return m_teamsConnectError; }
    void setTeamsConnectError(std::optional<QString> value);
    const QString &teamsBindAgentName() const { return m_teamsBindAgentName; }
    void setTeamsBindAgentName(QString value);
    const bool &isShowingTeamsRegistration() const { return m_isShowingTeamsRegistration; }
    void setIsShowingTeamsRegistration(bool value);
    const bool &isRegisteringTeams() const { return m_isRegisteringTeams; }
    void setIsRegisteringTeams(bool value);
    const QString &teamsAppId() const { return m_teamsAppId; }
    void setTeamsAppId(QString value);
    const QString &teamsAppPassword() const { return m_teamsAppPassword; }
    void setTeamsAppPassword(QString value);
    const QString &teamsDisplayName() const { return m_teamsDisplayName; }
    void setTeamsDisplayName(QString value);
    const std::optional<QString> &teamsAppIdError() const { return m_teamsAppIdError; }
    void setTeamsAppIdError(std::optional<QString> value);
    const std::optional<QString> &teamsAppPasswordError() const { return m_teamsAppPasswordError; }
    void setTeamsAppPasswordError(std::optional<QString> value);
    const std::optional<QString> &teamsFormError() const { return m_teamsFormError; }
    void setTeamsFormError(std::optional<QString> value);
    const std::optional<LineLinkStatus> &lineLink() const { return m_lineLink; }
    void setLineLink(std::optional<LineLinkStatus> value);
    const std::optional<LinePairResponse> &linePairing() const { return m_linePairing; }
    void setLinePairing(std::optional<LinePairResponse> value);
    const bool &isShowingLineConnect() const { return m_isShowingLineConnect; }
    void setIsShowingLineConnect(bool value);
    const bool &isPairingLine() const { return m_isPairingLine; }
    void setIsPairingLine(bool value);
    const bool &lineUnavailable() const { return m_lineUnavailable; }
    void setLineUnavailable(bool value);
    // A LINE status check ended without a status (no cloud to ask, or it
    // failed): the row stops saying it is checking.
    bool lineCheckEnded() const { return m_lineCheckEnded; }
    void setLineCheckEnded(bool value);
    const std::optional<QString> &lineConnectError() const { return m_lineConnectError; }
    void setLineConnectError(std::optional<QString> value);
    const QString &lineAgentName() const { return m_lineAgentName; }
    void setLineAgentName(QString value);
    // The MCP servers' state is its part's (`mcp()`).
    const QList<MCPServerItem> &mcpServers() const override { return m_mcp->mcpServers(); }
    void setMcpServers(QList<MCPServerItem> value) override
    {
        m_mcp->setMcpServers(std::move(value));
    }
    const QMap<QString, QString> &mcpStatus() const override { return m_mcp->mcpStatus(); }
    void setMcpStatus(QMap<QString, QString> value) { m_mcp->setMcpStatus(std::move(value)); }
    const bool &isSavingMCP() const { return m_mcp->isSavingMCP(); }
    void setIsSavingMCP(bool value) { m_mcp->setIsSavingMCP(value); }
    const QMap<QString, MCPServerInfo> &mcpServerInfoMap() const
    {
        return m_mcp->mcpServerInfoMap();
    }
    void setMcpServerInfoMap(QMap<QString, MCPServerInfo> value)
    {
        m_mcp->setMcpServerInfoMap(std::move(value));
    }
    const std::optional<QString> &pendingAuthConfirmServerName() const
    {
        return m_mcp->pendingAuthConfirmServerName();
    }
    void setPendingAuthConfirmServerName(std::optional<QString> value)
    {
        m_mcp->setPendingAuthConfirmServerName(std::move(value));
    }
    const QSet<QString> &enablingServers() const { return m_mcp->enablingServers(); }
    void setEnablingServers(QSet<QString> value) { m_mcp->setEnablingServers(std::move(value)); }
    const QSet<QString> &enablingTimedOutServers() const
    {
        return m_mcp->enablingTimedOutServers();
    }
    void setEnablingTimedOutServers(QSet<QString> value)
    {
        m_mcp->setEnablingTimedOutServers(std::move(value));
    }
    // The automation browser's state is its part's (`browser()`).
    const BrowserSetupState &browserSetupState() const { return m_browser->browserSetupState(); }
    void setBrowserSetupState(BrowserSetupState value) override
    {
        m_browser->setBrowserSetupState(std::move(value));
    }
    const QString &browserSetupStepLabel() const { return m_browser->browserSetupStepLabel(); }
    void setBrowserSetupStepLabel(QString value)
    {
        m_browser->setBrowserSetupStepLabel(std::move(value));
    }
    const std::optional<ChromeProfileState> &chromeProfileState() const
    {
        return m_browser->chromeProfileState();
    }
    void setChromeProfileState(std::optional<ChromeProfileState> value)
    {
        m_browser->setChromeProfileState(std::move(value));
    }
    const bool &isUpdatingChromeProfile() const { return m_browser->isUpdatingChromeProfile(); }
    void setIsUpdatingChromeProfile(bool value) { m_browser->setIsUpdatingChromeProfile(value); }
    const bool &isLoading() const { return m_isLoading; }
    void setIsLoading(bool value) override;
    const std::optional<QString> &error() const { return m_error; }
    void setError(std::optional<QString> value) override;
    // `text` into `error`, with `failure` kept behind it.
    void setFailure(const QString &text, const std::exception_ptr &failure) override;
    // How a toast presents `text`: by the class of the failure behind it
    // while `error` still is that failure's text.
    design::PresentedError errorPresentation(const QString &text) const
    {
        return m_failure.present(text);
    }
    const std::optional<QString> &saveMessage() const { return m_saveMessage; }
    void setSaveMessage(std::optional<QString> value) override;
    const QSet<QString> &applyingServers() const { return m_mcp->applyingServers(); }
    void setApplyingServers(QSet<QString> value) { m_mcp->setApplyingServers(std::move(value)); }
    const QSet<QString> &applyFailedServers() const { return m_mcp->applyFailedServers(); }
    void setApplyFailedServers(QSet<QString> value)
    {
        m_mcp->setApplyFailedServers(std::move(value));
    }
    const bool &isBrowserVisible() const { return m_browser->isBrowserVisible(); }
    void setIsBrowserVisible(bool value) { m_browser->setIsBrowserVisible(value); }
    const bool &isChromeRunning() const { return m_browser->isChromeRunning(); }
    void setIsChromeRunning(bool value) { m_browser->setIsChromeRunning(value); }
    const std::optional<FeishuAppInstall> &feishuAppViewingInstall() const
    {
        return m_feishuAppViewingInstall;
    }
    void setFeishuAppViewingInstall(std::optional<FeishuAppInstall> value);
    // ---- Plain storage.
    const std::shared_ptr<MorvaneClient> &morvaneClient() const { return m_morvaneClient; }
    void setMorvaneClient(std::shared_ptr<MorvaneClient> client);
    DaemonClient &daemonClient() const { return *m_daemonClient; }
    IntegrationBrokerClient &integrationClient() const { return *m_integrationClient; }
    IntegrationURLOpening &integrationURLOpener() const { return *m_integrationURLOpener; }
    IntegrationSleeping &integrationSleeper() const { return *m_integrationSleeper; }
    int integrationPollAttempts() const { return m_integrationPollAttempts; }
    std::chrono::milliseconds integrationPollInterval() const { return m_integrationPollInterval; }
    const std::optional<IntegrationTaskHandle> &slackPollingTask() const
    {
        return m_slackPollingTask;
    }
    const std::optional<IntegrationTaskHandle> &feishuPollingTask() const
    {
        return m_feishuPollingTask;
    }
    const std::optional<IntegrationTaskHandle> &weComPollingTask() const
    {
        return m_weComPollingTask;
    }
    void setWeComPollingTask(std::optional<IntegrationTaskHandle> task)
    {
        m_weComPollingTask = std::move(task);
    }
    const std::optional<IntegrationTaskHandle> &weChatPollingTask() const
    {
        return m_weChatPollingTask;
    }
    void setWeChatPollingTask(std::optional<IntegrationTaskHandle> task)
    {
        m_weChatPollingTask = std::move(task);
    }
    const std::optional<IntegrationTaskHandle> &lineLinkPollTask() const
    {
        return m_lineLinkPollTask;
    }
    const std::optional<IntegrationTaskHandle> &teamsBindPollTask() const
    {
        return m_teamsBindPollTask;
    }
    const std::optional<IntegrationTaskHandle> &weChatConnectPollTask() const
    {
        return m_weChatConnectPollTask;
    }
    void setLineLinkPollTask(std::optional<IntegrationTaskHandle> task)
    {
        m_lineLinkPollTask = std::move(task);
    }
    void setTeamsBindPollTask(std::optional<IntegrationTaskHandle> task)
    {
        m_teamsBindPollTask = std::move(task);
    }
    void setWeChatConnectPollTask(std::optional<IntegrationTaskHandle> task)
    {
        m_weChatConnectPollTask = std::move(task);
    }
    // Deadlines in milliseconds of the sleeper's monotonic clock.
    const std::optional<qint64> &linePairDeadline() const { return m_linePairDeadline; }
    void setLinePairDeadline(std::optional<qint64> deadline)
    {
        m_linePairDeadline = std::move(deadline);
    }
    const std::optional<qint64> &teamsBindDeadline() const { return m_teamsBindDeadline; }
    int teamsConversationCountAtMint() const { return m_teamsConversationCountAtMint; }
    const QMap<QString, MCPServerEntry> &lastSavedEntries() const
    {
        return m_mcp->lastSavedEntries();
    }
    int applyPollTicks() const { return m_mcp->applyPollTicks(); }
    bool mcpSavePending() const { return m_mcp->mcpSavePending(); }
    bool connectParamIsReconnect() const { return m_apps->connectParamIsReconnect(); }
    const std::optional<XConnectPOSTSettlement> &xConnectPOSTSettlement() const
    {
        return m_apps->xConnectPOSTSettlement();
    }
    const QUuid &integrationConnectID() const { return m_apps->integrationConnectID(); }
    quint64 integrationListGeneration() const { return m_apps->integrationListGeneration(); }
    // How many loads have begun since the model was made.
    quint64 loadsStarted() const { return m_loadsStarted; }

    // ---- Derived values.

    // The mappings of type "teams" exactly that are enabled, in their order.
    QList<ChannelMapping> enabledTeamsMappings() const;
    // The trimmed app id and secret are not empty and no registration runs.
    bool canRegisterFeishuApp() const;
    // A "playwright" server that is not disabled / whose status is
    // "connected" or "enabled".
    bool isPlaywrightConfigured() const override { return m_mcp->isPlaywrightConfigured(); }
    bool isPlaywrightActive() const override { return m_mcp->isPlaywrightActive(); }
    bool isBrowserConnected() const { return isPlaywrightActive(); }

    // ---- Operations.

    // The default entry, then the engine's agents in its order; the default
    // entry alone when the engine fails. Never reports.
    QCoro::Task<> loadAgents();

    // Closing the sheets: the sheet's poll stops first, its state clears, its
    // showing flag drops last.
    Q_INVOKABLE void dismissLineConnect();
    Q_INVOKABLE void dismissTeamsConnect();
    Q_INVOKABLE void dismissWeChatConnect();
    Q_INVOKABLE void dismissWeComRegistration();
    Q_INVOKABLE void closeFeishuAppRegistration();

    // A rejected credential: the WeCom background poll stops, then
    // vdSignOut is posted. The lists stay.
    void handleCloudAuthFailure();

    // The refreshes of one channel's list from the cloud: true when the list
    // was stored. Without a cloud client nothing moves. `showLoading` raises
    // the channel's loading flag for the call; `reportErrors` lets a failure
    // reach `error` (a 401 or 403 signs out either way).
    QCoro::Task<bool> refreshWeComBots(bool showLoading, bool reportErrors);
    QCoro::Task<bool> refreshWeChatAccounts(bool showLoading, bool reportErrors);
    QCoro::Task<bool> refreshTeamsBots(bool showLoading, bool reportErrors);
    QCoro::Task<bool> refreshFeishuBots(bool showLoading, bool reportErrors);
    // A 404 marks LINE unavailable, silently; a success clears the mark.
    QCoro::Task<bool> refreshLineLink(bool reportErrors);
    // Every failure is silent, a 401 too.
    QCoro::Task<bool> refreshChannelMappings();

    // The page load, each step awaited in turn: the engine's MCP
    // configuration and status, the agents, the browser state, then (with a
    // cloud client) the Slack installs, the mappings, the Feishu/Lark
    // installs and the WeCom, Feishu/Lark app and Teams refreshes.
    QCoro::Task<> load();

    // The authorizations in the browser: the cloud's consent address goes to
    // the opener (an absolute https address, or http to this machine only),
    // and a wait polls the installs until one is new or authorized again.
    // A new start ends the earlier wait first.
    QCoro::Task<> startSlackOAuth(std::optional<QString> team = std::nullopt);
    QCoro::Task<> startFeishuOAuth(std::optional<QString> platform = std::nullopt);
    // The return links ("quillmar://slack...", "quillmar://feishu..."), acted
    // on only while that provider's authorization is pending; otherwise they
    // only reload. A Slack link with status "error" and a printable error
    // code of at most 64 characters shows that code's text and reloads
    // nothing.
    QCoro::Task<> handleSlackOAuthCallback(QUrl url);
    QCoro::Task<> handleFeishuOAuthCallback(QUrl url = {});

    // The engine's automation browser: forwarded to the browser part.
    QCoro::Task<> refreshChromeStatus() override { return m_browser->refreshChromeStatus(); }
    QCoro::Task<> loadChromeProfile() override { return m_browser->loadChromeProfile(); }

    // ---- The automation browser: its profile settings, the local tools it
    // needs and its setup, forwarded to the browser part (`browser()`),
    // which says what each does.
    bool isBrowserKeepAlive() const { return m_browser->isBrowserKeepAlive(); }
    QCoro::Task<> setBrowserKeepAlive(bool value) { return m_browser->setBrowserKeepAlive(value); }
    QString browserSourceProfileSelection() const
    {
        return m_browser->browserSourceProfileSelection();
    }
    QCoro::Task<> setBrowserSourceProfile(QString tag)
    {
        return m_browser->setBrowserSourceProfile(std::move(tag));
    }
    QCoro::Task<> refreshBrowserClone() { return m_browser->refreshBrowserClone(); }
    QString chromeProfileLabel(const QString &name) const
    {
        return m_browser->chromeProfileLabel(name);
    }
    QString chromeProfileOptionLabel(const ChromeProfileOption &option) const
    {
        return m_browser->chromeProfileOptionLabel(option);
    }
    QString sourceProfileDescription() const { return m_browser->sourceProfileDescription(); }
    QString cloneStatusDescription() const { return m_browser->cloneStatusDescription(); }
    std::optional<QString> browserProfileWarning() const
    {
        return m_browser->browserProfileWarning();
    }
    using ShellResult = IntegrationsBrowser::ShellResult;
    static constexpr std::chrono::milliseconds lookupTimeLimit =
            IntegrationsBrowser::lookupTimeLimit;
    const QStringList &toolFolders() const { return m_browser->toolFolders(); }
    void setToolFolders(QStringList folders) { m_browser->setToolFolders(std::move(folders)); }
    static QString nvmVersionRoot() { return IntegrationsBrowser::nvmVersionRoot(); }
    QCoro::Task<std::optional<QString>> findExecutable(QString name)
    {
        return m_browser->findExecutable(std::move(name));
    }
    QCoro::Task<ShellResult> runShell(QString command, QStringList args,
                                      std::chrono::milliseconds timeLimit,
                                      std::shared_ptr<const bool> cancelled = {})
    {
        return m_browser->runShell(std::move(command), std::move(args), timeLimit,
                                   std::move(cancelled));
    }
    const QString &lookupShell() const { return m_browser->lookupShell(); }
    void setLookupShell(QString program) { m_browser->setLookupShell(std::move(program)); }
    static constexpr const char16_t *playwrightMCPPackage =
            IntegrationsBrowser::playwrightMCPPackage;
    static constexpr std::chrono::milliseconds brewInstallTimeLimit =
            IntegrationsBrowser::brewInstallTimeLimit;
    static constexpr std::chrono::milliseconds npmInstallTimeLimit =
            IntegrationsBrowser::npmInstallTimeLimit;
    static constexpr std::chrono::milliseconds browserWaitInterval =
            IntegrationsBrowser::browserWaitInterval;
    static constexpr int browserWaitAttempts = IntegrationsBrowser::browserWaitAttempts;
    const QStringList &homebrewPrograms() const { return m_browser->homebrewPrograms(); }
    void setHomebrewPrograms(QStringList programs)
    {
        m_browser->setHomebrewPrograms(std::move(programs));
    }
    static QString nodeDownloadHost() { return IntegrationsBrowser::nodeDownloadHost(); }
    Q_INVOKABLE void checkBrowserConnection() { m_browser->checkBrowserConnection(); }
    Q_INVOKABLE void setupBrowserAutomation() { m_browser->setupBrowserAutomation(); }
    Q_INVOKABLE void cancelBrowserSetup() { m_browser->cancelBrowserSetup(); }
    const std::optional<IntegrationTaskHandle> &browserSetupTask() const
    {
        return m_browser->browserSetupTask();
    }
    QCoro::Task<> waitForPlaywrightConnection(IntegrationTaskHandle task)
    {
        return m_browser->waitForPlaywrightConnection(std::move(task));
    }
    static QProcessEnvironment shellEnvironment(QProcessEnvironment base)
    {
        return IntegrationsBrowser::shellEnvironment(std::move(base));
    }
    // The part that drives the automation browser.
    IntegrationsBrowser *browser() const { return m_browser; }

    // Leaving the connectors page: the background polls of WeCom bots and
    // WeChat accounts, the QR wait, the LINE link and Teams binding polls and
    // the two authorization waits all stop.
    void stopChannelPolling();
    // The connectors pane on screen: a WeCom and a WeChat poll (a refresh,
    // then 12 seconds on the sleeper's clock, until cancelled), each started
    // only when none runs and a cloud client is set.
    void startChannelPolling();

    // ---- Registering bots and apps (the secret and password never stay in
    // the form once a request used them; failures land on fields, the form
    // or the banner by status).
    QCoro::Task<> registerWeComBot();
    QCoro::Task<> registerFeishuApp();
    QCoro::Task<> registerTeamsBot();
    bool canRegisterWeCom() const;
    // The Teams sheet's Register: App ID and password non-blank once
    // trimmed, and no request running.
    bool canRegisterTeams() const;
    Q_INVOKABLE void resetFeishuAppForm();
    Q_INVOKABLE void dismissTeamsRegistration();

    // The cloud's error body of a failed call; all members absent for a body
    // that does not decode.
    static APIErrorBody decodeAPIErrorBody(const QString &text);
    static QString fieldErrorMessage(const QString &field, const std::optional<QString> &code);
    static bool isWeComBotIdConflict(const APIErrorBody &body, const QString &text);
    static bool isFeishuAppIdConflict(const APIErrorBody &body);
    static QString integrationConnectErrorMessage(int status)
    {
        return integrationConnectStatusMessage(status);
    }

    // ---- The WeChat QR login, the LINE pairing code and the Teams binding
    // code, with their polls.
    QCoro::Task<> connectWeChat();
    QCoro::Task<> startWeChatQR();
    void startWeChatConnectPoll();
    enum class QRPollOutcome { stop, proceed, failure };
    QCoro::Task<QRPollOutcome> pollWeChatQRStatus(QString sessionKey);
    QCoro::Task<> startLinePairing();
    QCoro::Task<bool> pollLineLink();
    QCoro::Task<> generateTeamsBindingCode();
    QCoro::Task<bool> pollTeamsBinding();
    // Milliseconds of the sleeper's monotonic clock, which the deadlines use.
    Q_INVOKABLE qint64 monotonicNowMs() const;
    // The enabled Teams mapping ids noted when the current code was asked for.
    const QSet<QUuid> &teamsMappingIDsAtMint() const { return m_teamsMappingIDsAtMint; }

    // ---- Presenting the connect and registration sheets.
    Q_INVOKABLE void presentWeComRegistration();
    Q_INVOKABLE void presentTeamsRegistration();
    QCoro::Task<> presentWeChatConnect();
    QCoro::Task<> presentLineConnect();
    QCoro::Task<> presentTeamsConnect();
    void presentFeishuAppRegistration(std::optional<QString> channel);
    void presentFeishuAppInstall(const FeishuAppInstall &install);

    // ---- Opening pages in the browser.

    // Through the model's opener: Chrome or Chromium when installed, else
    // the default handler; only absolute http(s) addresses.
    void openInPreferredBrowser(const QUrl &url);

    // ---- Slack channels, Feishu/Lark chats and their agent mappings.

    // The installs, the mappings and every channel list loaded so far (with
    // the cloud's refresh), then the agents; true when every cloud call
    // succeeded. Raises `isLoading`; never writes `error`.
    QCoro::Task<bool> refreshSlack();
    // A 404 or 410 drops the workspace / install and its list silently;
    // other failures go to `error`.
    QCoro::Task<> loadSlackChannels(QUuid workspaceID, bool refresh);
    QCoro::Task<> loadFeishuChats(QUuid installID);
    // Updates the channel's first mapping, else creates one ("#" + name,
    // the workspace as install id); always enabled.
    QCoro::Task<> saveSlackChannelMapping(QUuid workspaceID, QString channelID, QString channelName,
                                          QString agentName);
    // The same for a chat (its name as it is). Without a stored bot open id
    // "mention_only" is sent as "all".
    QCoro::Task<> saveFeishuChatMapping(QUuid installID, QString chatID, QString chatName,
                                        QString agentName, QString replyMode);
    // The first mapping naming the channel / chat decides, whatever its type.
    std::optional<QString> agentNameForSlackChannel(const QString &channelID) const;
    std::optional<QString> agentNameForFeishuChat(const QString &chatID) const;
    // "mention_only" without a mapping or mode.
    QString replyModeForFeishuChat(const QString &chatID) const;

    // ---- Removals of channel installations. Each deletes in the cloud,
    // updates the local list, reloads what its channel needs and sets its
    // notice; an install the cloud no longer has leaves quietly.
    QCoro::Task<> deleteFeishuAppInstall(QUuid id);
    QCoro::Task<> disconnectSlackWorkspace(QUuid id);
    QCoro::Task<> disconnectFeishuInstall(QUuid id);
    QCoro::Task<> deleteWeComBot(QUuid id);
    QCoro::Task<> disconnectWeChatAccount(QUuid id);
    QCoro::Task<> deleteTeamsBot(QUuid id);
    QCoro::Task<> disconnectTeamsConversation(QUuid id);
    QCoro::Task<> disconnectLine();

    // The Feishu/Lark app registration sheet closed.
    void dismissFeishuAppRegistration() { closeFeishuAppRegistration(); }

    // ---- The MCP servers: their rows, the waits on their connection and
    // the configuration, forwarded to the MCP part (`mcp()`), which says
    // what each does.
    static QMap<QString, MCPServerEntry> mcpServerEntries(const QList<MCPServerItem> &rows)
    {
        return IntegrationsMCP::mcpServerEntries(rows);
    }
    static QString mcpEntrySignature(const std::optional<MCPServerEntry> &entry)
    {
        return IntegrationsMCP::mcpEntrySignature(entry);
    }
    static QSet<QString> changedMCPServerNames(const QMap<QString, MCPServerEntry> &previous,
                                               const QMap<QString, MCPServerEntry> &current)
    {
        return IntegrationsMCP::changedMCPServerNames(previous, current);
    }
    static QStringList pendingApplyServerNames(const QList<MCPServerItem> &servers,
                                               const QMap<QString, QString> &status,
                                               const QSet<QString> &changed)
    {
        return IntegrationsMCP::pendingApplyServerNames(servers, status, changed);
    }
    static QSet<QString> stillConnectingServers(const QSet<QString> &names,
                                                const QMap<QString, QString> &status)
    {
        return IntegrationsMCP::stillConnectingServers(names, status);
    }
    void startEnableWatch(const QString &name) { m_mcp->startEnableWatch(name); }
    void cancelEnableWatch(const QString &name) { m_mcp->cancelEnableWatch(name); }
    bool hasEnableWatch(const QString &name) const { return m_mcp->hasEnableWatch(name); }
    QCoro::Task<> watchMCPServerEnable(QString name)
    {
        return m_mcp->watchMCPServerEnable(std::move(name));
    }
    static constexpr std::chrono::milliseconds enableWatchInterval =
            IntegrationsMCP::enableWatchInterval;
    static constexpr int enableWatchAttempts = IntegrationsMCP::enableWatchAttempts;
    static constexpr std::chrono::milliseconds channelPollInterval {12000};
    QCoro::Task<> saveMCPConfig() { return m_mcp->saveMCPConfig(); }
    void trackApplying(QSet<QString> servers) { m_mcp->trackApplying(std::move(servers)); }
    static constexpr std::chrono::milliseconds applyPollInterval =
            IntegrationsMCP::applyPollInterval;
    const std::optional<IntegrationTaskHandle> &applyTask() const { return m_mcp->applyTask(); }
    const QMap<QString, MCPServerEntry> &engineUserMCPEntries() const
    {
        return m_mcp->engineUserMCPEntries();
    }
    void requestEnableMCPServer(const QString &name) { m_mcp->requestEnableMCPServer(name); }
    QCoro::Task<> enableMCPServer(QString name) { return m_mcp->enableMCPServer(std::move(name)); }
    QCoro::Task<> disableMCPServer(QString name)
    {
        return m_mcp->disableMCPServer(std::move(name));
    }
    void trackEnabling(const QString &name) { m_mcp->trackEnabling(name); }
    QCoro::Task<> loadMCPConfig() { return m_mcp->loadMCPConfig(); }
    QCoro::Task<> refreshMCPStatus() { return m_mcp->refreshMCPStatus(); }
    // The part that holds the MCP servers.
    IntegrationsMCP *mcp() const { return m_mcp; }

    // ---- App integrations: the catalogue, status lines and flow states, the
    // list and the tool refresh, the connect parameters, connecting and
    // disconnecting, forwarded to the app integrations part (`apps()`),
    // which says what each does.
    static const QList<IntegrationProvider> &integrationProviders()
    {
        return IntegrationsApps::integrationProviders();
    }
    static std::optional<IntegrationProvider> integrationProvider(const QString &id)
    {
        return IntegrationsApps::integrationProvider(id);
    }
    static QString normalizedSubdomain(const QString &text, const IntegrationSubdomainSpec &spec)
    {
        return IntegrationsApps::normalizedSubdomain(text, spec);
    }
    static std::optional<QString> subdomainFieldError(const QString &address,
                                                      const IntegrationSubdomainSpec &spec)
    {
        return IntegrationsApps::subdomainFieldError(address, spec);
    }
    static QString integrationStatusText(const QString &provider,
                                         const std::optional<IntegrationConnection> &connection,
                                         const std::optional<IntegrationFlowState> &state,
                                         bool isDisconnecting, bool needsEngineUpdate)
    {
        return IntegrationsApps::integrationStatusText(provider, connection, state, isDisconnecting,
                                                       needsEngineUpdate);
    }
    QSet<QString> providersWithChangedEvidence(const QSet<QString> &ids,
                                               const QHash<QString, quint64> &snapshot) const
    {
        return m_apps->providersWithChangedEvidence(ids, snapshot);
    }
    std::optional<IntegrationFlowState> integrationFlowState(const QString &provider) const
    {
        return m_apps->integrationFlowState(provider);
    }
    void setIntegrationFlowState(std::optional<IntegrationFlowState> state, const QString &provider)
    {
        m_apps->setIntegrationFlowState(std::move(state), provider);
    }
    std::optional<IntegrationConnection> integrationConnection(const QString &provider) const
    {
        return m_apps->integrationConnection(provider);
    }
    QCoro::Task<bool> refreshIntegrations() { return m_apps->refreshIntegrations(); }
    void upsertIntegration(const IntegrationConnection &connection)
    {
        m_apps->upsertIntegration(connection);
    }
    void removeIntegration(const QString &connectionID, const QString &provider)
    {
        m_apps->removeIntegration(connectionID, provider);
    }
    QCoro::Task<> syncIntegrationTools(QString provider, IntegrationToolRefreshContext context)
    {
        return m_apps->syncIntegrationTools(std::move(provider), std::move(context));
    }
    using GenerationTable = IntegrationsApps::GenerationTable;
    void bumpIntegrationGeneration(const QString &provider, GenerationTable table)
    {
        m_apps->bumpIntegrationGeneration(provider, table);
    }
    quint64 nextToolSyncGeneration(const QString &provider)
    {
        return m_apps->nextToolSyncGeneration(provider);
    }
    QStringList reconcileIntegrationFlowStates(const QList<IntegrationConnection> &list)
    {
        return m_apps->reconcileIntegrationFlowStates(list);
    }
    bool connectionEvidenceChanged(const QString &provider,
                                   const QHash<QString, quint64> &snapshot) const
    {
        return m_apps->connectionEvidenceChanged(provider, snapshot);
    }
    bool anyConnectionEvidenceChanged(const QHash<QString, quint64> &snapshot) const
    {
        return m_apps->anyConnectionEvidenceChanged(snapshot);
    }
    const QHash<QString, quint64> &integrationConnectionEvidenceGenerations() const
    {
        return m_apps->integrationConnectionEvidenceGenerations();
    }
    const QHash<QString, quint64> &integrationToolSyncGenerations() const
    {
        return m_apps->integrationToolSyncGenerations();
    }
    const QMap<QString, QString> &integrationPendingConnectionIDs() const
    {
        return m_apps->integrationPendingConnectionIDs();
    }
    const std::optional<IntegrationTaskHandle> &integrationConnectTask() const
    {
        return m_apps->integrationConnectTask();
    }
    void presentConnectParams(const IntegrationProvider &provider, bool isReconnect)
    {
        m_apps->presentConnectParams(provider, isReconnect);
    }
    void dismissConnectParams(const QString &provider) { m_apps->dismissConnectParams(provider); }
    void submitConnectParam() { m_apps->submitConnectParam(); }
    bool canSubmitConnectParam() const { return m_apps->canSubmitConnectParam(); }
    bool isConnectingConnectParamProvider() const
    {
        return m_apps->isConnectingConnectParamProvider();
    }
    bool connectParamsUnsupported(const IntegrationProvider &provider) const
    {
        return m_apps->connectParamsUnsupported(provider);
    }
    bool needsEngineUpdateToConnect(const IntegrationProvider &provider) const
    {
        return m_apps->needsEngineUpdateToConnect(provider);
    }
    void updateConnectParamsSupport(bool known, const QSet<QString> &tokens)
    {
        m_apps->updateConnectParamsSupport(known, tokens);
    }
    QCoro::Task<> handleIntegrationConnectError(IntegrationConnectError error, QString provider)
    {
        return m_apps->handleIntegrationConnectError(std::move(error), std::move(provider));
    }
    void reportIntegrationConnectFailure(const QString &provider, const QString &message,
                                         const std::optional<QString> &detail)
    {
        m_apps->reportIntegrationConnectFailure(provider, message, detail);
    }
    static QString integrationConnectStatusMessage(int status)
    {
        return IntegrationsApps::integrationConnectStatusMessage(status);
    }
    void connectIntegration(const QString &provider) { m_apps->connectIntegration(provider); }
    void startIntegrationConnect(const QString &provider, QMap<QString, QString> params,
                                 bool isReconnect)
    {
        m_apps->startIntegrationConnect(provider, std::move(params), isReconnect);
    }
    void cancelIntegrationConnect(const QString &provider)
    {
        m_apps->cancelIntegrationConnect(provider);
    }
    QCoro::Task<> disconnectIntegration(QString connectionID)
    {
        return m_apps->disconnectIntegration(std::move(connectionID));
    }
    void endIntegrationDisconnect(const QString &provider)
    {
        m_apps->endIntegrationDisconnect(provider);
    }
    bool isCurrentIntegrationConnect(const QUuid &connectID, const QString &provider,
                                     const IntegrationTaskHandle &task) const
    {
        return m_apps->isCurrentIntegrationConnect(connectID, provider, task);
    }
    // The part that holds the app integrations.
    IntegrationsApps *apps() const { return m_apps; }

Q_SIGNALS:
    void workspacesChanged();
    void channelsByWorkspaceChanged();
    void channelMappingsChanged();
    void availableAgentsChanged();
    void isConnectingChanged();
    void feishuInstallsChanged();
    void feishuChatsByInstallChanged();
    void feishuAppRegistrationStepChanged();
    void connectingFeishuPlatformChanged();
    void feishuAppInstallsChanged();
    void isLoadingFeishuAppChanged();
    void isRegisteringFeishuAppChanged();
    void feishuAppRegistrationChannelChanged();
    void feishuAppIdChanged();
    void feishuAppSecretChanged();
    void feishuAppDisplayNameChanged();
    void feishuAppAgentNameChanged();
    void feishuAppIdErrorChanged();
    void feishuAppSecretErrorChanged();
    void feishuAppFormErrorChanged();
    void weComInstallsChanged();
    void isLoadingWeComChanged();
    void isRegisteringWeComChanged();
    void isShowingWeComRegistrationChanged();
    void weComBotIdChanged();
    void weComBotSecretChanged();
    void weComDisplayNameChanged();
    void weComAgentNameChanged();
    void weComBotIdErrorChanged();
    void weComBotSecretErrorChanged();
    void weComAgentNameErrorChanged();
    void weComFormErrorChanged();
    void weChatInstallsChanged();
    void isLoadingWeChatChanged();
    void isShowingWeChatConnectChanged();
    void weChatQRChanged();
    void isConnectingWeChatChanged();
    void weChatScannedChanged();
    void weChatConnectedChanged();
    void weChatConnectExpiredChanged();
    void weChatConnectErrorChanged();
    void weChatAgentNameChanged();
    void weChatConnectedAgentNameChanged();
    void integrationsChanged();
    void integrationFlowStatesChanged();
    void connectingIntegrationProviderChanged();
    void integrationsUnsupportedChanged();
    void connectParamProviderChanged();
    void connectParamValueChanged();
    void connectParamFieldErrorChanged();
    void connectParamFormErrorChanged();
    void connectParamFormErrorDetailChanged();
    void supportsConnectParamsChanged();
    void disconnectingProvidersChanged();
    void teamsInstallsChanged();
    void isLoadingTeamsChanged();
    void isShowingTeamsConnectChanged();
    void teamsBindingCodeChanged();
    void isGeneratingTeamsCodeChanged();
    void teamsConnectErrorChanged();
    void teamsBindAgentNameChanged();
    void isShowingTeamsRegistrationChanged();
    void isRegisteringTeamsChanged();
    void teamsAppIdChanged();
    void teamsAppPasswordChanged();
    void teamsDisplayNameChanged();
    void teamsAppIdErrorChanged();
    void teamsAppPasswordErrorChanged();
    void teamsFormErrorChanged();
    void lineLinkChanged();
    void linePairingChanged();
    void isShowingLineConnectChanged();
    void isPairingLineChanged();
    void lineUnavailableChanged();
    void lineCheckEndedChanged();
    void lineConnectErrorChanged();
    void lineAgentNameChanged();
    void mcpServersChanged();
    void mcpStatusChanged();
    void isSavingMCPChanged();
    void mcpServerInfoMapChanged();
    void pendingAuthConfirmServerNameChanged();
    void enablingServersChanged();
    void enablingTimedOutServersChanged();
    void browserSetupStateChanged();
    void browserSetupStepLabelChanged();
    void chromeProfileStateChanged();
    void isUpdatingChromeProfileChanged();
    void isLoadingChanged();
    void errorChanged();
    void saveMessageChanged();
    void applyingServersChanged();
    void applyFailedServersChanged();
    void isBrowserVisibleChanged();
    void isChromeRunningChanged();
    void feishuAppViewingInstallChanged();

private:
    QHash<QUuid, quint64> m_mappingSaves;
    quint64 m_mappingSaveCounter = 0;
    Q_PROPERTY(QList<SlackWorkspace> workspaces READ workspaces WRITE setWorkspaces NOTIFY
                       workspacesChanged)
    Q_PROPERTY(QHash<QUuid, QList<SlackChannelInfo>> channelsByWorkspace READ channelsByWorkspace
                       WRITE setChannelsByWorkspace NOTIFY channelsByWorkspaceChanged)
    Q_PROPERTY(QList<ChannelMapping> channelMappings READ channelMappings WRITE setChannelMappings
                       NOTIFY channelMappingsChanged)
    Q_PROPERTY(QList<AgentItem> availableAgents READ availableAgents WRITE setAvailableAgents NOTIFY
                       availableAgentsChanged)
    Q_PROPERTY(bool isConnecting READ isConnecting WRITE setIsConnecting NOTIFY isConnectingChanged)
    Q_PROPERTY(QList<FeishuInstall> feishuInstalls READ feishuInstalls WRITE setFeishuInstalls
                       NOTIFY feishuInstallsChanged)
    Q_PROPERTY(QHash<QUuid, QList<FeishuChat>> feishuChatsByInstall READ feishuChatsByInstall WRITE
                       setFeishuChatsByInstall NOTIFY feishuChatsByInstallChanged)
    Q_PROPERTY(int feishuAppRegistrationStep READ feishuAppRegistrationStep WRITE
                       setFeishuAppRegistrationStep NOTIFY feishuAppRegistrationStepChanged)
    Q_PROPERTY(std::optional<QString> connectingFeishuPlatform READ connectingFeishuPlatform WRITE
                       setConnectingFeishuPlatform NOTIFY connectingFeishuPlatformChanged)
    Q_PROPERTY(QList<FeishuAppInstall> feishuAppInstalls READ feishuAppInstalls WRITE
                       setFeishuAppInstalls NOTIFY feishuAppInstallsChanged)
    Q_PROPERTY(bool isLoadingFeishuApp READ isLoadingFeishuApp WRITE setIsLoadingFeishuApp NOTIFY
                       isLoadingFeishuAppChanged)
    Q_PROPERTY(bool isRegisteringFeishuApp READ isRegisteringFeishuApp WRITE
                       setIsRegisteringFeishuApp NOTIFY isRegisteringFeishuAppChanged)
    Q_PROPERTY(std::optional<QString> feishuAppRegistrationChannel READ feishuAppRegistrationChannel
                       WRITE setFeishuAppRegistrationChannel NOTIFY
                               feishuAppRegistrationChannelChanged)
    Q_PROPERTY(QString feishuAppId READ feishuAppId WRITE setFeishuAppId NOTIFY feishuAppIdChanged)
    Q_PROPERTY(QString feishuAppSecret READ feishuAppSecret WRITE setFeishuAppSecret NOTIFY
                       feishuAppSecretChanged)
    Q_PROPERTY(QString feishuAppDisplayName READ feishuAppDisplayName WRITE setFeishuAppDisplayName
                       NOTIFY feishuAppDisplayNameChanged)
    Q_PROPERTY(QString feishuAppAgentName READ feishuAppAgentName WRITE setFeishuAppAgentName NOTIFY
                       feishuAppAgentNameChanged)
    Q_PROPERTY(std::optional<QString> feishuAppIdError READ feishuAppIdError WRITE
                       setFeishuAppIdError NOTIFY feishuAppIdErrorChanged)
    Q_PROPERTY(std::optional<QString> feishuAppSecretError READ feishuAppSecretError WRITE
                       setFeishuAppSecretError NOTIFY feishuAppSecretErrorChanged)
    Q_PROPERTY(std::optional<QString> feishuAppFormError READ feishuAppFormError WRITE
                       setFeishuAppFormError NOTIFY feishuAppFormErrorChanged)
    Q_PROPERTY(QList<WeComInstall> weComInstalls READ weComInstalls WRITE setWeComInstalls NOTIFY
                       weComInstallsChanged)
    Q_PROPERTY(bool isLoadingWeCom READ isLoadingWeCom WRITE setIsLoadingWeCom NOTIFY
                       isLoadingWeComChanged)
    Q_PROPERTY(bool isRegisteringWeCom READ isRegisteringWeCom WRITE setIsRegisteringWeCom NOTIFY
                       isRegisteringWeComChanged)
    Q_PROPERTY(bool isShowingWeComRegistration READ isShowingWeComRegistration WRITE
                       setIsShowingWeComRegistration NOTIFY isShowingWeComRegistrationChanged)
    Q_PROPERTY(QString weComBotId READ weComBotId WRITE setWeComBotId NOTIFY weComBotIdChanged)
    Q_PROPERTY(QString weComBotSecret READ weComBotSecret WRITE setWeComBotSecret NOTIFY
                       weComBotSecretChanged)
    Q_PROPERTY(QString weComDisplayName READ weComDisplayName WRITE setWeComDisplayName NOTIFY
                       weComDisplayNameChanged)
    Q_PROPERTY(QString weComAgentName READ weComAgentName WRITE setWeComAgentName NOTIFY
                       weComAgentNameChanged)
    Q_PROPERTY(std::optional<QString> weComBotIdError READ weComBotIdError WRITE setWeComBotIdError
                       NOTIFY weComBotIdErrorChanged)
    Q_PROPERTY(std::optional<QString> weComBotSecretError READ weComBotSecretError WRITE
                       setWeComBotSecretError NOTIFY weComBotSecretErrorChanged)
    Q_PROPERTY(std::optional<QString> weComAgentNameError READ weComAgentNameError WRITE
                       setWeComAgentNameError NOTIFY weComAgentNameErrorChanged)
    Q_PROPERTY(std::optional<QString> weComFormError READ weComFormError WRITE setWeComFormError
                       NOTIFY weComFormErrorChanged)
    Q_PROPERTY(QList<WeChatInstall> weChatInstalls READ weChatInstalls WRITE setWeChatInstalls
                       NOTIFY weChatInstallsChanged)
    Q_PROPERTY(bool isLoadingWeChat READ isLoadingWeChat WRITE setIsLoadingWeChat NOTIFY
                       isLoadingWeChatChanged)
    Q_PROPERTY(bool isShowingWeChatConnect READ isShowingWeChatConnect WRITE
                       setIsShowingWeChatConnect NOTIFY isShowingWeChatConnectChanged)
    Q_PROPERTY(std::optional<WeChatQRStartResponse> weChatQR READ weChatQR WRITE setWeChatQR NOTIFY
                       weChatQRChanged)
    Q_PROPERTY(bool isConnectingWeChat READ isConnectingWeChat WRITE setIsConnectingWeChat NOTIFY
                       isConnectingWeChatChanged)
    Q_PROPERTY(bool weChatScanned READ weChatScanned WRITE setWeChatScanned NOTIFY
                       weChatScannedChanged)
    Q_PROPERTY(bool weChatConnected READ weChatConnected WRITE setWeChatConnected NOTIFY
                       weChatConnectedChanged)
    Q_PROPERTY(bool weChatConnectExpired READ weChatConnectExpired WRITE setWeChatConnectExpired
                       NOTIFY weChatConnectExpiredChanged)
    Q_PROPERTY(std::optional<QString> weChatConnectError READ weChatConnectError WRITE
                       setWeChatConnectError NOTIFY weChatConnectErrorChanged)
    Q_PROPERTY(QString weChatAgentName READ weChatAgentName WRITE setWeChatAgentName NOTIFY
                       weChatAgentNameChanged)
    Q_PROPERTY(QString weChatConnectedAgentName READ weChatConnectedAgentName WRITE
                       setWeChatConnectedAgentName NOTIFY weChatConnectedAgentNameChanged)
    Q_PROPERTY(QList<IntegrationConnection> integrations READ integrations WRITE setIntegrations
                       NOTIFY integrationsChanged)
    Q_PROPERTY(QHash<QString, IntegrationFlowState> integrationFlowStates READ integrationFlowStates
                       WRITE setIntegrationFlowStates NOTIFY integrationFlowStatesChanged)
    Q_PROPERTY(std::optional<QString> connectingIntegrationProvider READ
                       connectingIntegrationProvider WRITE setConnectingIntegrationProvider NOTIFY
                               connectingIntegrationProviderChanged)
    Q_PROPERTY(bool integrationsUnsupported READ integrationsUnsupported WRITE
                       setIntegrationsUnsupported NOTIFY integrationsUnsupportedChanged)
    Q_PROPERTY(std::optional<IntegrationProvider> connectParamProvider READ connectParamProvider
                       WRITE setConnectParamProvider NOTIFY connectParamProviderChanged)
    Q_PROPERTY(QString connectParamValue READ connectParamValue WRITE setConnectParamValue NOTIFY
                       connectParamValueChanged)
    Q_PROPERTY(std::optional<QString> connectParamFieldError READ connectParamFieldError WRITE
                       setConnectParamFieldError NOTIFY connectParamFieldErrorChanged)
    Q_PROPERTY(std::optional<QString> connectParamFormError READ connectParamFormError WRITE
                       setConnectParamFormError NOTIFY connectParamFormErrorChanged)
    Q_PROPERTY(
            std::optional<QString> connectParamFormErrorDetail READ connectParamFormErrorDetail
                    WRITE setConnectParamFormErrorDetail NOTIFY connectParamFormErrorDetailChanged)
    Q_PROPERTY(std::optional<bool> supportsConnectParams READ supportsConnectParams WRITE
                       setSupportsConnectParams NOTIFY supportsConnectParamsChanged)
    Q_PROPERTY(QSet<QString> disconnectingProviders READ disconnectingProviders WRITE
                       setDisconnectingProviders NOTIFY disconnectingProvidersChanged)
    Q_PROPERTY(QList<TeamsInstall> teamsInstalls READ teamsInstalls WRITE setTeamsInstalls NOTIFY
                       teamsInstallsChanged)
    Q_PROPERTY(bool isLoadingTeams READ isLoadingTeams WRITE setIsLoadingTeams NOTIFY
                       isLoadingTeamsChanged)
    Q_PROPERTY(bool isShowingTeamsConnect READ isShowingTeamsConnect WRITE setIsShowingTeamsConnect
                       NOTIFY isShowingTeamsConnectChanged)
    Q_PROPERTY(std::optional<TeamsBindingCode> teamsBindingCode READ teamsBindingCode WRITE
                       setTeamsBindingCode NOTIFY teamsBindingCodeChanged)
    Q_PROPERTY(bool isGeneratingTeamsCode READ isGeneratingTeamsCode WRITE setIsGeneratingTeamsCode
                       NOTIFY isGeneratingTeamsCodeChanged)
    Q_PROPERTY(std::optional<QString> teamsConnectError READ teamsConnectError WRITE
                       setTeamsConnectError NOTIFY teamsConnectErrorChanged)
    Q_PROPERTY(QString teamsBindAgentName READ teamsBindAgentName WRITE setTeamsBindAgentName NOTIFY
                       teamsBindAgentNameChanged)
    Q_PROPERTY(bool isShowingTeamsRegistration READ isShowingTeamsRegistration WRITE
                       setIsShowingTeamsRegistration NOTIFY isShowingTeamsRegistrationChanged)
    Q_PROPERTY(bool isRegisteringTeams READ isRegisteringTeams WRITE setIsRegisteringTeams NOTIFY
                       isRegisteringTeamsChanged)
    Q_PROPERTY(QString teamsAppId READ teamsAppId WRITE setTeamsAppId NOTIFY teamsAppIdChanged)
    Q_PROPERTY(QString teamsAppPassword READ teamsAppPassword WRITE setTeamsAppPassword NOTIFY
                       teamsAppPasswordChanged)
    Q_PROPERTY(QString teamsDisplayName READ teamsDisplayName WRITE setTeamsDisplayName NOTIFY
                       teamsDisplayNameChanged)
    Q_PROPERTY(std::optional<QString> teamsAppIdError READ teamsAppIdError WRITE setTeamsAppIdError
                       NOTIFY teamsAppIdErrorChanged)
    Q_PROPERTY(std::optional<QString> teamsAppPasswordError READ teamsAppPasswordError WRITE
                       setTeamsAppPasswordError NOTIFY teamsAppPasswordErrorChanged)
    Q_PROPERTY(std::optional<QString> teamsFormError READ teamsFormError WRITE setTeamsFormError
                       NOTIFY teamsFormErrorChanged)
    Q_PROPERTY(std::optional<LineLinkStatus> lineLink READ lineLink WRITE setLineLink NOTIFY
                       lineLinkChanged)
    Q_PROPERTY(std::optional<LinePairResponse> linePairing READ linePairing WRITE setLinePairing
                       NOTIFY linePairingChanged)
    Q_PROPERTY(bool isShowingLineConnect READ isShowingLineConnect WRITE setIsShowingLineConnect
                       NOTIFY isShowingLineConnectChanged)
    Q_PROPERTY(bool isPairingLine READ isPairingLine WRITE setIsPairingLine NOTIFY
                       isPairingLineChanged)
    Q_PROPERTY(bool lineUnavailable READ lineUnavailable WRITE setLineUnavailable NOTIFY
                       lineUnavailableChanged)
    Q_PROPERTY(std::optional<QString> lineConnectError READ lineConnectError WRITE
                       setLineConnectError NOTIFY lineConnectErrorChanged)
    Q_PROPERTY(QString lineAgentName READ lineAgentName WRITE setLineAgentName NOTIFY
                       lineAgentNameChanged)
    Q_PROPERTY(QList<MCPServerItem> mcpServers READ mcpServers WRITE setMcpServers NOTIFY
                       mcpServersChanged)
    Q_PROPERTY(QMap<QString, QString> mcpStatus READ mcpStatus WRITE setMcpStatus NOTIFY
                       mcpStatusChanged)
    Q_PROPERTY(bool isSavingMCP READ isSavingMCP WRITE setIsSavingMCP NOTIFY isSavingMCPChanged)
    Q_PROPERTY(QMap<QString, MCPServerInfo> mcpServerInfoMap READ mcpServerInfoMap WRITE
                       setMcpServerInfoMap NOTIFY mcpServerInfoMapChanged)
    Q_PROPERTY(std::optional<QString> pendingAuthConfirmServerName READ pendingAuthConfirmServerName
                       WRITE setPendingAuthConfirmServerName NOTIFY
                               pendingAuthConfirmServerNameChanged)
    Q_PROPERTY(QSet<QString> enablingServers READ enablingServers WRITE setEnablingServers NOTIFY
                       enablingServersChanged)
    Q_PROPERTY(QSet<QString> enablingTimedOutServers READ enablingTimedOutServers WRITE
                       setEnablingTimedOutServers NOTIFY enablingTimedOutServersChanged)
    // The owned parts.
    Q_PROPERTY(IntegrationsBrowser *browser READ browser CONSTANT)
    Q_PROPERTY(IntegrationsMCP *mcp READ mcp CONSTANT)
    Q_PROPERTY(IntegrationsApps *apps READ apps CONSTANT)
    Q_PROPERTY(BrowserSetupState browserSetupState READ browserSetupState WRITE setBrowserSetupState
                       NOTIFY browserSetupStateChanged)
    Q_PROPERTY(QString browserSetupStepLabel READ browserSetupStepLabel WRITE
                       setBrowserSetupStepLabel NOTIFY browserSetupStepLabelChanged)
    Q_PROPERTY(std::optional<ChromeProfileState> chromeProfileState READ chromeProfileState WRITE
                       setChromeProfileState NOTIFY chromeProfileStateChanged)
    Q_PROPERTY(bool isUpdatingChromeProfile READ isUpdatingChromeProfile WRITE
                       setIsUpdatingChromeProfile NOTIFY isUpdatingChromeProfileChanged)
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(std::optional<QString> error READ error WRITE setError NOTIFY errorChanged)
    Q_PROPERTY(std::optional<QString> saveMessage READ saveMessage WRITE setSaveMessage NOTIFY
                       saveMessageChanged)
    Q_PROPERTY(QSet<QString> applyingServers READ applyingServers WRITE setApplyingServers NOTIFY
                       applyingServersChanged)
    Q_PROPERTY(QSet<QString> applyFailedServers READ applyFailedServers WRITE setApplyFailedServers
                       NOTIFY applyFailedServersChanged)
    Q_PROPERTY(bool isBrowserVisible READ isBrowserVisible WRITE setIsBrowserVisible NOTIFY
                       isBrowserVisibleChanged)
    Q_PROPERTY(bool isChromeRunning READ isChromeRunning WRITE setIsChromeRunning NOTIFY
                       isChromeRunningChanged)
    Q_PROPERTY(std::optional<FeishuAppInstall> feishuAppViewingInstall READ feishuAppViewingInstall
                       WRITE setFeishuAppViewingInstall NOTIFY feishuAppViewingInstallChanged)
    Q_PROPERTY(QList<ChannelMapping> enabledTeamsMappings READ enabledTeamsMappings NOTIFY
                       channelMappingsChanged)

    enum class OAuthProvider { slack, feishu };
    struct InstallSnapshot
    {
        QSet<QUuid> knownInstallIDs;
        // Every date an id had: a list that repeats an id is still read.
        QHash<QUuid, QList<QDateTime>> updatedAtBefore;
    };
    template<typename Install>
    static InstallSnapshot snapshotOf(const QList<Install> &installs);
    template<typename Install>
    static bool hasChangedInstall(const QList<Install> &installs, const InstallSnapshot &snapshot);

    // The standard channel failure mapping, texts gated by `reportErrors`:
    // 401 and 403 sign out, 429 asks to retry, other statuses below 500 give
    // `shortText`, from 500 `longText`, other failures their description.
    void reportChannelFailure(const std::exception_ptr &failure, const QString &shortText,
                              const QString &longText, bool reportErrors);
    QCoro::Task<> startOAuth(OAuthProvider provider, std::optional<QString> argument);
    QCoro::Task<> waitForSlackOAuth(std::shared_ptr<MorvaneClient> client,
                                    IntegrationTaskHandle task, InstallSnapshot snapshot);
    QCoro::Task<> waitForFeishuOAuth(std::shared_ptr<MorvaneClient> client,
                                     IntegrationTaskHandle task, InstallSnapshot snapshot);
    template<typename Install>
    QCoro::Task<bool> refreshInstalls(QCoro::Task<QList<Install>> (MorvaneClient::*call)(),
                                      void (IntegrationsViewModel::*store)(QList<Install>),
                                      void (IntegrationsViewModel::*setLoading)(bool),
                                      bool newestFirst, QString shortText, QString longText,
                                      bool showLoading, bool reportErrors);
    QCoro::Task<> pollChannelInstalls(IntegrationTaskHandle task, bool weCom);
    QCoro::Task<> weChatConnectPollLoop(IntegrationTaskHandle task, QString sessionKey);
    QCoro::Task<> codeLinkPollLoop(IntegrationTaskHandle task, bool line);
    // Cancels the task in `slot` and stores a new one running the LINE link
    // or Teams binding loop.
    void restartPollTask(std::optional<IntegrationTaskHandle> &slot, bool line);
    bool validateWeComForm();
    bool validateFeishuAppForm();
    bool validateTeamsForm();
    void applyWeComRegistrationError(const std::exception_ptr &failure);
    void applyFeishuRegistrationError(const std::exception_ptr &failure);
    void applyTeamsRegistrationError(const std::exception_ptr &failure);
    bool applyWeComFieldErrors(const APIErrorBody &body, const QString &text);
    bool applyFeishuFieldErrors(const APIErrorBody &body, const QString &text);
    bool applyTeamsFieldErrors(const APIErrorBody &body);
    bool applyWeComFieldErrorsFromText(const QString &text);
    bool applyFeishuFieldErrorsFromText(const QString &text);
    void setMcpStatusIfChanged(QMap<QString, QString> status) override
    {
        m_mcp->setMcpStatusIfChanged(std::move(status));
    }
    // Whether an authorization start's address may go to the browser.
    static bool isOpenableOAuthURL(const QUrl &url);

    QList<SlackWorkspace> m_workspaces {};
    QHash<QUuid, QList<SlackChannelInfo>> m_channelsByWorkspace {};
    QList<ChannelMapping> m_channelMappings {};
    QList<AgentItem> m_availableAgents {};
    bool m_isConnecting = false;
    QList<FeishuInstall> m_feishuInstalls {};
    QHash<QUuid, QList<FeishuChat>> m_feishuChatsByInstall {};
    int m_feishuAppRegistrationStep = 1;
    std::optional<QString> m_connectingFeishuPlatform {};
    QList<FeishuAppInstall> m_feishuAppInstalls {};
    bool m_isLoadingFeishuApp = false;
    bool m_isRegisteringFeishuApp = false;
    std::optional<QString> m_feishuAppRegistrationChannel {};
    QString m_feishuAppId {};
    QString m_feishuAppSecret {};
    QString m_feishuAppDisplayName {};
    QString m_feishuAppAgentName {};
    std::optional<QString> m_feishuAppIdError {};
    std::optional<QString> m_feishuAppSecretError {};
    std::optional<QString> m_feishuAppFormError {};
    QList<WeComInstall> m_weComInstalls {};
    bool m_isLoadingWeCom = false;
    bool m_isRegisteringWeCom = false;
    bool m_isShowingWeComRegistration = false;
    QString m_weComBotId {};
    QString m_weComBotSecret {};
    QString m_weComDisplayName {};
    QString m_weComAgentName {};
    std::optional<QString> m_weComBotIdError {};
    std::optional<QString> m_weComBotSecretError {};
    std::optional<QString> m_weComAgentNameError {};
    std::optional<QString> m_weComFormError {};
    QList<WeChatInstall> m_weChatInstalls {};
    bool m_isLoadingWeChat = false;
    bool m_isShowingWeChatConnect = false;
    std::optional<WeChatQRStartResponse> m_weChatQR {};
    bool m_isConnectingWeChat = false;
    bool m_weChatScanned = false;
    bool m_weChatConnected = false;
    bool m_weChatConnectExpired = false;
    std::optional<QString> m_weChatConnectError {};
    QString m_weChatAgentName {};
    QString m_weChatConnectedAgentName {};
    QList<TeamsInstall> m_teamsInstalls {};
    bool m_isLoadingTeams = false;
    bool m_isShowingTeamsConnect = false;
    std::optional<TeamsBindingCode> m_teamsBindingCode {};
    bool m_isGeneratingTeamsCode = false;
    std::optional<QString> m_teamsConnectError {};
    QString m_teamsBindAgentName {};
    bool m_isShowingTeamsRegistration = false;
    bool m_isRegisteringTeams = false;
    QString m_teamsAppId {};
    QString m_teamsAppPassword {};
    QString m_teamsDisplayName {};
    std::optional<QString> m_teamsAppIdError {};
    std::optional<QString> m_teamsAppPasswordError {};
    std::optional<QString> m_teamsFormError {};
    std::optional<LineLinkStatus> m_lineLink {};
    std::optional<LinePairResponse> m_linePairing {};
    bool m_isShowingLineConnect = false;
    bool m_isPairingLine = false;
    bool m_lineUnavailable = false;
    bool m_lineCheckEnded = false;
    std::optional<QString> m_lineConnectError {};
    QString m_lineAgentName {};
    bool m_isLoading = false;
    std::optional<QString> m_error {};
    design::KeptFailure m_failure;
    std::optional<QString> m_saveMessage {};
    std::optional<FeishuAppInstall> m_feishuAppViewingInstall {};
    std::shared_ptr<MorvaneClient> m_morvaneClient;
    std::shared_ptr<DaemonClient> m_daemonClient;
    std::shared_ptr<IntegrationBrokerClient> m_integrationClient;
    std::shared_ptr<IntegrationURLOpening> m_integrationURLOpener;
    std::shared_ptr<IntegrationSleeping> m_integrationSleeper;
    int m_integrationPollAttempts = 1;
    std::chrono::milliseconds m_integrationPollInterval {3000};
    std::optional<IntegrationTaskHandle> m_weChatConnectPollTask;
    std::optional<IntegrationTaskHandle> m_weChatPollingTask;
    std::optional<qint64> m_teamsBindDeadline;
    QSet<QUuid> m_teamsMappingIDsAtMint;
    std::optional<IntegrationTaskHandle> m_teamsBindPollTask;
    int m_teamsConversationCountAtMint = 0;
    std::optional<IntegrationTaskHandle> m_lineLinkPollTask;
    std::optional<qint64> m_linePairDeadline;
    std::optional<IntegrationTaskHandle> m_slackPollingTask;
    std::optional<IntegrationTaskHandle> m_feishuPollingTask;
    std::optional<IntegrationTaskHandle> m_weComPollingTask;
    quint64 m_loadsStarted = 0;
    // Made in the constructor, a child of the model: gone with it.
    IntegrationsBrowser *m_browser = nullptr;
    IntegrationsMCP *m_mcp = nullptr;
    IntegrationsApps *m_apps = nullptr;
};

} // namespace vantor::app

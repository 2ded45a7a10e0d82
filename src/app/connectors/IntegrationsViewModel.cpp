#include "app/connectors/IntegrationsViewModel.h"
#include "platform/WebAddress.h"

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

// The two setter rules: most values notify only when they change; the
// collections (and the WeChat code) notify on every write.
template<typename T>
void assignIfChanged(IntegrationsViewModel *model, T &field, T value,
                     void (IntegrationsViewModel::*changed)())
{
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT(model->*changed)();
}

template<typename T>
void assignAndNotify(IntegrationsViewModel *model, T &field, T value,
                     void (IntegrationsViewModel::*changed)())
{
    field = std::move(value);
    Q_EMIT(model->*changed)();
}

} // namespace

IntegrationsViewModel::IntegrationsViewModel(QObject *parent)
    : IntegrationsViewModel(std::make_shared<DaemonClient>(),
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
    , m_browser(new IntegrationsBrowser(*this, m_daemonClient, m_integrationSleeper, this))
    , m_mcp(new IntegrationsMCP(*this, m_daemonClient, m_integrationSleeper, this))
    , m_apps(new IntegrationsApps(*this, m_integrationClient, m_integrationURLOpener,
                                  m_integrationSleeper, m_integrationPollAttempts,
                                  m_integrationPollInterval, this))
{
    connect(m_apps, &IntegrationsApps::integrationsChanged, this,
            &IntegrationsViewModel::integrationsChanged);
    connect(m_apps, &IntegrationsApps::integrationFlowStatesChanged, this,
            &IntegrationsViewModel::integrationFlowStatesChanged);
    connect(m_apps, &IntegrationsApps::connectingIntegrationProviderChanged, this,
            &IntegrationsViewModel::connectingIntegrationProviderChanged);
    connect(m_apps, &IntegrationsApps::integrationsUnsupportedChanged, this,
            &IntegrationsViewModel::integrationsUnsupportedChanged);
    connect(m_apps, &IntegrationsApps::connectParamProviderChanged, this,
            &IntegrationsViewModel::connectParamProviderChanged);
    connect(m_apps, &IntegrationsApps::connectParamValueChanged, this,
            &IntegrationsViewModel::connectParamValueChanged);
    connect(m_apps, &IntegrationsApps::connectParamFieldErrorChanged, this,
            &IntegrationsViewModel::connectParamFieldErrorChanged);
    connect(m_apps, &IntegrationsApps::connectParamFormErrorChanged, this,
            &IntegrationsViewModel::connectParamFormErrorChanged);
    connect(m_apps, &IntegrationsApps::connectParamFormErrorDetailChanged, this,
            &IntegrationsViewModel::connectParamFormErrorDetailChanged);
    connect(m_apps, &IntegrationsApps::supportsConnectParamsChanged, this,
            &IntegrationsViewModel::supportsConnectParamsChanged);
    connect(m_apps, &IntegrationsApps::disconnectingProvidersChanged, this,
            &IntegrationsViewModel::disconnectingProvidersChanged);
    connect(m_mcp, &IntegrationsMCP::mcpServersChanged, this,
            &IntegrationsViewModel::mcpServersChanged);
    connect(m_mcp, &IntegrationsMCP::mcpStatusChanged, this,
            &IntegrationsViewModel::mcpStatusChanged);
    connect(m_mcp, &IntegrationsMCP::isSavingMCPChanged, this,
            &IntegrationsViewModel::isSavingMCPChanged);
    connect(m_mcp, &IntegrationsMCP::mcpServerInfoMapChanged, this,
            &IntegrationsViewModel::mcpServerInfoMapChanged);
    connect(m_mcp, &IntegrationsMCP::pendingAuthConfirmServerNameChanged, this,
            &IntegrationsViewModel::pendingAuthConfirmServerNameChanged);
    connect(m_mcp, &IntegrationsMCP::enablingServersChanged, this,
            &IntegrationsViewModel::enablingServersChanged);
    connect(m_mcp, &IntegrationsMCP::enablingTimedOutServersChanged, this,
            &IntegrationsViewModel::enablingTimedOutServersChanged);
    connect(m_mcp, &IntegrationsMCP::applyingServersChanged, this,
            &IntegrationsViewModel::applyingServersChanged);
    connect(m_mcp, &IntegrationsMCP::applyFailedServersChanged, this,
            &IntegrationsViewModel::applyFailedServersChanged);
    // The part's changes are the model's: one announcement each, in order.
    connect(m_browser, &IntegrationsBrowser::browserSetupStateChanged, this,
            &IntegrationsViewModel::browserSetupStateChanged);
    connect(m_browser, &IntegrationsBrowser::browserSetupStepLabelChanged, this,
            &IntegrationsViewModel::browserSetupStepLabelChanged);
    connect(m_browser, &IntegrationsBrowser::chromeProfileStateChanged, this,
            &IntegrationsViewModel::chromeProfileStateChanged);
    connect(m_browser, &IntegrationsBrowser::isUpdatingChromeProfileChanged, this,
            &IntegrationsViewModel::isUpdatingChromeProfileChanged);
    connect(m_browser, &IntegrationsBrowser::isBrowserVisibleChanged, this,
            &IntegrationsViewModel::isBrowserVisibleChanged);
    connect(m_browser, &IntegrationsBrowser::isChromeRunningChanged, this,
            &IntegrationsViewModel::isChromeRunningChanged);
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
    assignAndNotify(this, m_workspaces, std::move(value),
                    &IntegrationsViewModel::workspacesChanged);
}

void IntegrationsViewModel::setChannelsByWorkspace(QHash<QUuid, QList<SlackChannelInfo>> value)
{
    assignAndNotify(this, m_channelsByWorkspace, std::move(value),
                    &IntegrationsViewModel::channelsByWorkspaceChanged);
}

void IntegrationsViewModel::setChannelMappings(QList<ChannelMapping> value)
{
    assignAndNotify(this, m_channelMappings, std::move(value),
                    &IntegrationsViewModel::channelMappingsChanged);
}

void IntegrationsViewModel::setAvailableAgents(QList<AgentItem> value)
{
    assignIfChanged(this, m_availableAgents, std::move(value),
                    &IntegrationsViewModel::availableAgentsChanged);
}

void IntegrationsViewModel::setIsConnecting(bool value)
{
    assignIfChanged(this, m_isConnecting, std::move(value),
                    &IntegrationsViewModel::isConnectingChanged);
}

void IntegrationsViewModel::setFeishuInstalls(QList<FeishuInstall> value)
{
    assignAndNotify(this, m_feishuInstalls, std::move(value),
                    &IntegrationsViewModel::feishuInstallsChanged);
}

void IntegrationsViewModel::setFeishuChatsByInstall(QHash<QUuid, QList<FeishuChat>> value)
{
    assignAndNotify(this, m_feishuChatsByInstall, std::move(value),
                    &IntegrationsViewModel::feishuChatsByInstallChanged);
}

void IntegrationsViewModel::setFeishuAppRegistrationStep(int value)
{
    assignIfChanged(this, m_feishuAppRegistrationStep, std::move(value),
                    &IntegrationsViewModel::feishuAppRegistrationStepChanged);
}

void IntegrationsViewModel::setConnectingFeishuPlatform(std::optional<QString> value)
{
    assignIfChanged(this, m_connectingFeishuPlatform, std::move(value),
                    &IntegrationsViewModel::connectingFeishuPlatformChanged);
}

void IntegrationsViewModel::setFeishuAppInstalls(QList<FeishuAppInstall> value)
{
    assignAndNotify(this, m_feishuAppInstalls, std::move(value),
                    &IntegrationsViewModel::feishuAppInstallsChanged);
}

void IntegrationsViewModel::setIsLoadingFeishuApp(bool value)
{
    assignIfChanged(this, m_isLoadingFeishuApp, std::move(value),
                    &IntegrationsViewModel::isLoadingFeishuAppChanged);
}

void IntegrationsViewModel::setIsRegisteringFeishuApp(bool value)
{
    assignIfChanged(this, m_isRegisteringFeishuApp, std::move(value),
                    &IntegrationsViewModel::isRegisteringFeishuAppChanged);
}

void IntegrationsViewModel::setFeishuAppRegistrationChannel(std::optional<QString> value)
{
    assignIfChanged(this, m_feishuAppRegistrationChannel, std::move(value),
                    &IntegrationsViewModel::feishuAppRegistrationChannelChanged);
}

void IntegrationsViewModel::setFeishuAppId(QString value)
{
    assignIfChanged(this, m_feishuAppId, std::move(value),
                    &IntegrationsViewModel::feishuAppIdChanged);
}

void IntegrationsViewModel::setFeishuAppSecret(QString value)
{
    assignIfChanged(this, m_feishuAppSecret, std::move(value),
                    &IntegrationsViewModel::feishuAppSecretChanged);
}

void IntegrationsViewModel::setFeishuAppDisplayName(QString value)
{
    assignIfChanged(this, m_feishuAppDisplayName, std::move(value),
                    &IntegrationsViewModel::feishuAppDisplayNameChanged);
}

void IntegrationsViewModel::setFeishuAppAgentName(QString value)
{
    assignIfChanged(this, m_feishuAppAgentName, std::move(value),
                    &IntegrationsViewModel::feishuAppAgentNameChanged);
}

void IntegrationsViewModel::setFeishuAppIdError(std::optional<QString> value)
{
    assignIfChanged(this, m_feishuAppIdError, std::move(value),
                    &IntegrationsViewModel::feishuAppIdErrorChanged);
}

void IntegrationsViewModel::setFeishuAppSecretError(std::optional<QString> value)
{
    assignIfChanged(this, m_feishuAppSecretError, std::move(value),
                    &IntegrationsViewModel::feishuAppSecretErrorChanged);
}

void IntegrationsViewModel::setFeishuAppFormError(std::optional<QString> value)
{
    assignIfChanged(this, m_feishuAppFormError, std::move(value),
                    &IntegrationsViewModel::feishuAppFormErrorChanged);
}

void IntegrationsViewModel::setWeComInstalls(QList<WeComInstall> value)
{
    assignAndNotify(this, m_weComInstalls, std::move(value),
                    &IntegrationsViewModel::weComInstallsChanged);
}

void IntegrationsViewModel::setIsLoadingWeCom(bool value)
{
    assignIfChanged(this, m_isLoadingWeCom, std::move(value),
                    &IntegrationsViewModel::isLoadingWeComChanged);
}

void IntegrationsViewModel::setIsRegisteringWeCom(bool value)
{
    assignIfChanged(this, m_isRegisteringWeCom, std::move(value),
                    &IntegrationsViewModel::isRegisteringWeComChanged);
}

void IntegrationsViewModel::setIsShowingWeComRegistration(bool value)
{
    assignIfChanged(this, m_isShowingWeComRegistration, std::move(value),
                    &IntegrationsViewModel::isShowingWeComRegistrationChanged);
}

void IntegrationsViewModel::setWeComBotId(QString value)
{
    assignIfChanged(this, m_weComBotId, std::move(value),
                    &IntegrationsViewModel::weComBotIdChanged);
}

void IntegrationsViewModel::setWeComBotSecret(QString value)
{
    assignIfChanged(this, m_weComBotSecret, std::move(value),
                    &IntegrationsViewModel::weComBotSecretChanged);
}

void IntegrationsViewModel::setWeComDisplayName(QString value)
{
    assignIfChanged(this, m_weComDisplayName, std::move(value),
                    &IntegrationsViewModel::weComDisplayNameChanged);
}

void IntegrationsViewModel::setWeComAgentName(QString value)
{
    assignIfChanged(this, m_weComAgentName, std::move(value),
                    &IntegrationsViewModel::weComAgentNameChanged);
}

void IntegrationsViewModel::setWeComBotIdError(std::optional<QString> value)
{
    assignIfChanged(this, m_weComBotIdError, std::move(value),
                    &IntegrationsViewModel::weComBotIdErrorChanged);
}

void IntegrationsViewModel::setWeComBotSecretError(std::optional<QString> value)
{
    assignIfChanged(this, m_weComBotSecretError, std::move(value),
                    &IntegrationsViewModel::weComBotSecretErrorChanged);
}

void IntegrationsViewModel::setWeComAgentNameError(std::optional<QString> value)
{
    assignIfChanged(this, m_weComAgentNameError, std::move(value),
                    &IntegrationsViewModel::weComAgentNameErrorChanged);
}

void IntegrationsViewModel::setWeComFormError(std::optional<QString> value)
{
    assignIfChanged(this, m_weComFormError, std::move(value),
                    &IntegrationsViewModel::weComFormErrorChanged);
}

void IntegrationsViewModel::setWeChatInstalls(QList<WeChatInstall> value)
{
    assignAndNotify(this, m_weChatInstalls, std::move(value),
                    &IntegrationsViewModel::weChatInstallsChanged);
}

void IntegrationsViewModel::setIsLoadingWeChat(bool value)
{
    assignIfChanged(this, m_isLoadingWeChat, std::move(value),
                    &IntegrationsViewModel::isLoadingWeChatChanged);
}

void IntegrationsViewModel::setIsShowingWeChatConnect(bool value)
{
    assignIfChanged(this, m_isShowingWeChatConnect, std::move(value),
                    &IntegrationsViewModel::isShowingWeChatConnectChanged);
}

void IntegrationsViewModel::setWeChatQR(std::optional<WeChatQRStartResponse> value)
{
    assignAndNotify(this, m_weChatQR, std::move(value), &IntegrationsViewModel::weChatQRChanged);
}

void IntegrationsViewModel::setIsConnectingWeChat(bool value)
{
    assignIfChanged(this, m_isConnectingWeChat, std::move(value),
                    &IntegrationsViewModel::isConnectingWeChatChanged);
}

void IntegrationsViewModel::setWeChatScanned(bool value)
{
    assignIfChanged(this, m_weChatScanned, std::move(value),
                    &IntegrationsViewModel::weChatScannedChanged);
}

void IntegrationsViewModel::setWeChatConnected(bool value)
{
    assignIfChanged(this, m_weChatConnected, std::move(value),
                    &IntegrationsViewModel::weChatConnectedChanged);
}

void IntegrationsViewModel::setWeChatConnectExpired(bool value)
{
    assignIfChanged(this, m_weChatConnectExpired, std::move(value),
                    &IntegrationsViewModel::weChatConnectExpiredChanged);
}

void IntegrationsViewModel::setWeChatConnectError(std::optional<QString> value)
{
    assignIfChanged(this, m_weChatConnectError, std::move(value),
                    &IntegrationsViewModel::weChatConnectErrorChanged);
}

void IntegrationsViewModel::setWeChatAgentName(QString value)
{
    assignIfChanged(this, m_weChatAgentName, std::move(value),
                    &IntegrationsViewModel::weChatAgentNameChanged);
}

void IntegrationsViewModel::setWeChatConnectedAgentName(QString value)
{
    assignIfChanged(this, m_weChatConnectedAgentName, std::move(value),
                    &IntegrationsViewModel::weChatConnectedAgentNameChanged);
}

void IntegrationsViewModel::setTeamsInstalls(QList<TeamsInstall> value)
{
    assignAndNotify(this, m_teamsInstalls, std::move(value),
                    &IntegrationsViewModel::teamsInstallsChanged);
}

void IntegrationsViewModel::setIsLoadingTeams(bool value)
{
    assignIfChanged(this, m_isLoadingTeams, std::move(value),
                    &IntegrationsViewModel::isLoadingTeamsChanged);
}

void IntegrationsViewModel::setIsShowingTeamsConnect(bool value)
{
    assignIfChanged(this, m_isShowingTeamsConnect, std::move(value),
                    &IntegrationsViewModel::isShowingTeamsConnectChanged);
}

void IntegrationsViewModel::setTeamsBindingCode(std::optional<TeamsBindingCode> value)
{
    assignIfChanged(this, m_teamsBindingCode, std::move(value),
                    &IntegrationsViewModel::teamsBindingCodeChanged);
}

void IntegrationsViewModel::setIsGeneratingTeamsCode(bool value)
{
    assignIfChanged(this, m_isGeneratingTeamsCode, std::move(value),
                    &IntegrationsViewModel::isGeneratingTeamsCodeChanged);
}

void IntegrationsViewModel::setTeamsConnectError(std::optional<QString> value)
{
    assignIfChanged(this, m_teamsConnectError, std::move(value),
                    &IntegrationsViewModel::teamsConnectErrorChanged);
}

void IntegrationsViewModel::setTeamsBindAgentName(QString value)
{
    assignIfChanged(this, m_teamsBindAgentName, std::move(value),
                    &IntegrationsViewModel::teamsBindAgentNameChanged);
}

void IntegrationsViewModel::setIsShowingTeamsRegistration(bool value)
{
    assignIfChanged(this, m_isShowingTeamsRegistration, std::move(value),
                    &IntegrationsViewModel::isShowingTeamsRegistrationChanged);
}

void IntegrationsViewModel::setIsRegisteringTeams(bool value)
{
    assignIfChanged(this, m_isRegisteringTeams, std::move(value),
                    &IntegrationsViewModel::isRegisteringTeamsChanged);
}

void IntegrationsViewModel::setTeamsAppId(QString value)
{
    assignIfChanged(this, m_teamsAppId, std::move(value),
                    &IntegrationsViewModel::teamsAppIdChanged);
}

void IntegrationsViewModel::setTeamsAppPassword(QString value)
{
    assignIfChanged(this, m_teamsAppPassword, std::move(value),
                    &IntegrationsViewModel::teamsAppPasswordChanged);
}

void IntegrationsViewModel::setTeamsDisplayName(QString value)
{
    assignIfChanged(this, m_teamsDisplayName, std::move(value),
                    &IntegrationsViewModel::teamsDisplayNameChanged);
}

void IntegrationsViewModel::setTeamsAppIdError(std::optional<QString> value)
{
    assignIfChanged(this, m_teamsAppIdError, std::move(value),
                    &IntegrationsViewModel::teamsAppIdErrorChanged);
}

void IntegrationsViewModel::setTeamsAppPasswordError(std::optional<QString> value)
{
    assignIfChanged(this, m_teamsAppPasswordError, std::move(value),
                    &IntegrationsViewModel::teamsAppPasswordErrorChanged);
}

void IntegrationsViewModel::setTeamsFormError(std::optional<QString> value)
{
    assignIfChanged(this, m_teamsFormError, std::move(value),
                    &IntegrationsViewModel::teamsFormErrorChanged);
}

void IntegrationsViewModel::setLineCheckEnded(bool value)
{
    assignIfChanged(this, m_lineCheckEnded, value, &IntegrationsViewModel::lineCheckEndedChanged);
}

void IntegrationsViewModel::setLineLink(std::optional<LineLinkStatus> value)
{
    assignIfChanged(this, m_lineLink, std::move(value), &IntegrationsViewModel::lineLinkChanged);
}

void IntegrationsViewModel::setLinePairing(std::optional<LinePairResponse> value)
{
    assignIfChanged(this, m_linePairing, std::move(value),
                    &IntegrationsViewModel::linePairingChanged);
}

void IntegrationsViewModel::setIsShowingLineConnect(bool value)
{
    assignIfChanged(this, m_isShowingLineConnect, std::move(value),
                    &IntegrationsViewModel::isShowingLineConnectChanged);
}

void IntegrationsViewModel::setIsPairingLine(bool value)
{
    assignIfChanged(this, m_isPairingLine, std::move(value),
                    &IntegrationsViewModel::isPairingLineChanged);
}

void IntegrationsViewModel::setLineUnavailable(bool value)
{
    assignIfChanged(this, m_lineUnavailable, std::move(value),
                    &IntegrationsViewModel::lineUnavailableChanged);
}

void IntegrationsViewModel::setLineConnectError(std::optional<QString> value)
{
    assignIfChanged(this, m_lineConnectError, std::move(value),
                    &IntegrationsViewModel::lineConnectErrorChanged);
}

void IntegrationsViewModel::setLineAgentName(QString value)
{
    assignIfChanged(this, m_lineAgentName, std::move(value),
                    &IntegrationsViewModel::lineAgentNameChanged);
}

void IntegrationsViewModel::setIsLoading(bool value)
{
    assignIfChanged(this, m_isLoading, std::move(value), &IntegrationsViewModel::isLoadingChanged);
}

void IntegrationsViewModel::setError(std::optional<QString> value)
{
    assignIfChanged(this, m_error, std::move(value), &IntegrationsViewModel::errorChanged);
}

void IntegrationsViewModel::setFailure(const QString &text, const std::exception_ptr &failure)
{
    setError(m_failure.keep(text, failure));
}

void IntegrationsViewModel::setSaveMessage(std::optional<QString> value)
{
    assignIfChanged(this, m_saveMessage, std::move(value),
                    &IntegrationsViewModel::saveMessageChanged);
}

void IntegrationsViewModel::setFeishuAppViewingInstall(std::optional<FeishuAppInstall> value)
{
    assignIfChanged(this, m_feishuAppViewingInstall, std::move(value),
                    &IntegrationsViewModel::feishuAppViewingInstallChanged);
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
            setFailure(describeError(error), failure);
    } catch (...) {
        if (reportErrors)
            setFailure(describeError(failure), failure);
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
    if (!cloud) {
        setLineCheckEnded(true);
        co_return false;
    }
    if (!m_lineLink)
        setLineCheckEnded(false);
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
    setLineCheckEnded(true);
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

    const bool configRead = co_await m_mcp->readMCPConfig();
    if (configRead && self && isPlaywrightConfigured() && !isPlaywrightActive())
        setBrowserSetupState({BrowserSetupState::Kind::needsSetup, {}});
    if (!self)
        co_return;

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
    // Plain HTTP only to this machine (the stand-in cloud).
    return platform::isOpenableWebAddress(url);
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
        setFailure(describeError(failure), failure);
        co_return;
    }
    openInPreferredBrowser(address);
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
            setError(qtTrId("OAuth timed out — if the workspace is already connected, it "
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
            setError(qtTrId("OAuth timed out — try again"));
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

void IntegrationsViewModel::stopChannelPolling()
{
    if (m_slackPollingTask) {
        m_slackPollingTask->cancel();
        m_slackPollingTask.reset();
        setIsConnecting(false);
    }
    if (m_feishuPollingTask) {
        m_feishuPollingTask->cancel();
        m_feishuPollingTask.reset();
        setConnectingFeishuPlatform(std::nullopt);
    }
    for (auto *task : {&m_weComPollingTask, &m_weChatPollingTask, &m_weChatConnectPollTask,
                       &m_lineLinkPollTask, &m_teamsBindPollTask}) {
        if (*task)
            (*task)->cancel();
        task->reset();
    }
}

} // namespace vantor::app

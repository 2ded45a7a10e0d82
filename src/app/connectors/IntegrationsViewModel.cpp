/*
 * Presents one model to the connectors page and leaves most of the work to five parts, for the
 * automation browser, MCP servers, app integrations, channels and registration forms. The
 * constructor builds the parts around shared collaborators and passes their change signals on as
 * the model's own, so a view needs to watch only the model. The model itself keeps the agents, the
 * loading flag, the error and the save message. load() fills the page one step at a time, and
 * after each wait it checks that the model still exists before touching it. The channel lists come
 * last and need a cloud client, set beforehand through setMorvaneClient().
 */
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

// The two setter rules: most values notify only when they change; the
// collections (and the WeChat code) notify on every write.
template<typename T>
void assignIfChanged(IntegrationsViewModel *model, T &field, T value,
                     void (IntegrationsViewModel::*changed)())
{
    // An equal value ends here without a signal, which also stops a view that writes back what it
    // has just been told from looping. For the optional texts, no value and an empty string count
    // as different, so going from one to the other does notify.
    if (field == value)
        return;
    // The field is written before the signal goes out, so a slot that reads the model during the
    // signal already sees the new value.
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

// The defaults allow 200 poll attempts 3000 ms apart: 200 x 3 s = 600 s, or about ten minutes of
// waiting in all. The other constructor takes both numbers as arguments, so a caller can choose a
// shorter wait.
IntegrationsViewModel::IntegrationsViewModel(QObject *parent)
    : IntegrationsViewModel(std::make_shared<DaemonClient>(),
                            std::make_shared<PreferredBrowserIntegrationURLOpener>(),
                            std::make_shared<ContinuousIntegrationSleeper>(), 200, 3000ms, parent)
{
}

// The attempt count is raised to at least one, so 0 or -5 becomes 1 while 200 stays 200; the
// interval is taken as given. The parts are built from the members set above them, and C++
// initialises members in the order the class declares them, not in the order of this list. The
// clients, the opener, the sleeper and the two poll values must therefore stay declared ahead of
// the parts, or a part would be handed a member that does not exist yet. All five parts share one
// sleeper, and the browser and MCP parts also share the model's engine client.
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
    , m_channels(new IntegrationsChannels(*this, m_integrationSleeper, this))
    , m_registration(new IntegrationsRegistration(*this, m_integrationSleeper, this))
{
    // Each connection joins a part's signal to the model's signal of the same name, with no slot
    // between them. Part and model live on the same thread, so the model's signal goes out before
    // the part's emit returns. A new signal in a part needs its own connection here, or those who
    // watch the model will not hear of it. The connections are made after all parts exist, so
    // anything a part emits from its own constructor is not passed on.
    connect(m_channels, &IntegrationsChannels::workspacesChanged, this,
            &IntegrationsViewModel::workspacesChanged);
    connect(m_channels, &IntegrationsChannels::channelsByWorkspaceChanged, this,
            &IntegrationsViewModel::channelsByWorkspaceChanged);
    connect(m_channels, &IntegrationsChannels::channelMappingsChanged, this,
            &IntegrationsViewModel::channelMappingsChanged);
    connect(m_channels, &IntegrationsChannels::isConnectingChanged, this,
            &IntegrationsViewModel::isConnectingChanged);
    connect(m_channels, &IntegrationsChannels::feishuInstallsChanged, this,
            &IntegrationsViewModel::feishuInstallsChanged);
    connect(m_channels, &IntegrationsChannels::feishuChatsByInstallChanged, this,
            &IntegrationsViewModel::feishuChatsByInstallChanged);
    connect(m_channels, &IntegrationsChannels::connectingFeishuPlatformChanged, this,
            &IntegrationsViewModel::connectingFeishuPlatformChanged);
    connect(m_channels, &IntegrationsChannels::feishuAppInstallsChanged, this,
            &IntegrationsViewModel::feishuAppInstallsChanged);
    connect(m_channels, &IntegrationsChannels::isLoadingFeishuAppChanged, this,
            &IntegrationsViewModel::isLoadingFeishuAppChanged);
    connect(m_channels, &IntegrationsChannels::weComInstallsChanged, this,
            &IntegrationsViewModel::weComInstallsChanged);
    connect(m_channels, &IntegrationsChannels::isLoadingWeComChanged, this,
            &IntegrationsViewModel::isLoadingWeComChanged);
    connect(m_channels, &IntegrationsChannels::weChatInstallsChanged, this,
            &IntegrationsViewModel::weChatInstallsChanged);
    connect(m_channels, &IntegrationsChannels::isLoadingWeChatChanged, this,
            &IntegrationsViewModel::isLoadingWeChatChanged);
    connect(m_channels, &IntegrationsChannels::teamsInstallsChanged, this,
            &IntegrationsViewModel::teamsInstallsChanged);
    connect(m_channels, &IntegrationsChannels::isLoadingTeamsChanged, this,
            &IntegrationsViewModel::isLoadingTeamsChanged);
    connect(m_channels, &IntegrationsChannels::lineLinkChanged, this,
            &IntegrationsViewModel::lineLinkChanged);
    connect(m_channels, &IntegrationsChannels::lineUnavailableChanged, this,
            &IntegrationsViewModel::lineUnavailableChanged);
    connect(m_channels, &IntegrationsChannels::lineCheckEndedChanged, this,
            &IntegrationsViewModel::lineCheckEndedChanged);
    // A form field's value, its error and the form's general error are announced separately, as
    // with feishuAppIdChanged, feishuAppIdErrorChanged and feishuAppFormErrorChanged. The model
    // does not derive one from another, so a view showing all three has to follow all three
    // signals.
    connect(m_registration, &IntegrationsRegistration::feishuAppRegistrationStepChanged, this,
            &IntegrationsViewModel::feishuAppRegistrationStepChanged);
    connect(m_registration, &IntegrationsRegistration::isRegisteringFeishuAppChanged, this,
            &IntegrationsViewModel::isRegisteringFeishuAppChanged);
    connect(m_registration, &IntegrationsRegistration::feishuAppRegistrationChannelChanged, this,
            &IntegrationsViewModel::feishuAppRegistrationChannelChanged);
    connect(m_registration, &IntegrationsRegistration::feishuAppIdChanged, this,
            &IntegrationsViewModel::feishuAppIdChanged);
    connect(m_registration, &IntegrationsRegistration::feishuAppSecretChanged, this,
            &IntegrationsViewModel::feishuAppSecretChanged);
    connect(m_registration, &IntegrationsRegistration::feishuAppDisplayNameChanged, this,
            &IntegrationsViewModel::feishuAppDisplayNameChanged);
    connect(m_registration, &IntegrationsRegistration::feishuAppAgentNameChanged, this,
            &IntegrationsViewModel::feishuAppAgentNameChanged);
    connect(m_registration, &IntegrationsRegistration::feishuAppIdErrorChanged, this,
            &IntegrationsViewModel::feishuAppIdErrorChanged);
    connect(m_registration, &IntegrationsRegistration::feishuAppSecretErrorChanged, this,
            &IntegrationsViewModel::feishuAppSecretErrorChanged);
    connect(m_registration, &IntegrationsRegistration::feishuAppFormErrorChanged, this,
            &IntegrationsViewModel::feishuAppFormErrorChanged);
    connect(m_registration, &IntegrationsRegistration::feishuAppViewingInstallChanged, this,
            &IntegrationsViewModel::feishuAppViewingInstallChanged);
    connect(m_registration, &IntegrationsRegistration::isRegisteringWeComChanged, this,
            &IntegrationsViewModel::isRegisteringWeComChanged);
    connect(m_registration, &IntegrationsRegistration::isShowingWeComRegistrationChanged, this,
            &IntegrationsViewModel::isShowingWeComRegistrationChanged);
    connect(m_registration, &IntegrationsRegistration::weComBotIdChanged, this,
            &IntegrationsViewModel::weComBotIdChanged);
    connect(m_registration, &IntegrationsRegistration::weComBotSecretChanged, this,
            &IntegrationsViewModel::weComBotSecretChanged);
    connect(m_registration, &IntegrationsRegistration::weComDisplayNameChanged, this,
            &IntegrationsViewModel::weComDisplayNameChanged);
    connect(m_registration, &IntegrationsRegistration::weComAgentNameChanged, this,
            &IntegrationsViewModel::weComAgentNameChanged);
    connect(m_registration, &IntegrationsRegistration::weComBotIdErrorChanged, this,
            &IntegrationsViewModel::weComBotIdErrorChanged);
    connect(m_registration, &IntegrationsRegistration::weComBotSecretErrorChanged, this,
            &IntegrationsViewModel::weComBotSecretErrorChanged);
    connect(m_registration, &IntegrationsRegistration::weComAgentNameErrorChanged, this,
            &IntegrationsViewModel::weComAgentNameErrorChanged);
    connect(m_registration, &IntegrationsRegistration::weComFormErrorChanged, this,
            &IntegrationsViewModel::weComFormErrorChanged);
    connect(m_registration, &IntegrationsRegistration::isShowingWeChatConnectChanged, this,
            &IntegrationsViewModel::isShowingWeChatConnectChanged);
    connect(m_registration, &IntegrationsRegistration::weChatQRChanged, this,
            &IntegrationsViewModel::weChatQRChanged);
    connect(m_registration, &IntegrationsRegistration::isConnectingWeChatChanged, this,
            &IntegrationsViewModel::isConnectingWeChatChanged);
    connect(m_registration, &IntegrationsRegistration::weChatScannedChanged, this,
            &IntegrationsViewModel::weChatScannedChanged);
    connect(m_registration, &IntegrationsRegistration::weChatConnectedChanged, this,
            &IntegrationsViewModel::weChatConnectedChanged);
    connect(m_registration, &IntegrationsRegistration::weChatConnectExpiredChanged, this,
            &IntegrationsViewModel::weChatConnectExpiredChanged);
    connect(m_registration, &IntegrationsRegistration::weChatConnectErrorChanged, this,
            &IntegrationsViewModel::weChatConnectErrorChanged);
    connect(m_registration, &IntegrationsRegistration::weChatAgentNameChanged, this,
            &IntegrationsViewModel::weChatAgentNameChanged);
    connect(m_registration, &IntegrationsRegistration::weChatConnectedAgentNameChanged, this,
            &IntegrationsViewModel::weChatConnectedAgentNameChanged);
    connect(m_registration, &IntegrationsRegistration::isShowingTeamsConnectChanged, this,
            &IntegrationsViewModel::isShowingTeamsConnectChanged);
    connect(m_registration, &IntegrationsRegistration::teamsBindingCodeChanged, this,
            &IntegrationsViewModel::teamsBindingCodeChanged);
    connect(m_registration, &IntegrationsRegistration::isGeneratingTeamsCodeChanged, this,
            &IntegrationsViewModel::isGeneratingTeamsCodeChanged);
    connect(m_registration, &IntegrationsRegistration::teamsConnectErrorChanged, this,
            &IntegrationsViewModel::teamsConnectErrorChanged);
    connect(m_registration, &IntegrationsRegistration::teamsBindAgentNameChanged, this,
            &IntegrationsViewModel::teamsBindAgentNameChanged);
    connect(m_registration, &IntegrationsRegistration::isShowingTeamsRegistrationChanged, this,
            &IntegrationsViewModel::isShowingTeamsRegistrationChanged);
    connect(m_registration, &IntegrationsRegistration::isRegisteringTeamsChanged, this,
            &IntegrationsViewModel::isRegisteringTeamsChanged);
    connect(m_registration, &IntegrationsRegistration::teamsAppIdChanged, this,
            &IntegrationsViewModel::teamsAppIdChanged);
    connect(m_registration, &IntegrationsRegistration::teamsAppPasswordChanged, this,
            &IntegrationsViewModel::teamsAppPasswordChanged);
    connect(m_registration, &IntegrationsRegistration::teamsDisplayNameChanged, this,
            &IntegrationsViewModel::teamsDisplayNameChanged);
    connect(m_registration, &IntegrationsRegistration::teamsAppIdErrorChanged, this,
            &IntegrationsViewModel::teamsAppIdErrorChanged);
    connect(m_registration, &IntegrationsRegistration::teamsAppPasswordErrorChanged, this,
            &IntegrationsViewModel::teamsAppPasswordErrorChanged);
    connect(m_registration, &IntegrationsRegistration::teamsFormErrorChanged, this,
            &IntegrationsViewModel::teamsFormErrorChanged);
    connect(m_registration, &IntegrationsRegistration::linePairingChanged, this,
            &IntegrationsViewModel::linePairingChanged);
    connect(m_registration, &IntegrationsRegistration::isShowingLineConnectChanged, this,
            &IntegrationsViewModel::isShowingLineConnectChanged);
    connect(m_registration, &IntegrationsRegistration::isPairingLineChanged, this,
            &IntegrationsViewModel::isPairingLineChanged);
    connect(m_registration, &IntegrationsRegistration::lineConnectErrorChanged, this,
            &IntegrationsViewModel::lineConnectErrorChanged);
    connect(m_registration, &IntegrationsRegistration::lineAgentNameChanged, this,
            &IntegrationsViewModel::lineAgentNameChanged);
    // The order of these connections does not matter, since each carries a different signal; what
    // a view sees first depends on the order in which the part emits.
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
    // What the MCP part announces while load() waits for its configuration read passes straight
    // through, so a view can get new rows while isLoading is still true.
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
    // The state and its step label have separate signals, so a view that combines them may be told
    // twice for one step and should read both values each time.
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

IntegrationsViewModel::~IntegrationsViewModel() = default;

void IntegrationsViewModel::setMorvaneClient(std::shared_ptr<MorvaneClient> client)
{
    // Only stores the pointer: no signal is sent and no load is started, so a client set after
    // load() has finished brings in no channel lists until load() runs again. A null client makes
    // load() skip those lists.
    m_morvaneClient = std::move(client);
}

// ---- Setters.

void IntegrationsViewModel::setAvailableAgents(QList<AgentItem> value)
{
    // Compares the whole list, so a reload that returns the same agents in the same order does not
    // notify the views.
    assignIfChanged(this, m_availableAgents, std::move(value),
                    &IntegrationsViewModel::availableAgentsChanged);
}

void IntegrationsViewModel::setIsLoading(bool value)
{
    assignIfChanged(this, m_isLoading, std::move(value), &IntegrationsViewModel::isLoadingChanged);
}

void IntegrationsViewModel::setError(std::optional<QString> value)
{
    // Passing no value clears the error, and notifies only if one was set.
    assignIfChanged(this, m_error, std::move(value), &IntegrationsViewModel::errorChanged);
}

void IntegrationsViewModel::setFailure(const QString &text, const std::exception_ptr &failure)
{
    // The text and the exception go through m_failure first, and what it returns becomes the
    // error. The usual rule still holds after that: if the result equals the error already shown,
    // errorChanged is not emitted again.
    setError(m_failure.keep(text, failure));
}

void IntegrationsViewModel::setSaveMessage(std::optional<QString> value)
{
    // The same message set twice in a row notifies once; to announce it again, the message has to
    // be cleared in between.
    assignIfChanged(this, m_saveMessage, std::move(value),
                    &IntegrationsViewModel::saveMessageChanged);
}

// ---- Polls and the browser.

void IntegrationsViewModel::stopChannelPolling()
{
    // Polls run in two parts, so both have to be told. The app, MCP and browser parts are not
    // called here.
    m_channels->stopChannelPolling();
    m_registration->stopPolls();
}

void IntegrationsViewModel::openInPreferredBrowser(const QUrl &url)
{
    // Nothing comes back to the caller. With the default opener, an address that is not http or
    // https is dropped with a log line, so the caller cannot tell that no browser was opened.
    m_integrationURLOpener->open(url);
}

void IntegrationsViewModel::setPageShown(bool shown)
{
    // Repeated calls with the same value must not count, or hiding a page that is already hidden
    // would look like the end of another visit.
    if (m_pageShown == shown)
        return;
    m_pageShown = shown;
    // The number goes up when the page is hidden, not when it is shown, so it stays the same for
    // as long as one visit lasts. Show, hide, show, hide raises it by two. A number noted during a
    // visit no longer matches once the page has been left, even if it is shown again by then.
    if (!shown)
        ++m_pageVisit;
}

// ---- Agents.

QCoro::Task<> IntegrationsViewModel::loadAgents()
{
    // The model can be destroyed while the engine's answer is awaited. The QPointer lives in the
    // coroutine's frame and turns null when that happens, so it can still be tested afterwards,
    // when members can no longer be read.
    QPointer<IntegrationsViewModel> self(this);
    // A copy of the shared pointer keeps the client alive for the whole call, even if the model
    // and its own reference go away during the wait.
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;
    // The default agent always leads the list, so three agents from the engine give four rows.
    QList<AgentItem> items {AgentItem::defaultAgent()};
    try {
        const QList<DaemonAgent> agents = co_await engine->listAgents();
        for (const DaemonAgent &agent : agents)
            items.append(AgentItem::of(agent));
    } catch (...) {
        // A failed request is not reported through the error; the list falls back to the default
        // agent alone. The whole list is assigned anew, so rows added before an exception are
        // dropped too. Agents shown from an earlier load are replaced as well.
        items = {AgentItem::defaultAgent()};
    }
    // This test has to come before the setter, which writes a member and emits a signal.
    if (!self)
        co_return;
    setAvailableAgents(std::move(items));
}

// ---- The page load.

QCoro::Task<> IntegrationsViewModel::load()
{
    QPointer<IntegrationsViewModel> self(this);
    // Counted before the first wait, so when two loads overlap, the second has already raised the
    // number by the time the first one resumes.
    ++m_loadsStarted;
    // A QCoro::Task starts running at once, so the flag is up before the caller gets the task
    // back. Each path that ends with the model alive has to lower it again, except the one that
    // leaves this to a later load.
    setIsLoading(true);

    // The result decides how to go on: a cancelled read ends the load, a successful one also
    // allows the browser check below, and any other outcome skips that check and carries on with
    // the agents.
    const IntegrationsMCP::ConfigRead read = co_await m_mcp->readMCPConfig();
    if (!self)
        co_return;
    // A read called off ends the load quietly: nothing else is asked for.
    if (read == IntegrationsMCP::ConfigRead::cancelled) {
        setIsLoading(false);
        co_return;
    }
    // Asks for setup only when the read succeeded and Playwright is configured but not active.
    // After a read that did not succeed, the browser state stays as it was. The error text is left
    // empty because it belongs to the error kind only.
    if (read == IntegrationsMCP::ConfigRead::read && isPlaywrightConfigured()
        && !isPlaywrightActive())
        setBrowserSetupState({BrowserSetupState::Kind::needsSetup, {}});

    // The steps run one after another, not side by side. loadAgents() handles its own failures, so
    // an engine that cannot list agents does not stop the steps after it.
    co_await loadAgents();
    // loadAgents() also returns normally when the model is gone, so its return alone does not show
    // that the model still exists. The same test follows every wait here.
    if (!self)
        co_return;
    co_await refreshChromeStatus();
    if (!self)
        co_return;
    co_await loadChromeProfile();
    if (!self)
        co_return;

    // The client is looked at only now, so one set while the earlier steps were waiting is still
    // used. Without one the page is complete at this point, with its MCP servers, agents and
    // browser state but no channel lists.
    if (!m_morvaneClient) {
        setIsLoading(false);
        co_return;
    }
    // The channels part reads its lists; a later load that reached them
    // first drops the loading flag when it ends.
    const bool channelsLoaded = co_await m_channels->loadChannelLists();
    // The model is tested first because the flag may only be lowered on a live one. False means
    // this load lowers nothing: if load A is overtaken by load B at the lists, A returns here with
    // isLoading still true, and B lowers it at its own end.
    if (!self || !channelsLoaded)
        co_return;
    setIsLoading(false);
}

// ---- The engine's automation browser.

} // namespace vantor::app

/*
 * Presents five feature parts as one QObject, so that views and C++ callers deal with a single
 * model. An accessor or operation of a part is an inline call passed straight on to it; the part's
 * change then comes back as a signal of this class, to which the property here is bound. In the
 * other direction a part calls its `Host`, which this class implements by private inheritance, and
 * the overriding function leads to the sibling part or to the page's own state. The five part
 * pointers must therefore be set before a forwarding function is used.
 */
#pragma once

#include "app/connectors/apps/model/IntegrationsApps.h"
#include "app/connectors/browser/model/IntegrationsBrowser.h"
#include "app/connectors/channels/model/IntegrationsChannels.h"
#include "app/connectors/core/IntegrationTaskHandle.h"
#include "app/connectors/core/IntegrationsTypes.h"
#include "app/connectors/mcp/model/IntegrationsMCP.h"
#include "app/connectors/registration/model/IntegrationsRegistration.h"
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
// Forward declarations are enough here: the header stores these clients in `std::shared_ptr` and
// hands out references, neither of which needs the full type. A source file that calls a function
// of a client has to include that client's own header.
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
// connectors/mcp/model/), the app integrations (`apps`, `IntegrationsApps`
// in connectors/apps/model/), the messaging channels (`channels`,
// `IntegrationsChannels` in connectors/channels/model/) and the
// registrations and connect sheets (`registration`,
// `IntegrationsRegistration` in connectors/registration/model/). The model
// keeps every operation and property of its own, forwarding to the parts,
// and re-announces the parts' signals, so views and callers see one object;
// a part reaches what another part or the page holds through the model (its
// `Host`), never the other part itself. The model itself holds the cloud
// client, the agents, the page's loading flag and messages, and the page
// load.
class IntegrationsViewModel : public QObject,
                              private IntegrationsBrowser::Host,
                              private IntegrationsMCP::Host,
                              private IntegrationsApps::Host,
                              private IntegrationsChannels::Host,
                              private IntegrationsRegistration::Host
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The navigation shell makes the connectors' model")

public:
    using AgentItem = DaemonChatViewModelTypes::AgentItem;

    // Polls of the authorization waits: one every 3 seconds, 40 at most.
    static constexpr std::chrono::milliseconds oauthPollInterval =
            IntegrationsChannels::oauthPollInterval;
    // Together with the interval this bounds a wait: 40 polls at 3 seconds come to about two
    // minutes, plus the time the requests themselves take. The value is an alias of the channels
    // part's constant, so it is changed there and the two can't drift apart.
    static constexpr int oauthPollAttempts = IntegrationsChannels::oauthPollAttempts;
    // UTF-16 characters rather than a QString keep this a compile-time constant, with no string
    // object to build at program start. A caller makes the QString from it where the text is shown
    // or compared.
    static constexpr const char16_t *cloudNotConfiguredText =
            IntegrationsChannels::cloudNotConfiguredText;

    // The defaults every caller uses: a second engine client as broker, the
    // browser opener, the continuous-clock sleeper, 200 attempts, 3 seconds.
    explicit IntegrationsViewModel(QObject *parent = nullptr);
    // `pollAttempts` below 2 becomes 1. The model's own engine client is
    // always a new one for the engine's port, apart from the broker.
    IntegrationsViewModel(std::shared_ptr<IntegrationBrokerClient> broker,
                          std::shared_ptr<IntegrationURLOpening> opener,
                          std::shared_ptr<IntegrationSleeping> sleeper, int pollAttempts,
                          std::chrono::milliseconds pollInterval, QObject *parent = nullptr);
    // After this destructor's body come the members, then the `Host` bases, and last QObject,
    // whose destructor deletes the remaining children. A part still alive by then outlives the
    // model's clients and its own `Host`, so code in a part's destructor must not count on calling
    // back into the model.
    ~IntegrationsViewModel() override;

    // ---- Observable state.
    // The channels' lists are their part's (`channels()`).
    const QList<SlackWorkspace> &workspaces() const { return m_channels->workspaces(); }
    // The setters for lists, maps and texts take their value by copy and move it on, so a caller
    // that is done with its list can pass it with `std::move` and no deep copy is made. The model
    // stores nothing here: the change signal comes about through the part, not through this line.
    void setWorkspaces(QList<SlackWorkspace> value) { m_channels->setWorkspaces(std::move(value)); }
    // Channels are keyed by the workspace's ID in an unordered QHash, so iteration order means
    // nothing and a list for display has to be sorted or walked by `workspaces`. The reference
    // leads into the part's own storage: take a copy before a `co_await` if the contents must stay
    // the same across it.
    const QHash<QUuid, QList<SlackChannelInfo>> &channelsByWorkspace() const
    {
        return m_channels->channelsByWorkspace();
    }
    // Replaces the whole map. To change one workspace's channels through this pair, copy the map
    // from `channelsByWorkspace`, set the one key and pass the result back; passing a map with
    // just that key would drop the other workspaces.
    void setChannelsByWorkspace(QHash<QUuid, QList<SlackChannelInfo>> value)
    {
        m_channels->setChannelsByWorkspace(std::move(value));
    }
    const QList<ChannelMapping> &channelMappings() const { return m_channels->channelMappings(); }
    // An `override` in this class is a door for the parts: it implements a function of their
    // `Host` interfaces, so a part can use it without knowing which sibling answers. If several
    // `Host` bases declare the same signature, this one function serves them all. The bases are
    // private, so outside code can't turn the model into a `Host`, though it may call the public
    // function directly.
    void setChannelMappings(QList<ChannelMapping> value) override
    {
        m_channels->setChannelMappings(std::move(value));
    }
    // The flag comes back as a reference to the part's own variable. `const bool &busy =
    // isConnecting()` would therefore follow later changes, while `const bool busy =
    // isConnecting()` keeps the value of this moment, which is what code comparing before and
    // after a wait needs.
    const bool &isConnecting() const { return m_channels->isConnecting(); }
    void setIsConnecting(bool value) { m_channels->setIsConnecting(value); }
    const QList<FeishuInstall> &feishuInstalls() const { return m_channels->feishuInstalls(); }
    void setFeishuInstalls(QList<FeishuInstall> value)
    {
        m_channels->setFeishuInstalls(std::move(value));
    }
    const QHash<QUuid, QList<FeishuChat>> &feishuChatsByInstall() const
    {
        return m_channels->feishuChatsByInstall();
    }
    void setFeishuChatsByInstall(QHash<QUuid, QList<FeishuChat>> value)
    {
        m_channels->setFeishuChatsByInstall(std::move(value));
    }
    // `std::nullopt` and an empty text are different values here. A test for a platform being
    // connected is `has_value()`, not a test for an empty string.
    const std::optional<QString> &connectingFeishuPlatform() const
    {
        return m_channels->connectingFeishuPlatform();
    }
    void setConnectingFeishuPlatform(std::optional<QString> value)
    {
        m_channels->setConnectingFeishuPlatform(std::move(value));
    }
    // These are a record type of their own, `FeishuAppInstall`, apart from the `FeishuInstall`
    // records in `feishuInstalls`. The two lists have separate setters, signals and removal
    // operations, so a change to one says nothing about the other.
    const QList<FeishuAppInstall> &feishuAppInstalls() const
    {
        return m_channels->feishuAppInstalls();
    }
    void setFeishuAppInstalls(QList<FeishuAppInstall> value)
    {
        m_channels->setFeishuAppInstalls(std::move(value));
    }
    const bool &isLoadingFeishuApp() const { return m_channels->isLoadingFeishuApp(); }
    void setIsLoadingFeishuApp(bool value) { m_channels->setIsLoadingFeishuApp(value); }
    const QList<WeComInstall> &weComInstalls() const { return m_channels->weComInstalls(); }
    void setWeComInstalls(QList<WeComInstall> value)
    {
        m_channels->setWeComInstalls(std::move(value));
    }
    const bool &isLoadingWeCom() const { return m_channels->isLoadingWeCom(); }
    void setIsLoadingWeCom(bool value) { m_channels->setIsLoadingWeCom(value); }
    const QList<WeChatInstall> &weChatInstalls() const override
    {
        return m_channels->weChatInstalls();
    }
    // Both the reading and the writing of this list are `Host` functions, so a part that doesn't
    // own the accounts can read them, build a new list and put it back. The write replaces the
    // list as a whole; whoever edits it should start from the current one, not from a copy taken
    // before a wait.
    void setWeChatInstalls(QList<WeChatInstall> value) override
    {
        m_channels->setWeChatInstalls(std::move(value));
    }
    const bool &isLoadingWeChat() const { return m_channels->isLoadingWeChat(); }
    void setIsLoadingWeChat(bool value) { m_channels->setIsLoadingWeChat(value); }
    const QList<TeamsInstall> &teamsInstalls() const { return m_channels->teamsInstalls(); }
    void setTeamsInstalls(QList<TeamsInstall> value)
    {
        m_channels->setTeamsInstalls(std::move(value));
    }
    const bool &isLoadingTeams() const { return m_channels->isLoadingTeams(); }
    void setIsLoadingTeams(bool value) { m_channels->setIsLoadingTeams(value); }
    const std::optional<LineLinkStatus> &lineLink() const { return m_channels->lineLink(); }
    // Marked `override`, so a sibling part can hand in a new link state, or clear it with
    // `std::nullopt`, and the channels part still stays the one holder of it. Views see such a
    // change through `lineLinkChanged` like one the channels part made itself.
    void setLineLink(std::optional<LineLinkStatus> value) override
    {
        m_channels->setLineLink(std::move(value));
    }
    const bool &lineUnavailable() const { return m_channels->lineUnavailable(); }
    void setLineUnavailable(bool value) override { m_channels->setLineUnavailable(value); }
    // Has a change signal but no property in this class, so a QML binding on the model can't read
    // it. C++ code connects to `lineCheckEndedChanged` and asks here.
    bool lineCheckEnded() const { return m_channels->lineCheckEnded(); }
    void setLineCheckEnded(bool value) { m_channels->setLineCheckEnded(value); }
    // The number returned is the `save` argument of `isLatestMappingSave` for the same mapping. A
    // save keeps it across its waits and asks afterwards whether it still is the latest before it
    // writes its outcome, so that the answer to an older save doesn't overwrite a newer choice.
    quint64 beginMappingSave(const QUuid &mappingID)
    {
        return m_channels->beginMappingSave(mappingID);
    }
    bool isLatestMappingSave(const QUuid &mappingID, quint64 save) const
    {
        return m_channels->isLatestMappingSave(mappingID, save);
    }
    // The registration forms and connect sheets are their part's
    // (`registration()`).
    const int &feishuAppRegistrationStep() const
    {
        return m_registration->feishuAppRegistrationStep();
    }
    // A plain `int` passed on as it is: this function checks no range. A caller that sets the step
    // by hand has to pass one that the registration sheet knows.
    void setFeishuAppRegistrationStep(int value)
    {
        m_registration->setFeishuAppRegistrationStep(value);
    }
    const bool &isRegisteringFeishuApp() const { return m_registration->isRegisteringFeishuApp(); }
    void setIsRegisteringFeishuApp(bool value) { m_registration->setIsRegisteringFeishuApp(value); }
    const std::optional<QString> &feishuAppRegistrationChannel() const
    {
        return m_registration->feishuAppRegistrationChannel();
    }
    void setFeishuAppRegistrationChannel(std::optional<QString> value)
    {
        m_registration->setFeishuAppRegistrationChannel(std::move(value));
    }
    const QString &feishuAppId() const { return m_registration->feishuAppId(); }
    void setFeishuAppId(QString value) { m_registration->setFeishuAppId(std::move(value)); }
    const QString &feishuAppSecret() const { return m_registration->feishuAppSecret(); }
    void setFeishuAppSecret(QString value) { m_registration->setFeishuAppSecret(std::move(value)); }
    const QString &feishuAppDisplayName() const { return m_registration->feishuAppDisplayName(); }
    void setFeishuAppDisplayName(QString value)
    {
        m_registration->setFeishuAppDisplayName(std::move(value));
    }
    const QString &feishuAppAgentName() const { return m_registration->feishuAppAgentName(); }
    void setFeishuAppAgentName(QString value)
    {
        m_registration->setFeishuAppAgentName(std::move(value));
    }
    // Errors of the form are kept apart by place: one for the ID field, one for the secret field
    // and one for the form as a whole. `std::nullopt` stands for no error, so clearing before a
    // new try means resetting the three of them, not setting empty texts.
    const std::optional<QString> &feishuAppIdError() const
    {
        return m_registration->feishuAppIdError();
    }
    void setFeishuAppIdError(std::optional<QString> value)
    {
        m_registration->setFeishuAppIdError(std::move(value));
    }
    const std::optional<QString> &feishuAppSecretError() const
    {
        return m_registration->feishuAppSecretError();
    }
    void setFeishuAppSecretError(std::optional<QString> value)
    {
        m_registration->setFeishuAppSecretError(std::move(value));
    }
    const std::optional<QString> &feishuAppFormError() const
    {
        return m_registration->feishuAppFormError();
    }
    void setFeishuAppFormError(std::optional<QString> value)
    {
        m_registration->setFeishuAppFormError(std::move(value));
    }
    // The whole record is held, not an ID to look up later. It is therefore a copy of its own, and
    // a later refresh of `feishuAppInstalls` doesn't alter it by itself.
    const std::optional<FeishuAppInstall> &feishuAppViewingInstall() const
    {
        return m_registration->feishuAppViewingInstall();
    }
    void setFeishuAppViewingInstall(std::optional<FeishuAppInstall> value)
    {
        m_registration->setFeishuAppViewingInstall(std::move(value));
    }
    const bool &isRegisteringWeCom() const { return m_registration->isRegisteringWeCom(); }
    void setIsRegisteringWeCom(bool value) { m_registration->setIsRegisteringWeCom(value); }
    const bool &isShowingWeComRegistration() const
    {
        return m_registration->isShowingWeComRegistration();
    }
    void setIsShowingWeComRegistration(bool value)
    {
        m_registration->setIsShowingWeComRegistration(value);
    }
    const QString &weComBotId() const { return m_registration->weComBotId(); }
    void setWeComBotId(QString value) { m_registration->setWeComBotId(std::move(value)); }
    const QString &weComBotSecret() const { return m_registration->weComBotSecret(); }
    void setWeComBotSecret(QString value) { m_registration->setWeComBotSecret(std::move(value)); }
    const QString &weComDisplayName() const { return m_registration->weComDisplayName(); }
    void setWeComDisplayName(QString value)
    {
        m_registration->setWeComDisplayName(std::move(value));
    }
    const QString &weComAgentName() const { return m_registration->weComAgentName(); }
    void setWeComAgentName(QString value) { m_registration->setWeComAgentName(std::move(value)); }
    const std::optional<QString> &weComBotIdError() const
    {
        return m_registration->weComBotIdError();
    }
    void setWeComBotIdError(std::optional<QString> value)
    {
        m_registration->setWeComBotIdError(std::move(value));
    }
    const std::optional<QString> &weComBotSecretError() const
    {
        return m_registration->weComBotSecretError();
    }
    void setWeComBotSecretError(std::optional<QString> value)
    {
        m_registration->setWeComBotSecretError(std::move(value));
    }
    // The WeCom form has a separate error for the agent's name, which the Feishu app form and the
    // Teams form lack in this interface. Code that clears or shows the errors of the three forms
    // alike has to treat this one in addition.
    const std::optional<QString> &weComAgentNameError() const
    {
        return m_registration->weComAgentNameError();
    }
    void setWeComAgentNameError(std::optional<QString> value)
    {
        m_registration->setWeComAgentNameError(std::move(value));
    }
    const std::optional<QString> &weComFormError() const
    {
        return m_registration->weComFormError();
    }
    void setWeComFormError(std::optional<QString> value)
    {
        m_registration->setWeComFormError(std::move(value));
    }
    const bool &isShowingWeChatConnect() const { return m_registration->isShowingWeChatConnect(); }
    void setIsShowingWeChatConnect(bool value) { m_registration->setIsShowingWeChatConnect(value); }
    const std::optional<WeChatQRStartResponse> &weChatQR() const
    {
        return m_registration->weChatQR();
    }
    void setWeChatQR(std::optional<WeChatQRStartResponse> value)
    {
        m_registration->setWeChatQR(std::move(value));
    }
    const bool &isConnectingWeChat() const { return m_registration->isConnectingWeChat(); }
    void setIsConnectingWeChat(bool value) { m_registration->setIsConnectingWeChat(value); }
    // Progress of the WeChat connection is spread over separate flags (scanned, connected,
    // expired) and an error text, not held in one state value. Nothing in these setters keeps them
    // consistent with one another, so code that begins a new QR round has to reset each of them.
    const bool &weChatScanned() const { return m_registration->weChatScanned(); }
    void setWeChatScanned(bool value) { m_registration->setWeChatScanned(value); }
    const bool &weChatConnected() const { return m_registration->weChatConnected(); }
    void setWeChatConnected(bool value) { m_registration->setWeChatConnected(value); }
    const bool &weChatConnectExpired() const { return m_registration->weChatConnectExpired(); }
    void setWeChatConnectExpired(bool value) { m_registration->setWeChatConnectExpired(value); }
    const std::optional<QString> &weChatConnectError() const
    {
        return m_registration->weChatConnectError();
    }
    void setWeChatConnectError(std::optional<QString> value)
    {
        m_registration->setWeChatConnectError(std::move(value));
    }
    const QString &weChatAgentName() const { return m_registration->weChatAgentName(); }
    void setWeChatAgentName(QString value) { m_registration->setWeChatAgentName(std::move(value)); }
    // Separate from `weChatAgentName`, which is the sheet's editable choice. Keeping the two apart
    // means that editing the choice doesn't by itself change the name shown for the finished
    // connection.
    const QString &weChatConnectedAgentName() const
    {
        return m_registration->weChatConnectedAgentName();
    }
    void setWeChatConnectedAgentName(QString value)
    {
        m_registration->setWeChatConnectedAgentName(std::move(value));
    }
    const bool &isShowingTeamsConnect() const { return m_registration->isShowingTeamsConnect(); }
    void setIsShowingTeamsConnect(bool value) { m_registration->setIsShowingTeamsConnect(value); }
    const std::optional<TeamsBindingCode> &teamsBindingCode() const
    {
        return m_registration->teamsBindingCode();
    }
    void setTeamsBindingCode(std::optional<TeamsBindingCode> value)
    {
        m_registration->setTeamsBindingCode(std::move(value));
    }
    const bool &isGeneratingTeamsCode() const { return m_registration->isGeneratingTeamsCode(); }
    void setIsGeneratingTeamsCode(bool value) { m_registration->setIsGeneratingTeamsCode(value); }
    const std::optional<QString> &teamsConnectError() const
    {
        return m_registration->teamsConnectError();
    }
    void setTeamsConnectError(std::optional<QString> value)
    {
        m_registration->setTeamsConnectError(std::move(value));
    }
    const QString &teamsBindAgentName() const { return m_registration->teamsBindAgentName(); }
    void setTeamsBindAgentName(QString value)
    {
        m_registration->setTeamsBindAgentName(std::move(value));
    }
    const bool &isShowingTeamsRegistration() const
    {
        return m_registration->isShowingTeamsRegistration();
    }
    void setIsShowingTeamsRegistration(bool value)
    {
        m_registration->setIsShowingTeamsRegistration(value);
    }
    const bool &isRegisteringTeams() const { return m_registration->isRegisteringTeams(); }
    void setIsRegisteringTeams(bool value) { m_registration->setIsRegisteringTeams(value); }
    const QString &teamsAppId() const { return m_registration->teamsAppId(); }
    void setTeamsAppId(QString value) { m_registration->setTeamsAppId(std::move(value)); }
    const QString &teamsAppPassword() const { return m_registration->teamsAppPassword(); }
    void setTeamsAppPassword(QString value)
    {
        m_registration->setTeamsAppPassword(std::move(value));
    }
    const QString &teamsDisplayName() const { return m_registration->teamsDisplayName(); }
    void setTeamsDisplayName(QString value)
    {
        m_registration->setTeamsDisplayName(std::move(value));
    }
    const std::optional<QString> &teamsAppIdError() const
    {
        return m_registration->teamsAppIdError();
    }
    void setTeamsAppIdError(std::optional<QString> value)
    {
        m_registration->setTeamsAppIdError(std::move(value));
    }
    const std::optional<QString> &teamsAppPasswordError() const
    {
        return m_registration->teamsAppPasswordError();
    }
    void setTeamsAppPasswordError(std::optional<QString> value)
    {
        m_registration->setTeamsAppPasswordError(std::move(value));
    }
    const std::optional<QString> &teamsFormError() const
    {
        return m_registration->teamsFormError();
    }
    void setTeamsFormError(std::optional<QString> value)
    {
        m_registration->setTeamsFormError(std::move(value));
    }
    // An optional, so the absence of a pairing is told apart from a pairing with empty fields.
    // Code that reads a field has to test it first, and has to test it again after a wait, since
    // the value may have been cleared meanwhile.
    const std::optional<LinePairResponse> &linePairing() const
    {
        return m_registration->linePairing();
    }
    void setLinePairing(std::optional<LinePairResponse> value)
    {
        m_registration->setLinePairing(std::move(value));
    }
    const bool &isShowingLineConnect() const { return m_registration->isShowingLineConnect(); }
    void setIsShowingLineConnect(bool value) { m_registration->setIsShowingLineConnect(value); }
    const bool &isPairingLine() const { return m_registration->isPairingLine(); }
    void setIsPairingLine(bool value) { m_registration->setIsPairingLine(value); }
    const std::optional<QString> &lineConnectError() const
    {
        return m_registration->lineConnectError();
    }
    void setLineConnectError(std::optional<QString> value)
    {
        m_registration->setLineConnectError(std::move(value));
    }
    const QString &lineAgentName() const { return m_registration->lineAgentName(); }
    void setLineAgentName(QString value) { m_registration->setLineAgentName(std::move(value)); }
    // One of the few values the model holds itself. More than one sheet picks an agent by name, so
    // the list belongs to no single part; `loadAgents` fills it.
    const QList<AgentItem> &availableAgents() const { return m_availableAgents; }
    // To announce only real changes the new list has to be compared with the old one. A field
    // added to `AgentItem` must therefore take part in its equality, or a change in that field
    // alone would not reach the views.
    void setAvailableAgents(QList<AgentItem> value);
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
    // Replaces the states of all providers at once. For a single provider use
    // `setIntegrationFlowState`, which leaves it to the part to touch that one key and avoids
    // writing back a map that was copied before another provider's state changed.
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
    // Three answers, not two: `true`, `false` and not known. Beware of `if
    // (supportsConnectParams())`, which asks whether there is an answer: with an optional holding
    // `false` it is still true. Compare with `== true` or `== false`, or dereference after the
    // test.
    const std::optional<bool> &supportsConnectParams() const
    {
        return m_apps->supportsConnectParams();
    }
    void setSupportsConnectParams(std::optional<bool> value)
    {
        m_apps->setSupportsConnectParams(value);
    }
    // A set, so several providers can be on their way out at the same time, unlike
    // `connectingIntegrationProvider`, which has room for one. Adding a provider that is already
    // in the set changes nothing.
    const QSet<QString> &disconnectingProviders() const { return m_apps->disconnectingProviders(); }
    void setDisconnectingProviders(QSet<QString> value)
    {
        m_apps->setDisconnectingProviders(std::move(value));
    }
    // The MCP servers' state is its part's (`mcp()`).
    const QList<MCPServerItem> &mcpServers() const override { return m_mcp->mcpServers(); }
    void setMcpServers(QList<MCPServerItem> value) override
    {
        m_mcp->setMcpServers(std::move(value));
    }
    // Keyed by server name, with the status as the engine's word in plain text. It is a map apart
    // from `mcpServers`, so a server may have a row and no status yet; look it up with `value()`
    // and expect an empty text, not a failure, for a name that isn't there.
    const QMap<QString, QString> &mcpStatus() const override { return m_mcp->mcpStatus(); }
    // The plain setter, which announces even an equal map. The parts have `setMcpStatusIfChanged`
    // beside it for repeated refreshes, where an unchanged status should not make the views work.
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
    // Names still being enabled. Those whose wait ran out have the separate set
    // `enablingTimedOutServers`, so a view can tell waiting from given up; code that starts over
    // for a name should look at both sets, since nothing in these setters moves a name between
    // them.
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
    // `std::nullopt` means that no profile state is at hand, for instance before a first
    // `loadChromeProfile`. That is not the same as a state that reports no profile, so callers
    // test before they read.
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
    // An `override`, so a part can write the page's flag too: the end of a load can fall in work
    // that a part does. It is one flag for the whole page, not a count, so whoever lowers it must
    // be sure that no later load still needs it; two nested uses would not balance out.
    void setIsLoading(bool value) override;
    const std::optional<QString> &error() const { return m_error; }
    // For a text with no exception behind it, and for clearing with `std::nullopt`. Where an
    // exception is at hand use `setFailure`, since otherwise `errorPresentation` has no class of
    // failure to go by for the new text.
    void setError(std::optional<QString> value) override;
    // `text` into `error`, with `failure` kept behind it.
    void setFailure(const QString &text, const std::exception_ptr &failure) override;
    // How a toast presents `text`: by the class of the failure behind it
    // while `error` still is that failure's text.
    design::PresentedError errorPresentation(const QString &text) const
    {
        // The match goes by text. Say `setFailure` stored "A" and `error` later became "B": asking
        // for "B" must not give it the looks of the failure behind "A". A caller should therefore
        // pass the text exactly as `error` holds it, without trimming or adding to it.
        return m_failure.present(text);
    }
    const std::optional<QString> &saveMessage() const { return m_saveMessage; }
    // Separate from `error`, so reporting an outcome here doesn't replace a failure text that is
    // still shown, nor the reverse. The text stays until it is replaced or reset to
    // `std::nullopt`, which matters for repeats: as an unchanged text isn't announced, saying the
    // same thing twice needs a reset in between.
    void setSaveMessage(std::optional<QString> value) override;
    // Names whose saved configuration is still being taken up; `applyFailedServers` is the set for
    // those where that failed. They are the saving counterpart to `enablingServers` and
    // `enablingTimedOutServers`, and one server may well appear in both pairs.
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
    // ---- Plain storage.
    const std::shared_ptr<MorvaneClient> &morvaneClient() const override { return m_morvaneClient; }
    // The cloud client may be exchanged or absent while the model lives, and therefore
    // `morvaneClient` hands out the `shared_ptr` itself: callers test it for null. It hands it out
    // by reference, so work that awaits a cloud answer should copy the pointer first, which keeps
    // its client alive if another one is set meanwhile.
    void setMorvaneClient(std::shared_ptr<MorvaneClient> client);
    // Unlike the cloud client, this client and the broker, opener and sleeper below are given out
    // as references with no test for null, so their pointers have to be set as long as the model
    // is in use. The functions are `const` and still return a mutable client: the constness covers
    // the pointer, not what it points to.
    DaemonClient &daemonClient() const { return *m_daemonClient; }
    IntegrationBrokerClient &integrationClient() const { return *m_integrationClient; }
    IntegrationURLOpening &integrationURLOpener() const { return *m_integrationURLOpener; }
    // Waits taken through this object can be replaced together with it, so a sleeper that returns
    // at once lets the polls run without real time passing. A new wait in a part should go through
    // it as well, not through a timer of its own.
    IntegrationSleeping &integrationSleeper() const { return *m_integrationSleeper; }
    // Attempts of the app integrations' connect wait, not to be confused with `oauthPollAttempts`
    // of the channels. With the defaults 200 attempts at 3 seconds make 600 seconds, about ten
    // minutes. Values given to the constructor are raised where needed: 0 or -5 become 1, while 2
    // stays 2, so at least one poll is made.
    int integrationPollAttempts() const { return m_integrationPollAttempts; }
    std::chrono::milliseconds integrationPollInterval() const { return m_integrationPollInterval; }
    // An empty optional means that no such wait has a handle stored. This handle and the one for
    // the Feishu wait can be read here but not set: the two authorization waits are begun by
    // `startSlackOAuth` and `startFeishuOAuth`, whereas the polls below also have setters.
    const std::optional<IntegrationTaskHandle> &slackPollingTask() const
    {
        return m_channels->slackPollingTask();
    }
    const std::optional<IntegrationTaskHandle> &feishuPollingTask() const
    {
        return m_channels->feishuPollingTask();
    }
    const std::optional<IntegrationTaskHandle> &weComPollingTask() const
    {
        return m_channels->weComPollingTask();
    }
    void setWeComPollingTask(std::optional<IntegrationTaskHandle> task)
    {
        m_channels->setWeComPollingTask(std::move(task));
    }
    const std::optional<IntegrationTaskHandle> &weChatPollingTask() const
    {
        return m_channels->weChatPollingTask();
    }
    void setWeChatPollingTask(std::optional<IntegrationTaskHandle> task)
    {
        m_channels->setWeChatPollingTask(std::move(task));
    }
    const std::optional<IntegrationTaskHandle> &lineLinkPollTask() const
    {
        return m_registration->lineLinkPollTask();
    }
    const std::optional<IntegrationTaskHandle> &teamsBindPollTask() const
    {
        return m_registration->teamsBindPollTask();
    }
    const std::optional<IntegrationTaskHandle> &weChatConnectPollTask() const
    {
        return m_registration->weChatConnectPollTask();
    }
    void setLineLinkPollTask(std::optional<IntegrationTaskHandle> task)
    {
        m_registration->setLineLinkPollTask(std::move(task));
    }
    void setTeamsBindPollTask(std::optional<IntegrationTaskHandle> task)
    {
        m_registration->setTeamsBindPollTask(std::move(task));
    }
    void setWeChatConnectPollTask(std::optional<IntegrationTaskHandle> task)
    {
        m_registration->setWeChatConnectPollTask(std::move(task));
    }
    const std::optional<qint64> &linePairDeadline() const
    {
        return m_registration->linePairDeadline();
    }
    void setLinePairDeadline(std::optional<qint64> deadline)
    {
        m_registration->setLinePairDeadline(std::move(deadline));
    }
    // Readable but without a setter, in contrast to the LINE deadline above. It belongs with the
    // count and the set of IDs recorded at the mint of the code, and changing one without the
    // others would leave the binding poll with values from different codes.
    const std::optional<qint64> &teamsBindDeadline() const
    {
        return m_registration->teamsBindDeadline();
    }
    // A count alone can't show every change: with 3 conversations, one leaving and one joining
    // gives 3 - 1 + 1 = 3 again. The set in `teamsMappingIDsAtMint` does tell these apart, so
    // prefer it to decide whether something new was bound.
    int teamsConversationCountAtMint() const
    {
        return m_registration->teamsConversationCountAtMint();
    }
    // The base against which a later save is compared: it has the type that
    // `changedMCPServerNames` takes for its previous entries. A QMap keeps its keys sorted, so
    // walking it gives the same order whatever order the rows had.
    const QMap<QString, MCPServerEntry> &lastSavedEntries() const
    {
        return m_mcp->lastSavedEntries();
    }
    // This and the neighbouring values have neither a property nor a change signal here. They
    // serve C++ code that asks at a given moment; a view bound to one of them would not be told
    // when it changes.
    int applyPollTicks() const { return m_mcp->applyPollTicks(); }
    bool mcpSavePending() const { return m_mcp->mcpSavePending(); }
    bool connectParamIsReconnect() const { return m_apps->connectParamIsReconnect(); }
    const std::optional<XConnectPOSTSettlement> &xConnectPOSTSettlement() const
    {
        return m_apps->xConnectPOSTSettlement();
    }
    // Names one attempt to connect, not a connection or a provider. Kept by the attempt across its
    // waits and passed to `isCurrentIntegrationConnect`, it tells a second try for the same
    // provider from the first, which the provider's name could not.
    const QUuid &integrationConnectID() const { return m_apps->integrationConnectID(); }
    // Compare it for equality with a number read earlier: a difference means that the list moved
    // on during the wait. The size of the difference should not be given a meaning.
    quint64 integrationListGeneration() const { return m_apps->integrationListGeneration(); }
    // How many loads have begun since the model was made.
    quint64 loadsStarted() const { return m_loadsStarted; }

    // ---- Derived values.

    QList<ChannelMapping> enabledTeamsMappings() const override
    {
        // Returned by value, so the caller's list doesn't change under it. The property of the
        // same name is read-only and shares `channelMappingsChanged` with `channelMappings`: as
        // the result is derived from the mappings, their signal is what makes a binding ask again.
        return m_channels->enabledTeamsMappings();
    }
    // Neither a property nor invokable, so a view can't bind to it through the model. C++ code
    // that mirrors it into a button has to ask again when one of the form's fields or the
    // registering flag changes.
    bool canRegisterFeishuApp() const { return m_registration->canRegisterFeishuApp(); }
    // A "playwright" server that is not disabled / whose status is
    // "connected" or "enabled".
    bool isPlaywrightConfigured() const override { return m_mcp->isPlaywrightConfigured(); }
    // Active and configured are separate questions. A "playwright" row that isn't disabled but
    // whose status is some other word than the two listed gives `isPlaywrightConfigured()` true
    // and this false: the server is set up but can't be used at the moment.
    bool isPlaywrightActive() const override { return m_mcp->isPlaywrightActive(); }
    // The browser counts as connected exactly when the Playwright server is active. This doesn't
    // look at `isChromeRunning` or `isBrowserVisible`, so a running Chrome alone doesn't make it
    // true.
    bool isBrowserConnected() const { return isPlaywrightActive(); }

    // ---- Operations.

    // The default entry, then the engine's agents in its order; the default
    // entry alone when the engine fails. Never reports.
    QCoro::Task<> loadAgents() override;

    // The page load, each step awaited in turn: the engine's MCP
    // configuration and status, the agents, the browser state, then (with a
    // cloud client) the channels part's lists (`loadChannelLists`: the
    // Slack installs, the mappings, the Feishu/Lark installs and the WeCom,
    // Feishu/Lark app and Teams refreshes). The loading flag drops at the
    // end, unless a later load reached the channel lists meanwhile: that
    // one drops it.
    QCoro::Task<> load() override;

    // Through the model's opener: Chrome or Chromium when installed, else
    // the default handler; only absolute http(s) addresses.
    void openInPreferredBrowser(const QUrl &url) override;

    // Where the person is: the navigation shell says whether the Connectors
    // page is on screen. An authorization answered once they left opens no
    // browser; noticeWhileAway says so.
    void setPageShown(bool shown);
    bool isPageShown() const { return m_pageShown; }
    // A number to keep before a wait and to give to `leftPageSince` afterwards. It is a `Host`
    // function because the waits run in the parts, while only the model is told about the page.
    quint64 pageVisit() const override { return m_pageVisit; }
    bool leftPageSince(quint64 visit) const override
    {
        // Both halves are needed. If visit 3 was kept, the counter is now 4 and the page is
        // hidden, the person has left: true. If the counter is 4 but the page is shown, they came
        // back: false. If the page is hidden and the number is unchanged, the work began while it
        // was hidden already: false. That covers the starting state too, hidden with 0 against 0,
        // so a model that is told nothing about its page doesn't count as left.
        return !m_pageShown && visit != m_pageVisit;
    }
    // A part can't emit the model's signal itself, so it asks for it here. With a direct
    // connection the receivers run inside this call, before it returns to the part, so the part
    // should have its own state in order first.
    void sayWhileAway(const QString &notice) override { Q_EMIT noticeWhileAway(notice); }

    // Closing the sheets, forwarded to the registrations part.
    Q_INVOKABLE void dismissLineConnect() { m_registration->dismissLineConnect(); }
    Q_INVOKABLE void dismissTeamsConnect() { m_registration->dismissTeamsConnect(); }
    Q_INVOKABLE void dismissWeChatConnect() { m_registration->dismissWeChatConnect(); }
    Q_INVOKABLE void dismissWeComRegistration() { m_registration->dismissWeComRegistration(); }
    // The Feishu app sheet closes under two names: `dismissFeishuAppRegistration` further down
    // calls this one. Just this name is invokable, so it is the one QML has to use.
    Q_INVOKABLE void closeFeishuAppRegistration() { m_registration->closeFeishuAppRegistration(); }

    // ---- The channels: their failures, refreshes, authorizations, polls,
    // lists, mappings and removals, forwarded to the channels part
    // (`channels()`), which says what each does.
    void handleCloudAuthFailure() override { m_channels->handleCloudAuthFailure(); }
    // An ordinary function that returns the part's task, so no second coroutine is wrapped around
    // it. A QCoro task starts at once and runs up to its first suspension before the caller gets
    // it back; dropping it doesn't cancel the work. The two flags let one request serve a visible
    // refresh and a silent poll: a poll passes `false` twice, so it neither raises the loading
    // flag nor replaces the page's error.
    QCoro::Task<bool> refreshWeComBots(bool showLoading, bool reportErrors) override
    {
        return m_channels->refreshWeComBots(showLoading, reportErrors);
    }
    QCoro::Task<bool> refreshWeChatAccounts(bool showLoading, bool reportErrors) override
    {
        return m_channels->refreshWeChatAccounts(showLoading, reportErrors);
    }
    QCoro::Task<bool> refreshTeamsBots(bool showLoading, bool reportErrors) override
    {
        return m_channels->refreshTeamsBots(showLoading, reportErrors);
    }
    QCoro::Task<bool> refreshFeishuBots(bool showLoading, bool reportErrors) override
    {
        return m_channels->refreshFeishuBots(showLoading, reportErrors);
    }
    // Takes no `showLoading`, because LINE has no loading flag in this interface, unlike WeCom,
    // WeChat, Teams and the Feishu apps. `lineCheckEnded` and `lineUnavailable` are what tells how
    // far the check has come.
    QCoro::Task<bool> refreshLineLink(bool reportErrors)
    {
        return m_channels->refreshLineLink(reportErrors);
    }
    QCoro::Task<bool> refreshChannelMappings() { return m_channels->refreshChannelMappings(); }

    // Awaited operations take their texts, IDs and addresses by value. A coroutine that kept a
    // reference would read a dead object if the caller's temporary was gone when it resumed, so a
    // new operation of this kind should follow suit even where a `const` reference looks cheaper.
    QCoro::Task<> startSlackOAuth(std::optional<QString> team = std::nullopt)
    {
        return m_channels->startSlackOAuth(std::move(team));
    }
    QCoro::Task<> startFeishuOAuth(std::optional<QString> platform = std::nullopt)
    {
        return m_channels->startFeishuOAuth(std::move(platform));
    }
    QCoro::Task<> handleSlackOAuthCallback(QUrl url)
    {
        return m_channels->handleSlackOAuthCallback(std::move(url));
    }
    // The address may be left out here, which the Slack counterpart doesn't allow. The default is
    // an empty, invalid QUrl without a query, so whatever reads values from it must be ready to
    // find none.
    QCoro::Task<> handleFeishuOAuthCallback(QUrl url = {})
    {
        return m_channels->handleFeishuOAuthCallback(std::move(url));
    }
    QCoro::Task<bool> refreshSlack() { return m_channels->refreshSlack(); }
    // How many times a refusal of the cloud credential ended the session.
    quint64 cloudAuthFailures() const { return m_channels->cloudAuthFailures(); }
    QCoro::Task<> loadSlackChannels(QUuid workspaceID, bool refresh)
    {
        return m_channels->loadSlackChannels(workspaceID, refresh);
    }
    QCoro::Task<> loadFeishuChats(QUuid installID)
    {
        return m_channels->loadFeishuChats(installID);
    }
    QCoro::Task<> saveSlackChannelMapping(QUuid workspaceID, QString channelID, QString channelName,
                                          QString agentName)
    {
        return m_channels->saveSlackChannelMapping(workspaceID, std::move(channelID),
                                                   std::move(channelName), std::move(agentName));
    }
    // Has a reply mode on top of what a Slack mapping carries. The four texts in a row share one
    // type, so the compiler won't notice a swap: the order is chat ID, chat name, agent name,
    // reply mode.
    QCoro::Task<> saveFeishuChatMapping(QUuid installID, QString chatID, QString chatName,
                                        QString agentName, QString replyMode)
    {
        return m_channels->saveFeishuChatMapping(installID, std::move(chatID), std::move(chatName),
                                                 std::move(agentName), std::move(replyMode));
    }
    // `std::nullopt` means no agent name for this channel, which callers must keep apart from a
    // name. The lookup takes the channel's own ID, a text, and not the QUuid of a workspace or of
    // a mapping.
    std::optional<QString> agentNameForSlackChannel(const QString &channelID) const
    {
        return m_channels->agentNameForSlackChannel(channelID);
    }
    std::optional<QString> agentNameForFeishuChat(const QString &chatID) const
    {
        return m_channels->agentNameForFeishuChat(chatID);
    }
    // A plain text, where `agentNameForFeishuChat` returns an optional. The caller gets some mode
    // for a chat without a mapping too, so the result can't be used to find out whether a mapping
    // exists.
    QString replyModeForFeishuChat(const QString &chatID) const
    {
        return m_channels->replyModeForFeishuChat(chatID);
    }
    // Takes the ID of a `FeishuAppInstall`, while `disconnectFeishuInstall` takes that of a
    // `FeishuInstall`. Both are QUuid values, as are the IDs for the WeCom, WeChat and Teams
    // removals, so a mix-up compiles; take the ID from the list that matches the operation.
    QCoro::Task<> deleteFeishuAppInstall(QUuid id)
    {
        return m_channels->deleteFeishuAppInstall(id);
    }
    QCoro::Task<> disconnectSlackWorkspace(QUuid id)
    {
        return m_channels->disconnectSlackWorkspace(id);
    }
    QCoro::Task<> disconnectFeishuInstall(QUuid id)
    {
        return m_channels->disconnectFeishuInstall(id);
    }
    QCoro::Task<> deleteWeComBot(QUuid id) { return m_channels->deleteWeComBot(id); }
    QCoro::Task<> disconnectWeChatAccount(QUuid id)
    {
        return m_channels->disconnectWeChatAccount(id);
    }
    QCoro::Task<> deleteTeamsBot(QUuid id) { return m_channels->deleteTeamsBot(id); }
    QCoro::Task<> disconnectTeamsConversation(QUuid id)
    {
        return m_channels->disconnectTeamsConversation(id);
    }
    QCoro::Task<> disconnectLine() { return m_channels->disconnectLine(); }
    // The part that holds the channels.
    IntegrationsChannels *channels() const { return m_channels; }

    // The engine's automation browser: forwarded to the browser part.
    QCoro::Task<> refreshChromeStatus() override { return m_browser->refreshChromeStatus(); }
    QCoro::Task<> loadChromeProfile() override { return m_browser->loadChromeProfile(); }

    // ---- The automation browser: its profile settings, the local tools it
    // needs and its setup, forwarded to the browser part (`browser()`),
    // which says what each does.
    bool isBrowserKeepAlive() const { return m_browser->isBrowserKeepAlive(); }
    // Named like a setter, but an awaited operation: when the call comes back at its first
    // suspension, `isBrowserKeepAlive` may still give the old value. A view should follow
    // `chromeProfileState` and `isUpdatingChromeProfile` instead of assuming that the change has
    // happened.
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
    // Static, like the Node download host and the shell environment below: they depend on nothing
    // in a model object and can be used without one.
    static QString nvmVersionRoot() { return IntegrationsBrowser::nvmVersionRoot(); }
    QCoro::Task<std::optional<QString>> findExecutable(QString name)
    {
        return m_browser->findExecutable(std::move(name));
    }
    // `cancelled` is shared so that the flag outlives a caller that has gone, and `const` because
    // the run merely reads it; the caller keeps its own `shared_ptr<bool>` to the same flag and
    // sets it. A plain `bool` is no means of talking between threads, so set it on the GUI thread.
    // The default, a null pointer, stands for a run that can't be cancelled this way.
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
    // Interval times attempts bounds the wait for the browser, apart from the time spent in the
    // checks. To change how long it may last, look at the two together: halving the interval alone
    // also halves the total.
    static constexpr int browserWaitAttempts = IntegrationsBrowser::browserWaitAttempts;
    const QStringList &homebrewPrograms() const { return m_browser->homebrewPrograms(); }
    void setHomebrewPrograms(QStringList programs)
    {
        m_browser->setHomebrewPrograms(std::move(programs));
    }
    static QString nodeDownloadHost() { return IntegrationsBrowser::nodeDownloadHost(); }
    Q_INVOKABLE void checkBrowserConnection() { m_browser->checkBrowserConnection(); }
    // Returns nothing and can be called from QML, so its outcome isn't in the call: follow
    // `browserSetupState` and `browserSetupStepLabel` for progress. `browserSetupTask` gives the
    // handle of the run and `cancelBrowserSetup` ends it.
    Q_INVOKABLE void setupBrowserAutomation() { m_browser->setupBrowserAutomation(); }
    Q_INVOKABLE void cancelBrowserSetup() { m_browser->cancelBrowserSetup(); }
    const std::optional<IntegrationTaskHandle> &browserSetupTask() const
    {
        return m_browser->browserSetupTask();
    }
    // Takes the handle of the run on whose behalf it waits. That lets the wait be tied to one
    // setup, so that a cancelled run and a newer one can be told apart after each pause.
    QCoro::Task<> waitForPlaywrightConnection(IntegrationTaskHandle task)
    {
        return m_browser->waitForPlaywrightConnection(std::move(task));
    }
    // Works on a copy: a QProcessEnvironment is a value, so what is changed in it takes effect for
    // a process started with the result and leaves the application's own environment alone.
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
    // Not the mirror image of `stopChannelPolling`: this goes to the channels part alone, while
    // stopping also ends waits that the registrations part holds, such as the QR wait and the LINE
    // and Teams polls. Coming back to the page through this call doesn't by itself resume a
    // connect sheet's poll.
    void startChannelPolling() { m_channels->startChannelPolling(); }

    // ---- Registering bots and apps, the connect sheets' codes and the
    // presenting of the sheets, forwarded to the registrations part
    // (`registration()`), which says what each does.
    QCoro::Task<> registerWeComBot() { return m_registration->registerWeComBot(); }
    // The registering operations take no arguments because the form is state of the registrations
    // part. Fields such as `feishuAppId` and `feishuAppSecret` have to be set before the call, and
    // the result shows in the form's error texts and the registering flag.
    QCoro::Task<> registerFeishuApp() { return m_registration->registerFeishuApp(); }
    QCoro::Task<> registerTeamsBot() { return m_registration->registerTeamsBot(); }
    bool canRegisterWeCom() const { return m_registration->canRegisterWeCom(); }
    bool canRegisterTeams() const { return m_registration->canRegisterTeams(); }
    Q_INVOKABLE void resetFeishuAppForm() { m_registration->resetFeishuAppForm(); }
    Q_INVOKABLE void dismissTeamsRegistration() { m_registration->dismissTeamsRegistration(); }
    // Returns a body and no sign of failure, so a text that isn't an error body also yields an
    // `APIErrorBody`. Callers judge by its contents, and keep the raw text for the case where
    // these don't help, as `isWeComBotIdConflict` does by taking both.
    static APIErrorBody decodeAPIErrorBody(const QString &text)
    {
        return IntegrationsRegistration::decodeAPIErrorBody(text);
    }
    static QString fieldErrorMessage(const QString &field, const std::optional<QString> &code)
    {
        return IntegrationsRegistration::fieldErrorMessage(field, code);
    }
    static bool isWeComBotIdConflict(const APIErrorBody &body, const QString &text)
    {
        return IntegrationsRegistration::isWeComBotIdConflict(body, text);
    }
    static bool isFeishuAppIdConflict(const APIErrorBody &body)
    {
        return IntegrationsRegistration::isFeishuAppIdConflict(body);
    }
    static QString integrationConnectErrorMessage(int status)
    {
        // A second name for `integrationConnectStatusMessage`, which asks the app integrations
        // part, so one table of messages answers under both names. The function is declared
        // further down; that is fine, as member bodies are compiled once the class is complete.
        return integrationConnectStatusMessage(status);
    }

    QCoro::Task<> connectWeChat() { return m_registration->connectWeChat(); }
    QCoro::Task<> startWeChatQR() { return m_registration->startWeChatQR(); }
    void startWeChatConnectPoll() { m_registration->startWeChatConnectPoll(); }
    using QRPollOutcome = IntegrationsRegistration::QRPollOutcome;
    // The key names one QR session and is copied into the task, so a poll goes on asking about its
    // own session even if `weChatQR` is replaced while it waits. Its outcome should be checked
    // against the current session before it touches the sheet.
    QCoro::Task<QRPollOutcome> pollWeChatQRStatus(QString sessionKey)
    {
        return m_registration->pollWeChatQRStatus(std::move(sessionKey));
    }
    QCoro::Task<> startLinePairing() { return m_registration->startLinePairing(); }
    QCoro::Task<bool> pollLineLink() { return m_registration->pollLineLink(); }
    QCoro::Task<> generateTeamsBindingCode() { return m_registration->generateTeamsBindingCode(); }
    // Makes sense after `generateTeamsBindingCode`: the conversations recorded at the mint are the
    // state before the binding, and without them an existing conversation couldn't be told from a
    // newly bound one.
    QCoro::Task<bool> pollTeamsBinding() { return m_registration->pollTeamsBinding(); }
    // A monotonic clock doesn't jump when the system time is set, which makes it fit for
    // deadlines. Its zero point is no calendar date: subtract two readings, for example 65000 -
    // 5000 = 60000 ms for one minute, and don't mix them with `QDateTime` values.
    Q_INVOKABLE qint64 monotonicNowMs() const { return m_registration->monotonicNowMs(); }
    const QSet<QUuid> &teamsMappingIDsAtMint() const
    {
        return m_registration->teamsMappingIDsAtMint();
    }
    Q_INVOKABLE void presentWeComRegistration() { m_registration->presentWeComRegistration(); }
    Q_INVOKABLE void presentTeamsRegistration() { m_registration->presentTeamsRegistration(); }
    // The three connect sheets are presented by awaited tasks, while the WeCom and Teams
    // registrations above are presented by plain invokable calls. The tasks are for C++ callers; a
    // failure during them has to be looked for in the sheet's error text, not in the call.
    QCoro::Task<> presentWeChatConnect() { return m_registration->presentWeChatConnect(); }
    QCoro::Task<> presentLineConnect() { return m_registration->presentLineConnect(); }
    QCoro::Task<> presentTeamsConnect() { return m_registration->presentTeamsConnect(); }
    void presentFeishuAppRegistration(std::optional<QString> channel)
    {
        m_registration->presentFeishuAppRegistration(std::move(channel));
    }
    void presentFeishuAppInstall(const FeishuAppInstall &install)
    {
        m_registration->presentFeishuAppInstall(install);
    }
    // The part that holds the registration forms and connect sheets.
    IntegrationsRegistration *registration() const { return m_registration; }

    // The Feishu/Lark app registration sheet closed.
    void dismissFeishuAppRegistration() { closeFeishuAppRegistration(); }

    // ---- The MCP servers: their rows, the waits on their connection and
    // the configuration, forwarded to the MCP part (`mcp()`), which says
    // what each does.
    static QMap<QString, MCPServerEntry> mcpServerEntries(const QList<MCPServerItem> &rows)
    {
        // The result is a map, which holds one entry per key. Two rows that lead to the same key
        // can't both survive in it, so distinct names have to be ensured before the rows are
        // turned into entries.
        return IntegrationsMCP::mcpServerEntries(rows);
    }
    // Turns an entry into a text, so that two entries can be compared by comparing strings. The
    // argument is optional so that a server missing on one side can be compared as well, without a
    // separate branch in the caller.
    static QString mcpEntrySignature(const std::optional<MCPServerEntry> &entry)
    {
        return IntegrationsMCP::mcpEntrySignature(entry);
    }
    // The order of the arguments matters, and as both have the same type a swap compiles: first
    // the entries as they were, then those that are now. Being static it depends on nothing but
    // these two maps, so it can be asked before a save alters `lastSavedEntries`.
    static QSet<QString> changedMCPServerNames(const QMap<QString, MCPServerEntry> &previous,
                                               const QMap<QString, MCPServerEntry> &current)
    {
        return IntegrationsMCP::changedMCPServerNames(previous, current);
    }
    // Goes with the function above: its result is the `changed` set here. Rows, status and changes
    // are passed in, so the caller decides which moment they describe; they should stem from the
    // same one, or a status from before the save is taken for the answer to it.
    static QStringList pendingApplyServerNames(const QList<MCPServerItem> &servers,
                                               const QMap<QString, QString> &status,
                                               const QSet<QString> &changed)
    {
        return IntegrationsMCP::pendingApplyServerNames(servers, status, changed);
    }
    // Static and free of state: it judges the given names by the given status map alone. A poll
    // can call it after each refresh with the names it still waits for, and needs to keep just the
    // set that comes back.
    static QSet<QString> stillConnectingServers(const QSet<QString> &names,
                                                const QMap<QString, QString> &status)
    {
        return IntegrationsMCP::stillConnectingServers(names, status);
    }
    void startEnableWatch(const QString &name) { m_mcp->startEnableWatch(name); }
    void cancelEnableWatch(const QString &name) { m_mcp->cancelEnableWatch(name); }
    bool hasEnableWatch(const QString &name) const { return m_mcp->hasEnableWatch(name); }
    // The watch itself, as an awaitable task; `startEnableWatch`, `cancelEnableWatch` and
    // `hasEnableWatch` deal with the watch by server name. Awaiting this directly is for code that
    // wants to know when the watch is over.
    QCoro::Task<> watchMCPServerEnable(QString name)
    {
        return m_mcp->watchMCPServerEnable(std::move(name));
    }
    static constexpr std::chrono::milliseconds enableWatchInterval =
            IntegrationsMCP::enableWatchInterval;
    // The watch gives up after this many rounds of `enableWatchInterval`, so its length is the
    // product of the two. `enablingTimedOutServers` is the state in which running out is shown.
    static constexpr int enableWatchAttempts = IntegrationsMCP::enableWatchAttempts;
    // Stands among the MCP constants but belongs to the channels part: the interval of the channel
    // polls that `startChannelPolling` begins. Changing the MCP intervals around it has no effect
    // on it.
    static constexpr std::chrono::milliseconds channelPollInterval =
            IntegrationsChannels::channelPollInterval;
    // Takes no rows: the configuration is the part's state, so put the edited list into
    // `mcpServers` first. `isSavingMCP` covers the save itself, whereas whether the engine has
    // taken up the result is followed afterwards in `applyingServers`.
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
    // `std::nullopt` for an ID that the catalogue doesn't have, so the result has to be tested
    // before use. That matters for IDs that come from outside, such as a connection in the
    // engine's list, which may name a provider this catalogue lacks.
    static std::optional<IntegrationProvider> integrationProvider(const QString &id)
    {
        return IntegrationsApps::integrationProvider(id);
    }
    static QString normalizedSubdomain(const QString &text, const IntegrationSubdomainSpec &spec)
    {
        return IntegrationsApps::normalizedSubdomain(text, spec);
    }
    // Expects the address as `normalizedSubdomain` leaves it, with the same `spec`. Checking the
    // raw input would judge something other than the value that is then sent. `std::nullopt` means
    // that there is nothing to object to.
    static std::optional<QString> subdomainFieldError(const QString &address,
                                                      const IntegrationSubdomainSpec &spec)
    {
        return IntegrationsApps::subdomainFieldError(address, spec);
    }
    // Static, so it reads nothing from the model: the text follows from the five arguments alone.
    // A view that shows it has to build it again when the connection, the flow state, the
    // disconnecting set or the need for an engine update changes, since no signal stands for the
    // finished text.
    static QString integrationStatusText(const QString &provider,
                                         const std::optional<IntegrationConnection> &connection,
                                         const std::optional<IntegrationFlowState> &state,
                                         bool isDisconnecting, bool needsEngineUpdate)
    {
        return IntegrationsApps::integrationStatusText(provider, connection, state, isDisconnecting,
                                                       needsEngineUpdate);
    }
    // `snapshot` is a copy of `integrationConnectionEvidenceGenerations` taken before a wait. A
    // provider at 4 in the copy and at 5 now has had news about its connection meanwhile, so an
    // older answer should not overwrite its state. The three functions of this kind ask about a
    // set of providers, one provider or any provider.
    QSet<QString> providersWithChangedEvidence(const QSet<QString> &ids,
                                               const QHash<QString, quint64> &snapshot) const
    {
        return m_apps->providersWithChangedEvidence(ids, snapshot);
    }
    std::optional<IntegrationFlowState> integrationFlowState(const QString &provider) const
    {
        return m_apps->integrationFlowState(provider);
    }
    // The state comes first and the provider second. The optional lets a caller pass
    // `std::nullopt` for no flow state, matching what `integrationFlowState` returns for a
    // provider without one.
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
    // Two texts of the same type: the connection's ID first, then the provider. With both given,
    // the removal can be tied to one particular connection and not to whatever the provider has by
    // then.
    void removeIntegration(const QString &connectionID, const QString &provider)
    {
        m_apps->removeIntegration(connectionID, provider);
    }
    QCoro::Task<> syncIntegrationTools(QString provider, IntegrationToolRefreshContext context)
    {
        return m_apps->syncIntegrationTools(std::move(provider), std::move(context));
    }
    using GenerationTable = IntegrationsApps::GenerationTable;
    // The table argument chooses which set of generation numbers is raised. Raising one makes
    // earlier snapshots of it count as outdated for that provider, so call it when there is real
    // news; a needless call makes a pending answer look stale.
    void bumpIntegrationGeneration(const QString &provider, GenerationTable table)
    {
        m_apps->bumpIntegrationGeneration(provider, table);
    }
    // Changes state although it returns a value: asking twice gives two numbers, and the first is
    // then outdated. A sync calls it once at its start, keeps the number and compares it with
    // `integrationToolSyncGenerations` after its waits.
    quint64 nextToolSyncGeneration(const QString &provider)
    {
        return m_apps->nextToolSyncGeneration(provider);
    }
    // Both a change and a result: it isn't `const`, and the names it returns are the caller's to
    // act on. Calling it just to look would alter the flow states, and dropping the result would
    // lose what it reports.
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
    // Copy the result to use it as a snapshot. Held by reference it is the live table, so a later
    // comparison would set the table against itself and find no change. The copy is cheap, since a
    // QHash shares its data until one side is modified.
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
        // The reconnect flag is given when the sheet opens and can be read later as
        // `connectParamIsReconnect`. That is why `submitConnectParam` needs no arguments:
        // provider, typed value and flag are all state of the part by then.
        m_apps->presentConnectParams(provider, isReconnect);
    }
    // Names the provider although one sheet at most is open, which lets a late closing for one
    // provider be told from a sheet that has since opened for another.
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
    // `known` separates two cases that an empty set would blur: the engine's abilities are not
    // known, or they are known and the token isn't among them. They correspond to the empty and
    // the `false` answer of `supportsConnectParams`.
    void updateConnectParamsSupport(bool known, const QSet<QString> &tokens)
    {
        m_apps->updateConnectParamsSupport(known, tokens);
    }
    QCoro::Task<> handleIntegrationConnectError(IntegrationConnectError error, QString provider)
    {
        return m_apps->handleIntegrationConnectError(std::move(error), std::move(provider));
    }
    // `message` is the text for the person and `detail` an optional addition to it, kept apart as
    // in `connectParamFormError` and `connectParamFormErrorDetail`. Pass `std::nullopt` where
    // there is nothing more to say, so that no empty detail is shown.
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
    // Returns before the connection is made; the attempt's handle is in `integrationConnectTask`
    // and its state in the flow states. The parameters are moved in, so the caller's map is used
    // up when passed with `std::move`.
    void startIntegrationConnect(const QString &provider, QMap<QString, QString> params,
                                 bool isReconnect)
    {
        m_apps->startIntegrationConnect(provider, std::move(params), isReconnect);
    }
    void cancelIntegrationConnect(const QString &provider)
    {
        m_apps->cancelIntegrationConnect(provider);
    }
    // Takes the connection's ID, while cancelling a connect and `endIntegrationDisconnect` take
    // the provider. All are QString, so the compiler doesn't tell them apart;
    // `integrationConnection` leads from a provider to its connection.
    QCoro::Task<> disconnectIntegration(QString connectionID)
    {
        return m_apps->disconnectIntegration(std::move(connectionID));
    }
    void endIntegrationDisconnect(const QString &provider)
    {
        m_apps->endIntegrationDisconnect(provider);
    }
    // To be asked after each wait of a connect, before its answer is written anywhere. The three
    // values guard against different changes: another provider, a new attempt for the same
    // provider, or a task that was replaced. A first attempt that was cancelled and started again
    // fails on the ID although the provider still matches.
    bool isCurrentIntegrationConnect(const QUuid &connectID, const QString &provider,
                                     const IntegrationTaskHandle &task) const
    {
        return m_apps->isCurrentIntegrationConnect(connectID, provider, task);
    }
    // The part that holds the app integrations.
    IntegrationsApps *apps() const { return m_apps; }

Q_SIGNALS:
    // The one signal that carries its content: there is no stored value and no property behind it,
    // so a receiver not connected at the time of the emission misses the notice.
    void noticeWhileAway(const QString &notice);
    // The change signals carry no value; a receiver reads the getter, which already gives the new
    // one. For a forwarded property the signal here has to be connected to the part's own, so a
    // new property takes a signal, that connection and a `Q_PROPERTY` line. Without the connection
    // the value would change and bindings on the model would not notice.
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
    // Standing under `private` doesn't hide the properties: moc registers them regardless of the
    // access section, and QML reads and writes them through the public accessors named here. A
    // write from QML thus takes the same path through the part as a call from C++. The signal
    // named after NOTIFY has to be one of this class, which is why the parts' signals are repeated
    // above.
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
    Q_PROPERTY(IntegrationsChannels *channels READ channels CONSTANT)
    Q_PROPERTY(IntegrationsRegistration *registration READ registration CONSTANT)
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

    void setMcpStatusIfChanged(QMap<QString, QString> status) override
    {
        // Private in this class but reachable by a part, since a call through `Host` goes by the
        // access of the interface. It spares the views on a repeated refresh: an equal map causes
        // no announcement, while `setMcpStatus` would make them rebuild.
        m_mcp->setMcpStatusIfChanged(std::move(status));
    }

    // Empty until the first `loadAgents`, which leaves at least the default entry even if the
    // engine fails. A view can therefore meet an empty list early on, but not as the outcome of a
    // load.
    QList<AgentItem> m_availableAgents {};
    bool m_isLoading = false;
    // Starts hidden, so until the shell reports the page, `leftPageSince` rests on the visit
    // number alone.
    bool m_pageShown = false;
    // Just compared for equality; neither its size nor the distance between two visits has a
    // meaning. At 64 bits it doesn't come round to an old number within a program's life.
    quint64 m_pageVisit = 0;
    std::optional<QString> m_error {};
    // The failure behind `m_error`, kept beside the text since a QString can't carry the
    // exception's class. The two belong together: writing `m_error` directly, past the setters,
    // could leave a text with a failure that isn't its own.
    design::KeptFailure m_failure;
    std::optional<QString> m_saveMessage {};
    // May be null, which means no cloud client: `load` then leaves out the channel lists. Shared
    // ownership lets work already under way finish with the client it copied, even after another
    // has been set.
    std::shared_ptr<MorvaneClient> m_morvaneClient;
    // The model's own engine client. With the default broker there are thus two clients for the
    // engine, so replacing the broker redirects the app integrations' requests but not what goes
    // through this one.
    std::shared_ptr<DaemonClient> m_daemonClient;
    std::shared_ptr<IntegrationBrokerClient> m_integrationClient;
    std::shared_ptr<IntegrationURLOpening> m_integrationURLOpener;
    std::shared_ptr<IntegrationSleeping> m_integrationSleeper;
    // The initial value equals the smallest number of attempts the constructor lets through, so a
    // wait makes at least one poll.
    int m_integrationPollAttempts = 1;
    // In milliseconds: 3000 is the 3 seconds that the default constructor uses too.
    std::chrono::milliseconds m_integrationPollInterval {3000};
    // Raised at the start of a load and not lowered at its end, so it counts loads begun, not
    // loads running. To learn whether one is running, ask `isLoading`.
    quint64 m_loadsStarted = 0;
    // Made in the constructor, a child of the model: gone with it.
    IntegrationsBrowser *m_browser = nullptr;
    // Plain pointers, because the QObject parent owns the parts; deleting one by hand or putting
    // it into a smart pointer as well would free it twice or leave the forwarding functions with a
    // dangling pointer. They are null until the constructor has made them, one after another, so a
    // part that calls its `Host` while being constructed can meet a sibling that doesn't exist
    // yet.
    IntegrationsMCP *m_mcp = nullptr;
    IntegrationsApps *m_apps = nullptr;
    IntegrationsChannels *m_channels = nullptr;
    IntegrationsRegistration *m_registration = nullptr;
};

} // namespace vantor::app

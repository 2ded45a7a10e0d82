/*
 * Stands between the connectors page and IntegrationsViewModel: it turns the model's state into
 * rows, labels and addresses, and hands the page's actions back to the model. setViewModel()
 * bundles the model's many change signals into a few signals of this class, and handlers attached
 * in the constructor rebuild the row lists from those. Removing a connection takes two steps, a
 * stored target that opens the dialog and then confirm() or dismissConfirmation(). Polling runs
 * between connectorsPaneAppeared() and connectorsPaneDisappeared(), both of which count only while
 * the connectors pane is the current one. Save messages and errors become toasts and are then
 * cleared from the model.
 */
#include "app/connectors/IntegrationsPageState.h"

#include "platform/Defaults.h"
#include "platform/RelativeTimeTicker.h"

#include "app/connectors/IntegrationsViewModel.h"
#include "app/connectors/core/AgentLabel.h"
#include "design/feedback/ToastManager.h"

#include <QGuiApplication>

namespace vantor::app {

namespace {

// Ties a confirmation to the text by which the string overloads of confirm() and
// dismissConfirmation() know it.
struct ConfirmationName
{
    IntegrationsPageState::Confirmation kind;
    const char16_t *name;
};

// installRows() spells these same words by hand as the targets of its rows, so the two places must
// stay in step. A text that is not in this table makes the string overloads do nothing, without
// any message.
constexpr ConfirmationName kConfirmationNames[] = {
        {IntegrationsPageState::Confirmation::deleteFeishuApp, u"deleteFeishuApp"},
        {IntegrationsPageState::Confirmation::disconnectSlack, u"disconnectSlack"},
        {IntegrationsPageState::Confirmation::disconnectFeishu, u"disconnectFeishu"},
        {IntegrationsPageState::Confirmation::deleteWeCom, u"deleteWeCom"},
        {IntegrationsPageState::Confirmation::deleteWeChat, u"deleteWeChat"},
        {IntegrationsPageState::Confirmation::deleteTeamsInstall, u"deleteTeamsInstall"},
        {IntegrationsPageState::Confirmation::unbindTeams, u"unbindTeams"},
        {IntegrationsPageState::Confirmation::disconnectLine, u"disconnectLine"},
};

// The comparison is exact and case-sensitive. Unknown or empty text gives no value, which the
// callers treat as nothing to do.
std::optional<IntegrationsPageState::Confirmation> confirmationNamed(const QString &name)
{
    for (const ConfirmationName &entry : kConfirmationNames)
        if (name == QStringView(entry.name))
            return entry.kind;
    return std::nullopt;
}

// The id is written without braces, a form QUuid::fromString() reads back, so setTarget() can turn
// the text into the same id again. The LINE row has no id of its own and passes a null one.
IntegrationsPageState::InstallRow installRow(const QUuid &id, const QString &label,
                                             const QString &target)
{
    return {.id = id.toString(QUuid::WithoutBraces), .label = label, .target = target};
}

} // namespace

IntegrationsPageState::IntegrationsPageState(QObject *parent)
    : QObject(parent)
{
    // The row lists are never changed in place: whoever emits one of these signals gets the lists
    // behind it rebuilt from the model. The handlers are attached before a model exists, so the
    // signals at the end of setViewModel() already fill the lists.
    connect(this, &IntegrationsPageState::connectorsChanged, this,
            [this] { m_connectorRows.setRows(connectorRowList()); });
    connect(this, &IntegrationsPageState::formsChanged, this, [this] {
        m_agentOptions.setRows(agentOptionList());
        m_weChatAgentOptions.setRows(weChatAgentOptionList());
    });
    // No signal has fired yet, and this list holds a "Default" entry even without a model. Without
    // this call it would stay empty until the first formsChanged.
    m_weChatAgentOptions.setRows(weChatAgentOptionList());
    connect(this, &IntegrationsPageState::slackChanged, this,
            [this] { m_slackWorkspaces.setRows(slackWorkspaceList()); });
    connect(this, &IntegrationsPageState::channelSectionsChanged, this, [this] {
        m_weComRows.setRows(weComRowList());
        m_weChatRows.setRows(weChatRowList());
        m_teamsConversations.setRows(teamsConversationList());
        m_teamsBots.setRows(teamsBotList());
        if (m_viewModel) {
            // One moment serves both platforms, so the ages in the Lark and Feishu bot lists are
            // measured from the same point.
            const QDateTime now = QDateTime::currentDateTimeUtc();
            const QString lark = QStringLiteral("lark");
            const QString feishu = QStringLiteral("feishu");
            m_larkWorkspaces.setRows(feishuWorkspaceList(*m_viewModel, lark));
            m_feishuWorkspaces.setRows(feishuWorkspaceList(*m_viewModel, feishu));
            m_larkBots.setRows(feishuBotList(*m_viewModel, lark, now));
            m_feishuBots.setRows(feishuBotList(*m_viewModel, feishu, now));
        } else {
            // The workspace and bot builders above take the model by reference and cannot run
            // without one. Empty lists replace the rows of a former model, which would otherwise
            // stay visible.
            m_larkWorkspaces.setRows({});
            m_feishuWorkspaces.setRows({});
            m_larkBots.setRows({});
            m_feishuBots.setRows({});
        }
    });
    // Only a QGuiApplication has an application state. Under a plain QCoreApplication the cast
    // gives null and the refresh on activation is left out.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                &IntegrationsPageState::scenePhaseChanged);
    // The sections' "added 2 days ago" and "linked 5 minutes ago" move on.
    connect(&platform::RelativeTimeTicker::shared(), &platform::RelativeTimeTicker::ticked, this,
            &IntegrationsPageState::channelSectionsChanged);
}

IntegrationsPageState::~IntegrationsPageState() = default;

// Switches to another model, or to none. The order matters: the former model is cut off first,
// then the new one is attached, and last each group of signals is raised once so that the page
// reads everything again. Setting the same pointer changes nothing. Polling is neither started nor
// stopped here.
void IntegrationsPageState::setViewModel(IntegrationsViewModel *model)
{
    if (model == m_viewModel)
        return;
    // Without this the former model's signals would still arrive here and cause rebuilds from a
    // model they do not belong to. The stored handles also cover the connection to the channels
    // object, which is a different sender.
    for (const QMetaObject::Connection &connection : m_modelConnections)
        disconnect(connection);
    m_modelConnections.clear();
    m_viewModel = model;
    if (model) {
        const auto connectors = [this] { Q_EMIT connectorsChanged(); };
        const auto slack = [this] { Q_EMIT slackChanged(); };
        // These signals feed the connector list, the header and their status. The groups overlap
        // on purpose: workspacesChanged is also in the Slack group, so a new workspace updates
        // both its connector's status and the workspace list. A new model property that affects a
        // view has to be added to each group that shows it.
        for (auto signal :
             {&IntegrationsViewModel::isConnectingChanged, &IntegrationsViewModel::isLoadingChanged,
              &IntegrationsViewModel::workspacesChanged,
              &IntegrationsViewModel::lineUnavailableChanged,
              &IntegrationsViewModel::lineLinkChanged,
              &IntegrationsViewModel::lineCheckEndedChanged,
              &IntegrationsViewModel::isLoadingFeishuAppChanged,
              &IntegrationsViewModel::feishuAppInstallsChanged,
              &IntegrationsViewModel::feishuInstallsChanged,
              &IntegrationsViewModel::isLoadingWeComChanged,
              &IntegrationsViewModel::weComInstallsChanged,
              &IntegrationsViewModel::isLoadingWeChatChanged,
              &IntegrationsViewModel::weChatInstallsChanged,
              &IntegrationsViewModel::isLoadingTeamsChanged,
              &IntegrationsViewModel::teamsInstallsChanged,
              &IntegrationsViewModel::channelMappingsChanged})
            m_modelConnections.append(connect(model, signal, this, connectors));
        // The load failure lives on the channels object rather than on the model, so it needs its
        // own connection. connectorsLoadFailure() reads the same object.
        m_modelConnections.append(connect(model->channels(),
                                          &IntegrationsChannels::listLoadFailureChanged, this,
                                          connectors));
        // These are the inputs of slackWorkspaceList(). The agents belong here because each
        // assigned channel carries its own list of agent options.
        for (auto signal : {&IntegrationsViewModel::workspacesChanged,
                            &IntegrationsViewModel::channelsByWorkspaceChanged,
                            &IntegrationsViewModel::channelMappingsChanged,
                            &IntegrationsViewModel::availableAgentsChanged})
            m_modelConnections.append(connect(model, signal, this, slack));
        const auto sections = [this] { Q_EMIT channelSectionsChanged(); };
        for (auto signal :
             {&IntegrationsViewModel::lineUnavailableChanged,
              &IntegrationsViewModel::lineLinkChanged, &IntegrationsViewModel::weComInstallsChanged,
              &IntegrationsViewModel::weChatInstallsChanged,
              &IntegrationsViewModel::teamsInstallsChanged,
              &IntegrationsViewModel::feishuInstallsChanged,
              &IntegrationsViewModel::feishuAppInstallsChanged,
              &IntegrationsViewModel::feishuChatsByInstallChanged,
              &IntegrationsViewModel::channelMappingsChanged,
              &IntegrationsViewModel::availableAgentsChanged})
            m_modelConnections.append(connect(model, signal, this, sections));
        m_modelConnections.append(
                connect(model, &IntegrationsViewModel::feishuAppRegistrationChannelChanged, this,
                        &IntegrationsPageState::sheetsChanged));
        // The revision rises before the signal goes out, so a listener that reads it during
        // formsChanged already gets the new number.
        const auto forms = [this] {
            ++m_formsRevision;
            Q_EMIT formsChanged();
        };
        // The form fields, their errors and the running registrations all end in one signal, so a
        // single changed field refreshes the whole group. The agents are included because both
        // option lists are rebuilt on formsChanged.
        for (auto signal : {
                     &IntegrationsViewModel::availableAgentsChanged,
                     &IntegrationsViewModel::weComBotIdChanged,
                     &IntegrationsViewModel::weComBotSecretChanged,
                     &IntegrationsViewModel::weComDisplayNameChanged,
                     &IntegrationsViewModel::weComAgentNameChanged,
                     &IntegrationsViewModel::weComBotIdErrorChanged,
                     &IntegrationsViewModel::weComBotSecretErrorChanged,
                     &IntegrationsViewModel::weComAgentNameErrorChanged,
                     &IntegrationsViewModel::weComFormErrorChanged,
                     &IntegrationsViewModel::isRegisteringWeComChanged,
                     &IntegrationsViewModel::teamsAppIdChanged,
                     &IntegrationsViewModel::teamsAppPasswordChanged,
                     &IntegrationsViewModel::teamsDisplayNameChanged,
                     &IntegrationsViewModel::teamsAppIdErrorChanged,
                     &IntegrationsViewModel::teamsAppPasswordErrorChanged,
                     &IntegrationsViewModel::teamsFormErrorChanged,
                     &IntegrationsViewModel::isRegisteringTeamsChanged,
                     &IntegrationsViewModel::feishuAppRegistrationStepChanged,
                     &IntegrationsViewModel::feishuAppRegistrationChannelChanged,
                     &IntegrationsViewModel::feishuAppViewingInstallChanged,
                     &IntegrationsViewModel::feishuAppIdChanged,
                     &IntegrationsViewModel::feishuAppSecretChanged,
                     &IntegrationsViewModel::feishuAppDisplayNameChanged,
                     &IntegrationsViewModel::feishuAppAgentNameChanged,
                     &IntegrationsViewModel::feishuAppIdErrorChanged,
                     &IntegrationsViewModel::feishuAppSecretErrorChanged,
                     &IntegrationsViewModel::feishuAppFormErrorChanged,
                     &IntegrationsViewModel::isRegisteringFeishuAppChanged,
                     &IntegrationsViewModel::weChatQRChanged,
                     &IntegrationsViewModel::weChatAgentNameChanged,
                     &IntegrationsViewModel::weChatConnectedAgentNameChanged,
                     &IntegrationsViewModel::weChatConnectErrorChanged,
             })
            m_modelConnections.append(connect(model, signal, this, forms));
        // Only changes count: a text already set now is not shown.
        m_modelConnections.append(connect(model, &IntegrationsViewModel::saveMessageChanged, this,
                                          &IntegrationsPageState::showSaveMessage));
        m_modelConnections.append(connect(model, &IntegrationsViewModel::errorChanged, this,
                                          &IntegrationsPageState::showError));
    }
    // Attaching to a model raises none of its signals, so its present state is announced by hand.
    // This also runs for a null model, which empties the row lists.
    Q_EMIT viewModelChanged();
    Q_EMIT connectorsChanged();
    Q_EMIT slackChanged();
    Q_EMIT channelSectionsChanged();
    Q_EMIT sheetsChanged();
    ++m_formsRevision;
    Q_EMIT formsChanged();
}

// An absent model and an absent channel both read as empty text. isLarkChannel() answers false for
// that, so the console addresses then lead to Feishu.
QString IntegrationsPageState::feishuAppRegistrationChannel() const
{
    return m_viewModel ? m_viewModel->feishuAppRegistrationChannel().value_or(QString())
                       : QString();
}

design::ToastManager *IntegrationsPageState::toast() const
{
    return m_toast;
}

// Null is allowed. Save messages and errors are then still cleared from the model, only without
// being shown, and a Slack refresh ends quietly.
void IntegrationsPageState::setToast(design::ToastManager *toast)
{
    if (toast == m_toast)
        return;
    m_toast = toast;
    Q_EMIT toastChanged();
}

QString IntegrationsPageState::pane() const
{
    switch (m_pane) {
    case Pane::connectors:
        return QStringLiteral("connectors");
    case Pane::browser:
        return QStringLiteral("browser");
    case Pane::mcp:
        return QStringLiteral("mcp");
    }
    return {};
}

void IntegrationsPageState::setPane(const QString &pane)
{
    // Text other than "browser" and "mcp", including empty text, means the connectors pane.
    const Pane kind = pane == u"browser" ? Pane::browser
            : pane == u"mcp"             ? Pane::mcp
                                         : Pane::connectors;
    if (kind == m_pane)
        return;
    m_pane = kind;
    Q_EMIT paneChanged();
}

void IntegrationsPageState::selectConnector(const QString &raw)
{
    // Unlike setPane(), an unknown text has no fallback here: the present selection stays, so
    // m_selected always comes from a known raw value once it is changed.
    const std::optional<ConnectorProvider> provider = connectorProviderFromRaw(raw);
    if (!provider || *provider == m_selected)
        return;
    m_selected = *provider;
    Q_EMIT selectedConnectorChanged();
    // Each list row carries isSelected, so the rows have to be rebuilt along with the header.
    Q_EMIT connectorsChanged();
}

// ---- What the list, header and sections show.

QList<ConnectorRow> IntegrationsPageState::connectorRowList() const
{
    // The connectors themselves are fixed, but a row also needs a status from the model. Without a
    // model the list is therefore empty rather than filled with rows lacking a status.
    QList<ConnectorRow> rows;
    if (!m_viewModel)
        return rows;
    for (ConnectorProvider provider : allConnectorProviders()) {
        const ConnectorStatus status = connectorStatus(provider, *m_viewModel);
        rows.append({
                .raw = rawValue(provider),
                .name = connectorDisplayName(provider),
                .tagline = connectorTagline(provider),
                .icon = connectorIconAsset(provider),
                .summary = status.summary,
                .tone = rawValue(status.tone),
                .isSelected = provider == m_selected,
        });
    }
    return rows;
}

ConnectorHeader IntegrationsPageState::header() const
{
    // The name, tagline and icon depend on the selection alone and are filled in even without a
    // model. Only the word and the tone of the pill then keep their defaults.
    ConnectorHeader header {.raw = rawValue(m_selected),
                            .name = connectorDisplayName(m_selected),
                            .tagline = connectorTagline(m_selected),
                            .icon = connectorIconAsset(m_selected)};
    if (m_viewModel) {
        const ConnectorStatus status = connectorStatus(m_selected, *m_viewModel);
        header.word = status.word;
        header.tone = rawValue(status.tone);
    }
    return header;
}

ConnectorPanelTint IntegrationsPageState::panelTint() const
{
    const std::array<QColor, 3> colours = connectorPanelTint(m_selected);
    return {colours[0], colours[1], colours[2]};
}

// Lists what is connected for the selected connector, with each row's target naming the
// confirmation that removes it. Slack gives no rows here, because its workspaces and channels come
// from slackWorkspaceList().
QList<IntegrationsPageState::InstallRow> IntegrationsPageState::installRows() const
{
    QList<InstallRow> rows;
    if (!m_viewModel)
        return rows;
    const IntegrationsViewModel &model = *m_viewModel;
    switch (m_selected) {
    case ConnectorProvider::slack:
        break;
    case ConnectorProvider::line:
        // A link that exists but is not yet linked gives no row. The agent name is dereferenced
        // only when usesDefaultAgent() is false, so that method has to answer true whenever the
        // name is absent.
        if (model.lineLink() && model.lineLink()->linked)
            rows.append(installRow({},
                                   model.lineLink()->usesDefaultAgent()
                                           ? qtTrId("Default agent")
                                           : *model.lineLink()->agentName,
                                   QStringLiteral("disconnectLine")));
        break;
    case ConnectorProvider::lark:
    case ConnectorProvider::feishu: {
        // Both platforms share this branch, but their two kinds of connection are told apart
        // differently. Self-built bots match by channelType, OAuth installs by
        // isLarkInternational(). With Feishu selected `lark` is false, so exactly the installs
        // that are not international are listed.
        const bool lark = m_selected == ConnectorProvider::lark;
        for (const FeishuAppInstall &bot : model.feishuAppInstalls())
            if (bot.channelType == rawValue(m_selected))
                rows.append(
                        installRow(bot.id, bot.displayLabel(), QStringLiteral("deleteFeishuApp")));
        // An install without an app name is labelled with its tenant key, so the row does not stay
        // blank.
        for (const FeishuInstall &install : model.feishuInstalls())
            if (install.isLarkInternational() == lark)
                rows.append(installRow(
                        install.id, install.appName.isEmpty() ? install.tenantKey : install.appName,
                        QStringLiteral("disconnectFeishu")));
        break;
    }
    case ConnectorProvider::wecom:
        for (const WeComInstall &bot : model.weComInstalls())
            rows.append(installRow(bot.id, bot.displayLabel(), QStringLiteral("deleteWeCom")));
        break;
    case ConnectorProvider::wechat:
        for (const WeChatInstall &account : model.weChatInstalls())
            rows.append(
                    installRow(account.id, account.displayLabel(), QStringLiteral("deleteWeChat")));
        break;
    case ConnectorProvider::teams:
        // Bots come first, then the enabled conversations. The differing targets matter:
        // confirming the first kind deletes a bot, confirming the second only disconnects one
        // conversation.
        for (const TeamsInstall &bot : model.teamsInstalls())
            rows.append(
                    installRow(bot.id, bot.displayLabel(), QStringLiteral("deleteTeamsInstall")));
        for (const ChannelMapping &mapping : model.enabledTeamsMappings())
            rows.append(installRow(mapping.id, mapping.name, QStringLiteral("unbindTeams")));
        break;
    }
    return rows;
}

QList<SlackWorkspaceRow> IntegrationsPageState::slackWorkspaceList() const
{
    QList<SlackWorkspaceRow> workspaces;
    if (!m_viewModel)
        return workspaces;
    const IntegrationsViewModel &model = *m_viewModel;
    for (const SlackWorkspace &workspace : model.workspaces()) {
        SlackWorkspaceRow group {.workspaceId = workspace.id.toString(QUuid::WithoutBraces),
                                 .teamName = workspace.teamName};
        // A workspace missing from the map has not had its channels loaded, while one with an
        // empty list has been loaded and has no channels. `loaded` keeps these two cases apart for
        // the page.
        const auto loaded = model.channelsByWorkspace().constFind(workspace.id);
        group.loaded = loaded != model.channelsByWorkspace().cend();
        if (group.loaded) {
            for (const SlackChannelInfo &channel : *loaded) {
                // No value means that no agent is assigned, whereas empty text is an assignment to
                // the default agent. So hasAgent can be true with an empty name, and a channel
                // without an assignment gets no options at all.
                const std::optional<QString> agent = model.agentNameForSlackChannel(channel.id);
                SlackChannelRow row {.channelId = channel.id,
                                     .name = channel.name,
                                     .isMember = channel.isMember,
                                     .hasAgent = agent.has_value()};
                if (agent) {
                    const bool known = std::any_of(
                            model.availableAgents().cbegin(), model.availableAgents().cend(),
                            [&agent](const auto &item) { return item.name == *agent; });
                    // An assigned agent that has left the list gets an entry of its own in front,
                    // labelled with its bare name. With the agents "Atlas" and "Birch" and the
                    // assignment "Nova" the options are Nova, Atlas, Birch, and Nova is the
                    // current one.
                    if (!agent->isEmpty() && !known)
                        row.options.append({.value = *agent, .label = *agent});
                    for (const auto &item : model.availableAgents())
                        row.options.append(
                                {.value = item.name, .label = connectorAgentLabel(item)});
                    // The first option of the mapping's name, the empty one
                    // (the default agent) too.
                    for (ChannelOptionRow &option : row.options)
                        if (option.value == *agent) {
                            option.current = true;
                            row.agentLabel = option.label;
                            break;
                        }
                }
                group.channels.append(std::move(row));
            }
        }
        workspaces.append(std::move(group));
    }
    return workspaces;
}

// ---- Confirmations.

void IntegrationsPageState::setTarget(std::optional<QUuid> &target, const QString &id)
{
    // Empty text and text that is no UUID both end as no value, which closes the dialog, since a
    // dialog counts as open while its target has a value. One signal serves all targets and is
    // emitted only on a real change.
    std::optional<QUuid> value;
    if (!id.isEmpty()) {
        const QUuid parsed = QUuid::fromString(id);
        if (!parsed.isNull())
            value = parsed;
    }
    if (value == target)
        return;
    target = value;
    Q_EMIT targetsChanged();
}

// LINE is confirmed with a flag instead of an id, because the model has a single link and
// disconnectLine() takes no argument.
void IntegrationsPageState::setIsShowingLineDisconnect(bool showing)
{
    if (showing == m_isShowingLineDisconnect)
        return;
    m_isShowingLineDisconnect = showing;
    Q_EMIT targetsChanged();
}

// Gives the stored target behind a confirmation, for reading or for clearing. LINE has none and
// yields null, so callers must deal with disconnectLine before they dereference the result.
std::optional<QUuid> *IntegrationsPageState::targetOf(Confirmation kind)
{
    switch (kind) {
    case Confirmation::deleteFeishuApp:
        return &m_deleteFeishuAppTarget;
    case Confirmation::disconnectSlack:
        return &m_disconnectTarget;
    case Confirmation::disconnectFeishu:
        return &m_disconnectFeishuTarget;
    case Confirmation::deleteWeCom:
        return &m_deleteWeComTarget;
    case Confirmation::deleteWeChat:
        return &m_deleteWeChatTarget;
    case Confirmation::deleteTeamsInstall:
        return &m_deleteTeamsInstallTarget;
    case Confirmation::unbindTeams:
        return &m_unbindTeamsTarget;
    case Confirmation::disconnectLine:
        return nullptr;
    }
    return nullptr;
}

bool IntegrationsPageState::isConfirmationOpen(Confirmation kind) const
{
    if (kind == Confirmation::disconnectLine)
        return m_isShowingLineDisconnect;
    // The cast only lets this const method share the lookup; nothing is written through the
    // pointer. It is never null here, because LINE has returned above.
    return const_cast<IntegrationsPageState *>(this)->targetOf(kind)->has_value();
}

// Carries out the removal the dialog asked about and closes the dialog. Without a model the dialog
// still closes, but nothing is removed.
void IntegrationsPageState::confirm(Confirmation kind)
{
    IntegrationsViewModel *model = m_viewModel;
    if (kind == Confirmation::disconnectLine) {
        if (model)
            model->disconnectLine();
        setIsShowingLineDisconnect(false);
        return;
    }
    std::optional<QUuid> *target = targetOf(kind);
    // No target means that this dialog is not open. A second confirm for the same dialog ends
    // here, because the first one has reset the target.
    if (!target->has_value())
        return;
    // The id is copied before the dialog's closing empties the target.
    const QUuid id = **target;
    if (model) {
        switch (kind) {
        case Confirmation::deleteFeishuApp:
            model->deleteFeishuAppInstall(id);
            break;
        case Confirmation::disconnectSlack:
            model->disconnectSlackWorkspace(id);
            break;
        case Confirmation::disconnectFeishu:
            model->disconnectFeishuInstall(id);
            break;
        case Confirmation::deleteWeCom:
            model->deleteWeComBot(id);
            break;
        case Confirmation::deleteWeChat:
            model->disconnectWeChatAccount(id);
            break;
        case Confirmation::deleteTeamsInstall:
            model->deleteTeamsBot(id);
            break;
        case Confirmation::unbindTeams:
            model->disconnectTeamsConversation(id);
            break;
        // LINE has already returned above; the case is here so that the switch covers the whole
        // enum.
        case Confirmation::disconnectLine:
            break;
        }
    }
    dismissConfirmation(kind);
}

// Closes a dialog without acting on its target. Dismissing one that is already closed emits
// nothing, so confirm() and a dialog's own closing may both call this.
void IntegrationsPageState::dismissConfirmation(Confirmation kind)
{
    if (kind == Confirmation::disconnectLine) {
        setIsShowingLineDisconnect(false);
        return;
    }
    std::optional<QUuid> *target = targetOf(kind);
    if (!target->has_value())
        return;
    target->reset();
    Q_EMIT targetsChanged();
}

// Entry for callers that hold the confirmation as text, such as the target of an install row. A
// text outside the table is ignored.
void IntegrationsPageState::confirm(const QString &kind)
{
    if (const auto confirmation = confirmationNamed(kind))
        confirm(*confirmation);
}

void IntegrationsPageState::dismissConfirmation(const QString &kind)
{
    if (const auto confirmation = confirmationNamed(kind))
        dismissConfirmation(*confirmation);
}

// ---- Sheets.

void IntegrationsPageState::closeSheet(const QString &sheet)
{
    // The sheets end in different ways. The two plain registration forms only drop their flag, the
    // connect sheets also dismiss the attempt they started, and the Feishu sheet is closed by its
    // dismiss call alone. The Lark variant closes under "feishuAppRegistration" as well, although
    // presentSheet() opens it as "larkAppRegistration". Unknown names do nothing.
    IntegrationsViewModel *model = m_viewModel;
    if (!model)
        return;
    if (sheet == u"wecomRegistration") {
        model->setIsShowingWeComRegistration(false);
    } else if (sheet == u"wechatConnect") {
        model->setIsShowingWeChatConnect(false);
        model->dismissWeChatConnect();
    } else if (sheet == u"lineConnect") {
        model->setIsShowingLineConnect(false);
        model->dismissLineConnect();
    } else if (sheet == u"feishuAppRegistration") {
        model->dismissFeishuAppRegistration();
    } else if (sheet == u"teamsConnect") {
        model->setIsShowingTeamsConnect(false);
        model->dismissTeamsConnect();
    } else if (sheet == u"teamsRegistration") {
        model->setIsShowingTeamsRegistration(false);
    }
}

void IntegrationsPageState::registerWeComBot()
{
    if (IntegrationsViewModel *model = m_viewModel)
        model->registerWeComBot();
}

void IntegrationsPageState::chooseWeComAgent(const QString &name)
{
    IntegrationsViewModel *model = m_viewModel;
    // Picking the agent that is already chosen leaves its error in place; only a different choice
    // clears it.
    if (!model || model->weComAgentName() == name)
        return;
    model->setWeComAgentName(name);
    model->setWeComAgentNameError(std::nullopt);
}

bool IntegrationsPageState::canRegisterWeCom() const
{
    IntegrationsViewModel *model = m_viewModel;
    return model && model->canRegisterWeCom();
}

QUrl IntegrationsPageState::weComConsoleURL() const
{
    const QString host = platform::Defaults::standard()
                                 .value(QStringLiteral("connectors/wecomConsoleHost"),
                                        QStringLiteral("work.weixin.qq.com"))
                                 .toString()
                                 .trimmed();
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host, QUrl::StrictMode);
    url.setPath(QStringLiteral("/wework_admin/frame"));
    url.setFragment(QStringLiteral("/aiHelper/create"));
    // Strict parsing leaves the host empty when the setting is not a proper host name, for example
    // when it contains a "/". The result is then an empty address, not the default one.
    if (host.isEmpty() || !url.isValid() || url.host().isEmpty())
        return {};
    return url;
}

void IntegrationsPageState::registerTeamsBot()
{
    if (IntegrationsViewModel *model = m_viewModel)
        model->registerTeamsBot();
}

bool IntegrationsPageState::canRegisterTeams() const
{
    IntegrationsViewModel *model = m_viewModel;
    return model && model->canRegisterTeams();
}

// Text other than "appId" and "appPassword" asks for the error of the form as a whole. An absent
// error becomes empty text, so the page needs no separate null case.
QString IntegrationsPageState::teamsError(const QString &field) const
{
    IntegrationsViewModel *model = m_viewModel;
    if (!model)
        return {};
    if (field == u"appId")
        return model->teamsAppIdError().value_or(QString());
    if (field == u"appPassword")
        return model->teamsAppPasswordError().value_or(QString());
    return model->teamsFormError().value_or(QString());
}

QUrl IntegrationsPageState::teamsPortalURL() const
{
    const QUrl url(platform::Defaults::standard()
                           .value(QStringLiteral("connectors/teamsPortalURL"),
                                  QStringLiteral("https://dev.teams.microsoft.com"))
                           .toString()
                           .trimmed(),
                   QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty())
        return {};
    return url;
}

QString IntegrationsPageState::weChatQRImageText() const
{
    IntegrationsViewModel *model = m_viewModel;
    return model && model->weChatQR() ? model->weChatQR()->qrcodeImg : QString();
}

void IntegrationsPageState::connectWeChat()
{
    if (IntegrationsViewModel *model = m_viewModel)
        model->connectWeChat();
}

// The WeChat choice has at least one entry. Without agents a "Default" entry with an empty value
// is added, whereas agentOptionList() stays empty in that case.
QList<ChannelOptionRow> IntegrationsPageState::weChatAgentOptionList() const
{
    QList<ChannelOptionRow> options = agentOptionList();
    if (options.isEmpty())
        options.append({.value = QString(), .label = qtTrId("Default")});
    return options;
}

QString IntegrationsPageState::weChatConnectedAgentLabel() const
{
    IntegrationsViewModel *model = m_viewModel;
    if (!model)
        return qtTrId("Default");
    const QList<IntegrationsViewModel::AgentItem> &agents = model->availableAgents();
    // Two passes in order of preference: first the agent the account was connected with, then the
    // entry with the empty name, and after both the fixed word. If "Nova" has left the list, its
    // name is therefore not shown here, unlike in agentLabel().
    for (const QString &wanted : {model->weChatConnectedAgentName(), QString()})
        for (const IntegrationsViewModel::AgentItem &agent : agents)
            if (agent.name == wanted)
                return connectorAgentLabel(agent);
    return qtTrId("Default");
}

QString IntegrationsPageState::weChatConnectError() const
{
    IntegrationsViewModel *model = m_viewModel;
    return model ? model->weChatConnectError().value_or(QString()) : QString();
}

bool IntegrationsPageState::isLarkChannel(const QString &channel)
{
    return channel == u"lark";
}

// The built-in origin stands in only for a key that is not set. A stored address that is
// malformed, not https or without a host gives an empty URL, and both callers then return an empty
// address too.
QUrl IntegrationsPageState::consoleOrigin(bool isLark)
{
    const QString key = isLark ? QStringLiteral("connectors/larkConsoleOrigin")
                               : QStringLiteral("connectors/feishuConsoleOrigin");
    const QString fallback = isLark ? QStringLiteral("https://open.larksuite.com")
                                    : QStringLiteral("https://open.feishu.cn");
    const QUrl origin(platform::Defaults::standard().value(key, fallback).toString().trimmed(),
                      QUrl::StrictMode);
    if (!origin.isValid() || origin.scheme() != u"https" || origin.host().isEmpty())
        return {};
    return origin;
}

QUrl IntegrationsPageState::permissionsURL(const QUrl &origin, const QString &appID)
{
    const QString trimmed = appID.trimmed();
    if (trimmed.isEmpty() || !origin.isValid())
        return {};
    // The App ID is one path segment, escaped: a "/", "?" or "#" in it
    // cannot change which page opens.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(trimmed));
    const QUrl url(origin.toString(QUrl::StripTrailingSlash) + QStringLiteral("/app/") + segment
                           + QStringLiteral("/auth?q=contact:user.base:readonly&op_from=openapi"
                                            "&token_type=tenant"),
                   QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

QString
IntegrationsPageState::reviewAgentLabel(const QString &name,
                                        const QList<IntegrationsViewModel::AgentItem> &agents)
{
    // The name is trimmed before it is compared, which agentLabel() does not do. A blank name
    // gives "Default" without a look at the list, and a name the list does not hold is shown as it
    // is.
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return qtTrId("Default");
    for (const IntegrationsViewModel::AgentItem &agent : agents)
        if (agent.name == wanted)
            return connectorAgentLabel(agent);
    return wanted;
}

// Chooses what the registration sheet shows. An install being viewed wins over the step, so the
// review appears even while the step is still 1. Otherwise step 1 asks for the credentials and
// every other step shows the permission page.
QString IntegrationsPageState::feishuSheetMode() const
{
    IntegrationsViewModel *model = m_viewModel;
    if (!model)
        return QStringLiteral("credentials");
    if (model->feishuAppViewingInstall())
        return QStringLiteral("review");
    return model->feishuAppRegistrationStep() == 1 ? QStringLiteral("credentials")
                                                   : QStringLiteral("permission");
}

// Agrees with feishuSheetMode() for steps from 1 up: step 1 without a viewed install is the
// "credentials" mode and has no badge, while step 2 is "permission" and has one.
bool IntegrationsPageState::feishuShowsBadge() const
{
    IntegrationsViewModel *model = m_viewModel;
    return model && (model->feishuAppViewingInstall() || model->feishuAppRegistrationStep() >= 2);
}

QUrl IntegrationsPageState::feishuDeveloperConsoleURL() const
{
    const QUrl origin = consoleOrigin(isLarkChannel(feishuAppRegistrationChannel()));
    if (!origin.isValid())
        return {};
    const QUrl url(origin.toString(QUrl::StripTrailingSlash)
                           + QStringLiteral("/page/launcher?from=backend_oneclick"),
                   QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

// The App ID is read from the form at the moment of the call, so the address stays empty while
// that field is blank. A changed ID raises formsChanged, after which the address can be read
// again.
QUrl IntegrationsPageState::feishuPermissionsURL() const
{
    IntegrationsViewModel *model = m_viewModel;
    if (!model)
        return {};
    return permissionsURL(consoleOrigin(isLarkChannel(feishuAppRegistrationChannel())),
                          model->feishuAppId());
}

QString IntegrationsPageState::feishuReviewAgentLabel() const
{
    IntegrationsViewModel *model = m_viewModel;
    return model ? reviewAgentLabel(model->feishuAppAgentName(), model->availableAgents())
                 : qtTrId("Default");
}

// Works like teamsError(): "appId" and "appSecret" pick their own field, and other text gets the
// error of the form.
QString IntegrationsPageState::feishuError(const QString &field) const
{
    IntegrationsViewModel *model = m_viewModel;
    if (!model)
        return {};
    if (field == u"appId")
        return model->feishuAppIdError().value_or(QString());
    if (field == u"appSecret")
        return model->feishuAppSecretError().value_or(QString());
    return model->feishuAppFormError().value_or(QString());
}

bool IntegrationsPageState::canRegisterFeishuApp() const
{
    IntegrationsViewModel *model = m_viewModel;
    return model && model->canRegisterFeishuApp();
}

void IntegrationsPageState::registerFeishuApp()
{
    if (IntegrationsViewModel *model = m_viewModel)
        model->registerFeishuApp();
}

// Keeps the model's order. The value is the name that is stored and compared, the label is only
// for display, so the two must not be swapped when a choice is saved.
QList<ChannelOptionRow> IntegrationsPageState::agentOptionList() const
{
    QList<ChannelOptionRow> options;
    if (IntegrationsViewModel *model = m_viewModel)
        for (const IntegrationsViewModel::AgentItem &agent : model->availableAgents())
            options.append({.value = agent.name, .label = connectorAgentLabel(agent)});
    return options;
}

bool IntegrationsPageState::hasAgents() const
{
    return m_viewModel && !m_viewModel->availableAgents().isEmpty();
}

// An empty name is looked up as well: if the list has an entry with an empty name its label is
// used, and only without one does the fixed word "Default" appear.
QString IntegrationsPageState::agentLabel(const QString &name) const
{
    if (IntegrationsViewModel *model = m_viewModel)
        for (const IntegrationsViewModel::AgentItem &agent : model->availableAgents())
            if (agent.name == name)
                return connectorAgentLabel(agent);
    // An agent the loaded list does not hold (removed meanwhile, or the
    // list not loaded yet) still shows what is selected.
    return name.isEmpty() ? qtTrId("Default") : name;
}

// The strict form of agentLabel(): a name the list does not hold gives empty text, so a caller can
// tell a missing agent from a listed one.
QString IntegrationsPageState::listedAgentLabel(const QString &name) const
{
    if (IntegrationsViewModel *model = m_viewModel)
        for (const IntegrationsViewModel::AgentItem &agent : model->availableAgents())
            if (agent.name == name)
                return connectorAgentLabel(agent);
    return {};
}

// Besides its two credentials this form has an error for the agent, the one chooseWeComAgent()
// clears. Text that names none of the three gets the error of the form.
QString IntegrationsPageState::weComError(const QString &field) const
{
    IntegrationsViewModel *model = m_viewModel;
    if (!model)
        return {};
    if (field == u"botId")
        return model->weComBotIdError().value_or(QString());
    if (field == u"botSecret")
        return model->weComBotSecretError().value_or(QString());
    if (field == u"agentName")
        return model->weComAgentNameError().value_or(QString());
    return model->weComFormError().value_or(QString());
}

void IntegrationsPageState::presentSheet(const QString &sheet)
{
    IntegrationsViewModel *model = m_viewModel;
    if (!model)
        return;
    // Feishu and Lark share one registration in the model, and the name of the sheet decides which
    // platform it is given. An unknown name opens nothing.
    if (sheet == u"wecomRegistration")
        model->presentWeComRegistration();
    else if (sheet == u"teamsRegistration")
        model->presentTeamsRegistration();
    else if (sheet == u"wechatConnect")
        model->presentWeChatConnect();
    else if (sheet == u"lineConnect")
        model->presentLineConnect();
    else if (sheet == u"teamsConnect")
        model->presentTeamsConnect();
    else if (sheet == u"feishuAppRegistration")
        model->presentFeishuAppRegistration(QStringLiteral("feishu"));
    else if (sheet == u"larkAppRegistration")
        model->presentFeishuAppRegistration(QStringLiteral("lark"));
}

// ---- The connectors pane's polls and refreshes.

void IntegrationsPageState::connectorsPaneAppeared()
{
    IntegrationsViewModel *model = m_viewModel;
    // The pane has to be set before this is called, and a model has to be present. Otherwise
    // nothing starts and m_paneOnScreen stays false, so a model that is set later needs another
    // call.
    if (m_pane != Pane::connectors || !model)
        return;
    // scenePhaseChanged() looks at this flag, since m_pane only says which pane is chosen and not
    // whether it is on screen.
    m_paneOnScreen = true;
    model->startChannelPolling();
    model->refreshFeishuBots(false, false);
    model->refreshLineLink(false);
    model->refreshTeamsBots(false, false);
    model->refreshChannelMappings();
}

QString IntegrationsPageState::connectorsLoadFailure() const
{
    return m_viewModel ? m_viewModel->channels()->listLoadFailure().value_or(QString()) : QString();
}

void IntegrationsPageState::retryConnectors()
{
    if (!m_viewModel)
        return;
    // The model lives as long as the page that holds it.
    [](QPointer<IntegrationsViewModel> model) -> QCoro::Task<> {
        // The model comes in as a parameter, not as a capture. A coroutine keeps its parameters in
        // its own frame, whereas captures would vanish with the temporary lambda at the end of the
        // statement, while the loading still goes on. The result is not used here; the page reads
        // a failure through connectorsLoadFailure().
        QCoro::Task<bool> loading = model->channels()->loadChannelLists();
        co_await std::move(loading);
    }(m_viewModel);
}

void IntegrationsPageState::connectorsPaneDisappeared()
{
    // Has to run while the connectors pane is still the current one. After setPane("browser") the
    // call would return here and leave both the polling and m_paneOnScreen as they were.
    if (m_pane != Pane::connectors)
        return;
    m_paneOnScreen = false;
    if (m_viewModel)
        m_viewModel->stopChannelPolling();
}

// Brings the lists up to date when the user returns to the application, for example after
// finishing a step in the browser, instead of waiting for the next poll. All four conditions must
// hold; a pane that is chosen but not on screen is not refreshed.
void IntegrationsPageState::scenePhaseChanged(Qt::ApplicationState state)
{
    IntegrationsViewModel *model = m_viewModel;
    if (state != Qt::ApplicationActive || m_pane != Pane::connectors || !m_paneOnScreen || !model)
        return;
    // WeCom and WeChat are refreshed only while their polling tasks exist. The other refreshes do
    // not depend on a task and match those of connectorsPaneAppeared().
    if (model->weComPollingTask())
        model->refreshWeComBots(false, false);
    if (model->weChatPollingTask())
        model->refreshWeChatAccounts(false, false);
    model->refreshFeishuBots(false, false);
    model->refreshLineLink(false);
    model->refreshTeamsBots(false, false);
    model->refreshChannelMappings();
}

// ---- Toasts.

void IntegrationsPageState::showSaveMessage()
{
    IntegrationsViewModel *model = m_viewModel;
    // A change to no message ends here, so if the clearing below raises the signal again, no
    // second toast follows.
    if (!model || !model->saveMessage())
        return;
    if (m_toast)
        m_toast->show(*model->saveMessage());
    // The pointer holds the model that sent the message, so a model set in the meantime keeps its
    // own text. It turns null if the sender is deleted before the queued call runs.
    QPointer<IntegrationsViewModel> guarded(model);
    // Queued so that the message is not cleared in the middle of its own change signal, where
    // other listeners may still want to read it. If this object is destroyed first, Qt drops the
    // call.
    QMetaObject::invokeMethod(
            this,
            [guarded] {
                if (guarded)
                    guarded->setSaveMessage(std::nullopt);
            },
            Qt::QueuedConnection);
}

void IntegrationsPageState::showError()
{
    IntegrationsViewModel *model = m_viewModel;
    if (!model || !model->error())
        return;
    // The toast gets the model's presentation of the error, not the raw value. It is made before
    // the queued call below empties the error.
    if (m_toast)
        m_toast->showError(model->errorPresentation(*model->error()));
    QPointer<IntegrationsViewModel> guarded(model);
    QMetaObject::invokeMethod(
            this,
            [guarded] {
                if (guarded)
                    guarded->setError(std::nullopt);
            },
            Qt::QueuedConnection);
}

// ---- The Slack section.

void IntegrationsPageState::refreshSlack()
{
    // The returned task is let go, yet the coroutine runs on to its end. Callers learn the outcome
    // only from the toast.
    refreshSlackWithToast();
}

QCoro::Task<> IntegrationsPageState::refreshSlackWithToast()
{
    // Guarded pointers, because the model and this object may both be deleted while the refresh is
    // awaited. After the wait no member may be touched until `self` has been checked.
    QPointer<IntegrationsViewModel> model = m_viewModel;
    if (!model)
        co_return;
    QPointer<IntegrationsPageState> self(this);
    // The count is taken before the wait and compared after it. If it was 3 and is now 4, the
    // session was rejected during the refresh and neither toast appears.
    const quint64 sessionEnds = model->cloudAuthFailures();
    const bool refreshed = co_await model->refreshSlack();
    // `self` is tested first because m_toast is a member of this object. The toast is read only
    // after the wait, so one set or removed in the meantime is respected.
    if (!self || !m_toast)
        co_return;
    // A session the cloud no longer takes is told once, as the sign-in
    // screen says it: the refresh itself did not fail.
    if (model && model->cloudAuthFailures() != sessionEnds)
        co_return;
    if (refreshed)
        m_toast->show(qtTrId("Channels refreshed"));
    else
        m_toast->showError(qtTrId("Failed to refresh channels"));
}

void IntegrationsPageState::connectSlackWorkspace()
{
    if (m_viewModel)
        m_viewModel->startSlackOAuth();
}

void IntegrationsPageState::requestSlackDisconnect(const QString &workspaceID)
{
    // This only sets the target that opens the dialog. The workspace is disconnected later, when
    // confirm() runs for disconnectSlack.
    setDisconnectTarget(workspaceID);
}

void IntegrationsPageState::loadSlackChannels(const QString &workspaceID)
{
    const QUuid id = QUuid::fromString(workspaceID);
    // fromString() gives a null id for text that is no UUID, so a malformed workspace id is
    // ignored instead of reaching the model.
    if (m_viewModel && !id.isNull())
        m_viewModel->loadSlackChannels(id, false);
}

void IntegrationsPageState::setSlackChannelAgent(const QString &workspaceID,
                                                 const QString &channelID,
                                                 const QString &channelName,
                                                 const QString &agentName)
{
    const QUuid id = QUuid::fromString(workspaceID);
    // An empty agentName is passed on as it is, since empty text means the default agent and not
    // the removal of the assignment.
    if (m_viewModel && !id.isNull())
        m_viewModel->saveSlackChannelMapping(id, channelID, channelName, agentName);
}

} // namespace vantor::app

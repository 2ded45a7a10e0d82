#pragma once

#include "app/connectors/ChannelGroupListModels.h"
#include "app/connectors/ChannelInstallListModel.h"
#include "app/connectors/ConnectorListModel.h"
#include "app/connectors/ConnectorProvider.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/connectors/TeamsConversationListModel.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor::design {
class ToastManager;
}

namespace vantor::app {

// The selected card's wash: three colours from its top-leading to its
// bottom-trailing corner.
struct ConnectorPanelTint
{
    Q_GADGET
    QML_VALUE_TYPE(connectorPanelTint)
    Q_PROPERTY(QColor start MEMBER start)
    Q_PROPERTY(QColor middle MEMBER middle)
    Q_PROPERTY(QColor end MEMBER end)

public:
    QColor start;
    QColor middle;
    QColor end;

    bool operator==(const ConnectorPanelTint &) const = default;
};

// The selected provider's header: its raw value, name, tagline and icon
// and, with a model, the status word and tone of its pill (empty without).
struct ConnectorHeader
{
    Q_GADGET
    QML_VALUE_TYPE(connectorHeader)
    Q_PROPERTY(QString raw MEMBER raw)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString tagline MEMBER tagline)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString word MEMBER word)
    Q_PROPERTY(QString tone MEMBER tone)

public:
    QString raw;
    QString name;
    QString tagline;
    QString icon;
    QString word;
    QString tone;

    bool operator==(const ConnectorHeader &) const = default;
};

// What the LINE section shows: `body` is "unavailable", "linked" or
// "notLinked"; a linked one has its agent's pill and how long ago it was
// linked (empty without a date).
struct LineSectionState
{
    Q_GADGET
    QML_VALUE_TYPE(lineSectionState)
    Q_PROPERTY(QString body MEMBER body)
    Q_PROPERTY(QString agentLabel MEMBER agentLabel)
    Q_PROPERTY(QString linkedAt MEMBER linkedAt)

public:
    QString body = QStringLiteral("notLinked");
    QString agentLabel;
    QString linkedAt;

    bool operator==(const LineSectionState &) const = default;
};

// The connectors, browser and MCP servers page without its drawing: the
// pane it shows, the selected connector with its list rows, header and
// tint, the confirmation targets and the confirmations they open, the
// sheets' closing actions, the polls and refreshes of the connectors pane,
// the Slack section's rows and actions, and the model's messages turned
// into toasts. The connection data lives in the shared model only. Main
// thread only.
class IntegrationsPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("design/feedback/ToastManager.h")
    Q_PROPERTY(vantor::app::IntegrationsViewModel *viewModel READ viewModel WRITE setViewModel
                       NOTIFY viewModelChanged)
    Q_PROPERTY(vantor::design::ToastManager *toast READ toast WRITE setToast NOTIFY toastChanged)
    // "connectors", "browser" or "mcp"; fixed once the page is made.
    Q_PROPERTY(QString pane READ pane WRITE setPane NOTIFY paneChanged)
    Q_PROPERTY(bool isDaemonConnected MEMBER m_isDaemonConnected NOTIFY isDaemonConnectedChanged)
    Q_PROPERTY(QString selectedConnector READ selectedConnectorRaw WRITE selectConnector NOTIFY
                       selectedConnectorChanged)
    // The providers in list order, kept equal to connectorRowList() whenever
    // connectorsChanged.
    Q_PROPERTY(vantor::app::ConnectorListModel *connectorRows READ connectorRowsModel CONSTANT)
    // Why the cloud gave none of the connections' lists, in place of the
    // connectors; empty once a load has read one.
    Q_PROPERTY(QString connectorsLoadFailure READ connectorsLoadFailure NOTIFY connectorsChanged)
    // The selected provider's "raw", "name", "tagline", "icon", "word", "tone".
    Q_PROPERTY(vantor::app::ConnectorHeader header READ header NOTIFY connectorsChanged)
    Q_PROPERTY(vantor::app::ConnectorPanelTint panelTint READ panelTint NOTIFY
                       selectedConnectorChanged)
    // The Slack section's workspaces with their channels, kept equal to
    // slackWorkspaceList() whenever slackChanged.
    Q_PROPERTY(vantor::app::SlackWorkspaceListModel *slackWorkspaces READ slackWorkspacesModel
                       CONSTANT)

    // Counts the changes of what the connect and registration sheets show
    // through the functions below (their fields, field errors, steps, codes
    // and the agents): a binding over those functions reads it, so that it is
    // evaluated again when they would answer differently.
    Q_PROPERTY(int formsRevision READ formsRevision NOTIFY formsChanged)
    // The Feishu/Lark app registration sheet's channel, empty when closed.
    Q_PROPERTY(QString feishuAppRegistrationChannel READ feishuAppRegistrationChannel NOTIFY
                       sheetsChanged)
    Q_PROPERTY(QString disconnectTarget READ disconnectTarget WRITE setDisconnectTarget NOTIFY
                       targetsChanged)
    Q_PROPERTY(QString disconnectFeishuTarget READ disconnectFeishuTarget WRITE
                       setDisconnectFeishuTarget NOTIFY targetsChanged)
    Q_PROPERTY(QString deleteWeComTarget READ deleteWeComTarget WRITE setDeleteWeComTarget NOTIFY
                       targetsChanged)
    Q_PROPERTY(QString deleteWeChatTarget READ deleteWeChatTarget WRITE setDeleteWeChatTarget NOTIFY
                       targetsChanged)
    Q_PROPERTY(QString deleteFeishuAppTarget READ deleteFeishuAppTarget WRITE
                       setDeleteFeishuAppTarget NOTIFY targetsChanged)
    Q_PROPERTY(QString deleteTeamsInstallTarget READ deleteTeamsInstallTarget WRITE
                       setDeleteTeamsInstallTarget NOTIFY targetsChanged)
    Q_PROPERTY(QString unbindTeamsTarget READ unbindTeamsTarget WRITE setUnbindTeamsTarget NOTIFY
                       targetsChanged)
    Q_PROPERTY(bool isShowingLineDisconnect READ isShowingLineDisconnect WRITE
                       setIsShowingLineDisconnect NOTIFY targetsChanged)
    Q_PROPERTY(bool teamsAdvancedExpanded MEMBER m_teamsAdvancedExpanded NOTIFY flagsChanged)
    // The LINE, WeCom, WeChat, Teams and Lark/Feishu sections' rows.
    Q_PROPERTY(vantor::app::LineSectionState lineSection READ lineSection NOTIFY
                       channelSectionsChanged)
    // The WeCom bots, WeChat accounts, bound Teams conversations and
    // self-built Teams bots (the app id as botId), kept equal to their row
    // lists whenever channelSectionsChanged.
    Q_PROPERTY(vantor::app::ChannelInstallListModel *weComRows READ weComRowsModel CONSTANT)
    Q_PROPERTY(vantor::app::ChannelInstallListModel *weChatRows READ weChatRowsModel CONSTANT)
    Q_PROPERTY(vantor::app::TeamsConversationListModel *teamsConversations READ
                       teamsConversationsModel CONSTANT)
    Q_PROPERTY(vantor::app::ChannelInstallListModel *teamsBots READ teamsBotsModel CONSTANT)
    // The engine's badge: its text and design tone.
    Q_PROPERTY(QString daemonBadgeText READ daemonBadgeText NOTIFY isDaemonConnectedChanged)
    Q_PROPERTY(QString daemonBadgeTone READ daemonBadgeTone NOTIFY isDaemonConnectedChanged)
    // The Lark and the Feishu sections' workspaces (the chats of an opened
    // group, loaded once they came) and bots (the app id as botId), kept
    // equal to their row lists whenever channelSectionsChanged.
    Q_PROPERTY(
            vantor::app::FeishuWorkspaceListModel *larkWorkspaces READ larkWorkspacesModel CONSTANT)
    Q_PROPERTY(vantor::app::FeishuWorkspaceListModel *feishuWorkspaces READ feishuWorkspacesModel
                       CONSTANT)
    Q_PROPERTY(vantor::app::ChannelInstallListModel *larkBots READ larkBotsModel CONSTANT)
    Q_PROPERTY(vantor::app::ChannelInstallListModel *feishuBots READ feishuBotsModel CONSTANT)
    // The sheets' agent pickers: the model's agents (the name as value),
    // and the WeChat sheet's, which is "Default" alone while none is
    // loaded; kept equal to their lists whenever formsChanged.
    Q_PROPERTY(vantor::app::ChannelOptionListModel *agentOptions READ agentOptionsModel CONSTANT)
    Q_PROPERTY(vantor::app::ChannelOptionListModel *weChatAgentOptions READ weChatAgentOptionsModel
                       CONSTANT)
    // Whether the model has agents to choose from.
    Q_PROPERTY(bool hasAgents READ hasAgents NOTIFY formsChanged)
    Q_PROPERTY(bool showChromeInfo MEMBER m_showChromeInfo NOTIFY flagsChanged)
    Q_PROPERTY(bool showKeepAliveInfo MEMBER m_showKeepAliveInfo NOTIFY flagsChanged)
    Q_PROPERTY(bool showProfileCloneInfo MEMBER m_showProfileCloneInfo NOTIFY flagsChanged)

public:
    enum class Pane { connectors, browser, mcp };
    // The eight confirmations, in the order the page attaches them.
    enum class Confirmation {
        deleteFeishuApp,
        disconnectSlack,
        disconnectFeishu,
        deleteWeCom,
        deleteWeChat,
        deleteTeamsInstall,
        unbindTeams,
        disconnectLine
    };

    explicit IntegrationsPageState(QObject *parent = nullptr);
    ~IntegrationsPageState() override;

    IntegrationsViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(IntegrationsViewModel *model);
    design::ToastManager *toast() const;
    void setToast(design::ToastManager *toast);
    int formsRevision() const { return m_formsRevision; }
    QString pane() const;
    void setPane(const QString &pane);
    Pane paneKind() const { return m_pane; }

    ConnectorProvider selectedProvider() const { return m_selected; }
    QString selectedConnectorRaw() const { return rawValue(m_selected); }
    // A row's tap; an unknown raw value changes nothing.
    Q_INVOKABLE void selectConnector(const QString &raw);

    QList<ConnectorRow> connectorRowList() const;
    ConnectorListModel *connectorRowsModel() { return &m_connectorRows; }
    ConnectorHeader header() const;
    ConnectorPanelTint panelTint() const;
    // The selected non-Slack section's installs (announced by
    // connectorsChanged): the install's id (none for the LINE link), its
    // label and the confirmation that removes it.
    struct InstallRow
    {
        QString id;
        QString label;
        QString target;
        bool operator==(const InstallRow &) const = default;
    };
    QList<InstallRow> installRows() const;
    QList<SlackWorkspaceRow> slackWorkspaceList() const;
    SlackWorkspaceListModel *slackWorkspacesModel() { return &m_slackWorkspaces; }
    QString feishuAppRegistrationChannel() const;

    QString disconnectTarget() const { return text(m_disconnectTarget); }
    void setDisconnectTarget(const QString &id) { setTarget(m_disconnectTarget, id); }
    QString disconnectFeishuTarget() const { return text(m_disconnectFeishuTarget); }
    void setDisconnectFeishuTarget(const QString &id) { setTarget(m_disconnectFeishuTarget, id); }
    QString deleteWeComTarget() const { return text(m_deleteWeComTarget); }
    void setDeleteWeComTarget(const QString &id) { setTarget(m_deleteWeComTarget, id); }
    QString deleteWeChatTarget() const { return text(m_deleteWeChatTarget); }
    void setDeleteWeChatTarget(const QString &id) { setTarget(m_deleteWeChatTarget, id); }
    QString deleteFeishuAppTarget() const { return text(m_deleteFeishuAppTarget); }
    void setDeleteFeishuAppTarget(const QString &id) { setTarget(m_deleteFeishuAppTarget, id); }
    QString deleteTeamsInstallTarget() const { return text(m_deleteTeamsInstallTarget); }
    void setDeleteTeamsInstallTarget(const QString &id)
    {
        setTarget(m_deleteTeamsInstallTarget, id);
    }
    QString unbindTeamsTarget() const { return text(m_unbindTeamsTarget); }
    void setUnbindTeamsTarget(const QString &id) { setTarget(m_unbindTeamsTarget, id); }
    bool isShowingLineDisconnect() const { return m_isShowingLineDisconnect; }
    void setIsShowingLineDisconnect(bool showing);

    // Whether the confirmation is open (its target set).
    bool isConfirmationOpen(Confirmation kind) const;
    // The destructive button: copies the target's id, starts the model's
    // removal with it (not awaited) and only then empties the target.
    void confirm(Confirmation kind);
    // Any other way the confirmation closes: the target empties, nothing runs.
    void dismissConfirmation(Confirmation kind);
    // The same by name ("deleteFeishuApp", "disconnectSlack", ...).
    Q_INVOKABLE void confirm(const QString &kind);
    Q_INVOKABLE void dismissConfirmation(const QString &kind);

    // A sheet closed by any means: "wecomRegistration", "wechatConnect",
    // "lineConnect", "feishuAppRegistration", "teamsConnect",
    // "teamsRegistration".
    Q_INVOKABLE void closeSheet(const QString &sheet);
    // A connect or registration sheet opened by the page: the same names,
    // "feishuAppRegistration" and "larkAppRegistration" for the app sheet.
    Q_INVOKABLE void presentSheet(const QString &sheet);
    // The WeCom sheet's Register button and its enabling (read on every
    // redraw of the bound fields).
    Q_INVOKABLE void registerWeComBot();
    Q_INVOKABLE bool canRegisterWeCom() const;
    // The WeCom sheet's picker chose an agent. A message the cloud left
    // under the picker is answered by a new choice and goes with it.
    Q_INVOKABLE void chooseWeComAgent(const QString &name);
    // The WeCom administration console's page for a new smart bot: https,
    // the host of the "connectors/wecomConsoleHost" setting and the fixed
    // path; empty when that does not make an address.
    Q_INVOKABLE QUrl weComConsoleURL() const;
    // The Teams sheet's Register button and its enabling, its texts by
    // field ("appId", "appPassword", "form"), and the Developer Portal's
    // address: the "connectors/teamsPortalURL" setting (default
    // https://dev.teams.microsoft.com), empty unless https.
    Q_INVOKABLE void registerTeamsBot();
    Q_INVOKABLE bool canRegisterTeams() const;
    Q_INVOKABLE QString teamsError(const QString &field) const;
    Q_INVOKABLE QUrl teamsPortalURL() const;
    // The WeChat sheet: the login code's picture text ("qrcodeImg", empty
    // without a code), a new code for the chosen agent, the picker's
    // entries ("Default" alone while no agent is loaded) and the agent the
    // confirmed link names (its display name, else the default entry's,
    // else "Default").
    Q_INVOKABLE QString weChatQRImageText() const;
    Q_INVOKABLE void connectWeChat();
    QList<ChannelOptionRow> weChatAgentOptionList() const;
    ChannelOptionListModel *weChatAgentOptionsModel() { return &m_weChatAgentOptions; }
    Q_INVOKABLE QString weChatConnectedAgentLabel() const;
    Q_INVOKABLE QString weChatConnectError() const;
    // The Feishu/Lark app sheet. Its mode: "review" with a viewed install,
    // else "credentials" at step 1 and "permission" after it; the badge
    // shows in review and from step 2; the links go to the console origin
    // of the platform (the "connectors/feishuConsoleOrigin" and
    // "connectors/larkConsoleOrigin" settings); the review's agent line.
    Q_INVOKABLE QString feishuSheetMode() const;
    Q_INVOKABLE bool feishuShowsBadge() const;
    Q_INVOKABLE QUrl feishuDeveloperConsoleURL() const;
    Q_INVOKABLE QUrl feishuPermissionsURL() const;
    Q_INVOKABLE QString feishuReviewAgentLabel() const;
    Q_INVOKABLE QString feishuError(const QString &field) const;
    Q_INVOKABLE bool canRegisterFeishuApp() const;
    Q_INVOKABLE void registerFeishuApp();
    // "lark" exactly is Lark; any other channel, or none, is Feishu.
    static bool isLarkChannel(const QString &channel);
    static QUrl consoleOrigin(bool isLark);
    // The permission page of an app: the origin, "/app/", the trimmed App
    // ID as one escaped path segment and the fixed query; empty for a
    // blank App ID or an address that does not form.
    static QUrl permissionsURL(const QUrl &origin, const QString &appID);
    // The review's agent: "Default" for a blank name, else the display
    // name of the first agent of that name, else the name itself.
    static QString reviewAgentLabel(const QString &name,
                                    const QList<IntegrationsViewModel::AgentItem> &agents);
    // The model's agents for a sheet's picker: the name (stored) as value.
    QList<ChannelOptionRow> agentOptionList() const;
    ChannelOptionListModel *agentOptionsModel() { return &m_agentOptions; }
    bool hasAgents() const;
    // The picker's shown entry for a selected agent name: its display name,
    // else the name itself ("Default" for the empty name).
    Q_INVOKABLE QString agentLabel(const QString &name) const;
    // The display name of the first loaded agent of that name, empty when
    // none has it.
    Q_INVOKABLE QString listedAgentLabel(const QString &name) const;
    // The WeCom form's texts by field ("botId", "botSecret", "agentName",
    // "form"), empty when none.
    Q_INVOKABLE QString weComError(const QString &field) const;

    // The connectors pane came on screen / left it.
    Q_INVOKABLE void connectorsPaneAppeared();
    QString connectorsLoadFailure() const;
    // Reads the connections' lists again (the failure's Retry).
    Q_INVOKABLE void retryConnectors();
    Q_INVOKABLE void connectorsPaneDisappeared();
    // The application became active, inactive, hidden (connectors pane on
    // screen only).
    void scenePhaseChanged(Qt::ApplicationState state);

    // ---- The Slack section's controls.
    Q_INVOKABLE void refreshSlack();
    Q_INVOKABLE void connectSlackWorkspace();
    Q_INVOKABLE void requestSlackDisconnect(const QString &workspaceID);
    // A group opened: its channels load (the cloud's refresh not asked).
    Q_INVOKABLE void loadSlackChannels(const QString &workspaceID);
    // "Set agent" (the empty name) or a picker choice.
    Q_INVOKABLE void setSlackChannelAgent(const QString &workspaceID, const QString &channelID,
                                          const QString &channelName, const QString &agentName);

    // ---- The LINE, WeCom, WeChat, Teams and Lark/Feishu sections.
    LineSectionState lineSection() const;
    QList<ChannelInstallRow> weComRowList() const;
    QList<ChannelInstallRow> weChatRowList() const;
    ChannelInstallListModel *weComRowsModel() { return &m_weComRows; }
    ChannelInstallListModel *weChatRowsModel() { return &m_weChatRows; }
    QList<TeamsConversationRow> teamsConversationList() const;
    QList<ChannelInstallRow> teamsBotList() const;
    TeamsConversationListModel *teamsConversationsModel() { return &m_teamsConversations; }
    ChannelInstallListModel *teamsBotsModel() { return &m_teamsBots; }
    QString daemonBadgeText() const;
    QString daemonBadgeTone() const;
    // A Lark ("lark") or Feishu (any other platform) section's rows.
    static QList<FeishuWorkspaceRow> feishuWorkspaceList(const IntegrationsViewModel &model,
                                                         const QString &platform);
    static QList<ChannelInstallRow> feishuBotList(const IntegrationsViewModel &model,
                                                  const QString &platform, const QDateTime &now);
    FeishuWorkspaceListModel *larkWorkspacesModel() { return &m_larkWorkspaces; }
    FeishuWorkspaceListModel *feishuWorkspacesModel() { return &m_feishuWorkspaces; }
    ChannelInstallListModel *larkBotsModel() { return &m_larkBots; }
    ChannelInstallListModel *feishuBotsModel() { return &m_feishuBots; }
    // The section's Refresh tooltip.
    Q_INVOKABLE QString feishuRefreshTooltip(const QString &platform) const;
    // "Refresh": a toast when the reload succeeded; a failure is the
    // model's error toast.
    Q_INVOKABLE void refreshWeCom();
    Q_INVOKABLE void refreshWeChat();
    Q_INVOKABLE void refreshFeishu(const QString &platform);
    // A workspace group's content came on screen: its chats load.
    Q_INVOKABLE void loadFeishuChats(const QString &installID);
    // "Set agent": the default agent, every message.
    Q_INVOKABLE void setFeishuChatDefaultAgent(const QString &installID, const QString &chatID,
                                               const QString &chatName);
    Q_INVOKABLE void chooseFeishuReplyMode(const QString &installID, const QString &chatID,
                                           const QString &chatName, const QString &mode);
    // The chat's reply mode is read when the save starts.
    Q_INVOKABLE void chooseFeishuChatAgent(const QString &installID, const QString &chatID,
                                           const QString &chatName, const QString &agentName);
    Q_INVOKABLE void showFeishuAppDetails(const QString &botID);
    // "Setup guide" of a section ("wecom", "teams", "lark").
    Q_INVOKABLE void openChannelSetupGuide(const QString &topic);

Q_SIGNALS:
    void channelSectionsChanged();
    void viewModelChanged();
    void toastChanged();
    void paneChanged();
    void isDaemonConnectedChanged();
    void selectedConnectorChanged();
    void connectorsChanged();
    void slackChanged();
    void targetsChanged();
    void flagsChanged();
    void sheetsChanged();
    void formsChanged();

private:
    static QString text(const std::optional<QUuid> &id)
    {
        return id ? id->toString(QUuid::WithoutBraces) : QString();
    }
    void setTarget(std::optional<QUuid> &target, const QString &id);
    std::optional<QUuid> *targetOf(Confirmation kind);
    void showSaveMessage();
    void showError();
    QCoro::Task<> refreshSlackWithToast();
    QCoro::Task<> refreshChannelWithToast(QString channel);

    ConnectorListModel m_connectorRows;
    ChannelInstallListModel m_weComRows;
    ChannelInstallListModel m_weChatRows;
    TeamsConversationListModel m_teamsConversations;
    ChannelInstallListModel m_teamsBots;
    ChannelOptionListModel m_agentOptions;
    ChannelOptionListModel m_weChatAgentOptions;
    SlackWorkspaceListModel m_slackWorkspaces;
    FeishuWorkspaceListModel m_larkWorkspaces;
    FeishuWorkspaceListModel m_feishuWorkspaces;
    ChannelInstallListModel m_larkBots;
    ChannelInstallListModel m_feishuBots;
    QPointer<IntegrationsViewModel> m_viewModel;
    QPointer<design::ToastManager> m_toast;
    QList<QMetaObject::Connection> m_modelConnections;
    int m_formsRevision = 0;
    Pane m_pane = Pane::connectors;
    bool m_isDaemonConnected = false;
    bool m_paneOnScreen = false;
    ConnectorProvider m_selected = ConnectorProvider::slack;
    std::optional<QUuid> m_disconnectTarget;
    std::optional<QUuid> m_disconnectFeishuTarget;
    std::optional<QUuid> m_deleteWeComTarget;
    std::optional<QUuid> m_deleteWeChatTarget;
    std::optional<QUuid> m_deleteFeishuAppTarget;
    std::optional<QUuid> m_deleteTeamsInstallTarget;
    std::optional<QUuid> m_unbindTeamsTarget;
    bool m_isShowingLineDisconnect = false;
    bool m_teamsAdvancedExpanded = false;
    bool m_showChromeInfo = false;
    bool m_showKeepAliveInfo = false;
    bool m_showProfileCloneInfo = false;
};

} // namespace vantor::app

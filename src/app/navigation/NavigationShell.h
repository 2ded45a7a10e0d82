#pragma once

#include "app/agents/list/AgentEditTarget.h"
#include "app/agents/list/AgentItemListModel.h"
#include "app/navigation/PaletteItemListModel.h"
#include "app/navigation/PaletteItems.h"
#include "app/navigation/ShellSection.h"
#include "app/navigation/ShellSectionListModel.h"
#include "app/shell/TaskWindowRequest.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {
class DaemonChatViewModel;
class DaemonManager;
namespace design {
class ToastManager;
}
class MorvaneClient;
class PaletteSearchClient;
namespace platform {
class Defaults;
}
namespace meeting {
class MeetingController;
}
} // namespace vantor

namespace vantor::app {

class AgentEditorViewModel;
class AgentSplitView;
class BillingCoordinator;
class CommandPaletteModel;
class DashboardViewModel;
class IntegrationsViewModel;
class WhatsNewController;

// Where the shell hands task-window requests: the task surface store.
class ShellTaskSurface
{
public:
    virtual ~ShellTaskSurface() = default;
    virtual QCoro::Task<> handle(TaskWindowRequest request) = 0;
    // Stops the hand-off still running (and any not started yet).
    virtual void cancelHandling() = 0;
    // Loads the agents when the chat model knows no default agent, then
    // selects the default agent when none is selected.
    virtual QCoro::Task<> prepareAgents() { co_return; }
    // The main window's key state and whether it shows the task list; each
    // write is followed by the chat model's messages-view sync.
    virtual void setMainWindowKey(bool) { }
    virtual void setMainChatVisible(bool) { }
};

// What the shell is built with. Anything left empty is the application's
// shared instance (tests give their own).
struct NavigationShellEnvironment
{
    DaemonChatViewModel *chatModel = nullptr;
    AgentEditorViewModel *agentEditor = nullptr;
    ShellTaskSurface *taskSurface = nullptr;
    PendingTaskRequestBox *pendingBox = nullptr;
    // TaskWindowCoordinator::open and openNewSessionWithAgent.
    std::function<void(const TaskWindowRequest &)> openTaskWindow;
    std::function<void(const QString &)> openNewSessionWithAgent;
    // The shared projects store's isSupported; the owner calls
    // projectsSupportChanged() when it changes.
    std::function<bool()> projectsSupported;
    meeting::MeetingController *meetings = nullptr;
    std::function<bool()> meetingCaptureAvailable;
    WhatsNewController *whatsNew = nullptr;
    platform::Defaults *defaults = nullptr;
    // QDesktopServices::openUrl.
    std::function<void(const QUrl &)> openUrl;
    // QLocale::system().uiLanguages().
    std::function<QStringList()> preferredLanguages;
    // The engine client the palette searches with.
    std::shared_ptr<const PaletteSearchClient> paletteClient;
    // The engine supervisor: its state for the connectors pages, its
    // capability state for the integrations model. None in tests.
    DaemonManager *daemonManager = nullptr;
    // Where the shell's own notices go; none shows nothing.
    design::ToastManager *toasts = nullptr;
    // QClipboard::setText.
    std::function<void(const QString &)> setClipboardText;
};

// The main window's navigation: which section and sidebar are shown, where
// "back" returns to, the last customize and settings sections, and the one
// navigation waiting behind the "Unsaved Changes" alert while the agents page
// holds unsaved edits. Links and task-window requests pass the same guard.
// GUI thread only.
class NavigationShell : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window's host makes the one navigation shell")
    Q_MOC_INCLUDE("app/agents/editor/AgentEditorViewModel.h")
    Q_MOC_INCLUDE("app/billing/BillingCoordinator.h")
    Q_MOC_INCLUDE("app/connectors/IntegrationsViewModel.h")
    Q_MOC_INCLUDE("app/dashboard/DashboardViewModel.h")
    Q_MOC_INCLUDE("chat/model/DaemonChatViewModel.h")
    Q_MOC_INCLUDE("design/feedback/ToastManager.h")
    Q_MOC_INCLUDE("app/navigation/CommandPaletteModel.h")
    Q_MOC_INCLUDE("engine/supervisor/DaemonManager.h")
    Q_MOC_INCLUDE("meeting/control/MeetingController.h")
    Q_PROPERTY(int selectedSection READ selectedSectionValue NOTIFY navigationChanged)
    Q_PROPERTY(QString selectedSectionTitle READ selectedSectionTitle NOTIFY navigationChanged)
    Q_PROPERTY(int sidebarMode READ sidebarModeValue NOTIFY navigationChanged)
    Q_PROPERTY(QVariant pendingSettingsTab READ pendingSettingsTabValue NOTIFY navigationChanged)
    Q_PROPERTY(bool showCommandPalette READ showCommandPalette WRITE setShowCommandPalette NOTIFY
                       showCommandPaletteChanged)
    Q_PROPERTY(
            vantor::app::CommandPaletteModel *palette READ palette NOTIFY showCommandPaletteChanged)
    Q_PROPERTY(bool showNavigationUnsavedAlert READ showNavigationUnsavedAlert WRITE
                       setShowNavigationUnsavedAlert NOTIFY showNavigationUnsavedAlertChanged)
    Q_PROPERTY(bool showMeetingStartConfirmation READ showMeetingStartConfirmation NOTIFY
                       showMeetingStartConfirmationChanged)
    Q_PROPERTY(QString accountDisplayName READ accountDisplayName NOTIFY accountChanged)
    Q_PROPERTY(QUrl accountPictureUrl READ accountPictureURL NOTIFY accountChanged)
    // The chat sidebar's rows (ShellSection values) and its More row.
    // The chat sidebar's top block: its sections but the two folded under More.
    Q_PROPERTY(vantor::app::ShellSectionListModel *topChatSections READ topChatSections CONSTANT)
    Q_PROPERTY(bool sidebarMoreExpanded READ sidebarMoreExpanded WRITE setSidebarMoreExpanded NOTIFY
                       navigationChanged)
    Q_PROPERTY(bool isMoreExpanded READ isMoreExpanded NOTIFY navigationChanged)
    Q_PROPERTY(bool isMoreSectionSelected READ isMoreSectionSelected NOTIFY navigationChanged)
    // The detail column's window title: empty for the task list.
    Q_PROPERTY(QString detailTitle READ detailTitle NOTIFY navigationChanged)
    Q_PROPERTY(int skillsInitialTab READ skillsInitialTab WRITE setSkillsInitialTab NOTIFY
                       skillsInitialTabChanged)
    Q_PROPERTY(bool showingGlobalAgentSettings READ showingGlobalAgentSettings WRITE
                       setShowingGlobalAgentSettings NOTIFY agentEditingChanged)
    Q_PROPERTY(bool globalAgentSettingsDirty READ globalAgentSettingsDirty WRITE
                       setGlobalAgentSettingsDirty NOTIFY agentEditingChanged)
    // The global agent settings' save is under way: it cannot be called
    // back, and a navigation asked for meanwhile waits for its end.
    Q_PROPERTY(bool globalAgentSettingsSaving READ globalAgentSettingsSaving WRITE
                       setGlobalAgentSettingsSaving NOTIFY agentEditingChanged)
    Q_PROPERTY(QString globalAgentSettingsReloadTrigger READ globalAgentSettingsReloadTriggerText
                       NOTIFY agentEditingChanged)
    // The agent the agents list edits; closed while none is.
    Q_PROPERTY(vantor::app::AgentEditTarget editingAgentInAgentsView READ editingAgentValue WRITE
                       setEditingAgentValue NOTIFY agentEditingChanged)
    Q_PROPERTY(bool projectsSupported READ projectsSupported NOTIFY chatSectionsChanged)
    Q_PROPERTY(bool isDaemonConnected READ isDaemonConnected NOTIFY daemonStateChanged)
    // Sessions whose work runs: the Home row's badge.
    Q_PROPERTY(int runningSessionCount READ runningSessionCount NOTIFY runningSessionCountChanged)
    Q_PROPERTY(bool hasSelectedAgent READ hasSelectedAgent NOTIFY chatModelChanged)
    // The chat model's agents in its order, for the agents page.
    Q_PROPERTY(vantor::app::AgentItemListModel *agentList READ agentList CONSTANT)
    Q_PROPERTY(bool isAppeared READ isAppeared NOTIFY appearedChanged)
    Q_PROPERTY(vantor::app::ShellSectionListModel *capabilitySections READ capabilitySectionRows
                       CONSTANT)
    Q_PROPERTY(
            vantor::app::ShellSectionListModel *settingsSections READ settingsSectionRows CONSTANT)
    // The models the shell hands its pages.
    Q_PROPERTY(vantor::DaemonChatViewModel *chatModel READ chatModel CONSTANT)
    Q_PROPERTY(vantor::app::DashboardViewModel *dashboardVM READ dashboardVM CONSTANT)
    Q_PROPERTY(vantor::app::IntegrationsViewModel *integrationsVM READ integrationsVM CONSTANT)
    Q_PROPERTY(vantor::app::BillingCoordinator *billingCoordinator READ billingCoordinator CONSTANT)
    Q_PROPERTY(vantor::app::AgentEditorViewModel *agentEditorVM READ agentEditorVM CONSTANT)
    Q_PROPERTY(vantor::design::ToastManager *toastManager READ toastManager CONSTANT)
    // The engine's supervisor and the meeting controller (their modules have
    // no QML types; the application's module registers them).
    Q_PROPERTY(vantor::DaemonManager *daemonManager READ daemonManager CONSTANT)
    Q_PROPERTY(
            vantor::meeting::MeetingController *meetingController READ meetingController CONSTANT)
    // The cloud client's base address, empty without one (the schedules
    // page reloads when it changes).
    Q_PROPERTY(QString cloudBaseURL READ cloudBaseURLText NOTIFY cloudClientChanged)

public:
    using Environment = NavigationShellEnvironment;

    struct EditingAgent
    {
        enum class Kind { named, defaultAgent };
        Kind kind = Kind::named;
        QString name;
        bool operator==(const EditingAgent &) const = default;
    };

    struct PendingNavigation
    {
        enum class Kind { section, settings, deepLink, taskRequest, agentListReset, returnToChat };
        Kind kind = Kind::section;
        ShellSection section = ShellSection::dashboard;
        std::optional<int> tab;
        QUrl url;
        std::optional<TaskWindowRequest> request;
    };

    // The most request ids remembered; the oldest goes first.
    static constexpr int handledRequestCapacity = 50;
    // The help site without the language and "/help/"; the "helpSiteBaseURL"
    // setting overrides it.
    static constexpr QStringView defaultHelpSiteBase = u"https://help.morvane.run/";
    static constexpr QStringView helpSiteBaseKey = u"helpSiteBaseURL";

    explicit NavigationShell(Environment environment = {}, QObject *parent = nullptr);
    ~NavigationShell() override;

    // ---- State.
    ShellSection selectedSection() const { return m_selectedSection; }
    ShellSidebarMode sidebarMode() const { return m_sidebarMode; }
    ShellSection returnSectionAfterSubsidebar() const { return m_returnSection; }
    ShellSection lastCustomizeSection() const { return m_lastCustomizeSection; }
    ShellSection lastSettingsSection() const { return m_lastSettingsSection; }
    std::optional<int> pendingSettingsTab() const { return m_pendingSettingsTab; }
    const std::optional<EditingAgent> &editingAgentInAgentsView() const { return m_editingAgent; }
    void setEditingAgentInAgentsView(std::optional<EditingAgent> agent);
    bool showingGlobalAgentSettings() const { return m_showingGlobalAgentSettings; }
    void setShowingGlobalAgentSettings(bool showing);
    bool globalAgentSettingsDirty() const { return m_globalAgentSettingsDirty; }
    bool globalAgentSettingsSaving() const { return m_globalAgentSettingsSaving; }
    void setGlobalAgentSettingsSaving(bool saving);
    void setGlobalAgentSettingsDirty(bool dirty);
    QUuid globalAgentSettingsReloadTrigger() const { return m_reloadTrigger; }
    const std::optional<PendingNavigation> &pendingNavigation() const { return m_pending; }
    bool showNavigationUnsavedAlert() const { return m_showUnsavedAlert; }
    void setShowNavigationUnsavedAlert(bool show);
    bool showCommandPalette() const { return m_showCommandPalette; }
    void setShowCommandPalette(bool show);
    bool sidebarMoreExpanded() const;
    bool showMeetingStartConfirmation() const { return m_showMeetingStartConfirmation; }
    bool hasTaskRequestTask() const { return m_taskRequestTask.has_value(); }
    int handledTaskRequestCount() const { return int(m_handledOrder.size()); }

    // Derived.
    bool hasUnsavedAgentChanges() const;
    bool isMoreExpanded() const;
    bool isMoreSectionSelected() const;
    // Follows the engine's support for projects.
    void refreshTopChatSections();
    QList<ShellSection> chatSections() const;
    bool projectsSupported() const;

    // ---- Owned models of other pages.
    IntegrationsViewModel *integrationsVM() const { return m_integrations; }
    BillingCoordinator *billingCoordinator() const { return m_billing; }
    DashboardViewModel *dashboardVM() const { return m_dashboard; }
    AgentEditorViewModel *agentEditorVM() const { return m_agentEditor; }
    const std::shared_ptr<MorvaneClient> &morvaneClient() const { return m_morvaneClient; }
    void setMorvaneClient(std::shared_ptr<MorvaneClient> client);
    QString cloudBaseURLText() const;

    // ---- Shared steps.
    void resetAgentEditingState();
    void resetAgentList();
    void rememberReturnSection();
    void enterCustomize();

    // ---- Guarded navigation.
    void selectSection(ShellSection section);
    void selectSubmenuSection(ShellSection section);
    void leaveSubmenu();
    void openSettings(std::optional<int> tab);
    // From vdEditAgent: an empty name does nothing.
    void editAgent(const QString &name);
    void handleDeepLinkNotification(const QUrl &url);
    void handleTaskRequest(const TaskWindowRequest &request);
    // The requests that waited in the coordinator's box before the shell
    // appeared, oldest first.
    void takeWaitingRequests();

    // ---- Unguarded.
    void toggleCommandPalette();
    void jumpToSection(ShellSection section);
    void handleDeepLink(const QUrl &url);
    void applyTaskRequest(const TaskWindowRequest &request);
    void showMeetings(bool startRecording);
    Q_INVOKABLE void confirmMeetingStart();
    Q_INVOKABLE void cancelMeetingStart();
    Q_INVOKABLE void discardChangesAndNavigate();
    Q_INVOKABLE void cancelPendingNavigation();
    // The settings view has handled the tab it was asked for.
    Q_INVOKABLE void clearPendingSettingsTab();
    QCoro::Task<> refreshBilling();
    QCoro::Task<> refreshIntegrations();
    // Stops the hand-off still running (the shell leaves the screen).
    void cancelTaskRequestTask();

    // ---- On screen. The notification and value observers, the keyed
    // billing and integration loads and the appear task live from appear()
    // to disappear(); appearing twice without disappearing changes nothing.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    bool isAppeared() const { return m_appeared; }
    // The window's key state, observed while on screen.
    Q_INVOKABLE void setWindowActive(bool active);
    // How many appearances ran their appear task to its end (tests).
    int completedAppearTasks() const { return m_completedAppearTasks; }

    // ---- The detail column's callbacks (see the routing).
    Q_INVOKABLE void dashboardNavigate(int section);
    // The same by the section's raw value ("Agents"); an unknown one
    // changes nothing.
    Q_INVOKABLE void dashboardNavigateTo(const QString &rawSection);
    Q_INVOKABLE void meetingsOpenSettings();
    Q_INVOKABLE void globalAgentSettingsBack();
    Q_INVOKABLE void showGlobalAgentSettings();
    Q_INVOKABLE void createAgent();
    Q_INVOKABLE void deleteAgent(const QString &name);
    // The agent by its id (empty for the default agent) and name.
    Q_INVOKABLE void startChat(const QString &agentID, const QString &agentName);
    Q_INVOKABLE void startChatWithPrompt(const QString &agentID, const QString &agentName,
                                         const QString &prompt);
    Q_INVOKABLE void agentSaved();
    Q_INVOKABLE void agentCreated(const QString &name);
    // The create-agent sheet was dismissed.
    Q_INVOKABLE void dismissCreateAgent();
    // The agents list was shown: its agents are read again.
    Q_INVOKABLE void agentsListShown();
    // Hands the agents page (AgentSplitModel) the cloud client its editor
    // loads use.
    // Hands the agents page the cloud client, now and whenever it changes.
    Q_INVOKABLE void prepareAgentsPage(QObject *page);
    // The back action of the agent editor: the agents list again.
    Q_INVOKABLE void stopEditingAgent();
    // Leaving the connectors pane stops its polls.
    Q_INVOKABLE void connectorsPaneLeft();
    // Showing the skills page: the tab it opens on applies once.
    Q_INVOKABLE void skillsPageShown();
    // The title of a loaded session, or undefined.
    Q_INVOKABLE QVariant sessionTitleFor(const QString &sessionID) const;
    // The chat sidebar's new-task button.
    Q_INVOKABLE void newTask();
    // The task list's navigate-to-chat: no unsaved-changes check.
    Q_INVOKABLE void navigateToChat();
    Q_INVOKABLE void selectSectionValue(int section);
    Q_INVOKABLE void selectSubmenuSectionValue(int section);
    Q_INVOKABLE void leaveSubmenuFromView() { leaveSubmenu(); }

    int skillsInitialTab() const { return m_skillsInitialTab; }
    void setSkillsInitialTab(int tab);
    void setSidebarMoreExpanded(bool expanded);
    ShellSectionListModel *topChatSections() { return &m_topChatSections; }
    ShellSectionListModel *capabilitySectionRows() { return &m_capabilitySections; }
    ShellSectionListModel *settingsSectionRows() { return &m_settingsSections; }
    DaemonChatViewModel *chatModel() const { return m_env.chatModel; }
    design::ToastManager *toastManager() const { return m_env.toasts; }
    DaemonManager *daemonManager() const { return m_env.daemonManager; }
    meeting::MeetingController *meetingController() const { return m_env.meetings; }
    QString detailTitle() const;
    QString globalAgentSettingsReloadTriggerText() const { return m_reloadTrigger.toString(); }
    AgentEditTarget editingAgentValue() const;
    void setEditingAgentValue(const AgentEditTarget &value);
    bool isDaemonConnected() const;
    int runningSessionCount() const;
    bool hasSelectedAgent() const;
    app::AgentItemListModel *agentList() { return &m_agentList; }

    // ---- Account menu.
    QString accountDisplayName() const;
    QUrl accountPictureURL() const;
    static QString helpLanguageCode(const QStringList &preferredLanguages);
    QUrl helpPageURL() const;
    Q_INVOKABLE void openHelpPage();
    Q_INVOKABLE void showAllNotes();
    Q_INVOKABLE void postSignOut();

    // ---- Palette.
    QList<PaletteCommand> paletteCommands() const;
    void handlePaletteCommand(const PaletteCommand &command);
    void handlePaletteAgent(const PaletteAgent &agent);
    void handlePaletteSession(const SessionReference &session);
    QCoro::Task<QList<SessionReference>> searchPaletteSessions(QString query) const;
    QList<PaletteAgent> paletteAgents() const;
    QList<SessionReference> paletteSessions() const;
    CommandPaletteModel *palette() const { return m_palette; }

    // ---- For QML (section and mode by their enumeration numbers).
    int selectedSectionValue() const { return int(m_selectedSection); }
    QString selectedSectionTitle() const;
    int sidebarModeValue() const { return int(m_sidebarMode); }
    QVariant pendingSettingsTabValue() const;
    Q_INVOKABLE void selectSectionNamed(const QString &rawValue);
    Q_INVOKABLE void openSettingsTab(const QVariant &tab);

public Q_SLOTS:
    void projectsSupportChanged();

Q_SIGNALS:
    void cloudClientChanged();
    void navigationChanged();
    void showCommandPaletteChanged();
    void showNavigationUnsavedAlertChanged();
    void showMeetingStartConfirmationChanged();
    void accountChanged();
    void agentEditingChanged();
    void chatSectionsChanged();
    void skillsInitialTabChanged();
    void daemonStateChanged();
    void chatModelChanged();
    void runningSessionCountChanged();
    void appearedChanged();

private:
    bool guard(PendingNavigation navigation);
    // The agent editor's save has ended: a navigation that waited for it goes
    // on, or is asked about when changes are left.
    void agentSaveEnded();
    void applySection(ShellSection section);
    void applySubmenuSection(ShellSection section);
    void applyReturnToChat();
    void applySettingsFromStep3(std::optional<int> tab);
    void applyEditAgent(const QString &name);
    void applyPending(const PendingNavigation &navigation);
    void setSelected(ShellSidebarMode mode, ShellSection section);
    bool wouldStartMeeting() const;
    void rememberHandled(const QUuid &id, bool *alreadyHandled);
    static QCoro::Task<> runHandOff(ShellTaskSurface *surface, TaskWindowRequest request);
    void observe(QMetaObject::Connection connection) { m_observers.append(connection); }
    void restartKeyedLoads();
    static QCoro::Task<> runAppearTask(QPointer<NavigationShell> shell, quint64 appearance);
    void showShareNotice();
    void forwardCapabilityState();
    void projectSupportLost();
    void startDetectedMeeting();
    void showComputerUseNotice(bool allowed);
    void syncMainChatVisible();
    // The billing coordinator and the integrations model hear whether their
    // page (Plans & Billing, Connectors) is on screen.
    void syncPagesShown();
    std::optional<QUrl> cloudKey() const;

    Environment m_env;
    ShellSection m_selectedSection = ShellSection::dashboard;
    ShellSidebarMode m_sidebarMode = ShellSidebarMode::chat;
    ShellSection m_returnSection = ShellSection::dashboard;
    ShellSection m_lastCustomizeSection = ShellSection::agents;
    ShellSection m_lastSettingsSection = ShellSection::settingsGeneral;
    int m_skillsInitialTab = 0;
    std::optional<EditingAgent> m_editingAgent;
    bool m_showingGlobalAgentSettings = false;
    bool m_globalAgentSettingsDirty = false;
    bool m_globalAgentSettingsSaving = false;
    QUuid m_reloadTrigger = QUuid::createUuid();
    std::optional<PendingNavigation> m_pending;
    // m_pending waits for the agent editor's save, not for an answer.
    bool m_pendingAfterSave = false;
    bool m_showUnsavedAlert = false;
    std::optional<int> m_pendingSettingsTab;
    bool m_showCommandPalette = false;
    bool m_showMeetingStartConfirmation = false;
    std::optional<quint64> m_taskRequestTask;
    quint64 m_handOffGeneration = 0;
    // The newest ids last; the set mirrors the list.
    QList<QUuid> m_handledOrder;
    QSet<QUuid> m_handled;
    std::shared_ptr<MorvaneClient> m_morvaneClient;
    // The agents page on screen, which follows the cloud client.
    QPointer<AgentSplitView> m_agentsPage;
    IntegrationsViewModel *m_integrations = nullptr;
    BillingCoordinator *m_billing = nullptr;
    DashboardViewModel *m_dashboard = nullptr;
    AgentEditorViewModel *m_agentEditor = nullptr;
    CommandPaletteModel *m_palette = nullptr;
    // The palette's rows: kept when it closes, so it fades out as it was.
    PaletteItemListModel m_paletteRows;
    ShellSectionListModel m_topChatSections;
    ShellSectionListModel m_capabilitySections;
    AgentItemListModel m_agentList;
    ShellSectionListModel m_settingsSections;

    bool m_appeared = false;
    // Bumped by each appearance and disappearance: a task of an older one
    // finds it changed and stops.
    quint64 m_appearance = 0;
    int m_completedAppearTasks = 0;
    QList<QMetaObject::Connection> m_observers;
    bool m_windowActive = false;
    bool m_lastProjectsSupported = false;
    // The base address the keyed loads last started with; nullopt inside
    // means no client.
    std::optional<std::optional<QUrl>> m_keyedLoadsKey;
};

} // namespace vantor::app

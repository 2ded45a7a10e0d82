#pragma once

#include "app/navigation/PaletteItems.h"
#include "app/navigation/ShellSection.h"
#include "app/shell/TaskWindowRequest.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {
class DaemonChatViewModel;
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
};

// The main window's navigation: which section and sidebar are shown, where
// "back" returns to, the last customize and settings sections, and the one
// navigation waiting behind the "Unsaved Changes" alert while the agents page
// holds unsaved edits. Links and task-window requests pass the same guard.
// GUI thread only.
class NavigationShell : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int selectedSection READ selectedSectionValue NOTIFY navigationChanged)
    Q_PROPERTY(QString selectedSectionTitle READ selectedSectionTitle NOTIFY navigationChanged)
    Q_PROPERTY(int sidebarMode READ sidebarModeValue NOTIFY navigationChanged)
    Q_PROPERTY(QVariant pendingSettingsTab READ pendingSettingsTabValue NOTIFY navigationChanged)
    Q_PROPERTY(bool showCommandPalette READ showCommandPalette WRITE setShowCommandPalette NOTIFY
                       showCommandPaletteChanged)
    Q_PROPERTY(QObject *palette READ paletteObject NOTIFY showCommandPaletteChanged)
    Q_PROPERTY(bool showNavigationUnsavedAlert READ showNavigationUnsavedAlert WRITE
                       setShowNavigationUnsavedAlert NOTIFY showNavigationUnsavedAlertChanged)
    Q_PROPERTY(bool showMeetingStartConfirmation READ showMeetingStartConfirmation NOTIFY
                       showMeetingStartConfirmationChanged)
    Q_PROPERTY(QString accountDisplayName READ accountDisplayName NOTIFY accountChanged)
    Q_PROPERTY(QUrl accountPictureUrl READ accountPictureURL NOTIFY accountChanged)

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
    QList<ShellSection> chatSections() const;
    bool projectsSupported() const;

    // ---- Owned models of other pages.
    IntegrationsViewModel *integrationsVM() const { return m_integrations; }
    BillingCoordinator *billingCoordinator() const { return m_billing; }
    DashboardViewModel *dashboardVM() const { return m_dashboard; }
    AgentEditorViewModel *agentEditorVM() const { return m_agentEditor; }
    const std::shared_ptr<MorvaneClient> &morvaneClient() const { return m_morvaneClient; }
    void setMorvaneClient(std::shared_ptr<MorvaneClient> client);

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
    QCoro::Task<> refreshBilling();
    QCoro::Task<> refreshIntegrations();
    // Stops the hand-off still running (the shell leaves the screen).
    void cancelTaskRequestTask();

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
    QObject *paletteObject() const;
    Q_INVOKABLE void selectSectionNamed(const QString &rawValue);
    Q_INVOKABLE void openSettingsTab(const QVariant &tab);

public Q_SLOTS:
    void projectsSupportChanged();

Q_SIGNALS:
    void navigationChanged();
    void showCommandPaletteChanged();
    void showNavigationUnsavedAlertChanged();
    void showMeetingStartConfirmationChanged();
    void accountChanged();
    void agentEditingChanged();
    void chatSectionsChanged();

private:
    bool guard(PendingNavigation navigation);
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
    QUuid m_reloadTrigger = QUuid::createUuid();
    std::optional<PendingNavigation> m_pending;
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
    IntegrationsViewModel *m_integrations = nullptr;
    BillingCoordinator *m_billing = nullptr;
    DashboardViewModel *m_dashboard = nullptr;
    AgentEditorViewModel *m_agentEditor = nullptr;
    CommandPaletteModel *m_palette = nullptr;
};

} // namespace vantor::app

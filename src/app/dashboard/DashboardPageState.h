#pragma once

#include "app/dashboard/DashboardActivity.h"
#include "app/dashboard/DashboardEventFeed.h"
#include "app/dashboard/DashboardHero.h"
#include "app/dashboard/DashboardSuggestionEngine.h"
#include "core/Capabilities.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {
class DaemonClient;
class DaemonChatViewModel;
class DaemonManager;
namespace platform {
class AppNotifications;
class Defaults;
} // namespace platform
} // namespace vantor

namespace vantor::app {

class BillingCoordinator;
class DashboardViewModel;
class IntegrationsViewModel;
struct TaskWindowRequest;

// The home page's own state and operations: the start-up task that asks
// the engine for the facts the cards depend on, the suggestion engine made
// once, the reactions to changes that affect the cards, what cards, the
// hero and activity entries ask for, the sheets' outcomes, and the layout
// rules of the column and the activity panel. Main thread.
class DashboardPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("app/billing/BillingCoordinator.h")
    Q_MOC_INCLUDE("app/connectors/IntegrationsViewModel.h")
    Q_MOC_INCLUDE("app/dashboard/DashboardViewModel.h")
    Q_MOC_INCLUDE("chat/model/DaemonChatViewModel.h")
    Q_MOC_INCLUDE("engine/supervisor/DaemonManager.h")
    Q_PROPERTY(vantor::DaemonManager *daemonManager READ daemonManager WRITE setDaemonManager NOTIFY
                       inputsChanged)
    Q_PROPERTY(vantor::DaemonChatViewModel *daemonViewModel READ daemonViewModel WRITE
                       setDaemonViewModel NOTIFY inputsChanged)
    Q_PROPERTY(vantor::app::DashboardViewModel *dashboardVM READ dashboardVM WRITE setDashboardVM
                       NOTIFY inputsChanged)
    Q_PROPERTY(vantor::app::IntegrationsViewModel *integrationsVM READ integrationsVM WRITE
                       setIntegrationsVM NOTIFY inputsChanged)
    Q_PROPERTY(vantor::app::BillingCoordinator *billingCoordinator READ billingCoordinator WRITE
                       setBillingCoordinator NOTIFY inputsChanged)
    Q_PROPERTY(int skillsInitialTab READ skillsInitialTab WRITE setSkillsInitialTab NOTIFY
                       skillsInitialTabChanged)

    // The activity feed's filters: a DashboardEventType raw value or "",
    // an agent name or "", a ChannelBucket raw value.
    Q_PROPERTY(QString feedTypeFilter READ feedTypeFilter WRITE setFeedTypeFilter NOTIFY
                       feedFiltersChanged)
    Q_PROPERTY(QVariant feedAgentFilter READ feedAgentFilter WRITE setFeedAgentFilter NOTIFY
                       feedFiltersChanged)
    Q_PROPERTY(QString feedChannelFilter READ feedChannelFilter WRITE setFeedChannelFilter NOTIFY
                       feedFiltersChanged)

    // Follows the stored display name, which sign-in may write while the
    // page shows.
    Q_PROPERTY(QString greeting READ greeting NOTIFY greetingChanged)
    Q_PROPERTY(bool claudeMigrateDismissed READ claudeMigrateDismissed NOTIFY factsChanged)
    Q_PROPERTY(bool claudeHomeExists READ claudeHomeExists NOTIFY factsChanged)
    Q_PROPERTY(bool memoryEnabled READ memoryEnabled NOTIFY factsChanged)
    Q_PROPERTY(int scheduleCount READ scheduleCount NOTIFY factsChanged)
    // -1 not known yet, 0 no, 1 yes.
    Q_PROPERTY(int computerUseAlwaysAllowed READ computerUseAlwaysAllowedValue NOTIFY factsChanged)
    Q_PROPERTY(bool showClaudeImportSheet READ showClaudeImportSheet NOTIFY sheetsChanged)
    Q_PROPERTY(bool showEpisodicMemorySheet READ showEpisodicMemorySheet NOTIFY sheetsChanged)

    Q_PROPERTY(vantor::app::DashboardSuggestionEngine *engine READ engine NOTIFY engineChanged)
    // The card row and, when asked, every setup card, changed in place as
    // the cards change.
    Q_PROPERTY(vantor::app::DashboardCardListModel *shownCards READ shownCardsModel CONSTANT)
    Q_PROPERTY(bool showsCardRow READ showsCardRow NOTIFY cardsChanged)
    Q_PROPERTY(bool hasMoreSetupCards READ hasMoreSetupCards NOTIFY cardsChanged)
    Q_PROPERTY(bool showsAllSetupSuggestions READ showsAllSetupSuggestions WRITE
                       setShowsAllSetupSuggestions NOTIFY cardsChanged)

    // The running tasks, then the recent activity.
    Q_PROPERTY(QList<vantor::app::DashboardActivityItem> activityItems READ activityItems NOTIFY
                       activityChanged)
    // The first display name of each agent name.
    Q_PROPERTY(vantor::app::DashboardAgentNames agentDisplayNames READ agentDisplayNames NOTIFY
                       activityChanged)
    Q_PROPERTY(QStringList agentNames READ agentNames NOTIFY activityChanged)
    Q_PROPERTY(int agentCount READ agentCount NOTIFY activityChanged)
    Q_PROPERTY(int awaitingCount READ awaitingCount NOTIFY activityChanged)
    Q_PROPERTY(vantor::app::DashboardUsage usage READ usage NOTIFY usageChanged)

    Q_PROPERTY(bool showActivityPanel READ showActivityPanel WRITE setActivityPanelVisible NOTIFY
                       layoutChanged)
    Q_PROPERTY(double pageWidth READ pageWidth WRITE setPageWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY layoutChanged)
    Q_PROPERTY(double panelWidth READ panelWidth NOTIFY layoutChanged)
    Q_PROPERTY(double mainColumnWidth READ mainColumnWidth NOTIFY layoutChanged)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY layoutChanged)

public:
    static constexpr double minPanelWidth = 300;
    static constexpr double maxPanelWidth = 720;
    static constexpr double defaultPanelWidth = 460;
    static constexpr double compactThreshold = 1080;
    static constexpr char panelWidthKey[] = "dashboard.activityPanelWidth";
    static constexpr char claudeMigrateDismissedKey[] = "claudeMigrate.dismissed";
    static constexpr char pendingMemoryEnableKey[] = "episodicMemory.pendingDashboardEnable";

    struct Environment
    {
        // The engine clients of the three facts; none: clients on the
        // engine's port.
        std::shared_ptr<DaemonClient> memoryConfigClient;
        std::shared_ptr<DaemonClient> scheduleClient;
        std::shared_ptr<DaemonClient> computerUsePermissionClient;
        // None: the standard settings.
        platform::Defaults *defaults = nullptr;
        // None: the shared store over `defaults`' standard settings.
        DismissedCardStore *dismissStore = nullptr;
        platform::AppNotifications *notifications = nullptr;
        // None: the shared task-window coordinator.
        std::function<void(const TaskWindowRequest &)> openTask;
        std::function<void(const QString &agentName)> openNewSessionWithAgent;
        // The folder "~/.claude" is looked for in; none: the home folder.
        std::optional<QString> homePath;
        // None: the system's capability gate.
        std::function<CapabilityStatus(Capability)> capabilityStatus;
        DashboardRandomIndex random;
    };

    explicit DashboardPageState(QObject *parent = nullptr);
    explicit DashboardPageState(Environment env, QObject *parent = nullptr);
    ~DashboardPageState() override;

    // ---- Inputs from the shell.
    DaemonManager *daemonManager() const;
    void setDaemonManager(DaemonManager *manager);
    DaemonChatViewModel *daemonViewModel() const;
    void setDaemonViewModel(DaemonChatViewModel *model);
    DashboardViewModel *dashboardVM() const;
    void setDashboardVM(DashboardViewModel *model);
    IntegrationsViewModel *integrationsVM() const;
    void setIntegrationsVM(IntegrationsViewModel *model);
    BillingCoordinator *billingCoordinator() const;
    void setBillingCoordinator(BillingCoordinator *coordinator);
    int skillsInitialTab() const { return m_skillsInitialTab; }
    void setSkillsInitialTab(int tab);

    QString feedTypeFilter() const { return m_feedTypeFilter; }
    void setFeedTypeFilter(const QString &filter);
    QVariant feedAgentFilter() const;
    void setFeedAgentFilter(const QVariant &filter);
    QString feedChannelFilter() const { return m_feedChannelFilter; }
    void setFeedChannelFilter(const QString &filter);

    bool claudeMigrateDismissed() const;
    bool claudeHomeExists() const { return m_claudeHomeExists; }
    bool memoryEnabled() const { return m_memoryEnabled; }
    int scheduleCount() const { return m_scheduleCount; }
    std::optional<bool> computerUseAlwaysAllowed() const { return m_computerUseAlwaysAllowed; }
    int computerUseAlwaysAllowedValue() const
    {
        return m_computerUseAlwaysAllowed ? int(*m_computerUseAlwaysAllowed) : -1;
    }
    bool showClaudeImportSheet() const { return m_showClaudeImportSheet; }
    bool showEpisodicMemorySheet() const { return m_showEpisodicMemorySheet; }

    DashboardSuggestionEngine *engine() const { return m_engine.get(); }
    QList<DashboardCardRow> shownCards() const;
    DashboardCardListModel *shownCardsModel() { return &m_shownCards; }
    bool showsCardRow() const;
    bool hasMoreSetupCards() const;
    bool showsAllSetupSuggestions() const { return m_showsAllSetupSuggestions; }
    void setShowsAllSetupSuggestions(bool all);

    QList<DashboardActivityItem> activityItems() const;
    DashboardAgentNames agentDisplayNames() const;
    QStringList agentNames() const;
    int agentCount() const;
    int awaitingCount() const;
    DashboardUsage usage() const;
    // "<provider>|<reason>" of the supervisor's memory status.
    QString memoryStatusKey() const;

    bool showActivityPanel() const { return m_showActivityPanel; }
    Q_INVOKABLE void setActivityPanelVisible(bool visible);
    double pageWidth() const { return m_pageWidth; }
    void setPageWidth(double width);
    bool compact() const { return m_pageWidth < compactThreshold; }
    // The live width while dragging, else the stored one, unclamped.
    double panelWidth() const;
    double mainColumnWidth() const;
    double contentWidth() const;

    // ---- Start-up and the engine facts.
    // The page was shown: (re)runs the start-up task.
    Q_INVOKABLE void appear();
    // The page went away: the start-up task and the memory re-check stop
    // and write nothing more.
    Q_INVOKABLE void disappear();
    QCoro::Task<> startUp();
    void checkClaudeHome();
    QCoro::Task<> refreshMemoryEnabled();
    QCoro::Task<> refreshScheduleCount();
    QCoro::Task<> refreshComputerUsePermission();
    void buildSuggestionEngine();

    // The supervisor's memory status is now `key` (memoryStatusKey): a
    // change re-checks the memory setting, replacing a re-check still running.
    void reactToMemoryStatus(const QString &key);

    // ---- What the page's parts ask for.
    void perform(const DashboardCard::Action &action);
    Q_INVOKABLE void performCard(const QString &cardID);
    Q_INVOKABLE void dismissCard(const QString &cardID);
    Q_INVOKABLE void openActivityItem(const vantor::app::DashboardActivityItem &item);
    Q_INVOKABLE void openNewTask();
    Q_INVOKABLE void showAgents();
    Q_INVOKABLE void showSchedules();
    Q_INVOKABLE void showBilling();
    Q_INVOKABLE void openSettings();
    QString greeting() const;
    Q_INVOKABLE void toggleSetupSuggestions()
    {
        setShowsAllSetupSuggestions(!m_showsAllSetupSuggestions);
    }

    Q_INVOKABLE void closeClaudeImport(bool completed);
    Q_INVOKABLE void cancelEpisodicMemory();
    Q_INVOKABLE void confirmEpisodicMemory();

    // ---- The panel's resize handle.
    Q_INVOKABLE double dragOrigin() const { return storedPanelWidth(); }
    Q_INVOKABLE double clampPanelWidth(double width) const;
    Q_INVOKABLE void updatePanelWidth(double width);
    Q_INVOKABLE void commitPanelWidth();
    double storedPanelWidth() const;

Q_SIGNALS:
    void inputsChanged();
    void skillsInitialTabChanged();
    void feedFiltersChanged();
    void factsChanged();
    void greetingChanged();
    void sheetsChanged();
    void engineChanged();
    void cardsChanged();
    void activityChanged();
    void usageChanged();
    void layoutChanged();
    // The raw value of the main window's section to switch to ("Agents");
    // the navigation shell, which depends on this area, turns it into its
    // section.
    void navigate(const QString &section);
    // The start-up task ran to its end (tests wait for it).
    void startUpEnded();
    // A memory re-check finished and refreshed the cards.
    void memoryRecheckEnded();

private:
    platform::Defaults &defaults() const;
    platform::AppNotifications &notifications() const;
    DismissedCardStore &dismissStore() const;
    std::shared_ptr<DaemonClient> client(std::shared_ptr<DaemonClient> &slot);
    CapabilityStatus capability(Capability capability) const;
    void openTask(const TaskWindowRequest &request);
    void refreshEngine();
    void connectInputs();
    void onMemoryStatusChanged();
    void onIntegrationsChanged();
    void setFacts(std::function<void()> change);

    static QCoro::Task<> runStartUp(QPointer<DashboardPageState> self, std::shared_ptr<bool> token);
    static QCoro::Task<> runMemoryRecheck(QPointer<DashboardPageState> self,
                                          std::shared_ptr<bool> token, bool keepTask);
    static QCoro::Task<> runComputerUseRecheck(QPointer<DashboardPageState> self,
                                               std::shared_ptr<bool> token);
    QCoro::Task<> refreshMemoryEnabled(std::shared_ptr<bool> token);
    QCoro::Task<> refreshComputerUsePermission(std::shared_ptr<bool> token);
    QCoro::Task<> refreshScheduleCount(std::shared_ptr<bool> token);

    Environment m_env;
    QPointer<DaemonManager> m_daemonManager;
    QPointer<DaemonChatViewModel> m_chat;
    QPointer<DashboardViewModel> m_dashboard;
    QPointer<IntegrationsViewModel> m_integrations;
    QPointer<BillingCoordinator> m_billing;
    QList<QMetaObject::Connection> m_inputConnections;
    int m_skillsInitialTab = 0;
    QString m_feedTypeFilter;
    std::optional<QString> m_feedAgentFilter;
    QString m_feedChannelFilter = QStringLiteral("all");

    bool m_claudeHomeExists = false;
    bool m_memoryEnabled = false;
    int m_scheduleCount = 0;
    std::optional<bool> m_computerUseAlwaysAllowed;
    bool m_showClaudeImportSheet = false;
    bool m_showEpisodicMemorySheet = false;
    // Before the engine: it outlives the engine's last signal.
    DashboardCardListModel m_shownCards;
    std::unique_ptr<DashboardSuggestionEngine> m_engine;
    bool m_showsAllSetupSuggestions = false;
    bool m_showActivityPanel = false;
    double m_pageWidth = 0;
    std::optional<double> m_livePanelWidth;

    QString m_lastMemoryStatusKey;
    struct IntegrationCounts
    {
        qsizetype workspaces = 0;
        qsizetype weCom = 0;
        qsizetype teams = 0;
        qsizetype teamsMappings = 0;
        bool playwright = false;
        bool operator==(const IntegrationCounts &) const = default;
    };
    IntegrationCounts m_lastCounts;
    IntegrationCounts integrationCounts() const;

    // Set to true to stop the task that holds it.
    std::shared_ptr<bool> m_startToken = std::make_shared<bool>(true);
    std::shared_ptr<bool> m_memoryRecheckToken = std::make_shared<bool>(true);
    std::shared_ptr<bool> m_lifeToken = std::make_shared<bool>(false);
    bool m_shown = false;
};

} // namespace vantor::app

/*
 * Gathers facts from the engine, the stored settings and the shell's view models, and turns them
 * into suggestion cards, activity entries and layout widths. Setting a different input object
 * rewires all input signals in connectInputs(); their handlers re-emit a signal of the page or
 * start a re-check. appear() begins a start-up coroutine that reads the facts one after the other
 * through setFacts() and only then builds the suggestion engine, or refreshes the one it has.
 * Coroutines carry a weak page pointer and a shared stop flag, and test both after an await before
 * they write to the page.
 */
#include "app/dashboard/DashboardPageState.h"

#include "app/billing/BillingCoordinator.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/dashboard/DashboardHero.h"
#include "app/dashboard/DashboardViewModel.h"
#include "app/shell/TaskWindowCoordinator.h"
#include "app/shell/TaskWindowRequest.h"
#include "chat/model/DaemonChatViewModel.h"
#include "engine/client/DaemonClient.h"
#include "engine/supervisor/DaemonManager.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"
#include "platform/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <tuple>

VANTOR_DEFINE_LOG(lcDashboardPage, "dashboard")

namespace vantor::app {

namespace {

CalendarPermissionStatus storedCalendarConsent(const platform::Defaults &defaults)
{
    // The application's own consent word; anything else has not been asked.
    const QString word = defaults.string(QStringLiteral("calendarAccess")).value_or(QString());
    // Compared through toWord(), so the stored word follows the enum's own spelling. A missing
    // setting has become an empty string above and takes the same path as an unknown word.
    if (word == toWord(CalendarPermissionStatus::granted))
        return CalendarPermissionStatus::granted;
    if (word == toWord(CalendarPermissionStatus::denied))
        return CalendarPermissionStatus::denied;
    return CalendarPermissionStatus::notDetermined;
}

} // namespace

DashboardPageState::DashboardPageState(QObject *parent)
    : DashboardPageState(Environment {}, parent)
{
}

DashboardPageState::DashboardPageState(Environment env, QObject *parent)
    : QObject(parent)
    , m_env(std::move(env))
{
    // Connected first in the constructor, and Qt calls direct receivers in the order of
    // connection. The list model therefore already holds the new rows when an outside receiver of
    // cardsChanged runs.
    connect(this, &DashboardPageState::cardsChanged, this,
            [this] { m_shownCards.setRows(shownCards()); });
    // The settings object reports each change with its key; only the display name feeds
    // greeting(), so other keys are ignored here.
    connect(&defaults(), &platform::Defaults::changed, this, [this](const QString &key) {
        if (key == u"userDisplayName")
            Q_EMIT greetingChanged();
    });
    // A notice that arrives while the page is hidden is dropped. Nothing is lost by that, because
    // the next appear() reads the same setting during start-up. The life token is passed so that a
    // later disappear() does not stop a re-check already under way.
    connect(&notifications(), &platform::AppNotifications::vdComputerUsePermissionChanged, this,
            [this](bool) {
                // Not cancelled or merged: each notice re-reads the setting.
                if (m_shown)
                    runComputerUseRecheck(this, m_lifeToken);
            });
}

// The flags are shared with the running coroutines, which keep their own reference, so a coroutine
// resumed after the page is gone can still read its flag and stop.
DashboardPageState::~DashboardPageState()
{
    *m_startToken = true;
    *m_memoryRecheckToken = true;
    *m_lifeToken = true;
}

// ---- Inputs.

DaemonManager *DashboardPageState::daemonManager() const
{
    return m_daemonManager.data();
}

void DashboardPageState::setDaemonManager(DaemonManager *manager)
{
    if (manager == m_daemonManager)
        return;
    m_daemonManager = manager;
    connectInputs();
}

DaemonChatViewModel *DashboardPageState::daemonViewModel() const
{
    return m_chat.data();
}

void DashboardPageState::setDaemonViewModel(DaemonChatViewModel *model)
{
    if (model == m_chat)
        return;
    m_chat = model;
    connectInputs();
}

DashboardViewModel *DashboardPageState::dashboardVM() const
{
    return m_dashboard.data();
}

void DashboardPageState::setDashboardVM(DashboardViewModel *model)
{
    if (model == m_dashboard)
        return;
    m_dashboard = model;
    connectInputs();
}

IntegrationsViewModel *DashboardPageState::integrationsVM() const
{
    return m_integrations.data();
}

void DashboardPageState::setIntegrationsVM(IntegrationsViewModel *model)
{
    if (model == m_integrations)
        return;
    m_integrations = model;
    connectInputs();
}

BillingCoordinator *DashboardPageState::billingCoordinator() const
{
    return m_billing.data();
}

void DashboardPageState::setBillingCoordinator(BillingCoordinator *coordinator)
{
    if (coordinator == m_billing)
        return;
    m_billing = coordinator;
    connectInputs();
}

// Rebuilds the whole set of connections instead of the one for the changed input. Dropping the
// stored connections first keeps a signal from being connected twice, which would run its handler
// twice for one change. A new input signal must be added to m_inputConnections too, or it survives
// the next rewiring and doubles.
void DashboardPageState::connectInputs()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_inputConnections))
        disconnect(connection);
    m_inputConnections.clear();
    // Activity sources share one handler: activityChanged carries no detail, and the properties
    // that notify through it are computed anew from the inputs when read.
    auto activity = [this] { Q_EMIT activityChanged(); };
    if (m_chat) {
        m_inputConnections
                << connect(m_chat, &DaemonChatViewModel::agentsChanged, this, activity)
                << connect(m_chat->sidebarSessions(),
                           &ChatSidebarSessions::sidebarSessionPagerChanged, this, activity)
                << connect(m_chat, &DaemonChatViewModel::pendingSessionsChanged, this, activity)
                << connect(m_chat, &DaemonChatViewModel::runningSessionIDsChanged, this, activity)
                << connect(m_chat, &DaemonChatViewModel::runningPendingSessionIDsChanged, this,
                           activity)
                << connect(m_chat, &DaemonChatViewModel::currentSessionIDChanged, this, activity);
    }
    if (m_dashboard)
        m_inputConnections << connect(m_dashboard, &DashboardViewModel::recentActivityChanged, this,
                                      activity)
                           << connect(m_dashboard,
                                      &DashboardViewModel::awaitingApprovalCountChanged, this,
                                      activity);
    if (m_billing)
        m_inputConnections << connect(m_billing, &BillingCoordinator::billingInfoChanged, this,
                                      &DashboardPageState::usageChanged);
    if (m_daemonManager) {
        // Takes the present status as the baseline, so that attaching a manager does not itself
        // count as a change. Only a later status with a different key starts a re-check.
        m_lastMemoryStatusKey = memoryStatusKey();
        m_inputConnections << connect(m_daemonManager, &DaemonManager::memoryStatusChanged, this,
                                      &DashboardPageState::onMemoryStatusChanged);
    }
    if (m_integrations) {
        // Baseline for onIntegrationsChanged(), taken again at each rewiring for the same reason
        // as the memory key.
        m_lastCounts = integrationCounts();
        for (auto signal : {&IntegrationsViewModel::workspacesChanged,
                            &IntegrationsViewModel::weComInstallsChanged,
                            &IntegrationsViewModel::teamsInstallsChanged,
                            &IntegrationsViewModel::channelMappingsChanged,
                            &IntegrationsViewModel::mcpServersChanged})
            m_inputConnections << connect(m_integrations, signal, this,
                                          &DashboardPageState::onIntegrationsChanged);
    }
    // All three signals go out whichever input was replaced, since the derived properties read
    // several inputs and a receiver can't tell which one changed.
    Q_EMIT inputsChanged();
    Q_EMIT activityChanged();
    Q_EMIT usageChanged();
}

void DashboardPageState::setSkillsInitialTab(int tab)
{
    if (m_skillsInitialTab == tab)
        return;
    m_skillsInitialTab = tab;
    Q_EMIT skillsInitialTabChanged();
}

void DashboardPageState::setFeedTypeFilter(const QString &filter)
{
    if (m_feedTypeFilter == filter)
        return;
    m_feedTypeFilter = filter;
    Q_EMIT feedFiltersChanged();
}

QVariant DashboardPageState::feedAgentFilter() const
{
    return m_feedAgentFilter ? QVariant(*m_feedAgentFilter) : QVariant();
}

// An invalid or null variant, such as an undefined value from QML, clears the filter. A non-null
// empty string is kept as a filter value of its own, so "no filter" and "" stay distinct, and
// going from one to the other emits the signal.
void DashboardPageState::setFeedAgentFilter(const QVariant &filter)
{
    std::optional<QString> value;
    if (filter.isValid() && !filter.isNull())
        value = filter.toString();
    if (m_feedAgentFilter == value)
        return;
    m_feedAgentFilter = value;
    Q_EMIT feedFiltersChanged();
}

void DashboardPageState::setFeedChannelFilter(const QString &filter)
{
    if (m_feedChannelFilter == filter)
        return;
    m_feedChannelFilter = filter;
    Q_EMIT feedFiltersChanged();
}

// ---- Facts and derived values.

platform::Defaults &DashboardPageState::defaults() const
{
    return m_env.defaults ? *m_env.defaults : platform::Defaults::standard();
}

platform::AppNotifications &DashboardPageState::notifications() const
{
    return m_env.notifications ? *m_env.notifications : platform::AppNotifications::shared();
}

DismissedCardStore &DashboardPageState::dismissStore() const
{
    return m_env.dismissStore ? *m_env.dismissStore : DismissedCardStore::shared();
}

// Creates the client on first use and stores it in the given slot of m_env, so later reads for
// that fact reuse it. The port is asked for only at that moment. A client supplied in the
// environment fills the slot beforehand and is never replaced. Callers keep the returned reference
// in a local, which holds the client through their await.
std::shared_ptr<DaemonClient> DashboardPageState::client(std::shared_ptr<DaemonClient> &slot)
{
    if (!slot)
        slot = std::make_shared<DaemonClient>(engine::enginePort());
    return slot;
}

CapabilityStatus DashboardPageState::capability(Capability which) const
{
    if (m_env.capabilityStatus)
        return m_env.capabilityStatus(which);
    return CapabilityGate::status(which, CapabilityProbe::system());
}

bool DashboardPageState::claudeMigrateDismissed() const
{
    return defaults().boolValue(QString::fromLatin1(claudeMigrateDismissedKey));
}

// Empty until the first start-up has built the engine. Passes on the expanded state, so toggling
// the setup suggestions changes the result without a change in the engine.
QList<DashboardCardRow> DashboardPageState::shownCards() const
{
    QList<DashboardCardRow> out;
    if (!m_engine)
        return out;
    for (const DashboardCard &card : m_engine->shownCards(m_showsAllSetupSuggestions))
        out << DashboardSuggestionEngine::cardRow(card);
    return out;
}

bool DashboardPageState::showsCardRow() const
{
    return m_engine && !m_engine->visibleCards().isEmpty();
}

bool DashboardPageState::hasMoreSetupCards() const
{
    return m_engine && m_engine->hasMoreSetupCards();
}

void DashboardPageState::setShowsAllSetupSuggestions(bool all)
{
    if (m_showsAllSetupSuggestions == all)
        return;
    // The engine does not know this flag, so the page emits cardsChanged itself; that refills
    // m_shownCards through the connection made in the constructor.
    m_showsAllSetupSuggestions = all;
    Q_EMIT cardsChanged();
}

QList<DashboardActivityItem> DashboardPageState::activityItems() const
{
    QList<DashboardActivityItem> items;
    if (m_chat)
        for (const auto &snapshot : m_chat->dashboardActiveTaskSnapshots())
            items << DashboardViewModel::runningTaskItem(snapshot);
    if (m_dashboard)
        items << m_dashboard->recentActivity();
    return items;
}

// The first entry wins for a repeated name: with agents ("a", "One") and ("a", "Two"), "a" maps to
// "One". Without the check, insert() would replace it with "Two".
DashboardAgentNames DashboardPageState::agentDisplayNames() const
{
    DashboardAgentNames names;
    if (!m_chat)
        return names;
    for (const auto &agent : m_chat->agents())
        if (!names.byName.contains(agent.name))
            names.byName.insert(agent.name, agent.displayName);
    return names;
}

QStringList DashboardPageState::agentNames() const
{
    QStringList names;
    if (m_chat)
        for (const auto &agent : m_chat->agents())
            names << agent.name;
    return names;
}

int DashboardPageState::agentCount() const
{
    return m_chat ? int(m_chat->agents().size()) : 0;
}

int DashboardPageState::awaitingCount() const
{
    return m_dashboard ? m_dashboard->awaitingApprovalCount() : 0;
}

DashboardUsage DashboardPageState::usage() const
{
    return DashboardOverviewPanel::usage(m_billing ? m_billing->billingInfo()
                                                   : std::optional<BillingInfo>());
}

// Folds provider and reason into one string, so that a change of either can be found by a plain
// comparison. Provider "x" with reason "y" gives "x|y", provider "x" with no reason gives "x|",
// and no status at all gives "|".
QString DashboardPageState::memoryStatusKey() const
{
    std::optional<MemoryStatus> status;
    if (m_daemonManager)
        status = m_daemonManager->memoryStatus();
    const QString provider = status ? status->provider : QString();
    const QString reason = status && status->reason ? *status->reason : QString();
    return provider + u'|' + reason;
}

QString DashboardPageState::greeting() const
{
    return DashboardControlCenterHero::greeting(defaults());
}

// ---- Layout.

void DashboardPageState::setActivityPanelVisible(bool visible)
{
    if (m_showActivityPanel == visible)
        return;
    m_showActivityPanel = visible;
    // Closing keeps the agent and channel filters.
    if (!visible)
        setFeedTypeFilter(QString());
    // Sent after the filter was reset, so a receiver that reads both finds the panel closed and
    // the type filter empty.
    Q_EMIT layoutChanged();
}

void DashboardPageState::setPageWidth(double width)
{
    // qFuzzyCompare works on relative difference and fails to match values next to zero, where
    // m_pageWidth starts. Adding 1 to both sides avoids that: 0 against a tiny rounding remainder
    // becomes 1 against almost 1 and counts as equal. The check also stops needless layoutChanged
    // signals during a resize.
    if (qFuzzyCompare(m_pageWidth + 1, width + 1))
        return;
    m_pageWidth = width;
    Q_EMIT layoutChanged();
}

double DashboardPageState::storedPanelWidth() const
{
    // Used as stored, also out of bounds, until a drag clamps it.
    return defaults().number(QString::fromLatin1(panelWidthKey), defaultPanelWidth);
}

double DashboardPageState::panelWidth() const
{
    return m_livePanelWidth.value_or(storedPanelWidth());
}

// The panel takes room from the column only when it is open and the page is not compact. A page of
// 1200 with a panel of 460 leaves 740; a page of 1000 lies below the threshold of 1080 and keeps
// all 1000. A width of exactly 1080 is not compact.
double DashboardPageState::mainColumnWidth() const
{
    double width = m_pageWidth;
    const double panel = panelWidth();
    // The stored width is not validated, so a negative one is left out here; subtracting it would
    // make the column wider than the page.
    if (!compact() && m_showActivityPanel && panel >= 0)
        width -= panel;
    // A panel wider than the page gives 0 instead of a negative width: 700 would be left as -20 by
    // a stored 720 only if the page were not compact, but a stored 1300 on a page of 1200 does
    // reach this floor.
    return std::max(0.0, width);
}

double DashboardPageState::contentWidth() const
{
    return DashboardControlCenterHero::contentWidth(mainColumnWidth());
}

double DashboardPageState::clampPanelWidth(double width) const
{
    return std::clamp(width, minPanelWidth, maxPanelWidth);
}

// Keeps the width of a running drag in memory only, and takes it as given; limiting it is the
// separate step of clampPanelWidth(), which turns 250 into 300 and 900 into 720. Settings are
// written once, by commitPanelWidth().
void DashboardPageState::updatePanelWidth(double width)
{
    m_livePanelWidth = width;
    Q_EMIT layoutChanged();
}

// Stores the value before dropping the live one, so panelWidth() gives the same number before and
// after. Without a drag in progress nothing is stored, and a click on the handle leaves the
// setting untouched.
void DashboardPageState::commitPanelWidth()
{
    if (m_livePanelWidth) {
        defaults().setValue(QString::fromLatin1(panelWidthKey), *m_livePanelWidth);
        m_livePanelWidth.reset();
    }
    Q_EMIT layoutChanged();
}

// ---- Start-up.

void DashboardPageState::appear()
{
    // Set before the start-up runs, because reactions to status, integration and permission
    // changes do nothing while it is false.
    m_shown = true;
    *m_startToken = true;
    // The old flag was raised just above and the new run gets a fresh one. Resetting the old flag
    // to false instead would revive an earlier run that is still waiting on a reply.
    m_startToken = std::make_shared<bool>(false);
    runStartUp(this, m_startToken);
}

void DashboardPageState::disappear()
{
    // m_lifeToken is left alone, so work started with it, such as the re-check of
    // confirmEpisodicMemory(), still finishes while the page is hidden.
    m_shown = false;
    *m_startToken = true;
    *m_memoryRecheckToken = true;
}

// Does the same as appear() but hands the task to the caller, who can then await the end of the
// run.
QCoro::Task<> DashboardPageState::startUp()
{
    *m_startToken = true;
    m_startToken = std::make_shared<bool>(false);
    m_shown = true;
    return runStartUp(this, m_startToken);
}

// Static with both arguments by value, so that they are copied into the coroutine frame. A member
// coroutine would hold a bare `this`, and reading m_startToken after an await would see the flag
// of a newer run instead of this run's own.
QCoro::Task<> DashboardPageState::runStartUp(QPointer<DashboardPageState> self,
                                             std::shared_ptr<bool> token)
{
    if (!self || *token)
        co_return;
    if (self->m_dashboard && self->m_daemonManager)
        self->m_dashboard->startListening(self->m_daemonManager->eventStream());
    // Synchronous, so this fact is known before the first await and no check is needed after it.
    self->checkClaudeHome();
    {
        // The three reads run one after the other and all come before the engine is built, so the
        // first choice of cards rests on what they found. A failed read is logged inside and does
        // not end the start-up. The page may be destroyed or hidden during each await, hence the
        // repeated check.
        QCoro::Task<> memory = self->refreshMemoryEnabled(token);
        co_await memory;
    }
    if (!self || *token)
        co_return;
    {
        QCoro::Task<> schedules = self->refreshScheduleCount(token);
        co_await schedules;
    }
    if (!self || *token)
        co_return;
    {
        QCoro::Task<> computer = self->refreshComputerUsePermission(token);
        co_await computer;
    }
    if (!self || *token)
        co_return;
    // The engine is made once and then lives as long as the page; showing the page again only
    // refreshes it. A second build would destroy the object that users of the engine property
    // still point to.
    if (!self->m_engine)
        self->buildSuggestionEngine();
    else
        self->refreshEngine();
    // Loaded last so that the cards don't wait for it, and only when the list is empty, so a later
    // appearance doesn't ask again for agents already there.
    if (self->m_chat && self->m_chat->agents().isEmpty()) {
        QPointer<DaemonChatViewModel> chat = self->m_chat;
        QCoro::Task<> loading = chat->chatAgents()->loadAgents();
        co_await loading;
    }
    // A run that was stopped or replaced ends silently; the newer run emits the signal when it
    // gets here.
    if (self && !*token)
        Q_EMIT self->startUpEnded();
}

// The check is for existence only, so a plain file named ".claude" counts as well as a folder.
void DashboardPageState::checkClaudeHome()
{
    const QString home = m_env.homePath.value_or(QDir::homePath());
    const bool exists = QFileInfo::exists(QDir(home).filePath(QStringLiteral(".claude")));
    setFacts([&] { m_claudeHomeExists = exists; });
}

// Runs under the life token: for a direct caller only the destruction of the page cancels the
// write, not hiding it. The other two overloads without a token work the same way.
QCoro::Task<> DashboardPageState::refreshMemoryEnabled()
{
    return refreshMemoryEnabled(m_lifeToken);
}

QCoro::Task<> DashboardPageState::refreshMemoryEnabled(std::shared_ptr<bool> token)
{
    QPointer<DashboardPageState> self(this);
    // Without the capability the fact is false whatever the configuration says, so the engine
    // isn't asked. No await has happened yet, so the page is still there.
    if (!capability(Capability::episodicMemory).isAvailable()) {
        setFacts([&] { m_memoryEnabled = false; });
        co_return;
    }
    // Stays empty when the read fails, which keeps the previous value in place instead of turning
    // an error into "off".
    std::optional<bool> enabled;
    const std::shared_ptr<DaemonClient> held = client(m_env.memoryConfigClient);
    try {
        QCoro::Task<GlobalConfig> reading = held->getConfig();
        const GlobalConfig config = co_await reading;
        // Memory counts as on only with sync enabled and a provider other than "disabled". An
        // absent section counts as off: sync enabled but no memory section yields provider
        // "disabled" and so false.
        const bool syncOn = config.sync && config.sync->enabled.value_or(false);
        const QString provider = config.memory && config.memory->provider
                ? *config.memory->provider
                : QStringLiteral("disabled");
        enabled = syncOn && provider != u"disabled";
    } catch (const std::exception &error) {
        qCInfo(lcDashboardPage) << "dashboard: memory setting not read error=" << error.what();
    }
    // A page that went away, or a check that was replaced, writes nothing.
    if (!self || *token || !enabled)
        co_return;
    setFacts([&] { m_memoryEnabled = *enabled; });
}

QCoro::Task<> DashboardPageState::refreshScheduleCount()
{
    return refreshScheduleCount(m_lifeToken);
}

QCoro::Task<> DashboardPageState::refreshScheduleCount(std::shared_ptr<bool> token)
{
    QPointer<DashboardPageState> self(this);
    // The client stays alive with the request, also when the page goes.
    const std::shared_ptr<DaemonClient> held = client(m_env.scheduleClient);
    // Remains 0 when the listing fails, and that 0 is then written. The two configuration reads
    // differ: they keep their last value on an error.
    int count = 0;
    try {
        QCoro::Task<QList<Schedule>> listing = held->listSchedules();
        count = int((co_await listing).size());
    } catch (const std::exception &error) {
        qCInfo(lcDashboardPage) << "dashboard: schedules not read error=" << error.what();
    }
    if (!self || *token)
        co_return;
    setFacts([&] { m_scheduleCount = count; });
}

QCoro::Task<> DashboardPageState::refreshComputerUsePermission()
{
    return refreshComputerUsePermission(m_lifeToken);
}

QCoro::Task<> DashboardPageState::refreshComputerUsePermission(std::shared_ptr<bool> token)
{
    QPointer<DashboardPageState> self(this);
    // Empty means the read failed; the fact then keeps its earlier state, which is "not known"
    // until a first read succeeds. A configuration that was read but lacks the list counts as an
    // empty list and gives a definite false.
    std::optional<bool> allowed;
    const std::shared_ptr<DaemonClient> held = client(m_env.computerUsePermissionClient);
    try {
        QCoro::Task<GlobalConfig> reading = held->getConfig();
        const GlobalConfig config = co_await reading;
        const QStringList tools = config.permissions && config.permissions->alwaysAllowTools
                ? *config.permissions->alwaysAllowTools
                : QStringList();
        allowed = tools.contains(QStringLiteral("computer_use"));
    } catch (const std::exception &error) {
        qCInfo(lcDashboardPage) << "dashboard: computer-use setting not read error="
                                << error.what();
    }
    if (!self || *token || !allowed)
        co_return;
    setFacts([&] { m_computerUseAlwaysAllowed = *allowed; });
}

// Runs the change at once and compares the four facts before and after, so factsChanged is emitted
// at most once and only for a real difference. Because the call is synchronous, the callers'
// lambdas may capture locals by reference. A new fact has to be added to both tuples, or its
// change goes unannounced. The engine is not refreshed here; that is left to the callers.
void DashboardPageState::setFacts(std::function<void()> change)
{
    const auto before = std::make_tuple(m_claudeHomeExists, m_memoryEnabled, m_scheduleCount,
                                        m_computerUseAlwaysAllowed);
    change();
    if (before
        != std::make_tuple(m_claudeHomeExists, m_memoryEnabled, m_scheduleCount,
                           m_computerUseAlwaysAllowed))
        Q_EMIT factsChanged();
}

void DashboardPageState::buildSuggestionEngine()
{
    DashboardCard::Inputs inputs;
    inputs.integrations = DashboardCard::Integrations::of(m_integrations);
    // The readers hold the page weakly: a card drawn after the page went
    // away reads nothing set up.
    const QPointer<DashboardPageState> self(this);
    // The facts are handed over as functions, not values, so the cards can see later changes
    // without a new engine being built.
    inputs.memoryStatus = [self]() -> std::optional<MemoryStatus> {
        if (!self || !self->m_daemonManager)
            return std::nullopt;
        return self->m_daemonManager->memoryStatus();
    };
    inputs.memoryEnabled = [self] { return self && self->m_memoryEnabled; };
    inputs.claudeHomeExists = [self] { return self && self->m_claudeHomeExists; };
    // Reports "dismissed" when the page is gone, the opposite default from the readers above,
    // since here true is the answer that offers nothing.
    inputs.claudeMigrateDismissed = [self] { return !self || self->claudeMigrateDismissed(); };
    inputs.computerUseAlwaysAllowed = [self]() -> std::optional<bool> {
        return self ? self->m_computerUseAlwaysAllowed : std::nullopt;
    };
    inputs.calendarStatus = [self] {
        return self ? storedCalendarConsent(self->defaults())
                    : CalendarPermissionStatus::notDetermined;
    };
    inputs.capabilityStatus = [self](Capability which) {
        return self ? self->capability(which) : CapabilityStatus::available();
    };
    m_engine = std::make_unique<DashboardSuggestionEngine>(DashboardCard::catalog(inputs),
                                                           dismissStore(), m_env.random);
    // Connected before the first refresh below, so that a signal from that refresh already reaches
    // the page and fills its list model.
    connect(m_engine.get(), &DashboardSuggestionEngine::cardsChanged, this,
            &DashboardPageState::cardsChanged);
    Q_EMIT engineChanged();
    m_engine->refresh();
}

// Does nothing before the first start-up has built the engine; a reaction arriving that early only
// updates the facts, and the build then uses them.
void DashboardPageState::refreshEngine()
{
    if (m_engine)
        m_engine->refresh();
}

// ---- Reactions.

void DashboardPageState::onMemoryStatusChanged()
{
    reactToMemoryStatus(memoryStatusKey());
}

void DashboardPageState::reactToMemoryStatus(const QString &key)
{
    if (key == m_lastMemoryStatusKey)
        return;
    // Recorded even while the page is hidden. The change isn't checked then, but the next appear()
    // reads the memory setting anyway.
    m_lastMemoryStatusKey = key;
    if (!m_shown)
        return;
    // One re-check at a time: a newer status replaces the check before it.
    *m_memoryRecheckToken = true;
    // When the key goes from "a|" to "b|" and then to "c|" during the first check, the second
    // change raises the first check's flag. Its reply then writes nothing, and only the second
    // check updates the fact and refreshes the cards.
    m_memoryRecheckToken = std::make_shared<bool>(false);
    runMemoryRecheck(this, m_memoryRecheckToken, true);
}

QCoro::Task<> DashboardPageState::runMemoryRecheck(QPointer<DashboardPageState> self,
                                                   std::shared_ptr<bool> token, bool)
{
    if (!self)
        co_return;
    {
        QCoro::Task<> checking = self->refreshMemoryEnabled(token);
        co_await checking;
    }
    if (!self || *token)
        co_return;
    // The fact has been written by now, which the order requires: a refresh before it would choose
    // the cards from the old setting.
    self->refreshEngine();
    Q_EMIT self->memoryRecheckEnded();
}

// Updates the fact only; unlike the memory re-check it neither refreshes the engine nor signals
// its end.
QCoro::Task<> DashboardPageState::runComputerUseRecheck(QPointer<DashboardPageState> self,
                                                        std::shared_ptr<bool> token)
{
    if (!self)
        co_return;
    QCoro::Task<> checking = self->refreshComputerUsePermission(token);
    co_await checking;
}

DashboardPageState::IntegrationCounts DashboardPageState::integrationCounts() const
{
    IntegrationCounts counts;
    if (!m_integrations)
        return counts;
    counts.workspaces = m_integrations->workspaces().size();
    counts.weCom = m_integrations->weComInstalls().size();
    counts.teams = m_integrations->teamsInstalls().size();
    counts.teamsMappings = m_integrations->enabledTeamsMappings().size();
    counts.playwright = m_integrations->isPlaywrightConfigured();
    return counts;
}

void DashboardPageState::onIntegrationsChanged()
{
    // Only a change of a count (or of the browser setting) refreshes.
    const IntegrationCounts counts = integrationCounts();
    if (counts == m_lastCounts)
        return;
    // Kept up to date while hidden too, since start-up refreshes the engine on the next
    // appearance. Sizes are compared, not contents: swapping one workspace for another leaves the
    // count at 1 and causes no refresh.
    m_lastCounts = counts;
    if (m_shown)
        refreshEngine();
}

// ---- Actions.

void DashboardPageState::openTask(const TaskWindowRequest &request)
{
    if (m_env.openTask)
        m_env.openTask(request);
    else
        TaskWindowCoordinator::shared().open(request);
}

void DashboardPageState::perform(const DashboardCard::Action &action)
{
    using Case = DashboardCard::Action::Case;
    switch (action.kind) {
    case Case::navigate:
        Q_EMIT navigate(action.section);
        return;
    case Case::startTask: {
        NewSessionInput input;
        input.payload.prompt = action.prompt.resolved();
        // The new session sends the card's prompt by itself, without waiting for the user to
        // submit it.
        input.payload.autoSend = true;
        input.payload.agentName = QString();
        TaskWindowRequest request = TaskWindowRequest::make(TaskWindowRequest::Intent::newSession);
        request.newSessionInput = input;
        openTask(request);
        return;
    }
    case Case::openSheet:
        // Any sheet kind other than claudeImport opens the memory sheet, so a new kind needs its
        // own branch here.
        if (action.sheet == DashboardCard::SheetKind::claudeImport)
            m_showClaudeImportSheet = true;
        else
            m_showEpisodicMemorySheet = true;
        Q_EMIT sheetsChanged();
        return;
    case Case::deepLink:
        Q_EMIT notifications().vdDeepLink(action.url);
        return;
    case Case::openPublicSkills:
        // Set before navigating, so that whoever handles the navigate signal directly already
        // finds the right tab.
        setSkillsInitialTab(2);
        Q_EMIT navigate(QStringLiteral("Skills"));
        return;
    }
}

void DashboardPageState::performCard(const QString &cardID)
{
    if (!m_engine)
        return;
    // An ID the engine doesn't know does nothing. The card is held by value, so the action stays
    // valid even if performing it leads to a refresh of the engine's cards.
    if (const std::optional<DashboardCard> card = m_engine->card(cardID))
        perform(card->action);
}

void DashboardPageState::dismissCard(const QString &cardID)
{
    if (m_engine)
        m_engine->dismiss(cardID);
}

// Prefers to resume the item's session. With no usable ID, where a string of blanks counts as none
// after trimming, it starts a new session with the agent named by the scope, or with an empty
// agent name for the default scope. An unknown scope opens nothing, as there is no agent to
// choose.
void DashboardPageState::openActivityItem(const DashboardActivityItem &item)
{
    const QString sessionID = item.sessionID.value_or(QString()).trimmed();
    if (!sessionID.isEmpty()) {
        openTask(TaskWindowRequest::resumeSession(sessionID, item.sessionScope));
        return;
    }
    auto openWithAgent = [this](const QString &agent) {
        if (m_env.openNewSessionWithAgent)
            m_env.openNewSessionWithAgent(agent);
        else
            TaskWindowCoordinator::shared().openNewSessionWithAgent(agent);
    };
    switch (item.sessionScope.kind()) {
    case SessionScope::Case::named:
        openWithAgent(item.sessionScope.agentName());
        return;
    case SessionScope::Case::default_:
        openWithAgent(QString());
        return;
    case SessionScope::Case::unknown:
        return;
    }
}

void DashboardPageState::openNewTask()
{
    openTask(DashboardControlCenterHero::newTaskRequest());
}

void DashboardPageState::showAgents()
{
    Q_EMIT navigate(QStringLiteral("Agents"));
}

void DashboardPageState::showSchedules()
{
    Q_EMIT navigate(QStringLiteral("Schedules"));
}

void DashboardPageState::showBilling()
{
    Q_EMIT navigate(QStringLiteral("Plans & Billing"));
}

void DashboardPageState::openSettings()
{
    Q_EMIT navigate(QStringLiteral("General"));
}

// The engine is refreshed last because its cards read both the dismissal and the folder fact
// updated before it. Closing without completing leaves the dismissal unset, so the suggestion can
// still be offered.
void DashboardPageState::closeClaudeImport(bool completed)
{
    m_showClaudeImportSheet = false;
    Q_EMIT sheetsChanged();
    if (completed) {
        defaults().setValue(QString::fromLatin1(claudeMigrateDismissedKey), true);
        // Emitted by hand because the dismissal lives in the settings and is not among the facts
        // setFacts() compares.
        Q_EMIT factsChanged();
    }
    checkClaudeHome();
    refreshEngine();
}

void DashboardPageState::cancelEpisodicMemory()
{
    m_showEpisodicMemorySheet = false;
    Q_EMIT sheetsChanged();
    refreshEngine();
}

// Does not change the memory setting itself: it leaves a pending mark, asks for the settings
// window and re-reads the setting. That re-check runs under the life token, so neither hiding the
// page nor a new memory status stops it.
void DashboardPageState::confirmEpisodicMemory()
{
    m_showEpisodicMemorySheet = false;
    Q_EMIT sheetsChanged();
    // Stored before the notice below, so a direct receiver that opens the settings can already
    // find the mark.
    defaults().setValue(QString::fromLatin1(pendingMemoryEnableKey), true);
    // The advanced pane's raw value.
    Q_EMIT notifications().vdOpenSettings(QVariant(1));
    // Kept apart from the status re-check: this one is neither kept nor
    // cancelled.
    runMemoryRecheck(this, m_lifeToken, false);
}

} // namespace vantor::app

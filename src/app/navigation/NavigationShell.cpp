/*
 * Holds the main window's navigation state (sidebar mode, selected section, agent being edited)
 * and changes it in answer to clicks, palette choices, links, app notifications and task-window
 * requests. Moves that could lose agent edits go through guard(), which parks them in m_pending;
 * discardChangesAndNavigate() or the end of a save replays them through applyPending(), and
 * cancelPendingNavigation() drops them. Changes of section end in setSelected(), which tells the
 * pages, the views and the chat surface. appear() connects the notification observers and starts
 * the loads, disappear() takes that back, and m_appearance keeps a coroutine of an earlier
 * appearance from acting in a later one.
 */
#include "app/navigation/NavigationShell.h"
#include "app/agents/list/AgentSplitView.h"

#include "app/agents/editor/AgentEditorViewModel.h"
#include "app/billing/BillingCoordinator.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/dashboard/DashboardViewModel.h"
#include "app/navigation/CommandPaletteModel.h"
#include "app/navigation/DetailRouting.h"
#include "app/navigation/PaletteSessionSearch.h"
#include "app/settings/GeneralTabModel.h"
#include "app/shell/TaskWindowCoordinator.h"
#include "app/updates/WhatsNewController.h"
#include "chat/model/DaemonChatViewModel.h"
#include "cloud/client/MorvaneClient.h"
#include "core/Capabilities.h"
#include "core/WindowProbe.h"
#include "design/feedback/ToastManager.h"
#include "engine/client/DaemonClient.h"
#include "engine/supervisor/DaemonManager.h"
#include "meeting/control/MeetingController.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"
#include "platform/WebBrowser.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>

namespace vantor::app {

using Kind = NavigationShell::PendingNavigation::Kind;

namespace {

// Keys in the defaults store. The getters read through them and the change handler in the
// constructor compares with them; a renamed key would no longer find the value stored under the
// old name.
constexpr QStringView kUserDisplayName = u"userDisplayName";
constexpr QStringView kUserPictureURL = u"userPictureURL";
constexpr QStringView kSidebarMoreExpanded = u"sidebarMoreExpanded";

// Sets the kind alone. The caller fills in the field that kind uses (section, tab, url or request)
// before the value goes to guard(); a list reset and a return to chat need none.
NavigationShell::PendingNavigation pendingOf(Kind kind)
{
    NavigationShell::PendingNavigation navigation;
    navigation.kind = kind;
    return navigation;
}

} // namespace

// Entries left empty get a default before the connects below use them. The chat model, daemon
// manager, task surface, toasts and projects callback get none and may stay null, so every use of
// them has to be tested first.
NavigationShell::NavigationShell(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_integrations(new IntegrationsViewModel(this))
    , m_billing(new BillingCoordinator(this))
    , m_dashboard(new DashboardViewModel(this))
{
    // An editor passed in is used as it is; one made here is the shell's child and is deleted with
    // it. m_env.agentEditor stays null in that case, so later code must use m_agentEditor.
    m_agentEditor = m_env.agentEditor ? m_env.agentEditor : new AgentEditorViewModel(this);
    if (!m_env.pendingBox)
        m_env.pendingBox = &TaskWindowCoordinator::shared().pendingBox();
    if (!m_env.openTaskWindow)
        m_env.openTaskWindow = [](const TaskWindowRequest &r) {
            TaskWindowCoordinator::shared().open(r);
        };
    if (!m_env.openNewSessionWithAgent)
        m_env.openNewSessionWithAgent = [](const QString &name) {
            TaskWindowCoordinator::shared().openNewSessionWithAgent(name);
        };
    if (!m_env.meetings)
        m_env.meetings = &meeting::MeetingController::shared();
    // A function and not a stored answer, so confirmMeetingStart() gets a fresh one after the
    // person has taken their time over the question.
    if (!m_env.meetingCaptureAvailable)
        m_env.meetingCaptureAvailable = [] {
            return CapabilityGate::isAvailableHere(Capability::meetingCapture);
        };
    if (!m_env.whatsNew)
        m_env.whatsNew = &WhatsNewController::shared();
    if (!m_env.defaults)
        m_env.defaults = &platform::Defaults::standard();
    if (!m_env.openUrl)
        m_env.openUrl = [](const QUrl &url) { platform::WebBrowser::shared().open(url); };
    if (!m_env.preferredLanguages)
        m_env.preferredLanguages = [] { return QLocale::system().uiLanguages(); };
    if (!m_env.paletteClient)
        m_env.paletteClient = std::make_shared<const DaemonClient>();

    // The account values and the state of the More group have no copy in the shell. Their setters
    // elsewhere write to the defaults, and the change signals for the views are sent from here,
    // whoever did the writing.
    connect(m_env.defaults, &platform::Defaults::changed, this, [this](const QString &key) {
        if (key == kUserDisplayName || key == kUserPictureURL)
            Q_EMIT accountChanged();
        if (key == kSidebarMoreExpanded)
            Q_EMIT navigationChanged();
    });
    connect(m_agentEditor, &AgentEditorViewModel::hasUnsavedChangesChanged, this,
            &NavigationShell::agentEditingChanged);
    // The start of a save needs no step. Its end may free a navigation that guard() held back
    // while the save ran.
    connect(m_agentEditor, &AgentEditorViewModel::isSavingChanged, this, [this] {
        if (!m_agentEditor->isSaving())
            agentSaveEnded();
    });
    // What came for the person after they had left the page that asked
    // (a billing page kept for them, an authorization not opened): said
    // quietly, wherever they are now.
    const auto sayQuietly = [this](const QString &notice) {
        if (m_env.toasts)
            m_env.toasts->show(notice);
    };
    connect(m_billing, &BillingCoordinator::pageWaiting, this, sayQuietly);
    connect(m_integrations, &IntegrationsViewModel::noticeWhileAway, this, sayQuietly);

    if (!m_env.setClipboardText)
        m_env.setClipboardText = [](const QString &text) {
            if (QClipboard *clipboard = QGuiApplication::clipboard())
                clipboard->setText(text);
        };
    if (m_env.daemonManager)
        connect(m_env.daemonManager, &DaemonManager::stateChanged, this,
                &NavigationShell::daemonStateChanged);
    if (m_env.chatModel) {
        // Everything the running count reads: a count that misses one of
        // them stays up after its work has ended.
        for (auto signal :
             {&DaemonChatViewModel::runningSessionIDsChanged,
              &DaemonChatViewModel::runningPendingSessionIDsChanged,
              &DaemonChatViewModel::streamingActiveChanged, &DaemonChatViewModel::isSendingChanged,
              &DaemonChatViewModel::currentSessionIDChanged,
              &DaemonChatViewModel::currentPendingSessionLocalIDChanged,
              &DaemonChatViewModel::selectedAgentChanged, &DaemonChatViewModel::agentsChanged})
            connect(m_env.chatModel, signal, this, &NavigationShell::chatModelChanged);
        for (auto signal : {&ChatEngineEvents::backgroundActivitySessionIDsChanged,
                            &ChatEngineEvents::awaitingApprovalRowIDsChanged})
            connect(m_env.chatModel->engineEvents(), signal, this,
                    &NavigationShell::chatModelChanged);
        connect(m_env.chatModel->sidebarSessions(),
                &ChatSidebarSessions::sidebarSessionPagerChanged, this,
                &NavigationShell::chatModelChanged);
        // agentsChanged reports later changes only, so the agents already loaded are put in by
        // hand first.
        m_agentList.setAgents(m_env.chatModel->agents());
        connect(m_env.chatModel, &DaemonChatViewModel::agentsChanged, this,
                [this] { m_agentList.setAgents(m_env.chatModel->agents()); });
        connect(m_env.chatModel, &DaemonChatViewModel::runningWorkCountChanged, this,
                &NavigationShell::runningSessionCountChanged);
    }
    // The value projectsSupportChanged() compares with to tell a real change from a repeated
    // report; appear() takes it anew.
    m_lastProjectsSupported = projectsSupported();
    // These two lists do not depend on support for projects and are set once here. The top chat
    // sections do, and refreshTopChatSections() builds them again.
    m_capabilitySections.setRows(shellsection::capabilitySections());
    m_settingsSections.setRows(shellsection::settingsSections());
    refreshTopChatSections();
}

NavigationShell::~NavigationShell()
{
    disappear();
    // disappear() returns early when the shell is not on screen, yet a task request can be applied
    // then too. This second call ends such a hand-off, and does nothing when disappear() has
    // already ended it.
    cancelTaskRequestTask();
}

// ---- State.

void NavigationShell::setEditingAgentInAgentsView(std::optional<EditingAgent> agent)
{
    // An unchanged value returns early here and in the setters below, so a view that writes back
    // what it was just told starts no loop of signals.
    if (m_editingAgent == agent)
        return;
    m_editingAgent = std::move(agent);
    Q_EMIT agentEditingChanged();
}

void NavigationShell::setShowingGlobalAgentSettings(bool showing)
{
    if (m_showingGlobalAgentSettings == showing)
        return;
    // m_globalAgentSettingsDirty is left alone when the page is hidden: resetAgentList() and
    // resetAgentEditingState() read it afterwards to decide whether a reload is due.
    m_showingGlobalAgentSettings = showing;
    // A page that is no longer shown saves nothing the shell waits for.
    if (!showing)
        m_globalAgentSettingsSaving = false;
    Q_EMIT agentEditingChanged();
}

void NavigationShell::setGlobalAgentSettingsDirty(bool dirty)
{
    if (m_globalAgentSettingsDirty == dirty)
        return;
    m_globalAgentSettingsDirty = dirty;
    Q_EMIT agentEditingChanged();
}

void NavigationShell::setGlobalAgentSettingsSaving(bool saving)
{
    if (m_globalAgentSettingsSaving == saving)
        return;
    // The flag is down and announced before agentSaveEnded() runs, because that may navigate away
    // at once or put up the alert, and both must find the save over.
    m_globalAgentSettingsSaving = saving;
    Q_EMIT agentEditingChanged();
    if (!saving)
        agentSaveEnded();
}

void NavigationShell::setShowNavigationUnsavedAlert(bool show)
{
    if (m_showUnsavedAlert == show)
        return;
    m_showUnsavedAlert = show;
    Q_EMIT showNavigationUnsavedAlertChanged();
}

void NavigationShell::setShowCommandPalette(bool show)
{
    if (m_showCommandPalette == show)
        return;
    // Set before the palette is made or taken down, so a dismiss that arrives during either finds
    // the flag already changed and returns at the check above.
    m_showCommandPalette = show;
    if (show) {
        CommandPaletteModel::Inputs inputs;
        // Commands, agents and sessions are taken once, at opening. Nothing here updates the
        // model's lists while it is up; further sessions reach it through onSearch.
        inputs.commands = paletteCommands();
        inputs.agents = paletteAgents();
        inputs.sessions = paletteSessions();
        inputs.onSelectCommand = [this](const PaletteCommand &c) { handlePaletteCommand(c); };
        inputs.onSelectAgent = [this](const PaletteAgent &a) { handlePaletteAgent(a); };
        inputs.onSelectSession = [this](const SessionReference &s) { handlePaletteSession(s); };
        // The session's newest messages are read while the button is held.
        inputs.onPressSession = [this](const SessionReference &s) {
            if (m_env.chatModel)
                m_env.chatModel->sessionWindows()->readSessionHistoryAhead(s.id, s.scope);
        };
        inputs.onSearch = [this](QString query) { return searchPaletteSessions(std::move(query)); };
        inputs.dismiss = [this] { setShowCommandPalette(false); };
        inputs.rows = &m_paletteRows;
        m_palette = new CommandPaletteModel(std::move(inputs), this);
    } else if (m_palette) {
        // Deleted later: the palette may be in the middle of a key press.
        CommandPaletteModel *palette = std::exchange(m_palette, nullptr);
        // The filter comes off at once: until deleteLater() takes effect the closed palette would
        // go on consuming Return, Escape and the arrows. m_palette is already null here, so a
        // palette opened in the meantime is a separate object.
        QCoreApplication::instance()->removeEventFilter(palette);
        palette->deleteLater();
    }
    Q_EMIT showCommandPaletteChanged();
}

bool NavigationShell::sidebarMoreExpanded() const
{
    return m_env.defaults->boolValue(kSidebarMoreExpanded.toString(), false);
}

bool NavigationShell::hasUnsavedAgentChanges() const
{
    // Edits count in the agents section alone. There the global settings page goes before the
    // editor: while it shows, its dirty flag decides, even if m_editingAgent has a value.
    if (m_selectedSection != ShellSection::agents)
        return false;
    if (m_showingGlobalAgentSettings)
        return m_globalAgentSettingsDirty;
    return m_editingAgent.has_value() && m_agentEditor->hasUnsavedChanges();
}

bool NavigationShell::isMoreSectionSelected() const
{
    return m_selectedSection == ShellSection::memoryAtlas
            || m_selectedSection == ShellSection::publishedFiles;
}

bool NavigationShell::isMoreExpanded() const
{
    // Choosing a section of the More group opens the group without writing the preference, so it
    // folds again on leaving if the person had it folded.
    return sidebarMoreExpanded() || isMoreSectionSelected();
}

bool NavigationShell::projectsSupported() const
{
    // A missing callback counts as no support.
    return m_env.projectsSupported && m_env.projectsSupported();
}

QList<ShellSection> NavigationShell::chatSections() const
{
    return shellsection::chatSections(projectsSupported());
}

void NavigationShell::projectsSupportChanged()
{
    const bool supported = projectsSupported();
    // Compared before the stored value is overwritten. The list is rebuilt and announced in any
    // case; leaving the projects page follows only when support was there before, is gone now and
    // the shell is on screen.
    const bool changed = supported != m_lastProjectsSupported;
    m_lastProjectsSupported = supported;
    refreshTopChatSections();
    Q_EMIT chatSectionsChanged();
    if (changed && m_appeared && !supported)
        projectSupportLost();
}

void NavigationShell::setMorvaneClient(std::shared_ptr<MorvaneClient> client)
{
    m_morvaneClient = std::move(client);
    // A sign-in or sign-out while the agents page is shown: it saves and
    // reads through the new client (or none) from now on.
    if (m_agentsPage)
        m_agentsPage->setMorvaneClient(m_morvaneClient);
    Q_EMIT cloudClientChanged();
    // The key is the client's address, so the loads start again when the address changes or when a
    // client comes or goes. Off screen nothing is loaded, as appear() starts both loads itself.
    if (m_appeared && m_keyedLoadsKey != cloudKey())
        restartKeyedLoads();
}

void NavigationShell::setSelected(ShellSidebarMode mode, ShellSection section)
{
    m_sidebarMode = mode;
    m_selectedSection = section;
    // The billing and integrations models learn of the change before navigationChanged goes out,
    // so a view reacting to it finds them up to date. The chat surface is told only while on
    // screen; appear() sends it the value it missed.
    syncPagesShown();
    Q_EMIT navigationChanged();
    if (m_appeared)
        syncMainChatVisible();
}

void NavigationShell::syncPagesShown()
{
    // A page counts as shown when its section is selected and the shell is on screen. Either half
    // can change by itself, so setSelected(), appear() and disappear() all call this.
    m_billing->setPageShown(m_appeared && m_selectedSection == ShellSection::settingsBilling);
    m_integrations->setPageShown(m_appeared && m_selectedSection == ShellSection::connectors);
}

// ---- Shared steps.

void NavigationShell::resetAgentList()
{
    setEditingAgentInAgentsView(std::nullopt);
    setShowingGlobalAgentSettings(false);
    if (m_globalAgentSettingsDirty) {
        setGlobalAgentSettingsDirty(false);
        // Whoever watches the trigger sees a new value only when typed changes were dropped; a
        // page without changes is not reloaded. The signal is sent once more because
        // setGlobalAgentSettingsDirty() sent it before the new id was in place.
        m_reloadTrigger = QUuid::createUuid();
        Q_EMIT agentEditingChanged();
    }
}

void NavigationShell::resetAgentEditingState()
{
    // Does what resetAgentList() does and also ends the editing in the chat model. A second call
    // changes nothing, so discardChangesAndNavigate() may run it before a step that runs it again.
    setEditingAgentInAgentsView(std::nullopt);
    setShowingGlobalAgentSettings(false);
    if (m_env.chatModel && m_env.chatModel->editingAgent())
        m_env.chatModel->setEditingAgent(std::nullopt);
    if (m_globalAgentSettingsDirty) {
        setGlobalAgentSettingsDirty(false);
        m_reloadTrigger = QUuid::createUuid();
        Q_EMIT agentEditingChanged();
    }
}

void NavigationShell::rememberReturnSection()
{
    // Recorded only when leaving chat mode, so passing from one submenu to another keeps the first
    // answer: meetings, then customize, then settings, then back leads to meetings. It has to run
    // before setSelected(), which overwrites both values read here.
    if (m_sidebarMode == ShellSidebarMode::chat)
        m_returnSection = m_selectedSection;
}

void NavigationShell::enterCustomize()
{
    // Customize opens on the section it showed last.
    rememberReturnSection();
    setSelected(ShellSidebarMode::customize, m_lastCustomizeSection);
}

// ---- The guard.

bool NavigationShell::guard(PendingNavigation navigation)
{
    // False means nothing was stored and the caller goes on by itself. True means the navigation
    // is parked and the caller must stop.
    if (!hasUnsavedAgentChanges())
        return false;
    // There is one place for a parked navigation: a later one replaces the one still waiting.
    m_pending = std::move(navigation);
    // A save under way cannot be called back once the engine has it: no
    // Discard is offered while it runs. The navigation waits for its end.
    const bool saving = m_showingGlobalAgentSettings ? m_globalAgentSettingsSaving
                                                     : m_editingAgent && m_agentEditor->isSaving();
    if (saving) {
        m_pendingAfterSave = true;
        return true;
    }
    setShowNavigationUnsavedAlert(true);
    return true;
}

void NavigationShell::agentSaveEnded()
{
    // Every finished save comes through here, so the flag is taken and lowered first, and one save
    // resumes at most one navigation. m_pending is checked as well because projectSupportLost()
    // may have dropped it while the save ran.
    if (!std::exchange(m_pendingAfterSave, false) || !m_pending)
        return;
    // Refused: what was typed is still there, and the navigation is asked
    // about as any other. Saved: nothing is left to lose, and it goes on.
    if (hasUnsavedAgentChanges())
        setShowNavigationUnsavedAlert(true);
    else
        discardChangesAndNavigate();
}

void NavigationShell::selectSection(ShellSection s)
{
    if (s == ShellSection::projects && !projectsSupported())
        return;
    if (s == ShellSection::messages) {
        // The task list is opened with a request like those from elsewhere, so the surface gets
        // its hand-off even when messages is already selected. handleTaskRequest() does its own
        // guarding.
        handleTaskRequest(TaskWindowRequest::make(TaskWindowRequest::Intent::openTasks));
        return;
    }
    if (s == m_selectedSection) {
        if (s != ShellSection::agents)
            return;
        // Agents chosen while already selected leads back from an open editor or the global
        // settings to the list. With neither open there is nothing to go back from.
        if (!m_editingAgent && !m_showingGlobalAgentSettings)
            return;
        if (!guard(pendingOf(Kind::agentListReset)))
            resetAgentList();
        return;
    }
    PendingNavigation navigation = pendingOf(Kind::section);
    navigation.section = s;
    if (!guard(navigation))
        applySection(s);
}

void NavigationShell::applySection(ShellSection s)
{
    resetAgentEditingState();
    // Customize is never selected itself in this step: enterCustomize() goes to the section of
    // that submenu kept in m_lastCustomizeSection.
    if (s == ShellSection::customize) {
        enterCustomize();
        return;
    }
    setSelected(ShellSidebarMode::chat, s);
}

void NavigationShell::selectSubmenuSection(ShellSection s)
{
    if (s == m_selectedSection)
        return;
    PendingNavigation navigation = pendingOf(Kind::section);
    navigation.section = s;
    if (!guard(navigation))
        applySubmenuSection(s);
}

void NavigationShell::applySubmenuSection(ShellSection s)
{
    resetAgentEditingState();
    // The mode stays, and the section is noted as the last one of its submenu. A choice that
    // guard() parked does not come back here; applyPending() works out the mode from the section
    // instead.
    if (m_sidebarMode == ShellSidebarMode::customize)
        m_lastCustomizeSection = s;
    else if (m_sidebarMode == ShellSidebarMode::settings)
        m_lastSettingsSection = s;
    setSelected(m_sidebarMode, s);
}

void NavigationShell::leaveSubmenu()
{
    if (!guard(pendingOf(Kind::returnToChat)))
        applyReturnToChat();
}

void NavigationShell::applyReturnToChat()
{
    resetAgentEditingState();
    ShellSection target = m_returnSection;
    // Support for projects may have ended since the section was remembered; the dashboard takes
    // its place.
    if (target == ShellSection::projects && !projectsSupported())
        target = ShellSection::dashboard;
    setSelected(ShellSidebarMode::chat, target);
}

void NavigationShell::openSettings(std::optional<int> tab)
{
    PendingNavigation navigation = pendingOf(Kind::settings);
    navigation.tab = tab;
    // Asked before anything changes: if the person decides to stay, the edits and the return
    // section must be as they were.
    if (guard(navigation))
        return;
    resetAgentEditingState();
    rememberReturnSection();
    applySettingsFromStep3(tab);
}

void NavigationShell::applySettingsFromStep3(std::optional<int> tab)
{
    // The tab is kept for the settings page until clearPendingSettingsTab(), and the section is
    // derived from it. Callers run rememberReturnSection() first, because setSelected() below
    // leaves chat mode.
    m_pendingSettingsTab = tab;
    const ShellSection s = shellsection::settingsSection(tab);
    m_lastSettingsSection = s;
    setSelected(ShellSidebarMode::settings, s);
}

void NavigationShell::editAgent(const QString &name)
{
    if (name.isEmpty())
        return;
    PendingNavigation navigation = pendingOf(Kind::section);
    navigation.section = ShellSection::agents;
    if (!guard(navigation))
        applyEditAgent(name);
}

void NavigationShell::applyEditAgent(const QString &name)
{
    resetAgentEditingState();
    rememberReturnSection();
    m_lastCustomizeSection = ShellSection::agents;
    // Comes after resetAgentEditingState(), which would clear it, and before setSelected(), so
    // that views hearing navigationChanged find the agent already in place.
    setEditingAgentInAgentsView(EditingAgent {EditingAgent::Kind::named, name});
    setSelected(ShellSidebarMode::customize, ShellSection::agents);
}

void NavigationShell::toggleCommandPalette()
{
    // While an agent is open, in the chat model or in the agents view, the command does nothing,
    // so the palette is not laid over an editor.
    if ((m_env.chatModel && m_env.chatModel->editingAgent()) || m_editingAgent)
        return;
    setShowCommandPalette(!m_showCommandPalette);
}

void NavigationShell::jumpToSection(ShellSection s)
{
    switch (s) {
    case ShellSection::projects:
        if (!projectsSupported())
            return;
        setSelected(ShellSidebarMode::chat, s);
        return;
    case ShellSection::messages:
        resetAgentEditingState();
        setSelected(ShellSidebarMode::chat, s);
        return;
    case ShellSection::dashboard:
    case ShellSection::meetings:
    case ShellSection::memoryAtlas:
    case ShellSection::publishedFiles:
    case ShellSection::schedules:
        setSelected(ShellSidebarMode::chat, s);
        return;
    case ShellSection::customize:
        enterCustomize();
        return;
    case ShellSection::agents:
    case ShellSection::skills:
    case ShellSection::connectors:
    case ShellSection::browser:
    case ShellSection::mcpServers:
        rememberReturnSection();
        m_lastCustomizeSection = s;
        setSelected(ShellSidebarMode::customize, s);
        return;
    default:
        break;
    }
    // The settings sections arrive here. The section is turned into its pane's number because
    // applySettingsFromStep3() takes a tab and derives the section from it; a section without a
    // pane opens the general one.
    const int tab = int(shellsection::settingsPane(s).value_or(SettingsPane::general));
    rememberReturnSection();
    applySettingsFromStep3(tab);
}

void NavigationShell::discardChangesAndNavigate()
{
    // This is also the way on after a successful save, when nothing is left to discard and the
    // alert was never shown. Each step does nothing when there is nothing for it to do.
    setShowNavigationUnsavedAlert(false);
    resetAgentEditingState();
    if (!m_pending)
        return;
    // Moved out of m_pending before it is applied, so whatever guard() parks during the replay is
    // kept, and a second call finds nothing to repeat.
    const PendingNavigation navigation = *std::exchange(m_pending, std::nullopt);
    applyPending(navigation);
}

void NavigationShell::applyPending(const PendingNavigation &navigation)
{
    switch (navigation.kind) {
    case Kind::section: {
        const ShellSection s = navigation.section;
        // Checked again, since support may have changed between the parking and the answer. Unlike
        // selectSection(), which ignores the click, this moves to the dashboard, as the edits have
        // already been given up.
        if (s == ShellSection::projects && !projectsSupported()) {
            setSelected(ShellSidebarMode::chat, ShellSection::dashboard);
            return;
        }
        if (s == ShellSection::customize) {
            applySection(s);
            return;
        }
        // Sidebar and submenu choices share this kind, so the mode is taken from the section and
        // not from where the choice was made. A section that belongs to no mode keeps the present
        // one.
        const std::optional<ShellSidebarMode> mode = shellsection::modeOf(s, projectsSupported());
        if (mode == ShellSidebarMode::customize)
            m_lastCustomizeSection = s;
        else if (mode == ShellSidebarMode::settings)
            m_lastSettingsSection = s;
        setSelected(mode.value_or(m_sidebarMode), s);
        return;
    }
    case Kind::settings:
        rememberReturnSection();
        applySettingsFromStep3(navigation.tab);
        return;
    case Kind::deepLink:
        // Goes past handleDeepLinkNotification(), whose scheme check and guard are already behind
        // this link.
        handleDeepLink(navigation.url);
        return;
    case Kind::taskRequest:
        if (navigation.request)
            applyTaskRequest(*navigation.request);
        return;
    case Kind::agentListReset:
        // Nothing is left to do: resetAgentEditingState() in discardChangesAndNavigate() has
        // already closed the editor and the global settings, which leaves the list.
        return;
    case Kind::returnToChat: {
        ShellSection target = m_returnSection;
        if (target == ShellSection::projects && !projectsSupported())
            target = ShellSection::dashboard;
        setSelected(ShellSidebarMode::chat, target);
        return;
    }
    }
}

void NavigationShell::cancelPendingNavigation()
{
    setShowNavigationUnsavedAlert(false);
    // A flag left up would let the next save to end act on a later navigation, one the person may
    // still be asked about.
    m_pendingAfterSave = false;
    m_pending.reset();
}

// ---- Links.

void NavigationShell::handleDeepLinkNotification(const QUrl &url)
{
    // Links of other schemes are ignored. QUrl turns scheme and host into lower case when it
    // parses, so plain comparisons are enough here and in handleDeepLink().
    if (url.scheme() != u"quillmar")
        return;
    PendingNavigation navigation = pendingOf(Kind::deepLink);
    navigation.url = url;
    if (!guard(navigation))
        handleDeepLink(url);
}

void NavigationShell::handleDeepLink(const QUrl &url)
{
    const QString host = url.host();
    if (host == u"slack" || host == u"feishu") {
        resetAgentEditingState();
        rememberReturnSection();
        m_lastCustomizeSection = ShellSection::connectors;
        setSelected(ShellSidebarMode::customize, ShellSection::connectors);
        // The client is set and the connectors section selected before the callback runs, so the
        // answer is handled with the present client and, while the shell is on screen, with the
        // page marked as shown.
        m_integrations->setMorvaneClient(m_morvaneClient);
        QPointer<IntegrationsViewModel> integrations = m_integrations;
        if (host == u"slack")
            integrations->handleSlackOAuthCallback(url);
        else
            integrations->handleFeishuOAuthCallback(url);
        return;
    }
    if (host == u"billing") {
        resetAgentEditingState();
        m_billing->handleDeepLink(url);
        rememberReturnSection();
        applySettingsFromStep3(int(SettingsPane::billing));
        return;
    }
    if (host == u"settings") {
        // Whole path components are compared, with empty ones skipped: "/permissions" and
        // "/permissions/" both open the pane, while "/permissionsX" or no path at all leaves
        // everything as it is, edits included.
        const QStringList components = url.path().split(u'/', Qt::SkipEmptyParts);
        if (components.contains(u"permissions"_qs)) {
            resetAgentEditingState();
            rememberReturnSection();
            applySettingsFromStep3(int(SettingsPane::permissions));
        }
        return;
    }
    if (host == u"dashboard") {
        resetAgentEditingState();
        setSelected(ShellSidebarMode::chat, ShellSection::dashboard);
        return;
    }
    // The singular asks for a recording, which the person has to confirm; the plural below just
    // shows the page.
    if (host == u"meeting") {
        showMeetings(true);
        return;
    }
    if (host == u"meetings") {
        resetAgentEditingState();
        setSelected(ShellSidebarMode::chat, ShellSection::meetings);
    }
}

bool NavigationShell::wouldStartMeeting() const
{
    if (!m_env.meetingCaptureAvailable())
        return false;
    using Phase = meeting::MeetingController::Phase;
    const Phase phase = m_env.meetings->phase();
    // In these three phases a meeting is still being recorded or finished, so another start is
    // refused until it is done.
    return phase != Phase::recording && phase != Phase::sealing && phase != Phase::finalizing;
}

void NavigationShell::showMeetings(bool startRecording)
{
    resetAgentEditingState();
    setSelected(ShellSidebarMode::chat, ShellSection::meetings);
    // A link must not start a recording by itself: the person confirms first.
    if (!startRecording || !wouldStartMeeting())
        return;
    m_showMeetingStartConfirmation = true;
    Q_EMIT showMeetingStartConfirmationChanged();
}

void NavigationShell::confirmMeetingStart()
{
    // The question is closed whatever follows, so a start that is no longer possible does not
    // leave it standing.
    cancelMeetingStart();
    // The machine or the phase may have changed while the question was open.
    if (wouldStartMeeting())
        m_env.meetings->startManualMeetingRecording();
}

void NavigationShell::cancelMeetingStart()
{
    if (!m_showMeetingStartConfirmation)
        return;
    m_showMeetingStartConfirmation = false;
    Q_EMIT showMeetingStartConfirmationChanged();
}

// ---- Task-window requests.

void NavigationShell::handleTaskRequest(const TaskWindowRequest &request)
{
    if (!hasUnsavedAgentChanges()) {
        applyTaskRequest(request);
        return;
    }
    // From here on m_pending holds the request. Left in the box as well, it could be handed over
    // again by takeWaitingRequests() while the person is being asked. If they stay, the request is
    // dropped.
    m_env.pendingBox->clear(request.id);
    PendingNavigation navigation = pendingOf(Kind::taskRequest);
    navigation.request = request;
    // The result is not needed: the check above has established that there are unsaved changes, so
    // the request is parked.
    guard(navigation);
}

void NavigationShell::takeWaitingRequests()
{
    // The requests are handled in the order the box gives them. Each one applied ends the hand-off
    // before it, so the last of several decides what is shown.
    for (const TaskWindowRequest &request : m_env.pendingBox->takeAll())
        handleTaskRequest(request);
}

void NavigationShell::rememberHandled(const QUuid &id, bool *alreadyHandled)
{
    *alreadyHandled = m_handled.contains(id);
    if (*alreadyHandled)
        return;
    // The set answers the lookup and the list keeps the order of arrival; both must hold the same
    // ids. With a capacity of 3 and a, b, c held, adding d makes four and drops a.
    m_handled.insert(id);
    m_handledOrder.append(id);
    // The newest ids stay; forgetting all of them at once would let an older
    // request delivered again be applied twice.
    while (m_handledOrder.size() > handledRequestCapacity)
        m_handled.remove(m_handledOrder.takeFirst());
}

void NavigationShell::applyTaskRequest(const TaskWindowRequest &request)
{
    // A request can arrive both by notification and out of the box. Its id decides whether it has
    // been applied before, and a repeated one changes nothing, not even the section.
    bool already = false;
    rememberHandled(request.id, &already);
    if (already)
        return;
    m_env.pendingBox->clear(request.id);
    if (request.intent == TaskWindowRequest::Intent::openHome) {
        cancelTaskRequestTask();
        resetAgentEditingState();
        setSelected(ShellSidebarMode::chat, ShellSection::dashboard);
        return;
    }
    resetAgentEditingState();
    setSelected(ShellSidebarMode::chat, ShellSection::messages);
    // The old hand-off is ended before the new one is noted: cancelTaskRequestTask() clears
    // m_taskRequestTask and stops whatever the surface is handling, so called later it would hit
    // the new request.
    cancelTaskRequestTask();
    if (!m_env.taskSurface)
        return;
    // The number only marks that a hand-off was started. Without a surface this point is not
    // reached, and the request has then done no more than select the section.
    const quint64 generation = ++m_handOffGeneration;
    m_taskRequestTask = generation;
    runHandOff(m_env.taskSurface, request);
}

// Both arguments are copied into the coroutine's frame, so the caller's request may go away during
// the wait and no member of the shell is touched after it.
QCoro::Task<> NavigationShell::runHandOff(ShellTaskSurface *surface, TaskWindowRequest request)
{
    // The store never throws; the handle stays until the next request.
    co_await surface->handle(std::move(request));
}

void NavigationShell::cancelTaskRequestTask()
{
    if (!m_taskRequestTask)
        return;
    // Cleared before the surface is called, so a call that comes back here returns at once. A
    // hand-off does not clear the value when it ends, so cancelHandling() may also be called for
    // one already finished.
    m_taskRequestTask.reset();
    if (m_env.taskSurface)
        m_env.taskSurface->cancelHandling();
}

QCoro::Task<> NavigationShell::refreshBilling()
{
    QPointer<BillingCoordinator> billing = m_billing;
    // Set even when null, so that billing lets go of the old client after a sign-out; only the
    // loads below need one.
    billing->setClient(m_morvaneClient);
    if (!m_morvaneClient)
        co_return;
    // A QCoro task starts running when it is called, so both loads are under way before the first
    // is awaited and they overlap.
    QCoro::Task<> info = billing->refreshBillingInfo();
    QCoro::Task<> catalog = billing->loadPlanCatalog();
    co_await info;
    co_await catalog;
}

QCoro::Task<> NavigationShell::refreshIntegrations()
{
    QPointer<IntegrationsViewModel> integrations = m_integrations;
    // Unlike the billing refresh, the load runs without a client too.
    integrations->setMorvaneClient(m_morvaneClient);
    co_await integrations->load();
}

// ---- On screen.

void NavigationShell::appear()
{
    // Without this check a second call would connect every observer again and each notification
    // would be handled twice.
    if (m_appeared)
        return;
    m_appeared = true;
    windowprobe::markOnce("shell-visible");
    // disappear() raises the number as well, so a run can tell that its own appearance is over.
    // Shown as 1, hidden as 2, shown again as 3: the run that holds 1 stops after its wait, and
    // the one that holds 3 goes on.
    const quint64 appearance = ++m_appearance;
    auto &notifications = platform::AppNotifications::shared();
    using N = platform::AppNotifications;
    // In this order; the value observers marked so run once at once.
    if (m_env.chatModel)
        observe(connect(m_env.chatModel->shareTasks(), &ChatShareTasks::shareCompletedNoticeChanged,
                        this, &NavigationShell::showShareNotice));
    // Connections passed to observe() last until disappear() cuts them, unlike those made in the
    // constructor, which stay as long as the shell does.
    observe(connect(&notifications, &N::vdCommandPalette, this,
                    &NavigationShell::toggleCommandPalette));
    // The billing and integration loads, keyed on the cloud client's address
    // (setMorvaneClient starts both again for a new one).
    m_keyedLoadsKey = cloudKey();
    refreshBilling();
    observe(connect(&notifications, &N::vdOpenSettings, this,
                    [this](const QVariant &object) { openSettingsTab(object); }));
    observe(connect(&notifications, &N::vdEditAgent, this, &NavigationShell::editAgent));
    refreshIntegrations();
    if (m_env.daemonManager)
        observe(connect(m_env.daemonManager, &DaemonManager::capabilityStateChanged, this,
                        &NavigationShell::forwardCapabilityState));
    // The observer above hears later changes only, so the state known by now is passed on by hand.
    forwardCapabilityState();
    m_lastProjectsSupported = projectsSupported();
    refreshTopChatSections();
    observe(connect(&notifications, &N::vdTaskWindowRequest, this, [this](const QVariant &object) {
        if (const auto request = TaskWindowRequest::fromNotification(object))
            handleTaskRequest(*request);
    }));
    observe(connect(&notifications, &N::vdDeepLink, this,
                    &NavigationShell::handleDeepLinkNotification));
    observe(connect(&notifications, &N::vdStartMeetingFromIsland, this,
                    &NavigationShell::startDetectedMeeting));
    observe(connect(&notifications, &N::vdOpenPermissionsSettings, this,
                    [this] { jumpToSection(ShellSection::settingsPermissions); }));
    observe(connect(&notifications, &N::vdComputerUsePermissionChanged, this,
                    &NavigationShell::showComputerUseNotice));
    if (m_env.taskSurface) {
        // While the shell was away the surface was told that the window is neither active nor
        // showing the chat. It gets the present values now; setWindowActive() merely stores its
        // value off screen.
        m_env.taskSurface->setMainWindowKey(m_windowActive);
        m_env.taskSurface->setMainChatVisible(m_selectedSection == ShellSection::messages);
    }
    syncPagesShown();
    Q_EMIT appearedChanged();
    // Started last, with the observers in place. The shell goes in as a QPointer because it may be
    // deleted while the agents are being prepared.
    runAppearTask(QPointer<NavigationShell>(this), appearance);
}

void NavigationShell::disappear()
{
    if (!m_appeared)
        return;
    // Lowered first, because syncPagesShown() below reads it to report both pages as hidden. The
    // raised number after it stops a runAppearTask() that is still waiting.
    m_appeared = false;
    ++m_appearance;
    for (const QMetaObject::Connection &connection : std::as_const(m_observers))
        disconnect(connection);
    m_observers.clear();
    // The keyed loads start again with the next appearance.
    m_keyedLoadsKey.reset();
    if (m_env.taskSurface) {
        // m_windowActive itself is not changed, so the next appear() can tell the surface the true
        // value again.
        m_env.taskSurface->setMainChatVisible(false);
        m_env.taskSurface->setMainWindowKey(false);
    }
    cancelTaskRequestTask();
    syncPagesShown();
    Q_EMIT appearedChanged();
}

void NavigationShell::setWindowActive(bool active)
{
    if (m_windowActive == active)
        return;
    m_windowActive = active;
    if (m_appeared && m_env.taskSurface)
        m_env.taskSurface->setMainWindowKey(active);
}

void NavigationShell::syncMainChatVisible()
{
    if (m_env.taskSurface)
        m_env.taskSurface->setMainChatVisible(m_selectedSection == ShellSection::messages);
}

QString NavigationShell::cloudBaseURLText() const
{
    const std::optional<QUrl> key = cloudKey();
    return key ? key->toString() : QString();
}

std::optional<QUrl> NavigationShell::cloudKey() const
{
    // No client gives no key, which differs from every address, so signing in or out counts as a
    // change just as a new address does.
    if (!m_morvaneClient)
        return std::nullopt;
    return m_morvaneClient->baseURL();
}

void NavigationShell::restartKeyedLoads()
{
    // A new address starts both loads again with the new client (or
    // without one). A load still running for the old address is not awaited
    // here: it ends in its model, which reports its own failures.
    m_keyedLoadsKey = cloudKey();
    refreshBilling();
    refreshIntegrations();
}

QCoro::Task<> NavigationShell::runAppearTask(QPointer<NavigationShell> shell, quint64 appearance)
{
    // With no surface there is nothing to wait for, and the waiting requests are taken before
    // appear() returns. After a wait the shell may be gone, so it is reached through the QPointer
    // alone.
    if (ShellTaskSurface *surface = shell->m_env.taskSurface)
        co_await surface->prepareAgents();
    // Gone, or this appearance ended while the agents loaded: the requests
    // stay parked for the next appearance.
    if (!shell || shell->m_appearance != appearance)
        co_return;
    shell->takeWaitingRequests();
    ++shell->m_completedAppearTasks;
}

void NavigationShell::showShareNotice()
{
    if (!m_env.chatModel)
        return;
    const auto notice = m_env.chatModel->shareTasks()->shareCompletedNotice();
    if (!notice)
        return;
    // The link goes to the clipboard even when there is no toast queue to announce it.
    m_env.setClipboardText(notice->url);
    if (m_env.toasts)
        m_env.toasts->show(qtTrId("Session.Share.Toast.CompletedInBackground"));
    // Notifies once more, with no notice: nothing happens then.
    m_env.chatModel->shareTasks()->setShareCompletedNotice(std::nullopt);
}

void NavigationShell::forwardCapabilityState()
{
    // Needed although the signal comes from the manager: appear() calls this directly, with or
    // without one.
    if (!m_env.daemonManager)
        return;
    const DaemonCapabilityState &state = m_env.daemonManager->capabilityState();
    m_integrations->updateConnectParamsSupport(state.hasObservedSuccessfulStatus, state.tokens);
}

void NavigationShell::projectSupportLost()
{
    // Three things can still lead to projects: the section shown, the way back to chat and a
    // parked navigation. Each is handled by itself, since any of them may be set without the
    // others.
    if (m_selectedSection == ShellSection::projects)
        setSelected(ShellSidebarMode::chat, ShellSection::dashboard);
    if (m_returnSection == ShellSection::projects)
        m_returnSection = ShellSection::dashboard;
    if (m_pending && m_pending->kind == Kind::section
        && m_pending->section == ShellSection::projects) {
        // Only the navigation and its question go. The agent edits it was waiting for stay open.
        m_pending.reset();
        setShowNavigationUnsavedAlert(false);
    }
}

void NavigationShell::startDetectedMeeting()
{
    if (!m_env.meetingCaptureAvailable())
        return;
    using Phase = meeting::MeetingController::Phase;
    const Phase phase = m_env.meetings->phase();
    if (phase == Phase::recording || phase == Phase::sealing || phase == Phase::finalizing)
        return;
    // The controller has already detected this meeting and the call approves it, so no question is
    // put up as showMeetings() does for a link.
    m_env.meetings->approveDetectedMeeting();
}

void NavigationShell::showComputerUseNotice(bool allowed)
{
    // The toast names the permissions page, so it is left out when that page is already selected.
    if (!allowed || m_selectedSection == ShellSection::settingsPermissions || !m_env.toasts)
        return;
    m_env.toasts->show(
            qtTrId("Computer Use is ready. You can turn it off in Settings → Permissions."));
}

// ---- The detail column's callbacks.

void NavigationShell::dashboardNavigate(int section)
{
    // The view passes a plain int. The range check keeps a number outside the enum from being cast
    // into a section that no switch knows; it relies on the enum's values running from 0 without
    // gaps.
    if (section >= 0 && section < shellsection::allCases().size())
        jumpToSection(ShellSection(section));
}

void NavigationShell::dashboardNavigateTo(const QString &rawSection)
{
    if (const std::optional<ShellSection> section = shellsection::fromRawValue(rawSection))
        jumpToSection(*section);
}

void NavigationShell::meetingsOpenSettings()
{
    openSettings(int(SettingsPane::meetings));
}

void NavigationShell::globalAgentSettingsBack()
{
    setShowingGlobalAgentSettings(false);
}

void NavigationShell::showGlobalAgentSettings()
{
    setShowingGlobalAgentSettings(true);
}

void NavigationShell::createAgent()
{
    if (m_env.chatModel)
        m_env.chatModel->setShowCreateAgent(true);
}

void NavigationShell::deleteAgent(const QString &name)
{
    // The page has asked already; a failure lands in the chat model's error.
    if (QPointer<DaemonChatViewModel> model = m_env.chatModel)
        model->chatAgents()->deleteAgent(name);
}

void NavigationShell::startChat(const QString &agentID, const QString &agentName)
{
    PaletteAgent agent;
    agent.id = agentID;
    agent.name = agentName;
    // Takes the same path as an agent chosen in the palette, so the rule for an empty id is kept
    // in one place.
    handlePaletteAgent(agent);
}

void NavigationShell::startChatWithPrompt(const QString &agentID, const QString &agentName,
                                          const QString &prompt)
{
    NewSessionInput input;
    input.payload.prompt = prompt;
    input.payload.agentName = agentID.isEmpty() ? QString() : agentName;
    m_env.openTaskWindow(TaskWindowRequest::newSession(std::move(input)));
}

void NavigationShell::agentSaved()
{
    if (m_env.chatModel)
        m_env.chatModel->chatAgents()->loadAgents();
}

void NavigationShell::agentCreated(const QString &name)
{
    setEditingAgentInAgentsView(EditingAgent {EditingAgent::Kind::named, name});
}

void NavigationShell::dismissCreateAgent()
{
    if (m_env.chatModel)
        m_env.chatModel->setShowCreateAgent(false);
}

void NavigationShell::agentsListShown()
{
    if (m_env.chatModel)
        m_env.chatModel->chatAgents()->loadAgents();
}

void NavigationShell::prepareAgentsPage(QObject *page)
{
    if (auto *agents = qobject_cast<AgentSplitView *>(page)) {
        // Kept so that setMorvaneClient() can pass on a client that changes while the page is up.
        // The cast leaves other pages alone.
        m_agentsPage = agents;
        agents->setMorvaneClient(m_morvaneClient);
    }
}

void NavigationShell::stopEditingAgent()
{
    setEditingAgentInAgentsView(std::nullopt);
}

void NavigationShell::connectorsPaneLeft()
{
    m_integrations->stopChannelPolling();
}

void NavigationShell::skillsPageShown()
{
    // The initial tab serves one opening. Without going back to 0 the next visit would be sent to
    // the same tab again.
    setSkillsInitialTab(0);
}

QVariant NavigationShell::sessionTitleFor(const QString &sessionID) const
{
    if (!m_env.chatModel)
        return {};
    const auto title = sessionTitle(
            m_env.chatModel->sidebarSessions()->sidebarSessionPager().sessions, sessionID);
    // An invalid QVariant reaches QML as undefined, which keeps a session that is not loaded apart
    // from one with an empty title.
    return title ? QVariant(*title) : QVariant();
}

void NavigationShell::newTask()
{
    windowprobe::mark("new-task");
    m_env.openTaskWindow(TaskWindowRequest::newSession(NewSessionInput {}));
}

void NavigationShell::navigateToChat()
{
    resetAgentEditingState();
    // Selects the section without making a task request, so a hand-off already under way is not
    // ended.
    setSelected(ShellSidebarMode::chat, ShellSection::messages);
}

void NavigationShell::selectSectionValue(int section)
{
    if (section >= 0 && section < shellsection::allCases().size())
        selectSection(ShellSection(section));
}

void NavigationShell::selectSubmenuSectionValue(int section)
{
    if (section >= 0 && section < shellsection::allCases().size())
        selectSubmenuSection(ShellSection(section));
}

void NavigationShell::setSkillsInitialTab(int tab)
{
    if (m_skillsInitialTab == tab)
        return;
    m_skillsInitialTab = tab;
    Q_EMIT skillsInitialTabChanged();
}

void NavigationShell::setSidebarMoreExpanded(bool expanded)
{
    m_env.defaults->setValue(kSidebarMoreExpanded.toString(), expanded);
}

void NavigationShell::refreshTopChatSections()
{
    QList<ShellSection> top = chatSections();
    // The sections taken out are those of the More group, the same pair isMoreSectionSelected()
    // names. The two places have to change together, or a section would be listed twice or not at
    // all.
    top.removeIf([](ShellSection section) {
        return section == ShellSection::memoryAtlas || section == ShellSection::publishedFiles;
    });
    m_topChatSections.setRows(std::move(top));
}

QString NavigationShell::detailTitle() const
{
    return detailRoute(m_selectedSection, projectsSupported()).title;
}

AgentEditTarget NavigationShell::editingAgentValue() const
{
    if (!m_editingAgent)
        return {};
    return m_editingAgent->kind == EditingAgent::Kind::named
            ? AgentEditTarget::named(m_editingAgent->name)
            : AgentEditTarget::defaultAgent();
}

void NavigationShell::setEditingAgentValue(const AgentEditTarget &value)
{
    if (!value.isOpen) {
        setEditingAgentInAgentsView(std::nullopt);
        return;
    }
    // The default agent carries no name, so whatever name the view sent along cannot make two
    // default targets differ in the setter's comparison.
    setEditingAgentInAgentsView(EditingAgent {value.isDefault ? EditingAgent::Kind::defaultAgent
                                                              : EditingAgent::Kind::named,
                                              value.isDefault ? QString() : value.name});
}

bool NavigationShell::isDaemonConnected() const
{
    // A running engine is not enough, as it may be up while the client has no connection to it.
    return m_env.daemonManager
            && m_env.daemonManager->stateKind() == DaemonManager::StateKind::running
            && m_env.daemonManager->isConnected();
}

int NavigationShell::runningSessionCount() const
{
    return m_env.chatModel ? m_env.chatModel->runningWorkCount() : 0;
}

bool NavigationShell::hasSelectedAgent() const
{
    return m_env.chatModel && m_env.chatModel->selectedAgent().has_value();
}

// ---- Account menu.

QString NavigationShell::accountDisplayName() const
{
    // Trimmed before the check, so a stored name of nothing but blanks also falls back to the
    // general label.
    const QString name =
            m_env.defaults->string(kUserDisplayName.toString()).value_or(QString()).trimmed();
    return name.isEmpty() ? qtTrId("Account") : name;
}

QUrl NavigationShell::accountPictureURL() const
{
    return GeneralTabModel::accountPictureURL(
            m_env.defaults->string(kUserPictureURL.toString()).value_or(QString()));
}

QString NavigationShell::helpLanguageCode(const QStringList &preferredLanguages)
{
    // Only the first preferred language counts, matched by its beginning in lower case:
    // "zh-Hans-CN" gives zh and "ja-JP" gives ja, while "fr-FR" followed by "ja-JP" gives en.
    const QString first =
            preferredLanguages.isEmpty() ? u"en"_qs : preferredLanguages.first().toLower();
    if (first.startsWith(u"zh"))
        return u"zh"_qs;
    if (first.startsWith(u"ja"))
        return u"ja"_qs;
    return u"en"_qs;
}

QUrl NavigationShell::helpPageURL() const
{
    QString base = m_env.defaults->string(helpSiteBaseKey.toString())
                           .value_or(defaultHelpSiteBase.toString())
                           .trimmed();
    // The stored base may end with a slash or not: with "/docs" and "/docs/" alike the path
    // becomes "/docs/en/help/" for English.
    if (!base.endsWith(u'/'))
        base.append(u'/');
    const QUrl url(base + helpLanguageCode(m_env.preferredLanguages()) + u"/help/"_qs,
                   QUrl::StrictMode);
    // Strict parsing refuses malformed text where the tolerant mode would repair it. A base
    // without a scheme can still parse: one of blanks is trimmed away and leaves "/en/help/". Both
    // cases give an empty URL, and openHelpPage() then opens nothing.
    if (!url.isValid() || url.scheme().isEmpty())
        return {};
    return url;
}

void NavigationShell::openHelpPage()
{
    const QUrl url = helpPageURL();
    if (url.isValid())
        m_env.openUrl(url);
}

void NavigationShell::showAllNotes()
{
    QPointer<WhatsNewController> whatsNew = m_env.whatsNew;
    // Runs in a later turn of the event loop, after the caller has returned. The QPointer covers a
    // controller deleted before then, and with the shell as context the call is dropped if the
    // shell goes first.
    QMetaObject::invokeMethod(
            this,
            [whatsNew] {
                if (whatsNew)
                    whatsNew->showAll();
            },
            Qt::QueuedConnection);
}

void NavigationShell::postSignOut()
{
    // The shell's own state does not change here. A client that goes away reaches it through
    // setMorvaneClient().
    Q_EMIT platform::AppNotifications::shared().vdSignOut();
}

// ---- Palette.

QList<PaletteCommand> NavigationShell::paletteCommands() const
{
    // handlePaletteCommand() tells the commands apart by id, so a new entry needs a branch there.
    // Title, subtitle and terms are passed as translation ids and looked up each time the palette
    // opens.
    const auto command = [](const char *id, const char *title, const char *subtitle,
                            const char *image, QStringList terms, bool suggested) {
        return PaletteCommand {QString::fromLatin1(id),    qtTrId(title),    qtTrId(subtitle),
                               QString::fromLatin1(image), std::move(terms), suggested};
    };
    QList<PaletteCommand> list {
            command("new-task", "New Task", "CommandPalette.NewTask.Subtitle", "plus.circle.fill",
                    {qtTrId("Create"), qtTrId("Agent")}, true),
            command("home", "Home.Title", "CommandPalette.Home.Subtitle", "house", {}, true),
            command("tasks", "Tasks", "CommandPalette.Tasks.Subtitle", "checklist", {}, true),
            command("meetings", "Meetings", "Start or review meeting notes", "mic", {}, true),
            command("schedules", "Schedules", "CommandPalette.Schedules.Subtitle",
                    "calendar.badge.clock", {}, true),
    };
    // The list is built at each opening, so this follows the support for projects at that moment.
    // handlePaletteCommand() asks again, since it may end while the palette is up.
    if (projectsSupported())
        list.append(command("projects", "Projects.Title", "CommandPalette.Projects.Subtitle",
                            "folder", {}, false));
    list.append(command("artifacts", "Artifacts", "CommandPalette.Artifacts.Subtitle",
                        "tray.and.arrow.up", {}, false));
    list.append(command("memoryAtlas", "MemoryAtlas.Title", "CommandPalette.MemoryAtlas.Subtitle",
                        "brain", {}, false));
    list.append(command("customize", "Customize", "CommandPalette.Customize.Subtitle", "paintbrush",
                        {}, false));
    list.append(command("settings", "Settings", "CommandPalette.Settings.Subtitle", "gearshape", {},
                        false));
    return list;
}

void NavigationShell::handlePaletteCommand(const PaletteCommand &command)
{
    const QString &id = command.id;
    if (id == u"new-task") {
        // Opens a task window and leaves this window's section and agent edits alone, so no guard
        // is needed. The other commands go through selectSection() or openSettings(), which ask
        // first; an unknown id does nothing.
        m_env.openTaskWindow(TaskWindowRequest::newSession(NewSessionInput {}));
    } else if (id == u"home") {
        selectSection(ShellSection::dashboard);
    } else if (id == u"tasks") {
        selectSection(ShellSection::messages);
    } else if (id == u"meetings") {
        selectSection(ShellSection::meetings);
    } else if (id == u"schedules") {
        selectSection(ShellSection::schedules);
    } else if (id == u"projects") {
        if (projectsSupported())
            selectSection(ShellSection::projects);
    } else if (id == u"artifacts") {
        selectSection(ShellSection::publishedFiles);
    } else if (id == u"memoryAtlas") {
        selectSection(ShellSection::memoryAtlas);
    } else if (id == u"customize") {
        selectSection(ShellSection::customize);
    } else if (id == u"settings") {
        openSettings(std::nullopt);
    }
}

void NavigationShell::handlePaletteAgent(const PaletteAgent &agent)
{
    // Without an id the name is only a label and is dropped, as in startChatWithPrompt(), so that
    // it is not taken for the name of a real agent.
    m_env.openNewSessionWithAgent(agent.id.isEmpty() ? QString() : agent.name);
}

void NavigationShell::handlePaletteSession(const SessionReference &session)
{
    m_env.openTaskWindow(
            TaskWindowRequest::resumeSession(session.id, session.scope, session.title));
}

QCoro::Task<QList<SessionReference>> NavigationShell::searchPaletteSessions(QString query) const
{
    // The search object lives in the coroutine's frame and holds the client until the wait is
    // over. The chat model is asked before the wait and not touched after it, so it may go away
    // meanwhile.
    const PaletteSessionSearch search {m_env.paletteClient};
    const bool allScopes = m_env.chatModel && m_env.chatModel->supportsGlobalScope();
    QList<SessionReference> found = co_await search.search(std::move(query), allScopes);
    co_return found;
}

QList<PaletteAgent> NavigationShell::paletteAgents() const
{
    return m_env.chatModel ? m_env.chatModel->agents() : QList<PaletteAgent> {};
}

QList<SessionReference> NavigationShell::paletteSessions() const
{
    QList<SessionReference> list;
    if (!m_env.chatModel)
        return list;
    // Offers the sessions the sidebar's pager holds at this moment. Others can still come in
    // through the palette's search.
    for (const DaemonSession &session :
         m_env.chatModel->sidebarSessions()->sidebarSessionPager().sessions)
        list.append({session.id, session.title, SessionScope::fromAgent(session.agent)});
    return list;
}

// ---- QML.

QString NavigationShell::selectedSectionTitle() const
{
    return shellsection::title(m_selectedSection);
}

void NavigationShell::clearPendingSettingsTab()
{
    if (!m_pendingSettingsTab)
        return;
    // The tab is a request for one visit: until it is cleared here, pendingSettingsTabValue()
    // keeps offering it to the page.
    m_pendingSettingsTab.reset();
    Q_EMIT navigationChanged();
}

QVariant NavigationShell::pendingSettingsTabValue() const
{
    return m_pendingSettingsTab ? QVariant(*m_pendingSettingsTab) : QVariant();
}

void NavigationShell::selectSectionNamed(const QString &rawValue)
{
    if (const auto section = shellsection::fromRawValue(rawValue))
        selectSection(*section);
}

void NavigationShell::openSettingsTab(const QVariant &tab)
{
    bool ok = false;
    const int number = tab.toInt(&ok);
    // toInt() also converts text and booleans, so the type is checked as well: the string "3" or
    // true opens the settings without a tab. A double is let through because numbers from QML can
    // arrive as one; 2.0 gives tab 2.
    const bool isNumber = tab.metaType() == QMetaType::fromType<int>()
            || tab.metaType() == QMetaType::fromType<qint64>()
            || tab.metaType() == QMetaType::fromType<double>();
    openSettings(isNumber && ok ? std::optional<int>(number) : std::nullopt);
}

} // namespace vantor::app

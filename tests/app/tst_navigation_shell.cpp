// The navigation shell's sections, its guarded switching, links and
// task-window requests, driven without QML.

#include "app/agents/editor/AgentEditorViewModel.h"
#include "app/agents/list/AgentSplitView.h"
#include "app/billing/BillingCoordinator.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/navigation/NavigationShell.h"
#include "app/updates/WhatsNewController.h"
#include "chat/model/DaemonChatViewModel.h"
#include "cloud/client/MorvaneClient.h"
#include "engine/history/SessionHistory.h"
#include "meeting/control/MeetingController.h"
#include "platform/AppNotifications.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace vantor::app;
using Section = ShellSection;
using Mode = ShellSidebarMode;
using Intent = TaskWindowRequest::Intent;
using Phase = meeting::MeetingController::Phase;

// Lets the test tables carry an optional tab, since addColumn and QFETCH pass values through Qt's
// meta-type system. An absent tab must stay distinct from tab 0. The macro specializes a Qt
// template, so it stands outside any namespace.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// A task surface that logs each hand-off and cancellation in the order they arrive, so one list
// comparison checks both what reached it and when.
class RecordingSurface : public ShellTaskSurface
{
public:
    QStringList calls;
    // Logs the request's id without braces, the form idOf() produces. The request is taken by
    // value, so the coroutine holds its own copy.
    QCoro::Task<> handle(TaskWindowRequest request) override
    {
        calls.append(u"handle:"_qs + request.id.toString(QUuid::WithoutBraces));
        // Nothing is awaited, so the body is finished by the time the caller gets the task. The
        // shell still treats the hand-off as current until something replaces it, which is why
        // later tests expect a "cancel" after a handler that has already run.
        co_return;
    }
    void cancelHandling() override { calls.append(u"cancel"_qs); }
};

// Builds expected log entries in the same form RecordingSurface writes them.
QString idOf(const TaskWindowRequest &r)
{
    return r.id.toString(QUuid::WithoutBraces);
}

} // namespace

// Drives a NavigationShell through its public calls and the shared AppNotifications signals, then
// reads back section, sidebar mode, settings tab and pending question. init() builds a fresh shell
// around an environment whose callbacks write into this class's members, and cleanup() takes it
// down before those members are replaced. Tests that emit notifications must call appear() first.
// Tests of the unsaved-changes guard begin with makeDirty(), after which a navigation is held
// until it is discarded or cancelled.
class TestNavigationShell : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The shell's environment holds plain pointers to this object, the editor, the surface and the
    // box, so all four must outlive the shell.
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<AgentEditorViewModel> m_editor;
    RecordingSurface m_surface;
    PendingTaskRequestBox m_box;
    // The environment's callbacks read this flag, the capture flag and the language list on each
    // call. A test can therefore change them after the shell has been built, as when projects
    // support disappears halfway through.
    bool m_projects = false;
    bool m_captureAvailable = true;
    QList<TaskWindowRequest> m_opened;
    QStringList m_openedAgents;
    QList<QUrl> m_openedUrls;
    QStringList m_languages;
    // Declared after everything it points to, so it is destroyed first.
    std::unique_ptr<NavigationShell> m_shell;

    NavigationShell &shell() { return *m_shell; }

    // The editor's form as a load leaves it, then changed by the user.
    void editAfterLoad()
    {
        m_editor->setSnapshot(m_editor->currentFormSnapshot());
        m_editor->setPrompt(m_editor->prompt() + u" (edited)"_qs);
        QVERIFY(m_editor->hasUnsavedChanges());
    }

    // The agents page with an agent open whose edits are not saved.
    void makeDirty()
    {
        shell().jumpToSection(Section::agents);
        shell().setEditingAgentInAgentsView(NavigationShell::EditingAgent {
                NavigationShell::EditingAgent::Kind::named, u"coder"_qs});
        editAfterLoad();
        QVERIFY(shell().hasUnsavedAgentChanges());
    }

private Q_SLOTS:
    // Runs before each test function and again for each data row, so rows do not inherit state
    // from one another.
    void init()
    {
        m_defaults = std::make_unique<platform::Defaults>(m_dir.filePath(u"defaults.ini"_qs));
        // The settings file lives in a directory shared by all tests of this class. Without the
        // removal, a stored display name or help base would carry over into later tests.
        for (const QString &key : m_defaults->keys())
            m_defaults->remove(key);
        m_editor = std::make_unique<AgentEditorViewModel>();
        m_surface.calls.clear();
        m_box.takeAll();
        m_projects = false;
        m_captureAvailable = true;
        m_opened.clear();
        m_openedAgents.clear();
        m_openedUrls.clear();
        m_languages = {u"en-GB"_qs};
        // The meeting controller is shared by the process, and a test may have left it in a
        // recording phase that would keep the start question from appearing.
        meeting::MeetingController::shared().setPhase(Phase::idle);
        NavigationShell::Environment env;
        env.agentEditor = m_editor.get();
        env.taskSurface = &m_surface;
        env.pendingBox = &m_box;
        // Windows and the browser are replaced by lists, so nothing opens on the machine running
        // the tests. The lambdas refer to this object and stay valid for as long as the shell
        // does.
        env.openTaskWindow = [this](const TaskWindowRequest &r) { m_opened.append(r); };
        env.openNewSessionWithAgent = [this](const QString &n) { m_openedAgents.append(n); };
        env.projectsSupported = [this] { return m_projects; };
        env.meetingCaptureAvailable = [this] { return m_captureAvailable; };
        env.defaults = m_defaults.get();
        env.openUrl = [this](const QUrl &u) { m_openedUrls.append(u); };
        env.preferredLanguages = [this] { return m_languages; };
        m_shell = std::make_unique<NavigationShell>(std::move(env));
    }
    // The shell must go before the next init() replaces the defaults and the editor, since it
    // still points to the old ones.
    void cleanup() { m_shell.reset(); }

    // ---- Sections.

    void rawValuesRoundTripAndRejectOthers()
    {
        // Every section, once, in declaration order; each raw value (the
        // stored selection) reads back as its own section.
        const QList<ShellSection> &all = shellsection::allCases();
        // value() with a fallback makes a list that is too short fail the comparison instead of
        // reading past its end. The size check then rules out extra entries. Both rely on
        // settingsRemote being the last enumerator and on values that run from 0 without gaps.
        for (int i = 0; i <= int(Section::settingsRemote); ++i)
            QCOMPARE(all.value(i, Section::dashboard), Section(i));
        QCOMPARE(all.size(), int(Section::settingsRemote) + 1);
        for (ShellSection s : all)
            QCOMPARE(shellsection::fromRawValue(shellsection::rawValue(s)), s);
        // Stored values and displayed titles are separate texts. The stored one is "Meeting
        // Settings" with a capital S, while the title key is "Meeting settings" and must be
        // rejected as a stored value. "Tasks" and "Artifacts" likewise read back as sections with
        // other names in code.
        QCOMPARE(shellsection::fromRawValue(u"Meeting Settings"_qs), Section::settingsMeetings);
        QCOMPARE(shellsection::fromRawValue(u"Tasks"_qs), Section::messages);
        QCOMPARE(shellsection::fromRawValue(u"Artifacts"_qs), Section::publishedFiles);
        for (const QString &text : {u"Meeting settings"_qs, u"meetings"_qs, u"Home"_qs, u""_qs})
            QCOMPARE(shellsection::fromRawValue(text), std::nullopt);
        QCOMPARE(QString::fromLatin1(shellsection::titleKey(Section::settingsMeetings)),
                 u"Meeting settings"_qs);
        QCOMPARE(shellsection::icon(Section::meetings),
                 shellsection::icon(Section::settingsMeetings));
        // Exactly the settings sections open a settings pane.
        QList<ShellSection> withPane;
        for (ShellSection s : shellsection::allCases()) {
            if (shellsection::settingsPane(s))
                withPane.append(s);
        }
        QCOMPARE(withPane,
                 (QList<ShellSection> {Section::settingsGeneral, Section::settingsAdvanced,
                                       Section::settingsPermissions, Section::settingsBilling,
                                       Section::settingsVoice, Section::settingsMeetings,
                                       Section::settingsRemote}));
    }

    // The tab numbers do not follow the order of the enumerators: 5 is remote control and 6 is
    // meetings. Tab 1 gives the general section, because the advanced pane is reached through it.
    // A missing tab and the out-of-range values 7 and -1 fall back to general as well.
    void settingsSectionForTab_data()
    {
        QTest::addColumn<std::optional<int>>("tab");
        QTest::addColumn<Section>("section");
        QTest::newRow("none") << std::optional<int>() << Section::settingsGeneral;
        QTest::newRow("0") << std::optional<int>(0) << Section::settingsGeneral;
        QTest::newRow("1 advanced") << std::optional<int>(1) << Section::settingsGeneral;
        QTest::newRow("2") << std::optional<int>(2) << Section::settingsPermissions;
        QTest::newRow("3") << std::optional<int>(3) << Section::settingsBilling;
        QTest::newRow("4") << std::optional<int>(4) << Section::settingsVoice;
        QTest::newRow("5") << std::optional<int>(5) << Section::settingsRemote;
        QTest::newRow("6") << std::optional<int>(6) << Section::settingsMeetings;
        QTest::newRow("7") << std::optional<int>(7) << Section::settingsGeneral;
        QTest::newRow("-1") << std::optional<int>(-1) << Section::settingsGeneral;
    }
    void settingsSectionForTab()
    {
        QFETCH(std::optional<int>, tab);
        QFETCH(Section, section);
        QCOMPARE(shellsection::settingsSection(tab), section);
    }

    void sectionListsAndModes()
    {
        // Projects support inserts one entry at index 2. The list grows from six to seven and
        // schedules moves from index 2 to 3.
        const QList<Section> without = shellsection::chatSections(false);
        QCOMPARE(without.size(), 6);
        QCOMPARE(without.at(2), Section::schedules);
        const QList<Section> with = shellsection::chatSections(true);
        QCOMPARE(with.size(), 7);
        QCOMPARE(with.at(2), Section::projects);
        QCOMPARE(with.at(3), Section::schedules);
        // The settings sidebar's rows, in order; the advanced pane lives on
        // the general row and remote control has no row.
        QCOMPARE(shellsection::settingsSections(),
                 (QList<Section> {Section::settingsGeneral, Section::settingsVoice,
                                  Section::settingsMeetings, Section::settingsPermissions,
                                  Section::settingsBilling}));
        QCOMPARE(shellsection::modeOf(Section::agents, false), Mode::customize);
        QCOMPARE(shellsection::modeOf(Section::settingsVoice, false), Mode::settings);
        // A section can have no sidebar mode of its own. Projects has one only while supported,
        // and messages has none even then.
        QCOMPARE(shellsection::modeOf(Section::projects, false), std::nullopt);
        QCOMPARE(shellsection::modeOf(Section::projects, true), Mode::chat);
        QCOMPARE(shellsection::modeOf(Section::messages, true), std::nullopt);
    }

    // ---- Switching.

    void startsOnTheDashboardAndCustomizeShowsAgents()
    {
        QCOMPARE(shell().selectedSection(), Section::dashboard);
        QCOMPARE(shell().sidebarMode(), Mode::chat);
        shell().selectSection(Section::meetings);
        // Customize is an entry into a mode rather than a page. It shows agents on first use and
        // remembers meetings as the place to return to.
        shell().selectSection(Section::customize);
        QCOMPARE(shell().sidebarMode(), Mode::customize);
        QCOMPARE(shell().selectedSection(), Section::agents);
        QCOMPARE(shell().returnSectionAfterSubsidebar(), Section::meetings);
    }

    // The return section is fixed when chat is left. Moving on from customize to settings must not
    // overwrite it, or back would lead into customize instead of to schedules.
    void backReturnsToTheChatSectionLeftFirst()
    {
        shell().selectSection(Section::schedules);
        shell().selectSection(Section::customize);
        shell().selectSubmenuSection(Section::skills);
        QCOMPARE(shell().lastCustomizeSection(), Section::skills);
        // Tab 4 is the voice section. The number itself is kept too, as the pending tab.
        shell().openSettings(4);
        QCOMPARE(shell().sidebarMode(), Mode::settings);
        QCOMPARE(shell().selectedSection(), Section::settingsVoice);
        QCOMPARE(shell().pendingSettingsTab(), 4);
        shell().leaveSubmenu();
        QCOMPARE(shell().sidebarMode(), Mode::chat);
        QCOMPARE(shell().selectedSection(), Section::schedules);
        // Customize again shows the last customize section.
        shell().selectSection(Section::customize);
        QCOMPARE(shell().selectedSection(), Section::skills);
    }

    // The return section is stored while projects are supported and used after support has gone.
    // The shell has to check it again on the way back, or it would show a section that can no
    // longer be chosen.
    void backToProjectsWithoutProjectsLandsOnTheDashboard()
    {
        m_projects = true;
        shell().selectSection(Section::projects);
        shell().selectSection(Section::customize);
        m_projects = false;
        shell().leaveSubmenu();
        QCOMPARE(shell().selectedSection(), Section::dashboard);
        // And Projects cannot be chosen while unsupported.
        shell().selectSection(Section::projects);
        QCOMPARE(shell().selectedSection(), Section::dashboard);
        shell().jumpToSection(Section::projects);
        QCOMPARE(shell().selectedSection(), Section::dashboard);
    }

    // A jump lands in the sidebar mode that fits the section. Advanced has no row of its own, so
    // it selects general and passes tab 1 along. Customize resolves to agents. Sections outside
    // settings must leave the pending tab empty.
    void jumpToSection_data()
    {
        QTest::addColumn<Section>("section");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<Section>("selected");
        QTest::addColumn<std::optional<int>>("tab");
        QTest::newRow("advanced") << Section::settingsAdvanced << Mode::settings
                                  << Section::settingsGeneral << std::optional<int>(1);
        QTest::newRow("remote") << Section::settingsRemote << Mode::settings
                                << Section::settingsRemote << std::optional<int>(5);
        QTest::newRow("permissions") << Section::settingsPermissions << Mode::settings
                                     << Section::settingsPermissions << std::optional<int>(2);
        QTest::newRow("skills") << Section::skills << Mode::customize << Section::skills
                                << std::optional<int>();
        QTest::newRow("customize")
                << Section::customize << Mode::customize << Section::agents << std::optional<int>();
        QTest::newRow("tasks") << Section::messages << Mode::chat << Section::messages
                               << std::optional<int>();
        QTest::newRow("atlas") << Section::memoryAtlas << Mode::chat << Section::memoryAtlas
                               << std::optional<int>();
    }
    void jumpToSection()
    {
        QFETCH(Section, section);
        QFETCH(Mode, mode);
        QFETCH(Section, selected);
        QFETCH(std::optional<int>, tab);
        shell().jumpToSection(section);
        QCOMPARE(shell().sidebarMode(), mode);
        QCOMPARE(shell().selectedSection(), selected);
        QCOMPARE(shell().pendingSettingsTab(), tab);
        // Jumping to the tasks section only shows it. Unlike selectSection(messages), it hands no
        // request to the task surface.
        QCOMPARE(m_surface.calls, QStringList());
    }

    void selectingTheSelectedSectionAgain()
    {
        QSignalSpy changes(&shell(), &NavigationShell::navigationChanged);
        // The dashboard is already selected, so selecting it again must not announce a change.
        shell().selectSection(Section::dashboard);
        QCOMPARE(changes.size(), 0);
        // Tasks sends a new request each time.
        shell().selectSection(Section::messages);
        shell().selectSection(Section::messages);
        QCOMPARE(m_surface.calls.count(u"cancel"_qs), 1);
        QCOMPARE(m_surface.calls.filter(u"handle:"_qs).size(), 2);
        QCOMPARE(shell().selectedSection(), Section::messages);
        // Agents with an editor open goes back to the list.
        shell().jumpToSection(Section::agents);
        shell().setShowingGlobalAgentSettings(true);
        // The section does not change here. What changes is the page within it, as the settings
        // for all agents are closed.
        shell().selectSection(Section::agents);
        QVERIFY(!shell().showingGlobalAgentSettings());
        QCOMPARE(shell().selectedSection(), Section::agents);
    }

    // ---- The guard.

    void guardHoldsOneNavigationUntilAnswered()
    {
        makeDirty();
        // Section and mode are kept together, because a held navigation must leave both as they
        // were.
        const auto before = std::make_tuple(shell().selectedSection(), shell().sidebarMode());
        shell().selectSection(Section::meetings);
        shell().selectSection(Section::schedules); // replaces the first
        QVERIFY(shell().showNavigationUnsavedAlert());
        QCOMPARE(std::make_tuple(shell().selectedSection(), shell().sidebarMode()), before);
        QVERIFY(shell().pendingNavigation());
        QCOMPARE(shell().pendingNavigation()->section, Section::schedules);

        // Cancel keeps the editor and its edits, and forgets the navigation.
        shell().cancelPendingNavigation();
        QVERIFY(!shell().pendingNavigation());
        QVERIFY(shell().editingAgentInAgentsView());
        QCOMPARE(shell().selectedSection(), Section::agents);

        // Discard closes the editor and goes where was asked.
        shell().selectSection(Section::schedules);
        shell().discardChangesAndNavigate();
        QVERIFY(!shell().editingAgentInAgentsView());
        QCOMPARE(shell().sidebarMode(), Mode::chat);
        QCOMPARE(shell().selectedSection(), Section::schedules);
    }

    // The agent editor's save cannot be called back once the engine has it:
    // a navigation asked for while it runs waits for its end, with no
    // question meanwhile; saved, it goes on; refused, it is asked about.
    void navigationWaitsForTheAgentSave()
    {
        for (const bool refused : {false, true}) {
            makeDirty();
            m_editor->setIsSaving(true);
            shell().selectSection(Section::schedules);
            QVERIFY(!shell().showNavigationUnsavedAlert());
            QCOMPARE(shell().selectedSection(), Section::agents);
            QVERIFY(shell().editingAgentInAgentsView());
            // An accepted save updates the snapshot before the saving flag drops. The shell
            // decides when the flag drops, so in the opposite order it would still see unsaved
            // edits and ask, as for a refused save.
            if (!refused)
                m_editor->setSnapshot(m_editor->currentFormSnapshot());
            m_editor->setIsSaving(false);
            if (!refused) {
                QVERIFY(!shell().showNavigationUnsavedAlert());
                QCOMPARE(shell().selectedSection(), Section::schedules);
                QVERIFY(!shell().editingAgentInAgentsView());
                continue;
            }
            // Nothing updated the snapshot in this pass, so the edits are still unsaved when
            // saving ends. The held navigation then turns into a question instead of being carried
            // out.
            QVERIFY(shell().showNavigationUnsavedAlert());
            QCOMPARE(shell().selectedSection(), Section::agents);
            shell().discardChangesAndNavigate();
            QCOMPARE(shell().selectedSection(), Section::schedules);
        }
        // The same for the settings of all agents.
        shell().jumpToSection(Section::agents);
        shell().showGlobalAgentSettings();
        shell().setGlobalAgentSettingsDirty(true);
        shell().setGlobalAgentSettingsSaving(true);
        shell().selectSection(Section::schedules);
        QVERIFY(!shell().showNavigationUnsavedAlert());
        QCOMPARE(shell().selectedSection(), Section::agents);
        // The dirty flag is cleared before the saving flag for the same reason as in the editor's
        // case: the held navigation is decided when saving ends.
        shell().setGlobalAgentSettingsDirty(false);
        shell().setGlobalAgentSettingsSaving(false);
        QVERIFY(!shell().showNavigationUnsavedAlert());
        QCOMPARE(shell().selectedSection(), Section::schedules);
        QVERIFY(!shell().showingGlobalAgentSettings());
    }

    // Each request is a kind and an argument joined by a colon, and section names are given as
    // stored values. The advanced row is the exception to watch: asked for as a submenu section it
    // keeps the customize mode and stays selected itself, whereas a jump would turn it into
    // general with tab 1.
    void discardAppliesEachKindOfNavigation_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<Section>("selected");
        QTest::newRow("settingsVoice")
                << u"section:Voice"_qs << Mode::settings << Section::settingsVoice;
        QTest::newRow("advanced keeps mode")
                << u"section:Advanced"_qs << Mode::customize << Section::settingsAdvanced;
        QTest::newRow("skills") << u"submenu:Skills"_qs << Mode::customize << Section::skills;
        QTest::newRow("settings tab 3")
                << u"settings:3"_qs << Mode::settings << Section::settingsBilling;
        QTest::newRow("back") << u"back"_qs << Mode::chat << Section::meetings;
        QTest::newRow("link") << u"link:quillmar://settings/permissions"_qs << Mode::settings
                              << Section::settingsPermissions;
        QTest::newRow("edit agent") << u"edit:writer"_qs << Mode::customize << Section::agents;
        QTest::newRow("reset list") << u"agents"_qs << Mode::customize << Section::agents;
    }
    void discardAppliesEachKindOfNavigation()
    {
        // The notifications reach the shell while it is on screen.
        shell().appear();
        QFETCH(QString, request);
        QFETCH(Mode, mode);
        QFETCH(Section, selected);
        // Visited first so that the "back" row has a return section other than the starting
        // dashboard.
        shell().selectSection(Section::meetings);
        makeDirty();
        // Takes everything after the first colon, so "settings:3" gives "3". Requests without a
        // colon give an empty argument.
        const QString arg = request.section(u':', 1);
        if (request.startsWith(u"section:")) {
            NavigationShell::PendingNavigation n;
            n.section = *shellsection::fromRawValue(arg);
            // A deferred section from elsewhere (the dashboard's card).
            shell().selectSubmenuSection(n.section);
        } else if (request.startsWith(u"submenu:")) {
            shell().selectSubmenuSection(*shellsection::fromRawValue(arg));
        } else if (request.startsWith(u"settings:")) {
            shell().openSettings(arg.toInt());
        } else if (request == u"back") {
            shell().leaveSubmenu();
        } else if (request.startsWith(u"link:")) {
            // mid(5) removes the "link:" prefix and leaves the URL's own colon alone.
            shell().handleDeepLinkNotification(QUrl(request.mid(5)));
        } else if (request.startsWith(u"edit:")) {
            Q_EMIT platform::AppNotifications::shared().vdEditAgent(arg);
        } else {
            // Selecting agents while already there would close the open editor, so it is held like
            // a move to another section.
            shell().selectSection(Section::agents);
        }
        QVERIFY(shell().showNavigationUnsavedAlert());
        QCOMPARE(shell().selectedSection(), Section::agents);
        shell().discardChangesAndNavigate();
        QCOMPARE(shell().sidebarMode(), mode);
        QCOMPARE(shell().selectedSection(), selected);
        // A deferred edit request forgets the agent's name.
        QVERIFY(!shell().editingAgentInAgentsView());
    }

    // The editor does hold unsaved edits here, but the shell is still on the dashboard. The guard
    // looks at the page as well as the form, so the move goes ahead without a question.
    void noAlertAwayFromTheAgentsPage()
    {
        shell().setEditingAgentInAgentsView(NavigationShell::EditingAgent {
                NavigationShell::EditingAgent::Kind::named, u"x"_qs});
        editAfterLoad();
        shell().setShowingGlobalAgentSettings(false);
        QVERIFY(!shell().hasUnsavedAgentChanges());
        shell().selectSection(Section::schedules);
        QVERIFY(!shell().showNavigationUnsavedAlert());
        QCOMPARE(shell().selectedSection(), Section::schedules);
    }

    void dirtyGlobalSettingsAreDroppedThroughTheReloadTrigger()
    {
        shell().jumpToSection(Section::agents);
        shell().setShowingGlobalAgentSettings(true);
        shell().setGlobalAgentSettingsDirty(true);
        QVERIFY(shell().hasUnsavedAgentChanges());
        // The trigger is an id whose value has no meaning beyond being different after a reset.
        // Keeping the old one is how the test sees that a reload was asked for.
        const QUuid trigger = shell().globalAgentSettingsReloadTrigger();
        shell().discardChangesAndNavigate(); // nothing pending: only the reset
        QVERIFY(!shell().globalAgentSettingsDirty());
        QVERIFY(shell().globalAgentSettingsReloadTrigger() != trigger);
        QCOMPARE(shell().selectedSection(), Section::agents);
    }

    void editAgentNotification()
    {
        // The notifications reach the shell while it is on screen.
        shell().appear();
        // An empty agent name is ignored, so the shell stays where it is.
        Q_EMIT platform::AppNotifications::shared().vdEditAgent(QString());
        QCOMPARE(shell().selectedSection(), Section::dashboard);
        Q_EMIT platform::AppNotifications::shared().vdEditAgent(u"writer"_qs);
        QCOMPARE(shell().sidebarMode(), Mode::customize);
        QCOMPARE(shell().selectedSection(), Section::agents);
        QCOMPARE(shell().editingAgentInAgentsView()->name, u"writer"_qs);
        // The palette stays shut while an agent is being edited.
        Q_EMIT platform::AppNotifications::shared().vdCommandPalette();
        QVERIFY(!shell().showCommandPalette());
        // Closing the editor lifts the block on the palette. The signal is a toggle: the next one
        // opens the palette and the one after closes it.
        shell().setEditingAgentInAgentsView(std::nullopt);
        Q_EMIT platform::AppNotifications::shared().vdCommandPalette();
        QVERIFY(shell().showCommandPalette());
        Q_EMIT platform::AppNotifications::shared().vdCommandPalette();
        QVERIFY(!shell().showCommandPalette());
    }

    void openSettingsNotification()
    {
        // The notifications reach the shell while it is on screen.
        shell().appear();
        Q_EMIT platform::AppNotifications::shared().vdOpenSettings(QVariant(6));
        QCOMPARE(shell().selectedSection(), Section::settingsMeetings);
        // Only a number counts as a tab. The string "6" is not converted, so the general section
        // opens and the tab from the previous call is cleared rather than kept.
        Q_EMIT platform::AppNotifications::shared().vdOpenSettings(QVariant(u"6"_qs));
        QCOMPARE(shell().selectedSection(), Section::settingsGeneral);
        QCOMPARE(shell().pendingSettingsTab(), std::nullopt);
        Q_EMIT platform::AppNotifications::shared().vdOpenPermissionsSettings();
        QCOMPARE(shell().selectedSection(), Section::settingsPermissions);
        QCOMPARE(shell().pendingSettingsTab(), 2);
    }

    // ---- Links.

    void deepLinks_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<Section>("selected");
        QTest::addColumn<std::optional<int>>("tab");
        const std::optional<int> none;
        QTest::newRow("permissions") << u"quillmar://settings/permissions"_qs << Mode::settings
                                     << Section::settingsPermissions << std::optional<int>(2);
        QTest::newRow("permissions/calendar")
                << u"quillmar://settings/permissions/calendar"_qs << Mode::settings
                << Section::settingsPermissions << std::optional<int>(2);
        QTest::newRow("settings alone")
                << u"quillmar://settings"_qs << Mode::chat << Section::meetings << none;
        QTest::newRow("settings other")
                << u"quillmar://settings/voice"_qs << Mode::chat << Section::meetings << none;
        QTest::newRow("billing") << u"quillmar://billing/success"_qs << Mode::settings
                                 << Section::settingsBilling << std::optional<int>(3);
        QTest::newRow("slack") << u"quillmar://slack/callback?state=1"_qs << Mode::customize
                               << Section::connectors << none;
        QTest::newRow("feishu") << u"quillmar://feishu"_qs << Mode::customize << Section::connectors
                                << none;
        QTest::newRow("dashboard")
                << u"quillmar://dashboard"_qs << Mode::chat << Section::dashboard << none;
        QTest::newRow("meetings") << u"quillmar://meetings"_qs << Mode::chat << Section::meetings
                                  << none;
        QTest::newRow("other scheme")
                << u"vantor://dashboard"_qs << Mode::chat << Section::meetings << none;
        QTest::newRow("no scheme") << u"dashboard"_qs << Mode::chat << Section::meetings << none;
        QTest::newRow("upper-case host")
                << u"quillmar://Dashboard"_qs << Mode::chat << Section::dashboard << none;
        QTest::newRow("unknown host")
                << u"quillmar://elsewhere"_qs << Mode::chat << Section::meetings << none;
        QTest::newRow("browser sign-in's return: not routed")
                << u"quillmar://oauth/done"_qs << Mode::chat << Section::meetings << none;
    }
    void deepLinks()
    {
        // The notifications reach the shell while it is on screen.
        shell().appear();
        QFETCH(QString, url);
        QFETCH(Mode, mode);
        QFETCH(Section, selected);
        QFETCH(std::optional<int>, tab);
        shell().selectSection(Section::meetings);
        Q_EMIT platform::AppNotifications::shared().vdDeepLink(QUrl(url));
        QCOMPARE(shell().sidebarMode(), mode);
        QCOMPARE(shell().selectedSection(), selected);
        QCOMPARE(shell().pendingSettingsTab(), tab);
    }

    void linksHandOnToTheirModels()
    {
        // Handed on once; without a client the confirmation asks for
        // refreshes that cannot run.
        BillingCoordinator &billing = *shell().billingCoordinator();
        // A pending flow is needed first, so that the link can be seen to end it.
        billing.beginBillingFlow(PendingBillingFlowKind::portal);
        shell().handleDeepLinkNotification(QUrl(u"quillmar://billing/success"_qs));
        QCOMPARE(billing.deepLinksReceived(), 1u);
        QVERIFY(!billing.billingFlowPending());
        QVERIFY(billing.refreshesRequested() >= 1);
        // No authorization is pending: the return link only reloads the page,
        // with the shell's cloud client (none here).
        IntegrationsViewModel &integrations = *shell().integrationsVM();
        // Loads are counted from here, and the link must add exactly one. No client, connection in
        // progress or error may appear along with it.
        const quint64 loads = integrations.loadsStarted();
        shell().handleDeepLinkNotification(QUrl(u"quillmar://slack/cb?state=s"_qs));
        QCOMPARE(integrations.morvaneClient(), nullptr);
        QCOMPARE(integrations.loadsStarted(), loads + 1);
        QVERIFY(!integrations.isConnecting());
        QCOMPARE(integrations.error(), std::nullopt);
        // From settings, back returns to the dashboard remembered when chat was left.
        shell().leaveSubmenu();
        QCOMPARE(shell().selectedSection(), Section::dashboard);
    }

    // A link held by the guard must not reach its model early. The billing counter stays at 0
    // while the question is open and becomes 1 when discard applies the link. The first link,
    // cancelled, leads nowhere.
    void deferredLinkIsAppliedByDiscardOnly()
    {
        makeDirty();
        shell().handleDeepLinkNotification(QUrl(u"quillmar://dashboard"_qs));
        QCOMPARE(shell().selectedSection(), Section::agents);
        shell().cancelPendingNavigation();
        QCOMPARE(shell().selectedSection(), Section::agents);
        shell().handleDeepLinkNotification(QUrl(u"quillmar://billing/x"_qs));
        QCOMPARE(shell().billingCoordinator()->deepLinksReceived(), 0u);
        shell().discardChangesAndNavigate();
        QCOMPARE(shell().selectedSection(), Section::settingsBilling);
        QCOMPARE(shell().billingCoordinator()->deepLinksReceived(), 1u);
    }

    // The question appears when capture is available and no meeting is being recorded or finished
    // off. Phases left over from an earlier meeting, done and error, allow a new start just as
    // idle does.
    void meetingLinkAsksBeforeRecording_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<bool>("asks");
        QTest::newRow("idle") << true << Phase::idle << true;
        QTest::newRow("done") << true << Phase::done << true;
        QTest::newRow("error") << true << Phase::error << true;
        QTest::newRow("recording") << true << Phase::recording << false;
        QTest::newRow("sealing") << true << Phase::sealing << false;
        QTest::newRow("finalizing") << true << Phase::finalizing << false;
        QTest::newRow("unavailable") << false << Phase::idle << false;
    }
    void meetingLinkAsksBeforeRecording()
    {
        QFETCH(bool, available);
        QFETCH(Phase, phase);
        QFETCH(bool, asks);
        auto &meetings = meeting::MeetingController::shared();
        m_captureAvailable = available;
        meetings.setPhase(phase);
        // The shared controller keeps its calls from row to row, so each row compares with the
        // count it found. An unchanged count shows that the link by itself starts no recording.
        const qsizetype before = meetings.recordedCalls().size();
        shell().handleDeepLinkNotification(QUrl(u"quillmar://meeting"_qs));
        QCOMPARE(shell().selectedSection(), Section::meetings);
        QCOMPARE(shell().showMeetingStartConfirmation(), asks);
        QCOMPARE(meetings.recordedCalls().size(), before);
        if (!asks)
            return;
        // Cancel starts nothing.
        shell().cancelMeetingStart();
        QCOMPARE(meetings.recordedCalls().size(), before);
        // Start checks again: a recording that began meanwhile is left alone.
        shell().handleDeepLinkNotification(QUrl(u"quillmar://meeting"_qs));
        // The phase changes between the question and the answer. Confirming must close the
        // question and still start nothing, because a second start would interfere with the
        // running recording.
        meetings.setPhase(Phase::recording);
        shell().confirmMeetingStart();
        QVERIFY(!shell().showMeetingStartConfirmation());
        QCOMPARE(meetings.recordedCalls().size(), before);
        // The row's own phase allows a start, so the same link and confirmation now go through.
        meetings.setPhase(phase);
        shell().handleDeepLinkNotification(QUrl(u"quillmar://meeting"_qs));
        shell().confirmMeetingStart();
        // (The controller also records the job pipeline it connects on a start.)
        QCOMPARE(meetings.recordedCalls().mid(before).first(), u"startManualMeetingRecording"_qs);
        QCOMPARE(meetings.recordedCalls().mid(before).count(u"startManualMeetingRecording"_qs), 1);
    }

    // ---- Task-window requests.

    void requestIsAppliedOnceHoweverDelivered()
    {
        // The notifications reach the shell while it is on screen.
        shell().appear();
        const TaskWindowRequest r =
                TaskWindowRequest::resumeSession(u"s1"_qs, SessionScope::unknown(), u"Title"_qs);
        m_box.put(r);
        // The request is in the box and in the signal at the same time. Handling the signal must
        // also empty the box, or it would be picked up again later.
        Q_EMIT platform::AppNotifications::shared().vdTaskWindowRequest(QVariant::fromValue(r));
        QVERIFY(m_box.isEmpty());
        // The same request is offered twice more, through the box and directly. The log must still
        // show a single hand-off.
        m_box.put(r);
        shell().takeWaitingRequests();
        shell().applyTaskRequest(r);
        QCOMPARE(m_surface.calls, QStringList {u"handle:"_qs + idOf(r)});
        QCOMPARE(shell().selectedSection(), Section::messages);
        QVERIFY(shell().hasTaskRequestTask());
        // A notification of another type does nothing.
        Q_EMIT platform::AppNotifications::shared().vdTaskWindowRequest(QVariant(u"s1"_qs));
        QCOMPARE(m_surface.calls.size(), 1);
    }

    // Expected log: handle a, cancel, handle b, cancel. The second cancel comes from openHome,
    // which stops the current hand-off, shows the dashboard and gives the surface nothing new.
    void newerRequestOrOpenHomeCancelsTheHandOff()
    {
        const TaskWindowRequest a = TaskWindowRequest::make(Intent::newSession);
        const TaskWindowRequest b = TaskWindowRequest::make(Intent::openTasks);
        shell().handleTaskRequest(a);
        shell().handleTaskRequest(b);
        shell().handleTaskRequest(TaskWindowRequest::make(Intent::openHome));
        QCOMPARE(m_surface.calls,
                 (QStringList {u"handle:"_qs + idOf(a), u"cancel"_qs, u"handle:"_qs + idOf(b),
                               u"cancel"_qs}));
        QCOMPARE(shell().selectedSection(), Section::dashboard);
        QVERIFY(!shell().hasTaskRequestTask());
    }

    void deferredRequestLeavesTheBoxAndOthersStay()
    {
        makeDirty();
        const TaskWindowRequest other = TaskWindowRequest::make(Intent::openTasks);
        const TaskWindowRequest r = TaskWindowRequest::make(Intent::newSession);
        m_box.put(other);
        m_box.put(r);
        // Two requests wait and one of them is held by the guard. It is taken out of the box by
        // its id, so the other, put in earlier, remains the pending one.
        shell().handleTaskRequest(r);
        QVERIFY(shell().showNavigationUnsavedAlert());
        QCOMPARE(m_box.size(), 1);
        QCOMPARE(m_box.pending()->id, other.id);
        QCOMPARE(m_surface.calls, QStringList());
        // Discard applies it; delivered again, it is not applied twice.
        shell().discardChangesAndNavigate();
        // Discard has already applied this request and its id is remembered. A late second
        // delivery adds nothing to the log.
        shell().handleTaskRequest(r);
        QCOMPARE(m_surface.calls, QStringList {u"handle:"_qs + idOf(r)});
        QCOMPARE(m_box.size(), 1);
        // Cancel forgets a deferred request for good.
        makeDirty();
        const TaskWindowRequest dropped = TaskWindowRequest::make(Intent::openTasks);
        m_box.put(dropped);
        // The request leaves the box as soon as it is held. After the cancel it is in neither
        // place, so it cannot come back on a later pickup.
        shell().handleTaskRequest(dropped);
        shell().cancelPendingNavigation();
        QCOMPARE(m_box.size(), 1);
        QCOMPARE(m_box.pending()->id, other.id);
    }

    void fiftyNewestRequestIdsAreKept()
    {
        QList<TaskWindowRequest> requests;
        // One request more than the capacity. The ids at indexes 1 to 50 are kept and index 0 is
        // pushed out, so the count equals the capacity rather than 51.
        for (int i = 0; i < 51; ++i) {
            requests.append(TaskWindowRequest::make(Intent::openHome));
            shell().applyTaskRequest(requests.last());
        }
        QCOMPARE(shell().handledTaskRequestCount(), NavigationShell::handledRequestCapacity);
        QSignalSpy changes(&shell(), &NavigationShell::navigationChanged);
        // Moves off the dashboard, so that an openHome request that is really applied shows as a
        // change of section.
        shell().jumpToSection(Section::meetings);
        changes.clear();
        // The second one is still known; the first was evicted.
        shell().applyTaskRequest(requests.at(1));
        QCOMPARE(shell().selectedSection(), Section::meetings);
        shell().applyTaskRequest(requests.at(0));
        QCOMPARE(shell().selectedSection(), Section::dashboard);
    }

    void refreshesHandTheCloudClientOn()
    {
        BillingCoordinator &billing = *shell().billingCoordinator();
        int clientSets = 0;
        // Counts the announcement itself. The client is null before and after, so comparing values
        // could not show that the refresh handed it on.
        connect(&billing, &BillingCoordinator::clientChanged, this, [&] { ++clientSets; });
        shell().refreshBilling();
        // The client (none) is handed on; without one nothing loads.
        QCOMPARE(clientSets, 1);
        QCOMPARE(billing.client(), nullptr);
        QCOMPARE(billing.refreshesRequested(), 0u);
        QCOMPARE(billing.catalogLoadsRequested(), 0u);
        const quint64 loads = shell().integrationsVM()->loadsStarted();
        // Integrations differ from billing here: their load is counted as started even without a
        // client.
        shell().refreshIntegrations();
        QCOMPARE(shell().integrationsVM()->morvaneClient(), nullptr);
        QCOMPARE(shell().integrationsVM()->loadsStarted(), loads + 1);
    }

    // The update banner's count of sessions at work follows the chat model's
    // own announcement, not only its running sessions.
    void runningSessionCountFollowsTheChatModel()
    {
        // Declared before the shell that points to it, so it is destroyed after it.
        DaemonChatViewModel chat(
                nullptr, nullptr, nullptr, nullptr,
                DaemonChatViewModel::Environment {m_defaults.get(), nullptr, {}, {}});
        NavigationShell::Environment env;
        env.agentEditor = m_editor.get();
        env.defaults = m_defaults.get();
        env.chatModel = &chat;
        NavigationShell withChat(std::move(env));
        QSignalSpy changed(&withChat, &NavigationShell::runningSessionCountChanged);
        QCOMPARE(withChat.runningSessionCount(), 0);
        // One background session gives 1, and a different session waiting for approval raises it
        // to 2. Neither is the chat's current session, and each change must be announced once.
        chat.engineEvents()->setBackgroundActivitySessionIDs({u"bg"_qs});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(withChat.runningSessionCount(), 1);
        chat.engineEvents()->setAwaitingApprovalRowIDs({u"s2"_qs});
        QCOMPARE(changed.size(), 2);
        QCOMPARE(withChat.runningSessionCount(), 2);
        // QML bindings refresh on the signal named as a property's NOTIFY. Comparing the two
        // signal indexes checks that the count is tied to the signal observed above and not to
        // another one.
        const int notifier = withChat.metaObject()->indexOfSignal("runningSessionCountChanged()");
        QCOMPARE(withChat.metaObject()
                         ->property(withChat.metaObject()->indexOfProperty("runningSessionCount"))
                         .notifySignalIndex(),
                 notifier);
    }

    // The agents page follows the cloud client after it was made: a sign-in
    // or sign-out while it is shown hands it (and its open editor) the new
    // client or none.
    void agentsPageFollowsTheCloudClient()
    {
        AgentSplitView page;
        page.setAgentEditorVM(m_editor.get());
        const auto signedIn = std::make_shared<MorvaneClient>(QUrl(u"https://127.0.0.1:9"_qs),
                                                              std::make_shared<AuthManager>());
        // Hands the page the current client, which is none yet. From here on the shell must pass
        // changes along without being asked again.
        shell().prepareAgentsPage(&page);
        QCOMPARE(page.morvaneClient(), nullptr);
        shell().setMorvaneClient(signedIn);
        QCOMPARE(page.morvaneClient(), signedIn);
        // With an agent open, a client change has to reach the page and its editor alike. The page
        // was given the test's own editor above, so the editor can be checked directly.
        page.setEditingAgent(AgentSplitView::EditingAgent::named(u"coder"_qs));
        shell().setMorvaneClient(nullptr);
        QCOMPARE(page.morvaneClient(), nullptr);
        QCOMPARE(m_editor->morvaneClient(), nullptr);
        shell().setMorvaneClient(signedIn);
        QCOMPARE(m_editor->morvaneClient(), signedIn);
    }

    // ---- Account menu.

    void accountNameAndPicture_data()
    {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("picture");
        QTest::addColumn<QUrl>("loaded");
        QTest::newRow("trimmed") << QVariant(u" Ann \n"_qs) << u"Ann"_qs
                                 << QVariant(u" https://cdn.example/a.png \n"_qs)
                                 << QUrl(u"https://cdn.example/a.png"_qs);
        QTest::newRow("blanks") << QVariant(u"   "_qs) << u"Account"_qs << QVariant(u"  "_qs)
                                << QUrl();
        QTest::newRow("absent") << QVariant() << u"Account"_qs << QVariant() << QUrl();
        QTest::newRow("plain http") << QVariant(u"Bo"_qs) << u"Bo"_qs
                                    << QVariant(u"http://cdn.example/a.png"_qs) << QUrl();
        QTest::newRow("file") << QVariant(u"Bo"_qs) << u"Bo"_qs
                              << QVariant(u"file:///etc/passwd"_qs) << QUrl();
        QTest::newRow("not a url")
                << QVariant(u"Bo"_qs) << u"Bo"_qs << QVariant(u"https://exa mple/%%"_qs) << QUrl();
    }
    void accountNameAndPicture()
    {
        QFETCH(QVariant, name);
        QFETCH(QString, shown);
        QFETCH(QVariant, picture);
        QFETCH(QUrl, loaded);
        // Created before the values are stored, as each write must announce the account once. A
        // row with both values expects two signals, and the "absent" row expects none.
        QSignalSpy changes(&shell(), &NavigationShell::accountChanged);
        if (name.isValid())
            m_defaults->setValue(u"userDisplayName"_qs, name);
        if (picture.isValid())
            m_defaults->setValue(u"userPictureURL"_qs, picture);
        QCOMPARE(shell().accountDisplayName(), shown);
        QCOMPARE(shell().accountPictureURL(), loaded);
        QCOMPARE(changes.size(), int(name.isValid()) + int(picture.isValid()));
    }

    // Only the first language in the list counts: French followed by Japanese gives "en". The part
    // before the first hyphen is compared without regard to case, so "zh-Hant-TW" gives "zh" and
    // "JA" gives "ja". Other languages and an empty list give "en".
    void helpLanguage_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("code");
        QTest::newRow("zh-Hant-TW") << QStringList {u"zh-Hant-TW"_qs} << u"zh"_qs;
        QTest::newRow("zh-Hans") << QStringList {u"zh-Hans"_qs, u"en"_qs} << u"zh"_qs;
        QTest::newRow("ja-JP") << QStringList {u"ja-JP"_qs} << u"ja"_qs;
        QTest::newRow("JA") << QStringList {u"JA"_qs} << u"ja"_qs;
        QTest::newRow("fr-FR") << QStringList {u"fr-FR"_qs, u"ja"_qs} << u"en"_qs;
        QTest::newRow("pt") << QStringList {u"pt"_qs} << u"en"_qs;
        QTest::newRow("none") << QStringList() << u"en"_qs;
    }
    void helpLanguage()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, code);
        QCOMPARE(NavigationShell::helpLanguageCode(languages), code);
    }

    void helpPageOpensTheSettingBaseInTheBrowser()
    {
        m_languages = {u"ja-JP"_qs};
        shell().openHelpPage();
        QCOMPARE(m_openedUrls,
                 QList<QUrl> {
                         QUrl(NavigationShell::defaultHelpSiteBase.toString() + u"ja/help/"_qs)});
        // The stored base has no trailing slash, and one must be added before the language part.
        // The setting is read when the page is opened, so the same shell picks it up.
        m_defaults->setValue(NavigationShell::helpSiteBaseKey.toString(),
                             u"https://docs.example.org/site"_qs);
        shell().openHelpPage();
        QCOMPARE(m_openedUrls.last(), QUrl(u"https://docs.example.org/site/ja/help/"_qs));
    }

    void whatsNewAndSignOut()
    {
        auto &whatsNew = WhatsNewController::shared();
        const qsizetype before = whatsNew.recordedCalls().size();
        shell().showAllNotes();
        QCOMPARE(whatsNew.recordedCalls().size(), before); // deferred
        // The call is made later from the event loop, so the check keeps processing events until
        // it arrives or the time limit runs out. mid(before) leaves out calls other code made on
        // the shared controller.
        QTRY_COMPARE_WITH_TIMEOUT(whatsNew.recordedCalls().mid(before), QStringList {u"showAll"_qs},
                                  20000);
        QSignalSpy signOut(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdSignOut);
        shell().postSignOut();
        QCOMPARE(signOut.size(), 1);
    }

    // Home's count of running tasks follows all it counts: a turn that has
    // ended, or an answered approval, takes it down again.
    void runningCountFollowsTheChatModel()
    {
        platform::ManualClock clock;
        SessionHistory history(m_dir.filePath(u"engine"_qs));
        DaemonChatViewModel chat(
                nullptr, &history, nullptr, nullptr,
                DaemonChatViewModel::Environment {m_defaults.get(), &clock, QString(), {}});
        NavigationShell::Environment env;
        env.agentEditor = m_editor.get();
        env.taskSurface = &m_surface;
        env.pendingBox = &m_box;
        env.defaults = m_defaults.get();
        env.chatModel = &chat;
        NavigationShell shell(std::move(env));
        QSignalSpy changed(&shell, &NavigationShell::chatModelChanged);
        // Runs one change and returns the count, or -1 if the shell sent no chatModelChanged. A
        // correct count without a signal therefore fails too, as Home would go on showing the old
        // number.
        const auto countAfter = [&](const auto &change) {
            changed.clear();
            change();
            return changed.isEmpty() ? -1 : shell.runningSessionCount();
        };
        // Choosing a session changes the model but runs nothing, so the count is 0 and the signal
        // is still expected. Sending then gives 1 and its end 0. An approval in another session
        // gives 1 until the list is emptied.
        QCOMPARE(countAfter([&] { chat.setCurrentSessionID(u"s1"_qs); }), 0);
        QCOMPARE(countAfter([&] { chat.setIsSending(true); }), 1);
        QCOMPARE(countAfter([&] { chat.setIsSending(false); }), 0);
        QCOMPARE(countAfter([&] { chat.engineEvents()->setAwaitingApprovalRowIDs({u"s2"_qs}); }),
                 1);
        QCOMPARE(countAfter([&] { chat.engineEvents()->setAwaitingApprovalRowIDs({}); }), 0);
    }

    // Tab 3 is billing. The guard has to hold the tab together with the section, so that
    // discarding opens the settings on the tab that was asked for.
    void viewPlansIsGuarded()
    {
        makeDirty();
        shell().openSettings(3);
        QVERIFY(shell().showNavigationUnsavedAlert());
        QCOMPARE(shell().selectedSection(), Section::agents);
        shell().discardChangesAndNavigate();
        QCOMPARE(shell().selectedSection(), Section::settingsBilling);
        QCOMPARE(shell().pendingSettingsTab(), 3);
    }
};

// Unlike a guiless main, this creates a GUI application object for the tests to run under. As the
// test class is defined in this source file, its moc output is included below.
QTEST_MAIN(TestNavigationShell)
#include "tst_navigation_shell.moc"

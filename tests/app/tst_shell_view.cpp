// The navigation shell's composition in a real window, offscreen: the chat
// sidebar's rows from the shell's state, the submenu sidebars, the sidebar
// width bounds, the call indicator, the page of each section with its
// title and what it is handed, the chat detail's empty state and meeting
// bar, the agents section's two faces, the pages' callbacks and the
// appearance the view gives the shell.
#include "app/agents/editor/AgentEditorViewModel.h"
#include "app/agents/list/AgentSplitView.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/navigation/NavigationShell.h"
#include "app/navigation/SidebarSupport.h"
#include "app/shell/AppSetup.h"
#include "chat/model/DaemonChatViewModel.h"
#include "cloud/auth/AuthManager.h"
#include "cloud/client/MorvaneClient.h"
#include "design/feedback/ToastManager.h"
#include "engine/history/SessionHistory.h"
#include "meeting/control/MeetingController.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "voice/call/ZopUIState.h"

#include "e2e/WebViewTestMain.h"

#include "support/VisibleItem.h"
#include "support/WarningCollector.h"
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor;
using namespace vantor::app;
using Section = ShellSection;
using Mode = ShellSidebarMode;
using vantor::test::visibleItem;

class TestShellView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QQmlEngine *m_engine = nullptr;
    QObject *m_motion = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<platform::Defaults> m_defaults;
    platform::ManualClock m_clock;
    std::unique_ptr<SessionHistory> m_history;
    std::unique_ptr<DaemonChatViewModel> m_model;
    std::unique_ptr<design::ToastManager> m_toasts;
    std::unique_ptr<AgentEditorViewModel> m_editor;
    PendingTaskRequestBox m_box;
    bool m_projects = false;
    QList<TaskWindowRequest> m_opened;
    QStringList m_openedAgents;
    std::unique_ptr<NavigationShell> m_shell;
    QQuickItem *m_view = nullptr;

    NavigationShell &shell() { return *m_shell; }
    QQuickItem *item(const QString &name) const { return visibleItem(m_view, name); }
    QPoint centre(QQuickItem *target) const
    {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre(target));
    }
    // The rows of the chat sidebar's top block, in order, by section.
    QList<int> topRows() const
    {
        QList<int> rows;
        QQuickItem *block = visibleItem(m_view, u"sidebarTopBlock"_qs);
        for (QQuickItem *row : block->childItems()) {
            if (row->isVisible() && row->objectName().startsWith(u"navRow_"))
                rows << row->objectName().mid(7).toInt();
        }
        return rows;
    }
    void makeView()
    {
        QQmlComponent component(m_engine,
                                QUrl(u"qrc:/Vantor/App/navigation/NavigationShellView.qml"_qs));
        m_view = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                {{u"shell"_qs, QVariant::fromValue<QObject *>(m_shell.get())},
                 {u"windowActive"_qs, true}}));
        QVERIFY2(m_view, qPrintable(component.errorString()));
        m_view->setParentItem(m_window->contentItem());
        m_view->setSize(m_window->size());
    }

private Q_SLOTS:
    void initTestCase()
    {
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        QQmlComponent handles(m_engine);
        handles.setData("import QtQuick\nimport Vantor.Design\nQtObject { property var motion: "
                        "VdMotion }",
                        QUrl());
        QObject *object = handles.create();
        QVERIFY2(object, qPrintable(handles.errorString()));
        object->setParent(this);
        m_motion = object->property("motion").value<QObject *>();
        m_motion->setProperty("reduceMotionOverride", 1);
        // The chat module's web engine types announce themselves once, and the
        // engine sets up its graphics on the first page it shows ("No
        // suitable graphics backend found" offscreen): both here, before
        // warnings count, not in whichever section first holds a web view.
        QQmlComponent web(m_engine);
        web.setData("import QtQuick\nimport QtWebEngine\n"
                    "Window { width: 100; height: 100; visible: true\n"
                    "    property alias view: view\n"
                    "    WebEngineView { id: view; anchors.fill: parent; url: 'about:blank' } }\n",
                    QUrl());
        {
            const std::unique_ptr<QObject> page(web.create());
            QVERIFY2(page, qPrintable(web.errorString()));
            QObject *view = page->property("view").value<QObject *>();
            QVERIFY(view);
            QTRY_VERIFY_WITH_TIMEOUT(view->property("loadProgress").toInt() == 100
                                             && !view->property("loading").toBool(),
                                     20000);
        }
        test::WarningCollector::clear();
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(1000, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanupTestCase() { test::WarningCollector::uninstall(); }

    void init()
    {
        test::WarningCollector::clear();
        m_defaults = std::make_unique<platform::Defaults>(m_dir.filePath(u"defaults.ini"_qs));
        for (const QString &key : m_defaults->keys())
            m_defaults->remove(key);
        m_history = std::make_unique<SessionHistory>(m_dir.filePath(u"engine"_qs));
        m_model = std::make_unique<DaemonChatViewModel>(
                nullptr, m_history.get(), nullptr, nullptr,
                DaemonChatViewModel::Environment {m_defaults.get(), &m_clock, u"/home/u"_qs, {}});
        m_toasts = std::make_unique<design::ToastManager>(m_clock);
        m_editor = std::make_unique<AgentEditorViewModel>();
        m_box.takeAll();
        m_projects = false;
        m_opened.clear();
        m_openedAgents.clear();
        voice::ZopUIState::shared().setPhase(voice::ZopCallState::idle);
        meeting::MeetingController::shared().setPhase(meeting::MeetingController::Phase::idle);
        NavigationShell::Environment env;
        env.chatModel = m_model.get();
        env.agentEditor = m_editor.get();
        env.pendingBox = &m_box;
        env.openTaskWindow = [this](const TaskWindowRequest &r) { m_opened.append(r); };
        env.openNewSessionWithAgent = [this](const QString &name) { m_openedAgents << name; };
        env.projectsSupported = [this] { return m_projects; };
        env.meetingCaptureAvailable = [] { return true; };
        env.defaults = m_defaults.get();
        env.openUrl = [](const QUrl &) {};
        env.preferredLanguages = [] { return QStringList {u"en"_qs}; };
        env.toasts = m_toasts.get();
        env.setClipboardText = [](const QString &) {};
        m_shell = std::make_unique<NavigationShell>(std::move(env));
        makeView();
    }
    void cleanup()
    {
        delete m_view;
        m_view = nullptr;
        m_shell.reset();
        m_model.reset();
        voice::ZopUIState::shared().setPhase(voice::ZopCallState::idle);
        meeting::MeetingController::shared().setPhase(meeting::MeetingController::Phase::idle);
        QVERIFY2(test::WarningCollector::isEmpty(), qPrintable(test::WarningCollector::text()));
    }

    // The view on screen is the shell's appearance; gone, it disappears.
    void theViewIsTheShellsAppearance()
    {
        QVERIFY(shell().isAppeared());
        m_view->setVisible(false);
        QVERIFY(!shell().isAppeared());
        m_view->setVisible(true);
        QVERIFY(shell().isAppeared());
        delete m_view;
        m_view = nullptr;
        QVERIFY(!shell().isAppeared());
        makeView();
    }

    // The top block: Projects before Schedules only while the engine keeps
    // projects; Artifacts and the memory atlas under More.
    void chatSidebarRows()
    {
        QCOMPARE(topRows(), (QList<int> {0, 2, 8, 3}));
        m_projects = true;
        shell().projectsSupportChanged();
        QCOMPARE(topRows(), (QList<int> {0, 2, 9, 8, 3}));
        QVERIFY(item(u"newTaskButton"_qs));
        QVERIFY(item(u"accountMenuButton"_qs));
        QVERIFY(!item(u"shellFooter"_qs));
        // Only Home carries a badge, with the running sessions' count.
        m_model->setRunningSessionIDs({u"a"_qs, u"b"_qs});
        QCOMPARE(item(u"navRow_0"_qs)->property("badgeCount").toInt(), 2);
        QCOMPARE(item(u"navRow_2"_qs)->property("badgeCount").toInt(), 0);
        m_model->setRunningSessionIDs({});
        QVERIFY(!visibleItem(item(u"navRow_0"_qs), u"navRowBadge"_qs));
    }

    // More opens the two folded rows; with one of them selected it is open
    // and locked, and the setting keeps its value.
    void moreRow()
    {
        QQuickItem *more = item(u"sidebarMoreRow"_qs);
        QVERIFY(!item(u"navRow_6"_qs));
        click(more);
        QVERIFY(shell().sidebarMoreExpanded());
        QVERIFY(item(u"navRow_6"_qs) && item(u"navRow_4"_qs));
        click(item(u"navRow_6"_qs));
        QCOMPARE(shell().selectedSection(), Section::publishedFiles);
        // Locked: a click changes nothing.
        click(more);
        QVERIFY(shell().sidebarMoreExpanded());
        // The setting off (as after reaching Artifacts from the palette).
        shell().setSidebarMoreExpanded(false);
        QVERIFY(more->property("isExpanded").toBool());
        QVERIFY(more->property("isLocked").toBool());
        QCOMPARE(more->property("toolTipText").toString(), qtTrId("Sidebar.More.LockedHelp"));
        QVERIFY(item(u"navRow_6"_qs)->property("isSelected").toBool());
        click(item(u"navRow_0"_qs));
        QVERIFY(!more->property("isExpanded").toBool());
        QVERIFY(!item(u"navRow_6"_qs));
        QVERIFY(!shell().sidebarMoreExpanded());
    }

    // Each mode's sidebar, and the submenus' rows and Back. A submenu's
    // sidebar is made the first time its mode shows, and kept.
    void submenuSidebars()
    {
        using vantor::test::itemNamed;
        QVERIFY(!itemNamed(m_view, u"customizeSidebar"_qs));
        QVERIFY(!itemNamed(m_view, u"settingsSidebar"_qs));
        click(item(u"navRow_3"_qs));
        QCOMPARE(shell().sidebarMode(), Mode::customize);
        QQuickItem *customize = item(u"customizeSidebar"_qs);
        QVERIFY(customize);
        QVERIFY(!item(u"chatSidebar"_qs));
        shell().selectSubmenuSectionValue(int(Section::skills));
        QCOMPARE(shell().selectedSection(), Section::skills);
        click(item(u"submenuBack"_qs));
        QCOMPARE(shell().sidebarMode(), Mode::chat);
        QVERIFY(!item(u"customizeSidebar"_qs));
        QCOMPARE(itemNamed(m_view, u"customizeSidebar"_qs), customize);
        QVERIFY(!itemNamed(m_view, u"settingsSidebar"_qs));
        shell().openSettings(std::nullopt);
        QVERIFY(item(u"settingsSidebar"_qs));
        QVERIFY(item(u"settingsSidebar"_qs)->property("accentSelection").toBool());
        QVERIFY(!item(u"customizeSidebar"_qs));
    }

    // The sidebar starts at 300 and a drag of its divider keeps it between
    // 260 and 360.
    void sidebarWidthBounds()
    {
        QQuickItem *column = item(u"sidebarColumn"_qs);
        QCOMPARE(column->width(), 300.0);
        const int y = 400;
        const auto drag = [&](int to) {
            const int from = int(column->width());
            QTest::mousePress(m_window.get(), Qt::LeftButton, {}, QPoint(from, y));
            for (int x = from; x != to; x += (to > from ? 10 : -10))
                QTest::mouseMove(m_window.get(), QPoint(x, y));
            QTest::mouseMove(m_window.get(), QPoint(to, y));
            QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, QPoint(to, y));
        };
        drag(700);
        QCOMPARE(column->width(), 360.0);
        drag(40);
        QCOMPARE(column->width(), 260.0);
    }

    // The call indicator stands at the start of the sidebar's first row from
    // the call's start until it is idle again; nothing under it moves.
    void callIndicatorWhileTheCallIsNotIdle()
    {
        QVERIFY(!item(u"sidebarCallIndicator"_qs));
        const auto topOf = [this](const QString &name) {
            QQuickItem *found = item(name);
            return found ? found->mapToScene(QPointF(0, 0)).y() : -1.0;
        };
        const double rowTop = topOf(u"sidebarPrimaryActionRow"_qs);
        const double moreTop = topOf(u"sidebarMoreRow"_qs);
        QVERIFY(rowTop >= 0);
        auto &ui = voice::ZopUIState::shared();
        for (const auto phase : {voice::ZopCallState::starting, voice::ZopCallState::onCall,
                                 voice::ZopCallState::stopping}) {
            ui.setPhase(phase);
            QVERIFY(item(u"sidebarCallIndicator"_qs));
            QCOMPARE(topOf(u"sidebarPrimaryActionRow"_qs), rowTop);
            QCOMPARE(topOf(u"sidebarMoreRow"_qs), moreTop);
        }
        ui.setPhase(voice::ZopCallState::idle);
        QVERIFY(!item(u"sidebarCallIndicator"_qs));
    }

    void pageOfEachSection_data()
    {
        QTest::addColumn<Section>("section");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("home") << Section::dashboard << u"dashboardPage"_qs << u"Home"_qs;
        QTest::newRow("tasks") << Section::messages << u"chatDetail"_qs << QString();
        QTest::newRow("meetings") << Section::meetings << u"meetingsPage"_qs << u"Meetings"_qs;
        QTest::newRow("customize") << Section::customize << u"customizeSidebar"_qs << u"Agents"_qs;
        QTest::newRow("memory atlas")
                << Section::memoryAtlas << u"memoryAtlasPage"_qs << qtTrId("MemoryAtlas.Title");
        QTest::newRow("agents") << Section::agents << u"agentSplitView"_qs << u"Agents"_qs;
        QTest::newRow("artifacts")
                << Section::publishedFiles << u"publishedFilesPage"_qs << u"Artifacts"_qs;
        QTest::newRow("skills") << Section::skills << u"skillsPage"_qs << u"Skills"_qs;
        QTest::newRow("schedules") << Section::schedules << u"schedulesPage"_qs << u"Schedules"_qs;
        QTest::newRow("projects unsupported") << Section::projects << u""_qs << u""_qs;
        QTest::newRow("connectors")
                << Section::connectors << u"integrationsPage_connectors"_qs << u"Connectors"_qs;
        QTest::newRow("browser") << Section::browser << u"integrationsPage_browser"_qs
                                 << u"Browser"_qs;
        QTest::newRow("mcp") << Section::mcpServers << u"integrationsPage_mcp"_qs
                             << u"MCP Servers"_qs;
        QTest::newRow("general") << Section::settingsGeneral << u"settingsPage"_qs << u"General"_qs;
        QTest::newRow("permissions")
                << Section::settingsPermissions << u"settingsPage"_qs << u"Permissions"_qs;
    }
    // Each section's page with its title: the window's title, empty for
    // Tasks; the placeholder shows the same title.
    void pageOfEachSection()
    {
        QFETCH(Section, section);
        QFETCH(QString, page);
        QFETCH(QString, title);
        shell().jumpToSection(section);
        if (page.isEmpty()) {
            // Projects without support: nothing to jump to.
            QCOMPARE(shell().selectedSection(), Section::dashboard);
            return;
        }
        // Home, the first page, comes with the frame after the shell's first.
        QTRY_VERIFY2_WITH_TIMEOUT(item(page), qPrintable(page), 20000);
        QCOMPARE(m_view->property("detailTitle").toString(), title);
        if (section == Section::agents) {
            // The agents page is built: its toolbar carries the title.
            QQuickItem *heading = item(u"agentsTitle"_qs);
            QVERIFY(heading);
            QCOMPARE(heading->property("text").toString(), title);
            return;
        }
        if (section == Section::connectors) {
            // The connectors page is built: the list beside Slack's card.
            QQuickItem *provider = item(u"providerName"_qs);
            QVERIFY(provider);
            QCOMPARE(provider->property("text").toString(), u"Slack"_qs);
            return;
        }
        if (section == Section::browser) {
            // The browser pane is built: its header names the automation.
            QQuickItem *heading = item(u"browserTitle"_qs);
            QVERIFY(heading);
            QCOMPARE(heading->property("text").toString(), u"Browser Automation"_qs);
            return;
        }
        // A page that is built shows the title in its own header; the others
        // in their placeholder.
        const bool settings =
                section == Section::settingsGeneral || section == Section::settingsPermissions;
        const QString titleItem = section == Section::skills ? u"skillsTitle"_qs
                : section == Section::schedules              ? u"schedulesTitle"_qs
                : section == Section::mcpServers             ? u"mcpTitle"_qs
                : section == Section::publishedFiles         ? u"publishedFilesTitle"_qs
                : section == Section::meetings               ? u"meetingsTitle"_qs
                : settings                                   ? u"settingsPaneTitle"_qs
                                                             : u"placeholderTitle"_qs;
        QQuickItem *placeholder = item(titleItem);
        // Home greets instead of showing its title; the atlas fills its page
        // without a header.
        if (section != Section::messages && section != Section::customize
            && section != Section::dashboard && section != Section::memoryAtlas) {
            QVERIFY(placeholder);
            QCOMPARE(placeholder->property("text").toString(), title);
        }
    }

    // The settings sections share one page and change only its pane; each
    // integrations pane is a page of its own, and leaving Connectors alone
    // stops its polls.
    void pageIdentitiesAndPolls()
    {
        shell().openSettings(std::nullopt);
        QQuickItem *settings = item(u"settingsPage"_qs);
        QCOMPARE(settings->property("selectedPane").toString(), u"general"_qs);
        shell().selectSubmenuSectionValue(int(Section::settingsBilling));
        QCOMPARE(item(u"settingsPage"_qs), settings);
        QCOMPARE(settings->property("selectedPane").toString(), u"billing"_qs);

        // A background poll of the page: leaving the page ends it.
        IntegrationsViewModel &integrations = *shell().integrationsVM();
        std::optional<IntegrationTaskHandle> poll;
        const auto startPoll = [&] {
            poll = IntegrationTaskHandle();
            integrations.setWeComPollingTask(poll);
        };
        const auto stopped = [&] {
            return poll->isCancelled() && !integrations.weComPollingTask();
        };
        shell().jumpToSection(Section::connectors);
        startPoll();
        QVERIFY(!stopped());
        shell().selectSubmenuSectionValue(int(Section::browser));
        QVERIFY(stopped());
        startPoll();
        shell().selectSubmenuSectionValue(int(Section::mcpServers));
        QVERIFY(!stopped());
        shell().selectSubmenuSectionValue(int(Section::connectors));
        shell().selectSubmenuSectionValue(int(Section::skills));
        QVERIFY(stopped());
        QCOMPARE(item(u"integrationsPage_connectors"_qs), nullptr);
    }

    // Tasks hides the page it replaces at once and drops it a moment later;
    // a page shown again meanwhile is made afresh.
    void pageHiddenByTasksGoesLater()
    {
        const auto anyDashboard = [&] {
            return m_view->findChild<QQuickItem *>(u"dashboardPage"_qs);
        };
        shell().jumpToSection(Section::dashboard);
        // The first page comes with the frame after the shell's first.
        QPointer<QQuickItem> first;
        QTRY_VERIFY_WITH_TIMEOUT((first = item(u"dashboardPage"_qs)), 20000);
        shell().jumpToSection(Section::messages);
        QVERIFY(!item(u"dashboardPage"_qs));
        QVERIFY(first); // still there, hidden
        shell().jumpToSection(Section::dashboard);
        QPointer<QQuickItem> second = item(u"dashboardPage"_qs);
        QVERIFY(second);
        QVERIFY(second != first);
        QTRY_VERIFY_WITH_TIMEOUT(!first, 20000);
        shell().jumpToSection(Section::messages);
        QTRY_VERIFY_WITH_TIMEOUT(!anyDashboard(), 20000);
        QVERIFY(!second);
    }

    // The skills page opens on the tab chosen for it once; the next visit
    // opens the first tab.
    void skillsTabAppliesOnce()
    {
        shell().setSkillsInitialTab(1);
        shell().jumpToSection(Section::skills);
        QCOMPARE(item(u"skillsPage"_qs)->property("initialTab").toInt(), 1);
        QCOMPARE(shell().skillsInitialTab(), 0);
        shell().jumpToSection(Section::agents);
        shell().jumpToSection(Section::skills);
        QCOMPARE(item(u"skillsPage"_qs)->property("initialTab").toInt(), 0);
        // The dashboard writes it through its binding.
        shell().jumpToSection(Section::dashboard);
        item(u"dashboardPage"_qs)->setProperty("skillsInitialTab", 2);
        QCOMPARE(shell().skillsInitialTab(), 2);
    }

    // Tasks with no agent: the empty state's two texts; an agent replaces
    // it with the chat. A meeting being recorded, sealed or finalized puts
    // its bar and a divider on top.
    void chatDetail()
    {
        shell().jumpToSection(Section::messages);
        QQuickItem *empty = item(u"chatEmptyState"_qs);
        QVERIFY(empty);
        QCOMPARE(empty->property("title").toString(), u"Select an agent to start a task"_qs);
        QCOMPARE(empty->property("subtitle").toString(), u"Choose an agent from the sidebar"_qs);
        QVERIFY(!item(u"meetingRecordingStatus"_qs));
        using Phase = meeting::MeetingController::Phase;
        for (const Phase phase : {Phase::recording, Phase::sealing, Phase::finalizing}) {
            meeting::MeetingController::shared().setPhase(phase);
            QVERIFY(item(u"meetingRecordingStatus"_qs));
            QVERIFY(item(u"meetingStatusDivider"_qs));
        }
        for (const Phase phase : {Phase::done, Phase::idle, Phase::error}) {
            meeting::MeetingController::shared().setPhase(phase);
            QVERIFY(!item(u"meetingRecordingStatus"_qs));
        }
        DaemonChatViewModel::AgentItem agent;
        agent.name = u"main"_qs;
        m_model->setSelectedAgent(agent);
        QVERIFY(!item(u"chatEmptyState"_qs));
        QVERIFY(item(u"chatScreenLoader"_qs));
    }

    // At quit the shell goes before its view: the settings for all agents,
    // shown then, have no shell left to tell that they save nothing.
    void globalSettingsShownAsTheShellGoes()
    {
        shell().jumpToSection(Section::agents);
        QQuickItem *list = item(u"agentSplitView"_qs);
        QVERIFY(list);
        QMetaObject::invokeMethod(list, "globalSettings");
        QVERIFY(item(u"globalAgentSettingsPage"_qs));
        m_shell.reset();
        delete m_view;
        m_view = nullptr;
    }

    // The agents section: the list, or the settings for all agents; the
    // editor's slot while an agent is edited, whose back returns to the
    // list; the create sheet while the chat model asks for it; and the
    // list's callbacks.
    void agentsFaces()
    {
        // The page's editor loads get the shell's cloud client.
        const auto cloud = std::make_shared<MorvaneClient>(QUrl(u"https://cloud.invalid"_qs),
                                                           std::make_shared<AuthManager>());
        shell().setMorvaneClient(cloud);
        shell().jumpToSection(Section::agents);
        QQuickItem *list = item(u"agentSplitView"_qs);
        QVERIFY(list);
        const auto *pageModel = list->property("model").value<AgentSplitView *>();
        QVERIFY(pageModel);
        QCOMPARE(pageModel->morvaneClient(), cloud);
        QVERIFY(!item(u"agentEditorSlot"_qs));
        QMetaObject::invokeMethod(list, "globalSettings");
        QVERIFY(shell().showingGlobalAgentSettings());
        QQuickItem *settings = item(u"globalAgentSettingsPage"_qs);
        QVERIFY(settings);
        QVERIFY(!item(u"agentSplitView"_qs));
        settings->setProperty("isDirty", true);
        QVERIFY(shell().globalAgentSettingsDirty());
        QMetaObject::invokeMethod(settings, "back");
        QVERIFY(!shell().showingGlobalAgentSettings());

        shell().setEditingAgentInAgentsView(NavigationShell::EditingAgent {
                NavigationShell::EditingAgent::Kind::named, u"coder"_qs});
        QQuickItem *slot = item(u"agentEditorSlot"_qs);
        QVERIFY(slot);
        QCOMPARE(slot->property("editingAgent").value<AgentEditTarget>().name, u"coder"_qs);
        QMetaObject::invokeMethod(slot, "back");
        QVERIFY(!shell().editingAgentInAgentsView());
        QVERIFY(!item(u"agentEditorSlot"_qs));
        // Created from the sheet: the new agent's editor.
        list = item(u"agentSplitView"_qs);
        QMetaObject::invokeMethod(list, "create");
        QVERIFY(m_model->showCreateAgent());
        QObject *sheet = m_view->findChild<QObject *>(u"createAgentSheet"_qs);
        QVERIFY(sheet);
        // As a creation ends: the sheet asks to close, then reports the name.
        QMetaObject::invokeMethod(sheet, "dismiss");
        QMetaObject::invokeMethod(sheet, "created", Q_ARG(QString, u"writer"_qs));
        QCOMPARE(shell().editingAgentInAgentsView()->name, u"writer"_qs);
        QVERIFY(item(u"agentEditorSlot"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!m_model->showCreateAgent(), 20000);

        // A chat from the list, with and without a prompt: the default agent
        // (empty id) opens with the empty name.
        const QVariantMap defaultAgent {{u"id"_qs, QString()}, {u"name"_qs, u"Default"_qs}};
        const QVariantMap writer {{u"id"_qs, u"writer"_qs}, {u"name"_qs, u"writer"_qs}};
        QMetaObject::invokeMethod(list, "startChat", Q_ARG(QVariant, defaultAgent));
        QMetaObject::invokeMethod(list, "startChat", Q_ARG(QVariant, writer));
        QCOMPARE(m_openedAgents, (QStringList {QString(), u"writer"_qs}));
        QMetaObject::invokeMethod(list, "startChatWithPrompt", Q_ARG(QVariant, defaultAgent),
                                  Q_ARG(QString, u"Plan"_qs));
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].newSessionInput->payload.prompt, std::optional(u"Plan"_qs));
        QCOMPARE(m_opened[0].newSessionInput->payload.agentName, std::optional(QString()));
    }

    // The new-task button hands a new session to the coordinator.
    void newTaskButton()
    {
        click(item(u"newTaskButton"_qs));
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].intent, TaskWindowRequest::Intent::newSession);
        QVERIFY(m_opened[0].newSessionInput.has_value());
        QCOMPARE(m_opened[0].newSessionInput->payload, NewSessionPayload {});
    }
};

// The web engine as the application prepares it: a section's page may hold
// a web view, which finds no shared graphics context otherwise.
VANTOR_WEB_VIEW_TEST_MAIN(TestShellView)
#include "tst_shell_view.moc"

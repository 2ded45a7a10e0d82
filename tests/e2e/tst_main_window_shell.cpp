// The navigation shell in the main window end to end, over the stand-in
// engine the application's supervisor starts: Home first, Tasks with the
// chat screen, customize mode and back, the settings shortcut, a settings
// link, a share finished in the background, the engine gaining and losing
// project support, and the chat model's messages-view visibility following
// the section and the window's focus. One window for the whole run (one web
// view per process).
#include "MainWindowUnderTest.h"
#include "WebViewTestMain.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/launch/ComposerKeyMonitor.h"
#include "app/navigation/CommandPaletteModel.h"
#include "app/navigation/NavigationShell.h"
#include "app/shell/AppSetup.h"
#include "app/shell/ShellCommands.h"
#include "app/sidebar/DaemonSidebarView.h"
#include "app/tasks/TaskSurfaceStore.h"
#include "chat/model/DaemonChatViewModel.h"
#include "design/feedback/ToastManager.h"
#include "design/theme/ColorTheme.h"
#include "design/theme/Theme.h"
#include "engine/projects/ProjectsStore.h"
#include "platform/AppNotifications.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor;
using app::ShellSection;
using app::ShellSidebarMode;
using vantor::test::centreOf;
using vantor::test::visibleItem;

namespace {

constexpr int kUiTimeoutMs = 15000;

} // namespace

class TestMainWindowShell : public QObject
{
    Q_OBJECT

    test::MainWindowUnderTest m_main;
    test::StubEngineProcess m_engine;
    QQuickWindow *m_window = nullptr;

    app::NavigationShell &shell() { return *m_main.host->shell(); }
    DaemonChatViewModel &model() { return *app::TaskSurfaceStore::shared().daemonViewModel(); }
    QQuickItem *item(const QString &name) { return visibleItem(m_window, name); }
    // Keys as the window system delivers them, one after another.
    void keys(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(target));
    }
    void activate()
    {
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }
    // The menu's or the menu bar's item at `index`.
    static QQuickItem *itemAt(QObject *container, int index)
    {
        QQuickItem *found = nullptr;
        QMetaObject::invokeMethod(container, "itemAt", Q_RETURN_ARG(QQuickItem *, found),
                                  Q_ARG(int, index));
        return found;
    }
    // The menu open and its rows in place, as a person sees it before
    // clicking one: the rows made as it opens are placed at the window's
    // next layout, after `opened`.
    void waitForMenuShown(QObject *menu)
    {
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), 20000);
        auto *rows = menu->property("contentItem").value<QQuickItem *>();
        QVERIFY(rows);
        QVERIFY(QQuickTest::qWaitForPolish(rows, 20000));
    }
    QStringList toastMessages()
    {
        QStringList messages;
        const design::ToastManager &toasts = m_main.rootView().toastManager();
        for (int row = 0; row < toasts.rowCount(); ++row)
            messages << toasts.index(row).data(design::ToastManager::MessageRole).toString();
        return messages;
    }
    void statusCapabilities(const QJsonValue &capabilities)
    {
        const QJsonObject body = capabilities.isNull()
                ? QJsonObject {{u"reset"_qs, true}}
                : QJsonObject {{u"capabilities"_qs, capabilities}};
        m_engine.controlCall("POST", u"/control/status"_qs,
                             QJsonDocument(body).toJson(QJsonDocument::Compact));
    }

private Q_SLOTS:
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        app::ComposerKeyMonitor::installForApplication();
        QVERIFY(m_main.launchOverStandIn(m_engine, this));
        m_window = m_main.window;
        // As the application's own supervisor does: each status read says
        // whether the engine keeps projects.
        connect(m_main.supervisor, &DaemonManager::statusRead, &ProjectsStore::shared(),
                &ProjectsStore::applyDaemonStatus);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"navigationShell"_qs), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(model().selectedAgent().has_value(), kUiTimeoutMs);
    }

    void cleanupTestCase()
    {
        m_main.delegate->applicationWillTerminate();
        QTRY_VERIFY_WITH_TIMEOUT(!test::answers(m_main.port), 10000);
        m_window = nullptr;
        m_main.close();
        m_main.delegate.reset();
    }

    // Home first, beside the chat sidebar: the new-task row, the section
    // rows (Home selected), More, the task list and the account button.
    void homeShowsFirst()
    {
        QCOMPARE(shell().selectedSection(), ShellSection::dashboard);
        // It comes with the frame after the shell's first.
        QTRY_VERIFY_WITH_TIMEOUT(item(u"dashboardPage"_qs), 20000);
        QCOMPARE(m_window->title(), u"Home"_qs);
        QVERIFY(item(u"chatSidebar"_qs));
        QVERIFY(item(u"newTaskButton"_qs));
        QVERIFY(item(u"voiceCallButton"_qs));
        QVERIFY(item(u"meetingButton"_qs));
        QVERIFY(item(u"navRow_0"_qs)->property("isSelected").toBool());
        QVERIFY(item(u"sidebarMoreRow"_qs));
        QVERIFY(item(u"taskSidebar"_qs));
        QVERIFY(item(u"accountMenuButton"_qs));
        QVERIFY(!item(u"chatScreen"_qs));
        QVERIFY(!item(u"chatToolbar"_qs));
        // The sidebar starts 300 wide (once the window's layouts have run,
        // which they do when it is next drawn).
        QTRY_COMPARE_WITH_TIMEOUT(item(u"sidebarColumn"_qs)->width(), 300.0, kUiTimeoutMs);
        // The engine's status reached the integrations model: it takes no
        // connect parameters.
        QTRY_COMPARE_WITH_TIMEOUT(shell().integrationsVM()->supportsConnectParams(),
                                  std::optional<bool>(false), kUiTimeoutMs);
    }

    // In a window of the minimum size with More open, the task list keeps
    // room for its search and rows, and the section rows above it scroll:
    // the last of them, and every other, can be brought into view.
    void shortWindowKeepsTheTaskList()
    {
        const QSize before = m_window->size();
        // A failed check leaves the window as the next cases expect it.
        const auto restore = qScopeGuard([&] {
            shell().setSidebarMoreExpanded(false);
            m_window->resize(before);
            if (QQuickItem *area = item(u"sidebarTopArea"_qs))
                area->setProperty("contentY", 0);
        });
        m_window->resize(900, 500);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->size(), QSize(900, 500), kUiTimeoutMs);
        shell().setSidebarMoreExpanded(true);
        QQuickItem *area = nullptr;
        QQuickItem *tasks = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((area = item(u"sidebarTopArea"_qs))
                                         && (tasks = item(u"taskSidebar"_qs))
                                         && item(u"navRow_4"_qs),
                                 kUiTimeoutMs);
        // The window's content follows its new size.
        QTRY_VERIFY_WITH_TIMEOUT(item(u"chatSidebar"_qs)->height() <= 500, kUiTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(area->property("contentHeight").toDouble() > area->height(),
                                 kUiTimeoutMs);
        QVERIFY2(tasks->height() >= 120 - 0.5, qPrintable(QString::number(tasks->height())));
        QQuickItem *last = item(u"navRow_4"_qs);
        const auto inView = [&](QQuickItem *row) {
            const QRectF box = row->mapRectToItem(area, QRectF(0, 0, row->width(), row->height()));
            return box.top() >= -0.5 && box.bottom() <= area->height() + 0.5;
        };
        // The rows do not fit: they scroll as far as the last.
        QVERIFY2(area->property("interactive").toBool(),
                 qPrintable(u"rows %1 px in %2 px, task list %3 px"_qs
                                    .arg(area->property("contentHeight").toDouble())
                                    .arg(area->height())
                                    .arg(tasks->height())));
        area->setProperty("contentY", area->property("contentHeight").toDouble() - area->height());
        QTRY_VERIFY_WITH_TIMEOUT(inView(last), kUiTimeoutMs);
        // Scrolled back to the top, the last row is out of view until the
        // keyboard reaches it.
        area->setProperty("contentY", 0);
        QTRY_VERIFY_WITH_TIMEOUT(!inView(last), kUiTimeoutMs);
        activate();
        last->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(inView(last), kUiTimeoutMs);
        // More opened from its row at the top: its rows come into view. The
        // keyboard is on that row, as when a person presses it: on a row
        // that More folds away, it would go elsewhere a turn or two later,
        // and the area would follow it there.
        item(u"sidebarMoreRow"_qs)->forceActiveFocus(Qt::TabFocusReason);
        const qreal opened = area->property("contentHeight").toDouble();
        shell().setSidebarMoreExpanded(false);
        QTRY_VERIFY_WITH_TIMEOUT(area->property("contentHeight").toDouble() < opened, kUiTimeoutMs);
        area->setProperty("contentY", 0);
        QVERIFY(QMetaObject::invokeMethod(item(u"sidebarMoreRow"_qs), "toggle"));
        QTRY_VERIFY_WITH_TIMEOUT(shell().isMoreExpanded() && last->isVisible(), kUiTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(inView(last), kUiTimeoutMs);
        shell().setSidebarMoreExpanded(false);
        m_window->resize(before);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->size(), before, kUiTimeoutMs);
    }

    // Tasks shows the chat of the selected agent, with no title of its own:
    // the window is named by the application then, as its title bar shows
    // it, never left without a name for a screen reader; the chat model's
    // messages view is live only while Tasks shows in the focused window.
    void tasksShowsTheChatWhileFocused()
    {
        activate();
        test::MainWindowUnderTest::showTasks();
        QTRY_VERIFY_WITH_TIMEOUT(item(u"chatScreen"_qs), 30000);
        QCOMPARE(shell().selectedSection(), ShellSection::messages);
        QCOMPARE(shell().detailTitle(), QString());
        QCOMPARE(m_window->title(), u"Vantor Dadeziz"_qs);
        QVERIFY(item(u"chatToolbar"_qs));
        QVERIFY(!item(u"dashboardPage"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(model().isMessagesViewVisible(), 20000);
        // The task list marks its selected task while Tasks shows; its
        // quick switch is off while the palette is open.
        DaemonSidebarView &taskList = *m_main.host->sidebar();
        QVERIFY(taskList.highlightsSelection());
        QVERIFY(taskList.isQuickSwitchEnabled());
        shell().setShowCommandPalette(true);
        QVERIFY(!taskList.isQuickSwitchEnabled());
        shell().setShowCommandPalette(false);
        QVERIFY(taskList.isQuickSwitchEnabled());

        // Leaving Tasks clears it, coming back sets it again.
        click(item(u"navRow_0"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(shell().selectedSection(), ShellSection::dashboard, 20000);
        QVERIFY(!model().isMessagesViewVisible());
        QVERIFY(!app::TaskSurfaceStore::shared().mainChatVisible());
        QVERIFY(!taskList.highlightsSelection());
        test::MainWindowUnderTest::showTasks();
        QTRY_COMPARE_WITH_TIMEOUT(shell().selectedSection(), ShellSection::messages, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(model().isMessagesViewVisible(), 20000);

        // Another window taking the focus clears it too.
        QQuickWindow other;
        other.resize(200, 200);
        other.show();
        other.requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isActive(), kUiTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isMessagesViewVisible(), 20000);
        QVERIFY(!app::TaskSurfaceStore::shared().mainWindowKey());
        other.hide();
        activate();
        QTRY_VERIFY_WITH_TIMEOUT(model().isMessagesViewVisible(), 20000);
    }

    // "Customize" enters customize mode on Agents; Back returns to the
    // section left.
    void customizeAndBack()
    {
        activate();
        click(item(u"navRow_0"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(shell().selectedSection(), ShellSection::dashboard, 20000);
        click(item(u"navRow_3"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(shell().sidebarMode(), ShellSidebarMode::customize, 20000);
        QCOMPARE(shell().selectedSection(), ShellSection::agents);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"customizeSidebar"_qs), 20000);
        QVERIFY(!item(u"chatSidebar"_qs));
        QVERIFY(item(u"agentSplitView"_qs));
        QCOMPARE(m_window->title(), u"Agents"_qs);
        click(item(u"submenuBack"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(shell().sidebarMode(), ShellSidebarMode::chat, 20000);
        QCOMPARE(shell().selectedSection(), ShellSection::dashboard);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"dashboardPage"_qs), 20000);
    }

    // The chat screen's "edit agent" request opens the agent's editor in the
    // Agents section, loaded from the engine; Back returns to the list.
    void editAgentOpensTheEditor()
    {
        activate();
        m_engine.controlCall("POST", u"/control/agents"_qs,
                             R"({"name":"writer","display_name":"Writer","prompt":"Write well"})");
        Q_EMIT platform::AppNotifications::shared().vdEditAgent(u"writer"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(shell().selectedSection(), ShellSection::agents, 20000);
        QCOMPARE(shell().sidebarMode(), ShellSidebarMode::customize);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"agentEditorView"_qs), kUiTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(item(u"agentEditorTitle"_qs)->property("text").toString(),
                                  u"Writer"_qs, kUiTimeoutMs);
        click(item(u"agentEditorBack"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!shell().editingAgentInAgentsView().has_value(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!item(u"agentEditorView"_qs), 20000);
        QVERIFY(item(u"agentSplitView"_qs));
        click(item(u"submenuBack"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(shell().sidebarMode(), ShellSidebarMode::chat, 20000);
    }

    // Ctrl+, opens the General settings; a settings link opens Permissions.
    void settingsShortcutAndLink()
    {
        activate();
        QTest::keyClick(m_window, Qt::Key_Comma, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(shell().selectedSection(), ShellSection::settingsGeneral, 20000);
        QCOMPARE(shell().sidebarMode(), ShellSidebarMode::settings);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"settingsSidebar"_qs), 20000);
        QQuickItem *page = item(u"settingsPage"_qs);
        QVERIFY(page);
        QCOMPARE(page->property("selectedPane").toString(), u"general"_qs);

        app::ShellCommands::shared().handleInstanceMessage(
                app::ShellCommands::instanceMessage({u"quillmar://settings/permissions"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(shell().selectedSection(), ShellSection::settingsPermissions,
                                  20000);
        // The same settings page, on another pane.
        QCOMPARE(item(u"settingsPage"_qs), page);
        QCOMPARE(page->property("selectedPane").toString(), u"permissions"_qs);
        click(item(u"submenuBack"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(shell().selectedSection(), ShellSection::dashboard, 20000);
    }

    // The menus make their items the first time they open, once, in order,
    // each command with its key beside it as the desktop writes it; their
    // commands' shortcuts worked before (the test above). An item runs its
    // command.
    void menusMakeTheirItemsWhenFirstOpened()
    {
        activate();
        const auto read = [&](QObject *menu, const char *property) {
            QStringList found;
            const int count = menu->property("count").toInt();
            for (int i = 0; i < count; ++i) {
                QQuickItem *entry = itemAt(menu, i);
                found << (entry ? entry->property(property).toString() : u"?"_qs);
            }
            return found;
        };
        const auto texts = [&](QObject *menu) { return read(menu, "text"); };
        const auto key = [](const QString &portable) {
            return QKeySequence(portable).toString(QKeySequence::NativeText);
        };
        QObject *file = m_window->findChild<QObject *>(u"fileMenu"_qs);
        QObject *windowMenu = m_window->findChild<QObject *>(u"windowMenu"_qs);
        QVERIFY(file && windowMenu);
        QCOMPARE(file->property("count").toInt(), 0);
        QCOMPARE(windowMenu->property("count").toInt(), 0);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(QMetaObject::invokeMethod(file, "open"));
            QTRY_VERIFY_WITH_TIMEOUT(file->property("opened").toBool(), 20000);
            QCOMPARE(
                    texts(file),
                    (QStringList {u"New Task"_qs, u"Command Palette"_qs, QString(), u"Settings…"_qs,
                                  u"Check for Updates…"_qs, QString(), u"Quit Vantor Dadeziz"_qs}));
            QCOMPARE(read(file, "shortcutText"),
                     (QStringList {key(u"Ctrl+N"_qs), key(u"Ctrl+K"_qs), QString(),
                                   key(u"Ctrl+,"_qs), QString(), QString(), key(u"Ctrl+Q"_qs)}));
            QVERIFY(QMetaObject::invokeMethod(file, "close"));
            QTRY_VERIFY_WITH_TIMEOUT(!file->property("visible").toBool(), 20000);
        }
        // Opened as a user opens it: a click on its title in the menu bar.
        auto *bar = m_window->property("menuBar").value<QQuickItem *>();
        QVERIFY(bar);
        click(itemAt(bar, 1));
        waitForMenuShown(windowMenu);
        QCOMPARE(texts(windowMenu), (QStringList {u"Tasks"_qs, u"Computer Use…"_qs}));
        QCOMPARE(read(windowMenu, "shortcutText"),
                 (QStringList {key(u"Ctrl+Shift+T"_qs), QString()}));
        QQuickItem *tasks = itemAt(windowMenu, 0);
        QVERIFY(tasks);
        click(tasks);
        QTRY_COMPARE_WITH_TIMEOUT(shell().selectedSection(), ShellSection::messages, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!windowMenu->property("visible").toBool(), 20000);
        click(item(u"navRow_0"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(shell().selectedSection(), ShellSection::dashboard, 20000);
    }

    // A menu closed by Escape, with the pointer still on its title, gives the
    // keyboard back to the field that had it (what is typed next is not lost)
    // and lets its title go: the next click on the title opens it again.
    void escapeFromAMenuGivesTheKeyboardBack()
    {
        activate();
        click(item(u"sidebarSearchField"_qs));
        QQuickItem *typing = m_window->activeFocusItem();
        QVERIFY(typing && (typing->flags() & QQuickItem::ItemAcceptsInputMethod));
        QObject *file = m_window->findChild<QObject *>(u"fileMenu"_qs);
        QVERIFY(file);
        QQuickItem *title = itemAt(m_window->property("menuBar").value<QQuickItem *>(), 0);
        QVERIFY(title);
        for (int round = 0; round < 2; ++round) {
            QTest::mouseMove(m_window, centreOf(title));
            QTRY_VERIFY_WITH_TIMEOUT(title->property("hovered").toBool(), 20000);
            click(title);
            QTRY_VERIFY_WITH_TIMEOUT(file->property("opened").toBool(), 20000);
            QTest::keyClick(m_window, Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!file->property("visible").toBool(), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(m_window->activeFocusItem(), typing, 20000);
            QVERIFY(!title->property("highlighted").toBool());
            QVERIFY(title->isEnabled());
        }
        QTest::mouseMove(m_window, centreOf(item(u"navRow_0"_qs)));
    }

    // The title of the bar's open menu reads on its highlight at 4.5:1 in
    // both appearances.
    void openMenuTitleReads_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }
    void openMenuTitleReads()
    {
        QFETCH(int, appearance);
        design::Theme::shared().setAppearanceOverride(appearance);
        const auto restore = qScopeGuard([] { design::Theme::shared().setAppearanceOverride(-1); });
        activate();
        QObject *file = m_window->findChild<QObject *>(u"fileMenu"_qs);
        QQuickItem *title = itemAt(m_window->property("menuBar").value<QQuickItem *>(), 0);
        QVERIFY(file && title);
        QTest::keyClick(m_window, Qt::Key_F10);
        QTRY_VERIFY_WITH_TIMEOUT(file->property("opened").toBool(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(title->property("highlighted").toBool(), 20000);
        const auto colourOf = [](QQuickItem *item) {
            const QColor c = item->property("color").value<QColor>();
            return design::SrgbColor {c.redF(), c.greenF(), c.blueF(), 1};
        };
        auto *label = title->property("contentItem").value<QQuickItem *>();
        auto *fill = title->property("background").value<QQuickItem *>();
        QVERIFY(label && fill && fill->isVisible());
        const double ratio = design::contrastRatio(colourOf(label), colourOf(fill));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!file->property("visible").toBool(), 20000);
        QVERIFY2(ratio >= 4.5, qPrintable(u"the title reads at %1:1"_qs.arg(ratio)));
    }

    // A share that finishes in the background puts its address on the
    // clipboard, over what was there, and shows the notice.
    void backgroundShareCopiesItsAddress()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(u"something else"_qs);
        m_engine.controlCall("POST", u"/control/sessions"_qs,
                             QJsonDocument(QJsonObject {{u"id"_qs, u"shell-share"_qs},
                                                        {u"title"_qs, u"Shared"_qs}})
                                     .toJson(QJsonDocument::Compact));
        const qsizetype toastsBefore = toastMessages().size();
        test::wait(model().shareTasks()->startSessionShare(u"shell-share"_qs, u"main"_qs));
        const QString taskID =
                model().shareTasks()->shareTaskStates().value(u"shell-share"_qs).taskID;
        QVERIFY(!taskID.isEmpty());
        // The stand-in's own completion comes first; then one through the
        // control port with an address of its own.
        const QString notice = qtTrId("Session.Share.Toast.CompletedInBackground");
        QTRY_VERIFY_WITH_TIMEOUT(toastMessages().contains(notice), kUiTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(clipboard->text().startsWith(u"http"), 20000);
        QVERIFY(!model().shareTasks()->shareCompletedNotice());
        const QJsonObject event {
                {u"event"_qs, u"share_progress"_qs},
                {u"data"_qs,
                 QJsonObject {{u"task_id"_qs, taskID},
                              {u"session_id"_qs, u"shell-share"_qs},
                              {u"agent"_qs, u"main"_qs},
                              {u"phase"_qs, u"completed"_qs},
                              {u"url"_qs, u"https://share.example/s/shell-share-2"_qs}}}};
        m_engine.controlCall("POST", u"/control/events/emit"_qs,
                             QJsonDocument(event).toJson(QJsonDocument::Compact));
        QTRY_COMPARE_WITH_TIMEOUT(clipboard->text(), u"https://share.example/s/shell-share-2"_qs,
                                  kUiTimeoutMs);
        QVERIFY(toastMessages().size() > toastsBefore);
        QVERIFY(!model().shareTasks()->shareCompletedNotice());
    }

    // Switching "project_entity_v1" off and on adds and removes Projects;
    // losing it while Projects shows returns to Home.
    void projectSupportComesAndGoes()
    {
        auto &projects = ProjectsStore::shared();
        QTRY_VERIFY_WITH_TIMEOUT(projects.isSupported(), kUiTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"navRow_9"_qs), 20000);
        click(item(u"navRow_9"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(shell().selectedSection(), ShellSection::projects, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"projectsPage"_qs), 20000);

        statusCapabilities(
                QJsonArray {u"agent_default_cwd_v1"_qs, u"integration_connect_body_v1"_qs});
        QTRY_VERIFY_WITH_TIMEOUT(!projects.isSupported(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(shell().integrationsVM()->supportsConnectParams(),
                                  std::optional<bool>(true), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(shell().selectedSection(), ShellSection::dashboard, 20000);
        QCOMPARE(shell().sidebarMode(), ShellSidebarMode::chat);
        QTRY_VERIFY_WITH_TIMEOUT(!item(u"navRow_9"_qs), 20000);
        QVERIFY(item(u"dashboardPage"_qs));

        statusCapabilities(QJsonValue::Null);
        QTRY_VERIFY_WITH_TIMEOUT(projects.isSupported(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"navRow_9"_qs), 20000);
        QCOMPARE(shell().selectedSection(), ShellSection::dashboard);
    }

    // The palette's New Task chosen from a conversation, and the next keys
    // typed at once, before the window has done anything about it: every
    // character reaches the new task's composer in order, and none stays
    // in the conversation's composer.
    void paletteNewTaskKeepsWhatIsTypedAtOnce()
    {
        activate();
        test::MainWindowUnderTest::showTasks();
        QQuickItem *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((editor = item(u"composerEditor"_qs)), 30000);
        editor->forceActiveFocus();
        keys(u"A conversation"_qs);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(model().currentSessionID().has_value(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"columnComposer"_qs), 30000);
        const QString conversation = *model().currentSessionID();
        QTRY_VERIFY_WITH_TIMEOUT((editor = item(u"composerEditor"_qs)), 30000);
        editor->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(editor->hasActiveFocus(), 20000);

        QTest::keyClick(m_window, Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(shell().palette(), 20000);
        keys(u"New Task"_qs);
        const auto selectedID = [this] {
            const app::CommandPaletteModel *palette = shell().palette();
            return palette ? palette->items().value(palette->selectedIndex()).id() : QString();
        };
        for (int step = 0; step < 3 && selectedID() != u"command-new-task"_qs; ++step)
            QTest::keyClick(m_window, Qt::Key_Down);
        QCOMPARE(selectedID(), u"command-new-task"_qs);
        QTest::keyClick(m_window, Qt::Key_Return);
        const QString typed = u"typed at once"_qs;
        keys(typed);

        QTRY_VERIFY_WITH_TIMEOUT(item(u"NewSessionComposePane"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT((editor = item(u"composerEditor"_qs))
                                         && editor->property("text").toString() == typed,
                                 20000);
        QVERIFY(!model().currentSessionID());
        const QHash<QString, QString> &drafts = model().composerDrafts()->sessionDrafts();
        for (auto draft = drafts.cbegin(); draft != drafts.cend(); ++draft) {
            if (draft.key().contains(conversation))
                QVERIFY2(draft.value().isEmpty(), qPrintable(draft.value()));
        }
    }
};

VANTOR_WEB_VIEW_TEST_MAIN(TestMainWindowShell)
#include "tst_main_window_shell.moc"

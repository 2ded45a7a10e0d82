// The main window's task surface end to end, as the application runs it: the
// launch sequence, the application's own supervisor starting the stand-in
// engine, the main window over the shared task surface, and a mock desktop
// notification server on the test's private session bus. One window for the
// whole run (one web view per process). A task sent streams its tool rows,
// an approval and a question, each answered on the page; an event of the
// engine's global stream reaches the open conversation through the store's
// binding; a click on the notification of a task that finished while another
// was on screen brings that task back.
#include "ChatScreenWindow.h"
#include "MainWindowUnderTest.h"
#include "TranscriptPage.h"
#include "WebViewTestMain.h"
#include "app/launch/ComposerKeyMonitor.h"
#include "app/navigation/NavigationShell.h"
#include "app/quickpanel/QuickPanelController.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/AppSetup.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/TaskWindowCoordinator.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/screen/DaemonChatView.h"
#include "engine/records/EngineControlRecords.h"
#include "platform/DesktopNotifications.h"
#include "platform/Paths.h"
#include "support/DBusMock.h"
#include "support/QueuedWork.h"
#include "support/RequestBodies.h"
#include "support/StubEngineProcess.h"
#include "support/TimeBudget.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor;
using vantor::test::clickScript;
using vantor::test::inMessage;
using vantor::test::visibleItem;

namespace {

constexpr int kPageTimeoutMs = 30000 * test::timeBudgetFactor;
constexpr int kTurnTimeoutMs = 20000 * test::timeBudgetFactor;

} // namespace

class TestMainWindowTasks : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::MockService> m_notificationServer;
    test::MainWindowUnderTest m_main;
    // The supervisor's stand-in, reached through its ports.
    test::StubEngineProcess m_engine;
    QQuickWindow *m_window = nullptr;
    DaemonChatView *m_view = nullptr;
    test::ScriptRecorder m_scripts;
    // The task of the first test, which the later ones come back to.
    QString m_firstTask;

    DaemonChatViewModel &model() { return *app::TaskSurfaceStore::shared().daemonViewModel(); }
    MessageWebViewModel *page() { return m_view ? m_view->activeWebViewModel() : nullptr; }

    void waitForPage()
    {
        QTRY_VERIFY_WITH_TIMEOUT(page() && page()->coordinator, kPageTimeoutMs);
        m_scripts.watch(page(), this);
        QTRY_VERIFY_WITH_TIMEOUT(page()->isReady(), kPageTimeoutMs);
    }
    // Runs `script` on the page until the engine has received a request to
    // `path` (a click the page was not ready for yet is simply repeated).
    bool clickUntilRequested(const QString &script, const QString &path, qsizetype before)
    {
        QDeadlineTimer deadline(kPageTimeoutMs);
        while (!deadline.hasExpired()) {
            if (page() && page()->coordinator)
                page()->coordinator->evaluateJavaScript(script);
            QTest::qWait(200);
            if (m_engine.requests(path).size() > before)
                return true;
        }
        return false;
    }
    QList<QJsonObject> bodies(const QString &path) { return test::requestBodies(m_engine, path); }
    // The card of this kind on screen, and its request id.
    const Message *card(AgentAction::ActionType type)
    {
        for (const Message &message : model().messages()) {
            if (message.agentAction && message.agentAction->type == type)
                return &message;
        }
        return nullptr;
    }
    QString requestOf(const Message *message)
    {
        if (!message || !message->agentAction)
            return {};
        if (message->agentAction->approval)
            return message->agentAction->approval->requestID;
        if (message->agentAction->question)
            return message->agentAction->question->requestID;
        return {};
    }
    bool showsText(const QString &text)
    {
        const QList<Message> messages = model().messages();
        return std::any_of(messages.cbegin(), messages.cend(),
                           [&](const Message &message) { return message.content.contains(text); });
    }
    bool hasToolStep(const QString &name)
    {
        for (const Message &message : model().messages()) {
            if (!message.toolBlock)
                continue;
            for (const ToolEntrySnapshot &tool : message.toolBlock->tools) {
                if (tool.name == name && tool.status == ToolRunStatus::completed)
                    return true;
            }
        }
        return false;
    }
    void type(const QString &text) { test::typeIntoComposer(m_window, text); }

private Q_SLOTS:
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        app::ComposerKeyMonitor::installForApplication();
        m_notificationServer = std::make_unique<test::MockService>(u"notification_daemon"_qs,
                                                                   test::kNotifications);
        QVERIFY(m_notificationServer->waitUntilReady());

        QVERIFY(m_main.launchOverStandIn(m_engine, this));
        m_window = m_main.window;

        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"navigationShell"_qs), 30000);
        test::MainWindowUnderTest::showTasks();
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"chatScreen"_qs), 30000);
        m_view =
                visibleItem(m_window, u"chatScreen"_qs)->property("view").value<DaemonChatView *>();
        QVERIFY(m_view);
        // The store is bound to the supervisor's event stream.
        QTRY_VERIFY_WITH_TIMEOUT(app::TaskSurfaceStore::shared().boundEventStream()
                                         == &m_main.supervisor->eventStream(),
                                 15000);
        // The agent "main" of the engine, as the person picks it.
        QTRY_VERIFY_WITH_TIMEOUT(model().selectedAgent().has_value(), 15000);
        const auto listsMain = [this] {
            const auto &agents = model().agents();
            return std::any_of(agents.cbegin(), agents.cend(),
                               [](const auto &agent) { return agent.name == u"main"; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(listsMain(), 15000);
        for (const DaemonChatViewModel::AgentItem &agent : model().agents()) {
            if (agent.name == u"main")
                test::wait(model().selectAgent(agent));
        }
        QVERIFY(model().selectedAgent() && model().selectedAgent()->name == u"main");
    }

    void cleanupTestCase()
    {
        // Quitting: the termination sequence stops the engine.
        m_main.delegate->applicationWillTerminate();
        QCOMPARE(m_main.delegate->steps().last(), u"shutdownRequest"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!test::answers(m_main.port), 10000);
        m_view = nullptr;
        m_window = nullptr;
        m_main.close();
        m_main.delegate.reset();
    }

    void taskStreamsToolsAnApprovalAndAQuestionAnsweredOnThePage()
    {
        type(u"Tidy the notes [approval] [question]"_qs);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(model().isSending(), 10000);
        waitForPage();

        // The tool rows: the stand-in's step, on the page.
        QTRY_VERIFY_WITH_TIMEOUT(hasToolStep(u"file_read"_qs), kTurnTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(u"Reading file"_qs), kPageTimeoutMs);

        // The approval card: its "Allow" button.
        QTRY_VERIFY_WITH_TIMEOUT(card(AgentAction::ActionType::approval), kTurnTimeoutMs);
        const QString approvalRow = card(AgentAction::ActionType::approval)->id;
        const QString approval = requestOf(card(AgentAction::ActionType::approval));
        QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(approval), kPageTimeoutMs);
        QVERIFY(clickUntilRequested(
                clickScript(inMessage(approvalRow, u".card.approval .btn.allow"_qs)),
                u"/approval"_qs, 0));
        QCOMPARE(bodies(u"/approval"_qs).size(), 1);
        QCOMPARE(bodies(u"/approval"_qs).first().value(u"request_id"_qs).toString(), approval);
        QCOMPARE(bodies(u"/approval"_qs).first().value(u"decision"_qs).toString(), u"allow"_qs);

        // The question card: an option, then its answer button.
        QTRY_VERIFY_WITH_TIMEOUT(card(AgentAction::ActionType::question), kTurnTimeoutMs);
        const QString questionRow = card(AgentAction::ActionType::question)->id;
        const QString question = requestOf(card(AgentAction::ActionType::question));
        QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(question), kPageTimeoutMs);
        const QString answer =
                clickScript(inMessage(questionRow, u".card.question-card .option"_qs)) + u';'
                + clickScript(inMessage(questionRow, u".card.question-card .btn.primary"_qs));
        QVERIFY(clickUntilRequested(answer, u"/question"_qs, 0));
        QCOMPARE(bodies(u"/question"_qs).last().value(u"request_id"_qs).toString(), question);

        // The reply streams to its end, after the bash step the approval let run.
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), kTurnTimeoutMs);
        QVERIFY(hasToolStep(u"bash"_qs));
        QVERIFY(showsText(u"Hello, world"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(u"Hello, world"_qs), kPageTimeoutMs);
        QVERIFY(model().currentSessionID().has_value());
        m_firstTask = *model().currentSessionID();
        // The conversation was on screen in the active window: its reply is
        // not notified.
        QTest::qWait(300);
        for (const QVariantList &call : test::notifyCalls())
            QVERIFY(call.at(3).toString() != u"Reply ready");
    }

    void engineEventReachesTheOpenConversation()
    {
        QVERIFY(!m_firstTask.isEmpty());
        QCOMPARE(model().currentSessionID(), std::optional(m_firstTask));
        waitForPage();
        const qsizetype approvals = m_engine.requests(u"/approval"_qs).size();
        // An approval the engine asks for on its own, through the global stream.
        const QJsonObject event {{u"event"_qs, u"approval_request"_qs},
                                 {u"data"_qs,
                                  QJsonObject {{u"request_id"_qs, u"engine-ap-1"_qs},
                                               {u"session_id"_qs, m_firstTask},
                                               {u"agent"_qs, u"main"_qs},
                                               {u"tool"_qs, u"write_file"_qs},
                                               {u"args"_qs, u"{}"_qs}}}};
        m_engine.controlCall("POST", u"/control/events/emit"_qs,
                             QJsonDocument(event).toJson(QJsonDocument::Compact));
        QTRY_VERIFY_WITH_TIMEOUT(model().containsMessage(u"approval-engine-ap-1"_qs), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(u"engine-ap-1"_qs), kPageTimeoutMs);
        QVERIFY(clickUntilRequested(
                clickScript(inMessage(u"approval-engine-ap-1"_qs, u".card.approval .btn.allow"_qs)),
                u"/approval"_qs, approvals));
        const QJsonObject sent = bodies(u"/approval"_qs).last();
        QCOMPARE(sent.value(u"request_id"_qs).toString(), u"engine-ap-1"_qs);
        QCOMPARE(sent.value(u"decision"_qs).toString(), u"allow"_qs);
    }

    void notificationClickReopensAFinishedTask()
    {
        QVERIFY(!m_firstTask.isEmpty());
        // A new task from the menu; its turn waits before its reply until
        // another task is on screen (a wait of its own would end before
        // that on a slow machine, with the reply shown and not notified).
        app::ShellCommands::shared().newTask();
        QTRY_VERIFY_WITH_TIMEOUT(m_view->showsNewSessionPane(), 10000);
        const QString prompt = u"Write the summary [held]"_qs;
        type(prompt);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(model().currentSessionID().has_value()
                                         && model().currentSessionID() != m_firstTask,
                                 10000);
        const QString finishing = *model().currentSessionID();
        QVERIFY(model().isSending());
        // The conversation's own page (the new-task pane had none).
        waitForPage();

        // Another task on screen while it finishes: its reply is notified.
        QSignalSpy posted(&platform::DesktopNotifications::shared(),
                          &platform::DesktopNotifications::posted);
        const qsizetype notifiesBefore = test::notifyCalls().size();
        app::TaskWindowCoordinator::shared().open(app::TaskWindowRequest::resumeSession(
                m_firstTask, SessionScope::named(u"main"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(model().currentSessionID(), std::optional(m_firstTask), 10000);
        QVERIFY(posted.isEmpty());
        m_engine.releaseTurn(u"held"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(posted.count(), 1, kTurnTimeoutMs);
        const QList<QVariantList> notifies = test::notifyCalls();
        QCOMPARE(notifies.size(), notifiesBefore + 1);
        QCOMPARE(notifies.last().at(3).toString(), u"Reply ready"_qs);
        QCOMPARE(notifies.last().at(4).toString(), u"Hello, world"_qs);
        QVERIFY(!showsText(prompt));

        // The click, as the notification server reports it.
        const qsizetype scriptsBefore = m_scripts.size();
        const uint id = posted.first().first().toUInt();
        QVERIFY(test::emitNotificationSignal(u"ActionInvoked"_qs, u"us"_qs, {id, u"default"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(model().currentSessionID(), std::optional(finishing), 10000);
        QVERIFY(m_window->isVisible());
        QVERIFY(visibleItem(m_window, u"chatScreen"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(showsText(prompt) && showsText(u"Hello, world"_qs), 10000);
        // The page shows that task's transcript.
        waitForPage();

        QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(u"Write the summary"_qs, {}, scriptsBefore),
                                 kPageTimeoutMs);
    }

    // What a later start of the application hands over reaches this window:
    // its link opens the section it names, its question the quick panel,
    // and a message that is not ours changes nothing.
    void aLaterStartsHandOverReachesTheWindow()
    {
        app::NavigationShell *shell = m_main.host->shell();
        QVERIFY(shell);
        app::ShellCommands &commands = app::ShellCommands::shared();
        commands.handleInstanceMessage(
                app::ShellCommands::instanceMessage({u"quillmar://settings/permissions"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(shell->selectedSection(), app::ShellSection::settingsPermissions,
                                  10000);
        QCOMPARE(shell->sidebarMode(), app::ShellSidebarMode::settings);

        commands.handleInstanceMessage("{\"urls\": [\"https://example.com/settings\"]}");
        commands.handleInstanceMessage("not json");
        test::runQueuedWork();
        QCOMPARE(shell->selectedSection(), app::ShellSection::settingsPermissions);

        commands.handleInstanceMessage(app::ShellCommands::instanceMessage(
                {u"--ask-vantor"_qs, u"What is on my calendar?"_qs}));
        QCOMPARE(app::QuickPanelController::shared().viewModel().text(),
                 u"What is on my calendar?"_qs);
        QVERIFY(app::QuickPanelController::shared().viewModel().barVisible());
        app::QuickPanelController::shared().hide();

        commands.handleInstanceMessage(
                app::ShellCommands::instanceMessage({u"quillmar://dashboard"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(shell->selectedSection(), app::ShellSection::dashboard, 10000);
        QCOMPARE(shell->sidebarMode(), app::ShellSidebarMode::chat);
    }

    // A request sent from the quick bar opens a new task in this window,
    // which sends it, with the application it was about, and streams the
    // reply.
    void quickBarRequestBecomesATask()
    {
        app::QuickPanelViewModel &bar = app::QuickPanelController::shared().viewModel();
        bar.prepare(u"Sent from the quick bar"_qs);
        bar.setForeground(ForegroundHint {4242, u"gedit"_qs, u"org.gnome.gedit"_qs});
        const std::optional<QString> before = model().currentSessionID();
        const qsizetype sent = m_engine.requests(u"/message"_qs).size();
        bar.submit();
        QTRY_VERIFY_WITH_TIMEOUT(model().currentSessionID() && model().currentSessionID() != before,
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_engine.requests(u"/message"_qs).size() > sent, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(showsText(u"Sent from the quick bar"_qs)
                                         && showsText(u"Hello, world"_qs),
                                 kTurnTimeoutMs);
    }
};

VANTOR_WEB_VIEW_TEST_MAIN(TestMainWindowTasks)
#include "tst_main_window_tasks.moc"

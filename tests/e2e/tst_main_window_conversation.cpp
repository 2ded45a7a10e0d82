// One whole first conversation in the application's own main window, driven
// as a person drives it: the launch sequence, the application's supervisor
// starting the stand-in engine, the real root QML over the shared task
// surface, under a private X server. Pick an agent in the composer's picker,
// send a message, see the tool row and the reply on the transcript page,
// allow an approval, answer a question, stop a running turn, start a new
// task, and switch its agent with a draft and a file pending. Every step also fails on what a
// person would not see but the log shows: a QML warning (a missing module, a binding loop, a script
// error in a view), an error in the transcript page, or its content process ending. One window for
// the whole run (one web view per process).
#include "ChatScreenWindow.h"
#include "FakePortal.h"
#include "MainWindowUnderTest.h"
#include "TranscriptPage.h"
#include "WebViewTestMain.h"
#include "app/launch/ComposerKeyMonitor.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/AppSetup.h"
#include "app/tasks/TaskSurfaceStore.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/screen/DaemonChatView.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "design/theme/DesignTokens.h"
#include "platform/Paths.h"
#include "support/Placement.h"
#include "support/RequestBodies.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"
#include "support/WarningCollector.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor;
using vantor::test::itemsNamed;
using vantor::test::visibleItem;
using vantor::test::WarningCollector;

namespace {

// Generous: the machine may be busy with other builds and tests.
constexpr int kPageTimeoutMs = 90000;
constexpr int kTurnTimeoutMs = 30000;
constexpr int kUiTimeoutMs = 15000;

// What the log must not say in a sound run: every warning of Qt and of QML
// (a missing module, a binding loop, an unknown property, a script error in
// a binding or handler, console output of the views, a broken connection, a
// timer or object used from the wrong thread), the transcript page's
// warnings (a script error on the page, a failed load, a missing script) and
// its content process ending (a crash). The application's other log lines
// report conditions it handles (the test checks what they lead to); the
// windowing and graphics layers' warnings depend on the X server the test
// runs on; and the web engine notes its value types once, as its QML module
// is first imported.
bool isFault(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(u"web content process ended"))
        return true;
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    const QLatin1StringView category(context.category ? context.category : "");
    if (category.startsWith(QLatin1StringView("run.morvane.quillmar.")))
        return message.contains(u"[MessageWebView]");
    if (category.startsWith(QLatin1StringView("qt.qpa"))
        || category.startsWith(QLatin1StringView("qt.webengine")))
        return type != QtWarningMsg;
    return !message.contains(u"is neither a QObject, nor default- and copy-constructible");
}

} // namespace

class TestMainWindowConversation : public QObject
{
    Q_OBJECT

    test::MainWindowUnderTest m_main;
    // The supervisor's stand-in, reached through its ports.
    test::StubEngineProcess m_engine;
    QQuickWindow *m_window = nullptr;
    DaemonChatView *m_view = nullptr;
    // The conversation of the first message, which the later turns go on.
    QString m_session;

    DaemonChatViewModel &model() { return *app::TaskSurfaceStore::shared().daemonViewModel(); }
    MessageWebViewModel *page() { return m_view ? m_view->activeWebViewModel() : nullptr; }

    QStringList m_pageEvents;
    QElapsedTimer m_pageClock;
    QPointer<MessageWebViewCoordinator> m_watchedCoordinator;

    void waitForPage()
    {
        QTRY_VERIFY_WITH_TIMEOUT(page() && page()->coordinator && page()->webView, kPageTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(page()->isReady(), kPageTimeoutMs);
    }
    // The page shows an element matching `selector` (with `text` in it).
    bool pageShows(const QString &selector, const QString &text = {})
    {
        watchPage();
        const QString shown = test::pageText(page(), selector);
        return !shown.isEmpty() && shown.contains(text);
    }
    // The same, waited for; a page that never shows it logs what went between
    // the window and the page, for a run that fails on it.
    bool waitForPageText(const QString &selector, const QString &text = {})
    {
        if (QTest::qWaitFor([&] { return pageShows(selector, text); }, kPageTimeoutMs))
            return true;
        QStringList contents;
        for (const Message &message : model().messages())
            contents.append(message.content.left(30));
        qInfo("the page did not show %s %s; the model's messages: %s; the page: %s, ready %d, "
              "its text: %s; the page's events (ms since its first):\n%s",
              qPrintable(selector), qPrintable(text), qPrintable(contents.join(u" | ")),
              page() ? "present" : "none", page() && page()->isReady(),
              qPrintable(test::pageText(page(), u"body"_qs).simplified().left(300)),
              qPrintable(m_pageEvents.mid(std::max<qsizetype>(0, m_pageEvents.size() - 80))
                                 .join(u'\n')));
        return false;
    }
    // Every script the window sends the page, every post from it and every
    // load, from the first look at the page on.
    void watchPage()
    {
        if (!page() || !page()->coordinator || page()->coordinator == m_watchedCoordinator)
            return;
        m_watchedCoordinator = page()->coordinator;
        if (!m_pageClock.isValid())
            m_pageClock.start();
        const auto note = [this](const QString &event) {
            m_pageEvents.append(u"%1 %2"_qs.arg(m_pageClock.elapsed()).arg(event));
        };
        note(u"coordinator"_qs);
        connect(m_watchedCoordinator, &MessageWebViewCoordinator::scriptSent, this,
                [note](const QString &script) {
                    note(u"call "_qs + script.left(script.indexOf(u'(')).left(40));
                });
        connect(m_watchedCoordinator, &MessageWebViewCoordinator::pagePosted, this,
                [note](const QJsonValue &body) {
                    note(u"post "_qs + body.toObject().value(u"action"_qs).toString());
                });
        if (page()->webView)
            connect(page()->webView, &TranscriptWebView::loadingChanged, this,
                    [note](const QUrl &, int status) { note(u"load %1"_qs.arg(status)); });
    }

    // A mouse click in the middle of `item`, once its layouts placed it.
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY(test::waitForPlacement(item));
        const QPoint centre = test::centreOf(item);
        QVERIFY2(m_window->contentItem()->contains(centre), "the item is outside the window");
        QTest::mouseMove(m_window, centre);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre);
    }
    // Clicks `selector` on the page until the engine has received one more
    // request to `path` than `before` (a click the page was not ready for is
    // simply repeated; the page's buttons disable themselves once clicked).
    // The page's own click: synthesized mouse events reach a busy web view's
    // content late or not at all.
    bool clickUntilRequested(const QString &selector, const QString &path, qsizetype before)
    {
        QDeadlineTimer deadline(kPageTimeoutMs);
        while (!deadline.hasExpired()) {
            if (page() && page()->coordinator)
                page()->coordinator->evaluateJavaScript(test::clickScript(selector));
            if (QTest::qWaitFor([&] { return m_engine.requests(path).size() > before; }, 1000))
                return true;
        }
        return false;
    }
    QList<QJsonObject> bodies(const QString &path) { return test::requestBodies(m_engine, path); }
    // The row of the card of this kind, or "".
    QString cardRow(AgentAction::ActionType type)
    {
        for (const Message &message : model().messages()) {
            if (message.agentAction && message.agentAction->type == type)
                return message.id;
        }
        return {};
    }
    bool showsText(const QString &text)
    {
        const QList<Message> messages = model().messages();
        return std::any_of(messages.cbegin(), messages.cend(),
                           [&](const Message &message) { return message.content.contains(text); });
    }
    void type(const QString &text) { test::typeIntoComposer(m_window, text); }
    void send(const QString &text)
    {
        type(text);
        QTest::keyClick(m_window, Qt::Key_Return);
    }

    // Opens the composer's agent picker and clicks the row of the agent
    // named `name` (the default row for ""), as a person does; the picker
    // closes and its trigger names the agent.
    void pickAgent(const QString &name)
    {
        QQuickItem *picker = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((picker = visibleItem(m_window, u"ComposerAgentPickerControl"_qs)),
                                 kUiTimeoutMs);
        // On a loaded machine the screen's layout may still move under a
        // click: a click that missed is made again where the picker is now,
        // as a person would.
        QElapsedTimer sinceClick;
        click(picker);
        sinceClick.start();
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     if (visibleItem(m_window, u"agentPickerList"_qs))
                                         return true;
                                     if (sinceClick.elapsed() > 1500) {
                                         click(picker);
                                         sinceClick.restart();
                                     }
                                     return false;
                                 }()),
                                 kUiTimeoutMs);

        // The default row first, then the engine's agents.
        QQuickItem *row = nullptr;
        QString label;
        for (int i = 0; !row; ++i) {
            QQuickItem *candidate = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT(
                    (candidate = visibleItem(m_window, QStringLiteral("agentRow%1").arg(i))),
                    kUiTimeoutMs);
            // The row's delegate holds the agent it stands for.
            QVariant agent;
            for (QQuickItem *at = candidate; at && !agent.isValid(); at = at->parentItem())
                agent = at->property("agent");
            const QVariantMap fields = agent.toMap();
            if (fields.value(u"name"_qs).toString() == name) {
                row = candidate;
                label = i == 0 ? qtTrId("Dashboard.AgentPicker.DefaultLabel")
                               : fields.value(u"displayName"_qs).toString();
            }
        }
        click(row);
        const auto selected = [&] {
            const std::optional<DaemonChatViewModel::AgentItem> &agent = model().selectedAgent();
            return agent && (name.isEmpty() ? agent->id.isEmpty() : agent->name == name);
        };
        QTRY_VERIFY_WITH_TIMEOUT(selected(), kUiTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!visibleItem(m_window, u"agentPickerList"_qs), kUiTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT((picker = visibleItem(m_window, u"ComposerAgentPickerControl"_qs))
                                         && picker->property("triggerLabel").toString() == label,
                                 kUiTimeoutMs);
    }
    // The names on the composer's attachment chips.
    QStringList pendingNames()
    {
        QStringList names;
        for (QQuickItem *chip : itemsNamed(m_window->contentItem(), u"chipName"_qs)) {
            if (chip->isVisible())
                names << chip->property("text").toString();
        }
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        WarningCollector::install(&isFault);
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        design::PoppinsFont::registerIfNeeded();
        app::ComposerKeyMonitor::installForApplication();

        QVERIFY(m_main.launchOverStandIn(m_engine, this));
        m_window = m_main.window;

        // "Starting engine…", then Home; Tasks shows the chat screen of a
        // new task.
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"navigationShell"_qs), kPageTimeoutMs);
        test::MainWindowUnderTest::showTasks();
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"chatScreen"_qs), kPageTimeoutMs);
        m_view =
                visibleItem(m_window, u"chatScreen"_qs)->property("view").value<DaemonChatView *>();
        QVERIFY(m_view);
        QTRY_VERIFY_WITH_TIMEOUT(m_view->showsNewSessionPane(), kUiTimeoutMs);
        // The voice helper (the stand-in again) answers some time after the
        // engine: its pill then shows under the welcome line and moves the
        // composer down. The steps start once it has, and once a frame has
        // drawn the screen as it then is.
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"dashboardVoiceCallPill"_qs),
                                 kPageTimeoutMs);
        QVERIFY(test::MainWindowUnderTest::drawNextFrame(m_window, kUiTimeoutMs));
    }

    // Each step fails on the faults the log showed while it ran.
    void cleanup()
    {
        const QString faults = WarningCollector::text();
        WarningCollector::clear();
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }

    void cleanupTestCase()
    {
        m_main.delegate->applicationWillTerminate();
        QTRY_VERIFY_WITH_TIMEOUT(!test::answers(m_main.port), 10000);
        m_view = nullptr;
        m_window = nullptr;
        m_main.close();
        m_main.delegate.reset();
        const QString faults = WarningCollector::text();
        WarningCollector::uninstall();
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }

    // The composer's agent picker lists the engine's agents; a click on one
    // makes it the new task's agent.
    void picksAnAgent()
    {
        const auto listsMain = [this] {
            const auto &agents = model().agents();
            return std::any_of(agents.cbegin(), agents.cend(),
                               [](const auto &agent) { return agent.name == u"main"; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(listsMain(), kUiTimeoutMs);
        pickAgent(u"main"_qs);
    }

    // The message goes to the picked agent; its tool row and its reply show
    // on the transcript page.
    void sendsAMessageAndSeesToolRowAndReply()
    {
        send(u"Plan the week"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(model().currentSessionID().has_value(), kTurnTimeoutMs);
        m_session = *model().currentSessionID();
        QCOMPARE(bodies(u"/message"_qs).last().value(u"agent"_qs).toString(), u"main"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->showsNewSessionPane(), kUiTimeoutMs);
        waitForPage();
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), kTurnTimeoutMs);
        QVERIFY(showsText(u"Hello, world"_qs));

        // On the page: the message sent, the step the agent took, the reply.
        QVERIFY(waitForPageText(u"body"_qs, u"Plan the week"_qs));
        QVERIFY(waitForPageText(u"details.tools li"_qs));
        QVERIFY(waitForPageText(u"body"_qs, u"Hello, world"_qs));
        // The composer is ready for the next message.
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"composerSendButton"_qs), kUiTimeoutMs);
    }

    // A turn that asks first: the approval card's "Allow", then the question
    // card's option and answer, each clicked on the page.
    void approvesAndAnswersOnThePage()
    {
        QVERIFY(!m_session.isEmpty());
        send(u"Tidy the notes [approval] [question]"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(model().isSending(), kUiTimeoutMs);
        QCOMPARE(model().currentSessionID(), std::optional(m_session));

        QString approvalRow;
        QTRY_VERIFY_WITH_TIMEOUT(
                !(approvalRow = cardRow(AgentAction::ActionType::approval)).isEmpty(),
                kTurnTimeoutMs);
        const QString allow = test::inMessage(approvalRow, u".card.approval .btn.allow"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(pageShows(allow), kPageTimeoutMs);
        QVERIFY(clickUntilRequested(allow, u"/approval"_qs, 0));
        QCOMPARE(bodies(u"/approval"_qs).size(), 1);
        QCOMPARE(bodies(u"/approval"_qs).first().value(u"decision"_qs).toString(), u"allow"_qs);

        QString questionRow;
        QTRY_VERIFY_WITH_TIMEOUT(
                !(questionRow = cardRow(AgentAction::ActionType::question)).isEmpty(),
                kTurnTimeoutMs);
        const QString option = test::inMessage(questionRow, u".card.question-card .option"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(pageShows(option, u"Blue"_qs) || pageShows(option, u"Red"_qs),
                                 kPageTimeoutMs);
        // The first option, clicked while it is not chosen: a second click
        // would take it back.
        const QString chooseOnce = u"(function(){var e=document.querySelector("_qs
                + MessageWebViewCoordinator::jsStringLiteral(option)
                + u");if(!e)return false;if(e.getAttribute('aria-checked')!=='true')e.click();"
                  "return e.getAttribute('aria-checked')==='true';})()"_qs;
        QTRY_VERIFY_WITH_TIMEOUT(test::pageValue(page(), chooseOnce).toBool(), kPageTimeoutMs);
        QVERIFY(clickUntilRequested(
                test::inMessage(questionRow, u".card.question-card .btn.primary"_qs),
                u"/question"_qs, 0));
        const QJsonObject answer = bodies(u"/question"_qs).last();
        QVERIFY2(QJsonDocument(answer).toJson().contains("Red"),
                 QJsonDocument(answer).toJson().constData());

        // The turn goes on to its end after the step the approval let run.
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), kTurnTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"composerSendButton"_qs), kUiTimeoutMs);
    }

    // While a turn runs the composer's send button is a stop button; its
    // click cancels the turn at the engine and the composer is ready again.
    void stopsARunningTurn()
    {
        QVERIFY(!m_session.isEmpty());
        const qsizetype cancels = m_engine.requests(u"/cancel"_qs).size();
        // The turn waits two minutes after its tool step, or until it is
        // cancelled: on a loaded machine the page alone can take half a minute.
        send(u"Compare the pricing pages [long]"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(model().isSending(), kUiTimeoutMs);
        QQuickItem *stop = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((stop = visibleItem(m_window, u"composerStopButton"_qs))
                                         && stop->isEnabled(),
                                 kUiTimeoutMs);
        // The turn is under way on the page before it is stopped.
        QElapsedTimer pageWait;
        pageWait.start();
        QVERIFY(waitForPageText(u"body"_qs, u"Compare the pricing pages"_qs));
        const qint64 pageMs = pageWait.elapsed();
        // A click the busy window did not take is repeated while the button
        // still stops; a stop already under way ignores another.
        QDeadlineTimer deadline(kUiTimeoutMs);
        int clicks = 0;
        while (m_engine.requests(u"/cancel"_qs).size() <= cancels && !deadline.hasExpired()) {
            if (QQuickItem *still = visibleItem(m_window, u"composerStopButton"_qs)) {
                click(still);
                ++clicks;
            }
            // The loop's own condition tells whether the wait ended with a cancel.
            (void)QTest::qWaitFor([&] { return m_engine.requests(u"/cancel"_qs).size() > cancels; },
                                  2000);
        }
        // What the window and the engine were doing, for a run that fails here.
        const QQuickItem *stopNow = visibleItem(m_window, u"composerStopButton"_qs);
        const QString stopState = !stopNow ? u"gone"_qs
                : stopNow->isEnabled()     ? u"enabled"_qs
                                           : u"disabled"_qs;
        const auto yesNo = [](bool value) { return value ? u"yes"_qs : u"no"_qs; };
        QVERIFY2(m_engine.requests(u"/cancel"_qs).size() > cancels,
                 qPrintable(u"no cancel after %1 clicks on the stop button (the page showed the "
                            u"turn after %2 ms); sending %3, cancelling %4, stop button %5, "
                            u"turns open at the engine %6"_qs.arg(clicks)
                                    .arg(pageMs)
                                    .arg(yesNo(model().isSending()), yesNo(model().isCancelling()),
                                         stopState)
                                    .arg(m_engine.turnState().value(u"open"_qs).toInt())));
        QCOMPARE(bodies(u"/cancel"_qs).last().value(u"session_id"_qs).toString(), m_session);
        // The engine's turn is over, long before its wait would have ended.
        QTRY_COMPARE_WITH_TIMEOUT(m_engine.turnState().value(u"open"_qs).toInt(), 0, kUiTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), kUiTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"composerSendButton"_qs), kUiTimeoutMs);
        QVERIFY(!visibleItem(m_window, u"composerStopButton"_qs));
    }

    // New Task (the File menu's shortcut): the new-session pane, with an
    // empty composer and its agent picker.
    void newTaskStartsAfresh()
    {
        QVERIFY(!m_session.isEmpty());
        QQuickItem *editor = visibleItem(m_window, u"composerEditor"_qs);
        QVERIFY(editor);
        editor->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(m_view->showsNewSessionPane(), kUiTimeoutMs);
        QVERIFY(!model().currentSessionID().has_value());
        QVERIFY(model().messages().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT((editor = visibleItem(m_window, u"composerEditor"_qs)),
                                 kUiTimeoutMs);
        QCOMPARE(editor->property("text").toString(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"ComposerAgentPickerControl"_qs),
                                 kUiTimeoutMs);
    }

    // Another agent picked for the new task keeps the new-session pane and
    // its composer as they are: the typed text, the file waiting to go with
    // it and the focus stay, and the screen shows no other pane meanwhile.
    // The draft belongs to the new task, whichever agent takes it.
    void agentSwitchKeepsTheNewTaskComposer()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_view->showsNewSessionPane(), kUiTimeoutMs);
        const QPointer<QQuickItem> pane = visibleItem(m_window, u"NewSessionComposePane"_qs);
        QVERIFY(pane);
        const QPointer<QQuickItem> composer = pane->property("composerItem").value<QQuickItem *>();
        QVERIFY(composer);
        const QString draft = u"Summarise the notes"_qs;
        type(draft);
        const QPointer<QQuickItem> editor = visibleItem(m_window, u"composerEditor"_qs);
        QVERIFY(editor);

        // A file through the paperclip and the desktop's chooser.
        QTemporaryDir files;
        QVERIFY(files.isValid());
        QFile notes(files.filePath(u"notes.md"_qs));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("# Notes\n");
        notes.close();
        test::FakePortalService portal;
        QVERIFY(portal.start());
        portal.portal->uris = {QUrl::fromLocalFile(notes.fileName()).toString()};
        click(visibleItem(m_window, u"composerAttachButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(pendingNames(), QStringList {u"notes.md"_qs}, kUiTimeoutMs);
        portal.stop();

        int paneChanges = 0;
        const QMetaObject::Connection counting =
                connect(m_view, &DaemonChatView::showsNewSessionPaneChanged, this,
                        [&paneChanges] { ++paneChanges; });
        // To the default agent (its pending conversation) and back to a
        // named one (a fresh new task of its own).
        for (const QString &agent : {QString(), u"main"_qs}) {
            pickAgent(agent);
            if (QTest::currentTestFailed())
                break;
            QTRY_VERIFY_WITH_TIMEOUT(!model().isLoading(), kUiTimeoutMs);
            QCOMPARE(paneChanges, 0);
            QVERIFY(pane);
            QVERIFY(composer);
            QCOMPARE(pane->property("composerItem").value<QQuickItem *>(), composer.data());
            QVERIFY(editor);
            QCOMPARE(editor->property("text").toString(), draft);
            QCOMPARE(pendingNames(), QStringList {u"notes.md"_qs});
            // Ready for the next key.
            QTRY_VERIFY_WITH_TIMEOUT(editor->hasActiveFocus(), kUiTimeoutMs);
        }
        disconnect(counting);
    }
};

VANTOR_WEB_VIEW_TEST_MAIN(TestMainWindowConversation)
#include "tst_main_window_conversation.moc"

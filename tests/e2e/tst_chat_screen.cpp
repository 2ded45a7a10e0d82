// The chat screen end to end: the sample window hosts the screen over a real
// chat session model, the stand-in engine and the web transcript, and the
// test drives it with keys as a person would.
#include "ChatScreenWindow.h"
#include "chat/composer/ComposerShortcuts.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/outline/OutlineTurnModel.h"
#include "chat/screen/DaemonChatView.h"
#include "chat/status/StreamingStatusRows.h"
#include "chat/transcript/MessageNavigation.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "chat/transcript/VantorImageSchemeHandler.h"
#include "support/Placement.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using vantor::test::visibleItem;

namespace {

constexpr int kPageTimeoutMs = 30000;

QJsonObject bodyOf(const QJsonValue &request)
{
    return QJsonDocument::fromJson(request.toObject().value(u"body").toString().toUtf8()).object();
}

} // namespace

class TestChatScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir m_engineHome;
    std::unique_ptr<test::StubEngineProcess> m_stub;
    test::ChatScreenWindow m_screen;
    QQuickWindow *m_window = nullptr;
    DaemonChatView *m_view = nullptr;
    QStringList m_scripts;

    DaemonChatViewModel &model() { return m_screen.model(); }
    // Items are children of the window's objects, not of its content item.
    QObject *root() { return m_window; }
    MessageWebViewModel *page() { return m_view->activeWebViewModel(); }

    QQuickItem *editor() { return m_screen.editor(); }
    QString composerText() { return m_screen.composerText(); }
    void type(const QString &text) { m_screen.type(text); }
    void press(Qt::Key key) { QTest::keyClick(m_window, key); }
    // Keys to the window, wherever its focus is.
    void keys(const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(m_window, *c);
    }
    void click(QQuickItem *item) { test::clickCentre(m_window, item); }

    // What the run-status line of the conversation on screen (or of a session
    // followed in the background) shows, in short:
    // the tools' states (R running, C completed, D denied), then the other
    // rows that are shown.
    QString statusLine(const QString &backgroundSession = {})
    {
        const auto status = backgroundSession.isEmpty()
                ? model().visibleStreamingStatus()
                : model().engineEvents()->backgroundStreamingStatuses().value(backgroundSession);
        if (!status)
            return {};
        QString tools;
        for (const auto &tool : status->toolStatuses) {
            using State = DaemonChatViewModel::ToolRunStatus;
            tools += tool.status == State::running    ? u'R'
                    : tool.status == State::completed ? u'C'
                                                      : u'D';
        }
        const StreamingStatusRows rows = StreamingStatusRows::of(*status);
        QStringList parts {tools};
        if (rows.cloudAgents)
            parts.append(u"agents"_qs);
        if (rows.taskProgress)
            parts.append(u"progress"_qs);
        if (rows.retryRow)
            parts.append(u"retry"_qs);
        else if (rows.activity)
            parts.append(u"activity"_qs);
        return parts.join(u' ');
    }
    int requestCount(const QString &path) { return int(m_stub->requests(path).size()); }

    bool scriptsContain(const QString &part, const QString &also = {}) const
    {
        for (const QString &script : m_scripts) {
            if (script.contains(part) && script.contains(also))
                return true;
        }
        return false;
    }
    QList<QJsonObject> messageBodies()
    {
        QList<QJsonObject> bodies;
        for (const QJsonValue &request : m_stub->requests(u"/message"_qs))
            bodies.append(bodyOf(request));
        return bodies;
    }

    // Stored conversations of the agent "main": `turns` exchanges each.
    void storeSession(const QString &id, int turns)
    {
        QJsonArray list;
        for (int i = 0; i < turns; ++i) {
            list.append(QJsonObject {{u"user"_qs, u"Question %1"_qs.arg(i)},
                                     {u"reply"_qs, u"Answer %1"_qs.arg(i)}});
        }
        m_stub->controlCall("POST", u"/control/sessions"_qs,
                            QJsonDocument(QJsonObject {{u"id"_qs, id},
                                                       {u"agent"_qs, u"main"_qs},
                                                       {u"title"_qs, QString(u"Stored "_qs + id)},
                                                       {u"turns"_qs, list}})
                                    .toJson(QJsonDocument::Compact));
    }
    void open(const QString &sessionID)
    {
        test::wait(model().sessionWindows()->resumeSessionForAgent(sessionID, u"main"_qs));
        QCOMPARE(model().currentSessionID(), std::optional(sessionID));
    }
    void waitForPage()
    {
        // The recorder joins as soon as the page has a coordinator, before
        // the page reports ready and is brought up to date.
        QTRY_VERIFY_WITH_TIMEOUT(page() && page()->coordinator, kPageTimeoutMs);
        if (!m_scriptsConnected) {
            connect(page()->coordinator, &MessageWebViewCoordinator::scriptSent, this,
                    [this](const QString &script) { m_scripts.append(script); });
            m_scriptsConnected = true;
        }
        QTRY_VERIFY_WITH_TIMEOUT(page()->isReady(), kPageTimeoutMs);
    }
    bool m_scriptsConnected = false;

private Q_SLOTS:
    void initTestCase()
    {
        m_stub = test::startChatScreenEngine(m_engineHome.path());
        QVERIFY(m_stub);
    }

    void init()
    {
        m_stub->reset();
        m_scripts.clear();
        m_scriptsConnected = false;
        QVERIFY(m_screen.open(m_engineHome.path()));
        m_window = m_screen.window;
        m_view = m_screen.view;
    }

    void cleanup()
    {
        m_view = nullptr;
        m_window = nullptr;
        m_screen.close();
    }

    void cleanupTestCase()
    {
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
        qunsetenv("ORLO_STUB_ENGINE_HOME");
    }

    void newTaskStreamsItsReply()
    {
        QVERIFY(m_view->showsNewSessionPane());
        QVERIFY(visibleItem(root(), u"NewSessionComposePane"_qs));
        // A turn that waits before its reply until the test has seen it run
        // on the page.
        type(u"Plan the week [held]"_qs);
        press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(model().isSending(), 20000);

        QTRY_VERIFY_WITH_TIMEOUT(!m_view->showsNewSessionPane(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(root(), u"MessagesPane"_qs), 20000);
        waitForPage();
        // Both indicators while the reply streams.
        QTRY_VERIFY_WITH_TIMEOUT(scriptsContain(u"setStreamingState(true)"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(scriptsContain(u"setProcessingIndicator(true"_qs), 20000);
        m_stub->releaseTurn(u"held"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(scriptsContain(u"Hello, world"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(scriptsContain(u"setStreamingState(false)"_qs), 20000);
        QVERIFY(model().currentSessionID().has_value());
        // The transcript takes the column's free height.
        QQuickItem *pane = visibleItem(root(), u"MessagesPane"_qs);
        QQuickItem *composer = visibleItem(root(), u"columnComposer"_qs);
        QVERIFY(pane && composer);
        QCOMPARE(pane->height() + composer->height(),
                 m_window->findChild<QQuickItem *>(u"chatScreen"_qs)->height());
        // The composer of the column took over, empty.
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(root(), u"columnComposer"_qs), 20000);
        QCOMPARE(composerText(), QString());
    }

    void messageWhileStreamingIsQueued()
    {
        // The turn runs on until the message typed meanwhile has reached it.
        type(u"Start [held]"_qs);
        press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(model().isSending(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(root(), u"columnComposer"_qs), 20000);
        type(u"Also check the invoices"_qs);
        press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    for (const QJsonObject &body : messageBodies()) {
                        if (body.value(u"inject_only").toBool()
                            && body.value(u"text").toString().contains(u"invoices"_qs))
                            return true;
                    }
                    return false;
                }(),
                10000);
        m_stub->releaseTurn(u"held"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), 15000);
    }

    void escapeStopsTheTurn()
    {
        type(u"Long job [held]"_qs);
        press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(model().isSending(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_view->composerStopButtonVisible(), 20000);
        QQuickItem *item = editor();
        QVERIFY(item);
        item->forceActiveFocus();
        press(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!m_stub->requests(u"/cancel"_qs).isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->composerStopButtonVisible(), 20000);
    }

    void draftStaysWithItsConversation()
    {
        storeSession(u"draft-a"_qs, 1);
        storeSession(u"draft-b"_qs, 1);
        open(u"draft-a"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(root(), u"columnComposer"_qs), 20000);
        type(u"half-written note"_qs);
        open(u"draft-b"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(composerText(), QString(), 20000);
        open(u"draft-a"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(composerText(), u"half-written note"_qs, 20000);
    }

    // The composer that takes over from a focused one (a new task from a
    // conversation; the conversation after its first message) has the
    // keyboard at once: what is typed next is not lost.
    void theComposerTakingOverHasTheKeyboard()
    {
        storeSession(u"focus-a"_qs, 1);
        open(u"focus-a"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(root(), u"columnComposer"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(editor() && editor()->hasActiveFocus(), 20000);

        m_view->startNewTask();
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(root(), u"NewSessionComposePane"_qs), 20000);
        keys("next");
        QCOMPARE(composerText(), u"next"_qs);

        press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(root(), u"columnComposer"_qs), 20000);
        // Keys here are delivered at once, not queued behind the window's
        // own posted work as the X server's are: wait for the hand-over
        // (the Ctrl+N journey types through the X server without waiting).
        QTRY_VERIFY_WITH_TIMEOUT(editor() && editor()->hasActiveFocus(), 20000);
        keys("more");
        QCOMPARE(composerText(), u"more"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), 15000);
    }

    void jumpLoadsEarlierHistoryThenScrolls()
    {
        storeSession(u"long"_qs, 250);
        open(u"long"_qs);
        waitForPage();
        // The page has shown the newest window.
        QTRY_VERIFY_WITH_TIMEOUT(!model().isAwaitingContentRender(), kPageTimeoutMs);
        const QString old = u"long-10"_qs;
        QVERIFY(!model().containsMessage(old));
        MessageNavigation::postScrollToMessage(old);
        QTRY_VERIFY_WITH_TIMEOUT(model().containsMessage(old), 15000);
        // The page scrolls there: with the earlier messages, or on its own.
        const QString target = MessageWebViewCoordinator::jsStringLiteral(old) + u')';
        QTRY_VERIFY_WITH_TIMEOUT(
                std::any_of(m_scripts.cbegin(), m_scripts.cend(),
                            [&](const QString &script) {
                                return (script.startsWith(u"prependMessages("_qs)
                                        || script.startsWith(u"scrollToMessage("_qs))
                                        && script.endsWith(target);
                            }),
                15000);
    }

    void outlineJumpsInTheTranscript()
    {
        storeSession(u"outline"_qs, 4);
        open(u"outline"_qs);
        waitForPage();
        QTRY_VERIFY_WITH_TIMEOUT(!model().isAwaitingContentRender(), kPageTimeoutMs);
        QQuickItem *outline = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((outline = visibleItem(root(), u"MessageOutlineView"_qs)), 20000);
        auto *turns = outline->property("model").value<QObject *>();
        QVERIFY(turns);
        QTRY_COMPARE_WITH_TIMEOUT(turns->property("turnCount").toInt(), 4, 20000);
        // The second turn's user message, as the stored history names it.
        const auto *rows =
                qobject_cast<OutlineTurnModel *>(turns->property("turns").value<QObject *>());
        QVERIFY(rows);
        QTRY_COMPARE_WITH_TIMEOUT(rows->rowCount(), 4, 20000);
        const QString id = rows->index(1).data(OutlineTurnModel::MessageIDRole).toString();
        QVERIFY(model().containsMessage(id));
        m_scripts.clear();
        QMetaObject::invokeMethod(turns, "jumpTo", Q_ARG(int, 1));
        const QString target =
                u"scrollToMessage("_qs + MessageWebViewCoordinator::jsStringLiteral(id) + u')';
        QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(target), 15000);
    }

    void runStatusLineAndQueuedDrafts()
    {
        storeSession(u"other"_qs, 1);
        storeSession(u"status"_qs, 1);
        open(u"other"_qs);
        waitForPage();
        // Every change of the session's line, as the events arrive: followed
        // in the background first, then on screen.
        QStringList seen;
        const auto note = [&](const QString &line) {
            if (!line.isEmpty() && (seen.isEmpty() || seen.constLast() != line))
                seen.append(line);
        };
        const QMetaObject::Connection inBackground = connect(
                model().engineEvents(), &ChatEngineEvents::backgroundStreamingStatusesChanged, this,
                [&] { note(statusLine(u"status"_qs)); });
        const QMetaObject::Connection onScreen =
                connect(&model(), &DaemonChatViewModel::streamingStatusChanged, this,
                        [&] { note(statusLine()); });
        m_stub->controlCall("POST", u"/control/runs/status"_qs,
                            QJsonDocument(QJsonObject {{u"session_id"_qs, u"status"_qs},
                                                       {u"agent"_qs, u"main"_qs},
                                                       {u"step_ms"_qs, 600},
                                                       {u"finish"_qs, false}})
                                    .toJson(QJsonDocument::Compact));
        // Its tools are in: the session is opened while the run goes on. The
        // line may have moved on by the time a slow machine looks again, so
        // the lines seen are asked, not the line of the moment.
        QTRY_VERIFY_WITH_TIMEOUT(seen.contains(u"RCD"_qs), 15000);
        open(u"status"_qs);
        QTRY_VERIFY2_WITH_TIMEOUT(statusLine().endsWith(u"retry"_qs),
                                  qPrintable(seen.join(u" | "_qs)), 15000);
        disconnect(inBackground);
        disconnect(onScreen);
        // One row after another, each with its own event.
        const QStringList expected {
                u"R"_qs,
                u"RR"_qs,
                u"RC"_qs,
                u"RCR"_qs,
                u"RCD"_qs,
                u"RCD progress activity"_qs,
                u"RCD agents progress"_qs,
                u"RCD agents progress retry"_qs,
        };
        qsizetype at = 0;
        for (const QString &line : std::as_const(seen)) {
            if (at < expected.size() && line == expected.at(at))
                ++at;
        }
        QVERIFY2(at == expected.size(), qPrintable(seen.join(u" | "_qs)));

        // The line on screen: the tools, the sub-agent, the progress and the
        // retry line, without the run-state subtitle.
        QQuickItem *line = visibleItem(root(), u"StreamingStatusView"_qs);
        QVERIFY(line);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(line, u"toolList"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(root(), u"cloudAgentRow"_qs), 20000);
        QVERIFY(visibleItem(line, u"taskProgress"_qs));
        QVERIFY(visibleItem(line, u"retryRow"_qs));
        QVERIFY(!visibleItem(root(), u"RunStateSubtitle"_qs));

        // A turn of the user's own; a message sent meanwhile waits in a
        // queued row.
        type(u"Compare the pricing pages [long]"_qs);
        press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(model().isSending(), 20000);
        type(u"Also check the invoices"_qs);
        press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(root(), u"QueuedDraftRow"_qs), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(composerText(), QString(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(ComposerKeyState::shared().canPopQueue(), 20000);

        // Up in the composer takes it back.
        const int retractsBefore = requestCount(u"/inject/retract"_qs);
        QVERIFY(editor() && editor()->hasActiveFocus());
        // The key monitor reads the application's focus object: the window
        // must be the active one.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QTRY_VERIFY_WITH_TIMEOUT(ComposerTextFocus::focusedTextItem(), 20000);
        press(Qt::Key_Up);
        QTRY_VERIFY_WITH_TIMEOUT(!visibleItem(root(), u"QueuedDraftRow"_qs), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(composerText(), u"Also check the invoices"_qs, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!ComposerKeyState::shared().canPopQueue(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(requestCount(u"/inject/retract"_qs) > retractsBefore, 20000);

        // Queued again, then removed with its button.
        press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(root(), u"QueuedDraftRow"_qs), 20000);
        const int retractsThen = requestCount(u"/inject/retract"_qs);
        click(visibleItem(root(), u"queuedDraftRemove"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!visibleItem(root(), u"QueuedDraftRow"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(requestCount(u"/inject/retract"_qs) > retractsThen, 20000);

        // A channel message for the session shows the external notice.
        QVERIFY(!visibleItem(root(), u"externalQueueNotice"_qs));
        m_stub->controlCall("POST", u"/control/channel/queue"_qs,
                            QJsonDocument(QJsonObject {{u"session_id"_qs, u"status"_qs},
                                                       {u"agent"_qs, u"main"_qs},
                                                       {u"source"_qs, u"slack"_qs},
                                                       {u"text"_qs, u"Ship it on Friday"_qs}})
                                    .toJson(QJsonDocument::Compact));
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(root(), u"externalQueueNotice"_qs), 10000);
        QVERIFY(visibleItem(root(), u"externalQueuedRow"_qs));
    }

    void unconfirmedRenderShowsFailureAndReloadRecovers()
    {
        storeSession(u"fails"_qs, 2);
        storeSession(u"first"_qs, 1);
        open(u"first"_qs);
        waitForPage();
        // The page renders but its report never reaches the model.
        const auto report = page()->onContentRendered;
        page()->onContentRendered = [](std::optional<qint64>) {};
        open(u"fails"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(model().didWebContentLoadFail(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(root(), u"MessagesPaneFailure"_qs), 20000);

        page()->onContentRendered = report;
        QQuickItem *reload = visibleItem(root(), u"MessagesPaneReloadButton"_qs);
        QVERIFY(reload);
        QMetaObject::invokeMethod(reload, "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(!model().didWebContentLoadFail(), kPageTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isAwaitingContentRender(), kPageTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!visibleItem(root(), u"MessagesPaneFailure"_qs), 20000);
        QCOMPARE(model().messages().size(), 4);
    }
};

VANTOR_WEB_VIEW_TEST_MAIN(TestChatScreen)
#include "tst_chat_screen.moc"

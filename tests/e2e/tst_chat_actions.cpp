// The chat screen's actions end to end: one window over a real chat session
// model, the stand-in engine and the web transcript, for the whole run (one
// web view per process). The page is driven through its own buttons and its
// bridge, the composer with keys and its drop path, as a person would.
#include "ChatScreenWindow.h"
#include "TranscriptPage.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/screen/DaemonChatView.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "chat/transcript/VantorImageSchemeHandler.h"
#include "design/feedback/ToastManager.h"
#include "engine/agents/AgentConfigCoordinator.h"
#include "engine/client/DaemonClient.h"
#include "support/RequestBodies.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// The QML modules are linked in as static plugins; naming each plugin class here keeps the linker
// from dropping it, and without it the window's QML could not find the module's types.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using vantor::test::clickScript;
using vantor::test::visibleItem;

namespace {

// Both are upper limits and not pauses: the QTRY macros go on as soon as their condition holds, so
// a generous value costs time only in a run that fails.
constexpr int kPageTimeoutMs = 30000;
constexpr int kTurnTimeoutMs = 20000;

// A message posted to the page's bridge, as the page posts its actions.
QString postScript(const QJsonObject &body)
{
    // JSON is also a valid script expression, so the object goes in without quotes around it, and
    // the JSON writer has already escaped any quotes within its texts. An action "branch" becomes
    // postMessage({"action":"branch"}).
    return u"window.webkit.messageHandlers.bridge.postMessage("_qs
            + QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)) + u')';
}

} // namespace

// Qt Test runs the slots in the order they are declared, and window, model and page live on from
// one to the next. That order matters: the reply test works in the session that the branch test
// leaves open.
class TestChatActions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_engineHome;
    // Parent of the work folders that tests choose or drop, kept apart from the engine's home and
    // removed with the test object.
    QTemporaryDir m_folders;
    // Declared before m_screen, so that even without cleanupTestCase the window is destroyed first
    // and its engine after it.
    std::unique_ptr<test::StubEngineProcess> m_stub;
    test::ChatScreenWindow m_screen;
    // Borrowed from m_screen, as is m_view; both dangle once the screen is closed, so
    // cleanupTestCase clears them first.
    QQuickWindow *m_window = nullptr;
    DaemonChatView *m_view = nullptr;
    // Grows over the whole run and is not emptied between tests. A check must therefore look for
    // an id of its own test, or start from a size noted beforehand.
    QStringList m_scripts;
    // waitForPage is called by several tests; a second connection would record each script twice.
    bool m_scriptsConnected = false;

    DaemonChatViewModel &model() { return m_screen.model(); }
    test::StubEngineProcess &stub() { return *m_stub; }
    QObject *root() { return m_window; }
    // Can be null before the chat column has its web view, so callers go through waitForPage
    // first.
    MessageWebViewModel *page() { return m_view->activeWebViewModel(); }

    QQuickItem *editor() { return m_screen.editor(); }
    QString composerText() { return m_screen.composerText(); }
    void type(const QString &text) { m_screen.type(text); }

    // Listens as soon as there is a coordinator and only then waits for the page to be ready, so
    // that scripts sent in between are recorded too.
    void waitForPage()
    {
        QTRY_VERIFY_WITH_TIMEOUT(page() && page()->coordinator, kPageTimeoutMs);
        if (!m_scriptsConnected) {
            connect(page()->coordinator, &MessageWebViewCoordinator::scriptSent, this,
                    [this](const QString &script) { m_scripts.append(script); });
            m_scriptsConnected = true;
        }
        QTRY_VERIFY_WITH_TIMEOUT(page()->isReady(), kPageTimeoutMs);
    }
    // Does not wait for the script or give its result; callers watch for its effect. It is a void
    // function because QVERIFY returns without a value, which the bool lambdas calling it could
    // not do.
    void runInPage(const QString &script)
    {
        QVERIFY(page() && page()->coordinator);
        page()->coordinator->evaluateJavaScript(script);
    }
    // Both texts must be in the same script, not spread over two; without `also`, the first text
    // alone decides.
    bool scriptsContain(const QString &part, const QString &also = {}) const
    {
        return std::any_of(m_scripts.cbegin(), m_scripts.cend(), [&](const QString &script) {
            return script.contains(part) && script.contains(also);
        });
    }
    QList<QJsonObject> bodies(const QString &path) { return test::requestBodies(stub(), path); }
    // The request id of the first card of this kind in the transcript.
    QString cardRequest(AgentAction::ActionType type)
    {
        // Goes through the transcript in order and gives an empty string while there is no such
        // card, which is what the tests poll on.
        for (const Message &message : model().messages()) {
            if (!message.agentAction || message.agentAction->type != type)
                continue;
            if (message.agentAction->approval)
                return message.agentAction->approval->requestID;
            if (message.agentAction->question)
                return message.agentAction->question->requestID;
        }
        return {};
    }
    // The page knows a card by its message's id, the engine by its request id; this leads from the
    // second to the first.
    QString questionMessageID(const QString &requestID)
    {
        for (const Message &message : model().messages()) {
            if (message.agentAction && message.agentAction->question
                && message.agentAction->question->requestID == requestID)
                return message.id;
        }
        return {};
    }
    // A new task of the agent "main" on screen.
    void newTask()
    {
        // The pane has a composer of its own. Waiting for it keeps the next typed text out of the
        // composer of the session being left.
        model().startNewSession();
        QTRY_VERIFY_WITH_TIMEOUT(m_view->showsNewSessionPane(), 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before the window, since it puts the engine's port into the environment for the
        // window's client.
        m_stub = test::startChatScreenEngine(m_engineHome.path());
        QVERIFY(m_stub);
        QVERIFY(m_screen.open(m_engineHome.path()));
        m_window = m_screen.window;
        m_view = m_screen.view;
        // The view must report to the host's own toast manager, because the branch test looks for
        // its notice there.
        QCOMPARE(m_view->toast(), &m_screen.host->toast());
        model().setSupportsConversationContextActions(true);
        model().setSupportsAgentDefaultCWD(true);
    }

    void init() { stub().reset(); }

    void cleanupTestCase()
    {
        // Pointers first, then the window, then the engine, so that no open window is left talking
        // to a stopped engine.
        m_view = nullptr;
        m_window = nullptr;
        m_screen.close();
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
        qunsetenv("ORLO_STUB_ENGINE_HOME");
    }

    // One turn brings both cards, so its end is awaited only after the second answer.
    void approvalThenQuestionAnsweredFromThePage()
    {
        type(u"Tidy the notes [approval] [question]"_qs);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(model().isSending(), 20000);
        waitForPage();

        // The approval card: its "Allow" button.
        QTRY_VERIFY_WITH_TIMEOUT(!cardRequest(AgentAction::ActionType::approval).isEmpty(),
                                 kTurnTimeoutMs);
        const QString approval = cardRequest(AgentAction::ActionType::approval);
        // The model has the card before the page does; the request id in a sent script shows that
        // it is on its way there.
        QTRY_VERIFY_WITH_TIMEOUT(scriptsContain(approval), kPageTimeoutMs);
        // Each pass clicks again, as the button may not be drawn yet; a click on a missing or
        // disabled button does nothing. The pause gives the request time to arrive.
        QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    runInPage(clickScript(u".card.approval .btn.allow"_qs));
                    QTest::qWait(200);
                    return !stub().requests(u"/approval"_qs).isEmpty();
                }(),
                kPageTimeoutMs);
        // Repeated clicks must still have sent just one decision.
        QCOMPARE(bodies(u"/approval"_qs).size(), 1);
        QCOMPARE(bodies(u"/approval"_qs).first().value(u"decision"_qs), QJsonValue(u"allow"_qs));

        // The question card; the engine refuses the first answer.
        QTRY_VERIFY_WITH_TIMEOUT(!cardRequest(AgentAction::ActionType::question).isEmpty(),
                                 kTurnTimeoutMs);
        const QString question = cardRequest(AgentAction::ActionType::question);
        const QString questionID = questionMessageID(question);
        QTRY_VERIFY_WITH_TIMEOUT(scriptsContain(question), kPageTimeoutMs);
        // Set up before the first click, or the answer would be accepted. The size noted next
        // separates the card's first drawing from its return.
        stub().failNext(u"POST"_qs, u"/question"_qs, 500, "{\"error\":\"busy\"}");
        const qsizetype before = m_scripts.size();
        // The option is chosen before the button is pressed, and both in one script, so that no
        // other script can run between them.
        const QString answer = clickScript(u".card.question-card .option"_qs) + u';'
                + clickScript(u".card.question-card .btn.primary"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    runInPage(answer);
                    QTest::qWait(200);
                    return !stub().requests(u"/question"_qs).isEmpty();
                }(),
                kPageTimeoutMs);
        // The card comes back: the message is sent to the page again.
        const QString update =
                u"updateMessage("_qs + MessageWebViewCoordinator::jsStringLiteral(questionID);
        // The start of the list is worked out anew on each pass, because recording a script can
        // move the list's storage.
        QTRY_VERIFY_WITH_TIMEOUT(
                std::any_of(m_scripts.cbegin() + before, m_scripts.cend(),
                            [&](const QString &script) { return script.startsWith(update); }),
                10000);
        // Answered again, from the redrawn card.
        QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    runInPage(answer);
                    QTest::qWait(300);
                    // The refused answer is recorded as well, so the second request is the first
                    // one after the card came back.
                    return stub().requests(u"/question"_qs).size() >= 2;
                }(),
                kPageTimeoutMs);
        const QJsonObject sent = bodies(u"/question"_qs).last();
        QCOMPARE(sent.value(u"request_id"_qs).toString(), question);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), kTurnTimeoutMs);
    }

    void branchOpensTheNewChat()
    {
        QJsonArray turns;
        // Gives "Question 0", "Answer 0", "Question 1", "Answer 1"; the last message, which the
        // test branches from, is a reply.
        for (int i = 0; i < 2; ++i)
            turns.append(QJsonObject {{u"user"_qs, u"Question %1"_qs.arg(i)},
                                      {u"reply"_qs, u"Answer %1"_qs.arg(i)}});
        // The session is made in the engine behind the model's back, so the model has to resume it
        // to get its messages.
        stub().controlCall("POST", u"/control/sessions"_qs,
                           QJsonDocument(QJsonObject {{u"id"_qs, u"trunk"_qs},
                                                      {u"agent"_qs, u"main"_qs},
                                                      {u"title"_qs, u"Trunk"_qs},
                                                      {u"turns"_qs, turns}})
                                   .toJson(QJsonDocument::Compact));
        test::wait(model().sessionWindows()->resumeSessionForAgent(u"trunk"_qs, u"main"_qs));
        QCOMPARE(model().currentSessionID(), std::optional(u"trunk"_qs));
        waitForPage();
        const QString answer = model().messages().last().id;
        // Model and page are asked separately: the page has its own provider for whether a message
        // can be branched.
        QVERIFY(model().branching()->canBranchConversation(answer));
        QVERIFY(page()->canBranchProvider(answer));

        runInPage(postScript({{u"action"_qs, u"branch"_qs}, {u"messageId"_qs, answer}}));
        QTRY_VERIFY_WITH_TIMEOUT(!stub().requests(u"/sessions/trunk/fork"_qs).isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(model().currentSessionID()
                                         && model().currentSessionID()->startsWith(u"trunk-fork-"),
                                 10000);
        // Any toast in the list may match, since others can be showing at the same time.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(m_screen.host->toast().items().cbegin(),
                                             m_screen.host->toast().items().cend(),
                                             [](const design::ToastItem &item) {
                                                 return item.message
                                                         == u"New chat created with context";
                                             }),
                                 20000);
    }

    void replyAndSendSendsTheRepliesBlock()
    {
        // Still in the branch opened above.
        QVERIFY(model().currentSessionID().has_value());
        waitForPage();
        type(u"Say more"_qs);
        // A copy, because sending adds messages to the model's list while the quoted one is still
        // needed.
        const Message quoted = model().messages().last();
        // The end offset is exclusive: "Answer" has six characters, so it runs from 0 to 6. With
        // sendNow set, the text already in the composer goes along without Return.
        runInPage(postScript({{u"action"_qs, u"replyAnchor"_qs},
                              {u"sendNow"_qs, true},
                              {u"anchorId"_qs, u"anchor-e2e"_qs},
                              {u"messageId"_qs, quoted.id},
                              {u"selectedText"_qs, u"Answer"_qs},
                              {u"startOffset"_qs, 0},
                              {u"endOffset"_qs, 6}}));
        QTRY_VERIFY_WITH_TIMEOUT(!stub().requests(u"/message"_qs).isEmpty(), 10000);
        const QString text = bodies(u"/message"_qs).first().value(u"text"_qs).toString();
        // Quotes and typed text travel as one message, the block in front and the person's words
        // at the end.
        QVERIFY2(text.startsWith(u"<vantor_replies>"_qs), qPrintable(text));
        QVERIFY(text.contains(u"<quote>Answer</quote>"_qs));
        QVERIFY(text.endsWith(u"Say more"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), kTurnTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(composerText(), QString(), 20000);
        // An anchor left over would be quoted again in the next message.
        QVERIFY(m_view->replyAnchors().isEmpty());
    }

    void setAsDefaultWritesTheAgentsFolder()
    {
        // The agent's stored configuration has more than a folder.
        UpdateAgentRequest seed;
        // The extra keys show that only the folder is replaced: cwd changes from /srv/old, while
        // effort stays "high" and tools stays an object.
        seed.config = JSONValue::parse(
                "{\"cwd\":\"/srv/old\",\"tools\":{\"deny\":[\"shell\"]},\"effort\":\"high\"}");
        test::wait(DaemonClient().updateAgent(u"main"_qs, seed));
        newTask();
        // Loaded after the seed is stored, so that the coordinator works from the seeded
        // configuration.
        test::wait(m_screen.host->agentConfigCoordinator().ensureLoaded(
                u"main"_qs, QDateTime::currentDateTimeUtc()));

        const QString folder = m_folders.filePath(u"reports"_qs);
        QVERIFY(QDir().mkpath(folder));
        // Starts as adHoc; the change of origin to agentDefault is the sign that the button's work
        // is done.
        model().setWorkFolderSelection({folder, DaemonChatViewModel::WorkFolderOrigin::adHoc});
        QQuickItem *button = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((button = visibleItem(root(), u"setAsDefaultButton"_qs)), 20000);
        QMetaObject::invokeMethod(button, "clicked");

        QTRY_VERIFY_WITH_TIMEOUT(model().workFolderSelection().origin
                                         == DaemonChatViewModel::WorkFolderOrigin::agentDefault,
                                 10000);
        // Read back from the engine with a client of its own, so the check does not rest on what
        // the model believes.
        const JSONValue stored = test::wait(DaemonClient().agentRawJSON(u"main"_qs));
        QCOMPARE(stored.value(u"cwd"_qs).toString(), folder);
        QCOMPARE(stored.value(u"effort"_qs).toString(), u"high"_qs);
        QVERIFY(stored.value(u"tools"_qs).isObject());
    }

    void droppedFolderGoesWithTheFirstMessage()
    {
        newTask();
        const QString folder = m_folders.filePath(u"dropped"_qs);
        QVERIFY(QDir().mkpath(folder));
        QQuickItem *composer = visibleItem(root(), u"composerView"_qs);
        QVERIFY(composer);
        QObject *composerModel = composer->property("model").value<QObject *>();
        QVERIFY(composerModel);
        // Enters where a drop hands over its addresses, without a drag event. The method is looked
        // up by name at run time, so the argument's type has to match its declaration.
        QMetaObject::invokeMethod(composerModel, "acceptDroppedFileURLs",
                                  Q_ARG(QList<QUrl>, {QUrl::fromLocalFile(folder)}));
        // The folder must have reached the model before Return, as the first message is what
        // carries it as cwd.
        QTRY_COMPARE_WITH_TIMEOUT(model().workFolderSelection().path, std::optional(folder), 20000);

        type(u"Start in there"_qs);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!stub().requests(u"/message"_qs).isEmpty(), 10000);
        QCOMPARE(bodies(u"/message"_qs).first().value(u"cwd"_qs).toString(), folder);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), kTurnTimeoutMs);
    }
};

// Used in place of QTEST_MAIN, which would make the application without preparing the web engine.
// If the engine cannot load, the process ends with 1 before any test runs.
VANTOR_WEB_VIEW_TEST_MAIN(TestChatActions)
#include "tst_chat_actions.moc"

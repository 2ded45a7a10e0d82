// The chat screen's actions over the chat session model and the stand-in
// engine: the handlers and providers it installs on its transcript pages
// (recorded by a page of our own), branching, replies sent at once, answers
// to approvals and questions, the folder chooser, and the composer's folder
// and project controls. Also: a screen rebuilt while its actions wait.
#include "chat/ChatModelFixture.h"
#include "chat/RecordingTranscriptPage.h"
#include "chat/screen/ComposerFolderRules.h"
#include "chat/screen/DaemonChatView.h"
#include "chat/screen/DaemonComposerPane.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "core/DraftStorage.h"
#include "design/feedback/ToastManager.h"
#include "engine/agents/AgentConfigCoordinator.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/ToastTexts.h"
#include "support/WaitTask.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vantor;
using vantor::test::toastTexts;
using Model = DaemonChatViewModel;
using Origin = Model::WorkFolderOrigin;
using OptionalString = std::optional<QString>;
using chattest::RecordingTranscriptPage;

namespace {

QJsonObject bodyOf(const QJsonValue &request)
{
    return QJsonDocument::fromJson(request.toObject().value(u"body"_qs).toString().toUtf8())
            .object();
}

// The anchors differ by id and, where a test asks for it, by text; the message is the same for
// them all. The end offset follows the text's length, so "a < b" ends at 5.
MessageTextAnchor anchor(const QString &id, const QString &text = u"the passage"_qs)
{
    MessageTextAnchor a;
    a.id = id;
    a.messageId = u"S-1"_qs;
    a.selectedText = text;
    a.endOffset = text.size();
    return a;
}

QString branchToast()
{
    // qtTrId() returns the id itself when no translation is loaded, so the comparison with the
    // shown toast works with or without a catalogue.
    return qtTrId("Conversation.Branch.Toast");
}

} // namespace

class TestChatScreenActions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_engineHome;
    std::unique_ptr<test::StubEngineProcess> m_stub;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Settings, clock and history are not released in cleanup(). The next init() replaces them, by
    // which time the model that was given pointers to them is gone.
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<platform::ManualClock> m_clock;
    std::unique_ptr<SessionHistory> m_history;
    std::unique_ptr<DraftStorage> m_drafts;
    std::unique_ptr<AgentConfigCoordinator> m_coordinator;
    std::unique_ptr<Model> m_model;
    std::unique_ptr<design::ToastManager> m_toast;
    // The host's page model: it outlives the screens built over it.
    std::unique_ptr<MessageWebViewModel> m_page;
    // Shared with the screen, so the log can still be read after one screen is destroyed, and the
    // next screen can go on writing to it.
    std::shared_ptr<RecordingTranscriptPage> m_recorder;
    std::unique_ptr<DaemonChatView> m_view;
    // Ids reported by the screen's resolved callback, for approvals and questions alike, in the
    // order in which they are reported.
    QStringList m_resolved;

    test::StubEngineProcess &stub() { return *m_stub; }
    Model &model() { return *m_model; }
    MessageWebViewModel &page() { return *m_page; }

    // A screen over the model and the host's page, as the shell builds it.
    void buildScreen()
    {
        // Called by init() and again in the middle of a test that replaces the screen. It reuses
        // the model, page and recorder, so what waits from the old screen can show its result
        // through the new setup.
        m_view = std::make_unique<DaemonChatView>(m_model.get(), m_defaults.get());
        m_view->setToast(m_toast.get());
        m_view->setExternalWebViewModel(m_page.get());
        m_view->setPage(m_recorder);
        m_view->setOnApprovalResolved([this](const QString &id) { m_resolved.append(id); });
        // Puts the handlers and providers on the page. The tests then play the part of the web
        // page by calling them directly, as in page().onRetry(id).
        m_view->installMainPageActions(*m_page);
    }

    // Stores a conversation in the engine. A turn is a question and its reply, numbered from 0, so
    // two turns give "Question 0" to "Answer 1" and a message count of 4.
    void seedSession(const QString &id, int turns, const QString &agentName = u"writer"_qs)
    {
        QJsonArray list;
        for (int i = 0; i < turns; ++i)
            list.append(QJsonObject {{u"user"_qs, u"Question %1"_qs.arg(i)},
                                     {u"reply"_qs, u"Answer %1"_qs.arg(i)}});
        stub().controlCall(
                "POST", u"/control/sessions"_qs,
                QJsonDocument(QJsonObject {{u"id"_qs, id},
                                           {u"agent"_qs, agentName},
                                           {u"title"_qs, u"Main"_qs},
                                           {u"created_at"_qs, u"2025-01-02T12:00:00Z"_qs},
                                           {u"msg_count"_qs, 2 * turns},
                                           {u"turns"_qs, list}})
                        .toJson(QJsonDocument::Compact));
    }
    // Stores an agent's configuration in the engine. The coordinator learns of it when a test
    // calls ensureLoaded() or saves, not from this call.
    void seedAgent(const QJsonObject &agent)
    {
        stub().controlCall("POST", u"/control/agents"_qs,
                           QJsonDocument(agent).toJson(QJsonDocument::Compact));
    }

    // The writer's stored conversation "S" on screen.
    void openWriterSession(int turns = 2)
    {
        // The conversation has to exist in the engine before it is resumed, and the agent is
        // selected before its session is opened. wait() holds the test until the resume has
        // finished.
        seedSession(u"S"_qs, turns);
        model().setAgents({Model::AgentItem::defaultAgent(), chattest::agent(u"writer"_qs)});
        model().setSelectedAgent(chattest::agent(u"writer"_qs));
        test::wait(model().sessionWindows()->resumeSessionForAgent(u"S"_qs, u"writer"_qs));
        QCOMPARE(model().currentSessionID(), OptionalString(u"S"_qs));
    }

    // Message bodies in the order the requests were recorded. A request still being handled
    // contributes an empty object, so a list that is not empty does not yet mean that the text can
    // be read.
    QList<QJsonObject> messageBodies()
    {
        QList<QJsonObject> bodies;
        for (const QJsonValue &request : stub().requests(u"/message"_qs))
            bodies.append(bodyOf(request));
        return bodies;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_stub = std::make_unique<test::StubEngineProcess>();
        // The engine works in this home directory, and init() gives the same path to
        // SessionHistory, so both sides see the same stored sessions.
        QVERIFY(m_stub->startAsEngine(m_engineHome.path()));
    }

    void init()
    {
        // The engine process outlives the tests, so what the previous one seeded, delayed or
        // recorded has to go before anything new is built.
        stub().reset();
        m_resolved.clear();
        m_dir = std::make_unique<QTemporaryDir>();
        // Settings and drafts are files in a directory made for this test, so nothing saved by one
        // test is read by the next.
        m_defaults = std::make_unique<platform::Defaults>(m_dir->filePath(u"defaults.ini"_qs));
        m_clock = std::make_unique<platform::ManualClock>();
        m_history = std::make_unique<SessionHistory>(m_engineHome.path());
        DraftStorage::Configuration config;
        config.fileURL = QUrl::fromLocalFile(m_dir->filePath(u"drafts.json"_qs));
        m_drafts = std::make_unique<DraftStorage>(config);
        m_coordinator = std::make_unique<AgentConfigCoordinator>(DaemonClient(stub().port()));
        // The model takes plain pointers to the coordinator, history, drafts, settings and clock;
        // these therefore exist before it and are released after it.
        m_model = std::make_unique<Model>(
                m_coordinator.get(), m_history.get(), m_drafts.get(), nullptr,
                Model::Environment {m_defaults.get(), m_clock.get(), m_dir->path(), {}});
        m_toast = std::make_unique<design::ToastManager>();
        m_page = std::make_unique<MessageWebViewModel>();
        m_recorder = std::make_shared<RecordingTranscriptPage>();
        // Comes last because the screen is built from the model, settings, toasts, page and
        // recorder made above.
        buildScreen();
    }

    void cleanup()
    {
        // The screen goes first, since it points to the page, the model and the toasts. The model
        // follows before the coordinator and drafts that it was given.
        m_view.reset();
        m_page.reset();
        m_model.reset();
        m_coordinator.reset();
        m_drafts.reset();
        m_toast.reset();
    }

    void cleanupTestCase()
    {
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    // ---- Providers.

    void retryIsOfferedForPersistedMessagesOnly_data()
    {
        // Retry needs an id made of the current session, a dash and a number. "S-12" in session S
        // fits; "local-1", "S-x" and "T-3" each break one part of that form.
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("offered");
        QTest::newRow("numbered") << u"S"_qs << u"S-12"_qs << true;
        QTest::newRow("local echo") << u"S"_qs << u"local-1"_qs << false;
        QTest::newRow("not a number") << u"S"_qs << u"S-x"_qs << false;
        QTest::newRow("other session") << u"S"_qs << u"T-3"_qs << false;
        QTest::newRow("no session") << QString() << u"S-1"_qs << false;
        // An empty session with the id "-1" would fit the form by plain joining, so an empty
        // session id has to be refused on its own account.
        QTest::newRow("empty session") << u""_qs << u"-1"_qs << false;
    }

    void retryIsOfferedForPersistedMessagesOnly()
    {
        QFETCH(QString, session);
        QFETCH(QString, id);
        QFETCH(bool, offered);
        // The table holds strings, so a null string stands for no session, while an empty but
        // non-null one is a session whose id is empty.
        model().setCurrentSessionID(session.isNull() ? OptionalString() : OptionalString(session));
        Message own = chattest::message(id, u"Why?"_qs);
        // The author id "local" marks a message as the person's own.
        own.author.id = u"local"_qs;
        model().setMessages({own});
        QCOMPARE(page().canRetryProvider(id), offered);
    }

    // Under an agent's reply Retry makes the reply anew from the person's
    // message before it; under a step, or a reply whose message the engine
    // has not stored yet, it is not offered.
    void retryUnderAReply_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<bool>("offered");
        QTest::newRow("the reply") << u"S-1"_qs << true;
        QTest::newRow("a later reply of the turn") << u"S-3"_qs << true;
        QTest::newRow("a tool's step") << u"S-2"_qs << false;
        QTest::newRow("the reply to a message not yet stored") << u"S-5"_qs << false;
    }
    void retryUnderAReply()
    {
        QFETCH(QString, pressed);
        QFETCH(bool, offered);
        model().setCurrentSessionID(u"S"_qs);
        // The transcript reads S-0 asked, S-1 reply, S-2 tool step, S-3 reply, local-4 asked, S-5
        // reply. For S-3 the person's message before it is S-0, which is stored, so Retry is
        // offered. For S-5 it is local-4, an echo without a stored number, so Retry is refused
        // although S-5 itself is well formed.
        Message asked = chattest::message(u"S-0"_qs, u"Question 0"_qs);
        asked.author.id = u"local"_qs;
        Message step = chattest::message(u"S-2"_qs);
        // An empty tool block is enough to make the message a step.
        step.toolBlock = ToolBlockSnapshot {};
        Message echo = chattest::message(u"local-4"_qs, u"Later"_qs);
        echo.author.id = u"local"_qs;
        model().setMessages({asked, chattest::message(u"S-1"_qs, u"Answer"_qs), step,
                             chattest::message(u"S-3"_qs, u"More"_qs), echo,
                             chattest::message(u"S-5"_qs, u"Answer to later"_qs)});
        QCOMPARE(page().canRetryProvider(pressed), offered);
    }

    void branchingIsOfferedOnlyWithContextActionsAndNoTurn()
    {
        model().setCurrentSessionID(u"S"_qs);
        model().setMessages({chattest::message(u"S-1"_qs)});
        // The conditions are tried one after another: context actions off, on, on with a turn
        // running, and then on again but for an id that is not in the list. Only the second offers
        // branching.
        QVERIFY(!page().canBranchProvider(u"S-1"_qs));
        model().setSupportsConversationContextActions(true);
        QVERIFY(page().canBranchProvider(u"S-1"_qs));
        model().setIsSending(true);
        QVERIFY(!page().canBranchProvider(u"S-1"_qs));
        model().setIsSending(false);
        QVERIFY(!page().canBranchProvider(u"S-9"_qs));
    }

    void requestsOnTheirWayCountAsResolved()
    {
        model().setMessages(
                {chattest::approvalCard(u"ap-1"_qs), chattest::questionCard(u"qu-1"_qs)});
        // The page keeps its own list. The test copies the model's messages into it so that
        // showsOpenApproval() can find the card.
        page().messages = model().messages();
        QVERIFY(!page().approvalResolvedProvider(u"ap-1"_qs));
        QVERIFY(!page().questionResolvedProvider(u"qu-1"_qs));
        QVERIFY(page().showsOpenApproval(u"ap-1"_qs));
        // An answer on its way, with no reply yet, already closes the card.
        stub().delayNext(u"POST"_qs, u"/approval"_qs, 400);
        // With both replies held back for 400 ms, the checks right after the two calls see
        // requests that are still under way and not answers already received.
        stub().delayNext(u"POST"_qs, u"/question"_qs, 400);
        page().onApproval(u"ap-1"_qs, u"allow"_qs);
        page().onQuestion(u"qu-1"_qs, u"decline"_qs, {});
        QVERIFY(page().approvalResolvedProvider(u"ap-1"_qs));
        QVERIFY(page().questionResolvedProvider(u"qu-1"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(m_resolved.size(), 2, 20000);
        // Compared as sets, because the two requests run side by side and may finish in either
        // order.
        QCOMPARE(QSet(m_resolved.cbegin(), m_resolved.cend()),
                 (QSet<QString> {u"ap-1"_qs, u"qu-1"_qs}));
    }

    void citationsComeFromTheModel() { QVERIFY(page().citationsProvider(u"S-1"_qs).isEmpty()); }

    // ---- Page ready, mirrors and the side chat.

    void readyPageGetsBothIndicators()
    {
        // Opened beforehand so that the check below shows the ready page closing it.
        m_view->setIsImagePreviewOpen(true);
        model().setIsSending(true);
        page().onReady();
        QVERIFY(!m_view->isImagePreviewOpen());
        const QStringList log = m_recorder->take();
        QVERIFY(log.contains(u"js setStreamingState(true)"_qs));
        // The processing indicator is sent exactly once and is off, even though a turn is marked
        // as running.
        QVERIFY(log.filter(u"js setProcessingIndicator(false, "_qs).size() == 1);
        // Gives the position of the first log line with this beginning, or the log's length when
        // there is none. A missing agent line therefore fails the first order check. A missing
        // indicator line would pass the second, which is why its presence is checked above.
        const auto at = [&](const QString &start) {
            return std::find_if(log.cbegin(), log.cend(),
                                [&](const QString &line) { return line.startsWith(start); })
                    - log.cbegin();
        };
        // The agent first, then the streaming state, then the indicator.
        QVERIFY(at(u"js setAgentType("_qs) < at(u"js setStreamingState("_qs));
        QVERIFY(at(u"js setStreamingState("_qs) < at(u"js setProcessingIndicator("_qs));
    }

    void mirrorsNotifyOnlyOnChange()
    {
        QSignalSpy bottom(&model(), &Model::isAtBottomChanged);
        // Read from the model instead of assumed, so the test holds whichever value the model
        // starts with: the same value again stays silent, the opposite one notifies once.
        const bool atBottom = model().isAtBottom();
        page().onScrollStateChanged(atBottom);
        QCOMPARE(bottom.size(), 0);
        page().onScrollStateChanged(!atBottom);
        QCOMPARE(bottom.size(), 1);
        QCOMPARE(model().isAtBottom(), !atBottom);

        QSignalSpy preview(m_view.get(), &DaemonChatView::isImagePreviewOpenChanged);
        // The preview starts closed, so reporting it closed is no change.
        page().onImagePreviewVisibilityChanged(false);
        QCOMPARE(preview.size(), 0);
        page().onImagePreviewVisibilityChanged(true);
        QVERIFY(m_view->isImagePreviewOpen());
        QCOMPARE(preview.size(), 1);
    }

    void themeIsRebuiltAndApplied()
    {
        page().themeJSON = u"{}"_qs;
        page().rebuildTheme();
        QVERIFY(page().themeJSON.contains(u"--vd-"_qs));
        // The page is given the theme once and nothing else.
        QCOMPARE(m_recorder->take(), QStringList {u"theme"_qs});
    }

    // ---- Reply anchors.

    void replyAnchorsAreAddedOnceAndFocusTheComposer()
    {
        page().onReplyAnchor(anchor(u"a1"_qs));
        QCOMPARE(m_view->replyAnchors().size(), 1);
        QVERIFY(m_view->composerFocused());
        // Focus is taken away so that a second request for it would show.
        m_view->setComposerFocused(false);
        // Same id, other text. The id decides: the first quote and its text stay, and the composer
        // is not focused again.
        page().onReplyAnchor(anchor(u"a1"_qs, u"changed"_qs));
        QCOMPARE(m_view->replyAnchors().size(), 1);
        QCOMPARE(m_view->replyAnchors().first().selectedText, u"the passage"_qs);
        QVERIFY(!m_view->composerFocused());
    }

    void replyAboutAPassageAlreadyQuotedDoesNothing()
    {
        openWriterSession();
        // The passage is already quoted in the composer, so sending a reply about it is dropped
        // entirely: no scroll, no request.
        m_view->setReplyAnchors({anchor(u"a1"_qs)});
        const quint64 trigger = model().scrollTrigger();
        // Opening the session may have left requests on record; they are cleared so that an empty
        // list speaks for this step alone.
        stub().clearRequests();
        page().onReplyAnchorSend(anchor(u"a1"_qs));
        // Lets queued work run first. Checking at once could pass simply because a deferred send
        // had not yet started.
        test::runQueuedWork();
        QCOMPARE(model().scrollTrigger(), trigger);
        QVERIFY(stub().requests(u"/message"_qs).isEmpty());
    }

    void replyWhileATurnRunsIsQueuedThenCleared()
    {
        openWriterSession();
        model().composerDrafts()->setDraftText(u"  Please fix this  "_qs, u"session:S"_qs);
        // Marks a turn as running without starting one, so the reply takes the path into the queue
        // and no engine call has to be timed.
        model().setIsSending(true);
        const quint64 trigger = model().scrollTrigger();
        page().onReplyAnchorSend(anchor(u"a1"_qs, u"a < b"_qs));
        // The scroll is asked for within the call itself, before the queued message exists; the
        // rest has to be waited for.
        QCOMPARE(model().scrollTrigger(), trigger + 1);
        QTRY_VERIFY_WITH_TIMEOUT(m_view->replyAnchors().isEmpty(), 20000);
        const auto queued = model().queuedDraftMessageStore().items(u"session:S"_qs);
        QCOMPARE(queued.size(), 1);
        QVERIFY(queued.first().text.startsWith(u"<vantor_replies>"_qs));
        // The quote sits inside markup, so its special characters are escaped: "a < b" becomes "a
        // &lt; b". The typed draft follows the replies block with its outer spaces trimmed.
        QVERIFY(queued.first().text.contains(u"<quote>a &lt; b</quote>"_qs));
        QVERIFY(queued.first().text.endsWith(u"Please fix this"_qs));
        QCOMPARE(queued.first().replyAnchors.size(), 1);
        // The composer empties; the draft is gone from memory and storage.
        QVERIFY(model().composerDrafts()->composerInjection());
        QCOMPARE(model().composerDrafts()->composerInjection()->text, QString());
        QVERIFY(!model().composerDrafts()->sessionDrafts().contains(u"session:S"_qs));
        // The storage is checked apart from the model's own list, as a draft left there could
        // return later.
        QVERIFY(m_drafts->draft(u"session:S"_qs).isEmpty());
    }

    void replyThatFailsKeepsAnchorsAndDraft()
    {
        openWriterSession();
        model().composerDrafts()->setDraftText(u"Keep me"_qs, u"session:S"_qs);
        // One passage is quoted beforehand and the reply adds a second, so both must still be
        // there after the failure: two anchors.
        m_view->setReplyAnchors({anchor(u"a0"_qs)});
        stub().failNext(u"POST"_qs, u"/message"_qs, 500, "{\"error\":\"down\"}");
        QSignalSpy injections(model().composerDrafts(),
                              &ChatComposerDrafts::composerInjectionChanged);
        page().onReplyAnchorSend(anchor(u"a1"_qs));
        // The order matters. isSending is also false before the send has begun, so the request has
        // to be seen first; only then does its end mean that the send has failed.
        QTRY_VERIFY_WITH_TIMEOUT(!stub().requests(u"/message"_qs).isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), 20000);
        test::runQueuedWork();
        QCOMPARE(m_view->replyAnchors().size(), 2);
        // No injection was announced, so nothing told the composer to empty.
        QCOMPARE(injections.size(), 0);
        // Whatever the send itself did with the draft, the composer still
        // holds the text: it was never cleared.
        QVERIFY(model().composerDrafts()->composerInjection() == std::nullopt
                || model().composerDrafts()->composerInjection()->text == u"Keep me"_qs);
    }

    void sentReplyClearsOnlyWhatItSent()
    {
        openWriterSession();
        model().composerDrafts()->setDraftText(u"Why?"_qs, u"session:S"_qs);
        // The turn takes a moment: a passage quoted meanwhile stays.
        stub().delayNext(u"POST"_qs, u"/message"_qs, 500);
        page().onReplyAnchorSend(anchor(u"a1"_qs));
        // The second passage must arrive while the turn is running. Waiting for isSending puts it
        // after the first reply has been taken up and before the delayed answer.
        QTRY_VERIFY_WITH_TIMEOUT(model().isSending(), 20000);
        page().onReplyAnchor(anchor(u"a2"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), 10000);
        // Success removes a1, which was sent, and leaves a2. Clearing the whole list would lose a
        // quote the person has just made.
        QTRY_COMPARE_WITH_TIMEOUT(m_view->replyAnchors().size(), 1, 20000);
        QCOMPARE(m_view->replyAnchors().first().id, u"a2"_qs);
        const QList<QJsonObject> bodies = messageBodies();
        QCOMPARE(bodies.size(), 1);
        QVERIFY(bodies.first().value(u"text"_qs).toString().startsWith(u"<vantor_replies>"_qs));
        QVERIFY(bodies.first().value(u"text"_qs).toString().endsWith(u"Why?"_qs));
    }

    // ---- Edit and retry.

    void retryResendsTheMessageText()
    {
        openWriterSession();
        const Message first = model().messages().first();
        // Ids that are not in the conversation are ignored for retry and edit alike, without a
        // request.
        page().onRetry(u"nothing-here"_qs);
        page().onEdit(u"nothing-here"_qs, u"x"_qs);
        test::runQueuedWork();
        QVERIFY(stub().requests(u"/sessions/S/edit"_qs).isEmpty());
        // Retry of the person's own message goes through the engine's edit endpoint with that
        // message's text.
        page().onRetry(first.id);
        // The stand-in lists a request as it arrives and adds its body once
        // its handler has run.
        const auto edit = [this] {
            return QJsonDocument(bodyOf(stub().lastRequest(u"/sessions/S/edit"_qs))).toJson();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(edit().contains(first.content.toUtf8()), edit().constData(),
                                  20000);
        // Lets the turn end within this test, so it does not run on into cleanup.
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), 10000);
    }

    // Retry under the reply sends the person's message before it again: the
    // engine is asked to make the answer to that message anew.
    void retryUnderAReplyAsksForItAnew()
    {
        openWriterSession();
        // A copy of the list, taken before the retry. The iterators below point into it and are
        // read again after the model may have changed its own messages.
        const QList<Message> shown = model().messages();
        // Searches from the end for the last reply, then goes on from there towards the start for
        // the nearest message by the person. That is the question which the retry has to send
        // again.
        const auto reply = std::find_if(shown.crbegin(), shown.crend(), [](const Message &m) {
            return m.author.id != u"local"_qs && m.content == u"Answer 1"_qs;
        });
        QVERIFY(reply != shown.crend());
        const auto asked = std::find_if(
                reply, shown.crend(), [](const Message &m) { return m.author.id == u"local"_qs; });
        QVERIFY(asked != shown.crend());
        QVERIFY(page().canRetryProvider(reply->id));
        stub().clearRequests();
        page().onRetry(reply->id);
        const auto edit = [this] { return bodyOf(stub().lastRequest(u"/sessions/S/edit"_qs)); };
        QTRY_COMPARE_WITH_TIMEOUT(edit().value(u"new_content"_qs).toString(), asked->content,
                                  20000);
        // The index in the request has to belong to that question: an index of 2, for example,
        // must go with the id "S-2".
        QCOMPARE(u"S-"_qs + QString::number(edit().value(u"message_index"_qs).toInt()), asked->id);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), 10000);
    }

    // ---- Branching.

    void branchShowsItsToastOnlyWhenItWorked()
    {
        // Three turns are stored but just the first question and answer are kept on screen, so the
        // last message shown is an answer in the middle of the stored conversation.
        openWriterSession(3);
        model().setSupportsConversationContextActions(true);
        model().setMessages(model().messages().mid(0, 2));
        const QString answer = model().messages().last().id;

        stub().failNext(u"POST"_qs, u"/sessions/S/fork"_qs, 500, "{\"error\":\"no\"}");
        page().onBranch(answer);
        QTRY_VERIFY_WITH_TIMEOUT(!stub().requests(u"/sessions/S/fork"_qs).isEmpty(), 20000);
        // Waits until the failure has reached the model, since clearing the error any earlier
        // would clear nothing.
        QTRY_VERIFY_WITH_TIMEOUT(model().error().has_value(), 20000);
        // The error toast's clearing of `error` does not make it a success.
        model().setError(std::nullopt);
        test::runQueuedWork();
        QVERIFY(!toastTexts(*m_toast).contains(branchToast()));
        QCOMPARE(model().currentSessionID(), OptionalString(u"S"_qs));

        // Not offered at a message that cannot be branched: nothing is asked.
        stub().clearRequests();
        page().onBranch(u"S-0"_qs);
        test::runQueuedWork();
        QVERIFY(stub().requests(u"/sessions/S/fork"_qs).isEmpty());

        // An empty agent name stands for the default agent. The request must name it as "default",
        // which is checked below.
        page().onBranchToAgent(answer, u""_qs);
        QTRY_VERIFY_WITH_TIMEOUT(model().currentSessionID()
                                         && model().currentSessionID()->startsWith(u"S-fork-"_qs),
                                 20000);
        // One toast in total, so the failed attempt above added none.
        QTRY_COMPARE_WITH_TIMEOUT(toastTexts(*m_toast).count(branchToast()), 1, 20000);
        QCOMPARE(bodyOf(stub().lastRequest(u"/sessions/S/fork"_qs)).value(u"target_agent"_qs),
                 QJsonValue(u"default"_qs));
    }

    // ---- Approvals and questions.

    void pageAnswersAreCheckedAgainstOpenCards()
    {
        model().setMessages(
                {chattest::approvalCard(u"ap-1"_qs), chattest::questionCard(u"qu-1"_qs)});
        // Unknown decisions and actions, unknown ids, and a card of the other
        // kind are dropped without a request.
        page().onApproval(u"ap-1"_qs, u"allow_everything"_qs);
        // No card has this id.
        page().onApproval(u"ap-9"_qs, u"allow"_qs);
        // The card exists and is open, but it is a question, so an approval does not apply to it.
        // The reverse case follows two lines below.
        page().onApproval(u"qu-1"_qs, u"allow"_qs);
        page().onQuestion(u"qu-1"_qs, u"answer_all"_qs, {});
        page().onQuestion(u"ap-1"_qs, u"answer"_qs, {});
        test::runQueuedWork();
        QVERIFY(stub().requests(u"/approval"_qs).isEmpty());
        QVERIFY(stub().requests(u"/question"_qs).isEmpty());
        QVERIFY(m_resolved.isEmpty());

        // The refused calls above must leave the card open; otherwise this valid decision would be
        // dropped as well.
        page().onApproval(u"ap-1"_qs, u"always_allow"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(m_resolved, QStringList {u"ap-1"_qs}, 20000);
        QCOMPARE(bodyOf(stub().lastRequest(u"/approval"_qs)).value(u"decision"_qs),
                 QJsonValue(u"always_allow"_qs));
        // Answered once: a second post for it is dropped.
        page().onApproval(u"ap-1"_qs, u"deny"_qs);
        test::runQueuedWork();
        // Still one request: the later deny for the same card was not sent.
        QCOMPARE(stub().requests(u"/approval"_qs).size(), 1);

        // Answers are keyed by question id and hold a list, so one question can carry several
        // choices, here A and C.
        page().onQuestion(u"qu-1"_qs, u"answer"_qs, {{u"q1"_qs, {u"A"_qs, u"C"_qs}}});
        QTRY_COMPARE_WITH_TIMEOUT(m_resolved.size(), 2, 20000);
        const QJsonObject question = bodyOf(stub().lastRequest(u"/question"_qs));
        QCOMPARE(question.value(u"request_id"_qs), QJsonValue(u"qu-1"_qs));
    }

    void refusedApprovalLeavesThePageAlone()
    {
        model().setMessages({chattest::approvalCard(u"ap-2"_qs)});
        page().messages = model().messages();
        stub().failNext(u"POST"_qs, u"/approval"_qs, 500, "{\"error\":\"no\"}");
        page().onApproval(u"ap-2"_qs, u"deny"_qs);
        // Makes sure that the approval really reached the engine, so the checks that follow
        // describe a refusal and not a request still waiting.
        QTRY_COMPARE_WITH_TIMEOUT(stub().requests(u"/approval"_qs).size(), 1, 20000);
        test::runQueuedWork();
        QVERIFY(m_resolved.isEmpty());
        // Nothing is redrawn for a refused approval, unlike a refused question answer, which has
        // its card updated. The card stays open here too.
        QVERIFY(m_recorder->take().isEmpty());
        QVERIFY(page().showsOpenApproval(u"ap-2"_qs));
    }

    void anAnswerThatSkipsAQuestionIsNotSent()
    {
        // Two questions: a colour and a time.
        Message card = chattest::questionCard(u"qu-5"_qs);
        card.agentAction->question->questions = {
                Question {u"colour"_qs,
                          {},
                          u"Which colour?"_qs,
                          false,
                          false,
                          {QuestionOption {u"Red"_qs, {}, std::nullopt, false}}},
                Question {u"time"_qs,
                          {},
                          u"When?"_qs,
                          false,
                          true,
                          {QuestionOption {u"Now"_qs, {}, std::nullopt, false}}}};
        model().setMessages({card});
        // Four incomplete answers: none at all, the time missing, the time with an empty list, and
        // the time with nothing but white space. Each has to be stopped before a request, and none
        // may mark the card as resolved, or the full answer at the end would be dropped.
        page().onQuestion(u"qu-5"_qs, u"answer"_qs, {});
        page().onQuestion(u"qu-5"_qs, u"answer"_qs, {{u"colour"_qs, {u"Red"_qs}}});
        page().onQuestion(u"qu-5"_qs, u"answer"_qs,
                          {{u"colour"_qs, {u"Red"_qs}}, {u"time"_qs, {}}});
        page().onQuestion(u"qu-5"_qs, u"answer"_qs,
                          {{u"colour"_qs, {u"Red"_qs}}, {u"time"_qs, {u" \n"_qs}}});
        test::runQueuedWork();
        QVERIFY(stub().requests(u"/question"_qs).isEmpty());
        QVERIFY(m_resolved.isEmpty());

        // Every question answered: the answer goes out.
        page().onQuestion(u"qu-5"_qs, u"answer"_qs,
                          {{u"colour"_qs, {u"Red"_qs}}, {u"time"_qs, {u"After lunch"_qs}}});
        // "After lunch" is not among the offered options, so a typed answer counts as an answer
        // too.
        QTRY_COMPARE_WITH_TIMEOUT(m_resolved, QStringList {u"qu-5"_qs}, 20000);
        QCOMPARE(stub().requests(u"/question"_qs).size(), 1);
    }

    void refusedQuestionAnswerRedrawsTheCard()
    {
        model().setMessages({chattest::message(u"S-0"_qs), chattest::questionCard(u"qu-2"_qs)});
        page().messages = model().messages();
        stub().failNext(u"POST"_qs, u"/question"_qs, 500, "{\"error\":\"no\"}");
        page().onQuestion(u"qu-2"_qs, u"answer"_qs, {{u"q1"_qs, {u"Red"_qs}}});
        // Only the question's own row is updated; the message before it is not redrawn. The row's
        // id is the card's id behind "question-".
        QTRY_COMPARE_WITH_TIMEOUT(m_recorder->log, QStringList {u"update question-qu-2"_qs}, 20000);
        QVERIFY(m_resolved.isEmpty());
        // The card can be answered again.
        QVERIFY(page().showsOpenQuestion(u"qu-2"_qs));
    }

    // ---- A screen rebuilt while its actions wait.

    void actionsOutliveARebuiltScreen()
    {
        openWriterSession(3);
        model().setSupportsConversationContextActions(true);
        // A question card, then an answer that can be branched at.
        QList<Message> messages = model().messages().mid(0, 2);
        const QString answer = messages.last().id;
        // The card goes in front, so the last message is still the answer used for branching.
        messages.prepend(chattest::questionCard(u"qu-3"_qs));
        model().setMessages(messages);
        page().messages = messages;
        model().composerDrafts()->setDraftText(u"Tighten this"_qs, u"session:S"_qs);
        QSignalSpy injections(model().composerDrafts(),
                              &ChatComposerDrafts::composerInjectionChanged);

        // A slow engine: every answer arrives after the screen is rebuilt.
        stub().failNext(u"POST"_qs, u"/question"_qs, 500, "{\"error\":\"later\"}");
        // The waits are staggered at 300, 600 and 1500 ms. The refused question comes back first,
        // then the reply, and last the branch, which moves the model to another session.
        stub().delayNext(u"POST"_qs, u"/question"_qs, 300);
        stub().delayNext(u"POST"_qs, u"/message"_qs, 600);
        stub().delayNext(u"POST"_qs, u"/sessions/S/fork"_qs, 1500);
        page().onQuestion(u"qu-3"_qs, u"answer"_qs, {{u"q1"_qs, {u"Blue"_qs}}});
        page().onReplyAnchorSend(anchor(u"a1"_qs));
        page().onBranch(answer);

        // The pointer turns null when the screen is destroyed. This proves that the waiting
        // actions do not keep the old screen alive, so what follows is finished without it.
        QPointer<DaemonChatView> old = m_view.get();
        m_view.reset();
        QVERIFY(!old);
        buildScreen();

        // The question comes back on the host's page, the reply goes out
        // and the composer empties, the branch opens with its toast.
        QTRY_VERIFY_WITH_TIMEOUT(m_recorder->log.contains(u"update question-qu-3"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!messageBodies().isEmpty(), 20000);
        // The body is recorded once the slow engine reads it.
        const auto sent = [&] {
            // Returns an empty string until a request with a body is there, which keeps the
            // polling below from reading the first element of an empty list.
            const QList<QJsonObject> bodies = messageBodies();
            return bodies.isEmpty() ? QString() : bodies.first().value(u"text"_qs).toString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(sent().endsWith(u"Tighten this"_qs), 20000);
        QVERIFY(sent().startsWith(u"<vantor_replies>"_qs));
        // Needs at least one announcement made since the spy was set up, and looks at the
        // injection as it stands now: it must exist and hold empty text.
        QTRY_VERIFY_WITH_TIMEOUT(
                std::any_of(injections.cbegin(), injections.cend(),
                            [&](const QList<QVariant> &) {
                                return model().composerDrafts()->composerInjection()
                                        && model().composerDrafts()
                                                   ->composerInjection()
                                                   ->text.isEmpty();
                            }),
                10000);
        QTRY_VERIFY_WITH_TIMEOUT(model().currentSessionID()
                                         && model().currentSessionID()->startsWith(u"S-fork-"_qs),
                                 10000);
        QTRY_COMPARE_WITH_TIMEOUT(toastTexts(*m_toast).count(branchToast()), 1, 20000);
        // The question was refused, so no resolved id may be reported, by the old screen or the
        // new one. The quoted passage does not carry over to the new screen either.
        QVERIFY(m_resolved.isEmpty());
        QVERIFY(m_view->replyAnchors().isEmpty());
    }

    // ---- The folder chooser and the composer's folder controls.

    void folderChooserOnlyBeforeTheFirstMessage()
    {
        QSignalSpy asked(m_view.get(), &DaemonChatView::workFolderChooserRequested);
        m_view->pickWorkFolder();
        // Before the first message the screen only signals that a chooser is wanted. The chosen
        // folder comes back through a separate call, so a conversation can begin between the two.
        QCOMPARE(asked.size(), 1);
        m_view->chooseWorkFolder(QUrl::fromLocalFile(u"/srv/work"_qs));
        QCOMPARE(model().workFolderSelection(),
                 (Model::WorkFolderSelection {u"/srv/work"_qs, Origin::adHoc}));

        model().setCurrentSessionID(u"S"_qs);
        m_view->pickWorkFolder();
        // The count is still 1: with a conversation open, no second chooser is asked for.
        QCOMPARE(asked.size(), 1);
        // A choice that lands once the conversation exists changes nothing.
        m_view->chooseWorkFolder(QUrl::fromLocalFile(u"/srv/other"_qs));
        QCOMPARE(model().workFolderSelection().path, OptionalString(u"/srv/work"_qs));
    }

    void shownFolderAndRevert()
    {
        const QString standard = model().defaultWorkFolderPath();
        // With no folder chosen and a conversation open, the shown folder falls back to the
        // standard path, but its origin reads as a resumed session. Without a conversation, a
        // chosen folder is shown as it is.
        model().setWorkFolderSelection({std::nullopt, Origin::standard});
        model().setCurrentSessionID(u"S"_qs);
        QCOMPARE(ComposerFolderRules::shownSelection(model()),
                 (Model::WorkFolderSelection {standard, Origin::resumedSession}));
        model().setCurrentSessionID(std::nullopt);
        model().setWorkFolderSelection({u"/srv/x"_qs, Origin::adHoc});
        QCOMPARE(ComposerFolderRules::shownSelection(model()).origin, Origin::adHoc);

        // Revert: the agent's known default, else the standard folder.
        model().setSelectedAgent(chattest::agent(u"writer"_qs));
        // The writer's configuration has not been loaded yet, so there is no known default and the
        // standard folder is used.
        QCOMPARE(ComposerFolderRules::revertedSelection(model()),
                 (Model::WorkFolderSelection {standard, Origin::standard}));
        seedAgent(QJsonObject {{u"name"_qs, u"writer"_qs},
                               {u"prompt"_qs, u"Write"_qs},
                               {u"config"_qs, QJsonObject {{u"cwd"_qs, u"/srv/docs"_qs}}}});
        // Once the configuration is loaded, its cwd becomes the folder to revert to, with the
        // agent's default as its origin.
        test::wait(m_coordinator->ensureLoaded(u"writer"_qs, QDateTime::currentDateTimeUtc()));
        QCOMPARE(ComposerFolderRules::revertedSelection(model()),
                 (Model::WorkFolderSelection {u"/srv/docs"_qs, Origin::agentDefault}));
    }

    void canSetDefault_data()
    {
        QTest::addColumn<bool>("supports");
        QTest::addColumn<QString>("agent");  // empty: the default agent
        QTest::addColumn<QString>("stored"); // "-": not fetched; "!": failed; "": none
        QTest::addColumn<int>("origin");
        QTest::addColumn<bool>("expected");
        const int adHoc = int(Origin::adHoc);
        // The reference row: the feature is supported, a named agent is selected and the picked
        // folder, /srv/pick, differs from the stored one. The other rows depart from it in one
        // respect.
        QTest::newRow("differs") << true << u"writer"_qs << u"/srv/docs"_qs << adHoc << true;
        QTest::newRow("no default yet") << true << u"writer"_qs << u""_qs << adHoc << true;
        QTest::newRow("same folder") << true << u"writer"_qs << u"/srv/pick"_qs << adHoc << false;
        // Not knowing the default is not the same as knowing that there is none. An agent loaded
        // without a folder allows the action, while one not fetched, or whose fetch failed, does
        // not.
        QTest::newRow("not fetched") << true << u"writer"_qs << u"-"_qs << adHoc << false;
        QTest::newRow("fetch failed") << true << u"writer"_qs << u"!"_qs << adHoc << false;
        QTest::newRow("not ad hoc")
                << true << u"writer"_qs << u"/srv/docs"_qs << int(Origin::standard) << false;
        QTest::newRow("default agent") << true << u""_qs << u"/srv/docs"_qs << adHoc << false;
        QTest::newRow("engine lacks it")
                << false << u"writer"_qs << u"/srv/docs"_qs << adHoc << false;
    }

    void canSetDefault()
    {
        QFETCH(bool, supports);
        QFETCH(QString, agent);
        QFETCH(QString, stored);
        QFETCH(int, origin);
        QFETCH(bool, expected);
        model().setSupportsAgentDefaultCWD(supports);
        model().setSelectedAgent(agent.isEmpty() ? Model::AgentItem::defaultAgent()
                                                 : chattest::agent(agent));
        QJsonObject config;
        // The markers "-" and "!" steer the steps below and must not end up in the configuration
        // as folder names.
        if (!stored.isEmpty() && stored != u"-" && stored != u"!")
            config.insert(u"cwd"_qs, stored);
        seedAgent(QJsonObject {{u"name"_qs, u"writer"_qs}, {u"config"_qs, config}});
        if (stored == u"!")
            stub().failNext(u"GET"_qs, u"/agents/writer"_qs, 500, "{\"error\":\"busy\"}");
        // Skipped for "-", which leaves the coordinator without an answer for the writer. For "!"
        // the load runs into the failure set up just above.
        if (stored != u"-")
            test::wait(m_coordinator->ensureLoaded(u"writer"_qs, QDateTime::currentDateTimeUtc()));
        model().setWorkFolderSelection({u"/srv/pick"_qs, Origin(origin)});
        QCOMPARE(ComposerFolderRules::canSetDefault(model()), expected);
    }

    void setAsDefault()
    {
        DaemonComposerPane pane;
        pane.setViewModel(&model());
        pane.setToast(m_toast.get());
        // A real directory, because saving checks that the folder exists.
        QTemporaryDir chosen;
        // The tools entry has nothing to do with folders. It is there to show that saving a new
        // folder keeps the rest of the configuration.
        seedAgent(QJsonObject {
                {u"name"_qs, u"writer"_qs},
                {u"prompt"_qs, u"Write"_qs},
                {u"config"_qs,
                 QJsonObject {
                         {u"cwd"_qs, u"/srv/old"_qs},
                         {u"tools"_qs, QJsonObject {{u"deny"_qs, QJsonArray {u"shell"_qs}}}}}}});
        model().setSupportsAgentDefaultCWD(true);
        model().setSelectedAgent(chattest::agent(u"writer"_qs));

        const auto puts = [&] {
            QList<QJsonObject> bodies;
            // Loading the agent uses the same path as saving it, so the requests are filtered by
            // method before they are counted.
            for (const QJsonValue request : stub().requests(u"/agents/writer"_qs)) {
                if (request[u"method"].toString() == u"PUT")
                    bodies.append(bodyOf(request));
            }
            return bodies;
        };

        // A folder that is gone: a toast, no engine call.
        model().setWorkFolderSelection({chosen.filePath(u"gone"_qs), Origin::adHoc});
        test::wait(pane.setWorkFolderAsDefault());
        QCOMPARE(toastTexts(*m_toast),
                 QStringList {qtTrId("Composer.ProjectFolder.SetDefaultFolderMissing")});
        QVERIFY(puts().isEmpty());

        // Saved: the agent's whole configuration kept, the folder its default.
        model().setWorkFolderSelection({chosen.path(), Origin::adHoc});
        test::wait(pane.setWorkFolderAsDefault());
        QCOMPARE(model().workFolderSelection(),
                 (Model::WorkFolderSelection {chosen.path(), Origin::agentDefault}));
        // The coordinator already knows the new default after the save, with no further load asked
        // for by the test.
        QCOMPARE(m_coordinator->state(u"writer"_qs), PersistedAgentCWDState::loaded(chosen.path()));
        QCOMPARE(puts().size(), 1);
        const QJsonObject put = puts().last();
        QCOMPARE(put.value(u"config"_qs).toObject().value(u"cwd"_qs), QJsonValue(chosen.path()));
        // The deny list comes back unchanged, while the folder has moved from /srv/old to the
        // chosen one.
        QCOMPARE(put.value(u"config"_qs).toObject().value(u"tools"_qs),
                 QJsonValue(QJsonObject {{u"deny"_qs, QJsonArray {u"shell"_qs}}}));

        // The user picks another folder while the engine works: it stays.
        QTemporaryDir other;
        model().setWorkFolderSelection({other.path(), Origin::adHoc});
        stub().delayNext(u"PUT"_qs, u"/agents/writer"_qs, 300);
        // The task starts running at once and is not waited for yet. The folder it saves is
        // therefore taken before the next line changes the selection, and the delayed answer
        // arrives after it.
        QCoro::Task<> saving = pane.setWorkFolderAsDefault();
        model().setWorkFolderSelection({chosen.path(), Origin::adHoc});
        test::wait(std::move(saving));
        // The finished save must not mark the newer choice as the agent's default, since what it
        // saved was the other folder.
        QCOMPARE(model().workFolderSelection(),
                 (Model::WorkFolderSelection {chosen.path(), Origin::adHoc}));

        // The engine refuses: the failure toast, the folder stays ad hoc.
        const qsizetype before = toastTexts(*m_toast).size();
        // The selection left by the step above, an existing ad hoc folder, is the one saved here,
        // so the refusal by the engine is the sole reason for failure.
        stub().failNext(u"PUT"_qs, u"/agents/writer"_qs, 500, "{\"error\":\"no\"}");
        test::wait(pane.setWorkFolderAsDefault());
        // Counted against the number before, since earlier toasts may still be in the list.
        QCOMPARE(toastTexts(*m_toast).size(), before + 1);
        QCOMPARE(toastTexts(*m_toast).last(), qtTrId("Composer.ProjectFolder.SetDefaultFailed"));
        QCOMPARE(model().workFolderSelection().origin, Origin::adHoc);
    }

    void droppedFolder()
    {
        DaemonComposerPane pane;
        pane.setViewModel(&model());
        pane.setToast(m_toast.get());
        model().setWorkFolderSelection({std::nullopt, Origin::standard});
        // No folder was chosen before, so nothing has been switched and no toast appears.
        pane.folderDropped(QUrl::fromLocalFile(u"/srv/first"_qs));
        QCOMPARE(model().workFolderSelection(),
                 (Model::WorkFolderSelection {u"/srv/first"_qs, Origin::adHoc}));
        QVERIFY(toastTexts(*m_toast).isEmpty());
        // Dropping the folder that is already selected is not a switch either.
        pane.folderDropped(QUrl::fromLocalFile(u"/srv/first"_qs));
        QVERIFY(toastTexts(*m_toast).isEmpty());
        // The trailing slash does not lead to an empty name: the toast says "second", while the
        // selection below keeps the path as it was dropped.
        pane.folderDropped(QUrl::fromLocalFile(u"/srv/second/"_qs));
        QCOMPARE(toastTexts(*m_toast),
                 QStringList {qtTrId("Project folder switched to %1").arg(u"second"_qs)});
        // Once the task is a conversation the drop is ignored.
        model().setCurrentSessionID(u"S"_qs);
        pane.folderDropped(QUrl::fromLocalFile(u"/srv/third"_qs));
        QCOMPARE(model().workFolderSelection().path, OptionalString(u"/srv/second/"_qs));
        // The drop is ignored because the folder is locked once a session is set, and the pane
        // reports the same state to its controls.
        QVERIFY(pane.workFolderLocked());
    }

    void projectControls()
    {
        // Declared before the pane, so it is destroyed after it and the store is still there while
        // the pane goes away.
        chattest::ProjectsFixture projects;
        ProjectEntity project;
        project.id = u"p1"_qs;
        project.name = u"Launch"_qs;
        projects.catalog->projects = {project};
        model().setProjectsStore(&projects.store);
        DaemonComposerPane pane;
        pane.setViewModel(&model());

        // The picker depends on the engine's support for projects and not on the store alone, so
        // it stays hidden until support is switched on.
        QVERIFY(!pane.showsProjectPicker());
        QVERIFY(!pane.projectTag().isValid());
        projects.setSupported(true);
        QVERIFY(pane.showsProjectPicker());
        // Opening the list fetches the projects.
        QSignalSpy changed(&pane, &DaemonComposerPane::projectsChanged);
        pane.openProjectPicker();
        // The rows are filled by a fetch that finishes later, hence the wait.
        QTRY_COMPARE_WITH_TIMEOUT(pane.projectRows()->projectCount(), 1, 20000);

        // A conversation shows its project's tag, or nothing.
        model().setComposeProjectID(u"p1"_qs);
        // With a session set, the picker gives way to the tag: p1 is looked up among the fetched
        // projects and shown as "Launch".
        model().setCurrentSessionID(u"S"_qs);
        QVERIFY(!pane.showsProjectPicker());
        QCOMPARE(pane.projectTag().toMap().value(u"name"_qs).toString(), u"Launch"_qs);
        model().setComposeProjectID(u"gone"_qs);
        // A project id that is not in the list gives an invalid value, so no tag is shown instead
        // of an empty one.
        QVERIFY(!pane.projectTag().isValid());
    }
};

// Runs with the application object for the GUI, which the value tests do without.
QTEST_MAIN(TestChatScreenActions)
#include "tst_chat_screen_actions.moc"

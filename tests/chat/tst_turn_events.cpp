// Tool, cloud sub-agent, approval and question events of a running turn, as
// the per-turn event loop hands them to the chat session model: what reaches
// the island, the transcript on screen, the conversation's saved state and
// the system notifications.

#include "ChatModelFixture.h"
#include "RecordingIsland.h"

#include <QTest>

using namespace vantor;
using namespace vantor::chattest;

namespace {

// Each helper below hands the same TurnContext to the model's turn runner, so what one call leaves
// in the turn decides how the next event is handled. The island and the notifier only record,
// which lets a test compare what reached them with the messages on screen and with the saved
// state.
struct TurnFixture : chattest::Fixture
{
    RecordingIsland island;
    RecordingNotifier notifier;
    TurnContext turn;

    TurnFixture()
    {
        model.setIslandAgentSink(&island);
        model.notifications()->setSystemNotifier(&notifier);
        model.setIsMessagesViewVisible(true);
        // An agent has to be selected before the next line dereferences selectedAgent(). Its id
        // "writer" and its display name "Writer" differ only in case, so the expectations below
        // show which of the two each output uses.
        model.setSelectedAgent(agent(u"writer"_qs, u"Writer"_qs));
        turn.agentAtSend = *model.selectedAgent();
        turn.agentName = u"writer"_qs;
        turn.token = QUuid::createUuid();
        startTurnIn(u"session:s1"_qs);
    }
    // The turn owns `key`; the conversation on screen is "s1".
    void startTurnIn(const QString &key)
    {
        // Loop and stream share one key here, and the token registered for it is the one the turn
        // carries. The call to show() puts "s1" on screen whatever the key is, so a key other than
        // "session:s1" leaves the turn out of sight until the caller changes the session.
        turn.loopKey = key;
        turn.streamKey = key;
        model.streamRegistry()->setStreamingToken(key, turn.token);
        show(u"s1"_qs);
    }
    void show(const QString &sessionID)
    {
        model.setCurrentSessionID(sessionID);
        // The turn stays the owner of its stream even after the user has moved to another
        // conversation; only visibility changes.
        turn.owner = true;
        // Visibility is a stored flag, not a live lookup, so it must be computed again after every
        // change of session. With "s1" on screen the scope key equals "session:s1" and the turn is
        // visible; after show("s2") it is not.
        turn.visible = model.currentSessionScopeKey() == turn.loopKey;
    }
    // Seeds the saved state under the turn's own key, so it belongs to the turn's conversation
    // whichever one is on screen. Only the message list is filled in.
    void saveState(QList<Message> messages = {})
    {
        Model::InFlightSessionState state;
        state.messages = std::move(messages);
        model.savedLiveStates()->storeInFlightSessionState(turn.loopKey, state);
    }
    // Needs an entry under the turn's loop key, because the lookup result is dereferenced without
    // a check. Call it after an event or saveState() has stored one.
    const Model::InFlightSessionState &state() const
    {
        return *model.savedLiveStates()->inFlightSessionStates().constFind(turn.loopKey);
    }

    // The default use ID makes successive calls speak about one and the same tool call, so
    // "running" followed by "completed" updates a single entry. Pass another ID to begin a second
    // call.
    void tool(const QString &name, const QString &status, const std::optional<QString> &args = {},
              const QString &useID = u"tu-1"_qs)
    {
        SSEEvent::Tool event;
        event.name = name;
        event.status = status;
        event.args = args;
        event.toolUseId = useID;
        model.turnRunner()->handleTurnToolEvent(turn, event);
    }
    void approval(const QString &requestID)
    {
        model.turnRunner()->handleTurnApprovalEvent(
                turn, {requestID, u"bash"_qs, u"{\"command\":\"ls\"}"_qs, {u"no_always"_qs}});
    }
    // The request ID names the card, as in "question-q-1", while the ID of the single question
    // inside stays "q1" for every request.
    void question(const QString &requestID, const QString &header, const QString &text)
    {
        SSEEvent::Question event;
        event.requestID = requestID;
        Question q;
        q.id = u"q1"_qs;
        q.header = header;
        q.question = text;
        event.questions = {q};
        event.autoResolutionMs = 60000;
        model.turnRunner()->handleTurnQuestionEvent(turn, event);
    }
};

QStringList messageIDs(const QList<Message> &messages)
{
    QStringList ids;
    for (const Message &m : messages)
        ids.append(m.id);
    return ids;
}

// The list must not be empty and its last message must carry a tool block; neither is checked.
const ToolBlockSnapshot &lastBlock(const QList<Message> &messages)
{
    return *messages.last().toolBlock;
}

} // namespace

class TestTurnEvents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toolEventsOnScreen()
    {
        TurnFixture f;
        Model &m = f.model;
        // The status starts out inactive, so the check for an active one further down can only
        // pass if the tool event switched it on.
        Model::StreamingStatus idle;
        idle.isActive = false;
        m.setStreamingStatus(idle);
        const quint64 scrolls = m.scrollTrigger();

        f.tool(u"bash"_qs, u"running"_qs, u"ls -la"_qs);
        QCOMPARE(m.messages().size(), 1);
        const Message &row = m.messages().last();
        QVERIFY(row.id.startsWith(u"toolblock-"));
        // Tool rows build the author's ID from the agent's ID, giving "agent-writer". Approval
        // cards use the display name instead and give "agent-Writer".
        QCOMPARE(row.author.id, u"agent-writer"_qs);
        QCOMPARE(row.author.name, u"Writer"_qs);
        QCOMPARE(lastBlock(m.messages()).tools.size(), 1);
        QCOMPARE(lastBlock(m.messages()).tools[0].status, ToolRunStatus::running);
        QVERIFY(m.streamingStatus()->isActive);
        // The island shows the tool as the detail and leaves the line alone.
        QCOMPARE(f.island.updates.size(), 1);
        QCOMPARE(f.island.updates[0].sessionID, u"s1"_qs);
        QCOMPARE(f.island.updates[0].detail, std::optional(u"bash · ls -la"_qs));
        QCOMPARE(f.island.updates[0].line, std::nullopt);
        QCOMPARE(f.island.updates[0].agent, std::optional(u"writer"_qs));
        // The shown conversation is saved with the change.
        QCOMPARE(f.state().messages, m.messages());

        f.tool(u"bash"_qs, u"completed"_qs);
        // The second event has the same use ID, so the entry changes from running to completed in
        // place and no second row appears.
        QCOMPARE(m.messages().size(), 1);
        QCOMPARE(lastBlock(m.messages()).tools[0].status, ToolRunStatus::completed);
        QCOMPARE(f.state().messages, m.messages());
        // The page keeps itself at the bottom: the request moves nothing.
        QCOMPARE(m.scrollTrigger(), scrolls);

        // An error flag denies, whatever the status word says.
        SSEEvent::Tool failed;
        // This event is built by hand because the tool() helper has no parameter for the error
        // flag. It sets no use ID, and the check therefore looks at the last tool of the block.
        failed.name = u"write_file"_qs;
        failed.status = u"completed"_qs;
        failed.isError = true;
        m.turnRunner()->handleTurnToolEvent(f.turn, failed);
        QCOMPARE(lastBlock(m.messages()).tools.last().status, ToolRunStatus::denied);
    }

    // A work plan call is dropped before it touches the messages, the island or the saved state.
    // The saved states are inspected directly because state() would need an entry to exist.
    void workPlanToolChangesNothing()
    {
        TurnFixture f;
        f.tool(u"set_work_plan"_qs, u"running"_qs, u"{}"_qs);
        QVERIFY(f.model.messages().isEmpty());
        QVERIFY(f.island.updates.isEmpty());
        QVERIFY(f.model.savedLiveStates()->inFlightSessionStates().isEmpty());
    }

    void toolEventOffScreen()
    {
        TurnFixture f;
        Model &m = f.model;
        f.saveState();
        f.show(u"s2"_qs);
        // A message of the other conversation stands on screen, so a tool row added to the wrong
        // list would show up as a second message.
        m.setMessages({message(u"other"_qs)});
        const quint64 scrolls = m.scrollTrigger();
        f.tool(u"bash"_qs, u"running"_qs);
        QCOMPARE(m.messages().size(), 1);
        QCOMPARE(m.messages()[0].id, u"other"_qs);
        QCOMPARE(m.scrollTrigger(), scrolls);
        QCOMPARE(f.island.updates.size(), 1);
        const Model::InFlightSessionState &state = f.state();
        QCOMPARE(state.messages.size(), 1);
        QVERIFY(state.messages[0].toolBlock);
        // The seeded state had nothing but an empty message list, so after one event it must read
        // as a turn that is sending and streaming with an active status.
        QVERIFY(state.isSending);
        QVERIFY(state.isStreamActive);
        QVERIFY(state.streamingStatus && state.streamingStatus->isActive);
    }

    void browserToolsAreMarked()
    {
        TurnFixture f;
        Model &m = f.model;
        m.setStreamingStatus(Model::StreamingStatus {});
        // "Browser_click", with its capital letter, does not set the browser flag, while
        // "playwright_goto" does. The second call has its own use ID so that it counts as a new
        // tool call and not as an update of the first.
        f.tool(u"Browser_click"_qs, u"running"_qs);
        QVERIFY(!m.streamingStatus()->browserToolUsedThisTurn);
        f.tool(u"playwright_goto"_qs, u"running"_qs, {}, u"tu-2"_qs);
        QVERIFY(m.streamingStatus()->browserToolUsedThisTurn);
        QVERIFY(f.state().streamingStatus->browserToolUsedThisTurn);
    }

    // Three kinds of cloud event feed one row: the first creates a "cloud_delegate" tool block,
    // and the progress and plan events then fill in the cloudProgress of that same block. The
    // message count therefore stays at one to the end.
    void cloudEvents()
    {
        TurnFixture f;
        Model &m = f.model;
        const quint64 scrolls = m.scrollTrigger();
        m.turnRunner()->handleTurnCloudAgentEvent(
                f.turn, {u"researcher"_qs, u"started"_qs, u"[researcher] Reading sources"_qs});
        // The agent's bracketed prefix is cut from the line: "[researcher] Reading sources"
        // arrives as "Reading sources". Unlike a tool event, this one fills the line and leaves
        // the detail unset.
        QCOMPARE(f.island.updates.last().line, std::optional(u"Reading sources"_qs));
        QCOMPARE(f.island.updates.last().detail, std::nullopt);
        QCOMPARE(m.messages().size(), 1);
        const ToolBlockSnapshot &block = lastBlock(m.messages());
        QCOMPARE(block.tools[0].name, u"cloud_delegate"_qs);
        QCOMPARE(block.cloudProgress->agents.size(), 1);
        QCOMPARE(block.cloudProgress->agents[0].id, u"researcher"_qs);

        m.turnRunner()->handleTurnCloudProgressEvent(f.turn, {2, 5});
        const IslandActivityUpdate &progress = f.island.updates.last();
        QCOMPARE(progress.taskCompleted, std::optional<qint64>(2));
        QCOMPARE(progress.taskTotal, std::optional<qint64>(5));
        // Compares the positions of the two digits and not the whole text, so the wording of the
        // line may change as long as the completed count comes before the total.
        QVERIFY(progress.line && progress.line->indexOf(u'2') < progress.line->indexOf(u'5'));
        QCOMPARE(lastBlock(m.messages()).cloudProgress->taskCompleted, std::optional<qint64>(2));

        m.turnRunner()->handleTurnCloudPlanEvent(f.turn, {u"research"_qs, u"1. Look"_qs, true});
        QCOMPARE(f.island.updates.last().line, std::optional(u"Plan ready"_qs));
        QCOMPARE(lastBlock(m.messages()).cloudProgress->planNeedsReview, std::optional(true));
        QCOMPARE(m.messages().size(), 1);
        QCOMPARE(f.state().messages, m.messages());
        QCOMPARE(m.scrollTrigger(), scrolls);
    }

    void approvalOnScreen()
    {
        TurnFixture f;
        Model &m = f.model;
        f.approval(u"r1"_qs);
        QCOMPARE(m.messages().size(), 1);
        const Message &card = m.messages()[0];
        QCOMPARE(card.id, u"approval-r1"_qs);
        QCOMPARE(card.channelID, u"Writer"_qs);
        QCOMPARE(card.author.id, u"agent-Writer"_qs);
        QVERIFY(card.content.isEmpty());
        QCOMPARE(card.agentAction->type, AgentAction::ActionType::approval);
        QCOMPARE(card.agentAction->label, u"Writer wants to run bash"_qs);
        QCOMPARE(card.agentAction->approval->flags, QStringList {u"no_always"_qs});
        // The request is filed under the plain session ID "s1", not under the turn's key
        // "session:s1".
        QCOMPARE(m.engineEvents()->approvalRequestRowIDs().value(u"r1"_qs), u"s1"_qs);
        QCOMPARE(f.island.approvals.size(), 1);
        QCOMPARE(f.island.approvals[0].sessionID, u"s1"_qs);
        QCOMPARE(f.island.approvals[0].requestID, u"r1"_qs);
        // The island shows the call in words, not its arguments.
        QCOMPARE(f.island.approvals[0].detail, u"ls"_qs);
        QVERIFY(f.island.approvals[0].authoritative);
        QCOMPARE(f.state().messages, m.messages());
        // Seen on screen: no notification.
        QVERIFY(f.notifier.posted.isEmpty());

        // Repeated: still one card; the island refreshes its own copy.
        f.approval(u"r1"_qs);
        QCOMPARE(m.messages().size(), 1);
        QCOMPARE(f.state().messages.size(), 1);
    }

    // The turn's conversation is the current one, but the messages view is hidden, which is enough
    // to call for a notification. The second event repeats the request ID and must add neither a
    // post nor an unread mark.
    void approvalNotifiesOnceWhenOutOfSight()
    {
        TurnFixture f;
        Model &m = f.model;
        m.setIsMessagesViewVisible(false);
        f.island.playsSounds = true;
        f.approval(u"r1"_qs);
        f.approval(u"r1"_qs);
        QCOMPARE(f.notifier.posted.size(), 1);
        QCOMPARE(f.notifier.unreadMarks, 1);
        const platform::NotificationRequest &posted = f.notifier.posted[0];
        QCOMPARE(posted.identifier, u"approval-r1"_qs);
        QVERIFY(posted.title.contains(u"Writer"));
        QVERIFY(posted.body.contains(u"bash"));
        // While the island plays sounds itself the notification is silent, so one request does not
        // sound twice. Once the island is quiet, the new request "r2" gets the standard sound.
        QCOMPARE(posted.sound, platform::NotificationRequest::Sound::none);
        QCOMPARE(posted.userInfo.value(u"sessionID"_qs).toString(), u"s1"_qs);
        // The payload carries the agent's ID, while the title shows the display name.
        QCOMPARE(posted.userInfo.value(u"agent"_qs).toString(), u"writer"_qs);

        f.island.playsSounds = false;
        f.approval(u"r2"_qs);
        QCOMPARE(f.notifier.posted.last().sound, platform::NotificationRequest::Sound::standard);
    }

    void approvalOfATurnOffScreen()
    {
        TurnFixture f;
        Model &m = f.model;
        // The earlier message "m1" makes the order visible: the card has to be appended at index 1
        // of the saved list and must not replace what was there.
        f.saveState({message(u"m1"_qs)});
        f.show(u"s2"_qs);
        m.setMessages({});
        f.approval(u"r1"_qs);
        QVERIFY(m.messages().isEmpty());
        const Model::InFlightSessionState &state = f.state();
        QCOMPARE(state.messages.size(), 2);
        QCOMPARE(state.messages[1].id, u"approval-r1"_qs);
        QVERIFY(state.isSending);
        // Notified although the messages view is visible, and about the
        // turn's own session, not the one on screen.
        QCOMPARE(f.notifier.posted.size(), 1);
        QCOMPARE(f.notifier.posted[0].userInfo.value(u"sessionID"_qs).toString(), u"s1"_qs);
        QCOMPARE(f.island.approvals[0].sessionID, u"s1"_qs);
    }

    // Covers a turn whose conversation has no session ID yet. Its card is shown as usual, but
    // there is no session to file the request under, so the map of request rows stays empty.
    void approvalOfANewTaskKey()
    {
        TurnFixture f;
        Model &m = f.model;
        m.setCurrentSessionID(std::nullopt);
        f.startTurnIn(u"pending:writer"_qs);
        // startTurnIn() has just put "s1" back on screen through show(), so the session must be
        // cleared a second time and the visible flag worked out again by hand. Without a session
        // the scope key is "pending:writer", which matches the turn.
        m.setCurrentSessionID(std::nullopt);
        f.turn.visible = m.currentSessionScopeKey() == f.turn.loopKey;
        QVERIFY(f.turn.visible);
        f.approval(u"r1"_qs);
        QVERIFY(m.engineEvents()->approvalRequestRowIDs().isEmpty());
        QCOMPARE(m.messages().size(), 1);
        QCOMPARE(m.messages()[0].id, u"approval-r1"_qs);
    }

    void questions()
    {
        TurnFixture f;
        Model &m = f.model;
        m.setIsMessagesViewVisible(false);
        // The spaces around the header and the null question text are deliberate: the notification
        // body below must fall back to the header and trim it, giving "Colour".
        f.question(u"q-1"_qs, u"  Colour  "_qs, QString());
        QCOMPARE(m.messages().size(), 1);
        const Message &card = m.messages()[0];
        QCOMPARE(card.id, u"question-q-1"_qs);
        QCOMPARE(card.agentAction->type, AgentAction::ActionType::question);
        // A question's label is just the speaker's name, whereas an approval's label is a sentence
        // such as "Writer wants to run bash".
        QCOMPARE(card.agentAction->label, u"Writer"_qs);
        QCOMPARE(card.agentAction->question->autoResolutionMs, std::optional<qint64>(60000));
        QCOMPARE(m.engineEvents()->questionRequestRowIDs().value(u"q-1"_qs), u"s1"_qs);
        QCOMPARE(f.island.interactions.size(), 1);
        QCOMPARE(f.island.interactions[0].sessionID, u"s1"_qs);
        QVERIFY(std::holds_alternative<QuestionInfo>(f.island.interactions[0].interaction));
        // A question without text is announced by its header.
        QCOMPARE(f.notifier.posted.size(), 1);
        QCOMPARE(f.notifier.posted[0].identifier, u"question-q-1"_qs);
        QCOMPARE(f.notifier.posted[0].body, u"Colour"_qs);

        // The repeat carries different text but the same request ID. The ID alone decides, so
        // there is still one card and one notification.
        f.question(u"q-1"_qs, u"Colour"_qs, u"Which one?"_qs);
        QCOMPARE(m.messages().size(), 1);
        QCOMPARE(f.notifier.posted.size(), 1);
    }

    // The engine's global copy of the request placed the card first, named
    // by its fallback and above the turn's rows that were still on their way:
    // the turn's own event moves it after them, under the turn's speaker.
    void globalCardTakesTheTurnsPlaceAndSpeaker()
    {
        TurnFixture f;
        Model &m = f.model;
        Message early = questionCard(u"q-2"_qs);
        early.author = User {u"agent-Agent"_qs, u"Agent"_qs, std::nullopt, true};
        m.setMessages({early, message(u"text"_qs, u"Let me check that."_qs)});
        f.question(u"q-2"_qs, u"Colour"_qs, u"Which one?"_qs);
        // Comparing the whole list of IDs proves a move: a copy would leave three entries, and an
        // update in place would keep the question first.
        QCOMPARE(messageIDs(m.messages()), (QStringList {u"text"_qs, u"question-q-2"_qs}));
        QCOMPARE(m.messages().last().author.name, u"Writer"_qs);
        QCOMPARE(m.messages().last().agentAction->label, u"Writer"_qs);
    }

    // A card ends the tool group above it once its calls are done; one whose
    // call still runs stays open for that call's result.
    void cardEndsAFinishedToolGroup_data()
    {
        QTest::addColumn<QString>("lastStatus");
        QTest::addColumn<bool>("closed");
        QTest::newRow("call done") << u"completed"_qs << true;
        QTest::newRow("call denied") << u"denied"_qs << true;
        QTest::newRow("call running") << u"running"_qs << false;
    }
    void cardEndsAFinishedToolGroup()
    {
        QFETCH(QString, lastStatus);
        QFETCH(bool, closed);
        TurnFixture f;
        Model &m = f.model;
        f.tool(u"file_read"_qs, u"running"_qs);
        // For the "running" row no second event is sent, so the call is still open when the card
        // arrives.
        if (lastStatus != u"running")
            f.tool(u"file_read"_qs, lastStatus);
        f.approval(u"r9"_qs);
        QCOMPARE(m.messages().size(), 2);
        QCOMPARE(m.messages().first().toolBlock->endedAt.has_value(), closed);
        QCOMPARE(f.state().messages.first().toolBlock->endedAt.has_value(), closed);
        // The result of the running call still finds its group and ends it.
        if (!closed) {
            // The block is no longer the last message, since the card follows it. The result must
            // still reach it through the shared use ID, and the tool count of one shows that the
            // running entry was updated and no new one was added.
            f.tool(u"file_read"_qs, u"completed"_qs);
            QVERIFY(m.messages().first().toolBlock->endedAt);
            QCOMPARE(m.messages().first().toolBlock->tools.size(), 1);
        }
    }

    // The turn waits for the user while an unanswered card of it shows.
    void awaitingTheUser()
    {
        TurnFixture f;
        Model &m = f.model;
        QVERIFY(!m.requestReplies()->isAwaitingUserAnswer());
        f.approval(u"r1"_qs);
        QVERIFY(m.requestReplies()->isAwaitingUserAnswer());
        // Marking the request as resolved ends the wait although the card remains in the messages.
        // Approvals and questions are each noted through their own call.
        m.requestAnswers()->noteResolvedRequestID(u"r1"_qs);
        QVERIFY(!m.requestReplies()->isAwaitingUserAnswer());
        f.question(u"q1"_qs, u"Colour"_qs, u"Which one?"_qs);
        QVERIFY(m.requestReplies()->isAwaitingUserAnswer());
        m.requestAnswers()->noteResolvedQuestionRequestID(u"q1"_qs);
        QVERIFY(!m.requestReplies()->isAwaitingUserAnswer());
        // A card left before the user's last message does not hold the turn.
        Message user = message(u"u"_qs, u"next"_qs);
        user.author.id = u"local"_qs;
        // The request "old" was never resolved, so only its place before the message by "local",
        // the user, keeps it from holding the turn.
        m.setMessages({approvalCard(u"old"_qs), user});
        QVERIFY(!m.requestReplies()->isAwaitingUserAnswer());
    }

    // What a stopped or cut-off turn leaves: its streamed text as the
    // speaker's message, then the marker line.
    void turnEndMarker_data()
    {
        QTest::addColumn<QString>("streamed");
        QTest::addColumn<QStringList>("authors");
        QTest::newRow("nothing streamed") << QString() << QStringList {u"system"_qs};
        QTest::newRow("blank streamed") << u"  \n"_qs << QStringList {u"system"_qs};
        QTest::newRow("half an answer")
                << u"Half an ans"_qs << QStringList {u"agent-writer"_qs, u"system"_qs};
    }
    // Works on a plain message list through a static function, so no fixture is needed. The time
    // is passed in, which lets the marker's timestamp be compared exactly.
    void turnEndMarker()
    {
        QFETCH(QString, streamed);
        QFETCH(QStringList, authors);
        QList<Message> messages {message(u"m"_qs, u"before"_qs)};
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
        ChatTurnRunner::appendTurnEndMarker(
                messages, streamed, {u"writer"_qs, u"Writer"_qs, std::nullopt}, u"Stopped"_qs, now);
        // One message was there before, and each expected author adds one more. With "Half an ans"
        // that makes three: the old message, the streamed text at index 1 and the marker last.
        QCOMPARE(messages.size(), 1 + authors.size());
        QStringList seen;
        for (qsizetype i = 1; i < messages.size(); ++i)
            seen.append(messages.at(i).author.id);
        QCOMPARE(seen, authors);
        QCOMPARE(messages.last().content, u"Stopped"_qs);
        QCOMPARE(messages.last().timestamp, now);
        if (authors.size() == 2) {
            QCOMPARE(messages.at(1).content, streamed);
            QCOMPARE(messages.at(1).author.name, u"Writer"_qs);
        }
    }
};

// Runs the tests on a core application without a GUI. The moc output is included after it because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTurnEvents)
#include "tst_turn_events.moc"

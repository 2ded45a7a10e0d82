// Edit and resend, and the queued-draft force send, against orlo-stub: the
// guards, the cut transcript, the edit request and its stream (with its own
// rules for each event), failures and stops, the regenerated session file;
// the force send's one combined message in place of the running turn.

#include "ChatModelFixture.h"
#include "RecordingIsland.h"
#include "chat/model/InterruptedTurns.h"
#include "core/DraftStorage.h"
#include "engine/history/SessionScope.h"
#include "engine/streams/DaemonEvent.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTest>

using namespace vantor;
using namespace vantor::chattest;

namespace {

// Reduces a transcript to its IDs in screen order, for checks where the other fields may differ
// and a failure should print a short list.
QStringList ids(const QList<Message> &messages)
{
    QStringList out;
    for (const Message &m : messages)
        out.append(m.id);
    return out;
}

QStringList contents(const QList<Message> &messages)
{
    QStringList out;
    for (const Message &m : messages)
        out.append(m.content);
    return out;
}

// The envelope of one scripted stream event. Script entries without an "event" key, such as
// await_release, delay_ms or hold_ms, steer the stub's timing instead.
QJsonObject turnEvent(const QString &name, const QJsonObject &data)
{
    return {{u"event"_qs, name}, {u"data"_qs, data}};
}

// The question "Which colour?" (one choice, "Red") under the request id.
QJsonObject questionEvent(const QString &requestID)
{
    return turnEvent(
            u"question"_qs,
            {{u"request_id"_qs, requestID},
             {u"questions"_qs,
              QJsonArray {QJsonObject {
                      {u"id"_qs, u"q1"_qs},
                      {u"question"_qs, u"Which colour?"_qs},
                      {u"options"_qs, QJsonArray {QJsonObject {{u"label"_qs, u"Red"_qs}}}}}}}});
}

QJsonObject doneEvent(const QString &reply, const QString &sessionID)
{
    return turnEvent(u"done"_qs, {{u"reply"_qs, reply}, {u"session_id"_qs, sessionID}});
}

// Body of a 402 refusal that says a refill has begun. The delay is in seconds while the test clock
// advances in milliseconds, so creditsBody(2) pairs with advance(2000).
QByteArray creditsBody(int retryAfterSeconds)
{
    return QJsonDocument(QJsonObject {{u"code"_qs, u"credits_exhausted"_qs},
                                      {u"auto_refill_started"_qs, true},
                                      {u"retry_after_seconds"_qs, retryAfterSeconds}})
            .toJson(QJsonDocument::Compact);
}

// The tests serve this with status 200, so only the body tells a draft the running turn already
// took from one that was retracted.
QByteArray alreadyCommitted()
{
    return QJsonDocument(QJsonObject {{u"status"_qs, u"already_committed"_qs}})
            .toJson(QJsonDocument::Compact);
}

// The fixed time keeps drafts independent of the wall clock.
Model::QueuedDraftMessage draft(const QString &text)
{
    return Model::QueuedDraftMessage::create(text, {}, std::nullopt,
                                             QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
}

} // namespace

class TestEditResend : public QObject
{
    Q_OBJECT

    QTemporaryDir m_engineHome;
    // One stub process serves all tests. It is declared after the engine home, so it is destroyed
    // first, before its directory is removed.
    std::unique_ptr<test::StubEngineProcess> m_stub;

    // A model over the stand-in's engine home, with the writer's stored
    // session "chat-1" (q0, a0, q1, a1) on screen.
    struct Fixture
    {
        // The order of these members matters: defaults opens a file inside dir, and the model is
        // given pointers to defaults, clock and history, so all of them must be constructed before
        // it.
        QTemporaryDir dir;
        platform::Defaults defaults {dir.filePath(QStringLiteral("defaults.ini"))};
        // Time moves only when a test advances it, so a scheduled retry cannot fire early.
        platform::ManualClock clock;
        SessionHistory history;
        Model model;
        RecordingIsland island;
        RecordingNotifier notifier;

        explicit Fixture(const QString &engineHome)
            : history(engineHome)
            , model(nullptr, &history, nullptr, nullptr,
                    Model::Environment {&defaults, &clock, QStringLiteral("/home/u/Dadeziz"), {}})
        {
            model.setIslandAgentSink(&island);
            model.notifications()->setSystemNotifier(&notifier);
            // The chat counts as visible by default. The tests that look at posted notifications
            // turn this off first.
            model.setIsMessagesViewVisible(true);
            // The agent's ID is "writer" and its display name "Writer". Both occur in author IDs
            // below, so the letter case in those checks is significant.
            model.setAgents({Model::AgentItem::defaultAgent(), agent(u"writer"_qs, u"Writer"_qs)});
        }
    };

    void storeSession(const QString &id)
    {
        // Each test starts from the same two stored turns.
        QFile::remove(m_engineHome.filePath(QString(u"agents/writer/sessions/" + id + u".json")));
        // Turn i becomes two messages at positions 2i and 2i+1. In "chat-1", index 2 is therefore
        // the question q1 and index 3 its answer a1.
        QJsonArray turns;
        for (int i = 0; i < 2; ++i)
            turns.append(QJsonObject {{u"user"_qs, QString(u"q" + QString::number(i))},
                                      {u"reply"_qs, QString(u"a" + QString::number(i))}});
        const QJsonObject session {{u"id"_qs, id},
                                   {u"title"_qs, u"Stored chat"_qs},
                                   {u"agent"_qs, u"writer"_qs},
                                   {u"turns"_qs, turns}};
        m_stub->controlCall("POST", u"/control/sessions"_qs, QJsonDocument(session).toJson());
    }

    // Opens the stored session "chat-1" on screen.
    std::unique_ptr<Fixture> openStoredSession()
    {
        // The session has to exist in the engine home before the model is asked to resume it.
        storeSession(u"chat-1"_qs);
        auto f = std::make_unique<Fixture>(m_engineHome.path());
        test::wait(f->model.sessionWindows()->resumeSession(u"chat-1"_qs,
                                                            SessionScope::named(u"writer"_qs)));
        return f;
    }

    // Parses the body of the newest request to the path. With no request it returns an empty
    // object, on which a check that a field is missing would pass, so such checks need a companion
    // that expects a present field.
    QJsonObject lastBody(const QString &path)
    {
        const QJsonArray requests = m_stub->requests(path);
        if (requests.isEmpty())
            return {};
        return QJsonDocument::fromJson(
                       requests.last().toObject().value(u"body").toString().toUtf8())
                .object();
    }

    // Checks that a finished edit left nothing behind: no token for the conversation, no
    // cancellation under way, no status and no buffered delta. QVERIFY returns only from this
    // helper, so after a failure here the calling test is marked failed but runs on.
    static void verifyReleased(Model &m, const QString &key)
    {
        QVERIFY(!m.streamRegistry()->streamingTokensBySession().contains(key));
        QVERIFY(m.streamRegistry()->streamCancellationTracker().cancellingTokens.isEmpty());
        QVERIFY(m.streamRegistry()->pendingStreamCancellations().isEmpty());
        QVERIFY(!m.isSending());
        QVERIFY(!m.isStreamActive());
        QVERIFY(!m.streamingStatus());
        QVERIFY(!m.isCancelling());
        QVERIFY(m.streamRegistry()->deltaBuffer().isEmpty());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->startAsEngine(m_engineHome.path()));
    }
    // Runs before every test and every table row. The tests compare absolute request counts, which
    // depend on the stub starting afresh.
    void init() { m_stub->reset(); }
    // Takes the port out of the process environment once the last test is done.
    void cleanupTestCase() { qunsetenv("VANTOR_ENGINE_PORT"); }

    void guardsRefuseWithoutChange()
    {
        auto f = openStoredSession();
        Model &m = f->model;
        // A copy, so the comparison at the end can detect a change made by a refused edit.
        const QList<Message> before = m.messages();
        QCOMPARE(ids(before),
                 (QStringList {u"chat-1-0"_qs, u"chat-1-1"_qs, u"chat-1-2"_qs, u"chat-1-3"_qs}));
        Message own = before[2];
        // Takes the message by value because it is moved into the call. An edit that did not start
        // gives a false result, which counts as refused.
        const auto refused = [&](Message message) {
            return !test::wait(m.turnRunner()->startEditAndResend(std::move(message), u"new"_qs));
        };
        // Index 3 is the answer a1, and only the user's own messages can be edited.
        Message agentMessage = before[3];
        QVERIFY(refused(agentMessage));
        // Each ID breaks the pattern of session ID, dash and number: another session, no number, a
        // non-number, an ID that merely begins with the same characters, and a local one.
        for (const QString &id :
             {u"chat-2-2"_qs, u"chat-1-"_qs, u"chat-1-x"_qs, u"chat-12"_qs, u"local-echo"_qs}) {
            Message other = own;
            other.id = id;
            QVERIFY2(refused(other), qPrintable(id));
        }
        // A token under the conversation's key makes it look as if a turn is streaming, without
        // any request being made.
        m.streamRegistry()->setStreamingToken(u"session:chat-1"_qs, QUuid::createUuid());
        QVERIFY(refused(own));
        // The token is removed so that the next refusal can only come from the missing session ID.
        m.streamRegistry()->setStreamingToken(u"session:chat-1"_qs, std::nullopt);
        m.setCurrentSessionID(std::nullopt);
        QVERIFY(refused(own));
        QCOMPARE(m.messages(), before);
        // The refusals happen locally: the engine was not asked once.
        QVERIFY(m_stub->requests(u"/sessions/chat-1/edit"_qs).isEmpty());
    }

    void editRegeneratesTheConversation()
    {
        auto f = openStoredSession();
        Model &m = f->model;
        // Copied out of the list, because the edit rewrites the transcript the reference would
        // point into.
        const Message edited = m.messages()[2];
        test::wait(m.turnRunner()->editMessageAndResend(edited, u"q1 again"_qs));

        const QJsonObject body = lastBody(u"/sessions/chat-1/edit"_qs);
        // The index is the message's position in the conversation, the same number that ends its
        // ID "chat-1-2".
        QCOMPARE(body.value(u"message_index").toInt(), 2);
        QCOMPARE(body.value(u"new_content").toString(), u"q1 again"_qs);
        QCOMPARE(body.value(u"channel").toString(), u"quillmar"_qs);
        QCOMPARE(body.value(u"source").toString(), u"dadeziz"_qs);
        QCOMPARE(body.value(u"agent").toString(), u"writer"_qs);
        // The text travels in new_content. The content list appears when the message has
        // attachments, as a later test shows.
        QVERIFY(!body.contains(u"content"));

        // The transcript was cut after the edited message and regrown by the
        // stream: interim text, the tool block, the final reply.
        const QList<Message> &after = m.messages();
        // Three kept messages, indexes 0 to 2, plus interim text, tool block and reply. The old
        // answer a1 is gone.
        QCOMPARE(after.size(), 6);
        QCOMPARE(after[2].id, u"chat-1-2"_qs);
        QCOMPARE(after[2].content, u"q1 again"_qs);
        QVERIFY(after[3].id.startsWith(u"preamble-"));
        QCOMPARE(after[3].author.id, u"agent-edit"_qs);
        QVERIFY(after[4].toolBlock);
        QCOMPARE(after[4].author.id, u"agent-writer"_qs);
        // A block without an end time would still count as running after the reply.
        QVERIFY(after[4].toolBlock->endedAt);
        QCOMPARE(after[5].content, u"Hello, world"_qs);
        QVERIFY(after[5].usage);
        QVERIFY(!m.error());
        verifyReleased(m, u"session:chat-1"_qs);
        // The cached window holds the transcript from before the edit and must be dropped, or
        // reopening could show the old answer.
        QVERIFY(!m.sessionWindows()->cachedSessionWindows().contains(u"writer::chat-1"_qs));
        QVERIFY(m.engineEvents()->recentSSEDoneSessions().contains(u"chat-1"_qs));
        // Searches all updates, since the position of the one with the new prompt among them is
        // not part of the rule.
        QVERIFY(std::any_of(f->island.updates.cbegin(), f->island.updates.cend(),
                            [](const IslandActivityUpdate &update) {
                                return update.userPrompt == std::optional(u"q1 again"_qs);
                            }));
        // The island row the edit set working is finished with the reply.
        QVERIFY(!f->island.finishes.isEmpty());
        QCOMPARE(f->island.finishes.last().kind, RecordingIsland::Finish::Kind::done);
        QCOMPARE(f->island.finishes.last().sessionID, u"chat-1"_qs);
        QCOMPARE(f->island.finishes.last().text, std::optional(u"Hello, world"_qs));

        // Reopened, the conversation reads back from the rewritten file, the
        // regenerated turn's steps included.
        test::wait(
                m.sessionWindows()->resumeSession(u"chat-1"_qs, SessionScope::named(u"writer"_qs)));
        // Reopened rows take their IDs from the file, so the live "preamble-" row is now
        // "chat-1-3". The tool block sits at position 4 under an ID of its own kind, which is why
        // the reply is number 5.
        QCOMPARE(ids(m.messages()),
                 (QStringList {u"chat-1-0"_qs, u"chat-1-1"_qs, u"chat-1-2"_qs, u"chat-1-3"_qs,
                               u"chat-1-session-toolblock-1"_qs, u"chat-1-5"_qs}));
        QCOMPARE(m.messages()[2].content, u"q1 again"_qs);
        QCOMPARE(m.messages()[3].content, u"Let me check that."_qs);
        QVERIFY(m.messages()[4].toolBlock);
        QCOMPARE(m.messages()[5].content, u"Hello, world"_qs);
    }

    // The regenerated turn of the default agent is signed with one name, the
    // reply's: its rows do not show under two headers.
    void aDefaultAgentTurnKeepsOneName()
    {
        // The default agent's sessions lie directly under sessions/, not under agents/, so
        // storeSession() does not fit here.
        QFile::remove(m_engineHome.filePath(u"sessions/chat-d.json"_qs));
        const QJsonObject session {
                {u"id"_qs, u"chat-d"_qs},
                {u"title"_qs, u"Default chat"_qs},
                {u"turns"_qs,
                 QJsonArray {QJsonObject {{u"user"_qs, u"q0"_qs}, {u"reply"_qs, u"a0"_qs}}}}};
        m_stub->controlCall("POST", u"/control/sessions"_qs, QJsonDocument(session).toJson());
        Fixture f(m_engineHome.path());
        Model &m = f.model;
        m.setSelectedAgent(Model::AgentItem::defaultAgent());
        test::wait(m.sessionWindows()->resumeSession(u"chat-d"_qs, SessionScope::defaultScope()));
        QCOMPARE(m.messages().size(), 2);
        test::wait(m.turnRunner()->editMessageAndResend(m.messages()[0], u"q0 again"_qs));
        QStringList names;
        // Skips the edited question, whose author is the user.
        for (const Message &message : m.messages().mid(1))
            names.append(message.author.name);
        // With a single row the comparison below would hold whatever the name was.
        QVERIFY(names.size() >= 2);
        // Builds a list of the same length filled with the reply's name, so a differing row shows
        // up in the failure text.
        QCOMPARE(names, QStringList(names.size(), names.last()));
    }

    void attachmentsOfAStoredMessageAreReferenced()
    {
        auto f = openStoredSession();
        Model &m = f->model;
        // A stored message may name any file; its bytes are not uploaded.
        Message edited = m.messages()[2];
        Attachment picture;
        picture.kind = Attachment::Kind::image;
        picture.filename = u"id_rsa.png"_qs;
        picture.mimeType = u"image/png"_qs;
        picture.byteSize = 10;
        // The file is never created. The test needs only the path, because a reference to it is
        // sent and not its contents.
        picture.filePath = m_engineHome.filePath(u"id_rsa"_qs);
        edited.attachments = QList {picture};
        test::wait(m.turnRunner()->editMessageAndResend(edited, u"look"_qs));
        const QJsonArray content =
                lastBody(u"/sessions/chat-1/edit"_qs).value(u"content").toArray();
        // One entry: the picture's reference. The typed words "look" are not repeated in this
        // list.
        QCOMPARE(content.size(), 1);
        QCOMPARE(content[0].toObject().value(u"type").toString(), u"file_ref"_qs);
        QCOMPARE(content[0].toObject().value(u"file_path").toString(), *picture.filePath);
    }

    void errorEventRestoresAndReadsOn()
    {
        auto f = openStoredSession();
        Model &m = f->model;
        const QList<Message> before = m.messages();
        // The error arrives in mid-stream, and the two events after it show that reading goes on:
        // the delta must leave no row, while the done event still counts.
        m_stub->scriptTurns(QJsonArray {
                turnEvent(u"assistant_text"_qs, {{u"text"_qs, u"Working"_qs}}),
                turnEvent(u"error"_qs, {{u"error"_qs, u"model overloaded"_qs}}),
                turnEvent(u"delta"_qs, {{u"text"_qs, u"late"_qs}}),
                doneEvent(u"After the error"_qs, u"chat-1"_qs),
        });
        test::wait(m.turnRunner()->editMessageAndResend(before[0], u"q0 again"_qs));
        QCOMPARE(m.error(), std::optional(u"model overloaded"_qs));
        // The pre-edit transcript came back, and the done event added to it.
        QCOMPARE(m.messages().size(), before.size() + 1);
        // The interim "Working" and the edited wording are both gone from the restored part, and
        // the old answers are back.
        QCOMPARE(m.messages().mid(0, before.size()), before);
        QCOMPARE(m.messages().last().content, u"After the error"_qs);
        verifyReleased(m, u"session:chat-1"_qs);

        // A stopped engine turn's error text is not shown, nothing restored.
        m.setError(std::nullopt);
        // This script ends with the error and has no done event, so what stays on screen comes
        // from the events before it.
        m_stub->scriptTurns(QJsonArray {
                turnEvent(u"assistant_text"_qs, {{u"text"_qs, u"Working"_qs}}),
                turnEvent(u"error"_qs, {{u"error"_qs, u"run: context canceled"_qs}}),
        });
        const Message first = m.messages()[0];
        test::wait(m.turnRunner()->editMessageAndResend(first, u"changed"_qs));
        QVERIFY(!m.error());
        // The transcript held five messages before this edit. Two remain, the edited question and
        // the interim text, which shows that nothing was restored.
        QCOMPARE(m.messages().size(), 2);
        QCOMPARE(m.messages()[0].content, u"changed"_qs);
        QVERIFY(m.messages()[1].id.startsWith(u"preamble-"));
    }

    void editStreamEvents()
    {
        auto f = openStoredSession();
        Model &m = f->model;
        // With the chat hidden, the requests are also posted as system notifications, which are
        // checked below.
        m.setIsMessagesViewVisible(false);
        const QJsonObject approval {
                {u"request_id"_qs, u"ap-9"_qs}, {u"tool"_qs, u"bash"_qs}, {u"args"_qs, u"ls"_qs}};
        // The script mixes events that make a row with events that must not. The work plan tool,
        // the cloud progress and the partial text leave no row of their own.
        m_stub->scriptTurns(QJsonArray {
                turnEvent(u"tool"_qs,
                          {{u"tool"_qs, u"set_work_plan"_qs}, {u"status"_qs, u"running"_qs}}),
                turnEvent(u"tool"_qs,
                          {{u"tool"_qs, u"grep"_qs},
                           {u"status"_qs, u"completed"_qs},
                           {u"is_error"_qs, true},
                           {u"tool_use_id"_qs, u"t1"_qs}}),
                turnEvent(u"approval"_qs, approval),
                turnEvent(u"approval"_qs, approval),
                turnEvent(u"cloud_progress"_qs, {{u"completed"_qs, 1}, {u"total"_qs, 2}}),
                turnEvent(u"delta"_qs, {{u"text"_qs, u"partial text"_qs}}),
                doneEvent(u"   "_qs, u"chat-1"_qs),
        });
        test::wait(m.turnRunner()->editMessageAndResend(m.messages()[2], u"q1"_qs));
        const QList<Message> &after = m.messages();
        // Unchanged text: the message stays, what followed it is gone.
        QCOMPARE(after[2].content, u"q1"_qs);
        // Three kept messages, one tool block and one approval card.
        QCOMPARE(after.size(), 5);
        QVERIFY(after[3].toolBlock);
        // Only grep is listed in the block; set_work_plan is kept out of it.
        QCOMPARE(after[3].toolBlock->tools.size(), 1);
        // The event says "completed" but carries is_error, and the error flag decides the status
        // shown.
        QCOMPARE(after[3].toolBlock->tools[0].status, ToolRunStatus::denied);
        // One card for the request, however often it is announced; the card
        // is labelled with the tool.
        QCOMPARE(after[4].id, u"approval-ap-9"_qs);
        QCOMPARE(after[4].agentAction->label, u"bash"_qs);
        QCOMPARE(after[4].author.id, u"agent-Writer"_qs);
        // An empty reply adds nothing.
        QCOMPARE(f->notifier.posted.size(), 2);
        QCOMPARE(f->notifier.posted[0].identifier, u"approval-ap-9"_qs);
        QCOMPARE(f->notifier.posted[0].userInfo.value(u"sessionID"_qs).toString(), u"chat-1"_qs);
        // The island recorded two interactions although the transcript has a single card: folding
        // repeats together applies to the transcript.
        QCOMPARE(f->island.interactions.size(), 2);
        QCOMPARE(f->island.interactions[0].title, u"Writer"_qs);
        QVERIFY(f->island.updates.size() >= 2);
        // The index relies on the order of the updates; the one for grep is the second.
        QCOMPARE(f->island.updates[1].detail, std::optional(u"grep"_qs));
        verifyReleased(m, u"session:chat-1"_qs);
    }

    // The engine announces an edit's question on its global stream as well as
    // on the edit's own, and the global copy can come first: the question
    // shows on one card, where the edit asked it and under the edit's
    // speaker, not a second one under a header of its own.
    void aRequestAnnouncedTwiceShowsOneCard()
    {
        auto f = openStoredSession();
        Model &m = f->model;
        // The stub pauses at await_release until the test releases the name "asked". That leaves a
        // gap in which the global copy can arrive before the edit's own question.
        m_stub->scriptTurns(QJsonArray {
                turnEvent(u"assistant_text"_qs, {{u"text"_qs, u"Let me ask"_qs}}),
                QJsonObject {{u"await_release"_qs, u"asked"_qs}},
                questionEvent(u"qu-7"_qs),
                doneEvent(u"Thanks"_qs, u"chat-1"_qs),
        });
        // Not waited for yet: the edit has to stay in progress while the test acts in the middle
        // of it.
        auto editing = m.turnRunner()->editMessageAndResend(m.messages()[2], u"ask me"_qs);
        // Four messages are the three kept ones and the interim text, so the stub has reached its
        // pause.
        QTRY_COMPARE_WITH_TIMEOUT(m.messages().size(), 4, 20000);
        DaemonEvent::QuestionRequest global;
        global.requestID = u"qu-7"_qs;
        global.sessionID = u"chat-1"_qs;
        Question asked;
        asked.id = u"q1"_qs;
        asked.question = u"Which colour?"_qs;
        global.questions = {asked};
        // Feeds the global announcement in directly, with the same request ID as the scripted one.
        m.engineEvents()->handleDaemonEvent(DaemonEvent {global});
        // The global copy already shows a card, so the edit's own copy has to find it and not add
        // another.
        QCOMPARE(m.messages().size(), 5);
        // Lets the stub go on to send its own question event and then the reply.
        m_stub->controlCall("POST", u"/control/turns/release"_qs,
                            QJsonDocument(QJsonObject {{u"name"_qs, u"asked"_qs}}).toJson());
        test::wait(std::move(editing));
        QStringList cards;
        for (const Message &message : m.messages())
            if (message.agentAction)
                cards.append(message.id + u'=' + message.author.id);
        // Pairs each card's ID with its author, so the check covers both the number of cards and
        // the speaker they stand under.
        QCOMPARE(cards, QStringList {u"question-qu-7=agent-Writer"_qs});
        // Position 4 is right after the interim text, where the edit asked its question.
        QCOMPARE(m.messages()[4].id, u"question-qu-7"_qs);
        QCOMPARE(m.messages().last().content, u"Thanks"_qs);
    }

    // A question the edit asked no longer waits once the edit ends without
    // its answer (stopped, or broken off by the engine), as for a message
    // sent afresh: its card leaves the conversation and the island, its row
    // waits no longer, whoever counts it is told, and the island's row says
    // how the edit ended.
    void editEndedWhileItsQuestionWaits_data()
    {
        // The rows differ in who ends the edit, the user or the engine, and in the closing line
        // that the transcript shows for it.
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("marker");
        QTest::newRow("stopped") << true << u"Stopped"_qs;
        QTest::newRow("broken off") << false << u"Interrupted"_qs;
    }
    void editEndedWhileItsQuestionWaits()
    {
        QFETCH(bool, stopped);
        QFETCH(QString, marker);
        auto f = openStoredSession();
        Model &m = f->model;
        // The error after the pause is reached only in the "broken off" row. In the other row the
        // edit is stopped while the stub still waits.
        m_stub->scriptTurns(QJsonArray {
                questionEvent(u"qu-8"_qs),
                QJsonObject {{u"await_release"_qs, u"asked"_qs}},
                turnEvent(u"error"_qs,
                          {{u"error"_qs, u"request failed"_qs},
                           {u"code"_qs, u"idempotent_request_failed"_qs}}),
        });
        // The spy has to exist before the edit begins, as it records only signals emitted after
        // its creation.
        QSignalSpy settled(m.engineEvents(), &ChatEngineEvents::requestSettled);
        auto editing = m.turnRunner()->editMessageAndResend(m.messages()[2], u"ask me"_qs);
        // The card must be up before the edit is ended, otherwise there would be no waiting
        // question to withdraw.
        QTRY_VERIFY_WITH_TIMEOUT(m.containsMessage(u"question-qu-8"_qs), 20000);
        QVERIFY(m.engineEvents()->awaitingApprovalRowIDs().contains(u"chat-1"_qs));
        if (stopped)
            test::wait(m.turnRunner()->stopCurrentTurn(true, true, false));
        else
            m_stub->controlCall("POST", u"/control/turns/release"_qs,
                                QJsonDocument(QJsonObject {{u"name"_qs, u"asked"_qs}}).toJson());
        // Both ways of ending must let the edit's own task finish, and the checks below look at
        // the state after that.
        test::wait(std::move(editing));
        QVERIFY(!m.containsMessage(u"question-qu-8"_qs));
        // The closing line is the last row, so the card was removed and not just covered by it.
        QCOMPARE(m.messages().last().content, marker);
        QVERIFY(!m.engineEvents()->awaitingApprovalRowIDs().contains(u"chat-1"_qs));
        QVERIFY(!m.engineEvents()->questionRequestRowIDs().contains(u"qu-8"_qs));
        QVERIFY(f->island.resolvedRequests.contains(u"qu-8"_qs));
        // The signal's first argument is the request ID. Any emission for this question is enough,
        // whatever else was settled.
        QVERIFY(std::any_of(settled.cbegin(), settled.cend(), [](const QList<QVariant> &args) {
            return args.at(0).toString() == u"qu-8"_qs;
        }));
        QVERIFY(!f->island.finishes.isEmpty());
        QCOMPARE(f->island.finishes.last().sessionID, u"chat-1"_qs);
        // A stop by the user is an orderly end for the island, while a break by the engine is a
        // failure.
        QCOMPARE(f->island.finishes.last().kind,
                 stopped ? RecordingIsland::Finish::Kind::done
                         : RecordingIsland::Finish::Kind::failed);
        // Nor does the saved state bring the card back when the
        // conversation is shown again.
        const Model::InFlightSessionState saved =
                m.savedLiveStates()->inFlightSessionStates().value(u"session:chat-1"_qs);
        // value() gives an empty state when none was saved, so this holds with no saved state as
        // well as with one that lacks the card.
        QVERIFY(std::none_of(saved.messages.cbegin(), saved.messages.cend(),
                             [](const Message &shown) { return shown.id == u"question-qu-8"; }));
    }

    void requestFailures()
    {
        auto f = openStoredSession();
        Model &m = f->model;
        const QList<Message> before = m.messages();
        // The prepared answer is used for the next matching request only; later ones are served
        // normally.
        m_stub->failNext(u"POST"_qs, u"/sessions/chat-1/edit"_qs, 500,
                         "{\"error\":\"edit broke\"}");
        test::wait(m.turnRunner()->editMessageAndResend(before[2], u"changed"_qs));
        QVERIFY(m.error());
        QCOMPARE(m.messages(), before);
        // The saved copy of the conversation must be rolled back along with the screen, or
        // switching away and back would bring the failed edit up again.
        QCOMPARE(m.savedLiveStates()->inFlightSessionStates().value(u"session:chat-1"_qs).messages,
                 before);
        verifyReleased(m, u"session:chat-1"_qs);
        // The engine took nothing: the edited words, whose editor closed as
        // they were sent, are back in the composer.
        QVERIFY(m.composerDrafts()->composerInjection());
        QCOMPARE(m.composerDrafts()->composerInjection()->text, u"changed"_qs);
        // An interrupted turn is remembered only when the engine took the edit, as
        // failureOffScreenKeepsWhatTheEngineTook() shows.
        QVERIFY(interruptedTurnsOfSession(f->defaults, u"chat-1"_qs).isEmpty());
        // Cleared so that the words handed back by the first failure do not linger into the second
        // part.
        m.composerDrafts()->setComposerInjection(std::nullopt);

        // Out of credits while a refill runs: nothing shown, retried once.
        m.setError(std::nullopt);
        m_stub->failNext(u"POST"_qs, u"/sessions/chat-1/edit"_qs, 402, creditsBody(2));
        test::wait(m.turnRunner()->editMessageAndResend(before[2], u"changed"_qs));
        QVERIFY(!m.creditsError());
        QVERIFY(!m.error());
        QCOMPARE(m.messages(), before);
        // One request failed with 500 and one with 402. The retry has not gone out, because the
        // clock has not moved.
        QCOMPARE(m_stub->requests(u"/sessions/chat-1/edit"_qs).size(), 2);
        // 2000 ms is the announced two seconds, so the retry falls due and makes the third
        // request.
        f->clock.advance(2000);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/sessions/chat-1/edit"_qs).size(), 3, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!m.isRetryingAfterRefill(), 20000);
        // The retry must carry the edited words again, though the transcript was rolled back in
        // between.
        QCOMPARE(lastBody(u"/sessions/chat-1/edit"_qs).value(u"new_content").toString(),
                 u"changed"_qs);
        QCOMPARE(m.messages().last().content, u"Hello, world"_qs);
        QVERIFY(!m.creditsError());
    }

    // The retry edits only the conversation it was refused in. When the user
    // has moved on, the conversation on screen gets no banner and no edit;
    // the refused one keeps the refusal and the edited text in its composer
    // draft, after what the user had typed there, and shows both on return.
    void creditsRetryAfterSwitch()
    {
        // Stored before the first conversation opens, so there is a second one to switch to later.
        storeSession(u"chat-2"_qs);
        auto f = openStoredSession();
        Model &m = f->model;
        const QList<Message> before = m.messages();
        // Taken while "chat-1" is on screen, because currentDraftKey() follows the conversation
        // shown.
        const Model::OptionalString draftKey = m.currentDraftKey();
        QVERIFY(draftKey);
        m.composerDrafts()->setDraftText(u"half typed"_qs, draftKey);
        m_stub->failNext(u"POST"_qs, u"/sessions/chat-1/edit"_qs, 402, creditsBody(1));
        test::wait(m.turnRunner()->editMessageAndResend(before[2], u"once more"_qs));
        QCOMPARE(m.messages(), before);
        QVERIFY(m.isRetryingAfterRefill());

        test::wait(
                m.sessionWindows()->resumeSession(u"chat-2"_qs, SessionScope::named(u"writer"_qs)));
        // Remembers the other conversation as it looked before the retry fell due, to show that
        // the retry left it alone.
        const QList<Message> other = m.messages();
        f->clock.advance(1000);
        QTRY_VERIFY_WITH_TIMEOUT(!m.isRetryingAfterRefill(), 20000);
        // Still only the refused request: the due retry was given up and not sent.
        QCOMPARE(m_stub->requests(u"/sessions/chat-1/edit"_qs).size(), 1);
        QVERIFY(m_stub->requests(u"/sessions/chat-2/edit"_qs).isEmpty());
        QVERIFY(!m.creditsError());
        QVERIFY(!m.error());
        QCOMPARE(m.messages(), other);
        // The edited text is appended to what was typed, after an empty line, so neither is lost.
        QCOMPARE(m.composerDrafts()->draftText(draftKey),
                 Model::OptionalString(u"half typed\n\nonce more"_qs));
        // The conversation on screen must not receive a draft that belongs to the other one.
        QVERIFY(!m.composerDrafts()->draftText(m.currentDraftKey()));

        test::wait(
                m.sessionWindows()->resumeSession(u"chat-1"_qs, SessionScope::named(u"writer"_qs)));
        // The refusal was kept with its conversation and appears only now that the user is back in
        // it.
        QVERIFY(m.creditsError());
        QVERIFY(m.creditsError()->autoRefillStarted);
        QCOMPARE(m.currentDraftKey(), draftKey);
        QCOMPARE(m.composerDrafts()->draftText(draftKey),
                 Model::OptionalString(u"half typed\n\nonce more"_qs));
        // Nothing is edited behind the user's back: the transcript is the
        // stored one and no further request went out.
        QCOMPARE(ids(m.messages()), ids(before));
        QCOMPARE(m_stub->requests(u"/sessions/chat-1/edit"_qs).size(), 1);
        verifyReleased(m, u"session:chat-1"_qs);
    }

    // Still on screen, but a turn of the conversation streams when the retry
    // is due: the edit cannot start, so the refusal shows and the edited text
    // goes back into the composer.
    void creditsRetryRefusedOnScreen()
    {
        auto f = openStoredSession();
        Model &m = f->model;
        const QList<Message> before = m.messages();
        m_stub->failNext(u"POST"_qs, u"/sessions/chat-1/edit"_qs, 402, creditsBody(1));
        test::wait(m.turnRunner()->editMessageAndResend(before[2], u"once more"_qs));
        QVERIFY(m.isRetryingAfterRefill());
        // A made-up token stands for another turn of this conversation, which is one of the
        // conditions that keep an edit from starting.
        m.streamRegistry()->setStreamingToken(u"session:chat-1"_qs, QUuid::createUuid());
        f->clock.advance(1000);
        QTRY_VERIFY_WITH_TIMEOUT(!m.isRetryingAfterRefill(), 20000);
        QCOMPARE(m_stub->requests(u"/sessions/chat-1/edit"_qs).size(), 1);
        QVERIFY(m.creditsError());
        QVERIFY(m.composerDrafts()->composerInjection());
        // On screen the words go back through the composer injection, whereas after a switch they
        // are put into the stored draft.
        QCOMPARE(m.composerDrafts()->composerInjection()->text, u"once more"_qs);
        QCOMPARE(m.messages(), before);
    }

    // The engine took the edit and broke it off (a failure record, handled
    // like a broken stream) while another conversation was on screen: the
    // edited conversation's saved state keeps the edit as the engine holds
    // it (the edited words, what the engine said, the "Interrupted" line),
    // not the transcript from before it, and remembers the cut.
    void failureOffScreenKeepsWhatTheEngineTook()
    {
        auto f = openStoredSession();
        Model &m = f->model;
        const QList<Message> before = m.messages();
        // The delay leaves 400 ms between the interim text and the failure, in which the test
        // switches conversations.
        m_stub->scriptTurns(QJsonArray {
                turnEvent(u"assistant_text"_qs, {{u"text"_qs, u"Working"_qs}}),
                QJsonObject {{u"delay_ms"_qs, 400}},
                // A failure record, handled like a broken stream.
                turnEvent(u"error"_qs,
                          {{u"error"_qs, u"request failed"_qs},
                           {u"code"_qs, u"idempotent_request_failed"_qs}}),
        });
        auto editing = m.turnRunner()->editMessageAndResend(before[0], u"changed"_qs);
        // Editing index 0 cuts everything after it, so the edited question and "Working" make two
        // rows.
        QTRY_COMPARE_WITH_TIMEOUT(m.messages().size(), 2, 20000);
        // Another conversation goes on screen while the edit streams.
        m.beginConversationSwitch();
        // The switch is made by hand with an invented session and message, so any row the edit
        // added to the screen would stand out.
        m.setCurrentSessionID(u"other"_qs);
        m.setMessages({message(u"other-1"_qs)});
        test::wait(std::move(editing));
        QCOMPARE(ids(m.messages()), QStringList {u"other-1"_qs});
        // The failure belongs to the conversation that left the screen, so it shows in the saved
        // state below and not here.
        QVERIFY(!m.error());
        const Model::InFlightSessionState saved =
                m.savedLiveStates()->inFlightSessionStates().value(u"session:chat-1"_qs);
        // The saved rows are those of the edit itself. The old answers are not restored, in
        // contrast to a request the engine refused outright.
        QCOMPARE(contents(saved.messages),
                 (QStringList {u"changed"_qs, u"Working"_qs, u"Interrupted"_qs}));
        // The edited question keeps its original ID, so it is still the same message with new
        // words.
        QCOMPARE(saved.messages.first().id, before.first().id);
        // The cut is kept in the defaults store under the session, with the edited text and not
        // the original.
        const QList<InterruptedTurn> cut = interruptedTurnsOfSession(f->defaults, u"chat-1"_qs);
        QCOMPARE(cut.size(), 1);
        QCOMPARE(cut.first().text, u"changed"_qs);
        QVERIFY(saved.error);
        QVERIFY(!saved.isSending);
        QVERIFY(!m.streamRegistry()->streamingTokensBySession().contains(u"session:chat-1"_qs));
    }

    void stoppingAnEdit()
    {
        auto f = openStoredSession();
        Model &m = f->model;
        // The hold of 300000 ms is far longer than the 20000 ms waits in this test, so the edit
        // cannot end by itself and "never" cannot arrive in time.
        m_stub->scriptTurns(QJsonArray {
                turnEvent(u"assistant_text"_qs, {{u"text"_qs, u"Working"_qs}}),
                QJsonObject {{u"hold_ms"_qs, 300000}},
                doneEvent(u"never"_qs, u"chat-1"_qs),
        });
        auto editing = m.turnRunner()->editMessageAndResend(m.messages()[2], u"changed"_qs);
        // Three kept messages and the interim text: the edit is now under way and there is
        // something to stop.
        QTRY_COMPARE_WITH_TIMEOUT(m.messages().size(), 4, 20000);
        test::wait(m.turnRunner()->stopCurrentTurn(true, true, false));
        // The edit's own task has to end as well before its leftovers are checked.
        test::wait(std::move(editing));
        QVERIFY(!m.error());
        // What the edit streamed, then the line that says it was stopped.
        QCOMPARE(m.messages().size(), 5);
        QVERIFY(m.messages()[3].id.startsWith(u"preamble-"));
        // The closing line is authored by the system and not by the agent.
        QCOMPARE(m.messages()[4].author.id, u"system"_qs);
        verifyReleased(m, u"session:chat-1"_qs);
    }

    void approvalAndQuestionOfATurn()
    {
        auto f = openStoredSession();
        Model &m = f->model;
        m.setIsMessagesViewVisible(false);
        // Returns the request ID, which is the part of the card's ID after the prefix:
        // "approval-x" gives "x". With no such card the result is empty, so the lambda also serves
        // as a condition to wait for.
        const auto cardWithPrefix = [&](const QString &prefix) -> std::optional<QString> {
            for (const Message &message : m.messages()) {
                if (message.id.startsWith(prefix))
                    return message.id.mid(prefix.size());
            }
            return std::nullopt;
        };
        // No script is set here; the bracketed words in the message take its place. The call is
        // not waited for, since the turn cannot finish until both requests are answered.
        auto sending = m.turnRunner()->sendMessage(u"tidy up [approval] [question]"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(cardWithPrefix(u"approval-"_qs), 20000);
        const QString approvalID = *cardWithPrefix(u"approval-"_qs);
        // The request is tied to the conversation's row, which is how the list can show that it
        // waits.
        QCOMPARE(m.engineEvents()->approvalRequestRowIDs().value(approvalID), u"chat-1"_qs);
        QCOMPARE(f->island.approvals.size(), 1);
        QCOMPARE(f->island.approvals[0].tool, u"bash"_qs);
        QCOMPARE(f->notifier.posted.size(), 1);
        QCOMPARE(f->notifier.posted[0].identifier, QString(u"approval-" + approvalID));
        // The turn waits for the answer, then asks its question.
        QVERIFY(test::wait(m.requestReplies()->respondToApproval(approvalID, u"allow"_qs))
                        .succeeded());
        QCOMPARE(lastBody(u"/approval"_qs).value(u"request_id").toString(), approvalID);
        // The question can appear only after the approval was answered, so the order of these
        // steps cannot be changed.
        QTRY_VERIFY_WITH_TIMEOUT(cardWithPrefix(u"question-"_qs), 20000);
        const QString questionID = *cardWithPrefix(u"question-"_qs);
        QCOMPARE(f->island.interactions.size(), 1);
        QCOMPARE(f->notifier.posted.last().body, u"Which colour should the chart use?"_qs);
        // The answers map each question's ID to a list of chosen labels, here "Red" for "q1".
        QVERIFY(test::wait(m.requestReplies()->answerQuestion(questionID, u"answer"_qs,
                                                              {{u"q1"_qs, {u"Red"_qs}}}))
                        .succeeded());
        // With both answers given the turn can run to its end.
        test::wait(std::move(sending));
        QCOMPARE(m.messages().last().content, u"Hello, world"_qs);
        // Both cards stay answered in the transcript.
        QVERIFY(cardWithPrefix(u"approval-"_qs));
        // The decision is stored under the request ID, which lets the card that stays in the
        // transcript show what was chosen.
        QCOMPARE(m.requestAnswers()->approvalDecisions().value(approvalID), u"allow"_qs);
        QCOMPARE(m.requestAnswers()->questionAnswers().value(questionID),
                 (Model::QuestionAnswers {{u"q1"_qs, {u"Red"_qs}}}));
        QVERIFY(!m.isSending());
    }

    void cloudDelegateOfATurn()
    {
        auto f = openStoredSession();
        Model &m = f->model;
        test::wait(m.turnRunner()->sendMessage(u"research this [cloud]"_qs));
        // Points into the model's own list. That is sound here because the turn is over and
        // nothing below changes the messages.
        const Message *cloud = nullptr;
        for (const Message &message : m.messages()) {
            if (message.toolBlock && message.toolBlock->cloudProgress)
                cloud = &message;
        }
        QVERIFY(cloud);
        const CloudProgressSnapshot &progress = *cloud->toolBlock->cloudProgress;
        QCOMPARE(progress.agents.size(), 1);
        QCOMPARE(progress.agents[0].id, u"researcher"_qs);
        QCOMPARE(progress.agents[0].status, u"completed"_qs);
        QCOMPARE(progress.taskCompleted, std::optional<qint64>(3));
        QCOMPARE(progress.taskTotal, std::optional<qint64>(3));
        QCOMPARE(progress.planType, std::optional(u"research"_qs));
        QCOMPARE(m.messages().last().content, u"Hello, world"_qs);
        // Updates sent during the run may carry other counts or none, so one with the final total
        // of 3 is enough.
        const bool counted = std::any_of(
                f->island.updates.cbegin(), f->island.updates.cend(),
                [](const IslandActivityUpdate &update) { return update.taskTotal == 3; });
        QVERIFY(counted);
    }

    void forceSendCombinesTheQueue()
    {
        auto f = openStoredSession();
        Model &m = f->model;
        const QString key = u"session:chat-1"_qs;
        // The middle draft is blank. It must not reach the message, but it still has to leave the
        // queue.
        m.updateQueuedDraftMessageStore([&](Model::QueuedDraftStore &store) {
            store.setItems({draft(u"a"_qs), draft(u"  "_qs), draft(u"b"_qs)}, key);
        });
        // " b \n" trims to the last queued draft, so it counts as a repeat and is not sent twice.
        test::wait(m.turnRunner()->forceSendQueuedDrafts(u" b \n"_qs, {}, std::nullopt));
        // One retract for each queued draft, the blank one included.
        QCOMPARE(m_stub->requests(u"/inject/retract"_qs).size(), 3);
        QCOMPARE(m_stub->requests(u"/cancel"_qs).size(), 1);
        const QJsonObject body = lastBody(u"/message"_qs);
        // Three drafts and the typed text shrink to two parts joined by an empty line.
        QCOMPARE(body.value(u"text").toString(), u"a\n\nb"_qs);
        QCOMPARE(body.value(u"session_id").toString(), u"chat-1"_qs);
        // The combined message continues the stored session and must not open a new one.
        QVERIFY(!body.contains(u"new_session"));
        QCOMPARE(m.currentSessionID(), std::optional(u"chat-1"_qs));
        QVERIFY(m.queuedDraftMessageStore().itemsByKey.isEmpty());
        // A mark left behind would claim that there are drafts to send when the queue is already
        // empty.
        QVERIFY(!m.queuedDraftDrainCoordinator().readySessionKeys.contains(key));
    }

    void forceSendLeavesCommittedDraftsOut()
    {
        auto f = openStoredSession();
        Model &m = f->model;
        const QString key = u"session:chat-1"_qs;
        // Kept in a variable because the second part queues the same draft again.
        const Model::QueuedDraftMessage taken = draft(u"taken"_qs);
        m.updateQueuedDraftMessageStore(
                [&](Model::QueuedDraftStore &store) { store.setItems({taken}, key); });
        // Everything queued is already in the running turn, nothing typed:
        // the turn goes on, the draft leaves the queue.
        m_stub->failNext(u"POST"_qs, u"/inject/retract"_qs, 200, alreadyCommitted());
        test::wait(m.turnRunner()->forceSendQueuedDrafts(QString(), {}, std::nullopt));
        QVERIFY(m.queuedDraftMessageStore().items(key).isEmpty());
        // Cancelling would break off the very turn that already contains the draft.
        QVERIFY(m_stub->requests(u"/cancel"_qs).isEmpty());
        QVERIFY(m_stub->requests(u"/message"_qs).isEmpty());

        // With text typed, only the typed text goes out.
        m.updateQueuedDraftMessageStore([&](Model::QueuedDraftStore &store) {
            // Two drafts are queued, but only one retract will be answered as already committed.
            // The other draft can still be sent.
            store.setItems({taken, draft(u"kept"_qs)}, key);
        });
        m_stub->failNext(u"POST"_qs, u"/inject/retract"_qs, 200, alreadyCommitted());
        test::wait(m.turnRunner()->forceSendQueuedDrafts(u"typed"_qs, {}, std::nullopt));
        const QString text = lastBody(u"/message"_qs).value(u"text").toString();
        // Either draft may be the one reported as committed, so both results are accepted. What is
        // fixed is that one draft drops out and the other precedes the typed text.
        QVERIFY(text == u"kept\n\ntyped" || text == u"taken\n\ntyped");
        // A single separator means two parts, so the committed draft did not slip in as a third.
        QCOMPARE(text.count(u"\n\n"), 1);
        QVERIFY(m.queuedDraftMessageStore().itemsByKey.isEmpty());

        // An empty composer and an empty queue change nothing.
        m_stub->clearRequests();
        // The request log was cleared just before, so the checks below see this call alone. Blank
        // typed text with nothing queued must not even cancel the running turn.
        test::wait(m.turnRunner()->forceSendQueuedDrafts(u"  "_qs, {}, std::nullopt));
        for (const QString &path : {u"/inject/retract"_qs, u"/cancel"_qs, u"/message"_qs})
            QVERIFY(m_stub->requests(path).isEmpty());
    }
};

// The model is driven without a window, so a QCoreApplication and its event loop are enough.
QTEST_GUILESS_MAIN(TestEditResend)
#include "tst_edit_resend.moc"

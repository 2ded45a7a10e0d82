// The side chat: its state operations, the question's wire text and history,
// and whole turns streamed from the stand-in engine into the records.
#include "chat/ChatModelFixture.h"
#include "chat/sidechat/ConversationSideChatState.h"
#include "engine/records/DaemonClientError.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace vantor;
using Model = DaemonChatViewModel;
using State = ConversationSideChatState;
using OptionalString = std::optional<QString>;

namespace {

// All anchors made here carry the message id S-3, so two of them differ only in the id and text a
// test passes.
MessageTextAnchor anchor(const QString &id, const QString &text)
{
    MessageTextAnchor a;
    a.id = id;
    a.messageId = u"S-3"_qs;
    a.selectedText = text;
    return a;
}

// One scripted engine event. scriptTurns takes a turn as a list of these; an object with hold_ms
// or close may stand between them to pause or break the stream.
QJsonObject step(const QString &event, const QJsonObject &data)
{
    return {{u"event"_qs, event}, {u"data"_qs, data}};
}
QJsonObject delta(const QString &text)
{
    return step(u"delta"_qs, {{u"text"_qs, text}});
}
// The shared default id makes a running and a complete event speak of the same tool call. A second
// tool within one turn needs its own id, as the "wp" call in textToolText has.
QJsonObject tool(const QString &name, const QString &status, const QString &useID = u"t1"_qs)
{
    return step(u"tool"_qs,
                {{u"tool"_qs, name}, {u"status"_qs, status}, {u"tool_use_id"_qs, useID}});
}
// The reply may be empty. The text streamed before it then stands as the answer, so the deltas A
// and B with done(QString()) end as "AB".
QJsonObject done(const QString &reply)
{
    return step(u"done"_qs,
                {{u"reply"_qs, reply}, {u"session_id"_qs, u"S"_qs}, {u"agent"_qs, u"main"_qs}});
}

// A tool record gets a generated id starting with "toolblock-", which no test can predict, so it
// is listed as the plain word "tool". Other records have predictable ids and appear as they are.
QStringList recordIDs(const State &state)
{
    QStringList ids;
    for (const Message &record : state.webMessages())
        ids.append(record.toolBlock ? u"tool"_qs : record.id);
    return ids;
}

// Reads the conversation entries, not the shown records, and takes their display text. A question
// with passages therefore reads "user:Why?" here, although its wire text starts with the passage
// block.
QStringList roles(const State &state)
{
    QStringList out;
    for (const ConversationSideChatMessage &m : state.messages())
        out.append(m.role + u':' + m.displayContent);
    return out;
}

// The wire text differs from the display text on purpose of comparison: a "user" entry carries
// "user-wire", so a test can tell which of the two a result was built from.
QList<ConversationSideChatMessage> entries(const QStringList &roles)
{
    QList<ConversationSideChatMessage> list;
    for (const QString &role : roles)
        list.append({QUuid::createUuid(), role, role, role + u"-wire"});
    return list;
}

} // namespace

class TestSideChat : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::StubEngineProcess> m_stub;
    // Owns the chat model, the defaults and the clock. The state is given pointers to the last
    // two, so the fixture has to outlive it.
    std::unique_ptr<chattest::Fixture> m_fixture;
    std::unique_ptr<State> m_state;

    test::StubEngineProcess &stub() { return *m_stub; }
    Model &chat() { return m_fixture->model; }
    State &state() { return *m_state; }
    QJsonObject lastSideChatBody()
    {
        const QJsonObject request = stub().lastRequest(u"/sessions/S/side-chat"_qs);
        return QJsonDocument::fromJson(request.value(u"body"_qs).toString().toUtf8()).object();
    }
    // A question needs both a source session and a message index before it can start. The session
    // S is also part of the request path that the tests look up, and 7 is the index expected in
    // the body.
    void open(const QList<MessageTextAnchor> &anchors = {})
    {
        state().setSourceSessionID(u"S"_qs);
        state().setMessageIndex(7);
        state().setAnchors(anchors);
    }

private Q_SLOTS:
    void init()
    {
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
        m_fixture = std::make_unique<chattest::Fixture>();
        // With this off, send makes no request and hands the question back, as
        // failedQuestionsAreTakenBack shows, so the streaming tests depend on it.
        chat().setSupportsConversationContextActions(true);
        // The state takes its time from the fixture's clock, which no test here advances. The
        // number of record writes therefore does not depend on how fast the machine is.
        m_state = std::make_unique<State>(
                nullptr, ConversationSideChatEnvironment {&m_fixture->defaults, &m_fixture->clock});
    }
    // Takes things down in the reverse order of init: the state points into the fixture, and the
    // fixture's model talks to the engine.
    void cleanup()
    {
        m_state.reset();
        m_fixture.reset();
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    // ---- State operations.

    void beginningAndTrimming()
    {
        State &s = state();
        s.begin(anchor(u"a"_qs, u"one"_qs), u"S"_qs, 3);
        s.begin(anchor(u"a"_qs, u"one"_qs), u"S"_qs, 5);
        // Beginning twice with the same anchor adds it once, but the message index still moves
        // from 3 to 5.
        QCOMPARE(s.anchors().size(), 1);
        QCOMPARE(s.messageIndex(), std::optional<qint64>(5));
        // Equal text is not enough to count as a duplicate. b and b2 share the text "two" under
        // different ids, so both join a and the count is 3.
        s.begin(anchor(u"b"_qs, u"two"_qs), u"S"_qs, 5);
        s.begin(anchor(u"b2"_qs, u"two"_qs), u"S"_qs, 5);
        QCOMPARE(s.anchors().size(), 3);

        // Another session starts from nothing; a waiting draft survives.
        s.setRestoredDraft(u"draft"_qs);
        const qint64 generation = s.generation();
        s.begin(anchor(u"c"_qs, u"three"_qs), u"T"_qs, 1);
        // A change of session raises the generation by exactly one. The anchors of S are gone, and
        // only the one passed with the change is left.
        QCOMPARE(s.generation(), generation + 1);
        QCOMPARE(s.sourceSessionID(), OptionalString(u"T"_qs));
        QCOMPARE(s.anchors().size(), 1);
        QCOMPARE(s.anchors().first().id, u"c"_qs);
        QCOMPARE(s.restoredDraft(), OptionalString(u"draft"_qs));

        // A stop while idle changes nothing, not even the generation.
        s.stopStreaming();
        QCOMPARE(s.generation(), generation + 1);

        // Every anchor with the id goes; an unknown id changes nothing.
        s.setAnchors(
                {anchor(u"x"_qs, u"1"_qs), anchor(u"y"_qs, u"2"_qs), anchor(u"x"_qs, u"3"_qs)});
        // Created after setAnchors, so it counts only what the removals emit.
        QSignalSpy anchorChanges(&s, &State::anchorsChanged);
        s.removeAnchor(u"none"_qs);
        QCOMPARE(anchorChanges.size(), 0);
        // The id x stands at the first and third place. Both go in one call, which leaves only y.
        s.removeAnchor(u"x"_qs);
        QCOMPARE(s.anchors().size(), 1);
        QCOMPARE(s.anchors().first().id, u"y"_qs);

        // An unknown record id gives no value at all. A tool record, by contrast, gives an empty
        // string, as aQuestionWithPassagesStreams checks.
        QVERIFY(!s.webMessageContent(u"nothing"_qs));
    }

    void wireTextAndHistory()
    {
        // Without passages the question goes out bare, with no empty wrapper around it.
        QCOMPARE(State::composeWireText(u"Q"_qs, {}), u"Q"_qs);
        // Passages are numbered from 1 in list order, their text is escaped, and a blank line
        // parts the block from the question. passageElement itself takes a position counted from 0
        // and writes it plus one.
        QCOMPARE(State::composeWireText(u"Q"_qs,
                                        {anchor(u"1"_qs, u"a<b"_qs), anchor(u"2"_qs, u"x&y"_qs)}),
                 u"<vantor_selected_passages>\n<passage index=\"1\">a&lt;b</passage>\n"
                 "<passage index=\"2\">x&amp;y</passage>\n</vantor_selected_passages>\n\nQ"_qs);
        // Escaped once more; quotes stay.
        QCOMPARE(State::passageElement(0, anchor(u"1"_qs, u"&amp; \"q\" >"_qs)),
                 u"<passage index=\"1\">&amp;amp; \"q\" &gt;</passage>"_qs);

        // 45 entries, the 6th an answer and the 7th a question: from the 7th.
        QStringList many;
        for (int i = 0; i < 45; ++i)
            many.append(i % 2 == 0 ? u"user"_qs : u"assistant"_qs);
        many[5] = u"assistant"_qs;
        many[6] = u"user"_qs;
        const auto cut = State::history(entries(many));
        // Of 45 entries the last 40 begin at position 5, counted from 0. That one is an answer, so
        // the history starts at the question at position 6, which leaves 45 - 6 = 39.
        QCOMPARE(cut.size(), 39);
        QCOMPARE(cut.first().role, u"user"_qs);
        // The history carries the wire text, so passages quoted in earlier questions reach the
        // engine again.
        QCOMPARE(cut.first().content, u"user-wire"_qs);
        QStringList forty(40, u"assistant"_qs);
        // Forty entries come back whole even though the first is an answer and no question
        // follows.
        QCOMPARE(State::history(entries(forty)).size(), 40);
    }

    // ---- Turns against the stand-in.

    void aQuestionWithPassagesStreams()
    {
        State &s = state();
        m_fixture->defaults.setValue(u"userDisplayName"_qs, u"Ann"_qs);
        Model::AgentItem writer = chattest::agent(u"writer"_qs, u"Writer"_qs);
        writer.avatar = u"https://example.com/w.png"_qs;
        chat().setSelectedAgent(writer);
        open({anchor(u"a"_qs, u"a<b"_qs)});
        // The final reply deliberately differs from the streamed "Hello". It thus shows up as a
        // record of its own after the tool, and as the text of the one conversation entry.
        const QJsonObject answer {{u"deltas"_qs, QJsonArray {u"Hel"_qs, u"lo"_qs}},
                                  {u"tool"_qs, QJsonObject {{u"name"_qs, u"read_file"_qs}}},
                                  {u"done"_qs, u"Something else entirely"_qs}};
        stub().controlCall("POST", u"/control/side-chat/answer"_qs, QJsonDocument(answer).toJson());
        QSignalSpy records(&s, &State::webMessagesChanged);
        // The question is trimmed before use, so "  Why? \n" is sent and stored as "Why?".
        test::wait(s.send(u"  Why? \n"_qs, &chat()));

        const QJsonObject body = lastSideChatBody();
        QCOMPARE(body.value(u"message_index"_qs).toInt(), 7);
        QCOMPARE(body.value(u"text"_qs).toString(),
                 State::composeWireText(u"Why?"_qs, {anchor(u"a"_qs, u"a<b"_qs)}));
        // The running question is not part of its own history.
        QCOMPARE(body.value(u"history"_qs).toArray().size(), 0);
        QCOMPARE(body.value(u"agent"_qs).toString(), u"writer"_qs);

        QVERIFY(!s.isSending());
        // Sending uses the passages up: the state's list is empty afterwards, while the question's
        // record keeps them as annotations.
        QVERIFY(s.anchors().isEmpty());
        QVERIFY(s.streamingText().isEmpty());
        // A question's id holds the turn number, an answer's the turn and the part. The tool call
        // ends part 1, so text after it goes into side-a1-2.
        QCOMPARE(recordIDs(s),
                 (QStringList {u"side-u1"_qs, u"side-a1-1"_qs, u"tool"_qs, u"side-a1-2"_qs}));
        const Message &question = s.webMessages().first();
        QCOMPARE(question.author.name, u"Ann"_qs);
        QCOMPARE(question.author.id, u"local"_qs);
        // The record's channel holds the agent's name, "Writer", while the request body carries
        // the agent's id, "writer".
        QCOMPARE(question.channelID, u"Writer"_qs);
        QCOMPARE(question.conversationAnnotations->first().selectedText, u"a<b"_qs);
        const Message &reply = s.webMessages().at(1);
        QCOMPARE(reply.content, u"Hello"_qs);
        QCOMPARE(reply.author.id, u"agent-side"_qs);
        QCOMPARE(reply.author.avatarURL, std::optional(QUrl(u"https://example.com/w.png"_qs)));
        // Dereferencing is sound only because the comparison of record ids above has shown a tool
        // record at this place; a failed QCOMPARE leaves the function first.
        const ToolBlockSnapshot &block = *s.webMessages().at(2).toolBlock;
        QVERIFY(block.id.startsWith(u"toolblock-"_qs));
        QCOMPARE(s.webMessages().at(2).id, block.id);
        QVERIFY(block.endedAt);
        QCOMPARE(block.tools.size(), 1);
        QCOMPARE(block.tools.first().status, ToolRunStatus::completed);
        QCOMPARE(s.webMessages().at(3).content, u"Something else entirely"_qs);
        // The conversation entry takes the final reply alone. The streamed "Hello" stays visible
        // as a record but does not reach the history.
        QCOMPARE(roles(s),
                 (QStringList {u"user:Why?"_qs, u"assistant:Something else entirely"_qs}));
        QCOMPARE(s.webMessageContent(block.id), OptionalString(QString()));

        // The next question carries the first turn as history, passages included.
        stub().scriptTurns({delta(u"ok"_qs), done(u"ok"_qs)});
        test::wait(s.send(u"And?"_qs, &chat()));
        const QJsonArray history = lastSideChatBody().value(u"history"_qs).toArray();
        QCOMPARE(history.size(), 2);
        QVERIFY(history.first()
                        .toObject()
                        .value(u"content"_qs)
                        .toString()
                        .startsWith(u"<vantor_selected_passages>"_qs));
        // Skips the four records of the first turn. This time the final reply equals what was
        // streamed, so no second part appears.
        QCOMPARE(recordIDs(s).mid(4), (QStringList {u"side-u2"_qs, u"side-a2-1"_qs}));
    }

    void textToolText()
    {
        State &s = state();
        open();
        // The approval and the set_work_plan call leave no record of their own in the list: only
        // the bash call's tool record parts A from B.
        stub().scriptTurns({delta(u"A"_qs), tool(u"bash"_qs, u"running"_qs),
                            step(u"approval"_qs,
                                 {{u"request_id"_qs, u"r1"_qs},
                                  {u"tool"_qs, u"bash"_qs},
                                  {u"args"_qs, u"ls"_qs}}),
                            tool(u"bash"_qs, u"complete"_qs),
                            tool(u"set_work_plan"_qs, u"running"_qs, u"wp"_qs), delta(u"B"_qs),
                            done(QString())});
        QSignalSpy approvals(&s, &State::pendingApprovalChanged);
        test::wait(s.send(u"go"_qs, &chat()));
        QCOMPARE(approvals.size(), 2); // shown, then cleared at the end
        QVERIFY(!s.pendingApproval());
        QCOMPARE(recordIDs(s),
                 (QStringList {u"side-u1"_qs, u"side-a1-1"_qs, u"tool"_qs, u"side-a1-2"_qs}));
        // The set_work_plan call never reports completion, yet the block is closed once the turn
        // is over.
        QVERIFY(s.webMessages().at(2).toolBlock->endedAt);
        QCOMPARE(s.webMessages().at(3).content, u"B"_qs);
        // The records keep A and B apart, but the conversation entry joins the parts into one
        // answer.
        QCOMPARE(roles(s).last(), u"assistant:AB"_qs);
    }

    void deltasAreCoalesced()
    {
        State &s = state();
        open();
        stub().scriptTurns({delta(u"a"_qs), delta(u"b"_qs), delta(u"c"_qs),
                            step(u"assistant_text"_qs, {{u"text"_qs, u"full"_qs}}), delta(u"!"_qs),
                            done(u"full!"_qs)});
        test::wait(s.send(u"go"_qs, &chat()));
        // The clock stands still: the first delta shows at once, the others
        // wait for the full text (flushed, then replaced by it), the last
        // for the end; the done reply is what streamed.
        QCOMPARE(recordIDs(s), (QStringList {u"side-u1"_qs, u"side-a1-1"_qs}));
        QCOMPARE(s.webMessages().last().content, u"full!"_qs);
        // Counted through: "a" is write 1, the flushed "abc" is 2, its replacement "full" is 3,
        // and "full!" at the end is 4. The final reply equals the shown text and adds none.
        QCOMPARE(s.replyRecordWrites(), 4);
        QCOMPARE(roles(s).last(), u"assistant:full!"_qs);
    }

    void failedQuestionsAreTakenBack()
    {
        State &s = state();
        const QList<MessageTextAnchor> passages {anchor(u"a"_qs, u"p"_qs)};

        // Without the engine's side chat: no request, the question comes back.
        chat().setSupportsConversationContextActions(false);
        open(passages);
        test::wait(s.send(u"Q"_qs, &chat()));
        // The expected text is built through the same error type, so the test follows its wording
        // instead of repeating it.
        QCOMPARE(s.errorMessage(),
                 OptionalString(DaemonClientError::serverError(0, u"Side chat is unavailable"_qs)
                                        .errorDescription()));
        QVERIFY(stub().requests(u"/sessions/S/side-chat"_qs).isEmpty());
        QCOMPARE(recordIDs(s), QStringList());
        // The passages come back together with the question, so the user can send the same thing
        // again.
        QCOMPARE(s.anchors(), passages);
        QCOMPARE(s.restoredDraft(), OptionalString(u"Q"_qs));
        QVERIFY(s.messages().isEmpty());
        QVERIFY(!s.isSending());

        // An error event with nothing else: taken back as well.
        chat().setSupportsConversationContextActions(true);
        // Removes the draft left by the first case, so the one checked below comes from this turn.
        s.setRestoredDraft(std::nullopt);
        stub().scriptTurns(
                {step(u"error"_qs, {{u"error"_qs, u"model overloaded"_qs}}), done(QString())});
        test::wait(s.send(u"Q2"_qs, &chat()));
        QCOMPARE(s.errorMessage(), OptionalString(u"model overloaded"_qs));
        QCOMPARE(s.restoredDraft(), OptionalString(u"Q2"_qs));
        QVERIFY(s.messages().isEmpty());

        // An engine refusal with a conversation code gives its text.
        stub().failNext(u"POST"_qs, u"/sessions/S/side-chat"_qs, 404,
                        "{\"error\":\"no agent\",\"code\":\"agent_not_found\"}");
        test::wait(s.send(u"Q3"_qs, &chat()));
        // The shown text follows from the code agent_not_found. The engine's own words, "no
        // agent", are not used.
        QCOMPARE(s.errorMessage(), OptionalString(u"That agent no longer exists."_qs));
        // Q2 was still waiting as a restored draft; the newer failed question takes its place.
        QCOMPARE(s.restoredDraft(), OptionalString(u"Q3"_qs));
    }

    // What decides is whether the turn brought any answer text. With some, question and answer
    // stay and the error is only shown beside them; with none, the question is taken back as in
    // failedQuestionsAreTakenBack.
    void errorsAfterAnAnswerKeepIt()
    {
        State &s = state();
        open({anchor(u"a"_qs, u"p"_qs)});
        // Text, then an error: the answer stays and joins the history.
        stub().scriptTurns({delta(u"partial answer"_qs),
                            step(u"error"_qs, {{u"error"_qs, u"cut off"_qs}}), done(QString())});
        test::wait(s.send(u"Q"_qs, &chat()));
        QCOMPARE(s.errorMessage(), OptionalString(u"cut off"_qs));
        QCOMPARE(roles(s), (QStringList {u"user:Q"_qs, u"assistant:partial answer"_qs}));
        QVERIFY(!s.restoredDraft());

        // An error and then a final reply: the reply is shown and kept.
        stub().scriptTurns(
                {step(u"error"_qs, {{u"error"_qs, u"hiccup"_qs}}), done(u"Recovered"_qs)});
        // An error event does not end the turn: events after it are still read, and the new error
        // replaces the "cut off" of the turn before.
        test::wait(s.send(u"Q2"_qs, &chat()));
        QCOMPARE(s.errorMessage(), OptionalString(u"hiccup"_qs));
        QCOMPARE(roles(s).last(), u"assistant:Recovered"_qs);
        QCOMPARE(s.webMessages().last().content, u"Recovered"_qs);
        QVERIFY(!s.restoredDraft());

        // The stream breaks after text: the shown text joins the history.
        stub().scriptTurns({delta(u"half"_qs), QJsonObject {{u"close"_qs, true}}});
        test::wait(s.send(u"Q3"_qs, &chat()));
        // The engine client does not always tell a connection dropped between
        // chunks from a clean end, so whether an error shows is not checked
        // here; the answer seen so far must be kept either way.
        QCOMPARE(roles(s).last(), u"assistant:half"_qs);
        // When the break is reported, the text also remains in streamingText, whereas a turn that
        // ends normally leaves that empty.
        if (s.errorMessage())
            QCOMPARE(s.streamingText(), u"half"_qs);
        QVERIFY(!s.isSending());
    }

    void stoppingAndResetting()
    {
        State &s = state();
        open();
        // The pause of 300000 ms is far longer than the 20 seconds waited below, so only the stop
        // can end this turn and the final reply plays no part.
        stub().scriptTurns({delta(u" Hello "_qs), tool(u"bash"_qs, u"running"_qs),
                            QJsonObject {{u"hold_ms"_qs, 300000}}, done(u"never"_qs)});
        auto running = s.send(u"Q"_qs, &chat());
        // Once the tool record is last, both the text and the running tool have been handled, so
        // the stop meets a half-finished answer and an open block.
        QTRY_VERIFY_WITH_TIMEOUT(!recordIDs(s).isEmpty() && recordIDs(s).last() == u"tool", 20000);
        const qint64 generation = s.generation();
        s.stopStreaming();
        QCOMPARE(s.generation(), generation + 1);
        QVERIFY(!s.isSending());
        QVERIFY(s.streamingText().isEmpty());
        // The conversation entry is trimmed to "Hello", while the record on display keeps the
        // spaces it was streamed with.
        QCOMPARE(roles(s), (QStringList {u"user:Q"_qs, u"assistant:Hello"_qs}));
        QCOMPARE(s.webMessages().at(1).content, u" Hello "_qs);
        // The stop closes the tool block itself, as no complete event came.
        QVERIFY(s.webMessages().last().toolBlock->endedAt);
        // The task of a stopped turn still has to run out. The check after it shows that its end
        // adds no second answer to the conversation.
        test::wait(std::move(running));
        QCOMPARE(roles(s).size(), 2);

        // A stop while the engine has not answered: the late answer is dropped.
        stub().delayNext(u"POST"_qs, u"/sessions/S/side-chat"_qs, 400);
        stub().scriptTurns({delta(u"late"_qs), done(u"late"_qs)});
        auto pending = s.send(u"Q2"_qs, &chat());
        // Sending is on as soon as send returns, before the engine has replied, so a stop already
        // has something to act on.
        QVERIFY(s.isSending());
        s.stopStreaming();
        test::wait(std::move(pending));
        // The question stays in the conversation without an answer: a stop does not take it back
        // the way a failure does.
        QCOMPARE(roles(s).last(), u"user:Q2"_qs);
        QVERIFY(!s.isSending());
        QVERIFY(s.streamingText().isEmpty());

        // A reset while waiting: empty at once and afterwards.
        stub().delayNext(u"POST"_qs, u"/sessions/S/side-chat"_qs, 400);
        open();
        auto reset = s.send(u"Q3"_qs, &chat());
        s.reset();
        test::wait(std::move(reset));
        QVERIFY(s.messages().isEmpty());
        QVERIFY(s.webMessages().isEmpty());
        QVERIFY(!s.sourceSessionID());
        // Nothing starts without a session, an index, or while sending.
        const qint64 before = s.generation();
        // The reset has removed the session, so even a question with text is turned down. The
        // returned task still finishes, so the wait ends.
        test::wait(s.send(u"Q4"_qs, &chat()));
        test::wait(s.send(u"  "_qs, &chat()));
        QCOMPARE(s.generation(), before);
    }

    void approvalsAreDismissedByRequest()
    {
        State &s = state();
        open();
        // The pause keeps the turn open after the approval. Otherwise the end of the turn would
        // clear the request before the dismissals could be tried.
        stub().scriptTurns({step(u"approval"_qs,
                                 {{u"request_id"_qs, u"r2"_qs},
                                  {u"tool"_qs, u"bash"_qs},
                                  {u"args"_qs, u"rm"_qs}}),
                            QJsonObject {{u"hold_ms"_qs, 300000}}, done(QString())});
        auto running = s.send(u"Q"_qs, &chat());
        QTRY_VERIFY_WITH_TIMEOUT(s.pendingApproval().has_value(), 20000);
        QCOMPARE(*s.pendingApproval(), (SideChatApprovalRequest {u"r2"_qs, u"bash"_qs, u"rm"_qs}));
        // An id that does not match leaves the request in place, so a late answer to an older
        // request cannot remove a newer one.
        s.dismissPendingApproval(u"r1"_qs);
        QVERIFY(s.pendingApproval());
        s.dismissPendingApproval(u"r2"_qs);
        QVERIFY(!s.pendingApproval());
        // Without the stop, the wait below would last as long as the scripted pause, five minutes.
        s.stopStreaming();
        test::wait(std::move(running));
    }
};

// These tests need an event loop but no window, so a core application is enough.
QTEST_GUILESS_MAIN(TestSideChat)
#include "tst_side_chat.moc"

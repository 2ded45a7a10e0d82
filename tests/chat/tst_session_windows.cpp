// Opening a stored session: the history conversion, the assistant lookups, the
// window cache and refresh, earlier messages and jumps, and the whole open
// against orlo-stub.

#include "chat/ChatModelFixture.h"
#include "chat/SessionFileWriter.h"
#include "chat/model/ChatEngineEvents.h"
#include "chat/model/ChatSessionWindows.h"
#include "chat/model/ChatTurnRunner.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/model/SendOutcome.h"
#include "chat/model/SessionHistoryConversion.h"
#include "platform/Defaults.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using namespace vantor;
using Model = DaemonChatViewModel;
using OptionalString = std::optional<QString>;
using chattest::agent;
using chattest::Fixture;
using chattest::writeSessionFile;

// The data-driven tests below carry lists of these two records in their columns, and QFETCH reads
// them back by type. The macro specialises a template of Qt's own, so it has to stand at global
// scope, ahead of the unnamed namespace, with the type names fully qualified.
Q_DECLARE_METATYPE(vantor::AnsweredApproval)
Q_DECLARE_METATYPE(vantor::InterruptedTurn)

namespace {

// The session's creation date handed to the conversion. A stored message without a time of its own
// takes this one, so most converted messages below are expected to carry it.
const QDateTime kCreated = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
// The last fallback for a message's time, used when the session has no creation date either. It
// differs from kCreated, so a test can tell which of the two was taken.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
// Joined to "meeting-" it makes a session id that the conversion takes for a meeting's;
// "meeting-notes" serves as the counterexample in conversionAuthorsAndContent.
const QString kMeetingUUID = u"3F2504E0-4F89-11D3-9A0C-0305E82C3301"_qs;

// Builds one stored message, leaving unset what the caller leaves out, because the conversion
// picks the id from what is set: the tool block's id first, then the raw end index, then the raw
// index, then the position counted from the window's start. With raw indexes 3 and 5 in session S
// the id is S-5; with neither and a start of 40 the first message is S-40. The time stays unset
// too, which brings in the fallback dates.
SessionMessage stored(const QString &role, const QString &content,
                      std::optional<qint64> rawIndex = std::nullopt,
                      std::optional<qint64> rawIndexEnd = std::nullopt,
                      OptionalString toolBlockID = std::nullopt)
{
    SessionMessage m;
    m.role = role;
    m.content = content;
    m.rawIndex = rawIndex;
    m.rawIndexEnd = rawIndexEnd;
    // The block exists only when an id was given. Tests that fill toolBlock->tools afterwards
    // depend on this: without an id they would write through an empty optional. The block starts
    // without calls.
    if (toolBlockID) {
        ToolBlockSnapshot block;
        block.id = *toolBlockID;
        m.toolBlock = block;
    }
    return m;
}

// Keeps the transcript's order, so comparing the result checks where each message stands as well
// as that it is there. Inserted cards and lines are checked this way.
QStringList ids(const QList<Message> &messages)
{
    QStringList out;
    for (const Message &m : messages)
        out.append(m.id);
    return out;
}

// Used next to ids() when two transcripts are compared: ids come from positions, so two lists
// could agree in ids and still differ in text.
QStringList contents(const QList<Message> &messages)
{
    QStringList out;
    for (const Message &m : messages)
        out.append(m.content);
    return out;
}

// "<first> .. <last> (<count>)" of a transcript's ids.
QString span(const QList<Message> &messages)
{
    // Must come first, since constFirst and constLast may not be called on an empty list.
    if (messages.isEmpty())
        return u"empty"_qs;
    // For messages 250 to 449 of session S this gives "S-250 .. S-449 (200)". The count goes along
    // because the two ends alone would not show a gap: 449 - 250 + 1 is 200, so a missing or
    // doubled row in between changes the number.
    return messages.constFirst().id + u" .. " + messages.constLast().id + u" ("
            + QString::number(messages.size()) + u")";
}

// Makes a card with just the request id and the tool name filled in, which is enough to look a
// tool up by its request. Two cards may share a request id; titlesToolsAndApprovalRows does so on
// purpose.
Message approvalCard(const QString &id, const QString &requestID, const QString &tool)
{
    Message m;
    m.id = id;
    AgentAction action;
    action.type = AgentAction::ActionType::approval;
    ApprovalInfo info;
    info.requestID = requestID;
    info.tool = tool;
    action.approval = info;
    m.agentAction = action;
    return m;
}

// Reads on the calling thread and goes straight to the history, past the model and its window
// cache. A test uses it to fill a cached window by hand, and does so before it sets the read
// observer, so that this read is not counted.
SessionHistory::LoadResult load(const Fixture &f, const QString &id, const OptionalString &agent)
{
    return f.history.loadMessagesBlocking(id, agent, {});
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named with _data fills the rows of the test
// it is named after. Tests that need a model build their own, with a history in a folder of its
// own, so none depends on the order they run in. Where the order of events matters, the read
// observer holds the reading thread on a semaphore and the manual clock is moved by hand; sleeping
// would make such tests depend on the machine's speed.
class TestSessionWindows : public QObject
{
    Q_OBJECT

private slots:
    // ---- The conversion.

    // A stopped turn's mark reads as the "Stopped" line, with the reply as far
    // as it came before it; the numbering of the others is unchanged.
    void conversionKeepsIdsAndStoppedTurns()
    {
        // One window and what it must convert to. The start is the position of the window's first
        // message in the whole session, and it matters only for messages with neither a raw index
        // nor a block id. The name is a plain C string so that QVERIFY2 can take it directly.
        struct Case
        {
            const char *name;
            QString session;
            QList<SessionMessage> window;
            qint64 start;
            QStringList ids;
            // "author: content" of each converted message; unchecked when empty.
            QStringList shown;
        };
        const QString mark = u"[cancelled before response]"_qs;
        // With a start of 40 and no raw indexes, three messages become S-40, S-41 and S-42; the
        // bare mark, blanks and line breaks around it included, becomes the "Stopped" line in
        // place and keeps its id. A reply that ends in the mark becomes two messages: raw indexes
        // 1 to 2 give S-2 for the text and S-2-stopped for the line, so neither id collides with a
        // neighbour's. The mark counts only at the end of an assistant message without a tool
        // block.
        const QList<Case> cases = {
                {"empty window", u"S"_qs, {}, 0, {}, {}},
                {"positions from the start index, a stop among them",
                 u"S"_qs,
                 {stored(u"user"_qs, u"a"_qs),
                  stored(u"assistant"_qs, u" \n[cancelled before response] \n"_qs),
                  stored(u"assistant"_qs, u"c"_qs)},
                 40,
                 {u"S-40"_qs, u"S-41"_qs, u"S-42"_qs},
                 {u"local: a"_qs, u"system: Stopped"_qs, u"agent-Writer: c"_qs}},
                {"reply as far as it came, then the mark",
                 u"S"_qs,
                 {stored(u"user"_qs, u"a"_qs, 0),
                  stored(u"assistant"_qs, u"Half a rep\n\n"_qs + mark + u"\n"_qs, 1, 2)},
                 0,
                 {u"S-0"_qs, u"S-2"_qs, u"S-2-stopped"_qs},
                 {u"local: a"_qs, u"agent-Writer: Half a rep"_qs, u"system: Stopped"_qs}},
                {"the mark inside a sentence is the reply's own",
                 u"S"_qs,
                 {stored(u"assistant"_qs, u"It said "_qs + mark, 1)},
                 0,
                 {u"S-1"_qs},
                 {u"agent-Writer: It said "_qs + mark}},
                {"raw index end, then raw index",
                 u"S"_qs,
                 {stored(u"assistant"_qs, u"a"_qs, 3, 5), stored(u"user"_qs, u"b"_qs, 7)},
                 0,
                 {u"S-5"_qs, u"S-7"_qs},
                 {}},
                {"tool block id wins",
                 u"S"_qs,
                 {stored(u"assistant"_qs, u"x"_qs, 3, 5, u"session-toolblock-2"_qs)},
                 0,
                 {u"S-session-toolblock-2"_qs},
                 {}},
                {"the mark is text with a tool block or from the user",
                 u"S"_qs,
                 {stored(u"assistant"_qs, mark, 1, {}, u"B"_qs), stored(u"user"_qs, mark, 2)},
                 0,
                 {u"S-B"_qs, u"S-2"_qs},
                 {u"agent-Writer: "_qs + mark, u"local: "_qs + mark}},
                {"other roles count as the assistant's",
                 u"S"_qs,
                 {stored(u"system"_qs, mark, 4)},
                 0,
                 {u"S-4"_qs},
                 {u"agent-Writer: "_qs + mark}},
        };
        // The assistant's name shows up twice in the result: in the author id, "agent-Writer", and
        // as the channel of every message, the user's and the system's included.
        SessionHistoryPresentation presentation;
        presentation.assistantName = u"Writer"_qs;
        for (const Case &c : cases) {
            const ConvertedSessionHistory out = messagesFromSessionHistory(
                    c.window, c.session, presentation, kCreated, c.start, kNow);
            // Checked before the contents, with the ids found in the failure text. QVERIFY2 rather
            // than QCOMPARE, because all cases share one test function and only the message tells
            // which of them failed.
            QVERIFY2(ids(out.messages) == c.ids,
                     qPrintable(c.name + u": "_qs + ids(out.messages).join(u',')));
            QStringList shown;
            for (const Message &m : out.messages) {
                QVERIFY2(m.channelID == u"Writer", c.name);
                // None of these stored messages has a time, so all must take the session's
                // creation date, the added "Stopped" line too.
                QVERIFY2(m.timestamp == kCreated, c.name);
                shown.append(m.author.id + u": " + m.content);
            }
            if (!c.shown.isEmpty())
                QVERIFY2(shown == c.shown, qPrintable(c.name + u": "_qs + shown.join(u" | ")));
        }
    }

    // The questions the person answered leave their tool block as answered
    // cards, with what was asked and chosen; other calls stay in the block.
    void conversionAnsweredQuestions()
    {
        // The entry's id carries a "#0" suffix while the tool use id is bare. Cards and answers
        // are keyed by the bare one, as in "question-tu-q1", so the two must stay different here
        // for the test to notice a mix-up.
        const auto entry = [](const QString &name, const QString &useID, ToolRunStatus status,
                              const QString &args, OptionalString preview, bool isError = false) {
            ToolEntrySnapshot e;
            e.id = useID + u"#0"_qs;
            e.name = name;
            e.status = status;
            e.args = args;
            e.preview = std::move(preview);
            e.isError = isError;
            e.toolUseId = useID;
            return e;
        };
        const QString asked = u"Which colour should the chart use?"_qs;
        // An answered question beside an ordinary call: the question leaves the block and becomes
        // a card, and the block stays for file_read. Both therefore appear in the result, the
        // block first.
        SessionMessage mixed =
                stored(u"assistant"_qs, QString(), {}, {}, u"session-toolblock-1"_qs);
        mixed.toolBlock->tools = {entry(u"file_read"_qs, u"tu-1"_qs, ToolRunStatus::completed,
                                        u"notes.md"_qs, u"# Notes"_qs),
                                  entry(u"ask_user_question"_qs, u"tu-q1"_qs,
                                        ToolRunStatus::completed, asked, u"Colour: Red, Blue"_qs)};
        // A block whose only call is a declined question. Once the question has become its card
        // nothing is left in the block, so no S-session-toolblock-2 is expected below.
        SessionMessage declined =
                stored(u"assistant"_qs, QString(), {}, {}, u"session-toolblock-2"_qs);
        declined.toolBlock->tools = {entry(u"ask_user_question"_qs, u"tu-q2"_qs,
                                           ToolRunStatus::denied, u"Which size?"_qs,
                                           u"The person declined to answer."_qs, true)};
        // Still running and without a preview, so there is no answer to show. It must not become a
        // card, and its block keeps it as a step.
        SessionMessage waiting =
                stored(u"assistant"_qs, QString(), {}, {}, u"session-toolblock-3"_qs);
        waiting.toolBlock->tools = {entry(u"ask_user_question"_qs, u"tu-q3"_qs,
                                          ToolRunStatus::running, u"Which font?"_qs, {})};
        SessionHistoryPresentation presentation;
        presentation.assistantName = u"Writer"_qs;
        const ConvertedSessionHistory out =
                messagesFromSessionHistory({stored(u"user"_qs, u"Draw it"_qs, 0), mixed, declined,
                                            waiting, stored(u"assistant"_qs, u"Done"_qs, 9)},
                                           u"S"_qs, presentation, kCreated, 0, kNow);
        QCOMPARE(ids(out.messages),
                 (QStringList {u"S-0"_qs, u"S-session-toolblock-1"_qs, u"question-tu-q1"_qs,
                               u"question-tu-q2"_qs, u"S-session-toolblock-3"_qs, u"S-9"_qs}));
        // The block keeps its other call; the waiting question stays a step.
        QCOMPARE(out.messages.at(1).toolBlock->tools.size(), 1);
        QCOMPARE(out.messages.at(1).toolBlock->tools.first().name, u"file_read"_qs);
        QCOMPARE(out.messages.at(4).toolBlock->tools.first().name, u"ask_user_question"_qs);

        const Message &card = out.messages.at(2);
        QCOMPARE(card.author.id, u"agent-Writer"_qs);
        QVERIFY(card.agentAction && card.agentAction->question);
        const QuestionInfo &question = *card.agentAction->question;
        // The card's request id is the call's bare tool use id, the same key under which the
        // answer is looked up further down.
        QCOMPARE(question.requestID, u"tu-q1"_qs);
        QCOMPARE(question.questions.size(), 1);
        // The question's text holds no header; "Colour" is the part of the stored preview before
        // the colon, and the names after it, parted by commas, are the choices. "Colour: Red,
        // Blue" thus gives the header Colour and the answers Red and Blue.
        QCOMPARE(question.questions.first().header, u"Colour"_qs);
        QCOMPARE(question.questions.first().question, asked);
        using Answers = QList<std::pair<QString, QStringList>>;
        // The answer is filed under the id that the conversion gave the question. The test reads
        // that id from the card instead of spelling it out, so it checks that card and answer
        // agree, whatever form the id has.
        QCOMPARE(out.answeredQuestions.value(u"tu-q1"_qs),
                 (Answers {{question.questions.first().id, {u"Red"_qs, u"Blue"_qs}}}));
        // Declined: answered, with nothing chosen.
        QVERIFY(out.answeredQuestions.contains(u"tu-q2"_qs));
        // Needs the contains check above it: value() returns an empty list for a missing key as
        // well, so by itself this line could not tell a declined question from one with no record.
        QVERIFY(out.answeredQuestions.value(u"tu-q2"_qs).isEmpty());
        QCOMPARE(out.messages.at(3).agentAction->question->questions.first().question,
                 u"Which size?"_qs);
        // If the waiting question were listed here it would show as answered and could no longer
        // be answered.
        QVERIFY(!out.answeredQuestions.contains(u"tu-q3"_qs));
    }

    // An approval the person answered comes back as its card after the
    // stored call it decided: tied by the call's id, or (not tied yet) to the
    // first free call of its tool whose arguments read the same.
    void conversionAnsweredApprovals_data()
    {
        // The expected ids show where each card stands. Decisions are written "request=decision".
        // Bindings, "request=call", list just the ties found in this conversion, so an approval
        // that came with its tie adds none.
        QTest::addColumn<QList<AnsweredApproval>>("approvals");
        QTest::addColumn<QStringList>("expectedIDs");
        QTest::addColumn<QStringList>("expectedDecisions");
        QTest::addColumn<QStringList>("expectedBindings");

        // The approval's arguments are JSON, {"command":"ls"}, whereas the stored call has the
        // plain text ls. Matching therefore has to compare what the arguments say and not the raw
        // strings. An empty last argument means the approval is not tied to a call.
        const auto approval = [](const QString &request, const QString &command,
                                 const QString &decision, const QString &toolUse = {}) {
            return AnsweredApproval {u"S"_qs,    request,
                                     u"bash"_qs, u"{\"command\":\""_qs + command + u"\"}"_qs,
                                     decision,   toolUse};
        };
        // The window: a user message, file_read tu-1, bash "ls" tu-2, bash
        // "ls" tu-3, bash "rm x" tu-4, the reply.
        QTest::newRow("none") << QList<AnsweredApproval> {}
                              << QStringList {u"S-0"_qs,  u"S-b1"_qs, u"S-b2"_qs,
                                              u"S-b3"_qs, u"S-b4"_qs, u"S-9"_qs}
                              << QStringList {} << QStringList {};
        // Both tu-2 and tu-3 run "ls", and the tie must win over the order: the card stands right
        // ahead of S-b3, the block of tu-3, and not at the earlier match. Nothing new is bound.
        QTest::newRow("tied by call id")
                << QList<AnsweredApproval> {approval(u"ap-1"_qs, u"ls"_qs, u"allow"_qs, u"tu-3"_qs)}
                << QStringList {u"S-0"_qs,  u"S-b1"_qs, u"S-b2"_qs, u"approval-ap-1"_qs,
                                u"S-b3"_qs, u"S-b4"_qs, u"S-9"_qs}
                << QStringList {u"ap-1=allow"_qs} << QStringList {};
        // Without a tie the search goes from the top: tu-1 is another tool, tu-2 is bash with
        // "ls", so the card goes ahead of S-b2. The tie ap-1=tu-2 is handed back so that it can be
        // kept for later reads.
        QTest::newRow("first free call of its tool and arguments")
                << QList<AnsweredApproval> {approval(u"ap-1"_qs, u"ls"_qs, u"deny"_qs)}
                << QStringList {u"S-0"_qs,  u"S-b1"_qs, u"approval-ap-1"_qs, u"S-b2"_qs, u"S-b3"_qs,
                                u"S-b4"_qs, u"S-9"_qs}
                << QStringList {u"ap-1=deny"_qs} << QStringList {u"ap-1=tu-2"_qs};
        // The untied ap-1 comes first in the list, yet tu-2 belongs to ap-2, so ap-1 has to move
        // on to tu-3. This fails if approvals are matched one by one in list order without first
        // setting aside the calls that others are tied to.
        QTest::newRow("a call another approval holds is not free")
                << QList<AnsweredApproval> {approval(u"ap-1"_qs, u"ls"_qs, u"allow"_qs),
                                            approval(u"ap-2"_qs, u"ls"_qs, u"always_allow"_qs,
                                                     u"tu-2"_qs)}
                << QStringList {u"S-0"_qs,           u"S-b1"_qs, u"approval-ap-2"_qs, u"S-b2"_qs,
                                u"approval-ap-1"_qs, u"S-b3"_qs, u"S-b4"_qs,          u"S-9"_qs}
                << QStringList {u"ap-1=allow"_qs, u"ap-2=always_allow"_qs}
                << QStringList {u"ap-1=tu-3"_qs};
        // "rm x" passes over both "ls" calls and lands on tu-4. "pwd" fits no call in the window,
        // so ap-2 leaves no trace: no card, no decision and no tie.
        QTest::newRow("arguments that differ")
                << QList<AnsweredApproval> {approval(u"ap-1"_qs, u"rm x"_qs, u"deny"_qs),
                                            approval(u"ap-2"_qs, u"pwd"_qs, u"allow"_qs)}
                << QStringList {u"S-0"_qs,           u"S-b1"_qs, u"S-b2"_qs, u"S-b3"_qs,
                                u"approval-ap-1"_qs, u"S-b4"_qs, u"S-9"_qs}
                << QStringList {u"ap-1=deny"_qs} << QStringList {u"ap-1=tu-4"_qs};
        // The call it is tied to lies outside what was read. The approval must not fall back on
        // tu-2 or tu-3, although their arguments fit, or it would show up beside a call it never
        // decided.
        QTest::newRow("a call outside the window")
                << QList<AnsweredApproval> {approval(u"ap-1"_qs, u"ls"_qs, u"allow"_qs, u"tu-0"_qs)}
                << QStringList {u"S-0"_qs,  u"S-b1"_qs, u"S-b2"_qs,
                                u"S-b3"_qs, u"S-b4"_qs, u"S-9"_qs}
                << QStringList {} << QStringList {};
    }

    void conversionAnsweredApprovals()
    {
        QFETCH(QList<AnsweredApproval>, approvals);
        QFETCH(QStringList, expectedIDs);
        QFETCH(QStringList, expectedDecisions);
        QFETCH(QStringList, expectedBindings);

        // Number "2" gives the block b2 and the tool use id tu-2. Each call gets a block of its
        // own, so a card can go between two blocks without one being split;
        // conversionSplitsABlockAtItsApprovedCall covers the other case.
        const auto call = [](const QString &number, const QString &name, const QString &args) {
            SessionMessage block = stored(u"assistant"_qs, QString(), {}, {}, u"b"_qs + number);
            ToolEntrySnapshot e;
            e.id = u"tu-"_qs + number + u"#0"_qs;
            e.name = name;
            e.status = ToolRunStatus::completed;
            e.args = args;
            e.toolUseId = u"tu-"_qs + number;
            block.toolBlock->tools = {e};
            return block;
        };
        SessionHistoryPresentation presentation;
        presentation.assistantName = u"Writer"_qs;
        const ConvertedSessionHistory out = messagesFromSessionHistory(
                {stored(u"user"_qs, u"List it"_qs, 0), call(u"1"_qs, u"file_read"_qs, u"a.md"_qs),
                 call(u"2"_qs, u"bash"_qs, u"ls"_qs), call(u"3"_qs, u"bash"_qs, u"ls"_qs),
                 call(u"4"_qs, u"bash"_qs, u"rm x"_qs), stored(u"assistant"_qs, u"Done"_qs, 9)},
                u"S"_qs, presentation, kCreated, 0, kNow, approvals);
        QCOMPARE(ids(out.messages), expectedIDs);
        // A QHash has no fixed order of its entries, so the pairs are sorted before they are
        // compared with the expected list.
        const auto pairs = [](const QHash<QString, QString> &map) {
            QStringList out;
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                out.append(it.key() + u'=' + it.value());
            out.sort();
            return out;
        };
        QCOMPARE(pairs(out.answeredApprovals), expectedDecisions);
        QCOMPARE(pairs(out.approvalBindings), expectedBindings);
        // The card shows what was asked, as the live one does; the call stays.
        for (const Message &message : out.messages) {
            if (!message.id.startsWith(u"approval-"))
                continue;
            QVERIFY(message.agentAction && message.agentAction->approval);
            const ApprovalInfo &info = *message.agentAction->approval;
            // Ties the card's message id to the request it holds; the row is found by that id when
            // the request is looked up in the transcript.
            QCOMPARE(u"approval-"_qs + info.requestID, message.id);
            QCOMPARE(info.tool, u"bash"_qs);
            // The card keeps the arguments as the request had them, JSON and all, even when the
            // call was found through its plain text.
            QVERIFY(info.args.contains(u"\"command\""));
            QCOMPARE(message.agentAction->label, u"Writer wants to run bash"_qs);
            QCOMPARE(message.author.id, u"agent-Writer"_qs);
        }
        // An approval's card stands beside its call and does not replace it, unlike an answered
        // question, which leaves its block. Every block here began with one call and must still
        // have it.
        for (const Message &message : out.messages)
            if (message.toolBlock)
                QCOMPARE(message.toolBlock->tools.size(), 1);
    }

    // A stopped mark of a turn the engine cut off reads "Interrupted", as it
    // did live: a record tied to the mark, else one not tied yet about the
    // message the mark's turn began with (the newest such mark first).
    void conversionInterruptedTurns_data()
    {
        // The lines are the system messages as "id=text", in transcript order. A binding names the
        // stored message that holds the mark and not the line shown for it.
        QTest::addColumn<QList<InterruptedTurn>>("records");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("bindings");

        // An empty mark stands for a record that has not been tied to a place in the transcript
        // yet.
        const auto record = [](const QString &id, const QString &text, const QString &mark = {}) {
            return InterruptedTurn {id, u"S"_qs, text, mark};
        };
        // The window: "Go", a bare mark (S-1); "Go", part of a reply and the
        // mark (S-3); "Next", a reply.
        QTest::newRow("none") << QList<InterruptedTurn> {}
                              << QStringList {u"S-1=Stopped"_qs, u"S-3-stopped=Stopped"_qs}
                              << QStringList {};
        // Two turns began with "Go" and ended in a mark; the record goes to the later one. The
        // line's id is S-3-stopped because part of a reply comes before it, but the tie is kept as
        // S-3, the id of the stored message.
        QTest::newRow("not tied yet: the newest mark of its message")
                << QList<InterruptedTurn> {record(u"r1"_qs, u"Go"_qs)}
                << QStringList {u"S-1=Stopped"_qs, u"S-3-stopped=Interrupted"_qs}
                << QStringList {u"r1=S-3"_qs};
        // Here the tie points at the older of the two turns, which the search for an untied record
        // would not have picked. That the newer mark stays "Stopped" shows that the words are no
        // longer compared once a tie exists.
        QTest::newRow("tied to its mark")
                << QList<InterruptedTurn> {record(u"r1"_qs, u"Go"_qs, u"S-1"_qs)}
                << QStringList {u"S-1=Interrupted"_qs, u"S-3-stopped=Stopped"_qs} << QStringList {};
        // Two records with the same words must not land on the same mark. The result is as if the
        // last record chose first: r2 takes the newest, S-3, and r1 gets what is left, S-1, so the
        // order of the records matches the order of the turns.
        QTest::newRow("two, a mark each")
                << QList<InterruptedTurn> {record(u"r1"_qs, u"Go"_qs), record(u"r2"_qs, u"Go"_qs)}
                << QStringList {u"S-1=Interrupted"_qs, u"S-3-stopped=Interrupted"_qs}
                << QStringList {u"r1=S-1"_qs, u"r2=S-3"_qs};
        // "Next" was answered and has no mark to change. The record must not be spent on a mark
        // that belongs to another message.
        QTest::newRow("another message")
                << QList<InterruptedTurn> {record(u"r1"_qs, u"Next"_qs)}
                << QStringList {u"S-1=Stopped"_qs, u"S-3-stopped=Stopped"_qs} << QStringList {};
        // As with approvals, a tie to something outside the window is respected: the record does
        // not look for another mark with the same opening words.
        QTest::newRow("tied to a mark outside the window")
                << QList<InterruptedTurn> {record(u"r1"_qs, u"Go"_qs, u"S-90"_qs)}
                << QStringList {u"S-1=Stopped"_qs, u"S-3-stopped=Stopped"_qs} << QStringList {};
    }

    void conversionInterruptedTurns()
    {
        QFETCH(QList<InterruptedTurn>, records);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, bindings);

        // The second use appends the mark to "Half" after a blank line, which makes the conversion
        // split that message into the text and its line.
        const QString mark = u"[cancelled before response]"_qs;
        SessionHistoryPresentation presentation;
        presentation.assistantName = u"Writer"_qs;
        const ConvertedSessionHistory out = messagesFromSessionHistory(
                {stored(u"user"_qs, u"Go"_qs, 0), stored(u"assistant"_qs, mark, 1),
                 stored(u"user"_qs, u"Go"_qs, 2), stored(u"assistant"_qs, u"Half\n\n"_qs + mark, 3),
                 stored(u"user"_qs, u"Next"_qs, 4), stored(u"assistant"_qs, u"Hello"_qs, 5)},
                u"S"_qs, presentation, kCreated, 0, kNow, {}, records);
        QStringList shown;
        for (const Message &m : out.messages)
            if (m.author.id == u"system")
                shown.append(m.id + u'=' + m.content);
        // Compared as a whole list, so a line that should not be there fails the test just as a
        // wrong word does.
        QCOMPARE(shown, lines);
        QStringList tied;
        for (auto it = out.interruptedBindings.cbegin(); it != out.interruptedBindings.cend(); ++it)
            tied.append(it.key() + u'=' + it.value());
        // Sorted so that the comparison does not hang on the order in which the map is walked.
        tied.sort();
        QCOMPARE(tied, bindings);
    }

    // A turn the engine took and never answered (it kept the person's
    // message, then went) reads "Interrupted" right after the message, when
    // a record stands for it: a message with no reply before the next one or
    // the window's end. A message that was answered is never marked.
    void conversionUnansweredTurns_data()
    {
        // The order lists every message: system lines as "id=text", the others by id alone. That
        // shows the exact place at which a line was put in.
        QTest::addColumn<QList<InterruptedTurn>>("records");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("bindings");

        const auto record = [](const QString &id, const QString &text, const QString &mark = {}) {
            return InterruptedTurn {id, u"S"_qs, text, mark};
        };
        // The window: "Cut" (S-0) with nothing after it; "Next" (S-1) and its
        // reply (S-2); "Last" (S-3), the window's end.
        const QStringList plain {u"S-0"_qs, u"S-1"_qs, u"S-2"_qs, u"S-3"_qs};
        QTest::newRow("no record") << QList<InterruptedTurn> {} << plain << QStringList {};
        // The line has no stored message behind it, so its id is made from that of the message it
        // follows: S-0 gives S-0-interrupted. The same id goes into the tie, which lets a later
        // read find the place again.
        QTest::newRow("followed by the next message")
                << QList<InterruptedTurn> {record(u"r1"_qs, u"Cut"_qs)}
                << QStringList {u"S-0"_qs, u"S-0-interrupted=Interrupted"_qs, u"S-1"_qs, u"S-2"_qs,
                                u"S-3"_qs}
                << QStringList {u"r1=S-0-interrupted"_qs};
        // Nothing follows "Last", and the window's end counts like a next message: a turn without
        // a reply by then can be marked.
        QTest::newRow("at the window's end")
                << QList<InterruptedTurn> {record(u"r1"_qs, u"Last"_qs)}
                << QStringList {u"S-0"_qs, u"S-1"_qs, u"S-2"_qs, u"S-3"_qs,
                                u"S-3-interrupted=Interrupted"_qs}
                << QStringList {u"r1=S-3-interrupted"_qs};
        // The second read of the same history: the line must come back under the same id, and no
        // tie is reported since the record has it already.
        QTest::newRow("tied already")
                << QList<InterruptedTurn> {record(u"r1"_qs, u"Cut"_qs, u"S-0-interrupted"_qs)}
                << QStringList {u"S-0"_qs, u"S-0-interrupted=Interrupted"_qs, u"S-1"_qs, u"S-2"_qs,
                                u"S-3"_qs}
                << QStringList {};
        // The record's words match a message that has its reply. Since it also lacks the times of
        // the turn, nothing says that the turn was cut, and the transcript stays as it was.
        QTest::newRow("an answered message")
                << QList<InterruptedTurn> {record(u"r1"_qs, u"Next"_qs)} << plain << QStringList {};
    }

    void conversionUnansweredTurns()
    {
        QFETCH(QList<InterruptedTurn>, records);
        QFETCH(QStringList, order);
        QFETCH(QStringList, bindings);

        SessionHistoryPresentation presentation;
        presentation.assistantName = u"Writer"_qs;
        const ConvertedSessionHistory out = messagesFromSessionHistory(
                {stored(u"user"_qs, u"Cut"_qs, 0), stored(u"user"_qs, u"Next"_qs, 1),
                 stored(u"assistant"_qs, u"Hello"_qs, 2), stored(u"user"_qs, u"Last"_qs, 3)},
                u"S"_qs, presentation, kCreated, 0, kNow, {}, records);
        QStringList shown;
        // Goes over all messages and not just the system lines, since the place of a line among
        // the others is what this test is about.
        for (const Message &m : out.messages)
            shown.append(m.author.id == u"system" ? m.id + u'=' + m.content : m.id);
        QCOMPARE(shown, order);
        QStringList tied;
        for (auto it = out.interruptedBindings.cbegin(); it != out.interruptedBindings.cend(); ++it)
            tied.append(it.key() + u'=' + it.value());
        tied.sort();
        QCOMPARE(tied, bindings);
    }

    // A turn the engine cut off after it kept steps of its own (the interim
    // text, a call, the reply as far as it came) reads "Interrupted" after
    // its last stored message, as live: such a turn ends like a finished
    // one, so only a record whose turn was running when the engine took the
    // message stands for it, tied or not; an older record without its times
    // never does, nor one whose message the engine took later (the same
    // words sent again, or Retry after the cut).
    void conversionCutTurnsWithSteps_data()
    {
        QTest::addColumn<QList<InterruptedTurn>>("records");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("bindings");

        // Times are given in seconds after kCreated, the same base that timed() uses for the
        // stored messages below. The two can therefore be compared directly.
        const auto at = [](int seconds) { return kCreated.addSecs(seconds); };
        // The two optional times are when the message was sent and when the turn was cut. Records
        // from before these times were kept have neither, hence the optionals.
        const auto record = [](const QString &text, std::optional<QDateTime> sent,
                               std::optional<QDateTime> cut, const QString &mark = {}) {
            return InterruptedTurn {u"r1"_qs, u"S"_qs, text, mark, sent, cut};
        };
        // The window: "Go" (S-0, taken at +10 s), its interim text and a
        // call; "Next" (S-3, taken at +60 s) and the reply as far as it came.
        QTest::newRow("no record") << QList<InterruptedTurn> {} << QStringList {} << QStringList {};
        // "Go" was taken at +10 s, within the span from +9 s to +30 s, so the turn was running
        // when it was cut. The line goes after the tool block, the last thing the turn stored, and
        // still takes its id from the opening message S-0.
        QTest::newRow("cut after its call")
                << QList<InterruptedTurn> {record(u"Go"_qs, at(9), at(30))}
                << QStringList {u"S-0-interrupted after S-session-toolblock-1"_qs}
                << QStringList {u"r1=S-0-interrupted"_qs};
        // The message was taken at +60 s, exactly when the record says it was sent. The start of
        // the span has to count as inside, or a turn taken within the same second would lose its
        // line.
        QTest::newRow("cut in its reply")
                << QList<InterruptedTurn> {record(u"Next"_qs, at(60), at(61))}
                << QStringList {u"S-3-interrupted after S-4"_qs}
                << QStringList {u"r1=S-3-interrupted"_qs};
        // The span from +59 s to +62 s holds the +60 s at which "Next" was taken, so the line
        // shows again. It was tied before, so no binding is returned.
        QTest::newRow("tied, and the turn still the one it cut")
                << QList<InterruptedTurn> {record(u"Next"_qs, at(59), at(62),
                                                  u"S-3-interrupted"_qs)}
                << QStringList {u"S-3-interrupted after S-4"_qs} << QStringList {};
        // A tie alone is not enough. The cut came at +40 s, but the message in the file was taken
        // at +60 s, so this is a later turn in the same place, and it must not be called
        // interrupted.
        QTest::newRow("tied, and the turn sent again since") << QList<InterruptedTurn> {record(
                u"Next"_qs, at(20), at(40), u"S-3-interrupted"_qs)}
                                                             << QStringList {} << QStringList {};
        // The turn of "Go" has steps after it and looks like a finished one. Without times there
        // is nothing to tell the two apart, and the conversion leaves it unmarked.
        QTest::newRow("an older record without its times")
                << QList<InterruptedTurn> {record(u"Go"_qs, {}, {})} << QStringList {}
                << QStringList {};
        // The words match, but the cut at +5 s came before the engine took this message at +10 s.
        // The record speaks of an earlier sending of the same text.
        QTest::newRow("a message taken after the cut")
                << QList<InterruptedTurn> {record(u"Go"_qs, at(1), at(5))} << QStringList {}
                << QStringList {};
    }

    void conversionCutTurnsWithSteps()
    {
        QFETCH(QList<InterruptedTurn>, records);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, bindings);

        // Takes the message by value and returns the copy with its time set, so it can wrap
        // stored() inside the window's list.
        const auto timed = [](SessionMessage message, int seconds) {
            message.timestamp = kCreated.addSecs(seconds);
            return message;
        };
        // Has no raw index, but its block id alone makes its id, so it comes out as
        // S-session-toolblock-1 whatever its position in the window.
        SessionMessage call = stored(u"assistant"_qs, QString(), std::nullopt, std::nullopt,
                                     u"session-toolblock-1"_qs);
        ToolEntrySnapshot read;
        read.id = u"tu-1#0"_qs;
        read.name = u"file_read"_qs;
        read.status = ToolRunStatus::completed;
        call.toolBlock->tools = {read};
        SessionHistoryPresentation presentation;
        presentation.assistantName = u"Writer"_qs;
        const ConvertedSessionHistory out = messagesFromSessionHistory(
                {timed(stored(u"user"_qs, u"Go"_qs, 0), 10),
                 timed(stored(u"assistant"_qs, u"Let me check that."_qs, 1), 10), timed(call, 10),
                 timed(stored(u"user"_qs, u"Next"_qs, 3), 60),
                 timed(stored(u"assistant"_qs, u"Half a re"_qs, 4), 61)},
                u"S"_qs, presentation, kCreated, 0, kNow, {}, records);
        // Builds "line after previous message" for each system line. Such a line follows a stored
        // message, so index i - 1 exists wherever the expected rows hold.
        QStringList shown;
        for (qsizetype i = 0; i < out.messages.size(); ++i)
            if (out.messages[i].author.id == u"system") {
                // The text is checked here for all rows, which leaves the lines column to state
                // the place alone.
                QCOMPARE(out.messages[i].content, u"Interrupted"_qs);
                shown.append(out.messages[i].id + u" after " + out.messages[i - 1].id);
            }
        QCOMPARE(shown, lines);
        QStringList tied;
        for (auto it = out.interruptedBindings.cbegin(); it != out.interruptedBindings.cend(); ++it)
            tied.append(it.key() + u'=' + it.value());
        // Needs no sorting, since no row has more than one record and so there is at most one tie.
        QCOMPARE(tied, bindings);
    }

    // A call the engine kept without its result (the call a card was shown
    // for, one under way) reads as still waiting only while its turn may go
    // on: in a turn the person's next message follows, or that a cut ends,
    // it reads as one that did not run. A message the engine took into the
    // running turn begins no turn of its own: the turn goes on past it, and
    // a cut of it ends after it.
    void conversionTurnsThatAreOver_data()
    {
        // The first three columns shape the window: a message taken into the running turn, a next
        // message that begins a new turn, and a record of a cut. The status is the one expected of
        // the call without a result, and the line, when not empty, says where "Interrupted"
        // stands.
        QTest::addColumn<bool>("injected");
        QTest::addColumn<bool>("next");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("line");
        // Nothing after the call says that its turn is over, so the question may still be answered
        // and has to stay running.
        QTest::newRow("the last turn, waiting")
                << false << false << false << u"running"_qs << QString();
        // The record ends the turn. The call without a result turns to denied, and the line comes
        // after the block, the last stored message of the turn.
        QTest::newRow("cut while its card waited")
                << false << false << true << u"denied"_qs
                << u"S-0-interrupted after S-session-toolblock-1"_qs;
        // No record here: the next message by itself proves that the turn is over. The call reads
        // as denied, yet no line appears, since nothing says that the engine cut the turn.
        QTest::newRow("followed by the next message")
                << false << true << false << u"denied"_qs << QString();
        // This second user message was taken into the running turn. If it counted as the start of
        // a new one, the open question before it would wrongly read as denied.
        QTest::newRow("a message taken into it, waiting")
                << true << false << false << u"running"_qs << QString();
        // The line's id comes from S-0, where the turn began, but its place is after S-2, the
        // message taken in later. Both would differ if that message began a turn.
        QTest::newRow("a message taken into it, cut")
                << true << false << true << u"denied"_qs << u"S-0-interrupted after S-2"_qs;
    }
    void conversionTurnsThatAreOver()
    {
        QFETCH(bool, injected);
        QFETCH(bool, next);
        QFETCH(bool, cut);
        QFETCH(QString, status);
        QFETCH(QString, line);
        const auto timed = [](SessionMessage message, int seconds) {
            message.timestamp = kCreated.addSecs(seconds);
            return message;
        };
        SessionMessage calls = stored(u"assistant"_qs, QString(), std::nullopt, std::nullopt,
                                      u"session-toolblock-1"_qs);
        // A finished call in the same block. It must stay completed in every row, which shows that
        // the change of status touches just the calls without a result.
        ToolEntrySnapshot read;
        read.id = u"tu-1#0"_qs;
        read.name = u"file_read"_qs;
        read.status = ToolRunStatus::completed;
        // The open call: running, with no preview, as the engine keeps a question whose answer has
        // not come.
        ToolEntrySnapshot asked;
        asked.id = u"tu-question#1"_qs;
        asked.name = u"ask_user_question"_qs;
        asked.toolUseId = u"tu-question"_qs;
        asked.args = u"Which colour?"_qs;
        asked.status = ToolRunStatus::running;
        calls.toolBlock->tools = {read, asked};
        QList<SessionMessage> window {timed(stored(u"user"_qs, u"Go"_qs, 0), 10), timed(calls, 10)};
        // The bracketed prefix on the first line is what tells a message taken into a running turn
        // from one that begins a turn.
        if (injected)
            window.append(
                    timed(stored(u"user"_qs, u"[New message from user]\nAnd this"_qs, 2), 12));
        // Uses raw index 2 like the message above. No row sets both flags, so the two never meet
        // in one window with the same id.
        if (next)
            window.append(timed(stored(u"user"_qs, u"Next"_qs, 2), 60));
        QList<InterruptedTurn> records;
        // The span from +9 s to +30 s takes in the +10 s at which "Go" was stored, which the
        // conversion demands before it believes that this turn was the one cut.
        if (cut)
            records.append(InterruptedTurn {u"r1"_qs, u"S"_qs, u"Go"_qs, QString(),
                                            kCreated.addSecs(9), kCreated.addSecs(30)});
        SessionHistoryPresentation presentation;
        presentation.assistantName = u"Writer"_qs;
        const ConvertedSessionHistory out = messagesFromSessionHistory(
                window, u"S"_qs, presentation, kCreated, 0, kNow, {}, records);
        const Message &block = out.messages.at(1);
        QVERIFY(block.toolBlock);
        // Both calls stay in the block even when the question reads as denied. A question the
        // person declined would have left it for a card of its own.
        QCOMPARE(block.toolBlock->tools.size(), 2);
        QCOMPARE(block.toolBlock->tools.first().status, ToolRunStatus::completed);
        QCOMPARE(block.toolBlock->tools.last().status,
                 status == u"running" ? ToolRunStatus::running : ToolRunStatus::denied);
        // Not an answered question's card: none was answered.
        QVERIFY(out.answeredQuestions.isEmpty());
        QStringList shown;
        for (qsizetype i = 0; i < out.messages.size(); ++i)
            if (out.messages[i].author.id == u"system")
                shown.append(out.messages[i].id + u" after " + out.messages[i - 1].id);
        QCOMPARE(shown, line.isEmpty() ? QStringList {} : QStringList {line});
        // The prefix is for the engine and the conversion; the person sees just the words that
        // were typed.
        if (injected)
            QCOMPARE(out.messages.at(2).content, u"And this"_qs);
    }

    // The records themselves: per session, bounded, ties kept, and entries
    // that do not read skipped.
    void interruptedTurnRecord()
    {
        // The temporary folder has to outlive both Defaults objects that use the ini file in it,
        // so it is declared before them.
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        // Surrounding blanks are dropped when the record is made, so " Go \n" is kept as "Go". The
        // conversion compares this text with the stored message.
        recordInterruptedTurn(defaults, u"S"_qs, u" Go \n"_qs);
        recordInterruptedTurn(defaults, u"T"_qs, u"Other"_qs);
        recordInterruptedTurn(defaults, {}, u"nowhere"_qs);
        QList<InterruptedTurn> ofS = interruptedTurnsOfSession(defaults, u"S"_qs);
        QCOMPARE(ofS.size(), 1);
        QCOMPARE(ofS.first().text, u"Go"_qs);
        bindInterruptedTurns(defaults, {{ofS.first().id, u"S-3"_qs}});
        // The first tie stays: a second one for the same record changes nothing, and S-3 is read
        // back below. Otherwise a later read of another window could move the line to a different
        // turn.
        bindInterruptedTurns(defaults, {{ofS.first().id, u"S-9"_qs}});
        // A second object over the same file, which shows that records and ties reach the disk
        // while the first object is still in use.
        platform::Defaults reopened(dir.filePath(u"defaults.ini"_qs));
        ofS = interruptedTurnsOfSession(reopened, u"S"_qs);
        QCOMPARE(ofS.first().markID, u"S-3"_qs);
        QCOMPARE(interruptedTurnsOfSession(reopened, u"T"_qs).size(), 1);
        // Three more than the limit under a new session. The limit holds for the whole store and
        // not for each session, so these push out the older record of S as well.
        for (int i = 0; i < interruptedTurnLimit + 3; ++i)
            recordInterruptedTurn(defaults, u"U"_qs, QString::number(i));
        QCOMPARE(interruptedTurnsOfSession(defaults, u"U"_qs).size(), interruptedTurnLimit);
        QVERIFY(interruptedTurnsOfSession(defaults, u"S"_qs).isEmpty());
        // Writes the stored value directly: an object without id and text, a bare number and one
        // complete entry. The first two are passed over without spoiling the third, hence a count
        // of one.
        defaults.setValue(u"interruptedTurns"_qs,
                          u"[{\"session\":\"S\"},3,{\"id\":\"a\",\"session\":\"S\","
                          u"\"text\":\"Go\"}]"_qs);
        QCOMPARE(interruptedTurnsOfSession(defaults, u"S"_qs).size(), 1);
    }

    // A block whose calls the engine kept together reads as the turn showed
    // it: the calls before the approval, its card, then the approved call
    // with the rest; the ids stay the same at every read.
    void conversionSplitsABlockAtItsApprovedCall()
    {
        // Has a raw index and a block id; the block id decides, so the first part is S-b.
        SessionMessage block = stored(u"assistant"_qs, QString(), 1, {}, u"b"_qs);
        // Three calls in the order they ran, with the approved one in the middle. That way calls
        // exist on both sides of the cut, and the test shows to which part each of them goes.
        for (const auto &[name, use, args] :
             {std::tuple {u"file_read"_qs, u"tu-1"_qs, u"notes.md"_qs},
              std::tuple {u"bash"_qs, u"tu-2"_qs, u"ls"_qs},
              std::tuple {u"file_read"_qs, u"tu-3"_qs, u"b.md"_qs}}) {
            ToolEntrySnapshot e;
            e.id = use + u"#0"_qs;
            e.name = name;
            e.status = ToolRunStatus::completed;
            e.args = args;
            e.toolUseId = use;
            block.toolBlock->tools.append(e);
        }
        SessionHistoryPresentation presentation;
        presentation.assistantName = u"Writer"_qs;
        // Comes with its tie to tu-2, so the conversion needs no search and the test is about the
        // split alone.
        const AnsweredApproval approval {u"S"_qs,     u"ap-1"_qs,
                                         u"bash"_qs,  u"{\"command\":\"ls\"}"_qs,
                                         u"allow"_qs, u"tu-2"_qs};
        // Converts the same input twice, since the ids may depend on nothing but the input. Ids
        // handed out by a counter would change on the second pass, and rows already on screen
        // would no longer match.
        for (int read = 0; read < 2; ++read) {
            const ConvertedSessionHistory out = messagesFromSessionHistory(
                    {stored(u"user"_qs, u"List it"_qs, 0), block,
                     stored(u"assistant"_qs, u"Done"_qs, 5)},
                    u"S"_qs, presentation, kCreated, 0, kNow, {approval});
            // The part before the card keeps the block's own id; the rest is named after the block
            // and the first call in it, b and tu-2 giving b-tu-2.
            QCOMPARE(ids(out.messages),
                     (QStringList {u"S-0"_qs, u"S-b"_qs, u"approval-ap-1"_qs, u"S-b-tu-2"_qs,
                                   u"S-5"_qs}));
            QCOMPARE(out.messages.at(1).toolBlock->tools.size(), 1);
            const ToolBlockSnapshot &rest = *out.messages.at(3).toolBlock;
            // The new id is on the block as well as on the message, so the two parts are told
            // apart at both levels.
            QCOMPARE(rest.id, u"b-tu-2"_qs);
            QCOMPARE(rest.tools.size(), 2);
            // The rest begins with the approved call itself, so the card stands directly ahead of
            // what it allowed.
            QCOMPARE(*rest.tools.first().toolUseId, u"tu-2"_qs);
        }
    }

    // The app's record of answered approvals: per session, one entry a
    // request, bounded, ties kept, and unreadable entries skipped.
    void answeredApprovalRecord()
    {
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        recordAnsweredApproval(defaults,
                               {u"S"_qs, u"ap-1"_qs, u"bash"_qs, u"{}"_qs, u"allow"_qs, {}});
        recordAnsweredApproval(defaults,
                               {u"T"_qs, u"ap-2"_qs, u"bash"_qs, u"{}"_qs, u"deny"_qs, {}});
        // Answered again: the newer decision.
        recordAnsweredApproval(defaults,
                               {u"S"_qs, u"ap-1"_qs, u"bash"_qs, u"{}"_qs, u"deny"_qs, {}});
        // Three answers were recorded but S has one: the second answer to ap-1 took the place of
        // the first, since that one was not tied to a call yet.
        QList<AnsweredApproval> ofS = answeredApprovalsOfSession(defaults, u"S"_qs);
        QCOMPARE(ofS.size(), 1);
        QCOMPARE(ofS.first().decision, u"deny"_qs);
        // Another conversation's request of the same id is an answer of its own.
        recordAnsweredApproval(defaults,
                               {u"T"_qs, u"ap-1"_qs, u"bash"_qs, u"{}"_qs, u"allow"_qs, {}});
        QCOMPARE(answeredApprovalsOfSession(defaults, u"S"_qs).size(), 1);

        // A tie binds only the entries of its own conversation.
        bindAnsweredApprovals(defaults, u"S"_qs, {{u"ap-1"_qs, u"tu-7"_qs}});
        // A tie once made is kept, so tu-7 is expected below and not tu-8. A later read must not
        // move an answer to another call.
        bindAnsweredApprovals(defaults, u"S"_qs, {{u"ap-1"_qs, u"tu-8"_qs}});
        // Read back from the file, as after a restart.
        platform::Defaults reopened(dir.filePath(u"defaults.ini"_qs));
        ofS = answeredApprovalsOfSession(reopened, u"S"_qs);
        QCOMPARE(ofS.size(), 1);
        QCOMPARE(ofS.first().toolUseID, u"tu-7"_qs);
        const QList<AnsweredApproval> ofT = answeredApprovalsOfSession(reopened, u"T"_qs);
        // The two requests of T, in the order they were recorded. The last is ap-1, the id S also
        // uses, so its missing tie shows that binding in S left T alone.
        QCOMPARE(ofT.size(), 2);
        QVERIFY(ofT.last().toolUseID.isEmpty());

        // An answer tied to its call stays when an engine, started again,
        // reuses the request's id in the same conversation.
        recordAnsweredApproval(defaults,
                               {u"S"_qs, u"ap-1"_qs, u"bash"_qs, u"{}"_qs, u"allow"_qs, {}});
        // The old answer has its call and can no longer be replaced, so the new one is added
        // behind it: first the tied one, then the new decision "allow".
        ofS = answeredApprovalsOfSession(defaults, u"S"_qs);
        QCOMPARE(ofS.size(), 2);
        QCOMPARE(ofS.first().toolUseID, u"tu-7"_qs);
        QCOMPARE(ofS.last().decision, u"allow"_qs);

        // Runs from 0 to the limit + 4, five more than fit. The newest survive, so the last entry
        // is many- followed by the limit + 4.
        for (int i = 0; i < answeredApprovalLimit + 5; ++i)
            recordAnsweredApproval(defaults,
                                   {u"U"_qs,
                                    u"many-"_qs + QString::number(i),
                                    u"bash"_qs,
                                    u"{}"_qs,
                                    u"allow"_qs,
                                    {}});
        const QList<AnsweredApproval> ofU = answeredApprovalsOfSession(defaults, u"U"_qs);
        QCOMPARE(ofU.size(), answeredApprovalLimit);
        QCOMPARE(ofU.last().requestID, u"many-"_qs + QString::number(answeredApprovalLimit + 4));
        // The limit counts the entries of all sessions together: filling it from U drops the older
        // answers of S.
        QVERIFY(answeredApprovalsOfSession(defaults, u"S"_qs).isEmpty());

        // The first object lacks its request id and the 7 is no object; both are skipped. The last
        // entry has neither arguments nor a call id and is still read, so those two are not
        // required.
        defaults.setValue(u"answeredApprovals"_qs,
                          u"[{\"session\":\"S\"},7,{\"session\":\"S\",\"request\":\"ap-9\","
                          u"\"tool\":\"bash\",\"decision\":\"allow\"}]"_qs);
        ofS = answeredApprovalsOfSession(defaults, u"S"_qs);
        QCOMPARE(ofS.size(), 1);
        QCOMPARE(ofS.first().requestID, u"ap-9"_qs);
        // A value that does not parse at all counts as no record and brings up no error. The app
        // goes on with an empty list.
        defaults.setValue(u"answeredApprovals"_qs, u"not json"_qs);
        QVERIFY(answeredApprovalsOfSession(defaults, u"S"_qs).isEmpty());
    }

    void conversionAuthorsAndContent()
    {
        // One stored message and everything shown of it. The user's name and picture are optional
        // as they are in the settings, and the avatar is compared as text, with nullopt for none.
        struct Case
        {
            const char *name;
            QString session;
            SessionMessage message;
            OptionalString userName;
            OptionalString userPicture;
            QString authorID;
            QString authorName;
            OptionalString avatar;
            QString content;
        };
        const QString meeting = u"meeting-"_qs + kMeetingUUID;
        // Shown in place of the transcript that opens a meeting session, which may be far too long
        // to read in a chat.
        const QString notice = u"Meeting transcript submitted. The agent is writing your notes."_qs;
        // The form in which quoted replies are sent along with a message. The conversion takes the
        // whole block and the blank line after it away and leaves "Looks good".
        const QString block = u"<vantor_replies>\n<reply index=\"1\">\n<quote>q</quote>\n"
                              u"<comment>c</comment>\n</reply>\n</vantor_replies>\n\nLooks good"_qs;
        // A name counts after trimming, so blanks alone give "You", and a picture that is no URL
        // gives none. The injected prefix is removed from the user's messages but kept in an
        // assistant's, where it is part of the reply. In a meeting session the message at index 0
        // is replaced by the notice and the one at index 2 is not; "meeting-notes" has no UUID, so
        // its opening message stays as it is.
        const QList<Case> cases = {
                {"no name stored", u"S"_qs, stored(u"user"_qs, u"hi"_qs, 0), std::nullopt,
                 std::nullopt, u"local"_qs, u"You"_qs, std::nullopt, u"hi"_qs},
                {"blank name, picture not a URL", u"S"_qs, stored(u"user"_qs, u"hi"_qs, 0),
                 u"  \n"_qs, u"not a url"_qs, u"local"_qs, u"You"_qs, std::nullopt, u"hi"_qs},
                {"trimmed name and a picture", u"S"_qs, stored(u"user"_qs, u"hi"_qs, 0),
                 u" Ann "_qs, u"https://img.example/a.png"_qs, u"local"_qs, u"Ann"_qs,
                 u"https://img.example/a.png"_qs, u"hi"_qs},
                {"assistant", u"S"_qs, stored(u"assistant"_qs, u"[New message from user]\nx"_qs, 1),
                 u"Ann"_qs, std::nullopt, u"agent-Writer"_qs, u"Writer"_qs,
                 u"https://img.example/w.png"_qs, u"[New message from user]\nx"_qs},
                {"injected prefix", u"S"_qs,
                 stored(u"user"_qs, u"[New message from user]\nlater"_qs, 3), std::nullopt,
                 std::nullopt, u"local"_qs, u"You"_qs, std::nullopt, u"later"_qs},
                {"reply block", u"S"_qs, stored(u"user"_qs, block, 3), std::nullopt, std::nullopt,
                 u"local"_qs, u"You"_qs, std::nullopt, u"Looks good"_qs},
                {"meeting opening", meeting, stored(u"user"_qs, u"long transcript"_qs, 0),
                 std::nullopt, std::nullopt, u"local"_qs, u"You"_qs, std::nullopt, notice},
                {"meeting, later message", meeting, stored(u"user"_qs, u"follow up"_qs, 2),
                 std::nullopt, std::nullopt, u"local"_qs, u"You"_qs, std::nullopt, u"follow up"_qs},
                {"not a meeting id", u"meeting-notes"_qs,
                 stored(u"user"_qs, u"long transcript"_qs, 0), std::nullopt, std::nullopt,
                 u"local"_qs, u"You"_qs, std::nullopt, u"long transcript"_qs},
        };
        for (const Case &c : cases) {
            SessionHistoryPresentation presentation;
            presentation.assistantName = u"Writer"_qs;
            // Set in every case, so the user's rows also prove that the assistant's picture is not
            // used for them.
            presentation.assistantAvatar = QUrl(u"https://img.example/w.png"_qs);
            presentation.userDisplayName = c.userName;
            presentation.userPictureURL = c.userPicture;
            const ConvertedSessionHistory out = messagesFromSessionHistory(
                    {c.message}, c.session, presentation, kCreated, 0, kNow);
            // Must hold before constFirst is called in the next step.
            QVERIFY2(out.messages.size() == 1, c.name);
            const Message &m = out.messages.constFirst();
            QVERIFY2(m.author.id == c.authorID, c.name);
            QVERIFY2(m.author.name == c.authorName, c.name);
            QVERIFY2(m.author.isOnline, c.name);
            const OptionalString avatar = m.author.avatarURL
                    ? OptionalString(m.author.avatarURL->toString())
                    : std::nullopt;
            QVERIFY2(avatar == c.avatar, c.name);
            QVERIFY2(m.content == c.content, qPrintable(c.name + u": "_qs + m.content));
            // A plain message carries no card, usage or thread; anything set here would make the
            // row show parts it does not have.
            QVERIFY2(!m.agentAction && !m.usage && !m.threadReplies, c.name);
        }
    }

    void conversionDatesAndCitations()
    {
        SessionHistoryPresentation presentation;
        presentation.assistantName = u"Vantor"_qs;
        SessionMessage dated = stored(u"user"_qs, u"q"_qs, 0);
        // Five seconds off the creation date, so the message's own time can be told from the
        // fallback.
        dated.timestamp = kCreated.addSecs(5);
        ConversationAnnotation note {u"quoted"_qs, u"why"_qs};
        dated.conversationAnnotations = QList<ConversationAnnotation> {note};
        // The reply ends in a list of sources. The heading and the list leave the text, "Answer."
        // remains, and the entry becomes a citation filed under the message's id.
        const QString reply = u"Answer.\n## Sources\n[1] Alpha (https://a.example/one)"_qs;
        const QList<SessionMessage> window {dated, stored(u"assistant"_qs, reply, 1),
                                            stored(u"assistant"_qs, u"plain"_qs, 2)};
        const ConvertedSessionHistory withDate =
                messagesFromSessionHistory(window, u"S"_qs, presentation, kCreated, 0, kNow);
        QCOMPARE(withDate.messages.at(0).timestamp, kCreated.addSecs(5));
        // Annotations are carried over unchanged; only the text and the sources are worked on.
        QCOMPARE(withDate.messages.at(0).conversationAnnotations,
                 std::optional(QList<ConversationAnnotation> {note}));
        QCOMPARE(withDate.messages.at(1).timestamp, kCreated);
        QCOMPARE(withDate.messages.at(1).content, u"Answer."_qs);
        // Just the reply with sources has an entry. S-2 has none at all, not even an empty list,
        // so a lookup by key tells whether there is anything to show.
        QCOMPARE(withDate.citations.keys(), QStringList {u"S-1"_qs});
        QCOMPARE(withDate.citations.value(u"S-1"_qs).constFirst().title, u"Alpha"_qs);
        QCOMPARE(withDate.messages.at(2).content, u"plain"_qs);
        const ConvertedSessionHistory undated =
                messagesFromSessionHistory(window, u"S"_qs, presentation, std::nullopt, 0, kNow);
        // With neither a time of its own nor a creation date, the message takes the time passed in
        // as now. That the caller passes it in is what makes the result predictable here.
        QCOMPARE(undated.messages.at(1).timestamp, kNow);
    }

    // ---- Lookups.

    void assistantNamesAndAvatars()
    {
        Fixture f;
        Model &m = f.model;
        QCOMPARE(m.chatAgents()->assistantDisplayName(std::nullopt, std::nullopt), u"Vantor"_qs);
        // The default agent reads as "Vantor" as well; its own display name, "Default", is not
        // used for the assistant.
        m.setSelectedAgent(Model::AgentItem::defaultAgent());
        QCOMPARE(m.chatAgents()->assistantDisplayName(std::nullopt, std::nullopt), u"Vantor"_qs);
        m.setSelectedAgent(agent(u"writer"_qs, u"Writer"_qs));
        // An empty name counts like no name, so the selected agent decides. In the next two checks
        // an explicit name wins over the selection, and so does an agent passed in.
        QCOMPARE(m.chatAgents()->assistantDisplayName(QString(), std::nullopt), u"Writer"_qs);
        QCOMPARE(m.chatAgents()->assistantDisplayName(u"Explicit"_qs, std::nullopt),
                 u"Explicit"_qs);
        QCOMPARE(m.chatAgents()->assistantDisplayName(std::nullopt, agent(u"x"_qs, u"X"_qs)),
                 u"X"_qs);

        // Two agents with one display name and different pictures: the name alone cannot tell them
        // apart, so the checks below can show which of them was chosen.
        Model::AgentItem first = agent(u"a"_qs, u"Shared"_qs);
        first.avatar = u"https://img.example/a.png"_qs;
        Model::AgentItem second = agent(u"b"_qs, u"Shared"_qs);
        second.avatar = u"https://img.example/b.png"_qs;
        Model::AgentItem outsider = agent(u"c"_qs, u"Outside"_qs);
        outsider.avatar = u"https://img.example/c.png"_qs;
        m.setAgents({first, second});
        const auto url = [](const char *text) {
            return std::optional(QUrl(QString::fromLatin1(text)));
        };
        // The first listed agent with that display name.
        QCOMPARE(m.chatAgents()->agentAvatarURL(std::nullopt, u" Shared "_qs, std::nullopt),
                 url("https://img.example/a.png"));
        // The id narrows the search to the second agent, although the first has the same name and
        // stands ahead of it.
        QCOMPARE(m.chatAgents()->agentAvatarURL(u"b"_qs, u"Shared"_qs, std::nullopt),
                 url("https://img.example/b.png"));
        // Not listed: the fallback when it matches every value given.
        QCOMPARE(m.chatAgents()->agentAvatarURL(std::nullopt, u"Outside"_qs, outsider),
                 url("https://img.example/c.png"));
        QCOMPARE(m.chatAgents()->agentAvatarURL(u"c"_qs, u"Outside"_qs, outsider),
                 url("https://img.example/c.png"));
        // The name fits the fallback but the id does not, and one mismatch is enough to refuse it.
        // A wrong picture would be worse than none.
        QCOMPARE(m.chatAgents()->agentAvatarURL(u"zzz"_qs, u"Outside"_qs, outsider), std::nullopt);
        QCOMPARE(m.chatAgents()->agentAvatarURL(std::nullopt, u"nobody"_qs, std::nullopt),
                 std::nullopt);
    }

    void titlesToolsAndApprovalRows()
    {
        Fixture f;
        Model &m = f.model;
        m.setCurrentSessionID(u"S"_qs);
        // The title is trimmed and taken, because S is the current session.
        m.applySessionTitleIfCurrent(u" Plan "_qs, u"S"_qs);
        QCOMPARE(m.currentSessionTitle(), OptionalString(u"Plan"_qs));
        // The generic title must not replace a real one, and a title for T must not reach S.
        // "Plan" therefore survives both calls.
        m.applySessionTitleIfCurrent(u"new session"_qs, u"S"_qs);
        m.applySessionTitleIfCurrent(u"Other"_qs, u"T"_qs);
        QCOMPARE(m.currentSessionTitle(), OptionalString(u"Plan"_qs));

        // Two cards with the same request id and different tools: the lookup goes through the
        // transcript from the top and answers with the first, bash.
        m.setMessages({approvalCard(u"a"_qs, u"r1"_qs, u"bash"_qs),
                       approvalCard(u"b"_qs, u"r1"_qs, u"write"_qs)});
        QCOMPARE(m.approvalToolName(u"r1"_qs), OptionalString(u"bash"_qs));
        QCOMPARE(m.approvalToolName(u"r2"_qs), std::nullopt);

        // S waits for two approvals, T for an approval and a question. A row counts as waiting
        // until the last of its requests is released, which the steps below go through one at a
        // time.
        m.engineEvents()->bindApprovalRequestRow(u"r1"_qs, u"S"_qs);
        m.engineEvents()->bindApprovalRequestRow(u"r2"_qs, u"S"_qs);
        m.engineEvents()->bindQuestionRequestRow(u"q1"_qs, u"T"_qs);
        m.engineEvents()->bindApprovalRequestRow(u"r3"_qs, u"T"_qs);
        m.engineEvents()->releaseApprovalRequestRow(u"r1"_qs);
        QVERIFY(m.engineEvents()->awaitingApprovalRowIDs().contains(u"S"_qs));
        m.engineEvents()->releaseApprovalRequestRow(u"r2"_qs);
        QVERIFY(!m.engineEvents()->awaitingApprovalRowIDs().contains(u"S"_qs));
        // A question still waits in T.
        m.engineEvents()->releaseApprovalRequestRow(u"r3"_qs);
        QVERIFY(m.engineEvents()->awaitingApprovalRowIDs().contains(u"T"_qs));
        // Releasing an id that was never bound is allowed. It may happen when an answer arrives
        // for a request this model did not see.
        m.engineEvents()->releaseApprovalRequestRow(u"unknown"_qs);
        QVERIFY(!m.engineEvents()->approvalRequestRowIDs().contains(u"r3"_qs));
    }

    // ---- The window cache.

    void windowCacheKeysAndFreshness()
    {
        // The cache holds six windows, newest use first, under keys like "writer::S" or
        // "_default::1", so the same session id under two agents gives two entries.
        Fixture f;
        Model &m = f.model;
        const QString home = f.history.engineHome();
        const QString path = writeSessionFile(home, u"writer"_qs, u"S"_qs, 4);
        Model::CachedSessionWindow window;
        window.totalCount = 4;
        // The fingerprint describes the file as it was when the window was read. Freshness is
        // decided by comparing it with the file's present one, without reading the file's
        // contents.
        window.fingerprint = f.history.fingerprint(u"S"_qs, u"writer"_qs);
        m.sessionWindows()->storeCachedSessionWindow(window, u"S"_qs, u"writer"_qs);
        // Five more make six, which fills the cache. The writer's window is now the one used
        // longest ago and would be the next to go.
        for (int i = 1; i <= 5; ++i)
            m.sessionWindows()->storeCachedSessionWindow({}, QString::number(i), std::nullopt);
        QCOMPARE(m.sessionWindows()->sessionCacheOrder().constLast(), u"writer::S"_qs);
        // Passing the freshness test counts as a use: a seventh key evicts "1".
        QVERIFY(test::wait(m.sessionWindows()->cachedWindowIfFresh(u"S"_qs, u"writer"_qs)));
        QCOMPARE(m.sessionWindows()->sessionCacheOrder().constFirst(), u"writer::S"_qs);
        // The seventh key. Because the freshness check moved writer::S to the front, the one
        // dropped is _default::1; without that move it would have been the window just used.
        m.sessionWindows()->storeCachedSessionWindow({}, u"7"_qs, std::nullopt);
        QCOMPARE(m.sessionWindows()->cachedSessionWindows().size(), 6);
        QVERIFY(!m.sessionWindows()->cachedSessionWindows().contains(u"_default::1"_qs));
        QVERIFY(m.sessionWindows()->cachedSessionWindows().contains(u"writer::S"_qs));

        // The same byte count with another modification date is stale.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Moves the date back by a minute and leaves the contents alone, so the byte count stays
        // equal. Qt needs the file open to set its time, and opening it for reading and writing
        // does not truncate it.
        QVERIFY(file.setFileTime(window.fingerprint->modificationDate.addSecs(-60),
                                 QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(!test::wait(m.sessionWindows()->cachedWindowIfFresh(u"S"_qs, u"writer"_qs)));
        // A stale window is removed by the check itself, from the map and from the order list. The
        // two must stay in step, or a later eviction would pick a key that is no longer there.
        QVERIFY(!m.sessionWindows()->cachedSessionWindows().contains(u"writer::S"_qs));
        QVERIFY(!m.sessionWindows()->sessionCacheOrder().contains(u"writer::S"_qs));
        // A window without a fingerprint meets a file that cannot be read.
        m.sessionWindows()->storeCachedSessionWindow({}, u"gone"_qs, std::nullopt);
        // The window has no fingerprint and the file gives none, so the two are equal and the
        // window counts as fresh. The next check shows that a session never stored is still a
        // miss, although it has no fingerprint either.
        QVERIFY(test::wait(m.sessionWindows()->cachedWindowIfFresh(u"gone"_qs, std::nullopt)));
        QVERIFY(!test::wait(m.sessionWindows()->cachedWindowIfFresh(u"never"_qs, std::nullopt)));
    }

    void reloadedDeliverables()
    {
        Fixture f;
        Model &m = f.model;
        SessionResource live;
        live.id = u"r1"_qs;
        live.title = u"Kept"_qs;
        live.messageID = u"S-1"_qs;
        // One deliverable is already known from the live turn, with its title and the message it
        // hangs on.
        m.deliverables()->setLiveDeliverables({{u"S"_qs, {live}}});
        SessionResource reloaded = live;
        reloaded.title = u"Changed"_qs;
        SessionResource fresh;
        fresh.id = u"r2"_qs;
        // Maps a call's id to the index of its message in the file. With session S the value 9
        // becomes the message id S-9.
        const QHash<QString, QString> anchors {{u"t1"_qs, u"9"_qs}};
        // Call t0 has no anchor and r1 is known already, so there is nothing to change. The tick
        // must stand still, or views would update for nothing.
        m.deliverables()->applyReloadedDeliverables({{reloaded, u"t0"_qs}}, u"S"_qs, anchors);
        QCOMPARE(m.deliverables()->deliverableTick(), 0);
        m.deliverables()->applyReloadedDeliverables({{reloaded, u"t1"_qs}, {fresh, u"t2"_qs}},
                                                    u"S"_qs, anchors);
        // One call, one tick, however many entries changed: r1 was moved and r2 was added.
        QCOMPARE(m.deliverables()->deliverableTick(), 1);
        const QList<SessionResource> now = m.deliverables()->liveDeliverables().value(u"S"_qs);
        QCOMPARE(now.size(), 2);
        // The live entry keeps its own title; a reload changes just the message it belongs to,
        // here S-9. The second entry has no anchor and is added without a message.
        QCOMPARE(now.at(0).title, u"Kept"_qs);
        QCOMPARE(now.at(0).messageID, u"S-9"_qs);
        QCOMPARE(now.at(1).messageID, QString());
        m.deliverables()->applyReloadedDeliverables({}, u"S"_qs, anchors);
        QCOMPARE(m.deliverables()->deliverableTick(), 1);
    }

    // ---- The refresh.

    void refreshReadsFromTheFirstLoadedMessage()
    {
        Fixture f;
        Model &m = f.model;
        // The same object the calls through the model use; the reference keeps the many counter
        // checks below short.
        ChatSessionWindows &windows = *m.sessionWindows();
        const QString home = f.history.engineHome();
        // Nothing on screen: nothing read, nothing scheduled.
        test::wait(m.sessionWindows()->refreshCurrentSession());
        QVERIFY(m.sessionWindows()->cachedSessionWindows().isEmpty());

        writeSessionFile(home, {}, u"S"_qs, 1003);
        m.setCurrentSessionID(u"S"_qs);
        // Says that 350 of 1000 messages are loaded, so the first loaded one is 650. The refresh
        // keeps that start and reads to the new end: the file has 1003, which makes 1003 - 650 =
        // 353 messages, S-650 to S-1002.
        windows.setSessionMessageCounts(350, 1000);
        Message echo;
        echo.id = u"local-1"_qs;
        m.setMessages({echo});
        UsageInfo usage;
        usage.totalTokens = 42;
        // Usage of a turn whose stored reply is not on screen yet. The refresh hands it to the
        // last reply and clears it here, so it cannot be given to another reply later.
        m.setPendingAssistantUsage(u"S"_qs, usage);
        test::wait(m.sessionWindows()->refreshCurrentSession());
        QCOMPARE(windows.loadedSessionMessageCount(), 353);
        QCOMPARE(windows.totalSessionMessageCount(), 1003);
        QVERIFY(m.sessionWindows()->hasEarlierMessages());
        QCOMPARE(span(m.messages()), u"S-650 .. S-1002 (353)"_qs);
        QVERIFY(!m.pendingAssistantUsageBySession().contains(u"S"_qs));
        // The last reply (S-1002 is the user's).
        const auto lastReply = [&] { return m.messages().at(m.messages().size() - 2); };
        QCOMPARE(lastReply().id, u"S-1001"_qs);
        QCOMPARE(lastReply().usage, std::optional(usage));
        // The flag has to be down again at the end, since further requests are put off as long as
        // it is up.
        QVERIFY(!windows.isRefreshingCurrentSession());
        // Only the newest 200 are cached, with the file's total.
        const Model::CachedSessionWindow cached =
                m.sessionWindows()->cachedSessionWindows().value(u"_default::S"_qs);
        // The cache takes S-803 to S-1002, however far back the person has scrolled. An open from
        // the cache therefore starts out like one from the file.
        QCOMPARE(cached.messages.size(), 200);
        QCOMPARE(cached.totalCount, 1003);
        QVERIFY(cached.fingerprint);

        // Without pending usage, the last reply's usage moves along.
        test::wait(m.sessionWindows()->refreshCurrentSession());
        // The messages were built anew from the file in this second pass, so the usage has to be
        // carried over from the reply on screen.
        QCOMPARE(lastReply().usage, std::optional(usage));
    }

    void refreshLengthGuard()
    {
        Fixture f;
        Model &m = f.model;
        // One message fewer in the file than the 13 on screen: the state while the engine has not
        // yet written the latest one.
        writeSessionFile(f.history.engineHome(), {}, u"S"_qs, 12);
        m.setCurrentSessionID(u"S"_qs);
        QList<Message> shown;
        for (int i = 0; i < 13; ++i) {
            Message row;
            // Ids unlike those from the file, so it shows at once whether the rows were replaced.
            row.id = u"row-" + QString::number(i);
            shown.append(row);
        }
        m.setMessages(shown);
        test::wait(m.sessionWindows()->refreshCurrentSession());
        // The shorter file is not put over the longer transcript; otherwise the newest message
        // would vanish until the file catches up.
        QCOMPARE(m.messages().size(), 13);
        // A cloud-progress row does not count against the stored window.
        Message cloud;
        cloud.id = u"cloud"_qs;
        ToolBlockSnapshot block;
        block.cloudProgress = CloudProgressSnapshot {};
        cloud.toolBlock = block;
        shown.append(cloud);
        m.setMessages(shown);
        test::wait(m.sessionWindows()->refreshCurrentSession());
        // The 14 rows include one for cloud progress, which no file ever holds. Leaving it out, 13
        // still stand against 12, so the transcript stays.
        QCOMPARE(m.messages().size(), 14);
        // Now 13 stored messages meet 13 that count, and the file is taken. If the progress row
        // counted, 14 would block the refresh for good.
        writeSessionFile(f.history.engineHome(), {}, u"S"_qs, 13);
        test::wait(m.sessionWindows()->refreshCurrentSession());
        QCOMPARE(span(m.messages()), u"S-0 .. S-12 (13)"_qs);
        QVERIFY(m.sessionWindows()->cachedSessionWindows().contains(u"_default::S"_qs));
    }

    // A refresh that loses the session while it pre-parses leaves the counters,
    // the citations and the pending usage of the conversation on screen alone.
    void refreshSupersededDuringTheParse()
    {
        Fixture f;
        Model &m = f.model;
        ChatSessionWindows &windows = *m.sessionWindows();
        // Long markdown, so that parsing it takes a while.
        writeSessionFile(f.history.engineHome(), {}, u"S"_qs, 6, [](qint64 i) {
            return QString(u"- item " + QString::number(i) + u" **bold** `code`\n").repeated(5000);
        });
        m.setCurrentSessionID(u"S"_qs);
        // Two of four loaded, so a refresh that went through would show 4 of 6. The numbers must
        // therefore still read 2 and 4 at the end.
        windows.setSessionMessageCounts(2, 4);
        UsageInfo usage;
        usage.totalTokens = 7;
        m.setPendingAssistantUsage(u"S"_qs, usage);
        // Posted twice from the reading thread: it runs after the read's own
        // completion, while the markdown is parsed.
        f.history.setReadObserver([&m](const QString &) {
            QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [&m] {
                        // Bumping the generation stands for any newer open: work begun under an
                        // older number must not publish its result.
                        QMetaObject::invokeMethod(
                                QCoreApplication::instance(),
                                [&m] { m.bumpSessionLoadGeneration(); }, Qt::QueuedConnection);
                    },
                    Qt::QueuedConnection);
        });
        test::wait(m.sessionWindows()->refreshCurrentSession());
        // The read itself was kept.
        QVERIFY(m.sessionWindows()->cachedSessionWindows().contains(u"_default::S"_qs));
        // The counts, the usage and the transcript change together or not at all. If the refresh
        // wrote some of them before it checked the generation, they would describe a conversation
        // that is not the one on screen.
        QCOMPARE(windows.loadedSessionMessageCount(), 2);
        QCOMPARE(windows.totalSessionMessageCount(), 4);
        QVERIFY(m.pendingAssistantUsageBySession().contains(u"S"_qs));
        QVERIFY(m.messages().isEmpty());
    }

    void refreshRequestsCollapseWhileBusy()
    {
        Fixture f;
        Model &m = f.model;
        ChatSessionWindows &windows = *m.sessionWindows();
        writeSessionFile(f.history.engineHome(), {}, u"S"_qs, 4);
        // Atomic because the observer counts on the reading thread while the test looks at the
        // number from its own.
        std::atomic<int> reads = 0;
        // The first read is held until both requests are in.
        QSemaphore held;
        f.history.setReadObserver([&](const QString &) {
            if (++reads == 1)
                held.acquire();
        });
        m.setCurrentSessionID(u"S"_qs);
        // The refresh runs up to its first wait before it returns the task, which is why the flag
        // can be checked on the next line without any waiting.
        auto running = m.sessionWindows()->refreshCurrentSession();
        QVERIFY(windows.isRefreshingCurrentSession());
        // Two requests 0.2 s apart while it runs: one deferred refresh.
        test::wait(m.sessionWindows()->refreshCurrentSession());
        f.clock.advance(200);
        test::wait(m.sessionWindows()->refreshCurrentSession());
        held.release();
        test::wait(std::move(running));
        QCOMPARE(reads.load(), 1);
        // The clock stands at 200 ms here, so this brings it to 699. A wait counted from the first
        // request would be over at 500; that no read has come shows that it starts over, and one
        // more millisecond completes the 500.
        f.clock.advance(499);
        test::runQueuedWork();
        QCOMPARE(reads.load(), 1);
        f.clock.advance(1);
        QTRY_COMPARE_WITH_TIMEOUT(reads.load(), 2, 20000);
        // Lets the second refresh end inside the test. The observer refers to the counter and the
        // semaphore, which are local and must not go while a read can still use them.
        QTRY_VERIFY_WITH_TIMEOUT(!windows.isRefreshingCurrentSession(), 20000);
    }

    // ---- Earlier messages and jumps.

    void earlierPagesAndJumps()
    {
        Fixture f;
        Model &m = f.model;
        ChatSessionWindows &windows = *m.sessionWindows();
        writeSessionFile(f.history.engineHome(), {}, u"S"_qs, 450);
        m.setSelectedAgent(Model::AgentItem::defaultAgent());
        test::wait(m.sessionWindows()->resumeSession(u"S"_qs, SessionScope::defaultScope()));
        // An open shows the newest 200 of the 450, beginning at 450 - 200 = 250.
        QCOMPARE(span(m.messages()), u"S-250 .. S-449 (200)"_qs);
        QSignalSpy loading(m.sessionWindows(),
                           &ChatSessionWindows::isLoadingEarlierMessagesChanged);
        test::wait(m.sessionWindows()->loadEarlierSessionMessages());
        QCOMPARE(span(m.messages()), u"S-50 .. S-449 (400)"_qs);
        QCOMPARE(windows.loadedSessionMessageCount(), 400);
        QVERIFY(m.sessionWindows()->hasEarlierMessages());
        // Once when the flag goes up and once when it comes down, which is what a loading row in
        // the page needs.
        QCOMPARE(loading.count(), 2);
        // Just 50 messages are left before the first loaded one, so this page is shorter than 200
        // and ends at S-0.
        test::wait(m.sessionWindows()->loadEarlierSessionMessages());
        QCOMPARE(span(m.messages()), u"S-0 .. S-449 (450)"_qs);
        QVERIFY(!m.sessionWindows()->hasEarlierMessages());
        // With everything loaded the call does nothing; the count stays at 450 and no message
        // appears twice.
        test::wait(m.sessionWindows()->loadEarlierSessionMessages());
        QCOMPARE(m.messages().size(), 450);
        // Neither load touches the cache.
        QCOMPARE(
                m.sessionWindows()->cachedSessionWindows().value(u"_default::S"_qs).messages.size(),
                200);
        QVERIFY(!m.sessionWindows()->isLoadingEarlierMessages());

        writeSessionFile(f.history.engineHome(), {}, u"J"_qs, 500);
        test::wait(m.sessionWindows()->resumeSession(u"J"_qs, SessionScope::defaultScope()));
        // 200 of 500 loaded puts the first loaded message at 300. A jump target below that has to
        // be fetched, one above it is there already.
        windows.setSessionMessageCounts(200, 500);
        // A target must read as the current session's id, a dash and a number. S-37 belongs to
        // another session, J37 has no dash and the third is empty; none of them may start a read.
        QVERIFY(!test::wait(m.sessionWindows()->loadJumpTarget(u"S-37"_qs)));
        QVERIFY(!test::wait(m.sessionWindows()->loadJumpTarget(u"J37"_qs)));
        QVERIFY(!test::wait(m.sessionWindows()->loadJumpTarget(QString())));
        // Already on screen, so the answer is true without loading anything. The line after it has
        // the right session but no number, and gets false.
        QVERIFY(test::wait(m.sessionWindows()->loadJumpTarget(u"J-499"_qs)));
        QVERIFY(!test::wait(m.sessionWindows()->loadJumpTarget(u"J-nothing"_qs)));
        // Loads from the target to the first loaded message and joins the two: 500 - 37 = 463
        // messages. The total does not change.
        QVERIFY(test::wait(m.sessionWindows()->loadJumpTarget(u"J-37"_qs)));
        QCOMPARE(span(m.messages()), u"J-37 .. J-499 (463)"_qs);
        QCOMPARE(windows.loadedSessionMessageCount(), 463);
        QCOMPARE(windows.totalSessionMessageCount(), 500);
        QVERIFY(!m.sessionWindows()->isLoadingEarlierMessages());
    }

    void earlierLoadFailuresAndWaits()
    {
        Fixture f;
        Model &m = f.model;
        ChatSessionWindows &windows = *m.sessionWindows();
        const QString path = writeSessionFile(f.history.engineHome(), {}, u"S"_qs, 300);
        m.setSelectedAgent(Model::AgentItem::defaultAgent());
        test::wait(m.sessionWindows()->resumeSession(u"S"_qs, SessionScope::defaultScope()));
        // The file goes away after the open, so the next page cannot be read although the counters
        // say there is more.
        QVERIFY(QFile::remove(path));
        // Has to be set before the call that logs. Qt Test also fails the test when the announced
        // message never comes, so this checks the log line as well.
        QTest::ignoreMessage(
                QtInfoMsg,
                QRegularExpression(u"^\\[DaemonChatViewModel\\] Could not load earlier "
                                   u"session messages for S: "_qs));
        test::wait(m.sessionWindows()->loadEarlierSessionMessages());
        // A failed page leaves the transcript as it was, and the flag checked next must come down
        // on this path too, or no further page could be asked for.
        QCOMPARE(m.messages().size(), 200);
        QVERIFY(!m.sessionWindows()->isLoadingEarlierMessages());
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(u"^\\[DaemonChatViewModel\\] Could not load jump "
                                                u"target for S: "_qs));
        QVERIFY(!test::wait(m.sessionWindows()->loadJumpTarget(u"S-5"_qs)));
        QVERIFY(!m.sessionWindows()->isLoadingEarlierMessages());

        // A jump waits for a running refresh (its read held here), then reads.
        writeSessionFile(f.history.engineHome(), {}, u"S"_qs, 300);
        QSemaphore held;
        std::atomic<bool> holding = true;
        f.history.setReadObserver([&](const QString &) {
            // The exchange lets the flag hold exactly one read: the first one after it was raised
            // stops at the semaphore, later ones pass.
            if (holding.exchange(false))
                held.acquire();
        });
        auto refresh = m.sessionWindows()->refreshCurrentSession();
        // Begun while the refresh is still reading. If both changed the transcript at once, one
        // could put back what the other had just replaced.
        auto jump = m.sessionWindows()->loadJumpTarget(u"S-5"_qs);
        QVERIFY(windows.isRefreshingCurrentSession());
        held.release();
        test::wait(std::move(refresh));
        // The waiting jump looks again after a pause measured on the manual clock, so the clock
        // has to move before the jump can see that the refresh is over.
        f.clock.advance(50);
        QVERIFY(test::wait(std::move(jump)));
        QCOMPARE(m.messages().constFirst().id, u"S-5"_qs);
        // Another open during the wait ends the jump with false.
        holding = true;
        auto again = m.sessionWindows()->refreshCurrentSession();
        auto late = m.sessionWindows()->loadJumpTarget(u"S-1"_qs);
        // Makes the jump outdated while it waits. It has to give up at its next look even though
        // the refresh is still held, since its target belongs to the conversation that was left.
        m.bumpSessionLoadGeneration();
        f.clock.advance(50);
        QVERIFY(!test::wait(std::move(late)));
        // Released last, so the held thread can finish before the semaphore goes out of scope.
        held.release();
        test::wait(std::move(again));
    }

    // ---- Opening a session.

    void openingUsesTheCacheAndItsOptimisticCount()
    {
        Fixture f;
        Model &m = f.model;
        ChatSessionWindows &windows = *m.sessionWindows();
        writeSessionFile(f.history.engineHome(), {}, u"S"_qs, 10);
        Model::CachedSessionWindow window;
        // Filled from the file itself and given the file's present fingerprint below, so the open
        // finds it fresh.
        window.messages = load(f, u"S"_qs, std::nullopt).messages;
        window.totalCount = 12;
        // Two of the window's ten messages are counted as not stored yet. The open takes them off
        // both numbers, 10 - 2 = 8 loaded and 12 - 2 = 10 in total, and keeps the 2 apart, so that
        // later pages are counted from what the file holds.
        window.optimisticCount = 2;
        window.fingerprint = f.history.fingerprint(u"S"_qs, std::nullopt);
        m.sessionWindows()->storeCachedSessionWindow(window, u"S"_qs, std::nullopt);
        std::atomic<int> reads = 0;
        f.history.setReadObserver([&](const QString &) { ++reads; });
        test::wait(m.sessionWindows()->resumeSession(u"S"_qs, SessionScope::defaultScope()));
        // Proves that the window came from the cache, since the messages would look the same after
        // a read.
        QCOMPARE(reads.load(), 0);
        QCOMPARE(windows.loadedSessionMessageCount(), 8);
        QCOMPARE(windows.totalSessionMessageCount(), 10);
        QCOMPARE(windows.optimisticLoadedMessageCount(), 2);

        // A finished turn appended to the window shows when the session is
        // opened again before its file changes.
        m.sessionWindows()->appendToCachedSessionWindow({stored(u"user"_qs, u"fresh"_qs)}, u"S"_qs,
                                                        std::nullopt);
        // The append left the fingerprint alone and the file has not changed, so the window is
        // still fresh, and the open shows a message no read could have found.
        test::wait(m.sessionWindows()->resumeSession(u"S"_qs, SessionScope::defaultScope()));
        QCOMPARE(reads.load(), 0);
        QCOMPARE(m.messages().constLast().content, u"fresh"_qs);
    }

    void openingFromTheStub()
    {
        QTemporaryDir engineHome;
        test::StubEngineProcess stub;
        // Engine and history must share one folder: the stub writes the session files there and
        // the SessionHistory below reads them directly.
        QVERIFY(stub.startAsEngine(engineHome.path()));

        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        platform::ManualClock clock;
        SessionHistory history(engineHome.path());
        // Built by hand and not through Fixture, because its history has to read from the stub's
        // folder.
        Model m(nullptr, &history, nullptr, nullptr,
                Model::Environment {&defaults, &clock, u"/home/u/Dadeziz"_qs, {}});
        defaults.setValue(u"userDisplayName"_qs, u"Ann"_qs);
        m.setAgents({Model::AgentItem::defaultAgent(), agent(u"writer"_qs, u"Writer"_qs)});

        // A session the stand-in wrote, with its folder, project and plan.
        QJsonArray turns;
        // Three turns with a question and an answer each make six messages, chat-1-0 to chat-1-5.
        for (int i = 0; i < 3; ++i)
            turns.append(QJsonObject {{u"user"_qs, QString(u"question " + QString::number(i))},
                                      {u"reply"_qs, QString(u"Answer " + QString::number(i))}});
        const QJsonObject plan {{u"plan_id"_qs, u"P"_qs},
                                {u"revision"_qs, 2},
                                {u"lifecycle"_qs, u"active"_qs},
                                {u"steps"_qs, QJsonArray()}};
        // The folder has blanks and a tab around it, so that the check further down shows it
        // trimmed to /work/site.
        const QJsonObject session {{u"id"_qs, u"chat-1"_qs},
                                   {u"title"_qs, u"Stub chat"_qs},
                                   {u"agent"_qs, u"writer"_qs},
                                   {u"cwd"_qs, u"  /work/site \t"_qs},
                                   {u"project_id"_qs, u"proj-1"_qs},
                                   {u"work_plan"_qs, plan},
                                   {u"turns"_qs, turns}};
        stub.controlCall("POST", u"/control/sessions"_qs, QJsonDocument(session).toJson());
        // chat-1 is listed twice on purpose: opening it must take out both entries and leave the
        // other session's mark.
        m.sessionResultMarks()->setCompletedUnreadSessionIDs(
                {u"chat-1"_qs, u"other"_qs, u"chat-1"_qs});

        // The scope is found in the files: the writer's folder.
        test::wait(m.sessionWindows()->resumeSession(u"chat-1"_qs, SessionScope::unknown(),
                                                     std::nullopt, u"New Session"_qs));
        // The open was given no agent. It found the session among the writer's files and selected
        // that agent, which the author and channel of the replies then follow.
        QCOMPARE(m.selectedAgent()->name, u"writer"_qs);
        QCOMPARE(m.currentSessionID(), OptionalString(u"chat-1"_qs));
        QCOMPARE(span(m.messages()), u"chat-1-0 .. chat-1-5 (6)"_qs);
        QCOMPARE(m.messages().constFirst().author.name, u"Ann"_qs);
        QCOMPARE(m.messages().at(1).author.name, u"Writer"_qs);
        QCOMPARE(m.messages().at(1).channelID, u"Writer"_qs);
        // The markdown is parsed before the transcript is published, so the page does not have to
        // wait for it when it draws the rows.
        QVERIFY(m.markdownCache()->parsed(u"chat-1-5"_qs));
        QCOMPARE(m.sessionResultMarks()->completedUnreadSessionIDs(), QStringList {u"other"_qs});
        QVERIFY(!m.isLoading());
        // Loading is over but the page has not reported that it drew the transcript; the two
        // states are kept apart.
        QVERIFY(m.isAwaitingContentRender());
        // One open publishes once. A second publish would make the page build everything again.
        QCOMPARE(m.transcriptPublishRevision(), 1);
        QVERIFY(m.sessionWindows()->cachedSessionWindows().contains(u"writer::chat-1"_qs));
        // The context arrives in a task of its own.
        QTRY_COMPARE_WITH_TIMEOUT(m.workFolderSelection().path, OptionalString(u"/work/site"_qs),
                                  20000);
        QCOMPARE(m.workFolderSelection().origin, Model::WorkFolderOrigin::resumedSession);
        QTRY_VERIFY_WITH_TIMEOUT(m.resumedSessionProject().has_value(), 20000);
        QCOMPARE(m.resumedSessionProject()->project, u"proj-1"_qs);
        QCOMPARE(m.workPlans()->workPlansBySession().value(u"chat-1"_qs).revision, quint64(2));
        // The stub keeps the requests it received, so this shows that folder, project and plan
        // were asked of the engine and not taken from the file.
        const QJsonArray detail = stub.requests(u"/sessions/chat-1"_qs);
        QVERIFY(!detail.isEmpty());

        // A run elsewhere grows the file; the refresh shows it.
        const QJsonObject append {
                {u"id"_qs, u"chat-1"_qs},
                {u"agent"_qs, u"writer"_qs},
                {u"messages"_qs,
                 QJsonArray {QJsonObject {{u"role"_qs, u"user"_qs}, {u"content"_qs, u"more"_qs}},
                             QJsonObject {{u"role"_qs, u"assistant"_qs},
                                          {u"content"_qs, u"Done"_qs}}}}};
        stub.controlCall("POST", u"/control/sessions/append"_qs, QJsonDocument(append).toJson());
        // The engine wrote two more messages, so 6 become 8. The window in the cache has an old
        // fingerprint by now, and the refresh reads the file.
        test::wait(m.sessionWindows()->refreshCurrentSession());
        QCOMPARE(span(m.messages()), u"chat-1-0 .. chat-1-7 (8)"_qs);
        QCOMPARE(m.sessionWindows()->totalSessionMessageCount(), 8);

        // A search text reads the whole session and scrolls to the first match.
        writeSessionFile(engineHome.path(), u"writer"_qs, u"long"_qs, 450, [](qint64 i) {
            return i == 3 || i == 420 ? u"the NEEDLE here"_qs : chattest::storedText(i);
        });
        // Taken before the open, so that the check below counts just the one scroll the search
        // asks for.
        const quint64 trigger = m.scrollTrigger();
        test::wait(m.sessionWindows()->resumeSession(u"long"_qs, SessionScope::named(u"writer"_qs),
                                                     u"needle"_qs));
        // All 450 and not the newest 200: long-3 lies before 250, where an ordinary window would
        // begin, and would have been missed. The match ignores case, "needle" finding "NEEDLE".
        QCOMPARE(m.messages().size(), 450);
        QCOMPARE(m.sessionSearch()->searchMatchIDs(), (QStringList {u"long-3"_qs, u"long-420"_qs}));
        QCOMPARE(m.sessionSearch()->searchMatchIndex(), 0);
        QCOMPARE(m.scrollTrigger(), trigger + 1);
        // Takes the anchor as the page would, and it is the first match in transcript order.
        QCOMPARE(m.takeScrollAnchor(), OptionalString(u"long-3"_qs));
        // A window read in full for a search is not put into the cache, whose entries hold the
        // newest 200 at most.
        QVERIFY(!m.sessionWindows()->cachedSessionWindows().contains(u"writer::long"_qs));
        // The text is used up by this open. Left behind, it would start a search in the next
        // conversation.
        QVERIFY(!m.sessionWindows()->pendingSearchText());

        // Another conversation opened without a search ends this one's.
        test::wait(
                m.sessionWindows()->resumeSession(u"chat-1"_qs, SessionScope::named(u"writer"_qs)));
        QVERIFY(m.sessionSearch()->searchMatchIDs().isEmpty());
        QCOMPARE(m.sessionSearch()->searchMatchIndex(), 0);
        QVERIFY(!m.sessionSearch()->activeSearchQuery());
        // The variable belongs to the whole process and would outlive the stub, so later tests
        // could look for an engine that is gone.
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    // An approval answered in an earlier run comes back answered with its
    // conversation, but a request the engine sends now under the same id (an
    // engine started again numbers them afresh) waits for its answer.
    void answeredApprovalsDoNotDecideANewRequest()
    {
        Fixture f;
        Model &m = f.model;
        const QString folder = f.history.engineHome() + u"/sessions"_qs;
        // The folder of the default agent's sessions. Nothing else makes it here, since this test
        // writes its file itself and not through writeSessionFile.
        QDir().mkpath(folder);
        // A turn in the engine's own form: the call is part of an assistant message, and its
        // result comes back in a user message that names the call's id. The call bash with "ls" is
        // the one the recorded approval has to find.
        const QJsonArray messages {
                QJsonObject {{u"role"_qs, u"user"_qs}, {u"content"_qs, u"List it"_qs}},
                QJsonObject {{u"role"_qs, u"assistant"_qs},
                             {u"content"_qs,
                              QJsonArray {QJsonObject {
                                      {u"type"_qs, u"tool_use"_qs},
                                      {u"id"_qs, u"tu-1"_qs},
                                      {u"name"_qs, u"bash"_qs},
                                      {u"input"_qs, QJsonObject {{u"command"_qs, u"ls"_qs}}}}}}},
                QJsonObject {{u"role"_qs, u"user"_qs},
                             {u"content"_qs,
                              QJsonArray {QJsonObject {{u"type"_qs, u"tool_result"_qs},
                                                       {u"tool_use_id"_qs, u"tu-1"_qs},
                                                       {u"content"_qs, u"a.md"_qs}}}}},
                QJsonObject {{u"role"_qs, u"assistant"_qs}, {u"content"_qs, u"Done"_qs}}};
        QFile file(folder + u"/S.json"_qs);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject {{u"id"_qs, u"S"_qs},
                                              {u"title"_qs, u"List it"_qs},
                                              {u"messages"_qs, messages},
                                              {u"created_at"_qs, u"2026-01-01T00:00:00Z"_qs},
                                              {u"updated_at"_qs, u"2026-01-01T00:01:00Z"_qs}})
                           .toJson(QJsonDocument::Compact));
        file.close();
        // Recorded without a call id, as it is right after the person answers. The open has to
        // find the call and store the tie.
        recordAnsweredApproval(
                f.defaults,
                {u"S"_qs, u"ap-1"_qs, u"bash"_qs, u"{\"command\":\"ls\"}"_qs, u"allow"_qs, {}});
        m.setAgents({Model::AgentItem::defaultAgent()});
        test::wait(m.sessionWindows()->resumeSession(u"S"_qs, SessionScope::defaultScope()));
        QVERIFY(m.containsMessage(u"approval-ap-1"_qs));
        // The answer from the record is put back in two places, as resolved and with its decision,
        // so the card shows as answered and offers no buttons.
        QVERIFY(m.requestAnswers()->resolvedRequestIDs().contains(u"ap-1"_qs));
        QCOMPARE(m.requestAnswers()->approvalDecisions().value(u"ap-1"_qs), u"allow"_qs);
        // The read tied the answer to its call, in its own conversation.
        QCOMPARE(answeredApprovalsOfSession(f.defaults, u"S"_qs).first().toolUseID, u"tu-1"_qs);

        // The engine, started again, asks anew under the same id elsewhere.
        DaemonEvent::ApprovalRequest request;
        // The same request id as the restored answer but another session. An id alone does not say
        // that it is the same request.
        request.requestID = u"ap-1"_qs;
        request.sessionID = u"T"_qs;
        request.tool = u"bash"_qs;
        request.args = u"{\"command\":\"ls\"}"_qs;
        m.engineEvents()->handleDaemonEvent(DaemonEvent {request});
        // The restored answer gives way to the live request. If it stayed, the new card would look
        // answered and the engine would wait without end.
        QVERIFY(!m.requestAnswers()->resolvedRequestIDs().contains(u"ap-1"_qs));
        QVERIFY(!m.requestAnswers()->approvalDecisions().contains(u"ap-1"_qs));
        QVERIFY(m.engineEvents()->awaitingApprovalRowIDs().contains(u"T"_qs));
        // T is not on screen, so its card goes into the state saved for that session and shows
        // when the person opens it.
        QCOMPARE(ids(m.savedLiveStates()->inFlightSessionStates().value(u"session:T"_qs).messages),
                 QStringList {u"approval-ap-1"_qs});
        // A request decided in this run stays decided when announced again.
        m.engineEvents()->handleDaemonEvent(DaemonEvent {
                DaemonEvent::ApprovalResolved {u"ap-1"_qs, u"deny"_qs, u"dadeziz"_qs}});
        m.engineEvents()->handleDaemonEvent(DaemonEvent {request});
        // This decision came in during the present run and not from the record, so the same
        // request announced again must not reopen it.
        QVERIFY(m.requestAnswers()->resolvedRequestIDs().contains(u"ap-1"_qs));
    }

    // A conversation whose file is damaged opens to the notice, says why,
    // and takes no new turn; the file is left as it is, and once it reads
    // again the conversation is an ordinary one.
    void damagedConversationTakesNoTurn()
    {
        Fixture f;
        Model &m = f.model;
        ChatSessionWindows &windows = *m.sessionWindows();
        const QString path = writeSessionFile(f.history.engineHome(), {}, u"S"_qs, 4);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray whole = file.readAll();
        // Half of the file: it opens, but its JSON breaks off in the middle.
        QVERIFY(file.resize(whole.size() / 2));
        file.close();
        // A second object over the same path reads the damaged bytes, which are compared at the
        // end to show that nothing wrote to the file.
        QFile cut(path);
        QVERIFY(cut.open(QIODevice::ReadOnly));
        const QByteArray damaged = cut.readAll();
        cut.close();

        m.setAgents({Model::AgentItem::defaultAgent()});
        QSignalSpy changed(&windows, &ChatSessionWindows::unreadableSessionsChanged);
        test::wait(m.sessionWindows()->resumeSession(u"S"_qs, SessionScope::defaultScope()));
        // The notice is the only row. Showing the part that still reads could be taken for the
        // whole conversation.
        QCOMPARE(ids(m.messages()), QStringList {u"error-S"_qs});
        QCOMPARE(m.messages().constFirst().content, u"Could not load session history."_qs);
        QCOMPARE(windows.unreadableSessionIDs(), QStringList {u"S"_qs});
        // The spy counts changes of the list, so one open that fails gives exactly one.
        QCOMPARE(changed.count(), 1);
        // In the person's words: the file, the other tasks, the typed text;
        // the reader's own words go to the log.
        const QString why = windows.readFailureOf(u"S"_qs);
        QVERIFY2(why.contains(u"file can't be read"_qs) && why.contains(u"other tasks"_qs)
                         && why.contains(u"what you typed here is kept"_qs),
                 qPrintable(why));
        QVERIFY2(!why.contains(u"JSON"_qs), qPrintable(why));

        // Refused before anything reaches the engine, which might otherwise write its own version
        // over the damaged file.
        const SendOutcome sent = test::wait(m.turnRunner()->sendMessage(u"hello"_qs));
        QVERIFY(!sent.succeeded());
        try {
            // The outcome carries the error as an exception pointer, and throwing it again is the
            // way to get at its type. The pointer must be set, which the check of succeeded()
            // above ensures; an exception of another type would escape and fail the test.
            std::rethrow_exception(sent.error);
        } catch (const MessageNotSentError &error) {
            QCOMPARE(error.reason(), MessageNotSentError::Reason::unreadableConversation);
        }
        // The queue is refused as well. A queued message would be sent later without the person
        // looking at it.
        const SendOutcome queued = test::wait(m.turnRunner()->enqueueDraftMessage(u"hello"_qs));
        QVERIFY(!queued.succeeded());
        QCOMPARE(ids(m.messages()), QStringList {u"error-S"_qs});
        // Neither attempt left a trace: the transcript still has just the notice, and the queue
        // for this conversation is empty.
        QVERIFY(m.queuedDraftMessageStore().items(m.currentSessionScopeKey()).isEmpty());
        QVERIFY(cut.open(QIODevice::ReadOnly));
        QCOMPARE(cut.readAll(), damaged);
        cut.close();

        // A refresh of the list while the file is still damaged keeps the
        // mark, and so does one that comes again with the file unchanged.
        DaemonSession listed;
        listed.id = u"S"_qs;
        // An empty agent stands for the default one, whose folder holds the file.
        listed.agent = QString();
        for (int pass = 0; pass < 2; ++pass) {
            windows.recheckUnreadableSessions({listed});
            // The recheck reads in the background, so the test has to wait until it is done before
            // it looks at the mark.
            QTRY_VERIFY_WITH_TIMEOUT(!windows.isRecheckingUnreadable(), 10000);
            QCOMPARE(windows.unreadableSessionIDs(), QStringList {u"S"_qs});
            // Still one signal after both passes, since a recheck that finds the same state must
            // not announce a change.
            QCOMPARE(changed.count(), 1);
        }

        // Mended: the next refresh of the list takes the mark away, without
        // the conversation being opened; it reads, and takes turns again.
        writeSessionFile(f.history.engineHome(), {}, u"S"_qs, 4);
        windows.recheckUnreadableSessions({listed});
        QTRY_VERIFY_WITH_TIMEOUT(windows.unreadableSessionIDs().isEmpty(), 10000);
        // Two changes in all: the mark set by the open and the one taken away by this recheck.
        QCOMPARE(changed.count(), 2);
        test::wait(m.sessionWindows()->resumeSession(u"S"_qs, SessionScope::defaultScope()));
        QCOMPARE(m.messages().size(), 4);
        QVERIFY(windows.unreadableSessionIDs().isEmpty());
        QVERIFY(windows.readFailureOf(u"S"_qs).isEmpty());
        // Asks the turn runner itself, which has to follow the list and not keep an answer of its
        // own.
        QVERIFY(!m.turnRunner()->isConversationUnreadable());
    }

    void openingFailures()
    {
        Fixture f;
        Model &m = f.model;
        ChatSessionWindows &windows = *m.sessionWindows();
        const QString home = f.history.engineHome();
        // The same session id under two agents, so a search without a scope finds two files and
        // cannot choose.
        writeSessionFile(home, u"a"_qs, u"twice"_qs, 2);
        writeSessionFile(home, u"b"_qs, u"twice"_qs, 2);
        writeSessionFile(home, {}, u"shown"_qs, 2);
        m.setAgents({Model::AgentItem::defaultAgent()});
        // An unknown scope is fine as long as exactly one folder holds the session, here the
        // default agent's.
        test::wait(m.sessionWindows()->resumeSession(u"shown"_qs, SessionScope::unknown()));
        QCOMPARE(m.messages().size(), 2);
        QCOMPARE(m.selectedAgent()->displayName, u"Default"_qs);

        // No scope or two: the conversation on screen stays, with the error.
        test::wait(m.sessionWindows()->resumeSession(u"nowhere"_qs, SessionScope::unknown()));
        QCOMPARE(m.error(),
                 OptionalString(u"Could not find session nowhere in any agent scope."_qs));
        // An open that cannot settle the scope stops before it changes anything, so the old
        // session stays current with its messages.
        QCOMPARE(m.currentSessionID(), OptionalString(u"shown"_qs));
        test::wait(m.sessionWindows()->resumeSession(u"twice"_qs, SessionScope::unknown()));
        QCOMPARE(m.error(),
                 OptionalString(u"Session twice exists in more than one agent scope."_qs));
        QCOMPARE(m.messages().size(), 2);

        // A named agent that is gone gets a substitute; its file is missing.
        const qint64 revision = m.transcriptPublishRevision();
        test::wait(m.sessionWindows()->resumeSession(u"lost"_qs, SessionScope::named(u"ghost"_qs)));
        // The scope is known this time, so the open goes ahead although no such agent is listed:
        // one is made from the name, which serves as both id and display name.
        QCOMPARE(m.selectedAgent()->id, u"ghost"_qs);
        QCOMPARE(m.selectedAgent()->displayName, u"ghost"_qs);
        QCOMPARE(ids(m.messages()), QStringList {u"error-lost"_qs});
        QCOMPARE(m.messages().constFirst().content, u"Could not load session history."_qs);
        QCOMPARE(m.messages().constFirst().channelID, u"ghost"_qs);
        // Unlike the two failures above, the session does become the current one, and its
        // transcript is the notice.
        QCOMPARE(m.currentSessionID(), OptionalString(u"lost"_qs));
        // The notice does not count as a published transcript, so no render is waited for.
        QCOMPARE(m.transcriptPublishRevision(), revision);
        QCOMPARE(windows.loadedSessionMessageCount(), 0);
        QVERIFY(!m.isLoading());

        // An empty history: an empty transcript, no render to wait for.
        writeSessionFile(home, {}, u"empty"_qs, 0);
        test::wait(m.sessionWindows()->resumeSession(u"empty"_qs, SessionScope::defaultScope(),
                                                     std::nullopt, u" Named "_qs));
        QVERIFY(m.messages().isEmpty());
        // With no rows to draw the page would have nothing to report, and waiting for it would end
        // in a false failure.
        QVERIFY(!m.isAwaitingContentRender());
        QCOMPARE(m.currentSessionTitle(), OptionalString(u"Named"_qs));
        // Ten seconds is the time after which a missing report marks the load as failed, as
        // newerOpenWins shows. Here the watchdog was never started.
        f.clock.advance(10000);
        QVERIFY(!m.didWebContentLoadFail());
    }

    // ---- Reading ahead of an open request.

    void prefetchedOpenMatchesAPlainRead()
    {
        Fixture f;
        Model &m = f.model;
        ChatSessionWindows &windows = *m.sessionWindows();
        const QString home = f.history.engineHome();
        // 300 messages, more than one window, so the comparison below also covers the counts and
        // the presence of earlier messages.
        writeSessionFile(home, u"writer"_qs, u"S"_qs, 300);
        const QList<Model::AgentItem> agents {Model::AgentItem::defaultAgent(),
                                              agent(u"writer"_qs, u"Writer"_qs)};
        m.setAgents(agents);
        // The open starts while the read it waits for is still held.
        QSemaphore held;
        std::atomic<int> reads = 0;
        // Every read waits for a release of its own, so the test decides when each of them ends.
        f.history.setReadObserver([&](const QString &) {
            ++reads;
            held.acquire();
        });
        QVERIFY(!m.sessionWindows()->isOpeningAnotherSession());
        // Starts the read before the open is asked for, which saves the time between the two.
        m.sessionWindows()->prefetchSessionHistory(u"S"_qs, SessionScope::named(u"writer"_qs));
        // The request announces the open until the open ends.
        QVERIFY(m.sessionWindows()->isOpeningAnotherSession());
        auto opening =
                m.sessionWindows()->resumeSession(u"S"_qs, SessionScope::named(u"writer"_qs));
        QVERIFY(m.sessionWindows()->isOpeningAnotherSession());
        held.release();
        test::wait(std::move(opening));
        // The open joined the read that was already under way. Two reads would mean that it began
        // one of its own.
        QCOMPARE(reads.load(), 1);
        QVERIFY(!m.sessionWindows()->isOpeningAnotherSession());
        // A request for the session on screen is no other session.
        m.sessionWindows()->prefetchSessionHistory(u"S"_qs, SessionScope::named(u"writer"_qs));
        QVERIFY(!m.sessionWindows()->isOpeningAnotherSession());

        // A second model on the same history but with its own empty cache, so it has to read the
        // file itself and gives the result to compare with.
        Model plain(nullptr, &f.history, nullptr, nullptr,
                    Model::Environment {&f.defaults, &f.clock, u"/home/u/Dadeziz"_qs, {}});
        plain.setAgents(agents);
        held.release();
        test::wait(
                plain.sessionWindows()->resumeSession(u"S"_qs, SessionScope::named(u"writer"_qs)));
        // One read for each model. It also shows that the request for the session already on
        // screen read nothing.
        QCOMPARE(reads.load(), 2);
        // The prefetch may change when the file is read but nothing of what is shown, so all that
        // an open sets is compared: rows, texts, counts and the current session.
        QCOMPARE(span(m.messages()), span(plain.messages()));
        QCOMPARE(ids(m.messages()), ids(plain.messages()));
        QCOMPARE(contents(m.messages()), contents(plain.messages()));
        QCOMPARE(windows.loadedSessionMessageCount(),
                 plain.sessionWindows()->loadedSessionMessageCount());
        QCOMPARE(windows.totalSessionMessageCount(),
                 plain.sessionWindows()->totalSessionMessageCount());
        QCOMPARE(m.sessionWindows()->hasEarlierMessages(),
                 plain.sessionWindows()->hasEarlierMessages());
        // A window from a prefetch holds stored messages alone, so none may be counted as not
        // stored yet.
        QCOMPARE(windows.optimisticLoadedMessageCount(), 0);
        QCOMPARE(m.currentSessionID(), plain.currentSessionID());

        // A prefetched window no open takes leaves the cache.
        f.history.setReadObserver({});
        writeSessionFile(home, {}, u"unused"_qs, 3);
        m.sessionWindows()->prefetchSessionHistory(u"unused"_qs, SessionScope::defaultScope());
        QTRY_VERIFY_WITH_TIMEOUT(
                m.sessionWindows()->cachedSessionWindows().contains(u"_default::unused"_qs), 20000);
        QVERIFY(m.sessionWindows()->isOpeningAnotherSession());
        // Moves the clock to the end of a prefetch's life. An announced open that never came has
        // to end by itself, or the page would wait for it for good.
        f.clock.advance(ChatSessionWindows::historyPrefetchLifetimeMs);
        QVERIFY(!m.sessionWindows()->isOpeningAnotherSession()); // an open that never came
        // A request for a task the engine has not made yet ends where it
        // opens, without a read.
        m.sessionWindows()->prefetchSessionHistory(u"local-1"_qs, SessionScope::defaultScope());
        QVERIFY(m.sessionWindows()->isOpeningAnotherSession());
        // A task not made yet has no file to read, so it is this open that ends the announcement.
        m.openPendingSession(u"local-1"_qs);
        QVERIFY(!m.sessionWindows()->isOpeningAnotherSession());
        QVERIFY(!m.sessionWindows()->cachedSessionWindows().contains(u"_default::unused"_qs));
        // Checked in the order list as well as in the map, since an entry left in one of them
        // would count against the six places.
        QVERIFY(!m.sessionWindows()->sessionCacheOrder().contains(u"_default::unused"_qs));
        // This window was taken by an open and stays: the time limit clears away just the windows
        // nobody used.
        QVERIFY(m.sessionWindows()->cachedSessionWindows().contains(u"writer::S"_qs));
    }

    // A press on a row reads ahead of the click that may follow; it says
    // nothing of an open, so the conversation on screen is left as it is.
    void readAheadOfAPressAnnouncesNoOpen()
    {
        Fixture f;
        Model &m = f.model;
        const QString home = f.history.engineHome();
        writeSessionFile(home, {}, u"P"_qs, 300);
        writeSessionFile(home, {}, u"Q"_qs, 3);
        std::atomic<int> reads = 0;
        f.history.setReadObserver([&](const QString &) { ++reads; });

        // Reads like a prefetch does but announces nothing, since a press may still turn into a
        // drag or be let go elsewhere.
        m.sessionWindows()->readSessionHistoryAhead(u"P"_qs, SessionScope::defaultScope());
        QVERIFY(!m.sessionWindows()->isOpeningASession());
        QTRY_VERIFY_WITH_TIMEOUT(
                m.sessionWindows()->cachedSessionWindows().contains(u"_default::P"_qs), 20000);
        QVERIFY(!m.sessionWindows()->isOpeningASession());
        // The release: the open takes the window read during the press.
        m.sessionWindows()->prefetchSessionHistory(u"P"_qs, SessionScope::defaultScope());
        QVERIFY(m.sessionWindows()->isOpeningAnotherSession());
        test::wait(m.sessionWindows()->resumeSession(u"P"_qs, SessionScope::defaultScope()));
        // Press, release and open together cost one read, which is the purpose of reading ahead.
        QCOMPARE(reads.load(), 1);
        QCOMPARE(span(m.messages()), u"P-100 .. P-299 (200)"_qs);
        QVERIFY(!m.sessionWindows()->isOpeningASession());
        // Pressed again with its window in the cache: nothing is read, and
        // the window's newest messages are told of as a read's would be, so
        // that the page draws them ahead of this open too.
        QList<std::pair<QString, QList<Message>>> ahead;
        // Collects each announcement of a window read ahead. The connection is made after the
        // first open, so what it counts begins with the second press.
        connect(m.sessionWindows(), &ChatSessionWindows::windowReadAhead, this,
                [&ahead](const QString &id, const QList<Message> &messages) {
                    ahead.append({id, messages});
                });
        m.sessionWindows()->readSessionHistoryAhead(u"P"_qs, SessionScope::defaultScope());
        // The cached window is checked against its file in the background, so the signal comes a
        // little later and not within the call.
        QTRY_COMPARE_WITH_TIMEOUT(ahead.size(), 1, 20000);
        QCOMPARE(ahead.first().first, u"P"_qs);
        const QList<Message> &told = ahead.first().second;
        // What is told ahead must equal what the open shows; otherwise the page would draw rows
        // and then have to replace them.
        QCOMPARE(ids(told), ids(m.messages()));
        QCOMPARE(contents(told), contents(m.messages()));
        QCOMPARE(reads.load(), 1);
        // The release's own read ahead finds the same window: the page has
        // it already, and is not told of it again.
        m.sessionWindows()->prefetchSessionHistory(u"P"_qs, SessionScope::defaultScope());
        // Gives a second signal the chance to arrive. Without it the count would still be one
        // simply because nothing had run yet.
        test::runQueuedWork();
        QCOMPARE(ahead.size(), 1);
        test::wait(m.sessionWindows()->resumeSession(u"P"_qs, SessionScope::defaultScope()));
        QCOMPARE(ahead.size(), 1);
        QCOMPARE(reads.load(), 1);

        // A press that never became a click: the window leaves the cache,
        // and no open was announced meanwhile.
        m.sessionWindows()->readSessionHistoryAhead(u"Q"_qs, SessionScope::defaultScope());
        QTRY_VERIFY_WITH_TIMEOUT(
                m.sessionWindows()->cachedSessionWindows().contains(u"_default::Q"_qs), 20000);
        QVERIFY(!m.sessionWindows()->isOpeningASession());
        // The press led to no open, so its window goes when its time is over, and room in the
        // cache is left for conversations that were opened.
        f.clock.advance(ChatSessionWindows::historyPrefetchLifetimeMs);
        QVERIFY(!m.sessionWindows()->cachedSessionWindows().contains(u"_default::Q"_qs));
        QCOMPARE(m.currentSessionID(), OptionalString(u"P"_qs));
        // One read for P and one for Q; the repeated presses on P added none.
        QCOMPARE(reads.load(), 2);
        // Ids that name no file of the engine's are never read.
        m.sessionWindows()->readSessionHistoryAhead(u"../P"_qs, SessionScope::defaultScope());
        test::runQueuedWork();
        // The id "../P" would lead out of the sessions folder, so it is turned down before any
        // file is touched and the count stays at 2.
        QCOMPARE(reads.load(), 2);
    }

    void prefetchServesOnlyItsOwnSessionAndScope()
    {
        Fixture f;
        Model &m = f.model;
        const QString home = f.history.engineHome();
        // The two files under the id S differ in length, 4 and 6 messages, so the span on screen
        // tells which of them was shown. A and B differ for the same reason.
        writeSessionFile(home, {}, u"S"_qs, 4);
        writeSessionFile(home, u"writer"_qs, u"S"_qs, 6);
        writeSessionFile(home, {}, u"A"_qs, 5);
        writeSessionFile(home, {}, u"B"_qs, 7);
        m.setAgents({Model::AgentItem::defaultAgent(), agent(u"writer"_qs)});
        QStringList readPaths;
        // Reads may run on several threads at once and the list is no atomic, so both the observer
        // and the checks take this lock.
        QMutex guard;
        f.history.setReadObserver([&](const QString &path) {
            const QMutexLocker lock(&guard);
            // Keeps the last folder and the file name. The default agent's and the writer's file
            // of S both come out as sessions/S.json.
            readPaths.append(QFileInfo(path).dir().dirName() + u'/' + QFileInfo(path).fileName());
        });

        // The same id under another scope is another file.
        m.sessionWindows()->prefetchSessionHistory(u"S"_qs, SessionScope::defaultScope());
        test::wait(m.sessionWindows()->resumeSession(u"S"_qs, SessionScope::named(u"writer"_qs)));
        // Six messages are the writer's. The prefetch had asked for the default agent's file with
        // four, and the open must not take its window just because the id is the same.
        QCOMPARE(span(m.messages()), u"S-0 .. S-5 (6)"_qs);

        // Another session: its own read, and its own window on screen.
        m.sessionWindows()->prefetchSessionHistory(u"A"_qs, SessionScope::defaultScope());
        test::wait(m.sessionWindows()->resumeSession(u"B"_qs, SessionScope::defaultScope()));
        QCOMPARE(m.currentSessionID(), OptionalString(u"B"_qs));
        QCOMPARE(span(m.messages()), u"B-0 .. B-6 (7)"_qs);
        {
            // The braces release the lock right after the counts, so a read still running for A is
            // not held up.
            const QMutexLocker lock(&guard);
            QCOMPARE(readPaths.count(u"sessions/B.json"_qs), 1);
            // Two because both files share this short name: one read by the prefetch, one by the
            // open. B was read once, by its open.
            QCOMPARE(readPaths.count(u"sessions/S.json"_qs), 2);
        }

        // A newer request replaces the older one still reading: only the
        // newer fills the cache. C's read is held on its thread until D has
        // been asked for (a small file's read can otherwise be done first).
        writeSessionFile(home, {}, u"C"_qs, 2);
        writeSessionFile(home, {}, u"D"_qs, 2);
        // Starts without a permit, so C's reader stops at it until the test has asked for D.
        QSemaphore cAsked;
        f.history.setReadObserver([&](const QString &path) {
            if (QFileInfo(path).fileName() == u"C.json")
                cAsked.acquire();
        });
        m.sessionWindows()->prefetchSessionHistory(u"C"_qs, SessionScope::defaultScope());
        m.sessionWindows()->prefetchSessionHistory(u"D"_qs, SessionScope::defaultScope());
        cAsked.release();
        QTRY_VERIFY_WITH_TIMEOUT(
                m.sessionWindows()->cachedSessionWindows().contains(u"_default::D"_qs), 20000);
        // Lets C's finished read be handled before the cache is looked at; otherwise its absence
        // would prove nothing.
        test::runQueuedWork();
        QVERIFY(!m.sessionWindows()->cachedSessionWindows().contains(u"_default::C"_qs));
    }

    // A session known only by its id: the prefetch looks up its folder as
    // the open does, and the open takes the prefetch's read.
    void prefetchOfAnUnknownScopeLooksUpTheFolder()
    {
        Fixture f;
        Model &m = f.model;
        const QString home = f.history.engineHome();
        writeSessionFile(home, u"writer"_qs, u"W"_qs, 6);
        writeSessionFile(home, {}, u"D"_qs, 3);
        m.setAgents({Model::AgentItem::defaultAgent(), agent(u"writer"_qs)});
        std::atomic<int> reads = 0;
        f.history.setReadObserver([&](const QString &) { ++reads; });
        // Parsing no value gives the unknown scope, the state of a session of which just the id is
        // known.
        const SessionScope unknown = SessionScope::parse(std::nullopt);
        m.sessionWindows()->prefetchSessionHistory(u"W"_qs, unknown);
        QTRY_COMPARE_WITH_TIMEOUT(reads.load(), 1, 20000); // before any open
        test::wait(m.sessionWindows()->resumeSession(u"W"_qs, unknown));
        QCOMPARE(span(m.messages()), u"W-0 .. W-5 (6)"_qs);
        // Still one: the open arrived at the same folder as the prefetch and took its window.
        QCOMPARE(reads.load(), 1);
        // In the default folder; and an id no folder holds leaves nothing
        // behind for the open to wait on.
        m.sessionWindows()->prefetchSessionHistory(u"D"_qs, unknown);
        test::wait(m.sessionWindows()->resumeSession(u"D"_qs, unknown));
        QCOMPARE(span(m.messages()), u"D-0 .. D-2 (3)"_qs);
        QCOMPARE(reads.load(), 2);
        m.sessionWindows()->prefetchSessionHistory(u"missing"_qs, unknown);
        test::wait(m.sessionWindows()->resumeSession(u"missing"_qs, unknown));
        // The id was found in no folder, so there was no file to read, for the prefetch or for the
        // open. The open must come to its end all the same and not wait for a read that never
        // began.
        QCOMPARE(reads.load(), 2);
        QVERIFY(m.sessionWindows()->cachedSessionWindows().contains(u"_default::D"_qs));
    }

    void failedPrefetchFallsBackToTheOpensOwnRead()
    {
        Fixture f;
        Model &m = f.model;
        const QString home = f.history.engineHome();
        m.setAgents({Model::AgentItem::defaultAgent()});
        // The prefetch reads a broken file; the open, after it is mended,
        // reads the file itself.
        const QString path = writeSessionFile(home, {}, u"S"_qs, 3);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Ends in the middle of an array, so the text cannot be parsed. The braces around it
            // close the file before the prefetch reads it.
            file.write("{\"messages\": [");
        }
        std::atomic<int> reads = 0;
        QSemaphore held;
        f.history.setReadObserver([&](const QString &) {
            // Holds just the first read, the prefetch's. The open's own read has to run freely,
            // since a single release is given.
            if (++reads == 1)
                held.acquire();
        });
        m.sessionWindows()->prefetchSessionHistory(u"S"_qs, SessionScope::defaultScope());
        // Waits until the prefetch has really begun, so that the held read is surely its own and
        // not that of the open.
        QTRY_COMPARE_WITH_TIMEOUT(reads.load(), 1, 20000);
        writeSessionFile(home, {}, u"S"_qs, 3);
        auto opening = m.sessionWindows()->resumeSession(u"S"_qs, SessionScope::defaultScope());
        held.release();
        test::wait(std::move(opening));
        // The second read is the open's own, made because the prefetch had nothing usable to give.
        QCOMPARE(reads.load(), 2);
        QCOMPARE(span(m.messages()), u"S-0 .. S-2 (3)"_qs);
        // The failure of a prefetch is not the person's concern: nothing was opened yet, and the
        // open that followed succeeded.
        QVERIFY(!m.error());

        // No file at all: the open's own failure, as without a prefetch.
        m.sessionWindows()->prefetchSessionHistory(u"lost"_qs, SessionScope::defaultScope());
        // Ends the same way as the missing file in openingFailures, with the notice as the only
        // row and the session current.
        test::wait(m.sessionWindows()->resumeSession(u"lost"_qs, SessionScope::defaultScope()));
        QCOMPARE(ids(m.messages()), QStringList {u"error-lost"_qs});
        QCOMPARE(m.messages().constFirst().content, u"Could not load session history."_qs);
        QCOMPARE(m.currentSessionID(), OptionalString(u"lost"_qs));
        QVERIFY(!m.isLoading());
    }

    void newerOpenWins()
    {
        Fixture f;
        Model &m = f.model;
        writeSessionFile(f.history.engineHome(), {}, u"A"_qs, 300);
        writeSessionFile(f.history.engineHome(), {}, u"B"_qs, 3);
        // A's read is held until B is on screen.
        QSemaphore held;
        // Looks at the path, so B's read passes while A's is held. A count would not do, since the
        // order in which the two reads begin is not fixed.
        f.history.setReadObserver([&](const QString &path) {
            if (path.endsWith(u"/A.json"))
                held.acquire();
        });
        auto first = m.sessionWindows()->resumeSession(u"A"_qs, SessionScope::defaultScope());
        auto second = m.sessionWindows()->resumeSession(u"B"_qs, SessionScope::defaultScope());
        // The later open is finished first, and only then may the older one go on, which makes it
        // arrive late for certain.
        test::wait(std::move(second));
        held.release();
        test::wait(std::move(first));
        QCOMPARE(m.currentSessionID(), OptionalString(u"B"_qs));
        // A's 300 messages came in after B was shown and must not replace it.
        QCOMPARE(span(m.messages()), u"B-0 .. B-2 (3)"_qs);
        // One publish, B's. Had the late open published and then been put right, the ids would
        // look the same but this number would be 2.
        QCOMPARE(m.transcriptPublishRevision(), 1);
        // The superseded open still filled the cache.
        QCOMPARE(
                m.sessionWindows()->cachedSessionWindows().value(u"_default::A"_qs).messages.size(),
                200);
        // The render watchdog: no report within 10 s marks the load failed.
        QVERIFY(m.isAwaitingContentRender());
        f.clock.advance(10000);
        QVERIFY(m.didWebContentLoadFail());
        // The watchdog ends the waiting as well as marking the failure, so the page is not left in
        // both states.
        QVERIFY(!m.isAwaitingContentRender());
    }
};

// Runs the tests in a process with a core application and no GUI, which gives them the event loop
// that queued calls and timers need. The class is declared in a source file, so its moc output is
// included after it; without that include the Q_OBJECT parts would be missing at link time.
QTEST_GUILESS_MAIN(TestSessionWindows)
#include "tst_session_windows.moc"

// What the task inspector shows: the open decisions, the unique sources and
// the task's context.
#include "chat/ChatModelFixture.h"
#include "chat/inspector/TaskBriefing.h"

#include <QTest>

using namespace vantor;

namespace {

// Message times are given as seconds after this instant, so the order of the decisions depends on
// the offsets alone.
const QDateTime kBase = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);

// The args carry the message id, so the detail of a decision shows which of several messages for
// one request it was read from. The card has to come with its approval details, since they are
// written to without a check.
Message approvalAt(const QString &messageID, const QString &requestID, qint64 seconds,
                   const QString &tool = u"bash"_qs)
{
    Message m = chattest::approvalCard(requestID, tool);
    m.id = messageID;
    m.timestamp = kBase.addSecs(seconds);
    m.agentAction->approval->args = u"args of "_qs + messageID;
    return m;
}

// The leading number is 0 in every citation, so it cannot be what tells two sources apart; that
// leaves the title and the URL.
ParsedCitation citation(const QString &title, const QString &url)
{
    return {0, title, QUrl(url)};
}

// Joins both ids, as in "m3:r1", so one comparison covers the order of the decisions, the request
// and the message each came from.
QStringList decisionIDs(const QList<TaskInspectorDecision> &decisions)
{
    QStringList ids;
    for (const TaskInspectorDecision &d : decisions)
        ids.append(d.messageID + u':' + d.requestID);
    return ids;
}

} // namespace

class TestTaskBriefing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openDecisions()
    {
        QVERIFY(TaskInspectorDecision::openDecisions({}, {}, {}).isEmpty());

        // Three messages that must yield nothing: an approval without its details, a question, and
        // an approval inside a thread. The nested one is the newest of all at 50 s, so it would
        // come first if replies were searched.
        Message noInfo = approvalAt(u"m0"_qs, u"x"_qs, 0);
        noInfo.agentAction->approval.reset();
        Message question = chattest::questionCard(u"q"_qs);
        Message nested = chattest::message(u"parent"_qs);
        nested.threadReplies = QList<Message> {approvalAt(u"child"_qs, u"n"_qs, 50)};
        const QList<Message> messages {
                noInfo,
                question,
                nested,
                approvalAt(u"m1"_qs, u"r1"_qs, 10),
                approvalAt(u"m2"_qs, u"r2"_qs, 10),
                approvalAt(u"m3"_qs, u"r1"_qs, 30, u"edit"_qs),
                approvalAt(u"m4"_qs, u"done"_qs, 40),
                approvalAt(u"m5"_qs, u"posting"_qs, 40),
        };
        // Both sets hold request ids to leave out. Of the rest, r1 occurs at 10 s in m1 and at 30
        // s in m3, so m3 stands for it, followed by r2 from m2 at 10 s.
        const QList<TaskInspectorDecision> open =
                TaskInspectorDecision::openDecisions(messages, {u"done"_qs}, {u"posting"_qs});
        // Newest first, ties by the greater message id; r1 from its newest message.
        QCOMPARE(decisionIDs(open), (QStringList {u"m3:r1"_qs, u"m2:r2"_qs}));
        // The id is that of the request, not of the message, so it stays the same when a newer
        // message takes over. Tool, args and time all come from m3; none is left over from m1.
        const TaskInspectorDecision &r1 = open.first();
        QCOMPARE(r1.tool, u"edit"_qs);
        QCOMPARE(r1.detail, u"args of m3"_qs);
        QCOMPARE(r1.timestamp, kBase.addSecs(30));
        QCOMPARE(r1.id(), u"r1"_qs);

        // Through the chat model's two sets.
        chattest::Fixture f;
        // In a fresh model both sets are empty, so "done" and "posting" count as open again: r1,
        // r2 and these two make 4.
        QCOMPARE(TaskInspectorDecision::openDecisions(messages, f.model).size(), 4);
    }

    // Citations are the same source when their URLs are equal. The first one keeps its place and
    // title, so "Second" is lost although its title differs.
    void uniqueSources()
    {
        QVERIFY(TaskInspectorSource::uniqueSources({}).isEmpty());
        const QList<TaskInspectorSource> sources = TaskInspectorSource::uniqueSources(
                {citation(u"First"_qs, u"https://a.example/x"_qs),
                 citation(u"B"_qs, u"https://b.example/"_qs),
                 citation(u"Second"_qs, u"https://a.example/x"_qs)});
        QCOMPARE(sources.size(), 2);
        QCOMPARE(sources.first().title, u"First"_qs);
        QCOMPARE(sources.first().id(), u"https://a.example/x"_qs);
        QCOMPARE(sources.last().title, u"B"_qs);
    }

    void contextOfTheTask()
    {
        chattest::Fixture f;
        DaemonChatViewModel &m = f.model;
        // With no session, agent or inputs the context is a draft, the state falls back to
        // completed and the agent gets the general name.
        TaskInspectorContext empty = TaskInspectorContext::make(m, {}, {}, {});
        QVERIFY(empty.isDraft);
        QCOMPARE(empty.state, TaskPresentationState(TaskPresentationState::completed));
        QCOMPARE(empty.agentName, u"Agent"_qs);

        m.setSelectedAgent(chattest::agent(u"writer"_qs, u"Writer"_qs));
        m.setCurrentSessionID(u"S"_qs);
        // The mark names the session that is current, which is what turns the state into
        // readyForReview.
        m.sessionResultMarks()->setCompletedUnreadSessionIDs({u"S"_qs});
        DaemonChatViewModel::WorkFolderSelection folder;
        folder.path = u"/w"_qs;
        m.setWorkFolderSelection(folder);
        SessionResource deliverable;
        deliverable.source = SessionResource::Source::deliverable;
        // The link keeps its default source. Of the three resources passed in, only the two
        // deliverables count as artifacts.
        SessionResource link;
        const QList<TaskInspectorSource> sources {{u"A"_qs, QUrl(u"https://a.example"_qs)}};
        TaskInspectorContext ready =
                TaskInspectorContext::make(m, {}, sources, {deliverable, link, deliverable});
        QCOMPARE(ready.state, TaskPresentationState(TaskPresentationState::readyForReview));
        QVERIFY(!ready.isDraft);
        QCOMPARE(ready.agentName, u"Writer"_qs);
        QCOMPARE(ready.folder, std::optional(u"/w"_qs));
        QCOMPARE(ready.sessionID, std::optional(u"S"_qs));
        QCOMPARE(ready.artifactCount, 2);
        QCOMPARE(ready.sourceCount, 1);

        // The unread mark is still set, but a running turn outranks it.
        m.setIsSending(true);
        QCOMPARE(TaskInspectorContext::make(m, {}, {}, {}).state,
                 TaskPresentationState(TaskPresentationState::running));
        // The model is still sending here. An open decision comes before that too, so the order is
        // needsApproval, running, readyForReview, completed.
        const TaskInspectorDecision waiting {u"r"_qs, u"m"_qs, u"bash"_qs, {}, kBase};
        QCOMPARE(TaskInspectorContext::make(m, {waiting}, {}, {}).state,
                 TaskPresentationState(TaskPresentationState::needsApproval));
    }
};

QTEST_GUILESS_MAIN(TestTaskBriefing)
#include "tst_task_briefing.moc"

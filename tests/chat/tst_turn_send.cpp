// The turn send path against the stand-in engine: the echo and the stream,
// the move to the engine session, the final reply, two conversations at
// once, stopping, failures, the credits retry, injected messages and turn
// notifications; and the pure rules of streamed rows and text.

#include "chat/ChatModelFixture.h"
#include "chat/RecordingIsland.h"
#include "chat/model/ChatQueuedDrafts.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/model/InterruptedTurns.h"
#include "chat/transcript/ConversationReplyPrompt.h"
#include "chat/transcript/MessagePayloadBuilder.h"
#include "core/DraftStorage.h"
#include "engine/history/SessionHistory.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "platform/Defaults.h"
#include "platform/WorkerPool.h"
#include "support/FreePort.h"
#include "support/StubEngineProcess.h"

#include "support/WaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>

using namespace vantor;
using Model = DaemonChatViewModel;
using chattest::RecordingIsland;
using chattest::RecordingNotifier;
using OptionalString = std::optional<QString>;

namespace {

using Finish = RecordingIsland::Finish;

// A model on its own defaults and clock whose history reads the stand-in's
// session files.
struct SendFixture
{
    QTemporaryDir dir;
    platform::Defaults defaults {dir.filePath(QStringLiteral("defaults.ini"))};
    platform::ManualClock clock;
    SessionHistory history;
    Model model;
    RecordingIsland island;
    RecordingNotifier notifier;

    explicit SendFixture(const QString &engineHome, DraftStorage *drafts = nullptr)
        : history(engineHome)
        , model(nullptr, &history, drafts, nullptr,
                Model::Environment {&defaults, &clock, QStringLiteral("/home/u/Dadeziz"), {}})
    {
        model.setIslandAgentSink(&island);
        model.notifications()->setSystemNotifier(&notifier);
        model.setIsMessagesViewVisible(true);
    }
    void selectWriter() { model.setSelectedAgent(chattest::agent(u"writer"_qs, u"Writer"_qs)); }
    void selectDefault() { model.setSelectedAgent(Model::AgentItem::defaultAgent()); }
    // The writer's stored conversations `other` and `shown` (one turn each),
    // `shown` on screen.
    void openStoredConversations(const QString &other, const QString &shown)
    {
        selectWriter();
        for (const QString &id : {other, shown}) {
            model.startNewSession();
            model.setCurrentSessionID(id);
            test::wait(model.turnRunner()->sendMessage(u"open "_qs + id));
        }
    }
};

QStringList contents(const QList<Message> &messages)
{
    QStringList out;
    for (const Message &message : messages)
        out.append(message.content);
    return out;
}

QList<Finish::Kind> finishKinds(const RecordingIsland &island, const QString &sessionID)
{
    QList<Finish::Kind> kinds;
    for (const Finish &finish : island.finishes) {
        if (finish.sessionID == sessionID)
            kinds.append(finish.kind);
    }
    return kinds;
}

QJsonObject bodyOf(const QJsonValue &request)
{
    return QJsonDocument::fromJson(request.toObject().value(u"body").toString().toUtf8()).object();
}

Message plain(const QString &id, const QString &author, const QString &content = {})
{
    Message m;
    m.id = id;
    m.author.id = author;
    m.content = content;
    return m;
}

QByteArray jsonBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray creditsBody(bool refill, int retryAfter)
{
    return jsonBytes({{u"code"_qs, u"credits_exhausted"_qs},
                      {u"auto_refill_started"_qs, refill},
                      {u"retry_after_seconds"_qs, retryAfter}});
}

// A turn whose connection breaks `afterMs` after its first delta.
QJsonArray droppedTurn(int afterMs)
{
    return {QJsonObject {{u"event"_qs, u"delta"_qs},
                         {u"data"_qs, QJsonObject {{u"text"_qs, u"x"_qs}}}},
            QJsonObject {{u"delay_ms"_qs, afterMs}}, QJsonObject {{u"close"_qs, true}}};
}

const TurnRowAuthor kAuthor {u"writer"_qs, u"Writer"_qs, std::nullopt};

} // namespace

class TestTurnSend : public QObject
{
    Q_OBJECT

    QTemporaryDir m_engineHome;
    std::unique_ptr<test::StubEngineProcess> m_stub;

    QJsonArray messageRequests() { return m_stub->requests(u"/message"_qs); }
    // A draft store in `dir` that only the quit's own flush writes.
    static DraftStorage::Configuration quitDraftsConfig(const QTemporaryDir &dir)
    {
        DraftStorage::Configuration config;
        config.fileURL = QUrl::fromLocalFile(dir.filePath(u"drafts.json"_qs));
        config.debounce = 3600;
        return config;
    }
    // The turn requests (not the injections).
    QList<QJsonObject> turnBodies()
    {
        QList<QJsonObject> out;
        for (const QJsonValue &request : messageRequests()) {
            const QJsonObject body = bodyOf(request);
            if (!body.value(u"inject_only").toBool())
                out.append(body);
        }
        return out;
    }
    // Nothing of a turn is left behind once every turn ended. A turn's
    // stream ends after its last event, which may have ended the sending
    // already: its handle goes when the stream's end is read.
    static void verifyNothingHeld(SendFixture &f)
    {
        const Model &m = f.model;
        QTRY_COMPARE_WITH_TIMEOUT(m.streamRegistry()->streamCancelHandleCount(), 0, 20000);
        QVERIFY(m.streamRegistry()->streamingTokensBySession().isEmpty());
        QVERIFY(m.streamRegistry()->pendingStreamCancellations().isEmpty());
        QVERIFY(m.streamRegistry()->streamCancellationTracker().cancellingTokens.isEmpty());
        QVERIFY(!m.isSending());
        QVERIFY(!m.isCancelling());
        QVERIFY(!m.streamRegistry()->preparseStreamToken());
        for (const auto &state : m.savedLiveStates()->inFlightSessionStates()) {
            QVERIFY(!state.isSending);
            QVERIFY(!state.isStreamActive);
            QVERIFY(!state.streamingStatus);
        }
        // The delayed work a turn leaves (the reload of the conversation on
        // screen, the sidebar's head) runs and schedules nothing more.
        f.clock.advance(11000);
        QTRY_COMPARE_WITH_TIMEOUT(f.clock.pendingCalls(), 0, 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The stand-in writes its session files where the model reads them.
        qputenv("ORLO_STUB_ENGINE_HOME", m_engineHome.path().toUtf8());
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
    }
    void init() { m_stub->reset(); }
    void cleanupTestCase()
    {
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
        qunsetenv("ORLO_STUB_ENGINE_HOME");
    }

    // ---- Pure rules of streamed rows and text.

    void delegateProgressSplit_data()
    {
        QTest::addColumn<QString>("delta");
        QTest::addColumn<OptionalString>("activity");
        QTest::addColumn<QString>("text");
        QTest::newRow("plan anywhere")
                << u"intro --- Research Plan --- steps\n"_qs
                << OptionalString(u"intro --- Research Plan --- steps"_qs) << QString();
        QTest::newRow("approval notice")
                << u"x [Approval requested: go]"_qs
                << OptionalString(u"x [Approval requested: go]"_qs) << QString();
        QTest::newRow("marker case matters") << u"[research plan approved"_qs << OptionalString()
                                             << u"[research plan approved"_qs;
        QTest::newRow("progress lines")
                << u"  > a\nb\n  + c"_qs << OptionalString(u"c"_qs) << u"b"_qs;
        QTest::newRow("only progress")
                << u"  ~ one\n  ? two\n"_qs << OptionalString(u"two"_qs) << QString();
        QTest::newRow("final newline dropped") << u"text\n"_qs << OptionalString() << u"text"_qs;
        QTest::newRow("no space after mark") << u"  >x\n"_qs << OptionalString() << u"  >x"_qs;
    }
    void delegateProgressSplit()
    {
        QFETCH(QString, delta);
        QFETCH(OptionalString, activity);
        QFETCH(QString, text);
        const auto [gotActivity, gotText] = Model::splitDelegateProgress(delta);
        QCOMPARE(gotActivity, activity);
        QCOMPARE(gotText, text);
    }

    void cappedBufferKeepsWholeCharacters()
    {
        QString buffer(Model::deltaBufferLimit - 2, u'a');
        qsizetype bytes = buffer.size();
        Model::appendCappedText(u"€"_qs, buffer, bytes); // three bytes
        QCOMPARE(buffer.size(), Model::deltaBufferLimit - 2);
        Model::appendCappedText(u"é€"_qs, buffer, bytes); // two bytes fit, three do not
        QCOMPARE(bytes, Model::deltaBufferLimit);
        QVERIFY(buffer.endsWith(u"aé"_qs));
        Model::appendCappedText(u"b"_qs, buffer, bytes);
        QCOMPARE(bytes, Model::deltaBufferLimit);
        // The form without a running count counts the buffer itself.
        QString small = u"ab"_qs;
        Model::appendCappedText(u"c"_qs, small);
        QCOMPARE(small, u"abc"_qs);
    }

    // A conversation streaming in the background keeps a running count of
    // its text: a long reply costs linear time, the cap holds, and a buffer
    // replaced or cleared elsewhere is counted again.
    void inFlightDeltasKeepTheirCount()
    {
        Model::InFlightSessionState state;
        const QString delta(100, u'x');
        for (int i = 0; i < 20000; ++i) // 2 MB in 20,000 deltas
            ChatTurnRunner::appendCappedDelta(state, delta);
        QCOMPARE(state.deltaBuffer.size(), qsizetype(2000000));
        QCOMPARE(state.deltaBufferBytes, qsizetype(2000000));
        // A delta adds its own bytes to the count it keeps: with the
        // buffer untouched it does not read the whole reply again (a count
        // set off by 1000 stays off by 1000).
        state.deltaBufferBytes -= 1000;
        ChatTurnRunner::appendCappedDelta(state, delta);
        QCOMPARE(state.deltaBufferBytes, qsizetype(2000000 + 100 - 1000));
        QCOMPARE(state.deltaBuffer.size(), qsizetype(2000100));
        // Replaced by other code, the buffer is counted again.
        state.deltaBuffer = QString(10, u'y');
        ChatTurnRunner::appendCappedDelta(state, delta);
        QCOMPARE(state.deltaBufferBytes, qsizetype(110));

        state.deltaBuffer = QString(Model::deltaBufferLimit - 1, u'a');
        ChatTurnRunner::appendCappedDelta(state, u"€"_qs); // three bytes, one left
        QCOMPARE(state.deltaBuffer.size(), Model::deltaBufferLimit - 1);
        ChatTurnRunner::appendCappedDelta(state, u"b"_qs);
        QVERIFY(state.deltaBuffer.endsWith(u"ab"_qs));
        ChatTurnRunner::appendCappedDelta(state, u"c"_qs);
        QCOMPARE(state.deltaBuffer.size(), Model::deltaBufferLimit);

        state.deltaBuffer.clear();
        ChatTurnRunner::appendCappedDelta(state, u"é"_qs);
        QCOMPARE(state.deltaBuffer, u"é"_qs);
        QCOMPARE(state.deltaBufferBytes, qsizetype(2));
    }

    void toolBlocksAndPreambles()
    {
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
        QList<Message> messages {plain(u"u1"_qs, u"local"_qs, u"hi"_qs)};
        Model::appendPreamble(messages, u"first"_qs, kAuthor, now);
        Model::appendPreamble(messages, u"second"_qs, kAuthor, now);
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.last().content, u"first\n\nsecond"_qs);
        QVERIFY(messages.last().id.startsWith(u"preamble-"_qs));
        QCOMPARE(messages.last().author.id, u"agent-writer"_qs);

        // A tool start after interim text opens a block; entries "name#n".
        Model::applyToolEvent(messages, u"bash"_qs, ToolRunStatus::running, {}, false,
                              QString(5000, u'x'), {}, u"t1"_qs, kAuthor, now);
        Model::applyToolEvent(messages, u"grep"_qs, ToolRunStatus::running, {}, false, {}, {},
                              u"t2"_qs, kAuthor, now);
        QCOMPARE(messages.size(), 3);
        const ToolBlockSnapshot &block = *messages.last().toolBlock;
        QCOMPARE(block.id, messages.last().id);
        QCOMPARE(block.tools.at(0).id, u"bash#0"_qs);
        QCOMPARE(block.tools.at(1).id, u"grep#1"_qs);
        QCOMPARE(block.tools.at(0).args->size(), Model::toolTextLimit);
        // A result with no start becomes an orphan entry.
        Model::applyToolEvent(messages, u"read"_qs, ToolRunStatus::completed, 0.5, false, {}, {},
                              u"t9"_qs, kAuthor, now);
        QVERIFY(messages.last().toolBlock->tools.last().id.startsWith(u"read#orphan-"_qs));
        // The work-plan tool never becomes an entry.
        Model::applyToolEvent(messages, u"set_work_plan"_qs, ToolRunStatus::running, {}, false, {},
                              {}, {}, kAuthor, now);
        QCOMPARE(messages.last().toolBlock->tools.size(), 3);

        // Interim text while calls still run leaves their block open (it
        // reads as running, not as a finished step); a result then completes
        // its entry further up and that block ends once nothing in it runs.
        QList<Message> open = messages;
        Model::appendPreamble(open, u"meanwhile"_qs, kAuthor, now);
        QVERIFY(!open.at(2).toolBlock->endedAt);
        Model::applyToolEvent(open, u"bash"_qs, ToolRunStatus::completed, 1.0, false, {}, {},
                              u"t1"_qs, kAuthor, now);
        QVERIFY(!open.at(2).toolBlock->endedAt);
        // So does one sent into the turn by the person: the result reaches
        // back past their message to the call it ends.
        open.append(plain(u"u2"_qs, u"local"_qs, u"and this"_qs));
        Model::applyToolEvent(open, u"grep"_qs, ToolRunStatus::completed, 1.0, false, {}, {},
                              u"t2"_qs, kAuthor, now);
        QVERIFY(open.at(2).toolBlock->endedAt);
        QCOMPARE(open.size(), 5);
        // Once every call has its result, interim text closes the block.
        QList<Message> finished {plain(u"u"_qs, u"local"_qs)};
        Model::applyToolEvent(finished, u"bash"_qs, ToolRunStatus::running, {}, false, {}, {},
                              u"t1"_qs, kAuthor, now);
        Model::applyToolEvent(finished, u"bash"_qs, ToolRunStatus::completed, 0.2, false, {}, {},
                              u"t1"_qs, kAuthor, now);
        Model::appendPreamble(finished, u"done with it"_qs, kAuthor, now);
        QVERIFY(finished.at(1).toolBlock->endedAt);
        // The turn's end closes every block it left open, not only the last.
        QList<Message> ended = messages;
        Model::appendPreamble(ended, u"meanwhile"_qs, kAuthor, now);
        Model::applyToolEvent(ended, u"read"_qs, ToolRunStatus::running, {}, false, {}, {},
                              u"t3"_qs, kAuthor, now);
        Model::endTrailingToolBlock(ended, now);
        QVERIFY(ended.at(2).toolBlock->endedAt);
        QVERIFY(ended.last().toolBlock->endedAt);

        // The 501st entry drops the oldest.
        QList<Message> many {plain(u"u"_qs, u"local"_qs)};
        for (int i = 0; i < 501; ++i)
            Model::applyToolEvent(many, u"t"_qs, ToolRunStatus::running, {}, false, {}, {}, {},
                                  kAuthor, now);
        QCOMPARE(many.last().toolBlock->tools.size(), 500);
        QCOMPARE(many.last().toolBlock->tools.first().id, u"t#1"_qs);

        // Cloud events go into the open block, or a new one with a placeholder.
        QList<Message> cloud {plain(u"u"_qs, u"local"_qs)};
        Model::applyCloudAgentToTranscript(cloud, kAuthor, now, u"a1"_qs, u"running"_qs,
                                           u"reading"_qs);
        Model::applyCloudProgressToTranscript(cloud, kAuthor, now, 1, 3);
        QCOMPARE(cloud.size(), 2);
        const ToolBlockSnapshot &cloudBlock = *cloud.last().toolBlock;
        QCOMPARE(cloudBlock.tools.first().name, u"cloud_delegate"_qs);
        QCOMPARE(cloudBlock.cloudProgress->agents.size(), 1);
        QCOMPARE(cloudBlock.cloudProgress->activityLine, OptionalString(u"reading"_qs));
        QCOMPARE(cloudBlock.cloudProgress->taskTotal, std::optional<qint64>(3));
        Model::appendPreamble(cloud, u"text"_qs, kAuthor, now);
        Model::applyCloudPlanToTranscript(cloud, kAuthor, now, u"research"_qs, u"plan"_qs, true);
        QCOMPARE(cloud.size(), 3);
        QVERIFY(!cloud.at(1).toolBlock->endedAt);
        QCOMPARE(cloud.at(1).toolBlock->cloudProgress->planContent, OptionalString(u"plan"_qs));
    }

    void finalReplyMerge()
    {
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
        Message final = Model::agentMessage(u"final"_qs, kAuthor, u"Body"_qs, now);
        QList<Message> merged {plain(u"u"_qs, u"local"_qs)};
        Model::appendPreamble(merged, u"Intro"_qs, kAuthor, now);
        QVERIFY(Model::mergeFinalReply(merged, u"Body"_qs, final, now));
        QCOMPARE(contents(merged), (QStringList {QString(), u"Intro\n\nBody"_qs}));
        // Already there: not doubled.
        QList<Message> again {plain(u"u"_qs, u"local"_qs)};
        Model::appendPreamble(again, u"Intro\n\nBody"_qs, kAuthor, now);
        QVERIFY(Model::mergeFinalReply(again, u"Body"_qs, final, now));
        QCOMPARE(again.last().content, u"Intro\n\nBody"_qs);
        // After a tool block the reply is a message of its own.
        QList<Message> tooled {plain(u"u"_qs, u"local"_qs)};
        Model::appendPreamble(tooled, u"Intro"_qs, kAuthor, now);
        Model::applyToolEvent(tooled, u"bash"_qs, ToolRunStatus::running, {}, false, {}, {}, {},
                              kAuthor, now);
        Model::appendPreamble(tooled, u"Later"_qs, kAuthor, now);
        QVERIFY(!Model::mergeFinalReply(tooled, u"Body"_qs, final, now));
        QCOMPARE(tooled.last().id, u"final"_qs);
        QVERIFY(!Model::mergeFinalReply(tooled, u"Body"_qs, final, now));
        QCOMPARE(tooled.size(), 5);
    }

    void sessionTitles_data()
    {
        QTest::addColumn<OptionalString>("listed");
        QTest::addColumn<OptionalString>("pending");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("title");
        QTest::newRow("placeholder pending, listed wins")
                << OptionalString(u"Taxes"_qs) << OptionalString(u"  new session "_qs) << u"x"_qs
                << u"Taxes"_qs;
        QTest::newRow("empty pending title is kept")
                << OptionalString(u"Taxes"_qs) << OptionalString(QString()) << u"x"_qs << QString();
        QTest::newRow("from the text, 50 characters")
                << OptionalString() << OptionalString() << QString(u"  "_qs + QString(60, u'é'))
                << QString(50, u'é');
        QTest::newRow("blank text, pending placeholder")
                << OptionalString() << OptionalString(u"New Session"_qs) << u"  "_qs
                << u"New Session"_qs;
        QTest::newRow("nothing") << OptionalString() << OptionalString() << QString()
                                 << u"New Session"_qs;
        QTest::newRow("listed placeholder") << OptionalString(u"new session"_qs) << OptionalString()
                                            << QString() << u"new session"_qs;
    }
    void sessionTitles()
    {
        QFETCH(OptionalString, listed);
        QFETCH(OptionalString, pending);
        QFETCH(QString, sent);
        QFETCH(QString, title);
        QCOMPARE(Model::resolvedSessionTitle(listed, pending, sent), title);
    }

    // The turn as history records: the user's text without its replies
    // block, the remarks parsed from that block, never attachments (the
    // session file's own record has them); the reply as it came, when there
    // is one.
    void turnHistoryRecords_data()
    {
        using Notes = std::optional<QList<ConversationAnnotation>>;
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("userContent");
        QTest::addColumn<Notes>("notes");
        const QList<ConversationAnnotation> two {{u"first passage"_qs, u"why?"_qs},
                                                 {u"second"_qs, QString()}};
        QTest::newRow("plain text and a reply")
                << u" hello "_qs << u" Hi there\n"_qs << u" hello "_qs << Notes();
        QTest::newRow("no reply") << u"hello"_qs << QString() << u"hello"_qs << Notes();
        QTest::newRow("with a replies block")
                << ConversationReplyPrompt::compose(u"and this?"_qs, two) << u"Yes."_qs
                << u"and this?"_qs << Notes(two);
    }
    void turnHistoryRecords()
    {
        using Notes = std::optional<QList<ConversationAnnotation>>;
        QFETCH(QString, sent);
        QFETCH(QString, reply);
        QFETCH(QString, userContent);
        QFETCH(Notes, notes);
        const QDateTime asked = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
        const QDateTime answered = asked.addSecs(5);
        const QList<SessionMessage> records =
                ChatTurnRunner::sessionMessagesForTurn(sent, asked, reply, answered);
        SessionMessage user;
        user.role = u"user"_qs;
        user.content = userContent;
        user.timestamp = asked;
        user.conversationAnnotations = notes;
        QList<SessionMessage> expected {user};
        if (!reply.isEmpty()) {
            SessionMessage assistant;
            assistant.role = u"assistant"_qs;
            assistant.content = reply;
            assistant.timestamp = answered;
            expected.append(assistant);
        }
        QCOMPARE(records, expected);
    }

    // A turn that sent a file: the cached window's user record has no
    // attachments, and the reply follows it.
    void turnHistoryRecordsCarryNoAttachments()
    {
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.openStoredConversations(u"rec-b"_qs, u"rec-a"_qs);
        // The conversation's window is cached once it has been read.
        test::wait(
                m.sessionWindows()->resumeSession(u"rec-a"_qs, SessionScope::named(u"writer"_qs)));
        const QString windowKey = u"writer::rec-a"_qs;
        QVERIFY(m.sessionWindows()->cachedSessionWindows().contains(windowKey));
        const qsizetype before =
                m.sessionWindows()->cachedSessionWindows().value(windowKey).messages.size();
        Attachment notes;
        notes.id = u"n1"_qs;
        notes.filename = u"notes.pdf"_qs;
        notes.mimeType = u"application/pdf"_qs;
        notes.byteSize = 3;
        notes.filePath = u"/docs/notes.pdf"_qs;
        test::wait(m.turnRunner()->sendMessage(u"read this"_qs, {notes},
                                               QList {ContentBlockPayload::text(u"read this"_qs)}));
        const QList<SessionMessage> window =
                m.sessionWindows()->cachedSessionWindows().value(windowKey).messages;
        QCOMPARE(window.size(), before + 2);
        QCOMPARE(window.at(before).role, u"user"_qs);
        QCOMPARE(window.at(before).content, u"read this"_qs);
        QVERIFY(!window.at(before).attachments);
        QCOMPARE(window.at(before + 1).role, u"assistant"_qs);
    }

    // A conversation read again after the engine stored a turn but before
    // the turn's answer came: its window holds the turn as the engine
    // records it (the message, the preamble and tool call on the way, the
    // reply), and the answer does not add the message and reply again.
    void aWindowReadAfterTheEngineStoredTheTurnHoldsItOnce()
    {
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.openStoredConversations(u"held-b"_qs, u"held-a"_qs);
        test::wait(
                m.sessionWindows()->resumeSession(u"held-a"_qs, SessionScope::named(u"writer"_qs)));
        const QString windowKey = u"writer::held-a"_qs;
        QVERIFY(m.sessionWindows()->cachedSessionWindows().contains(windowKey));
        auto sending = m.turnRunner()->sendMessage(u"[slow] gamma"_qs);
        // The turn's answer has not come while it is sending.
        QTRY_VERIFY_WITH_TIMEOUT(m.isSending(), 20000);
        Model::CachedSessionWindow window =
                m.sessionWindows()->cachedSessionWindows().value(windowKey);
        const qsizetype before = window.messages.size();
        for (const auto &[role, content] : {std::pair {u"user"_qs, u"[slow] gamma"_qs},
                                            {u"assistant"_qs, u"Let me check that."_qs},
                                            {u"assistant"_qs, QString()},
                                            {u"assistant"_qs, u"Hello, world"_qs}}) {
            SessionMessage record;
            record.role = role;
            record.content = content;
            window.messages.append(record);
        }
        m.sessionWindows()->storeCachedSessionWindow(window, u"held-a"_qs, u"writer"_qs);
        test::wait(std::move(sending));
        QVERIFY(!m.isSending());
        const QList<SessionMessage> held =
                m.sessionWindows()->cachedSessionWindows().value(windowKey).messages;
        QCOMPARE(held.size(), before + 4);
        QCOMPARE(std::count_if(held.cbegin(), held.cend(),
                               [](const SessionMessage &message) {
                                   return message.content == u"[slow] gamma"_qs;
                               }),
                 1);
    }

    // Deltas of a turn on screen while a cloud sub-agent runs: the split,
    // the throttled status line and island row, the pre-parse every 0.5 s,
    // and a conversation not on screen getting only its saved state.
    void deltasInTheLoop()
    {
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.selectWriter();
        m.setCurrentSessionID(u"d"_qs);
        TurnContext turn;
        turn.agentAtSend = chattest::agent(u"writer"_qs, u"Writer"_qs);
        turn.agentName = u"writer"_qs;
        turn.loopKey = turn.streamKey = u"session:d"_qs;
        turn.token = QUuid::createUuid();
        turn.candidateKeys = {turn.loopKey};
        m.streamRegistry()->setStreamingToken(turn.loopKey, turn.token);
        m.streamRegistry()->startPreparse(turn.loopKey, turn.token, m.clock().monotonicMs());
        Model::StreamingStatus status;
        status.toolStatuses.append(Model::ToolStatusEntry::create(u"cloud_delegate"_qs));
        m.setStreamingStatus(status);
        const auto delta = [&](const QString &text) {
            test::wait(m.turnRunner()->dispatchTurnEvent(turn, SSEEvent {SSEEvent::Delta {text}}));
        };
        const auto islandLines = [&] {
            QStringList lines;
            for (const IslandActivityUpdate &update : f.island.updates)
                lines.append(update.line.value_or(QString()));
            return lines;
        };

        f.clock.advance(200);
        delta(u"x --- Research Plan ---\n1. read\n"_qs);
        QCOMPARE(m.streamingStatus()->activityLine, u"x --- Research Plan ---\n1. read"_qs);
        QVERIFY(m.streamRegistry()->deltaBuffer().isEmpty());
        f.clock.advance(100);
        delta(u"--- Updated Research Plan --- 2"_qs);
        QCOMPARE(m.streamingStatus()->activityLine, u"x --- Research Plan ---\n1. read"_qs);
        QCOMPARE(islandLines(), QStringList {u"x --- Research Plan ---\n1. read"_qs});
        f.clock.advance(100);
        delta(u"  > a\nb\n  + c"_qs);
        QCOMPARE(m.streamingStatus()->activityLine, u"c"_qs);
        QCOMPARE(m.streamRegistry()->deltaBuffer(), u"b"_qs);
        QCOMPARE(m.turnRunner()->preparseStartCount(), 0);
        f.clock.advance(200);
        delta(u"\nmore"_qs);
        QCOMPARE(m.turnRunner()->preparseStartCount(), 1);
        f.clock.advance(100);
        delta(u"\nmore"_qs);
        QCOMPARE(m.turnRunner()->preparseStartCount(), 1);

        // The conversation leaves the screen: only its saved state follows.
        Model::InFlightSessionState saved;
        saved.streamingStatus = status;
        m.savedLiveStates()->storeInFlightSessionState(turn.loopKey, saved);
        m.setCurrentSessionID(u"other"_qs);
        const QString shown = m.streamRegistry()->deltaBuffer();
        f.clock.advance(600);
        delta(u"  ~ far\nkept"_qs);
        QCOMPARE(m.streamRegistry()->deltaBuffer(), shown);
        const Model::InFlightSessionState after =
                m.savedLiveStates()->inFlightSessionStates().value(turn.loopKey);
        QCOMPARE(after.deltaBuffer, u"kept"_qs);
        QCOMPARE(after.streamingStatus->activityLine, u"far"_qs);
        QVERIFY(after.isSending);
        QCOMPARE(m.turnRunner()->preparseStartCount(), 1);
        m.turnRunner()->finalizeStream(turn.token, turn.candidateKeys);
    }

    // ---- A whole turn against the stand-in.

    // A reply streamed in pieces: the buffer grows with each piece, each
    // growth announced, its row spoken by the turn's agent; the reply's
    // message then holds it all and the buffer is empty.
    void aStreamedReplyFillsTheBufferPieceByPiece()
    {
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.selectWriter();
        m.setPendingNewSession(true);
        QList<qsizetype> lengths;
        QString author;
        connect(&m, &Model::streamedTextChanged, this, [&] {
            lengths.append(m.streamRegistry()->deltaBuffer().size());
            author = m.turnRunner()->streamedTextRow().author.name;
        });
        test::wait(m.turnRunner()->sendMessage(u"Tell me slowly [slow-stream]"_qs));
        QCOMPARE(lengths.size(), 30);
        QVERIFY(std::is_sorted(lengths.cbegin(), lengths.cend(), std::less_equal<>()));
        QCOMPARE(author, u"Writer"_qs);
        QVERIFY(m.streamRegistry()->deltaBuffer().isEmpty());
        const QString reply = m.messages().constLast().content;
        QVERIFY(reply.contains(u"Piece 1 of the reply, "_qs));
        QVERIFY(reply.trimmed().endsWith(u"Piece 30 of the reply."_qs));
        QCOMPARE(lengths.constLast(), qsizetype(reply.size() - reply.indexOf(u"Piece 1 "_qs)));
    }

    void newConversationEndToEnd()
    {
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.selectWriter();
        m.setPendingNewSession(true);
        auto sending = m.turnRunner()->sendMessage(u"[slow] Summarise my notes"_qs);
        // The echo shows at once, before the engine answers.
        QTRY_VERIFY_WITH_TIMEOUT(!m.messages().isEmpty(), 20000);
        const Message echo = m.messages().first();
        QCOMPARE(echo.author.id, u"local"_qs);
        QCOMPARE(echo.author.name, u"You"_qs);
        QVERIFY(!echo.id.startsWith(u"local-"_qs));
        QVERIFY(!QUuid::fromString(echo.id).isNull());
        QVERIFY(m.isSending());
        QVERIFY(m.streamingStatus());
        test::wait(std::move(sending));

        const QString session = m.currentSessionID().value_or(QString());
        QVERIFY(session.startsWith(u"stub-session-"_qs));
        QVERIFY(!m.currentPendingSessionLocalID());
        // Echo, interim text (tool rows between them belong to the tool
        // handler) and the reply: merged into the interim text unless a tool
        // block came between.
        QVERIFY(m.messages().size() >= 2);
        QVERIFY(m.messages().at(1).id.startsWith(u"preamble-"_qs));
        QCOMPARE(m.messages().at(1).content.left(18), u"Let me check that."_qs);
        QVERIFY(m.messages().last().content.endsWith(u"Hello, world"_qs));
        QVERIFY(!m.streamingStatus());
        QVERIFY(m.streamRegistry()->deltaBuffer().isEmpty());
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.first().id, session);
        QCOMPARE(m.sidebarSessions()->sidebarSessionPager().sessions.first().title,
                 u"[slow] Summarise my notes"_qs);
        QCOMPARE(finishKinds(f.island, session), (QList<Finish::Kind> {Finish::Kind::done}));
        QVERIFY(m.sessionResultMarks()->completedUnreadSessionIDs().isEmpty());
        // Shown to a user looking at it: no notification.
        QVERIFY(f.notifier.posted.isEmpty());
        QVERIFY(f.island.updates.first().userPrompt == u"[slow] Summarise my notes"_qs);
        verifyNothingHeld(f);

        const QList<QJsonObject> bodies = turnBodies();
        QCOMPARE(bodies.size(), 1);
        QCOMPARE(bodies.first().value(u"channel").toString(), u"quillmar"_qs);
        QCOMPARE(bodies.first().value(u"source").toString(), u"dadeziz"_qs);
        QCOMPARE(bodies.first().value(u"new_session").toBool(), true);
        QVERIFY(!bodies.first().contains(u"session_id"));
        QVERIFY(!m.pendingNewSession());

        // Reopened from the stand-in's file: the same user text, first words,
        // tool step and reply.
        m.startNewSession();
        test::wait(m.sessionWindows()->resumeSession(session, SessionScope::named(u"writer"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(
                contents(m.messages()),
                (QStringList {u"[slow] Summarise my notes"_qs, u"Let me check that."_qs, QString(),
                              u"Hello, world"_qs}),
                20000);
        const std::optional<ToolBlockSnapshot> &step = m.messages().at(2).toolBlock;
        QVERIFY(step && step->endedAt);
        QCOMPARE(step->tools.size(), 1);
        QCOMPARE(step->tools.first().name, u"file_read"_qs);
        QCOMPARE(step->tools.first().status, ToolRunStatus::completed);
        QCOMPARE(step->tools.first().preview, std::optional(u"# Notes"_qs));
        // Its time, from the call's and the result's times in the file.
        QVERIFY(step->tools.first().elapsed);
        QVERIFY(qAbs(*step->tools.first().elapsed - 0.1) < 0.0015);
    }

    // The turns are the model's turn runner, reached as its constant
    // property: a send through the runner shows what a send through the
    // model shows, and the runner announces nothing of its own, so the one
    // transcript on screen is announced by the model's messagesChanged, the
    // last time with the transcript the turn left.
    void theTurnRunnerShowsItsTurnsThroughTheModel()
    {
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        ChatTurnRunner *runner = m.turnRunner();
        QVERIFY(runner);
        const QMetaObject *meta = m.metaObject();
        QVERIFY(meta->property(meta->indexOfProperty("turnRunner")).isConstant());
        QCOMPARE(qobject_cast<ChatTurnRunner *>(m.property("turnRunner").value<QObject *>()),
                 runner);
        QCOMPARE(runner->metaObject()->methodCount(), QObject::staticMetaObject.methodCount());

        f.selectWriter();
        m.setPendingNewSession(true);
        QList<QList<Message>> announced;
        connect(&m, &Model::messagesChanged, &m, [&] { announced.append(m.messages()); });
        const SendOutcome outcome = test::wait(runner->sendMessage(u"Summarise my notes"_qs));
        QVERIFY(outcome.succeeded());
        QVERIFY(announced.size() >= 2);
        QCOMPARE(announced.first().size(), 1);
        QCOMPARE(announced.first().first().content, u"Summarise my notes"_qs);
        QCOMPARE(announced.last(), m.messages());
        QVERIFY(m.messages().last().content.endsWith(u"Hello, world"_qs));
        QVERIFY(m.currentSessionID().value_or(QString()).startsWith(u"stub-session-"_qs));
        verifyNothingHeld(f);
    }

    void requestBodies()
    {
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        // A default-agent conversation sends its local id as the session,
        // asking for a new session only the first time.
        f.selectDefault();
        test::wait(m.turnRunner()->sendMessage(u"first"_qs));
        test::wait(m.turnRunner()->sendMessage(u"second"_qs));
        QList<QJsonObject> bodies = turnBodies();
        QCOMPARE(bodies.size(), 2);
        QVERIFY(!QUuid::fromString(bodies.at(0).value(u"session_id").toString()).isNull());
        QCOMPARE(bodies.at(0).value(u"new_session").toBool(), true);
        QVERIFY(!bodies.at(1).contains(u"new_session"));
        QVERIFY(!bodies.at(0).contains(u"project_id"));

        // The echo names the user from the defaults; a picture that is no
        // address gives no avatar.
        f.defaults.setValue(u"userDisplayName"_qs, u"Ana"_qs);
        f.defaults.setValue(u"userPictureURL"_qs, u"not an address"_qs);
        const Message echo = m.turnRunner()->localEchoMessage(u"x"_qs, u"x"_qs, {});
        QCOMPARE(echo.author.name, u"Ana"_qs);
        QVERIFY(!echo.author.avatarURL);
        QVERIFY(!echo.attachments);

        // A reply-annotation block is sent but not shown; the echo keeps the
        // annotations.
        m_stub->clearRequests();
        const QString annotated = ConversationReplyPrompt::compose(
                u"why?"_qs, {ConversationAnnotation {u"quoted"_qs, u"this part"_qs}});
        QVERIFY(annotated != u"why?"_qs);
        test::wait(m.turnRunner()->sendMessage(annotated));
        QCOMPARE(turnBodies().first().value(u"text").toString(), annotated);
        const auto sentEcho =
                std::find_if(m.messages().cbegin(), m.messages().cend(),
                             [](const Message &x) { return x.content == u"why?"_qs; });
        QVERIFY(sentEcho != m.messages().cend());
        QCOMPARE(sentEcho->conversationAnnotations->size(), 1);

        // A named agent's new session carries the project; a later one does not.
        m_stub->clearRequests();
        f.selectWriter();
        m.startNewSession();
        m.setComposeProjectID(u"p1"_qs);
        m.setPendingNewSession(true);
        test::wait(m.turnRunner()->sendMessage(u"third"_qs));
        test::wait(m.turnRunner()->sendMessage(u"fourth"_qs));
        bodies = turnBodies();
        QCOMPARE(bodies.size(), 2);
        QCOMPARE(bodies.at(0).value(u"project_id").toString(), u"p1"_qs);
        QVERIFY(!bodies.at(1).contains(u"project_id"));
        QVERIFY(!bodies.at(1).contains(u"new_session"));
        QCOMPARE(bodies.at(1).value(u"session_id").toString(), m.currentSessionID().value());

        // A double press while the echo is prepared sends once: the thread
        // pool is kept busy so that the echo's markdown really waits.
        m_stub->clearRequests();
        QThreadPool &pool = platform::workerPool();
        const int threads = pool.maxThreadCount();
        pool.setMaxThreadCount(1);
        pool.start([] { QThread::msleep(300); });
        auto one = m.turnRunner()->sendMessage(u"twice"_qs);
        QVERIFY(!m.isSending());
        auto two = m.turnRunner()->sendMessage(u"twice"_qs);
        pool.setMaxThreadCount(threads);
        test::wait(std::move(one));
        test::wait(std::move(two));
        QCOMPARE(turnBodies().size(), 1);
        verifyNothingHeld(f);
    }

    // The user opens another conversation while the echo's markdown is
    // prepared: the message still goes out, into its own conversation.
    void switchWhileTheEchoIsPrepared()
    {
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.selectWriter();
        m.setCurrentSessionID(u"echo-a"_qs);
        QThreadPool &pool = platform::workerPool();
        const int threads = pool.maxThreadCount();
        pool.setMaxThreadCount(1);
        pool.start([] { QThread::msleep(300); });
        auto sending = m.turnRunner()->sendMessage(u"for a"_qs);
        m.setCurrentSessionID(u"echo-b"_qs);
        pool.setMaxThreadCount(threads);
        test::wait(std::move(sending));
        QVERIFY(m.messages().isEmpty());
        QVERIFY(!m.isSending());
        QCOMPARE(turnBodies().size(), 1);
        QCOMPARE(turnBodies().first().value(u"session_id").toString(), u"echo-a"_qs);
        const QStringList saved = contents(
                m.savedLiveStates()->inFlightSessionStates().value(u"session:echo-a"_qs).messages);
        QCOMPARE(saved.first(), u"for a"_qs);
        QVERIFY(saved.last().endsWith(u"Hello, world"_qs));
        verifyNothingHeld(f);
    }

    // ---- Two conversations stream at once.

    void twoConversationsWhileSwitching()
    {
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.openStoredConversations(u"two-a"_qs, u"two-b"_qs);

        test::wait(
                m.sessionWindows()->resumeSession(u"two-a"_qs, SessionScope::named(u"writer"_qs)));
        auto inA = m.turnRunner()->sendMessage(u"[slow] alpha"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m.isSending(), 20000);
        test::wait(
                m.sessionWindows()->resumeSession(u"two-b"_qs, SessionScope::named(u"writer"_qs)));
        auto inB = m.turnRunner()->sendMessage(u"[slow] beta"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m.isSending(), 20000);
        bool onA = false;
        for (int i = 0; i < 12 && !m.streamRegistry()->streamingTokensBySession().isEmpty(); ++i) {
            QTest::qWait(100);
            onA = !onA;
            test::wait(m.sessionWindows()->resumeSession(onA ? u"two-a"_qs : u"two-b"_qs,
                                                         SessionScope::named(u"writer"_qs)));
            const QStringList shown = contents(m.messages());
            // Each transcript holds only its own turn.
            QVERIFY2(!shown.contains(onA ? u"[slow] beta"_qs : u"[slow] alpha"_qs),
                     qPrintable(m.currentSessionID().value_or(QString()) + u": "_qs
                                + shown.join(u" | "_qs)));
        }
        test::wait(std::move(inA));
        test::wait(std::move(inB));
        for (const QString &id : {u"two-a"_qs, u"two-b"_qs}) {
            test::wait(m.sessionWindows()->resumeSession(id, SessionScope::named(u"writer"_qs)));
            const QStringList shown = contents(m.messages());
            const QString mine = id == u"two-a"_qs ? u"[slow] alpha"_qs : u"[slow] beta"_qs;
            const QString theirs = id == u"two-a"_qs ? u"[slow] beta"_qs : u"[slow] alpha"_qs;
            QCOMPARE(shown.count(mine), 1);
            QVERIFY(!shown.contains(theirs));
            QCOMPARE(shown.count(u"Hello, world"_qs), 2);
        }
        verifyNothingHeld(f);
    }

    // An older turn ending late leaves a newer turn of the same conversation alone.
    void lateOlderTurn()
    {
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.selectWriter();
        m.setCurrentSessionID(u"late"_qs);
        // Held until its cancel: a turn that ended by itself before the
        // wait below saw it open would leave nothing to stop.
        const qint64 started = m_stub->turnsStarted();
        auto older = m.turnRunner()->sendMessage(u"[held] older"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_stub->turnsStarted() > started, 20000);
        // The force send frees the key at once; a newer turn takes it.
        test::wait(m.turnRunner()->stopCurrentTurn(true, false, true));
        auto newer = m.turnRunner()->sendMessage(u"[slow] newer"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m.isSending(), 20000);
        test::wait(std::move(older));
        QVERIFY(m.isSending());
        QVERIFY(m.streamRegistry()->streamingTokensBySession().contains(u"session:late"_qs));
        QVERIFY(!m.error());
        test::wait(std::move(newer));
        QVERIFY(m.messages().last().content.endsWith(u"Hello, world"_qs));
        verifyNothingHeld(f);
    }

    // ---- Stopping.

    void stopBeforeTheHandle()
    {
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.selectWriter();
        m.setCurrentSessionID(u"stop-early"_qs);
        // The engine answers the send only once both presses are in.
        m_stub->hold(u"message"_qs, u"POST"_qs, u"/message"_qs);
        auto sending = m.turnRunner()->sendMessage(u"[hold] stop me"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m.isSending(), 20000);
        test::wait(m.turnRunner()->stopCurrentTurn(false, true, false));
        QCOMPARE(m.streamRegistry()->pendingStreamCancellations().size(), 1);
        QVERIFY(m.isCancelling());
        // Stop twice: the second press changes nothing.
        test::wait(m.turnRunner()->stopCurrentTurn(false, true, false));
        m_stub->release(u"message"_qs);
        test::wait(std::move(sending));
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/cancel"_qs).size(), 1, 20000);
        QCOMPARE(bodyOf(m_stub->requests(u"/cancel"_qs).first()).value(u"session_id").toString(),
                 u"stop-early"_qs);
        QVERIFY(!m.error());
        verifyNothingHeld(f);
        QVERIFY(m.savedLiveStates()->inFlightSessionStates().isEmpty());
    }

    void stopRunningTurn_data()
    {
        QTest::addColumn<bool>("forceSend");
        QTest::newRow("composer stop") << false;
        QTest::newRow("force send") << true;
    }
    void stopRunningTurn()
    {
        QFETCH(bool, forceSend);
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.selectWriter();
        m.setCurrentSessionID(u"stop-late"_qs);
        // Held until the stop's cancel, however long the machine takes to
        // see it open.
        const qint64 started = m_stub->turnsStarted();
        auto sending = m.turnRunner()->sendMessage(u"[held] stop me"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_stub->turnsStarted() > started, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m.messages().size() >= 2, 20000);
        if (forceSend)
            test::wait(m.turnRunner()->stopCurrentTurn(true, false, true));
        else
            test::wait(m.turnRunner()->stopCurrentTurn(false, true, false));
        QVERIFY(!m.isSending());
        QVERIFY(!m.streamingStatus());
        QCOMPARE(m.streamRegistry()->streamingTokensBySession().isEmpty(), forceSend);
        // The tool block was closed by the stop.
        for (const Message &message : m.messages())
            QVERIFY(!message.toolBlock || message.toolBlock->endedAt);
        test::wait(std::move(sending));
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->turnState().value(u"open").toInt(), 0, 20000);
        QVERIFY(!m.error());
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/cancel"_qs).size(), 1, 20000);
        verifyNothingHeld(f);
        // The island does not say the engine failed: the turn was stopped.
        QVERIFY(!finishKinds(f.island, u"stop-late"_qs).contains(Finish::Kind::failed));
        if (!forceSend) {
            QCOMPARE(finishKinds(f.island, u"stop-late"_qs),
                     QList<Finish::Kind> {Finish::Kind::done});
            QCOMPARE(f.island.finishes.last().text, std::optional(qtTrId("Stopped")));
        }
    }

    // ---- Failures.

    void failures_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << u"refused"_qs << QString();
        QTest::newRow("error event") << u"error"_qs << u"tool crashed"_qs;
        QTest::newRow("no done") << u"nodone"_qs
                                 << u"The connection to the engine was interrupted before the "
                                    u"reply finished."_qs;
        QTest::newRow("dropped mid-turn") << u"dropped"_qs << QString();
        QTest::newRow("quota event") << u"quota"_qs << QString();
    }
    // A turn the engine ends with its reason (an error record: it could not
    // keep the turn, say) has settled: the message queued behind it, which
    // the turn never took in, goes on its own, once.
    void queueBehindAnEngineError()
    {
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.selectWriter();
        m.setCurrentSessionID(u"ends-in-error"_qs);
        m_stub->scriptTurns(
                {QJsonObject {{u"event"_qs, u"assistant_text"_qs},
                              {u"data"_qs, QJsonObject {{u"text"_qs, u"Working"_qs}}}},
                 QJsonObject {{u"await_release"_qs, u"ended"_qs}},
                 QJsonObject {{u"event"_qs, u"error"_qs},
                              {u"data"_qs, QJsonObject {{u"error"_qs, u"cannot keep it"_qs}}}}});
        auto sending = m.turnRunner()->sendMessage(u"first"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m.messages().size() >= 2, 20000);
        test::wait(m.turnRunner()->enqueueDraftMessage(u"behind it"_qs));
        QCOMPARE(m.queuedDraftMessageStore().items(u"session:ends-in-error"_qs).size(), 1);
        m_stub->releaseTurn(u"ended"_qs);
        test::wait(std::move(sending));
        QCOMPARE(m.error(), OptionalString(u"cannot keep it"_qs));
        const auto sentOnItsOwn = [&] {
            qsizetype count = 0;
            for (const QJsonValue &request : m_stub->requests(u"/message"_qs))
                if (bodyOf(request).value(u"text").toString() == u"behind it"
                    && !bodyOf(request).value(u"inject_only").toBool())
                    ++count;
            return count;
        };
        QTRY_COMPARE_WITH_TIMEOUT(sentOnItsOwn(), 1, 20000);
        QVERIFY(m.queuedDraftMessageStore().items(u"session:ends-in-error"_qs).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!m.isSending(), 20000);
        QCOMPARE(m.messages().last().content, u"Hello, world"_qs);
        QCOMPARE(sentOnItsOwn(), 1);
    }

    void failures()
    {
        QFETCH(QString, how);
        QFETCH(QString, error);
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.selectWriter();
        m.setCurrentSessionID(u"fails"_qs);
        QString text = u"please"_qs;
        if (how == u"refused") {
            m_stub->failNext(u"POST"_qs, u"/message"_qs, 500,
                             jsonBytes({{u"error"_qs, u"boom"_qs}}));
        } else if (how == u"error") {
            m_stub->scriptTurns(
                    {QJsonObject {{u"event"_qs, u"delta"_qs},
                                  {u"data"_qs, QJsonObject {{u"text"_qs, u"x"_qs}}}},
                     QJsonObject {{u"event"_qs, u"error"_qs},
                                  {u"data"_qs, QJsonObject {{u"error"_qs, u"tool crashed"_qs}}}}});
        } else if (how == u"nodone") {
            text = u"[no-done] please"_qs;
        } else if (how == u"dropped") {
            m_stub->scriptTurns(droppedTurn(20));
        } else if (how == u"quota") {
            const QString limit = QString::fromUtf8(
                    QJsonDocument(QJsonObject {{u"code"_qs, u"quota_exceeded"_qs},
                                               {u"message"_qs, u"Daily limit"_qs}})
                            .toJson(QJsonDocument::Compact));
            m_stub->scriptTurns({QJsonObject {{u"event"_qs, u"error"_qs},
                                              {u"data"_qs, QJsonObject {{u"error"_qs, limit}}}}});
        }
        const SendOutcome outcome = test::wait(m.turnRunner()->sendMessage(text));
        QVERIFY(!outcome.succeeded());
        QCOMPARE(outcome.notTaken.has_value(), how == u"refused");
        if (outcome.notTaken)
            QCOMPARE(outcome.notTaken->text, text);
        if (how == u"quota") {
            QVERIFY(m.quotaError());
            QVERIFY(!m.error());
        } else if (!error.isEmpty()) {
            QCOMPARE(m.error(), OptionalString(error));
        } else {
            QVERIFY(m.error());
            if (how == u"refused") {
                QVERIFY2(m.error()->contains(u"boom"_qs), qPrintable(*m.error()));
                // The toast is of the engine's status, and says the message
                // was not taken, and why.
                const std::optional<design::PresentedError> presented = m.errorPresentation();
                QVERIFY(presented);
                QCOMPARE(presented->classKey, u"http.daemon.500"_qs);
                QCOMPARE(presented->originalText, *m.error());
                QCOMPARE(presented->title,
                         qtTrId("The engine couldn't take this message: %1").arg(u"boom"_qs));
            }
        }
        // An error the engine's stream reported is a text of its own.
        if (how == u"error")
            QVERIFY(!m.errorPresentation());
        QCOMPARE(finishKinds(f.island, u"fails"_qs).value(0), Finish::Kind::failed);
        // The island's row says what happened: a message the engine refused
        // never became a task that stopped.
        QCOMPARE(f.island.finishes.last().text,
                 std::optional(how == u"refused" ? qtTrId("The engine couldn't take this message.")
                                                 : u"This task didn't finish."_qs));
        QVERIFY(!m.streamingStatus());
        const QList<InterruptedTurn> cut = interruptedTurnsOfSession(f.defaults, u"fails"_qs);
        if (how == u"refused") {
            // The engine took nothing: the message is not shown as part of
            // the conversation (the send says so, for its words to go back).
            QVERIFY(m.messages().isEmpty());
            QVERIFY(cut.isEmpty());
        } else {
            // The echo stays; nothing of the turn runs on.
            QCOMPARE(m.messages().first().content, text);
        }
        // A turn the engine broke off is remembered as cut, with when it ran.
        if (how == u"nodone" || how == u"dropped") {
            QCOMPARE(cut.size(), 1);
            QCOMPARE(cut[0].text, text);
            QCOMPARE(cut[0].sentAt, std::optional(f.clock.now()));
            QCOMPARE(cut[0].cutAt, std::optional(f.clock.now()));
        }
        verifyNothingHeld(f);
    }

    // A final reply that names no session still reaches the transcript (no
    // session bookkeeping); one without text says so instead of passing as
    // success.
    // The reply is signed with the display name of the agent that answered
    // (the engine names it by its engine name) when the model knows the
    // agent, on screen and in the page's payload; the author id keeps the
    // engine name, as the turn's other rows do.
    void replySignature_data()
    {
        QTest::addColumn<QString>("selected"); // empty: the default agent
        QTest::addColumn<QString>("answered"); // the reply's agent; empty: none
        QTest::addColumn<QString>("session");  // empty: a reply without a session
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("authorID");
        QTest::newRow("default agent, answered by main")
                << QString() << u"main"_qs << u"s-sig"_qs << u"Main"_qs << u"agent-main"_qs;
        QTest::newRow("the selected agent") << u"writer"_qs << u"writer"_qs << u"s-sig"_qs
                                            << u"Writer"_qs << u"agent-writer"_qs;
        QTest::newRow("another known agent answered")
                << u"writer"_qs << u"main"_qs << u"s-sig"_qs << u"Main"_qs << u"agent-main"_qs;
        QTest::newRow("an agent the model does not know")
                << QString() << u"ghost"_qs << u"s-sig"_qs << u"ghost"_qs << u"agent-ghost"_qs;
        QTest::newRow("no agent in the reply")
                << u"writer"_qs << QString() << u"s-sig"_qs << u"Writer"_qs << u"agent-writer"_qs;
        QTest::newRow("no session, answered by main")
                << QString() << u"main"_qs << QString() << u"Main"_qs << u"agent-main"_qs;
    }
    void replySignature()
    {
        QFETCH(QString, selected);
        QFETCH(QString, answered);
        QFETCH(QString, session);
        QFETCH(QString, name);
        QFETCH(QString, authorID);
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        const Model::AgentItem writer = chattest::agent(u"writer"_qs, u"Writer"_qs);
        m.setAgents({Model::AgentItem::defaultAgent(), chattest::agent(u"main"_qs, u"Main"_qs),
                     writer});
        if (selected.isEmpty())
            f.selectDefault();
        else
            m.setSelectedAgent(writer);
        if (session.isEmpty())
            m.setCurrentSessionID(u"nosession"_qs);
        QJsonObject done {{u"reply"_qs, u"Waves fold on sand"_qs}, {u"session_id"_qs, session}};
        if (!answered.isEmpty())
            done.insert(u"agent", answered);
        m_stub->scriptTurns({QJsonObject {{u"event"_qs, u"done"_qs}, {u"data"_qs, done}}});
        test::wait(m.turnRunner()->sendMessage(u"Write a haiku about the sea"_qs));

        const Message reply = m.messages().last();
        QCOMPARE(reply.content, u"Waves fold on sand"_qs);
        QCOMPARE(reply.author.name, name);
        QCOMPARE(reply.author.id, authorID);
        const WebMessagePayload payload = MessagePayloadBuilder().messagePayload(reply);
        QCOMPARE(payload.authorName, name);
        QCOMPARE(payload.authorID, authorID);
        verifyNothingHeld(f);
    }

    void doneWithoutSession_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("with text") << u"Here it is"_qs;
        QTest::newRow("empty") << QString();
    }
    void doneWithoutSession()
    {
        QFETCH(QString, reply);
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.selectWriter();
        m.setCurrentSessionID(u"nosession"_qs);
        m_stub->scriptTurns({QJsonObject {
                {u"event"_qs, u"done"_qs},
                {u"data"_qs, QJsonObject {{u"reply"_qs, reply}, {u"session_id"_qs, QString()}}}}});
        test::wait(m.turnRunner()->sendMessage(u"hello?"_qs));
        if (reply.isEmpty()) {
            QVERIFY(m.error());
            QCOMPARE(m.messages().size(), 1);
        } else {
            QVERIFY(!m.error());
            QCOMPARE(m.messages().last().content, reply);
        }
        QVERIFY(f.island.finishes.isEmpty());
        QVERIFY(m.sidebarSessions()->sidebarSessionPager().sessions.isEmpty());
        QVERIFY(m.sessionResultMarks()->completedUnreadSessionIDs().isEmpty());
        verifyNothingHeld(f);
    }

    void unreachableEngine()
    {
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(vantor::test::freePort()));
        SendFixture f(m_engineHome.path());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
        Model &m = f.model;
        f.selectDefault();
        const SendOutcome outcome = test::wait(m.turnRunner()->sendMessage(u"anyone?"_qs));
        QVERIFY(m.error());
        QCOMPARE(finishKinds(f.island, m.currentPendingSessionLocalID().value()).value(0),
                 Finish::Kind::failed);
        // Nothing listened: the message never left, so it is not shown as
        // sent (nor cut off), and the send hands its words back.
        QVERIFY(outcome.notTaken);
        QCOMPARE(outcome.notTaken->text, u"anyone?"_qs);
        QVERIFY2(m.messages().isEmpty(), qPrintable(contents(m.messages()).join(u'|')));
        verifyNothingHeld(f);
        QVERIFY(m.savedLiveStates()->inFlightSessionStates().isEmpty());
    }

    // A failure of a conversation the user left marks its row failed and
    // waits with the conversation until the user returns.
    void failureOffScreen()
    {
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.openStoredConversations(u"off-b"_qs, u"off-a"_qs);
        m_stub->scriptTurns(droppedTurn(300));
        auto sending = m.turnRunner()->sendMessage(u"will fail"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m.isSending(), 20000);
        test::wait(
                m.sessionWindows()->resumeSession(u"off-b"_qs, SessionScope::named(u"writer"_qs)));
        test::wait(std::move(sending));
        QVERIFY(!m.error());
        QCOMPARE(finishKinds(f.island, u"off-a"_qs).last(), Finish::Kind::failed);
        QVERIFY(m.savedLiveStates()->inFlightSessionStates().value(u"session:off-a"_qs).error);
        test::wait(
                m.sessionWindows()->resumeSession(u"off-a"_qs, SessionScope::named(u"writer"_qs)));
        QVERIFY(m.error());
        // The failure came back with its class: the stream the engine cut
        // off reads as a lost connection, as it would have on screen.
        QVERIFY(m.errorPresentation());
        QCOMPARE(m.errorPresentation()->classKey, u"network.connection-lost"_qs);
        QCOMPARE(m.errorPresentation()->originalText, *m.error());
        verifyNothingHeld(f);
    }

    // A new conversation's first turn keeps its local id bound to the
    // engine's id while it runs; a turn that ends without its reply releases
    // the pair too.
    void firstTurnEndingEarlyReleasesItsBinding_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stream dropped") << false;
        QTest::newRow("stopped") << true;
    }
    void firstTurnEndingEarlyReleasesItsBinding()
    {
        QFETCH(bool, stop);
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.selectWriter();
        m.createPendingSession();
        QVERIFY(m.currentPendingSessionLocalID());
        const QString localID = *m.currentPendingSessionLocalID();
        if (!stop)
            m_stub->scriptTurns(
                    {QJsonObject {{u"event"_qs, u"session_started"_qs},
                                  {u"data"_qs, QJsonObject {{u"session_id"_qs, u"early-end"_qs}}}},
                     QJsonObject {{u"delay_ms"_qs, 300}}, QJsonObject {{u"close"_qs, true}}});
        auto sending = m.turnRunner()->sendMessage(stop ? u"[hold] stop me"_qs : u"will drop"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m.currentSessionID(), 20000);
        const QString realID = *m.currentSessionID();
        QCOMPARE(m.sessionIdentityRegistry()->realID(localID), OptionalString(realID));
        if (stop)
            test::wait(m.turnRunner()->stopCurrentTurn(false, true, false));
        test::wait(std::move(sending));
        QVERIFY(m.sessionIdentityRegistry()->pendingToReal().isEmpty());
        QVERIFY(m.sessionIdentityRegistry()->realToPending().isEmpty());
        verifyNothingHeld(f);
    }

    void creditsRetryAfterRefill()
    {
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.selectWriter();
        m.setCurrentSessionID(u"credits"_qs);
        m_stub->failNext(u"POST"_qs, u"/message"_qs, 402, creditsBody(true, 0));
        test::wait(m.turnRunner()->sendMessage(u"pay me"_qs));
        // No banner, the echo is gone, one retry waits.
        QVERIFY(!m.creditsError());
        QVERIFY(m.messages().isEmpty());
        QVERIFY(m.isRetryingAfterRefill());
        QCOMPARE(turnBodies().size(), 1);
        f.clock.advance(999);
        QCOMPARE(turnBodies().size(), 1);
        f.clock.advance(1);
        QTRY_COMPARE_WITH_TIMEOUT(turnBodies().size(), 2, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!m.isRetryingAfterRefill(), 20000);
        QCOMPARE(contents(m.messages()).first(), u"pay me"_qs);
        QVERIFY(m.messages().last().content.endsWith(u"Hello, world"_qs));
        verifyNothingHeld(f);

        // A second credits failure without a refill shows the banner.
        m_stub->failNext(u"POST"_qs, u"/message"_qs, 402, creditsBody(false, 0));
        test::wait(m.turnRunner()->sendMessage(u"again"_qs));
        QVERIFY(m.creditsError());
        QVERIFY(!m.isRetryingAfterRefill());
        verifyNothingHeld(f);
    }

    // The retry sends only into the conversation it was made in. When the
    // user has moved on, the message waits in that conversation's queue,
    // with its attachment, and goes out once the conversation is shown again.
    void creditsRetryAfterSwitch()
    {
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.openStoredConversations(u"credits-b"_qs, u"credits-a"_qs);
        m_stub->clearRequests();
        m_stub->failNext(u"POST"_qs, u"/message"_qs, 402, creditsBody(true, 2));
        Attachment notes;
        notes.id = u"n1"_qs;
        notes.filename = u"notes.pdf"_qs;
        notes.mimeType = u"application/pdf"_qs;
        notes.byteSize = 3;
        notes.filePath = u"/docs/notes.pdf"_qs;
        const QList<ContentBlockPayload> blocks {ContentBlockPayload::text(u"pay me"_qs)};
        test::wait(m.turnRunner()->sendMessage(u"pay me"_qs, {notes}, blocks));
        test::wait(m.sessionWindows()->resumeSession(u"credits-b"_qs,
                                                     SessionScope::named(u"writer"_qs)));
        f.clock.advance(2000);
        QTRY_VERIFY_WITH_TIMEOUT(!m.isRetryingAfterRefill(), 20000);
        QCOMPARE(turnBodies().size(), 1);
        QVERIFY(!m.creditsError());
        QVERIFY(!contents(m.messages()).contains(u"pay me"_qs));
        const QList<Model::QueuedDraftMessage> queued =
                m.queuedDraftMessageStore().items(u"session:credits-a"_qs);
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first().text, u"pay me"_qs);
        QCOMPARE(queued.first().attachments, QList {notes});
        QCOMPARE(queued.first().contentBlocks, std::optional(blocks));

        test::wait(m.sessionWindows()->resumeSession(u"credits-a"_qs,
                                                     SessionScope::named(u"writer"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(turnBodies().size(), 2, 20000);
        QCOMPARE(turnBodies().last().value(u"text").toString(), u"pay me"_qs);
        QCOMPARE(turnBodies().last().value(u"session_id").toString(), u"credits-a"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!m.isSending(), 20000);
        QVERIFY(contents(m.messages()).contains(u"pay me"_qs));
        QVERIFY(m.queuedDraftMessageStore().items(u"session:credits-a"_qs).isEmpty());
        QVERIFY(!m.creditsError());
        verifyNothingHeld(f);
    }

    // ---- Partial replies, notifications and the island.

    void partialReplyOffScreen()
    {
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.selectWriter();
        m.setCurrentSessionID(u"part"_qs);
        m.setIsMessagesViewVisible(false);
        test::wait(m.turnRunner()->sendMessage(u"[partial] big job"_qs));
        QCOMPARE(finishKinds(f.island, u"part"_qs), (QList<Finish::Kind> {Finish::Kind::partial}));
        QVERIFY(!f.island.finishes.first().reason.isEmpty());
        QVERIFY(m.sessionResultMarks()->partialSessionIDs().contains(u"part"_qs));
        QVERIFY(m.sessionResultMarks()->completedUnreadSessionIDs().contains(u"part"_qs));
        QCOMPARE(f.notifier.posted.size(), 1);
        QCOMPARE(f.notifier.unreadMarks, 1);
        const platform::NotificationRequest &posted = f.notifier.posted.first();
        QVERIFY(posted.identifier.startsWith(u"reply-part-"_qs));
        QCOMPARE(posted.title, u"Partial result ready"_qs);
        QCOMPARE(posted.body, u"Hello, world"_qs);
        QCOMPARE(posted.userInfo.value(u"sessionID"_qs).toString(), u"part"_qs);

        // With the island's own sound the notification is silent; hidden
        // completion notifications post nothing.
        f.island.playsSounds = true;
        test::wait(m.turnRunner()->sendMessage(u"again"_qs));
        QCOMPARE(f.notifier.posted.size(), 2);
        QCOMPARE(f.notifier.posted.last().sound, platform::NotificationRequest::Sound::none);
        QCOMPARE(f.notifier.posted.last().title, u"Reply ready"_qs);
        f.island.hidesCompletionNotifications = true;
        test::wait(m.turnRunner()->sendMessage(u"and again"_qs));
        QCOMPARE(f.notifier.posted.size(), 2);
        QCOMPARE(f.notifier.unreadMarks, 2);
    }

    // ---- Messages typed during a turn.

    void injectedMessages_data()
    {
        QTest::addColumn<bool>("switchAway");
        QTest::newRow("on screen") << false;
        QTest::newRow("after switching away") << true;
    }
    void injectedMessages()
    {
        QFETCH(bool, switchAway);
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.selectWriter();
        m.setCurrentSessionID(switchAway ? u"inj-away"_qs : u"inj"_qs);
        if (switchAway)
            f.openStoredConversations(u"inj-other"_qs, u"inj-away"_qs);
        const QString key = u"session:"_qs + *m.currentSessionID();
        const qint64 started = m_stub->turnsStarted();
        auto sending = m.turnRunner()->sendMessage(u"[hold] long task"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_stub->turnsStarted() > started, 20000);
        // Blank drafts are dropped.
        test::wait(m.turnRunner()->enqueueDraftMessage(u"   "_qs, {}, std::nullopt, {}));
        QVERIFY(m.queuedDraftMessageStore().items(key).isEmpty());
        // Away from the conversation, the engine commits the draft only
        // after the user left.
        if (switchAway)
            m_stub->hold(u"injection"_qs, u"POST"_qs, u"/message"_qs);
        test::wait(
                m.turnRunner()->enqueueDraftMessage(u"  one more thing "_qs, {}, std::nullopt, {}));
        const QList<Model::QueuedDraftMessage> queued = m.queuedDraftMessageStore().items(key);
        QCOMPARE(queued.size(), 1);
        QVERIFY(queued.first().id.startsWith(u"local-"_qs));
        QCOMPARE(queued.first().text, u"one more thing"_qs);
        if (switchAway) {
            test::wait(m.sessionWindows()->resumeSession(u"inj-other"_qs,
                                                         SessionScope::named(u"writer"_qs)));
            m_stub->release(u"injection"_qs);
        }
        test::wait(std::move(sending));
        if (switchAway) {
            // It went into the conversation's saved state, not on screen.
            QVERIFY(std::none_of(m.messages().cbegin(), m.messages().cend(),
                                 [&](const Message &x) { return x.id == queued.first().id; }));
            const auto state = m.savedLiveStates()->inFlightSessionStates().value(key);
            QVERIFY(std::any_of(state.messages.cbegin(), state.messages.cend(),
                                [&](const Message &x) { return x.id == queued.first().id; }));
        }
        QVERIFY(m.queuedDraftMessageStore().items(key).isEmpty());
        QJsonObject injection;
        for (const QJsonValue &request : messageRequests()) {
            if (bodyOf(request).value(u"inject_only").toBool())
                injection = bodyOf(request);
        }
        QCOMPARE(injection.value(u"client_message_id").toString(), queued.first().id);
        if (switchAway)
            test::wait(m.sessionWindows()->resumeSession(u"inj-away"_qs,
                                                         SessionScope::named(u"writer"_qs)));
        const QList<Message> &messages = m.messages();
        const auto found = std::find_if(messages.cbegin(), messages.cend(), [&](const Message &x) {
            return x.id == queued.first().id;
        });
        QVERIFY(found != messages.cend());
        QCOMPARE(found->author.id, u"local"_qs);
        QCOMPARE(found->content, u"one more thing"_qs);
        QVERIFY(!found->attachments);
        verifyNothingHeld(f);
    }

    // A turn the engine ends with an error (it could not keep it, a tool
    // broke) has settled: the message queued behind it is sent once the
    // stream is over, not left waiting for a turn that never ends.
    void queueAfterAnErrorEvent()
    {
        SendFixture f(m_engineHome.path());
        Model &m = f.model;
        f.selectWriter();
        m.setCurrentSessionID(u"err-queue"_qs);
        const QString key = u"session:err-queue"_qs;
        m_stub->scriptTurns(
                {QJsonObject {{u"event"_qs, u"delta"_qs},
                              {u"data"_qs, QJsonObject {{u"text"_qs, u"x"_qs}}}},
                 QJsonObject {{u"await_release"_qs, u"err"_qs}},
                 QJsonObject {{u"event"_qs, u"error"_qs},
                              {u"data"_qs, QJsonObject {{u"error"_qs, u"model overloaded"_qs}}}}});
        const qint64 started = m_stub->turnsStarted();
        auto sending = m.turnRunner()->sendMessage(u"first"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_stub->turnsStarted() > started, 20000);
        test::wait(m.turnRunner()->enqueueDraftMessage(u"queued behind"_qs, {}, std::nullopt, {}));
        QCOMPARE(m.queuedDraftMessageStore().items(key).size(), 1);
        m_stub->releaseTurn(u"err"_qs);
        test::wait(std::move(sending));
        QCOMPARE(m.error(), OptionalString(u"model overloaded"_qs));
        const auto sentBehind = [&] {
            for (const QJsonValue &request : messageRequests()) {
                const QJsonObject body = bodyOf(request);
                if (body.value(u"text").toString() == u"queued behind"_qs
                    && !body.value(u"inject_only").toBool())
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(sentBehind(), 20000);
        QVERIFY(m.queuedDraftMessageStore().items(key).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!m.isSending(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m.messages().last().content, u"Hello, world"_qs, 20000);
        verifyNothingHeld(f);
    }

    // The queues live in the window only: at quit each conversation's queued
    // messages go into its composer draft, in order after what the person
    // typed there since, and the turn that ends after all sends none of them.
    void queuedDraftsKeptAtQuit()
    {
        QTemporaryDir dir;
        const DraftStorage::Configuration config = quitDraftsConfig(dir);
        auto drafts = std::make_unique<DraftStorage>(config);
        drafts->setDraft(u"another conversation's words"_qs, u"session:quit-other"_qs);
        SendFixture f(m_engineHome.path(), drafts.get());
        Model &m = f.model;
        f.selectWriter();
        m.setCurrentSessionID(u"quit-queue"_qs);
        const QString key = u"session:quit-queue"_qs;
        m_stub->scriptTurns({QJsonObject {{u"event"_qs, u"delta"_qs},
                                          {u"data"_qs, QJsonObject {{u"text"_qs, u"x"_qs}}}},
                             QJsonObject {{u"await_release"_qs, u"quit"_qs}},
                             QJsonObject {{u"event"_qs, u"done"_qs},
                                          {u"data"_qs,
                                           QJsonObject {{u"reply"_qs, u"Scripted reply"_qs},
                                                        {u"session_id"_qs, u"quit-queue"_qs},
                                                        {u"agent"_qs, u"writer"_qs}}}}});
        const qint64 started = m_stub->turnsStarted();
        auto sending = m.turnRunner()->sendMessage(u"first"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_stub->turnsStarted() > started, 20000);
        test::wait(m.turnRunner()->enqueueDraftMessage(u"second message"_qs, {}, std::nullopt, {}));
        test::wait(
                m.turnRunner()->enqueueDraftMessage(u" third message\n"_qs, {}, std::nullopt, {}));
        QCOMPARE(m.queuedDraftMessageStore().items(key).size(), 2);
        // Queueing emptied the composer; this was typed afterwards.
        m.composerDrafts()->setDraftText(u"typed since"_qs, key);

        m.queuedDrafts()->keepQueuedDraftsAsComposerDrafts();
        drafts->flushNow();
        QVERIFY(m.queuedDraftMessageStore().itemsByKey.isEmpty());
        // In the order written: what was queued, then what was typed since.
        const QString kept = u"second message\n\nthird message\n\ntyped since"_qs;
        QCOMPARE(m.composerDrafts()->draftText(key), OptionalString(kept));
        // What the next start reads.
        const DraftStorage reread(config);
        QCOMPARE(reread.draft(key), kept);
        QCOMPARE(reread.draft(u"session:quit-other"_qs), u"another conversation's words"_qs);
        QCOMPARE(reread.allDrafts().size(), 2);

        m_stub->releaseTurn(u"quit"_qs);
        test::wait(std::move(sending));
        QTRY_VERIFY_WITH_TIMEOUT(!m.isSending(), 20000);
        for (const QJsonObject &body : turnBodies())
            QVERIFY2(!body.value(u"text").toString().contains(u"message"),
                     qPrintable(body.value(u"text").toString()));
        verifyNothingHeld(f);
    }

    // A send the engine has not answered when the application quits lives
    // nowhere else: it goes into its conversation's draft before what was
    // queued behind it, and once the engine answers after all, nothing more
    // is sent of either.
    void unansweredSendKeptAtQuit()
    {
        QTemporaryDir dir;
        const DraftStorage::Configuration config = quitDraftsConfig(dir);
        auto drafts = std::make_unique<DraftStorage>(config);
        SendFixture f(m_engineHome.path(), drafts.get());
        Model &m = f.model;
        f.selectWriter();
        m.setCurrentSessionID(u"quit-held"_qs);
        const QString key = u"session:quit-held"_qs;
        m_stub->hold(u"send"_qs, u"POST"_qs, u"/message"_qs);
        auto sending = m.turnRunner()->sendMessage(u"held words"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!messageRequests().isEmpty(), 20000);
        test::wait(m.turnRunner()->enqueueDraftMessage(u"behind it"_qs, {}, std::nullopt, {}));
        // Its injection into the turn is held as well.
        QTRY_COMPARE_WITH_TIMEOUT(messageRequests().size(), 2, 20000);
        m.composerDrafts()->setDraftText(u"typed since"_qs, key);

        m.queuedDrafts()->keepQueuedDraftsAsComposerDrafts();
        drafts->flushNow();
        const QString kept = u"held words\n\nbehind it\n\ntyped since"_qs;
        QCOMPARE(DraftStorage(config).draft(key), kept);
        // Kept once: a second call (the quit's flush runs once, but the
        // window's close and the quit may both come) adds nothing.
        m.queuedDrafts()->keepQueuedDraftsAsComposerDrafts();
        QCOMPARE(m.composerDrafts()->draftText(key), OptionalString(kept));

        const qsizetype before = messageRequests().size();
        m_stub->release(u"send"_qs);
        test::wait(std::move(sending));
        QTRY_VERIFY_WITH_TIMEOUT(!m.isSending(), 20000);
        for (qsizetype i = before; i < messageRequests().size(); ++i) {
            const QJsonObject body = bodyOf(messageRequests().at(i));
            QVERIFY2(!body.value(u"text").toString().contains(u"behind it"),
                     QJsonDocument(body).toJson().constData());
        }
        verifyNothingHeld(f);
    }

    // Where a queue's drafts wait after a restart.
    void composerDraftKeyOfQueue_data()
    {
        QTest::addColumn<QString>("queueKey");
        QTest::addColumn<OptionalString>("realID");
        QTest::addColumn<OptionalString>("routeSessionID");
        QTest::addColumn<QString>("draftKey");
        QTest::newRow("a session")
                << u"session:s1"_qs << OptionalString() << OptionalString() << u"session:s1"_qs;
        QTest::newRow("a new task the engine named")
                << u"pending-local:p1"_qs << OptionalString(u"s2"_qs) << OptionalString()
                << u"session:s2"_qs;
        QTest::newRow("queued on a session's route")
                << u"pending-local:p1"_qs << OptionalString() << OptionalString(u"s3"_qs)
                << u"session:s3"_qs;
        QTest::newRow("a new task not named yet") << u"pending-local:p1"_qs << OptionalString()
                                                  << OptionalString() << u"pending:new-task"_qs;
        QTest::newRow("an agent's new task") << u"pending:writer"_qs << OptionalString()
                                             << OptionalString() << u"pending:new-task"_qs;
    }
    void composerDraftKeyOfQueue()
    {
        QFETCH(QString, queueKey);
        QFETCH(OptionalString, realID);
        QFETCH(OptionalString, routeSessionID);
        QFETCH(QString, draftKey);
        const QList<Model::QueuedDraftMessage> drafts {Model::QueuedDraftMessage::create(
                u"words"_qs, {}, std::nullopt, QDateTime::currentDateTimeUtc(), routeSessionID)};
        QCOMPARE(ChatQueuedDrafts::composerDraftKeyOfQueue(queueKey, drafts, realID), draftKey);
    }
};

QTEST_MAIN(TestTurnSend)
#include "tst_turn_send.moc"

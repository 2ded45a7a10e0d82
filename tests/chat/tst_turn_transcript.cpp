// What one turn leaves in the transcript, against the stand-in engine with its
// global event stream attached as in the application: who speaks, where the
// approval and question cards sit, what an answered card keeps and the marker
// of a stopped or cut-off turn.

#include "chat/ChatModelFixture.h"
#include "chat/RecordingIsland.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/model/InterruptedTurns.h"
#include "engine/history/SessionHistory.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "engine/streams/EventStreamClient.h"
#include "platform/Defaults.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using Model = DaemonChatViewModel;

namespace {

// A model reading the stand-in's session files, subscribed to its events.
struct TurnFixture
{
    QTemporaryDir dir;
    platform::Defaults defaults {dir.filePath(QStringLiteral("defaults.ini"))};
    platform::ManualClock clock;
    SessionHistory history;
    Model model;
    EventStreamClient events;

    TurnFixture(const QString &engineHome, const QUrl &baseUrl)
        : history(engineHome)
        , model(nullptr, &history, nullptr, nullptr,
                Model::Environment {&defaults, &clock, QStringLiteral("/home/u/Dadeziz"), {}})
        , events(baseUrl, QStringLiteral("device"), platform::Clock::system())
    {
        model.setIsMessagesViewVisible(true);
        model.setAgents({Model::AgentItem::defaultAgent(), chattest::agent(u"main"_qs, u"Main"_qs),
                         chattest::agent(u"writer"_qs, u"Writer"_qs)});
        model.engineEvents()->subscribeToEngineEvents(&events);
        // The engine has taken the stream once it answers: what it emits from
        // then on reaches this model (a count of the engine's open streams
        // would also count one that a previous fixture left, until the engine
        // notices it has gone).
        QObject::connect(&events, &EventStreamClient::streamOpened, [this] { opened = true; });
        events.start();
    }
    bool opened = false;
    ~TurnFixture() { events.shutdown(); }

    // The kinds of the transcript's messages in order: "you", "text", "tools",
    // "approval", "question", "marker".
    QStringList shape() const
    {
        QStringList out;
        for (const Message &m : model.messages())
            out.append(kindOf(m));
        return out;
    }
    static QString kindOf(const Message &m)
    {
        if (m.author.id == u"local")
            return QStringLiteral("you");
        if (m.author.id == u"system")
            return QStringLiteral("marker");
        if (m.toolBlock)
            return QStringLiteral("tools");
        if (m.agentAction && m.agentAction->approval)
            return QStringLiteral("approval");
        if (m.agentAction && m.agentAction->question)
            return QStringLiteral("question");
        return QStringLiteral("text");
    }
    // The names heading the agent's messages.
    QStringList speakers() const
    {
        QStringList out;
        for (const Message &m : model.messages()) {
            if (m.author.id != u"local" && m.author.id != u"system" && !out.contains(m.author.name))
                out.append(m.author.name);
        }
        return out;
    }
    std::optional<Message> card(const QString &kind) const
    {
        for (const Message &m : model.messages()) {
            if (kindOf(m) == kind)
                return m;
        }
        return std::nullopt;
    }
};

} // namespace

class TestTurnTranscript : public QObject
{
    Q_OBJECT

    QTemporaryDir m_engineHome;
    std::unique_ptr<test::StubEngineProcess> m_stub;

private Q_SLOTS:
    void initTestCase()
    {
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

    // A new task of each agent asks a question: every message of the turn is
    // the agent's, the card follows the text and the tool row before it, and
    // the answered card stays with what was chosen.
    void questionTurn_data()
    {
        QTest::addColumn<bool>("defaultAgent");
        QTest::addColumn<QString>("speaker");
        QTest::newRow("default agent") << true << u"Vantor"_qs;
        QTest::newRow("named agent") << false << u"Writer"_qs;
    }
    void questionTurn()
    {
        QFETCH(bool, defaultAgent);
        QFETCH(QString, speaker);
        TurnFixture f(m_engineHome.path(), m_stub->baseUrl());
        Model &m = f.model;
        QTRY_VERIFY_WITH_TIMEOUT(f.opened, 15000);
        if (defaultAgent)
            test::wait(m.selectAgent(Model::AgentItem::defaultAgent()));
        else
            test::wait(m.selectAgent(chattest::agent(u"writer"_qs, u"Writer"_qs)));
        auto sending = m.turnRunner()->sendMessage(u"[question] Draw a chart"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(f.card(u"question"_qs), 20000);
        // The global copy of the request has had its chance to arrive too.
        QTest::qWait(300);
        QCOMPARE(f.shape(), (QStringList {u"you"_qs, u"text"_qs, u"tools"_qs, u"question"_qs}));
        QCOMPARE(f.speakers(), QStringList {speaker});
        QVERIFY(m.requestReplies()->isAwaitingUserAnswer());
        // The tool group before the card has ended: its step is done.
        QVERIFY(m.messages().at(2).toolBlock->endedAt);

        const QuestionInfo question = *f.card(u"question"_qs)->agentAction->question;
        const auto answered = test::wait(m.requestReplies()->answerQuestion(
                question.requestID, u"answer"_qs, {{u"q1"_qs, QStringList {u"Blue"_qs}}}));
        QVERIFY(answered.succeeded());
        QVERIFY(!m.requestReplies()->isAwaitingUserAnswer());
        test::wait(std::move(sending));
        QTest::qWait(200);

        QCOMPARE(f.shape(),
                 (QStringList {u"you"_qs, u"text"_qs, u"tools"_qs, u"question"_qs, u"text"_qs}));
        QCOMPARE(f.speakers(), QStringList {speaker});
        QVERIFY(m.requestAnswers()->resolvedQuestionRequestIDs().contains(question.requestID));
        QCOMPARE(m.requestAnswers()->questionAnswers().value(question.requestID),
                 (QList<std::pair<QString, QStringList>> {{u"q1"_qs, {u"Blue"_qs}}}));
    }

    // An approval: the card names the agent of the turn, stays after the
    // decision with the decision, and the tool rows after it are the turn's.
    void approvalTurn()
    {
        TurnFixture f(m_engineHome.path(), m_stub->baseUrl());
        Model &m = f.model;
        QTRY_VERIFY_WITH_TIMEOUT(f.opened, 15000);
        test::wait(m.selectAgent(Model::AgentItem::defaultAgent()));
        auto sending = m.turnRunner()->sendMessage(u"[approval] List the folder"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(f.card(u"approval"_qs), 20000);
        QTest::qWait(300);
        QCOMPARE(f.shape(), (QStringList {u"you"_qs, u"text"_qs, u"tools"_qs, u"approval"_qs}));
        const ApprovalInfo approval = *f.card(u"approval"_qs)->agentAction->approval;
        QCOMPARE(approval.tool, u"bash"_qs);
        QVERIFY(m.requestReplies()->isAwaitingUserAnswer());

        const auto decided =
                test::wait(m.requestReplies()->respondToApproval(approval.requestID, u"allow"_qs));
        QVERIFY(decided.succeeded());
        test::wait(std::move(sending));
        QTest::qWait(200);
        QCOMPARE(f.shape(),
                 (QStringList {u"you"_qs, u"text"_qs, u"tools"_qs, u"approval"_qs, u"tools"_qs,
                               u"text"_qs}));
        QCOMPARE(f.speakers(), QStringList {u"Vantor"_qs});
        QVERIFY(m.requestAnswers()->resolvedRequestIDs().contains(approval.requestID));
        QCOMPARE(m.requestAnswers()->approvalDecisions().value(approval.requestID), u"allow"_qs);
        for (const Message &message : m.messages())
            QVERIFY(!message.toolBlock || message.toolBlock->endedAt);
    }

    // A stopped turn and a turn the engine cut off each end with a marker
    // after what the turn had shown.
    void turnEndMarkers()
    {
        TurnFixture f(m_engineHome.path(), m_stub->baseUrl());
        Model &m = f.model;
        QTRY_VERIFY_WITH_TIMEOUT(f.opened, 15000);
        test::wait(m.selectAgent(chattest::agent(u"writer"_qs, u"Writer"_qs)));
        m.setCurrentSessionID(u"marker-stop"_qs);
        // Held until the stop's cancel, however long the machine takes to
        // see it open.
        const qint64 started = m_stub->turnsStarted();
        auto sending = m.turnRunner()->sendMessage(u"[held] stop me"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_stub->turnsStarted() > started, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m.messages().size() >= 3, 20000);
        test::wait(m.turnRunner()->stopCurrentTurn(false, true, false));
        test::wait(std::move(sending));
        QCOMPARE(f.shape().last(), u"marker"_qs);
        QCOMPARE(m.messages().last().content, u"Stopped"_qs);
        QVERIFY(!m.error());

        // The engine goes away in the middle of the next turn.
        m_stub->scriptTurns(QJsonArray {
                QJsonObject {{u"event"_qs, u"delta"_qs},
                             {u"data"_qs, QJsonObject {{u"text"_qs, u"Half an ans"_qs}}}},
                QJsonObject {{u"delay_ms"_qs, 100}}, QJsonObject {{u"close"_qs, true}}});
        test::wait(m.turnRunner()->sendMessage(u"again"_qs));
        QCOMPARE(f.shape().last(), u"marker"_qs);
        QCOMPARE(m.messages().last().content, u"Interrupted"_qs);
        // What had streamed is kept above the marker.
        QCOMPARE(m.messages().at(m.messages().size() - 2).content, u"Half an ans"_qs);
        QVERIFY(m.error());
    }

    // Stopping the first turn of a new task leaves the task where a person
    // looks for it: on screen and in the sidebar's list under the engine's
    // session, no longer a pending draft that no list shows once its turn
    // has stopped.
    void stoppedFirstTurnStaysListed()
    {
        TurnFixture f(m_engineHome.path(), m_stub->baseUrl());
        Model &m = f.model;
        QTRY_VERIFY_WITH_TIMEOUT(f.opened, 15000);
        test::wait(m.selectAgent(Model::AgentItem::defaultAgent()));
        QVERIFY(m.currentPendingSessionLocalID());
        const QString local = *m.currentPendingSessionLocalID();
        auto sending = m.turnRunner()->sendMessage(u"Take your time [long]"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m.sessionIdentityRegistry()->realID(local), 20000);
        const QString session = *m.sessionIdentityRegistry()->realID(local);
        test::wait(m.turnRunner()->stopCurrentTurn(false, true, false));
        test::wait(std::move(sending));

        QCOMPARE(m.currentSessionID(), std::optional(session));
        QVERIFY(!m.currentPendingSessionLocalID());
        QVERIFY(m.pendingSessions().isEmpty());
        QVERIFY(m.runningPendingSessionIDs().isEmpty());
        // The sidebar shows a session bound to a pending id through the
        // pending row; with the pending row gone, the binding must go too.
        QVERIFY(!m.sessionIdentityRegistry()->pendingID(session));
        const QList<DaemonSession> &rows = m.sidebarSessions()->sidebarSessionPager().sessions;
        QVERIFY(std::any_of(rows.cbegin(), rows.cend(),
                            [&](const DaemonSession &row) { return row.id == session; }));
        QCOMPARE(m.messages().last().content, u"Stopped"_qs);
        // Read back under the engine's id like any stopped turn, so that its
        // message can be edited: a read before the engine has kept the turn
        // (its message alone is kept as the turn is taken) is tried again.
        f.clock.advance(500);
        const auto kept = [&] {
            try {
                const QList<SessionMessage> stored =
                        f.history.loadMessagesBlocking(session, {}, {}).messages;
                return stored.size() > 1 && stored.last().role == u"assistant";
            } catch (const std::exception &) {
                return false; // not written yet
            }
        };
        QTRY_VERIFY_WITH_TIMEOUT(kept(), 10000);
        // The read-back is retried on the clock, and a retry may be set
        // after any one step of it: the clock goes on while one is due.
        QTRY_VERIFY_WITH_TIMEOUT((f.clock.pendingCalls() > 0 ? f.clock.advance(500) : void(),
                                  Model::isPersistedMessageID(m.messages().first().id, session)),
                                 10000);
        QCOMPARE(m.messages().first().content, u"Take your time [long]"_qs);
        QCOMPARE(m.messages().last().content, u"Stopped"_qs);
    }

    // Stopping the first turn of a new task moves its conversation to the
    // engine's id before the turn ends: the message queued behind it goes
    // from there, once, and is answered (it stayed queued for good).
    void stoppedFirstTurnSendsWhatWasQueued()
    {
        TurnFixture f(m_engineHome.path(), m_stub->baseUrl());
        Model &m = f.model;
        QTRY_VERIFY_WITH_TIMEOUT(f.opened, 15000);
        test::wait(m.selectAgent(Model::AgentItem::defaultAgent()));
        QVERIFY(m.currentPendingSessionLocalID());
        const QString local = *m.currentPendingSessionLocalID();
        auto sending = m.turnRunner()->sendMessage(u"Take your time [long]"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m.sessionIdentityRegistry()->realID(local), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m.messages().size() >= 3, 20000);
        test::wait(m.turnRunner()->enqueueDraftMessage(u"After it"_qs));
        test::wait(m.turnRunner()->stopCurrentTurn(false, true, false));
        test::wait(std::move(sending));
        const auto sentOnItsOwn = [&] {
            qsizetype count = 0;
            for (const QJsonValue &request : m_stub->requests(u"/message"_qs)) {
                const QJsonObject body =
                        QJsonDocument::fromJson(
                                request.toObject().value(u"body").toString().toUtf8())
                                .object();
                if (body.value(u"text").toString() == u"After it"
                    && !body.value(u"inject_only").toBool())
                    ++count;
            }
            return count;
        };
        QTRY_COMPARE_WITH_TIMEOUT(sentOnItsOwn(), 1, 20000);
        QVERIFY(m.queuedDraftMessageStore().items(m.currentSessionScopeKey()).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!m.isSending(), 20000);
        QCOMPARE(m.messages().last().content, u"Hello, world"_qs);
        QCOMPARE(sentOnItsOwn(), 1);
    }

    // A stopped turn is read back as the engine kept it: the person's message
    // takes the id the engine addresses it by (Edit and Retry need one), and
    // the reply as far as it came and the marker stay, in their places.
    void stoppedTurnTakesItsStoredIds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shape");
        QTest::newRow("before the reply")
                << u"Take your time [long]"_qs
                << QStringList {u"you"_qs, u"text"_qs, u"tools"_qs, u"marker"_qs};
        QTest::newRow("in the reply")
                << u"Tell me slowly [slow-stream]"_qs
                << QStringList {u"you"_qs, u"text"_qs, u"tools"_qs, u"text"_qs, u"marker"_qs};
    }
    void stoppedTurnTakesItsStoredIds()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shape);
        TurnFixture f(m_engineHome.path(), m_stub->baseUrl());
        Model &m = f.model;
        QTRY_VERIFY_WITH_TIMEOUT(f.opened, 15000);
        test::wait(m.selectAgent(chattest::agent(u"writer"_qs, u"Writer"_qs)));
        const QString session = u"stop-ids-"_qs + QString::number(QTest::currentDataTag()[0]);
        m.setCurrentSessionID(session);
        const qint64 started = m_stub->turnsStarted();
        auto sending = m.turnRunner()->sendMessage(text);
        QTRY_VERIFY_WITH_TIMEOUT(m_stub->turnsStarted() > started, 20000);
        const bool replied = shape.count(u"text"_qs) == 2;
        if (replied)
            QTRY_VERIFY_WITH_TIMEOUT(m.streamRegistry()->deltaBuffer().contains(u"Piece 2 "),
                                     15000);
        else
            // Stopped once its tool row is there: the turn's steps come one by
            // one, each kept by the engine before it is sent.
            QTRY_VERIFY_WITH_TIMEOUT(m.messages().size() >= 3, 20000);
        test::wait(m.turnRunner()->stopCurrentTurn(false, true, false));
        test::wait(std::move(sending));
        QVERIFY2(f.shape() == shape, qPrintable(f.shape().join(u' ')));
        QVERIFY(!Model::isPersistedMessageID(m.messages().first().id, session));

        // Once the engine has kept the turn, the refresh after it reads the
        // session back.
        // (The reply as far as it came and the mark are one stored message.)
        const auto kept = [&]() -> qsizetype {
            try {
                return f.history.loadMessagesBlocking(session, u"writer"_qs, {}).messages.size();
            } catch (const std::exception &) {
                return 0; // not written yet
            }
        };
        QTRY_COMPARE_WITH_TIMEOUT(kept(), shape.size() - (replied ? 1 : 0), 10000);
        // The read-back is retried on the clock, and a retry may be set
        // after any one step of it: the clock goes on while one is due.
        QTRY_VERIFY_WITH_TIMEOUT((f.clock.pendingCalls() > 0 ? f.clock.advance(500) : void(),
                                  Model::isPersistedMessageID(m.messages().first().id, session)),
                                 10000);
        QCOMPARE(f.shape(), shape);
        QCOMPARE(m.messages().first().content, text);
        QCOMPARE(m.messages().last().content, u"Stopped"_qs);
        if (replied)
            QVERIFY(m.messages().at(3).content.startsWith(u"Piece 1 of the reply"));
    }

    // A turn its engine is killed in is read back as the engine kept it as it
    // went, right away: what the person saw of it (the interim text, the
    // call, the reply as far as it came) and the "Interrupted" line, under
    // the ids the engine addresses them by, so that its message can be tried
    // again or edited without reopening the conversation.
    void cutTurnTakesItsStoredIds_data() { stoppedTurnTakesItsStoredIds_data(); }
    void cutTurnTakesItsStoredIds()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shape);
        // An engine of its own, to be killed.
        QTemporaryDir home;
        test::StubEngineProcess engine;
        QVERIFY(engine.startAsEngine(home.path()));
        TurnFixture f(home.path(), engine.baseUrl());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
        Model &m = f.model;
        QTRY_VERIFY_WITH_TIMEOUT(f.opened, 15000);
        test::wait(m.selectAgent(chattest::agent(u"writer"_qs, u"Writer"_qs)));
        const QString session = u"cut-ids-"_qs + QString::number(QTest::currentDataTag()[0]);
        m.setCurrentSessionID(session);
        // The turn's times are the engine's, which the record is matched by.
        f.clock.setWallTime(QDateTime::currentDateTimeUtc());
        auto sending = m.turnRunner()->sendMessage(text);
        const bool replied = shape.count(u"text"_qs) == 2;
        if (replied)
            QTRY_VERIFY_WITH_TIMEOUT(m.streamRegistry()->deltaBuffer().contains(u"Piece 2 "),
                                     15000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(m.messages().size() >= 3, 20000);
        engine.process().kill();
        QVERIFY(engine.process().waitForFinished(10000));
        f.clock.setWallTime(QDateTime::currentDateTimeUtc());
        test::wait(std::move(sending));
        QStringList live = shape;
        live.last() = u"marker"_qs;
        QVERIFY2(f.shape() == live, qPrintable(f.shape().join(u' ')));
        QCOMPARE(m.messages().last().content, u"Interrupted"_qs);
        QVERIFY(!Model::isPersistedMessageID(m.messages().first().id, session));

        QTRY_VERIFY_WITH_TIMEOUT((f.clock.pendingCalls() > 0 ? f.clock.advance(500) : void(),
                                  Model::isPersistedMessageID(m.messages().first().id, session)),
                                 10000);
        QVERIFY2(f.shape() == shape, qPrintable(f.shape().join(u' ')));
        QCOMPARE(m.messages().first().content, text);
        QCOMPARE(m.messages().at(1).content, u"Let me check that."_qs);
        QCOMPARE(m.messages().last().id, QString(m.messages().first().id + u"-interrupted"));
        QCOMPARE(m.messages().last().content, u"Interrupted"_qs);
        if (replied)
            QVERIFY(m.messages().at(3).content.startsWith(
                    u"Piece 1 of the reply, Piece 2 of the reply"));
    }
    // A turn stopped while its card waits, in a conversation already kept:
    // the engine ends the run with what it asked, so the card leaves the
    // conversation and the island, the row waits no longer, and whoever
    // counts waiting requests (Home, the message inbox) is told.
    void stoppedWhileACardWaits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("card");
        QTest::newRow("an approval") << u"List the folder [approval]"_qs << u"approval"_qs;
        QTest::newRow("a question") << u"Ask me [question]"_qs << u"question"_qs;
    }
    void stoppedWhileACardWaits()
    {
        QFETCH(QString, text);
        QFETCH(QString, card);
        TurnFixture f(m_engineHome.path(), m_stub->baseUrl());
        chattest::RecordingIsland island;
        Model &m = f.model;
        m.setIslandAgentSink(&island);
        QTRY_VERIFY_WITH_TIMEOUT(f.opened, 15000);
        test::wait(m.selectAgent(chattest::agent(u"writer"_qs, u"Writer"_qs)));
        m.setCurrentSessionID(u"stop-card"_qs);
        QSignalSpy settled(m.engineEvents(), &ChatEngineEvents::requestSettled);
        auto sending = m.turnRunner()->sendMessage(text);
        QTRY_VERIFY_WITH_TIMEOUT(f.card(card), 20000);
        const QString requestID = f.card(card)->id.section(u'-', 1);
        QVERIFY(m.engineEvents()->isRowAwaitingInteraction(u"stop-card"_qs));
        test::wait(m.turnRunner()->stopCurrentTurn(false, true, false));
        QVERIFY(!f.card(card));
        QVERIFY(!m.engineEvents()->isRowAwaitingInteraction(u"stop-card"_qs));
        QVERIFY(!m.engineEvents()->awaitingApprovalRowIDs().contains(u"stop-card"_qs));
        QVERIFY(island.resolvedRequests.contains(requestID));
        QVERIFY(std::any_of(settled.cbegin(), settled.cend(), [&](const QList<QVariant> &args) {
            return args.at(0).toString() == requestID;
        }));
        test::wait(std::move(sending));
        QCOMPARE(m.messages().last().content, u"Stopped"_qs);
        // A late repeat of the request from the engine brings no card back.
        QVERIFY(!f.card(card));
    }

    // A turn the engine ends with its reason, mid-way, says so where it
    // ended, and the conversation read again says it too; it is no message
    // the engine refused, so nothing of it goes.
    void engineErrorMarksTheTurn()
    {
        TurnFixture f(m_engineHome.path(), m_stub->baseUrl());
        Model &m = f.model;
        QTRY_VERIFY_WITH_TIMEOUT(f.opened, 15000);
        test::wait(m.selectAgent(chattest::agent(u"writer"_qs, u"Writer"_qs)));
        m.setCurrentSessionID(u"unkept"_qs);
        m_stub->scriptTurns(QJsonArray {
                QJsonObject {{u"event"_qs, u"assistant_text"_qs},
                             {u"data"_qs, QJsonObject {{u"text"_qs, u"On it"_qs}}}},
                QJsonObject {{u"event"_qs, u"error"_qs},
                             {u"data"_qs,
                              QJsonObject {{u"error"_qs, u"cannot store the session"_qs}}}}});
        test::wait(m.turnRunner()->sendMessage(u"Keep going"_qs));
        QCOMPARE(f.shape(), (QStringList {u"you"_qs, u"text"_qs, u"marker"_qs}));
        QCOMPARE(m.messages().last().content, u"Interrupted"_qs);
        QCOMPARE(m.error(), std::optional<QString>(u"cannot store the session"_qs));
        const QList<InterruptedTurn> cut = interruptedTurnsOfSession(f.defaults, u"unkept"_qs);
        QCOMPARE(cut.size(), 1);
        QCOMPARE(cut.first().text, u"Keep going"_qs);
    }

    // A first message the engine does not take names nothing: the new task
    // keeps the name it had, and the next message names it.
    void refusedFirstMessageNamesNothing()
    {
        TurnFixture f(m_engineHome.path(), m_stub->baseUrl());
        Model &m = f.model;
        QTRY_VERIFY_WITH_TIMEOUT(f.opened, 15000);
        test::wait(m.selectAgent(Model::AgentItem::defaultAgent()));
        QVERIFY(m.currentPendingSessionLocalID());
        const QString local = *m.currentPendingSessionLocalID();
        const auto title = [&]() -> std::optional<QString> {
            for (const Model::PendingSession &pending : m.pendingSessions())
                if (pending.id == local)
                    return pending.title;
            return std::nullopt;
        };
        const std::optional<QString> before = title();
        QVERIFY(before);
        m_stub->failNext(u"POST"_qs, u"/message"_qs, 500,
                         "{\"error\":\"cannot store the session\"}");
        test::wait(m.turnRunner()->sendMessage(u"Not kept here"_qs));
        QCOMPARE(title(), before);
        QVERIFY(m.messages().isEmpty());
    }

    // A first turn of a new task whose engine is killed while its card waits
    // for the person, with a message queued behind it: no answer can reach
    // the card any more, so it goes from the conversation and from the
    // island, whose row says the engine stopped rather than that it waits;
    // read back, the call the card was for reads as one that did not run
    // (the engine kept it as it asked), with the question's words. The
    // message queued behind it, which no engine was there to take, is back
    // in the composer with why, and the island's row says it was not taken.
    void cutWhileACardWaits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("tool");
        QTest::newRow("an approval")
                << u"List the folder [approval]"_qs << u"approval"_qs << u"bash"_qs;
        QTest::newRow("a question")
                << u"Ask me [question]"_qs << u"question"_qs << u"ask_user_question"_qs;
    }
    void cutWhileACardWaits()
    {
        QFETCH(QString, text);
        QFETCH(QString, card);
        QFETCH(QString, tool);
        QTemporaryDir home;
        test::StubEngineProcess engine;
        QVERIFY(engine.startAsEngine(home.path()));
        TurnFixture f(home.path(), engine.baseUrl());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
        chattest::RecordingIsland island;
        Model &m = f.model;
        m.setIslandAgentSink(&island);
        QTRY_VERIFY_WITH_TIMEOUT(f.opened, 15000);
        test::wait(m.selectAgent(Model::AgentItem::defaultAgent()));
        QVERIFY(m.currentPendingSessionLocalID());
        f.clock.setWallTime(QDateTime::currentDateTimeUtc());
        auto sending = m.turnRunner()->sendMessage(text);
        QTRY_VERIFY_WITH_TIMEOUT(f.card(card), 20000);
        const QString cardID = f.card(card)->id;
        const QString session = m.currentSessionID().value_or(QString());
        QVERIFY(!session.isEmpty());
        test::wait(m.turnRunner()->enqueueDraftMessage(u"Behind it"_qs));
        QCOMPARE(m.queuedDraftMessageStore().items(m.currentSessionScopeKey()).size(), 1);
        // The turn's work plan, one step under way.
        engine.controlCall(
                "POST", u"/control/events/emit"_qs,
                QJsonDocument(
                        QJsonObject {{u"event"_qs, u"work_plan.updated"_qs},
                                     {u"data"_qs,
                                      QJsonObject {{u"sessionId"_qs, session},
                                                   {u"planId"_qs, u"plan-1"_qs},
                                                   {u"revision"_qs, 1},
                                                   {u"lifecycle"_qs, u"active"_qs},
                                                   {u"steps"_qs,
                                                    QJsonArray {QJsonObject {
                                                            {u"content"_qs, u"Look"_qs},
                                                            {u"status"_qs, u"in_progress"_qs}}}}}}})
                        .toJson(QJsonDocument::Compact));
        QTRY_VERIFY_WITH_TIMEOUT(m.workPlans()->workPlansBySession().contains(session), 15000);

        engine.process().kill();
        QVERIFY(engine.process().waitForFinished(10000));
        f.clock.setWallTime(QDateTime::currentDateTimeUtc());
        test::wait(std::move(sending));
        QVERIFY(!m.containsMessage(cardID));
        QVERIFY(island.resolvedRequests.contains(cardID.section(u'-', 1)));
        // Its work plan goes no further either.
        QVERIFY(m.workPlans()->workPlanLocallyClosedPlanIDs().contains(u"plan-1"_qs));
        QVERIFY(!m.engineEvents()->isRowAwaitingInteraction(session));
        QTRY_VERIFY_WITH_TIMEOUT(m.composerDrafts()->composerInjection().has_value(), 20000);
        QCOMPARE(m.composerDrafts()->composerInjection()->text, u"Behind it"_qs);
        QVERIFY(m.queuedDraftMessageStore().items(m.currentSessionScopeKey()).isEmpty());
        QVERIFY(m.error());
        QVERIFY(std::none_of(m.messages().cbegin(), m.messages().cend(),
                             [](const Message &shown) { return shown.content == u"Behind it"; }));
        QStringList lines;
        for (const auto &finish : island.finishes)
            if (finish.sessionID == session)
                lines.append(finish.text.value_or(QString()));
        QCOMPARE(lines,
                 (QStringList {u"This task didn't finish."_qs,
                               qtTrId("The engine couldn't take this message.")}));

        QTRY_VERIFY_WITH_TIMEOUT((f.clock.pendingCalls() > 0 ? f.clock.advance(500) : void(),
                                  Model::isPersistedMessageID(m.messages().first().id, session)),
                                 10000);
        QVERIFY2(f.shape() == (QStringList {u"you"_qs, u"text"_qs, u"tools"_qs, u"marker"_qs}),
                 qPrintable(f.shape().join(u' ')));
        QCOMPARE(m.messages().last().content, u"Interrupted"_qs);
        const QList<ToolEntrySnapshot> &calls = m.messages().at(2).toolBlock->tools;
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.last().name, tool);
        QCOMPARE(calls.last().status, ToolRunStatus::denied);
        if (card == u"question")
            QCOMPARE(calls.last().args, std::optional(u"Which colour should the chart use?"_qs));
    }
};

QTEST_GUILESS_MAIN(TestTurnTranscript)
#include "tst_turn_transcript.moc"

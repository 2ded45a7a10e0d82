// The island store fed by the chat session model against the stand-in
// engine, its cues playing through a private sound server: a streaming turn
// adds one working row with the start cue, its progress reaches the rows at
// most once per 0.25 s window, the new conversation's row moves to the
// engine's id, done finishes it with the done cue and a failure marks it
// failed without a cue; an approval waits on its row with the needs-you cue;
// and a stand-in that never becomes healthy turns the working rows into
// error rows.

#include "island/store/IslandStateStore.h"

#include "IslandTestSupport.h"
#include "chat/ChatModelFixture.h"
#include "chat/model/DaemonChatViewModel.h"
#include "engine/history/SessionHistory.h"
#include "engine/streams/DaemonEvent.h"
#include "engine/supervisor/DaemonManager.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"
#include "support/FreePort.h"
#include "support/SoundServer.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace vantor::island;
using Model = DaemonChatViewModel;
using Sprite = IslandSpriteState;

namespace {

// The cues asked for, in order, each then played by the sound server.
struct CueLog
{
    QMutex mutex;
    QStringList cues;

    QStringList snapshot()
    {
        QMutexLocker lock(&mutex);
        return cues;
    }
};

class LoggingPlayer final : public IslandCuePlayer
{
public:
    LoggingPlayer(CueLog &log, QString name, std::unique_ptr<IslandCuePlayer> player)
        : m_log(log)
        , m_name(std::move(name))
        , m_player(std::move(player))
    {
    }
    void playFromStart() override
    {
        {
            QMutexLocker lock(&m_log.mutex);
            m_log.cues.append(m_name);
        }
        m_player->playFromStart();
    }
    void stop() override { m_player->stop(); }

private:
    CueLog &m_log;
    QString m_name;
    std::unique_ptr<IslandCuePlayer> m_player;
};

} // namespace

class TestIslandEndToEnd : public QObject
{
    Q_OBJECT

    QTemporaryDir m_engineHome;
    std::unique_ptr<test::StubEngineProcess> m_stub;
    std::unique_ptr<test::SoundServer> m_sound;

    // The sound server's playback streams just now.
    int streams() const
    {
        QString output;
        m_sound->pactl({u"list"_qs, u"short"_qs, u"sink-inputs"_qs}, &output);
        return int(output.split(u'\n', Qt::SkipEmptyParts).size());
    }

    struct Fixture
    {
        QTemporaryDir dir;
        platform::Defaults defaults {dir.filePath(QStringLiteral("defaults.ini"))};
        platform::ManualClock modelClock;
        SessionHistory history;
        Model model;
        CueLog cues;
        IslandSoundPlayer sounds;
        // On the real clock: its flush runs while the turn streams.
        IslandStateStore store;

        Fixture(const QString &engineHome, const QString &soundServer, int enginePort)
            : history(engineHome)
            , model(nullptr, &history, nullptr, nullptr,
                    Model::Environment {
                            &defaults, &modelClock, QStringLiteral("/home/u/Dadeziz"), {}})
            , sounds(IslandSoundPlayer::defaultRoots(),
                     [this, make = IslandSoundPlayer::soundServerPlayers(soundServer)](
                             const QString &path) -> std::unique_ptr<IslandCuePlayer> {
                         std::unique_ptr<IslandCuePlayer> player = make(path);
                         if (!player)
                             return nullptr;
                         return std::make_unique<LoggingPlayer>(cues, QFileInfo(path).baseName(),
                                                                std::move(player));
                     })
            , store(defaults, platform::Clock::system(), &sounds, enginePort)
        {
            model.setIslandAgentSink(&store);
            model.setIsMessagesViewVisible(true);
            model.setSelectedAgent(chattest::agent(u"writer"_qs, u"Writer"_qs));
        }
        ~Fixture() { model.setIslandAgentSink(nullptr); }
    };

private Q_SLOTS:
    void initTestCase()
    {
        m_sound = std::make_unique<test::SoundServer>();
        QVERIFY2(m_sound->start(), qPrintable(m_sound->error()));
        qputenv("ORLO_STUB_ENGINE_HOME", m_engineHome.path().toUtf8());
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
    }
    void init() { m_stub->reset(); }
    void cleanupTestCase()
    {
        m_stub.reset();
        m_sound.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
        qunsetenv("ORLO_STUB_ENGINE_HOME");
    }

    void streamingTurnOfANewConversation()
    {
        Fixture f(m_engineHome.path(), m_sound->server(), m_stub->port());
        // When each change of a row's line or progress reached the state.
        QElapsedTimer clock;
        clock.start();
        QList<qint64> progressAt;
        QString lastProgress;
        QObject::connect(&f.store, &IslandStateStore::stateChanged, &f.store, [&] {
            if (f.store.state().sessions.size() != 1)
                return;
            const IslandSession &row = f.store.state().sessions.first();
            const QString progress = row.activityLine + u'|'
                    + QString::number(row.taskCompleted.value_or(-1)) + u'|'
                    + row.detailLine.value_or(QString());
            if (row.spriteState == Sprite::working && progress != lastProgress)
                progressAt.append(clock.elapsed());
            lastProgress = progress;
        });

        islandtest::SinkInputWatch watch(m_sound->server());
        QVERIFY(watch.waitUntilListening([&] {
            m_sound->pactl({u"set-sink-mute"_qs, u"vsinkB"_qs, u"toggle"_qs});
        }));
        f.model.setPendingNewSession(true);
        auto sending = f.model.turnRunner()->sendMessage(u"[slow] Summarise my notes"_qs);
        // One working row at once, with the start cue sounding.
        QTRY_COMPARE_WITH_TIMEOUT(f.store.state().sessions.size(), 1, 20000);
        QCOMPARE(f.store.state().sessions.first().spriteState, Sprite::working);
        QTRY_COMPARE_WITH_TIMEOUT(f.cues.snapshot(), QStringList {u"island-start"_qs}, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(watch.opened() >= 1, 20000);
        test::wait(std::move(sending));

        // The row moved to the engine's id and finished, with the done cue.
        const QString session = f.model.currentSessionID().value_or(QString());
        QVERIFY(session.startsWith(u"stub-session-"_qs));
        QCOMPARE(f.store.state().sessions.size(), 1);
        const IslandSession &row = f.store.state().sessions.first();
        QCOMPARE(row.id, session);
        QCOMPARE(row.spriteState, Sprite::done);
        QCOMPARE(row.lastUserPrompt, u"[slow] Summarise my notes"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(f.cues.snapshot(),
                                  (QStringList {u"island-start"_qs, u"island-done"_qs}), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(watch.opened(), 2, 20000);
        // Once sounded, the streams go.
        QTRY_COMPARE_WITH_TIMEOUT(watch.closed(), 2, 20000);
        QCOMPARE(streams(), 0);
        QVERIFY(f.store.pendingActivity().isEmpty());

        // Progress reached the rows at most once per window (the first
        // change made the row).
        for (int i = 2; i < progressAt.size(); ++i)
            QVERIFY2(progressAt[i] - progressAt[i - 1] >= IslandStateStore::flushDelayMs - 20,
                     qPrintable(u"%1 ms apart"_qs.arg(progressAt[i] - progressAt[i - 1])));
    }

    // A running call reaches the row in words, as the transcript's step
    // reads its arguments: the tool's name and what the call works on,
    // never the JSON its arguments come in.
    void runningToolInWords()
    {
        Fixture f(m_engineHome.path(), m_sound->server(), m_stub->port());
        f.model.setCurrentSessionID(u"types"_qs);
        const QJsonObject tool {{u"tool"_qs, u"computer"_qs},
                                {u"status"_qs, u"running"_qs},
                                {u"tool_use_id"_qs, u"tu-9"_qs},
                                {u"args"_qs, u"{\"action\":\"type_text\",\"app\":\"Mail\"}"_qs}};
        const QJsonArray steps {
                QJsonObject {{u"event"_qs, u"session_started"_qs},
                             {u"data"_qs, QJsonObject {{u"session_id"_qs, u"types"_qs}}}},
                QJsonObject {{u"event"_qs, u"tool"_qs}, {u"data"_qs, tool}},
                QJsonObject {{u"await_release"_qs, u"typed"_qs}, {u"timeout_ms"_qs, 60000}},
                QJsonObject {{u"event"_qs, u"done"_qs}, {u"data"_qs, QJsonObject {}}}};
        m_stub->controlCall("POST", u"/control/turns/script"_qs,
                            QJsonDocument(QJsonObject {{u"steps"_qs, steps}}).toJson());
        auto sending = f.model.turnRunner()->sendMessage(u"Type the reply in Mail"_qs);
        const auto detail = [&] {
            const IslandSession *row = f.store.state().session(u"types"_qs);
            return row ? row->detailLine.value_or(QString()) : QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!detail().isEmpty(), 20000);
        QCOMPARE(detail(), u"computer \u00b7 action: type_text \u00b7 app: Mail"_qs);
        m_stub->controlCall("POST", u"/control/turns/release"_qs, "{\"name\": \"typed\"}");
        test::wait(std::move(sending));
    }

    // An approval waits on the row with the needs-you cue and its detail in
    // words; once allowed the row works on and finishes.
    void approvalDuringATurn()
    {
        Fixture f(m_engineHome.path(), m_sound->server(), m_stub->port());
        f.model.setCurrentSessionID(u"asks"_qs);
        auto sending = f.model.turnRunner()->sendMessage(u"[approval] List the folder"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(f.store.focusedRequestID(), 20000);
        const IslandSession *row = f.store.state().session(u"asks"_qs);
        QVERIFY(row);
        QCOMPARE(row->spriteState, Sprite::waiting);
        const IslandApproval *approval = row->interaction->asApproval();
        QVERIFY(approval);
        QCOMPARE(approval->toolName, u"bash"_qs);
        QCOMPARE(approval->detail, u"ls"_qs);
        // Taken now: the rows are replaced whenever the store flushes, and
        // the waits below let it flush.
        const QString requestID = approval->requestID;
        row = nullptr;
        approval = nullptr;
        QTRY_COMPARE_WITH_TIMEOUT(f.cues.snapshot(),
                                  (QStringList {u"island-start"_qs, u"island-needs-you"_qs}),
                                  20000);

        auto deciding = f.model.requestReplies()->respondToApproval(requestID, u"allow"_qs);
        // The engine's event stream reports it settled before the turn goes
        // on (this fixture has no stream of its own).
        f.model.engineEvents()->handleDaemonEvent(DaemonEvent {
                DaemonEvent::ApprovalResolved {requestID, u"allow"_qs, u"desktop"_qs}});
        QCOMPARE(f.store.focusedRequestID(), std::nullopt);
        QCOMPARE(f.store.state().session(u"asks"_qs)->spriteState, Sprite::working);
        QVERIFY(test::wait(std::move(deciding)).succeeded());
        test::wait(std::move(sending));
        row = f.store.state().session(u"asks"_qs);
        QCOMPARE(row->spriteState, Sprite::done);
        QCOMPARE(row->interaction, std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(
                f.cues.snapshot(),
                (QStringList {u"island-start"_qs, u"island-needs-you"_qs, u"island-done"_qs}),
                20000);
    }

    // The chat's own decision settles the island's row, with no settled
    // event from the engine: the row works on and finishes done.
    void chatDecisionClearsTheIsland()
    {
        Fixture f(m_engineHome.path(), m_sound->server(), m_stub->port());
        f.model.setCurrentSessionID(u"asks"_qs);
        auto sending = f.model.turnRunner()->sendMessage(u"[approval] List the folder"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(f.store.focusedRequestID(), 20000);
        const QString requestID = *f.store.focusedRequestID();
        QVERIFY(test::wait(f.model.requestReplies()->respondToApproval(requestID, u"allow"_qs))
                        .succeeded());
        QCOMPARE(f.store.focusedRequestID(), std::nullopt);
        QCOMPARE(f.store.state().session(u"asks"_qs)->interaction, std::nullopt);
        test::wait(std::move(sending));
        // The turn's end reaches the rows at the store's next flush.
        QTRY_COMPARE_WITH_TIMEOUT(f.store.state().session(u"asks"_qs)->spriteState, Sprite::done,
                                  20000);
    }

    // The island's own decisions: two quick clicks send one POST, success
    // returns the row to working, a failure keeps the row with the caller's
    // text and allows a retry, and only computer use's "always_allow" tells
    // the app its permission changed.
    void islandDecisions()
    {
        Fixture f(m_engineHome.path(), m_sound->server(), m_stub->port());
        QSignalSpy permission(&platform::AppNotifications::shared(),
                              &platform::AppNotifications::vdComputerUsePermissionChanged);
        const auto present = [&](const QString &session, const QString &request,
                                 const QString &tool) {
            IslandApprovalRequest approval;
            approval.sessionID = session;
            approval.title = u"Asks"_qs;
            approval.tool = tool;
            approval.requestID = request;
            f.store.updateActivity([&] {
                IslandActivityUpdate u;
                u.sessionID = session;
                u.title = u"Asks"_qs;
                return u;
            }());
            f.store.presentApproval(approval);
        };

        present(u"s1"_qs, u"r1"_qs, u"bash"_qs);
        m_stub->failNext(u"POST"_qs, u"/approval"_qs, 500, "{\"error\":\"boom\"}");
        f.store.decideApproval(u"r1"_qs, u"allow"_qs, u"bash"_qs, u"Could not send"_qs);
        QVERIFY(f.store.isDeciding(u"r1"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!f.store.isDeciding(u"r1"_qs), 20000);
        QCOMPARE(f.store.decisionError(u"r1"_qs), u"Could not send"_qs);
        QCOMPARE(f.store.state().session(u"s1"_qs)->spriteState, Sprite::waiting);

        m_stub->clearRequests();
        f.store.decideApproval(u"r1"_qs, u"allow"_qs, u"bash"_qs, u"Could not send"_qs);
        QVERIFY(f.store.decisionErrors().isEmpty());
        f.store.decideApproval(u"r1"_qs, u"allow"_qs, u"bash"_qs, u"Could not send"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!f.store.isDeciding(u"r1"_qs), 20000);
        const QJsonArray posts = m_stub->requests(u"/approval"_qs);
        QCOMPARE(posts.size(), 1);
        const QJsonObject body =
                QJsonDocument::fromJson(posts.first()[u"body"_qs].toString().toUtf8()).object();
        QCOMPARE(body[u"request_id"_qs].toString(), u"r1"_qs);
        QCOMPARE(body[u"decision"_qs].toString(), u"allow"_qs);
        QCOMPARE(f.store.state().session(u"s1"_qs)->spriteState, Sprite::working);
        QCOMPARE(f.store.decisionError(u"r1"_qs), QString());
        QCOMPARE(permission.size(), 0);

        present(u"s2"_qs, u"r2"_qs, u"bash"_qs);
        f.store.decideApproval(u"r2"_qs, u"always_allow"_qs, u"bash"_qs, u"x"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!f.store.isDeciding(u"r2"_qs), 20000);
        QCOMPARE(permission.size(), 0);
        present(u"s3"_qs, u"r3"_qs, u"computer_use"_qs);
        f.store.decideApproval(u"r3"_qs, u"always_allow"_qs, u"computer_use"_qs, u"x"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(permission.size(), 1, 20000);
        QCOMPARE(permission.first().first().toBool(), true);

        // A question declined sends no answers.
        IslandInteractionRequest question;
        question.sessionID = u"s4"_qs;
        question.title = u"Asks"_qs;
        question.interaction = QuestionInfo {u"q1"_qs, {}, std::nullopt};
        f.store.presentInteraction(question);
        f.store.answerQuestion(u"q1"_qs, u"decline"_qs, {{u"a"_qs, {u"b"_qs}}}, u"x"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!f.store.isDeciding(u"q1"_qs), 20000);
        const QJsonObject answer =
                QJsonDocument::fromJson(
                        m_stub->lastRequest(u"/question"_qs)[u"body"_qs].toString().toUtf8())
                        .object();
        QCOMPARE(answer[u"action"_qs].toString(), u"decline"_qs);
        QVERIFY(answer[u"answers"_qs].toArray().isEmpty());
        QCOMPARE(f.store.state().session(u"s4"_qs)->interaction, std::nullopt);
    }

    // With the engine down a decision ends in the error text, not a hang.
    void decisionWithTheEngineDown()
    {
        QTcpServer reserve;
        QVERIFY(reserve.listen(QHostAddress::LocalHost));
        const int port = reserve.serverPort();
        reserve.close();
        Fixture f(m_engineHome.path(), m_sound->server(), port);
        IslandApprovalRequest approval;
        approval.sessionID = u"s1"_qs;
        approval.requestID = u"r1"_qs;
        f.store.presentApproval(approval);
        f.store.decideApproval(u"r1"_qs, u"deny"_qs, u"bash"_qs, u"Could not send"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!f.store.isDeciding(u"r1"_qs), 30000);
        QCOMPARE(f.store.decisionError(u"r1"_qs), u"Could not send"_qs);
        QVERIFY(f.store.state().session(u"s1"_qs)->interaction);
    }

    // A failing turn marks its row failed, silently.
    void failingTurn()
    {
        Fixture f(m_engineHome.path(), m_sound->server(), m_stub->port());
        f.model.setCurrentSessionID(u"fails"_qs);
        m_stub->scriptTurns(
                {QJsonObject {{u"event"_qs, u"delta"_qs},
                              {u"data"_qs, QJsonObject {{u"text"_qs, u"x"_qs}}}},
                 QJsonObject {{u"event"_qs, u"error"_qs},
                              {u"data"_qs, QJsonObject {{u"error"_qs, u"tool crashed"_qs}}}}});
        test::wait(f.model.turnRunner()->sendMessage(u"please"_qs));
        const IslandSession *row = f.store.state().session(u"fails"_qs);
        QVERIFY(row);
        QCOMPARE(row->spriteState, Sprite::error);
        QTest::qWait(300);
        QCOMPARE(f.cues.snapshot(), QStringList {u"island-start"_qs});
    }

    // The supervisor gives up a stand-in that never answers its health
    // route: every working row becomes an error row with its text.
    void engineThatNeverBecomesHealthy()
    {
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        IslandStateStore store(defaults);
        IslandActivityUpdate update;
        update.sessionID = u"s1"_qs;
        update.title = u"Working"_qs;
        store.updateActivity(update);
        update.sessionID = u"s2"_qs;
        store.updateActivity(update);
        IslandApprovalRequest approval;
        approval.sessionID = u"s3"_qs;
        approval.requestID = u"r3"_qs;
        store.presentApproval(approval);

        const int port = vantor::test::freePort();
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(port));
        qputenv("ORLO_BIN", qgetenv("ORLO_STUB_BIN"));
        qputenv("ORLO_STUB_NEVER_HEALTHY", "1");
        const auto restore = qScopeGuard([this] {
            qunsetenv("ORLO_STUB_NEVER_HEALTHY");
            qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
        });
        DaemonManager::Options options;
        options.port = port;
        options.underTestHarness = false;
        options.timings.healthPollMs = 100;
        options.timings.healthPolls = 3;
        options.timings.spawnSettleMs = 50;
        options.timings.attemptPauseMs = 50;
        options.timings.stopChecks = 10;
        options.timings.stopCheckMs = 50;
        options.rpcEnabled = [] { return false; };
        options.cleanUp = [] {};
        options.environment = []() -> QCoro::Task<QMap<QString, QString>> {
            co_return DaemonManager::applicationEnvironment();
        };
        DaemonManager manager(options);
        QObject::connect(&manager, &DaemonManager::workingSessionsFailed, &store,
                         &IslandStateStore::failWorkingSessions);
        QSignalSpy failed(&manager, &DaemonManager::workingSessionsFailed);
        auto running = manager.start();
        QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 30000);
        const QString line = failed.first().first().toString();
        QVERIFY(!line.isEmpty());
        for (const QString &id : {u"s1"_qs, u"s2"_qs}) {
            QCOMPARE(store.state().session(id)->spriteState, Sprite::error);
            QCOMPARE(store.state().session(id)->activityLine, line);
        }
        QCOMPARE(store.state().session(u"s3"_qs)->spriteState, Sprite::waiting);
        manager.stop();
    }
};

QTEST_GUILESS_MAIN(TestIslandEndToEnd)
#include "tst_island_end_to_end.moc"

// The stand-in engine's run-status events and channel queue reach the chat
// session model, and a queued row's edit and remove reach the engine: the
// run-status line of a followed session gets every row, the external notice
// its channel message, a removed draft is retracted ("/inject/retract").

#include "ChatModelFixture.h"
#include "chat/screen/QueueNoticeFeed.h"
#include "chat/status/StreamingStatusRows.h"
#include "engine/streams/EventStreamClient.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace vantor;
using namespace vantor::chattest;
using ToolState = Model::ToolRunStatus;

namespace {

// Compact output keeps the request body on one line, without indentation.
QByteArray body(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Bytes that don't parse give an empty object, so a bad answer shows up later as a missing value,
// not here.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// The route session is fixed to "S", the session that the draft test puts on screen and names in
// its store key "session:S". A test with another session has to change both.
Model::QueuedDraftMessage queued(const QString &id, const QString &text)
{
    Model::QueuedDraftMessage d;
    d.id = id;
    d.text = text;
    d.injectRouteSessionID = u"S"_qs;
    return d;
}

} // namespace

// One engine process serves the whole class: it starts once, and init() resets it before each
// test. Each test builds its own Fixture, so model state doesn't pass from one test to the next,
// while the engine's state depends on that reset.
class TestRunStatusEvents : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::StubEngineProcess> m_stub;

    // The model subscribes before the client starts, so events sent right after the connection
    // already have a receiver. A QVERIFY that fails here returns from this helper only, not from
    // the test that called it.
    void subscribe(Model &model, EventStreamClient &client)
    {
        model.engineEvents()->subscribeToEngineEvents(&client);
        QVERIFY(m_stub->startEventStream([&] { client.start(); }));
    }
    // Puts one session of the "writer" agent on screen. Which session is current decides what the
    // tests see: events for another id, such as "bg" while "shown" is current, land in the
    // background statuses.
    static void showWriter(Model &model, const QString &sessionID)
    {
        model.setAgents({Model::AgentItem::defaultAgent(), agent(u"writer"_qs)});
        model.setSelectedAgent(agent(u"writer"_qs));
        model.setCurrentSessionID(sessionID);
        model.setIsMessagesViewVisible(true);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        // The port is read from the running process, so the start has to come first.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
    }
    void init() { m_stub->reset(); }
    void cleanupTestCase()
    {
        // This resets the unique_ptr and so destroys the process object, unlike the call through
        // the arrow in init(), which keeps it running.
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    void statusRunFillsEveryRowOfTheLine()
    {
        Fixture f;
        showWriter(f.model, u"shown"_qs);
        EventStreamClient client(m_stub->baseUrl(), u"device"_qs, platform::Clock::system());
        subscribe(f.model, client);

        // A run of a session followed in the background lists its tools.
        m_stub->controlCall(
                "POST", u"/control/runs/status"_qs,
                body({{u"session_id"_qs, u"bg"_qs}, {u"step_ms"_qs, 5}, {u"finish"_qs, false}}));
        // The status is built up by several events, so the test waits for the retry state before
        // it reads any row. With "finish" false the run isn't ended, and the state stays there to
        // be read.
        QTRY_VERIFY_WITH_TIMEOUT(
                f.model.engineEvents()->backgroundStreamingStatuses().value(u"bg"_qs).runState
                        == Model::RunState::retrying(2),
                20000);
        // One copy is taken, so the checks below look at the same moment even if more events come
        // in.
        const Model::StreamingStatus status =
                f.model.engineEvents()->backgroundStreamingStatuses().value(u"bg"_qs);
        QCOMPARE(status.toolStatuses.size(), 3);
        QCOMPARE(status.toolStatuses.at(0).status, ToolState::running);
        QCOMPARE(status.toolStatuses.at(0).name, u"bash"_qs);
        QCOMPARE(status.toolStatuses.at(1).status, ToolState::completed);
        QCOMPARE(status.toolStatuses.at(1).elapsed, 2.34);
        QCOMPARE(status.toolStatuses.at(2).status, ToolState::denied);
        QCOMPARE(status.cloudAgents.size(), 1);
        QCOMPARE(status.taskProgress, (Model::TaskProgress {1, 3}));
        QCOMPARE(status.activityLine, u"Retrying request (attempt 2/5): rate limited"_qs);

        // The retry state and its activity text turn on the retry row, and the subtitle stays off
        // because that row already tells the state.
        const StreamingStatusRows rows = StreamingStatusRows::of(status);
        QVERIFY(rows.toolList && rows.cloudAgents && rows.taskProgress && rows.retryRow
                && rows.activityDivider && !rows.subtitle);

        // A finished run: the reply ends it.
        m_stub->controlCall("POST", u"/control/runs/status"_qs,
                            body({{u"session_id"_qs, u"bg2"_qs}, {u"step_ms"_qs, 5}}));
        // "bg2" isn't the session on screen, which is "shown", so its finished reply is marked as
        // unread.
        QTRY_VERIFY_WITH_TIMEOUT(
                f.model.sessionResultMarks()->completedUnreadSessionIDs().contains(u"bg2"_qs),
                20000);
    }

    void channelMessageWaitsInTheExternalNotice()
    {
        Fixture f;
        showWriter(f.model, u"S"_qs);
        QueueNoticeFeed feed;
        feed.setViewModel(&f.model);
        EventStreamClient client(m_stub->baseUrl(), u"device"_qs, platform::Clock::system());
        subscribe(f.model, client);

        // The engine answers with the id it gave the message. The last check compares that id with
        // the stored one, which ties the row to this very call.
        const QJsonObject answer =
                object(m_stub->controlCall("POST", u"/control/channel/queue"_qs,
                                           body({{u"session_id"_qs, u"S"_qs},
                                                 {u"source"_qs, u"SLACK"_qs},
                                                 {u"text"_qs, u"Add the March numbers too"_qs}})));
        QVERIFY(!answer.value(u"message_id"_qs).toString().isEmpty());
        // The message travels over the event stream, apart from the answer to the control call, so
        // its row has to be waited for.
        QTRY_COMPARE_WITH_TIMEOUT(feed.externalMessages()->rows().size(), 1, 20000);
        const QueueExternalMessageRow row = feed.externalMessages()->rows().first();
        QCOMPARE(row.label, u"Slack"_qs);
        QCOMPARE(row.text, u"Add the March numbers too"_qs);
        QCOMPARE(f.model.externalQueuedMessageStore().messages(u"S"_qs).first().id,
                 answer.value(u"message_id"_qs).toString());
    }

    void rowActionsEditAndRetract()
    {
        Fixture f;
        showWriter(f.model, u"S"_qs);
        QueueNoticeFeed feed;
        feed.setViewModel(&f.model);
        // The feed follows the store directly: the row count is checked right after the update,
        // without a wait.
        f.model.updateQueuedDraftMessageStore([](Model::QueuedDraftStore &store) {
            store.setItems({queued(u"d1"_qs, u"first"_qs), queued(u"d2"_qs, u"second"_qs)},
                           u"session:S"_qs);
        });
        QCOMPARE(feed.queuedDrafts()->rows().size(), 2);

        // Remove retracts it from the running turn.
        test::wait(QueueNoticeFeed::retractDraftTask(&f.model, u"d1"_qs));
        QCOMPARE(feed.queuedDrafts()->rows().size(), 1);
        // Counted before the edit below, so the number covers the removal alone.
        QCOMPARE(m_stub->requests(u"/inject/retract"_qs).size(), 1);

        // Edit takes it back into the composer.
        test::wait(QueueNoticeFeed::editDraftTask(&f.model, u"d2"_qs));
        QVERIFY(feed.queuedDrafts()->rows().isEmpty());
        // Has to hold before the next line dereferences the injection; on failure the test returns
        // here.
        QVERIFY(f.model.composerDrafts()->composerInjection());
        QCOMPARE(f.model.composerDrafts()->composerInjection()->text, u"second"_qs);

        // A draft the engine already committed just leaves the notice.
        const QUuid injected = f.model.composerDrafts()->composerInjection()->id;
        f.model.updateQueuedDraftMessageStore([](Model::QueuedDraftStore &store) {
            store.setItems({queued(u"d3"_qs, u"third"_qs)}, u"session:S"_qs);
        });
        // The commit is reported before the edit starts, so the edit meets a draft that can no
        // longer be taken back.
        m_stub->controlCall("POST", u"/control/inject/commit"_qs,
                            body({{u"client_message_id"_qs, u"d3"_qs}}));
        test::wait(QueueNoticeFeed::editDraftTask(&f.model, u"d3"_qs));
        QVERIFY(feed.queuedDrafts()->rows().isEmpty());
        // The same id as before shows that the composer still holds the injection of "d2" and that
        // the text of "d3" wasn't put in its place.
        QCOMPARE(f.model.composerDrafts()->composerInjection()->id, injected);
    }
};

QTEST_GUILESS_MAIN(TestRunStatusEvents)
#include "tst_run_status_line_events.moc"

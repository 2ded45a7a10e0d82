// The dashboard's view model on a real event-stream client over the
// stand-in engine: events emitted through the stand-in's control port
// become activity entries, and the subscription survives the page being
// shown again.
#include "app/dashboard/DashboardViewModel.h"
#include "engine/streams/EventStreamClient.h"
#include "platform/Clock.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using namespace vantor::app;

namespace {

QJsonObject engineEvent(const QString &name, const QJsonObject &data)
{
    return {{u"event"_qs, name}, {u"data"_qs, data}};
}

// Posts the whole array in one request, so a test that cares about order lists its events in one
// call. Returning does not mean that the view model has handled them, so the tests wait for the
// effect.
void emitEvents(test::StubEngineProcess &stub, const QJsonArray &events)
{
    stub.controlCall(
            "POST", u"/control/events/emit"_qs,
            QJsonDocument(QJsonObject {{u"events"_qs, events}}).toJson(QJsonDocument::Compact));
}

// Just the id varies, so two calls with the same id give identical events, which is how a repeated
// request is tested.
QJsonObject approvalRequest(const QString &id)
{
    return engineEvent(u"approval_request"_qs,
                       {{u"request_id"_qs, id},
                        {u"session_id"_qs, u"s-a"_qs},
                        {u"agent"_qs, u"writer"_qs},
                        {u"tool"_qs, u"shell"_qs},
                        {u"title"_qs, u"Run the build"_qs},
                        {u"source"_qs, u"slack"_qs},
                        {u"args"_qs, u"{}"_qs}});
}

QJsonObject approvalResolved(const QString &id)
{
    return engineEvent(u"approval_resolved"_qs,
                       {{u"request_id"_qs, id},
                        {u"decision"_qs, u"allow"_qs},
                        {u"resolved_by"_qs, u"user"_qs}});
}

// Without a value for partial the key is left out of the data altogether, which is a different
// event from one with partial set to false. A reply without it is expected as completed, one with
// true as partial.
QJsonObject reply(const QString &text, std::optional<bool> partial = {})
{
    QJsonObject data {{u"agent"_qs, u"writer"_qs},
                      {u"source"_qs, u"wecom"_qs},
                      {u"session_id"_qs, u"s-r"_qs},
                      {u"text"_qs, text}};
    if (partial)
        data.insert(u"partial"_qs, *partial);
    return engineEvent(u"agent_reply"_qs, data);
}

// The schedule id is fixed, so two runs differ by their session: s-1 succeeding twice gives one
// entry, s-2 failing gives another.
QJsonObject scheduleRun(const QString &session, const QString &phase)
{
    return engineEvent(u"schedule_run"_qs,
                       {{u"schedule_id"_qs, u"sch-1"_qs},
                        {u"session_id"_qs, session},
                        {u"agent"_qs, u"writer"_qs},
                        {u"phase"_qs, phase}});
}

// A timeout logs a warning and the client is handed back all the same, so the failure shows up in
// the caller's own checks.
std::unique_ptr<EventStreamClient> connectedClient(const test::StubEngineProcess &stub)
{
    auto client = std::make_unique<EventStreamClient>(stub.baseUrl(), u"device-1"_qs,
                                                      platform::Clock::system());
    // The spy has to exist before start(), or an early streamOpened would go uncounted and the
    // wait would run its full 60 seconds.
    QSignalSpy opened(client.get(), &EventStreamClient::streamOpened);
    client->start();
    if (!opened.wait(60000))
        qWarning("the event stream did not open");
    return client;
}

QList<DashboardEventType> types(const DashboardViewModel &model)
{
    QList<DashboardEventType> out;
    for (const DashboardActivityItem &item : model.recentActivity())
        out << item.type;
    return out;
}

} // namespace

class TestDashboardEventsE2E : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::StubEngineProcess> m_stub;

private Q_SLOTS:
    void initTestCase()
    {
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
    }
    void init() { m_stub->reset(); }
    void cleanupTestCase() { m_stub.reset(); }

    // Fifteen events leave nine entries. The second request a, the second success of s-1, the tool
    // status and the started phase add none, and request b is gone again once it is resolved.
    void eventsBecomeEntries()
    {
        auto client = connectedClient(*m_stub);
        DashboardViewModel model;
        model.startListening(*client);
        emitEvents(*m_stub,
                   {engineEvent(u"message_received"_qs,
                                {{u"agent"_qs, u"writer"_qs},
                                 {u"source"_qs, u"slack"_qs},
                                 {u"session_id"_qs, u"s-m"_qs},
                                 {u"sender"_qs, u"Sam"_qs},
                                 {u"text"_qs, u"ping"_qs}}),
                    reply(u"All **done**"_qs), reply(u"Half"_qs, true), approvalRequest(u"a"_qs),
                    approvalRequest(u"a"_qs), approvalRequest(u"b"_qs), approvalResolved(u"b"_qs),
                    engineEvent(u"agent_error"_qs,
                                {{u"agent"_qs, u"writer"_qs}, {u"error"_qs, u"boom"_qs}}),
                    engineEvent(u"heartbeat_alert"_qs,
                                {{u"agent"_qs, u"writer"_qs}, {u"text"_qs, u"Disk low"_qs}}),
                    engineEvent(u"notification"_qs,
                                {{u"title"_qs, u"Build done"_qs}, {u"body"_qs, u"All green"_qs}}),
                    engineEvent(u"tool_status"_qs,
                                {{u"tool"_qs, u"shell"_qs}, {u"status"_qs, u"running"_qs}}),
                    scheduleRun(u"s-1"_qs, u"started"_qs), scheduleRun(u"s-1"_qs, u"succeeded"_qs),
                    scheduleRun(u"s-1"_qs, u"succeeded"_qs), scheduleRun(u"s-2"_qs, u"failed"_qs)});
        using T = DashboardEventType;
        // Newest first: s-2 failed, s-1 succeeded, notification, heartbeat alert, agent error,
        // request a, partial reply, full reply, message.
        const QList<T> expected {T::failed,  T::completed, T::inbound,
                                 T::failed,  T::failed,    T::awaitingApproval,
                                 T::partial, T::completed, T::inbound};
        // Compares repeatedly while running the event loop, through which the events arrive. Once
        // the whole list matches, the plain comparisons below need no wait.
        QTRY_COMPARE_WITH_TIMEOUT(types(model), expected, 10000);
        QCOMPARE(model.awaitingApprovalCount(), 1);
        QCOMPARE(model.recentActivity().at(5).approvalRequestID, u"a"_qs);
        QCOMPARE(model.recentActivity().at(5).text, u"Run the build needs approval"_qs);
        QCOMPARE(model.recentActivity().at(7).text, u"writer: All done"_qs);
        QCOMPARE(model.recentActivity().at(2).text, u"Build done - All green"_qs);
        QCOMPARE(model.recentActivity().last().text, u"Slack / Sam: ping"_qs);

        emitEvents(*m_stub, {approvalResolved(u"a"_qs)});
        QTRY_COMPARE_WITH_TIMEOUT(model.awaitingApprovalCount(), 0, 10000);
        // Resolving takes the entry out of the list instead of changing it: nine become eight.
        QCOMPARE(model.recentActivity().size(), 8);
    }

    // Showing the page again keeps the loop on the same stream, with what
    // it holds; another stream, or a loop that ended, gets a new one.
    void startListeningAgain()
    {
        auto client = connectedClient(*m_stub);
        DashboardViewModel model;
        model.startListening(*client);
        // Holding the pointer keeps the task alive after the model lets go of it, so its state can
        // still be read and its address cannot be reused by a new task, which would spoil the
        // inequality check below.
        const std::shared_ptr<DashboardSubscriptionTask> first = model.subscriptionTask();
        QCOMPARE(client->subscriberCount(), 1);
        // Both events are sent before the second startListening(), so they may still be on their
        // way when it runs.
        emitEvents(*m_stub, {approvalRequest(u"a"_qs), approvalResolved(u"a"_qs)});
        model.startListening(*client);
        QCOMPARE(model.subscriptionTask(), first);
        QCOMPARE(client->subscriberCount(), 1);
        // The wait is on the resolved ids because the end state, no approval waiting and no
        // entries, is also the state at the start and would match before anything had arrived.
        QTRY_COMPARE_WITH_TIMEOUT(model.resolvedApprovalRequestIDs().size(), 1, 10000);
        QCOMPARE(model.awaitingApprovalCount(), 0);
        QVERIFY(model.recentActivity().isEmpty());

        // The stand-in closing its stream is a reconnection: the loop goes on.
        QSignalSpy reopened(client.get(), &EventStreamClient::streamOpened);
        m_stub->controlCall("POST", u"/control/events/close"_qs);
        // The reconnection may happen inside the control call's event loop.
        QTRY_VERIFY_WITH_TIMEOUT(!reopened.isEmpty(), 10000);
        emitEvents(*m_stub, {reply(u"after the reconnection"_qs)});
        QTRY_COMPARE_WITH_TIMEOUT(model.recentActivity().size(), 1, 10000);
        QVERIFY(!first->isFinished());

        // The client ending every stream ends the loop; the next start
        // subscribes again and events flow once more, handled once.
        client->shutdown();
        QTRY_VERIFY_WITH_TIMEOUT(first->isFinished(), 20000);
        QVERIFY(first->streamEnded());
        QSignalSpy opened(client.get(), &EventStreamClient::streamOpened);
        // Subscribing comes before start() here, so the subscription is in place when the stream
        // opens. The client is the same object as before, yet the finished task makes the model
        // create a new one.
        model.startListening(*client);
        QVERIFY(model.subscriptionTask() != first);
        client->start();
        QVERIFY(opened.wait(60000));
        emitEvents(*m_stub, {reply(u"after the restart"_qs)});
        QTRY_COMPARE_WITH_TIMEOUT(model.recentActivity().size(), 2, 10000);
        // The wait above stops as soon as the size is two, so a second delivery could still be
        // queued; after the queued work has run it would show as a third entry.
        test::runQueuedWork();
        QCOMPARE(model.recentActivity().size(), 2);
        QCOMPARE(client->subscriberCount(), 1);

        // Another stream replaces the subscription.
        auto other = connectedClient(*m_stub);
        const std::shared_ptr<DashboardSubscriptionTask> second = model.subscriptionTask();
        model.startListening(*other);
        // Cancellation is visible at once, but the task may finish and give up its subscription
        // later, hence the waits that follow.
        QVERIFY(second->isCancelled());
        QTRY_VERIFY_WITH_TIMEOUT(second->isFinished(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(client->subscriberCount(), 0, 20000);
        QCOMPARE(other->subscriberCount(), 1);
    }

    // More events at once than a subscriber buffers: the list stays at its
    // cap, the newest on top, and the loop keeps going.
    void flood()
    {
        auto client = connectedClient(*m_stub);
        DashboardViewModel model;
        model.startListening(*client);
        QSignalSpy handled(&model, &DashboardViewModel::eventsHandled);
        // The endpoint takes one event's name and data with a count, so the data is taken back out
        // of what reply() wraps.
        m_stub->controlCall("POST", u"/control/events/flood"_qs,
                            QJsonDocument(QJsonObject {{u"event"_qs, u"agent_reply"_qs},
                                                       {u"data"_qs, reply(u"flood"_qs)[u"data"_qs]},
                                                       {u"count"_qs, 3000}})
                                    .toJson(QJsonDocument::Compact));
        // Sent after the burst, so seeing it on top shows that the loop got past the burst.
        emitEvents(*m_stub, {reply(u"last"_qs)});
        // value(0) gives a default item while the list is still empty, where at(0) would be out of
        // range during the first polls.
        QTRY_COMPARE_WITH_TIMEOUT(model.recentActivity().value(0).text, u"writer: last"_qs, 20000);
        QCOMPARE(model.recentActivity().size(), DashboardViewModel::maxActivityItems);
        QCOMPARE(model.recentActivity().at(1).text, u"writer: flood"_qs);
        // Bursts are announced once each, not once per event.
        QVERIFY(handled.count() < 3001);
    }
};

// The guiless main creates a core application without a GUI; the waits run its event loop. The moc
// include is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestDashboardEventsE2E)
#include "tst_dashboard_events_e2e.moc"

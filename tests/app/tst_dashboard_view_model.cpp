/*
 * Turns daemon events into dashboard activity and checks the outcome: the entries, the count of
 * waiting approvals and the change signals. Small builders make the events, and most tests pass
 * them straight to handle() on a fresh model, then read the list, which has the newest entry
 * first. Approvals also leave a trace in the model's record of resolved ids, so the order of
 * request and resolution matters. Two tests reach the model by other ways: one through a
 * computer-use runtime on a fake client, one through an event stream subscription. Both of these
 * need the event loop to run before their results can be read.
 */
#include "../computeruse/RuntimeFakes.h"

#include "app/dashboard/DashboardViewModel.h"
#include "engine/computeruse/ComputerUseRiskConfirmationViewModel.h"
#include "engine/streams/EventStreamClient.h"
#include "platform/Clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using namespace vantor::app;

namespace {

using E = DaemonEvent;
using Item = DashboardActivityItem;

// The session id is made from the request id, so request r1 belongs to session s-r1. Without a
// title the entry's text falls back to the tool name.
DaemonEvent approval(const QString &id, std::optional<QString> title = u"Run shell"_qs)
{
    E::ApprovalRequest request;
    request.requestID = id;
    request.sessionID = u"s-" + id;
    request.agent = u"Scout"_qs;
    request.tool = u"shell"_qs;
    request.title = std::move(title);
    request.source = u"slack"_qs;
    return {request};
}

// An empty id is allowed and stands for a resolution that names no request.
DaemonEvent resolved(const QString &id)
{
    return {E::ApprovalResolved {id, u"allow"_qs, u"user"_qs}};
}

// partial has three states that matter: absent leaves the decision to the code, while true and
// false decide by themselves. The default text has Markdown marks so that tests can see them
// removed.
DaemonEvent reply(std::optional<bool> partial, std::optional<QString> code,
                  QString text = u"Done **now**"_qs)
{
    return {E::AgentReply {u"Scout"_qs, u"wecom"_qs, u"s-1"_qs, std::move(text), partial,
                           std::move(code)}};
}

// An empty session id means a run without a session. The error, the partial flag and the code are
// left unset unless a test gives them.
DaemonEvent scheduleRun(const QString &sessionID, const QString &phase,
                        std::optional<QString> error = {}, std::optional<bool> partial = {},
                        std::optional<QString> code = {})
{
    E::ScheduleRun run;
    run.scheduleID = u"sch"_qs;
    run.sessionID = sessionID;
    run.agent = u"Scout"_qs;
    run.phase = phase;
    run.error = std::move(error);
    run.partial = partial;
    run.failureCode = std::move(code);
    return {run};
}

// Sender and source are fixed, so every entry's text starts with "Slack / Sam: " and only the end
// varies.
DaemonEvent message(const QString &text)
{
    E::MessageReceived m;
    m.agent = u"Scout"_qs;
    m.source = u"slack"_qs;
    m.sessionID = u"s-m"_qs;
    m.sender = u"Sam"_qs;
    m.text = text;
    return {m};
}

// What one event must become in the list. The colour is held as its theme token name, and a
// session id that isn't set means that the entry opens no session.
struct Expected
{
    QString icon;
    QString color;
    QString text;
    DashboardEventType type;
    ChannelBucket bucket;
    SessionScope scope;
    std::optional<QString> sessionID;
};

} // namespace

// Both types travel through QVariant as test data columns, which needs them declared as meta
// types. The macro specializes a Qt template, so it has to stand outside the unnamed namespace and
// before the first use.
Q_DECLARE_METATYPE(DaemonEvent)
Q_DECLARE_METATYPE(Expected)

class TestDashboardViewModel : public QObject
{
    Q_OBJECT

    platform::ManualClock m_clock;

private Q_SLOTS:
    void eventTable_data()
    {
        // Each row is one event and the single entry it must give. Where the text comes from the
        // message catalogue, the expected string holds the key itself, such as
        // Dashboard.EventType.partial.
        QTest::addColumn<DaemonEvent>("event");
        QTest::addColumn<Expected>("expected");
        const SessionScope scout = SessionScope::named(u"Scout"_qs);
        QTest::newRow("message") << message(u"ping"_qs)
                                 << Expected {u"arrow.down.circle"_qs,
                                              u"vdAccent"_qs,
                                              u"Slack / Sam: ping"_qs,
                                              DashboardEventType::inbound,
                                              ChannelBucket::slack,
                                              scout,
                                              u"s-m"_qs};
        // With neither a flag nor a code the reply counts as whole. The bold marks are gone from
        // the text.
        QTest::newRow("reply") << reply(std::nullopt, std::nullopt)
                               << Expected {u"checkmark.circle"_qs,
                                            u"vdSuccess"_qs,
                                            u"Scout: Done now"_qs,
                                            DashboardEventType::completed,
                                            ChannelBucket::wecom,
                                            scout,
                                            u"s-1"_qs};
        // The flag is absent, so the code iteration_limit makes the reply partial, and the label
        // is added after the text with a dot between them.
        QTest::newRow("reply at the iteration limit")
                << reply(std::nullopt, u"iteration_limit"_qs)
                << Expected {u"exclamationmark.circle"_qs,
                             u"vdWarning"_qs,
                             u"Scout: Done now · Dashboard.EventType.partial"_qs,
                             DashboardEventType::partial,
                             ChannelBucket::wecom,
                             scout,
                             u"s-1"_qs};
        // An explicit false wins over the same code: the reply is completed and gets no label.
        QTest::newRow("reply flagged whole at the limit")
                << reply(false, u"iteration_limit"_qs)
                << Expected {u"checkmark.circle"_qs,
                             u"vdSuccess"_qs,
                             u"Scout: Done now"_qs,
                             DashboardEventType::completed,
                             ChannelBucket::wecom,
                             scout,
                             u"s-1"_qs};
        // With no text the label stands directly after the agent's name, without the dot that
        // would separate it from a text.
        QTest::newRow("empty partial reply") << reply(true, std::nullopt, u""_qs)
                                             << Expected {u"exclamationmark.circle"_qs,
                                                          u"vdWarning"_qs,
                                                          u"Scout: Dashboard.EventType.partial"_qs,
                                                          DashboardEventType::partial,
                                                          ChannelBucket::wecom,
                                                          scout,
                                                          u"s-1"_qs};
        QTest::newRow("approval without title") << approval(u"r1"_qs, std::nullopt)
                                                << Expected {u"exclamationmark.circle"_qs,
                                                             u"vdWarning"_qs,
                                                             u"shell needs approval"_qs,
                                                             DashboardEventType::awaitingApproval,
                                                             ChannelBucket::slack,
                                                             scout,
                                                             u"s-r1"_qs};
        // An empty message leaves the agent's name alone, without a colon. With no source the
        // entry goes to the direct bucket, and it has no session.
        QTest::newRow("error without anything optional")
                << DaemonEvent {E::AgentError {u"Scout"_qs, u""_qs, {}, {}, {}}}
                << Expected {u"xmark.circle"_qs,
                             u"vdDestructive"_qs,
                             u"Scout"_qs,
                             DashboardEventType::failed,
                             ChannelBucket::direct,
                             scout,
                             {}};
        // A code that isn't known doesn't change the text; the message is shown as it came. The
        // source "schedule" puts the entry into the scheduled bucket.
        QTest::newRow("error") << DaemonEvent {E::AgentError {
                u"Scout"_qs, u"boom"_qs, u"no_such_code"_qs, u"schedule"_qs, u"s-e"_qs}}
                               << Expected {u"xmark.circle"_qs,
                                            u"vdDestructive"_qs,
                                            u"Scout: boom"_qs,
                                            DashboardEventType::failed,
                                            ChannelBucket::scheduled,
                                            scout,
                                            u"s-e"_qs};
        // The agent named "default" maps to the default scope and not to a named one. The entry
        // counts as failed although its colour is the warning one.
        QTest::newRow("heartbeat")
                << DaemonEvent {E::HeartbeatAlert {u"default"_qs, u"Disk *low*"_qs, u"s-h"_qs}}
                << Expected {u"heart.fill"_qs,
                             u"vdWarning"_qs,
                             u"default: Disk low"_qs,
                             DashboardEventType::failed,
                             ChannelBucket::direct,
                             SessionScope::defaultScope(),
                             u"s-h"_qs};
        // A source without a bucket of its own lands in other. With no agent the scope is unknown,
        // and the text is the title and the body joined by a dash.
        QTest::newRow("notification without agent") << DaemonEvent {E::Notification {
                u"Build done"_qs, u"All *green*"_qs, {}, {}, u"Teams"_qs, false}}
                                                    << Expected {u"bell.fill"_qs,
                                                                 u"vdAccent"_qs,
                                                                 u"Build done - All green"_qs,
                                                                 DashboardEventType::inbound,
                                                                 ChannelBucket::other,
                                                                 SessionScope::unknown(),
                                                                 {}};
        // The text is the key followed by its arguments. The missing error counts as an empty
        // argument, which is why the expected text ends in a dot.
        QTest::newRow("schedule failed without error")
                << scheduleRun(u"s-f"_qs, u"failed"_qs)
                << Expected {u"xmark.circle"_qs,
                             u"vdDestructive"_qs,
                             u"Dashboard.Event.ScheduleFailed.Scout."_qs,
                             DashboardEventType::failed,
                             ChannelBucket::scheduled,
                             scout,
                             u"s-f"_qs};
        // The empty session id must become no session id at all, not an empty string.
        QTest::newRow("schedule succeeded without session")
                << scheduleRun(u""_qs, u"succeeded"_qs)
                << Expected {u"checkmark.circle"_qs,
                             u"vdSuccess"_qs,
                             u"Dashboard.Event.ScheduleSucceeded.Scout"_qs,
                             DashboardEventType::completed,
                             ChannelBucket::scheduled,
                             scout,
                             {}};
        // The code outranks the phase: a run that succeeded at the iteration limit is shown as
        // partial.
        QTest::newRow("schedule succeeded at the limit")
                << scheduleRun(u"s-p"_qs, u"succeeded"_qs, {}, {}, u"iteration_limit"_qs)
                << Expected {u"exclamationmark.circle"_qs,
                             u"vdWarning"_qs,
                             u"Scout: Dashboard.EventType.partial"_qs,
                             DashboardEventType::partial,
                             ChannelBucket::scheduled,
                             scout,
                             u"s-p"_qs};
        // The phase alone is enough here; neither the flag nor the code is set.
        QTest::newRow("schedule partial") << scheduleRun(u"s-p"_qs, u"partial"_qs)
                                          << Expected {u"exclamationmark.circle"_qs,
                                                       u"vdWarning"_qs,
                                                       u"Scout: Dashboard.EventType.partial"_qs,
                                                       DashboardEventType::partial,
                                                       ChannelBucket::scheduled,
                                                       scout,
                                                       u"s-p"_qs};
    }

    void eventTable()
    {
        QFETCH(DaemonEvent, event);
        QFETCH(Expected, expected);
        DashboardViewModel model(m_clock);
        model.handle(event);
        QCOMPARE(model.recentActivity().size(), 1);
        // A reference into the model's list, so the model must not handle another event while it
        // is in use.
        const Item &item = model.recentActivity().first();
        QCOMPARE(item.icon, expected.icon);
        QCOMPARE(themeTokenName(item.color), expected.color);
        QCOMPARE(item.text, expected.text);
        QCOMPARE(item.type, expected.type);
        QCOMPARE(item.bucket, expected.bucket);
        QVERIFY(item.sessionScope == expected.scope);
        QCOMPARE(item.sessionID, expected.sessionID);
        // The time comes from the clock given to the model. The test doesn't move that clock, so
        // the two can be compared exactly.
        QCOMPARE(item.timestamp, m_clock.now());
        // fromString() gives a null id for text that isn't a UUID, so this checks that the entry
        // got a well-formed one.
        QVERIFY(!QUuid::fromString(item.id).isNull());
    }

    void eventsWithoutItems()
    {
        DashboardViewModel model(m_clock);
        QSignalSpy changed(&model, &DashboardViewModel::recentActivityChanged);
        model.handle(scheduleRun(u"s"_qs, u"started"_qs));
        // Phases are matched by exact letter case, so "Succeeded" isn't taken for "succeeded" and
        // gives no entry.
        model.handle(scheduleRun(u"s"_qs, u"Succeeded"_qs));
        model.handle({E::SessionTitleUpdated {u"s"_qs, u"t"_qs}});
        // With no id and nothing waiting there is nothing to remove, and the list must not report
        // a change either.
        model.handle(resolved(u""_qs));
        QVERIFY(model.recentActivity().isEmpty());
        QCOMPARE(changed.count(), 0);
    }

    void approvals()
    {
        DashboardViewModel model(m_clock);
        QSignalSpy count(&model, &DashboardViewModel::awaitingApprovalCountChanged);
        model.handle(approval(u"a"_qs));
        // The same request sent twice is listed once, counted once and signalled once.
        model.handle(approval(u"a"_qs));
        QCOMPARE(model.recentActivity().size(), 1);
        QCOMPARE(model.recentActivity().first().approvalRequestID, u"a"_qs);
        QCOMPARE(model.awaitingApprovalCount(), 1);
        QCOMPARE(count.count(), 1);

        model.handle(approval(u"b"_qs));
        model.handle(message(u"between"_qs));
        QCOMPARE(model.awaitingApprovalCount(), 2);
        // Resolving takes the entry out of the list. What stays is the message and request b, and
        // b is last because it is the older of the two.
        model.handle(resolved(u"a"_qs));
        QCOMPARE(model.awaitingApprovalCount(), 1);
        QCOMPARE(model.recentActivity().size(), 2);
        QCOMPARE(model.recentActivity().last().approvalRequestID, u"b"_qs);
        // An empty id only brings the count in line.
        model.handle(resolved(u""_qs));
        QCOMPARE(model.awaitingApprovalCount(), 1);
        // Three changes so far: 0 to 1 for a, 1 to 2 for b, and 2 to 1 when a was resolved. The
        // repeated request and the empty resolution left the number as it was, so they sent
        // nothing.
        QCOMPARE(count.count(), 3);

        // Resolved before it was requested: the late request shows nothing.
        model.handle(resolved(u"early"_qs));
        model.handle(approval(u"early"_qs));
        QCOMPARE(model.recentActivity().size(), 2);
        QCOMPARE(model.awaitingApprovalCount(), 1);
    }

    // A request that waits no longer, though the engine never resolved it
    // (its turn stopped, its engine gone), is settled as a resolution is:
    // no longer counted or listed, and a late repeat shows nothing.
    void settledWithoutTheEngine()
    {
        DashboardViewModel model(m_clock);
        model.handle(approval(u"a"_qs));
        model.handle(approval(u"b"_qs));
        // Settling records the id just as a resolution does, and that record is what makes the
        // repeated request below show nothing.
        model.settleApproval(u"a"_qs);
        QCOMPARE(model.awaitingApprovalCount(), 1);
        QCOMPARE(model.recentActivity().size(), 1);
        QCOMPARE(model.recentActivity().first().approvalRequestID, u"b"_qs);
        model.handle(approval(u"a"_qs));
        QCOMPARE(model.awaitingApprovalCount(), 1);
        // One Home never heard of changes nothing.
        model.settleApproval(u"other"_qs);
        QCOMPARE(model.awaitingApprovalCount(), 1);
    }

    // A computer-use confirmation counts as a waiting approval, with an entry
    // that names the app and opens its task, until it is decided or
    // withdrawn; a failed decision still waits.
    void computerUseConfirmationWaits()
    {
        using namespace vantor::cutest;
        auto client = std::make_shared<FakeRuntimeClient>();
        RecordingHooks hooks;
        ComputerUseControlRuntime runtime {client, hooks.hooks()};
        ComputerUseActivity active;
        active.leaseId = u"lease-1"_qs;
        active.sessionId = u"s1"_qs;
        active.leaseState = ComputerUseLeaseState::fromRawValue(u"active"_qs);
        active.executionLane = ComputerUseExecutionLane::fromRawValue(u"background_semantic"_qs);
        active.targetBundleId = u"org.example.files"_qs;
        active.targetAppName = u"Files"_qs;
        active.timestamp = u"2025-06-15T12:00:00Z"_qs;
        // The marker on the active task is what asks for the confirmation. Its intent id is used
        // again in the decision below, so that the answer belongs to this request.
        ConsequentialRiskMarkerV1 marker;
        marker.intentID = u"cri_WlpaWlpaWlpaWlpaWlpaWg"_qs;
        marker.expiresAt = u"2025-06-15T12:04:00Z"_qs;
        active.consequentialRisk = marker;
        // The fake engine reports both capabilities: control of computer use and confirmation of
        // risks.
        client->defaultStatus = FakeRuntimeClient::status(
                {ComputerUseControlRuntime::controlCapability.toString(),
                 ComputerUseControlRuntime::riskConfirmationCapability.toString()});
        client->defaultSnapshot.active = active;

        DashboardViewModel model(m_clock);
        // An ordinary approval waits first. The count then goes from 1 to 2 and back, which shows
        // that confirmations are added to the approvals and don't replace them.
        model.handle(approval(u"a"_qs));
        // The model starts to follow the runtime before any confirmation exists, so it has to pick
        // up the one that appears later. Nothing is added to the count yet.
        model.followWaitingDecisions(nullptr, &runtime);
        QCOMPARE(model.awaitingApprovalCount(), 1);
        // The result of rebind() is handed on to the refresh, so the two are always called as a
        // pair when a confirmation is expected.
        run(runtime.refreshCapabilities(runtime.rebind()));
        // The confirmation arrives through the event loop after the refresh, so the test waits for
        // it and doesn't check at once.
        QTRY_VERIFY(runtime.riskConfirmationViewModel());
        QCOMPARE(model.awaitingApprovalCount(), 2);
        // The newest entry comes first, so this is the confirmation and not approval a. The
        // reference is read before the next step changes the list.
        const Item &entry = model.recentActivity().first();
        QCOMPARE(entry.type, DashboardEventType::awaitingApproval);
        QCOMPARE(entry.icon, u"exclamationmark.circle"_qs);
        QCOMPARE(entry.sessionID, std::optional<QString>(u"s1"_qs));
        // The prefix keeps ids made for confirmations apart from the request ids that the daemon
        // sends.
        QVERIFY(entry.approvalRequestID->startsWith(
                QLatin1String(DashboardViewModel::riskRequestPrefix)));

        // A decision the engine refuses leaves it waiting.
        client->decisions.push_back(
                failure<ConsequentialRiskDecisionResponseV1>(std::runtime_error("down")));
        run(runtime.denyRisk());
        QVERIFY(runtime.riskConfirmationViewModel());
        QCOMPARE(model.awaitingApprovalCount(), 2);
        // Denied, it waits no longer.
        ConsequentialRiskDecisionResponseV1 denied;
        denied.intentID = marker.intentID;
        denied.decision = ConsequentialRiskDecisionResponseV1::Decision::Denied;
        client->decisions.push_back(value(denied));
        run(runtime.denyRisk());
        QVERIFY(!runtime.riskConfirmationViewModel());
        QCOMPARE(model.awaitingApprovalCount(), 1);
        QCOMPARE(model.recentActivity().size(), 1);
        QCOMPARE(model.recentActivity().first().approvalRequestID, u"a"_qs);

        // Withdrawn with the engine's binding (a new engine): the same.
        client->defaultSnapshot.active = active;
        // The same intent id comes back with a later expiry, 12:04:30 in place of 12:04:00. It
        // must be shown and counted again although this intent was denied before.
        marker.expiresAt = u"2025-06-15T12:04:30Z"_qs;
        client->defaultSnapshot.active->consequentialRisk = marker;
        run(runtime.refreshCapabilities(runtime.rebind()));
        QTRY_VERIFY(runtime.riskConfirmationViewModel());
        QCOMPARE(model.awaitingApprovalCount(), 2);
        // No decision is made this time. Rebinding alone drops the confirmation, and the model has
        // to remove its entry and lower the count at once, without the event loop.
        runtime.rebind();
        QCOMPARE(model.awaitingApprovalCount(), 1);
        QCOMPARE(model.recentActivity().size(), 1);
    }

    void resolvedIDsAreBounded()
    {
        DashboardViewModel model(m_clock);
        // The loop includes 500, so 501 ids go in, r0 to r500. The limit is 500, so the oldest,
        // r0, drops out and r1 becomes the first.
        for (int i = 0; i <= 500; ++i)
            model.handle(resolved(u"r" + QString::number(i)));
        // The ids are kept as a set for lookup and as a list for their age. Both must shrink
        // together, or an id dropped from one would live on in the other.
        QCOMPARE(model.resolvedApprovalRequestIDs().size(), 500);
        QCOMPARE(model.resolvedApprovalRequestIDOrder().size(), 500);
        QCOMPARE(model.resolvedApprovalRequestIDOrder().first(), u"r1"_qs);
        // Recording a known id again changes nothing.
        model.recordResolvedApproval(u"r7"_qs);
        QCOMPARE(model.resolvedApprovalRequestIDOrder().first(), u"r1"_qs);
        // The first one is forgotten, so its late request shows again.
        model.handle(approval(u"r0"_qs));
        // r1 is still on record, so its request stays hidden. Only the request for r0 makes an
        // entry and is counted.
        model.handle(approval(u"r1"_qs));
        QCOMPARE(model.recentActivity().size(), 1);
        QCOMPARE(model.recentActivity().first().approvalRequestID, u"r0"_qs);
        QCOMPARE(model.awaitingApprovalCount(), 1);
    }

    void listIsBounded()
    {
        DashboardViewModel model(m_clock);
        // The messages are m0 to m200, one more than the list holds. The oldest, m0, falls off the
        // end, so the last entry is m1.
        for (int i = 0; i < 201; ++i)
            model.handle(message(u"m" + QString::number(i)));
        QCOMPARE(model.recentActivity().size(), 200);
        QCOMPARE(model.recentActivity().first().text, u"Slack / Sam: m200"_qs);
        QCOMPARE(model.recentActivity().last().text, u"Slack / Sam: m1"_qs);
    }

    void scheduleRepeatGuard()
    {
        DashboardViewModel model(m_clock);
        model.handle(scheduleRun(u"s-1"_qs, u"succeeded"_qs));
        model.handle(scheduleRun(u"s-1"_qs, u"succeeded"_qs));
        // The guard goes by the session and not by the phase: a failure right after a success of
        // the same session is dropped too.
        model.handle(scheduleRun(u"s-1"_qs, u"failed"_qs, u"late"_qs));
        QCOMPARE(model.recentActivity().size(), 1);
        model.handle(message(u"between"_qs));
        // Another entry now stands between the two runs, so the same session is listed again: the
        // first run, the message and this run make three.
        model.handle(scheduleRun(u"s-1"_qs, u"succeeded"_qs));
        QCOMPARE(model.recentActivity().size(), 3);
        // Runs without a session are never taken for repeats.
        model.handle(scheduleRun(u""_qs, u"succeeded"_qs));
        model.handle(scheduleRun(u""_qs, u"succeeded"_qs));
        QCOMPARE(model.recentActivity().size(), 5);
    }

    // More events at once than a subscriber buffers: the newest 2048 are
    // handled, in one burst with one change signal, and the list ends at 200.
    void floodPastTheBuffer()
    {
        EventStreamClient client(QUrl(u"http://127.0.0.1:9"_qs), u"device"_qs, m_clock);
        DashboardViewModel model(m_clock);
        model.startListening(client);
        // The subscription is a child object of the model, which lets the test find it and push
        // events without a server.
        auto *subscription = model.findChild<EventStreamSubscription *>();
        QVERIFY(subscription);
        QSignalSpy changed(&model, &DashboardViewModel::recentActivityChanged);
        // The loop never returns to the event loop, so the model can't take anything out
        // meanwhile. The buffer fills up to its limit and the oldest events are lost.
        for (int i = 0; i < 3000; ++i)
            subscription->push(reply(false, std::nullopt, u"r" + QString::number(i)));
        QCOMPARE(subscription->bufferedCount(), EventStreamSubscription::kBufferLimit);
        // Of r0 to r2999 the newest 2048 stay buffered, r952 to r2999. After they are handled the
        // list keeps the last 200 of them, r2800 to r2999.
        QTRY_COMPARE_WITH_TIMEOUT(model.recentActivity().size(),
                                  DashboardViewModel::maxActivityItems, 20000);
        // A full list doesn't prove that all events were handled, because it stays at 200 while
        // the rest go through. The empty buffer has to be waited for as well.
        QTRY_COMPARE_WITH_TIMEOUT(subscription->bufferedCount(), 0, 20000);
        QCOMPARE(model.recentActivity().first().text, u"Scout: r2999"_qs);
        QCOMPARE(model.recentActivity().last().text, u"Scout: r2800"_qs);
        // The spy was attached before the first push, so this counts the whole burst: one signal
        // for 2048 events.
        QCOMPARE(changed.count(), 1);

        // The stream finishing ends the loop.
        subscription->finish();
        // The task ends through the event loop, so its state is waited for. streamEnded() then
        // tells that the finished stream was the cause.
        QTRY_VERIFY_WITH_TIMEOUT(model.subscriptionTask()->isFinished(), 20000);
        QVERIFY(model.subscriptionTask()->streamEnded());
    }

    void runningTaskItem_data()
    {
        QTest::addColumn<std::optional<QString>>("kind");
        QTest::addColumn<std::optional<QString>>("source");
        QTest::addColumn<ChannelBucket>("bucket");
        // The kind wins over the source: a scheduled task from Slack goes to the scheduled bucket.
        QTest::newRow("schedule") << std::optional<QString>(u"schedule"_qs)
                                  << std::optional<QString>(u"slack"_qs)
                                  << ChannelBucket::scheduled;
        // Any other kind leaves the choice to the source, and "Slack" with a capital letter is
        // matched as well.
        QTest::newRow("by source") << std::optional<QString>(u"chat"_qs)
                                   << std::optional<QString>(u"Slack"_qs) << ChannelBucket::slack;
        // With neither a kind nor a source the task counts as direct.
        QTest::newRow("nothing") << std::optional<QString>() << std::optional<QString>()
                                 << ChannelBucket::direct;
    }

    void runningTaskItem()
    {
        QFETCH(std::optional<QString>, kind);
        QFETCH(std::optional<QString>, source);
        QFETCH(ChannelBucket, bucket);
        DashboardViewModel::ActiveTaskSnapshot snapshot;
        snapshot.id = u"s1"_qs;
        snapshot.title = u"Write the report"_qs;
        // A start in the past makes sure that the entry takes the snapshot's time and not the
        // current one.
        snapshot.startedAt = m_clock.now().addSecs(-60);
        snapshot.scope = SessionScope::named(u"Scout"_qs);
        snapshot.source = source;
        snapshot.kind = kind;
        // The function is static and builds the entry from the snapshot alone, so no model is
        // needed and nothing is added to a list.
        const Item item = DashboardViewModel::runningTaskItem(snapshot);
        // The id is derived from the task's id, so one task gives the same id each time. Entries
        // made from events get a UUID.
        QCOMPARE(item.id, u"running:s1"_qs);
        QCOMPARE(item.icon, u"arrow.triangle.2.circlepath"_qs);
        QCOMPARE(item.color, DashboardTint::info);
        QCOMPARE(item.text, snapshot.title);
        QCOMPARE(item.timestamp, snapshot.startedAt);
        QVERIFY(item.sessionScope == snapshot.scope);
        QCOMPARE(item.sessionID, u"s1"_qs);
        QCOMPARE(item.type, DashboardEventType::inProgress);
        QCOMPARE(item.bucket, bucket);
        // A running task asks for no decision, so it must not carry a request id that would tie it
        // to an approval.
        QVERIFY(!item.approvalRequestID);
    }
};

// The tests need an event loop but no display, so the main function without a GUI is enough.
QTEST_GUILESS_MAIN(TestDashboardViewModel)
#include "tst_dashboard_view_model.moc"

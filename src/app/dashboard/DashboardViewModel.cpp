/*
 * Turns daemon events into the home page's activity list and the count of decisions that wait for
 * the person. A coroutine drains the subscribed stream and passes the events to handle(), which
 * builds entries and puts them at the front of the list; while a batch is open, the list's change
 * signal is held back. Approvals run through a set of pending IDs and a bounded memory of resolved
 * ones, and a request settled in the chat takes the same path as a resolution from the daemon. The
 * computer-use confirmation is followed through signals instead and keeps one ID of its own, which
 * the count adds to the pending set.
 */
#include "app/dashboard/DashboardViewModel.h"

#include "chat/model/ChatEngineEvents.h"
#include "chat/streaming/AgentFailureTexts.h"
#include "computeruse/runtime/ComputerUseActivityStore.h"
#include "computeruse/runtime/ComputerUseControlRuntime.h"
#include "engine/computeruse/ComputerUseRiskConfirmationViewModel.h"
#include "engine/streams/EventStreamClient.h"
#include "platform/Clock.h"

#include <QUuid>

#include <algorithm>

namespace vantor::app {

namespace {

constexpr auto kAwaitingIcon = "exclamationmark.circle";

// Random, so two entries made from equal events still have different IDs. Running tasks do not use
// it; their entries take an ID derived from the task.
QString freshItemID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Events carry a missing session as empty text, while an entry carries it as no value; this maps
// the one to the other.
std::optional<QString> nonEmptySessionID(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

// ---- Construction.

DashboardViewModel::DashboardViewModel(QObject *parent)
    : DashboardViewModel(platform::Clock::system(), parent)
{
}

DashboardViewModel::DashboardViewModel(platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

DashboardViewModel::~DashboardViewModel()
{
    // The loop ends here, while the model is still there.
    if (m_subscriptionTask)
        m_subscriptionTask->stop();
}

// ---- The event loop.

void DashboardViewModel::startListening(EventStreamClient &eventStream)
{
    // A page shown again finds its loop still running: replacing it would
    // drop what it has buffered, and a lost approval resolution would keep
    // the waiting count up for good.
    if (m_subscriptionTask && !m_subscriptionTask->isFinished()
        && !m_subscriptionTask->isCancelled() && m_subscriptionTask->client() == &eventStream)
        return;
    // Reached when the loop has ended, was cancelled or listens to another client. The old task is
    // cancelled before it is replaced, so its coroutine stops handling events.
    if (m_subscriptionTask)
        m_subscriptionTask->cancel();
    // The model owns the subscription; it ends when the model goes.
    auto task = EventSubscriptionTask::subscribe<DashboardSubscriptionTask>(eventStream, this,
                                                                            &eventStream);
    m_subscriptionTask = task;
    // The coroutine shares ownership of the task, so a replaced task lives until its loop has
    // left. It holds the model only through a QPointer, which turns null if the model goes while
    // the loop waits.
    runEvents(QPointer(this), std::move(task));
}

// Accepts a plain QObject and does nothing for null or for an object of another type, since
// qobject_cast gives null for both.
void DashboardViewModel::startListening(QObject *eventStream)
{
    if (auto *client = qobject_cast<EventStreamClient *>(eventStream))
        startListening(*client);
}

// Alternates between draining the stream and waiting for the next wake. Both parameters are taken
// by value, because the coroutine outlives the call that starts it. Cancellation, the stream and
// the model are checked again after each event and each wait, as any of them may have ended in
// between.
QCoro::Task<> DashboardViewModel::runEvents(QPointer<DashboardViewModel> self,
                                            std::shared_ptr<DashboardSubscriptionTask> task)
{
    bool streamEnded = false;
    while (!task->isCancelled() && task->stream() && self) {
        // Ten events drained in one go lead to at most one recentActivityChanged(), sent by
        // endBatch(), not to ten.
        self->beginBatch();
        while (!task->isCancelled() && task->stream() && self) {
            // No event means the buffer is empty for now. That ends this drain, not the loop.
            std::optional<DaemonEvent> event = task->stream()->next();
            if (!event)
                break;
            self->handle(*event);
        }
        if (self) {
            self->endBatch();
            Q_EMIT self->eventsHandled();
        }
        // Slots of the two signals above may run right here and cancel the task or delete the
        // model, so everything is checked again before the stream is used.
        if (task->isCancelled() || !task->stream() || !self)
            break;
        // An ended stream may still hold events that came in since the drain; the loop leaves only
        // once those are handled too.
        if (task->stream()->isEnded() && task->bufferedCount() == 0) {
            streamEnded = true;
            break;
        }
        QCoro::Task<> woken = EventSubscriptionTask::nextWake(task);
        co_await std::move(woken);
    }
    // A stream that vanished without a cancellation counts as ended. A cancelled task, or a model
    // that went while the stream was open, is finished with false.
    if (!task->stream() && !task->isCancelled())
        streamEnded = true;
    task->finish(streamEnded);
}

void DashboardViewModel::endBatch()
{
    // Both flags are cleared before the signal goes out, so a change made by a slot in response is
    // signalled at once and not held for a batch that is over.
    m_batching = false;
    if (std::exchange(m_activityChangedInBatch, false))
        Q_EMIT recentActivityChanged();
}

void DashboardViewModel::activityChanged()
{
    // Inside a batch the change is only noted, and endBatch() sends one signal for all of them.
    if (m_batching)
        m_activityChangedInBatch = true;
    else
        Q_EMIT recentActivityChanged();
}

// ---- Events.

DashboardViewModel::ActivityItem
DashboardViewModel::makeItem(QString icon, DashboardTint color, QString text,
                             DashboardEventType type, ChannelBucket bucket,
                             const std::optional<QString> &agent,
                             std::optional<QString> sessionID) const
{
    ActivityItem item;
    item.id = freshItemID();
    item.icon = std::move(icon);
    item.color = color;
    item.text = std::move(text);
    // The time at which the entry is made, not one carried by the event.
    item.timestamp = m_clock.now();
    item.sessionScope = SessionScope::fromAgent(agent);
    item.sessionID = std::move(sessionID);
    item.type = type;
    item.bucket = bucket;
    return item;
}

void DashboardViewModel::insert(ActivityItem item)
{
    // The newest entry comes first, and handleScheduleRun() relies on that when it looks for a
    // repeated run.
    m_recentActivity.prepend(std::move(item));
    // Entries come in one at a time, so removing one is enough to keep the limit. An approval
    // entry that falls off the end stays in the pending set and still counts as waiting.
    if (m_recentActivity.size() > maxActivityItems)
        m_recentActivity.removeLast();
    activityChanged();
}

void DashboardViewModel::syncAwaitingApprovalCount()
{
    // Two pending requests and one waiting confirmation give 3. The count is derived from the IDs,
    // not from the list, so a shortened list does not lower it.
    const int count =
            int(m_pendingApprovalRequestIDs.size()) + (m_waitingRiskRequestID.isEmpty() ? 0 : 1);
    // Callers may call this after any step; the signal goes out only when the number really
    // changes.
    if (count == m_awaitingApprovalCount)
        return;
    m_awaitingApprovalCount = count;
    Q_EMIT awaitingApprovalCountChanged();
}

// Picks the branch by the event's type; an event of a type not named here is ignored. Except for
// the approval and schedule events, which have handlers of their own, a matching event adds
// exactly one entry.
void DashboardViewModel::handle(const DaemonEvent &event)
{
    using E = DaemonEvent;
    if (const auto *message = event.as<E::MessageReceived>()) {
        insert(makeItem(
                QStringLiteral("arrow.down.circle"), DashboardTint::accent,
                inboundMessageText(message->agent, message->source, message->sender, message->text),
                DashboardEventType::inbound, classifyChannelBucket(message->source), message->agent,
                message->sessionID));
    } else if (const auto *reply = event.as<E::AgentReply>()) {
        const ChannelBucket bucket = classifyChannelBucket(reply->source);
        // A reply may be partial by its flag or by its failure code, so both are passed on before
        // it is shown as completed.
        if (DaemonEvent::isPartial(reply->partial, reply->failureCode)) {
            // A preview of "Draft" gives "Draft · " followed by the partial label; without a
            // preview the label stands alone, with no separator.
            QStringList parts;
            if (const std::optional<QString> preview =
                        plainPreview(reply->text, kPartialReplyLimit))
                parts << *preview;
            parts << qtTrId("Dashboard.EventType.partial");
            insert(makeItem(QString::fromLatin1(kAwaitingIcon), DashboardTint::warning,
                            prefixedActivityText(reply->agent, parts.join(QStringLiteral(" · "))),
                            DashboardEventType::partial, bucket, reply->agent, reply->sessionID));
        } else {
            insert(makeItem(QStringLiteral("checkmark.circle"), DashboardTint::success,
                            agentReplyText(reply->agent, reply->source, reply->text),
                            DashboardEventType::completed, bucket, reply->agent, reply->sessionID));
        }
    } else if (const auto *request = event.as<E::ApprovalRequest>()) {
        handleApprovalRequest(*request);
    } else if (const auto *resolved = event.as<E::ApprovalResolved>()) {
        handleApprovalResolved(*resolved);
    } else if (const auto *error = event.as<E::AgentError>()) {
        insert(makeItem(
                QStringLiteral("xmark.circle"), DashboardTint::destructive,
                prefixedActivityText(error->agent,
                                     localizedAgentErrorText(error->failureCode, error->error)),
                DashboardEventType::failed, classifyChannelBucket(error->source), error->agent,
                error->sessionID));
    } else if (const auto *alert = event.as<E::HeartbeatAlert>()) {
        // This entry is filed under direct, with no source consulted. Its type is failed although
        // its tint is only a warning.
        insert(makeItem(QStringLiteral("heart.fill"), DashboardTint::warning,
                        prefixedActivityText(alert->agent, alert->text), DashboardEventType::failed,
                        ChannelBucket::direct, alert->agent, alert->sessionID));
    } else if (const auto *notification = event.as<E::Notification>()) {
        insert(makeItem(
                QStringLiteral("bell.fill"), DashboardTint::accent,
                notificationText(notification->title, notification->body, notification->agent),
                DashboardEventType::inbound, classifyChannelBucket(notification->source),
                notification->agent, notification->sessionID));
    } else if (const auto *run = event.as<E::ScheduleRun>()) {
        handleScheduleRun(*run);
    }
}

void DashboardViewModel::handleApprovalRequest(const DaemonEvent::ApprovalRequest &request)
{
    // The chat may settle a request before its event is read from the stream. Without this check
    // the late event would count as waiting, with no further resolution to take it away.
    if (m_resolvedApprovalRequestIDs.contains(request.requestID))
        return;
    if (m_pendingApprovalRequestIDs.contains(request.requestID))
        return; // a repeated request
    m_pendingApprovalRequestIDs.insert(request.requestID);
    syncAwaitingApprovalCount();
    // The tool's name stands in when the request has no title.
    const QString subject = request.title.value_or(request.tool);
    ActivityItem item = makeItem(
            QString::fromLatin1(kAwaitingIcon), DashboardTint::warning,
            localizedFormat("%@ needs approval", {subject}), DashboardEventType::awaitingApproval,
            classifyChannelBucket(request.source), request.agent, request.sessionID);
    // Ties the entry to its request, so that dropApprovalItems() can find it once the request is
    // settled.
    item.approvalRequestID = request.requestID;
    insert(std::move(item));
}

void DashboardViewModel::handleApprovalResolved(const DaemonEvent::ApprovalResolved &resolved)
{
    // An empty ID names no request, so the sets and the list are left alone.
    if (!resolved.requestID.isEmpty()) {
        // The daemon and the chat may both report the same resolution. The second report finds the
        // ID gone from the pending set, already remembered and without an entry, so it changes
        // nothing.
        m_pendingApprovalRequestIDs.remove(resolved.requestID);
        // Remembered even when the request was never pending here, so that one arriving later is
        // ignored.
        recordResolvedApproval(resolved.requestID);
        dropApprovalItems(resolved.requestID);
    }
    syncAwaitingApprovalCount();
}

void DashboardViewModel::dropApprovalItems(const QString &requestID)
{
    // Most resolutions find their entry gone or never shown: the list is
    // only rebuilt when it holds one.
    const bool shown = std::any_of(
            m_recentActivity.cbegin(), m_recentActivity.cend(),
            [&](const ActivityItem &item) { return item.approvalRequestID == requestID; });
    if (!shown)
        return;
    m_recentActivity = DashboardActivitySections::removingApproval(requestID, m_recentActivity);
    activityChanged();
}

void DashboardViewModel::settleApproval(const QString &requestID)
{
    // Only the ID matters to the handler, so a bare event is enough to send a chat decision down
    // the same path as the daemon's.
    DaemonEvent::ApprovalResolved resolved;
    resolved.requestID = requestID;
    handleApprovalResolved(resolved);
}

// ---- What waits, as the chat and computer use decide it.

void DashboardViewModel::followWaitingDecisions(ChatEngineEvents *requests,
                                                ComputerUseControlRuntime *computerUse)
{
    // The old connections are cut first; otherwise a second call with the same objects would run
    // the slots twice for one signal.
    for (const QMetaObject::Connection &connection : std::as_const(m_waitingConnections))
        disconnect(connection);
    m_waitingConnections.clear();
    m_requests = requests;
    m_computerUse = computerUse;
    if (requests)
        m_waitingConnections << connect(requests, &ChatEngineEvents::requestSettled, this,
                                        &DashboardViewModel::settleApproval);
    if (computerUse) {
        m_waitingConnections << connect(computerUse,
                                        &ComputerUseControlRuntime::riskConfirmationChanged, this,
                                        &DashboardViewModel::followRiskConfirmation)
                             << connect(&computerUse->activityStore(),
                                        &ComputerUseActivityStore::presentationChanged, this,
                                        &DashboardViewModel::followRiskConfirmation);
    }
    // Picks up a confirmation that was already waiting before the connections were made, and drops
    // the former one when there is no runtime any more.
    followRiskConfirmation();
}

// Runs on a change of the runtime's confirmation, of the activity or of the confirmation's own
// status. It works out afresh which confirmation waits and compares that with the last answer, so
// extra calls do no harm.
void DashboardViewModel::followRiskConfirmation()
{
    using Status = ComputerUseRiskConfirmationStatus;
    ComputerUseRiskConfirmationViewModel *model =
            m_computerUse ? m_computerUse->riskConfirmationViewModel() : nullptr;
    // The status connection moves along with the model. When the model is the same it is left as
    // it is, so repeated calls do not pile up connections.
    if (model != m_followedRisk) {
        if (m_followedRisk)
            disconnect(m_followedRisk, nullptr, this, nullptr);
        m_followedRisk = model;
        if (model)
            connect(model, &ComputerUseRiskConfirmationViewModel::statusChanged, this,
                    &DashboardViewModel::followRiskConfirmation);
    }
    // Waiting until the person decides, it expires or it is withdrawn; a
    // failed decision still waits for another.
    bool waits = false;
    if (model) {
        switch (model->status()) {
        case Status::allowed:
        case Status::denied:
        case Status::expired:
        case Status::invalidated:
            break;
        // Any other status waits only as long as no terminal decision has been made.
        default:
            waits = !model->terminalDecision();
            break;
        }
    }
    // The ID contains the intent, so going straight from one confirmation to another gives a
    // different ID and replaces the entry. An empty ID means that nothing waits.
    const QString wanted =
            waits ? QLatin1String(riskRequestPrefix) + model->marker().intentID : QString();
    // Most signals change nothing here. The entry then keeps the text and session it was made
    // with, even if the activity has changed since.
    if (wanted == m_waitingRiskRequestID)
        return;
    // The member is emptied before the entry is dropped, because dropping may signal, and a slot
    // should not find the old ID still set.
    if (!m_waitingRiskRequestID.isEmpty())
        dropApprovalItems(std::exchange(m_waitingRiskRequestID, QString()));
    m_waitingRiskRequestID = wanted;
    if (!wanted.isEmpty()) {
        // The task it belongs to, when the activity names one, opens from
        // the entry; without one the entry still says that something waits.
        const ComputerUseActivityStore::Presentation presentation =
                m_computerUse->activityStore().presentation();
        std::optional<QString> sessionID;
        // The confirmation's own target name comes first; the activity's name is used only when
        // that one is empty.
        QString app = model->expectedTargetAppName();
        if (presentation.activity) {
            sessionID = nonEmptySessionID(presentation.activity->sessionId);
            if (app.isEmpty())
                app = presentation.activity->targetAppName.value_or(QString());
        }
        //: Home's entry of a confirmation that waits; %1 is the app.
        //% "Confirm consequential action in %1"
        const QString inApp = qtTrId("computerUse.decision.islandTitle");
        // Without an app the general sentence is used. With the app "Editor" and the template
        // "Confirm consequential action in %1" the text ends in "in Editor". qtTrId() returns the
        // bare ID when no translation is found; that holds no %1, so it is shown as it is instead
        // of being passed to arg().
        const QString text = app.isEmpty() ? qtTrId("Confirm consequential action")
                : inApp.contains(u"%1")    ? inApp.arg(app)
                                           : inApp;
        ActivityItem item = makeItem(QString::fromLatin1(kAwaitingIcon), DashboardTint::warning,
                                     text, DashboardEventType::awaitingApproval,
                                     ChannelBucket::direct, std::nullopt, sessionID);
        // Uses the same field as a daemon approval, so dropApprovalItems() removes this entry in
        // the same way.
        item.approvalRequestID = wanted;
        insert(std::move(item));
    }
    // Counted only after the old ID has given way to the new one: a confirmation that replaces
    // another leaves the number as it was and sends no count signal.
    syncAwaitingApprovalCount();
}

void DashboardViewModel::recordResolvedApproval(const QString &requestID)
{
    // The set answers lookups and the list keeps the order of arrival, and both must hold the same
    // IDs. Appending a known ID again would put it in the list twice, and removing the older copy
    // would then take it out of the set too early.
    if (m_resolvedApprovalRequestIDs.contains(requestID))
        return;
    m_resolvedApprovalRequestIDs.insert(requestID);
    m_resolvedApprovalRequestIDOrder.append(requestID);
    // Forgets the oldest IDs beyond the limit, so the memory stays bounded in a long session. A
    // request is held off only while its ID is still remembered.
    while (m_resolvedApprovalRequestIDOrder.size() > maxResolvedApprovalRequestIDCount)
        m_resolvedApprovalRequestIDs.remove(m_resolvedApprovalRequestIDOrder.takeFirst());
}

void DashboardViewModel::handleScheduleRun(const DaemonEvent::ScheduleRun &run)
{
    // Only the newest entry is compared. If a scheduled reply of session s has just added a
    // completed entry, a run reported for s adds nothing; if another entry came in between, the
    // run is shown. A run without a session cannot be matched and skips the check.
    if (!run.sessionID.isEmpty() && !m_recentActivity.isEmpty()) {
        const ActivityItem &newest = m_recentActivity.first();
        const bool ended = newest.type == DashboardEventType::completed
                || newest.type == DashboardEventType::partial
                || newest.type == DashboardEventType::failed;
        if (newest.sessionID == run.sessionID && newest.bucket == ChannelBucket::scheduled && ended)
            return; // the same run reported again
    }
    const std::optional<QString> sessionID = nonEmptySessionID(run.sessionID);
    // Shared by the two ways a run can be partial: by its phase, or by a succeeded phase whose
    // flag or failure code says otherwise.
    const auto partialItem = [&] {
        return makeItem(QString::fromLatin1(kAwaitingIcon), DashboardTint::warning,
                        prefixedActivityText(run.agent, qtTrId("Dashboard.EventType.partial")),
                        DashboardEventType::partial, ChannelBucket::scheduled, run.agent,
                        sessionID);
    };
    // A phase other than succeeded, partial or failed adds no entry, so a run that merely started
    // does not show up here.
    if (run.phase == u"succeeded") {
        if (DaemonEvent::isPartial(run.partial, run.failureCode)) {
            insert(partialItem());
            return;
        }
        insert(makeItem(QStringLiteral("checkmark.circle"), DashboardTint::success,
                        localizedFormat("Dashboard.Event.ScheduleSucceeded.%@", {run.agent}),
                        DashboardEventType::completed, ChannelBucket::scheduled, run.agent,
                        sessionID));
    } else if (run.phase == u"partial") {
        insert(partialItem());
    } else if (run.phase == u"failed") {
        // A run that failed without an error text still gets its entry, with the error part left
        // empty.
        insert(makeItem(QStringLiteral("xmark.circle"), DashboardTint::destructive,
                        localizedFormat("Dashboard.Event.ScheduleFailed.%@.%@",
                                        {run.agent, run.error.value_or(QString())}),
                        DashboardEventType::failed, ChannelBucket::scheduled, run.agent,
                        sessionID));
    }
}

// Builds an entry for a task that is still running and returns it without adding it to the list.
// The ID follows from the task, so task t gives "running:t" each time and the entry keeps its
// identity when it is built again. The time is the task's start, not the moment of the call.
DashboardViewModel::ActivityItem
DashboardViewModel::runningTaskItem(const ActiveTaskSnapshot &snapshot)
{
    ActivityItem item;
    item.id = QStringLiteral("running:") + snapshot.id;
    item.icon = QStringLiteral("arrow.triangle.2.circlepath");
    item.color = DashboardTint::info;
    item.text = snapshot.title;
    item.timestamp = snapshot.startedAt;
    item.sessionScope = snapshot.scope;
    item.sessionID = snapshot.id;
    item.type = DashboardEventType::inProgress;
    // The kind decides first: a schedule is filed as scheduled whatever its source says, and only
    // other kinds are classified by source.
    item.bucket = snapshot.kind == QStringLiteral("schedule")
            ? ChannelBucket::scheduled
            : classifyChannelBucket(snapshot.source);
    return item;
}

} // namespace vantor::app

#pragma once

#include "app/dashboard/DashboardActivity.h"
#include "app/dashboard/DashboardActivityText.h"
#include "chat/model/ChatModelTypes.h"
#include "engine/streams/DaemonEvent.h"
#include "engine/streams/EventStreamClient.h"
#include "engine/streams/EventSubscriptionTask.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vantor {
class ChatEngineEvents;
class ComputerUseControlRuntime;
class ComputerUseRiskConfirmationViewModel;
namespace platform {
class Clock;
} // namespace platform
} // namespace vantor

namespace vantor::app {

// The running event loop of a dashboard model, with the stream it follows.
// Cancelling it ends its subscription; an event taken afterwards is dropped.
class DashboardSubscriptionTask : public EventSubscriptionTask
{
public:
    DashboardSubscriptionTask(EventStreamSubscription *stream, bool ownsStream,
                              EventStreamClient *client)
        : EventSubscriptionTask(stream, ownsStream)
        , m_client(client)
    {
    }
    const EventStreamClient *client() const { return m_client; }

private:
    QPointer<EventStreamClient> m_client;
};

// The state behind the home dashboard: the engine's global events that
// matter to a person at the desk, as a short newest-first list of activity
// entries, and the number of tool approvals waiting. The navigation shell
// keeps one for the life of the window, so the list survives leaving the
// page. Nothing is stored: the list and the counts go when the application
// quits. Main thread only.
class DashboardViewModel : public QObject, public DashboardActivityText
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The navigation shell makes the home page's model")
    Q_PROPERTY(QList<vantor::app::DashboardActivityItem> recentActivity READ recentActivity NOTIFY
                       recentActivityChanged)
    Q_PROPERTY(int awaitingApprovalCount READ awaitingApprovalCount NOTIFY
                       awaitingApprovalCountChanged)

public:
    using ActivityItem = DashboardActivityItem;
    using ActiveTaskSnapshot = DaemonChatViewModelTypes::DashboardActiveTaskSnapshot;

    static constexpr qsizetype maxActivityItems = 200;
    static constexpr qsizetype maxResolvedApprovalRequestIDCount = 500;

    explicit DashboardViewModel(QObject *parent = nullptr);
    // Entries are stamped with `clock`'s time.
    explicit DashboardViewModel(platform::Clock &clock, QObject *parent = nullptr);
    ~DashboardViewModel() override;

    const QList<ActivityItem> &recentActivity() const { return m_recentActivity; }
    int awaitingApprovalCount() const { return m_awaitingApprovalCount; }
    const QSet<QString> &pendingApprovalRequestIDs() const { return m_pendingApprovalRequestIDs; }
    const QSet<QString> &resolvedApprovalRequestIDs() const { return m_resolvedApprovalRequestIDs; }
    const QStringList &resolvedApprovalRequestIDOrder() const
    {
        return m_resolvedApprovalRequestIDOrder;
    }

    // Follows `eventStream` from now on. The page calls this each time it
    // is shown: while the loop on that same stream still runs it is kept
    // (with whatever it has buffered); a finished loop, or another stream,
    // gets a new subscription, and the old one is cancelled.
    void startListening(EventStreamClient &eventStream);
    Q_INVOKABLE void startListening(QObject *eventStream);
    const std::shared_ptr<DashboardSubscriptionTask> &subscriptionTask() const
    {
        return m_subscriptionTask;
    }

    // Applies one engine event.
    void handle(const DaemonEvent &event);
    // Remembers a resolved approval, the newest 500.
    void recordResolvedApproval(const QString &requestID);

    // What waits is decided where the request is answered. `requests` says
    // when a request waits no longer, also one the engine never resolves (a
    // stopped turn's, or one whose engine went away): it is then settled as
    // a resolution would settle it. A confirmation the computer-use
    // runtime waits on counts as a waiting approval, with an entry of its
    // own, until it is decided, expires or is withdrawn. Either may be null.
    void followWaitingDecisions(ChatEngineEvents *requests, ComputerUseControlRuntime *computerUse);
    // The request waits no longer; the same as the engine's resolution.
    void settleApproval(const QString &requestID);
    // The entry of a waiting computer-use confirmation carries this prefix
    // before the confirmation's intent as its approval request id.
    static constexpr const char *riskRequestPrefix = "computer-use-risk:";

    // The entry of a task running now; never stored in the list.
    static ActivityItem runningTaskItem(const ActiveTaskSnapshot &snapshot);

Q_SIGNALS:
    void recentActivityChanged();
    void awaitingApprovalCountChanged();
    // The loop handled the events it had (tests wait for this).
    void eventsHandled();

private:
    static QCoro::Task<> runEvents(QPointer<DashboardViewModel> self,
                                   std::shared_ptr<DashboardSubscriptionTask> task);
    void insert(ActivityItem item);
    void syncAwaitingApprovalCount();
    ActivityItem makeItem(QString icon, DashboardTint color, QString text, DashboardEventType type,
                          ChannelBucket bucket, const std::optional<QString> &agent,
                          std::optional<QString> sessionID) const;
    void handleApprovalRequest(const DaemonEvent::ApprovalRequest &request);
    void handleApprovalResolved(const DaemonEvent::ApprovalResolved &resolved);
    void handleScheduleRun(const DaemonEvent::ScheduleRun &run);
    // Follows the runtime's confirmation: counted and listed while it waits.
    void followRiskConfirmation();
    void dropApprovalItems(const QString &requestID);
    // While the loop works through a burst, one change signal at its end.
    void beginBatch() { m_batching = true; }
    void endBatch();
    void activityChanged();

    platform::Clock &m_clock;
    QList<ActivityItem> m_recentActivity;
    int m_awaitingApprovalCount = 0;
    QSet<QString> m_pendingApprovalRequestIDs;
    QSet<QString> m_resolvedApprovalRequestIDs;
    QStringList m_resolvedApprovalRequestIDOrder;
    std::shared_ptr<DashboardSubscriptionTask> m_subscriptionTask;
    QPointer<ChatEngineEvents> m_requests;
    QPointer<ComputerUseControlRuntime> m_computerUse;
    QPointer<ComputerUseRiskConfirmationViewModel> m_followedRisk;
    QList<QMetaObject::Connection> m_waitingConnections;
    // The approval request id of the listed confirmation, empty while none waits.
    QString m_waitingRiskRequestID;
    bool m_batching = false;
    bool m_activityChangedInBatch = false;
};

} // namespace vantor::app

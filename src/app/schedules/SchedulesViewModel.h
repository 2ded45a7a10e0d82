#pragma once

#include "app/schedules/ScheduleAgentList.h"
#include "design/feedback/KeptFailure.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonSession.h"
#include "engine/records/DaemonStatus.h"
#include "engine/records/ScheduleRecords.h"
#include "engine/streams/DaemonEvent.h"
#include "engine/streams/EventSubscriptionTask.h"
#include "platform/Clock.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include <memory>
#include <optional>
#include <vector>

namespace vantor {
class EventStreamClient;
} // namespace vantor

namespace vantor::app {

// The running event subscription of a schedules model. Cancelling it ends
// the subscription; an event taken afterwards is not handled.
using SchedulesEventTask = EventSubscriptionTask;

// The model behind the schedules page and its detail: the engine's schedules
// (oldest first) and agents (by name), the engine's two schedule
// capabilities, the selected schedule and the chat sessions its runs made.
// It makes every engine call of the page and reports outcomes in saveMessage
// and error, which the page shows and then clears. It follows the engine's
// event stream so the selected schedule's sessions stay current. Main thread
// only; its tasks hold it weakly and leave a model that is gone alone.
class SchedulesViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The schedules page's state makes its model")
    // The agents as the editor takes them, in the order of agents().
    Q_PROPERTY(vantor::app::ScheduleAgentList agents READ agentsForView NOTIFY agentsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    Q_PROPERTY(QVariant error READ errorForView NOTIFY errorChanged)
    Q_PROPERTY(QVariant saveMessage READ saveMessageForView NOTIFY saveMessageChanged)
    Q_PROPERTY(QString selectedScheduleID READ selectedScheduleIDText WRITE
                       setSelectedScheduleIDText NOTIFY selectedScheduleIDChanged)
    Q_PROPERTY(bool isLoadingSessions READ isLoadingSessions NOTIFY isLoadingSessionsChanged)
    Q_PROPERTY(QVariant sessionsError READ sessionsErrorForView NOTIFY sessionsErrorChanged)
    Q_PROPERTY(bool supportsBroadcastGate READ supportsBroadcastGate NOTIFY
                       supportsBroadcastGateChanged)
    Q_PROPERTY(bool supportsScheduleSessionFilter READ supportsScheduleSessionFilter NOTIFY
                       supportsScheduleSessionFilterChanged)
    // What the last load said when it could not read the list: what failed
    // and why (the engine's words when it gave a reason); empty once a load
    // has read it.
    Q_PROPERTY(QString loadFailure READ loadFailureText NOTIFY loadFailureChanged)

public:
    static constexpr char broadcastGateCapability[] = "schedule_broadcast_gate";
    static constexpr char sessionFilterCapability[] = "schedule_session_filter_v1";
    // The pause between a run's end and the reload of the sessions.
    static constexpr qint64 runEndReloadDelayMs = 200;

    // A model with its own client of the engine (VANTOR_ENGINE_PORT, else 7533).
    explicit SchedulesViewModel(QObject *parent = nullptr);
    SchedulesViewModel(std::shared_ptr<DaemonClient> client, platform::Clock &clock,
                       QObject *parent = nullptr);
    ~SchedulesViewModel() override;

    // ---- Observed state.
    const QList<Schedule> &schedules() const { return m_schedules; }
    const QList<DaemonAgent> &agents() const { return m_agents; }
    bool isLoading() const { return m_isLoading; }
    bool isSaving() const { return m_isSaving; }
    const std::optional<QString> &error() const { return m_error; }
    void setError(std::optional<QString> error);
    // `text` into `error`, with `failure` kept behind it.
    void setFailure(const QString &text, const std::exception_ptr &failure);
    // How a toast presents `text`: by the class of the failure behind it
    // while `error` still is that failure's text.
    design::PresentedError errorPresentation(const QString &text) const
    {
        return m_failure.present(text);
    }
    const std::optional<QString> &saveMessage() const { return m_saveMessage; }
    void setSaveMessage(std::optional<QString> message);
    const std::optional<QString> &selectedScheduleID() const { return m_selectedScheduleID; }
    // Stores the selection only; the page asks for loadSessions itself.
    void setSelectedScheduleID(std::optional<QString> id);
    const QList<DaemonSession> &sessions() const { return m_sessions; }
    bool isLoadingSessions() const { return m_isLoadingSessions; }
    const std::optional<QString> &sessionsError() const { return m_sessionsError; }
    bool supportsBroadcastGate() const { return m_supportsBroadcastGate; }
    bool supportsScheduleSessionFilter() const { return m_supportsScheduleSessionFilter; }
    const std::optional<QString> &loadFailure() const { return m_loadFailure; }

    // ---- Plain state.
    const std::shared_ptr<DaemonClient> &client() const { return m_client; }
    const std::shared_ptr<SchedulesEventTask> &eventTask() const { return m_eventTask; }
    const QUuid &sessionsLoadGeneration() const { return m_sessionsLoadGeneration; }
    const std::optional<QString> &sessionsScheduleID() const { return m_sessionsScheduleID; }

    // ---- Operations. None throws.
    // Reads schedules, agents and status together; sorts, sets the flags and
    // repairs the selection. Asked for while a load runs, it waits for that
    // load and one more after it, so a change just made is never missed.
    QCoro::Task<> load();
    // The sessions of the selected schedule; the newest call wins.
    QCoro::Task<> loadSessions();
    // The changes reload the list on success and return whether the engine
    // took them (a create: the schedule it made). Create and update do
    // nothing (false) while one is saving. A failure's text says what failed
    // and why, in the engine's own words when it gave any.
    QCoro::Task<std::optional<Schedule>> createSchedule(CreateScheduleRequest request);
    QCoro::Task<bool> updateSchedule(QString id, UpdateScheduleRequest request);
    QCoro::Task<bool> toggleSchedule(Schedule schedule);
    QCoro::Task<bool> deleteSchedule(QString id);
    // Replaces the running event subscription with one on `stream`.
    void startEventSubscription(EventStreamClient &stream);
    // The page going away ends the subscription.
    Q_INVOKABLE void cancelEventSubscription();

    // Ascending by creation, the engine's order among equals.
    static QList<Schedule> sortedSchedules(QList<Schedule> schedules);
    // Ascending by name, by code point; stable.
    static QList<DaemonAgent> sortedAgents(QList<DaemonAgent> agents);
    // The first listed schedule with `id`.
    std::optional<Schedule> scheduleWithID(const QString &id) const;

    // ---- For the views: each starts the operation and returns at once.
    Q_INVOKABLE void startLoad();
    Q_INVOKABLE void startLoadSessions();
    // agent and broadcast: a text, or null/undefined for none.
    Q_INVOKABLE void startCreateSchedule(const QVariant &agent, const QString &cron,
                                         const QString &prompt, bool stateful,
                                         const QVariant &broadcast);
    Q_INVOKABLE void startUpdateSchedule(const QString &id, const QString &cron,
                                         const QString &prompt, bool stateful,
                                         const QVariant &broadcast);
    Q_INVOKABLE void startToggleSchedule(const QString &id);
    Q_INVOKABLE void startDeleteSchedule(const QString &id);
    Q_INVOKABLE void startEventSubscription(QObject *stream);
    Q_INVOKABLE void clearError() { setError(std::nullopt); }
    Q_INVOKABLE void clearSaveMessage() { setSaveMessage(std::nullopt); }

    ScheduleAgentList agentsForView() const { return {m_agents}; }
    QVariant errorForView() const;
    QVariant saveMessageForView() const;
    QVariant sessionsErrorForView() const;
    QString selectedScheduleIDText() const { return m_selectedScheduleID.value_or(QString()); }
    QString loadFailureText() const { return m_loadFailure.value_or(QString()); }
    // The empty text clears the selection.
    void setSelectedScheduleIDText(const QString &id);

Q_SIGNALS:
    void schedulesChanged();
    void agentsChanged();
    void isLoadingChanged();
    void isSavingChanged();
    void errorChanged();
    void saveMessageChanged();
    void selectedScheduleIDChanged();
    void sessionsChanged();
    void isLoadingSessionsChanged();
    void sessionsErrorChanged();
    void supportsBroadcastGateChanged();
    void supportsScheduleSessionFilterChanged();
    void loadFailureChanged();
    // The event task handled an event (tests wait on it).
    void engineEventHandled();

private:
    void cancelTask(std::shared_ptr<SchedulesEventTask> task);
    void setSchedules(QList<Schedule> schedules);
    void setAgents(QList<DaemonAgent> agents);
    void setLoading(bool loading);
    void setSaving(bool saving);
    QCoro::Task<std::optional<Schedule>> saveThenReload(std::function<QCoro::Task<Schedule>()> save,
                                                        QString savedMessage, QString failedText);
    void setSessions(QList<DaemonSession> sessions);
    void setLoadingSessions(bool loading);
    void setSessionsError(std::optional<QString> error);
    void setSupportsBroadcastGate(bool supported);
    void setSupportsScheduleSessionFilter(bool supported);
    void setLoadFailure(std::optional<QString> failure);
    void repairSelection();

    // One pass of load; true when it may publish (the model still lives).
    static QCoro::Task<> loadOnce(QPointer<SchedulesViewModel> self,
                                  std::shared_ptr<DaemonClient> client);
    static QCoro::Task<> runEvents(QPointer<SchedulesViewModel> self,
                                   std::shared_ptr<SchedulesEventTask> task,
                                   platform::Clock &clock);
    // Handles one event; the sessions reload of a run's end is awaited.
    static QCoro::Task<> handleEvent(QPointer<SchedulesViewModel> self,
                                     std::shared_ptr<SchedulesEventTask> task,
                                     platform::Clock &clock, DaemonEvent event);

    std::shared_ptr<DaemonClient> m_client;
    platform::Clock &m_clock;

    QList<Schedule> m_schedules;
    QList<DaemonAgent> m_agents;
    bool m_isLoading = false;
    bool m_isSaving = false;
    std::optional<QString> m_error;
    design::KeptFailure m_failure;
    std::optional<QString> m_loadFailure;
    std::optional<QString> m_saveMessage;
    std::optional<QString> m_selectedScheduleID;
    QList<DaemonSession> m_sessions;
    bool m_isLoadingSessions = false;
    std::optional<QString> m_sessionsError;
    bool m_supportsBroadcastGate = false;
    bool m_supportsScheduleSessionFilter = false;

    std::shared_ptr<SchedulesEventTask> m_eventTask;
    // Cancelled subscriptions whose loops may not have ended yet.
    std::vector<std::weak_ptr<SchedulesEventTask>> m_cancelledTasks;
    QUuid m_sessionsLoadGeneration = QUuid::createUuid();
    std::optional<QString> m_sessionsScheduleID;
    // A load was asked for while one ran: the running one goes round once
    // more. Callers that asked wait on the gate of the whole run.
    bool m_reloadRequested = false;
    std::shared_ptr<platform::AsyncGate> m_loadFinished;
};

} // namespace vantor::app

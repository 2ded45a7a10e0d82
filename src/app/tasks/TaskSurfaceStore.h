#pragma once

#include "app/shell/TaskWindowRequest.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/planners/TaskStatusPresentation.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "computeruse/runtime/ComputerUseControlRuntime.h"
#include "engine/agents/AgentConfigCoordinator.h"
#include "engine/history/MessagesInboxViewModel.h"
#include "engine/streams/EventStreamClient.h"
#include "engine/streams/EventSubscriptionTask.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {
class ComputerUsePointerHighlighter;
class DraftStorage;
class SessionHistory;
namespace platform {
class AsyncGate;
class Clock;
} // namespace platform
} // namespace vantor

namespace vantor::app {

// One of the store's own subscriptions to the engine's event stream, tied to
// the binding generation it was started for. Once cancelled, or once that
// generation is no longer the store's, it applies no further event, not even
// one already buffered for it.
class TaskSurfaceSubscription : public EventSubscriptionTask
{
public:
    TaskSurfaceSubscription(EventStreamSubscription *stream, bool ownsStream, quint64 generation)
        : EventSubscriptionTask(stream, ownsStream)
        , m_generation(generation)
    {
    }

    quint64 generation() const { return m_generation; }

private:
    quint64 m_generation;
};

using TaskSurfaceSubscriptionHandle = std::shared_ptr<TaskSurfaceSubscription>;

// What a store is built over. The shared store takes the defaults; tests
// build stores of their own over a stand-in engine's port and their own files.
struct TaskSurfaceStoreEnvironment
{
    // The port of the store's own engine client (agent configuration and
    // computer use); absent: the engine's usual port.
    std::optional<int> enginePort;
    // The engine home the session history reads; absent: ~/.morvane.
    std::optional<QString> engineHome;
    // The composer drafts; absent: the process-wide store. A null pointer
    // means no draft store at all (tests).
    std::optional<DraftStorage *> draftStorage;
    // The chat model's defaults file, clock, work folder and locale.
    DaemonChatViewModelEnvironment chat;
    // The inbox's clock; null: the system clock.
    platform::Clock *clock = nullptr;
    // The pointer highlighter fed by the legacy highlight gate; null: the
    // shared one.
    ComputerUsePointerHighlighter *highlighter = nullptr;
    // Where the mouse pointer is, in global screen coordinates; null: QCursor.
    std::function<QPoint()> pointerPosition;
    // Brings an application forward after a computer-use take-over; null:
    // the runtime's default.
    std::function<void(const QString &applicationID)> activateComputerUseTarget;
};

// The one conversation surface of the process: the chat model, the messages
// inbox, the agents' folder coordinator, the computer-use runtime and the
// transcript model, made once and kept for the life of the process, so that
// closing the main window loses nothing. The store binds them to the engine's
// global event stream, turns the main window's state into the chat model's
// visibility flag and carries out task-window requests. GUI thread only.
class TaskSurfaceStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The one task surface of the process; use the shared store.")

    Q_PROPERTY(vantor::DaemonChatViewModel *daemonViewModel READ daemonViewModel CONSTANT)
    Q_PROPERTY(vantor::MessagesInboxViewModel *inboxVM READ inboxVM CONSTANT)
    Q_PROPERTY(vantor::AgentConfigCoordinator *agentConfigCoordinator READ agentConfigCoordinator
                       CONSTANT)
    Q_PROPERTY(
            vantor::ComputerUseControlRuntime *computerUseRuntime READ computerUseRuntime CONSTANT)
    Q_PROPERTY(vantor::MessageWebViewModel *chatWebViewModel READ chatWebViewModel CONSTANT)
    Q_PROPERTY(bool mainChatVisible READ mainChatVisible WRITE setMainChatVisible NOTIFY
                       mainChatVisibleChanged)
    Q_PROPERTY(bool mainWindowKey READ mainWindowKey WRITE setMainWindowKey NOTIFY
                       mainWindowKeyChanged)
    Q_PROPERTY(quint64 eventBindingGeneration READ eventBindingGeneration NOTIFY
                       eventBindingGenerationChanged)
    Q_PROPERTY(bool isBound READ isBound NOTIFY boundEventStreamChanged)

public:
    using Environment = TaskSurfaceStoreEnvironment;
    using AgentItem = DaemonChatViewModel::AgentItem;
    using OptionalAgent = DaemonChatViewModel::OptionalAgent;

    // Made on first use (from any thread, once), on the GUI thread's side;
    // lives until the process ends.
    static TaskSurfaceStore &shared();

    explicit TaskSurfaceStore(Environment environment = {}, QObject *parent = nullptr);
    ~TaskSurfaceStore() override;

    // ---- The owned objects, never replaced.
    DaemonChatViewModel *daemonViewModel() const { return m_daemonViewModel; }
    MessagesInboxViewModel *inboxVM() const { return m_inboxVM; }
    AgentConfigCoordinator *agentConfigCoordinator() const { return m_agentConfigCoordinator; }
    ComputerUseControlRuntime *computerUseRuntime() const { return m_computerUseRuntime; }
    MessageWebViewModel *chatWebViewModel() const { return m_chatWebViewModel; }
    SessionHistory *sessionHistory() const { return m_history.get(); }

    // ---- Binding to the engine's event stream.

    // Binds the surface to `client`: the chat model's subscription and the
    // store's two (inbox with the legacy pointer highlights; computer use).
    // True when a new binding was made. Binding the client already bound
    // only re-binds the computer-use runtime and probes it again (false),
    // unless the client has finished the store's streams since: then it
    // counts as a new binding.
    bool bind(EventStreamClient &client);
    // Ends the binding: every subscription cancelled, the runtime torn down.
    // Also on a store that was never bound.
    void unbind();

    bool isBound() const { return !m_boundEventStream.isNull(); }
    // The client bound to, by identity; null when unbound (or gone).
    const EventStreamClient *boundEventStream() const { return m_boundEventStream.data(); }
    quint64 eventBindingGeneration() const { return m_eventBindingGeneration; }
    const TaskSurfaceSubscriptionHandle &inboxSubscriptionTask() const
    {
        return m_inboxSubscriptionTask;
    }
    const TaskSurfaceSubscriptionHandle &computerUseSubscriptionTask() const
    {
        return m_computerUseSubscriptionTask;
    }

    // ---- The main window's state.
    bool mainChatVisible() const { return m_mainChatVisible; }
    void setMainChatVisible(bool visible);
    bool mainWindowKey() const { return m_mainWindowKey; }
    void setMainWindowKey(bool key);
    // The chat model's isMessagesViewVisible: the conversation is shown and
    // its window is the key window.
    Q_INVOKABLE void syncMessagesViewVisibility();

    // ---- Task-window requests. Handled one at a time in arrival order:
    // each waits for the ones before it, so two requests never interleave
    // at their awaits. Complete when their work, a send included, is done.
    // Never throw.
    QCoro::Task<> handle(TaskWindowRequest request);
    // Loads the agents when needed and selects the default agent when none
    // is selected.
    QCoro::Task<> prepareTasksSurface();
    // QML and signal handlers: the same, started and not awaited.
    Q_INVOKABLE void prepareTasksSurfaceLater();
    void handleLater(const TaskWindowRequest &request);
    // The engine has come up (again): the agents are read from it anew, then
    // the surface is prepared as after prepareTasksSurface. A list read while
    // it was not running yet holds only the fallback entry.
    void refreshAgentsFromEngine();
    // Requests not started yet are dropped; the one running stops before it
    // sends or seeds the composer. Later requests are handled as usual.
    void cancelRequestHandling();

    // ---- Task status for QML: {label, systemImage, tint (a colour token
    // name of Theme)} of a TaskPresentationState raw value; {} when unknown.
    Q_INVOKABLE QVariantMap statusPresentation(const QString &state) const;

Q_SIGNALS:
    void mainChatVisibleChanged();
    void mainWindowKeyChanged();
    void eventBindingGenerationChanged();
    void boundEventStreamChanged();
    void inboxSubscriptionTaskChanged();
    void computerUseSubscriptionTaskChanged();

private:
    void bumpEventBindingGeneration();
    void setInboxSubscriptionTask(TaskSurfaceSubscriptionHandle task);
    void setComputerUseSubscriptionTask(TaskSurfaceSubscriptionHandle task);
    bool subscriptionsEnded() const;
    TaskSurfaceSubscriptionHandle subscribe(EventStreamClient &client, quint64 generation);
    void applyInboxEvent(const DaemonEvent &event);

    static QCoro::Task<> runInboxSubscription(QPointer<TaskSurfaceStore> store,
                                              TaskSurfaceSubscriptionHandle task);
    static QCoro::Task<> runComputerUseSubscription(QPointer<TaskSurfaceStore> store,
                                                    TaskSurfaceSubscriptionHandle task,
                                                    quint64 runtimeGeneration);
    static QCoro::Task<> refreshRuntimeCapabilities(QPointer<TaskSurfaceStore> store,
                                                    quint64 runtimeGeneration);

    // Request handling (TaskSurfaceRequests.cpp).
    QCoro::Task<> runSerialized(TaskWindowRequest request);
    QCoro::Task<> handleNow(TaskWindowRequest request, quint64 epoch);
    QCoro::Task<> prepareNow();
    QCoro::Task<> selectDefaultAgent();
    QCoro::Task<> openNewSession(NewSessionInput input, quint64 epoch);
    QCoro::Task<> resumeSession(TaskWindowRequest request, quint64 epoch);
    QCoro::Task<> loadAgentsIfNeeded();
    bool isRequestCancelled(quint64 epoch) const { return epoch != m_requestEpoch; }
    bool agentsLoaded() const;
    OptionalAgent resolveAgent(const QString &name) const;
    AgentItem defaultAgent() const;

    MessagesInboxViewModel *m_inboxVM = nullptr;
    MessageWebViewModel *m_chatWebViewModel = nullptr;
    AgentConfigCoordinator *m_agentConfigCoordinator = nullptr;
    std::unique_ptr<SessionHistory> m_history;
    DaemonChatViewModel *m_daemonViewModel = nullptr;
    ComputerUseControlRuntime *m_computerUseRuntime = nullptr;
    // The shared one goes with the application, before this store.
    QPointer<ComputerUsePointerHighlighter> m_highlighter;
    std::function<QPoint()> m_pointerPosition;

    TaskSurfaceSubscriptionHandle m_inboxSubscriptionTask;
    TaskSurfaceSubscriptionHandle m_computerUseSubscriptionTask;
    QPointer<EventStreamClient> m_boundEventStream;
    quint64 m_eventBindingGeneration = 0;
    bool m_mainChatVisible = false;
    bool m_mainWindowKey = false;

    // The end of the request queue: the next request waits for it.
    std::shared_ptr<platform::AsyncGate> m_requestTail;
    quint64 m_requestEpoch = 0;
    // The agent list is to be read again before it counts as loaded.
    bool m_agentsStale = false;
};

} // namespace vantor::app

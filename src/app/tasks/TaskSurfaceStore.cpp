// The task surface store: the owned objects, the binding to the engine's
// event stream with its two subscriptions, and the window visibility flag.

#include "app/tasks/TaskSurfaceStore.h"

#include "chat/model/ChatEngineEvents.h"
#include "computeruse/runtime/ComputerUsePointerHighlighter.h"
#include "core/DraftStorage.h"
#include "engine/client/DaemonClient.h"
#include "engine/history/SessionHistory.h"
#include "engine/streams/EventStreamClient.h"
#include "platform/AsyncGate.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QCursor>
#include <QThread>

VANTOR_DEFINE_LOG(lcTaskSurface, "app.tasks")

namespace vantor::app {

// ---- TaskSurfaceSubscription

// ---- Construction

TaskSurfaceStore &TaskSurfaceStore::shared()
{
    static TaskSurfaceStore *const instance = [] {
        auto *store = new TaskSurfaceStore;
        // Whoever asks first, the store lives on the GUI thread.
        if (QCoreApplication *app = QCoreApplication::instance();
            app && store->thread() != app->thread())
            store->moveToThread(app->thread());
        return store;
    }();
    return *instance;
}

TaskSurfaceStore::TaskSurfaceStore(Environment environment, QObject *parent)
    : QObject(parent)
{
    platform::Clock &clock = environment.clock ? *environment.clock : platform::Clock::system();
    m_inboxVM = new MessagesInboxViewModel(clock, this);
    m_chatWebViewModel = new MessageWebViewModel(clock, this);

    // The store's own engine client, apart from the chat model's and the
    // root view's: it serves the folder coordinator and computer use.
    const DaemonClient client =
            environment.enginePort ? DaemonClient(*environment.enginePort) : DaemonClient();
    m_agentConfigCoordinator = new AgentConfigCoordinator(client, this);
    m_history = std::make_unique<SessionHistory>(environment.engineHome.value_or(QString()));
    DraftStorage *drafts =
            environment.draftStorage ? *environment.draftStorage : &appDraftStorage();
    m_daemonViewModel = new DaemonChatViewModel(m_agentConfigCoordinator, m_history.get(), drafts,
                                                this, environment.chat);
    // The inbox's approvals (which the sidebar reads) wait as long as the
    // conversations say they do: also one that the engine never resolves
    // (its turn stopped, its engine gone) leaves them.
    connect(m_daemonViewModel->engineEvents(), &ChatEngineEvents::requestSettled, m_inboxVM,
            &MessagesInboxViewModel::resolve);

    m_highlighter = environment.highlighter ? environment.highlighter
                                            : &ComputerUsePointerHighlighter::shared();
    m_pointerPosition = environment.pointerPosition ? std::move(environment.pointerPosition)
                                                    : [] { return QCursor::pos(); };
    ComputerUseControlRuntime::Hooks hooks;
    hooks.resetHighlights = [highlighter = QPointer(m_highlighter)] {
        if (highlighter)
            highlighter->reset();
    };
    hooks.highlightAuthoritative =
            [highlighter = QPointer(m_highlighter)](const ComputerUseActivity &activity,
                                                    const ComputerUseTopologyState &topology) {
                if (highlighter)
                    highlighter->highlightAuthoritative(activity, topology);
            };
    hooks.activateTargetBundle = std::move(environment.activateComputerUseTarget);
    m_computerUseRuntime = new ComputerUseControlRuntime(std::make_shared<DaemonClient>(client),
                                                         std::move(hooks), this);
}

TaskSurfaceStore::~TaskSurfaceStore()
{
    // The subscriptions hold the store weakly; a loop waiting for events
    // ends here, one busy elsewhere at its next step.
    if (m_inboxSubscriptionTask)
        m_inboxSubscriptionTask->stop();
    if (m_computerUseSubscriptionTask)
        m_computerUseSubscriptionTask->stop();
    ++m_requestEpoch;
}

// ---- Binding

bool TaskSurfaceStore::subscriptionsEnded() const
{
    const auto ended = [](const TaskSurfaceSubscriptionHandle &task) {
        return !task || task->isFinished();
    };
    return ended(m_inboxSubscriptionTask) || ended(m_computerUseSubscriptionTask);
}

bool TaskSurfaceStore::bind(EventStreamClient &client)
{
    // The same client again only refreshes computer use, unless the client
    // has finished our streams since: nothing would ever arrive again.
    if (m_boundEventStream.data() == &client && !subscriptionsEnded()) {
        const quint64 runtimeGeneration = m_computerUseRuntime->rebind();
        refreshRuntimeCapabilities(QPointer(this), runtimeGeneration);
        return false;
    }

    if (m_boundEventStream.data() != &client) {
        m_boundEventStream = &client;
        Q_EMIT boundEventStreamChanged();
    }
    bumpEventBindingGeneration();
    const quint64 generation = m_eventBindingGeneration;
    const quint64 runtimeGeneration = m_computerUseRuntime->rebind();
    m_daemonViewModel->engineEvents()->subscribeToEngineEvents(&client);

    if (m_inboxSubscriptionTask)
        m_inboxSubscriptionTask->cancel();
    if (m_computerUseSubscriptionTask)
        m_computerUseSubscriptionTask->cancel();

    TaskSurfaceSubscriptionHandle inbox = subscribe(client, generation);
    setInboxSubscriptionTask(inbox);
    runInboxSubscription(QPointer(this), std::move(inbox));

    TaskSurfaceSubscriptionHandle computerUse = subscribe(client, generation);
    setComputerUseSubscriptionTask(computerUse);
    runComputerUseSubscription(QPointer(this), std::move(computerUse), runtimeGeneration);

    qCInfo(lcTaskSurface).noquote()
            << platform::LogLine(QStringLiteral("tasks"), QStringLiteral("bound"))
                       .kv(u"generation", QString::number(generation))
                       .text();
    return true;
}

void TaskSurfaceStore::unbind()
{
    if (m_boundEventStream) {
        m_boundEventStream.clear();
        Q_EMIT boundEventStreamChanged();
    }
    bumpEventBindingGeneration();
    m_daemonViewModel->engineEvents()->cancelEngineEventSubscription();
    if (m_inboxSubscriptionTask) {
        m_inboxSubscriptionTask->cancel();
        setInboxSubscriptionTask(nullptr);
    }
    if (m_computerUseSubscriptionTask) {
        m_computerUseSubscriptionTask->cancel();
        setComputerUseSubscriptionTask(nullptr);
    }
    m_computerUseRuntime->tearDown();
}

void TaskSurfaceStore::bumpEventBindingGeneration()
{
    ++m_eventBindingGeneration; // unsigned: wraps at the limit
    Q_EMIT eventBindingGenerationChanged();
}

void TaskSurfaceStore::setInboxSubscriptionTask(TaskSurfaceSubscriptionHandle task)
{
    if (m_inboxSubscriptionTask == task)
        return;
    m_inboxSubscriptionTask = std::move(task);
    Q_EMIT inboxSubscriptionTaskChanged();
}

void TaskSurfaceStore::setComputerUseSubscriptionTask(TaskSurfaceSubscriptionHandle task)
{
    if (m_computerUseSubscriptionTask == task)
        return;
    m_computerUseSubscriptionTask = std::move(task);
    Q_EMIT computerUseSubscriptionTaskChanged();
}

TaskSurfaceSubscriptionHandle TaskSurfaceStore::subscribe(EventStreamClient &client,
                                                          quint64 generation)
{
    // The subscription is the task's own: it ends when the task finishes.
    return EventSubscriptionTask::subscribe<TaskSurfaceSubscription>(client, nullptr, generation);
}

QCoro::Task<> TaskSurfaceStore::runInboxSubscription(QPointer<TaskSurfaceStore> store,
                                                     TaskSurfaceSubscriptionHandle task)
{
    bool streamEnded = false;
    while (true) {
        QCoro::Task<std::optional<DaemonEvent>> next = EventSubscriptionTask::next(task);
        const std::optional<DaemonEvent> event = co_await std::move(next);
        if (task->isCancelled())
            break;
        if (!event) {
            streamEnded = true;
            break;
        }
        // Checked for every event, also one buffered before the binding moved on.
        if (!store || task->generation() != store->m_eventBindingGeneration)
            break;
        store->applyInboxEvent(*event);
    }
    task->finish(streamEnded);
}

void TaskSurfaceStore::applyInboxEvent(const DaemonEvent &event)
{
    m_inboxVM->handle(event);
    // The legacy highlights: only while the engine has shown no
    // authoritative computer-use activity.
    if (!m_computerUseRuntime->allowsLegacyRawToolStatus() || !m_highlighter)
        return;
    if (const std::optional<PointerHighlightKind> kind = m_highlighter->gate().handle(event))
        m_highlighter->show(*kind, std::nullopt, false,
                            ComputerUseScreenSpace::appKitPoint(m_pointerPosition()));
}

QCoro::Task<> TaskSurfaceStore::runComputerUseSubscription(QPointer<TaskSurfaceStore> store,
                                                           TaskSurfaceSubscriptionHandle task,
                                                           quint64 runtimeGeneration)
{
    if (!store) {
        task->finish(false);
        co_return;
    }
    QPointer<ComputerUseControlRuntime> runtime(store->m_computerUseRuntime);
    QCoro::Task<> probe = runtime->refreshCapabilities(runtimeGeneration);
    co_await std::move(probe);
    // A newer binding took over during the probe: it owns the runtime now.
    if (!store || task->generation() != store->m_eventBindingGeneration) {
        task->finish(false);
        co_return;
    }

    bool streamEnded = false;
    bool applying = true;
    while (applying) {
        QCoro::Task<std::optional<DaemonEvent>> next = EventSubscriptionTask::next(task);
        std::optional<DaemonEvent> event = co_await std::move(next);
        streamEnded = !event && !task->isCancelled();
        if (!event || task->isCancelled() || !store || !runtime
            || task->generation() != store->m_eventBindingGeneration) {
            applying = false;
            continue;
        }
        QCoro::Task<> handling = runtime->handleEngineEvent(std::move(*event));
        co_await std::move(handling);
    }

    // Only the stream itself ending while this binding is current resets the
    // runtime; a cancelled or superseded subscription leaves it to its successor.
    const bool current = !task->isCancelled() && store && runtime
            && task->generation() == store->m_eventBindingGeneration;
    task->finish(streamEnded);
    if (current) {
        qCInfo(lcTaskSurface).noquote()
                << platform::LogLine(QStringLiteral("tasks"),
                                     QStringLiteral("event stream ended; computer use torn down"))
                           .kv(u"generation", QString::number(task->generation()))
                           .text();
        runtime->tearDown();
    }
}

QCoro::Task<> TaskSurfaceStore::refreshRuntimeCapabilities(QPointer<TaskSurfaceStore> store,
                                                           quint64 runtimeGeneration)
{
    if (!store)
        co_return;
    QCoro::Task<> probe = store->m_computerUseRuntime->refreshCapabilities(runtimeGeneration);
    co_await std::move(probe);
}

// ---- Window visibility

void TaskSurfaceStore::setMainChatVisible(bool visible)
{
    if (m_mainChatVisible == visible)
        return;
    m_mainChatVisible = visible;
    Q_EMIT mainChatVisibleChanged();
}

void TaskSurfaceStore::setMainWindowKey(bool key)
{
    if (m_mainWindowKey == key)
        return;
    m_mainWindowKey = key;
    Q_EMIT mainWindowKeyChanged();
}

void TaskSurfaceStore::syncMessagesViewVisibility()
{
    // The model's setter announces only a real change.
    m_daemonViewModel->setIsMessagesViewVisible(m_mainChatVisible && m_mainWindowKey);
}

// ---- Status presentation for QML

QVariantMap TaskSurfaceStore::statusPresentation(const QString &state) const
{
    const std::optional<TaskPresentationState> parsed = TaskPresentationState::fromRawValue(state);
    if (!parsed)
        return {};
    const TaskStatusPresentation p = vantor::statusPresentation(*parsed);
    return {{QStringLiteral("label"), p.label},
            {QStringLiteral("systemImage"), p.systemImage},
            {QStringLiteral("tint"), design::tokenName(p.tint)}};
}

} // namespace vantor::app

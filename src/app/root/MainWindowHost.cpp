#include "app/root/MainWindowHost.h"

#include "app/shell/DesktopSystemNotifier.h"
#include "app/shell/TaskWindowCoordinator.h"
#include "app/tasks/TaskSurfaceStore.h"
#include "chat/avatars/AgentAvatarImages.h"
#include "chat/screen/DaemonChatView.h"
#include "design/feedback/ToastManager.h"
#include "platform/AppNotifications.h"

namespace vantor::app {

StoreTaskSurface::StoreTaskSurface(TaskSurfaceStore &store)
    : m_store(store)
{
}

void StoreTaskSurface::bindEventStream(EventStreamClient *stream)
{
    if (stream)
        m_store.bind(*stream);
}

void StoreTaskSurface::unbindEventStream()
{
    m_store.unbind();
}

void StoreTaskSurface::tearDownTranscript()
{
    if (MessageWebViewModel *transcript = m_store.chatWebViewModel())
        transcript->tearDownWebView();
}

MainWindowHost::MainWindowHost(DaemonManager *supervisor, TaskSurfaceStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_engine(std::make_unique<SupervisorRootEngine>(supervisor))
    , m_surface(std::make_unique<StoreTaskSurface>(store))
{
    RootView::Environment environment;
    environment.engine = m_engine.get();
    environment.taskSurface = m_surface.get();
    m_rootView = std::make_unique<RootView>(std::move(environment));
    // Every loaded agent list warms the avatar cache the pickers and rows read;
    // approvals, questions and replies of conversations not on screen become
    // desktop notifications, counted by the badge, whose clicks the
    // application routes back here.
    if (DaemonChatViewModel *model = store.daemonViewModel()) {
        model->setAgentAvatarPrefetcher(&AgentAvatarImages::sharedPrefetcher());
        model->setSystemNotifier(&DesktopSystemNotifier::shared());
    }
    // The agents are read from the engine each time it comes up: the list
    // read when the window first showed predates it.
    if (supervisor) {
        connect(supervisor, &DaemonManager::stateChanged, this, [this, supervisor] {
            const bool running = supervisor->stateKind() == DaemonManager::StateKind::running;
            if (running && !m_engineRunning && m_shown)
                m_store.refreshAgentsFromEngine();
            m_engineRunning = running;
        });
    }
    // Requests of the task-window router reach the window as notifications;
    // each is taken out of the waiting box once and handled in order.
    connect(&platform::AppNotifications::shared(), &platform::AppNotifications::vdTaskWindowRequest,
            this, [this](const QVariant &) {
                if (m_shown)
                    takeWaitingRequests();
            });
}

MainWindowHost::~MainWindowHost() = default;

QObject *MainWindowHost::rootViewObject() const
{
    return m_rootView.get();
}

QObject *MainWindowHost::storeObject() const
{
    return &m_store;
}

QObject *MainWindowHost::chatModelObject() const
{
    return m_store.daemonViewModel();
}

QObject *MainWindowHost::transcriptModelObject() const
{
    return m_store.chatWebViewModel();
}

void MainWindowHost::windowShown()
{
    if (m_shown)
        return;
    m_shown = true;
    m_rootView->appear();
    m_store.prepareTasksSurfaceLater();
    takeWaitingRequests();
}

void MainWindowHost::takeWaitingRequests()
{
    for (const TaskWindowRequest &request : TaskWindowCoordinator::shared().pendingBox().takeAll())
        m_store.handleLater(request);
}

void MainWindowHost::attachChatView(QObject *chatView)
{
    auto *view = qobject_cast<DaemonChatView *>(chatView);
    if (!view)
        return;
    QPointer<MessagesInboxViewModel> inbox = m_store.inboxVM();
    view->setOnApprovalResolved([inbox](const QString &requestID) {
        if (inbox)
            inbox->resolve(requestID);
    });
}

} // namespace vantor::app

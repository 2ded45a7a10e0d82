#include "app/root/MainWindowHost.h"

#include "app/agents/editor/AgentEditorViewModel.h"
#include "app/dashboard/DashboardViewModel.h"
#include "app/launch/EagerIncubation.h"
#include "app/navigation/NavigationShell.h"
#include "app/shell/DesktopSystemNotifier.h"
#include "app/shell/TaskWindowCoordinator.h"
#include "app/sidebar/DaemonSidebarView.h"
#include "app/tasks/TaskSurfaceStore.h"
#include "chat/avatars/AgentAvatarImages.h"
#include "chat/inspector/ResourceImageCaches.h"
#include "chat/screen/DaemonChatView.h"
#include "design/feedback/ToastManager.h"
#include "engine/projects/ProjectsStore.h"
#include "platform/AppNotifications.h"

#include <QEventLoop>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QTimer>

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

// The shell's hand-offs go to the store, which runs them one at a time.
class StoreShellTaskSurface final : public ShellTaskSurface
{
public:
    explicit StoreShellTaskSurface(TaskSurfaceStore &store)
        : m_store(store)
    {
    }
    QCoro::Task<> handle(TaskWindowRequest request) override
    {
        return m_store.handle(std::move(request));
    }
    void cancelHandling() override { m_store.cancelRequestHandling(); }
    QCoro::Task<> prepareAgents() override { return m_store.prepareTasksSurface(); }
    void setMainWindowKey(bool key) override
    {
        m_store.setMainWindowKey(key);
        m_store.syncMessagesViewVisibility();
    }
    void setMainChatVisible(bool visible) override
    {
        m_store.setMainChatVisible(visible);
        m_store.syncMessagesViewVisibility();
    }

private:
    TaskSurfaceStore &m_store;
};

MainWindowHost::MainWindowHost(DaemonManager *supervisor, TaskSurfaceStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_engine(std::make_unique<SupervisorRootEngine>(supervisor))
    , m_surface(std::make_unique<StoreTaskSurface>(store))
    , m_supervisor(supervisor)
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
        model->chatAgents()->setAgentAvatarPrefetcher(&AgentAvatarImages::sharedPrefetcher());
        model->notifications()->setSystemNotifier(&DesktopSystemNotifier::shared());
    }
    // The agents are read from the engine each time it comes up: the list
    // read when the window first showed predates it.
    if (supervisor) {
        connect(supervisor, &DaemonManager::stateChanged, this, [this, supervisor] {
            const bool running = supervisor->stateKind() == DaemonManager::StateKind::running;
            if (running && !m_engineRunning && m_shown) {
                m_store.refreshAgentsFromEngine();
                // The palette lists the recent sessions until the sidebar loads them.
                if (DaemonChatViewModel *model = m_store.daemonViewModel())
                    model->sidebarSessions()->refreshSidebarSessions();
            }
            m_engineRunning = running;
        });
    }
}

MainWindowHost::~MainWindowHost()
{
    m_sidebar.reset();
    m_shell.reset();
}

DaemonChatViewModel *MainWindowHost::chatModel() const
{
    return m_store.daemonViewModel();
}

MessageWebViewModel *MainWindowHost::transcriptModel() const
{
    return m_store.chatWebViewModel();
}

void MainWindowHost::startBeforeWindow(int waitMs)
{
    m_rootView->appear();
    if (!m_supervisor)
        return;
    const auto known = [supervisor = m_supervisor] {
        const DaemonManager::StateKind kind = supervisor->stateKind();
        return kind == DaemonManager::StateKind::running
                || kind == DaemonManager::StateKind::notInstalled
                || kind == DaemonManager::StateKind::failed;
    };
    if (known())
        return;
    // Ended by the launch itself: the spawn follows its signal in the same
    // turn, before the loop looks at the quit.
    QEventLoop loop;
    connect(m_supervisor, &DaemonManager::launchAttempted, &loop, &QEventLoop::quit);
    connect(m_supervisor, &DaemonManager::stateChanged, &loop, [&loop, known] {
        if (known())
            loop.quit();
    });
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void MainWindowHost::finishWindowParts(QObject *window)
{
    QQmlEngine *engine = window ? qmlEngine(window) : nullptr;
    QQmlIncubationController *controller = engine ? engine->incubationController() : nullptr;
    // A part whose types are still loading is made at once when they are in.
    if (auto *eager = dynamic_cast<EagerIncubationController *>(controller)) {
        eager->finishParts();
        return;
    }
    // The limit only guards against a part that never ends.
    constexpr int limitMs = 5000;
    if (controller)
        controller->incubateFor(limitMs);
}

void MainWindowHost::windowShown()
{
    if (m_shown)
        return;
    m_shown = true;
    m_rootView->appear();
    m_store.prepareTasksSurfaceLater();
    // The shell takes the task-window requests from here on: those that
    // waited for the window, then each notification, through its guard.
    m_shellSurface = std::make_unique<StoreShellTaskSurface>(m_store);
    // Its folder writes share the coordinator the chat model uses, so every
    // read and write of one agent's config keeps one order.
    if (!m_agentEditor)
        m_agentEditor = std::make_unique<AgentEditorViewModel>(
                std::make_shared<DaemonAgentEditorClient>(DaemonClient()),
                m_store.agentConfigCoordinator());
    NavigationShell::Environment environment;
    environment.agentEditor = m_agentEditor.get();
    environment.chatModel = m_store.daemonViewModel();
    environment.taskSurface = m_shellSurface.get();
    environment.projectsSupported = [] { return ProjectsStore::shared().isSupported(); };
    environment.daemonManager = m_supervisor;
    environment.toasts = &m_rootView->toastManager();
    m_shell = std::make_unique<NavigationShell>(std::move(environment));
    // Home counts what waits as the conversations and computer use decide it.
    m_shell->dashboardVM()->followWaitingDecisions(
            m_store.daemonViewModel() ? m_store.daemonViewModel()->engineEvents() : nullptr,
            m_store.computerUseRuntime());
    connect(&ProjectsStore::shared(), &ProjectsStore::isSupportedChanged, m_shell.get(),
            &NavigationShell::projectsSupportChanged);
    m_shell->setMorvaneClient(m_rootView->morvaneClient());
    connect(m_rootView.get(), &RootView::changed, m_shell.get(),
            [this] { m_shell->setMorvaneClient(m_rootView->morvaneClient()); });
    makeSidebar();
    // The shell takes the requests that waited once its view is on screen
    // (its appear task, after the agents are known).
    Q_EMIT shellChanged();
}

void MainWindowHost::makeSidebar()
{
    DaemonChatViewModel *model = m_store.daemonViewModel();
    if (!model)
        return;
    NavigationShell *shell = m_shell.get();
    DaemonSidebarView::Environment environment;
    environment.model = model;
    environment.inbox = m_store.inboxVM();
    environment.onNavigateToChat = [shell] { shell->navigateToChat(); };
    m_sidebar = std::make_unique<DaemonSidebarView>(std::move(environment));
    m_sidebar->setToastManager(&m_rootView->toastManager());
    DaemonSidebarView *sidebar = m_sidebar.get();
    // Selection shows while the tasks section is chosen; quick switch is off
    // while the palette is open.
    const auto follow = [shell, sidebar] {
        sidebar->setHighlightsSelection(shell->selectedSection() == ShellSection::messages);
        sidebar->setQuickSwitchEnabled(!shell->showCommandPalette());
    };
    connect(shell, &NavigationShell::navigationChanged, sidebar, follow);
    connect(shell, &NavigationShell::showCommandPaletteChanged, sidebar, follow);
    follow();
}

void MainWindowHost::attachChatView(QObject *chatView)
{
    auto *view = qobject_cast<DaemonChatView *>(chatView);
    if (!view)
        return;
    if (!m_resourceThumbnails) {
        m_resourceThumbnails = std::make_unique<ResourceThumbnailCache>();
        m_deliverableThumbnails = std::make_unique<DeliverableThumbnailCache>();
    }
    view->setResourceCaches(m_resourceThumbnails.get(), m_deliverableThumbnails.get());
    QPointer<MessagesInboxViewModel> inbox = m_store.inboxVM();
    view->setOnApprovalResolved([inbox](const QString &requestID) {
        if (inbox)
            inbox->resolve(requestID);
    });
}

} // namespace vantor::app

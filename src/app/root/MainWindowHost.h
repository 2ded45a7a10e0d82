#pragma once

#include "app/root/RootEngine.h"
#include "app/root/RootView.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vantor {
class DeliverableThumbnailCache;
class ResourceThumbnailCache;
class DaemonChatView;
class DaemonChatViewModel;
class DaemonSidebarView;
class MessageWebViewModel;
} // namespace vantor

namespace vantor::app {

class AgentEditorViewModel;
class NavigationShell;
class StoreShellTaskSurface;
class TaskSurfaceStore;

// The task surface store behind the root view's interface.
class StoreTaskSurface final : public RootTaskSurface
{
public:
    explicit StoreTaskSurface(TaskSurfaceStore &store);

    void bindEventStream(EventStreamClient *stream) override;
    void unbindEventStream() override;
    void tearDownTranscript() override;

private:
    void makeSidebar();

    TaskSurfaceStore &m_store;
};

// What the main window's QML is given: the root view and the task surface,
// with the chat screen hooked up the way the navigation shell will host it
// (the store's chat model and transcript model, approvals told to the inbox,
// the task-window router's requests handed to the store).
class MainWindowHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the main window's one host")
    Q_MOC_INCLUDE("app/navigation/NavigationShell.h")
    Q_MOC_INCLUDE("app/sidebar/DaemonSidebarView.h")
    Q_MOC_INCLUDE("app/tasks/TaskSurfaceStore.h")
    Q_MOC_INCLUDE("chat/model/DaemonChatViewModel.h")
    Q_MOC_INCLUDE("chat/transcript/MessageWebViewModel.h")
    Q_PROPERTY(vantor::app::RootView *rootView READ rootViewPointer CONSTANT)
    Q_PROPERTY(vantor::app::TaskSurfaceStore *store READ store CONSTANT)
    Q_PROPERTY(vantor::DaemonChatViewModel *chatModel READ chatModel CONSTANT)
    Q_PROPERTY(vantor::MessageWebViewModel *transcriptModel READ transcriptModel CONSTANT)
    // The navigation shell, made when the window is first shown.
    Q_PROPERTY(vantor::app::NavigationShell *shell READ shell NOTIFY shellChanged)
    // The task sidebar beside the chat screen, made with the shell.
    Q_PROPERTY(vantor::DaemonSidebarView *sidebar READ sidebar NOTIFY shellChanged)

public:
    MainWindowHost(DaemonManager *supervisor, TaskSurfaceStore &store, QObject *parent = nullptr);
    ~MainWindowHost() override;

    RootView &rootView() { return *m_rootView; }
    RootView *rootViewPointer() const { return m_rootView.get(); }
    TaskSurfaceStore *store() const { return &m_store; }
    DaemonChatViewModel *chatModel() const;
    MessageWebViewModel *transcriptModel() const;
    DaemonSidebarView *sidebar() const { return m_sidebar.get(); }
    NavigationShell *shell() const { return m_shell.get(); }

    // Begins the root view's start-up (the credential check, then the
    // engine's start) before the window is loaded, and runs the event loop
    // until the engine is spawned or its state is known, for at most
    // `waitMs`. Loading the window holds the event loop for a few tenths of
    // a second; begun first, the engine's pause after its spawn (and a slow
    // login shell) runs during the load instead of after it. windowShown
    // then does not start it again.
    void startBeforeWindow(int waitMs);
    // The window is up: the root view starts (unless startBeforeWindow did),
    // the store prepares the tasks surface and takes the requests that
    // waited for the window.
    Q_INVOKABLE void windowShown();
    // What of `window` is still being made in slices is made at once, and so
    // is a part whose types are still loading, once they are in: the person
    // is waiting for it now.
    Q_INVOKABLE void finishWindowParts(QObject *window);
    // The chat screen's view: approvals resolved in it reach the inbox.
    Q_INVOKABLE void attachChatView(QObject *chatView);

Q_SIGNALS:
    void shellChanged();

private:
    void makeSidebar();

    TaskSurfaceStore &m_store;
    std::unique_ptr<SupervisorRootEngine> m_engine;
    std::unique_ptr<StoreTaskSurface> m_surface;
    QPointer<DaemonManager> m_supervisor;
    std::unique_ptr<RootView> m_rootView;
    std::unique_ptr<StoreShellTaskSurface> m_shellSurface;
    // The agent editor's state for the window's life; declared before the
    // shell, which holds it, so it outlives the shell.
    std::unique_ptr<AgentEditorViewModel> m_agentEditor;
    std::unique_ptr<NavigationShell> m_shell;
    std::unique_ptr<DaemonSidebarView> m_sidebar;
    // The resource picture caches every chat screen of the window shares.
    std::unique_ptr<ResourceThumbnailCache> m_resourceThumbnails;
    std::unique_ptr<DeliverableThumbnailCache> m_deliverableThumbnails;
    bool m_shown = false;
    bool m_engineRunning = false;
};

} // namespace vantor::app

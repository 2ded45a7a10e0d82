#pragma once

#include "app/shell/TaskWindowRequest.h"

#include <functional>

namespace vantor::platform {
class AppNotifications;
}

namespace vantor::app {

class BackgroundModeManager;
class MainWindowCoordinator;

// The one road by which anything outside the main window shows something in
// it: the request is parked in the box, the application comes forward, the
// main window is raised or opened, and then vdTaskWindowRequest carries the
// request to the window's consumer. The consumer takes waiting requests from
// the box when it starts, so a request made while the window did not exist
// still arrives; it handles each id once.
class TaskWindowCoordinator
{
public:
    static TaskWindowCoordinator &shared();

    TaskWindowCoordinator(BackgroundModeManager &background, MainWindowCoordinator &windows,
                          platform::AppNotifications &notifications);

    PendingTaskRequestBox &pendingBox() { return m_box; }

    // Told of each request as it is made, before the window comes forward,
    // so that work the request will need (reading a session's history) can
    // start during the raise.
    void setRequestObserver(std::function<void(const TaskWindowRequest &)> observer)
    {
        m_observer = std::move(observer);
    }

    void open(const TaskWindowRequest &request);
    // A new task with only the agent chosen.
    void openNewSessionWithAgent(const QString &agentName);

private:
    BackgroundModeManager &m_background;
    MainWindowCoordinator &m_windows;
    platform::AppNotifications &m_notifications;
    PendingTaskRequestBox m_box;
    std::function<void(const TaskWindowRequest &)> m_observer;
};

} // namespace vantor::app

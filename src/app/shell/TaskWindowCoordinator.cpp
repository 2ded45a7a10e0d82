#include "app/shell/TaskWindowCoordinator.h"

#include "app/shell/WindowCoordination.h"
#include "platform/AppNotifications.h"

namespace vantor::app {

TaskWindowCoordinator &TaskWindowCoordinator::shared()
{
    static TaskWindowCoordinator *instance = new TaskWindowCoordinator(
            BackgroundModeManager::shared(), MainWindowCoordinator::shared(),
            platform::AppNotifications::shared());
    return *instance;
}

TaskWindowCoordinator::TaskWindowCoordinator(BackgroundModeManager &background,
                                             MainWindowCoordinator &windows,
                                             platform::AppNotifications &notifications)
    : m_background(background)
    , m_windows(windows)
    , m_notifications(notifications)
{
}

void TaskWindowCoordinator::open(const TaskWindowRequest &request)
{
    m_box.put(request);
    if (m_observer)
        m_observer(request);
    m_background.bringToForeground([this, request] {
        m_windows.showMainWindow([this, request] {
            Q_EMIT m_notifications.vdTaskWindowRequest(QVariant::fromValue(request));
        });
    });
}

void TaskWindowCoordinator::openNewSessionWithAgent(const QString &agentName)
{
    NewSessionInput input;
    input.payload.agentName = agentName;
    open(TaskWindowRequest::newSession(std::move(input)));
}

} // namespace vantor::app

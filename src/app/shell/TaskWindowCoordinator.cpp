/*
 * Delivers each request to the main window in a fixed order: store it, tell the observer, announce
 * a coming composer, raise the application, show the window, post the request. The steps from the
 * raise on are nested callbacks, so each waits for the one before. Requests for a new task with a
 * given agent take the same path through open.
 */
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
    // The new task's composer is made only after the raise: what the person
    // types meanwhile is kept for it. A task sent at once gets no keys.
    const bool autoSend = request.newSessionInput && request.newSessionInput->payload.autoSend;
    if (request.intent == TaskWindowRequest::Intent::newSession && !autoSend) {
        // With no main window yet there is nothing to announce, and the request simply goes on.
        if (QWindow *window = MainWindowCoordinator::findMainWindow())
            Q_EMIT m_notifications.vdNewTaskOpening(window);
    }
    // Both callbacks hold their own copy of the request, since the caller's reference may have
    // ended before they run.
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

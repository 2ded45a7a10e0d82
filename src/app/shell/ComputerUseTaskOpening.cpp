#include "app/shell/ComputerUseTaskOpening.h"

#include "app/shell/TaskWindowCoordinator.h"

namespace vantor::app {

ComputerUseTaskOpening::ComputerUseTaskOpening(TaskWindowCoordinator &tasks)
    : m_tasks(tasks)
{
}

void ComputerUseTaskOpening::openTask(const QString &sessionID)
{
    // The lease names no agent: the main window finds the session's scope.
    m_tasks.open(TaskWindowRequest::resumeSession(sessionID, SessionScope::unknown()));
}

} // namespace vantor::app

#pragma once

#include "computeruse/statusitem/ComputerUseControlPanel.h"

namespace vantor::app {

class TaskWindowCoordinator;

// Open Task of the computer-use control panel: a request to resume the
// lease's chat session in the main window.
class ComputerUseTaskOpening final : public ComputerUseTaskOpener
{
public:
    explicit ComputerUseTaskOpening(TaskWindowCoordinator &tasks);
    void openTask(const QString &sessionID) override;

private:
    TaskWindowCoordinator &m_tasks;
};

} // namespace vantor::app

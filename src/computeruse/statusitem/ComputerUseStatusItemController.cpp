#include "computeruse/statusitem/ComputerUseStatusItemController.h"

#include "computeruse/runtime/ComputerUseControlRuntime.h"

namespace vantor {

ComputerUseStatusItemController::ComputerUseStatusItemController(
        ComputerUseControlRuntime *runtime,
        bool automaticallyShowsControlPanelForIntegrationValidation,
        double integrationValidationAutoShowDelaySeconds, QObject *parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_autoShow(automaticallyShowsControlPanelForIntegrationValidation)
    , m_autoShowDelay(integrationValidationAutoShowDelaySeconds)
{
}

} // namespace vantor

#include "computeruse/statusitem/ComputerUseStatusItemController.h"

#include "computeruse/runtime/ComputerUseControlRuntime.h"
#include "computeruse/runtime/ComputerUsePreviewPanelController.h"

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
    if (runtime)
        m_preview = std::make_unique<ComputerUsePreviewPanelController>(runtime);
}

ComputerUseStatusItemController::~ComputerUseStatusItemController() = default;

} // namespace vantor

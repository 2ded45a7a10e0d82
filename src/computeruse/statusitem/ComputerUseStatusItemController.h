#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

namespace vantor {

class ComputerUseControlRuntime;
class ComputerUsePreviewPanelController;

// The computer-use status item beside the tray item. The item itself is not
// built yet: the controller keeps the runtime and the two launch settings it
// is made with, and owns the one live preview panel controller, made with it
// at launch.
class ComputerUseStatusItemController : public QObject
{
    Q_OBJECT

public:
    ComputerUseStatusItemController(ComputerUseControlRuntime *runtime,
                                    bool automaticallyShowsControlPanelForIntegrationValidation,
                                    double integrationValidationAutoShowDelaySeconds,
                                    QObject *parent = nullptr);
    ~ComputerUseStatusItemController() override;

    ComputerUseControlRuntime *runtime() const { return m_runtime; }
    bool automaticallyShowsControlPanelForIntegrationValidation() const { return m_autoShow; }
    double integrationValidationAutoShowDelay() const { return m_autoShowDelay; }
    ComputerUsePreviewPanelController *previewController() const { return m_preview.get(); }

private:
    QPointer<ComputerUseControlRuntime> m_runtime;
    bool m_autoShow;
    double m_autoShowDelay;
    std::unique_ptr<ComputerUsePreviewPanelController> m_preview;
};

} // namespace vantor

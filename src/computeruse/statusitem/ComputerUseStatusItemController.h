#pragma once

#include <QObject>
#include <QPointer>

namespace vantor {

class ComputerUseControlRuntime;

// The computer-use status item beside the tray item. The item and its
// preview panel are not built yet: the controller keeps the runtime and the
// two launch settings it is made with, and shows nothing.
class ComputerUseStatusItemController : public QObject
{
    Q_OBJECT

public:
    ComputerUseStatusItemController(ComputerUseControlRuntime *runtime,
                                    bool automaticallyShowsControlPanelForIntegrationValidation,
                                    double integrationValidationAutoShowDelaySeconds,
                                    QObject *parent = nullptr);

    ComputerUseControlRuntime *runtime() const { return m_runtime; }
    bool automaticallyShowsControlPanelForIntegrationValidation() const { return m_autoShow; }
    double integrationValidationAutoShowDelay() const { return m_autoShowDelay; }

private:
    QPointer<ComputerUseControlRuntime> m_runtime;
    bool m_autoShow;
    double m_autoShowDelay;
};

} // namespace vantor

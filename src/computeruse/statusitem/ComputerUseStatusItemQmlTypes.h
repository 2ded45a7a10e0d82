#pragma once

#include "computeruse/statusitem/ComputerUseControlPanel.h"
#include "computeruse/statusitem/ComputerUseRiskConfirmationSheet.h"

#include <QObject>
#include <QtQml/qqml.h>

// What the status item's windows are handed, registered with the panels'
// QML module (see computeruse/runtime/ComputerUseQmlTypes.h).
namespace vantor {

struct ForeignComputerUseControlPanelView
{
    Q_GADGET
    QML_FOREIGN(vantor::ComputerUseControlPanelView)
    QML_NAMED_ELEMENT(ComputerUseControlPanelView)
    QML_UNCREATABLE("The control panel makes one for each presentation")
};

struct ForeignComputerUseRiskConfirmationSheet
{
    Q_GADGET
    QML_FOREIGN(vantor::ComputerUseRiskConfirmationSheet)
    // The sheet's view is ComputerUseRiskConfirmationSheet.qml.
    QML_NAMED_ELEMENT(ComputerUseRiskSheetState)
    QML_UNCREATABLE("The status item makes one window's sheet for each confirmation")
};

} // namespace vantor

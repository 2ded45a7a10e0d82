#pragma once

#include "computeruse/runtime/ComputerUseControlRuntime.h"
#include "computeruse/runtime/ComputerUseDecisionWaiting.h"
#include "computeruse/runtime/ComputerUsePreviewPanelController.h"
#include "engine/computeruse/ComputerUseRiskConfirmationViewModel.h"

#include <QObject>
#include <QtQml/qqml.h>

// The computer-use objects that the panels are handed, registered with the
// panels' QML module so that the properties carrying them are typed for
// QML; the libraries that define them stay free of QML types. Each is made
// by C++ alone.
namespace vantor {

struct ForeignComputerUseControlRuntime
{
    Q_GADGET
    QML_FOREIGN(vantor::ComputerUseControlRuntime)
    QML_NAMED_ELEMENT(ComputerUseControlRuntime)
    QML_UNCREATABLE("The application makes the one control runtime")
};

struct ForeignComputerUseRiskConfirmationViewModel
{
    Q_GADGET
    QML_FOREIGN(vantor::ComputerUseRiskConfirmationViewModel)
    QML_NAMED_ELEMENT(ComputerUseRiskConfirmationViewModel)
    QML_UNCREATABLE("The control runtime makes one for each confirmation it holds")
};

struct ForeignComputerUsePreviewPanelView
{
    Q_GADGET
    QML_FOREIGN(vantor::ComputerUsePreviewPanelView)
    QML_NAMED_ELEMENT(ComputerUsePreviewPanelView)
    QML_UNCREATABLE("The preview panel's controller makes one for each picture")
};

struct ForeignComputerUseDecisionWaiting
{
    Q_GADGET
    QML_FOREIGN(vantor::ComputerUseDecisionWaiting)
    QML_NAMED_ELEMENT(ComputerUseDecisionWaiting)
    QML_UNCREATABLE("The status item keeps the one that its confirmation windows report to")
};

} // namespace vantor

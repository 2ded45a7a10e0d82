#pragma once

#include "engine/computeruse/ComputerUseActivity.h"
#include "engine/computeruse/ComputerUseControl.h"
#include "engine/computeruse/ComputerUseDisplayTopology.h"
#include "engine/computeruse/ComputerUsePreviewFrame.h"
#include "engine/computeruse/ComputerUseRiskConfirmationServing.h"
#include "engine/records/DaemonStatus.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>

// What the computer-use runtime and the risk confirmation need of the
// engine. `DaemonClient` is the real one; tests of the callers use recording
// fakes.

namespace vantor {

class ComputerUseRuntimeClient : public ComputerUseRiskConfirmationServing
{
public:
    virtual QCoro::Task<DaemonStatus> status() const = 0;
    // The engine's display topology, validated.
    virtual QCoro::Task<ComputerUseDisplayTopology> computerUseTopology() const = 0;
    virtual QCoro::Task<ComputerUseActivitySnapshot> computerUseActivity(QDateTime now) const = 0;
    virtual QCoro::Task<ComputerUsePreviewFrame> computerUsePreview(QString leaseID) const = 0;
    virtual QCoro::Task<ComputerUseControlResponse>
    computerUseControl(ComputerUseControlRequest request) const = 0;
    virtual QCoro::Task<ComputerUseHeartbeatResponse>
    computerUseHeartbeat(QString leaseID) const = 0;
};

} // namespace vantor

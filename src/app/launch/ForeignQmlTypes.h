#pragma once

#include "engine/supervisor/DaemonManager.h"
#include "meeting/control/MeetingController.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "voice/call/ZopDeveloperRoutingModel.h"

#include <QObject>
#include <QtQml/qqml.h>

// The objects of the modules without views of their own that the
// application's views are handed. Registered here, in the module that shows
// them, so that the properties carrying them are typed for QML; the modules
// themselves stay free of QML. Each is made by C++ alone.
namespace vantor::app {

struct ForeignDaemonManager
{
    Q_GADGET
    QML_FOREIGN(vantor::DaemonManager)
    QML_NAMED_ELEMENT(DaemonManager)
    QML_UNCREATABLE("The launch makes the one engine supervisor")
};

struct ForeignMeetingController
{
    Q_GADGET
    QML_FOREIGN(vantor::meeting::MeetingController)
    QML_NAMED_ELEMENT(MeetingController)
    QML_UNCREATABLE("The meeting service makes the one meeting controller")
};

struct ForeignMeetingTranscriptionJobStore
{
    Q_GADGET
    QML_FOREIGN(vantor::meeting::MeetingTranscriptionJobStore)
    QML_NAMED_ELEMENT(MeetingTranscriptionJobStore)
    QML_UNCREATABLE("The meeting service makes the one job store")
};

struct ForeignZopDeveloperRoutingModel
{
    Q_GADGET
    QML_FOREIGN(vantor::voice::ZopDeveloperRoutingModel)
    QML_NAMED_ELEMENT(ZopDeveloperRoutingModel)
    QML_UNCREATABLE("The global agent settings make their routing model")
};

} // namespace vantor::app

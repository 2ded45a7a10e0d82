#pragma once

#include "engine/records/DaemonStatus.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// The agents a schedule may run with, as the schedules model hands them on
// to the editor's form: QML passes the whole value along and reads nothing
// of it; the form takes the records.
struct ScheduleAgentList
{
    Q_GADGET
    QML_VALUE_TYPE(scheduleAgentList)

public:
    QList<DaemonAgent> agents;
};

} // namespace vantor::app

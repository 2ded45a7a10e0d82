#pragma once

#include "app/schedules/ScheduleAgentList.h"
#include "app/schedules/ScheduleDetailState.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// Sample values for the design gallery's schedule editor page: three agents
// ("researcher" and "writer" with display names, "ops" without) and a
// schedule made from a Slack conversation that runs with "researcher" on
// weekday mornings, stateful, its broadcast left to the engine.
class ScheduleEditorSample : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantor::app::ScheduleAgentList agents READ agents CONSTANT)
    Q_PROPERTY(vantor::app::ScheduleDetailState slackSchedule READ slackSchedule CONSTANT)

public:
    using QObject::QObject;

    static ScheduleAgentList agents();
    static ScheduleDetailState slackSchedule();
};

} // namespace vantor::app

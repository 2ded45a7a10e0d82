#pragma once

#include "chat/planners/TaskPresentationPlanner.h"
#include "design/theme/ColorTheme.h"

#include <QString>

namespace vantor {

// How a task's state is shown wherever a task status appears: a label, the
// symbol drawn before it and its tint, a colour token resolved against the
// active theme when drawn.
struct TaskStatusPresentation
{
    QString label;
    QString systemImage;
    design::ColorToken tint;
    bool operator==(const TaskStatusPresentation &) const = default;
};

// The translation id of the state's label ("TaskStatus.Running", ...).
QString statusLabelKey(TaskPresentationState state);
// Pure: the same state, language and theme give the same presentation. A
// label without a translation shows its id.
TaskStatusPresentation statusPresentation(TaskPresentationState state);

} // namespace vantor

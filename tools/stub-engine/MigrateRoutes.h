#pragma once

// Importing another assistant's configuration: POST
// "/migrate/claude-code/preview" answers the plan set through the control
// route, POST "/migrate/claude-code/apply" the result set there (it needs a
// "plan_id" in its body, else 400). POST "/control/migrate" with "preview"
// and/or "result" objects replaces what they answer; "plans" lists the plan
// ids the next previews answer in turn (after the last, the last again).
// Failures are scripted as for every route, through "/control/fail".

#include "StubEngine.h"

namespace stub {

void installMigrateRoutes(StubEngine &engine);

} // namespace stub

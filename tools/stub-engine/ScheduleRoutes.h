#pragma once

// The engine's schedules, in memory: GET and POST "/schedules" (cron and
// prompt required; agent "default" when none), PATCH "/schedules/<id>" (only
// cron, prompt, enabled, stateful and broadcast, each of its own type) and
// DELETE (confirm=true), GET "/schedules/<id>/last-run" (max_turns required,
// the last turns of the seeded run; 404 without one). A request's
// "broadcast" text is reported back as a flag: true unless it is empty or
// "off". "/control/schedules" seeds {"schedules": [...], "last_runs": {id:
// run}} as given.

#include "StubEngine.h"

namespace stub {

void installScheduleRoutes(StubEngine &engine);

} // namespace stub

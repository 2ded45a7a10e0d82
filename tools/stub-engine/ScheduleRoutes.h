#pragma once

// The engine's schedules, kept one a file under the data folder's
// "schedules" and read back at start: GET and POST "/schedules" (cron and
// prompt required; agent "default" when none), PATCH "/schedules/<id>" (only
// cron, prompt, enabled, stateful and broadcast, each of its own type) and
// DELETE (confirm=true), GET "/schedules/<id>/last-run" (max_turns required,
// the last turns of the seeded run; 404 without one). A request's
// "broadcast" text is reported back as a flag: true unless it is empty or
// "off". A cron the engine could not run (stubCronAccepts, CronCheck.h) is
// refused with 400 on create and update. "/control/schedules" seeds {"schedules": [...],
// "last_runs": {id: run}} as given.

#include "StubEngine.h"

namespace stub {

void installScheduleRoutes(StubEngine &engine);

} // namespace stub

#pragma once

// The engine's automation browser as the desktop sees it: its status, show
// and hide. It starts not running; POST /chrome/show starts it visible,
// POST /chrome/hide keeps it running but hidden. A failing show or hide is
// scripted with the generic POST /control/fail.
//
// Test control:
//   POST /control/chrome {"running"?, "visible"?}  sets what GET
//       /chrome/status reports from now on (a browser that stops running is
//       no longer visible either). Answers the new status.

#include "StubEngine.h"

namespace stub {

void installChromeRoutes(StubEngine &engine);

} // namespace stub

#pragma once

// The engine's own routes as the application's client uses them: status and
// control, agents and sessions, window capture and session suggestions.
// Sessions and agents are files under the stub's data folder; the control
// routes "/control/sessions" and "/control/agents" store them.

#include "StubEngine.h"

namespace stub {

void installEngineRoutes(StubEngine &engine);

} // namespace stub

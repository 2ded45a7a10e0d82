#pragma once

#include "TurnScripts.h"

namespace stub {

// The prompt word "[long]": after its interim text and tool call the turn
// waits longTurnHoldMs (while its client stays) before the reply, so that a
// client can queue messages behind it; messages injected meanwhile are
// committed after the wait.
inline constexpr int longTurnHoldMs = 30000;
void addLongTurnSteps(TurnShape &turn);

} // namespace stub

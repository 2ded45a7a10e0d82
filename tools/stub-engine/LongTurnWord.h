#pragma once

#include "TurnScripts.h"

namespace stub {

// The prompt word "[long]": after its interim text and tool call the turn
// waits longTurnHoldMs (while its client stays) before the reply, so that a
// client can queue messages behind it; messages injected meanwhile are
// committed after the wait. A cancel of the turn ends the wait, and the turn.
inline constexpr int longTurnHoldMs = 120000;
void addLongTurnSteps(TurnShape &turn);

} // namespace stub

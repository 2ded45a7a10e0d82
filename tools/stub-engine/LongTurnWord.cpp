/*
 * Appends one hold step behind the turn's existing extra steps.
 */
#include "LongTurnWord.h"

namespace stub {

void addLongTurnSteps(TurnShape &turn)
{
    turn.extraSteps.push_back({{"hold_ms", longTurnHoldMs}});
}

} // namespace stub

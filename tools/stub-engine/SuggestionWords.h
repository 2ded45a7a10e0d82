#pragma once

#include "TurnScripts.h"

namespace stub {

// The prompt word "[suggest]": once the turn's reply is out, the engine's
// global event stream announces a suggested next prompt for the turn's
// session, as the engine does at the end of a turn:
//   "suggestion_ready" {"session_id", "agent" ("main" without one), "text"}
// with the text suggestedPromptText.
inline constexpr const char *suggestedPromptText = "Turn these notes into a checklist";
void addSuggestionSteps(TurnShape &turn);

} // namespace stub

#pragma once

#include "TurnScripts.h"

namespace stub {

// The prompt word "[status]": a turn whose run-status line fills one row at a
// time, statusStepMs apart, before the reply:
//   tool "bash" running (with arguments); "file_read" running, then
//   completed after 2.34 s (with a preview); "web_fetch" running, then denied;
//   "cloud_agent" "researcher" started ("[researcher] Reading the sources",
//   the activity line); "cloud_progress" 1 of 3; the researcher's message
//   "Retrying request (attempt 2/5): rate limited" (the retry line) and the
//   global "run_status" "llm_retry" for the turn's session. The turn then
//   waits statusHoldMs (while its client stays) before the reply; messages
//   injected meanwhile are committed after the wait.
inline constexpr int statusStepMs = 400;
inline constexpr int statusHoldMs = 30000;
void addStatusSteps(TurnShape &turn);

} // namespace stub

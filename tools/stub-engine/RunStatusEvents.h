#pragma once

// Global events that fill the run-status line of a session the desktop shows
// or follows, and channel messages that wait for a running turn.
//
// Test control:
//   POST /control/runs/status {"session_id", "agent"? ("writer"),
//       "source"? ("schedule"), "step_ms"? (40), "hold_ms"? (0), "finish"? (true)}
//       a run with every row of the run-status line, one event after another:
//       "tool_status" for "bash" running (with arguments), "file_read"
//       running then completed after 2.34 s (with a preview) and "web_fetch"
//       running then denied; "cloud_progress" 1 of 3 (the activity line
//       "1 of 3 tasks done"); "cloud_agent" "researcher" started; then its
//       message "Retrying request (attempt 2/5): rate limited" (the retry
//       line) and "run_status" "llm_retry" "attempt 2 of 5". After hold_ms
//       (at most 60 s), unless "finish" is false: "bash" completed,
//       "cloud_agent" complete, "cloud_progress" 3 of 3 and "agent_reply".
//       Answers {"ok":true} at once; the events follow.
//   POST /control/channel/queue {"session_id", "text", "source"? ("slack"),
//       "sender"? ("Ada"), "agent"? ("writer")}
//       a "message_received" with "queued" true: a channel message that waits
//       for the session's running turn. Answers {"message_id"}.

#include "StubEngine.h"

namespace stub {

void installRunStatusEventRoutes(StubEngine &engine);

} // namespace stub

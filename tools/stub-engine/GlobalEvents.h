#pragma once

// The global events that follow the stand-in's own work, on "/events":
//   - every phase of a background share task ("share_progress"),
//   - a title changed through PATCH /sessions/<id> ("session_title_updated"),
//   - an "approval" or "question" step of a streamed turn: the engine's
//     "approval_request" / "question.request" for the turn's session (source
//     "dadeziz"), and after POST /approval or /question its
//     "approval_resolved" / "question.resolved" (resolved by "dadeziz"),
//   - runs started through the test-control port (below).
//
// Test control:
//   POST /control/runs/start {"session_id", "agent"?, "source"? ("schedule"),
//       "text"?, "reply"?, "title"?, "partial"?, "failure_code"?, "error"?,
//       "tools"?: ["name", ...], "step_ms"? (20)}
//       a run the desktop did not start: "message_received" (with "text"),
//       "session_title_updated" (with "title"), a running and a completed
//       "tool_status" per tool, "assistant_text", "usage", then
//       "agent_reply" (or "agent_error" with "error"). The exchange is kept in
//       the session's file as it goes (the message as the run takes it); a
//       run whose file cannot be written ends with "agent_error" and the
//       engine's reason instead. Answers {"ok":true} at once; the events
//       follow.
//   POST /control/runs/schedule {"schedule_id"?, "session_id", "agent"?,
//       "phase", ...}  one "schedule_run" event with the members given.

#include "StubEngine.h"

#include <functional>
#include <string>

namespace stub {

// Set by the event routes: appends one event to the stream.
void setEventPublisher(std::function<void(const std::string &name, const std::string &data)> p);
// Appends one event; nothing before the event routes are installed.
void publishEvent(const std::string &name, const json &data);

// A step of a streamed turn was written for `sessionId`.
void noteTurnStep(const json &step, const std::string &sessionId);
// POST /approval or /question with this body was answered.
void noteDecision(const std::string &path, const json &body);

void installGlobalEventRoutes(StubEngine &engine);

} // namespace stub

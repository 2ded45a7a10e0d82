#pragma once

namespace stub {

class StubEngine;

// "/events", the engine's global event stream, and its test-control routes:
//   POST /control/events/emit   {"event","data"[,"id"]} or {"events":[...]}:
//       appends events; "data" is a JSON value (written compact) or a string
//       (written as it is); "id" replaces the id line ("" writes none).
//       Answers {"ids":[...]} with the sequence numbers given.
//   POST /control/events/flood  {"count","event","data"}: appends many at once.
//   POST /control/events/skill-recommendation  appends a well-formed
//       "skill.recommendation.v1" offer; members in the body replace its own
//       (a JSON merge patch).
//   POST /control/events/close  ends every open stream cleanly.
//   GET  /control/events/state  {"open","connections","last_id"}.
// Events get increasing numeric ids and are kept in <data-dir>/events.jsonl,
// so a restarted stub resumes a client that sends "last_event_id". Answering
// 503 goes through the generic POST /control/fail.
void installEventRoutes(StubEngine &engine);

} // namespace stub

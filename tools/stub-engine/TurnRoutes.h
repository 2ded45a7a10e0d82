#pragma once

namespace stub {

class StubEngine;

// The routes of a running turn and their test-control routes.
//
// POST /message with "Accept: text/event-stream" streams one turn: a scripted
// one when a test queued it, otherwise the default turn of TurnScripts.h
// (shaped like a real one, with prompt words that change it). With
// "inject_only" it accepts an injection (200, {"ok":true}) that a running
// default turn reports as "injected_committed"; without the streaming
// "Accept" it answers the whole reply as one JSON record. POST /sessions/<id>/edit streams a turn
// the same way, as do POST /sessions/<id>/side-chat (after checking its body) and POST
// /skill-recommendations/<id>/continue. That route and ".../dismiss" (which answers
// {"status":"dismissed"}) want the desktop's device-identity headers; a JSON status instead of the
// stream is scripted with /control/fail.
//
// POST /approval, /question, /cancel answer {"ok":true}; /cancel also ends the
// running default turns of its "session_id" (all of them without one); POST /queue answers a
// new "message_id"; DELETE /queue/<id> answers {"ok":true}; POST
// /inject/retract answers {"status":"retracted"}. Other answers are scripted
// with the generic POST /control/fail, delays with POST /control/gate.
//
// Test control:
//   POST /control/turns/script  {"steps":[...]} queues the next turn. Steps:
//       {"event","data"[,"id"]}  one record; "data" is a JSON value (written
//                                compact) or a string (written as it is)
//       {"raw":"text"}           bytes written as they are ("\\xff" style
//                                escapes are not decoded; use "raw_hex")
//       {"raw_hex":"ff0a"}       bytes given in hexadecimal
//       {"delay_ms":N}           a pause
//       {"flood":N,"event","data"}  N copies of one record in one write
//       {"hold_ms":N}            keep the turn open until the client leaves
//                                or N ms pass (a comment line every 15 s, as
//                                on every wait of a turn)
//       {"close":true}           break the connection (no clean end)
//   GET  /control/turns/state   {"open","started","completed","broken",
//                                "client_gone","queued_scripts"}
void installTurnRoutes(StubEngine &engine);

// Keeps every running turn as far as it came, as a stopped one is kept: the
// engine's shutdown breaks its turns off and their conversations stay.
void keepRunningTurns();

} // namespace stub

#pragma once

namespace stub {

class StubEngine;

// The engine's computer-use routes: "/local/computer-use/{topology,
// activity, preview, control, heartbeat, app-policy}", the risk intents
// "/local/computer-use/risk-intents/<id>" with "/decision", and
// "/permissions/always-allow". Every one but the topology requires the
// local-presence header (403 without it). Each answers a valid default
// unless a test scripted its next answers:
//   POST /control/computer-use/reply
//     {"method","path","status","headers":{...},"body" | "body_base64",
//      "content_type","repeat_bytes","chunk_bytes","chunk_delay_ms",
//      "close_after_bytes","delay_ms","count"}
//   a body of `repeat_bytes` "x" is streamed in chunks of `chunk_bytes`
//   (declared with its length), each after `chunk_delay_ms`; the
//   connection closes after `close_after_bytes` of them.
//   POST /control/computer-use/risk-intent  {"intent": {...}}  the intent
//   served for its id; its "target_digest" is computed here.
//   POST /control/computer-use/grant-expiry {"grant_expires_at": "..."}
//   GET  /control/computer-use/bytes-sent   {"bytes": N} of the last stream
//   POST /control/computer-use/coordinator
//     {"activity": {...}, "coordinator_instance_id"?, "revision"?, "emit"? (true)}
//   the activity coordinator: the revision moves on (or is set), the activity
//   becomes current ("terminal" ends it) and the snapshot route serves it;
//   the change is published as a "computer_use.activity" event. The lease
//   runs inside a turn of the activity's session, as an engine's does: the
//   session's first activity comes after the turn's "message_received" and
//   a running "computer_use" "tool_status"; the activity that ends it is
//   followed by the tool completed, "assistant_text" and "agent_reply" (the
//   message and the reply kept in the session's file as they come). "emit":
//   false publishes nothing.
//   POST /control/computer-use/frame {"lease_id","frame_id","revision",
//     "png_base64","width","height","cursor_x"?,"cursor_y"?}  the preview
//   served for that lease (409 for any other).
//   GET  /control/computer-use/received  {"heartbeats": [lease id, ...],
//     "controls": [request body, ...]} in order, failed heartbeats included
//   DELETE /control/computer-use            forgets scripts, intents, the
//   coordinator, the frame and what was received
void installComputerUseRoutes(StubEngine &engine);

} // namespace stub

#pragma once

// The stand-in's side of the conversation actions: retracting injected
// messages, the searchable text of stored sessions, the session file of a
// fork, and scripted side-chat answers.

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace stub {

class StubEngine;

// POST "/inject/retract" takes back a message no turn has taken in yet and
// answers "retracted", or "already_committed" for one a turn took in
// (LiveTurns) or that the test marked as taken into the running turn with
// POST "/control/inject/commit" {"client_message_id": id}.
// POST "/control/side-chat/answer" {"deltas": [texts], "tool": {"name",
// "args"}, "error": text, "done": text} scripts the next side chat's answer:
// the deltas, the tool's start and end, the error event, then done (each
// part optional, in this order).
void installActionRoutes(StubEngine &engine);

// The next scripted side chat answer as turn steps; null when none is queued.
nlohmann::json takeSideChatAnswer();

// The texts a search looks at, by message index: the record's own
// "messages" when it has them, else the messages of the session's file in
// the engine home (a user's text, a reply's text blocks joined).
std::vector<std::pair<size_t, std::string>> searchableTexts(const nlohmann::json &session);

// Writes the fork's session file: the first `count` messages of the source's
// file under the fork's id, agent and title. False when the source has no
// readable file or a name is not one plain path component.
bool writeForkSessionFile(const nlohmann::json &source, const nlohmann::json &fork, long count);

} // namespace stub

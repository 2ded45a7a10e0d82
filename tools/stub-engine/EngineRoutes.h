#pragma once

// The engine's own routes as the application's client uses them: status and
// control, agents and sessions, window capture and session suggestions.
// Sessions and agents are files under the stub's data folder; the control
// routes "/control/sessions" and "/control/agents" store them; the agents
// list answers each agent's skill and command counts from the skills and
// commands it holds. A conversation
// that only turns made (its file under the engine home) is renamed, pinned,
// moved and deleted through the same routes: its record is made from its
// file's summary when one of its attributes changes.

#include "StubEngine.h"

#include <map>
#include <string>

namespace stub {

void installEngineRoutes(StubEngine &engine);

// The number of sessions in each project, by the project's id.
std::map<std::string, int> projectSessionCounts();
// The sessions of a deleted project are in no project from now on.
void clearSessionProject(const std::string &projectId);
// Files a kept conversation under a project, as the message that began it
// asked; false when there is no such conversation or it cannot be stored.
bool fileSessionUnderProject(const std::string &sessionId, const std::string &projectId);

} // namespace stub

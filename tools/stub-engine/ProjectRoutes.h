#pragma once

// The engine's projects in creation order, kept one a file under the data
// folder's "projects" and read back at start: GET and POST "/projects", GET,
// PUT and DELETE "/projects/<id>" (DELETE only with confirm=true; its sessions
// stay, in no project). A project's "session_count" counts the sessions moved
// into it. "/control/projects" replaces the list with the records it is given
// as they stand, so tests can serve repeated ids or odd members.

#include "StubEngine.h"

namespace stub {

void installProjectRoutes(StubEngine &engine);

} // namespace stub

#pragma once

// The engine's projects, kept in memory in creation order: GET and POST
// "/projects", GET, PUT and DELETE "/projects/<id>" (DELETE only with
// confirm=true). "/control/projects" replaces the list with the records it is
// given as they stand, so tests can serve repeated ids or odd members.

#include "StubEngine.h"

namespace stub {

void installProjectRoutes(StubEngine &engine);

} // namespace stub

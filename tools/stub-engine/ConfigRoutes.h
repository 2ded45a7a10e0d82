#pragma once

#include <string>

namespace stub {

class StubEngine;

// The engine's global configuration, kept in the data folder's "config.json"
// with the instructions and the default agent's disabled MCP servers, and
// read back at start (empty on a first start).
//
// GET /config answers {"global": <stored>}. PATCH /config takes a JSON object
// of sections: a section that is an object is merged into the stored one
// field by field, any other value replaces it; the answer is
// {"status":"updated"}. A body that is not a JSON object answers 400, and so
// does one that gives an MCP server a command that is blank once trimmed.
void installConfigRoutes(StubEngine &engine);

// Adds `tool` to (or removes it from) the stored configuration's
// permissions.always_allow_tools and keeps it, as the engine does for its
// always-allow routes; false when it could not be stored (or the
// configuration routes are not installed).
bool setToolAlwaysAllowed(const std::string &tool, bool allowed);

} // namespace stub

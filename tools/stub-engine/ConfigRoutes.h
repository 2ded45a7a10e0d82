#pragma once

namespace stub {

class StubEngine;

// The engine's global configuration, kept in memory (empty at start).
//
// GET /config answers {"global": <stored>}. PATCH /config takes a JSON object
// of sections: a section that is an object is merged into the stored one
// field by field, any other value replaces it; the answer is
// {"status":"updated"}. A body that is not a JSON object answers 400.
void installConfigRoutes(StubEngine &engine);

} // namespace stub

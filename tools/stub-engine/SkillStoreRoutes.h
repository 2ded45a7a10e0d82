#pragma once

// Where new skills come from, in memory:
// - POST "/skills/upload" (force=true to replace): a multipart form of one
//   part "file" of type "application/zip". The skill's name and description
//   are the "name:" and "description:" lines of the archive's SKILL.md when
//   the archive stores it uncompressed, else the file's base name without
//   ".zip". A name already installed answers 409 with the five clash keys
//   unless forced; success answers 201 with the installed skill's summary.
//   "/control/skills/uploads" lists what arrived (file name, type, size,
//   force).
// - GET "/skills/downloadable" and POST "/skills/install/<name>": the
//   official catalogue ("installed" follows the installed skills; unknown
//   404, already installed 409). A downloaded official skill is the user's
//   ("install_source": "official"): it can be edited and removed.
// - GET "/skills/marketplace" (page, size and sort required; "q" matches slug,
//   name or description, case-insensitively), GET
//   "/skills/marketplace/entry/<slug>" (with "preview") and POST
//   "/skills/marketplace/install/<slug>" (unknown 404, an entry seeded with
//   "blocked": true 403, installed 409). An entry's "required_secrets" (not
//   listed) go to the installed skill, none of them configured.
// "/control/skills/store" seeds {"official": [...], "marketplace": [...],
// "stale": header value or null, "size": a page size to answer instead of the
// asked one}.

#include "StubEngine.h"

namespace stub {

void installSkillStoreRoutes(StubEngine &engine);

} // namespace stub

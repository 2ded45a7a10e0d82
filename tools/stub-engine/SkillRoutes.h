#pragma once

// The engine's installed skills, kept under the data folder ("skills/", one a
// file; "skills-disabled.json"; "skill-secrets.json" with each value as the
// keyring holds it) and read back at start: GET "/skills" (each with
// "default_agent_disabled" from the default agent's list), GET, PUT
// (description and prompt; a skill seeded with "conflict": true answers 409
// with both versions unless force=true) and DELETE (confirm=true; the skill
// also leaves the agents that had it and the default agent's list)
// "/skills/<name>"; POST and DELETE "/skills/disabled" with {"skill"}; PUT and
// DELETE "/skills/<name>/secrets", DELETE "/skills/<name>/secrets/<key>" (the
// skill's "configured_secrets" follow); GET "/skills/<name>/usage" from the
// agents stored under the data folder. "/control/skills" seeds skills as
// given ("replace": true drops the others first).

#include "StubEngine.h"

namespace stub {

void installSkillRoutes(StubEngine &engine);

// The installed skills, for the routes that install skills (upload, official
// and marketplace installs). Safe from any worker thread.
// The installed skill of that name, or null.
nlohmann::json installedSkill(const std::string &name);
// Adds or replaces a skill (by its "name").
void putInstalledSkill(const nlohmann::json &skill);
// Whether an installed skill carries this "marketplace_slug".
bool hasMarketplaceSkill(const std::string &slug);
// The listing form of a stored skill (no prompt).
nlohmann::json installedSummary(const nlohmann::json &skill);

} // namespace stub

#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace stub {

class StubEngine;

// The engine's digest of a consequential-risk target: "tdv1_" and the
// SHA-256, in lower-case hexadecimal, of the 36-byte domain tag followed by
// the target's canonical text. Written here from the wire form on purpose,
// apart from the application's code, so that agreeing digests prove the
// canonical form on both sides. `target` holds the target's members; its
// "target_digest", when present, is not covered.
std::string riskTargetDigest(const nlohmann::json &target);

// Test-control routes of the risk records:
//   POST /control/risk/target-digest  a target object -> {"target_digest": ...}
void installRiskRoutes(StubEngine &engine);

} // namespace stub

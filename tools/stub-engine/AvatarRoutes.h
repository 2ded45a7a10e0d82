#pragma once

// Agent pictures for the avatar pipeline's tests: GET "/test/avatars/<n>.png"
// answers a small PNG (a colour per n, 0 to 999), any other name 404.
// "/control/avatar-agents" {"count": N, "missing": [i, ...]} adds N agents
// "avatar-agent-<i>" whose avatars are those addresses on this engine's own
// port, the indices in "missing" pointing at "/test/avatars/missing.png".

#include "StubEngine.h"

namespace stub {

void installAvatarRoutes(StubEngine &engine);

// The PNG of picture n: 48 x 48, one colour, stored without compression.
std::string avatarPng(int n);

} // namespace stub

#pragma once

namespace stub {

class StubEngine;

// The engine's local account under "/local/auth/": sign-up with e-mail
// verification, sign-in, sign-out, password reset and the adopted API key.
// POST /control/auth/verify {"email"} confirms a pending sign-up.
void installAuthRoutes(StubEngine &engine);

} // namespace stub

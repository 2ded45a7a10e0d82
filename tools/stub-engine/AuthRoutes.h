#pragma once

namespace stub {

class StubEngine;

// The engine's local account under "/local/auth/": sign-up with e-mail
// verification, sign-in, sign-out, password reset and the adopted API key.
// ORLO_STUB_ACCOUNT=<e-mail>:<password> adds a verified, signed-out account.
// ORLO_STUB_SIGNED_IN=<e-mail> starts it with that verified account signed in
// (password "password").
// POST /control/auth/verify {"email"} confirms a pending sign-up.
// POST /control/auth/script {"login_steps"?: ["logging_in", "bootstrapping_key",
//     "signed_in"], "step_delay_ms"?: 200, "adopt_key"?: "ok" | "not_found" |
//     "platform_unsupported", "state_unsupported"?: false}: a sign-in answers with the first state and
//     moves through the others one delay apart; adopt-key answers 404 or 503
//     "platform_unsupported" until set back to "ok". Every state change is
//     also sent as "auth_state_changed" on "/events", with a stamp of its own.
//     "state_unsupported" makes GET /local/auth/state answer 503
//     "platform_unsupported". ORLO_STUB_AUTH_SCRIPT holds the same script
//     for a stand-in started by someone else.
void installAuthRoutes(StubEngine &engine);

} // namespace stub

#pragma once

// Pairing a phone with this computer, in memory. POST "/remote/pairing-code"
// answers a fresh six-digit code valid for ten minutes (or the answer given
// to POST "/control/remote/code" once); GET "/remote/pairings" lists every
// controller, revoked ones with "revoked_at"; POST "/remote/revoke" revokes
// all of them. Every route wants the local-presence header. The control port
// adds a claiming phone with POST "/control/remote/claim" ({"display_name",
// "platform", "app_version", "paired_at", "last_seen_at"}, all optional) and
// empties the list with DELETE "/control/remote". Delays and scripted
// refusals come from "/control/fail" like on every route.

#include "StubEngine.h"

namespace stub {

void installRemotePairingRoutes(StubEngine &engine);

} // namespace stub

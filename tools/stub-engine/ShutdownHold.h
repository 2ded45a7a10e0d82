#pragma once

namespace stub {

class StubEngine;

// The test-control side of POST /shutdown: POST /control/shutdown/hold
// makes the engine hold back its answer to "/shutdown" (and its exit) until
// POST /control/shutdown/release, or at most 30 seconds; GET
// /control/shutdown/state answers {"held": bool, "requests": count}.
void installShutdownHoldRoutes(StubEngine &engine);

// Called by the /shutdown handler: counts the request and waits while the
// answer is held back.
void waitWhileShutdownHeld();

} // namespace stub

#pragma once

namespace vantor::platform {

// True when the kernel reports a 64-bit ARM machine ("aarch64"). Asked anew
// at every call; a failed query gives false.
bool isArm64Machine();

} // namespace vantor::platform

#pragma once

namespace vantor::MacHardware {

// Whether the machine has the processor family that episodic memory and
// meeting capture need: a 64-bit ARM machine. Asked of the kernel at every
// call; a failed query gives false.
bool isAppleSilicon();

} // namespace vantor::MacHardware

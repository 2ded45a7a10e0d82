/*
 * Passes the platform layer's ARM answer on without storing it.
 */
#include "engine/supervisor/HardwareCheck.h"

#include "platform/Hardware.h"

namespace vantor::MacHardware {

bool isAppleSilicon()
{
    return platform::isArm64Machine();
}

} // namespace vantor::MacHardware

#include "platform/Hardware.h"

#include <cstring>

#include <sys/utsname.h>

namespace vantor::platform {

bool isArm64Machine()
{
    utsname name {};
    if (uname(&name) != 0)
        return false;
    return std::strcmp(name.machine, "aarch64") == 0 || std::strcmp(name.machine, "arm64") == 0;
}

} // namespace vantor::platform

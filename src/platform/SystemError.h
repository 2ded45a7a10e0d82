#pragma once

#include <QString>

#include <cstring>

namespace vantor::platform {

// The system's text for an errno value, in the user's locale.
inline QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace vantor::platform

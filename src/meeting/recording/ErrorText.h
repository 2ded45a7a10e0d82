#pragma once

#include "platform/Error.h"

#include <exception>

namespace vantor::meeting {

// The text of a caught exception, stored: a typed error's message, else
// what(); "unknown error" for one that is not a std::exception.
inline QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return describeError(e);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace vantor::meeting

#pragma once

#include "platform/Error.h"

#include <QString>

namespace vantor::platform {

// A folder or file could not be moved into place; the message names the
// paths and the system's reason.
class PathExchangeError : public Error
{
public:
    using Error::Error;
};

// Puts `from` at `to` in one step. An existing `to` is exchanged with `from`
// (the old one ends up at `from`, for the caller to remove), so readers see
// the old tree or the new one, never a mix or neither. On file systems
// without the exchange, the old one is moved aside to `from` + ".previous"
// first and put back when the move fails. Both must be on one file system.
// Throws PathExchangeError; `to` is then as it was.
void exchangeIntoPlace(const QString &from, const QString &to);

} // namespace vantor::platform

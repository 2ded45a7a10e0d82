#include "engine/client/DaemonLocalPresence.h"

#include "core/Json.h"

namespace vantor::DaemonLocalPresence {

QString makeToken()
{
    const QString current = qEnvironmentVariable(environmentVariable);
    // Only the engine's launch hands the token on (in its own environment):
    // the application's environment drops it, so that no other child (the
    // login-shell probe, helpers, tools) ever inherits it.
    qunsetenv(environmentVariable);
    if (!current.trimmed().isEmpty())
        return current;
    return json::newUuidString() + u'-' + json::newUuidString();
}

QString token()
{
    // Function-local statics are initialised once, also under concurrent first use.
    static const QString value = makeToken();
    return value;
}

} // namespace vantor::DaemonLocalPresence

#include "engine/client/DaemonLocalPresence.h"

#include "core/Json.h"

namespace vantor::DaemonLocalPresence {

QString makeToken()
{
    const QString current = qEnvironmentVariable(environmentVariable);
    if (!current.trimmed().isEmpty())
        return current;
    const QString fresh = json::newUuidString() + u'-' + json::newUuidString();
    qputenv(environmentVariable, fresh.toUtf8());
    return fresh;
}

QString token()
{
    // Function-local statics are initialised once, also under concurrent first use.
    static const QString value = makeToken();
    return value;
}

} // namespace vantor::DaemonLocalPresence

#include "engine/supervisor/DaemonPaths.h"

#include "platform/Paths.h"

#include <QDir>
#include <QProcessEnvironment>

namespace vantor::DaemonPaths {

QString appSupportDirectory()
{
    // The same folder platform::Paths::appDataDir() gives, without creating it.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    const QString base = xdg.startsWith(u'/')
            ? xdg
            : platform::Paths::homeDir() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + u'/' + platform::Paths::bundleIdentifier());
}

QString socketPath()
{
    return appSupportDirectory() + QStringLiteral("/daemon.sock");
}

QString pidfilePath()
{
    return appSupportDirectory() + QStringLiteral("/daemon.pid");
}

} // namespace vantor::DaemonPaths

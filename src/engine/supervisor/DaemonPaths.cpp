#include "engine/supervisor/DaemonPaths.h"

#include "platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace vantor::DaemonPaths {

namespace {
constexpr auto socketName = QLatin1StringView("/daemon.sock");
} // namespace

QString appSupportDirectory()
{
    // The same folder platform::Paths::appDataDir() gives, without creating it.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    const QString base = xdg.startsWith(u'/')
            ? xdg
            : platform::Paths::homeDir() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + u'/' + platform::Paths::bundleIdentifier());
}

QString socketPathIn(const QString &dataDirectory, const QString &runtimeDirectory)
{
    const QString inData = dataDirectory + socketName;
    if (inData.toUtf8().size() <= maxSocketPathBytes || runtimeDirectory.isEmpty())
        return inData;
    return QDir::cleanPath(runtimeDirectory + u'/' + platform::Paths::bundleIdentifier())
            + socketName;
}

QString socketPath()
{
    const QString data = appSupportDirectory();
    if ((data + socketName).toUtf8().size() <= maxSocketPathBytes)
        return data + socketName;
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Qt's runtime location checks the folder's owner and mode and has a
    // private fallback when the variable is missing.
    const QString runtime = xdg.startsWith(u'/')
            ? xdg
            : QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return socketPathIn(data, runtime);
}

QString pidfilePath()
{
    return appSupportDirectory() + QStringLiteral("/daemon.pid");
}

} // namespace vantor::DaemonPaths

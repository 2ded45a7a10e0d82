/*
 * Works out where the application reads and writes its files, from environment variables with
 * fallbacks under the home folder. The data, config, cache and state lookups go through
 * xdgFolder() for the base and then privateSubfolder(), which creates the application's own folder
 * there, so asking for one of these paths touches the disk. Nothing is cached: a changed variable
 * takes effect at the next call.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace vantor::platform {

namespace {

QString xdgFolder(const char *variable, const QString &fallbackUnderHome)
{
    // Unset, empty and relative values all fall back: with HOME=/home/u, XDG_CACHE_HOME=cache
    // gives /home/u/.cache.
    const QByteArray value = qgetenv(variable);
    // The XDG rules ignore relative paths.
    if (!value.isEmpty() && QDir::isAbsolutePath(QString::fromLocal8Bit(value)))
        return QDir::cleanPath(QString::fromLocal8Bit(value));
    return QDir::cleanPath(Paths::homeDir() + u'/' + fallbackUnderHome);
}

QString privateSubfolder(const QString &base)
{
    const QString path = base + u'/' + Paths::bundleIdentifier();
    Paths::ensurePrivateDir(path);
    return path;
}

} // namespace

QString Paths::bundleIdentifier()
{
    return QStringLiteral("run.morvane.quillmar");
}

bool Paths::ensurePrivateDir(const QString &path)
{
    // mkpath() also succeeds for a folder that already exists, so its mode is set again at each
    // call. Parents made on the way keep their default mode.
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path,
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                         | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

QString Paths::appDataDir()
{
    return privateSubfolder(xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")));
}

QString Paths::appConfigDir()
{
    return privateSubfolder(xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")));
}

QString Paths::cacheDir()
{
    return privateSubfolder(xdgFolder("XDG_CACHE_HOME", QStringLiteral(".cache")));
}

QString Paths::stateDir()
{
    return privateSubfolder(xdgFolder("XDG_STATE_HOME", QStringLiteral(".local/state")));
}

QString Paths::tempDir()
{
    const QString path = cacheDir() + QStringLiteral("/tmp");
    ensurePrivateDir(path);
    return path;
}

QString Paths::desktopDir()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QDir::cleanPath(desktop) != homeDir() && QFileInfo(desktop).isDir())
        return QDir::cleanPath(desktop);
    return homeDir();
}

QString Paths::homeDir()
{
    const QByteArray home = qgetenv("HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(home));
    return QDir::homePath();
}

QString Paths::engineHome()
{
    return homeDir() + QStringLiteral("/.morvane");
}

QString Paths::executableDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object, Qt cannot tell the folder, so the link to the running program
    // is resolved and its last part dropped: /opt/v/bin/tool gives /opt/v/bin.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

QString Paths::helperDir()
{
    return QDir::cleanPath(executableDir() + QStringLiteral("/../libexec/vantor-dadeziz"));
}

} // namespace vantor::platform

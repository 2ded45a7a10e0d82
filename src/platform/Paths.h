#pragma once

#include <QString>

namespace vantor::platform {

// Where the application keeps its files. Everything derives from HOME and the
// XDG variables, so tests point all of it at a temporary folder by setting
// those variables before the first call.
class Paths
{
public:
    // Reverse-domain name of the application's own folders.
    static QString bundleIdentifier();

    // $XDG_DATA_HOME/run.morvane.quillmar, created with mode 0700.
    static QString appDataDir();
    // $XDG_CONFIG_HOME/run.morvane.quillmar, created with mode 0700.
    static QString appConfigDir();
    // $XDG_CACHE_HOME/run.morvane.quillmar, created with mode 0700.
    static QString cacheDir();
    // $XDG_STATE_HOME/run.morvane.quillmar (logs that outlive a run), created
    // with mode 0700.
    static QString stateDir();
    // A temporary folder private to the user (inside the cache folder, never a
    // fixed name in the shared /tmp), created with mode 0700.
    static QString tempDir();

    static QString homeDir();
    // The person's desktop folder as the desktop names it (XDG_DESKTOP_DIR,
    // usually ~/Desktop) when it exists, else the home folder: nothing is
    // made in their home for it.
    static QString desktopDir();
    // The engine's home, shared with the engine: ~/.morvane (not created here).
    static QString engineHome();

    // Folder of the running executable.
    static QString executableDir();
    // Bundled helpers: <executable dir>/../libexec/vantor-dadeziz
    static QString helperDir();

    // Creates `path` (and parents) and restricts it to the owner. Returns false
    // when the folder cannot be made.
    static bool ensurePrivateDir(const QString &path);
};

} // namespace vantor::platform

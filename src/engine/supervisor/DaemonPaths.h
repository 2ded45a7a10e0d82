#pragma once

#include <QString>

namespace vantor::DaemonPaths {

// The application's data folder, where the engine's socket "daemon.sock" and
// pid file "daemon.pid" lie. Only builds the paths; nothing is created.
QString appSupportDirectory();

// A unix socket address holds at most this many bytes of path.
inline constexpr int maxSocketPathBytes = 107;

// "daemon.sock" in the data folder; when that path is too long for a socket
// address, in the user's runtime folder instead (run.morvane.quillmar inside
// $XDG_RUNTIME_DIR). The supervisor passes whichever it is to the engine.
QString socketPath();
QString pidfilePath();

// The socket path for a given data folder and runtime folder.
QString socketPathIn(const QString &dataDirectory, const QString &runtimeDirectory);

} // namespace vantor::DaemonPaths

#pragma once

#include <QString>

namespace vantor::DaemonPaths {

// The application's data folder, where the engine's socket "daemon.sock" and
// pid file "daemon.pid" lie. Only builds the path.
QString appSupportDirectory();

QString socketPath();
QString pidfilePath();

} // namespace vantor::DaemonPaths

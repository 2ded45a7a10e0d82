#pragma once

namespace vantor::platform {

// Turns SIGTERM, SIGINT and SIGHUP into an orderly QCoreApplication::quit(),
// so that a logout, `kill` or Ctrl+C runs the same shutdown as the Quit
// command (the engine the application started is stopped, settings are
// flushed). Call once, after the application object exists.
void quitOnTerminationSignals();

} // namespace vantor::platform

#pragma once

#include <QString>

namespace vantor::platform {

// True when the process runs inside a test harness that hosts the whole
// application ("XCTestConfigurationFilePath" in the environment); computed
// once per process. The engine supervisor and the termination sequence leave
// the engine alone then.
bool isRunningUnderXCTest();

// True for an automated run: VANTOR_AUTOMATION is exactly "1", or the test
// harness variable is present. Read at every call.
bool isAutomatedRun();

// The folder the engine runs in: the private temporary folder in automated
// runs, otherwise "Dadeziz" in the home folder. Only builds the path.
QString engineWorkingDirectory();

} // namespace vantor::platform

#pragma once

#include <QMap>
#include <QString>

namespace vantor {

// Switches that tell an automated test or scripted run from a person at the
// desktop, read from the process environment. "VANTOR_AUTOMATION" counts
// only when it is exactly "1"; "XCTestConfigurationFilePath" marks a unit
// test run whenever it is present, empty or not (the test harness sets it for
// tests that must keep away from the keyring and the engine).

// True when `environment` maps VANTOR_AUTOMATION to "1" or has the unit-test
// marker.
bool isAutomationEnvironment(const QMap<QString, QString> &environment);

// Computed once per process on first use, then fixed; any thread.
bool isAutomationRun();
bool isUnitTestRun();
bool isOutsideUnitTests();

// The folder the engine supervisor's commands run in: the temporary folder
// in an automated environment (read at every call), otherwise the person's
// desktop folder when it exists, else their home folder.
QString commandWorkingDirectory();

// The process environment as a map.
QMap<QString, QString> processEnvironment();

} // namespace vantor

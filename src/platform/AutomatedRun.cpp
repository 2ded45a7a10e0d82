/*
 * Derives from environment variables whether the process runs automated, and picks the engine's
 * folder from that answer.
 */
#include "platform/AutomatedRun.h"

#include "platform/Paths.h"

#include <QtGlobal>

namespace vantor::platform {

namespace {
constexpr char kHarnessVariable[] = "XCTestConfigurationFilePath";
}

bool isRunningUnderXCTest()
{
    // The static keeps the first answer, so later environment changes show in isAutomatedRun() but
    // not here.
    static const bool underHarness = qEnvironmentVariableIsSet(kHarnessVariable);
    return underHarness;
}

bool isAutomatedRun()
{
    return qEnvironmentVariable("VANTOR_AUTOMATION") == QLatin1String("1")
            || qEnvironmentVariableIsSet(kHarnessVariable);
}

QString engineWorkingDirectory()
{
    if (isAutomatedRun())
        return Paths::tempDir();
    return Paths::homeDir() + QStringLiteral("/Dadeziz");
}

} // namespace vantor::platform

/*
 * Decides from environment variables whether the process runs under automation or a unit test; the
 * cached switches keep the answer from their first use, while the command folder is chosen from a
 * fresh reading at each call.
 */
#include "core/AutomatedRun.h"

#include "platform/Paths.h"

#include <QProcessEnvironment>

namespace vantor {

namespace {
constexpr QLatin1StringView kAutomationVariable("VANTOR_AUTOMATION");
constexpr QLatin1StringView kUnitTestVariable("XCTestConfigurationFilePath");
} // namespace

QMap<QString, QString> processEnvironment()
{
    QMap<QString, QString> out;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : environment.keys())
        out.insert(name, environment.value(name));
    return out;
}

bool isAutomationEnvironment(const QMap<QString, QString> &environment)
{
    // The iterator may be dereferenced only after the comparison with cend(), since the variable
    // is usually not set.
    const auto automation = environment.constFind(kAutomationVariable);
    return (automation != environment.cend() && *automation == u"1")
            || environment.contains(kUnitTestVariable);
}

// Function-local statics: initialised once, thread-safely, on first read.
bool isAutomationRun()
{
    static const bool value = isAutomationEnvironment(processEnvironment());
    return value;
}

bool isUnitTestRun()
{
    static const bool value = processEnvironment().contains(kUnitTestVariable);
    return value;
}

bool isOutsideUnitTests()
{
    static const bool value = !processEnvironment().contains(kUnitTestVariable);
    return value;
}

QString commandWorkingDirectory()
{
    // Bypasses the cached isAutomationRun(), so a variable set after that switch was first read
    // still changes the folder.
    if (isAutomationEnvironment(processEnvironment()))
        return platform::Paths::tempDir();
    return platform::Paths::desktopDir();
}

} // namespace vantor

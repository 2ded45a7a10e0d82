// Starts `sleep 300` as its child, tied to this process unless --plain, prints
// the child's pid and runs until it is killed.
#include "platform/ChildProcess.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QProcess child;
    child.setProgram(QStringLiteral("sleep"));
    child.setArguments({QStringLiteral("300")});
    if (!application.arguments().contains(QStringLiteral("--plain")))
        vantor::platform::endWithThisProcess(child);
    child.start();
    if (!child.waitForStarted(30000))
        return 1;
    std::printf("%lld\n", static_cast<long long>(child.processId()));
    std::fflush(stdout);
    return application.exec();
}

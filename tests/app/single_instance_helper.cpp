// A process that takes part in the single-instance hand-over the way the
// application does, for tests that need a second (or a crashing) process.
//   single_instance_helper <folder> primary        holds the instance; prints "primary"
//   single_instance_helper <folder> send ARGS...   hands ARGS' deep links over
#include "app/shell/ShellCommands.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return 64;
    vantor::platform::SingleInstance instance(args.at(1));
    const auto role = instance.start();
    if (args.at(2) == u"primary") {
        if (role != vantor::platform::SingleInstance::Role::primary)
            return 3;
        std::puts("primary");
        std::fflush(stdout);
        return app.exec();
    }
    if (role != vantor::platform::SingleInstance::Role::secondary)
        return 4;
    return instance.sendToPrimary(vantor::app::ShellCommands::instanceMessage(args.mid(3))) ? 0 : 2;
}

#include "platform/ChildProcess.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace vantor::platform {

void endWithThisProcess(QProcess &child)
{
    const pid_t parent = ::getpid();
    child.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // This process may have gone between the fork and the line above:
        // the signal would then never come.
        if (::getppid() != parent)
            ::_exit(127);
    });
}

} // namespace vantor::platform

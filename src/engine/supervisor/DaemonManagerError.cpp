#include "engine/supervisor/DaemonManagerError.h"

namespace vantor {

DaemonManagerError DaemonManagerError::processFailed(int status)
{
    return DaemonManagerError(Case::processFailed, status,
                              QStringLiteral("Command failed with exit status %1").arg(status));
}

DaemonManagerError DaemonManagerError::binaryNotFound()
{
    return DaemonManagerError(
            Case::binaryNotFound, 0,
            QStringLiteral("Engine not found \u2014 update Vantor Dadeziz to reinstall"));
}

DaemonManagerError DaemonManagerError::timedOut(int limitMs)
{
    return DaemonManagerError(Case::timedOut, limitMs,
                              QStringLiteral("Command did not finish within %1 ms").arg(limitMs));
}

} // namespace vantor

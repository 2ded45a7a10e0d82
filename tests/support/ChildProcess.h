#pragma once

#include <QProcess>

namespace vantor::test {

// Ends a child the test started: asks it to terminate, then kills it.
inline void endChild(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

} // namespace vantor::test

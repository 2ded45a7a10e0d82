#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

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

// What a short-lived tool (xdotool, xprop, pactl) printed, trimmed; empty
// when it cannot be started or does not end in time.
inline QString outputOf(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000)) {
        endChild(process);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace vantor::test

/*
 * Runs a stub engine as a child process and reads the two ports it reports from its standard
 * output. The process object belongs to the caller, and a default result stands for a failed start
 * or no port report in time.
 */
#include "app/shell/SampleStandInEngine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>

namespace vantor::app {

namespace {

QString stubProgram()
{
    const QString named = qEnvironmentVariable("ORLO_STUB_BIN");
    if (!named.isEmpty())
        return named;
    return QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral("../../tools/stub-engine/orlo-stub"));
}

} // namespace

SampleStandInPorts startSampleStandInEngine(QProcess &process, const QString &dataDir)
{
    process.setProgram(stubProgram());
    process.setArguments({QStringLiteral("daemon"), QStringLiteral("start"),
                          QStringLiteral("--port"), QStringLiteral("0"),
                          QStringLiteral("--control-port"), QStringLiteral("0"),
                          QStringLiteral("--data-dir"), dataDir});
    // Only the child's error output goes to our own; its standard output stays readable for the
    // port search below.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted(5000))
        return {};
    static const QRegularExpression ready(QStringLiteral("port=(\\d+) control_port=(\\d+)"));
    QByteArray output;
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // All reads share the ten seconds. The minimum of 1 ms covers a deadline that runs out
        // just after the loop's test.
        if (!process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        output += process.readAll();
        const QRegularExpressionMatch match = ready.match(QString::fromUtf8(output));
        if (match.hasMatch())
            return {match.captured(1).toInt(), match.captured(2).toInt()};
    }
    return {};
}

} // namespace vantor::app

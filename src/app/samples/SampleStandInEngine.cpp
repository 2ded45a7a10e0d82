/*
 * Launches the stub engine as a child process, learns its ports from what it prints, and stops it
 * again when its owner goes. SampleStandIn ties the process to a temporary folder;
 * postSampleControl then talks to the control port, so it is of use only after start() has
 * returned true.
 */
#include "app/samples/SampleStandInEngine.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

#include <cstdio>
#include <memory>

namespace vantor::app {

namespace {

// An empty variable counts as unset. The fallback is relative to the executable's folder, not the
// working directory.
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
    // Errors go straight to this program's stderr, while stdout stays readable here for the port
    // line.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted(5000))
        return {};
    // "port=40123 control_port=40124" gives engine 40123 and control 40124.
    static const QRegularExpression ready(QStringLiteral("port=(\\d+) control_port=(\\d+)"));
    // Collected across reads, because the two parts of the pattern may arrive in separate chunks.
    QByteArray output;
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // Each wait gets only what is left of the ten seconds in total. False means that time ran
        // out or the process ended.
        if (!process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        output += process.readAll();
        const QRegularExpressionMatch match = ready.match(QString::fromUtf8(output));
        if (match.hasMatch())
            return {match.captured(1).toInt(), match.captured(2).toInt()};
    }
    // The process may still be running at this point; stopping it is left to the owner of
    // `process`.
    return {};
}

// Runs before the members are destroyed, so the process is asked to end while its folder still
// exists. If three seconds are not enough, QProcess kills it in its own destructor, before the
// folder is removed.
SampleStandIn::~SampleStandIn()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    m_process.waitForFinished(3000);
}

bool SampleStandIn::start()
{
    m_ports = startSampleStandInEngine(m_process, path(QStringLiteral("stub")));
    if (m_ports.engine != 0)
        return true;
    std::fputs("vantor-dadeziz: the stand-in engine did not start\n", stderr);
    return false;
}

// `network` is held by reference and must outlive the request, whereas path and body are the
// coroutine's own copies.
QCoro::Task<> postSampleControl(QNetworkAccessManager &network, int port, QString path,
                                QJsonObject body)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(5000);
    // Owned by the coroutine, so the reply is deleted once the wait below is over, including after
    // the five-second timeout.
    std::unique_ptr<QNetworkReply> reply(
            network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    co_await qCoro(reply.get()).waitForFinished();
}

} // namespace vantor::app

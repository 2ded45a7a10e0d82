#include "support/StubEngineProcess.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTest>

namespace vantor::test {

StubEngineProcess::StubEngineProcess() = default;

StubEngineProcess::~StubEngineProcess()
{
    stop();
}

bool StubEngineProcess::start(const QStringList &extraArguments)
{
    const QString program = qEnvironmentVariable("ORLO_STUB_BIN");
    if (program.isEmpty()) {
        qWarning("ORLO_STUB_BIN is not set");
        return false;
    }
    m_process.setProgram(program);
    m_process.setArguments(QStringList {QStringLiteral("daemon"), QStringLiteral("start"),
                                        QStringLiteral("--port"), QStringLiteral("0"),
                                        QStringLiteral("--control-port"), QStringLiteral("0"),
                                        QStringLiteral("--data-dir"), m_dataDir.path()}
                           + extraArguments);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(5000))
        return false;
    static const QRegularExpression ready(QStringLiteral(R"(port=(\d+) control_port=(-?\d+))"));
    QByteArray output;
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (!m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        output += m_process.readAll();
        const auto m = ready.match(QString::fromUtf8(output));
        if (m.hasMatch()) {
            m_port = m.captured(1).toInt();
            m_controlPort = m.captured(2).toInt();
            return true;
        }
    }
    qWarning("orlo-stub did not report its ports: %s", output.constData());
    return false;
}

void StubEngineProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QUrl StubEngineProcess::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    return url;
}

QByteArray StubEngineProcess::controlCall(const QByteArray &verb, const QString &path,
                                          const QByteArray &body)
{
    QNetworkAccessManager network;
    QUrl url = baseUrl();
    url.setPort(m_controlPort);
    const int queryAt = path.indexOf(u'?');
    url.setPath(queryAt < 0 ? path : path.left(queryAt));
    if (queryAt >= 0)
        url.setQuery(path.mid(queryAt + 1));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(5000);
    QNetworkReply *reply = network.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray answer = reply->readAll();
    if (reply->error() != QNetworkReply::NoError)
        qWarning("control call %s %s failed: %s", verb.constData(), qPrintable(path),
                 qPrintable(reply->errorString()));
    reply->deleteLater();
    return answer;
}

QJsonArray StubEngineProcess::requests(const QString &path)
{
    QString route = QStringLiteral("/control/requests");
    if (!path.isEmpty())
        route += QStringLiteral("?path=") + QString::fromUtf8(QUrl::toPercentEncoding(path));
    return QJsonDocument::fromJson(controlCall("GET", route)).array();
}

void StubEngineProcess::clearRequests()
{
    controlCall("DELETE", QStringLiteral("/control/requests"));
}

void StubEngineProcess::clearFailures()
{
    controlCall("DELETE", QStringLiteral("/control/fail"));
}

void StubEngineProcess::failNext(const QString &method, const QString &path, int status,
                                 const QByteArray &body, int count)
{
    const QJsonObject rule {{QStringLiteral("method"), method},
                            {QStringLiteral("path"), path},
                            {QStringLiteral("status"), status},
                            {QStringLiteral("body"), QString::fromUtf8(body)},
                            {QStringLiteral("count"), count}};
    controlCall("POST", QStringLiteral("/control/fail"), QJsonDocument(rule).toJson());
}

} // namespace vantor::test

#include "support/StubProcess.h"

#include "support/ChildProcess.h"
#include "support/TimeBudget.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrl>

#include <csignal>
#include <sys/prctl.h>

namespace vantor::test {

// Runs after the members of a derived class are destroyed. Derived classes therefore call stop()
// in their own destructors too, while the temporary folders their process uses still exist.
StubProcess::~StubProcess()
{
    stop();
}

// Returns true only once both ports have been read from the program's standard output. If that
// does not happen within 10 seconds, or the program ends early, it warns with the output received
// so far.
bool StubProcess::launch(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty()) {
        qWarning("the stand-in's executable is not named");
        return false;
    }
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    // Only the error output goes to the test's own; standard output stays readable here for the
    // line with the ports.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that dies at once (a sanitizer report ends it without unwinding)
    // takes its stand-in with it: one left running would hold the test's
    // output open, and CTest would wait for it until the test's time-out.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process.start();
    if (!m_process.waitForStarted(5000))
        return false;
    // A line "port=40123 control_port=40124" gives 40123 and 40124. The pattern also accepts a
    // negative control port.
    static const QRegularExpression ready(QStringLiteral(R"(port=(\d+) control_port=(-?\d+))"));
    QByteArray output;
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // The deadline can pass between the loop's check and this call, so the wait is kept to at
        // least 1 ms.
        if (!m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        // Output can arrive in pieces, so it is collected and the whole text is matched again each
        // time.
        output += m_process.readAll();
        const auto m = ready.match(QString::fromUtf8(output));
        if (m.hasMatch()) {
            m_port = m.captured(1).toInt();
            m_controlPort = m.captured(2).toInt();
            return true;
        }
    }
    qWarning("%s did not report its ports: %s", qPrintable(program), output.constData());
    return false;
}

void StubProcess::stop()
{
    endChild(m_process);
}

QByteArray StubProcess::controlCall(const QByteArray &verb, const QString &path,
                                    const QByteArray &body)
{
    return call(m_controlPort, verb, path, body);
}

QByteArray StubProcess::apiCall(const QByteArray &verb, const QString &path, const QByteArray &body)
{
    return call(m_port, verb, path, body);
}

// Waits in a local event loop, so timers and slots of the calling thread can run before this
// returns. A failed call only warns: the result is whatever body arrived, perhaps empty, and
// callers that parse it as JSON then end up with empty values.
QByteArray StubProcess::call(int port, const QByteArray &verb, const QString &path,
                             const QByteArray &body)
{
    QNetworkAccessManager network;
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port);
    // setPath() would encode a question mark as part of the path, so the query is split off first:
    // "/control/requests?path=%2Fa" becomes the path "/control/requests" and the query
    // "path=%2Fa".
    const int queryAt = path.indexOf(u'?');
    url.setPath(queryAt < 0 ? path : path.left(queryAt));
    if (queryAt >= 0)
        url.setQuery(path.mid(queryAt + 1));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Generous: a sanitizer build of the stand-in takes seconds to write a
    // long seeded session.
    request.setTransferTimeout(30000 * test::timeBudgetFactor);
    QNetworkReply *reply = network.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray answer = reply->readAll();
    if (reply->error() != QNetworkReply::NoError)
        qWarning("call %s %s on port %d failed: %s", verb.constData(), qPrintable(path), port,
                 qPrintable(reply->errorString()));
    reply->deleteLater();
    return answer;
}

QJsonArray StubProcess::requests(const QString &path)
{
    QString route = QStringLiteral("/control/requests");
    // Encoding keeps characters such as & and ? in the path from being read as query syntax;
    // "/v1/a" is sent as "%2Fv1%2Fa".
    if (!path.isEmpty())
        route += QStringLiteral("?path=") + QString::fromUtf8(QUrl::toPercentEncoding(path));
    return QJsonDocument::fromJson(controlCall("GET", route)).array();
}

QJsonObject StubProcess::lastRequest(const QString &path)
{
    const QJsonArray recorded = requests(path);
    // last() must not be called on an empty array, so no recorded request yields an empty object.
    return recorded.isEmpty() ? QJsonObject() : recorded.last().toObject();
}

void StubProcess::clearRequests()
{
    controlCall("DELETE", QStringLiteral("/control/requests"));
}

// Addresses the route that both failNext() and delayNext() post to, so it concerns delays as well
// as failures.
void StubProcess::clearFailures()
{
    controlCall("DELETE", QStringLiteral("/control/fail"));
}

void StubProcess::failNext(const QString &method, const QString &path, int status,
                           const QByteArray &body, int count)
{
    const QJsonObject rule {{QStringLiteral("method"), method},
                            {QStringLiteral("path"), path},
                            {QStringLiteral("status"), status},
                            {QStringLiteral("body"), QString::fromUtf8(body)},
                            {QStringLiteral("count"), count}};
    controlCall("POST", QStringLiteral("/control/fail"), QJsonDocument(rule).toJson());
}

// Sends no status, unlike failNext(). The query is included even when it is empty.
void StubProcess::delayNext(const QString &method, const QString &path, int delayMs,
                            const QJsonObject &query, int count)
{
    const QJsonObject rule {{QStringLiteral("method"), method},
                            {QStringLiteral("path"), path},
                            {QStringLiteral("delay_ms"), delayMs},
                            {QStringLiteral("query"), query},
                            {QStringLiteral("count"), count}};
    controlCall("POST", QStringLiteral("/control/fail"), QJsonDocument(rule).toJson());
}

} // namespace vantor::test

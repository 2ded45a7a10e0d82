#include "support/StubCloudProcess.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>

namespace vantor::test {

namespace {

// Blocks until openssl ends, for at most 30 seconds. The wait also fails when the program cannot
// be started, so a missing openssl ends here as a false result. Error output is merged into the
// normal output so that the warning can show openssl's own message.
bool runOpenssl(const QStringList &arguments, const QString &folder)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        qWarning("openssl %s failed: %s", qPrintable(arguments.join(u' ')),
                 openssl.readAll().constData());
        return false;
    }
    return true;
}

// A test authority and a certificate for 127.0.0.1 signed by it.
bool makeCertificates(const QString &folder)
{
    // Shared by both key requests. Without -nodes openssl would ask for a passphrase for the new
    // key, and nobody is there to type one.
    const QStringList ec {QStringLiteral("-newkey"), QStringLiteral("ec"),
                          QStringLiteral("-pkeyopt"),
                          QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // The order matters, as each step reads files of an earlier one: the first writes ca.key and
    // ca.pem, the second server.key and server.csr, and the third signs that request with the
    // authority's key into server.pem. The first failure skips the rest. All names are relative,
    // which works because runOpenssl() sets the working directory to the folder.
    return runOpenssl(QStringList {QStringLiteral("req"), QStringLiteral("-x509")} + ec
                              + QStringList {QStringLiteral("-keyout"), QStringLiteral("ca.key"),
                                             QStringLiteral("-out"), QStringLiteral("ca.pem"),
                                             QStringLiteral("-days"), QStringLiteral("2"),
                                             QStringLiteral("-subj"),
                                             QStringLiteral("/CN=morvane-stub test authority"),
                                             QStringLiteral("-addext"),
                                             QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                             QStringLiteral("-addext"),
                                             QStringLiteral("keyUsage=critical,keyCertSign")},
                      folder)
            && runOpenssl(
                    QStringList {QStringLiteral("req")} + ec
                            + QStringList {QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                           QStringLiteral("-out"), QStringLiteral("server.csr"),
                                           QStringLiteral("-subj"),
                                           QStringLiteral("/CN=127.0.0.1")},
                    folder)
            && runOpenssl(QStringList {QStringLiteral("x509"), QStringLiteral("-req"),
                                       QStringLiteral("-in"), QStringLiteral("server.csr"),
                                       QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                                       QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                                       QStringLiteral("-CAcreateserial"), QStringLiteral("-days"),
                                       QStringLiteral("2"), QStringLiteral("-out"),
                                       QStringLiteral("server.pem"), QStringLiteral("-extfile"),
                                       QStringLiteral("server.ext")},
                          folder);
}

} // namespace

bool StubCloudProcess::start()
{
    QFile extensions(m_certificates.filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly)
        || extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                            "basicConstraints=CA:FALSE\n"
                            "extendedKeyUsage=serverAuth\n")
                < 0)
        return false;
    // Closing flushes Qt's write buffer; openssl is another process and could otherwise find the
    // file empty.
    extensions.close();
    if (!makeCertificates(m_certificates.path()))
        return false;
    // Port 0 asks for a free port for each listener, so tests can run side by side. An empty
    // MORVANE_STUB_BIN makes launch() warn and return false.
    return launch(qEnvironmentVariable("MORVANE_STUB_BIN"),
                  QStringList {QStringLiteral("--port"), QStringLiteral("0"),
                               QStringLiteral("--control-port"), QStringLiteral("0"),
                               QStringLiteral("--cert"),
                               m_certificates.filePath(QStringLiteral("server.pem")),
                               QStringLiteral("--key"),
                               m_certificates.filePath(QStringLiteral("server.key"))});
}

QUrl StubCloudProcess::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port());
    return url;
}

// The profile is sent only when it has content. The result is an empty string when the call fails
// or the answer carries no api_key, so callers can test for that.
QString StubCloudProcess::addAccount(const QString &email, const QString &password,
                                     const QJsonObject &profile)
{
    QJsonObject account {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
    if (!profile.isEmpty())
        account.insert(QStringLiteral("profile"), profile);
    const QByteArray answer = controlCall("POST", QStringLiteral("/control/accounts"),
                                          QJsonDocument(account).toJson());
    return QJsonDocument::fromJson(answer).object().value(QStringLiteral("api_key")).toString();
}

void StubCloudProcess::setTranscriptionOptions(const QJsonObject &options)
{
    controlCall("POST", QStringLiteral("/control/transcription-options"),
                QJsonDocument(options).toJson());
}

// The body travels inside a JSON string, so it has to be UTF-8 text. With status 0 and delayMs 500
// the rule holds delay_ms 500 and count 1 but no status key, which leaves the answer itself to the
// route.
void StubCloudProcess::script(const QString &method, const QString &path, int status,
                              const QByteArray &body, int delayMs, const QJsonObject &headers,
                              int count)
{
    QJsonObject rule {{QStringLiteral("method"), method},
                      {QStringLiteral("path"), path},
                      {QStringLiteral("body"), QString::fromUtf8(body)},
                      {QStringLiteral("delay_ms"), delayMs},
                      {QStringLiteral("count"), count}};
    if (status > 0)
        rule.insert(QStringLiteral("status"), status);
    if (!headers.isEmpty())
        rule.insert(QStringLiteral("headers"), headers);
    controlCall("POST", QStringLiteral("/control/fail"), QJsonDocument(rule).toJson());
}

} // namespace vantor::test

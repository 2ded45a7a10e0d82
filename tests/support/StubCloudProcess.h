#pragma once

#include "support/StubProcess.h"

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

namespace vantor::test {

// Runs morvane-stub (MORVANE_STUB_BIN) on free loopback ports for one test,
// serving HTTPS with a certificate made for it on the spot by a test
// authority of its own. A client trusts it only when VANTOR_CLOUD_TEST_CA
// names `caFile()` before its first request.
class StubCloudProcess : public StubProcess
{
public:
    StubCloudProcess() = default;
    ~StubCloudProcess() override { stop(); }

    // Makes the authority and the server certificate, then starts the stub;
    // false (with a warning) when either fails.
    bool start();

    // "https://127.0.0.1:<port>"
    QUrl baseUrl() const;
    QString caFile() const { return m_certificates.filePath(QStringLiteral("ca.pem")); }

    // Adds an account and returns its API key.
    QString addAccount(const QString &email, const QString &password,
                       const QJsonObject &profile = {});
    // How the next transcription jobs offer their upload.
    void setTranscriptionOptions(const QJsonObject &options);
    // Scripts the next answer of `method` `path`: `delayMs`, then `status`
    // (with `headers`), or the route's own answer when `status` is 0.
    void script(const QString &method, const QString &path, int status, const QByteArray &body,
                int delayMs = 0, const QJsonObject &headers = {}, int count = 1);

private:
    QTemporaryDir m_certificates;
};

} // namespace vantor::test

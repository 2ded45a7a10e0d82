#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

namespace vantor::test {

// Runs orlo-stub on free loopback ports for one test. The stub's test-control
// port scripts failures and reads back the requests the stub received.
class StubEngineProcess
{
public:
    StubEngineProcess();
    ~StubEngineProcess();

    // Starts the stub with `extraArguments`; false (with a test message) when
    // it does not come up within a few seconds.
    bool start(const QStringList &extraArguments = {});
    void stop();

    int port() const { return m_port; }
    int controlPort() const { return m_controlPort; }
    QUrl baseUrl() const;
    QString dataDir() const { return m_dataDir.path(); }
    QProcess &process() { return m_process; }

    // Test-control calls (blocking, for test set-up).
    QJsonArray requests(const QString &path = {});
    void clearRequests();
    // Drops every scripted failure.
    void clearFailures();
    // Between test functions: no scripted failures, no recorded requests.
    void reset()
    {
        clearFailures();
        clearRequests();
    }
    void failNext(const QString &method, const QString &path, int status, const QByteArray &body,
                  int count = 1);
    QByteArray controlCall(const QByteArray &verb, const QString &path,
                           const QByteArray &body = {});

private:
    QProcess m_process;
    QTemporaryDir m_dataDir;
    int m_port = 0;
    int m_controlPort = 0;
};

} // namespace vantor::test

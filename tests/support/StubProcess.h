#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vantor::test {

// A stand-in server (orlo-stub, morvane-stub) run on free loopback ports for
// one test. The stand-in prints "<name>: listening port=N control_port=M";
// its plain-HTTP test-control port scripts failures and reads back the
// requests it received.
class StubProcess
{
public:
    StubProcess() = default;
    virtual ~StubProcess();
    StubProcess(const StubProcess &) = delete;
    StubProcess &operator=(const StubProcess &) = delete;

    void stop();
    // Talks to a stand-in that someone else started (the supervisor under
    // test) on these ports; stop() leaves it alone.
    void attach(int port, int controlPort)
    {
        m_port = port;
        m_controlPort = controlPort;
    }

    int port() const { return m_port; }
    int controlPort() const { return m_controlPort; }
    QProcess &process() { return m_process; }

    // Test-control calls (blocking, for test set-up).
    QJsonArray requests(const QString &path = {});
    // The newest recorded request (to `path` when given); {} when none.
    QJsonObject lastRequest(const QString &path = {});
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
    // The next `count` requests matching method, path and the given query
    // items wait `delayMs` before their route answers them as usual, while
    // other requests go on: answers arrive out of order.
    void delayNext(const QString &method, const QString &path, int delayMs,
                   const QJsonObject &query = {}, int count = 1);
    QByteArray controlCall(const QByteArray &verb, const QString &path,
                           const QByteArray &body = {});
    // The same on the stand-in's own port, as a client of it would call.
    QByteArray apiCall(const QByteArray &verb, const QString &path, const QByteArray &body = {});

protected:
    // Starts `program`; false (with a warning) when it does not report its
    // ports within a few seconds.
    bool launch(const QString &program, const QStringList &arguments);

private:
    QByteArray call(int port, const QByteArray &verb, const QString &path, const QByteArray &body);

    QProcess m_process;
    int m_port = 0;
    int m_controlPort = 0;
};

} // namespace vantor::test

#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace vantor::app {

// Receives the browser's redirect at the end of browser sign-in: a one-shot
// HTTP listener on 127.0.0.1 at the first free port from 8000 to 8100. It
// answers the first connection that sends a request line with a fixed
// "Login Successful" page, hands back the request's "code", "state" and
// "error" query values and closes everything. One server serves one attempt.
//
// Browsers open spare connections ahead of time and may never send on them,
// so every accepted connection is read at once, each only until the wait's
// deadline; one that closes without a request line is skipped and the
// listener goes on accepting. Everything runs on the thread the server
// lives on (its event loop); stop() may be called from any thread.
class OAuthLoopbackServer : public QObject
{
    Q_OBJECT

public:
    struct CallbackResult
    {
        std::optional<QString> code;
        std::optional<QString> state;
        std::optional<QString> error;
        bool operator==(const CallbackResult &) const = default;
    };

    static constexpr quint16 firstPort = 8000;
    static constexpr quint16 lastPort = 8100;
    // The most of a request that is read (the request line is in it).
    static constexpr qint64 maxRequestBytes = 4096;

    // The port range is the fixed one; tests may narrow it.
    explicit OAuthLoopbackServer(QObject *parent = nullptr, quint16 first = firstPort,
                                 quint16 last = lastPort);
    ~OAuthLoopbackServer() override;

    // Binds the first free port of the range and listens. Returns the port;
    // throws AuthError(noAvailablePort) when none is free, or when the
    // server was started or stopped before.
    quint16 start();
    quint16 actualPort() const { return m_port; }
    bool isListening() const;

    // Waits at most `timeoutSeconds` (whole seconds, at least one) for a
    // request, answers it and closes every socket. Throws
    // AuthError(noAvailablePort) when the server is not listening, and
    // AuthError(timeout) when no request line arrived in time or stop() was
    // called meanwhile. Called once.
    QCoro::Task<CallbackResult> waitForCallback(double timeoutSeconds);
    // How long that wait lasts: the whole seconds of `timeoutSeconds`, at
    // least one and at most a day (one for a value that is not a number).
    static qint64 waitMilliseconds(double timeoutSeconds);

    // Closes the listener and every connection; a pending wait ends with
    // AuthError(timeout). Any number of times, from any thread.
    void stop();

    // The request text's first line -> its query values; "invalid request"
    // when it has no " /" target before " HTTP".
    static CallbackResult parseCallback(const QString &request);
    // The whole answer every request gets: status, headers and the page.
    static QByteArray response();
    static QByteArray page();

private:
    struct Wait;

    void acceptPending();
    void readFrom(QTcpSocket *socket);
    void finish(std::optional<CallbackResult> result, QTcpSocket *answered);
    void closeAll();

    quint16 m_first;
    quint16 m_last;
    quint16 m_port = 0;
    bool m_used = false;
    QPointer<QTcpServer> m_server;
    std::vector<QPointer<QTcpSocket>> m_connections;
    std::shared_ptr<Wait> m_wait;
    QTimer *m_deadline = nullptr;
};

} // namespace vantor::app

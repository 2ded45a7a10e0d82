#pragma once

#include "engine/rpc/UnixSocketTransport.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QLocalSocket;

namespace vantor::platform {
class Clock;
}

namespace vantor {

// The client end of the engine's unix socket. Every operation runs on the
// thread that owns the client; exact reads are gathered from the socket's
// notifications, with the read buffer capped at the bytes asked for, so a
// frame takes two reads and little beyond it is pulled off the socket.
// A connection is kept only when the process at the other end runs as our
// own user (SO_PEERCRED): the socket carries the user's calendars. An
// operation still waiting when the client goes ends then, with
// notConnected (a connect with connectFailed), inside the destructor: after
// the application's event loop has stopped nothing else would resume it.
class UnixSocketClient : public QObject, public UnixSocketTransport
{
    Q_OBJECT

public:
    explicit UnixSocketClient(QString socketPath, QObject *parent = nullptr);
    UnixSocketClient(QString socketPath, platform::Clock &clock, QObject *parent = nullptr);
    ~UnixSocketClient() override;

    static constexpr int defaultAttempts = 30;
    static constexpr double defaultDelaySeconds = 0.1;

    const QString &socketPath() const { return m_socketPath; }

    // connectWithRetry(30, 0.1).
    QCoro::Task<> connect() override;
    // Tries up to `maxAttempts` times, `delaySeconds` apart. After the last
    // failure throws connectFailed "failed after N attempts: <last error>".
    // maxAttempts < 1 or a delay that is negative or not finite stop the
    // program: they are programming errors.
    QCoro::Task<> connectWithRetry(int maxAttempts, double delaySeconds);
    // One attempt; throws connectFailed with the platform's description.
    QCoro::Task<> connectOnce();

    QCoro::Task<> send(QByteArray bytes) override;
    // Needs a connection, not the connected flag.
    QCoro::Task<QByteArray> receiveExact(qint64 n);
    QCoro::Task<QByteArray> receiveFrame() override;
    void close() override;
    bool isConnected() const override { return m_connected; }

private:
    struct Wait;
    class Activity;
    class Pause;

    QString m_socketPath;
    platform::Clock &m_clock;
    QPointer<QLocalSocket> m_connection;
    bool m_connected = false;
    bool m_ending = false;
    // The coroutines suspended on this client, each resumed once.
    std::vector<std::shared_ptr<Wait>> m_waits;
};

} // namespace vantor

#include "engine/rpc/UnixSocketClient.h"

#include "engine/rpc/LengthPrefixedCodec.h"
#include "platform/ClockSleep.h"

#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <coroutine>
#include <limits>
#include <memory>

namespace vantor {

namespace {

// Suspends until the socket reports anything (data, bytes written, a state
// change, an error, its end). The coroutine resumes from the event loop, never
// inside the socket's own signal.
class SocketActivity
{
public:
    SocketActivity(QLocalSocket *socket, QObject *context)
        : m_socket(socket)
        , m_context(context)
    {
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        auto connections = std::make_shared<QList<QMetaObject::Connection>>();
        auto fire = [handle, connections, context = QPointer<QObject>(m_context)] {
            if (connections->isEmpty())
                return;
            for (const auto &connection : std::as_const(*connections))
                QObject::disconnect(connection);
            connections->clear();
            if (context)
                QTimer::singleShot(0, context, [handle] { handle.resume(); });
        };
        *connections << QObject::connect(m_socket, &QLocalSocket::readyRead, m_context, fire)
                     << QObject::connect(m_socket, &QLocalSocket::bytesWritten, m_context, fire)
                     << QObject::connect(m_socket, &QLocalSocket::stateChanged, m_context, fire)
                     << QObject::connect(m_socket, &QLocalSocket::errorOccurred, m_context, fire)
                     << QObject::connect(m_socket, &QObject::destroyed, m_context, fire);
    }
    void await_resume() const noexcept { }

private:
    QLocalSocket *m_socket;
    QObject *m_context;
};

// Empty when the process at the other end runs as our user, else why not.
QString foreignPeer(QLocalSocket &socket)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size)
        != 0)
        return QStringLiteral("cannot read the peer's credentials");
    if (credentials.uid != ::getuid())
        return QStringLiteral("the socket's peer runs as another user (uid %1)")
                .arg(credentials.uid);
    return {};
}

} // namespace

UnixSocketClient::UnixSocketClient(QString socketPath, QObject *parent)
    : UnixSocketClient(std::move(socketPath), platform::Clock::system(), parent)
{
}

UnixSocketClient::UnixSocketClient(QString socketPath, platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
    , m_clock(clock)
{
}

UnixSocketClient::~UnixSocketClient() = default;

QCoro::Task<> UnixSocketClient::connect()
{
    co_await connectWithRetry(defaultAttempts, defaultDelaySeconds);
}

QCoro::Task<> UnixSocketClient::connectWithRetry(int maxAttempts, double delaySeconds)
{
    if (maxAttempts < 1)
        qFatal("UnixSocketClient::connectWithRetry: maxAttempts %d below 1", maxAttempts);
    if (!std::isfinite(delaySeconds) || delaySeconds < 0
        || delaySeconds * 1e9 >= double(std::numeric_limits<qint64>::max()))
        qFatal("UnixSocketClient::connectWithRetry: invalid delay %f", delaySeconds);
    const qint64 delayMs = std::llround(delaySeconds * 1000);
    QString lastError;
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        try {
            co_await connectOnce();
            m_connected = true;
            co_return;
        } catch (const TransportError &error) {
            lastError = error.message();
        }
        if (attempt < maxAttempts)
            co_await platform::ClockSleep(m_clock, delayMs, this);
    }
    throw TransportError::connectFailed(
            QStringLiteral("failed after %1 attempts: %2").arg(maxAttempts).arg(lastError));
}

QCoro::Task<> UnixSocketClient::connectOnce()
{
    auto *socket = new QLocalSocket(this);
    m_connection = socket;
    socket->connectToServer(m_socketPath);
    // A unix socket usually connects or fails inside connectToServer; an
    // outcome reported before we wait is therefore read from the state.
    while (socket->state() == QLocalSocket::ConnectingState)
        co_await SocketActivity(socket, this);
    QString failure;
    if (m_connection != socket)
        failure = QStringLiteral("connection closed while connecting");
    else if (socket->state() != QLocalSocket::ConnectedState)
        failure = socket->errorString();
    else
        failure = foreignPeer(*socket);
    if (failure.isEmpty())
        co_return;
    if (m_connection == socket)
        m_connection.clear();
    socket->abort();
    socket->deleteLater();
    throw TransportError::connectFailed(failure);
}

QCoro::Task<> UnixSocketClient::send(QByteArray bytes)
{
    QLocalSocket *socket = m_connection;
    if (!socket || !m_connected)
        throw TransportError::notConnected();
    if (socket->write(bytes) != bytes.size())
        throw TransportError::connectionFailed(socket->errorString());
    while (m_connection == socket && socket->bytesToWrite() > 0) {
        if (socket->state() != QLocalSocket::ConnectedState)
            throw TransportError::connectionFailed(socket->errorString());
        co_await SocketActivity(socket, this);
    }
    if (m_connection != socket)
        throw TransportError::notConnected();
}

QCoro::Task<QByteArray> UnixSocketClient::receiveExact(qint64 n)
{
    QLocalSocket *socket = m_connection;
    if (!socket)
        throw TransportError::notConnected();
    if (n <= 0)
        co_return QByteArray();
    // Qt reads ahead only up to this cap: at most the bytes of this read.
    socket->setReadBufferSize(n);
    while (socket->bytesAvailable() < n) {
        if (socket->state() != QLocalSocket::ConnectedState) {
            if (socket->error() == QLocalSocket::PeerClosedError
                || socket->error() == QLocalSocket::UnknownSocketError)
                throw TransportError::unexpectedEOF();
            throw TransportError::connectionFailed(socket->errorString());
        }
        co_await SocketActivity(socket, this);
        if (m_connection != socket)
            throw TransportError::notConnected();
    }
    co_return socket->read(n);
}

QCoro::Task<QByteArray> UnixSocketClient::receiveFrame()
{
    if (!m_connection || !m_connected)
        throw TransportError::notConnected();
    co_return co_await LengthPrefixedCodec::decode([this](qint64 n) { return receiveExact(n); });
}

void UnixSocketClient::close()
{
    m_connected = false;
    if (QLocalSocket *socket = m_connection) {
        m_connection.clear();
        socket->abort();
        socket->deleteLater();
    }
}

} // namespace vantor

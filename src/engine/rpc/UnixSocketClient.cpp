/*
 * Runs coroutine operations over one QLocalSocket: each starts its work, then loops, suspending
 * until the socket reports something and testing the socket's state again. Every suspension leaves
 * a Wait in m_waits, which the event loop or the destructor resumes. Operations keep a local
 * socket pointer and compare it with m_connection after waking, because close() may have cleared
 * the member meanwhile. send and receiveFrame also need m_connected, which connectWithRetry sets
 * once an attempt has succeeded.
 */
#include "engine/rpc/UnixSocketClient.h"

#include "engine/rpc/LengthPrefixedCodec.h"
#include "platform/Clock.h"

#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <coroutine>
#include <functional>
#include <limits>
#include <memory>

namespace vantor {

namespace {

// Empty when the process at the other end runs as our user, else why not.
QString foreignPeer(QLocalSocket &socket)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    // The kernel supplies these ids, so the check needs no bytes from the peer and can run before
    // the first read or write.
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size)
        != 0)
        return QStringLiteral("cannot read the peer's credentials");
    if (credentials.uid != ::getuid())
        return QStringLiteral("the socket's peer runs as another user (uid %1)")
                .arg(credentials.uid);
    return {};
}

} // namespace

// One suspended coroutine of the client. It resumes once: from the event loop
// after what it waits for, or from the client's destructor, whichever comes
// first.
struct UnixSocketClient::Wait
{
    std::coroutine_handle<> handle;
    QList<QMetaObject::Connection> connections;
    platform::ScheduledCall call;
    bool resumed = false;

    void resume()
    {
        // Set before anything else, so that a second call, even one made while the coroutine is
        // running, does nothing; a handle must not be resumed again for the same suspension.
        if (std::exchange(resumed, true))
            return;
        for (const auto &connection : std::as_const(connections))
            QObject::disconnect(connection);
        connections.clear();
        call.cancel();
        // Comes last because the coroutine runs right here up to its next suspension or its end.
        // Callers hold a shared_ptr to this wait meanwhile.
        handle.resume();
    }

    // `handle`, now suspended on `client`.
    static std::shared_ptr<Wait> add(UnixSocketClient *client, std::coroutine_handle<> handle)
    {
        auto wait = std::make_shared<Wait>();
        wait->handle = handle;
        // The list holds the owning reference and the callbacks only weak ones, so a callback that
        // fires after the wait was removed finds nothing to resume.
        client->m_waits.push_back(wait);
        return wait;
    }

    // Resumes the wait right here; for calls that come from the event loop.
    static std::function<void()> resumer(UnixSocketClient *client, std::weak_ptr<Wait> weak)
    {
        return [client, weak] {
            if (const std::shared_ptr<Wait> wait = weak.lock()) {
                // Removed before resuming, since the coroutine may add its next wait to the same
                // list while it runs.
                std::erase(client->m_waits, wait);
                wait->resume();
            }
        };
    }

    // Resumes the wait from the event loop, never inside the signal that
    // calls it.
    static std::function<void()> poster(UnixSocketClient *client, std::weak_ptr<Wait> weak)
    {
        return [client, weak] {
            const std::shared_ptr<Wait> wait = weak.lock();
            if (!wait || wait->resumed)
                return;
            // The first signal of a burst disconnects the rest: if readyRead is followed at once
            // by stateChanged, a single resumption is queued.
            for (const auto &connection : std::as_const(wait->connections))
                QObject::disconnect(connection);
            wait->connections.clear();
            QTimer::singleShot(0, client, resumer(client, wait));
        };
    }
};

// Suspends until the socket reports anything (data, bytes written, a state
// change, an error, its end).
class UnixSocketClient::Activity
{
public:
    Activity(QLocalSocket *socket, UnixSocketClient *client)
        : m_socket(socket)
        , m_client(client)
    {
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        const std::shared_ptr<Wait> wait = Wait::add(m_client, handle);
        const std::function<void()> wake = Wait::poster(m_client, wait);
        // All signals share one wake, which does not say what happened, so whoever awaits this
        // must test the socket again in a loop.
        wait->connections << QObject::connect(m_socket, &QLocalSocket::readyRead, m_client, wake)
                          << QObject::connect(m_socket, &QLocalSocket::bytesWritten, m_client, wake)
                          << QObject::connect(m_socket, &QLocalSocket::stateChanged, m_client, wake)
                          << QObject::connect(m_socket, &QLocalSocket::errorOccurred, m_client,
                                              wake)
                          << QObject::connect(m_socket, &QObject::destroyed, m_client, wake);
    }
    void await_resume() const noexcept { }

private:
    QLocalSocket *m_socket;
    UnixSocketClient *m_client;
};

// Suspends for `ms` on the client's clock.
class UnixSocketClient::Pause
{
public:
    Pause(qint64 ms, UnixSocketClient *client)
        : m_ms(ms)
        , m_client(client)
    {
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        const std::shared_ptr<Wait> wait = Wait::add(m_client, handle);
        // The scheduled call is kept in the wait so that resume() can cancel it when the
        // destructor gets there before the clock does.
        wait->call = m_client->m_clock.callAfter(m_ms, m_client, Wait::resumer(m_client, wait));
    }
    void await_resume() const noexcept { }

private:
    qint64 m_ms;
    UnixSocketClient *m_client;
};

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

UnixSocketClient::~UnixSocketClient()
{
    // Set before any coroutine is resumed: connectWithRetry reads it after its pause and throws
    // instead of starting another attempt on a dying client.
    m_ending = true;
    close();
    // Each resumed operation finds the connection gone and ends; none waits
    // again, so the list empties.
    while (!m_waits.empty()) {
        // The list is tested afresh on each pass because a connect woken in mid-attempt can
        // suspend once more in its retry pause; the next pass resumes that wait, and m_ending then
        // ends the operation.
        const std::shared_ptr<Wait> wait = m_waits.front();
        m_waits.erase(m_waits.begin());
        wait->resume();
    }
}

QCoro::Task<> UnixSocketClient::connect()
{
    co_await connectWithRetry(defaultAttempts, defaultDelaySeconds);
}

QCoro::Task<> UnixSocketClient::connectWithRetry(int maxAttempts, double delaySeconds)
{
    if (maxAttempts < 1)
        qFatal("UnixSocketClient::connectWithRetry: maxAttempts %d below 1", maxAttempts);
    // The upper bound, about 9.2e9 seconds, keeps the conversion to whole milliseconds below far
    // from overflowing.
    if (!std::isfinite(delaySeconds) || delaySeconds < 0
        || delaySeconds * 1e9 >= double(std::numeric_limits<qint64>::max()))
        qFatal("UnixSocketClient::connectWithRetry: invalid delay %f", delaySeconds);
    const qint64 delayMs = std::llround(delaySeconds * 1000);
    QString lastError;
    // Pauses fall only between attempts: with 30 attempts and 0.1 s there are 29 pauses of 100 ms,
    // about 2.9 s of waiting in all.
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        try {
            co_await connectOnce();
            // connectOnce leaves this flag alone, so after a direct call to it receiveExact works
            // while send and receiveFrame still throw notConnected.
            m_connected = true;
            co_return;
        } catch (const TransportError &error) {
            // The text is carried out of the handler because co_await is not allowed inside one;
            // the pause has to follow the catch block.
            lastError = error.message();
        }
        if (attempt < maxAttempts)
            co_await Pause(delayMs, this);
        if (m_ending)
            throw TransportError::connectFailed(QStringLiteral("the client was closed"));
    }
    throw TransportError::connectFailed(
            QStringLiteral("failed after %1 attempts: %2").arg(maxAttempts).arg(lastError));
}

QCoro::Task<> UnixSocketClient::connectOnce()
{
    auto *socket = new QLocalSocket(this);
    // Stored before connecting, so that close() can abort an attempt that is still under way.
    m_connection = socket;
    socket->connectToServer(m_socketPath);
    // A unix socket usually connects or fails inside connectToServer; an
    // outcome reported before we wait is therefore read from the state.
    while (socket->state() == QLocalSocket::ConnectingState)
        co_await Activity(socket, this);
    QString failure;
    // The order matters: first whether close() took the socket away, then whether it connected,
    // and only then the peer, whose credentials need a connected descriptor.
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
    // The pointer comparison stands first so that a socket given up by close() is not touched. An
    // empty bytesToWrite() means the kernel has taken the data, not that the peer has read it.
    while (m_connection == socket && socket->bytesToWrite() > 0) {
        if (socket->state() != QLocalSocket::ConnectedState)
            throw TransportError::connectionFailed(socket->errorString());
        co_await Activity(socket, this);
    }
    if (m_connection != socket)
        throw TransportError::notConnected();
}

QCoro::Task<QByteArray> UnixSocketClient::receiveExact(qint64 n)
{
    QLocalSocket *socket = m_connection;
    if (!socket)
        throw TransportError::notConnected();
    // Returning early also keeps 0 away from setReadBufferSize, where it would mean an unlimited
    // buffer.
    if (n <= 0)
        co_return QByteArray();
    // Qt reads ahead only up to this cap: at most the bytes of this read.
    socket->setReadBufferSize(n);
    // Buffered bytes are counted before the state is looked at, so data that came in before the
    // peer closed is still delivered. If 2 of 4 wanted bytes arrived, the read throws and does not
    // return the 2.
    while (socket->bytesAvailable() < n) {
        if (socket->state() != QLocalSocket::ConnectedState) {
            if (socket->error() == QLocalSocket::PeerClosedError
                || socket->error() == QLocalSocket::UnknownSocketError)
                throw TransportError::unexpectedEOF();
            throw TransportError::connectionFailed(socket->errorString());
        }
        co_await Activity(socket, this);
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
        // Cleared before abort(), whose signals may run other code: that code then already sees no
        // connection.
        m_connection.clear();
        socket->abort();
        socket->deleteLater();
    }
}

} // namespace vantor

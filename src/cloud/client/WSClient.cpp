#include "cloud/client/WSClient.h"

#include "cloud/client/CloudTransport.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QWebSocket>

#include <coroutine>
#include <deque>
#include <vector>

Q_LOGGING_CATEGORY(lcWSClient, "vantor.cloud.websocket")

namespace vantor::cloud {

namespace {

// No single frame may hold more than this; a larger one fails the socket.
constexpr qint64 kMaxFrameBytes = 1024 * 1024;
// How long a closed socket may take for the closing handshake.
constexpr int kCloseGraceMs = 5000;

} // namespace

WSError::WSError(Case errorCase, QString description)
    : vantor::Error(std::move(description))
    , m_case(errorCase)
{
}

WSError WSError::notConnected()
{
    return WSError(Case::notConnected, QStringLiteral("Not connected"));
}

// One socket and what it has received. A waiting receive holds it, so it
// outlives its replacement or a disconnect until that receive has failed.
class WSClient::Connection : public QObject
{
    Q_OBJECT
public:
    explicit Connection(const QUrl &url)
        : m_socket(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this))
    {
        m_socket->setSslConfiguration(tlsConfiguration());
        m_socket->setMaxAllowedIncomingFrameSize(kMaxFrameBytes);
        m_socket->setMaxAllowedIncomingMessageSize(kMaxFrameBytes);
        QObject::connect(m_socket, &QWebSocket::textMessageReceived, this,
                         [this](const QString &) { frameArrived(); });
        QObject::connect(m_socket, &QWebSocket::binaryMessageReceived, this,
                         [this](const QByteArray &) { frameArrived(); });
        QObject::connect(m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error),
                         this,
                         [this](QAbstractSocket::SocketError) { fail(m_socket->errorString()); });
        QObject::connect(m_socket, &QWebSocket::disconnected, this, [this] {
            const QString reason = m_socket->closeReason();
            fail(reason.isEmpty() ? m_socket->errorString() : reason);
        });
        m_socket->open(url);
    }

    // Sends the close frame and lets the socket finish the closing handshake
    // on its own; whoever waits learns that the socket closed. Until it is
    // deleted the socket belongs to the application object, which deletes it
    // should the program end first. One that is not connected has nothing to
    // close and goes at once.
    void close()
    {
        if (!m_socket)
            return;
        QWebSocket *socket = m_socket;
        m_socket = nullptr;
        socket->disconnect(this);
        socket->setParent(QCoreApplication::instance());
        if (socket->state() == QAbstractSocket::UnconnectedState) {
            socket->deleteLater();
        } else {
            QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(kCloseGraceMs, socket, &QObject::deleteLater);
            socket->close(QWebSocketProtocol::CloseCodeGoingAway, QString());
        }
        fail(QStringLiteral("The connection was closed"));
    }

    int queued() const { return int(m_frames.size()); }
    bool hasFrame() const { return !m_frames.empty(); }
    WSMessage takeFrame()
    {
        WSMessage next = std::move(m_frames.front());
        m_frames.pop_front();
        return next;
    }
    const std::optional<QString> &failure() const { return m_failure; }

    // Suspends until the next frame or failure. Each waiter is resumed once,
    // from the event loop; the waiting receive holds this connection alive.
    struct Change
    {
        Connection *connection;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter)
        {
            connection->m_waiters.push_back(waiter);
        }
        void await_resume() const noexcept { }
    };
    Change nextChange() { return Change {this}; }

private:
    void changed()
    {
        for (std::coroutine_handle<> waiter : std::exchange(m_waiters, {}))
            // Not in this object's own event: the resumed receive may drop
            // the last hold on it.
            QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [waiter] { waiter.resume(); },
                    Qt::QueuedConnection);
    }

    void frameArrived()
    {
        if (int(m_frames.size()) >= kMaxQueuedFrames) {
            if (m_dropped++ % kMaxQueuedFrames == 0)
                qCWarning(lcWSClient)
                        << "frame queue full, dropping frames; dropped so far:" << m_dropped;
            return;
        }
        m_frames.push_back(WSMessage::connected());
        changed();
    }

    void fail(const QString &text)
    {
        if (m_failure)
            return;
        m_failure = text.isEmpty() ? QStringLiteral("The connection was closed") : text;
        changed();
    }

    QWebSocket *m_socket;
    std::deque<WSMessage> m_frames;
    std::optional<QString> m_failure;
    qint64 m_dropped = 0;
    std::vector<std::coroutine_handle<>> m_waiters;
};

WSClient::WSClient(QUrl url)
    : m_url(std::move(url))
{
}

WSClient::~WSClient()
{
    disconnect();
}

int WSClient::queuedFrameCount() const
{
    return m_connection ? m_connection->queued() : 0;
}

void WSClient::connect()
{
    if (m_connection)
        m_connection->close();
    m_connection = std::make_shared<Connection>(m_url);
}

void WSClient::disconnect()
{
    if (!m_connection)
        return;
    m_connection->close();
    m_connection.reset();
}

QCoro::Task<WSMessage> WSClient::receive()
{
    std::shared_ptr<Connection> connection = m_connection;
    if (!connection)
        throw WSError::notConnected();
    while (!connection->hasFrame()) {
        if (connection->failure())
            throw WSSocketError(*connection->failure());
        Connection::Change change = connection->nextChange();
        co_await change;
    }
    co_return connection->takeFrame();
}

} // namespace vantor::cloud

#include "WSClient.moc"

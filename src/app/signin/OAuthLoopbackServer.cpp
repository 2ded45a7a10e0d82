/*
 * Serves one browser redirect on a local port and passes its query values to a waiting coroutine.
 * start() must come first; waitForCallback() then creates the shared wait state, arms the deadline
 * and takes in connections. Socket signals lead through readFrom() to finish(), which closes
 * everything and opens the gate the coroutine sleeps on. The deadline and stop() reach the same
 * finish() without a result. m_wait doubles as the "still interested" flag: while it is empty,
 * nothing is accepted or read.
 */
#include "app/signin/OAuthLoopbackServer.h"

#include "app/signin/AuthError.h"
#include "platform/AsyncGate.h"

#include <QHostAddress>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace vantor::app {

// Shared by the server and the waiting coroutine, so the outcome survives the server's
// destruction. An open gate with no result means the deadline passed or the server was stopped.
struct OAuthLoopbackServer::Wait
{
    platform::AsyncGate gate;
    std::optional<CallbackResult> result;
    bool done = false;
};

namespace {

// An answered browser still reads the page after the server is gone; its
// socket is dropped at the latest this long after the answer.
constexpr int kAnswerLingerMs = 5000;
// The longest wait a caller may ask for.
constexpr double kMaxWaitSeconds = 24 * 3600;

// Signals are cut first, since abort() can emit disconnected and lead back into readFrom().
// Deletion is deferred because the caller may be running inside one of this socket's own signals.
void dropSocket(QTcpSocket *socket)
{
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
}

} // namespace

OAuthLoopbackServer::OAuthLoopbackServer(QObject *parent, quint16 first, quint16 last)
    : QObject(parent)
    , m_first(first)
    , m_last(last)
{
}

OAuthLoopbackServer::~OAuthLoopbackServer()
{
    stop();
}

bool OAuthLoopbackServer::isListening() const
{
    return m_server && m_server->isListening();
}

quint16 OAuthLoopbackServer::start()
{
    // stop() sets this flag too, so a server stopped before its start never binds.
    if (m_used)
        throw AuthError(AuthError::Case::noAvailablePort);
    m_used = true;
    // The counter is wider than a port: with a last port of 65535 a quint16 would wrap to 0 and
    // the loop would not end.
    for (quint32 port = m_first; port <= m_last; ++port) {
        auto *server = new QTcpServer(this);
        // Qt sets SO_REUSEADDR on listening sockets: a port left in TIME_WAIT
        // by the previous attempt binds again, a listening one does not.
        if (server->listen(QHostAddress::LocalHost, quint16(port))) {
            m_server = server;
            m_port = quint16(port);
            connect(server, &QTcpServer::newConnection, this, &OAuthLoopbackServer::acceptPending);
            return m_port;
        }
        delete server;
    }
    throw AuthError(AuthError::Case::noAvailablePort);
}

qint64 OAuthLoopbackServer::waitMilliseconds(double timeoutSeconds)
{
    // 2.9 gives 2000 ms, 0.2 is floored to 0 and raised to 1000 ms, and both NaN and infinity give
    // 1000 ms. The upper limit yields 86,400,000 ms, which still fits the int the timer takes.
    double seconds = std::isfinite(timeoutSeconds) ? std::floor(timeoutSeconds) : 1.0;
    seconds = std::clamp(seconds, 1.0, kMaxWaitSeconds);
    return qint64(seconds) * 1000;
}

QCoro::Task<OAuthLoopbackServer::CallbackResult>
OAuthLoopbackServer::waitForCallback(double timeoutSeconds)
{
    // A second wait fails here as well: during the first m_wait is set, and afterwards the
    // listener is closed.
    if (!isListening() || m_wait)
        throw AuthError(AuthError::Case::noAvailablePort);
    auto wait = std::make_shared<Wait>();
    m_wait = wait;
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    m_deadline->setTimerType(Qt::CoarseTimer);
    connect(m_deadline, &QTimer::timeout, this, [this] { finish(std::nullopt, nullptr); });
    // Armed before waiting connections are taken, because one of them may complete the wait at
    // once and finish() must then find the timer to stop it.
    m_deadline->start(int(waitMilliseconds(timeoutSeconds)));
    // Connections that arrived before the wait began.
    acceptPending();

    // From here on only `wait` is touched: the server may be gone when the
    // gate opens.
    co_await wait->gate;
    if (!wait->result)
        throw AuthError(AuthError::Case::timeout);
    co_return *wait->result;
}

void OAuthLoopbackServer::stop()
{
    // From another thread the call is only queued, so it returns before anything is closed.
    // Sockets and timers may be touched only on the thread they live on.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
                this, [this] { stop(); }, Qt::QueuedConnection);
        return;
    }
    m_used = true;
    if (m_wait)
        finish(std::nullopt, nullptr);
    else
        closeAll();
}

void OAuthLoopbackServer::acceptPending()
{
    // Connections that come before a wait stay in the listener's own queue; waitForCallback()
    // fetches them by calling this itself.
    if (!m_wait || !m_server)
        return;
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        // Qt makes the socket a child of the listener; it is moved here so that deleting the
        // listener does not take an answered socket with it.
        socket->setParent(this);
        m_connections.emplace_back(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { readFrom(socket); });
        // Bytes that arrived before the signals were connected would raise no further readyRead,
        // so the socket is read once by hand. That read may finish the wait and clear m_server,
        // hence the checks after it and in the loop condition.
        readFrom(socket);
        if (!m_wait)
            return;
    }
}

void OAuthLoopbackServer::readFrom(QTcpSocket *socket)
{
    if (!m_wait)
        return;
    // peek() leaves the bytes buffered, so a line that comes in pieces is seen whole later: "GET
    // /?co" has no line end and returns, and the next signal looks at it again with the rest
    // attached.
    const QByteArray seen = socket->peek(maxRequestBytes);
    const bool closed = socket->state() != QAbstractSocket::ConnectedState;
    const bool hasLine = seen.contains('\n');
    if (!hasLine && seen.size() < maxRequestBytes && !closed)
        return; // the rest of the request line is still on its way
    // Reached with no bytes only when the peer has closed, as an open empty socket returned above.
    if (seen.isEmpty()) {
        // A spare connection that closed without a request: skipped.
        std::erase_if(m_connections, [socket](const QPointer<QTcpSocket> &held) {
            return held == socket || !held;
        });
        dropSocket(socket);
        return;
    }
    const QByteArray bytes = socket->read(maxRequestBytes);
    // Stateless makes a character cut off at the end count as an error. The conversion to QString
    // runs the decoder, so hasError() has to be asked after it; the cleared text then parses as
    // "invalid request".
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        text.clear();
    const CallbackResult result = parseCallback(text);
    if (socket->state() == QAbstractSocket::ConnectedState)
        socket->write(response());
    finish(result, socket);
}

void OAuthLoopbackServer::finish(std::optional<CallbackResult> result, QTcpSocket *answered)
{
    // Taken out of the member first, so signals raised during the clean-up find no wait and
    // return.
    const std::shared_ptr<Wait> wait = std::move(m_wait);
    m_wait.reset();
    if (answered) {
        // The page still has to reach the browser: the socket outlives the
        // server until it is written and closed.
        std::erase_if(m_connections,
                      [answered](const QPointer<QTcpSocket> &held) { return held == answered; });
        // With its links to the server cut, no parent and no entry in m_connections, the socket is
        // left alone by closeAll() and by the server's destructor.
        answered->disconnect(this);
        answered->setParent(nullptr);
        connect(answered, &QTcpSocket::disconnected, answered, &QObject::deleteLater);
        QTimer::singleShot(kAnswerLingerMs, answered, &QObject::deleteLater);
        // Comes after both deletion hooks, since it may emit disconnected at once. It lets the
        // written page go out before closing, unlike abort().
        answered->disconnectFromHost();
    }
    closeAll();
    if (wait && !wait->done) {
        wait->done = true;
        wait->result = std::move(result);
        // Opened last and through the local pointer, because the resumed coroutine's caller may
        // delete the server.
        wait->gate.open();
    }
}

void OAuthLoopbackServer::closeAll()
{
    // The timer may be the one whose timeout led here, so it is deleted later rather than
    // directly.
    if (m_deadline) {
        m_deadline->stop();
        m_deadline->deleteLater();
        m_deadline = nullptr;
    }
    for (const QPointer<QTcpSocket> &socket : m_connections)
        if (socket)
            dropSocket(socket);
    m_connections.clear();
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
}

OAuthLoopbackServer::CallbackResult OAuthLoopbackServer::parseCallback(const QString &request)
{
    CallbackResult unreadable;
    unreadable.error = QStringLiteral("invalid request");

    // "GET /cb?code=a%20b&state=x HTTP/1.1" has " /" at 3, so the target starts at 5 and is
    // "cb?code=a%20b&state=x", giving code "a b" and state "x". In "GET / HTTP/1.1" the " HTTP"
    // sits exactly at slash + 2, which is allowed and leaves an empty target.
    const qsizetype lineEnd = request.indexOf(QStringLiteral("\r\n"));
    const QString line = lineEnd < 0 ? request : request.left(lineEnd);
    const qsizetype slash = line.indexOf(QStringLiteral(" /"));
    if (slash < 0)
        return unreadable;
    const qsizetype http = line.indexOf(QStringLiteral(" HTTP"));
    if (http < 0 || http < slash + 2)
        return unreadable;
    const QString target = line.mid(slash + 2, http - (slash + 2));

    CallbackResult result;
    const QUrl url(QStringLiteral("http://localhost/") + target, QUrl::StrictMode);
    // A readable request without a query returns with all three values unset, not with the
    // "invalid request" error.
    if (!url.isValid() || !url.hasQuery())
        return result;
    // Split by hand: QUrlQuery would read "a" and "a=" alike, and a present
    // but empty value must stay apart from an absent one.
    const QString query = url.query(QUrl::FullyEncoded);
    // The first match wins: "code=" gives an empty string, while a bare "code" is passed over.
    // Decoding follows the split, so an encoded "&" or "=" stays inside its value; a "+" is not
    // turned into a space.
    auto firstValue = [&query](QStringView name) -> std::optional<QString> {
        for (QStringView item : QStringView(query).split(u'&')) {
            const qsizetype equals = item.indexOf(u'=');
            if (equals < 0)
                continue;
            const QString itemName = QUrl::fromPercentEncoding(item.left(equals).toUtf8());
            if (itemName != name)
                continue;
            return QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8());
        }
        return std::nullopt;
    };
    result.code = firstValue(u"code");
    result.state = firstValue(u"state");
    result.error = firstValue(u"error");
    return result;
}

QByteArray OAuthLoopbackServer::page()
{
    return QByteArrayLiteral(
            "<!DOCTYPE html>\n"
            "<html>\n"
            "<head>\n"
            "<meta charset=\"utf-8\">\n"
            "<title>Login Successful</title>\n"
            "</head>\n"
            "<body style=\"font-family: -apple-system, system-ui, sans-serif; display: flex; "
            "justify-content: center; align-items: center; height: 100vh; margin: 0; "
            "background: #f5f5f5;\">\n"
            "<div style=\"text-align: center;\">\n"
            "<h2 style=\"color: #333;\">Login Successful</h2>\n"
            "<p style=\"color: #666;\">Returning to Vantor Dadeziz\xE2\x80\xA6</p>\n"
            "<p style=\"color: #999; font-size: 13px;\">You can close this tab.</p>\n"
            "</div>\n"
            "<script>setTimeout(function () { window.location.href = "
            "\"quillmar://oauth/done\"; }, 500);</script>\n"
            "</body>\n"
            "</html>\n");
}

QByteArray OAuthLoopbackServer::response()
{
    // The length is counted in bytes of the encoded page, as Content-Length requires, so a
    // multi-byte character counts in full.
    const QByteArray body = page();
    return QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                             "Content-Length: ")
            + QByteArray::number(body.size()) + QByteArrayLiteral("\r\nConnection: close\r\n\r\n")
            + body;
}

} // namespace vantor::app

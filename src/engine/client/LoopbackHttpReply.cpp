/*
 * Carries one HTTP/1.1 exchange over its own TCP socket and presents it as a QNetworkReply. The
 * constructor writes the request into a buffer and queues start(), which connects; from then on
 * pump() moves bytes from the socket to the input buffer, and decode() steps through the stages of
 * head, body and trailers. announce() tells readers what was decoded, and succeed() or fail() ends
 * the reply exactly once, guarded by m_ended. Since a receiver may delete the reply during a
 * signal, code that emits watches itself through a QPointer before it touches members again.
 */
#include "engine/client/LoopbackHttpReply.h"
#include "platform/WebAddress.h"

#include "platform/TransferSession.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstring>

namespace vantor::engine {

namespace {

// Headers this reply writes itself; a request's own copies are not sent.
bool isFramingHeader(const QByteArray &name)
{
    const QByteArray lower = name.toLower();
    return lower == "host" || lower == "content-length" || lower == "connection"
            || lower == "transfer-encoding";
}

bool isTokenChar(char c)
{
    if (c >= '0' && c <= '9')
        return true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    // strchr also finds the terminating NUL of its string, so NUL has to be excluded first.
    return c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

bool isToken(const QByteArray &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// A header value never carries a line break or NUL into the request.
bool isSafeValue(const QByteArray &value)
{
    return std::none_of(value.begin(), value.end(),
                        [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

bool isDigits(const QByteArray &text)
{
    return !text.isEmpty()
            && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isHexDigits(const QByteArray &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

QNetworkReply::NetworkError replyError(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError:
        return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError:
        return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError:
        return QNetworkReply::TimeoutError;
    case QAbstractSocket::NetworkError:
        return QNetworkReply::TemporaryNetworkFailureError;
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

// The words for the socket failures a person meets (the engine not running,
// gone silent), in the person's language; the socket's own text otherwise.
QString socketErrorText(QAbstractSocket::SocketError error, const QString &socketText)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        //: Nothing answers on the engine's port.
        return qtTrId("Connection refused");
    case QAbstractSocket::HostNotFoundError:
        return qtTrId("Host not found");
    case QAbstractSocket::SocketTimeoutError:
        return qtTrId("Connection timed out");
    default:
        return socketText;
    }
}

QNetworkAccessManager::Operation operationOf(const QByteArray &verb)
{
    if (verb == "GET")
        return QNetworkAccessManager::GetOperation;
    if (verb == "POST")
        return QNetworkAccessManager::PostOperation;
    if (verb == "PUT")
        return QNetworkAccessManager::PutOperation;
    if (verb == "DELETE")
        return QNetworkAccessManager::DeleteOperation;
    if (verb == "HEAD")
        return QNetworkAccessManager::HeadOperation;
    return QNetworkAccessManager::CustomOperation;
}

int timerInterval(std::chrono::milliseconds timeout)
{
    // QTimer counts in int. A longer timeout is capped at INT_MAX milliseconds, about 24 days,
    // where a bare cast could turn it negative.
    return int(std::min<qint64>(timeout.count(), INT_MAX));
}

} // namespace

// Nothing is sent and nothing fails here, because the caller has not connected to the signals yet.
// A bad request is only noted in m_requestInvalid and reported by start().
LoopbackHttpReply::LoopbackHttpReply(const QNetworkRequest &request, const QByteArray &verb,
                                     const std::optional<QByteArray> &body,
                                     std::chrono::milliseconds idleTimeout,
                                     std::chrono::milliseconds totalTimeout, QObject *parent)
    : QNetworkReply(parent)
    , m_verb(verb)
{
    const QUrl url = request.url();
    QNetworkRequest recorded = request;
    // The operation alone would lose a verb such as "PATCH", so the verb is recorded as an
    // attribute beside it.
    if (operationOf(verb) == QNetworkAccessManager::CustomOperation)
        recorded.setAttribute(QNetworkRequest::CustomVerbAttribute, verb);
    setRequest(recorded);
    setUrl(url);
    setOperation(operationOf(verb));
    QNetworkReply::open(QIODevice::ReadOnly);

    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // QUrl gives an IPv6 host without brackets; "::1" with port 7533 must be written "[::1]:7533",
    // or the port could not be told from the address.
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() > 0)
        host += ':' + QByteArray::number(url.port());

    QByteArray head = verb + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    m_requestInvalid = !isToken(verb) || !isSafeValue(target);
    const QList<QByteArray> names = request.rawHeaderList();
    for (const QByteArray &name : names) {
        // Skipping these keeps the head from carrying a second Host or a length that contradicts
        // the body.
        if (isFramingHeader(name))
            continue;
        const QByteArray value = request.rawHeader(name);
        if (!isToken(name) || !isSafeValue(value))
            m_requestInvalid = true;
        head += name + ": " + value + "\r\n";
    }
    // A body that is present but empty still sends "Content-Length: 0"; without a body the header
    // is left out.
    if (body)
        head += "Content-Length: " + QByteArray::number(body->size()) + "\r\n";
    // One connection serves one exchange, so the peer's close can mark the end of an answer that
    // declares no length.
    head += "Connection: close\r\n\r\n";
    m_requestBytes = head + body.value_or(QByteArray());

    // A timeout of zero or less creates no timer, which is why every later use tests the pointer.
    if (idleTimeout.count() > 0) {
        m_idleTimer = new QTimer(this);
        m_idleTimer->setSingleShot(true);
        m_idleTimer->setInterval(timerInterval(idleTimeout));
        connect(m_idleTimer, &QTimer::timeout, this,
                [this] { fail(TimeoutError, qtTrId("Connection timed out")); });
    }
    if (totalTimeout.count() > 0) {
        m_totalTimer = new QTimer(this);
        m_totalTimer->setSingleShot(true);
        m_totalTimer->setInterval(timerInterval(totalTimeout));
        // The property is set before fail() emits anything: the error code is the same as for
        // abort(), so it is what lets a receiver tell the two apart.
        connect(m_totalTimer, &QTimer::timeout, this, [this] {
            setProperty(TransferSession::kTotalTimeoutProperty, true);
            fail(OperationCanceledError, qtTrId("Operation canceled"));
        });
    }
    // Started from the event loop: the caller connects to the signals first.
    QMetaObject::invokeMethod(this, &LoopbackHttpReply::start, Qt::QueuedConnection);
}

LoopbackHttpReply::~LoopbackHttpReply()
{
    // Disconnected first, so that abort() cannot call slots of a reply that is being destroyed.
    // Left to QObject's child cleanup, the socket would go only after this class's members are
    // gone.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket.data();
    }
}

bool LoopbackHttpReply::servesUrl(const QUrl &url)
{
    if (url.scheme() != u"http" || url.port() <= 0)
        return false;
    return platform::isLoopbackHost(url.host());
}

void LoopbackHttpReply::start()
{
    // The call was queued, so abort() may already have ended the reply.
    if (m_ended)
        return;
    if (m_requestInvalid) {
        //: A request to the engine could not be written.
        fail(ProtocolUnknownError, qtTrId("Invalid request header"));
        return;
    }
    // Both timers start before the connection is made, so connecting counts towards them. The idle
    // timer restarts on progress, the total timer does not.
    if (m_idleTimer)
        m_idleTimer->start();
    if (m_totalTimer)
        m_totalTimer->start();
    m_socket = new QTcpSocket(this);
    // The engine is on this machine: no proxy ever sees its traffic.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    // Half of what one read takes: every read then reaches past the socket's
    // buffer, which is what lets Qt watch the connection again after the
    // buffer ran full while the readers were behind.
    m_socket->setReadBufferSize(kSocketBufferBytes / 2);
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // The exchange empties the member, so the reply does not keep a second copy of a large
        // body.
        m_socket->write(std::exchange(m_requestBytes, QByteArray()));
    });
    // Sent bytes count as activity too, so a slow upload does not run into the idle timeout.
    connect(m_socket, &QTcpSocket::bytesWritten, this, &LoopbackHttpReply::restartIdleTimer);
    connect(m_socket, &QTcpSocket::readyRead, this, &LoopbackHttpReply::pump);
    connect(m_socket, &QTcpSocket::disconnected, this, &LoopbackHttpReply::onDisconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &LoopbackHttpReply::onSocketError);
    m_socket->connectToHost(url().host(), quint16(url().port()));
}

void LoopbackHttpReply::onSocketError()
{
    if (!m_socket || m_ended)
        return;
    const QAbstractSocket::SocketError error = m_socket->error();
    // A close by the peer is not yet a failure: it may be the regular end of an answer without a
    // declared length.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        // What arrived before the close is read first.
        onDisconnected();
        return;
    }
    fail(replyError(error), socketErrorText(error, m_socket->errorString()));
}

void LoopbackHttpReply::onDisconnected()
{
    if (m_ended)
        return;
    // Only remembered here. pump() decides what the close means once the remaining bytes are
    // decoded.
    m_peerClosed = true;
    pump();
}

void LoopbackHttpReply::restartIdleTimer()
{
    if (m_idleTimer && !m_ended)
        m_idleTimer->start();
}

bool LoopbackHttpReply::roomForBody() const
{
    // A limit of zero or less means no limit. The test runs before a slice is read, so the buffer
    // can pass the limit by what that slice holds.
    return m_readBufferLimit <= 0 || m_bodySize < m_readBufferLimit;
}

void LoopbackHttpReply::schedulePump()
{
    // At most one pump is queued at a time, however many callers ask for it.
    if (m_pumpQueued || m_ended)
        return;
    m_pumpQueued = true;
    QMetaObject::invokeMethod(this, &LoopbackHttpReply::pump, Qt::QueuedConnection);
}

void LoopbackHttpReply::pump()
{
    // Cleared at the start, so that a schedulePump() made during this run queues another turn.
    m_pumpQueued = false;
    if (m_ended)
        return;
    // One slice of the socket per turn of the event loop, as Qt's replies
    // do: readers that hand the body on get to run between slices.
    if (m_socket && roomForBody() && m_socket->bytesAvailable() > 0) {
        // The decoded part is cut off only when new bytes arrive, which avoids moving the buffer
        // after every line.
        if (m_inputPos > 0) {
            m_input.remove(0, m_inputPos);
            m_inputPos = 0;
        }
        m_input.append(m_socket->read(kSocketBufferBytes));
        restartIdleTimer();
    }
    // decode() and announce() both emit signals, so `self` is tested before any member is read
    // again.
    QPointer<LoopbackHttpReply> self(this);
    decode();
    if (!self || !announce() || m_ended)
        return;
    if (m_socket && m_socket->bytesAvailable() > 0) {
        // Bytes the readers have no room for yet wait in the socket; the
        // end of the input is decided once they are decoded.
        if (roomForBody())
            schedulePump();
        return;
    }
    // Reached only with nothing left in the socket, so no body bytes are lost to an early verdict.
    if (m_peerClosed)
        inputEnded();
}

// Judges the close by the stage: it completes a body that runs until the close, and in any other
// stage the answer was cut short. An answer that never began gets its own message.
void LoopbackHttpReply::inputEnded()
{
    if (m_stage == Stage::UntilClose) {
        succeed();
        return;
    }
    if (m_stage == Stage::Head && m_input.isEmpty() && m_status == 0) {
        //: The engine closed the connection.
        fail(RemoteHostClosedError, qtTrId("Connection closed"));
        return;
    }
    //: The engine closed the connection in the middle of its answer.
    fail(RemoteHostClosedError, qtTrId("The connection closed before the answer was complete"));
}

// --- Decoding ----------------------------------------------------------------

bool LoopbackHttpReply::nextLine(qsizetype maxBytes, QByteArray &line, const char *tooLong)
{
    const qsizetype end = m_input.indexOf('\n', m_inputPos);
    // An unfinished line is measured as well, so input without a line end fails at the limit and
    // does not pile up. With a limit of 2, "\r\n" just fits and "abc" fails at once.
    const qsizetype length = end < 0 ? m_input.size() - m_inputPos : end - m_inputPos + 1;
    if (length > maxBytes) {
        failProtocol(tooLong);
        return false;
    }
    // False without a failure means that more input is needed; the position is unchanged, so the
    // line is tried again from its start.
    if (end < 0)
        return false;
    line = m_input.mid(m_inputPos, end - m_inputPos);
    if (line.endsWith('\r'))
        line.chop(1);
    m_inputPos = end + 1;
    return true;
}

void LoopbackHttpReply::decode()
{
    // Ending the reply emits its signals, and a receiver may delete it.
    QPointer<LoopbackHttpReply> self(this);
    bool progressed = true;
    // Each step returns true when the next stage can go on with the bytes at hand, and false when
    // it needs more input or the reply has ended.
    while (progressed && self && !m_ended) {
        switch (m_stage) {
        case Stage::Head:
            progressed = decodeHead();
            break;
        case Stage::ChunkSize:
            progressed = decodeChunkSize();
            break;
        case Stage::ChunkData:
        case Stage::Length:
        case Stage::UntilClose:
            progressed = decodeBody();
            break;
        case Stage::ChunkEnd:
            progressed = decodeChunkEnd();
            break;
        case Stage::Trailers:
            progressed = decodeTrailers();
            break;
        case Stage::Done:
            progressed = false;
            break;
        }
    }
}

bool LoopbackHttpReply::decodeHead()
{
    QByteArray line;
    // Status line and headers share one budget, so many short lines are bounded just as one long
    // line is.
    if (!nextLine(kMaxHeadBytes - m_headBytes, line, "answer head too large"))
        return false;
    m_headBytes += line.size() + 2;
    if (m_status == 0) {
        if (line.isEmpty())
            return true; // a stray empty line before the status line
        // "HTTP/1.x NNN reason"
        const bool shaped = line.size() >= 12 && line.startsWith("HTTP/1.") && line[7] >= '0'
                && line[7] <= '9' && line[8] == ' ' && isDigits(line.mid(9, 3))
                && (line.size() == 12 || line[12] == ' ');
        // In "HTTP/1.1 200 OK" the minor version is at index 7, the code at 9 to 11 and the reason
        // from 13. A line of just 12 characters is accepted and leaves the reason empty.
        const int status = shaped ? line.mid(9, 3).toInt() : 0;
        if (status < 100 || status > 599) {
            failProtocol("bad status line");
            return false;
        }
        m_status = status;
        m_reason = line.mid(13);
        return true;
    }
    if (!line.isEmpty()) {
        const qsizetype colon = line.indexOf(':');
        // A line without a colon, or starting with one, gives an empty name and fails the token
        // test. So does a space before the colon or a continuation line.
        const QByteArray name = colon > 0 ? line.left(colon) : QByteArray();
        if (!isToken(name)) {
            failProtocol("bad header line");
            return false;
        }
        const QByteArray value = line.mid(colon + 1).trimmed();
        // Repeated headers are joined. Two "Content-Length: 5" lines become "5, 5", which
        // headComplete() then refuses because it is not all digits.
        const auto same = std::find_if(m_headers.begin(), m_headers.end(), [&](const auto &pair) {
            return pair.first.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (same != m_headers.end())
            same->second += ", " + value;
        else
            m_headers.append({name, value});
        return true;
    }
    if (m_status < 200) {
        if (m_status == 101) {
            failProtocol("unexpected protocol switch");
            return false;
        }
        // An interim answer; the real one follows.
        m_status = 0;
        m_reason.clear();
        m_headers.clear();
        m_headBytes = 0;
        return true;
    }
    return headComplete();
}

// Publishes status and headers, then chooses how the body ends. A transfer coding is looked at
// before the length, so when both are sent the length is ignored.
bool LoopbackHttpReply::headComplete()
{
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_status);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, m_reason);
    setAttribute(QNetworkRequest::Http2WasUsedAttribute, false);
    setAttribute(QNetworkRequest::ConnectionEncryptedAttribute, false);
    std::optional<QByteArray> transferEncoding;
    std::optional<QByteArray> contentLength;
    for (const auto &[name, value] : std::as_const(m_headers)) {
        setRawHeader(name, value);
        const QByteArray lower = name.toLower();
        if (lower == "transfer-encoding")
            transferEncoding = value.trimmed().toLower();
        else if (lower == "content-length")
            contentLength = value;
        else if (lower == "location" && m_status >= 300 && m_status < 400)
            setAttribute(QNetworkRequest::RedirectionTargetAttribute, QUrl::fromEncoded(value));
    }
    // The signal itself waits for announce(), by which time all headers and attributes are set.
    m_headPending = true;

    // HTTP gives these answers no body whatever their headers declare; waiting for a declared
    // length would only end in a timeout or a close.
    if (m_verb == "HEAD" || m_status == 204 || m_status == 304) {
        succeed();
        return false;
    }
    if (transferEncoding) {
        // Just the single coding is decoded; "gzip, chunked" is refused rather than passed on as
        // unreadable bytes.
        if (*transferEncoding != "chunked") {
            failProtocol("unsupported transfer coding");
            return false;
        }
        m_stage = Stage::ChunkSize;
        return true;
    }
    if (contentLength) {
        bool ok = false;
        const qint64 length = contentLength->toLongLong(&ok);
        // toLongLong also takes signs and surrounding spaces, so "+5" is stopped by the digit
        // test, while `ok` catches a number too large for qint64.
        if (!isDigits(*contentLength) || !ok) {
            failProtocol("bad content length");
            return false;
        }
        m_declared = length;
        if (length == 0) {
            succeed();
            return false;
        }
        m_remaining = length;
        m_stage = Stage::Length;
        return true;
    }
    m_stage = Stage::UntilClose;
    return true;
}

bool LoopbackHttpReply::decodeChunkSize()
{
    QByteArray line;
    if (!nextLine(kMaxChunkLineBytes, line, "chunk size line too long"))
        return false;
    // Extensions after the semicolon are dropped: "1a;x=y" leaves "1a", a chunk of 26 bytes.
    const qsizetype extension = line.indexOf(';');
    if (extension >= 0)
        line.truncate(extension);
    line = line.trimmed();
    // Fifteen hex digits stay well inside qint64.
    if (!isHexDigits(line) || line.size() > 15) {
        failProtocol("bad chunk size");
        return false;
    }
    const qint64 size = line.toLongLong(nullptr, 16);
    if (size == 0) {
        // The last chunk has size zero. The trailers after it get a fresh budget of their own, not
        // what the head left over.
        m_headBytes = 0;
        m_stage = Stage::Trailers;
    } else {
        m_remaining = size;
        m_stage = Stage::ChunkData;
    }
    return true;
}

// Takes what is buffered, but not past the end of the chunk or the declared length. With 10 bytes
// due and 4 buffered it takes 4, leaves 6 due and returns false; the bytes of a following chunk
// line stay in the input.
bool LoopbackHttpReply::decodeBody()
{
    qsizetype size = m_input.size() - m_inputPos;
    if (m_stage != Stage::UntilClose)
        size = qsizetype(std::min<qint64>(size, m_remaining));
    if (size > 0) {
        m_body.push_back(m_input.mid(m_inputPos, size));
        m_inputPos += size;
        m_bodySize += size;
        m_received += size;
        m_bodyPending = true;
    }
    // Here the bytes cannot tell where the body ends; inputEnded() finishes it when the peer
    // closes.
    if (m_stage == Stage::UntilClose)
        return false;
    m_remaining -= size;
    if (m_remaining > 0)
        return false;
    if (m_stage == Stage::ChunkData) {
        m_stage = Stage::ChunkEnd;
        return true;
    }
    succeed();
    return false;
}

bool LoopbackHttpReply::decodeChunkEnd()
{
    QByteArray line;
    // Two bytes allow just the line end, so a chunk longer than its declared size fails here and
    // is not taken for the next size line.
    if (!nextLine(2, line, "chunk not followed by a line end"))
        return false;
    if (!line.isEmpty()) {
        failProtocol("chunk not followed by a line end");
        return false;
    }
    m_stage = Stage::ChunkSize;
    return true;
}

bool LoopbackHttpReply::decodeTrailers()
{
    QByteArray line;
    if (!nextLine(kMaxHeadBytes - m_headBytes, line, "trailers too large"))
        return false;
    m_headBytes += line.size() + 2;
    if (!line.isEmpty())
        return true; // trailers carry nothing the readers use
    succeed();
    return false;
}

// --- Ending ------------------------------------------------------------------

bool LoopbackHttpReply::announce()
{
    QPointer<LoopbackHttpReply> self(this);
    // The flag is cleared before the signal goes out, so a slot that leads back into announce()
    // does not cause a second one.
    if (std::exchange(m_headPending, false)) {
        Q_EMIT metaDataChanged();
        if (!self || m_ended)
            return false;
    }
    if (std::exchange(m_bodyPending, false)) {
        Q_EMIT readyRead();
        if (!self || m_ended)
            return false;
        Q_EMIT downloadProgress(m_received, m_declared);
        if (!self || m_ended)
            return false;
    }
    return true;
}

void LoopbackHttpReply::succeed()
{
    // What was decoded is announced first, so readers hear of the last bytes before the end. A
    // slot may end or delete the reply meanwhile, in which case announce() returns false.
    if (m_ended || !announce())
        return;
    m_stage = Stage::Done;
    // Set before the closing signals, so an abort() or a timeout during them does nothing.
    m_ended = true;
    stopTransport();
    setFinished(true);
    QPointer<LoopbackHttpReply> self(this);
    Q_EMIT readChannelFinished();
    if (self)
        Q_EMIT finished();
}

void LoopbackHttpReply::failProtocol(const char *what)
{
    //: The engine's answer could not be read; what was wrong with it follows.
    fail(ProtocolFailure, qtTrId("Malformed answer from the engine: %1").arg(QLatin1String(what)));
}

void LoopbackHttpReply::fail(NetworkError code, const QString &text)
{
    // Body bytes decoded before the failure are still announced and stay readable.
    if (m_ended || !announce())
        return;
    m_ended = true;
    stopTransport();
    // Error and finished state are in place before the first signal, because slots ask for them.
    setError(code, text);
    setFinished(true);
    QPointer<LoopbackHttpReply> self(this);
    Q_EMIT errorOccurred(code);
    if (!self)
        return;
    Q_EMIT readChannelFinished();
    if (self)
        Q_EMIT finished();
}

void LoopbackHttpReply::stopTransport()
{
    if (m_idleTimer)
        m_idleTimer->stop();
    if (m_totalTimer)
        m_totalTimer->stop();
    if (QTcpSocket *socket = m_socket.data()) {
        // The member is cleared first, so nothing reached from abort() finds the socket. It is
        // deleted later because this may run inside one of its own signals.
        m_socket = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void LoopbackHttpReply::abort()
{
    if (m_ended)
        return;
    // As with Qt's replies: nothing more is read, and the end is reported at once.
    QNetworkReply::close();
    // The buffered body and the pending flags are cleared, so fail() announces no data that can no
    // longer be read.
    m_body.clear();
    m_bodyFront = 0;
    m_bodySize = 0;
    m_headPending = false;
    m_bodyPending = false;
    fail(OperationCanceledError, qtTrId("Operation canceled"));
}

void LoopbackHttpReply::close()
{
    // Closing early therefore cancels the exchange; after the end it does nothing.
    abort();
}

// --- Reading -----------------------------------------------------------------

qint64 LoopbackHttpReply::bytesAvailable() const
{
    return QNetworkReply::bytesAvailable() + m_bodySize;
}

void LoopbackHttpReply::setReadBufferSize(qint64 size)
{
    QNetworkReply::setReadBufferSize(size);
    m_readBufferLimit = size;
    // A higher limit may have made room, and no socket signal would necessarily come to resume
    // reading.
    schedulePump();
}

qint64 LoopbackHttpReply::readData(char *data, qint64 maxSize)
{
    // An empty buffer means "nothing yet" (0) while the exchange runs and "end of data" (-1) once
    // it has ended.
    if (m_bodySize == 0)
        return m_ended ? -1 : 0;
    qint64 copied = 0;
    // One read may span several pieces. With pieces of 4 and 6 bytes and room for 5, it takes all
    // 4, drops that piece, takes 1 of the next and leaves m_bodyFront at 1.
    while (copied < maxSize && !m_body.empty()) {
        const QByteArray &front = m_body.front();
        const qint64 take = std::min<qint64>(maxSize - copied, front.size() - m_bodyFront);
        std::memcpy(data + copied, front.constData() + m_bodyFront, size_t(take));
        copied += take;
        m_bodyFront += take;
        if (m_bodyFront == front.size()) {
            m_body.pop_front();
            m_bodyFront = 0;
        }
    }
    // Taken before the size shrinks, so that only the step from full to not full resumes the
    // socket. With a limit of 100 and 120 bytes held, reading 10 changes nothing, while reading 25
    // leaves 95 and queues a pump.
    const bool wasFull = !roomForBody();
    m_bodySize -= copied;
    if (wasFull && roomForBody()) {
        // The readers caught up: the socket is read again.
        restartIdleTimer();
        // Queued rather than called, since this read may come from a readyRead slot that pump()
        // itself is emitting.
        schedulePump();
    }
    return copied;
}

} // namespace vantor::engine

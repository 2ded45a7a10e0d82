/*
 * Talks to the voice process over HTTP on the local machine. Commands are JSON POSTs that throw
 * unless the answer is a 2xx. Events come from one long GET: onReadyRead passes bytes to
 * consume(), which cuts lines, line() parses them and push() stores them in a bounded buffer.
 * Consumers take them with next() or tryNext(), woken by `changed` from the event loop. The first
 * end() settles a stream's outcome.
 */
#include "voice/call/ZopControlClient.h"

#include "platform/TransferSession.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTimer>

namespace vantor::voice {

// --- ZopEventStream ----------------------------------------------------------

ZopEventStream::ZopEventStream(std::shared_ptr<QNetworkAccessManager> network,
                               QNetworkRequest request, qsizetype limit)
    : m_network(std::move(network))
    , m_limit(qMax<qsizetype>(1, limit))
{
    // The reply's signals need the event loop, so connecting after get() misses nothing. The limit
    // was raised to at least 1 above, so the newest event always has room.
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &ZopEventStream::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &ZopEventStream::onFinished);
}

ZopEventStream::~ZopEventStream()
{
    if (m_reply) {
        // Before abort(), which emits finished() at once and would call onFinished on an object
        // being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QCoro::Task<std::optional<ZopEvent>> ZopEventStream::next()
{
    while (true) {
        // The buffer comes before the end test, so events that arrived ahead of the end are still
        // delivered. It loops because a wake-up promises nothing: another consumer may have taken
        // the event.
        if (auto event = tryNext())
            co_return event;
        if (isFinished())
            co_return std::nullopt;
        co_await qCoro(this, &ZopEventStream::changed);
    }
}

std::optional<ZopEvent> ZopEventStream::tryNext()
{
    if (m_buffer.empty())
        return std::nullopt;
    ZopEvent event = std::move(m_buffer.front());
    m_buffer.pop_front();
    return event;
}

void ZopEventStream::cancel()
{
    // Unlike a normal end, cancelling drops events not yet taken.
    m_buffer.clear();
    if (m_reply) {
        // Without this, abort() would run onFinished, which would record its own outcome before
        // `cancelled`.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    end(Outcome::cancelled);
}

void ZopEventStream::onReadyRead()
{
    if (!m_reply)
        return;
    if (!m_status) {
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid())
            m_status = status.toInt();
    }
    consume(m_reply->readAll());
}

void ZopEventStream::onFinished()
{
    if (!m_reply)
        return;
    // Picks up bytes that arrived together with the end.
    onReadyRead();
    // A last line without its line end still counts.
    if (!m_line.isEmpty() && !m_lineTooLong)
        line(m_line);
    m_line.clear();
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        m_status = status.toInt();
    m_reply->deleteLater();
    // Cleared before end() emits finished(), so a slot that cancels or deletes the stream does not
    // meet the reply again.
    m_reply = nullptr;
    // Only the status decides: a 200 whose connection later breaks is connectedThenEnded, while a
    // 302, or no status at all, is failed.
    end(m_status >= 200 && m_status <= 299 ? Outcome::connectedThenEnded : Outcome::failed);
}

// The line so far and both flags are members, because a read can stop anywhere: "data: {" and
// "}\r" and "\n" in three reads make one line.
void ZopEventStream::consume(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (c == '\n' || c == '\r') {
            // "\r\n" ends one line, not two.
            const bool secondHalf = c == '\n' && m_afterCR;
            m_afterCR = c == '\r';
            if (secondHalf)
                continue;
            if (!m_lineTooLong)
                line(m_line);
            m_line.clear();
            m_lineTooLong = false;
            continue;
        }
        m_afterCR = false;
        if (m_lineTooLong)
            continue;
        // An overlong line is dropped whole, not cut: the rest is skipped up to its line end.
        // Exactly maxLineBytes still fits; one byte more does not.
        if (m_line.size() >= maxLineBytes) {
            m_lineTooLong = true;
            m_line.clear();
            continue;
        }
        m_line.append(c);
    }
}

// Each "data:" line is an event by itself; other fields, comments and blank lines are passed over.
// "data:  {} " is parsed as "{}".
void ZopEventStream::line(QByteArrayView text)
{
    if (!text.startsWith("data:"))
        return;
    text = text.sliced(5);
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    if (text.isEmpty())
        return;
    // Text that does not parse is skipped and the stream goes on.
    if (auto event = ZopEvent::parse(text))
        push(std::move(*event));
}

void ZopEventStream::push(ZopEvent event)
{
    if (isFinished())
        return;
    m_buffer.push_back(std::move(event));
    // The oldest go first: with a limit of 2, pushing A, B, C leaves B and C.
    while (qsizetype(m_buffer.size()) > m_limit)
        m_buffer.pop_front();
    notifyLater();
}

void ZopEventStream::end(Outcome outcome)
{
    if (isFinished())
        return;
    m_outcome = outcome;
    notifyLater();
    // Last, because a slot may delete the stream; no member may be touched after it.
    Q_EMIT finished();
}

void ZopEventStream::notifyLater()
{
    // Consumers resume from the event loop, never inside the reply's
    // signal, so a consumer that cancels or drops the stream is safe.
    if (m_notifyQueued)
        return;
    // Several events in one read cause a single `changed`.
    m_notifyQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Reset before the signal, so an event pushed while consumers run queues another wake-up.
        // With `this` as context, the timer does nothing once the stream is gone.
        m_notifyQueued = false;
        Q_EMIT changed();
    });
}

// --- ZopControlClient --------------------------------------------------------

ZopControlClient::ZopControlClient(int port, QString token, Limits limits)
    : m_limits(limits)
    , m_network(std::make_shared<QNetworkAccessManager>())
{
    m_baseURL.setScheme(QStringLiteral("http"));
    m_baseURL.setHost(QStringLiteral("127.0.0.1"));
    m_baseURL.setPort(port);
    if (!token.isEmpty())
        m_authorization = "Bearer " + token.toUtf8();
    // Redirects are answers like any other: a 3xx is a refusal.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

ZopControlClient::~ZopControlClient() = default;

QNetworkRequest ZopControlClient::request(const QString &path, int idleMs) const
{
    QUrl url = m_baseURL;
    url.setPath(path);
    QNetworkRequest request(url);
    // An idle limit: it starts again whenever bytes move, so it does not cap the total time.
    request.setTransferTimeout(idleMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    if (!m_authorization.isEmpty())
        request.setRawHeader("Authorization", m_authorization);
    return request;
}

QCoro::Task<> ZopControlClient::startCall(std::optional<ZopStartCallContext> context)
{
    co_await send(ZopCommand::startCall, std::move(context));
}

QCoro::Task<> ZopControlClient::endCall()
{
    co_await send(ZopCommand::endCall);
}

QCoro::Task<> ZopControlClient::interruptCall()
{
    co_await send(ZopCommand::interruptCall);
}

QCoro::Task<> ZopControlClient::setMic(bool off)
{
    co_await post(QStringLiteral("/call/mic"),
                  QJsonDocument(micBody(off)).toJson(QJsonDocument::Compact));
}

QCoro::Task<> ZopControlClient::send(ZopCommand command, std::optional<ZopStartCallContext> context)
{
    co_await post(route(command),
                  QJsonDocument(commandBody(command, context)).toJson(QJsonDocument::Compact));
}

QCoro::Task<> ZopControlClient::post(QString path, QByteArray body)
{
    QNetworkRequest req = request(path, m_limits.commandIdleMs);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // The manager stays alive for the exchange even if the client goes.
    const std::shared_ptr<QNetworkAccessManager> network = m_network;
    // deleteLater frees the reply on every way out, including the throws below. Declared after
    // `network`, it is let go first.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
            network->post(req, body), [](QNetworkReply *r) { r->deleteLater(); });
    // Caps the whole exchange, which the idle limit cannot do for an answer that trickles in. The
    // timer is dropped with the reply.
    QTimer::singleShot(m_limits.commandTotalMs, reply.get(), &QNetworkReply::abort);
    co_await qCoro(reply.get()).waitForFinished();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // Qt reports an HTTP status of 400 or more as an error of its own; the
    // answer still arrived whole.
    if (error != QNetworkReply::NoError
        && !(TransferSession::isHttpStatusError(error) && status.isValid())) {
        // Both time limits end the request by aborting it, so a cancellation is reported as a
        // timeout.
        if (error == QNetworkReply::OperationCanceledError)
            throw ZopTransportError(QNetworkReply::TimeoutError,
                                    QStringLiteral("The voice process did not answer in time."));
        throw ZopTransportError(error, reply->errorString());
    }
    if (!status.isValid())
        throw ZopControlError();
    const int code = status.toInt();
    if (code < 200 || code > 299)
        throw ZopControlError();
}

// Does not throw when the connection fails: that shows in the stream's outcome. The stream shares
// the network manager, so it can outlive this client.
std::unique_ptr<ZopEventStream> ZopControlClient::events(qsizetype limit) const
{
    // A stream silent for longer than eventsIdleMs is aborted and ends.
    QNetworkRequest req = request(QStringLiteral("/events"), m_limits.eventsIdleMs);
    req.setRawHeader("Accept", "text/event-stream");
    return std::unique_ptr<ZopEventStream>(new ZopEventStream(m_network, req, limit));
}

} // namespace vantor::voice

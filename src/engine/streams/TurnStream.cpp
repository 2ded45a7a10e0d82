/*
 * Sends a turn as a POST and passes its event-stream answer on through a bounded buffer.
 * openEventStream waits for the head of the answer, then throws, returns a plain body, or starts a
 * TurnStreamReader. The reader parses and decodes the bytes as they arrive and pushes the events
 * into an SSEEventStream, from which the consumer takes them with next(). The end travels both
 * ways: the reader finishes the stream when the body ends, and a stream that is finished,
 * cancelled or destroyed runs its termination action, which cancels the reader through
 * TurnCancelState.
 */
#include "engine/streams/TurnStream.h"

#include "core/Json.h"
#include "engine/client/DaemonClient.h"
#include "engine/client/LoopbackHttpReply.h"
#include "engine/client/SkillRecommendationProtocol.h"
#include "platform/ApplicationTeardown.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QThread>

#include <algorithm>

namespace vantor {

// --- SSEEventStream ----------------------------------------------------------

SSEEventStream::SSEEventStream(qsizetype limit)
    : m_limit(limit)
    , m_buffer(limit)
{
    Q_ASSERT(limit >= 0);
}

SSEEventStream::~SSEEventStream()
{
    // The consumer dropped the stream: the turn stops with it.
    m_cancelled = true;
    // Set before terminate(): on the same thread the action reaches the reader at once, and a
    // finish() coming back from there has to find the stream ended.
    m_finished = true;
    terminate();
}

std::optional<SSEEvent> SSEEventStream::tryNext()
{
    return m_buffer.takeFirst();
}

QCoro::Task<std::optional<SSEEvent>> SSEEventStream::next()
{
    while (true) {
        // The buffer is emptied before the end is looked at, so events that arrived ahead of an
        // error are still handed out. The error stays stored, and a later call throws it again.
        if (std::optional<SSEEvent> event = tryNext())
            co_return event;
        if (m_finished) {
            if (m_error)
                std::rethrow_exception(m_error);
            co_return std::nullopt;
        }
        // changed() is emitted from the event loop, so on one thread no push can slip in between
        // the checks above and this wait. It may also wake the consumer with nothing to take,
        // which is why the loop checks again.
        co_await qCoro(this, &SSEEventStream::changed);
    }
}

void SSEEventStream::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    // Unlike finish(), a cancel throws away what is still buffered. A stream that had already
    // ended keeps its earlier result, so next() then reports that end and not a cancellation.
    m_buffer.clear();
    if (!m_finished) {
        m_finished = true;
        m_error = std::make_exception_ptr(StreamCancelledError());
        notifyLater();
    }
    terminate();
}

SSEEventStream::PushResult SSEEventStream::push(SSEEvent &&event)
{
    if (m_finished)
        return {PushOutcome::Terminated, std::nullopt};
    // Asked for before the event is stored, which works because the signal comes only from a later
    // turn of the event loop.
    notifyLater();
    std::optional<SSEEvent> evicted = m_buffer.pushEvicting(std::move(event));
    if (!evicted)
        return {PushOutcome::Enqueued, std::nullopt};
    return {PushOutcome::Dropped, std::move(evicted)};
}

// Takes the event by reference because a refusal hands it back: yieldRetainingCritical moves the
// same object into push() after a false. The predicate lets only a non-critical oldest event be
// overwritten.
bool SSEEventStream::pushDroppingNonCritical(SSEEvent &event)
{
    if (m_finished)
        return false;
    if (!m_buffer.pushDropping(event, [](const SSEEvent &oldest) { return !oldest.isCritical(); }))
        return false;
    notifyLater();
    return true;
}

void SSEEventStream::finish(std::exception_ptr error)
{
    // The first end wins. When the reader stops after an overflow it calls finish() again without
    // an error, and SSEBufferOverflowError has to survive that.
    if (m_finished)
        return;
    m_finished = true;
    m_error = std::move(error);
    notifyLater();
    terminate();
}

void SSEEventStream::terminate()
{
    // The action is taken out before it runs, so it runs at most once, and a call that re-enters
    // here finds nothing to do.
    if (auto action = std::exchange(m_onTermination, nullptr))
        action();
}

void SSEEventStream::notifyLater()
{
    // From the event loop, never from inside the producer: a consumer that
    // reacts by cancelling must not re-enter the reader.
    if (m_notifyQueued)
        return;
    // Several pushes in one turn of the event loop share a single changed(), so a consumer must
    // take events until none is left and not count signals. The flag is cleared before the signal
    // is emitted, so a push made by a slot queues a new one.
    m_notifyQueued = true;
    QMetaObject::invokeMethod(
            this,
            [this] {
                m_notifyQueued = false;
                Q_EMIT changed();
            },
            Qt::QueuedConnection);
}

// --- Cancellation ------------------------------------------------------------

namespace engine {

void TurnCancelState::requestCancel()
{
    std::unique_lock guard(lock);
    if (cancelRequested)
        return;
    // Only the first request gets past this point. With no reader registered, the flag is all that
    // remains of it.
    cancelRequested = true;
    TurnStreamReader *target = reader;
    if (!target)
        return;
    if (target->thread() != QThread::currentThread()) {
        // Posted while the lock keeps the reader from being destroyed; a
        // reader destroyed later takes the posted call with it.
        QMetaObject::invokeMethod(target, &TurnStreamReader::cancel, Qt::QueuedConnection);
        return;
    }
    // TurnStreamReader::cancel takes this lock itself, so it has to be released before the call.
    guard.unlock();
    // Same thread: only this thread deletes the reader, so it is still there.
    target->cancel();
}

} // namespace engine

void DaemonClient::DataTaskCapturingDelegate::didCreateTask(QNetworkReply *task)
{
    bool cancelNow = false;
    {
        // The task is stored and the flag read under one lock. A cancel() on another thread
        // therefore either finds the task or has left the flag for this call to act on; in neither
        // case is it lost.
        std::lock_guard guard(m_lock);
        m_capturedTask = task;
        cancelNow = m_cancelRequested;
    }
    // The weak pointer keeps the connection from extending the delegate's life. A reply that
    // outlives its delegate then has nothing to clear.
    std::weak_ptr<DataTaskCapturingDelegate> weak = weak_from_this();
    QObject::connect(task, &QObject::destroyed, [weak] {
        if (auto self = weak.lock()) {
            std::lock_guard guard(self->m_lock);
            self->m_capturedTask = nullptr;
        }
    });
    if (cancelNow)
        task->abort();
}

void DaemonClient::DataTaskCapturingDelegate::cancel()
{
    std::unique_lock guard(m_lock);
    // Remembered even when there is no task yet, so that didCreateTask aborts the reply as soon as
    // it gets one.
    m_cancelRequested = true;
    QNetworkReply *task = m_capturedTask;
    if (!task)
        return;
    if (task->thread() != QThread::currentThread()) {
        // The reply's destruction waits for the lock, so the post is safe.
        QMetaObject::invokeMethod(task, &QNetworkReply::abort, Qt::QueuedConnection);
        return;
    }
    // abort() emits signals directly, and a slot may come back into this delegate, so the lock
    // must not be held across it.
    guard.unlock();
    task->abort();
}

bool DaemonClient::DataTaskCapturingDelegate::cancelRequested() const
{
    std::lock_guard guard(m_lock);
    return m_cancelRequested;
}

// --- The reading task --------------------------------------------------------

namespace engine {

namespace {

DaemonTransportError transportError(QNetworkReply *reply)
{
    // The property tells a total timeout apart from other aborts. A reply without it reads as
    // false.
    return DaemonTransportError::fromReply(
            *reply, reply->property(TransferSession::kTotalTimeoutProperty).toBool());
}

} // namespace

TurnStreamReader::TurnStreamReader(QNetworkReply *reply,
                                   std::shared_ptr<TurnCancelState> cancelState)
    : m_reply(reply)
    , m_cancelState(std::move(cancelState))
{
    // The reader now owns the reply, so deleting the reader deletes both. Code that still needs
    // the reply must keep the reader alive.
    m_reply->setParent(this);
    {
        std::lock_guard guard(m_cancelState->lock);
        m_cancelState->reader = this;
    }
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &TurnStreamReader::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &TurnStreamReader::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &TurnStreamReader::onFinished);
}

TurnStreamReader::~TurnStreamReader()
{
    // Taking the lock makes a concurrent requestCancel either finish its post first or find no
    // reader.
    std::lock_guard guard(m_cancelState->lock);
    m_cancelState->reader = nullptr;
}

bool TurnStreamReader::hasHead() const
{
    // A reply that finished without any status counts too, otherwise a refused connection would
    // leave the caller waiting. The caller must therefore check the status itself.
    return m_reply->isFinished()
            || m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

void TurnStreamReader::onMetaData()
{
    // metaDataChanged can come more than once for a reply; headReady is emitted a single time.
    if (!m_headSignalled && hasHead()) {
        m_headSignalled = true;
        Q_EMIT headReady();
    }
}

void TurnStreamReader::start(const std::shared_ptr<SSEEventStream> &stream,
                             qsizetype retentionLimit)
{
    m_stream = stream.get();
    m_limit = retentionLimit;
    // Until this is set the slots return early and leave the bytes in the reply, where the first
    // read below finds them. Reading is queued, not done here, so that openEventStream can install
    // the termination action before an event or the end reaches the stream.
    m_started = true;
    // Bytes (or the end) may have arrived while the head was being checked.
    QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_reply->isFinished())
                    onFinished();
                else
                    onReadyRead();
            },
            Qt::QueuedConnection);
}

void TurnStreamReader::onReadyRead()
{
    if (!m_started || m_done)
        return;
    try {
        // A record can end the reader in the middle of this call. The parser then goes on through
        // the remaining bytes, and deliver() ignores what it finds.
        m_parser.feed(m_reply->readAll(),
                      [this](SSEParser::Event &&record) { deliver(std::move(record)); });
    } catch (const SSEParser::EventTooLargeError &) {
        failTooLarge();
    }
}

void TurnStreamReader::failTooLarge()
{
    // The events completed before the oversized one were delivered already.
    stopReading(std::make_exception_ptr(SSEParser::EventTooLargeError()));
}

void TurnStreamReader::onFinished()
{
    // A connection that fails before any header emits no metaDataChanged that completes the head,
    // so the waiting openEventStream is woken from here.
    if (!m_headSignalled) {
        m_headSignalled = true;
        Q_EMIT headReady();
    }
    // When the body ends before start(), this returns without marking the reader done; the call
    // queued by start() comes here again and reads the body then.
    if (!m_started || m_done)
        return;
    // Whatever the body ended with, the records it completed are delivered.
    const auto onRecord = [this](SSEParser::Event &&record) { deliver(std::move(record)); };
    try {
        m_parser.feed(m_reply->readAll(), onRecord);
        m_parser.finish(onRecord);
    } catch (const SSEParser::EventTooLargeError &) {
        failTooLarge();
        return;
    }
    // One of the last records may have stopped the reader, which has then finished the stream and
    // scheduled its own deletion.
    if (m_done)
        return;
    m_done = true;
    if (m_stream) {
        const QNetworkReply::NetworkError error = m_reply->error();
        // Qt reports HTTP error statuses as network errors as well. With a status present these do
        // not count as a broken transfer; a connection lost halfway does, and its error follows
        // the events already delivered.
        const bool httpStatus =
                m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()
                && TransferSession::isHttpStatusError(error);
        if (error != QNetworkReply::NoError && !httpStatus)
            m_stream->finish(std::make_exception_ptr(transportError(m_reply)));
        else
            m_stream->finish();
    }
    deleteLater();
}

void TurnStreamReader::deliver(SSEParser::Event &&record)
{
    // After the end (or a cancel) the rest of the body is parsed but not read.
    if (m_done || m_cancelled)
        return;
    // A record that does not decode is skipped and reading goes on.
    std::optional<SSEEvent> event = DaemonClient::decodeStreamEvent(record.event, record.data);
    if (!event)
        return;
    // False means that the stream has ended or has just overflowed. Its end is already recorded,
    // so no error is passed on.
    if (!m_stream || !DaemonClient::yieldRetainingCritical(*m_stream, std::move(*event), m_limit))
        stopReading();
}

void TurnStreamReader::stopReading(std::exception_ptr error)
{
    if (m_done)
        return;
    // The order matters: abort() emits finished() directly, which would run onFinished() in the
    // middle of this method if the reader were neither marked done nor disconnected.
    m_done = true;
    disconnect(m_reply, nullptr, this, nullptr);
    m_reply->abort();
    // This runs the termination action, which leads back through requestCancel to cancel(). That
    // call returns early because m_done is already set.
    if (m_stream)
        m_stream->finish(std::move(error));
    // Deletion is deferred because this can run inside the parser's callback, while onReadyRead
    // still uses the reader.
    deleteLater();
}

void TurnStreamReader::cancel()
{
    {
        // The lock is held for this block only. stopReading below ends the stream, whose
        // termination action calls requestCancel, and that takes the lock again.
        std::lock_guard guard(m_cancelState->lock);
        m_cancelState->cancelRequested = true;
    }
    if (m_cancelled || m_done)
        return;
    m_cancelled = true;
    stopReading(std::make_exception_ptr(StreamCancelledError()));
}

// For a reader that was never started: there is no stream to finish, only the transfer to end. It
// is the deleter of the pointer in openEventStream, so it runs on each way out of there before the
// release.
void TurnStreamReader::discard()
{
    m_done = true;
    disconnect(m_reply, nullptr, this, nullptr);
    m_reply->abort();
    deleteLater();
}

} // namespace engine

// --- Buffering ---------------------------------------------------------------

bool DaemonClient::yieldRetainingCritical(SSEEventStream &stream, SSEEvent event, qsizetype limit)
{
    Q_ASSERT(limit >= 0);
    // The common case: room, or a droppable oldest event, overwritten in place.
    if (stream.pushDroppingNonCritical(event))
        return true;
    // With limit 2 and a full buffer of approval A and a delta, a new done pushes out A. A is
    // pushed again and pushes out the delta, which may be lost, so done and A remain after one
    // retry.
    qsizetype retries = 0;
    while (true) {
        SSEEventStream::PushResult result = stream.push(std::move(event));
        switch (result.outcome) {
        case SSEEventStream::PushOutcome::Enqueued:
            return true;
        case SSEEventStream::PushOutcome::Terminated:
            return false;
        case SSEEventStream::PushOutcome::Dropped:
            break;
        }
        if (!result.evicted->isCritical())
            return true;
        // By now each event held has been looked at and found critical. With limit 2 and A, B
        // buffered, pushing C evicts A, pushing A evicts B, and pushing B evicts C: the third
        // eviction ends the stream, because one event too many cannot be dropped.
        if (retries == limit) {
            stream.finish(std::make_exception_ptr(SSEBufferOverflowError()));
            return false;
        }
        ++retries;
        // Gives the moved-from variable a new value, so the next round pushes the evicted event.
        event = std::move(*result.evicted);
    }
}

// --- Requests ----------------------------------------------------------------

namespace {

// The image and file-reference blocks, in order; text travels in its own key.
std::optional<QJsonArray> nonTextContent(const std::optional<QList<ContentBlockPayload>> &blocks)
{
    if (!blocks)
        return std::nullopt;
    QJsonArray out;
    for (const ContentBlockPayload &block : *blocks) {
        if (!std::holds_alternative<ContentBlockPayload::Text>(block.value))
            out.append(block.toJson());
    }
    // Blocks of text alone give nullopt, so the body gets no "content" key instead of an empty
    // array.
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

void insertContent(QJsonObject &body, const std::optional<QList<ContentBlockPayload>> &blocks)
{
    if (const auto content = nonTextContent(blocks))
        body.insert(u"content", *content);
}

QNetworkRequest streamingRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    DaemonClient::addStreamingHeaders(request);
    // Keeps Qt on HTTP/1.1 for this request. editMessageStream sets the same on its own request,
    // which is not built here.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    return request;
}

} // namespace

// Completes once the head of the answer has arrived, not when the turn ends; the events follow
// through the handle. A failure up to that point is thrown from here, a later one comes out of the
// stream's next().
QCoro::Task<DaemonClient::StreamHandle> DaemonClient::streamMessage(
        QString text, std::optional<QList<ContentBlockPayload>> contentBlocks,
        std::optional<QString> agent, std::optional<QString> sessionID, bool newSession,
        std::optional<QString> cwd, std::optional<QString> projectID,
        std::optional<ForegroundHint> foregroundHint, std::optional<QString> idempotencyKey) const
{
    QJsonObject body;
    body.insert(u"text", text);
    body.insert(u"channel", dadezizChannel.toString());
    body.insert(u"source", u"dadeziz"_qs);
    insertContent(body, contentBlocks);
    json::insertIfPresent(body, u"agent", agent);
    json::insertIfPresent(body, u"session_id", sessionID);
    if (newSession)
        body.insert(u"new_session", true);
    json::insertIfPresent(body, u"cwd", cwd);
    if (projectID && !projectID->isEmpty())
        body.insert(u"project_id", *projectID);
    if (foregroundHint && !foregroundHint->isEmpty())
        body.insert(u"foreground_hint", foregroundHint->toJson());
    json::insertIfPresent(body, u"idempotency_key", idempotencyKey);

    co_return co_await openTurnStream(
            streamingRequest(makeURL(EnginePath(u"/message"))), json::compactBytes(body),
            //: A message could not be sent, and the engine said no more.
            qtTrId("SSE request failed"), std::make_shared<DataTaskCapturingDelegate>());
}

QCoro::Task<DaemonClient::StreamHandle>
DaemonClient::openTurnStream(QNetworkRequest request, QByteArray body, QString fallback,
                             std::shared_ptr<DataTaskCapturingDelegate> delegate) const
{
    // The handle is set on the event-stream path only. Dereferencing it below relies on these
    // default options not asking for plain replies.
    OpenedEventStream opened = co_await openEventStream(
            std::move(request), std::move(body), std::move(fallback), std::move(delegate), {});
    co_return std::move(*opened.handle);
}

QCoro::Task<DaemonClient::OpenedEventStream>
DaemonClient::openEventStream(QNetworkRequest request, QByteArray body, QString fallback,
                              std::shared_ptr<DataTaskCapturingDelegate> delegate,
                              EventStreamOptions options) const
{
    // The message, its device id and capabilities never reach another
    // user's program on the engine's port.
    refuseOtherUser(request.url());
    QNetworkReply *reply = nullptr;
    if (engine::LoopbackHttpReply::servesUrl(request.url())) {
        // The engine's framing is checked by our own reader, so a turn the
        // engine cut off never reads as finished.
        const TransferSession::Config &config = m_long->config();
        // The shorter of the two limits bounds the silence: with 300 s idle and 60 s per request,
        // it would be 60 s.
        reply = new engine::LoopbackHttpReply(request, "POST", body,
                                              std::min(config.idleTimeout, requestTimeout),
                                              config.totalTimeout);
    } else {
        reply = m_long->send(request, "POST", body, requestTimeout);
    }
    // Handed over before the first wait, so that a cancel during the wait for the head can abort
    // the reply.
    if (delegate)
        delegate->didCreateTask(reply);
    auto cancelState = std::make_shared<engine::TurnCancelState>();
    // Until the stream exists the reader belongs to this call; a call that is
    // abandoned while it waits ends the transfer.
    std::unique_ptr<engine::TurnStreamReader, void (*)(engine::TurnStreamReader *)> reader(
            new engine::TurnStreamReader(reply, cancelState),
            [](engine::TurnStreamReader *r) { r->discard(); });
    // Until it is a stream: a turn the engine holds at quit ends then (its
    // head is awaited through the reader's queued calls), and the stream's
    // consumer takes over its end after that.
    const platform::EndsAtQuit waiting(reply, reader.get());
    // headReady comes only once, so waiting for it when the head is already there could last
    // forever.
    if (!reader->hasHead())
        co_await qCoro(reader.get(), &engine::TurnStreamReader::headReady);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means that no HTTP answer came. A network error is reported as such; an end
    // without one gets status 0 and the caller's fallback text. Throwing also discards the reader,
    // which ends the transfer.
    if (!status.isValid()) {
        if (reply->error() != QNetworkReply::NoError)
            throw engine::transportError(reply);
        if (delegate)
            delegate->cancel();
        throw DaemonClientError::serverError(0, fallback);
    }
    const bool failed = status.toInt() > 399;
    const bool eventStream = reply->rawHeader("Content-Type").toLower().contains(eventStreamType);
    // A successful answer of another content type is still read as a stream, unless the options
    // ask for it as a plain reply.
    if (failed || (options.plainReplyUnlessEventStream && !eventStream)) {
        const qint64 limit = failed ? options.errorBodyLimit : maxBodyBytes;
        // The reader has not been started, so its slots leave the body in the reply for readAll()
        // below.
        if (!reply->isFinished()) {
            DaemonClient::limitBody(reply, limit);
            const platform::EndsAtQuit readingBody(reply, reply);
            co_await qCoro(reply, &QNetworkReply::finished);
        }
        // An error body past a bound of the caller's own is not read on (it
        // may have arrived whole before the bound was set).
        const bool cut = failed && limit < maxBodyBytes
                && (DaemonClient::bodyTooLarge(reply) || reply->bytesAvailable() > limit);
        // An error body over the caller's own bound is not a failure in itself: with a bound of
        // 1000 and 1500 bytes waiting, streamError gets the status and an empty body. Exceeding
        // the general bound is thrown as its own error.
        if (DaemonClient::bodyTooLarge(reply) && !cut)
            throw EngineBodyTooLargeError(maxBodyBytes);
        const QNetworkReply::NetworkError error = reply->error();
        if (!cut && error != QNetworkReply::NoError && !TransferSession::isHttpStatusError(error))
            throw engine::transportError(reply);
        const QByteArray replyBody = cut ? QByteArray() : reply->readAll();
        if (delegate)
            delegate->cancel();
        if (failed)
            throw streamError(status.toInt(), replyBody, fallback);
        // Left without a handle, which tells the caller that this is no stream. Everything needed
        // is copied out of the reply, because returning discards the reader and the reply with it.
        OpenedEventStream plain;
        plain.plainReply.body = replyBody;
        plain.plainReply.response.url = reply->url();
        plain.plainReply.response.isHttp = true;
        plain.plainReply.response.statusCode = status.toInt();
        co_return plain;
    }

    auto stream = std::make_shared<SSEEventStream>(options.retention);
    // From here on the reader belongs to no one and deletes itself when it is done or stopped.
    engine::TurnStreamReader *running = reader.release();
    running->start(stream, options.retention);
    // Captures the shared cancel state and not the reader, so it can still be called after the
    // reader is gone. It must not capture the stream either: the stream stores this function and
    // would keep itself alive.
    std::function<void()> cancel = [cancelState, delegate] {
        cancelState->requestCancel();
        if (delegate)
            delegate->cancel();
    };
    stream->setOnTermination(cancel);
    OpenedEventStream opened;
    // The reader was given a bare pointer, so the handles own the stream. Dropping the last one
    // destroys it, and that cancels the turn.
    opened.handle = StreamHandle {stream, cancel};
    co_return opened;
}

DaemonClient::PreparedRequest
DaemonClient::makeEditRequest(const QUrl &baseURL, const QString &sessionId, qint64 messageIndex,
                              const QString &newContent,
                              const std::optional<QList<ContentBlockPayload>> &content,
                              const std::optional<QString> &agent, const QString &deviceID)
{
    // Everything needed comes in as arguments and nothing is sent, so the finished request can be
    // examined without an engine.
    const QUrl url = buildEngineUrl(baseURL, EnginePath(u"/sessions") / sessionId / u"edit"_qs);
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", jsonContentType);
    request.setRawHeader("Accept", eventStreamType);
    request.setRawHeader(deviceIDHeader, deviceID.toUtf8());
    request.setRawHeader(consumerCapabilitiesHeader,
                         SkillRecommendationProtocol::consumerCapabilities()
                                 .join(QStringLiteral(", "))
                                 .toUtf8());
    // Qt takes this number as milliseconds, so requestTimeout has to count in that unit.
    request.setTransferTimeout(int(requestTimeout.count()));

    QJsonObject body {{u"message_index"_qs, messageIndex},
                      {u"new_content"_qs, newContent},
                      {u"channel"_qs, dadezizChannel.toString()},
                      {u"source"_qs, u"dadeziz"_qs}};
    insertContent(body, content);
    json::insertIfPresent(body, u"agent", agent);
    return {request, json::compactBytes(body)};
}

QCoro::Task<std::shared_ptr<SSEEventStream>>
DaemonClient::editMessageStream(QString sessionId, qint64 messageIndex, QString newContent,
                                std::optional<QList<ContentBlockPayload>> content,
                                std::optional<QString> agent) const
{
    PreparedRequest prepared =
            makeEditRequest(m_baseURL, sessionId, messageIndex, newContent, content, agent,
                            SkillRecommendationProtocol::deviceID());
    prepared.request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Without a delegate, the wait for the head can be ended early only by abandoning this
    // coroutine. Afterwards the stream is enough to stop the turn, since its termination action
    // holds its own copy of the cancel function.
    const StreamHandle handle =
            co_await openTurnStream(prepared.request, prepared.body,
                                    //: A message's edit failed without a reason.
                                    qtTrId("Edit request failed"), nullptr);
    co_return handle.stream;
}

QCoro::Task<> DaemonClient::injectMessage(QString text, QString clientMessageID,
                                          std::optional<QList<ContentBlockPayload>> contentBlocks,
                                          std::optional<QString> agent,
                                          std::optional<QString> sessionID,
                                          std::optional<QString> cwd) const
{
    QJsonObject body;
    body.insert(u"text", text);
    body.insert(u"channel", dadezizChannel.toString());
    body.insert(u"source", u"dadeziz"_qs);
    body.insert(u"inject_only", true);
    // The same key and id that retractInjectedMessage sends to take the message back.
    body.insert(u"client_message_id", clientMessageID);
    insertContent(body, contentBlocks);
    json::insertIfPresent(body, u"agent", agent);
    json::insertIfPresent(body, u"session_id", sessionID);
    json::insertIfPresent(body, u"cwd", cwd);

    EngineRequest request;
    request.verb = "POST";
    request.url = makeURL(EnginePath(u"/message"));
    request.body = json::compactBytes(body);
    request.jsonContentType = true;
    request.timeout = requestTimeout;
    request.session = m_long.get();
    // Never sent: it has no URL and only collects the streaming headers, so that they are defined
    // in one place.
    QNetworkRequest headers;
    addStreamingHeaders(headers);
    for (const QByteArray &name : headers.rawHeaderList()) {
        // The content type is requested through jsonContentType above, so it is not copied a
        // second time.
        if (name != "Content-Type")
            request.headers.append({name, headers.rawHeader(name)});
    }
    // The whole answer is read (and discarded) before this returns.
    const EngineAnswer answer = co_await exchange(std::move(request));
    // An answer that is not HTTP has no status, so 0 stands in its place.
    if (!answer.response.isHttp)
        //: A message for the running turn could not be handed over.
        throw DaemonClientError::serverError(0, qtTrId("inject request failed"));
    if (answer.response.statusCode > 399)
        //: The engine refused a message for the running turn without a reason.
        throw streamError(answer.response.statusCode, answer.body, qtTrId("inject failed"));
}

} // namespace vantor

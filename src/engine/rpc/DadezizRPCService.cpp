/*
 * Runs one session at a time over the transport: start() connects, launches the reading loop,
 * performs the handshake and announces the application, while stop(), failStart() and the
 * destructor tear it down. The loop must run before the handshake, because it reads the answer and
 * passes it through resolve() to the call waiting in m_pending. Answer, time-out, failed send and
 * teardown all take that entry out of the hash before settling it. m_generation ties this
 * together: start() and the loop compare their own copy with it after suspensions and leave the
 * service alone once it differs.
 */
#include "engine/rpc/DadezizRPCService.h"

#include "core/Json.h"
#include "engine/rpc/FirstWins.h"
#include "engine/rpc/LengthPrefixedCodec.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <QLocale>
#include <QPointer>
#include <QRandomGenerator>

#include <coroutine>
#include <exception>

VANTOR_DEFINE_LOG(lcRPCService, "dadeziz-rpc")

namespace vantor {

namespace {

QString transportKind(TransportError::Kind kind)
{
    switch (kind) {
    case TransportError::Kind::connectFailed:
        return QStringLiteral("connectFailed");
    case TransportError::Kind::connectionFailed:
        return QStringLiteral("connectionFailed");
    case TransportError::Kind::notConnected:
        return QStringLiteral("notConnected");
    case TransportError::Kind::unexpectedEOF:
        return QStringLiteral("unexpectedEOF");
    }
    // Reached only by a value outside the enumeration; with no default label, the compiler can
    // still warn when a new kind is not handled.
    return {};
}

QString serviceKind(DadezizRPCServiceError::Kind kind)
{
    switch (kind) {
    case DadezizRPCServiceError::Kind::handshakeFailed:
        return QStringLiteral("handshakeFailed");
    case DadezizRPCServiceError::Kind::protocolMismatch:
        return QStringLiteral("protocolMismatch");
    case DadezizRPCServiceError::Kind::transportClosed:
        return QStringLiteral("transportClosed");
    }
    return {};
}

QString now(platform::Clock &clock)
{
    return json::formatInternetDate(clock.now());
}

} // namespace

QString describeRPCFailure(const std::exception &error)
{
    if (const auto *transport = dynamic_cast<const TransportError *>(&error)) {
        // These two kinds are shown by name alone; the others carry their message, as in
        // "connectFailed(message)".
        if (transport->kind() == TransportError::Kind::notConnected
            || transport->kind() == TransportError::Kind::unexpectedEOF)
            return transportKind(transport->kind());
        return transportKind(transport->kind()) + u'(' + transport->message() + u')';
    }
    if (const auto *service = dynamic_cast<const DadezizRPCServiceError *>(&error))
        return serviceKind(service->kind()) + u'(' + service->message() + u')';
    return describeError(error);
}

DadezizRPCServiceError DadezizRPCServiceError::handshakeFailed(QString message)
{
    return {Kind::handshakeFailed, std::move(message)};
}

DadezizRPCServiceError DadezizRPCServiceError::protocolMismatch(QString expected, QString got)
{
    // Both values go in through one arg() call, so a "%2" inside the first is not taken for a
    // placeholder. Versions "1" and "2" give "expected: 1, got: 2".
    return {Kind::protocolMismatch, QStringLiteral("expected: %1, got: %2").arg(expected, got)};
}

DadezizRPCServiceError DadezizRPCServiceError::transportClosed()
{
    return {Kind::transportClosed,
            QStringLiteral("reason: ") + ProtocolConstants::ErrorCode::dadezizDisconnected};
}

// One of the service's own calls, waiting for its answer.
struct DadezizRPCService::PendingCall : FirstWins<RPCResult>
{
};

// Opens nothing; the first connection is made by start(). The clock is kept by reference and must
// outlive the service.
DadezizRPCService::DadezizRPCService(std::unique_ptr<UnixSocketTransport> transport,
                                     DadezizRPCMethodDispatcher dispatcher, QString pidfilePath,
                                     QString expectedProtocolVersion,
                                     double handshakeTimeoutSeconds, platform::Clock &clock,
                                     QObject *parent)
    : QObject(parent)
    , m_transport(std::move(transport))
    , m_dispatcher(std::move(dispatcher))
    , m_pidfilePath(std::move(pidfilePath))
    , m_expectedProtocolVersion(std::move(expectedProtocolVersion))
    , m_handshakeTimeoutSeconds(handshakeTimeoutSeconds)
    , m_clock(clock)
{
}

DadezizRPCService::~DadezizRPCService()
{
    // What still waits ends here, while the service exists: it finds its
    // session superseded and touches nothing more. The transport goes first,
    // ending the loop's read and any send; then the calls that wait for an
    // answer.
    ++m_generation;
    m_transport.reset();
    // The raised generation is what holds the resumed coroutines back: a QPointer to this object
    // is still set here, since QObject clears it only in its own destructor.
    failAllPending();
}

QString DadezizRPCService::newRequestID()
{
    // Zero-padded to 16 digits, so the length is fixed: a random value of 255 gives
    // "drpc_00000000000000ff".
    return QStringLiteral("drpc_")
            + QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16,
                                       QLatin1Char('0'));
}

QString DadezizRPCService::timeoutText(double seconds)
{
    // Shortest digits that read back to the same double: 2.5 stays "2.5", while 3 comes out as "3"
    // and gets ".0" below. A number in exponent form is left as it is.
    QString number = QString::number(seconds, 'g', QLocale::FloatingPointShortest);
    if (!number.contains(u'.') && !number.contains(u'e'))
        number += QStringLiteral(".0");
    return QStringLiteral("system.capabilities timed out after ") + number + u's';
}

QCoro::Task<> DadezizRPCService::start()
{
    // m_hasServerLoop stays true after a lost link, so the remains of a broken session are cleared
    // here too.
    if (m_hasServerLoop || m_online)
        stop();
    // A later start() or stop() supersedes this one: from then on it
    // leaves the service to the newer session.
    QPointer<DadezizRPCService> self(this);
    // This also displaces an earlier start() that is still connecting: it has no loop and is not
    // online, so the test above skips stop(), and the new number alone makes it withdraw.
    const quint64 session = ++m_generation;
    auto superseded = [&] { return !self || self->m_generation != session; };
    try {
        // The task is held in a named variable, not a temporary inside co_await, for the GCC 12
        // reason given in PoolCall.h.
        QCoro::Task<> connecting = m_transport->connect();
        co_await connecting;
    } catch (const std::exception &error) {
        // Without this check an outdated attempt would close the transport and fail the calls of
        // the session that replaced it.
        if (!superseded())
            failStart(describeRPCFailure(error));
        co_return;
    }
    if (superseded())
        co_return;
    startServerLoop();
    try {
        QCoro::Task<> handshaking = handshake();
        co_await handshaking;
        if (superseded())
            co_return;
        JSONValue::Object data {{u"version"_qs, ProtocolConstants::protocolVersion.toString()},
                                {u"platform"_qs, m_dispatcher.platform().toJSONValue()}};
        const Frame online {DadezizEvent {ProtocolConstants::DadezizEvent::online.toString(),
                                          JSONValue(data), now(m_clock)}};
        QCoro::Task<> announcing = sendFrame(online);
        co_await announcing;
    } catch (const std::exception &error) {
        if (!superseded())
            failStart(describeRPCFailure(error));
        co_return;
    }
    if (superseded())
        co_return;
    // Online is reported only after the announcement was sent. The previous error is cleared only
    // here, so its text stays readable until an attempt succeeds.
    setOnline(true);
    setLastError(std::nullopt);
}

void DadezizRPCService::stop()
{
    // Raised before anything is closed, because failing the pending calls resumes a waiting
    // handshake at once; start() then finds itself superseded and records no error for a
    // deliberate stop.
    ++m_generation;
    setServerLoop(false, false);
    m_transport->close();
    failAllPending();
    setOnline(false);
}

void DadezizRPCService::failStart(const QString &description)
{
    qCWarning(lcRPCService).noquote()
            << platform::LogLine(QStringLiteral("dadeziz-rpc"), QStringLiteral("start failed"))
                       .kv(u"error", description)
                       .text();
    setLastError(description);
    setOnline(false);
    // Raised before the close, so that a loop whose read ends with it counts as superseded and
    // does not replace the error just recorded.
    ++m_generation;
    setServerLoop(false, false);
    m_transport->close();
    failAllPending();
}

QCoro::Task<> DadezizRPCService::sendFrame(const Frame &frame)
{
    // The frame is encoded before the first suspension and only the bytes are kept across it.
    // sendResult() depends on that: its temporary Frame is gone by the time it awaits the task. A
    // body over the limit throws CodecError through the task.
    const QByteArray bytes = LengthPrefixedCodec::encode(frame.encode());
    QCoro::Task<> sending = m_transport->send(bytes);
    co_await sending;
}

// Sends one request, then waits on a latch that the loop, the timer, the sending task or a
// teardown settles. Returns normally only for a matching version; every other outcome throws to
// start().
QCoro::Task<> DadezizRPCService::handshake()
{
    const QString id = newRequestID();
    RPCRequest request;
    request.requestID = id;
    request.method = ProtocolConstants::Method::systemCapabilities.toString();
    request.params = JSONValue::Object();
    // Only tells the engine a limit; the wait on this side is governed by
    // m_handshakeTimeoutSeconds.
    request.timeoutMs = 5000;
    request.sessionID = QStringLiteral("sess_reconciliation");
    request.agent = QStringLiteral("dadeziz-rpc-service");
    request.source = QStringLiteral("vantor");
    request.ts = now(m_clock);
    // Encoded before the call is registered, so a failure here leaves no entry behind in
    // m_pending.
    const QByteArray bytes = LengthPrefixedCodec::encode(Frame {request}.encode());

    auto call = std::make_shared<PendingCall>();
    // Registered before the request is sent, so that even an immediate answer finds its call. The
    // hash and this coroutine share the latch, which therefore survives the removal of the entry.
    m_pending.insert(id, call);
    Q_EMIT pendingChanged();
    QPointer<DadezizRPCService> self(this);
    const QString timedOut = timeoutText(m_handshakeTimeoutSeconds);
    // Seconds become whole milliseconds: 2.5 gives 2500, and any fraction of a millisecond is cut
    // off.
    platform::ScheduledCall timer =
            m_clock.callAfter(qint64(m_handshakeTimeoutSeconds * 1000), this, [self, id, timedOut] {
                if (!self)
                    return;
                // A missing entry means another party has already settled the call, and the
                // time-out does nothing.
                if (const std::shared_ptr<PendingCall> waiting = self->m_pending.take(id)) {
                    Q_EMIT self->pendingChanged();
                    waiting->offer(std::nullopt,
                                   std::make_exception_ptr(
                                           DadezizRPCServiceError::handshakeFailed(timedOut)));
                }
            });
    // The request leaves from a task of its own; a failed send ends the wait.
    [](QPointer<DadezizRPCService> self, UnixSocketTransport *transport, QByteArray bytes,
       QString id, platform::ScheduledCall timer) -> QCoro::Task<> {
        // What this task uses arrives as by-value parameters, which live in the coroutine frame.
        // Captures would die with the temporary lambda at the end of the statement, while the send
        // may still be suspended.
        try {
            QCoro::Task<> sending = transport->send(bytes);
            co_await sending;
        } catch (...) {
            if (!self)
                co_return;
            timer.cancel();
            if (const std::shared_ptr<PendingCall> waiting = self->m_pending.take(id)) {
                Q_EMIT self->pendingChanged();
                waiting->offer(std::nullopt, std::current_exception());
            }
        }
    }(self, m_transport.get(), bytes, id, timer);

    // If the send has already failed by now, the latch is settled and the await continues without
    // suspending.
    FirstWins<RPCResult>::Awaiter answered {call};
    co_await answered;
    timer.cancel();
    // Rethrows the kept time-out, send failure or transportClosed; only a real answer gets past
    // this line.
    const RPCResult reply = call->take();
    // An answer with ok true but no result object, or with a version that is not a string, falls
    // through to the handshakeFailed below, where the text ends in "no error" if the engine sent
    // none.
    if (reply.ok && reply.result && reply.result->isObject()) {
        const JSONValue version = reply.result->value(u"version"_qs);
        if (version.isString()) {
            // Versions are compared as exact text; there is no notion of a compatible range.
            if (version.toString() == m_expectedProtocolVersion)
                co_return;
            throw DadezizRPCServiceError::protocolMismatch(m_expectedProtocolVersion,
                                                           version.toString());
        }
    }
    const QString error = reply.error ? QString::fromUtf8(reply.error->toJSONValue().toJsonBytes())
                                      : QStringLiteral("no error");
    throw DadezizRPCServiceError::handshakeFailed(
            QStringLiteral("daemon system.capabilities response malformed or error: ") + error);
}

void DadezizRPCService::startServerLoop()
{
    // Set before the call below, because the loop starts running inside it and may fail before
    // returning. In the other order a dead loop would be marked as running.
    setServerLoop(true, true);
    serverLoop(QPointer<DadezizRPCService>(this), m_generation);
}

QCoro::Task<> DadezizRPCService::serverLoop(QPointer<DadezizRPCService> self, quint64 generation)
{
    // The loop keeps its own copy of the dispatcher; the transport belongs
    // to the service and is touched only while the service exists.
    const DadezizRPCMethodDispatcher dispatcher = self->m_dispatcher;
    UnixSocketTransport *transport = self->m_transport.get();
    // self may be dereferenced only after this test has passed, and it must be repeated after each
    // co_await, during which the service can be stopped or destroyed.
    auto current = [&] { return self && self->m_generation == generation; };
    while (current()) {
        QByteArray body;
        try {
            QCoro::Task<QByteArray> receiving = transport->receiveFrame();
            body = co_await receiving;
        } catch (const std::exception &error) {
            // A read that ends because its session was stopped or replaced is expected and goes
            // unreported.
            if (current())
                self->loopFailed(generation, describeRPCFailure(error));
            co_return;
        }
        if (!current())
            co_return;
        Frame frame;
        try {
            frame = Frame::decode(body);
        } catch (const std::exception &error) {
            // Nothing suspends between the check above and this point, so self is still valid. A
            // frame that cannot be decoded ends the loop just as a lost link does.
            self->loopFailed(generation, describeRPCFailure(error));
            co_return;
        }
        switch (frame.type()) {
        case Frame::Type::rpcRequest: {
            // One request at a time: the next frame waits for this answer.
            QCoro::Task<RPCResult> answering =
                    dispatcher.dispatch(std::get<RPCRequest>(frame.payload));
            RPCResult result = co_await answering;
            if (!current())
                co_return;
            // sendResult() records a std::exception from the send itself, so one failed answer
            // does not end the loop here; the next read decides whether the link still works.
            QCoro::Task<> replying = self->sendResult(std::move(result));
            co_await replying;
            break;
        }
        case Frame::Type::rpcResult:
            self->resolve(std::get<RPCResult>(frame.payload));
            break;
        // Events from the engine are read and dropped.
        case Frame::Type::event:
            break;
        }
    }
}

QCoro::Task<> DadezizRPCService::sendResult(RPCResult result)
{
    // Copied first, because the result is moved into the frame and the error text below still
    // needs the id.
    const QString id = result.requestID;
    try {
        QCoro::Task<> sending = sendFrame(Frame {std::move(result)});
        co_await sending;
    } catch (const std::exception &error) {
        setLastError(QStringLiteral("failed to send rpc result for %1: %2")
                             .arg(id, describeRPCFailure(error)));
    }
}

void DadezizRPCService::loopFailed(quint64 generation, const QString &description)
{
    if (generation != m_generation)
        return;
    // Still marked as existing though no longer running, which makes the next start() call stop()
    // first.
    setServerLoop(true, false);
    setLastError(QStringLiteral("transport error: ") + description);
    setOnline(false);
    // During a handshake this resumes start() within the call, and its failStart() then replaces
    // the text set above with the transportClosed description.
    failAllPending();
}

void DadezizRPCService::resolve(const RPCResult &result)
{
    // An answer with an unknown id, such as one arriving after its time-out, is ignored.
    const std::shared_ptr<PendingCall> call = m_pending.take(result.requestID);
    if (!call)
        return;
    Q_EMIT pendingChanged();
    call->offer(result, nullptr);
}

void DadezizRPCService::failAllPending()
{
    if (m_pending.isEmpty())
        return;
    // The hash is emptied before any offer, since an offer runs the waiting coroutine at once and
    // that may come back here: failStart() calls this method again and must find nothing left.
    const QList<std::shared_ptr<PendingCall>> calls = m_pending.values();
    m_pending.clear();
    Q_EMIT pendingChanged();
    for (const std::shared_ptr<PendingCall> &call : calls)
        call->offer(std::nullopt,
                    std::make_exception_ptr(DadezizRPCServiceError::transportClosed()));
}

void DadezizRPCService::setOnline(bool online)
{
    if (m_online == online)
        return;
    m_online = online;
    Q_EMIT isOnlineChanged();
}

void DadezizRPCService::setLastError(std::optional<QString> text)
{
    // The optionals are compared, so no error and an empty text count as different, although
    // lastErrorText() returns an empty string for both.
    if (m_lastError == text)
        return;
    m_lastError = std::move(text);
    Q_EMIT lastErrorChanged();
}

void DadezizRPCService::setServerLoop(bool exists, bool running)
{
    if (m_hasServerLoop == exists && m_loopRunning == running)
        return;
    // Both flags are stored before the single signal, so a slot never sees a half-updated pair.
    m_hasServerLoop = exists;
    m_loopRunning = running;
    Q_EMIT serverLoopChanged();
}

} // namespace vantor

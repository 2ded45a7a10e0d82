#include "cloud/client/RemoteEventStream.h"

#include "cloud/client/CloudTransport.h"
#include "cloud/records/MorvaneClientError.h"
#include "core/UrlPath.h"

#include <QNetworkReply>

#include <coroutine>

using namespace std::chrono_literals;

namespace vantor {

// ---- The sequence

RemoteEventSequence::RemoteEventSequence(std::shared_ptr<RemoteResumePoint> resume, QObject *parent)
    : QObject(parent)
    , m_resume(std::move(resume))
{
}

RemoteEventSequence::~RemoteEventSequence()
{
    m_finished = true;
    m_cancelled = true;
    if (m_reply) {
        QObject::disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

bool RemoteEventSequence::isDroppable(const QString &type)
{
    const QString lower = type.toLower();
    return lower == u"delta" || lower == u"tool" || lower == u"tool_status"
            || lower == u"cloud_agent" || lower == u"cloud_progress";
}

void RemoteEventSequence::advance(const std::optional<QString> &id)
{
    if (id && !m_cancelled)
        m_resume->lastEventID = id;
}

void RemoteEventSequence::shed(std::list<Entry>::iterator entry)
{
    // Only ever the oldest droppable entry.
    m_droppable.pop_front();
    if (entry->resumeId) {
        if (entry == m_buffer.begin())
            advance(entry->resumeId);
        else
            std::prev(entry)->resumeId = entry->resumeId;
    }
    m_buffer.erase(entry);
}

bool RemoteEventSequence::yieldRetainingCritical(RemoteRunEvent event,
                                                 std::optional<QString> messageId)
{
    if (m_finished)
        return false;
    const bool droppable = isDroppable(event.type);
    if (qsizetype(m_buffer.size()) >= kCapacity) {
        if (!m_droppable.empty()) {
            shed(m_droppable.front());
        } else if (droppable) {
            // Every buffered event is critical: the new one is shed instead,
            // and resuming after the newest buffered one skips it too.
            if (messageId)
                m_buffer.back().resumeId = std::move(messageId);
            return true;
        } else {
            finish(std::make_exception_ptr(MorvaneClientError::httpError(
                    0, QStringLiteral("Remote event buffer overflowed with critical events"))));
            return false;
        }
    }
    m_buffer.push_back(Entry {std::move(event), std::move(messageId), droppable});
    if (droppable)
        m_droppable.push_back(std::prev(m_buffer.end()));
    Q_EMIT eventsAvailable();
    wake();
    return true;
}

std::optional<RemoteRunEvent> RemoteEventSequence::take()
{
    if (m_buffer.empty())
        return std::nullopt;
    Entry entry = std::move(m_buffer.front());
    if (entry.droppable)
        m_droppable.pop_front();
    m_buffer.pop_front();
    advance(entry.resumeId);
    return std::move(entry.event);
}

namespace {

// Suspends the consumer until an event or the end arrives.
struct Arrival
{
    bool ready;
    std::coroutine_handle<> *slot;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<> waiting) noexcept { *slot = waiting; }
    void await_resume() const noexcept { }
};

} // namespace

void RemoteEventSequence::wake()
{
    if (!m_waiter || m_wakePosted)
        return;
    // Resumed from the event loop, never from inside the reader's handler.
    m_wakePosted = true;
    QMetaObject::invokeMethod(
            this,
            [this] {
                m_wakePosted = false;
                if (const auto waiting = std::exchange(m_waiter, {}))
                    waiting.resume();
            },
            Qt::QueuedConnection);
}

QCoro::Task<std::optional<RemoteRunEvent>> RemoteEventSequence::next()
{
    while (m_buffer.empty() && !m_finished)
        co_await Arrival {false, &m_waiter};
    if (auto event = take())
        co_return event;
    if (m_error)
        std::rethrow_exception(m_error);
    co_return std::nullopt;
}

void RemoteEventSequence::finish(std::exception_ptr error)
{
    if (m_finished)
        return;
    m_finished = true;
    m_error = std::move(error);
    if (m_reply) {
        QObject::disconnect(m_reply, nullptr, this, nullptr);
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->abort();
        reply->deleteLater();
    }
    Q_EMIT eventsAvailable();
    Q_EMIT finished();
    wake();
}

void RemoteEventSequence::cancel()
{
    if (m_finished && m_cancelled)
        return;
    m_cancelled = true;
    m_buffer.clear();
    m_droppable.clear();
    finish();
}

void RemoteEventSequence::attach(QNetworkReply *reply)
{
    m_reply = reply;
}

// ---- The client

std::shared_ptr<TransferSession> RemoteEventStreamClient::streamSession()
{
    static auto *session = new std::shared_ptr<TransferSession>(std::make_shared<TransferSession>(
            TransferSession::Config {QStringLiteral("cloud-events"), 60s,
                                     std::chrono::milliseconds(INT_MAX),
                                     2 * TransferSession::kConnectionsPerManager, true}));
    return *session;
}

RemoteEventStreamClient::RemoteEventStreamClient(QUrl baseURL, std::shared_ptr<AuthManager> auth,
                                                 std::shared_ptr<TransferSession> session,
                                                 std::optional<QString> lastEventID,
                                                 std::optional<QString> controllerDeviceID,
                                                 std::chrono::milliseconds idleLimit)
    : m_baseURL(std::move(baseURL))
    , m_auth(std::move(auth))
    , m_session(std::move(session))
    , m_resume(std::make_shared<RemoteResumePoint>(RemoteResumePoint {std::move(lastEventID)}))
    , m_controllerDeviceID(std::move(controllerDeviceID))
    , m_idleLimit(idleLimit)
{
}

QUrl RemoteEventStreamClient::eventsURL(const QString &hostID,
                                        const std::optional<QString> &resumeID) const
{
    if (!m_baseURL.isValid() || m_baseURL.scheme().isEmpty() || m_baseURL.host().isEmpty())
        throw MorvaneClientError::httpError(0, QStringLiteral("Invalid remote events URL"));
    QueryItems query {{QStringLiteral("host_id"), hostID}};
    if (resumeID && !resumeID->isEmpty())
        query.append({QStringLiteral("last_event_id"), *resumeID});
    QUrl url;
    url.setScheme(m_baseURL.scheme());
    url.setHost(m_baseURL.host());
    url.setPort(m_baseURL.port());
    url.setPath(QStringLiteral("/api/v1/remote/events"));
    url.setQuery(encodeQuery(query), QUrl::TolerantMode);
    return url;
}

std::shared_ptr<RemoteEventSequence>
RemoteEventStreamClient::events(QString hostID, std::optional<QString> lastEventID)
{
    auto sequence = std::shared_ptr<RemoteEventSequence>(
            new RemoteEventSequence(m_resume), [](RemoteEventSequence *s) { s->deleteLater(); });
    const std::optional<QString> resume = lastEventID ? lastEventID : m_resume->lastEventID;
    // Runs on by itself (tasks start at once and outlive their handle); every
    // failure ends the sequence, none escapes.
    auto reading = open(QPointer<RemoteEventSequence>(sequence.get()), std::move(hostID), resume);
    Q_UNUSED(reading)
    return sequence;
}

namespace {

struct Reading
{
    QPointer<RemoteEventSequence> sequence;
    QString hostID;
    RemoteSSEParser parser;

    // False when reading must stop.
    bool handle(const RemoteSSEMessage &message)
    {
        RemoteRunEvent event;
        try {
            event = RemoteEventStreamClient::parseRunEvent(message, hostID);
        } catch (const json::DecodeError &) {
            return true; // not an event: skipped, its id not kept
        }
        return sequence && sequence->yieldRetainingCritical(std::move(event), message.id);
    }
    bool feed(QByteArrayView bytes)
    {
        try {
            for (const RemoteSSEMessage &message : parser.consume(bytes))
                if (!handle(message))
                    return false;
        } catch (const SSEParser::EventTooLargeError &) {
            sequence->finish(std::current_exception());
            return false;
        }
        return true;
    }
    void end()
    {
        try {
            if (const auto last = parser.finish())
                handle(*last);
        } catch (const SSEParser::EventTooLargeError &) {
            sequence->finish(std::current_exception());
            return;
        }
        sequence->finish();
    }
};

} // namespace

QCoro::Task<> RemoteEventStreamClient::open(QPointer<RemoteEventSequence> sequence, QString hostID,
                                            std::optional<QString> resumeID)
{
    // Everything the reading needs, held here: the client may go first.
    const std::shared_ptr<AuthManager> auth = m_auth;
    const std::shared_ptr<TransferSession> session = m_session;
    cloud::Request request;
    request.verb = "GET";
    request.timeout = m_idleLimit;
    request.reloadIgnoringCache = true;
    request.headers.emplaceBack("Accept", "text/event-stream");
    try {
        request.url = eventsURL(hostID, resumeID);
    } catch (...) {
        if (sequence)
            sequence->finish(std::current_exception());
        co_return;
    }
    if (m_controllerDeviceID && !m_controllerDeviceID->isEmpty())
        request.headers.emplaceBack("X-Vantor-Remote-Controller-Device-ID",
                                    m_controllerDeviceID->toUtf8());
    const QMap<QString, QString> credential = co_await auth->authHeaders();
    if (!sequence || sequence->isFinished())
        co_return;
    for (auto it = credential.cbegin(); it != credential.cend(); ++it)
        request.headers.emplaceBack(it.key().toUtf8(), it.value().toUtf8());

    QNetworkReply *reply = nullptr;
    try {
        reply = cloud::openStream(*session, request);
    } catch (...) {
        sequence->finish(std::current_exception());
        co_return;
    }
    sequence->attach(reply);
    auto reading = std::make_shared<Reading>(Reading {sequence, hostID, {}});
    RemoteEventSequence *target = sequence.data();
    QObject::connect(reply, &QNetworkReply::metaDataChanged, target, [reply, target] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() >= 400)
            target->finish(std::make_exception_ptr(
                    MorvaneClientError::httpError(status.toInt(), QString())));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, target, [reply, reading] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() >= 300)
            return; // a refusal's body, or a redirect's, is not read
        reading->feed(reply->readAll());
    });
    QObject::connect(reply, &QNetworkReply::finished, target, [reply, reading, target] {
        if (target->isFinished())
            return;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() >= 400) {
            target->finish(std::make_exception_ptr(
                    MorvaneClientError::httpError(status.toInt(), QString())));
            return;
        }
        const QNetworkReply::NetworkError error = reply->error();
        if (error != QNetworkReply::NoError) {
            const bool timedOut = reply->property(TransferSession::kTotalTimeoutProperty).toBool()
                    || error == QNetworkReply::TimeoutError
                    || error == QNetworkReply::OperationCanceledError;
            target->finish(std::make_exception_ptr(CloudTransportError(
                    error, networkFailureText(error, timedOut, reply->errorString()), timedOut)));
            return;
        }
        if (reading->feed(reply->readAll()))
            reading->end();
    });
}

} // namespace vantor

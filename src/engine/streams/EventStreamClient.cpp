#include "engine/streams/EventStreamClient.h"

#include "core/Json.h"
#include "engine/client/EngineEndpoint.h"
#include "engine/client/EngineListener.h"
#include "engine/client/LoopbackHttpReply.h"
#include "engine/client/SkillRecommendationProtocol.h"
#include "platform/Log.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>

#include <algorithm>

VANTOR_DEFINE_LOG(lcEventStream, "engine.events")

namespace vantor {

namespace {

// An event id moves the resume point only when it reads as a signed 64-bit
// decimal integer: an optional sign, at least one digit, nothing else.
bool isDecimalInt64(const QString &text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (i == text.size())
        return false;
    for (qsizetype j = i; j < text.size(); ++j) {
        if (text[j] < u'0' || text[j] > u'9')
            return false;
    }
    bool ok = false;
    text.toLongLong(&ok, 10);
    return ok;
}

} // namespace

// --- EventStreamSubscription -------------------------------------------------

EventStreamSubscription::EventStreamSubscription(QUuid id, EventStreamClient *client,
                                                 QObject *parent)
    : QObject(parent)
    , m_id(id)
    , m_client(client)
{
}

EventStreamSubscription::~EventStreamSubscription()
{
    // The client sees a gone subscriber as ended at its next broadcast; this
    // only tidies its map up earlier.
    if (QPointer<EventStreamClient> client = m_client) {
        const QUuid id = m_id;
        QMetaObject::invokeMethod(
                client.data(),
                [client, id] {
                    if (client)
                        client->removeSubscriber(id);
                },
                Qt::QueuedConnection);
    }
}

std::optional<DaemonEvent> EventStreamSubscription::next()
{
    return m_buffer.takeFirst();
}

QList<DaemonEvent> EventStreamSubscription::takeAll()
{
    return m_buffer.takeAll();
}

void EventStreamSubscription::cancel()
{
    if (m_ended)
        return;
    m_ended = true;
    m_buffer.clear();
    if (QPointer<EventStreamClient> client = m_client) {
        const QUuid id = m_id;
        QMetaObject::invokeMethod(
                client.data(),
                [client, id] {
                    if (client)
                        client->removeSubscriber(id);
                },
                Qt::QueuedConnection);
    }
}

EventStreamSubscription::PushResult EventStreamSubscription::push(DaemonEvent event)
{
    if (m_ended)
        return {PushOutcome::Terminated, std::nullopt};
    notifyLater();
    std::optional<DaemonEvent> evicted = m_buffer.pushEvicting(std::move(event));
    if (!evicted)
        return {PushOutcome::Enqueued, std::nullopt};
    return {PushOutcome::Dropped, std::move(evicted)};
}

void EventStreamSubscription::finish()
{
    if (m_ended)
        return;
    m_ended = true;
    QMetaObject::invokeMethod(this, &EventStreamSubscription::ended, Qt::QueuedConnection);
}

void EventStreamSubscription::notifyLater()
{
    // Signals reach the reader from the event loop, never from inside a
    // broadcast, so a reader may call back into the client safely.
    if (m_notifyQueued)
        return;
    m_notifyQueued = true;
    QMetaObject::invokeMethod(
            this,
            [this] {
                m_notifyQueued = false;
                if (!m_buffer.isEmpty())
                    Q_EMIT eventsAvailable();
            },
            Qt::QueuedConnection);
}

// --- EventStreamClient -------------------------------------------------------

EventStreamClient::EventStreamClient(QString dadezizDeviceID, QObject *parent)
    : EventStreamClient(engine::engineBaseUrl(), std::move(dadezizDeviceID),
                        platform::Clock::system(), parent)
{
}

EventStreamClient::EventStreamClient(QUrl baseUrl, QString dadezizDeviceID, platform::Clock &clock,
                                     QObject *parent)
    : QObject(parent)
    , m_baseUrl(std::move(baseUrl))
    , m_dadezizDeviceID(std::move(dadezizDeviceID))
    , m_clock(clock)
{
    m_network.setCookieJar(nullptr);
}

EventStreamClient::~EventStreamClient()
{
    shutdown();
}

QUrl EventStreamClient::makeEventsURL() const
{
    QUrl url = m_baseUrl;
    QString path = url.path();
    if (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + u"/events"_qs);
    if (m_lastEventID && !m_lastEventID->isEmpty()) {
        // Encoded in full, "+" included, so a signed id reaches the engine as sent.
        url.setQuery(u"last_event_id="_qs
                     + QString::fromLatin1(QUrl::toPercentEncoding(*m_lastEventID)));
    } else {
        url.setQuery(QString());
    }
    return url;
}

EventStreamSubscription *EventStreamClient::subscribe(QObject *parent)
{
    auto *subscription = new EventStreamSubscription(QUuid::createUuid(), this, parent);
    m_subscribers.emplace(subscription->id(), subscription);
    return subscription;
}

void EventStreamClient::start()
{
    if (m_running)
        return;
    m_running = true;
    m_backoffMs = kInitialBackoffMs;
    m_shortCleanEnds = 0;
    connectOnce();
}

void EventStreamClient::stop()
{
    cancelConnection();
    m_running = false;
}

void EventStreamClient::restart()
{
    stop();
    m_lastEventID.reset();
    start();
}

void EventStreamClient::shutdown()
{
    stop();
    for (auto &[id, subscription] : m_subscribers) {
        if (subscription)
            subscription->finish();
    }
    m_subscribers.clear();
    m_droppedCounts.clear();
}

qint64 EventStreamClient::droppedCount(const QUuid &subscriber) const
{
    const auto it = m_droppedCounts.find(subscriber);
    return it == m_droppedCounts.end() ? 0 : it->second;
}

qint64 EventStreamClient::jitter() const
{
    if (m_jitter)
        return std::clamp<qint64>(m_jitter(), 0, kMaxJitterMs);
    return qint64(QRandomGenerator::global()->bounded(quint32(kMaxJitterMs + 1)));
}

void EventStreamClient::cancelConnection()
{
    m_retry.cancel();
    if (m_reply) {
        QNetworkReply *reply = std::exchange(m_reply, nullptr);
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    m_parser = SSEParser::Stream();
    m_backlog.clear();
    m_backlogPos = 0;
}

void EventStreamClient::connectOnce()
{
    const QUrl url = makeEventsURL();
    // Between the supervisor's checks another user may take the engine's
    // port; the stream must not hand such a listener our device id. It is
    // a failed attempt like any other, so the loop waits and tries again.
    engine::EnginePortGuard &guard = engine::EnginePortGuard::shared();
    const engine::PortOwner owner =
            m_procNet ? guard.owner(url.port(), *m_procNet) : guard.owner(url.port());
    if (owner.kind == engine::PortOwner::Kind::otherUser) {
        qCWarning(lcEventStream).noquote()
                << platform::LogLine(u"events"_qs, u"not connecting"_qs)
                           .kv(u"reason", engine::EnginePortError::otherUser(url.port()).message())
                           .text();
        retryAfterFailure();
        return;
    }
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/event-stream");
    request.setRawHeader(SkillRecommendationProtocol::deviceIDHeader, m_dadezizDeviceID.toUtf8());
    request.setRawHeader(SkillRecommendationProtocol::capabilitiesHeader,
                         SkillRecommendationProtocol::capabilitiesHeaderValue());
    // An idle stream that sends nothing for this long ends with an error and
    // takes the failure branch.
    request.setTransferTimeout(kRequestIdleTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    m_parser = SSEParser::Stream();
    m_backlog.clear();
    m_backlogPos = 0;
    m_statusChecked = false;
    m_statusOk = false;
    m_replyFinished = false;
    m_parserFinished = false;
    m_bodyRefused = false;
    m_connectStartedMs = m_clock.monotonicMs();
    if (engine::LoopbackHttpReply::servesUrl(url)) {
        // Our own reader checks the framing: a stream the engine cut off is a
        // failed connection, never a clean end.
        m_reply = new engine::LoopbackHttpReply(request, "GET", std::nullopt,
                                                std::chrono::milliseconds(kRequestIdleTimeoutMs),
                                                std::chrono::milliseconds::zero(), this);
    } else {
        m_reply = m_network.get(request);
    }
    m_reply->setReadBufferSize(kReadBufferBytes);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (m_reply)
            checkStatus(m_reply);
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &EventStreamClient::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &EventStreamClient::onFinished);
    Q_EMIT connecting(url);
}

void EventStreamClient::checkStatus(QNetworkReply *reply)
{
    if (m_statusChecked)
        return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return; // no answer head yet
    m_statusChecked = true;
    m_statusOk = status.toInt() == 200;
    if (m_statusOk)
        Q_EMIT streamOpened();
}

void EventStreamClient::onReadyRead()
{
    if (!m_reply)
        return;
    checkStatus(m_reply);
    // One slice per turn of the event loop however often bytes arrive: the
    // subscribers read between slices.
    schedulePump();
}

void EventStreamClient::onFinished()
{
    if (!m_reply)
        return;
    checkStatus(m_reply);
    m_statusChecked = true; // no head at all: a failure
    m_replyFinished = true;
    pump();
}

// Reads and handles the body in slices so that subscribers on this thread
// get to read between them and the window stays responsive. Bytes are taken
// from the reply only while few parsed events wait, so a flood is held back
// by the reply's bounded read buffer and the socket, not by memory here.
void EventStreamClient::pump()
{
    m_pumpQueued = false;
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    if (!m_statusOk) {
        reply->readAll(); // the body of an error answer is not read as events
    } else {
        int handled = 0;
        while (handled < kEventsPerSlice) {
            if (m_backlogPos == m_backlog.size()) {
                m_backlog.clear();
                m_backlogPos = 0;
                if (reply->bytesAvailable() > 0) {
                    if (m_bodyRefused) {
                        reply->readAll();
                        continue;
                    }
                    try {
                        m_parser.feed(reply->read(kReadChunk), m_backlog);
                    } catch (const SSEParser::EventTooLargeError &error) {
                        refuseBody(reply, error);
                    }
                    continue;
                }
                if (m_replyFinished && !m_parserFinished) {
                    // Whatever the body ended with, the events it completed
                    // are delivered.
                    m_parserFinished = true;
                    try {
                        if (!m_bodyRefused)
                            m_parser.finish(m_backlog);
                    } catch (const SSEParser::EventTooLargeError &error) {
                        refuseBody(reply, error);
                    }
                    continue;
                }
                break;
            }
            handleEvent(m_backlog[m_backlogPos++]);
            ++handled;
            if (m_reply != reply)
                return;
        }
        if (m_backlogPos < m_backlog.size() || reply->bytesAvailable() > 0
            || (m_replyFinished && !m_parserFinished)) {
            schedulePump();
            return;
        }
    }
    if (m_replyFinished)
        endConnection();
}

void EventStreamClient::refuseBody(QNetworkReply *reply, const Error &error)
{
    // The connection ends as a failure and is made again after the usual wait.
    m_bodyRefused = true;
    qCWarning(lcEventStream).noquote() << platform::LogLine(u"events"_qs, u"stream ended"_qs)
                                                  .kv(u"reason", error.message())
                                                  .text();
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

void EventStreamClient::schedulePump()
{
    if (m_pumpQueued)
        return;
    m_pumpQueued = true;
    QMetaObject::invokeMethod(this, &EventStreamClient::pump, Qt::QueuedConnection);
}

void EventStreamClient::endConnection()
{
    QNetworkReply *reply = std::exchange(m_reply, nullptr);
    reply->deleteLater();
    m_backlog.clear();
    m_backlogPos = 0;
    if (!m_running)
        return;

    const bool cleanEnd = m_statusOk && !m_bodyRefused && reply->error() == QNetworkReply::NoError;
    if (!cleanEnd) {
        retryAfterFailure();
        return;
    }
    const qint64 elapsed = m_clock.monotonicMs() - m_connectStartedMs;
    if (elapsed < kLongConnectionMs) {
        const qint64 wait = std::min<qint64>((m_shortCleanEnds + 1) * 1000, kMaxWaitMs);
        retryAfter(wait + jitter(), [this] { ++m_shortCleanEnds; });
        return;
    }
    m_shortCleanEnds = 0;
    m_backoffMs = kInitialBackoffMs;
    connectOnce();
}

void EventStreamClient::retryAfterFailure()
{
    retryAfter(m_backoffMs + jitter(), [this] {
        m_shortCleanEnds = 0;
        m_backoffMs = std::min(2 * m_backoffMs, kMaxWaitMs);
    });
}

void EventStreamClient::retryAfter(qint64 delayMs, std::function<void()> beforeConnect)
{
    Q_EMIT retryScheduled(delayMs);
    m_retry = m_clock.callAfter(delayMs, this, [this, beforeConnect = std::move(beforeConnect)] {
        if (!m_running)
            return;
        beforeConnect();
        connectOnce();
    });
}

void EventStreamClient::handleEvent(const SSEParser::Event &parsed)
{
    if (!m_running)
        return;
    std::optional<DaemonEvent> event = decodeEvent(parsed.event, parsed.data, m_clock.now());
    if (!event)
        return; // neither delivered nor a resume point
    if (parsed.id && isDecimalInt64(*parsed.id))
        m_lastEventID = *parsed.id;
    broadcast(*event);
}

void EventStreamClient::broadcast(const DaemonEvent &event)
{
    QList<QUuid> ended;
    for (auto &[id, subscription] : m_subscribers) {
        if (!subscription) {
            ended.append(id);
            continue;
        }
        DaemonEvent pending = event;
        int budget = int(EventStreamSubscription::kBufferLimit);
        while (true) {
            auto result = subscription->push(std::move(pending));
            if (result.outcome == EventStreamSubscription::PushOutcome::Enqueued)
                break;
            if (result.outcome == EventStreamSubscription::PushOutcome::Terminated) {
                ended.append(id);
                break;
            }
            if (result.evicted->isDroppable()) {
                recordDrop(id);
                break;
            }
            // A critical event goes back in at the newest end while the
            // budget lasts, evicting the next oldest.
            if (budget > 0) {
                --budget;
                pending = std::move(*result.evicted);
                continue;
            }
            qCWarning(lcEventStream).noquote()
                    << QStringLiteral("EventStreamClient: dropping newest critical event for "
                                      "subscriber %1 after buffer overflow")
                               .arg(json::uuidString(id));
            recordDrop(id);
            break;
        }
    }
    for (const QUuid &id : ended)
        removeSubscriber(id);
}

void EventStreamClient::recordDrop(const QUuid &id)
{
    qint64 &count = m_droppedCounts[id];
    const qint64 before = count++;
    if (before == 0 || count % 500 == 0)
        qCInfo(lcEventStream).noquote()
                << QStringLiteral("EventStreamClient: subscriber %1 dropped %2 event(s) (buffer "
                                  "limit %3)")
                           .arg(json::uuidString(id))
                           .arg(count)
                           .arg(EventStreamSubscription::kBufferLimit);
}

void EventStreamClient::removeSubscriber(const QUuid &id)
{
    m_subscribers.erase(id);
    m_droppedCounts.erase(id);
}

} // namespace vantor

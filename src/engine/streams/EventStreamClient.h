#pragma once

#include "core/SSEParser.h"
#include "engine/streams/DaemonEvent.h"
#include "engine/streams/EventRing.h"
#include "platform/Clock.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <map>
#include <optional>

class QNetworkReply;

namespace vantor {

class EventStreamClient;

// One subscriber's view of the global event stream: a buffer that keeps the
// newest 2048 events. It sees only events broadcast after it subscribed.
// The reader owns it; deleting it or calling cancel() ends the subscription.
class EventStreamSubscription : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype kBufferLimit = 2048;

    enum class PushOutcome { Enqueued, Dropped, Terminated };
    struct PushResult
    {
        PushOutcome outcome;
        std::optional<DaemonEvent> evicted; // with Dropped
    };

    ~EventStreamSubscription() override;

    QUuid id() const { return m_id; }

    // Reading.
    qsizetype bufferedCount() const { return m_buffer.size(); }
    std::optional<DaemonEvent> next();
    QList<DaemonEvent> takeAll();
    // The stream was finished (client shut down) or cancelled.
    bool isEnded() const { return m_ended; }

    // The reader goes away: no further events are taken.
    void cancel();

    // Producer side, used by the client (and by tests of the overflow rule).
    PushResult push(DaemonEvent event);
    void finish();

Q_SIGNALS:
    // The buffer stopped being empty; read until it is empty again.
    void eventsAvailable();
    // No more events will come.
    void ended();

private:
    friend class EventStreamClient;
    EventStreamSubscription(QUuid id, EventStreamClient *client, QObject *parent);
    void notifyLater();

    QUuid m_id;
    QPointer<EventStreamClient> m_client;
    EventRing<DaemonEvent> m_buffer {kBufferLimit};
    bool m_ended = false;
    bool m_notifyQueued = false;
};

// The application's one connection to the engine's global event stream
// ("GET /events"). It keeps the connection open across engine restarts and
// network failures, resumes from the last numeric event id it saw, decodes
// every event and fans it out to its subscribers, each with its own bounded
// buffer. Lives on the GUI thread; network I/O is asynchronous.
class EventStreamClient : public QObject
{
    Q_OBJECT

public:
    // Talks to the engine at `baseUrl` (default: the engine's loopback
    // address, engine::engineBaseUrl()).
    explicit EventStreamClient(QString dadezizDeviceID, QObject *parent = nullptr);
    EventStreamClient(QUrl baseUrl, QString dadezizDeviceID, platform::Clock &clock,
                      QObject *parent = nullptr);
    ~EventStreamClient() override;

    static std::optional<DaemonEvent> decodeEvent(const QString &name, const QString &data,
                                                  const QDateTime &now)
    {
        return decodeDaemonEvent(name, data, now);
    }
    static std::optional<DaemonEvent> decodeEvent(const QString &name, const QByteArray &data,
                                                  const QDateTime &now)
    {
        return decodeDaemonEvent(name, data, now);
    }

    // A new subscriber; owned by `parent` (or the caller when null).
    EventStreamSubscription *subscribe(QObject *parent = nullptr);
    // Starts the connection loop unless it runs.
    void start();
    // Ends the loop; subscribers and the resume point stay.
    void stop();
    // Ends the loop, forgets the resume point and starts again.
    void restart();
    // Ends the loop and every subscriber's stream; the resume point stays.
    void shutdown();

    bool isRunning() const { return m_running; }
    std::optional<QString> lastEventID() const { return m_lastEventID; }
    QUrl makeEventsURL() const;

    qsizetype subscriberCount() const { return qsizetype(m_subscribers.size()); }
    qint64 droppedCount(const QUuid &subscriber) const;

    // Tests pin the jitter of the reconnect waits (milliseconds, 0..500).
    void setJitterSource(std::function<qint64()> jitter) { m_jitter = std::move(jitter); }
    // Tests read the listening sockets from a folder of their own (else the
    // engine port guard's tables).
    void setProcNet(QString procNet) { m_procNet = std::move(procNet); }

    static constexpr qint64 kInitialBackoffMs = 1000;
    static constexpr qint64 kMaxWaitMs = 30000;
    static constexpr qint64 kMaxJitterMs = 500;
    static constexpr qint64 kLongConnectionMs = 2000;
    static constexpr int kRequestIdleTimeoutMs = 60000;
    static constexpr int kEventsPerSlice = 256;
    static constexpr qint64 kReadChunk = 64 * 1024;
    static constexpr qint64 kReadBufferBytes = 1024 * 1024;

Q_SIGNALS:
    // A connection attempt starts.
    void connecting(const QUrl &url);
    // The engine accepted the stream (HTTP 200).
    void streamOpened();
    // The loop waits `delayMs` before its next attempt.
    void retryScheduled(qint64 delayMs);

private:
    friend class EventStreamSubscription;

    void connectOnce();
    void checkStatus(QNetworkReply *reply);
    void onReadyRead();
    void onFinished();
    void pump();
    void schedulePump();
    void endConnection();
    void refuseBody(QNetworkReply *reply, const Error &error);
    void handleEvent(const SSEParser::Event &parsed);
    void retryAfter(qint64 delayMs, std::function<void()> beforeConnect);
    // The wait after a failed connection, growing up to the longest wait.
    void retryAfterFailure();
    void cancelConnection();
    void broadcast(const DaemonEvent &event);
    void recordDrop(const QUuid &id);
    void removeSubscriber(const QUuid &id);
    qint64 jitter() const;

    QUrl m_baseUrl;
    QString m_dadezizDeviceID;
    platform::Clock &m_clock;
    QNetworkAccessManager m_network;

    std::map<QUuid, QPointer<EventStreamSubscription>> m_subscribers;
    std::map<QUuid, qint64> m_droppedCounts;
    std::optional<QString> m_lastEventID;

    // The connection loop.
    bool m_running = false;
    QNetworkReply *m_reply = nullptr;
    bool m_statusChecked = false;
    bool m_statusOk = false;
    bool m_replyFinished = false;
    bool m_parserFinished = false;
    // The body broke the parser's bounds: the rest is not read as events.
    bool m_bodyRefused = false;
    bool m_pumpQueued = false;
    SSEParser::Stream m_parser;
    QList<SSEParser::Event> m_backlog; // parsed, not yet handled
    qsizetype m_backlogPos = 0;
    platform::ScheduledCall m_retry;
    qint64 m_connectStartedMs = 0;
    qint64 m_backoffMs = kInitialBackoffMs;
    int m_shortCleanEnds = 0;
    std::function<qint64()> m_jitter;
    std::optional<QString> m_procNet;
};

} // namespace vantor

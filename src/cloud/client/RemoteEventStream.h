#pragma once

#include "cloud/auth/AuthManager.h"
#include "cloud/records/RemoteRecords.h"
#include "cloud/records/RemoteSSEParser.h"
#include "platform/TransferSession.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <coroutine>
#include <deque>
#include <exception>
#include <list>
#include <memory>
#include <optional>

class QNetworkReply;

namespace vantor {

// Where a host's event streams resume: the id of the last event the consumer
// took (or the drop policy shed), shared by every sequence of one client.
struct RemoteResumePoint
{
    std::optional<QString> lastEventID;
};

// One run-event sequence of a host: a bounded buffer between the reader of
// the connection and its consumer. Lives on the thread that made it.
class RemoteEventSequence : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype kCapacity = 1024;

    explicit RemoteEventSequence(std::shared_ptr<RemoteResumePoint> resume,
                                 QObject *parent = nullptr);
    ~RemoteEventSequence() override;

    // The next event; nothing once the sequence has ended normally. Buffered
    // events come first, then the failure the sequence ended with is thrown.
    // One consumer; the sequence outlives its waiting call.
    QCoro::Task<std::optional<RemoteRunEvent>> next();
    // The next buffered event without waiting, if any.
    std::optional<RemoteRunEvent> take();
    // The consumer ends the sequence: reading stops at once, the connection
    // closes, nothing more is stored as the resume id. Buffered events are
    // dropped.
    void cancel();

    bool isFinished() const { return m_finished; }
    qsizetype bufferedCount() const { return qsizetype(m_buffer.size()); }

    // The reader's side. Hands one event on under the drop policy: when the
    // buffer is full the oldest droppable event ("delta", "tool",
    // "tool_status", "cloud_agent", "cloud_progress", any case) is shed in
    // place, or the new one when it is droppable; with 1024 critical events
    // buffered and another arriving the sequence fails with httpError(0,
    // "Remote event buffer overflowed with critical events"). `messageId` is
    // the resume id to store once the event is taken or shed. Returns false
    // when reading must stop. O(1).
    bool yieldRetainingCritical(RemoteRunEvent event, std::optional<QString> messageId);
    static bool isDroppable(const QString &type);
    // Ends the sequence, normally (no error) or with `error`; later calls
    // change nothing.
    void finish(std::exception_ptr error = {});
    // The connection the sequence reads; aborted when the sequence is
    // cancelled or destroyed.
    void attach(QNetworkReply *reply);

Q_SIGNALS:
    void eventsAvailable();
    void finished();

private:
    struct Entry
    {
        RemoteRunEvent event;
        // What the resume id becomes once this entry is taken: its own id,
        // or that of a later event shed behind it.
        std::optional<QString> resumeId;
        bool droppable = false;
    };
    void shed(std::list<Entry>::iterator entry);
    void wake();
    void advance(const std::optional<QString> &id);

    std::shared_ptr<RemoteResumePoint> m_resume;
    std::list<Entry> m_buffer;
    std::deque<std::list<Entry>::iterator> m_droppable; // oldest first
    std::exception_ptr m_error;
    bool m_finished = false;
    bool m_cancelled = false;
    QPointer<QNetworkReply> m_reply;
    // The consumer waiting in next(), one at a time.
    std::coroutine_handle<> m_waiter;
    bool m_wakePosted = false;
};

// Follows the run events of one paired host through the relay's event
// stream. A serialised object on one thread; each sequence reads its own
// connection. Nothing reconnects: the caller opens a new sequence, which
// resumes from the stored id.
class RemoteEventStreamClient
{
public:
    // The session of the streams: 60 s without bytes ends one; no total limit
    // beyond Qt's longest timer (24 days).
    static std::shared_ptr<TransferSession> streamSession();

    RemoteEventStreamClient(QUrl baseURL, std::shared_ptr<AuthManager> auth,
                            std::shared_ptr<TransferSession> session = streamSession(),
                            std::optional<QString> lastEventID = {},
                            std::optional<QString> controllerDeviceID = {},
                            std::chrono::milliseconds idleLimit = std::chrono::seconds(60));

    std::optional<QString> lastEventID() const { return m_resume->lastEventID; }
    void setLastEventID(std::optional<QString> id) { m_resume->lastEventID = std::move(id); }

    // Opens "/api/v1/remote/events?host_id=<host>[&last_event_id=<id>]" and
    // returns its sequence at once. The resume id is `lastEventID` when given
    // (an empty one sends none), else the stored one. Failures end the
    // sequence: httpError(0, "Invalid remote events URL"), the transport's
    // error, httpError(status, "") for a status of 400 or more, "event too
    // large" for a line or event past the parser's bound.
    std::shared_ptr<RemoteEventSequence> events(QString hostID,
                                                std::optional<QString> lastEventID = {});

    // One message as an event: the strict read of its data, else the data as
    // a JSON value built field by field. Throws json::DecodeError for data
    // that is not JSON.
    static RemoteRunEvent parseRunEvent(const RemoteSSEMessage &message,
                                        const std::optional<QString> &hostID);
    // The first present key decides: a non-negative number below 2^64
    // (truncated), or a text of decimal digits ("+" allowed, "-" only before
    // zeros); a text that does not read ends the search with nothing; other
    // kinds and other numbers pass to the next key.
    static std::optional<quint64> firstUnsignedValue(const RemoteJSONValue::Object &object,
                                                     std::initializer_list<QStringView> keys);

    // The address of a host's stream; httpError(0, "Invalid remote events URL").
    QUrl eventsURL(const QString &hostID, const std::optional<QString> &resumeID) const;

private:
    QCoro::Task<> open(QPointer<RemoteEventSequence> sequence, QString hostID,
                       std::optional<QString> resumeID);

    QUrl m_baseURL;
    std::shared_ptr<AuthManager> m_auth;
    std::shared_ptr<TransferSession> m_session;
    std::shared_ptr<RemoteResumePoint> m_resume;
    std::optional<QString> m_controllerDeviceID;
    std::chrono::milliseconds m_idleLimit;
};

} // namespace vantor

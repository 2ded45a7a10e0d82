#pragma once

#include "core/SSEParser.h"
#include "engine/streams/EventRing.h"
#include "engine/streams/StreamEvent.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QNetworkReply;

namespace vantor {

// The events of one turn for one consumer: a buffer that keeps the newest
// `limit` events. The producer never waits; when the buffer is full, adding
// an event drops the oldest one and hands it back. Events buffered before the
// end are delivered before the end (or its error) is reported.
//
// The stream lives on the thread that made it. Dropping it or calling
// cancel() ends the turn: the termination action then stops the transfer.
class SSEEventStream : public QObject
{
    Q_OBJECT

public:
    enum class PushOutcome { Enqueued, Dropped, Terminated };
    struct PushResult
    {
        PushOutcome outcome;
        std::optional<SSEEvent> evicted; // with Dropped
    };

    explicit SSEEventStream(qsizetype limit);
    ~SSEEventStream() override;

    qsizetype limit() const { return m_limit; }

    // ---- Consumer.
    qsizetype bufferedCount() const { return m_buffer.size(); }
    // The oldest buffered event, if any.
    std::optional<SSEEvent> tryNext();
    // The producer finished (events may still be buffered).
    bool isFinished() const { return m_finished; }
    // Finished and every event read.
    bool atEnd() const { return m_finished && m_buffer.isEmpty(); }
    // Why the stream ended; null for a normal end (or while it runs).
    std::exception_ptr error() const { return m_error; }
    // The next event; nothing once the stream ended normally; throws the
    // error it ended with once the buffered events are read.
    QCoro::Task<std::optional<SSEEvent>> next();
    // The consumer stops reading: buffered events are dropped and the
    // termination action runs.
    void cancel();

    // ---- Producer.
    PushResult push(SSEEvent &&event);
    // Adds `event` when there is room or the oldest event is not critical
    // (which is then dropped); false, with `event` untouched, when the
    // stream ended or the oldest is critical.
    bool pushDroppingNonCritical(SSEEvent &event);
    // Ends the stream, normally or with `error`; later calls do nothing.
    void finish(std::exception_ptr error = {});
    // Runs once, when the stream ends for any reason (finish, cancel, drop).
    void setOnTermination(std::function<void()> action) { m_onTermination = std::move(action); }

Q_SIGNALS:
    // The buffer holds events or the stream ended; delivered from the event loop.
    void changed();

private:
    void notifyLater();
    void terminate();

    qsizetype m_limit;
    EventRing<SSEEvent> m_buffer;
    bool m_finished = false;
    bool m_cancelled = false;
    bool m_notifyQueued = false;
    std::exception_ptr m_error;
    std::function<void()> m_onTermination;
};

namespace engine {

// Shared between a turn's reader and the cancel actions that may run on
// any thread: whether a cancel was asked for, and the reader to stop.
class TurnStreamReader;
struct TurnCancelState
{
    std::mutex lock;
    bool cancelRequested = false;
    TurnStreamReader *reader = nullptr; // cleared when the reader goes away

    void requestCancel();
};

// The reading task of one turn: owns the network reply, splits the body into
// records, decodes them and adds the events to its stream. Deletes itself
// once the stream ended.
class TurnStreamReader : public QObject
{
    Q_OBJECT

public:
    TurnStreamReader(QNetworkReply *reply, std::shared_ptr<TurnCancelState> cancelState);
    ~TurnStreamReader() override;

    QNetworkReply *reply() const { return m_reply; }
    // The response head arrived, or the exchange ended without one.
    bool hasHead() const;
    // Begins delivering events to `stream` (which the consumer owns).
    void start(const std::shared_ptr<SSEEventStream> &stream, qsizetype retentionLimit);
    // Stops reading at once, ends the transfer and ends the stream with a
    // cancellation error. Must run on the reader's thread.
    void cancel();
    // Ends the transfer without touching the stream (an answer that never
    // became a stream).
    void discard();

Q_SIGNALS:
    void headReady();

private:
    void onMetaData();
    void onReadyRead();
    void onFinished();
    // Hands one record on as soon as the parser completes it.
    void deliver(SSEParser::Event &&record);
    // Ends the transfer and the stream (with `error`, if any).
    void stopReading(std::exception_ptr error = {});
    void failTooLarge();

    QNetworkReply *m_reply;
    std::shared_ptr<TurnCancelState> m_cancelState;
    QPointer<SSEEventStream> m_stream;
    qsizetype m_limit = 0;
    SSEParser::Stream m_parser {SSEParser::Stream::Ids::Drop};
    bool m_headSignalled = false;
    bool m_started = false;
    bool m_done = false;
    bool m_cancelled = false;
};

} // namespace engine

} // namespace vantor

#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vantor {

// The one server-sent-event parser of every engine stream and of the cloud
// relay's event stream. It only splits lines and groups the fields "id",
// "event" and "data" into events; it knows nothing of event names or JSON.
// There is no "retry" and no carry-over of the id from one event to the next.
//
// Two dialects. The engine's has no default event name: a block without a
// non-empty "event" line is dropped. The relay's (Dialect::Remote) differs in
// exactly these points: an event without an "event" line is "message", and
// an empty "event:" is kept as the empty name; a block dispatches on its data
// alone; a field line without a colon counts (its value is empty); a line
// that is not valid UTF-8 becomes an empty line, which dispatches; carriage
// returns are trimmed at both ends of every line; no byte-order mark is
// skipped.
namespace SSEParser {

enum class Dialect { Engine, Remote };

// The fields of the block read so far; cleared at every blank line.
struct State
{
    std::optional<QString> eventID;
    QString eventType;
    QStringList dataLines;
};

struct Event
{
    std::optional<QString> id;
    QString event;   // never empty
    QByteArray data; // the data lines joined with "\n", valid UTF-8

    bool operator==(const Event &) const = default;
};

// The most one line, and one event's data lines together, may hold: the turn
// stream's bound on a reply's text.
constexpr qsizetype kMaxEventBytes = 8000000;

// Ends a stream whose unfinished line or event grew past kMaxEventBytes; the
// event is not delivered, not even in part.
class EventTooLargeError : public vantor::Error
{
public:
    EventTooLargeError();
};

// Feeds one line (without its line end). A blank line ends the block and
// returns its event when the block is complete.
std::optional<Event> consumeLine(QStringView line, State &state);
// Ends the current block: an event when it has a type and at least one
// data line. Clears the state either way.
std::optional<Event> dispatch(State &state);

// Incremental reader of a response body: bytes go in as they arrive,
// complete events come out. Each byte is looked at once; only the bytes of
// the unfinished last line and the data of the unfinished event are kept
// between calls, each at most kMaxEventBytes. In the engine dialect a
// byte-order mark is skipped at the start of the body only, and a line that
// is not valid UTF-8 is decoded leniently (U+FFFD), so one bad byte neither
// ends nor cuts its event.
class Stream
{
public:
    // Whether events keep their ids: a reader that never resumes (a turn's
    // reply) has no use for them, and each would cost an allocation.
    enum class Ids { Keep, Drop };
    explicit Stream(Ids ids = Ids::Keep, Dialect dialect = Dialect::Engine)
        : m_keepIds(ids == Ids::Keep)
        , m_remote(dialect == Dialect::Remote)
    {
    }
    explicit Stream(Dialect dialect)
        : Stream(Ids::Keep, dialect)
    {
    }

    // Appends the events completed by `bytes` to `out`. Throws
    // EventTooLargeError when a line or an event passes the bound; the events
    // completed before it stay in `out`, and the stream takes no more bytes
    // until finish().
    void feed(QByteArrayView bytes, QList<Event> &out);
    // The same, each event handed to `onEvent` as soon as it is complete, so
    // that no list of a body's events is held.
    using EventSink = std::function<void(Event &&)>;
    void feed(QByteArrayView bytes, const EventSink &onEvent);
    QList<Event> feed(QByteArrayView bytes)
    {
        QList<Event> out;
        feed(bytes, out);
        return out;
    }
    // The body ended (normally or with an error): the unfinished last line
    // and the unfinished block are delivered when complete (or
    // EventTooLargeError thrown). The stream is then ready for a new body.
    void finish(QList<Event> &out);
    void finish(const EventSink &onEvent);
    QList<Event> finish()
    {
        QList<Event> out;
        finish(out);
        return out;
    }

    // One decoded line, without its line feed, as if its bytes had arrived:
    // the events it completes go to `onEvent`. The unfinished line of fed
    // bytes is left alone. Throws EventTooLargeError as feed() does.
    void feedLine(QStringView line, const EventSink &onEvent);
    // A whole text held in memory, split at every line feed (the empty
    // remainder after a last line feed counts as a line, so it dispatches);
    // a last line without a line feed is read as a complete line and nothing
    // more is dispatched. Returns the events it completes, in order.
    QList<Event> consumeText(QStringView text);

    // Bytes of the unfinished line held right now.
    qsizetype pendingBytes() const { return m_pending.size(); }
    // Bytes held for the unfinished event (its data lines).
    qsizetype pendingEventBytes() const { return m_data.size(); }

private:
    // `knownAscii`: the line was checked already and needs no UTF-8 check.
    void consumeLine(QByteArrayView line, const EventSink &onEvent, bool knownAscii);
    template<bool remote>
    void consumeLineOf(QByteArrayView line, const EventSink &onEvent, bool knownAscii);
    template<bool remote>
    void feedOf(QByteArrayView bytes, const EventSink &onEvent);
    void dispatch(const EventSink &onEvent);
    template<bool remote>
    void dispatchOf(const EventSink &onEvent);
    [[noreturn]] void fail();

    QByteArray m_pending;
    // The block read so far.
    std::optional<QString> m_id;
    QString m_type;
    QByteArray m_data;
    bool m_hasData = false;
    // An "event" line arrived in this block (the relay's dialect tells an
    // empty name from none).
    bool m_hasType = false;
    // The event names this stream has seen, as they came and as text.
    static constexpr size_t kRecentNames = 32;
    QString name(QByteArrayView bytes);
    std::vector<std::pair<QByteArray, QString>> m_names;
    size_t m_lastName = 0;
    bool m_atStart = true;
    bool m_failed = false;
    bool m_keepIds = true;
    bool m_remote = false;
};

} // namespace SSEParser

} // namespace vantor

// Moved in memory as a whole when a list of events grows (QString, QByteArray
// and an optional of them hold no pointer to themselves).
Q_DECLARE_TYPEINFO(vantor::SSEParser::Event, Q_RELOCATABLE_TYPE);

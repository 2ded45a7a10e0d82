#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

// The one server-sent-event parser of every engine stream. It only splits
// lines and groups the fields "id", "event" and "data" into events; it knows
// nothing of event names or JSON. There is no default event name, no "retry"
// and no carry-over of the id from one event to the next.
namespace SSEParser {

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
    QString event; // never empty
    QString data;  // the data lines joined with "\n"

    bool operator==(const Event &) const = default;
};

// Feeds one line (without its line end). A blank line ends the block and
// returns its event when the block is complete.
std::optional<Event> consumeLine(QStringView line, State &state);
// Ends the current block: an event when it has a type and at least one
// data line. Clears the state either way.
std::optional<Event> dispatch(State &state);

// Incremental reader of a response body: bytes go in as they arrive,
// complete events come out. Each byte is looked at once; only the bytes of
// the unfinished last line are kept between calls.
class Stream
{
public:
    // Appends the events completed by `bytes` to `out`.
    void feed(QByteArrayView bytes, QList<Event> &out);
    QList<Event> feed(QByteArrayView bytes)
    {
        QList<Event> out;
        feed(bytes, out);
        return out;
    }
    // The body ended (normally or with an error): the unfinished last line
    // and the unfinished block are delivered when complete. The stream is
    // then ready for a new body.
    void finish(QList<Event> &out);
    QList<Event> finish()
    {
        QList<Event> out;
        finish(out);
        return out;
    }

    // Bytes of the unfinished line held right now.
    qsizetype pendingBytes() const { return m_pending.size(); }

private:
    void consumeBytes(QByteArrayView bytes, bool stripCarriageReturn, QList<Event> &out);

    State m_state;
    QByteArray m_pending;
};

} // namespace SSEParser

} // namespace vantor

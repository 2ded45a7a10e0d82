#pragma once

#include "core/SSEParser.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace vantor {

// One dispatched event of the relay's event stream.
struct RemoteSSEMessage
{
    // The block's own "id" line, if it had one (present and empty for "id:").
    std::optional<QString> id;
    // The last "event" line's value; "message" when there was none.
    QString event;
    // The data lines joined with one line feed.
    QString data;

    bool operator==(const RemoteSSEMessage &) const = default;
};

// The relay's server-sent-event reader: the shared parser in its relay
// dialect, one per connection. Lines and events are bounded as the engine's
// are (SSEParser::kMaxEventBytes); past the bound the parser throws
// SSEParser::EventTooLargeError ("event too large") and takes nothing more
// until finish().
class RemoteSSEParser
{
public:
    RemoteSSEParser() = default;

    // One byte of the body; a line ends only at a line feed.
    std::optional<RemoteSSEMessage> consumeByte(char byte);
    // A chunk of the body, as it arrived: the messages it completes.
    QList<RemoteSSEMessage> consume(QByteArrayView bytes);
    // One decoded line without its line feed.
    std::optional<RemoteSSEMessage> consumeLine(QStringView line);
    // The body ended: the unfinished last line, then the collected event.
    std::optional<RemoteSSEMessage> finish();
    // A whole text in memory; the unfinished line of consumed bytes is left alone.
    QList<RemoteSSEMessage> consumeText(QStringView text);

    static RemoteSSEMessage message(SSEParser::Event &&event);

private:
    SSEParser::Stream m_stream {SSEParser::Dialect::Remote};
};

} // namespace vantor

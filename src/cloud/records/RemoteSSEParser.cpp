/*
 * Turns the relay's event stream, given as bytes, chunks, lines or whole text, into messages by
 * running it through the one shared m_stream and converting what that completes.
 */
#include "cloud/records/RemoteSSEParser.h"

namespace vantor {

RemoteSSEMessage RemoteSSEParser::message(SSEParser::Event &&event)
{
    // Data stays raw bytes until the event is whole and is decoded only here, so a UTF-8 character
    // split between two chunks is not decoded in halves. The id and name are moved out, leaving
    // the passed event spent.
    return RemoteSSEMessage {std::move(event.id), std::move(event.event),
                             QString::fromUtf8(event.data)};
}

namespace {

// At most one message: a single byte or line completes no more than one.
std::optional<RemoteSSEMessage> single(QList<SSEParser::Event> &&events)
{
    // last() needs a non-empty list, and most bytes or lines complete nothing.
    if (events.isEmpty())
        return std::nullopt;
    return RemoteSSEParser::message(std::move(events.last()));
}

} // namespace

std::optional<RemoteSSEMessage> RemoteSSEParser::consumeByte(char byte)
{
    return single(m_stream.feed(QByteArrayView(&byte, 1)));
}

QList<RemoteSSEMessage> RemoteSSEParser::consume(QByteArrayView bytes)
{
    QList<RemoteSSEMessage> out;
    // One chunk may complete no event or several, so each is converted as the parser hands it
    // over.
    m_stream.feed(bytes,
                  [&out](SSEParser::Event &&event) { out.append(message(std::move(event))); });
    return out;
}

std::optional<RemoteSSEMessage> RemoteSSEParser::consumeLine(QStringView line)
{
    QList<SSEParser::Event> events;
    m_stream.feedLine(line,
                      [&events](SSEParser::Event &&event) { events.append(std::move(event)); });
    return single(std::move(events));
}

std::optional<RemoteSSEMessage> RemoteSSEParser::finish()
{
    return single(m_stream.finish());
}

QList<RemoteSSEMessage> RemoteSSEParser::consumeText(QStringView text)
{
    QList<RemoteSSEMessage> out;
    for (SSEParser::Event &event : m_stream.consumeText(text))
        out.append(message(std::move(event)));
    return out;
}

} // namespace vantor

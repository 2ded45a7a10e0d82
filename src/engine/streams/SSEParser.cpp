#include "engine/streams/SSEParser.h"

#include <cstring>

namespace vantor::SSEParser {

namespace {

// A field value after "name:" loses one leading space, no more.
QStringView fieldValue(QStringView line, qsizetype nameLength)
{
    QStringView rest = line.mid(nameLength + 1);
    if (rest.startsWith(u' '))
        rest = rest.mid(1);
    return rest;
}

bool hasField(QStringView line, QStringView name)
{
    return line.size() > name.size() && line.startsWith(name) && line[name.size()] == u':';
}

} // namespace

std::optional<Event> consumeLine(QStringView line, State &state)
{
    if (line.isEmpty())
        return dispatch(state);
    if (line.front() == u':')
        return std::nullopt;
    if (hasField(line, u"id"))
        state.eventID = fieldValue(line, 2).toString();
    else if (hasField(line, u"event"))
        state.eventType = fieldValue(line, 5).toString();
    else if (hasField(line, u"data"))
        state.dataLines.append(fieldValue(line, 4).toString());
    return std::nullopt;
}

std::optional<Event> dispatch(State &state)
{
    std::optional<Event> event;
    if (!state.eventType.isEmpty() && !state.dataLines.isEmpty())
        event = Event {std::move(state.eventID), std::move(state.eventType),
                       state.dataLines.join(u'\n')};
    state.eventID.reset();
    state.eventType.clear();
    state.dataLines.clear();
    return event;
}

void Stream::consumeBytes(QByteArrayView bytes, bool stripCarriageReturn, QList<Event> &out)
{
    if (stripCarriageReturn && bytes.endsWith('\r'))
        bytes.chop(1);
    // Invalid UTF-8 is decoded leniently (U+FFFD) so that one bad byte can
    // neither end nor cut the event it belongs to.
    const QString line = QString::fromUtf8(bytes);
    if (auto event = consumeLine(line, m_state))
        out.append(std::move(*event));
}

void Stream::feed(QByteArrayView bytes, QList<Event> &out)
{
    const char *data = bytes.data();
    qsizetype size = bytes.size();
    while (size > 0) {
        const auto *newline = static_cast<const char *>(std::memchr(data, '\n', size_t(size)));
        if (!newline) {
            m_pending.append(data, size);
            return;
        }
        const qsizetype length = newline - data;
        if (m_pending.isEmpty()) {
            consumeBytes(QByteArrayView(data, length), true, out);
        } else {
            m_pending.append(data, length);
            consumeBytes(m_pending, true, out);
            m_pending.resize(0); // keeps its capacity for the next line
        }
        data = newline + 1;
        size -= length + 1;
    }
}

void Stream::finish(QList<Event> &out)
{
    if (!m_pending.isEmpty()) {
        // A last line without a line feed keeps a trailing carriage return.
        consumeBytes(m_pending, false, out);
        m_pending.resize(0);
    }
    if (auto event = dispatch(m_state))
        out.append(std::move(*event));
}

} // namespace vantor::SSEParser

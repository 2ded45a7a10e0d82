#include "core/SSEParser.h"

#include "core/Json.h"
#include "core/JsonInPlace.h"

#include <QScopeGuard>

#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
                       state.dataLines.join(u'\n').toUtf8()};
    state.eventID.reset();
    state.eventType.clear();
    state.dataLines.clear();
    return event;
}

EventTooLargeError::EventTooLargeError()
    : Error(QStringLiteral("event too large"))
{
}

namespace {

// Whether `bytes` are valid UTF-8 (no overlong forms, surrogates or values
// past U+10FFFF). ASCII runs go eight bytes at a time.
bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        if (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            if (!(word & Q_UINT64_C(0x8080808080808080))) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        unsigned min;
        unsigned code;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[k] & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

// Whether `bytes` are all ASCII, 32 bytes a step: a chunk that is needs no
// line of it checked again.
bool isAscii(QByteArrayView bytes)
{
    const char *p = bytes.data();
    const char *end = p + bytes.size();
    for (; end - p >= 32; p += 32) {
        quint64 w[4];
        std::memcpy(w, p, 32);
        if ((w[0] | w[1] | w[2] | w[3]) & Q_UINT64_C(0x8080808080808080))
            return false;
    }
    for (; p < end; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return false;
    return true;
}

// The line feeds of a chunk and where its first byte past ASCII sits, found
// 64 bytes at a time. The lines of an engine stream are short (an id, a name,
// a payload, a blank line), so that one search per line would cost more in
// calls than the scan, and a second pass for the ASCII check would read each
// byte twice.
class LineScanner
{
public:
    LineScanner(const char *data, qsizetype size)
        : m_data(data)
        , m_size(size)
    {
    }

    // The offset of the first line feed at or after `from`, or -1.
    qsizetype nextNewline(qsizetype from)
    {
        while (true) {
            if (from >= m_block + kBlock) {
                if (from >= m_size)
                    return -1;
                scan(from);
            }
            const std::uint64_t ahead = m_newlines >> (from - m_block);
            if (ahead)
                return from + std::countr_zero(ahead);
            from = m_block + kBlock;
        }
    }

    // Whether every byte before `offset` is ASCII; `offset` lies in a block
    // scanned already (a line feed nextNewline() returned), and so does every
    // byte before it.
    bool asciiBefore(qsizetype offset) const { return m_firstNonAscii >= offset; }

private:
    static constexpr qsizetype kBlock = 64;

    void scan(qsizetype at)
    {
        const qsizetype n = std::min(kBlock, m_size - at);
        const char *p = m_data + at;
        // The last, short block is read from a copy padded with zeros, which
        // are neither line feeds nor past ASCII.
        alignas(16) char tail[kBlock];
        if (n < kBlock) {
            std::memset(tail, 0, sizeof tail);
            std::memcpy(tail, p, size_t(n));
            p = tail;
        }
        std::uint64_t newlines = 0;
        std::uint64_t high = 0;
#if defined(__SSE2__)
        const __m128i lineFeed = _mm_set1_epi8('\n');
        for (int i = 0; i < 4; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i));
            newlines |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lineFeed))))
                    << (16 * i);
            high |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(v))) << (16 * i);
        }
#else
        for (int i = 0; i < kBlock; ++i) {
            const auto c = static_cast<unsigned char>(p[i]);
            newlines |= std::uint64_t(c == '\n') << i;
            high |= std::uint64_t(c >> 7) << i;
        }
#endif
        m_block = at;
        m_newlines = newlines;
        if (high && m_firstNonAscii == kNone)
            m_firstNonAscii = at + std::countr_zero(high);
    }

    static constexpr qsizetype kNone = std::numeric_limits<qsizetype>::max();
    const char *m_data;
    qsizetype m_size;
    // The block whose line feeds are held (none yet).
    qsizetype m_block = -kBlock;
    std::uint64_t m_newlines = 0;
    qsizetype m_firstNonAscii = kNone;
};

// A field value after "name:" loses one leading space, no more.
QByteArrayView byteFieldValue(QByteArrayView line, qsizetype nameLength)
{
    if (line.size() <= nameLength)
        return {}; // a bare field name
    QByteArrayView rest = line.sliced(nameLength + 1);
    if (rest.startsWith(' '))
        rest = rest.sliced(1);
    return rest;
}

// Whether `line` is the field `name` (a literal): compared in place. With
// `bare`, the name alone (no colon) counts too.
template<qsizetype N>
bool hasByteField(QByteArrayView line, const char (&name)[N], bool bare = false)
{
    constexpr qsizetype n = N - 1;
    if (line.size() < n || std::memcmp(line.data(), name, size_t(n)) != 0)
        return false;
    return line.size() == n ? bare : line[n] == ':';
}

// Event names, kept for the life of the process once seen. A stream repeats
// a handful of names thousands of times, and a string over storage that is
// never freed is copied and dropped without touching a reference count. The
// table is bounded: past kMaxNames names, or for a longer name, names are
// ordinary strings.
QString internedName(QByteArrayView bytes)
{
    constexpr size_t kMaxNames = 256;
    constexpr qsizetype kMaxNameSize = 64;
    const QString text = QString::fromUtf8(bytes);
    if (bytes.size() > kMaxNameSize)
        return text;
    static std::mutex lock;
    static std::deque<std::u16string> storage; // elements never move
    const std::lock_guard guard(lock);
    for (const std::u16string &stored : storage) {
        if (QStringView(stored) == text)
            return QString::fromRawData(reinterpret_cast<const QChar *>(stored.data()),
                                        qsizetype(stored.size()));
    }
    if (storage.size() == kMaxNames)
        return text;
    const std::u16string &stored = storage.emplace_back(
            reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size()));
    return QString::fromRawData(reinterpret_cast<const QChar *>(stored.data()),
                                qsizetype(stored.size()));
}

} // namespace

namespace {

// Whether two short byte strings are equal, compared in place: names are a
// few bytes long, and a call into the library would cost more than they.
bool sameName(const QByteArray &known, QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    if (known.size() != n)
        return false;
    const char *a = known.constData();
    const char *b = bytes.data();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            return false;
    }
    for (; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace

QString Stream::name(QByteArrayView bytes)
{
    // Events of one name often come in runs (a reply's deltas).
    if (m_lastName < m_names.size() && sameName(m_names[m_lastName].first, bytes))
        return m_names[m_lastName].second;
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (sameName(m_names[i].first, bytes)) {
            m_lastName = i;
            return m_names[i].second;
        }
    }
    QString text = internedName(bytes);
    if (m_names.size() < kRecentNames)
        m_names.emplace_back(bytes.toByteArray(), text);
    return text;
}

void Stream::fail()
{
    m_pending.clear();
    m_pending.squeeze();
    m_data.clear();
    m_data.squeeze();
    m_id.reset();
    m_type.clear();
    m_hasData = false;
    m_hasType = false;
    m_failed = true;
    throw EventTooLargeError();
}

void Stream::dispatch(const EventSink &onEvent)
{
    if (m_remote)
        dispatchOf<true>(onEvent);
    else
        dispatchOf<false>(onEvent);
}

namespace {

// The data buffer an event leaves behind, kept for the next event's data
// when the sink neither took nor shared it; a larger one goes back.
constexpr qsizetype kReusedDataCapacity = 64 * 1024;

// The same for an event's id, per thread (ids are short).
constexpr qsizetype kReusedIdCapacity = 256;
thread_local QString t_spareId;

// `bytes` as an id, in the spare buffer when it is free and the id short
// ASCII (`knownAscii`: checked already).
QString idText(QByteArrayView bytes, bool knownAscii)
{
    const qsizetype n = bytes.size();
    QString &spare = t_spareId;
    if (n == 0 || !spare.isDetached() || spare.capacity() < n || !(knownAscii || isAscii(bytes)))
        return json::fromUtf8(std::string_view(bytes.data(), size_t(n)));
    spare.resize(n);
    char16_t *to = reinterpret_cast<char16_t *>(spare.data());
    for (qsizetype i = 0; i < n; ++i)
        to[i] = char16_t(static_cast<unsigned char>(bytes[i]));
    return std::exchange(spare, QString());
}

void keepSpareId(std::optional<QString> &id)
{
    if (id && id->isDetached() && id->capacity() <= kReusedIdCapacity)
        t_spareId = std::move(*id);
}

} // namespace

template<bool remote>
void Stream::dispatchOf(const EventSink &onEvent)
{
    bool deliver = false;
    if constexpr (remote) {
        if (m_hasData) {
            if (!m_hasType)
                m_type = QStringLiteral("message");
            deliver = true;
        }
    } else {
        deliver = !m_type.isEmpty() && m_hasData;
    }
    QByteArray spare;
    if (deliver) {
        Event event {std::move(m_id), std::move(m_type), std::move(m_data)};
        onEvent(std::move(event));
        // Most sinks decode the event where it is: its buffer then serves
        // the next event, and a stream of small events allocates none.
        if (event.data.isDetached() && event.data.capacity() <= kReusedDataCapacity)
            spare = std::move(event.data);
        keepSpareId(event.id);
    } else if (m_data.isDetached() && m_data.capacity() <= kReusedDataCapacity) {
        spare = std::move(m_data);
    }
    m_id.reset();
    m_type.clear();
    m_data = std::move(spare);
    if (!m_data.isNull()) {
        // Kept only when detached: emptied in place.
        QByteArray::DataPointer &d = m_data.data_ptr();
        d.data()[0] = '\0';
        d.size = 0;
    }
    m_hasData = false;
    m_hasType = false;
}

void Stream::consumeLine(QByteArrayView line, const EventSink &onEvent, bool knownAscii)
{
    // One body per dialect, so that the engine's lines pay for no test of the
    // relay's rules.
    if (m_remote)
        consumeLineOf<true>(line, onEvent, knownAscii);
    else
        consumeLineOf<false>(line, onEvent, knownAscii);
}

template<bool remote>
void Stream::consumeLineOf(QByteArrayView line, const EventSink &onEvent, bool knownAscii)
{
    if constexpr (remote) {
        // A line that is not UTF-8 is a blank line: it ends its block.
        if (!knownAscii && !isValidUtf8(line))
            line = {};
        while (line.startsWith('\r'))
            line = line.sliced(1);
        while (line.endsWith('\r'))
            line.chop(1);
        knownAscii = true; // checked: no repair below
    } else if (m_atStart) {
        m_atStart = false;
        if (line.startsWith("\xEF\xBB\xBF"))
            line = line.sliced(3);
    }
    if (line.isEmpty()) {
        dispatchOf<remote>(onEvent);
        return;
    }
    // The field names: one comparison in place for each, by the first byte.
    enum class Field { Data, Event, Id, Other };
    Field field = Field::Other;
    switch (line.front()) {
    case ':':
        return;
    case 'd':
        field = hasByteField(line, "data", remote) ? Field::Data : Field::Other;
        break;
    case 'e':
        field = hasByteField(line, "event", remote) ? Field::Event : Field::Other;
        break;
    case 'i':
        field = hasByteField(line, "id", remote) ? Field::Id : Field::Other;
        break;
    default:
        break;
    }
    if (field == Field::Other)
        return;
    // Invalid UTF-8 is decoded leniently (U+FFFD) so that one bad byte can
    // neither end nor cut the event it belongs to.
    QByteArray repaired;
    if (!remote && !knownAscii && !isValidUtf8(line)) {
        repaired = QString::fromUtf8(line).toUtf8();
        line = repaired;
    }
    switch (field) {
    case Field::Data: {
        const QByteArrayView value = byteFieldValue(line, 4);
        if (m_data.size() + value.size() + 1 > kMaxEventBytes)
            fail();
        if (m_hasData) {
            m_data += '\n';
            m_data += value;
        } else {
            // The common single data line: one allocation of its size and
            // the JSON parser's padding, so that its payload is parsed where
            // it is (json::parseObjectInPlace).
            const qsizetype needed = value.size() + json::kParsePadding;
            if (!m_data.isDetached() || m_data.data_ptr().freeSpaceAtBegin() != 0
                || m_data.capacity() < needed)
                m_data = QByteArray(needed, Qt::Uninitialized);
            // Detached and large enough: the bytes are written and the
            // size set in place, with no call to resize the array.
            QByteArray::DataPointer &d = m_data.data_ptr();
            // An empty value ("data:" alone) may have no bytes behind it at
            // all, and memcpy is not given a null source even for none.
            if (!value.isEmpty())
                std::memcpy(d.data(), value.data(), size_t(value.size()));
            d.data()[value.size()] = '\0';
            d.size = value.size();
        }
        m_hasData = true;
        break;
    }
    case Field::Event: {
        m_type = name(byteFieldValue(line, 5));
        m_hasType = true;
        break;
    }
    case Field::Id: {
        if (!m_keepIds)
            break;
        const QByteArrayView value = byteFieldValue(line, 2);
        m_id = idText(value, knownAscii);
        break;
    }
    case Field::Other:
        break;
    }
}

void Stream::feed(QByteArrayView bytes, QList<Event> &out)
{
    feed(bytes, [&out](Event &&event) { out.append(std::move(event)); });
}

void Stream::feed(QByteArrayView bytes, const EventSink &onEvent)
{
    if (m_failed)
        return;
    // One loop per dialect, each reading its lines without a call per line.
    if (m_remote)
        feedOf<true>(bytes, onEvent);
    else
        feedOf<false>(bytes, onEvent);
}

template<bool remote>
void Stream::feedOf(QByteArrayView bytes, const EventSink &onEvent)
{
    const char *data = bytes.data();
    qsizetype size = bytes.size();
    // A line whose bytes, and all before them in the chunk, are ASCII (the
    // usual engine stream) needs no check for UTF-8; a line begun in an
    // earlier chunk is checked whole.
    LineScanner scanner(data, size);
    qsizetype at = 0;
    while (size > 0) {
        const qsizetype end = scanner.nextNewline(at);
        if (end < 0) {
            if (m_pending.size() + size > kMaxEventBytes)
                fail();
            m_pending.append(data, size);
            return;
        }
        const char *newline = bytes.data() + end;
        const qsizetype length = newline - data;
        QByteArrayView line;
        bool knownAscii = scanner.asciiBefore(end);
        if (m_pending.isEmpty()) {
            // The same bound as a line gathered over several chunks, so that
            // how the bytes arrive never decides whether a line is refused
            // (an "event" or "id" line has no other bound).
            if (length > kMaxEventBytes)
                fail();
            line = QByteArrayView(data, length);
        } else {
            if (m_pending.size() + length > kMaxEventBytes)
                fail();
            m_pending.append(data, length);
            line = m_pending;
            knownAscii = false;
        }
        if (line.endsWith('\r'))
            line.chop(1);
        consumeLineOf<remote>(line, onEvent, knownAscii);
        if (!m_pending.isEmpty())
            m_pending.resize(0); // keeps its capacity for the next line
        data = newline + 1;
        size -= length + 1;
        at = end + 1;
    }
}

void Stream::finish(QList<Event> &out)
{
    finish([&out](Event &&event) { out.append(std::move(event)); });
}

void Stream::finish(const EventSink &onEvent)
{
    // Ready for a new body afterwards, also when the last event was too large.
    const auto reset = qScopeGuard([this] {
        m_pending.resize(0);
        m_id.reset();
        m_type.clear();
        m_data.clear();
        m_hasData = false;
        m_hasType = false;
        m_atStart = true;
        m_failed = false;
    });
    if (m_failed)
        return;
    if (!m_pending.isEmpty()) {
        // A last line without a line feed keeps a trailing carriage return.
        const QByteArray last = std::exchange(m_pending, QByteArray());
        consumeLine(last, onEvent, false);
    }
    dispatch(onEvent);
}

void Stream::feedLine(QStringView line, const EventSink &onEvent)
{
    if (m_failed)
        return;
    const QByteArray bytes = line.toUtf8();
    if (bytes.size() > kMaxEventBytes)
        fail();
    // Decoded text is valid UTF-8 once encoded again.
    consumeLine(bytes, onEvent, true);
}

QList<Event> Stream::consumeText(QStringView text)
{
    QList<Event> out;
    const EventSink onEvent = [&out](Event &&event) { out.append(std::move(event)); };
    qsizetype from = 0;
    while (true) {
        const qsizetype newline = text.indexOf(u'\n', from);
        feedLine(text.sliced(from, (newline < 0 ? text.size() : newline) - from), onEvent);
        if (newline < 0)
            break;
        from = newline + 1;
    }
    return out;
}

} // namespace vantor::SSEParser

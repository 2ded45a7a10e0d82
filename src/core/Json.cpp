#include "core/Json.h"
#include "core/JsonInPlace.h"
#include "platform/Log.h"
#include "platform/PageWarming.h"
#include "platform/WorkerPool.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTimer>

#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <type_traits>
#include <vector>

namespace vantor::json {

VANTOR_DEFINE_LOG(lcRecords, "records")

namespace dom = simdjson::dom;

namespace detail {

// A parsed document. Parsers and document buffers are reused across
// documents (a pool of small ones), so that reading many small event
// payloads allocates little.
struct Document
{
    std::unique_ptr<dom::document> dom;
    // Tells documents apart, also one that reuses a freed one's memory.
    std::uint64_t serial = 0;
    ~Document();
};

} // namespace detail

namespace {

using detail::Document;
using detail::Path;
using Kind = DecodeError::Kind;

static_assert(sizeof(dom::element) == 16 && std::is_trivially_copyable_v<dom::element>);
static_assert(sizeof(dom::array::iterator) == 16
              && std::is_trivially_copyable_v<dom::array::iterator>);

// Buffers larger than this go back to the system rather than to the pool.
constexpr size_t kPooledCapacity = 1 << 20;
constexpr size_t kPoolSize = 4;
// Larger buffers, up to this, are kept in the one shared large slot.
constexpr size_t kLargeCapacity = size_t(32) << 20;
// Texts from this size on have their document's pages mapped in ahead of
// the parse (platform::PageWarmer).
constexpr size_t kWarmedParseBytes = size_t(4) << 20;
// How long the large slot keeps its buffers after they were last handed back.
constexpr std::chrono::seconds kLargeIdle {30};

// One parser and one document for large texts (long session files), shared by
// every thread. A session that is open is read again each time the engine
// appends to it; reusing the buffers writes into memory that is already
// mapped instead of faulting in fresh pages for every read, which costs about
// as much as the parse itself. The buffers are let go once no large text has
// been parsed for a while (when an application runs the event loop that
// times it).
class LargeSlot
{
public:
    static LargeSlot &instance()
    {
        static LargeSlot *slot = new LargeSlot; // outlives every thread's documents
        return *slot;
    }

    template<typename Buffer>
    std::unique_ptr<Buffer> take()
    {
        const std::lock_guard lock(m_mutex);
        return std::move(slot<Buffer>());
    }

    // Keeps `buffer` unless it is larger than kLargeCapacity or the slot
    // is taken (then it goes back to the system).
    template<typename Buffer>
    void give(std::unique_ptr<Buffer> buffer)
    {
        if (buffer->capacity() > kLargeCapacity)
            return;
        std::uint64_t generation = 0;
        {
            const std::lock_guard lock(m_mutex);
            if (slot<Buffer>())
                return;
            slot<Buffer>() = std::move(buffer);
            generation = ++m_generation;
        }
        scheduleRelease(generation);
    }

private:
    template<typename Buffer>
    std::unique_ptr<Buffer> &slot()
    {
        if constexpr (std::is_same_v<Buffer, dom::parser>)
            return m_parser;
        else
            return m_document;
    }

    void scheduleRelease(std::uint64_t generation)
    {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return;
        // The timer lives on the application's thread, whichever thread gave
        // the buffer back.
        QMetaObject::invokeMethod(
                app,
                [this, generation, app] {
                    QTimer::singleShot(kLargeIdle, app, [this, generation] {
                        std::unique_ptr<dom::parser> parser;
                        std::unique_ptr<dom::document> document;
                        const std::lock_guard lock(m_mutex);
                        if (generation != m_generation)
                            return; // used again since
                        parser = std::move(m_parser);
                        document = std::move(m_document);
                    });
                },
                Qt::QueuedConnection);
    }

    std::mutex m_mutex;
    std::unique_ptr<dom::parser> m_parser;
    std::unique_ptr<dom::document> m_document;
    std::uint64_t m_generation = 0;
};

// Per thread, so that taking and giving back needs no lock: a parser is held
// only while it parses, and a document goes back to the pool of the thread
// that frees it. At most kPoolSize documents of up to kPooledCapacity each
// wait per thread; larger ones go to the large slot.
struct Pool
{
    std::unique_ptr<dom::parser> spareParser;
    std::vector<std::unique_ptr<dom::document>> documents;

    // Null once this thread's pool is gone (a document freed while the
    // thread's other objects are destroyed goes back to the system).
    static Pool *instance();

    // A parser and a document for a text of `size` bytes.
    std::unique_ptr<dom::parser> parser(size_t size)
    {
        if (size > kPooledCapacity) {
            if (auto large = LargeSlot::instance().take<dom::parser>())
                return large;
        } else if (spareParser) {
            return std::move(spareParser);
        }
        return std::make_unique<dom::parser>();
    }
    std::unique_ptr<dom::document> document(size_t size)
    {
        if (size > kPooledCapacity) {
            if (auto large = LargeSlot::instance().take<dom::document>())
                return large;
        } else if (!documents.empty()) {
            auto d = std::move(documents.back());
            documents.pop_back();
            return d;
        }
        return std::make_unique<dom::document>();
    }
    void give(std::unique_ptr<dom::parser> p)
    {
        if (p->capacity() > kPooledCapacity)
            LargeSlot::instance().give(std::move(p));
        else
            spareParser = std::move(p);
    }
    void give(std::unique_ptr<dom::document> d)
    {
        if (d->capacity() > kPooledCapacity)
            LargeSlot::instance().give(std::move(d));
        else if (documents.size() < kPoolSize)
            documents.push_back(std::move(d));
    }
};

thread_local bool t_poolGone = false;

Pool *Pool::instance()
{
    struct Owner
    {
        Pool pool;
        ~Owner() { t_poolGone = true; }
    };
    if (t_poolGone)
        return nullptr;
    thread_local Owner owner;
    return &owner.pool;
}

dom::element elementOf(const unsigned char *storage)
{
    dom::element e;
    std::memcpy(static_cast<void *>(&e), storage, sizeof e);
    return e;
}

// Asks the processor to start loading the first key of `e`, when it is an
// object, ahead of its reading: arrays are read in order, and an object's
// keys lie in the document's string buffer, away from the element itself.
void prefetchKeys(const dom::element &e)
{
    struct Ref
    {
        const dom::document *document;
        size_t index;
    };
    static_assert(sizeof(Ref) == sizeof(dom::element));
    Ref ref;
    std::memcpy(static_cast<void *>(&ref), static_cast<const void *>(&e), sizeof ref);
    const std::uint64_t start = ref.document->tape[ref.index];
    if ((start >> 56) != '{')
        return;
    const std::uint64_t key = ref.document->tape[ref.index + 1];
    if ((key >> 56) != '"')
        return;
    __builtin_prefetch(ref.document->string_buf.get()
                       + (key & simdjson::internal::JSON_VALUE_MASK));
}

// The object / array of an element already known to be one.
dom::object objectOf(const dom::element &e)
{
    dom::object object;
    [[maybe_unused]] const auto error = e.get_object().get(object);
    return object;
}

dom::array arrayOf(const dom::element &e)
{
    dom::array array;
    [[maybe_unused]] const auto error = e.get_array().get(array);
    return array;
}

} // namespace

QString fromUtf8(std::string_view text)
{
    constexpr size_t kShort = 64;
    const size_t n = text.size();
    if (n == 0 || n > kShort)
        return QString::fromUtf8(text.data(), qsizetype(n));
    unsigned char any = 0;
    for (const char c : text)
        any |= static_cast<unsigned char>(c);
    if (any & 0x80)
        return QString::fromUtf8(text.data(), qsizetype(n));
    QString out(qsizetype(n), Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    for (size_t i = 0; i < n; ++i)
        to[i] = char16_t(static_cast<unsigned char>(text[i]));
    return out;
}

namespace {

QString kindText(Kind kind)
{
    switch (kind) {
    case Kind::KeyNotFound:
        return QStringLiteral("key not found");
    case Kind::ValueNotFound:
        return QStringLiteral("value not found");
    case Kind::TypeMismatch:
        return QStringLiteral("type mismatch");
    case Kind::DataCorrupted:
        return QStringLiteral("data corrupted");
    }
    return {};
}

QString typeNameOf(const dom::element &e)
{
    switch (e.type()) {
    case dom::element_type::NULL_VALUE:
        return QStringLiteral("null");
    case dom::element_type::BOOL:
        return QStringLiteral("boolean");
    case dom::element_type::INT64:
    case dom::element_type::UINT64:
    case dom::element_type::DOUBLE:
        return QStringLiteral("number");
    case dom::element_type::STRING:
        return QStringLiteral("string");
    case dom::element_type::ARRAY:
        return QStringLiteral("array");
    case dom::element_type::OBJECT:
        return QStringLiteral("object");
    }
    return {};
}

// Where a value sits, as little as it takes to name it in an error: a
// path, or a path plus the key of a member found in it. Turned into text only
// when a read fails.
struct Where
{
    Where(const Path &base) // NOLINT: the plain path is the common case
        : base(base)
    {
    }
    Where(const Path &base, const char *key, std::uint32_t size, Path::Step step)
        : base(base)
        , key(key)
        , size(size)
        , step(step)
    {
    }
    QString text() const { return key ? base.withKey(key, size, step).text() : base.text(); }

    const Path &base;
    const char *key = nullptr;
    std::uint32_t size = 0;
    Path::Step step = Path::Step::Key;
};

// A member found by key, its path not yet built.
struct Found
{
    dom::element value;
    const char *key;
    std::uint32_t size;
    Path::Step step;
};

[[noreturn]] void mismatch(const dom::element &e, const Where &path, const char *expected)
{
    throw DecodeError(Kind::TypeMismatch, path.text(),
                      QStringLiteral("expected %1, found %2")
                              .arg(QLatin1StringView(expected), typeNameOf(e)));
}

QString numberText(const dom::element &e)
{
    return QString::fromStdString(simdjson::to_string(e));
}

// --- Keys --------------------------------------------------------------------------

// Whether the document's key bytes `wire` are the ASCII key `key` (`size`
// characters each); a key character past ASCII never matches.
bool sameAsciiKey(const char *wire, const char16_t *key, std::uint32_t size)
{
    for (std::uint32_t i = 0; i < size; ++i)
        if (char16_t(static_cast<unsigned char>(wire[i])) != key[i] || key[i] >= 0x80)
            return false;
    return true;
}

// The key exactly: UTF-8 of the document against the asked key.
bool sameKey(std::string_view wire, QStringView key, const QByteArray &utf8Key)
{
    if (!utf8Key.isNull())
        return wire == std::string_view(utf8Key.constData(), size_t(utf8Key.size()));
    if (wire.size() != size_t(key.size()))
        return false;
    const char16_t *k = key.utf16();
    for (size_t i = 0; i < wire.size(); ++i)
        if (char16_t(static_cast<unsigned char>(wire[i])) != k[i])
            return false;
    return true;
}

// The field name of a key (json::fromSnakeCase; ASCII letters only change
// case) produced one character at a time into `put`, which returns false to
// stop; false when it stopped.
template<typename Char, typename Put>
bool produceFieldName(const Char *key, qsizetype n, Put &&put)
{
    const auto ascii = [](Char c) { return char16_t(std::make_unsigned_t<Char>(c)); };
    qsizetype first = 0;
    while (first < n && key[first] == '_')
        ++first;
    if (first == n) { // only underscores: the key is its own field name
        for (qsizetype i = 0; i < n; ++i)
            if (!put(u'_'))
                return false;
        return true;
    }
    qsizetype last = n - 1;
    while (last > first && key[last] == '_')
        --last;
    const bool inner = std::find(key + first, key + last + 1, Char('_')) != key + last + 1;
    for (qsizetype i = 0; i < first; ++i)
        if (!put(u'_'))
            return false;
    bool firstPart = true;
    bool startOfPart = true;
    for (qsizetype i = first; i <= last; ++i) {
        char16_t c = ascii(key[i]);
        if (inner) {
            if (c == u'_') {
                if (!startOfPart)
                    firstPart = false;
                startOfPart = true;
                continue;
            }
            if (startOfPart && !firstPart)
                c = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
            else
                c = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
            startOfPart = false;
        }
        if (!put(c))
            return false;
    }
    for (qsizetype i = last + 1; i < n; ++i)
        if (!put(u'_'))
            return false;
    return true;
}

// The field name written into `out`; -1 when it does not fit.
template<typename Char>
int fieldNameInto(const Char *key, int n, char16_t *out, int capacity)
{
    if (n > capacity)
        return -1;
    int o = 0;
    produceFieldName(key, n, [&](char16_t c) {
        out[o++] = c;
        return true;
    });
    return o;
}

constexpr int kKeyCapacity = 96;

// Whether the field name of the wire key `wire` is `field`:
// the name is produced a character at a time and compared as it goes, so
// that a key that differs is told apart at its first differing character,
// with nothing converted or allocated.
bool sameFieldName(std::string_view wire, QStringView field)
{
    const char16_t *out = field.utf16();
    const qsizetype size = field.size();
    qsizetype o = 0;
    return produceFieldName(wire.data(), qsizetype(wire.size()),
                            [&](char16_t c) { return o < size && out[o++] == c; })
            && o == size;
}

// Short keys compared in place, without a call into the library: eight
// bytes a step, the last step overlapping the one before, so that no byte
// outside either key is read.
[[gnu::always_inline]] inline bool sameBytes(const char *a, const char *b, size_t n)
{
    const auto word = [](const char *p) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    const auto half = [](const char *p) {
        std::uint32_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            if (word(a + i) != word(b + i))
                return false;
        return word(a + n - 8) == word(b + n - 8);
    }
    if (n >= 4)
        return half(a) == half(b) && half(a + n - 4) == half(b + n - 4);
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// First characters compared before whole keys: ASCII letters in lower case.
char16_t foldedFirst(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// Whether the document's key `wire` answers the field name `wanted` (whose
// first character, folded, is `first`) under KeyRule::FieldNames;
// `wireFirst` is the key's first byte folded the same way.
[[gnu::always_inline]] inline bool answersFieldName(std::string_view wire, char16_t wireFirst,
                                                    QStringView wanted, char16_t first)
{
    // The first character of a field name is the key's own or its lower
    // case: most keys are told apart by it alone.
    if (wireFirst != first)
        return false;
    // A field name is its key less the inner underscores: a key as long as
    // the asked name is its own field name, a shorter one none of it.
    if (wire.size() < size_t(wanted.size()))
        return false;
    return wire.size() == size_t(wanted.size()) ? sameKey(wire, wanted, QByteArray())
                                                : sameFieldName(wire, wanted);
}

inline bool answersFieldName(std::string_view wire, QStringView wanted, char16_t first)
{
    const char16_t wireFirst = wire.empty() ? char16_t(0) : foldedFirst(std::uint8_t(wire[0]));
    return answersFieldName(wire, wireFirst, wanted, first);
}

// How the path step of a key found by its field name reads.
Path::Step fieldNameStep(std::string_view wire, QStringView asked, bool askedSnake)
{
    if (sameKey(wire, asked, QByteArray()))
        return Path::Step::Key;
    return askedSnake ? Path::Step::KeyAsSnakeCase : Path::Step::KeyAsFieldName;
}

// The members of one object, read from the document once, when the object is
// first asked for a key: later lookups in it compare keys in a compact list
// instead of walking the document, and most keys are told apart by their
// first character. A few recent objects are kept per thread; a decoder reads
// the keys of one object, or of an object and the one nested in it, one
// after the other.
struct MemberTable
{
    struct Entry
    {
        const char *key;
        std::uint32_t size;
        // The key's first byte as it is and folded to lower case: most
        // lookups tell keys apart by these alone, without reading the key.
        std::uint8_t first;
        std::uint8_t foldedFirst;
        dom::element value;
    };

    std::uint64_t serial = 0;
    unsigned char object[16] {};
    std::vector<Entry> entries;

    static const MemberTable &of(std::uint64_t serial, const unsigned char *object)
    {
        constexpr int kSlots = 4;
        thread_local MemberTable tables[kSlots];
        thread_local int next = 0;
        thread_local int last = 0;
        // The object read last is the one asked most often.
        if (tables[last].serial == serial && std::memcmp(tables[last].object, object, 16) == 0)
            return tables[last];
        for (int i = 0; i < kSlots; ++i) {
            if (tables[i].serial == serial && std::memcmp(tables[i].object, object, 16) == 0) {
                last = i;
                return tables[i];
            }
        }
        last = next;
        MemberTable &table = tables[next];
        next = (next + 1) % kSlots;
        table.serial = serial;
        std::memcpy(table.object, object, 16);
        table.entries.clear();
        for (dom::key_value_pair member : objectOf(elementOf(object))) {
            const std::uint8_t first = member.key.empty() ? 0 : std::uint8_t(member.key.front());
            table.entries.push_back({member.key.data(), std::uint32_t(member.key.size()), first,
                                     std::uint8_t(foldedFirst(first)), member.value});
        }
        return table;
    }
};

// --- Conversions -------------------------------------------------------------------

QJsonValue qjsonOf(const dom::element &e)
{
    switch (e.type()) {
    case dom::element_type::NULL_VALUE:
        return QJsonValue::Null;
    case dom::element_type::BOOL:
        return bool(e.get_bool().value_unsafe());
    case dom::element_type::INT64:
        return qint64(e.get_int64().value_unsafe());
    case dom::element_type::UINT64:
        return double(e.get_uint64().value_unsafe());
    case dom::element_type::DOUBLE:
        return e.get_double().value_unsafe();
    case dom::element_type::STRING:
        return fromUtf8(e.get_string().value_unsafe());
    case dom::element_type::ARRAY: {
        QJsonArray array;
        for (dom::element child : arrayOf(e))
            array.append(qjsonOf(child));
        return array;
    }
    case dom::element_type::OBJECT: {
        QJsonObject object;
        for (dom::key_value_pair member : objectOf(e))
            object.insert(fromUtf8(member.key), qjsonOf(member.value));
        return object;
    }
    }
    return {};
}

// Whether a number the parser read as a double stands for the integer it
// holds. Only below 2^53 is every integer a double of its own: above, the
// double is the nearest of several texts ("9007199254740993.0" reads as
// ...992), and integers beyond 64 bits reach the reader as doubles too.
bool isExactIntegerDouble(double d)
{
    constexpr double exactLimit = 9007199254740992.0; // 2^53
    return std::trunc(d) == d && d > -exactLimit && d < exactLimit;
}

qint64 int64Of(const dom::element &e, const Where &path)
{
    switch (e.type()) {
    case dom::element_type::INT64:
        return e.get_int64().value_unsafe();
    case dom::element_type::UINT64:
        throw DecodeError(Kind::DataCorrupted, path.text(),
                          QStringLiteral("number %1 is not a 64-bit integer").arg(numberText(e)));
    case dom::element_type::DOUBLE: {
        // An integral number written with a fraction or an exponent ("3.0", "1e3").
        const double d = e.get_double().value_unsafe();
        if (isExactIntegerDouble(d))
            return qint64(d);
        throw DecodeError(Kind::DataCorrupted, path.text(),
                          QStringLiteral("number %1 is not a 64-bit integer").arg(numberText(e)));
    }
    default:
        mismatch(e, path, "integer");
    }
}

quint64 uint64Of(const dom::element &e, const Where &path)
{
    switch (e.type()) {
    case dom::element_type::INT64: {
        const qint64 n = e.get_int64().value_unsafe();
        if (n < 0)
            throw DecodeError(Kind::DataCorrupted, path.text(),
                              QStringLiteral("number %1 is negative").arg(n));
        return quint64(n);
    }
    case dom::element_type::UINT64:
        return e.get_uint64().value_unsafe();
    case dom::element_type::DOUBLE: {
        const double d = e.get_double().value_unsafe();
        if (d >= 0 && isExactIntegerDouble(d))
            return quint64(d);
        throw DecodeError(
                Kind::DataCorrupted, path.text(),
                QStringLiteral("number %1 is not an unsigned 64-bit integer").arg(numberText(e)));
    }
    default:
        mismatch(e, path, "integer");
    }
}

int intOf(const dom::element &e, const Where &path)
{
    const qint64 n = int64Of(e, path);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw DecodeError(Kind::DataCorrupted, path.text(),
                          QStringLiteral("number %1 does not fit").arg(n));
    return int(n);
}

double doubleOf(const dom::element &e, const Where &path)
{
    switch (e.type()) {
    case dom::element_type::INT64:
        return double(e.get_int64().value_unsafe());
    case dom::element_type::UINT64:
        return double(e.get_uint64().value_unsafe());
    case dom::element_type::DOUBLE:
        return e.get_double().value_unsafe();
    default:
        mismatch(e, path, "number");
    }
}

// The UTF-8 text of a string value.
std::string_view textOf(const dom::element &e, const Where &path)
{
    std::string_view text;
    if (e.get_string().get(text))
        mismatch(e, path, "string");
    return text;
}

QString stringOf(const dom::element &e, const Where &path)
{
    return fromUtf8(textOf(e, path));
}

// Recent short ASCII values, per thread, by a hash of their bytes: one slot
// each, a newer value taking the slot of an older one. A hit hands out the
// kept string (a reference more) instead of allocating and widening a new one.
class SharedTexts
{
public:
    static constexpr size_t kMaxSize = 40;

    static QString get(std::string_view text)
    {
        const size_t n = text.size();
        if (n == 0 || n > kMaxSize)
            return fromUtf8(text);
        thread_local SharedTexts texts;
        Slot &slot = texts.m_slots[slotOf(text)];
        if (slot.size == n && sameBytes(slot.bytes, text.data(), n))
            return slot.text;
        QString made = fromUtf8(text);
        // Text past ASCII is not kept: its UTF-16 length tells nothing of its bytes.
        if (made.size() == qsizetype(n)) {
            std::memcpy(slot.bytes, text.data(), n);
            slot.size = std::uint8_t(n);
            slot.text = made;
        }
        return made;
    }

private:
    static constexpr size_t kSlots = 128;
    struct Slot
    {
        char bytes[kMaxSize];
        std::uint8_t size = 0;
        QString text;
    };

    static size_t slotOf(std::string_view text)
    {
        // The first and last eight (or four) bytes and the length, read in
        // fixed-size loads that overlap for a short text.
        const size_t n = text.size();
        const char *p = text.data();
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        if (n >= 8) {
            std::memcpy(&head, p, 8);
            std::memcpy(&tail, p + n - 8, 8);
        } else if (n >= 4) {
            std::uint32_t a;
            std::uint32_t b;
            std::memcpy(&a, p, 4);
            std::memcpy(&b, p + n - 4, 4);
            head = a;
            tail = b;
        } else {
            head = std::uint8_t(p[0]) | std::uint64_t(std::uint8_t(p[n / 2])) << 8
                    | std::uint64_t(std::uint8_t(p[n - 1])) << 16;
        }
        const std::uint64_t h = (head ^ (tail * 0x9E3779B97F4A7C15ull) ^ n) * 0xC2B2AE3D27D4EB4Full;
        return size_t(h >> 57) % kSlots;
    }

    Slot m_slots[kSlots];
};

QString sharedStringOf(const dom::element &e, const Where &path)
{
    return SharedTexts::get(textOf(e, path));
}

bool boolOf(const dom::element &e, const Where &path)
{
    bool b = false;
    if (e.get_bool().get(b))
        mismatch(e, path, "boolean");
    return b;
}

// --- Dates ---------------------------------------------------------------------------

// RFC 3339 date-time, read by hand: ASCII digits only, the zone required,
// nothing after it. `Text` is UTF-16 (QStringView) or the UTF-8 of a
// document (std::string_view), read where it is.
template<typename Text>
std::optional<QDateTime> parseInternetDate(Text text, bool allowFraction)
{
    const qsizetype n = qsizetype(text.size());
    qsizetype i = 0;
    const auto at = [&](qsizetype k) -> char16_t {
        if constexpr (std::is_same_v<Text, QStringView>)
            return text[k].unicode();
        else
            return char16_t(static_cast<unsigned char>(text[size_t(k)]));
    };
    const auto digits = [&](int count, int &value) {
        if (i + count > n)
            return false;
        value = 0;
        for (int k = 0; k < count; ++k) {
            const char16_t c = at(i + k);
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c - u'0');
        }
        i += count;
        return true;
    };
    const auto literal = [&](char16_t a, char16_t b = 0) {
        if (i < n && (at(i) == a || (b && at(i) == b))) {
            ++i;
            return true;
        }
        return false;
    };
    int year, month, day, hour, minute, second;
    if (!digits(4, year) || !literal(u'-') || !digits(2, month) || !literal(u'-') || !digits(2, day)
        || !literal(u'T', u't') || !digits(2, hour) || !literal(u':') || !digits(2, minute)
        || !literal(u':') || !digits(2, second))
        return std::nullopt;
    int msecs = 0;
    if (literal(u'.')) {
        if (!allowFraction)
            return std::nullopt;
        const qsizetype start = i;
        while (i < n && at(i) >= u'0' && at(i) <= u'9') {
            if (i - start < 3)
                msecs = msecs * 10 + (at(i) - u'0');
            ++i;
        }
        if (i == start)
            return std::nullopt;
        for (qsizetype k = i - start; k < 3; ++k)
            msecs *= 10;
    }
    int offsetSeconds = 0;
    if (!literal(u'Z', u'z')) {
        int sign = 0;
        if (literal(u'+'))
            sign = 1;
        else if (literal(u'-'))
            sign = -1;
        int oh, om;
        if (!sign || !digits(2, oh) || !literal(u':') || !digits(2, om) || oh > 23 || om > 59)
            return std::nullopt;
        offsetSeconds = sign * (oh * 3600 + om * 60);
    }
    if (i != n)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    if (second == 60) {
        // A leap second: the last moment of the second before it. A date
        // read to the second stays a whole second, so that it writes back
        // to the text it reads as.
        second = 59;
        msecs = allowFraction ? 999 : 0;
    }
    const qint64 days = date.toJulianDay() - Q_INT64_C(2440588); // days since 1970-01-01
    const qint64 utcMSecs =
            (days * 86400 + (hour * 60 + minute) * 60 + second - offsetSeconds) * 1000 + msecs;
    return QDateTime::fromMSecsSinceEpoch(utcMSecs, Qt::UTC);
}

// Seconds between the Unix epoch and 2001-01-01 00:00:00 UTC.
constexpr qint64 referenceDateMSecs = Q_INT64_C(978307200000);

QDateTime dateOf(const dom::element &e, const Where &path, DateForm form)
{
    if (form == DateForm::InternetDate) {
        // Read from the document's text; the path and the detail are built
        // only when it is not a date.
        std::string_view text;
        if (e.get_string().get(text))
            mismatch(e, path, "string");
        if (auto parsed = parseInternetDate(text, true))
            return *parsed;
        throw DecodeError(Kind::DataCorrupted, path.text(),
                          QStringLiteral("Cannot parse date: ") + fromUtf8(text));
    }
    const double seconds = doubleOf(e, path);
    // Bounded well inside what QDateTime holds, so a hostile number cannot
    // overflow the conversion.
    if (!std::isfinite(seconds) || std::abs(seconds) > 1e12)
        throw DecodeError(Kind::DataCorrupted, path.text(),
                          QStringLiteral("number %1 is not a point in time").arg(seconds));
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000)) + referenceDateMSecs,
                                          Qt::UTC);
}

} // namespace

// --- Paths ---------------------------------------------------------------------------

namespace detail {

Document::~Document()
{
    if (Pool *pool = Pool::instance(); pool && dom)
        pool->give(std::move(dom));
}

void Path::push(const Segment &segment)
{
    if (m_count == kInline) {
        // Deep nesting: the steps so far move into a shared parent, so that
        // a deep read still builds no text until an error needs it.
        m_parent = std::make_shared<const Path>(*this);
        m_base.clear();
        m_count = 0;
    }
    m_segments[m_count++] = segment;
}

Path Path::withKey(const char *key, std::uint32_t size, Step step) const
{
    Path p = *this;
    p.push({key, size, step});
    return p;
}

Path Path::withIndex(std::uint64_t index) const
{
    Path p = *this;
    p.push({nullptr, index, Step::Index});
    return p;
}

QString Path::text() const
{
    QString out = m_parent ? m_parent->text() : m_base;
    for (int i = 0; i < m_count; ++i) {
        const Segment &s = m_segments[i];
        if (s.step == Step::Index) {
            out += u'[' + QString::number(s.sizeOrIndex) + u']';
            continue;
        }
        if (!out.isEmpty())
            out += u'.';
        const QString key = fromUtf8(std::string_view(s.key, size_t(s.sizeOrIndex)));
        // A key matched by its field name is named as it was asked for.
        if (s.step == Step::KeyAsFieldName)
            out += fromSnakeCase(key);
        else if (s.step == Step::KeyAsSnakeCase)
            out += toSnakeCase(fromSnakeCase(key));
        else
            out += key;
    }
    return out;
}

QString Path::textWithKey(QStringView key) const
{
    QString out = text();
    if (!out.isEmpty())
        out += u'.';
    return out + key;
}

QString Path::textWithIndex(qsizetype index) const
{
    return text() + u'[' + QString::number(index) + u']';
}

Node::Node(std::shared_ptr<const Document> document, const void *element, Path path, KeyRule rule)
    : m_document(std::move(document))
    , m_path(std::move(path))
    , m_rule(rule)
{
    std::memcpy(m_element, element, sizeof m_element);
}

} // namespace detail

DecodeError::DecodeError(Kind kind, QString path, QString detail)
    : Error(path.isEmpty() ? QString(kindText(kind) + QStringLiteral(": ") + detail)
                           : QString(kindText(kind) + QStringLiteral(" at ") + path
                                     + QStringLiteral(": ") + detail))
    , m_kind(kind)
    , m_path(std::move(path))
    , m_detail(std::move(detail))
{
}

void logUnreadableRecord(QStringView what, const DecodeError &error)
{
    qCWarning(lcRecords).noquote()
            << "skipping an unreadable" << what << "of its list:" << error.message();
}

// --- Parsing -----------------------------------------------------------------------

namespace {

// Whether an integer token fits the 64-bit types the parser reads it into.
bool fitsSixtyFourBits(std::string_view token)
{
    const char *end = token.data() + token.size();
    if (token.starts_with('-')) {
        std::int64_t value = 0;
        return std::from_chars(token.data(), end, value).ec != std::errc::result_out_of_range;
    }
    std::uint64_t value = 0;
    return std::from_chars(token.data(), end, value).ec != std::errc::result_out_of_range;
}

// The parser refuses integers beyond 64 bits, which JSON allows and which
// read as doubles. Only after that refusal is the text copied with ".0"
// after each such integer; none when there is none.
std::optional<QByteArray> widenBigIntegers(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size() + 32);
    bool changed = false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '"') {
            qsizetype j = i + 1;
            while (j < n && text[j] != '"')
                j += text[j] == '\\' ? 2 : 1;
            j = std::min(j + 1, n);
            out.append(text.sliced(i, j - i));
            i = j;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            qsizetype j = c == '-' ? i + 1 : i;
            while (j < n && text[j] >= '0' && text[j] <= '9')
                ++j;
            const QByteArrayView token = text.sliced(i, j - i);
            out.append(token);
            const bool integer = !(j < n && (text[j] == '.' || text[j] == 'e' || text[j] == 'E'));
            if (integer && token.size() >= 19
                && !fitsSixtyFourBits(std::string_view(token.data(), size_t(token.size())))) {
                out.append(".0");
                changed = true;
            }
            i = j;
            continue;
        }
        out.append(c);
        ++i;
    }
    if (!changed)
        return std::nullopt;
    return out;
}

std::pair<std::shared_ptr<Document>, dom::element> parse(QByteArrayView bytes, bool padded)
{
    Pool *pool = Pool::instance();
    const size_t size = size_t(bytes.size());
    // The document of this thread's last small text, when nothing holds it
    // any more, serves again: a stream of small event payloads then
    // allocates no document per payload. Made after the pool, so that it
    // goes back to the pool when the thread ends.
    thread_local std::shared_ptr<Document> spare;
    std::shared_ptr<Document> document;
    if (pool && size <= kPooledCapacity && spare && spare.use_count() == 1) {
        // Whoever let it go last did so before this thread reuses it.
        std::atomic_thread_fence(std::memory_order_acquire);
        document = spare;
    } else {
        document = std::make_shared<Document>();
        document->dom = pool ? pool->document(size) : std::make_unique<dom::document>();
        if (pool && size <= kPooledCapacity)
            spare = document;
    }
    // Unique across threads without a shared counter per parse: the high
    // bits name the thread (taken once per thread), the low ones count.
    static std::atomic<std::uint64_t> threads {0};
    thread_local const std::uint64_t thread = ++threads << 40;
    thread_local std::uint64_t count = 0;
    document->serial = thread | (++count & ((std::uint64_t(1) << 40) - 1));
    std::unique_ptr<dom::parser> parser =
            pool ? pool->parser(size) : std::make_unique<dom::parser>();
    // An empty view may have no data at all; the parser is handed a padded
    // empty text instead of a null pointer.
    static const char empty[simdjson::SIMDJSON_PADDING + 1] = {};
    const char *data = bytes.isEmpty() ? empty : bytes.data();
    padded = padded || bytes.isEmpty();
    // A large text's document is made before it is parsed, so that its
    // buffers' pages can be mapped in on other threads while the parser
    // fills them from their starts: the strings take about as many bytes
    // as the text, the tape about a sixth for a long session file. A
    // warmer may run ahead of the parse to the end of its range, and pages
    // mapped in beyond what the parse fills are memory held for nothing;
    // the tape is mapped in up to an eighth of the text, the parse faults
    // in any more it needs (each warmer stops at the end of the parse).
    std::optional<platform::PageWarmer> warmStrings;
    std::optional<platform::PageWarmer> warmTape;
    if (size >= kWarmedParseBytes && document->dom->capacity() < size
        && document->dom->allocate(size) == simdjson::SUCCESS) {
        warmStrings.emplace(platform::workerPool(), document->dom->string_buf.get(), size, 3);
        warmTape.emplace(platform::workerPool(), document->dom->tape.get(), size / 8, 2);
    }
    dom::element root;
    const simdjson::error_code error =
            parser->parse_into_document(*document->dom, data, size_t(bytes.size()), !padded)
                    .get(root);
    warmStrings.reset();
    warmTape.reset();
    if (pool)
        pool->give(std::move(parser));
    if (error == simdjson::NUMBER_ERROR) {
        if (const std::optional<QByteArray> widened = widenBigIntegers(bytes))
            return parse(*widened, false);
    }
    if (error)
        throw DecodeError(Kind::DataCorrupted, {},
                          QStringLiteral("invalid JSON: ")
                                  + QLatin1StringView(simdjson::error_message(error)));
    return {std::move(document), root};
}

} // namespace

Value parseValue(QByteArrayView bytes)
{
    auto [document, root] = parse(bytes, false);
    return Value(std::move(document), &root, Path(), KeyRule::Exact);
}

Reader Reader::parsed(QByteArrayView bytes, bool padded, KeyRule rule)
{
    // Made where it is returned: a reader is large enough for its copies to
    // show in the decoding of a stream of small payloads.
    auto [document, root] = parse(bytes, padded);
    if (!root.is_object())
        throw DecodeError(Kind::TypeMismatch, {}, QStringLiteral("expected object"));
    return Reader(std::move(document), &root, Path(), rule);
}

Reader parseObjectInPlace(const QByteArray &bytes, KeyRule rule)
{
    static_assert(kParsePadding >= qsizetype(simdjson::SIMDJSON_PADDING));
    // The spare bytes after the text: capacity() also counts those before it.
    // (data_ptr() has no const form; it only hands out the array's handle.)
    const bool padded =
            const_cast<QByteArray &>(bytes).data_ptr().freeSpaceAtEnd() >= kParsePadding;
    return Reader::parsed(bytes, padded, rule);
}

Value fromQJson(const QJsonValue &value)
{
    return parseArray(QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact)).at(0);
}

Reader parseObject(QByteArrayView bytes)
{
    return Reader::parsed(bytes, false, KeyRule::Exact);
}

Array parseArray(QByteArrayView bytes)
{
    const Value value = parseValue(bytes);
    if (!value.isArray())
        throw DecodeError(Kind::TypeMismatch, {}, QStringLiteral("expected array"));
    return value.toArray();
}

// --- Value ---------------------------------------------------------------------------

bool Value::isNull() const
{
    return elementOf(m_element).is_null();
}
bool Value::isString() const
{
    return elementOf(m_element).is_string();
}
bool Value::isBool() const
{
    return elementOf(m_element).is_bool();
}
bool Value::isNumber() const
{
    return elementOf(m_element).is_number();
}
bool Value::isInteger() const
{
    return elementOf(m_element).type() == dom::element_type::INT64;
}
bool Value::isObject() const
{
    return elementOf(m_element).is_object();
}
bool Value::isArray() const
{
    return elementOf(m_element).is_array();
}
QString Value::typeName() const
{
    return typeNameOf(elementOf(m_element));
}

QString Value::toString() const
{
    return stringOf(elementOf(m_element), m_path);
}
bool Value::toBool() const
{
    return boolOf(elementOf(m_element), m_path);
}
qint64 Value::toInt64() const
{
    return int64Of(elementOf(m_element), m_path);
}
quint64 Value::toUInt64() const
{
    return uint64Of(elementOf(m_element), m_path);
}
int Value::toInt() const
{
    return intOf(elementOf(m_element), m_path);
}
double Value::toDouble() const
{
    return doubleOf(elementOf(m_element), m_path);
}
QDateTime Value::toDate(DateForm form) const
{
    return dateOf(elementOf(m_element), m_path, form);
}

Reader Value::toObject() const &
{
    const dom::element e = elementOf(m_element);
    if (!e.is_object())
        mismatch(e, m_path, "object");
    return Reader(m_document, m_element, m_path, m_rule);
}

Reader Value::toObject() &&
{
    const dom::element e = elementOf(m_element);
    if (!e.is_object())
        mismatch(e, m_path, "object");
    return Reader(std::move(m_document), m_element, std::move(m_path), m_rule);
}

Array Value::toArray() const
{
    const dom::element e = elementOf(m_element);
    if (!e.is_array())
        mismatch(e, m_path, "array");
    return Array(m_document, m_element, m_path, m_rule);
}

QJsonValue Value::toQJson() const
{
    return qjsonOf(elementOf(m_element));
}

QByteArray Value::rawJson() const
{
    return QByteArray::fromStdString(simdjson::to_string(elementOf(m_element)));
}

// --- Array ---------------------------------------------------------------------------

qsizetype Array::size() const
{
    if (m_size < 0)
        m_size = qsizetype(arrayOf(elementOf(m_element)).size());
    return m_size;
}

Value Array::at(qsizetype index) const
{
    if (index < 0 || index >= size())
        throw DecodeError(Kind::ValueNotFound, pathAt(index), QStringLiteral("index out of range"));
    const dom::array array = arrayOf(elementOf(m_element));
    dom::array::iterator it;
    qsizetype at = 0;
    if (m_cursor.index >= 0 && m_cursor.index <= index) {
        std::memcpy(static_cast<void *>(&it), m_cursor.iterator, sizeof it);
        at = m_cursor.index;
    } else {
        it = array.begin();
    }
    while (at < index) {
        ++it;
        ++at;
    }
    m_cursor.index = at;
    std::memcpy(m_cursor.iterator, static_cast<const void *>(&it), sizeof it);
    const dom::element e = *it;
    if (auto next = it; ++next != array.end())
        prefetchKeys(*next);
    return Value(m_document, &e, m_path.withIndex(quint64(index)), m_rule);
}

Array Array::borrowed() const
{
    Array view = *this;
    // No owner: copies of the pointer count nothing.
    view.m_document =
            std::shared_ptr<const Document>(std::shared_ptr<const Document>(), m_document.get());
    return view;
}

Reader Array::object(qsizetype index) const
{
    return at(index).toObject();
}

QString Array::string(qsizetype index) const
{
    return at(index).toString();
}

QStringList Array::strings() const
{
    QStringList out;
    const qsizetype n = size();
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        out.append(string(i));
    return out;
}

void Array::forEachFlatRecord(
        const std::function<bool(qsizetype, const FlatMember *, int)> &visit) const
{
    FlatMember members[kMaxFlatMembers];
    qsizetype index = 0;
    for (const dom::element e : arrayOf(elementOf(m_element))) {
        int count = -1;
        dom::object object;
        if (!e.get_object().get(object)) {
            count = 0;
            for (const dom::key_value_pair member : object) {
                std::string_view text;
                if (count == kMaxFlatMembers || member.value.get_string().get(text)) {
                    count = -1;
                    break;
                }
                members[count++] = {member.key, text};
            }
        }
        if (!visit(index++, members, count))
            return;
    }
}

QJsonArray Array::toQJson() const
{
    return qjsonOf(elementOf(m_element)).toArray();
}

// --- Reader --------------------------------------------------------------------------

Reader::Reader(const QJsonObject &object, QString path)
    : Reader(parseObject(QJsonDocument(object).toJson(QJsonDocument::Compact)), std::move(path))
{
}

Reader::Reader(const Reader &other, QString path)
    : Node(other.m_document, other.m_element, Path(std::move(path)), other.m_rule)
{
}

Reader Reader::withKeyRule(KeyRule rule) const &
{
    Reader copy = *this;
    copy.m_rule = rule;
    return copy;
}

Reader Reader::withKeyRule(KeyRule rule) &&
{
    m_rule = rule;
    return std::move(*this);
}

namespace {

// The member for `key` in the object `element` under `rule`, its path not yet built.
std::optional<Found> findIn(const unsigned char *element, KeyRule rule, const Document *document,
                            QStringView key)
{
    const auto makeMember = [](const dom::element &value, std::string_view key, Path::Step step) {
        return Found {value, key.data(), std::uint32_t(key.size()), step};
    };
    if (rule == KeyRule::Exact && document) {
        // The common case, an ASCII key, compared with no pass over it first;
        // a key with other characters matches nothing here and is looked up
        // as text below.
        const MemberTable &table = MemberTable::of(document->serial, element);
        const char16_t first = key.isEmpty() ? char16_t(0) : key.front().unicode();
        const std::uint32_t size = std::uint32_t(key.size());
        for (const MemberTable::Entry &entry : table.entries) {
            if (entry.size != size || entry.first != first)
                continue;
            if (sameAsciiKey(entry.key, key.utf16(), size))
                return makeMember(entry.value, std::string_view(entry.key, size), Path::Step::Key);
        }
    }
    // One pass over the asked key: whether it is ASCII and has an "_".
    bool asciiKey = true;
    bool askedSnake = false;
    for (const QChar c : key) {
        asciiKey &= c.unicode() < 0x80;
        askedSnake |= c.unicode() == u'_';
    }
    if (!document || !asciiKey) {
        // Rare: compared as text, member by member.
        const dom::object object = objectOf(elementOf(element));
        if (rule == KeyRule::Exact) {
            const QByteArray utf8 = asciiKey ? QByteArray() : key.toUtf8();
            for (dom::key_value_pair member : object)
                if (sameKey(member.key, key, utf8))
                    return makeMember(member.value, member.key, Path::Step::Key);
            return std::nullopt;
        }
        const QString wanted = fromSnakeCase(key);
        std::optional<dom::key_value_pair> match;
        for (dom::key_value_pair member : object) {
            const bool snake = member.key.find('_') != std::string_view::npos;
            const QString wire = fromUtf8(member.key);
            if ((snake ? fromSnakeCase(wire) : wire) != wanted)
                continue;
            match = member;
            if (snake)
                break;
        }
        if (!match)
            return std::nullopt;
        const bool asked = sameKey(match->key, key, asciiKey ? QByteArray() : key.toUtf8());
        return makeMember(
                match->value, match->key,
                asked ? Path::Step::Key
                      : (askedSnake ? Path::Step::KeyAsSnakeCase : Path::Step::KeyAsFieldName));
    }
    if (rule == KeyRule::Exact) // an ASCII key, not found above
        return std::nullopt;
    const MemberTable &table = MemberTable::of(document->serial, element);
    // Field names: a snake_case spelling wins over a key without "_". A key
    // asked without "_" is its own field name.
    char16_t converted[kKeyCapacity];
    QStringView wanted = key;
    if (askedSnake) {
        const int size = fieldNameInto(key.utf16(), int(key.size()), converted, kKeyCapacity);
        if (size < 0) // too long for the buffer: an ASCII key reads the same way as text
            return findIn(element, rule, nullptr, key);
        wanted = QStringView(converted, size);
    }
    const char16_t first = wanted.isEmpty() ? char16_t(0) : foldedFirst(wanted.front().unicode());
    const MemberTable::Entry *match = nullptr;
    for (const MemberTable::Entry &entry : table.entries) {
        const std::string_view wire(entry.key, entry.size);
        if (!answersFieldName(wire, entry.foldedFirst, wanted, first))
            continue;
        match = &entry;
        if (wire.find('_') != std::string_view::npos)
            break;
    }
    if (!match)
        return std::nullopt;
    const std::string_view wire(match->key, match->size);
    return makeMember(match->value, wire, fieldNameStep(wire, key, askedSnake));
}

} // namespace

std::optional<Value> Reader::find(QStringView key) const
{
    const auto found = findIn(m_element, m_rule, m_document.get(), key);
    if (!found)
        return std::nullopt;
    return Value(m_document, &found->value, m_path.withKey(found->key, found->size, found->step),
                 m_rule);
}

namespace {

// A required member that is missing (KeyNotFound) or null (ValueNotFound).
[[noreturn]] void missingMember(Kind kind, const Path &path, QStringView key)
{
    throw DecodeError(kind, path.textWithKey(key),
                      (kind == Kind::KeyNotFound ? QStringLiteral("no value for key \"%1\"")
                                                 : QStringLiteral("null for key \"%1\""))
                              .arg(key));
}

// Typed reads of one member: the value is converted straight from the
// document, and a path is built only when the read fails. Present and not
// null, else KeyNotFound / ValueNotFound.

template<typename Read>
auto readRequired(const std::optional<Found> &found, const Path &path, QStringView key, Read &&read)
{
    if (!found)
        missingMember(Kind::KeyNotFound, path, key);
    if (found->value.is_null())
        missingMember(Kind::ValueNotFound, path, key);
    return read(found->value, Where(path, found->key, found->size, found->step));
}

// Nothing when missing or null.
template<typename Read>
auto readOptional(const std::optional<Found> &found, const Path &path, Read &&read)
        -> std::optional<decltype(read(std::declval<const dom::element &>(),
                                       std::declval<const Where &>()))>
{
    if (!found || found->value.is_null())
        return std::nullopt;
    return read(found->value, Where(path, found->key, found->size, found->step));
}

} // namespace

// --- Fields --------------------------------------------------------------------------

Keys::Keys(std::initializer_list<QStringView> keys)
{
    static_assert(std::extent_v<decltype(m_sameField)> >= size_t(Fields::kMaxKeys));
    if (keys.size() > size_t(Fields::kMaxKeys))
        qFatal("json::Keys: more than %d keys", Fields::kMaxKeys);
    for (const QStringView asked : keys) {
        Key key;
        key.asked = asked;
        bool ascii = true;
        for (const QChar c : asked) {
            ascii &= c.unicode() < 0x80;
            key.askedSnake |= c.unicode() == u'_';
        }
        key.first = asked.isEmpty() ? char16_t(0) : asked.front().unicode();
        key.fieldName = asked.toString();
        if (ascii && key.askedSnake) {
            char16_t converted[kKeyCapacity];
            const int size =
                    fieldNameInto(asked.utf16(), int(asked.size()), converted, kKeyCapacity);
            if (size >= 0)
                key.fieldName = QString(reinterpret_cast<const QChar *>(converted), size);
            else
                m_oneFast = false;
        }
        m_oneFast &= ascii;
        if (ascii) {
            const QString snake = toSnakeCase(key.fieldName);
            char16_t back[kKeyCapacity];
            const int size = fieldNameInto(snake.utf16(), int(snake.size()), back, kKeyCapacity);
            if (size >= 0 && QStringView(back, size) == key.fieldName) {
                key.snake = snake.toLatin1();
                key.snakeStep = std::uint8_t(fieldNameStep(
                        std::string_view(key.snake.constData(), size_t(key.snake.size())),
                        key.asked, key.askedSnake));
                key.snakeSettles = key.snake.contains('_');
            }
        }
        key.foldedFirst = key.fieldName.isEmpty() ? char16_t(0)
                                                  : foldedFirst(key.fieldName.front().unicode());
        if (key.foldedFirst < 128)
            m_byFirst[key.foldedFirst] |= 1u << m_keys.size();
        m_keys.push_back(std::move(key));
    }
    for (size_t k = 0; k < m_keys.size(); ++k)
        for (size_t j = 0; j < m_keys.size(); ++j)
            if (m_keys[j].fieldName == m_keys[k].fieldName)
                m_sameField[k] |= 1u << j;
}

Fields::Fields(const Reader &object, const Keys &keys)
    : m_object(object)
    , m_keys(keys)
{
    const int n = int(keys.m_keys.size());
    const auto keep = [this](int k, const dom::element &value, std::string_view wire,
                             Path::Step step) {
        Member &member = m_members[k];
        std::memcpy(member.value, static_cast<const void *>(&value), sizeof member.value);
        member.key = wire.data();
        member.size = std::uint32_t(wire.size());
        member.step = step;
        m_present |= 1u << k;
    };
    const Document *document = object.m_document.get();
    if (!document || !keys.m_oneFast) {
        for (int k = 0; k < n; ++k)
            if (const auto found =
                        findIn(object.m_element, object.m_rule, document, keys.m_keys[k].asked))
                keep(k, found->value, std::string_view(found->key, found->size), found->step);
        return;
    }
    // The same choice as a search per key: with exact keys the first match;
    // by field name the first match with "_", else the last match.
    const bool exact = object.m_rule == KeyRule::Exact;
    const std::uint32_t all = n == 32 ? ~0u : (1u << n) - 1;
    std::uint32_t settled = 0;
    for (dom::key_value_pair member : objectOf(elementOf(object.m_element))) {
        const std::string_view wire = member.key;
        // A key answers only members whose first character, folded, is its
        // own (both rules); a member past ASCII answers none.
        const std::uint8_t wireFirst =
                wire.empty() ? 0 : std::uint8_t(foldedFirst(std::uint8_t(wire[0])));
        std::uint32_t candidates = wireFirst < 128 ? keys.m_byFirst[wireFirst] & ~settled : 0;
        if (!exact) {
            // The engine's own spelling first. A member spelt as a key's
            // snake_case has that key's field name: it answers only the keys
            // of that name, and the others need not be compared with it.
            for (std::uint32_t c = candidates; c; c &= c - 1) {
                const int k = std::countr_zero(c);
                const Keys::Key &key = keys.m_keys[k];
                if (wire.size() == size_t(key.snake.size())
                    && sameBytes(wire.data(), key.snake.constData(), wire.size())) {
                    keep(k, member.value, wire, Path::Step(key.snakeStep));
                    if (key.snakeSettles)
                        settled |= 1u << k;
                    candidates &= keys.m_sameField[k] & ~(1u << k);
                    break;
                }
            }
        }
        for (; candidates; candidates &= candidates - 1) {
            const int k = std::countr_zero(candidates);
            const Keys::Key &key = keys.m_keys[k];
            if (exact) {
                if (wire.size() != size_t(key.asked.size())
                    || !sameAsciiKey(wire.data(), key.asked.utf16(), std::uint32_t(wire.size())))
                    continue;
                keep(k, member.value, wire, Path::Step::Key);
                settled |= 1u << k;
                continue;
            }
            // The engine's own spelling: its step and whether it settles the
            // key are known from the Keys.
            if (wire.size() == size_t(key.snake.size())
                && sameBytes(wire.data(), key.snake.constData(), wire.size())) {
                keep(k, member.value, wire, Path::Step(key.snakeStep));
                if (key.snakeSettles)
                    settled |= 1u << k;
                continue;
            }
            if (!answersFieldName(wire, key.fieldName, key.foldedFirst))
                continue;
            keep(k, member.value, wire, fieldNameStep(wire, key.asked, key.askedSnake));
            if (wire.find('_') != std::string_view::npos)
                settled |= 1u << k;
        }
        if (settled == all)
            break;
    }
}

const Fields::Member *Fields::member(int k) const
{
    return (m_present >> k) & 1u ? &m_members[k] : nullptr;
}

namespace {

template<typename Member>
std::optional<Found> foundOf(const Member *member)
{
    if (!member)
        return std::nullopt;
    return Found {elementOf(member->value), member->key, member->size, member->step};
}

} // namespace

std::optional<Value> Fields::optional(int k) const
{
    const Member *found = member(k);
    if (!found || elementOf(found->value).is_null())
        return std::nullopt;
    return Value(m_object.m_document, found->value,
                 m_object.m_path.withKey(found->key, found->size, found->step), m_object.m_rule);
}

QString Fields::string(int k) const
{
    return readRequired(foundOf(member(k)), m_object.m_path, m_keys.m_keys[k].asked, stringOf);
}

QString Fields::string(int k, std::span<const QString> known) const
{
    return readRequired(foundOf(member(k)), m_object.m_path, m_keys.m_keys[k].asked,
                        [known](const dom::element &e, const Where &where) {
                            const std::string_view text = textOf(e, where);
                            for (const QString &candidate : known)
                                if (sameKey(text, candidate, QByteArray()))
                                    return candidate;
                            return fromUtf8(text);
                        });
}

std::optional<QString> Fields::optString(int k) const
{
    return readOptional(foundOf(member(k)), m_object.m_path, stringOf);
}

QString Fields::sharedString(int k) const
{
    return readRequired(foundOf(member(k)), m_object.m_path, m_keys.m_keys[k].asked,
                        sharedStringOf);
}

std::optional<QString> Fields::optSharedString(int k) const
{
    return readOptional(foundOf(member(k)), m_object.m_path, sharedStringOf);
}

bool Fields::boolean(int k) const
{
    return readRequired(foundOf(member(k)), m_object.m_path, m_keys.m_keys[k].asked, boolOf);
}

std::optional<bool> Fields::optBool(int k) const
{
    return readOptional(foundOf(member(k)), m_object.m_path, boolOf);
}

qint64 Fields::int64(int k) const
{
    return readRequired(foundOf(member(k)), m_object.m_path, m_keys.m_keys[k].asked, int64Of);
}

std::optional<qint64> Fields::optInt64(int k) const
{
    return readOptional(foundOf(member(k)), m_object.m_path, int64Of);
}

quint64 Fields::uint64(int k) const
{
    return readRequired(foundOf(member(k)), m_object.m_path, m_keys.m_keys[k].asked, uint64Of);
}

double Fields::number(int k) const
{
    return readRequired(foundOf(member(k)), m_object.m_path, m_keys.m_keys[k].asked, doubleOf);
}

std::optional<double> Fields::optNumber(int k) const
{
    return readOptional(foundOf(member(k)), m_object.m_path, doubleOf);
}

std::optional<QDateTime> Fields::optEngineDate(int k) const
{
    return readOptional(foundOf(member(k)), m_object.m_path,
                        [](const dom::element &e, const Where &where) {
                            return dateOf(e, where, DateForm::InternetDate);
                        });
}

Value Fields::value(int k) const
{
    return readRequired(foundOf(member(k)), m_object.m_path, m_keys.m_keys[k].asked,
                        [&](const dom::element &, const Where &) { return *optional(k); });
}

std::optional<Value> Fields::optValue(int k) const
{
    return optional(k);
}

std::optional<Reader> Fields::optObject(int k) const
{
    std::optional<Value> v = optional(k);
    return v ? std::optional(std::move(*v).toObject()) : std::nullopt;
}

std::optional<Array> Fields::optArray(int k) const
{
    const std::optional<Value> v = optional(k);
    return v ? std::optional(v->toArray()) : std::nullopt;
}

Value Reader::required(QStringView key) const
{
    std::optional<Value> v = find(key);
    if (!v)
        missingMember(Kind::KeyNotFound, m_path, key);
    if (v->isNull())
        missingMember(Kind::ValueNotFound, m_path, key);
    return std::move(*v);
}

std::optional<Value> Reader::optional(QStringView key) const
{
    std::optional<Value> v = find(key);
    if (v && v->isNull())
        return std::nullopt;
    return v;
}

bool Reader::has(QStringView key) const
{
    return optional(key).has_value();
}

bool Reader::contains(QStringView key) const
{
    return find(key).has_value();
}

QString Reader::string(QStringView key) const
{
    return readRequired(findIn(m_element, m_rule, m_document.get(), key), m_path, key, stringOf);
}

std::optional<QString> Reader::optString(QStringView key) const
{
    return readOptional(findIn(m_element, m_rule, m_document.get(), key), m_path, stringOf);
}

bool Reader::boolean(QStringView key) const
{
    return readRequired(findIn(m_element, m_rule, m_document.get(), key), m_path, key, boolOf);
}

std::optional<bool> Reader::optBool(QStringView key) const
{
    return readOptional(findIn(m_element, m_rule, m_document.get(), key), m_path, boolOf);
}

qint64 Reader::int64(QStringView key) const
{
    return readRequired(findIn(m_element, m_rule, m_document.get(), key), m_path, key, int64Of);
}

std::optional<qint64> Reader::optInt64(QStringView key) const
{
    return readOptional(findIn(m_element, m_rule, m_document.get(), key), m_path, int64Of);
}

quint64 Reader::uint64(QStringView key) const
{
    return readRequired(findIn(m_element, m_rule, m_document.get(), key), m_path, key, uint64Of);
}

std::optional<quint64> Reader::optUInt64(QStringView key) const
{
    return readOptional(findIn(m_element, m_rule, m_document.get(), key), m_path, uint64Of);
}

int Reader::integer(QStringView key) const
{
    return readRequired(findIn(m_element, m_rule, m_document.get(), key), m_path, key, intOf);
}

std::optional<int> Reader::optInt(QStringView key) const
{
    return readOptional(findIn(m_element, m_rule, m_document.get(), key), m_path, intOf);
}

double Reader::number(QStringView key) const
{
    return readRequired(findIn(m_element, m_rule, m_document.get(), key), m_path, key, doubleOf);
}

std::optional<double> Reader::optNumber(QStringView key) const
{
    return readOptional(findIn(m_element, m_rule, m_document.get(), key), m_path, doubleOf);
}

QDateTime Reader::engineDate(QStringView key) const
{
    return date(key, DateForm::InternetDate);
}

std::optional<QDateTime> Reader::optEngineDate(QStringView key) const
{
    return optDate(key, DateForm::InternetDate);
}

QDateTime Reader::date(QStringView key, DateForm form) const
{
    return readRequired(
            findIn(m_element, m_rule, m_document.get(), key), m_path, key,
            [form](const dom::element &e, const Where &where) { return dateOf(e, where, form); });
}

std::optional<QDateTime> Reader::optDate(QStringView key, DateForm form) const
{
    return readOptional(
            findIn(m_element, m_rule, m_document.get(), key), m_path,
            [form](const dom::element &e, const Where &where) { return dateOf(e, where, form); });
}

Reader Reader::object(QStringView key) const
{
    return required(key).toObject();
}

std::optional<Reader> Reader::optObject(QStringView key) const
{
    const auto v = optional(key);
    return v ? std::optional(v->toObject()) : std::nullopt;
}

Array Reader::array(QStringView key) const
{
    return required(key).toArray();
}

std::optional<Array> Reader::optArray(QStringView key) const
{
    const auto v = optional(key);
    return v ? std::optional(v->toArray()) : std::nullopt;
}

QStringList Reader::stringList(QStringView key) const
{
    return array(key).strings();
}

std::optional<QStringList> Reader::optStringList(QStringView key) const
{
    const auto a = optArray(key);
    return a ? std::optional(a->strings()) : std::nullopt;
}

Value Reader::value(QStringView key) const
{
    return required(key);
}

std::optional<Value> Reader::optValue(QStringView key) const
{
    return optional(key);
}

QList<std::pair<QString, Value>> Reader::members() const
{
    QList<std::pair<QString, Value>> out;
    for (dom::key_value_pair member : objectOf(elementOf(m_element)))
        out.append({fromUtf8(member.key),
                    Value(m_document, &member.value,
                          m_path.withKey(member.key.data(), std::uint32_t(member.key.size()),
                                         Path::Step::Key),
                          m_rule)});
    return out;
}

qsizetype Reader::size() const
{
    return qsizetype(objectOf(elementOf(m_element)).size());
}

QJsonObject Reader::toQJson() const
{
    return qjsonOf(elementOf(m_element)).toObject();
}

QJsonValue Reader::toQJson(QStringView key) const
{
    const auto v = find(key);
    return v ? v->toQJson() : QJsonValue(QJsonValue::Undefined);
}

QByteArray Reader::rawJson() const
{
    return QByteArray::fromStdString(simdjson::to_string(elementOf(m_element)));
}

// --- Dates, keys, UUIDs --------------------------------------------------------------

QDateTime parseEngineDate(QStringView text, const QString &path)
{
    if (auto parsed = parseInternetDate(text, true))
        return *parsed;
    throw DecodeError(Kind::DataCorrupted, path, QStringLiteral("Cannot parse date: ") + text);
}

std::optional<QDateTime> tryParseEngineDate(QStringView text)
{
    return parseInternetDate(text, true);
}

std::optional<QDateTime> tryParseEngineDate(std::string_view utf8)
{
    return parseInternetDate(utf8, true);
}

std::optional<QDateTime> tryParseInternetDate(QStringView text)
{
    return parseInternetDate(text, false);
}

void appendJsonString(QString &out, QStringView text)
{
    // The characters that need no escape are copied in runs: the page's
    // payloads are mostly such text, and appending it one character at a
    // time was most of their writing.
    const char16_t *const data = text.utf16();
    const qsizetype size = text.size();
    out += u'"';
    qsizetype run = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i];
        if (c >= 0x20 && c != u'"' && c != u'\\' && c != u'/')
            continue;
        out.append(QStringView(data + run, i - run));
        run = i + 1;
        switch (c) {
        case u'"':
            out += u"\\\"";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        case u'/':
            out += u"\\/";
            break;
        case u'\b':
            out += u"\\b";
            break;
        case u'\f':
            out += u"\\f";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\t':
            out += u"\\t";
            break;
        default: {
            static constexpr char16_t hex[] = u"0123456789abcdef";
            const char16_t escape[] = {u'\\', u'u', u'0', u'0', hex[c >> 4], hex[c & 0xf]};
            out.append(QStringView(escape, 6));
        }
        }
    }
    out.append(QStringView(data + run, size - run));
    out += u'"';
}

QString formatInternetDate(const QDateTime &time, bool withFraction)
{
    const QDateTime utc = time.timeSpec() == Qt::UTC ? time : time.toUTC();
    const QDate date = utc.date();
    const QTime clock = utc.time();
    if (!date.isValid() || !clock.isValid() || date.year() < 1 || date.year() > 9999)
        return utc.toString(withFraction ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")
                                         : QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
    // Written digit by digit: the transcript's payloads carry a date per
    // message and per tool block, and a formatted toString() is slow.
    char16_t text[24];
    qsizetype n = 0;
    const auto digits = [&](int value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            text[n + i] = char16_t(u'0' + value % 10);
            value /= 10;
        }
        n += width;
    };
    digits(date.year(), 4);
    text[n++] = u'-';
    digits(date.month(), 2);
    text[n++] = u'-';
    digits(date.day(), 2);
    text[n++] = u'T';
    digits(clock.hour(), 2);
    text[n++] = u':';
    digits(clock.minute(), 2);
    text[n++] = u':';
    digits(clock.second(), 2);
    if (withFraction) {
        text[n++] = u'.';
        digits(clock.msec(), 3);
    }
    text[n++] = u'Z';
    return QString(reinterpret_cast<const QChar *>(text), n);
}

QJsonValue fromDate(const QDateTime &time, DateForm form)
{
    if (form == DateForm::InternetDate)
        return formatInternetDate(time);
    return double(time.toMSecsSinceEpoch() - referenceDateMSecs) / 1000.0;
}

QString toSnakeCase(QStringView key)
{
    if (key.isEmpty())
        return key.toString();
    // Word boundaries: before an upper-case letter that follows a lower-case
    // run, and before the last capital of a run of capitals that is followed by
    // a lower-case letter ("URLString" -> "url_string").
    QList<QStringView> words;
    const qsizetype n = key.size();
    qsizetype wordStart = 0;
    qsizetype searchFrom = 1;
    const auto findUpper = [&](qsizetype from) -> qsizetype {
        for (qsizetype i = from; i < n; ++i)
            if (key[i].isUpper())
                return i;
        return -1;
    };
    const auto findLower = [&](qsizetype from) -> qsizetype {
        for (qsizetype i = from; i < n; ++i)
            if (key[i].isLower())
                return i;
        return -1;
    };
    qsizetype upper;
    while (searchFrom < n && (upper = findUpper(searchFrom)) >= 0) {
        words.append(key.mid(wordStart, upper - wordStart));
        const qsizetype lower = findLower(upper);
        if (lower < 0) {
            wordStart = upper;
            searchFrom = n;
            break;
        }
        if (lower == upper + 1) {
            wordStart = upper;
        } else {
            words.append(key.mid(upper, lower - 1 - upper));
            wordStart = lower - 1;
        }
        searchFrom = lower + 1;
    }
    words.append(key.mid(wordStart));
    QString out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0)
            out += u'_';
        out += words[i].toString().toLower();
    }
    return out;
}

QString fromSnakeCase(QStringView key)
{
    qsizetype first = 0;
    while (first < key.size() && key[first] == u'_')
        ++first;
    if (first == key.size())
        return key.toString();
    qsizetype last = key.size() - 1;
    while (last > first && key[last] == u'_')
        --last;
    const QStringView core = key.mid(first, last - first + 1);
    const QList<QStringView> parts = core.split(u'_', Qt::SkipEmptyParts);
    QString joined;
    if (parts.size() == 1) {
        joined = core.toString();
    } else {
        joined = parts.first().toString().toLower();
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QString part = parts[i].toString().toLower();
            joined += part.left(1).toUpper() + part.mid(1);
        }
    }
    return key.left(first).toString() + joined + key.mid(last + 1).toString();
}

QByteArray compactBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString uuidString(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QString newUuidString()
{
    return uuidString(QUuid::createUuid());
}

} // namespace vantor::json

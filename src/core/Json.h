#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace vantor::json {

// A value that could not be read. `path()` names where ("sessions[2].updated_at").
class DecodeError : public vantor::Error
{
public:
    enum class Kind { KeyNotFound, ValueNotFound, TypeMismatch, DataCorrupted };

    DecodeError(Kind kind, QString path, QString detail);

    Kind kind() const { return m_kind; }
    const QString &path() const { return m_path; }
    const QString &detail() const { return m_detail; }
    // Its message names the decoder's kind, path and key, for the log: a
    // person reads the words of this class instead.
    ErrorClass errorClass() const override { return {ErrorClass::Kind::unreadable}; }

private:
    Kind m_kind;
    QString m_path;
    QString m_detail;
};

// Engine points in time: RFC 3339 internet date-time ("2025-01-02T03:04:05.678Z"
// or "...05Z", or with "+09:00"; "t" and "z" in lower case too); with
// fractional seconds, else without. A leap second ("23:59:60") reads as
// 23:59:59.999. Any other text throws DataCorrupted with the detail
// "Cannot parse date: <text>".
QDateTime parseEngineDate(QStringView text, const QString &path = {});
std::optional<QDateTime> tryParseEngineDate(QStringView text);
// The same for UTF-8 text, such as a document's (Array::FlatMember).
std::optional<QDateTime> tryParseEngineDate(std::string_view utf8);
// The cloud's form: the same without fractional seconds.
std::optional<QDateTime> tryParseInternetDate(QStringView text);
// "2025-01-02T03:04:05.678Z" (UTC, milliseconds); `withFraction` false drops them.
QString formatInternetDate(const QDateTime &time, bool withFraction = true);

// Appends `text` as a JSON string literal with the usual escapes, "/"
// included, for the hand-written JSON whose key order or escaping peers
// depend on (QJsonDocument sorts keys and leaves "/" alone).
void appendJsonString(QString &out, QStringView text);

// How a record's points in time travel. The cloud's chat records carry a JSON
// number of seconds since 2001-01-01 00:00:00 UTC; the engine's carry internet
// date-time text (read by the engine rule above, written with milliseconds).
enum class DateForm { ReferenceSeconds, InternetDate };
QJsonValue fromDate(const QDateTime &time, DateForm form);

// An object as one line of JSON, the form every request body travels in.
QByteArray compactBytes(const QJsonObject &object);

// Field names <-> wire keys. "sessionId" -> "session_id", "msg_count" -> "msgCount".
QString toSnakeCase(QStringView fieldName);
QString fromSnakeCase(QStringView key);

// UTF-8 bytes as text. Short ASCII (most keys, ids and names on the wire) is
// widened in one pass into a string of its exact size; any other text goes
// through Qt's decoder, which reads invalid bytes as U+FFFD.
QString fromUtf8(std::string_view text);

// Canonical upper-case UUID text ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").
QString uuidString(const QUuid &uuid);
QString newUuidString();

// How a reader matches the keys it is asked for.
enum class KeyRule {
    // The key exactly as written.
    Exact,
    // The engine's rule: keys match by their field name (json::fromSnakeCase),
    // so "session_id", "sessionId" and "SESSION_ID" all answer "sessionId" and
    // "session_id", while "sessionID" answers neither. When several keys of
    // one object match, one with "_" wins.
    FieldNames,
};

class Reader;
class Array;
class Value;
class Fields;
Value parseValue(QByteArrayView bytes);

namespace detail {

struct Document;

// Where a value sits: the text a caller gave the root plus the steps from
// there. Turned into text ("sessions[2].updated_at") only for an error.
class Path
{
public:
    enum class Step : std::uint8_t { Index, Key, KeyAsFieldName, KeyAsSnakeCase };

    // User-provided, so that Path() does not zero the unused steps.
    Path() noexcept { }
    explicit Path(QString base)
        : m_base(std::move(base))
    {
    }
    // Only the steps in use are copied: most paths hold one or two of the
    // inline ones, and every value read is handed its path.
    Path(const Path &other)
        : m_parent(other.m_parent)
        , m_base(other.m_base)
        , m_count(other.m_count)
    {
        copySegments(other);
    }
    Path(Path &&other) noexcept
        : m_parent(std::move(other.m_parent))
        , m_base(std::move(other.m_base))
        , m_count(other.m_count)
    {
        copySegments(other);
    }
    Path &operator=(const Path &other)
    {
        if (this != &other) {
            m_parent = other.m_parent;
            m_base = other.m_base;
            m_count = other.m_count;
            copySegments(other);
        }
        return *this;
    }
    Path &operator=(Path &&other) noexcept
    {
        if (this != &other) {
            m_parent = std::move(other.m_parent);
            m_base = std::move(other.m_base);
            m_count = other.m_count;
            copySegments(other);
        }
        return *this;
    }
    ~Path() = default;

    // A key as the document spells it (UTF-8 inside the document) or an index.
    Path withKey(const char *key, std::uint32_t size, Step step) const;
    Path withIndex(std::uint64_t index) const;
    QString text() const;
    QString textWithKey(QStringView key) const;
    QString textWithIndex(qsizetype index) const;

private:
    static constexpr int kInline = 6;
    // Left uninitialised: only the first m_count are ever read.
    struct Segment
    {
        const char *key;
        std::uint64_t sizeOrIndex;
        Step step;
    };
    void push(const Segment &segment);
    void copySegments(const Path &other)
    {
        for (std::uint8_t i = 0; i < m_count; ++i)
            m_segments[i] = other.m_segments[i];
    }

    // The steps above the inline ones, for paths deeper than kInline.
    std::shared_ptr<const Path> m_parent;
    QString m_base;
    std::uint8_t m_count = 0;
    Segment m_segments[kInline];
};

// One value inside a parsed document; keeps the document alive.
class Node
{
public:
    Node() = default;

protected:
    Node(std::shared_ptr<const Document> document, const void *element, Path path, KeyRule rule);
    friend class json::Reader;
    friend class json::Array;
    friend class json::Value;
    friend class json::Fields;

    std::shared_ptr<const Document> m_document;
    alignas(8) unsigned char m_element[16] {};
    Path m_path;
    KeyRule m_rule = KeyRule::Exact;
};

} // namespace detail

// Any JSON value, read with checks; errors name its path.
class Value : public detail::Node
{
public:
    Value() = default;

    bool isNull() const;
    bool isString() const;
    bool isBool() const;
    bool isNumber() const;
    // A number written without fraction or exponent that fits a signed
    // 64-bit integer; every other number reads as a double.
    bool isInteger() const;
    bool isObject() const;
    bool isArray() const;
    // "string", "number", "object", ... as error details name them.
    QString typeName() const;

    QString toString() const;
    bool toBool() const;
    // Exact: 2^53 + 1 stays 2^53 + 1; a fraction or an out-of-range number is
    // an error rather than a silently rounded value. An integer written with a
    // fraction or an exponent ("3.0", "1e3") reads only below 2^53 in size,
    // where its double cannot stand for another integer ("9007199254740993.0"
    // is an error, not ...992).
    qint64 toInt64() const;
    quint64 toUInt64() const;
    int toInt() const;
    double toDouble() const;
    QDateTime toDate(DateForm form) const;
    Reader toObject() const &;
    // The same, taking this value's hold on the document.
    Reader toObject() &&;
    Array toArray() const;

    // The value as Qt's JSON (uint64 beyond int64 as a double), for records
    // that keep a subtree as it came; and its compact UTF-8 text.
    QJsonValue toQJson() const;
    QByteArray rawJson() const;

    QString path() const { return m_path.text(); }

private:
    using Node::Node;
    friend class Reader;
    friend class Array;
    friend class Fields;
    friend Value parseValue(QByteArrayView bytes);
};

// A JSON array: its elements by index (reading them in order costs nothing
// extra) or in a range-for loop.
class Array : public detail::Node
{
public:
    Array() = default;

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }

    Value at(qsizetype index) const;
    Reader object(qsizetype index) const;
    QString string(qsizetype index) const;

    QStringList strings() const;
    // Decodes every element (an object) with `decode`; any failure fails the list.
    template<typename T, typename Decode>
    QList<T> objects(Decode &&decode) const;
    // The same for a list a person browses: an element that cannot be read
    // is logged as one unreadable `what` ("schedule") with its error and left
    // out, so that one damaged record never hides the others.
    template<typename T, typename Decode>
    QList<T> readableObjects(Decode &&decode, QStringView what) const;

    QJsonArray toQJson() const;
    QString path() const { return m_path.text(); }
    QString pathAt(qsizetype index) const { return m_path.textWithIndex(index); }

    // The same array, but neither it nor anything read from it holds a share
    // of the document: threads that read one document side by side would
    // otherwise all count their shares on one shared counter, and its cache
    // line moving between them costs more than the reading. Only while
    // another holder keeps the document alive (this array, say), and nothing
    // read from it may be kept beyond that.
    Array borrowed() const;

    // One member of a flat record: key and text as the document spells them
    // in UTF-8, escapes resolved; valid while the document lives.
    struct FlatMember
    {
        std::string_view key;
        std::string_view text;
    };
    static constexpr int kMaxFlatMembers = 8;
    // Each element in order as a flat record, with no Reader per element: for
    // decoders of thousands of small records that take the common shape
    // straight from the document and read anything else through object(i).
    // `visit(index, members, count)` gets an object's members when every
    // value is a string and there are at most kMaxFlatMembers; for any other
    // element `count` is -1. The walk stops when `visit` returns false.
    void forEachFlatRecord(const std::function<bool(qsizetype index, const FlatMember *members,
                                                    int count)> &visit) const;

    class Iterator
    {
    public:
        Value operator*() const { return m_array->at(m_index); }
        Iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator!=(const Iterator &other) const { return m_index != other.m_index; }

    private:
        friend class Array;
        Iterator(const Array *array, qsizetype index)
            : m_array(array)
            , m_index(index)
        {
        }
        const Array *m_array;
        qsizetype m_index;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

private:
    using Node::Node;
    friend class Reader;
    friend class Value;
    // The element reached last, so that reading in order walks the array once.
    struct Cursor
    {
        qsizetype index = -1;
        alignas(8) unsigned char iterator[16] {};
    };
    mutable Cursor m_cursor;
    mutable qsizetype m_size = -1;
};

// Strict reading of one JSON object. A missing key and null both read as
// absent for the optional getters; the required getters throw KeyNotFound
// (missing) or ValueNotFound (null); a value of the wrong type always throws.
// Keys name a literal or a string that outlives the readers made from it.
class Reader : public detail::Node
{
public:
    Reader() = default;
    // Reads a copy of a Qt JSON object (the form writers and tests hold).
    explicit Reader(const QJsonObject &object, QString path = {});
    // The same object, its errors named under `path`.
    Reader(const Reader &other, QString path);
    Reader(const Reader &) = default;
    Reader(Reader &&) = default;
    Reader &operator=(const Reader &) = default;
    Reader &operator=(Reader &&) = default;

    QString path() const { return m_path.text(); }
    QString pathOf(QStringView key) const { return m_path.textWithKey(key); }
    KeyRule keyRule() const { return m_rule; }
    // This object (and what is read from it) with keys matched by `rule`.
    Reader withKeyRule(KeyRule rule) const &;
    Reader withKeyRule(KeyRule rule) &&;

    // Present and not null.
    bool has(QStringView key) const;
    // Present, null or not.
    bool contains(QStringView key) const;

    QString string(QStringView key) const;
    std::optional<QString> optString(QStringView key) const;
    bool boolean(QStringView key) const;
    std::optional<bool> optBool(QStringView key) const;
    qint64 int64(QStringView key) const;
    std::optional<qint64> optInt64(QStringView key) const;
    quint64 uint64(QStringView key) const;
    std::optional<quint64> optUInt64(QStringView key) const;
    int integer(QStringView key) const;
    std::optional<int> optInt(QStringView key) const;
    double number(QStringView key) const;
    std::optional<double> optNumber(QStringView key) const;
    QDateTime engineDate(QStringView key) const;
    std::optional<QDateTime> optEngineDate(QStringView key) const;
    QDateTime date(QStringView key, DateForm form) const;
    std::optional<QDateTime> optDate(QStringView key, DateForm form) const;
    Reader object(QStringView key) const;
    std::optional<Reader> optObject(QStringView key) const;
    Array array(QStringView key) const;
    std::optional<Array> optArray(QStringView key) const;
    QStringList stringList(QStringView key) const;
    std::optional<QStringList> optStringList(QStringView key) const;
    // Any value: required (present, not null) or optional.
    Value value(QStringView key) const;
    std::optional<Value> optValue(QStringView key) const;

    // Every member in document order, keys as written.
    QList<std::pair<QString, Value>> members() const;
    qsizetype size() const;

    // Decodes every element with `decode(elementReader)`; any failure fails the list.
    template<typename T>
    QList<T> objectList(QStringView key, const std::function<T(const Reader &)> &decode) const
    {
        return array(key).template objects<T>(decode);
    }
    template<typename T>
    std::optional<QList<T>> optObjectList(QStringView key,
                                          const std::function<T(const Reader &)> &decode) const
    {
        const auto a = optArray(key);
        if (!a)
            return std::nullopt;
        return a->template objects<T>(decode);
    }
    // The same, leaving out (and logging) the elements that cannot be read
    // (Array::readableObjects); the list itself must still be an array.
    template<typename T>
    QList<T> readableObjectList(QStringView key, const std::function<T(const Reader &)> &decode,
                                QStringView what) const
    {
        return array(key).template readableObjects<T>(decode, what);
    }
    template<typename T>
    std::optional<QList<T>> optReadableObjectList(QStringView key,
                                                  const std::function<T(const Reader &)> &decode,
                                                  QStringView what) const
    {
        const auto a = optArray(key);
        if (!a)
            return std::nullopt;
        return a->template readableObjects<T>(decode, what);
    }

    // The object as Qt's JSON, for records that keep it as it came; one
    // member the same way (undefined when missing).
    QJsonObject toQJson() const;
    QJsonValue toQJson(QStringView key) const;
    QByteArray rawJson() const;

private:
    using Node::Node;
    friend class Value;
    friend class Array;
    friend class Fields;
    friend Reader parseObject(QByteArrayView bytes);
    friend Reader parseObjectInPlace(const QByteArray &bytes, KeyRule rule);
    // The object of a text, its keys matched by `rule`; `padded`: the text
    // has the parser's padding after it.
    static Reader parsed(QByteArrayView bytes, bool padded, KeyRule rule);

    // The member for `key`, or nothing; `stepOut` tells how its path step reads.
    std::optional<Value> find(QStringView key) const;
    Value required(QStringView key) const;
    std::optional<Value> optional(QStringView key) const;
};

// The keys a decoder asks of many objects of one kind, prepared once: keep
// them in a static. At most Fields::kMaxKeys literals.
class Keys
{
public:
    Keys(std::initializer_list<QStringView> keys);

private:
    friend class Fields;
    struct Key
    {
        QStringView asked;
        // What the key answers under KeyRule::FieldNames: its field name.
        QString fieldName;
        // The snake_case spelling of the field name, when it reads back as
        // the field name: the engine's own spelling, matched by a plain
        // comparison before any conversion.
        QByteArray snake;
        char16_t first = 0;
        char16_t foldedFirst = 0;
        bool askedSnake = false;
        // A member spelt `snake`: its path step (a detail::Path::Step), and
        // whether it settles the key (it has an "_").
        std::uint8_t snakeStep = 0;
        bool snakeSettles = false;
    };
    std::vector<Key> m_keys;
    // The keys by their folded first character (a bit per key): a member is
    // compared only with the keys it can answer.
    std::uint32_t m_byFirst[128] {};
    // For each key, the keys of its field name (itself among them).
    std::uint32_t m_sameField[16] {};
    // Every key is ASCII and short enough to be matched in the one pass.
    bool m_oneFast = true;
};

// One object's members for a set of Keys, found in one pass over the object
// instead of one search per key: for decoders that ask each of many objects
// for many keys, most of them absent. Matching, conversions and errors are
// the Reader's own; `k` is the key's position in the Keys.
class Fields
{
public:
    static constexpr int kMaxKeys = 16;

    // `object` and `keys` outlive the Fields.
    Fields(const Reader &object, const Keys &keys);

    QString string(int k) const;
    // As string(k), but a value equal to one of `known` (ASCII texts) is
    // that string itself: for values from a small set, such as kinds, which
    // many objects share.
    QString string(int k, std::span<const QString> known) const;
    std::optional<QString> optString(int k) const;
    // The same, for values that many objects repeat (agent names, session
    // ids, tool names, states): an equal value this thread read recently is
    // shared instead of a new string made for each object.
    QString sharedString(int k) const;
    std::optional<QString> optSharedString(int k) const;
    bool boolean(int k) const;
    std::optional<bool> optBool(int k) const;
    qint64 int64(int k) const;
    std::optional<qint64> optInt64(int k) const;
    quint64 uint64(int k) const;
    double number(int k) const;
    std::optional<double> optNumber(int k) const;
    std::optional<QDateTime> optEngineDate(int k) const;
    Value value(int k) const;
    std::optional<Value> optValue(int k) const;
    std::optional<Reader> optObject(int k) const;
    std::optional<Array> optArray(int k) const;

private:
    struct Member
    {
        alignas(8) unsigned char value[16];
        const char *key;
        std::uint32_t size;
        detail::Path::Step step;
    };
    const Member *member(int k) const;
    std::optional<Value> optional(int k) const;

    const Reader &m_object;
    const Keys &m_keys;
    std::uint32_t m_present = 0;
    Member m_members[kMaxKeys];
};

template<typename T, typename Decode>
QList<T> Array::objects(Decode &&decode) const
{
    QList<T> out;
    const qsizetype n = size();
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        out.append(decode(object(i)));
    return out;
}

// Logs a record of a list that is left out because it cannot be read.
void logUnreadableRecord(QStringView what, const DecodeError &error);

template<typename T, typename Decode>
QList<T> Array::readableObjects(Decode &&decode, QStringView what) const
{
    QList<T> out;
    const qsizetype n = size();
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        try {
            out.append(decode(object(i)));
        } catch (const DecodeError &error) {
            logUnreadableRecord(what, error);
        }
    }
    return out;
}

// Parses JSON text (RFC 8259, strictly: no trailing garbage, control
// characters or invalid escapes in strings, malformed numbers or invalid
// UTF-8; nesting up to 1024 levels) whose top level must be an object / an
// array / anything. Throws DecodeError (DataCorrupted for text that is not
// JSON, TypeMismatch for another top level).
Reader parseObject(QByteArrayView bytes);
Array parseArray(QByteArrayView bytes);
Value parseValue(QByteArrayView bytes);
// Reads a copy of a Qt JSON value (the form writers and tests hold).
Value fromQJson(const QJsonValue &value);

// Writing: optional values are left out when absent, never written as null.
template<typename T>
void insertIfPresent(QJsonObject &object, QStringView key, const std::optional<T> &value)
{
    if (value)
        object.insert(key, QJsonValue(*value));
}
inline void insertIfPresent(QJsonObject &object, QStringView key,
                            const std::optional<qint64> &value)
{
    if (value)
        object.insert(key, QJsonValue(*value));
}

} // namespace vantor::json

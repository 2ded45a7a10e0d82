#pragma once

#include "core/Json.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <concepts>
#include <cstddef>
#include <memory>
#include <variant>

class QDebug;

namespace vantor {

// A value that JSON cannot hold (a floating value that is not finite).
class JSONEncodeError : public vantor::Error
{
public:
    using vantor::Error::Error;
};

// Free-form JSON of the engine's interfaces: the desktop RPC channel's
// parameters, results and error details, an agent's raw configuration, the
// voice section of the engine's configuration. Integers and floating values
// stay apart (1 and 1.0 differ), so a value read and written again keeps its
// form. Objects are maps: keys are unique and their order is not kept.
// Copies share their arrays and objects, which never change after creation.
class JSONValue
{
public:
    enum class Kind { Bool, Int, Double, String, Array, Object, Null };
    using Array = QList<JSONValue>;
    using Object = QMap<QString, JSONValue>;

    JSONValue() = default; // null
    JSONValue(std::nullptr_t) { }
    JSONValue(bool value)
        : m_value(value)
    {
    }
    JSONValue(int value)
        : m_value(qint64(value))
    {
    }
    JSONValue(qint64 value)
        : m_value(value)
    {
    }
    JSONValue(double value)
        : m_value(value)
    {
    }
    JSONValue(QString value)
        : m_value(std::move(value))
    {
    }
    JSONValue(const char16_t *value)
        : m_value(QString::fromUtf16(value))
    {
    }
    // A narrow literal would otherwise turn into a Boolean.
    JSONValue(const char *) = delete;
    JSONValue(Array value);
    JSONValue(Object value);

    Kind kind() const { return Kind(kindIndex()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInt() const { return kind() == Kind::Int; }
    bool isDouble() const { return kind() == Kind::Double; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }

    // The payload of the matching variant; `fallback` (or an empty text,
    // list or map) for any other variant. No variant converts to another.
    bool toBool(bool fallback = false) const;
    qint64 toInt(qint64 fallback = 0) const;
    double toDouble(double fallback = 0) const;
    QString toString() const;
    const Array &toArray() const;
    const Object &toObject() const;
    // An object's member; null when this is no object or has no such member.
    JSONValue value(const QString &key) const;
    bool contains(const QString &key) const;

    // Same variant, equal content: int 1 differs from double 1.0, a NaN
    // equals nothing, objects compare as maps.
    bool operator==(const JSONValue &other) const;

    // Reading: null, Boolean, a number that is a signed 64-bit integer
    // (written without fraction or exponent), any other number as a double,
    // text, arrays and objects of such values.
    static JSONValue fromJson(const json::Value &value);
    // JSON text; throws json::DecodeError when it is not JSON.
    static JSONValue parse(QByteArrayView text);

    // Compact JSON text (UTF-8). A double keeps a fraction or an exponent, so
    // it reads back as a double. Throws JSONEncodeError for a NaN or an
    // infinity, where Qt's writer would quietly write null.
    QByteArray toJsonBytes() const;
    // The value as Qt's JSON, integers as integers. Throws JSONEncodeError
    // as toJsonBytes does.
    QJsonValue toQJson() const;
    // Qt's JSON read the same way (integers and doubles kept apart, undefined
    // as null); throws JSONEncodeError for a value that is not finite.
    static JSONValue fromQJson(const QJsonValue &value);

    // A record as a value: its JSON form with the keys it writes.
    template<typename T>
    requires requires(const T &record)
    {
        {
            record.toJson()
            } -> std::convertible_to<QJsonValue>;
    }
    static JSONValue fromRecord(const T &record) { return fromQJson(QJsonValue(record.toJson())); }
    template<typename T>
    static JSONValue fromEncodable(const T &record)
    {
        return fromRecord(record);
    }
    // The value read as a record that reads from an object; throws the
    // reader's json::DecodeError (for example a member the record requires).
    template<typename T>
    T toRecord() const
    {
        return T::fromJson(json::parseObject(toJsonBytes()));
    }

private:
    using Storage = std::variant<bool, qint64, double, QString, std::shared_ptr<const Array>,
                                 std::shared_ptr<const Object>, std::monostate>;
    int kindIndex() const { return int(m_value.index()); }
    void write(QString &out) const;

    Storage m_value = std::monostate {};
};

QDebug operator<<(QDebug debug, const JSONValue &value);

} // namespace vantor

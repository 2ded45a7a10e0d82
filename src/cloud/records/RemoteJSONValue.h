#pragma once

#include "core/Json.h"

#include <QJsonValue>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace vantor {

namespace remote {

// Texts compare by canonical equivalence: a composed and a decomposed accented
// letter are the same text.
bool sameText(const QString &a, const QString &b);
// The form hashing goes by, so that equal texts hash alike.
QString canonicalText(const QString &text);

} // namespace remote

// A JSON value whose shape the relay does not fix: a relayed message's
// content, a run's terminal payload, a run event's payload. Value semantics;
// nested members are shared between copies and never changed.
class RemoteJSONValue
{
public:
    enum class Kind { string, number, boolean, object, array, null };
    using Object = QMap<QString, RemoteJSONValue>;
    using Array = std::vector<RemoteJSONValue>;

    RemoteJSONValue() = default; // null
    static RemoteJSONValue string(QString text);
    static RemoteJSONValue number(double value);
    static RemoteJSONValue boolean(bool value);
    static RemoteJSONValue object(Object members);
    static RemoteJSONValue array(Array elements);
    static RemoteJSONValue null() { return {}; }

    // One JSON value, tried as null, Boolean, number, text, array, object, in
    // that order. Member names stay exactly as received, whatever key rule
    // the reader that holds the value has.
    static RemoteJSONValue fromJson(const json::Value &value);
    // A whole text (DecodeError when it is not JSON).
    static RemoteJSONValue parse(QByteArrayView bytes);
    QJsonValue toJson() const;

    Kind kind() const { return Kind(m_value.index()); }
    bool isNull() const { return kind() == Kind::null; }
    std::optional<QString> stringValue() const;
    std::optional<double> numberValue() const;
    std::optional<bool> boolValue() const;
    std::optional<Object> objectValue() const;
    // The members of an object, without a copy; null for any other kind.
    const Object *objectMembers() const;
    const Array *arrayElements() const;

    // Text itself; an integral number in the signed 64-bit range as an
    // integer ("3", "0" for -0.0), any other number as the shortest text that
    // reads back to it ("2.5", "1e+20"); "true", "false", "null"; objects and
    // arrays as compact JSON with members sorted by name, or the empty text
    // when they hold a number JSON cannot carry.
    QString description() const;

    // Same kind and equal payload: numbers as doubles (NaN equals nothing),
    // texts by canonical equivalence, arrays in order, objects member by
    // member whatever their order.
    friend bool operator==(const RemoteJSONValue &a, const RemoteJSONValue &b);

private:
    std::variant<QString, double, bool, std::shared_ptr<const Object>, std::shared_ptr<const Array>,
                 std::monostate>
            m_value = std::monostate {};
};

} // namespace vantor

/*
 * Holds a JSON value as a tree of typed nodes and converts it from parsed JSON, back to Qt's JSON
 * types and to display text. A node keeps its content in a variant whose position tells the kind:
 * 0 text, 1 number, 2 boolean, 3 object, 4 array. The factories fill these positions, and the
 * accessors, toJson(), description() and operator== read them by the same numbers, so all must
 * change together. Conversion, encoding and comparison walk nested objects and arrays recursively.
 */
#include "cloud/records/RemoteJSONValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace vantor {

namespace remote {

// Unicode can spell one text in several ways: "é" is one code point, or "e" followed by a
// combining accent. Normalization form C makes both the same, so they count as equal; the plain
// comparison first spares that work for identical texts.
bool sameText(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

QString canonicalText(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

} // namespace remote

RemoteJSONValue RemoteJSONValue::string(QString text)
{
    RemoteJSONValue v;
    v.m_value.emplace<0>(std::move(text));
    return v;
}

// Takes any double, NaN and infinity included, though JSON text cannot hold those; description()
// deals with them later.
RemoteJSONValue RemoteJSONValue::number(double value)
{
    RemoteJSONValue v;
    v.m_value.emplace<1>(value);
    return v;
}

RemoteJSONValue RemoteJSONValue::boolean(bool value)
{
    RemoteJSONValue v;
    v.m_value.emplace<2>(value);
    return v;
}

RemoteJSONValue RemoteJSONValue::object(Object members)
{
    RemoteJSONValue v;
    // The content is const once wrapped, so nodes holding this pointer can share it without one
    // changing it under another.
    v.m_value.emplace<3>(std::make_shared<const Object>(std::move(members)));
    return v;
}

RemoteJSONValue RemoteJSONValue::array(Array elements)
{
    RemoteJSONValue v;
    v.m_value.emplace<4>(std::make_shared<const Array>(std::move(elements)));
    return v;
}

RemoteJSONValue RemoteJSONValue::fromJson(const json::Value &value)
{
    if (value.isNull())
        return null();
    if (value.isBool())
        return boolean(value.toBool());
    if (value.isNumber())
        return number(value.toDouble());
    if (value.isString())
        return string(value.toString());
    if (value.isArray()) {
        const json::Array elements = value.toArray();
        Array out;
        out.reserve(size_t(elements.size()));
        for (const json::Value element : elements)
            out.push_back(fromJson(element));
        return array(std::move(out));
    }
    // The last reading: its failure is the one reported.
    const json::Reader members = value.toObject();
    Object out;
    for (const auto &[name, member] : members.members())
        out.insert(name, fromJson(member));
    return object(std::move(out));
}

RemoteJSONValue RemoteJSONValue::parse(QByteArrayView bytes)
{
    return fromJson(json::parseValue(bytes));
}

QJsonValue RemoteJSONValue::toJson() const
{
    switch (kind()) {
    case Kind::string:
        return std::get<0>(m_value);
    case Kind::number:
        return std::get<1>(m_value);
    case Kind::boolean:
        return std::get<2>(m_value);
    case Kind::object: {
        QJsonObject out;
        const Object &members = *std::get<3>(m_value);
        for (auto it = members.cbegin(); it != members.cend(); ++it)
            out.insert(it.key(), it.value().toJson());
        return out;
    }
    case Kind::array: {
        QJsonArray out;
        for (const RemoteJSONValue &element : *std::get<4>(m_value))
            out.append(element.toJson());
        return out;
    }
    case Kind::null:
        break;
    }
    // Must be Null and not Undefined: QJsonObject::insert drops a member whose value is Undefined.
    return QJsonValue(QJsonValue::Null);
}

std::optional<QString> RemoteJSONValue::stringValue() const
{
    if (const auto *text = std::get_if<0>(&m_value))
        return *text;
    return std::nullopt;
}

std::optional<double> RemoteJSONValue::numberValue() const
{
    if (const auto *n = std::get_if<1>(&m_value))
        return *n;
    return std::nullopt;
}

std::optional<bool> RemoteJSONValue::boolValue() const
{
    if (const auto *b = std::get_if<2>(&m_value))
        return *b;
    return std::nullopt;
}

// Hands out a copy of the members, which may outlive this value; objectMembers() avoids the copy.
std::optional<RemoteJSONValue::Object> RemoteJSONValue::objectValue() const
{
    if (const Object *members = objectMembers())
        return *members;
    return std::nullopt;
}

// The pointer leads into the shared content and stays valid while some node still holds it. Null
// means another kind; an empty object gives a pointer to an empty container.
const RemoteJSONValue::Object *RemoteJSONValue::objectMembers() const
{
    if (const auto *members = std::get_if<3>(&m_value))
        return members->get();
    return nullptr;
}

const RemoteJSONValue::Array *RemoteJSONValue::arrayElements() const
{
    if (const auto *elements = std::get_if<4>(&m_value))
        return elements->get();
    return nullptr;
}

namespace {

// Whether every number inside has a JSON form (JSON text holds no NaN or
// infinity, so such a value cannot be encoded).
bool encodable(const RemoteJSONValue &value)
{
    if (const auto n = value.numberValue())
        return std::isfinite(*n);
    if (const auto *members = value.objectMembers()) {
        for (const RemoteJSONValue &member : *members)
            if (!encodable(member))
                return false;
    }
    if (const auto *elements = value.arrayElements()) {
        for (const RemoteJSONValue &element : *elements)
            if (!encodable(element))
                return false;
    }
    return true;
}

} // namespace

QString RemoteJSONValue::description() const
{
    switch (kind()) {
    case Kind::string:
        return std::get<0>(m_value);
    case Kind::number: {
        // A whole number in range is written without a fraction: 3.0 gives "3". The range test
        // must come before the cast, as converting a double outside qint64 is undefined. 2^63
        // itself fails the test and takes the shortest form below, as does 0.5.
        const double n = std::get<1>(m_value);
        // 2^63 is exact as a double; the range is [-2^63, 2^63).
        if (std::isfinite(n) && n == std::trunc(n) && n >= -9223372036854775808.0
            && n < 9223372036854775808.0)
            return QString::number(qint64(n));
        // Not an integer in range: never written as one.
        QString text = QString::number(n, 'g', QLocale::FloatingPointShortest);
        // A whole number out of range must not look like an integer, so text with neither point
        // nor exponent is written again with an exponent. "nan" and "inf" have neither as well,
        // hence the finite test.
        if (std::isfinite(n) && !text.contains(u'.') && !text.contains(u'e'))
            text = QString::number(n, 'e', QLocale::FloatingPointShortest);
        return text;
    }
    case Kind::boolean:
        return std::get<2>(m_value) ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::null:
        return QStringLiteral("null");
    case Kind::object:
    case Kind::array:
        break;
    }
    // One NaN or infinity anywhere inside empties the whole text, whereas a lone number node was
    // already written above.
    if (!encodable(*this))
        return {};
    // Qt's JSON objects keep their members sorted by name.
    const QJsonValue json = toJson();
    // Just objects and arrays get this far, so what is not an object is an array; QJsonDocument
    // has no constructor for scalars.
    const QJsonDocument document =
            json.isObject() ? QJsonDocument(json.toObject()) : QJsonDocument(json.toArray());
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

bool operator==(const RemoteJSONValue &a, const RemoteJSONValue &b)
{
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case RemoteJSONValue::Kind::string:
        return remote::sameText(std::get<0>(a.m_value), std::get<0>(b.m_value));
    case RemoteJSONValue::Kind::number:
        // Plain double comparison: NaN is unequal to itself, so a value holding one does not equal
        // its own copy.
        return std::get<1>(a.m_value) == std::get<1>(b.m_value);
    case RemoteJSONValue::Kind::boolean:
        return std::get<2>(a.m_value) == std::get<2>(b.m_value);
    case RemoteJSONValue::Kind::null:
        return true;
    case RemoteJSONValue::Kind::array: {
        const auto &x = *std::get<4>(a.m_value);
        const auto &y = *std::get<4>(b.m_value);
        // Compares element by element through this same operator, so order counts.
        return x == y;
    }
    case RemoteJSONValue::Kind::object: {
        const auto &x = *std::get<3>(a.m_value);
        const auto &y = *std::get<3>(b.m_value);
        if (x.size() != y.size())
            return false;
        // Member order plays no part, since each name is looked up in the other object. The exact
        // lookup comes first; the scan over all names runs just for a name it misses, such as one
        // spelt with a combining accent.
        for (auto it = x.cbegin(); it != x.cend(); ++it) {
            auto other = y.constFind(it.key());
            if (other == y.cend()) {
                // A member name spelt in another canonical form.
                for (auto candidate = y.cbegin(); candidate != y.cend(); ++candidate) {
                    if (remote::sameText(candidate.key(), it.key())) {
                        other = candidate;
                        break;
                    }
                }
                if (other == y.cend())
                    return false;
            }
            if (!(it.value() == other.value()))
                return false;
        }
        return true;
    }
    }
    return false;
}

} // namespace vantor

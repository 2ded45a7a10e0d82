#include "engine/records/JSONValue.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QVariant>

#include <cmath>

namespace vantor {

namespace {

const JSONValue::Array &emptyArray()
{
    static const JSONValue::Array empty;
    return empty;
}

const JSONValue::Object &emptyObject()
{
    static const JSONValue::Object empty;
    return empty;
}

[[noreturn]] void notFinite(double value)
{
    throw JSONEncodeError(QStringLiteral("JSON cannot hold the number %1").arg(value));
}

} // namespace

JSONValue::JSONValue(Array value)
    : m_value(std::make_shared<const Array>(std::move(value)))
{
}

JSONValue::JSONValue(Object value)
    : m_value(std::make_shared<const Object>(std::move(value)))
{
}

bool JSONValue::toBool(bool fallback) const
{
    const bool *b = std::get_if<bool>(&m_value);
    return b ? *b : fallback;
}

qint64 JSONValue::toInt(qint64 fallback) const
{
    const qint64 *i = std::get_if<qint64>(&m_value);
    return i ? *i : fallback;
}

double JSONValue::toDouble(double fallback) const
{
    const double *d = std::get_if<double>(&m_value);
    return d ? *d : fallback;
}

QString JSONValue::toString() const
{
    const QString *s = std::get_if<QString>(&m_value);
    return s ? *s : QString();
}

const JSONValue::Array &JSONValue::toArray() const
{
    const auto *a = std::get_if<std::shared_ptr<const Array>>(&m_value);
    return a ? **a : emptyArray();
}

const JSONValue::Object &JSONValue::toObject() const
{
    const auto *o = std::get_if<std::shared_ptr<const Object>>(&m_value);
    return o ? **o : emptyObject();
}

JSONValue JSONValue::value(const QString &key) const
{
    return toObject().value(key);
}

bool JSONValue::contains(const QString &key) const
{
    return toObject().contains(key);
}

bool JSONValue::operator==(const JSONValue &other) const
{
    if (m_value.index() != other.m_value.index())
        return false;
    switch (kind()) {
    case Kind::Null:
        return true;
    case Kind::Bool:
        return toBool() == other.toBool();
    case Kind::Int:
        return toInt() == other.toInt();
    case Kind::Double:
        return toDouble() == other.toDouble(); // false for a NaN
    case Kind::String:
        return toString() == other.toString();
    case Kind::Array:
        return toArray() == other.toArray();
    case Kind::Object:
        return toObject() == other.toObject();
    }
    return false;
}

JSONValue JSONValue::fromJson(const json::Value &value)
{
    if (value.isNull())
        return {};
    if (value.isBool())
        return value.toBool();
    if (value.isNumber()) {
        if (value.isInteger())
            return value.toInt64();
        return value.toDouble();
    }
    if (value.isString())
        return value.toString();
    if (value.isArray()) {
        Array out;
        const json::Array array = value.toArray();
        out.reserve(array.size());
        for (const json::Value element : array)
            out.append(fromJson(element));
        return out;
    }
    Object out;
    for (const auto &[key, member] : value.toObject().members())
        out.insert(key, fromJson(member));
    return out;
}

JSONValue JSONValue::parse(QByteArrayView text)
{
    return fromJson(json::parseValue(text));
}

void JSONValue::write(QString &out) const
{
    switch (kind()) {
    case Kind::Null:
        out += u"null";
        return;
    case Kind::Bool:
        out += toBool() ? u"true" : u"false";
        return;
    case Kind::Int:
        out += QString::number(toInt());
        return;
    case Kind::Double: {
        const double d = toDouble();
        if (!std::isfinite(d))
            notFinite(d);
        QString text = QString::number(d, 'g', QLocale::FloatingPointShortest);
        // "1" would read back as an integer.
        if (!text.contains(u'.') && !text.contains(u'e'))
            text += u".0";
        out += text;
        return;
    }
    case Kind::String:
        json::appendJsonString(out, toString());
        return;
    case Kind::Array: {
        out += u'[';
        bool first = true;
        for (const JSONValue &element : toArray()) {
            if (!first)
                out += u',';
            first = false;
            element.write(out);
        }
        out += u']';
        return;
    }
    case Kind::Object: {
        out += u'{';
        bool first = true;
        const Object &object = toObject();
        for (auto it = object.cbegin(); it != object.cend(); ++it) {
            if (!first)
                out += u',';
            first = false;
            json::appendJsonString(out, it.key());
            out += u':';
            it.value().write(out);
        }
        out += u'}';
        return;
    }
    }
}

QByteArray JSONValue::toJsonBytes() const
{
    QString out;
    write(out);
    return out.toUtf8();
}

QJsonValue JSONValue::toQJson() const
{
    switch (kind()) {
    case Kind::Null:
        return QJsonValue(QJsonValue::Null);
    case Kind::Bool:
        return toBool();
    case Kind::Int:
        return toInt();
    case Kind::Double: {
        const double d = toDouble();
        if (!std::isfinite(d))
            notFinite(d);
        return d;
    }
    case Kind::String:
        return toString();
    case Kind::Array: {
        QJsonArray out;
        for (const JSONValue &element : toArray())
            out.append(element.toQJson());
        return out;
    }
    case Kind::Object: {
        QJsonObject out;
        const Object &object = toObject();
        for (auto it = object.cbegin(); it != object.cend(); ++it)
            out.insert(it.key(), it.value().toQJson());
        return out;
    }
    }
    return {};
}

JSONValue JSONValue::fromQJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        // Qt keeps integers apart from doubles underneath; its variant tells.
        const QVariant number = value.toVariant();
        if (number.typeId() == QMetaType::LongLong)
            return number.toLongLong();
        const double d = value.toDouble();
        if (!std::isfinite(d))
            notFinite(d);
        return d;
    }
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        Array out;
        for (const QJsonValue element : value.toArray())
            out.append(fromQJson(element));
        return out;
    }
    case QJsonValue::Object: {
        Object out;
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            out.insert(it.key(), fromQJson(it.value()));
        return out;
    }
    }
    return {};
}

QDebug operator<<(QDebug debug, const JSONValue &value)
{
    QDebugStateSaver saver(debug);
    try {
        debug.noquote() << "JSONValue(" << QString::fromUtf8(value.toJsonBytes()) << ')';
    } catch (const JSONEncodeError &error) {
        debug.noquote() << "JSONValue(" << error.message() << ')';
    }
    return debug;
}

} // namespace vantor

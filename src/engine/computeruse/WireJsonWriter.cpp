/*
 * Builds one JSON object as text that grows in m_text: each adder lets key() write the separator,
 * the quoted name and the colon, then appends its value. The closing brace goes only onto the copy
 * toJson() returns, so members may still be added after it.
 */
#include "engine/computeruse/WireJsonWriter.h"

#include "core/Json.h"
#include "engine/computeruse/RiskTargetDigest.h"

#include <cmath>

namespace vantor {

void WireJsonObject::key(QStringView key)
{
    // Empty text means no member yet: adding a=1 and then b=2 gives {"a":1 and then ,"b":2.
    m_text += m_text.isEmpty() ? u'{' : u',';
    json::appendJsonString(m_text, key);
    m_text += u':';
}

WireJsonObject &WireJsonObject::string(QStringView key, QStringView value)
{
    this->key(key);
    json::appendJsonString(m_text, value);
    return *this;
}

WireJsonObject &WireJsonObject::int64(QStringView key, qint64 value)
{
    this->key(key);
    m_text += QString::number(value);
    return *this;
}

WireJsonObject &WireJsonObject::uint64(QStringView key, quint64 value)
{
    this->key(key);
    m_text += QString::number(value);
    return *this;
}

WireJsonObject &WireJsonObject::number(QStringView key, double value)
{
    this->key(key);
    m_text += std::isfinite(value) ? canonicalJSONNumber(value) : QStringLiteral("null");
    return *this;
}

WireJsonObject &WireJsonObject::boolean(QStringView key, bool value)
{
    this->key(key);
    m_text += value ? QStringLiteral("true") : QStringLiteral("false");
    return *this;
}

WireJsonObject &WireJsonObject::raw(QStringView key, QByteArrayView json)
{
    this->key(key);
    // Goes in unparsed and unescaped, so `json` must be one complete value.
    m_text += QString::fromUtf8(json);
    return *this;
}

QByteArray WireJsonObject::toJson() const
{
    return m_text.isEmpty() ? QByteArrayLiteral("{}") : (m_text + u'}').toUtf8();
}

} // namespace vantor

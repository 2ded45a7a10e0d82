/*
 * Writes JSON text directly onto the end of a caller's string, without building a document first.
 * An ObjectWriter spans one object: its constructor opens the brace, its destructor closes it, and
 * the member methods in between go through key(), which places the commas. Keys are not checked
 * for duplicates.
 */
#include "chat/transcript/PayloadJsonWriter.h"

#include "core/Json.h"

#include <QLocale>

#include <cmath>

namespace vantor::PayloadJson {

void appendString(QString &out, QStringView text)
{
    json::appendJsonString(out, text);
}

void appendNumber(QString &out, double value)
{
    // JSON has no NaN or infinity. The shortest form still reads back as the same double: 0.1 is
    // written as 0.1.
    if (!std::isfinite(value))
        out.append(u"null");
    else
        out.append(QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void appendDate(QString &out, const QDateTime &time)
{
    if (!time.isValid())
        out.append(u"null");
    else
        appendString(out, json::formatInternetDate(time, false));
}

ObjectWriter::ObjectWriter(QString &out)
    : m_out(out)
{
    m_out.append(u'{');
}

// The text is valid JSON only after the writer is gone, so the string must outlive it.
ObjectWriter::~ObjectWriter()
{
    m_out.append(u'}');
}

// The caller must append exactly one value to the returned string. Members a = 1 and b = true give
// {"a":1,"b":true}.
QString &ObjectWriter::key(QStringView key)
{
    if (!m_first)
        m_out.append(u',');
    m_first = false;
    appendString(m_out, key);
    m_out.append(u':');
    return m_out;
}

ObjectWriter &ObjectWriter::string(QStringView key, QStringView value)
{
    appendString(this->key(key), value);
    return *this;
}

// None leaves the member out altogether; no null is written.
ObjectWriter &ObjectWriter::optString(QStringView key, const std::optional<QString> &value)
{
    if (value)
        string(key, *value);
    return *this;
}

ObjectWriter &ObjectWriter::boolean(QStringView key, bool value)
{
    this->key(key).append(value ? u"true" : u"false");
    return *this;
}

ObjectWriter &ObjectWriter::optBoolean(QStringView key, std::optional<bool> value)
{
    if (value)
        boolean(key, *value);
    return *this;
}

ObjectWriter &ObjectWriter::integer(QStringView key, qint64 value)
{
    this->key(key).append(QString::number(value));
    return *this;
}

ObjectWriter &ObjectWriter::optInteger(QStringView key, std::optional<qint64> value)
{
    if (value)
        integer(key, *value);
    return *this;
}

ObjectWriter &ObjectWriter::number(QStringView key, double value)
{
    appendNumber(this->key(key), value);
    return *this;
}

// A non-finite value is left out here, whereas number() writes it as null.
ObjectWriter &ObjectWriter::optNumber(QStringView key, std::optional<double> value)
{
    if (value && std::isfinite(*value))
        number(key, *value);
    return *this;
}

ObjectWriter &ObjectWriter::date(QStringView key, const QDateTime &value)
{
    appendDate(this->key(key), value);
    return *this;
}

// An invalid date counts as none, whereas date() writes null.
ObjectWriter &ObjectWriter::optDate(QStringView key, const std::optional<QDateTime> &value)
{
    if (value && value->isValid())
        date(key, *value);
    return *this;
}

ObjectWriter &ObjectWriter::stringList(QStringView key, const QList<QString> &values)
{
    appendArray(this->key(key), values,
                [](QString &out, const QString &value) { appendString(out, value); });
    return *this;
}

} // namespace vantor::PayloadJson

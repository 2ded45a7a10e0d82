#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace vantor::PayloadJson {

// The compact JSON the transcript page is given, written by hand so that keys
// keep the order of their records, "/" is escaped like every other JSON text
// of the page, and dates are whole-second UTC ("2025-01-02T03:04:05Z").
//
// A value JSON cannot carry (a non-finite number, an invalid date) never
// fails the document: a required member becomes null and an optional one is
// left out, so one bad duration cannot blank a whole transcript.

void appendString(QString &out, QStringView text);
void appendNumber(QString &out, double value);
void appendDate(QString &out, const QDateTime &time);

// `append(out, item)` writes one item.
template<typename T, typename Append>
void appendArray(QString &out, const QList<T> &items, Append append)
{
    out.append(u'[');
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out.append(u',');
        append(out, items.at(i));
    }
    out.append(u']');
}

// One JSON object, its members appended in call order; closed when the
// writer goes out of scope.
class ObjectWriter
{
public:
    explicit ObjectWriter(QString &out);
    ~ObjectWriter();
    ObjectWriter(const ObjectWriter &) = delete;
    ObjectWriter &operator=(const ObjectWriter &) = delete;

    ObjectWriter &string(QStringView key, QStringView value);
    ObjectWriter &optString(QStringView key, const std::optional<QString> &value);
    ObjectWriter &boolean(QStringView key, bool value);
    ObjectWriter &optBoolean(QStringView key, std::optional<bool> value);
    ObjectWriter &integer(QStringView key, qint64 value);
    ObjectWriter &optInteger(QStringView key, std::optional<qint64> value);
    ObjectWriter &number(QStringView key, double value);
    ObjectWriter &optNumber(QStringView key, std::optional<double> value);
    ObjectWriter &date(QStringView key, const QDateTime &value);
    ObjectWriter &optDate(QStringView key, const std::optional<QDateTime> &value);
    ObjectWriter &stringList(QStringView key, const QList<QString> &values);

    // `append(out, value)` writes one value.
    template<typename T, typename Append>
    ObjectWriter &value(QStringView key, const T &value, Append append)
    {
        append(this->key(key), value);
        return *this;
    }
    template<typename T, typename Append>
    ObjectWriter &optValue(QStringView key, const std::optional<T> &value, Append append)
    {
        if (value)
            append(this->key(key), *value);
        return *this;
    }
    template<typename T, typename Append>
    ObjectWriter &array(QStringView key, const QList<T> &items, Append append)
    {
        appendArray(this->key(key), items, append);
        return *this;
    }

private:
    // Writes the separator and the key; returns the text to write the value to.
    QString &key(QStringView key);

    QString &m_out;
    bool m_first = true;
};

} // namespace vantor::PayloadJson

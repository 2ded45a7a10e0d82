#pragma once

#include "platform/Error.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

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

private:
    Kind m_kind;
    QString m_path;
    QString m_detail;
};

// Parses a JSON document whose top level must be an object / array.
QJsonObject parseObject(const QByteArray &bytes);
QJsonArray parseArray(const QByteArray &bytes);

// Engine points in time: ISO 8601 internet date-time ("2025-01-02T03:04:05.678Z"
// or "...05Z", or with "+09:00"); with fractional seconds, else without. Any
// other text throws DataCorrupted with the detail "Cannot parse date: <text>".
QDateTime parseEngineDate(const QString &text, const QString &path = {});
std::optional<QDateTime> tryParseEngineDate(const QString &text);
// The cloud's form: the same without fractional seconds.
std::optional<QDateTime> tryParseInternetDate(const QString &text);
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
QDateTime toDate(const QJsonValue &value, const QString &path, DateForm form);
QJsonValue fromDate(const QDateTime &time, DateForm form);

// Field names <-> wire keys. "sessionId" -> "session_id", "msg_count" -> "msgCount".
QString toSnakeCase(QStringView fieldName);
QString fromSnakeCase(QStringView key);

// Canonical upper-case UUID text ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").
QString uuidString(const QUuid &uuid);
QString newUuidString();

// Checked access to one JSON value; errors name the value's path.
QString toString(const QJsonValue &value, const QString &path);
bool toBool(const QJsonValue &value, const QString &path);
// Exact: 2^53 + 1 stays 2^53 + 1; a fraction or an out-of-range number is a
// type mismatch rather than a silently rounded value.
qint64 toInt64(const QJsonValue &value, const QString &path);
quint64 toUInt64(const QJsonValue &value, const QString &path);
int toInt(const QJsonValue &value, const QString &path);
double toDouble(const QJsonValue &value, const QString &path);
QJsonObject toObject(const QJsonValue &value, const QString &path);
QJsonArray toArray(const QJsonValue &value, const QString &path);

// Strict reading of one JSON object. A missing key and null both read as
// absent for the optional getters; the required getters throw KeyNotFound
// (missing) or ValueNotFound (null); a value of the wrong type always throws.
class Reader
{
public:
    explicit Reader(QJsonObject object, QString path = {});

    const QJsonObject &object() const { return m_object; }
    const QString &path() const { return m_path; }
    QString pathOf(QStringView key) const;

    // Present and not null.
    bool has(QStringView key) const;
    bool contains(QStringView key) const { return m_object.contains(key); }
    QJsonValue raw(QStringView key) const { return m_object.value(key); }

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
    QJsonArray array(QStringView key) const;
    std::optional<QJsonArray> optArray(QStringView key) const;
    QStringList stringList(QStringView key) const;
    std::optional<QStringList> optStringList(QStringView key) const;

    // Decodes every element with `decode(elementReader)`; any failure fails the list.
    template<typename T>
    QList<T> objectList(QStringView key, const std::function<T(const Reader &)> &decode) const
    {
        return decodeObjects<T>(array(key), pathOf(key), decode);
    }
    template<typename T>
    std::optional<QList<T>> optObjectList(QStringView key,
                                          const std::function<T(const Reader &)> &decode) const
    {
        const auto a = optArray(key);
        if (!a)
            return std::nullopt;
        return decodeObjects<T>(*a, pathOf(key), decode);
    }

    template<typename T>
    static QList<T> decodeObjects(const QJsonArray &array, const QString &path,
                                  const std::function<T(const Reader &)> &decode)
    {
        QList<T> out;
        out.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QString elementPath = path + u'[' + QString::number(i) + u']';
            out.append(decode(Reader(toObject(array.at(i), elementPath), elementPath)));
        }
        return out;
    }

private:
    QJsonValue required(QStringView key) const;
    std::optional<QJsonValue> optional(QStringView key) const;

    QJsonObject m_object;
    QString m_path;
};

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

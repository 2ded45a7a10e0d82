#pragma once

#include "core/Json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <utility>

namespace vantor::engine {

// The engine's reader turns snake_case keys into field names and leaves a key
// without "_" as it is, so a field also arrives under its own camel-case name
// ("msgCount" as well as "msg_count"). The records read the snake_case keys;
// the reader matches keys by field name (json::KeyRule::FieldNames), so both
// spellings answer. The aliases name the fields a record reads in both
// spellings; the rule covers them all.
using KeyAlias = std::pair<QStringView, QStringView>; // snake_case key, field name

inline json::Reader engineReader(const json::Reader &in)
{
    return in.withKeyRule(json::KeyRule::FieldNames);
}

inline json::Reader engineReader(const json::Reader &in, std::initializer_list<KeyAlias>)
{
    return engineReader(in);
}

// An engine answer or payload parsed with the engine's key rule at its root,
// so that it holds for every key of every object read from it, at any depth,
// whether or not a nested record asks for the rule itself.
inline json::Reader parseEngineObject(QByteArrayView bytes)
{
    return engineReader(json::parseObject(bytes));
}

// Writes a point in time the way the engine writes its own.
inline QJsonValue engineDateValue(const QDateTime &time)
{
    return json::formatInternetDate(time, true);
}

// Members of records: present ones written, absent ones left out. Maps keep
// their keys as they stand (names, not field names).
inline std::optional<QMap<QString, QString>> optTextMap(const json::Reader &r, QStringView key)
{
    const auto object = r.optObject(key);
    if (!object)
        return std::nullopt;
    QMap<QString, QString> out;
    for (const auto &[name, value] : object->members())
        out.insert(name, value.toString());
    return out;
}

inline void insertTextMap(QJsonObject &o, QStringView key,
                          const std::optional<QMap<QString, QString>> &map)
{
    if (!map)
        return;
    QJsonObject out;
    for (auto it = map->cbegin(); it != map->cend(); ++it)
        out.insert(it.key(), it.value());
    o.insert(key, out);
}

inline void insertStringList(QJsonObject &o, QStringView key,
                             const std::optional<QStringList> &list)
{
    if (list)
        o.insert(key, QJsonArray::fromStringList(*list));
}

template<typename T>
std::optional<T> optRecord(const json::Reader &r, QStringView key)
{
    const auto object = r.optObject(key);
    if (!object)
        return std::nullopt;
    return T::fromJson(*object);
}

template<typename T>
void insertRecord(QJsonObject &o, QStringView key, const std::optional<T> &record)
{
    if (record)
        o.insert(key, record->toJson());
}

template<typename T>
void insertRecords(QJsonObject &o, QStringView key, const std::optional<QList<T>> &list)
{
    if (!list)
        return;
    QJsonArray out;
    for (const T &item : *list)
        out.append(item.toJson());
    o.insert(key, out);
}

// A map from a name to a record; the names stay as they are.
template<typename T>
std::optional<QMap<QString, T>> optRecordMap(const json::Reader &r, QStringView key)
{
    const auto object = r.optObject(key);
    if (!object)
        return std::nullopt;
    QMap<QString, T> out;
    for (const auto &[name, value] : object->members())
        out.insert(name, T::fromJson(value.toObject()));
    return out;
}

// The same for a map a person browses: an entry that cannot be read is
// logged as one unreadable `what` and left out (json::Array::readableObjects).
template<typename T>
std::optional<QMap<QString, T>> optReadableRecordMap(const json::Reader &r, QStringView key,
                                                     QStringView what)
{
    const auto object = r.optObject(key);
    if (!object)
        return std::nullopt;
    QMap<QString, T> out;
    for (const auto &[name, value] : object->members()) {
        try {
            out.insert(name, T::fromJson(value.toObject()));
        } catch (const json::DecodeError &error) {
            json::logUnreadableRecord(what, error);
        }
    }
    return out;
}

template<typename T>
void insertRecordMap(QJsonObject &o, QStringView key, const std::optional<QMap<QString, T>> &map)
{
    if (!map)
        return;
    QJsonObject out;
    for (auto it = map->cbegin(); it != map->cend(); ++it)
        out.insert(it.key(), it.value().toJson());
    o.insert(key, out);
}

// Whether `text` is exactly one of `tokens`.
inline bool isOneOf(const QString &text, std::initializer_list<QStringView> tokens)
{
    for (QStringView token : tokens) {
        if (text == token)
            return true;
    }
    return false;
}

} // namespace vantor::engine

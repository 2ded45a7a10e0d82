#pragma once

#include "core/Json.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

namespace vantor::cloud {

// The cloud's snake-case reading converts a document's snake_case keys to
// field names before matching, so a key written as the field name itself
// ("userId") is accepted beside the wire key ("user_id"). The wire key wins
// when both are present.
inline QStringView snakeKey(const json::Reader &reader, QStringView wireKey, QStringView fieldName)
{
    return reader.contains(wireKey) || !reader.contains(fieldName) ? wireKey : fieldName;
}

// A whole answer body that must be a JSON array of objects; one bad element
// fails the list.
template<typename T>
QList<T> decodeObjectArray(const QByteArray &body,
                           const std::function<T(const json::Reader &)> &decode)
{
    return json::Reader::decodeObjects<T>(json::parseArray(body), QString(), decode);
}

// A whole answer body that must be a JSON object.
inline json::Reader readObject(const QByteArray &body)
{
    return json::Reader(json::parseObject(body));
}

// The date rule of the channel records: an internet date-time with
// fractional seconds, else without; anything else fails with
// "Cannot parse date: <text>".
QDateTime decodeChannelDate(const QString &text, const QString &path = {});

// The date rule of the meeting transcription records: the same forms, but a
// failure reads "Invalid ISO-8601 date: <text>".
QDateTime decodeMeetingDate(const json::Reader &reader, QStringView key);
std::optional<QDateTime> decodeOptionalMeetingDate(const json::Reader &reader, QStringView key);

// A UUID in its 36-character hyphenated form, either letter case.
QUuid decodeUuid(const json::Reader &reader, QStringView key);
// An address as sent; an empty or malformed text fails.
QUrl decodeUrl(const QString &text, const QString &path);

// The bytes as UTF-8 text; nothing when they are not valid UTF-8.
std::optional<QString> strictUtf8(const QByteArray &bytes);

// The lower-case hyphenated text of a UUID, as the meeting routes write it.
QString lowerUuidString(const QUuid &uuid);

} // namespace vantor::cloud

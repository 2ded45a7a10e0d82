#pragma once

#include "core/Json.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <utility>

namespace vantor::cloud {

// The cloud's snake-case reading: a document's snake_case keys are converted
// to field names before matching, so "user_id" and "userId" both answer; the
// one with "_" wins when both are there.
inline json::Reader snakeCase(const json::Reader &reader)
{
    return reader.withKeyRule(json::KeyRule::FieldNames);
}

// A whole answer body that must be a JSON array of objects; an element that
// cannot be read is logged as one unreadable `what` and left out, so that one
// damaged record never hides the others.
template<typename T, typename Decode>
QList<T> decodeObjectArray(const QByteArray &body, Decode &&decode, QStringView what)
{
    return json::parseArray(body).readableObjects<T>(std::forward<Decode>(decode), what);
}

// A whole answer body that must be a JSON object.
inline json::Reader readObject(const QByteArray &body)
{
    return json::parseObject(body);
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

// The lower-case hyphenated text of a UUID, as the meeting routes write it.
QString lowerUuidString(const QUuid &uuid);

} // namespace vantor::cloud

/*
 * Turns the text of single JSON members into Qt dates, UUIDs and URLs for the record decoders.
 * Text that does not fit ends in a DecodeError thrown here with the member's path, except for
 * channel dates, where parseEngineDate does the checking.
 */
#include "cloud/records/CloudJson.h"

namespace vantor::cloud {

using json::DecodeError;

QDateTime decodeChannelDate(const QString &text, const QString &path)
{
    return json::parseEngineDate(text, path);
}

QDateTime decodeMeetingDate(const json::Reader &reader, QStringView key)
{
    const QString text = reader.string(key);
    if (auto date = json::tryParseEngineDate(text))
        return *date;
    throw DecodeError(DecodeError::Kind::DataCorrupted, reader.pathOf(key),
                      QStringLiteral("Invalid ISO-8601 date: ") + text);
}

std::optional<QDateTime> decodeOptionalMeetingDate(const json::Reader &reader, QStringView key)
{
    // Nothing is returned just when has() says no; a present member with bad date text still
    // throws.
    if (!reader.has(key))
        return std::nullopt;
    return decodeMeetingDate(reader, key);
}

QUuid decodeUuid(const json::Reader &reader, QStringView key)
{
    const QString text = reader.string(key);
    // fromString also takes a braced UUID of 38 characters, so the length is tested first. A
    // failed parse and the all-zero UUID both give a null value, and both are refused.
    const QUuid uuid = text.size() == 36 ? QUuid::fromString(text) : QUuid();
    if (uuid.isNull())
        throw DecodeError(DecodeError::Kind::DataCorrupted, reader.pathOf(key),
                          QStringLiteral("Attempted to decode UUID from invalid UUID string."));
    return uuid;
}

QUrl decodeUrl(const QString &text, const QString &path)
{
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        throw DecodeError(DecodeError::Kind::DataCorrupted, path,
                          QStringLiteral("Invalid URL string: ") + text);
    return url;
}

QString lowerUuidString(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toLower();
}

} // namespace vantor::cloud

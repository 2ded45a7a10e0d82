/*
 * Turns the JSON body of a failed cloud call into optional members and picks from them a text to
 * show. Parsing is all or nothing: one listed member of an unexpected type makes fromText return a
 * body with nothing set, even if earlier members were read well, and serverText then gives the
 * caller's fallback. Texts taken from the body are shortened, while the fallback is returned as it
 * came.
 */
#include "app/connectors/core/APIErrorBody.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vantor::app {

namespace {

// A member that is absent or null reads as absent; one of another type
// spoils the whole body.
bool readOptionalText(const QJsonObject &object, const char *key, std::optional<QString> &out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

} // namespace

APIErrorBody APIErrorBody::fromText(const QString &text)
{
    if (text.isEmpty())
        return {};
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    // Valid JSON is not enough: an array such as [1] parses without error and still gives the
    // empty body.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return {};
    const QJsonObject object = document.object();
    APIErrorBody body;
    if (!readOptionalText(object, "error", body.error)
        || !readOptionalText(object, "code", body.code)
        || !readOptionalText(object, "message", body.message))
        return {};
    const QJsonValue errors = object.value(QLatin1String("errors"));
    // An absent or null "errors" leaves the member unset, while {} sets it to an empty map, so the
    // two stay distinguishable.
    if (!errors.isUndefined() && !errors.isNull()) {
        if (!errors.isObject())
            return {};
        QMap<QString, APIFieldError> fields;
        const QJsonObject entries = errors.toObject();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            // A null entry is skipped and the others are kept; an entry that is a string or number
            // discards the whole body.
            if (entry->isNull())
                continue;
            if (!entry->isObject())
                return {};
            APIFieldError field;
            const QJsonObject fieldObject = entry->toObject();
            if (!readOptionalText(fieldObject, "code", field.code)
                || !readOptionalText(fieldObject, "message", field.message))
                return {};
            fields.insert(entry.key(), field);
        }
        body.errors = std::move(fields);
    }
    return body;
}

QString APIErrorBody::serverText(const QString &fallback) const
{
    if (message)
        return boundedServerText(*message);
    if (error)
        return boundedServerText(*error);
    return fallback;
}

QString boundedServerText(const QString &text)
{
    constexpr qsizetype limit = 200;
    if (text.size() <= limit)
        return text;
    // Lengths are UTF-16 units: 200 pass unchanged, 250 come back as 201 with the ellipsis.
    return text.left(limit) + QChar(0x2026);
}

} // namespace vantor::app

#pragma once

// The body of a failed cloud call of the channel registrations.

#include <QMap>
#include <QString>

#include <optional>

namespace vantor::app {

// One entry of an error body's "errors" object.
struct APIFieldError
{
    std::optional<QString> code;
    std::optional<QString> message;
    bool operator==(const APIFieldError &) const = default;
};

// The body of a failed cloud call; every member may be absent.
struct APIErrorBody
{
    std::optional<QString> error;
    std::optional<QString> code;
    std::optional<QString> message;
    std::optional<QMap<QString, APIFieldError>> errors;
    bool operator==(const APIErrorBody &) const = default;

    // All members absent for text that is not a JSON object or holds a
    // listed member of another type.
    static APIErrorBody fromText(const QString &text);
    // "message", else "error" (an empty text counts), else `fallback`.
    QString serverText(const QString &fallback) const;
};

// Text from the cloud shown in the page: cut at 200 characters plus "…".
QString boundedServerText(const QString &text);

} // namespace vantor::app

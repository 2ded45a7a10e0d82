#pragma once

// Small text helpers of the engine route tests: JSON written with single
// quotes, compact JSON, and what the stand-in recorded of a request.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace vantor::test {

// JSON text written with single quotes, which become double quotes.
inline QByteArray j(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

inline QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The JSON body of a request the stand-in recorded.
inline QJsonObject bodyOf(const QJsonObject &request)
{
    return QJsonDocument::fromJson(request[u"body"].toString().toUtf8()).object();
}

// A header of a recorded request, its name in any letter case.
inline QString headerOf(const QJsonObject &request, const QString &name)
{
    const QJsonObject headers = request[u"headers"].toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value().toString();
    }
    return {};
}

} // namespace vantor::test

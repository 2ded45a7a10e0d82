#pragma once

#include "support/StubProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

namespace vantor::test {

// The JSON bodies of the requests a stand-in recorded to `path`, oldest first.
inline QList<QJsonObject> requestBodies(StubProcess &stub, const QString &path)
{
    QList<QJsonObject> bodies;
    for (const QJsonValue &request : stub.requests(path))
        bodies.append(QJsonDocument::fromJson(
                              request.toObject().value(QStringLiteral("body")).toString().toUtf8())
                              .object());
    return bodies;
}

// A recorded request's headers by their names in lower case.
inline QJsonObject requestHeaders(const QJsonObject &request)
{
    const QJsonObject sent = request.value(QStringLiteral("headers")).toObject();
    QJsonObject headers;
    for (auto it = sent.begin(); it != sent.end(); ++it)
        headers.insert(it.key().toLower(), it.value());
    return headers;
}

} // namespace vantor::test

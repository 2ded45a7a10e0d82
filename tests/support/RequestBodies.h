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

} // namespace vantor::test

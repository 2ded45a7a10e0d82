#pragma once

#include <QJsonObject>
#include <QJsonValue>

namespace vantor::engine {

// The engine's event decoder matches keys after turning snake_case into field
// names ("session_id" -> "sessionId"; a key without "_" stays as it is), in
// every object at any depth. Records then read the field names alone, so
// "session_id" and "sessionId" both arrive, while "sessionID" matches nothing.
// When two keys convert to the same name, the snake_case one wins.
QJsonValue withFieldNameKeys(const QJsonValue &value);
QJsonObject withFieldNameKeys(const QJsonObject &object);

} // namespace vantor::engine

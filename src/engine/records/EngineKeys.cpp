#include "engine/records/EngineKeys.h"

#include "core/Json.h"

#include <QJsonArray>

namespace vantor::engine {

QJsonObject withFieldNameKeys(const QJsonObject &object)
{
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        const QString converted = json::fromSnakeCase(key);
        if (converted == key && out.contains(converted))
            continue; // an already converted snake_case key holds this name
        out.insert(converted, withFieldNameKeys(it.value()));
    }
    return out;
}

QJsonValue withFieldNameKeys(const QJsonValue &value)
{
    if (value.isObject())
        return withFieldNameKeys(value.toObject());
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &element : value.toArray())
            out.append(withFieldNameKeys(element));
        return out;
    }
    return value;
}

} // namespace vantor::engine

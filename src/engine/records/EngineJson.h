#pragma once

#include "core/Json.h"

#include <QJsonObject>

#include <initializer_list>
#include <utility>

namespace vantor::engine {

// The engine's reader turns snake_case keys into field names and leaves a key
// without "_" as it is, so a field also arrives under its own camel-case name
// ("msgCount" as well as "msg_count"). Copies each camel-case key to its
// snake_case key when only the camel-case one is present; the records then read
// the snake_case keys alone.
using KeyAlias = std::pair<QStringView, QStringView>; // snake_case key, field name

inline json::Reader engineReader(const json::Reader &in, std::initializer_list<KeyAlias> aliases)
{
    QJsonObject object = in.object();
    for (const auto &[snake, camel] : aliases) {
        if (!object.contains(snake) && object.contains(camel))
            object.insert(snake, object.value(camel));
    }
    return json::Reader(std::move(object), in.path());
}

// Writes a point in time the way the engine writes its own.
inline QJsonValue engineDateValue(const QDateTime &time)
{
    return json::formatInternetDate(time, true);
}

} // namespace vantor::engine

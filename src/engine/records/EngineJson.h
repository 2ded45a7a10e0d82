#pragma once

#include "core/Json.h"

#include <QJsonObject>

#include <initializer_list>
#include <utility>

namespace vantor::engine {

// The engine's reader turns snake_case keys into field names and leaves a key
// without "_" as it is, so a field also arrives under its own camel-case name
// ("msgCount" as well as "msg_count"). The records read the snake_case keys;
// the reader matches keys by field name (json::KeyRule::FieldNames), so both
// spellings answer. The aliases name the fields a record reads in both
// spellings; the rule covers them all.
using KeyAlias = std::pair<QStringView, QStringView>; // snake_case key, field name

inline json::Reader engineReader(const json::Reader &in)
{
    return in.withKeyRule(json::KeyRule::FieldNames);
}

inline json::Reader engineReader(const json::Reader &in, std::initializer_list<KeyAlias>)
{
    return engineReader(in);
}

// An engine answer or payload parsed with the engine's key rule at its root,
// so that it holds for every key of every object read from it, at any depth,
// whether or not a nested record asks for the rule itself.
inline json::Reader parseEngineObject(QByteArrayView bytes)
{
    return engineReader(json::parseObject(bytes));
}

// Writes a point in time the way the engine writes its own.
inline QJsonValue engineDateValue(const QDateTime &time)
{
    return json::formatInternetDate(time, true);
}

} // namespace vantor::engine

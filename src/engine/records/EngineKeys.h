#pragma once

#include "core/Json.h"

namespace vantor::engine {

// The engine's event decoder matches keys by their field name ("session_id"
// -> "sessionId"; a key without "_" stays as it is), in every object at any
// depth. Records then ask for the field names alone, so "session_id" and
// "sessionId" both answer, while "sessionID" matches nothing. When two keys of
// one object have the same field name, the snake_case one wins. Nothing is
// converted or copied: the reader compares each key with the asked field
// name as it looks it up (json::KeyRule::FieldNames).
inline json::Reader withFieldNameKeys(json::Reader reader)
{
    return std::move(reader).withKeyRule(json::KeyRule::FieldNames);
}

} // namespace vantor::engine

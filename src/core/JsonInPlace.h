#pragma once

#include "core/Json.h"

namespace vantor::json {

// Spare bytes past the end of a text that the parser may read (never
// change). A text whose array has this much spare capacity is parsed where
// it is, so that a large one is never held twice; any other text is copied
// first, as parseObject does.
inline constexpr qsizetype kParsePadding = 64;
Reader parseObjectInPlace(const QByteArray &bytes, KeyRule rule = KeyRule::Exact);

} // namespace vantor::json

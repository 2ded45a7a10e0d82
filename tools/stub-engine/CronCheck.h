#pragma once

// Whether the stand-in takes a schedule's cron expression, as the engine's
// schedule routes check it before they store a schedule. On refusal `error`
// (when given) says why, in the words the schedule routes answer with.

#include <string>

namespace stub {

bool stubCronAccepts(const std::string &expr, std::string *error);

} // namespace stub

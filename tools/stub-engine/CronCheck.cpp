#include "CronCheck.h"

namespace stub {

// Takes every expression for now: the schedule routes already call it where
// the engine checks the cron.
bool stubCronAccepts(const std::string &, std::string *)
{
    return true;
}

} // namespace stub

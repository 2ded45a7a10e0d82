#include "meeting/recording/HostTime.h"

#include <chrono>

namespace vantor::meeting {

quint64 HostTime::now()
{
    // steady_clock is CLOCK_MONOTONIC on Linux.
    using namespace std::chrono;
    return quint64(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace vantor::meeting

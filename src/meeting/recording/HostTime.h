#pragma once

#include <QtGlobal>

namespace vantor::meeting {

// The host clock that capture timestamps and track clocks count in: the
// monotonic clock in nanoseconds, the clock the sound server's timing uses.
// Unlike platform::Clock's boot-time clock it stands still while the machine
// sleeps, as the audio devices do.
namespace HostTime {

inline constexpr double ticksPerSecond = 1e9;

// The current host time in ticks.
quint64 now();

} // namespace HostTime

} // namespace vantor::meeting

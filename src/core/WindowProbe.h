#pragma once

// Timing marks for the window benchmark (scripts/bench-window). Off unless
// the process was started with VANTOR_WINDOW_PROBE=1: then every mark is one
// line on standard error,
//
//   VPROBE <monotonic ns> <name> <detail> <GUI thread CPU ns>
//
// the clock being the system's monotonic one, which the benchmark's driver
// reads too, and the CPU time the one of the thread that made the mark when
// it is the GUI thread (-1 otherwise). A mark costs one branch when off.

#include <QByteArray>

namespace vantor::windowprobe {

bool enabled();

// Writes the mark; `detail` is one word (or a number), never user text.
void mark(const char *name, const QByteArray &detail = QByteArrayLiteral("-"));

// The mark, the first time `name` is marked in this process only.
void markOnce(const char *name, const QByteArray &detail = QByteArrayLiteral("-"));

// The monotonic clock, in nanoseconds.
qint64 nowNs();

// The CPU time the calling thread has used, in nanoseconds.
qint64 threadCpuNs();

} // namespace vantor::windowprobe

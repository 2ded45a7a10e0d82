#pragma once

#include <QByteArray>
#include <QLatin1StringView>

namespace vantor::TranscriptEngineFlags {

// The name under which the web engine offers pages a garbage collection. The
// transcript page asks for one after it replaced a conversation: what the
// old conversation held is otherwise freed only when the engine's heap has
// grown enough, and the renderer keeps the memory of that growth.
inline constexpr QLatin1StringView collectorName {"vdCollectGarbage"};

// The environment variable the web engine reads its switches from.
inline constexpr char flagsVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";

// `current` (the variable's value) with the switch that offers the
// collection added. A value that sets the script engine's flags itself is
// kept as it is: the engine takes only one such switch, and the user's
// choice wins (the page then does without the collection).
QByteArray withCollector(const QByteArray &current);

// Adds the switch to the environment; must run before the web engine
// is loaded (platform/WebEngine.h).
void apply();

} // namespace vantor::TranscriptEngineFlags

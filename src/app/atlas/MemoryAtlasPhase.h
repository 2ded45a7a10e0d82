#pragma once

#include "engine/memory/MemoryAtlasGraphBuilder.h"
#include "engine/records/DaemonStatus.h"

#include <QString>

#include <optional>

namespace vantor {

// What the Memory Atlas page shows.
struct MemoryAtlasPhase
{
    enum class Kind { Ready, Loading, Unsupported, Onboarding, Building, Repair, Sparse, Failed };

    Kind kind = Kind::Loading;
    QString dataScript; // Ready only

    friend bool operator==(const MemoryAtlasPhase &, const MemoryAtlasPhase &) = default;

    // The phase a finished load leads to. `memoryStatus` is the engine's
    // memory status now; nothing while the engine has not reported it.
    static MemoryAtlasPhase afterLoad(const MemoryAtlasGraphBuilder::BuildResult &result,
                                      const std::optional<MemoryStatus> &memoryStatus);

    // Whether a change of the engine's memory status starts a new load: in
    // the phases that depend on it, not once a graph, sparse or failure is shown.
    bool reloadsOnStatusChange() const;
};

// The engine's memory switched on or off; nothing before it reports.
std::optional<bool> memoryEnabled(const std::optional<MemoryStatus> &memoryStatus);

} // namespace vantor

/*
 * Turns the outcome of a graph load, together with the engine's memory status, into the phase the
 * page shows, and tells in which phases a later status change calls for another load. The load
 * result is read first; the memory status matters only when no bundle was found.
 */
#include "MemoryAtlasPhase.h"

namespace vantor {

std::optional<bool> memoryEnabled(const std::optional<MemoryStatus> &memoryStatus)
{
    if (!memoryStatus)
        return std::nullopt;
    // A reported status with any other provider word counts as off, so for a missing bundle
    // afterLoad gives Onboarding, not Loading.
    return memoryStatus->provider == u"enabled";
}

MemoryAtlasPhase MemoryAtlasPhase::afterLoad(const MemoryAtlasGraphBuilder::BuildResult &result,
                                             const std::optional<MemoryStatus> &memoryStatus)
{
    using Result = MemoryAtlasGraphBuilder::BuildResult::Kind;
    switch (result.kind) {
    case Result::Ready:
        return {Kind::Ready, result.dataScript};
    case Result::Sparse:
        return {Kind::Sparse, {}};
    case Result::Invalid:
        return {Kind::Failed, {}};
    case Result::Missing:
        // Missing alone leaves the switch and falls to the status checks below.
        break;
    }
    // No bundle yet: repair beats building, and a silent engine keeps the spinner.
    if (memoryStatus && memoryStatus->isQztBinaryTooOld())
        return {Kind::Repair, {}};
    const std::optional<bool> enabled = memoryEnabled(memoryStatus);
    if (!enabled)
        return {Kind::Loading, {}};
    return {*enabled ? Kind::Building : Kind::Onboarding, {}};
}

bool MemoryAtlasPhase::reloadsOnStatusChange() const
{
    switch (kind) {
    case Kind::Loading:
    case Kind::Unsupported:
    case Kind::Onboarding:
    case Kind::Building:
    case Kind::Repair:
        return true;
    case Kind::Ready:
    case Kind::Sparse:
    case Kind::Failed:
        return false;
    }
    return false;
}

} // namespace vantor

#include "engine/computeruse/ComputerUseTopologyState.h"

namespace vantor {

namespace {

std::optional<QDateTime> captureInstant(const QString &capturedAt)
{
    return json::tryParseEngineDate(capturedAt);
}

// Everything but the capture time.
bool sameContent(const ComputerUseDisplayTopology &a, const ComputerUseDisplayTopology &b)
{
    return a.schemaVersion == b.schemaVersion && a.topologyId == b.topologyId
            && a.helperBootId == b.helperBootId && a.mainDisplayId == b.mainDisplayId
            && a.displays == b.displays;
}

} // namespace

void ComputerUseTopologyState::store(const ComputerUseDisplayTopology &topology)
{
    m_currentTopology = topology;
    m_isInvalidated = false;
    m_invalidationBaselineInstant.reset();
}

ComputerUseTopologyState::Result
ComputerUseTopologyState::update(const ComputerUseDisplayTopology &next)
{
    using C = Result::Case;
    if (const auto invalid = next.validate()) {
        invalidate();
        return Result::rejected(*invalid);
    }
    if (m_retiredHelperBootIDs.contains(next.helperBootId)
        || m_retiredTopologyIDs.contains(next.topologyId))
        return C::ignoredRetiredIdentity;
    if (!m_currentTopology) {
        store(next);
        return C::applied;
    }
    const ComputerUseDisplayTopology &held = *m_currentTopology;
    const bool sameBoot = next.helperBootId == held.helperBootId;
    const bool sameTopology = next.topologyId == held.topologyId;
    if (sameBoot != sameTopology) {
        invalidate();
        return C::rejectedUntrustedForeignIdentity;
    }
    if (!sameBoot) {
        // A new helper boot with a new topology.
        m_retiredHelperBootIDs.insert(held.helperBootId);
        m_retiredTopologyIDs.insert(held.topologyId);
        store(next);
        return C::applied;
    }
    if (next.generation < held.generation)
        return C::ignoredDuplicateOrOlder;
    if (next.generation == held.generation) {
        if (!sameContent(next, held)) {
            invalidate();
            return C::rejectedGenerationConflict;
        }
        if (!m_isInvalidated)
            return C::ignoredDuplicateOrOlder;
        // Recovery needs proof of a capture after the invalidation.
        const std::optional<QDateTime> offered = captureInstant(next.capturedAt);
        if (!offered)
            return C::ignoredDuplicateOrOlder;
        const std::optional<QDateTime> threshold = m_invalidationBaselineInstant
                ? m_invalidationBaselineInstant
                : captureInstant(held.capturedAt);
        if (!threshold || !(*offered > *threshold))
            return C::ignoredDuplicateOrOlder;
        store(next);
        return C::recovered;
    }
    const std::optional<QDateTime> offered = captureInstant(next.capturedAt);
    const std::optional<QDateTime> previous = captureInstant(held.capturedAt);
    if (!offered || !previous || !(*offered > *previous)) {
        invalidate();
        return C::rejectedNonMonotonicCapturedAt;
    }
    store(next);
    return C::applied;
}

void ComputerUseTopologyState::invalidate()
{
    m_isInvalidated = true;
    if (!m_currentTopology)
        return;
    const std::optional<QDateTime> captured = captureInstant(m_currentTopology->capturedAt);
    if (!captured)
        return;
    if (!m_invalidationBaselineInstant || *captured > *m_invalidationBaselineInstant)
        m_invalidationBaselineInstant = captured;
}

namespace ComputerUsePointerProjection {

std::optional<ComputerUseAppKitGlobalPoint>
projectActivityPointer(const ComputerUseActivity &activity, const ComputerUseTopologyState &state)
{
    if (!activity.pointer)
        return std::nullopt;
    return projectPointer(*activity.pointer, state);
}

std::optional<ComputerUseAppKitGlobalPoint>
projectPointer(const ComputerUseActivityPointer &pointer, const ComputerUseTopologyState &state)
{
    if (state.isInvalidated() || !state.currentTopology())
        return std::nullopt;
    const ComputerUseDisplayTopology &topology = *state.currentTopology();
    if (pointer.coordinateSpace.rawValue() != u"quartz_global_points")
        return std::nullopt;
    if (pointer.topologyId != topology.topologyId
        || pointer.topologyGeneration != topology.generation)
        return std::nullopt;
    const auto result = ComputerUseCoordinateConverter::appKitPoint(
            {pointer.x, pointer.y}, pointer.displayId,
            {pointer.topologyId, pointer.topologyGeneration}, topology);
    if (const auto *point = std::get_if<ComputerUseAppKitGlobalPoint>(&result))
        return *point;
    return std::nullopt;
}

} // namespace ComputerUsePointerProjection

} // namespace vantor

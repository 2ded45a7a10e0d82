#pragma once

#include "engine/computeruse/ComputerUseActivity.h"
#include "engine/computeruse/ComputerUseDisplayTopology.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>

namespace vantor {

// The result of offering one topology to the state.
struct ComputerUseTopologyUpdateResult
{
    enum class Case {
        rejectedInvalidSnapshot,
        applied,
        recovered,
        ignoredDuplicateOrOlder,
        ignoredRetiredIdentity,
        rejectedUntrustedForeignIdentity,
        rejectedGenerationConflict,
        rejectedNonMonotonicCapturedAt,
        rejectedUnexpectedValidationFailure,
    };
    Case kind = Case::ignoredDuplicateOrOlder;
    // rejectedInvalidSnapshot only.
    std::optional<ComputerUseDisplayTopologyValidationError> validationError;

    ComputerUseTopologyUpdateResult(Case c = Case::ignoredDuplicateOrOlder)
        : kind(c)
    {
    }
    static ComputerUseTopologyUpdateResult rejected(ComputerUseDisplayTopologyValidationError error)
    {
        ComputerUseTopologyUpdateResult r(Case::rejectedInvalidSnapshot);
        r.validationError = std::move(error);
        return r;
    }
    bool operator==(const ComputerUseTopologyUpdateResult &) const = default;
};

// The display topology the application trusts. A snapshot is adopted only
// when it validates and is newer than the held one by generation and
// capture time; a new helper boot that also brings a new topology id
// replaces it and retires the old ids for good. Anything doubtful
// invalidates the state, and an invalidated state projects nothing until a
// newer snapshot, or the same one captured after the invalidation, arrives.
// A plain value: copies are independent.
class ComputerUseTopologyState
{
public:
    using Result = ComputerUseTopologyUpdateResult;

    const std::optional<ComputerUseDisplayTopology> &currentTopology() const
    {
        return m_currentTopology;
    }
    bool isInvalidated() const { return m_isInvalidated; }
    const QSet<QString> &retiredHelperBootIDs() const { return m_retiredHelperBootIDs; }
    const QSet<QString> &retiredTopologyIDs() const { return m_retiredTopologyIDs; }
    const std::optional<QDateTime> &invalidationBaselineInstant() const
    {
        return m_invalidationBaselineInstant;
    }

    // Never fails; every refusal is a result.
    Result update(const ComputerUseDisplayTopology &topology);
    // The held snapshot must not be used; the baseline rises to its capture
    // time and never falls.
    void invalidate();

    bool operator==(const ComputerUseTopologyState &) const = default;

private:
    void store(const ComputerUseDisplayTopology &topology);

    std::optional<ComputerUseDisplayTopology> m_currentTopology;
    bool m_isInvalidated = false;
    QSet<QString> m_retiredHelperBootIDs;
    QSet<QString> m_retiredTopologyIDs;
    std::optional<QDateTime> m_invalidationBaselineInstant;
};

// The agent's pointer through the held topology, in AppKit global points;
// nothing whenever it cannot be trusted.
namespace ComputerUsePointerProjection {

std::optional<ComputerUseAppKitGlobalPoint>
projectActivityPointer(const ComputerUseActivity &activity, const ComputerUseTopologyState &state);
std::optional<ComputerUseAppKitGlobalPoint>
projectPointer(const ComputerUseActivityPointer &pointer, const ComputerUseTopologyState &state);

} // namespace ComputerUsePointerProjection

} // namespace vantor

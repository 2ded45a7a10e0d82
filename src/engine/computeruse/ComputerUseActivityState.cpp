/*
 * Mirrors the current activity of one engine coordinator from numbered events and whole snapshots.
 * Events move the state forward one revision at a time; a gap, an unknown schema or a foreign
 * instance sets m_needsSnapshot, and newer events are then held back until a snapshot is applied.
 * Only a snapshot may switch to another instance, and the instance left behind is remembered so
 * that its late messages are ignored.
 */
#include "engine/computeruse/ComputerUseActivityState.h"

namespace vantor {

namespace {

constexpr qint64 kSchemaVersion = 1;

} // namespace

// A lease in a terminal state counts as no activity, so finished work is not kept as current.
std::optional<ComputerUseActivity>
ComputerUseActivityState::current(const std::optional<ComputerUseActivity> &a)
{
    if (!a || isTerminal(a->leaseState))
        return std::nullopt;
    return a;
}

ComputerUseActivityApplyResult
ComputerUseActivityState::applyEvent(const ComputerUseActivityEvent &event)
{
    using R = ComputerUseActivityApplyResult;
    const QString &instance = event.coordinatorInstanceId;
    if (instance.isEmpty()) {
        m_needsSnapshot = true;
        return R::NeedsSnapshot;
    }
    // Checked before the schema, so that a late message from a retired instance cannot demand a
    // snapshot.
    if (m_retiredCoordinatorInstanceIDs.contains(instance))
        return R::IgnoredRetiredCoordinatorInstance;
    if (event.schemaVersion != kSchemaVersion) {
        m_needsSnapshot = true;
        return R::NeedsSnapshot;
    }
    if (m_coordinatorInstanceID && *m_coordinatorInstanceID != instance) {
        m_needsSnapshot = true;
        return R::NeedsSnapshot;
    }
    // An event may adopt an instance, never switch one; the adoption holds
    // whatever follows.
    if (!m_coordinatorInstanceID)
        m_coordinatorInstanceID = instance;

    // With no revision to compare, the first event sets the baseline whatever its number, unless a
    // snapshot is already due.
    if (!m_revision) {
        if (m_needsSnapshot)
            return R::NeedsSnapshot;
    } else {
        // Compared before r + 1 is formed, so the largest revision cannot
        // overflow: everything after it is a duplicate.
        if (event.revision <= *m_revision)
            return R::IgnoredDuplicateOrOlder;
        if (m_needsSnapshot)
            return R::NeedsSnapshot;
        // At revision 7, event 8 applies but event 10 shows a gap. The revision stays 7, so a
        // following 8 is held back too.
        if (event.revision != *m_revision + 1) {
            m_needsSnapshot = true;
            return R::NeedsSnapshot;
        }
    }
    m_revision = event.revision;
    m_active = current(event.activity);
    return R::Applied;
}

ComputerUseActivityApplyResult
ComputerUseActivityState::applySnapshot(const ComputerUseActivitySnapshot &snapshot)
{
    using R = ComputerUseActivityApplyResult;
    const QString &instance = snapshot.coordinatorInstanceId;
    if (instance.isEmpty()) {
        m_needsSnapshot = true;
        return R::NeedsSnapshot;
    }
    if (m_retiredCoordinatorInstanceIDs.contains(instance))
        return R::IgnoredRetiredCoordinatorInstance;
    if (snapshot.schemaVersion != kSchemaVersion) {
        m_needsSnapshot = true;
        return R::NeedsSnapshot;
    }
    if (!m_coordinatorInstanceID) {
        m_coordinatorInstanceID = instance;
    } else if (*m_coordinatorInstanceID == instance) {
        // An equal revision is normally a duplicate, but after a gap at 7 a snapshot of 7 is
        // accepted and ends the wait. One of 6 is refused even then.
        if (m_revision
            && (snapshot.revision < *m_revision
                || (snapshot.revision == *m_revision && !m_needsSnapshot)))
            return R::IgnoredDuplicateOrOlder;
    } else {
        // A new coordinator instance: the old one is left for good, and its
        // revisions say nothing about the new one's.
        m_retiredCoordinatorInstanceIDs.insert(*m_coordinatorInstanceID);
        m_coordinatorInstanceID = instance;
        m_revision.reset();
        m_active.reset();
        m_needsSnapshot = false;
    }
    // A snapshot carries the whole state, so it may skip revisions; events continue from its
    // number.
    m_revision = snapshot.revision;
    m_active = current(snapshot.active);
    m_needsSnapshot = false;
    return R::Applied;
}

} // namespace vantor

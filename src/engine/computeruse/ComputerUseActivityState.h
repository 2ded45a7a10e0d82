#pragma once

#include "engine/computeruse/ComputerUseActivity.h"

#include <QSet>
#include <QString>

#include <optional>

// The application's mirror of the engine's activity coordinator. Events are
// applied only as the very next revision of the coordinator instance the
// mirror follows; what is old, or comes from an instance the mirror has left,
// is ignored; anything else asks the owner for a fresh snapshot. A snapshot
// re-synchronises the mirror, and one from another instance switches it to
// that instance for good. A plain value: no signals, no locking, one apply at
// a time. When an apply does not answer `Applied`, `revision` and `active`
// are unchanged.

namespace vantor {

enum class ComputerUseActivityApplyResult {
    Applied,
    IgnoredDuplicateOrOlder,
    IgnoredRetiredCoordinatorInstance,
    NeedsSnapshot,
};

class ComputerUseActivityState
{
public:
    ComputerUseActivityState() = default;

    ComputerUseActivityApplyResult applyEvent(const ComputerUseActivityEvent &event);
    ComputerUseActivityApplyResult applySnapshot(const ComputerUseActivitySnapshot &snapshot);

    const std::optional<QString> &coordinatorInstanceID() const { return m_coordinatorInstanceID; }
    std::optional<quint64> revision() const { return m_revision; }
    const std::optional<ComputerUseActivity> &active() const { return m_active; }
    bool needsSnapshot() const { return m_needsSnapshot; }
    // Grows by one each time a snapshot switches instances; only replacing
    // the whole mirror empties it.
    const QSet<QString> &retiredCoordinatorInstanceIDs() const
    {
        return m_retiredCoordinatorInstanceIDs;
    }

    bool operator==(const ComputerUseActivityState &) const = default;

private:
    // Absent when there is none or its lease has ended.
    static std::optional<ComputerUseActivity> current(const std::optional<ComputerUseActivity> &a);

    std::optional<QString> m_coordinatorInstanceID;
    std::optional<quint64> m_revision;
    std::optional<ComputerUseActivity> m_active;
    bool m_needsSnapshot = false;
    QSet<QString> m_retiredCoordinatorInstanceIDs;
};

} // namespace vantor

#pragma once

#include "core/Json.h"
#include "engine/records/ConsequentialRisk.h"

#include <QString>

#include <optional>

namespace vantor {

// One state of the computer-use activity of a lease. Only the members the
// event stream relies on are held here; the open word lists (lease state,
// action phase) stay text.
struct ComputerUseActivity
{
    QString leaseId;
    QString sessionId;
    QString leaseState;
    QString actionPhase;
    std::optional<ConsequentialRiskMarkerV1> consequentialRisk;
    QString timestamp; // "ts", not parsed

    // From an object whose keys are field names (engine/EngineKeys.h); a
    // malformed risk marker fails the whole activity.
    static ComputerUseActivity fromJson(const json::Reader &reader);
    bool operator==(const ComputerUseActivity &) const = default;
};

// One numbered change of the engine's activity coordinator: the envelope and
// the activity's members side by side in one flat object.
struct ComputerUseActivityEvent
{
    qint64 schemaVersion = 0;
    QString coordinatorInstanceId;
    quint64 revision = 0;
    ComputerUseActivity activity;

    static ComputerUseActivityEvent fromJson(const json::Reader &reader);
    bool operator==(const ComputerUseActivityEvent &) const = default;
};

} // namespace vantor

#pragma once

#include "core/Json.h"
#include "engine/computeruse/ComputerUseOpenEnums.h"
#include "engine/computeruse/ConsequentialRisk.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The engine's computer-use activity: what a lease is doing now. Reading
// checks shape and types only (required members present, non-null and of
// their type; optional ones absent or null; unknown members ignored); what a
// schema version or revision means is the activity mirror's business. Keys are
// read by their wire names, which a reader with the engine's key rule matches
// too. Writing leaves absent optionals out.

namespace vantor {

class WireJsonObject;

// The pointer position of an action.
struct ComputerUseActivityPointer
{
    quint32 displayId = 0;
    QString topologyId;
    quint64 topologyGeneration = 0;
    double x = 0;
    double y = 0;
    ComputerUsePointerCoordinateSpace coordinateSpace =
            ComputerUsePointerCoordinateSpace::Case::QuartzGlobalPoints;

    static ComputerUseActivityPointer fromJson(const json::Reader &object);
    QByteArray toJson() const;
    bool operator==(const ComputerUseActivityPointer &) const = default;
};

// One state of the computer-use activity of a lease.
struct ComputerUseActivity
{
    QString leaseId;
    QString sessionId;
    std::optional<QString> actionId;
    std::optional<QString> toolUseId;
    std::optional<ComputerUseSourceKind> sourceKind;
    std::optional<QString> sourceLabel;
    std::optional<QString> targetBundleId;
    std::optional<QString> targetAppName;
    std::optional<ComputerUseActionKind> actionKind;
    ComputerUseLeaseState leaseState = ComputerUseLeaseState::Case::Active;
    ComputerUseActionPhase actionPhase = ComputerUseActionPhase::Case::Idle;
    std::optional<ComputerUseActionResult> actionResult;
    std::optional<ComputerUseExecutionPath> executionPath;
    std::optional<ComputerUseExecutionLane> executionLane;
    std::optional<bool> foregroundFallback;
    std::optional<ComputerUseActivityPointer> pointer;
    std::optional<QString> failureCode;
    // Read by the marker's strict decoding: a marker that breaks its key,
    // schema, required, intent id or expiry-form rule fails the activity.
    std::optional<ConsequentialRiskMarkerV1> consequentialRisk;
    QString timestamp; // "ts", as sent; not parsed

    static ComputerUseActivity fromJson(const json::Reader &object);
    void writeMembers(WireJsonObject &out) const;
    QByteArray toJson() const;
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

    static ComputerUseActivityEvent fromJson(const json::Reader &object);
    QByteArray toJson() const;
    bool operator==(const ComputerUseActivityEvent &) const = default;
};

// The whole current state of one coordinator instance; "active" is a nested
// object, absent or null when nothing is current.
struct ComputerUseActivitySnapshot
{
    qint64 schemaVersion = 0;
    QString coordinatorInstanceId;
    quint64 revision = 0;
    std::optional<ComputerUseActivity> active;

    static ComputerUseActivitySnapshot fromJson(const json::Reader &object);
    QByteArray toJson() const;
    bool operator==(const ComputerUseActivitySnapshot &) const = default;
};

} // namespace vantor

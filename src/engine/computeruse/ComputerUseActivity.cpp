/*
 * Converts computer-use activity between the engine's JSON and the records, in both directions. An
 * event is flat: its envelope and its activity are read from the same object and written into the
 * same object. A snapshot nests the activity under "active" instead. Both forms share
 * ComputerUseActivity's reading and writing, so a member added there must be added to fromJson and
 * writeMembers together, or it is lost on a round trip.
 */
#include "engine/computeruse/ComputerUseActivity.h"

#include "engine/computeruse/WireJsonWriter.h"

namespace vantor {

namespace {

// The envelope members of an event or snapshot.
WireJsonObject envelope(qint64 schemaVersion, const QString &coordinatorInstanceId,
                        quint64 revision)
{
    // Shared by events and snapshots so that their three leading members keep the same names and
    // types; the caller adds the rest to the returned object.
    WireJsonObject out;
    out.int64(u"schema_version", schemaVersion)
            .string(u"coordinator_instance_id", coordinatorInstanceId)
            .uint64(u"revision", revision);
    return out;
}

// Writes an open enum by its raw text, or leaves the key out when there is no value. The required
// enums are written directly instead.
template<typename Enum>
void writeOptional(WireJsonObject &out, QStringView key, const std::optional<Enum> &value)
{
    if (value)
        out.string(key, value->rawValue());
}

} // namespace

ComputerUseActivityPointer ComputerUseActivityPointer::fromJson(const json::Reader &r)
{
    ComputerUseActivityPointer p;
    // Read through a 32-bit helper because the field is a quint32; toJson widens it to 64 bits,
    // which loses nothing.
    p.displayId = readUInt32(r, u"display_id");
    p.topologyId = r.string(u"topology_id");
    p.topologyGeneration = r.uint64(u"topology_generation");
    p.x = r.number(u"x");
    p.y = r.number(u"y");
    p.coordinateSpace = ComputerUsePointerCoordinateSpace::read(r, u"coordinate_space");
    return p;
}

QByteArray ComputerUseActivityPointer::toJson() const
{
    return WireJsonObject()
            .uint64(u"display_id", displayId)
            .string(u"topology_id", topologyId)
            .uint64(u"topology_generation", topologyGeneration)
            .number(u"x", x)
            .number(u"y", y)
            .string(u"coordinate_space", coordinateSpace.rawValue())
            .toJson();
}

// The reader may stand on a nested object or on a whole flat event. Envelope members do no harm in
// the second case, since unknown members are ignored.
ComputerUseActivity ComputerUseActivity::fromJson(const json::Reader &r)
{
    ComputerUseActivity a;
    a.leaseId = r.string(u"lease_id");
    a.sessionId = r.string(u"session_id");
    a.actionId = r.optString(u"action_id");
    a.toolUseId = r.optString(u"tool_use_id");
    a.sourceKind = ComputerUseSourceKind::readOptional(r, u"source_kind");
    a.sourceLabel = r.optString(u"source_label");
    a.targetBundleId = r.optString(u"target_bundle_id");
    a.targetAppName = r.optString(u"target_app_name");
    a.actionKind = ComputerUseActionKind::readOptional(r, u"action_kind");
    // Lease state and action phase are required, unlike the other enums here, so an activity
    // lacking either is not accepted.
    a.leaseState = ComputerUseLeaseState::read(r, u"lease_state");
    a.actionPhase = ComputerUseActionPhase::read(r, u"action_phase");
    a.actionResult = ComputerUseActionResult::readOptional(r, u"action_result");
    a.executionPath = ComputerUseExecutionPath::readOptional(r, u"execution_path");
    a.executionLane = ComputerUseExecutionLane::readOptional(r, u"execution_lane");
    a.foregroundFallback = r.optBool(u"foreground_fallback");
    // An absent or null pointer leaves the field empty. A pointer that is present must be
    // complete, because its members are all read as required.
    if (const auto pointer = r.optObject(u"pointer"))
        a.pointer = ComputerUseActivityPointer::fromJson(*pointer);
    a.failureCode = r.optString(u"failure_code");
    if (const auto marker = r.optObject(u"consequential_risk"))
        a.consequentialRisk = ConsequentialRiskMarkerV1::fromJson(*marker);
    a.timestamp = r.string(u"ts");
    return a;
}

// Adds the members to an object the caller owns instead of making a new one. That lets toJson
// write a standalone activity and lets an event place the same members beside its envelope.
void ComputerUseActivity::writeMembers(WireJsonObject &out) const
{
    out.string(u"lease_id", leaseId).string(u"session_id", sessionId);
    out.optString(u"action_id", actionId).optString(u"tool_use_id", toolUseId);
    writeOptional(out, u"source_kind", sourceKind);
    out.optString(u"source_label", sourceLabel)
            .optString(u"target_bundle_id", targetBundleId)
            .optString(u"target_app_name", targetAppName);
    writeOptional(out, u"action_kind", actionKind);
    out.string(u"lease_state", leaseState.rawValue())
            .string(u"action_phase", actionPhase.rawValue());
    writeOptional(out, u"action_result", actionResult);
    writeOptional(out, u"execution_path", executionPath);
    writeOptional(out, u"execution_lane", executionLane);
    out.optBoolean(u"foreground_fallback", foregroundFallback);
    // The nested object is already serialised, so it goes in raw; written as a string it would
    // arrive quoted and escaped.
    if (pointer)
        out.raw(u"pointer", pointer->toJson());
    out.optString(u"failure_code", failureCode);
    if (consequentialRisk)
        out.raw(u"consequential_risk", consequentialRisk->toJson());
    out.string(u"ts", timestamp);
}

QByteArray ComputerUseActivity::toJson() const
{
    WireJsonObject out;
    writeMembers(out);
    return out.toJson();
}

ComputerUseActivityEvent ComputerUseActivityEvent::fromJson(const json::Reader &r)
{
    ComputerUseActivityEvent e;
    e.schemaVersion = r.int64(u"schema_version");
    e.coordinatorInstanceId = r.string(u"coordinator_instance_id");
    e.revision = r.uint64(u"revision");
    // Passes on the event's own reader, not a child's, because the activity's members lie at the
    // same level as the envelope.
    e.activity = ComputerUseActivity::fromJson(r);
    return e;
}

QByteArray ComputerUseActivityEvent::toJson() const
{
    WireJsonObject out = envelope(schemaVersion, coordinatorInstanceId, revision);
    activity.writeMembers(out);
    return out.toJson();
}

ComputerUseActivitySnapshot ComputerUseActivitySnapshot::fromJson(const json::Reader &r)
{
    ComputerUseActivitySnapshot s;
    s.schemaVersion = r.int64(u"schema_version");
    s.coordinatorInstanceId = r.string(u"coordinator_instance_id");
    s.revision = r.uint64(u"revision");
    // Here the activity has its own reader on the nested object. Absent and null both mean that
    // nothing is current.
    if (const auto active = r.optObject(u"active"))
        s.active = ComputerUseActivity::fromJson(*active);
    return s;
}

QByteArray ComputerUseActivitySnapshot::toJson() const
{
    WireJsonObject out = envelope(schemaVersion, coordinatorInstanceId, revision);
    // With nothing current the key is omitted, not written as null; fromJson reads both the same
    // way.
    if (active)
        out.raw(u"active", active->toJson());
    return out.toJson();
}

} // namespace vantor

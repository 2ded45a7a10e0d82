/*
 * Builds activity records from JSON. The event reader takes its envelope members and passes the
 * same reader on for the activity, since both sit in one object.
 */
#include "engine/records/ComputerUseActivity.h"

namespace vantor {

ComputerUseActivity ComputerUseActivity::fromJson(const json::Reader &r)
{
    ComputerUseActivity activity;
    activity.leaseId = r.string(u"leaseId");
    activity.sessionId = r.string(u"sessionId");
    activity.leaseState = r.string(u"leaseState");
    activity.actionPhase = r.string(u"actionPhase");
    if (r.has(u"consequentialRisk")) {
        try {
            activity.consequentialRisk =
                    ConsequentialRiskMarkerV1::fromJson(r.object(u"consequentialRisk"));
        } catch (const ComputerUseRiskConfirmationWireError &error) {
            // Rethrown as a decode error that carries the member's path, so a bad marker reaches
            // the caller like a bad field of the activity itself.
            throw json::DecodeError(json::DecodeError::Kind::DataCorrupted,
                                    r.pathOf(u"consequentialRisk"), error.message());
        }
    }
    activity.timestamp = r.string(u"ts");
    return activity;
}

ComputerUseActivityEvent ComputerUseActivityEvent::fromJson(const json::Reader &r)
{
    return {r.int64(u"schemaVersion"), r.string(u"coordinatorInstanceId"), r.uint64(u"revision"),
            ComputerUseActivity::fromJson(r)};
}

} // namespace vantor

#pragma once

#include "engine/computeruse/ConsequentialRisk.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>

// The gate for every risk record that comes from the engine and every
// decision that goes back. Reading runs in three stages: the strict scan of
// the whole text (StrictJSONScanner), the structural decoding with exact
// member sets (each record's fromJson), then the checks that need the clock,
// the marker or the posted decision. The first failure ends the call with
// ComputerUseRiskConfirmationWireError; a failure of the JSON reader becomes
// its invalidJSON with the reader's description. Stateless and pure: the
// time is passed in.

namespace vantor::ComputerUseRiskConfirmationCodec {

// Vets the raw text of an activity event or snapshot before it is read:
// strict JSON, at most one member "consequential_risk" anywhere, and a
// non-null one must decode as a marker that is live at `now`.
void validateActivityRiskMemberJSON(QByteArrayView bytes, const QDateTime &now);

ConsequentialRiskMarkerV1 decodeMarker(QByteArrayView bytes, const QDateTime &now);

// A risk intent as the engine serves it for `marker`.
ConsequentialRiskDetailV1
decodeDetail(QByteArrayView bytes, const ConsequentialRiskMarkerV1 &marker, const QDateTime &now);

// "schema_version", "intent_id", "decision"; nothing is written for an
// intent id without its form (invalidIntentID).
QByteArray encodeDecisionRequest(const ConsequentialRiskDecisionRequestV1 &request);

ConsequentialRiskDecisionResponseV1
decodeDecisionResponse(QByteArrayView bytes, QStringView postedIntentID,
                       ConsequentialRiskDecisionRequestV1::Decision postedDecision,
                       const QDateTime &now);

} // namespace vantor::ComputerUseRiskConfirmationCodec

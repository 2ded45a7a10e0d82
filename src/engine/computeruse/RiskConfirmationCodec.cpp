/*
 * Turns raw bytes into checked risk records, and a decision request into bytes. Each decoder works
 * in the same order: the strict scan of the text, the structural decoding through `fromJson`, then
 * the rules that need the clock or the caller's marker or posted decision. A record is returned
 * only after all three stages pass. No state is kept between calls.
 */
#include "engine/computeruse/RiskConfirmationCodec.h"

#include "engine/computeruse/StrictJSONScanner.h"

namespace vantor::ComputerUseRiskConfirmationCodec {

namespace {

using WireError = ComputerUseRiskConfirmationWireError;

const QSet<QString> kQuartzPointPaths {u"target.coordinate_authority.quartz_point.x"_qs,
                                       u"target.coordinate_authority.quartz_point.y"_qs};

// Stage two over bytes the scanner accepted: the reader at its default
// (exact) key rule; its failures become invalidJSON.
template<typename Record>
Record decodeRecord(QByteArrayView bytes)
{
    try {
        // Only reader errors are translated; a wire error thrown by a broken rule passes through
        // unchanged.
        return Record::fromJson(json::parseObject(bytes));
    } catch (const json::DecodeError &error) {
        throw WireError::invalidJSON(error.message());
    }
}

} // namespace

void validateActivityRiskMemberJSON(QByteArrayView bytes, const QDateTime &now)
{
    const QList<QByteArray> markers =
            StrictJSONScanner::scanDocument(bytes, false, {}, QStringLiteral("consequential_risk"));
    if (markers.size() > 1)
        throw WireError::invalidJSON(QStringLiteral("multiple consequential_risk members"));
    // An activity without the member, or with a literal null, passes. The decoded marker is
    // dropped, as only a throw matters here.
    if (markers.size() == 1 && markers.front() != "null")
        decodeMarker(markers.front(), now);
}

ConsequentialRiskMarkerV1 decodeMarker(QByteArrayView bytes, const QDateTime &now)
{
    StrictJSONScanner::scanDocument(bytes, true);
    const auto marker = decodeRecord<ConsequentialRiskMarkerV1>(bytes);
    marker.validate(now);
    return marker;
}

ConsequentialRiskDetailV1
decodeDetail(QByteArrayView bytes, const ConsequentialRiskMarkerV1 &marker, const QDateTime &now)
{
    QList<qsizetype> negativeZeroes;
    StrictJSONScanner::scanDocument(bytes, true, kQuartzPointPaths, {}, &negativeZeroes);
    // A Quartz coordinate written "-0" is negative zero, and its sign is
    // part of the target digest: spell it so that the reader keeps it.
    QByteArray text;
    // `bytes` is a view and will point into `text`, so `text` is declared outside this block to
    // outlive the decoding.
    if (!negativeZeroes.isEmpty()) {
        text = bytes.toByteArray();
        // Goes from the last offset to the first, because each insertion moves everything after it
        // by two bytes. With "-0" at 10 and 20, ".0" goes in at 22 and then at 12, and both read
        // "-0.0".
        for (auto at = negativeZeroes.crbegin(); at != negativeZeroes.crend(); ++at)
            text.insert(*at + 2, ".0");
        bytes = text;
    }
    const auto detail = decodeRecord<ConsequentialRiskDetailV1>(bytes);
    detail.validate(now, marker);
    return detail;
}

QByteArray encodeDecisionRequest(const ConsequentialRiskDecisionRequestV1 &request)
{
    validateRiskIntentID(request.intentID);
    return request.toJson();
}

ConsequentialRiskDecisionResponseV1
decodeDecisionResponse(QByteArrayView bytes, QStringView postedIntentID,
                       ConsequentialRiskDecisionRequestV1::Decision postedDecision,
                       const QDateTime &now)
{
    StrictJSONScanner::scanDocument(bytes, true);
    const auto response = decodeRecord<ConsequentialRiskDecisionResponseV1>(bytes);
    // The posted id and decision come from the caller, so an answer to another intent is refused
    // even if it is well formed.
    response.validate(postedIntentID, postedDecision, now);
    return response;
}

} // namespace vantor::ComputerUseRiskConfirmationCodec

// The strict risk scanner and the risk codec's three decoders. Input: one
// byte choosing the entry point, then the JSON text. Every input must end in
// a result or in the one wire error; any other exception escapes and is
// reported as a crash.
#include "FuzzInput.h"

#include "engine/computeruse/RiskConfirmationCodec.h"
#include "engine/computeruse/StrictJSONScanner.h"

#include <QDateTime>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    namespace Codec = vantor::ComputerUseRiskConfirmationCodec;
    using Decision = vantor::ConsequentialRiskDecisionRequestV1::Decision;
    static const QDateTime now =
            QDateTime::fromString(QStringLiteral("2025-06-15T12:00:00Z"), Qt::ISODate);
    static const vantor::ConsequentialRiskMarkerV1 marker {
            1, true, vantor::ConsequentialRiskKindV1::Send,
            QStringLiteral("cri_WlpaWlpaWlpaWlpaWlpaWg"), QStringLiteral("2025-06-15T12:04:00Z")};
    const QByteArray bytes = vantor::fuzz::bytes(data + 1, size - 1);
    try {
        switch (data[0] % 5) {
        case 0:
            (void)vantor::StrictJSONScanner::scanDocument(
                    bytes, true, {QStringLiteral("a.b"), QStringLiteral("a.[]")},
                    QStringLiteral("consequential_risk"));
            break;
        case 1:
            (void)Codec::decodeMarker(bytes, now);
            break;
        case 2:
            (void)Codec::decodeDetail(bytes, marker, now);
            break;
        case 3:
            (void)Codec::decodeDecisionResponse(
                    bytes, marker.intentID, data[0] & 8 ? Decision::Allow : Decision::Deny, now);
            break;
        default:
            Codec::validateActivityRiskMemberJSON(bytes, now);
        }
    } catch (const vantor::ComputerUseRiskConfirmationWireError &) {
    }
    return 0;
}

// The strict structural decoding of the risk records and their written forms.

#include "engine/computeruse/ConsequentialRisk.h"
#include "engine/computeruse/WireJsonWriter.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

using json::DecodeError;
using json::Reader;
using WireError = ComputerUseRiskConfirmationWireError;
using Authority = ConsequentialRiskCoordinateAuthorityV1;

// This text is both the context of the key-set error and the path of the field error, so both
// kinds of failure in the object name the same place.
const QString kTopologyRefPath = QStringLiteral("target.coordinate_authority.topology_ref");
const QString kSourcePixelPath = QStringLiteral("target.coordinate_authority.source_pixel");
const QString kQuartzPointPath = QStringLiteral("target.coordinate_authority.quartz_point");

// Throws on every path. readKind has no return after calling it, and the decision decoders use it
// as their last branch, so it must stay [[noreturn]].
[[noreturn]] void unknownRawValue(const Reader &r, QStringView key, const char *type,
                                  const QString &raw)
{
    throw DecodeError(
            DecodeError::Kind::DataCorrupted, r.pathOf(key),
            QStringLiteral("cannot read %1 from \"%2\"").arg(QLatin1StringView(type), raw));
}

// An unknown spelling is a decode error at the member's path, not an invalidField wire error.
ConsequentialRiskKindV1 readKind(const Reader &r, QStringView key)
{
    const QString raw = r.string(key);
    if (const auto kind = consequentialRiskKindV1(raw))
        return *kind;
    unknownRawValue(r, key, "ConsequentialRiskKindV1", raw);
}

// Takes the list by value, so the caller's own order survives the sort.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// The order is part of the contract: fromJson reads the members by index 0 to 4, so this list and
// the next must name the same member at the same position.
const QStringList kMarkerWireNames {u"schema_version"_qs, u"required"_qs, u"kind"_qs,
                                    u"intent_id"_qs, u"expires_at"_qs};
// The spelling is "intentId", not the "intentID" of the C++ field, because it must equal what
// json::fromSnakeCase makes of "intent_id".
const QStringList kMarkerFieldNames {u"schemaVersion"_qs, u"required"_qs, u"kind"_qs,
                                     u"intentId"_qs, u"expiresAt"_qs};

} // namespace

// Reads at 64 bits first so that an oversized number is still visible: 4294967296 is refused here,
// where a bare cast would turn it into 0.
quint32 readUInt32(const Reader &r, QStringView key)
{
    const quint64 value = r.uint64(key);
    if (value > 0xFFFFFFFFu)
        throw DecodeError(DecodeError::Kind::DataCorrupted, r.pathOf(key),
                          QStringLiteral("number %1 does not fit in 32 bits").arg(value));
    return quint32(value);
}

// --- Marker --------------------------------------------------------------------------

ConsequentialRiskMarkerV1 ConsequentialRiskMarkerV1::fromJson(const Reader &r)
{
    // The engine's reader presents every name as its field name.
    const bool fieldNames = r.keyRule() == json::KeyRule::FieldNames;
    // A list and not a set: a repeated name stays repeated, so six members can't pass for the
    // expected five.
    QStringList names;
    for (const auto &member : r.members())
        names.append(fieldNames ? json::fromSnakeCase(member.first) : member.first);
    // Sorted copies serve only the comparison, which makes member order in the text irrelevant.
    // They are built once, on the first call.
    static const QStringList wire = sorted(kMarkerWireNames);
    static const QStringList field = sorted(kMarkerFieldNames);
    const QStringList present = sorted(names);
    // Ends up pointing at the unsorted list, whose positions the reads below depend on. Under the
    // exact key rule, a marker that mixes "schema_version" with "intentId" equals neither list and
    // is refused.
    const QStringList *keys = nullptr;
    if (present == wire)
        keys = &kMarkerWireNames;
    else if (present == field)
        keys = &kMarkerFieldNames;
    else
        throw WireError::invalidJSON(QStringLiteral("marker keys differ: got ")
                                     + riskKeyList(names));

    // All five members are read before any rule runs, so a member of the wrong type is reported
    // ahead of an unsupported schema version.
    ConsequentialRiskMarkerV1 marker;
    marker.schemaVersion = r.int64((*keys)[0]);
    marker.required = r.boolean((*keys)[1]);
    marker.kind = readKind(r, (*keys)[2]);
    marker.intentID = r.string((*keys)[3]);
    marker.expiresAt = r.string((*keys)[4]);
    if (marker.schemaVersion != 1)
        throw WireError::unsupportedSchemaVersion(marker.schemaVersion);
    if (!marker.required)
        throw WireError::invalidField(QStringLiteral("required"));
    validateRiskIntentID(marker.intentID);
    // The parsed instant is dropped, since only the spelling is checked here. Whether the marker
    // has expired is left to validate(), which is given the clock.
    parseRiskTimestamp(marker.expiresAt, QStringLiteral("expires_at"));
    return marker;
}

// Writes the wire names even for a marker that was read under its camel-case names. Nothing is
// validated here.
QByteArray ConsequentialRiskMarkerV1::toJson() const
{
    return WireJsonObject()
            .int64(u"schema_version", schemaVersion)
            .boolean(u"required", required)
            .string(u"kind", rawValue(kind))
            .string(u"intent_id", intentID)
            .string(u"expires_at", expiresAt)
            .toJson();
}

// --- Target and its coordinate authority ---------------------------------------------

Authority::TopologyReference Authority::TopologyReference::fromJson(const Reader &r)
{
    validateExactKeySet(r, {u"topology_id"_qs, u"generation"_qs}, kTopologyRefPath);
    // Braced initialisers are evaluated left to right, so topology_id is read, and its failure
    // reported, before generation.
    TopologyReference ref {r.string(u"topology_id"), r.uint64(u"generation")};
    // Generation 0, which is also the field's default, is refused. Either failure names the whole
    // object and not the member at fault.
    if (!isRiskIdentifier(ref.topologyID, 128) || ref.generation == 0)
        throw WireError::invalidField(kTopologyRefPath);
    return ref;
}

Authority::PixelPoint Authority::PixelPoint::fromJson(const Reader &r)
{
    validateExactKeySet(r, {u"x"_qs, u"y"_qs}, kSourcePixelPath);
    const PixelPoint point {r.int64(u"x"), r.int64(u"y")};
    // The largest signed 32-bit value. The fields hold 64 bits, so 2147483648 arrives intact and
    // is refused instead of wrapping; 0 and 2147483647 both pass.
    constexpr qint64 kMax = 2147483647;
    if (point.x < 0 || point.x > kMax || point.y < 0 || point.y > kMax)
        throw WireError::invalidField(kSourcePixelPath);
    return point;
}

Authority::QuartzPoint Authority::QuartzPoint::fromJson(const Reader &r)
{
    validateExactKeySet(r, {u"x"_qs, u"y"_qs}, kQuartzPointPath);
    const QuartzPoint point {r.number(u"x"), r.number(u"y")};
    // Unlike a source pixel, a Quartz coordinate may be negative or fractional. Negative zero also
    // passes, with its sign kept for the digest.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        throw WireError::invalidField(kQuartzPointPath);
    return point;
}

Authority Authority::fromJson(const Reader &r)
{
    validateExactKeySet(r,
                        {u"element_path"_qs, u"frame_id"_qs, u"frame_expires_at"_qs,
                         u"final_image_sha256"_qs, u"topology_ref"_qs, u"helper_boot_id"_qs,
                         u"display_id"_qs, u"source_pixel"_qs, u"quartz_point"_qs},
                        QStringLiteral("target.coordinate_authority"));
    Authority a;
    a.elementPath = r.string(u"element_path");
    a.frameID = r.string(u"frame_id");
    a.frameExpiresAt = r.string(u"frame_expires_at");
    a.finalImageSHA256 = r.string(u"final_image_sha256");
    // Nested records apply their own rules while they are read, so a bad topology_ref is reported
    // before helper_boot_id is even looked at.
    a.topologyReference = TopologyReference::fromJson(r.object(u"topology_ref"));
    a.helperBootID = r.string(u"helper_boot_id");
    a.displayID = readUInt32(r, u"display_id");
    a.sourcePixel = PixelPoint::fromJson(r.object(u"source_pixel"));
    a.quartzPoint = QuartzPoint::fromJson(r.object(u"quartz_point"));
    // Runs once every field is filled; the checks on the nested objects have already passed by
    // then.
    a.validate();
    return a;
}

ConsequentialRiskTargetV1 ConsequentialRiskTargetV1::fromJson(const Reader &r)
{
    // All twelve names are required, coordinate_authority included, even when the target has no
    // authority to give.
    validateExactKeySet(r,
                        {u"bundle_id"_qs, u"app_name"_qs, u"pid"_qs, u"window_id"_qs,
                         u"state_id"_qs, u"action_kind"_qs, u"execution_path"_qs, u"element_ref"_qs,
                         u"role"_qs, u"fingerprint"_qs, u"coordinate_authority"_qs,
                         u"target_digest"_qs},
                        QStringLiteral("target"));
    ConsequentialRiskTargetV1 t;
    t.bundleID = r.string(u"bundle_id");
    t.appName = r.string(u"app_name");
    t.pid = r.int64(u"pid");
    t.windowID = readUInt32(r, u"window_id");
    t.stateID = r.string(u"state_id");
    t.actionKind = r.string(u"action_kind");
    t.executionPath = r.string(u"execution_path");
    t.elementRef = r.string(u"element_ref");
    t.role = r.string(u"role");
    t.fingerprint = r.string(u"fingerprint");
    // The key-set check has already proved that the key exists, so an empty result means a member
    // without an object, not a forgotten one. The field then stays empty.
    if (const auto authority = r.optObject(u"coordinate_authority"))
        t.coordinateAuthority = Authority::fromJson(*authority);
    t.targetDigest = r.string(u"target_digest");
    // Must come last: it ends by comparing target_digest with a digest over all the other fields,
    // so a field filled later would be left out of the comparison.
    t.validate();
    return t;
}

// --- Kind-specific details -----------------------------------------------------------

ConsequentialSendDetailV1 ConsequentialSendDetailV1::fromJson(const Reader &r)
{
    validateExactKeySet(r, {u"destination_kind"_qs, u"destination_label"_qs, u"payload_kind"_qs},
                        QStringLiteral("send"));
    ConsequentialSendDetailV1 d {r.string(u"destination_kind"), r.string(u"destination_label"),
                                 r.string(u"payload_kind")};
    // The match is exact, case included: "Recipient" is refused.
    if (d.destinationKind != u"conversation" && d.destinationKind != u"recipient")
        throw WireError::invalidField(QStringLiteral("send.destination_kind"));
    validateRiskLabel(d.destinationLabel, QStringLiteral("send.destination_label"));
    if (d.payloadKind != u"current_composer")
        throw WireError::invalidField(QStringLiteral("send.payload_kind"));
    return d;
}

ConsequentialDeleteDetailV1 ConsequentialDeleteDetailV1::fromJson(const Reader &r)
{
    validateExactKeySet(r, {u"object_kind"_qs, u"object_label"_qs, u"scope"_qs},
                        QStringLiteral("delete"));
    ConsequentialDeleteDetailV1 d {r.string(u"object_kind"), r.string(u"object_label"),
                                   r.string(u"scope")};
    // "other" is a spelling the sender must write, not a fallback: an unlisted kind such as
    // "folder" is refused.
    if (d.objectKind != u"message" && d.objectKind != u"file" && d.objectKind != u"event"
        && d.objectKind != u"other")
        throw WireError::invalidField(QStringLiteral("delete.object_kind"));
    validateRiskLabel(d.objectLabel, QStringLiteral("delete.object_label"));
    if (d.scope != u"single_visible_object")
        throw WireError::invalidField(QStringLiteral("delete.scope"));
    return d;
}

ConsequentialPurchaseDetailV1 ConsequentialPurchaseDetailV1::fromJson(const Reader &r)
{
    validateExactKeySet(
            r, {u"merchant_label"_qs, u"item_label"_qs, u"amount_minor"_qs, u"currency"_qs},
            QStringLiteral("purchase"));
    ConsequentialPurchaseDetailV1 d {r.string(u"merchant_label"), r.string(u"item_label"),
                                     r.int64(u"amount_minor"), r.string(u"currency")};
    validateRiskLabel(d.merchantLabel, QStringLiteral("purchase.merchant_label"));
    validateRiskLabel(d.itemLabel, QStringLiteral("purchase.item_label"));
    // Both ends are inclusive: 1 and 9999999999999 pass, 0 and 10000000000000 do not.
    if (d.amountMinor < 1 || d.amountMinor > 9999999999999)
        throw WireError::invalidField(QStringLiteral("purchase.amount_minor"));
    // The length test is needed beside all_of, which is true for an empty string. "US" fails on
    // length and "usd" on the letter range; the code is not looked up in any list of currencies.
    if (d.currency.size() != 3 || !std::all_of(d.currency.begin(), d.currency.end(), [](QChar c) {
            return c >= u'A' && c <= u'Z';
        }))
        throw WireError::invalidField(QStringLiteral("purchase.currency"));
    return d;
}

// --- Detail, decision request and response -------------------------------------------

ConsequentialRiskDetailV1 ConsequentialRiskDetailV1::fromJson(const Reader &r)
{
    // The three kind-specific names must all be present, whatever the kind; the ones that don't
    // apply carry no object.
    validateExactKeySet(r,
                        {u"schema_version"_qs, u"intent_id"_qs, u"request_id"_qs, u"kind"_qs,
                         u"expires_at"_qs, u"target"_qs, u"send"_qs, u"delete"_qs, u"purchase"_qs},
                        QStringLiteral("detail"));
    ConsequentialRiskDetailV1 d;
    d.schemaVersion = r.int64(u"schema_version");
    d.intentID = r.string(u"intent_id");
    d.requestID = r.string(u"request_id");
    d.kind = readKind(r, u"kind");
    d.expiresAt = r.string(u"expires_at");
    // The target is fully checked here, digest included, so its errors come before those of the
    // kind-specific details.
    d.target = ConsequentialRiskTargetV1::fromJson(r.object(u"target"));
    // Each detail present is decoded without regard to `kind`. A send intent that also carries a
    // purchase object gets through these reads and is refused by validateStructure().
    if (const auto send = r.optObject(u"send"))
        d.sendDetail = ConsequentialSendDetailV1::fromJson(*send);
    if (const auto deletion = r.optObject(u"delete"))
        d.deleteDetail = ConsequentialDeleteDetailV1::fromJson(*deletion);
    if (const auto purchase = r.optObject(u"purchase"))
        d.purchaseDetail = ConsequentialPurchaseDetailV1::fromJson(*purchase);
    // The schema version is first tested here, so a fault inside the target or a detail is
    // reported ahead of an unsupported version.
    d.validateStructure();
    // Checks the form only; validate() compares the expiry with the clock, the frame and the
    // marker.
    parseRiskTimestamp(d.expiresAt, QStringLiteral("expires_at"));
    return d;
}

ConsequentialRiskDecisionRequestV1 ConsequentialRiskDecisionRequestV1::fromJson(const Reader &r)
{
    validateExactKeySet(r, {u"schema_version"_qs, u"intent_id"_qs, u"decision"_qs},
                        QStringLiteral("decision request"));
    ConsequentialRiskDecisionRequestV1 request;
    request.schemaVersion = r.int64(u"schema_version");
    // Tested before the other members are read, unlike in the marker and the response: version 2
    // with a malformed decision is reported as an unsupported version.
    if (request.schemaVersion != 1)
        throw WireError::unsupportedSchemaVersion(request.schemaVersion);
    request.intentID = r.string(u"intent_id");
    const QString decision = r.string(u"decision");
    // An unknown word throws and does not fall back to the field's default, Deny.
    if (decision == u"allow")
        request.decision = Decision::Allow;
    else if (decision == u"deny")
        request.decision = Decision::Deny;
    else
        unknownRawValue(r, u"decision", "ConsequentialRiskDecisionRequestV1.Decision", decision);
    validateRiskIntentID(request.intentID);
    return request;
}

// Writes the record as it stands; encodeDecisionRequest checks the intent id before calling this.
QByteArray ConsequentialRiskDecisionRequestV1::toJson() const
{
    return WireJsonObject()
            .int64(u"schema_version", schemaVersion)
            .string(u"intent_id", intentID)
            .string(u"decision", rawValue(decision))
            .toJson();
}

ConsequentialRiskDecisionResponseV1 ConsequentialRiskDecisionResponseV1::fromJson(const Reader &r)
{
    validateExactKeySet(
            r, {u"schema_version"_qs, u"intent_id"_qs, u"decision"_qs, u"grant_expires_at"_qs},
            QStringLiteral("decision response"));
    ConsequentialRiskDecisionResponseV1 response;
    response.schemaVersion = r.int64(u"schema_version");
    response.intentID = r.string(u"intent_id");
    const QString decision = r.string(u"decision");
    if (decision == u"allowed")
        response.decision = Decision::Allowed;
    else if (decision == u"denied")
        response.decision = Decision::Denied;
    else
        unknownRawValue(r, u"decision", "ConsequentialRiskDecisionResponseV1.Decision", decision);
    // The key is required but its value may be absent. The text is not parsed here, and whether a
    // grant fits the decision is settled in validate().
    response.grantExpiresAt = r.optString(u"grant_expires_at");
    if (response.schemaVersion != 1)
        throw WireError::unsupportedSchemaVersion(response.schemaVersion);
    // Checks only the form of the id; that it is the posted one is checked in validate().
    validateRiskIntentID(response.intentID);
    return response;
}

} // namespace vantor

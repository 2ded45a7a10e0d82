#pragma once

// Shared values of the risk tests: a fixed clock, a valid intent id, valid
// targets and the JSON text of a valid risk intent.

#include "engine/computeruse/ConsequentialRisk.h"
#include "engine/computeruse/RiskConfirmationErrors.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

namespace risktest {

using vantor::ComputerUseRiskConfirmationWireError;

inline const QDateTime kNow = QDateTime::fromString(u"2025-06-15T12:00:00Z"_qs, Qt::ISODate);
inline const QString kExpiry = u"2025-06-15T12:04:00Z"_qs;
// "cri_" and sixteen 0x5a bytes in unpadded base64url.
inline const QString kIntent = u"cri_WlpaWlpaWlpaWlpaWlpaWg"_qs;
inline const QString kFingerprint =
        u"axf_0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"_qs;
// The digest of syntheticTarget(), computed outside this code base from the
// canonical text in the records test.
inline const QString kSyntheticDigest =
        u"tdv1_95aae156909b0305474bfddd34882c6c873a44c206b9211cbdc31e5cb395f75f"_qs;

// JSON written with single quotes, to keep the tables readable.
inline QByteArray js(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

inline vantor::ConsequentialRiskCoordinateAuthorityV1 authority()
{
    vantor::ConsequentialRiskCoordinateAuthorityV1 a;
    a.elementPath = u"window[0]/AXGroup[1]/AXButton[3]"_qs;
    a.frameID = u"frame-abc.1"_qs;
    a.frameExpiresAt = u"2025-06-15T12:10:00.123456789Z"_qs;
    a.finalImageSHA256 = u"fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210"_qs;
    a.topologyReference = {u"topo-1"_qs, 18446744073709551615ull};
    a.helperBootID = u"boot:7"_qs;
    a.displayID = 69733382;
    a.sourcePixel = {0, 2147483647};
    a.quartzPoint = {100.0, 1.5e-7};
    return a;
}

inline vantor::ConsequentialRiskTargetV1 syntheticTarget()
{
    vantor::ConsequentialRiskTargetV1 t;
    t.bundleID = u"com.example.mail"_qs;
    t.appName = u"Mail"_qs;
    t.pid = 1;
    t.windowID = 4294967295u;
    t.stateID = u"s_0123456789abcdef"_qs;
    t.actionKind = u"click"_qs;
    t.executionPath = u"synthetic_coordinate"_qs;
    t.elementRef = u"e0"_qs;
    t.role = u"AXButton"_qs;
    t.fingerprint = kFingerprint;
    t.coordinateAuthority = authority();
    t.targetDigest = kSyntheticDigest;
    return t;
}

// syntheticTarget() with a send detail, as the engine serves it; members in
// another order than the canonical text, with white space.
inline QByteArray detailJson()
{
    return js("{ 'schema_version': 1, 'intent_id': 'cri_WlpaWlpaWlpaWlpaWlpaWg',"
              " 'request_id': 'req-1', 'kind': 'send', 'expires_at': '2025-06-15T12:04:00Z',"
              " 'target': {'app_name': 'Mail', 'bundle_id': 'com.example.mail', 'pid': 1,"
              " 'window_id': 4294967295, 'state_id': 's_0123456789abcdef', 'action_kind': 'click',"
              " 'execution_path': 'synthetic_coordinate', 'element_ref': 'e0', 'role': 'AXButton',"
              " 'fingerprint': "
              "'axf_0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef',"
              " 'coordinate_authority': {'element_path': 'window[0]/AXGroup[1]/AXButton[3]',"
              " 'frame_id': 'frame-abc.1', 'frame_expires_at': '2025-06-15T12:10:00.123456789Z',"
              " 'final_image_sha256':"
              " 'fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210',"
              " 'topology_ref': {'topology_id': 'topo-1', 'generation': 18446744073709551615},"
              " 'helper_boot_id': 'boot:7', 'display_id': 69733382,"
              " 'source_pixel': {'x': 0, 'y': 2147483647}, 'quartz_point': {'x': 100.0, 'y': "
              "1.5e-7}},"
              " 'target_digest':"
              " 'tdv1_95aae156909b0305474bfddd34882c6c873a44c206b9211cbdc31e5cb395f75f'},"
              " 'send': {'destination_kind': 'recipient', 'destination_label': 'Ann',"
              " 'payload_kind': 'current_composer'}, 'delete': null, 'purchase': null }");
}

inline QByteArray markerJson(const QString &expires = kExpiry, int schema = 1)
{
    return js("{'schema_version':%1,'required':true,'kind':'send','intent_id':'%2',"
              "'expires_at':'%3'}")
            .replace("%1", QByteArray::number(schema))
            .replace("%2", kIntent.toLatin1())
            .replace("%3", expires.toLatin1());
}

// "invalidField(target.role)", "expired", "none": readable test failures.
inline QString describe(const ComputerUseRiskConfirmationWireError &error)
{
    using K = ComputerUseRiskConfirmationWireError::Kind;
    switch (error.kind()) {
    case K::InvalidJSON:
        return u"invalidJSON("_qs + error.text() + u')';
    case K::UnsupportedSchemaVersion:
        return u"unsupportedSchemaVersion(%1)"_qs.arg(error.schemaVersion());
    case K::InvalidField:
        return u"invalidField("_qs + error.text() + u')';
    case K::InvalidIntentID:
        return u"invalidIntentID"_qs;
    case K::Expired:
        return u"expired"_qs;
    case K::ExpiryTooFar:
        return u"expiryTooFar"_qs;
    case K::InvalidTaggedUnion:
        return u"invalidTaggedUnion"_qs;
    case K::TargetDigestMismatch:
        return u"targetDigestMismatch"_qs;
    case K::MarkerMismatch:
        return u"markerMismatch"_qs;
    case K::DecisionMismatch:
        return u"decisionMismatch"_qs;
    }
    return {};
}

// What `call` fails with, described; "none" when it returns. Only the wire
// error may escape: anything else fails the test.
inline QString outcome(const std::function<void()> &call)
{
    try {
        call();
        return u"none"_qs;
    } catch (const ComputerUseRiskConfirmationWireError &error) {
        return describe(error);
    }
}

} // namespace risktest

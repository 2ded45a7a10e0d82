#pragma once

#include "core/Json.h"
#include "engine/computeruse/RiskConfirmationErrors.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <compare>
#include <optional>

// The version-1 records of a consequential action (send, delete, purchase)
// that the engine asks the user to allow or deny, and the rules every record
// must pass before it is shown or answered. Every rule stops at its first
// failure and throws ComputerUseRiskConfirmationWireError; the current time is
// always passed in, never read here.
//
// `fromJson` is each record's strict structural decoding: the exact member set
// first, then the members in order (a nested record is decoded and checked as
// it is read), then the record's own rules. It throws json::DecodeError for what
// the reader refuses and the wire error for a broken rule; the codec
// (RiskConfirmationCodec.h) scans the text before and maps the reader's errors.

namespace vantor {

// A UTC instant to the nanosecond: risk expiries are whole seconds, frame
// expiries carry up to nine fraction digits, and the two are compared.
struct RiskInstant
{
    qint64 seconds = 0;     // since 1970-01-01T00:00:00Z
    qint32 nanoseconds = 0; // 0 to 999999999

    static RiskInstant fromDateTime(const QDateTime &time);
    auto operator<=>(const RiskInstant &) const = default;
};

inline constexpr qint64 kRiskExpiryWindowSeconds = 300;
inline constexpr qint64 kRiskGrantWindowSeconds = 10;

enum class ConsequentialRiskKindV1 { Send, Delete, Purchase };
QString rawValue(ConsequentialRiskKindV1 kind);
std::optional<ConsequentialRiskKindV1> consequentialRiskKindV1(QStringView rawValue);

// "cri_" and 22 characters of unpadded base64url that are the canonical
// encoding of exactly 16 bytes; else invalidIntentID.
void validateRiskIntentID(QStringView intentID);
// "YYYY-MM-DDTHH:MM:SSZ", a real instant spelled exactly as it renders;
// else invalidField(path).
RiskInstant parseRiskTimestamp(QStringView text, const QString &path);
// "YYYY-MM-DDTHH:MM:SS[.f{1,9}]Z", a real UTC instant; else
// invalidField("target.coordinate_authority.frame_expires_at").
RiskInstant parseFrameTimestamp(QStringView text);
// A risk timestamp after `now` and at most `windowSeconds` ahead; else
// invalidField("expires_at"), expired or expiryTooFar.
void validateRiskExpiry(QStringView expiresAt, const QDateTime &now, qint64 windowSeconds);
// Not empty, no white space or line break at either end, at most 128 Unicode
// scalars, no control scalar; else invalidField(path).
void validateRiskLabel(QStringView text, const QString &path);
// The object's member names must be exactly `expected`; else invalidJSON
// "<context> keys differ: expected [...], got [...]" (names sorted by code point).
void validateExactKeySet(const json::Reader &object, const QStringList &expected,
                         const QString &context);
// 1 to `maximum` characters of the identifier alphabet (ASCII letters and
// digits, ".", "_", ":", "-"), the first a letter or digit.
bool isRiskIdentifier(QStringView text, qsizetype maximum);
// Names sorted by code point, rendered ["a", "b"].
QString riskKeyList(QStringList names);
// An unsigned 32-bit member; a number outside that range is the reader's
// DataCorrupted.
quint32 readUInt32(const json::Reader &object, QStringView key);

// Announces that an intent waits for the user: the activity member
// "consequential_risk".
struct ConsequentialRiskMarkerV1
{
    qint64 schemaVersion = 1;
    bool required = true;
    ConsequentialRiskKindV1 kind = ConsequentialRiskKindV1::Send;
    QString intentID;
    QString expiresAt;

    // A marker that passes the marker rules against `now`.
    static ConsequentialRiskMarkerV1 create(qint64 schemaVersion, bool required,
                                            ConsequentialRiskKindV1 kind, QString intentID,
                                            QString expiresAt, const QDateTime &now);
    // Schema version 1, required, the intent id form and an expiry after
    // `now` and at most 300 seconds ahead.
    void validate(const QDateTime &now) const;

    // Strict: exactly the five members under their wire names or their
    // camel-case names, then the rules that do not need the clock. A reader
    // that matches keys by field name (the engine's) presents the names in
    // camel case. Throws json::DecodeError or the wire error.
    static ConsequentialRiskMarkerV1 fromJson(const json::Reader &object);
    QByteArray toJson() const;

    bool operator==(const ConsequentialRiskMarkerV1 &) const = default;
};

// How a click at a synthetic coordinate was located on a captured frame.
struct ConsequentialRiskCoordinateAuthorityV1
{
    struct TopologyReference
    {
        QString topologyID;
        quint64 generation = 0;
        static TopologyReference fromJson(const json::Reader &object);
        bool operator==(const TopologyReference &) const = default;
    };
    struct PixelPoint
    {
        qint64 x = 0;
        qint64 y = 0;
        static PixelPoint fromJson(const json::Reader &object);
        bool operator==(const PixelPoint &) const = default;
    };
    struct QuartzPoint
    {
        double x = 0;
        double y = 0;
        static QuartzPoint fromJson(const json::Reader &object);
        bool operator==(const QuartzPoint &) const = default;
    };

    QString elementPath;
    QString frameID;
    QString frameExpiresAt;
    QString finalImageSHA256;
    TopologyReference topologyReference;
    QString helperBootID;
    quint32 displayID = 0;
    PixelPoint sourcePixel;
    QuartzPoint quartzPoint;

    void validate() const;
    // The canonical object text that the target digest covers.
    QString canonicalJSON() const;
    static ConsequentialRiskCoordinateAuthorityV1 fromJson(const json::Reader &object);

    bool operator==(const ConsequentialRiskCoordinateAuthorityV1 &) const = default;
};

// The on-screen target of the action.
struct ConsequentialRiskTargetV1
{
    QString bundleID;
    QString appName;
    qint64 pid = 0;
    quint32 windowID = 0;
    QString stateID;
    QString actionKind;
    QString executionPath;
    QString elementRef;
    QString role;
    QString fingerprint;
    std::optional<ConsequentialRiskCoordinateAuthorityV1> coordinateAuthority;
    QString targetDigest;

    // The fourteen target rules, ending with the digest comparison.
    void validate() const;
    // "tdv1_" and the SHA-256 of the domain tag and the canonical text of
    // every field but the digest, in lower-case hexadecimal.
    QString computeDigest() const;
    QByteArray canonicalText() const;
    static ConsequentialRiskTargetV1 fromJson(const json::Reader &object);

    bool operator==(const ConsequentialRiskTargetV1 &) const = default;
};

struct ConsequentialSendDetailV1
{
    QString destinationKind;
    QString destinationLabel;
    QString payloadKind;
    static ConsequentialSendDetailV1 fromJson(const json::Reader &object);
    bool operator==(const ConsequentialSendDetailV1 &) const = default;
};

struct ConsequentialDeleteDetailV1
{
    QString objectKind;
    QString objectLabel;
    QString scope;
    static ConsequentialDeleteDetailV1 fromJson(const json::Reader &object);
    bool operator==(const ConsequentialDeleteDetailV1 &) const = default;
};

struct ConsequentialPurchaseDetailV1
{
    QString merchantLabel;
    QString itemLabel;
    qint64 amountMinor = 0;
    QString currency;
    static ConsequentialPurchaseDetailV1 fromJson(const json::Reader &object);
    bool operator==(const ConsequentialPurchaseDetailV1 &) const = default;
};

// The full risk intent the engine serves for a marker.
struct ConsequentialRiskDetailV1
{
    qint64 schemaVersion = 1;
    QString intentID;
    QString requestID;
    ConsequentialRiskKindV1 kind = ConsequentialRiskKindV1::Send;
    QString expiresAt;
    ConsequentialRiskTargetV1 target;
    // Exactly the detail of `kind` is present ("delete" is a keyword, hence
    // the suffix on all three).
    std::optional<ConsequentialSendDetailV1> sendDetail;
    std::optional<ConsequentialDeleteDetailV1> deleteDetail;
    std::optional<ConsequentialPurchaseDetailV1> purchaseDetail;

    // Schema version, intent id, request id and the tagged union.
    void validateStructure() const;
    // The structure, the expiry against `now`, the target with its digest,
    // the expiry not after the frame's, and agreement with `marker`.
    void validate(const QDateTime &now,
                  const std::optional<ConsequentialRiskMarkerV1> &marker) const;
    static ConsequentialRiskDetailV1 fromJson(const json::Reader &object);

    bool operator==(const ConsequentialRiskDetailV1 &) const = default;
};

struct ConsequentialRiskDecisionRequestV1
{
    enum class Decision { Allow, Deny };

    qint64 schemaVersion = 1;
    QString intentID;
    Decision decision = Decision::Deny;

    // Schema version 1; the intent id must have its form.
    static ConsequentialRiskDecisionRequestV1 create(QString intentID, Decision decision);
    static ConsequentialRiskDecisionRequestV1 fromJson(const json::Reader &object);
    // "schema_version", "intent_id", "decision", in that order.
    QByteArray toJson() const;

    bool operator==(const ConsequentialRiskDecisionRequestV1 &) const = default;
};
QString rawValue(ConsequentialRiskDecisionRequestV1::Decision decision);

struct ConsequentialRiskDecisionResponseV1
{
    enum class Decision { Allowed, Denied };

    qint64 schemaVersion = 1;
    QString intentID;
    Decision decision = Decision::Denied;
    std::optional<QString> grantExpiresAt;

    // Belongs to the posted intent, fits the posted decision, and an allowed
    // grant expires after `now` and at most 10 seconds ahead.
    void validate(QStringView postedIntentID,
                  ConsequentialRiskDecisionRequestV1::Decision postedDecision,
                  const QDateTime &now) const;
    static ConsequentialRiskDecisionResponseV1 fromJson(const json::Reader &object);

    bool operator==(const ConsequentialRiskDecisionResponseV1 &) const = default;
};
QString rawValue(ConsequentialRiskDecisionResponseV1::Decision decision);

} // namespace vantor

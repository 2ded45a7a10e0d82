#pragma once

#include "core/Json.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace vantor {

// A risk marker or risk payload that breaks the wire rules.
class ComputerUseRiskConfirmationWireError : public Error
{
public:
    enum class Kind {
        InvalidJSON,
        UnsupportedSchemaVersion,
        InvalidField,
        InvalidIntentID,
        Expired,
        ExpiryTooFar
    };

    ComputerUseRiskConfirmationWireError(Kind kind, QString detail);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

enum class ConsequentialRiskKindV1 { Send, Delete, Purchase };

// Marker of a consequential action (send, delete, purchase) that waits for the
// user's confirmation; the activity member "consequential_risk".
struct ConsequentialRiskMarkerV1
{
    qint64 schemaVersion = 1;
    bool required = true;
    ConsequentialRiskKindV1 kind = ConsequentialRiskKindV1::Send;
    QString intentID;
    QString expiresAt;

    // Strict: exactly the five members, all snake_case or all in field-name
    // form; schema version 1, required true, a well-formed intent id and a UTC
    // "expires_at" of the form "2025-01-02T03:04:05Z". Does not look at the
    // current time.
    static ConsequentialRiskMarkerV1 fromJson(const json::Reader &object);
    static ConsequentialRiskMarkerV1 fromJson(const QJsonObject &object)
    {
        return fromJson(json::Reader(object));
    }
    bool operator==(const ConsequentialRiskMarkerV1 &) const = default;
};

// "cri_" and 22 characters of canonical unpadded base64url for 16 bytes.
void validateRiskIntentID(const QString &intentID);
// The expiry must lie after `now` and at most `windowSeconds` later.
QDateTime validateRiskExpiry(const QString &expiresAt, const QDateTime &now, qint64 windowSeconds);

// Checks the raw bytes of an activity payload before it is read: strict JSON
// (no duplicate member, nothing but white space after the value), at most one
// member "consequential_risk" anywhere, and a single non-null one must be a
// valid marker that has not expired and expires within 300 seconds of `now`.
void validateActivityRiskMemberJSON(const QByteArray &raw, const QDateTime &now);

inline constexpr qint64 kRiskExpiryWindowSeconds = 300;

} // namespace vantor

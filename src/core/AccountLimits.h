#pragma once

#include "core/Json.h"

#include "core/Billing.h"

#include <QDateTime>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <optional>
#include <variant>

namespace vantor {

// The plan's monthly or daily token allowance is used up.
struct QuotaError
{
    // Codes that mark a failure as an account-limit failure. Holds the credits
    // code too; `CreditsError::errorCode` then tells the two records apart.
    static const QSet<QString> &limitCodes();

    QString code;    // "quota_exceeded" or "daily_limit_reached", as received
    QString message; // shown to the user unchanged
    std::optional<PlanTier> currentPlan;
    std::optional<QDateTime> resetAt;

    // Keys "code", "message", "currentPlan", "resetAt". A "currentPlan" that is
    // not a plan name fails the record.
    static QuotaError fromJson(const json::Reader &reader);
    static QuotaError fromJson(const QJsonObject &object, const QString &path = {})
    {
        return fromJson(json::Reader(object, path));
    }
    QJsonObject toJson() const;

    friend bool operator==(const QuotaError &, const QuotaError &) = default;
};

// The prepaid credit balance is exhausted.
struct CreditsError
{
    static inline const QString errorCode = QStringLiteral("credits_exhausted");

    QString code;
    bool autoRefillStarted = false; // the platform began an automatic refill
    qint64 retryAfterSeconds = 0;   // 0 when the body named no delay

    // Keys "code", "autoRefillStarted", "retryAfterSeconds", all required.
    static CreditsError fromJson(const json::Reader &reader);
    static CreditsError fromJson(const QJsonObject &object, const QString &path = {})
    {
        return fromJson(json::Reader(object, path));
    }
    QJsonObject toJson() const;

    // The text shown for any credits failure, whatever the body said.
    static QString description();

    friend bool operator==(const CreditsError &, const CreditsError &) = default;
};

// The failure body the engine and the cloud send with a refused request. Every
// key is optional here; each reader checks the keys it requires itself.
struct FailureBody
{
    std::optional<QString> error;
    std::optional<QString> code;
    std::optional<QString> message;
    std::optional<QString> currentPlan;
    std::optional<QString> resetAt;
    std::optional<bool> autoRefillStarted;
    std::optional<qint64> retryAfterSeconds;

    // Keys "error", "code", "message", "current_plan", "reset_at",
    // "auto_refill_started", "retry_after_seconds". Absent and null read as
    // absent; a value of the wrong type throws json::DecodeError.
    static FailureBody fromJson(const json::Reader &reader);
    static FailureBody fromJson(const QJsonObject &object, const QString &path = {})
    {
        return fromJson(json::Reader(object, path));
    }
};

// Who reads the body; the readers differ in two fallbacks to "error".
enum class FailureBodyReader {
    EngineResponse,    // failed engine HTTP answers: no fallback to "error"
    EngineStreamEvent, // error events inside a per-turn stream: "error" is the code's and the
                       // message's fallback
    Cloud,             // failed cloud answers: "error" is the message's fallback
};

using AccountLimitFailure = std::variant<QuotaError, CreditsError>;

// The account-limit error a failure body describes, or nothing when its code
// is absent or not one of `QuotaError::limitCodes()` (compared exactly).
std::optional<AccountLimitFailure> classifyFailureBody(const FailureBody &body,
                                                       FailureBodyReader reader);

} // namespace vantor

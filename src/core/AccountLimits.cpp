/*
 * Recognises account-limit failures and converts their records to and from JSON. A refused
 * request's body is first read loosely into FailureBody, with snake_case keys and plain text
 * values; classifyFailureBody() then picks the quota or the credits record from its code. Those
 * two records have their own camelCase form, which fromJson() reads more strictly than the
 * classifier reads a body.
 */
#include "core/AccountLimits.h"

#include "core/Json.h"

#include <QCoreApplication>

namespace vantor {

namespace {

// Keeps "no plan" apart from "bad plan": an absent key gives nothing, while an unknown name throws
// with the key's path.
std::optional<PlanTier> readPlan(const json::Reader &reader, QStringView key)
{
    const std::optional<QString> text = reader.optString(key);
    if (!text)
        return std::nullopt;
    const std::optional<PlanTier> tier = planTierFromString(*text);
    if (!tier) {
        throw json::DecodeError(json::DecodeError::Kind::DataCorrupted, reader.pathOf(key),
                                QStringLiteral("Unknown plan: ") + *text);
    }
    return tier;
}

} // namespace

const QSet<QString> &QuotaError::limitCodes()
{
    static const QSet<QString> codes {QStringLiteral("quota_exceeded"),
                                      QStringLiteral("daily_limit_reached"),
                                      CreditsError::errorCode};
    return codes;
}

QuotaError QuotaError::fromJson(const json::Reader &reader)
{
    QuotaError result;
    result.code = reader.string(u"code");
    result.message = reader.string(u"message");
    result.currentPlan = readPlan(reader, u"currentPlan");
    result.resetAt = reader.optEngineDate(u"resetAt");
    return result;
}

QJsonObject QuotaError::toJson() const
{
    QJsonObject object;
    object.insert(u"code", code);
    object.insert(u"message", message);
    // An absent value leaves its key out, and fromJson() reads the missing key back as absent.
    if (currentPlan)
        object.insert(u"currentPlan", rawValue(*currentPlan));
    if (resetAt)
        object.insert(u"resetAt", json::formatInternetDate(*resetAt));
    return object;
}

CreditsError CreditsError::fromJson(const json::Reader &reader)
{
    CreditsError result;
    result.code = reader.string(u"code");
    result.autoRefillStarted = reader.boolean(u"autoRefillStarted");
    result.retryAfterSeconds = reader.int64(u"retryAfterSeconds");
    return result;
}

QJsonObject CreditsError::toJson() const
{
    QJsonObject object;
    object.insert(u"code", code);
    object.insert(u"autoRefillStarted", autoRefillStarted);
    object.insert(u"retryAfterSeconds", retryAfterSeconds);
    return object;
}

QString CreditsError::description()
{
    //% "Credit balance exhausted. Purchase credits to continue."
    return qtTrId("Credit balance exhausted. Purchase credits to continue.");
}

FailureBody FailureBody::fromJson(const json::Reader &reader)
{
    FailureBody body;
    body.error = reader.optString(u"error");
    body.code = reader.optString(u"code");
    body.message = reader.optString(u"message");
    // Plan and reset time stay as text here, so an unknown plan name or odd date cannot fail the
    // whole body.
    body.currentPlan = reader.optString(u"current_plan");
    body.resetAt = reader.optString(u"reset_at");
    body.autoRefillStarted = reader.optBool(u"auto_refill_started");
    body.retryAfterSeconds = reader.optInt64(u"retry_after_seconds");
    return body;
}

std::optional<AccountLimitFailure> classifyFailureBody(const FailureBody &body,
                                                       FailureBodyReader reader)
{
    // Only a missing code is replaced; a code that is present but unlisted ends in no result. A
    // stream event with just error "daily_limit_reached" becomes a QuotaError with that text as
    // both code and message, while the other two readers return nothing for it.
    std::optional<QString> code = body.code;
    if (!code && reader == FailureBodyReader::EngineStreamEvent)
        code = body.error;
    if (!code || !QuotaError::limitCodes().contains(*code))
        return std::nullopt;

    // Must come before the quota part, because limitCodes() contains the credits code too. The
    // body's message is dropped here.
    if (*code == CreditsError::errorCode) {
        return CreditsError {*code, body.autoRefillStarted.value_or(false),
                             body.retryAfterSeconds.value_or(0)};
    }

    std::optional<QString> message = body.message;
    if (!message && reader != FailureBodyReader::EngineResponse)
        message = body.error;

    QuotaError quota;
    quota.code = *code;
    quota.message = message.value_or(QStringLiteral("Quota limit reached"));
    // Unlike readPlan(), an unknown plan name only leaves currentPlan empty and the quota error
    // survives.
    if (body.currentPlan)
        quota.currentPlan = planTierFromString(*body.currentPlan);
    // Only the second-precision internet form counts; anything else leaves no
    // reset time but keeps the quota error.
    if (body.resetAt)
        quota.resetAt = json::tryParseInternetDate(*body.resetAt);
    return quota;
}

} // namespace vantor

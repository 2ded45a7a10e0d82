#pragma once

#include "core/Json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace vantor {

// The account's plan. Ordered: free < pro < max < enterprise.
enum class PlanTier { free, pro, max, enterprise };

inline const QList<PlanTier> &allPlanTiers()
{
    static const QList<PlanTier> all {PlanTier::free, PlanTier::pro, PlanTier::max,
                                      PlanTier::enterprise};
    return all;
}

// Exact, case-sensitive: "Pro" or " pro" name no plan.
std::optional<PlanTier> planTierFromString(QStringView text);
QString rawValue(PlanTier tier);

// A payment problem the billing page warns about.
enum class BillingState { pastDue, incomplete };

std::optional<BillingState> billingStateFromString(QStringView text);
QString rawValue(BillingState state);

// Token allowances and their use. Amounts are token counts.
struct QuotaInfo
{
    std::optional<qint64> monthlyLimit;
    qint64 monthlyUsage = 0;
    std::optional<qint64> dailyLimit;
    qint64 dailyUsage = 0;
    qint64 overageTokens = 0;
    qint64 graceTokensUsed = 0;

    // Keys are the field names ("monthlyLimit", ...).
    static QuotaInfo fromJson(const json::Reader &reader);
    static QuotaInfo fromJson(const QJsonObject &object, const QString &path = {})
    {
        return fromJson(json::Reader(object, path));
    }
    QJsonObject toJson() const;

    friend bool operator==(const QuotaInfo &, const QuotaInfo &) = default;
};

// The prepaid credit balance and automatic refill. Amounts in cents.
struct CreditInfo
{
    qint64 balanceCents = 0;
    bool autoRefillEnabled = false;
    std::optional<qint64> autoRefillPackCents;
    std::optional<QString> autoRefillLastError;

    static CreditInfo fromJson(const json::Reader &reader);

    static CreditInfo fromJson(const QJsonObject &object, const QString &path = {})

    {

        return fromJson(json::Reader(object, path));
    }
    QJsonObject toJson() const;

    friend bool operator==(const CreditInfo &, const CreditInfo &) = default;
};

struct BillingInfo
{
    PlanTier plan = PlanTier::free;
    std::optional<BillingState> billingState;
    QuotaInfo quotas;
    std::optional<CreditInfo> credits;

    // Keys "plan", "billingState", "quotas", "credits". An unknown billing
    // state fails here, unlike in the account response.
    static BillingInfo fromJson(const json::Reader &reader);
    static BillingInfo fromJson(const QJsonObject &object, const QString &path = {})
    {
        return fromJson(json::Reader(object, path));
    }
    QJsonObject toJson() const;

    // The cloud's account response ("/api/v1/auth/me"), snake_case keys: "tier"
    // must name a plan; an absent or unknown "billing_state" gives none;
    // "quotas" is required with all its fields but "monthly_tokens" and
    // "daily_tokens"; "credits" is optional, and when present needs
    // "balance_cents" and "auto_refill_enabled". Throws json::DecodeError.
    static BillingInfo fromAccountResponse(const json::Reader &reader);
    static BillingInfo fromAccountResponse(const QJsonObject &object, const QString &path = {})
    {
        return fromAccountResponse(json::Reader(object, path));
    }

    friend bool operator==(const BillingInfo &, const BillingInfo &) = default;
};

// One plan of the catalogue. Amounts in cents.
struct PlanPricing
{
    PlanTier tier = PlanTier::free;
    QString displayName;
    std::optional<qint64> monthlyTokens;
    qint64 monthlyPriceCents = 0;
    std::optional<qint64> promoPriceCents;
    std::optional<QString> description;

    bool hasPromo() const;
    qint64 effectivePriceCents() const;

    // Wire keys "tier", "display_name", "monthly_tokens", "monthly_price_cents",
    // "promo_price_cents", "description".
    static PlanPricing fromJson(const json::Reader &reader);
    static PlanPricing fromJson(const QJsonObject &object, const QString &path = {})
    {
        return fromJson(json::Reader(object, path));
    }
    QJsonObject toJson() const;

    friend bool operator==(const PlanPricing &, const PlanPricing &) = default;
};

struct CreditPricing
{
    qint64 perMillionCents = 0;
    std::optional<qint64> promoPerMillionCents;
    QList<qint64> packCents;
    qint64 defaultPackCents = 0;

    // 500 per million, packs 1000, 2500, 5000, 10000 with 2500 preselected.
    static const CreditPricing &fallback();

    bool hasPromo() const;
    qint64 effectivePerMillionCents() const;
    // The promotional discount in whole percent (halves away from zero), none
    // without a real promotion or without a positive regular price.
    std::optional<qint64> promoDiscountPercent() const;

    // Wire keys "per_million_cents", "promo_per_million_cents", "pack_cents",
    // "default_pack_cents".
    static CreditPricing fromJson(const json::Reader &reader);
    static CreditPricing fromJson(const QJsonObject &object, const QString &path = {})
    {
        return fromJson(json::Reader(object, path));
    }
    QJsonObject toJson() const;

    friend bool operator==(const CreditPricing &, const CreditPricing &) = default;
};

// A text in several languages, keyed "en", "ja", "zh-Hans", ...
struct LocalizedText
{
    QMap<QString, QString> values;

    // The text for `language`: the exact key; else a key starting with the
    // base language ("zh" for "zh-Hans", compared in lower case); else "en";
    // else any entry; the empty text for an empty map.
    QString resolved(const QString &language) const;

    // An object of texts, or a plain text that becomes {"en": text}.
    static LocalizedText fromJson(const json::Value &value);
    QJsonValue toJson() const;

    friend bool operator==(const LocalizedText &, const LocalizedText &) = default;
};

struct PromoBanner
{
    LocalizedText label;
    std::optional<QDateTime> endsAt;

    // Wire keys "label", "ends_at" (internet date-time without fractions).
    static PromoBanner fromJson(const json::Reader &reader);
    static PromoBanner fromJson(const QJsonObject &object, const QString &path = {})
    {
        return fromJson(json::Reader(object, path));
    }
    QJsonObject toJson() const;

    friend bool operator==(const PromoBanner &, const PromoBanner &) = default;
};

struct PendingDowngrade
{
    PlanTier plan = PlanTier::free;
    QDateTime effectiveAt;

    // Wire keys "plan", "effective_at" (internet date-time without fractions).
    static PendingDowngrade fromJson(const json::Reader &reader);
    static PendingDowngrade fromJson(const QJsonObject &object, const QString &path = {})
    {
        return fromJson(json::Reader(object, path));
    }
    QJsonObject toJson() const;

    friend bool operator==(const PendingDowngrade &, const PendingDowngrade &) = default;
};

// What the billing page offers ("/api/v1/billing/plans").
struct PlanCatalog
{
    QList<PlanPricing> plans;
    std::optional<CreditPricing> credits;
    std::optional<PromoBanner> promo;
    std::optional<PendingDowngrade> pendingDowngrade;

    // Free, Pro and Max with the fallback credit pricing; shown until the
    // cloud's catalogue loads.
    static const PlanCatalog &fallback();

    // Wire keys "plans", "credits", "promo", "pending_downgrade". Any bad
    // part fails the whole catalogue.
    static PlanCatalog fromJson(const json::Reader &reader);
    static PlanCatalog fromJson(const QJsonObject &object, const QString &path = {})
    {
        return fromJson(json::Reader(object, path));
    }
    QJsonObject toJson() const;

    friend bool operator==(const PlanCatalog &, const PlanCatalog &) = default;
};

} // namespace vantor

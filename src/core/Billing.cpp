/*
 * Converts plans, quotas, credits and the plan catalogue between JSON and value types, and works
 * out promotional prices and label languages. A fromJson takes its fields through a json::Reader,
 * and nested objects go to the nested type's own fromJson; errors raised here name the path of the
 * offending key. Account data has two spellings, camelCase for the form toJson writes and
 * snake_case for the account response, and shared helpers take the key names as parameters so that
 * both fill the same fields. Unknown values are errors, except for the account response's payment
 * state and some parts of the catalogue.
 */
#include "core/Billing.h"

#include "core/Json.h"

#include <QJsonArray>

#include <cmath>

namespace vantor {

namespace {

using json::DecodeError;
using json::Reader;

// Text that planTierFromString() does not know, such as "Pro", throws with the path of the key, so
// no caller carries on with the default plan by accident.
PlanTier readTier(const Reader &reader, QStringView key)
{
    const QString text = reader.string(key);
    const std::optional<PlanTier> tier = planTierFromString(text);
    if (!tier) {
        throw DecodeError(DecodeError::Kind::DataCorrupted, reader.pathOf(key),
                          QStringLiteral("Unknown plan: ") + text);
    }
    return *tier;
}

// The cloud's catalogue dates: internet date-times to the second, nothing else.
std::optional<QDateTime> readOptCloudDate(const Reader &reader, QStringView key)
{
    const std::optional<QString> text = reader.optString(key);
    if (!text)
        return std::nullopt;
    const std::optional<QDateTime> date = json::tryParseInternetDate(*text);
    // The key had a text here, so an empty result means it did not parse. That is an error, unlike
    // the absent key above, which simply yields no date.
    if (!date) {
        throw DecodeError(DecodeError::Kind::DataCorrupted, reader.pathOf(key),
                          QStringLiteral("Cannot parse date: ") + *text);
    }
    return date;
}

QDateTime readCloudDate(const Reader &reader, QStringView key)
{
    // Let the required getter report a missing or null key.
    reader.string(key);
    // The optional holds a date at this point: a missing key has thrown above, and text that does
    // not parse throws inside the call.
    return *readOptCloudDate(reader, key);
}

QJsonArray int64Array(const QList<qint64> &values)
{
    QJsonArray array;
    for (const qint64 value : values)
        array.append(value);
    return array;
}

QList<qint64> readInt64List(const Reader &reader, QStringView key)
{
    const json::Array array = reader.array(key);
    QList<qint64> values;
    values.reserve(array.size());
    for (const json::Value &value : array)
        values.append(value.toInt64());
    return values;
}

// The six key names share one type and go by position, so two swapped arguments still compile and
// put the numbers in the wrong fields. Only the two limits are optional: an absent limit stays
// empty, which is not the same as a limit of 0.
QuotaInfo readQuotas(const Reader &r, QStringView monthlyLimit, QStringView monthlyUsage,
                     QStringView dailyLimit, QStringView dailyUsage, QStringView overage,
                     QStringView grace)
{
    QuotaInfo q;
    q.monthlyLimit = r.optInt64(monthlyLimit);
    q.monthlyUsage = r.int64(monthlyUsage);
    q.dailyLimit = r.optInt64(dailyLimit);
    q.dailyUsage = r.int64(dailyUsage);
    q.overageTokens = r.int64(overage);
    q.graceTokensUsed = r.int64(grace);
    return q;
}

// The balance and the refill switch are required, while the pack and the last error may be absent.
// As in readQuotas(), the order of the key names decides which field each one fills.
CreditInfo readCredits(const Reader &r, QStringView balance, QStringView enabled, QStringView pack,
                       QStringView lastError)
{
    CreditInfo c;
    c.balanceCents = r.int64(balance);
    c.autoRefillEnabled = r.boolean(enabled);
    c.autoRefillPackCents = r.optInt64(pack);
    c.autoRefillLastError = r.optString(lastError);
    return c;
}

} // namespace

std::optional<PlanTier> planTierFromString(QStringView text)
{
    // Compares with rawValue(), so the spellings stand in one place. A new tier has to be added to
    // allPlanTiers() as well, or its text is never recognised here.
    for (const PlanTier tier : allPlanTiers()) {
        if (text == rawValue(tier))
            return tier;
    }
    return std::nullopt;
}

QString rawValue(PlanTier tier)
{
    switch (tier) {
    case PlanTier::free:
        return QStringLiteral("free");
    case PlanTier::pro:
        return QStringLiteral("pro");
    case PlanTier::max:
        return QStringLiteral("max");
    case PlanTier::enterprise:
        return QStringLiteral("enterprise");
    }
    // The switch has no default label, so the compiler can warn when a new tier has no case. A
    // value outside the enumeration must not get here, because Q_UNREACHABLE lets the optimiser
    // assume that this point is never reached.
    Q_UNREACHABLE();
    return {};
}

// Leaves the verdict on unknown text to the caller: BillingInfo::fromJson turns an empty result
// into an error, fromAccountResponse takes it as no warning. The two texts must stay equal to
// those of rawValue(BillingState), or what toJson writes could not be read back.
std::optional<BillingState> billingStateFromString(QStringView text)
{
    if (text == u"past_due")
        return BillingState::pastDue;
    if (text == u"incomplete")
        return BillingState::incomplete;
    return std::nullopt;
}

QString rawValue(BillingState state)
{
    switch (state) {
    case BillingState::pastDue:
        return QStringLiteral("past_due");
    case BillingState::incomplete:
        return QStringLiteral("incomplete");
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace vantor

namespace vantor {

QuotaInfo QuotaInfo::fromJson(const Reader &reader)
{
    return readQuotas(reader, u"monthlyLimit", u"monthlyUsage", u"dailyLimit", u"dailyUsage",
                      u"overageTokens", u"graceTokensUsed");
}

QJsonObject QuotaInfo::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"monthlyLimit", monthlyLimit);
    o.insert(u"monthlyUsage", monthlyUsage);
    json::insertIfPresent(o, u"dailyLimit", dailyLimit);
    o.insert(u"dailyUsage", dailyUsage);
    o.insert(u"overageTokens", overageTokens);
    o.insert(u"graceTokensUsed", graceTokensUsed);
    return o;
}

CreditInfo CreditInfo::fromJson(const Reader &reader)
{
    return readCredits(reader, u"balanceCents", u"autoRefillEnabled", u"autoRefillPackCents",
                       u"autoRefillLastError");
}

QJsonObject CreditInfo::toJson() const
{
    QJsonObject o;
    o.insert(u"balanceCents", balanceCents);
    o.insert(u"autoRefillEnabled", autoRefillEnabled);
    json::insertIfPresent(o, u"autoRefillPackCents", autoRefillPackCents);
    json::insertIfPresent(o, u"autoRefillLastError", autoRefillLastError);
    return o;
}

BillingInfo BillingInfo::fromJson(const Reader &reader)
{
    const Reader &r = reader;
    BillingInfo info;
    info.plan = readTier(r, u"plan");
    if (const auto state = r.optString(u"billingState")) {
        info.billingState = billingStateFromString(*state);
        // Tells unknown from absent: the key had a text in this branch, so an empty result can
        // only mean that the text was not recognised.
        if (!info.billingState) {
            throw DecodeError(DecodeError::Kind::DataCorrupted, r.pathOf(u"billingState"),
                              QStringLiteral("Unknown billing state: ") + *state);
        }
    }
    info.quotas = QuotaInfo::fromJson(r.object(u"quotas"));
    // Without the key, info.credits stays empty, which is distinct from credits with a balance of
    // 0.
    if (const auto credits = r.optObject(u"credits"))
        info.credits = CreditInfo::fromJson(*credits);
    return info;
}

QJsonObject BillingInfo::toJson() const
{
    QJsonObject o;
    o.insert(u"plan", rawValue(plan));
    if (billingState)
        o.insert(u"billingState", rawValue(*billingState));
    o.insert(u"quotas", quotas.toJson());
    if (credits)
        o.insert(u"credits", credits->toJson());
    return o;
}

// Fills the same fields as fromJson under other names, such as "tier" for the plan and
// "monthly_tokens" for the monthly limit. The two forms are not interchangeable: fromJson would
// already fail on an account response for want of "plan".
BillingInfo BillingInfo::fromAccountResponse(const Reader &reader)
{
    const Reader &r = reader;
    BillingInfo info;
    info.plan = readTier(r, u"tier");
    // A payment state this version does not know is no warning, not a failure.
    if (const auto state = r.optString(u"billing_state"))
        info.billingState = billingStateFromString(*state);
    info.quotas =
            readQuotas(r.object(u"quotas"), u"monthly_tokens", u"monthly_usage", u"daily_tokens",
                       u"daily_usage", u"overage_tokens", u"grace_tokens_used");
    if (const auto credits = r.optObject(u"credits")) {
        info.credits = readCredits(*credits, u"balance_cents", u"auto_refill_enabled",
                                   u"auto_refill_pack_cents", u"auto_refill_last_error");
    }
    return info;
}

bool PlanPricing::hasPromo() const
{
    // Only a strictly lower price is a promotion: against a regular 7900, a promo price of 5900
    // counts, while 7900 or 9900 does not.
    return promoPriceCents && *promoPriceCents < monthlyPriceCents;
}

qint64 PlanPricing::effectivePriceCents() const
{
    // The minimum keeps this in step with hasPromo(): a promo price of 9900 against 7900 still
    // gives 7900, so a promo value can never raise the price. A promo price of 0 is a real value
    // and gives 0.
    return promoPriceCents ? std::min(*promoPriceCents, monthlyPriceCents) : monthlyPriceCents;
}

PlanPricing PlanPricing::fromJson(const Reader &reader)
{
    const Reader &r = reader;
    PlanPricing p;
    p.tier = readTier(r, u"tier");
    p.displayName = r.string(u"display_name");
    p.monthlyTokens = r.optInt64(u"monthly_tokens");
    p.monthlyPriceCents = r.int64(u"monthly_price_cents");
    p.promoPriceCents = r.optInt64(u"promo_price_cents");
    p.description = r.optString(u"description");
    return p;
}

QJsonObject PlanPricing::toJson() const
{
    QJsonObject o;
    o.insert(u"tier", rawValue(tier));
    o.insert(u"display_name", displayName);
    json::insertIfPresent(o, u"monthly_tokens", monthlyTokens);
    o.insert(u"monthly_price_cents", monthlyPriceCents);
    json::insertIfPresent(o, u"promo_price_cents", promoPriceCents);
    json::insertIfPresent(o, u"description", description);
    return o;
}

const CreditPricing &CreditPricing::fallback()
{
    // The values follow the order in which the struct declares its fields, so moving a field there
    // changes what these numbers mean.
    static const CreditPricing pricing {500, std::nullopt, {1000, 2500, 5000, 10000}, 2500};
    return pricing;
}

bool CreditPricing::hasPromo() const
{
    return promoPerMillionCents && *promoPerMillionCents < perMillionCents;
}

qint64 CreditPricing::effectivePerMillionCents() const
{
    return promoPerMillionCents ? std::min(*promoPerMillionCents, perMillionCents)
                                : perMillionCents;
}

std::optional<qint64> CreditPricing::promoDiscountPercent() const
{
    // Repeats the test of hasPromo() and also refuses a regular price of 0 or less, which would
    // make the division below meaningless. Past this line the fraction is above 0.
    if (!promoPerMillionCents || *promoPerMillionCents >= perMillionCents || perMillionCents <= 0)
        return std::nullopt;
    const double regular = double(perMillionCents);
    // With 500 regular and 350 promotional this is 150 / 500 = 0.3, so 30 percent. With 200 and
    // 175 it is 0.125, and 12.5 becomes 13. A tiny discount such as 1000 to 996 gives 0 percent,
    // not an empty result.
    const double fraction = (regular - double(*promoPerMillionCents)) / regular;
    // std::round rounds halves away from zero.
    return qint64(std::round(fraction * 100.0));
}

CreditPricing CreditPricing::fromJson(const Reader &reader)
{
    const Reader &r = reader;
    CreditPricing c;
    c.perMillionCents = r.int64(u"per_million_cents");
    c.promoPerMillionCents = r.optInt64(u"promo_per_million_cents");
    c.packCents = readInt64List(r, u"pack_cents");
    c.defaultPackCents = r.int64(u"default_pack_cents");
    return c;
}

QJsonObject CreditPricing::toJson() const
{
    QJsonObject o;
    o.insert(u"per_million_cents", perMillionCents);
    json::insertIfPresent(o, u"promo_per_million_cents", promoPerMillionCents);
    o.insert(u"pack_cents", int64Array(packCents));
    o.insert(u"default_pack_cents", defaultPackCents);
    return o;
}

QString LocalizedText::resolved(const QString &language) const
{
    // This lookup is case-sensitive: "ZH-hans" misses a "zh-Hans" entry here and finds it only
    // through the lower-case comparison below.
    const auto exact = values.constFind(language);
    if (exact != values.cend())
        return *exact;
    // Keeps what stands before the first hyphen: "zh-HK" becomes "zh", which then matches a
    // "zh-Hans" entry. QMap iterates in key order, so when both "zh-Hans" and "zh-Hant" are
    // present, "zh-Hans" is the one returned.
    const QString base = language.section(u'-', 0, 0).toLower();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().toLower().startsWith(base))
            return it.value();
    }
    const auto english = values.constFind(QStringLiteral("en"));
    if (english != values.cend())
        return *english;
    // The last resort is the entry with the smallest key. The emptiness check has to come first,
    // as cbegin() of an empty map must not be dereferenced.
    return values.isEmpty() ? QString() : values.cbegin().value();
}

LocalizedText LocalizedText::fromJson(const json::Value &value)
{
    LocalizedText text;
    // As the only entry, filed under "en", a plain text is what resolved() returns for every
    // language, if need be through its fallback to English.
    if (value.isString()) {
        text.values.insert(QStringLiteral("en"), value.toString());
        return text;
    }
    for (const auto &[key, member] : value.toObject().members())
        text.values.insert(key, member.toString());
    return text;
}

// Writes an object even for a label that arrived as plain text, which goes out as {"en": text};
// fromJson reads both forms to the same value.
QJsonValue LocalizedText::toJson() const
{
    QJsonObject o;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

PromoBanner PromoBanner::fromJson(const Reader &reader)
{
    const Reader &r = reader;
    PromoBanner banner;
    // The label is required; null counts as missing like any other key.
    banner.label = LocalizedText::fromJson(r.value(u"label"));
    // A date that is present but unreadable throws, so the label is lost with it and
    // PlanCatalog::fromJson leaves out the whole banner.
    banner.endsAt = readOptCloudDate(r, u"ends_at");
    return banner;
}

QJsonObject PromoBanner::toJson() const
{
    QJsonObject o;
    o.insert(u"label", label.toJson());
    // Written to the whole second, the precision readOptCloudDate() expects, so the output can be
    // read back.
    if (endsAt)
        o.insert(u"ends_at", json::formatInternetDate(*endsAt, false));
    return o;
}

PendingDowngrade PendingDowngrade::fromJson(const Reader &reader)
{
    const Reader &r = reader;
    PendingDowngrade d;
    d.plan = readTier(r, u"plan");
    // Required, unlike the end of a banner: a downgrade without a date is an error and not an
    // open-ended notice.
    d.effectiveAt = readCloudDate(r, u"effective_at");
    return d;
}

QJsonObject PendingDowngrade::toJson() const
{
    QJsonObject o;
    o.insert(u"plan", rawValue(plan));
    o.insert(u"effective_at", json::formatInternetDate(effectiveAt, false));
    return o;
}

const PlanCatalog &PlanCatalog::fallback()
{
    // Each row gives tier, name, monthly tokens and monthly price in cents, then no promo price
    // and no description; the two empty values at the end are the banner and the downgrade. The
    // enterprise tier has no row. CreditPricing::fallback() builds its own static on first call,
    // so it does not matter which fallback is asked for first.
    static const PlanCatalog catalog {
            {
                    {PlanTier::free, QStringLiteral("Free"), 3000000, 0, std::nullopt,
                     std::nullopt},
                    {PlanTier::pro, QStringLiteral("Pro"), 20000000, 7900, std::nullopt,
                     std::nullopt},
                    {PlanTier::max, QStringLiteral("Max"), 100000000, 29900, std::nullopt,
                     std::nullopt},
            },
            CreditPricing::fallback(),
            std::nullopt,
            std::nullopt,
    };
    return catalog;
}

// Strictness differs by part: single unreadable plans are tolerated as long as one reads, bad
// credit pricing fails the catalogue, and a bad banner or downgrade is logged and left out.
PlanCatalog PlanCatalog::fromJson(const Reader &reader)
{
    const Reader &r = reader;
    PlanCatalog catalog;
    catalog.plans = r.readableObjectList<PlanPricing>(
            u"plans", [](const Reader &e) { return PlanPricing::fromJson(e); }, u"plan");
    // Plans of which none reads (a catalogue of tiers this version does not
    // know) are no catalogue: the one shown stays.
    if (catalog.plans.isEmpty() && !r.array(u"plans").isEmpty())
        throw DecodeError(DecodeError::Kind::DataCorrupted, r.pathOf(u"plans"),
                          QStringLiteral("No plan can be read"));
    // Stands outside the try blocks, so an error in the credit pricing reaches the caller and no
    // catalogue is returned.
    if (const auto credits = r.optObject(u"credits"))
        catalog.credits = CreditPricing::fromJson(*credits);
    // The banner and the notice of a downgrade stand beside the plans: one
    // that cannot be read is left out and the plans still show.
    try {
        // The assignment happens only after PromoBanner::fromJson has returned, so a failure
        // leaves catalog.promo empty and never half filled.
        if (const auto promo = r.optObject(u"promo"))
            catalog.promo = PromoBanner::fromJson(*promo);
    } catch (const json::DecodeError &error) {
        json::logUnreadableRecord(u"promotion", error);
    }
    // A try block of its own, so that an unreadable banner does not cost the downgrade notice as
    // well.
    try {
        if (const auto downgrade = r.optObject(u"pending_downgrade"))
            catalog.pendingDowngrade = PendingDowngrade::fromJson(*downgrade);
    } catch (const json::DecodeError &error) {
        json::logUnreadableRecord(u"pending downgrade", error);
    }
    return catalog;
}

QJsonObject PlanCatalog::toJson() const
{
    QJsonObject o;
    QJsonArray planArray;
    for (const PlanPricing &plan : plans)
        planArray.append(plan.toJson());
    // Written even when there are no plans, while the three parts below appear only when set.
    o.insert(u"plans", planArray);
    if (credits)
        o.insert(u"credits", credits->toJson());
    if (promo)
        o.insert(u"promo", promo->toJson());
    if (pendingDowngrade)
        o.insert(u"pending_downgrade", pendingDowngrade->toJson());
    return o;
}

} // namespace vantor

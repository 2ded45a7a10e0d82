/*
 * Turns plan, credit and usage figures into the strings and small choices that billing views show.
 * The functions are stateless and can be called in any order, and cents and token counts come in
 * as integers and become doubles just for division and rounding. Helpers in the unnamed namespace
 * hold the shared rules: whole numbers drop their decimals, and a pack is selected only if the
 * pricing offers it. Missing or unusable input gives a dash, an empty text, zero or no value
 * instead of an error.
 */
#include "app/billing/BillingFormats.h"

#include "core/CompactCount.h"

#include <cmath>

namespace vantor::app::BillingFormats {

namespace {

bool billingIsWhole(double value)
{
    return value == std::round(value);
}

// A whole double as its integer text, without going through printf's
// exponent forms.
QString billingWholeText(double value)
{
    return QString::number(qint64(value));
}

// Millions of tokens a pack buys at the effective rate: "2M", "2.5M"; none
// when the rate is below 1 cent per million.
std::optional<QString> billingTokenAmount(qint64 packCents, const CreditPricing &pricing)
{
    // At a rate of 500 cents, a 1000-cent pack gives 2 and reads "2M", while 1250 cents gives 2.5
    // and reads "2.5M". The check on the rate also keeps the division below from dividing by zero.
    const qint64 rate = pricing.effectivePerMillionCents();
    if (rate < 1)
        return std::nullopt;
    const double millions = double(packCents) / double(rate);
    if (billingIsWhole(millions))
        return billingWholeText(millions) + u'M';
    return formatDecimal("%.1fM", millions);
}

bool billingOffersPack(const CreditPricing &pricing, qint64 pack)
{
    return pricing.packCents.contains(pack);
}

qint64 billingDefaultOrFirstPack(const CreditPricing &pricing)
{
    // The default counts only while it is in the pack list: with packs 500 and 1000 and a default
    // of 2000, the result is 500. The empty check is needed because constFirst() must not be
    // called on an empty list.
    if (billingOffersPack(pricing, pricing.defaultPackCents))
        return pricing.defaultPackCents;
    return pricing.packCents.isEmpty() ? 0 : pricing.packCents.constFirst();
}

} // namespace

QString formatPrice(qint64 cents)
{
    const double dollars = double(cents) / 100.0;
    if (billingIsWhole(dollars))
        return u'$' + billingWholeText(dollars);
    QString text = formatDecimal("%.2f", dollars);
    // Stops before the decimal point, because whole dollars have already returned and so at least
    // one decimal is not zero: 1950 cents becomes "19.50", then "19.5".
    while (text.endsWith(u'0'))
        text.chop(1);
    return u'$' + text;
}

QString formatTokenCount(std::optional<qint64> count)
{
    if (!count || *count < 1)
        return QStringLiteral("\u2014");
    const qint64 n = *count;
    if (n < 1000)
        return QString::number(n);
    // The unit is picked from the raw count before any rounding: 1500 is divided to 1.5 and reads
    // "1.5K", 5000 reads "5K".
    if (n < 1000000) {
        const double thousands = double(n) / 1000.0;
        return billingIsWhole(thousands) ? billingWholeText(thousands) + u'K'
                                         : formatDecimal("%.1fK", thousands);
    }
    const double millions = double(n) / 1000000.0;
    return billingIsWhole(millions) ? billingWholeText(millions) + u'M'
                                    : formatDecimal("%.1fM", millions);
}

QString formatBalance(qint64 cents)
{
    return u'$' + formatDecimal("%.2f", double(cents) / 100.0);
}

QString usageCaption(std::optional<qint64> limit, qint64 used)
{
    if (!limit || *limit < 1)
        return qtTrId("billing.usage.currentPeriod");
    return remainingText(used, *limit);
}

QString remainingText(qint64 used, qint64 limit)
{
    const qint64 left = limit - used;
    // Usage past the limit shows as nothing left: 120 used of 100 gives -20, which is shown as 0.
    return qtTrId("billing.usage.remaining.format").arg(formatCompactCount(left < 1 ? 0 : left));
}

qint64 usedPercent(qint64 used, qint64 limit)
{
    if (limit == 0)
        return 0;
    const double percent = double(used) / double(limit) * 100.0;
    // Rounds first and caps second: 199 of 200 is 99.5 and becomes 100, and 250 of 200 is 125 and
    // also becomes 100.
    return std::min<qint64>(qint64(std::round(percent)), 100);
}

QString usedPercentText(qint64 used, qint64 limit)
{
    return qtTrId("billing.usage.usedPercent.format").arg(usedPercent(used, limit));
}

UsageLevel usageLevel(qint64 used, qint64 limit)
{
    if (limit <= 0)
        return UsageLevel::normal;
    // Compares the unrounded share, so 199 of 200 is still a warning although usedPercent() gives
    // 100 for it.
    const double share = double(used) / double(limit);
    if (share >= 1.0)
        return UsageLevel::critical;
    if (share >= 0.8)
        return UsageLevel::warning;
    return UsageLevel::normal;
}

double usageFraction(qint64 used, qint64 limit)
{
    if (limit <= 0)
        return 0;
    return std::clamp(double(used) / double(limit), 0.0, 1.0);
}

const CreditPricing &creditPricing(const PlanCatalog &catalog)
{
    // Returns a reference, not a copy: when the catalogue has credits, the result must not be kept
    // longer than the catalogue itself.
    return catalog.credits ? *catalog.credits : CreditPricing::fallback();
}

QString creditsFooterText(const CreditPricing &pricing)
{
    return qtTrId("Credits.Footer.Format").arg(formatPrice(pricing.effectivePerMillionCents()));
}

QString tokenEquivalentAmountText(qint64 packCents, const CreditPricing &pricing)
{
    const std::optional<QString> amount = billingTokenAmount(packCents, pricing);
    return amount ? qtTrId("Credits.TokenEquiv.AmountOnly").arg(*amount) : QString();
}

QString tokenEquivalentRateText(qint64 packCents, const CreditPricing &pricing)
{
    const std::optional<QString> amount = billingTokenAmount(packCents, pricing);
    if (!amount)
        return {};
    return qtTrId("Credits.TokenEquiv.Format")
            .arg(*amount, formatPrice(pricing.effectivePerMillionCents()));
}

QString displayLanguageCode(const QString &appLanguage, const QLocale &locale)
{
    QString code = appLanguage;
    if (code.isEmpty()) {
        code = QLocale::languageToCode(locale.language());
        // The C locale names no human language, so it is treated like a missing code and reads as
        // English.
        if (code.isEmpty() || locale.language() == QLocale::C)
            code = QStringLiteral("en");
    }
    code = code.toLower();
    // Matching the lower-cased prefix accepts codes with a region or script: "ja-JP" gives "ja",
    // and any Chinese variant gives "zh-Hans". Other languages, such as "fr", end in "en".
    if (code.startsWith(u"zh"))
        return QStringLiteral("zh-Hans");
    if (code.startsWith(u"ja"))
        return QStringLiteral("ja");
    return QStringLiteral("en");
}

QString paymentBannerTitle(BillingState state)
{
    // Any state other than incomplete gets the past-due wording, so the caller decides whether a
    // banner belongs on screen at all.
    return state == BillingState::incomplete ? qtTrId("billing.payment.incomplete.title")
                                             : qtTrId("billing.payment.pastDue.title");
}

QString paymentBannerMessage(BillingState state)
{
    return state == BillingState::incomplete ? qtTrId("billing.payment.incomplete.message")
                                             : qtTrId("billing.payment.pastDue.message");
}

qint64 pickerSelection(qint64 selected, const CreditPricing &pricing)
{
    return billingOffersPack(pricing, selected) ? selected : billingDefaultOrFirstPack(pricing);
}

qint64 refillInitialSelection(const CreditInfo &credits, const CreditPricing &pricing)
{
    if (credits.autoRefillPackCents && billingOffersPack(pricing, *credits.autoRefillPackCents))
        return *credits.autoRefillPackCents;
    return billingDefaultOrFirstPack(pricing);
}

std::optional<qint64> refillPackToSend(qint64 chosen, const CreditInfo &credits)
{
    // A choice of 0, which refillInitialSelection() returns when there are no packs, is never
    // sent. With 1000 stored, choosing 1000 sends nothing and choosing 2000 sends 2000.
    if (chosen < 1 || (credits.autoRefillPackCents && *credits.autoRefillPackCents == chosen))
        return std::nullopt;
    return chosen;
}

} // namespace vantor::app::BillingFormats

#pragma once

#include "core/Billing.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace vantor::app::BillingFormats {

// Prices are US cents and always read "$...", whatever the locale; every
// decimal uses "." as its separator.

// "$79" for whole dollars, else two decimals without trailing zeros
// ("$19.5", "$0.05").
QString formatPrice(qint64 cents);
// The plan cards' allotment: "—" for none or below 1, "999", "5K", "1.5K",
// "20M", "2.5M".
QString formatTokenCount(std::optional<qint64> count);
// "$%.2f" of the balance: "$0.00", "$-1.50", "$1234.56".
QString formatBalance(qint64 cents);

// Usage of the billing period against its limit (a limit below 1 is none).
QString usageCaption(std::optional<qint64> limit, qint64 used);
QString remainingText(qint64 used, qint64 limit);
// The share used in whole percent, halves away from zero, at most 100.
qint64 usedPercent(qint64 used, qint64 limit);
QString usedPercentText(qint64 used, qint64 limit);
// How alarming the usage is: normal below 80 %, warning from 80 %, critical
// from 100 % (and normal for a limit of 0 or below).
enum class UsageLevel { normal, warning, critical };
UsageLevel usageLevel(qint64 used, qint64 limit);
// The usage bar's filled share, 0...1.
double usageFraction(qint64 used, qint64 limit);

// The catalogue's credit pricing, or the fallback when it has none.
const CreditPricing &creditPricing(const PlanCatalog &catalog);
QString creditsFooterText(const CreditPricing &pricing);
// "~2M tokens", or empty when the rate is below 1 cent per million.
QString tokenEquivalentAmountText(qint64 packCents, const CreditPricing &pricing);
// "~2M tokens · $5 per 1M token rate", or empty as above.
QString tokenEquivalentRateText(qint64 packCents, const CreditPricing &pricing);

// The language of the cloud's promotion texts: "zh-Hans", "ja" or "en", from
// the application's language setting or else the locale's language.
QString displayLanguageCode(const QString &appLanguage, const QLocale &locale);

QString paymentBannerTitle(BillingState state);
QString paymentBannerMessage(BillingState state);

// The credit-pack picker's choice: the current one when offered, else the
// default when offered, else the first pack, else 0.
qint64 pickerSelection(qint64 selected, const CreditPricing &pricing);
// The refill row's choice when it comes into view: the stored refill pack
// when offered, else the default when offered, else the first pack, else 0.
qint64 refillInitialSelection(const CreditInfo &credits, const CreditPricing &pricing);
// What a refill pack chosen by the user sends: none for no pack or the one
// already stored.
std::optional<qint64> refillPackToSend(qint64 chosen, const CreditInfo &credits);

} // namespace vantor::app::BillingFormats

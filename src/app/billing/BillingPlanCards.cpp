/*
 * Decides what each plan card offers and says: its action, why that action is disabled, its prices
 * and the texts that confirm a change. The functions keep no state and work from the tier, the
 * current plan and the catalogue passed in. Comparisons with < rely on PlanTier being declared
 * from the lowest plan to the highest, so reordering it would change both card actions and
 * wording. An unknown current plan is a valid input throughout.
 */
#include "app/billing/BillingPlanCards.h"

#include "app/billing/BillingFormats.h"

namespace vantor::app::BillingPlanCards {

PlanCardAction cardAction(PlanTier tier, std::optional<PlanTier> current,
                          std::optional<PlanTier> pendingDowngrade)
{
    if (current && *current == tier)
        return PlanCardAction::current;
    // Must come before the test for a plain change, since a scheduled lower plan passes both: on
    // max with pro scheduled, the pro card reads as scheduled and not as another change to make.
    if (current && pendingDowngrade && *pendingDowngrade == tier && tier < *current)
        return PlanCardAction::downgradeScheduled;
    // Enterprise is never offered as an upgrade. With no known plan, pro and max are offered and
    // free is not.
    if (current ? (tier != PlanTier::enterprise && *current < tier)
                : (tier != PlanTier::free && tier != PlanTier::enterprise))
        return PlanCardAction::upgrade;
    if (current && tier != PlanTier::free && tier < *current)
        return PlanCardAction::change;
    return PlanCardAction::none;
}

QString disabledReason(PlanTier tier, const ChangeAvailability &page)
{
    // The first matching reason wins, and an empty text means there is none. The card being
    // changed gets no reason, while the others name the change in progress. Billing info is tested
    // before loading, so a refresh over a plan already shown gives no reason.
    if (page.changing)
        return *page.changing == tier ? QString() : qtTrId("Another plan change is in progress.");
    if (page.hasBillingInfo)
        return {};
    if (page.isLoading)
        return qtTrId("Loading your plan…");
    if (!page.hasClient)
        return qtTrId("Sign in to change your plan.");
    return qtTrId("Your current plan could not be loaded.");
}

bool isRecommended(PlanTier tier, std::optional<PlanTier> current)
{
    if (!current)
        return false;
    switch (*current) {
    case PlanTier::free:
        return tier == PlanTier::pro;
    case PlanTier::pro:
        return tier == PlanTier::max;
    case PlanTier::max:
    case PlanTier::enterprise:
        break;
    }
    return false;
}

QString planDescription(PlanTier tier, const PlanCatalog &catalog)
{
    for (const PlanPricing &plan : catalog.plans) {
        if (plan.tier != tier)
            continue;
        if (plan.description && !plan.description->isEmpty())
            return *plan.description;
        // Only the first catalogue entry for the tier counts; if its description is missing or
        // empty, the built-in text below is used.
        break;
    }
    switch (tier) {
    case PlanTier::free:
        return qtTrId("Get started with basic usage");
    case PlanTier::pro:
        return qtTrId("For professionals and small teams");
    case PlanTier::max:
        return qtTrId("For power users and large teams");
    case PlanTier::enterprise:
        break;
    }
    return qtTrId("Enterprise plan");
}

QString priceText(qint64 cents)
{
    if (cents == 0)
        return QStringLiteral("$0");
    //: A monthly price: %1 is the amount ("$79").
    return qtTrId("Billing.PricePerMonth").arg(BillingFormats::formatPrice(cents));
}

PlanPrices planPrices(const PlanPricing &plan)
{
    // A promotion counts only when strictly cheaper: 5900 against 7900 gives the promotional price
    // with the regular one beside it, while 7900 against 7900 gives a single price.
    if (plan.promoPriceCents && *plan.promoPriceCents < plan.monthlyPriceCents)
        return {priceText(*plan.promoPriceCents), priceText(plan.monthlyPriceCents)};
    return {priceText(plan.monthlyPriceCents), std::nullopt};
}

QString allotmentText(const PlanPricing &plan)
{
    return BillingFormats::formatTokenCount(plan.monthlyTokens) + u' ' + qtTrId("Monthly Tokens");
}

bool isDowngrade(PlanTier tier, std::optional<PlanTier> current)
{
    // False for an unknown current plan and for the same tier, so the title, button and message
    // built on it then use the upgrade wording.
    return current && tier < *current;
}

QString changeConfirmationTitle(PlanTier tier, std::optional<PlanTier> current)
{
    return (isDowngrade(tier, current) ? qtTrId("Downgrade to %1?") : qtTrId("Upgrade to %1?"))
            .arg(tierName(tier));
}

QString changeActionTitle(PlanTier tier, std::optional<PlanTier> current)
{
    return isDowngrade(tier, current) ? qtTrId("Downgrade") : qtTrId("Upgrade");
}

QString changeConfirmationMessage(PlanTier tier, std::optional<PlanTier> current)
{
    // Uses the same test as the title and the button, so the three agree on the direction. The two
    // texts promise different timing and billing, so they must match how plan changes are charged.
    return (isDowngrade(tier, current)
                    ? qtTrId("Your plan will downgrade to %1 at the end of your current billing "
                             "period. Until then you stay on your current plan and can keep using "
                             "it normally; the next period bills at the lower rate with a smaller "
                             "monthly token allotment.")
                    : qtTrId("Your plan changes to %1 immediately, with a higher monthly token "
                             "allotment. The prorated difference for the rest of this billing "
                             "period is charged to your card now."))
            .arg(tierName(tier));
}

QString tierName(PlanTier tier)
{
    QString word = rawValue(tier);
    // Indexing the first character needs a non-empty word, so an empty raw value is returned as it
    // is.
    if (!word.isEmpty())
        word[0] = word[0].toUpper();
    return word;
}

QString tierBadge(PlanTier tier)
{
    // "FREE" is a word and reads in the person's language; the paid tiers'
    // badges are their names.
    if (tier == PlanTier::free)
        return qtTrId("FREE");
    return rawValue(tier).toUpper();
}

} // namespace vantor::app::BillingPlanCards

#pragma once

#include "core/Billing.h"

#include <QString>

#include <optional>

namespace vantor::app::BillingPlanCards {

// What a plan card offers, by the first rule that applies.
enum class PlanCardAction {
    current,            // the account's plan: a note
    downgradeScheduled, // a pending move down to this plan: a note
    upgrade,            // a button to a higher plan
    change,             // a button to a lower paid plan
    none,
};

// The card action for `tier` given the account's plan (none while the
// billing info is absent) and a pending downgrade's plan.
PlanCardAction cardAction(PlanTier tier, std::optional<PlanTier> current,
                          std::optional<PlanTier> pendingDowngrade);
// What the page knows when a card's button cannot be pressed.
struct ChangeAvailability
{
    bool hasBillingInfo = false;
    bool hasClient = false;
    bool isLoading = false;
    std::optional<PlanTier> changing; // the plan whose change is in flight
};
// Why the card of `tier` cannot start a change now, said under its disabled
// button; empty while it can (or while its own change shows its spinner).
QString disabledReason(PlanTier tier, const ChangeAvailability &page);

// Whether the card carries the Recommended badge: Pro for Free, Max for Pro.
bool isRecommended(PlanTier tier, std::optional<PlanTier> current);
// The catalogue's description of the tier, or the tier's own default.
QString planDescription(PlanTier tier, const PlanCatalog &catalog);

// "$0" for nothing, else the price with "/mo": "$79/mo", "$19.5/mo".
QString priceText(qint64 cents);
// The price in force, and the regular one to strike through during a
// promotion (a promotional price below the regular one).
struct PlanPrices
{
    QString price;
    std::optional<QString> struckPrice;
};
PlanPrices planPrices(const PlanPricing &plan);
// "20M Monthly Tokens", "— Monthly Tokens".
QString allotmentText(const PlanPricing &plan);

// A move to `tier` is a downgrade when the account is known and on a higher
// plan.
bool isDowngrade(PlanTier tier, std::optional<PlanTier> current);
QString changeConfirmationTitle(PlanTier tier, std::optional<PlanTier> current);
QString changeActionTitle(PlanTier tier, std::optional<PlanTier> current);
QString changeConfirmationMessage(PlanTier tier, std::optional<PlanTier> current);

// "Free", "Pro", ...; the badge's "FREE", "PRO", ...
QString tierName(PlanTier tier);
QString tierBadge(PlanTier tier);

} // namespace vantor::app::BillingPlanCards

#pragma once

#include <QList>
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
QString toString(PlanTier tier);

// A payment problem the billing page warns about.
enum class BillingState { pastDue, incomplete };

std::optional<BillingState> billingStateFromString(QStringView text);
QString toString(BillingState state);

} // namespace vantor

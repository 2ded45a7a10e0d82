#include "core/Billing.h"

namespace vantor {

std::optional<PlanTier> planTierFromString(QStringView text)
{
    for (const PlanTier tier : allPlanTiers()) {
        if (text == toString(tier))
            return tier;
    }
    return std::nullopt;
}

QString toString(PlanTier tier)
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
    Q_UNREACHABLE();
    return {};
}

std::optional<BillingState> billingStateFromString(QStringView text)
{
    if (text == u"past_due")
        return BillingState::pastDue;
    if (text == u"incomplete")
        return BillingState::incomplete;
    return std::nullopt;
}

QString toString(BillingState state)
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

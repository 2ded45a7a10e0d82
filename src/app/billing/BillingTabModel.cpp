/*
 * Turns the billing coordinator's state into display-ready values for the QML page and passes the
 * page's actions back to the coordinator. The values are computed from the coordinator on each
 * read; a coordinator signal first settles the chosen credit pack, then emits one shared changed
 * signal, on which both row models are refilled and bindings read again. Actions take the opposite
 * path and mostly store nothing here, because their outcome returns through those same signals. A
 * plan change from a paid plan waits in m_pendingChange until it is confirmed or cancelled. Page
 * loads are coroutines that hold the model weakly and use a token to tell one appearance from the
 * next.
 */
#include "app/billing/BillingTabModel.h"

#include "app/billing/BillingCoordinator.h"
#include "app/billing/BillingFormats.h"
#include "app/billing/BillingPlanCards.h"
#include "core/CompactCount.h"
#include "core/DateSkeleton.h"
#include "platform/Defaults.h"

#include <QLocale>

namespace vantor::app {

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when a tier is added. Enterprise leaves the switch and shares the final return with any value
// outside the enumeration.
QString planBadgeColorName(PlanTier tier)
{
    switch (tier) {
    case PlanTier::free:
        return QStringLiteral("gray");
    case PlanTier::pro:
        return QStringLiteral("blue");
    case PlanTier::max:
        return QStringLiteral("purple");
    case PlanTier::enterprise:
        break;
    }
    return QStringLiteral("orange");
}

QString billingUsageLevelName(BillingFormats::UsageLevel level)
{
    switch (level) {
    case BillingFormats::UsageLevel::critical:
        return QStringLiteral("critical");
    case BillingFormats::UsageLevel::warning:
        return QStringLiteral("warning");
    case BillingFormats::UsageLevel::normal:
        break;
    }
    return QStringLiteral("normal");
}

// The text travels to QML in PlanCard's action field, so a renamed string must be changed wherever
// that field is compared.
QString planCardActionName(BillingPlanCards::PlanCardAction action)
{
    using BillingPlanCards::PlanCardAction;
    switch (action) {
    case PlanCardAction::current:
        return QStringLiteral("current");
    case PlanCardAction::downgradeScheduled:
        return QStringLiteral("downgradeScheduled");
    case PlanCardAction::upgrade:
        return QStringLiteral("upgrade");
    case PlanCardAction::change:
        return QStringLiteral("change");
    case PlanCardAction::none:
        break;
    }
    return QStringLiteral("none");
}

} // namespace

BillingTabModel::BillingTabModel(QObject *parent)
    : QObject(parent)
{
    // With no coordinator set yet, both lists are filled from the fallback catalogue, so the views
    // have rows from the start.
    m_planCards.setRows(planCards());
    m_packs.setRows(packs());
    // Connected in the constructor, ahead of any outside listener. Qt runs directly connected
    // slots in connection order, so the rows are already fresh when a QML binding reacts to
    // changed.
    connect(this, &BillingTabModel::changed, this, [this] {
        m_planCards.setRows(planCards());
        m_packs.setRows(packs());
    });
}

BillingTabModel::~BillingTabModel() = default;

void BillingTabModel::setCoordinator(BillingCoordinator *coordinator)
{
    if (m_coordinator == coordinator)
        return;
    // Without this, a replaced coordinator that is still alive would go on redrawing the page.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_coordinator = coordinator;
    if (coordinator) {
        // The pack is settled before changed goes out, so listeners do not read a selection left
        // over from an earlier pack list.
        const auto redraw = [this] {
            applyPickerRule();
            Q_EMIT changed();
        };
        // The braced list needs one common pointer type, so a signal with parameters cannot simply
        // be added here; it needs its own connect call.
        for (auto signal :
             {&BillingCoordinator::clientChanged, &BillingCoordinator::billingInfoChanged,
              &BillingCoordinator::planCatalogChanged, &BillingCoordinator::isLoadingChanged,
              &BillingCoordinator::loadErrorChanged, &BillingCoordinator::creditsErrorChanged,
              &BillingCoordinator::successToastChanged,
              &BillingCoordinator::pendingActionPlanChanged,
              &BillingCoordinator::isBuyingCreditsChanged,
              &BillingCoordinator::isCancellingDowngradeChanged,
              &BillingCoordinator::waitingPageChanged})
            m_connections.append(connect(coordinator, signal, this, redraw));
    }
    // Also runs when the coordinator was set to null: the offered packs then come from the
    // fallback catalogue.
    applyPickerRule();
    Q_EMIT coordinatorChanged();
    Q_EMIT changed();
}

// Empty both without a coordinator and before billing info has arrived. A value therefore proves
// that m_coordinator and its billingInfo can be dereferenced, which planCard, showsCredits and
// startPlanChange rely on.
std::optional<PlanTier> BillingTabModel::currentPlan() const
{
    if (!m_coordinator || !m_coordinator->billingInfo())
        return std::nullopt;
    return m_coordinator->billingInfo()->plan;
}

const PlanCatalog &BillingTabModel::catalog() const
{
    return m_coordinator ? m_coordinator->planCatalog() : PlanCatalog::fallback();
}

QString BillingTabModel::displayLanguage() const
{
    platform::Defaults &defaults = m_defaults ? *m_defaults : platform::Defaults::standard();
    return BillingFormats::displayLanguageCode(
            defaults.string(QStringLiteral("appLanguage")).value_or(QString()), QLocale());
}

// ---- What the sections show.

QString BillingTabModel::promoText() const
{
    const std::optional<PromoBanner> &promo = catalog().promo;
    return promo ? promo->label.resolved(displayLanguage()) : QString();
}

bool BillingTabModel::showsLoadingCard() const
{
    // True only while there is no billing info yet; a later refresh keeps the plan card on screen
    // instead of replacing it.
    return m_coordinator && m_coordinator->isLoading() && !m_coordinator->billingInfo();
}

bool BillingTabModel::hasPlanCard() const
{
    return currentPlan().has_value();
}

QString BillingTabModel::planNote() const
{
    // With a client but no plan the note stays empty, since asking the user to sign in would be
    // wrong there.
    if (hasPlanCard() || (m_coordinator && m_coordinator->client()))
        return {};
    // The sentence is itself the translation id, and qtTrId returns the id when no translation is
    // found. Editing it changes both the fallback text and the lookup key.
    return qtTrId("Sign in to see your plan and this period's usage.");
}

BillingPlanSummary BillingTabModel::planCard() const
{
    if (!hasPlanCard())
        return {};
    const BillingInfo &info = *m_coordinator->billingInfo();
    const QuotaInfo &quotas = info.quotas;
    const qint64 used = quotas.monthlyUsage;
    const std::optional<qint64> limit = quotas.monthlyLimit;
    // An absent, zero or negative limit counts as having nothing to measure usage against.
    const bool positiveLimit = limit && *limit > 0;
    const QString usedText = formatCompactCount(used);

    BillingPlanSummary card;
    card.tier = rawValue(info.plan);
    card.badge = BillingPlanCards::tierBadge(info.plan);
    card.badgeColor = planBadgeColorName(info.plan);
    card.name = BillingPlanCards::tierName(info.plan);
    card.description = BillingPlanCards::planDescription(info.plan, catalog());
    card.showsManage = info.plan == PlanTier::pro || info.plan == PlanTier::max;
    card.isCancellingDowngrade = m_coordinator->isCancellingDowngrade();
    card.usageFigure =
            positiveLimit ? QString(usedText + u" / " + formatCompactCount(*limit)) : usedText;
    card.usageCaption = BillingFormats::usageCaption(limit, used);
    // Tests for a limit of any size, unlike usageFigure. With a limit of 0, usageFigure shows the
    // used amount alone, while this shows the used amount and the limit.
    card.monthlyValue = limit ? QString(usedText + u" / " + formatCompactCount(*limit)) : usedText;
    card.showsBar = positiveLimit;
    card.showsRemaining = positiveLimit;
    // The block opens for either figure and each line has its own flag. Grace 0 with overage 500
    // shows the block with the overage line only.
    card.showsGraceBlock = quotas.graceTokensUsed > 0 || quotas.overageTokens > 0;
    card.showsGrace = quotas.graceTokensUsed > 0;
    card.graceText = formatCompactCount(quotas.graceTokensUsed);
    card.showsOverage = quotas.overageTokens > 0;
    card.overageText = formatCompactCount(quotas.overageTokens);
    // The helpers are called only with a limit above 0. Otherwise the fraction stays 0 and the
    // texts stay empty, and showsBar and showsRemaining are false.
    if (positiveLimit) {
        card.barFraction = BillingFormats::usageFraction(used, *limit);
        card.usageLevel = billingUsageLevelName(BillingFormats::usageLevel(used, *limit));
        card.remainingText = BillingFormats::remainingText(used, *limit);
        card.usedPercentText = BillingFormats::usedPercentText(used, *limit);
    }
    card.hasPaymentBanner = info.billingState.has_value();
    if (info.billingState) {
        card.paymentTitle = BillingFormats::paymentBannerTitle(*info.billingState);
        card.paymentMessage = BillingFormats::paymentBannerMessage(*info.billingState);
    }
    const std::optional<PendingDowngrade> &pending = catalog().pendingDowngrade;
    // PlanTier's order decides. A pending move to pro gives a notice on max, but none once the
    // account is on pro.
    const bool downgrading = pending && pending->plan < info.plan;
    card.showsDowngradeNotice = downgrading;
    if (downgrading)
        card.downgradeNotice = qtTrId("Downgrading to %1 on %2")
                                       .arg(BillingPlanCards::tierName(pending->plan),
                                            mediumDateText(pending->effectiveAt));
    return card;
}

bool BillingTabModel::isLoading() const
{
    return m_coordinator && m_coordinator->isLoading();
}

QString BillingTabModel::loadError() const
{
    return m_coordinator ? m_coordinator->loadErrorText() : QString();
}

QString BillingTabModel::successToast() const
{
    return m_coordinator ? m_coordinator->successToastText() : QString();
}

QString BillingTabModel::waitingPage() const
{
    return m_coordinator ? m_coordinator->waitingPageText() : QString();
}

bool BillingTabModel::showsCredits() const
{
    const std::optional<PlanTier> plan = currentPlan();
    return plan && (*plan == PlanTier::pro || *plan == PlanTier::max)
            && m_coordinator->billingInfo()->credits.has_value();
}

BillingCreditsSummary BillingTabModel::credits() const
{
    if (!showsCredits())
        return {};
    const CreditInfo &info = *m_coordinator->billingInfo()->credits;
    const CreditPricing &pricing = BillingFormats::creditPricing(catalog());
    BillingCreditsSummary out;
    out.balanceText = BillingFormats::formatBalance(info.balanceCents);
    // Low means less than one whole cent: 0 and negative balances qualify, 1 does not.
    out.balanceIsLow = info.balanceCents < 1;
    out.autoRefillEnabled = info.autoRefillEnabled;
    out.refillLastError = info.autoRefillLastError.value_or(QString());
    out.creditsError = m_coordinator->creditsErrorText();
    out.footer = BillingFormats::creditsFooterText(pricing);
    out.isBuying = m_coordinator->isBuyingCredits();
    // The same conditions that buy() checks; keep the two in step, or an enabled button could do
    // nothing. A pack of 0 means none is chosen.
    out.buyEnabled =
            !m_coordinator->isLoading() && !m_coordinator->isBuyingCredits() && m_selectedPack >= 1;
    out.promoActive = pricing.effectivePerMillionCents() != pricing.perMillionCents;
    out.rateText = BillingFormats::tokenEquivalentRateText(m_selectedPack, pricing);
    out.amountText = BillingFormats::tokenEquivalentAmountText(m_selectedPack, pricing);
    out.regularRateText = QString(BillingFormats::formatPrice(pricing.perMillionCents) + u"/1M");
    out.promoRateText =
            QString(BillingFormats::formatPrice(pricing.effectivePerMillionCents()) + u"/1M");
    // Independent of promoActive: a promotion may change the rate without giving a percentage, and
    // the text then stays empty. A value of 20 gives "-20%".
    if (const std::optional<qint64> percent = pricing.promoDiscountPercent())
        out.discountText = QString(u'-' + QString::number(*percent) + u'%');
    return out;
}

QList<design::PickerOption> BillingTabModel::packs() const
{
    QList<design::PickerOption> out;
    // The option's value is the amount in cents as text, so 2000 becomes "2000"; choosePack and
    // chooseRefillPack take the same amount as a number.
    for (const qint64 cents : BillingFormats::creditPricing(catalog()).packCents)
        out.append({.title = BillingFormats::formatPrice(cents), .value = QString::number(cents)});
    return out;
}

QList<PlanCard> BillingTabModel::planCards() const
{
    const PlanCatalog &plans = catalog();
    const std::optional<PlanTier> current = currentPlan();
    const std::optional<PlanTier> pendingDowngrade =
            plans.pendingDowngrade ? std::optional(plans.pendingDowngrade->plan) : std::nullopt;
    const std::optional<PlanTier> busy =
            m_coordinator ? m_coordinator->pendingActionPlan() : std::nullopt;
    // Filled by position: billing info, client, loading, changing. The first three are all bool,
    // so the compiler would not notice if they were swapped.
    const BillingPlanCards::ChangeAvailability availability {
            current.has_value(), m_coordinator && m_coordinator->client(),
            m_coordinator && m_coordinator->isLoading(), busy};
    QList<PlanCard> out;
    for (const PlanPricing &plan : plans.plans) {
        const BillingPlanCards::PlanCardAction action =
                BillingPlanCards::cardAction(plan.tier, current, pendingDowngrade);
        const bool isCurrent = current && *current == plan.tier;
        const bool recommended = BillingPlanCards::isRecommended(plan.tier, current);
        const BillingPlanCards::PlanPrices prices = BillingPlanCards::planPrices(plan);
        PlanCard card;
        card.tier = rawValue(plan.tier);
        card.title = plan.displayName;
        card.isCurrent = isCurrent;
        // The current plan's badge wins over the recommendation, as a card has room for one.
        card.badge = isCurrent ? qtTrId("Current")
                : recommended  ? qtTrId("Recommended")
                               : QString();
        card.description = BillingPlanCards::planDescription(plan.tier, plans);
        card.struckPrice = prices.struckPrice.value_or(QString());
        card.price = prices.price;
        card.allotment = BillingPlanCards::allotmentText(plan);
        card.action = planCardActionName(action);
        card.primary = recommended;
        card.spinning = busy && *busy == plan.tier;
        // One change in flight disables the button on every card, while only the target card
        // spins. During a move to max, the pro card is disabled without a spinner.
        card.actionEnabled = !busy && current.has_value();
        // Only these two actions draw a button, so the other cards keep an empty reason.
        if (action == BillingPlanCards::PlanCardAction::upgrade
            || action == BillingPlanCards::PlanCardAction::change)
            card.disabledReason = BillingPlanCards::disabledReason(plan.tier, availability);
        out.append(std::move(card));
    }
    return out;
}

// Worked out from the present plan on each read, so if a refresh changes the plan while the dialog
// is open, its texts and the destructive flag follow.
BillingChangeConfirmation BillingTabModel::confirmation() const
{
    if (!m_pendingChange)
        return {};
    const PlanTier tier = *m_pendingChange;
    const std::optional<PlanTier> current = currentPlan();
    return {BillingPlanCards::changeConfirmationTitle(tier, current),
            BillingPlanCards::changeActionTitle(tier, current),
            BillingPlanCards::changeConfirmationMessage(tier, current),
            BillingPlanCards::isDowngrade(tier, current)};
}

// ---- The page.

void BillingTabModel::appear()
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. Callers that need to wait use appearTask.
    appearTask();
}

QCoro::Task<> BillingTabModel::appearTask()
{
    // Only the pointer's identity matters, not the 0. The running load keeps its own copy, so the
    // address cannot be reused by a later appearance and mistaken for it.
    m_appearToken = std::make_shared<int>(0);
    return runLoad(this, m_coordinator, m_appearToken);
}

void BillingTabModel::leave()
{
    // Does not stop the requests; it only makes the token differ, so the load ends without
    // emitting appearEnded. The coordinator's signals still update the model.
    m_appearToken.reset();
}

void BillingTabModel::tryAgain()
{
    runLoad(this, m_coordinator, nullptr);
}

// Static, with parameters taken by value, so the coroutine frame owns them. A member coroutine
// would keep a raw this, which could dangle after a suspension.
QCoro::Task<> BillingTabModel::runLoad(QPointer<BillingTabModel> self,
                                       QPointer<BillingCoordinator> coordinator,
                                       std::shared_ptr<int> token)
{
    if (!coordinator)
        co_return;
    // Both start at once and overlap while they wait for the cloud.
    QCoro::Task<> refreshing =
            coordinator->refreshBillingInfo(BillingRefreshReason::standard, false);
    QCoro::Task<> cataloguing = coordinator->loadPlanCatalog();
    // Both are already running, so waiting for them in turn takes about as long as the slower one:
    // 2 and 3 seconds end after about 3.
    co_await std::move(refreshing);
    co_await std::move(cataloguing);
    // A page that went (or appeared again) hears nothing of this load.
    if (!self || (token && self->m_appearToken != token))
        co_return;
    Q_EMIT self->appearEnded();
}

// Like the next three actions, does nothing without a coordinator and changes no state here; the
// page follows the coordinator's signals.
void BillingTabModel::cancelDowngrade()
{
    if (m_coordinator)
        m_coordinator->cancelScheduledDowngrade();
}

void BillingTabModel::manageSubscription()
{
    if (m_coordinator)
        m_coordinator->openCustomerPortal();
}

void BillingTabModel::dismissSuccessToast()
{
    if (m_coordinator)
        m_coordinator->dismissSuccessToast();
}

void BillingTabModel::openWaitingPage()
{
    if (m_coordinator)
        m_coordinator->openWaitingPage();
}

// ---- Credits.

void BillingTabModel::applyPickerRule()
{
    const QList<qint64> offered = BillingFormats::creditPricing(catalog()).packCents;
    // The user's pick survives every signal that leaves the offered packs unchanged. A new list,
    // or a selection still at 0 while packs exist, leads to a new selection. Emits nothing itself,
    // so callers must emit changed afterwards.
    if (offered == m_lastPacks && (m_selectedPack != 0 || offered.isEmpty()))
        return;
    m_lastPacks = offered;
    m_selectedPack = BillingFormats::pickerSelection(m_selectedPack,
                                                     BillingFormats::creditPricing(catalog()));
}

void BillingTabModel::choosePack(int cents)
{
    // A repeated pick stops here, because changed would refill both lists and re-read the whole
    // page.
    if (m_selectedPack == cents)
        return;
    m_selectedPack = cents;
    Q_EMIT changed();
}

void BillingTabModel::buy()
{
    if (!m_coordinator || m_coordinator->isLoading() || m_coordinator->isBuyingCredits()
        || m_selectedPack < 1)
        return;
    m_coordinator->buyCredits(m_selectedPack);
}

void BillingTabModel::refillRowAppeared()
{
    if (!showsCredits())
        return;
    // Only a choice of the user is sent: the pack chosen here, for a stored
    // amount that is absent or no longer offered, stays on screen.
    m_refillSelectedPack = BillingFormats::refillInitialSelection(
            *m_coordinator->billingInfo()->credits, BillingFormats::creditPricing(catalog()));
    Q_EMIT changed();
}

void BillingTabModel::setAutoRefill(bool enabled)
{
    if (!m_coordinator)
        return;
    // Turning on sends the pack chosen in the refill row, so refillRowAppeared must run first:
    // until then the amount is 0. Turning off sends no amount.
    m_coordinator->updateAutoRefill(enabled,
                                    enabled ? std::optional(m_refillSelectedPack) : std::nullopt);
}

void BillingTabModel::chooseRefillPack(int cents)
{
    // Also absorbs a picker that reports back the value refillRowAppeared has just set, which
    // would otherwise count as a choice by the user.
    if (!showsCredits() || m_refillSelectedPack == cents)
        return;
    m_refillSelectedPack = cents;
    Q_EMIT changed();
    // The choice is stored and shown first; it is sent only if refillPackToSend returns an amount,
    // and sending passes true for enabled.
    if (const std::optional<qint64> pack =
                BillingFormats::refillPackToSend(cents, *m_coordinator->billingInfo()->credits))
        m_coordinator->updateAutoRefill(true, pack);
}

// ---- Plans.

void BillingTabModel::startPlanChange(const QString &tier)
{
    // Takes the text form found in PlanCard's tier field; a name that does not parse is ignored.
    if (const std::optional<PlanTier> parsed = planTierFromString(tier))
        startPlanChange(*parsed);
}

void BillingTabModel::startPlanChange(PlanTier tier)
{
    const std::optional<PlanTier> current = currentPlan();
    if (!current)
        return;
    // Leaving the free plan goes straight to the coordinator without a dialog. From any other plan
    // the tier is only remembered, and a second start before confirmation replaces the first.
    if (*current == PlanTier::free) {
        m_coordinator->selectPlan(tier);
        return;
    }
    m_pendingChange = tier;
    Q_EMIT changed();
}

void BillingTabModel::confirmPlanChange()
{
    if (!m_pendingChange)
        return;
    // Copied out because the reset below destroys the stored value.
    const PlanTier tier = *m_pendingChange;
    // Cleared first: the same dialog cannot confirm twice.
    m_pendingChange.reset();
    Q_EMIT changed();
    // If the coordinator is gone by now, the change is dropped; the dialog has already closed.
    if (m_coordinator)
        m_coordinator->selectPlan(tier);
}

void BillingTabModel::cancelPlanChange()
{
    // Nothing was sent while the change waited, so forgetting it is enough and the coordinator is
    // not told.
    if (!m_pendingChange)
        return;
    m_pendingChange.reset();
    Q_EMIT changed();
}

} // namespace vantor::app

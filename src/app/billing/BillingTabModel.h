#pragma once

#include "app/billing/BillingCoordinator.h"
#include "app/billing/PlanCardListModel.h"
#include "core/Billing.h"
#include "design/models/OptionListModel.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace vantor::platform {
class Defaults;
}

namespace vantor::app {

// The plan change confirmation's texts: its title, message and action, and
// whether the change is a downgrade (the action then destructive). Empty
// while no change waits.
struct BillingChangeConfirmation
{
    Q_GADGET
    QML_VALUE_TYPE(billingChangeConfirmation)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString action MEMBER action)
    Q_PROPERTY(QString message MEMBER message)
    Q_PROPERTY(bool destructive MEMBER destructive)

public:
    QString title;
    QString action;
    QString message;
    bool destructive = false;

    bool operator==(const BillingChangeConfirmation &) const = default;
};

// The current plan's section: its badge, name and description, this
// period's usage (the bar and the remaining figures only under a positive
// limit), the grace and overage figures, the payment banner and the notice
// of a downgrade on its way. Empty while there is no plan to show.
struct BillingPlanSummary
{
    Q_GADGET
    QML_VALUE_TYPE(billingPlanSummary)
    Q_PROPERTY(QString tier MEMBER tier)
    Q_PROPERTY(QString badge MEMBER badge)
    Q_PROPERTY(QString badgeColor MEMBER badgeColor)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(bool showsManage MEMBER showsManage)
    Q_PROPERTY(bool isCancellingDowngrade MEMBER isCancellingDowngrade)
    Q_PROPERTY(QString usageFigure MEMBER usageFigure)
    Q_PROPERTY(QString usageCaption MEMBER usageCaption)
    Q_PROPERTY(QString monthlyValue MEMBER monthlyValue)
    Q_PROPERTY(bool showsBar MEMBER showsBar)
    Q_PROPERTY(bool showsRemaining MEMBER showsRemaining)
    Q_PROPERTY(double barFraction MEMBER barFraction)
    Q_PROPERTY(QString usageLevel MEMBER usageLevel)
    Q_PROPERTY(QString remainingText MEMBER remainingText)
    Q_PROPERTY(QString usedPercentText MEMBER usedPercentText)
    Q_PROPERTY(bool showsGraceBlock MEMBER showsGraceBlock)
    Q_PROPERTY(bool showsGrace MEMBER showsGrace)
    Q_PROPERTY(QString graceText MEMBER graceText)
    Q_PROPERTY(bool showsOverage MEMBER showsOverage)
    Q_PROPERTY(QString overageText MEMBER overageText)
    Q_PROPERTY(bool hasPaymentBanner MEMBER hasPaymentBanner)
    Q_PROPERTY(QString paymentTitle MEMBER paymentTitle)
    Q_PROPERTY(QString paymentMessage MEMBER paymentMessage)
    Q_PROPERTY(bool showsDowngradeNotice MEMBER showsDowngradeNotice)
    Q_PROPERTY(QString downgradeNotice MEMBER downgradeNotice)

public:
    QString tier;
    QString badge;
    QString badgeColor;
    QString name;
    QString description;
    bool showsManage = false;
    bool isCancellingDowngrade = false;
    QString usageFigure;
    QString usageCaption;
    QString monthlyValue;
    bool showsBar = false;
    bool showsRemaining = false;
    // Under a positive limit only.
    double barFraction = 0;
    QString usageLevel;
    QString remainingText;
    QString usedPercentText;
    bool showsGraceBlock = false;
    bool showsGrace = false;
    QString graceText;
    bool showsOverage = false;
    QString overageText;
    bool hasPaymentBanner = false;
    QString paymentTitle;
    QString paymentMessage;
    bool showsDowngradeNotice = false;
    QString downgradeNotice;

    bool operator==(const BillingPlanSummary &) const = default;
};

// The credits section: the balance, the purchase row's state and rates for
// the chosen pack (the discount only under a promotion with one), auto
// refill and the section's errors. Empty while credits are not shown.
struct BillingCreditsSummary
{
    Q_GADGET
    QML_VALUE_TYPE(billingCreditsSummary)
    Q_PROPERTY(QString balanceText MEMBER balanceText)
    Q_PROPERTY(bool balanceIsLow MEMBER balanceIsLow)
    Q_PROPERTY(bool autoRefillEnabled MEMBER autoRefillEnabled)
    Q_PROPERTY(QString refillLastError MEMBER refillLastError)
    Q_PROPERTY(QString creditsError MEMBER creditsError)
    Q_PROPERTY(QString footer MEMBER footer)
    Q_PROPERTY(bool isBuying MEMBER isBuying)
    Q_PROPERTY(bool buyEnabled MEMBER buyEnabled)
    Q_PROPERTY(bool promoActive MEMBER promoActive)
    Q_PROPERTY(QString rateText MEMBER rateText)
    Q_PROPERTY(QString amountText MEMBER amountText)
    Q_PROPERTY(QString regularRateText MEMBER regularRateText)
    Q_PROPERTY(QString promoRateText MEMBER promoRateText)
    Q_PROPERTY(QString discountText MEMBER discountText)

public:
    QString balanceText;
    bool balanceIsLow = false;
    bool autoRefillEnabled = false;
    QString refillLastError;
    QString creditsError;
    QString footer;
    bool isBuying = false;
    bool buyEnabled = false;
    bool promoActive = false;
    QString rateText;
    QString amountText;
    QString regularRateText;
    QString promoRateText;
    QString discountText;

    bool operator==(const BillingCreditsSummary &) const = default;
};

// The billing page without its drawing: what each section shows, read from
// the application's billing coordinator, and the page's actions, each
// handed to the coordinator. The page's own state is the plan awaiting
// confirmation and the two credit rows' chosen packs. Main thread only; its
// tasks hold it weakly.
class BillingTabModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantor::app::BillingCoordinator *coordinator READ coordinator WRITE setCoordinator
                       NOTIFY coordinatorChanged)
    Q_PROPERTY(QString promoText READ promoText NOTIFY changed)
    Q_PROPERTY(bool showsLoadingCard READ showsLoadingCard NOTIFY changed)
    Q_PROPERTY(bool hasPlanCard READ hasPlanCard NOTIFY changed)
    Q_PROPERTY(vantor::app::BillingPlanSummary planCard READ planCard NOTIFY changed)
    Q_PROPERTY(QString planNote READ planNote NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
    Q_PROPERTY(QString successToast READ successToast NOTIFY changed)
    // The page kept for the person who had left when it came; empty without one.
    Q_PROPERTY(QString waitingPage READ waitingPage NOTIFY changed)
    Q_PROPERTY(bool showsCredits READ showsCredits NOTIFY changed)
    Q_PROPERTY(vantor::app::BillingCreditsSummary credits READ credits NOTIFY changed)
    // The credit packs, valued by their cents.
    Q_PROPERTY(vantor::design::OptionListModel *packs READ packRows CONSTANT)
    Q_PROPERTY(int selectedPack READ selectedPack NOTIFY changed)
    Q_PROPERTY(int refillSelectedPack READ refillSelectedPack NOTIFY changed)
    // The plan cards, changed in place.
    Q_PROPERTY(vantor::app::PlanCardListModel *planCards READ planCardRows CONSTANT)
    Q_PROPERTY(bool hasPendingChange READ hasPendingChange NOTIFY changed)
    Q_PROPERTY(vantor::app::BillingChangeConfirmation confirmation READ confirmation NOTIFY changed)

public:
    explicit BillingTabModel(QObject *parent = nullptr);
    ~BillingTabModel() override;

    void setCoordinator(BillingCoordinator *coordinator);
    BillingCoordinator *coordinator() const { return m_coordinator; }
    // The application's language setting; the standard store when none.
    void setDefaults(platform::Defaults *defaults) { m_defaults = defaults; }

    QString promoText() const;
    bool showsLoadingCard() const;
    bool hasPlanCard() const;
    BillingPlanSummary planCard() const;
    // What stands in the plan section's place when there is no plan to show
    // and nothing on the way: why the plan and this period's usage are not
    // there. Empty while a load runs or its failure is shown.
    QString planNote() const;
    bool isLoading() const;
    QString loadError() const;
    QString successToast() const;
    QString waitingPage() const;
    bool showsCredits() const;
    BillingCreditsSummary credits() const;
    QList<design::PickerOption> packs() const;
    design::OptionListModel *packRows() { return &m_packs; }
    int selectedPack() const { return int(m_selectedPack); }
    int refillSelectedPack() const { return int(m_refillSelectedPack); }
    QList<PlanCard> planCards() const;
    PlanCardListModel *planCardRows() { return &m_planCards; }
    bool hasPendingChange() const { return m_pendingChange.has_value(); }
    std::optional<PlanTier> pendingChange() const { return m_pendingChange; }
    BillingChangeConfirmation confirmation() const;

    // ---- The page.
    // The page came on screen: a fresh refresh and catalogue, tied to this
    // appearance (leaving ends it).
    Q_INVOKABLE void appear();
    QCoro::Task<> appearTask();
    Q_INVOKABLE void leave();
    // The same load, not tied to the page.
    Q_INVOKABLE void tryAgain();
    Q_INVOKABLE void cancelDowngrade();
    Q_INVOKABLE void manageSubscription();
    Q_INVOKABLE void dismissSuccessToast();
    Q_INVOKABLE void openWaitingPage();

    // ---- Credits.
    Q_INVOKABLE void choosePack(int cents);
    Q_INVOKABLE void buy();
    // The refill row came into view: its pack is chosen, nothing is sent.
    Q_INVOKABLE void refillRowAppeared();
    Q_INVOKABLE void setAutoRefill(bool enabled);
    // The user picked a refill amount.
    Q_INVOKABLE void chooseRefillPack(int cents);

    // ---- Plans.
    Q_INVOKABLE void startPlanChange(const QString &tier);
    void startPlanChange(PlanTier tier);
    Q_INVOKABLE void confirmPlanChange();
    Q_INVOKABLE void cancelPlanChange();

Q_SIGNALS:
    void coordinatorChanged();
    void changed();
    // An appearance's load ran to its end (tests).
    void appearEnded();

private:
    static QCoro::Task<> runLoad(QPointer<BillingTabModel> self,
                                 QPointer<BillingCoordinator> coordinator,
                                 std::shared_ptr<int> token);
    std::optional<PlanTier> currentPlan() const;
    const PlanCatalog &catalog() const;
    void applyPickerRule();
    QString displayLanguage() const;

    QPointer<BillingCoordinator> m_coordinator;
    PlanCardListModel m_planCards;
    design::OptionListModel m_packs;
    platform::Defaults *m_defaults = nullptr;
    std::optional<PlanTier> m_pendingChange;
    qint64 m_selectedPack = 0;
    qint64 m_refillSelectedPack = 0;
    QList<qint64> m_lastPacks;
    std::shared_ptr<int> m_appearToken;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace vantor::app

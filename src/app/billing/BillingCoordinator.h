#pragma once

#include "cloud/records/BillingRecords.h"
#include "core/Billing.h"
#include "platform/Error.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace vantor {
class MorvaneClient;
class MorvaneClientError;
namespace platform {
class Clock;
class Defaults;
} // namespace platform
} // namespace vantor

namespace vantor::app {

// The coordinator's own failures: code 1 an address from the cloud that may
// not be opened, code 2 a plan answer without the page it promised.
class BillingCoordinatorError : public vantor::Error
{
public:
    enum Code { invalidURL = 1, invalidResponse = 2 };

    explicit BillingCoordinatorError(Code code);
    Code code() const { return m_code; }

private:
    Code m_code;
};

// Opens an address outside the application.
class URLOpening
{
public:
    virtual ~URLOpening() = default;
    virtual void open(const QUrl &url) = 0;
};

// The desktop's default handler (the browser for web addresses).
class SystemURLOpener final : public URLOpening
{
public:
    void open(const QUrl &url) override;
};

// Why a refresh runs; only an activation changes what it does.
enum class BillingRefreshReason { standard, appActivation, followUp };

// What kind of page was handed to the browser. The two legacy kinds were
// requested without return links, so nothing comes back from them.
enum class PendingBillingFlowKind {
    checkout,
    creditCheckout,
    legacyCheckoutFallback,
    legacyCreditCheckoutFallback,
    portal,
};

// A plan change the cloud accepted but may not report yet.
struct PlanSwitchState
{
    std::optional<PlanTier> target; // none: idle
    QDateTime since;

    bool isPending() const { return target.has_value(); }
    friend bool operator==(const PlanSwitchState &, const PlanSwitchState &) = default;
};

// The signed-in account's plan, quotas, credits and plan catalogue, and every
// billing action with its trip through the browser. Lives on the GUI thread;
// its tasks hold it weakly and stop when it goes.
class BillingCoordinator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The navigation shell makes the billing coordinator")
    Q_PROPERTY(bool hasBillingInfo READ hasBillingInfo NOTIFY billingInfoChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString loadError READ loadErrorText NOTIFY loadErrorChanged)
    Q_PROPERTY(QString creditsError READ creditsErrorText NOTIFY creditsErrorChanged)
    Q_PROPERTY(QString successToast READ successToastText NOTIFY successToastChanged)
    Q_PROPERTY(bool isBuyingCredits READ isBuyingCredits NOTIFY isBuyingCreditsChanged)
    Q_PROPERTY(bool isCancellingDowngrade READ isCancellingDowngrade NOTIFY
                       isCancellingDowngradeChanged)
    Q_PROPERTY(bool billingFlowPending READ billingFlowPending NOTIFY billingFlowPendingChanged)
    Q_PROPERTY(int toastGeneration READ toastGeneration NOTIFY toastGenerationChanged)
    // A billing page the cloud handed out after the person had left Plans &
    // Billing: kept for them there, not opened. Empty while there is none.
    Q_PROPERTY(QString waitingPage READ waitingPageText NOTIFY waitingPageChanged)

public:
    // A switch is shown for this long after the cloud accepted it.
    static constexpr qint64 kPlanSwitchTrustSeconds = 300;
    // A recorded pre-purchase balance serves this long.
    static constexpr qint64 kPrePurchaseRecordSeconds = 1800;
    static constexpr int kFollowUpAttempts = 5;
    static constexpr qint64 kFollowUpPauseMs = 2000;
    static constexpr qint64 kToastMs = 3000;
    // A cloud that could not be reached is asked again after this long,
    // twice as long each time after, up to the longest.
    static constexpr qint64 kRecoveryFirstPauseMs = 3000;
    static constexpr qint64 kRecoveryLongestPauseMs = 30000;

    struct Environment
    {
        platform::Defaults *defaults = nullptr;          // the standard store when null
        platform::Clock *clock = nullptr;                // the system clock when null
        std::shared_ptr<URLOpening> urlOpener = nullptr; // the system opener when null
    };

    explicit BillingCoordinator(QObject *parent = nullptr);
    explicit BillingCoordinator(Environment environment, QObject *parent = nullptr);
    ~BillingCoordinator() override;

    // ---- State.
    const std::optional<BillingInfo> &billingInfo() const { return m_billingInfo; }
    bool hasBillingInfo() const { return m_billingInfo.has_value(); }
    const PlanCatalog &planCatalog() const { return m_planCatalog; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &loadError() const { return m_loadError; }
    const std::optional<QString> &creditsError() const { return m_creditsError; }
    const std::optional<QString> &successToast() const { return m_successToast; }
    QString loadErrorText() const { return m_loadError.value_or(QString()); }
    QString creditsErrorText() const { return m_creditsError.value_or(QString()); }
    QString successToastText() const { return m_successToast.value_or(QString()); }
    std::optional<PlanTier> pendingActionPlan() const { return m_pendingActionPlan; }
    bool isBuyingCredits() const { return m_isBuyingCredits; }
    bool isCancellingDowngrade() const { return m_isCancellingDowngrade; }
    bool billingFlowPending() const { return m_billingFlowPending; }
    int toastGeneration() const { return m_toastGeneration; }
    std::optional<PendingBillingFlowKind> pendingFlowKind() const { return m_pendingFlowKind; }
    int legacyFallbackNoChangeActivationCount() const { return m_legacyNoChangeActivations; }
    std::optional<qint64> prePurchaseBalanceCents() const { return m_prePurchaseBalanceCents; }
    const PlanSwitchState &planSwitchState() const { return m_planSwitchState; }
    // The pending switch while it is at most 300 s old; idle otherwise.
    PlanSwitchState activePlanSwitch() const;
    bool isReconciling() const { return m_reconcileRunning; }
    bool isWaitingForCloud() const { return m_recovering; }
    const std::shared_ptr<MorvaneClient> &client() const { return m_client; }
    URLOpening &urlOpener() const { return *m_urlOpener; }
    // Refreshes and catalogue loads asked for, refused ones included.
    quint64 refreshesRequested() const { return m_refreshesRequested; }
    quint64 catalogLoadsRequested() const { return m_catalogLoadsRequested; }
    // Links handed to handleDeepLink, ignored ones included.
    quint64 deepLinksReceived() const { return m_deepLinksReceived; }

    // ---- The client and loading.
    // Every call notifies. With a client and an active switch, the reconcile
    // loop starts again for it.
    void setClient(std::shared_ptr<MorvaneClient> client);
    // Never throws; at most one runs, a second returns at once.
    QCoro::Task<> refreshBillingInfo(BillingRefreshReason reason = BillingRefreshReason::standard,
                                     bool quiet = false);
    // A failure keeps the catalogue shown.
    QCoro::Task<> loadPlanCatalog();
    void setBillingInfo(std::optional<BillingInfo> info);

    // ---- Plan switch.
    void setPlanSwitchPending(PlanTier target);
    void clearPlanSwitchState();
    void restorePlanSwitchState();
    QuotaInfo quotasForTier(PlanTier tier, const QuotaInfo &quotas) const;
    void startReconcile(PlanTier target);

    // ---- Browser flows. Only absolute https addresses are opened (http only
    // to this machine, where a stand-in serves); anything else throws code 1.
    void openBillingURL(const QString &urlString, PendingBillingFlowKind flowKind);
    void beginBillingFlow(PendingBillingFlowKind kind);
    void endBillingFlow();
    void noteActivationWithoutChange(BillingRefreshReason reason);
    // The application became active (its state went to active).
    void applicationDidBecomeActive();

    // ---- The notice.
    void showSuccessToast(const QString &text);
    Q_INVOKABLE void dismissSuccessToast();

    // ---- Return links and checkout requests.
    static bool isReturnLinkRejected(const MorvaneClientError &error);
    struct PlanCheckout;
    struct CreditCheckout;
    QCoro::Task<PlanCheckout> checkoutWithReturnLinks(std::shared_ptr<MorvaneClient> client,
                                                      PlanTier plan);
    QCoro::Task<CreditCheckout> creditCheckoutWithReturnLinks(std::shared_ptr<MorvaneClient> client,
                                                              qint64 packCents);

    // ---- Plan changes. Never throw.
    QCoro::Task<> selectPlan(PlanTier plan);
    QCoro::Task<> cancelScheduledDowngrade();
    // Throws BillingCoordinatorError for a page that is missing or may not be opened.
    void applyCheckoutResponse(const CheckoutResponse &response, PlanTier requested,
                               PendingBillingFlowKind flowKind);
    void applyDirectPlanChange(PlanTier plan);

    // ---- Credits. Never throw.
    QCoro::Task<> buyCredits(qint64 packCents);
    void recordPrePurchaseBalance(std::optional<qint64> balanceCents);
    std::optional<qint64> loadPersistedPrePurchaseBalance();
    void clearPrePurchaseBalance();
    QCoro::Task<> confirmCreditPurchase(std::optional<qint64> prePurchaseBalance);
    QCoro::Task<> updateAutoRefill(bool enabled, std::optional<qint64> packCents);

    // ---- Portal and return links. Never throw.
    QCoro::Task<> openCustomerPortal();
    void handleDeepLink(const QUrl &url);
    QCoro::Task<> confirmPlanCheckout(std::optional<PlanTier> previousPlan);

    // ---- Where the person is. A page the cloud hands out once the person
    // has left Plans & Billing (and is not back) is not opened: it would take
    // the keyboard from whatever they do now. It waits on the page, and
    // pageWaiting says so.
    void setPageShown(bool shown);
    bool isPageShown() const { return m_pageShown; }
    // Bumped each time the person leaves the page.
    quint64 pageVisit() const { return m_pageVisit; }
    bool hasWaitingPage() const { return m_waitingPage.has_value(); }
    std::optional<PendingBillingFlowKind> waitingPageKind() const
    {
        return m_waitingPage ? std::optional(m_waitingPage->kind) : std::nullopt;
    }
    // "Your checkout page is ready." and the like; empty without one.
    QString waitingPageText() const;
    // Hands the waiting page to the browser, as the action would have.
    Q_INVOKABLE void openWaitingPage();

    // The plan as texts name it: "Free", "Pro", "Max", "Enterprise".
    static QString planName(PlanTier tier);

Q_SIGNALS:
    void clientChanged();
    void billingInfoChanged();
    void planCatalogChanged();
    void isLoadingChanged();
    void loadErrorChanged();
    void creditsErrorChanged();
    void successToastChanged();
    void pendingActionPlanChanged();
    void isBuyingCreditsChanged();
    void isCancellingDowngradeChanged();
    void billingFlowPendingChanged();
    void toastGenerationChanged();
    void pendingFlowKindChanged();
    void legacyFallbackNoChangeActivationCountChanged();
    void prePurchaseBalanceCentsChanged();
    void planSwitchStateChanged();
    void reconcileTaskChanged();
    void waitingPageChanged();
    // A page was kept for the person away from Plans & Billing: the notice
    // that says so and where.
    void pageWaiting(const QString &notice);

private:
    void setIsLoading(bool value);
    void setLoadError(std::optional<QString> value);
    void setCreditsError(std::optional<QString> value);
    void setSuccessToast(std::optional<QString> value);
    void setPendingActionPlan(std::optional<PlanTier> value);
    void setIsBuyingCredits(bool value);
    void setIsCancellingDowngrade(bool value);
    void setBillingFlowPending(bool value);
    void setPendingFlowKind(std::optional<PendingBillingFlowKind> value);
    void setLegacyCount(int value);
    void setPrePurchaseBalance(std::optional<qint64> value);
    void setPlanSwitchState(PlanSwitchState value);
    void setReconcileRunning(bool value);
    // A failed cloud call as the page shows it (BillingCoordinator.cpp).
    struct CloudFailure;
    static CloudFailure failureOf(const std::exception &error);
    // Shows the failure in `loadError` (or `creditsError`); a refused
    // credential is the session's end instead, which the root view says.
    void showFailure(const CloudFailure &failure, bool credits = false);
    // The failure of an action begun on the page's visit `visit` (a plan
    // change, a credit purchase, the portal), of the flow `kind`: shown; told
    // quietly, and kept for the person's return, when they left meanwhile.
    void showActionFailure(const CloudFailure &failure, PendingBillingFlowKind kind, quint64 visit);
    // A call got through: "cannot reach the service" is no longer true.
    void noteCloudAnswered();
    // Asks the cloud again, quietly and less often each time, until it
    // answers (a refresh that gets through clears what said it could not be
    // reached, and Home's figures come with it); at most one such loop.
    void recoverWhenReachable();
    QCoro::Task<> recoverLoop(quint64 generation);

    // The account went: nothing of it may reach the next one.
    void forgetAccount();
    std::optional<PlanTier> storedPlan() const;
    void storePlan(PlanTier plan);
    double nowSeconds() const;
    // Waits `ms` of suspend-aware monotonic time.
    QCoro::Task<> pause(qint64 ms);
    QCoro::Task<> reconcilePlanSwitch(quint64 generation);
    QCoro::Task<> followUp();
    QCoro::Task<> hideSuccessToastLater(int generation);
    // Opens the page the cloud answered an action with, unless the person
    // left Plans & Billing since `visit` (the visit the action began on) and
    // is not back: then the page waits. Throws code 1 for an address that
    // may not be opened, either way.
    void handOutBillingPage(const QString &urlString, PendingBillingFlowKind kind, quint64 visit);
    void applyCheckoutAnswer(const CheckoutResponse &response, PlanTier requested,
                             PendingBillingFlowKind flowKind, quint64 visit);
    struct WaitingPage
    {
        QUrl url;
        PendingBillingFlowKind kind = PendingBillingFlowKind::checkout;
        bool operator==(const WaitingPage &) const = default;
    };
    void setWaitingPage(std::optional<WaitingPage> page);

    platform::Defaults *m_defaults;
    platform::Clock *m_clock;
    std::shared_ptr<URLOpening> m_urlOpener;

    std::optional<BillingInfo> m_billingInfo;
    PlanCatalog m_planCatalog;
    bool m_isLoading = false;
    std::optional<QString> m_loadError;
    std::optional<QString> m_creditsError;
    std::optional<QString> m_successToast;
    std::optional<PlanTier> m_pendingActionPlan;
    bool m_isBuyingCredits = false;
    bool m_isCancellingDowngrade = false;
    bool m_billingFlowPending = false;
    int m_toastGeneration = 0;
    std::optional<PendingBillingFlowKind> m_pendingFlowKind;
    int m_legacyNoChangeActivations = 0;
    std::optional<qint64> m_prePurchaseBalanceCents;
    PlanSwitchState m_planSwitchState;
    bool m_reconcileRunning = false;
    quint64 m_reconcileGeneration = 0;
    // Bumped on sign-out: answers asked for by the old account are dropped.
    quint64 m_accountGeneration = 0;
    // The errors shown say the service could not be reached.
    bool m_loadErrorPasses = false;
    // Calls that got through, counted; whether the loop that waits for the
    // cloud to come back runs.
    quint64 m_cloudAnswers = 0;
    bool m_recovering = false;
    quint64 m_recoveryGeneration = 0;
    quint64 m_recoveringAccount = 0;
    std::shared_ptr<MorvaneClient> m_recoveringClient;
    bool m_creditsErrorPasses = false;
    bool m_pageShown = false;
    quint64 m_pageVisit = 0;
    std::optional<WaitingPage> m_waitingPage;
    // The load error is an action's failure that came while the person was
    // away from the page: the refresh of their return keeps it.
    bool m_loadErrorAwaitsReturn = false;
    std::shared_ptr<MorvaneClient> m_client;
    quint64 m_refreshesRequested = 0;
    quint64 m_catalogLoadsRequested = 0;
    quint64 m_deepLinksReceived = 0;
};

struct BillingCoordinator::PlanCheckout
{
    CheckoutResponse response;
    PendingBillingFlowKind kind = PendingBillingFlowKind::checkout;
};

struct BillingCoordinator::CreditCheckout
{
    CreditsCheckoutResponse response;
    PendingBillingFlowKind kind = PendingBillingFlowKind::creditCheckout;
};

} // namespace vantor::app

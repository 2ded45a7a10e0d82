/*
 * Keeps the account's plan, quotas and credits in step with the cloud and runs the purchases that
 * are finished in a browser. An action asks the cloud for an address, opens it or holds it until
 * the person returns, and later refreshes confirm what changed. Answers arrive in coroutines, so
 * each compares the account, client or generation it started with before it touches state. A
 * direct plan switch is shown ahead of the cloud and persisted until the cloud agrees or a trust
 * period ends. Network failures start a separate loop that asks again with growing pauses.
 */
#include "app/billing/BillingCoordinator.h"
#include "platform/WebAddress.h"

#include "cloud/client/MorvaneClient.h"
#include "design/feedback/ErrorPresenter.h"
#include "platform/AppNotifications.h"
#include "platform/Clock.h"
#include "platform/ClockSleep.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/WebBrowser.h"

#include <QGuiApplication>
#include <QHostAddress>
#include <QPointer>
#include <QUrlQuery>

#include <algorithm>

namespace vantor::app {

namespace {

VANTOR_DEFINE_LOG(billingLog, "billing")

const QString kSwitchTargetKey = QStringLiteral("billing.planSwitchTarget");
// Both time stamps are kept in seconds since the epoch, as doubles with a fraction; the code that
// reads them back relies on that unit.
const QString kSwitchTimestampKey = QStringLiteral("billing.planSwitchTimestamp");
const QString kUserPlanTierKey = QStringLiteral("userPlanTier");
const QString kPrePurchaseCentsKey = QStringLiteral("billing.prePurchaseBalanceCents");
const QString kPrePurchaseTimestampKey = QStringLiteral("billing.prePurchaseBalanceTimestamp");

// In such a link the host is "billing" and the path is "/success", the two parts handleDeepLink()
// reads. The flow=credits query of the next link marks a credit purchase even when no pending kind
// is left in memory.
const char kPlanSuccessLink[] = "quillmar://billing/success";
const char kCreditSuccessLink[] = "quillmar://billing/success?flow=credits";
const char kCancelLink[] = "quillmar://billing/cancelled";
const char kPortalReturnLink[] = "quillmar://billing/portal-return";

// The longest single timer of a pause: a pause is measured on the clock that
// counts suspended time, so a machine that slept wakes it on time.
constexpr qint64 kPauseSliceMs = 1000;

QString stillConnecting()
{
    return qtTrId("Billing is still connecting. Please try again.");
}

// Uses the client's own description where there is one, and the general wording for other
// exceptions.
QString describe(const std::exception &error)
{
    if (const auto *cloud = dynamic_cast<const MorvaneClientError *>(&error))
        return cloud->errorDescription();
    return describeError(error);
}

// An address the browser may be given: absolute https, or http to this
// machine (a stand-in cloud); no credentials in it.
std::optional<QUrl> openableBillingURL(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.userInfo().isEmpty() || !platform::isOpenableWebAddress(url))
        return std::nullopt;
    return url;
}

} // namespace

// ---- Errors and the opener.

struct BillingCoordinator::CloudFailure
{
    // The wording shown to the person. The flags below decide what happens to it, so a caller may
    // replace the text and keep the flags.
    QString text;
    // The service could not be reached (or could not serve): true only
    // until a call gets through.
    bool passes = false;
    // The cloud refused the credential.
    bool expired = false;
    // No answer came at all (not one of an endpoint that could not serve).
    bool unreachable = false;
};

// Sorts an exception into the flags that the rest of the class acts on. A transport error gives
// passes and unreachable; HTTP 503 gives passes alone; 401 gives expired; a 400 gives none of
// them, so its text stays until something clears it.
BillingCoordinator::CloudFailure BillingCoordinator::failureOf(const std::exception &error)
{
    const bool unreachable = dynamic_cast<const CloudTransportError *>(&error) != nullptr;
    const auto *cloud = dynamic_cast<const MorvaneClientError *>(&error);
    // Stays 0 for errors that carry no HTTP status, such as a BillingCoordinatorError; those keep
    // the text from describe().
    const int status = cloud && cloud->errorCase() == MorvaneClientError::Case::httpError
            ? cloud->status()
            : 0;
    // The cloud, or what stands in front of it, could not serve at all.
    const bool unavailable = status == 502 || status == 503 || status == 504;
    QString text = describe(error);
    // Said in words a person reads: a cloud that could not be reached
    // ("Couldn't connect to server", not the network layer's "Connection
    // refused"), one that failed ("Service temporarily unavailable", not
    // "HTTP 503: ..."), and another refusal by the cloud's own reason without
    // the status before it.
    if (unreachable || status > 0) {
        const design::PresentedError presented = design::ErrorPresenter::present(error);
        // A blank title would leave the page with an empty error, so the generic sentence stands
        // in.
        text = presented.title.trimmed().isEmpty()
                ? design::ErrorPresenter::localized(QStringLiteral("Errors.HTTP.Generic"))
                : presented.title;
    }
    return {text, unreachable || unavailable, status == 401, unreachable};
}

// Shows a failure in one of two places: the credits section or the page as a whole. The passes
// flag is stored beside the text because noteCloudAnswered() uses it to tell an outage message,
// which goes when a call succeeds, from a refusal, which stays.
void BillingCoordinator::showFailure(const CloudFailure &failure, bool credits)
{
    if (failure.expired) {
        // The page says nothing of its own: the root view signs out once,
        // saying that the session expired.
        Q_EMIT platform::AppNotifications::shared().vdSessionExpired();
        return;
    }
    if (credits) {
        setCreditsError(failure.text);
        m_creditsErrorPasses = failure.passes;
    } else {
        setLoadError(failure.text);
        m_loadErrorPasses = failure.passes;
    }
}

// Reports the failure of something the person pressed. `visit` is the value of m_pageVisit at the
// moment of the press, which tells whether they have left the page since.
void BillingCoordinator::showActionFailure(const CloudFailure &failure, PendingBillingFlowKind kind,
                                           quint64 visit)
{
    showFailure(failure);
    // A cloud that gave no answer at all is asked again until it does, and
    // what says so goes then. (An endpoint's own failure is the action's:
    // it stays for the person to read.)
    if (failure.unreachable)
        recoverWhenReachable();
    // After an expired session the sign-out speaks for itself. If the page is shown, or was not
    // left since the press, the error set above is where the person will see it, and no notice is
    // needed.
    if (failure.expired || m_pageShown || visit == m_pageVisit)
        return;
    // The person left Plans & Billing before the answer came: the failure
    // is told quietly, with why, as a page handed out then is, and waits on
    // the page for their return (the refresh of the page shown again keeps
    // it, unless the cloud it could not reach answers then).
    m_loadErrorAwaitsReturn = true;
    QString notice;
    switch (kind) {
    case PendingBillingFlowKind::creditCheckout:
    case PendingBillingFlowKind::legacyCreditCheckoutFallback:
        //: A credit purchase pressed on Plans & Billing failed after the
        //: person had left the page; the reason follows.
        notice = qtTrId("Your credit purchase page could not be opened: %1");
        break;
    case PendingBillingFlowKind::portal:
        //: The subscription page asked for on Plans & Billing could not be
        //: had after the person left the page; the reason follows.
        notice = qtTrId("Your subscription page could not be opened: %1");
        break;
    case PendingBillingFlowKind::checkout:
    case PendingBillingFlowKind::legacyCheckoutFallback:
        //: A plan change pressed on Plans & Billing failed after the person
        //: had left the page; the reason follows.
        notice = qtTrId("Your plan change did not go through: %1");
        break;
    }
    Q_EMIT pageWaiting(notice.arg(failure.text));
}

// To be called after each successful answer. The counter lets recoverLoop() learn that a refresh
// got through, since refreshBillingInfo() returns no result; the errors that only reported an
// outage are withdrawn at the same time.
void BillingCoordinator::noteCloudAnswered()
{
    ++m_cloudAnswers;
    if (m_loadError && m_loadErrorPasses)
        setLoadError(std::nullopt);
    if (m_creditsError && m_creditsErrorPasses)
        setCreditsError(std::nullopt);
}

// Starts at most one loop for a given account and client, so repeated failures do not pile up
// loops. If either has changed, a new generation is started and the older loop ends at its next
// check.
void BillingCoordinator::recoverWhenReachable()
{
    if (!m_client
        || (m_recovering && m_recoveringAccount == m_accountGeneration
            && m_recoveringClient == m_client))
        return;
    m_recovering = true;
    m_recoveringAccount = m_accountGeneration;
    m_recoveringClient = m_client;
    recoverLoop(++m_recoveryGeneration);
}

// Asks for the account again until the cloud answers, until nothing is waiting any more, or until
// the account or client changes.
QCoro::Task<> BillingCoordinator::recoverLoop(quint64 generation)
{
    QPointer<BillingCoordinator> self(this);
    // The pause doubles up to the cap: first p, then 2p, then 4p, and from there no longer than
    // kRecoveryLongestPauseMs.
    for (qint64 wait = kRecoveryFirstPauseMs;; wait = std::min(2 * wait, kRecoveryLongestPauseMs)) {
        co_await pause(wait);
        // A newer loop (another account, another cloud) took over.
        if (!self || generation != m_recoveryGeneration)
            co_return;
        // There is something to wait for while no account figures have arrived or while an outage
        // message is showing. Another refresh may have settled both during the pause, and then no
        // further call is made.
        const bool waits = !m_billingInfo || (m_loadError && m_loadErrorPasses)
                || (m_creditsError && m_creditsErrorPasses);
        if (m_recoveringAccount != m_accountGeneration || m_recoveringClient != m_client || !waits)
            break;
        // Noted before the refresh so that the two values can be compared after it. The refresh
        // may also return without asking, because another one is running; the count is then
        // unchanged unless some other call succeeded, and the loop goes round again.
        const quint64 answered = m_cloudAnswers;
        co_await refreshBillingInfo(BillingRefreshReason::standard, true);
        if (!self || generation != m_recoveryGeneration)
            co_return;
        if (m_cloudAnswers != answered) {
            // Back: the catalogue the first load could not have comes too.
            co_await loadPlanCatalog();
            if (!self || generation != m_recoveryGeneration)
                co_return;
            break;
        }
    }
    // Only the newest loop comes this far, since older ones return at the generation checks.
    // Clearing the flag therefore can't switch off a successor.
    m_recovering = false;
    // Lets go of the client, which this member would otherwise keep alive after the loop has
    // ended.
    m_recoveringClient.reset();
}

BillingCoordinatorError::BillingCoordinatorError(Code code)
    : Error(code == invalidURL ? qtTrId("Received an invalid billing URL from the server.")
                               : qtTrId("Received an invalid billing response from the server."))
    , m_code(code)
{
}

// A browser that won't open is logged and not reported to the caller, so the billing flow begun
// before this call stays pending.
void SystemURLOpener::open(const QUrl &url)
{
    if (!platform::WebBrowser::shared().open(url))
        qCWarning(billingLog) << "The billing page could not be opened";
}

// ---- Life.

BillingCoordinator::BillingCoordinator(QObject *parent)
    : BillingCoordinator(Environment {}, parent)
{
}

// Any part of the environment left empty is filled with the system's own: standard defaults,
// system clock, real browser. The catalogue starts from the built-in fallback, so there are plans
// to show before the cloud has answered.
BillingCoordinator::BillingCoordinator(Environment environment, QObject *parent)
    : QObject(parent)
    , m_defaults(environment.defaults ? environment.defaults : &platform::Defaults::standard())
    , m_clock(environment.clock ? environment.clock : &platform::Clock::system())
    , m_urlOpener(environment.urlOpener ? std::move(environment.urlOpener)
                                        : std::make_shared<SystemURLOpener>())
    , m_planCatalog(PlanCatalog::fallback())
{
    // Done before any client can be set: setClient() looks at the restored switch to decide
    // whether to go on checking it.
    restorePlanSwitchState();
    // Activations of the application: connections go with this object.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Without a QGuiApplication there are no activations to hear, and a pending flow is then
        // followed up by return links alone.
        connect(gui, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        applicationDidBecomeActive();
                });
    }
    connect(&platform::AppNotifications::shared(), &platform::AppNotifications::vdSignOut, this,
            &BillingCoordinator::forgetAccount);
}

BillingCoordinator::~BillingCoordinator() = default;

// Resets what belongs to the signed-in account, in memory and in the defaults. The client itself
// stays; the owner replaces it through setClient().
void BillingCoordinator::forgetAccount()
{
    // Raised before anything is cleared. A coroutine waiting for an answer compares this number
    // when it resumes and drops what it got for the previous account.
    ++m_accountGeneration;
    // Makes a running reconcile loop stop at its next check. As it then returns without lowering
    // the running flag, the flag is lowered here.
    ++m_reconcileGeneration;
    setReconcileRunning(false);
    m_defaults->remove(kSwitchTargetKey);
    m_defaults->remove(kSwitchTimestampKey);
    m_defaults->remove(kPrePurchaseCentsKey);
    m_defaults->remove(kPrePurchaseTimestampKey);
    setPlanSwitchState({});
    setPrePurchaseBalance(std::nullopt);
    endBillingFlow();
    setBillingInfo(std::nullopt);
    setLoadError(std::nullopt);
    setCreditsError(std::nullopt);
    setWaitingPage(std::nullopt);
}

// ---- Setters: each notifies only for a different value.

#define VANTOR_BILLING_SETTER(name, member, type, signal) \
    void BillingCoordinator::name(type value)             \
    {                                                     \
        if (member == value)                              \
            return;                                       \
        member = std::move(value);                        \
        Q_EMIT signal();                                  \
    }

// The generated setters assign before they emit, so a slot that reads the property sees the new
// value. Equal values return early, which allows callers to clear a field without first asking
// whether it is set.
VANTOR_BILLING_SETTER(setBillingInfo, m_billingInfo, std::optional<BillingInfo>, billingInfoChanged)
VANTOR_BILLING_SETTER(setIsLoading, m_isLoading, bool, isLoadingChanged)
void BillingCoordinator::setLoadError(std::optional<QString> value)
{
    // Cleared, it waits for no one.
    if (!value)
        m_loadErrorAwaitsReturn = false;
    // The waiting flag was dealt with before this return, so clearing an error that is already
    // empty still resets it.
    if (m_loadError == value)
        return;
    m_loadError = std::move(value);
    Q_EMIT loadErrorChanged();
}
VANTOR_BILLING_SETTER(setCreditsError, m_creditsError, std::optional<QString>, creditsErrorChanged)
VANTOR_BILLING_SETTER(setSuccessToast, m_successToast, std::optional<QString>, successToastChanged)
VANTOR_BILLING_SETTER(setPendingActionPlan, m_pendingActionPlan, std::optional<PlanTier>,
                      pendingActionPlanChanged)
VANTOR_BILLING_SETTER(setIsBuyingCredits, m_isBuyingCredits, bool, isBuyingCreditsChanged)
VANTOR_BILLING_SETTER(setIsCancellingDowngrade, m_isCancellingDowngrade, bool,
                      isCancellingDowngradeChanged)
VANTOR_BILLING_SETTER(setBillingFlowPending, m_billingFlowPending, bool, billingFlowPendingChanged)
VANTOR_BILLING_SETTER(setPendingFlowKind, m_pendingFlowKind, std::optional<PendingBillingFlowKind>,
                      pendingFlowKindChanged)
VANTOR_BILLING_SETTER(setLegacyCount, m_legacyNoChangeActivations, int,
                      legacyFallbackNoChangeActivationCountChanged)
VANTOR_BILLING_SETTER(setPrePurchaseBalance, m_prePurchaseBalanceCents, std::optional<qint64>,
                      prePurchaseBalanceCentsChanged)
VANTOR_BILLING_SETTER(setPlanSwitchState, m_planSwitchState, PlanSwitchState,
                      planSwitchStateChanged)
VANTOR_BILLING_SETTER(setReconcileRunning, m_reconcileRunning, bool, reconcileTaskChanged)

#undef VANTOR_BILLING_SETTER

// ---- Helpers.

QString BillingCoordinator::planName(PlanTier tier)
{
    // Capitalises the raw word for display, so "max" reads "Max". An empty word is returned as it
    // is, since there is no first letter to touch.
    QString word = rawValue(tier);
    if (!word.isEmpty())
        word[0] = word[0].toUpper();
    return word;
}

// The plan remembered from an earlier refresh or run. It gives nothing when no word is stored or
// the word names no known tier.
std::optional<PlanTier> BillingCoordinator::storedPlan() const
{
    const std::optional<QString> word = m_defaults->string(kUserPlanTierKey);
    return word ? planTierFromString(*word) : std::nullopt;
}

void BillingCoordinator::storePlan(PlanTier plan)
{
    m_defaults->setValue(kUserPlanTierKey, rawValue(plan));
}

// Seconds with a fraction, the unit of the stored time stamps: 1500 ms after the epoch is 1.5.
double BillingCoordinator::nowSeconds() const
{
    return double(m_clock->now().toMSecsSinceEpoch()) / 1000.0;
}

QCoro::Task<> BillingCoordinator::pause(qint64 ms)
{
    // The clock outlives every coordinator. A coordinator that goes ends the
    // pause at once (a pause waiting on would keep its caller's frame for
    // ever, freed by no one); every caller checks its own guard after it.
    QPointer<BillingCoordinator> self(this);
    // Taken as a local reference because the loop's step expression reads the clock before its
    // condition tests `self`. Reaching it through m_clock would touch a destroyed object when the
    // coordinator went away during the wait.
    platform::Clock &clock = *m_clock;
    const qint64 deadline = clock.monotonicMs() + ms;
    // A pause of 2500 ms is waited as 1000, 1000 and 500. The time left is reckoned from the
    // deadline each time, so late timers don't add up, and a pause of zero or less returns at
    // once.
    for (qint64 left = ms; left > 0 && self; left = deadline - clock.monotonicMs())
        co_await platform::ClockSleep(clock, std::min(left, kPauseSliceMs), this,
                                      platform::ClockSleep::EndsWithContext);
}

// ---- The client and loading.

void BillingCoordinator::setClient(std::shared_ptr<MorvaneClient> client)
{
    // Answers still under way from the old client are recognised by comparing their own copy of
    // the pointer with this member.
    m_client = std::move(client);
    Q_EMIT clientChanged();
    if (!m_client)
        return;
    // Resumes the check of a plan switch that was made before this client existed, for example one
    // restored from the defaults at start. A switch past its trust period is left alone here.
    const PlanSwitchState active = activePlanSwitch();
    if (active.target)
        startReconcile(*active.target);
}

// Fetches the account and settles what the page shows. `quiet` keeps ordinary failures and the
// clearing of old errors out of sight, for background checks; `reason` matters only when the plan
// turns out unchanged. A caller can't take a return as proof of an answer: without a client, or
// while another refresh runs, nothing is fetched.
QCoro::Task<> BillingCoordinator::refreshBillingInfo(BillingRefreshReason reason, bool quiet)
{
    ++m_refreshesRequested;
    if (!m_client || m_isLoading)
        co_return;
    QPointer<BillingCoordinator> self(this);
    const std::shared_ptr<MorvaneClient> client = m_client;
    // Client and account are noted before the first suspension, as either may be replaced while
    // the answer is on its way.
    const quint64 account = m_accountGeneration;
    // Each way out below has to lower this flag again, or later refreshes would be turned away at
    // the guard above. Only an exit after the object's destruction has nothing to lower.
    setIsLoading(true);
    if (!quiet) {
        // An action's failure that came while the person was away stays
        // for them to read: the refresh of the page they came back to
        // leaves it, the next one (Try Again) clears it.
        if (!m_loadErrorAwaitsReturn)
            setLoadError(std::nullopt);
        else if (m_pageShown)
            m_loadErrorAwaitsReturn = false;
        setCreditsError(std::nullopt);
    }
    // Read before the fetch overwrites it. With no figures yet, the stored plan serves, so a
    // change made between two runs of the program is still noticed.
    const std::optional<PlanTier> previous =
            m_billingInfo ? std::optional(m_billingInfo->plan) : storedPlan();
    std::optional<BillingInfo> fetched;
    CloudFailure failure;
    try {
        fetched = co_await client->fetchMe();
    } catch (const std::exception &error) {
        failure = failureOf(error);
    }
    if (!self)
        co_return;
    if (account != m_accountGeneration) {
        // Signed out meanwhile: the old account's answer is dropped.
        setIsLoading(false);
        co_return;
    }
    if (client != m_client) {
        // The cloud changed meanwhile (another server, or none): the old
        // server's answer is dropped, and the refresh that the new client's
        // arrival asked for, refused while this one ran, runs now.
        setIsLoading(false);
        // The loading flag is already down here; otherwise the nested refresh would return at its
        // own guard. Without a new client there is nobody to ask.
        if (m_client) {
            QCoro::Task<> again = refreshBillingInfo(reason, quiet);
            co_await again;
        }
        co_return;
    }
    if (!fetched) {
        setIsLoading(false);
        // A refused credential ends the session even for a quiet refresh.
        if (!quiet || failure.expired)
            showFailure(failure);
        // The account is asked for again, quietly, until the cloud serves:
        // the figures then show, and what said it could not goes.
        if (failure.passes)
            recoverWhenReachable();
        co_return;
    }
    noteCloudAnswered();
    const PlanSwitchState state = m_planSwitchState;
    // With no switch awaiting confirmation the cloud's answer is taken as it stands, and a
    // difference from the plan known before becomes a notice.
    if (!state.target) {
        setBillingInfo(*fetched);
        storePlan(fetched->plan);
        // With no earlier plan to compare there is nothing to announce, so a first answer is
        // treated like an unchanged one.
        if (!previous || *previous == fetched->plan) {
            noteActivationWithoutChange(reason);
        } else {
            endBillingFlow();
            const QString name = planName(fetched->plan);
            // The comparison uses the order of the PlanTier enumerators, so they have to be
            // declared from the lowest plan to the highest.
            showSuccessToast(fetched->plan > *previous ? qtTrId("Upgraded to %1").arg(name)
                                                       : qtTrId("Plan changed to %1").arg(name));
        }
    } else if (fetched->plan == *state.target
               || state.since.msecsTo(m_clock->now()) > kPlanSwitchTrustSeconds * 1000) {
        // Either the cloud now reports the plan switched to, or the switch is older than the trust
        // period. In both cases the cloud's answer is shown and the local record is dropped; if
        // the period ran out, that may put the earlier plan back on the page.
        setBillingInfo(*fetched);
        storePlan(fetched->plan);
        clearPlanSwitchState();
    } else {
        // The cloud still reports another plan shortly after a switch. The target plan and its
        // token limit are laid over the fresh figures, so the page does not jump back; the rest of
        // the answer, such as the credits, is shown as received.
        BillingInfo shown = *fetched;
        shown.plan = *state.target;
        shown.quotas = quotasForTier(*state.target, fetched->quotas);
        setBillingInfo(shown);
        storePlan(*state.target);
    }
    setIsLoading(false);
}

// Replaces the catalogue only with one fetched for the same account from the same client. A
// failure is logged and the present catalogue stays in use, so the page always has prices to work
// from.
QCoro::Task<> BillingCoordinator::loadPlanCatalog()
{
    ++m_catalogLoadsRequested;
    if (!m_client)
        co_return;
    QPointer<BillingCoordinator> self(this);
    const std::shared_ptr<MorvaneClient> client = m_client;
    const quint64 account = m_accountGeneration;
    std::optional<PlanCatalog> fetched;
    try {
        fetched = co_await client->fetchPlans();
    } catch (const std::exception &error) {
        qCInfo(billingLog) << "The plan catalogue did not load:" << describe(error);
    }
    // Neither another account's catalogue nor another server's.
    if (!self || !fetched || account != m_accountGeneration || client != m_client)
        co_return;
    noteCloudAnswered();
    // Listeners are told only about a catalogue that differs, as repeated loads usually bring the
    // same one.
    if (*fetched != m_planCatalog) {
        m_planCatalog = std::move(*fetched);
        Q_EMIT planCatalogChanged();
    }
}

// ---- Plan switch.

PlanSwitchState BillingCoordinator::activePlanSwitch() const
{
    // The age limit is inclusive, and the constant is in seconds while msecsTo() gives
    // milliseconds, hence the factor 1000. A switch that is too old is reported as none but is not
    // erased here; a refresh or the next start does that.
    if (m_planSwitchState.target
        && m_planSwitchState.since.msecsTo(m_clock->now()) <= kPlanSwitchTrustSeconds * 1000)
        return m_planSwitchState;
    return {};
}

// Records the switch in memory and in the defaults, with the same instant in both, so that a
// restart within the trust period carries on with it.
void BillingCoordinator::setPlanSwitchPending(PlanTier target)
{
    const QDateTime now = m_clock->now();
    setPlanSwitchState({target, now});
    m_defaults->setValue(kSwitchTargetKey, rawValue(target));
    m_defaults->setValue(kSwitchTimestampKey, double(now.toMSecsSinceEpoch()) / 1000.0);
}

void BillingCoordinator::clearPlanSwitchState()
{
    setPlanSwitchState({});
    m_defaults->remove(kSwitchTargetKey);
    m_defaults->remove(kSwitchTimestampKey);
}

// Brings back a switch recorded by an earlier run if its target is known, its time is usable and
// its trust period still runs. An unusable time or an expired period clears the record.
void BillingCoordinator::restorePlanSwitchState()
{
    const std::optional<QString> word = m_defaults->string(kSwitchTargetKey);
    if (!word)
        return;
    const std::optional<PlanTier> target = planTierFromString(*word);
    if (!target)
        return; // a later version's word: left for it
    const double seconds = m_defaults->number(kSwitchTimestampKey, 0);
    // Past the year 9999 (or not a number) the stored time is no time at all,
    // and reckoned in milliseconds it would overflow.
    constexpr double latestSeconds = 253402300799.0;
    // Written as a negated range test because a NaN fails both comparisons and so lands here too.
    // A missing time stamp reads as 0 and is treated the same way.
    if (!(seconds > 0 && seconds <= latestSeconds)) {
        clearPlanSwitchState();
        return;
    }
    const QDateTime since = QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000.0), Qt::UTC);
    if (since.msecsTo(m_clock->now()) > kPlanSwitchTrustSeconds * 1000) {
        clearPlanSwitchState();
        return;
    }
    setPlanSwitchState({target, since});
}

// Copies the given quotas and changes the monthly limit alone, so usage figures are preserved. A
// tier missing from the catalogue, or one without a monthly token figure, leaves the quotas as
// they came.
QuotaInfo BillingCoordinator::quotasForTier(PlanTier tier, const QuotaInfo &quotas) const
{
    const auto plan = std::find_if(m_planCatalog.plans.cbegin(), m_planCatalog.plans.cend(),
                                   [tier](const PlanPricing &p) { return p.tier == tier; });
    if (plan == m_planCatalog.plans.cend() || !plan->monthlyTokens)
        return quotas;
    QuotaInfo adjusted = quotas;
    adjusted.monthlyLimit = plan->monthlyTokens;
    return adjusted;
}

void BillingCoordinator::startReconcile(PlanTier target)
{
    Q_UNUSED(target); // the loop follows the switch state, not the word it began with
    // Raising the generation retires a loop that is still running, so two switches in quick
    // succession leave one loop at work.
    const quint64 generation = ++m_reconcileGeneration;
    setReconcileRunning(true);
    // Not awaited: a QCoro task starts at once, runs to its first suspension inside this call, and
    // continues by itself afterwards.
    reconcilePlanSwitch(generation);
}

// Refreshes until the switch is confirmed or the attempts are used up. The confirming is done in
// refreshBillingInfo(), which clears the switch state; this loop only watches that state.
QCoro::Task<> BillingCoordinator::reconcilePlanSwitch(quint64 generation)
{
    QPointer<BillingCoordinator> self(this);
    // `self` has to be tested first: the generation is a member and may be read only while the
    // object exists.
    const auto cancelled = [&] { return !self || generation != m_reconcileGeneration; };
    for (int attempt = 1;; ++attempt) {
        if (cancelled())
            co_return;
        co_await refreshBillingInfo(BillingRefreshReason::standard, true);
        if (cancelled())
            co_return;
        // The last attempt leaves before the pause, so n attempts have n - 1 pauses between them.
        // Giving up leaves the switch recorded, to be settled by a later refresh.
        if (!activePlanSwitch().isPending() || attempt == kFollowUpAttempts)
            break;
        co_await pause(kFollowUpPauseMs);
    }
    // Lowered only by a loop that was not retired; a retired one would otherwise switch off the
    // flag of its successor.
    setReconcileRunning(false);
}

// ---- Browser flows.

void BillingCoordinator::openBillingURL(const QString &urlString, PendingBillingFlowKind flowKind)
{
    const std::optional<QUrl> url = openableBillingURL(urlString);
    // Thrown before the flow begins, so an unusable address leaves no pending flow behind. The
    // calling coroutine catches it and shows its text.
    if (!url)
        throw BillingCoordinatorError(BillingCoordinatorError::invalidURL);
    // Marked pending before the browser comes up, so that the application finds the flow when the
    // person switches back.
    beginBillingFlow(flowKind);
    m_urlOpener->open(*url);
}

// ---- Where the person is.

void BillingCoordinator::setPageShown(bool shown)
{
    if (m_pageShown == shown)
        return;
    // The visit number rises when the page is left, not when it is shown. A press during visit 3
    // keeps 3; once the person has gone the number is 4, and the late answer can tell that they
    // left, even if they came back since.
    m_pageShown = shown;
    if (!shown)
        ++m_pageVisit;
}

void BillingCoordinator::setWaitingPage(std::optional<WaitingPage> page)
{
    if (m_waitingPage == page)
        return;
    m_waitingPage = std::move(page);
    Q_EMIT waitingPageChanged();
}

QString BillingCoordinator::waitingPageText() const
{
    if (!m_waitingPage)
        return {};
    switch (m_waitingPage->kind) {
    case PendingBillingFlowKind::creditCheckout:
    case PendingBillingFlowKind::legacyCreditCheckoutFallback:
        return qtTrId("Your credit purchase page is ready.");
    case PendingBillingFlowKind::portal:
        return qtTrId("Your subscription page is ready.");
    case PendingBillingFlowKind::checkout:
    case PendingBillingFlowKind::legacyCheckoutFallback:
        break;
    }
    return qtTrId("Your checkout page is ready.");
}

void BillingCoordinator::openWaitingPage()
{
    if (!m_waitingPage)
        return;
    // Copied because the next call empties the member. The address was checked when it was stored
    // and is opened as it is.
    const WaitingPage page = *m_waitingPage;
    setWaitingPage(std::nullopt);
    beginBillingFlow(page.kind);
    m_urlOpener->open(page.url);
}

// Delivers an address the cloud sent for an action pressed during `visit`. It opens at once when
// the page is shown or was not left since the press; otherwise a browser window would surprise a
// person busy elsewhere, so the address is kept and announced.
void BillingCoordinator::handOutBillingPage(const QString &urlString, PendingBillingFlowKind kind,
                                            quint64 visit)
{
    if (m_pageShown || visit == m_pageVisit) {
        openBillingURL(urlString, kind);
        return;
    }
    const std::optional<QUrl> url = openableBillingURL(urlString);
    // Checked now rather than on opening, so that m_waitingPage never holds an unusable address
    // and the failure is reported with the action that caused it.
    if (!url)
        throw BillingCoordinatorError(BillingCoordinatorError::invalidURL);
    // The billing flow is not begun yet; openWaitingPage() does that when the person asks for the
    // page. Until then activations cause no refreshes on its account.
    setWaitingPage(WaitingPage {*url, kind});
    QString notice;
    switch (kind) {
    case PendingBillingFlowKind::creditCheckout:
    case PendingBillingFlowKind::legacyCreditCheckoutFallback:
        notice = qtTrId("Your credit purchase page is ready in Plans & Billing.");
        break;
    case PendingBillingFlowKind::portal:
        notice = qtTrId("Your subscription page is ready in Plans & Billing.");
        break;
    case PendingBillingFlowKind::checkout:
    case PendingBillingFlowKind::legacyCheckoutFallback:
        notice = qtTrId("Your checkout page is ready in Plans & Billing.");
        break;
    }
    Q_EMIT pageWaiting(notice);
}

// Replaces any earlier flow. The count restarts at 0 so that activations noted for the previous
// flow don't shorten this one.
void BillingCoordinator::beginBillingFlow(PendingBillingFlowKind kind)
{
    setPendingFlowKind(kind);
    setLegacyCount(0);
    setBillingFlowPending(true);
}

void BillingCoordinator::endBillingFlow()
{
    setPendingFlowKind(std::nullopt);
    setLegacyCount(0);
    setBillingFlowPending(false);
}

// Decides when to stop waiting for a fallback purchase. Those are requested without return links,
// so coming back to the application is the only hint that the person may be done. Other kinds of
// flow are left pending here, because a link ends them.
void BillingCoordinator::noteActivationWithoutChange(BillingRefreshReason reason)
{
    if (reason != BillingRefreshReason::appActivation || !m_pendingFlowKind
        || (*m_pendingFlowKind != PendingBillingFlowKind::legacyCheckoutFallback
            && *m_pendingFlowKind != PendingBillingFlowKind::legacyCreditCheckoutFallback))
        return;
    setLegacyCount(m_legacyNoChangeActivations + 1);
    // The first return without a change takes the count from 0 to 1 and the flow goes on; the
    // second takes it to 2 and ends the flow, which also sets the count back to 0.
    if (m_legacyNoChangeActivations >= 2)
        endBillingFlow();
}

void BillingCoordinator::applicationDidBecomeActive()
{
    // Without this test each switch to the application would cost a request to the cloud. The
    // refresh is not quiet, so its failure is shown.
    if (m_billingFlowPending)
        refreshBillingInfo(BillingRefreshReason::appActivation, false);
}

// ---- The notice.

void BillingCoordinator::showSuccessToast(const QString &text)
{
    // Numbers the notice so that its timer can recognise it. If notice 2 replaces notice 1, the
    // timer of notice 1 finds generation 2 and leaves the newer text alone. The signal goes out
    // even if the text is the same as before.
    const int generation = ++m_toastGeneration;
    Q_EMIT toastGenerationChanged();
    setSuccessToast(text);
    hideSuccessToastLater(generation);
}

QCoro::Task<> BillingCoordinator::hideSuccessToastLater(int generation)
{
    QPointer<BillingCoordinator> self(this);
    co_await pause(kToastMs);
    // Only the newest notice is hidden by its own timer.
    if (self && m_toastGeneration == generation)
        setSuccessToast(std::nullopt);
}

// The timer still runs after this, but clearing an empty notice changes nothing and emits nothing.
void BillingCoordinator::dismissSuccessToast()
{
    setSuccessToast(std::nullopt);
}

// ---- Return links and checkout requests.

bool BillingCoordinator::isReturnLinkRejected(const MorvaneClientError &error)
{
    // A 400 alone is not enough: it may mean other things, so the text has to name the refused
    // link as well. Errors that don't match are passed on by the callers.
    if (error.errorCase() != MorvaneClientError::Case::httpError || error.status() != 400)
        return false;
    // Lowered once, since the phrases below are written in lower case and contains() minds the
    // case.
    const QString text = error.text().toLower();
    return text.contains(u"success_url host not allowed")
            || text.contains(u"cancel_url host not allowed")
            || text.contains(u"redirect_url_not_allowed");
}

// Asks for a checkout that returns to the application through a link, and falls back to a plain
// plan change if the cloud refuses such links. The kind in the result tells the caller which way
// it went. The client is passed by value, so the coroutine's frame keeps it alive across the
// suspensions.
QCoro::Task<BillingCoordinator::PlanCheckout>
BillingCoordinator::checkoutWithReturnLinks(std::shared_ptr<MorvaneClient> client, PlanTier plan)
{
    bool rejected = false;
    try {
        CheckoutResponse response = co_await client->createCheckout(
                plan, QUrl(QLatin1String(kPlanSuccessLink)), QUrl(QLatin1String(kCancelLink)));
        co_return PlanCheckout {std::move(response), PendingBillingFlowKind::checkout};
    } catch (const MorvaneClientError &error) {
        if (!isReturnLinkRejected(error))
            throw;
        // Only noted here: C++ does not allow co_await inside a catch handler, so the second
        // request has to be made after it.
        rejected = true;
    }
    Q_ASSERT(rejected);
    CheckoutResponse response = co_await client->changePlan(plan);
    co_return PlanCheckout {std::move(response), PendingBillingFlowKind::legacyCheckoutFallback};
}

// The credit counterpart: on a refused link the same pack is requested again without links, and
// the kind is marked as a fallback so that activations are counted for it. Other errors leave
// through the rethrow.
QCoro::Task<BillingCoordinator::CreditCheckout>
BillingCoordinator::creditCheckoutWithReturnLinks(std::shared_ptr<MorvaneClient> client,
                                                  qint64 packCents)
{
    try {
        CreditsCheckoutResponse response = co_await client->createCreditsCheckout(
                packCents, QUrl(QLatin1String(kCreditSuccessLink)),
                QUrl(QLatin1String(kCancelLink)));
        co_return CreditCheckout {std::move(response), PendingBillingFlowKind::creditCheckout};
    } catch (const MorvaneClientError &error) {
        if (!isReturnLinkRejected(error))
            throw;
    }
    // Reached only after a refused link, since the first request either returned its result or
    // threw something else.
    CreditsCheckoutResponse response = co_await client->createCreditsCheckout(packCents);
    co_return CreditCheckout {std::move(response),
                              PendingBillingFlowKind::legacyCreditCheckoutFallback};
}

// ---- Plan changes.

QCoro::Task<> BillingCoordinator::selectPlan(PlanTier plan)
{
    // Without a client nothing is started and no busy flag is raised, so there is nothing to undo.
    if (!m_client) {
        setLoadError(stillConnecting());
        co_return;
    }
    QPointer<BillingCoordinator> self(this);
    const std::shared_ptr<MorvaneClient> client = m_client;
    // Remembers which visit the press belongs to, before the wait; the answer or the failure is
    // delivered according to it.
    const quint64 visit = m_pageVisit;
    const quint64 account = m_accountGeneration;
    setLoadError(std::nullopt);
    setWaitingPage(std::nullopt);
    // A balance noted for an earlier credit purchase must not serve as the comparison for a later
    // one, so it goes as soon as a plan is chosen.
    clearPrePurchaseBalance();
    setPendingActionPlan(plan);
    std::optional<CloudFailure> failure;
    try {
        const PlanCheckout checkout = co_await checkoutWithReturnLinks(client, plan);
        if (!self)
            co_return;
        // Signed out meanwhile: the old account's answer is dropped.
        if (account != m_accountGeneration) {
            // Lowered here as well, because this return skips the common lowering after the try
            // block. Otherwise the plan's button would stay busy after a sign-out.
            setPendingActionPlan(std::nullopt);
            co_return;
        }
        noteCloudAnswered();
        // May throw for a missing or unusable address. The handler below catches that too, so a
        // bad answer is shown like a failed request.
        applyCheckoutAnswer(checkout.response, plan, checkout.kind, visit);
    } catch (const std::exception &error) {
        failure = failureOf(error);
    }
    if (!self)
        co_return;
    setPendingActionPlan(std::nullopt);
    // A failure that belongs to an account signed out meanwhile is dropped, just as its answer
    // would be.
    if (failure && account == m_accountGeneration)
        showActionFailure(*failure, PendingBillingFlowKind::checkout, visit);
}

// Cancels by asking for the plan the account is on now, through the same request as a plan change.
// That is why the account figures must have arrived: without them there is no plan to name.
QCoro::Task<> BillingCoordinator::cancelScheduledDowngrade()
{
    if (!m_client || !m_billingInfo) {
        setLoadError(stillConnecting());
        co_return;
    }
    QPointer<BillingCoordinator> self(this);
    const std::shared_ptr<MorvaneClient> client = m_client;
    const quint64 visit = m_pageVisit;
    const quint64 account = m_accountGeneration;
    setLoadError(std::nullopt);
    setWaitingPage(std::nullopt);
    setIsCancellingDowngrade(true);
    // Copied before the wait, because a refresh may replace or clear m_billingInfo while the
    // request runs.
    const PlanTier current = m_billingInfo->plan;
    std::optional<CloudFailure> failure;
    try {
        const PlanCheckout checkout = co_await checkoutWithReturnLinks(client, current);
        if (!self)
            co_return;
        // Signed out meanwhile: the old account's answer is dropped.
        if (account != m_accountGeneration) {
            setIsCancellingDowngrade(false);
            co_return;
        }
        noteCloudAnswered();
        applyCheckoutAnswer(checkout.response, current, checkout.kind, visit);
    } catch (const std::exception &error) {
        failure = failureOf(error);
    }
    if (!self)
        co_return;
    setIsCancellingDowngrade(false);
    if (failure && account == m_accountGeneration)
        showActionFailure(*failure, PendingBillingFlowKind::checkout, visit);
}

// For an answer that belongs to the present moment: passing the current visit makes
// handOutBillingPage() open an address at once, even when the page is not shown.
void BillingCoordinator::applyCheckoutResponse(const CheckoutResponse &response, PlanTier requested,
                                               PendingBillingFlowKind flowKind)
{
    applyCheckoutAnswer(response, requested, flowKind, m_pageVisit);
}

// Acts on the cloud's status word. Checkout words lead to the browser; the others report a change
// already made, so they end any browser flow, show a notice and look at the account again.
void BillingCoordinator::applyCheckoutAnswer(const CheckoutResponse &response, PlanTier requested,
                                             PendingBillingFlowKind flowKind, quint64 visit)
{
    // Gives nothing for an absent word and for one that names no tier, so each value_or() below
    // covers both cases.
    const auto planOf = [](const std::optional<QString> &word) -> std::optional<PlanTier> {
        return word ? planTierFromString(*word) : std::nullopt;
    };
    const std::optional<QString> &status = response.status;
    if (status && *status != u"checkout")
        endBillingFlow();
    // An answer without a status counts as a checkout, and then an address is required.
    if (!status || *status == u"checkout") {
        if (!response.checkoutUrl)
            throw BillingCoordinatorError(BillingCoordinatorError::invalidResponse);
        handOutBillingPage(*response.checkoutUrl, flowKind, visit);
    } else if (*status == u"updated") {
        // If the answer does not name the plan, the one that was asked for is taken.
        applyDirectPlanChange(planOf(response.plan).value_or(requested));
    } else if (*status == u"downgrade_scheduled") {
        const PlanTier target = planOf(response.scheduledPlan).value_or(requested);
        // Used for the wording of the notice alone. The answer's own word comes first, then the
        // plan shown on the page, and the highest tier if neither is known.
        const PlanTier current =
                planOf(response.currentPlan)
                        .value_or(m_billingInfo ? m_billingInfo->plan : PlanTier::max);
        showSuccessToast(qtTrId("Downgrade to %1 scheduled — you stay on %2 until your current "
                                "period ends")
                                 .arg(planName(target), planName(current)));
        followUp();
    } else if (*status == u"downgrade_cancelled") {
        // Tried in order: the plan, then the current plan, then the requested one. With no plan
        // word and an unknown current plan, the notice names the requested tier.
        const PlanTier staying =
                planOf(response.plan).value_or(planOf(response.currentPlan).value_or(requested));
        showSuccessToast(qtTrId("Downgrade cancelled — staying on %1").arg(planName(staying)));
        followUp();
    } else if (*status == u"already_subscribed") {
        const PlanTier plan = planOf(response.plan).value_or(requested);
        showSuccessToast(qtTrId("You're already on the %1 plan").arg(planName(plan)));
        followUp();
    } else if (response.checkoutUrl) {
        // A status word not handled above is still usable if it brings an address. The flow ended
        // at the top is then begun again when the address is opened.
        handOutBillingPage(*response.checkoutUrl, flowKind, visit);
    } else {
        setLoadError(qtTrId("We couldn't complete that just now. Please try again later."));
    }
}

// Refreshes the account first and the catalogue second, one after the other. The callers don't
// wait for it; a failure of the first shows up on the page and does not hold back the second.
QCoro::Task<> BillingCoordinator::followUp()
{
    QPointer<BillingCoordinator> self(this);
    co_await refreshBillingInfo(BillingRefreshReason::followUp, false);
    if (self)
        co_await loadPlanCatalog();
}

void BillingCoordinator::applyDirectPlanChange(PlanTier plan)
{
    // Recorded before anything is shown, so that a refresh answered with the old plan in the
    // meantime is overlaid with this target and does not undo the switch.
    setPlanSwitchPending(plan);
    if (m_billingInfo) {
        // A changed copy goes through the setter, which compares it with the present value and
        // emits the signal. Without account figures there is nothing to adjust, and the stored
        // plan and the notice have to do until the next refresh.
        BillingInfo shown = *m_billingInfo;
        shown.plan = plan;
        shown.quotas = quotasForTier(plan, shown.quotas);
        setBillingInfo(shown);
    }
    storePlan(plan);
    showSuccessToast(qtTrId("Switched to %1 — the prorated difference was charged to your card")
                             .arg(planName(plan)));
    // The cloud may lag behind its own answer, so the account is now asked repeatedly until it
    // reports the new plan.
    startReconcile(plan);
}

// ---- Credits.

QCoro::Task<> BillingCoordinator::buyCredits(qint64 packCents)
{
    if (!m_client) {
        setLoadError(stillConnecting());
        co_return;
    }
    QPointer<BillingCoordinator> self(this);
    const std::shared_ptr<MorvaneClient> client = m_client;
    const quint64 visit = m_pageVisit;
    const quint64 account = m_accountGeneration;
    setLoadError(std::nullopt);
    setWaitingPage(std::nullopt);
    // Noted before the purchase can change it: confirmCreditPurchase() recognises the new credits
    // by a balance above this one. An unknown balance erases any earlier record, so no outdated
    // figure is compared.
    recordPrePurchaseBalance(m_billingInfo && m_billingInfo->credits
                                     ? std::optional(m_billingInfo->credits->balanceCents)
                                     : std::nullopt);
    setIsBuyingCredits(true);
    std::optional<CloudFailure> failure;
    try {
        const CreditCheckout checkout = co_await creditCheckoutWithReturnLinks(client, packCents);
        if (!self)
            co_return;
        // Signed out meanwhile: the old account's answer is dropped.
        if (account != m_accountGeneration) {
            setIsBuyingCredits(false);
            co_return;
        }
        noteCloudAnswered();
        // An unusable address throws here and is handled below like a failed request.
        handOutBillingPage(checkout.response.checkoutUrl, checkout.kind, visit);
    } catch (const std::exception &error) {
        failure = failureOf(error);
    }
    if (!self)
        co_return;
    setIsBuyingCredits(false);
    if (failure && account == m_accountGeneration) {
        // Nothing was bought, so the balance noted at the start has no purchase left to be
        // compared with.
        clearPrePurchaseBalance();
        showActionFailure(*failure, PendingBillingFlowKind::creditCheckout, visit);
    }
}

// Keeps the balance in memory and in the defaults. The stored copy, with its time, is for a return
// link that arrives after the program was restarted.
void BillingCoordinator::recordPrePurchaseBalance(std::optional<qint64> balanceCents)
{
    setPrePurchaseBalance(balanceCents);
    if (!balanceCents) {
        m_defaults->remove(kPrePurchaseCentsKey);
        m_defaults->remove(kPrePurchaseTimestampKey);
        return;
    }
    m_defaults->setValue(kPrePurchaseCentsKey, *balanceCents);
    m_defaults->setValue(kPrePurchaseTimestampKey, nowSeconds());
}

// Reads the stored balance if it is a whole number and recent enough. Anything else, including a
// record without a time, is removed and gives nothing. The member is not filled; the caller passes
// the value on.
std::optional<qint64> BillingCoordinator::loadPersistedPrePurchaseBalance()
{
    if (!m_defaults->contains(kPrePurchaseCentsKey))
        return std::nullopt;
    const double recorded = m_defaults->number(kPrePurchaseTimestampKey, 0);
    bool ok = false;
    const qint64 cents = m_defaults->value(kPrePurchaseCentsKey).toLongLong(&ok);
    // The order matters little to the result, but a missing time reads as 0 and must fail here, or
    // it would be taken for a record from 1970.
    if (ok && recorded > 0 && nowSeconds() - recorded <= double(kPrePurchaseRecordSeconds))
        return cents;
    m_defaults->remove(kPrePurchaseCentsKey);
    m_defaults->remove(kPrePurchaseTimestampKey);
    return std::nullopt;
}

void BillingCoordinator::clearPrePurchaseBalance()
{
    setPrePurchaseBalance(std::nullopt);
    m_defaults->remove(kPrePurchaseCentsKey);
    m_defaults->remove(kPrePurchaseTimestampKey);
}

// Looks at the account until the balance has risen above the one noted before the purchase. The
// argument is a copy, so clearing the record or starting another purchase does not disturb the
// comparison.
QCoro::Task<> BillingCoordinator::confirmCreditPurchase(std::optional<qint64> prePurchaseBalance)
{
    QPointer<BillingCoordinator> self(this);
    for (int attempt = 1;; ++attempt) {
        co_await refreshBillingInfo(BillingRefreshReason::followUp, true);
        if (!self)
            co_return;
        // With 500 noted before, a balance of 1500 confirms the purchase, while 500 leads to
        // another attempt. If no earlier balance is known, a rise can't be established and the
        // loop ends without a notice.
        if (m_billingInfo && m_billingInfo->credits && prePurchaseBalance
            && *prePurchaseBalance < m_billingInfo->credits->balanceCents) {
            clearPrePurchaseBalance();
            showSuccessToast(qtTrId("Credits added to your balance"));
            co_return;
        }
        if (attempt >= kFollowUpAttempts)
            break;
        co_await pause(kFollowUpPauseMs);
        if (!self)
            co_return;
    }
    // The attempts are used up. The record is dropped so that a later rise in the balance is not
    // credited to this purchase.
    clearPrePurchaseBalance();
}

// Sends the setting and then refreshes, so the page shows what the cloud has stored and not what
// was asked for. Failures appear in the credits section.
QCoro::Task<> BillingCoordinator::updateAutoRefill(bool enabled, std::optional<qint64> packCents)
{
    if (!m_client)
        co_return;
    QPointer<BillingCoordinator> self(this);
    const std::shared_ptr<MorvaneClient> client = m_client;
    setCreditsError(std::nullopt);
    std::optional<CloudFailure> failure;
    try {
        // Awaited for its exceptions alone; there is no answer to read.
        co_await client->updateAutoRefill(enabled, packCents);
    } catch (const MorvaneClientError &error) {
        // The narrower handler stands first, as the general one below would also accept this type.
        // The text is replaced after failureOf() has set the flags, so these stay as they were.
        failure = failureOf(error);
        if (error.errorCase() == MorvaneClientError::Case::httpError && error.status() == 400
            && error.text().contains(u"No saved payment method"))
            failure->text = qtTrId("A saved card is required. Complete a credit purchase first "
                                   "to enable auto-refill.");
    } catch (const std::exception &error) {
        failure = failureOf(error);
    }
    if (!self)
        co_return;
    if (failure) {
        showFailure(*failure, true);
        co_return;
    }
    noteCloudAnswered();
    // Not quiet: it clears earlier errors and shows a failure of its own.
    co_await refreshBillingInfo(BillingRefreshReason::standard, false);
}

// ---- Portal and return links.

QCoro::Task<> BillingCoordinator::openCustomerPortal()
{
    // The page is not opened directly by this method; the address takes the same way as a checkout
    // address and may end up waiting.
    if (!m_client) {
        setLoadError(stillConnecting());
        co_return;
    }
    QPointer<BillingCoordinator> self(this);
    const std::shared_ptr<MorvaneClient> client = m_client;
    const quint64 visit = m_pageVisit;
    const quint64 account = m_accountGeneration;
    setLoadError(std::nullopt);
    setWaitingPage(std::nullopt);
    std::optional<CloudFailure> failure;
    try {
        const PortalResponse portal =
                co_await client->createPortalSession(QUrl(QLatin1String(kPortalReturnLink)));
        if (!self)
            co_return;
        // Signed out meanwhile: the old account's answer is dropped.
        if (account != m_accountGeneration) {
            co_return;
        }
        noteCloudAnswered();
        handOutBillingPage(portal.url, PendingBillingFlowKind::portal, visit);
    } catch (const MorvaneClientError &error) {
        // The general classification is made first and its text then replaced for one known
        // refusal, which tells the person more than the plain error would.
        failure = failureOf(error);
        if (error.errorCase() == MorvaneClientError::Case::httpError && error.status() == 400
            && error.text().toLower().contains(u"no billing account"))
            failure->text = qtTrId("No billing account is linked to this subscription. Please "
                                   "contact support.");
    } catch (const std::exception &error) {
        failure = failureOf(error);
    }
    if (self && failure && account == m_accountGeneration)
        showActionFailure(*failure, PendingBillingFlowKind::portal, visit);
}

// Handles the links with which the browser pages return to the application. Links for another
// host, and paths not named here, are ignored apart from the count.
void BillingCoordinator::handleDeepLink(const QUrl &url)
{
    ++m_deepLinksReceived;
    if (url.host() != u"billing")
        return;
    const QString path = url.path();
    if (path == u"/cancelled" || path == u"/portal-return") {
        // Nothing is to be confirmed after a cancelled purchase or a visit to the portal.
        // Something may have been changed in the portal all the same, so the account is fetched
        // once.
        clearPrePurchaseBalance();
        endBillingFlow();
        refreshBillingInfo(BillingRefreshReason::followUp, false);
        return;
    }
    if (path != u"/success")
        return;
    // Only the query can make it a credit purchase; "flow" with another
    // value leaves it to the pending kind.
    bool credits = false;
    // Compared after decoding, and exactly: "flow=credits" matches, "flow=Credits" does not.
    for (const auto &[name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (name == u"flow" && value == u"credits") {
            credits = true;
            break;
        }
    }
    // Has to be read before endBillingFlow() below empties the pending kind.
    if (!credits)
        credits = m_pendingFlowKind == PendingBillingFlowKind::creditCheckout
                || m_pendingFlowKind == PendingBillingFlowKind::legacyCreditCheckoutFallback;
    // The balance in memory comes first; after a restart the stored record takes its place.
    const std::optional<qint64> balance = m_prePurchaseBalanceCents
            ? m_prePurchaseBalanceCents
            : loadPersistedPrePurchaseBalance();
    endBillingFlow();
    if (credits) {
        confirmCreditPurchase(balance);
        return;
    }
    // The plan known before the purchase is handed over, because the refreshes that follow
    // overwrite both of its sources.
    confirmPlanCheckout(m_billingInfo ? std::optional(m_billingInfo->plan) : storedPlan());
}

// Refreshes until the plan differs from the earlier one or the attempts are used up. The notice
// about the new plan is shown by refreshBillingInfo(), which notices the change itself; here it
// only ends the waiting.
QCoro::Task<> BillingCoordinator::confirmPlanCheckout(std::optional<PlanTier> previousPlan)
{
    QPointer<BillingCoordinator> self(this);
    for (int attempt = 1;; ++attempt) {
        co_await refreshBillingInfo(BillingRefreshReason::followUp, true);
        if (!self)
            co_return;
        const std::optional<PlanTier> current =
                m_billingInfo ? std::optional(m_billingInfo->plan) : std::nullopt;
        if (current != previousPlan || attempt >= kFollowUpAttempts)
            co_return;
        // Gives the cloud time to register the payment, which may take effect after the browser
        // has already returned.
        co_await pause(kFollowUpPauseMs);
        if (!self)
            co_return;
    }
}

} // namespace vantor::app

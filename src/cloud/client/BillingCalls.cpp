// The account's plan, quotas and credits, the plan catalogue, plan requests,
// credit packs, automatic refill and the customer portal.

#include "cloud/client/MorvaneClient.h"

#include "cloud/records/CloudJson.h"

namespace vantor {

// Posts to the same endpoint as createCheckout and reads the same answer type; the body is what
// differs, as it is built from the plan alone, with no return addresses.
QCoro::Task<CheckoutResponse> MorvaneClient::changePlan(PlanTier plan)
{
    const QByteArray answer =
            co_await makeRequest(Endpoint(Endpoint::Case::billingCheckout), changePlanBody(plan));
    co_return CheckoutResponse::fromJson(cloud::readObject(answer));
}

// The addresses are taken by value, so they live in the coroutine's frame and do not depend on the
// caller's variables across the wait.
QCoro::Task<CheckoutResponse> MorvaneClient::createCheckout(PlanTier plan, QUrl successURL,
                                                            QUrl cancelURL)
{
    const QByteArray answer = co_await makeRequest(Endpoint(Endpoint::Case::billingCheckout),
                                                   createCheckoutBody(plan, successURL, cancelURL));
    co_return CheckoutResponse::fromJson(cloud::readObject(answer));
}

QCoro::Task<PortalResponse> MorvaneClient::createPortalSession(QUrl returnURL)
{
    const QByteArray answer = co_await makeRequest(Endpoint(Endpoint::Case::billingPortal),
                                                   portalSessionBody(returnURL));
    co_return PortalResponse::fromJson(cloud::readObject(answer));
}

QCoro::Task<PlanCatalog> MorvaneClient::fetchPlans()
{
    const QByteArray answer = co_await makeRequest(Endpoint(Endpoint::Case::billingPlans));
    // The catalogue's keys pass through snakeCase before they are read; the other answers here go
    // to their readers with the keys as received.
    co_return PlanCatalog::fromJson(cloud::snakeCase(cloud::readObject(answer)));
}

QCoro::Task<CreditsCheckoutResponse>
MorvaneClient::createCreditsCheckout(qint64 packCents, std::optional<QUrl> successURL,
                                     std::optional<QUrl> cancelURL)
{
    // Absent addresses stay absent in the body record, and toJson decides how they are written.
    const CreditsCheckoutBody body {packCents, std::move(successURL), std::move(cancelURL)};
    const QByteArray answer =
            co_await makeRequest(Endpoint(Endpoint::Case::creditsCheckout), body.toJson());
    co_return CreditsCheckoutResponse::fromJson(cloud::readObject(answer));
}

QCoro::Task<> MorvaneClient::updateAutoRefill(bool enabled, std::optional<qint64> packCents)
{
    // Whatever the body says, a passed status is the whole answer.
    const AutoRefillBody body {enabled, packCents};
    // The returned bytes are dropped, so the caller learns of a failure only through an exception.
    co_await makeRequest(Endpoint(Endpoint::Case::creditsAutoRefill), body.toJson());
}

QCoro::Task<BillingInfo> MorvaneClient::fetchMe()
{
    const QByteArray answer = co_await makeRequest(Endpoint(Endpoint::Case::authMe));
    // The billing details are taken out of the general account answer, as there is no separate
    // request for them.
    co_return billingInfoFromAccountAnswer(cloud::readObject(answer));
}

} // namespace vantor

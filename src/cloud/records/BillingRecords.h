#pragma once

#include "core/Billing.h"
#include "core/Json.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace vantor {

// The cloud's answer to a plan request. Every member may be missing or null;
// an empty object is an answer with nothing in it. Plan words are kept as
// sent: the caller decides what an unknown one means.
struct CheckoutResponse
{
    std::optional<QString> status;         // "status"
    std::optional<QString> checkoutUrl;    // "checkout_url"
    std::optional<QString> sessionId;      // "session_id"
    std::optional<QString> plan;           // "plan"
    std::optional<QString> subscriptionId; // "subscription_id"
    std::optional<QString> currentPlan;    // "current_plan"
    std::optional<QString> scheduledPlan;  // "scheduled_plan"
    std::optional<QString> effectiveAt;    // "effective_at", the server's text

    static CheckoutResponse fromJson(const json::Reader &reader);

    friend bool operator==(const CheckoutResponse &, const CheckoutResponse &) = default;
};

// A credit pack's hosted checkout: both members required.
struct CreditsCheckoutResponse
{
    QString checkoutUrl; // "checkout_url"
    QString sessionId;   // "session_id"

    static CreditsCheckoutResponse fromJson(const json::Reader &reader);

    friend bool operator==(const CreditsCheckoutResponse &,
                           const CreditsCheckoutResponse &) = default;
};

// The customer portal's page: "url", required.
struct PortalResponse
{
    QString url;

    static PortalResponse fromJson(const json::Reader &reader);
};

// The body of a credit pack checkout: "pack_cents" always, each return link
// only when given.
struct CreditsCheckoutBody
{
    qint64 packCents = 0;
    std::optional<QUrl> successURL;
    std::optional<QUrl> cancelURL;

    QJsonObject toJson() const;
};

// The automatic refill setting: "enabled" always, "pack_cents" only when given.
struct AutoRefillBody
{
    bool enabled = false;
    std::optional<qint64> packCents;

    QJsonObject toJson() const;
};

// The string-map bodies of the plan calls, keys exactly as the cloud reads them.
QMap<QString, QString> changePlanBody(PlanTier plan);
QMap<QString, QString> createCheckoutBody(PlanTier plan, const QUrl &successURL,
                                          const QUrl &cancelURL);
QMap<QString, QString> portalSessionBody(const QUrl &returnURL);

// The account answer ("/api/v1/auth/me") as billing information, read the
// snake-case way (camel-case members answer too).
BillingInfo billingInfoFromAccountAnswer(const json::Reader &reader);

} // namespace vantor

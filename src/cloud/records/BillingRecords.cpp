/*
 * Translates between the cloud's billing JSON and the structs and maps used for plan, credit and
 * portal calls. Answers are first wrapped by cloud::snakeCase and then read by their snake-case
 * names. Request bodies are built as a JSON object where they hold numbers or flags, and as a
 * string map where text is enough.
 */
#include "cloud/records/BillingRecords.h"

#include "cloud/records/CloudJson.h"

namespace vantor {

CheckoutResponse CheckoutResponse::fromJson(const json::Reader &reader)
{
    const json::Reader r = cloud::snakeCase(reader);
    CheckoutResponse response;
    // Each member is read as optional, so an empty object gives a response with nothing set.
    response.status = r.optString(u"status");
    response.checkoutUrl = r.optString(u"checkout_url");
    response.sessionId = r.optString(u"session_id");
    response.plan = r.optString(u"plan");
    response.subscriptionId = r.optString(u"subscription_id");
    response.currentPlan = r.optString(u"current_plan");
    response.scheduledPlan = r.optString(u"scheduled_plan");
    response.effectiveAt = r.optString(u"effective_at");
    return response;
}

CreditsCheckoutResponse CreditsCheckoutResponse::fromJson(const json::Reader &reader)
{
    const json::Reader r = cloud::snakeCase(reader);
    // Both values are required, since a checkout without its link could not be opened. The order
    // follows the struct's members.
    return CreditsCheckoutResponse {r.string(u"checkout_url"), r.string(u"session_id")};
}

PortalResponse PortalResponse::fromJson(const json::Reader &reader)
{
    return PortalResponse {cloud::snakeCase(reader).string(u"url")};
}

QJsonObject CreditsCheckoutBody::toJson() const
{
    QJsonObject object {{QStringLiteral("pack_cents"), packCents}};
    // The fully encoded form keeps spaces and non-ASCII characters percent-encoded, so the link
    // goes out as plain ASCII.
    if (successURL)
        object.insert(QStringLiteral("success_url"), successURL->toString(QUrl::FullyEncoded));
    if (cancelURL)
        object.insert(QStringLiteral("cancel_url"), cancelURL->toString(QUrl::FullyEncoded));
    return object;
}

QJsonObject AutoRefillBody::toJson() const
{
    QJsonObject object {{QStringLiteral("enabled"), enabled}};
    // Tests whether an amount was given, not its value: 0 is sent, an unset amount leaves the key
    // out.
    if (packCents)
        object.insert(QStringLiteral("pack_cents"), *packCents);
    return object;
}

QMap<QString, QString> changePlanBody(PlanTier plan)
{
    return {{QStringLiteral("plan"), rawValue(plan)}};
}

QMap<QString, QString> createCheckoutBody(PlanTier plan, const QUrl &successURL,
                                          const QUrl &cancelURL)
{
    // Unlike CreditsCheckoutBody, both links are always in the map; an empty QUrl is sent as an
    // empty string.
    return {{QStringLiteral("plan"), rawValue(plan)},
            {QStringLiteral("success_url"), successURL.toString(QUrl::FullyEncoded)},
            {QStringLiteral("cancel_url"), cancelURL.toString(QUrl::FullyEncoded)}};
}

QMap<QString, QString> portalSessionBody(const QUrl &returnURL)
{
    return {{QStringLiteral("return_url"), returnURL.toString(QUrl::FullyEncoded)}};
}

BillingInfo billingInfoFromAccountAnswer(const json::Reader &reader)
{
    return BillingInfo::fromAccountResponse(cloud::snakeCase(reader));
}

} // namespace vantor

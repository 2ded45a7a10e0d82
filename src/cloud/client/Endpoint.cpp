/*
 * Maps each fixed cloud route to its path and HTTP method. MorvaneClient::makeRequest combines
 * urlPath and method into a request, while path gives the readable text form. The identifier
 * matters only to the message and single-agent routes; the others ignore it.
 */
#include "cloud/client/Endpoint.h"

namespace vantor {

Endpoint::Endpoint(Case endpointCase)
    : m_case(endpointCase)
{
}

Endpoint::Endpoint(Case endpointCase, QString identifier)
    : m_case(endpointCase)
    , m_identifier(std::move(identifier))
{
}

UrlPath Endpoint::urlPath() const
{
    // There is no default label, so a compiler can warn when a new case lacks a path.
    switch (m_case) {
    case Case::messages:
    case Case::sendMessage:
        return UrlPath(u"/api/v1/channels") / m_identifier / QStringLiteral("messages");
    case Case::agent:
        return UrlPath(u"/api/v1/agents") / m_identifier;
    case Case::channels:
        return u"/api/v1/channels";
    case Case::agents:
        return u"/api/v1/agents";
    case Case::models:
        return u"/v1/llm-models";
    case Case::billingCheckout:
        return u"/api/v1/billing/checkout";
    case Case::billingPortal:
        return u"/api/v1/billing/portal";
    case Case::billingPlans:
        return u"/api/v1/billing/plans";
    case Case::creditsCheckout:
        return u"/api/v1/billing/credits/checkout";
    case Case::creditsAutoRefill:
        return u"/api/v1/billing/credits/auto-refill";
    case Case::authMe:
    case Case::updateOnboarding:
        return u"/api/v1/auth/me";
    case Case::uploadImage:
        return u"/api/v1/uploads";
    }
    return {};
}

// An agent id of "a/b" reads "/api/v1/agents/a/b" here, whereas urlPath keeps it as one segment
// with the slash encoded.
QString Endpoint::path() const
{
    switch (m_case) {
    case Case::messages:
    case Case::sendMessage:
        return QStringLiteral("/api/v1/channels/") + m_identifier + QStringLiteral("/messages");
    case Case::agent:
        return QStringLiteral("/api/v1/agents/") + m_identifier;
    default:
        return urlPath().encoded();
    }
}

QByteArray Endpoint::method() const
{
    switch (m_case) {
    case Case::sendMessage:
    case Case::billingCheckout:
    case Case::billingPortal:
    case Case::creditsCheckout:
    case Case::uploadImage:
        return "POST";
    case Case::creditsAutoRefill:
    case Case::updateOnboarding:
        return "PATCH";
    // A new case is a GET until it is listed above.
    default:
        return "GET";
    }
}

} // namespace vantor

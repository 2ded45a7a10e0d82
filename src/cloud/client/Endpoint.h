#pragma once

#include "core/UrlPath.h"

#include <QByteArray>
#include <QString>

namespace vantor {

// The fixed cloud routes that MorvaneClient::makeRequest serves, each with its
// path and method.
class Endpoint
{
public:
    enum class Case {
        messages,          // GET  "/api/v1/channels/<channel id>/messages"
        sendMessage,       // POST "/api/v1/channels/<channel id>/messages"
        agent,             // GET  "/api/v1/agents/<agent id>"
        channels,          // GET  "/api/v1/channels"
        agents,            // GET  "/api/v1/agents"
        models,            // GET  "/v1/llm-models"
        billingCheckout,   // POST "/api/v1/billing/checkout"
        billingPortal,     // POST "/api/v1/billing/portal"
        billingPlans,      // GET  "/api/v1/billing/plans"
        creditsCheckout,   // POST "/api/v1/billing/credits/checkout"
        creditsAutoRefill, // PATCH "/api/v1/billing/credits/auto-refill"
        authMe,            // GET  "/api/v1/auth/me"
        updateOnboarding,  // PATCH "/api/v1/auth/me"
        uploadImage,       // POST "/api/v1/uploads"
    };

    // A case without an identifier.
    Endpoint(Case endpointCase);

    static Endpoint messages(QString channelID) { return {Case::messages, std::move(channelID)}; }
    static Endpoint sendMessage(QString channelID)
    {
        return {Case::sendMessage, std::move(channelID)};
    }
    static Endpoint agent(QString id) { return {Case::agent, std::move(id)}; }

    Case endpointCase() const { return m_case; }
    const QString &identifier() const { return m_identifier; }

    // The path as text, the identifier inserted as it is ("/api/v1/agents/"
    // for an empty agent id).
    QString path() const;
    // The same path with the identifier as one segment of its own, which is
    // how a request sends it (percent-encoded).
    UrlPath urlPath() const;
    // "GET", "POST" or "PATCH".
    QByteArray method() const;

private:
    Endpoint(Case endpointCase, QString identifier);

    Case m_case;
    QString m_identifier;
};

} // namespace vantor

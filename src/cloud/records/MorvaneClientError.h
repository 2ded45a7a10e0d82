#pragma once

#include "core/AccountLimits.h"
#include "platform/Error.h"

#include <QNetworkReply>
#include <QString>

#include <exception>
#include <optional>

namespace vantor {

// How a cloud call failed once a request was made (or could not be formed).
// Transport failures are CloudTransportError instead, passed on unchanged.
class MorvaneClientError : public vantor::Error
{
public:
    enum class Case { oauthFailed, httpError, quotaExceeded, creditsExhausted };

    static MorvaneClientError oauthFailed(const QString &message);
    // `status` 0: no HTTP exchange took place (a URL or request that could not
    // be formed). `text` is the answer body as UTF-8, or the empty text.
    static MorvaneClientError httpError(int status, const QString &text);
    static MorvaneClientError quotaExceeded(const QuotaError &error);
    static MorvaneClientError creditsExhausted(const CreditsError &error);

    Case errorCase() const { return m_case; }
    // httpError's status; 0 otherwise.
    int status() const { return m_status; }
    // oauthFailed's message, httpError's body text.
    const QString &text() const { return m_text; }
    const std::optional<QuotaError> &quotaError() const { return m_quota; }
    const std::optional<CreditsError> &creditsError() const { return m_credits; }

    // The text shown to the user: "OAuth failed: <message>"; "HTTP <status>:
    // <detail>", the detail being the body's "message" text, else its "error"
    // text, else the whole body; the quota's message; the localized credits text.
    QString errorDescription() const { return message(); }
    // An HTTP error with its status.
    ErrorClass errorClass() const override;

private:
    MorvaneClientError(Case errorCase, QString description);

    Case m_case;
    int m_status = 0;
    QString m_text;
    std::optional<QuotaError> m_quota;
    std::optional<CreditsError> m_credits;
};

// The cloud refused the credential (an HTTP 401): the session is over, and
// the person is to sign in again. What a caller that meets one does is to
// say so the one way every page does (AppNotifications::vdSessionExpired).
bool isRefusedCredential(const std::exception &error);
bool isRefusedCredential(const std::exception_ptr &error);

// The cloud could not be reached or the exchange broke off: the network
// layer's own error, unchanged. `isTimeout` marks an exchange that waited
// longer than its time limit.
class CloudTransportError : public vantor::Error
{
public:
    CloudTransportError(QNetworkReply::NetworkError error, QString detail, bool timedOut);

    QNetworkReply::NetworkError networkError() const { return m_error; }
    bool isTimeout() const { return m_timedOut; }
    ErrorClass errorClass() const override;

private:
    QNetworkReply::NetworkError m_error;
    bool m_timedOut;
};

} // namespace vantor

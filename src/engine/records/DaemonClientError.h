#pragma once

#include "core/AccountLimits.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

#include <exception>
#include <optional>

namespace vantor {

// How an engine call failed, when the engine answered. Transport failures
// (engine not listening, reset, timeout) are DaemonTransportError instead.
class DaemonClientError : public vantor::Error
{
public:
    enum class Case {
        serverError,
        validation,
        quotaExceeded,
        creditsExhausted,
        windowNotFound,
        captureFailed,
        queueFull,
        screenshotEndpointUnavailable,
        screenRecordingDenied,
        idempotentRequestFailed,
        idempotentRequestInProgress,
    };

    // status 0 (or 200) for failures the client detects itself.
    static DaemonClientError serverError(int status, const QString &message);
    static DaemonClientError validation(const QString &code, const QString &message);
    static DaemonClientError quotaExceeded(const QuotaError &error);
    static DaemonClientError creditsExhausted(const CreditsError &error);
    static DaemonClientError windowNotFound(const QString &code);
    static DaemonClientError captureFailed(const QString &text);
    static DaemonClientError queueFull();
    static DaemonClientError screenshotEndpointUnavailable();
    static DaemonClientError screenRecordingDenied();
    static DaemonClientError idempotentRequestFailed();
    static DaemonClientError idempotentRequestInProgress();

    Case errorCase() const { return m_case; }
    // serverError's status; 0 otherwise.
    int status() const { return m_status; }
    // validation's and windowNotFound's code.
    const QString &code() const { return m_code; }
    // serverError's and validation's message, captureFailed's text.
    const QString &text() const { return m_text; }
    const std::optional<QuotaError> &quotaError() const { return m_quota; }
    const std::optional<CreditsError> &creditsError() const { return m_credits; }

    // The text shown to the user.
    QString errorDescription() const { return message(); }
    // A server error with its status, a full queue as a busy agent.
    ErrorClass errorClass() const override;

private:
    DaemonClientError(Case errorCase, QString description);

    Case m_case;
    int m_status = 0;
    QString m_code;
    QString m_text;
    std::optional<QuotaError> m_quota;
    std::optional<CreditsError> m_credits;
};

// The engine could not be reached or the exchange broke off: the network
// layer's own error, unchanged. `isTimeout` marks an exchange ended by the
// session's total timeout.
// An engine answer whose body passed the client's bound (64 MiB); the
// transfer was ended without keeping the body.
class EngineBodyTooLargeError : public vantor::Error
{
public:
    explicit EngineBodyTooLargeError(qint64 limit);
};

class DaemonTransportError : public vantor::Error
{
public:
    DaemonTransportError(QNetworkReply::NetworkError error, QString detail,
                         bool totalTimeout = false);
    // The failure of a reply to the engine, in the person's language for the
    // failures a person meets (nothing listening, no answer in time, called
    // off); the HTTP client's own words, which are English, otherwise.
    static DaemonTransportError fromReply(const QNetworkReply &reply, bool totalTimeout);

    QNetworkReply::NetworkError networkError() const { return m_error; }
    bool isTimeout() const;
    // The caller (or a newer request taking its place) called the request
    // off; a request the total time limit ended is a timeout, not this.
    bool isCancelled() const;
    // Nothing listens on the engine's port, or the connection went away.
    bool isEngineUnreachable() const;
    // Refused or reset: the engine is not running; else the network error.
    ErrorClass errorClass() const override;

private:
    QNetworkReply::NetworkError m_error;
    bool m_totalTimeout;
};

// Whether a failed request was called off (DaemonTransportError::isCancelled):
// nothing to report to the user.
bool isCancelledRequest(const std::exception_ptr &failure);

} // namespace vantor

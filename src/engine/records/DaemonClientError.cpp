#include "engine/records/DaemonClientError.h"

namespace vantor {

DaemonClientError::DaemonClientError(Case errorCase, QString description)
    : Error(std::move(description))
    , m_case(errorCase)
{
}

DaemonClientError DaemonClientError::serverError(int status, const QString &message)
{
    DaemonClientError e(Case::serverError,
                        QStringLiteral("Daemon error (") + QString::number(status)
                                + QStringLiteral("): ") + message);
    e.m_status = status;
    e.m_text = message;
    return e;
}

DaemonClientError DaemonClientError::validation(const QString &code, const QString &message)
{
    DaemonClientError e(Case::validation, message);
    e.m_code = code;
    e.m_text = message;
    return e;
}

DaemonClientError DaemonClientError::quotaExceeded(const QuotaError &error)
{
    DaemonClientError e(Case::quotaExceeded, error.message);
    e.m_quota = error;
    return e;
}

DaemonClientError DaemonClientError::creditsExhausted(const CreditsError &error)
{
    DaemonClientError e(Case::creditsExhausted, CreditsError::description());
    e.m_credits = error;
    return e;
}

DaemonClientError DaemonClientError::windowNotFound(const QString &code)
{
    DaemonClientError e(Case::windowNotFound,
                        //: The window to capture is not there; its code follows in brackets.
                        qtTrId("Window not found (%1)").arg(code));
    e.m_code = code;
    return e;
}

DaemonClientError DaemonClientError::captureFailed(const QString &text)
{
    //: The engine could not capture the screen; its reason follows.
    DaemonClientError e(Case::captureFailed, qtTrId("Capture failed: ") + text);
    e.m_text = text;
    return e;
}

DaemonClientError DaemonClientError::queueFull()
{
    //: The engine is busy with this conversation.
    return {Case::queueFull, qtTrId("Agent is busy, try again in a moment")};
}

DaemonClientError DaemonClientError::screenshotEndpointUnavailable()
{
    return {Case::screenshotEndpointUnavailable,
            //: The engine has no way to capture a window.
            qtTrId("Screenshot not supported by the current engine version")};
}

DaemonClientError DaemonClientError::screenRecordingDenied()
{
    //: The engine may not record the screen.
    return {Case::screenRecordingDenied, qtTrId("Screen Recording permission is required")};
}

DaemonClientError DaemonClientError::idempotentRequestFailed()
{
    //: A message sent again under the same key had failed the first time.
    return {Case::idempotentRequestFailed, qtTrId("The previous delivery attempt failed")};
}

DaemonClientError DaemonClientError::idempotentRequestInProgress()
{
    return {Case::idempotentRequestInProgress,
            //: A message sent again under the same key is still on its way.
            qtTrId("The previous delivery attempt is still unresolved")};
}

DaemonTransportError::DaemonTransportError(QNetworkReply::NetworkError error, QString detail,
                                           bool totalTimeout)
    : Error(std::move(detail))
    , m_error(error)
    , m_totalTimeout(totalTimeout)
{
}

bool DaemonTransportError::isTimeout() const
{
    return m_totalTimeout || m_error == QNetworkReply::TimeoutError;
}

bool DaemonTransportError::isCancelled() const
{
    return m_error == QNetworkReply::OperationCanceledError && !m_totalTimeout;
}

bool isCancelledRequest(const std::exception_ptr &failure)
{
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const DaemonTransportError &e) {
        return e.isCancelled();
    } catch (...) {
        return false;
    }
}

bool DaemonTransportError::isEngineUnreachable() const
{
    switch (m_error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return m_totalTimeout;
    }
}

ErrorClass DaemonClientError::errorClass() const
{
    switch (m_case) {
    case Case::serverError:
        // Status 0: the client's own failure, which its text describes.
        if (m_status > 0)
            return {ErrorClass::Kind::engineStatus, m_status};
        return {};
    case Case::queueFull:
        return {ErrorClass::Kind::engineBusy};
    default:
        return {};
    }
}

ErrorClass DaemonTransportError::errorClass() const
{
    // The engine is this computer's: a refused or dropped connection means
    // it does not run, not that the network is down.
    if (m_error == QNetworkReply::ConnectionRefusedError)
        return {ErrorClass::Kind::engineNotRunning};
    return {ErrorClass::Kind::network, 0, m_error, isTimeout()};
}

EngineBodyTooLargeError::EngineBodyTooLargeError(qint64 limit)
    : Error(QStringLiteral("The engine's answer is larger than %1 bytes.").arg(limit))
{
}

} // namespace vantor

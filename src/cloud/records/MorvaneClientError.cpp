/*
 * Builds the errors of failed cloud calls and sorts them for callers. Each factory passes the
 * finished display text to the base Error through the private constructor, then fills the fields
 * that belong to its case and leaves the rest at their defaults. errorClass() and
 * isRefusedCredential() later decide from the stored case and status, not from the text.
 */
#include "cloud/records/MorvaneClientError.h"

#include "core/Json.h"

namespace vantor {

namespace {

// A member that is a string, or nothing (absent, null or another type).
std::optional<QString> stringMember(const json::Reader &reader, QStringView key)
{
    // optString throws on a member of another type; it is caught here so that the caller can go on
    // to its next key. With message 5 and error "busy" the detail becomes "busy".
    try {
        return reader.optString(key);
    } catch (const json::DecodeError &) {
        return std::nullopt;
    }
}

QString httpErrorDetail(const QString &text)
{
    try {
        const json::Reader body(json::parseObject(text.toUtf8()));
        // The first string found wins, even an empty one.
        if (auto message = stringMember(body, u"message"))
            return *message;
        if (auto error = stringMember(body, u"error"))
            return *error;
    } catch (const json::DecodeError &) {
        // Not a JSON object: the whole text.
    }
    return text;
}

} // namespace

MorvaneClientError::MorvaneClientError(Case errorCase, QString description)
    : Error(std::move(description))
    , m_case(errorCase)
{
}

MorvaneClientError MorvaneClientError::oauthFailed(const QString &message)
{
    MorvaneClientError error(Case::oauthFailed, QStringLiteral("OAuth failed: ") + message);
    error.m_text = message;
    return error;
}

MorvaneClientError MorvaneClientError::httpError(int status, const QString &text)
{
    MorvaneClientError error(Case::httpError,
                             QStringLiteral("HTTP ") + QString::number(status)
                                     + QStringLiteral(": ") + httpErrorDetail(text));
    error.m_status = status;
    // The full body is kept, although the description may show just one member of it.
    error.m_text = text;
    return error;
}

MorvaneClientError MorvaneClientError::quotaExceeded(const QuotaError &quota)
{
    MorvaneClientError error(Case::quotaExceeded, quota.message);
    error.m_quota = quota;
    return error;
}

MorvaneClientError MorvaneClientError::creditsExhausted(const CreditsError &credits)
{
    MorvaneClientError error(Case::creditsExhausted, CreditsError::description());
    error.m_credits = credits;
    return error;
}

CloudTransportError::CloudTransportError(QNetworkReply::NetworkError error, QString detail,
                                         bool timedOut)
    : Error(std::move(detail))
    , m_error(error)
    , m_timedOut(timedOut)
{
}

ErrorClass CloudTransportError::errorClass() const
{
    return {ErrorClass::Kind::network, 0, m_error, m_timedOut};
}

ErrorClass MorvaneClientError::errorClass() const
{
    if (m_case == Case::httpError && m_status > 0)
        return {ErrorClass::Kind::cloudStatus, m_status};
    return {};
}

bool isRefusedCredential(const std::exception &error)
{
    // A pointer cast yields null for other exception types, where a reference cast would throw.
    const auto *cloud = dynamic_cast<const MorvaneClientError *>(&error);
    return cloud && cloud->errorCase() == MorvaneClientError::Case::httpError
            && cloud->status() == 401;
}

bool isRefusedCredential(const std::exception_ptr &error)
{
    if (!error)
        return false;
    // An exception_ptr can be looked into just by rethrowing it. An exception not derived from
    // std::exception ends in the empty handler and counts as not refused.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        return isRefusedCredential(failure);
    } catch (...) {
    }
    return false;
}

} // namespace vantor

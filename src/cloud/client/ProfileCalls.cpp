// The account's onboarding state and the avatar upload.

#include "cloud/client/MorvaneClient.h"

#include "cloud/records/CloudJson.h"
#include "core/Multipart.h"

namespace vantor {

QCoro::Task<std::optional<bool>> MorvaneClient::fetchOnboarding()
{
    const QByteArray answer = co_await makeRequest(Endpoint(Endpoint::Case::authMe));
    co_return OnboardingMeResponse::fromJson(cloud::readObject(answer)).completed();
}

QCoro::Task<> MorvaneClient::updateOnboarding(QString role, QString roleCustom,
                                              QStringList useCases, QString useCasesCustom)
{
    const OnboardingUpdate body {role, roleCustom, useCases, useCasesCustom};
    co_await makeRequest(Endpoint(Endpoint::Case::updateOnboarding), body.toJson());
}

QByteArray MorvaneClient::avatarUploadBody(const QString &boundary, const QByteArray &image,
                                           const QString &mimeType)
{
    const QByteArray type = mimeType.toUtf8();
    return multipartBody(boundary.toUtf8(),
                         {{"file", QByteArray("avatar"), type, image},
                          {"kind", std::nullopt, std::nullopt, "agent_avatar"},
                          {"content_type", std::nullopt, std::nullopt, type}});
}

QCoro::Task<QString> MorvaneClient::uploadAvatar(QByteArray image, QString mimeType)
{
    // The type is written raw into the part's header lines.
    if (mimeType.contains(u'\r') || mimeType.contains(u'\n') || mimeType.contains(u'"'))
        throw MorvaneClientError::httpError(0, QStringLiteral("Invalid content type"));
    const QString boundary = json::newUuidString();
    cloud::Request request;
    request.verb = "POST";
    request.url = appendedURL(Endpoint(Endpoint::Case::uploadImage).urlPath());
    request.timeout = m_timeouts.request;
    request.headers.emplaceBack("Content-Type",
                                "multipart/form-data; boundary=" + boundary.toUtf8());
    request.body = avatarUploadBody(boundary, image, mimeType);
    const QByteArray answer = co_await send(std::move(request));
    co_return cloud::readObject(answer).string(u"url");
}

} // namespace vantor

// How MorvaneClient reads the cloud's refusals and prepares an upload,
// apart from the network: the fuzz targets compile this without the client's
// transport.

#include "cloud/client/MorvaneClient.h"

#include "cloud/records/CloudJson.h"
#include "core/AccountLimits.h"
#include "core/Text.h"

#include <QUrlQuery>

#include <algorithm>

namespace vantor {

namespace {

std::optional<AccountLimitFailure> limitFailure(const QByteArray &body)
{
    try {
        // Read the snake-case way, as every failure body of the cloud.
        return classifyFailureBody(FailureBody::fromJson(cloud::snakeCase(cloud::readObject(body))),
                                   FailureBodyReader::Cloud);
    } catch (const json::DecodeError &) {
        return std::nullopt;
    }
}

bool checksumTravelsInQuery(const QUrl &url)
{
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    return std::any_of(items.cbegin(), items.cend(), [](const auto &item) {
        return item.first.compare(u"X-Amz-Checksum-Sha256", Qt::CaseInsensitive) == 0;
    });
}

} // namespace

MorvaneClientError MorvaneClient::statusError(const cloud::Answer &answer)
{
    return MorvaneClientError::httpError(answer.response.statusCode,
                                         text::strictUtf8(answer.body).value_or(QString()));
}

void MorvaneClient::validate(const QByteArray &body, const cloud::Response &response)
{
    if (!response.isHttp || response.statusCode <= 399)
        return;
    // The limit codes decide, whatever the status.
    if (const auto limit = limitFailure(body)) {
        if (const auto *credits = std::get_if<CreditsError>(&*limit))
            throw MorvaneClientError::creditsExhausted(*credits);
        throw MorvaneClientError::quotaExceeded(std::get<QuotaError>(*limit));
    }
    throw statusError({body, response});
}

std::optional<cloud::Request>
MorvaneClient::makeMeetingUploadRequest(const MeetingTranscriptionUpload &upload)
{
    if (!upload.uploadUrl)
        return std::nullopt;
    cloud::Request request;
    request.verb = "PUT";
    request.url = *upload.uploadUrl;
    request.timeout = Timeouts {}.upload;
    // The storage address carries its own authorisation: no credential here,
    // and no header beyond the ones the cloud listed.
    const bool checksumInQuery = checksumTravelsInQuery(*upload.uploadUrl);
    const QMap<QString, QString> headers = upload.uploadHeaders.value_or(QMap<QString, QString>());
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (checksumInQuery && it.key().compare(u"x-amz-checksum-sha256", Qt::CaseInsensitive) == 0)
            continue;
        request.headers.emplaceBack(it.key().toUtf8(), it.value().toUtf8());
    }
    return request;
}

} // namespace vantor

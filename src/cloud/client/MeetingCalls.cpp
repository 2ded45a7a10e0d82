// The meeting transcription calls of the cloud client.

#include "cloud/client/MorvaneClient.h"

#include "cloud/records/CloudJson.h"
#include "core/Capabilities.h"

#include <QFile>

namespace vantor {

namespace {

const UrlPath kTranscriptions(u"/api/v1/meeting/transcriptions");

UrlPath jobPath(const QUuid &id)
{
    return kTranscriptions / cloud::lowerUuidString(id);
}

} // namespace

// Goes through send, so a limit code in a refusal becomes a quota or credits error here, unlike in
// sendChannelRequest. Without a body, POST and DELETE go out with length 0 and GET with no body.
QCoro::Task<QByteArray> MorvaneClient::sendMeetingRequest(UrlPath path, QByteArray method,
                                                          std::optional<QJsonObject> body)
{
    const QString invalid = QStringLiteral("Invalid URL: ") + path.encoded();
    cloud::Request request = jsonRequest(std::move(method), resolvedURL(path, {}, invalid), body);
    // Every poll must reach the cloud.
    request.reloadIgnoringCache = true;
    co_return co_await send(std::move(request));
}

QCoro::Task<MeetingTranscriptionUpload>
MorvaneClient::createMeetingTranscription(QString clientJobId, QString filename,
                                          QString contentType, qint64 expectedBytes, QString sha256,
                                          QStringList keyterms)
{
    const CreateMeetingTranscriptionRequest body {clientJobId,   filename, contentType,
                                                  expectedBytes, sha256,   keyterms};
    const QByteArray answer = co_await sendMeetingRequest(kTranscriptions, "POST", body.toJson());
    co_return MeetingTranscriptionUpload::fromJson(cloud::readObject(answer));
}

QCoro::Task<CloudMeetingTranscriptionJob> MorvaneClient::confirmMeetingTranscription(QUuid id)
{
    const QByteArray answer =
            co_await sendMeetingRequest(jobPath(id) / QStringLiteral("confirm"), "POST");
    co_return CloudMeetingTranscriptionJob::fromJson(cloud::readObject(answer));
}

QCoro::Task<CloudMeetingTranscriptionJob> MorvaneClient::getMeetingTranscription(QUuid id)
{
    const QByteArray answer = co_await sendMeetingRequest(jobPath(id), "GET");
    co_return CloudMeetingTranscriptionJob::fromJson(cloud::readObject(answer));
}

// The answer body is dropped, but a status of 400 or more still throws.
QCoro::Task<> MorvaneClient::deleteMeetingTranscription(QUuid id)
{
    co_await sendMeetingRequest(jobPath(id), "DELETE");
}

// The record, the address and the file are checked in that order before any byte is sent.
QCoro::Task<> MorvaneClient::uploadMeetingAudio(QString filePath, MeetingTranscriptionUpload upload)
{
    std::optional<cloud::Request> request = makeMeetingUploadRequest(upload);
    if (!request)
        throw MeetingTranscriptionUploadError::missingUploadURL(upload.id, upload.state);
    // The address comes from the cloud's answer; it must not turn the PUT into
    // a plain-text transfer, nor into anything but HTTP.
    const QString scheme = request->url.scheme();
    // The client's own base address decides, not the upload address: a cloud on another machine
    // cannot direct the audio to a plain http address, even a local one.
    const bool plainAllowed = MorvaneEndpoint::isLoopback(m_baseURL.toString());
    if (scheme != u"https" && !(scheme == u"http" && plainAllowed))
        throw MorvaneClientError::httpError(0, QStringLiteral("Invalid upload URL"));

    // The file lives in the coroutine frame and the request holds only a pointer to it, so it has
    // to stay in scope until the awaited send ends.
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw MorvaneClientError::httpError(
                0, QStringLiteral("Cannot read ") + filePath + u": " + file.errorString());
    request->upload = &file;
    // The size is read once and announced as the length, so the file must not change during the
    // upload.
    request->uploadSize = file.size();
    // Replaces the default limit that the static makeMeetingUploadRequest had to use with this
    // client's own.
    request->timeout = m_timeouts.upload;
    // `false` skips authorize, which keeps the account's credentials from the storage address; the
    // answer is still validated.
    co_await send(std::move(*request), false);
}

} // namespace vantor

#include "cloud/records/MeetingTranscription.h"

#include "cloud/records/CloudJson.h"

#include <QJsonArray>

namespace vantor {

using cloud::snakeKey;
using json::DecodeError;

namespace {

struct StateName
{
    CloudMeetingTranscriptionState state;
    QStringView name;
};

constexpr StateName kStates[] = {
        {CloudMeetingTranscriptionState::uploadPending, u"upload_pending"},
        {CloudMeetingTranscriptionState::submitting, u"submitting"},
        {CloudMeetingTranscriptionState::processing, u"processing"},
        {CloudMeetingTranscriptionState::completed, u"completed"},
        {CloudMeetingTranscriptionState::retryableFailed, u"retryable_failed"},
        {CloudMeetingTranscriptionState::cancelling, u"cancelling"},
};

CloudMeetingTranscriptionState readState(const json::Reader &reader)
{
    const QString text = reader.string(u"state");
    if (const auto state = cloudMeetingStateFromString(text))
        return *state;
    throw DecodeError(DecodeError::Kind::DataCorrupted, reader.pathOf(u"state"),
                      QStringLiteral("Cannot initialize CloudMeetingTranscriptionState from "
                                     "invalid String value ")
                              + text);
}

// The upload headers, names and values as received.
QMap<QString, QString> readHeaders(const json::Reader &headers)
{
    QMap<QString, QString> out;
    for (const QString &name : headers.object().keys())
        out.insert(name, headers.string(name));
    return out;
}

} // namespace

std::optional<CloudMeetingTranscriptionState> cloudMeetingStateFromString(QStringView text)
{
    for (const auto &entry : kStates)
        if (entry.name == text)
            return entry.state;
    return std::nullopt;
}

QString rawValue(CloudMeetingTranscriptionState state)
{
    for (const auto &entry : kStates)
        if (entry.state == state)
            return entry.name.toString();
    return {};
}

QJsonObject CreateMeetingTranscriptionRequest::toJson() const
{
    return QJsonObject {{QStringLiteral("client_job_id"), clientJobId},
                        {QStringLiteral("filename"), filename},
                        {QStringLiteral("content_type"), contentType},
                        {QStringLiteral("expected_bytes"), expectedBytes},
                        {QStringLiteral("sha256"), sha256},
                        {QStringLiteral("keyterms"), QJsonArray::fromStringList(keyterms)}};
}

MeetingTranscriptionUpload MeetingTranscriptionUpload::fromJson(const json::Reader &r)
{
    MeetingTranscriptionUpload upload;
    upload.id = cloud::decodeUuid(r, u"id");
    upload.state = readState(r);
    const QStringView urlKey = snakeKey(r, u"upload_url", u"uploadUrl");
    if (const auto url = r.optString(urlKey))
        upload.uploadUrl = cloud::decodeUrl(*url, r.pathOf(urlKey));
    if (const auto headers = r.optObject(snakeKey(r, u"upload_headers", u"uploadHeaders")))
        upload.uploadHeaders = readHeaders(*headers);
    upload.uploadExpiresAt = cloud::decodeOptionalMeetingDate(
            r, snakeKey(r, u"upload_expires_at", u"uploadExpiresAt"));
    upload.expiresAt = cloud::decodeMeetingDate(r, snakeKey(r, u"expires_at", u"expiresAt"));
    return upload;
}

CloudMeetingWord CloudMeetingWord::fromJson(const json::Reader &reader)
{
    CloudMeetingWord word;
    word.text = reader.string(u"text");
    word.start = reader.int64(u"start");
    word.end = reader.int64(u"end");
    word.confidence = reader.number(u"confidence");
    return word;
}

CloudMeetingUtterance CloudMeetingUtterance::fromJson(const json::Reader &reader)
{
    CloudMeetingUtterance utterance;
    utterance.channel = reader.optString(u"channel");
    utterance.speaker = reader.optString(u"speaker");
    utterance.start = reader.int64(u"start");
    utterance.end = reader.int64(u"end");
    utterance.text = reader.string(u"text");
    utterance.confidence = reader.number(u"confidence");
    utterance.words = reader.optObjectList<CloudMeetingWord>(u"words", &CloudMeetingWord::fromJson);
    return utterance;
}

CloudMeetingTranscriptionJob CloudMeetingTranscriptionJob::fromJson(const json::Reader &r)
{
    CloudMeetingTranscriptionJob job;
    job.id = cloud::decodeUuid(r, u"id");
    job.state = readState(r);
    job.speechModel = r.optString(snakeKey(r, u"speech_model", u"speechModel"));
    job.languageCode = r.optString(snakeKey(r, u"language_code", u"languageCode"));
    job.languageConfidence =
            r.optNumber(snakeKey(r, u"language_confidence", u"languageConfidence"));
    job.utterances =
            r.optObjectList<CloudMeetingUtterance>(u"utterances", &CloudMeetingUtterance::fromJson);
    job.error = r.optString(u"error");
    job.createdAt = cloud::decodeMeetingDate(r, snakeKey(r, u"created_at", u"createdAt"));
    job.updatedAt = cloud::decodeMeetingDate(r, snakeKey(r, u"updated_at", u"updatedAt"));
    job.expiresAt = cloud::decodeMeetingDate(r, snakeKey(r, u"expires_at", u"expiresAt"));
    return job;
}

MeetingTranscriptionUploadError::MeetingTranscriptionUploadError(
        QUuid id, CloudMeetingTranscriptionState state)
    : Error(QStringLiteral("The transcription job %1 (%2) has no upload address")
                    .arg(cloud::lowerUuidString(id), rawValue(state)))
    , m_id(id)
    , m_state(state)
{
}

MeetingTranscriptionUploadError
MeetingTranscriptionUploadError::missingUploadURL(const QUuid &id,
                                                  CloudMeetingTranscriptionState state)
{
    return MeetingTranscriptionUploadError(id, state);
}

} // namespace vantor

/*
 * Builds the body of the transcription create call and decodes the answers into uploads, jobs,
 * utterances and words. The two answer decoders wrap their reader in the snake-case rule first and
 * read every member through the wrapped one. State texts pass through one table in both
 * directions. A required member that cannot be read throws out of fromJson, so no half-filled
 * record reaches the caller. An answer without an upload address is still a valid record;
 * MeetingTranscriptionUploadError exists to report that case.
 */
#include "cloud/records/MeetingTranscription.h"

#include "cloud/records/CloudJson.h"

#include <QJsonArray>

namespace vantor {

using json::DecodeError;

namespace {

struct StateName
{
    CloudMeetingTranscriptionState state;
    QStringView name;
};

// Both lookups below scan this table, so a state added to the enum needs a row here; without one
// its text is refused on reading and rawValue() gives an empty string for it.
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
    // A text without a row fails the whole record instead of falling back to the default
    // uploadPending. "Completed" with a capital is such a text.
    throw DecodeError(DecodeError::Kind::DataCorrupted, reader.pathOf(u"state"),
                      QStringLiteral("Cannot initialize CloudMeetingTranscriptionState from "
                                     "invalid String value ")
                              + text);
}

// The upload headers, names and values as received.
QMap<QString, QString> readHeaders(const json::Reader &headers)
{
    // The map holds one value per name, so a repeated name keeps the last value inserted. Names
    // that differ in case are separate keys.
    QMap<QString, QString> out;
    for (const auto &[name, value] : headers.members())
        out.insert(name, value.toString());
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

MeetingTranscriptionUpload MeetingTranscriptionUpload::fromJson(const json::Reader &reader)
{
    const json::Reader r = cloud::snakeCase(reader);
    MeetingTranscriptionUpload upload;
    upload.id = cloud::decodeUuid(r, u"id");
    upload.state = readState(r);
    // An absent address leaves the field empty and decoding goes on; one that is there but empty
    // or malformed throws, with this key in the error's path.
    if (const auto url = r.optString(u"upload_url"))
        upload.uploadUrl = cloud::decodeUrl(*url, r.pathOf(u"upload_url"));
    if (const auto headers = r.optObject(u"upload_headers"))
        upload.uploadHeaders = readHeaders(*headers);
    upload.uploadExpiresAt = cloud::decodeOptionalMeetingDate(r, u"upload_expires_at");
    upload.expiresAt = cloud::decodeMeetingDate(r, u"expires_at");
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

CloudMeetingTranscriptionJob CloudMeetingTranscriptionJob::fromJson(const json::Reader &reader)
{
    const json::Reader r = cloud::snakeCase(reader);
    CloudMeetingTranscriptionJob job;
    job.id = cloud::decodeUuid(r, u"id");
    job.state = readState(r);
    job.speechModel = r.optString(u"speech_model");
    job.languageCode = r.optString(u"language_code");
    job.languageConfidence = r.optNumber(u"language_confidence");
    // Decoding nests here: the list call runs CloudMeetingUtterance::fromJson on its elements,
    // which in turn reads the words of an utterance.
    job.utterances =
            r.optObjectList<CloudMeetingUtterance>(u"utterances", &CloudMeetingUtterance::fromJson);
    job.error = r.optString(u"error");
    // Unlike upload_expires_at in the upload answer, these three dates are required: a job without
    // one of them throws.
    job.createdAt = cloud::decodeMeetingDate(r, u"created_at");
    job.updatedAt = cloud::decodeMeetingDate(r, u"updated_at");
    job.expiresAt = cloud::decodeMeetingDate(r, u"expires_at");
    return job;
}

// The two-text arg() fills both places in one pass. For uploadPending the bracket reads
// (upload_pending), and the id stands in lower case without braces.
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

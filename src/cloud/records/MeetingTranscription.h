#pragma once

#include "core/Json.h"
#include "platform/Error.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>

// The records of the cloud's meeting transcription routes. Answers are read the
// snake-case way (each key also under its field name); the keys inside
// "upload_headers" are header names and stay as received.

namespace vantor {

enum class CloudMeetingTranscriptionState {
    uploadPending,   // "upload_pending"
    submitting,      // "submitting"
    processing,      // "processing"
    completed,       // "completed"
    retryableFailed, // "retryable_failed"
    cancelling,      // "cancelling"
};

// Exact, case-sensitive.
std::optional<CloudMeetingTranscriptionState> cloudMeetingStateFromString(QStringView text);
QString rawValue(CloudMeetingTranscriptionState state);

// Body of the create call; all six keys are always written.
struct CreateMeetingTranscriptionRequest
{
    QString clientJobId;
    QString filename;
    QString contentType;
    qint64 expectedBytes = 0;
    QString sha256; // as the caller gives it; the client neither computes nor checks it
    QStringList keyterms;

    QJsonObject toJson() const;
};

// The create answer: the job and, usually, where and how to upload the audio.
struct MeetingTranscriptionUpload
{
    QUuid id;
    CloudMeetingTranscriptionState state = CloudMeetingTranscriptionState::uploadPending;
    std::optional<QUrl> uploadUrl;
    // Header name -> value, both exactly as received.
    std::optional<QMap<QString, QString>> uploadHeaders;
    std::optional<QDateTime> uploadExpiresAt;
    QDateTime expiresAt;

    static MeetingTranscriptionUpload fromJson(const json::Reader &reader);
    friend bool operator==(const MeetingTranscriptionUpload &,
                           const MeetingTranscriptionUpload &) = default;
};

// One timed word; all four fields required. Offsets in milliseconds.
struct CloudMeetingWord
{
    QString text;
    qint64 start = 0;
    qint64 end = 0;
    double confidence = 0;

    static CloudMeetingWord fromJson(const json::Reader &reader);
    friend bool operator==(const CloudMeetingWord &, const CloudMeetingWord &) = default;
};

// One utterance of the transcript. Offsets in milliseconds.
struct CloudMeetingUtterance
{
    std::optional<QString> channel;
    std::optional<QString> speaker;
    qint64 start = 0;
    qint64 end = 0;
    QString text;
    double confidence = 0;
    std::optional<QList<CloudMeetingWord>> words;

    static CloudMeetingUtterance fromJson(const json::Reader &reader);
    friend bool operator==(const CloudMeetingUtterance &, const CloudMeetingUtterance &) = default;
};

// The answer of confirm and get.
struct CloudMeetingTranscriptionJob
{
    QUuid id;
    CloudMeetingTranscriptionState state = CloudMeetingTranscriptionState::uploadPending;
    std::optional<QString> speechModel;
    std::optional<QString> languageCode;
    std::optional<double> languageConfidence;
    std::optional<QList<CloudMeetingUtterance>> utterances;
    std::optional<QString> error;
    QDateTime createdAt;
    QDateTime updatedAt;
    QDateTime expiresAt;

    static CloudMeetingTranscriptionJob fromJson(const json::Reader &reader);
    friend bool operator==(const CloudMeetingTranscriptionJob &,
                           const CloudMeetingTranscriptionJob &) = default;
};

// A meeting upload that cannot be made: the create answer carried no upload
// address. Nothing was sent.
class MeetingTranscriptionUploadError : public vantor::Error
{
public:
    static MeetingTranscriptionUploadError missingUploadURL(const QUuid &id,
                                                            CloudMeetingTranscriptionState state);

    const QUuid &id() const { return m_id; }
    CloudMeetingTranscriptionState state() const { return m_state; }

private:
    MeetingTranscriptionUploadError(QUuid id, CloudMeetingTranscriptionState state);

    QUuid m_id;
    CloudMeetingTranscriptionState m_state;
};

} // namespace vantor

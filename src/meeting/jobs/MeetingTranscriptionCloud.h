#pragma once

#include "cloud/records/MeetingTranscription.h"
#include "meeting/jobs/MeetingJobRecord.h"
#include "platform/Error.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {
class CloudCredentials;
class MorvaneClient;
} // namespace vantor

namespace vantor::meeting {

// A cloud transcription job's state, named as the cases.
enum class MeetingCloudState {
    uploadPending,
    submitting,
    processing,
    completed,
    retryableFailed,
    cancelling,
};

QString rawValue(MeetingCloudState state);
// Exact and case-sensitive.
std::optional<MeetingCloudState> meetingCloudStateFromRawValue(QStringView text);
MeetingCloudState meetingCloudState(CloudMeetingTranscriptionState state);

inline size_t qHash(MeetingCloudState state, size_t seed = 0)
{
    return ::qHash(rawValue(state), seed);
}

// A new cloud job: whether the cloud handed out a direct-upload contract.
struct MeetingCloudUpload
{
    QUuid id;
    MeetingCloudState state = MeetingCloudState::uploadPending;
    bool uploadRequired = false;
    bool operator==(const MeetingCloudUpload &) const = default;
};

// One utterance of a cloud transcript; offsets in milliseconds.
struct MeetingCloudUtterance
{
    std::optional<QString> channel;
    std::optional<QString> speaker;
    qint64 start = 0;
    qint64 end = 0;
    QString text;
    double confidence = 0;
    bool operator==(const MeetingCloudUtterance &) const = default;
};

struct MeetingCloudJob
{
    QUuid id;
    MeetingCloudState state = MeetingCloudState::uploadPending;
    std::optional<QList<MeetingCloudUtterance>> utterances;
    std::optional<QString> error;
    bool operator==(const MeetingCloudJob &) const = default;
};

// The cloud's record turned into the application's: states case for case,
// utterances without their word timings, nothing of the model, language or
// dates.
MeetingCloudJob makeMeetingCloudJob(const CloudMeetingTranscriptionJob &job);

// The errors of the transcription pipeline; the message is the description.
class MeetingTranscriptionProcessingError : public vantor::Error
{
public:
    enum class Case {
        missingArtifact,
        invalidCloudJobID,
        missingUploadContract,
        unexpectedCloudState,
        cloudJobMismatch,
        remoteFailure,
        invalidTranscriptChannel,
        stageTimedOut,
        missingCloudCredentials,
        emptyTranscript,
        pollingTimedOut,
    };

    static MeetingTranscriptionProcessingError missingArtifact(const QString &what);
    static MeetingTranscriptionProcessingError invalidCloudJobID(const QString &text);
    static MeetingTranscriptionProcessingError missingUploadContract(const QUuid &id);
    static MeetingTranscriptionProcessingError unexpectedCloudState(MeetingCloudState state);
    static MeetingTranscriptionProcessingError cloudJobMismatch(const QUuid &expected,
                                                                const QUuid &actual);
    static MeetingTranscriptionProcessingError remoteFailure(const QString &text);
    static MeetingTranscriptionProcessingError
    invalidTranscriptChannel(const std::optional<QString> &channel);
    static MeetingTranscriptionProcessingError stageTimedOut(MeetingJobState stage);
    static MeetingTranscriptionProcessingError missingCloudCredentials();
    static MeetingTranscriptionProcessingError emptyTranscript();
    static MeetingTranscriptionProcessingError pollingTimedOut();

    Case errorCase() const { return m_case; }
    // The description is built from the payload alone, so equal descriptions
    // of one case mean equal payloads.
    bool operator==(const MeetingTranscriptionProcessingError &other) const
    {
        return m_case == other.m_case && message() == other.message();
    }

private:
    MeetingTranscriptionProcessingError(Case errorCase, QString description);

    Case m_case;
};

// What the job processor needs of the cloud: the five calls of one
// transcription job. Every error of the cloud client passes unchanged.
class MeetingTranscriptionCloud
{
public:
    virtual ~MeetingTranscriptionCloud() = default;
    virtual QCoro::Task<MeetingCloudUpload> createJob(QString clientJobId, QString fileName,
                                                      QString contentType, qint64 byteCount,
                                                      QString sha256, QStringList keyterms) = 0;
    virtual QCoro::Task<> uploadAudio(QString filePath, MeetingCloudUpload upload) = 0;
    virtual QCoro::Task<MeetingCloudJob> confirmUpload(MeetingCloudUpload upload) = 0;
    virtual QCoro::Task<MeetingCloudJob> fetchJob(QUuid id) = 0;
    virtual QCoro::Task<> deleteJob(QUuid id) = 0;
};

// The application's adapter over MorvaneClient. It keeps the direct-upload
// contracts the cloud handed out until an upload takes one (or a delete
// drops it); they live as long as the adapter. Its calls are coroutines on
// the thread that made it.
class MorvaneMeetingTranscriptionCloud final : public MeetingTranscriptionCloud
{
public:
    explicit MorvaneMeetingTranscriptionCloud(std::shared_ptr<MorvaneClient> client);
    ~MorvaneMeetingTranscriptionCloud() override;

    QCoro::Task<MeetingCloudUpload> createJob(QString clientJobId, QString fileName,
                                              QString contentType, qint64 byteCount, QString sha256,
                                              QStringList keyterms) override;
    // Takes the job's contract out first (it stays out whatever happens);
    // without one missingUploadContract and nothing is sent.
    QCoro::Task<> uploadAudio(QString filePath, MeetingCloudUpload upload) override;
    QCoro::Task<MeetingCloudJob> confirmUpload(MeetingCloudUpload upload) override;
    QCoro::Task<MeetingCloudJob> fetchJob(QUuid id) override;
    // Drops the job's contract, then sends the DELETE.
    QCoro::Task<> deleteJob(QUuid id) override;

    const std::shared_ptr<MorvaneClient> &client() const { return m_client; }
    const QHash<QUuid, MeetingTranscriptionUpload> &uploadContracts() const
    {
        return m_uploadContracts;
    }

private:
    std::shared_ptr<MorvaneClient> m_client;
    QHash<QUuid, MeetingTranscriptionUpload> m_uploadContracts;
};

// Makes a fresh adapter for the stored credential: the endpoint (the
// development one when none is stored) and the API key, read off the GUI
// thread. No usable endpoint (one MorvaneEndpoint::checkedBaseUrl refuses,
// so the key never goes out unencrypted) or no key, an empty one or the
// masked "***": missingCloudCredentials, and nothing is sent.
QCoro::Task<std::shared_ptr<MeetingTranscriptionCloud>>
makeMeetingTranscriptionCloud(CloudCredentials &credentials);

} // namespace vantor::meeting

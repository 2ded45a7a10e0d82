/*
 * Connects the meeting pipeline to the cloud client and turns the client's answers into the
 * pipeline's own states, records and errors. makeMeetingTranscriptionCloud reads the credential on
 * a pool thread, checks it, and only then builds a client and the adapter around it. In the
 * adapter, createJob keeps the upload contract under the cloud job's id and uploadAudio takes it
 * out again, so an upload needs the same adapter that created the job. Confirming, fetching and
 * deleting need nothing but the id.
 */
#include "meeting/jobs/MeetingTranscriptionCloud.h"

#include "cloud/auth/AuthManager.h"
#include "cloud/client/MorvaneClient.h"
#include "cloud/credentials/CloudCredentials.h"
#include "core/Capabilities.h"

#include <QCoroFuture>
#include <QtConcurrent>

namespace vantor::meeting {

namespace {

// The result is the 36-character text with hyphens and without braces.
QString lowerUuid(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toLower();
}

// cloudJobMismatch writes both ids through this, so the two can be compared by eye in one letter
// case.
QString upperUuid(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Carries the result of the pool thread back as one value. The endpoint is filled in each case,
// with the development one if need be; a missing key means that none was found or that the config
// file held only the mask.
struct StoredCredential
{
    QString endpoint;
    std::optional<QString> key;
};

// Runs on a pool thread and touches only its argument and its own result. The stored key goes
// before the one in the config file: as soon as storedAPIKey holds a value, the file is not asked,
// even when that value is blank.
StoredCredential readStoredCredential(CloudCredentials &credentials)
{
    StoredCredential read;
    read.endpoint = credentials.resolveCloudEndpoint().value_or(MorvaneEndpoint::development);
    // Trimmed so that a blank or line break around the stored text does not reach the endpoint
    // check.
    read.endpoint = read.endpoint.trimmed();
    if (std::optional<QString> stored = credentials.storedAPIKey()) {
        read.key = stored->trimmed();
    } else if (std::optional<QString> file = credentials.configFileAPIKey()) {
        const QString trimmed = file->trimmed();
        // The mask in the config file stands for a hidden key and would be refused as one, so it
        // counts as no key. A stored key is not compared here; makeMeetingTranscriptionCloud does
        // that for both sources.
        if (trimmed != StoredCloudCredentials::maskedKey)
            read.key = trimmed;
    }
    return read;
}

} // namespace

// These texts are parsed back by meetingCloudStateFromRawValue, feed the hash of the state and
// appear in unexpectedCloudState. The switch has no default, so a compiler can warn when a new
// state is not handled; the empty string after it is reached only by a value outside the enum.
QString rawValue(MeetingCloudState state)
{
    switch (state) {
    case MeetingCloudState::uploadPending:
        return QStringLiteral("uploadPending");
    case MeetingCloudState::submitting:
        return QStringLiteral("submitting");
    case MeetingCloudState::processing:
        return QStringLiteral("processing");
    case MeetingCloudState::completed:
        return QStringLiteral("completed");
    case MeetingCloudState::retryableFailed:
        return QStringLiteral("retryableFailed");
    case MeetingCloudState::cancelling:
        return QStringLiteral("cancelling");
    }
    return {};
}

std::optional<MeetingCloudState> meetingCloudStateFromRawValue(QStringView text)
{
    // Compares against rawValue itself, so writing and reading cannot drift apart. A new state
    // must be added to this list too, otherwise its text is read as unknown and gives nullopt.
    for (MeetingCloudState state :
         {MeetingCloudState::uploadPending, MeetingCloudState::submitting,
          MeetingCloudState::processing, MeetingCloudState::completed,
          MeetingCloudState::retryableFailed, MeetingCloudState::cancelling}) {
        if (text == rawValue(state))
            return state;
    }
    return std::nullopt;
}

MeetingCloudState meetingCloudState(CloudMeetingTranscriptionState state)
{
    switch (state) {
    case CloudMeetingTranscriptionState::uploadPending:
        return MeetingCloudState::uploadPending;
    case CloudMeetingTranscriptionState::submitting:
        return MeetingCloudState::submitting;
    case CloudMeetingTranscriptionState::processing:
        return MeetingCloudState::processing;
    case CloudMeetingTranscriptionState::completed:
        return MeetingCloudState::completed;
    case CloudMeetingTranscriptionState::retryableFailed:
        return MeetingCloudState::retryableFailed;
    case CloudMeetingTranscriptionState::cancelling:
        return MeetingCloudState::cancelling;
    }
    // Reached only by a value outside the enum; it then gets the same state that a default-made
    // MeetingCloudJob has.
    return MeetingCloudState::uploadPending;
}

MeetingCloudJob makeMeetingCloudJob(const CloudMeetingTranscriptionJob &job)
{
    MeetingCloudJob made;
    made.id = job.id;
    made.state = meetingCloudState(job.state);
    // Missing utterances stay missing and are not turned into an empty list, so the record still
    // shows whether the cloud sent a transcript at all.
    if (job.utterances) {
        QList<MeetingCloudUtterance> utterances;
        utterances.reserve(job.utterances->size());
        // The braces fill MeetingCloudUtterance by position. Channel and speaker share a type, as
        // do start and end, so a swapped pair would compile and mix up the transcript.
        for (const CloudMeetingUtterance &utterance : *job.utterances)
            utterances.append({utterance.channel, utterance.speaker, utterance.start, utterance.end,
                               utterance.text, utterance.confidence});
        made.utterances = std::move(utterances);
    }
    made.error = job.error;
    return made;
}

// ---- MeetingTranscriptionProcessingError

MeetingTranscriptionProcessingError::MeetingTranscriptionProcessingError(Case errorCase,
                                                                         QString description)
    : Error(std::move(description))
    , m_case(errorCase)
{
}

MeetingTranscriptionProcessingError
MeetingTranscriptionProcessingError::missingArtifact(const QString &what)
{
    return {Case::missingArtifact, QStringLiteral("Meeting audio is incomplete: ") + what};
}

// The text may be empty, namely when the job's record held no cloud id at all.
MeetingTranscriptionProcessingError
MeetingTranscriptionProcessingError::invalidCloudJobID(const QString &text)
{
    return {Case::invalidCloudJobID,
            QStringLiteral("Invalid meeting transcription job ID: ") + text};
}

MeetingTranscriptionProcessingError
MeetingTranscriptionProcessingError::missingUploadContract(const QUuid &id)
{
    return {Case::missingUploadContract,
            QStringLiteral("Missing direct-upload contract for meeting job ") + lowerUuid(id)
                    + u'.'};
}

MeetingTranscriptionProcessingError
MeetingTranscriptionProcessingError::unexpectedCloudState(MeetingCloudState state)
{
    return {Case::unexpectedCloudState,
            QStringLiteral("Unexpected meeting transcription state: ") + rawValue(state)};
}

// The expected id comes first. Swapped arguments would compile, since both are UUIDs, and the
// message would blame the wrong job.
MeetingTranscriptionProcessingError
MeetingTranscriptionProcessingError::cloudJobMismatch(const QUuid &expected, const QUuid &actual)
{
    return {Case::cloudJobMismatch,
            QStringLiteral("Meeting job mismatch: expected ") + upperUuid(expected)
                    + QStringLiteral(", got ") + upperUuid(actual) + u'.'};
}

// The text becomes the whole description without a prefix, so the caller has to supply a readable
// one; pollCloudJob puts in a sentence of its own when the cloud sent none.
MeetingTranscriptionProcessingError
MeetingTranscriptionProcessingError::remoteFailure(const QString &text)
{
    return {Case::remoteFailure, text};
}

// An utterance without a channel is reported with the word "missing", so it can be told from one
// whose channel is an empty text.
MeetingTranscriptionProcessingError
MeetingTranscriptionProcessingError::invalidTranscriptChannel(const std::optional<QString> &channel)
{
    return {Case::invalidTranscriptChannel,
            QStringLiteral("Transcription returned an unknown audio channel: ")
                    + channel.value_or(QStringLiteral("missing"))};
}

MeetingTranscriptionProcessingError
MeetingTranscriptionProcessingError::stageTimedOut(MeetingJobState stage)
{
    return {Case::stageTimedOut,
            QStringLiteral("Meeting stage exceeded its product deadline: ") + wireString(stage)
                    + u'.'};
}

// Also stands for an endpoint that was refused, not only for a missing key: in both cases no
// request can be made.
MeetingTranscriptionProcessingError MeetingTranscriptionProcessingError::missingCloudCredentials()
{
    return {Case::missingCloudCredentials,
            QStringLiteral("Meeting transcription is waiting for a valid Morvane Cloud sign-in.")};
}

MeetingTranscriptionProcessingError MeetingTranscriptionProcessingError::emptyTranscript()
{
    return {Case::emptyTranscript,
            QStringLiteral("Transcription completed without any usable utterances.")};
}

// Tells of too many polls without a final state. A stage that ran past its deadline is reported by
// stageTimedOut instead.
MeetingTranscriptionProcessingError MeetingTranscriptionProcessingError::pollingTimedOut()
{
    return {Case::pollingTimedOut,
            QStringLiteral("Meeting transcription is still processing and will retry later.")};
}

// ---- MorvaneMeetingTranscriptionCloud

MorvaneMeetingTranscriptionCloud::MorvaneMeetingTranscriptionCloud(
        std::shared_ptr<MorvaneClient> client)
    : m_client(std::move(client))
{
}

MorvaneMeetingTranscriptionCloud::~MorvaneMeetingTranscriptionCloud() = default;

QCoro::Task<MeetingCloudUpload>
MorvaneMeetingTranscriptionCloud::createJob(QString clientJobId, QString fileName,
                                            QString contentType, qint64 byteCount, QString sha256,
                                            QStringList keyterms)
{
    // The client outlives the call even when this adapter is dropped first.
    const std::shared_ptr<MorvaneClient> client = m_client;
    // The arguments are the coroutine's own copies, so they stay alive while the request is under
    // way, whatever the caller does with its strings.
    QCoro::Task<MeetingTranscriptionUpload> creating = client->createMeetingTranscription(
            clientJobId, fileName, contentType, byteCount, sha256, keyterms);
    const MeetingTranscriptionUpload answer = co_await std::move(creating);
    // An answer without an upload URL leaves the table as it is. A second contract for the same id
    // replaces the first.
    if (answer.uploadUrl)
        m_uploadContracts.insert(answer.id, answer);
    // Only the fact that a contract exists leaves the adapter; the contract stays in the table
    // until uploadAudio fetches it by the id.
    co_return MeetingCloudUpload {answer.id, meetingCloudState(answer.state),
                                  answer.uploadUrl.has_value()};
}

QCoro::Task<> MorvaneMeetingTranscriptionCloud::uploadAudio(QString filePath,
                                                            MeetingCloudUpload upload)
{
    const auto it = m_uploadContracts.constFind(upload.id);
    if (it == m_uploadContracts.cend())
        throw MeetingTranscriptionProcessingError::missingUploadContract(upload.id);
    // Copied before the erase, because the iterator points into the table. The erase comes before
    // the wait, so a second upload of the same job started meanwhile finds no contract. After a
    // failed upload, a new createJob has to bring another one.
    MeetingTranscriptionUpload contract = *it;
    m_uploadContracts.erase(it);
    const std::shared_ptr<MorvaneClient> client = m_client;
    QCoro::Task<> uploading = client->uploadMeetingAudio(filePath, std::move(contract));
    co_await std::move(uploading);
}

QCoro::Task<MeetingCloudJob>
MorvaneMeetingTranscriptionCloud::confirmUpload(MeetingCloudUpload upload)
{
    // Needs only the id, so it works although uploadAudio has already taken the contract out.
    const std::shared_ptr<MorvaneClient> client = m_client;
    QCoro::Task<CloudMeetingTranscriptionJob> confirming =
            client->confirmMeetingTranscription(upload.id);
    const CloudMeetingTranscriptionJob answer = co_await std::move(confirming);
    co_return makeMeetingCloudJob(answer);
}

QCoro::Task<MeetingCloudJob> MorvaneMeetingTranscriptionCloud::fetchJob(QUuid id)
{
    const std::shared_ptr<MorvaneClient> client = m_client;
    QCoro::Task<CloudMeetingTranscriptionJob> fetching = client->getMeetingTranscription(id);
    const CloudMeetingTranscriptionJob answer = co_await std::move(fetching);
    co_return makeMeetingCloudJob(answer);
}

QCoro::Task<> MorvaneMeetingTranscriptionCloud::deleteJob(QUuid id)
{
    // Done before the request, so the contract is gone even when the deletion fails.
    m_uploadContracts.remove(id);
    const std::shared_ptr<MorvaneClient> client = m_client;
    QCoro::Task<> deleting = client->deleteMeetingTranscription(id);
    co_await std::move(deleting);
}

QCoro::Task<std::shared_ptr<MeetingTranscriptionCloud>>
makeMeetingTranscriptionCloud(CloudCredentials &credentials)
{
    // The pool thread works on this pointer, so the credentials object must live until the read
    // has finished.
    CloudCredentials *source = &credentials;
    QFuture<StoredCredential> reading =
            QtConcurrent::run([source] { return readStoredCredential(*source); });
    const StoredCredential read = co_await reading;

    QUrl baseURL;
    try {
        // Only a refused endpoint is translated into missing credentials; other exceptions pass to
        // the caller as they are.
        baseURL = MorvaneEndpoint::checkedBaseUrl(read.endpoint);
    } catch (const CloudEndpointError &) {
        throw MeetingTranscriptionProcessingError::missingCloudCredentials();
    }
    // The presence test must come first, since the others dereference the key. The key was trimmed
    // when read, so one made of blanks arrives here as empty.
    if (!read.key || read.key->isEmpty() || *read.key == StoredCloudCredentials::maskedKey)
        throw MeetingTranscriptionProcessingError::missingCloudCredentials();

    // Held in memory only: nothing goes to the secret store.
    auto auth = std::make_shared<AuthManager>(std::nullopt);
    // Awaited before the client is made, so its first request already finds the key.
    QCoro::Task<> setting = auth->setAPIKey(*read.key);
    co_await std::move(setting);
    auto client = std::make_shared<MorvaneClient>(baseURL, std::move(auth));
    co_return std::make_shared<MorvaneMeetingTranscriptionCloud>(std::move(client));
}

} // namespace vantor::meeting

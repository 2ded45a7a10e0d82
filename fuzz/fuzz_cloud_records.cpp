// The answers of the Morvane cloud as MorvaneClient reads them, and the
// typed error it makes of a refused request. Input: one byte choosing the
// answer (and, for a refusal, two more giving the status), then the body.
//
// Checked: a body that does not read fails with a typed error only; read
// records hold what their types promise (ids, dates, addresses); records the
// client also writes read back the same after one write; a meeting upload
// becomes a PUT to exactly its address with exactly its headers; a refusal
// is a MorvaneClientError of the case the body's code names, carrying the
// status and the body text, and anything below 400 passes.
#include "FuzzInput.h"

#include "cloud/client/MorvaneClient.h"
#include "cloud/records/CloudJson.h"
#include "cloud/records/MeetingTranscription.h"
#include "cloud/records/MorvaneClientError.h"
#include "cloud/records/ProfileRecords.h"
#include "cloud/records/SignInRecords.h"
#include "core/AccountLimits.h"
#include "core/CloudAgent.h"
#include "core/Message.h"
#include "core/Text.h"

#include <QJsonDocument>

namespace {

using namespace vantor;

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A record written and read again writes the same text: nothing is lost or
// changed after the first reading.
template<typename T, typename Read, typename Write>
void expectStableWrite(const T &record, Read read, Write write)
{
    const QByteArray once = compact(write(record));
    try {
        if (compact(write(read(json::parseObject(once)))) != once)
            __builtin_trap();
    } catch (const json::DecodeError &) {
        __builtin_trap(); // the record's own text does not read
    }
}

void checkDate(const QDateTime &date)
{
    if (!date.isValid())
        __builtin_trap();
}

void checkUpload(const MeetingTranscriptionUpload &upload)
{
    if (upload.id.isNull() || (upload.uploadUrl && !upload.uploadUrl->isValid()))
        __builtin_trap();
    checkDate(upload.expiresAt);
    if (upload.uploadExpiresAt)
        checkDate(*upload.uploadExpiresAt);
    const std::optional<cloud::Request> request = MorvaneClient::makeMeetingUploadRequest(upload);
    if (request.has_value() != upload.uploadUrl.has_value())
        __builtin_trap();
    if (!request)
        return;
    if (request->verb != "PUT" || request->url != *upload.uploadUrl || request->body
        || request->headers.size() > upload.uploadHeaders.value_or(QMap<QString, QString>()).size())
        __builtin_trap();
    for (const auto &[name, value] : request->headers) {
        // Only the listed headers, as listed: never a credential of our own.
        const QString listed = QString::fromUtf8(name);
        if (!upload.uploadHeaders || !upload.uploadHeaders->contains(listed)
            || upload.uploadHeaders->value(listed).toUtf8() != value)
            __builtin_trap();
    }
}

void checkJob(const CloudMeetingTranscriptionJob &job)
{
    if (job.id.isNull() || cloudMeetingStateFromString(rawValue(job.state)) != job.state)
        __builtin_trap();
    checkDate(job.createdAt);
    checkDate(job.updatedAt);
    checkDate(job.expiresAt);
}

void checkRefusal(int status, const QByteArray &body)
{
    cloud::Response response;
    response.isHttp = true;
    response.statusCode = status;
    try {
        MorvaneClient::validate(body, response);
    } catch (const MorvaneClientError &error) {
        if (status <= 399)
            __builtin_trap();
        switch (error.errorCase()) {
        case MorvaneClientError::Case::httpError:
            if (error.status() != status
                || error.text() != text::strictUtf8(body).value_or(QString())
                || !error.errorDescription().startsWith(u"HTTP " + QString::number(status) + u": "))
                __builtin_trap();
            break;
        case MorvaneClientError::Case::quotaExceeded:
            // The cloud's message as sent, empty too: the rule is message,
            // else error, else a fixed text, each only when absent.
            if (!error.quotaError() || error.errorDescription() != error.quotaError()->message
                || !QuotaError::limitCodes().contains(error.quotaError()->code))
                __builtin_trap();
            break;
        case MorvaneClientError::Case::creditsExhausted:
            if (!error.creditsError() || error.creditsError()->code != CreditsError::errorCode
                || error.errorDescription() != CreditsError::description())
                __builtin_trap();
            break;
        case MorvaneClientError::Case::oauthFailed:
            __builtin_trap(); // not an answer's error
        }
        return;
    }
    if (status > 399)
        __builtin_trap(); // a refusal passed as an answer
}

void answer(uint8_t choice, const QByteArray &body)
{
    try {
        switch (choice % 8) {
        case 0:
            checkUpload(MeetingTranscriptionUpload::fromJson(cloud::readObject(body)));
            break;
        case 1:
            checkJob(CloudMeetingTranscriptionJob::fromJson(cloud::readObject(body)));
            break;
        case 2:
            (void)AuthLoginResponse::fromJson(cloud::readObject(body));
            break;
        case 3:
            (void)ModelsResponse::fromJson(cloud::readObject(body));
            break;
        case 4:
            (void)OnboardingMeResponse::fromJson(cloud::readObject(body)).completed();
            break;
        case 5:
            for (const Message &message : cloud::decodeObjectArray<Message>(
                         body, [](const json::Reader &reader) { return Message::read(reader); },
                         u"message"))
                expectStableWrite(
                        message, [](const json::Reader &reader) { return Message::read(reader); },
                        [](const Message &m) { return m.toJson(); });
            break;
        case 6:
            for (const Agent &agent : cloud::decodeObjectArray<Agent>(
                         body, [](const json::Reader &reader) { return Agent::fromJson(reader); },
                         u"cloud agent"))
                expectStableWrite(
                        agent, [](const json::Reader &reader) { return Agent::fromJson(reader); },
                        [](const Agent &a) { return a.toJson(); });
            break;
        default:
            expectStableWrite(
                    Agent::fromJson(cloud::readObject(body)),
                    [](const json::Reader &reader) { return Agent::fromJson(reader); },
                    [](const Agent &a) { return a.toJson(); });
        }
    } catch (const json::DecodeError &) {
        // The client's call fails with the reader's typed error.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vantor::fuzz::answerOrRefusal(data, size, answer, checkRefusal);
    return 0;
}

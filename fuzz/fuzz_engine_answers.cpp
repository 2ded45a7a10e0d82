// The answers of the engine's REST routes as DaemonClient reads them, and
// the typed errors it makes of refusals. Input: one byte choosing the
// answer's record (or, from 0xC0, a refusal whose status the next two bytes
// give), then the body.
//
// Checked: a body that does not read fails with a typed error only, never
// another exception; a record the client also writes reads back from its
// own text and writes the same text again; a refusal (status 400 or more)
// is always a DaemonClientError carrying its status when it is a server
// error, and anything below passes; the errors of failed streams, sign-ins
// and window captures are made without throwing.
#include "FuzzInput.h"

#include "engine/agents/AgentRecords.h"
#include "engine/client/DaemonClient.h"
#include "engine/computeruse/ComputerUseActivity.h"
#include "engine/computeruse/ComputerUseControl.h"
#include "engine/computeruse/RiskConfirmationCodec.h"

#include <QJsonDocument>

namespace {

using namespace vantor;

QByteArray compact(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

template<typename T>
void answer(const QByteArray &body)
{
    std::optional<T> record;
    try {
        record = engine::decodeBody<T>(body);
    } catch (const vantor::Error &) {
        return; // the route fails with the reader's typed error
    }
    if constexpr (engine::JsonEncodable<T>) {
        const QByteArray once = compact(engine::toJsonValue(*record));
        try {
            if (compact(engine::toJsonValue(engine::decodeBody<T>(once))) != once)
                __builtin_trap(); // written and read again, it changed
        } catch (const vantor::Error &) {
            __builtin_trap(); // what the record wrote, it cannot read
        }
    }
}

// The computer-use routes read their answers and then check them.
void computerUse(uint8_t choice, const QByteArray &body)
{
    static const QDateTime now = QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC);
    static const QString lease = u"lease-1"_qs;
    try {
        switch (choice % 4) {
        case 0: {
            ComputerUseRiskConfirmationCodec::validateActivityRiskMemberJSON(body, now);
            const auto snapshot = ComputerUseActivitySnapshot::fromJson(
                    engine::engineReader(json::parseObject(body)));
            DaemonClient::validateActivitySnapshot(snapshot, now);
            break;
        }
        case 1:
            DaemonClient::validateControlResponse(
                    ComputerUseControlResponse::fromJson(
                            engine::engineReader(json::parseObject(body))),
                    lease);
            break;
        case 2:
            DaemonClient::validateHeartbeatResponse(
                    ComputerUseHeartbeatResponse::fromJson(
                            engine::engineReader(json::parseObject(body))),
                    lease);
            break;
        default:
            (void)decodeAppPolicySnapshot(body);
        }
    } catch (const vantor::Error &) {
    }
}

void refusal(int status, const QByteArray &body)
{
    EngineResponse response;
    response.isHttp = true;
    response.statusCode = status;
    try {
        DaemonClient::validate(body, response);
        if (status > 399)
            __builtin_trap(); // a refusal passed as an answer
    } catch (const DaemonClientError &error) {
        if (status <= 399
            || (error.errorCase() == DaemonClientError::Case::serverError
                && error.status() != status))
            __builtin_trap();
    }
    // These make errors for their callers to throw; they never throw.
    (void)DaemonClient::streamError(status, body, u"stream failed"_qs);
    (void)DaemonClient::makeAuthError(body, status);
    (void)DaemonClient::captureErrorForStatus(status, body);
    (void)DaemonClient::isEngineHealthAnswer(status, body);
    (void)DaemonClient::migrateErrorForAnswer(status, body);
    const QString text = vantor::fuzz::text(reinterpret_cast<const uint8_t *>(body.constData()),
                                            size_t(body.size()));
    (void)DaemonClient::structuredStreamError(text);
    for (const QByteArray &candidate : DaemonClient::jsonObjectCandidates(text)) {
        if (!candidate.startsWith('{') || !candidate.endsWith('}'))
            __builtin_trap();
    }
}

using Reader = void (*)(const QByteArray &);

// Every record a DaemonClient route decodes a whole answer body into.
constexpr Reader kAnswers[] = {
        answer<AgentDetail>,
        answer<AgentsResponse>,
        answer<AuthSnapshot>,
        answer<CaptureWindowResponse>,
        answer<ChromeProfileState>,
        answer<ChromeStatus>,
        answer<ConfigResponse>,
        answer<ConfigStatusResponse>,
        answer<ConfigUpdateResponse>,
        answer<DaemonClient::AcceptSuggestionResponse>,
        answer<DaemonClient::SuggestionResponse>,
        answer<DaemonSessionDetail>,
        answer<DaemonStatus>,
        answer<ForkSessionReply>,
        answer<InstructionsResponse>,
        answer<MessageReply>,
        answer<PermissionResult>,
        answer<PermissionsStatus>,
        answer<ProjectEntity>,
        answer<ProjectListResponse>,
        answer<QueueEnqueueReply>,
        answer<QuotaError>,
        answer<ReloadResponse>,
        answer<SearchResponse>,
        answer<SessionShareResult>,
        answer<SessionShareRetraction>,
        answer<SessionShareTaskHandle>,
        answer<SessionShareTaskSnapshot>,
        answer<SessionSharesList>,
        answer<SessionsResponse>,
        answer<SkillDetail>,
        answer<SkillsListResponse>,
        answer<UsageResponse>,
        // Failure bodies read on their own.
        answer<AuthErrorBody>,
        answer<CaptureError>,
        answer<SkillAlreadyExistsError>,
        answer<StreamError>,
        // Skill upload, official and marketplace skills, schedules.
        answer<MarketplaceListResponse>,
        answer<MarketplaceEntryDetail>,
        answer<DownloadableSkillsResponse>,
        answer<SkillSummary>,
        answer<Schedule>,
        answer<SchedulesListResponse>,
        answer<ScheduleLastRun>,
        // Importing another assistant's configuration.
        answer<ClaudeMigratePreview>,
        answer<ClaudeMigrateApplyResult>,
};
constexpr int kAnswerCount = int(std::size(kAnswers));

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vantor::fuzz::answerOrRefusal(
            data, size,
            [](uint8_t choice, const QByteArray &body) {
                if (choice < kAnswerCount)
                    kAnswers[choice](body);
                else
                    computerUse(choice - kAnswerCount, body);
            },
            refusal);
    return 0;
}

#include "engine/client/DaemonClient.h"

namespace vantor {

namespace {

// Sends one import request; the status is 0 when the answer is not HTTP.
QCoro::Task<EngineAnswer> sendMigrateRequest(const DaemonClient &client, QString route,
                                             QJsonObject body)
{
    DaemonClient::EngineRequest request;
    request.verb = "POST";
    request.url = client.makeURL(EnginePath(route));
    request.session = &TransferSession::shared();
    request.jsonContentType = true;
    request.timeout = DaemonClient::migrateTimeout;
    request.body = json::compactBytes(body);
    co_return co_await DaemonClient::exchange(std::move(request));
}

template<typename T>
QCoro::Task<T> performMigrateRequest(const DaemonClient &client, QString route,
                                     QJsonObject body)
{
    const EngineAnswer answer = co_await sendMigrateRequest(client, route, std::move(body));
    const int status = answer.response.isHttp ? answer.response.statusCode : 0;
    if (status < 400)
        co_return engine::decodeBody<T>(answer.body);
    throw DaemonClient::migrateErrorForAnswer(status, answer.body);
}

} // namespace

QCoro::Task<ClaudeMigratePreview> DaemonClient::previewClaudeMigration() const
{
    co_return co_await performMigrateRequest<ClaudeMigratePreview>(
            *this, u"/migrate/claude-code/preview"_qs, QJsonObject());
}

QCoro::Task<ClaudeMigrateApplyResult> DaemonClient::applyClaudeMigration(QString planId) const
{
    // Built apart: GCC 12 mishandles an initializer list inside co_await.
    QJsonObject body;
    body.insert(u"plan_id", planId);
    co_return co_await performMigrateRequest<ClaudeMigrateApplyResult>(
            *this, u"/migrate/claude-code/apply"_qs, std::move(body));
}

} // namespace vantor

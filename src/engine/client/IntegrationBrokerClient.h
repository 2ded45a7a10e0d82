#pragma once

#include "engine/records/IntegrationRecords.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>

namespace vantor {

// The engine's integrations broker as the integrations model uses it. The
// engine client implements it; tests put a scripted one in its place.
// Failures are thrown: DaemonClientError for a refusal,
// IntegrationConnectError for a refused connect with parameters, the
// transport's error when the engine could not be reached in time.
class IntegrationBrokerClient
{
public:
    virtual ~IntegrationBrokerClient() = default;
    // GET /integrations
    virtual QCoro::Task<QList<IntegrationConnection>> listIntegrations() const = 0;
    // GET /integrations/{id}
    virtual QCoro::Task<IntegrationConnection> getIntegration(QString id) const = 0;
    // POST /integrations/{provider}/connect without a body
    virtual QCoro::Task<IntegrationConnectResponse> connectIntegration(QString provider) const = 0;
    // POST /integrations/{provider}/connect with {"params": params}
    virtual QCoro::Task<IntegrationConnectResponse>
    connectIntegrationWithParams(QString provider, QMap<QString, QString> params) const = 0;
    // DELETE /integrations/{id}
    virtual QCoro::Task<> disconnectIntegration(QString id) const = 0;
    // POST /integrations/refresh; the answer's body is not read
    virtual QCoro::Task<> refreshIntegrations() const = 0;
};

} // namespace vantor

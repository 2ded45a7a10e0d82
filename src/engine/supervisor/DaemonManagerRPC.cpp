#include "engine/rpc/DadezizRPCService.h"
#include "engine/rpc/UnixSocketClient.h"
#include "engine/supervisor/DaemonManager.h"

#include <QPointer>

namespace vantor {

void DaemonManager::installRPCChannel(CalendarProviding &calendar, const QString &appVersion)
{
    if (m_rpcService)
        return;
    m_rpcService = new DadezizRPCService(
            std::make_unique<UnixSocketClient>(m_options.socketPath, clock()),
            DadezizRPCMethodDispatcher(
                    calendar, DadezizRPCMethodDispatcher::Platform::host(appVersion), clock()),
            m_options.pidfilePath, ProtocolConstants::protocolVersion.toString(),
            rpcHandshakeTimeLimit, clock(), this);
    // Started without waiting: start() never throws and records its failure.
    connect(this, &DaemonManager::rpcServiceStartRequested, m_rpcService,
            [service = QPointer<DadezizRPCService>(m_rpcService)] {
                if (service)
                    service->start();
            });
}

} // namespace vantor

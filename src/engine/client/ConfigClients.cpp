/*
 * Forwards the voice configuration's patch and reload to its own engine client, adding no checks
 * and letting errors through.
 */
#include "engine/client/ConfigClients.h"

namespace vantor {

DaemonZopConfigApplier::DaemonZopConfigApplier(DaemonClient client)
    : m_client(std::move(client))
{
}

QCoro::Task<> DaemonZopConfigApplier::patchConfig(GlobalConfig config)
{
    co_await m_client.patchConfig(std::move(config));
}

QCoro::Task<ReloadResponse> DaemonZopConfigApplier::reloadConfig()
{
    co_return co_await m_client.reloadConfig();
}

} // namespace vantor

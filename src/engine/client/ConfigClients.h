#pragma once

#include "engine/client/DaemonClient.h"
#include "engine/records/EngineConfig.h"

#include <QCoroTask>

namespace vantor {

// What the voice configuration needs of the engine: a patch, then a reload
// that says whether a restart is needed. Tests fake it.
class ZopConfigApplying
{
public:
    virtual ~ZopConfigApplying() = default;

    virtual QCoro::Task<> patchConfig(GlobalConfig config) = 0;
    virtual QCoro::Task<ReloadResponse> reloadConfig() = 0;
};

// ZopConfigApplying over the engine client; keeps its own copy of it.
class DaemonZopConfigApplier : public ZopConfigApplying
{
public:
    explicit DaemonZopConfigApplier(DaemonClient client);

    QCoro::Task<> patchConfig(GlobalConfig config) override;
    QCoro::Task<ReloadResponse> reloadConfig() override;

private:
    DaemonClient m_client;
};

} // namespace vantor

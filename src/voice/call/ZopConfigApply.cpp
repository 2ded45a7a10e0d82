/*
 * Passes voice configurations to the engine one at a time, then sees to the restart and the
 * announcement. Each apply puts a job at the end of a chain and starts run(), which waits for the
 * job before it, patches, reloads and finishes its own. The job carries the response or the error
 * back to the caller. Without locks, the chain relies on its callers sharing one thread.
 */
#include "voice/call/ZopConfigApply.h"

#include "engine/client/DaemonClient.h"
#include "engine/supervisor/DaemonManager.h"
#include "platform/AppNotifications.h"

#include <QCoroSignal>
#include <QObject>
#include <QPointer>

namespace vantor::voice {

void ZopConfigApplyJob::finish()
{
    // Set before the signal, so a wait() that begins afterwards returns at once instead of waiting
    // for a signal already sent.
    done = true;
    Q_EMIT finished();
}

QCoro::Task<> ZopConfigApplyJob::wait()
{
    if (!done)
        co_await qCoro(this, &ZopConfigApplyJob::finished);
}

ZopConfigApplyCoordinator::ZopConfigApplyCoordinator(std::shared_ptr<ZopConfigApplying> client)
    : m_client(std::move(client))
{
}

ZopConfigApplyCoordinator::~ZopConfigApplyCoordinator() = default;

QCoro::Task<ReloadResponse> ZopConfigApplyCoordinator::apply(ZopConfig config)
{
    // Taken and replaced with nothing awaited in between, so concurrent
    // callers cannot fork the chain.
    std::shared_ptr<Job> previous = std::move(m_pending);
    auto job = std::make_shared<Job>();
    m_pending = job;
    // The task is deliberately not awaited: it starts at once and runs on if the caller goes.
    // run() is static and holds shared pointers, so it does not need the coordinator either.
    run(std::move(previous), job, m_client, std::move(config));
    co_await job->wait();
    // Looked at first, because `response` is empty after a failure.
    if (job->error)
        std::rethrow_exception(job->error);
    co_return *job->response;
}

QCoro::Task<> ZopConfigApplyCoordinator::run(std::shared_ptr<Job> previous,
                                             std::shared_ptr<Job> job,
                                             std::shared_ptr<ZopConfigApplying> client,
                                             ZopConfig config)
{
    if (previous)
        co_await previous->wait();
    // Lets the finished job go before the requests below.
    previous.reset();
    // Everything is caught: an exception escaping here would skip finish(), and this caller and
    // all later applies would wait forever.
    try {
        GlobalConfig patch;
        patch.zop = std::move(config);
        co_await client->patchConfig(std::move(patch));
        job->response = co_await client->reloadConfig();
    } catch (...) {
        job->error = std::current_exception();
    }
    job->finish();
}

ZopConfigApplyError::ZopConfigApplyError(Kind kind)
    : Error(qtTrId("zop.config.apply.restart_failed"))
    , m_kind(kind)
{
}

namespace ZopConfigApplier {

ZopConfigApplyCoordinator &sharedCoordinator()
{
    // Never deleted, so no destructor runs for it at exit. The port is read once, on the first
    // call.
    static auto *coordinator = new ZopConfigApplyCoordinator(
            std::make_shared<DaemonZopConfigApplier>(DaemonClient(engine::enginePort())));
    return *coordinator;
}

QCoro::Task<> apply(ZopConfig config, DaemonManager *daemonManager)
{
    Restart restart;
    if (daemonManager) {
        // The supervisor may be destroyed while patch and reload are under way; that then counts
        // as a failed restart. The coroutine reads `manager` from the lambda object, which apply()
        // keeps alive as its parameter.
        restart = [manager = QPointer<DaemonManager>(daemonManager)]() -> QCoro::Task<bool> {
            if (!manager)
                co_return false;
            co_return co_await manager->restartAfterConfigChange(2, 10);
        };
    }
    co_await apply(std::move(config), sharedCoordinator(), std::move(restart));
}

QCoro::Task<> apply(ZopConfig config, ZopConfigApplyCoordinator &coordinator, Restart restart)
{
    const ReloadResponse response = co_await coordinator.apply(std::move(config));
    if (response.restartRequired.value_or(false) && restart) {
        const bool restarted = co_await restart();
        // Sent before the throw, since the new settings are stored even if the restart failed.
        Q_EMIT platform::AppNotifications::shared().vdZopConfigChanged();
        if (!restarted)
            throw ZopConfigApplyError(ZopConfigApplyError::Kind::daemonRestartFailed);
        co_return;
    }
    // Also reached when a restart was asked for but none was given.
    Q_EMIT platform::AppNotifications::shared().vdZopConfigChanged();
}

} // namespace ZopConfigApplier

} // namespace vantor::voice

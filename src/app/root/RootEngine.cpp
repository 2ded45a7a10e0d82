#include "app/root/RootEngine.h"

namespace vantor::app {

SupervisorRootEngine::SupervisorRootEngine(DaemonManager *supervisor, QObject *parent)
    : RootEngine(parent)
    , m_supervisor(supervisor)
{
    connect(supervisor, &DaemonManager::stateChanged, this, &RootEngine::stateChanged);
    connect(supervisor, &DaemonManager::localEndpointChanged, this,
            &RootEngine::localEndpointChanged);
}

DaemonManager::State SupervisorRootEngine::state() const
{
    return m_supervisor ? m_supervisor->state() : DaemonManager::State::unknown();
}

DaemonManager::LocalEndpointHealth SupervisorRootEngine::localEndpoint() const
{
    return m_supervisor ? m_supervisor->localEndpoint()
                        : DaemonManager::LocalEndpointHealth::unknown;
}

EventStreamClient *SupervisorRootEngine::eventStream() const
{
    return m_supervisor ? &m_supervisor->eventStream() : nullptr;
}

QCoro::Task<> SupervisorRootEngine::start()
{
    if (QPointer<DaemonManager> supervisor = m_supervisor) {
        QCoro::Task<> started = supervisor->start();
        co_await std::move(started);
    }
}

void SupervisorRootEngine::stop()
{
    if (m_supervisor)
        m_supervisor->stop();
}

QCoro::Task<bool> SupervisorRootEngine::restartAfterConfigChange(int stopLimitSeconds,
                                                                 int readyLimitSeconds)
{
    QPointer<DaemonManager> supervisor = m_supervisor;
    if (!supervisor)
        co_return false;
    QCoro::Task<bool> restarted =
            supervisor->restartAfterConfigChange(stopLimitSeconds, readyLimitSeconds);
    co_return co_await std::move(restarted);
}

} // namespace vantor::app

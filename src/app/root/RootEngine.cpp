/*
 * Presents the engine supervisor to the root view through the RootEngine interface. Supervisor
 * signals are re-emitted as the interface's own, and listeners then read the new values through
 * the getters, which ask the supervisor each time and keep no copy. With a null supervisor each
 * getter gives a neutral fallback, and starting or stopping does nothing.
 */
#include "app/root/RootEngine.h"

#include "engine/client/EngineEndpoint.h"

namespace vantor::app {

SupervisorRootEngine::SupervisorRootEngine(DaemonManager *supervisor, QObject *parent)
    : RootEngine(parent)
    , m_supervisor(supervisor)
{
    connect(supervisor, &DaemonManager::stateChanged, this, &RootEngine::stateChanged);
    connect(supervisor, &DaemonManager::localEndpointChanged, this,
            &RootEngine::localEndpointChanged);
    // Failure, restart count and bootstrapping share one signal that doesn't say which changed, so
    // a listener has to reread all three.
    connect(supervisor, &DaemonManager::startFailureChanged, this,
            &RootEngine::startProgressChanged);
    connect(supervisor, &DaemonManager::restartCountChanged, this,
            &RootEngine::startProgressChanged);
    connect(supervisor, &DaemonManager::isBootstrappingChanged, this,
            &RootEngine::startProgressChanged);
}

int RootEngine::port() const
{
    return engine::enginePort();
}

EngineStartFailure SupervisorRootEngine::startFailure() const
{
    return m_supervisor ? m_supervisor->startFailure() : EngineStartFailure();
}

int SupervisorRootEngine::restartCount() const
{
    return m_supervisor ? m_supervisor->restartCount() : 0;
}

bool SupervisorRootEngine::isLaunching() const
{
    return m_supervisor && m_supervisor->isBootstrapping();
}

int SupervisorRootEngine::port() const
{
    // The supervisor's configured port wins; the base class's endpoint port serves only when there
    // is no supervisor.
    return m_supervisor ? m_supervisor->options().port : RootEngine::port();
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
    // The stream belongs to the supervisor, so the pointer is borrowed and callers must expect
    // null.
    return m_supervisor ? &m_supervisor->eventStream() : nullptr;
}

QCoro::Task<> SupervisorRootEngine::start()
{
    if (QPointer<DaemonManager> supervisor = m_supervisor) {
        QCoro::Task<> started = supervisor->start();
        // Nothing after this await touches a member, so resuming does not depend on this object.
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
    // Without a supervisor the answer is false at once, and neither limit is waited out.
    if (!supervisor)
        co_return false;
    QCoro::Task<bool> restarted =
            supervisor->restartAfterConfigChange(stopLimitSeconds, readyLimitSeconds);
    co_return co_await std::move(restarted);
}

} // namespace vantor::app

#include "app/settings/MemoryRestartState.h"

#include "engine/supervisor/DaemonManager.h"

namespace vantor::app {

MemoryRestartState::MemoryRestartState(QObject *parent)
    : QObject(parent)
{
}

void MemoryRestartState::markPending(bool memoryEnabled)
{
    m_pendingMemoryEnabled = memoryEnabled;
    if (m_pending)
        return;
    m_pending = true;
    Q_EMIT pendingChanged();
}

DaemonManager *MemoryRestartState::daemonManager() const
{
    return m_manager.data();
}

void MemoryRestartState::setDaemonManager(DaemonManager *manager)
{
    if (m_manager == manager)
        return;
    if (m_manager)
        disconnect(m_manager, nullptr, this, nullptr);
    m_manager = manager;
    if (m_manager)
        connect(m_manager, &DaemonManager::stateChanged, this, &MemoryRestartState::onStateChanged);
    Q_EMIT daemonManagerChanged();
}

void MemoryRestartState::onStateChanged()
{
    if (!m_pending || !m_manager || m_manager->state() != DaemonManager::State::running(true))
        return;
    m_pending = false;
    Q_EMIT pendingChanged();
    Q_EMIT applied();
}

} // namespace vantor::app

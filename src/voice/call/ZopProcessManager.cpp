#include "voice/call/ZopProcessManager.h"

#include <QProcess>

namespace vantor::voice {

ZopProcessManager &ZopProcessManager::shared()
{
    static auto *manager = new ZopProcessManager;
    return *manager;
}

ZopProcessManager::ZopProcessManager(QObject *parent)
    : QObject(parent)
{
}

void ZopProcessManager::adopt(QProcess *process)
{
    m_process = process;
}

void ZopProcessManager::stop()
{
    ++m_stopCalls;
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    m_process->terminate();
    for (int check = 0; check < stopChecks; ++check) {
        if (m_process->waitForFinished(stopCheckMs))
            return;
    }
    m_process->kill();
    m_process->waitForFinished(stopCheckMs);
}

} // namespace vantor::voice

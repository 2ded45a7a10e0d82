#include "computeruse/runtime/ComputerUseActivityStore.h"

namespace vantor {

ComputerUseActivityStore::ComputerUseActivityStore(std::function<QDateTime()> now, QObject *parent)
    : QObject(parent)
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); })
{
}

void ComputerUseActivityStore::resetForNewDaemon()
{
    ++m_daemonEpoch;
    if (m_state.active())
        m_retainedLastKnown = m_state.active();
    m_state = {};
    Q_EMIT stateChanged();
    setTransportDegraded(true);
}

void ComputerUseActivityStore::reset()
{
    m_state = {};
    m_retainedLastKnown.reset();
    Q_EMIT stateChanged();
    setTransportDegraded(false);
}

void ComputerUseActivityStore::setTransportDegraded(bool degraded)
{
    if (m_transportDegraded == degraded)
        return;
    m_transportDegraded = degraded;
    Q_EMIT transportDegradedChanged();
}

} // namespace vantor

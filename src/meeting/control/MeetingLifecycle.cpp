#include "meeting/control/MeetingLifecycle.h"

namespace vantor::meeting {

QList<MeetingLifecycleAction> MeetingLifecycleReducer::requestStop(MeetingStopReason reason)
{
    using Kind = MeetingLifecycleAction::Kind;
    switch (m_phase) {
    case Phase::idle:
    case Phase::stopping:
        return {};
    case Phase::recording:
        m_phase = Phase::stopping;
        m_stopReason = reason;
        return {{Kind::stop, reason}};
    case Phase::endingGrace:
        m_phase = Phase::stopping;
        m_stopReason = reason;
        return {{Kind::cancelGrace, reason}, {Kind::stop, reason}};
    }
    return {};
}

QList<MeetingLifecycleAction> MeetingLifecycleReducer::keepRecording()
{
    if (m_phase != Phase::endingGrace)
        return {};
    m_phase = Phase::recording;
    return {{MeetingLifecycleAction::Kind::cancelGrace, m_stopReason}};
}

MeetingLifecycleCoordinator &MeetingLifecycleCoordinator::shared()
{
    static auto *coordinator = new MeetingLifecycleCoordinator;
    return *coordinator;
}

MeetingLifecycleCoordinator::MeetingLifecycleCoordinator(QObject *parent)
    : QObject(parent)
{
}

void MeetingLifecycleCoordinator::start()
{
    m_started = true;
}

void MeetingLifecycleCoordinator::apply(const QList<MeetingLifecycleAction> &actions)
{
    m_applied.append(actions);
}

} // namespace vantor::meeting

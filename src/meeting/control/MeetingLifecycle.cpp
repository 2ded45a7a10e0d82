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

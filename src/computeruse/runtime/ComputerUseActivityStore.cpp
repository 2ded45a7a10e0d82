/*
 * Passes events and snapshots through a risk check into the m_state mirror, and derives what is
 * shown from that mirror, the degraded flag and the retained activity. The methods that change the
 * store update these fields first and call notifyPresentation() last, so presentationChanged is
 * emitted once the fields agree.
 */
#include "computeruse/runtime/ComputerUseActivityStore.h"

namespace vantor {

// An empty clock is replaced by the current UTC time, so m_now can be called without a check.
ComputerUseActivityStore::ComputerUseActivityStore(std::function<QDateTime()> now, QObject *parent)
    : QObject(parent)
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); })
{
}

ComputerUseActivityStore::ComputerUseActivityStore(std::function<QDateTime()> now,
                                                   quint64 daemonEpoch, QObject *parent)
    : ComputerUseActivityStore(std::move(now), parent)
{
    // Set in the body because a delegating constructor cannot also initialise members.
    m_daemonEpoch = daemonEpoch;
}

ComputerUseActivityPresentation ComputerUseActivityStore::presentation() const
{
    // Degraded wins over active: with the flag set and activity A in the mirror, the result is
    // degraded with A. The retained activity is used only when the mirror holds none, and may be
    // empty too.
    if (m_transportDegraded || m_state.needsSnapshot())
        return Presentation::degraded(m_state.active() ? m_state.active() : m_retainedLastKnown);
    if (m_state.active())
        return Presentation::active(*m_state.active());
    return Presentation::idle();
}

QString ComputerUseActivityStore::presentationKind() const
{
    switch (presentation().kind) {
    case Presentation::Case::active:
        return QStringLiteral("active");
    case Presentation::Case::degraded:
        return QStringLiteral("degraded");
    case Presentation::Case::idle:
        break;
    }
    return QStringLiteral("idle");
}

bool ComputerUseActivityStore::passesRiskGate(const std::optional<ComputerUseActivity> &activity)
{
    if (!activity || !activity->consequentialRisk)
        return true;
    try {
        // validate() reports failure by throwing. The marker is checked against the clock once, on
        // arrival, and a failing update never reaches m_state.
        activity->consequentialRisk->validate(m_now());
        return true;
    } catch (const std::exception &) {
        // Not passed on: the update counts as not received.
        markTransportDegraded();
        return false;
    }
}

ComputerUseActivityStoreUpdate
ComputerUseActivityStore::mapResult(ComputerUseActivityApplyResult result)
{
    // Emitted for ignored results too, and before the flag and retained activity are updated, so a
    // directly connected slot that needs the presentation should wait for presentationChanged.
    Q_EMIT stateChanged();
    Update update = Update::ignored();
    switch (result) {
    case ComputerUseActivityApplyResult::Applied:
        setTransportDegraded(false);
        // When the applied update cleared the activity, this empties the retained one as well, so
        // a finished activity does not return as last known at the next degradation.
        setRetainedLastKnown(m_state.active());
        update = m_state.active() ? Update::present(*m_state.active()) : Update::clear();
        break;
    case ComputerUseActivityApplyResult::IgnoredDuplicateOrOlder:
    case ComputerUseActivityApplyResult::IgnoredRetiredCoordinatorInstance:
        break;
    case ComputerUseActivityApplyResult::NeedsSnapshot:
        // The transport flag is left as it is; presentation() consults the mirror's
        // needsSnapshot() instead.
        update = Update::degraded();
        break;
    }
    notifyPresentation();
    return update;
}

ComputerUseActivityStoreUpdate
ComputerUseActivityStore::applyEvent(const ComputerUseActivityEvent &event)
{
    if (!passesRiskGate(event.activity))
        return Update::degraded();
    return mapResult(m_state.applyEvent(event));
}

ComputerUseActivityStoreUpdate
ComputerUseActivityStore::applySnapshot(const ComputerUseActivitySnapshot &snapshot)
{
    if (!passesRiskGate(snapshot.active))
        return Update::degraded();
    return mapResult(m_state.applySnapshot(snapshot));
}

void ComputerUseActivityStore::markTransportDegraded()
{
    // Without this check, a call with an empty mirror, such as one right after
    // resetForNewDaemon(), would wipe the last known activity.
    if (m_state.active())
        setRetainedLastKnown(m_state.active());
    setTransportDegraded(true);
    notifyPresentation();
}

void ComputerUseActivityStore::resetForNewDaemon()
{
    // Unsigned arithmetic wraps at the largest value.
    ++m_daemonEpoch;
    Q_EMIT daemonEpochChanged();
    // Must come before the mirror is emptied below, or the activity would be lost.
    if (m_state.active())
        setRetainedLastKnown(m_state.active());
    if (!(m_state == ComputerUseActivityState())) {
        m_state = {};
        Q_EMIT stateChanged();
    }
    // Stays set until mapResult() sees an applied update.
    setTransportDegraded(true);
    notifyPresentation();
}

void ComputerUseActivityStore::reset()
{
    if (!(m_state == ComputerUseActivityState())) {
        m_state = {};
        Q_EMIT stateChanged();
    }
    setRetainedLastKnown(std::nullopt);
    setTransportDegraded(false);
    notifyPresentation();
}

void ComputerUseActivityStore::setTransportDegraded(bool degraded)
{
    if (m_transportDegraded == degraded)
        return;
    m_transportDegraded = degraded;
    Q_EMIT transportDegradedChanged();
}

void ComputerUseActivityStore::setRetainedLastKnown(
        const std::optional<ComputerUseActivity> &activity)
{
    if (m_retainedLastKnown == activity)
        return;
    m_retainedLastKnown = activity;
    Q_EMIT retainedLastKnownChanged();
}

void ComputerUseActivityStore::notifyPresentation()
{
    Presentation current = presentation();
    if (current == m_lastPresentation)
        return;
    // Stored before the signal, so a slot that calls back into the store is compared with the new
    // value.
    m_lastPresentation = std::move(current);
    Q_EMIT presentationChanged();
}

} // namespace vantor

/*
 * Holds the subtitle text and warning flag of a run state and recomputes them when the state or
 * the clock is set and, for a soft-idle state, on a one-second tick. `restart` is the hub: it
 * cancels the pending tick, anchors wall and continuous time together, redraws, and starts ticking
 * for soft idle alone. Each tick redraws and schedules its successor until a restart or the
 * destructor cancels it.
 */
#include "chat/status/RunStateLine.h"

#include "chat/status/RunStatusText.h"

namespace vantor {

namespace {
constexpr qint64 tickIntervalMs = 1000;
}

RunStateLine::RunStateLine(QObject *parent)
    : QObject(parent)
    , m_clock(&platform::Clock::system())
{
}

RunStateLine::~RunStateLine()
{
    m_tick.cancel();
}

void RunStateLine::setClock(platform::Clock *clock)
{
    m_clock = clock ? clock : &platform::Clock::system();
    restart();
}

QString StatusRunState::kind() const
{
    using RunState = DaemonChatViewModelTypes::RunState;
    if (std::holds_alternative<RunState::SoftIdle>(state.value))
        return QStringLiteral("softIdle");
    if (std::holds_alternative<RunState::Retrying>(state.value))
        return QStringLiteral("retrying");
    if (std::holds_alternative<RunState::HardIdle>(state.value))
        return QStringLiteral("hardIdle");
    if (std::holds_alternative<RunState::Compacting>(state.value))
        return QStringLiteral("compacting");
    return QStringLiteral("active");
}

void RunStateLine::setState(const RunState &state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT runStateChanged();
    restart();
}

void RunStateLine::restart()
{
    m_tick.cancel();
    m_anchorWall = m_clock->now();
    m_anchorMonotonicMs = m_clock->monotonicMs();
    redraw();
    if (std::holds_alternative<RunState::SoftIdle>(m_state.value))
        scheduleTick();
}

void RunStateLine::redraw()
{
    // The wall clock is read only at the anchor: anchored at 12:00:00 with 5000 ms gone since,
    // this gives 12:00:05 even if the system time was changed.
    const QDateTime now = m_anchorWall.addMSecs(m_clock->monotonicMs() - m_anchorMonotonicMs);
    const QString text = RunStatusText::runStateText(m_state, now).value_or(QString());
    const bool warning = std::holds_alternative<RunState::HardIdle>(m_state.value);
    if (text == m_text && warning == m_isWarning)
        return;
    m_text = text;
    m_isWarning = warning;
    Q_EMIT textChanged();
}

void RunStateLine::scheduleTick()
{
    // Each tick falls a whole number of seconds after the line was drawn.
    const qint64 elapsed = m_clock->monotonicMs() - m_anchorMonotonicMs;
    // Measuring from the anchor keeps late callbacks from adding up: at 3040 ms the next tick is
    // due in 960 ms. At exactly 3000 ms it is due in 1000, so the delay does not drop to zero.
    const qint64 delay = tickIntervalMs - (elapsed % tickIntervalMs);
    m_tick = m_clock->callAfter(delay, this, [this] {
        redraw();
        scheduleTick();
    });
}

} // namespace vantor

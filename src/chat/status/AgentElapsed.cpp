/*
 * Formats a span of seconds and keeps a counter's text current. A new agent or clock leads through
 * restart, which redraws at once and, while the agent is unfinished and has a valid start,
 * schedules a tick that redraws and schedules the next.
 */
#include "chat/status/AgentElapsed.h"

#include <cmath>

namespace vantor {

QString formatAgentElapsed(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return QStringLiteral("0s");
    // Converting a double beyond the integer's range is undefined: clamp first.
    const qint64 whole =
            seconds >= double(maxAgentElapsedSeconds) ? maxAgentElapsedSeconds : qint64(seconds);
    if (whole < 60)
        return QStringLiteral("%1s").arg(whole);
    // 3725 seconds give "62m05s".
    return QStringLiteral("%1m%2s").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

AgentElapsedCounter::AgentElapsedCounter(QObject *parent)
    : QObject(parent)
    , m_clock(&platform::Clock::system())
{
}

AgentElapsedCounter::~AgentElapsedCounter()
{
    m_tick.cancel();
}

void AgentElapsedCounter::setClock(platform::Clock *clock)
{
    m_clock = clock ? clock : &platform::Clock::system();
    // A pending tick belongs to the previous clock.
    restart();
}

void AgentElapsedCounter::setAgent(const AgentElapsedSpan &agent)
{
    if (agent == m_agent)
        return;
    m_agent = agent;
    Q_EMIT agentChanged();
    restart();
}

double AgentElapsedCounter::secondsBetween(const QDateTime &from, const QDateTime &to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    return double(from.msecsTo(to)) / 1000.0;
}

void AgentElapsedCounter::restart()
{
    // Cancelling first keeps a single chain of ticks.
    m_tick.cancel();
    redraw();
    if (!isComplete(m_agent.status) && m_agent.startedAt.isValid())
        scheduleTick();
}

void AgentElapsedCounter::redraw()
{
    const QDateTime end = isComplete(m_agent.status) ? m_agent.lastUpdate : m_clock->now();
    const QString text = formatAgentElapsed(secondsBetween(m_agent.startedAt, end));
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

void AgentElapsedCounter::scheduleTick()
{
    // Ticks fall a whole number of seconds after the sub-agent started.
    const qint64 started = m_agent.startedAt.toMSecsSinceEpoch();
    const qint64 elapsed = m_clock->now().toMSecsSinceEpoch() - started;
    // At 2300 ms elapsed the delay is 700, so the tick falls on 3000.
    qint64 delay = 1000 - (elapsed % 1000);
    // A start in the future gives a negative remainder: -300 would mean 1300 and becomes 1000.
    if (delay <= 0 || delay > 1000)
        delay = 1000;
    m_tick = m_clock->callAfter(delay, this, [this] {
        redraw();
        // Computed anew from the start, so late ticks do not add up.
        scheduleTick();
    });
}

} // namespace vantor

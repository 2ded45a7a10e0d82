#pragma once

#include "platform/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vantor {

// How long a cloud sub-agent has worked, as the run-status line shows it:
// "42s" below a minute, "3m07s" from then on (minutes are never folded into
// hours). Negative spans count as 0; a span that is no finite number shows
// "0s", and spans beyond `maxAgentElapsedSeconds` are shown as that.
constexpr qint64 maxAgentElapsedSeconds = qint64(1) << 40;
QString formatAgentElapsed(double seconds);

// A cloud sub-agent as its counter reads it: its status word, its start and
// its last update (either invalid when unknown).
struct AgentElapsedSpan
{
    Q_GADGET
    QML_VALUE_TYPE(agentElapsedSpan)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QDateTime startedAt MEMBER startedAt)
    Q_PROPERTY(QDateTime lastUpdate MEMBER lastUpdate)

public:
    QString status;
    QDateTime startedAt;
    QDateTime lastUpdate;

    bool operator==(const AgentElapsedSpan &) const = default;
};

// The counter at the end of a cloud sub-agent's row. While the sub-agent
// works it counts up once a second, each tick a whole number of seconds
// after its start; once its status is "complete" it shows the span from its
// start to its last update and stops.
class AgentElapsedCounter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A sub-agent row's "span" (CloudAgentListModel).
    Q_PROPERTY(vantor::AgentElapsedSpan agent READ agent WRITE setAgent NOTIFY agentChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    explicit AgentElapsedCounter(QObject *parent = nullptr);
    ~AgentElapsedCounter() override;

    // The clock of the ticks (the system's by default); tests set their own.
    void setClock(platform::Clock *clock);

    AgentElapsedSpan agent() const { return m_agent; }
    void setAgent(const AgentElapsedSpan &agent);
    QString text() const { return m_text; }
    bool isCounting() const { return m_tick.isActive(); }

    static bool isComplete(const QString &status) { return status == u"complete"; }

Q_SIGNALS:
    void agentChanged();
    void textChanged();

private:
    void restart();
    void redraw();
    void scheduleTick();
    static double secondsBetween(const QDateTime &from, const QDateTime &to);

    platform::Clock *m_clock = nullptr;
    AgentElapsedSpan m_agent;
    QString m_text;
    platform::ScheduledCall m_tick;
};

} // namespace vantor

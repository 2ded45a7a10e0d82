#pragma once

#include "chat/model/ChatModelTypes.h"
#include "platform/Clock.h"

#include <QObject>
#include <QQmlEngine>

namespace vantor {

// A run state as QML hands it on, from the run-status feed to the line;
// active by default.
struct StatusRunState
{
    Q_GADGET
    QML_VALUE_TYPE(statusRunState)
    // "active", "softIdle", "retrying", "hardIdle" or "compacting".
    Q_PROPERTY(QString kind READ kind)

public:
    DaemonChatViewModelTypes::RunState state;

    QString kind() const;
    bool operator==(const StatusRunState &) const = default;
};

// The text of the run-state subtitle, kept current: an idle run's line is
// redrawn every second from the moment it is shown, its time taken from the
// continuous clock so that a wall clock set back or forth does not skew it.
class RunStateLine : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Unset (undefined): active.
    Q_PROPERTY(vantor::StatusRunState runState READ runState WRITE setRunState RESET resetRunState
                       NOTIFY runStateChanged)
    // Empty when the state shows no line.
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    // The stalled line is drawn in the warning colour.
    Q_PROPERTY(bool isWarning READ isWarning NOTIFY textChanged)

public:
    using RunState = DaemonChatViewModelTypes::RunState;

    explicit RunStateLine(QObject *parent = nullptr);
    ~RunStateLine() override;

    // The clock of the ticks (the system's by default); tests set their own.
    void setClock(platform::Clock *clock);

    StatusRunState runState() const { return {m_state}; }
    void setRunState(const StatusRunState &value) { setState(value.state); }
    void resetRunState() { setState(RunState::active()); }
    void setState(const RunState &state);
    QString text() const { return m_text; }
    bool isWarning() const { return m_isWarning; }
    // Whether the idle line is ticking.
    bool isTicking() const { return m_tick.isActive(); }

Q_SIGNALS:
    void runStateChanged();
    void textChanged();

private:
    void restart();
    void redraw();
    void scheduleTick();

    platform::Clock *m_clock = nullptr;
    RunState m_state;
    QString m_text;
    bool m_isWarning = false;
    platform::ScheduledCall m_tick;
    // Wall time and continuous time when the line was drawn.
    QDateTime m_anchorWall;
    qint64 m_anchorMonotonicMs = 0;
};

} // namespace vantor

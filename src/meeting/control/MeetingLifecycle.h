#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

namespace vantor::meeting {

enum class MeetingStopReason { explicitStop, detectedApplicationEnded, sleep };

// What the lifecycle coordinator does for the reducer.
struct MeetingLifecycleAction
{
    enum class Kind { scheduleGrace, stop, cancelGrace };
    Kind kind = Kind::stop;
    MeetingStopReason reason = MeetingStopReason::explicitStop;

    bool operator==(const MeetingLifecycleAction &) const = default;
};

// The meeting lifecycle's pure state machine (the part the stop paths use).
class MeetingLifecycleReducer
{
public:
    enum class Phase { idle, recording, endingGrace, stopping };

    Phase phase() const { return m_phase; }
    MeetingStopReason stopReason() const { return m_stopReason; }
    void setPhase(Phase phase) { m_phase = phase; }

    // idle or stopping: no actions; recording: stopping(reason) and
    // [stop(reason)]; ending grace: stopping(reason) and
    // [cancelGrace, stop(reason)].
    QList<MeetingLifecycleAction> requestStop(MeetingStopReason reason);
    // Only in ending grace: the recording goes on, [cancelGrace]; otherwise
    // no actions.
    QList<MeetingLifecycleAction> keepRecording();

private:
    Phase m_phase = Phase::idle;
    MeetingStopReason m_stopReason = MeetingStopReason::explicitStop;
};

// The application's one meeting lifecycle coordinator. Until meeting
// control exists it records the actions it is handed and whether it was
// started; it records nothing itself.
class MeetingLifecycleCoordinator : public QObject
{
    Q_OBJECT

public:
    static MeetingLifecycleCoordinator &shared();

    explicit MeetingLifecycleCoordinator(QObject *parent = nullptr);

    MeetingLifecycleReducer reducer;

    void start();
    void apply(const QList<MeetingLifecycleAction> &actions);

    bool isStarted() const { return m_started; }
    const QList<MeetingLifecycleAction> &appliedActions() const { return m_applied; }

private:
    bool m_started = false;
    QList<MeetingLifecycleAction> m_applied;
};

} // namespace vantor::meeting

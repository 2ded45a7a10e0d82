#pragma once

#include "meeting/capture/AudioProcesses.h"
#include "meeting/control/MeetingApplicationDetection.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace vantor::meeting {

// Why a recording is asked to stop. The text forms are "explicit",
// "detectedApplicationEnded" and "sleep".
enum class MeetingStopReason { explicitStop, detectedApplicationEnded, sleep };
QString wireString(MeetingStopReason reason);

// One grace period; a later transition makes it stale.
struct MeetingGraceToken
{
    quint64 rawValue = 0;
    bool operator==(const MeetingGraceToken &) const = default;
};

// Where one recording is on its way to its stop.
struct MeetingLifecyclePhase
{
    enum class Kind { idle, recording, endingGrace, stopping };
    Kind kind = Kind::idle;
    // recording and endingGrace (always a detected origin there).
    MeetingStartOrigin origin;
    // endingGrace only.
    QDateTime deadline;
    MeetingGraceToken token;
    // stopping only.
    MeetingStopReason reason = MeetingStopReason::explicitStop;

    static MeetingLifecyclePhase idle() { return {}; }
    static MeetingLifecyclePhase recording(MeetingStartOrigin origin)
    {
        return {Kind::recording, std::move(origin), {}, {}, MeetingStopReason::explicitStop};
    }
    static MeetingLifecyclePhase endingGrace(MeetingStartOrigin origin, QDateTime deadline,
                                             MeetingGraceToken token)
    {
        return {Kind::endingGrace, std::move(origin), std::move(deadline), token,
                MeetingStopReason::explicitStop};
    }
    static MeetingLifecyclePhase stopping(MeetingStopReason reason)
    {
        return {Kind::stopping, {}, {}, {}, reason};
    }
    bool operator==(const MeetingLifecyclePhase &) const = default;
};

// What the coordinator does for the reducer.
struct MeetingLifecycleAction
{
    enum class Kind { scheduleGrace, stop, cancelGrace };
    Kind kind = Kind::stop;
    MeetingStopReason reason = MeetingStopReason::explicitStop;
    // scheduleGrace only.
    QDateTime deadline;
    MeetingGraceToken token;

    static MeetingLifecycleAction scheduleGrace(QDateTime deadline, MeetingGraceToken token)
    {
        return {Kind::scheduleGrace, MeetingStopReason::explicitStop, std::move(deadline), token};
    }
    static MeetingLifecycleAction stop(MeetingStopReason reason)
    {
        return {Kind::stop, reason, {}, {}};
    }
    static MeetingLifecycleAction cancelGrace() { return {Kind::cancelGrace, {}, {}, {}}; }
    bool operator==(const MeetingLifecycleAction &) const = default;
};

// The life of one recording as a pure state machine: each event gives a new
// phase and the actions for the coordinator to carry out. A manual
// recording ends only on an explicit or sleep stop; a detected one also
// `graceSeconds` after its application stopped using audio, unless the
// application comes back or the user keeps recording. Every transition but
// grace expiry adds one to `generation`; a grace period's token is the
// generation that entered it.
class MeetingLifecycleReducer
{
public:
    using Phase = MeetingLifecyclePhase::Kind;
    using Actions = QList<MeetingLifecycleAction>;

    explicit MeetingLifecycleReducer(double graceSeconds = 30.0);

    const MeetingLifecyclePhase &phase() const { return m_phase; }
    Phase phaseKind() const { return m_phase.kind; }
    bool isEndingGrace() const { return m_phase.kind == Phase::endingGrace; }
    double graceSeconds() const { return m_graceSeconds; }
    quint64 generation() const { return m_generation; }

    void start(const MeetingStartOrigin &origin);
    // The deadline counts from `at`, the observation's instant.
    Actions applicationActivityChanged(bool active, const QDateTime &at);
    Actions graceExpired(MeetingGraceToken token, const QDateTime &now);
    Actions keepRecording();
    Actions requestStop(MeetingStopReason reason);
    void reset();

    bool operator==(const MeetingLifecycleReducer &) const = default;

private:
    void enter(MeetingLifecyclePhase phase);

    MeetingLifecyclePhase m_phase;
    double m_graceSeconds;
    quint64 m_generation = 0;
};

// Runs the reducer in the application: watches the audio processes, hands
// every snapshot on for automatic start, tells the reducer whether a
// detected recording's application still uses audio, counts the grace
// period down once a second and carries out the reducer's actions through
// its callbacks. Main thread only. Outside a grace period it runs no timer.
class MeetingLifecycleCoordinator : public QObject
{
    Q_OBJECT

public:
    struct Callbacks
    {
        // The recording is to stop.
        std::function<void(MeetingStopReason)> onStopRequested;
        // The countdown in whole seconds, or none for no countdown.
        std::function<void(std::optional<int>)> onGraceChanged;
        // Every snapshot, before anything else.
        std::function<void(const AudioProcessSnapshot &)> onSnapshot;
    };

    // Made by the meeting service, which installs its callbacks and
    // observer.
    static MeetingLifecycleCoordinator &shared();

    // `now` is the clock's wall time; the countdown waits on its monotonic
    // time.
    explicit MeetingLifecycleCoordinator(QObject *parent = nullptr);
    MeetingLifecycleCoordinator(std::shared_ptr<AudioProcessObserving> observer,
                                Callbacks callbacks, platform::Clock *clock = nullptr,
                                double graceSeconds = 30.0, QObject *parent = nullptr);
    ~MeetingLifecycleCoordinator() override;

    // Once, before the first start, for the application's instance.
    void install(std::shared_ptr<AudioProcessObserving> observer, Callbacks callbacks,
                 platform::Clock *clock = nullptr);

    MeetingLifecycleReducer reducer;

    // Starts the observer (every time) and, the first time, the snapshot
    // observation.
    void start();
    void recordingStarted(const MeetingStartOrigin &origin);
    void apply(const QList<MeetingLifecycleAction> &actions);
    // Ends the countdown (reporting none) and sets the reducer idle.
    void reset();

    bool isStarted() const { return m_observing; }
    bool hasGraceTask() const { return bool(m_grace); }
    bool isObserving() const { return m_observing; }

private:
    struct GraceTask;
    QCoro::Task<> observeSnapshots(std::shared_ptr<AudioProcessSnapshotStream> stream);
    void handleSnapshot(const AudioProcessSnapshot &snapshot);
    void cancelGraceTask();
    void runGraceStep(std::shared_ptr<GraceTask> task);
    void reportGrace(std::optional<int> seconds);
    platform::Clock &clock() const;

    std::shared_ptr<AudioProcessObserving> m_observer;
    Callbacks m_callbacks;
    platform::Clock *m_clock = nullptr;
    bool m_observing = false;
    std::shared_ptr<AudioProcessSnapshotStream> m_stream;
    std::shared_ptr<GraceTask> m_grace;
};

} // namespace vantor::meeting

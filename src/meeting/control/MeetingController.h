#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor::platform {
class Defaults;
}

namespace vantor::meeting {

class MeetingLifecycleCoordinator;
class MeetingTranscriptionJobProcessor;
class MeetingTranscriptionJobStore;

// The shared meeting controller, read by the menu-bar card and the meetings
// page. Until meeting control exists it keeps the session's phase, records
// the user's start and stop requests and the launch calls, and records
// nothing itself.
class MeetingController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString errorReason READ errorReason NOTIFY phaseChanged)
    Q_PROPERTY(bool hasPendingStart READ hasPendingStart NOTIFY pendingStartChanged)

public:
    // The meeting session's phase; `error` carries `errorReason`.
    enum class Phase { error, idle, recording, sealing, finalizing, done };
    Q_ENUM(Phase)

    static MeetingController &shared();

    explicit MeetingController(MeetingLifecycleCoordinator &lifecycle, QObject *parent = nullptr);

    Phase phase() const { return m_phase; }
    QString errorReason() const { return m_errorReason; }
    void setPhase(Phase phase, const QString &errorReason = {});

    // A meeting start (manual or detected) is in flight.
    bool hasPendingStart() const { return m_pendingStart; }
    void setPendingStart(bool pending);
    // Cancels the start in flight; the slot is cleared.
    void cancelPendingStart();

    // The user starts a recording: ignored while a start is pending;
    // otherwise connects the job pipeline and starts the lifecycle
    // coordinator. Never fails to the caller.
    Q_INVOKABLE void startManualMeetingRecording();
    // The user stops the recording: cancels a pending start, else asks the
    // lifecycle reducer for an explicit stop and applies its actions.
    Q_INVOKABLE void requestMeetingStop();
    // A recording in its end-of-meeting grace goes on as a manual one.
    Q_INVOKABLE void keepMeetingRecording();
    // The application behind a meeting that detection offers.
    struct DetectedMeetingApp
    {
        QString family;
        QString bundleID;
        qint64 pid = 0;
        bool operator==(const DetectedMeetingApp &) const = default;
    };
    // What detection offers the user to record (none: nothing offered).
    void offerDetectedMeeting(std::optional<DetectedMeetingApp> app);
    const std::optional<DetectedMeetingApp> &offeredMeeting() const { return m_offered; }
    // The user approves the offered meeting: its identity is taken (and
    // cleared) and a recording of it starts. Without one, an error line is
    // logged and nothing starts. True when a recording started.
    bool approveDetectedMeeting();
    // Starts the lifecycle coordinator; the call-activity monitor follows
    // "meetingAutoDetectEnabled" (recorded).
    void applyMeetingAutoDetectSetting(const platform::Defaults &defaults);
    // Once per process: job-ready of the store feeds the processor.
    void connectMeetingJobPipeline();
    bool isJobPipelineConnected() const { return m_pipelineConnected; }

    // In call order: "startManualMeetingRecording", "requestMeetingStop",
    // "keepMeetingRecording",
    // "cancelPendingStart", "autoDetect:<true|false>", "connectJobPipeline",
    // "approveDetectedMeeting:<bundle id>".
    const QStringList &recordedCalls() const { return m_calls; }

Q_SIGNALS:
    void phaseChanged();
    void pendingStartChanged();

private:
    MeetingLifecycleCoordinator &m_lifecycle;
    Phase m_phase = Phase::idle;
    QString m_errorReason;
    bool m_pendingStart = false;
    bool m_pipelineConnected = false;
    std::optional<DetectedMeetingApp> m_offered;
    QStringList m_calls;
};

} // namespace vantor::meeting

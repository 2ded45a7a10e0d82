#pragma once

#include "meeting/capture/MeetingRouteActivity.h"
#include "meeting/jobs/MeetingTranscriptionJobProcessor.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace vantor::island {
class IslandMeetingRows;
}

namespace vantor::meeting {

// What the meeting controller tells the island. The stop-phase updates, and
// an error of a stop, name the job they are about, so that they reach that
// job's row even after a newer recording made another row current; an error
// without a job is a start's.
struct MeetingIslandUpdate
{
    enum class Kind {
        recording,
        audioRouteActivity,
        microphoneSilenceDetected,
        microphoneLowSignalDetected,
        error,
        microphoneSignalDetected,
        releasingCapture,
        sealing,
        waitingToUpload,
    };

    Kind kind = Kind::recording;
    double elapsed = 0;
    std::optional<MeetingAudioRouteActivity> routeActivity;
    std::optional<QString> deviceName;
    QString message;
    QString jobID;

    static MeetingIslandUpdate recording(double elapsed)
    {
        MeetingIslandUpdate update;
        update.elapsed = elapsed;
        return update;
    }
    static MeetingIslandUpdate audioRoute(MeetingAudioRouteActivity activity)
    {
        MeetingIslandUpdate update;
        update.kind = Kind::audioRouteActivity;
        update.routeActivity = std::move(activity);
        return update;
    }
    static MeetingIslandUpdate microphoneSilence(std::optional<QString> deviceName)
    {
        MeetingIslandUpdate update;
        update.kind = Kind::microphoneSilenceDetected;
        update.deviceName = std::move(deviceName);
        return update;
    }
    static MeetingIslandUpdate microphoneLowSignal(std::optional<QString> deviceName)
    {
        MeetingIslandUpdate update;
        update.kind = Kind::microphoneLowSignalDetected;
        update.deviceName = std::move(deviceName);
        return update;
    }
    static MeetingIslandUpdate microphoneSignal()
    {
        MeetingIslandUpdate update;
        update.kind = Kind::microphoneSignalDetected;
        return update;
    }
    // A start's error (no job), or a stop's (its job).
    static MeetingIslandUpdate error(QString message, QString jobID = {})
    {
        MeetingIslandUpdate update;
        update.kind = Kind::error;
        update.message = std::move(message);
        update.jobID = std::move(jobID);
        return update;
    }
    static MeetingIslandUpdate releasingCapture(QString jobID)
    {
        MeetingIslandUpdate update;
        update.kind = Kind::releasingCapture;
        update.jobID = std::move(jobID);
        return update;
    }
    static MeetingIslandUpdate sealing(QString jobID)
    {
        MeetingIslandUpdate update;
        update.kind = Kind::sealing;
        update.jobID = std::move(jobID);
        return update;
    }
    static MeetingIslandUpdate waitingToUpload(QString jobID)
    {
        MeetingIslandUpdate update;
        update.kind = Kind::waitingToUpload;
        update.jobID = std::move(jobID);
        return update;
    }

    bool operator==(const MeetingIslandUpdate &) const = default;
};

// Shows meetings in the island: one row per recording, made when it begins,
// that follows the recording and then its transcription job until the
// notes are ready or the job is gone, re-keyed to the notes session once
// that is known. Main thread only.
class MeetingIslandBridge
{
public:
    // `makeRowID` gives new recording rows their ids ("meeting-" + an
    // upper-case UUID by default).
    explicit MeetingIslandBridge(island::IslandMeetingRows &rows,
                                 std::function<QString()> makeRowID = {});

    static QString newRowID();
    // The application's one bridge, once its wiring made it; none before
    // (and in tests).
    static MeetingIslandBridge *application();
    static void setApplication(MeetingIslandBridge *bridge);

    void update(const MeetingIslandUpdate &update);
    void showEndingCountdown(std::optional<int> seconds);
    void recordingJobStarted(const QString &jobID);
    void bindJobSession(const QString &jobID, const QString &sessionID);
    void handleJobProgress(const QString &jobID, const MeetingBackgroundUpdate &update);

    // The current meeting row; empty when there is none.
    const QString &rowID() const { return m_rowID; }
    const QHash<QString, QString> &jobRowIDs() const { return m_jobRowIDs; }
    const QSet<QString> &resumableSessionRows() const { return m_resumableSessionRows; }

private:
    void forgetJob(const QString &jobID, const QString &rowKey);
    void applyActivity(const QString &rowID, const QString &line,
                       const std::optional<QString> &detail);
    // The row of a stop-phase update: its job's row, else none.
    std::optional<QString> jobRow(const QString &jobID) const;
    QString freshRowID();

    island::IslandMeetingRows &m_rows;
    std::function<QString()> m_makeRowID;
    QString m_rowID;
    QHash<QString, QString> m_jobRowIDs;
    QSet<QString> m_resumableSessionRows;
};

} // namespace vantor::meeting

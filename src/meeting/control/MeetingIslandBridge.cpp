/*
 * Turns recording updates and transcription job progress into changes of island rows. A recording
 * update makes a fresh row current, and recordingJobStarted() then ties the job to that row, so it
 * has to come after the update. From there stop-phase updates and job progress find their row
 * through the job id, even when a newer recording has made another row current. bindJobSession()
 * moves the row and its bookkeeping to a session id, and forgetJob() drops both once the job is
 * ready or removed.
 */
#include "meeting/control/MeetingIslandBridge.h"

#include "core/Json.h"
#include "island/store/IslandMeetingRows.h"
#include "meeting/control/MeetingStatusTexts.h"

namespace vantor::meeting {

namespace {

// Used for activity updates as well as for the done and failed marks, so a row keeps one kind
// throughout its life.
const QString meetingRowKind = QStringLiteral("interactive");

// Borrowed: setApplication() stores the pointer without taking ownership, and passing null clears
// it.
MeetingIslandBridge *applicationMeetingBridge = nullptr;

// A function and not a constant, so that the text is looked up on each call, with the translation
// installed at that moment.
QString meetingRecordingLine()
{
    return qtTrId("meeting.island.line.recording");
}

} // namespace

MeetingIslandBridge::MeetingIslandBridge(island::IslandMeetingRows &rows,
                                         std::function<QString()> makeRowID)
    : m_rows(rows)
    , m_makeRowID(makeRowID ? std::move(makeRowID) : std::function<QString()>(newRowID))
{
}

MeetingIslandBridge *MeetingIslandBridge::application()
{
    return applicationMeetingBridge;
}

void MeetingIslandBridge::setApplication(MeetingIslandBridge *bridge)
{
    applicationMeetingBridge = bridge;
}

QString MeetingIslandBridge::newRowID()
{
    return QStringLiteral("meeting-") + json::newUuidString();
}

QString MeetingIslandBridge::freshRowID()
{
    return m_makeRowID();
}

void MeetingIslandBridge::applyActivity(const QString &rowID, const QString &line,
                                        const std::optional<QString> &detail)
{
    IslandActivityUpdate activity;
    activity.sessionID = rowID;
    activity.title = qtTrId("meeting.island.title");
    activity.ownerIsAuthoritative = false;
    activity.kind = meetingRowKind;
    activity.line = line;
    activity.detail = detail;
    m_rows.updateActivity(activity);
}

// An empty job id means the current row, if there is one. A job id without a row gives none and
// does not fall back to the current row, which may belong to another recording.
std::optional<QString> MeetingIslandBridge::jobRow(const QString &jobID) const
{
    if (jobID.isEmpty())
        return m_rowID.isEmpty() ? std::nullopt : std::optional<QString>(m_rowID);
    const auto found = m_jobRowIDs.constFind(jobID);
    if (found == m_jobRowIDs.constEnd())
        return std::nullopt;
    return *found;
}

void MeetingIslandBridge::update(const MeetingIslandUpdate &update)
{
    using Kind = MeetingIslandUpdate::Kind;
    switch (update.kind) {
    case Kind::recording:
        // The previous row stays as it is: a job tied to it is still reached through m_jobRowIDs.
        // Only the current row changes.
        m_rowID = freshRowID();
        applyActivity(m_rowID, meetingRecordingLine(), qtTrId("meeting.island.recording.notice"));
        return;
    case Kind::audioRouteActivity:
        if (!m_rowID.isEmpty() && update.routeActivity)
            applyActivity(m_rowID, meetingRecordingLine(),
                          meetingRouteActivityText(*update.routeActivity));
        return;
    // The three microphone updates keep the recording line and replace just the detail, so the
    // return of the signal puts the ordinary notice back over a warning.
    case Kind::microphoneSilenceDetected:
        if (!m_rowID.isEmpty())
            applyActivity(m_rowID, meetingRecordingLine(),
                          meetingNoSignalWarningText(update.deviceName));
        return;
    case Kind::microphoneLowSignalDetected:
        if (!m_rowID.isEmpty())
            applyActivity(m_rowID, meetingRecordingLine(),
                          meetingLowSignalWarningText(update.deviceName));
        return;
    case Kind::microphoneSignalDetected:
        if (!m_rowID.isEmpty())
            applyActivity(m_rowID, meetingRecordingLine(),
                          qtTrId("meeting.island.recording.notice"));
        return;
    case Kind::releasingCapture:
        if (const auto row = jobRow(update.jobID))
            applyActivity(*row, qtTrId("Settings.Meetings.Jobs.State.ReleasingCapture"),
                          std::nullopt);
        return;
    case Kind::sealing:
        if (const auto row = jobRow(update.jobID))
            applyActivity(*row, qtTrId("Settings.Meetings.Jobs.State.Sealing"), std::nullopt);
        return;
    case Kind::waitingToUpload:
        if (const auto row = jobRow(update.jobID))
            applyActivity(*row, qtTrId("Settings.Meetings.Jobs.State.Queued"), std::nullopt);
        return;
    case Kind::error:
        break;
    }

    // A stop's error fails its job's row. A start's error has no row of its
    // own yet: it gets a new one, shown and then failed, so that neither an
    // older recording's row is marked failed nor the error lost.
    if (!update.jobID.isEmpty()) {
        if (const auto found = m_jobRowIDs.constFind(update.jobID);
            found != m_jobRowIDs.constEnd()) {
            m_rows.markSessionFailed(*found, update.message, std::nullopt, meetingRowKind);
            return;
        }
    }
    const QString row = freshRowID();
    // The failed row becomes current only if there is none, so a recording that still has a row
    // goes on receiving its own updates.
    if (m_rowID.isEmpty())
        m_rowID = row;
    applyActivity(row, update.message, std::nullopt);
    m_rows.markSessionFailed(row, update.message, std::nullopt, meetingRowKind);
}

// Without seconds the plain recording line returns. Either way the detail is cleared, so a warning
// shown before the countdown does not come back with the line.
void MeetingIslandBridge::showEndingCountdown(std::optional<int> seconds)
{
    if (m_rowID.isEmpty())
        return;
    const QString line = seconds ? qtTrId("meeting.island.line.ending_countdown").arg(*seconds)
                                 : meetingRecordingLine();
    applyActivity(m_rowID, line, std::nullopt);
}

// Binds the job to whichever row is current at the call; without a current row the job stays
// unknown and its later progress is ignored.
void MeetingIslandBridge::recordingJobStarted(const QString &jobID)
{
    if (!m_rowID.isEmpty() && !jobID.isEmpty())
        m_jobRowIDs.insert(jobID, m_rowID);
}

void MeetingIslandBridge::bindJobSession(const QString &jobID, const QString &sessionID)
{
    if (jobID.isEmpty() || sessionID.isEmpty())
        return;
    // A job without a row gets a derived key: job "a" is renamed from "meeting-job-a". A job bound
    // before is found under its last session id, so binding it to S1 and then to S2 renames S1 to
    // S2.
    const QString key = m_jobRowIDs.value(jobID, QStringLiteral("meeting-job-") + jobID);
    m_resumableSessionRows.remove(key);
    m_rows.renameSession(key, sessionID, std::nullopt);
    m_jobRowIDs.insert(jobID, sessionID);
    m_resumableSessionRows.insert(sessionID);
    // If the recording's row was current, later warnings and countdowns must use the new id too.
    if (m_rowID == key)
        m_rowID = sessionID;
}

void MeetingIslandBridge::handleJobProgress(const QString &jobID,
                                            const MeetingBackgroundUpdate &update)
{
    const auto found = m_jobRowIDs.constFind(jobID);
    if (found == m_jobRowIDs.constEnd())
        return;
    // A copy, because forgetJob() removes the hash entry that the iterator points to and still
    // needs the key afterwards.
    const QString key = *found;
    using Kind = MeetingBackgroundUpdate::Kind;
    switch (update.kind) {
    case Kind::notesReady:
        m_rows.markSessionDone(key, qtTrId("meeting.island.notes_ready"), std::nullopt,
                               meetingRowKind);
        forgetJob(jobID, key);
        return;
    case Kind::removed:
        m_rows.markSessionDone(key, qtTrId("meeting.island.job_cancelled"), std::nullopt,
                               meetingRowKind);
        forgetJob(jobID, key);
        return;
    case Kind::state:
        break;
    }
    if (!update.record)
        return;
    const MeetingJobRecord &record = *update.record;
    // A failed job keeps its entry in m_jobRowIDs, so progress after a retry reaches the same row.
    if (record.state == MeetingJobState::sealingFailed
        || record.state == MeetingJobState::retryableFailed) {
        const QString line =
                meetingJobErrorText(record.state, record.lastError)
                        .value_or(qtTrId("Settings.Meetings.Jobs.State.RetryableFailed"));
        m_rows.markSessionFailed(key, line, std::nullopt, meetingRowKind);
        return;
    }
    applyActivity(key, meetingJobStateText(record.state), std::nullopt);
}

void MeetingIslandBridge::forgetJob(const QString &jobID, const QString &rowKey)
{
    m_jobRowIDs.remove(jobID);
    m_resumableSessionRows.remove(rowKey);
    // A newer recording may have made its own row current by now; that one must stay.
    if (m_rowID == rowKey)
        m_rowID.clear();
}

} // namespace vantor::meeting

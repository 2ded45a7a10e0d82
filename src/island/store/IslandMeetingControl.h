#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace vantor::island {

// What the island needs of meeting control: the prompt that offers to record
// a detected meeting, which the island settles itself, and the header's and
// rows' meeting controls. Meeting control implements it; the island includes
// nothing of meetings.
class IslandMeetingControl
{
public:
    virtual ~IslandMeetingControl() = default;

    // The request id of the auto-start prompt waiting for an answer, if any.
    virtual std::optional<QString> autoStartPromptRequestID() const = 0;
    // Forgets the detected meeting, the prompt's request id and its waiting flag.
    virtual void clearAutoStartPrompt() = 0;

    // The meeting session is recording, sealing or finalizing.
    virtual bool isSessionActive() const { return false; }
    // This computer can record meetings (an audio server answers).
    virtual bool isCaptureAvailable() const { return false; }
    // A finished recording is still being handed to its transcription job.
    virtual bool hasCaptureReleaseInProgress() const { return false; }
    // `rowID` is the meeting's current island row and the meeting is live.
    virtual bool isActiveMeetingIslandRow(const QString &rowID) const
    {
        Q_UNUSED(rowID)
        return false;
    }
    // `rowID` is the meeting's current row and it is recording.
    virtual bool isRecordingMeetingIslandRow(const QString &rowID) const
    {
        Q_UNUSED(rowID)
        return false;
    }
    // A row of meeting control's: the auto-start and blocked-start prompts,
    // a transcription job's row, or the current meeting's.
    virtual bool isMeetingIslandRow(const QString &rowID) const
    {
        return rowID == u"meeting-autostart" || rowID == u"meeting-start-blocked"
                || rowID.startsWith(u"meeting-job-");
    }
    // A meeting row moved onto the engine session of its notes.
    virtual bool isResumableSessionRow(const QString &rowID) const
    {
        Q_UNUSED(rowID)
        return false;
    }
    // The detected meeting ended and the automatic stop counts down.
    virtual bool isEndingGrace() const { return false; }
    // The manual start the meetings page uses; nothing while a start runs.
    virtual void startRecording() { }
    // Cancels a start in flight, else stops the recording explicitly.
    virtual void stopRecording() { }
    // A recording in its end-of-meeting grace goes on as a manual one.
    virtual void keepRecording() { }
    // `changed` runs whenever one of the answers above may differ.
    virtual void observeChanges(std::function<void()> changed) { Q_UNUSED(changed) }
};

} // namespace vantor::island

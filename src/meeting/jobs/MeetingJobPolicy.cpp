/*
 * Picks the start-up action for a stored job from its record and the given time alone, changing
 * neither.
 */
#include "meeting/jobs/MeetingJobPolicy.h"

namespace vantor::meeting::MeetingJobPolicy {

LaunchAction launchAction(const MeetingJobRecord &record, const QDateTime &now)
{
    if (record.state == MeetingJobState::done)
        return LaunchAction::sweepDelete;
    // Stands before the switch so that age outranks state: a sealing job exactly 259200 seconds
    // old is deleted, not resumed.
    if (now >= record.createdAt.addSecs(maximumJobAge))
        return LaunchAction::sweepDelete;
    switch (record.state) {
    case MeetingJobState::releasingCapture:
        return LaunchAction::markCrashedWhileReleasingCapture;
    case MeetingJobState::sealing:
        if (!record.sealingDeadline)
            return LaunchAction::markCrashedWhileRecording;
        // The deadline itself already counts as passed.
        if (now >= *record.sealingDeadline)
            return LaunchAction::escalateSealingFailed;
        return LaunchAction::resumeSealing;
    case MeetingJobState::queued:
        return LaunchAction::keepQueued;
    default:
        return LaunchAction::keep;
    }
}

} // namespace vantor::meeting::MeetingJobPolicy

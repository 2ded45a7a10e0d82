#pragma once

#include "meeting/jobs/MeetingJobRecord.h"

#include <QDateTime>

namespace vantor::meeting {

// What the store does with a stored job when the application starts.
namespace MeetingJobPolicy {

enum class LaunchAction {
    // The application ended while the job was recording.
    markCrashedWhileRecording,
    // ... while the capture was releasing the audio devices.
    markCrashedWhileReleasingCapture,
    // Sealing was under way and its deadline lies ahead: seal again.
    resumeSealing,
    // Sealing was under way and its deadline has passed.
    escalateSealingFailed,
    // Sealed: only the raw recovery inputs go.
    keepQueued,
    keep,
    // Done, or older than the job age limit: the job and its folder go.
    sweepDelete,
};

// A job created this long ago (3 days) is deleted whatever its state.
inline constexpr qint64 maximumJobAge = 259200;

// Reads only the state, createdAt and the sealing deadline.
LaunchAction launchAction(const MeetingJobRecord &record, const QDateTime &now);

} // namespace MeetingJobPolicy

} // namespace vantor::meeting

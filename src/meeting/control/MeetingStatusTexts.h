#pragma once

#include "meeting/capture/MeetingRouteActivity.h"
#include "meeting/jobs/MeetingJobRecord.h"

#include <QString>

#include <optional>

namespace vantor::meeting {

// Why a job failed, as the user is told.
enum class MeetingJobErrorKind {
    crashed,
    noCapturedAudio,
    silentRecording,
    routeChanged,
    retryable,
    cleanup,
    noSpeech,
    generic,
};

// The localized text of a job's state.
QString meetingJobStateText(MeetingJobState state);
// What a job's last error means; none for an absent or blank error.
std::optional<MeetingJobErrorKind> meetingJobErrorKind(MeetingJobState state,
                                                       const std::optional<QString> &lastError);
// The localized text of that kind; none without one.
std::optional<QString> meetingJobErrorText(MeetingJobState state,
                                           const std::optional<QString> &lastError);
// The localization key of a kind ("Settings.Meetings.Jobs.Error.…").
const char *meetingJobErrorKey(MeetingJobErrorKind kind);

// The device a route change is about: the system output's name when system
// audio changed and has one, else the microphone's, else the unknown-device
// text.
QString meetingRouteDeviceName(const MeetingAudioRouteTransition &transition);
QString meetingRouteActivityText(const MeetingAudioRouteActivity &activity);

// The microphone warnings, naming the device (the unknown-input text when
// there is none; an empty name stays empty).
QString meetingNoSignalWarningText(const std::optional<QString> &deviceName);
QString meetingLowSignalWarningText(const std::optional<QString> &deviceName);

} // namespace vantor::meeting

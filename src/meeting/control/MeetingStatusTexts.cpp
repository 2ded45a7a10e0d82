/*
 * Turns job states, stored error texts, audio route changes and microphone warnings into localized
 * sentences for the user. A job error takes two steps: its raw text and the job's state are sorted
 * into a kind, and the kind then picks a translation id. Ids that travel through a helper as plain
 * C strings are marked with QT_TRID_NOOP where they are written, so the translation tools find
 * them, and qtTrId looks them up at run time. Nothing is cached here, so each call uses the
 * translations installed at that moment.
 */
#include "meeting/control/MeetingStatusTexts.h"

namespace vantor::meeting {

namespace {

// The switch has no default label, so a compiler's switch warnings can point out a state added
// later without a text.
const char *meetingJobStateKey(MeetingJobState state)
{
    using State = MeetingJobState;
    switch (state) {
    case State::releasingCapture:
        return QT_TRID_NOOP("Settings.Meetings.Jobs.State.ReleasingCapture");
    case State::sealing:
        return QT_TRID_NOOP("Settings.Meetings.Jobs.State.Sealing");
    case State::queued:
        return QT_TRID_NOOP("Settings.Meetings.Jobs.State.Queued");
    case State::sealingFailed:
        return QT_TRID_NOOP("Settings.Meetings.Jobs.State.SealingFailed");
    case State::uploading:
        return QT_TRID_NOOP("Settings.Meetings.Jobs.State.Uploading");
    case State::transcribing:
        return QT_TRID_NOOP("Settings.Meetings.Jobs.State.Transcribing");
    case State::generatingNotes:
        return QT_TRID_NOOP("Settings.Meetings.Jobs.State.GeneratingNotes");
    case State::waitingForApproval:
        return QT_TRID_NOOP("Settings.Meetings.Jobs.State.WaitingForApproval");
    case State::cancelling:
        return QT_TRID_NOOP("Settings.Meetings.Jobs.State.Cancelling");
    case State::done:
        return QT_TRID_NOOP("Settings.Meetings.Jobs.State.Done");
    case State::retryableFailed:
        return QT_TRID_NOOP("Settings.Meetings.Jobs.State.RetryableFailed");
    }
    // Reached only by a value outside the listed states, which then reads as a retryable failure.
    return QT_TRID_NOOP("Settings.Meetings.Jobs.State.RetryableFailed");
}

// The translation behind `key` needs a %1 place marker; without one, arg() has nowhere to put the
// name.
QString meetingRouteFormat(const char *key, const QString &argument)
{
    return qtTrId(key).arg(argument);
}

QString meetingMicrophoneWarningText(const char *key, const std::optional<QString> &deviceName)
{
    return qtTrId(key).arg(deviceName ? *deviceName
                                      : qtTrId("meeting.recording.warning.unknown_input"));
}

} // namespace

QString meetingJobStateText(MeetingJobState state)
{
    return qtTrId(meetingJobStateKey(state));
}

// The first match wins, so the order of the checks is part of the result. With state
// retryableFailed, "No spoken audio found" gives noSpeech, because that text is tested before the
// state, but "routeChanged" gives retryable, because the state is tested before that text.
std::optional<MeetingJobErrorKind> meetingJobErrorKind(MeetingJobState state,
                                                       const std::optional<QString> &lastError)
{
    using Kind = MeetingJobErrorKind;
    if (!lastError || lastError->trimmed().isEmpty())
        return std::nullopt;
    // Lowercased once for all the checks below, so each searched text must itself be written in
    // lowercase or it can never match.
    const QString text = lastError->toLower();
    // While a job is being cancelled, a nonblank error counts as cleanup whatever it says.
    if (state == MeetingJobState::cancelling)
        return Kind::cleanup;
    if (text.contains(u"no spoken audio"))
        return Kind::noSpeech;
    if (state == MeetingJobState::retryableFailed)
        return Kind::retryable;
    if (text.contains(u"nocapturedaudio"))
        return Kind::noCapturedAudio;
    if (text.contains(u"nocapturedsignal"))
        return Kind::silentRecording;
    // Covers the joined and the spaced spelling: "routeChanged" becomes "routechanged", while
    // "Route changed" keeps its space.
    if (text.contains(u"sampletimeregressed") || text.contains(u"routechanged")
        || text.contains(u"route changed"))
        return Kind::routeChanged;
    if (text.contains(u"crashed while recording"))
        return Kind::crashed;
    return Kind::generic;
}

const char *meetingJobErrorKey(MeetingJobErrorKind kind)
{
    using Kind = MeetingJobErrorKind;
    switch (kind) {
    case Kind::crashed:
        return QT_TRID_NOOP("Settings.Meetings.Jobs.Error.Crashed");
    case Kind::noCapturedAudio:
        return QT_TRID_NOOP("Settings.Meetings.Jobs.Error.NoCapturedAudio");
    case Kind::silentRecording:
        return QT_TRID_NOOP("Settings.Meetings.Jobs.Error.SilentRecording");
    case Kind::routeChanged:
        return QT_TRID_NOOP("Settings.Meetings.Jobs.Error.RouteChanged");
    case Kind::retryable:
        return QT_TRID_NOOP("Settings.Meetings.Jobs.Error.Retryable");
    case Kind::cleanup:
        return QT_TRID_NOOP("Settings.Meetings.Jobs.Error.Cleanup");
    case Kind::noSpeech:
        return QT_TRID_NOOP("Settings.Meetings.Jobs.Error.NoSpeech");
    case Kind::generic:
        return QT_TRID_NOOP("Settings.Meetings.Jobs.Error.Generic");
    }
    return QT_TRID_NOOP("Settings.Meetings.Jobs.Error.Generic");
}

std::optional<QString> meetingJobErrorText(MeetingJobState state,
                                           const std::optional<QString> &lastError)
{
    if (const std::optional<MeetingJobErrorKind> kind = meetingJobErrorKind(state, lastError))
        return qtTrId(meetingJobErrorKey(*kind));
    return std::nullopt;
}

QString meetingRouteDeviceName(const MeetingAudioRouteTransition &transition)
{
    const auto usable = [](const std::optional<QString> &name) { return name && !name->isEmpty(); };
    // An unnamed system output falls through to the microphone's name, even when the microphone is
    // not among the changed sources.
    if (transition.changedSources.contains(TrackSource::system)
        && usable(transition.systemAudio.name))
        return *transition.systemAudio.name;
    if (usable(transition.microphone.name))
        return *transition.microphone.name;
    return qtTrId("meeting.recording.route.unknown_device");
}

QString meetingRouteActivityText(const MeetingAudioRouteActivity &activity)
{
    using Kind = MeetingAudioRouteActivity::Kind;
    switch (activity.kind) {
    case Kind::switching:
        return meetingRouteFormat(QT_TRID_NOOP("meeting.recording.route.switching"),
                                  meetingRouteDeviceName(activity.transition));
    case Kind::continued:
        return meetingRouteFormat(QT_TRID_NOOP("meeting.recording.route.continued"),
                                  meetingRouteDeviceName(activity.transition));
    case Kind::degraded:
        // Leaves the switch, since the degraded text depends on the unavailable sources and not on
        // a device name.
        break;
    }
    const QSet<TrackSource> &unavailable = activity.unavailableSources;
    // Compares whole sets: this text applies only when the microphone is the sole unavailable
    // source.
    if (unavailable == QSet<TrackSource> {TrackSource::mic})
        return qtTrId("meeting.recording.route.degraded.microphone");
    if (unavailable == QSet<TrackSource> {TrackSource::system})
        return qtTrId("meeting.recording.route.degraded.system");
    // Taken for every set other than the two single-source ones.
    return qtTrId("meeting.recording.route.degraded.both");
}

QString meetingNoSignalWarningText(const std::optional<QString> &deviceName)
{
    return meetingMicrophoneWarningText(QT_TRID_NOOP("meeting.recording.warning.no_signal"),
                                        deviceName);
}

QString meetingLowSignalWarningText(const std::optional<QString> &deviceName)
{
    return meetingMicrophoneWarningText(QT_TRID_NOOP("meeting.recording.warning.low_signal"),
                                        deviceName);
}

} // namespace vantor::meeting

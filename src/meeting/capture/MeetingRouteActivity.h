#pragma once

#include "meeting/capture/AudioStreamSource.h"
#include "meeting/recording/RecordingRecords.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>

#include <deque>
#include <optional>

namespace vantor::meeting {

// The routes after a device change, and which of them changed their device
// (system before microphone when both did).
struct MeetingAudioRouteTransition
{
    AudioCaptureRoute microphone;
    AudioCaptureRoute systemAudio;
    QList<TrackSource> changedSources;

    bool operator==(const MeetingAudioRouteTransition &) const = default;
};

// One step of a device-change episode: the affected routes are about to be
// rebound (switching), every route captures again (continued), or the
// rebinding is over with some routes not capturing (degraded).
struct MeetingAudioRouteActivity
{
    enum class Kind { switching, continued, degraded };

    Kind kind = Kind::switching;
    MeetingAudioRouteTransition transition;
    // The routes not capturing; only `degraded` has any.
    QSet<TrackSource> unavailableSources;

    static MeetingAudioRouteActivity switching(MeetingAudioRouteTransition transition)
    {
        return {Kind::switching, std::move(transition), {}};
    }
    static MeetingAudioRouteActivity continued(MeetingAudioRouteTransition transition)
    {
        return {Kind::continued, std::move(transition), {}};
    }
    static MeetingAudioRouteActivity degraded(MeetingAudioRouteTransition transition,
                                              QSet<TrackSource> unavailableSources)
    {
        return {Kind::degraded, std::move(transition), std::move(unavailableSources)};
    }

    bool operator==(const MeetingAudioRouteActivity &) const = default;
};

// The capture engine's activities for one reader. It keeps only the newest
// `limit` undelivered activities, so a reader that falls behind sees the
// latest state, and it ends once the engine has stopped. Lives on the
// engine's thread.
class MeetingRouteActivityStream : public QObject
{
    Q_OBJECT

public:
    explicit MeetingRouteActivityStream(qsizetype limit, QObject *parent = nullptr);

    // The next activity; none once the stream ended and every buffered
    // activity was read.
    QCoro::Task<std::optional<MeetingAudioRouteActivity>> next();
    std::optional<MeetingAudioRouteActivity> tryNext();
    bool isFinished() const { return m_finished; }

    // Producer side: adds an activity (dropping the oldest beyond the limit),
    // and ends the stream. Nothing is added after the end.
    void yield(MeetingAudioRouteActivity activity);
    void finish();

Q_SIGNALS:
    // An activity arrived or the stream ended; from the event loop.
    void changed();

private:
    void notifyLater();

    const qsizetype m_limit;
    std::deque<MeetingAudioRouteActivity> m_buffer;
    bool m_finished = false;
    bool m_notifyQueued = false;
};

} // namespace vantor::meeting

#pragma once

#include "meeting/capture/AudioStreamSource.h"
#include "meeting/capture/MeetingRouteActivity.h"
#include "meeting/capture/MeetingRouteOperationGate.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <mutex>

namespace vantor::platform {
class AudioDeviceService;
class Defaults;
} // namespace vantor::platform

namespace vantor::meeting {

// Runs the two capture routes of one meeting recording side by side: starts
// them (system audio first), follows device changes while recording, rebinds
// the affected routes and reports each episode on routeActivities(), and
// stops both at the end. Route checks, rebinds and the final stop go one at
// a time through the engine's gate. A new recording builds a new engine.
//
// The engine lives on the thread that made it (the meeting controller's);
// route-change handlers may be called from any thread and only queue a check
// there.
class MeetingCaptureEngine : public QObject
{
    Q_OBJECT

public:
    // The user default that restricts recordings to the microphone.
    static constexpr auto disableSystemCaptureKey = "VantorMeetingDisableSystap";
    // Reads that default (absent reads as false).
    static bool systemCaptureDisabled(const platform::Defaults &defaults);

    // `systemCaptureDisabled` is asked at every start. `configurationChanges`
    // (the audio device service, or none) announces a new default input or
    // output device: the microphone route learns of its device changes that
    // way.
    MeetingCaptureEngine(std::shared_ptr<AudioStreamSource> mic,
                         std::shared_ptr<AudioStreamSource> system,
                         std::function<bool()> systemCaptureDisabled,
                         platform::AudioDeviceService *configurationChanges = nullptr,
                         QObject *parent = nullptr);
    ~MeetingCaptureEngine() override;

    // Starts the system route (unless disabled), then the microphone route.
    // A failure of either passes through unchanged; the caller then calls
    // stop(), which stops both.
    QCoro::Task<> start();
    // Stops both routes once, after every route check queued before it, then
    // ends the activity stream. Later calls return at once.
    QCoro::Task<> stop();

    // Keeps the newest 8 undelivered activities; ends when stop() completes.
    MeetingRouteActivityStream *routeActivities() const { return m_routeActivities; }

    static constexpr qsizetype routeActivityLimit = 8;

private:
    struct RouteState
    {
        bool active = false;
        bool stopped = false;
        bool systemCaptureEnabled = true;
        AudioCaptureRoute microphone;
        AudioCaptureRoute systemAudio;
        QSet<TrackSource> unavailableSources;
    };
    // Lets handlers on any thread find the engine while it exists.
    struct Anchor
    {
        std::mutex lock;
        MeetingCaptureEngine *engine = nullptr;
    };

    std::function<void()> makeRouteChangeHandler() const;
    // A route check of its own, queued behind the gate.
    void scheduleRouteCheck();
    QCoro::Task<> routeCheck();
    void markAvailability(TrackSource source, bool available);

    const std::shared_ptr<AudioStreamSource> m_mic;
    const std::shared_ptr<AudioStreamSource> m_system;
    const std::function<bool()> m_systemCaptureDisabled;
    QPointer<platform::AudioDeviceService> m_configurationChanges;
    MeetingRouteActivityStream *m_routeActivities;
    MeetingRouteOperationGate *m_routeGate;
    mutable std::mutex m_stateLock;
    RouteState m_routeState;
    QMetaObject::Connection m_configObserver;
    std::shared_ptr<Anchor> m_anchor;
};

} // namespace vantor::meeting

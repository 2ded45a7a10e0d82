#pragma once

#include "meeting/control/MeetingController.h"

namespace vantor::platform {
class AudioDeviceService;
}

namespace vantor::meeting {

// The system-audio route until live system capture exists: it captures
// nothing, and the production engine never starts it (system capture is off
// as under "VantorMeetingDisableSystap").
class UnavailableSystemAudioSource final : public AudioStreamSource
{
public:
    TranscriptSource source() const override { return TranscriptSource::remote; }
    AudioCaptureRoute currentRoute() const override { return {}; }
    // Throws: there is nothing to capture from.
    QCoro::Task<> start() override;
    void stop() override { }
    QCoro::Task<> restart() override;
    void setRouteChangeHandler(std::function<void()> handler) override { Q_UNUSED(handler) }
    void refresh() override { }
};

// The production pipeline of one recording: the meeting recorder over the
// paths, a microphone source on the default input of `audio` feeding its
// microphone sink (3.0 s of digital silence make a warning), the system
// route and the capture engine over both, following `audio`'s default
// device changes.
MeetingRecordingPipeline makeProductionRecordingPipeline(const MeetingRecordingPaths &paths,
                                                         WritersAcknowledged onWritersAcked,
                                                         platform::AudioDeviceService &audio);

} // namespace vantor::meeting

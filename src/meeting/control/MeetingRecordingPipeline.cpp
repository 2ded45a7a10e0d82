/*
 * Builds one recording's objects in the order their wiring demands: the recorder first, since both
 * sources are constructed with its sinks, then the sources, then the engine that is given both.
 * The result carries the engine, the recorder and the microphone source's signal activities.
 */
#include "meeting/control/MeetingRecordingPipeline.h"

#include "meeting/capture/PulseSystemTap.h"
#include "meeting/capture/SystemAudioTapSource.h"
#include "platform/AudioDevices.h"
#include "platform/Defaults.h"

namespace vantor::meeting {

MeetingRecordingPipeline makeProductionRecordingPipeline(
        const MeetingRecordingPaths &paths, WritersAcknowledged onWritersAcked,
        platform::AudioDeviceService &audio, const AudioExclusionSourceMaker &makeExclusionSource,
        std::shared_ptr<AudioProcessObserving> processObserver)
{
    auto recorder = std::make_shared<MeetingRecorder>(paths, std::move(onWritersAcked));
    // The lambdas below keep this bare pointer, so the device service has to outlive the pipeline.
    platform::AudioDeviceService *const service = &audio;
    auto microphone = std::make_shared<MicrophoneSource>(
            recorder->micSink(),
            [service]() -> std::optional<QString> {
                // The default input is looked up on each call, so a changed default shows at the
                // next one; without a default input the answer is empty.
                if (auto device = service->defaultInputDevice())
                    return device->uid;
                return std::nullopt;
            },
            [service]() -> std::optional<QString> {
                if (auto device = service->defaultInputDevice())
                    return device->name;
                return std::nullopt;
            },
            3.0,
            [service] {
                return std::unique_ptr<MicrophoneCaptureBackend>(
                        new PulseMicrophoneBackend(*service));
            });
    auto system = std::make_shared<SystemAudioTapSource>(
            recorder->systemSink(), makeExclusionSource ? makeExclusionSource() : nullptr,
            std::move(processObserver), std::make_shared<PulseSystemTapBackend>(*service));
    auto engine = std::make_shared<MeetingCaptureEngine>(
            microphone, system,
            [] {
                // Read when the engine calls it, not fixed while the pipeline is built.
                return MeetingCaptureEngine::systemCaptureDisabled(platform::Defaults::standard());
            },
            service);
    return MeetingRecordingPipeline {engine, recorder, microphone->sharedSignalActivities()};
}

} // namespace vantor::meeting

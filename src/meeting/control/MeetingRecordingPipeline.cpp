#include "meeting/control/MeetingRecordingPipeline.h"

#include "platform/AudioDevices.h"

namespace vantor::meeting {

namespace {

class SystemAudioUnavailableError : public vantor::Error
{
public:
    SystemAudioUnavailableError()
        : Error(QStringLiteral("system audio capture is not available"))
    {
    }
};

} // namespace

QCoro::Task<> UnavailableSystemAudioSource::start()
{
    throw SystemAudioUnavailableError();
    co_return;
}

QCoro::Task<> UnavailableSystemAudioSource::restart()
{
    throw SystemAudioUnavailableError();
    co_return;
}

MeetingRecordingPipeline makeProductionRecordingPipeline(const MeetingRecordingPaths &paths,
                                                         WritersAcknowledged onWritersAcked,
                                                         platform::AudioDeviceService &audio)
{
    auto recorder = std::make_shared<MeetingRecorder>(paths, std::move(onWritersAcked));
    platform::AudioDeviceService *const service = &audio;
    auto microphone = std::make_shared<MicrophoneSource>(
            recorder->micSink(),
            [service]() -> std::optional<QString> {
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
    auto system = std::make_shared<UnavailableSystemAudioSource>();
    auto engine = std::make_shared<MeetingCaptureEngine>(
            microphone, system, [] { return true; }, service);
    return MeetingRecordingPipeline {engine, recorder, microphone->sharedSignalActivities()};
}

} // namespace vantor::meeting

#pragma once

#include "meeting/capture/SystemAudioTapSource.h"
#include "platform/SystemOutputTap.h"

#include <QMetaObject>

#include <memory>
#include <mutex>

namespace vantor::platform {
class AudioDeviceService;
} // namespace vantor::platform

namespace vantor::meeting {

// The system-audio route on the sound server. The tap is a clock stream on
// the default sink's monitor, the aggregate one monitor stream per sink
// input of a process not excluded; each clock fragment is one IO cycle, the
// sum of what each input holds for it. Process objects are pids. The
// default output and its changes come from `audio`.
class PulseSystemTapBackend final : public SystemTapBackend
{
public:
    // The most inputs one binding mixes: as many as the tap keeps streams.
    static constexpr int maxInputs = platform::SystemOutputTap::maxInputs;

    explicit PulseSystemTapBackend(platform::AudioDeviceService &audio, const QString &server = {});
    ~PulseSystemTapBackend() override;

    std::optional<QString> defaultOutputUID() override;
    std::optional<QString> defaultOutputName() override;
    quint32 translatePID(qint32 pid) override;
    int installOutputListener(std::function<void()> handler) override;
    int removeOutputListener() override;
    int createTap(const QString &uid, const QList<quint32> &excluded) override;
    int updateTapExclusions(const QList<quint32> &excluded) override;
    std::optional<PCMFormat> tapFormat() override;
    int createAggregate() override;
    quint32 readBufferFrameSize(int *status) override;
    int createIOProc(IOCycle cycle) override;
    int startDevice() override;
    void stopDevice() override;
    void destroyIOProc() override;
    void destroyAggregate() override;
    void destroyTap() override;
    // Every server step waits for an answer, up to the tap's timeout.
    bool waitsOnServer() const override { return true; }

private:
    struct Binding;
    platform::AudioDeviceService &m_audio;
    const std::unique_ptr<platform::SystemOutputTap> m_tap;
    // Written by the bind's worker and by exclusion updates.
    std::mutex m_excludedLock;
    QList<quint32> m_excluded;
    std::shared_ptr<Binding> m_binding;
    QMetaObject::Connection m_listener;
};

} // namespace vantor::meeting

#pragma once

#include "meeting/capture/AudioStreamSource.h"
#include "platform/Error.h"

#include <QCoroTask>
#include <QObject>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace vantor::platform {
class AudioDeviceService;
}

namespace vantor::meeting {

// What the microphone's signal analysis reports.
enum class MicrophoneSignalActivity { silenceDetected, lowSignalDetected, signalDetected };

// Uninterrupted digital silence (every sample exactly 0.0) lasting the grace.
struct DigitalSilenceMonitor
{
    double graceSeconds = 0;
    double silentSeconds = 0;
    // A silence report is outstanding.
    bool warningIssued = false;
};

// A level below -50 dBFS (RMS) lasting 30 seconds.
struct LowSignalMonitor
{
    static constexpr double defaultThresholdLinear = 0.0031622776601683794;

    double graceSeconds = 30;
    double thresholdLinear = defaultThresholdLinear;
    double quietSeconds = 0;
    bool warningIssued = false;
};

// The microphone's activity reports for one reader. Keeps only the newest 2
// undelivered values, so a reader that lags sees the latest state; ends
// after the source stopped. Produced from the capture thread, read on the
// thread that owns it.
class MicrophoneSignalStream : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype limit = 2;

    explicit MicrophoneSignalStream(QObject *parent = nullptr);

    // The next value; none once the stream ended and everything was read.
    QCoro::Task<std::optional<MicrophoneSignalActivity>> next();
    std::optional<MicrophoneSignalActivity> tryNext();
    bool isFinished() const;

    // From any thread.
    void yield(MicrophoneSignalActivity activity);
    void finish();

Q_SIGNALS:
    // A value arrived or the stream ended; from the event loop.
    void changed();

private:
    void notifyLater();

    mutable std::mutex m_lock;
    std::deque<MicrophoneSignalActivity> m_buffer;
    bool m_finished = false;
    bool m_notifyQueued = false;
};

class MicrophoneSourceError : public vantor::Error
{
public:
    enum class Case {
        inputDeviceChangedRepeatedlyDuringStart,
        // The start or rebind was overtaken by a later start, rebind or stop.
        cancelled,
        // The sound server reports no usable input format.
        inputUnavailable,
    };
    explicit MicrophoneSourceError(Case errorCase);
    Case errorCase() const { return m_case; }

private:
    Case m_case;
};

// The audio capture a microphone source drives: one per start or rebind.
class MicrophoneCaptureBackend
{
public:
    using TapHandler = std::function<void(const PCMBuffer &buffer, const AudioTime &time)>;

    virtual ~MicrophoneCaptureBackend() = default;
    // The format the input delivers.
    virtual PCMFormat inputFormat() const = 0;
    // May throw.
    virtual void enableInputVoiceProcessing() = 0;
    // Buffers of 4096 frames in the input's own format go to `handler`, on
    // the capture thread.
    virtual void installTap(TapHandler handler) = 0;
    // May throw.
    virtual void start() = 0;
    virtual void removeTap() = 0;
    virtual void stop() = 0;
};

// The default input of the sound server as a record stream: float samples
// at the source's own rate and channels, fragments of 4096 frames. The host
// time of a buffer is the monotonic clock at the read minus the stream's
// latency; its sample time the frames read before it. No timestamp while
// the latency is unknown.
class PulseMicrophoneBackend final : public MicrophoneCaptureBackend
{
public:
    static constexpr quint32 fragmentFrames = 4096;

    explicit PulseMicrophoneBackend(platform::AudioDeviceService &audio);
    ~PulseMicrophoneBackend() override;

    PCMFormat inputFormat() const override;
    // The sound server has no switch for it: nothing happens.
    void enableInputVoiceProcessing() override { }
    void installTap(TapHandler handler) override;
    void start() override;
    void removeTap() override;
    void stop() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The microphone route of a meeting recording: captures the default input,
// hands every buffer with its timestamp to the microphone track's sink,
// watches the signal for digital silence and for a persistently low level,
// and reports those on signalActivities(). Every start and rebind builds a
// new backend. Lives on the thread that made it; buffers arrive on the
// backend's capture thread.
class MicrophoneSource final : public AudioStreamSource
{
public:
    using Provider = std::function<std::optional<QString>()>;
    using BackendFactory = std::function<std::unique_ptr<MicrophoneCaptureBackend>()>;

    // The grace is clamped to at least 0 (NaN counts as 0). The backends are
    // made by `backendFactory` (by default a PulseMicrophoneBackend on the
    // shared audio device service).
    MicrophoneSource(std::shared_ptr<RecordingSink> recordingSink, Provider inputUIDProvider,
                     Provider inputNameProvider, double silenceGraceSeconds,
                     BackendFactory backendFactory = {},
                     std::function<quint64()> hostTimeProvider = {});
    ~MicrophoneSource() override;

    // The default input's uid and name on the shared audio device service.
    static std::optional<QString> defaultInputDeviceUID();
    static std::optional<QString> defaultInputDeviceName();

    // Ends after stop().
    MicrophoneSignalStream *signalActivities() const { return m_signals.get(); }
    std::shared_ptr<MicrophoneSignalStream> sharedSignalActivities() const { return m_signals; }

    bool enableVoiceProcessing() const;
    void setEnableVoiceProcessing(bool enable);

    TranscriptSource source() const override { return TranscriptSource::local; }
    AudioCaptureRoute currentRoute() const override;
    QCoro::Task<> start() override;
    void stop() override;
    QCoro::Task<> restart() override;
    void setRouteChangeHandler(std::function<void()> handler) override;
    void refresh() override { }

    bool isActive() const;
    quint64 generation() const;

    // The signal analysis of one buffer, shared with the capture thread.
    struct Analysis;

private:
    struct CaptureState
    {
        bool active = false;
        bool signalStreamFinished = false;
        quint64 generation = 0;
        std::unique_ptr<MicrophoneCaptureBackend> backend;
        std::function<void()> routeChangeHandler;
    };

    QCoro::Task<> configure(MicrophoneCaptureBackend &backend, bool initial);
    static void tearDown(std::unique_ptr<MicrophoneCaptureBackend> &backend);
    void resetMonitors();
    std::exception_ptr startFailure(std::unique_ptr<MicrophoneCaptureBackend> &backend,
                                    quint64 generation, std::exception_ptr error);

    const std::shared_ptr<RecordingSink> m_recordingSink;
    const Provider m_inputUIDProvider;
    const Provider m_inputNameProvider;
    const BackendFactory m_backendFactory;
    const std::function<quint64()> m_hostTimeProvider;
    const std::shared_ptr<MicrophoneSignalStream> m_signals;
    const std::shared_ptr<Analysis> m_analysis;
    std::atomic<bool> m_enableVoiceProcessing = false;
    mutable std::mutex m_stateLock;
    CaptureState m_captureState;
};

// The signal analysis of captured buffers, as the capture thread runs it:
// both monitors and the values to report, in order. Exposed for tests.
struct MicrophoneSource::Analysis
{
    explicit Analysis(double silenceGraceSeconds);

    // Returns the values to report, in order.
    QList<MicrophoneSignalActivity> analyse(const PCMBuffer &buffer);
    // Clears both monitors.
    void reset();
    DigitalSilenceMonitor silence() const;
    LowSignalMonitor lowSignal() const;

    mutable std::mutex silenceLock;
    DigitalSilenceMonitor silenceMonitor;
    mutable std::mutex lowSignalLock;
    LowSignalMonitor lowSignalMonitor;
};

} // namespace vantor::meeting

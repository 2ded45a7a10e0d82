#pragma once

#include "meeting/capture/AudioStreamSource.h"
#include "meeting/recording/PCMBuffer.h"
#include "platform/Error.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vantor::meeting {

// Why the system-audio route could not be bound or updated. Statuses are
// the sound server's error codes, passed on unchanged.
class SystemTapError : public vantor::Error
{
public:
    enum class Case {
        createTapFailed,
        createAggregateFailed,
        ioProcFailed,
        deviceStartFailed,
        bufferFrameSizeFailed,
        invalidBufferFrameSize,
        updateTapDescriptionFailed,
        processTranslationFailed,
        outputDeviceListenerFailed,
        noFormat,
        noOutputDevice,
        outputDeviceChangedDuringStart,
        // A stop came while the start or rebind waited.
        cancelled,
    };

    SystemTapError(Case errorCase, qint64 status = 0, QList<qint32> pids = {});

    Case errorCase() const { return m_case; }
    qint64 status() const { return m_status; }
    const QList<qint32> &pids() const { return m_pids; }

    bool operator==(const SystemTapError &other) const
    {
        return m_case == other.m_case && m_status == other.m_status && m_pids == other.m_pids;
    }

private:
    Case m_case;
    qint64 m_status;
    QList<qint32> m_pids;
};

// Notices a change of the default output between arming and the end of a
// route's set-up; only the first change after `arm` is reported.
class SystemOutputRouteGuard
{
public:
    using Change = std::pair<std::optional<QString>, std::optional<QString>>;

    void arm(const QString &uid);
    void clear();
    // (captured, current) for the first change; none otherwise.
    std::optional<Change> detectChange(const std::optional<QString> &currentUID);

private:
    QMutex m_lock;
    std::optional<QString> m_capturedUID;
    bool m_didReportChange = false;
};

// One binding's mix of the tapped sink inputs: each input keeps at most
// `maxFragments` fragments of mono float, oldest dropped. Everything is
// allocated up front; mixing a cycle allocates nothing.
class SystemTapMixer
{
public:
    static constexpr int maxFragments = 4;

    SystemTapMixer(quint32 fragmentFrames, int maxInputs);

    quint32 fragmentFrames() const { return m_fragmentFrames; }
    // A slot for a new input; none when all are taken.
    std::optional<int> addInput();
    void removeInput(int slot);
    int inputCount() const;
    // Samples an input read; beyond the ring's room the oldest go.
    void write(int slot, const float *samples, quint32 frames);
    // One cycle: the sum of what each input holds for it, zeros where short.
    // False when no input exists (the cycle has no payload).
    bool mixCycle(float *out);

private:
    struct Ring
    {
        std::vector<float> samples;
        quint32 readPos = 0;
        quint32 filled = 0;
        bool used = false;
    };

    const quint32 m_fragmentFrames;
    const quint32 m_capacity;
    mutable QMutex m_lock;
    std::vector<Ring> m_rings;
};

// Cuts the clock stream's reads, whatever their size, into cycles of one
// fragment each, timed at their first frame: its sample time, and its host
// time when the read it began in had one (a cycle without one is not to be
// delivered).
class SystemTapCycleClock
{
public:
    struct Cycle
    {
        qint64 sampleTime = 0;
        std::optional<quint64> hostTime;
    };

    SystemTapCycleClock(quint32 fragmentFrames, double sampleRate);

    // A read of `frames` whose first frame is at `sampleTime` and
    // `hostTime`; `completed` runs once for each cycle the read completes.
    template<typename Completed>
    void advance(quint32 frames, std::optional<quint64> hostTime, qint64 sampleTime,
                 Completed &&completed)
    {
        if (m_fragment == 0)
            return;
        quint32 offset = 0;
        while (offset < frames) {
            if (m_pending == 0)
                m_cycle = {sampleTime + offset, offsetTime(hostTime, offset)};
            const quint32 take = std::min(frames - offset, m_fragment - m_pending);
            m_pending += take;
            offset += take;
            if (m_pending == m_fragment) {
                m_pending = 0;
                completed(m_cycle);
            }
        }
    }

private:
    std::optional<quint64> offsetTime(std::optional<quint64> hostTime, quint32 offset) const;

    const quint32 m_fragment;
    const double m_sampleRate;
    quint32 m_pending = 0;
    Cycle m_cycle;
};

// What one binding's IO cycles share: the counter behind the cycle logs,
// the two once-only warnings, the format, the callback frames and the sink.
class SystemTapIOContext
{
public:
    SystemTapIOContext(PCMFormat format, quint32 callbackFrames,
                       std::shared_ptr<RecordingSink> recordingSink);

    // One cycle's input: mono float samples (none or empty for a cycle
    // without payload) and its time stamp.
    void handleCycle(const float *samples, quint32 frames, const AudioTimeStamp &time);

    qint64 callbackCount() const;

private:
    const PCMFormat m_format;
    const quint32 m_callbackFrames;
    const CaptureCallbackRouter m_router;
    mutable QMutex m_lock;
    qint64 m_callbackCount = 0;
    bool m_bufferFailureLogged = false;
    bool m_emptyPayloadLogged = false;
    // The silent buffer of empty cycles, made with the binding.
    std::optional<PCMBuffer> m_silence;
    // The wrapper handed to the sink for each cycle's samples, made once.
    std::optional<PCMBuffer> m_borrowed;
};

} // namespace vantor::meeting

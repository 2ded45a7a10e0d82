#pragma once

#include "meeting/recording/ClockAligner.h"
#include "meeting/recording/TrackRecorder.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vantor::meeting {

// Whose speech a capture route carries: this computer's user (the
// microphone) or the other meeting participants (system audio).
enum class TranscriptSource { local, remote };
// "local", "remote".
QString rawValue(TranscriptSource source);
std::optional<TranscriptSource> transcriptSourceFromRaw(QStringView text);

// The device a capture route captures from: its unique id and its name.
struct AudioCaptureRoute
{
    std::optional<QString> uid;
    std::optional<QString> name;

    bool operator==(const AudioCaptureRoute &) const = default;
};

// One capture route of a meeting recording (the microphone or system audio).
// The capture engine starts, stops and rebinds it.
class AudioStreamSource
{
public:
    virtual ~AudioStreamSource() = default;

    virtual TranscriptSource source() const = 0;
    // The device the route would capture from now.
    virtual AudioCaptureRoute currentRoute() const = 0;
    virtual QCoro::Task<> start() = 0;
    virtual void stop() = 0;
    // Tears the route down and binds it again to the current device.
    virtual QCoro::Task<> restart() = 0;
    // What the route calls, from any thread, when it notices that its device
    // changed; an empty function clears it.
    virtual void setRouteChangeHandler(std::function<void()> handler) = 0;
    // Re-evaluates a running route without rebinding it.
    virtual void refresh() = 0;
};

// A capture timestamp as an audio engine reports it: host and sample time,
// each with its own validity.
struct AudioTime
{
    quint64 hostTime = 0;
    bool hostTimeValid = false;
    qint64 sampleTime = 0;
    bool sampleTimeValid = false;
};

// A capture timestamp as a device callback reports it: a fractional sample
// time, a host time and flags saying which of the two hold.
struct AudioTimeStamp
{
    static constexpr quint32 sampleTimeValid = 1;
    static constexpr quint32 hostTimeValid = 2;

    double sampleTime = 0;
    quint64 hostTime = 0;
    quint32 flags = 0;
};

// What a route's real-time callback hands its buffers to: one per binding,
// holding the track's sink (or none, and then buffers go nowhere).
class CaptureCallbackRouter
{
public:
    explicit CaptureCallbackRouter(std::shared_ptr<RecordingSink> recordingSink = {})
        : m_recordingSink(std::move(recordingSink))
    {
    }

    const std::shared_ptr<RecordingSink> &recordingSink() const { return m_recordingSink; }

    // Passes a captured buffer to the sink, if there is one.
    void deliver(const PCMBuffer &buffer, std::optional<CaptureTimestamp> timestamp) const
    {
        if (m_recordingSink)
            m_recordingSink->append(buffer, timestamp);
    }

    // Both host and sample time valid.
    static std::optional<CaptureTimestamp> captureTimestamp(const AudioTime &time);
    // Both flags set and a finite sample time that rounds (halves away from
    // zero) into the signed 64-bit range.
    static std::optional<CaptureTimestamp> captureTimestamp(const AudioTimeStamp &time);

private:
    const std::shared_ptr<RecordingSink> m_recordingSink;
};

} // namespace vantor::meeting

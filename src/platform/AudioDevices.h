#pragma once

#include "platform/Error.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vantor::platform {

// One audio device: the sound server's persistent name of the device as its
// unique id, and its description as the name people see.
struct AudioDeviceInfo
{
    QString uid;
    QString name;

    bool operator==(const AudioDeviceInfo &) const = default;
};

// The layout a device records in: its own rate and channel count (the
// samples a record stream delivers are 32-bit float, interleaved).
struct AudioStreamFormat
{
    double sampleRate = 0;
    int channelCount = 0;

    bool operator==(const AudioStreamFormat &) const = default;
};

// A record stream that could not be opened or started; the message says why
// (the server's own text where it gave one).
class AudioStreamError : public Error
{
public:
    explicit AudioStreamError(QString message)
        : Error(std::move(message))
    {
    }
};

// What a record stream hands its reader for each read: the interleaved
// samples (valid only during the call), the frame count, the host time of
// the first frame (CLOCK_MONOTONIC nanoseconds at the read minus the
// stream's latency; none while the latency is unknown) and the number of
// frames the stream delivered before these.
struct AudioCapturedChunk
{
    const float *samples = nullptr;
    quint32 frames = 0;
    std::optional<quint64> hostTime;
    qint64 sampleTime = 0;
};

class AudioRecordStream;

// Which side of the sound server a device list covers: its sources
// (microphones; never a sink's monitor) or its sinks (speakers, headsets).
enum class AudioScope { input, output };

// The audio devices of the sound server (libpulse, so PulseAudio or
// pipewire-pulse). The service keeps one connection on its own thread,
// follows the server's default input (source) and output (sink) through the
// server's events and announces when either default changes. Reads never
// wait for the server: they answer from what the last event reported. When
// the server goes away the defaults become unknown and the service connects
// again every few seconds; it never starts a server itself.
class AudioDeviceService : public QObject
{
    Q_OBJECT

public:
    // The process-wide service, connected to the server libpulse finds
    // ($PULSE_SERVER, else the user's runtime folder).
    static AudioDeviceService &shared();

    // Connects to `server` (a libpulse server string such as
    // "unix:/run/user/1000/pulse/native"); empty means the server libpulse
    // finds itself. Returns at once: the defaults are known shortly after.
    explicit AudioDeviceService(const QString &server = {}, QObject *parent = nullptr);
    ~AudioDeviceService() override;

    AudioDeviceService(const AudioDeviceService &) = delete;
    AudioDeviceService &operator=(const AudioDeviceService &) = delete;

    // The default input and output device; none while not connected or when
    // the server has none. Safe from any thread.
    std::optional<AudioDeviceInfo> defaultInputDevice() const;
    std::optional<AudioDeviceInfo> defaultOutputDevice() const;
    bool isConnected() const;
    // Every input or output device in the server's order, as the last event
    // reported them; empty while not connected. A device without a name or
    // description is left out. Safe from any thread.
    QList<AudioDeviceInfo> devices(AudioScope scope) const;
    // The default input's own rate and channels; none while unknown.
    std::optional<AudioStreamFormat> defaultInputFormat() const;

    // A record stream on the default input (by its name at this moment) in
    // that input's own format, asking the server for fragments of
    // `fragmentFrames` frames. Not yet started. Throws AudioStreamError when
    // not connected or when there is no default input.
    std::unique_ptr<AudioRecordStream> openDefaultInputStream(quint32 fragmentFrames);

Q_SIGNALS:
    // The unique id of the default input or output changed, also when the
    // defaults first become known or become unknown. A new description alone
    // does not count. Emitted on the service's thread after the new defaults
    // can be read.
    void defaultDevicesChanged();
    void connectedChanged(bool connected);
    // The device lists changed (also when they first become known).
    void devicesChanged();

private:
    friend class AudioRecordStream;
    struct Impl;
    void reconnectLater();
    std::unique_ptr<Impl> d;
};

// One record stream of the sound server. The reader runs on the service's
// audio thread for every read; it must not block. The service must outlive
// the stream.
class AudioRecordStream
{
public:
    using Reader = std::function<void(const AudioCapturedChunk &chunk)>;

    ~AudioRecordStream();
    AudioRecordStream(const AudioRecordStream &) = delete;
    AudioRecordStream &operator=(const AudioRecordStream &) = delete;

    const AudioStreamFormat &format() const { return m_format; }
    // The source the stream records from (its name and description).
    const AudioDeviceInfo &device() const { return m_device; }

    // Sets what reads go to; an empty reader drops them. Safe from any thread.
    void setReader(Reader reader);
    // Connects the stream and waits, at most 5 seconds, until the server
    // records. Throws AudioStreamError; a stream that failed to start may be
    // started again.
    void start();
    // Disconnects; no read reaches the reader after it returns. Safe to call
    // more than once.
    void stop();

private:
    friend class AudioDeviceService;
    struct State;
    AudioRecordStream(AudioDeviceService &service, AudioDeviceInfo device, AudioStreamFormat format,
                      quint32 fragmentFrames);

    AudioDeviceService &m_service;
    const AudioDeviceInfo m_device;
    const AudioStreamFormat m_format;
    const quint32 m_fragmentFrames;
    std::shared_ptr<State> m_state;
};

} // namespace vantor::platform

#pragma once

#include <QList>
#include <QObject>
#include <QString>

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
    struct Impl;
    void reconnectLater();
    std::unique_ptr<Impl> d;
};

} // namespace vantor::platform

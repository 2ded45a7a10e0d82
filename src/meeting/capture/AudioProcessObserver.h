#pragma once

#include "meeting/capture/AudioProcesses.h"

#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vantor::platform {
struct AudioClientProcess;
}

namespace vantor::meeting {

// The sound-server side of the process observer.
class AudioProcessBackend
{
public:
    virtual ~AudioProcessBackend() = default;

    // The current processes; empty when the server cannot be read.
    virtual AudioProcessSnapshot readSnapshot() = 0;
    // Calls `handler`, from any thread, whenever the process list or a
    // process's running input or output may have changed. Starting a
    // started backend does nothing.
    virtual void start(std::function<void()> handler) = 0;
    // No handler call follows once it returned.
    virtual void stop() = 0;
};

// The backend over the application's audio device service connection.
std::unique_ptr<AudioProcessBackend> makeSoundServerProcessBackend();
// The snapshot of the sound server's client processes: each process is its
// own process object, its id the pid; processes without a pid are left out.
AudioProcessSnapshot
soundServerProcessSnapshot(const QList<platform::AudioClientProcess> &processes);

// Keeps an up-to-date snapshot of the audio processes and streams each
// change to every subscriber. One instance serves the application.
class AudioProcessObserver final : public AudioProcessObserving
{
public:
    explicit AudioProcessObserver(std::unique_ptr<AudioProcessBackend> backend = {});
    ~AudioProcessObserver() override;

    AudioProcessObserver(const AudioProcessObserver &) = delete;
    AudioProcessObserver &operator=(const AudioProcessObserver &) = delete;

    AudioProcessSnapshot snapshot() const override;
    std::shared_ptr<AudioProcessSnapshotStream> snapshots() override;
    void startObserving() override;
    void stopObserving() override;

    bool isRunning() const;

private:
    struct Shared;
    static void refresh(const std::shared_ptr<Shared> &shared, bool forced);

    std::shared_ptr<Shared> m_shared;
};

// Turns the default input's "running somewhere" flag into call starts and
// ends, ignoring what happens while the application records itself.
struct CallActivityReducer
{
    enum class Event { callStarted, callEnded };

    bool inputRunning = false;
    bool selfRecording = false;
    bool callActive = false;

    std::optional<Event> inputRunningChanged(bool running);
    void selfRecordingChanged(bool recording) { selfRecording = recording; }

    bool operator==(const CallActivityReducer &) const = default;
};

// The sound-server side of the call activity monitor.
class InputActivityBackend
{
public:
    virtual ~InputActivityBackend() = default;

    // The default input's unique id; none when there is none or when the
    // server cannot be read.
    virtual std::optional<QString> defaultInput() = 0;
    // Whether some stream records from `device` now; none when unreadable.
    virtual std::optional<bool> isRunningSomewhere(const QString &device) = 0;
    // Calls `handler` on the thread that started listening whenever the
    // default input or an input's state may have changed.
    virtual void startListening(std::function<void()> handler) = 0;
    // No handler call follows once it returned.
    virtual void stopListening() = 0;
};

std::unique_ptr<InputActivityBackend> makeSoundServerInputActivityBackend();

// Watches whether the default input is in use and reports call starts and
// ends through `onEvent`. It follows the default input: when another input
// becomes the default (a headset plugged in), that one is watched and its
// state applied at once. Lives on the GUI thread; events arrive there.
class CallActivityMonitor
{
public:
    using Event = CallActivityReducer::Event;

    explicit CallActivityMonitor(std::unique_ptr<InputActivityBackend> backend = {});
    ~CallActivityMonitor();

    CallActivityMonitor(const CallActivityMonitor &) = delete;
    CallActivityMonitor &operator=(const CallActivityMonitor &) = delete;

    std::function<void(Event)> onEvent;

    void start();
    void stop();
    void updateInputRunning(bool running);
    void setSelfRecording(bool recording);

    const CallActivityReducer &reducer() const { return m_reducer; }
    // The watched input; none when not started.
    const std::optional<QString> &device() const { return m_device; }

private:
    void inputChanged();

    std::unique_ptr<InputActivityBackend> m_backend;
    CallActivityReducer m_reducer;
    std::optional<QString> m_device;
    bool m_listening = false;
};

} // namespace vantor::meeting

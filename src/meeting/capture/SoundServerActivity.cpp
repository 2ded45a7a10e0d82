// The process observer's and the call activity monitor's sound-server side,
// over the platform's audio activity service.
#include "meeting/capture/AudioProcessObserver.h"

#include "platform/AudioActivity.h"

#include <QMetaObject>
#include <QMutex>
#include <QThread>

#include <utility>

namespace vantor::meeting {

namespace {

// Server events arrive on the service's own loop, where no read may run:
// they are handed to this backend's thread, a burst becoming one refresh.
class SoundServerProcessBackend final : public AudioProcessBackend
{
public:
    SoundServerProcessBackend()
        : m_state(std::make_shared<State>())
    {
        m_thread.setObjectName(QStringLiteral("run.morvane.quillmar.audio-process-observer"));
        // Calls queued to the context run on the thread it belongs to, so this move is what brings
        // the handler onto m_thread.
        m_state->context.moveToThread(&m_thread);
        m_thread.start();
    }
    ~SoundServerProcessBackend() override
    {
        // The handler is cleared before the thread ends, and wait() returns only when its last
        // call is done, so nothing runs on m_thread while the members go.
        stop();
        m_thread.quit();
        m_thread.wait();
    }

    AudioProcessSnapshot readSnapshot() override
    {
        const std::optional<QList<platform::AudioClientProcess>> processes =
                platform::AudioActivityService::shared().readProcesses();
        if (!processes)
            return {};
        return soundServerProcessSnapshot(*processes);
    }

    void start(std::function<void()> handler) override
    {
        {
            // A second start() without a stop() between them keeps the first handler and drops the
            // new one. The lock is released before the service is called.
            QMutexLocker locker(&m_state->lock);
            if (m_state->handler)
                return;
            m_state->handler = std::move(handler);
        }
        // Weak, so that the service's handler does not keep the state alive after this backend is
        // gone.
        std::weak_ptr<State> weak = m_state;
        platform::AudioActivityService::shared().setChangeHandler([weak] {
            const std::shared_ptr<State> state = weak.lock();
            // Of three events arriving before the refresh runs, the first sets the flag and posts
            // it, and the other two return here.
            if (!state || state->queued.exchange(true))
                return;
            QMetaObject::invokeMethod(
                    &state->context,
                    [weak] {
                        const std::shared_ptr<State> state = weak.lock();
                        if (!state)
                            return;
                        // Cleared before the handler reads, so an event that arrives during the
                        // read queues another refresh and is not lost.
                        state->queued = false;
                        // Held while the handler runs, so stop() on another thread waits for it.
                        // The handler must not call start() or stop(), which take the same
                        // non-recursive lock.
                        QMutexLocker locker(&state->lock);
                        if (state->handler)
                            state->handler();
                    },
                    Qt::QueuedConnection);
        });
    }

    void stop() override
    {
        platform::AudioActivityService::shared().setChangeHandler({});
        QMutexLocker locker(&m_state->lock);
        // A refresh already queued still runs, but finds no handler.
        m_state->handler = nullptr;
    }

private:
    struct State
    {
        QObject context;
        QMutex lock;
        std::function<void()> handler;
        // Atomic because it is set where the service reports the event and cleared on m_thread.
        std::atomic_bool queued = false;
    };

    // Declared before the state, so the context is destroyed while its thread object still exists.
    QThread m_thread;
    std::shared_ptr<State> m_state;
};

class SoundServerInputActivityBackend final : public InputActivityBackend
{
public:
    std::optional<QString> defaultInput() override
    {
        return platform::AudioActivityService::shared().defaultSource();
    }
    std::optional<bool> isRunningSomewhere(const QString &device) override
    {
        return platform::AudioActivityService::shared().isSourceRunning(device);
    }
    void startListening(std::function<void()> handler) override
    {
        // Unlike the process backend, a second call replaces the handler; disconnecting first
        // keeps one event from being heard twice.
        QObject::disconnect(m_connection);
        m_handler = std::move(handler);
        // A burst of server events becomes one read of the default input.
        m_connection = QObject::connect(
                &platform::AudioActivityService::shared(), &platform::AudioActivityService::changed,
                &m_context,
                [this] {
                    // The refresh is posted behind the change calls already waiting. With three of
                    // them queued, the first posts it, the other two return here, and the handler
                    // runs once. No lock guards the flag or the handler, so listening must be
                    // started and stopped on the context's thread.
                    if (std::exchange(m_pending, true))
                        return;
                    QMetaObject::invokeMethod(
                            &m_context,
                            [this] {
                                m_pending = false;
                                if (m_handler)
                                    m_handler();
                            },
                            Qt::QueuedConnection);
                },
                Qt::QueuedConnection);
    }
    void stopListening() override
    {
        QObject::disconnect(m_connection);
        // m_pending is left alone: a refresh still queued clears it and finds no handler.
        m_handler = nullptr;
    }

private:
    // Declared first: its queued calls go with it before the handler does.
    std::function<void()> m_handler;
    bool m_pending = false;
    QObject m_context;
    QMetaObject::Connection m_connection;
};

} // namespace

AudioProcessSnapshot
soundServerProcessSnapshot(const QList<platform::AudioClientProcess> &processes)
{
    QList<AudioProcessState> states;
    states.reserve(processes.size());
    for (const platform::AudioClientProcess &process : processes) {
        // A pid of 0 or below names no single process, and the cast below would turn -1 into the
        // id 4294967295.
        if (process.pid <= 0)
            continue;
        // A process object is the process itself: its id is the pid.
        states.append({quint32(process.pid), process.pid, process.applicationID,
                       process.runningInput, process.runningOutput});
    }
    return AudioProcessSnapshot(std::move(states));
}

std::unique_ptr<AudioProcessBackend> makeSoundServerProcessBackend()
{
    return std::make_unique<SoundServerProcessBackend>();
}

std::unique_ptr<InputActivityBackend> makeSoundServerInputActivityBackend()
{
    // The calling thread becomes the one the handler runs on, because the context is created here;
    // it needs a running event loop.
    return std::make_unique<SoundServerInputActivityBackend>();
}

} // namespace vantor::meeting

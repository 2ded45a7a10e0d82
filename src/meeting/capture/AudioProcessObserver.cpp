/*
 * Publishes snapshots of the audio processes to subscribers, and turns the default input's running
 * flag into call events. For the snapshots, a backend notification leads to refresh(), which
 * reads, compares and stores, then yields to the streams once the lock is released. For calls,
 * CallActivityMonitor passes the flag it reads through CallActivityReducer, whose state decides
 * whether onEvent hears of it.
 */
#include "meeting/capture/AudioProcessObserver.h"

#include <vector>

namespace vantor::meeting {

// Kept apart from the observer so that backend and stream callbacks can hold it weakly: one that
// fires after the observer is gone finds nothing and returns.
struct AudioProcessObserver::Shared
{
    std::unique_ptr<AudioProcessBackend> backend;
    mutable QMutex lock;
    bool running = false;
    AudioProcessSnapshot snapshot;
    quint64 nextID = 0;
    // Weak, so a subscriber alone decides how long its stream lives. The termination handler
    // removes the entry.
    std::map<quint64, std::weak_ptr<AudioProcessSnapshotStream>> continuations;
};

AudioProcessObserver::AudioProcessObserver(std::unique_ptr<AudioProcessBackend> backend)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->backend = backend ? std::move(backend) : makeSoundServerProcessBackend();
}

AudioProcessObserver::~AudioProcessObserver()
{
    stopObserving();
}

AudioProcessSnapshot AudioProcessObserver::snapshot() const
{
    QMutexLocker locker(&m_shared->lock);
    return m_shared->snapshot;
}

bool AudioProcessObserver::isRunning() const
{
    QMutexLocker locker(&m_shared->lock);
    return m_shared->running;
}

std::shared_ptr<AudioProcessSnapshotStream> AudioProcessObserver::snapshots()
{
    auto stream = std::make_shared<AudioProcessSnapshotStream>(1);
    std::optional<AudioProcessSnapshot> current;
    quint64 id = 0;
    {
        QMutexLocker locker(&m_shared->lock);
        id = ++m_shared->nextID;
        m_shared->continuations.emplace(id, stream);
        if (m_shared->running)
            current = m_shared->snapshot;
    }
    // This handler takes the shared lock, which is not recursive. Code holding that lock must
    // therefore not finish a stream or drop its last owner, or it would deadlock.
    stream->setOnTermination([weak = std::weak_ptr<Shared>(m_shared), id] {
        if (const std::shared_ptr<Shared> shared = weak.lock()) {
            QMutexLocker locker(&shared->lock);
            shared->continuations.erase(id);
        }
    });
    if (current)
        stream->yield(*current);
    return stream;
}

void AudioProcessObserver::startObserving()
{
    {
        QMutexLocker locker(&m_shared->lock);
        if (m_shared->running)
            return;
        m_shared->running = true;
    }
    // Listening begins before the first read, so a change between the two still brings a refresh.
    // The forced refresh publishes even a snapshot equal to the stored one, such as an empty list
    // at the first start.
    m_shared->backend->start([weak = std::weak_ptr<Shared>(m_shared)] {
        if (const std::shared_ptr<Shared> shared = weak.lock())
            refresh(shared, false);
    });
    refresh(m_shared, true);
}

void AudioProcessObserver::refresh(const std::shared_ptr<Shared> &shared, bool forced)
{
    // Read outside the lock: the server round trip must not hold up readers.
    AudioProcessSnapshot fresh = shared->backend->readSnapshot();
    std::vector<std::shared_ptr<AudioProcessSnapshotStream>> subscribers;
    {
        QMutexLocker locker(&shared->lock);
        // Observing may have stopped during the read; the result is then dropped.
        if (!shared->running)
            return;
        if (!forced && fresh == shared->snapshot)
            return;
        shared->snapshot = fresh;
        // Owning pointers are gathered under the lock and used after it, so that a stream whose
        // last owner goes meanwhile ends outside the lock.
        for (const auto &[id, weak] : shared->continuations) {
            if (std::shared_ptr<AudioProcessSnapshotStream> stream = weak.lock())
                subscribers.push_back(std::move(stream));
        }
    }
    for (const auto &stream : subscribers)
        stream->yield(fresh);
}

void AudioProcessObserver::stopObserving()
{
    std::vector<std::shared_ptr<AudioProcessSnapshotStream>> subscribers;
    {
        QMutexLocker locker(&m_shared->lock);
        if (m_shared->running) {
            m_shared->running = false;
            for (const auto &[id, weak] : m_shared->continuations) {
                if (std::shared_ptr<AudioProcessSnapshotStream> stream = weak.lock())
                    subscribers.push_back(std::move(stream));
            }
            m_shared->continuations.clear();
        }
    }
    // Called without the lock, since a handler still running in refresh() may need it to return.
    // The streams finish after that, also unlocked, because their termination handlers take it.
    m_shared->backend->stop();
    for (const auto &stream : subscribers)
        stream->finish();
}

// Reports edges only: true, true, false gives callStarted, nothing, callEnded. An input that
// starts during self-recording opens no call, so its end reports nothing either. A call opened
// before self-recording still ends normally.
std::optional<CallActivityReducer::Event> CallActivityReducer::inputRunningChanged(bool running)
{
    if (running == inputRunning)
        return std::nullopt;
    inputRunning = running;
    if (!running) {
        if (!callActive)
            return std::nullopt;
        callActive = false;
        return Event::callEnded;
    }
    if (selfRecording)
        return std::nullopt;
    callActive = true;
    return Event::callStarted;
}

CallActivityMonitor::CallActivityMonitor(std::unique_ptr<InputActivityBackend> backend)
    : m_backend(backend ? std::move(backend) : makeSoundServerInputActivityBackend())
{
}

CallActivityMonitor::~CallActivityMonitor()
{
    stop();
}

void CallActivityMonitor::start()
{
    if (m_device)
        return;
    // Without a default input nothing is stored, so a later start() tries again.
    std::optional<QString> device = m_backend->defaultInput();
    if (!device || device->isEmpty())
        return;
    m_device = device;
    // An input already in use reports callStarted from inside start(), so onEvent has to be set
    // before. An unreadable state leaves the reducer as it was.
    if (const std::optional<bool> running = m_backend->isRunningSomewhere(*m_device))
        updateInputRunning(*running);
    m_listening = true;
    m_backend->startListening([this] { inputChanged(); });
}

void CallActivityMonitor::inputChanged()
{
    if (!m_device)
        return;
    // Follow the default input: a new default is watched from now on and its
    // state counts at once. With no default at all nothing records from it.
    const std::optional<QString> current = m_backend->defaultInput();
    // The old id stays in m_device, which keeps the monitor started and ready for the next default
    // input.
    if (!current || current->isEmpty()) {
        updateInputRunning(false);
        return;
    }
    m_device = current;
    if (const std::optional<bool> running = m_backend->isRunningSomewhere(*m_device))
        updateInputRunning(*running);
}

void CallActivityMonitor::stop()
{
    if (!m_device || !m_listening)
        return;
    m_backend->stopListening();
    m_listening = false;
    m_device.reset();
}

void CallActivityMonitor::updateInputRunning(bool running)
{
    // The reducer advances even when onEvent is empty; that event is not repeated later.
    const std::optional<Event> event = m_reducer.inputRunningChanged(running);
    if (event && onEvent)
        onEvent(*event);
}

void CallActivityMonitor::setSelfRecording(bool recording)
{
    m_reducer.selfRecordingChanged(recording);
}

} // namespace vantor::meeting

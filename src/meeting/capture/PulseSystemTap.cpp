/*
 * Mixes the monitor streams of many sink inputs into one mono IO cycle per clock fragment, and
 * relays changes of the default output. The calls build on each other: createTap opens the clock,
 * createAggregate takes its rate and fragment size to build a Binding shared with the tap's
 * handlers, createIOProc hangs the receiver on that binding, and startDevice sets it going. From
 * then on input reads fill the mixer, and clock reads drain it into the receiver. Status codes are
 * 0 on success.
 */
#include "meeting/capture/PulseSystemTap.h"

#include "platform/AudioDevices.h"
#include "platform/Log.h"
#include "platform/SystemOutputTap.h"

#include <QHash>

#include <mutex>
#include <vector>

VANTOR_DEFINE_LOG(lcPulseSystemTap, "meeting")

namespace vantor::meeting {

// What one binding's reads share, on the tap's thread: the mixer, which
// input holds which slot, the cycle being filled and the cycle buffer, all
// made with the binding.
struct PulseSystemTapBackend::Binding
{
    Binding(quint32 fragmentFrames, double sampleRate)
        : fragment(fragmentFrames)
        , mixer(fragmentFrames, maxInputs)
        , cycles(fragmentFrames, sampleRate)
        , mixed(fragmentFrames, 0.0f)
    {
        // Room for every slot at once, so the table need not rehash while the tap's thread is
        // adding inputs.
        inputSlots.reserve(maxInputs);
    }

    const quint32 fragment;
    SystemTapMixer mixer;
    SystemTapCycleClock cycles;
    // One float per frame. Each cycle overwrites it, so a receiver must copy what it wants to
    // keep.
    std::vector<float> mixed;
    QHash<quint32, int> inputSlots;
    bool overflowLogged = false;

    // Held for the whole callback in deliver(), so replacing or clearing the cycle waits for a
    // running one. The callback must not call createIOProc() or destroyIOProc() itself, as the
    // mutex is not recursive.
    std::mutex cycleLock;
    IOCycle cycle;

    void added(quint32 input)
    {
        // An input that finds no free slot gets no entry in inputSlots, which is why read() and
        // removed() pass over it. The warning comes once per binding, however many more follow.
        if (const std::optional<int> slot = mixer.addInput()) {
            inputSlots.insert(input, *slot);
        } else if (!std::exchange(overflowLogged, true)) {
            qCWarning(lcPulseSystemTap).noquote()
                    << u"systap: more than %1 inputs; sink input %2 is left out"_qs.arg(maxInputs)
                               .arg(input);
        }
    }

    void removed(quint32 input)
    {
        const auto found = inputSlots.constFind(input);
        if (found == inputSlots.cend())
            return;
        mixer.removeInput(*found);
        inputSlots.erase(found);
    }

    void read(quint32 input, const float *samples, quint32 frames)
    {
        const auto found = inputSlots.constFind(input);
        if (found != inputSlots.cend())
            mixer.write(*found, samples, frames);
    }

    void clock(quint32 frames, std::optional<quint64> hostTime, qint64 sampleTime)
    {
        cycles.advance(frames, hostTime, sampleTime,
                       [this](const SystemTapCycleClock::Cycle &cycle) { deliver(cycle); });
    }

    void deliver(const SystemTapCycleClock::Cycle &timing)
    {
        // The rings are drained even when the cycle goes nowhere.
        const bool any = mixer.mixCycle(mixed.data());
        // A cycle without a time would fail the track: before the server's
        // first timing answer nothing is delivered.
        if (!timing.hostTime)
            return;
        AudioTimeStamp time;
        time.sampleTime = double(timing.sampleTime);
        time.hostTime = *timing.hostTime;
        time.flags = AudioTimeStamp::sampleTimeValid | AudioTimeStamp::hostTimeValid;
        std::lock_guard guard(cycleLock);
        // When nothing was mixed the callback still runs, with a null pointer and 0 frames, so the
        // receiver sees the cycle's time either way.
        if (cycle)
            cycle(any ? mixed.data() : nullptr, any ? fragment : 0, time);
    }
};

PulseSystemTapBackend::PulseSystemTapBackend(platform::AudioDeviceService &audio,
                                             const QString &server)
    : m_audio(audio)
    , m_tap(std::make_unique<platform::SystemOutputTap>(server))
{
}

PulseSystemTapBackend::~PulseSystemTapBackend()
{
    // The listener goes first, so that a new default output no longer calls its handler while the
    // stages are taken down, last made first.
    removeOutputListener();
    destroyIOProc();
    destroyAggregate();
    destroyTap();
}

std::optional<QString> PulseSystemTapBackend::defaultOutputUID()
{
    if (const std::optional<platform::AudioDeviceInfo> device = m_audio.defaultOutputDevice())
        return device->uid;
    return std::nullopt;
}

std::optional<QString> PulseSystemTapBackend::defaultOutputName()
{
    if (const std::optional<platform::AudioDeviceInfo> device = m_audio.defaultOutputDevice())
        return device->name;
    return std::nullopt;
}

quint32 PulseSystemTapBackend::translatePID(qint32 pid)
{
    return m_tap->processObject(pid);
}

int PulseSystemTapBackend::installOutputListener(std::function<void()> handler)
{
    QObject::disconnect(m_listener);
    // The service reports input and output changes alike: only a new
    // default output is a route change here.
    auto last = std::make_shared<std::optional<QString>>(defaultOutputUID());
    // The lambda holds the service and not this backend. Its captures are const, so the last uid
    // lives in shared storage it can update.
    platform::AudioDeviceService *const audio = &m_audio;
    m_listener = QObject::connect(audio, &platform::AudioDeviceService::defaultDevicesChanged,
                                  [audio, last, handler = std::move(handler)] {
                                      std::optional<QString> current;
                                      if (const auto device = audio->defaultOutputDevice())
                                          current = device->uid;
                                      // Uid A to A, as when only the input changed, stops here; A
                                      // to none, or none to B, counts as a change.
                                      if (current == *last)
                                          return;
                                      *last = current;
                                      if (handler)
                                          handler();
                                  });
    return m_listener ? 0 : platform::SystemOutputTap::internalStatus;
}

int PulseSystemTapBackend::removeOutputListener()
{
    // The connection has no receiver object to end it, so without this it would last as long as
    // the service.
    if (m_listener)
        QObject::disconnect(m_listener);
    m_listener = {};
    return 0;
}

int PulseSystemTapBackend::createTap(const QString &uid, const QList<quint32> &excluded)
{
    {
        // Only stored here: createAggregate() applies the list when it opens the inputs.
        const std::lock_guard guard(m_excludedLock);
        m_excluded = excluded;
    }
    return m_tap->openClock(uid);
}

int PulseSystemTapBackend::updateTapExclusions(const QList<quint32> &excluded)
{
    const int status = m_tap->setExcluded(excluded);
    // A refused list is not recorded, so the next createAggregate() opens with the one held
    // before.
    if (status == 0) {
        const std::lock_guard guard(m_excludedLock);
        m_excluded = excluded;
    }
    return status;
}

std::optional<PCMFormat> PulseSystemTapBackend::tapFormat()
{
    const std::optional<double> rate = m_tap->sampleRate();
    if (!rate)
        return std::nullopt;
    return PCMFormat {*rate, 1, false};
}

int PulseSystemTapBackend::createAggregate()
{
    const std::optional<double> rate = m_tap->sampleRate();
    const quint32 fragment = m_tap->clockFragmentFrames();
    // Both values come from the clock opened by createTap(); the mixer and its buffers cannot be
    // sized without them.
    if (!rate || fragment == 0)
        return platform::SystemOutputTap::badStateStatus;
    auto binding = std::make_shared<Binding>(fragment, *rate);
    m_binding = binding;
    platform::SystemOutputTap::Handlers handlers;
    // Each handler shares ownership of the binding, so its buffers stay valid for a read even if
    // m_binding has moved on.
    handlers.inputAdded = [binding](quint32 input) { binding->added(input); };
    handlers.inputRemoved = [binding](quint32 input) { binding->removed(input); };
    handlers.inputRead = [binding](quint32 input, const float *samples, quint32 frames) {
        binding->read(input, samples, frames);
    };
    handlers.clockRead = [binding](quint32 frames, std::optional<quint64> hostTime,
                                   qint64 sampleTime) {
        binding->clock(frames, hostTime, sampleTime);
    };
    // Set before the inputs open, so that the first input reported already has a binding to go to.
    m_tap->setHandlers(std::move(handlers));
    // Copied out so that the lock is not held while openInputs() waits on the server.
    QList<quint32> excluded;
    {
        const std::lock_guard guard(m_excludedLock);
        excluded = m_excluded;
    }
    return m_tap->openInputs(excluded);
}

quint32 PulseSystemTapBackend::readBufferFrameSize(int *status)
{
    const quint32 frames = m_tap->clockFragmentFrames();
    if (status)
        *status = m_tap->sampleRate() ? 0 : platform::SystemOutputTap::badStateStatus;
    return frames;
}

int PulseSystemTapBackend::createIOProc(IOCycle cycle)
{
    if (!m_binding)
        return platform::SystemOutputTap::badStateStatus;
    std::lock_guard guard(m_binding->cycleLock);
    m_binding->cycle = std::move(cycle);
    return 0;
}

int PulseSystemTapBackend::startDevice()
{
    return m_tap->start();
}

void PulseSystemTapBackend::stopDevice()
{
    m_tap->stop();
}

void PulseSystemTapBackend::destroyIOProc()
{
    if (!m_binding)
        return;
    // Once the lock is taken no callback is running, and none starts until createIOProc() sets
    // another. Fragments that still arrive are mixed and dropped.
    std::lock_guard guard(m_binding->cycleLock);
    m_binding->cycle = {};
}

void PulseSystemTapBackend::destroyAggregate()
{
    m_tap->closeInputs();
}

void PulseSystemTapBackend::destroyTap()
{
    m_tap->closeClock();
    m_tap->setHandlers({});
    // After this createIOProc() returns badStateStatus until createAggregate() has made a new
    // binding.
    m_binding.reset();
}

} // namespace vantor::meeting

/*
 * Captures from an input backend into the recording sink and watches the signal for silence and
 * low level. start() and restart() build a backend and configure() installs a tap on it; each
 * tapped buffer is analysed, its findings go to the signal stream, and the buffer goes on to the
 * sink's router. The backend, the active flag and the generation are shared under m_stateLock.
 * start(), restart() and stop() raise the generation, so a start overtaken while it was suspended
 * notices this and tears down its own backend. stop() also ends the signal stream for good.
 */
#include "meeting/capture/MicrophoneSource.h"

#include "meeting/recording/ErrorText.h"
#include "meeting/recording/HostTime.h"
#include "platform/AudioDevices.h"
#include "platform/Log.h"

#include <QCoroSignal>

#include <cmath>

VANTOR_DEFINE_LOG(lcMicrophoneSource, "meeting")

namespace vantor::meeting {

namespace {

// The text is the name of the case itself; the empty string is left for a value outside the enum.
QString micSourceErrorText(MicrophoneSourceError::Case errorCase)
{
    switch (errorCase) {
    case MicrophoneSourceError::Case::inputDeviceChangedRepeatedlyDuringStart:
        return QStringLiteral("inputDeviceChangedRepeatedlyDuringStart");
    case MicrophoneSourceError::Case::cancelled:
        return QStringLiteral("cancelled");
    case MicrophoneSourceError::Case::inputUnavailable:
        return QStringLiteral("inputUnavailable");
    }
    return {};
}

// Every sample of every channel exactly 0.0 (NaN is not); no data or no
// frames is not silence.
bool isDigitalSilence(const PCMBuffer &buffer)
{
    const quint32 frames = buffer.frameLength();
    const int channels = buffer.format().channelCount;
    if (frames == 0 || channels <= 0 || buffer.bufferCount() == 0 || !buffer.holdsFrameLength())
        return false;
    // Interleaved data keeps all channels in one buffer, planar data one channel per buffer: 480
    // stereo frames are 960 samples in a single buffer, or 480 in each of two.
    const int perBuffer = buffer.format().interleaved ? channels : 1;
    for (int index = 0; index < buffer.bufferCount(); ++index) {
        const float *samples = buffer.data(index);
        if (!samples)
            return false;
        const qint64 count = qint64(frames) * perBuffer;
        // Stops at the first sample that is not zero, so only a silent buffer is read in full.
        // Negative zero compares equal to 0.0 and counts as silence.
        for (qint64 i = 0; i < count; ++i)
            if (!(samples[i] == 0.0f))
                return false;
    }
    return true;
}

// The RMS over every sample of every channel, summed in double; none
// without data, frames or channels.
std::optional<double> rmsLevel(const PCMBuffer &buffer)
{
    const quint32 frames = buffer.frameLength();
    const int channels = buffer.format().channelCount;
    if (frames == 0 || channels <= 0 || buffer.bufferCount() == 0 || !buffer.holdsFrameLength())
        return std::nullopt;
    const int perBuffer = buffer.format().interleaved ? channels : 1;
    double sum = 0;
    for (int index = 0; index < buffer.bufferCount(); ++index) {
        const float *samples = buffer.data(index);
        if (!samples)
            return std::nullopt;
        const qint64 count = qint64(frames) * perBuffer;
        for (qint64 i = 0; i < count; ++i)
            sum += double(samples[i]) * double(samples[i]);
    }
    // The divisor counts the samples of all channels together. Two mono frames of 0.3 and 0.4 give
    // sqrt(0.25 / 2), about 0.354.
    return std::sqrt(sum / (double(channels) * double(frames)));
}

void logMic(const QString &line, bool error = false)
{
    if (error)
        qCCritical(lcMicrophoneSource).noquote() << line;
    else
        qCInfo(lcMicrophoneSource).noquote() << line;
}

} // namespace

// ---- the activity stream

MicrophoneSignalStream::MicrophoneSignalStream(QObject *parent)
    : QObject(parent)
{
}

// Takes the oldest activity, or none, without waiting. The lock allows a producer on another
// thread to call yield() meanwhile.
std::optional<MicrophoneSignalActivity> MicrophoneSignalStream::tryNext()
{
    std::lock_guard guard(m_lock);
    if (m_buffer.empty())
        return std::nullopt;
    const MicrophoneSignalActivity activity = m_buffer.front();
    m_buffer.pop_front();
    return activity;
}

bool MicrophoneSignalStream::isFinished() const
{
    std::lock_guard guard(m_lock);
    return m_finished;
}

// Loops because changed() carries no value: one signal may stand for several activities or just
// for the end, so buffer and end flag are read again after each wake-up.
QCoro::Task<std::optional<MicrophoneSignalActivity>> MicrophoneSignalStream::next()
{
    while (true) {
        if (auto activity = tryNext())
            co_return activity;
        if (isFinished())
            co_return std::nullopt;
        // For a reader on the stream's own thread, a notification posted after the checks cannot
        // slip past this wait: changed() is emitted from that thread's event loop, which gets its
        // turn only after the coroutine suspends.
        co_await qCoro(this, &MicrophoneSignalStream::changed);
    }
}

void MicrophoneSignalStream::yield(MicrophoneSignalActivity activity)
{
    {
        std::lock_guard guard(m_lock);
        if (m_finished)
            return;
        m_buffer.push_back(activity);
        // Trimmed after the append, so a reader that falls behind loses the oldest activities and
        // keeps the latest.
        while (qsizetype(m_buffer.size()) > limit)
            m_buffer.pop_front();
    }
    // notifyLater() takes m_lock itself, so the scope above releases it first.
    notifyLater();
}

void MicrophoneSignalStream::finish()
{
    {
        std::lock_guard guard(m_lock);
        if (m_finished)
            return;
        m_finished = true;
    }
    notifyLater();
}

void MicrophoneSignalStream::notifyLater()
{
    {
        // One pending call serves a whole burst: while the flag is set, further activities just
        // join the buffer that the woken reader will drain.
        std::lock_guard guard(m_lock);
        if (m_notifyQueued)
            return;
        m_notifyQueued = true;
    }
    // Queued to the reader's thread; dropped if the stream is gone by then.
    QMetaObject::invokeMethod(
            this,
            [this] {
                {
                    // Cleared before the emit, so that an activity arriving while readers react
                    // posts a call of its own. The lock is released by then because a resumed
                    // reader goes straight into tryNext().
                    std::lock_guard guard(m_lock);
                    m_notifyQueued = false;
                }
                Q_EMIT changed();
            },
            Qt::QueuedConnection);
}

MicrophoneSourceError::MicrophoneSourceError(Case errorCase)
    : Error(micSourceErrorText(errorCase))
    , m_case(errorCase)
{
}

// ---- the signal analysis

MicrophoneSource::Analysis::Analysis(double silenceGraceSeconds)
{
    silenceMonitor.graceSeconds = silenceGraceSeconds;
}

// Clears the running sums and the warning flags but keeps grace periods and threshold, so a new
// backend's signal is judged from zero. The two locks are taken one after the other, never nested,
// here as in analyse(), so their order cannot cause a deadlock.
void MicrophoneSource::Analysis::reset()
{
    {
        std::lock_guard guard(silenceLock);
        silenceMonitor.silentSeconds = 0;
        silenceMonitor.warningIssued = false;
    }
    std::lock_guard guard(lowSignalLock);
    lowSignalMonitor.quietSeconds = 0;
    lowSignalMonitor.warningIssued = false;
}

DigitalSilenceMonitor MicrophoneSource::Analysis::silence() const
{
    std::lock_guard guard(silenceLock);
    return silenceMonitor;
}

LowSignalMonitor MicrophoneSource::Analysis::lowSignal() const
{
    std::lock_guard guard(lowSignalLock);
    return lowSignalMonitor;
}

// Feeds one buffer to both monitors and returns at most two activities, the silence result first.
// Each monitor sums the duration of consecutive bad buffers, warns once when the sum reaches its
// grace period, and reports again only after the signal has recovered.
QList<MicrophoneSignalActivity> MicrophoneSource::Analysis::analyse(const PCMBuffer &buffer)
{
    const bool silent = isDigitalSilence(buffer);
    const double rate = buffer.format().sampleRate;
    // A buffer without frames or with an unusable rate has no duration; it neither advances nor
    // resets either monitor.
    const bool timed = buffer.frameLength() > 0 && rate > 0 && std::isfinite(rate);
    // In seconds: 480 frames at 48000 Hz add 0.01, so a grace period of 2 seconds takes about 200
    // such buffers.
    const double duration = timed ? double(buffer.frameLength()) / rate : 0;

    std::optional<MicrophoneSignalActivity> silenceValue;
    bool silenceRecovered = false;
    if (timed) {
        std::lock_guard guard(silenceLock);
        DigitalSilenceMonitor &monitor = silenceMonitor;
        if (silent) {
            // Once the warning is out the sum stops growing; only a buffer with signal opens the
            // next episode.
            if (!monitor.warningIssued) {
                monitor.silentSeconds += duration;
                // With a grace period of 0 the first silent buffer already warns.
                if (monitor.silentSeconds >= monitor.graceSeconds) {
                    monitor.warningIssued = true;
                    silenceValue = MicrophoneSignalActivity::silenceDetected;
                }
            }
        } else {
            // Silence has to be unbroken: a single nonzero sample in a buffer starts the count
            // again, even just short of the grace period.
            monitor.silentSeconds = 0;
            if (monitor.warningIssued) {
                monitor.warningIssued = false;
                silenceValue = MicrophoneSignalActivity::signalDetected;
                silenceRecovered = true;
            }
        }
    }

    std::optional<MicrophoneSignalActivity> lowValue;
    const std::optional<double> level = rmsLevel(buffer);
    if (timed && level) {
        std::lock_guard guard(lowSignalLock);
        LowSignalMonitor &monitor = lowSignalMonitor;
        // A NaN level counts as below the threshold.
        if (*level >= monitor.thresholdLinear) {
            monitor.quietSeconds = 0;
            if (monitor.warningIssued) {
                monitor.warningIssued = false;
                lowValue = MicrophoneSignalActivity::signalDetected;
            }
        } else if (!monitor.warningIssued) {
            // A digitally silent buffer has level 0, so it counts here too whenever the threshold
            // is above 0. The two monitors can therefore both have a warning standing.
            monitor.quietSeconds += duration;
            if (monitor.quietSeconds >= monitor.graceSeconds) {
                monitor.warningIssued = true;
                lowValue = MicrophoneSignalActivity::lowSignalDetected;
            }
        }
    }

    QList<MicrophoneSignalActivity> values;
    if (silenceValue) {
        // Back from silence but still too quiet: the low-signal warning is
        // what holds now.
        if (silenceRecovered) {
            // The low-signal monitor has already taken in this buffer, so its flag is current.
            // This is why the silence result is settled only after both checks have run.
            std::lock_guard guard(lowSignalLock);
            if (lowSignalMonitor.warningIssued)
                silenceValue = MicrophoneSignalActivity::lowSignalDetected;
        }
        values.append(*silenceValue);
    }
    if (lowValue)
        values.append(*lowValue);
    return values;
}

// ---- the source

namespace {

// What one tap's handler works with: its own buffer counter, the source's
// analysis and stream, and the track's sink.
struct MicrophoneTapContext
{
    // configure() makes a new context for each tap, so the buffer count starts at 0 again after a
    // rebind. The shared pointers keep analysis and stream alive for as long as the tap's handler
    // exists.
    explicit MicrophoneTapContext(std::shared_ptr<RecordingSink> sink)
        : router(std::move(sink))
    {
    }

    std::mutex counterLock;
    qint64 counter = 0;
    std::shared_ptr<MicrophoneSource::Analysis> analysis;
    std::shared_ptr<MicrophoneSignalStream> signalStream;
    CaptureCallbackRouter router;
};

// The path of one buffer: count and log it, analyse it, publish what the analysis found, then hand
// it to the sink's router with its capture time.
void handleMicrophoneBuffer(MicrophoneTapContext &context, const PCMBuffer &buffer,
                            const AudioTime &time)
{
    qint64 n = 0;
    {
        std::lock_guard guard(context.counterLock);
        // The count before this buffer: 0 logs the format, 99 logs "buffer #100", 199 logs "buffer
        // #200".
        n = context.counter++;
    }
    if (n == 0)
        logMic(QString::asprintf("mic: first buffer frames=%u fmt=%fHz/%uch", buffer.frameLength(),
                                 buffer.format().sampleRate,
                                 unsigned(std::max(0, buffer.format().channelCount))));
    else if ((n + 1) % 100 == 0)
        logMic(QString::asprintf("mic: buffer #%lld", static_cast<long long>(n + 1)));

    for (MicrophoneSignalActivity value : context.analysis->analyse(buffer))
        context.signalStream->yield(value);

    context.router.deliver(buffer, CaptureCallbackRouter::captureTimestamp(time));
}

} // namespace

// Empty callbacks are replaced by defaults, so the methods call them without checking. The default
// UID provider returns none each time, and start() then sees no device change. A negative or NaN
// grace period becomes 0. The sink may be null, which the methods do check.
MicrophoneSource::MicrophoneSource(std::shared_ptr<RecordingSink> recordingSink,
                                   Provider inputUIDProvider, Provider inputNameProvider,
                                   double silenceGraceSeconds, BackendFactory backendFactory,
                                   std::function<quint64()> hostTimeProvider)
    : m_recordingSink(std::move(recordingSink))
    , m_inputUIDProvider(inputUIDProvider ? std::move(inputUIDProvider)
                                          : Provider([] { return std::optional<QString>(); }))
    , m_inputNameProvider(inputNameProvider ? std::move(inputNameProvider)
                                            : Provider([] { return std::optional<QString>(); }))
    , m_backendFactory(backendFactory ? std::move(backendFactory) : BackendFactory([] {
        return std::unique_ptr<MicrophoneCaptureBackend>(
                new PulseMicrophoneBackend(platform::AudioDeviceService::shared()));
    }))
    , m_hostTimeProvider(hostTimeProvider ? std::move(hostTimeProvider)
                                          : std::function<quint64()>(HostTime::now))
    , m_signals(std::make_shared<MicrophoneSignalStream>())
    , m_analysis(std::make_shared<Analysis>(
              std::isnan(silenceGraceSeconds) ? 0.0 : std::max(0.0, silenceGraceSeconds)))
{
}

MicrophoneSource::~MicrophoneSource()
{
    // No capture thread may outlive the source.
    std::unique_ptr<MicrophoneCaptureBackend> backend;
    {
        // Only the move happens under the lock; the teardown calls into the backend and runs
        // without it.
        std::lock_guard guard(m_stateLock);
        backend = std::move(m_captureState.backend);
    }
    tearDown(backend);
}

std::optional<QString> MicrophoneSource::defaultInputDeviceUID()
{
    if (auto device = platform::AudioDeviceService::shared().defaultInputDevice())
        return device->uid;
    return std::nullopt;
}

std::optional<QString> MicrophoneSource::defaultInputDeviceName()
{
    if (auto device = platform::AudioDeviceService::shared().defaultInputDevice())
        return device->name;
    return std::nullopt;
}

bool MicrophoneSource::enableVoiceProcessing() const
{
    return m_enableVoiceProcessing;
}

// Read by configure(), so a change takes effect with the next backend, not on the one already
// running.
void MicrophoneSource::setEnableVoiceProcessing(bool enable)
{
    m_enableVoiceProcessing = enable;
}

// Asks both providers anew, so it describes the input they report now, which may differ from the
// one the running backend opened.
AudioCaptureRoute MicrophoneSource::currentRoute() const
{
    return AudioCaptureRoute {m_inputUIDProvider(), m_inputNameProvider()};
}

bool MicrophoneSource::isActive() const
{
    std::lock_guard guard(m_stateLock);
    return m_captureState.active;
}

quint64 MicrophoneSource::generation() const
{
    std::lock_guard guard(m_stateLock);
    return m_captureState.generation;
}

// stop() takes the handler away again, so one set before stop() does not carry over to a later
// start().
void MicrophoneSource::setRouteChangeHandler(std::function<void()> handler)
{
    std::lock_guard guard(m_stateLock);
    m_captureState.routeChangeHandler = std::move(handler);
}

// The tap goes before the stream is stopped and the backend destroyed. The pointer is null
// afterwards and null is accepted, so a repeated call, or one after the backend was moved away,
// does nothing.
void MicrophoneSource::tearDown(std::unique_ptr<MicrophoneCaptureBackend> &backend)
{
    if (!backend)
        return;
    backend->removeTap();
    backend->stop();
    backend.reset();
}

void MicrophoneSource::resetMonitors()
{
    m_analysis->reset();
}

// Takes a fresh backend to running capture. It cleans up nothing when it throws: the caller tears
// the backend down. The backend is passed by reference across a suspension, so the caller must
// keep it alive until the task has ended.
QCoro::Task<> MicrophoneSource::configure(MicrophoneCaptureBackend &backend, bool initial)
{
    if (m_enableVoiceProcessing) {
        try {
            backend.enableInputVoiceProcessing();
        } catch (const std::exception &) {
            // Capture goes on without it.
        }
    }
    const PCMFormat format = backend.inputFormat();
    if (!format.isValid())
        throw MicrophoneSourceError(MicrophoneSourceError::Case::inputUnavailable);
    if (m_recordingSink) {
        // The first backend of a start waits for prepare(); a replacement only tells the sink,
        // already prepared, about its format. Either way the sink knows the format before a buffer
        // can arrive.
        if (initial) {
            QCoro::Task<> preparing = m_recordingSink->prepare(format);
            co_await std::move(preparing);
        } else {
            m_recordingSink->updateFormat(format);
        }
    }
    logMic(QString::asprintf("mic: install tap fmt=%fHz/%uch", format.sampleRate,
                             unsigned(format.channelCount)));

    auto context = std::make_shared<MicrophoneTapContext>(m_recordingSink);
    context->analysis = m_analysis;
    context->signalStream = m_signals;
    backend.installTap([context](const PCMBuffer &buffer, const AudioTime &time) {
        handleMicrophoneBuffer(*context, buffer, time);
    });
    // Last on purpose: tap and sink are in place before the first buffer comes.
    backend.start();
}

// Cleans up after a failed start and hands the error back for the caller to rethrow.
std::exception_ptr
MicrophoneSource::startFailure(std::unique_ptr<MicrophoneCaptureBackend> &backend,
                               quint64 generation, std::exception_ptr error)
{
    tearDown(backend);
    {
        std::lock_guard guard(m_stateLock);
        // A newer call owns the state once the generation has moved on. If a start with generation
        // 1 waits in prepare() and stop() raises it to 2, the failure of that start leaves the
        // shared state untouched.
        if (m_captureState.generation == generation) {
            m_captureState.active = false;
            m_captureState.backend.reset();
        }
    }
    logMic(QStringLiteral("mic: engine.start failed ") + errorText(error), true);
    return error;
}

// Starts capture on the current default input and replaces the backend at most once if that input
// changes meanwhile. The backend stays local until everything has succeeded and only then enters
// the shared state.
QCoro::Task<> MicrophoneSource::start()
{
    quint64 generation = 0;
    {
        std::lock_guard guard(m_stateLock);
        // Set before the first suspension, so that a stop() arriving during the start has
        // something to cancel.
        m_captureState.active = true;
        generation = ++m_captureState.generation;
    }

    std::unique_ptr<MicrophoneCaptureBackend> backend = m_backendFactory();
    const std::optional<QString> uidBefore = m_inputUIDProvider();
    std::exception_ptr error;
    try {
        QCoro::Task<> configuring = configure(*backend, true);
        co_await std::move(configuring);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        std::rethrow_exception(startFailure(backend, generation, error));

    if (m_inputUIDProvider() != uidBefore) {
        // The default input changed while the first backend started.
        if (m_recordingSink)
            m_recordingSink->markRouteTransition(m_hostTimeProvider());
        tearDown(backend);
        resetMonitors();
        // The second attempt gets its own reference value. If the input went from A to B during
        // the first attempt, B is expected at the end of the second; finding C there fails the
        // start instead of trying a third time.
        const std::optional<QString> uidBefore2 = m_inputUIDProvider();
        backend = m_backendFactory();
        try {
            QCoro::Task<> configuring = configure(*backend, false);
            co_await std::move(configuring);
        } catch (...) {
            error = std::current_exception();
        }
        if (!error && m_inputUIDProvider() != uidBefore2)
            error = std::make_exception_ptr(MicrophoneSourceError(
                    MicrophoneSourceError::Case::inputDeviceChangedRepeatedlyDuringStart));
        if (error)
            std::rethrow_exception(startFailure(backend, generation, error));
    }

    {
        std::lock_guard guard(m_stateLock);
        // False when stop() or another start() or restart() came in between. The backend then
        // remains local, and startFailure() below tears it down and the start ends as cancelled.
        if (m_captureState.active && m_captureState.generation == generation) {
            m_captureState.backend = std::move(backend);
        } else {
            error = std::make_exception_ptr(
                    MicrophoneSourceError(MicrophoneSourceError::Case::cancelled));
        }
    }
    if (error)
        std::rethrow_exception(startFailure(backend, generation, error));
    logMic(QStringLiteral("mic: engine started"));
}

// Replaces the backend of an active source. Unlike a failed start(), a failure here leaves the
// source active but without a backend, so a later restart() can try again.
QCoro::Task<> MicrophoneSource::restart()
{
    quint64 generation = 0;
    std::unique_ptr<MicrophoneCaptureBackend> old;
    {
        std::lock_guard guard(m_stateLock);
        // Tested under the same lock that raises the generation, so a stopped source is not
        // revived and its generation stays as it was.
        if (!m_captureState.active)
            throw MicrophoneSourceError(MicrophoneSourceError::Case::cancelled);
        generation = ++m_captureState.generation;
        old = std::move(m_captureState.backend);
    }
    // Marked before the old backend goes, so the time given to the sink precedes the gap left by
    // teardown and rebuild.
    if (m_recordingSink)
        m_recordingSink->markRouteTransition(m_hostTimeProvider());
    tearDown(old);
    resetMonitors();

    std::unique_ptr<MicrophoneCaptureBackend> backend = m_backendFactory();
    std::exception_ptr error;
    try {
        QCoro::Task<> configuring = configure(*backend, false);
        co_await std::move(configuring);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        tearDown(backend);
        std::rethrow_exception(error);
    }
    // Decided under the lock but acted on after it, so that the teardown of an overtaken backend
    // runs unlocked.
    bool stored = false;
    {
        std::lock_guard guard(m_stateLock);
        if (m_captureState.active && m_captureState.generation == generation) {
            m_captureState.backend = std::move(backend);
            stored = true;
        }
    }
    if (!stored) {
        tearDown(backend);
        throw MicrophoneSourceError(MicrophoneSourceError::Case::cancelled);
    }
    logMic(QStringLiteral("mic: rebound route uid=")
           + m_inputUIDProvider().value_or(QStringLiteral("missing")));
}

// Can be called repeatedly and while a start or restart is suspended. Raising the generation makes
// the suspended call fail its final check, tear down its own backend and throw cancelled.
void MicrophoneSource::stop()
{
    bool wasFinished = false;
    std::unique_ptr<MicrophoneCaptureBackend> backend;
    std::function<void()> handler;
    {
        std::lock_guard guard(m_stateLock);
        wasFinished = m_captureState.signalStreamFinished;
        m_captureState.active = false;
        m_captureState.signalStreamFinished = true;
        ++m_captureState.generation;
        backend = std::move(m_captureState.backend);
        // Moved to a local so that the handler, with whatever it captured, is destroyed after the
        // lock is released. The member is then emptied explicitly, since a moved-from
        // std::function has no specified content.
        handler = std::move(m_captureState.routeChangeHandler);
        m_captureState.routeChangeHandler = {};
    }
    tearDown(backend);
    // Ends the stream after the teardown, so activities from the last buffers can still be added;
    // a repeated stop() skips this.
    if (!wasFinished)
        m_signals->finish();
}

// ---- the sound server's backend

struct PulseMicrophoneBackend::Impl
{
    // Null when opening failed; openError then holds the reason until start() reports it.
    std::unique_ptr<platform::AudioRecordStream> stream;
    QString openError;
    std::mutex tapLock;
    bool tapInstalled = false;
};

// Opens the stream ahead of start(), because configure() needs its format first. A failure is
// kept, not thrown: the format is then empty, tap calls do nothing and start() throws.
PulseMicrophoneBackend::PulseMicrophoneBackend(platform::AudioDeviceService &audio)
    : d(std::make_unique<Impl>())
{
    try {
        d->stream = audio.openDefaultInputStream(fragmentFrames);
    } catch (const std::exception &e) {
        d->openError = describeError(e);
    }
}

// Both calls may follow a tearDown() that already made them; removeTap() then returns at its flag.
PulseMicrophoneBackend::~PulseMicrophoneBackend()
{
    removeTap();
    stop();
}

PCMFormat PulseMicrophoneBackend::inputFormat() const
{
    if (!d->stream)
        return {};
    const platform::AudioStreamFormat format = d->stream->format();
    // The format is declared interleaved, which is why the tap passes a single pointer for all
    // channels.
    return PCMFormat {format.sampleRate, format.channelCount, true};
}

void PulseMicrophoneBackend::installTap(TapHandler handler)
{
    if (!d->stream)
        return;
    const PCMFormat format = inputFormat();
    // The format is captured by value when the tap is installed, so each chunk is described by
    // that one.
    d->stream->setReader([handler = std::move(handler),
                          format](const platform::AudioCapturedChunk &chunk) {
        // The server lends the samples for the duration of the read only.
        float *const buffers[] = {const_cast<float *>(chunk.samples)};
        // For 480 stereo frames this is 480 * 4 * 2 = 3840 bytes.
        const quint32 bytes = chunk.frames * quint32(sizeof(float)) * quint32(format.channelCount);
        const PCMBuffer buffer = PCMBuffer::borrow(format, chunk.frames, buffers, bytes);
        AudioTime time;
        // Without a host time the sample time is marked invalid as well, although its number is
        // still copied.
        time.hostTimeValid = chunk.hostTime.has_value();
        time.hostTime = chunk.hostTime.value_or(0);
        time.sampleTimeValid = chunk.hostTime.has_value();
        time.sampleTime = chunk.sampleTime;
        handler(buffer, time);
    });
    std::lock_guard guard(d->tapLock);
    d->tapInstalled = true;
}

void PulseMicrophoneBackend::start()
{
    // installTap() passes over a missing stream in silence; here the error kept by the constructor
    // is raised.
    if (!d->stream)
        throw platform::AudioStreamError(d->openError);
    d->stream->start();
}

void PulseMicrophoneBackend::removeTap()
{
    {
        // The flag lets just one caller clear the reader, and the lock covers the flag alone:
        // setReader() runs after it is released.
        std::lock_guard guard(d->tapLock);
        if (!d->tapInstalled)
            return;
        d->tapInstalled = false;
    }
    if (d->stream)
        d->stream->setReader({});
}

void PulseMicrophoneBackend::stop()
{
    if (d->stream)
        d->stream->stop();
}

} // namespace vantor::meeting

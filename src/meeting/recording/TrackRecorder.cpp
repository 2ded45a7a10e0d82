/*
 * Captures one audio track: incoming buffers are placed on a 48 kHz timeline and written to a file
 * by a dedicated thread. prepare() starts that thread; append() admits a buffer under the state
 * lock, gives it a sequence number and a timeline span, then copies and queues it outside the
 * lock. The writer loop compares the numbers and spans it receives with a gap ledger and fills
 * losses with silence. stop() freezes the totals in a token, which finish() passes to the loop
 * before awaiting the single result. Failures are gathered in shared state and mark the recording
 * unusable, while writing continues.
 */
#include "meeting/recording/TrackRecorder.h"

#include "meeting/recording/ErrorText.h"
#include "platform/Log.h"

#include <QFuture>
#include <QPromise>
#include <QThread>

#include <QCoroFuture>

#include <cmath>
#include <limits>

VANTOR_DEFINE_LOG(lcMeetingTrack, "meeting")

namespace vantor::meeting {

namespace {

// 2^63 is exact as a double, whereas the largest qint64 is not, so comparing with >= against this
// value rejects everything that would not fit the cast.
constexpr double twoToThe63 = 9223372036854775808.0;

QString failureDescription(TrackRecordingFailure::Case failureCase, const QString &text,
                           const std::optional<QString> &previous, const QString &current)
{
    using Case = TrackRecordingFailure::Case;
    // A missing previous route is spelled "nil": no previous and a current of "usb" give
    // "micInputRouteChanged(previous: nil, current: usb)".
    const auto routeChange = [&](const char *name) {
        const QString previousText = previous.value_or(QStringLiteral("nil"));
        return QString(QLatin1StringView(name) + QStringLiteral("(previous: ") + previousText
                       + QStringLiteral(", current: ") + current + u')');
    };
    switch (failureCase) {
    case Case::accounting:
        return QStringLiteral("accounting(") + text + u')';
    case Case::writer:
        return QStringLiteral("writer(") + text + u')';
    case Case::systemExclusion:
        return QStringLiteral("systemExclusion(") + text + u')';
    case Case::systemOutputRouteChanged:
        return routeChange("systemOutputRouteChanged");
    case Case::micInputRouteChanged:
        return routeChange("micInputRouteChanged");
    case Case::invalidTimestamp:
        return QStringLiteral("invalidTimestamp");
    case Case::noCapturedAudio:
        return QStringLiteral("noCapturedAudio");
    }
    // Every case above returns. A new enumerator needs its own case, because reaching this line is
    // undefined behaviour.
    Q_UNREACHABLE();
}

QString recorderErrorName(TrackRecorderError::Case errorCase)
{
    switch (errorCase) {
    case TrackRecorderError::Case::alreadyPrepared:
        return QStringLiteral("alreadyPrepared");
    case TrackRecorderError::Case::notPrepared:
        return QStringLiteral("notPrepared");
    case TrackRecorderError::Case::alreadyStopping:
        return QStringLiteral("alreadyStopping");
    case TrackRecorderError::Case::invalidBufferBudget:
        return QStringLiteral("invalidBufferBudget");
    }
    Q_UNREACHABLE();
}

} // namespace

// ---- errors

TrackRecordingFailure::TrackRecordingFailure(Case failureCase, QString description)
    : Error(std::move(description))
    , m_case(failureCase)
{
}

// The text goes in twice: formatted into the error's message, and plain in m_text for code that
// wants only the detail.
TrackRecordingFailure TrackRecordingFailure::accounting(const QString &text)
{
    TrackRecordingFailure f(Case::accounting, failureDescription(Case::accounting, text, {}, {}));
    f.m_text = text;
    return f;
}

TrackRecordingFailure TrackRecordingFailure::writer(const QString &text)
{
    TrackRecordingFailure f(Case::writer, failureDescription(Case::writer, text, {}, {}));
    f.m_text = text;
    return f;
}

TrackRecordingFailure TrackRecordingFailure::systemExclusion(const QString &text)
{
    TrackRecordingFailure f(Case::systemExclusion,
                            failureDescription(Case::systemExclusion, text, {}, {}));
    f.m_text = text;
    return f;
}

// Both routes are kept as values besides the message, so an absent previous route stays distinct
// from one whose name is "nil".
TrackRecordingFailure
TrackRecordingFailure::systemOutputRouteChanged(const std::optional<QString> &previous,
                                                const QString &current)
{
    TrackRecordingFailure f(
            Case::systemOutputRouteChanged,
            failureDescription(Case::systemOutputRouteChanged, {}, previous, current));
    f.m_previous = previous;
    f.m_current = current;
    return f;
}

TrackRecordingFailure
TrackRecordingFailure::micInputRouteChanged(const std::optional<QString> &previous,
                                            const QString &current)
{
    TrackRecordingFailure f(Case::micInputRouteChanged,
                            failureDescription(Case::micInputRouteChanged, {}, previous, current));
    f.m_previous = previous;
    f.m_current = current;
    return f;
}

TrackRecordingFailure TrackRecordingFailure::invalidTimestamp()
{
    return {Case::invalidTimestamp, failureDescription(Case::invalidTimestamp, {}, {}, {})};
}

TrackRecordingFailure TrackRecordingFailure::noCapturedAudio()
{
    return {Case::noCapturedAudio, failureDescription(Case::noCapturedAudio, {}, {}, {})};
}

TrackRecorderError::TrackRecorderError(Case errorCase)
    : Error(recorderErrorName(errorCase))
    , m_case(errorCase)
{
}

InvalidHostClockError::InvalidHostClockError(double ticksPerSecond)
    : Error(QStringLiteral("Invalid host clock rate: %1 ticks per second").arg(ticksPerSecond))
{
}

// ---- state

struct TrackRecorder::ProducerState
{
    // Set by prepare() before the writer exists, to claim the recorder, and taken back if the
    // writer cannot be created.
    bool prepared = false;
    // Whether admit() takes buffers. It is off until the writer exists, during a route change,
    // after recordFailure() and after stop().
    bool accepting = false;
    // Set once by stop() and never cleared, so a stopped recorder cannot be prepared again.
    bool stopping = false;
    // Shared, so that an append() or finish() that copied the pointer can go on using the queue
    // after the state has dropped it.
    std::shared_ptr<Queue> queue;
    // Rate of the timeline; toTimeline() converts source frames at sourceSampleRate to this rate.
    double sampleRate = 48000;
    double sourceSampleRate = 0;
    // Number for the next admitted buffer, and therefore also the exclusive end of the numbers
    // given out, as stop() reports it.
    quint64 nextSequence = 0;
    std::optional<quint64> firstHostTime;
    std::optional<quint64> lastHostTime;
    std::optional<qint64> firstSampleTime;
    std::optional<qint64> lastSampleTime;
    // Exclusive end of the timeline so far: the start of the last admitted buffer plus its length,
    // or the stop time when stop() extends the track.
    std::optional<qint64> finalSampleTime;
    // The origin pair is set by the first buffer and survives route changes, so host times can
    // still be turned into positions after a device has restarted its sample counter.
    std::optional<quint64> timelineOriginHostTime;
    std::optional<qint64> timelineOriginSampleTime;
    // The route anchor pair: a source sample time and its place on the timeline. Both are set or
    // both are empty; empty makes the next buffer choose a new anchor.
    std::optional<qint64> routeSourceSampleTime;
    std::optional<qint64> routeTimelineSampleTime;
    // Reason handed to each admitted chunk until one carrying it has been queued.
    std::optional<CaptureGapReason> pendingGapReason;
    // Counts route changes, so that append() can tell whether the reason it delivered is still the
    // newest one.
    quint64 routeGeneration = 0;
    // The first failure is normally kept, since later ones are often its consequences; only a
    // writer that cannot be created replaces an earlier one.
    std::optional<TrackRecordingFailure> failure;
    // What the first stop handed out; later stops hand it out again.
    std::optional<TrackStopToken> stopToken;
    // Stopped before any writer existed; finish() then leaves an empty file.
    bool stoppedUnprepared = false;
    // Keeps a repeated finish() from creating the empty file again.
    bool emptyFileWritten = false;

    // Reads the flags without locking, so the caller must hold m_stateLock.
    void requirePreparedAndNotStopping() const
    {
        if (!prepared)
            throw TrackRecorderError(TrackRecorderError::Case::notPrepared);
        if (stopping)
            throw TrackRecorderError(TrackRecorderError::Case::alreadyStopping);
    }

    void clearRouteAnchor()
    {
        routeSourceSampleTime.reset();
        routeTimelineSampleTime.reset();
    }
};

// One admitted buffer: where it goes and what it carries.
struct TrackRecorder::Admission
{
    std::shared_ptr<Queue> queue;
    quint64 sequence = 0;
    // Timeline position of the track's very first admitted buffer, the same for every chunk. The
    // writer loop starts its ledger there even if that first buffer was lost.
    qint64 captureStart = 0;
    qint64 sampleTime = 0;
    // Length in timeline frames, which differs from the buffer's own frame count when the source
    // rate is not 48 kHz.
    qint64 frameLength = 0;
    std::optional<CaptureGapReason> gapReason;
    quint64 routeGeneration = 0;
};

// The one-shot result of the track: the first resolve wins; every finish()
// awaits the same future.
class TrackRecorder::Completion
{
public:
    Completion()
    {
        m_promise.start();
        m_future = m_promise.future();
    }

    void resolve(const TrackRecording &recording)
    {
        {
            // The lock covers only the flag. finish() and the writer thread may both try to
            // resolve, and a second result must not reach the promise.
            std::lock_guard lock(m_lock);
            if (m_resolved)
                return;
            m_resolved = true;
        }
        // Waiters are woken outside the lock.
        m_promise.addResult(recording);
        m_promise.finish();
    }

    QFuture<TrackRecording> future() const { return m_future; }

private:
    std::mutex m_lock;
    bool m_resolved = false;
    QPromise<TrackRecording> m_promise;
    QFuture<TrackRecording> m_future;
};

// ---- recorder

TrackRecorder::TrackRecorder(TrackRecorderConfiguration configuration)
    : m_config(std::move(configuration))
    , m_state(std::make_unique<ProducerState>())
    , m_completion(std::make_unique<Completion>())
{
    // hostTimeToTimeline() divides by this rate, so zero, negative and non-finite values are
    // refused before any track exists.
    if (!std::isfinite(m_config.hostTicksPerSecond) || m_config.hostTicksPerSecond <= 0)
        throw InvalidHostClockError(m_config.hostTicksPerSecond);
}

TrackRecorder::~TrackRecorder()
{
    // The writer thread uses this object, so destruction ends its loop and waits for it. The
    // finish request carries no snapshot, so no trailing gap is computed for it. The join runs
    // even without a queue, because a thread whose writer failed may still be on its way out.
    std::shared_ptr<Queue> queue;
    {
        std::lock_guard lock(m_stateLock);
        queue = m_state->queue;
    }
    if (queue)
        queue->requestFinish(std::nullopt);
    joinWriterThread();
}

QString TrackRecorder::writerThreadName(TrackSource source)
{
    return QStringLiteral("run.morvane.quillmar.meeting-writer.") + wireString(source);
}

// Bytes of audio the queue may hold: rate times bytes per frame times seconds, rounded up. At
// 48000 Hz, 8 bytes per interleaved frame and 2 seconds this is 768000. An override replaces the
// calculation but must be positive.
qint64 TrackRecorder::bufferBudget(const PCMFormat &format) const
{
    if (m_config.maxWeightOverride) {
        if (*m_config.maxWeightOverride > 0)
            return *m_config.maxWeightOverride;
        throw TrackRecorderError(TrackRecorderError::Case::invalidBufferBudget);
    }
    if (!std::isfinite(format.sampleRate) || format.sampleRate <= 0)
        throw TrackRecorderError(TrackRecorderError::Case::invalidBufferBudget);
    // For planar audio the per-frame size is taken as that of one channel and multiplied by the
    // channel count: 4 bytes and 2 channels give 8.
    const qint64 bytesPerFrame = format.interleaved
            ? format.bytesPerFrame()
            : format.bytesPerFrame() * std::max(1, format.channelCount);
    const double budget =
            std::ceil(format.sampleRate * double(bytesPerFrame) * m_config.bufferSeconds);
    if (!std::isfinite(budget) || budget < 1 || budget >= twoToThe63)
        throw TrackRecorderError(TrackRecorderError::Case::invalidBufferBudget);
    return qint64(budget);
}

QCoro::Task<> TrackRecorder::prepare(PCMFormat sourceFormat)
{
    // The limits are checked before any state changes, so a refused budget leaves the recorder
    // unprepared and free for another attempt.
    const qint64 budget = bufferBudget(sourceFormat);
    if (m_config.maxElementCount < 1)
        throw TrackRecorderError(TrackRecorderError::Case::invalidBufferBudget);
    auto queue = std::make_shared<Queue>(m_config.maxElementCount, budget);
    {
        std::lock_guard lock(m_stateLock);
        if (m_state->stopping)
            throw TrackRecorderError(TrackRecorderError::Case::alreadyStopping);
        if (m_state->prepared)
            throw TrackRecorderError(TrackRecorderError::Case::alreadyPrepared);
        // Claimed under the lock before the writer is created, so a second prepare() running
        // meanwhile gets alreadyPrepared instead of starting another thread.
        m_state->prepared = true;
        m_state->queue = queue;
        m_state->sourceSampleRate = sourceFormat.sampleRate;
    }

    // The writer is created on the track's own thread, which then runs the
    // writer loop until the finish event.
    auto ready = std::make_shared<QPromise<std::exception_ptr>>();
    ready->start();
    QFuture<std::exception_ptr> created = ready->future();
    {
        std::lock_guard lock(m_threadLock);
        if (m_writerThread)
            m_writerThread->wait(); // an earlier attempt whose writer failed
        // The queue, format and promise are captured by value because the thread outlives this
        // coroutine. An exception from the factory travels back as an ordinary result and is
        // rethrown here, on the caller's side.
        m_writerThread.reset(QThread::create([this, sourceFormat, queue, ready] {
            runWriter(sourceFormat, queue, [ready](std::exception_ptr error) {
                ready->addResult(error);
                ready->finish();
            });
        }));
        m_writerThread->setObjectName(writerThreadName(m_config.source));
        m_writerThread->start();
    }
    // Awaited with both locks released: the writer thread needs m_stateLock before it can answer.
    const std::exception_ptr error = co_await created;
    if (error)
        std::rethrow_exception(error);
}

// Closes the track until updateFormat() reopens it. Buffers arriving in between get no sequence
// number, so the interruption shows only as a jump in timeline position. Unlike updateFormat(), a
// call before prepare() or after stop() is ignored rather than an error.
void TrackRecorder::markRouteTransition(quint64)
{
    std::lock_guard lock(m_stateLock);
    ProducerState &s = *m_state;
    if (!s.prepared || s.stopping)
        return;
    s.accepting = false;
    s.clearRouteAnchor();
    s.pendingGapReason = CaptureGapReason::routeTransition;
    ++s.routeGeneration;
}

void TrackRecorder::updateFormat(const PCMFormat &format)
{
    std::lock_guard lock(m_stateLock);
    ProducerState &s = *m_state;
    s.requirePreparedAndNotStopping();
    // The pending routeTransition reason stays for the first chunk after the
    // change, which the host clock positions.
    s.sourceSampleRate = format.sampleRate;
    // The new device may count samples from anywhere, so the old anchor must go; admit() then
    // places the next buffer by host time.
    s.clearRouteAnchor();
    s.accepting = true;
}

// For failures that end capture: later buffers are refused, while those already queued are still
// written.
void TrackRecorder::recordFailure(const TrackRecordingFailure &failure)
{
    std::lock_guard lock(m_stateLock);
    if (!m_state->failure)
        m_state->failure = failure;
    m_state->accepting = false;
}

// For failures that spoil the track but let capture go on, so that its audio is kept. Takes
// m_stateLock, so it must not be called with that lock held.
void TrackRecorder::recordFailureIfNone(const TrackRecordingFailure &failure)
{
    std::lock_guard lock(m_stateLock);
    if (!m_state->failure)
        m_state->failure = failure;
}

// Converts a count of source frames to timeline frames: 441 frames at 44100 Hz become 480 at 48000
// Hz. Unusable rates yield nothing instead of dividing by zero. The caller holds m_stateLock.
std::optional<qint64> TrackRecorder::toTimeline(qint64 sourceFrames) const
{
    const ProducerState &s = *m_state;
    if (!std::isfinite(s.sampleRate) || s.sampleRate <= 0 || !std::isfinite(s.sourceSampleRate)
        || s.sourceSampleRate <= 0)
        return std::nullopt;
    return nearestInt64(s.sampleRate * double(sourceFrames) / s.sourceSampleRate);
}

// Places a buffer on the timeline and reserves its sequence number. The caller holds m_stateLock.
// An empty result means the buffer is dropped, either quietly because the track is closed, or with
// an accounting failure recorded.
std::optional<TrackRecorder::Admission> TrackRecorder::admit(const PCMBuffer &buffer,
                                                             const CaptureTimestamp &timestamp)
{
    ProducerState &s = *m_state;
    // Writes the failure directly because recordFailureIfNone() would take m_stateLock, which is
    // already held here.
    const auto fail = [&s](const CaptureAccountingError &error) -> std::optional<Admission> {
        if (!s.failure)
            s.failure = TrackRecordingFailure::accounting(error.message());
        return std::nullopt;
    };
    if (!s.prepared || !s.accepting || s.stopping || !s.queue)
        return std::nullopt;

    // A new buffer rate is a route change without notice.
    const double bufferRate = buffer.format().sampleRate;
    if (!(bufferRate == s.sourceSampleRate)) {
        s.sourceSampleRate = bufferRate;
        s.clearRouteAnchor();
        s.pendingGapReason = CaptureGapReason::routeTransition;
        ++s.routeGeneration;
    }

    const quint64 H = timestamp.hostTime;
    const qint64 S = timestamp.sampleTime;
    const qint64 N = qint64(buffer.frameLength());
    qint64 T = 0;
    qint64 d = 0;
    if (s.routeSourceSampleTime && s.routeTimelineSampleTime) {
        // Stays empty if the distance overflows or cannot be converted; both are reported as a
        // regressed sample time.
        std::optional<qint64> offset;
        if (!qSubOverflow(S, *s.routeSourceSampleTime, &d))
            offset = toTimeline(d);
        if (!offset)
            return fail(CaptureAccountingError::sampleTimeRegressed(*s.routeSourceSampleTime, S));
        if (qAddOverflow(*s.routeTimelineSampleTime, *offset, &T))
            return fail(CaptureAccountingError::arithmeticOverflow());
    } else {
        if (!s.timelineOriginHostTime) {
            // The track's first buffer anchors the timeline.
            const auto t = toTimeline(S);
            if (!t)
                return fail(CaptureAccountingError::arithmeticOverflow());
            T = *t;
            s.timelineOriginHostTime = H;
            s.timelineOriginSampleTime = T;
        } else {
            // After a route change the host clock says where the new route
            // starts, never before audio already placed.
            if (H < *s.timelineOriginHostTime)
                return fail(CaptureAccountingError::arithmeticOverflow());
            // With an origin at frame 48000, a route starting 2 seconds later lands at 48000 +
            // 96000 = 144000. If audio already reaches 144200, the new route starts at 144200
            // instead, so nothing overlaps.
            const auto t = hostTimeToTimeline(H);
            if (!t || qAddOverflow(*t, *s.timelineOriginSampleTime, &T))
                return fail(CaptureAccountingError::arithmeticOverflow());
            if (s.finalSampleTime)
                T = std::max(T, *s.finalSampleTime);
        }
        s.routeSourceSampleTime = S;
        s.routeTimelineSampleTime = T;
        d = 0;
    }

    // Offsets from the anchor, not each buffer alone, so that consecutive
    // buffers tile the timeline exactly.
    qint64 dEnd = 0;
    qint64 L = 0;
    // A negative d means the buffer lies before its anchor; an anchoring buffer has d = 0.
    if (N <= 0 || d < 0 || qAddOverflow(d, N, &dEnd))
        return fail(CaptureAccountingError::invalidFrameLength(N));
    // Both ends are converted and then subtracted. Buffers of 512 frames at 44100 Hz end at
    // 557.28, 1114.56 and 1671.84, so their lengths become 557, 558 and 557, totalling 1672.
    // Rounding each alone would give 1671 and slowly drift.
    const auto start = toTimeline(d);
    const auto end = toTimeline(dEnd);
    // A buffer too short to cover a timeline frame is refused: one frame at 192000 Hz is a quarter
    // of a frame, and both ends can round to 0.
    if (!start || !end || qSubOverflow(*end, *start, &L) || L <= 0)
        return fail(CaptureAccountingError::invalidFrameLength(N));

    qint64 finalSampleTime = 0;
    // The highest sequence number is never given out, because the exclusive end after it would
    // wrap to zero.
    if (s.nextSequence == std::numeric_limits<quint64>::max()
        || qAddOverflow(T, L, &finalSampleTime))
        return fail(CaptureAccountingError::arithmeticOverflow());

    // The reported times and the sequence number advance only after all checks have passed, so a
    // refused buffer leaves no hole in the numbering.
    if (!s.firstHostTime) {
        s.firstHostTime = H;
        s.firstSampleTime = T;
    }
    s.lastHostTime = H;
    s.lastSampleTime = T;
    s.finalSampleTime = finalSampleTime;
    const quint64 sequence = s.nextSequence++;
    return Admission {s.queue, sequence,           *s.firstSampleTime, T,
                      L,       s.pendingGapReason, s.routeGeneration};
}

// Host ticks since the timeline's origin in timeline frames, within [0, 2^63).
std::optional<qint64> TrackRecorder::hostTimeToTimeline(quint64 hostTime) const
{
    // The caller holds m_stateLock and has checked that an origin exists and that hostTime is not
    // before it; otherwise the unsigned subtraction would wrap. At 24000000 ticks per second,
    // 12000000 ticks after the origin are 24000 frames.
    const ProducerState &s = *m_state;
    const auto frames = nearestInt64(double(hostTime - *s.timelineOriginHostTime) * s.sampleRate
                                     / m_config.hostTicksPerSecond);
    if (!frames || *frames < 0)
        return std::nullopt;
    return frames;
}

void TrackRecorder::append(const PCMBuffer &buffer, std::optional<CaptureTimestamp> timestamp)
{
    // Without a timestamp the buffer cannot be placed, so it gets no sequence number and the track
    // is marked as failed.
    if (!timestamp) {
        recordFailureIfNone(TrackRecordingFailure::invalidTimestamp());
        return;
    }
    // Checked before admit(), which would otherwise take a bad rate for a route change and store
    // it as the source rate.
    const double rate = buffer.format().sampleRate;
    if (buffer.frameLength() == 0 || !std::isfinite(rate) || rate <= 0) {
        recordFailureIfNone(TrackRecordingFailure::accounting(
                CaptureAccountingError::invalidFrameLength(buffer.frameLength()).message()));
        return;
    }

    std::optional<Admission> admitted;
    {
        std::lock_guard lock(m_stateLock);
        admitted = admit(buffer, *timestamp);
    }
    if (!admitted)
        return;
    // An ordinary lost chunk is left for the ledger to count. Losing one that carries a route
    // transition fails the track as well, because the reason is lost with it.
    const bool routeTransition = admitted->gapReason == CaptureGapReason::routeTransition;

    // The sequence number and timeline span stay consumed whatever happens
    // next; a chunk that goes missing here becomes a gap in the writer loop.
    std::optional<PCMBuffer> copy = m_config.copyBuffer(buffer);
    if (!copy) {
        if (routeTransition)
            recordFailureIfNone(TrackRecordingFailure::accounting(
                    QStringLiteral("buffer copy failed during route transition")));
        return;
    }
    // At least 1, so that every chunk counts against the queue's weight limit, even one reporting
    // no bytes.
    const qint64 weight = std::max<qint64>(1, copy->totalByteSize());
    CapturedAudioChunk chunk {AudioChunkMeta {m_config.source, admitted->sequence,
                                              timestamp->hostTime, admitted->sampleTime,
                                              admitted->frameLength, admitted->gapReason},
                              admitted->captureStart, std::move(*copy)};
    if (admitted->queue->tryEnqueue(std::move(chunk), weight)) {
        // The reason is cleared only once its chunk is queued. If generation 3 was admitted and a
        // route change has since made it 4, the pending reason belongs to the new change and must
        // stay.
        if (admitted->gapReason) {
            // A newer route change keeps its own reason pending.
            std::lock_guard lock(m_stateLock);
            if (m_state->routeGeneration == admitted->routeGeneration)
                m_state->pendingGapReason.reset();
        }
    } else if (routeTransition) {
        recordFailureIfNone(TrackRecordingFailure::accounting(
                QStringLiteral("buffer queue overflowed during route transition")));
    }
}

// Closes the track and fixes its totals under the lock, so no buffer can be admitted after the
// snapshot. The writer is not told here; that happens when the token reaches finish().
TrackStopToken TrackRecorder::stop(std::optional<quint64> atHostTime)
{
    std::lock_guard lock(m_stateLock);
    ProducerState &s = *m_state;
    // Stopping twice is harmless: a meeting whose other track failed to stop
    // can ask again.
    if (s.stopping)
        return *s.stopToken;
    s.accepting = false;
    s.stopping = true;
    // A track that was never prepared (the system route of a microphone-only
    // recording) captured nothing; it must not keep the meeting from ending.
    if (!s.prepared) {
        s.stoppedUnprepared = true;
        if (!s.failure)
            s.failure = TrackRecordingFailure::noCapturedAudio();
        // A token without a snapshot tells finish() and the writer loop that there is no timeline
        // to report.
        s.stopToken = TrackStopToken {};
        return *s.stopToken;
    }

    // A track inside a device change when the meeting stops still reaches the
    // stop time, filled with silence that counts as a route transition.
    CaptureGapReason trailing = CaptureGapReason::captureLoss;
    // Needs audio already placed, since the silence is measured from its end. With the origin at
    // 0, audio up to 96000 and a stop at 2.5 seconds, g is 120000 and the ledger is left 24000
    // frames to account for.
    if (s.pendingGapReason == CaptureGapReason::routeTransition && atHostTime
        && s.timelineOriginHostTime && *atHostTime >= *s.timelineOriginHostTime
        && s.finalSampleTime) {
        const auto t = hostTimeToTimeline(*atHostTime);
        qint64 g = 0;
        if (t && !qAddOverflow(*t, *s.timelineOriginSampleTime, &g) && g > *s.finalSampleTime) {
            s.lastHostTime = *atHostTime;
            s.lastSampleTime = g;
            s.finalSampleTime = g;
            trailing = CaptureGapReason::routeTransition;
        }
    }

    // Prepared, but no buffer was ever admitted. The writer exists in this case, so finish() still
    // goes through the loop, which closes the file.
    if (!s.firstHostTime || !s.lastHostTime || !s.firstSampleTime || !s.lastSampleTime
        || !s.finalSampleTime) {
        if (!s.failure)
            s.failure = TrackRecordingFailure::noCapturedAudio();
        s.stopToken = TrackStopToken {};
        return *s.stopToken;
    }
    // Trailing silence uses no sequence number, so nextSequence remains the exclusive end of the
    // real chunks.
    s.stopToken = TrackStopToken {TrackCaptureSnapshot {
            m_config.source, s.sampleRate, *s.firstHostTime, *s.lastHostTime, *s.firstSampleTime,
            *s.lastSampleTime, s.nextSequence, *s.finalSampleTime, trailing}};
    return *s.stopToken;
}

QCoro::Task<TrackRecording> TrackRecorder::finish(TrackStopToken stopToken)
{
    std::shared_ptr<Queue> queue;
    {
        std::lock_guard lock(m_stateLock);
        queue = m_state->queue;
    }
    if (queue) {
        // Requested before the queue is checked again. A failing writer does the reverse: it drops
        // the queue, then looks for a request. Whichever order the threads run in, at least one
        // side sees the other and resolves the result; if both do, the first wins.
        queue->requestFinish(stopToken.snapshot);
        // The writer may have failed to start meanwhile; then no loop is
        // left to answer.
        std::lock_guard lock(m_stateLock);
        if (m_state->queue != queue)
            queue.reset();
    }
    if (!queue) {
        // Nothing was prepared (or the writer never started): nothing will
        // arrive, so answer now instead of waiting for ever.
        writeEmptyTrackFileIfStoppedUnprepared();
        m_completion->resolve(recordingWithoutSnapshot());
    }
    QFuture<TrackRecording> result = m_completion->future();
    TrackRecording recording = co_await result;
    // The result arrives just before the writer thread ends; waiting for it means no writer is
    // running once finish() returns.
    joinWriterThread();
    co_return recording;
}

void TrackRecorder::writeEmptyTrackFileIfStoppedUnprepared()
{
    {
        std::lock_guard lock(m_stateLock);
        ProducerState &s = *m_state;
        // A track that failed for another reason, such as a writer that could not be created, gets
        // no empty file.
        if (!s.stoppedUnprepared || s.emptyFileWritten || !s.failure
            || s.failure->failureCase() != TrackRecordingFailure::Case::noCapturedAudio)
            return;
        // Claimed under the lock, but the file is created after releasing it, because a failure
        // there is recorded through recordFailureIfNone(), which locks again.
        s.emptyFileWritten = true;
    }
    // A track that captured nothing still has its (empty) file, so that the
    // other track can be sealed beside it.
    try {
        std::unique_ptr<TrackPCMWriting> writer =
                m_config.writerFactory(m_config.fileURL, CAFTrackWriter::outputFormat());
        if (writer)
            writer->close();
    } catch (...) {
        recordFailureIfNone(TrackRecordingFailure::writer(errorText(std::current_exception())));
    }
}

void TrackRecorder::joinWriterThread()
{
    // A lock of its own: the writer thread takes m_stateLock while finishing, so waiting for it
    // with that lock held would deadlock.
    std::lock_guard lock(m_threadLock);
    if (m_writerThread)
        m_writerThread->wait();
}

// Result for a track without totals: frame counts and times stay zero, and it is never usable.
// Takes m_stateLock itself, so callers must not hold it.
TrackRecording TrackRecorder::recordingWithoutSnapshot()
{
    std::lock_guard lock(m_stateLock);
    TrackRecording recording;
    recording.rawFileURL = m_config.fileURL;
    recording.clock.source = m_config.source;
    recording.clock.sampleRate = m_state->sampleRate;
    recording.usable = false;
    recording.failure = m_state->failure.value_or(TrackRecordingFailure::noCapturedAudio());
    return recording;
}

// Body of the writer thread. It calls `prepared` exactly once, with the error or with null,
// because prepare() is suspended until then.
void TrackRecorder::runWriter(const PCMFormat &sourceFormat, const std::shared_ptr<Queue> &queue,
                              const std::function<void(std::exception_ptr)> &prepared)
{
    std::unique_ptr<TrackPCMWriting> writer;
    std::exception_ptr error;
    try {
        writer = m_config.writerFactory(m_config.fileURL, sourceFormat);
        // A factory that returns nothing is treated like one that throws, so both take the same
        // failure path.
        if (!writer)
            throw AudioFileError(QStringLiteral("create"), m_config.fileURL.toLocalFile(),
                                 QStringLiteral("no writer"));
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        const QString text = errorText(error);
        {
            std::lock_guard lock(m_stateLock);
            // Reset before prepare() is answered, so that a caller retrying at once is not turned
            // away as already prepared.
            m_state->prepared = false;
            m_state->queue.reset();
            m_state->failure = TrackRecordingFailure::writer(text);
        }
        qCWarning(lcMeetingTrack).noquote()
                << platform::LogLine(QStringLiteral("meeting"),
                                     QStringLiteral("track writer failed"))
                           .kv(u"track", wireString(m_config.source))
                           .kv(u"error", text);
        prepared(error);
        // A finish() that found the queue before it was dropped waits for an
        // answer no loop will give.
        if (queue->isFinishRequested())
            m_completion->resolve(recordingWithoutSnapshot());
        return;
    }
    {
        std::lock_guard lock(m_stateLock);
        // If stop() came first this has no effect on capture, since admit() also checks
        // `stopping`.
        m_state->accepting = true;
    }
    prepared(nullptr);
    runWriterLoop(*writer, *queue);
}

// Runs until the finish event. Errors in the ledger or the writer are recorded and the loop
// continues, so one bad chunk does not cost the rest of the audio.
void TrackRecorder::runWriterLoop(TrackPCMWriting &writer, Queue &queue)
{
    std::optional<GapLedger> ledger;
    // Fills the gaps the ledger added from `firstNew` on with silence.
    const auto writeGapSilence = [&](qsizetype firstNew) {
        // Caught here so that a failed silence write does not end the loop and leave finish()
        // without an answer.
        try {
            for (qsizetype i = firstNew; i < ledger->gaps().size(); ++i)
                writer.writeSilence(ledger->gaps()[i].droppedFrames);
        } catch (...) {
            recordFailureIfNone(TrackRecordingFailure::writer(errorText(std::current_exception())));
        }
    };

    std::optional<TrackCaptureSnapshot> snapshot;
    for (;;) {
        auto event = queue.nextEvent();
        if (event.eventCase() == Queue::Event::Case::finish) {
            snapshot = std::move(event.payload());
            break;
        }
        CapturedAudioChunk &chunk = event.element();
        // Starts at sequence 0 and the track's true first position. If the first buffer of 480
        // frames was lost, the first chunk seen has sequence 1 and lies 480 frames after that
        // start, so the loss can be counted.
        if (!ledger)
            ledger.emplace(m_config.source, 0, chunk.captureStartSampleTime);
        // Remembered so that only gaps added by this chunk are filled, and before its audio is
        // written, which keeps the file in timeline order.
        const qsizetype gapsBefore = ledger->gaps().size();
        bool accepted = false;
        try {
            ledger->accept(chunk.meta);
            accepted = true;
        } catch (const CaptureAccountingError &e) {
            recordFailureIfNone(TrackRecordingFailure::accounting(e.message()));
        }
        if (accepted)
            writeGapSilence(gapsBefore);
        // The chunk is written whatever the ledger said; a failed track is
        // never retried but keeps its audio.
        try {
            // The length asked for is in timeline frames: 512 source frames at 44100 Hz must come
            // out as the 557 or 558 that admit() reserved. Any other count would shift all later
            // audio, so it is recorded as a failure.
            const quint32 written = writer.write(chunk.buffer, chunk.meta.frameLength);
            if (qint64(written) != chunk.meta.frameLength)
                throw CAFTrackWriterError::conversionFailed(
                        QStringLiteral("expected %1 frames, wrote %2")
                                .arg(chunk.meta.frameLength)
                                .arg(written));
        } catch (...) {
            recordFailureIfNone(TrackRecordingFailure::writer(errorText(std::current_exception())));
        }
    }

    if (snapshot) {
        // No chunk reached the loop although some were admitted, so the whole span has to be
        // accounted for from its first position.
        if (!ledger)
            ledger.emplace(m_config.source, 0, snapshot->firstSampleTime);
        const qsizetype gapsBefore = ledger->gaps().size();
        try {
            // Compares what arrived with the totals from stop(). This finds chunks lost at the
            // very end, which no later chunk could reveal, and the silence up to the stop time.
            ledger->finish(snapshot->finalSequenceExclusive, snapshot->finalSampleTime,
                           snapshot->trailingGapReason);
            writeGapSilence(gapsBefore);
        } catch (const CaptureAccountingError &e) {
            recordFailureIfNone(TrackRecordingFailure::accounting(e.message()));
        }
    }

    try {
        // Closed before the failure is read below, so that an error while completing the file
        // still makes the track unusable.
        writer.close();
    } catch (...) {
        // A file that could not be completed is not a usable track.
        recordFailureIfNone(TrackRecordingFailure::writer(errorText(std::current_exception())));
    }

    TrackRecording recording;
    if (!snapshot) {
        recording = recordingWithoutSnapshot();
    } else {
        qint64 totalFrames = 0;
        // The end is exclusive, so first 100 and final 48100 give 48000 frames, silence included.
        if (qSubOverflow(snapshot->finalSampleTime, snapshot->firstSampleTime, &totalFrames)
            || totalFrames < 0) {
            totalFrames = 0;
            recordFailureIfNone(TrackRecordingFailure::accounting(
                    CaptureAccountingError::arithmeticOverflow().message()));
        }
        recording.rawFileURL = m_config.fileURL;
        // The ledger exists here, since the snapshot branch above creates it if no chunk did.
        recording.clock = TrackClock {
                m_config.source,          snapshot->sampleRate,   totalFrames,
                snapshot->firstHostTime,  snapshot->lastHostTime, snapshot->firstSampleTime,
                snapshot->lastSampleTime, ledger->droppedFrames()};
        recording.gaps = ledger->gaps();
        {
            std::lock_guard lock(m_stateLock);
            recording.failure = m_state->failure;
        }
        // Both conditions count: a track without any failure can still have gaps that the drop
        // policy does not allow.
        recording.usable = !recording.failure && DropPolicy::isUsable(recording.gaps);
    }

    auto line = platform::LogLine(QStringLiteral("meeting"), QStringLiteral("track finished"))
                        .kv(u"track", wireString(m_config.source))
                        .kv(u"frames", recording.clock.totalFrames)
                        .kv(u"gaps", qint64(recording.gaps.size()))
                        .kv(u"dropped", recording.clock.droppedFrames)
                        .kv(u"usable", recording.usable);
    if (recording.failure)
        line.kv(u"failure", recording.failure->message());
    qCInfo(lcMeetingTrack).noquote() << line.text();

    // Comes last, after the file is closed, because waiters in finish() may go on to use the file
    // as soon as they have the result.
    m_completion->resolve(recording);
}

} // namespace vantor::meeting

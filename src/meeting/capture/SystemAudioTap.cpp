/*
 * Turns the reasons a system-audio binding fails into readable errors, notices a changed default
 * output, mixes several mono inputs into fixed-size cycles and hands each IO cycle to the
 * recording sink. Data enters the mixer through write, waits in one ring per input and leaves
 * summed through mixCycle. SystemTapIOContext takes a cycle's samples, or silence in their place,
 * and passes them to its router with a capture timestamp. The guard, the mixer and the context
 * each protect their changing state with their own mutex, while the cycle clock has none and so
 * needs a single caller at a time.
 */
#include "meeting/capture/SystemAudioTap.h"

#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QStringList>

VANTOR_DEFINE_LOG(lcSystemTap, "meeting")

namespace vantor::meeting {

namespace {

// The meaning of status depends on the case: mostly a server code, but the rejected size itself
// for invalidBufferFrameSize. The last four cases ignore it. Without a default label, compilers
// that check switches can point out a newly added case that has no text here.
QString systemTapErrorText(SystemTapError::Case errorCase, qint64 status, const QList<qint32> &pids)
{
    using Case = SystemTapError::Case;
    const QString code = QString::number(status);
    switch (errorCase) {
    case Case::createTapFailed:
        return u"system tap: creating the tap failed (status %1)"_qs.arg(code);
    case Case::createAggregateFailed:
        return u"system tap: creating the input streams failed (status %1)"_qs.arg(code);
    case Case::ioProcFailed:
        return u"system tap: installing the capture callback failed (status %1)"_qs.arg(code);
    case Case::deviceStartFailed:
        return u"system tap: starting capture failed (status %1)"_qs.arg(code);
    case Case::bufferFrameSizeFailed:
        return u"system tap: reading the buffer size failed (status %1)"_qs.arg(code);
    case Case::invalidBufferFrameSize:
        return u"system tap: invalid buffer size %1"_qs.arg(code);
    case Case::updateTapDescriptionFailed:
        return u"system tap: updating the exclusions failed (status %1)"_qs.arg(code);
    // The only case that reads pids: 12 and 40 give "[12, 40]".
    case Case::processTranslationFailed: {
        QStringList parts;
        for (const qint32 pid : pids)
            parts << QString::number(pid);
        return u"system tap: no sound server process for pids [%1]"_qs.arg(parts.join(u", "_qs));
    }
    case Case::outputDeviceListenerFailed:
        return u"system tap: watching the output device failed (status %1)"_qs.arg(code);
    case Case::noFormat:
        return u"system tap: the tap format cannot be read"_qs;
    case Case::noOutputDevice:
        return u"system tap: no default output device"_qs;
    case Case::outputDeviceChangedDuringStart:
        return u"system tap: the output device changed during start"_qs;
    case Case::cancelled:
        return u"system tap: stopped during start"_qs;
    }
    return u"system tap: failed"_qs;
}

} // namespace

// The base class is initialised before the members, so the text is built from pids before the list
// is moved into m_pids.
SystemTapError::SystemTapError(Case errorCase, qint64 status, QList<qint32> pids)
    : Error(systemTapErrorText(errorCase, status, pids))
    , m_case(errorCase)
    , m_status(status)
    , m_pids(std::move(pids))
{
}

// Arming again replaces the remembered output and allows one new report, even if a change was
// already reported.
void SystemOutputRouteGuard::arm(const QString &uid)
{
    QMutexLocker locker(&m_lock);
    m_capturedUID = uid;
    m_didReportChange = false;
}

void SystemOutputRouteGuard::clear()
{
    QMutexLocker locker(&m_lock);
    m_capturedUID.reset();
    m_didReportChange = false;
}

// An output that has gone away counts as a change too: armed with "A" and asked with no current
// uid, this returns ("A", none). The same question asked again returns nothing until the next arm.
// Before arm and after clear it returns nothing at all.
std::optional<SystemOutputRouteGuard::Change>
SystemOutputRouteGuard::detectChange(const std::optional<QString> &currentUID)
{
    QMutexLocker locker(&m_lock);
    if (!m_capturedUID || m_didReportChange)
        return std::nullopt;
    if (currentUID && *currentUID == *m_capturedUID)
        return std::nullopt;
    m_didReportChange = true;
    return Change {m_capturedUID, currentUID};
}

// Each ring holds maxFragments fragments: 256 frames per fragment give 1024 samples per input. A
// negative maxInputs counts as 0, and addInput then finds no slot.
SystemTapMixer::SystemTapMixer(quint32 fragmentFrames, int maxInputs)
    : m_fragmentFrames(fragmentFrames)
    , m_capacity(fragmentFrames * maxFragments)
    , m_rings(size_t(std::max(0, maxInputs)))
{
    for (Ring &ring : m_rings)
        ring.samples.assign(m_capacity, 0.0f);
}

// The positions are reset here and not in removeInput, so samples left by a slot's former input
// are not heard through the new one. The old sample values can stay, because mixCycle reads only
// the filled part.
std::optional<int> SystemTapMixer::addInput()
{
    QMutexLocker locker(&m_lock);
    for (size_t i = 0; i < m_rings.size(); ++i) {
        Ring &ring = m_rings[i];
        if (!ring.used) {
            ring.used = true;
            ring.readPos = 0;
            ring.filled = 0;
            return int(i);
        }
    }
    return std::nullopt;
}

// The index can be handed out again by the next addInput, so a caller must stop writing to a slot
// once it has removed it; otherwise its samples would land in another input's ring.
void SystemTapMixer::removeInput(int slot)
{
    QMutexLocker locker(&m_lock);
    if (slot >= 0 && size_t(slot) < m_rings.size())
        m_rings[size_t(slot)].used = false;
}

int SystemTapMixer::inputCount() const
{
    QMutexLocker locker(&m_lock);
    return int(std::count_if(m_rings.cbegin(), m_rings.cend(),
                             [](const Ring &ring) { return ring.used; }));
}

void SystemTapMixer::write(int slot, const float *samples, quint32 frames)
{
    QMutexLocker locker(&m_lock);
    if (slot < 0 || size_t(slot) >= m_rings.size() || m_capacity == 0 || !samples)
        return;
    Ring &ring = m_rings[size_t(slot)];
    if (!ring.used)
        return;
    // A read larger than the whole ring keeps only its newest part: with room for 1024, a read of
    // 1500 skips its first 476 samples.
    if (frames > m_capacity) {
        samples += frames - m_capacity;
        frames = m_capacity;
    }
    // Makes room by dropping the oldest samples. With capacity 1024, readPos 0, 900 filled and 300
    // arriving, overflow is 176: readPos becomes 176 and filled 724. Writing then starts at 900,
    // and the loop copies 124 samples up to the end of the ring and 176 from its start, which
    // leaves it exactly full.
    const quint32 overflow =
            ring.filled + frames > m_capacity ? ring.filled + frames - m_capacity : 0;
    ring.readPos = (ring.readPos + overflow) % m_capacity;
    ring.filled -= overflow;
    quint32 writePos = (ring.readPos + ring.filled) % m_capacity;
    while (frames > 0) {
        const quint32 run = std::min(frames, m_capacity - writePos);
        std::memcpy(ring.samples.data() + writePos, samples, run * sizeof(float));
        samples += run;
        frames -= run;
        ring.filled += run;
        writePos = (writePos + run) % m_capacity;
    }
}

// The output must have room for fragmentFrames floats. It is zeroed first, so an input with too
// few samples adds silence for the rest of the cycle. An input that exists but holds nothing still
// makes the result true.
bool SystemTapMixer::mixCycle(float *out)
{
    std::fill(out, out + m_fragmentFrames, 0.0f);
    QMutexLocker locker(&m_lock);
    bool any = false;
    for (Ring &ring : m_rings) {
        if (!ring.used)
            continue;
        any = true;
        // Takes at most one fragment and leaves the rest for later cycles. With capacity 1024,
        // readPos 900 and a fragment of 256, the loop adds 124 samples from the end and 132 from
        // the start, and readPos becomes 132.
        quint32 take = std::min(ring.filled, m_fragmentFrames);
        quint32 pos = ring.readPos;
        float *target = out;
        ring.filled -= take;
        ring.readPos = (ring.readPos + take) % m_capacity;
        while (take > 0) {
            const quint32 run = std::min(take, m_capacity - pos);
            const float *from = ring.samples.data() + pos;
            for (quint32 i = 0; i < run; ++i)
                target[i] += from[i];
            target += run;
            take -= run;
            pos = (pos + run) % m_capacity;
        }
    }
    return any;
}

SystemTapCycleClock::SystemTapCycleClock(quint32 fragmentFrames, double sampleRate)
    : m_fragment(fragmentFrames)
    , m_sampleRate(sampleRate)
{
}

// Moves a read's host time forward to a later frame in the same read, in nanoseconds: 480 frames
// at 48000 Hz add 10,000,000. Without a usable sample rate the read's own time is returned
// unchanged, and without a host time there is no result.
std::optional<quint64> SystemTapCycleClock::offsetTime(std::optional<quint64> hostTime,
                                                       quint32 offset) const
{
    if (!hostTime)
        return std::nullopt;
    if (offset == 0 || !(m_sampleRate > 0))
        return hostTime;
    return *hostTime + quint64(std::llround(double(offset) * 1e9 / m_sampleRate));
}

SystemTapIOContext::SystemTapIOContext(PCMFormat format, quint32 callbackFrames,
                                       std::shared_ptr<RecordingSink> recordingSink)
    : m_format(format)
    , m_callbackFrames(callbackFrames)
    , m_router(std::move(recordingSink))
{
    // With 0 callback frames neither buffer is made: an empty cycle then has nothing to deliver,
    // and a cycle with samples gets a wrapper of its own.
    if (m_callbackFrames != 0) {
        m_silence = PCMBuffer::create(m_format, m_callbackFrames);
        if (m_silence)
            m_silence->setFrameLength(m_callbackFrames);
        // The reusable wrapper starts with no data. It exists only for formats with a single
        // buffer, since handleCycle sets only buffer 0.
        if (m_format.bufferCount() == 1) {
            float *const none[] = {nullptr};
            m_borrowed = PCMBuffer::borrow(m_format, m_callbackFrames, none, 0);
        }
    }
}

qint64 SystemTapIOContext::callbackCount() const
{
    QMutexLocker locker(&m_lock);
    return m_callbackCount;
}

// Delivers one cycle to the sink or drops it when no buffer can be had. The lock covers only the
// counter and the once-only flags, so logging and delivery happen outside it and callbackCount
// does not wait for the sink.
void SystemTapIOContext::handleCycle(const float *samples, quint32 frames,
                                     const AudioTimeStamp &time)
{
    qint64 n = 0;
    {
        QMutexLocker locker(&m_lock);
        n = ++m_callbackCount;
    }
    const bool hasPayload = samples && frames != 0;
    if (n == 1)
        qCInfo(lcSystemTap).noquote() << u"systap: first ioproc buffers=%1"_qs.arg(1);
    else if (n % 100 == 0)
        qCInfo(lcSystemTap).noquote() << u"systap: ioproc #%1"_qs.arg(n);

    // Declared out here because deliver may point into it until the end of the method.
    std::optional<PCMBuffer> wrapped;
    const PCMBuffer *deliver = nullptr;
    if (!hasPayload) {
        if (m_silence) {
            // The same silent buffer serves every empty cycle: the sink keeps
            // its own copy.
            for (int i = 0; i < m_silence->bufferCount(); ++i)
                std::memset(m_silence->data(i), 0, m_silence->byteSize(i));
            bool logNow = false;
            {
                QMutexLocker locker(&m_lock);
                // The exchange returns the old value, so only the first empty cycle of a binding
                // logs.
                logNow = !std::exchange(m_emptyPayloadLogged, true);
            }
            if (logNow)
                qCInfo(lcSystemTap).noquote()
                        << u"systap: empty HAL payload; recording %1 silence frames per callback"_qs
                                   .arg(m_callbackFrames);
            deliver = &*m_silence;
        }
    } else {
        // The buffer type takes mutable pointers; nothing here writes through this one, and the
        // router receives the buffer as const.
        float *const data = const_cast<float *>(samples);
        // For 512 frames of one channel this is 512 * 4 * 1 = 2048 bytes.
        const auto bytes = quint32(frames * sizeof(float) * quint32(m_format.channelCount));
        if (m_borrowed && frames <= m_borrowed->frameCapacity()) {
            // The cycle's thread must not allocate: the wrapper made with the
            // binding points at this cycle's samples.
            m_borrowed->setData(0, data);
            m_borrowed->setByteSize(0, bytes);
            m_borrowed->setFrameLength(frames);
            deliver = &*m_borrowed;
        } else {
            // Reached when no reusable wrapper exists or the cycle is longer than it can describe.
            // The new wrapper lasts for this cycle only.
            float *const buffers[] = {data};
            wrapped = PCMBuffer::borrow(m_format, frames, buffers, bytes);
            if (wrapped->frameLength() != 0)
                deliver = &*wrapped;
        }
    }
    if (!deliver) {
        bool logNow = false;
        {
            QMutexLocker locker(&m_lock);
            logNow = !std::exchange(m_bufferFailureLogged, true);
        }
        if (logNow)
            qCWarning(lcSystemTap).noquote() << u"systap: buffer create FAILED"_qs;
        return;
    }
    // A cycle with payload is delivered without a copy made here, so the caller's samples must
    // stay valid until this returns.
    m_router.deliver(*deliver, CaptureCallbackRouter::captureTimestamp(time));
}

} // namespace vantor::meeting

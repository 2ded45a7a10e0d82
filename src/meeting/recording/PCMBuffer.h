#pragma once

#include <QtGlobal>

#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vantor::meeting {

// Layout of float PCM audio: the rate, the channel count, and whether the
// channels share one interleaved buffer or each have their own (planar).
struct PCMFormat
{
    double sampleRate = 0;
    int channelCount = 0;
    bool interleaved = false;

    // The most channels a captured format may carry.
    static constexpr int maxChannelCount = 64;

    // A finite rate above 0 and 1 to maxChannelCount channels.
    bool isValid() const
    {
        return std::isfinite(sampleRate) && sampleRate > 0 && channelCount >= 1
                && channelCount <= maxChannelCount;
    }
    // Audio buffers a buffer of this format has: one, or one per channel.
    int bufferCount() const { return interleaved ? 1 : channelCount; }
    // Bytes of one frame in one audio buffer (the stream description's
    // bytes per frame).
    qint64 bytesPerFrame() const
    {
        return qint64(sizeof(float)) * (interleaved ? channelCount : 1);
    }

    bool operator==(const PCMFormat &) const = default;
};

// A buffer of float PCM audio. It either owns its samples or borrows memory
// that a capture callback lends only for the duration of the callback; a
// recorder that keeps audio therefore keeps a copy (copyPCMBuffer). Move-only,
// so that every copy of the samples is explicit.
class PCMBuffer
{
public:
    // A zero-filled buffer that owns room for `frameCapacity` frames, with a
    // frame length of 0. None when the format is invalid, the capacity is 0 or
    // the memory cannot be had.
    static std::optional<PCMBuffer> create(const PCMFormat &format, quint32 frameCapacity);
    // A buffer over `buffers` (one pointer per audio buffer of the format),
    // each holding `byteSize` bytes, with `frameLength` frames. The memory
    // must outlive the buffer.
    static PCMBuffer borrow(const PCMFormat &format, quint32 frameLength,
                            std::span<float *const> buffers, quint32 byteSize);

    PCMBuffer(PCMBuffer &&) noexcept = default;
    PCMBuffer &operator=(PCMBuffer &&) noexcept = default;
    PCMBuffer(const PCMBuffer &) = delete;
    PCMBuffer &operator=(const PCMBuffer &) = delete;

    const PCMFormat &format() const { return m_format; }
    quint32 frameCapacity() const { return m_frameCapacity; }
    quint32 frameLength() const { return m_frameLength; }
    // Sets the frame length (at most the capacity) and, for a buffer that owns
    // its samples, each audio buffer's byte size to match it.
    void setFrameLength(quint32 frameLength);

    int bufferCount() const { return int(m_buffers.size()); }
    float *data(int index) const { return m_buffers[size_t(index)].data; }
    quint32 byteSize(int index) const { return m_buffers[size_t(index)].byteSize; }
    void setByteSize(int index, quint32 byteSize) { m_buffers[size_t(index)].byteSize = byteSize; }
    // Points a borrowed buffer's audio buffer at other samples, so that a
    // callback can reuse one wrapper instead of allocating one per call.
    void setData(int index, float *data) { m_buffers[size_t(index)].data = data; }
    // True when every audio buffer has memory for at least `frameLength` frames.
    bool holdsFrameLength() const;
    // The sum of the audio buffers' byte sizes, saturating at the largest qint64.
    qint64 totalByteSize() const;

private:
    struct AudioBuffer
    {
        float *data = nullptr;
        quint32 byteSize = 0;
    };

    PCMBuffer() = default;

    PCMFormat m_format;
    quint32 m_frameCapacity = 0;
    quint32 m_frameLength = 0;
    std::vector<AudioBuffer> m_buffers;
    std::unique_ptr<float[]> m_storage;
};

// A deep copy of the captured frames of `source` in its format, with a
// capacity of its frame length. For each audio buffer both have, the smaller
// of the two byte sizes is copied and becomes the copy's byte size. None for
// an empty buffer or when the copy cannot be made.
std::optional<PCMBuffer> copyPCMBuffer(const PCMBuffer &source);

} // namespace vantor::meeting

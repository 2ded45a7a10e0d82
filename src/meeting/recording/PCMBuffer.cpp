/*
 * Builds float audio buffers in two ways and deep-copies them. create() allocates one zeroed block
 * and divides it among the audio buffers, while borrow() records pointers it was handed and leaves
 * m_storage null, which is how setFrameLength() tells the two apart. copyPCMBuffer() turns either
 * kind into an owning buffer by way of create(), setFrameLength() and one memcpy per audio buffer.
 */
#include "meeting/recording/PCMBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace vantor::meeting {

std::optional<PCMBuffer> PCMBuffer::create(const PCMFormat &format, quint32 frameCapacity)
{
    if (!format.isValid() || frameCapacity == 0)
        return std::nullopt;
    // Each audio buffer's byte size must fit the 32-bit field.
    const quint64 bufferBytes = quint64(frameCapacity) * quint64(format.bytesPerFrame());
    // At 64 interleaved channels a frame takes 256 bytes, so 16,777,215 frames pass and 16,777,216
    // (exactly 2^32 bytes) do not.
    if (bufferBytes > std::numeric_limits<quint32>::max())
        return std::nullopt;
    const size_t floatsPerBuffer = size_t(bufferBytes / sizeof(float));
    const size_t bufferCount = size_t(format.bufferCount());

    PCMBuffer buffer;
    // The trailing () zeroes the samples, and nothrow turns a failed allocation into a null
    // pointer. Planar stereo of 480 frames gets 960 floats, with the second channel starting at
    // float 480.
    buffer.m_storage.reset(new (std::nothrow) float[floatsPerBuffer * bufferCount]());
    if (!buffer.m_storage)
        return std::nullopt;
    buffer.m_format = format;
    buffer.m_frameCapacity = frameCapacity;
    buffer.m_buffers.resize(bufferCount);
    for (size_t i = 0; i < bufferCount; ++i)
        buffer.m_buffers[i].data = buffer.m_storage.get() + i * floatsPerBuffer;
    return buffer;
}

PCMBuffer PCMBuffer::borrow(const PCMFormat &format, quint32 frameLength,
                            std::span<float *const> buffers, quint32 byteSize)
{
    PCMBuffer buffer;
    buffer.m_format = format;
    buffer.m_frameCapacity = frameLength;
    buffer.m_frameLength = frameLength;
    buffer.m_buffers.reserve(buffers.size());
    for (float *data : buffers)
        buffer.m_buffers.push_back({data, byteSize});
    return buffer;
}

void PCMBuffer::setFrameLength(quint32 frameLength)
{
    m_frameLength = std::min(frameLength, m_frameCapacity);
    // A borrowed buffer keeps the byte sizes it was given, since they describe memory it does not
    // own.
    if (!m_storage)
        return;
    const auto bytes = quint32(quint64(m_frameLength) * quint64(m_format.bytesPerFrame()));
    for (AudioBuffer &b : m_buffers)
        b.byteSize = bytes;
}

bool PCMBuffer::holdsFrameLength() const
{
    if (m_buffers.empty() || int(m_buffers.size()) != m_format.bufferCount())
        return false;
    const quint64 needed = quint64(m_frameLength) * quint64(m_format.bytesPerFrame());
    return std::all_of(m_buffers.begin(), m_buffers.end(),
                       [needed](const AudioBuffer &b) { return b.data && b.byteSize >= needed; });
}

qint64 PCMBuffer::totalByteSize() const
{
    qint64 total = 0;
    for (const AudioBuffer &b : m_buffers) {
        if (qAddOverflow(total, qint64(b.byteSize), &total))
            return std::numeric_limits<qint64>::max();
    }
    return total;
}

std::optional<PCMBuffer> copyPCMBuffer(const PCMBuffer &source)
{
    if (source.frameLength() == 0)
        return std::nullopt;
    auto copy = PCMBuffer::create(source.format(), source.frameLength());
    if (!copy)
        return std::nullopt;
    copy->setFrameLength(source.frameLength());
    const int buffers = std::min(source.bufferCount(), copy->bufferCount());
    for (int i = 0; i < buffers; ++i) {
        // A skipped audio buffer stays silent in the copy, because create() zeroed it.
        if (!source.data(i) || !copy->data(i))
            continue;
        // The smaller size keeps memcpy inside both blocks when the source's byte size disagrees
        // with its frame length.
        const quint32 bytes = std::min(source.byteSize(i), copy->byteSize(i));
        std::memcpy(copy->data(i), source.data(i), bytes);
        copy->setByteSize(i, bytes);
    }
    return copy;
}

} // namespace vantor::meeting

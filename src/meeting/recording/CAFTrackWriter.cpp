/*
 * Writes one recording track as mono float PCM at 48000 Hz, so that each successful write advances
 * the file by exactly the frames the caller asked for. write() validates the buffer, then either
 * passes samples already in the output format straight to the file or runs them through a
 * resampler into m_output, where they are cut or zero-padded. The open file doubles as the state
 * flag: once close() has taken m_file, write() and writeSilence() throw writerClosed. The
 * converter is kept between writes and rebuilt when the source format changes.
 */
#include "meeting/recording/CAFTrackWriter.h"

#include "meeting/recording/AudioCodecLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>

namespace vantor::meeting {

namespace {

const std::array<float, CAFTrackWriter::silenceBlockFrames> &silenceBlock()
{
    static const std::array<float, CAFTrackWriter::silenceBlockFrames> zeros {};
    return zeros;
}

} // namespace

// The message is built in the base initializer, which runs before the members are set, so it still
// reads `detail` intact before m_detail moves from it.
CAFTrackWriterError::CAFTrackWriterError(Case errorCase, QString detail)
    : Error([&]() -> QString {
        switch (errorCase) {
        case Case::conversionFailed:
            return QStringLiteral("conversionFailed(") + detail + u')';
        case Case::cannotCreateOutputFormat:
            return QStringLiteral("cannotCreateOutputFormat");
        case Case::cannotCreateConverter:
            return QStringLiteral("cannotCreateConverter");
        case Case::writerClosed:
            return QStringLiteral("writerClosed");
        }
        // The switch has no default, so a compiler can warn when a new Case lacks its text.
        Q_UNREACHABLE();
    }())
    , m_case(errorCase)
    , m_detail(std::move(detail))
{
}

CAFTrackWriterError CAFTrackWriterError::conversionFailed(const QString &detail)
{
    return {Case::conversionFailed, detail};
}
CAFTrackWriterError CAFTrackWriterError::cannotCreateOutputFormat()
{
    return {Case::cannotCreateOutputFormat, {}};
}
CAFTrackWriterError CAFTrackWriterError::cannotCreateConverter()
{
    return {Case::cannotCreateConverter, {}};
}
CAFTrackWriterError CAFTrackWriterError::writerClosed()
{
    return {Case::writerClosed, {}};
}

CAFTrackWriter::CAFTrackWriter(const QUrl &fileURL, const PCMFormat &)
    : m_fileURL(fileURL)
{
    const QString path = fileURL.toLocalFile();
    if (path.isEmpty())
        throw AudioFileError(QStringLiteral("create"), fileURL.toString(),
                             QStringLiteral("not a local file"));
    m_file = std::make_unique<AudioFileWriter>(path, int(m_sampleRate), 1);
}

CAFTrackWriter::~CAFTrackWriter()
{
    // An exception leaving a destructor would end the program. Callers who need to know whether
    // the file was completed call close() themselves.
    try {
        close();
    } catch (...) {
        // Destroyed without close(): nobody is left to tell.
    }
}

void CAFTrackWriter::writeFrames(const float *frames, qint64 count)
{
    // The track is mono, so one frame is one float. Callers check m_file first, as it is null
    // after close().
    m_file->write(frames, count);
}

void CAFTrackWriter::releaseConverter()
{
    if (m_converter)
        avLibrary().swr_free(&m_converter);
    // swr_free has nulled the pointer; clearing the format too keeps the pair in step.
    m_converterSourceFormat.reset();
}

void CAFTrackWriter::useConverterFor(const PCMFormat &format)
{
    if (m_converter && m_converterSourceFormat == format)
        return;
    // The old converter goes first: if building the new one throws, none is left and the next
    // write builds afresh.
    releaseConverter();
    // The resampler takes whole rates only.
    const double rate = format.sampleRate;
    if (!format.isValid() || rate != std::floor(rate) || rate > std::numeric_limits<int>::max()
        || !audioCodecLibrary())
        throw CAFTrackWriterError::cannotCreateConverter();

    AVChannelLayout inputLayout {};
    avLibrary().av_channel_layout_default(&inputLayout, format.channelCount);
    AVChannelLayout outputLayout {};
    avLibrary().av_channel_layout_default(&outputLayout, 1);
    SwrContext *converter = nullptr;
    // Interleaved input is a single plane (FLT), otherwise each channel has its own (FLTP). The
    // context copies the layouts, so inputLayout can be released right after.
    int status = avLibrary().swr_alloc_set_opts2(
            &converter, &outputLayout, AV_SAMPLE_FMT_FLT, int(m_sampleRate), &inputLayout,
            format.interleaved ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_FLTP, int(rate), 0, nullptr);
    avLibrary().av_channel_layout_uninit(&inputLayout);
    // Mixing down keeps the level: the matrix is scaled so that no output
    // gain exceeds 1 (stereo becomes the average of its channels).
    if (status >= 0)
        status = avLibrary().av_opt_set_double(converter, "rematrix_maxval", 1.0, 0);
    // swr_init computes the mixing matrix, so the limit has to be set before it. A stereo frame of
    // 1.0 and 0.5 then comes out as 0.75.
    if (status >= 0)
        status = avLibrary().swr_init(converter);
    if (status < 0) {
        avLibrary().swr_free(&converter);
        throw CAFTrackWriterError::cannotCreateConverter();
    }
    m_converter = converter;
    m_converterSourceFormat = format;
    ++m_convertersBuilt;
}

quint32 CAFTrackWriter::write(const PCMBuffer &buffer, qint64 expectedFrameCount)
{
    if (!m_file)
        throw CAFTrackWriterError::writerClosed();
    if (expectedFrameCount < 1 || expectedFrameCount > qint64(std::numeric_limits<quint32>::max()))
        throw CAFTrackWriterError::conversionFailed(
                QStringLiteral("invalid expected frame count %1").arg(expectedFrameCount));
    // A buffer whose memory holds fewer frames than it claims is never read.
    if (!buffer.holdsFrameLength())
        throw CAFTrackWriterError::conversionFailed(
                QStringLiteral("buffer holds fewer samples than its %1 frames")
                        .arg(buffer.frameLength()));

    const quint32 frameLength = buffer.frameLength();
    // Nothing is padded or cut on this path: 479 frames where 480 are expected throw.
    if (buffer.format() == outputFormat()) {
        if (qint64(frameLength) != expectedFrameCount)
            throw CAFTrackWriterError::conversionFailed(
                    QStringLiteral("expected %1 direct frames, received %2")
                            .arg(expectedFrameCount)
                            .arg(frameLength));
        writeFrames(buffer.data(0), frameLength);
        return frameLength;
    }

    useConverterFor(buffer.format());

    // Room for the rate ratio plus a margin; the resampler counts in int.
    const double capacityFrames =
            std::ceil(double(frameLength) * m_sampleRate / buffer.format().sampleRate + 32);
    // 441 frames at 44100 Hz give 480 + 32 = 512. The range is checked while the value is still a
    // double, since casting one outside int's range is undefined.
    if (!std::isfinite(capacityFrames) || capacityFrames > std::numeric_limits<int>::max()
        || frameLength > quint32(std::numeric_limits<int>::max()))
        throw CAFTrackWriterError::cannotCreateOutputFormat();
    const int capacity = std::max(1, int(capacityFrames));
    try {
        // The buffer grows but does not shrink, so later writes of the same size reuse it.
        if (m_output.size() < size_t(capacity))
            m_output.resize(size_t(capacity));
    } catch (const std::bad_alloc &) {
        throw CAFTrackWriterError::cannotCreateOutputFormat();
    }

    std::array<const uint8_t *, PCMFormat::maxChannelCount> input {};
    for (int i = 0; i < buffer.bufferCount(); ++i)
        input[size_t(i)] = reinterpret_cast<const uint8_t *>(buffer.data(i));
    auto *output = reinterpret_cast<uint8_t *>(m_output.data());
    const int produced =
            avLibrary().swr_convert(m_converter, &output, capacity, input.data(), int(frameLength));
    if (produced < 0)
        throw CAFTrackWriterError::conversionFailed(audioCodecErrorText(produced));

    // Exactly the expected count: the surplus is dropped, a shortfall (the
    // resampler's delay, rounding) becomes silence at the end.
    if (expectedFrameCount > capacity)
        throw CAFTrackWriterError::conversionFailed(
                QStringLiteral("expected %1 frames exceeds capacity %2")
                        .arg(expectedFrameCount)
                        .arg(capacity));
    // With 463 frames produced and 480 expected, 17 zeros follow. That stretch may still hold
    // samples of an earlier write, so it must be overwritten; the capacity check keeps its end
    // inside the vector.
    if (produced < expectedFrameCount)
        std::fill(m_output.begin() + produced, m_output.begin() + expectedFrameCount, 0.0f);
    writeFrames(m_output.data(), expectedFrameCount);
    return quint32(expectedFrameCount);
}

void CAFTrackWriter::writeSilence(qint64 frameCount)
{
    if (!m_file)
        throw CAFTrackWriterError::writerClosed();
    // 10000 frames go out as 4096, 4096 and 1808. A zero or negative count writes nothing.
    for (qint64 remaining = frameCount; remaining > 0;) {
        const qint64 block = std::min(remaining, silenceBlockFrames);
        writeFrames(silenceBlock().data(), block);
        remaining -= block;
    }
}

void CAFTrackWriter::close()
{
    releaseConverter();
    if (!m_file)
        return;
    // Taking m_file before closing leaves the writer closed even if file->close() throws; a second
    // close() then returns quietly.
    const std::unique_ptr<AudioFileWriter> file = std::move(m_file);
    file->close();
}

std::unique_ptr<TrackPCMWriting> makeCAFTrackWriter(const QUrl &fileURL,
                                                    const PCMFormat &sourceFormat)
{
    return std::make_unique<CAFTrackWriter>(fileURL, sourceFormat);
}

} // namespace vantor::meeting

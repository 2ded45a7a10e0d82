/*
 * Renders a microphone and a system recording into one stereo file, microphone in the first
 * channel. render() checks both recordings and gets each track's drift from ClockAligner;
 * renderMono() then writes each track to a temporary file at the output rate with the drift taken
 * out, and mix() lays the two on a common timeline by their first host times. mix() relies on both
 * temporary files being mono and at the same rate. Samples move in blocks, so the buffers depend
 * on the block size and not on the length of the meeting. The temporary files are removed on
 * success and on failure, the output only on failure.
 */
#include "meeting/sealing/StereoTimelineRenderer.h"

#include "meeting/recording/AudioCodecLibrary.h"

#include "meeting/recording/AudioFile.h"
#include "meeting/recording/ClockAligner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace vantor::meeting {

namespace {

QString caseName(StereoTimelineRendererError::Case errorCase)
{
    using Case = StereoTimelineRendererError::Case;
    switch (errorCase) {
    case Case::unexpectedTrack:
        return QStringLiteral("unexpectedTrack");
    case Case::failedTrack:
        return QStringLiteral("failedTrack");
    case Case::cannotCreateConverter:
        return QStringLiteral("cannotCreateConverter");
    case Case::nonMonoInput:
        return QStringLiteral("nonMonoInput");
    case Case::conversionFailed:
        return QStringLiteral("conversionFailed");
    case Case::invalidBlockSize:
        return QStringLiteral("invalidBlockSize");
    case Case::cannotCreateFormat:
        return QStringLiteral("cannotCreateFormat");
    }
    Q_UNREACHABLE();
}

// A buffer of `count` floats, or cannotCreateFormat when there is no memory.
std::vector<float> floatBuffer(qint64 count)
{
    try {
        // At least one element, so data() is a usable pointer even for a count of 0. The handler
        // takes std::exception because a huge count gives length_error and not bad_alloc.
        return std::vector<float>(size_t(std::max<qint64>(count, 1)));
    } catch (const std::exception &) {
        throw StereoTimelineRendererError::cannotCreateFormat();
    }
}

// Mono float resampling from a fractional rate to a whole one. The resampler
// takes whole rates and only their ratio matters, so both are scaled by
// 10000 (less for rates above 53 kHz): the ratio is then exact to 0.002 PPM
// at 48 kHz, where unscaled rates would round a drift to whole hertz (20
// PPM). The resampler refuses rates near 2^30 whose ratio does not reduce,
// so they stay below 2^29.
class MonoResampler
{
public:
    MonoResampler(double inputRate, int outputRate, TrackSource track)
        : m_track(track)
    {
        constexpr double limit = 536870912.0; // 2^29
        const double largest = std::max(inputRate, double(outputRate));
        double scale = 10000;
        // For 96000 Hz the first product is 960000000, above the limit, so the scale drops to 1000
        // and the rate becomes 96000000. A 48000.96 Hz input, 20 PPM off, keeps 10000: 480009600
        // against 480000000.
        while (scale > 1 && largest * scale >= limit)
            scale /= 10;
        const double scaledInput = std::round(inputRate * scale);
        const double scaledOutput = double(outputRate) * scale;
        // Written as a negated condition so that NaN, for which every comparison is false, is
        // refused too. It also keeps the int conversions below in range.
        if (!(scaledInput >= 1 && scaledInput < limit && scaledOutput < limit))
            throw StereoTimelineRendererError::forTrack(
                    StereoTimelineRendererError::Case::cannotCreateConverter, track);
        if (!audioCodecLibrary())
            throw StereoTimelineRendererError::forTrack(
                    StereoTimelineRendererError::Case::cannotCreateConverter, track);
        AVChannelLayout mono {};
        avLibrary().av_channel_layout_default(&mono, 1);
        // Layout and sample format are the same on both sides, so only the rate is converted. The
        // call allocates a context because m_context starts as null.
        int status = avLibrary().swr_alloc_set_opts2(&m_context, &mono, AV_SAMPLE_FMT_FLT,
                                                     int(scaledOutput), &mono, AV_SAMPLE_FMT_FLT,
                                                     int(scaledInput), 0, nullptr);
        if (status >= 0)
            status = avLibrary().swr_init(m_context);
        if (status < 0) {
            // The destructor does not run for an object whose constructor throws, so the context
            // has to be freed here.
            avLibrary().swr_free(&m_context);
            throw StereoTimelineRendererError::forTrack(
                    StereoTimelineRendererError::Case::cannotCreateConverter, track);
        }
    }
    ~MonoResampler()
    {
        if (m_context)
            avLibrary().swr_free(&m_context);
    }
    // The object owns a raw context; a copy would free it a second time.
    MonoResampler(const MonoResampler &) = delete;
    MonoResampler &operator=(const MonoResampler &) = delete;

    // Hands over `count` input frames (none to take what is buffered, or
    // `flush` at the end of the input) and returns the frames put in
    // `output`, at most `capacity`.
    int convert(const float *input, int count, float *output, int capacity, bool flush = false)
    {
        // swr_convert takes an array of plane pointers. Mono has one plane, so the address of a
        // single pointer is enough.
        auto *out = reinterpret_cast<uint8_t *>(output);
        const auto *in = reinterpret_cast<const uint8_t *>(input);
        // A null input array tells the resampler that the stream has ended. A count of 0 with a
        // real array only fetches output that is ready, and more input may follow.
        const int produced =
                avLibrary().swr_convert(m_context, &out, capacity, flush ? nullptr : &in, count);
        if (produced < 0)
            throw StereoTimelineRendererError::conversionFailed(m_track,
                                                                audioCodecErrorText(produced));
        return produced;
    }

private:
    TrackSource m_track;
    SwrContext *m_context = nullptr;
};

void removeIgnoringFailure(const QString &path)
{
    // The result is dropped on purpose: on a first render there is usually no file to remove.
    QFile::remove(path);
}

} // namespace

StereoTimelineRendererError::StereoTimelineRendererError(Case errorCase, QString text)
    : Error(std::move(text))
    , m_case(errorCase)
{
}

StereoTimelineRendererError StereoTimelineRendererError::unexpectedTrack(TrackSource expected,
                                                                         TrackSource actual)
{
    return {Case::unexpectedTrack,
            QStringLiteral("unexpectedTrack(expected: %1, actual: %2)")
                    .arg(wireString(expected), wireString(actual))};
}

StereoTimelineRendererError StereoTimelineRendererError::forTrack(Case errorCase, TrackSource track)
{
    return {errorCase, caseName(errorCase) + QStringLiteral("(track: ") + wireString(track) + u')'};
}

StereoTimelineRendererError StereoTimelineRendererError::conversionFailed(TrackSource track,
                                                                          const QString &text)
{
    return {Case::conversionFailed,
            QStringLiteral("conversionFailed(track: %1, message: %2)")
                    .arg(wireString(track), text)};
}

StereoTimelineRendererError StereoTimelineRendererError::cannotCreateFormat()
{
    return {Case::cannotCreateFormat, caseName(Case::cannotCreateFormat)};
}

QString StereoTimelineRenderer::temporaryRenderPath(const QUrl &outputURL, TrackSource track)
{
    const QString path = outputURL.toLocalFile();
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only the last suffix goes: "a.b.wav" gives the stem "a.b". A dot in first place does not
    // count, so ".wav" stays whole instead of leaving an empty stem. The track's wire string keeps
    // the two temporary names apart, and both lie beside the output.
    const QString stem = dot > 0 ? name.left(dot) : name;
    return info.dir().filePath(stem + u'.' + wireString(track) + QStringLiteral(".render.caf"));
}

void StereoTimelineRenderer::observe(qint64 frames) const
{
    // Reports the frames about to be requested; the read that follows may deliver fewer.
    if (readObserver)
        readObserver(quint32(frames));
}

StereoRenderResult StereoTimelineRenderer::render(const TrackRecording &mic,
                                                  const TrackRecording &system,
                                                  const QUrl &outputURL, double hostTicksPerSecond)
{
    // Both recordings are checked, and the clocks aligned, before a file is touched, so a refused
    // input leaves an earlier output in place. The source check catches swapped arguments, which
    // would otherwise swap the channels.
    for (const auto &[recording, expected] :
         {std::pair {&mic, TrackSource::mic}, std::pair {&system, TrackSource::system}}) {
        if (recording->clock.source != expected)
            throw StereoTimelineRendererError::unexpectedTrack(expected, recording->clock.source);
        if (recording->failure)
            throw StereoTimelineRendererError::forTrack(
                    StereoTimelineRendererError::Case::failedTrack, expected);
    }
    const ClockAlignment alignment =
            ClockAligner::align(mic.clock, system.clock, hostTicksPerSecond);

    const QString outputPath = outputURL.toLocalFile();
    const QString micRender = temporaryRenderPath(outputURL, TrackSource::mic);
    const QString systemRender = temporaryRenderPath(outputURL, TrackSource::system);
    removeIgnoringFailure(outputPath);
    const auto removeRenders = [&] {
        removeIgnoringFailure(micRender);
        removeIgnoringFailure(systemRender);
    };

    try {
        const bool micApplied = renderMono(mic, micRender, alignment.micPPM);
        const bool systemApplied = renderMono(system, systemRender, alignment.systemPPM);

        // The track that started later is delayed by its lateness.
        const quint64 earliest = std::min(mic.clock.firstHostTime, system.clock.firstHostTime);
        // earliest is the smaller of the two times, so the unsigned difference cannot wrap, and at
        // least one offset is 0. With 1000000000 ticks per second and a system track starting
        // 250000000 ticks later, its offset is 0.25 s, or 12000 frames at 48 kHz.
        const auto offset = [&](const TrackClock &clock) {
            const std::optional<qint64> frames = nearestInt64(
                    double(clock.firstHostTime - earliest) / hostTicksPerSecond * outputSampleRate);
            if (!frames)
                throw StereoTimelineRendererError::cannotCreateFormat();
            return *frames;
        };
        const qint64 frames =
                mix(micRender, systemRender, offset(mic.clock), offset(system.clock), outputPath);
        removeRenders();
        // The last field tells whether a track went through the resampler. That happens without
        // any drift too, when the raw rate is not the output rate, such as 44100 Hz.
        return {frames,
                alignment.micPPM,
                alignment.systemPPM,
                alignment.interTrackOffsetSeconds,
                alignment.resampleRequired,
                micApplied || systemApplied};
    } catch (...) {
        // The readers and writers are locals of renderMono() and mix(), so they are already
        // destroyed when the files are removed here.
        removeIgnoringFailure(outputPath);
        removeRenders();
        throw;
    }
}

bool StereoTimelineRenderer::renderMono(const TrackRecording &recording, const QString &destination,
                                        double ppm) const
{
    const TrackSource track = recording.clock.source;
    AudioFileReader input(recording.rawFileURL.toLocalFile());
    if (input.channelCount() != 1)
        throw StereoTimelineRendererError::forTrack(StereoTimelineRendererError::Case::nonMonoInput,
                                                    track);

    // Drift below the threshold, in either direction, counts as none. Where 100 PPM reaches the
    // threshold, the factor is 1.0001 and 48000 Hz becomes 48004.8 Hz.
    const double factor =
            std::abs(ppm) >= ClockAligner::resampleThresholdPPM ? 1 + ppm / 1000000 : 1.0;
    const double correctedRate = factor * recording.clock.sampleRate;
    // The rate is a divisor further down, so zero, negative and non-finite values stop here,
    // before the temporary file is opened.
    if (!std::isfinite(correctedRate) || correctedRate <= 0)
        throw StereoTimelineRendererError::cannotCreateFormat();

    AudioFileWriter output(destination, outputSampleRate, 1);
    const qint64 block = qint64(blockSize);
    std::vector<float> samples = floatBuffer(block);
    // Passes on the count actually read, which may be less than was asked for. A read of 0 ends
    // the loop even if remainingFrames() still promises more; without that it would never end.
    const auto forEachBlock = [&](const std::function<void(qint64)> &use) {
        while (const qint64 frames = std::min(input.remainingFrames(), block)) {
            observe(frames);
            const qint64 got = input.read(samples.data(), frames);
            if (got == 0)
                return;
            use(got);
        }
    };

    const bool applied = std::abs(correctedRate - outputSampleRate) > 0.000001;
    if (!applied) {
        // Copied as it is: the same samples already lie on the 48 kHz grid.
        forEachBlock([&](qint64 got) { output.write(samples.data(), got); });
        output.close();
        return false;
    }

    // The same samples, taken as sampled at the corrected rate, resampled to
    // 48000 Hz: this undoes the device clock's drift. Never padded; frames
    // beyond the target length are dropped.
    MonoResampler resampler(correctedRate, outputSampleRate, track);
    // Length of the track in output frames: 480048 input frames at 48004.8 Hz last 10 s and give
    // 480000.
    const std::optional<qint64> target =
            nearestInt64(double(input.frameCount()) / correctedRate * outputSampleRate);
    if (!target)
        throw StereoTimelineRendererError::cannotCreateFormat();
    qint64 stillToWrite = *target;
    // Room for one converted block plus 64 frames: a block of 4096 at 44100 Hz needs about 4458.2
    // frames, so the capacity is 4523. A very low rate can push this beyond int, which is why it
    // is checked before the cast.
    const double capacityFrames =
            std::max(64.0, std::ceil(double(block) * outputSampleRate / correctedRate + 64));
    if (capacityFrames > double(std::numeric_limits<int>::max()))
        throw StereoTimelineRendererError::cannotCreateFormat();
    const int capacity = int(capacityFrames);
    // Sized for both users: the block loop asks for up to capacity frames, the tail loop for up to
    // defaultBlockSize.
    std::vector<float> converted = floatBuffer(std::max(capacity, int(defaultBlockSize)));
    const auto writeConverted = [&](int produced) {
        // Once stillToWrite is 0, further output is discarded while the loops go on draining the
        // resampler.
        const qint64 frames = std::min<qint64>(produced, stillToWrite);
        if (frames > 0) {
            output.write(converted.data(), frames);
            stillToWrite -= frames;
        }
    };

    forEachBlock([&](qint64 got) {
        // The block once, then whatever the resampler still holds for it.
        int produced = resampler.convert(samples.data(), int(got), converted.data(), capacity);
        // Drained with a count of 0 and without flush, since a flush here would end the stream
        // between two blocks.
        while (produced > 0) {
            writeConverted(produced);
            produced = resampler.convert(samples.data(), 0, converted.data(), capacity);
        }
    });
    // The end of the input: the resampler's tail.
    for (;;) {
        const int produced = resampler.convert(nullptr, 0, converted.data(), int(defaultBlockSize),
                                               /*flush=*/true);
        if (produced <= 0)
            break;
        writeConverted(produced);
    }
    // mix() opens this file by its path next, so it is closed before returning.
    output.close();
    return true;
}

qint64 StereoTimelineRenderer::mix(const QString &micPath, const QString &systemPath,
                                   qint64 micOffset, qint64 systemOffset,
                                   const QString &outputPath) const
{
    AudioFileReader micInput(micPath);
    AudioFileReader systemInput(systemPath);
    AudioFileWriter output(outputPath, outputSampleRate, 2);

    struct Channel
    {
        AudioFileReader &input;
        qint64 offset;
    };
    // The position in this array is the channel number: index 0 fills the even samples of the
    // interleaved buffer, index 1 the odd ones.
    const std::array<Channel, 2> channels {Channel {micInput, micOffset},
                                           Channel {systemInput, systemOffset}};
    qint64 total = 0;
    // The output lasts until the later end. A microphone track of 480000 frames at offset 0 and a
    // system track of 475000 at offset 12000 give 487000 frames.
    for (const Channel &channel : channels) {
        qint64 end = 0;
        if (qAddOverflow(channel.input.frameCount(), channel.offset, &end))
            throw StereoTimelineRendererError::cannotCreateFormat();
        total = std::max(total, end);
    }
    if (total < 1) {
        output.close();
        return total;
    }

    const qint64 block = qint64(blockSize);
    std::vector<float> stereo = floatBuffer(2 * block);
    std::vector<float> mono = floatBuffer(block);
    // The block size must be above 0, or start would not advance. For 487000 frames in blocks of
    // 4096, the last pass writes the remaining 3672.
    for (qint64 start = 0; start < total; start += block) {
        const qint64 length = std::min(total - start, block);
        // The buffer is reused, so without clearing it, samples of the previous block would sound
        // wherever a track has none.
        std::fill(stereo.begin(), stereo.begin() + 2 * length, 0.0f);
        for (size_t c = 0; c < channels.size(); ++c) {
            const Channel &channel = channels[c];
            // The part of this block the track covers; the rest stays silent.
            const qint64 from = std::max(start, channel.offset);
            const qint64 to = std::min(channel.offset + channel.input.frameCount(), start + length);
            if (from >= to)
                continue;
            observe(to - from);
            // The position is computed afresh for each block, so a short read leaves a silent hole
            // and does not shift what comes later.
            channel.input.seek(from - channel.offset);
            const qint64 got = channel.input.read(mono.data(), to - from);
            for (qint64 i = 0; i < got; ++i)
                stereo[size_t(2 * (from - start + i)) + c] = mono[size_t(i)];
        }
        output.write(stereo.data(), length);
    }
    output.close();
    return total;
}

} // namespace vantor::meeting

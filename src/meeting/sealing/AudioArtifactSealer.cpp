/*
 * Turns the mic and system recordings into a sealed pair: one compressed audio file and a manifest
 * that carries its SHA-256. seal() runs the stages in a fixed order (render, signal check, encode,
 * hash, manifest, install), and the audio passes from stage to stage as files on disk, not in
 * memory. New output gets its final name only in installPair(), after every earlier stage has
 * succeeded. Failures travel as exceptions through seal(), which removes the intermediate files
 * and rethrows. The encoder reaches FFmpeg through avLibrary(), so encode() first checks that the
 * library is available.
 */
#include "meeting/sealing/AudioArtifactSealer.h"

#include "meeting/recording/AudioCodecLibrary.h"

#include "platform/SystemError.h"

#include "core/Json.h"
#include "meeting/recording/AudioFile.h"
#include "meeting/recording/CaptureAccounting.h"
#include "meeting/recording/RecordingJson.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

VANTOR_DEFINE_LOG(lcMeetingSealing, "meeting")

namespace vantor::meeting {

namespace {

// Mode 0600, given to both the encoder's output and the manifest when they are created.
constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Owners of the encoder's library objects.
struct CodecContextDeleter
{
    void operator()(AVCodecContext *context) const { avLibrary().avcodec_free_context(&context); }
};
struct FormatContextDeleter
{
    void operator()(AVFormatContext *context) const
    {
        // Still set only when encode() fails between avio_open and its own avio_closep, which
        // nulls the pointer. avformat_free_context does not close the file handle, so it has to
        // happen here first.
        if (context->pb)
            avLibrary().avio_closep(&context->pb);
        avLibrary().avformat_free_context(context);
    }
};
struct FrameDeleter
{
    void operator()(AVFrame *frame) const { avLibrary().av_frame_free(&frame); }
};
struct PacketDeleter
{
    void operator()(AVPacket *packet) const { avLibrary().av_packet_free(&packet); }
};

// The audio library writes to stderr by default, its statistics included;
// its warnings and errors go to the log instead, the rest nowhere.
void forwardLibraryLog(void *context, int level, const char *format, va_list arguments)
{
    // FFmpeg's levels grow with verbosity: errors (16) and warnings (24) pass, info (32) and above
    // are dropped.
    if (level > AV_LOG_WARNING)
        return;
    // Longer messages are cut to 1023 characters plus the terminator.
    std::array<char, 1024> line {};
    // In and out parameter of the formatter. A fresh 1 per call gives each message its context
    // prefix and leaves no state shared between logging threads.
    int printPrefix = 1;
    avLibrary().av_log_format_line(context, level, format, arguments, line.data(), int(line.size()),
                                   &printPrefix);
    qCWarning(lcMeetingSealing).noquote()
            << platform::LogLine(QStringLiteral("meeting"), QStringLiteral("audio library"))
                       .kv(u"message", QString::fromUtf8(line.data()).trimmed());
}

void routeLibraryLog()
{
    // The callback is process-wide, so one installation is enough. Concurrent first callers wait
    // here until it is in place.
    static std::once_flag once;
    std::call_once(once, [] { avLibrary().av_log_set_callback(forwardLibraryLog); });
}

} // namespace

AudioArtifactSealerError::AudioArtifactSealerError(Case errorCase)
    : Error(QStringLiteral("noCapturedSignal"))
    , m_case(errorCase)
{
}

AudioArtifactSealerError AudioArtifactSealerError::noCapturedSignal()
{
    return AudioArtifactSealerError(Case::noCapturedSignal);
}

// The action is worded to fit "Cannot ACTION PATH: REASON". The three-argument arg() substitutes
// in one pass, so a "%1" inside a path is left as it is.
MeetingFileError::MeetingFileError(const QString &action, const QString &path,
                                   const QString &reason)
    : Error(QStringLiteral("Cannot %1 %2: %3").arg(action, path, reason))
{
}

// ---- signal analysis

bool DigitalAudioSignalAnalyzer::containsSignal(const QUrl &fileURL, quint32 blockSize)
{
    AudioFileReader input(fileURL.toLocalFile());
    // A block size of 0 would request no frames, end the loop at once and report silence for a
    // file with sound.
    const qint64 block = std::max<qint64>(1, blockSize);
    std::vector<float> samples;
    try {
        // Sizes are in samples, not frames: 4096 stereo frames need 8192 floats. A failed
        // allocation is reported as a renderer error, so callers see one error family.
        samples.resize(size_t(block) * size_t(std::max(1, input.channelCount())));
    } catch (const std::exception &) {
        throw StereoTimelineRendererError::cannotCreateFormat();
    }
    // The request shrinks to what is left. With full reads, 10000 frames in blocks of 4096 arrive
    // as 4096, 4096 and 1808; then the request is 0 and the loop ends.
    while (const qint64 got =
                   input.read(samples.data(), std::min(input.remainingFrames(), block))) {
        // Only the part just read is examined, since a short last block leaves samples of the
        // previous block behind it.
        const auto end = samples.begin() + got * input.channelCount();
        // NaN is not 0.0 either, so it counts as signal.
        if (std::any_of(samples.begin(), end, [](float sample) { return !(sample == 0.0f); }))
            return true;
    }
    return false;
}

// ---- AAC encoding

void M4AAudioEncoder::encode(const QUrl &inputURL, const QUrl &outputURL, int bitRate,
                             quint32 blockSize)
{
    // Comes before the log routing, which already calls into the library.
    if (!audioCodecLibrary())
        throw AudioFileError(QStringLiteral("encode"), outputURL.toLocalFile(),
                             audioCodecLibraryError());
    routeLibraryLog();
    AudioFileReader input(inputURL.toLocalFile());
    constexpr int channels = 2;
    constexpr int sampleRate = StereoTimelineRenderer::outputSampleRate;
    // Nothing below resamples or remixes, so input of another rate or channel count is refused
    // instead of being encoded at the wrong speed or layout.
    if (input.channelCount() != channels || input.sampleRate() != sampleRate)
        throw StereoTimelineRendererError::cannotCreateFormat();

    const QString path = outputURL.toLocalFile();
    const QByteArray nativePath = QFile::encodeName(path);
    const auto fail = [&path](const QString &action, int code) {
        return AudioFileError(action, path, audioCodecErrorText(code));
    };

    // Chosen by name to get FFmpeg's native encoder, whatever the build's default AAC encoder is.
    // "ipod" is FFmpeg's name for its M4A flavour of the MPEG-4 muxer.
    const AVCodec *codec = avLibrary().avcodec_find_encoder_by_name("aac");
    const AVOutputFormat *container = avLibrary().av_guess_format("ipod", nullptr, nullptr);
    if (!codec || !container)
        throw AudioFileError(QStringLiteral("encode"), path,
                             QStringLiteral("no AAC encoder or MPEG-4 audio muxer"));

    std::unique_ptr<AVCodecContext, CodecContextDeleter> encoder(
            avLibrary().avcodec_alloc_context3(codec));
    if (!encoder)
        throw StereoTimelineRendererError::cannotCreateFormat();
    // Planar float: each channel has its own plane, which is why the interleaved input is split
    // per channel below.
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->sample_rate = sampleRate;
    avLibrary().av_channel_layout_default(&encoder->ch_layout, channels);
    encoder->bit_rate = bitRate;
    // One tick is one sample, so a running count of samples serves directly as the timestamp.
    encoder->time_base = AVRational {1, sampleRate};
    // Equal input, equal bytes: no version strings, one thread.
    encoder->flags |= AV_CODEC_FLAG_BITEXACT;
    encoder->thread_count = 1;

    AVFormatContext *rawFormat = nullptr;
    int status = avLibrary().avformat_alloc_output_context2(&rawFormat, container, nullptr,
                                                            nativePath.constData());
    if (status < 0 || !rawFormat)
        throw fail(QStringLiteral("create"), status);
    // Takes ownership at once, so each throw below also releases the muxer and any file it has
    // open.
    std::unique_ptr<AVFormatContext, FormatContextDeleter> muxer(rawFormat);
    // The container has its own bit-exact switch; the encoder's flag does not cover what the muxer
    // writes.
    muxer->flags |= AVFMT_FLAG_BITEXACT;
    // Has to be decided before avcodec_open2. The encoder then puts its configuration in the codec
    // parameters, where the MPEG-4 header needs it, and not into the packets.
    if (muxer->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((status = avLibrary().avcodec_open2(encoder.get(), codec, nullptr)) < 0)
        throw fail(QStringLiteral("open the encoder for"), status);
    AVStream *stream = avLibrary().avformat_new_stream(muxer.get(), nullptr);
    if (!stream)
        throw StereoTimelineRendererError::cannotCreateFormat();
    // Runs after the encoder is opened, because opening fills in the configuration data copied
    // here.
    if ((status = avLibrary().avcodec_parameters_from_context(stream->codecpar, encoder.get())) < 0)
        throw fail(QStringLiteral("describe"), status);
    // Only a request: avformat_write_header may pick another time base, hence the rescaling of
    // each packet later.
    stream->time_base = encoder->time_base;

    // Created owner-only before the library opens (and truncates) it, so the
    // compressed meeting is never readable by others.
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, ownerOnly))
            throw AudioFileError(QStringLiteral("create"), path, file.errorString());
    }
    if ((status = avLibrary().avio_open(&muxer->pb, nativePath.constData(), AVIO_FLAG_WRITE)) < 0)
        throw fail(QStringLiteral("open"), status);
    if ((status = avLibrary().avformat_write_header(muxer.get(), nullptr)) < 0)
        throw fail(QStringLiteral("write the header of"), status);

    std::unique_ptr<AVPacket, PacketDeleter> packet(avLibrary().av_packet_alloc());
    std::unique_ptr<AVFrame, FrameDeleter> frame(avLibrary().av_frame_alloc());
    if (!packet || !frame)
        throw StereoTimelineRendererError::cannotCreateFormat();
    // Known only once the encoder is open. An encoder that reports 0 takes frames of any size, and
    // 1024 is then used.
    const int frameSize = encoder->frame_size > 0 ? encoder->frame_size : 1024;
    // Format, sample count and channel layout must be set before av_frame_get_buffer, which sizes
    // the planes from them.
    frame->format = encoder->sample_fmt;
    frame->sample_rate = sampleRate;
    frame->nb_samples = frameSize;
    if (avLibrary().av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout) < 0
        || avLibrary().av_frame_get_buffer(frame.get(), 0) < 0)
        throw StereoTimelineRendererError::cannotCreateFormat();

    // Takes every packet that is ready. The encoder buffers input, so one frame may yield no
    // packet. EAGAIN (more input wanted) and EOF (fully drained) are the normal ways out.
    const auto writePackets = [&] {
        for (;;) {
            const int received = avLibrary().avcodec_receive_packet(encoder.get(), packet.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return;
            if (received < 0)
                throw fail(QStringLiteral("encode"), received);
            avLibrary().av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The call takes over the packet's data and leaves the packet blank, so the same
            // object can be received into again.
            if (const int written =
                        avLibrary().av_interleaved_write_frame(muxer.get(), packet.get());
                written < 0)
                throw fail(QStringLiteral("write"), written);
        }
    };

    // Decouples the read block from the encoder's frame size: samples collect here across reads
    // until one frame is full. A block of 4096 fills four frames of 1024, while a block of 1000
    // leaves 24 missing for the next read.
    std::array<std::vector<float>, channels> pending;
    for (auto &channel : pending)
        channel.resize(size_t(frameSize));
    int pendingFrames = 0;
    qint64 framesSent = 0;
    const auto sendPending = [&] {
        // The encoder may still hold a reference to the buffer sent last time; in that case the
        // frame gets a new one before it is overwritten.
        if (avLibrary().av_frame_make_writable(frame.get()) < 0)
            throw StereoTimelineRendererError::cannotCreateFormat();
        int count = pendingFrames;
        // An encoder without a short last frame gets silence up to a whole one.
        if (count < frameSize && !(codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME)) {
            for (auto &channel : pending)
                std::fill(channel.begin() + count, channel.end(), 0.0f);
            // With 300 of 1024 frames pending, 724 frames of zeros are added and the timeline
            // advances by the full 1024.
            count = frameSize;
        }
        for (int c = 0; c < channels; ++c)
            std::memcpy(frame->data[c], pending[size_t(c)].data(), size_t(count) * sizeof(float));
        frame->nb_samples = count;
        // Timestamps count samples from the start: 0, 1024, 2048 for frames of 1024.
        frame->pts = framesSent;
        framesSent += count;
        pendingFrames = 0;
        if (const int sent = avLibrary().avcodec_send_frame(encoder.get(), frame.get()); sent < 0)
            throw fail(QStringLiteral("encode"), sent);
        writePackets();
    };

    const qint64 block = std::max<qint64>(1, blockSize);
    std::vector<float> interleaved(size_t(block) * channels);
    while (const qint64 got =
                   input.read(interleaved.data(), std::min(input.remainingFrames(), block))) {
        for (qint64 i = 0; i < got; ++i) {
            for (int c = 0; c < channels; ++c)
                pending[size_t(c)][size_t(pendingFrames)] = interleaved[size_t(i * channels + c)];
            if (++pendingFrames == frameSize)
                sendPending();
        }
    }
    if (pendingFrames > 0)
        sendPending();
    // A null frame starts draining. Without it, the packets the encoder still holds back would be
    // missing from the end of the audio.
    if ((status = avLibrary().avcodec_send_frame(encoder.get(), nullptr)) < 0)
        throw fail(QStringLiteral("encode"), status);
    writePackets();
    // Writes the index that players need to find the packets, so it must follow the last of them.
    if ((status = avLibrary().av_write_trailer(muxer.get())) < 0)
        throw fail(QStringLiteral("complete"), status);
    // Closed here and not left to the deleter, which ignores the result: an error while flushing
    // the last bytes must fail the encoding.
    if ((status = avLibrary().avio_closep(&muxer->pb)) < 0)
        throw fail(QStringLiteral("close"), status);
}

// ---- digest and manifest

QString MeetingFileHasher::sha256Hex(const QUrl &fileURL, qint64 blockSize)
{
    const QString path = fileURL.toLocalFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw MeetingFileError(QStringLiteral("open"), path, file.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk;
    for (;;) {
        // At least one byte is requested, as a request for 0 would return an empty chunk and look
        // like the end of the file.
        chunk = file.read(std::max<qint64>(1, blockSize));
        if (chunk.isEmpty()) {
            // An empty chunk means either end of file or a failed read. Only the error state tells
            // them apart, and a partial digest must not be returned.
            if (file.error() != QFileDevice::NoError)
                throw MeetingFileError(QStringLiteral("read"), path, file.errorString());
            break;
        }
        hash.addData(chunk);
    }
    return QString::fromLatin1(hash.result().toHex());
}

void JSONMeetingManifestEncoder::write(const TrackManifest &manifest, const QUrl &fileURL)
{
    platform::writeFileAtomically(fileURL.toLocalFile(), encodeManifest(manifest), ownerOnly);
}

// ---- file operations

bool MeetingFileOperations::exists(const QString &path) const
{
    return QFileInfo::exists(path);
}

void MeetingFileOperations::restrictToOwner(const QString &path)
{
    if (::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR) != 0)
        throw MeetingFileError(QStringLiteral("restrict"), path, platform::systemErrorText(errno));
}

void MeetingFileOperations::move(const QString &from, const QString &to)
{
    // rename() works only within one file system, which holds for the sealer because its temporary
    // names lie in the folder of the final file.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw MeetingFileError(QStringLiteral("move %1 to").arg(from), to,
                               platform::systemErrorText(errno));
}

bool MeetingFileOperations::remove(const QString &path)
{
    // A file that does not exist counts as removed, so clean-up may name files that were never
    // made or have already been moved.
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

// ---- sealing

QString AudioArtifactSealer::temporaryPath(const QUrl &finalURL, const QString &tag)
{
    const QFileInfo info(finalURL.toLocalFile());
    const QString name = info.fileName();
    // Splits at the last dot: "combined.m4a" gives ".combined.tmp.UUID.m4a". A name whose only dot
    // comes first has no extension, so the whole name is the stem.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    return info.dir().filePath(u'.' + stem + u'.' + tag + u'.'
                               + json::uuidString(QUuid::createUuid()) + extension);
}

bool AudioArtifactSealer::isUsable(const TrackRecording &mic, const TrackRecording &system)
{
    return DropPolicy::isUsable(mic.gaps) && DropPolicy::isUsable(system.gaps);
}

void AudioArtifactSealer::install(const QString &temporary, const QString &final)
{
    // Restricted before the move, so the file never appears under its final name with wider
    // permissions. If the second restriction fails, the installed file is removed and the caller
    // finds nothing new at that name.
    fileOperations->restrictToOwner(temporary);
    fileOperations->move(temporary, final);
    try {
        fileOperations->restrictToOwner(final);
    } catch (...) {
        fileOperations->remove(final);
        throw;
    }
}

void AudioArtifactSealer::installPair(const QString &audioTemporary, const QString &audioFinal,
                                      const QString &manifestTemporary,
                                      const QString &manifestFinal)
{
    // An earlier sealing's pair is set aside first and only dropped once the
    // new pair is in place, so a failure in between never leaves a manifest
    // that describes audio which is gone.
    QList<std::pair<QString, QString>> setAside;
    // Failures are logged, not thrown: the other file still gets its turn, and the exception that
    // caused the rollback is the one that reaches the caller.
    const auto restore = [&] {
        for (const auto &[final, aside] : setAside) {
            try {
                fileOperations->move(aside, final);
            } catch (const std::exception &e) {
                qCWarning(lcMeetingSealing).noquote()
                        << platform::LogLine(QStringLiteral("meeting"),
                                             QStringLiteral("cannot restore the earlier seal"))
                                   .kv(u"file", final)
                                   .kv(u"error", describeError(e));
            }
        }
    };
    bool audioInstalled = false;
    try {
        for (const QString &final : {audioFinal, manifestFinal}) {
            // A first sealing has nothing to set aside, and one file may exist without the other.
            if (!fileOperations->exists(final))
                continue;
            const QString aside =
                    temporaryPath(QUrl::fromLocalFile(final), QStringLiteral("previous"));
            fileOperations->move(final, aside);
            // Recorded only after the move succeeded, so restore() handles just the files that
            // really left their place.
            setAside.append({final, aside});
        }
        install(audioTemporary, audioFinal);
        // Set only once install() has returned; when install() itself fails, it leaves no new
        // audio behind that would need removing.
        audioInstalled = true;
        install(manifestTemporary, manifestFinal);
    } catch (...) {
        // A compressed file never stays without the manifest of its sealing.
        if (audioInstalled)
            fileOperations->remove(audioFinal);
        restore();
        throw;
    }
    // The new pair is complete by now, so the results are ignored: a leftover set-aside file does
    // not undo the sealing.
    for (const auto &entry : setAside)
        fileOperations->remove(entry.second);
}

MeetingSealingOutput AudioArtifactSealer::seal(const TrackRecording &mic,
                                               const TrackRecording &system,
                                               const MeetingRecordingPaths &paths,
                                               double hostTicksPerSecond)
{
    // Chosen before the try block so that clean-up knows both names whichever stage fails.
    const QString audioTemporary = temporaryPath(paths.combinedM4A);
    const QString manifestTemporary = temporaryPath(paths.manifestJSON);
    // After success and failure alike; the track files stay.
    const auto cleanUp = [&] {
        // After a successful install both temporary names are gone through renaming, and only the
        // rendered file is really deleted.
        fileOperations->remove(paths.renderedStereoCAF.toLocalFile());
        fileOperations->remove(audioTemporary);
        fileOperations->remove(manifestTemporary);
    };

    try {
        const StereoRenderResult rendered =
                renderer->render(mic, system, paths.renderedStereoCAF, hostTicksPerSecond);
        // Checked on the uncompressed rendering, before any encoding and before the earlier pair
        // is touched.
        if (!signalAnalyzer->containsSignal(paths.renderedStereoCAF, audioBlockFrames))
            throw AudioArtifactSealerError::noCapturedSignal();
        const QUrl audioTemporaryURL = QUrl::fromLocalFile(audioTemporary);
        encoder->encode(paths.renderedStereoCAF, audioTemporaryURL, bitRate, audioBlockFrames);
        // Hashed under the temporary name; the later rename does not change the bytes, so the
        // digest holds for the installed file.
        const QString sha256 = hasher->sha256Hex(audioTemporaryURL, digestBlockBytes);

        TrackManifest manifest;
        manifest.formatVersion = TrackManifestFormat::version;
        manifest.tracks = {mic.clock, system.clock};
        // Seconds, from rendered frames: 72000 frames at 48000 per second give 1.5. The casts keep
        // the fraction that integer division would drop.
        manifest.combinedDuration =
                double(rendered.frames) / double(StereoTimelineRenderer::outputSampleRate);
        manifest.gaps = mic.gaps + system.gaps;
        manifest.trackMapping = TrackMapping::standard();
        manifest.driftCorrection =
                DriftInfo {rendered.micPPM, rendered.systemPPM, rendered.interTrackOffsetSeconds,
                           rendered.resampleApplied};
        manifest.sha256 = sha256;
        manifestEncoder->write(manifest, QUrl::fromLocalFile(manifestTemporary));

        installPair(audioTemporary, paths.combinedM4A.toLocalFile(), manifestTemporary,
                    paths.manifestJSON.toLocalFile());
        cleanUp();

        MeetingSealingOutput output;
        // Lost audio does not stop the sealing; the pair is installed and the flag tells the
        // caller about the loss.
        output.artifact = RecordingArtifact {paths.combinedM4A, manifest, isUsable(mic, system)};
        output.manifestURL = paths.manifestJSON;
        output.rawTrackURLs = {paths.micCAF, paths.systemCAF};
        qCInfo(lcMeetingSealing).noquote()
                << platform::LogLine(QStringLiteral("meeting"), QStringLiteral("sealed"))
                           .kv(u"frames", rendered.frames)
                           .kv(u"usable", output.artifact.usable)
                           .kv(u"resampled", rendered.resampleApplied);
        return output;
    } catch (...) {
        cleanUp();
        throw;
    }
}

} // namespace vantor::meeting

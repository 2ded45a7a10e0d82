#pragma once

// Helpers shared by the meeting tests: sine buffers, a scriptable track
// writer, track files written and read back, track recordings, digests, and
// looking for open descriptors and left-over files.

#include "meeting/recording/AudioFile.h"
#include "meeting/recording/CAFTrackWriter.h"
#include "meeting/recording/PCMBuffer.h"
#include "meeting/recording/TrackRecorder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <sndfile.h>

#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <numbers>
#include <vector>

namespace vantor::meeting::test {

// The value of a test signal at a time in seconds.
using Signal = std::function<float(double seconds)>;

// A buffer of `frames` frames of `signal` from source frame `firstFrame` (so
// consecutive buffers join up), every channel the same.
inline PCMBuffer signalBuffer(const PCMFormat &format, quint32 frames, qint64 firstFrame,
                              const Signal &signal)
{
    auto buffer = PCMBuffer::create(format, frames);
    Q_ASSERT(buffer);
    buffer->setFrameLength(frames);
    for (quint32 i = 0; i < frames; ++i) {
        const float value = signal(double(firstFrame + i) / format.sampleRate);
        for (int c = 0; c < format.channelCount; ++c) {
            if (format.interleaved)
                buffer->data(0)[size_t(i) * size_t(format.channelCount) + size_t(c)] = value;
            else
                buffer->data(c)[i] = value;
        }
    }
    return std::move(*buffer);
}

// The same with a sine at `hz`.
inline PCMBuffer sineBuffer(const PCMFormat &format, quint32 frames, qint64 firstFrame,
                            double hz = 440, float amplitude = 0.5f)
{
    return signalBuffer(format, frames, firstFrame, [hz, amplitude](double t) {
        return float(amplitude * std::sin(2 * std::numbers::pi * hz * t));
    });
}

inline PCMFormat mono48k()
{
    return {48000, 1, false};
}
inline PCMFormat stereo44k()
{
    return {44100, 2, true};
}

// What a ScriptedWriter saw, and how it should behave; shared with the test.
struct WriterScript
{
    std::mutex lock;
    std::condition_variable changed;
    // Behaviour.
    bool failCreation = false;
    int failWriteAt = -1;    // the index of the write() call that throws
    int shortWriteAt = -1;   // the index of the write() call that reports one frame less
    bool holdWrites = false; // write() waits while this is true
    // Observations.
    QString creationThread;
    QThread *thread = nullptr;
    QList<qint64> writes;   // expected counts passed to write()
    QList<qint64> silences; // frame counts passed to writeSilence()
    QStringList order;      // "w480", "s960", in call order
    bool inWrite = false;
    bool closed = false;

    void release()
    {
        std::lock_guard guard(lock);
        holdWrites = false;
        changed.notify_all();
    }
    // Waits until a write() is held.
    bool waitUntilHeld()
    {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(10), [this] { return inWrite; });
    }
};

class ScriptedWriter final : public TrackPCMWriting
{
public:
    explicit ScriptedWriter(std::shared_ptr<WriterScript> script,
                            std::unique_ptr<TrackPCMWriting> inner = {})
        : m_script(std::move(script))
        , m_inner(std::move(inner))
    {
    }

    quint32 write(const PCMBuffer &buffer, qint64 expected) override
    {
        int index = 0;
        {
            std::unique_lock guard(m_script->lock);
            index = int(m_script->writes.size());
            m_script->writes.append(expected);
            m_script->order.append(QStringLiteral("w%1").arg(expected));
            m_script->inWrite = true;
            m_script->changed.notify_all();
            m_script->changed.wait(guard, [this] { return !m_script->holdWrites; });
            m_script->inWrite = false;
            m_script->changed.notify_all();
        }
        if (index == m_script->failWriteAt)
            throw CAFTrackWriterError::conversionFailed(QStringLiteral("scripted failure"));
        const quint32 written = m_inner ? m_inner->write(buffer, expected) : quint32(expected);
        return index == m_script->shortWriteAt ? written - 1 : written;
    }

    void writeSilence(qint64 frames) override
    {
        {
            std::lock_guard guard(m_script->lock);
            m_script->silences.append(frames);
            m_script->order.append(QStringLiteral("s%1").arg(frames));
        }
        if (m_inner)
            m_inner->writeSilence(frames);
    }

    void close() override
    {
        {
            std::lock_guard guard(m_script->lock);
            m_script->closed = true;
        }
        if (m_inner)
            m_inner->close();
    }

private:
    std::shared_ptr<WriterScript> m_script;
    std::unique_ptr<TrackPCMWriting> m_inner;
};

// A factory of ScriptedWriters; with `realFile` each wraps a CAFTrackWriter.
inline TrackWriterFactory scriptedFactory(std::shared_ptr<WriterScript> script,
                                          bool realFile = false)
{
    return [script, realFile](const QUrl &url,
                              const PCMFormat &format) -> std::unique_ptr<TrackPCMWriting> {
        {
            std::lock_guard guard(script->lock);
            script->creationThread = QThread::currentThread()->objectName();
            script->thread = QThread::currentThread();
        }
        if (script->failCreation)
            throw AudioFileError(QStringLiteral("create"), url.toLocalFile(),
                                 QStringLiteral("scripted failure"));
        std::unique_ptr<TrackPCMWriting> inner;
        if (realFile)
            inner = makeCAFTrackWriter(url, format);
        return std::make_unique<ScriptedWriter>(script, std::move(inner));
    };
}

// A track file read back: its format and its samples.
struct TrackFile
{
    SF_INFO info {};
    std::vector<float> samples;
    bool opened = false;
};

inline TrackFile readTrackFile(const QString &path)
{
    TrackFile file;
    SNDFILE *sf = sf_open(QFile::encodeName(path).constData(), SFM_READ, &file.info);
    if (!sf)
        return file;
    file.opened = true;
    file.samples.resize(size_t(file.info.frames) * size_t(file.info.channels));
    sf_readf_float(sf, file.samples.data(), file.info.frames);
    sf_close(sf);
    return file;
}

// How many of this process's descriptors are open on `path`.
inline int openDescriptorsOn(const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
        if (!target.isEmpty() && fd.symLinkTarget() == target)
            ++count;
    }
    return count;
}

inline bool allZero(const std::vector<float> &samples, qint64 from, qint64 count)
{
    for (qint64 i = from; i < from + count; ++i) {
        if (samples[size_t(i)] != 0.0f)
            return false;
    }
    return true;
}

inline double rms(const std::vector<float> &samples, qint64 from, qint64 count)
{
    double sum = 0;
    for (qint64 i = from; i < from + count; ++i)
        sum += double(samples[size_t(i)]) * samples[size_t(i)];
    return count > 0 ? std::sqrt(sum / double(count)) : 0;
}

// A mono track file at 48 kHz holding `samples`.
inline void writeMonoTrack(const QString &path, const std::vector<float> &samples, int channels = 1)
{
    AudioFileWriter writer(path, 48000, channels);
    std::vector<float> frames;
    for (float sample : samples)
        frames.insert(frames.end(), size_t(channels), sample);
    writer.write(frames.data(), qint64(samples.size()));
    writer.close();
}

// `frames` samples of a sine at `hz` for a 48 kHz timeline.
inline std::vector<float> sineSamples(qint64 frames, double hz = 440, float amplitude = 0.5f,
                                      double rate = 48000)
{
    std::vector<float> samples(static_cast<size_t>(frames));
    for (qint64 i = 0; i < frames; ++i)
        samples[size_t(i)] =
                float(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate));
    return samples;
}

// Host clock of the tests: nanoseconds.
inline constexpr double ticksPerSecond = 1e9;

// The clock of a track of `frames` frames at 48 kHz that started at
// `firstHostTime` and whose device ran `ppm` fast against the host clock.
inline TrackClock clockFor(TrackSource source, qint64 frames, quint64 firstHostTime, double ppm = 0)
{
    const double seconds = double(frames) / (48000 * (1 + ppm / 1e6));
    return TrackClock {source,
                       48000,
                       frames,
                       firstHostTime,
                       firstHostTime + quint64(std::llround(seconds * ticksPerSecond)),
                       0,
                       frames,
                       0};
}

inline TrackRecording recordingOf(const QString &path, const TrackClock &clock,
                                  QList<Gap> gaps = {})
{
    TrackRecording recording;
    recording.rawFileURL = QUrl::fromLocalFile(path);
    recording.clock = clock;
    recording.gaps = std::move(gaps);
    recording.usable = true;
    return recording;
}

inline QString sha256Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

inline QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files in `folder`, hidden ones included, sorted.
inline QStringList filesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

inline bool isOwnerOnly(const QString &path)
{
    return (QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser))
            == (QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace vantor::meeting::test

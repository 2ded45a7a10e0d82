#pragma once

#include "platform/Error.h"

#include <QString>

#include <algorithm>
#include <memory>

class QFile;
struct sf_private_tag;

namespace vantor::meeting {

struct AudioFileView;

// The file system or the audio file library failed; the message is theirs.
class AudioFileError : public vantor::Error
{
public:
    AudioFileError(const QString &action, const QString &path, const QString &reason);
};

// Writes a CAF file of 32-bit float PCM, frames interleaved. The file is
// created owner-only (0600) from the start, so a recording is never readable
// by others, not even while it is written. Used from one thread at a time.
class AudioFileWriter
{
public:
    // Creates (or truncates) the file. Throws AudioFileError and leaves no
    // file behind.
    AudioFileWriter(const QString &path, int sampleRate, int channelCount);
    // Closes the file if close() was not called; errors are lost then.
    ~AudioFileWriter();

    AudioFileWriter(const AudioFileWriter &) = delete;
    AudioFileWriter &operator=(const AudioFileWriter &) = delete;

    const QString &path() const { return m_path; }
    int channelCount() const { return m_channelCount; }
    bool isOpen() const { return m_sndfile != nullptr; }

    // Appends `frameCount` interleaved frames. Throws AudioFileError.
    void write(const float *frames, qint64 frameCount);
    // Completes the file (its header records the length). Throws
    // AudioFileError; later calls do nothing.
    void close();

private:
    QString m_path;
    int m_channelCount = 0;
    std::unique_ptr<QFile> m_file;
    sf_private_tag *m_sndfile = nullptr;
};

// Reads an audio file as 32-bit float frames, interleaved, whatever its own
// sample format.
//
// A CAF file whose data size was never written (the writer was killed before
// close(), so the size still says "no frames", or it says "unknown") is read
// to its end: its frames are the whole frames the file holds.
class AudioFileReader
{
public:
    // Throws AudioFileError when the file cannot be opened as audio.
    explicit AudioFileReader(const QString &path);
    ~AudioFileReader();

    AudioFileReader(const AudioFileReader &) = delete;
    AudioFileReader &operator=(const AudioFileReader &) = delete;

    const QString &path() const { return m_path; }
    int channelCount() const { return m_channelCount; }
    int sampleRate() const { return m_sampleRate; }
    qint64 frameCount() const { return m_frameCount; }
    qint64 position() const { return m_position; }
    // Frames from the read position to the end.
    qint64 remainingFrames() const { return std::max<qint64>(0, m_frameCount - m_position); }

    // Moves the read position. Throws AudioFileError.
    void seek(qint64 frame);
    // Reads up to `frameCount` frames into `frames` (room for frameCount ×
    // channelCount samples); returns the frames read, 0 at the end. Throws
    // AudioFileError on a read error.
    qint64 read(float *frames, qint64 frameCount);

private:
    QString m_path;
    std::unique_ptr<AudioFileView> m_view;
    sf_private_tag *m_sndfile = nullptr;
    int m_channelCount = 0;
    int m_sampleRate = 0;
    qint64 m_frameCount = 0;
    qint64 m_position = 0;
};

} // namespace vantor::meeting

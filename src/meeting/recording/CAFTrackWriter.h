#pragma once

#include "meeting/recording/AudioFile.h"
#include "meeting/recording/PCMBuffer.h"
#include "platform/Error.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct SwrContext;

namespace vantor::meeting {

// Why the track writer refused a write. message() is the default textual
// form: "conversionFailed(expected 480 frames, wrote 479)", "writerClosed".
class CAFTrackWriterError : public vantor::Error
{
public:
    enum class Case {
        conversionFailed,
        cannotCreateOutputFormat,
        cannotCreateConverter,
        writerClosed
    };

    static CAFTrackWriterError conversionFailed(const QString &detail);
    static CAFTrackWriterError cannotCreateOutputFormat();
    static CAFTrackWriterError cannotCreateConverter();
    static CAFTrackWriterError writerClosed();

    Case errorCase() const { return m_case; }
    // conversionFailed's message; empty otherwise.
    const QString &detail() const { return m_detail; }
    bool operator==(const CAFTrackWriterError &other) const
    {
        return m_case == other.m_case && m_detail == other.m_detail;
    }

private:
    CAFTrackWriterError(Case errorCase, QString detail);
    Case m_case;
    QString m_detail;
};

// What a track recorder writes its track through. Used from one thread only.
class TrackPCMWriting
{
public:
    virtual ~TrackPCMWriting() = default;
    // Writes `buffer` as exactly `expectedFrameCount` frames and returns the
    // frames written.
    virtual quint32 write(const PCMBuffer &buffer, qint64 expectedFrameCount) = 0;
    // Appends `frameCount` frames of silence.
    virtual void writeSilence(qint64 frameCount) = 0;
    // Completes the file; every later write fails.
    virtual void close() = 0;
};

// Creates the writer of one track file for the capture's source format.
using TrackWriterFactory =
        std::function<std::unique_ptr<TrackPCMWriting>(const QUrl &fileURL, const PCMFormat &)>;

// Writes one track as a CAF file of 32-bit float mono PCM at 48000 Hz.
// Buffers in other formats are converted (resampled, mixed down to mono);
// every write advances the file by exactly the frame count the caller gives,
// padding the conversion with zeros or cutting it, which also absorbs the
// resampler's delay. One conversion context per source format, reused while
// the format stays. The file is created owner-only (0600) from the start.
class CAFTrackWriter final : public TrackPCMWriting
{
public:
    // Opens the file for writing; the source format is not consulted, the
    // output format being fixed. Throws AudioFileError and leaves no file.
    CAFTrackWriter(const QUrl &fileURL, const PCMFormat &sourceFormat);
    ~CAFTrackWriter() override;

    static PCMFormat outputFormat() { return {48000, 1, false}; }
    // Frames written in one block of silence at most.
    static constexpr qint64 silenceBlockFrames = 4096;

    quint32 write(const PCMBuffer &buffer, qint64 expectedFrameCount) override;
    void writeSilence(qint64 frameCount) override;
    // Releases the converter and completes the file. Throws AudioFileError
    // when the file could not be completed.
    void close() override;

    const QUrl &fileURL() const { return m_fileURL; }
    // Conversion contexts built so far: one per change of source format.
    int convertersBuilt() const { return m_convertersBuilt; }

private:
    void writeFrames(const float *frames, qint64 count);
    void useConverterFor(const PCMFormat &format);
    void releaseConverter();

    QUrl m_fileURL;
    double m_sampleRate = 48000;
    std::unique_ptr<AudioFileWriter> m_file;
    SwrContext *m_converter = nullptr;
    std::optional<PCMFormat> m_converterSourceFormat;
    std::vector<float> m_output;
    int m_convertersBuilt = 0;
};

// The factory the recorders use in this system: a CAFTrackWriter.
std::unique_ptr<TrackPCMWriting> makeCAFTrackWriter(const QUrl &fileURL,
                                                    const PCMFormat &sourceFormat);

} // namespace vantor::meeting

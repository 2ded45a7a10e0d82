#pragma once

#include "meeting/recording/RecordingRecords.h"
#include "meeting/recording/TrackRecorder.h"
#include "meeting/sealing/StereoTimelineRenderer.h"
#include "platform/Error.h"

#include <QUrl>

#include <memory>

namespace vantor::meeting {

// The rendered stereo audio is digital silence throughout.
class AudioArtifactSealerError : public vantor::Error
{
public:
    enum class Case { noCapturedSignal };

    static AudioArtifactSealerError noCapturedSignal();
    Case errorCase() const { return m_case; }
    bool operator==(const AudioArtifactSealerError &other) const { return m_case == other.m_case; }

private:
    explicit AudioArtifactSealerError(Case errorCase);
    Case m_case;
};

// A file operation in a job folder failed; the message is the system's.
class MeetingFileError : public vantor::Error
{
public:
    MeetingFileError(const QString &action, const QString &path, const QString &reason);
};

// Whether an audio file holds anything but exact digital silence.
class MeetingAudioSignalAnalyzing
{
public:
    virtual ~MeetingAudioSignalAnalyzing() = default;
    virtual bool containsSignal(const QUrl &fileURL, quint32 blockSize) = 0;
};

// The first sample that is not exactly 0.0 (NaN included) is signal. There
// is no level threshold.
class DigitalAudioSignalAnalyzer final : public MeetingAudioSignalAnalyzing
{
public:
    bool containsSignal(const QUrl &fileURL, quint32 blockSize) override;
};

class MeetingAudioEncoding
{
public:
    virtual ~MeetingAudioEncoding() = default;
    virtual void encode(const QUrl &inputURL, const QUrl &outputURL, int bitRate,
                        quint32 blockSize) = 0;
};

// Compresses a stereo 48 kHz file to AAC in an MPEG-4 audio file: the
// library's own AAC encoder, one thread, bit-exact flags, so equal input
// gives equal bytes. The output is created owner-only and is complete (its
// trailer written, the file closed) when encode() returns.
class M4AAudioEncoder final : public MeetingAudioEncoding
{
public:
    // Throws AudioFileError, or StereoTimelineRendererError::cannotCreateFormat
    // when a frame cannot be made.
    void encode(const QUrl &inputURL, const QUrl &outputURL, int bitRate,
                quint32 blockSize) override;
};

class MeetingFileHashing
{
public:
    virtual ~MeetingFileHashing() = default;
    virtual QString sha256Hex(const QUrl &fileURL, qint64 blockSize) = 0;
};

// SHA-256 of a file in reads of `blockSize` bytes: 64 lower-case hex digits.
class MeetingFileHasher final : public MeetingFileHashing
{
public:
    QString sha256Hex(const QUrl &fileURL, qint64 blockSize) override;
};

class MeetingManifestEncoding
{
public:
    virtual ~MeetingManifestEncoding() = default;
    virtual void write(const TrackManifest &manifest, const QUrl &fileURL) = 0;
};

// manifest.json's compact form with sorted keys, written atomically.
class JSONMeetingManifestEncoder final : public MeetingManifestEncoding
{
public:
    void write(const TrackManifest &manifest, const QUrl &fileURL) override;
};

// The file operations sealing makes in a job folder. Each throws
// MeetingFileError, except remove(), which reports whether the file is gone.
class MeetingFileOperations
{
public:
    virtual ~MeetingFileOperations() = default;
    virtual bool exists(const QString &path) const;
    // Sets the file's permissions to 0600.
    virtual void restrictToOwner(const QString &path);
    // Renames `from` to `to` in one step, replacing a file at `to`.
    virtual void move(const QString &from, const QString &to);
    virtual bool remove(const QString &path);
};

class AudioArtifactSealing
{
public:
    virtual ~AudioArtifactSealing() = default;
    virtual MeetingSealingOutput seal(const TrackRecording &mic, const TrackRecording &system,
                                      const MeetingRecordingPaths &paths,
                                      double hostTicksPerSecond) = 0;
};

// Seals a finished recording: renders the two tracks onto one stereo
// timeline (rendered.caf), refuses pure digital silence, compresses it to
// combined.m4a, hashes that and writes manifest.json beside it. Every file
// is written under a temporary name in the job folder and then moved into
// place with permissions 0600; a sealing that fails leaves the previously
// sealed pair (if any) as it was. The track files are never touched. Keeps no
// state: one sealing runs start to finish on the caller's thread.
class AudioArtifactSealer final : public AudioArtifactSealing
{
public:
    static constexpr int defaultBitRate = 64000;
    static constexpr quint32 audioBlockFrames = 4096;
    static constexpr qint64 digestBlockBytes = 65536;

    std::shared_ptr<StereoTimelineRendering> renderer = std::make_shared<StereoTimelineRenderer>();
    std::shared_ptr<MeetingAudioEncoding> encoder = std::make_shared<M4AAudioEncoder>();
    std::shared_ptr<MeetingFileHashing> hasher = std::make_shared<MeetingFileHasher>();
    std::shared_ptr<MeetingManifestEncoding> manifestEncoder =
            std::make_shared<JSONMeetingManifestEncoder>();
    std::shared_ptr<MeetingAudioSignalAnalyzing> signalAnalyzer =
            std::make_shared<DigitalAudioSignalAnalyzer>();
    int bitRate = defaultBitRate;
    std::shared_ptr<MeetingFileOperations> fileOperations =
            std::make_shared<MeetingFileOperations>();

    // Throws what the stages throw: StereoTimelineRendererError,
    // ClockAlignmentError, AudioArtifactSealerError, AudioFileError,
    // MeetingFileError, RecordingEncodeError, platform::FileWriteError.
    MeetingSealingOutput seal(const TrackRecording &mic, const TrackRecording &system,
                              const MeetingRecordingPaths &paths,
                              double hostTicksPerSecond) override;

    // DIR/NAME.EXT becomes DIR/.NAME.<tag>.<UUID>.EXT (no extension part when
    // the name has none): the extension stays last so the file type follows
    // from it.
    static QString temporaryPath(const QUrl &finalURL, const QString &tag = QStringLiteral("tmp"));
    // False when a track lost captured audio (a captureLoss gap with frames).
    static bool isUsable(const TrackRecording &mic, const TrackRecording &system);

private:
    void install(const QString &temporary, const QString &final);
    void installPair(const QString &audioTemporary, const QString &audioFinal,
                     const QString &manifestTemporary, const QString &manifestFinal);
};

} // namespace vantor::meeting

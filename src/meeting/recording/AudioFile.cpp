#include "meeting/recording/AudioFile.h"

#include <QFile>

#include <sndfile.h>

namespace vantor::meeting {

namespace {

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

AudioFileError::AudioFileError(const QString &action, const QString &path, const QString &reason)
    : Error(QStringLiteral("Cannot %1 %2: %3").arg(action, path, reason))
{
}

AudioFileWriter::AudioFileWriter(const QString &path, int sampleRate, int channelCount)
    : m_path(path)
    , m_channelCount(channelCount)
{
    if (path.isEmpty())
        throw AudioFileError(QStringLiteral("create"), path, QStringLiteral("not a local file"));
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate, ownerOnly))
        throw AudioFileError(QStringLiteral("create"), path, file->errorString());
    const auto discard = [&file, &path] {
        file->close();
        QFile::remove(path);
    };
    // A file that already existed keeps its mode through open(); narrow it.
    if ((file->permissions() & ~(ownerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser))
        && !file->setPermissions(ownerOnly)) {
        const QString reason = file->errorString();
        discard();
        throw AudioFileError(QStringLiteral("restrict"), path, reason);
    }

    SF_INFO info {};
    info.samplerate = sampleRate;
    info.channels = channelCount;
    info.format = SF_FORMAT_CAF | SF_FORMAT_FLOAT;
    m_sndfile = sf_open_fd(file->handle(), SFM_WRITE, &info, SF_FALSE);
    if (!m_sndfile) {
        const QString reason = QString::fromUtf8(sf_strerror(nullptr));
        discard();
        throw AudioFileError(QStringLiteral("create"), path, reason);
    }
    m_file = std::move(file);
}

AudioFileWriter::~AudioFileWriter()
{
    try {
        close();
    } catch (...) {
        // Destroyed without close(): nobody is left to tell.
    }
}

void AudioFileWriter::write(const float *frames, qint64 frameCount)
{
    if (!m_sndfile)
        throw AudioFileError(QStringLiteral("write"), m_path, QStringLiteral("file is closed"));
    if (frameCount <= 0)
        return;
    const sf_count_t written = sf_writef_float(m_sndfile, frames, frameCount);
    if (written != frameCount)
        throw AudioFileError(QStringLiteral("write"), m_path,
                             QString::fromUtf8(sf_strerror(m_sndfile)));
}

void AudioFileWriter::close()
{
    if (!m_sndfile)
        return;
    // libsndfile completes the header (the data size) here.
    const int status = sf_close(m_sndfile);
    m_sndfile = nullptr;
    m_file->close();
    m_file.reset();
    if (status != 0)
        throw AudioFileError(QStringLiteral("complete"), m_path,
                             QString::fromUtf8(sf_error_number(status)));
}

AudioFileReader::AudioFileReader(const QString &path)
    : m_path(path)
{
    SF_INFO info {};
    m_sndfile = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!m_sndfile)
        throw AudioFileError(QStringLiteral("open"), path, QString::fromUtf8(sf_strerror(nullptr)));
    m_channelCount = info.channels;
    m_sampleRate = info.samplerate;
    m_frameCount = info.frames;
}

AudioFileReader::~AudioFileReader()
{
    if (m_sndfile)
        sf_close(m_sndfile);
}

void AudioFileReader::seek(qint64 frame)
{
    if (frame == m_position)
        return;
    if (sf_seek(m_sndfile, frame, SEEK_SET) < 0)
        throw AudioFileError(QStringLiteral("seek in"), m_path,
                             QString::fromUtf8(sf_strerror(m_sndfile)));
    m_position = frame;
}

qint64 AudioFileReader::read(float *frames, qint64 frameCount)
{
    if (frameCount <= 0)
        return 0;
    const sf_count_t got = sf_readf_float(m_sndfile, frames, frameCount);
    if (got < 0 || (got == 0 && sf_error(m_sndfile) != SF_ERR_NO_ERROR))
        throw AudioFileError(QStringLiteral("read"), m_path,
                             QString::fromUtf8(sf_strerror(m_sndfile)));
    m_position += got;
    return got;
}

} // namespace vantor::meeting

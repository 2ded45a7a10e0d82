#include "meeting/recording/AudioFile.h"

#include "platform/OnDemandLibrary.h"

#include <QFile>

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>

namespace vantor::meeting {

// The file as the audio library reads it: its first `length` bytes, with
// `patch` laid over the bytes from `patchAt` when that is set.
struct AudioFileView
{
    QFile file;
    qint64 length = 0;
    qint64 position = 0;
    qint64 patchAt = -1;
    std::array<char, 8> patch {};
};

namespace {

#define VANTOR_SNDFILE_FUNCTIONS(F) \
    F(sf_open_fd)                   \
    F(sf_open_virtual)              \
    F(sf_strerror)                  \
    F(sf_error_number)              \
    F(sf_error)                     \
    F(sf_writef_float)              \
    F(sf_readf_float)               \
    F(sf_seek)                      \
    F(sf_close)

// Only a meeting's recording and its sealing read and write track files.
VANTOR_ON_DEMAND_LIBRARY(SndfileFunctions, sndfileLibrary, VANTOR_SNDFILE_SONAME,
                         VANTOR_SNDFILE_FUNCTIONS)

// The library's functions, or the `action`'s error on `path` when it is missing.
const SndfileFunctions &sndfileFor(const QString &action, const QString &path)
{
    const SndfileFunctions *functions = sndfileLibrary().functions();
    if (!functions)
        throw AudioFileError(action, path, sndfileLibrary().error());
    return *functions;
}

// The functions of a library already opened by a reader or writer.
const SndfileFunctions &sndfile()
{
    return sndfileLibrary().opened();
}

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

quint64 bigEndian(const char *bytes, int size)
{
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes[i]);
    return value;
}

bool readAt(QFile &file, qint64 offset, char *into, qint64 size)
{
    return file.seek(offset) && file.read(into, size) == size;
}

// The data size to read a CAF file with when the file's own is unset: -1
// (the format's "unknown"), or the 4 bytes of the edit count alone that the
// writer puts there until it closes the file, while more bytes follow.
// Only whole frames count. Nothing for any other file.
struct DataSizeFix
{
    qint64 sizeAt = 0;  // where the data chunk's 8-byte size is
    qint64 size = 0;    // the size to read in its place
    qint64 fileEnd = 0; // where the last whole frame ends
};

std::optional<DataSizeFix> unsetCAFDataSize(QFile &file, qint64 length)
{
    char header[12];
    if (!readAt(file, 0, header, 8) || std::memcmp(header, "caff", 4) != 0)
        return std::nullopt;
    // Our own tracks hold four chunks; a file with very many is left to
    // the library as it is.
    constexpr int maxChunks = 64;
    constexpr qint64 editCountSize = 4;
    qint64 bytesPerFrame = 0;
    qint64 offset = 8;
    for (int chunk = 0; chunk < maxChunks && offset <= length - 12; ++chunk) {
        if (!readAt(file, offset, header, 12))
            return std::nullopt;
        const qint64 size = qint64(bigEndian(header + 4, 8));
        const qint64 payload = offset + 12;
        if (std::memcmp(header, "desc", 4) == 0) {
            // Sample rate (8), format (4), flags (4), bytes per packet (4),
            // frames per packet (4), channels (4), bits (4).
            char desc[32];
            if (size < 32 || !readAt(file, payload, desc, 32))
                return std::nullopt;
            if (std::memcmp(desc + 8, "lpcm", 4) != 0 || bigEndian(desc + 20, 4) != 1)
                return std::nullopt;
            bytesPerFrame = qint64(bigEndian(desc + 16, 4));
        } else if (std::memcmp(header, "data", 4) == 0) {
            const qint64 available = length - payload;
            if (bytesPerFrame <= 0 || available < editCountSize)
                return std::nullopt;
            if (size != -1 && !(size == editCountSize && available > editCountSize))
                return std::nullopt;
            const qint64 frames = (available - editCountSize) / bytesPerFrame;
            const qint64 dataSize = editCountSize + frames * bytesPerFrame;
            return DataSizeFix {offset + 4, dataSize, payload + dataSize};
        }
        if (size < 0 || size > length - payload)
            return std::nullopt;
        offset = payload + size;
    }
    return std::nullopt;
}

sf_count_t viewLength(void *view)
{
    return static_cast<AudioFileView *>(view)->length;
}

sf_count_t viewSeek(sf_count_t offset, int whence, void *data)
{
    auto *view = static_cast<AudioFileView *>(data);
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = view->position;
    else if (whence == SEEK_END)
        base = view->length;
    else if (whence != SEEK_SET)
        return -1;
    if (offset < -base || offset > std::numeric_limits<qint64>::max() - base)
        return -1;
    view->position = base + offset;
    return view->position;
}

sf_count_t viewRead(void *into, sf_count_t count, void *data)
{
    auto *view = static_cast<AudioFileView *>(data);
    const qint64 wanted =
            std::min<qint64>(count, std::max<qint64>(0, view->length - view->position));
    if (wanted <= 0)
        return 0;
    char *bytes = static_cast<char *>(into);
    if (!view->file.seek(view->position))
        return 0;
    const qint64 got = view->file.read(bytes, wanted);
    if (got <= 0)
        return 0;
    if (view->patchAt >= 0) {
        const qint64 from = std::max(view->position, view->patchAt);
        const qint64 to =
                std::min<qint64>(view->position + got, view->patchAt + qint64(view->patch.size()));
        for (qint64 at = from; at < to; ++at)
            bytes[at - view->position] = view->patch[size_t(at - view->patchAt)];
    }
    view->position += got;
    return got;
}

sf_count_t viewWrite(const void *, sf_count_t, void *)
{
    return 0;
}

sf_count_t viewTell(void *view)
{
    return static_cast<AudioFileView *>(view)->position;
}

SF_VIRTUAL_IO viewIO {viewLength, viewSeek, viewRead, viewWrite, viewTell};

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
    const SndfileFunctions &library = sndfileFor(QStringLiteral("create"), path);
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
    m_sndfile = library.sf_open_fd(file->handle(), SFM_WRITE, &info, SF_FALSE);
    if (!m_sndfile) {
        const QString reason = QString::fromUtf8(library.sf_strerror(nullptr));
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
    const sf_count_t written = sndfile().sf_writef_float(m_sndfile, frames, frameCount);
    if (written != frameCount)
        throw AudioFileError(QStringLiteral("write"), m_path,
                             QString::fromUtf8(sndfile().sf_strerror(m_sndfile)));
}

void AudioFileWriter::close()
{
    if (!m_sndfile)
        return;
    // libsndfile completes the header (the data size) here.
    const int status = sndfile().sf_close(m_sndfile);
    m_sndfile = nullptr;
    m_file->close();
    m_file.reset();
    if (status != 0)
        throw AudioFileError(QStringLiteral("complete"), m_path,
                             QString::fromUtf8(sndfile().sf_error_number(status)));
}

AudioFileReader::AudioFileReader(const QString &path)
    : m_path(path)
    , m_view(std::make_unique<AudioFileView>())
{
    const SndfileFunctions &library = sndfileFor(QStringLiteral("open"), path);
    QFile &file = m_view->file;
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw AudioFileError(QStringLiteral("open"), path, file.errorString());
    m_view->length = file.size();
    if (const auto fix = unsetCAFDataSize(file, m_view->length)) {
        m_view->length = fix->fileEnd;
        m_view->patchAt = fix->sizeAt;
        for (size_t i = 0; i < m_view->patch.size(); ++i)
            m_view->patch[i] = char(quint64(fix->size) >> (8 * (7 - i)));
    }
    SF_INFO info {};
    m_sndfile = library.sf_open_virtual(&viewIO, SFM_READ, &info, m_view.get());
    if (!m_sndfile)
        throw AudioFileError(QStringLiteral("open"), path,
                             QString::fromUtf8(library.sf_strerror(nullptr)));
    m_channelCount = info.channels;
    m_sampleRate = info.samplerate;
    m_frameCount = info.frames;
}

AudioFileReader::~AudioFileReader()
{
    if (m_sndfile)
        sndfile().sf_close(m_sndfile);
}

void AudioFileReader::seek(qint64 frame)
{
    if (frame == m_position)
        return;
    if (sndfile().sf_seek(m_sndfile, frame, SEEK_SET) < 0)
        throw AudioFileError(QStringLiteral("seek in"), m_path,
                             QString::fromUtf8(sndfile().sf_strerror(m_sndfile)));
    m_position = frame;
}

qint64 AudioFileReader::read(float *frames, qint64 frameCount)
{
    if (frameCount <= 0)
        return 0;
    const sf_count_t got = sndfile().sf_readf_float(m_sndfile, frames, frameCount);
    if (got < 0 || (got == 0 && sndfile().sf_error(m_sndfile) != SF_ERR_NO_ERROR))
        throw AudioFileError(QStringLiteral("read"), m_path,
                             QString::fromUtf8(sndfile().sf_strerror(m_sndfile)));
    m_position += got;
    return got;
}

} // namespace vantor::meeting

#include "platform/AtomicFile.h"

#include "platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vantor::platform {

namespace {

struct SimulatedFolders
{
    QMutex lock;
    QStringList folders;
};

SimulatedFolders &simulatedFolders()
{
    static SimulatedFolders shared;
    return shared;
}

QString absoluteClean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString &path,
                                   std::optional<QFileDevice::Permissions> permissions)
    : m_path(path)
    , m_file(std::make_unique<QSaveFile>(path))
{
    // Unbuffered: Qt 6.4's QSaveFile loses the error of the buffered flush
    // that commit() makes, and then renames a short or empty file over the
    // destination. Written straight through, a full disk fails write() and
    // its reason is kept.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(m_file->errorString());
    if (permissions)
        m_file->setPermissions(*permissions);
}

AtomicFileWriter::~AtomicFileWriter() = default;

void AtomicFileWriter::write(QByteArrayView data)
{
    if (!m_file)
        fail(QStringLiteral("the write was already finished"));
    if (data.isEmpty())
        return;
    if (SimulatedFullDisk::covers(m_path))
        fail(systemErrorText(ENOSPC));
    qsizetype done = 0;
    while (done < data.size()) {
        // A short count means the disk filled up part way; writing the rest
        // then fails and tells why.
        const qint64 written = m_file->write(data.data() + done, data.size() - done);
        if (written <= 0)
            fail(m_file->errorString());
        done += written;
    }
}

void AtomicFileWriter::commit()
{
    if (!m_file)
        fail(QStringLiteral("the write was already finished"));
    // Some file systems report a lack of space only when the data is flushed
    // (network and copy-on-write ones); QSaveFile flushes too but ignores the
    // outcome. A file system that cannot flush at all says EINVAL or EROFS.
    if (::fsync(m_file->handle()) != 0 && errno != EINVAL && errno != EROFS)
        fail(systemErrorText(errno));
    if (!m_file->commit())
        fail(m_file->errorString());
    m_file.reset();
}

void AtomicFileWriter::cancel()
{
    if (!m_file)
        return;
    m_file->cancelWriting();
    m_file.reset(); // removes the temporary file
}

void AtomicFileWriter::fail(const QString &reason)
{
    const QString why = reason.isEmpty() ? QStringLiteral("unknown error") : reason;
    cancel();
    throw FileWriteError(m_path, why);
}

void writeFileAtomically(const QString &path, const QByteArray &data,
                         std::optional<QFileDevice::Permissions> permissions)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw FileWriteError(path,
                             QStringLiteral("cannot create folder %1").arg(info.absolutePath()));
    AtomicFileWriter file(path, permissions);
    file.write(data);
    file.commit();
}

std::optional<QString> tryWriteFileAtomically(const QString &path, const QByteArray &data,
                                              std::optional<QFileDevice::Permissions> permissions)
{
    try {
        writeFileAtomically(path, data, permissions);
        return std::nullopt;
    } catch (const FileWriteError &e) {
        return e.message();
    }
}

std::optional<QByteArray> readFileUpTo(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > limit)
        return std::nullopt;
    return bytes;
}

SimulatedFullDisk::SimulatedFullDisk(const QString &folder)
    : m_folder(absoluteClean(folder))
{
    SimulatedFolders &shared = simulatedFolders();
    QMutexLocker locker(&shared.lock);
    shared.folders.append(m_folder);
}

SimulatedFullDisk::~SimulatedFullDisk()
{
    SimulatedFolders &shared = simulatedFolders();
    QMutexLocker locker(&shared.lock);
    shared.folders.removeOne(m_folder);
}

bool SimulatedFullDisk::covers(const QString &path)
{
    SimulatedFolders &shared = simulatedFolders();
    QMutexLocker locker(&shared.lock);
    if (shared.folders.isEmpty())
        return false;
    const QString file = absoluteClean(path);
    for (const QString &folder : std::as_const(shared.folders)) {
        if (file == folder || file.startsWith(folder + u'/') || folder == u"/")
            return true;
    }
    return false;
}

} // namespace vantor::platform

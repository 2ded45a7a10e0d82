/*
 * Carries out the job store's file work through Qt and POSIX calls and turns failures into
 * exceptions that carry the operation, the path and a reason. The methods share no state, so the
 * caller sets their order; a private folder, for instance, has to exist before files are written
 * into it.
 */
#include "meeting/jobs/MeetingJobFiles.h"

#include "platform/SystemError.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor::meeting {

namespace {

// Nothing for group or others, so the files stay readable to their owner alone.
constexpr QFileDevice::Permissions ownerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadUser | QFileDevice::WriteUser;

} // namespace

void MeetingJobFileOperations::writeAtomically(const QString &path, const QByteArray &bytes)
{
    platform::writeFileAtomically(path, bytes, ownerReadWrite);
}

QByteArray MeetingJobFileOperations::read(const QString &path, qint64 limit) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw MeetingFileError(QStringLiteral("read"), path, file.errorString());
    // One byte more than allowed is requested, which reveals an oversized file without loading it
    // all: with a limit of 100, a file of 100 bytes passes and a longer one returns 101 and fails.
    // The limit must be below the largest qint64.
    QByteArray bytes = file.read(limit + 1);
    // Tested before the size, since a failed read may return few or no bytes and would look like a
    // short file.
    if (file.error() != QFileDevice::NoError)
        throw MeetingFileError(QStringLiteral("read"), path, file.errorString());
    if (bytes.size() > limit)
        throw MeetingFileError(QStringLiteral("read"), path,
                               QStringLiteral("larger than %1 bytes").arg(limit));
    return bytes;
}

void MeetingJobFileOperations::makePrivateDirectoryPath(const QString &path)
{
    if (!QDir().mkpath(path))
        throw MeetingFileError(QStringLiteral("create folder"), path,
                               QStringLiteral("cannot create the folder or a parent"));
    // mkpath accepts an existing folder whatever its mode, so the mode is set explicitly. Only the
    // last folder is restricted, not the parents made on the way.
    if (::chmod(QFile::encodeName(path).constData(), S_IRWXU) != 0)
        throw MeetingFileError(QStringLiteral("restrict"), path, platform::systemErrorText(errno));
}

void MeetingJobFileOperations::makePrivateDirectory(const QString &path)
{
    // A single mkdir both tests and creates, so success means that this call made the folder.
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0)
        throw MeetingFileError(QStringLiteral("create folder"), path,
                               platform::systemErrorText(errno));
}

void MeetingJobFileOperations::removeTree(const QString &path)
{
    const QFileInfo info(path);
    // Must precede the recursive removal, which would otherwise empty the folder the link points
    // to.
    if (info.isSymLink()) {
        if (!QFile::remove(path))
            throw MeetingFileError(QStringLiteral("remove"), path,
                                   QStringLiteral("cannot remove the link"));
        return;
    }
    if (!QDir(path).removeRecursively())
        throw MeetingFileError(QStringLiteral("remove"), path,
                               QStringLiteral("not everything in it could be deleted"));
}

void MeetingJobFileOperations::removeFile(const QString &path)
{
    // Unlike removeTree, which accepts a folder that is already gone, this throws when the file is
    // missing.
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        throw MeetingFileError(QStringLiteral("remove"), path, platform::systemErrorText(errno));
}

QStringList MeetingJobFileOperations::listDirectory(const QString &path) const
{
    DIR *dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        throw MeetingFileError(QStringLiteral("list"), path, platform::systemErrorText(errno));
    QStringList names;
    // readdir returns null both at the end and on an error; only errno tells them apart, so it is
    // cleared before each call.
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        // Also drops "." and "..". The names keep the order of the file system, unsorted.
        if (!name.startsWith(u'.'))
            names.append(name);
        errno = 0;
    }
    // Saved before closedir, which may overwrite errno.
    const int error = errno;
    ::closedir(dir);
    if (error != 0)
        throw MeetingFileError(QStringLiteral("list"), path, platform::systemErrorText(error));
    return names;
}

bool MeetingJobFileOperations::isDirectory(const QString &path) const
{
    const QFileInfo info(path);
    // isDir follows links, hence the second test.
    return info.isDir() && !info.isSymLink();
}

std::optional<QDateTime> MeetingJobFileOperations::modificationTime(const QString &path) const
{
    const QFileInfo info(path);
    // Also false for a link whose target is gone.
    if (!info.exists())
        return std::nullopt;
    return info.lastModified();
}

} // namespace vantor::meeting

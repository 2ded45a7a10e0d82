/*
 * Reads and writes an agent's heartbeat checklist and the default memory as UTF-8 text under the
 * engine home, and moves the default memory from its older path to the current one. Reads tell a
 * missing file, which gives empty text, from one that exists but cannot be used, which sets the
 * failure flag. Writes share one helper that removes the file when the text is blank. The
 * migration reports its failures only in the log. File calls here block the calling thread;
 * agentEditorFilePool() provides low-priority threads for such work.
 */
#include "app/agents/editor/AgentEditorFiles.h"

#include "app/agents/editor/AgentEditorLog.h"
#include "platform/AtomicFile.h"
#include "platform/SystemError.h"

#include <QFile>
#include <QStringDecoder>
#include <QThread>
#include <QThreadPool>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vantor::app::agenteditor {

VANTOR_DEFINE_LOG(lcAgentEditor, "agenteditor")

namespace {

bool isBlankText(const QString &text)
{
    // White space and line breaks only (the empty text too).
    return text.trimmed().isEmpty();
}

struct RawRead
{
    std::optional<QByteArray> bytes; // absent: missing or failed
    int error = 0;                   // errno of a failure; 0 when missing
};

// Far more than a checklist or a memory holds; a larger file is not read
// into memory.
constexpr qint64 largestTextFile = 16 * 1024 * 1024;

RawRead readWholeFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // Not blocking: a named pipe in the file's place must not hold the read.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // ENOENT also covers a missing parent folder, so an agent without a folder reads as having no
    // file. Other errors, such as EACCES, are kept as failures.
    if (fd < 0)
        return {std::nullopt, errno == ENOENT ? 0 : errno};
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        // errno is saved first because close() may overwrite it.
        const int error = errno;
        ::close(fd);
        return {std::nullopt, error};
    }
    // Checking the open descriptor rather than the path ensures that the file examined is the one
    // read. A folder gives EISDIR, an oversized regular file EFBIG, and anything else, such as a
    // pipe, EINVAL.
    if (!S_ISREG(info.st_mode) || info.st_size > largestTextFile) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : S_ISREG(info.st_mode) ? EFBIG : EINVAL;
        ::close(fd);
        return {std::nullopt, error};
    }
    QByteArray bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal arrived before any data was read; the read is simply repeated.
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return {std::nullopt, error};
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
        // The file can grow after fstat(), so the limit is enforced again on what was really read.
        // Exactly 16 MiB passes; one byte more fails.
        if (bytes.size() > largestTextFile) {
            ::close(fd);
            return {std::nullopt, EFBIG};
        }
    }
    ::close(fd);
    return {bytes, 0};
}

std::optional<QString> decodedUtf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of something held back for a
    // next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // decode() returns a lazy object; converting it to QString runs the decoding, so this must
    // come before hasError() and the type must not become auto.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

void makeFolder(const QString &folder)
{
    std::error_code error;
    // A folder that already exists is not an error, so this can run before each write.
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error)
        throw AgentFileError(QStringLiteral("Cannot create folder %1: %2")
                                     .arg(folder, QString::fromLocal8Bit(error.message())));
}

bool pathExists(const QString &path)
{
    struct stat info;
    // lstat() does not follow links, so a dangling symbolic link counts as existing. A path that
    // cannot be examined counts as absent.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// Renames without ever replacing a file at `to`; errno on failure.
int renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE)
        == 0)
        return 0;
    // Only these two codes lead to the fallback; others, such as EEXIST for an occupied target, go
    // straight back to the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a hard link never replaces either.
    if (::link(source.constData(), target.constData()) != 0)
        return errno;
    // If the old name cannot be removed, the new link is taken back so that the file does not stay
    // under both names.
    if (::unlink(source.constData()) != 0) {
        const int error = errno;
        ::unlink(target.constData());
        return error;
    }
    return 0;
}

// The folder is created even when the text is blank. Text that is not blank is written as given,
// with its surrounding white space.
void writeOrRemove(const QString &path, const QString &folder, const QString &text)
{
    makeFolder(folder);
    if (isBlankText(text)) {
        QFile::remove(path);
        return;
    }
    platform::writeFileAtomically(path, text.toUtf8());
}

void logLine(const QString &line)
{
    qCInfo(lcAgentEditor).noquote() << line;
}

} // namespace

// The name becomes a single path component: ".." or "a/b" would lead outside the agent's own
// folder, and a null character would cut the path short in system calls. "..x" is accepted.
bool isUsableAgentFolderName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/')
            && !name.contains(QChar(u'\0'));
}

// Joins the parts without checking them; the read and write functions below test the agent name
// first.
QString heartbeatFilePath(const QString &engineHome, const QString &agentName)
{
    return engineHome + QStringLiteral("/agents/") + agentName + QStringLiteral("/HEARTBEAT.md");
}

QString defaultMemoryFilePath(const QString &engineHome)
{
    return engineHome + QStringLiteral("/memory/MEMORY.md");
}

QString legacyDefaultMemoryFilePath(const QString &engineHome)
{
    return engineHome + QStringLiteral("/MEMORY.md");
}

FileText readHeartbeatChecklistFile(const QString &engineHome, const QString &agentName)
{
    // An unusable name reads like a missing file, whereas writing under it throws.
    if (!isUsableAgentFolderName(agentName))
        return {};
    const RawRead read = readWholeFile(heartbeatFilePath(engineHome, agentName));
    if (!read.bytes) {
        if (read.error == 0)
            return {};
        return {QString(), true,
                QString(qtTrId("Failed to read HEARTBEAT.md: ")
                        + platform::systemErrorText(read.error))};
    }
    if (std::optional<QString> text = decodedUtf8(*read.bytes))
        return {*text, false, std::nullopt};
    // Bytes that are not valid UTF-8 set the failure flag without a message, unlike a failed read.
    return {QString(), true, std::nullopt};
}

void writeHeartbeatChecklistFile(const QString &engineHome, const QString &agentName,
                                 const QString &checklist)
{
    if (!isUsableAgentFolderName(agentName))
        throw AgentFileError(
                QStringLiteral("\"%1\" cannot be used as an agent's folder name").arg(agentName));
    writeOrRemove(heartbeatFilePath(engineHome, agentName),
                  engineHome + QStringLiteral("/agents/") + agentName, checklist);
}

FileText readDefaultMemoryFile(const QString &engineHome)
{
    const RawRead read = readWholeFile(defaultMemoryFilePath(engineHome));
    // Failures here carry only the flag, with no message; a missing file has error 0 and leaves
    // the flag false.
    if (!read.bytes)
        return {QString(), read.error != 0, std::nullopt};
    if (std::optional<QString> text = decodedUtf8(*read.bytes))
        return {*text, false, std::nullopt};
    return {QString(), true, std::nullopt};
}

void writeDefaultMemoryFile(const QString &engineHome, const QString &text)
{
    writeOrRemove(defaultMemoryFilePath(engineHome), engineHome + QStringLiteral("/memory"), text);
}

// Can be called repeatedly: once the legacy file is gone it returns at once. A failed rename
// leaves the legacy file in place, so a later call tries again.
void migrateLegacyDefaultMemory(const QString &engineHome, qint64 nowSecs)
{
    const QString legacy = legacyDefaultMemoryFilePath(engineHome);
    const QString current = defaultMemoryFilePath(engineHome);
    if (!pathExists(legacy))
        return;
    std::error_code ignored;
    // The result can be ignored because, without the folder, the rename into it fails below and is
    // logged.
    std::filesystem::create_directories(
            QFile::encodeName(engineHome + QStringLiteral("/memory")).toStdString(), ignored);
    if (pathExists(current)) {
        QString orphaned = legacy + QStringLiteral(".orphaned");
        // With nowSecs 1000 the second choice is MEMORY.md.orphaned.1000. If that is taken too,
        // the rename fails with an error rather than replacing it.
        if (pathExists(orphaned))
            orphaned = legacy + QStringLiteral(".orphaned.") + QString::number(nowSecs);
        if (const int error = renameNoReplace(legacy, orphaned); error != 0) {
            logLine(QStringLiteral("[AgentEditor] Failed to rename legacy default memory file: ")
                    + platform::systemErrorText(error));
            return;
        }
        logLine(QStringLiteral("[AgentEditor] Found default memory at both paths; preserved %1 "
                               "and renamed legacy to %2")
                        .arg(current, orphaned));
        return;
    }
    // A file that appears at the current path after the check above is still not overwritten,
    // since this rename refuses an existing target.
    if (const int error = renameNoReplace(legacy, current); error != 0) {
        logLine(QStringLiteral("[AgentEditor] Default memory migration failed: ")
                + platform::systemErrorText(error));
        return;
    }
    logLine(QStringLiteral("[AgentEditor] Migrated default memory: %1 → %2").arg(legacy, current));
}

QThreadPool &agentEditorFilePool()
{
    // Made once and kept for the process: work may still be queued at exit.
    static QThreadPool *pool = [] {
        // Never deleted, because the pool's destructor would wait for its running tasks.
        auto *created = new QThreadPool;
        created->setObjectName(QStringLiteral("agent-editor-files"));
        // Two tasks can run side by side, so the pool does not keep a read and a write of the same
        // file in order.
        created->setMaxThreadCount(2);
        created->setThreadPriority(QThread::LowPriority);
        return created;
    }();
    return *pool;
}

} // namespace vantor::app::agenteditor

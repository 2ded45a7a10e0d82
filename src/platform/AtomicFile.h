#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <memory>
#include <optional>

class QSaveFile;

namespace vantor::platform {

class FileWriteError : public Error
{
public:
    FileWriteError(QString path, QString reason)
        : Error(QStringLiteral("Cannot write %1: %2").arg(path, reason))
        , m_path(std::move(path))
        , m_reason(std::move(reason))
    {
    }
    const QString &path() const { return m_path; }
    // Why, without the path: "No space left on device".
    const QString &reason() const { return m_reason; }

private:
    QString m_path;
    QString m_reason;
};

// A file written in pieces that replaces `path` in one step, and only once
// every byte has reached the disk: readers see the old file or the whole new
// one. The bytes go to a temporary file in the same folder; commit() moves it
// into place, and anything else (a failure, cancel(), destruction before
// commit) removes it and leaves the destination as it was.
class AtomicFileWriter
{
public:
    // Creates the temporary file; the folder must exist. Throws
    // FileWriteError.
    explicit AtomicFileWriter(const QString &path,
                              std::optional<QFileDevice::Permissions> permissions = std::nullopt);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    const QString &path() const { return m_path; }

    // Appends `data`. Throws FileWriteError unless every byte was written (a
    // full disk); the write is then abandoned.
    void write(QByteArrayView data);
    // Flushes the bytes to the disk and moves the file into place. Throws
    // FileWriteError; the destination is then unchanged.
    void commit();
    // Abandons the write.
    void cancel();

private:
    [[noreturn]] void fail(const QString &reason);

    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
};

// Writes `data` to `path` so that readers see either the old file or the whole
// new one, never a partial write (AtomicFileWriter in one go). Missing parent
// folders are created. Throws FileWriteError on failure, a full disk
// included; the old file is then left as it was.
void writeFileAtomically(const QString &path, const QByteArray &data,
                         std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// The same, reporting failure as a message instead of throwing.
std::optional<QString>
tryWriteFileAtomically(const QString &path, const QByteArray &data,
                       std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// The whole file when it holds at most `limit` bytes; none when it is larger,
// cannot be read, or grew past the limit since its size was last checked
// (one byte past the limit is read to tell).
std::optional<QByteArray> readFileUpTo(const QString &path, qint64 limit);

// For tests that cannot mount a small filesystem to fill: while one of these
// lives, every atomic write into `folder` (or below it), and every settings
// write there (Defaults), fails as on a full disk, "No space left on device",
// after its temporary file was made. Writers and their callers take the same
// failure path as on a real full disk; the destination keeps its old bytes.
class SimulatedFullDisk
{
public:
    explicit SimulatedFullDisk(const QString &folder);
    ~SimulatedFullDisk();
    SimulatedFullDisk(const SimulatedFullDisk &) = delete;
    SimulatedFullDisk &operator=(const SimulatedFullDisk &) = delete;

    // Whether a write to `path` is to fail now.
    static bool covers(const QString &path);

private:
    QString m_folder;
};

} // namespace vantor::platform

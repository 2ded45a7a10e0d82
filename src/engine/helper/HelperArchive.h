#pragma once

#include "platform/Error.h"

#include <QString>

namespace vantor {

// The archive holds an entry that would land outside the unpacking folder, a
// link, a device or other special file, or more entries or bytes than a
// helper release ever has.
class UnsafeArchiveError : public Error
{
public:
    UnsafeArchiveError(QString entry, QString reason);
    const QString &entry() const { return m_entry; }
    const QString &reason() const { return m_reason; }

private:
    QString m_entry;
    QString m_reason;
};

// The archive cannot be read (not gzip, not tar, cut short) or an entry
// cannot be written.
class ArchiveReadError : public Error
{
public:
    using Error::Error;
};

// What one helper archive may hold at most.
struct ArchiveLimits
{
    qint64 maxEntries = 10'000;
    qint64 maxTotalBytes = qint64(4) * 1024 * 1024 * 1024;
    // Names in an entry's path ("a/b/c" is 3). The unpacking library writes
    // any depth, working around the system's bound on a path's length, but
    // what it wrote that way could not be removed again through full paths.
    int maxDepth = 64;
    // Bytes of an entry's full path, the unpacking folder included: the
    // longest a file call takes (PATH_MAX less its terminating zero).
    qsizetype maxPathBytes = 4095;
};

// Unpacks the gzip-compressed tar archive at `archive` into the existing
// folder `destination`, one entry at a time. Only plain files and folders
// with relative names are accepted: an absolute name, a ".." component,
// symbolic and hard links, devices, FIFOs and sockets are refused, and so
// are archives past `limits` (counted before an entry is written, and the
// bytes again while they are written; an entry nested too deep or with too
// long a path is refused before anything of it is written). Folders and
// runnable files get mode 0755, other files 0644; owners, set-id bits and
// attributes are never taken from the archive. Throws UnsafeArchiveError or
// ArchiveReadError; what was written before a refusal stays in
// `destination` for the caller to remove. Blocking: call it off the GUI
// thread.
void unpackHelperArchive(const QString &archive, const QString &destination,
                         const ArchiveLimits &limits = {});

} // namespace vantor

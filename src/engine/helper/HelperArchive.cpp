/*
 * Unpacks a gzip-compressed tar into a folder, entry by entry, through a libarchive reader and a
 * disk writer. Each header passes checks of its name, type, depth, count and declared size before
 * a fresh entry, holding just the wanted fields, goes to the writer; a file's data then follows in
 * blocks. The library's functions come from a table that unpackHelperArchive must find loaded
 * before anything else here runs, the deleters included. A refusal throws out of the loop, and the
 * handles free themselves.
 */
#include "engine/helper/HelperArchive.h"

#include "platform/OnDemandLibrary.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace vantor {

namespace {

// Only the helper's install unpacks archives; the library is opened then.
#define VANTOR_LIBARCHIVE_FUNCTIONS(F)  \
    F(archive_entry_filetype)           \
    F(archive_entry_free)               \
    F(archive_entry_hardlink)           \
    F(archive_entry_mtime)              \
    F(archive_entry_mtime_is_set)       \
    F(archive_entry_new)                \
    F(archive_entry_pathname)           \
    F(archive_entry_pathname_utf8)      \
    F(archive_entry_perm)               \
    F(archive_entry_set_filetype)       \
    F(archive_entry_set_mtime)          \
    F(archive_entry_set_pathname)       \
    F(archive_entry_set_perm)           \
    F(archive_entry_set_size)           \
    F(archive_entry_size)               \
    F(archive_entry_size_is_set)        \
    F(archive_entry_symlink)            \
    F(archive_error_string)             \
    F(archive_read_data_block)          \
    F(archive_read_free)                \
    F(archive_read_new)                 \
    F(archive_read_next_header)         \
    F(archive_read_open_filename)       \
    F(archive_read_support_filter_gzip) \
    F(archive_read_support_format_tar)  \
    F(archive_write_close)              \
    F(archive_write_data_block)         \
    F(archive_write_disk_new)           \
    F(archive_write_disk_set_options)   \
    F(archive_write_finish_entry)       \
    F(archive_write_free)               \
    F(archive_write_header)

VANTOR_ON_DEMAND_LIBRARY(ArchiveFunctions, archiveLibrary, VANTOR_LIBARCHIVE_SONAME,
                         VANTOR_LIBARCHIVE_FUNCTIONS)

// Only after unpackHelperArchive found the library.
const ArchiveFunctions &libarchive()
{
    return archiveLibrary().opened();
}

// The deleters let unique_ptr release the library's handles on each way out, a throw in the middle
// of an entry included. Reader and writer share the type `archive`, so the deleter is what tells
// them apart.
struct ReaderFree
{
    void operator()(archive *a) const { libarchive().archive_read_free(a); }
};
struct WriterFree
{
    void operator()(archive *a) const { libarchive().archive_write_free(a); }
};
struct EntryFree
{
    void operator()(archive_entry *e) const { libarchive().archive_entry_free(e); }
};

QString libraryMessage(archive *a)
{
    const char *text = libarchive().archive_error_string(a);
    // The library returns null when it has recorded no error.
    return text ? QString::fromUtf8(text) : QStringLiteral("unknown archive error");
}

// The entry's name as stored, without "./" components; refused when it is
// absolute, empty or climbs with "..". The unpacking folder's own entry ("./",
// as `tar -C folder .` writes it) is a folder that already exists: empty.
QString checkedName(archive_entry *entry)
{
    // The UTF-8 form is null when the stored name cannot be converted; the raw bytes are then
    // decoded below, with replacement characters for what is not valid UTF-8.
    const char *raw = libarchive().archive_entry_pathname_utf8(entry);
    if (!raw)
        raw = libarchive().archive_entry_pathname(entry);
    if (!raw || !*raw)
        throw UnsafeArchiveError(QString(), QStringLiteral("unreadable entry"));
    const QString name = QString::fromUtf8(raw);
    if (name.startsWith(u'/'))
        throw UnsafeArchiveError(name, QStringLiteral("absolute path"));
    QStringList parts;
    // "./bin//tool" becomes "bin/tool". A ".." is refused wherever it stands, so "a/../b" fails
    // too although it would stay inside the folder.
    for (const QStringView part : QStringView(name).split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..")
            throw UnsafeArchiveError(name, QStringLiteral("parent folder reference"));
        if (part != u".")
            parts.append(part.toString());
    }
    if (parts.isEmpty()) {
        // The caller skips an entry with an empty name before checkType sees it, so a link or a
        // plain file named "." must be refused here.
        if (libarchive().archive_entry_filetype(entry) == AE_IFDIR
            && !libarchive().archive_entry_hardlink(entry)
            && !libarchive().archive_entry_symlink(entry))
            return {};
        throw UnsafeArchiveError(name, QStringLiteral("unreadable entry"));
    }
    return parts.join(u'/');
}

// Plain files and folders only; the helper needs no link of any kind.
void checkType(archive_entry *entry, const QString &name)
{
    // Asked before the type, because a hard link in a tar can carry the type of a plain file and
    // would pass the switch below.
    if (libarchive().archive_entry_hardlink(entry))
        throw UnsafeArchiveError(name, QStringLiteral("hard link"));
    if (libarchive().archive_entry_symlink(entry))
        throw UnsafeArchiveError(name, QStringLiteral("symbolic link"));
    switch (libarchive().archive_entry_filetype(entry)) {
    case AE_IFREG:
    case AE_IFDIR:
        return;
    case AE_IFLNK:
        throw UnsafeArchiveError(name, QStringLiteral("symbolic link"));
    case AE_IFCHR:
    case AE_IFBLK:
        throw UnsafeArchiveError(name, QStringLiteral("device"));
    case AE_IFIFO:
        throw UnsafeArchiveError(name, QStringLiteral("FIFO"));
    // Sockets and entries with no known type end here.
    default:
        throw UnsafeArchiveError(name, QStringLiteral("special file"));
    }
}

} // namespace

// The message is built first, from the still intact parameters, as a base is initialised before
// the members. Both values go into one arg() call, so a "%2" inside an entry's name is not taken
// for a placeholder.
UnsafeArchiveError::UnsafeArchiveError(QString entry, QString reason)
    : Error(QStringLiteral("The helper archive is unsafe (%1): %2").arg(reason, entry))
    , m_entry(std::move(entry))
    , m_reason(std::move(reason))
{
}

void unpackHelperArchive(const QString &archivePath, const QString &destination,
                         const ArchiveLimits &limits)
{
    // Must come first: libarchive() and the three deleters use the table without testing it.
    if (!archiveLibrary().functions())
        throw ArchiveReadError(QStringLiteral("Cannot set up the archive reader: %1")
                                       .arg(archiveLibrary().error()));
    std::unique_ptr<archive, ReaderFree> in(libarchive().archive_read_new());
    std::unique_ptr<archive, WriterFree> out(libarchive().archive_write_disk_new());
    if (!in || !out)
        throw ArchiveReadError(QStringLiteral("Cannot set up the archive reader"));
    // Exactly what a release is: a gzip-compressed tar. Nothing else is parsed.
    libarchive().archive_read_support_filter_gzip(in.get());
    libarchive().archive_read_support_format_tar(in.get());
    // The library's own guards as well, though every name is checked here
    // first: no writing through a link, no "..". (Absolute paths cannot be
    // refused by the library here: the destination itself is one; every
    // entry's name was checked to be relative.) The modes set below are
    // applied as they are (_PERM); owners, ACLs, attributes and flags are
    // never restored (no _OWNER, _ACL, _XATTR, _FFLAGS).
    libarchive().archive_write_disk_set_options(
            out.get(),
            ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT
                    | ARCHIVE_EXTRACT_NO_OVERWRITE);

    const QByteArray file = QFile::encodeName(archivePath);
    if (libarchive().archive_read_open_filename(in.get(), file.constData(), 64 * 1024)
        != ARCHIVE_OK)
        throw ArchiveReadError(
                QStringLiteral("Cannot open the helper archive: %1").arg(libraryMessage(in.get())));

    // Cleaning drops a trailing slash, so that joining with "/" and the name below gives a single
    // separator.
    const QString root = QDir::cleanPath(destination);
    // `entries` counts accepted headers, `declared` sums the sizes they state, and `written` sums
    // the data that really arrives. Both sums are needed, since a header may state no size.
    qint64 entries = 0;
    qint64 declared = 0;
    qint64 written = 0;
    for (;;) {
        // Belongs to the reader, which reuses it for the next header; it is not freed here.
        archive_entry *entry = nullptr;
        const int status = libarchive().archive_read_next_header(in.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        // The library's codes get lower as they get worse, so a mere warning passes here and in
        // the checks below.
        if (status < ARCHIVE_WARN)
            throw ArchiveReadError(QStringLiteral("Cannot read the helper archive: %1")
                                           .arg(libraryMessage(in.get())));

        const QString name = checkedName(entry);
        if (name.isEmpty())
            continue;
        checkType(entry, name);
        // Slashes are one fewer than names: with a limit of 3, "a/b/c" has 2 and passes, while
        // "a/b/c/d" has 3 and is refused.
        if (name.count(u'/') >= limits.maxDepth)
            throw UnsafeArchiveError(name,
                                     QStringLiteral("nested deeper than %1").arg(limits.maxDepth));
        // Folders count as well. With a limit of 10,000 the 10,001st entry is refused.
        if (++entries > limits.maxEntries)
            throw UnsafeArchiveError(name,
                                     QStringLiteral("more than %1 entries").arg(limits.maxEntries));
        if (libarchive().archive_entry_size_is_set(entry)) {
            const qint64 size = libarchive().archive_entry_size(entry);
            // Compared with what is left instead of adding first, so a huge size cannot overflow
            // the sum. With a limit of 100 and 70 declared, 30 passes and 31 is refused.
            if (size < 0 || size > limits.maxTotalBytes - declared)
                throw UnsafeArchiveError(
                        name,
                        QStringLiteral("more than %1 bytes unpacked").arg(limits.maxTotalBytes));
            declared += size;
        }

        // A fresh entry with only what is wanted of the original.
        std::unique_ptr<archive_entry, EntryFree> target(libarchive().archive_entry_new());
        const QByteArray path = QFile::encodeName(root + u'/' + name);
        // Measured after encoding, in bytes: a name outside ASCII takes more bytes than it has
        // characters.
        if (path.size() > limits.maxPathBytes)
            throw UnsafeArchiveError(
                    name, QStringLiteral("path longer than %1 bytes").arg(limits.maxPathBytes));
        libarchive().archive_entry_set_pathname(target.get(), path.constData());
        const bool folder = libarchive().archive_entry_filetype(entry) == AE_IFDIR;
        libarchive().archive_entry_set_filetype(target.get(), folder ? AE_IFDIR : AE_IFREG);
        // Fixed modes: 0644, or 0755 for folders and for files their owner
        // may run; never set-id, sticky or group-writable bits.
        const bool runnable = (libarchive().archive_entry_perm(entry) & 0100) != 0;
        libarchive().archive_entry_set_perm(target.get(), folder || runnable ? 0755 : 0644);
        if (!folder && libarchive().archive_entry_size_is_set(entry))
            libarchive().archive_entry_set_size(target.get(),
                                                libarchive().archive_entry_size(entry));
        if (libarchive().archive_entry_mtime_is_set(entry))
            libarchive().archive_entry_set_mtime(target.get(),
                                                 libarchive().archive_entry_mtime(entry), 0);

        if (libarchive().archive_write_header(out.get(), target.get()) < ARCHIVE_WARN)
            throw ArchiveReadError(
                    QStringLiteral("Cannot unpack %1: %2").arg(name, libraryMessage(out.get())));
        if (!folder) {
            const void *block = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            for (;;) {
                // The block stays in the library's memory and is valid only until the next read.
                // Its offset is passed on to the writer, so gaps in a sparse file keep their
                // place.
                const int read =
                        libarchive().archive_read_data_block(in.get(), &block, &size, &offset);
                if (read == ARCHIVE_EOF)
                    break;
                if (read < ARCHIVE_WARN)
                    throw ArchiveReadError(QStringLiteral("Cannot read %1 from the archive: %2")
                                                   .arg(name, libraryMessage(in.get())));
                // Added before the block is written, so the block that would pass the limit never
                // reaches the disk.
                written += qint64(size);
                if (written > limits.maxTotalBytes)
                    throw UnsafeArchiveError(name,
                                             QStringLiteral("more than %1 bytes unpacked")
                                                     .arg(limits.maxTotalBytes));
                if (libarchive().archive_write_data_block(out.get(), block, size, offset)
                    < ARCHIVE_WARN)
                    throw ArchiveReadError(QStringLiteral("Cannot write %1: %2")
                                                   .arg(name, libraryMessage(out.get())));
            }
        }
        // Needed for folders too; it completes the entry before the next header is written.
        if (libarchive().archive_write_finish_entry(out.get()) < ARCHIVE_WARN)
            throw ArchiveReadError(
                    QStringLiteral("Cannot finish %1: %2").arg(name, libraryMessage(out.get())));
    }
    // Closed explicitly because the deleter ignores the result of freeing. The library sets the
    // modes and times of folders only now, after their contents are written, so a failure here
    // still matters.
    if (libarchive().archive_write_close(out.get()) < ARCHIVE_WARN)
        throw ArchiveReadError(
                QStringLiteral("Cannot finish unpacking: %1").arg(libraryMessage(out.get())));
}

} // namespace vantor

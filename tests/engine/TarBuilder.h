/*
 * Writes tar entries through libarchive into a byte array, using a write callback that appends
 * each chunk of output. One builder takes a list of entries and lets the library make the headers;
 * the other fills in a single 512-byte header by hand, so that its size field can disagree with
 * the data, and uses the library for compression alone. In both the writer is closed before the
 * array is returned, since closing flushes the rest of the gzip stream.
 */
#pragma once

// Builds gzip-compressed tar archives in memory, entry by entry, with the
// same library the installer reads them with, so that tests can hand out
// archives no tar command line would make.

#include <QByteArray>
#include <QList>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

#include <cstring>
#include <memory>

namespace vantor::test {

// Data counts for the file kind and target for the two link kinds; the other kinds ignore both.
// The mode is set on every kind, folders included.
struct TarEntry
{
    enum Kind { file, folder, symlink, hardlink, device, fifo };
    QString name;
    Kind kind = file;
    QByteArray data;
    // The link target of symlink and hardlink entries.
    QString target;
    int mode = 0644;
};

namespace detail {

// The buffer is the client pointer given to archive_write_open. Returning the full size reports
// the chunk as wholly written.
inline la_ssize_t appendTo(archive *, void *buffer, const void *data, size_t size)
{
    static_cast<QByteArray *>(buffer)->append(static_cast<const char *>(data), qsizetype(size));
    return la_ssize_t(size);
}

struct WriterFree
{
    void operator()(archive *a) const { archive_write_free(a); }
};

} // namespace detail

// A pax-format tar of `entries`, gzip-compressed.
inline QByteArray tarGz(const QList<TarEntry> &entries)
{
    QByteArray out;
    std::unique_ptr<archive, detail::WriterFree> writer(archive_write_new());
    archive_write_set_format_pax_restricted(writer.get());
    archive_write_add_filter_gzip(writer.get());
    // Leaves the last block unpadded instead of filling it up to the block size.
    archive_write_set_bytes_in_last_block(writer.get(), 1);
    archive_write_open(writer.get(), &out, nullptr, &detail::appendTo, nullptr);
    for (const TarEntry &e : entries) {
        archive_entry *entry = archive_entry_new();
        const QByteArray name = e.name.toUtf8();
        const QByteArray target = e.target.toUtf8();
        archive_entry_set_pathname(entry, name.constData());
        archive_entry_set_perm(entry, e.mode);
        archive_entry_set_mtime(entry, 1750000000, 0);
        switch (e.kind) {
        case TarEntry::file:
            archive_entry_set_filetype(entry, AE_IFREG);
            // The size has to be known before the header is written, because tar stores it there,
            // ahead of the data.
            archive_entry_set_size(entry, e.data.size());
            break;
        case TarEntry::folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            break;
        case TarEntry::symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, target.constData());
            break;
        case TarEntry::hardlink:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, target.constData());
            break;
        case TarEntry::device:
            archive_entry_set_filetype(entry, AE_IFCHR);
            archive_entry_set_rdevmajor(entry, 1);
            archive_entry_set_rdevminor(entry, 3);
            break;
        case TarEntry::fifo:
            archive_entry_set_filetype(entry, AE_IFIFO);
            break;
        }
        archive_write_header(writer.get(), entry);
        if (e.kind == TarEntry::file && !e.data.isEmpty())
            archive_write_data(writer.get(), e.data.constData(), size_t(e.data.size()));
        archive_entry_free(entry);
    }
    archive_write_close(writer.get());
    return out;
}

// One ustar entry whose header declares `declaredSize` bytes but carries
// only a block of them, gzip-compressed: what a size bomb looks like before
// its data is read.
inline QByteArray tarGzDeclaringSize(const QString &name, qint64 declaredSize)
{
    QByteArray tar(512, '\0');
    char *h = tar.data();
    // At most 99 bytes, which leaves a closing zero in the 100-byte name field.
    const QByteArray raw = name.toUtf8().left(99);
    std::memcpy(h, raw.constData(), size_t(raw.size()));
    std::memcpy(h + 100, "0000644", 7);
    std::memcpy(h + 108, "0000000", 7);
    std::memcpy(h + 116, "0000000", 7);
    // Eleven octal digits fill the field: 1073741824 becomes 10000000000. The largest size that
    // fits is 8589934591.
    const QByteArray size = QByteArray::number(declaredSize, 8).rightJustified(11, '0');
    std::memcpy(h + 124, size.constData(), 11);
    std::memcpy(h + 136, "15000000000", 11);
    h[156] = '0';
    std::memcpy(h + 257, "ustar", 6);
    std::memcpy(h + 263, "00", 2);
    // The checksum is taken with its own field as eight spaces, so every other field must be set
    // by now. It is then stored as six octal digits, a zero byte and the one space left over.
    std::memset(h + 148, ' ', 8);
    unsigned sum = 0;
    for (int i = 0; i < 512; ++i)
        sum += static_cast<unsigned char>(h[i]);
    const QByteArray checksum = QByteArray::number(sum, 8).rightJustified(6, '0');
    std::memcpy(h + 148, checksum.constData(), 6);
    h[154] = '\0';
    tar.append(QByteArray(512, 'x'));

    QByteArray out;
    std::unique_ptr<archive, detail::WriterFree> writer(archive_write_new());
    // The raw format adds no header of its own and takes a single regular-file entry, so the
    // hand-made bytes go unchanged into the gzip stream.
    archive_write_set_format_raw(writer.get());
    archive_write_add_filter_gzip(writer.get());
    archive_write_open(writer.get(), &out, nullptr, &detail::appendTo, nullptr);
    archive_entry *entry = archive_entry_new();
    archive_entry_set_pathname(entry, "raw");
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_write_header(writer.get(), entry);
    archive_write_data(writer.get(), tar.constData(), size_t(tar.size()));
    archive_entry_free(entry);
    archive_write_close(writer.get());
    return out;
}

} // namespace vantor::test

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace vantor::design {

// Downloaded image bytes as received, one file per address in one folder,
// kept across launches. The total is bounded: a store that passes the limit
// evicts the least recently used files until the folder fits again. Safe to
// use from any thread; every call touches the disk, so callers keep it off
// the GUI thread.
class ImageDiskCache
{
public:
    // Nothing when the folder cannot be made: the caller then works without
    // a disk cache.
    static std::unique_ptr<ImageDiskCache> open(const QString &folder, qint64 sizeLimit);

    const QString &folder() const { return m_folder; }
    qint64 sizeLimit() const { return m_sizeLimit; }

    // The stored bytes of `url`, marking them as just used.
    std::optional<QByteArray> read(const QUrl &url);
    bool contains(const QUrl &url);
    // Stores (or replaces) the bytes of `url`; false when the write failed.
    bool store(const QUrl &url, const QByteArray &bytes);
    // The bytes the folder holds now.
    qint64 totalSize();

    // The file name of an address: a digest, so that no part of the address
    // reaches the file system.
    static QString fileName(const QUrl &url);

private:
    ImageDiskCache(QString folder, qint64 sizeLimit);
    void loadIndexLocked();
    void evictLocked();

    struct Entry
    {
        qint64 size = 0;
        qint64 lastUse = 0; // a counter, seeded from the files' times at start
    };

    const QString m_folder;
    const qint64 m_sizeLimit;
    QMutex m_mutex;
    bool m_indexed = false;
    QHash<QString, Entry> m_entries;
    qint64 m_total = 0;
    qint64 m_useCounter = 0;
};

} // namespace vantor::design

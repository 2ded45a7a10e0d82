/*
 * Keeps downloaded bytes as digest-named files in one folder, with an in-memory index of their
 * sizes and order of use. The first call that needs the index lists the folder; after that, reads
 * and stores keep index, running total and files in step, and eviction trims from the least
 * recently used end. One mutex guards this state: the public methods that touch it take the lock,
 * and the helpers ending in Locked expect it to be held already.
 */
#include "design/images/ImageDiskCache.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>

VANTOR_DEFINE_LOG(lcImageCache, "image-cache")

namespace vantor::design {

namespace {
// A single image larger than this is never stored: it would evict
// everything else.
constexpr qint64 maxEntryShare = 4;
// Indexing filters on this suffix, so other files in the folder are neither counted nor evicted.
const QString entrySuffix = QStringLiteral(".img");
} // namespace

ImageDiskCache::ImageDiskCache(QString folder, qint64 sizeLimit)
    : m_folder(std::move(folder))
    , m_sizeLimit(sizeLimit)
{
}

std::unique_ptr<ImageDiskCache> ImageDiskCache::open(const QString &folder, qint64 sizeLimit)
{
    // A limit of zero or less gives no cache either, which is what a pipeline with the default
    // diskCacheSizeLimit of 0 gets.
    if (folder.isEmpty() || sizeLimit <= 0 || !platform::Paths::ensurePrivateDir(folder))
        return nullptr;
    return std::unique_ptr<ImageDiskCache>(new ImageDiskCache(folder, sizeLimit));
}

QString ImageDiskCache::fileName(const QUrl &url)
{
    return QString::fromLatin1(
                   QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex())
            + entrySuffix;
}

void ImageDiskCache::loadIndexLocked()
{
    if (m_indexed)
        return;
    m_indexed = true;
    QFileInfoList files = QDir(m_folder).entryInfoList({u'*' + entrySuffix}, QDir::Files);
    // Oldest first, so that the counter keeps the files' order of use.
    std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() < b.lastModified();
    });
    for (const QFileInfo &info : files) {
        m_entries.insert(info.fileName(), Entry {info.size(), ++m_useCounter});
        m_total += info.size();
    }
    // The files found may already exceed the limit, for instance when it is smaller than at the
    // last launch.
    evictLocked();
}

std::optional<QByteArray> ImageDiskCache::read(const QUrl &url)
{
    QMutexLocker lock(&m_mutex);
    loadIndexLocked();
    const QString name = fileName(url);
    auto it = m_entries.find(name);
    if (it == m_entries.end())
        return std::nullopt;
    const QString path = m_folder + u'/' + name;
    std::optional<QByteArray> bytes = platform::readFileUpTo(path, m_sizeLimit);
    // An entry whose file yields nothing leaves index, total and folder together, so that a later
    // store starts afresh.
    if (!bytes || bytes->isEmpty()) {
        m_total -= it->size;
        m_entries.erase(it);
        QFile::remove(path);
        return std::nullopt;
    }
    it->lastUse = ++m_useCounter;
    // The file's time carries the order of use to the next launch.
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return bytes;
}

bool ImageDiskCache::contains(const QUrl &url)
{
    QMutexLocker lock(&m_mutex);
    loadIndexLocked();
    return m_entries.contains(fileName(url));
}

bool ImageDiskCache::store(const QUrl &url, const QByteArray &bytes)
{
    // The division is in integers: a limit of 103 bytes admits 25 bytes and refuses 26. Empty
    // bytes are refused because read() treats an empty file as broken.
    if (bytes.isEmpty() || bytes.size() > m_sizeLimit / maxEntryShare)
        return false;
    QMutexLocker lock(&m_mutex);
    loadIndexLocked();
    const QString name = fileName(url);
    // The write comes before any bookkeeping, so a failure leaves index and total as they were.
    if (const std::optional<QString> failure =
                platform::tryWriteFileAtomically(m_folder + u'/' + name, bytes)) {
        qCInfo(lcImageCache).noquote()
                << platform::LogLine(u"image-cache"_qs, u"store failed"_qs).kv(u"reason", *failure);
        return false;
    }
    // The old size has to go before insert() overwrites the entry: replacing 10 bytes by 15 moves
    // the total by 5, not 15.
    if (auto old = m_entries.constFind(name); old != m_entries.constEnd())
        m_total -= old->size;
    m_entries.insert(name, Entry {bytes.size(), ++m_useCounter});
    m_total += bytes.size();
    evictLocked();
    return true;
}

qint64 ImageDiskCache::totalSize()
{
    QMutexLocker lock(&m_mutex);
    loadIndexLocked();
    return m_total;
}

void ImageDiskCache::evictLocked()
{
    if (m_total <= m_sizeLimit)
        return;
    QList<std::pair<qint64, QString>> byUse;
    byUse.reserve(m_entries.size());
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        byUse.append({it->lastUse, it.key()});
    std::sort(byUse.begin(), byUse.end());
    // With a limit of 100 and sizes 30, 40 and 50 from oldest to newest, the first removal takes
    // the total from 120 to 90 and the loop stops. A file just stored has the highest counter and
    // at most a quarter of the limit, so it survives.
    for (const auto &[use, name] : byUse) {
        if (m_total <= m_sizeLimit)
            break;
        QFile::remove(m_folder + u'/' + name);
        m_total -= m_entries.take(name).size;
    }
}

} // namespace vantor::design

/*
 * Serves resource pictures and bytes from bounded stores and lets simultaneous requests for one
 * resource share a single load. A request looks in its store, then among the loads in flight, and
 * only then starts a loader whose task nobody awaits; requesters wait on the shared signal
 * instead. The loader drops its in-flight entry, stores a success, fills the shared result and
 * finishes the signal, in that order. Remote thumbnails and full images both get their bytes
 * through bytes(), so one download can serve both. File card thumbnails go through a generator and
 * a first-in, first-out store without shared loads.
 */
#include "chat/inspector/ResourceImageCaches.h"

#include "chat/inspector/ResourceFileKinds.h"
#include "platform/Thumbnails.h"
#include "platform/WorkerPool.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

namespace vantor {

namespace {

using ResourceCacheDetail::SharedLoad;

// Awaited coroutines here take their arguments as named values and futures
// are named before they are awaited: GCC 12 destroys some temporaries of a
// co_await expression twice.
template<typename V>
QCoro::Task<std::optional<V>> awaitLoad(const std::shared_ptr<SharedLoad> &signal,
                                        const std::shared_ptr<std::optional<V>> &result)
{
    // The parameters are references, so the frame takes its own shares: signal and result then
    // live until this waiter has resumed, even after the loader has ended.
    const std::shared_ptr<SharedLoad> waitingOn = signal;
    const std::shared_ptr<std::optional<V>> value = result;
    co_await waitingOn->wait();
    // Every waiter takes its own copy of the one result.
    std::optional<V> copy = *value;
    co_return copy;
}

// Hands blocking work to the shared worker pool. The callable should own copies of what it needs,
// because it may still run after the cache is gone.
template<typename F>
auto onWorker(F work)
{
    return QtConcurrent::run(&platform::workerPool(), std::move(work));
}

// Decides between the two ways of loading: through bytes() and the downloader, or by reading on a
// worker.
bool isRemoteResource(const SessionResource &resource)
{
    return resource.source == SessionResource::Source::remoteURL;
}

} // namespace

void ResourceCacheDetail::SharedLoad::finish()
{
    // Set before any waiter is posted, so that a wait() begun from now on does not suspend and
    // cannot miss the wake-up.
    done = true;
    // The list is emptied as it is taken, so no handle is posted twice. Each one is resumed from
    // the application's event loop, after the code that called finish() has returned.
    for (std::coroutine_handle<> waiter : std::exchange(m_waiters, {}))
        QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
}

ResourceThumbnailCache::ResourceThumbnailCache(QObject *parent)
    : QObject(parent)
    , m_downloader([](QString url) { return downloadBytes(std::move(url)); })
{
}

ResourceThumbnailCache::~ResourceThumbnailCache() = default;

// A hit also moves the key to the recent end, so looking at a picture protects it from being
// evicted next. The returned QImage shares its pixels with the stored one.
std::optional<QImage> ResourceThumbnailCache::cachedThumbnail(const SessionResource &resource)
{
    const auto found = m_thumbs.values.constFind(resource.id);
    if (found == m_thumbs.values.cend())
        return std::nullopt;
    QImage image = *found;
    touchThumb(resource.id);
    return image;
}

std::optional<QImage> ResourceThumbnailCache::cachedFullImage(const SessionResource &resource)
{
    const auto found = m_full.values.constFind(resource.id);
    if (found == m_full.values.cend())
        return std::nullopt;
    QImage image = *found;
    touchFull(resource.id);
    return image;
}

QCoro::Task<std::optional<QImage>> ResourceThumbnailCache::thumbnail(const SessionResource &request)
{
    // One await at function scope, and no locals in conditions: the
    // compiler's coroutine lowering destroys those twice around a nested
    // co_return co_await.
    const SessionResource resource = request;
    std::optional<QImage> hit = cachedThumbnail(resource);
    if (hit)
        co_return hit;
    // A key that is not in flight yields a default entry, whose null signal marks that a load must
    // be started.
    Inflight<QImage> load = m_thumbInflight.value(resource.id);
    if (!load.signal) {
        load = {std::make_shared<SharedLoad>(), std::make_shared<std::optional<QImage>>()};
        // Registered before the loader starts, because a QCoro task runs at once up to its first
        // suspension. A load that ended right there would otherwise find no entry to remove, and
        // the one inserted afterwards would stay.
        m_thumbInflight.insert(resource.id, load);
        runThumbnailLoad(resource, load);
    }
    std::optional<QImage> result = co_await awaitLoad(load.signal, load.result);
    co_return result;
}

// Does the work behind thumbnail(). Whatever happens, it has to reach finish(), or the waiting
// requests would never resume.
QCoro::Task<> ResourceThumbnailCache::runThumbnailLoad(const SessionResource &request,
                                                       Inflight<QImage> load)
{
    const SessionResource resource = request;
    // The cache may be destroyed while this coroutine is suspended; the pointer is then null and
    // is tested after awaits before members are used.
    QPointer<ResourceThumbnailCache> self(this);
    const QString key = resource.id;
    std::optional<QImage> image;
    try {
        if (isRemoteResource(resource)) {
            const std::optional<QByteArray> bytes = co_await self->bytes(resource);
            if (self && bytes) {
                ++self->m_thumbnailDecodes;
                // The worker gets its own QByteArray, which shares the data, and no pointer to the
                // cache.
                auto decoding = onWorker([data = *bytes] { return downsampledThumbnail(data); });
                image = co_await decoding;
            }
        } else {
            // Nothing has been awaited on this branch yet, so the members can be used without a
            // test.
            ++m_thumbnailDecodes;
            auto decoding = onWorker([resource]() -> std::optional<QImage> {
                const auto data = loadThumbnailBytes(resource);
                return data ? downsampledThumbnail(*data) : std::nullopt;
            });
            image = co_await decoding;
        }
    } catch (...) {
        // An exception from the download or the worker counts as a failed load, so the steps below
        // still run.
        image.reset();
    }
    if (self) {
        // Removed after a failure too, so the next request starts a new load instead of joining a
        // dead one.
        self->m_thumbInflight.remove(key);
        if (image)
            self->storeThumb(*image, key);
    }
    *load.result = std::move(image);
    // Comes after the result is written, since waiters read it as soon as they resume. It runs
    // even when the cache is gone, so their requests still end.
    load.signal->finish();
}

// Follows the same steps as thumbnail() with its own store and in-flight table, so a thumbnail and
// a full image of one resource can load side by side.
QCoro::Task<std::optional<QImage>> ResourceThumbnailCache::fullImage(const SessionResource &request)
{
    const SessionResource resource = request;
    std::optional<QImage> hit = cachedFullImage(resource);
    if (hit)
        co_return hit;
    Inflight<QImage> load = m_fullInflight.value(resource.id);
    if (!load.signal) {
        load = {std::make_shared<SharedLoad>(), std::make_shared<std::optional<QImage>>()};
        m_fullInflight.insert(resource.id, load);
        runFullLoad(resource, load);
    }
    std::optional<QImage> result = co_await awaitLoad(load.signal, load.result);
    co_return result;
}

// Ends in the same fixed order as runThumbnailLoad: entry removed, picture stored, result written,
// waiters woken.
QCoro::Task<> ResourceThumbnailCache::runFullLoad(const SessionResource &request,
                                                  Inflight<QImage> load)
{
    const SessionResource resource = request;
    QPointer<ResourceThumbnailCache> self(this);
    const QString key = resource.id;
    std::optional<QImage> image;
    try {
        if (isRemoteResource(resource)) {
            const std::optional<QByteArray> bytes = co_await self->bytes(resource);
            if (self && bytes) {
                ++self->m_fullImageDecodes;
                auto decoding = onWorker([data = *bytes] { return decodedImage(data); });
                image = co_await decoding;
            }
        } else {
            ++m_fullImageDecodes;
            auto decoding = onWorker([resource]() -> std::optional<QImage> {
                // Reading and decoding happen in one worker job, so neither blocks the GUI thread.
                const auto data = loadFullBytes(resource, fullImageMaxBytes);
                return data ? decodedImage(*data) : std::nullopt;
            });
            image = co_await decoding;
        }
    } catch (...) {
        image.reset();
    }
    if (self) {
        self->m_fullInflight.remove(key);
        if (image)
            self->storeFull(*image, key);
    }
    *load.result = std::move(image);
    load.signal->finish();
}

// Keeps the encoded bytes of a remote resource, not a picture. Both picture loaders come here, so
// requests arriving during a download join it and later ones use the stored bytes.
QCoro::Task<std::optional<QByteArray>> ResourceThumbnailCache::bytes(const SessionResource &request)
{
    const SessionResource resource = request;
    const QString key = resource.id;
    std::optional<QByteArray> hit;
    if (m_bytes.values.contains(key)) {
        hit = m_bytes.values.value(key);
        touchBytes(key);
        co_return hit;
    }
    Inflight<QByteArray> load = m_bytesInflight.value(key);
    if (!load.signal) {
        load = {std::make_shared<SharedLoad>(), std::make_shared<std::optional<QByteArray>>()};
        m_bytesInflight.insert(key, load);
        runBytesLoad(resource, load);
    }
    std::optional<QByteArray> result = co_await awaitLoad(load.signal, load.result);
    co_return result;
}

QCoro::Task<> ResourceThumbnailCache::runBytesLoad(const SessionResource &request,
                                                   Inflight<QByteArray> load)
{
    const SessionResource resource = request;
    QPointer<ResourceThumbnailCache> self(this);
    const QString key = resource.id;
    std::optional<QByteArray> data;
    // Counts downloads started, including those that fail; a hit or a joined request does not get
    // here.
    ++m_downloads;
    // The download outlives this cache if it has to: it holds nothing of it.
    Downloader downloader = m_downloader;
    try {
        const QString url = resource.url;
        data = co_await downloader(url);
    } catch (...) {
        data.reset();
    }
    if (self) {
        self->m_bytesInflight.remove(key);
        if (data)
            self->storeBytes(*data, key);
    }
    *load.result = std::move(data);
    load.signal->finish();
}

// Neither branch touches a member after its await, so this coroutine can finish although the cache
// has been destroyed meanwhile.
QCoro::Task<std::optional<QByteArray>>
ResourceThumbnailCache::imageData(const SessionResource &request, qint64 maxBytes)
{
    const SessionResource resource = request;
    std::optional<QByteArray> result;
    if (isRemoteResource(resource)) {
        result = co_await bytes(resource);
    } else {
        auto reading = onWorker([resource, maxBytes] { return loadFullBytes(resource, maxBytes); });
        result = co_await reading;
    }
    co_return result;
}

DeliverableThumbnailCache::DeliverableThumbnailCache(QObject *parent)
    : QObject(parent)
    // A picture of the content only: the icon of the file's type would hide
    // the card's own symbol and name and say less than they do.
    , m_generator([](QUrl url, double pixels) {
        return ThumbnailGenerator::previewData(std::move(url), pixels);
    })
{
}

DeliverableThumbnailCache::~DeliverableThumbnailCache() = default;

double DeliverableThumbnailCache::screenScale()
{
    // A process with only a QCoreApplication, or with none, fails the cast, and the screen is not
    // asked for. The fallback of 2 makes 120 points 240 pixels.
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
            ? QGuiApplication::primaryScreen()
            : nullptr;
    return screen ? screen->devicePixelRatio() : 2.0;
}

// A file of 2048 bytes modified 5 s after the epoch gives "/tmp/a.pdf|5000|2048". A missing file
// has a fixed key of its own, so the file gets a new one once it appears.
QString DeliverableThumbnailCache::fileKey(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return path + u"|-|-";
    return path + u'|' + QString::number(info.lastModified().toMSecsSinceEpoch()) + u'|'
            + QString::number(info.size());
}

QCoro::Task<std::optional<QImage>> DeliverableThumbnailCache::thumbnail(QString path)
{
    // Taken before the picture is made. If the file is rewritten meanwhile, the picture is kept
    // under the old state's key and the next request, with a new key, generates again.
    const QString key = fileKey(path);
    if (m_cache.contains(key))
        co_return m_cache.value(key);
    QPointer<DeliverableThumbnailCache> self(this);
    const double pixels = thumbnailPoints * screenScale();
    ++m_generated;
    // A copy in this frame, so the callable stays alive during the await even if the cache goes
    // away or setGenerator() replaces it.
    Generator generator = m_generator;
    std::optional<QByteArray> png;
    try {
        const QUrl fileURL = QUrl::fromLocalFile(path);
        png = co_await generator(fileURL, pixels);
    } catch (...) {
        png.reset();
    }
    // Failures are not remembered, so the next request for the file tries again.
    if (!png)
        co_return std::nullopt;
    QImage image;
    if (!image.loadFromData(*png) || image.isNull())
        co_return std::nullopt;
    // Without the cache there is nowhere to store the picture, but the caller still gets it.
    if (!self)
        co_return image;
    // Two requests for one file may both have generated; the second only
    // replaces the picture.
    if (!self->m_cache.contains(key)) {
        // Only a new key enters the order, and hits do not move it. The 121st key pushes out the
        // oldest, and pictures of a file's earlier states leave the same way.
        self->m_order.append(key);
        if (self->m_order.size() > limit)
            self->m_cache.remove(self->m_order.takeFirst());
    }
    self->m_cache.insert(key, image);
    co_return image;
}

} // namespace vantor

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

template<typename V>
QCoro::Task<std::optional<V>> awaitLoad(std::shared_ptr<SharedLoad> signal,
                                        std::shared_ptr<std::optional<V>> result)
{
    co_await signal->wait();
    co_return *result;
}

template<typename T, typename F>
QCoro::Task<std::optional<T>> onWorker(F work)
{
    co_return co_await QtConcurrent::run(&platform::workerPool(), std::move(work));
}

bool isRemoteResource(const SessionResource &resource)
{
    return resource.source == SessionResource::Source::remoteURL;
}

} // namespace

void ResourceCacheDetail::SharedLoad::finish()
{
    done = true;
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

QCoro::Task<std::optional<QImage>> ResourceThumbnailCache::thumbnail(SessionResource resource)
{
    const QString key = resource.id;
    if (auto hit = cachedThumbnail(resource))
        co_return hit;
    if (const auto found = m_thumbInflight.constFind(key); found != m_thumbInflight.cend())
        co_return co_await awaitLoad(found->signal, found->result);
    Inflight<QImage> load {std::make_shared<SharedLoad>(),
                           std::make_shared<std::optional<QImage>>()};
    m_thumbInflight.insert(key, load);
    runThumbnailLoad(std::move(resource), load);
    co_return co_await awaitLoad(load.signal, load.result);
}

QCoro::Task<> ResourceThumbnailCache::runThumbnailLoad(SessionResource resource,
                                                        Inflight<QImage> load)
{
    QPointer<ResourceThumbnailCache> self(this);
    const QString key = resource.id;
    std::optional<QImage> image;
    try {
        if (isRemoteResource(resource)) {
            const std::optional<QByteArray> bytes = co_await self->bytes(resource);
            if (self && bytes) {
                ++self->m_thumbnailDecodes;
                image = co_await onWorker<QImage>(
                        [data = *bytes] { return downsampledThumbnail(data); });
            }
        } else {
            ++m_thumbnailDecodes;
            image = co_await onWorker<QImage>([resource]() -> std::optional<QImage> {
                const auto data = loadThumbnailBytes(resource);
                return data ? downsampledThumbnail(*data) : std::nullopt;
            });
        }
    } catch (...) {
        image.reset();
    }
    if (self) {
        self->m_thumbInflight.remove(key);
        if (image)
            self->storeThumb(*image, key);
    }
    *load.result = std::move(image);
    load.signal->finish();
}

QCoro::Task<std::optional<QImage>> ResourceThumbnailCache::fullImage(SessionResource resource)
{
    const QString key = resource.id;
    if (auto hit = cachedFullImage(resource))
        co_return hit;
    if (const auto found = m_fullInflight.constFind(key); found != m_fullInflight.cend())
        co_return co_await awaitLoad(found->signal, found->result);
    Inflight<QImage> load {std::make_shared<SharedLoad>(),
                           std::make_shared<std::optional<QImage>>()};
    m_fullInflight.insert(key, load);
    runFullLoad(std::move(resource), load);
    co_return co_await awaitLoad(load.signal, load.result);
}

QCoro::Task<> ResourceThumbnailCache::runFullLoad(SessionResource resource, Inflight<QImage> load)
{
    QPointer<ResourceThumbnailCache> self(this);
    const QString key = resource.id;
    std::optional<QImage> image;
    try {
        if (isRemoteResource(resource)) {
            const std::optional<QByteArray> bytes = co_await self->bytes(resource);
            if (self && bytes) {
                ++self->m_fullImageDecodes;
                image = co_await onWorker<QImage>([data = *bytes] { return decodedImage(data); });
            }
        } else {
            ++m_fullImageDecodes;
            image = co_await onWorker<QImage>([resource]() -> std::optional<QImage> {
                const auto data = loadFullBytes(resource, fullImageMaxBytes);
                return data ? decodedImage(*data) : std::nullopt;
            });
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

QCoro::Task<std::optional<QByteArray>> ResourceThumbnailCache::bytes(SessionResource resource)
{
    const QString key = resource.id;
    if (const auto found = m_bytes.values.constFind(key); found != m_bytes.values.cend()) {
        QByteArray data = *found;
        touchBytes(key);
        co_return data;
    }
    if (const auto found = m_bytesInflight.constFind(key); found != m_bytesInflight.cend())
        co_return co_await awaitLoad(found->signal, found->result);
    Inflight<QByteArray> load {std::make_shared<SharedLoad>(),
                               std::make_shared<std::optional<QByteArray>>()};
    m_bytesInflight.insert(key, load);
    runBytesLoad(std::move(resource), load);
    co_return co_await awaitLoad(load.signal, load.result);
}

QCoro::Task<> ResourceThumbnailCache::runBytesLoad(SessionResource resource,
                                                   Inflight<QByteArray> load)
{
    QPointer<ResourceThumbnailCache> self(this);
    const QString key = resource.id;
    std::optional<QByteArray> data;
    ++m_downloads;
    // The download outlives this cache if it has to: it holds nothing of it.
    Downloader downloader = m_downloader;
    try {
        data = co_await downloader(resource.url);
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

QCoro::Task<std::optional<QByteArray>> ResourceThumbnailCache::imageData(SessionResource resource,
                                                                         qint64 maxBytes)
{
    if (isRemoteResource(resource))
        co_return co_await bytes(std::move(resource));
    co_return co_await onWorker<QByteArray>(
            [resource, maxBytes] { return loadFullBytes(resource, maxBytes); });
}

DeliverableThumbnailCache::DeliverableThumbnailCache(QObject *parent)
    : QObject(parent)
    , m_generator([](QUrl url, double pixels) {
        return ThumbnailGenerator::thumbnailData(std::move(url), pixels);
    })
{
}

DeliverableThumbnailCache::~DeliverableThumbnailCache() = default;

double DeliverableThumbnailCache::screenScale()
{
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
            ? QGuiApplication::primaryScreen()
            : nullptr;
    return screen ? screen->devicePixelRatio() : 2.0;
}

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
    const QString key = fileKey(path);
    if (const auto found = m_cache.constFind(key); found != m_cache.cend())
        co_return *found;
    QPointer<DeliverableThumbnailCache> self(this);
    const double pixels = thumbnailPoints * screenScale();
    ++m_generated;
    Generator generator = m_generator;
    std::optional<QByteArray> png;
    try {
        png = co_await generator(QUrl::fromLocalFile(path), pixels);
    } catch (...) {
        png.reset();
    }
    if (!png)
        co_return std::nullopt;
    QImage image;
    if (!image.loadFromData(*png) || image.isNull())
        co_return std::nullopt;
    if (!self)
        co_return image;
    // Two requests for one file may both have generated; the second only
    // replaces the picture.
    if (!self->m_cache.contains(key)) {
        self->m_order.append(key);
        if (self->m_order.size() > limit)
            self->m_cache.remove(self->m_order.takeFirst());
    }
    self->m_cache.insert(key, image);
    co_return image;
}

} // namespace vantor

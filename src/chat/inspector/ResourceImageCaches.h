#pragma once

#include "core/SessionResources.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcorotask.h>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantor {

namespace ResourceCacheDetail {

// One load in flight that any number of requests wait for. The waiters
// resume from the event loop once it is done, never inside the code that
// finished it.
class SharedLoad
{
public:
    bool done = false;
    void finish();

    struct Awaiter
    {
        SharedLoad &load;
        bool await_ready() const noexcept { return load.done; }
        void await_suspend(std::coroutine_handle<> waiter) { load.m_waiters.push_back(waiter); }
        void await_resume() const noexcept { }
    };
    Awaiter wait() { return Awaiter {*this}; }

private:
    std::vector<std::coroutine_handle<>> m_waiters;
};

// A bounded least-recently-used store: `order` holds the keys of `values`,
// least recently used first, each once.
template<typename V>
struct LruStore
{
    QHash<QString, V> values;
    QStringList order;
    qsizetype limit = 0;

    void touch(const QString &key)
    {
        const qsizetype at = order.indexOf(key);
        if (at < 0)
            return;
        order.removeAt(at);
        order.append(key);
    }
    void store(V value, const QString &key)
    {
        if (values.contains(key))
            touch(key);
        else
            order.append(key);
        values.insert(key, std::move(value));
        while (order.size() > limit)
            values.remove(order.takeFirst());
    }
};

} // namespace ResourceCacheDetail

// The pictures of a conversation's resources, kept so that scrolling the
// grid, reopening the panel or switching conversations neither decodes nor
// downloads a resource twice: small thumbnails, full images and the bytes of
// remote images, each bounded and least-recently-used, with one shared load
// per key. Made once by the application; GUI thread only. Loads run on the
// worker pool (files, decoding) or the network and report back here; a
// request that is cancelled leaves its load running, and the result is
// stored for later requests. A failed load stores nothing.
class ResourceThumbnailCache : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype thumbLimit = 200;
    static constexpr qsizetype fullLimit = 5;
    static constexpr qsizetype bytesLimit = 20;
    static constexpr qint64 fullImageMaxBytes = 50 * 1024 * 1024;

    // How the bytes of a remote resource are fetched; the standard download
    // unless a test gives another.
    using Downloader = std::function<QCoro::Task<std::optional<QByteArray>>(QString url)>;

    explicit ResourceThumbnailCache(QObject *parent = nullptr);
    ~ResourceThumbnailCache() override;

    void setDownloader(Downloader downloader) { m_downloader = std::move(downloader); }

    std::optional<QImage> cachedThumbnail(const SessionResource &resource);
    std::optional<QImage> cachedFullImage(const SessionResource &resource);
    QCoro::Task<std::optional<QImage>> thumbnail(const SessionResource &resource);
    QCoro::Task<std::optional<QImage>> fullImage(const SessionResource &resource);
    QCoro::Task<std::optional<QByteArray>> bytes(const SessionResource &resource);
    // The resource is copied before the first suspension: the caller's
    // object need not outlive the call.
    // Bytes of any resource for pasting: a remote one's through bytes(), a
    // local one's read within `maxBytes` and not kept.
    QCoro::Task<std::optional<QByteArray>> imageData(const SessionResource &resource,
                                                     qint64 maxBytes);

    void touchThumb(const QString &key) { m_thumbs.touch(key); }
    void touchFull(const QString &key) { m_full.touch(key); }
    void touchBytes(const QString &key) { m_bytes.touch(key); }
    void storeThumb(QImage image, const QString &key) { m_thumbs.store(std::move(image), key); }
    void storeFull(QImage image, const QString &key) { m_full.store(std::move(image), key); }
    void storeBytes(QByteArray bytes, const QString &key) { m_bytes.store(std::move(bytes), key); }

    // For tests and benchmarks.
    const QStringList &thumbOrder() const { return m_thumbs.order; }
    const QStringList &fullOrder() const { return m_full.order; }
    const QStringList &bytesOrder() const { return m_bytes.order; }
    qsizetype inflightCount() const
    {
        return m_thumbInflight.size() + m_fullInflight.size() + m_bytesInflight.size();
    }
    // Loads started: thumbnails decoded, full images decoded, downloads.
    int thumbnailDecodes() const { return m_thumbnailDecodes; }
    int fullImageDecodes() const { return m_fullImageDecodes; }
    int downloads() const { return m_downloads; }

private:
    template<typename V>
    struct Inflight
    {
        std::shared_ptr<ResourceCacheDetail::SharedLoad> signal;
        std::shared_ptr<std::optional<V>> result;
    };

    QCoro::Task<> runThumbnailLoad(const SessionResource &resource, Inflight<QImage> load);
    QCoro::Task<> runFullLoad(const SessionResource &resource, Inflight<QImage> load);
    QCoro::Task<> runBytesLoad(const SessionResource &resource, Inflight<QByteArray> load);

    ResourceCacheDetail::LruStore<QImage> m_thumbs {{}, {}, thumbLimit};
    ResourceCacheDetail::LruStore<QImage> m_full {{}, {}, fullLimit};
    ResourceCacheDetail::LruStore<QByteArray> m_bytes {{}, {}, bytesLimit};
    QHash<QString, Inflight<QImage>> m_thumbInflight;
    QHash<QString, Inflight<QImage>> m_fullInflight;
    QHash<QString, Inflight<QByteArray>> m_bytesInflight;
    Downloader m_downloader;
    int m_thumbnailDecodes = 0;
    int m_fullImageDecodes = 0;
    int m_downloads = 0;
};

// Thumbnails of local files (a rendered preview or the type's icon) for the
// inspector's file cards: at most 120, first in first out. A file is known
// by its path, modification time and size, so a rewritten file gets a new
// picture. GUI thread only; the picture is made on the worker pool.
class DeliverableThumbnailCache : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype limit = 120;
    static constexpr double thumbnailPoints = 120;

    // Makes the PNG bytes of a file's thumbnail at a pixel size.
    using Generator =
            std::function<QCoro::Task<std::optional<QByteArray>>(QUrl fileURL, double pixels)>;

    explicit DeliverableThumbnailCache(QObject *parent = nullptr);
    ~DeliverableThumbnailCache() override;

    void setGenerator(Generator generator) { m_generator = std::move(generator); }
    // The primary screen's pixel ratio, or 2 without a screen.
    static double screenScale();

    QCoro::Task<std::optional<QImage>> thumbnail(QString path);

    const QStringList &order() const { return m_order; }
    int generated() const { return m_generated; }
    // The key of a file as it is now: path, modification time and size.
    static QString fileKey(const QString &path);

private:
    QHash<QString, QImage> m_cache;
    QStringList m_order;
    Generator m_generator;
    int m_generated = 0;
};

} // namespace vantor

#pragma once

#include "design/images/ImageDiskCache.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QThreadPool;

namespace vantor::design {

// Loads image bytes from http(s) addresses through one persistent disk cache
// and no other: the network layer keeps no cache of its own. Loads of the
// same address share one read; waiting loads start in the order of five
// priorities (a network request knows only three), and a load nobody waits
// for any more goes on at a lowered priority instead of being aborted, so
// that its bytes land in the disk cache. Bytes are never decoded here.
// Lives on the thread that created it (the GUI thread); disk reads and
// writes run on a worker pool.
class ImagePipeline : public QObject
{
    Q_OBJECT

public:
    enum class Priority { veryLow, low, normal, high, veryHigh };

    struct Configuration
    {
        // Empty: no disk cache.
        QString diskCacheFolder;
        qint64 diskCacheSizeLimit = 0;
        int maxConcurrentDownloads = 6;
        // How many prefetches download at the same time.
        int prefetchWidth = 3;
        int timeoutMs = 20000;
        // A larger answer fails (and is not stored).
        qint64 maxImageBytes = 20 * 1024 * 1024;
    };

    using Ticket = quint64;
    using Completion = std::function<void(const std::optional<QByteArray> &bytes)>;

    explicit ImagePipeline(Configuration configuration, QObject *parent = nullptr);
    ~ImagePipeline() override;

    const Configuration &configuration() const { return m_configuration; }
    // The disk cache, or null when its folder could not be set up.
    ImageDiskCache *diskCache() const { return m_diskCache.get(); }

    // Loads `url`: the bytes, or none when the load failed. `done` runs on
    // the pipeline's thread, later (never inside this call), and not at all
    // once `context` is gone or the ticket was detached.
    Ticket load(const QUrl &url, Priority priority, QObject *context, Completion done);
    // The ticket's caller no longer needs the result. Its download (when one
    // runs or waits) goes on, at low priority when nobody else waits.
    void detach(Ticket ticket);
    // Downloads the addresses into the disk cache, in order, `prefetchWidth`
    // at a time, at low priority; addresses already on disk are not read.
    void prefetch(const QList<QUrl> &urls);

    // What the pipeline has done, for tests and measurements.
    int downloadsInFlight() const { return m_inFlight; }
    int maxDownloadsInFlight() const { return m_maxInFlight; }
    int prefetchesInFlight() const { return m_prefetchActive; }
    int maxPrefetchesInFlight() const { return m_maxPrefetchActive; }
    qint64 networkReads() const { return m_networkReads; }
    qint64 abortedDownloads() const { return m_aborted; }
    // The priority of the load of `url` that waits or runs now.
    std::optional<Priority> currentPriority(const QUrl &url) const;

Q_SIGNALS:
    void downloadStarted(const QUrl &url);
    // After the bytes were stored (or the download failed).
    void loadFinished(const QUrl &url, bool succeeded);
    // The prefetch queue ran empty.
    void prefetchIdle();

private:
    enum class Stage { readingDisk, queued, downloading, storing };
    struct Waiter
    {
        Ticket ticket = 0;
        QPointer<QObject> context;
        Completion done;
        Priority priority = Priority::normal;
    };
    struct Job
    {
        QUrl url;
        Stage stage = Stage::readingDisk;
        Priority priority = Priority::normal;
        quint64 order = 0;
        QList<Waiter> waiters;
        QPointer<QNetworkReply> reply;
    };

    QNetworkAccessManager &network();
    void readDisk(Job &job);
    void afterDiskRead(const QUrl &url, const std::optional<QByteArray> &bytes);
    void schedule();
    void startDownload(Job &job);
    void afterDownload(QNetworkReply *reply);
    void finish(const QUrl &url, const std::optional<QByteArray> &bytes);
    void refreshPriority(Job &job);
    void pumpPrefetch();

    Configuration m_configuration;
    std::unique_ptr<ImageDiskCache> m_diskCache;
    std::unique_ptr<QThreadPool> m_diskPool;
    QNetworkAccessManager *m_network = nullptr;
    QHash<QUrl, Job> m_jobs;
    QHash<Ticket, QUrl> m_ticketURLs;
    Ticket m_nextTicket = 0;
    quint64 m_nextOrder = 0;
    int m_inFlight = 0;
    int m_maxInFlight = 0;
    qint64 m_networkReads = 0;
    qint64 m_aborted = 0;
    QQueue<QUrl> m_prefetchQueue;
    int m_prefetchActive = 0;
    int m_maxPrefetchActive = 0;
    bool m_tearingDown = false;
};

} // namespace vantor::design

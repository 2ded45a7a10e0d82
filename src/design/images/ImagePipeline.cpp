/*
 * Runs each address through one job that moves from disk read to queue, download and store, and
 * ends in finish(), which answers the waiters. Jobs live in a hash keyed by address, and later
 * loads of the same address join the job found there. Work on the pool gets copies and posts its
 * result back to the pipeline's thread, so the jobs and counters need no lock. Whenever a job
 * becomes queued or a download ends, schedule() fills the free slots by priority. Prefetching is a
 * second, narrower queue that feeds ordinary low priority loads.
 */
#include "design/images/ImagePipeline.h"

#include "platform/Log.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>

#include <algorithm>

VANTOR_DEFINE_LOG(lcImagePipeline, "image-pipeline")

namespace vantor::design {

namespace {

// This is just the hint given to the network layer; the full five-step order is applied by
// schedule() before a request exists.
QNetworkRequest::Priority networkPriority(ImagePipeline::Priority priority)
{
    switch (priority) {
    case ImagePipeline::Priority::veryHigh:
    case ImagePipeline::Priority::high:
        return QNetworkRequest::HighPriority;
    case ImagePipeline::Priority::normal:
        return QNetworkRequest::NormalPriority;
    case ImagePipeline::Priority::low:
    case ImagePipeline::Priority::veryLow:
        break;
    }
    return QNetworkRequest::LowPriority;
}

bool loadable(const QUrl &url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https")
            && !url.host().isEmpty();
}

} // namespace

ImagePipeline::ImagePipeline(Configuration configuration, QObject *parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
    , m_diskCache(ImageDiskCache::open(m_configuration.diskCacheFolder,
                                       m_configuration.diskCacheSizeLimit))
    , m_diskPool(std::make_unique<QThreadPool>())
{
    m_diskPool->setMaxThreadCount(2);
    // With a width of 0 schedule() would never start a download and pumpPrefetch() would never
    // empty its queue, so both are at least 1.
    m_configuration.maxConcurrentDownloads = std::max(1, m_configuration.maxConcurrentDownloads);
    m_configuration.prefetchWidth = std::max(1, m_configuration.prefetchWidth);
}

ImagePipeline::~ImagePipeline()
{
    // Keeps schedule() from starting downloads while the object is going away. Waiters still open
    // at this point are not answered.
    m_tearingDown = true;
    // The disk work posts its results to this object: let it end first.
    m_diskPool->waitForDone();
    for (Job &job : m_jobs) {
        if (job.reply) {
            // The disconnect has to come first: abort() emits finished(), and afterDownload()
            // would then change m_jobs in the middle of this loop.
            job.reply->disconnect(this);
            job.reply->abort();
        }
    }
}

QNetworkAccessManager &ImagePipeline::network()
{
    if (!m_network) {
        // No QNetworkDiskCache: the disk cache above is the only one.
        m_network = new QNetworkAccessManager(this);
        m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return *m_network;
}

ImagePipeline::Ticket ImagePipeline::load(const QUrl &url, Priority priority, QObject *context,
                                          Completion done)
{
    // Counting starts at 1, which leaves 0 free to mean "no ticket yet"; the image provider relies
    // on that.
    const Ticket ticket = ++m_nextTicket;
    if (!loadable(url)) {
        QPointer<QObject> guard(context);
        QMetaObject::invokeMethod(
                this,
                [this, ticket, guard, done = std::move(done)] {
                    // A detach() in the meantime has removed the ticket, so remove() returns false
                    // and the callback stays silent.
                    if (guard && m_ticketURLs.remove(ticket))
                        done(std::nullopt);
                },
                Qt::QueuedConnection);
        m_ticketURLs.insert(ticket, url);
        return ticket;
    }
    m_ticketURLs.insert(ticket, url);
    auto it = m_jobs.find(url);
    const bool fresh = it == m_jobs.end();
    if (fresh) {
        it = m_jobs.insert(url, Job {});
        it->url = url;
        it->order = ++m_nextOrder;
    }
    it->waiters.append(Waiter {ticket, context, std::move(done), priority});
    // Done before the job can start, so that a fresh job is queued with its caller's priority and
    // not the default. On a job already downloading this changes the recorded priority, while the
    // running request keeps the one it was sent with.
    refreshPriority(*it);
    if (fresh)
        readDisk(*it);
    else if (it->stage == Stage::queued)
        schedule();
    return ticket;
}

void ImagePipeline::detach(Ticket ticket)
{
    // A ticket that was answered or detached before is unknown here, which makes a second detach
    // harmless.
    const auto urlIt = m_ticketURLs.constFind(ticket);
    if (urlIt == m_ticketURLs.constEnd())
        return;
    const QUrl url = *urlIt;
    m_ticketURLs.erase(urlIt);
    auto it = m_jobs.find(url);
    if (it == m_jobs.end())
        return;
    it->waiters.removeIf([ticket](const Waiter &w) { return w.ticket == ticket; });
    refreshPriority(*it);
}

void ImagePipeline::refreshPriority(Job &job)
{
    // The enum runs from lowest to highest, so a plain comparison ranks the waiters. With a low
    // and a high waiter the job is high; when the high one detaches it falls to low. A veryLow job
    // left without waiters stays veryLow.
    std::optional<Priority> highest;
    for (const Waiter &waiter : std::as_const(job.waiters)) {
        if (!highest || waiter.priority > *highest)
            highest = waiter.priority;
    }
    if (highest)
        job.priority = *highest;
    else if (job.priority > Priority::low)
        job.priority = Priority::low; // nobody waits: lowered, never aborted
}

std::optional<ImagePipeline::Priority> ImagePipeline::currentPriority(const QUrl &url) const
{
    const auto it = m_jobs.constFind(url);
    if (it == m_jobs.constEnd())
        return std::nullopt;
    return it->priority;
}

void ImagePipeline::readDisk(Job &job)
{
    job.stage = Stage::readingDisk;
    if (!m_diskCache) {
        afterDiskRead(job.url, std::nullopt);
        return;
    }
    // The worker gets the cache pointer and a copy of the address, never the Job: the hash may
    // move its entries while the read runs. The cache outlives the work because the destructor
    // waits for the pool.
    ImageDiskCache *cache = m_diskCache.get();
    const QUrl url = job.url;
    m_diskPool->start([this, cache, url] {
        std::optional<QByteArray> bytes = cache->read(url);
        QMetaObject::invokeMethod(
                this, [this, url, bytes = std::move(bytes)] { afterDiskRead(url, bytes); },
                Qt::QueuedConnection);
    });
}

void ImagePipeline::afterDiskRead(const QUrl &url, const std::optional<QByteArray> &bytes)
{
    auto it = m_jobs.find(url);
    if (it == m_jobs.end())
        return;
    if (bytes) {
        finish(url, bytes);
        return;
    }
    it->stage = Stage::queued;
    schedule();
}

void ImagePipeline::schedule()
{
    // Each pass starts one job, which takes it out of the queued stage, so the loop ends when
    // slots or jobs run out. With 5 of 6 slots taken and high jobs of order 7 and 9 beside a
    // normal one of order 3, the job of order 7 starts and the others wait.
    while (!m_tearingDown && m_inFlight < m_configuration.maxConcurrentDownloads) {
        Job *best = nullptr;
        for (Job &job : m_jobs) {
            if (job.stage != Stage::queued)
                continue;
            if (!best || job.priority > best->priority
                || (job.priority == best->priority && job.order < best->order))
                best = &job;
        }
        if (!best)
            return;
        startDownload(*best);
    }
}

void ImagePipeline::startDownload(Job &job)
{
    QNetworkRequest request(job.url);
    request.setPriority(networkPriority(job.priority));
    request.setTransferTimeout(m_configuration.timeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply *reply = network().get(request);
    job.stage = Stage::downloading;
    job.reply = reply;
    ++m_inFlight;
    ++m_networkReads;
    m_maxInFlight = std::max(m_maxInFlight, m_inFlight);
    const qint64 limit = m_configuration.maxImageBytes;
    // Cuts off an oversized body while it arrives. Exactly maxImageBytes still passes; one byte
    // more aborts, and the finished() that follows leads to afterDownload() like other endings.
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [reply, limit](qint64 received, qint64) {
                if (received > limit)
                    reply->abort(); // too large to be an avatar: fails like an error
            });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { afterDownload(reply); });
    Q_EMIT downloadStarted(job.url);
}

void ImagePipeline::afterDownload(QNetworkReply *reply)
{
    reply->deleteLater();
    // The slot is given back on success and failure alike, before the schedule() at the end looks
    // for a free one.
    --m_inFlight;
    // The address as requested is the job's key; after a redirect the reply's own url() would
    // differ and find no job.
    const QUrl url = reply->request().url();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::OperationCanceledError)
        ++m_aborted; // only an answer too large to be an image is aborted
    QByteArray bytes;
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
        bytes = reply->readAll();
    // An empty body counts as a failure even with a good status, for example a 204.
    if (bytes.isEmpty() || bytes.size() > m_configuration.maxImageBytes) {
        qCDebug(lcImagePipeline).noquote()
                << platform::LogLine(u"image-pipeline"_qs, u"load failed"_qs)
                           .kv(u"status", status)
                           .kv(u"error", reply->errorString());
        finish(url, std::nullopt);
    } else if (auto it = m_jobs.find(url); it != m_jobs.end() && m_diskCache) {
        // The job stays in the hash while its bytes are written, so a load arriving now joins it
        // instead of starting over.
        it->stage = Stage::storing;
        it->reply = nullptr;
        ImageDiskCache *cache = m_diskCache.get();
        // The result of store() is not needed: bytes too large for the disk cache still reach the
        // waiters.
        m_diskPool->start([this, cache, url, bytes] {
            cache->store(url, bytes);
            QMetaObject::invokeMethod(
                    this, [this, url, bytes] { finish(url, bytes); }, Qt::QueuedConnection);
        });
    } else {
        finish(url, bytes);
    }
    schedule();
}

void ImagePipeline::finish(const QUrl &url, const std::optional<QByteArray> &bytes)
{
    // The job leaves the hash before the callbacks run, so a callback that loads the same address
    // again starts a new job and cannot disturb this list.
    const Job job = m_jobs.take(url);
    for (const Waiter &waiter : job.waiters) {
        m_ticketURLs.remove(waiter.ticket);
        if (waiter.context)
            waiter.done(bytes);
    }
    Q_EMIT loadFinished(url, bytes.has_value());
}

void ImagePipeline::prefetch(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls)
        m_prefetchQueue.enqueue(url);
    pumpPrefetch();
}

void ImagePipeline::pumpPrefetch()
{
    // Callbacks come later than load() returns, so this loop never re-enters itself. With a width
    // of 3 and five addresses, three start and each one that ends pulls in the next. An address
    // listed twice takes two places although both share one job.
    while (m_prefetchActive < m_configuration.prefetchWidth && !m_prefetchQueue.isEmpty()) {
        const QUrl url = m_prefetchQueue.dequeue();
        ++m_prefetchActive;
        m_maxPrefetchActive = std::max(m_maxPrefetchActive, m_prefetchActive);
        // Failed and unloadable addresses are answered here too, so they free their place as well.
        load(url, Priority::low, this, [this](const std::optional<QByteArray> &) {
            --m_prefetchActive;
            pumpPrefetch();
            // Checked after the refill, so the signal comes when nothing is left to start or
            // await. Calling prefetch() with an empty list on an idle pipeline emits nothing.
            if (m_prefetchActive == 0 && m_prefetchQueue.isEmpty())
                Q_EMIT prefetchIdle();
        });
    }
}

} // namespace vantor::design

// The resource picture caches: bounded least-recently-used stores, loads
// shared per key, nothing kept of a failure, one download for a remote
// image's thumbnail and full image, and the file thumbnail cache's order.
#include "chat/ResourceServer.h"
#include "chat/inspector/ResourceFileKinds.h"
#include "chat/inspector/ResourceImageCaches.h"
#include "support/WaitTask.h"

#include <QBuffer>
#include <QCoroTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace std::chrono_literals;

namespace {

QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The cache tests also call this with an empty URL, simply to look up an entry: the stores are
// keyed by the resource's id.
SessionResource remote(const QString &id, const QString &url)
{
    SessionResource r;
    r.id = id;
    r.kind = SessionResource::Kind::image;
    r.source = SessionResource::Source::remoteURL;
    r.url = url;
    return r;
}

// The bytes need not be a picture. Text passed here still makes a well-formed data URL, so a load
// gets past the base64 step and fails only when the picture is decoded.
SessionResource inlineImage(const QString &id, const QByteArray &bytes)
{
    SessionResource r;
    r.id = id;
    r.kind = SessionResource::Kind::image;
    r.source = SessionResource::Source::dataURL;
    r.url = u"data:image/png;base64,"_qs + QString::fromLatin1(bytes.toBase64());
    return r;
}

// The side length serves as a mark by which a test can tell a replacement from the picture stored
// before it.
QImage solid(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Takes the task by value so that it lives in this coroutine's frame after the caller's variable
// is gone. QCoro tasks start at once and run on when the returned Task is dropped. The two
// pointers must stay valid until the count has gone up, so callers wait for it before they return.
template<typename T>
QCoro::Task<> collect(QCoro::Task<T> task, T *into, int *done)
{
    *into = co_await std::move(task);
    // Counted only after the result is stored, so a test that sees the expected count may read the
    // results.
    ++*done;
}

} // namespace

class TestResourceImageCaches : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thumbnailsAreLeastRecentlyUsed()
    {
        ResourceThumbnailCache cache;
        for (int i = 0; i < 200; ++i)
            cache.storeThumb(solid(2), QString::number(i));
        // Looking up a picture counts as use and moves "0" from the oldest place to the newest.
        // Storing "200" then exceeds the limit of 200 and drops "1", which leaves "2" as the
        // oldest.
        QVERIFY(cache.cachedThumbnail(remote(u"0"_qs, {})));
        cache.storeThumb(solid(2), u"200"_qs);
        QCOMPARE(cache.thumbOrder().size(), 200);
        QCOMPARE(cache.thumbOrder().last(), u"200"_qs);
        QCOMPARE(cache.thumbOrder().first(), u"2"_qs);
        QVERIFY(cache.cachedThumbnail(remote(u"0"_qs, {})));
        QVERIFY(!cache.cachedThumbnail(remote(u"1"_qs, {})));
        // Replacing a key keeps it once.
        cache.storeThumb(solid(3), u"5"_qs);
        QCOMPARE(cache.thumbOrder().count(u"5"_qs), 1);
        QCOMPARE(cache.thumbOrder().last(), u"5"_qs);
        QCOMPARE(cache.cachedThumbnail(remote(u"5"_qs, {}))->width(), 3);
    }
    void fullImagesAndBytesKeepTheirLimits()
    {
        ResourceThumbnailCache cache;
        for (int i = 0; i < 5; ++i)
            cache.storeFull(solid(2), QString::number(i));
        cache.touchFull(u"0"_qs);
        // Touching an unknown key does nothing; in particular it adds no entry to the order.
        cache.touchFull(u"missing"_qs);
        QCOMPARE(cache.fullOrder(), (QStringList {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"0"_qs}));
        // The sixth picture exceeds the limit of five. "1" goes, because "0" was touched and is no
        // longer the oldest.
        cache.storeFull(solid(2), u"5"_qs);
        QVERIFY(!cache.cachedFullImage(remote(u"1"_qs, {})));
        QVERIFY(cache.cachedFullImage(remote(u"0"_qs, {})));
        // Only the last 20 of these 25 are kept, so "0" to "4" are dropped and "5" comes first.
        for (int i = 0; i < 25; ++i)
            cache.storeBytes("b", QString::number(i));
        QCOMPARE(cache.bytesOrder().size(), 20);
        QCOMPARE(cache.bytesOrder().first(), u"5"_qs);
    }

    void concurrentRequestsShareOneLoad()
    {
        ResourceThumbnailCache cache;
        const SessionResource r = inlineImage(u"i"_qs, png(600, 300));
        std::optional<QImage> first, second;
        int done = 0;
        {
            auto task = cache.thumbnail(r);
            collect(std::move(task), &first, &done);
        }
        {
            // Asked for before the event loop has run again, so this request has to join the first
            // load and not start a second.
            auto task = cache.thumbnail(r);
            collect(std::move(task), &second, &done);
        }
        // One load at most under way: a worker that ended before its task
        // waited for it (a busy machine's) has already given its result.
        QVERIFY(cache.inflightCount() <= 1);
        QTRY_COMPARE_WITH_TIMEOUT(done, 2, 20000);
        QVERIFY(first && second);
        QCOMPARE(first->size(), QSize(240, 120));
        // The decode count is the real proof of sharing: two separate loads would give the same
        // pictures and the same order.
        QCOMPARE(cache.thumbnailDecodes(), 1);
        QCOMPARE(cache.thumbOrder(), QStringList {u"i"_qs});
        QCOMPARE(cache.inflightCount(), 0);
        // Later requests are memory hits.
        QVERIFY(test::wait(cache.thumbnail(r)));
        QCOMPARE(cache.thumbnailDecodes(), 1);
    }
    void failedLoadKeepsNothing()
    {
        ResourceThumbnailCache cache;
        // Valid base64 around bytes that are no picture, so the load fails at decoding.
        SessionResource broken = inlineImage(u"b"_qs, "not an image");
        QVERIFY(!test::wait(cache.thumbnail(broken)));
        QVERIFY(!test::wait(cache.fullImage(broken)));
        QCOMPARE(cache.inflightCount(), 0);
        QVERIFY(cache.thumbOrder().isEmpty());
        QVERIFY(cache.fullOrder().isEmpty());
        // The next request tries again.
        QVERIFY(!test::wait(cache.thumbnail(broken)));
        // Both thumbnail requests decoded, so the failure was not remembered; the full image
        // request in between does not add to this count.
        QCOMPARE(cache.thumbnailDecodes(), 2);
    }
    void remoteImageIsDownloadedOnce()
    {
        ResourceServer server;
        server.setRoute(u"/p.png"_qs, {200, png(800, 400)});
        server.setRoute(u"/gone.png"_qs, {404, "no"});
        ResourceThumbnailCache cache;
        const SessionResource r = remote(u"p"_qs, server.url(u"/p.png"_qs));
        std::optional<QImage> thumb, full;
        int done = 0;
        {
            auto task = cache.thumbnail(r);
            collect(std::move(task), &thumb, &done);
        }
        {
            // A different result for the same resource: thumbnail and full image are kept
            // separately but must share the downloaded bytes.
            auto task = cache.fullImage(r);
            collect(std::move(task), &full, &done);
        }
        QTRY_COMPARE_WITH_TIMEOUT(done, 2, 20000);
        QVERIFY(thumb);
        QVERIFY(full);
        // 800x400 scaled to a longer side of 240 gives 240x120, while the full image keeps its
        // size.
        QCOMPARE(thumb->size(), QSize(240, 120));
        QCOMPARE(full->size(), QSize(800, 400));
        QCOMPARE(server.hits(u"/p.png"_qs), 1);
        QCOMPARE(cache.downloads(), 1);
        // The bytes come from memory, as the unchanged hit count shows. The limit of 10 does not
        // hold them back, although the picture is larger than that.
        QCOMPARE(test::wait(cache.imageData(r, 10))->size(), png(800, 400).size());
        QCOMPARE(server.hits(u"/p.png"_qs), 1);

        const SessionResource gone = remote(u"g"_qs, server.url(u"/gone.png"_qs));
        QVERIFY(!test::wait(cache.thumbnail(gone)));
        QVERIFY(!test::wait(cache.thumbnail(gone)));
        // One request to the server for each attempt: a failed download is not kept either.
        QCOMPARE(server.hits(u"/gone.png"_qs), 2);
        QCOMPARE(cache.inflightCount(), 0);
    }
    void cacheDestroyedDuringARemoteLoad()
    {
        ResourceServer server;
        server.setRoute(u"/slow.png"_qs, {200, png(300, 300)});
        auto cache = std::make_unique<ResourceThumbnailCache>();
        // The download outlives the cache.
        cache->setDownloader([&server](QString url) -> QCoro::Task<std::optional<QByteArray>> {
            // The lambda is stored in the cache and may be gone when this coroutine resumes. What
            // is used after a co_await must therefore be a parameter or a local, which live in the
            // coroutine's frame, and not a capture.
            const QString target = url;
            std::optional<QByteArray> bytes = co_await downloadBytes(target);
            // Holds the load open for a while after the server has answered, so that the cache is
            // destroyed in the middle of it.
            co_await QCoro::sleepFor(100ms);
            co_return bytes;
        });
        std::optional<QImage> thumb;
        int done = 0;
        {
            auto task = cache->thumbnail(remote(u"s"_qs, server.url(u"/slow.png"_qs)));
            collect(std::move(task), &thumb, &done);
        }
        // The hit shows that the download is under way; destroying the cache earlier would test a
        // load that had not reached the network.
        QTRY_COMPARE_WITH_TIMEOUT(server.hits(u"/slow.png"_qs), 1, 20000);
        cache.reset();
        // The waiting caller must still be resumed, with no picture, and not be left hanging or
        // touch the destroyed cache.
        QTRY_COMPARE_WITH_TIMEOUT(done, 1, 20000);
        QVERIFY(!thumb);
    }
    void imageDataOfLocalResources()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"a.png"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, 'x'));
        file.close();
        SessionResource r;
        r.id = u"f"_qs;
        r.source = SessionResource::Source::attachmentImage;
        r.filePath = path;
        ResourceThumbnailCache cache;
        QCOMPARE(test::wait(cache.imageData(r, 100))->size(), 100);
        // The same file was read successfully just before, yet one byte less of limit refuses it:
        // each call reads and checks again, and nothing was kept.
        QVERIFY(!test::wait(cache.imageData(r, 99)));
        QVERIFY(cache.bytesOrder().isEmpty());
    }

    void fileThumbnailsFirstInFirstOut()
    {
        QTemporaryDir dir;
        DeliverableThumbnailCache cache;
        cache.setGenerator([](QUrl, double) -> QCoro::Task<std::optional<QByteArray>> {
            co_return png(4, 4);
        });
        QStringList paths;
        // One path more than the limit of 120. The files are never created, so a missing file
        // still has a key of its own.
        for (int i = 0; i < 121; ++i)
            paths.append(dir.filePath(QStringLiteral("f%1.txt").arg(i)));
        for (int i = 0; i < 120; ++i)
            QVERIFY(test::wait(cache.thumbnail(paths[i])));
        // A hit does not move the oldest out of the way.
        QVERIFY(test::wait(cache.thumbnail(paths[0])));
        QCOMPARE(cache.generated(), 120);
        QVERIFY(test::wait(cache.thumbnail(paths[120])));
        QCOMPARE(cache.order().size(), 120);
        // The 121st picture pushes out the first although it was just used; under the
        // least-recently-used rule it would have stayed.
        QVERIFY(!cache.order().contains(DeliverableThumbnailCache::fileKey(paths[0])));
        QVERIFY(test::wait(cache.thumbnail(paths[0])));
        // 120 for the first round, one for the extra path and one more for the first path, which
        // had to be made again.
        QCOMPARE(cache.generated(), 122);
    }
    void racingMissesStoreOnce()
    {
        DeliverableThumbnailCache cache;
        cache.setGenerator([](QUrl, double) -> QCoro::Task<std::optional<QByteArray>> {
            // The pause lets the second request miss as well before the first has stored its
            // picture.
            co_await QCoro::sleepFor(20ms);
            co_return png(4, 4);
        });
        std::optional<QImage> a, b;
        int done = 0;
        {
            auto task = cache.thumbnail(u"/nowhere/x.pdf"_qs);
            collect(std::move(task), &a, &done);
        }
        {
            auto task = cache.thumbnail(u"/nowhere/x.pdf"_qs);
            collect(std::move(task), &b, &done);
        }
        QTRY_COMPARE_WITH_TIMEOUT(done, 2, 20000);
        // Only the order is checked, not the number of generations: both requests may generate,
        // but the key must be listed once.
        QCOMPARE(cache.order().size(), 1);
    }
    void rewrittenFileGetsANewPicture()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"report.txt"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("one");
        file.close();
        DeliverableThumbnailCache cache;
        double asked = 0;
        cache.setGenerator([&asked](QUrl, double pixels) -> QCoro::Task<std::optional<QByteArray>> {
            asked = pixels;
            co_return png(4, 4);
        });
        QVERIFY(test::wait(cache.thumbnail(path)));
        // The generator is asked for 120 units times the screen's scale, so 240 pixels at a scale
        // of 2.
        QCOMPARE(asked, 120 * DeliverableThumbnailCache::screenScale());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The text grows from 3 to 13 bytes, so the file differs in size as well as in
        // modification time.
        file.write("a longer text");
        file.close();
        QVERIFY(test::wait(cache.thumbnail(path)));
        QCOMPARE(cache.generated(), 2);
        // A failed generation keeps nothing.
        cache.setGenerator([](QUrl, double) -> QCoro::Task<std::optional<QByteArray>> {
            co_return std::nullopt;
        });
        QVERIFY(!test::wait(cache.thumbnail(dir.filePath(u"other"_qs))));
        // The two entries are the pictures of the old and the new report: a rewrite adds a key and
        // does not remove the earlier one.
        QCOMPARE(cache.order().size(), 2);
    }
};

QTEST_MAIN(TestResourceImageCaches)
#include "tst_resource_image_caches.moc"

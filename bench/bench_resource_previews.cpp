// The inspector's resource pictures and preview pages.
//
// resourceGridScroll: a grid of 500 remote image resources, 24 cells on
// screen, scrolled to the end and back one row (4 cells) at a time; every
// cell that comes into view asks for its thumbnail twice (bound, then
// re-bound), as list views do. Counted: thumbnail decodes and downloads per
// resource for the way down (each must be 1), and for the whole round trip
// (the 200-thumbnail and 20-download bounds make the way back load again
// what they let go, never what they keep).
//
// sandboxedTextPage: the sandbox page of a 4 MiB text file, which must be
// built in under 200 ms.
#include "BenchSupport.h"
#include "chat/inspector/DeliverablePreviewPages.h"
#include "chat/inspector/ResourceImageCaches.h"

#include <QBuffer>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QImage>

#include <vector>

namespace {

using namespace vantor;

QByteArray pngBytes(int seed)
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed % 360, 200, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QCoro::Task<> showCells(ResourceThumbnailCache &cache, const QList<SessionResource> &cells)
{
    std::vector<QCoro::Task<std::optional<QImage>>> asks;
    for (const SessionResource &cell : cells) {
        if (cache.cachedThumbnail(cell))
            continue;
        asks.push_back(cache.thumbnail(cell));
        asks.push_back(cache.thumbnail(cell));
    }
    for (auto &ask : asks)
        co_await ask;
}

void resourceGridScroll(benchmark::State &state)
{
    constexpr int count = 500;
    constexpr int visible = 24;
    constexpr int row = 4;
    const QByteArray picture = pngBytes(7);
    QList<SessionResource> resources;
    for (int i = 0; i < count; ++i) {
        SessionResource r;
        r.id = QStringLiteral("img-%1").arg(i);
        r.kind = SessionResource::Kind::image;
        r.source = SessionResource::Source::remoteURL;
        r.url = QStringLiteral("https://images.test/%1.png").arg(i);
        resources.append(r);
    }
    for (auto _ : state) {
        ResourceThumbnailCache cache;
        QHash<QString, int> fetched;
        cache.setDownloader([&](QString url) -> QCoro::Task<std::optional<QByteArray>> {
            fetched[url] += 1;
            co_return picture;
        });
        QElapsedTimer clock;
        clock.start();
        for (int top = 0; top + visible <= count; top += row)
            QCoro::waitFor(showCells(cache, resources.mid(top, visible)));
        const int downDecodes = cache.thumbnailDecodes();
        const int downDownloads = cache.downloads();
        int repeated = 0;
        for (int n : std::as_const(fetched))
            repeated += n > 1 ? 1 : 0;
        for (int top = count - visible; top >= 0; top -= row)
            QCoro::waitFor(showCells(cache, resources.mid(top, visible)));
        state.counters["down_decodes_per_resource"] = double(downDecodes) / count;
        state.counters["down_downloads_per_resource"] = double(downDownloads) / count;
        state.counters["down_repeated_downloads"] = repeated;
        state.counters["round_trip_decodes"] = cache.thumbnailDecodes();
        state.counters["round_trip_downloads"] = cache.downloads();
        state.counters["ms"] = double(clock.elapsed());
    }
}
BENCHMARK(resourceGridScroll)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void sandboxedTextPage(benchmark::State &state)
{
    QString text;
    text.reserve(4 * 1024 * 1024);
    const QString line = QStringLiteral("row %1, value <%2> & \"quoted\" 'text'\n");
    for (int i = 0; text.size() < 4 * 1024 * 1024; ++i)
        text += line.arg(i).arg(i * 7);
    text.truncate(4 * 1024 * 1024);
    const PreviewOrigins origins = PreviewOrigins::standard();
    qint64 worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QString page = DeliverablePreviewPages::sandboxedPreviewPage(
                DeliverablePreviewPages::textPreviewPage(text), QStringLiteral("notes.txt"),
                origins);
        benchmark::DoNotOptimize(page);
        worstMs = std::max(worstMs, clock.elapsed());
    }
    state.counters["worst_ms"] = double(worstMs);
    state.counters["under_200ms"] = worstMs < 200 ? 1 : 0;
}
BENCHMARK(sandboxedTextPage)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return vantor::bench::runWithApplication(argc, argv);
}

// The agents' avatar pipeline: 100 avatars shown from the network (a cold
// disk cache) and from the disk cache (a warm one, a new pipeline over the
// same folder), and a list of 100 avatar rows scrolled back and forth, which
// must abort no download. The pictures come from orlo-stub's image route.

#include "BenchSupport.h"
#include "design/images/ImagePipeline.h"
#include "design/images/PipelineImageProvider.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using namespace vantor;
using design::ImagePipeline;

namespace {

constexpr int kAvatars = 100;
constexpr int kSidePx = 84; // 42 points at two pixels per point

// orlo-stub on free ports for the whole run.
struct Stub
{
    QTemporaryDir data;
    QProcess process;
    int port = 0;

    Stub()
    {
        process.setProgram(QStringLiteral(VANTOR_ORLO_STUB));
        process.setArguments({u"--port"_qs, u"0"_qs, u"--control-port"_qs, u"0"_qs,
                              u"--data-dir"_qs, data.path()});
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start();
        const QRegularExpression listening(u"listening port=(\\d+)"_qs);
        QByteArray output;
        QElapsedTimer clock;
        clock.start();
        while (port == 0 && clock.elapsed() < 10000 && process.waitForReadyRead(1000)) {
            output += process.readAll();
            if (const auto match = listening.match(QString::fromUtf8(output)); match.hasMatch())
                port = match.captured(1).toInt();
        }
    }
    ~Stub()
    {
        process.terminate();
        process.waitForFinished(3000);
    }
    QUrl picture(int n) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/test/avatars/%2.png").arg(port).arg(n));
    }
};

Stub &stub()
{
    static Stub shared;
    return shared;
}

ImagePipeline::Configuration configuration(const QString &folder)
{
    ImagePipeline::Configuration config;
    config.diskCacheFolder = folder;
    config.diskCacheSizeLimit = 314'572'800;
    return config;
}

QString id(int n)
{
    design::PipelineImageRequest request;
    request.url = stub().picture(n);
    request.priority = ImagePipeline::Priority::high;
    return request.id();
}

// Shows every avatar through the image provider and waits for all of them.
void showAll(design::PipelineImageProvider &provider, benchmark::State &state)
{
    int finished = 0;
    std::vector<std::unique_ptr<QQuickImageResponse>> responses;
    QEventLoop loop;
    for (int n = 0; n < kAvatars; ++n) {
        responses.emplace_back(provider.requestImageResponse(id(n), QSize(kSidePx, kSidePx)));
        QObject::connect(responses.back().get(), &QQuickImageResponse::finished, &loop,
                         [&finished, &loop] {
                             if (++finished == kAvatars)
                                 loop.quit();
                         });
    }
    loop.exec();
    int failed = 0;
    for (const auto &response : responses) {
        // A failed load answers the provider's one-pixel picture.
        std::unique_ptr<QQuickTextureFactory> texture(response->textureFactory());
        failed += texture && texture->textureSize().width() > 1 ? 0 : 1;
    }
    if (failed)
        state.SkipWithError("an avatar did not load");
}

void BM_ShowHundredCold(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir cache;
        ImagePipeline pipeline(configuration(cache.path()));
        design::PipelineImageProvider provider(&pipeline);
        state.ResumeTiming();
        showAll(provider, state);
        state.counters["network_reads"] = double(pipeline.networkReads());
        state.PauseTiming();
        // The disk writes end with the pipeline.
        QEventLoop settle;
        QTimer::singleShot(50, &settle, &QEventLoop::quit);
        settle.exec();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowHundredCold)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShowHundredWarm(benchmark::State &state)
{
    QTemporaryDir cache;
    {
        ImagePipeline filler(configuration(cache.path()));
        design::PipelineImageProvider provider(&filler);
        showAll(provider, state);
    }
    for (auto _ : state) {
        ImagePipeline pipeline(configuration(cache.path()));
        design::PipelineImageProvider provider(&pipeline);
        showAll(provider, state);
        state.counters["network_reads"] = double(pipeline.networkReads());
    }
}
BENCHMARK(BM_ShowHundredWarm)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Twelve rows visible; the view moves one row at a time down the list and
// back, twice, without waiting: rows that leave cancel their responses
// (which lowers their loads), rows that come back ask again.
void BM_ScrollHundredRows(benchmark::State &state)
{
    constexpr int kVisible = 12;
    for (auto _ : state) {
        QTemporaryDir cache;
        ImagePipeline pipeline(configuration(cache.path()));
        design::PipelineImageProvider provider(&pipeline);
        std::map<int, std::unique_ptr<QQuickImageResponse>> shown;
        const auto showRows = [&](int top) {
            for (auto it = shown.begin(); it != shown.end();) {
                if (it->first < top || it->first >= top + kVisible) {
                    it->second->cancel();
                    it = shown.erase(it);
                } else {
                    ++it;
                }
            }
            for (int n = top; n < std::min(kAvatars, top + kVisible); ++n) {
                if (!shown.count(n))
                    shown[n].reset(provider.requestImageResponse(id(n), QSize(kSidePx, kSidePx)));
            }
            QCoreApplication::processEvents();
        };
        for (int pass = 0; pass < 2; ++pass) {
            for (int top = 0; top <= kAvatars - kVisible; ++top)
                showRows(top);
            for (int top = kAvatars - kVisible; top >= 0; --top)
                showRows(top);
        }
        QEventLoop loop;
        QObject::connect(&pipeline, &ImagePipeline::loadFinished, &loop, [&] {
            if (pipeline.downloadsInFlight() == 0)
                loop.quit();
        });
        if (pipeline.downloadsInFlight() > 0)
            loop.exec();
        state.counters["network_reads"] = double(pipeline.networkReads());
        state.counters["aborted"] = double(pipeline.abortedDownloads());
        if (pipeline.abortedDownloads() != 0)
            state.SkipWithError("a download was aborted");
    }
}
BENCHMARK(BM_ScrollHundredRows)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return bench::runWithApplication<QGuiApplication>(argc, argv);
}

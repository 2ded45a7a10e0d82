// How long the GUI thread stalls while a composer takes large attachments:
// 20 large files (thumbnails made in the background), a 20 MB picture pasted
// from the clipboard (its thumbnail made at once), and sending ten large
// pictures (base64 and the temporary copies), one and ten. A 1 ms timer on the GUI thread
// measures the longest gap between its ticks; the counter max_gui_stall_ms
// reports it. Run offscreen: QT_QPA_PLATFORM=offscreen bench_composer

#include "chat/composer/ComposerModel.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace vantor;

namespace {

// A PNG of noise that compresses badly, close to `bytes` long.
QByteArray noisePng(qint64 bytes)
{
    const int side = int(std::sqrt(double(bytes) / 3.05));
    QImage image(side, side, QImage::Format_RGB888);
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y)
        random.fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)),
                         qsizetype(image.bytesPerLine() / 4));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    return png;
}

// The longest gap between ticks of a 1 ms timer while `work` runs and until
// `done` holds (or 30 s pass).
double longestStallMs(const std::function<void()> &work, const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticker.start(1);
    QTimer::singleShot(5, work);
    while (clock.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (clock.elapsed() > 20 && done())
            break;
    }
    // The gap up to the end counts too.
    longest = std::max(longest, clock.nsecsElapsed() - last);
    return double(longest) / 1e6;
}

struct Fixture
{
    QTemporaryDir dir;
    QList<QUrl> files;
    QByteArray picture;

    Fixture()
    {
        // Ten pictures and ten other files of about 20 MB each (400 MB in
        // all, within the 500 MB total).
        const QByteArray png = noisePng(20'000'000);
        for (int i = 0; i < 20; ++i) {
            const bool image = i % 2 == 0;
            QFile file(dir.filePath(u"large-%1.%2"_qs.arg(i).arg(image ? u"png"_qs : u"bin"_qs)));
            file.open(QIODevice::WriteOnly);
            if (image)
                file.write(png);
            else
                file.resize(20'000'000);
            files.append(QUrl::fromLocalFile(file.fileName()));
        }
        picture = noisePng(20'000'000);
        if (picture.size() > AttachmentState::maxInlineImageBytes)
            picture.truncate(int(AttachmentState::maxInlineImageBytes));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void addTwentyLargeFiles(benchmark::State &state)
{
    const QList<QUrl> &files = fixture().files;
    double stall = 0;
    for (auto _ : state) {
        ComposerModel model;
        AttachmentState *attachments = model.attachmentState();
        stall = longestStallMs([&] { model.attachFiles(files); },
                               [&] { return attachments->thumbnailTaskIds().isEmpty(); });
        if (attachments->count() != 20)
            state.SkipWithError("not all files were added");
    }
    state.counters["max_gui_stall_ms"] = stall;
}
BENCHMARK(addTwentyLargeFiles)->Iterations(1)->Unit(benchmark::kMillisecond);

void pasteTwentyMegabytePicture(benchmark::State &state)
{
    double stall = 0;
    for (auto _ : state) {
        ComposerModel model;
        auto *mime = new QMimeData;
        mime->setData(u"image/png"_qs, fixture().picture);
        QGuiApplication::clipboard()->setMimeData(mime);
        stall = longestStallMs([&] { model.pasteFromClipboard(); },
                               [&] { return model.attachmentState()->count() == 1; });
        if (model.attachmentState()->count() != 1)
            state.SkipWithError("the picture was not taken");
    }
    state.counters["max_gui_stall_ms"] = stall;
    state.counters["picture_mb"] = double(fixture().picture.size()) / 1048576.0;
}
BENCHMARK(pasteTwentyMegabytePicture)->Iterations(1)->Unit(benchmark::kMillisecond);

// Sending `count` pictures of 20 MB: base64 blocks and the temporary copies,
// made at once on the GUI thread.
void sendLargePictures(benchmark::State &state)
{
    const QByteArray &picture = fixture().picture;
    double stall = 0;
    for (auto _ : state) {
        ComposerModel model;
        QList<AttachmentState::PendingAttachment> pending;
        for (int i = 0; i < state.range(0); ++i)
            pending.append({QString::number(i), u"large.png"_qs, u"image/png"_qs, picture.size(),
                            picture, std::nullopt, Attachment::Kind::image, false});
        model.attachmentState()->setPending(pending);
        bool sent = false;
        QObject::connect(&model, &ComposerModel::sendRequested, [&] { sent = true; });
        stall = longestStallMs([&] { model.submit(); }, [&] { return sent; });
    }
    state.counters["max_gui_stall_ms"] = stall;
}
BENCHMARK(sendLargePictures)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

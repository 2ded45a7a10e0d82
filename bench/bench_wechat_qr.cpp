// The WeChat login code's picture: a 64 KB Base64 PNG data address decoded
// the first time (under 10 ms), and a redraw with the same text, which
// decodes nothing.

#include "BenchSupport.h"

#include "app/connectors/registration/WeChatQRView.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>

using namespace vantor;

namespace {

// A PNG of noise whose Base64 is about 64 KB.
QString dataURL()
{
    QImage image(128, 128, QImage::Format_RGB32);
    QRandomGenerator noise(109);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, noise.generate());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

void firstDecode(benchmark::State &state)
{
    const QString text = dataURL();
    state.counters["base64_kb"] = double(text.size()) / 1024;
    for (auto _ : state) {
        app::WeChatQRView view;
        view.setText(text);
        benchmark::DoNotOptimize(view.hasImage());
    }
}
BENCHMARK(firstDecode)->Unit(benchmark::kMillisecond);

void sameTextAgain(benchmark::State &state)
{
    const QString text = dataURL();
    app::WeChatQRView view;
    view.setText(text);
    for (auto _ : state) {
        view.setText(QString(text)); // an equal text, another string
        benchmark::DoNotOptimize(view.image().cacheKey());
    }
}
BENCHMARK(sameTextAgain)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runWithApplication<QGuiApplication>(argc, argv);
}

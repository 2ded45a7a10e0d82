#include "platform/Thumbnails.h"
#include "platform/OnDemandLibrary.h"
#include "platform/WorkerPool.h"
#include "platform/pdfpages/PdfFirstPage.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vantor::ThumbnailGenerator {

namespace {

// The image file extensions of attachments.
bool hasImageExtension(const QUrl &url)
{
    static const QStringList extensions {u"jpg"_qs,  u"jpeg"_qs, u"png"_qs,  u"gif"_qs,  u"webp"_qs,
                                         u"heic"_qs, u"heif"_qs, u"avif"_qs, u"tiff"_qs, u"bmp"_qs};
    return extensions.contains(QFileInfo(url.toLocalFile()).suffix().toLower());
}

int pixelBound(double maxPixelSize)
{
    if (!std::isfinite(maxPixelSize) || maxPixelSize < 1)
        return 1;
    return int(std::min<double>(std::floor(maxPixelSize), 1 << 16));
}

QSize boundedSize(QSize size, int bound)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= bound)
        return size;
    const double factor = double(bound) / longer;
    return {std::max(1, int(std::lround(size.width() * factor))),
            std::max(1, int(std::lround(size.height() * factor)))};
}

// Decodes the first image of `reader` at most `bound` pixels on its longer
// side, in its displayed orientation. A preview embedded in the file is never
// used: Qt's readers always decode the image itself.
std::optional<QImage> makeThumbnail(QImageReader &reader, int bound)
{
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid())
        reader.setScaledSize(boundedSize(stored, bound));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    // A format that cannot report its size before decoding is scaled afterwards.
    if (std::max(image.width(), image.height()) > bound)
        image = image.scaled(boundedSize(image.size(), bound), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    return image;
}

std::optional<QByteArray> imageFileThumbnail(const QString &path, int bound)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const auto image = makeThumbnail(reader, bound);
    return image ? pngData(*image) : std::nullopt;
}

bool onGuiThread()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
            && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Runs `fn` on the GUI thread and returns its result (screens, icons and
// pixmaps belong to it).
template<typename Fn>
auto onGui(Fn fn) -> decltype(fn())
{
    if (onGuiThread())
        return fn();
    decltype(fn()) result {};
    QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { result = fn(); }, Qt::BlockingQueuedConnection);
    return result;
}

// Device pixels per point of the primary screen; 2 when there is none.
double screenScale()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 2.0;
    return onGui([] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->devicePixelRatio() : 2.0;
    });
}

struct PdfPagesFunctions
{
    VantorRenderFirstPdfPage render = nullptr;
};

// PDF pages are drawn by a module of the application's own, opened when a
// PDF is first previewed.
const platform::OnDemandLibrary<PdfPagesFunctions> &pdfPages()
{
    static const QByteArray file = platform::ownModuleFile(QStringLiteral(VANTOR_PDF_PAGES_FILE));
    static const platform::OnDemandLibrary<PdfPagesFunctions> library(
            file.constData(), [](platform::SymbolFinder &find, PdfPagesFunctions &f) {
                find(vantorRenderFirstPdfPageName, f.render);
            });
    return library;
}

// The rendered preview that stands in for the system's preview service: the
// first page of a PDF, or an image recognised by its content rather than its
// name. `bound` is in device pixels.
std::optional<QByteArray> renderedPreview(const QString &path, int bound)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (type.inherits(u"application/pdf"_qs)) {
        const PdfPagesFunctions *pdf = pdfPages().functions();
        QImage image;
        if (!pdf || !pdf->render(&path, bound, &image))
            return std::nullopt;
        if (std::max(image.width(), image.height()) > bound)
            image = image.scaled(boundedSize(image.size(), bound), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
        return pngData(image);
    }
    if (!QImageReader::imageFormat(path).isEmpty())
        return imageFileThumbnail(path, bound);
    return std::nullopt;
}

// A plain page with a folded corner, for when no icon theme has one.
QImage genericFileIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = size * 0.62;
    const double h = size * 0.8;
    const double x = (size - w) / 2;
    const double y = (size - h) / 2;
    const double fold = w * 0.3;
    QPainterPath page;
    page.moveTo(x, y);
    page.lineTo(x + w - fold, y);
    page.lineTo(x + w, y + fold);
    page.lineTo(x + w, y + h);
    page.lineTo(x, y + h);
    page.closeSubpath();
    painter.setPen(QPen(QColor(0x8a, 0x8f, 0x98), std::max(1.0, size / 48.0)));
    painter.setBrush(QColor(0xf4, 0xf5, 0xf7));
    painter.drawPath(page);
    QPainterPath corner;
    corner.moveTo(x + w - fold, y);
    corner.lineTo(x + w - fold, y + fold);
    corner.lineTo(x + w, y + fold);
    painter.setBrush(QColor(0xd9, 0xdc, 0xe1));
    painter.drawPath(corner);
    return image;
}

// The icon of the file's type from the icon theme, else a generic one.
std::optional<QByteArray> fileIcon(const QString &path, int size)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QImage image;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        image = onGui([&] {
            QIcon icon = QIcon::fromTheme(type.iconName());
            if (icon.isNull())
                icon = QIcon::fromTheme(type.genericIconName());
            if (icon.isNull())
                return QImage();
            return icon.pixmap(QSize(size, size), 1.0).toImage();
        });
    }
    if (image.isNull())
        image = genericFileIcon(size);
    else if (image.size() != QSize(size, size))
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pngData(image);
}

} // namespace

QString pngDataAddress(const QImage &image)
{
    const std::optional<QByteArray> png = pngData(image);
    return png ? QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png->toBase64())
               : QString();
}

std::optional<QByteArray> pngData(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> imageThumbnailData(const QByteArray &bytes, double maxPixelSize)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const auto image = makeThumbnail(reader, pixelBound(maxPixelSize));
    return image ? pngData(*image) : std::nullopt;
}

QCoro::Task<std::optional<QImage>> thumbnailImage(QUrl fileURL, double maxPixelSize)
{
    const QString path = fileURL.toLocalFile();
    const int bound = pixelBound(maxPixelSize);
    // Futures are named before they are awaited: GCC 12 mishandles temporaries
    // inside co_await expressions.
    QFuture<std::optional<QImage>> decoded =
            QtConcurrent::run(&platform::workerPool(), [path, bound]() -> std::optional<QImage> {
                QImageReader reader(path);
                reader.setDecideFormatFromContent(true);
                return makeThumbnail(reader, bound);
            });
    std::optional<QImage> image = co_await decoded;
    co_return image;
}

QCoro::Task<std::optional<QByteArray>> thumbnailData(QUrl fileURL, double maxPixelSize)
{
    const QString path = fileURL.toLocalFile();
    std::optional<QByteArray> preview = co_await previewData(std::move(fileURL), maxPixelSize);
    if (preview)
        co_return preview;
    co_return fileIcon(path, pixelBound(maxPixelSize));
}

QCoro::Task<std::optional<QByteArray>> previewData(QUrl fileURL, double maxPixelSize)
{
    const QString path = fileURL.toLocalFile();
    const int bound = pixelBound(maxPixelSize);

    if (hasImageExtension(fileURL)) {
        QFuture<std::optional<QByteArray>> decoded = QtConcurrent::run(
                &platform::workerPool(), [path, bound] { return imageFileThumbnail(path, bound); });
        std::optional<QByteArray> bytes = co_await decoded;
        if (bytes)
            co_return bytes;
    }

    // The rendered preview is asked for in points, like the system's preview
    // service, and drawn for the screen's pixel density.
    const int previewBound = pixelBound(bound * screenScale());
    QFuture<std::optional<QByteArray>> rendered =
            QtConcurrent::run(&platform::workerPool(),
                              [path, previewBound] { return renderedPreview(path, previewBound); });
    co_return co_await rendered;
}

} // namespace vantor::ThumbnailGenerator

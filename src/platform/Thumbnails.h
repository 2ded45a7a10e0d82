#pragma once

#include <QByteArray>
#include <QImage>
#include <QUrl>

#include <qcorotask.h>

#include <optional>

namespace vantor::ThumbnailGenerator {

// Small previews of pictures and files. No routine reports an error: every
// failure gives none. The size bounds the longer side in pixels; thumbnails
// are decoded at that size, never as the full image, and are never enlarged.

// An image encoded as PNG; none for a null image or a failed encoding.
std::optional<QByteArray> pngData(const QImage &image);
// The same as a "data:image/png;base64," address, for QML images; empty when
// there is no PNG.
QString pngDataAddress(const QImage &image);

// Image bytes (pasted or dropped) -> PNG bytes. Runs on the caller's thread.
std::optional<QByteArray> imageThumbnailData(const QByteArray &bytes, double maxPixelSize);

// An image file -> a decoded image, decoded on a worker thread. Files that are
// not images give none; there is no fallback.
QCoro::Task<std::optional<QImage>> thumbnailImage(QUrl fileURL, double maxPixelSize);

// Any file -> PNG bytes: the picture itself for image files; otherwise a
// rendered preview where this system can make one (the first page of a PDF,
// an image whatever its name); otherwise the icon of the file's type.
QCoro::Task<std::optional<QByteArray>> thumbnailData(QUrl fileURL, double maxPixelSize);
// The same without the icon: a picture of the file's content, or none.
QCoro::Task<std::optional<QByteArray>> previewData(QUrl fileURL, double maxPixelSize);

} // namespace vantor::ThumbnailGenerator

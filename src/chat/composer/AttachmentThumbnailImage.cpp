/*
 * Decodes an attachment's thumbnail and, where a file is named, loads a larger preview that
 * replaces it on screen. Both jobs finish asynchronously, then store their picture, update the
 * implicit size and ask for a repaint. Each has its own generation counter, so a result that
 * arrives after a newer request is dropped. The status follows the thumbnail alone; a preview that
 * fails leaves status and picture as they are.
 */
#include "chat/composer/AttachmentThumbnailImage.h"

#include "platform/Thumbnails.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtConcurrent>

#include <qcorotask.h>

namespace vantor {

AttachmentThumbnailImage::AttachmentThumbnailImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // The radius is a MEMBER property with no setter of its own, so its change signal is what
    // triggers the repaint.
    connect(this, &AttachmentThumbnailImage::cornerRadiusChanged, this, [this] { update(); });
}

QImage AttachmentThumbnailImage::decodeThumbnail(const QString &base64)
{
    // Without the abort flag Qt would skip foreign characters and decode the rest. Characters
    // outside Latin-1 become '?', which is refused too.
    const auto bytes = QByteArray::fromBase64Encoding(
            base64.toLatin1(),
            QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes || (*bytes).isEmpty())
        return {};
    return QImage::fromData(*bytes);
}

void AttachmentThumbnailImage::setThumbnailData(const QString &data)
{
    // The flag lets a first assignment of empty text through, although it equals the initial
    // member; the status then ends at Failed instead of staying at Decoding.
    if (m_hasThumbnailData && data == m_thumbnailData)
        return;
    m_hasThumbnailData = true;
    m_thumbnailData = data;
    Q_EMIT thumbnailDataChanged();
    decode();
}

void AttachmentThumbnailImage::setPreviewFile(const QUrl &file)
{
    if (file == m_previewFile)
        return;
    m_previewFile = file;
    Q_EMIT previewFileChanged();
    loadPreview();
}

void AttachmentThumbnailImage::setMaxSize(double size)
{
    if (qFuzzyCompare(size, m_maxSize))
        return;
    m_maxSize = size;
    Q_EMIT maxSizeChanged();
    updateImplicitSize();
}

void AttachmentThumbnailImage::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void AttachmentThumbnailImage::decode()
{
    // A changed text is decoded again: the picture follows the attachment.
    const quint64 generation = ++m_decodeGeneration;
    setStatus(Decoding);
    QPointer<AttachmentThumbnailImage> self(this);
    const QString data = m_thumbnailData;
    // The worker gets its own copy of the text and never touches the item; the continuation runs
    // in the item's thread.
    QtConcurrent::run([data] {
        return decodeThumbnail(data);
    }).then(this, [self, generation](const QImage &image) {
        if (!self || generation != self->m_decodeGeneration)
            return;
        self->m_thumbnail = image;
        self->setStatus(image.isNull() ? Failed : Ready);
        self->updateImplicitSize();
        Q_EMIT self->imageChanged();
        self->update();
    });
}

namespace {
// Parameters are taken by value because the coroutine outlives the call that started it. The item
// may be gone after the wait, so it is tested again.
QCoro::Task<> loadFilePreview(QPointer<AttachmentThumbnailImage> item, QUrl file,
                              quint64 generation, std::function<void(quint64, QImage)> apply)
{
    QCoro::Task<std::optional<QByteArray>> making =
            ThumbnailGenerator::thumbnailData(file, AttachmentThumbnailImage::previewPixelSize);
    const std::optional<QByteArray> png = co_await making;
    if (!item || !png)
        co_return;
    const QImage image = QImage::fromData(*png);
    if (!image.isNull())
        apply(generation, image);
}
} // namespace

void AttachmentThumbnailImage::loadPreview()
{
    // Counting up before the early return below means that clearing the file also discards a
    // preview still being made.
    const quint64 generation = ++m_previewGeneration;
    if (!m_preview.isNull()) {
        m_preview = QImage();
        Q_EMIT imageChanged();
        update();
    }
    // A file that cannot be read keeps the thumbnail (the generator would
    // answer with a file-type icon).
    if (!m_previewFile.isLocalFile() || !QFileInfo(m_previewFile.toLocalFile()).isReadable())
        return;
    QPointer<AttachmentThumbnailImage> self(this);
    std::function<void(quint64, QImage)> apply = [self](quint64 generation, QImage image) {
        if (!self || generation != self->m_previewGeneration)
            return;
        self->m_preview = std::move(image);
        self->updateImplicitSize();
        Q_EMIT self->imageChanged();
        self->update();
    };
    loadFilePreview(self, m_previewFile, generation, std::move(apply));
}

void AttachmentThumbnailImage::updateImplicitSize()
{
    const QImage shown = image();
    if (shown.isNull()) {
        setImplicitSize(0, 0);
        return;
    }
    // With a maximum of 200, a 400x100 picture gives 200x50. A 100x50 one scales up to 200x100,
    // and the minimum below brings it back to 100x50.
    const QSizeF size =
            QSizeF(shown.size()).scaled(QSizeF(m_maxSize, m_maxSize), Qt::KeepAspectRatio);
    // Never larger than the picture itself.
    setImplicitSize(std::min(size.width(), double(shown.width())),
                    std::min(size.height(), double(shown.height())));
}

void AttachmentThumbnailImage::paint(QPainter *painter)
{
    const QImage shown = image();
    if (shown.isNull())
        return;
    const QSizeF fitted = QSizeF(shown.size()).scaled(size(), Qt::KeepAspectRatio);
    // A square picture in a 200x100 item is drawn 100x100 at x = 50. The clip uses this rectangle,
    // so the rounded corners follow the picture and not the item.
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                        fitted);
    painter->setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    if (m_cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(target, m_cornerRadius, m_cornerRadius);
        painter->setClipPath(clip);
    }
    painter->drawImage(target, shown);
}

} // namespace vantor

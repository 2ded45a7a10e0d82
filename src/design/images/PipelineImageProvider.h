#pragma once

#include "design/images/ImagePipeline.h"

#include <QImage>
#include <QPointer>
#include <QQuickAsyncImageProvider>
#include <QSize>
#include <QString>
#include <QUrl>

#include <optional>

namespace vantor::design {

// The square, clipped picture a view shows: what the provider's id asks for.
struct PipelineImageRequest
{
    QUrl url;
    ImagePipeline::Priority priority = ImagePipeline::Priority::normal;
    // Absent: clipped to a circle; present: to a rounded square with this
    // radius in pixels (0: sharp corners).
    std::optional<double> cornerRadius;

    // "<priority 0-4>/<c | r<radius>>/<address in base64url>"
    QString id() const;
    static std::optional<PipelineImageRequest> fromID(const QString &id);
};

// Turns image bytes into the square a view shows: scaled to fill `side`
// pixels (aspect kept, overflow cropped, never decoded larger than needed)
// and clipped to the shape with soft edges. A null image when the bytes are
// no image.
QImage squareClippedImage(const QByteArray &bytes, int side, std::optional<double> cornerRadius);

// Serves "image://<name>/<id>" from an ImagePipeline: the bytes come through
// the pipeline (disk cache, then network), the picture is decoded and
// clipped on a worker thread. A view that goes away while its image loads
// lowers the load's priority; the download is never aborted. A load that
// fails answers failureImage() rather than an error, so that the image
// element logs nothing; views tell it by its one-pixel size.
class PipelineImageProvider : public QQuickAsyncImageProvider
{
public:
    explicit PipelineImageProvider(ImagePipeline *pipeline);

    // One transparent pixel.
    static QImage failureImage();

    QQuickImageResponse *requestImageResponse(const QString &id,
                                              const QSize &requestedSize) override;

private:
    QPointer<ImagePipeline> m_pipeline;
};

} // namespace vantor::design

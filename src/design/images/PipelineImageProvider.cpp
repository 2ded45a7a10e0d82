/*
 * Serves pictures to Qt Quick from ids that encode address, priority and shape. An id is parsed
 * into a request, and the response posts the load to the pipeline's thread, has the bytes decoded
 * and clipped on a worker, and then signals that it is finished. Response and callbacks share a
 * reference-counted state under a mutex, because either side may outlive the other. The first
 * outcome, whether picture, failure or cancellation, is the one that counts.
 */
#include "design/images/PipelineImageProvider.h"
#include "platform/WorkerPool.h"

#include <QBuffer>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QQuickTextureFactory>
#include <QtConcurrent>
#include <atomic>

#include <memory>

namespace vantor::design {

namespace {
// A view never needs more pixels than this on a side.
constexpr int maxSide = 1024;
} // namespace

// A high priority picture with radius 8 begins with "3/r8/", a circle with "3/c/". A negative
// radius is written as 0, since fromID() refuses negative ones. The base64url alphabet has no
// slash, so the address cannot upset the split into three parts.
QString PipelineImageRequest::id() const
{
    const QString shape = cornerRadius ? u'r' + QString::number(std::max(0.0, *cornerRadius))
                                       : QStringLiteral("c");
    return QString::number(int(priority)) + u'/' + shape + u'/'
            + QString::fromLatin1(url.toEncoded().toBase64(QByteArray::Base64UrlEncoding
                                                           | QByteArray::OmitTrailingEquals));
}

std::optional<PipelineImageRequest> PipelineImageRequest::fromID(const QString &id)
{
    // For an id starting "2/c/" the slashes are at 1 and 3, so the shape is the one character from
    // position 2. Anything with fewer than two slashes is refused.
    const qsizetype first = id.indexOf(u'/');
    const qsizetype second = first < 0 ? -1 : id.indexOf(u'/', first + 1);
    if (second < 0)
        return std::nullopt;
    bool ok = false;
    // The range check has to precede the cast to the enum below, because the number comes from a
    // string.
    const int priority = id.first(first).toInt(&ok);
    if (!ok || priority < int(ImagePipeline::Priority::veryLow)
        || priority > int(ImagePipeline::Priority::veryHigh))
        return std::nullopt;
    PipelineImageRequest request;
    request.priority = ImagePipeline::Priority(priority);
    const QStringView shape = QStringView(id).sliced(first + 1, second - first - 1);
    if (shape.startsWith(u'r')) {
        // A bare "r" has no number to convert and is refused like a negative radius.
        const double radius = shape.sliced(1).toDouble(&ok);
        if (!ok || radius < 0)
            return std::nullopt;
        request.cornerRadius = radius;
    } else if (shape != u"c") {
        return std::nullopt;
    }
    // Without the abort option a stray character would be skipped and a different address decoded;
    // with it the id is refused.
    const auto address = QByteArray::fromBase64Encoding(
            id.sliced(second + 1).toLatin1(),
            QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!address)
        return std::nullopt;
    request.url = QUrl::fromEncoded(*address, QUrl::StrictMode);
    if (!request.url.isValid())
        return std::nullopt;
    return request;
}

QImage squareClippedImage(const QByteArray &bytes, int side, std::optional<double> cornerRadius)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Taken from the image's header where the format allows it, before any pixels are decoded. It
    // may be invalid, and then the picture is decoded at its own size.
    const QSize full = reader.size();
    // No requested size means the picture's short edge: 400x200 gives 200. The clamp then keeps
    // the result between 1 and maxSide, also when the size is unknown.
    if (side <= 0)
        side = full.isValid() ? std::min(full.width(), full.height()) : 0;
    side = std::clamp(side, 1, maxSide);
    if (full.isValid() && full.width() > 0 && full.height() > 0) {
        // Decode straight to the size that fills the square.
        const double scale = double(side) / std::min(full.width(), full.height());
        // For 400x200 and a side of 50 the scale is 0.25 and the decoder delivers 100x50. Rounding
        // up and the lower bound keep both edges from falling short of the square. Smaller
        // pictures are decoded as they are and enlarged afterwards. A rotation by auto-transform
        // keeps the short edge the same, so the size fits either way.
        if (scale < 1)
            reader.setScaledSize(QSize(std::max(side, int(std::ceil(full.width() * scale))),
                                       std::max(side, int(std::ceil(full.height() * scale)))));
    }
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return {};
    const QImage filled =
            decoded.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Centres the square on the longer edge: 100x50 with a side of 50 is cut from x = 25.
    const QRect crop((filled.width() - side) / 2, (filled.height() - side) / 2, side, side);
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const QRectF box(0, 0, side, side);
    if (!cornerRadius)
        shape.addEllipse(box);
    else if (*cornerRadius <= 0)
        shape.addRect(box);
    else
        shape.addRoundedRect(box, *cornerRadius, *cornerRadius);
    // Filling the shape with the picture as a brush lets antialiasing soften the edge. The brush
    // starts at the top left corner, hence the crop is copied out first.
    painter.fillPath(shape, QBrush(filled.copy(crop)));
    painter.end();
    return square;
}

namespace {

// What the response and the pipeline's callback share: the response may be
// deleted on the loader thread while the callback runs on the GUI thread.
struct ResponseState
{
    QMutex mutex;
    // Null once the response is destroyed; read and written under the mutex.
    QQuickImageResponse *response = nullptr;
    QImage image;
    bool finished = false;
};

class PipelineImageResponse : public QQuickImageResponse
{
public:
    PipelineImageResponse(ImagePipeline *pipeline, PipelineImageRequest request, QSize size)
        : m_state(std::make_shared<ResponseState>())
        , m_pipeline(pipeline)
    {
        m_state->response = this;
        const std::shared_ptr<ResponseState> state = m_state;
        // Takes the larger edge, so a request with one dimension, such as 64x0, still works. An
        // unset size gives a value of zero or less, and squareClippedImage() then chooses.
        const int side = std::max(size.width(), size.height());
        if (!pipeline) {
            // Not before the engine has connected to the response.
            QMetaObject::invokeMethod(
                    this, [state] { finishWith(state, {}); }, Qt::QueuedConnection);
            return;
        }
        // The pipeline belongs to the GUI thread; so does the ticket.
        QMetaObject::invokeMethod(
                pipeline,
                [pipeline, request, state, side, ticket = m_ticket] {
                    // The pipeline itself is the context, not the response, which may be deleted
                    // on another thread. The callback therefore touches the shared state alone.
                    const ImagePipeline::Ticket t = pipeline->load(
                            request.url, request.priority, pipeline,
                            [state, side, radius = request.cornerRadius](
                                    const std::optional<QByteArray> &bytes) {
                                if (!bytes) {
                                    finishWith(state, {});
                                    return;
                                }
                                // Decoding is moved off the pipeline's thread; the worker holds
                                // its own reference to the bytes.
                                const QByteArray data = *bytes;
                                (void)QtConcurrent::run(
                                        &platform::workerPool(), [state, data, side, radius] {
                                            finishWith(state,
                                                       squareClippedImage(data, side, radius));
                                        });
                            });
                    ticket->store(t);
                },
                Qt::QueuedConnection);
    }

    ~PipelineImageResponse() override
    {
        // Waits for a finishWith() that is just emitting; later ones find no response to signal.
        QMutexLocker lock(&m_state->mutex);
        m_state->response = nullptr;
    }

    QQuickTextureFactory *textureFactory() const override
    {
        QMutexLocker lock(&m_state->mutex);
        return QQuickTextureFactory::textureFactoryForImage(m_state->image);
    }

    QString errorString() const override
    {
        QMutexLocker lock(&m_state->mutex);
        // A failed load holds the failure pixel and so reports no error. The text appears while
        // there is no picture, as after a cancellation.
        return m_state->image.isNull() ? QStringLiteral("The image did not load") : QString();
    }

    // The view went away: the load goes on at a lowered priority.
    void cancel() override
    {
        if (QPointer<ImagePipeline> pipeline = m_pipeline) {
            QMetaObject::invokeMethod(
                    pipeline,
                    [pipeline, ticket = m_ticket] {
                        // A ticket of 0 means that no load has been started, so there is nothing
                        // to detach.
                        if (pipeline && ticket->load())
                            pipeline->detach(ticket->load());
                    },
                    Qt::QueuedConnection);
        }
        // Ends the response at once, without waiting for the detach. A picture that arrives later
        // is dropped.
        finishWith(m_state, {}, true);
    }

private:
    // A failed load answers the failure picture; only a cancelled one ends
    // without a picture.
    static void finishWith(const std::shared_ptr<ResponseState> &state, const QImage &image,
                           bool cancelled = false)
    {
        // Held across the signal as well, so the response cannot be destroyed between the check
        // and the emit.
        QMutexLocker lock(&state->mutex);
        if (state->finished)
            return;
        state->finished = true;
        state->image = image.isNull() && !cancelled ? PipelineImageProvider::failureImage() : image;
        if (state->response)
            Q_EMIT state->response->finished();
    }

    std::shared_ptr<ResponseState> m_state;
    QPointer<ImagePipeline> m_pipeline;
    // Shared with the posted calls, which may run after the response is gone, and atomic because
    // it is written on the pipeline's thread.
    std::shared_ptr<std::atomic<ImagePipeline::Ticket>> m_ticket =
            std::make_shared<std::atomic<ImagePipeline::Ticket>>(0);
};

} // namespace

QImage PipelineImageProvider::failureImage()
{
    // A null image would make errorString() report an error, so the pixel has to be a real one.
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(Qt::transparent);
    return pixel;
}

PipelineImageProvider::PipelineImageProvider(ImagePipeline *pipeline)
    : m_pipeline(pipeline)
{
}

QQuickImageResponse *PipelineImageProvider::requestImageResponse(const QString &id,
                                                                 const QSize &requestedSize)
{
    const std::optional<PipelineImageRequest> request = PipelineImageRequest::fromID(id);
    // A malformed id takes the same route as a vanished pipeline: the response finishes later with
    // the failure picture.
    if (!request)
        return new PipelineImageResponse(nullptr, {}, requestedSize);
    return new PipelineImageResponse(m_pipeline.data(), *request, requestedSize);
}

} // namespace vantor::design

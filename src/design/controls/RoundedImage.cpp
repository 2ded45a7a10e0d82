/*
 * Loads a picture from a file, resource, data URL or HTTP address and paints it cropped to a
 * rounded rectangle or ellipse. Each load drops the previous picture and request, then branches on
 * the URL scheme. Local and data sources finish before the load returns, network ones later
 * through the reply's signal; both end in the same step, which stores the image, sets the status
 * and requests a repaint.
 */
#include "design/controls/RoundedImage.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>

namespace vantor::design {

RoundedImage::RoundedImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

RoundedImage::~RoundedImage()
{
    if (m_reply)
        m_reply->abort();
}

void RoundedImage::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    // Before completion the source is only stored; componentComplete() then loads it once.
    if (isComponentComplete())
        load();
}

void RoundedImage::setCornerRadius(double radius)
{
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    update();
    Q_EMIT cornerRadiusChanged();
}

void RoundedImage::componentComplete()
{
    // The base call must come first, as it marks the item complete, which setSource() checks.
    QQuickPaintedItem::componentComplete();
    load();
}

void RoundedImage::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void RoundedImage::finish(const QImage &image)
{
    m_image = image;
    setStatus(image.isNull() ? Error : Ready);
    update();
}

void RoundedImage::load()
{
    if (m_reply) {
        // abort() emits finished, so the handler is detached first; otherwise it would report an
        // error for the source just replaced. Deleting the reply then falls to this method.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    m_image = QImage();
    update();
    if (m_source.isEmpty()) {
        setStatus(Null);
        return;
    }
    const QString scheme = m_source.scheme();
    if (scheme == u"file" || scheme == u"qrc" || scheme.isEmpty()) {
        // "qrc:/a/b.png" becomes ":/a/b.png", the form QImage reads. A URL without a scheme has no
        // local file form, so its plain path is used below.
        const QString path = scheme == u"qrc" ? u':' + m_source.path() : m_source.toLocalFile();
        finish(QImage(path.isEmpty() ? m_source.path() : path));
        return;
    }
    if (scheme == u"data") {
        // "data:<type>;base64,<bytes>": small images held in memory.
        const QString text = m_source.toString(QUrl::FullyEncoded);
        const qsizetype comma = text.indexOf(u',');
        QImage image;
        // Any other data URL leaves the image null and ends as Error. Percent escapes are undone
        // before decoding, since "%2B" or "%3D" may stand for base64 characters.
        if (comma > 0 && text.left(comma).endsWith(u";base64"))
            image.loadFromData(QByteArray::fromBase64(
                    QByteArray::fromPercentEncoding(text.mid(comma + 1).toLatin1())));
        finish(image);
        return;
    }
    if (scheme != u"http" && scheme != u"https") {
        finish(QImage());
        return;
    }
    QQmlEngine *engine = qmlEngine(this);
    // An item created outside a QML engine has no manager and ends as Error instead of staying in
    // Loading.
    QNetworkAccessManager *manager = engine ? engine->networkAccessManager() : nullptr;
    if (!manager) {
        finish(QImage());
        return;
    }
    setStatus(Loading);
    QNetworkRequest request(m_source);
    request.setTransferTimeout(timeoutMs);
    m_reply = manager->get(request);
    connect(m_reply, &QNetworkReply::finished, this, [this, reply = m_reply.data()] {
        reply->deleteLater();
        // A reply that is no longer the current one must not overwrite the newer picture.
        if (reply != m_reply)
            return;
        QImage image;
        if (reply->error() == QNetworkReply::NoError)
            image.loadFromData(reply->readAll());
        finish(image);
    });
}

void RoundedImage::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF box(0, 0, width(), height());
    QPainterPath shape;
    if (m_cornerRadius >= 0)
        shape.addRoundedRect(box, m_cornerRadius, m_cornerRadius);
    else
        shape.addEllipse(box);

    // Scale to fill, crop the overflow evenly on both sides.
    const QSizeF scaled = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    // The offsets are zero or negative: a 400 by 200 image in a 100 by 100 box scales to 200 by
    // 100 and starts at x -50.
    const QRectF target((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2,
                        scaled.width(), scaled.height());
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QBrush brush(m_image);
    // Scaling applies before the translation, so in that example image column 200 lands at 200 *
    // 0.5 - 50 = 50, the middle. A texture brush repeats, but the target covers the whole box, so
    // no second copy shows.
    brush.setTransform(QTransform::fromScale(target.width() / m_image.width(),
                                             target.height() / m_image.height())
                       * QTransform::fromTranslate(target.x(), target.y()));
    painter->fillPath(shape, brush);
}

} // namespace vantor::design

/*
 * Makes a picture when the text changes and only scales it when painting; setText stores the text
 * and image before it signals, so listeners read a matching pair, and a null image paints nothing.
 */
#include "app/connectors/registration/WeChatQRView.h"

#include "app/connectors/registration/QRImageSource.h"
#include "design/qr/QrCode.h"

#include <QPainter>

namespace vantor::app {

WeChatQRView::WeChatQRView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
    setSmooth(false);
}

QImage WeChatQRView::imageFor(const QString &text)
{
    // The limit is tested before either path, so overlong text is neither decoded nor rendered.
    if (text.isEmpty() || text.size() > qrImageSource::maxTextLength)
        return {};
    if (qrImageSource::isDataURL(text))
        return qrImageSource::decodeDataURL(text);
    return design::qrcode::render(text);
}

void WeChatQRView::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_image = imageFor(text);
    Q_EMIT textChanged();
    update();
}

void WeChatQRView::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(QRectF(0, 0, width(), height()), m_image);
}

} // namespace vantor::app

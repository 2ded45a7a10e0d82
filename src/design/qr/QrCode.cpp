/*
 * Turns text into a black-on-white QR image with functions from the qrencode library and shows
 * that image in a Qt Quick item. Setting the item's text encodes it once and keeps the image, so
 * painting only has to stretch it. When no code can be made the kept image is null, and the item
 * then paints nothing and reports itself as not valid.
 */
#include "design/qr/QrCode.h"

#include "platform/OnDemandLibrary.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>

namespace vantor::design {

namespace qrcode {

namespace {

#define VANTOR_QRENCODE_FUNCTIONS(F) \
    F(QRcode_encodeData)             \
    F(QRcode_free)

// Only the pairing screens draw codes.
VANTOR_ON_DEMAND_LIBRARY(QrencodeFunctions, qrencodeLibrary, VANTOR_QRENCODE_SONAME,
                         VANTOR_QRENCODE_FUNCTIONS)

} // namespace

QImage render(const QString &text)
{
    // The encoder is given a count of bytes, so text outside ASCII fills a code sooner than its
    // number of characters suggests.
    const QByteArray bytes = text.toUtf8();
    const QrencodeFunctions *f = qrencodeLibrary().functions();
    if (bytes.isEmpty() || !f)
        return {};
    // The library allocates the code, so the library's own free function releases it, on the early
    // return below as well.
    std::unique_ptr<QRcode, void (*)(QRcode *)> code(
            f->QRcode_encodeData(int(bytes.size()),
                                 reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                                 QR_ECLEVEL_M),
            f->QRcode_free);
    if (!code || code->width <= 0)
        return {};
    const int modules = code->width;
    // The quiet zone counts on both sides: 21 modules give (21 + 8) * 10 = 290 pixels.
    const int side = (modules + 2 * quietZoneModules) * moduleScale;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // Bit 0 of each byte: the module is dark.
            if (code->data[y * modules + x] & 1)
                painter.drawRect((x + quietZoneModules) * moduleScale,
                                 (y + quietZoneModules) * moduleScale, moduleScale, moduleScale);
        }
    }
    return image;
}

} // namespace qrcode

QrCodeItem::QrCodeItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
}

void QrCodeItem::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    // Rendered before the signal, because valid also notifies through textChanged and its readers
    // must find the new image.
    m_image = qrcode::render(text);
    Q_EMIT textChanged();
    update();
}

void QrCodeItem::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(boundingRect(), m_image);
}

} // namespace vantor::design

/*
 * Encodes bytes as a QR code and paints it black on white, with each module a square of moduleSize
 * pixels; empty input, a size below 1 or a failed encoding gives a null image.
 */
#include "platform/QRCode.h"

#include <qrencode.h>

#include <memory>

namespace vantor::platform {

QImage qrCodeImage(const QByteArray &message, int moduleSize)
{
    if (message.isEmpty() || moduleSize < 1)
        return {};
    // Version 0 lets the library pick the smallest symbol that fits.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
            QRcode_encodeData(int(message.size()),
                              reinterpret_cast<const unsigned char *>(message.constData()), 0,
                              QR_ECLEVEL_M),
            &QRcode_free);
    if (!code || code->width <= 0)
        return {};
    constexpr int quietZone = 4;
    // The margin lies on both sides: 21 modules at size 4 give (21 + 8) * 4 = 116 pixels.
    const int modules = code->width + 2 * quietZone;
    QImage image(modules * moduleSize, modules * moduleSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Only the lowest bit holds the colour.
            if (!(code->data[y * code->width + x] & 1))
                continue;
            for (int dy = 0; dy < moduleSize; ++dy) {
                QRgb *line =
                        reinterpret_cast<QRgb *>(image.scanLine((y + quietZone) * moduleSize + dy));
                for (int dx = 0; dx < moduleSize; ++dx)
                    line[(x + quietZone) * moduleSize + dx] = qRgb(0, 0, 0);
            }
        }
    }
    return image;
}

} // namespace vantor::platform

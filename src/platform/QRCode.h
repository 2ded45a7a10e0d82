#pragma once

#include <QByteArray>
#include <QImage>

namespace vantor::platform {

// `message` as a QR code at error-correction level M, each module
// `moduleSize` × `moduleSize` pixels, black on white with the standard
// four-module quiet zone; a null image when the message cannot be encoded.
QImage qrCodeImage(const QByteArray &message, int moduleSize = 10);

} // namespace vantor::platform

#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace vantor::app {

// The picture behind a login code text the cloud sends ("qrcodeImg"): a
// data address of an image, or any other text, which is drawn as a QR code
// of itself by the caller.
namespace qrImageSource {

// Longer texts give no picture, so what the cloud sends stays bounded.
inline constexpr qsizetype maxTextLength = 1024 * 1024;
// A picture whose pixels would take more memory than this is not decoded.
inline constexpr qint64 maxImageBytes = 16 * 1024 * 1024;

// A text that begins with "data:" and holds a comma.
bool isDataURL(const QString &text);
// The bytes of a data address: strict standard Base64 after a header
// naming "base64", else the payload percent-decoded (strictly: a "%" must
// start two hex digits) and taken as UTF-8. Absent when the text is no data
// address or its payload does not decode.
std::optional<QByteArray> dataURLBytes(const QString &text);
// "%XX" decoded, every other character kept; absent on a bad escape.
std::optional<QString> strictPercentDecoded(const QString &text);
// The picture of a data address; null for other texts, for texts over the
// length bound, for undecodable payloads and for bytes that are no image
// or too large a one.
QImage decodeDataURL(const QString &text);

} // namespace qrImageSource

} // namespace vantor::app

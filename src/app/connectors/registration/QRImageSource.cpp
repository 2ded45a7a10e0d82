/*
 * Decodes data addresses into images in stages: the text is split at its comma, the payload
 * becomes bytes by Base64 or percent decoding, and the bytes are read as a picture only after
 * their size has been checked. A failure at any stage ends in an absent value or a null image.
 */
#include "app/connectors/registration/QRImageSource.h"

#include <QBuffer>
#include <QImageReader>

namespace vantor::app::qrImageSource {

bool isDataURL(const QString &text)
{
    return text.startsWith(u"data:") && text.contains(u',');
}

namespace {

// Returns -1 for anything but an ASCII hex digit, so the caller can test for a negative value.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<QString> strictPercentDecoded(const QString &text)
{
    // Escapes decode to bytes; runs of them and the text around them make
    // one UTF-8 sequence, so an escaped multi-byte character reads whole.
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'%') {
            bytes.append(QString(c).toUtf8());
            continue;
        }
        // Both digits must exist: "%41" passes and gives "A", while "%4" at the end of the text
        // fails.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexDigit(text.at(i + 1));
        const int low = hexDigit(text.at(i + 2));
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    return QString::fromUtf8(bytes);
}

std::optional<QByteArray> dataURLBytes(const QString &text)
{
    if (!isDataURL(text) || text.size() > maxTextLength)
        return std::nullopt;
    // Only the first comma separates; later ones belong to the payload. "data:,a%20b" has the
    // header "data:" and decodes to "a b".
    const qsizetype comma = text.indexOf(u',');
    const QStringView header = QStringView(text).left(comma);
    const QString payload = text.mid(comma + 1);
    if (header.contains(u"base64")) {
        const auto decoded = QByteArray::fromBase64Encoding(
                payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // Anything outside the alphabet and its padding spoils it, a line
        // break too (a character beyond Latin-1 turns into "?", outside it).
        if (!decoded)
            return std::nullopt;
        return *decoded;
    }
    const std::optional<QString> decoded = strictPercentDecoded(payload);
    if (!decoded)
        return std::nullopt;
    return decoded->toUtf8();
}

QImage decodeDataURL(const QString &text)
{
    const std::optional<QByteArray> bytes = dataURLBytes(text);
    if (!bytes || bytes->isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is asked for before the pixels are decoded, so an oversized picture is refused
    // without allocating its memory. A format that cannot tell its size gives no picture.
    const QSize size = reader.size();
    // Counts four bytes per pixel, in 64 bits so that the product cannot overflow an int: 2048 by
    // 2048 is exactly the limit and passes, 2049 by 2048 does not.
    if (!size.isValid() || qint64(size.width()) * size.height() * 4 > maxImageBytes)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace vantor::app::qrImageSource

// The WeChat login code's picture text as the cloud sends it ("qrcodeImg").
// Input: the text.
//
// Checked: reading never throws; a text over the length bound, or one that
// is no data address, gives no bytes; a picture, when one decodes, stays
// within the pixel bound; percent decoding of the same text gives the same
// result twice.
#include "FuzzInput.h"

#include "app/connectors/registration/QRImageSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    namespace source = vantor::app::qrImageSource;
    const QString text = vantor::fuzz::text(data, size);
    const std::optional<QByteArray> bytes = source::dataURLBytes(text);
    if (bytes && (!source::isDataURL(text) || text.size() > source::maxTextLength))
        __builtin_trap();
    const QImage image = source::decodeDataURL(text);
    if (!image.isNull() && (!bytes || image.sizeInBytes() > 2 * source::maxImageBytes))
        __builtin_trap();
    if (source::strictPercentDecoded(text) != source::strictPercentDecoded(text))
        __builtin_trap();
    return 0;
}

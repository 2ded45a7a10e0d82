// The readers of a resource's inline content and the preview pages' text:
// base64 "data:" URLs with a byte limit, inline thumbnails, picture decoding
// at thumbnail size, and the escaping that embeds a file's text in the
// sandboxed preview page. Input: the first byte picks the reader, the next
// two give a byte limit, the rest is the text or the bytes.
//
// Checked: a decoded data URL never holds more bytes than its limit; a
// thumbnail is never more than 240 pixels on its longer side; escaped text
// holds none of the five characters it escapes, and the sandbox page of a
// text page holds no tag but its own, whatever the text.
#include "FuzzInput.h"

#include "chat/inspector/DeliverablePreviewPages.h"
#include "chat/inspector/ResourceFileKinds.h"

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

vantor::PreviewOrigins origins()
{
    vantor::PreviewOrigins o;
    o.scriptOrigin = QStringLiteral("vantor-lib://scripts");
    o.moduleOrigin = QStringLiteral("vantor-lib://modules");
    o.presentationModulePath = QStringLiteral("/m.mjs");
    o.policyOrigins = {o.scriptOrigin, o.moduleOrigin};
    o.staticContentOrigin = QStringLiteral("https://static.test");
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const qint64 limit = (data[1] << 8) | data[2];
    const QByteArray rest = vantor::fuzz::bytes(data + 3, size - 3);
    switch (data[0] % 4) {
    case 0: {
        const QString url = QStringLiteral("data:;base64,") + QString::fromLatin1(rest);
        const auto decoded = vantor::decodeDataURL(url, limit);
        check(!decoded || decoded->size() <= limit);
        vantor::decodeDataURL(QString::fromUtf8(rest));
        break;
    }
    case 1: {
        vantor::SessionResource resource;
        resource.thumbnailBase64 = QString::fromLatin1(rest);
        resource.url = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(rest);
        vantor::loadThumbnailBytes(resource);
        vantor::loadFullBytes(resource, limit);
        break;
    }
    case 2: {
        const auto thumbnail = vantor::downsampledThumbnail(rest);
        check(!thumbnail || std::max(thumbnail->width(), thumbnail->height()) <= 240);
        break;
    }
    default: {
        const QString text = vantor::fuzz::text(data + 3, size - 3);
        const QString escaped = vantor::DeliverablePreviewPages::htmlEscaped(text);
        for (const QChar c : escaped)
            check(c != u'<' && c != u'>' && c != u'"' && c != u'\'');
        // The text as the file's contents and as its name: neither adds markup.
        const QString page = vantor::DeliverablePreviewPages::sandboxedPreviewPage(
                vantor::DeliverablePreviewPages::textPreviewPage(text), text, origins());
        static const qsizetype tags =
                vantor::DeliverablePreviewPages::sandboxedPreviewPage(
                        vantor::DeliverablePreviewPages::textPreviewPage({}), {}, origins())
                        .count(u'<');
        check(page.count(u'<') == tags);
        vantor::SessionResource resource;
        resource.filePath = text;
        resource.mimeType = text;
        vantor::deliverablePreviewKind(resource);
        vantor::fileKindIcon(resource);
        break;
    }
    }
    return 0;
}

/*
 * Sorts a published file into a preview kind from its content type and file name, and turns that
 * kind into a string. Type and extension are alternatives: either one is enough for a match, and
 * the first matching kind wins.
 */
#include "app/published/PublishedFilePreviewKind.h"

#include "chat/composer/AttachmentPresentation.h"

#include <algorithm>
#include <array>

namespace vantor::app {

namespace {

// Compared with an already lowercased extension, so entries must be lowercase and have no dot.
constexpr std::array<QStringView, 11> previewImageExtensions {u"png",  u"jpg",  u"jpeg", u"gif",
                                                              u"webp", u"bmp",  u"tif",  u"tiff",
                                                              u"heic", u"heif", u"svg"};

} // namespace

PublishedFilePreviewKind PublishedFilePreviewKinds::from(const PublishedUpload &upload)
{
    return from(upload.contentType, upload.filename);
}

PublishedFilePreviewKind PublishedFilePreviewKinds::from(const QString &contentType,
                                                         const QString &filename)
{
    // Parameters are cut off: "Text/HTML; charset=utf-8" becomes "text/html". An empty type gives
    // no pieces, and the check below keeps constFirst() off an empty list.
    const QStringList pieces = contentType.toLower().split(u';', Qt::SkipEmptyParts);
    const QString mime = pieces.isEmpty() ? QString() : pieces.constFirst().trimmed();
    const QString extension = AttachmentPresentation::pathExtension(filename).toLower();

    // With "application/octet-stream", "photo.PNG" is still an image through its extension;
    // "chart.svg" sent as "text/html" is one too, since this test runs first.
    if (mime.startsWith(u"image/")
        || std::find(previewImageExtensions.begin(), previewImageExtensions.end(), extension)
                != previewImageExtensions.end())
        return PublishedFilePreviewKind::image;
    if (mime == u"text/html" || mime == u"application/xhtml+xml" || extension == u"html"
        || extension == u"htm")
        return PublishedFilePreviewKind::html;
    if (mime == u"application/pdf" || extension == u"pdf")
        return PublishedFilePreviewKind::pdf;
    return PublishedFilePreviewKind::unsupported;
}

QString PublishedFilePreviewKinds::rawValue(PublishedFilePreviewKind kind)
{
    switch (kind) {
    case PublishedFilePreviewKind::image:
        return QStringLiteral("image");
    case PublishedFilePreviewKind::html:
        return QStringLiteral("html");
    case PublishedFilePreviewKind::pdf:
        return QStringLiteral("pdf");
    // Leaves the switch for the shared return, which also covers a value outside the enum.
    case PublishedFilePreviewKind::unsupported:
        break;
    }
    return QStringLiteral("unsupported");
}

} // namespace vantor::app

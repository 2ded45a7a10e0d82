/*
 * Works out a MIME type and a file name for an image resource by trying its sources in a fixed
 * order and taking the first that answers. The lookups return nullopt when they can't tell, so
 * callers chain them and only imageInjectionMetadata supplies a final default. Nothing here reads
 * image bytes; the answers rest on headers, extensions and URL text alone.
 */
#include "chat/screen/ImageAttachmentTypes.h"

#include <QUrl>

namespace vantor::ImageAttachmentTypes {

namespace {

// The text after the last dot of a path's last component; empty without one.
QString lastExtension(const QString &path)
{
    // Cutting to the last component first keeps a dot in a folder name out: "/a.b/photo" gives an
    // empty extension, not "b/photo".
    const QString name = path.section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

std::optional<QUrl> parsedURL(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        return std::nullopt;
    return url;
}

} // namespace

std::optional<QString> dataURLImageMIMEType(const QString &url)
{
    if (!url.startsWith(u"data:image/"))
        return std::nullopt;
    const qsizetype comma = url.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    // Only the header before the comma is searched, since a semicolon in the payload says nothing
    // about the type.
    const qsizetype semicolon = QStringView(url).left(comma).indexOf(u';');
    if (semicolon < 0)
        return std::nullopt;
    // Skips the five characters of "data:". For "data:image/PNG;base64,..." the semicolon is at
    // 14, so nine characters are taken and "image/png" results.
    const QString type = url.mid(5, semicolon - 5).toLower();
    if (!type.startsWith(u"image/"))
        return std::nullopt;
    return type;
}

std::optional<QString> imageMIMEType(const QString &extension)
{
    static const QHash<QString, QString> table {
            {u"jpg"_qs, u"image/jpeg"_qs},  {u"jpeg"_qs, u"image/jpeg"_qs},
            {u"png"_qs, u"image/png"_qs},   {u"gif"_qs, u"image/gif"_qs},
            {u"webp"_qs, u"image/webp"_qs}, {u"svg"_qs, u"image/svg+xml"_qs},
            {u"heic"_qs, u"image/heic"_qs}, {u"heif"_qs, u"image/heif"_qs},
            {u"avif"_qs, u"image/avif"_qs}, {u"tiff"_qs, u"image/tiff"_qs},
            {u"tif"_qs, u"image/tiff"_qs},  {u"bmp"_qs, u"image/bmp"_qs},
    };
    const auto found = table.constFind(extension.toLower());
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> imageFileExtension(const QString &mimeType)
{
    // One extension per type, so a round trip normalises: "jpeg" becomes "image/jpeg" and comes
    // back as "jpg".
    static const QHash<QString, QString> table {
            {u"image/jpeg"_qs, u"jpg"_qs},    {u"image/png"_qs, u"png"_qs},
            {u"image/gif"_qs, u"gif"_qs},     {u"image/webp"_qs, u"webp"_qs},
            {u"image/svg+xml"_qs, u"svg"_qs}, {u"image/heic"_qs, u"heic"_qs},
            {u"image/heif"_qs, u"heif"_qs},   {u"image/avif"_qs, u"avif"_qs},
            {u"image/tiff"_qs, u"tiff"_qs},   {u"image/bmp"_qs, u"bmp"_qs},
    };
    const auto found = table.constFind(mimeType.toLower());
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> inferredImageMIMEType(const SessionResource &resource)
{
    if (std::optional<QString> type = dataURLImageMIMEType(resource.url))
        return type;
    if (resource.source == SessionResource::Source::remoteURL) {
        if (const std::optional<QUrl> url = parsedURL(resource.url)) {
            // Using the path alone drops the query, so "a.png?w=200" still yields "png". An
            // unknown extension falls through to the file path.
            if (std::optional<QString> type = imageMIMEType(lastExtension(url->path())))
                return type;
        }
    }
    if (!resource.filePath)
        return std::nullopt;
    return imageMIMEType(lastExtension(*resource.filePath));
}

Metadata imageInjectionMetadata(const SessionResource &resource)
{
    // A type stated by the resource wins over an inferred one, though the inference runs either
    // way because value_or evaluates its argument first.
    const QString mimeType =
            resource.mimeType.value_or(inferredImageMIMEType(resource).value_or(u"image/png"_qs));
    if (resource.filePath)
        return {resource.filePath->section(u'/', -1), mimeType};
    if (resource.source == SessionResource::Source::remoteURL) {
        if (const std::optional<QUrl> url = parsedURL(resource.url)) {
            const QString last = url->path().section(u'/', -1);
            if (!last.isEmpty() && last != u"/")
                return {last, mimeType};
        }
    }
    // The made-up name follows the type: "image/jpeg" gives "image.jpg", and a type outside the
    // table gives "image.png" while keeping its own MIME type.
    return {u"image."_qs + imageFileExtension(mimeType).value_or(u"png"_qs), mimeType};
}

} // namespace vantor::ImageAttachmentTypes

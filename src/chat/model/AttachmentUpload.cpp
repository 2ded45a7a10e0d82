/*
 * Decides what an attachment of a stored message is sent as when it goes out again. An image's
 * path is resolved, checked against the image folder, read up to a size limit and tested for a
 * known signature; if one of these steps fails, the path goes as a reference instead of the bytes.
 */
#include "chat/model/AttachmentUpload.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace vantor::AttachmentUpload {

QString imageFolderPath()
{
    return platform::Paths::cacheDir() + QStringLiteral("/quillmar-images");
}

bool hasImageSignature(QByteArrayView bytes)
{
    // The size test comes first because `sliced` requires the range to lie inside the bytes:
    // "ftyp" at 4 needs at least 8.
    const auto startsWith = [&](QByteArrayView prefix, qsizetype at = 0) {
        return bytes.size() >= at + prefix.size() && bytes.sliced(at, prefix.size()) == prefix;
    };
    // The TIFF marks are given their length, since a view built from the bare literal would end
    // before the zero byte.
    return startsWith("\x89PNG\r\n\x1a\n") || startsWith("\xff\xd8\xff") || startsWith("GIF87a")
            || startsWith("GIF89a") || (startsWith("RIFF") && startsWith("WEBP", 8))
            || startsWith("BM") || startsWith(QByteArrayView("II*\0", 4))
            || startsWith(QByteArrayView("MM\0*", 4)) || startsWith("ftyp", 4);
}

std::optional<QByteArray> readTrustedImage(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return std::nullopt;
    // Canonical paths have links and ".." resolved, and are empty for something that does not
    // exist. The separator added to the folder keeps a neighbour such as "quillmar-images2" from
    // matching.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QFileInfo file(path);
    const QString canonicalPath = file.canonicalFilePath();
    if (canonicalFolder.isEmpty() || canonicalPath.isEmpty()
        || !canonicalPath.startsWith(canonicalFolder + QDir::separator()))
        return std::nullopt;
    if (!QFileInfo(canonicalPath).isFile())
        return std::nullopt;
    std::optional<QByteArray> bytes = platform::readFileUpTo(canonicalPath, maximumImageBytes);
    if (!bytes || !hasImageSignature(*bytes))
        return std::nullopt;
    return bytes;
}

std::optional<ContentBlockPayload> resendBlock(const Attachment &attachment,
                                               const QString &imageFolder)
{
    const bool hasPath = attachment.filePath && !attachment.filePath->isEmpty();
    if (attachment.kind == Attachment::Kind::fileRef) {
        if (!hasPath)
            return std::nullopt;
        return ContentBlockPayload::fileRef(*attachment.filePath, attachment.filename,
                                            attachment.byteSize);
    }
    if (hasPath) {
        if (const auto bytes = readTrustedImage(*attachment.filePath, imageFolder)) {
            return ContentBlockPayload::image(attachment.mimeType,
                                              QString::fromLatin1(bytes->toBase64()));
        }
        return ContentBlockPayload::fileRef(*attachment.filePath, attachment.filename,
                                            attachment.byteSize);
    }
    // Reached only without a path. The stored thumbnail is passed on as it is, whereas bytes read
    // from disk are encoded to Base64 first.
    if (attachment.thumbnailData && !attachment.thumbnailData->isEmpty())
        return ContentBlockPayload::image(QStringLiteral("image/png"), *attachment.thumbnailData);
    return std::nullopt;
}

} // namespace vantor::AttachmentUpload

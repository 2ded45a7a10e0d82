/*
 * Turns one upload record into the label, ids and title that a view shows for it, with no state
 * kept between calls. The type label comes from the content type first and the file name's
 * extension second. The title falls back in three steps: the metadata's own title, then the
 * session title from the lookup, then the file name. Texts from metadata and lookup pass through
 * presentText, so blank ones count as absent.
 */
#include "app/published/PublishedArtifactPresentation.h"

#include "chat/composer/AttachmentPresentation.h"

namespace vantor::app {

namespace {

// Trimmed of blanks and line breaks; none when nothing is left.
std::optional<QString> presentText(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

PublishedArtifactPresentation PublishedArtifactPresentation::make(const PublishedUpload &upload,
                                                                  const SessionTitleLookup &lookup)
{
    // The first non-empty piece before ";", lower-cased but not trimmed: a
    // type with a stray blank matches none of the known types.
    const QStringList pieces = upload.contentType.split(u';', Qt::SkipEmptyParts);
    // "Text/HTML; charset=utf-8" gives "text/html". An empty content type gives an empty base
    // type, which leaves the choice to the share flag and the extension.
    const QString baseType = pieces.isEmpty() ? QString() : pieces.constFirst().toLower();
    const QString extension = AttachmentPresentation::pathExtension(upload.filename).toUpper();
    const bool isShare = upload.kind == QStringLiteral("session_share");

    PublishedArtifactPresentation presentation;
    // The order decides: a session share served as text/html is labelled HTML, and SHARE is
    // reached only when no content type above matched.
    if (baseType == u"application/pdf")
        presentation.typeLabel = QStringLiteral("PDF");
    else if (baseType == u"text/html" || baseType == u"application/xhtml+xml")
        presentation.typeLabel = QStringLiteral("HTML");
    else if (baseType.startsWith(u"image/"))
        presentation.typeLabel = extension.isEmpty() ? QStringLiteral("IMAGE") : extension;
    else if (isShare)
        presentation.typeLabel = QStringLiteral("SHARE");
    else
        presentation.typeLabel = extension.isEmpty() ? QStringLiteral("FILE") : extension;

    const std::optional<PublishedUploadMetadata> &metadata = upload.metadata;
    presentation.sessionID = presentText(metadata ? metadata->sessionId : std::nullopt);
    presentation.agentName = presentText(metadata ? metadata->agent : std::nullopt);

    if (auto title = presentText(metadata ? metadata->title : std::nullopt)) {
        presentation.displayTitle = *title;
    } else if (isShare && presentation.sessionID && lookup) {
        if (auto looked = presentText(lookup(*presentation.sessionID)))
            presentation.displayTitle = *looked;
    }
    // Also reached when the lookup answered nothing or only blanks.
    if (presentation.displayTitle.isEmpty())
        presentation.displayTitle = upload.filename;
    return presentation;
}

} // namespace vantor::app

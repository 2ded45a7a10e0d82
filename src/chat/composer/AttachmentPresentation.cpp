/*
 * Turns an attachment's name, MIME type and size into the texts and icon name its views show. The
 * functions are pure, and the folder MIME type takes precedence over whatever extension the name
 * has.
 */
#include "chat/composer/AttachmentPresentation.h"

#include "core/ChatContent.h"

namespace vantor::AttachmentPresentation {

namespace {
// AttachmentState::addFile gives directories this same type, so the two strings have to stay
// equal.
const QString folderMimeType = QStringLiteral("inode/directory");
}

QString formatByteSize(qint64 bytes)
{
    // asprintf formats numbers without a locale.
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1048576)
        return QString::asprintf("%.1f KB", double(bytes) / 1024.0);
    return QString::asprintf("%.1f MB", double(bytes) / 1048576.0);
}

QString pathExtension(const QString &filename)
{
    // Only the last component counts: "a.b/readme" has no extension, "x.tar.gz" gives "gz", and
    // ".profile" gives "profile".
    const QString component = filename.section(u'/', -1);
    const qsizetype dot = component.lastIndexOf(u'.');
    return dot < 0 ? QString() : component.mid(dot + 1);
}

QString fileKindSymbol(const QString &filename, const QString &mimeType)
{
    if (mimeType == folderMimeType)
        return QStringLiteral("folder");
    const QString ext = pathExtension(filename).toLower();
    if (ext == u"pdf")
        return QStringLiteral("doc.richtext");
    if (ext == u"docx" || ext == u"doc" || ext == u"rtf" || ext == u"odt")
        return QStringLiteral("doc.text");
    if (ext == u"csv" || ext == u"xlsx")
        return QStringLiteral("tablecells");
    if (ext == u"json" || ext == u"yaml" || ext == u"yml" || ext == u"toml" || ext == u"xml")
        return QStringLiteral("curlybraces");
    if (ext == u"html")
        return QStringLiteral("globe");
    if (ext == u"zip")
        return QStringLiteral("doc.zipper");
    // Tested after the kinds above, so an extension listed in both places keeps its more specific
    // symbol.
    if (AttachmentLimits::codeExtensions().contains(ext))
        return QStringLiteral("chevron.left.forwardslash.chevron.right");
    return QStringLiteral("doc");
}

QString subtitle(const QString &filename, const QString &mimeType, qint64 byteSize)
{
    // Folders return before the size is formatted; AttachmentState records them with 0 bytes,
    // which would otherwise read "0 B".
    if (mimeType == folderMimeType)
        return qtTrId("Folder");
    const QString ext = pathExtension(filename).toUpper();
    const QString size = formatByteSize(byteSize);
    return ext.isEmpty() ? size : ext + QStringLiteral(" · ") + size;
}

} // namespace vantor::AttachmentPresentation

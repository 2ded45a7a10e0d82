/*
 * Builds what the page shows for a message's resources, plus a few strings it needs. A resource is
 * reduced to one location, its file path or else its address, and the extension of that location
 * drives the name, category and icon. Category and icon are chosen by two separate chains of tests
 * in which the first match wins, so the order of the tests matters. Labels fall back to English
 * when no translation is loaded.
 */
#include "chat/transcript/TranscriptPayloadHelpers.h"

#include "core/Json.h"

#include <QCoreApplication>
#include <QSet>

namespace vantor {

namespace {

// A dotted id's English text when the string tables lack it (Qt then hands
// the id back).
QString localized(const char *id, QStringView english)
{
    const QString translated = qtTrId(id);
    // A lookup by id that fails returns the id itself, so equality with the id means "not
    // translated".
    return translated == QLatin1StringView(id) ? english.toString() : translated;
}

QStringView lastPathComponent(QStringView path)
{
    // Stops at one character so that "/" survives: "a/b/" becomes "a/b", while "///" becomes "/".
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    // A bare name has no slash and is its own last component; "/" is returned whole, as cutting
    // after its slash would leave nothing.
    if (slash < 0 || path.size() == 1)
        return path;
    return path.mid(slash + 1);
}

// The text the resource rules read: the file path when there is one, else
// the address.
const QString &resourceLocation(const SessionResource &resource)
{
    return resource.filePath ? *resource.filePath : resource.url;
}

bool isImage(const SessionResource &resource)
{
    // Either sign is enough: a file or link whose MIME type starts with "image/" counts as an
    // image even if its kind says otherwise.
    return resource.kind == SessionResource::Kind::image
            || (resource.mimeType && resource.mimeType->startsWith(u"image/"));
}

bool oneOf(const QString &extension, std::initializer_list<QStringView> list)
{
    return std::find(list.begin(), list.end(), QStringView(extension)) != list.end();
}

} // namespace

QString pathExtension(QStringView path)
{
    // The dot is looked for in the last component alone, so "v1.2/readme" has no extension, while
    // "v1.2/notes.tar.gz" gives "gz".
    const QStringView last = lastPathComponent(path);
    const qsizetype dot = last.lastIndexOf(u'.');
    return dot < 0 ? QString() : last.mid(dot + 1).toString();
}

QList<WebResourcePayload> messageResourcePayloads(const Message &message,
                                                  const QList<SessionResource> &extras)
{
    QList<SessionResource> resources = SessionResourceExtractor::extract({message});
    QSet<QString> ownIDs;
    ownIDs.reserve(resources.size());
    for (const SessionResource &resource : std::as_const(resources))
        ownIDs.insert(resource.id);
    // Built once: two extras that share an id both stay.
    for (const SessionResource &extra : extras) {
        // With own ids {a} and extras a, b, b, the result is the own a followed by both b.
        if (!ownIDs.contains(extra.id))
            resources.append(extra);
    }

    QList<WebResourcePayload> out;
    out.reserve(resources.size());
    for (const SessionResource &resource : std::as_const(resources))
        out.append(makeResourcePayload(resource));
    return out;
}

WebResourcePayload makeResourcePayload(const SessionResource &resource)
{
    WebResourcePayload out;
    out.id = resource.id;
    // An empty title counts as none, otherwise the resource would show without a name.
    if (resource.title && !resource.title->isEmpty())
        out.name = *resource.title;
    else
        out.name = lastPathComponent(resourceLocation(resource)).toString();
    out.subtitle = resourceCategoryLabel(resource);
    // "docs/plan.pdf" gets the name "plan.pdf" and the subtitle "Document · PDF"; without an
    // extension the category stands alone.
    if (const QString extension = pathExtension(resourceLocation(resource)); !extension.isEmpty())
        out.subtitle.append(u" \u00B7 " + extension.toUpper());
    out.icon = resourceIconName(resource);
    return out;
}

QString resourceCategoryLabel(const SessionResource &resource)
{
    const QString ext = pathExtension(resourceLocation(resource)).toLower();
    // Tested before the extensions: an svg with an "image/" MIME type is an image, one without it
    // is a web page.
    if (isImage(resource))
        return localized("Resources.Category.Image", u"Image");
    if (oneOf(ext, {u"pdf", u"doc", u"docx", u"rtf", u"txt", u"md", u"markdown"}))
        return localized("Resources.Category.Document", u"Document");
    if (oneOf(ext, {u"ppt", u"pptx", u"key"}))
        return localized("Resources.Category.Slides", u"Slides");
    if (oneOf(ext, {u"xls", u"xlsx", u"csv", u"tsv"}))
        return localized("Resources.Category.Spreadsheet", u"Spreadsheet");
    if (oneOf(ext, {u"html", u"htm", u"svg"}))
        return localized("Resources.Category.Web", u"Web page");
    // Comes after the extensions, so a link to a pdf is a document; links that match no list end
    // up here.
    if (resource.kind == SessionResource::Kind::link)
        return localized("Resources.Category.Link", u"Link");
    return localized("Resources.Category.File", u"File");
}

QString resourceIconName(const SessionResource &resource)
{
    const QString ext = pathExtension(resourceLocation(resource)).toLower();
    if (isImage(resource))
        return QStringLiteral("image");
    // These groups are finer than the categories: pdf, docx and md share the category "Document"
    // but get the icons "pdf", "doc" and "text". A new extension may need adding to both
    // functions.
    if (ext == u"pdf")
        return QStringLiteral("pdf");
    if (oneOf(ext, {u"ppt", u"pptx", u"key"}))
        return QStringLiteral("slides");
    if (oneOf(ext, {u"xls", u"xlsx", u"csv", u"tsv"}))
        return QStringLiteral("sheet");
    if (oneOf(ext, {u"doc", u"docx", u"rtf"}))
        return QStringLiteral("doc");
    if (oneOf(ext, {u"html", u"htm", u"svg"}))
        return QStringLiteral("web");
    if (oneOf(ext, {u"md", u"markdown", u"txt", u"json", u"log", u"yaml", u"yml", u"xml"}))
        return QStringLiteral("text");
    if (resource.kind == SessionResource::Kind::link)
        return QStringLiteral("link");
    return QStringLiteral("file");
}

QString imageMimeType(const QString &path)
{
    const QString ext = pathExtension(path).toLower();
    // Handled apart because the type's name differs from the extension "jpg"; the list below can
    // use the extension as the subtype.
    if (ext == u"jpg" || ext == u"jpeg")
        return QStringLiteral("image/jpeg");
    if (oneOf(ext, {u"png", u"gif", u"webp", u"heic", u"heif", u"avif", u"tiff", u"bmp"}))
        return QString(u"image/" + ext);
    return QStringLiteral("image/png");
}

QString replyCountLabel(qint64 count)
{
    static const char id[] = "Conversation.Reply.Count";
    // Qt chooses the plural form by an int. Clamping turns 3000000000 into 2147483647, where a
    // plain cast would wrap to a negative number.
    const int n = int(std::clamp<qint64>(count, INT_MIN, INT_MAX));
    const QString translated = qtTrId(id, n);
    if (translated == QLatin1StringView(id))
        return QString(QString::number(count) + u" annotations");
    return translated;
}

QString jsStringLiteral(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    json::appendJsonString(out, text);
    // Valid in JSON and in current script engines, but a line end to older
    // ones: escaped, they read back the same everywhere.
    out.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    out.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return out;
}

} // namespace vantor

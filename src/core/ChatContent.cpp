/*
 * Turns the chat data types into JSON and back, and decides what an attachment becomes when a
 * message is sent. Decoding goes through a json::Reader; an unusable avatar URL or attachment kind
 * raises a DecodeError with the key's path, so the caller gets a whole object or none. Content
 * blocks are the exception: they are only written. Attachment::contentBlockPayload picks such a
 * block from the kind, the path and the thumbnail, and ContentBlockPayload::toJson then writes it.
 * The extension tables are built on first use and shared afterwards.
 */
#include "core/ChatContent.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QHash>

namespace vantor {

using json::DecodeError;
using json::Reader;

// Fills a local object and returns it at the end, so an exception from a missing or malformed key
// leaves no half-read user behind.
User User::read(const Reader &reader)
{
    User user;
    user.id = reader.string(u"id");
    user.name = reader.string(u"name");
    if (const auto text = reader.optString(u"avatarURL")) {
        const QUrl url(*text, QUrl::StrictMode);
        // An avatar that was given but is empty counts as corrupt data, not as "no avatar"; only a
        // key for which the reader yields nothing leaves the field unset.
        if (text->isEmpty() || !url.isValid())
            throw DecodeError(DecodeError::Kind::DataCorrupted, reader.pathOf(u"avatarURL"),
                              QStringLiteral("Invalid URL string: ") + *text);
        user.avatarURL = url;
    }
    user.isOnline = reader.boolean(u"isOnline");
    return user;
}

QJsonObject User::toJson() const
{
    QJsonObject o;
    o.insert(u"id", id);
    o.insert(u"name", name);
    // Without an avatar the key is left out altogether, not written as null or an empty string;
    // `read` would refuse the empty string.
    if (avatarURL)
        o.insert(u"avatarURL", avatarURL->toString());
    o.insert(u"isOnline", isOnline);
    return o;
}

QJsonObject ContentBlockPayload::ImageSource::toJson() const
{
    QJsonObject o;
    o.insert(u"type", type);
    o.insert(u"media_type", mediaType);
    o.insert(u"data", data);
    return o;
}

// Writes the keys of whichever alternative the variant holds, with "type" telling the receiver
// which one it is. The chain has no final else: an alternative added to the variant without a
// branch here would still compile and be written as an empty object.
QJsonObject ContentBlockPayload::toJson() const
{
    QJsonObject o;
    if (const auto *t = std::get_if<Text>(&value)) {
        o.insert(u"type", QStringLiteral("text"));
        o.insert(u"text", t->text);
    } else if (const auto *i = std::get_if<Image>(&value)) {
        o.insert(u"type", QStringLiteral("image"));
        // The payload is nested under "source" instead of lying beside "type", which is why it
        // passes through ImageSource.
        o.insert(u"source",
                 ImageSource {QStringLiteral("base64"), i->mediaType, i->base64Data}.toJson());
    } else if (const auto *f = std::get_if<FileRef>(&value)) {
        o.insert(u"type", QStringLiteral("file_ref"));
        o.insert(u"file_path", f->filePath);
        o.insert(u"filename", f->filename);
        o.insert(u"byte_size", f->byteSize);
    }
    return o;
}

// The inverse of `kindFromText`. Both spellings must change together, or attachments written by
// `toJson` could not be read back.
QString Attachment::kindText(Kind kind)
{
    switch (kind) {
    case Kind::image:
        return QStringLiteral("image");
    case Kind::fileRef:
        return QStringLiteral("fileRef");
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

// Exact and case-sensitive: "fileRef" matches, while "fileref" and the block type "file_ref" give
// nothing.
std::optional<Attachment::Kind> Attachment::kindFromText(QStringView text)
{
    if (text == u"image")
        return Kind::image;
    if (text == u"fileRef")
        return Kind::fileRef;
    return std::nullopt;
}

Attachment Attachment::read(const Reader &reader)
{
    Attachment a;
    a.id = reader.string(u"id");
    const QString kind = reader.string(u"kind");
    const auto parsedKind = kindFromText(kind);
    // An unknown kind is refused and not mapped to a default, because the kind later decides
    // whether the file's bytes or only its path are sent.
    if (!parsedKind)
        throw DecodeError(DecodeError::Kind::DataCorrupted, reader.pathOf(u"kind"),
                          QStringLiteral("unknown attachment kind \"%1\"").arg(kind));
    a.kind = *parsedKind;
    a.filename = reader.string(u"filename");
    a.mimeType = reader.string(u"mimeType");
    a.byteSize = reader.int64(u"byteSize");
    a.filePath = reader.optString(u"filePath");
    a.thumbnailData = reader.optString(u"thumbnailData");
    return a;
}

QJsonObject Attachment::toJson() const
{
    QJsonObject o;
    o.insert(u"id", id);
    o.insert(u"kind", kindText(kind));
    o.insert(u"filename", filename);
    o.insert(u"mimeType", mimeType);
    o.insert(u"byteSize", byteSize);
    json::insertIfPresent(o, u"filePath", filePath);
    json::insertIfPresent(o, u"thumbnailData", thumbnailData);
    return o;
}

// Looks the extension up in a table built on the first call. The key is lower-cased first, so
// "JPG" gives "image/jpeg"; ".jpg" with its dot misses, as does a source extension such as "py",
// and both give the fallback type.
QString Attachment::mimeTypeForExtension(QStringView extension)
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        // Files several extensions under one type. The keys must be lower case, since the lookup
        // lower-cases its argument and an upper-case key would never be found.
        const auto add = [&t](std::initializer_list<const char16_t *> exts, const char *type) {
            for (const char16_t *e : exts)
                t.insert(QString::fromUtf16(e), QString::fromLatin1(type));
        };
        add({u"jpg", u"jpeg"}, "image/jpeg");
        add({u"png"}, "image/png");
        add({u"gif"}, "image/gif");
        add({u"webp"}, "image/webp");
        add({u"heic"}, "image/heic");
        add({u"heif"}, "image/heif");
        add({u"avif"}, "image/avif");
        add({u"tiff"}, "image/tiff");
        add({u"bmp"}, "image/bmp");
        add({u"pdf"}, "application/pdf");
        add({u"docx"}, "application/vnd.openxmlformats-officedocument.wordprocessingml.document");
        add({u"xlsx"}, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
        add({u"pptx"}, "application/vnd.openxmlformats-officedocument.presentationml.presentation");
        add({u"key"}, "application/x-iwork-keynote-sffkey");
        add({u"csv"}, "text/csv");
        add({u"json"}, "application/json");
        add({u"html"}, "text/html");
        add({u"xml"}, "application/xml");
        add({u"yaml", u"yml"}, "text/yaml");
        add({u"txt", u"md", u"env", u"ini", u"conf", u"cfg"}, "text/plain");
        add({u"zip"}, "application/zip");
        return t;
    }();
    return table.value(extension.toString().toLower(), QStringLiteral("application/octet-stream"));
}

// Chooses the block by kind. A file reference passes on the path and the recorded size without
// opening the file, while an image carries its content inline. Nothing is returned when neither a
// usable path nor, for an image, a thumbnail is there, so callers must handle an attachment
// without a block.
std::optional<ContentBlockPayload> Attachment::contentBlockPayload() const
{
    // An empty path is treated like an absent one, so it is neither sent as a reference nor
    // opened.
    const bool hasPath = filePath && !filePath->isEmpty();
    switch (kind) {
    case Kind::fileRef:
        if (hasPath)
            return ContentBlockPayload::fileRef(*filePath, filename, byteSize);
        return std::nullopt;
    case Kind::image:
        // A failed read does not end the case: control drops to the thumbnail below. Base64 makes
        // 4 characters out of 3 bytes, so the text held in memory is about a third longer than the
        // file.
        if (hasPath) {
            // Bounded by the attachment cap: a file swapped or grown since it
            // was attached must not be read whole into memory. A read error
            // midway gives nothing rather than a truncated image.
            if (const auto bytes =
                        platform::readFileUpTo(*filePath, AttachmentLimits::maxFileBytes))
                return ContentBlockPayload::image(mimeType, QString::fromLatin1(bytes->toBase64()));
        }
        // The thumbnail is already Base64 and goes in as it stands. The attachment's own
        // `mimeType` describes the full file, say "image/jpeg", and so is not used for the
        // preview.
        if (thumbnailData && !thumbnailData->isEmpty())
            return ContentBlockPayload::image(QStringLiteral("image/png"), *thumbnailData);
        return std::nullopt;
    }
    return std::nullopt;
}

namespace AttachmentLimits {

namespace {
// Copies the literals into owned strings; each must end in a zero, which is where fromUtf16 stops
// reading.
QSet<QString> setOf(std::initializer_list<const char16_t *> members)
{
    QSet<QString> s;
    for (const char16_t *m : members)
        s.insert(QString::fromUtf16(m));
    return s;
}
} // namespace

// Each entry here also has an image type in `mimeTypeForExtension`. An extension added only here
// would be looked up there as "application/octet-stream".
const QSet<QString> &imageExtensions()
{
    static const QSet<QString> set = setOf(
            {u"jpg", u"jpeg", u"png", u"gif", u"webp", u"heic", u"heif", u"avif", u"tiff", u"bmp"});
    return set;
}

const QSet<QString> &richDocumentExtensions()
{
    static const QSet<QString> set = setOf({u"pdf", u"docx", u"xlsx", u"pptx"});
    return set;
}

// "svg" counts as code here and is not among the image extensions. "makefile" and "dockerfile" are
// listed like extensions, so a caller has to pass such a name in lower case to match.
const QSet<QString> &codeExtensions()
{
    static const QSet<QString> set = setOf(
            {u"py",   u"js",    u"ts",   u"tsx",  u"jsx",     u"go",    u"swift",    u"rs",
             u"java", u"c",     u"cpp",  u"h",    u"hpp",     u"cs",    u"rb",       u"php",
             u"sh",   u"bash",  u"zsh",  u"yaml", u"yml",     u"toml",  u"xml",      u"ini",
             u"env",  u"conf",  u"cfg",  u"sql",  u"graphql", u"proto", u"makefile", u"dockerfile",
             u"kt",   u"scala", u"lua",  u"r",    u"pl",      u"ex",    u"exs",      u"zig",
             u"v",    u"sass",  u"scss", u"less", u"css",     u"html",  u"svg"});
    return set;
}

} // namespace AttachmentLimits

// The three counts and the cost are required; the model and cache counts are optional, which keeps
// "not reported" apart from a reported zero.
UsageInfo UsageInfo::read(const Reader &reader)
{
    UsageInfo u;
    u.inputTokens = reader.int64(u"inputTokens");
    u.outputTokens = reader.int64(u"outputTokens");
    u.totalTokens = reader.int64(u"totalTokens");
    u.costUsd = reader.number(u"costUsd");
    u.model = reader.optString(u"model");
    u.cacheReadTokens = reader.optInt64(u"cacheReadTokens");
    u.cacheWriteTokens = reader.optInt64(u"cacheWriteTokens");
    return u;
}

QJsonObject UsageInfo::toJson() const
{
    QJsonObject o;
    o.insert(u"inputTokens", inputTokens);
    o.insert(u"outputTokens", outputTokens);
    o.insert(u"totalTokens", totalTokens);
    o.insert(u"costUsd", costUsd);
    json::insertIfPresent(o, u"model", model);
    json::insertIfPresent(o, u"cacheReadTokens", cacheReadTokens);
    json::insertIfPresent(o, u"cacheWriteTokens", cacheWriteTokens);
    return o;
}

} // namespace vantor

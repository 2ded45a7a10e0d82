// What a resource's file is and how its bytes are reached: classification by
// extension and MIME type, plain-file checks, data URLs, the two loaders,
// thumbnail decoding and bounded downloads.

#include "chat/inspector/ResourceFileKinds.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace vantor {

namespace ResourceFiles {

namespace {

// Works on the text alone and never touches the disk. "/tmp/Report.tar.GZ/" loses its trailing
// slash, the name becomes "Report.tar.GZ" and the result is "gz"; ".profile", "Makefile" and an
// empty path give an empty string.
QString extensionOfPath(QString path)
{
    while (path.endsWith(u'/'))
        path.chop(1);
    // Without any slash lastIndexOf gives -1, so the name starts at 0 and is the whole text.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name that starts with its only dot is hidden, not an extension.
    if (dot <= 0)
        return {};
    return name.mid(dot + 1).toLower();
}

} // namespace

QString pathExtension(const SessionResource &resource)
{
    return extensionOfPath(resource.filePath ? *resource.filePath : resource.url);
}

const QSet<QString> &textPreviewExtensions()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Entries must be lower case: callers look up the lowered result of pathExtension and
    // the match is exact.
    static const QSet<QString> extensions {
            u"txt"_qs,  u"text"_qs,  u"log"_qs,  u"json"_qs, u"csv"_qs,  u"tsv"_qs,
            u"yaml"_qs, u"yml"_qs,   u"toml"_qs, u"ini"_qs,  u"conf"_qs, u"env"_qs,
            u"xml"_qs,  u"js"_qs,    u"mjs"_qs,  u"ts"_qs,   u"jsx"_qs,  u"tsx"_qs,
            u"py"_qs,   u"swift"_qs, u"go"_qs,   u"rb"_qs,   u"rs"_qs,   u"java"_qs,
            u"kt"_qs,   u"c"_qs,     u"cc"_qs,   u"cpp"_qs,  u"h"_qs,    u"hpp"_qs,
            u"sh"_qs,   u"bash"_qs,  u"zsh"_qs,  u"sql"_qs,  u"css"_qs,  u"scss"_qs};
    return extensions;
}

} // namespace ResourceFiles

// The first match wins, and either the extension or the MIME type is enough: "notes.txt" declared
// as application/pdf is shown as a PDF. The order of the tests is therefore part of the result.
DeliverablePreviewKind deliverablePreviewKind(const SessionResource &resource)
{
    const QString ext = ResourceFiles::pathExtension(resource);
    const QString mime = resource.mimeType ? resource.mimeType->toLower() : QString();
    if (ext == u"pdf" || mime == u"application/pdf")
        return DeliverablePreviewKind::pdf;
    if (ext == u"html" || ext == u"htm" || ext == u"svg" || mime == u"text/html"
        || mime == u"image/svg+xml")
        return DeliverablePreviewKind::html;
    if (ext == u"md" || ext == u"markdown" || mime == u"text/markdown")
        return DeliverablePreviewKind::markdown;
    // The three office kinds are recognised by extension alone; their MIME types lead to no match
    // here. A csv file is not among them and ends up as text through the extension set.
    if (ext == u"xlsx" || ext == u"xls")
        return DeliverablePreviewKind::spreadsheet;
    if (ext == u"docx")
        return DeliverablePreviewKind::document;
    if (ext == u"pptx")
        return DeliverablePreviewKind::presentation;
    // Must stay below the HTML and Markdown tests: "text/html" and "text/markdown" start with
    // "text/" too and would be taken as plain text here.
    if (ResourceFiles::textPreviewExtensions().contains(ext) || mime.startsWith(u"text/"))
        return DeliverablePreviewKind::text;
    return DeliverablePreviewKind::unsupported;
}

// Looks at the extension only, so a resource known as a PDF just by its MIME type still gets the
// general symbol at the end. The groups differ from the preview kinds: csv counts as a table here.
QString fileKindIcon(const SessionResource &resource)
{
    const QString ext = ResourceFiles::pathExtension(resource);
    auto among = [&ext](std::initializer_list<const char16_t *> list) {
        return std::any_of(list.begin(), list.end(),
                           [&ext](const char16_t *e) { return ext == QStringView(e); });
    };
    if (ext == u"pdf")
        return u"doc.richtext"_qs;
    if (among({u"xlsx", u"xls", u"csv"}))
        return u"tablecells"_qs;
    if (among({u"docx", u"doc"}))
        return u"doc.text"_qs;
    if (among({u"pptx", u"ppt", u"key"}))
        return u"rectangle.stack"_qs;
    if (among({u"html", u"htm", u"svg"}))
        return u"chevron.left.forwardslash.chevron.right"_qs;
    if (among({u"md", u"markdown", u"txt", u"json"}))
        return u"doc.plaintext"_qs;
    if (among({u"zip", u"tar", u"gz"}))
        return u"doc.zipper"_qs;
    return u"doc.fill"_qs;
}

namespace {

// The standardized path, with the user's home in its resolved form.
QString standardizedWithResolvedHome(const QString &path)
{
    // Makes the path absolute and removes "." and ".." by text only. Links stay as written, which
    // is what lets isPlainRegularFile notice them.
    const QString standardized = QDir::cleanPath(QDir(path).absolutePath());
    const QString home = QDir::cleanPath(QDir::homePath());
    const QString resolvedHome = QFileInfo(home).canonicalFilePath();
    if (resolvedHome.isEmpty() || resolvedHome == home)
        return standardized;
    if (standardized == home)
        return resolvedHome;
    // The added slash keeps a sibling such as "/home/u2" from matching the home "/home/u". If
    // "/home/u" resolves to "/data/u", then "/home/u/a.png" becomes "/data/u" plus "/a.png".
    if (standardized.startsWith(home + u'/'))
        return resolvedHome + standardized.mid(home.size());
    return standardized;
}

std::optional<QByteArray> decodeStrictBase64(QByteArrayView text)
{
    // Standard base64 with its padding and nothing outside the alphabet.
    if (text.size() % 4 != 0)
        return std::nullopt;
    // Without the abort flag Qt skips characters outside the alphabet and returns whatever is
    // left. Empty text passes both tests and gives an empty array, not a failure.
    auto decoded = QByteArray::fromBase64Encoding(
            text.toByteArray(),
            QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

} // namespace

// Compares the path with all links resolved against the path as written; a link at any level below
// the home makes the two differ.
bool isPlainRegularFile(const QUrl &fileURL)
{
    if (!fileURL.isLocalFile())
        return false;
    const QString path = fileURL.toLocalFile();
    if (path.isEmpty())
        return false;
    // The canonical path is empty for a file that does not exist, so a missing file ends here as
    // well.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (resolved.isEmpty() || resolved != standardizedWithResolvedHome(path))
        return false;
    struct stat info
    {
    };
    // Directories, pipes and devices have canonical paths too, so the type has to be asked for.
    // lstat reports a link as a link instead of following it.
    if (::lstat(QFile::encodeName(resolved).constData(), &info) != 0)
        return false;
    return S_ISREG(info.st_mode);
}

// Checks the path, opens it, then checks the open descriptor again before reading. An empty file
// gives an empty array; nullopt means refused or failed.
std::optional<QByteArray> readPlainFile(const QString &path, qint64 maxBytes)
{
    if (!isPlainRegularFile(QUrl::fromLocalFile(path)))
        return std::nullopt;
    // The last component may have been swapped for a link since the check.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info
    {
    };
    // The descriptor stays with the file that was opened, whatever happens to the name afterwards,
    // so type and size are judged on what will really be read. Nothing owns the descriptor yet,
    // hence the close before each return up to here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0
        || info.st_size > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    // From a successful open on, the QFile closes the descriptor when it is destroyed, so the
    // returns below need no close of their own.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(info.st_size));
    while (!file.atEnd()) {
        const QByteArray piece = file.read(ResourceFiles::downloadChunkBytes * 4);
        // An empty piece with an error is a failed read; without one it is the end of the data,
        // and the break keeps the loop from spinning.
        if (piece.isEmpty() && file.error() != QFileDevice::NoError)
            return std::nullopt;
        if (piece.isEmpty())
            break;
        bytes.append(piece);
        // A file that grew while it was read is refused, not cut short.
        if (bytes.size() > maxBytes)
            return std::nullopt;
    }
    return bytes;
}

// Splits at the first comma. The "data:" prefix is not tested here; the two loaders below do that
// before they call.
std::optional<QByteArray> decodeDataURL(const QString &url, std::optional<qint64> maxBytes)
{
    const qsizetype comma = url.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    // Only the part before the comma is searched, so ";base64" inside the payload does not count.
    if (!QStringView(url).left(comma).contains(u";base64"))
        return std::nullopt;
    const QStringView payload = QStringView(url).mid(comma + 1);
    if (maxBytes) {
        if (*maxBytes < 0)
            return std::nullopt;
        // Four characters carry three bytes, rounded up to whole groups: a limit of 10 bytes
        // allows (12 / 3) * 4 = 16 characters.
        const qint64 allowed = ((*maxBytes + 2) / 3) * 4;
        if (payload.size() > allowed)
            return std::nullopt;
    }
    const QByteArray latin = payload.toLatin1();
    // Characters outside Latin-1 became "?", which fails the alphabet.
    auto bytes = decodeStrictBase64(latin);
    if (!bytes)
        return std::nullopt;
    // The length test works in whole groups, so 16 characters may still hold 12 bytes under a
    // limit of 10. The exact size is known only now.
    if (maxBytes && bytes->size() > *maxBytes)
        return std::nullopt;
    return bytes;
}

// An inline thumbnail that does not decode falls through to the next source, but a file path is
// final: if that file cannot be read, the data URL is not tried.
std::optional<QByteArray> loadThumbnailBytes(const SessionResource &resource)
{
    if (resource.thumbnailBase64) {
        if (auto bytes = decodeStrictBase64(resource.thumbnailBase64->toLatin1()))
            return bytes;
    }
    if (resource.filePath)
        return readPlainFile(*resource.filePath, ResourceFiles::maxLocalBytes);
    if (resource.url.startsWith(u"data:"))
        return decodeDataURL(resource.url, ResourceFiles::maxLocalBytes);
    return std::nullopt;
}

// Unlike loadThumbnailBytes, each source that fails gives way to the next one, and the inline
// thumbnail is the last resort. That thumbnail is not measured against maxBytes.
std::optional<QByteArray> loadFullBytes(const SessionResource &resource, qint64 maxBytes)
{
    if (resource.filePath) {
        if (auto bytes = readPlainFile(*resource.filePath, maxBytes))
            return bytes;
    }
    if (resource.url.startsWith(u"data:")) {
        if (auto bytes = decodeDataURL(resource.url, maxBytes))
            return bytes;
    }
    if (resource.thumbnailBase64)
        return decodeStrictBase64(resource.thumbnailBase64->toLatin1());
    return std::nullopt;
}

namespace {

// Shared by the thumbnail and full-size decoders; without a bound no scaling takes place.
std::optional<QImage> decodeFrom(const QByteArray &bytes, std::optional<int> bound)
{
    if (bytes.isEmpty())
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    // The format comes from the bytes themselves, since a buffer has no file name to go by.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (bound && stored.isValid() && std::max(stored.width(), stored.height()) > *bound) {
        // For 4000 x 3000 and a bound of 240 the factor is 0.06, giving 240 x 180. The bound is on
        // the longer side, so it still holds when the orientation step swaps width and height.
        const double factor = double(*bound) / std::max(stored.width(), stored.height());
        // A very flat picture would round to nothing: 10000 x 10 gives 240 x 0, and a size with a
        // zero side is empty. Each side therefore stays at least 1.
        reader.setScaledSize({std::max(1, int(std::lround(stored.width() * factor))),
                              std::max(1, int(std::lround(stored.height() * factor)))});
    }
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    // Formats that cannot report their size up front are scaled after decoding.
    if (bound && std::max(image.width(), image.height()) > *bound)
        image = image.scaled(*bound, *bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // One point per pixel.
    image.setDevicePixelRatio(1.0);
    return image;
}

} // namespace

std::optional<QImage> downsampledThumbnail(const QByteArray &bytes)
{
    return decodeFrom(bytes, ResourceFiles::thumbnailPixels);
}

std::optional<QImage> decodedImage(const QByteArray &bytes)
{
    return decodeFrom(bytes, std::nullopt);
}

} // namespace vantor

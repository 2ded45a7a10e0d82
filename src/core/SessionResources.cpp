/*
 * Turns conversation messages into a flat list of resources and converts the resource enums to and
 * from text. extract() walks the messages in order: the attachments come first, then, unless the
 * author's id is "local", the images that three regular expressions find in the text. Both helpers
 * append to one shared output list and build ids from the message id and a running position, so
 * the same messages give the same ids again. The patterns and the extension set are built on first
 * use and shared from then on.
 */
#include "core/SessionResources.h"

#include "core/Message.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHashFunctions>
#include <QUrl>

namespace vantor {

namespace {

// One table of these serves both directions, textOf and valueOf, so the two cannot drift apart.
template<typename Enum>
struct Names
{
    Enum value;
    const char16_t *text;
};

constexpr Names<SessionResource::Kind> kKinds[] = {
        {SessionResource::Kind::image, u"image"},
        {SessionResource::Kind::link, u"link"},
        {SessionResource::Kind::file, u"file"},
};

// A new enumerator needs a row here, because textOf has no fallback for a value it does not find.
constexpr Names<SessionResource::Source> kSources[] = {
        {SessionResource::Source::remoteURL, u"remoteURL"},
        {SessionResource::Source::dataURL, u"dataURL"},
        {SessionResource::Source::attachmentImage, u"attachmentImage"},
        {SessionResource::Source::attachmentFile, u"attachmentFile"},
        {SessionResource::Source::deliverable, u"deliverable"},
};

template<typename Enum, std::size_t N>
QString textOf(const Names<Enum> (&names)[N], Enum value)
{
    for (const auto &entry : names) {
        if (entry.value == value)
            return QString::fromUtf16(entry.text);
    }
    // Reached only when a table lacks the enumerator; that is undefined behaviour, not an error
    // return.
    Q_UNREACHABLE();
}

// The match is exact and case-sensitive: "image" gives Kind::image, "Image" gives nothing.
template<typename Enum, std::size_t N>
std::optional<Enum> valueOf(const Names<Enum> (&names)[N], QStringView text)
{
    for (const auto &entry : names) {
        if (text == QStringView(entry.text))
            return entry.value;
    }
    return std::nullopt;
}

// The extension of a file name's last path component, lower-cased; none when
// it has no dot.
std::optional<QString> lowerExtension(const QString &filename)
{
    // Cutting off the directories first keeps a dot in a folder name out of the search:
    // "v1.2/readme" has no extension.
    const QString last = filename.section(u'/', -1);
    const qsizetype dot = last.lastIndexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    // "a.tar.GZ" gives "gz"; a name that ends in a dot gives an empty string, not nullopt.
    return last.mid(dot + 1).toLower();
}

void appendAttachmentResources(const Message &message, QList<SessionResource> &out)
{
    if (!message.attachments)
        return;
    // Starts at -1 because the loop counts up before the first use, so the first attachment is
    // number 0.
    qsizetype position = -1;
    for (const Attachment &attachment : *message.attachments) {
        ++position; // used up even when the attachment yields nothing
        const auto extension = lowerExtension(attachment.filename);
        // An attachment of another kind still counts as an image when its file name says so, such
        // as "photo.JPG".
        const bool isImage = attachment.kind == Attachment::Kind::image
                || (extension && SessionResourceExtractor::imageExtensions().contains(*extension));

        QString url;
        if (attachment.filePath && !attachment.filePath->isEmpty()) {
            // A relative path is resolved against the current directory; full encoding turns a
            // space into %20.
            url = QUrl::fromLocalFile(QFileInfo(*attachment.filePath).absoluteFilePath())
                          .toString(QUrl::FullyEncoded);
        } else if (attachment.thumbnailData && !attachment.thumbnailData->isEmpty()) {
            url = QStringLiteral("data:image/png;base64,") + *attachment.thumbnailData;
        } else {
            continue;
        }

        SessionResource resource;
        // In message "m1", the second attachment with id "a7" becomes "att:m1:1:a7".
        resource.id = QStringLiteral("att:") + message.id + u':' + QString::number(position) + u':'
                + attachment.id;
        resource.kind = isImage ? SessionResource::Kind::image : SessionResource::Kind::file;
        resource.source = isImage ? SessionResource::Source::attachmentImage
                                  : SessionResource::Source::attachmentFile;
        resource.url = url;
        resource.thumbnailBase64 = attachment.thumbnailData;
        resource.filePath = attachment.filePath;
        resource.mimeType = attachment.mimeType;
        resource.messageID = message.id;
        resource.timestamp = message.timestamp;
        out.append(resource);
    }
}

void appendTextResources(const Message &message, QList<SessionResource> &out)
{
    if (message.content.isEmpty())
        return;
    struct Pass
    {
        const QRegularExpression &pattern;
        SessionResource::Source source;
        int group;
    };
    // The order decides which pass claims a text. The markdown pass takes group 1, the target
    // alone; the other two take the whole match. An address inside a markdown image is found again
    // by the second pass and dropped there as taken.
    const Pass passes[] = {
            {SessionResourceExtractor::markdownImagePattern(), SessionResource::Source::remoteURL,
             1},
            {SessionResourceExtractor::imageURLPattern(), SessionResource::Source::remoteURL, 0},
            {SessionResourceExtractor::dataImagePattern(), SessionResource::Source::dataURL, 0},
    };

    // Lives for one message, so the same image in two messages yields two resources.
    QSet<QString> taken;
    qsizetype number = 0;
    for (const Pass &pass : passes) {
        auto matches = pass.pattern.globalMatch(message.content);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            if (match.capturedStart(pass.group) < 0)
                continue;
            const QString text = match.captured(pass.group);
            if (taken.contains(text))
                continue;
            taken.insert(text);

            SessionResource resource;
            // Accepted texts alone use up a number, and the count runs on across the passes. The
            // last part is 64 hex digits.
            resource.id = QStringLiteral("msg:") + message.id + u':' + QString::number(number++)
                    + u':'
                    + QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(),
                                                                   QCryptographicHash::Sha256)
                                                  .toHex());
            resource.kind = SessionResource::Kind::image;
            // A markdown target may itself be a data URL, although its pass is marked remoteURL.
            resource.source =
                    text.startsWith(u"data:") ? SessionResource::Source::dataURL : pass.source;
            resource.url = text;
            resource.messageID = message.id;
            resource.timestamp = message.timestamp;
            out.append(resource);
        }
    }
}

} // namespace

SessionResource SessionResource::withMessageID(const QString &otherMessageID) const
{
    // An id made by the extractor goes on naming the message it was first found in.
    SessionResource copy = *this;
    copy.messageID = otherMessageID;
    return copy;
}

QString SessionResource::kindText(Kind kind)
{
    return textOf(kKinds, kind);
}

std::optional<SessionResource::Kind> SessionResource::kindFromText(QStringView text)
{
    return valueOf(kKinds, text);
}

QString SessionResource::sourceText(Source source)
{
    return textOf(kSources, source);
}

std::optional<SessionResource::Source> SessionResource::sourceFromText(QStringView text)
{
    return valueOf(kSources, text);
}

// Mixes in the same fields that operator== compares, so equal resources hash alike; a new field
// belongs here too.
size_t qHash(const SessionResource &r, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, r.id);
    seed = combine(seed, int(r.kind));
    seed = combine(seed, int(r.source));
    seed = combine(seed, r.url);
    for (const auto *optional : {&r.thumbnailBase64, &r.filePath, &r.mimeType, &r.title}) {
        // Hashing the presence flag tells a missing text from an empty one, as the comparison
        // does.
        seed = combine(seed, optional->has_value());
        if (*optional)
            seed = combine(seed, **optional);
    }
    seed = combine(seed, r.messageID);
    seed = combine(seed, r.timestamp);
    return seed;
}

namespace SessionResourceExtractor {

const QSet<QString> &imageExtensions()
{
    // Entries must be lower case to match lowerExtension(), and free of regex special characters,
    // since imageURLPattern() joins them unescaped.
    static const QSet<QString> extensions {u"png"_qs, u"jpg"_qs,  u"jpeg"_qs,
                                           u"gif"_qs, u"webp"_qs, u"svg"_qs};
    return extensions;
}

const QRegularExpression &markdownImagePattern()
{
    static const QRegularExpression pattern(
            QStringLiteral(R"re(!\[[^\]]*\]\(\s*([^)\s]+)(?:\s+"[^"]*")?\s*\))re"),
            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression &imageURLPattern()
{
    static const QRegularExpression pattern = [] {
        // A set has no fixed order; that does not matter here, as no extension is the beginning of
        // another.
        const QStringList extensions(imageExtensions().cbegin(), imageExtensions().cend());
        return QRegularExpression(QStringLiteral(R"re(https?://[^\s<>"'()]+?\.(?:)re")
                                          + extensions.join(u'|')
                                          + QStringLiteral(R"re()(?:\?[^\s<>"'()]*)?)re"),
                                  QRegularExpression::CaseInsensitiveOption
                                          | QRegularExpression::UseUnicodePropertiesOption);
    }();
    return pattern;
}

const QRegularExpression &dataImagePattern()
{
    // Unlike the address pattern, this one is case-sensitive.
    static const QRegularExpression pattern(
            QStringLiteral("data:image/[a-zA-Z0-9.+-]+;base64,[A-Za-z0-9+/=]+"),
            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

QList<SessionResource> extract(const QList<Message> &messages)
{
    QList<SessionResource> resources;
    for (const Message &message : messages) {
        appendAttachmentResources(message, resources);
        if (message.author.id != u"local")
            appendTextResources(message, resources);
    }
    return resources;
}

} // namespace SessionResourceExtractor

} // namespace vantor

#pragma once

#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <optional>

namespace vantor {

struct Message;

// An image, link or file that belongs to a conversation: an attachment, an
// image an agent's reply shows or links to, or a file an agent's tool
// delivered. Identified by `id`.
struct SessionResource
{
    enum class Kind { image, link, file };
    enum class Source {
        // An address found in a message's text.
        remoteURL,
        // An inline base64 image found in a message's text.
        dataURL,
        attachmentImage,
        attachmentFile,
        // A file delivered by an agent's tool (built outside the extractor).
        deliverable,
    };

    QString id;
    Kind kind = Kind::image;
    Source source = Source::remoteURL;
    // A web address, a data URL or a file URL.
    QString url;
    std::optional<QString> thumbnailBase64;
    std::optional<QString> filePath;
    std::optional<QString> mimeType;
    std::optional<QString> title;
    QString messageID;
    QDateTime timestamp;

    // A copy that belongs to another message; everything else, id included,
    // stays.
    SessionResource withMessageID(const QString &otherMessageID) const;

    static QString kindText(Kind kind);
    static std::optional<Kind> kindFromText(QStringView text);
    static QString sourceText(Source source);
    static std::optional<Source> sourceFromText(QStringView text);

    bool operator==(const SessionResource &) const = default;
};

size_t qHash(const SessionResource &resource, size_t seed = 0);

// Finds the resources of a list of messages: their attachments, and for
// messages not written by the user, the images their text shows or links to.
namespace SessionResourceExtractor {

// File-name extensions taken for images (lower case).
const QSet<QString> &imageExtensions();
// A markdown image; capture 1 is its target.
const QRegularExpression &markdownImagePattern();
// A bare http(s) address of an image file, with an optional query.
const QRegularExpression &imageURLPattern();
// An inline base64 image data URL.
const QRegularExpression &dataImagePattern();

QList<SessionResource> extract(const QList<Message> &messages);

} // namespace SessionResourceExtractor

} // namespace vantor

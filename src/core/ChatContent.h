#pragma once

#include "core/Json.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

namespace vantor {

// Who wrote a message, or a participant of an agent task. Keys are the field
// names ("avatarURL", "isOnline"); every field but the avatar is required.
struct User
{
    QString id;
    QString name;
    std::optional<QUrl> avatarURL;
    bool isOnline = false;

    static User read(const json::Reader &reader);
    static User fromJson(const QJsonObject &object) { return read(json::Reader(object)); }
    QJsonObject toJson() const;
};

// One block of a message's content as the engine receives it. Only ever
// written; its keys are snake_case of its own.
struct ContentBlockPayload
{
    struct Text
    {
        QString text;
        bool operator==(const Text &) const = default;
    };
    struct Image
    {
        QString mediaType;
        QString base64Data;
        bool operator==(const Image &) const = default;
    };
    struct FileRef
    {
        QString filePath;
        QString filename;
        qint64 byteSize = 0;
        bool operator==(const FileRef &) const = default;
    };
    // The "source" object of an image block; its type is always "base64".
    struct ImageSource
    {
        QString type = QStringLiteral("base64");
        QString mediaType;
        QString data;
        QJsonObject toJson() const;
        bool operator==(const ImageSource &) const = default;
    };

    std::variant<Text, Image, FileRef> value;

    static ContentBlockPayload text(QString text) { return {Text {std::move(text)}}; }
    static ContentBlockPayload image(QString mediaType, QString base64Data)
    {
        return {Image {std::move(mediaType), std::move(base64Data)}};
    }
    static ContentBlockPayload fileRef(QString filePath, QString filename, qint64 byteSize)
    {
        return {FileRef {std::move(filePath), std::move(filename), byteSize}};
    }

    QJsonObject toJson() const;
    bool operator==(const ContentBlockPayload &) const = default;
};

// A file or image sent with a message. Keys are the field names ("mimeType",
// "byteSize"); the session files carry their snake_case forms and their
// reader maps them back before decoding.
struct Attachment
{
    enum class Kind { image, fileRef };

    QString id;
    Kind kind = Kind::fileRef;
    QString filename;
    QString mimeType;
    qint64 byteSize = 0;
    std::optional<QString> filePath;
    // Base64 of a small preview; taken as PNG where it stands in for the image.
    std::optional<QString> thumbnailData;

    static Attachment read(const json::Reader &reader);
    static Attachment fromJson(const QJsonObject &object) { return read(json::Reader(object)); }
    QJsonObject toJson() const;
    bool operator==(const Attachment &) const = default;

    static QString kindText(Kind kind);
    static std::optional<Kind> kindFromText(QStringView text);

    // The MIME type of a lower- or mixed-case extension given without the dot;
    // "application/octet-stream" for anything unknown.
    static QString mimeTypeForExtension(QStringView extension);

    // The block under which this attachment is sent, if any. An image whose file
    // cannot be read falls back to its thumbnail as PNG.
    std::optional<ContentBlockPayload> contentBlockPayload() const;
};

namespace AttachmentLimits {
inline constexpr qint64 maxFileBytes = 500LL * 1048576LL;
inline constexpr qint64 maxTotalBytes = 500LL * 1048576LL;
inline constexpr int maxAttachmentsPerMessage = 20;
inline constexpr int maxImagesPerMessage = 10;
inline constexpr double thumbnailMaxPixelSize = 200.0;

// Lower-case extensions without the dot; built once, read-only afterwards.
const QSet<QString> &imageExtensions();
const QSet<QString> &richDocumentExtensions();
const QSet<QString> &codeExtensions();
} // namespace AttachmentLimits

// Token usage and cost of one agent reply. Keys are the field names
// ("inputTokens", "costUsd"); the engine sends snake_case forms of them.
struct UsageInfo
{
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    // As reported, never computed from the other counts.
    qint64 totalTokens = 0;
    double costUsd = 0;
    std::optional<QString> model;
    std::optional<qint64> cacheReadTokens;
    std::optional<qint64> cacheWriteTokens;

    static UsageInfo read(const json::Reader &reader);
    static UsageInfo fromJson(const QJsonObject &object) { return read(json::Reader(object)); }
    QJsonObject toJson() const;
    // A NaN cost makes two records unequal, as plain floating-point comparison does.
    bool operator==(const UsageInfo &) const = default;
};

} // namespace vantor

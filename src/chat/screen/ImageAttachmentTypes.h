#pragma once

#include "core/SessionResources.h"

#include <QString>

#include <optional>

namespace vantor::ImageAttachmentTypes {

// The MIME type a "data:image/...;..." header names, lower-cased; none for
// any other form (a header without parameters names none).
std::optional<QString> dataURLImageMIMEType(const QString &url);
// By the lower-cased extension: "jpg" and "jpeg" are "image/jpeg", ...
std::optional<QString> imageMIMEType(const QString &extension);
// By the lower-cased MIME type; "image/jpg" has none.
std::optional<QString> imageFileExtension(const QString &mimeType);
// What the resource's data URL header, remote URL or file path suggests.
std::optional<QString> inferredImageMIMEType(const SessionResource &resource);

struct Metadata
{
    QString filename;
    QString mimeType;
    bool operator==(const Metadata &) const = default;
};
// The name and type an image resource is added to the composer under;
// never fails: "image.png" as "image/png" when nothing says better.
Metadata imageInjectionMetadata(const SessionResource &resource);

// The largest image handed to the composer.
inline constexpr qint64 pasteByteLimit = 20 * 1024 * 1024;

} // namespace vantor::ImageAttachmentTypes

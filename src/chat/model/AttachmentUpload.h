#pragma once

#include "core/ChatContent.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace vantor::AttachmentUpload {

// Where the composer keeps the images it sends ("quillmar-images" in the
// user's private cache folder). The only place whose image bytes a resend
// reads back: a message read from the engine's session files may name any
// path, and uploading whatever it names would hand arbitrary local files to
// the agent.
QString imageFolderPath();

// The largest image read back for a resend.
inline constexpr qint64 maximumImageBytes = 20LL * 1048576LL;

// Whether the bytes begin like an image file (PNG, JPEG, GIF, WebP, BMP,
// TIFF, or an ISO media image such as HEIC or AVIF).
bool hasImageSignature(QByteArrayView bytes);

// The bytes of an image at `path` when its canonical path lies inside
// `folder`, it is a regular file of at most maximumImageBytes and it starts
// with an image signature; none otherwise.
std::optional<QByteArray> readTrustedImage(const QString &path, const QString &folder);

// The block an attachment of a stored message is resent as: a file goes as a
// reference; an image as its bytes when they are read as above, else as a
// reference to its file, else as its thumbnail (PNG); none when nothing is
// left to send.
std::optional<ContentBlockPayload> resendBlock(const Attachment &attachment,
                                               const QString &imageFolder);

} // namespace vantor::AttachmentUpload

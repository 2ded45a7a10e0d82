#pragma once

#include "core/SessionResources.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include <optional>

namespace vantor {

class TransferSession;

// How a deliverable file can be shown in the inspector's preview.
enum class DeliverablePreviewKind {
    spreadsheet,
    document,
    pdf,
    html,
    markdown,
    presentation,
    text,
    unsupported,
};

namespace ResourceFiles {

// Limits of the loaders.
inline constexpr qint64 maxLocalBytes = 50 * 1024 * 1024;
inline constexpr qint64 maxDownloadBytes = 20 * 1024 * 1024;
inline constexpr qsizetype maxDownloadURLLength = 4096;
inline constexpr qint64 downloadChunkBytes = 64 * 1024;
inline constexpr int thumbnailPixels = 240;
inline constexpr int downloadIdleTimeoutMs = 15000;

// The lower-case extension of the resource's path (its file path, else its
// URL): the text after the last dot of the last path component.
QString pathExtension(const SessionResource &resource);
// The extensions previewed as plain text.
const QSet<QString> &textPreviewExtensions();

} // namespace ResourceFiles

DeliverablePreviewKind deliverablePreviewKind(const SessionResource &resource);
// The symbol a file card shows for the resource's extension.
QString fileKindIcon(const SessionResource &resource);

// True for a regular file reached without any symbolic link on its way. The
// user's home counts in its resolved form, so a home that is itself reached
// through a link still serves its files.
bool isPlainRegularFile(const QUrl &fileURL);

// The bytes of a base64 "data:" URL; none for any other form, for bad base64
// and for more than `maxBytes` (refused before decoding when the payload is
// longer than such bytes can be).
std::optional<QByteArray> decodeDataURL(const QString &url,
                                        std::optional<qint64> maxBytes = std::nullopt);

// The bytes of a plain regular file of at most `maxBytes`, read without
// following a link put in its place after the check.
std::optional<QByteArray> readPlainFile(const QString &path, qint64 maxBytes);

// Bytes for a thumbnail: the inline thumbnail, else the local file (never
// its URL), else a data URL. Blocking: call off the GUI thread.
std::optional<QByteArray> loadThumbnailBytes(const SessionResource &resource);
// Bytes for the full image: the local file, then a data URL (both within
// `maxBytes`), then the inline thumbnail. Blocking.
std::optional<QByteArray> loadFullBytes(const SessionResource &resource, qint64 maxBytes);

// The picture decoded at most 240 pixels on its longer side, in its displayed
// orientation, never from an embedded preview. Blocking.
std::optional<QImage> downsampledThumbnail(const QByteArray &bytes);
// The picture decoded at full size, in its displayed orientation. Blocking.
std::optional<QImage> decodedImage(const QByteArray &bytes);

// The session downloads of resources use: 15 s without bytes ends one, the
// platform's default cache rules.
TransferSession &resourceDownloadSession();

// The body of an http or https URL of at most 20 MiB, read in 64 KiB chunks;
// none on any failure, a status outside 2xx, a declared or received length
// above the limit, or a redirect elsewhere than http or https.
QCoro::Task<std::optional<QByteArray>> downloadBytes(QString url);
QCoro::Task<std::optional<QByteArray>> downloadBytes(QString url, TransferSession &session);

} // namespace vantor

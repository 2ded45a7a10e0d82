#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace vantor {

// What the deliverable preview reads of a file, within its limits.
namespace DeliverablePreviewFiles {
inline constexpr qint64 maxTextBytes = 4 * 1024 * 1024;
inline constexpr qint64 maxOfficeBytes = 5 * 1024 * 1024;
// Valid UTF-8 as text, else none.
std::optional<QString> decodePreviewText(const QByteArray &bytes);
// The file's text: at most 4 MiB of valid UTF-8, else none.
std::optional<QString> readPreviewText(const QUrl &fileURL);
// The file's bytes when there are at most `maxBytes` of them, else none.
std::optional<QByteArray> readPreviewData(const QUrl &fileURL, qint64 maxBytes);
// True for the navigation errors that only say a load was replaced or
// stopped: the web engine's stopped status, or net error -3 (aborted).
bool isCancellation(int loadStatus, int errorCode);
} // namespace DeliverablePreviewFiles

} // namespace vantor

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace vantor::TemporaryImages {

// Images sent from a composer are also kept as files, so the local transcript
// can show them and a sent message can be put back into a composer. They live
// in "quillmar-images" inside the user's private cache folder (mode 0700,
// files 0600), never in the shared temporary folder.

// Files older than this are removed at launch.
inline constexpr qint64 maximumAgeSeconds = 7 * 24 * 60 * 60;
// The largest stored image read back; larger files fall back to the thumbnail.
inline constexpr qint64 maximumStoredImageBytes = 20LL * 1048576LL;

// The folder's path (not created here).
QString folderPath();

// The extension a stored image gets: the part of the last path component of
// `filename` after its last period (the whole component when it has none),
// when that is 1 to 10 ASCII letters or digits; otherwise the preferred
// extension of `mimeType` under the same rule; otherwise "png".
QString safeExtension(const QString &filename, const QString &mimeType);

// Writes `data` as "<id>.<extension>" into the folder, atomically and readable
// by the owner alone; an id that is not a plain name (letters, digits, "-" and
// "_", at most 64) is replaced by a fresh one. Returns the file's path, or none
// when the folder cannot be made private or the write fails.
std::optional<QString> write(const QByteArray &data, const QString &id, const QString &extension);

// The bytes of a stored image: a regular file (not a link) of at most
// maximumStoredImageBytes, read whole; none otherwise.
std::optional<QByteArray> readStored(const QString &path);

// Removes every entry of the folder created (else last modified) strictly
// before `now` minus maximumAgeSeconds; folders go with their contents.
// Failures are skipped. Returns the number of entries removed.
int purgeStale(const QDateTime &now);

} // namespace vantor::TemporaryImages

#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace vantor::platform {

class FileWriteError : public Error
{
public:
    FileWriteError(QString path, QString reason)
        : Error(QStringLiteral("Cannot write %1: %2").arg(path, reason))
        , m_path(std::move(path))
    {
    }
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// Writes `data` to `path` so that readers see either the old file or the whole
// new one, never a partial write: the bytes go to a temporary file in the same
// folder that then replaces the destination in one step. Missing parent
// folders are created. Throws FileWriteError on failure; the old file is then
// left as it was.
void writeFileAtomically(const QString &path, const QByteArray &data,
                         std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// The same, reporting failure as a message instead of throwing.
std::optional<QString>
tryWriteFileAtomically(const QString &path, const QByteArray &data,
                       std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// The whole file when it holds at most `limit` bytes; none when it is larger,
// cannot be read, or grew past the limit since its size was last checked
// (one byte past the limit is read to tell).
std::optional<QByteArray> readFileUpTo(const QString &path, qint64 limit);

} // namespace vantor::platform

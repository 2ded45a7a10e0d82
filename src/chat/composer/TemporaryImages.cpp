#include "chat/composer/TemporaryImages.h"

#include "chat/model/AttachmentUpload.h"

#include "core/Json.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUuid>

VANTOR_DEFINE_LOG(lcTemporaryImages, "chat.composer.images")

namespace vantor::TemporaryImages {

namespace {

bool isPlainExtension(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
    return pattern.match(text).hasMatch();
}

bool isPlainId(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(text).hasMatch();
}

// The folder, made private; none when it is a link or cannot be made.
std::optional<QString> privateFolder()
{
    const QString path = folderPath();
    if (QFileInfo(path).isSymLink()) {
        qCWarning(lcTemporaryImages).noquote()
                << platform::LogLine(u"images"_qs, u"folder is a link, not used"_qs)
                           .kv(u"path", path);
        return std::nullopt;
    }
    if (!platform::Paths::ensurePrivateDir(path))
        return std::nullopt;
    return path;
}

} // namespace

QString folderPath()
{
    return AttachmentUpload::imageFolderPath();
}

QString safeExtension(const QString &filename, const QString &mimeType)
{
    const QString component = filename.section(u'/', -1);
    const qsizetype dot = component.lastIndexOf(u'.');
    const QString fromName = dot < 0 ? component : component.mid(dot + 1);
    if (isPlainExtension(fromName))
        return fromName;
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    if (type.isValid() && isPlainExtension(type.preferredSuffix()))
        return type.preferredSuffix();
    return QStringLiteral("png");
}

std::optional<QString> write(const QByteArray &data, const QString &id, const QString &extension)
{
    const std::optional<QString> folder = privateFolder();
    if (!folder)
        return std::nullopt;
    const QString name = isPlainId(id) ? id : json::uuidString(QUuid::createUuid());
    const QString ext = isPlainExtension(extension) ? extension : QStringLiteral("png");
    const QString path = *folder + u'/' + name + u'.' + ext;
    // The atomic write would follow a link at the destination; a link there
    // was not made by us and goes first.
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
    if (const auto failure = platform::tryWriteFileAtomically(
                path, data, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qCWarning(lcTemporaryImages).noquote()
                << platform::LogLine(u"images"_qs, u"write failed"_qs).kv(u"reason", *failure);
        return std::nullopt;
    }
    return path;
}

std::optional<QByteArray> readStored(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || info.size() > maximumStoredImageBytes)
        return std::nullopt;
    // The size is checked again on what is read: the file may have grown.
    return platform::readFileUpTo(path, maximumStoredImageBytes);
}

int purgeStale(const QDateTime &now)
{
    const QString folder = folderPath();
    const QFileInfo folderInfo(folder);
    if (folderInfo.isSymLink() || !folderInfo.isDir())
        return 0;
    const QDateTime cutoff = now.addSecs(-maximumAgeSeconds);
    int removed = 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        bool ok = false;
        if (info.isSymLink()) {
            // Links are never written here; one found is removed, not followed.
            ok = QFile::remove(path);
        } else {
            // Files here are written once and never changed, so where the file
            // system keeps no creation time the modification time is the same.
            QDateTime created = info.birthTime();
            if (!created.isValid())
                created = info.lastModified();
            if (!created.isValid() || created >= cutoff)
                continue;
            ok = info.isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
        }
        if (ok)
            ++removed;
    }
    return removed;
}

} // namespace vantor::TemporaryImages

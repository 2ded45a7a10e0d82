#include "platform/FileManager.h"

#include "platform/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

VANTOR_DEFINE_LOG(lcFileManager, "file-manager")

namespace vantor::platform {

namespace {
constexpr int callTimeoutMs = 5000;

// Only a directory is handed to the desktop's opener: a file there would be
// run or opened by its type (an executable, a launcher file).
bool openContainingFolder(const QString &path)
{
    const QFileInfo parent(QFileInfo(path).absolutePath());
    if (!parent.isDir()) {
        qCInfo(lcFileManager).noquote()
                << LogLine(u"file-manager"_qs, u"no folder to open"_qs).kv(u"path", path);
        return false;
    }
    if (FileManager::openFolder(parent.absoluteFilePath()))
        return true;
    qCInfo(lcFileManager).noquote()
            << LogLine(u"file-manager"_qs, u"no opener for the folder"_qs).kv(u"path", path);
    return false;
}

void openContainingFolder(const QString &path, const std::function<void()> &failed)
{
    if (!openContainingFolder(path) && failed)
        failed();
}
} // namespace

FileManager::FileManager()
    : m_bus(QDBusConnection::sessionBus())
{
}

FileManager::FileManager(QDBusConnection bus)
    : m_bus(std::move(bus))
{
}

void FileManager::revealFile(const QString &path, std::function<void()> failed) const
{
    if (path.isEmpty()) {
        if (failed)
            failed();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList {QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    if (!m_bus.isConnected()) {
        openContainingFolder(path, failed);
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, callTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, path, failed = std::move(failed)] {
                         watcher->deleteLater();
                         if (!watcher->isError())
                             return;
                         qCInfo(lcFileManager).noquote()
                                 << LogLine(u"file-manager"_qs, u"ShowItems failed"_qs)
                                            .kv(u"error", watcher->error().name());
                         openContainingFolder(path, failed);
                     });
}

bool FileManager::openFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace vantor::platform

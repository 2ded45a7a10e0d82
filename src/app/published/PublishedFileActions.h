#pragma once

#include "engine/records/UploadRecords.h"
#include "platform/Error.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace vantor::design {
class ToastManager;
}

namespace vantor::app {

class PublishedFileQuickLookController;

// Why a file action failed; the message is what the notice shows.
class PublishedFileError : public vantor::Error
{
public:
    enum Code { invalidURL, badStatus, tooLarge, transport, cancelled, fileSystem };

    PublishedFileError(Code code, QString message);
    static PublishedFileError badStatusError(int status);
    static PublishedFileError tooLargeError();
    static PublishedFileError cancelledError();
    Code code() const { return m_code; }

private:
    Code m_code;
};

// The file work of the actions. Each routine does its work on the calling
// thread; the actions run them on the worker pool.
namespace PublishedFileWork {

// Trimmed, the ten characters no file system likes as "-", control
// characters dropped; "download" when nothing (or only dots) is left.
QString sanitizedFileName(const QString &name);
// The name in the folder when free, else "base N.ext" for N = 2...999,
// else "base-<UUID>.ext".
QString uniqueDestination(const QString &folder, const QString &name);
// The ids to evict, oldest first, so that the order holds at most
// `entryLimit` ids and `byteLimit` bytes.
QStringList quickLookEvictions(const QStringList &order, const QHash<QString, qint64> &sizes,
                               int entryLimit, qint64 byteLimit);
// Moves `tempFile` into `folder` (made when missing) under the safe form of
// `suggestedName`, made free. The temporary file is deleted when the move fails.
QString saveToFolder(const QString &folder, const QString &tempFile, const QString &suggestedName);
// Moves `tempFile` into the page's cache folder as "<safe id>-<safe name>",
// replacing what was there; the folder is made private.
QString placeInCache(const QString &namespaceFolder, const QString &uploadID,
                     const QString &fileName, const QString &tempFile);
qint64 fileSize(const QString &path);
// Failures are skipped: the next file is still deleted.
void removeFiles(const QStringList &paths);
bool removeFolder(const QString &path);

} // namespace PublishedFileWork

// What the published files page does with one file: download it into the
// download folder, show that copy in the file manager, copy its link, open it
// in the browser, and preview it in the page's preview window through a small
// cache of its own (at most 3 files and 256 MiB), which goes with the page.
// Main thread only; its tasks hold it weakly.
class PublishedFileActions : public QObject
{
    Q_OBJECT

public:
    static constexpr int quickLookCacheEntryLimit = 3;
    static constexpr qint64 quickLookCacheByteLimit = 268'435'456;

    struct Environment
    {
        // None: the desktop's download folder.
        QString downloadsFolder;
        // None: "QuickLook" in the application's cache folder.
        QString cacheRoot;
        // None: the desktop's file manager.
        std::function<void(const QString &path)> reveal;
        // None: the desktop's default handler.
        std::function<void(const QUrl &url)> openURL;
        // None: the clipboard.
        std::function<void(const QString &text)> copyText;
        // Tests shrink it to see the measured-size refusal.
        qint64 byteLimit = quickLookCacheByteLimit;
    };

    explicit PublishedFileActions(QObject *parent = nullptr);
    explicit PublishedFileActions(Environment env, QObject *parent = nullptr);
    ~PublishedFileActions() override;

    void setToast(design::ToastManager *toast);
    PublishedFileQuickLookController *quickLookController() const { return m_controller; }

    const QSet<QString> &downloadingIds() const { return m_downloadingIds; }
    const QHash<QString, QString> &downloadedFilesByID() const { return m_downloaded; }
    const QHash<QString, QString> &quickLookCacheByID() const { return m_cacheByID; }
    const QHash<QString, qint64> &quickLookCacheSizesByID() const { return m_cacheSizes; }
    const QStringList &quickLookCacheOrder() const { return m_cacheOrder; }
    bool hasQuickLookRun(const QString &id) const { return m_runs.contains(id); }
    const QString &quickLookCacheNamespace() const { return m_namespace; }
    QString namespaceFolder(const QString &ns) const;
    QString downloadsFolder() const;

    // An address the actions may fetch or open: http or https with a host.
    static bool isFetchable(const QUrl &url);

    QCoro::Task<> download(PublishedUpload upload);
    QCoro::Task<> revealInFileManager(PublishedUpload upload);
    void copyLink(const PublishedUpload &upload);
    void openInBrowser(const PublishedUpload &upload);
    void startQuickLook(const PublishedUpload &upload);
    // The page went: the window closes, the runs stop, the cache starts over
    // in a new folder and the old one goes once no run can write into it.
    void tearDown();

    // Main-thread bookkeeping of the cache.
    void touchQuickLookCache(const QString &id);
    QStringList registerQuickLookCache(const QString &id, const QString &path, qint64 size);

Q_SIGNALS:
    void downloadingIdsChanged();
    // A Quick Look run ended (tests).
    void quickLookRunEnded(const QString &id);
    // A torn-down namespace's folder is gone (tests).
    void namespaceRemoved(const QString &ns);

private:
    struct Run;
    static QCoro::Task<> runQuickLook(QPointer<PublishedFileActions> self, PublishedUpload upload,
                                      std::shared_ptr<Run> run);
    void setDownloading(const QString &id, bool on);
    void notice(const QString &text) const;
    void errorNotice(const QString &text) const;

    Environment m_env;
    QPointer<design::ToastManager> m_toast;
    PublishedFileQuickLookController *m_controller;
    QSet<QString> m_downloadingIds;
    QHash<QString, QString> m_downloaded;
    QHash<QString, QString> m_cacheByID;
    QHash<QString, qint64> m_cacheSizes;
    QStringList m_cacheOrder;
    QHash<QString, std::shared_ptr<Run>> m_runs;
    QString m_namespace;
};

} // namespace vantor::app

/*
 * Downloads published uploads, reveals them in the file manager, and previews them from a
 * size-limited cache folder. Both download and runQuickLook stream the URL into a temporary file
 * with fetchPublishedFileToTemporary, then move it on the worker pool, to the downloads folder or
 * to the cache. Disk work runs on that pool, while the maps of downloads, runs and cache entries
 * are touched in the coroutines and methods outside it. Coroutines hold the object through a
 * QPointer and check it after waiting, since it can be gone by then. tearDown cancels the previews
 * under way and deletes the cache folder once the last of them has ended.
 */
#include "app/published/PublishedFileActions.h"

#include "app/published/PublishedFileQuickLookController.h"
#include "core/Json.h"
#include "design/feedback/ToastManager.h"
#include "platform/AtomicFile.h"
#include "platform/FileManager.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/TransferSession.h"
#include "platform/WebBrowser.h"
#include "platform/WorkerPool.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QGuiApplication>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

namespace vantor::app {

VANTOR_DEFINE_LOG(publishedActionsLog, "published")

PublishedFileError::PublishedFileError(Code code, QString message)
    : vantor::Error(std::move(message))
    , m_code(code)
{
}

PublishedFileError PublishedFileError::badStatusError(int status)
{
    return PublishedFileError(
            badStatus,
            qtTrId("PublishedFiles.Download.Error.BadStatusFormat").arg(QString::number(status)));
}

PublishedFileError PublishedFileError::tooLargeError()
{
    return PublishedFileError(tooLarge, qtTrId("PublishedFiles.Download.Error.TooLarge"));
}

// The text is a bare untranslated word: runQuickLook recognises this code and shows no notice for
// it.
PublishedFileError PublishedFileError::cancelledError()
{
    return PublishedFileError(cancelled, QStringLiteral("cancelled"));
}

namespace {

// Passes when there is no application object, as then there is no GUI thread to compare with.
void assertPublishedWorkOffGuiThread()
{
    // File work never blocks the window.
    Q_ASSERT(!QCoreApplication::instance()
             || QThread::currentThread() != QCoreApplication::instance()->thread());
}

PublishedFileError publishedFileError(const QString &message)
{
    return PublishedFileError(PublishedFileError::fileSystem, message);
}

// Runs file work on the worker pool; a typed error thrown there comes back
// as a value, so the waiting coroutine can throw it again.
template<typename T>
struct PublishedWorkOutcome
{
    // One of the two is set after the work ran: the value when it returned, the error when it
    // threw a PublishedFileError.
    std::optional<T> value;
    std::optional<PublishedFileError> error;
};

// The work is moved into the pool's task and runs after the caller has gone on, so callers capture
// copies of paths and names, not references. Work without a natural result returns a dummy true,
// because the outcome needs a value.
template<typename T, typename F>
QFuture<PublishedWorkOutcome<T>> onPublishedWorker(F work)
{
    return QtConcurrent::run(&platform::workerPool(), [work = std::move(work)]() {
        assertPublishedWorkOffGuiThread();
        PublishedWorkOutcome<T> out;
        try {
            out.value = work();
        } catch (const PublishedFileError &error) {
            out.error = error;
        }
        return out;
    });
}

// The second half of onPublishedWorker: called in the coroutine after the wait, it raises the
// worker's error there, where the surrounding catch sees it. Reading the value is valid because an
// outcome without an error holds one.
template<typename T>
T publishedValueOrThrow(PublishedWorkOutcome<T> outcome)
{
    if (outcome.error)
        throw *outcome.error;
    return std::move(*outcome.value);
}

// A transfer streamed into a private temporary file. The bytes are written
// on the worker pool in arrival order (each write continues the previous).
struct PublishedTransferWriter
{
    // Created, written and destroyed on the pool. The steps are chained futures, so no two of them
    // touch these fields at once and no lock is needed.
    std::unique_ptr<platform::AtomicFileWriter> file;
    QString path;
    std::optional<QString> error;

    // On the worker pool: the first failure is kept and stops the writing.
    void append(const QByteArray &bytes)
    {
        if (error || !file)
            return;
        try {
            file->write(bytes);
        } catch (const platform::FileWriteError &failure) {
            error = failure.reason();
        }
    }
};

} // namespace

// ---- File work.

namespace PublishedFileWork {

// Makes a single path component out of a name that came with the upload. Separators become dashes,
// so the result cannot lead into another folder: "a/b:c.pdf" becomes "a-b-c.pdf". A name with
// nothing usable left, or only dots, becomes "download", so the result is never empty.
QString sanitizedFileName(const QString &name)
{
    QString text = name.trimmed();
    static const QString forbidden = QStringLiteral("/\\?%*|\"<>:");
    QString out;
    out.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        if (forbidden.contains(c))
            out.append(u'-');
        // Control and format characters (a right-to-left override could
        // disguise the name's extension).
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            continue;
        else
            out.append(c);
    }
    // "." and ".." name folders, not files.
    bool onlyDots = true;
    for (const QChar c : std::as_const(out))
        onlyDots = onlyDots && c == u'.';
    if (out.isEmpty() || onlyDots)
        return QStringLiteral("download");
    return out;
}

// Picks a path in the folder that nothing occupies, counting up from 2: with "report.pdf" taken it
// tries "report 2.pdf", then "report 3.pdf". It only chooses the name and creates nothing. The
// name must already be sanitized, as it is joined to the folder unchanged.
QString uniqueDestination(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    const QString first = dir.filePath(name);
    // QFileInfo::exists follows links, so it is false for a link whose target is missing. The
    // second test counts such a link as occupied too.
    if (!QFileInfo::exists(first) && !QFileInfo(first).isSymLink())
        return first;
    // Only the last dot splits: "archive.tar.gz" becomes "archive.tar 2.gz". ".env" and "notes."
    // count as having no extension and become ".env 2" and "notes. 2".
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot starts a hidden name, not an extension.
    const bool hasExtension = dot > 0 && dot < name.size() - 1;
    const QString base = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot + 1) : QString();
    const auto candidate = [&](const QString &middle) {
        const QString file = extension.isEmpty() ? QString(base + middle)
                                                 : QString(base + middle + u'.' + extension);
        return dir.filePath(file);
    };
    for (int n = 2; n <= 999; ++n) {
        const QString path = candidate(u' ' + QString::number(n));
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return path;
    }
    // With 2 to 999 all taken, a random id makes the name unique without another look at the disk.
    return candidate(u'-' + json::uuidString(QUuid::createUuid()));
}

// Names the entries to drop, from the front of the order (least recently used) until both limits
// hold. With sizes A=5, B=3, C=4, an entry limit of 2 and a byte limit of 8, the start is 3
// entries and 12 bytes; dropping A leaves 2 entries and 7 bytes, so the answer is just A. An id
// without a recorded size counts as 0 bytes. Nothing is removed here; registerQuickLookCache does
// that.
QStringList quickLookEvictions(const QStringList &order, const QHash<QString, qint64> &sizes,
                               int entryLimit, qint64 byteLimit)
{
    // With no room for even one entry, everything goes.
    if (entryLimit <= 0 || byteLimit < 0)
        return order;
    qint64 total = 0;
    for (const QString &id : order)
        total += sizes.value(id, 0);
    qsizetype count = order.size();
    // Both limits are inclusive: a cache exactly at its limit loses nothing.
    if (count <= entryLimit && total <= byteLimit)
        return {};
    QStringList evicted;
    for (const QString &id : order) {
        total -= sizes.value(id, 0);
        --count;
        evicted.append(id);
        if (count <= entryLimit && total <= byteLimit)
            break;
    }
    return evicted;
}

namespace {

// QFile::rename does not overwrite, so an existing file at the target makes this fail; callers
// choose a free name or remove the old file first. On failure the source is deleted, so no
// temporary file stays behind.
void movePublishedFileOrDiscard(const QString &from, const QString &to)
{
    QFile source(from);
    if (source.rename(to))
        return;
    // Read before the file is removed, while the object still describes the failed rename.
    const QString why = source.errorString();
    QFile::remove(from);
    throw publishedFileError(why.isEmpty() ? QStringLiteral("The file could not be moved.") : why);
}

} // namespace

// Takes over the temporary file: it is moved into the folder, or discarded with an error thrown.
// The returned path can differ from the suggested name, both by sanitizing and by an added number,
// so callers must use the result.
QString saveToFolder(const QString &folder, const QString &tempFile, const QString &suggestedName)
{
    if (!QDir().mkpath(folder)) {
        QFile::remove(tempFile);
        throw publishedFileError(qtTrId("PublishedFiles.Download.Error.NoFolder"));
    }
    const QString destination = uniqueDestination(folder, sanitizedFileName(suggestedName));
    movePublishedFileOrDiscard(tempFile, destination);
    return destination;
}

// Takes over the temporary file as saveToFolder does, but replaces an earlier file instead of
// numbering the new one. The upload id in front keeps equal file names of different uploads apart:
// id "u1" with "a.pdf" gives "u1-a.pdf".
QString placeInCache(const QString &namespaceFolder, const QString &uploadID,
                     const QString &fileName, const QString &tempFile)
{
    // The parent is made first, so that the cache root and the namespace folder both go through
    // ensurePrivateDir.
    if (!platform::Paths::ensurePrivateDir(QFileInfo(namespaceFolder).absolutePath())
        || !platform::Paths::ensurePrivateDir(namespaceFolder)) {
        QFile::remove(tempFile);
        throw publishedFileError(qtTrId("PublishedFiles.Download.Error.NoFolder"));
    }
    const QString destination =
            QDir(namespaceFolder)
                    .filePath(sanitizedFileName(uploadID) + u'-' + sanitizedFileName(fileName));
    // The old entry has to go first because the move does not overwrite. A link is removed itself,
    // not the file it points to.
    if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) {
        QFile old(destination);
        if (!old.remove()) {
            QFile::remove(tempFile);
            throw publishedFileError(old.errorString());
        }
    }
    movePublishedFileOrDiscard(tempFile, destination);
    return destination;
}

// Throws for a missing path or a folder instead of answering 0, so a caller cannot take a failure
// for an empty file.
qint64 fileSize(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        //: A published file to upload is not there or is no file.
        throw publishedFileError(qtTrId("The file could not be read."));
    return info.size();
}

// Best effort: a file that is already gone or cannot be removed is passed over.
void removeFiles(const QStringList &paths)
{
    for (const QString &path : paths)
        QFile::remove(path);
}

// A folder that does not exist counts as removed, which is the normal case when no preview was
// ever cached in it.
bool removeFolder(const QString &path)
{
    QDir dir(path);
    return !dir.exists() || dir.removeRecursively();
}

} // namespace PublishedFileWork

// ---- The transfer.

struct PublishedFileActions::Run
{
    // Tells this run from a later one for the same upload, which can start after tearDown has
    // emptied the run map.
    QUuid token;
    bool cancelled = false;
    // Set once the transfer has started, and null again when the reply is deleted, so tearDown can
    // test it before aborting.
    QPointer<QNetworkReply> reply;
    // Set by tearDown to count the run out; empty for a run that ends normally.
    std::function<void()> onEnd;
};

namespace {

// Streams `url` into a temporary file and answers its path. A status outside
// 200...299 or a transport failure throws with the file deleted; past
// `limit` bytes the transfer stops as too large.
QCoro::Task<QString> fetchPublishedFileToTemporary(QUrl url, std::optional<qint64> limit,
                                                   std::function<void(QNetworkReply *)> started)
{
    // Shared, because the queued pool tasks hold it as well as this coroutine.
    auto writer = std::make_shared<PublishedTransferWriter>();
    writer->path = QDir(platform::Paths::tempDir())
                           .filePath(u"published-"_qs + json::uuidString(QUuid::createUuid())
                                     + u".part"_qs);
    // The first link of a chain that runs strictly in order: open, writes, then commit or discard.
    // A failure to open is kept in the writer and thrown only at the end, after the transfer.
    QFuture<void> chain = QtConcurrent::run(&platform::workerPool(), [writer] {
        assertPublishedWorkOffGuiThread();
        try {
            writer->file = std::make_unique<platform::AtomicFileWriter>(writer->path);
        } catch (const platform::FileWriteError &failure) {
            writer->error = failure.reason();
        }
    });

    QNetworkRequest request(url);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // Released through deleteLater, since Qt does not allow deleting a reply directly inside a
    // slot of its finished signal.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
            TransferSession::shared().send(request, "GET", std::nullopt),
            [](QNetworkReply *r) { r->deleteLater(); });
    if (started)
        started(reply.get());
    qint64 received = 0;
    bool oversize = false;
    QNetworkReply *raw = reply.get();
    // The captured references point into this coroutine's frame. They hold while it waits for the
    // reply, and the connection is cut right after that wait.
    QObject::connect(raw, &QNetworkReply::readyRead, raw,
                     [&chain, writer, raw, limit, &received, &oversize] {
                         const QVariant status =
                                 raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                         if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
                             return; // an error page: not written
                         const QByteArray bytes = raw->readAll();
                         received += bytes.size();
                         // Checked before the chunk is queued, so no byte past the limit is
                         // written. With a limit of 100, chunks of 60 and 40 pass; one more byte
                         // makes 101 and aborts.
                         if (limit && received > *limit) {
                             oversize = true;
                             raw->abort();
                             return;
                         }
                         chain = chain.then(&platform::workerPool(), [writer, bytes] {
                             assertPublishedWorkOffGuiThread();
                             writer->append(bytes);
                         });
                     });
    co_await qCoro(raw).waitForFinished();
    QObject::disconnect(raw, &QNetworkReply::readyRead, nullptr, nullptr);

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = raw->error();
    std::optional<PublishedFileError> failure;
    // The order matters. Aborting for size also leaves OperationCanceledError on the reply, so the
    // oversize flag is tested first, and an HTTP error status also sets a network error, so the
    // status comes before it. A cancel marked as the total timeout falls through and is reported
    // as a transport error.
    if (oversize)
        failure = PublishedFileError::tooLargeError();
    else if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        failure = PublishedFileError::badStatusError(status.toInt());
    else if (error == QNetworkReply::OperationCanceledError
             && !raw->property(TransferSession::kTotalTimeoutProperty).toBool())
        failure = PublishedFileError::cancelledError();
    else if (error != QNetworkReply::NoError)
        failure = PublishedFileError(PublishedFileError::transport, raw->errorString());
    else if (const QByteArray rest = raw->readAll(); !rest.isEmpty()) {
        if (limit && received + rest.size() > *limit)
            failure = PublishedFileError::tooLargeError();
        else
            chain = chain.then(&platform::workerPool(), [writer, rest] { writer->append(rest); });
    }

    // Fixed before the last link is queued: a failed transfer is never committed, even if every
    // write succeeded.
    const bool keep = !failure;
    QFuture<void> closed = chain.then(&platform::workerPool(), [writer, keep] {
        assertPublishedWorkOffGuiThread();
        if (!writer->file)
            return;
        if (keep && !writer->error) {
            try {
                writer->file->commit();
            } catch (const platform::FileWriteError &failure) {
                writer->error = failure.reason();
            }
        }
        // Not committed: the writer removes its temporary file.
        writer->file.reset();
    });
    // Waited for on failure too, so the temporary file has been dealt with before the caller sees
    // the error.
    co_await closed;
    if (failure)
        throw *failure;
    if (writer->error)
        throw publishedFileError(*writer->error);
    co_return writer->path;
}

} // namespace

// ---- Life.

PublishedFileActions::PublishedFileActions(QObject *parent)
    : PublishedFileActions(Environment(), parent)
{
}

// Environment callbacks left empty get the platform's own, so the other methods call them without
// a check. The random namespace gives this object a cache folder of its own under the shared root.
PublishedFileActions::PublishedFileActions(Environment env, QObject *parent)
    : QObject(parent)
    , m_env(std::move(env))
    , m_controller(new PublishedFileQuickLookController(this))
    , m_namespace(json::uuidString(QUuid::createUuid()))
{
    if (!m_env.reveal)
        m_env.reveal = [](const QString &path) { platform::FileManager().revealFile(path); };
    if (!m_env.openURL)
        m_env.openURL = [](const QUrl &url) { platform::WebBrowser::shared().open(url); };
    if (!m_env.copyText)
        m_env.copyText = [](const QString &text) {
            if (QClipboard *clipboard = QGuiApplication::clipboard()) {
                clipboard->clear();
                clipboard->setText(text);
            }
        };
}

PublishedFileActions::~PublishedFileActions()
{
    // Runs still under way stop; their folder goes after them.
    if (!m_runs.isEmpty() || !m_cacheByID.isEmpty())
        tearDown();
}

void PublishedFileActions::setToast(design::ToastManager *toast)
{
    m_toast = toast;
}

QString PublishedFileActions::downloadsFolder() const
{
    if (!m_env.downloadsFolder.isEmpty())
        return m_env.downloadsFolder;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QDir(platform::Paths::homeDir()).filePath(u"Downloads"_qs);
    return folder;
}

QString PublishedFileActions::namespaceFolder(const QString &ns) const
{
    const QString root = m_env.cacheRoot.isEmpty()
            ? QDir(platform::Paths::cacheDir()).filePath(u"QuickLook"_qs)
            : m_env.cacheRoot;
    return QDir(root).filePath(ns);
}

bool PublishedFileActions::isFetchable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

// The signal goes out only when membership really changes, so setting the same state twice is
// silent.
void PublishedFileActions::setDownloading(const QString &id, bool on)
{
    const bool changed = on ? !m_downloadingIds.contains(id) : m_downloadingIds.contains(id);
    if (on)
        m_downloadingIds.insert(id);
    else
        m_downloadingIds.remove(id);
    if (changed)
        Q_EMIT downloadingIdsChanged();
}

void PublishedFileActions::notice(const QString &text) const
{
    if (m_toast)
        m_toast->show(text);
}

void PublishedFileActions::errorNotice(const QString &text) const
{
    if (!m_toast)
        return;
    // Already the user's words: shown as they are, not classified again.
    design::PresentedError presented;
    presented.title = text;
    m_toast->showError(presented);
}

// ---- Download and reveal.

QCoro::Task<> PublishedFileActions::download(PublishedUpload upload)
{
    // The id set is shared with runQuickLook, so a preview being fetched also makes this return at
    // once.
    if (m_downloadingIds.contains(upload.id))
        co_return;
    const QUrl url(upload.url, QUrl::StrictMode);
    if (!isFetchable(url)) {
        errorNotice(qtTrId("PublishedFiles.Download.Error.InvalidURL"));
        co_return;
    }
    QPointer<PublishedFileActions> self(this);
    const QString id = upload.id;
    setDownloading(id, true);
    notice(qtTrId("PublishedFiles.Download.Started"));
    std::optional<QString> saved;
    QString failure;
    try {
        QCoro::Task<QString> fetching = fetchPublishedFileToTemporary(url, std::nullopt, {});
        const QString temp = co_await std::move(fetching);
        // The object went away during the transfer. Nobody else knows the temporary path, so it is
        // deleted here.
        if (!self) {
            QFile::remove(temp);
            co_return;
        }
        const QString folder = downloadsFolder();
        const QString name = upload.filename;
        QFuture<PublishedWorkOutcome<QString>> moving =
                onPublishedWorker<QString>([folder, temp, name] {
                    return PublishedFileWork::saveToFolder(folder, temp, name);
                });
        PublishedWorkOutcome<QString> moved = co_await moving;
        saved = publishedValueOrThrow(std::move(moved));
    } catch (const PublishedFileError &error) {
        failure = error.message();
    }
    if (!self)
        co_return;
    // Recorded before the notice; revealInFileManager and runQuickLook look here first and skip a
    // second transfer.
    if (saved) {
        m_downloaded.insert(id, *saved);
        notice(qtTrId("PublishedFiles.Download.SuccessFormat").arg(QFileInfo(*saved).fileName()));
    } else {
        errorNotice(qtTrId("PublishedFiles.Download.Error.Format").arg(failure));
    }
    setDownloading(id, false);
}

QCoro::Task<> PublishedFileActions::revealInFileManager(PublishedUpload upload)
{
    QPointer<PublishedFileActions> self(this);
    if (!m_downloaded.contains(upload.id)) {
        QCoro::Task<> downloading = download(upload);
        co_await std::move(downloading);
        if (!self)
            co_return;
    }
    // Looked up again because download reports failures by notice, not by exception: without an
    // entry there is nothing to reveal.
    if (const auto found = m_downloaded.constFind(upload.id); found != m_downloaded.cend())
        m_env.reveal(*found);
}

void PublishedFileActions::copyLink(const PublishedUpload &upload)
{
    m_env.copyText(upload.url);
    notice(qtTrId("PublishedFiles.Row.Copied"));
}

void PublishedFileActions::openInBrowser(const PublishedUpload &upload)
{
    const QUrl url(upload.url, QUrl::StrictMode);
    if (isFetchable(url))
        m_env.openURL(url);
}

// ---- Quick Look.

void PublishedFileActions::startQuickLook(const PublishedUpload &upload)
{
    // One run per upload: asking again while it is under way does nothing.
    if (m_runs.contains(upload.id))
        return;
    auto run = std::make_shared<Run>();
    run->token = QUuid::createUuid();
    // Entered before the coroutine starts, because a QCoro task runs at once up to its first wait
    // and may already finish, and remove the entry, inside this call.
    m_runs.insert(upload.id, run);
    runQuickLook(this, upload, run);
}

// Static, with a QPointer, so it can outlive the object. Up to the first co_await it runs inside
// startQuickLook and uses self unchecked; after that self may be null. Sources are tried in order:
// the downloaded file, the cache, then the network. Every way out calls finish, which tearDown
// relies on to count its runs.
QCoro::Task<> PublishedFileActions::runQuickLook(QPointer<PublishedFileActions> self,
                                                 PublishedUpload upload, std::shared_ptr<Run> run)
{
    const QString id = upload.id;
    const auto finish = [&] {
        if (self) {
            // The token must match: after tearDown the map may hold a newer run under the same id,
            // which this one must not remove.
            if (const auto found = self->m_runs.constFind(id);
                found != self->m_runs.cend() && (*found)->token == run->token)
                self->m_runs.remove(id);
            Q_EMIT self->quickLookRunEnded(id);
        }
        if (run->onEnd)
            run->onEnd();
    };

    if (const auto found = self->m_downloaded.constFind(id); found != self->m_downloaded.cend()) {
        self->m_controller->show(QUrl::fromLocalFile(*found));
        finish();
        co_return;
    }
    if (const auto found = self->m_cacheByID.constFind(id); found != self->m_cacheByID.cend()) {
        self->touchQuickLookCache(id);
        self->m_controller->show(QUrl::fromLocalFile(*found));
        finish();
        co_return;
    }
    const qint64 limit = self->m_env.byteLimit;
    // The size in the record spares a pointless transfer. The limit is applied again to the bytes
    // received and to the finished file.
    if (upload.size > limit) {
        self->errorNotice(qtTrId("PublishedFiles.Download.Error.Format")
                                  .arg(PublishedFileError::tooLargeError().message()));
        finish();
        co_return;
    }
    const QUrl url(upload.url, QUrl::StrictMode);
    if (self->m_downloadingIds.contains(id) || !isFetchable(url)) {
        finish();
        co_return;
    }
    self->setDownloading(id, true);
    // Fixed now, since tearDown changes the namespace. A run that is cancelled later still writes
    // into the old folder, which is deleted after it ends.
    const QString folder = self->namespaceFolder(self->m_namespace);

    std::optional<QString> failure;
    try {
        QCoro::Task<QString> fetching = fetchPublishedFileToTemporary(
                url, limit, [run](QNetworkReply *reply) { run->reply = reply; });
        const QString temp = co_await std::move(fetching);
        const QString name = upload.filename;
        QFuture<PublishedWorkOutcome<QString>> placing =
                onPublishedWorker<QString>([folder, id, name, temp] {
                    return PublishedFileWork::placeInCache(folder, id, name, temp);
                });
        PublishedWorkOutcome<QString> placed = co_await placing;
        const QString cached = publishedValueOrThrow(std::move(placed));
        QFuture<PublishedWorkOutcome<qint64>> measuring =
                onPublishedWorker<qint64>([cached] { return PublishedFileWork::fileSize(cached); });
        PublishedWorkOutcome<qint64> measured = co_await measuring;
        const qint64 size = publishedValueOrThrow(std::move(measured));
        const bool tooLarge = size > limit;
        // Checked after the last wait before the cache is touched. A file that will not be
        // registered is deleted first, because no cache entry would ever lead to its removal.
        if (tooLarge || run->cancelled || !self) {
            QFuture<PublishedWorkOutcome<bool>> removing = onPublishedWorker<bool>([cached] {
                PublishedFileWork::removeFiles({cached});
                return true;
            });
            co_await removing;
            throw tooLarge ? PublishedFileError::tooLargeError()
                           : PublishedFileError::cancelledError();
        }
        const QStringList evicted = self->registerQuickLookCache(id, cached, size);
        if (run->cancelled)
            throw PublishedFileError::cancelledError();
        self->m_controller->show(QUrl::fromLocalFile(cached));
        if (!evicted.isEmpty()) {
            QFuture<PublishedWorkOutcome<bool>> removing = onPublishedWorker<bool>([evicted] {
                PublishedFileWork::removeFiles(evicted);
                return true;
            });
            co_await removing;
        }
    } catch (const PublishedFileError &error) {
        // Cancelled runs end without a notice, even when the abort surfaced as some other error.
        if (error.code() != PublishedFileError::cancelled && !run->cancelled)
            failure = error.message();
    }
    if (self) {
        if (failure)
            self->errorNotice(qtTrId("PublishedFiles.Download.Error.Format").arg(*failure));
        self->setDownloading(id, false);
    }
    finish();
}

// Moves the id to the back, the most recently used end. Removing it first keeps each id in the
// order once.
void PublishedFileActions::touchQuickLookCache(const QString &id)
{
    m_cacheOrder.removeAll(id);
    m_cacheOrder.append(id);
}

// Keeps paths, sizes and order in step, dropping an evicted id from all three. The files
// themselves are only returned, so that the caller can delete them on the worker pool. The new
// entry sits at the back and is therefore the last to be evicted.
QStringList PublishedFileActions::registerQuickLookCache(const QString &id, const QString &path,
                                                         qint64 size)
{
    m_cacheByID.insert(id, path);
    m_cacheSizes.insert(id, size);
    touchQuickLookCache(id);
    const QStringList evictedIDs = PublishedFileWork::quickLookEvictions(
            m_cacheOrder, m_cacheSizes, quickLookCacheEntryLimit, m_env.byteLimit);
    QStringList files;
    for (const QString &evicted : evictedIDs) {
        m_cacheOrder.removeAll(evicted);
        m_cacheSizes.remove(evicted);
        if (const QString file = m_cacheByID.take(evicted); !file.isEmpty())
            files.append(file);
    }
    return files;
}

void PublishedFileActions::tearDown()
{
    m_controller->close();
    // Copied before the map is cleared, as the runs still have to be cancelled below.
    const QList<std::shared_ptr<Run>> runs = m_runs.values();
    const QString oldNamespace = m_namespace;
    // Previews started from here on use a fresh folder and are untouched by the removal of the old
    // one.
    m_namespace = json::uuidString(QUuid::createUuid());
    m_runs.clear();
    m_cacheByID.clear();
    m_cacheSizes.clear();
    m_cacheOrder.clear();

    const QString folder = namespaceFolder(oldNamespace);
    QPointer<PublishedFileActions> self(this);
    const auto removeFolder = [folder, oldNamespace, self] {
        QFuture<bool> removing = QtConcurrent::run(&platform::workerPool(), [folder] {
            assertPublishedWorkOffGuiThread();
            return PublishedFileWork::removeFolder(folder);
        });
        // Continues on the application object's thread, so the signal is not sent from the pool.
        // That object serves as the context because this one may be gone by then.
        removing.then(QCoreApplication::instance(), [self, oldNamespace](bool removed) {
            if (!removed)
                qCWarning(publishedActionsLog) << "A preview cache folder could not be removed";
            if (self)
                Q_EMIT self->namespaceRemoved(oldNamespace);
        });
    };
    if (runs.isEmpty()) {
        removeFolder();
        return;
    }
    // Starts at the full count before any abort, so a run that ends during the loop cannot bring
    // it to zero early. With two runs it goes from 2 to 1 to 0, and only the last one removes the
    // folder.
    auto pending = std::make_shared<qsizetype>(runs.size());
    for (const std::shared_ptr<Run> &run : runs) {
        // The flag and the callback are set before the abort, which can finish the reply at once.
        // A run that is past its transfer has nothing left to abort and notices the flag after its
        // next file step.
        run->cancelled = true;
        run->onEnd = [pending, removeFolder] {
            if (--*pending == 0)
                removeFolder();
        };
        if (run->reply)
            run->reply->abort();
    }
}

} // namespace vantor::app

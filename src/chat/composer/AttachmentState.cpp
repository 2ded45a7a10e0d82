/*
 * Holds the attachments waiting to be sent with a message and shows them to views as a list model.
 * Images are kept as bytes and files as paths; adding one checks the limits first and reports a
 * refusal through the last error. Changes build a new list and hand it to setPending, which works
 * out the row signals. File thumbnails arrive later from tasks tied to an entry's id, each with a
 * shared flag that cancels it. Sending turns the entries into content blocks and records, and
 * restoring turns such records back into entries, with the slow work on a worker thread.
 */
#include "chat/composer/AttachmentState.h"

#include "chat/composer/AttachmentPresentation.h"
#include "chat/composer/TemporaryImages.h"
#include "core/Json.h"
#include "platform/Log.h"
#include "platform/Thumbnails.h"

#include <QFileInfo>
#include <QPointer>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include <algorithm>

VANTOR_DEFINE_LOG(lcAttachments, "chat.composer.attachments")

namespace vantor {

namespace {

constexpr int maxImages = AttachmentLimits::maxImagesPerMessage;
constexpr int maxAttachments = AttachmentLimits::maxAttachmentsPerMessage;
constexpr qint64 megabyte = 1048576;

QString newId()
{
    return json::uuidString(QUuid::createUuid());
}

std::optional<QByteArray> decodedThumbnail(const std::optional<QString> &base64)
{
    if (!base64)
        return std::nullopt;
    // Strict decoding: malformed text gives no thumbnail, where the default mode would skip the
    // bad characters and return damaged bytes.
    auto decoded = QByteArray::fromBase64Encoding(base64->toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

std::optional<QString> encodedThumbnail(const std::optional<QByteArray> &thumbnail)
{
    if (!thumbnail)
        return std::nullopt;
    return QString::fromLatin1(thumbnail->toBase64());
}

// Expects the extension in lower case and without its period, as addFile passes it.
QString kindLabel(const QString &extension)
{
    if (AttachmentLimits::imageExtensions().contains(extension))
        return qtTrId("Image");
    if (AttachmentLimits::richDocumentExtensions().contains(extension))
        return qtTrId("Document");
    return qtTrId("File");
}

// A file's thumbnail task. It holds the state only through `apply`, which
// checks that the state still exists; a cancelled task drops its result.
QCoro::Task<> runThumbnailTask(AttachmentState::FileThumbnailer thumbnailer, QUrl url,
                               std::shared_ptr<bool> cancelled,
                               std::function<void(std::optional<QByteArray>)> apply)
{
    // Stays empty when the thumbnailer throws. The failure is logged and `apply` still runs, since
    // it is what ends the entry's loading state.
    std::optional<QByteArray> thumbnail;
    try {
        QCoro::Task<std::optional<QByteArray>> making =
                thumbnailer(url, AttachmentLimits::thumbnailMaxPixelSize);
        thumbnail = co_await making;
    } catch (const std::exception &e) {
        qCWarning(lcAttachments).noquote()
                << platform::LogLine(u"attachments"_qs, u"thumbnail failed"_qs)
                           .kv(u"reason", QString::fromUtf8(e.what()));
    }
    // Read after the await, because the entry may have been removed while the thumbnail was being
    // made. The flag is a plain bool without locking, so it has to be set and read on the same
    // thread.
    if (*cancelled)
        co_return;
    apply(std::move(thumbnail));
}

} // namespace

AttachmentState::AttachmentState(QObject *parent)
    : QAbstractListModel(parent)
    , m_thumbnailer([](QUrl url, double size) {
        return ThumbnailGenerator::thumbnailData(std::move(url), size);
    })
{
}

AttachmentState::~AttachmentState()
{
    cancelAllThumbnailTasks();
}

int AttachmentState::imageCount() const
{
    return int(std::count_if(m_pending.cbegin(), m_pending.cend(), [](const PendingAttachment &p) {
        return p.kind == Attachment::Kind::image;
    }));
}

// Replaces the list and tells the views the smallest change that fits, so callers can build a
// whole new list without tracking rows. From [A, B, C] to [A, C] the head is 1 and the tail is 1,
// which leaves one old row and no new one: row 1 is removed and the others keep their delegates.
void AttachmentState::setPending(QList<PendingAttachment> pending)
{
    if (pending == m_pending)
        return;
    // The rows that differ lie between the common head and the common tail.
    const qsizetype oldSize = m_pending.size();
    const qsizetype newSize = pending.size();
    qsizetype head = 0;
    while (head < oldSize && head < newSize && m_pending[head] == pending[head])
        ++head;
    qsizetype tail = 0;
    // The tail must not run into the head, or equal entries would be counted twice. From [X, X] to
    // [X] the head is 1 and the tail stays 0, so one row is removed; without the bounds the new
    // middle would be -1.
    while (tail < oldSize - head && tail < newSize - head
           && m_pending[oldSize - 1 - tail] == pending[newSize - 1 - tail])
        ++tail;
    const qsizetype oldMiddle = oldSize - head - tail;
    const qsizetype newMiddle = newSize - head - tail;
    // Equal count and equal ids mean that the same entries changed in content, as when a thumbnail
    // arrives, so dataChanged is enough.
    bool sameIds = oldMiddle == newMiddle;
    for (qsizetype i = 0; sameIds && i < oldMiddle; ++i)
        sameIds = m_pending[head + i].id == pending[head + i].id;

    // The two middles cannot both be 0, since equal lists returned at the top, so the row ranges
    // below are never empty. The assignment sits between the begin and end calls because views may
    // read the model in both.
    if (oldMiddle == 0) {
        beginInsertRows({}, int(head), int(head + newMiddle - 1));
        m_pending = std::move(pending);
        endInsertRows();
    } else if (newMiddle == 0) {
        beginRemoveRows({}, int(head), int(head + oldMiddle - 1));
        m_pending = std::move(pending);
        endRemoveRows();
    } else if (sameIds) {
        m_pending = std::move(pending);
        Q_EMIT dataChanged(index(int(head)), index(int(head + newMiddle - 1)));
    } else {
        // Entries replaced by others, such as [A, B] to [A, C, D], fit no single insertion or
        // removal.
        beginResetModel();
        m_pending = std::move(pending);
        endResetModel();
    }
    // Comes after the model's own signals, so a listener finds the rows already up to date.
    Q_EMIT pendingChanged();
}

void AttachmentState::setLastError(std::optional<QString> error)
{
    if (error == m_lastError)
        return;
    m_lastError = std::move(error);
    Q_EMIT lastErrorChanged();
}

void AttachmentState::setLastErrorText(const QString &text)
{
    // A QString property has no absent value, so empty text clears the error.
    setLastError(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
}

void AttachmentState::append(PendingAttachment entry)
{
    QList<PendingAttachment> next = m_pending;
    next.append(std::move(entry));
    setPending(std::move(next));
}

void AttachmentState::addImage(const QByteArray &bytes, const QString &filename,
                               const QString &mimeType)
{
    // Clearing first means that a successful add also takes away the message of an earlier
    // refusal.
    setLastError(std::nullopt);
    if (imageCount() >= maxImages) {
        setLastError(qtTrId("Maximum %lld images per message").arg(maxImages));
        return;
    }
    if (bytes.size() > maxInlineImageBytes) {
        setLastError(qtTrId("Image too large: %@. Max %lld MB for inline paste.")
                             .arg(AttachmentPresentation::formatByteSize(bytes.size()))
                             .arg(maxInlineImageBytes / megabyte));
        return;
    }
    if (count() >= maxAttachments) {
        setLastError(qtTrId("Maximum %lld attachments per message").arg(maxAttachments));
        return;
    }
    // For an image `data` holds the image bytes, while addFile stores a UTF-8 path there; readers
    // must look at `kind` first. With the bytes at hand the thumbnail is made right here, so the
    // entry starts with no loading state and needs no task.
    append({newId(), filename, mimeType, bytes.size(), bytes,
            ThumbnailGenerator::imageThumbnailData(bytes, AttachmentLimits::thumbnailMaxPixelSize),
            Attachment::Kind::image, false});
}

void AttachmentState::addFile(const QUrl &fileURL)
{
    setLastError(std::nullopt);
    const QString path = fileURL.toLocalFile();
    const QString name = QFileInfo(path).fileName();
    const QString extension = AttachmentPresentation::pathExtension(name).toLower();
    if (AttachmentLimits::imageExtensions().contains(extension) && imageCount() >= maxImages) {
        setLastError(qtTrId("Maximum %lld images per message").arg(maxImages));
        return;
    }
    if (count() >= maxAttachments) {
        setLastError(qtTrId("Maximum %lld attachments per message").arg(maxAttachments));
        return;
    }
    const QFileInfo info(path);
    // Directories are taken before the size checks. They count as 0 bytes towards the total and
    // start no thumbnail task.
    if (!path.isEmpty() && info.isDir()) {
        append({newId(), name, QStringLiteral("inode/directory"), 0, path.toUtf8(), std::nullopt,
                Attachment::Kind::fileRef, false});
        return;
    }
    // toLocalFile() gives an empty path for a URL that is not a local file, so such URLs end here
    // too.
    if (path.isEmpty() || !info.exists()) {
        setLastError(qtTrId("Cannot read file"));
        return;
    }
    const qint64 size = info.size();
    if (size > AttachmentLimits::maxFileBytes) {
        setLastError(
                qtTrId("%@ too large: %@. Max %lld MB for .%@ files.")
                        .arg(kindLabel(extension), AttachmentPresentation::formatByteSize(size))
                        .arg(AttachmentLimits::maxFileBytes / megabyte)
                        .arg(extension));
        return;
    }
    // Starts from the new file, then adds what is pending, pasted images included. A total equal
    // to the limit still passes.
    qint64 total = size;
    for (const PendingAttachment &p : std::as_const(m_pending))
        total += p.byteSize;
    if (total > AttachmentLimits::maxTotalBytes) {
        setLastError(qtTrId("Total attachments too large (max %lld MB)")
                             .arg(AttachmentLimits::maxTotalBytes / megabyte));
        return;
    }
    const QString id = newId();
    // The entry joins the list before its task starts, because applyThumbnail looks it up by id
    // and drops a result it finds no entry for.
    append({id, name, Attachment::mimeTypeForExtension(extension), size, path.toUtf8(),
            std::nullopt, Attachment::Kind::fileRef, true});

    // Shared by the task and m_thumbnailTasks, and registered before the call below. A QCoro task
    // runs at once, so a thumbnailer that finishes without suspending reaches applyThumbnail
    // during that call; registering afterwards would leave an entry for a finished task.
    auto cancelled = std::make_shared<bool>(false);
    setThumbnailTask(id, cancelled);
    // The task is not kept: it ends by itself and frees itself.
    runThumbnailTask(m_thumbnailer, QUrl::fromLocalFile(path), cancelled,
                     [self = QPointer<AttachmentState>(this), id](std::optional<QByteArray> data) {
                         if (self)
                             self->applyThumbnail(std::move(data), id);
                     });
}

void AttachmentState::setThumbnailTask(const QString &id, std::shared_ptr<bool> cancelled)
{
    // An earlier task for the same id is cancelled first, so its late result cannot overwrite the
    // newer one.
    cancelThumbnailTask(id);
    m_thumbnailTasks.insert(id, std::move(cancelled));
}

void AttachmentState::cancelThumbnailTask(const QString &id)
{
    // take() gives a null pointer for an id without a task, such as an image, a folder or a file
    // whose thumbnail is done, and nothing happens.
    if (const auto task = m_thumbnailTasks.take(id))
        *task = true;
}

void AttachmentState::cancelAllThumbnailTasks()
{
    // The tasks are not stopped: each one still runs to its end, sees its flag and drops the
    // result.
    for (const auto &task : std::as_const(m_thumbnailTasks))
        *task = true;
    m_thumbnailTasks.clear();
}

void AttachmentState::applyThumbnail(std::optional<QByteArray> thumbnail, const QString &id)
{
    const auto found = std::find_if(m_pending.cbegin(), m_pending.cend(),
                                    [&](const PendingAttachment &p) { return p.id == id; });
    // The list may have been replaced while the thumbnail was being made.
    if (found == m_pending.cend())
        return;
    // A failed thumbnail comes in as nullopt and must get past this test while the entry is
    // loading, or its loading state would never end.
    if (!found->isLoadingThumbnail && found->thumbnailData == thumbnail)
        return;
    QList<PendingAttachment> next = m_pending;
    // `found` points into m_pending, so it serves as an offset into the copy. It becomes invalid
    // once setPending replaces the list.
    PendingAttachment &entry = next[found - m_pending.cbegin()];
    entry.thumbnailData = std::move(thumbnail);
    entry.isLoadingThumbnail = false;
    setPending(std::move(next));
    m_thumbnailTasks.remove(id);
}

void AttachmentState::remove(const QString &id)
{
    // Cancelled before the row goes, so a thumbnail still in the making is dropped.
    cancelThumbnailTask(id);
    QList<PendingAttachment> next = m_pending;
    next.removeIf([&](const PendingAttachment &p) { return p.id == id; });
    setPending(std::move(next));
}

void AttachmentState::removeAll()
{
    cancelAllThumbnailTasks();
    setPending({});
}

AttachmentState::SendPayload AttachmentState::makeSendPayload(const QString &text) const
{
    // Encodes and writes the images on the calling thread; makeSendPayloadInBackground does the
    // same work on a worker.
    return buildSendPayload(m_pending, text);
}

QCoro::Task<AttachmentState::SendPayload>
AttachmentState::makeSendPayloadInBackground(QString text) const
{
    // The entries are copied (their bytes are shared, not duplicated), so the
    // list may change while the worker encodes.
    QFuture<SendPayload> future = QtConcurrent::run([entries = m_pending, text = std::move(text)] {
        return buildSendPayload(entries, text);
    });
    // Nothing of the object is used after this await, so the state may be destroyed while the
    // worker runs. The payload reflects the list as it was when the call was made.
    co_return co_await future;
}

// Builds content blocks and attachment records in the order of the entries, with the text as the
// first block when there is any. Text and two entries give three blocks and two records. Being
// static and working on its arguments, it can run on a worker without touching the model.
AttachmentState::SendPayload
AttachmentState::buildSendPayload(const QList<PendingAttachment> &entries, const QString &text)
{
    SendPayload payload;
    if (!text.isEmpty())
        payload.contentBlocks.append(ContentBlockPayload::text(text));
    for (const PendingAttachment &p : entries) {
        Attachment record;
        record.id = p.id;
        record.kind = p.kind;
        record.filename = p.filename;
        record.mimeType = p.mimeType;
        record.byteSize = p.byteSize;
        record.thumbnailData = encodedThumbnail(p.thumbnailData);
        // A file is sent as its path, name and size; its contents are not read here.
        if (p.kind == Attachment::Kind::fileRef) {
            const QString path = QString::fromUtf8(p.data);
            payload.contentBlocks.append(
                    ContentBlockPayload::fileRef(path, p.filename, p.byteSize));
            record.filePath = path;
        } else {
            // Base64 turns 3 bytes into 4 characters, so a 3 MB image becomes about 4 MB of text
            // in the block.
            payload.contentBlocks.append(
                    ContentBlockPayload::image(p.mimeType, QString::fromLatin1(p.data.toBase64())));
            // The record carries a path in place of the image bytes; restoredPendingAttachment
            // reads the image back through it.
            record.filePath = TemporaryImages::write(
                    p.data, p.id, TemporaryImages::safeExtension(p.filename, p.mimeType));
        }
        payload.attachments.append(std::move(record));
    }
    return payload;
}

// The reverse of the records buildSendPayload makes. The record's id is kept, and the entry is not
// marked as loading because no thumbnail task is started for it.
std::optional<AttachmentState::PendingAttachment>
AttachmentState::restoredPendingAttachment(const Attachment &record)
{
    const std::optional<QByteArray> thumbnail = decodedThumbnail(record.thumbnailData);
    const bool hasPath = record.filePath && !record.filePath->isEmpty();
    if (record.kind == Attachment::Kind::fileRef) {
        // The path is all a file reference consists of, so a record without one cannot be
        // restored.
        if (!hasPath)
            return std::nullopt;
        return PendingAttachment {record.id,
                                  record.filename,
                                  record.mimeType,
                                  record.byteSize,
                                  record.filePath->toUtf8(),
                                  thumbnail,
                                  Attachment::Kind::fileRef,
                                  false};
    }
    if (hasPath) {
        // When the stored image cannot be read, control falls through to the thumbnail below.
        if (std::optional<QByteArray> bytes = TemporaryImages::readStored(*record.filePath)) {
            return PendingAttachment {
                    record.id,         record.filename, record.mimeType,         record.byteSize,
                    std::move(*bytes), thumbnail,       Attachment::Kind::image, false};
        }
    }
    if (!thumbnail)
        return std::nullopt;
    // The thumbnail takes the place of the lost image, so the MIME type and size describe the
    // thumbnail and not the original; the block sent later then matches its bytes.
    return PendingAttachment {
            record.id,  record.filename, QStringLiteral("image/png"), thumbnail->size(),
            *thumbnail, thumbnail,       Attachment::Kind::image,     false};
}

QList<AttachmentState::PendingAttachment>
AttachmentState::restoredEntries(const QList<Attachment> &records)
{
    QList<PendingAttachment> entries;
    // Records that cannot be restored are left out, and the others keep their order.
    for (const Attachment &record : records) {
        if (auto entry = restoredPendingAttachment(record))
            entries.append(std::move(*entry));
    }
    return entries;
}

QCoro::Task<> AttachmentState::appendAttachments(QList<Attachment> attachments)
{
    QPointer<AttachmentState> self(this);
    // Stored images are read from disk, so the records are rebuilt off the
    // GUI thread. The future is named before it is awaited (GCC 12).
    QFuture<QList<PendingAttachment>> converting =
            QtConcurrent::run([attachments] { return restoredEntries(attachments); });
    QList<PendingAttachment> entries = co_await converting;
    // The state may have been destroyed during the await, so from here on members are reached
    // through `self` and never through `this`.
    if (!self || entries.isEmpty())
        co_return;
    // The pending list is read after the await, so entries added in the meantime are kept.
    QList<PendingAttachment> combined = self->m_pending + entries;
    // Pending entries come first in the combined list, so the cut falls on the end of the appended
    // ones. With a cap of 10, 8 pending and 5 restored entries, 3 are dropped and the message says
    // so.
    if (combined.size() > maxAttachments) {
        const qsizetype dropped = combined.size() - maxAttachments;
        combined.resize(maxAttachments);
        self->setPending(std::move(combined));
        self->setLastError(qtTrId("Dropped %lld attachment(s) — message cap reached").arg(dropped));
    } else {
        self->setPending(std::move(combined));
    }
}

QCoro::Task<> AttachmentState::restoreAttachments(QList<Attachment> attachments)
{
    // Cancelled before the await, since the whole list is about to be replaced and results for the
    // old entries are no longer wanted.
    cancelAllThumbnailTasks();
    QPointer<AttachmentState> self(this);
    QFuture<QList<PendingAttachment>> converting =
            QtConcurrent::run([attachments] { return restoredEntries(attachments); });
    QList<PendingAttachment> entries = co_await converting;
    // Unlike in appendAttachments, an empty result is applied as well and clears the list. Entries
    // added during the await are replaced too.
    if (self)
        self->setPending(std::move(entries));
}

int AttachmentState::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is one of the rows, and rows have no children.
    return parent.isValid() ? 0 : int(m_pending.size());
}

QVariant AttachmentState::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_pending.size())
        return {};
    const PendingAttachment &p = m_pending[index.row()];
    switch (role) {
    case AttachmentIdRole:
        return p.id;
    case Qt::DisplayRole:
    case FilenameRole:
        return p.filename;
    case MimeTypeRole:
        return p.mimeType;
    case ByteSizeRole:
        return p.byteSize;
    case IsImageRole:
        return p.kind == Attachment::Kind::image;
    case ThumbnailSourceRole:
        // The chip draws the small PNG straight from a data address.
        return p.thumbnailData ? QStringLiteral("data:image/png;base64,")
                        + QString::fromLatin1(p.thumbnailData->toBase64())
                               : QString();
    case IsLoadingThumbnailRole:
        return p.isLoadingThumbnail;
    // The symbol and the subtitle are derived on each read, so they need no storage and follow any
    // change of the entry.
    case FileKindSymbolRole:
        return AttachmentPresentation::fileKindSymbol(p.filename, p.mimeType);
    case SubtitleRole:
        return AttachmentPresentation::subtitle(p.filename, p.mimeType, p.byteSize);
    default:
        return {};
    }
}

QHash<int, QByteArray> AttachmentState::roleNames() const
{
    // DisplayRole also gives the file name but has no name here, so QML delegates reach it as
    // `filename`. These names are what delegates bind to, so a renamed one has to change there
    // too.
    return {{AttachmentIdRole, "attachmentId"},
            {FilenameRole, "filename"},
            {MimeTypeRole, "mimeType"},
            {ByteSizeRole, "byteSize"},
            {IsImageRole, "isImage"},
            {ThumbnailSourceRole, "thumbnailSource"},
            {IsLoadingThumbnailRole, "isLoadingThumbnail"},
            {FileKindSymbolRole, "fileKindSymbol"},
            {SubtitleRole, "subtitle"}};
}

} // namespace vantor

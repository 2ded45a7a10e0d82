#pragma once

#include "core/ChatContent.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {

// What a user has staged for the next message besides its text: images held
// in memory, files and folders. It enforces the per-message caps and size
// limits, makes small thumbnails, reports every refusal as one message in
// `lastError`, and turns the staged list into what is sent. Lives on the GUI
// thread; file thumbnails and the reading back of stored images run off it.
//
// As a list model it gives one row per pending attachment, for the chips.
class AttachmentState : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    // The message of the last refusal; empty when there is none to report.
    Q_PROPERTY(QString lastError READ lastErrorText WRITE setLastErrorText NOTIFY lastErrorChanged)
    Q_PROPERTY(int count READ count NOTIFY pendingChanged)
    Q_PROPERTY(int imageCount READ imageCount NOTIFY pendingChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY pendingChanged)

public:
    static constexpr qint64 maxInlineImageBytes = 20LL * 1048576LL;

    struct PendingAttachment
    {
        QString id;
        QString filename;
        QString mimeType;
        qint64 byteSize = 0;
        // Images: the encoded image. Files and folders: the UTF-8 path.
        QByteArray data;
        // PNG, longer side at most 200 pixels.
        std::optional<QByteArray> thumbnailData;
        Attachment::Kind kind = Attachment::Kind::fileRef;
        bool isLoadingThumbnail = false;

        bool operator==(const PendingAttachment &) const = default;
    };

    struct SendPayload
    {
        QList<Attachment> attachments;
        QList<ContentBlockPayload> contentBlocks;
    };

    // Makes a file's thumbnail (PNG bytes, or none) for a file URL and a
    // maximum pixel size. Tests replace it.
    using FileThumbnailer = std::function<QCoro::Task<std::optional<QByteArray>>(QUrl, double)>;

    enum Role {
        AttachmentIdRole = Qt::UserRole + 1,
        FilenameRole,
        MimeTypeRole,
        ByteSizeRole,
        IsImageRole,
        ThumbnailSourceRole,
        IsLoadingThumbnailRole,
        FileKindSymbolRole,
        SubtitleRole,
    };

    explicit AttachmentState(QObject *parent = nullptr);
    ~AttachmentState() override;

    const QList<PendingAttachment> &pending() const { return m_pending; }
    // Replaces the list; an equal list changes nothing.
    void setPending(QList<PendingAttachment> pending);

    const std::optional<QString> &lastError() const { return m_lastError; }
    void setLastError(std::optional<QString> error);
    QString lastErrorText() const { return m_lastError.value_or(QString()); }
    void setLastErrorText(const QString &text);

    bool isEmpty() const { return m_pending.isEmpty(); }
    int count() const { return int(m_pending.size()); }
    int imageCount() const;
    // Ids of entries whose thumbnail is still being made.
    QStringList thumbnailTaskIds() const { return m_thumbnailTasks.keys(); }

    // One in-memory image, or a refusal in lastError.
    Q_INVOKABLE void addImage(const QByteArray &bytes, const QString &filename,
                              const QString &mimeType);
    // One file or folder reference, or a refusal in lastError; a file's
    // thumbnail is made in the background.
    Q_INVOKABLE void addFile(const QUrl &fileURL);
    // Cancels the entry's thumbnail and removes every entry with that id.
    Q_INVOKABLE void remove(const QString &id);
    // Cancels every thumbnail and empties the list; lastError stays.
    Q_INVOKABLE void removeAll();

    // The records and content blocks of a message with `text` (used as given;
    // a text block comes first when it is not empty). Writes each image to the
    // temporary image folder; the list itself is not changed.
    SendPayload makeSendPayload(const QString &text) const;
    // The same payload for the entries as they are now, built on a worker
    // thread: encoding a large picture and writing its temporary copy takes
    // long enough to freeze the window.
    QCoro::Task<SendPayload> makeSendPayloadInBackground(QString text) const;
    // Whether sending has pictures to encode (files travel as paths).
    bool holdsImages() const { return imageCount() > 0; }

    // Rebuilds entries from sent records off the GUI thread and appends them,
    // keeping the first 20 and reporting how many were dropped.
    QCoro::Task<> appendAttachments(QList<Attachment> attachments);
    // Cancels every thumbnail and replaces the list with entries rebuilt from
    // the records (no cap, no message).
    QCoro::Task<> restoreAttachments(QList<Attachment> attachments);

    // An entry for a sent record, or none (a file without a path; an image
    // whose file is unreadable and that has no thumbnail). Reads files.
    static std::optional<PendingAttachment> restoredPendingAttachment(const Attachment &record);

    void setFileThumbnailer(FileThumbnailer thumbnailer) { m_thumbnailer = std::move(thumbnailer); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void pendingChanged();
    void lastErrorChanged();

private:
    void append(PendingAttachment entry);
    void setThumbnailTask(const QString &id, std::shared_ptr<bool> cancelled);
    void cancelThumbnailTask(const QString &id);
    void cancelAllThumbnailTasks();
    void applyThumbnail(std::optional<QByteArray> thumbnail, const QString &id);
    static QList<PendingAttachment> restoredEntries(const QList<Attachment> &records);
    static SendPayload buildSendPayload(const QList<PendingAttachment> &entries,
                                        const QString &text);

    QList<PendingAttachment> m_pending;
    std::optional<QString> m_lastError;
    // A task's handle is its cancellation flag, shared with the running task.
    QHash<QString, std::shared_ptr<bool>> m_thumbnailTasks;
    FileThumbnailer m_thumbnailer;
};

} // namespace vantor

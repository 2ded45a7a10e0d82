/*
 * Turns a message's attachments into rows with unique keys and serves their fields to delegates by
 * role; setAttachments() replaces the whole list through the base model's setRows().
 */
#include "chat/composer/SentAttachmentListModel.h"

#include <QSet>

namespace vantor {

QVariant SentAttachmentListModel::data(const QModelIndex &index, int role) const
{
    const SentAttachmentRow *row = rowAt(index);
    if (!row)
        return {};
    const Attachment &attachment = row->attachment;
    switch (role) {
    case AttachmentIDRole:
        return attachment.id;
    case FilenameRole:
        return attachment.filename;
    case ByteSizeRole:
        // QML numbers are doubles, which hold whole numbers exactly up to 2^53.
        return double(attachment.byteSize);
    case FilePathRole:
        return attachment.filePath.value_or(QString());
    case ThumbnailDataRole:
        return attachment.thumbnailData.value_or(QString());
    case HasThumbnailRole:
        // Tells a missing thumbnail from an empty one, since the data role gives an empty string
        // for both.
        return attachment.thumbnailData.has_value();
    default:
        return {};
    }
}

QHash<int, QByteArray> SentAttachmentListModel::roleNames() const
{
    return {{AttachmentIDRole, "attachmentID"},   {FilenameRole, "filename"},
            {ByteSizeRole, "byteSize"},           {FilePathRole, "filePath"},
            {ThumbnailDataRole, "thumbnailData"}, {HasThumbnailRole, "hasThumbnail"}};
}

void SentAttachmentListModel::setAttachments(const QList<Attachment> &attachments)
{
    QList<SentAttachmentRow> rows;
    rows.reserve(attachments.size());
    QSet<QString> taken;
    for (qsizetype at = 0; at < attachments.size(); ++at) {
        const QString &id = attachments.at(at).id;
        // The first row with an id keeps it as its key, and an empty or repeated id falls back to
        // the position: ids "a", "" and "a" give "a", "#1" and "#2".
        const QString key = id.isEmpty() || taken.contains(id) ? QStringLiteral("#%1").arg(at) : id;
        taken.insert(key);
        rows.append({key, attachments.at(at)});
    }
    // Read before setRows() replaces the rows, so that countChanged is emitted only when the
    // length differs.
    const qsizetype before = m_rows.size();
    setRows(std::move(rows));
    if (m_rows.size() != before)
        Q_EMIT countChanged();
}

} // namespace vantor

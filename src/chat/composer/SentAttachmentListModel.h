#pragma once

#include "core/ChatContent.h"
#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// One attachment of a sent message with its key in the strip.
struct SentAttachmentRow
{
    QString key;
    Attachment attachment;
    bool operator==(const SentAttachmentRow &) const = default;
};

// The attachments of a sent message as its strip shows them, in the
// message's order, keyed by the attachment's id (by its place for one
// without an id of its own).
class SentAttachmentListModel : public design::KeyedRowsModel<SentAttachmentRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A message row's state fills its attachments")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        AttachmentIDRole = Qt::UserRole + 1,
        FilenameRole,
        ByteSizeRole,
        // Empty without a file.
        FilePathRole,
        // Base64 of the embedded thumbnail; empty without one.
        ThumbnailDataRole,
        HasThumbnailRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }

    void setAttachments(const QList<Attachment> &attachments);

Q_SIGNALS:
    void countChanged();

private:
    using KeyedRowsModel::setRows;
    QString keyOf(const SentAttachmentRow &row) const override { return row.key; }
};

} // namespace vantor

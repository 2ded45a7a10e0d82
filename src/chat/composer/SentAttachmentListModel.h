#pragma once

#include "core/ChatContent.h"
#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// The attachments of a sent message as its strip shows them, in the
// message's order, keyed by the attachment's id (by its place for one
// without an id of its own).
class SentAttachmentListModel : public design::KeyedListModel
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

    using design::KeyedListModel::KeyedListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }

    void setAttachments(const QList<Attachment> &attachments);

Q_SIGNALS:
    void countChanged();

private:
    struct Row
    {
        QString key;
        Attachment attachment;
        bool operator==(const Row &) const = default;
    };
    QList<Row> m_rows;
};

} // namespace vantor

#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// One turn of the conversation outline as its row shows it.
struct OutlineTurnRow
{
    // The turn's user message.
    QString id;
    QString userPreview;
    bool hasReply = false;
    QString replyPreview;

    bool operator==(const OutlineTurnRow &) const = default;
};

// The outline panel's turns in conversation order, keyed by the turn's user
// message: while a reply streams only its turn's row changes.
class OutlineTurnModel : public design::KeyedRowsModel<OutlineTurnRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The outline model fills its turns")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        MessageIDRole = Qt::UserRole + 1,
        // The user message's preview (MessageOutline::preview).
        UserPreviewRole,
        HasReplyRole,
        // The reply's preview; empty without a reply.
        ReplyPreviewRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const OutlineTurnRow &row) const override { return row.id; }
};

} // namespace vantor

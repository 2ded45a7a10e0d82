/*
 * Answers a view's role queries from the rows the keyed base class holds, and gives QML the names
 * for those roles.
 */
#include "chat/outline/OutlineTurnModel.h"

namespace vantor {

QVariant OutlineTurnModel::data(const QModelIndex &index, int role) const
{
    const OutlineTurnRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case MessageIDRole:
        return row->id;
    case Qt::DisplayRole:
    case UserPreviewRole:
        return row->userPreview;
    case HasReplyRole:
        return row->hasReply;
    case ReplyPreviewRole:
        return row->replyPreview;
    default:
        return {};
    }
}

QHash<int, QByteArray> OutlineTurnModel::roleNames() const
{
    // Only these four roles get names; Qt::DisplayRole is answered in data but has no QML name
    // here.
    return {{MessageIDRole, "messageID"},
            {UserPreviewRole, "userPreview"},
            {HasReplyRole, "hasReply"},
            {ReplyPreviewRole, "replyPreview"}};
}

} // namespace vantor

#include "chat/outline/OutlineTurnModel.h"

namespace vantor {

int OutlineTurnModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant OutlineTurnModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OutlineTurnRow &row = m_rows.at(index.row());
    switch (role) {
    case MessageIDRole:
        return row.id;
    case Qt::DisplayRole:
    case UserPreviewRole:
        return row.userPreview;
    case HasReplyRole:
        return row.hasReply;
    case ReplyPreviewRole:
        return row.replyPreview;
    default:
        return {};
    }
}

QHash<int, QByteArray> OutlineTurnModel::roleNames() const
{
    return {{MessageIDRole, "messageID"},
            {UserPreviewRole, "userPreview"},
            {HasReplyRole, "hasReply"},
            {ReplyPreviewRole, "replyPreview"}};
}

void OutlineTurnModel::setRows(QList<OutlineTurnRow> rows)
{
    replaceRows(m_rows, std::move(rows), [](const OutlineTurnRow &row) { return row.id; });
}

} // namespace vantor

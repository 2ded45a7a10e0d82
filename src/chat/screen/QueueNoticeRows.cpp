/*
 * Answers the views' questions about the rows of the two notice lists, by role. An index without a
 * row and an unknown role both give an invalid QVariant.
 */
#include "chat/screen/QueueNoticeRows.h"

namespace vantor {

QVariant QueueExternalMessageModel::data(const QModelIndex &index, int role) const
{
    const QueueExternalMessageRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case MessageIDRole:
        return row->id;
    case SourceRole:
        return row->source;
    case LabelRole:
        return row->label;
    case Qt::DisplayRole:
    case TextRole:
        return row->text;
    default:
        return {};
    }
}

QHash<int, QByteArray> QueueExternalMessageModel::roleNames() const
{
    // QML delegates reach a role through its name here, so a new role needs an entry in this table
    // as well as a case in data.
    return {{MessageIDRole, "messageID"},
            {SourceRole, "source"},
            {LabelRole, "label"},
            {TextRole, "text"}};
}

QVariant QueuedDraftListModel::data(const QModelIndex &index, int role) const
{
    const QueuedDraftRowData *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case DraftIDRole:
        return row->id;
    case TextRole:
        return row->text;
    // The display role pairs with the shortened text; the full draft is available only through
    // TextRole.
    case Qt::DisplayRole:
    case DisplayTextRole:
        return row->displayText;
    default:
        return {};
    }
}

QHash<int, QByteArray> QueuedDraftListModel::roleNames() const
{
    return {{DraftIDRole, "draftID"}, {TextRole, "text"}, {DisplayTextRole, "displayText"}};
}

} // namespace vantor

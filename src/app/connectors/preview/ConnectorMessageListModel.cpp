/*
 * Answers a view's questions about the rows: the name table turns a delegate's property names into
 * roles, and each role picks one field.
 */
#include "app/connectors/preview/ConnectorMessageListModel.h"

namespace vantor::app {

QVariant ConnectorMessageListModel::data(const QModelIndex &index, int role) const
{
    const ConnectorMessageRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case AuthorRole:
        return row->author;
    // A view that asks only for display text gets the message body.
    case Qt::DisplayRole:
    case BodyRole:
        return row->body;
    case IsVantorRole:
        return row->isVantor;
    case AvatarLetterRole:
        return row->avatarLetter;
    default:
        return {};
    }
}

QHash<int, QByteArray> ConnectorMessageListModel::roleNames() const
{
    return {{AuthorRole, "author"},
            {BodyRole, "body"},
            {IsVantorRole, "isVantor"},
            {AvatarLetterRole, "avatarLetter"}};
}

} // namespace vantor::app

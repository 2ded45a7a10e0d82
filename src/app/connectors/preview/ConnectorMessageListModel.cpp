#include "app/connectors/preview/ConnectorMessageListModel.h"

namespace vantor::app {

int ConnectorMessageListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ConnectorMessageListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ConnectorMessageRow &row = m_rows.at(index.row());
    switch (role) {
    case AuthorRole:
        return row.author;
    case Qt::DisplayRole:
    case BodyRole:
        return row.body;
    case IsVantorRole:
        return row.isVantor;
    case AvatarLetterRole:
        return row.avatarLetter;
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

void ConnectorMessageListModel::setRows(QList<ConnectorMessageRow> rows)
{
    replaceRows(m_rows, std::move(rows),
                [](const ConnectorMessageRow &row) { return row.position; });
}

} // namespace vantor::app

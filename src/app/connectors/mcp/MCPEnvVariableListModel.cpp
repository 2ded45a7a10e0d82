/*
 * Answers QML's requests for the environment rows by role, with an invalid QVariant when the row
 * or role is unknown.
 */
#include "app/connectors/mcp/MCPEnvVariableListModel.h"

namespace vantor::app {

QVariant MCPEnvVariableListModel::data(const QModelIndex &index, int role) const
{
    const MCPEnvVariableRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case VariableIdRole:
        return row->variableId;
    // The plain display role gives the key; the value is handed out only under its own role.
    case Qt::DisplayRole:
    case KeyRole:
        return row->key;
    case ValueRole:
        return row->value;
    default:
        return {};
    }
}

QHash<int, QByteArray> MCPEnvVariableListModel::roleNames() const
{
    return {{VariableIdRole, "variableId"}, {KeyRole, "key"}, {ValueRole, "value"}};
}

} // namespace vantor::app

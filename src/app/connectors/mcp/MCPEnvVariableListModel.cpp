#include "app/connectors/mcp/MCPEnvVariableListModel.h"

namespace vantor::app {

int MCPEnvVariableListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MCPEnvVariableListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MCPEnvVariableRow &row = m_rows.at(index.row());
    switch (role) {
    case VariableIdRole:
        return row.variableId;
    case Qt::DisplayRole:
    case KeyRole:
        return row.key;
    case ValueRole:
        return row.value;
    default:
        return {};
    }
}

QHash<int, QByteArray> MCPEnvVariableListModel::roleNames() const
{
    return {{VariableIdRole, "variableId"}, {KeyRole, "key"}, {ValueRole, "value"}};
}

void MCPEnvVariableListModel::setRows(QList<MCPEnvVariableRow> rows)
{
    replaceRows(m_rows, std::move(rows),
                [](const MCPEnvVariableRow &row) { return row.variableId; });
}

} // namespace vantor::app

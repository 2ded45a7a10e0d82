#include "app/quickpanel/QuickBarAgentListModel.h"

namespace vantor::app {

int QuickBarAgentListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant QuickBarAgentListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QuickBarAgentRow &row = m_rows.at(index.row());
    switch (role) {
    case NameRole:
        return row.name;
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case AgentRole:
        return row.agent;
    default:
        return {};
    }
}

QHash<int, QByteArray> QuickBarAgentListModel::roleNames() const
{
    return {{NameRole, "name"}, {TitleRole, "title"}, {AgentRole, "agent"}};
}

void QuickBarAgentListModel::setRows(QList<QuickBarAgentRow> rows)
{
    replaceRows(m_rows, std::move(rows), [](const QuickBarAgentRow &row) { return row.name; });
}

} // namespace vantor::app

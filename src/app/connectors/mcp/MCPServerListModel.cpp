#include "app/connectors/mcp/MCPServerListModel.h"

namespace vantor::app {

int MCPServerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MCPServerListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MCPServerCardRow &row = m_rows.at(index.row());
    switch (role) {
    case ServerIdRole:
        return row.serverId;
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case TitleRole:
        return row.title;
    case DetailRole:
        return row.detail;
    case HasDetailRole:
        return row.hasDetail;
    case MissingCredentialsRole:
        return row.missingCredentials;
    case ToneRole:
        return row.tone;
    case HintRole:
        return row.hint;
    case SwitchOnRole:
        return row.switchOn;
    case HasGuideRole:
        return row.hasGuide;
    case IsBuiltinRole:
        return row.isBuiltin;
    default:
        return {};
    }
}

QHash<int, QByteArray> MCPServerListModel::roleNames() const
{
    return {
            {ServerIdRole, "serverId"},   {NameRole, "name"},
            {TitleRole, "title"},         {DetailRole, "detail"},
            {HasDetailRole, "hasDetail"}, {MissingCredentialsRole, "missingCredentials"},
            {ToneRole, "tone"},           {HintRole, "hint"},
            {SwitchOnRole, "switchOn"},   {HasGuideRole, "hasGuide"},
            {IsBuiltinRole, "isBuiltin"},
    };
}

void MCPServerListModel::setRows(QList<MCPServerCardRow> rows)
{
    replaceRows(m_rows, std::move(rows), [](const MCPServerCardRow &row) { return row.serverId; });
}

} // namespace vantor::app

#include "app/connectors/ChannelInstallListModel.h"

namespace vantor::app {

int ChannelInstallListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ChannelInstallListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ChannelInstallRow &row = m_rows.at(index.row());
    switch (role) {
    case InstallIdRole:
        return row.installId;
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case BotIdRole:
        return row.botId;
    case AgentLabelRole:
        return row.agentLabel;
    case StatusTextRole:
        return row.statusText;
    case StatusToneRole:
        return row.statusTone;
    case AuthFailedRole:
        return row.authFailed;
    case AgeRole:
        return row.age;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChannelInstallListModel::roleNames() const
{
    return {
            {InstallIdRole, "installId"},   {TitleRole, "title"},
            {BotIdRole, "botId"},           {AgentLabelRole, "agentLabel"},
            {StatusTextRole, "statusText"}, {StatusToneRole, "statusTone"},
            {AuthFailedRole, "authFailed"}, {AgeRole, "age"},
    };
}

void ChannelInstallListModel::setRows(QList<ChannelInstallRow> rows)
{
    replaceRows(m_rows, std::move(rows),
                [](const ChannelInstallRow &row) { return row.installId; });
}

} // namespace vantor::app

/*
 * Serves a channel section's installs to QML, one flat row each with no child models. data()
 * returns the row's prepared texts unchanged, so the badge's wording and tone and the age must be
 * worked out before the rows are set. Delegates bind by the names in roleNames().
 */
#include "app/connectors/ChannelInstallListModel.h"

namespace vantor::app {

QVariant ChannelInstallListModel::data(const QModelIndex &index, int role) const
{
    const ChannelInstallRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case InstallIdRole:
        return row->installId;
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case BotIdRole:
        return row->botId;
    case AgentLabelRole:
        return row->agentLabel;
    case StatusTextRole:
        return row->statusText;
    case StatusToneRole:
        return row->statusTone;
    case AuthFailedRole:
        return row->authFailed;
    case AgeRole:
        return row->age;
    // An unknown role gives an invalid QVariant, which is how a Qt model says it has nothing for
    // that role.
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

} // namespace vantor::app

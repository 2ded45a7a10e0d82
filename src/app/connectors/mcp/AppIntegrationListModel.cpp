/*
 * Serves integration cards to QML: each role a delegate asks for is answered from the matching
 * field of the row that rowAt finds, and a missing row or an unknown role yields an invalid
 * QVariant.
 */
#include "app/connectors/mcp/AppIntegrationListModel.h"

namespace vantor::app {

QVariant AppIntegrationListModel::data(const QModelIndex &index, int role) const
{
    const AppIntegrationRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case IntegrationIdRole:
        return row->integrationId;
    case NameRole:
        return row->name;
    // Views that ask for the plain display role get the title, which may be the connection's own
    // name and not the catalogue's.
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case IconRole:
        return row->icon;
    case IsOnRole:
        return row->isOn;
    case SwitchEnabledRole:
        return row->switchEnabled;
    case IsDisconnectingRole:
        return row->isDisconnecting;
    case NeedsEngineUpdateRole:
        return row->needsEngineUpdate;
    case HasConnectionRole:
        return row->hasConnection;
    case StatusRole:
        return row->status;
    case ToneRole:
        return row->tone;
    case ElementRole:
        return row->element;
    default:
        return {};
    }
}

QHash<int, QByteArray> AppIntegrationListModel::roleNames() const
{
    // This table replaces the base class's role names, so a role left out here can't be reached by
    // name from a delegate even when data() answers it.
    return {
            {IntegrationIdRole, "integrationId"},
            {NameRole, "name"},
            {TitleRole, "title"},
            {IconRole, "icon"},
            {IsOnRole, "isOn"},
            {SwitchEnabledRole, "switchEnabled"},
            {IsDisconnectingRole, "isDisconnecting"},
            {NeedsEngineUpdateRole, "needsEngineUpdate"},
            {HasConnectionRole, "hasConnection"},
            {StatusRole, "status"},
            {ToneRole, "tone"},
            {ElementRole, "element"},
    };
}

} // namespace vantor::app

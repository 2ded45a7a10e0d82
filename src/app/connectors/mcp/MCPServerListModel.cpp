/*
 * Hands the fields of a server card to QML by role: data() finds the row and reads one field, and
 * roleNames() gives the name a delegate asks for. A new role needs an entry in both, or delegates
 * can't read it.
 */
#include "app/connectors/mcp/MCPServerListModel.h"

namespace vantor::app {

QVariant MCPServerListModel::data(const QModelIndex &index, int role) const
{
    // An index without a row gives null here, and the caller gets an invalid QVariant.
    const MCPServerCardRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case ServerIdRole:
        return row->serverId;
    // Qt's standard display role also yields the name, so generic views that know nothing of these
    // roles show readable text.
    case Qt::DisplayRole:
    case NameRole:
        return row->name;
    case TitleRole:
        return row->title;
    case DetailRole:
        return row->detail;
    case HasDetailRole:
        return row->hasDetail;
    case MissingCredentialsRole:
        return row->missingCredentials;
    case ToneRole:
        return row->tone;
    case HintRole:
        return row->hint;
    case SwitchOnRole:
        return row->switchOn;
    case HasGuideRole:
        return row->hasGuide;
    case IsBuiltinRole:
        return row->isBuiltin;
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

} // namespace vantor::app

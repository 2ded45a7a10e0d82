/*
 * Turns each stored entry into the texts, counts and avatar its row shows. Labels are translated
 * when read, not stored, so after a language change they are right only once the views read them
 * again.
 */
#include "app/agents/list/AgentListModel.h"

#include "app/agents/list/AgentSplitView.h"
#include "chat/avatars/AvatarAgent.h"

namespace vantor::app {

namespace P = AgentPagePresentation;

QVariant AgentListModel::data(const QModelIndex &index, int role) const
{
    const AgentListEntry *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case AgentIDRole:
        return row->agent.id;
    case Qt::DisplayRole:
    case DisplayNameRole:
        return row->agent.displayName;
    case KindLabelRole:
        // The id is known only at run time; the temporary byte array lives until the call ends,
        // which is long enough for the lookup.
        return qtTrId(P::kindLabelID(row->agent).toUtf8().constData());
    case RemovalLabelRole: {
        const QString id = P::removalLabelID(row->agent);
        // An empty id means that no removal is offered, so it is not looked up.
        return id.isEmpty() ? QString() : qtTrId(id.toUtf8().constData());
    }
    case SkillsRole:
        return int(row->counts.skills);
    case CommandsRole:
        return int(row->counts.commands);
    case HasMemoryRole:
        return row->counts.hasMemory;
    case AvatarAgentRole:
        return QVariant::fromValue(AvatarAgent::of(row->agent));
    default:
        return {};
    }
}

QHash<int, QByteArray> AgentListModel::roleNames() const
{
    return {
            {AgentIDRole, "agentID"},     {DisplayNameRole, "displayName"},
            {KindLabelRole, "kindLabel"}, {RemovalLabelRole, "removalLabel"},
            {SkillsRole, "skills"},       {CommandsRole, "commands"},
            {HasMemoryRole, "hasMemory"}, {AvatarAgentRole, "avatarAgent"},
    };
}

} // namespace vantor::app

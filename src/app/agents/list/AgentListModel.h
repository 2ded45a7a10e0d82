#pragma once

#include "app/agents/list/AgentPagePresentation.h"
#include "design/models/KeyedListModel.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One row of the agents list: the agent and the counts it shows (the default
// agent shows its loaded capacity).
struct AgentListEntry
{
    DaemonChatViewModelTypes::AgentItem agent;
    AgentPagePresentation::RowCounts counts;

    bool operator==(const AgentListEntry &) const = default;
};

// The agents page's list in the page's order, keyed by the agent's id (empty
// for the default agent).
class AgentListModel : public design::KeyedRowsModel<AgentListEntry>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The agents page fills its list")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        AgentIDRole = Qt::UserRole + 1,
        DisplayNameRole,
        // The row's kind and its menu's removal, translated; the removal is
        // empty where none is offered.
        KindLabelRole,
        RemovalLabelRole,
        SkillsRole,
        CommandsRole,
        HasMemoryRole,
        // The agent as its avatar takes it (an AvatarAgent).
        AvatarAgentRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const AgentListEntry &row) const override { return row.agent.id; }
};

} // namespace vantor::app

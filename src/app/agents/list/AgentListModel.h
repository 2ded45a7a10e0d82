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
class AgentListModel : public design::KeyedListModel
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
        // The agent as a map, for its avatar.
        AvatarAgentRole,
    };
    Q_ENUM(Role)

    using design::KeyedListModel::KeyedListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<AgentListEntry> &rows() const { return m_rows; }
    void setRows(QList<AgentListEntry> rows);

private:
    QList<AgentListEntry> m_rows;
};

} // namespace vantor::app

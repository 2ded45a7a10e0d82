#pragma once

#include "chat/avatars/AvatarAgent.h"
#include "chat/model/ChatModelTypes.h"
#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// One row of the agent filter's list.
struct SidebarAgentRow
{
    // "All agents" stands first, before every agent.
    bool isAllRow = false;
    // The agent's id; empty for the default agent and for the all row.
    QString agentID;
    // The agent as the filter's pick takes it; empty for the all row.
    QVariantMap agent;
    QString displayName;
    // Its avatar; unset for the all row.
    AvatarAgent avatarAgent;

    bool operator==(const SidebarAgentRow &) const = default;
};

// The agent filter's rows: "All agents", then the chat model's agents in its
// order, keyed by their ids, so that a reload of the agents keeps the open
// list's rows.
class SidebarAgentListModel : public design::KeyedRowsModel<SidebarAgentRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sidebar fills the agent filter's rows")
    // The agents' display names, for the list's width.
    Q_PROPERTY(QStringList displayNames READ displayNames NOTIFY agentsChanged)

public:
    using AgentItem = DaemonChatViewModelTypes::AgentItem;

    // Delegates take these as required properties of the same names.
    enum Role {
        IsAllRowRole = Qt::UserRole + 1,
        AgentIDRole,
        AgentRole,
        DisplayNameRole,
        AvatarAgentRole,
    };
    Q_ENUM(Role)

    explicit SidebarAgentListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QStringList displayNames() const;
    void setAgents(const QList<AgentItem> &agents);

Q_SIGNALS:
    void agentsChanged();

private:
    // The rows change only through setAgents, which keeps the all row first
    // and tells the list.
    using KeyedRowsModel::setRows;

    QString keyOf(const SidebarAgentRow &row) const override;
};

} // namespace vantor

#pragma once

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
    // The agent as the avatar view and the filter's pick take it; empty for
    // the all row.
    QVariantMap agent;
    QString displayName;

    bool operator==(const SidebarAgentRow &) const = default;
};

// The agent filter's rows: "All agents", then the chat model's agents in its
// order, keyed by their ids, so that a reload of the agents keeps the open
// list's rows.
class SidebarAgentListModel : public design::KeyedListModel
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
    };
    Q_ENUM(Role)

    explicit SidebarAgentListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<SidebarAgentRow> &rows() const { return m_rows; }
    QStringList displayNames() const;
    void setAgents(const QList<AgentItem> &agents);

Q_SIGNALS:
    void agentsChanged();

private:
    QList<SidebarAgentRow> m_rows;
};

} // namespace vantor

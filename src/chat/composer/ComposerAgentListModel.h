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

// One row of the composer's agent picker.
struct ComposerAgentRow
{
    // The agent's id; empty for the default row.
    QString key;
    // The agent as the picker's pick hands it on.
    QVariantMap agent;
    QString displayName;
    bool isDefaultRow = false;
    AvatarAgent avatarAgent;

    bool operator==(const ComposerAgentRow &) const = default;
};

// The rows of the composer's agent picker: the default row first, then every
// named agent in the given order, keyed by their ids, so that a reload of
// the agents keeps the open list's rows.
class ComposerAgentListModel : public design::KeyedRowsModel<ComposerAgentRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composer's owner fills its agents")
    Q_PROPERTY(int count READ count NOTIFY agentsChanged)
    // The default row's agent, as the picker's pick hands it on.
    Q_PROPERTY(QVariantMap defaultAgent READ defaultAgent NOTIFY agentsChanged)
    // The named agents' display names, for the list's width.
    Q_PROPERTY(QStringList displayNames READ displayNames NOTIFY agentsChanged)

public:
    using AgentItem = DaemonChatViewModelTypes::AgentItem;

    // Delegates take these as required properties of the same names.
    enum Role {
        AgentRole = Qt::UserRole + 1,
        DisplayNameRole,
        IsDefaultRowRole,
        AvatarAgentRole,
    };
    Q_ENUM(Role)

    explicit ComposerAgentListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    QVariantMap defaultAgent() const;
    QStringList displayNames() const;
    // The agents as the chat session model lists them: the first one without
    // an id stands for the default (a placeholder without one).
    void setAgents(const QList<AgentItem> &agents);

Q_SIGNALS:
    void agentsChanged();

private:
    using KeyedRowsModel::setRows;
    QString keyOf(const ComposerAgentRow &row) const override { return row.key; }
};

} // namespace vantor

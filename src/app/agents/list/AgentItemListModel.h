#pragma once

#include "chat/model/ChatModelTypes.h"
#include "design/models/KeyedListModel.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// The agents as the chat model lists them, in its order, keyed by their ids
// (empty for the default agent): what the navigation shell hands the agents
// page. The page reads `agents()` again on `agentsChanged`.
class AgentItemListModel : public design::KeyedRowsModel<DaemonChatViewModelTypes::AgentItem>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The navigation shell fills the agents")

public:
    using AgentItem = DaemonChatViewModelTypes::AgentItem;

    // Delegates take these as required properties of the same names.
    enum Role {
        AgentIDRole = Qt::UserRole + 1,
        NameRole,
        DisplayNameRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<AgentItem> &agents() const { return m_rows; }
    void setAgents(QList<AgentItem> agents);

Q_SIGNALS:
    void agentsChanged();

private:
    // The agents change only through setAgents, which tells the page.
    using KeyedRowsModel::setRows;

    QString keyOf(const AgentItem &row) const override { return row.id; }
};

} // namespace vantor::app

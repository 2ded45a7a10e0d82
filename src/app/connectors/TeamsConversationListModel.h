#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One Teams conversation bound to an agent.
struct TeamsConversationRow
{
    // The mapping's id, the row's key.
    QString conversationId;
    QString name;
    // The icon of the conversation's kind and the kind in words.
    QString icon;
    QString kind;
    // The short form of the conversation's id and the full id for its tooltip.
    QString shortId;
    QString tooltip;
    QString agentLabel;

    bool operator==(const TeamsConversationRow &) const = default;
};

// The Teams section's bound conversations in the model's order, keyed by
// mapping id.
class TeamsConversationListModel : public design::KeyedRowsModel<TeamsConversationRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The connectors page's state fills the Teams section's list")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        ConversationIdRole = Qt::UserRole + 1,
        NameRole,
        IconRole,
        KindRole,
        ShortIdRole,
        TooltipRole,
        AgentLabelRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const TeamsConversationRow &row) const override { return row.conversationId; }
};

} // namespace vantor::app

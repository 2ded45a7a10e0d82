#pragma once

#include "chat/avatars/AvatarAgent.h"
#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One agent of the quick bar's picker: its name, the title shown and its
// avatar.
struct QuickBarAgentRow
{
    QString name;
    QString title;
    AvatarAgent agent;

    bool operator==(const QuickBarAgentRow &) const = default;
};

// The quick bar's agents in the engine's order, keyed by name: a reload
// that brings the same agents keeps the picker's rows.
class QuickBarAgentListModel : public design::KeyedRowsModel<QuickBarAgentRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The quick bar's model fills its agents")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        NameRole = Qt::UserRole + 1,
        TitleRole,
        AgentRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const QuickBarAgentRow &row) const override { return row.name; }
};

} // namespace vantor::app

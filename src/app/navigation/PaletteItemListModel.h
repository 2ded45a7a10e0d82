#pragma once

#include "app/navigation/PaletteItems.h"
#include "design/models/KeyedListModel.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// The command palette's rows, keyed by the item's id: typing that keeps an
// item keeps its row (and the selection's place), the search's results come
// in as inserted rows, never a reset.
class PaletteItemListModel : public design::KeyedRowsModel<PaletteItem>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The command palette fills its rows")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        // "task-search", "command-<id>", "agent-<id>", "session-<id>".
        ItemIDRole = Qt::UserRole + 1,
        // "taskSearch", "command", "agent" or "session".
        KindRole,
        TitleRole,
        SubtitleRole,
        BadgeRole,
        // An icon table name; empty for agents.
        IconRole,
        // The agent as its avatar takes it (an AvatarAgent); unset for the
        // other kinds.
        AgentRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const PaletteItem &row) const override { return row.id(); }
};

} // namespace vantor::app

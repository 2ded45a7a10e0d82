#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One session a schedule ran, as the detail pane lists it.
struct ScheduleSessionListRow
{
    QString id;
    QString title;
    // "Last run: …", translated.
    QString lastRun;

    bool operator==(const ScheduleSessionListRow &) const = default;
};

// The selected schedule's sessions in the engine's order, keyed by session id.
class ScheduleSessionListModel : public design::KeyedRowsModel<ScheduleSessionListRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The schedules page's state fills its sessions")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        SessionIDRole = Qt::UserRole + 1,
        TitleRole,
        LastRunRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const ScheduleSessionListRow &row) const override { return row.id; }
};

} // namespace vantor::app

#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One schedule of the schedules page's filtered list.
struct ScheduleListRow
{
    QString id;
    bool enabled = false;
    // The prompt's one-line summary.
    QString title;
    // When it runs, in words.
    QString timing;
    // The agent it runs with.
    QString agentLabel;
    // The engine could not sync it.
    bool needsRepair = false;
    bool isSelected = false;

    bool operator==(const ScheduleListRow &) const = default;
};

// The schedules page's list, in the page's order, keyed by schedule id.
class ScheduleListModel : public design::KeyedRowsModel<ScheduleListRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The schedules page's state fills its list")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        ScheduleIdRole = Qt::UserRole + 1,
        ScheduleEnabledRole,
        TitleRole,
        TimingRole,
        AgentLabelRole,
        NeedsRepairRole,
        IsSelectedRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const ScheduleListRow &row) const override { return row.id; }
};

} // namespace vantor::app

#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One entry of the schedule editor's agent menu.
struct ScheduleAgentEntry
{
    // What choosing it selects; empty for the default agent.
    QString name;
    QString label;
    // The form's agent.
    bool isSelected = false;

    bool operator==(const ScheduleAgentEntry &) const = default;
};

// The schedule editor's agent menu in its order, keyed by agent name.
class ScheduleAgentEntryListModel : public design::KeyedRowsModel<ScheduleAgentEntry>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The schedule editor's form fills its agent menu")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        AgentNameRole = Qt::UserRole + 1,
        LabelRole,
        IsSelectedRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const ScheduleAgentEntry &row) const override { return row.name; }
};

} // namespace vantor::app

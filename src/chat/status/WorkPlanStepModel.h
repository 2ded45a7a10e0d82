#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// One step of the work-plan card as its row shows it.
struct WorkPlanStepRowData
{
    QString content;
    QString status;
    // "completed", "inProgress" or "pending" (WorkPlanCard::markName).
    QString mark;
    // The status's words, then the step (WorkPlanCard::statusText).
    QString accessibleText;

    bool operator==(const WorkPlanStepRowData &) const = default;
};

// A step with its key: the text and its occurrence, so that rows of one text
// stay apart.
struct KeyedWorkPlanStep
{
    QString key;
    WorkPlanStepRowData row;
    bool operator==(const KeyedWorkPlanStep &) const = default;
};

// The work-plan card's steps in the plan's order. Steps carry no id: a row is
// keyed by its text (and which of the steps with that text it is), so a step
// whose text a new revision keeps keeps its row, and with it the pulse of an
// in-progress mark, while its status changes in place.
class WorkPlanStepModel : public design::KeyedRowsModel<KeyedWorkPlanStep>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The work-plan card fills its steps")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        ContentRole = Qt::UserRole + 1,
        // The engine's status word ("in_progress").
        StatusRole,
        MarkRole,
        AccessibleTextRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(const QList<WorkPlanStepRowData> &rows);

private:
    QString keyOf(const KeyedWorkPlanStep &step) const override { return step.key; }
};

} // namespace vantor

/*
 * Serves the step rows to the view by role and gives each incoming row a key before KeyedRowsModel
 * takes over the list.
 */
#include "chat/status/WorkPlanStepModel.h"

#include <QHash>

namespace vantor {

QVariant WorkPlanStepModel::data(const QModelIndex &index, int role) const
{
    const KeyedWorkPlanStep *step = rowAt(index);
    // An index without a row gives an invalid QVariant.
    if (!step)
        return {};
    const WorkPlanStepRowData &row = step->row;
    switch (role) {
    case Qt::DisplayRole:
    case ContentRole:
        return row.content;
    case StatusRole:
        return row.status;
    case MarkRole:
        return row.mark;
    case AccessibleTextRole:
        return row.accessibleText;
    default:
        return {};
    }
}

QHash<int, QByteArray> WorkPlanStepModel::roleNames() const
{
    return {{ContentRole, "content"},
            {StatusRole, "status"},
            {MarkRole, "mark"},
            {AccessibleTextRole, "accessibleText"}};
}

void WorkPlanStepModel::setRows(const QList<WorkPlanStepRowData> &rows)
{
    QList<KeyedWorkPlanStep> keyed;
    keyed.reserve(rows.size());
    QHash<QString, int> seen;
    // Equal texts count up from 0: "Build", "Test", "Build" get 0, 0 and 1, set off from the text
    // by a separator character.
    for (const WorkPlanStepRowData &row : rows)
        keyed.append({row.content + QChar(0x1f) + QString::number(seen[row.content]++), row});
    KeyedRowsModel::setRows(std::move(keyed));
}

} // namespace vantor

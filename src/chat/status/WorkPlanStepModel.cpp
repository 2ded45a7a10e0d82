#include "chat/status/WorkPlanStepModel.h"

#include <QHash>

namespace vantor {

int WorkPlanStepModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_keyed.size());
}

QVariant WorkPlanStepModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const WorkPlanStepRowData &row = m_keyed.at(index.row()).row;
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
    QList<Keyed> keyed;
    keyed.reserve(rows.size());
    QHash<QString, int> seen;
    for (const WorkPlanStepRowData &row : rows)
        keyed.append({row.content + QChar(0x1f) + QString::number(seen[row.content]++), row});
    replaceRows(m_keyed, std::move(keyed), [](const Keyed &row) { return row.key; });
}

} // namespace vantor
